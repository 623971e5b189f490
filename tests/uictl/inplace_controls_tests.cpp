// The in-place control interface and its buttons, the password, button, completing, masked and
// date editors, and the completion list, on a test canvas window.
#include "afxjoints.h"
#include "controls.h"
#include "controls/foautocomplete.h"
#include "controls/focalculatorctrl.h"
#include "core/foviewcore.h"
#include "dc.h"
#include "format/fomaskdata.h"
#include "forms/foeditboxshape.h"
#include "forms/foformcontrols.h"
#include "forms/foformedits.h"
#include "inplace/focomboinplaceedit.h"
#include "inplace/fodatedropwnd.h"
#include "inplace/foinplaceedit.h"
#include "inplace/foinplacevariants.h"
#include "inplace/fomaskinplaceedit.h"
#include "inplace/fonumberinplaceedit.h"
#include "inplace/forichedit.h"
#include "inplace/fotabbedcombo.h"
#include "kit/fokitutil.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "ruler/foprulerbar.h"
#include "shape/foinplacebutton.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "text/foprichshape.h"
#include "text/fortf.h"
#include "view/fodrawview.h"
#include "view/fopdrawwnd.h"
#include "view/forulerhost.h"
#include "wnd_p.h"
#include "../support/decimal_comma_locale.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "commdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLocale>
#include <QLineEdit>
#include <QDate>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The canvas window: records notifications, the mask editor's end query and completion notices.
class IcHost : public CWnd {
public:
    // Mask queries, completion notices and WM_NOTIFY are recorded and end here, so CWnd does not
    // see them. WM_KILLFOCUS is counted and still passed on. A WM_COMMAND ends here when a core is
    // set and FORouteCanvasCommand takes it; otherwise it goes on to CWnd like everything else.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The query is answered at once with nQueryAnswer, so a test must set that before it sends
        // the key. The wParam tells the queries apart: in the mask test Escape asks with 1 and
        // Return with 0.
        if (message == FO_WM_MASKEDIT_QUERYEND) {
            queries.push_back(static_cast<int>(wParam));
            return nQueryAnswer;
        }
        if (message == FO_WM_AUTOCOMPLETE) {
            completions.push_back(wParam);
            return 0;
        }
        // The NMHDR belongs to the sender and is good for the length of the message, so its code
        // is copied out rather than the pointer kept.
        if (message == WM_NOTIFY) {
            codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            return 0;
        }
        if (message == WM_KILLFOCUS)
            ++nKillFocus;
        // The editors' commands take the canvas views' route when a core is given.
        if (message == WM_COMMAND && pCommandCore && FORouteCanvasCommand(*pCommandCore, wParam, lParam))
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Null by default, which leaves the editors' commands to CWnd. A test that sets it must clear
    // it again before the core it points to goes away, because every later WM_COMMAND would go
    // through it.
    CFOViewCore* pCommandCore = nullptr;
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
    // Records the key as having reached the canvas and answers FALSE, that is, not handled.
    // Releases and characters are left out, so one key press adds one entry and a test can compare
    // the whole vector, as with VK_LEFT in the rich-text test.
    BOOL OnInplaceControlKey(CFODrawShape*, UINT nMessage, UINT nChar, UINT) override
    {
        if (nMessage == WM_KEYDOWN)
            keys.push_back(nChar);
        return FALSE;
    }
    // Kept in order of arrival with no check for repeats, so a second report for the same shape
    // would show as a second entry.
    void OnInplaceEditEnded(CFODrawShape* pShape) override { ended.push_back(pShape); }
    std::vector<UINT> keys;
    std::vector<CFODrawShape*> ended;
};

// A shape that counts its drop-down hook and its canvas notices, and offers completion
// candidates.
class IcShape : public CFOEditBoxShape, public FOCompletionSource {
public:
    // Counts and does not call the base, so a click on a button leaves nothing else behind on this
    // shape. The button tests set the counter back to 0 or compare it with an earlier reading.
    void OnDropDown() override { ++nDropDowns; }
    // The text is noted before the base class handles it, so the hook still does its normal work.
    // The button tests read the notice "-1" from here.
    void* NotifyViewString(const CString& strText) override
    {
        notices.push_back(strText);
        return CFOEditBoxShape::NotifyViewString(strText);
    }
    std::vector<CString> notices;
    int GetCompletionCount() override { return static_cast<int>(candidates.size()); }
    // The index is not checked: it must lie between 0 and GetCompletionCount() - 1.
    CString GetCompletionAt(int nIndex) override { return candidates[static_cast<size_t>(nIndex)]; }
    int nDropDowns = 0;
    std::vector<CString> candidates;
};

// Returns a shape with one reference that the caller has to give back with Release. The multi-line
// property is switched off, so an editor made over the shape is a single-line one until a test
// switches it on again.
IcShape* IcNewShape(const CRect& rc)
{
    auto* p = new IcShape;
    p->AddRef();
    p->Create(rc, CString());
    p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    return p;
}

// Gives an empty string both when the clipboard cannot be opened and when it lacks the format, so
// a test that must tell a missing format from an empty text also asks IsClipboardFormatAvailable.
// The text is copied into the CString before the clipboard closes, as the handle belongs to the
// clipboard.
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

// Replaces the whole clipboard, so formats left by an earlier case cannot leak into the next one,
// and an empty list leaves it empty. It returns void because ASSERT_TRUE needs a function without
// a result; a failed open ends this helper and not the calling test.
void IcPutClip(const std::vector<std::pair<UINT, CString>>& items)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [nFormat, strText] : items) {
        // One TCHAR more than the length, for the closing zero: "abc" needs 4 units. The block is
        // movable, as the clipboard requires, and has to be locked to be written.
        HGLOBAL h = GlobalAlloc(GHND, (static_cast<size_t>(strText.GetLength()) + 1) * sizeof(TCHAR));
        auto* p = static_cast<TCHAR*>(GlobalLock(h));
        std::copy(strText.GetString(), strText.GetString() + strText.GetLength(), p);
        p[strText.GetLength()] = 0;
        GlobalUnlock(h);
        // From here the clipboard owns the block, so it is not freed in this function. It must
        // already be unlocked at this point.
        SetClipboardData(nFormat, h);
    }
    CloseClipboard();
}

// Text an input method commits to the widget.
void IcCommit(QWidget* w, const char16_t* psz)
{
    // An input method's text arrives as an event of its own and not as key presses, so it goes
    // round the editors' key handling. The masks and length limits have to hold on this path too,
    // which is what the callers check.
    QInputMethodEvent ev;
    ev.setCommitString(QString::fromUtf16(psz));
    QApplication::sendEvent(w, &ev);
}

// The clock the repeat buttons see while the fixture is in place. A test sets it before each
// message, so the intervals are exact and nothing has to wait.
DWORD g_nIcTick = 0;
DWORD IcTick() { return g_nIcTick; }

// The sounds the mask editor asked for, in order. SetUp empties it for each test. The number
// editor and the calculator do not report here; their beeps are read from AfxGetBeepCount.
std::vector<UINT> g_icBeeps;
void IcBeep(UINT nType) { g_icBeeps.push_back(nType); }

// Gives each test its own canvas window, core and shape, and swaps two program-wide hooks, the
// tick source and the mask editor's beep, for ones the test can drive. TearDown must undo both,
// because they outlive the fixture and other tests in the program read them.
class InplaceControls : public ::testing::Test {
protected:
    // The order matters: the application has to exist before a window is made, the window before
    // the core is given it, and the core before the shape gets it as its view. The old hook values
    // are saved before they are overwritten.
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
        m_pfnOldBeep = CFOMaskInplaceEdit::BeepHook();
        CFOMaskInplaceEdit::BeepHook() = &IcBeep;
        g_icBeeps.clear();
    }
    // Puts the hooks back first, then takes the window from the core while both still exist, then
    // gives up the reference IcNewShape took. The two shape hooks are emptied, so the editor
    // factory is there again only after the next install.
    void TearDown() override
    {
        FOInplaceTickSource() = m_pfnOldTick;
        CFOMaskInplaceEdit::BeepHook() = m_pfnOldBeep;
        core.SetCanvasWnd(nullptr);
        pShape->Release();
        FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
        FOGetShapeUIHooks().pfnSendKillFocus = nullptr;
    }
    // Goes through the control's window, so the control must have been created before.
    static QWidget* W(CFOInplaceControl* p) { return p->GetWindow()->GetWidget(); }
    // What the control itself reports as its text, in contrast to WindowTextOf below, which reads
    // the window. For the masked field the window text is the display with literals and blanks.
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
    CFOMaskInplaceEdit::BeepFn m_pfnOldBeep = nullptr;
};

// A control with one repeat and one push button side by side.
class IcTwoButtons : public CFOInplaceControl {
public:
    // The raw pointers are kept so that the tests can reach each button; nothing here deletes
    // them. The members are filled inside the AddButton calls, so they are valid as soon as the
    // constructor is done.
    explicit IcTwoButtons(CFODrawShape* pShape) : CFOInplaceControl(pShape)
    {
        AddButton(pRepeat = new CFOInplaceSpinUpButton(this));
        AddButton(pPush = new CFOInplaceTextButton(this));
    }
    // Each button is 20 wide and as high as the area. For the fixture's shape at 20..220 the
    // repeat button covers x 20 to 40 and the push button 200 to 220, which is why the tests click
    // at x 25 and x 210. The area itself is kept in rcLaid for the test without a shape.
    void LayoutButtons(const CRect& rect) override
    {
        rcLaid = rect;
        pRepeat->SetRect(CRect(rect.left, rect.top, rect.left + 20, rect.bottom));
        pPush->SetRect(CRect(rect.right - 20, rect.top, rect.right, rect.bottom));
    }
    // The tests that use this class never create a window for it, so activity cannot come from the
    // focus and is answered here.
    BOOL IsActive() override { return TRUE; }
    CFOInplaceButton* pRepeat;
    CFOInplaceButton* pPush;
    CRect rcLaid;
};

}  // namespace

// The press itself is the first click. After that only a mouse move can click, and only when the
// fake clock has reached the next due time, so time passing without a move does nothing.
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
    // The press came at 1000. The first repeat is due at 1000 + 500 = 1500, then 1500 + 150 =
    // 1650, 1650 + 145 = 1795 and 1795 + 140 = 1935. The entries at 1499, 1649 and 1934 lie one
    // millisecond before a due time and must not raise the count.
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
    // The clock jumps far past every interval, yet the release adds no click, because only moves
    // are checked against the clock.
    g_nIcTick = 60000;
    control.OnLButtonUp(0, ptIn);
    EXPECT_EQ(pShape->nDropDowns, 1);
}

// The press starts tracking and shows the button pressed, leaving and entering switch that look,
// and the release decides: a click comes only when the pointer is inside at that moment. Tracking
// ends with the release in either case.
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
        // Holds because in each case the last position before the release is the release point
        // itself. In the first case there is no move, and the point is still the one pressed.
        EXPECT_EQ(control.pPush->IsPressed() != FALSE, c.ptUp == ptIn);
        control.OnLButtonUp(0, c.ptUp);
        EXPECT_EQ(pShape->nDropDowns, c.nClicks);
        EXPECT_FALSE(control.pPush->IsTracking());
    }
    // The space bar clicks the current button on its release.
    pShape->nDropDowns = 0;
    // The push button is still the current one from the mouse presses above, so the space bar
    // needs no selection first. The click is counted after the key is released.
    EXPECT_TRUE(control.OnKeyDown(VK_SPACE, 1, 0));
    EXPECT_TRUE(control.OnKeyUp(VK_SPACE, 1, 0));
    EXPECT_EQ(pShape->nDropDowns, 1);
    EXPECT_FALSE(control.OnKeyDown('A', 1, 0));

    // A press outside every button reaches none; a control without a shape lays out in 0,0,100,100.
    EXPECT_FALSE(control.OnLButtonDown(0, CPoint(120, 30)));
    // No layout was asked for by hand: the mouse move alone makes the control lay its buttons out,
    // and rcLaid shows the area it used.
    IcTwoButtons lone(nullptr);
    lone.OnMouseMove(0, CPoint(1, 1));
    EXPECT_EQ(lone.rcLaid, CRect(0, 0, 100, 100));
}

TEST_F(InplaceControls, SpinArrowsAreDrawnInRowsAndNotAtAllWhenDisabled)
{
    IcTwoButtons control(nullptr);
    control.pRepeat->SetRect(CRect(0, 0, 15, 10));
    // Counts the black pixels of each row inside the frame and leaves out rows without any, so the
    // result is the outline of the arrow from top to bottom. Reading starts at y 1 and x 2 and
    // stops before the far edges, otherwise the frame of the 15 by 10 button would be counted as
    // well.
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
    // Widths that grow by two from one pixel, read from the top, make a triangle that points up. A
    // wrong direction would give the same numbers in reverse order.
    EXPECT_EQ(blackRows(up), (std::vector<int>{1, 3, 5, 7}));

    CImageDC off(15, 10);
    off.FillSolidRect(CRect(0, 0, 15, 10), RGB(255, 255, 255));
    control.pRepeat->Draw(&off, FALSE);
    // The frame may still be drawn for a disabled button; only the arrow has to be missing, and
    // that shows as no black pixel inside.
    EXPECT_TRUE(blackRows(off).empty());
}

// Each kind of button clicks the shape's drop-down hook; the text and drop buttons also tell the
// canvas (-1), the icon button never, the repeat buttons only for the space bar.
TEST_F(InplaceControls, ButtonKindsTellTheCanvasOfTheirClicksByKind)
{
    // The function pointer makes one kind of button for a given control, so all kinds run through
    // the same clicks. The two counters hold how many canvas notices a mouse click and a space-bar
    // click must cause.
    struct Case {
        const char* pszKind;
        CFOInplaceButton* (*make)(CFOInplaceControl*);
        size_t nMouseNotices;
        size_t nKeyNotices;
    };
    const Case cases[] = {
        {"text", [](CFOInplaceControl* p) -> CFOInplaceButton* { return new CFOInplaceTextButton(p); }, 1, 1},
        {"icon", [](CFOInplaceControl* p) -> CFOInplaceButton* { return new CFOInplaceIconButton(p); }, 0, 0},
        {"drop", [](CFOInplaceControl* p) -> CFOInplaceButton* { return new CFOInplaceDropButton(p); }, 1, 1},
        {"repeat", [](CFOInplaceControl* p) -> CFOInplaceButton* { return new CFOInplaceRepeatButton(p); }, 0, 1},
        {"spin down", [](CFOInplaceControl* p) -> CFOInplaceButton* { return new CFOInplaceSpinDownButton(p); }, 0, 1},
    };
    const CPoint ptIn(25, 25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKind);
        CFOInplaceControl control(pShape);
        CFOInplaceButton* pButton = c.make(&control);
        control.AddButton(pButton);
        pButton->SetRect(CRect(20, 20, 50, 40));
        pShape->nDropDowns = 0;
        pShape->notices.clear();
        control.OnLButtonDown(0, ptIn);
        control.OnLButtonUp(0, ptIn);
        EXPECT_EQ(pShape->nDropDowns, 1);
        EXPECT_EQ(pShape->notices.size(), c.nMouseNotices);
        // Emptied between the mouse and the key so that each way of clicking is judged by itself.
        // The drop-down counter is left running and therefore ends at 2.
        pShape->notices.clear();
        EXPECT_TRUE(control.OnKeyDown(VK_SPACE, 1, 0));
        EXPECT_TRUE(control.OnKeyUp(VK_SPACE, 1, 0));
        EXPECT_EQ(pShape->nDropDowns, 2);
        // The size has to be right before the first entry is read, hence the assert; for the icon
        // button the vector is empty and nothing is read.
        ASSERT_EQ(pShape->notices.size(), c.nKeyNotices);
        if (c.nKeyNotices)
            EXPECT_EQ(pShape->notices[0], CString(u"-1"));
    }
}

// A push button is drawn raised unless it is the current one, pressed and enabled: then sunken,
// inside a halftone frame.
TEST_F(InplaceControls, PushButtonsLookSunkenOnlyWhenCurrentPressedAndEnabled)
{
    // The expected frame colours come from the program's own resource table and not from fixed
    // values, so the test follows whatever colours that table holds. Only the black, white and
    // grey of the raised look are fixed.
    const FOGlobalResources& g = FOGetGlobalResources();
    IcTwoButtons control(nullptr);
    CFOInplaceButton* pPush = control.pPush;
    const int w = 30, h = 20;
    struct Case {
        const char* pszName;
        bool bCurrent;
        bool bPressed;
        BOOL bEnabled;
        bool bSunken;
    };
    // Sunken needs all three conditions together. Each of the other rows breaks exactly one of
    // them: not pressed, not enabled, or not the current button.
    const Case cases[] = {
        {"released", true, false, TRUE, false},
        {"pressed", true, true, TRUE, true},
        {"pressed, disabled", true, true, FALSE, false},
        {"pressed, not current", false, true, TRUE, false},
    };
    // The image stores its pixels in Qt's channel order and the expected values are COLORREFs, so
    // the channels are taken apart and put together again before the two are compared.
    auto at = [](CImageDC& dc, int x, int y) {
        const QRgb c = dc.GetImage()->pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        pPush->SetRect(CRect(0, 0, w, h));
        // The same button serves every case, so the press of the case before has to be taken back
        // first; otherwise "released" after a pressed case would start out wrong.
        pPush->CancelTracking();
        if (c.bPressed)
            pPush->OnLButtonDown(0, CPoint(5, 5));
        // Set after the press, so that whatever the press made current is replaced by what the
        // case asks for. This is how a button can be pressed and still not be the current one.
        control.SetCurrentButton(c.bCurrent ? pPush : control.pRepeat);
        // The background is a strong green that is neither black, white nor grey, so a pixel the
        // button failed to paint cannot pass for a frame colour.
        CImageDC dc(w, h, 96, RGB(10, 200, 30));
        pPush->Draw(&dc, c.bEnabled);
        dc.Flush();
        if (c.bSunken) {
            // The frame moved by 1, 1: dark top-left, light bottom-right, then the inner frame.
            EXPECT_EQ(at(dc, 1, 1), g.GetSysColor(COLOR_WINDOWFRAME));
            EXPECT_EQ(at(dc, w - 2, h - 2), g.GetSysColor(COLOR_BTNHIGHLIGHT));
            EXPECT_EQ(at(dc, 2, 2), g.GetSysColor(COLOR_BTNSHADOW));
            EXPECT_EQ(at(dc, w - 3, h - 3), g.GetSysColor(COLOR_BTNFACE));
        } else {
            // Black outer frame 2 short of the right and bottom, white and grey inner frame.
            EXPECT_EQ(at(dc, 0, 0), RGB(0, 0, 0));
            EXPECT_EQ(at(dc, w - 3, h - 3), RGB(0, 0, 0));
            EXPECT_EQ(at(dc, 1, 1), RGB(255, 255, 255));
            EXPECT_EQ(at(dc, w - 4, h - 4), RGB(128, 128, 128));
            EXPECT_EQ(at(dc, w - 1, h - 1), g.GetSysColor(COLOR_BTNFACE));
        }
    }
    // The drop button's arrow points down below the middle, 11 from the right edge.
    CFOInplaceDropButton drop(&control);
    drop.SetRect(CRect(0, 0, w, h));
    CImageDC dc(w, h, 96, RGB(255, 255, 255));
    drop.Draw(&dc, TRUE);
    dc.Flush();
    // With a 30 by 20 button the middle is 10. The tip is expected black at 19, 10 and the wider
    // row above it still black at 17, 8. Below the tip at 19, 13 and further left at 14, 8 there
    // must be no black, which fixes the size as well as the direction.
    const int m = h / 2;
    EXPECT_EQ(at(dc, w - 11, m), RGB(0, 0, 0));
    EXPECT_EQ(at(dc, w - 13, m - 2), RGB(0, 0, 0));
    EXPECT_NE(at(dc, w - 11, m + 3), RGB(0, 0, 0));
    EXPECT_NE(at(dc, w - 16, m - 2), RGB(0, 0, 0));
}

