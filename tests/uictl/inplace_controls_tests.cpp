// The in-place control interface and its buttons, the password, button, completing, masked and
// date editors, and the completion list, on a test canvas window.
#include "controls.h"
#include "controls/foautocomplete.h"
#include "core/foviewcore.h"
#include "dc.h"
#include "forms/foeditboxshape.h"
#include "format/fomaskdata.h"
#include "inplace/fomaskinplaceedit.h"
#include "inplace/foinplacevariants.h"
#include "inplace/fonumberinplaceedit.h"
#include "oledata.h"
#include "property/fopropids.h"
#include "shape/foinplacebutton.h"
#include "wnd_p.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The canvas window: records notifications, the mask editor's end query and completion notices.
class IcHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FO_WM_MASKEDIT_QUERYEND) {
            queries.push_back(static_cast<int>(wParam));
            return nQueryAnswer;
        }
        if (message == FO_WM_AUTOCOMPLETE) {
            completions.push_back(wParam);
            return 0;
        }
        if (message == WM_NOTIFY) {
            codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            return 0;
        }
        if (message == WM_KILLFOCUS)
            ++nKillFocus;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> queries;
    std::vector<WPARAM> completions;
    std::vector<UINT> codes;
    LRESULT nQueryAnswer = 0;
    int nKillFocus = 0;
};

// A canvas core that records what the editors hand to it.
class IcCore : public CFOViewCore {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
    void GetCanvasClientRect(CRect& rect) override { rect = CRect(0, 0, 400, 300); }
    BOOL OnInplaceControlKey(CFODrawShape*, UINT nMessage, UINT nChar, UINT) override
    {
        if (nMessage == WM_KEYDOWN)
            keys.push_back(nChar);
        return FALSE;
    }
    void OnInplaceEditEnded(CFODrawShape* pShape) override { ended.push_back(pShape); }
    std::vector<UINT> keys;
    std::vector<CFODrawShape*> ended;
};

// A shape that counts its drop-down hook and offers completion candidates.
class IcShape : public CFOEditBoxShape, public FOCompletionSource {
public:
    void OnDropDown() override { ++nDropDowns; }
    int GetCompletionCount() override { return static_cast<int>(candidates.size()); }
    CString GetCompletionAt(int nIndex) override { return candidates[static_cast<size_t>(nIndex)]; }
    int nDropDowns = 0;
    std::vector<CString> candidates;
};

IcShape* IcNewShape(const CRect& rc)
{
    auto* p = new IcShape;
    p->AddRef();
    p->Create(rc, CString());
    p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    return p;
}

CString IcClipText(UINT nFormat)
{
    CString s;
    if (OpenClipboard(nullptr)) {
        if (HANDLE h = GetClipboardData(nFormat))
            s = static_cast<const TCHAR*>(GlobalLock(h));
        CloseClipboard();
    }
    return s;
}

void IcPutClip(const std::vector<std::pair<UINT, CString>>& items)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [nFormat, strText] : items) {
        HGLOBAL h = GlobalAlloc(GHND, (static_cast<size_t>(strText.GetLength()) + 1) * sizeof(TCHAR));
        auto* p = static_cast<TCHAR*>(GlobalLock(h));
        std::copy(strText.GetString(), strText.GetString() + strText.GetLength(), p);
        p[strText.GetLength()] = 0;
        GlobalUnlock(h);
        SetClipboardData(nFormat, h);
    }
    CloseClipboard();
}

DWORD g_nIcTick = 0;
DWORD IcTick() { return g_nIcTick; }

std::vector<UINT> g_icBeeps;
void IcBeep(UINT nType) { g_icBeeps.push_back(nType); }

class InplaceControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInstallInplaceControls();
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"canvas", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        core.SetCanvasWnd(&host);
        pShape = IcNewShape(CRect(20, 20, 220, 60));
        pShape->SetView(&core);
        m_pfnOldTick = FOInplaceTickSource();
        FOInplaceTickSource() = &IcTick;
        CFOMaskInplaceEdit::BeepHook() = &IcBeep;
        g_icBeeps.clear();
    }
    void TearDown() override
    {
        FOInplaceTickSource() = m_pfnOldTick;
        core.SetCanvasWnd(nullptr);
        pShape->Release();
        FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
        FOGetShapeUIHooks().pfnSendKillFocus = nullptr;
    }
    static QWidget* W(CFOInplaceControl* p) { return p->GetWindow()->GetWidget(); }
    static CString TextOf(CFOInplaceControl* p)
    {
        CString s;
        p->GetText(s);
        return s;
    }
    static CString WindowTextOf(CFOInplaceControl* p)
    {
        CString s;
        p->GetWindow()->GetWindowText(s);
        return s;
    }

    IcHost host;
    IcCore core;
    IcShape* pShape = nullptr;
    FOInplaceTickFn m_pfnOldTick = nullptr;
};

