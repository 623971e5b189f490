// The generic controls: the tab control's sides, margins and tab switching, the icon list box,
// the auto-width combo box, the colour button and its data exchange, the child property sheet
// and the toolbox list window.
#include "controls/centereddialog.h"
#include "controls/colorpickerbutton.h"
#include "controls/comboboxes.h"
#include "controls/imagebutton.h"
#include "controls/zeltreectrlex.h"
#include "tabs/fotabctrl.h"
#include "controls/iconlistbox.h"
#include "tabs/propertysheetctrl.h"
#include "dialog.h"
#include "foinserttabledlg.h"
#include "docview.h"
#include "frame.h"
#include "menu.h"
#include "proxy/visualproxy.h"
#include "resource.h"
#include "support/foglobals.h"
#include "uiscript.h"
#include "winapp.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "wnd_p.h"

#include "../support/scoped_proxy.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class ControlsEnvironment : public ::testing::Environment {
public:
    // The test framework runs this once before the first test, so the widgets that the tests
    // create find an application object.
    void SetUp() override { ui::EnsureApplication(); }
};
// The initialiser registers the environment before main starts, early enough for the test run. The
// framework owns the object and deletes it, so the pointer kept here must not be deleted.
const auto* const kControlsEnv = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

std::string CtU8(const CString& s) { return s.ToUtf8(); }

// A parent window that records the WM_COMMAND codes of its children.
class CtParent : public CWnd {
public:
    // The window is made without WS_VISIBLE. Tests that need focus, key input or visible children
    // call ShowWindow themselves.
    CtParent() { CreateEx(0, nullptr, u"parent", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0); }
    // Keeps the id from the low word and the notification code from the high word as a pair, such
    // as 21 and 1 for a colour change. The base class still gets the command afterwards.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> commands;
};

// A notify window that records the tab control's selection changes with their records.
class CtTabNotify : public CWnd {
public:
    CtTabNotify() { CreateEx(0, nullptr, u"notify", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The new index comes in wParam and a record in lParam. Its values are copied during the
        // message. A missing record is stored as old index -2, so it cannot pass for -1, which the
        // tests expect when no tab was selected before.
        if (message == FOWM_TABCTRL_SELCHANGED) {
            const auto* rec = reinterpret_cast<const FOTabChangeRecord*>(lParam);
            changes.push_back({static_cast<int>(wParam), rec ? rec->nOldIndex : -2, rec ? rec->pNewPage : nullptr});
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    struct Change {
        int nNew, nOld;
        CWnd* pPage;
    };
    std::vector<Change> changes;
};

TEST(TabCtrl, StripSideThicknessAndMargins)
{
    // The strip's inner edge is the thickness plus E: 30 + 1 = 31 or 30 - 3 = 27 at the top, and
    // 400 - 30 - 1 = 369 on the right. A side value of 0 gives a strip on the right. On the free
    // sides the page keeps 6 pixels left, 7 right and 4 at the top. At the bottom it keeps 4
    // beside a top strip and 6 beside a side strip.
    struct Case {
        DWORD dwSide;
        BOOL bRaise;
        CRect rcStrip;
        CRect rcInside;
    };
    // A 400 x 300 control with a 30-pixel strip: E is 1 with raised tabs, -3 without.
    const Case cases[] = {
        {CFOTabCtrl::kTabsBottom, TRUE, CRect(6, 270, 393, 301), CRect(6, 4, 393, 269)},
        {CFOTabCtrl::kTabsTop, TRUE, CRect(6, 0, 393, 31), CRect(6, 31, 393, 296)},
        {CFOTabCtrl::kTabsTop, FALSE, CRect(6, 0, 393, 27), CRect(6, 27, 393, 296)},
        {CFOTabCtrl::kTabsLeft, TRUE, CRect(0, 4, 31, 294), CRect(31, 4, 393, 294)},
        {0, TRUE, CRect(369, 0, 400, 290), CRect(6, 4, 369, 294)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dwSide << " raise " << c.bRaise);
        CtParent parent;
        CFOTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | c.dwSide, 100));
        tabs.MoveWindow(CRect(0, 0, 400, 300));
        tabs.GetStrip()->SetRaiseActiveTab(c.bRaise, FALSE);
        tabs.SetDisplayOption(30, TRUE);
        CRect rcInside;
        tabs.GetInsideRect(&rcInside);
        EXPECT_EQ(rcInside, c.rcInside);
        CRect rcWnd;
        tabs.GetStrip()->GetWindowRect(&rcWnd);
        // The strip is a window of its own, so its screen rectangle is brought into the tab
        // control's client coordinates before it is compared.
        tabs.ScreenToClient(&rcWnd);
        EXPECT_EQ(rcWnd, c.rcStrip);
    }
}

// Upright captions on a side strip leave room for the rings on the page's other side.
TEST(TabCtrl, SideStripsWithRingsMoveTheFarMargin)
{
    // The rings cost 6 pixels on the side away from the strip. With tabs on the right the left
    // margin grows from 6 to 12, and with tabs on the left the right edge moves from 393 to 387.
    // The edge at the strip and the top and bottom stay.
    const struct {
        DWORD dwSide;
        BOOL bRings;
        CRect rcInside;
    } cases[] = {
        {CFOTabCtrl::kTabsRight, TRUE, CRect(12, 4, 369, 294)},
        {CFOTabCtrl::kTabsRight, FALSE, CRect(6, 4, 369, 294)},
        {CFOTabCtrl::kTabsLeft, TRUE, CRect(31, 4, 387, 294)},
        {CFOTabCtrl::kTabsLeft, FALSE, CRect(31, 4, 393, 294)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dwSide << " rings " << c.bRings);
        CtParent parent;
        CFOTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | c.dwSide, 100));
        tabs.MoveWindow(CRect(0, 0, 400, 300));
        tabs.SetDisplayOption(30, FALSE);
        tabs.SetHorizontalTabText(TRUE, FALSE);
        tabs.SetLayoutOption(c.bRings, TRUE);
        CRect rcInside;
        tabs.GetInsideRect(&rcInside);
        EXPECT_EQ(rcInside, c.rcInside);
    }
}

// The parent hears the changes until another window is named, and again when none is; a
// window without a tab changes nothing; a removed tab's page is left to its owner.
TEST(TabCtrl, NotifyWindowPagesWithoutTabsAndRemovedPages)
{
    CtParent parent;
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | CFOTabCtrl::kTabsTop, 100));
    EXPECT_EQ(tabs.GetNotifyWnd(), &parent);
    CtTabNotify notify;
    tabs.SetNotifyWnd(&notify);
    EXPECT_EQ(tabs.GetNotifyWnd(), &notify);
    tabs.SetNotifyWnd(nullptr);
    EXPECT_EQ(tabs.GetNotifyWnd(), &parent);
    EXPECT_EQ(tabs.FocusActivePage(), nullptr);
    // lone is a child of the tab control but gets no tab, so the calls that look a tab up by its
    // window find nothing for it.
    CStatic page, lone;
    ASSERT_TRUE(page.Create(u"page", WS_CHILD, CRect(0, 0, 10, 10), &tabs));
    ASSERT_TRUE(lone.Create(u"lone", WS_CHILD, CRect(0, 0, 10, 10), &tabs));
    tabs.AppendTab(&page, u"Page");
    tabs.ActivateTabByWnd(&lone);
    tabs.SetTabTextByWnd(&lone, u"Lone");
    tabs.RemoveTabByWnd(&lone);
    // Appending a tab selects nothing by itself, so there is still no active page until
    // ActivateTabByWnd names one that has a tab.
    EXPECT_EQ(tabs.GetActivePage(), nullptr);
    EXPECT_FALSE(lone.IsWindowVisible());
    EXPECT_EQ(tabs.GetStrip()->GetTabCount(), 1);
    EXPECT_EQ(CtU8(tabs.GetStrip()->GetTabAt(0)->m_strFull), "Page");
    tabs.ActivateTabByWnd(&page);
    EXPECT_EQ(tabs.GetActivePage(), &page);
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.GetActivePage(), nullptr);
    // Removing the tab clears the active page but does not destroy its window.
    EXPECT_TRUE(page.IsWindow());
}

// On the strip, Ctrl+Tab and the arrows move the selection and are taken.
TEST(TabCtrl, StripKeysMoveTheSelection)
{
    CtParent parent;
    parent.ShowWindow(SW_SHOW);
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | WS_TABSTOP | CFOTabCtrl::kTabsTop, 100));
    tabs.MoveWindow(CRect(0, 0, 400, 300));
    CStatic pages[3];
    for (CStatic& page : pages) {
        ASSERT_TRUE(page.Create(u"p", WS_CHILD, CRect(0, 0, 10, 10), &tabs));
        tabs.AppendTab(&page, u"p");
    }
    tabs.ActivateTab(1);
    // Qt gives the focus to a widget only in the active window. Without this the strip would not
    // hold the focus when the keys arrive.
    QApplication::setActiveWindow(parent.GetWidget());
    // Each row goes on from the selection the row before it left, beginning at tab 1: Ctrl+Tab to
    // 2, Ctrl+Shift+Tab back to 1, Up to 0, Down to 1, Left to 0 and Right to 1. Changing the
    // order of the rows changes the expected indices.
    const struct {
        UINT vk;
        BOOL bCtrl, bShift;
        int nSelected;
    } keys[] = {
        {VK_TAB, TRUE, FALSE, 2}, {VK_TAB, TRUE, TRUE, 1}, {VK_UP, FALSE, FALSE, 0},
        {VK_DOWN, FALSE, FALSE, 1}, {VK_LEFT, FALSE, FALSE, 0}, {VK_RIGHT, FALSE, FALSE, 1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << k.vk << " ctrl " << k.bCtrl << " shift " << k.bShift);
        tabs.GetStrip()->SetFocus();
        // A key message does not carry the modifier keys, so they are set as key state around the
        // call and cleared right after it. A state left set would leak into the next row and into
        // later tests.
        AfxSetKeyState(VK_CONTROL, k.bCtrl);
        AfxSetKeyState(VK_SHIFT, k.bShift);
        MSG msg;
        msg.hwnd = tabs.GetStrip()->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = k.vk;
        // The message is handed over as a message loop would do before dispatching it. TRUE means
        // the key is used up and is not dispatched any more.
        const BOOL bTaken = tabs.PreTranslateMessage(&msg);
        AfxSetKeyState(VK_CONTROL, FALSE);
        AfxSetKeyState(VK_SHIFT, FALSE);
        EXPECT_TRUE(bTaken);
        int nSel = -1;
        EXPECT_TRUE(tabs.GetStrip()->GetCurSel(nSel));
        EXPECT_EQ(nSel, k.nSelected);
        EXPECT_EQ(tabs.GetActivePage(), &pages[k.nSelected]);
    }
}

TEST(TabCtrl, BinderRingsOnlyWhereAWholeRingFits)
{
    // The second ring at 46 needs 46 + 33 = 79 to be less than the height, so 80 has it and 79
    // does not. A third at 72 would need more than 105, so 100 stops at two. The last three rows
    // each take away one condition: upright captions, the ring option or a strip on the side.
    struct Case {
        DWORD dwSide;
        BOOL bUpright, bRings;
        int nHeight;
        std::vector<int> ys;
    };
    // Rings at top + 20 and every 26 pixels while y + 33 stays above the bottom.
    const Case cases[] = {
        {CFOTabCtrl::kTabsLeft, TRUE, TRUE, 100, {20, 46}},
        {CFOTabCtrl::kTabsLeft, TRUE, TRUE, 99, {20, 46}},
        {CFOTabCtrl::kTabsLeft, TRUE, TRUE, 80, {20, 46}},
        {CFOTabCtrl::kTabsLeft, TRUE, TRUE, 79, {20}},
        {CFOTabCtrl::kTabsLeft, FALSE, TRUE, 100, {}},
        {CFOTabCtrl::kTabsLeft, TRUE, FALSE, 100, {}},
        {CFOTabCtrl::kTabsTop, TRUE, TRUE, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nHeight);
        CtParent parent;
        CFOTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | c.dwSide, 100));
        tabs.MoveWindow(CRect(0, 0, 200, c.nHeight));
        tabs.SetHorizontalTabText(c.bUpright, FALSE);
        tabs.SetLayoutOption(c.bRings, FALSE);
        std::vector<int> ys;
        for (const CPoint& pt : tabs.GetRingPoints()) {
            // The rings stand 7 pixels in from the right edge of the 200-pixel control, 200 - 7 =
            // 193.
            EXPECT_EQ(pt.x, 193);  // on the right of a left strip
            ys.push_back(pt.y);
        }
        EXPECT_EQ(ys, c.ys);
    }
}

