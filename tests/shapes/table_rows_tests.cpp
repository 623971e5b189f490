#include "table_support.h"

#include <algorithm>
#include <functional>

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


}  // namespace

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