// The interface's own clipboard operations work on the selected text as plain text and leave
// the clipboard alone when there is nothing to copy or it is held open elsewhere.
TEST_F(InplaceControls, PlainClipboardOperationsTakeTheSelectedText)
{
    // Stands in for an editor with a selection: the base class's Copy, Cut and Paste run unchanged
    // and meet only these two overrides. An empty selection answers FALSE. Replacements are listed
    // and not applied, so a case shows exactly what the base class asked for.
    class Control : public CFOInplaceControl {
    public:
        BOOL GetSelectedText(CString& strText) override
        {
            strText = strSelected;
            return !strSelected.IsEmpty();
        }
        void ReplaceSelection(const CString& strText) override { replaced.push_back(strText); }
        CString strSelected;
        std::vector<CString> replaced;
    };
    enum Op { kCopy, kCut, kPaste };
    struct Case {
        const char* pszName;
        Op op;
        const char16_t* pszSelected;
        const char16_t* pszClipBefore;
        bool bHeldOpen;
        BOOL bAnswer;
        const char16_t* pszClipAfter;
        std::vector<CString> replaced;
    };
    // Cut shows up as one replacement by an empty string, paste as one by the clipboard's text. In
    // the refused cases the replacement list is empty and the clipboard keeps what it had, so a
    // cut that cannot copy must not delete the text either.
    const Case cases[] = {
        {"copy", kCopy, u"abc", u"old", false, TRUE, u"abc", {}},
        {"copy nothing", kCopy, u"", u"old", false, FALSE, u"old", {}},
        {"copy, clipboard busy", kCopy, u"abc", u"old", true, FALSE, u"old", {}},
        {"cut", kCut, u"abc", u"old", false, TRUE, u"abc", {CString()}},
        {"cut nothing", kCut, u"", u"old", false, FALSE, u"old", {}},
        {"paste", kPaste, u"abc", u"xyz", false, TRUE, u"xyz", {CString(u"xyz")}},
        {"paste, no text", kPaste, u"abc", u"", false, FALSE, u"", {}},
        {"paste, clipboard busy", kPaste, u"abc", u"xyz", true, FALSE, u"xyz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (*c.pszClipBefore)
            IcPutClip({{CF_UNICODETEXT, c.pszClipBefore}});
        else
            IcPutClip({});
        // Asked before the clipboard is held open, on a control of its own, so the answer depends
        // only on whether text lies there.
        EXPECT_EQ(Control().CanPaste(), *c.pszClipBefore != 0);
        Control control;
        control.strSelected = c.pszSelected;
        // These cases rest on a second OpenClipboard failing while this one is open. The operation
        // under test then has to report failure.
        if (c.bHeldOpen)
            ASSERT_TRUE(OpenClipboard(nullptr));
        const BOOL bAnswer = c.op == kCopy ? control.Copy() : c.op == kCut ? control.Cut() : control.Paste();
        // Must come before the check below: IcClipText opens the clipboard itself and would return
        // an empty string while it is still held.
        if (c.bHeldOpen)
            CloseClipboard();
        EXPECT_EQ(bAnswer, c.bAnswer);
        EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(c.pszClipAfter));
        EXPECT_EQ(control.replaced, c.replaced);
    }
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
    // In "Abc" and "ab" the first line already starts with "ab" when case is ignored, yet index 1
    // wins because it is equal. With "x", "Abc", "abd" no line is equal, so the first that starts
    // with the text, 1, is taken. The empty line between "a" and "C" counts as an item, which
    // makes "C" index 2. An exact search gives up the match by beginning, and an empty text finds
    // nothing.
    const Case cases[] = {
        {u"ab", u"Abc\r\nab", FALSE, 1, u"ab"},  {u"ab", u"Abc\rab", FALSE, 1, u"ab"},
        {u"ab", u"Abc\nab", FALSE, 1, u"ab"},    {u"AB", u"x\r\nAbc\r\nabd", FALSE, 1, u"Abc"},
        {u"ab", u"x\r\nAbc", TRUE, -1, u""},     {u"", u"Abc\r\nab", FALSE, -1, u""},
        {u"q", u"Abc\r\nab", FALSE, -1, u""},    {u"c", u"a\r\n\r\nC", FALSE, 2, u"C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszItems).ToUtf8());
        // Starts with a wrong text on purpose: a failed search has to empty it and not leave the
        // old content for the caller to use.
        CString strFound(u"stale");
        EXPECT_EQ(control.FindListItem(c.pszText, c.pszItems, strFound, c.bExact), c.nIndex);
        EXPECT_EQ(strFound, CString(c.pszFound));
    }
}

TEST_F(InplaceControls, PendingLeadUnitJoinsTheNextCharacter)
{
    // A character outside the basic plane arrives as two units, here 0xD83D and then 0xDE00. The
    // first one is held in wLead with bPending set; the call with the second gives both as one
    // text of length 2 and answers 1.
    CString strText;
    int bPending = 1;
    WORD wLead = 0xD83D;
    EXPECT_EQ(FOGetPendingCharText(0xDE00, strText, bPending, wLead), 1);
    EXPECT_EQ(strText.GetLength(), 2);
    EXPECT_EQ(bPending, 0);
    // wLead still holds the old unit, but bPending is 0 by now, so it is not put in front again:
    // "x" comes back alone and the answer is 0.
    EXPECT_EQ(FOGetPendingCharText('x', strText, bPending, wLead), 0);
    EXPECT_EQ(strText, CString(u"x"));
}

TEST_F(InplaceControls, FactoryMakesTheEditorsByNameAndEndingAnEditTellsTheCanvas)
{
    // The hook is filled by FOInstallInplaceControls in SetUp. Shapes ask for their editors by
    // class name through it, so a name missing in the factory would leave a field without an
    // editor.
    auto make = FOGetShapeUIHooks().pfnCreateInplaceControl;
    ASSERT_NE(make, nullptr);
    for (const char* pszName : {"CFOInplaceEdit", "CFOPasswordInplaceEdit", "CFOButtonInplaceEdit",
                                "CFOCompleteInplaceEdit", "CFOMaskInplaceEdit", "CFODateInplaceEdit",
                                "CFOInplaceButtonControl"}) {
        // The caller owns what the factory returns, so each editor is deleted at the end of its
        // round, before it ever had a window.
        std::unique_ptr<CFOInplaceControl> p(make(pszName, pShape));
        EXPECT_NE(p, nullptr) << pszName;
    }
    EXPECT_EQ(make("CFONoSuchEdit", pShape), nullptr);

    // Focus to the canvas or to nowhere ends nothing; elsewhere the canvas hears of it.
    CFOInplaceEdit edit(pShape);
    // A real window that is neither null nor the canvas is needed to stand for focus that has
    // truly left. It does not have to be visible.
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(0, nullptr, u"other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    FOEndShapeInplaceEdit(&edit, nullptr);
    FOEndShapeInplaceEdit(&edit, &host);
    EXPECT_TRUE(core.ended.empty());
    // Only this third call counts: the shape is reported once to the core, and the canvas window
    // gets one WM_KILLFOCUS. The two calls before left the list empty.
    FOEndShapeInplaceEdit(&edit, &elsewhere);
    ASSERT_EQ(core.ended.size(), 1u);
    EXPECT_EQ(core.ended[0], pShape);
    EXPECT_EQ(host.nKillFocus, 1);
}

// Each case gives the editor "abc", a caret or selection and one key, then checks two things:
// whether the key was passed to the canvas and what the text is afterwards. A key the editor
// cannot use must go on without changing the text.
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
    // Left at 0 or Right at 3 cannot move the caret and goes to the canvas; Right with 0 to 2
    // selected still has a selection to leave and stays. Ctrl with Left goes to the canvas even
    // from 3. With kRtl the two ends change places. Return in a multi-line edit breaks the line
    // only with FO_ES_WANTRETURN and goes to the canvas otherwise.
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
        // Set before the editor is made, as the editor takes its kind from the shape; changing the
        // property under an existing editor is not what this test covers.
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        CFOInplaceEdit edit(pShape);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(10, 10, 200, 40), 2237));
        // The reading direction is changed on the finished window, so the editor has to look at
        // the style when the key comes and not remember it from its creation.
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
    // Filled beforehand to show that it is overwritten: the prompt is only drawn, and the editor's
    // text is empty while it shows.
    CString strText(u"x");
    edit.GetEditText(strText);
    EXPECT_TRUE(strText.IsEmpty());
    const QImage grab = W(&edit)->grab().toImage();
    int nRed = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            // Accepts clearly red pixels and not just the pure colour, since the edges of drawn
            // letters are blended with the background. A handful is enough to prove that the text
            // was painted.
            const QColor c = grab.pixelColor(x, y);
            nRed += (c.red() > 200 && c.green() < 80 && c.blue() < 80) ? 1 : 0;
        }
    EXPECT_GT(nRed, 5) << "the prompt is drawn in its colour";

    // The limit holds for typing first: of the six letters sent, the sixth is dropped and "abcde"
    // remains.
    static_cast<CEdit*>(edit.GetWindow())->LimitText(5);
    QTest::keyClicks(W(&edit), "abcdef");
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abcde"));
    // A paste that would pass the limit is not taken.
    IcPutClip({{CF_UNICODETEXT, CString(u"zz")}});
    // One character is selected, so the paste of two would give 5 - 1 + 2 = 6, one above the
    // limit. It is refused as a whole, not cut to fit, and the selected character stays.
    edit.SetSel(2, 3);
    edit.Paste();
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abcde"));
    // With two characters selected the same paste gives 5 - 2 + 2 = 5 and fits exactly: "cd"
    // becomes "zz".
    edit.SetSel(2, 4);
    edit.Paste();
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"abzze"));
}

// The shortcuts and the direct calls are both tried, since they may take different ways into the
// editor. Neither may bring the hidden text to the clipboard, and a cut must not delete it, as it
// could not be pasted back.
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
    // Both calls answer TRUE although nothing is copied or removed: the request counts as dealt
    // with, so a caller does not fall back to copying by other means.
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
    // For an area from 20 to 220 the button starts 20 before the right edge and ends 1 after it,
    // and its top lies 1 below the area's. The click at 210, 40 below falls inside this rectangle.
    EXPECT_EQ(edit.GetDotsButton()->GetRect(), CRect(200, 21, 221, 60));  // narrower than 38: one right
    EXPECT_EQ(edit.GetDotsButton()->GetText(), CString(u".."));
    edit.OnLButtonDown(0, CPoint(210, 40));
    edit.OnLButtonUp(0, CPoint(210, 40));
    EXPECT_EQ(pShape->nDropDowns, 1);
}

// The text window shows digits, literals and blanks together, while input works on the eight digit
// positions only. The steps build on each other, each starting from the text the step before left.
TEST_F(InplaceControls, MaskedDateFieldTakesDigitsSkipsLiteralsAndCopiesEnteredCharacters)
{
    CFODateInplaceEdit edit(nullptr);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2242));
    // An empty text does not give an empty window: the literals stay and each open position shows
    // a "-".
    ASSERT_TRUE(edit.SetText(u""));
    EXPECT_EQ(WindowTextOf(&edit), CString(u"----/--/--"));
    // Text of an input method goes into the mask as typed.
    edit.SetMaskSelection(0, 0);
    // The "x" fits no digit position and is dropped, and the digits around it close up, so "19x99"
    // fills the year with 1999. One bad character does not cost the rest of the committed text.
    IcCommit(W(&edit), u"19x99");
    EXPECT_EQ(WindowTextOf(&edit), CString(u"1999/--/--"));
    ASSERT_TRUE(edit.SetText(u""));
    edit.SetMaskSelection(0, 0);
    QTest::keyClicks(W(&edit), "2024x0131");
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2024/01/31"));
    EXPECT_EQ(TextOf(&edit), CString(u"2024/01/31"));
    EXPECT_TRUE(g_icBeeps.empty()) << "a letter is dropped without a sound";
    // All eight positions are filled and the caret stands behind the last, so a ninth digit has no
    // place to go. That is answered with one warning sound, unlike the letter before, and the text
    // stays.
    QTest::keyClicks(W(&edit), "9");
    EXPECT_EQ(g_icBeeps, std::vector<UINT>{MB_ICONWARNING});
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2024/01/31"));

    // Copying all: the entered characters as FO_MASKDATA, the display text as text.
    edit.SetMaskSelection(0, 10);
    QTest::keyClick(W(&edit), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(IcClipText(CFOMaskInplaceEdit::GetMaskClipboardFormat()), CString(u"20240131"));
    EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(u"2024/01/31"));
    // Without a selection only the text goes, wherever the caret stands.
    for (int nCaret : {0, 3, 10}) {
        // An empty selection at the start, before a literal and at the end. The format with the
        // entered characters must be gone from the clipboard, or a later paste would take the
        // older digits in preference to the text.
        edit.SetMaskSelection(nCaret, nCaret);
        EXPECT_TRUE(edit.Copy());
        EXPECT_FALSE(IsClipboardFormatAvailable(CFOMaskInplaceEdit::GetMaskClipboardFormat())) << nCaret;
        EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(u"2024/01/31")) << nCaret;
    }

    // Backspace after a literal removes the digit before it; at the first position nothing.
    edit.SetMaskSelection(5, 5);
    QTest::keyClick(W(&edit), Qt::Key_Backspace);
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2020/13/1-"));
    edit.SetMaskSelection(0, 0);
    QTest::keyClick(W(&edit), Qt::Key_Backspace);
    EXPECT_EQ(WindowTextOf(&edit), CString(u"2020/13/1-"));
}

// Keys on a filled date field: deletions close up the entered characters, the caret steps over
// the literals, and Insert switches to overwriting.
TEST_F(InplaceControls, MaskedKeysDeleteMoveAndOverwriteByInputPositions)
{
    // One row is one editor with its own start text. When pszTyped is set it is typed and the key
    // is ignored. nStart and nEnd count positions in the shown text, literals included, and nCaret
    // is counted the same way.
    struct Case {
        const char* what;
        const char16_t* pszStart;
        int nStart, nEnd;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* pszTyped;  // typed instead of the key
        bool bOverwrite;
        const char16_t* pszAfter;
        int nCaret;  // -1: not checked
        bool bCanvas;
    };
    // The eight digits act as one string that the literals divide. Deleting the first of 20240131
    // leaves 0240131, shown as 0240/13/1-. Typing 9 over a selected "202" first removes it and
    // then puts the 9 in front of 40131, so the 4 is not overwritten even in overwrite mode.
    // Backspace over positions 2 to 6 takes three digits, because the "/" at 4 is skipped.
    const Case cases[] = {
        {"typing into a full field", u"2024/01/31", 0, 0, Qt::Key_unknown, {}, "5", false, u"2024/01/31", -1, false},
        {"typing over", u"2024/01/31", 0, 0, Qt::Key_unknown, {}, "9", true, u"9024/01/31", 1, false},
        {"typing over a selection", u"2024/01/31", 0, 3, Qt::Key_unknown, {}, "9", true, u"9401/31/--", 1, false},
        {"typing into a selection", u"2024/01/31", 0, 4, Qt::Key_unknown, {}, "7", false, u"7013/1-/--", 1, false},
        {"delete", u"2024/01/31", 0, 0, Qt::Key_Delete, {}, nullptr, false, u"0240/13/1-", 0, false},
        {"delete before a literal", u"2024/01/31", 3, 3, Qt::Key_Delete, {}, nullptr, false, u"2020/13/1-", 3, false},
        {"delete at the end", u"2024/01/31", 10, 10, Qt::Key_Delete, {}, nullptr, false, u"2024/01/31", 10, false},
        {"delete a selection", u"2024/01/31", 0, 4, Qt::Key_Delete, {}, nullptr, false, u"0131/--/--", 0, false},
        {"backspace a selection", u"2024/01/31", 2, 6, Qt::Key_Backspace, {}, nullptr, false, u"2013/1-/--", 2, false},
        {"home", u"2024/01/31", 6, 6, Qt::Key_Home, {}, nullptr, false, u"2024/01/31", 0, false},
        {"end after the last entered", u"2024/0-/--", 0, 0, Qt::Key_End, {}, nullptr, false, u"2024/0-/--", 6, false},
        {"right over a literal", u"2024/01/31", 3, 3, Qt::Key_Right, {}, nullptr, false, u"2024/01/31", 5, false},
        {"left over a literal", u"2024/01/31", 5, 5, Qt::Key_Left, {}, nullptr, false, u"2024/01/31", 3, false},
        {"right from a selection", u"2024/01/31", 1, 4, Qt::Key_Right, {}, nullptr, false, u"2024/01/31", 5, false},
        {"left at the start", u"2024/01/31", 0, 0, Qt::Key_Left, {}, nullptr, false, u"2024/01/31", 0, true},
        {"right at the end", u"2024/01/31", 10, 10, Qt::Key_Right, {}, nullptr, false, u"2024/01/31", 10, true},
        {"up", u"2024/01/31", 3, 3, Qt::Key_Up, {}, nullptr, false, u"2024/01/31", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFODateInplaceEdit edit(pShape);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2242));
        ASSERT_TRUE(edit.SetText(c.pszStart));
        if (c.bOverwrite)
            QTest::keyClick(W(&edit), Qt::Key_Insert);
        // A new editor starts in insert mode, and one press of the Insert key changes it. The
        // check comes before the selection is set, so a key that failed to switch shows up here
        // and not as a wrong text later.
        EXPECT_EQ(edit.IsInsertMode() == FALSE, c.bOverwrite);
        edit.SetMaskSelection(c.nStart, c.nEnd);
        core.keys.clear();
        if (c.pszTyped)
            QTest::keyClicks(W(&edit), c.pszTyped);
        else
            QTest::keyClick(W(&edit), c.key, c.mods);
        EXPECT_EQ(WindowTextOf(&edit), CString(c.pszAfter));
        int nStart = 0, nEnd = 0;
        edit.GetMaskSelection(nStart, nEnd);
        // The caret of the first case is left open with -1. In the others both ends must agree,
        // which also proves that no selection is left over.
        if (c.nCaret >= 0) {
            EXPECT_EQ(nStart, c.nCaret);
            EXPECT_EQ(nEnd, c.nCaret);
        }
        EXPECT_EQ(!core.keys.empty(), c.bCanvas);
    }
    // Holds for the refused digit of the first case as well: typing in front of a full field
    // changes nothing and makes no sound, while a digit behind the last position does.
    EXPECT_TRUE(g_icBeeps.empty());
}

TEST_F(InplaceControls, MaskedPasteTakesDisplayTextOrEnteredCharactersAndRefusesTheRest)
{
    // The first entry of the clipboard list also names the case in the trace, so the list must not
    // be empty.
    struct Case {
        std::vector<std::pair<UINT, CString>> clip;
        const char16_t* pszShown;
    };
    const UINT nMask = CFOMaskInplaceEdit::GetMaskClipboardFormat();
    // A text is taken either with exactly the mask's literals or as bare digits; "2024.01.31" has
    // other separators and is refused whole. When the editor's own format is there it goes before
    // the plain text, shown by the second text "ignored". A refused paste leaves the field blank
    // and does not fill it partly.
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

// Escape asks with 1. Answer 0 lets the key go on to the canvas and sends no notice; answer 1
// keeps the key and sends one notice. Return asks with 0 and then sends one notice whatever the
// answer, and the canvas does not see the key.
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
        // The recorders belong to the fixture and live through all four cases, so they are emptied
        // before each key. The creation and the SetText above may have left entries in them too.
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

namespace {

// A page in form mode on the canvas window, one logical unit a pixel.
class IcFormPage {
public:
    // Window and viewport get the same extent, which makes one page unit one pixel, and the page's
    // own corner becomes the origin. Form mode is switched on last, once the page is attached and
    // the window is known, because from then on clicks and focus open editors on that window.
    explicit IcFormPage(CWnd* pCanvas)
    {
        page.SetCanvasSize(CRect(0, 0, 400, 300));
        core.AttachModel(&page);
        core.SetMapModeValue(MM_ANISOTROPIC);
        const CRect rcExtent = page.GetExtentRect();
        core.SetWindowExt(rcExtent.Width(), rcExtent.Height());
        core.SetViewportExt(rcExtent.Width(), rcExtent.Height());
        core.SetPageOrigin(rcExtent.left, rcExtent.top);
        core.OnCanvasSize(400, 300);
        core.SetCanvasWnd(pCanvas);
        page.SetDesignMode(FALSE);
    }
    // The canvas window belongs to the fixture and outlives this object, so the core lets go of it
    // here before it is destroyed itself.
    ~IcFormPage() { core.SetCanvasWnd(nullptr); }
    // A click of the left button at a page point, as the canvas window gets it.
    void Click(CPoint point)
    {
        // The point was passed by value, so the caller's page point is not changed by the
        // conversion to device units.
        core.LPtoDPPoint(&point);
        core.OnLButtonDown(MK_LBUTTON, point);
        core.OnLButtonUp(0, point);
    }

    // Declared before the core that is attached to it, so the core is destroyed first and never
    // refers to a page that is gone.
    CFODataModel page;
    IcCore core;
};

}  // namespace

// A masked field of a page in form mode, opened by moving the focus to it: what is typed goes in
// from the first input position and becomes the field's value when the focus leaves.
TEST_F(InplaceControls, MaskedFieldOpenedInFormModeTakesTypingFromItsFirstPosition)
{
    struct Case {
        const char16_t* pszMask;
        const char* pszTyped;
        const char16_t* pszShown;
    };
    // The first mask has 3 + 4 + 4 = 11 digit positions and ten digits are typed, so the last
    // position still shows its blank. The value kept by the field is the shown text, with literals
    // and blank. The second mask is filled completely.
    const Case cases[] = {
        {u"(###) ####-####", "5551234567", u"(555) 1234-567_"},
        {u"####/##/##", "20240131", u"2024/01/31"},
    };
    IcFormPage form(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszMask).ToUtf8());
        auto* pField = new CFOMaskEditShape;
        pField->Create(CRect(20, 20, 220, 44), CString());
        pField->SetPropString(P_ID_EXT_CHOICELIST, c.pszMask);
        form.page.AddShape(pField);
        // Moving the focus to the field makes its editor, which is there to be fetched right
        // afterwards. No caret is set by the test: the editor has to place it at the first input
        // position itself, which lies behind the "(" in the first mask.
        form.core.SetFocusShape(pField);
        CFOInplaceControl* pControl = pField->GetInplaceControl();
        ASSERT_NE(pControl, nullptr);
        QTest::keyClicks(W(pControl), c.pszTyped);
        EXPECT_EQ(WindowTextOf(pControl), CString(c.pszShown));
        EXPECT_TRUE(g_icBeeps.empty());
        // Taking the focus away ends the edit and stores the text in the field. pControl must not
        // be used from here on.
        form.core.SetFocusShape(nullptr);
        EXPECT_EQ(pField->GetValueText(), CString(c.pszShown));
    }
}

