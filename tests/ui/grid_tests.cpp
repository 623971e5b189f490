// The grid: virtual mode asks only for drawn cells, header clicks move the sort mark, drop-down
// cells commit when the dialog's OK ends editing, colours and alignment per cell and column.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

namespace {

// A visible 400 by 300 popup to hold the grid under test. Tests declare it before the grid, so the
// grid is destroyed first, while its parent window still exists.
struct GridHost {
    CWnd wnd;
    GridHost()
    {
        // A fatal ASSERT cannot be used in a constructor, so a failed creation is reported and the
        // test goes on.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"grid host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        wnd.ShowWindow(SW_SHOW);
    }
};

TEST(Grid, VirtualMillionRowsAsksOnlyForVisibleCells)
{
    GridHost host;
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &host.wnd, 900));
    grid.SetVirtualMode(TRUE);
    std::set<int> asked;
    long long calls = 0;
    // Runs whenever the grid needs a cell. The row goes into a set, so the three columns of one
    // row count once there, while the call counter counts each. The text spells out the cell's
    // position, and odd rows turn blue.
    grid.SetCallbackFunc([&](GV_DISPINFO& info) {
        asked.insert(info.nRow);
        ++calls;
        info.strText.Format(u"r%d c%d", info.nRow, info.nCol);
        if (info.nRow % 2)
            info.crBkClr = RGB(0, 0, 255);
    });
    grid.SetColumnCount(3);
    grid.SetRowCount(1000000);
    PumpEvents(20);
    QTableView* v = grid.GetView();
    // Page by page into the middle and to the end: only rows on screen are asked for.
    for (int target : {0, 5000, 500000, 999999}) {
        // Emptied before each jump, so the set holds only rows asked for by this scroll and the
        // repaint after it.
        asked.clear();
        grid.EnsureVisible(target, 0);
        // repaint() draws before it returns, so the callbacks have run by the time the set is
        // read.
        v->viewport()->repaint();
        const int top = v->rowAt(0);
        // rowAt gives -1 where no row lies at that height, as below the last row. The last index,
        // 999999, then serves as the lower bound.
        const int bottom = v->rowAt(v->viewport()->height() - 1) < 0 ? 999999 : v->rowAt(v->viewport()->height() - 1);
        ASSERT_FALSE(asked.empty()) << target;
        EXPECT_GE(*asked.begin(), top) << target;
        EXPECT_LE(*asked.rbegin(), bottom) << target;
        EXPECT_LE(asked.size(), static_cast<size_t>(grid.GetVisibleRowCount() + 2)) << target;
        EXPECT_TRUE(target >= top && target <= bottom) << target;
    }
    // Covers the first drawing and all four jumps. Asking for every cell just once would already
    // take 3 x 1,000,000 calls.
    EXPECT_LT(calls, 10000);
    // This row is far from those scrolled to, so its text has to come from the callback on demand.
    EXPECT_EQ(grid.GetItemText(123456, 2), CString(u"r123456 c2"));
    // 999999 is odd, so the callback's blue must come out of the model as a Qt colour.
    const QModelIndex odd = v->model()->index(999999, 1);
    EXPECT_EQ(odd.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(grid.SetItemText(0, 0, u"x"));  // virtual grids keep no cells
}

// Widths set before the grid's window is made are kept and given to its view; a column the
// grid does not have has no width and takes none.
TEST(Grid, ColumnWidthsSetBeforeTheWindowAreKept)
{
    GridHost h;
    CGridCtrl grid;
    grid.SetColumnCount(3);
    ASSERT_TRUE(grid.SetColumnWidth(1, 77));
    EXPECT_EQ(grid.GetColumnWidth(1), 77);
    // Three columns have the indexes 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(grid.GetColumnWidth(3), 0);
    EXPECT_EQ(grid.GetColumnWidth(-1), 0);
    EXPECT_FALSE(grid.SetColumnWidth(3, 50));
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &h.wnd, 902));
    ASSERT_NE(grid.GetView(), nullptr);
    EXPECT_EQ(grid.GetView()->columnWidth(1), 77);
    // The grid's own answer must still agree with its view once the window exists.
    EXPECT_EQ(grid.GetColumnWidth(1), 77);
}

// Parent window that logs the code and column of each notification in order, so one comparison at
// the end checks number, order and content.
class SortParent : public CWnd {
public:
    std::vector<std::pair<UINT, int>> notes;
    // Casts lParam without looking at the code first, so whatever notifies this window must pass
    // an NM_GRIDVIEW. The fields are copied, and no pointer is kept.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
        notes.push_back({nm->hdr.code, nm->iColumn});
        return TRUE;
    }
};