// A tab's icon named by text: "#n" names the numbered icon; an unknown name keeps the icon.
TEST(TabCtrl, TabIconByNameLoadsTheNamedIcon)
{
    CtParent parent;
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | CFOTabCtrl::kTabsTop, 100));
    tabs.MoveWindow(CRect(0, 0, 400, 300));
    CStatic pages[2];
    for (CStatic& page : pages) {
        ASSERT_TRUE(page.Create(u"Page", WS_CHILD, CRect(0, 0, 10, 10), &tabs));
        ASSERT_NE(tabs.AppendTab(&page, u"Page"), nullptr);
    }
    // The icon is drawn and written as PNG into memory, so the test can register a resource
    // without a file on disk.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && icon.save(&buffer, "PNG"));
    constexpr UINT kIconId = 29917;
    AfxRegisterResource(u"ICON", kIconId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Loading the icon directly first shows that the resource is there, so a mismatch below points
    // at the lookup by name.
    ASSERT_NE(AfxLoadIcon(kIconId), nullptr);

    tabs.SetTabIconByName(1, u"#29917", 16, 16);
    // Comparing handles works because a second load of the same id is expected to give the same
    // handle.
    EXPECT_EQ(tabs.GetStrip()->GetTabObject(1)->m_hIcon, AfxLoadIcon(kIconId));
    EXPECT_EQ(tabs.GetStrip()->GetTabObject(0)->m_hIcon, nullptr);
    tabs.SetTabIconByName(1, u"NoSuchIcon", 16, 16);
    EXPECT_EQ(tabs.GetStrip()->GetTabObject(1)->m_hIcon, AfxLoadIcon(kIconId));
}

TEST(TabCtrl, AClickedTabShowsOnlyItsWindow)
{
    CtParent parent;
    parent.ShowWindow(SW_SHOW);
    // Declared before the tab control and therefore destroyed after it, so the control does not
    // outlive the window it notifies.
    CtTabNotify notify;
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | CFOTabCtrl::kTabsTop, 100));
    tabs.SetNotifyWnd(&notify);
    tabs.MoveWindow(CRect(0, 0, 400, 300));
    CStatic pages[3];
    const char16_t* const names[] = {u"First", u"Second", u"Third"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pages[i].Create(names[i], WS_CHILD, CRect(0, 0, 10, 10), &tabs));
        ASSERT_NE(tabs.AppendTab(&pages[i], names[i]), nullptr);
    }
    // Collects the indices of the visible pages, so one comparison shows both that the right page
    // is up and that the others are hidden.
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (pages[i].IsWindowVisible())
                out.push_back(i);
        return out;
    };
    tabs.ActivateTab(0);
    ASSERT_EQ(notify.changes.size(), 1u);
    // No tab was selected before the first activation, so the old index is -1.
    EXPECT_EQ(notify.changes[0].nOld, -1);
    EXPECT_EQ(shown(), std::vector<int>{0});
    tabs.ActivateTab(2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    // The selected tab again: shown once more, nobody told.
    notify.changes.clear();
    tabs.ActivateTab(2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_TRUE(notify.changes.empty());

    // A click on the second tab of the strip: the page at the inside rectangle, one notice.
    CRect rcTab;
    // The tab's rectangle is in the strip's own coordinates, which is why the click goes to the
    // strip's widget and not to the tab control's.
    tabs.GetStrip()->GetTabRect(1, &rcTab);
    QTest::mouseClick(tabs.GetStrip()->GetWidget(), Qt::LeftButton, {}, QPoint(rcTab.CenterPoint().x, rcTab.CenterPoint().y));
    int nSel = -1;
    EXPECT_TRUE(tabs.GetStrip()->GetCurSel(nSel));
    EXPECT_EQ(nSel, 1);
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(tabs.GetActivePage(), &pages[1]);
    ASSERT_EQ(notify.changes.size(), 1u);
    EXPECT_EQ(notify.changes[0].nNew, 1);
    EXPECT_EQ(notify.changes[0].nOld, 2);
    EXPECT_EQ(notify.changes[0].pPage, &pages[1]);
    CRect rcInside, rcPage;
    tabs.GetInsideRect(&rcInside);
    pages[1].GetWindowRect(&rcPage);
    tabs.ScreenToClient(&rcPage);
    // The page ends one pixel before the inside rectangle on the right, so an inside edge at 393
    // puts the page's edge at 392.
    EXPECT_EQ(rcPage, CRect(rcInside.left, rcInside.top, rcInside.right - 1, rcInside.bottom));

    // Removing the active page's tab leaves no page until the strip's new selection shows one.
    tabs.RemoveTab(0);
    // Taking away the tab in front of the active one moves the indices, but the active page stays
    // the same window.
    EXPECT_EQ(tabs.GetActivePage(), &pages[1]);
    tabs.RemoveTabByWnd(&pages[1]);
    // Third is the one page left, so it becomes active and visible once the active tab is gone.
    EXPECT_EQ(tabs.GetActivePage(), &pages[2]);
    EXPECT_TRUE(pages[2].IsWindowVisible());
}

TEST(TabCtrl, TabKeyWalksStripPageAndSiblings)
{
    CtParent parent;
    parent.ShowWindow(SW_SHOW);
    CEdit before, after;
    ASSERT_TRUE(before.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 310, 50, 330), &parent, 1));
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | WS_TABSTOP | CFOTabCtrl::kTabsTop, 100));
    // Created after the tab control so that it follows it among the parent's children. That order
    // decides where the Tab key goes when it leaves the last edit of the page.
    ASSERT_TRUE(after.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(60, 310, 110, 330), &parent, 2));
    tabs.MoveWindow(CRect(0, 0, 400, 300));
    CStatic page;
    ASSERT_TRUE(page.Create(u"", WS_CHILD, CRect(0, 0, 10, 10), &tabs));
    CEdit first, last;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 50, 20), &page, 11));
    ASSERT_TRUE(last.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 30, 50, 50), &page, 12));
    tabs.AppendTab(&page, u"Page");
    tabs.ActivateTab(0);
    QApplication::setActiveWindow(parent.GetWidget());
    // Aims the key at whichever window has the focus now and sets Shift as key state for the
    // length of the call. The result says whether the tab control used the key.
    auto key = [&](UINT vk, BOOL bShift) {
        AfxSetKeyState(VK_SHIFT, bShift);
        MSG msg;
        msg.hwnd = CWnd::GetFocus() ? CWnd::GetFocus()->GetSafeHwnd() : nullptr;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        const BOOL bDone = tabs.PreTranslateMessage(&msg);
        AfxSetKeyState(VK_SHIFT, FALSE);
        return bDone;
    };
    struct Step {
        CWnd* pFrom;
        BOOL bShift;
        CWnd* pTo;
    };
    // Each step sets the focus itself, so the rows do not build on one another. Forwards, Tab goes
    // from the strip into the page and from the page's last edit out to the next sibling.
    // Backwards, it goes from the page's first edit to the strip.
    const Step steps[] = {
        {tabs.GetStrip(), FALSE, &first},
        {&first, FALSE, &last},
        {&last, FALSE, &after},
        {&last, TRUE, &first},
        {&first, TRUE, tabs.GetStrip()},
    };
    for (const Step& s : steps) {
        s.pFrom->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), s.pFrom);
        EXPECT_TRUE(key(VK_TAB, s.bShift));
        EXPECT_EQ(CWnd::GetFocus(), s.pTo) << s.pFrom->GetDlgCtrlID() << " shift " << s.bShift;
    }
}

TEST(IconListBox, ItemsWithValuesAndExactTextLookup)
{
    CtParent parent;
    CIconListBox list;
    // The item height is known before the list has a window, while adding an item at that point
    // fails with -1.
    EXPECT_EQ(list.GetItemHeight(), 34);
    EXPECT_EQ(list.AddItem(u"x", 0, 1), -1);  // no window yet
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &parent, 10));
    EXPECT_EQ(list.AddItem(u"Alpha", 0, 11), 0);
    EXPECT_EQ(list.AddItem(u"Gamma", 0, 33), 1);
    // Inserting at 1 pushes Gamma to index 2. The -1 on the next line appends, so alpha lands at
    // 3.
    EXPECT_EQ(list.InsertItem(1, u"Beta", 0, 22), 1);
    EXPECT_EQ(list.InsertItem(-1, u"alpha", 0, 44), 3);
    const char* const texts[] = {"Alpha", "Beta", "Gamma", "alpha"};
    const DWORD_PTR values[] = {11, 22, 33, 44};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CtU8(list.GetItemText(i)), texts[i]);
        EXPECT_EQ(list.GetItemValue(i), values[i]);
    }
    EXPECT_EQ(list.FindItemText(u"alpha"), 3);  // exact, case and all
    EXPECT_EQ(list.FindItemText(u"Alph"), -1);
    EXPECT_EQ(list.SelectItemText(u"Gamma"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.SelectItemText(u"Delta"), -1);
    // A text that is not found leaves the selection on Gamma.
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_TRUE(list.DeleteItem(0));
    // Three items are left after the first deletion, so index 3 is out of range and gives -1. Beta
    // has moved to index 0 and its value 22 has moved with it.
    EXPECT_EQ(list.DeleteItem(3), -1);
    EXPECT_EQ(list.FindItemText(u"Beta"), 0);
    EXPECT_EQ(list.GetItemValue(0), 22u);
}

TEST(ComboBoxes, DropDownWidensToTheWidestItemAndShrinksBack)
{
    CtParent parent;
    CAutoWidthComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 60, 200), &parent, 11));
    combo.AddString(u"A");
    const int nNarrow = combo.GetDroppedWidth();
    // The single letter fits, so the list is as wide as the box itself.
    EXPECT_EQ(nNarrow, 60);
    combo.InsertString(0, u"A rather long entry that is wider than the box");
    // A loose lower bound, because the exact text width depends on the font. Any sensible font
    // needs more than 150 pixels for this entry.
    EXPECT_GT(combo.GetDroppedWidth(), 150);
    combo.DeleteString(0);
    // Deleting the long entry measures the remaining items again, and the width falls back to the
    // box's 60.
    EXPECT_EQ(combo.GetDroppedWidth(), 60);

    CFOPFlatComboBox flat;
    ASSERT_TRUE(flat.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 60, 200), &parent, 12));
    EXPECT_TRUE(flat.IsFlat());
}

TEST(ColorPicker, PaletteEntriesAndChangeNotice)
{
    CtParent parent;
    FOPDropDownColorPickerButton picker;
    ASSERT_TRUE(picker.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 21));
    // The default colour heads the standard colours in header mode 2.
    FOPColorPickerList& list = *picker.GetList();
    list.SetDefaultColor(RGB(1, 2, 3));
    list.SetHeaderMode(2);
    ASSERT_EQ(list.m_nHeaderCount, 1);
    // The selection counts the header entries before the standard colours. With one header entry,
    // 0 is the default colour and 1 is the first standard colour.
    list.SetSelection(0);
    EXPECT_EQ(list.GetSelectedValue(), RGB(1, 2, 3));
    list.SetSelection(1);
    EXPECT_EQ(list.GetSelectedValue(), FOPColorPickerList::GetStandardEntry(0).crColor);

    picker.SetColor(RGB(1, 2, 3));
    parent.commands.clear();
    // Sends the list's picks to the button without opening a drop-down. The test then calls the
    // pick handlers directly, as the popup would.
    list.SetNotify(&picker);
    list.OnHeaderPick(0, TRUE);
    EXPECT_TRUE(parent.commands.empty());  // the same colour
    list.OnCellPick(0, TRUE);
    EXPECT_EQ(picker.GetColor(), FOPColorPickerList::GetStandardEntry(0).crColor);
    ASSERT_EQ(parent.commands.size(), 1u);
    // The notice is a WM_COMMAND with the button's id 21 in the low word and the code 1 in the
    // high word.
    EXPECT_EQ(parent.commands[0], std::make_pair(21u, 1u));
}

// Dialog pages: a colour button, and a number edit.
constexpr UINT kCtColorDlg = 30101, kCtNumberDlg = 30102;
constexpr UINT kCtColorId = 1201, kCtNumberId = 1202;

