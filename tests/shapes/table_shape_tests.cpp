/*
 * Exercises CFOPTableShape from outside: building the grid, moving and scaling its edges, merging,
 * copying, snapshots and archive reading. Tests start from MakeTable or from an empty table filled
 * by a Create call, act on it, then compare edge lists, cell frames and cell pointers. Archive
 * tests pass through StoreTable and ReadTable; BasePartSize tells them where the table part
 * starts, so that hand-made bytes can follow a genuine head. MakeTable lays its grid from (20,
 * 30), by default in columns of 50 and rows of 20, and the shape's bounds lie 6 outside the grid
 * on all sides. The expected numbers rest on those figures.
 */
#include "table_support.h"

#include "exception.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include "../support/scoped_restore.h"

#include <filesystem>
#include <set>

namespace {

// A 3 x 3 table whose top-left 2 x 2 block is one merged cell; texts "r,c" elsewhere.
TablePtr MergedTable()
{
    TablePtr table = MakeTable(3, 3);
    // The four slots (0,0) to (1,1) now hold one pointer, so the table has 9 - 4 + 1 = 6 distinct
    // cells, the count that several tests expect.
    CFOPTableCell* pMerged = MergeBlock(*table, 0, 0, 1, 1);
    pMerged->m_strText = u"merged";
    return table;
}

std::vector<BYTE> StoreTable(CFOPTableShape& table)
{
    return StoreBytes([&](CArchive& ar) { table.Serialize(ar); });
}

TablePtr ReadTable(const std::vector<BYTE>& bytes)
{
    // The table gets its owner before loading starts, because Serialize may throw on bad bytes and
    // the table would otherwise leak.
    TablePtr table = AdoptTable(new CFOPTableShape);
    LoadBytes(bytes, [&](CArchive& ar) { table->Serialize(ar); });
    return table;
}

std::set<CFOPTableCell*> DistinctSlots(const CFOPTableShape& table)
{
    // The set compares pointers, not contents: a merged cell counts once however many slots it
    // fills, and two cells with equal text count twice.
    std::set<CFOPTableCell*> cells;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            cells.insert(table.GetCell(r, c));
    return cells;
}

// The bytes the table part takes after the draw shape part.
std::size_t BasePartSize(CFOPTableShape& table)
{
    // The qualified call bypasses the table's own override, so only the draw shape part is
    // written. Its size is therefore the offset at which the table part begins in the bytes of
    // StoreTable.
    return StoreBytes([&](CArchive& ar) { table.CFODrawShape::Serialize(ar); }).size();
}

}  // namespace

TEST(TableShape, NewTableHasItsTypeAndBindingAndNoGrid)
{
    CFOPTableShape table;
    EXPECT_EQ(table.GetShapeType(), 239);
    int nBind = 0;
    EXPECT_TRUE(table.GetPropInt(nBind, P_ID_EXT_BIND_DATA));
    EXPECT_EQ(nBind, 1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    // An empty grid has no slot (0, 0), so even the smallest indices must give null.
    EXPECT_EQ(table.GetCell(0, 0), nullptr);
}

TEST(TableShape, TheFactoryMakesTablesForTheirTypeId)
{
    // Registering twice is deliberate: the second call must leave the factory able to make tables.
    FORegisterTableShapes();
    FORegisterTableShapes();
    CFODrawShape* p = FONewShapeOfType(239);
    ASSERT_NE(p, nullptr);
    // The test takes its own reference before using the shape and gives it up with Release, so the
    // shape must not be deleted directly.
    p->AddRef();
    EXPECT_NE(dynamic_cast<CFOPTableShape*>(p), nullptr);
    p->Release();
}

TEST(TableShape, CreateFromSizesLaysTheGridFromTheOrigin)
{
    TablePtr table = MakeTable(2, 3);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70, 120, 170}));
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 50, 70}));
    EXPECT_TRUE(table->GetRowBreaks().empty());
    // Cell (1, 2): edges 120..170 x 50..70, insets 0.5 left and top, 0.5 right and bottom.
    const FOPCellFrame* pFrame = table->GetCell(1, 2)->GetFrame();
    // Frames hold whole units, with the fraction cut off: 120 + 0.5 gives 120 and 170 - 0.5 gives
    // 169. The kept height stays a double: 20 - 0.5 - 0.5 = 19.
    EXPECT_EQ(CRect(pFrame->m_rcCell), CRect(120, 50, 169, 69));
    EXPECT_EQ(pFrame->m_dLayout[0], 12.0);
    EXPECT_EQ(pFrame->m_dKeptHeight, 19.0);
    // Cell (0, 0) takes its full left and top lines.
    EXPECT_EQ(CRect(table->GetCell(0, 0)->GetFrame()->m_rcCell), CRect(21, 31, 69, 49));
    EXPECT_EQ(table->GetCell(0, 0)->GetTable(), table.get());
}

