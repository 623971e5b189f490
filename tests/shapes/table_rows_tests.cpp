#include "table_support.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Gives every cell of row r the fill colour RGB(r, 10, 10) and of column c the pattern colour
// RGB(10, c, 10), so that copied formats show where they came from.
void MarkFormats(CFOPTableShape& table)
{
    for (CFOPTableCell* p : table.GetAllCells()) {
        p->m_crFill = RGB(p->m_nRow, 10, 10);
        p->m_crPattern = RGB(10, p->m_nCol, 10);
    }
}

CString Text(const CFOPTableShape& table, int r, int c)
{
    const CFOPTableCell* p = table.GetCell(r, c);
    return p ? p->GetCellText() : CString(u"<none>");
}

std::string ExactText(double d)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

std::string LineText(const FOPCellBorderLine& line)
{
    return std::to_string(line.m_nThickness) + "/" + std::to_string(line.m_nWidth) + "/" +
           std::to_string(line.m_crColor) + "/" + std::to_string(line.m_nStyle);
}

// Everything an insert changes, one line each: counts, edges and breaks, the shape's and the
// grid's rectangles, which cell sits in each slot, and each cell's place, flags, format and frame.
std::vector<std::string> DescribeTable(CFOPTableShape& table)
{
    std::vector<std::string> out;
    out.push_back("counts " + std::to_string(table.GetRowCount()) + " " + std::to_string(table.GetColumnCount()) +
                  " " + std::to_string(table.GetCellCount()) + (table.GetCurrentCell() ? " current" : ""));
    std::string edges = "rows";
    for (double d : table.GetRowEdges())
        edges += " " + ExactText(d);
    out.push_back(edges);
    edges = "columns";
    for (double d : table.GetColumnEdges())
        edges += " " + ExactText(d);
    out.push_back(edges);
    std::string breaks = "breaks";
    for (int n : table.GetRowBreaks())
        breaks += " " + std::to_string(n);
    out.push_back(breaks);
    const auto rect = [](const CRect& rc) {
        return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
               std::to_string(rc.bottom);
    };
    out.push_back("bound " + rect(table.GetBoundRect()) + " grid " + rect(table.GetTableRect()));
    std::vector<const CFOPTableCell*> cells;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        std::string slotLine = "slots " + std::to_string(r) + ":";
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            const CFOPTableCell* p = table.GetCell(r, c);
            auto it = std::find(cells.begin(), cells.end(), p);
            if (p && it == cells.end())
                it = cells.insert(cells.end(), p);
            slotLine += " " + (p ? std::to_string(it - cells.begin()) : std::string("-"));
        }
        out.push_back(slotLine);
    }
    for (const CFOPTableCell* p : cells) {
        const FOPCellFrame& f = *p->GetFrame();
        out.push_back("cell " + std::to_string(p->m_nRow) + "," + std::to_string(p->m_nCol) + " span " +
                      std::to_string(p->m_nRowSpan) + "x" + std::to_string(p->m_nColSpan) + " flags " +
                      std::to_string(p->m_bMerged) + std::to_string(p->m_bSelected) + std::to_string(p->m_bVisited) +
                      std::to_string(p->m_bEditable) + (p->GetTable() == &table ? "" : " foreign") + " text '" +
                      p->GetCellText().ToUtf8() + "' fill " + std::to_string(p->m_crFill) + "/" +
                      std::to_string(p->m_crPattern) + "/" + std::to_string(p->m_nFillType) + " font " +
                      p->GetFontName().ToUtf8() + "/" + ExactText(p->m_fPointSize) + "/" + std::to_string(p->m_nWeight) +
                      " align " + std::to_string(p->m_nHorzAlign) + std::to_string(p->m_nVertAlign) + " rect " +
                      rect(CRect(f.m_rcCell)) + " kept " + ExactText(f.m_dKeptHeight) + " layout " +
                      ExactText(f.m_dLayout[0]) + " " + ExactText(f.m_dLayout[3]) + " lines " + LineText(f.m_LeftLine) + " " +
                      LineText(f.m_RightLine) + " " + LineText(f.m_TopLine) + " " + LineText(f.m_BottomLine));
    }
    return out;
}