// A control with one repeat and one push button side by side.
class IcTwoButtons : public CFOInplaceControl {
public:
    explicit IcTwoButtons(CFODrawShape* pShape) : CFOInplaceControl(pShape)
    {
        AddButton(pRepeat = new CFOInplaceSpinUpButton(this));
        AddButton(pPush = new CFOInplaceTextButton(this));
    }
    void LayoutButtons(const CRect& rect) override
    {
        rcLaid = rect;
        pRepeat->SetRect(CRect(rect.left, rect.top, rect.left + 20, rect.bottom));
        pPush->SetRect(CRect(rect.right - 20, rect.top, rect.right, rect.bottom));
    }
    BOOL IsActive() override { return TRUE; }
    CFOInplaceButton* pRepeat;
    CFOInplaceButton* pPush;
    CRect rcLaid;
};

}  // namespace

TEST_F(InplaceControls, RepeatButtonClicksOnThePressAndOnMovesAfterShrinkingIntervals)
{
    IcTwoButtons control(pShape);
    const CPoint ptIn(25, 30);
    g_nIcTick = 1000;
    ASSERT_TRUE(control.OnLButtonDown(0, ptIn));
    EXPECT_EQ(control.GetCurrentButton(), control.pRepeat);
    EXPECT_EQ(pShape->nDropDowns, 1);
    // Moves click once the interval has passed: 500, then 150, 145, 140 ms.
    struct Step {
        DWORD nAt;
        int nClicks;
    };
    const Step steps[] = {{1499, 1}, {1500, 2}, {1649, 2}, {1650, 3}, {1795, 4}, {1934, 4}, {1935, 5}};
    for (const Step& s : steps) {
        g_nIcTick = s.nAt;
        control.OnMouseMove(0, ptIn);
        EXPECT_EQ(pShape->nDropDowns, s.nClicks) << "at " << s.nAt;
    }
    // Outside the button nothing repeats.
    g_nIcTick = 5000;
    control.OnMouseMove(0, CPoint(100, 30));
    EXPECT_EQ(pShape->nDropDowns, 5);
    control.OnLButtonUp(0, ptIn);
    // After the release hover moves over the arrow click no more.
    g_nIcTick = 9000;
    control.OnMouseMove(0, ptIn);
    EXPECT_EQ(pShape->nDropDowns, 5);
    EXPECT_FALSE(control.pRepeat->IsPressed());

    // Held still without moves: one click only.
    pShape->nDropDowns = 0;
    control.OnLButtonDown(0, ptIn);
    g_nIcTick = 60000;
    control.OnLButtonUp(0, ptIn);
    EXPECT_EQ(pShape->nDropDowns, 1);
}

TEST_F(InplaceControls, PushButtonClicksOnlyWhenReleasedInside)
{
    IcTwoButtons control(pShape);
    const CPoint ptIn(210, 30), ptOut(150, 30);
    struct Case {
        std::vector<CPoint> moves;
        CPoint ptUp;
        int nClicks;
    };
    const Case cases[] = {
        {{}, ptIn, 1},
        {{ptOut}, ptOut, 0},
        {{ptOut, ptIn}, ptIn, 1},  // moving back inside presses it again
    };
    for (const Case& c : cases) {
        pShape->nDropDowns = 0;
        control.OnLButtonDown(0, ptIn);
        EXPECT_TRUE(control.pPush->IsPressed());
        for (const CPoint& pt : c.moves)
            control.OnMouseMove(0, pt);
        EXPECT_EQ(control.pPush->IsPressed() != FALSE, c.ptUp == ptIn);
        control.OnLButtonUp(0, c.ptUp);
        EXPECT_EQ(pShape->nDropDowns, c.nClicks);
        EXPECT_FALSE(control.pPush->IsTracking());
    }
    // The space bar clicks the current button on its release.
    pShape->nDropDowns = 0;
    EXPECT_TRUE(control.OnKeyDown(VK_SPACE, 1, 0));
    EXPECT_TRUE(control.OnKeyUp(VK_SPACE, 1, 0));
    EXPECT_EQ(pShape->nDropDowns, 1);
    EXPECT_FALSE(control.OnKeyDown('A', 1, 0));

    // A press outside every button reaches none; a control without a shape lays out in 0,0,100,100.
    EXPECT_FALSE(control.OnLButtonDown(0, CPoint(120, 30)));
    IcTwoButtons lone(nullptr);
    lone.OnMouseMove(0, CPoint(1, 1));
    EXPECT_EQ(lone.rcLaid, CRect(0, 0, 100, 100));
}

