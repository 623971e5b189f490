/*
 * Checks how a shape's caption is edited in place: opening and closing the editor, taking its
 * text, placing its window, and fitting the shape to a long caption. The fixture registers a
 * factory in the global UI hooks. StartTextEdit gets its editor from there, and the fake editor
 * just stores what the shape sets, for the test to read back. An editor belongs to its shape,
 * which deletes it when editing ends, when it cannot be created and when the shape itself goes.
 * The counters and switches that must outlast an editor are static, so SetUp resets them before
 * each test.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "property/fopropids.h"
#include "property/foregistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caption editor as a window layer would give it, noting what the shape asks of it.
class EditTestEditor : public FOInplaceEditor {
public:
    // Counted in a static because the object is gone by the time a test asks.
    ~EditTestEditor() override { ++s_nDeleted; }
    void GetEditText(CString& strText) override { strText = m_strText; }
    // As an edit window does, a new text puts the caret at its start.
    void SetEditText(const CString& strText) override
    {
        m_strText = strText;
        // This makes the order of the shape's calls matter: a selection set before the text is
        // lost, so a caret found elsewhere was placed after the text.
        m_nSelStart = m_nSelEnd = 0;
    }
    // Opens no window. It keeps the style and id for the tests and reports success or failure as
    // s_bCreates says.
    BOOL Create(CWnd*, DWORD dwStyle, const CRect&, UINT nId) override
    {
        m_dwStyle = dwStyle;
        m_nId = nId;
        return s_bCreates;
    }
    DWORD GetStyle() override { return m_dwStyle; }
    void SetStyle(DWORD dwStyle) override { m_dwStyle = dwStyle; }
    void SetFormatLines(BOOL bOn) override { m_bFormatLines = bOn; }
    // Keeps the address alone, to tell whether a new font was set. The font is neither used nor
    // owned here.
    void SetEditFont(CFont* pFont, BOOL) override { m_pFont = pFont; }
    void SetFocus() override { ++m_nFocus; }
    void GetSel(int& nStart, int& nEnd) override
    {
        nStart = m_nSelStart;
        nEnd = m_nSelEnd;
    }
    void SetSel(int nStart, int nEnd) override
    {
        m_nSelStart = nStart;
        m_nSelEnd = nEnd;
    }
    void SetMargins(int nLeft, int nRight) override
    {
        m_nMarginLeft = nLeft;
        m_nMarginRight = nRight;
    }
    // Gives back the rectangle of the last MoveWindow, so the shape can see where it last put the
    // window.
    CRect GetWindowRect() override { return m_rcWindow; }
    void MoveWindow(const CRect& rect, BOOL) override
    {
        m_rcWindow = rect;
        ++m_nMoves;
    }
    void Show(BOOL bShow) override { m_bShown = bShow; }

    CString m_strText;
    DWORD m_dwStyle = 0;
    UINT m_nId = 0;
    BOOL m_bFormatLines = FALSE;
    CFont* m_pFont = nullptr;
    int m_nFocus = 0;
    // The selection and margins start at -1, which tells a value that was never set from a real 0.
    int m_nSelStart = -1, m_nSelEnd = -1;
    int m_nMarginLeft = -1, m_nMarginRight = -1;
    CRect m_rcWindow;
    // Counts the moves as well as keeping the rectangle, since moving a window to where it already
    // is would not show in the rectangle.
    int m_nMoves = 0;
    BOOL m_bShown = FALSE;

    static inline int s_nDeleted = 0;
    static inline BOOL s_bCreates = TRUE;
    static inline EditTestEditor* s_pLast = nullptr;
};

// Stands in for the window layer. The shape that asked owns the new editor and deletes it.
FOInplaceEditor* NewFakeEditor(CFODrawShape*)
{
    EditTestEditor::s_pLast = new EditTestEditor;
    return EditTestEditor::s_pLast;
}

// Gives each test a shape captioned "[Name] here" on a page with a value for that token. Shape,
// page and canvas are wired together before the test body starts.
class ShapeEdit : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        EditTestEditor::s_nDeleted = 0;
        EditTestEditor::s_bCreates = TRUE;
        EditTestEditor::s_pLast = nullptr;
        FOGetShapeUIHooks().pfnCreateInplaceEditor = &NewFakeEditor;
        // With a value for the token at hand, the test can tell a caption opened with its token
        // from one opened with the token already replaced.
        m_page.m_values[u"Name"] = u"Ann";
        m_page.m_pObserver = &m_canvas;
        m_pShape.reset(NewRectShape(CRect(10, 10, 110, 40), u"[Name] here"));
        m_pShape->SetModel(&m_page);
    }
    void TearDown() override
    {
        // The shape goes first, while the page it points to and the base fixture's set-up still
        // exist.
        m_pShape.reset();
        DrawShapeTest::TearDown();
    }
    // The cast is sound because the installed factory makes no other kind of editor. A closed
    // shape gives null, which the cast keeps.
    EditTestEditor* Editor() { return static_cast<EditTestEditor*>(m_pShape->GetInplaceEditor()); }

    // The members are destroyed in reverse order, so the shape declared last never outlives the
    // page and canvas.
    FakePage m_page;
    FakeCanvas m_canvas;
    std::unique_ptr<CFODrawShape> m_pShape;
};

TEST_F(ShapeEdit, StartingOpensTheEditorOnTheCaptionWithItsTokens)
{
    EXPECT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EditTestEditor* pEditor = Editor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->m_strText, CString(u"[Name] here"));
    EXPECT_EQ(pEditor->m_nId, 2234u);
    // The shape opens the editor with its own control style plus one more bit. The refresh test
    // below expects the same sum.
    EXPECT_EQ(pEditor->m_dwStyle, m_pShape->GetEditCtrlStyle() | 0x1000);
    EXPECT_TRUE(pEditor->m_bFormatLines);
    EXPECT_NE(pEditor->m_pFont, nullptr);
    EXPECT_GE(pEditor->m_nFocus, 1);
    // The caret stands at the end of the text: "[Name] here" is 6 + 1 + 4 = 11 characters. The
    // fake puts it at 0 on a new text, so the shape must set the selection afterwards.
    EXPECT_EQ(pEditor->m_nSelStart, 11);
    EXPECT_EQ(pEditor->m_nSelEnd, 11);
    EXPECT_TRUE(m_pShape->GetWithLabel());

    // Ending the edit both clears the shape's pointer and deletes the editor, once.
    EXPECT_TRUE(m_pShape->EndTextEdit());
    EXPECT_EQ(m_pShape->GetInplaceEditor(), nullptr);
    EXPECT_EQ(EditTestEditor::s_nDeleted, 1);
}

TEST_F(ShapeEdit, NothingOpensOnShapesThatRefuseEditing)
{
    const struct {
        const char* what;
        int nPropId;
        BOOL bValue;
    } cases[] = {{"disabled", P_ID_DISABLED, TRUE},
                 {"caption hidden", P_ID_LABEL_SHOW, FALSE},
                 {"label editing off", P_ID_LABEL_EDITING, FALSE}};
    // Each row alters one property of a fresh shape, so each property must be enough by itself to
    // keep the editor shut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 50, 20), u"x"));
        pShape->SetPropBool(c.nPropId, c.bValue);
        // A refusal is not an error: the call still returns TRUE, and the missing editor is the
        // sole sign. A failure to create the window returns FALSE, as tested further down.
        EXPECT_TRUE(pShape->StartTextEdit(&m_canvas, 0, 0));
        EXPECT_EQ(pShape->GetInplaceEditor(), nullptr);
    }
}

// The editor (a window over the canvas) goes with the shape.
TEST_F(ShapeEdit, AShapeDestroyedWhileEditedDeletesItsEditor)
{
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    ASSERT_EQ(EditTestEditor::s_nDeleted, 0);
    m_pShape.reset();
    EXPECT_EQ(EditTestEditor::s_nDeleted, 1);
}

TEST_F(ShapeEdit, AnEditorThatCannotBeCreatedLeavesTheShapeClosed)
{
    EditTestEditor::s_bCreates = FALSE;
    // The factory has already made the editor when Create fails. The shape must delete it again,
    // hence the count of 1, and must not keep a pointer to it.
    EXPECT_FALSE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EXPECT_EQ(m_pShape->GetInplaceEditor(), nullptr);
    EXPECT_EQ(EditTestEditor::s_nDeleted, 1);
    // Without a window layer there is no editor to make.
    FOGetShapeUIHooks().pfnCreateInplaceEditor = nullptr;
    EXPECT_FALSE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EXPECT_EQ(m_pShape->GetInplaceEditor(), nullptr);
}

TEST_F(ShapeEdit, TakenTextLosesTheSoftLineBreaksOnly)
{
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    // The editor was opened with formatted lines, where a wrap it made itself reads as \r\r\n and
    // a break the user typed as \r\n. The first kind goes without trace, since the space before it
    // is part of the text, and the second stays.
    Editor()->m_strText = u"A long caption \r\r\nwrapped\r\nand broken";
    m_pShape->ApplyEditText();
    EXPECT_EQ(m_pShape->GetCaptionText(), CString(u"A long caption wrapped\r\nand broken"));
    // Taking the text does not close the editor. The user can go on typing.
    EXPECT_NE(m_pShape->GetInplaceEditor(), nullptr);
}

TEST_F(ShapeEdit, StoringWhileEditingTakesTheTextWithoutSoftBreaks)
{
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    Editor()->m_strText = u"one \r\r\ntwo";
    {
        // The scope lasts for this one call. Preparing the properties for storing has to fetch the
        // text of the open editor first, or the caption from before the edit would be stored.
        PropertyPoolScope scope(FALSE);
        m_pShape->PreparePropertyRefs();
    }
    EXPECT_EQ(m_pShape->GetCaptionText(), CString(u"one two"));
}

TEST_F(ShapeEdit, EndingWithTheCaptionHiddenKeepsTheEditor)
{
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    m_pShape->SetPropLabelShow(FALSE);
    // With the caption hidden the edit cannot end: the call returns FALSE and the editor stays.
    // Once the caption shows again, the same call closes it.
    EXPECT_FALSE(m_pShape->EndTextEdit());
    EXPECT_NE(m_pShape->GetInplaceEditor(), nullptr);
    m_pShape->SetPropLabelShow(TRUE);
    EXPECT_TRUE(m_pShape->EndTextEdit());
}

TEST_F(ShapeEdit, EditorIsPlacedOverTheCaptionAtLeastItsMinimumWide)
{
    CImageDC dc(300, 300);
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EditTestEditor* pEditor = Editor();
    pEditor->m_strText = u"i";
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The height of one text line plus one unit, the measure for the single-line window below.
    const int nLine = tm.tmHeight + tm.tmExternalLeading + 1;

    // A caption rectangle two units high: the editor is one line high, centred on it.
    m_pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    // The centre of this rectangle is (105, 101). The text "i" needs far less than the least
    // width, so that floor decides how wide the window is.
    m_pShape->CalcEditRect(&dc, CRect(10, 100, 200, 102), CString(), nullptr);
    ASSERT_EQ(pEditor->m_nMoves, 1);
    EXPECT_TRUE(pEditor->m_bShown);
    const CRect rc = pEditor->m_rcWindow;
    // Single line, centred: 10 handle sizes wide at least, around the caption's centre.
    EXPECT_GE(rc.Width(), 80);
    // The small tolerances leave room for halves lost when odd sizes are centred.
    EXPECT_NEAR((rc.left + rc.right) / 2, 105, 2);
    EXPECT_LE(rc.Height(), nLine + 8);
    EXPECT_NEAR((rc.top + rc.bottom) / 2, 101, 4);
    EXPECT_EQ(pEditor->m_nMarginLeft, 0);
    EXPECT_EQ(pEditor->m_nMarginRight, 0);

    // Multi-line captions: at least 50 page units.
    m_pShape->SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    m_pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
    m_pShape->CalcEditRect(&dc, CRect(10, 100, 200, 160), CString(), nullptr);
    EXPECT_EQ(pEditor->m_nMoves, 2);
    EXPECT_GE(pEditor->m_rcWindow.Width(), 50);
    // The width stays under 80, which shows that the larger single-line floor is not used for
    // multi-line captions.
    EXPECT_LT(pEditor->m_rcWindow.Width(), 80);
    CRect rcMargins;
    m_pShape->GetCharSize(rcMargins, &dc);
    // A left-aligned window starts inside the caption: its left edge 10, plus 1 for the line
    // width, plus the left text margin.
    EXPECT_EQ(pEditor->m_rcWindow.left, 10 + 1 + rcMargins.left);

    // A window that already has the size the text needs is not moved again.
    pEditor->m_strText = u"A text wider than the least width";
    m_pShape->CalcEditRect(&dc, CRect(10, 100, 290, 160), CString(), nullptr);
    // The longer text needs a wider window, so this call moves it. The same call again finds the
    // window in place, and the count stays at 3.
    EXPECT_EQ(pEditor->m_nMoves, 3);
    m_pShape->CalcEditRect(&dc, CRect(10, 100, 290, 160), CString(), nullptr);
    EXPECT_EQ(pEditor->m_nMoves, 3);
}

// The editor keeps the caption's edge that its alignment names: left or right, top or bottom.
TEST_F(ShapeEdit, EditorKeepsTheEdgesOfTheCaptionAlignment)
{
    CImageDC dc(400, 400);
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EditTestEditor* pEditor = Editor();
    // Wider than the least width, so that only the alignment places the editor.
    pEditor->m_strText = u"A caption of a good many words";
    CRect rcMargins;
    m_pShape->GetCharSize(rcMargins, &dc);
    // 340 x 80 units, much larger than the text in both directions, so each alignment leads to
    // clearly different edges.
    const CRect rcCaption(20, 100, 360, 180);
    // Inside the line width (1) and, at the left and top, the text margins.
    const int nLeft = rcCaption.left + 1 + rcMargins.left;
    const int nTop = rcCaption.top + 1 + rcMargins.top;
    // The window's right and bottom lie one past the caption's inset edges.
    const int nRight = rcCaption.right;
    const int nBottom = rcCaption.bottom;
    const struct {
        const char* what;
        BOOL bMultiLine;
        int nHorz, nVert;
    } cases[] = {{"single line, left and top", FALSE, 0, 0},
                 {"single line, right and bottom", FALSE, 2, 2},
                 {"multi-line, left and top", TRUE, 0, 0},
                 {"multi-line, right and bottom", TRUE, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pShape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        m_pShape->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        m_pShape->SetPropInt(P_ID_TEXT_VERT, c.nVert);
        // Cleared so that each row has to place the window anew. A rectangle left from the row
        // before could pass for this row's result, or spare the move.
        pEditor->m_rcWindow = CRect();
        m_pShape->CalcEditRect(&dc, rcCaption, CString(), nullptr);
        const CRect rc = pEditor->m_rcWindow;
        ASSERT_FALSE(rc.IsRectEmpty());
        // The limits are 300 across and 60 down. A window that simply filled the caption would
        // meet all the edge checks below, so its size is checked first.
        EXPECT_LT(rc.Width(), rcCaption.Width() - 40) << "as wide as the text, not the caption";
        EXPECT_LT(rc.Height(), rcCaption.Height() - 20) << "as high as the text, not the caption";
        // Alignment 0 pins the left or top edge and 2 the right or bottom one. The opposite edge
        // follows from the text size and is not compared.
        if (c.nHorz == 0)
            EXPECT_EQ(rc.left, nLeft);
        else
            EXPECT_EQ(rc.right, nRight);
        if (c.nVert == 0)
            EXPECT_EQ(rc.top, nTop);
        else
            EXPECT_EQ(rc.bottom, nBottom);
    }
}

TEST_F(ShapeEdit, RenderingToABitmapFillsTheCaptionInstead)
{
    CImageDC dc(100, 100);
    dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
    m_pShape->SetWithLabel(TRUE);
    m_pShape->SetBkColor(RGB(0, 200, 0));
    FOGetGlobalResources().m_bRenderToBitmap = TRUE;
    // No editor is open here. The caption rectangle is filled with the shape's background colour:
    // (20, 20) lies inside it and turns green, (60, 20) lies to its right and stays black.
    m_pShape->CalcEditRect(&dc, CRect(10, 10, 50, 30), CString(), nullptr);
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(0, 200, 0));
    EXPECT_EQ(dc.GetPixel(60, 20), RGB(0, 0, 0));
}

TEST_F(ShapeEdit, TypingWidensAnAutoResizingShape)
{
    const CString strLong(u"A caption far wider than the shape it belongs to");
    for (BOOL bCentre : {FALSE, TRUE}) {
        SCOPED_TRACE(bCentre);
        std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(100, 100, 140, 140), strLong));
        pShape->SetPropBool(P_ID_AUTO_RESIZE, TRUE);
        pShape->SetPropBool(P_ID_EXPANDEDITCENTER, bCentre);
        const CRect rcBefore = pShape->GetBoundRect();
        // The caption needs far more than the shape's 40 units. No device context is passed, so
        // the text has to be measured without one from the caller.
        pShape->FitToText(nullptr);
        const CRect rcAfter = pShape->GetBoundRect();
        EXPECT_GT(rcAfter.Width(), rcBefore.Width() + 40);
        // Growing about the centre pushes out both sides and also brings the height down to the
        // text. Otherwise the left and top edges and the height are kept, and the right edge alone
        // moves.
        if (bCentre) {
            EXPECT_LT(rcAfter.left, rcBefore.left);
            EXPECT_GT(rcAfter.right, rcBefore.right);
            EXPECT_NEAR((rcAfter.left + rcAfter.right) / 2, (rcBefore.left + rcBefore.right) / 2, 2);
            EXPECT_LT(rcAfter.Height(), rcBefore.Height());
        } else {
            EXPECT_EQ(rcAfter.left, rcBefore.left);
            EXPECT_EQ(rcAfter.top, rcBefore.top);
            EXPECT_EQ(rcAfter.Height(), rcBefore.Height());
        }
    }
}

TEST_F(ShapeEdit, ShapesWithoutAutoResizeOrTurnedKeepTheirSize)
{
    const struct {
        const char* what;
        BOOL bAutoResize;
        int nAngle;  // tenths of a degree
    } cases[] = {{"auto resize off", FALSE, 0}, {"turned", TRUE, 300}};
    const CString strLong(u"A caption far wider than the shape it belongs to");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(10, 10, 110, 40), strLong));
        pShape->SetPropBool(P_ID_AUTO_RESIZE, c.bAutoResize);
        if (c.nAngle)
            pShape->Rotate(c.nAngle);
        // Read after the turn, because turning by 30 degrees changes the bounds by itself. Any
        // difference found below then comes from FitToText.
        const CRect rcBefore = pShape->GetBoundRect();
        pShape->FitToText(nullptr);
        EXPECT_EQ(pShape->GetBoundRect(), rcBefore);
    }
}

TEST_F(ShapeEdit, RefreshingTheEditorTakesAChangedStyleAndKeepsTheTypedText)
{
    ASSERT_TRUE(m_pShape->StartTextEdit(&m_canvas, 0, 0));
    EditTestEditor* pEditor = Editor();
    pEditor->m_strText = u"typed";
    // Selects "pe" in "typed": a selection that is neither at the start nor at the end, so a caret
    // reset to either would show.
    pEditor->SetSel(2, 4);
    CFont* pFont = pEditor->m_pFont;

    // The style it has already: the editor is left as it is.
    m_pShape->RefreshEditControl(&m_canvas);
    EXPECT_EQ(pEditor->m_pFont, pFont);

    // Without a canvas nothing is re-applied.
    m_pShape->SetPropInt(P_ID_TEXT_HORZ, 2);
    // The alignment has changed, so there is something to re-apply, and still nothing happens
    // without a canvas. The change stays pending for the call below.
    m_pShape->RefreshEditControl(nullptr);
    EXPECT_EQ(pEditor->m_pFont, pFont);

    // A new alignment: the new style and a new font; the text and the selection stay.
    pEditor->SetSel(2, 4);
    // If the text is set again along the way, the fake drops the selection to 0. Finding 2 and 4
    // afterwards means the shape has put it back.
    m_pShape->RefreshEditControl(&m_canvas);
    EXPECT_EQ(pEditor->m_dwStyle, m_pShape->GetEditCtrlStyle() | 0x1000);
    EXPECT_NE(pEditor->m_pFont, pFont);
    EXPECT_EQ(pEditor->m_strText, CString(u"typed"));
    EXPECT_EQ(pEditor->m_nSelStart, 2);
    EXPECT_EQ(pEditor->m_nSelEnd, 4);
    EXPECT_TRUE(m_pShape->EndTextEdit());
}

}  // namespace