TEST(TableShape, CreateInRectFitsTheRectangleAndLaysTheGridInside)
{
    CFOPTableShape table;
    // The rectangle starts left of zero on purpose. It is moved right by 20 with its width of 100
    // kept, which gives the bounds 0..100, and then shrunk by 6 on each side to 6..94.
    CRect rc(-20, 10, 80, 60);
    const int nRows = 2, nCols = 2;
    table.CreateInRect(&rc, &nRows, &nCols, CString());
    // CreateInRect writes the grid's rectangle back through its pointer argument, so the caller's
    // rc changes. Two columns share its width of 88, which puts the middle edge at 6 + 44 = 50.
    EXPECT_EQ(rc, CRect(6, 16, 94, 54));
    EXPECT_EQ(table.GetBoundRect(), CRect(0, 10, 100, 60));
    EXPECT_EQ(table.GetTableRect(), rc);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetColumnEdges(), (std::vector<double>{6, 50, 94}));
    EXPECT_EQ(table.GetRowEdgeCount(), 3);
}

TEST(TableShape, UniformRowsAreAtLeastTwenty)
{
    TablePtr table = MakeTable(2, 2);
    // Two rows in a height of 30 would get 15 each and are raised to 20, so the grid ends at 40,
    // below the rectangle. The columns simply share the width: 100 / 2 = 50.
    table->BuildUniformEdges(CRect(0, 0, 100, 30), 60, 20);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{0, 20, 40}));
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{0, 50, 100}));
    table->BuildUniformEdges(CRect(0, 0, 100, 100), 60, 20);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{0, 50, 100}));
    // With 0 as the last argument the height is not shared out: the rows get the minimum of 20,
    // although 100 / 2 would give 50.
    table->BuildUniformEdges(CRect(0, 0, 100, 100), 60, 0);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{0, 20, 40}));
    EXPECT_EQ(table->GetCell(1, 1)->GetFrame()->m_dLayout[3], 12.0);
}

TEST(TableShape, GenericCreationWithoutDefaultSizeMakesOneCell)
{
    CFOPTableShape table;
    table.Create(CRect(0, 0, 112, 52));
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetColumnCount(), 1);
    EXPECT_NE(table.GetCell(0, 0), nullptr);
    BOOL bNullPen = FALSE;
    EXPECT_TRUE(table.GetPropBool(bNullPen, P_ID_NULL_PEN));
    EXPECT_TRUE(bNullPen);

    // The default size is global state, so it is set back to 0, 0 as soon as the table exists;
    // otherwise tables created by later tests would take it over. The 500 columns asked for are
    // cut to 100.
    FOSetDefaultTableSize(3, 500);
    CFOPTableShape sized;
    sized.Create(CRect(0, 0, 400, 150));
    FOSetDefaultTableSize(0, 0);
    EXPECT_EQ(sized.GetRowCount(), 3);
    EXPECT_EQ(sized.GetColumnCount(), 100);
}

TEST(TableShape, EveryCreationGivesTheTableItsProperties)
{
    // Three ways to create a table, run through the same checks, so that a property set in one
    // path and forgotten in another shows up.
    const std::function<void(CFOPTableShape&)> creations[] = {
        [](CFOPTableShape& table) {
            CArray<int, int> widths, heights;
            widths.Add(40);
            heights.Add(30);
            table.CreateFromSizes(CPoint(5, 7), widths, heights, CString(u"cap"));
        },
        [](CFOPTableShape& table) {
            CRect rc(0, 0, 100, 60);
            const int nRows = 1, nCols = 2;
            table.CreateInRect(&rc, &nRows, &nCols, CString(u"cap"));
        },
        [](CFOPTableShape& table) { table.Create(CRect(0, 0, 100, 60), CString(u"cap")); },
    };
    int nWay = 0;
    for (const auto& create : creations) {
        // The trace adds the index of the creation to a failure message, since the checks are the
        // same lines for all three.
        SCOPED_TRACE(nWay++);
        TablePtr table = AdoptTable(new CFOPTableShape);
        create(*table);
        // The flags start at the opposite of the expected value, so a getter that returns TRUE
        // without writing its output still fails the test.
        BOOL bTabProtect = TRUE, bMultiLine = FALSE, bNullPen = FALSE;
        int nBind = 0;
        EXPECT_TRUE(table->GetPropBool(bTabProtect, P_ID_TABORDERPROTECT));
        EXPECT_FALSE(bTabProtect);
        EXPECT_TRUE(table->GetPropBool(bMultiLine, P_ID_TEXT_MULTILINE));
        EXPECT_TRUE(bMultiLine);
        EXPECT_TRUE(table->GetPropBool(bNullPen, P_ID_NULL_PEN));
        EXPECT_TRUE(bNullPen);
        EXPECT_TRUE(table->GetPropInt(nBind, P_ID_EXT_BIND_DATA));
        EXPECT_EQ(nBind, 1);
        CString strCaption;
        table->GetCaption(strCaption);
        EXPECT_EQ(strCaption, CString(u"cap"));
        EXPECT_EQ(table->GetPointCount(), 4);
    }
}

TEST(TableShape, GetCellOutsideTheGridIsNull)
{
    TablePtr table = MakeTable(2, 2);
    // Row and column each need their own check: in a flat index of a 2 x 2 grid, slot (0, 2) would
    // be 0 * 2 + 2 = 2, which is the valid slot (1, 0). The INT_MIN pair would overflow an int if
    // it were multiplied before being checked.
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 5}, {INT_MIN, INT_MIN}};
    for (const auto& s : outside)
        EXPECT_EQ(table->GetCell(s[0], s[1]), nullptr) << s[0] << "," << s[1];
    EXPECT_NE(table->GetCell(1, 1), nullptr);
}