TEST_F(InplaceControls, SpinArrowsAreDrawnInRowsAndNotAtAllWhenDisabled)
{
    IcTwoButtons control(nullptr);
    control.pRepeat->SetRect(CRect(0, 0, 15, 10));
    auto blackRows = [](CImageDC& dc) {
        dc.Flush();
        std::vector<int> widths;
        for (int y = 1; y < 9; ++y) {  // inside the frame
            int n = 0;
            for (int x = 2; x < 13; ++x)
                n += dc.GetImage()->pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            if (n)
                widths.push_back(n);
        }
        return widths;
    };
    CImageDC up(15, 10);
    up.FillSolidRect(CRect(0, 0, 15, 10), RGB(255, 255, 255));
    control.pRepeat->Draw(&up, TRUE);
    EXPECT_EQ(blackRows(up), (std::vector<int>{1, 3, 5, 7}));

    CImageDC off(15, 10);
    off.FillSolidRect(CRect(0, 0, 15, 10), RGB(255, 255, 255));
    control.pRepeat->Draw(&off, FALSE);
    EXPECT_TRUE(blackRows(off).empty());
}

TEST_F(InplaceControls, FindListItemPrefersTheEqualLineForEveryLineBreak)
{
    CFOInplaceControl control;
    struct Case {
        const char16_t* pszText;
        const char16_t* pszItems;
        BOOL bExact;
        int nIndex;
        const char16_t* pszFound;
    };
    const Case cases[] = {
        {u"ab", u"Abc\r\nab", FALSE, 1, u"ab"},  {u"ab", u"Abc\rab", FALSE, 1, u"ab"},
        {u"ab", u"Abc\nab", FALSE, 1, u"ab"},    {u"AB", u"x\r\nAbc\r\nabd", FALSE, 1, u"Abc"},
        {u"ab", u"x\r\nAbc", TRUE, -1, u""},     {u"", u"Abc\r\nab", FALSE, -1, u""},
        {u"q", u"Abc\r\nab", FALSE, -1, u""},    {u"c", u"a\r\n\r\nC", FALSE, 2, u"C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszItems).ToUtf8());
        CString strFound(u"stale");
        EXPECT_EQ(control.FindListItem(c.pszText, c.pszItems, strFound, c.bExact), c.nIndex);
        EXPECT_EQ(strFound, CString(c.pszFound));
    }
}

TEST_F(InplaceControls, PendingLeadUnitJoinsTheNextCharacter)
{
    CString strText;
    int bPending = 1;
    WORD wLead = 0xD83D;
    EXPECT_EQ(FOGetPendingCharText(0xDE00, strText, bPending, wLead), 1);
    EXPECT_EQ(strText.GetLength(), 2);
    EXPECT_EQ(bPending, 0);
    EXPECT_EQ(FOGetPendingCharText('x', strText, bPending, wLead), 0);
    EXPECT_EQ(strText, CString(u"x"));
}

TEST_F(InplaceControls, FactoryMakesTheEditorsByNameAndEndingAnEditTellsTheCanvas)
{
    auto make = FOGetShapeUIHooks().pfnCreateInplaceControl;
    ASSERT_NE(make, nullptr);
    for (const char* pszName : {"CFOInplaceEdit", "CFOPasswordInplaceEdit", "CFOButtonInplaceEdit",
                                "CFOCompleteInplaceEdit", "CFOMaskInplaceEdit", "CFODateInplaceEdit",
                                "CFOInplaceButtonControl"}) {
        std::unique_ptr<CFOInplaceControl> p(make(pszName, pShape));
        EXPECT_NE(p, nullptr) << pszName;
    }
    EXPECT_EQ(make("CFONoSuchEdit", pShape), nullptr);

    // Focus to the canvas or to nowhere ends nothing; elsewhere the canvas hears of it.
    CFOInplaceEdit edit(pShape);
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(0, nullptr, u"other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    FOEndShapeInplaceEdit(&edit, nullptr);
    FOEndShapeInplaceEdit(&edit, &host);
    EXPECT_TRUE(core.ended.empty());
    FOEndShapeInplaceEdit(&edit, &elsewhere);
    ASSERT_EQ(core.ended.size(), 1u);
    EXPECT_EQ(core.ended[0], pShape);
    EXPECT_EQ(host.nKillFocus, 1);
}

TEST_F(InplaceControls, KeysTheEditCannotUseGoToTheCanvas)
{
    struct Case {
        DWORD dwStyle;
        DWORD dwExStyle;
        BOOL bMultiLine;
        int nStart, nEnd;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool bCanvas;
        const char16_t* pszAfter;
    };
    const DWORD kMulti = ES_MULTILINE;
    const DWORD kWant = ES_MULTILINE | FO_ES_WANTRETURN;
    const DWORD kRtl = 0x2000;
    const Case cases[] = {
        {0, 0, FALSE, 0, 0, Qt::Key_Left, Qt::NoModifier, true, u"abc"},
        {0, 0, FALSE, 3, 3, Qt::Key_Left, Qt::NoModifier, false, u"abc"},
        {0, 0, FALSE, 0, 0, Qt::Key_Left, Qt::ShiftModifier, true, u"abc"},
        {0, 0, FALSE, 3, 3, Qt::Key_Left, Qt::ControlModifier, true, u"abc"},
        {0, 0, FALSE, 0, 2, Qt::Key_Right, Qt::NoModifier, false, u"abc"},
        {0, 0, FALSE, 3, 3, Qt::Key_Right, Qt::NoModifier, true, u"abc"},
        {0, kRtl, FALSE, 0, 0, Qt::Key_Left, Qt::NoModifier, false, u"abc"},
        {0, kRtl, FALSE, 3, 3, Qt::Key_Left, Qt::NoModifier, true, u"abc"},
        {0, kRtl, FALSE, 0, 0, Qt::Key_Right, Qt::NoModifier, true, u"abc"},
        {0, 0, FALSE, 1, 1, Qt::Key_PageDown, Qt::NoModifier, true, u"abc"},
        {0, 0, FALSE, 1, 1, Qt::Key_F5, Qt::NoModifier, true, u"abc"},
        {0, 0, FALSE, 1, 1, Qt::Key_Escape, Qt::NoModifier, true, u"abc"},
        {0, 0, FALSE, 1, 1, Qt::Key_Home, Qt::NoModifier, false, u"abc"},
        {kMulti, 0, TRUE, 1, 1, Qt::Key_Return, Qt::NoModifier, true, u"abc"},
        {kWant, 0, TRUE, 3, 3, Qt::Key_Return, Qt::NoModifier, false, u"abc\r\n"},
        {kWant, 0, TRUE, 1, 1, Qt::Key_Up, Qt::NoModifier, true, u"abc"},
        {kWant, 0, TRUE, 1, 1, Qt::Key_Backspace, Qt::NoModifier, false, u"bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << c.mods << " sel " << c.nStart << "-"
                                        << c.nEnd << " style " << c.dwStyle << " ex " << c.dwExStyle);
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        CFOInplaceEdit edit(pShape);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(10, 10, 200, 40), 2237));
        edit.GetWindow()->ModifyStyleEx(0, c.dwExStyle);
        edit.SetEditText(u"abc");
        edit.SetSel(c.nStart, c.nEnd);
        core.keys.clear();
        QTest::keyClick(W(&edit), c.key, c.mods);
        EXPECT_EQ(!core.keys.empty(), c.bCanvas);
        CString strText;
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(c.pszAfter));
    }
    pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
}

