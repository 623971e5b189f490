// Editing an edit box in form mode through a control registered with the shape UI hooks: what
// the box asks of the control when the edit opens, where it places it, what it commits, what it
// forwards, and how the edit ends. The canvas's side is played by the test.
#include "forms_support.h"
#include "support/foglobals.h"
#include "afxwin.h"
#include "property/foproperties.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A control that records what the shape asks of it.
class FakeControl : public CFOInplaceControl {
public:
    // Points to the newest control that is still alive. Tests use it to reach the control the box
    // created, and read null as proof that it was deleted.
    static inline FakeControl* s_pLast = nullptr;
    static inline std::string s_strClass;
    // Rules both Create and GetWindow. It is static and some tests leave it FALSE, so SetUp has to
    // put it back.
    static inline BOOL s_bCreates = TRUE;

    FakeControl() { s_pLast = this; }
    ~FakeControl() override
    {
        // The check keeps an older control's end from clearing the pointer to a newer one.
        if (s_pLast == this)
            s_pLast = nullptr;
    }

    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect&, UINT nId) override
    {
        // The arguments are recorded even when creation is set to fail.
        m_pParent = pParent;
        m_dwStyle = dwStyle;
        m_nId = nId;
        return s_bCreates;
    }
    // The switch is read on each call, so a test can take the window away from a control that is
    // already open.
    CWnd* GetWindow() override { return s_bCreates ? &m_window : nullptr; }
    BOOL SetActive(BOOL b) override { return m_bActive = b; }
    BOOL IsActive() override { return m_bActive; }
    void GetText(CString& s) override { s = m_strText; }
    BOOL SetText(const CString& s) override
    {
        m_strText = s;
        return TRUE;
    }
    DWORD GetStyle() override { return m_dwStyle; }
    void SetStyle(DWORD dw) override { m_dwStyle = dw; }
    void SetFormatLines(BOOL b) override { m_bFormatLines = b; }
    // Only the pointer is kept; the font stays the box's, and a test may read through it only
    // while the edit is open.
    void SetEditFont(CFont* pFont, BOOL) override { m_pFont = pFont; }
    void SetFocus() override { ++m_nFocus; }
    void SetSel(int nStart, int nEnd) override
    {
        m_nSelStart = nStart;
        m_nSelEnd = nEnd;
    }
    CRect GetWindowRect() override { return m_rcWindow; }
    void MoveWindow(const CRect& rc, BOOL) override
    {
        // Counts each request, even one for the same rectangle, so m_nMoves shows whether the box
        // itself holds back needless moves.
        m_rcWindow = rc;
        ++m_nMoves;
    }
    void Show(BOOL b) override { m_bShown = b; }
    // The comma expression counts the event and then returns TRUE. Mouse, key and leave events
    // share one counter.
    BOOL OnLButtonDown(UINT, const CPoint&) override { return ++m_nForwarded, TRUE; }
    BOOL OnKeyDown(UINT, UINT, UINT) override { return ++m_nForwarded, TRUE; }
    BOOL OnMouseLeave() override { return ++m_nForwarded, TRUE; }
    void DrawButtons(CDC*) override { ++m_nPaints; }

    CWnd m_window;
    CWnd* m_pParent = nullptr;
    DWORD m_dwStyle = 0;
    UINT m_nId = 0;
    BOOL m_bActive = FALSE;
    BOOL m_bFormatLines = FALSE;
    BOOL m_bShown = FALSE;
    CFont* m_pFont = nullptr;
    CString m_strText;
    CRect m_rcWindow{0, 0, 0, 0};
    // The selection starts at -1, so a selection set to 0 can be told from one that was never set.
    int m_nFocus = 0, m_nSelStart = -1, m_nSelEnd = -1, m_nMoves = 0, m_nForwarded = 0, m_nPaints = 0;
};