// Each test that makes these pages calls this first, because the page constructors just pass on a
// template number and register nothing.
void CtRegisterPages()
{
    AFX_DIALOG_TEMPLATE color;
    color.strCaption = u"Colour";
    color.rect = CRect(0, 0, 120, 60);
    color.items = {{u"BUTTON", kCtColorId, u"", 0, CRect(10, 10, 60, 24), WS_TABSTOP}};
    AfxRegisterDialogTemplate(kCtColorDlg, color);
    AFX_DIALOG_TEMPLATE number;
    number.strCaption = u"Number";
    number.rect = CRect(0, 0, 120, 60);
    number.items = {{u"EDIT", kCtNumberId, u"", 0, CRect(10, 10, 60, 24), WS_TABSTOP}};
    AfxRegisterDialogTemplate(kCtNumberDlg, number);
}

class CtColorPage : public CDialog {
public:
    CtColorPage() : CDialog(kCtColorDlg) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The control is tied to the member first. The colour exchange on the next line works on
        // the same id and needs the picker to be in place.
        DDX_Control(pDX, kCtColorId, m_picker);
        FODDXColorPicker(pDX, kCtColorId, m_crColor);
    }
    FOPDropDownColorPickerButton m_picker;
    COLORREF m_crColor = RGB(10, 20, 30);
};

class CtNumberPage : public CDialog {
public:
    CtNumberPage() : CDialog(kCtNumberDlg) {}
    // The member is an int, so text that is not a number makes the exchange fail and m_nValue
    // keeps its old value. The sheet tests use this to let a page refuse its data.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kCtNumberId, m_nValue); }
    int m_nValue = 5;
};

TEST(PropertySheet, PagesExchangeTheirDataAndStopAtTheFirstFailure)
{
    CtRegisterPages();
    CtParent parent;
    CFOPropertySheetCtrl sheet;
    ASSERT_TRUE(sheet.Create(&parent, WS_CHILD | WS_VISIBLE, 0, 300));
    sheet.MoveWindow(CRect(0, 0, 400, 300));
    CtNumberPage first;
    CtColorPage second;
    // No caption is passed, so the tab takes the dialog's own caption, Number. The second page is
    // given Colours, which wins over its dialog caption.
    ASSERT_TRUE(sheet.AddPage(&first, kCtNumberDlg));
    ASSERT_TRUE(sheet.AddPage(&second, kCtColorDlg, u"Colours"));
    ASSERT_EQ(sheet.GetPageCount(), 2);
    // The registered template sets no style, yet the page ends up as a child of the sheet.
    EXPECT_TRUE(first.GetStyle() & WS_CHILD);
    EXPECT_EQ(first.GetParent(), &sheet);
    EXPECT_EQ(CtU8(sheet.GetStrip()->GetTabAt(0)->m_strFull), "Number");
    EXPECT_EQ(CtU8(sheet.GetStrip()->GetTabAt(1)->m_strFull), "Colours");
    // The initial exchange put the members into the controls.
    EXPECT_EQ(CtU8(first.GetDlgItem(kCtNumberId)->GetWindowText()), "5");
    EXPECT_EQ(second.m_picker.GetColor(), RGB(10, 20, 30));

    first.GetDlgItem(kCtNumberId)->SetWindowText(u"42");
    second.m_picker.SetColor(RGB(200, 0, 0));
    // TRUE moves data from the controls into the members, page by page in the order they were
    // added. FALSE goes the other way.
    EXPECT_TRUE(sheet.UpdateAllPages(TRUE));
    EXPECT_EQ(first.m_nValue, 42);
    EXPECT_EQ(second.m_crColor, RGB(200, 0, 0));

    // A bad number stops before the colour page is read.
    first.GetDlgItem(kCtNumberId)->SetWindowText(u"many");
    // The picker gets a colour that differs from the member, so a member still at 200, 0, 0 proves
    // that the second page was not read.
    second.m_picker.SetColor(RGB(0, 200, 0));
    EXPECT_FALSE(sheet.UpdateAllPages(TRUE));
    EXPECT_EQ(first.m_nValue, 42);
    EXPECT_EQ(second.m_crColor, RGB(200, 0, 0));

    // Writing back restores both controls.
    EXPECT_TRUE(sheet.UpdateAllPages(FALSE));
    EXPECT_EQ(CtU8(first.GetDlgItem(kCtNumberId)->GetWindowText()), "42");
    EXPECT_EQ(second.m_picker.GetColor(), RGB(200, 0, 0));
}

// A dialog holding a sheet over its placeholder, as the program's dialogs place one, with a
// one-line edit on its page. It notes its OK and Cancel and the keys offered to the
// sheet's hooks.
constexpr UINT kCtKeysHostDlg = 30103, kCtKeysPageDlg = 30104;
constexpr UINT kCtKeysFrameId = 1203, kCtKeysLineId = 1204, kCtKeysLinesId = 1205;

class CtKeysSheet : public CFOPropertySheetCtrl {
public:
    // Returning FALSE means the sheet has not used the key, so it goes on to the host dialog,
    // which counts it as Cancel. OnEnterKey does the same for OK.
    BOOL OnEscapeKey(MSG*) override
    {
        keys.push_back("Escape");
        return FALSE;
    }
    BOOL OnEnterKey(MSG*) override
    {
        keys.push_back("Enter");
        return FALSE;
    }
    std::vector<std::string> keys;
};

class CtKeysHost : public CDialog {
public:
    // Both templates must be registered before Create, which looks the host up by number and leads
    // to OnInitDialog. The sheet and page members are constructed by then, because members are
    // built before the constructor body runs.
    CtKeysHost() : CDialog(kCtKeysHostDlg)
    {
        AFX_DIALOG_TEMPLATE host;
        host.strCaption = u"Host";
        host.rect = CRect(0, 0, 300, 200);
        host.items = {{u"STATIC", kCtKeysFrameId, u"", 0, CRect(7, 7, 293, 160), 0},
                      {u"BUTTON", IDOK, u"OK", 0, CRect(150, 170, 200, 184), WS_TABSTOP | BS_DEFPUSHBUTTON},
                      {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(210, 170, 260, 184), WS_TABSTOP}};
        AfxRegisterDialogTemplate(kCtKeysHostDlg, host);
        AFX_DIALOG_TEMPLATE page;
        page.strCaption = u"Page";
        page.rect = CRect(0, 0, 200, 100);
        page.dwStyle = WS_CHILD;
        page.items = {{u"EDIT", kCtKeysLineId, u"", 0, CRect(7, 7, 150, 18), WS_TABSTOP | ES_AUTOHSCROLL},
                      {u"EDIT", kCtKeysLinesId, u"", 0, CRect(7, 24, 150, 90),
                       WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN}};
        AfxRegisterDialogTemplate(kCtKeysPageDlg, page);
        Create(kCtKeysHostDlg);
        ShowWindow(SW_SHOW);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0);
        CRect rc;
        // The placeholder's rectangle comes in screen coordinates and is converted to the dialog's
        // client area, where the sheet then takes the same place and size.
        GetDlgItem(kCtKeysFrameId)->GetWindowRect(&rc);
        ScreenToClient(&rc);
        sheet.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        sheet.AddPage(&page, kCtKeysPageDlg);
        return TRUE;
    }
    // The base class is not called, so OK and Cancel are counted and the dialog stays open. The
    // test can go on typing into the page after the key.
    void OnOK() override { ++nOK; }
    void OnCancel() override { ++nCancel; }

    CtKeysSheet sheet;
    CDialog page{kCtKeysPageDlg};
    int nOK = 0, nCancel = 0;
};

TEST(PropertySheet, ReturnAndEscapeInAPageReachTheSheetHooksAndTheDialog)
{
    // The text after the three keys shows whether the middle key reached the edit. For the
    // one-line edit it leaves no trace, ab, while the multi-line edit puts a line break between
    // the letters and neither the hooks nor the dialog hear of it.
    struct Case {
        UINT nEdit;
        Qt::Key key;
        std::vector<std::string> hooks;
        int nOK, nCancel;
        const char* pszText;  // what the edit holds after "a", the key and "b"
    } cases[] = {
        {kCtKeysLineId, Qt::Key_Escape, {"Escape"}, 0, 1, "ab"},
        {kCtKeysLineId, Qt::Key_Return, {"Enter"}, 1, 0, "ab"},
        // A multi-line edit keeps Return for its own line break.
        {kCtKeysLinesId, Qt::Key_Return, {}, 0, 0, "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new host for each case starts with zero counts, an empty key list and empty edits.
        CtKeysHost host;
        QWidget* pEdit = host.page.GetDlgItem(static_cast<int>(c.nEdit))->GetWidget();
        pEdit->setFocus();
        QTest::keyClick(pEdit, Qt::Key_A);
        QTest::keyClick(pEdit, c.key);
        QTest::keyClick(pEdit, Qt::Key_B);
        EXPECT_EQ(host.sheet.keys, c.hooks);
        EXPECT_EQ(host.nOK, c.nOK);
        EXPECT_EQ(host.nCancel, c.nCancel);
        EXPECT_TRUE(host.page.IsWindowVisible()) << "the page stays";
        EXPECT_EQ(CtU8(host.page.GetDlgItemText(static_cast<int>(c.nEdit))), c.pszText);
        host.DestroyWindow();
    }
}

// A gallery list that records the items the mouse selects and the commands it gets.
class CtToolBox : public CFOToolBoxListWnd {
public:
    // Records the item without calling the base class. The tests use an empty list here to show
    // that an action selects without telling.
    void OnSelectItem(CFOModelBoxItem* pItem) override { pressed.push_back(pItem); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFOToolBoxListWnd::OnCommand(wParam, lParam);
    }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override
    {
        menus.emplace_back(pWnd, pos);
        CFOToolBoxListWnd::OnContextMenu(pWnd, pos);
    }
    std::vector<CFOModelBoxItem*> pressed;
    std::vector<UINT> commands;
    std::vector<std::pair<CWnd*, CPoint>> menus;
};

// Packs a client point into the lParam of a mouse message, x in the low word and y in the high
// word.
LPARAM CtPoint(int x, int y) { return MAKELPARAM(x, y); }

// Compares pointers, so a null item, as from a list without selection, gives -1. The arrow key
// test relies on that to tell no selection from index 0.
int CtIndexOf(const CFOToolBoxListWnd& list, const CFOModelBoxItem* pItem)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItem(i) == pItem)
            return i;
    return -1;
}

TEST(ToolBoxList, GridLayoutAndAddingLeavesNoSelection)
{
    CtParent parent;
    CtToolBox list;
    // 700 pixels of client area beside the scroll bar.
    ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700 + GetSystemMetrics(SM_CXVSCROLL), 600), &parent, 40));
    EXPECT_TRUE(list.GetStyle() & 0x200);
    CRect rc;
    list.GetClientRect(&rc);
    ASSERT_EQ(rc.Width(), 700);
    std::vector<CFOModelBoxItem*> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(list.AddItem());
    EXPECT_EQ(list.GetSelectedItem(), nullptr) << "an empty list filled stays without selection";
    EXPECT_EQ(list.GetColumns(), 3);
    // A cell is 160 wide with a gap of 20, so a column takes 180. Three columns use 540 of the 700
    // pixels, and half of the 160 left over is the margin of 80.
    EXPECT_EQ(list.GetLeftMargin(), 80);
    const int nCell = 200 + 2 * list.GetLineHeight();
    // The first row starts 25 pixels down, less the scroll position, since item rectangles are
    // kept in client coordinates. Item 4 is in the second column of the second row, so its left
    // edge is 80 + 180 = 260.
    const int nTop = 20 + 5 - list.GetScrollPos(SB_VERT);
    EXPECT_EQ(items[0]->m_rcItem, CRect(80, nTop, 240, nTop + nCell));
    EXPECT_EQ(items[4]->m_rcItem, CRect(260, nTop + nCell, 420, nTop + 2 * nCell));
    EXPECT_EQ(list.HitTestItem(items[4]->m_rcItem.CenterPoint()), items[4]);
    // x = 250 lies between the first cell's right edge at 240 and the second cell's left edge at
    // 260.
    EXPECT_EQ(list.HitTestItem(CPoint(250, items[4]->m_rcItem.top + 5)), nullptr) << "the gap between cells";
    EXPECT_EQ(list.SendMessage(WM_GETDLGCODE), 0x87);

    // A selection moves to each new item.
    list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, CtPoint(items[1]->m_rcItem.CenterPoint().x, items[1]->m_rcItem.CenterPoint().y));
    EXPECT_EQ(list.GetSelectedItem(), items[1]);
    EXPECT_TRUE(list.pressed.empty()) << "the right button selects without telling";
    // This differs from filling the empty list above. Once an item is selected, adding another
    // moves the selection to the new one.
    CFOModelBoxItem* pNew = list.AddItem();
    EXPECT_EQ(list.GetSelectedItem(), pNew);
    EXPECT_FALSE(items[1]->m_bSelected);

    // Narrower than a cell: still one column.
    CtToolBox narrow;
    // 165 pixels is less than the 180 a column takes, so a plain division would give no column at
    // all.
    ASSERT_TRUE(narrow.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 165, 300), &parent, 41));
    narrow.AddItem();
    EXPECT_EQ(narrow.GetColumns(), 1);
}