// Tables for the bulk row edits, made afresh by each call: formats by slot, border lines thick
// enough to move the cells' insets, a selection and a current cell for the edits to clear.
TablePtr MarkedForRows(TablePtr table)
{
    MarkFormats(*table);
    for (CFOPTableCell* p : table->GetAllCells()) {
        p->GetFrame()->m_TopLine.m_nThickness = 2 + p->m_nRow;
        p->GetFrame()->m_LeftLine.m_nThickness = 1 + p->m_nCol;
        p->GetFrame()->m_dKeptHeight = 3 + p->m_nRow;
    }
    table->GetCell(0, 0)->m_bSelected = TRUE;
    table->SetCurrentCell(table->GetCell(0, 0));
    return table;
}

TablePtr RowsPlain() { return MarkedForRows(MakeTable(4, 3)); }

TablePtr RowsMerged()
{
    TablePtr table = MarkedForRows(MakeTable(4, 3));
    MergeBlock(*table, 0, 0, 2, 0);
    MergeBlock(*table, 1, 1, 1, 2)->m_crFill = RGB(1, 2, 3);
    return table;
}

TablePtr RowsBroken() { return MarkedForRows(TableWithBreaks({30, 50, 76, 80, 100, 116}, {2})); }

// A header row, a data row and a footer of one cell across, as a template's table.
TablePtr RowsHeaded()
{
    TablePtr table = MarkedForRows(MakeTable(3, 5));
    for (int c = 0; c < 5; ++c)
        table->GetCell(0, c)->m_nWeight = 700;
    MergeBlock(*table, 2, 0, 2, 4)->m_strText = u"total";
    return table;
}

// Three blocks of one row each.
TablePtr RowsThreeBlocks() { return MarkedForRows(TableWithBreaks({30, 50, 54, 80, 84, 100}, {1, 3})); }

// Merged cells that start inside rows 1 to 4 and go on below them, or start above and end in them.
TablePtr RowsTallMerge()
{
    TablePtr table = MarkedForRows(MakeTable(8, 2));
    MergeBlock(*table, 3, 0, 6, 0);
    MergeBlock(*table, 0, 1, 2, 1);
    return table;
}

// Heights whose sums depend on their order.
TablePtr RowsFractional() { return MarkedForRows(TableWithBreaks({30.1, 50.8, 60.7, 81.1, 90.2}, {})); }

// Columns 10 wider than the shape: the first refit scales them.
TablePtr RowsNarrowShape()
{
    TablePtr table = MarkedForRows(MakeTable(3, 2));
    table->SetColumnEdge(2, 130);
    return table;
}

// The grid 4 below where the shape puts it: the first refit moves and scales the rows.
TablePtr RowsLowGrid()
{
    TablePtr table = MarkedForRows(MakeTable(6, 2));
    table->OffsetEdges(0, 4);
    return table;
}

// The grid 4 right of where the shape puts it.
TablePtr RowsRightGrid()
{
    TablePtr table = MarkedForRows(MakeTable(6, 2));
    table->OffsetEdges(4, 0);
    return table;
}

// Runs the edit one way on one table and the other way on a second one made alike, and
// compares the two.
void ExpectSameRowEdit(const std::function<TablePtr()>& make, const std::function<void(CFOPTableShape&)>& one,
                    const std::function<void(CFOPTableShape&)>& other)
{
    TablePtr a = make();
    TablePtr b = make();
    ASSERT_EQ(DescribeTable(*a), DescribeTable(*b));
    one(*a);
    other(*b);
    const std::vector<std::string> expected = DescribeTable(*a), got = DescribeTable(*b);
    EXPECT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i], expected[i]) << "line " << i;
}

}  // namespace