TEST(TableShape, ArchiveRoundTripKeepsCellsAndEdges)
{
    TablePtr table = MakeTable(2, 3);
    // Both moves keep at least 16 from the neighbouring edges, so they are taken as given. The
    // edges then differ from an even grid, and a reader that rebuilt them instead of loading them
    // would be caught.
    table->SetColumnEdge(1, 60);
    table->SetRowPos(2, 90);
    table->GetCell(1, 2)->m_crFill = RGB(1, 2, 3);
    const auto bytes = StoreTable(*table);
    TablePtr back = ReadTable(bytes);
    EXPECT_EQ(back->GetRowCount(), 2);
    EXPECT_EQ(back->GetColumnCount(), 3);
    EXPECT_EQ(back->GetCellCount(), table->GetCellCount());
    EXPECT_EQ(back->GetLayoutFromColumn(), table->GetLayoutFromColumn());
    EXPECT_EQ(back->GetColumnEdges(), table->GetColumnEdges());
    EXPECT_EQ(back->GetRowEdges(), table->GetRowEdges());
    EXPECT_EQ(back->GetColumnPos(1), 60.0);
    EXPECT_EQ(back->GetRowPos(2), 90.0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            ASSERT_NE(back->GetCell(r, c), nullptr);
            EXPECT_EQ(back->GetCell(r, c)->GetCellText(), table->GetCell(r, c)->GetCellText());
            // The back pointer must name the table just read, not the one that was stored.
            EXPECT_EQ(back->GetCell(r, c)->GetTable(), back.get());
        }
    EXPECT_EQ(back->GetCell(1, 2)->GetFillColor(), RGB(1, 2, 3));
    // Storing again gives the same bytes.
    EXPECT_EQ(StoreTable(*back), bytes);
}

TEST(TableShape, IsCreatedByNameFromAnArchive)
{
    TablePtr table = MakeTable(1, 2);
    const auto bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(table.get()); });
    CObject* pRead = nullptr;
    // A null class lets ReadObject build whatever class the archive names. The result arrives as a
    // bare CObject pointer, so it is checked by dynamic_cast before it gets an owner.
    LoadBytes(bytes, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
    auto* pTable = dynamic_cast<CFOPTableShape*>(pRead);
    ASSERT_NE(pTable, nullptr);
    TablePtr back = AdoptTable(pTable);
    EXPECT_EQ(back->GetCell(0, 1)->GetCellText(), CString(u"0,1"));
}

TEST(TableShape, MergedCellIsStoredPerSlotAndReadAsOneCell)
{
    TablePtr table = MergedTable();
    EXPECT_EQ(DistinctSlots(*table).size(), 6u);
    TablePtr back = ReadTable(StoreTable(*table));
    EXPECT_EQ(DistinctSlots(*back).size(), 6u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            // The four slots must share one object again, not hold four equal cells. Its position
            // is the block's top-left slot, whichever slot it is reached through.
            const CFOPTableCell* p = back->GetCell(r, c);
            EXPECT_EQ(p, back->GetCell(0, 0));
            EXPECT_TRUE(p->IsAt(0, 0));
            EXPECT_EQ(p->m_nRowSpan, 2);
            EXPECT_EQ(p->m_nColSpan, 2);
            EXPECT_EQ(p->GetCellText(), CString(u"merged"));
        }
    // GetAllCells gives a merged cell once, so its size is the 6 cells and not the 9 slots.
    const auto cells = back->GetAllCells();
    EXPECT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells.front(), back->GetCell(0, 0));
}

TEST(TableShape, OldShapeFormatSkipsTheOldBlock)
{
    TablePtr table = MakeTable(1, 2);
    auto bytes = StoreTable(*table);
    const std::size_t nBase = BasePartSize(*table);
    // The format byte comes straight after the base shape part, so the size of that part is its
    // offset.
    const std::size_t nFormatAt =
        StoreBytes([&](CArchive& ar) { table->CFOBaseShape::Serialize(ar); }).size();
    // The current value is asserted before it is overwritten: if the layout moved, the test would
    // otherwise patch some unrelated byte.
    ASSERT_EQ(bytes[nFormatAt], 29);
    bytes[nFormatAt] = 27;
    // Nine integers go between the draw shape part and the table part. If the reader did not skip
    // them for the older format, it would take them for the table's own counts.
    const std::vector<BYTE> block = ByteWriter().Int(2).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Int(7).Int(8).bytes;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(nBase), block.begin(), block.end());
    TablePtr back = ReadTable(bytes);
    EXPECT_EQ(back->GetColumnCount(), 2);
    EXPECT_EQ(back->GetCell(0, 1)->GetCellText(), CString(u"0,1"));
}

