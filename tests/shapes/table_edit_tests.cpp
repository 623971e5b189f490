// Merging, splitting, selection, arrow keys, hit tests and the undoable text edit of tables.
#include "table_support.h"
#include "../support/u8text.h"

#include "action/fotableaction.h"
#include "page/fodatamodel.h"
#include "shape/fopagehooks.h"

#include <functional>
#include <string>

namespace {

// Every message box text the table shows.
std::vector<std::string> g_messages;
int RecordMessage(const CString& strText, UINT)
{
    g_messages.push_back(U8(strText));
    return 1;
}

struct MessageCatcher {
    decltype(FOShapeUIHooks::pfnMessageBox) pfnOld;
    MessageCatcher()
    {
        g_messages.clear();
        pfnOld = FOGetShapeUIHooks().pfnMessageBox;
        FOGetShapeUIHooks().pfnMessageBox = &RecordMessage;
    }
    ~MessageCatcher() { FOGetShapeUIHooks().pfnMessageBox = pfnOld; }
};

FOPTableSplitRequest Split(unsigned rows, unsigned cols, unsigned row, unsigned col)
{
    FOPTableSplitRequest req;
    req.nRows = rows;
    req.nColumns = cols;
    req.nRow = row;
    req.nColumn = col;
    return req;
}

}  // namespace

TEST(TableMerge, ARangeBecomesOneCellAndTheOthersAreDeleted)
{
    TablePtr table = MakeTable(3, 3);
    table->MergeCells(0, 0, 1, 1);
    CFOPTableCell* pFirst = table->GetCell(0, 0);
    EXPECT_EQ(table->GetAllCells().size(), 6u);
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 1}})
        EXPECT_EQ(table->GetCell(r, c), pFirst);
    EXPECT_EQ(pFirst->m_nRowSpan, 2);
    EXPECT_EQ(pFirst->m_nColSpan, 2);
    EXPECT_TRUE(pFirst->m_bMerged);
    EXPECT_EQ(U8(pFirst->m_strText), "0,0");
    EXPECT_EQ(CRect(pFirst->GetFrame()->m_rcCell), CRect(21, 31, 119, 69));
    // A single slot, or corners in one cell, change nothing.
    table->MergeCells(2, 2, 2, 2);
    table->MergeCells(0, 0, 1, 1);
    EXPECT_EQ(table->GetAllCells().size(), 6u);
}

// A range that cuts a cell (one reaching out of it, or a first corner covered from outside) is
// left as it was: merging it would leave that cell's outer slots to a cell the table let go.
TEST(TableMerge, ARangeThatCutsACellIsLeftAsItWas)
{
    struct Case {
        int c1, r1, c2, r2;
        bool bMerged;
    };
    const Case cases[] = {
        {0, 1, 2, 1, false},  // row 1 holds the lower half of the tall cell
        {1, 1, 1, 2, false},  // the first corner is that lower half
        {1, 0, 2, 1, true},   // the tall cell wholly inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.c1 << "," << c.r1 << "-" << c.c2 << "," << c.r2);
        TablePtr table = MakeTable(3, 3);
        table->MergeCells(1, 0, 1, 1);  // column 1 spans rows 0 and 1
        std::vector<CFOPTableCell*> before;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                before.push_back(table->GetCell(r, col));
        table->MergeCells(c.c1, c.r1, c.c2, c.r2);
        CFOPTableCell* pFirst = table->GetCell(c.r1, c.c1);
        if (c.bMerged) {
            EXPECT_EQ(pFirst->m_nColSpan, c.c2 - c.c1 + 1);
            EXPECT_EQ(pFirst->m_nRowSpan, c.r2 - c.r1 + 1);
            EXPECT_EQ(table->GetAllCells().size(), 6u);
            continue;
        }
        std::vector<CFOPTableCell*> after;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                after.push_back(table->GetCell(r, col));
        ASSERT_EQ(after, before);
        EXPECT_EQ(table->GetAllCells().size(), 8u);
        EXPECT_EQ(table->GetCell(1, 0)->m_nColSpan, 1);
        EXPECT_EQ(table->GetCell(0, 1)->m_nRowSpan, 2);
    }
}

