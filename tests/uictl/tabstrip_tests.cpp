// The sheet-tab strip: tab geometry and hit testing, the scroll buttons and their repeat, and
// selection with the owner's say.
#include "tabs/fotabcontrolwnd.h"
#include "tabs/fotabctrl.h"
#include "controls/zeltreectrlex.h"
#include "../support/scoped_restore.h"
#include "../support/xdisplay_tools.h"
#include "support/foglobals.h"
#include "gradient/fogradient.h"
#include "dc.h"
#include "tabs/fomultipagetabwnd.h"
#include "view/fotabpagewnd.h"
#include "page/fotabpagemodel.h"
#include "wnd_p.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs once around the whole test program. GoogleTest calls SetUp before the first test and takes
// ownership of the object, so nothing here deletes it.
class TabStripEnvironment : public ::testing::Environment {
public:
    // The kit's start-up initialisation, which the tab windows ask for.
    void SetUp() override
    {
        // The application object comes first, because the kit's initialisation and every window
        // created later run on top of it.
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
// Registration happens while this constant is initialised, before main runs, so the environment is
// in place by the time the tests start. The variable itself is never read.
const auto* const kTabStripEnv = ::testing::AddGlobalTestEnvironment(new TabStripEnvironment);

// A strip with tabs of given widths, a clock the test sets, and a count of its scroll steps.
class TestTabStrip : public CFOTabControlWnd {
public:
    // Adds tabs until there is one for each width, captioned Tab0, Tab1 and so on, then overwrites
    // the stored widths. Tabs that exist already keep their caption, and a shorter list than the
    // tab count removes nothing, so a test can call this again to lengthen the strip.
    void SetWidths(const std::vector<int>& widths)
    {
        for (size_t i = 0; i < widths.size(); ++i) {
            if (static_cast<int>(i) >= GetTabCount())
                AddTab(CString(u"Tab") + CString(std::to_string(i).c_str()), nullptr, nullptr, 0, nullptr);
            // Set after AddTab so that the given number replaces whatever width the new tab got
            // from its caption. The pixel positions in the tests then do not depend on the font.
            GetTabItem(static_cast<int>(i))->m_nWidth = widths[i];
        }
    }
    // Being virtual, this also catches the steps that the strip takes itself while a button is
    // held. The step is noted before the base class acts, so a call that cannot move the strip any
    // further is counted too.
    void ScrollTabs(int nHow) override
    {
        scrolls.push_back(nHow);
        CFOTabControlWnd::ScrollTabs(nHow);
    }
    // Replaces the time source of the button repeat. A test moves time by assigning now and then
    // calls OnRepeatTick, so no real waiting is involved.
    long long GetRepeatClock() const override { return now; }
    long long now = 0;
    std::vector<int> scrolls;
};

// The strip's parent: answers the query as told and notes the notifications.
class TabStripOwner : public CWnd {
public:
    // The window is made in the constructor because the fixture passes the owner as parent as soon
    // as its SetUp runs.
    TabStripOwner() { CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 400, 100), nullptr, 0); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CONTEXTMENU) {
            menus.emplace_back(wParam, lParam);
            return TRUE;
        }
        // The tab notifications are taken as one range of message numbers, so both ends must stay
        // the outermost of the messages the tests expect to see here, the query and the rename
        // cancel among them.
        if (message >= FOWM_TAB_SELECTED && message <= FOWM_RENAME_CANCEL) {
            got.emplace_back(message, wParam);
            // A result of 1 to the query refuses the change and 0 lets it go ahead. The other
            // notifications get 0 whatever refuse says. The result pointer may be null, hence the
            // test.
            if (pResult)
                *pResult = message == FOWM_TAB_QUERYCHANGE && refuse ? 1 : 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    // Read at the moment of the query, so a test can change it between two clicks.
    BOOL refuse = FALSE;
    std::vector<std::pair<UINT, WPARAM>> got;
    std::vector<std::pair<WPARAM, LPARAM>> menus;  // WM_CONTEXTMENU: window, screen point
};

// Handling one event can post another, so a single pass could leave a late notification in the
// queue. Three passes let such follow-ups arrive before a test looks at the owner's notes.
void PumpTabStrip()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A fresh owner and a fresh strip for each test, so the tables below can start from current tab 0
// and first visible tab 0.
class TabStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_strip.Create(WS_VISIBLE, CRect(0, 0, 1, 1), &m_owner, 59905));
        // The strip is created one pixel large and sized here. The height of 17 equals the side of
        // a scroll button, and 200 is too narrow for the four tabs, which end at 314, so there is
        // something to scroll.
        m_strip.MoveWindow(0, 0, 200, 17);
        m_strip.SetWidths({40, 60, 30, 80});
    }
    // Declared before the strip, and therefore destroyed after it: the strip's parent window has
    // to outlive the strip.
    TabStripOwner m_owner;
    TestTabStrip m_strip;
};

// Checks the arithmetic that links tab positions, hit testing and the state of the scroll buttons,
// for three values of the first visible tab.
TEST_F(TabStrip, GeometryFromTheFirstVisibleTab)
{
    struct Case {
        int nFirst;
        std::vector<int> lefts;
        std::vector<std::pair<int, int>> hits;  // x, tab
        int nLastVisible;
        std::vector<BOOL> disabled;  // first, previous, next, last
    };
    // Buttons 0..67, tabs from 69, slant 7; a tab's top edge is W + 14 long, the next starts W + 7 on.
    const Case cases[] = {
        {0, {69, 116, 183, 220}, {{70, 0}, {116, 0}, {117, 1}, {183, 1}, {200, 2}, {300, 3}, {306, 3}, {307, -1}},
         1, {TRUE, TRUE, FALSE, FALSE}},
        {1, {22, 69, 136, 173}, {{70, 1}, {137, 2}, {174, 3}, {259, 3}, {260, -1}}, 2, {FALSE, FALSE, FALSE, FALSE}},
        {3, {-82, -35, 32, 69}, {{70, 3}, {163, -1}}, 3, {FALSE, FALSE, TRUE, TRUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFirst);
        // Assigned directly instead of scrolling, so the geometry is tested apart from the limits
        // that ScrollTabs applies.
        m_strip.m_nFirstVisible = c.nFirst;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_strip.GetTabLeft(i), c.lefts[static_cast<size_t>(i)]) << i;
        for (const auto& [x, tab] : c.hits)
            EXPECT_EQ(m_strip.TabFromX(x), tab) << x;
        // A tab that is cut off does not count as visible. With tab 0 first, tab 2 starts at 183
        // and its top edge runs 44 pixels to 227, past the width of 200, so the answer is 1.
        EXPECT_EQ(m_strip.GetLastVisibleTab(), c.nLastVisible);
        // This does not depend on the current scroll position. Starting at tab 2 would place tab 3
        // at 106 with its top edge ending at 106 + 94 = 200, exactly the strip's width, and that
        // does not count as fitting. So the limit is 3.
        EXPECT_EQ(m_strip.GetMaxFirstTab(), 3);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m_strip.IsScrollButtonDisabled(k), c.disabled[static_cast<size_t>(k)]) << k;
    }
}

