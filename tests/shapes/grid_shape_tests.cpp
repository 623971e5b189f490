// The grid of cell shapes: layout of new cells, cell addressing, stepping, property
// operations, copying and the stored form.
#include "grid/fogridshape.h"
#include "page/fofactory.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "table_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct GridReleaser {
    void operator()(CFOGridShape* p) const
    {
        if (p)
            p->Release();
    }
};
using GridPtr = std::unique_ptr<CFOGridShape, GridReleaser>;

GridPtr Adopt(CFOGridShape* p)
{
    p->AddRef();
    return GridPtr(p);
}

// 3 rows by 4 columns over (0, 0, 400, 300): cells 100 x 100.
GridPtr MakeGrid()
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->CreateGrid(CRect(0, 0, 400, 300), 3, 4, CString(u"grid"));
    return grid;
}

std::vector<BYTE> StoreGrid(CFOGridShape& grid)
{
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        grid.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(&grid);
    });
}

GridPtr LoadGrid(const std::vector<BYTE>& bytes)
{
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        pObject = ar.ReadObject(nullptr);
    });
    auto* pGrid = dynamic_cast<CFOGridShape*>(pObject);
    EXPECT_NE(pGrid, nullptr);
    return Adopt(pGrid);
}

// The bytes of a stored grid whose three counts are replaced.
std::vector<BYTE> WithCounts(const std::vector<BYTE>& good, std::size_t nCountsAt, int nRows, int nColumns,
                             int nCells)
{
    std::vector<BYTE> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nCountsAt));
    ByteWriter w;
    w.Int(nRows).Int(nColumns).Int(nCells);
    bytes.insert(bytes.end(), w.bytes.begin(), w.bytes.end());
    bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(nCountsAt + 12), good.end());
    return bytes;
}

}  // namespace

TEST(GridShape, ConstructionDefaults)
{
    GridPtr grid = Adopt(new CFOGridShape);
    EXPECT_EQ(grid->GetShapeType(), 42);
    EXPECT_EQ(grid->GetCellCount(), 0);
    EXPECT_EQ(grid->GetCell(0), nullptr);
    EXPECT_TRUE(grid->IsCellsEditable());
    EXPECT_EQ(grid->GetCellFrameStyle(), 7);
    EXPECT_EQ(grid->GetCurrentCell(), -1);
    EXPECT_TRUE(grid->GetPropRotateProtect());
    EXPECT_FALSE(grid->HasFrameHandles());
}

TEST(GridShape, TheTypeIdFactoryMakesBothGrids)
{
    FORegisterGridShapes();
    FORegisterGridShapes();
    for (int nType : {42, 205}) {
        SCOPED_TRACE(nType);
        CFODrawShape* pShape = FONewShapeOfType(nType);
        ASSERT_NE(pShape, nullptr);
        EXPECT_EQ(pShape->GetShapeType(), nType);
        EXPECT_STRNE(pShape->GetRuntimeClass()->m_lpszClassName, "CFOTypedShape");
        delete pShape;
    }
}

TEST(GridShape, CreateLaysTheCellsOutEvenly)
{
    GridPtr grid = MakeGrid();
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetColumnCount(), 4);
    ASSERT_EQ(grid->GetCellCount(), 12);
    for (int i = 0; i < 12; ++i) {
        CFODrawShape* pCell = grid->GetCell(i);
        ASSERT_NE(pCell, nullptr);
        EXPECT_EQ(pCell->GetParentShape(), grid.get());
        const int r = i / 4, c = i % 4;
        EXPECT_EQ(pCell->GetBoundRect(), CRect(c * 100, r * 100, (c + 1) * 100, (r + 1) * 100)) << i;
    }
    CString strCaption;
    grid->GetCell(5)->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"Label"));
    EXPECT_EQ(grid->GetRowHeight(2), 100);
    EXPECT_EQ(grid->GetColumnWidth(3), 100);

    GridPtr plain = Adopt(new CFOGridShape);
    plain->Create(CRect(0, 0, 80, 80), CString());
    EXPECT_EQ(plain->GetCellCount(), 16);
}