CFOInplaceControl* NewFakeControl(const char* pszClass, CFODrawShape*)
{
    // The name is copied into a std::string, so it stays readable after the caller's pointer is
    // gone. The control returned below is deleted when the edit ends or fails to open, not by the
    // tests.
    FakeControl::s_strClass = pszClass;
    return new FakeControl;
}

class FormEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook is global to the process. TearDown clears it, so tests outside this fixture do
        // not get fake controls.
        FOGetShapeUIHooks().pfnCreateInplaceControl = &NewFakeControl;
        FakeControl::s_bCreates = TRUE;
        // The canvas needs its window before an edit opens, since the control is created as a
        // child of it.
        canvas.pWnd = &canvasWnd;
        box->SetView(&canvas);
    }
    void TearDown() override { FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr; }

    // The canvas's end of the edit: a changed text becomes the value, then the control goes.
    void EndEdit()
    {
        // The order matters: the text must be committed while the control still exists, because
        // EndInplaceEdit deletes it. The window is checked first, and an equal text skips the
        // commit, so no change is reported.
        if (box->GetInplaceControl() && box->GetInplaceControl()->GetWindow() &&
            box->GetControlText() != box->GetValueText())
            box->CommitControlText();
        box->EndInplaceEdit();
    }

    // Members are destroyed in reverse order, so the box goes first, while the canvas and window
    // it was given are still alive.
    CWnd canvasWnd;
    RecordingCanvas canvas;
    EditBoxPtr box = NewEditBox(CRect(10, 10, 110, 40));
};

}  // namespace

TEST_F(FormEdit, OpeningAsksForTheEditWithTheValueAndTheCaretAtTheEnd)
{
    box->SetValueText(u"hello");
    // Drops whatever setting the value recorded, so the later check for an empty list speaks of
    // the opening alone.
    canvas.texts.clear();
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 20, 20));
    FakeControl* pControl = FakeControl::s_pLast;
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(box->GetInplaceControl(), pControl);
    EXPECT_EQ(FakeControl::s_strClass, "CFOInplaceEdit");
    EXPECT_EQ(pControl->m_pParent, &canvasWnd);
    EXPECT_EQ(pControl->m_nId, 2237u);
    // A new box: left aligned, multi-line with word wrap, Enter starts a line.
    EXPECT_EQ(pControl->m_dwStyle,
              WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | FO_ES_AUTOVSCROLL | ES_LEFT | FO_ES_WANTRETURN);
    EXPECT_TRUE(pControl->m_bFormatLines);
    EXPECT_EQ(pControl->m_strText, CString(u"hello"));
    EXPECT_TRUE(pControl->m_bActive);
    // "hello" has five characters, so a start and end of 5 mean a caret behind the last one with
    // nothing selected.
    EXPECT_EQ(pControl->m_nSelStart, 5);
    EXPECT_EQ(pControl->m_nSelEnd, 5);
    // At least one call is asked for; how often the box sets the focus is left open.
    EXPECT_GE(pControl->m_nFocus, 1);
    ASSERT_NE(pControl->m_pFont, nullptr);
    EXPECT_EQ(pControl->m_pFont, box->GetControlFont());
    LOGFONT lf{};
    pControl->m_pFont->GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(canvas.texts.empty());  // opening changes no value
    // This deletes the control, so pControl dangles from here on and the checks below go through
    // s_pLast and the box instead.
    box->EndInplaceEdit();
    EXPECT_EQ(FakeControl::s_pLast, nullptr);
    EXPECT_EQ(box->GetInplaceControl(), nullptr);
    EXPECT_EQ(box->GetControlFont(), nullptr);
}