// With a single tab there is nowhere to scroll to, even when that tab does not fit.
TEST_F(TabStrip, OneTabDisablesEveryButton)
{
    // Removing index 1 repeatedly lets the later tabs move down into it and keeps tab 0, the
    // current one, untouched.
    while (m_strip.GetTabCount() > 1)
        m_strip.RemoveTab(1);
    m_strip.GetTabItem(0)->m_nWidth = 400;  // wider than the strip
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(m_strip.IsScrollButtonDisabled(k)) << k;
        // The points are the middles of the four buttons: 8, 25, 42 and 59. A disabled button is
        // not hit at all, so a press there could not start a repeat.
        EXPECT_EQ(m_strip.ScrollButtonHitTest(k * 17 + 8, 8, -1), -1) << k;
    }
    EXPECT_TRUE(m_strip.scrolls.empty());
}

// Steps beyond either end leave the position alone: next at 3 stays at 3 and previous at 0 stays
// at 0. Each row continues from the position the row before it reached.
TEST_F(TabStrip, ScrollingStopsAtTheLargestUsefulFirstTab)
{
    // Drops anything the owner noted during set-up, so that the count below covers the six steps
    // alone.
    m_owner.got.clear();
    const int steps[][2] = {{CFOTabControlWnd::kNext, 1}, {CFOTabControlWnd::kLast, 3}, {CFOTabControlWnd::kNext, 3},
                            {CFOTabControlWnd::kPrevious, 2}, {CFOTabControlWnd::kFirst, 0},
                            {CFOTabControlWnd::kPrevious, 0}};
    for (const auto& s : steps) {
        m_strip.ScrollTabs(s[0]);
        EXPECT_EQ(m_strip.m_nFirstVisible, s[1]) << s[0];
    }
    // Every scroll closes a rename editor first.
    EXPECT_EQ(m_owner.got.size(), std::size(steps));
    for (const auto& m : m_owner.got)
        EXPECT_EQ(m.first, FOWM_RENAME_CANCEL);
}

// Drives a held button through simulated time and records at which clock values the repeat
// scrolls.
TEST_F(TabStrip, AHeldButtonRepeatsSoonerEachTime)
{
    // The press and six repeats make seven steps. With the fixture's four tabs the strip would
    // stop at tab 3 and the button would become disabled, so twelve tabs keep the next button
    // usable throughout.
    m_strip.SetWidths({40, 60, 30, 80, 40, 40, 40, 40, 40, 40, 40, 40});
    // The middle of the third button, which covers x from 34 to 50.
    const CPoint next(2 * 17 + 8, 8);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON, next});
    ASSERT_TRUE(m_strip.IsTracking());
    // The press itself scrolls once, at clock 0, before any repeat tick.
    EXPECT_EQ(m_strip.scrolls, std::vector<int>{CFOTabControlWnd::kNext});
    std::vector<long long> ticks;
    // The clock moves in steps of 10, and the expected times are multiples of 10, so no repeat is
    // seen late. The tick comes before the mouse moves below: the move at 700 follows that
    // instant's tick, and after the return at 850 the first tick that can scroll is the one at
    // 860.
    for (long long t = 0; t <= 1000; t += 10) {
        m_strip.now = t;
        const size_t n = m_strip.scrolls.size();
        m_strip.OnRepeatTick();
        if (m_strip.scrolls.size() > n)
            ticks.push_back(t);
        if (t == 700)  // off the button: the repeat pauses and the button looks raised
            m_strip.DispatchInput({WM_MOUSEMOVE, MK_LBUTTON, CPoint(150, 8)});
        if (t == 850)
            m_strip.DispatchInput({WM_MOUSEMOVE, MK_LBUTTON, next});
    }
    // The gaps shrink by 20 each time: 200, then 180 to 380, 160 to 540 and 140 to 680. The next
    // gap of 120 would end at 800, while the pointer is off the button, so nothing scrolls there.
    // Scrolling resumes at 900, not straight after the return at 850, and then at 1000, 100 apart.
    const std::vector<long long> expected{200, 380, 540, 680, 900, 1000};
    EXPECT_EQ(ticks, expected);
    m_strip.DispatchInput({WM_LBUTTONUP, 0, next});
    EXPECT_FALSE(m_strip.IsTracking());
    // After the release even a tick far in the future must not scroll, so the count taken here has
    // to stay the same.
    const size_t n = m_strip.scrolls.size();
    m_strip.now = 5000;
    m_strip.OnRepeatTick();
    EXPECT_EQ(m_strip.scrolls.size(), n);
}

// Follows a click from the hit test through the owner's query to the selection. The rows build on
// each other, since every click starts from the state the previous one left.
TEST_F(TabStrip, ClicksAskTheOwnerAndSelect)
{
    m_strip.m_nFirstVisible = 1;
    m_strip.m_nCurrent = 1;
    struct Case {
        int x;
        BOOL bRefuse;
        int nCurrent;
        int nFirst;
    };
    // The second click makes tab 0 current and also scrolls it into view, which changes what the
    // later positions mean: with tab 0 first, x = 140 lies in tab 1, which spans 117 to 183.
    const Case cases[] = {
        {30, FALSE, 1, 1},   // over the buttons: nothing (button 1 scrolls back instead)
        {68, FALSE, 0, 0},   // the slant after the buttons: the tab before the first visible
        {140, TRUE, 0, 0},   // refused: nothing changes
        {140, FALSE, 1, 0},  // tab 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m_owner.refuse = c.bRefuse;
        m_owner.got.clear();
        m_strip.SelectTabAt(c.x, 8);
        PumpTabStrip();
        EXPECT_EQ(m_strip.m_nCurrent, c.nCurrent);
        EXPECT_EQ(m_strip.m_nFirstVisible, c.nFirst);
        // Positions below 68 belong to the buttons, and there the owner is not even asked.
        if (c.x < 68)
            EXPECT_TRUE(m_owner.got.empty());
        else {
            // Stops the test when nothing was noted, because the next line reads the first entry.
            ASSERT_FALSE(m_owner.got.empty());
            EXPECT_EQ(m_owner.got[0].first, FOWM_TAB_QUERYCHANGE);
            // An accepted click gives exactly two notes in this order: the query, then the
            // selection with the new index. After a refusal the second one must be missing.
            const bool selected = m_owner.got.size() == 2 && m_owner.got[1].first == FOWM_TAB_SELECTED &&
                                  m_owner.got[1].second == static_cast<WPARAM>(c.nCurrent);
            EXPECT_EQ(selected, !c.bRefuse);
        }
    }
}