// A field that grows to its text widens while the user types into it, from its left edge.
TEST_F(InplaceControls, AGrowingFieldWidensWhileTheUserTypes)
{
    IcFormPage form(&host);
    // The editor reports each change to the canvas window as a WM_COMMAND; only with this route
    // does it reach the core, which can then let the field grow. Declared after the form, so it is
    // undone before the form's core is destroyed.
    ScopedRestore<CFOViewCore*> route(host.pCommandCore, &form.core);
    auto* pBox = new CFOEditBoxShape;
    pBox->Create(CRect(20, 20, 80, 44), CString());
    pBox->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    pBox->SetValueText(CString());
    pBox->SetAutoGrow(TRUE);
    form.page.AddShape(pBox);
    form.Click(CPoint(40, 30));
    CFOInplaceControl* pControl = pBox->GetInplaceControl();
    ASSERT_NE(pControl, nullptr);
    // Measured after the editor has opened, so that only the typing can account for the
    // difference. The field starts 60 wide, and the check asks for more than twice that.
    const CRect rcBefore = pBox->GetNormalBoundRect();
    QTest::keyClicks(W(pControl), "a line of text far wider than the field");
    const CRect rcAfter = pBox->GetNormalBoundRect();
    EXPECT_GT(rcAfter.Width(), rcBefore.Width() + 60);
    EXPECT_EQ(rcAfter.TopLeft(), rcBefore.TopLeft());
    form.core.SetFocusShape(nullptr);
}

TEST_F(InplaceControls, CompletionListsMatchesSortedAndDownCopiesTheFirst)
{
    // The candidates are in place before the editor is made from the shape that offers them. Their
    // order is not sorted, so the order seen in the list must come from the editor.
    pShape->candidates = {u"alpha", u"Alfred", u"beta"};
    CFOCompleteInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), 2239));
    CFOAutoCompleteListWnd& list = edit.GetCompletion().GetList();
    edit.SetFocus();
    // Setting the focus may already have caused notices; emptied here, the vector holds one 0x400
    // for each of the two typed letters.
    host.completions.clear();
    QTest::keyClicks(W(&edit), "al");
    EXPECT_EQ(host.completions, (std::vector<WPARAM>{0x400, 0x400}));
    ASSERT_TRUE(list.IsListVisible());
    ASSERT_EQ(list.GetMatchCount(), 2);
    // Compared without regard to case, "alfred" comes before "alpha" because f comes before p.
    // "beta" does not start with "al" and is left out.
    EXPECT_EQ(list.GetMatch(0), CString(u"Alfred"));
    EXPECT_EQ(list.GetMatch(1), CString(u"alpha"));
    CRect rcList;
    list.GetWindowRect(&rcList);
    // The list is just as high as its two matches plus one border line above and below, so no
    // empty row shows.
    EXPECT_EQ(rcList.Height(), 2 * list.GetItemHeight() + 2 * GetSystemMetrics(SM_CYBORDER));

    QTest::keyClick(W(&edit), Qt::Key_Down);
    CString strText;
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"Alfred"));
    int nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    // The caret stands behind the six letters of "Alfred", so further typing goes on at the end of
    // the accepted text. Accepting sends the notice 0x100 and not the 0x400 of a change.
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(host.completions.back(), WPARAM(0x100));
    EXPECT_TRUE(core.keys.empty()) << "the list took the key";
    // Up from the first wraps to the last; Escape closes the list.
    QTest::keyClick(W(&edit), Qt::Key_Up);
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"alpha"));
    QTest::keyClick(W(&edit), Qt::Key_Escape);
    EXPECT_FALSE(list.IsListVisible());

    // Ignoring case folds letters to lower case, which "_" precedes.
    edit.GetCompletion().AddCandidate(u"AL_PHA");
    edit.SetEditText(u"");
    QTest::keyClicks(W(&edit), "al");
    ASSERT_EQ(list.GetMatchCount(), 3);
    EXPECT_EQ(list.GetMatch(0), CString(u"AL_PHA"));
    EXPECT_EQ(list.GetMatch(1), CString(u"Alfred"));
    // Texts equal but for case keep the order they were added in.
    edit.GetCompletion().AddCandidate(u"ALPHA");
    edit.SetEditText(u"");
    QTest::keyClicks(W(&edit), "alp");
    ASSERT_EQ(list.GetMatchCount(), 2);
    EXPECT_EQ(list.GetMatch(0), CString(u"alpha"));
    EXPECT_EQ(list.GetMatch(1), CString(u"ALPHA"));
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
    // Setting the window text counts as a change just as typing does, which spares this test the
    // keys.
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
    // Nine items match but only eight rows are shown, so a scroll bar is needed for the ninth.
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
    // The move takes place between the press and the release on the grip; that is what marks the
    // new size as the user's own. The next change of the text must then not fit the list to its
    // rows again.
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

TEST_F(InplaceControls, CompletionListHasADarkFrameWithItsRowsInside)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 40), &host, 77));
    CFOPathAutoEdit complete;
    complete.AttachAutoComplete(&edit);
    CFOAutoCompleteListWnd& list = complete.GetList();
    for (const char16_t* s : {u"ab1", u"ab2", u"ab3"})
        complete.AddCandidate(s);
    edit.SetWindowText(u"ab");
    ASSERT_TRUE(list.IsListVisible());
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    const int ih = list.GetItemHeight();
    // The rows start inside the frame: the last line of the first row is still the first. The
    // frame above and below the rows selects nothing.
    struct Row {
        int y, nRow;
    };
    EXPECT_EQ(list.GetSelection(), -1);
    // The positions are client positions, so the frame's lines count. With a border of 1, y 0 is
    // frame and selects nothing, y 1 to ih is row 0 and y ih + 1 begins row 1. The line under the
    // last row belongs to the frame again and leaves row 2 as it was.
    for (const Row& r : {Row{by - 1, -1}, Row{by, 0}, Row{by + ih - 1, 0}, Row{by + ih, 1}, Row{by + 3 * ih - 1, 2},
                         Row{by + 3 * ih, 2}}) {
        list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, r.y));
        EXPECT_EQ(list.GetSelection(), r.nRow) << r.y;
    }
    EXPECT_EQ(list.GetPageSize(), 3);
    // Taken after the moves above, so the picture has the third row selected; the two colour
    // checks at the end depend on that.
    const QImage img = list.GetWidget()->grab().toImage();
    ASSERT_EQ(img.height(), 3 * ih + 2 * by);
    auto colour = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    const COLORREF crFrame = GetSysColor(COLOR_WINDOWTEXT);
    // One point on each side: left, right, top and bottom. The side points lie at the height of a
    // row, where a row drawn over the frame would show.
    for (const QPoint& pt : {QPoint(0, ih), QPoint(img.width() - 1, ih), QPoint(30, 0), QPoint(30, img.height() - 1)})
        EXPECT_EQ(colour(pt.x(), pt.y()), crFrame) << pt.x() << "," << pt.y();
    // The selected third row is highlighted from the frame on, the others are not.
    EXPECT_EQ(colour(bx, by + 2 * ih + ih / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(colour(bx, by + ih / 2), GetSysColor(COLOR_WINDOW));
}

// ---- The number editor's rules

TEST(NumberInplaceEdit, ShowsTheValueWithItsDecimals)
{
    // Without a format of its own the editor shows 0 with two decimals. SetFormat takes the value,
    // the number of decimals and the permission for a minus, and the text is rounded to those
    // decimals: 12.345 with 2 becomes 12.35, and -3.5 with none becomes -4.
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
    // start and end are the selection the character would replace; when they are equal they are
    // the caret. The text itself is not changed by the question.
    struct Case {
        int decimals, negative;
        const char16_t* text;
        int start, end;
        char16_t ch;
        bool accepted;
    };
    // The rule looks at the text as it would become. A third decimal at the end of "1.25" is
    // refused, but the same key is fine before the dot or over a selected decimal. A dot after the
    // 1 of "1234" would leave three decimals and is refused. Nothing goes in front of a minus,
    // unless the minus itself is selected. Backspace passes always here.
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

// ---- The calculator

// A calculator window fed with typed characters; "=" is its Enter key.
class CalcScript : public ::testing::Test {
protected:
    // The default locale is saved because the tests change it for the whole program, and TearDown
    // sets it back even after a failed assert.
    void SetUp() override
    {
        ui::EnsureApplication();
        m_oldLocale = QLocale();
    }
    void TearDown() override { QLocale::setDefault(m_oldLocale); }
    // "\r" and "\x7f" stand for the Return and Delete keys, every other character is typed.
    static void Type(CFOPCalculatorCtrl& calc, const char* pszKeys)
    {
        // Return and Delete are sent as key presses because the calculator treats them as keys,
        // the others as characters. The step through unsigned char keeps a character above 0x7F
        // from turning into a huge value.
        for (const char* p = pszKeys; *p; ++p) {
            if (*p == '\r' || *p == '\x7f')
                calc.SendMessage(WM_KEYDOWN, *p == '\r' ? VK_RETURN : VK_DELETE, 0);
            else
                calc.SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*p)), 0);
        }
    }
    // A calculator with the separator of the locale.
    static void Make(CFOPCalculatorCtrl& calc)
    {
        // The default locale has to be set before this call, since the separator is fixed by it.
        // Being an assert in a helper, a failure here ends only the helper.
        ASSERT_TRUE(calc.CreateCalculatorWindow(0, WS_POPUP, 10, 10, nullptr, 0, nullptr));
    }
    QLocale m_oldLocale;
};

TEST_F(CalcScript, ScriptsGiveTheirResultsWithEitherSeparator)
{
    // pending is the number of the operator still waiting for its second operand, 0 when there is
    // none. The table shows 1 after "*", 2 after "+" and 4 for a division that failed.
    struct Case {
        const char* keys;
        const char16_t* shown;  // with "." as the separator
        int pending;
    };
    // Operators work from left to right: 2+3*4 gives 20. "%" takes a hundredth of the product,
    // 200*10% = 20, but gives 0 after a plus. "5+=" uses the 5 twice. "s" and "x" act on the entry
    // and "9+16s" drops the waiting sum. "e" clears only the entry, so 5+3e2= is 7. Backspace
    // shortens an entry but not a result. Thirteen nines plus one need a fourteenth whole digit
    // and fail.
    const Case cases[] = {
        {"200*10%", u"20.", 0},  {"100+10%", u"0.", 0},      {"9+16s", u"4.", 0},   {"5+=", u"10.", 0},
        {"0.1+0.2=", u"0.3", 0}, {"1.5*2=", u"3.", 0},       {"12*3", u"3.", 1},   {"8-10=", u"-2.", 0},
        {"7/2=", u"3.5", 0},     {"1.256\b", u"1.25", 0},      {"4x", u"0.25", 0},    {"00", u"0.", 0},
        {"5+00", u"0.", 2},      {"5+01", u"1.", 2},        {"2+3=c", u"0.", 0},   {"1/0*", u"Calc error", 4},
        {"1/0*e", u"0.", 0},     {"12\b", u"1.", 0},         {"3=\b", u"3.", 0},
        {"5+3e2=", u"7.", 0},    {"2+3*4=", u"20.", 0},     {"123\x7f", u"12.", 0}, {"12+1\r", u"13.", 0},
        // Refused keys leave the entry as shown.
        {"5-9=s", u"-4.", 0},    {".x", u"0.", 0},
        // A percentage of a divisor; capital letters press their keys.
        {"200/10%", u"20.", 0},  {"16T", u"4.", 0},         {"8X", u"0.125", 0},  {"2+3=C", u"0.", 0},
        // Results are cut to the display's digits, the sign counted; too many whole digits fail.
        {"10/3=", u"3.33333333333333", 0}, {"0-1/3=", u"-0.33333333333333", 0}, {"9999999999999+1=", u"Calc error", 0},
    };
    for (const char16_t chSep : {u'.', u','}) {
        // Set for each separator before the calculators are made. The same table serves both: the
        // typed keys and the expected text are changed from "." to "," below, so a difference can
        // come only from the separator.
        QLocale::setDefault(chSep == u'.' ? QLocale(QLocale::English) : QLocale(QLocale::German));
        for (const Case& c : cases) {
            CFOPCalculatorCtrl calc;
            Make(calc);
            std::string strKeys = c.keys;
            if (chSep == u',')
                std::replace(strKeys.begin(), strKeys.end(), '.', ',');
            Type(calc, strKeys.c_str());
            CString strShown(c.shown);
            if (chSep == u',' && !calc.IsError())
                strShown.Replace(u".", u",");
            EXPECT_EQ(calc.GetDisplayText(), strShown) << c.keys << " with '" << char(chSep) << "'";
            EXPECT_EQ(calc.GetPendingOperator(), c.pending) << c.keys;
            calc.DestroyWindow();
        }
    }
}

TEST_F(CalcScript, AFullStopPressesNoKeyUnderACommaAndTheFourteenthDigitBeeps)
{
    QLocale::setDefault(QLocale(QLocale::German));
    CFOPCalculatorCtrl calc;
    Make(calc);
    // Under the comma locale the full stop is not a key at all. It is dropped and the digits on
    // both sides run together to 15; it neither separates nor ends the entry.
    Type(calc, "1.5");
    EXPECT_EQ(calc.GetEntry(), CString(u"15"));
    Type(calc, "c1234567890123");
    EXPECT_EQ(calc.GetEntry(), CString(u"1234567890123"));
    // Read before the fourteenth digit, so the thirteen accepted ones are not in question. The
    // later expected value, nBeeps + 2, also shows that the decimal digit and the failing division
    // make no sound of their own.
    const int nBeeps = AfxGetBeepCount();
    Type(calc, "4");
    EXPECT_EQ(AfxGetBeepCount(), nBeeps + 1);
    EXPECT_EQ(calc.GetEntry(), CString(u"1234567890123"));
    // With a separator the decimals go on.
    Type(calc, ",5");
    EXPECT_EQ(calc.GetEntry(), CString(u"1234567890123,5"));
    // The error state beeps on every digit until C.
    Type(calc, "c1/0=");
    ASSERT_TRUE(calc.IsError());
    Type(calc, "7");
    EXPECT_EQ(AfxGetBeepCount(), nBeeps + 2);
    Type(calc, "c7");
    EXPECT_EQ(calc.GetEntry(), CString(u"7"));
}

TEST_F(CalcScript, RandomSumsAgreeWithBc)
{
    // Asks the shell whether bc can be found. Without it there is nothing to compare with, and the
    // test is skipped, not failed.
    FILE* pProbe = popen("command -v bc", "r");
    char szPath[256] = {};
    const bool bHave = pProbe && std::fgets(szPath, sizeof szPath, pProbe);
    if (pProbe)
        pclose(pProbe);
    if (!bHave)
        GTEST_SKIP() << "bc is not installed";
    // A fixed seed gives the same 25 sums on each run with the same library, and the keys are
    // printed on failure.
    std::mt19937 rng(80);
    std::uniform_int_distribution<int> whole(0, 99999), frac(0, 99), op(0, 3);
    const char kOps[] = "+-*/";
    for (int n = 0; n < 25; ++n) {
        char szA[32], szB[32];
        std::snprintf(szA, sizeof szA, "%d.%02d", whole(rng), frac(rng));
        // The whole part of the second number lies between 1 and 999, so a division by zero cannot
        // come up, and the products stay within the calculator's thirteen whole digits: at most
        // about 100000 times 1000.
        std::snprintf(szB, sizeof szB, "%d.%02d", whole(rng) % 999 + 1, frac(rng));
        const char chOp = kOps[op(rng)];
        const std::string strKeys = std::string(szA) + chOp + szB + "=";
        CFOPCalculatorCtrl calc;
        Make(calc);
        Type(calc, strKeys.c_str());
        const std::string strCommand = "echo 'scale=12; " + std::string(szA) + chOp + szB + "' | bc -l";
        FILE* pBc = popen(strCommand.c_str(), "r");
        ASSERT_TRUE(pBc);
        char szOut[128] = {};
        ASSERT_TRUE(std::fgets(szOut, sizeof szOut, pBc));
        pclose(pBc);
        const double dExpected = std::atof(szOut);
        const double dShown = std::atof(calc.GetEntry().ToUtf8().c_str());
        // The display cuts its results and bc works with 12 decimals, so they cannot agree to the
        // last digit. The allowance is one part in 10^9 of the result, but not less than 0.000001
        // for results near zero.
        EXPECT_NEAR(dShown, dExpected, std::max(1e-6, std::fabs(dExpected) * 1e-9)) << strKeys;
        calc.DestroyWindow();
    }
}

TEST_F(CalcScript, KeysLieInSixRowsAndTheMouseClicksThem)
{
    CFOPCalculatorCtrl calc;
    Make(calc);
    ASSERT_EQ(calc.GetKeyCount(), 23);
    // Collects the different top edges. Keys of one row must share theirs exactly for the set to
    // end with six entries.
    std::set<int> rows;
    for (int i = 0; i < 23; ++i)
        rows.insert(calc.GetKey(i)->GetRect()->top);
    EXPECT_EQ(rows.size(), 6u);
    // The double-width Enter ends the last row.
    const CRect rcEnter(*calc.GetKey(22)->GetRect());
    EXPECT_EQ(rcEnter.Width(), 2 * CRect(*calc.GetKey(20)->GetRect()).Width());
    EXPECT_EQ(rcEnter.right, calc.GetDisplayRect().right);
    // The Enter key carries its picture, one image-list cell wide.
    CBitmap* pEnter = calc.GetKey(22)->m_style.GetImage();
    ASSERT_TRUE(pEnter && pEnter->GetSafeHandle());
    BITMAP bm{};
    pEnter->GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 34);
    // Drawn, the key shows that picture's ink (its white lets the key show through).
    {
        CRect rcClient;
        calc.GetClientRect(&rcClient);
        CImageDC dc(rcClient.Width(), rcClient.Height());
        calc.Draw(&dc);
        const QImage& pic = *pEnter->GetImage();
        // The black pixels of the picture as offsets from its corner. Its white ones are not
        // compared, because the key shows through there. The assert that follows guards against an
        // empty list, for which the search would succeed everywhere.
        std::vector<QPoint> ink;
        for (int j = 0; j < pic.height(); ++j)
            for (int i = 0; i < pic.width(); ++i)
                if (pic.pixel(i, j) == qRgb(0, 0, 0))
                    ink.push_back(QPoint(i, j));
        ASSERT_FALSE(ink.empty());
        bool bShown = false;
        // Tries every place at which the whole picture fits in the key, so the test does not
        // depend on how the key centres it. One place where each ink pixel is black is enough.
        for (int y = rcEnter.top; y + pic.height() <= rcEnter.bottom && !bShown; ++y)
            for (int x = rcEnter.left; x + pic.width() <= rcEnter.right && !bShown; ++x)
                bShown = std::all_of(ink.begin(), ink.end(),
                                     [&](const QPoint& p) { return dc.GetPixel(x + p.x(), y + p.y()) == RGB(0, 0, 0); });
        EXPECT_TRUE(bShown);
    }
    // Presses at the centre of one key and releases at the centre of another, or the same one. The
    // arguments are key indexes from 0 to 22 and not command numbers.
    auto click = [&](int nKey, int nReleaseKey) {
        calc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CRect(*calc.GetKey(nKey)->GetRect()).CenterPoint().x,
                                                                  CRect(*calc.GetKey(nKey)->GetRect()).CenterPoint().y));
        const CPoint pt = CRect(*calc.GetKey(nReleaseKey)->GetRect()).CenterPoint();
        calc.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    click(5, 5);    // 8
    click(19, 19);  // +
    click(12, 14);  // released over another key: nothing
    click(13, 13);  // 2
    click(22, 22);  // Enter
    EXPECT_EQ(calc.GetEntry(), CString(u"10."));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // After an operator the double-zero key starts the entry with two zeros.
    calc.OnKeyCommand(2);
    calc.OnKeyCommand(22);
    EXPECT_EQ(calc.GetEntry(), CString(u"00"));
    calc.OnKeyCommand(10);
    calc.OnKeyCommand(6);
    EXPECT_EQ(calc.GetEntry(), CString(u"11."));
}

// The owner of a pop-up: the texts of its results.
class CalcOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The text behind lParam is copied while the message is handled, since the pop-up that
        // sent it closes afterwards. Answering 1 marks the result as taken.
        if (message == FO_WM_CALC_RESULT) {
            results.push_back(CString(reinterpret_cast<const TCHAR*>(lParam)));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<CString> results;
};