TEST(TableSplit, OneCellIntoTwoRowsAndThreeColumns)
{
    TablePtr table = MakeTable(2, 2);
    table->SplitCell(Split(2, 3, 0, 0));
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetColumnCount(), 4);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 40, 50, 70}));
    const std::vector<double>& cols = table->GetColumnEdges();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_DOUBLE_EQ(cols[1], 20 + 50.0 / 3);
    EXPECT_DOUBLE_EQ(cols[2], 20 + 100.0 / 3);
    EXPECT_DOUBLE_EQ(cols[3], 70);
    // The cells beside and below grow over the new edges.
    EXPECT_EQ(table->GetCell(0, 3)->m_nRowSpan, 2);
    EXPECT_EQ(table->GetCell(2, 0)->m_nColSpan, 3);
    EXPECT_EQ(U8(table->GetCell(2, 0)->m_strText), "1,0");
    EXPECT_EQ(table->GetAllCells().size(), 9u);
    EXPECT_TRUE(table->GetCell(1, 2)->m_bSelected);
    EXPECT_EQ(U8(table->GetCell(1, 2)->m_strText), "");
}

TEST(TableSplit, ATwoColumnCellSplitsIntoRowsKeepingItsWidth)
{
    TablePtr table = MakeTable(2, 3);
    table->MergeCells(0, 0, 1, 0);
    table->SplitCell(Split(2, 1, 0, 0));
    CFOPTableCell* pTop = table->GetCell(0, 0);
    CFOPTableCell* pBelow = table->GetCell(1, 0);
    ASSERT_NE(pTop, pBelow);
    EXPECT_EQ(pTop->m_nColSpan, 2);
    EXPECT_EQ(pBelow->m_nColSpan, 2);
    EXPECT_EQ(table->GetCell(1, 1), pBelow);
    EXPECT_EQ(table->GetCell(0, 2)->m_nRowSpan, 2);
}

// Rows 0 and 1 form one block and rows 2 and 3 a second one: a row split in two keeps its own
// block, and the rows and blocks after it keep their edges.
TEST(TableSplit, ARowOfABrokenTableSplitsInItsOwnBlock)
{
    struct Case {
        int nRow;
        std::vector<std::string> rows;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {0, {"30-40 0", "40-50 ", "50-76 1", "80-100 2", "100-116 3"}, {3}},
        {1, {"30-50 0", "50-63 1", "63-76 ", "80-100 2", "100-116 3"}, {3}},
        {2, {"30-50 0", "50-76 1", "80-90 2", "90-100 ", "100-116 3"}, {2}},
        {3, {"30-50 0", "50-76 1", "80-100 2", "100-108 3", "108-116 "}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRow);
        TablePtr table = TableWithBreaks({30, 50, 76, 80, 100, 116}, {2});
        table->SplitCell(Split(2, 1, static_cast<unsigned>(c.nRow), 0));
        EXPECT_EQ(RowSpans(*table), c.rows);
        EXPECT_EQ(table->GetRowBreaks(), c.breaks);
    }
    // Three blocks of one row each: the last row's top edge lies past both breaks.
    TablePtr table = TableWithBreaks({30, 50, 54, 80, 84, 100}, {1, 3});
    table->SplitCell(Split(2, 1, 2, 0));
    EXPECT_EQ(RowSpans(*table), (std::vector<std::string>{"30-50 0", "54-80 1", "84-92 2", "92-100 "}));
}

TEST(TableSplit, WideOrTallMergedCellsAreRefusedWithAMessage)
{
    struct Case {
        int r2, c2;
    };
    for (const Case c : {Case{0, 2}, Case{1, 0}}) {
        MessageCatcher catcher;
        TablePtr table = MakeTable(3, 3);
        table->MergeCells(0, 0, c.c2, c.r2);
        const size_t nBefore = table->GetAllCells().size();
        const std::vector<double> rows = table->GetRowEdges(), cols = table->GetColumnEdges();
        table->SplitCell(Split(2, 2, 0, 0));
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], "These cells (Row 0, Column 0) are not a normal cells, they are protected by system, "
                                 "you cann't split them!");
        EXPECT_EQ(table->GetAllCells().size(), nBefore);
        EXPECT_EQ(table->GetRowEdges(), rows);
        EXPECT_EQ(table->GetColumnEdges(), cols);
    }
}

// A stored grid without the far edge of its last row or column (a damaged file): splitting that
// row or column, or pointing beside the row headers, reads no edge past the stored ones and
// leaves the grid as it was.
TEST(TableSplit, AGridMissingItsLastEdgeStaysAsItWas)
{
    const struct {
        const char* name;
        int nRows, nCols;
        std::function<void(CFOPTableShape&)> act;
    } rows[] = {
        {"the last row split", 2, 1, [](CFOPTableShape& t) { t.SplitCell(Split(2, 1, 1, 0)); }},
        {"the last column split", 1, 2, [](CFOPTableShape& t) { t.SplitCell(Split(1, 2, 0, 1)); }},
        {"a point right of the row headers",
         2, 1,
         [](CFOPTableShape& t) {
             int nRow = -1;
             EXPECT_FALSE(t.HitTestRowHeader(CPoint(60, 45), nRow));
             EXPECT_EQ(nRow, -1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TablePtr table = StoredTable({30, 50}, {}, {20, 70}, row.nRows, row.nCols);
        ASSERT_EQ(table->GetRowCount(), row.nRows);
        ASSERT_EQ(table->GetColumnCount(), row.nCols);
        ASSERT_EQ(table->GetRowEdges(), (std::vector<double>{30, 50}));
        ASSERT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70}));
        row.act(*table);
        EXPECT_EQ(table->GetRowCount(), row.nRows);
        EXPECT_EQ(table->GetColumnCount(), row.nCols);
        EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 50}));
        EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70}));
        EXPECT_EQ(table->GetAllCells().size(), static_cast<std::size_t>(row.nRows * row.nCols));
    }
}