// A menu request needs three things together: the click lands on a tab, the owner accepts the
// change, and neither Ctrl nor Shift is held.
TEST_F(TabStrip, ARightClickSelectsAndAsksForTheMenuOnlyWhenTheTabBecameCurrent)
{
    ASSERT_EQ(m_strip.m_nCurrent, 0);
    struct Case {
        UINT nFlags;
        int x;
        BOOL bRefuse;
        int nCurrent;
        bool bMenu;
    };
    // The state carries over from row to row: tab 1 becomes current in the fourth row and stays so
    // to the end. The Ctrl, Shift and button rows do not refuse, so the missing menu there comes
    // from the key or the position and not from the owner.
    const Case cases[] = {
        {0, 75, TRUE, 0, false},   // the owner refuses even the current tab: no menu
        {0, 68, TRUE, 0, false},   // the slant after the buttons, refused
        {0, 120, TRUE, 0, false},  // another tab, refused
        {0, 120, FALSE, 1, true},  // tab 1 becomes current, then its menu
        {0, 120, FALSE, 1, true},  // the current tab again
        {MK_CONTROL, 75, FALSE, 1, false},
        {MK_SHIFT, 75, FALSE, 1, false},
        {0, 30, FALSE, 1, false},  // over the scroll buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " refuse " << c.bRefuse << " flags " << c.nFlags);
        m_owner.refuse = c.bRefuse;
        m_owner.menus.clear();
        m_strip.DispatchInput({WM_RBUTTONDOWN, MK_RBUTTON | c.nFlags, CPoint(c.x, 8)});
        PumpTabStrip();
        EXPECT_EQ(m_strip.m_nCurrent, c.nCurrent);
        // Checked as a hard condition because the entry is read below when a menu is expected.
        ASSERT_EQ(m_owner.menus.size(), c.bMenu ? 1u : 0u);
        if (c.bMenu) {
            CPoint pt(c.x, 8);
            m_strip.ClientToScreen(&pt);
            // The request names the strip as the window and packs the click position in screen
            // coordinates into the second parameter, so the client point is converted before
            // comparing.
            EXPECT_EQ(m_owner.menus[0].first, reinterpret_cast<WPARAM>(m_strip.GetSafeHwnd()));
            EXPECT_EQ(m_owner.menus[0].second, MAKELPARAM(pt.x, pt.y));
        }
    }
}

// Ctrl marks a single tab and Shift marks a range, both without changing the current tab. Plain
// clicks then show when the marks survive.
TEST_F(TabStrip, CtrlAndShiftClicksMultiSelect)
{
    // Tab 3 starts at 220, which is outside the fixture's 200 pixels, so the strip is widened to
    // make it clickable.
    m_strip.MoveWindow(0, 0, 400, 17);
    m_strip.m_nCurrent = 0;
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, CPoint(120, 8)});  // tab 1
    m_strip.DispatchInput({WM_LBUTTONUP, MK_CONTROL, CPoint(120, 8)});
    EXPECT_TRUE(m_strip.GetTabItem(1)->m_bMultiSelected);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CPoint(230, 8)});  // tab 3
    m_strip.DispatchInput({WM_LBUTTONUP, MK_SHIFT, CPoint(230, 8)});
    // The range runs from tab 1, the one marked with Ctrl, to tab 3. Had it started at the current
    // tab, tab 0 would be marked as well.
    const BOOL after[] = {FALSE, TRUE, TRUE, TRUE};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_strip.GetTabItem(i)->m_bMultiSelected, after[i]) << i;
    EXPECT_EQ(m_strip.m_nCurrent, 0);
    // A plain click on a multi-selected tab keeps the marks; on another tab it clears them.
    m_strip.SelectTabAt(120, 8);
    EXPECT_TRUE(m_strip.GetTabItem(3)->m_bMultiSelected);
    m_strip.SelectTabAt(75, 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(m_strip.GetTabItem(i)->m_bMultiSelected) << i;
}

// Removing the current tab resets both the selection and the scroll position to 0, and does not
// move on to a neighbour. The later tabs close the gap, so the caption Tab3 is then found at index
// 2.
TEST_F(TabStrip, RemovingTheCurrentTabGoesBackToTheStart)
{
    m_strip.m_nFirstVisible = 2;
    m_strip.m_nCurrent = 2;
    m_strip.RemoveTab(2);
    EXPECT_EQ(m_strip.m_nCurrent, 0);
    EXPECT_EQ(m_strip.m_nFirstVisible, 0);
    EXPECT_EQ(m_strip.GetTabCount(), 3);
    EXPECT_EQ(m_strip.FindTabByCaption(u"Tab3"), 2);
    EXPECT_EQ(m_strip.FindTabByCaption(u"Tab2"), -1);
}

// Covers the width and the fill of the current tab, which are the two things that change when a
// tab is selected.
TEST_F(TabStrip, TheCurrentTabIsMeasuredBoldAndPaintsWhite)
{
    // Replaces the fixture's fixed widths with measured ones, since this test is about the
    // measuring itself.
    for (int i = 0; i < 4; ++i)
        m_strip.RecalcTabWidth(i);
    const int nWidth = m_strip.GetTabItem(1)->m_nWidth;
    EXPECT_GT(nWidth, 7);
    m_strip.m_nCurrent = 1;
    m_strip.RecalcTabWidth(1);
    // The width is the same whether or not the tab is current. Selecting a tab therefore does not
    // push its neighbours sideways.
    EXPECT_EQ(m_strip.GetTabItem(1)->m_nWidth, nWidth);
    m_strip.Invalidate();
    m_strip.UpdateWindow();
    QImage image;
    m_strip.GrabClient(image);
    ASSERT_FALSE(image.isNull());
    // Inside the current tab, below its top edge and clear of the caption's middle.
    const int x = m_strip.GetTabLeft(1) + 9;
    // The mask removes the alpha byte, which QImage puts above the colour, so that white compares
    // as 0xFFFFFF.
    EXPECT_EQ(QColor(image.pixel(x, 14)).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

// Paints the strip once themed and once plain and compares sample points with colours computed
// from the global resources, so no colour value is fixed in the test.
TEST_F(TabStrip, TabsBackgroundAndButtonsTakeTheSchemeColours)
{
    FOGlobalResources& g = FOGetGlobalResources();
    // The flag is global and read by other painting code. The guard puts the old value back on
    // each way out, including a failed assertion, so later tests do not run in the wrong scheme.
    ScopedRestore<BOOL> themed(g.m_bThemedDrawing, g.m_bThemedDrawing);
    // At 400 pixels the tabs end at 314, which leaves free background at x = 380.
    m_strip.MoveWindow(0, 0, 400, 17);
    // Allows 8 per channel, because the sampled rows need not carry the end colours of the
    // gradient exactly. The exact check by row follows further down.
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    };
    // In the plain scheme the top and bottom colours are the same, so the same two background
    // checks also prove a flat fill.
    const struct {
        BOOL bThemed;
        COLORREF crBackTop, crBackBottom, crButton;
    } cases[] = {
        {TRUE, FOScaleColor(g.GetDerivedColor(14), 130), g.GetDerivedColor(9), FOScaleColor(g.GetDerivedColor(9), 110)},
        {FALSE, g.GetDerivedColor(10), g.GetDerivedColor(10), g.m_crBtnFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bThemed);
        g.m_bThemedDrawing = c.bThemed;
        m_strip.Invalidate();
        m_strip.UpdateWindow();
        QImage image;
        m_strip.GrabClient(image);
        ASSERT_FALSE(image.isNull());
        const auto at = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            // QImage keeps red in the higher byte and COLORREF in the lowest, so the channels are
            // put together again and not compared as raw numbers.
            return RGB(qRed(p), qGreen(p), qBlue(p));
        };
        // Tab 0 is current and white; the others are filled with the scheme's second tab colour.
        EXPECT_EQ(at(m_strip.GetTabLeft(0) + 10, 3), RGB(255, 255, 255));
        EXPECT_EQ(at(m_strip.GetTabLeft(1) + 10, 3), FOScaleColor(g.GetDerivedColor(15), 130));
        // Right of the last tab, the background.
        EXPECT_TRUE(near(at(380, 1), c.crBackTop)) << std::hex << at(380, 1);
        EXPECT_TRUE(near(at(380, 16), c.crBackBottom)) << std::hex << at(380, 16);
        // The face of a scroll button, clear of its glyph and edges.
        EXPECT_EQ(at(12, 13), c.crButton);
        // Themed, each row of the background is the row of the gradient from the top colour to
        // the bottom one, below the black line on top.
        if (c.bThemed) {
            // The reference has the same size as the strip and is filled by the kit's own gradient
            // function, so both go through the same rounding and rows 1 to 16 can be compared for
            // equality.
            CImageDC ref(400, 17);
            FODrawTwoColorGradient(&ref, CRect(0, 1, 400, 17), &c.crBackTop, &c.crBackBottom, TRUE);
            for (int y = 1; y < 17; ++y)
                EXPECT_EQ(at(380, y), ref.GetPixel(380, y)) << y;
        }
    }
}

}  // namespace