TEST(TableRows, InsertRowsLeavesTheTableOfAsManySingleInserts)
{
    struct Case {
        const char* name;
        TablePtr (*make)();
        int nRow, nCount;
        BOOL bRecalc;
    };
    const Case cases[] = {
        {"plain", RowsPlain, 2, 6, TRUE},
        {"plain, no recalculation", RowsPlain, 2, 6, FALSE},
        {"at row 0", RowsPlain, 0, 5, FALSE},
        {"at row 0, recalculated", RowsPlain, 0, 5, TRUE},
        {"at the end", RowsPlain, 4, 5, FALSE},
        {"one row", RowsPlain, 1, 1, FALSE},
        {"inside a merged cell", RowsMerged, 2, 4, FALSE},
        {"under a merged cell", RowsMerged, 1, 4, TRUE},
        {"merged cell at row 0", RowsMerged, 0, 3, FALSE},
        {"row breaks, first block", RowsBroken, 1, 5, FALSE},
        {"row breaks, at the break", RowsBroken, 2, 5, FALSE},
        {"row breaks, at row 0", RowsBroken, 0, 4, TRUE},
        {"row breaks, at the end", RowsBroken, 4, 4, FALSE},
        {"header and footer", RowsHeaded, 2, 7, TRUE},
        {"header and footer, no recalculation", RowsHeaded, 2, 7, FALSE},
        {"fractional heights", RowsFractional, 2, 5, FALSE},
        {"fractional heights at row 0", RowsFractional, 0, 5, FALSE},
        {"grid wider than the shape", RowsNarrowShape, 1, 5, FALSE},
        {"grid below its place", RowsLowGrid, 1, 5, FALSE},
        {"grid right of its place", RowsRightGrid, 1, 5, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRowEdit(
            c.make,
            [&](CFOPTableShape& t) {
                for (int i = 0; i < c.nCount; ++i)
                    t.InsertRow(c.nRow, c.bRecalc);
            },
            [&](CFOPTableShape& t) { t.InsertRows(c.nRow, c.nCount, c.bRecalc); });
    }
    // Left out, the recalculation is made by both.
    for (TablePtr (*make)() : {RowsPlain, RowsHeaded})
        ExpectSameRowEdit(
            make,
            [](CFOPTableShape& t) {
                for (int i = 0; i < 4; ++i)
                    t.InsertRow(2);
            },
            [](CFOPTableShape& t) { t.InsertRows(2, 4); });
}

// Removing rows from a table grown first (so that there is something to take away); the count
// may pass the end, where single removals stop doing anything.
TEST(TableRows, RemoveRowsLeavesTheTableOfAsManySingleRemovals)
{
    struct Case {
        const char* name;
        TablePtr (*make)();
        int nGrowAt, nGrow, nRow, nCount;
    };
    const Case cases[] = {
        {"plain", RowsPlain, 2, 4, 1, 5},
        {"at row 0", RowsPlain, 2, 4, 0, 3},
        {"past the end", RowsPlain, 2, 4, 5, 9},
        {"one row", RowsPlain, 2, 4, 2, 1},
        {"merged cells across the place", RowsMerged, 2, 4, 1, 4},
        {"a merged cell emptied", RowsMerged, 2, 4, 0, 8},
        {"row breaks", RowsBroken, 1, 3, 1, 5},
        {"row breaks, the last block emptied", RowsBroken, 4, 2, 2, 4},
        {"row breaks, blocks emptied", RowsThreeBlocks, 0, 0, 1, 2},
        {"row breaks, the first block emptied", RowsThreeBlocks, 0, 0, 0, 2},
        {"merged cells into and out of the place", RowsTallMerge, 0, 0, 1, 4},
        {"header and footer", RowsHeaded, 2, 7, 2, 6},
        {"fractional heights", RowsFractional, 2, 4, 0, 3},
        {"grid wider than the shape", RowsNarrowShape, 1, 0, 0, 2},
        {"grid below its place", RowsLowGrid, 1, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            TablePtr table = c.make();
            table->InsertRows(c.nGrowAt, c.nGrow, FALSE);
            return table;
        };
        ExpectSameRowEdit(
            make,
            [&](CFOPTableShape& t) {
                for (int i = 0; i < c.nCount; ++i)
                    t.RemoveRow(c.nRow);
            },
            [&](CFOPTableShape& t) { t.RemoveRows(c.nRow, c.nCount); });
    }
}

TEST(TableRows, InsertedRowTakesTheFormatOfItsNeighbour)
{
    struct Case {
        int nInsert;      // row inserted before
        int nSourceRow;   // the old row whose format the new row takes
        std::vector<double> edges;
    };
    const Case cases[] = {
        {1, 0, {30, 50, 70, 90, 110}},
        {0, 0, {30, 50, 70, 90, 110}},
        {3, 2, {30, 50, 70, 90, 110}},
    };
    for (const Case& c : cases) {
        TablePtr table = MakeTable(3, 2);
        MarkFormats(*table);
        const int nCells = table->GetCellCount();
        table->InsertRow(c.nInsert, FALSE);
        EXPECT_EQ(table->GetRowCount(), 4);
        EXPECT_EQ(table->GetRowEdges(), c.edges) << c.nInsert;
        EXPECT_EQ(table->GetCellCount(), nCells);
        for (int col = 0; col < 2; ++col) {
            const CFOPTableCell* p = table->GetCell(c.nInsert, col);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->IsAt(c.nInsert, col));
            EXPECT_EQ(p->GetCellText(), CString());
            EXPECT_EQ(p->m_crFill, RGB(c.nSourceRow, 10, 10)) << c.nInsert;
            EXPECT_EQ(p->m_crPattern, RGB(10, col, 10));
            EXPECT_TRUE(p->m_bSelected);
            EXPECT_EQ(p->GetTable(), table.get());
        }
        // The rows at and below the place moved down one, their cells named by their slot.
        for (int r = 0; r < 4; ++r) {
            if (r == c.nInsert)
                continue;
            const int nOld = r < c.nInsert ? r : r - 1;
            CString s;
            s.Format(u"%d,1", nOld);
            EXPECT_EQ(Text(*table, r, 1), s);
            EXPECT_TRUE(table->GetCell(r, 1)->IsAt(r, 1));
            EXPECT_FALSE(table->GetCell(r, 1)->m_bSelected);
        }
    }
}