TEST(TableSelection, ArrowKeysWrapAtTheCorners)
{
    struct Case {
        UINT key;
        int r, c;
        int tr, tc;
    };
    const Case cases[] = {
        {0x27, 2, 2, 0, 0},  // right from the last cell: the first
        {0x25, 0, 0, 2, 2},  // left from the first: the last
        {0x25, 1, 0, 0, 2},  // left of column 0: end of the row above
        {0x26, 0, 1, 2, 0},  // up from row 0: last row, column before
        {0x26, 0, 0, 2, 2},
        {0x28, 2, 1, 0, 2},  // down from the last row: top of the next column
        {0x28, 2, 2, 0, 0},
        {0x27, 0, 1, 0, 2},
    };
    for (const Case& c : cases) {
        TablePtr table = MakeTable(3, 3);
        table->SetActiveCell(c.r, c.c);
        table->MoveSelection(c.key, table->GetCell(c.r, c.c));
        EXPECT_EQ(table->GetCurrentCell(), nullptr);
        const std::vector<CFOPTableCell*> sel = table->GetSelectedCellList();
        ASSERT_EQ(sel.size(), 1u) << c.key << " " << c.r << "," << c.c;
        EXPECT_TRUE(sel[0]->IsAt(c.tr, c.tc)) << c.key << " from " << c.r << "," << c.c;
        EXPECT_EQ(table->GetActiveCell(), sel[0]);
    }
}

TEST(TableSelection, RowsColumnsRectanglesAndBlockLimits)
{
    TablePtr table = MakeTable(3, 3);
    table->MergeCells(1, 0, 1, 1);  // column 1 spans rows 0 and 1
    table->SelectCellsByRow(1);
    EXPECT_EQ(table->GetSelectedCellList().size(), 2u);  // the taller cell is anchored in row 0
    table->SelectCellsByColumn(1);
    EXPECT_EQ(table->GetSelectedCellList().size(), 2u);
    table->SelectCellsInRect(CRect(60, 35, 80, 40));
    EXPECT_EQ(table->GetSelectedCellList(), (std::vector<CFOPTableCell*>{table->GetCell(0, 0), table->GetCell(0, 1)}));
    EXPECT_EQ(table->GetCurrentCell(), nullptr);
    CArray<int, int> rows;
    table->GetSelectedRows({table->GetCell(1, 0)}, &rows);
    ASSERT_EQ(rows.GetSize(), 2);  // row 1 alone would cut the merged cell
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 1);
    EXPECT_EQ(table->GetTopmostCell({table->GetCell(2, 2), table->GetCell(0, 2)}), table->GetCell(0, 2));
    EXPECT_EQ(table->GetRightmostCell({}), nullptr);
    EXPECT_EQ(table->GetCellsBoundsInRect(CRect(0, 0, 1, 1)), CRect());
}