CFOPCalculatorPopupCtrl* CalcOpenPopup()
{
    // Finds the first pop-up calculator that still has a window. The tests use it after a close
    // instead of their own pointer, which may point to a deleted object by then.
    for (CWnd* pWnd : CWnd::GetTopLevelWindows())
        if (auto* p = dynamic_cast<CFOPCalculatorPopupCtrl*>(pWnd); p && p->IsWindow())
            return p;
    return nullptr;
}

TEST_F(CalcScript, PopupSendsItsResultWithAPointAndClosesAndOpensAboveNearTheBottom)
{
    QLocale::setDefault(QLocale(QLocale::German));
    CalcOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 30), nullptr, 0));
    // nFinal is a key sent after the typed ones, or 0 when the typed "=" is the end already. In
    // that case pPopup must not be touched again, because the "=" may have closed it.
    struct Case {
        const char* keys;
        UINT nFinal;
        std::vector<CString> results;
        UINT nMessage = WM_KEYDOWN;
        DWORD dwStyle = CFOPCalculatorCtrl::kStyleCloseOnEnter;
        bool bCloses = true;
    };
    // The results carry a "." although the locale uses a comma, so the receiver need not know the
    // locale. A failed sum closes the pop-up but sends nothing, as Escape does. Alt+Up is not a
    // confirmation and leaves it open. With style 0 the "=" only calculates, and Return still
    // sends and closes.
    const Case cases[] = {
        {"3,5", VK_RETURN, {u"3.5"}}, {"12*3", VK_RETURN, {u"36."}}, {"2+2=", 0, {u"4."}},
        {"1/0", VK_RETURN, {}},       {"7", VK_ESCAPE, {}},
        // Alt+Down confirms as Return does; Return confirms whatever the style.
        {"5+5", VK_DOWN, {u"10."}, WM_SYSKEYDOWN}, {"5+5", VK_UP, {}, WM_SYSKEYDOWN, CFOPCalculatorCtrl::kStyleCloseOnEnter, false},
        {"5+5", VK_RETURN, {u"10."}, WM_KEYDOWN, 0}, {"5+5=", 0, {}, WM_KEYDOWN, 0, false},
    };
    for (const Case& c : cases) {
        owner.results.clear();
        auto* pPopup = new CFOPCalculatorPopupCtrl;
        pPopup->Open(0);
        // The test never deletes these pop-ups itself. Those that are still open after a case are
        // destroyed further down, through the pointer CalcOpenPopup finds.
        pPopup->m_bAutoDelete = 1;
        ASSERT_TRUE(pPopup->Create(WS_POPUP | WS_VISIBLE | c.dwStyle, CRect(50, 50, 150, 70), &owner));
        pPopup->SetOwner(&owner);
        EXPECT_TRUE(FOGetFrameActiveFlag());
        Type(*pPopup, c.keys);
        if (c.nFinal)
            pPopup->SendMessage(c.nMessage, c.nFinal, 0);
        // Lets the queued messages run before the state is looked at, so a close that is still
        // under way has come to its end.
        FOPumpMessages();
        EXPECT_EQ(CalcOpenPopup() == nullptr, c.bCloses) << c.keys;
        EXPECT_EQ(owner.results, c.results) << c.keys;
        if (CFOPCalculatorPopupCtrl* pOpen = CalcOpenPopup())
            pOpen->DestroyWindow();
        // The flag has to be set while a pop-up is open and cleared once it is gone, whichever way
        // it was closed.
        EXPECT_FALSE(FOGetFrameActiveFlag());
    }
    // A pop-up that loses the focus closes and sends nothing.
    auto* pLeft = new CFOPCalculatorPopupCtrl;
    pLeft->m_bAutoDelete = 1;
    ASSERT_TRUE(pLeft->Create(WS_POPUP | WS_VISIBLE | CFOPCalculatorCtrl::kStyleCloseOnEnter, CRect(50, 50, 150, 70), &owner));
    pLeft->SetOwner(&owner);
    // Focus changes reach a widget only in the active window, so the pop-up is made active first.
    // The assert after the pump makes sure that it truly had the focus, otherwise losing it would
    // prove nothing.
    QApplication::setActiveWindow(pLeft->GetWidget());
    pLeft->SetFocus();
    FOPumpMessages();
    ASSERT_EQ(CWnd::GetFocus(), pLeft);
    owner.results.clear();
    Type(*pLeft, "4");
    QApplication::setActiveWindow(owner.GetWidget());
    owner.SetFocus();
    FOPumpMessages();
    EXPECT_EQ(CalcOpenPopup(), nullptr);
    EXPECT_TRUE(owner.results.empty());
    // Near the work area's bottom the pop-up opens above its anchor.
    const CRect rcWork = FOGetMonitorRectAtPoint(0, 0);
    for (const bool bLow : {false, true}) {
        // The low anchor ends 10 above the bottom of the work area, which leaves no room for the
        // calculator below it; the other one, at 100 to 120, has plenty.
        const CRect anchor(300, bLow ? rcWork.bottom - 30 : 100, 400, bLow ? rcWork.bottom - 10 : 120);
        auto* pPopup = new CFOPCalculatorPopupCtrl;
        pPopup->m_bAutoDelete = 1;
        ASSERT_TRUE(pPopup->Create(WS_POPUP | WS_VISIBLE, anchor, &owner));
        CRect rc;
        pPopup->GetWindowRect(&rc);
        // The place is reckoned from the client size; the window is 1 wider and 6 higher.
        if (bLow) {
            EXPECT_EQ(rc.top, anchor.top - (rc.Height() - 6));
        } else {
            EXPECT_EQ(rc.top, anchor.bottom);
        }
        EXPECT_EQ(rc.left, anchor.right - (rc.Width() - 1) + 23);
        pPopup->DestroyWindow();
    }
    owner.DestroyWindow();
}

// A value given before the window exists is kept by the creation and shown with the locale's
// separator; an operator key then uses it.
TEST_F(CalcScript, AValueOpenedBeforeCreationShowsWithTheLocalesSeparator)
{
    struct Case {
        double dValue;
        const char16_t* shown;  // with "." as the separator
        const char* keys;
        const char16_t* result;
    };
    const Case cases[] = {{3.5, u"3.5", "*2=", u"7."}, {20, u"20.", "+0.5=", u"20.5"}, {-0.25, u"-0.25", "x", u"-4."}};
    for (const char16_t chSep : {u'.', u','}) {
        QLocale::setDefault(chSep == u'.' ? QLocale(QLocale::English) : QLocale(QLocale::German));
        for (const Case& c : cases) {
            CFOPCalculatorCtrl calc;
            // Called before there is a window. The creation must not put the entry back to 0, and
            // it is also the point at which the separator becomes known.
            calc.Open(c.dValue);
            Make(calc);
            CString strShown(c.shown), strResult(c.result);
            std::string strKeys = c.keys;
            if (chSep == u',') {
                strShown.Replace(u".", u",");
                strResult.Replace(u".", u",");
                std::replace(strKeys.begin(), strKeys.end(), '.', ',');
            }
            EXPECT_EQ(calc.GetDisplayText(), strShown) << c.dValue << " with '" << char(chSep) << "'";
            Type(calc, strKeys.c_str());
            EXPECT_EQ(calc.GetDisplayText(), strResult) << c.dValue << " with '" << char(chSep) << "'";
            calc.DestroyWindow();
        }
    }
}

// ---- The number editors

TEST(NumberParse, ReadsTextsLenientlyAndRefusesOthers)
{
    // value is the size without its sign and negative tells the sign apart, so -7 is expected as 7
    // with TRUE. For refused texts only the answer counts.
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
        bool negative;
    };
    // A currency sign or a word before the number is passed over and commas between digits are
    // dropped. Both brackets together mean negative, and a minus may also stand behind the number;
    // one bracket alone makes the text invalid. A text of blanks is a valid 0, while "abc" is
    // refused.
    const Case cases[] = {
        {u"$ (1,234.5)", true, 1234.5, true}, {u"(3.5)", true, 3.5, true},   {u"-7", true, 7, true},
        {u"12,345.60", true, 12345.6, false}, {u"1.234,5", true, 2345, false}, {u"  ", true, 0, false},
        {u"abc", false, 0, false},            {u"(3.5", false, 0, false},     {u"3.5)", false, 0, false},
        {u"7 -", true, 7, true},              {u"EUR 0.25", true, 0.25, false},
    };
    for (const Case& c : cases) {
        double d = -1;
        BOOL bNeg = FALSE;
        EXPECT_EQ(FOParseNumberText(c.text, d, bNeg) != FALSE, c.ok) << CString(c.text).ToUtf8();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << CString(c.text).ToUtf8();
            EXPECT_EQ(bNeg != FALSE, c.negative) << CString(c.text).ToUtf8();
        }
    }
}

// Asks by a caret alone, without a selection, which has rules of its own beside AcceptChar: a dot
// is refused in front of the 5 but taken in an empty text. In "1.23" a 9 is refused at 2, behind
// the dot, because both decimals are there, and allowed at 1, where it lengthens the whole part.
TEST(NumberInplaceEdit, FiltersTypedCharactersByTheCaret)
{
    struct Case {
        int decimals, negative;
        const char16_t* text;
        int caret;
        char16_t ch;
        bool allowed;
    };
    const Case cases[] = {
        {2, 1, u"", 0, u'-', true},     {2, 1, u"-", 1, u'-', false},   {2, 1, u"5", 0, u'.', false},
        {2, 1, u"", 0, u'.', true},     {2, 1, u"1.23", 4, u'4', false}, {2, 1, u"1.2", 3, u'4', true},
        {0, 1, u"12", 2, u'.', false},  {2, 0, u"", 0, u'-', false},     {2, 1, u"12", 1, u'-', false},
        {2, 1, u"1.23", 2, u'9', false}, {2, 1, u"1.23", 1, u'9', true}, {2, 1, u"1.23", 4, u'\b', true},
        {2, 1, u"12", 1, u'x', false},  {2, 1, u"12", 2, u'.', true},    {2, 1, u"1.2", 2, u'.', false},
    };
    for (const Case& c : cases) {
        CFONumberInplaceEdit edit;
        edit.SetFormat(0, c.decimals, c.negative);
        EXPECT_EQ(edit.IsCharAllowed(c.text, c.caret, c.ch) != FALSE, c.allowed)
            << CString(c.text).ToUtf8() << " @" << c.caret << " '" << char(c.ch) << "'";
    }
}

TEST_F(InplaceControls, NumberEditorBeepsOnRefusedKeysAndShowsTheFixedFormatOnFocusChanges)
{
    CFONumberInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), 2238));
    edit.SetFormat(0, 2, 1);
    edit.SetEditText(u"1.23");
    edit.SetSel(4, 4);
    QWidget* w = edit.GetEdit()->GetWidget();
    // The counter runs on through the program, so only the difference to this reading means
    // anything.
    const int nBeeps = AfxGetBeepCount();
    QTest::keyClick(w, Qt::Key_4);
    EXPECT_EQ(AfxGetBeepCount(), nBeeps + 1);
    CString strText;
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"1.23"));
    edit.SetEditText(u"12.3456");
    // The focus events are sent straight to the widget, so the test does not depend on the window
    // system giving it the focus.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &out);
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"12.35"));
    // Only the shown text is rounded to 12.35; the value keeps the four decimals it was read with.
    EXPECT_DOUBLE_EQ(edit.GetValue(), 12.3456);
    edit.SetEditText(u"abc");
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w, &in);
    // A text that is no number turns into zero when the focus comes, so the user starts from a
    // valid one.
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"0.00"));
    // Runs what may still be queued while the editor and its widget exist.
    FOPumpMessages();
}

// A number field of a page in form mode, opened by moving the focus to it: its editor takes the
// field's decimals and sign permission, shows the value in the fixed format when it gets the
// focus, refuses what the format cannot take, and the field keeps the fixed text when the
// focus leaves.
TEST_F(InplaceControls, NumberFieldOpenedInFormModeKeepsItsFormat)
{
    struct Case {
        int nDecimals, nNegative;
        const char16_t *pszValue, *pszShown;
        const char* pszTyped;
        const char16_t* pszTaken;
        int nBeeps;
    };
    // "-12.345" with two decimals loses its last digit, with one beep. With no decimals the dot of
    // "7.5" is refused and the digits join to 75. Without the sign permission the minus is refused
    // and the 3 left over becomes 3.00 when the focus goes. The first row types nothing and only
    // checks the format.
    const Case cases[] = {
        {3, 1, u"1.5", u"1.500", "", u"1.500", 0},
        {2, 1, u"", u"0.00", "-12.345", u"-12.34", 1},
        {0, 1, u"", u"0", "7.5", u"75", 1},
        {2, 0, u"", u"0.00", "-3", u"3.00", 1},
    };
    IcFormPage form(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        auto* pField = new CFONumberEditShape;
        pField->Create(CRect(20, 20, 220, 44), CString());
        // Set on the field before it gets the focus, because the editor takes its format over when
        // it is opened.
        pField->m_nDecimals = c.nDecimals;
        pField->m_bAllowNegative = c.nNegative;
        pField->SetValueText(c.pszValue);
        form.page.AddShape(pField);
        form.core.SetFocusShape(pField);
        CFOInplaceControl* pControl = pField->GetInplaceControl();
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(pControl->GetWindow()->GetDlgCtrlID(), 2238);
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(W(pControl), &in);
        EXPECT_EQ(WindowTextOf(pControl), CString(c.pszShown));
        const int nBeeps = AfxGetBeepCount();
        if (*c.pszTyped) {
            // Empties the box without keys, so that no beep comes from clearing it and the typed
            // text does not mix with the shown value.
            pControl->GetWindow()->SetWindowText(u"");
            QTest::keyClicks(W(pControl), c.pszTyped);
        }
        EXPECT_EQ(AfxGetBeepCount() - nBeeps, c.nBeeps);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(W(pControl), &out);
        EXPECT_EQ(WindowTextOf(pControl), CString(c.pszTaken));
        form.core.SetFocusShape(nullptr);
        EXPECT_EQ(pField->GetValueText(), CString(c.pszTaken));
    }
    FOPumpMessages();
}

// The editor writes and takes a '.', so it reads its text with one under a decimal-comma
// locale too (the program runs in the user's locale).
TEST_F(InplaceControls, NumberEditorKeepsItsDecimalsUnderADecimalCommaLocale)
{
    // Changes the locale for the life of this object, and the end of the test brings the old one
    // back. It needs a suitable locale on the machine, hence the skip.
    const ScopedDecimalCommaLocale comma;
    if (!comma.IsSet())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    CFONumberInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), 2238));
    edit.SetFormat(0, 2, 1);
    QWidget* w = edit.GetEdit()->GetWidget();
    struct Case {
        const char16_t* text;
        QEvent::Type focus;
        const char16_t* shown;
        double value;
    };
    // A reading by the locale's rules would stop at the full stop and make 12 of "12.3456"; the
    // expected values catch that. Both focus directions are tried, because each of them reads the
    // text and writes it again.
    const Case cases[] = {{u"12.3456", QEvent::FocusOut, u"12.35", 12.3456},
                          {u"-0.5", QEvent::FocusIn, u"-0.50", -0.5},
                          {u"7.25", QEvent::FocusOut, u"7.25", 7.25}};
    for (const Case& c : cases) {
        edit.SetEditText(c.text);
        QFocusEvent ev(c.focus);
        QCoreApplication::sendEvent(w, &ev);
        CString strText;
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(c.shown)) << CString(c.text).ToUtf8();
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.value) << CString(c.text).ToUtf8();
    }
    FOPumpMessages();
}

TEST_F(InplaceControls, CalculatorResultsReachTheEditorAsNumbers)
{
    CFOCalcInplaceEdit edit(pShape);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), 2238));
    edit.SetFormat(0, 2, 1);
    CWnd* pWnd = edit.GetWindow();
    struct Case {
        const char16_t* text;
        LRESULT answer;
        const char16_t* shown;
    };
    // The rows depend on their order: "abc" is answered with 0 and must leave the 12345.60 of the
    // row before. An empty result is taken and means 0.
    const Case cases[] = {{u"-7", 1, u"-7.00"},      {u"(3.5)", 1, u"-3.50"}, {u"12,345.60", 1, u"12345.60"},
                          {u"abc", 0, u"12345.60"}, {u"", 1, u"0.00"}};
    for (const Case& c : cases) {
        const CString strText(c.text);
        EXPECT_EQ(pWnd->SendMessage(FO_WM_CALC_RESULT, 0, reinterpret_cast<LPARAM>(strText.GetString())), c.answer)
            << strText.ToUtf8();
        CString strShown;
        edit.GetEditText(strShown);
        EXPECT_EQ(strShown, CString(c.shown)) << strText.ToUtf8();
    }
    // The ".." button opens the pop-up; its result, typed with a comma, comes back as 3.5.
    QLocale oldLocale;
    // The locale is changed only for the part with the pop-up and set back by hand below, before
    // the results are checked.
    QLocale::setDefault(QLocale(QLocale::German));
    edit.LayoutButtons(CRect(0, 0, 190, 20));
    EXPECT_EQ(edit.GetCalcButton()->GetRect(), CRect(169, 1, 190, 20));
    ASSERT_TRUE(edit.OpenCalculator(1.5));
    CFOPCalculatorPopupCtrl* pPopup = CalcOpenPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetDisplayText(), CString(u"1,5"));
    for (const char c : std::string("*7,=")) {
        // The "=" closes the pop-up, which may delete it, so each character is sent only while one
        // is still found. The sum is 1.5 * 7 = 10.5, shown with the editor's two decimals.
        if (CalcOpenPopup())
            pPopup->SendMessage(WM_CHAR, static_cast<WPARAM>(c == ',' ? ',' : c), 0);
    }
    FOPumpMessages();
    QLocale::setDefault(oldLocale);
    EXPECT_EQ(CalcOpenPopup(), nullptr);
    CString strShown;
    edit.GetEditText(strShown);
    EXPECT_EQ(strShown, CString(u"10.50"));
    FOPumpMessages();
}

// A calculator field of a page in form mode: its button opens the calculator with the stored
// value, not what is typed; the result comes back in the editor's own two decimals and becomes
// the field's value when the focus leaves.
TEST_F(InplaceControls, CalculatorFieldTakesTheResultOfItsCalculator)
{
    IcFormPage form(&host);
    auto* pField = new CFOPCalcEditShape;
    pField->Create(CRect(20, 20, 220, 50), CString());
    // Three decimals are for the field's own drawing, "$85.000" below, while its editor writes the
    // result with two, "85.00". Different numbers show which of the two formats was used.
    pField->m_nDecimals = 3;
    pField->SetValueText(u"42.5");
    form.page.AddShape(pField);
    form.core.SetFocusShape(pField);
    auto* pEdit = dynamic_cast<CFOCalcInplaceEdit*>(pField->GetInplaceControl());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetWindow()->GetDlgCtrlID(), 2236);
    // Put there to be ignored: the calculator must open with the stored 42.5 and not with this 7.
    // The result then replaces it: 42.5 * 2 = 85.
    pEdit->SetEditText(u"7");
    pEdit->OnButtonClicked(pEdit->GetCalcButton());
    CFOPCalculatorPopupCtrl* pPopup = CalcOpenPopup();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetDisplayText(), CString(u"42.5"));
    for (const char c : std::string("*2="))
        if (CalcOpenPopup())
            pPopup->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
    FOPumpMessages();
    EXPECT_EQ(CalcOpenPopup(), nullptr);
    EXPECT_EQ(WindowTextOf(pEdit), CString(u"85.00"));
    form.core.SetFocusShape(nullptr);
    EXPECT_EQ(pField->GetValueText(), CString(u"85.00"));
    EXPECT_EQ(pField->GetFormattedText(pField->GetValueText()), CString(u"$85.000"));
    // Without an open editor the button's hook opens nothing.
    pField->OnDropDown();
    EXPECT_EQ(CalcOpenPopup(), nullptr);
}

