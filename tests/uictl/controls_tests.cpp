// The generic controls: the tab control's sides, margins and tab switching, the icon list box,
// the auto-width combo box, the colour button and its data exchange, the child property sheet
// and the toolbox list window.
#include "controls/centereddialog.h"
#include "controls/colorpickerbutton.h"
#include "controls/comboboxes.h"
#include "controls/fotabctrl.h"
#include "controls/iconlistbox.h"
#include "controls/propertysheetctrl.h"
#include "dialog.h"
#include "foinserttabledlg.h"
#include "docview.h"
#include "frame.h"
#include "proxy/visualproxy.h"
#include "uiscript.h"
#include "winapp.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "wnd_p.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ControlsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kControlsEnv = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

std::string CtU8(const CString& s) { return s.ToUtf8(); }

// A parent window that records the WM_COMMAND codes of its children.
class CtParent : public CWnd {
public:
    CtParent() { CreateEx(0, nullptr, u"parent", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> commands;
};

TEST(TabCtrl, StripSideThicknessAndMargins)
{
    struct Case {
        DWORD dwSide;
        CRect rcStrip;
        CRect rcPages;  // with the 6-pixel margin
    };
    // A 400 x 300 control with a 30-pixel strip.
    const Case cases[] = {
        {CFOTabCtrl::kTabsBottom, CRect(0, 270, 400, 300), CRect(6, 6, 394, 264)},
        {CFOTabCtrl::kTabsTop, CRect(0, 0, 400, 30), CRect(6, 36, 394, 294)},
        {CFOTabCtrl::kTabsLeft, CRect(0, 0, 30, 300), CRect(36, 6, 394, 294)},
        {0, CRect(370, 0, 400, 300), CRect(6, 6, 364, 294)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwSide);
        CtParent parent;
        CFOTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | c.dwSide, 100));
        tabs.MoveWindow(CRect(0, 0, 400, 300));
        tabs.SetDisplayOption(30, TRUE);
        CRect rcStrip, rcPages;
        tabs.GetLayout(rcStrip, rcPages);
        EXPECT_EQ(rcStrip, c.rcStrip);
        EXPECT_EQ(rcPages, c.rcPages);
        CRect rcWnd;
        tabs.GetStrip()->GetWindowRect(&rcWnd);
        tabs.ScreenToClient(&rcWnd);
        EXPECT_EQ(rcWnd, c.rcStrip);
    }
    // Layout 1 with a strip setting gives the wider margin; layout 1 alone keeps 6.
    CtParent parent;
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | CFOTabCtrl::kTabsTop, 100));
    tabs.SetLayoutOption(1, FALSE);
    EXPECT_EQ(tabs.GetInnerMargin(), 6);
    tabs.SetStripSetting(1, FALSE);
    EXPECT_EQ(tabs.GetInnerMargin(), 12);
    tabs.SetLayoutOption(0, FALSE);
    EXPECT_EQ(tabs.GetInnerMargin(), 6);
}

TEST(TabCtrl, AClickedTabShowsOnlyItsWindow)
{
    CtParent parent;
    parent.ShowWindow(SW_SHOW);
    CFOTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(&parent, WS_VISIBLE | CFOTabCtrl::kTabsBottom, 100));
    tabs.MoveWindow(CRect(0, 0, 400, 300));
    CStatic pages[3];
    const char16_t* const names[] = {u"First", u"Second", u"Third"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pages[i].Create(names[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent));
        EXPECT_EQ(tabs.AddTab(&pages[i], names[i]), i);
        EXPECT_EQ(pages[i].GetParent(), &tabs);
    }
    auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (pages[i].IsWindowVisible())
                out.push_back(i);
        return out;
    };
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_EQ(shown(), std::vector<int>{0});
    tabs.ActivateTab(2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    tabs.ActivateTab(7);  // out of range: nothing
    EXPECT_EQ(tabs.GetActiveTab(), 2);

    // A click on the second tab of the strip.
    CRect rcTab;
    ASSERT_TRUE(tabs.GetStrip()->GetItemRect(1, &rcTab));
    QTest::mouseClick(tabs.GetStrip()->GetWidget(), Qt::LeftButton, {}, QPoint(rcTab.CenterPoint().x, rcTab.CenterPoint().y));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(CtU8(tabs.GetStrip()->GetItemText(1)), "Second");
    EXPECT_FALSE(tabs.SetTabIcon(3, 1, 16, 16));
}