TEST_F(FormEdit, EditStyleFollowsAlignmentAndLineMode)
{
    struct Case {
        int nHorz;  // -1: no property
        BOOL bMultiLine;
        DWORD dwExpected;
    };
    // ES_MULTILINE stays in the style even for a single-line box, which differs by ES_AUTOHSCROLL.
    // FO_ES_WANTRETURN is absent here although the opened control has it, so it is not part of
    // what GetEditStyle returns for these boxes.
    const DWORD base = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | FO_ES_AUTOVSCROLL;
    const Case cases[] = {
        {0, TRUE, base | ES_LEFT},          {1, TRUE, base | ES_CENTER},
        {2, TRUE, base | ES_RIGHT},         {-1, TRUE, base | ES_CENTER},
        {0, FALSE, base | ES_AUTOHSCROLL},
    };
    for (const Case& c : cases) {
        EditBoxPtr other = NewEditBox();
        if (c.nHorz < 0) {
            // Removal goes by the object id of the property that holds the value, not by the
            // value's own id, so the holder is looked up first. Without it the style falls back to
            // centred, while a new box is left aligned.
            CFOBaseProperties* pHolder = other->FindPropertyHolding(P_ID_TEXT_HORZ);
            ASSERT_NE(pHolder, nullptr);
            other->RemovePropertyById(pHolder->GetObjectId());
        } else {
            other->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        }
        other->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        EXPECT_EQ(other->GetEditStyle(), c.dwExpected) << c.nHorz << c.bMultiLine;
    }
}

TEST_F(FormEdit, NothingOpensForADisabledOrLockedBoxOrWithoutAWindow)
{
    box->SetPropBool(P_ID_DISABLED, TRUE);
    // A box that may not be edited still answers TRUE, with no control made. FALSE is the answer
    // further down, where a control was wanted but could not be created.
    EXPECT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    EXPECT_EQ(box->GetInplaceControl(), nullptr);

    // Undone before the next lock is set, so each refusal has a single cause.
    box->SetPropBool(P_ID_DISABLED, FALSE);
    box->SetPropBool(P_ID_LABEL_EDITING, FALSE);
    EXPECT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    EXPECT_EQ(box->GetInplaceControl(), nullptr);

    box->SetPropBool(P_ID_LABEL_EDITING, TRUE);
    FakeControl::s_bCreates = FALSE;
    box->SetValueText(u"kept");
    EXPECT_FALSE(box->BeginInplaceEdit(&canvas, 0, 0));
    EXPECT_EQ(box->GetInplaceControl(), nullptr);
    EXPECT_EQ(FakeControl::s_pLast, nullptr);  // the control object was deleted
    EXPECT_EQ(box->GetValueText(), CString(u"kept"));

    // Without hooks and without a canvas window the window layer's edit cannot be made either.
    FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
    // No window is given to this canvas, unlike the fixture's own.
    RecordingCanvas windowless;
    EXPECT_FALSE(box->BeginInplaceEdit(&windowless, 0, 0));
    EXPECT_EQ(box->GetInplaceControl(), nullptr);
}

TEST_F(FormEdit, CommitLeavesOutSoftBreaksAndReportsOnce)
{
    box->SetValueText(u"old");
    canvas.texts.clear();
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    // The edit shows soft breaks where its lines wrap, and keeps hard ones.
    FakeControl::s_pLast->m_strText = u"a long line that \r\r\nwraps\r\nsecond";
    // The soft break \r\r\n goes out whole and the space before it stays, so "that \r\r\nwraps"
    // becomes "that wraps". Taking out a bare \r\n instead would leave a stray \r and lose the
    // hard break before "second".
    EndEdit();
    EXPECT_EQ(box->GetValueText(), CString(u"a long line that wraps\r\nsecond"));
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].strText, CString(u"a long line that wraps\r\nsecond"));

    // An unchanged text reports nothing; a control without a window commits nothing.
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    EndEdit();
    EXPECT_EQ(canvas.texts.size(), 1u);
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    FakeControl::s_pLast->m_strText = u"lost";
    // Takes the window from the open control. CommitControlText is then called directly, past the
    // window check in EndEdit, so it is the box's own check that keeps "lost" out of the value.
    FakeControl::s_bCreates = FALSE;
    box->CommitControlText();
    EXPECT_EQ(box->GetValueText(), CString(u"a long line that wraps\r\nsecond"));
    box->EndInplaceEdit();
}