TEST(TableRows, InsertingIntoAOneRowTableAtTheTopCopiesThatRow)
{
    TablePtr table = MakeTable(1, 2);
    MarkFormats(*table);
    table->GetCell(0, 0)->m_crFill = RGB(7, 7, 7);
    table->InsertRow(0, FALSE);
    EXPECT_EQ(table->GetCell(0, 0)->m_crFill, RGB(7, 7, 7));
    EXPECT_EQ(Text(*table, 1, 0), CString(u"0,0"));
}

// A new cell under (or, at the top, over) a cell two columns wide is as wide and fills both
// slots.
TEST(TableRows, InsertedRowTakesTheColumnSpanOfItsNeighbour)
{
    struct Case {
        int nRows, nInsert, nWideRow, nSourceRow;
    };
    for (const Case c : {Case{2, 2, 1, 1}, Case{2, 1, 0, 0}, Case{1, 0, 0, 1}}) {
        SCOPED_TRACE(c.nInsert);
        TablePtr table = MakeTable(c.nRows, 3);
        CFOPTableCell* pWide = MergeBlock(*table, c.nWideRow, 1, c.nWideRow, 2);
        pWide->m_crFill = RGB(1, 2, 3);
        table->InsertRow(c.nInsert);
        CFOPTableCell* pNew = table->GetCell(c.nInsert, 1);
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew, pWide);
        EXPECT_TRUE(pNew->IsAt(c.nInsert, 1));
        EXPECT_EQ(pNew->m_nColSpan, 2);
        EXPECT_EQ(pNew->m_nRowSpan, 1);
        EXPECT_TRUE(pNew->m_bMerged);
        EXPECT_EQ(table->GetCell(c.nInsert, 2), pNew);
        EXPECT_EQ(pNew->m_crFill, RGB(1, 2, 3));
        EXPECT_EQ(pNew->GetFrame()->m_rcCell.right, pWide->GetFrame()->m_rcCell.right);
        EXPECT_EQ(table->GetCell(c.nSourceRow, 1), pWide);
        EXPECT_EQ(table->GetAllCells().size(), static_cast<std::size_t>((c.nRows + 1) * 3 - 2));
    }
}

// A row added above or below a tall merged cell takes its format, not its merge: the new cell is
// one plain cell.
TEST(TableRows, InsertedRowBesideATallCellIsAPlainCell)
{
    for (const int nInsert : {0, 2}) {
        SCOPED_TRACE(nInsert);
        TablePtr table = MakeTable(2, 3);
        CFOPTableCell* pTall = MergeBlock(*table, 0, 1, 1, 1);
        ASSERT_TRUE(pTall->m_bMerged);
        table->InsertRow(nInsert);
        CFOPTableCell* pNew = table->GetCell(nInsert, 1);
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew, pTall);
        EXPECT_EQ(pNew->m_nRowSpan, 1);
        EXPECT_EQ(pNew->m_nColSpan, 1);
        EXPECT_FALSE(pNew->m_bMerged);
        EXPECT_EQ(pTall->m_nRowSpan, 2);
    }
}