TEST(ToolBoxList, ArrowKeysWalkTheGrid)
{
    CtParent parent;
    struct Case {
        int nItems, nFrom;  // -1: nothing selected
        UINT nKey;
        int nTo;
    };
    // Six items make two rows, 0 to 2 and 3 to 5. Left and Right wrap at the ends of the whole
    // list, Up and Down wrap within a column, so 4 goes down to 1. With four items, Down from 1
    // would reach 4, which does not exist, and stops at the last item, 3. Without a selection, Up
    // starts at the first cell of the last row.
    const Case cases[] = {
        {6, -1, VK_DOWN, 0}, {6, -1, VK_UP, 3}, {6, -1, VK_LEFT, 5}, {6, -1, VK_RIGHT, 5},
        {6, 0, VK_LEFT, 5},  {6, 5, VK_RIGHT, 0}, {6, 2, VK_RIGHT, 3}, {6, 3, VK_LEFT, 2},
        {4, 1, VK_DOWN, 3},  {6, 4, VK_DOWN, 1}, {6, 1, VK_UP, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nItems << " items, from " << c.nFrom << ", key " << c.nKey);
        CtToolBox list;
        ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent, 40));
        for (int i = 0; i < c.nItems; ++i)
            list.AddItem();
        // The flag is set on the item itself, so no handler runs and nothing scrolls before the
        // key is sent.
        if (c.nFrom >= 0)
            list.GetItem(c.nFrom)->m_bSelected = TRUE;
        list.SendMessage(WM_KEYDOWN, c.nKey, 0);
        EXPECT_EQ(CtIndexOf(list, list.GetSelectedItem()), c.nTo);
        EXPECT_TRUE(list.pressed.empty()) << "keys select without telling";
    }
    CtToolBox empty;
    ASSERT_TRUE(empty.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent, 42));
    empty.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(empty.GetSelectedItem(), nullptr);
}

// Twelve cells in four rows of three over a 300-pixel client area: adding scrolls to the end;
// lines are 100 pixels, pages the client height, a wheel notch 50; the cells follow.
TEST(ToolBoxList, ScrollingMovesTheCellsAndKeysBringTheSelectionIntoView)
{
    CtParent parent;
    CtToolBox list;
    ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent, 40));
    for (int i = 0; i < 12; ++i)
        list.AddItem();
    ASSERT_EQ(list.GetColumns(), 3);
    CRect rc;
    list.GetClientRect(&rc);
    // 20 pixels above the cells, four rows of cells, and 10 pixels below them.
    const int nTotal = 20 + (200 + 2 * list.GetLineHeight()) * 4 + 10;
    SCROLLINFO si{};
    si.fMask = SIF_ALL;
    list.GetScrollInfo(SB_VERT, &si);
    // The range starts at 0 and includes its end, so the maximum is one less than the total
    // height. With a page of the client height the furthest position is nTotal less that height,
    // which is where adding leaves the list.
    EXPECT_EQ(si.nMax, nTotal - 1);
    EXPECT_EQ(static_cast<int>(si.nPage), rc.Height());
    EXPECT_EQ(list.GetScrollPos(SB_VERT), nTotal - rc.Height()) << "adding scrolls to the end";
    struct Step {
        UINT message;
        WPARAM wParam;
        int nPos;
    };
    const int h = rc.Height();
    // Each step starts where the one before it ended. A line up from 100 + h gives h, a wheel turn
    // of -120 adds 50 to 150, and 240 is two notches, 200 - 100 = 100. The page up from 100 would
    // go below zero and stops at 0.
    const Step steps[] = {
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0},
        {WM_VSCROLL, SB_LINEDOWN, 100},
        {WM_VSCROLL, SB_PAGEDOWN, 100 + h},
        {WM_VSCROLL, SB_LINEUP, h},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 150), 150},
        {WM_VSCROLL, SB_TOP, 150},  // beyond thumb tracking: only the default handling
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 200},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 100},
        {WM_VSCROLL, SB_PAGEUP, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.message << " " << step.wParam);
        list.SendMessage(step.message, step.wParam, 0);
        EXPECT_EQ(list.GetScrollPos(SB_VERT), step.nPos);
        // The cells are moved by each scroll. The first one's top is 25 at position 0 and -75 at
        // position 100.
        EXPECT_EQ(list.GetItem(0)->m_rcItem.top, 25 - step.nPos);
    }
    // Up from the first cell wraps to the last row, below the view; Down comes back to the top.
    list.GetItem(0)->m_bSelected = TRUE;
    // Twelve items in three columns put 9 straight below 0 in the last row, so Up wraps to 9 and
    // Down wraps back to 0. Both times the cell must end up inside the view, with one pixel
    // allowed at the top.
    for (const auto& [nKey, nIndex] : {std::pair{VK_UP, 9}, std::pair{VK_DOWN, 0}}) {
        list.SendMessage(WM_KEYDOWN, nKey, 0);
        CFOModelBoxItem* pSel = list.GetSelectedItem();
        ASSERT_EQ(pSel, list.GetItem(nIndex));
        EXPECT_GE(pSel->m_rcItem.top, -1);
        EXPECT_LE(pSel->m_rcItem.bottom, rc.bottom);
    }
}

TEST(ToolBoxList, PressDragsTheSelectionAndHoverTracksWithoutCapture)
{
    CtParent parent;
    CtToolBox list;
    ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent, 40));
    CFOModelBoxItem* a = list.AddItem();
    CFOModelBoxItem* b = list.AddItem();
    const CPoint pa = a->m_rcItem.CenterPoint(), pb = b->m_rcItem.CenterPoint();

    list.SendMessage(WM_MOUSEMOVE, 0, CtPoint(pb.x, pb.y));
    EXPECT_EQ(list.GetHotItem(), b);
    // A cell reaches 80 pixels from its centre, so 100 pixels to the right is 20 beyond the edge.
    // b is the last item, so no cell lies there.
    list.SendMessage(WM_MOUSEMOVE, 0, CtPoint(pb.x + 100, pb.y));  // the gap after the last cell
    EXPECT_EQ(list.GetHotItem(), nullptr);
    list.SendMessage(WM_MOUSEMOVE, 0, CtPoint(pa.x, pa.y));
    ASSERT_EQ(list.GetHotItem(), a);
    list.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(list.GetHotItem(), nullptr) << "leaving the window";
    EXPECT_TRUE(list.pressed.empty());

    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CtPoint(pa.x, pa.y));
    // Pressing the left button takes the mouse, so the drag goes on being followed. The release
    // below must give it back.
    EXPECT_EQ(CWnd::GetCapture(), &list);
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, CtPoint(pb.x, pb.y));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, CtPoint(pb.x + 100, pb.y));  // over no cell
    list.SendMessage(WM_LBUTTONUP, 0, CtPoint(pb.x + 100, pb.y));
    // The press tells about a and the drag onto b tells about b. Moving on over no cell tells
    // nothing and leaves b selected.
    EXPECT_EQ(list.pressed, (std::vector<CFOModelBoxItem*>{a, b}));
    EXPECT_EQ(list.GetSelectedItem(), b);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // The right button's release asks for one context menu at its screen point, and none with
    // the flag off (the template library's lists).
    // Away from the screen's corner, where client and screen points are one.
    list.SetWindowPos(nullptr, 37, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CPoint ptScreen(pa);
    list.ClientToScreen(&ptScreen);
    // Guards the check below. If client and screen points were equal, a handler that forgot to
    // convert would pass.
    ASSERT_NE(ptScreen, pa);
    for (const BOOL bFlag : {TRUE, FALSE}) {
        SCOPED_TRACE(bFlag);
        list.menus.clear();
        list.SetContextMenuFlag(bFlag);
        list.SendMessage(WM_RBUTTONUP, 0, CtPoint(pa.x, pa.y));
        const std::vector<std::pair<CWnd*, CPoint>> want =
            bFlag ? std::vector<std::pair<CWnd*, CPoint>>{{&list, ptScreen}} : std::vector<std::pair<CWnd*, CPoint>>{};
        EXPECT_EQ(list.menus, want);
    }
}

// Counts the thumbnails asked for; a file whose name ends in "good" gives one.
int g_nCtPreviewReads = 0;
// The counter is a global because the proxy is installed by its runtime class and the test holds
// no pointer to the object.
class CtPreviewProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CtPreviewProxy)
public:
    // Returns TRUE whether or not it made a picture, so an untouched bitmap is what tells the
    // caller that there is no thumbnail.
    BOOL LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int, int, int) override
    {
        ++g_nCtPreviewReads;
        if (strFile.Right(4) == CString(u"good") && pBitmap->Create(40, 30, 24))
            for (long y = 0; y < 30; ++y)  // red over blue (rows count from the bottom)
                for (long x = 0; x < 40; ++x)
                    pBitmap->SetPixelColor(x, y, y < 15 ? RGB(0, 0, 255) : RGB(255, 0, 0));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CtPreviewProxy, CFOPVisualProxy)

TEST(ToolBoxList, AFileWithoutThumbnailIsReadOnceUntilItChanges)
{
    const CRuntimeClass* pOldProxy = FOGetVisualProxy()->GetRuntimeClass();
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtPreviewProxy));
    ASSERT_TRUE(proxy.Installed());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.mbf"));
    // Opening for writing cuts the file to nothing first, so each call replaces the whole content.
    const auto write = [&path](const char* pBytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pBytes);
    };
    write("not a template");
    CFOModelBoxItem item;
    item.m_strPath = CString::FromUtf8(path.toStdString());
    CFOBitmap bitmap;
    g_nCtPreviewReads = 0;
    EXPECT_FALSE(item.LoadPreview(&bitmap, 140, 196, RGB(255, 255, 255)));
    EXPECT_FALSE(item.LoadPreview(&bitmap, 140, 196, RGB(255, 255, 255)));
    // The second call did not reach the proxy, so the failure of the first one was remembered.
    EXPECT_EQ(g_nCtPreviewReads, 1);
    // The new text has 32 bytes where the first had 14. The size changes too, so the change can be
    // noticed even if both writes get the same file time.
    write("still not a template, but longer");
    EXPECT_FALSE(item.LoadPreview(&bitmap, 140, 196, RGB(255, 255, 255)));
    EXPECT_EQ(g_nCtPreviewReads, 2);

    CFOModelBoxItem good;
    // No such file is written. The proxy goes by the end of the name alone and draws the picture
    // itself.
    good.m_strPath = CString::FromUtf8(dir.filePath(QStringLiteral("good")).toStdString());
    EXPECT_TRUE(good.LoadPreview(&bitmap, 140, 196, RGB(255, 255, 255)));
    EXPECT_TRUE(good.LoadPreview(&bitmap, 140, 196, RGB(255, 255, 255)));
    EXPECT_EQ(g_nCtPreviewReads, 4) << "a good file is read whenever asked";
    FOSetVisualProxy(pOldProxy);
}

