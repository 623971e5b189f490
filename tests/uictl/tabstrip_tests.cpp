// The sheet-tab strip: tab geometry and hit testing, the scroll buttons and their repeat, and
// selection with the owner's say.
#include "tabs/fotabcontrolwnd.h"
#include "support/foglobals.h"
#include "tabs/fomultipagetabwnd.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

class TabStripEnvironment : public ::testing::Environment {
public:
    // The kit's start-up initialisation, which the tab windows ask for.
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
const auto* const kTabStripEnv = ::testing::AddGlobalTestEnvironment(new TabStripEnvironment);

// A strip with tabs of given widths, a clock the test sets, and a count of its scroll steps.
class TestTabStrip : public CFOTabControlWnd {
public:
    void SetWidths(const std::vector<int>& widths)
    {
        for (size_t i = 0; i < widths.size(); ++i) {
            if (static_cast<int>(i) >= GetTabCount())
                AddTab(CString(u"Tab") + CString(std::to_string(i).c_str()), nullptr, nullptr, 0, nullptr);
            GetTabItem(static_cast<int>(i))->m_nWidth = widths[i];
        }
    }
    void ScrollTabs(int nHow) override
    {
        scrolls.push_back(nHow);
        CFOTabControlWnd::ScrollTabs(nHow);
    }
    long long GetRepeatClock() const override { return now; }
    long long now = 0;
    std::vector<int> scrolls;
};

// The strip's parent: answers the query as told and notes the notifications.
class TabStripOwner : public CWnd {
public:
    TabStripOwner() { CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 400, 100), nullptr, 0); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message >= FOWM_TAB_SELECTED && message <= FOWM_RENAME_CANCEL) {
            got.emplace_back(message, wParam);
            if (pResult)
                *pResult = message == FOWM_TAB_QUERYCHANGE && refuse ? 1 : 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    BOOL refuse = FALSE;
    std::vector<std::pair<UINT, WPARAM>> got;
};

void PumpTabStrip()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class TabStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_strip.Create(WS_VISIBLE, CRect(0, 0, 1, 1), &m_owner, 59905));
        m_strip.MoveWindow(0, 0, 200, 17);
        m_strip.SetWidths({40, 60, 30, 80});
    }
    TabStripOwner m_owner;
    TestTabStrip m_strip;
};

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
        m_strip.m_nFirstVisible = c.nFirst;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_strip.GetTabLeft(i), c.lefts[static_cast<size_t>(i)]) << i;
        for (const auto& [x, tab] : c.hits)
            EXPECT_EQ(m_strip.TabFromX(x), tab) << x;
        EXPECT_EQ(m_strip.GetLastVisibleTab(), c.nLastVisible);
        EXPECT_EQ(m_strip.GetMaxFirstTab(), 3);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m_strip.IsScrollButtonDisabled(k), c.disabled[static_cast<size_t>(k)]) << k;
    }
}

TEST_F(TabStrip, OneTabDisablesEveryButton)
{
    while (m_strip.GetTabCount() > 1)
        m_strip.RemoveTab(1);
    m_strip.GetTabItem(0)->m_nWidth = 400;  // wider than the strip
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(m_strip.IsScrollButtonDisabled(k)) << k;
        EXPECT_EQ(m_strip.ScrollButtonHitTest(k * 17 + 8, 8, -1), -1) << k;
    }
    EXPECT_TRUE(m_strip.scrolls.empty());
}

TEST_F(TabStrip, ScrollingStopsAtTheLargestUsefulFirstTab)
{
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

TEST_F(TabStrip, AHeldButtonRepeatsSoonerEachTime)
{
    m_strip.SetWidths({40, 60, 30, 80, 40, 40, 40, 40, 40, 40, 40, 40});
    const CPoint next(2 * 17 + 8, 8);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON, next});
    ASSERT_TRUE(m_strip.IsTracking());
    EXPECT_EQ(m_strip.scrolls, std::vector<int>{CFOTabControlWnd::kNext});
    std::vector<long long> ticks;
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
    const std::vector<long long> expected{200, 380, 540, 680, 900, 1000};
    EXPECT_EQ(ticks, expected);
    m_strip.DispatchInput({WM_LBUTTONUP, 0, next});
    EXPECT_FALSE(m_strip.IsTracking());
    const size_t n = m_strip.scrolls.size();
    m_strip.now = 5000;
    m_strip.OnRepeatTick();
    EXPECT_EQ(m_strip.scrolls.size(), n);
}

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
        if (c.x < 68)
            EXPECT_TRUE(m_owner.got.empty());
        else {
            ASSERT_FALSE(m_owner.got.empty());
            EXPECT_EQ(m_owner.got[0].first, FOWM_TAB_QUERYCHANGE);
            const bool selected = m_owner.got.size() == 2 && m_owner.got[1].first == FOWM_TAB_SELECTED &&
                                  m_owner.got[1].second == static_cast<WPARAM>(c.nCurrent);
            EXPECT_EQ(selected, !c.bRefuse);
        }
    }
}

TEST_F(TabStrip, CtrlAndShiftClicksMultiSelect)
{
    m_strip.MoveWindow(0, 0, 400, 17);
    m_strip.m_nCurrent = 0;
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, CPoint(120, 8)});  // tab 1
    m_strip.DispatchInput({WM_LBUTTONUP, MK_CONTROL, CPoint(120, 8)});
    EXPECT_TRUE(m_strip.GetTabItem(1)->m_bMultiSelected);
    m_strip.DispatchInput({WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CPoint(230, 8)});  // tab 3
    m_strip.DispatchInput({WM_LBUTTONUP, MK_SHIFT, CPoint(230, 8)});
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

TEST_F(TabStrip, TheCurrentTabIsMeasuredBoldAndPaintsWhite)
{
    for (int i = 0; i < 4; ++i)
        m_strip.RecalcTabWidth(i);
    const int nWidth = m_strip.GetTabItem(1)->m_nWidth;
    EXPECT_GT(nWidth, 7);
    m_strip.m_nCurrent = 1;
    m_strip.RecalcTabWidth(1);
    EXPECT_EQ(m_strip.GetTabItem(1)->m_nWidth, nWidth);
    m_strip.Invalidate();
    m_strip.UpdateWindow();
    QImage image;
    m_strip.GrabClient(image);
    ASSERT_FALSE(image.isNull());
    // Inside the current tab, below its top edge and clear of the caption's middle.
    const int x = m_strip.GetTabLeft(1) + 9;
    EXPECT_EQ(QColor(image.pixel(x, 14)).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

#include "palette/fowndhelpers.h"
#include "scrollbar.h"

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
    scrolled.SetScrollRange(SB_VERT, 0, 100, FALSE);
    scrolled.SetScrollPos(SB_VERT, 42);
    EXPECT_EQ(FOGetScrollInfoPos(&scrolled, SB_VERT, FALSE), 42);
    EXPECT_TRUE(FOIsOleInitialized());
}