TEST(Grid, HeaderClickFlipsTheSortMarkAndColumnsKeepTheirFormat)
{
    SortParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    parent.ShowWindow(SW_SHOW);
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &parent, 901));
    grid.SetColumnCount(3);
    grid.SetRowCount(4);
    grid.SetFixedColumnCount(1);
    grid.SetColumnHeader(1, u"Name");
    grid.SetColumnHeader(2, u"Size");
    grid.SetColumnFormat(2, DT_RIGHT | DT_VCENTER);
    ASSERT_TRUE(grid.SetColumnWidth(1, 123));
    EXPECT_EQ(grid.GetColumnWidth(1), 123);
    ASSERT_TRUE(grid.SetItemText(1, 2, u"42"));
    ASSERT_TRUE(grid.SetItemFgColour(1, 2, RGB(200, 0, 0)));
    // With four rows the last index is 3, so row 9 is refused.
    EXPECT_FALSE(grid.SetItemText(9, 0, u"outside"));
    QTableView* v = grid.GetView();
    const QModelIndex cell = v->model()->index(1, 2);
    EXPECT_EQ(cell.data().toString(), u"42");
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 0));
    // The format was given to column 2 and not to this cell, so the cell must take it from its
    // column.
    EXPECT_EQ(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(v->model()->headerData(1, Qt::Horizontal).toString(), u"Name");
    EXPECT_FALSE(v->model()->flags(v->model()->index(0, 0)) & Qt::ItemIsSelectable);  // fixed column

    // The fixed column stays at the left while the others scroll sideways, and follows the rows.
    grid.SetRowCount(200);
    PumpEvents(20);
    // The fixed column is drawn by a second table view, which shows column 0 and hides the others.
    // The checks below tie its width, place and vertical scroll to the main view.
    QTableView* fixed = grid.GetFixedView();
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->isColumnHidden(0));
    EXPECT_TRUE(fixed->isColumnHidden(1));
    grid.SetColumnWidth(0, 70);
    EXPECT_EQ(fixed->width(), 70);
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    EXPECT_EQ(fixed->x(), v->frameWidth());
    grid.EnsureVisible(150, 1);
    PumpEvents(20);
    // Without this check the comparison below could pass with both scroll bars still at 0.
    EXPECT_GT(v->verticalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), v->verticalScrollBar()->value());
    EXPECT_GT(fixed->rowAt(0), 0);

    QHeaderView* h = v->horizontalHeader();
    // The section's position is looked up at each click, so earlier width changes and scrolling
    // are allowed for. The 5 pixels put the point inside the section.
    auto click = [&](int col) { QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, 5)); };
    click(1);
    EXPECT_EQ(grid.GetSortColumn(), 1);
    EXPECT_TRUE(grid.GetSortAscending());
    EXPECT_TRUE(h->isSortIndicatorShown());
    // A second click on the same column turns the order round; a click on another column starts at
    // ascending again.
    click(1);
    EXPECT_FALSE(grid.GetSortAscending());
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    click(2);
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    EXPECT_TRUE(grid.GetSortAscending());
    click(0);  // the fixed column sorts nothing
    EXPECT_EQ(grid.GetSortColumn(), 2);
    // Four clicks leave three entries, as the click on fixed column 0 notifies nobody.
    EXPECT_EQ(parent.notes, (std::vector<std::pair<UINT, int>>{{GVN_COLUMNCLICK, 1}, {GVN_COLUMNCLICK, 1}, {GVN_COLUMNCLICK, 2}}));
}

constexpr UINT IDD_GRID = 5101;
constexpr UINT IDC_GRID = 1201;

// Dialog with a grid whose cell (1, 1) is a drop-down. It reads that cell during the saving data
// exchange, so m_strAtOk shows whether the edit was committed before the dialog's data was
// collected.
class GridDlg : public CDialog {
public:
    GridDlg() : CDialog(IDD_GRID)
    {
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Grid";
        t.rect = CRect(0, 0, 200, 150);
        // The class name given here decides what GetDlgItem finds, and the unchecked casts to
        // CGridCtrl in this file depend on it.
        t.items = {{u"MFCGridCtrl", IDC_GRID, u"", 0, CRect(5, 5, 195, 120), WS_TABSTOP},
                   {u"BUTTON", IDOK, u"OK", 0, CRect(90, 128, 140, 142), BS_DEFPUSHBUTTON},
                   {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(145, 128, 195, 142), 0}};
        AfxRegisterDialogTemplate(IDD_GRID, t);
    }
    CString m_strChoice;
    CString m_strAtOk;
    BOOL OnInitDialog() override
    {
        auto* g = static_cast<CGridCtrl*>(GetDlgItem(IDC_GRID));
        g->SetColumnCount(2);
        g->SetRowCount(3);
        g->SetEditable(TRUE);
        g->SetItemText(1, 1, u"Solid");
        // The cell's text is one of the options, so the combo box can open with it selected.
        g->SetCellOptions(1, 1, {u"Solid", u"Dashed", u"Dotted"});
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange also runs when the dialog is filled; only the saving direction may set the
        // string.
        if (pDX->m_bSaveAndValidate)
            m_strAtOk = static_cast<CGridCtrl*>(GetDlgItem(IDC_GRID))->GetItemText(1, 1);
    }
};

TEST(Grid, DropDownCellCommitsOnOk)
{
    TestScript script;
    GridDlg dlg;
    // Set up before DoModal, which does not return until the dialog has ended.
    script.RunDialog([](CDialog& d) {
        auto* g = static_cast<CGridCtrl*>(d.GetDlgItem(IDC_GRID));
        ASSERT_TRUE(g->EditCell(1, 1));
        auto* combo = g->GetView()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), u"Solid");
        // Index 2 counts from zero, so this picks Dotted.
        combo->setCurrentIndex(2);
        EXPECT_EQ(g->GetItemText(1, 1), CString(u"Solid"));  // not yet: the editor is open
        // click() presses the button without moving the focus, so the open editor gets no focus
        // loss to commit on. The OK handling itself has to end the edit.
        qobject_cast<QPushButton*>(d.GetDlgItem(IDOK)->GetWidget())->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strAtOk, CString(u"Dotted"));
}

}  // namespace