TEST_F(InplaceControls, ThePromptShowsInItsColourAndPasteKeepsWithinTheLimit)
{
    pShape->SetPromptText(u"Name");
    pShape->SetPromptColor(RGB(255, 0, 0));
    CFOInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2237));
    CString strText(u"x");
    edit.GetEditText(strText);
    EXPECT_TRUE(strText.IsEmpty());
    const QImage grab = W(&edit)->grab().toImage();
    int nRed = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QColor c = grab.pixelColor(x, y);
            nRed += (c.red() > 200 && c.green() < 80 && c.blue() < 80) ? 1 : 0;
        }
    EXPECT_GT(nRed, 5) << "the prompt is drawn in its colour";

    static_cast<CEdit*>(edit.GetWindow())->LimitText(5);
    QTest::keyClicks(W(&edit), "abcdef");
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abcde"));
    // A paste that would pass the limit is not taken.
    IcPutClip({{CF_UNICODETEXT, CString(u"zz")}});
    edit.SetSel(2, 3);
    edit.Paste();
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abcde"));
    edit.SetSel(2, 4);
    edit.Paste();
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abzze"));
}

TEST_F(InplaceControls, PasswordCopyAndCutLeaveTheClipboardAsItWas)
{
    CFOPasswordInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2238));
    EXPECT_EQ(qobject_cast<QLineEdit*>(W(&edit))->echoMode(), QLineEdit::Password);
    edit.SetEditText(u"secret");
    IcPutClip({{CF_UNICODETEXT, CString(u"before")}});
    edit.SetSel(0, -1);
    QTest::keyClick(W(&edit), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(W(&edit), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(edit.Copy());
    EXPECT_TRUE(edit.Cut());
    EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(u"before"));
    CString strText;
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"secret"));
}