TEST(TableRows, InsertedRowLaysOutItsCellsAndGrowsTheShape)
{
    TablePtr table = MakeTable(3, 2);
    ASSERT_EQ(table->GetBoundRect(), CRect(14, 24, 126, 96));
    table->InsertRow(1, FALSE);
    EXPECT_EQ(CRect(table->GetCell(1, 1)->GetFrame()->m_rcCell), CRect(70, 50, 119, 69));
    EXPECT_EQ(table->GetBoundRect(), CRect(14, 24, 126, 116));
    EXPECT_EQ(table->GetTableRect(), CRect(20, 30, 120, 110));

    table->InsertRow(2);  // with the layout recalculation
    EXPECT_EQ(table->GetRowCount(), 5);
    EXPECT_EQ(table->GetBoundRect(), CRect(14, 24, 126, 136));
    EXPECT_EQ(CRect(table->GetCell(4, 0)->GetFrame()->m_rcCell), CRect(21, 110, 69, 129));
}

TEST(TableRows, InsertingInsideAMergedCellMakesItTaller)
{
    TablePtr table = MakeTable(3, 2);
    CFOPTableCell* pMerged = MergeBlock(*table, 0, 0, 1, 0);
    table->InsertRow(1, FALSE);
    EXPECT_EQ(table->GetCell(1, 0), pMerged);
    EXPECT_EQ(table->GetCell(2, 0), pMerged);
    EXPECT_EQ(pMerged->m_nRowSpan, 3);
    EXPECT_TRUE(pMerged->IsAt(0, 0));
    EXPECT_NE(table->GetCell(1, 1), nullptr);
    EXPECT_EQ(Text(*table, 1, 1), CString());
    EXPECT_EQ(table->GetAllCells().size(), 1u + 4u + 1u);

    // At the top the merged cell is not grown: new cells go above it.
    table->InsertRow(0, FALSE);
    EXPECT_NE(table->GetCell(0, 0), pMerged);
    EXPECT_EQ(pMerged->m_nRowSpan, 3);
    EXPECT_TRUE(pMerged->IsAt(1, 0));
}

TEST(TableRows, RemovedRowGoesToTheRecordAndTheRowsBelowMoveUp)
{
    TablePtr table = MakeTable(3, 2);
    FOPTableRowRecord record;
    table->RemoveRow(1, &record);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 50, 70}));
    EXPECT_EQ(Text(*table, 1, 0), CString(u"2,0"));
    EXPECT_TRUE(table->GetCell(1, 0)->IsAt(1, 0));
    EXPECT_EQ(table->GetCell(1, 0)->GetFrame()->m_rcCell.top, 50);
    EXPECT_EQ(table->GetCell(2, 0), nullptr);
    EXPECT_EQ(record.m_nRow, 1);
    EXPECT_EQ(record.m_dHeight, 20.0);
    ASSERT_NE(record.m_pRow, nullptr);
    ASSERT_EQ(record.m_pRow->size(), 2u);
    EXPECT_EQ((*record.m_pRow)[0]->GetCellText(), CString(u"1,0"));
    EXPECT_EQ((*record.m_pRow)[1]->GetCellText(), CString(u"1,1"));
    EXPECT_EQ(table->GetBoundRect(), CRect(14, 24, 126, 76));
    EXPECT_EQ(table->GetCurrentCell(), nullptr);
}

TEST(TableRows, RemovingARowOfAMergedCellShrinksIt)
{
    TablePtr table = MakeTable(3, 2);
    CFOPTableCell* pMerged = MergeBlock(*table, 0, 0, 1, 0);
    FOPTableRowRecord record;
    table->RemoveRow(1, &record);
    EXPECT_EQ(table->GetCell(0, 0), pMerged);
    EXPECT_EQ(pMerged->m_nRowSpan, 1);
    EXPECT_FALSE(pMerged->m_bMerged);
    EXPECT_EQ(Text(*table, 1, 0), CString(u"2,0"));
    // The merged cell stays in the table, so the record does not hold it.
    ASSERT_NE(record.m_pRow, nullptr);
    EXPECT_EQ((*record.m_pRow)[0], nullptr);
    EXPECT_EQ((*record.m_pRow)[1]->GetCellText(), CString(u"1,1"));
}

TEST(TableRows, RemovingTheOnlyRowOfAWideCellTakesItOut)
{
    TablePtr table = MakeTable(3, 2);
    MergeBlock(*table, 1, 0, 1, 1);
    table->RemoveRow(1);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(Text(*table, 1, 0), CString(u"2,0"));
    EXPECT_EQ(Text(*table, 1, 1), CString(u"2,1"));
    EXPECT_EQ(table->GetAllCells().size(), 4u);
}