TEST(SpinInplaceEdit, StepsWrapAtTheBoundsAndClamp)
{
    ui::EnsureApplication();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"canvas", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    // last is the value the editor remembers from the latest mouse press, and hasUpper switches
    // the upper bound of the range 1 to 10 on or off.
    struct Case {
        const char16_t* text;
        bool up, hasUpper;
        int last;
        const char16_t* result;
    };
    // Up from 10 goes to 1 and down from 1 to 10, but without the upper bound up from 10 gives 11.
    // A value above the range comes back to its end: 40 goes down to 10. An empty box stepped down
    // with 7 remembered gives 7. The very long number is read as 2147483647, and the step still
    // gives 2147483648, so it must not be counted in an int.
    const Case cases[] = {
        {u"10", true, true, 0, u"1"},  {u"1", false, true, 0, u"10"}, {u"10", true, false, 0, u"11"},
        {u"", true, true, 0, u"1"},    {u"5", true, true, 0, u"6"},   {u"5", false, true, 0, u"4"},
        {u"", false, true, 7, u"7"},   {u"x", false, true, 0, u"10"},  {u"40", false, true, 0, u"10"},
        // A text beyond the int range reads as its end and still steps.
        {u"99999999999999999999", true, false, 0, u"2147483648"},
    };
    for (const Case& c : cases) {
        CFOSpinInplaceEdit edit;
        ASSERT_TRUE(edit.Create(&host, WS_CHILD, CRect(0, 0, 120, 24), 2239));
        edit.SetRange(1, 10);
        edit.SetBoundFlags(TRUE, c.hasUpper);
        CString strLast;
        strLast.Format(u"%d", c.last);
        edit.SetEditText(strLast);
        // A press far outside both buttons steps nothing; it only makes the editor remember the
        // number in the box. So the last value is set the way a user would set it, before the text
        // under test replaces it.
        edit.OnLButtonDown(0, CPoint(-100, -100));
        EXPECT_EQ(edit.GetLastValue(), c.last);
        edit.SetEditText(c.text);
        edit.OnButtonClicked(c.up ? static_cast<CFOInplaceButton*>(edit.GetUpButton()) : edit.GetDownButton());
        CString strText;
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(c.result)) << CString(c.text).ToUtf8() << (c.up ? " up" : " down");
        EXPECT_TRUE(edit.IsModified());
    }
    CFOSpinInplaceEdit edit;
    edit.LayoutButtons(CRect(0, 0, 120, 24));
    // The two arrows share the height of 24: the upper from 1 to 12, the lower from 12 to 23, each
    // with one line kept free at the outer edge, and both 21 wide.
    EXPECT_EQ(edit.GetUpButton()->GetRect(), CRect(98, 1, 119, 12));
    EXPECT_EQ(edit.GetDownButton()->GetRect(), CRect(98, 12, 119, 23));
}

// ---- The combo, list-box and tabbed combo editors

// A combo editor whose work area the test chooses.
class IcWorkAreaCombo : public CFOComboInplaceEdit {
public:
    using CFOComboInplaceEdit::CFOComboInplaceEdit;
    // An empty rcWork means that the real work area is used, so the override takes effect only in
    // the test that sets it.
    CRect GetWorkArea() override { return rcWork.IsRectEmpty() ? CFOComboInplaceEdit::GetWorkArea() : rcWork; }
    CRect rcWork;
};

TEST_F(InplaceControls, ComboTakesTheChosenItemByItsValueMode)
{
    // mode is what the constructor is given and decides what a chosen row writes into the edit.
    // selectedOnOpen is the row that must be marked as soon as the list opens, found from the text
    // already there.
    struct Case {
        int mode;
        const char16_t* items;
        const char16_t* text;
        int count, selectedOnOpen, choose;
        const char16_t* result;
    };
    // Rows count from 0. Mode 0 writes the row's text, 0x08 its number from 1, so row 1 gives "2",
    // and 0x04 its number from 0. The existing text is read back in the same way: "2" marks row 2
    // in mode 0x04 but row 1 in 0x08. "ban" finds "Banana" by its beginning, yet the equal "Ban"
    // goes before it. An empty list still offers one row with a blank.
    const Case cases[] = {
        {0, u"A\r\nB\r\nC", u"", 3, 0, 1, u"B"},     {0x08, u"A\nB\nC", u"", 3, 0, 1, u"2"},
        {0x04, u"A\rB\rC", u"2", 3, 2, 0, u"0"},     {0x01, u"Apple\nBanana", u"ban", 2, 1, 0, u"Apple"},
        {0, u"", u"", 1, 0, 0, u" "},        {0x08, u"A\nB\nC", u"2", 3, 1, 2, u"3"},
        {0x10, u"Banana\nBan", u"ban", 2, 1, 0, u"Banana"},
        // The equal line, not an earlier one that starts with the text.
        {0, u"Mrs\nMr\nMs", u"Mr", 3, 1, 1, u"Mr"},
    };
    for (const Case& c : cases) {
        CFOComboInplaceEdit edit(pShape, 2236, c.mode);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 60), 2235));
        edit.SetItems(c.items);
        edit.SetEditText(c.text);
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        CFOComboListBox* pList = edit.GetDropList();
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetCount(), c.count) << c.mode;
        EXPECT_EQ(pList->GetCurSel(), c.selectedOnOpen) << c.mode;
        pList->SetCurSel(c.choose);
        // Takes the marked row as a click or Return would. The message is sent, not posted, so the
        // list is closed and the text written when the call returns.
        edit.GetWindow()->SendMessage(FO_WM_COMBO_TAKE);
        EXPECT_FALSE(edit.IsDroppedDown());
        CString strText;
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(c.result)) << c.mode;
        // The shape's value is the row counted from 0 in each case here, independent of what the
        // mode writes into the edit.
        EXPECT_DOUBLE_EQ(pShape->GetValue(), c.choose);
        EXPECT_TRUE(edit.IsModified());
    }
}

TEST_F(InplaceControls, ComboListOpensAboveWhenTheWorkAreaEndsAndIsClipped)
{
    IcWorkAreaCombo edit(pShape, 2236, 0);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 60), 2235));
    edit.SetItems(u"A\nB\nC");
    // The list is a window of its own and is placed in screen units, so the field's rectangle is
    // brought from page to canvas and from there to the screen before the two are compared.
    CRect rcControl = pShape->GetNormalBoundRect();
    core.LogicalToDeviceRect(&rcControl);
    host.ClientToScreen(&rcControl);
    for (const bool bLow : {false, true}) {
        // In the low case 20 lines are left below the field and only 10 above it. The list needs
        // 84, so it opens above and is cut to those 10: its bottom touches the field and its top
        // the edge of the work area.
        edit.rcWork = bLow ? CRect(0, rcControl.top - 10, 1000, rcControl.bottom + 20) : CRect(0, 0, 1000, 1000);
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        CRect rcDrop;
        edit.GetDropWindow()->GetWindowRect(&rcDrop);
        if (bLow) {
            EXPECT_EQ(rcDrop.bottom, rcControl.top);
            EXPECT_EQ(rcDrop.top, edit.rcWork.top);
        } else {
            EXPECT_EQ(rcDrop.top, rcControl.bottom);
            // Three rows and half a row: shorter than the 100 the list may take.
            EXPECT_EQ(rcDrop.Height(), 3 * 24 + 12);
        }
        EXPECT_EQ(rcDrop.left, rcControl.left - 1);
        edit.CloseDropDown();
        EXPECT_FALSE(edit.IsDroppedDown());
    }
}

// The list is as high as its rows in the editor's font (and half a row), up to 100: every row of
// a short list shows without a scroll bar.
TEST_F(InplaceControls, ComboListRowsFollowTheEditorsFont)
{
    // 0 leaves the editor's own font. CreatePointFont counts in tenths of a point, so 200 is 20
    // point, large enough to make the rows clearly higher.
    for (const int nPointSize : {0, 200}) {
        SCOPED_TRACE(nPointSize);
        CFOComboInplaceEdit edit(pShape, 2236, 0);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 60), 2235));
        CFont font;
        if (nPointSize) {
            font.CreatePointFont(nPointSize, u"Arial");
            edit.SetEditFont(&font, FALSE);
        }
        edit.LayoutButtons(CRect(20, 20, 220, 60));
        edit.SetItems(u"A\nB\nC");
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        auto* l = qobject_cast<QListWidget*>(edit.GetDropList()->GetWidget());
        ASSERT_NE(l, nullptr);
        // The row height is measured in the widget and not assumed, so the check holds for
        // whatever font the machine has.
        const int nRow = l->visualItemRect(l->item(0)).height();
        CRect rcDrop;
        edit.GetDropWindow()->GetWindowRect(&rcDrop);
        EXPECT_EQ(rcDrop.Height(), std::min(100, 3 * nRow + 12));
        EXPECT_FALSE(l->verticalScrollBar()->isVisible());
        edit.CloseDropDown();
    }
}

TEST_F(InplaceControls, ComboListKeysTakeTheItemAndTabMovesOn)
{
    CFOComboInplaceEdit edit(pShape, 2236, 0);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 60), 2235));
    edit.SetItems(u"A\nB\nC");
    struct Case {
        std::vector<Qt::Key> keys;
        const char16_t* result;
        bool tabToCanvas;
    };
    // Each case starts with "A" in the edit, so the first Down marks B and a second one C. The
    // result is taken over with each step, which is why Escape ends with B and not with A.
    const Case cases[] = {{{Qt::Key_Down, Qt::Key_Return}, u"B", false},
                          {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab}, u"C", true},
                          {{Qt::Key_Down, Qt::Key_Escape}, u"B", false}};
    for (const Case& c : cases) {
        edit.SetEditText(u"A");
        core.keys.clear();
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        QWidget* w = edit.GetDropList()->GetWidget();
        for (Qt::Key k : c.keys)
            if (edit.IsDroppedDown())
                QTest::keyClick(w, k);
        FOPumpMessages();
        EXPECT_FALSE(edit.IsDroppedDown());
        CString strText;
        edit.GetEditText(strText);
        // Moving the selection with the keys takes it at once; Escape keeps what was taken.
        EXPECT_EQ(strText, CString(c.result));
        // Looks for the Tab alone, since other keys may have reached the canvas too. Only the Tab
        // both takes the row and goes on, so that the canvas can move to the next field.
        EXPECT_EQ(std::count(core.keys.begin(), core.keys.end(), UINT(VK_TAB)) > 0, c.tabToCanvas);
    }
    // Alt+Down in the edit opens the list.
    QTest::keyClick(edit.GetEdit()->GetWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(edit.IsDroppedDown());
    edit.CloseDropDown();
}

namespace {

// The program's canvas window, counting the notices it gets.
class IcDrawWnd : public CFOPDrawWnd {
public:
    // Notes the code and then lets the real window handle the notice, so the program's reaction,
    // moving to the next field, still takes place.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CFOPDrawWnd::OnNotify(wParam, lParam, pResult);
    }
    std::vector<UINT> codes;
};

// A 400 x 300 page in form mode on a canvas window in a shown frame.
struct IcFormCanvas {
    // A function of its own and not a constructor, since the asserts need a void function that can
    // return early. The caller has to check it with ASSERT_NO_FATAL_FAILURE to stop as well.
    void Open()
    {
        page.SetCanvasSize(CRect(0, 0, 400, 300));
        ASSERT_TRUE(frame.CreateEx(0, nullptr, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        canvas.AttachModel(&page);
        ASSERT_TRUE(canvas.CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 7));
        page.SetDesignMode(FALSE);
    }
    // The order of the members is the order of need: they are destroyed from the last to the
    // first, so the canvas goes before its frame and before the page it shows.
    CFODataModel page;
    CWnd frame;
    IcDrawWnd canvas;
};

}  // namespace

// Enter and Tab in a single-line field of a page in form mode, opened by moving the focus to it
// or by a click: the canvas keeps what was typed as the field's value and moves on to the next
// field. The combo hands both keys to the canvas itself; the edit boxes tell their Enter to the
// canvas window as a notice.
TEST_F(InplaceControls, FieldEnterAndTabMoveOnToTheNextField)
{
    enum class Kind { Combo, Box, Password };
    const struct {
        const char* pszName;
        Kind kind;
        Qt::Key key;
        bool bClick;
        size_t nNotices;
    } cases[] = {
        {"combo, Enter", Kind::Combo, Qt::Key_Return, false, 0},
        {"combo, Tab", Kind::Combo, Qt::Key_Tab, false, 0},
        {"combo clicked, Tab", Kind::Combo, Qt::Key_Tab, true, 0},
        {"edit box, Enter", Kind::Box, Qt::Key_Return, false, 1},
        {"edit box, Tab", Kind::Box, Qt::Key_Tab, false, 0},
        {"edit box clicked, Enter", Kind::Box, Qt::Key_Return, true, 1},
        {"password, Enter", Kind::Password, Qt::Key_Return, false, 1},
    };
    // The program's rulers, which the canvas window makes.
    ScopedRestore<FORulerBarMaker> rulers(&FOGetRulerBarMaker, &FOSetRulerBarMaker, FOGetRulerBarMaker());
    FOInstallRulerBars();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        IcFormCanvas form;
        ASSERT_NO_FATAL_FAILURE(form.Open());
        CFODataModel& page = form.page;
        IcDrawWnd& canvas = form.canvas;
        CFODrawShape* pField = nullptr;
        switch (c.kind) {
        case Kind::Combo: pField = new CFOComboBoxShape; break;
        case Kind::Box: pField = new CFOEditBoxShape; break;
        case Kind::Password: pField = new CFOPasswordShape; break;
        }
        pField->Create(CRect(20, 20, 220, 44), CString());
        auto* pNext = new CFOEditBoxShape;
        pNext->Create(CRect(20, 80, 220, 104), CString());
        int nOrder = 1;
        // The two fields get tab orders 1 and 2 and are both open to the Tab key, which makes
        // pNext the only field to go on to.
        for (CFODrawShape* p : {pField, static_cast<CFODrawShape*>(pNext)}) {
            p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
            p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
            p->SetTabOrder(nOrder++);
            page.AddShape(p);
        }
        if (c.bClick) {
            CPoint pt(120, 32);
            canvas.LPtoDPPoint(&pt);
            canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        } else {
            canvas.SetFocusShape(pField);
        }
        // pField is a plain shape pointer here, as three kinds of field share the code, so the
        // control is reached through the interface that form fields implement.
        auto* pEdit = dynamic_cast<CFOInplaceEdit*>(dynamic_cast<FOFormControlOps*>(pField)->GetInplaceControl());
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetEditText(u"typed");
        // Opening the editor and setting its text may have caused notices; only those of the key
        // are to be counted.
        canvas.codes.clear();
        QTest::keyClick(pEdit->GetEdit()->GetWidget(), c.key);
        FOPumpMessages();
        EXPECT_EQ(canvas.codes.size(), c.nNotices);
        EXPECT_EQ(canvas.m_pFocusShape, pNext);
        // The old field's editor is already gone at this point, so pEdit must not be used any
        // more. The value check that follows shows that its text was stored before it went.
        EXPECT_EQ(dynamic_cast<FOFormControlOps*>(pField)->GetInplaceControl(), nullptr);
        EXPECT_EQ(pField->GetValueText(), CString(u"typed"));
        canvas.SetFocusShape(nullptr);
    }
}

// Opened by a click in form mode, a tabbed combo's list drops at the row its value names,
// unless a row matches the field's text; a taken row is the one it drops at again.
TEST_F(InplaceControls, TabbedComboDropsAtTheRowOfItsValue)
{
    const struct {
        const char16_t* pszValue;
        int nRow;
    } cases[] = {{u"1", 1}, {u"3", 3}, {u"Three", 2}, {u"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.pszValue).ToUtf8());
        IcFormCanvas form;
        ASSERT_NO_FATAL_FAILURE(form.Open());
        CFODataModel& page = form.page;
        IcDrawWnd& canvas = form.canvas;
        auto* pTabbed = new CFOTabbedComboShape;
        pTabbed->Create(CRect(20, 20, 220, 44), CString());
        pTabbed->SetValueText(CString(c.pszValue));
        page.AddShape(pTabbed);
        CPoint pt(120, 32);
        canvas.LPtoDPPoint(&pt);
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        auto* pEdit = dynamic_cast<CFOTabbedComboInplaceEdit*>(pTabbed->GetInplaceControl());
        ASSERT_NE(pEdit, nullptr);
        pEdit->ShowDropDown(TRUE);
        ASSERT_TRUE(pEdit->IsDroppedDown());
        EXPECT_EQ(pEdit->GetDropList()->GetCurSel(), c.nRow);
        pEdit->GetDropList()->SetCurSel(2);
        // Taking the row makes it the editor's current row, which replaces the one found from the
        // value at the start.
        pEdit->GetWindow()->SendMessage(FO_WM_COMBO_TAKE);
        EXPECT_EQ(pEdit->GetCurrentRow(), 2);
        canvas.SetFocusShape(nullptr);
    }
}

// The list closes without taking an item on a cancel or a canvas scroll; the drop
// button toggles it and tells the shape; a click on an item takes it; Alt+Down closes it again.
TEST_F(InplaceControls, ComboListClosesOnCancelOrScrollAndItsButtonToggles)
{
    CFOComboInplaceEdit edit(pShape, 2236, 0);
    ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 60), 2235));
    edit.SetItems(u"A\nB\nC");
    edit.SetEditText(u"A");
    int nResult = 0;
    // With no list open there is nothing to cancel: the answer is FALSE and nResult stays 0. With
    // one open the call closes it, answers TRUE and sets nResult to 2.
    EXPECT_FALSE(edit.CancelDropDown(nResult));
    EXPECT_EQ(nResult, 0);
    edit.ShowDropDown(TRUE);
    EXPECT_TRUE(edit.CancelDropDown(nResult));
    EXPECT_EQ(nResult, 2);
    EXPECT_FALSE(edit.IsDroppedDown());
    edit.ShowDropDown(TRUE);
    edit.OnCanvasMessage(WM_VSCROLL);
    EXPECT_FALSE(edit.IsDroppedDown());
    CString strText;
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"A"));

    // Both clicks are told to the shape, the one that opens the list and the one that closes it,
    // so the counter rises by two.
    const int nDropDowns = pShape->nDropDowns;
    edit.OnButtonClicked(edit.GetDropButton());
    EXPECT_TRUE(edit.IsDroppedDown());
    EXPECT_TRUE(edit.IsActive());
    edit.OnButtonClicked(edit.GetDropButton());
    EXPECT_FALSE(edit.IsDroppedDown());
    EXPECT_EQ(pShape->nDropDowns, nDropDowns + 2);

    edit.ShowDropDown(TRUE);
    auto* l = qobject_cast<QListWidget*>(edit.GetDropList()->GetWidget());
    ASSERT_NE(l, nullptr);
    // The click goes to the viewport, the part of the list widget that holds the rows, at the
    // centre of the third one. Its text "C" lands in the edit and its index 2 in the shape.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(2)).center());
    FOPumpMessages();
    EXPECT_FALSE(edit.IsDroppedDown());
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"C"));
    EXPECT_DOUBLE_EQ(pShape->GetValue(), 2);

    edit.ShowDropDown(TRUE);
    // Alt+Down itself; the Alt key's own release would reach a list that is gone.
    QWidget* w = edit.GetDropList()->GetWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(w, &release);
    EXPECT_FALSE(edit.IsDroppedDown());
    edit.GetEditText(strText);
    EXPECT_EQ(strText, CString(u"C"));
}

TEST_F(InplaceControls, ListBoxControlSelectsByTextAndByClick)
{
    CFOListBoxInplaceControl list(pShape);
    ASSERT_TRUE(list.Create(&host, 2241, nullptr));
    list.MoveWindow(CRect(20, 20, 220, 120), TRUE);
    list.ShowWindow(SW_SHOW);
    // Three lines with CR and LF between them become three rows.
    list.SetItems(u"One\r\nTwo\r\nThree");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.SetText(u"Two"));
    CString strText;
    list.GetText(strText);
    EXPECT_EQ(strText, CString(u"Two"));
    EXPECT_TRUE(list.IsModified());
    // The equal line, not an earlier one that starts with the text, by the text and by new lines.
    list.SetItems(u"Mrs\r\nMr");
    EXPECT_TRUE(list.SetText(u"Mr"));
    EXPECT_EQ(list.GetCurSel(), 1);
    // New lines come while "Mr" is chosen. The choice follows the text to its new row 2, and "Mrs"
    // in row 0 must not be mistaken for it.
    list.SetItems(u"Mrs\r\nMs\r\nMr");
    EXPECT_EQ(list.GetCurSel(), 2);
    list.SetItems(u"One\r\nTwo\r\nThree");
    EXPECT_TRUE(list.SetText(u"Two"));
    list.SetActive(FALSE);
    // An inactive list gives an empty text although a row was chosen, so the caller cannot read a
    // line from a list that is not in use.
    list.GetText(strText);
    EXPECT_EQ(strText, CString());
    // A click on the shape selects the row under it and sets the shape's value.
    auto* l = qobject_cast<QListWidget*>(list.GetWidget());
    ASSERT_NE(l, nullptr);
    const QRect r = l->visualItemRect(l->item(2));
    // OnLButtonUp takes a point on the canvas, so the centre of the row, measured inside the list,
    // is moved by the shape's corner.
    const CRect rcShape = pShape->GetNormalBoundRect();
    EXPECT_TRUE(list.OnLButtonUp(0, CPoint(rcShape.left + r.center().x(), rcShape.top + r.center().y())));
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_DOUBLE_EQ(pShape->GetValue(), 2);
    // The click is taken once: the list placed again later keeps a row chosen since.
    list.SetCurSel(0);
    list.MoveWindow(CRect(20, 20, 220, 120), TRUE);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.GetCurSel(), 0);
    list.SetCurSel(2);
    // Tab, Enter, Escape, Left, Right, Delete, the function keys and every key with Ctrl go to the
    // canvas, not to the list; the other keys are the list's.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool toCanvas;
    };
    const Key keys[] = {{Qt::Key_Tab, {}, true},    {Qt::Key_Escape, {}, true}, {Qt::Key_Delete, {}, true},
                        {Qt::Key_Left, {}, true},   {Qt::Key_F24, {}, true},    {Qt::Key_Up, Qt::ControlModifier, true},
                        {Qt::Key_Up, {}, false},    {Qt::Key_Home, {}, false}};
    // The canvas recorder is emptied before each key. It is enough to ask whether something
    // arrived, since one key is sent each time.
    for (const Key& k : keys) {
        core.keys.clear();
        QTest::keyClick(l, k.key, k.mods);
        EXPECT_EQ(!core.keys.empty(), k.toCanvas) << k.key;
    }
}