TEST_F(InplaceControls, DotsButtonSitsAtTheRightEdgeAndReachesTheShape)
{
    CFOButtonInplaceEdit edit(pShape);
    edit.LayoutButtons(CRect(20, 20, 220, 60));
    EXPECT_EQ(edit.GetDotsButton()->GetRect(), CRect(200, 21, 221, 60));  // narrower than 38: one right
    EXPECT_EQ(edit.GetDotsButton()->GetText(), CString(u".."));
    edit.OnLButtonDown(0, CPoint(210, 40));
    edit.OnLButtonUp(0, CPoint(210, 40));
    EXPECT_EQ(pShape->nDropDowns, 1);
}

TEST_F(InplaceControls, MaskedDateFieldTakesDigitsSkipsLiteralsAndCopiesEnteredCharacters)
{
    CFODateInplaceEdit edit(nullptr);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2242));
    ASSERT_TRUE(edit.SetText(u""));
    EXPECT_EQ(WindowTextOf(&edit), CString(u"----/--/--"));
    edit.SetMaskSelection(0, 0);
    QTest::keyClicks(W(&edit), "2024x0131");
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2024/01/31"));
    EXPECT_EQ(TextOf(&edit), CString(u"2024/01/31"));
    EXPECT_TRUE(g_icBeeps.empty()) << "a letter is dropped without a sound";
    QTest::keyClicks(W(&edit), "9");
    EXPECT_EQ(g_icBeeps, std::vector<UINT>{MB_ICONWARNING});
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2024/01/31"));

    // Copying all: the entered characters as FO_MASKDATA, the display text as text.
    edit.SetMaskSelection(0, 10);
    QTest::keyClick(W(&edit), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(IcClipText(CFOMaskInplaceEdit::GetMaskClipboardFormat()), CString(u"20240131"));
    EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(u"2024/01/31"));
    // Without a selection only the text goes.
    edit.SetMaskSelection(3, 3);
    EXPECT_TRUE(edit.Copy());
    EXPECT_FALSE(IsClipboardFormatAvailable(CFOMaskInplaceEdit::GetMaskClipboardFormat()));
    EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(u"2024/01/31"));

    // Backspace after a literal removes the digit before it; at the first position nothing.
    edit.SetMaskSelection(5, 5);
    QTest::keyClick(W(&edit), Qt::Key_Backspace);
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2020/13/1-"));
    edit.SetMaskSelection(0, 0);
    QTest::keyClick(W(&edit), Qt::Key_Backspace);
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2020/13/1-"));
}