TEST(TableRows, RemoveRowWithFitAndOutOfRangeRows)
{
    TablePtr table = MakeTable(2, 2);
    table->RemoveRow(-1);
    table->RemoveRow(2);
    EXPECT_EQ(table->GetRowCount(), 2);
    table->RemoveRow(0, nullptr, TRUE);
    table->RemoveRow(0, nullptr, TRUE);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetCell(0, 0), nullptr);
    EXPECT_EQ(table->GetRowEdgeCount(), 1);
}

TEST(TableColumns, InsertedColumnCopiesItsNeighbourAndAddsCells)
{
    TablePtr table = MakeTable(2, 3);
    MarkFormats(*table);
    const int nCells = table->GetCellCount();
    table->InsertColumn(1, 30);
    EXPECT_EQ(table->GetColumnCount(), 4);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70, 100, 150, 200}));
    EXPECT_EQ(table->GetCellCount(), nCells + 2);
    for (int r = 0; r < 2; ++r) {
        const CFOPTableCell* p = table->GetCell(r, 1);
        EXPECT_TRUE(p->IsAt(r, 1));
        EXPECT_EQ(p->GetCellText(), CString());
        EXPECT_EQ(p->m_crPattern, RGB(10, 0, 10));
        EXPECT_EQ(p->m_nRowSpan, 1);
        EXPECT_EQ(p->m_nColSpan, 1);
        EXPECT_TRUE(p->m_bSelected);
        CString s;
        s.Format(u"%d,2", r);
        EXPECT_EQ(Text(*table, r, 3), s);
        EXPECT_TRUE(table->GetCell(r, 3)->IsAt(r, 3));
    }
    EXPECT_EQ(CRect(table->GetCell(0, 1)->GetFrame()->m_rcCell), CRect(70, 31, 99, 49));
    EXPECT_EQ(table->GetBoundRect().right, 206);

    // At column 0 the new cells copy the old first column.
    table->InsertColumn(0, 10);
    EXPECT_EQ(table->GetCell(1, 0)->m_crPattern, RGB(10, 0, 10));
    EXPECT_EQ(Text(*table, 1, 1), CString(u"1,0"));
}

TEST(TableColumns, InsertingInsideAMergedCellMakesItWider)
{
    TablePtr table = MakeTable(2, 3);
    CFOPTableCell* pMerged = MergeBlock(*table, 0, 0, 0, 1);
    const int nCells = table->GetCellCount();
    table->InsertColumn(1, 30);
    EXPECT_EQ(pMerged->m_nColSpan, 3);
    EXPECT_EQ(table->GetCell(0, 1), pMerged);
    EXPECT_EQ(table->GetCell(0, 2), pMerged);
    EXPECT_EQ(Text(*table, 0, 3), CString(u"0,2"));
    EXPECT_NE(table->GetCell(1, 1), pMerged);
    EXPECT_EQ(table->GetCellCount(), nCells + 1);
}

TEST(TableColumns, RemovedColumnFillsTheBufferOnce)
{
    TablePtr table = AdoptTable(new CFOPTableShape);
    CArray<int, int> widths, heights;
    for (int w : {50, 30, 40})
        widths.Add(w);
    heights.Add(20);
    heights.Add(20);
    table->CreateFromSizes(CPoint(20, 30), widths, heights, CString());
    for (CFOPTableCell* p : table->GetAllCells())
        p->m_strText.Format(u"%d,%d", p->m_nRow, p->m_nCol);
    const int nCells = table->GetCellCount();

    FOPTableCellBuffer buffer;
    table->RemoveColumn(1, &buffer);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70, 110}));
    EXPECT_EQ(table->GetCellCount(), nCells - 2);
    EXPECT_EQ(Text(*table, 0, 1), CString(u"0,2"));
    EXPECT_TRUE(table->GetCell(0, 1)->IsAt(0, 1));
    EXPECT_EQ(table->GetCell(0, 1)->GetFrame()->m_rcCell.left, 70);
    EXPECT_EQ(buffer.m_nColumn, 1);
    EXPECT_EQ(buffer.m_dWidth, 30.0);
    EXPECT_TRUE(buffer.m_bDone);
    ASSERT_EQ(buffer.m_Cells.size(), 2u);
    EXPECT_EQ(buffer.m_Cells[1]->GetCellText(), CString(u"1,1"));
    EXPECT_EQ(buffer.m_SingleSpan, (std::vector<int>{1, 1}));
    EXPECT_EQ(table->GetBoundRect().right, 116);

    table->RemoveColumn(0, &buffer);
    EXPECT_EQ(table->GetColumnCount(), 1);
    EXPECT_EQ(buffer.m_nColumn, 1);
    EXPECT_EQ(buffer.m_dWidth, 30.0);
    ASSERT_EQ(buffer.m_Cells.size(), 2u);
    EXPECT_EQ(buffer.m_Cells[0]->GetCellText(), CString(u"0,1"));
    EXPECT_EQ(Text(*table, 1, 0), CString(u"1,2"));
}