TEST(TableHitTest, EdgesAndHeadersWithoutAPage)
{
    // Columns at 20, 70, 120, 170; rows at 30, 50, 70, 90.
    TablePtr table = MakeTable(3, 3);
    struct Case {
        int x, y;
        int colEdge, rowEdge;  // -1: not hit
    };
    const Case cases[] = {
        {69, 40, 1, -1},   // just before column edge 1 (tolerance 2: window 4 before, 2 after)
        {67, 40, 1, -1},
        {66, 40, -1, -1},  // inside the cell's frame less 4? no: frame edge region
        {72, 40, -1, -1},
        {45, 49, -1, 1},
        {45, 89, -1, 3},   // the last row edge is hit
        {169, 40, -1, -1}, // the last column edge never
        {170, 89, -1, 3},  // on the right border line
        {171, 89, -1, -1}, // past it
        {45, 90, -1, 3},   // on the bottom border line
        {45, 91, -1, -1},  // below it
        {21, 40, -1, -1},
    };
    for (const Case& c : cases) {
        int nEdge = -1;
        const BOOL bCol = table->HitTestColumnEdge(CPoint(c.x, c.y), nEdge);
        EXPECT_EQ(bCol ? nEdge : -1, c.colEdge) << c.x << "," << c.y;
        nEdge = -1;
        const BOOL bRow = table->HitTestRowEdge(CPoint(c.x, c.y), nEdge);
        EXPECT_EQ(bRow ? nEdge : -1, c.rowEdge) << c.x << "," << c.y;
    }
    int n = -1;
    EXPECT_TRUE(table->HitTestColumnHeader(CPoint(80, 35), n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(table->HitTestColumnHeader(CPoint(80, 36), n));  // band of 6
    EXPECT_TRUE(table->HitTestRowHeader(CPoint(25, 60), n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(table->HitTestRowHeader(CPoint(26, 60), n));
    EXPECT_FALSE(table->HitTestColumnHeader(CPoint(10, 35), n));  // outside the table
    // Inside a cell less 4 there is a cell and no edge; it becomes the current cell.
    EXPECT_FALSE(table->HitTestColumnEdge(CPoint(45, 40), n));
    EXPECT_EQ(table->GetCurrentCell(), table->GetCell(0, 0));
}

// Rows 0 and 1 form one block and rows 2 and 3 a second one, 4 units below: each row's header
// band is that row's, and the gap between the blocks is no row.
TEST(TableHitTest, RowHeadersOfABrokenTableNameTheirRows)
{
    TablePtr table = TableWithBreaks({30, 50, 76, 80, 100, 116}, {2});
    const struct {
        int y;
        int nRow;  // -1: no header
    } cases[] = {{40, 0}, {60, 1}, {78, -1}, {90, 2}, {110, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        int nRow = -1;
        const BOOL bHit = table->HitTestRowHeader(CPoint(22, c.y), nRow);
        ASSERT_EQ(bHit ? nRow : -1, c.nRow);
        if (!bHit)
            continue;
        table->SelectCellsByRow(nRow);
        const std::vector<CFOPTableCell*> selected = table->GetSelectedCellList();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(U8(selected[0]->m_strText), std::to_string(c.nRow));
    }
}

namespace {

// Records table edits as the canvas does: one undoable key-data action on the page.
class ActionEditHooks : public FOTableEditHooks {
public:
    int nCalls = 0;
    void RecordTableEdit(CFODataModel* pPage, CFOPTableShape* pTable, const std::function<void()>& fnEdit) override
    {
        ++nCalls;
        auto* pAction = new CFOPTableKeyDataAction(pPage, pTable);
        fnEdit();
        pAction->SetKeyData(pTable->CaptureKeyData());
        if (!pPage->GetHistory().DoAction(pAction))
            delete pAction;
    }
};

struct InstalledHooks {
    ActionEditHooks hooks;
    InstalledHooks() { FOSetTableEditHooks(&hooks); }
    ~InstalledHooks() { FOSetTableEditHooks(nullptr); }
};

}  // namespace

TEST(TableTextEdit, OneUndoRestoresTheTextInDesignModeAndNoneInRunMode)
{
    InstalledHooks installed;
    CFODataModel page;
    TablePtr table = MakeTable(2, 2);
    table->SetModel(&page);
    page.SetDesignMode(TRUE);
    table->SetActiveCell(1, 1);
    table->SetCurrentCellText(u"new");
    EXPECT_EQ(table->GetCurrentCell(), nullptr);
    EXPECT_EQ(U8(table->GetCell(1, 1)->m_strText), "new");
    EXPECT_EQ(installed.hooks.nCalls, 1);
    ASSERT_TRUE(page.GetHistory().CanUndo());
    page.GetHistory().UndoAction();
    EXPECT_EQ(U8(table->GetCell(1, 1)->m_strText), "1,1");

    page.SetDesignMode(FALSE);
    table->SetActiveCell(0, 0);
    table->SetCurrentCellText(u"run");
    EXPECT_EQ(U8(table->GetCell(0, 0)->m_strText), "run");
    EXPECT_EQ(installed.hooks.nCalls, 1);
    // Without a current cell nothing changes.
    table->SetCurrentCellText(u"none");
    EXPECT_EQ(installed.hooks.nCalls, 1);
    table->SetModel(nullptr);
}

// An action made for no table has nothing to apply its key data to: running it changes nothing.
TEST(TableTextEdit, AKeyDataActionWithoutATableRunsAsNothing)
{
    CFODataModel page;
    TablePtr table = MakeTable(2, 2);
    CFOPTableKeyDataAction action(&page, nullptr);
    action.SetKeyData(table->CaptureKeyData());
    EXPECT_TRUE(action.Execute());
}