#include "palette/fowndhelpers.h"
#include "scrollbar.h"

// A window without a scroll bar and a null window both read as 0, while a window with a bar gives
// its real position.
TEST(WndHelpers, ScrollPositionOfABarAndOfNone)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"bars", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &parent, 1));
    EXPECT_EQ(FOGetScrollInfoPos(&plain, SB_VERT, FALSE), 0);
    EXPECT_EQ(FOGetScrollInfoPos(&plain, SB_VERT, TRUE), 0);
    EXPECT_EQ(FOGetScrollInfoPos(nullptr, SB_VERT, FALSE), 0);
    CWnd scrolled;
    ASSERT_TRUE(scrolled.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VSCROLL, CRect(0, 0, 50, 50), &parent, 2));
    // The range goes in before the position, because a scroll position is limited to the range in
    // force when it is set. 42 fits into 0 to 100.
    scrolled.SetScrollRange(SB_VERT, 0, 100, FALSE);
    scrolled.SetScrollPos(SB_VERT, 42);
    EXPECT_EQ(FOGetScrollInfoPos(&scrolled, SB_VERT, FALSE), 42);
    EXPECT_TRUE(FOIsOleInitialized());
}

// ---- The tab strip with icons of the tab page control.

namespace {

// The strip's parent: notes the change records, double clicks and re-clicks.
class IconStripOwner : public CWnd {
public:
    IconStripOwner() { CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 600, 100), nullptr, 0); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message >= FOWM_TABCTRL_SELCHANGED && message <= FOWM_TABCTRL_RECLICK) {
            // The second parameter points to a record only for a selection change, so it is cast
            // for that message alone. The old index is copied during the call and the pointer is
            // not kept.
            const auto* rec = message == FOWM_TABCTRL_SELCHANGED ? reinterpret_cast<const FOTabChangeRecord*>(lParam) : nullptr;
            got.push_back({message, static_cast<int>(wParam), rec ? rec->nOldIndex : -2});
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    // nOld is -2 for messages without a record. That keeps them apart from -1, which a change
    // record carries when no tab was selected before.
    struct Note {
        UINT message;
        int nIndex, nOld;
        // Lets the tests compare whole notes, and vectors of them, with one expectation.
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> got;
};

class IconStrip : public ::testing::Test {
protected:
    // Creates a strip above the pages and fits its captions to cx. The layout is recalculated
    // after the tabs are added, so the captions a test sees may already be shortened when cx is
    // small.
    void Make(const std::vector<const char16_t*>& captions, int cx = 500, int cy = 30)
    {
        ASSERT_TRUE(m_strip.Create(WS_VISIBLE | CFOTabWndBuddy::kTop, CRect(0, 0, cx, cy), &m_owner, 52514));
        for (const char16_t* c : captions)
            m_strip.AppendTab(nullptr, CString(c), nullptr);
        m_strip.MoveWindow(0, 0, cx, cy);
        m_strip.RecalcLayout();
    }
    // Turns the missing selection into -1, so that tests can compare one number.
    int Selected() const
    {
        int n = -1;
        return m_strip.GetCurSel(n) ? n : -1;
    }
    // Returns the captions as they are displayed, possibly cut. The full text stays in m_strFull.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_strip.GetTabCount(); ++i)
            out.push_back(m_strip.GetTabAt(i)->m_strDisplay.ToUtf8());
        return out;
    }
    IconStripOwner m_owner;
    CFOTabWndBuddy m_strip;
};

}  // namespace

// Walks the fitting through its stages: full captions, dots, dots with characters taken off, and
// no captions. The same strip is refitted each time, so the stage before a call is part of what is
// tested.
TEST_F(IconStrip, CaptionsFitInFullOrShrinkFromTheWidest)
{
    Make({u"Alphabet", u"Beta", u"OK", u"A"});
    int nFull = 0, nIcons = 0;
    // TRUE measures the full captions and FALSE the ones shown at the moment. The fitting needs 12
    // pixels beyond the measured length, so nFull + 12 is the smallest width at which everything
    // fits.
    m_strip.MeasureAllTabs(nFull, nIcons, TRUE);
    // Room for everything: full captions, no tooltips.
    m_strip.FitTextToLength(nFull, nIcons, nFull + 12);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Alphabet", "Beta", "OK", "A"}));
    CString strTip;
    CRect rc;
    m_strip.GetTabRect(0, &rc);
    // No tooltip is offered for a caption that is fully visible. Otherwise the result is the tab's
    // index plus one, as the later checks for tabs 0 and 1 show with 1 and 2.
    EXPECT_EQ(m_strip.OnToolHitTest(rc.CenterPoint(), strTip), -1);

    // No room at all: dots for three characters and more; one and two stay whole.
    m_strip.FitTextToLength(nFull, nIcons, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"...", "...", "OK", "A"}));
    int nDotted = 0;
    m_strip.MeasureAllTabs(nDotted, nIcons, FALSE);

    // Dots that fit where the full captions do not: the dots stay, each with its tooltip; one
    // pixel more than the full captions need: they come back.
    m_strip.FitTextToLength(nFull, nIcons, nDotted + 12);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"...", "...", "OK", "A"}));
    EXPECT_EQ(m_strip.GetTabAt(0)->m_bShortened, 1);
    // Replacing OK by three dots would not make it shorter, so it is left whole and is not marked
    // as shortened.
    EXPECT_EQ(m_strip.GetTabAt(2)->m_bShortened, 0);
    m_strip.FitTextToLength(nFull, nIcons, nFull + 11);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"...", "...", "OK", "A"}));
    m_strip.FitTextToLength(nFull, nIcons, nFull + 12);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Alphabet", "Beta", "OK", "A"}));
    EXPECT_EQ(m_strip.GetTabAt(0)->m_bShortened, 0);

    // One pixel short of the dots: the widest shown caption loses its last character.
    m_strip.FitTextToLength(nFull, nIcons, 0);
    // Read while the dots are shown, because the widest tab is judged by its displayed text.
    // Depending on the font, that may be a dotted tab or OK, so the test asks for it and does not
    // assume an index.
    const int nWidest = m_strip.GetWidestTab();
    const std::vector<std::string> dotted = Shown();
    m_strip.FitTextToLength(nFull, nIcons, nDotted + 11);
    std::vector<std::string> expected = dotted;
    expected[static_cast<size_t>(nWidest)].pop_back();
    EXPECT_EQ(Shown(), expected);
    // Holds for both outcomes: OK is either untouched or has become O.
    EXPECT_TRUE(std::string("OK").starts_with(Shown()[2]));
    EXPECT_TRUE(m_strip.GetShowText());
    // The cut caption's tooltip is the whole caption.
    m_strip.GetTabRect(0, &rc);
    EXPECT_EQ(m_strip.OnToolHitTest(rc.CenterPoint(), strTip), 1);
    EXPECT_EQ(strTip.ToUtf8(), "Alphabet");

    // Less room than the icons take: no captions at all.
    m_strip.FitTextToLength(nFull, nIcons, nIcons);
    EXPECT_FALSE(m_strip.GetShowText());

    // From room for everything straight to none: every hidden caption of three characters or
    // more has its tooltip.
    m_strip.FitTextToLength(nFull, nIcons, nFull + 12);
    // The dotted stage is skipped here, so the marks that the tooltips depend on have to be set on
    // the direct way from full captions to none as well.
    m_strip.FitTextToLength(nFull, nIcons, nIcons);
    EXPECT_FALSE(m_strip.GetShowText());
    m_strip.GetTabRect(1, &rc);
    EXPECT_EQ(m_strip.OnToolHitTest(rc.CenterPoint(), strTip), 2);
    EXPECT_EQ(strTip.ToUtf8(), "Beta");
}