TEST(IconListBox, ItemsWithValuesAndExactTextLookup)
{
    CtParent parent;
    CIconListBox list;
    EXPECT_EQ(list.GetItemHeight(), 34);
    EXPECT_EQ(list.AddItem(u"x", 0, 1), -1);  // no window yet
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &parent, 10));
    EXPECT_EQ(list.AddItem(u"Alpha", 0, 11), 0);
    EXPECT_EQ(list.AddItem(u"Gamma", 0, 33), 1);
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
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(3));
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
    EXPECT_EQ(nNarrow, 60);
    combo.InsertString(0, u"A rather long entry that is wider than the box");
    EXPECT_GT(combo.GetDroppedWidth(), 150);
    combo.DeleteString(0);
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
    list.SetSelection(0);
    EXPECT_EQ(list.GetSelectedValue(), RGB(1, 2, 3));
    list.SetSelection(1);
    EXPECT_EQ(list.GetSelectedValue(), FOPColorPickerList::GetStandardEntry(0).crColor);

    picker.SetColor(RGB(1, 2, 3));
    parent.commands.clear();
    list.SetNotify(&picker);
    list.OnHeaderPick(0, TRUE);
    EXPECT_TRUE(parent.commands.empty());  // the same colour
    list.OnCellPick(0, TRUE);
    EXPECT_EQ(picker.GetColor(), FOPColorPickerList::GetStandardEntry(0).crColor);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(21u, 1u));
}

// Dialog pages: a colour button, and a number edit.
constexpr UINT kCtColorDlg = 30101, kCtNumberDlg = 30102;
constexpr UINT kCtColorId = 1201, kCtNumberId = 1202;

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
        DDX_Control(pDX, kCtColorId, m_picker);
        FODDXColorPicker(pDX, kCtColorId, m_crColor);
    }
    FOPDropDownColorPickerButton m_picker;
    COLORREF m_crColor = RGB(10, 20, 30);
};

class CtNumberPage : public CDialog {
public:
    CtNumberPage() : CDialog(kCtNumberDlg) {}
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
    ASSERT_TRUE(sheet.AddPage(&first, kCtNumberDlg));
    ASSERT_TRUE(sheet.AddPage(&second, kCtColorDlg, u"Colours"));
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_TRUE(first.GetStyle() & WS_CHILD);
    EXPECT_EQ(first.GetParent(), &sheet);
    EXPECT_EQ(CtU8(sheet.GetStrip()->GetItemText(0)), "Number");
    EXPECT_EQ(CtU8(sheet.GetStrip()->GetItemText(1)), "Colours");
    // The initial exchange put the members into the controls.
    EXPECT_EQ(CtU8(first.GetDlgItem(kCtNumberId)->GetWindowText()), "5");
    EXPECT_EQ(second.m_picker.GetColor(), RGB(10, 20, 30));

    first.GetDlgItem(kCtNumberId)->SetWindowText(u"42");
    second.m_picker.SetColor(RGB(200, 0, 0));
    EXPECT_TRUE(sheet.UpdatePageData(TRUE));
    EXPECT_EQ(first.m_nValue, 42);
    EXPECT_EQ(second.m_crColor, RGB(200, 0, 0));

    // A bad number stops before the colour page is read.
    first.GetDlgItem(kCtNumberId)->SetWindowText(u"many");
    second.m_picker.SetColor(RGB(0, 200, 0));
    EXPECT_FALSE(sheet.UpdatePageData(TRUE));
    EXPECT_EQ(first.m_nValue, 42);
    EXPECT_EQ(second.m_crColor, RGB(200, 0, 0));

    // Writing back restores both controls.
    EXPECT_TRUE(sheet.UpdatePageData(FALSE));
    EXPECT_EQ(CtU8(first.GetDlgItem(kCtNumberId)->GetWindowText()), "42");
    EXPECT_EQ(second.m_picker.GetColor(), RGB(200, 0, 0));
}

// A toolbox list that records the items pressed and the commands it gets.
class CtToolBox : public CFOToolBoxListWnd {
public:
    void OnItemPressed(CFOModelBoxItem* pItem) override { pressed.push_back(pItem); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFOToolBoxListWnd::OnCommand(wParam, lParam);
    }
    std::vector<CFOModelBoxItem*> pressed;
    std::vector<UINT> commands;
};

LPARAM CtPoint(int x, int y) { return MAKELPARAM(x, y); }

TEST(ToolBoxList, NewItemsStackAndTakeTheSelection)
{
    CtParent parent;
    CtToolBox list;
    EXPECT_EQ(list.GetItemHeight(), 20);
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 150, 200), &parent, 40));
    EXPECT_TRUE(list.GetStyle() & 0x200);
    EXPECT_FALSE(list.IsChanged());
    CFOModelBoxItem* a = list.AddNewItem();
    CFOModelBoxItem* b = list.AddNewItem();
    CFOModelBoxItem* c = list.AddNewItem();
    EXPECT_TRUE(list.IsChanged());
    EXPECT_EQ(list.GetSelectedItem(), c);
    EXPECT_FALSE(a->m_bSelected);
    EXPECT_FALSE(b->m_bSelected);
    EXPECT_TRUE(c->m_bSelected);
    EXPECT_EQ(b->m_pOwner, &list);
    EXPECT_EQ(b->m_rcItem, CRect(0, 20, 150, 40));
    EXPECT_EQ(list.HitTestItem(CPoint(5, 5)), a);
    EXPECT_EQ(list.HitTestItem(CPoint(149, 59)), c);
    EXPECT_EQ(list.HitTestItem(CPoint(5, 60)), nullptr);
}