// A list box of a page in form mode: a click lays the list over it with the shape's lines and its
// value's line chosen; the line clicked there becomes the value when the focus leaves.
TEST_F(InplaceControls, ListBoxFieldInFormModeTakesTheLineClicked)
{
    IcFormPage form(&host);
    auto* pList = new CFOListBoxShape;
    pList->Create(CRect(20, 20, 220, 120), CString());
    // The new field comes with four lines of its own, and this value names the one in row 1, so
    // the editor has to open with that row chosen and not the first.
    pList->SetValueText(u"List item1");
    form.page.AddShape(pList);
    form.Click(CPoint(50, 40));
    auto* pControl = dynamic_cast<CFOListBoxInplaceControl*>(pList->GetInplaceControl());
    ASSERT_NE(pControl, nullptr);
    EXPECT_EQ(pControl->GetDlgCtrlID(), 2241);
    EXPECT_EQ(pControl->GetCount(), 4);
    EXPECT_EQ(pControl->GetCurSel(), 1);
    CImageDC dc(400, 300);
    // Drawing the field is what puts the list over it; the click further down needs the list to be
    // in its place and laid out.
    pList->OnDraw(&dc);
    auto* l = qobject_cast<QListWidget*>(pControl->GetWidget());
    ASSERT_NE(l, nullptr);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(3)).center());
    QCoreApplication::processEvents();
    form.core.SetFocusShape(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(pList->GetValueText(), CString(u"List item3"));
    EXPECT_EQ(pList->GetInplaceControl(), nullptr);
}

// A list box of a page in form mode opened by the focus and left again keeps its value, also when
// an earlier line starts with it.
TEST_F(InplaceControls, ListBoxFieldOpenedAndLeftKeepsItsValue)
{
    // For "Mr" the line "Mrs" above it also begins with the value. Taking the first line that fits
    // would change the value just by opening and leaving the field.
    for (const char16_t* pszValue : {u"Mr", u"Mrs", u"Ms"}) {
        SCOPED_TRACE(CString(pszValue).ToUtf8());
        IcFormPage form(&host);
        auto* pList = new CFOListBoxShape;
        pList->Create(CRect(20, 20, 120, 100), CString());
        pList->SetPropString(P_ID_EXT_CHOICELIST, u"Mrs\nMr\nMs");
        pList->SetValueText(pszValue);
        form.page.AddShape(pList);
        form.core.SetFocusShape(pList);
        ASSERT_NE(pList->GetInplaceControl(), nullptr);
        form.core.SetFocusShape(nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(pList->GetValueText(), CString(pszValue));
    }
}

// The click that opens a list box of a page in form mode takes the line under the pointer once
// the list lies over the field, at any zoom of the canvas and wherever its window is on the screen.
TEST_F(InplaceControls, ListBoxFieldOpenedByAClickTakesTheLineUnderItAtEveryZoom)
{
    // y is the page point clicked, window the place of the canvas on the screen. The list spans 20
    // to 100 on the page, so 36, 50 and 64 fall on different heights in it, and the zoom moves
    // them further apart.
    struct Case {
        int nZoom, y;
        CPoint window;
    };
    const Case cases[] = {{100, 36, {0, 0}},  {100, 50, {0, 0}},    {100, 64, {0, 0}},   {200, 36, {0, 0}},
                          {200, 50, {0, 0}},  {200, 64, {0, 0}},    {150, 64, {0, 0}},   {100, 50, {150, 120}},
                          {200, 64, {90, 0}}, {100, 36, {0, 200}}};
    for (const Case& c : cases) {
        // Moved before the page is made on it. A list placed or clicked with screen and canvas
        // units mixed up would pass at 0, 0 but not at the other places.
        host.MoveWindow(c.window.x, c.window.y, 400, 300);
        FOPumpMessages();
        IcFormPage form(&host);
        const BOOL bNoScroll = FALSE;
        form.core.ZoomToPercent(c.nZoom, 0, &bNoScroll);
        auto* pList = new CFOListBoxShape;
        pList->Create(CRect(20, 20, 120, 100), CString());
        pList->SetPropString(P_ID_EXT_CHOICELIST, u"r0\nr1\nr2\nr3\nr4");
        pList->SetValueText(u"r4");
        form.page.AddShape(pList);
        form.Click(CPoint(30, c.y));
        auto* pControl = dynamic_cast<CFOListBoxInplaceControl*>(pList->GetInplaceControl());
        ASSERT_NE(pControl, nullptr);
        // The drawing lays the list over the field.
        CImageDC dc(800, 600);
        form.core.PrepareDCZoomed(&dc);
        // At the time of the click the list was not yet in place. The draw lays it over the field,
        // and only then can the row under the remembered point be found.
        pList->OnDraw(&dc);
        FOPumpMessages();
        auto* l = qobject_cast<QListWidget*>(pControl->GetWidget());
        ASSERT_NE(l, nullptr);
        CPoint pt(30, c.y);
        form.core.LPtoDPPoint(&pt);
        host.ClientToScreen(&pt);
        // The expected row is asked from the widget itself: the page point goes through the zoom
        // to the canvas, to the screen and into the viewport. So the test assumes no row height.
        QListWidgetItem* pUnder = l->itemAt(l->viewport()->mapFromGlobal(QPoint(pt.x, pt.y)));
        ASSERT_NE(pUnder, nullptr) << c.nZoom << " " << c.y << " " << c.window.x << "," << c.window.y;
        const int nRow = l->row(pUnder);
        EXPECT_EQ(pControl->GetCurSel(), nRow) << c.nZoom << " " << c.y << " " << c.window.x << "," << c.window.y;
        EXPECT_DOUBLE_EQ(pList->GetValue(), nRow) << c.nZoom << " " << c.y;
        form.core.SetFocusShape(nullptr);
        QCoreApplication::processEvents();
        CString strLine;
        // Each line is named after its row, so the stored text proves that the same row was
        // chosen, shown and saved.
        strLine.Format(u"r%d", nRow);
        EXPECT_EQ(pList->GetValueText(), strLine) << c.nZoom << " " << c.y;
    }
    // Opened by the focus, not by a click, the list takes no line when it is laid over the field,
    // also where the field covers the page's origin.
    IcFormPage form(&host);
    auto* pList = new CFOListBoxShape;
    // This field covers the page point 0, 0. A remembered point that was never set would be 0, 0
    // as well and would hit a row here, so this place shows whether the list knows that there was
    // no click.
    pList->Create(CRect(-40, -40, 60, 40), CString());
    pList->SetPropString(P_ID_EXT_CHOICELIST, u"r0\nr1\nr2\nr3\nr4");
    pList->SetValueText(u"r4");
    form.page.AddShape(pList);
    form.core.SetFocusShape(pList);
    auto* pControl = dynamic_cast<CFOListBoxInplaceControl*>(pList->GetInplaceControl());
    ASSERT_NE(pControl, nullptr);
    const int nShown = pControl->GetCurSel();
    CImageDC dc(800, 600);
    form.core.PrepareDCZoomed(&dc);
    pList->OnDraw(&dc);
    FOPumpMessages();
    EXPECT_EQ(pControl->GetCurSel(), nShown);
    form.core.SetFocusShape(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(pList->GetValueText(), CString(u"r4"));
}

TEST(TabbedLines, ColumnsSortStablyWithoutCuts)
{
    const CString strLong = CString(std::u16string(300, u'z').c_str());
    CString strCol;
    // The last argument is the greatest length to return. With 1 << 30 the 300 letters must come
    // back whole, so no fixed buffer may cut them.
    FOGetTabColumn(u"a\t" + strLong + u"\tc", 1, strCol, 1 << 30);
    EXPECT_EQ(strCol.GetLength(), 300);
    FOGetTabColumn(u"a\tb", 3, strCol, 100);
    EXPECT_EQ(strCol, CString());
    // Sorted by column 1 with the first line kept as the header. "A" comes before "b" without
    // regard to case, the two "b" lines keep x before z as they were, and the long line of z goes
    // last with all of its text.
    const CString strSorted = FOSortLines(u"H1\tH2\r\nx\tb\r\ny\tA\r\nz\tb\r\nw\t" + strLong + u"a\r\n", 1, TRUE);
    EXPECT_EQ(strSorted, u"H1\tH2\r\ny\tA\r\nx\tb\r\nz\tb\r\nw\t" + strLong + u"a\r\n");
    CString strLine;
    // The header is not counted, so "zed" is row 1, and "Z" fits its beginning when case is
    // ignored. The same search for an equal text fails with -1 and also empties strLine, which
    // still held "zed".
    EXPECT_EQ(FOFindLineByColumn(u"Z", 0, u"H\r\nabc\r\nzed", TRUE, strLine, FALSE), 1);
    EXPECT_EQ(strLine, CString(u"zed"));
    EXPECT_EQ(FOFindLineByColumn(u"Z", 0, u"H\r\nabc\r\nzed", TRUE, strLine, TRUE), -1);
    EXPECT_EQ(strLine, CString());
}

TEST_F(InplaceControls, TabbedComboShowsItsHeaderAndColumnsAndTakesTheKey)
{
    // No page owns this shape, so the test holds the reference itself. The editors live in inner
    // blocks, which ends them before the shape loses its view and is released.
    auto* pTabbed = new CFOTabbedComboShape;
    pTabbed->AddRef();
    pTabbed->Create(CRect(20, 20, 220, 44), CString());
    pTabbed->SetView(&core);
    {
        CFOTabbedComboInplaceEdit edit(pTabbed);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), 2240));
        edit.SetItems(u"Display Name\tValue\r\na\t1\r\nb\t2\r\n");
        // The widths are added up to right edges: 60 and 60 + 0 = 60. The width 0 hides the second
        // column and still gives an entry.
        edit.m_strColumnWidths = u"60,0";
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        EXPECT_EQ(edit.GetHeaderText(), CString(u"\tDisplay Name\tValue"));
        EXPECT_EQ(edit.GetColumnPositions(), (std::vector<int>{60, 60}));
        EXPECT_TRUE(edit.GetHeaderWnd().IsWindowVisible());
        CFOComboListBox* pList = edit.GetDropList();
        // The three lines make two rows, because the first one goes to the header window.
        ASSERT_EQ(pList->GetCount(), 2);
        // Raised header cells and a grid line between the columns of each row.
        CImageDC dcHeader(200, 26);
        edit.GetHeaderWnd().Draw(&dcHeader);
        EXPECT_EQ(dcHeader.GetPixel(0, 0), RGB(255, 255, 255));
        CImageDC dcRow(200, 22);
        static_cast<CFOTabbedComboListBox*>(pList)->DrawItem(&dcRow, 0, CRect(0, 0, 200, 22), FALSE);
        // The grid line stands at 58, just inside the right edge of the first column, which is 60
        // wide. The same x is checked again in the picture of the real window below.
        EXPECT_EQ(dcRow.GetPixel(58, 11), COLORREF(0xC0C0C0));
        // The windows on the screen show the same: the header's raised cells over the button
        // face, and the rows drawn by the list (the first one selected) with their grid line.
        const QImage header = edit.GetHeaderWnd().GetWidget()->grab().toImage();
        EXPECT_EQ(header.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(header.pixel(30, header.height() - 1), qRgb(0, 0, 0));
        const COLORREF crFace = FOGetGlobalResources().GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(header.pixel(30, 5), qRgb(GetRValue(crFace), GetGValue(crFace), GetBValue(crFace)));
        auto* pRows = qobject_cast<QListWidget*>(pList->GetWidget());
        ASSERT_NE(pRows, nullptr);
        const QImage rows = pRows->viewport()->grab().toImage();
        const int yRow = pRows->visualItemRect(pRows->item(0)).center().y();
        const COLORREF crSelected = FOGetGlobalResources().GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_EQ(rows.pixel(58, yRow), qRgb(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(rows.pixel(100, yRow), qRgb(GetRValue(crSelected), GetGValue(crSelected), GetBValue(crSelected)));
        pList->SetCurSel(1);
        edit.GetWindow()->SendMessage(FO_WM_COMBO_TAKE);
        EXPECT_FALSE(edit.IsDroppedDown());
        EXPECT_FALSE(edit.GetHeaderWnd().IsWindowVisible());
        CString strText;
        edit.GetEditText(strText);
        // Taking the row "b", "2" puts the "2" into the edit, while the shape gets "b" as the key.
        // So what is shown and what identifies the row come from different columns.
        EXPECT_EQ(strText, CString(u"2"));
        EXPECT_EQ(pTabbed->GetChosenKey(), CString(u"b"));
        CString strKey;
        edit.SetEditText(u"a");
        EXPECT_TRUE(edit.GetKeyForText(strKey));
        EXPECT_EQ(strKey, CString(u"a"));
        // The list stays made: it opens again with its rows.
        edit.ShowDropDown(TRUE);
        EXPECT_EQ(edit.GetDropList(), pList);
        edit.CloseDropDown();
    }
    {
        CFOTabbedComboInplaceEdit edit(pTabbed);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), 2240));
        // One line break only: an empty header line and no rows. The list still opens, with a
        // header of empty cells and a count of 0.
        edit.SetItems(u"\r\n");
        edit.ShowDropDown(TRUE);
        EXPECT_EQ(edit.GetDropList()->GetCount(), 0);
        EXPECT_EQ(edit.GetHeaderText(), CString(u"\t\t\t"));
        edit.CloseDropDown();
    }
    pTabbed->SetView(nullptr);
    pTabbed->Release();
}

// What a row draws: every column, or the display column alone in one cell; the display part
// that leads an item for a display column above 0 is drawn once.
TEST_F(InplaceControls, TabbedComboRowsDrawTheirColumnsOrTheDisplayColumnAlone)
{
    // nDisplay is the column set as the display column, and texts are the words a row must draw,
    // in that order. The row with both switches at 1 would show a word twice if the leading
    // display part were drawn along with its column.
    struct Case {
        int bShowAll;
        int nDisplay;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1, 0, {"xx", "yy", "zz"}},
        {1, 1, {"xx", "yy", "zz"}},
        {0, 0, {"xx"}},
        {0, 1, {"yy"}},
        {0, 2, {"zz"}},
    };
    auto* pTabbed = new CFOTabbedComboShape;
    pTabbed->AddRef();
    pTabbed->Create(CRect(20, 20, 220, 44), CString());
    pTabbed->SetView(&core);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "show all " << c.bShowAll << ", display " << c.nDisplay);
        CFOTabbedComboInplaceEdit edit(pTabbed);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), 2240));
        edit.SetItems(u"A\tB\tC\r\nxx\tyy\tzz\r\n");
        edit.m_bShowAll = c.bShowAll;
        edit.m_nDisplayColumn = c.nDisplay;
        edit.ShowDropDown(TRUE);
        ASSERT_EQ(edit.GetDropList()->GetCount(), 1);
        CRecordingDC dc(200, 22);
        static_cast<CFOTabbedComboListBox*>(edit.GetDropList())->DrawItem(&dc, 0, CRect(0, 0, 200, 22), FALSE);
        std::vector<std::string> texts;
        // The recording DC lists its calls as text. From each DrawText call the part between the
        // first two quotation marks is taken, which is the text drawn, and other calls such as
        // lines are passed over.
        for (const CString& call : dc.GetCalls()) {
            const int nQuote = call.Find(u'"');
            if (call.Find(u"DrawText(") == 0 && nQuote >= 0)
                texts.push_back(call.Mid(nQuote + 1, call.Find(u'"', nQuote + 1) - nQuote - 1).ToUtf8());
        }
        EXPECT_EQ(texts, c.texts);
        edit.CloseDropDown();
    }
    pTabbed->SetView(nullptr);
    pTabbed->Release();
}

namespace {

class IcWorkAreaTabbed : public CFOTabbedComboInplaceEdit {
public:
    using CFOTabbedComboInplaceEdit::CFOTabbedComboInplaceEdit;
    // Gives back rcWork even when it is empty, unlike the combo version above, so a test must set
    // it before it opens the list.
    CRect GetWorkArea() override { return rcWork; }
    CRect rcWork;
};

}  // namespace

// Below the field the header comes first and the rows under it; where the screen ends below the
// field, the rows end at the field's top edge with the header over them.
TEST_F(InplaceControls, TabbedComboListTouchesTheFieldBelowAndAbove)
{
    auto* pTabbed = new CFOTabbedComboShape;
    pTabbed->AddRef();
    pTabbed->Create(CRect(20, 20, 220, 44), CString());
    pTabbed->SetView(&core);
    CRect rcControl = pTabbed->GetNormalBoundRect();
    core.LogicalToDeviceRect(&rcControl);
    host.ClientToScreen(&rcControl);
    // 22 for a line of text and 4 for the header's edges make 26. The rows take 3 * 22 and half a
    // row more, 77 in all.
    const int nHeader = 22 + 4;
    const int nRows = 3 * 22 + 11;
    for (const bool bRoomBelow : {true, false}) {
        SCOPED_TRACE(bRoomBelow ? "below" : "above");
        IcWorkAreaTabbed edit(pTabbed);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), 2240));
        edit.SetItems(u"Name\tValue\r\nc\t3\r\na\t1\r\nb\t2\r\n");
        // Header and rows need 26 + 77 = 103. The second work area leaves only 40 below the field
        // and starts at -1000, so there is plenty of room above and nothing is cut.
        edit.rcWork = bRoomBelow ? CRect(0, -1000, 2000, 2000) : CRect(0, -1000, 2000, rcControl.bottom + 40);
        edit.ShowDropDown(TRUE);
        ASSERT_TRUE(edit.IsDroppedDown());
        CRect rcList, rcHeader;
        edit.GetDropWindow()->GetWindowRect(&rcList);
        edit.GetHeaderWnd().GetWindowRect(&rcHeader);
        EXPECT_EQ(rcList.Height(), nRows);
        EXPECT_EQ(rcHeader.Height(), nHeader);
        EXPECT_EQ(rcHeader.bottom, rcList.top);
        if (bRoomBelow)
            EXPECT_EQ(rcHeader.top, rcControl.bottom);
        else
            EXPECT_EQ(rcList.bottom, rcControl.top);
        edit.CloseDropDown();
    }
    pTabbed->SetView(nullptr);
    pTabbed->Release();
}

TEST_F(InplaceControls, TabbedComboCompletesTypedText)
{
    auto* pTabbed = new CFOTabbedComboShape;
    pTabbed->AddRef();
    pTabbed->Create(CRect(20, 20, 220, 44), CString());
    pTabbed->SetView(&core);
    {
        CFOTabbedComboInplaceEdit edit(pTabbed);
        ASSERT_TRUE(edit.Create(&host, WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), 2240));
        edit.SetItems(u"Name\tKey\r\nabc\t1\r\nxyz\t2\r\n");
        // Emptied first, so that the one key typed is the whole text the completion sees.
        edit.SetEditText(CString());
        QWidget* w = edit.GetEdit()->GetWidget();
        // "a" fits the row "abc", so the rest is filled in and "bc" is selected, from 1 to 3. The
        // next key replaces that part, which lets the user go on typing: "x" gives "ax", which no
        // row begins with, and nothing is added.
        QTest::keyClick(w, Qt::Key_A);
        CString strText;
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(u"abc"));
        int nStart = 0, nEnd = 0;
        edit.GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, 1);
        EXPECT_EQ(nEnd, 3);
        QTest::keyClick(w, Qt::Key_X);
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(u"ax"));
        // Validation asks whether a row begins with the text, without regard to case: "XY" fits
        // "xyz" and "ax" fits nothing.
        EXPECT_FALSE(edit.ValidateText(u"ax"));
        EXPECT_TRUE(edit.ValidateText(u"XY"));
        // The keys now come from the second column: "2" leads to the row "xyz". A key that no row
        // has empties the edit, so the old text cannot pass for the new key's.
        edit.m_nKeyColumn = 1;
        edit.SelectByKey(u"2");
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString(u"xyz"));
        edit.SelectByKey(u"9");
        edit.GetEditText(strText);
        EXPECT_EQ(strText, CString());
    }
    pTabbed->SetView(nullptr);
    pTabbed->Release();
}

// ---- The rich-text editor

std::string IcRunUnrtf(const CString& strRtf)
{
    // The folder has to live until the command has finished reading, so it is made here and goes
    // at the end of the function. If the command cannot be started, the result is an empty string.
    TempFolder dir;
    WriteText(dir / "in.rtf", strRtf.ToUtf8());
    const std::string strCommand = "unrtf --text '" + (dir / "in.rtf") + "' 2>/dev/null";
    FILE* p = popen(strCommand.c_str(), "r");
    std::string strOut;
    if (!p)
        return strOut;
    char sz[512];
    while (std::fgets(sz, sizeof sz, p))
        strOut += sz;
    pclose(p);
    return strOut;
}