TEST_F(FormEdit, ControlStandsOverTheContentAndMovesOnlyWhenItsPlaceChanges)
{
    CImageDC dc(200, 100);
    // The edit opens before anything is drawn. The control gets its place from OnDraw, which is
    // why the count is 1 after the first drawing.
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    FakeControl* pControl = FakeControl::s_pLast;
    box->OnDraw(&dc);
    // The content (l + 2, t + 2, r - 2, b) less the line width, and the text margins.
    dc.SelectObject(box->GetDrawFont(&dc));
    const CRect rcMargins = box->GetTextMargins(&dc);
    // With a line width of 1 the left and top are 10 + 2 + 1 = 13 and the right is 110 - 2 - 1 =
    // 107. The bottom has no inset of 2, so it is 40 - 1 = 39. Margins are added at the left and
    // top alone.
    EXPECT_EQ(pControl->m_rcWindow, CRect(13 + rcMargins.left, 13 + rcMargins.top, 107, 39));
    EXPECT_EQ(pControl->m_nMoves, 1);
    EXPECT_TRUE(pControl->m_bShown);
    EXPECT_EQ(pControl->m_nPaints, 1);
    box->OnDraw(&dc);
    EXPECT_EQ(pControl->m_nMoves, 1);
    // The control's buttons are painted with each drawing, also when the control does not move.
    EXPECT_EQ(pControl->m_nPaints, 2);
    // No text is drawn under the control: the content is white.
    EXPECT_EQ(PixelAt(dc, 60, 25), COLORREF(0xFFFFFF));

    // While a page renders into a picture the control stays where it is and the box shows its
    // back colour there.
    FOGlobalResources& res = FOGetGlobalResources();
    // The flag belongs to the global resources and must be cleared again after the drawing, or
    // later drawings would also leave the control where it is.
    res.m_bRenderToBitmap = TRUE;
    // The box changes size while the flag is set, so the drawing has a real reason to move the
    // control, and an unchanged count means something.
    box->SetPosition(CRect(10, 10, 150, 60));
    CImageDC picture(200, 100);
    box->OnDraw(&picture);
    res.m_bRenderToBitmap = FALSE;
    EXPECT_EQ(pControl->m_nMoves, 1);
    EXPECT_EQ(PixelAt(picture, 60, 25), COLORREF(0xE9FEFF));

    box->OnDraw(&dc);  // the new size moves it
    EXPECT_EQ(pControl->m_nMoves, 2);
    // So does a scrolled canvas: the same size at another place.
    const CRect rcBefore = pControl->m_rcWindow;
    // An origin of -20 shifts the output up by 20 pixels. The box's own position is the same as
    // before, so the move shows that the control is placed in device pixels.
    dc.SetViewportOrg(0, -20);
    box->OnDraw(&dc);
    EXPECT_EQ(pControl->m_nMoves, 3);
    EXPECT_EQ(pControl->m_rcWindow, rcBefore - CPoint(0, 20));
    box->EndInplaceEdit();
}