// Starts with a strip too narrow even for comfort and then picks a width between the two stages.
TEST_F(IconStrip, ANarrowStripCutsCaptionsUntilTheyFit)
{
    Make({u"First page", u"Second page", u"Third"}, 60);
    // Each caption may have lost some or all of its dots, so any beginning of the three dots is
    // accepted, the empty one included.
    for (const std::string& s : Shown())
        EXPECT_TRUE(std::string("...").starts_with(s)) << s;
    int nLength = 0, nIcons = 0;
    m_strip.MeasureAllTabs(nLength, nIcons, FALSE);
    // When captions are hidden altogether the measured text says nothing about the width used, so
    // the bound applies only while they are shown.
    if (m_strip.GetShowText()) {
        EXPECT_LE(nLength + 12, 60);
    }
    CRect rc;
    m_strip.GetTabRect(2, &rc);
    EXPECT_LE(rc.right, 60);
    // Wide enough for the dots, not for the full captions: dotted tabs, all within the strip.
    int nFull = 0, nDotted = 0;
    m_strip.MeasureAllTabs(nFull, nIcons, TRUE);
    m_strip.FitTextToLength(nFull, nIcons, 0);
    m_strip.MeasureAllTabs(nDotted, nIcons, FALSE);
    // Makes sure that there is a real gap between the two stages; without it the width chosen next
    // would prove nothing.
    ASSERT_LT(nDotted + 12, nFull);
    // With a dotted length of 60 and a full length of 180 this gives 132. The dots need 72 and
    // fit, while the full captions would need 192.
    const int cx = (nDotted + nFull) / 2 + 12;
    m_strip.MoveWindow(0, 0, cx, 30);
    m_strip.RecalcLayout();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"...", "...", "..."}));
    m_strip.GetTabRect(2, &rc);
    EXPECT_LE(rc.right, cx);
}

// Right and Down move forward, Left and Up move back, and disabled tabs are passed over without
// wrapping around.
TEST_F(IconStrip, ArrowsSkipDisabledTabsAndStopAtTheEnds)
{
    Make({u"A", u"B", u"C", u"D", u"E"});
    m_strip.EnableTab(1, FALSE);
    m_strip.EnableTab(3, FALSE);
    m_strip.SelectTab(2);
    // From tab 2, Right skips 3 and reaches 4, where Down has nowhere to go. Left returns to 2, Up
    // skips 1 and reaches 0, and the last Left stays there.
    const std::pair<UINT, int> keys[] = {{VK_RIGHT, 4}, {VK_DOWN, 4}, {VK_LEFT, 2}, {VK_UP, 0}, {VK_LEFT, 0}};
    m_owner.got.clear();
    for (const auto& [nKey, nSel] : keys) {
        m_strip.SendMessage(WM_KEYDOWN, nKey, 0);
        EXPECT_EQ(Selected(), nSel) << nKey;
    }
    // Only the three moves were told.
    ASSERT_EQ(m_owner.got.size(), 3u);
    EXPECT_EQ(m_owner.got[0], (IconStripOwner::Note{FOWM_TABCTRL_SELCHANGED, 4, 2}));

    // Neither the mouse selects a disabled tab.
    CRect rc;
    m_strip.GetTabRect(1, &rc);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON, rc.CenterPoint()});
    m_strip.DispatchInput({WM_LBUTTONUP, 0, rc.CenterPoint()});
    EXPECT_EQ(Selected(), 0);
}

// Three gestures on one tab must each give exactly one note: a first click selects, a second one
// is a re-click and a double click has its own message.
TEST_F(IconStrip, ClickingTheSelectedTabSendsTheReclickOnly)
{
    Make({u"One", u"Two", u"Three"});
    CRect rc;
    m_strip.GetTabRect(1, &rc);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON, rc.CenterPoint()});
    m_strip.DispatchInput({WM_LBUTTONUP, 0, rc.CenterPoint()});
    // The tab is now selected and drawn raised, so its rectangle has changed and is read again
    // before the next click.
    m_strip.GetTabRect(1, &rc);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON, rc.CenterPoint()});
    m_strip.DispatchInput({WM_LBUTTONUP, 0, rc.CenterPoint()});
    m_strip.DispatchInput({WM_LBUTTONDBLCLK, MK_LBUTTON, rc.CenterPoint()});
    // The old index of -1 in the first note shows that adding tabs did not select one.
    const std::vector<IconStripOwner::Note> expected{{FOWM_TABCTRL_SELCHANGED, 1, -1},
                                                     {FOWM_TABCTRL_RECLICK, 1, -2},
                                                     {FOWM_TABCTRL_DBLCLK, 1, -2}};
    EXPECT_EQ(m_owner.got, expected);
}