TEST_F(InplaceControls, RichEditorTakesPlainTextAsRtfAndGivesItBack)
{
    EXPECT_EQ(CFORichEditControl::MakePlainRtf(u"Hello"), CString(u"{\\rtf1 Hello}"));
    CFORichEditControl rich(pShape);
    ASSERT_TRUE(rich.Create(&host, 2234, ES_MULTILINE | WS_VISIBLE, nullptr));
    // The outside reader is optional: without it the editor's own reading of its text is still
    // tested, and only the cross-check is left out.
    const bool bUnrtf = std::system("command -v unrtf > /dev/null 2>&1") == 0;
    for (const char16_t* psz : {u"Hello", u"a{b}\\c", u"\u00e9t\u00e9 \u4e2d", u"two\r\nlines"}) {
        rich.SetPlainText(psz);
        CString strText;
        rich.GetPlainText(strText);
        CString strExpected(psz);
        // The editor keeps a line break as a single LF, so a text given with CR and LF comes back
        // without the CR.
        strExpected.Replace(u"\r\n", u"\n");
        EXPECT_EQ(strText, strExpected) << CString(psz).ToUtf8();
        CString strRtf;
        ASSERT_TRUE(rich.GetRtf(strRtf));
        EXPECT_EQ(strRtf.Left(6), CString(u"{\\rtf1"));
        // Another reader of RTF finds the same text in what we write.
        if (bUnrtf && CString(psz) == CString(u"a{b}\\c")) {
            EXPECT_NE(IcRunUnrtf(strRtf).find("a{b}\\c"), std::string::npos) << IcRunUnrtf(strRtf);
        }
        if (bUnrtf && CString(psz) == CString(u"Hello")) {
            EXPECT_NE(IcRunUnrtf(strRtf).find("Hello"), std::string::npos);
        }
    }
    // The limit cuts the text, never RTF; what is stored starts as written.
    rich.SetPlainText(CString(std::u16string(10001, u'x').c_str()));
    CString strText;
    rich.GetPlainText(strText);
    EXPECT_EQ(strText.GetLength(), 10000);
    // A text that already is RTF must not be wrapped a second time, or its commands would show up
    // as letters. A plain text is cut to 10000 characters first and wrapped afterwards, so the
    // closing brace is never lost to the limit.
    CString strRtf(u"{\\rtf1 {\\b x}}");
    EXPECT_TRUE(rich.WrapRtf(strRtf));
    EXPECT_EQ(strRtf, CString(u"{\\rtf1 {\\b x}}"));
    CString strPlain(std::u16string(10001, u'y').c_str());
    rich.WrapRtf(strPlain);
    EXPECT_EQ(strPlain, CFORichEditControl::MakePlainRtf(CString(std::u16string(10000, u'y').c_str())));
    EXPECT_TRUE(rich.SaveToShape());
    EXPECT_EQ(pShape->GetValueText().Left(6), CString(u"{\\rtf1"));
    // Typing stops at the limit.
    rich.SetActive(TRUE);
    QTextEdit* e = rich.GetTextEdit();
    ASSERT_NE(e, nullptr);
    // At the end the text is full, so the typed z must not appear. Checking the last letter as
    // well as the length shows that it did not push an x out either.
    e->moveCursor(QTextCursor::End);
    QTest::keyClick(e, Qt::Key_Z);
    rich.GetPlainText(strText);
    EXPECT_EQ(strText.GetLength(), 10000);
    EXPECT_EQ(strText.Right(1), CString(u"x"));
    // So does what an input method commits: up to the limit, and nothing while inactive.
    rich.SetPlainText(CString(std::u16string(9999, u'x').c_str()));
    e->moveCursor(QTextCursor::End);
    IcCommit(e, u"\u4e2d\u6587");
    rich.GetPlainText(strText);
    EXPECT_EQ(strText.GetLength(), 10000);
    EXPECT_EQ(strText.Right(1), CString(u"\u4e2d"));
    rich.SetPlainText(u"ab");
    rich.SetActive(FALSE);
    IcCommit(e, u"\u4e2d");
    // Active again before the text is read, so the check sees the editor's text and not the
    // behaviour of an inactive one.
    rich.SetActive(TRUE);
    rich.GetPlainText(strText);
    EXPECT_EQ(strText, CString(u"ab"));
}

// Enter goes to the canvas until the canvas has drawn the editor, which then wants it; Ctrl+Enter
// always breaks the line. Neither breaks it while the editor is inactive.
TEST_F(InplaceControls, RichEditorBreaksLinesOnEnterOnceDrawn)
{
    // Exactly as long as the editor allows. One more line break would go past the limit, and since
    // the drawn editor wants the Enter key, it is swallowed and not passed to the canvas.
    const CString strFull(std::u16string(kFORichEditMaxChars, u'x').c_str());
    struct Case {
        bool bDrawn;
        bool bActive;
        Qt::KeyboardModifiers mods;
        CString strBefore;
        CString strAfter;
        bool bCanvas;
    };
    const Case cases[] = {
        {false, true, Qt::NoModifier, u"abc", u"abc", true},
        {true, true, Qt::NoModifier, u"abc", u"abc\n", false},
        {false, true, Qt::ControlModifier, u"abc", u"abc\n", false},
        {true, true, Qt::ControlModifier, u"abc", u"abc\n", false},
        {false, false, Qt::ControlModifier, u"abc", u"abc", false},
        // A break is a character too: none is added to a full text.
        {true, true, Qt::NoModifier, strFull, strFull, false},
        {true, true, Qt::ControlModifier, strFull, strFull, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawn " << c.bDrawn << " active " << c.bActive << " mods " << c.mods
                                        << " length " << c.strBefore.GetLength());
        CFORichEditControl rich(pShape);
        const CRect rc(20, 20, 220, 60);
        ASSERT_TRUE(rich.Create(&host, 2234, WS_CHILD | ES_MULTILINE, &rc));
        rich.SetPlainText(c.strBefore);
        if (c.bDrawn) {
            // A draw on an ordinary canvas is all that changes between the first two cases; the
            // test sets no style itself.
            CImageDC screen(400, 300);
            rich.DrawButtons(&screen);
        }
        rich.GetTextEdit()->moveCursor(QTextCursor::End);
        rich.SetActive(c.bActive);
        core.keys.clear();
        QTest::keyClick(rich.GetTextEdit(), Qt::Key_Return, c.mods);
        rich.SetActive(TRUE);
        CString strText;
        rich.GetPlainText(strText);
        EXPECT_EQ(strText, c.strAfter);
        EXPECT_EQ(!core.keys.empty(), c.bCanvas);
    }
}

// A rich-text field of a form page: clicked, drawn by the canvas and typed into, it keeps the
// line break when the focus leaves.
TEST_F(InplaceControls, RichFieldOnAFormPageKeepsTheLineBreakTypedInIt)
{
    IcFormPage form(&host);
    auto* pRich = new CFOPRichEditShape;
    pRich->CreateInView(CRect(20, 20, 220, 100), &form.core, u"hello");
    form.page.AddShape(pRich);
    form.Click(CPoint(50, 40));
    auto* pControl = dynamic_cast<CFORichEditControl*>(pRich->GetInplaceControl());
    ASSERT_NE(pControl, nullptr);
    CImageDC dc(400, 300);
    pRich->OnDraw(&dc);
    QTextEdit* pEdit = pControl->GetTextEdit();
    pEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(pEdit, "ab");
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTest::keyClicks(pEdit, "c");
    form.core.SetFocusShape(nullptr);
    // A second control on the same shape reads what was stored. Given no RTF, it converts the
    // shape's own value, so the text comes from what the first editor saved and not from its
    // widget.
    CFORichEditControl reader(pRich);
    CString strText;
    ASSERT_TRUE(reader.ConvertRtfToText(strText, nullptr));
    EXPECT_EQ(strText, CString(u"helloab\nc"));
}

// A rich-text field's editor opens with the whole text selected (as when the Tab key moves into
// the field), so that typing replaces it; a disabled field opens none.
TEST_F(InplaceControls, RichFieldOpensWithItsWholeTextSelected)
{
    for (BOOL bDisabled : {FALSE, TRUE}) {
        SCOPED_TRACE(bDisabled);
        IcFormPage form(&host);
        auto* pRich = new CFOPRichEditShape;
        pRich->CreateInView(CRect(20, 20, 220, 100), &form.core, u"{\\rtf1 old {\\b text}}");
        pRich->SetPropBool(P_ID_DISABLED, bDisabled);
        form.page.AddShape(pRich);
        // The answer is TRUE even for the disabled field: the request is dealt with, and only the
        // missing control shows that no editor was opened.
        EXPECT_TRUE(pRich->BeginInplaceEdit(&form.core, 50, 40));
        auto* pControl = dynamic_cast<CFORichEditControl*>(pRich->GetInplaceControl());
        if (bDisabled) {
            EXPECT_EQ(pControl, nullptr);
            continue;
        }
        ASSERT_NE(pControl, nullptr);
        QTextEdit* pEdit = pControl->GetTextEdit();
        // The stored text has a plain and a bold part; the selection has to run over both, or
        // typing would leave a piece of the old text.
        EXPECT_EQ(pEdit->textCursor().selectedText(), QStringLiteral("old text"));
        QTest::keyClicks(pEdit, "new");
        pRich->EndInplaceEdit();
        CFORichEditControl reader(pRich);
        CString strText;
        ASSERT_TRUE(reader.ConvertRtfToText(strText, nullptr));
        EXPECT_EQ(strText, CString(u"new"));
    }
}

// Reset gives the editor the shape's text: an RTF keeps the alignment of its own paragraphs (the
// shape's alignment is only the editor's default), a plain text takes the shape's; what is
// saved after typing keeps it too.
TEST_F(InplaceControls, RichResetKeepsTheAlignmentOfTheRtf)
{
    // A block's alignment can carry vertical flags too, so the horizontal ones are picked out. If
    // neither right nor centre is set, it counts as left.
    const auto horizontal = [](const QTextDocument& doc) {
        const Qt::Alignment a = doc.firstBlock().blockFormat().alignment();
        if (a & Qt::AlignRight)
            return Qt::AlignRight;
        if (a & Qt::AlignHCenter)
            return Qt::AlignHCenter;
        return Qt::AlignLeft;
    };
    struct Case {
        const char16_t* pszText;
        int nHorz;  // -1: the shape's default (centred)
        Qt::AlignmentFlag align;
    };
    // Each RTF row gives the shape another alignment than the text has, so the result shows which
    // of the two won. In the second row the RTF names none, which means left and not the shape's
    // centre.
    const Case cases[] = {
        {u"{\\rtf1\\pard\\qr right\\par}", -1, Qt::AlignRight},
        {u"{\\rtf1\\pard left\\par}", -1, Qt::AlignLeft},
        {u"{\\rtf1\\pard\\qc middle\\par}", 2, Qt::AlignHCenter},
        {u"plain", 2, Qt::AlignRight},
        {u"plain", 0, Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszText).ToUtf8() << " horz " << c.nHorz);
        IcFormPage form(&host);
        auto* pRich = new CFOPRichEditShape;
        pRich->CreateInView(CRect(20, 20, 220, 100), &form.core, c.pszText);
        if (c.nHorz >= 0)
            pRich->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        form.page.AddShape(pRich);
        CFORichEditControl rich(pRich);
        ASSERT_TRUE(rich.Create(&host, 2234, ES_MULTILINE, nullptr));
        rich.Reset();
        QTextEdit* e = rich.GetTextEdit();
        EXPECT_EQ(horizontal(*e->document()), c.align);
        // Loading the text is not a change by the user, so the editor must not ask to be saved
        // after a reset.
        EXPECT_FALSE(rich.IsModified());
        e->moveCursor(QTextCursor::End);
        QTest::keyClicks(e, "x");
        ASSERT_TRUE(rich.SaveToShape());
        QTextDocument saved;
        // The saved value is read into a fresh document, so the alignment is proved to be in the
        // stored text and not just in the open editor.
        FOReadRtf(pRich->GetValueText(), saved);
        EXPECT_EQ(horizontal(saved), c.align) << pRich->GetValueText().ToUtf8();
    }
}

// Keys the shape hands on before the editor has the focus: End and Home take the caret to an
// end, Delete (without Ctrl or Shift) empties the text; each activates the editor.
TEST_F(InplaceControls, RichKeysBeforeTheFocusMoveTheCaretOrEmptyTheText)
{
    CFORichEditControl rich(pShape);
    const CRect rc(20, 20, 220, 60);
    ASSERT_TRUE(rich.Create(&host, 2234, WS_CHILD | ES_MULTILINE, &rc));
    struct Case {
        UINT nKey;
        bool bCtrl;
        BOOL bHandled;
        const char16_t* pszAfter;
        int nCaret;
    };
    const Case cases[] = {
        {VK_END, false, TRUE, u"abc", 3},
        {VK_HOME, false, TRUE, u"abc", 0},
        {VK_DELETE, false, TRUE, u"", 0},
        {VK_DELETE, true, FALSE, u"abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nKey << " ctrl " << c.bCtrl);
        rich.SetPlainText(u"abc");
        // The caret stands in the middle, so both ends can be told from it, and an unhandled key
        // can be seen to leave it at 1.
        rich.SetSel(1, 1);
        rich.SetModified(FALSE);
        rich.SetActive(FALSE);
        // Sets the key states the editor asks for, without a keyboard. Ctrl is released again
        // right after the call, because the state is shared with the tests that follow.
        AfxSetKeyState(VK_CONTROL, c.bCtrl);
        AfxSetKeyState(VK_SHIFT, FALSE);
        EXPECT_EQ(rich.OnKeyDown(c.nKey, 1, 0), c.bHandled);
        AfxSetKeyState(VK_CONTROL, FALSE);
        EXPECT_EQ(rich.IsActive() != FALSE, c.bHandled != FALSE);
        rich.SetActive(TRUE);
        CString strText;
        rich.GetPlainText(strText);
        EXPECT_EQ(strText, CString(c.pszAfter));
        EXPECT_EQ(rich.GetTextEdit()->textCursor().position(), c.nCaret);
        // Only the Delete that empties the text counts as a change; moving the caret or refusing
        // the key does not.
        EXPECT_EQ(rich.IsModified() != FALSE, c.nKey == VK_DELETE && c.bHandled);
    }
}

// Without a selection a copy gives the whole text as plain text and no RTF; with one, both.
TEST_F(InplaceControls, RichCopyWithoutASelectionTakesTheWholeText)
{
    CFORichEditControl rich(pShape);
    const CRect rc(20, 20, 220, 60);
    ASSERT_TRUE(rich.Create(&host, 2234, WS_CHILD | ES_MULTILINE, &rc));
    rich.SetPlainText(u"abc");
    const UINT nRtf = RegisterClipboardFormat(u"Rich Text Format");
    struct Case {
        int nStart, nEnd;
        const char16_t* pszText;
        bool bRtf;
    };
    const Case cases[] = {{3, 3, u"abc", false}, {0, 2, u"ab", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEnd);
        // Both formats hold an older text at first. A copy that gives only plain text must also
        // take the old RTF away, or a paste would prefer it and bring back "before".
        IcPutClip({{CF_UNICODETEXT, CString(u"before")}, {nRtf, CString(u"{\\rtf1 before}")}});
        rich.SetSel(c.nStart, c.nEnd);
        EXPECT_TRUE(rich.Copy());
        EXPECT_EQ(IcClipText(CF_UNICODETEXT), CString(c.pszText));
        EXPECT_EQ(IsClipboardFormatAvailable(nRtf) != FALSE, c.bRtf);
        // Pasted into another editor, the copy gives the copied text back.
        CFORichEditControl other(pShape);
        ASSERT_TRUE(other.Create(&host, 2234, WS_CHILD | ES_MULTILINE, &rc));
        other.SetPlainText(u"x");
        other.SetSel(0, -1);
        EXPECT_TRUE(other.Paste());
        CString strPasted;
        other.GetPlainText(strPasted);
        EXPECT_EQ(strPasted, CString(c.pszText));
    }
}

TEST_F(InplaceControls, RichEditorSkipsObjectsFieldInstructionsDeepGroupsAndBinaryData)
{
    CFORichEditControl rich(pShape);
    ASSERT_TRUE(rich.Create(&host, 2234, ES_MULTILINE, nullptr));
    // The object's data, the picture and the field's instruction are dropped, while the field's
    // result "B" is kept. The 10000 nested groups are passed over without their "deep" and must
    // not exhaust the stack. "\bin4 " skips exactly the four braces behind it, which would
    // otherwise open groups, so "D" is read as text. The last count is larger than what is left
    // and simply ends the reading.
    std::u16string strRtf = u"{\\rtf1 A{\\object{\\*\\objdata 0102ff}}{\\pict 89504e47}"
                            u"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt B}}";
    strRtf += std::u16string(10000, u'{') + u"deep" + std::u16string(10000, u'}');
    strRtf += u"C\\bin4 {{{{D\\bin999999 }";
    CString strText;
    const CString strEmpty;
    // An empty text given on purpose is refused; it is not the same as giving none, which makes
    // the control use the shape's value.
    EXPECT_FALSE(rich.ConvertRtfToText(strText, &strEmpty));
    const CString strGiven(strRtf.c_str());
    EXPECT_TRUE(rich.ConvertRtfToText(strText, &strGiven));
    EXPECT_EQ(strText, CString(u"ABCD"));
}

TEST_F(InplaceControls, RichFormatsGoToAndComeFromTheShape)
{
    struct Case {
        int horz, weight;
        BOOL italic;
        float points;
        COLORREF color;
    };
    const Case cases[] = {{1, 700, TRUE, 12.0f, RGB(200, 10, 20)}, {2, 400, FALSE, 9.5f, 0}, {0, 400, TRUE, 30.0f, 0xFF}};
    for (const Case& c : cases) {
        pShape->SetPropInt(P_ID_TEXT_HORZ, c.horz);
        pShape->SetPropInt(P_ID_FONT_WEIGHT, c.weight);
        pShape->SetPropBool(P_ID_FONT_ITALIC, c.italic);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, c.points);
        pShape->SetPropColor(P_ID_FONT_COLOR, c.color);
        CFORichEditControl rich(pShape);
        PARAFORMAT pf;
        CHARFORMAT cf;
        EXPECT_EQ(rich.GetFormatsFromShape(pf, cf), c.color);
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.weight == 700);
        // Heights are counted in twentieths of a point: 12 becomes 240 and 9.5 becomes 190.
        EXPECT_EQ(cf.yHeight, static_cast<LONG>(c.points * 20));
        IcShape* pOther = IcNewShape(CRect(0, 0, 100, 30));
        // A weight that no case uses, so that it can be seen whether the property was written at
        // all.
        pOther->SetPropInt(P_ID_FONT_WEIGHT, 555);
        CFORichEditControl back(pOther);
        back.ApplyFormatsToShape(pf, cf);
        // This variable and the colour and italic ones below start with values that differ from
        // the expected ones, so a property that could not be read does not pass by chance.
        int n = -1;
        pOther->GetPropInt(n, P_ID_TEXT_HORZ);
        EXPECT_EQ(n, c.horz) << c.horz;
        float f = 0;
        pOther->GetPropFloat(f, P_ID_FONT_POINTSIZE);
        EXPECT_FLOAT_EQ(f, c.points);
        COLORREF cr = 1;
        pOther->GetPropColor(cr, P_ID_FONT_COLOR);
        EXPECT_EQ(cr, c.color);
        BOOL b = !c.italic;
        pOther->GetPropBool(b, P_ID_FONT_ITALIC);
        EXPECT_EQ(b != FALSE, c.italic != FALSE);
        // A plain weight comes back 400 only when the bold mask is there.
        pOther->GetPropInt(n, P_ID_FONT_WEIGHT);
        EXPECT_EQ(n, c.weight == 700 ? 700 : 555);
        // With the mask set and no bold effect the format says "not bold" clearly, and 400 is
        // written. Without the mask it says nothing about the weight, so the 555 had to stay.
        cf.dwMask |= CFM_BOLD;
        back.ApplyFormatsToShape(pf, cf);
        pOther->GetPropInt(n, P_ID_FONT_WEIGHT);
        EXPECT_EQ(n, c.weight);
        pOther->Release();
    }
}