TEST(TableShape, CountsPastTheBytesLeftThrow)
{
    TablePtr table = MakeTable(1, 1);
    const auto good = StoreTable(*table);
    const std::size_t nBase = BasePartSize(*table);
    // A valid draw shape part leads the bytes, so reading gets as far as the table part and an
    // exception comes from the counts under test.
    const std::vector<BYTE> head(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nBase));
    // The counts, then each list; every case claims more than the bytes left.
    const std::vector<std::vector<BYTE>> tails = {
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0x10000000).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(-1).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0).Int(0x20000000).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0).Int(0).Int(5).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0).Int(0).Int(0).Int(0x7FFFFFFF).Int(0x7FFFFFFF).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0).Int(0).Int(0).Int(-2).Int(1).bytes,
        ByteWriter().Int(1).Int(1).Int(1).Int(1).Int(0).Int(0).Int(0).Int(2).Int(2).bytes,
    };
    // Two cases are built to wrap in 32 bits: 0x20000000 edges of 8 bytes are 2^32 bytes, which
    // wraps to 0, and 0x7FFFFFFF squared wraps to 1. A size check done in 32 bits would let them
    // pass. The others use a negative count, or more elements than the bytes that follow.
    for (std::size_t i = 0; i < tails.size(); ++i) {
        std::vector<BYTE> bytes = head;
        bytes.insert(bytes.end(), tails[i].begin(), tails[i].end());
        // The type matters: a std::bad_alloc from trying to reserve the claimed size would fail
        // the test, so the count has to be refused before memory is taken.
        EXPECT_THROW(ReadTable(bytes), CArchiveException) << "case " << i;
    }
}

TEST(TableShape, StoredCellsThatDoNotCoverTheirSlotKeepTheirSlot)
{
    TablePtr table = MakeTable(2, 2);
    CFOPTableCell* p = table->GetCell(1, 1);
    // A row span of 0 means the cell covers no slot, not even its own, and 7 columns would reach
    // past the grid. Below, a row of -4 puts another cell outside it altogether.
    p->m_nRowSpan = 0;
    p->m_nColSpan = 7;
    table->GetCell(0, 1)->m_nRow = -4;
    TablePtr back = ReadTable(StoreTable(*table));
    const CFOPTableCell* q = back->GetCell(1, 1);
    // A cell that does not cover the slot it was stored in is set to that slot with a span of 1 x
    // 1.
    EXPECT_TRUE(q->IsAt(1, 1));
    EXPECT_EQ(q->m_nRowSpan, 1);
    EXPECT_EQ(q->m_nColSpan, 1);
    EXPECT_TRUE(back->GetCell(0, 1)->IsAt(0, 1));
    EXPECT_EQ(back->GetAllCells().size(), 4u);
    // Inserting and removing walk the cells by position and span, so they show that the repaired
    // grid is usable: 2 + 1 rows and 2 - 1 columns.
    back->InsertRow(1);
    back->RemoveColumn(0);
    EXPECT_EQ(back->GetRowCount(), 3);
    EXPECT_EQ(back->GetColumnCount(), 1);
}

TEST(TableShape, CopyHasItsOwnCellsOnePerCell)
{
    TablePtr source = MergedTable();
    CFODrawShape* pCopy = source->Copy();
    // The copy is handed to the TablePtr with a reference of its own, added here first.
    pCopy->AddRef();
    TablePtr copy(static_cast<CFOPTableShape*>(pCopy));
    // The source goes away before the copy is looked at, so cells still shared with it would be
    // found out by the reads that follow.
    source.reset();
    EXPECT_EQ(copy->GetRowCount(), 3);
    EXPECT_EQ(copy->GetColumnCount(), 3);
    EXPECT_EQ(DistinctSlots(*copy).size(), 6u);
    EXPECT_EQ(copy->GetCell(1, 1), copy->GetCell(0, 0));
    EXPECT_EQ(copy->GetCell(1, 1)->GetCellText(), CString(u"merged"));
    EXPECT_TRUE(copy->GetCell(1, 1)->IsAt(0, 0));
    EXPECT_EQ(copy->GetCell(2, 2)->GetCellText(), CString(u"2,2"));
    EXPECT_EQ(copy->GetColumnEdges(), (std::vector<double>{20, 70, 120, 170}));
    for (CFOPTableCell* p : DistinctSlots(*copy))
        EXPECT_EQ(p->GetTable(), copy.get());
    EXPECT_EQ(copy->GetAllCells().size(), 6u);
}

TEST(TableShape, KeyDataRestoresCellsAndEdgesAndRefitsTheShape)
{
    TablePtr table = MakeTable(2, 2);
    // The snapshot belongs to the caller, hence the unique_ptr.
    std::unique_ptr<FOPTableKeyData> before(table->CaptureKeyData());
    ASSERT_NE(before, nullptr);
    const std::vector<double> rowEdges = table->GetRowEdges();
    const std::vector<double> colEdges = table->GetColumnEdges();
    const CRect rcBound = table->GetBoundRect();

    // The changes touch row count, text, a column edge and the bounds, so each part of the restore
    // has something to undo. Row 2 is one past the last row, so the insertion appends.
    table->InsertRow(2);
    table->GetCell(0, 0)->m_strText = u"changed";
    table->SetColumnEdge(1, 90);
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_GT(table->GetBoundRect().Height(), rcBound.Height());

    EXPECT_TRUE(table->ApplyKeyData(before.get()));
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetRowEdges(), rowEdges);
    EXPECT_EQ(table->GetColumnEdges(), colEdges);
    EXPECT_EQ(table->GetCell(0, 0)->GetCellText(), CString(u"0,0"));
    EXPECT_EQ(table->GetCell(1, 1)->GetTable(), table.get());
    EXPECT_EQ(table->GetCell(2, 0), nullptr);
    // Restoring the edges is not enough: the shape must also shrink back to the bounds it had
    // before the third row.
    EXPECT_EQ(table->GetBoundRect(), rcBound);
    // The snapshot stays the caller's and can be applied again.
    table->GetCell(1, 0)->m_strText = u"again";
    table->ApplyKeyData(before.get());
    EXPECT_EQ(table->GetCell(1, 0)->GetCellText(), CString(u"1,0"));
}