// Covers removal at, before and after the selected tab, and finally an empty strip.
TEST_F(IconStrip, RemovingTabsKeepsASelection)
{
    Make({u"A", u"B", u"C", u"D"});
    struct Case {
        int nSelect, nRemove, nSelected;
    };
    // The selected last tab: the new last; one before the selection: the same tab, one index
    // less, and still a change record; one after it: nothing moves.
    const Case cases[] = {{3, 3, 2}, {2, 0, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRemove);
        m_strip.SelectTab(c.nSelect);
        // Taken before the removal, since the tab at that index may be gone or replaced
        // afterwards.
        const CString strKept = m_strip.GetTabAt(c.nSelect)->m_strFull;
        m_owner.got.clear();
        m_strip.RemoveTab(c.nRemove);
        EXPECT_EQ(Selected(), c.nSelected);
        EXPECT_TRUE(m_strip.GetTabAt(c.nSelected)->m_bSelected);
        if (c.nRemove < c.nSelect) {
            EXPECT_EQ(m_strip.GetTabAt(c.nSelected)->m_strFull, strKept);
            ASSERT_EQ(m_owner.got.size(), 1u);
            // The selected tab is still the same one, but its index went from 2 to 1, and an owner
            // that keeps indexes has to hear of it.
            EXPECT_EQ(m_owner.got[0].message, FOWM_TABCTRL_SELCHANGED);
        }
        if (c.nRemove > c.nSelect) {
            EXPECT_TRUE(m_owner.got.empty());
        }
        // Brings the strip back to four tabs for the next row.
        m_strip.AppendTab(nullptr, CString(u"X"), nullptr);
    }
    while (m_strip.GetTabCount() > 0)
        m_strip.RemoveTab(0);
    EXPECT_EQ(Selected(), -1);
}

// Pins the pixel layout of a 30-pixel strip with and without the raised active tab.
TEST_F(IconStrip, RaisedSelectionStandsOutOfTheStrip)
{
    Make({u"A", u"B"}, 300, 30);
    m_strip.SelectTab(0);
    CRect rcSel, rcOther;
    m_strip.GetTabRect(0, &rcSel);
    m_strip.GetTabRect(1, &rcOther);
    // The normal tab runs from 5 to 27. The raised one keeps the same bottom and starts 3 pixels
    // higher, at 2, which makes it 25 high.
    EXPECT_EQ(rcOther.Height(), 22);
    EXPECT_EQ(rcOther.bottom, 27);  // a strip above the pages: 3 pixels from its bottom
    EXPECT_EQ(rcSel.Height(), 25);
    EXPECT_EQ(rcSel.top, rcOther.top - 3);
    // The tabs have no icon, so the width is the text plus three gaps of 6, which is the text plus
    // 18.
    EXPECT_EQ(rcSel.Width(), 6 + m_strip.MeasureTabText(0, FALSE) + 6 + 6);
    m_strip.SetRaiseActiveTab(FALSE, TRUE);
    m_strip.GetTabRect(0, &rcSel);
    m_strip.GetTabRect(1, &rcOther);
    // Without raising, no room is kept for a taller tab, so both tabs share one top and are 26
    // high.
    EXPECT_EQ(rcOther.Height(), 26);
    EXPECT_EQ(rcSel.Height(), 26);
    EXPECT_EQ(rcSel.top, rcOther.top);
}