TEST(TableColumns, RemovingAColumnOfAMergedCellShrinksIt)
{
    TablePtr table = MakeTable(2, 3);
    CFOPTableCell* pMerged = MergeBlock(*table, 0, 0, 1, 1);
    FOPTableCellBuffer buffer;
    table->RemoveColumn(1, &buffer);
    EXPECT_EQ(pMerged->m_nColSpan, 1);
    EXPECT_EQ(pMerged->m_nRowSpan, 2);
    EXPECT_EQ(table->GetCell(1, 0), pMerged);
    EXPECT_EQ(Text(*table, 0, 1), CString(u"0,2"));
    EXPECT_EQ(buffer.m_SingleSpan, (std::vector<int>{0, 0}));
    EXPECT_EQ(buffer.m_Cells, (std::vector<CFOPTableCell*>{nullptr, nullptr}));

    // A column of single cells after a merged column goes without a buffer.
    table->RemoveColumn(1);
    EXPECT_EQ(table->GetColumnCount(), 1);
    EXPECT_EQ(table->GetAllCells().size(), 1u);
}

// A 3 x 3 table whose top-left 2 x 2 block is merged, then read back, copied or restored from
// a snapshot (which make the grid's cells afresh), changed by a row or column edit inside the
// merged cell: the cell grows or shrinks as in the table it came from.
TEST(TableRows, AMergedCellReadCopiedOrRestoredKeepsItsShapeThroughEdits)
{
    auto merged = [] {
        TablePtr table = MakeTable(3, 3);
        MergeBlock(*table, 0, 0, 1, 1)->m_strText = u"merged";
        return table;
    };
    const std::vector<std::function<TablePtr(CFOPTableShape&)>> remakes = {
        [](CFOPTableShape& t) {
            TablePtr back = AdoptTable(new CFOPTableShape);
            const auto bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
            LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
            return back;
        },
        [](CFOPTableShape& t) { return AdoptTable(static_cast<CFOPTableShape*>(t.Copy())); },
        [](CFOPTableShape& t) {
            TablePtr back = MakeTable(1, 1);
            std::unique_ptr<FOPTableKeyData> data(t.CaptureKeyData());
            back->ApplyKeyData(data.get());
            return back;
        },
    };
    struct Edit {
        const char* name;
        std::function<void(CFOPTableShape&)> fn;
        int nRowSpan, nColSpan;
    };
    const Edit edits[] = {
        {"row inside", [](CFOPTableShape& t) { t.InsertRow(1); }, 3, 2},
        {"column inside", [](CFOPTableShape& t) { t.InsertColumn(1, 50); }, 2, 3},
        {"column removed", [](CFOPTableShape& t) { t.RemoveColumn(1); }, 2, 1},
    };
    for (std::size_t i = 0; i < remakes.size(); ++i)
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::to_string(i) + " " + e.name);
            TablePtr source = merged();
            TablePtr table = remakes[i](*source);
            e.fn(*table);
            const CFOPTableCell* pMerged = table->GetCell(0, 0);
            ASSERT_NE(pMerged, nullptr);
            EXPECT_EQ(pMerged->m_nRowSpan, e.nRowSpan);
            EXPECT_EQ(pMerged->m_nColSpan, e.nColSpan);
            for (int r = 0; r < e.nRowSpan; ++r)
                for (int c = 0; c < e.nColSpan; ++c)
                    EXPECT_EQ(table->GetCell(r, c), pMerged) << r << "," << c;
            // The walks meet the merged cell once and no cell hidden under it.
            const auto cells = table->GetAllCells();
            EXPECT_EQ(std::count(cells.begin(), cells.end(), pMerged), 1);
            EXPECT_EQ(static_cast<int>(cells.size()),
                      table->GetRowCount() * table->GetColumnCount() - e.nRowSpan * e.nColSpan + 1);
        }
}