TEST(TableShape, KeyDataCloneAndCopyAreIndependent)
{
    TablePtr table = MergedTable();
    std::unique_ptr<FOPTableKeyData> data(table->CaptureKeyData());
    EXPECT_EQ(data->m_nRowCount, 3);
    EXPECT_EQ(data->m_nColCount, 3);
    EXPECT_EQ(data->GetCell(1, 1)->GetCellText(), CString(u"merged"));
    // Row 3 is one past the end and column -1 lies before the start; the snapshot's GetCell
    // answers null for both, as the table's does.
    EXPECT_EQ(data->GetCell(3, 0), nullptr);
    EXPECT_EQ(data->GetCell(0, -1), nullptr);

    std::unique_ptr<FOPTableKeyData> clone(data->Clone());
    EXPECT_EQ(clone->m_RowEdges, data->m_RowEdges);
    EXPECT_EQ(clone->m_ColEdges, data->m_ColEdges);
    EXPECT_NE(clone->GetCell(2, 2), data->GetCell(2, 2));
    EXPECT_EQ(clone->GetCell(2, 2)->GetCellText(), CString(u"2,2"));
    // The clone is read after its source is destroyed, which needs cells of its own.
    data.reset();
    EXPECT_EQ(clone->GetCell(0, 1)->GetCellText(), CString(u"merged"));

    // Refilling a snapshot replaces its content.
    FOPTableKeyData other;
    TablePtr small = MakeTable(1, 1);
    small->SaveKeyData(&other);
    other.CopyFrom(*clone);
    EXPECT_EQ(other.m_nRowCount, 3);
    EXPECT_EQ(other.GetCell(2, 1)->GetCellText(), CString(u"2,1"));
    // A copy onto itself must keep the content; clearing the target first would throw away the
    // source as well.
    clone->CopyFrom(*clone);
    EXPECT_EQ(clone->GetCell(2, 1)->GetCellText(), CString(u"2,1"));
}

TEST(TableShape, DefaultValuesComeFromTheKitNotTheStyle)
{
    CFOPTableShape table;
    // The global flag is TRUE within this test and put back at the end of the scope, even if a
    // check fails.
    ScopedRestore<BOOL> styleDefaults(FOGetGlobalResources().m_bUseStyleDefaults, TRUE);
    FOPPropertyValue value;
    table.GetDefaultPropValue(value, P_ID_FONT_WEIGHT);
    // A lookup that turns the flag off for its own work has to turn it on again, so its value
    // after the call is checked too.
    EXPECT_TRUE(FOGetGlobalResources().m_bUseStyleDefaults);
    EXPECT_EQ(value.m_nValue, 400);
}

TEST(TableShape, EdgeDragsKeepSixteenFromTheNeighbours)
{
    TablePtr table = MakeTable(3, 3);
    // Moving a column edge leaves the other edges where they are, so both neighbours limit it: 20
    // + 16 = 36 is the least here and, for edge 2, 170 - 16 = 154 the most. The last edge has no
    // neighbour after it.
    table->SetColumnEdge(1, 25);  // 5 from the edge before
    EXPECT_EQ(table->GetColumnPos(1), 36.0);
    table->SetColumnEdge(2, 160);  // 10 before the edge after
    EXPECT_EQ(table->GetColumnPos(2), 154.0);
    table->SetColumnEdge(3, 500);  // the last edge is limited by the one before only
    EXPECT_EQ(table->GetColumnPos(3), 500.0);
    EXPECT_EQ(table->GetColumnPos(0), 20.0);

    table->SetRowPos(1, 40);  // 10 below the edge above: it goes to 46, the rows below follow
    // A row edge shifts those below by the same amount. Edge 1 goes from 50 to 46, so 70 and 90
    // become 66 and 86 and the lower rows keep their heights.
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 46, 66, 86}));
    table->SetRowPos(2, 62);  // exactly 16 is accepted
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 46, 62, 82}));
    EXPECT_EQ(table->GetCell(2, 0)->GetFrame()->m_rcCell.top, 62);
}

TEST(TableShape, ARowEdgeDraggedInABrokenTableCarriesEveryRowBelow)
{
    // Rows 30-50 | break | 55-75, 75-95.
    struct Case {
        // An index into the edge list, not a row number. A break adds an edge, since the row after
        // it has its own top: three rows with one break have five edges, and edge 3 is the bottom
        // of row 1.
        int nEdge;
        double y;
        std::vector<std::string> rows;
        int nLastBottom;  // the last cell's frame, above its bottom inset
    };
    const Case cases[] = {
        {1, 60, {"30-60 0", "65-85 1", "85-105 2"}, 104},
        {3, 85, {"30-50 0", "55-85 1", "85-105 2"}, 104},
        {4, 115, {"30-50 0", "55-75 1", "75-115 2"}, 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEdge);
        TablePtr table = TableWithBreaks({30, 50, 55, 75, 95}, {1});
        // In the first case edge 1 goes from 50 to 60, and the 10 is added to 55, 75 and 95. The
        // gap of 5 at the break stays, and the last bottom is 105 - 0.5, cut to 104.
        table->SetRowPos(c.nEdge, c.y);
        EXPECT_EQ(RowSpans(*table), c.rows);
        // The last row's cell follows its edges.
        EXPECT_EQ(table->GetCell(2, 0)->GetFrame()->m_rcCell.bottom, c.nLastBottom);
    }
}