// A cached thumbnail paints the same at every paint, upright, and follows its cell.
TEST(ToolBoxList, CachedThumbnailsPaintUprightAtEveryPaint)
{
    const CRuntimeClass* pOldProxy = FOGetVisualProxy()->GetRuntimeClass();
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtPreviewProxy));
    ASSERT_TRUE(proxy.Installed());
    // The using declaration makes DrawItems callable from the test, which paints into its own
    // image and needs no paint message.
    struct Gallery : CtToolBox {
        using CFOToolBoxListWnd::DrawItems;
    };
    CtParent parent;
    Gallery list;
    ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 40));
    CFOModelBoxItem* pItem = list.AddItem();
    pItem->m_strPath = CString(u"/nowhere/good");
    // The clip is taller than the list's 300 pixels, so that the cell is still painted after it
    // has been moved down by 200.
    const CRect rcClip(0, 0, 400, 600);
    // Each call draws into a new image. The copy is taken after the flush and stands by itself,
    // since the DC ends with the lambda.
    const auto paint = [&] {
        CImageDC dc(400, 600);
        list.DrawItems(&dc, rcClip);
        dc.Flush();
        return dc.GetImage()->copy();
    };
    g_nCtPreviewReads = 0;
    const QImage first = paint();
    const QImage second = paint();
    // A good file is read whenever LoadPreview is asked, so one read for two paints shows that the
    // list keeps the picture in its own cache.
    EXPECT_EQ(g_nCtPreviewReads, 1) << "the cached thumbnail is not asked for again";
    EXPECT_EQ(first, second);
    // Offsets of -30 and 30 sample the picture's upper and lower half. The proxy makes the lower
    // half blue, so a picture painted upside down would swap the two colours.
    const auto probe = [](const QImage& img, const CRect& rc, int dy) {
        // The picture sits 10 pixels above the cell's centre.
        const CPoint c = rc.CenterPoint();
        return QColor(img.pixel(c.x, c.y - 10 + dy));
    };
    EXPECT_EQ(probe(first, pItem->m_rcItem, -30), QColor(255, 0, 0));
    EXPECT_EQ(probe(first, pItem->m_rcItem, 30), QColor(0, 0, 255));

    pItem->m_rcItem.OffsetRect(0, 200);  // as a scroll moves it
    const QImage moved = paint();
    EXPECT_EQ(probe(moved, pItem->m_rcItem, -30), QColor(255, 0, 0));
    EXPECT_EQ(probe(moved, pItem->m_rcItem, 30), QColor(0, 0, 255));

    // The stretched copy is kept for its size and made again for another.
    FOModelPreviewCache* pCache = list.GetPreviewCache();
    ASSERT_NE(pCache, nullptr);
    CImageDC dc(10, 10);
    CBitmap* pDrawn = pCache->GetDrawnImage(pItem, &dc, 60, 45);
    // The cache owns this bitmap and the test does not delete it. The pointer is not used again
    // after the request for another size.
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_EQ(pCache->GetDrawnImage(pItem, &dc, 60, 45), pDrawn);
    BITMAP bm{};
    ASSERT_TRUE(pCache->GetDrawnImage(pItem, &dc, 80, 60)->GetBitmap(&bm));
    EXPECT_EQ(CSize(bm.bmWidth, bm.bmHeight), CSize(80, 60));
    CFOModelBoxItem other;
    // An item whose picture was never put into the cache gets null and no empty bitmap.
    EXPECT_EQ(pCache->GetDrawnImage(&other, &dc, 60, 45), nullptr);
    FOSetVisualProxy(pOldProxy);
}

TEST(ToolBoxList, PreviewCacheKeepsTheRecentWithinItsBudget)
{
    FOModelPreviewCache cache;
    CFOModelBoxItem a, b, c;
    CFOBitmap big;  // 1,500,000 bytes of pixels at 24 bits
    ASSERT_TRUE(big.Create(1000, 500, 24));
    // Two pictures of 1,500,000 bytes fit together. A third would make 4,500,000 and pushes one
    // out, so the budget is at least 3,000,000 and less than 4,500,000.
    cache.Insert(&a, big);
    cache.Insert(&b, big);
    EXPECT_EQ(cache.GetUsed(), 3000000u);
    // The lookup is a step of the test as well as a check, because it makes a the most recent.
    // Without it a would be the oldest and would go in place of b.
    ASSERT_NE(cache.Lookup(&a), nullptr);  // a is now the most recent
    cache.Insert(&c, big);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(cache.Lookup(&b), nullptr) << "the least recent went";
    EXPECT_NE(cache.Lookup(&a), nullptr);
    EXPECT_NE(cache.Lookup(&c), nullptr);
    CFOBitmap huge;  // 4,500,000 bytes
    ASSERT_TRUE(huge.Create(1500, 1000, 24));
    CFOModelBoxItem d;
    // The oversized picture is turned away before room is made for it, so the two already there
    // stay.
    cache.Insert(&d, huge);
    EXPECT_EQ(cache.Lookup(&d), nullptr) << "a picture of the budget or more is not kept";
    EXPECT_EQ(cache.GetCount(), 2);
}

TEST(ToolBoxList, AltBackspacePostsUndoOrRedo)
{
    CtParent parent;
    CtToolBox list;
    ASSERT_TRUE(list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 200), &parent, 40));
    struct Case {
        UINT message;
        UINT key;
        bool bShift;
        bool bConsumed;
        UINT nCommand;
    };
    // Both undo and redo need Alt, which turns the message into WM_SYSKEYDOWN. Shift then chooses
    // between the two commands. A plain Backspace or another key with Alt must pass through
    // untouched.
    const Case cases[] = {
        {WM_SYSKEYDOWN, VK_BACK, false, true, 57643},
        {WM_SYSKEYDOWN, VK_BACK, true, true, 57644},
        {WM_KEYDOWN, VK_BACK, false, false, 0},  // no Alt
        {WM_SYSKEYDOWN, 'A', false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        list.commands.clear();
        AfxSetKeyState(VK_SHIFT, c.bShift);
        MSG msg{};
        msg.hwnd = list.GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(list.PreTranslateMessage(&msg) != FALSE, c.bConsumed);
        // The command is posted, so it reaches the list only when events are processed and cannot
        // be seen straight after the call.
        QCoreApplication::processEvents();
        EXPECT_EQ(list.commands, c.nCommand ? std::vector<UINT>{c.nCommand} : std::vector<UINT>{});
    }
    AfxSetKeyState(VK_SHIFT, FALSE);
}

}  // namespace

TEST(ComboBoxes, EveryDropDownMeasuresTheItemsInTheBoxFont)
{
    CtParent parent;
    CAutoWidthComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 60, 200), &parent, 12));
    auto* c = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_NE(c, nullptr);
    // Measured in the widget's own font, so the expected widths hold whatever font the system
    // gives.
    const QFontMetrics fm(c->font());
    const int nZero = fm.horizontalAdvance(QStringLiteral("0"));
    combo.OnDropDown();
    // An empty list measures as the width of one digit zero, the spare room that is added to the
    // widest text.
    EXPECT_EQ(combo.MeasureDropWidth(), nZero);
    EXPECT_EQ(combo.GetDroppedWidth(), 60) << "never narrower than the box";

    // Items added behind the box's back are measured at the next drop-down, whichever way the
    // list is opened.
    const QString strLong = QStringLiteral("An entry far wider than the box itself");
    // The widest text, the vertical scroll bar and one digit of spare room.
    const int nWant = fm.horizontalAdvance(strLong) + GetSystemMetrics(SM_CXVSCROLL) + nZero;
    const struct {
        const char* pszHow;
        std::function<void(QComboBox*)> open;
    } openers[] = {
        {"click", [](QComboBox* w) { QTest::mouseClick(w, Qt::LeftButton); }},
        {"F4", [](QComboBox* w) { QTest::keyClick(w, Qt::Key_F4); }},
        {"Alt+Down", [](QComboBox* w) { QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier); }},
        {"space", [](QComboBox* w) { QTest::keyClick(w, Qt::Key_Space); }},
    };
    UINT nID = 20;
    for (const auto& o : openers) {
        // A new box for each way of opening, so a width measured by one of them cannot help the
        // next to pass.
        CAutoWidthComboBox box;
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 60, 200), &parent, ++nID));
        auto* w = qobject_cast<QComboBox*>(box.GetWidget());
        ASSERT_NE(w, nullptr);
        // The cast calls the base class's AddString and so goes past the box's own version, which
        // would measure the item at once.
        static_cast<CComboBox&>(box).AddString(u"An entry far wider than the box itself");
        static_cast<CComboBox&>(box).AddString(u"short");
        o.open(w);
        // Closes the list again, so an open popup does not take the input meant for the next box.
        // The width set at the drop-down stays and is checked after.
        w->hidePopup();
        EXPECT_EQ(box.GetDroppedWidth(), nWant) << o.pszHow;
    }
}

namespace {

// Global because the proxy is made from its runtime class and the test has no pointer to ask for
// the ids.
std::vector<UINT> g_ctHelpIds;

class CtHelpProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CtHelpProxy)
public:
    void ShowHelp(UINT nContextId) override { g_ctHelpIds.push_back(nContextId); }
};
IMPLEMENT_DYNCREATE(CtHelpProxy, CFOPVisualProxy)

class CtView : public CView {
public:
    void OnDraw(CDC*) override {}
};

constexpr UINT IDD_CT_CENTERED = 28977;

class CtCentered : public CCenteredDialog {
public:
    // The static's initialiser runs once, so the template is registered by the first dialog of
    // this class and the later ones find it there.
    CtCentered() : CCenteredDialog(IDD_CT_CENTERED)
    {
        static const bool bDone = [] {
            AFX_DIALOG_TEMPLATE t;
            t.strCaption = u"Centred";
            t.rect = CRect(0, 0, 160, 80);
            t.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(50, 60, 100, 74), WS_TABSTOP | BS_DEFPUSHBUTTON});
            AfxRegisterDialogTemplate(IDD_CT_CENTERED, t);
            return true;
        }();
        (void)bDone;
    }
};

}  // namespace

TEST(CenteredDialog, OpensOnTheActiveViewsCentreAndSendsF1ToTheProxy)
{
    CWinApp app;
    // The window to centre on is picked in the constructor. This dialog is made before there is a
    // main window, so it has none.
    CtCentered none;  // no main window yet
    EXPECT_EQ(none.GetCenterWnd(), nullptr);

    CFrameWnd main;
    ASSERT_TRUE(main.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW, CRect(50, 40, 850, 640)));
    app.m_pMainWnd = &main;
    EXPECT_EQ(CCenteredDialog::GetActiveViewWindow(), nullptr);
    CtView view;
    ASSERT_TRUE(view.Create(nullptr, u"view", WS_CHILD | WS_VISIBLE, CRect(400, 300, 780, 580), &main, AFX_IDW_PANE_FIRST));
    // The view must be active before the dialog is constructed below, since that is the moment
    // when the dialog looks for it.
    main.SetActiveView(&view, FALSE);
    main.ShowWindow(SW_SHOW);
    ASSERT_EQ(CCenteredDialog::GetActiveViewWindow(), &view);

    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtHelpProxy));
    ASSERT_TRUE(proxy.Installed());
    g_ctHelpIds.clear();
    CtCentered dlg;
    EXPECT_EQ(dlg.GetCenterWnd(), &view);
    ASSERT_TRUE(dlg.Create(IDD_CT_CENTERED, nullptr));
    CRect rcView, rcDlg;
    view.GetWindowRect(&rcView);
    dlg.GetWindowRect(&rcDlg);
    // One pixel of tolerance, because halving an odd width or height rounds.
    EXPECT_NEAR(rcDlg.CenterPoint().x, rcView.CenterPoint().x, 1);
    EXPECT_NEAR(rcDlg.CenterPoint().y, rcView.CenterPoint().y, 1);
    QTest::keyClick(dlg.GetWidget(), Qt::Key_F1);
    EXPECT_EQ(g_ctHelpIds, std::vector<UINT>{IDD_CT_CENTERED});
    dlg.DestroyWindow();
    FODestroyVisualProxy();
    // The frame is on the stack and is destroyed before the application object, so the pointer to
    // it is cleared first.
    app.m_pMainWnd = nullptr;
}

namespace {

class CtDoc : public CDocument {
    DECLARE_DYNCREATE(CtDoc)
};
IMPLEMENT_DYNCREATE(CtDoc, CDocument)

class CtChildView : public CView {
    DECLARE_DYNCREATE(CtChildView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CtChildView, CView)

}  // namespace

TEST(CenteredDialog, CentresOnTheViewActiveWhenItWasMadeInATemplateWindow)
{
    CWinApp app;
    // The application takes the template over in AddDocTemplate, so the test does not delete it.
    // The template makes its document, frame and view from their runtime classes, which is why the
    // classes above declare dynamic creation.
    auto* pTemplate =
        new CMultiDocTemplate(2, RUNTIME_CLASS(CtDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CtChildView));
    app.AddDocTemplate(pTemplate);
    auto* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->LoadFrame(1));
    app.m_pMainWnd = pMain;
    pMain->MoveWindow(CRect(0, 0, 1000, 800));
    pMain->ShowWindow(SW_SHOW);
    // Opening without a name makes a new empty document with a child frame of its own, so the two
    // calls give the two frames counted below.
    pTemplate->OpenDocumentFile(nullptr);
    pTemplate->OpenDocumentFile(nullptr);
    ASSERT_EQ(pMain->GetChildFrames().size(), 2u);
    CMDIChildWnd* pFirst = pMain->GetChildFrames()[0];
    CMDIChildWnd* pSecond = pMain->GetChildFrames()[1];
    // The two frames lie far apart, with centres near 150, 100 and 650, 500 in the main window. A
    // dialog centred on the wrong one misses by hundreds of pixels, not by rounding.
    pFirst->MoveWindow(CRect(0, 0, 300, 200));
    pSecond->MoveWindow(CRect(400, 300, 900, 700));
    pFirst->ActivateFrame();
    ASSERT_EQ(pMain->MDIGetActive(), pFirst);
    // Constructed while the first frame is active. The dialog keeps that frame's view even though
    // the second one is active by the time of Create.
    CtCentered dlg;
    EXPECT_EQ(dlg.GetCenterWnd(), pFirst->GetActiveView());
    // Another template window comes forward before the dialog opens: it still opens on the first.
    pSecond->ActivateFrame();
    ASSERT_EQ(pMain->MDIGetActive(), pSecond);
    ASSERT_TRUE(dlg.Create(IDD_CT_CENTERED, nullptr));
    CRect rcView, rcDlg;
    pFirst->GetActiveView()->GetWindowRect(&rcView);
    dlg.GetWindowRect(&rcDlg);
    EXPECT_NEAR(rcDlg.CenterPoint().x, rcView.CenterPoint().x, 1);
    EXPECT_NEAR(rcDlg.CenterPoint().y, rcView.CenterPoint().y, 1);
    dlg.DestroyWindow();
    // The frame was made with new and is closed through its window, as a user would do it. The
    // test does not delete it.
    pMain->SendMessage(WM_CLOSE);
}