TEST_F(FormEdit, SingleLineControlIsOneLineHigh)
{
    for (int nVert : {0, 1, 2}) {
        EditBoxPtr single = NewEditBox(CRect(10, 10, 110, 70));
        single->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        single->SetPropInt(P_ID_TEXT_VERT, nVert);
        ASSERT_TRUE(single->BeginInplaceEdit(&canvas, 0, 0));
        FakeControl* pControl = FakeControl::s_pLast;
        CImageDC dc(200, 100);
        single->OnDraw(&dc);
        dc.SelectObject(single->GetDrawFont(&dc));
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // The height of a line includes the external leading, so the control is as high as one
        // full line step.
        const int lh = tm.tmHeight + tm.tmExternalLeading;
        const CRect rcMargins = single->GetTextMargins(&dc);
        const int top = 13 + rcMargins.top, bottom = 69;
        // Example with a top margin of 0 and lh = 16: the room runs from 13 to 69, so the control
        // starts at 13 for top, 13 + (56 - 16) / 2 = 33 for middle and 69 - 16 = 53 for bottom.
        const int nExpectedTop = nVert == 1 ? top + (bottom - top - lh) / 2 : nVert == 2 ? bottom - lh : top;
        EXPECT_EQ(pControl->m_rcWindow.top, nExpectedTop) << nVert;
        EXPECT_EQ(pControl->m_rcWindow.Height(), lh) << nVert;
        single->EndInplaceEdit();
    }
}

TEST_F(FormEdit, InputReachesTheControlOnceAndLosingFocusEndsTheEdit)
{
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    FakeControl* pControl = FakeControl::s_pLast;
    box->OnLButtonDown(0, CPoint(20, 20));
    box->OnKeyDown('A', 1, 0);
    box->OnMouseLeave();
    // Three different events give exactly 3, so none was dropped and none was passed on twice.
    EXPECT_EQ(pControl->m_nForwarded, 3);
    CString strText;
    // While the edit is open the box offers no text of its own.
    EXPECT_FALSE(box->QueryText(strText));

    // Focus to the canvas window itself, or to nowhere, ends nothing.
    box->OnKillFocus(&canvasWnd);
    box->OnKillFocus(static_cast<CWnd*>(nullptr));
    EXPECT_TRUE(canvas.ended.empty());
    CWnd elsewhere;
    box->OnKillFocus(&elsewhere);
    ASSERT_EQ(canvas.ended.size(), 1u);
    // The box reports the lost focus to the canvas and leaves the closing to it; the test plays
    // that part with the next call.
    EXPECT_EQ(canvas.ended[0], box.get());
    box->EndInplaceEdit();
    box->OnKillFocus(&elsewhere);  // no edit open
    EXPECT_EQ(canvas.ended.size(), 1u);
}

TEST_F(FormEdit, ZoomChangeGivesTheControlANewFont)
{
    ASSERT_TRUE(box->BeginInplaceEdit(&canvas, 0, 0));
    FakeControl* pControl = FakeControl::s_pLast;
    // Typed into the control but not committed, so it would be lost if the font change reloaded
    // the box's value.
    pControl->m_strText = u"typed so far";
    pControl->m_dwStyle |= WS_VISIBLE;  // a shown control
    // Used as an address to compare and never read through, since the old font may be gone after
    // the update.
    CFont* pBefore = box->GetControlFont();
    box->UpdateControlFont(&canvas);
    EXPECT_NE(box->GetControlFont(), nullptr);
    EXPECT_EQ(pControl->m_pFont, box->GetControlFont());
    EXPECT_NE(pControl->m_pFont, pBefore);
    EXPECT_EQ(pControl->m_strText, CString(u"typed so far"));
    // A new font leaves the whole text selected, from 0 to 0xFFFF, which is far past the 12
    // characters here. Opening an edit puts a caret at the end instead.
    EXPECT_EQ(pControl->m_nSelStart, 0);
    EXPECT_EQ(pControl->m_nSelEnd, 0xFFFF);
    box->EndInplaceEdit();
}

TEST_F(FormEdit, ControlColoursAreTheBoxBackColour)
{
    CImageDC dc(4, 4);
    // The three channels differ, so a swap of red and blue would show in the comparison.
    box->SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3));
    box->ReleaseBrushObject();
    // Two results are checked: the returned brush and the back colour set on the DC as a side
    // effect. No edit has to be open for this.
    EXPECT_NE(box->OnCtlColor(&dc), nullptr);
    EXPECT_EQ(dc.GetBkColor(), COLORREF(RGB(1, 2, 3)));
}