TEST(TableShape, RowEdgesGoThroughTheBreakList)
{
    TablePtr table = MakeTable(1, 1);
    const auto good = StoreTable(*table);
    const std::vector<BYTE> head(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(BasePartSize(*table)));
    // Two rows with a break at row 1: rows 0..20 and 25..45.
    ByteWriter w;
    // The table part is four leading numbers, the break list, the row edges, the column edges, the
    // cell grid's rows and columns, then the cells. Each list starts with its count, so here one
    // break follows, at row 1.
    w.Append(head).Int(2).Int(2).Int(1).Int(1);
    w.Int(1).Int(1);
    w.Append(StoreBytes([](CArchive& ar) {
        // Two rows need four edges here instead of three, because the break gives row 1 a top of
        // its own.
        ar << static_cast<LONG>(4);
        for (double d : {0.0, 20.0, 25.0, 45.0})
            ar << d;
        ar << static_cast<LONG>(2) << 0.0 << 50.0;
        ar << static_cast<LONG>(2) << static_cast<LONG>(1);
        CFOPTableCell first(0, 0), second(1, 0);
        first.Serialize(ar);
        second.Serialize(ar);
    }));
    TablePtr back = ReadTable(w.bytes);
    EXPECT_EQ(back->GetRowBreaks(), (std::vector<int>{1}));
    // TRUE asks for the row's bottom, FALSE for its top. Row 1 comes after one break, so its top
    // is edge 1 + 1 = 2, at 25; without counting the break it would be edge 1, at 20.
    EXPECT_EQ(back->GetRowEdgePos(0, FALSE), 0.0);
    EXPECT_EQ(back->GetRowEdgePos(0, TRUE), 20.0);
    EXPECT_EQ(back->GetRowEdgePos(1, FALSE), 25.0);
    EXPECT_EQ(back->GetRowEdgePos(1, TRUE), 45.0);
    // Row 2 does not exist, and the answer is 0 rather than a read past the list.
    EXPECT_EQ(back->GetRowEdgePos(2, TRUE), 0.0);
    back->LayoutCell(back->GetCell(1, 0), FALSE);
    EXPECT_EQ(back->GetCell(1, 0)->GetFrame()->m_rcCell.top, 25);
    EXPECT_EQ(back->GetTableRect(), CRect(0, 0, 50, 45));
}

TEST(TableShape, CreateInRectOnAPageKeepsToThePrintableArea)
{
    CFODataModel page;
    CRect rcPrint;
    page.CalcPrintPageSize(rcPrint);
    ASSERT_GT(rcPrint.Width(), 100);
    CFOPTableShape table;
    table.SetModel(&page);
    // The rectangle is 150 wider than the printable width and starts near its right end, so it has
    // to be both narrowed and moved left.
    CRect rc(rcPrint.right - 50, 10, rcPrint.right + rcPrint.Width() + 100, 70);
    const int nRows = 1, nCols = 4;
    table.CreateInRect(&rc, &nRows, &nCols, CString());
    // rc comes back as the grid's rectangle; the 6 on each side added again gives the shape's
    // bounds, which fill the printable width.
    EXPECT_EQ(rc.Width() + 12, rcPrint.Width());
    EXPECT_EQ(rc.left - 6, 0);
    EXPECT_EQ(table.GetTableRect().Width(), rc.Width());
    // The table lets go of the page before the two are destroyed.
    table.SetModel(nullptr);

    // Taller than the page and below it: it starts at the page's top and takes its height.
    CFOPTableShape tall;
    tall.SetModel(&page);
    // This one is 2 * height + 20 tall and starts 20 above the page's lower end, so the same
    // fitting is tested vertically.
    CRect rcTall(10, rcPrint.bottom - 20, 110, rcPrint.bottom + 2 * rcPrint.Height());
    tall.CreateInRect(&rcTall, &nRows, &nCols, CString());
    EXPECT_EQ(rcTall.top - 6, rcPrint.top);
    EXPECT_EQ(rcTall.Height() + 12, rcPrint.Height());
    EXPECT_EQ(tall.GetBoundRect().bottom, rcPrint.bottom);
    tall.SetModel(nullptr);
}