// Counts pixels inside the disabled tab. The embossed caption must show the highlight colour and
// no pure black.
TEST_F(IconStrip, DisabledTabsAreDrawnEmbossed)
{
    Make({u"Enabled", u"Disabled"}, 300, 30);
    m_strip.SelectTab(0);
    m_strip.EnableTab(1, FALSE);
    m_owner.ShowWindow(SW_SHOW);
    m_strip.ShowWindow(SW_SHOW);
    m_strip.Invalidate();
    m_strip.UpdateWindow();
    QImage img;
    m_strip.GrabClient(img);
    ASSERT_FALSE(img.isNull());
    CRect rc;
    m_strip.GetTabRect(1, &rc);
    int nText = 0, nHilite = 0;
    const QRgb hilite = qRgb(GetRValue(GetSysColor(COLOR_BTNHIGHLIGHT)), GetGValue(GetSysColor(COLOR_BTNHIGHLIGHT)),
                             GetBValue(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // Three pixels are left out on each side, because the tab's outline has black and highlight
    // lines of its own that would be counted as text.
    for (int y = rc.top + 3; y < rc.bottom - 3; ++y)
        for (int x = rc.left + 3; x < rc.right - 3; ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            nText += p == (qRgb(0, 0, 0) & 0xFFFFFF);
            nHilite += p == (hilite & 0xFFFFFF);
        }
    EXPECT_EQ(nText, 0);  // no plain black caption
    EXPECT_GT(nHilite, 0);
}

namespace {

// A strip on one side with two tabs, drawn; its client picture.
QImage IconStripPicture(CWnd& owner, DWORD dwSide, BOOL bFlat, BOOL bNoPageFrame, COLORREF crBack, CFOTabWndBuddy& strip)
{
    // Strips at the left and right run downwards, so their long side of 300 is the height. The
    // short side is 40 in either direction.
    const bool bSide = dwSide == CFOTabWndBuddy::kLeft || dwSide == CFOTabWndBuddy::kRight;
    const CRect rc(0, 0, bSide ? 40 : 300, bSide ? 300 : 40);
    // A null image reports the failure, and the callers assert on it. The strip is passed in by
    // the caller so that it still exists afterwards and its tab rectangles can be read.
    if (!strip.Create(WS_VISIBLE | dwSide, rc, &owner, 52514))
        return QImage();
    strip.SetBackgroundColor(crBack, FALSE);
    strip.SetFlatLook(bFlat, FALSE);
    strip.SetNoPageFrame(bNoPageFrame, FALSE);
    strip.AppendTab(nullptr, CString(u"Alpha"), nullptr);
    strip.AppendTab(nullptr, CString(u"Beta"), nullptr);
    strip.RecalcLayout();
    owner.ShowWindow(SW_SHOW);
    strip.Invalidate();
    strip.UpdateWindow();
    QImage img;
    strip.GrabClient(img);
    return img;
}

// Gives the pixel as a COLORREF, the form in which the kit's colours are held.
COLORREF IconStripPixel(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace

// Tabs are lit from the top left: highlight on the sides facing up or left, black with a shadow
// line inside on those facing down or right; the side towards the pages stays open.
TEST_F(IconStrip, TabOutlinesAreLitFromTheTopLeft)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF H = g.m_crBtnHilite, S = g.m_crBtnShadow, K = RGB(0, 0, 0);
    // Each pass makes its own strip, which is destroyed at the end of the pass, so strips with the
    // same control id do not pile up under the owner.
    for (DWORD dwSide : {CFOTabWndBuddy::kTop, CFOTabWndBuddy::kBottom, CFOTabWndBuddy::kLeft, CFOTabWndBuddy::kRight}) {
        SCOPED_TRACE(dwSide);
        CFOTabWndBuddy strip;
        const QImage img = IconStripPicture(m_owner, dwSide, FALSE, FALSE, GetSysColor(COLOR_BTNFACE), strip);
        ASSERT_FALSE(img.isNull());
        CRect r;
        strip.GetTabRect(1, &r);
        // The outline ends one pixel before the rectangle's right edge on a bottom strip and two
        // before its lower edge on a right-hand strip. The rectangle is trimmed to match, so the
        // sample points fall on the drawn lines.
        if (dwSide == CFOTabWndBuddy::kBottom)
            r.right -= 1;
        if (dwSide == CFOTabWndBuddy::kRight)
            r.bottom -= 2;
        const CPoint c = r.CenterPoint();
        struct Side {
            DWORD dwOpenOn;  // the strip side for which this side is the open one
            CPoint pt, inside;
            COLORREF cr, crInside;
        };
        // The samples lie in the middle of each side, away from the corners. For a strip above the
        // pages the entry with kTop, the lower side, is skipped, which leaves three sides to
        // check. The inner colour counts only for the black sides, so it is 0 for the others.
        const Side sides[] = {
            {CFOTabWndBuddy::kRight, CPoint(r.left, c.y), CPoint(r.left + 1, c.y), H, 0},
            {CFOTabWndBuddy::kBottom, CPoint(c.x, r.top), CPoint(c.x, r.top + 1), H, 0},
            {CFOTabWndBuddy::kLeft, CPoint(r.right - 1, c.y), CPoint(r.right - 2, c.y), K, S},
            {CFOTabWndBuddy::kTop, CPoint(c.x, r.bottom - 1), CPoint(c.x, r.bottom - 2), K, S},
        };
        for (const Side& s : sides) {
            if (s.dwOpenOn == dwSide)
                continue;
            SCOPED_TRACE(testing::Message() << "at " << s.pt.x << "," << s.pt.y);
            EXPECT_EQ(IconStripPixel(img, s.pt.x, s.pt.y), s.cr);
            if (s.cr == K) {
                EXPECT_EQ(IconStripPixel(img, s.inside.x, s.inside.y), s.crInside);
            }
        }
    }
}

// The edge along the pages: four one-pixel lines across the strip, by side, flat look and page
// frame; lines not drawn show the background.
TEST_F(IconStrip, ThePageEdgeRunsAcrossTheStripInItsColours)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    // B is a colour that differs from the other four, so a line that was not drawn can be
    // recognised by it.
    const COLORREF F = g.m_crBtnFace, H = g.m_crBtnHilite, S = g.m_crBtnShadow, K = RGB(0, 0, 0), B = RGB(1, 2, 3);
    struct Case {
        DWORD dwSide;
        BOOL bFlat, bNoPageFrame;
        std::vector<COLORREF> lines;  // from the top (or left) one
    };
    const Case cases[] = {
        {CFOTabWndBuddy::kBottom, FALSE, FALSE, {F, F, S, K}}, {CFOTabWndBuddy::kBottom, FALSE, TRUE, {H, F, S, K}},
        {CFOTabWndBuddy::kBottom, TRUE, FALSE, {B, B, F, K}},  {CFOTabWndBuddy::kBottom, TRUE, TRUE, {H, F, F, K}},
        {CFOTabWndBuddy::kTop, FALSE, FALSE, {H, F, F, F}},    {CFOTabWndBuddy::kTop, TRUE, FALSE, {K, B, B, B}},
        {CFOTabWndBuddy::kTop, FALSE, TRUE, {H, F, S, K}},     {CFOTabWndBuddy::kTop, TRUE, TRUE, {K, B, S, K}},
        {CFOTabWndBuddy::kLeft, FALSE, FALSE, {H, F, F, F}},   {CFOTabWndBuddy::kRight, FALSE, TRUE, {H, F, S, K}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.dwSide << " flat " << c.bFlat << " no frame " << c.bNoPageFrame);
        CFOTabWndBuddy strip;
        const QImage img = IconStripPicture(m_owner, c.dwSide, c.bFlat, c.bNoPageFrame, B, strip);
        ASSERT_FALSE(img.isNull());
        const int w = img.width(), h = img.height();
        // The edge lies on the side that touches the pages. In a 300 by 40 picture a top strip is
        // sampled at x = 295 and y = 36 to 39, a bottom strip at y = 0 to 3. For the side strips
        // the two axes change places.
        for (int i = 0; i < 4; ++i) {
            // Past the tabs, at the far end of the strip.
            const CPoint pt = c.dwSide == CFOTabWndBuddy::kBottom ? CPoint(w - 5, i)
                              : c.dwSide == CFOTabWndBuddy::kTop  ? CPoint(w - 5, h - 4 + i)
                              : c.dwSide == CFOTabWndBuddy::kLeft ? CPoint(w - 4 + i, h - 5)
                                                                  : CPoint(i, h - 5);
            EXPECT_EQ(IconStripPixel(img, pt.x, pt.y), c.lines[static_cast<size_t>(i)]) << i;
        }
    }
}

// ---- Real windows on an X server: the template library's tab control and the tree.

namespace {

// These tests send real mouse and key events through the X server, so they check the path from the
// display to the control and not just direct calls.
class XDisplayTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping, as opposed to failing, keeps the suite usable on machines without a display.
        // The offscreen platform has no screen that the tools could click on or photograph.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"tabs", WS_POPUP | WS_VISIBLE, CRect(50, 50, 550, 400), nullptr, 0));
        QWidget* w = m_host.GetWidget();
        w->activateWindow();
        w->raise();
        // The pointer events go to whatever is on the screen at that spot, so clicking before the
        // window is exposed would miss it.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(200);
    }
    // Takes the point by value, since it is converted to screen coordinates in place and the
    // caller's copy must keep its client coordinates.
    void Click(CWnd& w, CPoint pt, bool bShift = false)
    {
        w.ClientToScreen(&pt);
        const auto N = [](int v) { return QString::number(v); };
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x), N(pt.y)});
        // Gives the window time to handle the pointer's arrival before the button goes down.
        xdisplay::Pump(60);
        if (bShift)
            xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        // The key is held in the X server, not in this program, so it must be released here or it
        // would affect later clicks.
        if (bShift)
            xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")});
        xdisplay::Pump(300);
    }
    // The screen shows exactly what the window grabs.
    void ExpectScreenShowsGrab(CWnd& w, const QString& name)
    {
        QWidget* widget = w.GetWidget();
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_tabs_%1_grab.png").arg(name);
        const QString shotFile = dir + QStringLiteral("/qv_tabs_%1_shot.png").arg(name);
        // Saved without an alpha channel, so that the comparison with the screen picture is about
        // colours alone.
        ASSERT_TRUE(widget->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
        const QPoint o = widget->mapToGlobal(QPoint(0, 0));
        // Cuts the widget's area out of the whole screen. A widget of 300 by 300 at 50,50 gives
        // 300x300+50+50. The +repage option drops the remembered offset, so both pictures have the
        // same origin.
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(widget->width()).arg(widget->height()).arg(o.x()).arg(o.y()),
                        QStringLiteral("+repage"), shotFile});
        QString compared;
        // The AE metric is the number of pixels that differ, so 0 means identical pictures. The
        // null: target discards the difference image, as only the number is wanted.
        xdisplay::Tool(QStringLiteral("compare"),
                       {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")},
                       &compared);
        EXPECT_EQ(compared.trimmed(), QStringLiteral("0")) << name.toStdString();
    }
    IconStripOwner m_notify;
    CWnd m_host;
};

}  // namespace