namespace {

CString InsertTableEditText(CDialog& d, UINT nID) { return d.GetDlgItem(static_cast<int>(nID))->GetWindowText(); }

// Selects and deletes the old text before typing, so the new text replaces it and is not added to
// it. The input goes in as key events, the way a user would enter it. A failed ASSERT leaves just
// this helper, not the test that called it.
void InsertTableRetype(CDialog& d, UINT nID, const QString& text)
{
    auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(static_cast<int>(nID))->GetWidget());
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void InsertTableClick(CDialog& d, UINT nID)
{
    QTest::mouseClick(d.GetDlgItem(static_cast<int>(nID))->GetWidget(), Qt::LeftButton);
}

}  // namespace

TEST(InsertTableDialog, ConfirmedAtOnceGivesTheDefaults)
{
    std::vector<CString> unexpected;
    // Collects what the script reports as unexpected. The test checks at the end that the list is
    // empty.
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOInsertTableDialog dlg;
    // The steps are handed over before DoModal, which does not return while the dialog is open.
    // They run inside it and end with the click on OK that closes it.
    script.RunDialog([](CDialog& d) {
        auto& t = static_cast<CFOInsertTableDialog&>(d);
        EXPECT_EQ(t.GetWindowText(), CString(u"Insert Table"));
        EXPECT_EQ(InsertTableEditText(d, CFOInsertTableDialog::kColumnsEditID), CString(u"3"));
        EXPECT_EQ(InsertTableEditText(d, CFOInsertTableDialog::kRowsEditID), CString(u"5"));
        // The spins count in base 10 over their ranges, each on its edit.
        int nLower = 0, nUpper = 0;
        t.m_spinColumns.GetRange32(nLower, nUpper);
        EXPECT_EQ(nLower, 1);
        EXPECT_EQ(nUpper, 20);
        t.m_spinRows.GetRange32(nLower, nUpper);
        EXPECT_EQ(nUpper, 40);
        EXPECT_EQ(t.m_spinRows.GetBase(), 10);
        EXPECT_EQ(t.m_spinColumns.GetPos(), 3);
        EXPECT_EQ(t.m_spinColumns.GetBuddy(), d.GetDlgItem(CFOInsertTableDialog::kColumnsEditID));
        EXPECT_EQ(t.m_spinRows.GetBuddy(), d.GetDlgItem(CFOInsertTableDialog::kRowsEditID));
        // An up step shows in the edit; a down step puts it back.
        t.m_spinRows.Step(1);
        EXPECT_EQ(InsertTableEditText(d, CFOInsertTableDialog::kRowsEditID), CString(u"6"));
        t.m_spinRows.Step(-1);
        // The check state is read through the property name, so the test needs no cast to the
        // widget's class.
        EXPECT_EQ(d.GetDlgItem(CFOInsertTableDialog::kGridLineID)->GetWidget()->property("checked").toBool(), true);
        InsertTableClick(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(unexpected.empty());
    EXPECT_EQ(dlg.m_nColumns, 3);
    EXPECT_EQ(dlg.m_nRows, 5);
    EXPECT_FALSE(dlg.m_bColumnHeader);
    EXPECT_FALSE(dlg.m_bRowHeader);
    EXPECT_TRUE(dlg.m_bGridLine);
}

TEST(InsertTableDialog, CountsOutsideTheirRangesAreRefused)
{
    // Two rows go one past a limit, 21 columns or 41 rows, while the other count stays valid, so
    // the message tells which range was checked. The last row sits on both limits and is accepted,
    // so the ranges include their upper ends.
    struct Case {
        const char* columns;
        const char* rows;
        const char16_t* refusal;  // null: accepted
    } cases[] = {
        {"21", "5", u"Please enter an integer between 1 and 20."},
        {"3", "41", u"Please enter an integer between 1 and 40."},
        {"20", "40", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns + std::string("x") + c.rows);
        std::vector<CString> unexpected;
        CUiScript script([&](const CString& s) { unexpected.push_back(s); });
        CFOInsertTableDialog dlg;
        bool bStayedOpen = false;
        script.RunDialog([&](CDialog& d) {
            InsertTableRetype(d, CFOInsertTableDialog::kColumnsEditID, QString::fromLatin1(c.columns));
            InsertTableRetype(d, CFOInsertTableDialog::kRowsEditID, QString::fromLatin1(c.rows));
            // The answer is set up before the click, because the refusal's message box is modal
            // and the click does not return until it is answered.
            if (c.refusal)
                script.AnswerMessageBox(IDOK);
            InsertTableClick(d, IDOK);
            // A refused OK leaves the dialog open, so the script has to end it or DoModal would
            // not return.
            if (c.refusal) {
                bStayedOpen = d.IsWindowVisible();
                d.EndDialog(IDCANCEL);
            }
        });
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(unexpected.empty());
        if (c.refusal) {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_TRUE(bStayedOpen);
            ASSERT_EQ(script.m_messages.size(), 1u);
            EXPECT_EQ(script.m_messages[0], CString(c.refusal));
        } else {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_EQ(dlg.m_nColumns, 20);
            EXPECT_EQ(dlg.m_nRows, 40);
            EXPECT_TRUE(script.m_messages.empty());
        }
    }
}

namespace {

// A host dialog stand-in that notes the commands that reach it.
class CtSheetHost : public CtParent {
public:
    // Commands are noted before it is decided whether they are handled, so an id that is not
    // wanted would show up too. Only 0x8123 is answered with TRUE.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND)
            routed.push_back(nID);
        if (nID == 0x8123)
            return TRUE;
        return CtParent::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    std::vector<UINT> routed;
};

}  // namespace

TEST(PropertySheet, PageKeepsItsDistancesCommandsReachTheParentAndOkWaitsForThePage)
{
    CtRegisterPages();
    CtSheetHost host;
    host.ShowWindow(SW_SHOW);
    CFOPropertySheetCtrl sheet;
    // Created with nothing but the parent, so the checks below see the default styles.
    ASSERT_TRUE(sheet.Create(&host));
    EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
    EXPECT_TRUE(sheet.GetExStyle() & 0x00010000);  // a control parent in the dialog's tab order
    sheet.MoveWindow(CRect(10, 10, 410, 310));
    CtNumberPage first;
    CtColorPage second;
    ASSERT_TRUE(sheet.AddPage(&first, kCtNumberDlg));
    ASSERT_TRUE(sheet.AddPage(&second, kCtColorDlg));
    ASSERT_TRUE(sheet.IsInitialized());

    // Returns the page's distances from the sheet's four client edges. The CRect is just a holder
    // for the four numbers and does not describe an area.
    auto margins = [&](CWnd& page) {
        CRect rcPage, rcClient;
        page.GetWindowRect(&rcPage);
        sheet.ScreenToClient(&rcPage);
        sheet.GetClientRect(&rcClient);
        return CRect(rcPage.left - rcClient.left, rcPage.top - rcClient.top, rcClient.right - rcPage.right,
                     rcClient.bottom - rcPage.bottom);
    };
    const CRect before = margins(first);
    // The sheet grows by 100 in width and 50 in height. Equal distances mean that the page grew by
    // the same amounts.
    sheet.MoveWindow(CRect(10, 10, 510, 360));
    EXPECT_EQ(margins(first), before);
    sheet.ActivateTab(1);
    QCoreApplication::processEvents();  // the posted relayout
    EXPECT_EQ(margins(second), before);
    sheet.ActivateTab(0);
    QCoreApplication::processEvents();
    // Back at the size it started with, the page is where it started.
    sheet.MoveWindow(CRect(10, 10, 410, 310));
    EXPECT_EQ(margins(first), before);

    // Commands the page and the sheet leave: those of 0x8000-0xEFFF go on to the parent.
    for (const UINT nID : {0x8123u, 0xF010u, 0x7FFFu})
        sheet.SendMessage(WM_COMMAND, nID, 0);
    // 0x7FFF is one below the range that is passed on and 0xF010 is above it, so just 0x8123
    // reaches the host.
    EXPECT_EQ(host.routed, std::vector<UINT>{0x8123u});

    // OK stops at the sheet while the page refuses its data; then it reaches the owner.
    host.commands.clear();
    first.GetDlgItem(kCtNumberId)->SetWindowText(u"many");
    // OK reads the pages first. The text many cannot become a number, so the command ends at the
    // sheet and the host hears nothing. With 7 in the edit the same command gets through and the
    // member holds the value.
    sheet.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(host.commands.empty());
    first.GetDlgItem(kCtNumberId)->SetWindowText(u"7");
    sheet.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].first, static_cast<UINT>(IDOK));
    EXPECT_EQ(first.m_nValue, 7);
}

namespace {

// A page whose command 0x8123 is on and checked while it shows.
class CtUpdatingPage : public CtNumberPage {
public:
    // Returning TRUE ends the search for a handler, so the enabled and checked state set here
    // stands. Other commands and codes go on to the base class.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == 0x8123 && nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            static_cast<CCmdUI*>(pExtra)->SetCheck(1);
            return TRUE;
        }
        return CtNumberPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

}  // namespace

// A pop-up menu of the sheet inside a frame: its items take their state from the sheet's page,
// not only from the frame.
TEST(PropertySheet, PopupMenusOfTheSheetAskItsPage)
{
    CtRegisterPages();
    auto* pFrame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(pFrame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, CRect(50, 40, 650, 440)));
    CFOPropertySheetCtrl sheet;
    ASSERT_TRUE(sheet.Create(pFrame, WS_CHILD | WS_VISIBLE, 0, 300));
    sheet.MoveWindow(CRect(0, 0, 400, 300));
    CtUpdatingPage page;
    ASSERT_TRUE(sheet.AddPage(&page, kCtNumberDlg));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8123, u"Page command");
    menu.AppendMenu(MF_STRING, 0x8124, u"Nobody's");
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // The flags start as the opposite of what is expected, so the test fails if the menu steps are
    // never run.
    bool bEnabled = false, bChecked = false, bOtherEnabled = true;
    // Set up before TrackPopupMenu, which does not return while the menu is open. The lambda just
    // reads the items' state and returns 0, which is the id of neither item.
    script.ChooseMenu([&](QMenu& m) {
        for (QAction* a : m.actions()) {
            if (a->data().toUInt() == 0x8123) {
                bEnabled = a->isEnabled();
                bChecked = a->isChecked();
            } else if (a->data().toUInt() == 0x8124) {
                bOtherEnabled = a->isEnabled();
            }
        }
        return 0u;
    });
    menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 100, 100, &sheet);
    EXPECT_TRUE(bEnabled);
    EXPECT_TRUE(bChecked);
    EXPECT_FALSE(bOtherEnabled) << "the frame's update disables what nobody handles";
    EXPECT_TRUE(reported.empty());
    // The sheet is on the stack, so its window is destroyed first, while the frame that is its
    // parent still exists.
    sheet.DestroyWindow();
    pFrame->DestroyWindow();
}