TEST_F(InplaceControls, MaskedPasteTakesDisplayTextOrEnteredCharactersAndRefusesTheRest)
{
    struct Case {
        std::vector<std::pair<UINT, CString>> clip;
        const char16_t* pszShown;
    };
    const UINT nMask = CFOMaskInplaceEdit::GetMaskClipboardFormat();
    const Case cases[] = {
        {{{CF_UNICODETEXT, CString(u"2024/01/31")}}, u"2024/01/31"},
        {{{CF_UNICODETEXT, CString(u"20240131")}}, u"2024/01/31"},
        {{{nMask, CString(u"20240131")}, {CF_UNICODETEXT, CString(u"ignored")}}, u"2024/01/31"},
        {{{CF_UNICODETEXT, CString(u"2024.01.31")}}, u"----/--/--"},
        {{{CF_UNICODETEXT, CString(u"abc")}}, u"----/--/--"},
        // Entered characters longer than the mask has positions are refused.
        {{{nMask, CString(u"2024013120240131")}}, u"----/--/--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.front().second.ToUtf8());
        CFODateInplaceEdit edit(nullptr);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2242));
        edit.SetText(u"");
        edit.SetMaskSelection(0, 0);
        IcPutClip(c.clip);
        edit.Paste();
        EXPECT_EQ(WindowTextOf(&edit), CString(c.pszShown));
    }
}

TEST_F(InplaceControls, MaskedEditorAsksItsOwnerBeforeEscapeOrEnterEnds)
{
    struct Case {
        Qt::Key key;
        LRESULT nAnswer;
        int nQuery;
        size_t nNotes;
        bool bCanvas;
    };
    const Case cases[] = {
        {Qt::Key_Escape, 0, 1, 0, true},
        {Qt::Key_Escape, 1, 1, 1, false},
        {Qt::Key_Return, 0, 0, 1, false},
        {Qt::Key_Return, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " answer " << c.nAnswer);
        CFOMaskInplaceEdit edit(pShape);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2242));
        edit.SetMask(u"###", u"_", 3);
        edit.SetText(u"");
        host.queries.clear();
        host.codes.clear();
        core.keys.clear();
        host.nQueryAnswer = c.nAnswer;
        QTest::keyClick(W(&edit), c.key);
        EXPECT_EQ(host.queries, std::vector<int>{c.nQuery});
        EXPECT_EQ(host.codes.size(), c.nNotes);
        EXPECT_EQ(!core.keys.empty(), c.bCanvas);
    }
}

TEST_F(InplaceControls, CompletionListsMatchesSortedAndDownCopiesTheFirst)
{
    pShape->candidates = {u"alpha", u"Alfred", u"beta"};
    CFOCompleteInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2239));
    CFOAutoCompleteListWnd& list = edit.GetCompletion().GetList();
    edit.SetFocus();
    host.completions.clear();
    QTest::keyClicks(W(&edit), "al");
    EXPECT_EQ(host.completions, (std::vector<WPARAM>{0x400, 0x400}));
    ASSERT_TRUE(list.IsListVisible());
    ASSERT_EQ(list.GetMatchCount(), 2);
    EXPECT_EQ(list.GetMatch(0), CString(u"Alfred"));
    EXPECT_EQ(list.GetMatch(1), CString(u"alpha"));
    CRect rcList;
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcList.Height(), 2 * list.GetItemHeight() + 2 * GetSystemMetrics(SM_CYBORDER));

    QTest::keyClick(W(&edit), Qt::Key_Down);
    CString strText;
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"Alfred"));
    int nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(host.completions.back(), WPARAM(0x100));
    EXPECT_TRUE(core.keys.empty()) << "the list took the key";
    // Up from the first wraps to the last; Escape closes the list.
    QTest::keyClick(W(&edit), Qt::Key_Up);
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"alpha"));
    QTest::keyClick(W(&edit), Qt::Key_Escape);
    EXPECT_FALSE(list.IsListVisible());
}