// Sets the control up with a full set of display options, clicks a tab with the real pointer and
// checks the page, the notification, the layout and the picture on the screen.
TEST_F(XDisplayTabs, TheTemplateLibraryConfigurationSwitchesPagesOnAClick)
{
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&m_host, WS_VISIBLE | CFOTabCtrl::kTabsTop, 1000));
    // Sends the change records to m_notify and not to the host window, which does not record them.
    tabs.SetNotifyWnd(&m_notify);
    tabs.MoveWindow(CRect(0, 0, 500, 350));
    CStatic pages[3];
    const char16_t* const names[] = {u"Forms", u"Labels", u"Empty"};
    for (int i = 0; i < 3; ++i) {
        // The pages are created hidden, so the visibility seen later comes from the tab control.
        ASSERT_TRUE(pages[i].Create(names[i], WS_CHILD, CRect(0, 0, 10, 10), &tabs));
        tabs.AppendTab(&pages[i], names[i]);
    }
    tabs.ActivateTab(0);
    CFOTabWndBuddy* pStrip = tabs.GetStrip();
    pStrip->SetIconSize(32);
    tabs.SetDisplayOption(40, TRUE);
    tabs.SetHorizontalTabText(TRUE, TRUE);
    tabs.SetLayoutOption(FALSE, TRUE);
    pStrip->SetRaiseActiveTab(TRUE, TRUE);
    pStrip->SetNoPageFrame(TRUE, TRUE);
    pStrip->SetBackgroundColor(RGB(255, 255, 255), TRUE);
    tabs.SetStripSetting(TRUE, TRUE);
    xdisplay::Pump(200);
    // Activating tab 0 and changing the options may have left notes; the test counts those from
    // the click.
    m_notify.got.clear();

    CRect rcTab;
    pStrip->GetTabRect(2, &rcTab);
    Click(*pStrip, rcTab.CenterPoint());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pages[2].IsWindowVisible(); }));
    EXPECT_FALSE(pages[0].IsWindowVisible());
    ASSERT_EQ(m_notify.got.size(), 1u);
    EXPECT_EQ(m_notify.got[0], (IconStripOwner::Note{FOWM_TABCTRL_SELCHANGED, 2, 0}));
    CRect rcInside, rcPage;
    tabs.GetInsideRect(&rcInside);
    EXPECT_EQ(rcInside.top, 41);  // the 40-pixel strip with the raised tab
    pages[2].GetWindowRect(&rcPage);
    // The window rectangle is in screen coordinates and the inside rectangle in those of the
    // control, so one is converted before they are compared.
    tabs.ScreenToClient(&rcPage);
    EXPECT_EQ(rcPage.TopLeft(), rcInside.TopLeft());
    xdisplay::Pump(200);
    ExpectScreenShowsGrab(*pStrip, QStringLiteral("strip"));
}

// A plain click sets the start of the range and a Shift click its end, both with real input.
TEST_F(XDisplayTabs, AShiftClickInTheTreeSelectsTheRange)
{
    CZelTreeCtrlEx tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &m_host, 1001));
    std::vector<HTREEITEM> items;
    for (const char16_t* n : {u"one", u"two", u"three", u"four", u"five"})
        items.push_back(tree.InsertItem(n));
    xdisplay::Pump(200);
    auto labelOnScreen = [&](int i) {
        CRect rc;
        // TRUE asks for the rectangle of the label alone, so the click hits the text and not the
        // free space beside it.
        tree.GetItemRect(items[static_cast<size_t>(i)], &rc, TRUE);
        // Item-area pixels to the tree window's.
        auto* t = qobject_cast<QAbstractScrollArea*>(tree.GetWidget());
        // The item rectangle counts from the viewport, which a frame can inset within the tree's
        // widget. Without this offset the click would land slightly too high and too far left.
        const QPoint o = t ? t->viewport()->mapTo(t, QPoint(0, 0)) : QPoint();
        return CPoint(rc.CenterPoint().x + o.x(), rc.CenterPoint().y + o.y());
    };
    Click(tree, labelOnScreen(1));
    Click(tree, labelOnScreen(3), true);
    // The selection arrives through the event loop, so the test waits for three items and then
    // checks that they are items 1 to 3.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return tree.CountSelected() == 3; }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tree.GetItemState(items[static_cast<size_t>(i)], TVIS_SELECTED) != 0, i >= 1 && i <= 3) << i;
    xdisplay::Pump(200);
    ExpectScreenShowsGrab(tree, QStringLiteral("tree"));
}

// Windows added without a document each become a page, in order; a window that is a page
// already is refused and the pages stay as they were.
TEST(MultiPageTabs, PagesAddedWithoutADocumentAreKeptInOrderAndNoneTwice)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    // The models are declared before the tab window, so they are still there when it is destroyed
    // with its pages.
    CFOTabPageModel made, listed;
    CFOMultiPageTabWnd tabs;
    ASSERT_TRUE(tabs.Create(nullptr, CRect(0, 0, 400, 300), &top, 7));
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, u"first", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 40));
    ASSERT_TRUE(second.CreateEx(0, nullptr, u"second", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 41));
    EXPECT_EQ(tabs.AddPage(&first, nullptr, u"One", nullptr), &first);
    EXPECT_EQ(tabs.AddPage(&second, nullptr, u"Two", nullptr), &second);
    // The refusal is judged by the window, not by the caption: a new name does not make it a new
    // page. The count and captions below confirm that nothing was changed.
    EXPECT_EQ(tabs.AddPage(&first, nullptr, u"Again", nullptr), nullptr);
    // A page window made here takes the id after the highest of the pages.
    CFOTabPageWnd* pThird = tabs.CreatePageWnd(u"Three", nullptr, 0);
    ASSERT_NE(pThird, nullptr);
    // The pages have ids 40 and 41, so the next one is 42.
    EXPECT_EQ(pThird->GetDlgCtrlID(), 42);
    ASSERT_EQ(tabs.GetPageWndCount(), 3);
    EXPECT_EQ(tabs.GetPageCaption(0), CString(u"One"));
    EXPECT_EQ(tabs.GetPageCaption(1), CString(u"Two"));
    EXPECT_EQ(tabs.GetPageCaption(2), CString(u"Three"));
    // The first page stays active when others are added, and those remain hidden.
    EXPECT_EQ(tabs.GetActivePageIndex(), 0);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());

    // A page window added under another model than its own shows the tab's when it is made
    // the current page.
    auto* pFourth = new CFOTabPageWnd;
    // The two models let the test tell which one the page shows: its own before activation, and
    // the one given to AddPage after it.
    pFourth->SetPageModel(&made);
    ASSERT_TRUE(pFourth->CreateChildWnd(WS_CHILD, CRect(0, 0, 10, 10), &tabs, 50));
    BOOL bOwns = TRUE;
    ASSERT_EQ(tabs.AddPage(pFourth, &listed, u"Four", &bOwns), pFourth);
    // Adding the page does not touch its model yet. The switch happens in ActivatePage, at index 3
    // after the three earlier pages.
    EXPECT_EQ(pFourth->GetPageModel(), &made);
    tabs.ActivatePage(3);
    EXPECT_EQ(tabs.GetActivePageIndex(), 3);
    EXPECT_TRUE(pFourth->IsWindowVisible());
    EXPECT_EQ(pFourth->GetPageModel(), &listed);
}