TEST(TableRows, ARecordUsedAgainHoldsTheLastRemovedRow)
{
    TablePtr table = MakeTable(3, 1);
    FOPTableRowRecord record;
    table->RemoveRow(0, &record);
    table->RemoveRow(1, &record);
    ASSERT_NE(record.m_pRow, nullptr);
    EXPECT_EQ(record.m_nRow, 1);
    EXPECT_EQ((*record.m_pRow)[0]->GetCellText(), CString(u"2,0"));
    EXPECT_EQ(Text(*table, 0, 0), CString(u"1,0"));
}

// Rows 0 and 1 (20 and 26 high) form one block, rows 2 and 3 (20 and 16 high) a second one 4
// below it: an inserted row takes the height of the row beside it, every other row keeps its
// own, the rows after it move down by that height and the blocks stay apart.
TEST(TableRows, InsertingARowKeepsTheHeightsOfABrokenTable)
{
    struct Case {
        int nInsert;
        std::vector<std::string> rows;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {0, {"30-50 ", "50-70 0", "70-96 1", "100-120 2", "120-136 3"}, {3}},
        {1, {"30-50 0", "50-70 ", "70-96 1", "100-120 2", "120-136 3"}, {3}},
        {2, {"30-50 0", "50-76 1", "76-102 ", "106-126 2", "126-142 3"}, {3}},
        {3, {"30-50 0", "50-76 1", "80-100 2", "100-120 ", "120-136 3"}, {2}},
        {4, {"30-50 0", "50-76 1", "80-100 2", "100-116 3", "116-132 "}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nInsert);
        TablePtr table = TableWithBreaks({30, 50, 76, 80, 100, 116}, {2});
        ASSERT_EQ(RowSpans(*table), (std::vector<std::string>{"30-50 0", "50-76 1", "80-100 2", "100-116 3"}));
        table->InsertRow(c.nInsert);
        EXPECT_EQ(RowSpans(*table), c.rows);
        EXPECT_EQ(table->GetRowBreaks(), c.breaks);
        EXPECT_EQ(table->GetRowEdgeCount(), 5 + 1 + 1);
    }
}

// Removing a row of a broken table: the rows after it move up by its height, the others keep
// theirs; a block left without rows goes with its break, the next block taking its place.
TEST(TableRows, RemovingARowKeepsTheHeightsOfABrokenTable)
{
    struct Case {
        std::vector<double> edges;
        std::vector<int> breaks;
        int nRemove;
        double dHeight;
        std::vector<std::string> rows;
        std::vector<int> breaksAfter;
    };
    const std::vector<double> two = {30, 50, 76, 80, 100, 116};  // rows 0 1 | 2 3
    const std::vector<double> one = {30, 50, 54, 80, 84, 100};   // rows 0 | 1 | 2
    const Case cases[] = {
        {two, {2}, 0, 20, {"30-56 1", "60-80 2", "80-96 3"}, {1}},
        {two, {2}, 1, 26, {"30-50 0", "54-74 2", "74-90 3"}, {1}},
        {two, {2}, 2, 20, {"30-50 0", "50-76 1", "80-96 3"}, {2}},
        {two, {2}, 3, 16, {"30-50 0", "50-76 1", "80-100 2"}, {2}},
        {one, {1, 3}, 0, 20, {"30-56 1", "60-76 2"}, {1}},
        {one, {1, 3}, 1, 26, {"30-50 0", "54-70 2"}, {1}},
        {one, {1, 3}, 2, 16, {"30-50 0", "54-80 1"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRemove);
        TablePtr table = TableWithBreaks(c.edges, c.breaks);
        FOPTableRowRecord record;
        table->RemoveRow(c.nRemove, &record, FALSE);
        EXPECT_EQ(RowSpans(*table), c.rows);
        EXPECT_EQ(table->GetRowBreaks(), c.breaksAfter);
        EXPECT_EQ(table->GetRowEdgeCount(), table->GetRowCount() + 1 + static_cast<int>(c.breaksAfter.size()));
        EXPECT_EQ(record.m_dHeight, c.dHeight);
    }
}