TEST(ToolBoxList, PressDragsOverItemsAndHoverTracksWithoutCapture)
{
    CtParent parent;
    CtToolBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 150, 200), &parent, 40));
    CFOModelBoxItem* a = list.AddNewItem();
    CFOModelBoxItem* b = list.AddNewItem();

    list.SendMessage(WM_MOUSEMOVE, 0, CtPoint(10, 25));
    EXPECT_EQ(list.GetHotItem(), b);
    EXPECT_TRUE(list.pressed.empty());

    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, CtPoint(10, 5));
    EXPECT_EQ(CWnd::GetCapture(), &list);
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, CtPoint(10, 25));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, CtPoint(10, 90));  // below the items
    list.SendMessage(WM_LBUTTONUP, 0, CtPoint(10, 90));
    EXPECT_EQ(list.pressed, (std::vector<CFOModelBoxItem*>{a, b}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(ToolBoxList, AltBackspacePostsUndoOrRedo)
{
    CtParent parent;
    CtToolBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 150, 200), &parent, 40));
    struct Case {
        UINT message;
        UINT key;
        bool bShift;
        bool bConsumed;
        UINT nCommand;
    };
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
    const QFontMetrics fm(c->font());
    const int nZero = fm.horizontalAdvance(QStringLiteral("0"));
    combo.OnDropDown();
    EXPECT_EQ(combo.MeasureDropWidth(), nZero);
    EXPECT_EQ(combo.GetDroppedWidth(), 60) << "never narrower than the box";

    // Items added behind the box's back are measured at the next drop-down.
    const QString strLong = QStringLiteral("An entry far wider than the box itself");
    static_cast<CComboBox&>(combo).AddString(u"An entry far wider than the box itself");
    static_cast<CComboBox&>(combo).AddString(u"short");
    QTest::mouseClick(c, Qt::LeftButton);
    c->hidePopup();
    const int nWant = fm.horizontalAdvance(strLong) + GetSystemMetrics(SM_CXVSCROLL) + nZero;
    EXPECT_EQ(combo.MeasureDropWidth(), nWant);
    EXPECT_EQ(combo.GetDroppedWidth(), nWant);
}

namespace {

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
    CtCentered none;  // no main window yet
    EXPECT_EQ(none.GetCenterWnd(), nullptr);

    CFrameWnd main;
    ASSERT_TRUE(main.Create(nullptr, u"main", WS_OVERLAPPEDWINDOW, CRect(50, 40, 850, 640)));
    app.m_pMainWnd = &main;
    EXPECT_EQ(CCenteredDialog::GetActiveViewWindow(), nullptr);
    CtView view;
    ASSERT_TRUE(view.Create(nullptr, u"view", WS_CHILD | WS_VISIBLE, CRect(400, 300, 780, 580), &main, AFX_IDW_PANE_FIRST));
    main.SetActiveView(&view, FALSE);
    main.ShowWindow(SW_SHOW);
    ASSERT_EQ(CCenteredDialog::GetActiveViewWindow(), &view);

    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(CtHelpProxy)));
    g_ctHelpIds.clear();
    CtCentered dlg;
    EXPECT_EQ(dlg.GetCenterWnd(), &view);
    ASSERT_TRUE(dlg.Create(IDD_CT_CENTERED, nullptr));
    CRect rcView, rcDlg;
    view.GetWindowRect(&rcView);
    dlg.GetWindowRect(&rcDlg);
    EXPECT_NEAR(rcDlg.CenterPoint().x, rcView.CenterPoint().x, 1);
    EXPECT_NEAR(rcDlg.CenterPoint().y, rcView.CenterPoint().y, 1);
    QTest::keyClick(dlg.GetWidget(), Qt::Key_F1);
    EXPECT_EQ(g_ctHelpIds, std::vector<UINT>{IDD_CT_CENTERED});
    dlg.DestroyWindow();
    FODestroyVisualProxy();
    app.m_pMainWnd = nullptr;
}

namespace {

CString InsertTableEditText(CDialog& d, UINT nID) { return d.GetDlgItem(static_cast<int>(nID))->GetWindowText(); }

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
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CFOInsertTableDialog dlg;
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
            if (c.refusal)
                script.AnswerMessageBox(IDOK);
            InsertTableClick(d, IDOK);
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