TEST(GridShape, CellAddressingAtTheEdges)
{
    GridPtr grid = MakeGrid();
    struct Case {
        int index;
        bool present;
        int row, column;
    };
    for (const Case& k : {Case{-1, false, -1, -1}, Case{0, true, 0, 0}, Case{5, true, 1, 1}, Case{11, true, 2, 3},
                          Case{12, false, -1, -1}, Case{1000, false, -1, -1}}) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(grid->GetCell(k.index) != nullptr, k.present);
        int r = 0, c = 0;
        grid->IndexToCell(k.index, r, c);
        EXPECT_EQ(r, k.row);
        EXPECT_EQ(c, k.column);
        if (k.present) {
            EXPECT_EQ(grid->CellIndex(r, c), k.index);
            EXPECT_EQ(grid->GetCellAt(r, c), grid->GetCell(k.index));
        }
    }
    for (auto [r, c] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 4}}) {
        EXPECT_EQ(grid->CellIndex(r, c), -1);
        EXPECT_EQ(grid->GetCellAt(r, c), nullptr);
    }
}

TEST(GridShape, SteppingPastTheLastCell)
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->CreateGrid(CRect(0, 0, 20, 20), 1, 2, CString());
    EXPECT_EQ(grid->NextCellIndex(), 0);
    EXPECT_EQ(grid->NextCellIndex(), 1);
    EXPECT_EQ(grid->NextCellIndex(), -2);
}

TEST(GridShape, PropertiesOnCellsRowsAndColumns)
{
    GridPtr grid = MakeGrid();
    FOPPropertyValue red;
    red.SetColor(RGB(255, 0, 0));
    EXPECT_FALSE(grid->SetCellPropValue(12, P_ID_BK_COLOR, red));
    FOPPropertyValue out;
    EXPECT_FALSE(grid->GetCellPropValue(-1, P_ID_BK_COLOR, out));
    EXPECT_TRUE(grid->SetRowPropValue(1, P_ID_BK_COLOR, red));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->GetCellAt(1, c)->GetBkColor(), RGB(255, 0, 0));
    EXPECT_NE(grid->GetCellAt(0, 0)->GetBkColor(), RGB(255, 0, 0));

    grid->SetColumnHeaderColor(RGB(1, 2, 3));
    grid->SetRowHeaderColor(RGB(4, 5, 6));
    EXPECT_EQ(grid->GetCellAt(0, 3)->GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(grid->GetCellAt(2, 0)->GetBkColor(), RGB(4, 5, 6));

    FOPPropertyValue blue;
    blue.SetColor(RGB(0, 0, 255));
    grid->SetPropValueAll(P_ID_BK_COLOR, blue);
    EXPECT_EQ(grid->GetBkColor(), RGB(0, 0, 255));
    EXPECT_EQ(grid->GetCell(11)->GetBkColor(), RGB(0, 0, 255));
}

TEST(GridShape, CopyHasItsOwnCells)
{
    GridPtr grid = MakeGrid();
    grid->SetShowRowHeader(TRUE);
    grid->SetCellsEditable(FALSE);
    grid->SetCellFrameStyle(0);
    grid->SetCurrentCell(4);
    grid->GetCell(2)->SetCaption(CString(u"two"));
    GridPtr copy = Adopt(static_cast<CFOGridShape*>(grid->Copy()));
    ASSERT_EQ(copy->GetCellCount(), 12);
    EXPECT_TRUE(copy->IsShowRowHeader());
    EXPECT_FALSE(copy->IsCellsEditable());
    EXPECT_EQ(copy->GetCellFrameStyle(), 0);
    EXPECT_EQ(copy->GetCurrentCell(), -1);
    EXPECT_NE(copy->GetCell(2), grid->GetCell(2));
    CString strCaption;
    copy->GetCell(2)->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"two"));
    EXPECT_EQ(copy->GetCell(2)->GetParentShape(), copy.get());
    grid.reset();
    EXPECT_EQ(copy->GetColumnWidth(1), 100);
}

TEST(GridShape, RoundTrip)
{
    GridPtr grid = MakeGrid();
    grid->SetShowColumnHeader(TRUE);
    grid->SetGridLines(TRUE);
    grid->SetCellFrameStyle(3);
    grid->GetCell(7)->SetCaption(CString(u"seven"));
    GridPtr read = LoadGrid(StoreGrid(*grid));
    ASSERT_EQ(read->GetCellCount(), 12);
    EXPECT_EQ(read->GetRowCount(), 3);
    EXPECT_EQ(read->GetColumnCount(), 4);
    EXPECT_TRUE(read->IsShowColumnHeader());
    EXPECT_FALSE(read->IsShowRowHeader());
    EXPECT_TRUE(read->IsGridLines());
    EXPECT_EQ(read->GetCellFrameStyle(), 3);
    CString strCaption;
    read->GetCell(7)->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"seven"));
    EXPECT_EQ(read->GetCell(7)->GetParentShape(), read.get());
    EXPECT_EQ(read->GetRowHeight(1), 100);
    EXPECT_EQ(read->GetColumnWidth(2), 100);
}