namespace {

// A page whose number edit is off while the page shows.
class CtIdlePage : public CtNumberPage {
public:
    // Answers the update request that the sheet sends for the edit itself, using the control's id
    // as the command id.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == kCtNumberId && nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        return CtNumberPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

}  // namespace

// The first idle moment of a shown sheet asks its page for the state of the page's controls;
// later idle counts and a hidden sheet leave them as they are.
TEST(PropertySheet, AtIdleThePageSetsItsControlsState)
{
    CtRegisterPages();
    const struct {
        LPARAM nIdleCount;
        bool bShown;
        bool bEnabled;
    } cases[] = {{0, true, false}, {1, true, true}, {0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nIdleCount << " shown " << c.bShown);
        CtParent parent;
        // Without this call the parent stays hidden and the sheet with it, which is the hidden
        // case of the table.
        if (c.bShown)
            parent.ShowWindow(SW_SHOW);
        CFOPropertySheetCtrl sheet;
        ASSERT_TRUE(sheet.Create(&parent));
        sheet.MoveWindow(CRect(0, 0, 400, 300));
        CtIdlePage page;
        ASSERT_TRUE(sheet.AddPage(&page, kCtNumberDlg));
        CWnd* pEdit = page.GetDlgItem(kCtNumberId);
        // The edit is enabled up to here, so a disabled edit below can only come from the idle
        // message.
        ASSERT_TRUE(pEdit->IsWindowEnabled());
        sheet.SendMessage(0x036A, 0, c.nIdleCount);  // WM_KICKIDLE
        EXPECT_EQ(pEdit->IsWindowEnabled() != 0, c.bEnabled);
        sheet.DestroyWindow();
    }
}

// ---- The multi-selection tree.

namespace {

// The tree's parent: the notification codes in order.
class CtTreeParent : public CtParent {
public:
    // Takes just the notices of the tree, whose id 500 is set in the fixture. A key notice has
    // another layout than NMTREEVIEW, so its code is kept but the record is not copied. The rest
    // are copied, because the sender's record is good only during the call.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        if (nm && nm->idFrom == 500) {
            codes.push_back(static_cast<int>(nm->code));
            if (nm->code == TVN_SELCHANGED)
                changedTo.push_back(reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew.hItem);
            if (nm->code != TVN_KEYDOWN)
                notices.push_back(*reinterpret_cast<const NMTREEVIEW*>(lParam));
        }
        return CtParent::OnNotify(wParam, lParam, pResult);
    }
    std::vector<int> codes;
    std::vector<HTREEITEM> changedTo;
    std::vector<NMTREEVIEW> notices;
};

// The notice header holds the code as an unsigned number. The parent stores it as int, so these
// negative values compare equal.
constexpr int kSelChanging = -401, kSelChanged = -402, kBeginDrag = -407, kKeyDown = -412;

class MultiTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.ShowWindow(SW_SHOW);
        // TVS_EDITLABELS lets a second click on a label start editing, which the slow click test
        // needs.
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 300, 380), &m_parent, 500));
        // a, b (b1, b2), c, d
        const char16_t* const names[] = {u"a", u"b", u"c", u"d"};
        for (const char16_t* n : names)
            m_items[std::string(CString(n).ToUtf8())] = m_tree.InsertItem(n);
        m_items["b1"] = m_tree.InsertItem(u"b1", m_items["b"]);
        m_items["b2"] = m_tree.InsertItem(u"b2", m_items["b"]);
        // With the branch open the visible order is a, b, b1, b2, c, d, and the expected ranges
        // below follow it. Events are then processed so that the items have their places before a
        // test asks for them.
        m_tree.Expand(m_items["b"], TRUE);
        QCoreApplication::processEvents();
    }
    // Asks for the rectangle of the text alone, so that a click at its centre hits the label and
    // not the indent or the branch's button.
    CPoint Label(const char* name)
    {
        CRect rc;
        EXPECT_TRUE(m_tree.GetItemRect(m_items[name], &rc, TRUE)) << name;
        return rc.CenterPoint();
    }
    // Sends press and release straight to the tree. Ctrl and Shift travel in the message flags, so
    // the key state needs no change here.
    void Click(const char* name, UINT nFlags)
    {
        const CPoint pt = Label(name);
        m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | nFlags, MAKELPARAM(pt.x, pt.y));
        m_tree.SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(pt.x, pt.y));
    }
    // Walks the visible items from the top, so the names come in display order. An item inside a
    // closed branch does not appear, whether selected or not, and CountSelected is used where that
    // matters.
    std::vector<std::string> Selected()
    {
        std::vector<std::string> out;
        for (HTREEITEM h = m_tree.GetFirstVisibleItem(); h; h = m_tree.GetNextVisibleItem(h))
            if (m_tree.GetItemState(h, TVIS_SELECTED))
                out.push_back(m_tree.GetItemText(h).ToUtf8());
        return out;
    }
    // Declared before the tree and so destroyed after it, because the tree sends its notices to
    // this window.
    CtTreeParent m_parent;
    CZelTreeCtrlEx m_tree;
    std::map<std::string, HTREEITEM> m_items;
};

}  // namespace

TEST_F(MultiTree, ClickScriptsSelectAndNotifyInOrder)
{
    struct Step {
        const char* item;
        UINT nFlags;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> selected;
        std::vector<int> codes;
    };
    // A plain or a Shift click gives one change notice, while a Ctrl click gives a notice before
    // and one after. In the second case that makes 1 + 3 x 2 = 7 codes, and the second Ctrl click
    // on c takes it out again, leaving a and d.
    const Case cases[] = {
        {"click", {{"c", 0}}, {"c"}, {kSelChanged}},
        {"ctrl adds and toggles", {{"a", 0}, {"c", MK_CONTROL}, {"d", MK_CONTROL}, {"c", MK_CONTROL}}, {"a", "d"},
         {kSelChanged, kSelChanging, kSelChanged, kSelChanging, kSelChanged, kSelChanging, kSelChanged}},
        {"shift from the anchor", {{"b1", 0}, {"d", MK_SHIFT}}, {"b1", "b2", "c", "d"}, {kSelChanged, kSelChanged}},
        {"shift upwards", {{"c", 0}, {"b", MK_SHIFT}}, {"b", "b1", "b2", "c"}, {kSelChanged, kSelChanged}},
        {"a click on one of several leaves it alone", {{"a", 0}, {"c", MK_SHIFT}, {"b1", 0}}, {"b1"},
         {kSelChanged, kSelChanged, kSelChanged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one tree, so each begins without a selection and with an empty list of
        // codes. The clearing comes in that order, because clearing the selection may itself send
        // notices.
        m_tree.ClearSelection();
        m_parent.codes.clear();
        for (const Step& s : c.steps)
            Click(s.item, s.nFlags);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(m_parent.codes, c.codes);
    }
}

TEST_F(MultiTree, ShiftClickWithoutAnchorStartsAtTheCurrentItem)
{
    m_tree.SelectItem(m_items["b2"]);
    // Selecting by code sets the current item but no anchor. The Shift click then has to start
    // from the current item, b2.
    ASSERT_EQ(m_tree.GetAnchorItem(), nullptr);
    Click("d", MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"b2", "c", "d"}));
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items["d"]);
}

TEST_F(MultiTree, PressingASelectedItemAndMovingDragsTheWholeSelection)
{
    Click("a", 0);
    Click("c", MK_SHIFT);
    m_parent.codes.clear();
    const CPoint pt = Label("b");
    m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 2, pt.y));  // within the drag distance
    // Pressing an item that is already selected changes nothing yet. The tree has to wait and see
    // whether a drag or a plain click follows, or the press would lose the selection that is to be
    // dragged.
    EXPECT_TRUE(m_parent.codes.empty());
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 20, pt.y));
    m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x + 20, pt.y));
    // The whole drag gives one notice, and the release after it does not reduce the selection to
    // the pressed item.
    EXPECT_EQ(m_parent.codes, std::vector<int>{kBeginDrag});
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "b", "b1", "b2", "c"}));

    // A tree without drag and drop keeps the selection and tells nothing.
    m_tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    m_parent.codes.clear();
    // The same press and move as before, now with the style that forbids dragging, so no drag
    // notice may come.
    m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + 20, pt.y));
    m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x + 20, pt.y));
    EXPECT_TRUE(m_parent.codes.empty());
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "b", "b1", "b2", "c"}));
}

TEST_F(MultiTree, OnlyASlowSecondClickEditsTheLabel)
{
    for (const bool bQuick : {true, false}) {
        SCOPED_TRACE(bQuick);
        Click("c", 0);
        Click("c", 0);  // the current item's label: editing waits for the double-click time
        EXPECT_TRUE(m_tree.IsLabelEditPending());
        // The quick round puts the double click in before the timer, which must cancel the waiting
        // edit.
        if (bQuick) {
            const CPoint pt = Label("c");
            m_tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        }
        // The timer message is sent by hand, so the test does not have to wait for the
        // double-click time. In the quick round it finds nothing waiting and opens no edit.
        m_tree.SendMessage(WM_TIMER, CZelTreeCtrlEx::kLabelEditTimer, 0);
        EXPECT_EQ(m_tree.IsEditingLabel() != FALSE, !bQuick);
        EXPECT_FALSE(m_tree.IsLabelEditPending());
        // Takes the focus back to the tree, which in the slow round has an edit box open.
        m_tree.SetFocus();
    }
}

TEST_F(MultiTree, ShiftArrowsExtendFromTheAnchorAndCollapsingUnselects)
{
    Click("b", 0);
    m_parent.codes.clear();
    // The tree reads Shift from the key state, because a key message does not carry it.
    AfxSetKeyState(VK_SHIFT, TRUE);
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    AfxSetKeyState(VK_SHIFT, FALSE);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "b1", "b2"}));
    // For each arrow the selection change comes before the notice of the key.
    EXPECT_EQ(m_parent.codes, (std::vector<int>{kSelChanged, kKeyDown, kSelChanged, kKeyDown}));
    EXPECT_EQ(m_tree.GetAnchorItem(), m_items["b"]);
    EXPECT_EQ(m_tree.CountSelected(), 3);
    m_tree.Expand(m_items["b"], FALSE);
    // Closing the branch unselects b1 and b2, so the count falls from 3 to 1. Opening it again
    // does not bring them back.
    EXPECT_EQ(m_tree.CountSelected(), 1);
    m_tree.Expand(m_items["b"], TRUE);
    EXPECT_EQ(Selected(), std::vector<std::string>{"b"});
    // A plain arrow goes back to one selected item, the new anchor.
    Click("a", 0);
    Click("c", MK_SHIFT);
    // The current item is c and the visible item above it is b2, so a plain Up ends with b2 alone.
    m_tree.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Selected(), std::vector<std::string>{"b2"});
    EXPECT_EQ(m_tree.GetAnchorItem(), m_items["b2"]);
}

// A Ctrl+click tells the parent before and after, with the items' handles, states and data.
TEST_F(MultiTree, ACtrlClickNotifiesWithTheClickedAndTheFormerItem)
{
    m_tree.SetItemData(m_items["c"], 77);
    Click("a", 0);
    m_parent.notices.clear();
    Click("c", MK_CONTROL);
    ASSERT_EQ(m_parent.notices.size(), 2u);
    const NMTREEVIEW& changing = m_parent.notices[0];
    const NMTREEVIEW& changed = m_parent.notices[1];
    EXPECT_EQ(static_cast<int>(changing.hdr.code), kSelChanging);
    // Just the notice before the change says that the mouse caused it and where it was clicked.
    // The one after carries the action 0.
    EXPECT_EQ(changing.action, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(changing.itemNew.hItem, m_items["c"]);
    EXPECT_EQ(CPoint(changing.ptDrag), Label("c"));
    EXPECT_EQ(static_cast<int>(changed.hdr.code), kSelChanged);
    EXPECT_EQ(changed.action, 0u);
    // The old item is the one that was current before. Here a is also still selected, since Ctrl
    // adds to the selection.
    EXPECT_EQ(changed.itemOld.hItem, m_items["a"]);
    EXPECT_EQ(changed.itemNew.hItem, m_items["c"]);
    EXPECT_EQ(changed.itemNew.mask, static_cast<UINT>(TVIF_HANDLE | TVIF_STATE | TVIF_PARAM));
    EXPECT_TRUE(changed.itemNew.state & TVIS_SELECTED);
    EXPECT_EQ(changed.itemNew.lParam, 77);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items["c"]);
}