TEST_F(InplaceControls, RichEditorWrapsAtThePrintersWidthWhilePreviewing)
{
    CFORichEditControl rich(pShape);
    ASSERT_TRUE(rich.Create(&host, 2234, ES_MULTILINE, nullptr));
    rich.SetActive(TRUE);
    TempFolder dir;
    CPdfDC printer;
    ASSERT_TRUE(printer.Create(CString::FromUtf8(dir / "p.pdf"), 2100, 2970, 300));
    CImageDC preview(400, 300);
    // The image becomes a preview of the printer through this: it is drawn on the screen image but
    // measured with the printer's figures.
    preview.SetAttribDC(&printer);
    rich.DrawButtons(&preview);
    // The paper's width in printer dots, divided by the dots per inch and times 1440, gives twips,
    // the unit of the target width. The lines must break where they will on paper.
    const int nExpected = MulDiv(printer.GetDeviceCaps(PHYSICALWIDTH), 1440, printer.GetDeviceCaps(LOGPIXELSX));
    EXPECT_GT(nExpected, 11000);
    EXPECT_EQ(rich.GetTargetLineWidth(), nExpected);
    EXPECT_EQ(rich.GetTextEdit()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    CImageDC screen(400, 300);
    // A draw without a printer behind it ends the preview state: the width goes back to 0, so the
    // text wraps at the editor again.
    rich.DrawButtons(&screen);
    EXPECT_EQ(rich.GetTargetLineWidth(), 0);
    // Left at the start of the text goes to the canvas; typing on an inactive editor replaces.
    rich.SetPlainText(u"abc");
    rich.GetTextEdit()->moveCursor(QTextCursor::Start);
    core.keys.clear();
    QTest::keyClick(rich.GetTextEdit(), Qt::Key_Left);
    EXPECT_EQ(core.keys, std::vector<UINT>{VK_LEFT});
    // After the keys above the editor holds "abc". The first character typed while it is inactive
    // replaces the text and does not join it, as in a field whose whole content is selected.
    rich.SetActive(FALSE);
    EXPECT_TRUE(rich.OnCharCode('x', 0, 0));
    CString strText;
    rich.GetPlainText(strText);
    EXPECT_EQ(strText, CString(u"x"));
    printer.AbortDoc();
}

// ---- The date drop-down

// The owner of a drop-down: the notices and close requests it got.
class IcDropOwner : public CWnd {
public:
    // Notices and close requests go into separate lists, since they have different meanings: the
    // code names what happened in the calendar, and the wParam tells why the drop-down wants to
    // close.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
            return 0;
        }
        if (message == FO_WM_CLOSE_DROPDOWN) {
            closes.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> codes;
    std::vector<WPARAM> closes;
};

namespace {

// The calendar of the date drop-down that is open now; null when none is.
CFODateMonthCalCtrl* IcOpenDropCalendar()
{
    // The fields keep their drop-down to themselves, so the test looks for it among the top-level
    // windows. One without a window any more is passed over, as it is about to go.
    for (CWnd* pWnd : CWnd::GetTopLevelWindows())
        if (auto* pDrop = dynamic_cast<CFODateDropWnd*>(pWnd); pDrop && pDrop->IsWindow())
            return pDrop->GetCalendar();
    return nullptr;
}

}  // namespace

TEST(DateDrop, PicksADayKeepsTheMouseAndClosesOnAnOutsideClickOrLeavingTheApplication)
{
    ui::EnsureApplication();
    IcDropOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 40), nullptr, 0));
    CFODateDropWnd drop(&owner, WS_CHILD | WS_VISIBLE);
    // Made one pixel large on purpose: the drop-down has to take on the size of its calendar by
    // itself, which the size check below proves.
    ASSERT_TRUE(drop.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(10, 50, 11, 51), nullptr, 0));
    CFODateMonthCalCtrl* pCal = drop.GetCalendar();
    ASSERT_NE(pCal, nullptr);
    EXPECT_EQ(CWnd::GetCapture(), pCal);
    CRect rcDrop, rcCal;
    drop.GetWindowRect(&rcDrop);
    pCal->GetWindowRect(&rcCal);
    EXPECT_EQ(rcDrop.Size(), rcCal.Size());
    ASSERT_TRUE(pCal->SetCurSel(COleDateTime(2000, 2, 1, 0, 0, 0)));
    // A day inside: selected, the owner hears of it, the window stays.
    const CPoint pt = pCal->GetDayPoint(15);
    pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pCal->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // The order counts: first the selection has changed, then a day was chosen. The mouse stays
    // with the calendar, because it could not notice a click outside itself otherwise.
    EXPECT_EQ(owner.codes, (std::vector<UINT>{FO_MCN_SELCHANGE, FO_MCN_SELECT}));
    EXPECT_EQ(pCal->GetCurSel().GetDay(), 15);
    EXPECT_EQ(CWnd::GetCapture(), pCal);
    EXPECT_TRUE(owner.closes.empty());
    // The title's left cell goes back a month.
    CRect rcClient;
    pCal->GetClientRect(&rcClient);
    pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcClient.left + 8, rcClient.top + 8));
    EXPECT_EQ(pCal->GetShownMonth(), 1);
    // A closed menu gives the capture back.
    ReleaseCapture();
    pCal->SendMessage(0x011F, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(CWnd::GetCapture(), pCal);
    // A click outside: one close request with 0, and the mouse is free.
    pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcClient.right + 20, rcClient.bottom + 20));
    // The close request is looked for only after the queued messages have run. Exactly one entry
    // is expected, so the press must not ask twice.
    FOPumpMessages();
    EXPECT_EQ(owner.closes, std::vector<WPARAM>{0});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Leaving the application: a close request with 1.
    drop.OnActivateApp(FALSE);
    FOPumpMessages();
    ASSERT_GE(owner.closes.size(), 2u);
    EXPECT_EQ(std::count(owner.closes.begin(), owner.closes.end(), WPARAM(0)), 1);
    EXPECT_EQ(owner.closes.back(), WPARAM(1));
    drop.DestroyWindow();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    owner.DestroyWindow();
}

TEST_F(InplaceControls, DateFieldTakesTheDayPickedInItsDropDown)
{
    auto* pDate = new CFODateTimeShape;
    pDate->AddRef();
    pDate->Create(CRect(20, 20, 220, 44));
    pDate->SetView(&core);
    pDate->SetDateValue(COleDateTime(2024, 3, 7, 0, 0, 0));
    ASSERT_TRUE(pDate->OpenDropDown(&host, CPoint(20, 44)));
    CFODateMonthCalCtrl* pCal = IcOpenDropCalendar();
    ASSERT_NE(pCal, nullptr);
    EXPECT_EQ(pCal->GetShownMonth(), 3);
    const CPoint pt = pCal->GetDayPoint(21);
    // The press alone is sent, without a release. It already picks the day, and the field has
    // taken the date and closed the list once the queue has run.
    pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    FOPumpMessages();
    EXPECT_FALSE(pDate->IsDropDownOpen());
    const COleDateTime picked = pDate->GetDateValue();
    EXPECT_EQ(picked.GetDay(), 21);
    EXPECT_EQ(picked.GetMonth(), 3);
    pDate->SetView(nullptr);
    pDate->Release();
}

// In form mode the first click on a date field's button opens the field's editor and its
// calendar; the next click there closes the calendar.
TEST_F(InplaceControls, DateFieldButtonOpensTheCalendarInFormMode)
{
    IcFormPage form(&host);
    auto* pDate = new CFODateTimeShape;
    pDate->Create(CRect(20, 20, 220, 44));
    form.page.AddShape(pDate);
    // The same click three times: the first also has to make the editor, the second closes the
    // calendar and leaves the editor, and the third shows that it can be opened again.
    const bool opened[] = {true, false, true};
    for (const bool bOpen : opened) {
        form.Click(CPoint(210, 32));
        ASSERT_NE(pDate->GetInplaceControl(), nullptr);
        EXPECT_EQ(pDate->IsDropDownOpen() != FALSE, bOpen);
    }
    // The editor's button is drawn where the field drew its own: a black frame at the right.
    CImageDC dc(400, 300);
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(255, 255, 255));
    pDate->OnDraw(&dc);
    dc.Flush();
    // Without this assert a missing button would make the next line read one that does not exist.
    ASSERT_EQ(pDate->GetInplaceControl()->GetButtonCount(), 1);
    const CRect rcButton = pDate->GetInplaceControl()->GetButton(0)->GetRect();
    EXPECT_EQ(rcButton.left, 200);
    EXPECT_EQ(dc.GetPixel(rcButton.left, (rcButton.top + rcButton.bottom) / 2), RGB(0, 0, 0));
    // The text part of the field opens nothing.
    pDate->CloseDropDown();
    form.Click(CPoint(100, 32));
    EXPECT_FALSE(pDate->IsDropDownOpen());
    form.core.SetFocusShape(nullptr);
}

// From a start day, the drop-down's arrows step whole months across year ends, and the last cell
// of the month shown is that month's last day by the calendar; the field takes it.
TEST_F(InplaceControls, DateFieldsDropDownStepsMonthsAndEndsThemAsTheCalendarDoes)
{
    struct Row {
        QDate start;
        int nMonths;
    };
    // Rows that start on a 29th, 30th or 31st lead into shorter months, February with and without
    // a leap day among them: 2000 has one, 1900 and 2100 do not. The steps of 12 and 13 and those
    // from December or January cross the turn of a year, in both directions.
    const Row rows[] = {
        {{2024, 1, 31}, 1},   {{2023, 1, 31}, 1},   {{2100, 1, 31}, 1},  {{2000, 1, 31}, 1},
        {{1900, 3, 1}, -1},   {{2024, 2, 29}, 12},  {{2024, 2, 29}, -12}, {{2026, 12, 31}, 1},
        {{2027, 1, 1}, -1},   {{2026, 12, 15}, -12}, {{2026, 12, 15}, 13}, {{1999, 12, 31}, 2},
        {{2026, 3, 31}, 1},   {{2026, 8, 31}, 1},   {{2026, 10, 31}, 1}, {{2026, 5, 31}, -1},
    };
    for (const Row& r : rows) {
        // Counted from the first of the month, so that a start on the 31st cannot shift the
        // result; the month shown must not depend on the day.
        const QDate month = QDate(r.start.year(), r.start.month(), 1).addMonths(r.nMonths);
        SCOPED_TRACE(r.start.toString("yyyy-MM-dd").toStdString() + " " + std::to_string(r.nMonths));
        auto* pDate = new CFODateTimeShape;
        pDate->AddRef();
        pDate->Create(CRect(20, 20, 220, 44));
        pDate->SetView(&core);
        pDate->SetDateValue(COleDateTime(r.start.year(), r.start.month(), r.start.day(), 0, 0, 0));
        ASSERT_TRUE(pDate->OpenDropDown(&host, CPoint(20, 44)));
        CFODateMonthCalCtrl* pCal = IcOpenDropCalendar();
        ASSERT_NE(pCal, nullptr);
        CRect rc;
        pCal->GetClientRect(&rc);
        // The arrows sit in the two corners of the title, 8 units in from the edges. The sign of
        // nMonths picks the side and its size gives the number of clicks.
        const CPoint ptArrow(r.nMonths < 0 ? rc.left + 8 : rc.right - 8, rc.top + 8);
        for (int i = 0; i < std::abs(r.nMonths); ++i)
            pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptArrow.x, ptArrow.y));
        EXPECT_EQ(pCal->GetShownYear(), month.year());
        EXPECT_EQ(pCal->GetShownMonth(), month.month());
        // No cell after the month's last day; the first day stands under its day of the week,
        // one column a day from Sunday.
        EXPECT_EQ(pCal->GetDayPoint(month.daysInMonth() + 1), CPoint(-1, -1));
        // Qt counts Monday as 1 and Sunday as 7, so the remainder by 7 gives the column from 0 for
        // Sunday. For a first day on a Wednesday c is 3: then day 5 is a Sunday, day 6 stands one
        // column to its right, and day 1 has to stand three columns from the left.
        const int c = month.dayOfWeek() % 7;
        const int w = pCal->GetDayPoint(9 - c).x - pCal->GetDayPoint(8 - c).x;
        EXPECT_GT(w, 0);
        EXPECT_EQ(pCal->GetDayPoint(1).x - pCal->GetDayPoint(8 - c).x, c * w);
        const CPoint pt = pCal->GetDayPoint(month.daysInMonth());
        // The point -1, -1 stands for a day without a cell, so the last day must have a real one
        // before it is clicked.
        ASSERT_NE(pt, CPoint(-1, -1));
        pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        FOPumpMessages();
        EXPECT_FALSE(pDate->IsDropDownOpen());
        const QDate last(month.year(), month.month(), month.daysInMonth());
        EXPECT_EQ(pDate->GetValueText().ToUtf8(), last.toString("yyyy/MM/dd").toStdString());
        const COleDateTime picked = pDate->GetDateValue();
        EXPECT_EQ(QDate(picked.GetYear(), picked.GetMonth(), picked.GetDay()), last);
        pDate->SetView(nullptr);
        pDate->Release();
    }
}

// The arrows go no further than the first and the last month of the dates, so that a day picked
// there is still a date of the field.
TEST_F(InplaceControls, DateFieldsDropDownStopsAtTheFirstAndLastMonthOfTheDates)
{
    struct Row {
        int nYear, nMonth, nStep;
        int nShownYear, nShownMonth;
        const char* pszPicked;
    };
    // Each limit is tried twice: one step that arrives at the last possible month, and one that
    // starts there and must change nothing. The year 100 is written with three digits in the
    // field's text.
    const Row rows[] = {
        {9999, 11, 1, 9999, 12, "9999/12/03"},
        {9999, 12, 1, 9999, 12, "9999/12/03"},
        {100, 1, -1, 100, 1, "100/01/03"},
        {100, 2, -1, 100, 1, "100/01/03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.nYear) + "-" + std::to_string(r.nMonth) + " " + std::to_string(r.nStep));
        auto* pDate = new CFODateTimeShape;
        pDate->AddRef();
        pDate->Create(CRect(20, 20, 220, 44));
        pDate->SetView(&core);
        ASSERT_TRUE(pDate->OpenDropDown(&host, CPoint(20, 44)));
        CFODateMonthCalCtrl* pCal = IcOpenDropCalendar();
        ASSERT_NE(pCal, nullptr);
        // Set directly in the calendar, so the test can start at the edge without hundreds of
        // steps. The 15th is there in each month and the day picked later is another one, so the
        // pick can be seen.
        ASSERT_TRUE(pCal->SetCurSel(COleDateTime(r.nYear, r.nMonth, 15, 0, 0, 0)));
        CRect rc;
        pCal->GetClientRect(&rc);
        const CPoint ptArrow(r.nStep < 0 ? rc.left + 8 : rc.right - 8, rc.top + 8);
        pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptArrow.x, ptArrow.y));
        EXPECT_EQ(pCal->GetShownYear(), r.nShownYear);
        EXPECT_EQ(pCal->GetShownMonth(), r.nShownMonth);
        const CPoint pt = pCal->GetDayPoint(3);
        pCal->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        FOPumpMessages();
        EXPECT_FALSE(pDate->IsDropDownOpen());
        EXPECT_EQ(pDate->GetValueText().ToUtf8(), r.pszPicked);
        pDate->SetView(nullptr);
        pDate->Release();
    }
}


// A rich-text field open in form mode takes the edit commands through its own operations: the
// selected text goes to the clipboard, a paste replaces the selection and keeps the formats.
// The commands are offered as the control answers (it offers no Cut).
TEST_F(InplaceControls, EditCommandsOnAnOpenRichFieldUseItsOwnOperations)
{
    IcFormPage form(&host);
    auto* pRich = new CFOPRichEditShape;
    pRich->CreateInView(CRect(20, 20, 220, 100), &form.core, u"{\\rtf1 hello {\\b world}}");
    form.page.AddShape(pRich);
    form.core.SetFocusShape(pRich);
    auto* pControl = dynamic_cast<CFORichEditControl*>(pRich->GetInplaceControl());
    ASSERT_NE(pControl, nullptr);
    ASSERT_EQ(form.core.m_pEditControlShape, pRich);
    QTextEdit* pEdit = pControl->GetTextEdit();
    QTextCursor cursor = pEdit->textCursor();
    // In "hello world" positions 6 to 11 are "world", the bold part. It is selected through the
    // widget's cursor, as a user would do with the mouse.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    pEdit->setTextCursor(cursor);
    QApplication::clipboard()->setText("kept");
    struct State {
        UINT nID;
        bool bEnabled;
    };
    for (const State& st : {State{57634, true}, State{57635, false}, State{57637, true}, State{57632, false}}) {
        CCmdUI ui;
        ui.m_nID = st.nID;
        // Starts with the opposite of what is expected, so that an update that does nothing is
        // noticed.
        ui.m_bEnabled = !st.bEnabled;
        ASSERT_TRUE(form.core.OnUpdateEditCommand(&ui));
        EXPECT_EQ(static_cast<bool>(ui.m_bEnabled), st.bEnabled) << st.nID;
    }
    // The command must copy from the open editor and not copy the shape itself: the clipboard then
    // holds just the selected word. The later paste replaces the same selection, which the copy
    // has left in place.
    form.core.OnEditCommand(57634);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("world"));
    QApplication::clipboard()->setText("X");
    form.core.OnEditCommand(57637);
    CString strText;
    pControl->GetPlainText(strText);
    EXPECT_EQ(strText, CString(u"hello X"));
    EXPECT_TRUE(pEdit->textCursor().charFormat().font().bold()) << "the pasted text takes the bold of the selection";
    form.core.SetFocusShape(nullptr);
}

// The edit commands on an open list box or check box of a page in form mode: Copy takes the
// control's text (the list's chosen line) and, with no text, keeps what the clipboard held;
// Paste is offered while the clipboard holds text.
TEST_F(InplaceControls, EditCommandsOnAnOpenListOrCheckFieldCopyItsText)
{
    struct Case {
        const char* pszKind;
        const char16_t* pszCopied;
    };
    // The list gives its chosen line. The check box has no text of its own, so its copy must leave
    // the "kept" put there before and not overwrite it with nothing.
    const Case cases[] = {{"list", u"List item1"}, {"check", u"kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKind);
        IcFormPage form(&host);
        CFOPEFormBaseShape* pField = nullptr;
        if (std::string(c.pszKind) == "list") {
            auto* pList = new CFOListBoxShape;
            pList->Create(CRect(20, 20, 220, 120), CString());
            pList->SetValueText(u"List item1");
            pField = pList;
        } else {
            auto* pCheck = new CFOCheckShape;
            pCheck->Create(CRect(20, 20, 220, 120), CString());
            pField = pCheck;
        }
        form.page.AddShape(pField);
        form.Click(CPoint(50, 40));
        ASSERT_NE(pField->GetInplaceControl(), nullptr);
        ASSERT_EQ(form.core.m_pEditControlShape, pField);
        QApplication::clipboard()->setText("kept");
        CCmdUI ui;
        ui.m_nID = 57637;
        ui.m_bEnabled = FALSE;
        ASSERT_TRUE(form.core.OnUpdateEditCommand(&ui));
        EXPECT_TRUE(ui.m_bEnabled) << "paste";
        form.core.OnEditCommand(57634);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(c.pszCopied));
        // The second half of the paste check: with nothing on the clipboard the command must be
        // switched off again, so the state is asked anew each time and not remembered.
        QApplication::clipboard()->clear();
        ui.m_bEnabled = TRUE;
        ASSERT_TRUE(form.core.OnUpdateEditCommand(&ui));
        EXPECT_FALSE(ui.m_bEnabled) << "paste with an empty clipboard";
        form.core.SetFocusShape(nullptr);
    }
}

// Scrolling a page in form mode while a field is being typed into: the canvas draws the page
// anew at its new place, and the editor goes along with its field.
TEST_F(InplaceControls, TheEditorStaysOverItsFieldWhenThePageScrolls)
{
    IcFormCanvas form;
    form.page.SetCanvasSize(CRect(0, 0, 400, 1200));
    form.Open();
    auto* pBox = new CFOEditBoxShape;
    pBox->Create(CRect(20, 200, 220, 224), CString());
    pBox->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    form.page.AddShape(pBox);
    form.canvas.SetFocusShape(pBox);
    form.canvas.UpdateWindow();
    CFOInplaceControl* pControl = pBox->GetInplaceControl();
    ASSERT_NE(pControl, nullptr);
    // The editor's place over its field, in the canvas window.
    auto offset = [&] {
        // Both rectangles are brought to the canvas window's units, the editor's from the screen
        // and the field's from the page. Their difference stays the same only if the editor moves
        // as far as the field does.
        CRect rcEditor = pControl->GetWindowRect();
        form.canvas.ScreenToClient(&rcEditor);
        CRect rcBox = pBox->GetNormalRect();
        form.canvas.LPtoDPRect(&rcBox);
        return rcEditor.TopLeft() - rcBox.TopLeft();
    };
    const CSize before = offset();
    ASSERT_GT(before.cy, 0);
    form.canvas.ScrollToDevicePos(0, 100);
    // The drawing moves the editor, so the canvas has to be painted before the place is compared;
    // right after the scroll the editor may still be at the old one.
    form.canvas.UpdateWindow();
    EXPECT_EQ(offset(), before);
    form.canvas.SetFocusShape(nullptr);
}

// The mask edit's beep is a joint of the program: at its default until a beep of its own is put
// in, as the program's composition check reads it.
TEST(MaskEditBeep, IsAJointAtItsDefaultUntilFilled)
{
    // This test does without the fixture, since its SetUp would have put a beep of its own in
    // place. It also relies on the other tests having put the default back, which TearDown does.
    const AFX_JOINT_ENTRY* pJoint = nullptr;
    for (const AFX_JOINT_ENTRY& e : AfxGetJoints())
        if (e.strName == "BeepHook")
            pJoint = &e;
    ASSERT_NE(pJoint, nullptr);
    EXPECT_TRUE(pJoint->fnAtDefault());
    {
        // In a block of its own, so that the end of the block restores the default and the last
        // check sees the joint empty again.
        ScopedRestore<CFOMaskInplaceEdit::BeepFn> beep(CFOMaskInplaceEdit::BeepHook(), &IcBeep);
        EXPECT_FALSE(pJoint->fnAtDefault());
    }
    EXPECT_TRUE(pJoint->fnAtDefault());
}