TEST(TableShape, FileOfItsOwnRoundTrips)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_table_file_test";
    std::filesystem::create_directories(dir);
    const CString strPath = CString::FromUtf8((dir / "table.shape").string());
    TablePtr table = MergedTable();
    ASSERT_TRUE(table->SaveToFile(strPath));
    TablePtr back = AdoptTable(new CFOPTableShape);
    ASSERT_TRUE(back->LoadFromFile(strPath));
    EXPECT_EQ(back->GetRowCount(), 3);
    EXPECT_EQ(back->GetCell(1, 1)->GetCellText(), CString(u"merged"));
    EXPECT_EQ(back->GetCell(2, 2)->GetCellText(), CString(u"2,2"));
    EXPECT_EQ(back->GetColumnEdges(), table->GetColumnEdges());
    // The table part is in the file once: a file that ends after it reads.
    const auto nSize = std::filesystem::file_size(dir / "table.shape");
    EXPECT_LT(nSize, 2 * StoreTable(*table).size());
    // A file that is not there is reported by the return value, not by an exception.
    EXPECT_FALSE(back->LoadFromFile(CString::FromUtf8((dir / "missing.shape").string())));
    std::filesystem::remove_all(dir);
}

TEST(TableShape, EdgesFollowTheShapeWhenItIsResizedOrMoved)
{
    TablePtr table = MakeTable(2, 2);
    ASSERT_EQ(table->GetBoundRect(), CRect(14, 24, 126, 76));
    // The grid inside the margins grows from 100 x 40 to 200 x 80, so distances from the first
    // edge double: the column edge at 70 goes to 20 + 2 * 50 = 120, the row edge at 50 to 30 + 2 *
    // 20 = 70.
    table->SetPosition(CRect(14, 24, 226, 116));
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 120, 220}));
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 70, 110}));
    EXPECT_EQ(CRect(table->GetCell(1, 1)->GetFrame()->m_rcCell), CRect(120, 70, 219, 109));

    // The size stays 212 x 92, so this is a pure move: columns shift by 100 and rows by 200.
    table->SetPosition(CRect(114, 224, 326, 316));
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{120, 220, 320}));
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{230, 270, 310}));
    EXPECT_EQ(table->GetCell(0, 0)->GetFrame()->m_rcCell.left, 121);
}

namespace {

// A table's edges and cell frames, to see it back as it was.
struct TableGrid {
    explicit TableGrid(const CFOPTableShape& table) : rows(table.GetRowEdges()), cols(table.GetColumnEdges())
    {
        // Frames are copied as values, so laying out the table later does not alter the record.
        // Their order is that of GetAllCells, so a comparison also needs the cells in the same
        // order.
        for (CFOPTableCell* p : table.GetAllCells())
            frames.emplace_back(p->GetFrame()->m_rcCell);
    }
    void ExpectSame(const CFOPTableShape& table) const
    {
        const TableGrid now(table);
        // The doubles are compared exactly, with no tolerance, so an edge that comes back with
        // rounding noise counts as changed.
        EXPECT_EQ(now.rows, rows);
        EXPECT_EQ(now.cols, cols);
        EXPECT_EQ(now.frames, frames);
    }
    std::vector<double> rows, cols;
    std::vector<CRect> frames;
};

}  // namespace

TEST(TableShape, AResizedTableFillsItsShapeAndResizedBackIsAsBefore)
{
    // Cells 20 high, three by three unless a case says otherwise (a single row or column has only
    // its two outer edges); sizes whose ratios leave fractional edges or rounding noise.
    const struct {
        int nColumnWidth;
        CSize grown;
        // For example, 3 columns of 50 grown by 189 share 339, which is 113 each: 20, 133, 246,
        // 359. Left empty, the column check is skipped.
        std::vector<double> grownColumns;  // when they fall on whole units
        int nRows = 3, nCols = 3;
    } cases[] = {{40, {1, 0}, {}},         {40, {33, 16}, {}}, {40, {-13, -7}, {}},
                 {40, {100, 50}, {}},      {50, {8, 3}, {}},   {50, {189, 40}, {20, 133, 246, 359}},
                 {40, {33, 16}, {}, 1, 3}, {40, {33, 16}, {}, 3, 1}, {50, {189, 40}, {20, 259}, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nRows << " x " << c.nCols << " cells " << c.nColumnWidth
                                        << " wide, grown by " << c.grown.cx << " x " << c.grown.cy);
        TablePtr table = MakeTable(c.nRows, c.nCols, c.nColumnWidth, 20);
        const CRect rcBound = table->GetBoundRect();
        const TableGrid before(*table);

        CRect rcGrown(rcBound.left, rcBound.top, rcBound.right + c.grown.cx, rcBound.bottom + c.grown.cy);
        table->SetPosition(rcGrown);
        // The margin stays 6 at the new size, so the grid must fill exactly this rectangle even
        // where its inner edges are fractional.
        rcGrown.DeflateRect(6, 6);
        EXPECT_EQ(table->GetTableRect(), rcGrown);
        if (!c.grownColumns.empty())
            EXPECT_EQ(table->GetColumnEdges(), c.grownColumns);
        // Recomputing the bounds from fractional edges must not round the shape a little larger
        // each time.
        table->UpdateBounds();
        EXPECT_EQ(table->GetTableRect(), rcGrown) << "a second look changes nothing";

        // Scaling back by the inverse ratio alone could leave noise in the edges, yet the original
        // values are expected exactly.
        table->SetPosition(rcBound);
        before.ExpectSame(*table);
    }
}