TEST_F(InplaceControls, CompletionListShowsEightRowsAtMostAndHidesWhenTheFrameMoves)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &host, 77));
    CFOPathAutoEdit complete;
    complete.AttachAutoComplete(&edit);
    CFOAutoCompleteListWnd& list = complete.GetList();
    // Typing into an empty list shows nothing, but the parent hears of every change.
    host.completions.clear();
    edit.SetWindowText(u"it");
    EXPECT_FALSE(list.IsListVisible());
    EXPECT_EQ(host.completions, std::vector<WPARAM>{0x400});
    for (int i = 0; i < 9; ++i) {
        CString s;
        s.Format(u"item %d", i);
        complete.AddCandidate(s);
    }
    edit.SetWindowText(u"ite");
    ASSERT_TRUE(list.IsListVisible());
    EXPECT_EQ(list.GetMatchCount(), 9);
    CRect rcList;
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcList.Height(), 8 * list.GetItemHeight() + 2 * GetSystemMetrics(SM_CYBORDER));
    EXPECT_TRUE(list.IsScrollBarShown());
    // Page Up from the second match stops at the first; End scrolls the last into view.
    list.Navigate(VK_DOWN);
    list.Navigate(VK_DOWN);
    EXPECT_EQ(list.GetSelection(), 1);
    list.Navigate(VK_PRIOR);
    EXPECT_EQ(list.GetSelection(), 0);
    list.Navigate(VK_END);
    EXPECT_EQ(list.GetSelection(), 8);
    EXPECT_EQ(list.GetFirstVisible(), 9 - list.GetPageSize());
    // A size the user gives with the grip stays.
    ASSERT_NE(list.GetSizeGrip(), nullptr);
    QTest::mousePress(list.GetSizeGrip(), Qt::LeftButton);
    list.MoveWindow(rcList.left, rcList.top, 320, 90, TRUE);
    QTest::mouseRelease(list.GetSizeGrip(), Qt::LeftButton);
    edit.SetWindowText(u"item");
    list.GetWindowRect(&rcList);
    EXPECT_EQ(rcList.Size(), CSize(320, 90));
    // The frame check of its timer hides the list once the parent moved.
    list.CheckOwnerFrame();
    EXPECT_TRUE(list.IsListVisible());
    host.MoveWindow(5, 5, 400, 300, TRUE);
    list.CheckOwnerFrame();
    EXPECT_FALSE(list.IsListVisible());
    EXPECT_EQ(list.GetSelection(), -1);
}

// ---- The number editor's rules

TEST(NumberInplaceEdit, ShowsTheValueWithItsDecimals)
{
    CFONumberInplaceEdit edit;
    EXPECT_EQ(edit.GetText(), CString(u"0.00"));
    edit.SetFormat(12.345, 2, 1);
    EXPECT_EQ(edit.GetText(), CString(u"12.35"));
    edit.SetFormat(-3.5, 0, 1);
    EXPECT_EQ(edit.GetText(), CString(u"-4"));
    edit.SetFormat(7, 3, 0);
    EXPECT_EQ(edit.GetText(), CString(u"7.000"));
}

TEST(NumberInplaceEdit, TakesOneDotAndAMinusOnlyWithPermission)
{
    struct Case {
        int decimals, negative;
        const char16_t* text;
        int start, end;
        char16_t ch;
        bool accepted;
    };
    const Case cases[] = {
        {2, 1, u"12", 2, 2, u'5', true},    {2, 1, u"12", 2, 2, u'.', true},   {2, 1, u"1.2", 3, 3, u'.', false},
        {2, 1, u"1.2", 0, 3, u'.', true},   {0, 1, u"12", 2, 2, u'.', false},  {2, 1, u"1.25", 4, 4, u'7', false},
        {2, 1, u"1.25", 1, 1, u'7', true},  {2, 1, u"1.25", 3, 4, u'9', true}, {2, 1, u"1234", 1, 1, u'.', false},
        {2, 1, u"12", 0, 0, u'-', true},    {2, 0, u"12", 0, 0, u'-', false},  {2, 1, u"12", 1, 1, u'-', false},
        {2, 1, u"-12", 0, 0, u'-', false},  {2, 1, u"-12", 0, 1, u'-', true},  {2, 1, u"-12", 0, 0, u'3', false},
        {2, 1, u"12", 1, 1, u'a', false},   {2, 1, u"12", 1, 1, u'\b', true},  {2, 1, u"12", 1, 1, u' ', false},
    };
    for (const Case& c : cases) {
        CFONumberInplaceEdit edit;
        edit.SetFormat(0, c.decimals, c.negative);
        EXPECT_EQ(edit.AcceptChar(c.text, c.start, c.end, c.ch) != FALSE, c.accepted)
            << CString(c.text).ToUtf8() << " " << c.start << "-" << c.end << " '" << char(c.ch) << "'";
    }
}