TEST(GridShape, BadStoredCountsAreArchiveErrors)
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->CreateGrid(CRect(0, 0, 40, 20), 1, 2, CString());
    const std::vector<BYTE> good = StoreGrid(*grid);
    // The three counts 1, 2 and 2 as they stand in the bytes.
    ByteWriter counts;
    counts.Int(1).Int(2).Int(2);
    const auto it = std::search(good.begin(), good.end(), counts.bytes.begin(), counts.bytes.end());
    ASSERT_NE(it, good.end());
    const std::size_t nCountsAt = static_cast<std::size_t>(it - good.begin());
    ASSERT_EQ(LoadGrid(WithCounts(good, nCountsAt, 1, 2, 2))->GetCellCount(), 2);

    struct Case {
        const char* name;
        int rows, columns, cells;
    };
    for (const Case& k : {Case{"not rows times columns", 1, 2, 3}, Case{"negative", -1, -2, 2},
                          Case{"more than the bytes", 1000, 1000, 1000000},
                          Case{"overflowing product", 65536, 65536, 0}}) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW(LoadGrid(WithCounts(good, nCountsAt, k.rows, k.columns, k.cells)), CArchiveException);
    }
    const std::vector<BYTE> cut(good.begin(), good.end() - 6);
    EXPECT_THROW(LoadGrid(cut), CArchiveException);
}

TEST(GridShape, CellsMoveAndResizeWithTheGrid)
{
    GridPtr grid = MakeGrid();
    grid->OffsetPosition(10, 20);
    grid->UpdateBounds();
    EXPECT_EQ(grid->GetCell(0)->GetBoundRect(), CRect(10, 20, 110, 120));
    EXPECT_EQ(grid->GetCell(11)->GetBoundRect(), CRect(310, 220, 410, 320));
    EXPECT_EQ(grid->GetBoundRect(), CRect(10, 20, 410, 320));

    grid->SetPosition(CRect(0, 0, 800, 150));
    EXPECT_EQ(grid->GetCell(5)->GetBoundRect(), CRect(200, 50, 400, 100));
    EXPECT_EQ(grid->GetBoundRect(), CRect(0, 0, 800, 150));
    EXPECT_EQ(grid->GetRowHeight(0), 50);
    EXPECT_EQ(grid->GetColumnWidth(0), 200);

    grid->SetPropBool(P_ID_MOVEPROTECT, TRUE);
    grid->OffsetPosition(5, 5);
    grid->UpdateBounds();
    EXPECT_EQ(grid->GetCell(0)->GetBoundRect(), CRect(0, 0, 200, 50));
}

TEST(GridShape, ColumnDividersInTheHeaderRow)
{
    GridPtr grid = MakeGrid();  // columns 100 wide, rows 100 high, from (0, 0)
    struct Case {
        int x, y, column;
    };
    for (const Case& k : {Case{100, 50, 0}, Case{101, 50, 0}, Case{199, 50, 1}, Case{300, 0, 2}, Case{150, 50, -1},
                          Case{100, 150, -1}, Case{2, 50, -1}, Case{399, 50, 3}}) {
        SCOPED_TRACE(k.x * 1000 + k.y);
        EXPECT_EQ(grid->HitTestColumnDivider(k.x, k.y), k.column);
    }
}

TEST(GridShape, OnlyEditBoxCellsAreEditedInPlace)
{
    GridPtr grid = MakeGrid();
    // Plain cells stand in while the edit-box cell class is not linked in: none is edited.
    EXPECT_EQ(grid->HitTestEditCell(CPoint(150, 150)), nullptr);
    EXPECT_EQ(grid->GetCurrentCell(), -1);
    grid->SetCellsEditable(FALSE);
    EXPECT_EQ(grid->HitTestEditCell(CPoint(150, 150)), nullptr);
}