TEST(TableShape, ATableShrunkToNothingKeepsItsProportionsToGrowBack)
{
    // Three by three cells of 40 x 20: 120 x 60 inside the shape's margins of 6.
    const CSize shrunk[] = {{-120, 0}, {-125, 0}, {0, -60}, {-131, -70}};
    for (const CSize& d : shrunk) {
        SCOPED_TRACE(testing::Message() << "shrunk by " << d.cx << " x " << d.cy);
        TablePtr table = MakeTable(3, 3, 40, 20);
        const CRect rcBound = table->GetBoundRect();
        const TableGrid before(*table);

        const CRect rcSmall(rcBound.left, rcBound.top, rcBound.right + d.cx, rcBound.bottom + d.cy);
        table->SetPosition(rcSmall);
        for (const std::vector<double>& edges : {table->GetColumnEdges(), table->GetRowEdges()})
            for (std::size_t i = 1; i < edges.size(); ++i)
                EXPECT_LT(edges[i - 1], edges[i]) << "edge " << i;
        for (CFOPTableCell* p : table->GetAllCells()) {
            // The grid starts 6 inside the bounds, so 7 allows it one unit when the shape is
            // narrower than that. Shrunk by 131, the shape ends at left + 1 and the limit is left
            // + 7.
            EXPECT_LE(p->GetFrame()->m_rcCell.right, std::max(rcSmall.right, rcBound.left + 7));
            EXPECT_LE(p->GetFrame()->m_rcCell.bottom, std::max(rcSmall.bottom, rcBound.top + 7));
        }

        table->SetPosition(rcBound);
        before.ExpectSame(*table);
    }
}

TEST(TableShape, FittingMovesTheEdgesToAChangedFrame)
{
    TablePtr table = MakeTable(2, 3);
    // A frame that agrees with the layout moves nothing.
    table->FitColumnsToCell(0, 0);
    table->FitRowsToCell(0, 0);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 70, 120, 170}));
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 50, 70}));

    // Cell (0, 0) was widened by 10 and made 10 taller: the edges after it follow.
    RECT& rc = table->GetCell(0, 0)->GetFrame()->m_rcCell;
    // The right becomes 79, and with the inset of 0.5 the edge belongs at 79.5. It moves by 9.5
    // from 70, and so do the edges after it. The rows do the same: 49 + 10 + 0.5 = 59.5.
    rc.right += 10;
    rc.bottom += 10;
    table->FitColumnsToCell(0, 0);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 79.5, 129.5, 179.5}));
    EXPECT_EQ(table->GetLayoutFromColumn(), 0);
    table->FitRowsToCell(0, 0);
    EXPECT_EQ(table->GetRowEdges(), (std::vector<double>{30, 59.5, 79.5}));
    EXPECT_EQ(table->GetLayoutFromColumn(), 3);

    // Edges keep at least 4 between them.
    table->GetCell(0, 0)->GetFrame()->m_rcCell.right = 21;
    table->FitColumnsToCell(0, 0);
    EXPECT_EQ(table->GetColumnEdges(), (std::vector<double>{20, 24, 74, 124}));
}

TEST(TableShape, BlockLimitsStopAtRowsCrossedByTallCells)
{
    TablePtr table = MakeTable(4, 2);
    // One cell now spans rows 1 and 2 in column 0, so no block may begin or end between them.
    // Starts are inclusive and ends exclusive: the block is 1 to 3. No cell spans two columns, so
    // each column is a block by itself.
    MergeBlock(*table, 1, 0, 2, 0);
    EXPECT_EQ(table->FindRowBlockStart(2), 1);
    EXPECT_EQ(table->FindRowBlockStart(0), 0);
    EXPECT_EQ(table->FindRowBlockEnd(1), 3);
    EXPECT_EQ(table->FindRowBlockEnd(0), 1);
    EXPECT_EQ(table->FindRowBlockEnd(3), 4);
    EXPECT_EQ(table->FindColumnBlockStart(1), 1);
    EXPECT_EQ(table->FindColumnBlockEnd(0), 1);
    EXPECT_EQ(table->FindColumnBlockEnd(1), 2);
}

TEST(TableShape, GridWithoutCellsKeepsNoMoreColumnsThanEdges)
{
    TablePtr table = MakeTable(1, 1);
    const auto good = StoreTable(*table);
    const std::vector<BYTE> head(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(BasePartSize(*table)));
    ByteWriter w;
    // With no rows, 0 * 0x7FFFFFFF cells is 0, so a check of the cell count against the bytes left
    // has nothing to refuse. The column count has to be limited by the edges instead.
    w.Append(head).Int(0).Int(0).Int(0x7FFFFFFF).Int(0).Int(0);
    w.Append(StoreBytes([](CArchive& ar) {
        ar << static_cast<LONG>(1) << 0.0;
        ar << static_cast<LONG>(3) << 0.0 << 10.0 << 20.0;
        ar << static_cast<LONG>(0) << static_cast<LONG>(0x7FFFFFFF);
    }));
    TablePtr back = ReadTable(w.bytes);
    EXPECT_EQ(back->GetRowCount(), 0);
    // Three column edges enclose two columns.
    EXPECT_EQ(back->GetColumnCount(), 2);
    // A new row needs a cell for each column, so a column count kept as stored would ask for about
    // two billion of them here.
    back->InsertRow(0);
    EXPECT_EQ(back->GetRowCount(), 1);
    EXPECT_EQ(back->GetAllCells().size(), 2u);
}