// A right click moves the current item only while at most one item is selected.
TEST_F(MultiTree, ARightClickMovesASingleSelectionOnly)
{
    struct Case {
        const char* name;
        bool bSeveral;
        std::vector<std::string> selected;
        const char* current;
    };
    // With one item selected, the right click on d moves the selection there. With four selected,
    // d is not taken over, and both the selection and the current item b2 stay.
    const Case cases[] = {
        {"one", false, {"d"}, "d"},
        {"several", true, {"a", "b", "b1", "b2"}, "b2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click("a", 0);
        if (c.bSeveral)
            Click("b2", MK_SHIFT);
        const CPoint pt = Label("d");
        m_tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
        m_tree.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(m_tree.GetSelectedItem(), m_items[c.current]);
    }
}

// Shift with a page key selects from the anchor to where the page goes; Shift+Up on the first
// item moves nothing but still reports the key.
TEST_F(MultiTree, ShiftPagesSelectFromTheAnchorAndShiftUpAtTheTopOnlyReportsTheKey)
{
    Click("a", 0);
    m_parent.codes.clear();
    AfxSetKeyState(VK_SHIFT, TRUE);
    m_tree.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(m_parent.codes, std::vector<int>{kKeyDown});
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    // All six items fit into the 380-pixel window, so Page Down goes to the last one, d, and the
    // range from the anchor a covers them all.
    m_tree.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "b", "b1", "b2", "c", "d"}));
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items["d"]);
    m_parent.codes.clear();
    m_tree.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    AfxSetKeyState(VK_SHIFT, FALSE);
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    // Page Up ends on the anchor itself, so one item stays selected. The parent hears of the
    // change and gets no separate notice of the key.
    EXPECT_EQ(m_parent.codes, std::vector<int>{kSelChanged});
    EXPECT_EQ(m_tree.GetAnchorItem(), m_items["a"]);
}

// The keys that the tree itself handles move the current item, and the parent hears of each move.
TEST_F(MultiTree, KeysTheTreeHandlesItselfTellTheParentOfTheNewItem)
{
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Case cases[] = {{"c", Qt::Key_Home, "a"}, {"a", Qt::Key_End, "d"}, {"b1", Qt::Key_Left, "b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Click(c.from, 0);
        m_parent.codes.clear();
        m_parent.changedTo.clear();
        // Goes through a real key event on the widget, since these are keys that the tree answers
        // itself. Left on b1 moves to its parent b, because b1 has no branch of its own to close.
        QTest::keyClick(m_tree.GetWidget(), c.key);
        EXPECT_EQ(m_tree.GetSelectedItem(), m_items[c.to]);
        EXPECT_EQ(m_parent.codes, std::vector<int>{kSelChanged});
        EXPECT_EQ(m_parent.changedTo, std::vector<HTREEITEM>{m_items[c.to]});
    }
}

// An item hidden by a click on its branch's button stays neither current nor the anchor: the
// branch's own item takes both, so the keys and a Shift+click go on from what is shown.
TEST_F(MultiTree, CollapsingABranchTakesTheCurrentItemAndTheAnchorOutOfIt)
{
    enum Then { kNothing, kShiftClickD, kUp };
    struct Case {
        const char* pressed;
        Then then;
        std::vector<std::string> selected;
        const char* current;
    };
    // After the branch closes over b1 or b2, b is both current and the anchor, so a Shift click on
    // d gives b, c, d and Up goes to a. The last row presses c outside the branch, which keeps its
    // place as the anchor.
    const Case cases[] = {
        {"b1", kNothing, {"b"}, "b"},
        {"b2", kShiftClickD, {"b", "c", "d"}, "d"},
        {"b2", kUp, {"a"}, "a"},
        {"c", kShiftClickD, {"c", "d"}, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pressed) + " " + std::to_string(c.then));
        // The case before left the branch closed, so it is opened again and laid out before the
        // next click.
        m_tree.Expand(m_items["b"], TRUE);
        QCoreApplication::processEvents();
        Click(c.pressed, 0);
        m_parent.codes.clear();
        CRect rc;
        ASSERT_TRUE(m_tree.GetItemRect(m_items["b"], &rc, TRUE));
        // The branch's button is left of the label. The hit test below makes sure that the point
        // belongs to b and lies in its indent, or the click would select b and not close it.
        const CPoint ptButton(rc.left - 6, rc.CenterPoint().y);
        UINT nHit = 0;
        ASSERT_EQ(m_tree.HitTest(ptButton, &nHit), m_items["b"]);
        ASSERT_TRUE(nHit & TVHT_ONITEMINDENT);
        m_tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptButton.x, ptButton.y));
        m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
        ASSERT_FALSE(m_tree.IsExpanded(m_items["b"]));
        // Of the pressed items, b1 and b2 begin with b and lie in the branch, and c does not. One
        // change notice is due when the current item had to leave the branch, none otherwise.
        const bool bWasInside = std::string(c.pressed).front() == 'b';
        EXPECT_EQ(m_parent.codes, bWasInside ? std::vector<int>{kSelChanged} : std::vector<int>{});
        if (c.then == kShiftClickD)
            Click("d", MK_SHIFT);
        else if (c.then == kUp)
            m_tree.SendMessage(WM_KEYDOWN, VK_UP, 0);
        // The Shift click or the arrow must not open the branch again to reach an item in it.
        EXPECT_FALSE(m_tree.IsExpanded(m_items["b"]));
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(m_tree.GetSelectedItem(), m_items[c.current]);
    }
}

// ---- Flat combo box and flat image button.

TEST(FlatControls, TheComboPaintsOnItsStateColours)
{
    CtParent parent;
    CFOPFlatComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 22), &parent, 29215));
    box.AddString(u"Printer");
    box.SetCurSel(0);
    const FOGlobalResources& g = FOGetGlobalResources();
    // Paints the whole box into a fresh bitmap for every pixel asked, so each answer shows the
    // state the box has now. The old bitmap is selected back before the new one is destroyed,
    // because a bitmap must not be deleted while a DC holds it.
    auto paint = [&](int x, int y) {
        CRect rc;
        box.GetClientRect(&rc);
        CDC dc;
        CBitmap bmp;
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr));
        CBitmap* pOld = dc.SelectObject(&bmp);
        box.PaintFlat(&dc);
        const COLORREF cr = dc.GetPixel(x, y);
        dc.SelectObject(pOld);
        return cr;
    };
    EXPECT_EQ(paint(0, 0), g.m_crBtnFace);                // the outer frame
    EXPECT_EQ(paint(1, 1), GetSysColor(COLOR_WINDOW));    // state 1
    EXPECT_EQ(paint(3, 3), GetSysColor(COLOR_WINDOW));    // enabled: the edit area
    // The arrow's rows of 5, 3 and 1 pixels start at its corner in the drop button, whose
    // fill lies inside the frames: x from 120 - 1 - (thumb + 2) + 1 to 118, y from 2 to 20.
    const int xArrow = (120 - 1 - (g.m_nHThumbWidth + 2) + 1 + 118 - 3) / 2, yArrow = (2 + 20 - 1) / 2;
    // With a thumb 17 pixels wide, the fill starts at 120 - 1 - 19 + 1 = 101, so xArrow is (101 +
    // 118 - 3) / 2 = 108 and yArrow is 21 / 2, rounded down to 10.
    const COLORREF crArrow = GetSysColor(COLOR_WINDOWTEXT);
    // Each row is given by its offset from the corner. The loop also checks the pixel on either
    // side of a row, so an arrow drawn too wide fails as well as one drawn too narrow.
    const struct {
        int dy, nFirst, nWidth;
    } rows[] = {{0, 0, 5}, {1, 1, 3}, {2, 2, 1}};
    for (const auto& r : rows) {
        EXPECT_NE(paint(xArrow + r.nFirst - 1, yArrow + r.dy), crArrow) << r.dy;
        for (int i = 0; i < r.nWidth; ++i)
            EXPECT_EQ(paint(xArrow + r.nFirst + i, yArrow + r.dy), crArrow) << r.dy << " " << i;
        EXPECT_NE(paint(xArrow + r.nFirst + r.nWidth, yArrow + r.dy), crArrow) << r.dy;
    }
    box.EnableWindow(FALSE);
    EXPECT_EQ(paint(3, 3), g.m_crBtnFace);                // disabled: the button face shows
    // The drop button's fill.
    EXPECT_EQ(paint(120 - 3, 3), g.m_bThemedDrawing ? g.GetDerivedColor(9) : g.m_crBtnFace);
}

TEST(FlatControls, SpaceLightsTheCaptionWithoutAClick)
{
    CtParent parent;
    parent.ShowWindow(SW_SHOW);
    CFOFlatImageButton button;
    ASSERT_TRUE(button.Create(u"&Print...", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &parent, 58116));
    EXPECT_EQ(CtU8(button.GetWindowText()), "&Print...");
    QWidget* w = button.GetWidget();
    // Counts clearly blue pixels in a picture of the button. There are none at rest, and some once
    // the caption is drawn in its lit colour.
    auto bluePixels = [&] {
        const QImage img = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                n += qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
            }
        return n;
    };
    EXPECT_EQ(bluePixels(), 0);
    // Just the press is sent, so the key stays down and the lit look can be checked before the
    // release.
    QTest::keyPress(w, Qt::Key_Space);
    EXPECT_TRUE(button.IsHot());
    EXPECT_GT(bluePixels(), 0);
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_FALSE(button.IsHot());
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(parent.commands.empty());  // neither key clicked
    QTest::mouseClick(w, Qt::LeftButton);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(58116u, static_cast<UINT>(BN_CLICKED)));
}

// Space held takes the mouse; the focus leaving, the pointer leaving or another window taking
// the mouse ends the lit look and gives the mouse back.
TEST(FlatControls, TheLitLookOfSpaceEndsWhenTheFocusOrTheMouseGoes)
{
    enum How { kFocusOut, kLeave, kOtherCapture };
    // Everything is created anew for each way of ending, so a look or a capture left by one case
    // cannot reach the next.
    for (How how : {kFocusOut, kLeave, kOtherCapture}) {
        SCOPED_TRACE(how);
        CtParent parent;
        parent.ShowWindow(SW_SHOW);
        CFOFlatImageButton button, other;
        ASSERT_TRUE(button.Create(u"&Print...", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &parent, 58116));
        ASSERT_TRUE(other.Create(u"&Next", WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 54), &parent, 58114));
        QWidget* w = button.GetWidget();
        QTest::keyPress(w, Qt::Key_Space);
        ASSERT_TRUE(button.IsHot());
        ASSERT_EQ(CWnd::GetCapture(), &button);
        if (how == kFocusOut) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(w, &out);
        } else if (how == kLeave) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        } else {
            other.SetCapture();
        }
        EXPECT_FALSE(button.IsHot());
        EXPECT_FALSE(button.IsPressedLook());
        // In the third case the other button rightly holds the mouse, so the check is that this
        // button does not and not that nobody does. The release below frees it for the next round.
        EXPECT_NE(CWnd::GetCapture(), &button);
        ReleaseCapture();
        EXPECT_TRUE(parent.commands.empty());
    }
}

// The pointer over the button lights it without taking the mouse; the pointer or the focus
// leaving puts the light out.
TEST(FlatControls, ThePointerLightsTheButtonUntilItOrTheFocusLeaves)
{
    for (const QEvent::Type type : {QEvent::Leave, QEvent::FocusOut}) {
        SCOPED_TRACE(type);
        CtParent parent;
        parent.ShowWindow(SW_SHOW);
        CFOFlatImageButton button;
        ASSERT_TRUE(button.Create(u"&Print...", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &parent, 58116));
        QWidget* w = button.GetWidget();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
        ASSERT_TRUE(button.IsHot());
        // Hovering must leave the mouse free, unlike a held Space, which captures it.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        if (type == QEvent::FocusOut) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(w, &out);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
        }
        EXPECT_FALSE(button.IsHot());
        EXPECT_FALSE(button.IsPressedLook());
    }
}

TEST(FlatControls, AMissingIconLeavesTheCaptionTheWholeContent)
{
    CtParent parent;
    CFOFlatImageButton button;
    ASSERT_TRUE(button.Create(u"&Next", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &parent, 58114));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const CRect rcContent(2, 2, 98, 22);
    CRect rcImage, rcText;
    // No icon is registered under this number, so the call fails and the button stays without one.
    EXPECT_FALSE(button.SetIconFromResource(20, 15, 59999, TRUE));
    EXPECT_FALSE(button.HasIcon());
    button.CalcTextRect(&dc, rcContent, rcImage, rcText);
    // The text gets the content rectangle made smaller by one pixel on each side.
    EXPECT_EQ(rcText, CRect(3, 3, 97, 21));
    QIcon icon(QPixmap(20, 15));
    // An icon handle is a pointer to a QIcon here, so the address of a local one will do.
    ASSERT_TRUE(button.SetIcon(20, 15, reinterpret_cast<HICON>(&icon), FALSE));
    button.CalcTextRect(&dc, rcContent, rcImage, rcText);
    // The image starts at the left of the inner rectangle, 3 + 20 = 23, and is centred in its 18
    // pixels of height: (18 - 15) / 2 is 1, so it goes from 4 to 19. The text begins 4 pixels
    // after the image, at 27.
    EXPECT_EQ(rcImage, CRect(3, 4, 23, 19));
    EXPECT_EQ(rcText, CRect(27, 3, 97, 21));
}
