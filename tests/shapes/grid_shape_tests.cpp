// The grid of cell shapes: layout of new cells, cell addressing, stepping, property
// operations, copying and the stored form.
#include "dc.h"
#include "figures/forectshape.h"
#include "forms/fopanelshapes.h"
#include "grid/fogridshape.h"
#include "page/fofactory.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"
#include "table_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Lets the smart pointer give up its single reference; cells and other holders may keep shapes
// alive through references of their own.
struct GridReleaser {
    void operator()(CFOGridShape* p) const
    {
        if (p)
            p->Release();
    }
};
using GridPtr = std::unique_ptr<CFOGridShape, GridReleaser>;

// Used for new, copied and loaded grids, so each test holds exactly one reference through its
// GridPtr and drops it at the end of its scope, also when an ASSERT returns early.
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

// Property pool first, grid second, both inside one storing scope; LoadGrid mirrors these steps.
// Tests that look for fields in the bytes must therefore search for them or count from the end.
std::vector<BYTE> StoreGrid(CFOGridShape& grid)
{
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        grid.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(&grid);
    });
}

// Archive exceptions pass through to the caller, which the tests of broken counts rely on. The
// class is taken from the stream, hence the cast afterwards.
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

// A grid whose cell can be swapped for another shape, as a stored grid may hold any shape.
class CellSwapGrid : public CFOGridShape {
public:
    // Replaces one cell and keeps the reference counts right: the grid gives up its reference to
    // the old cell and takes one on the new. The index must name an existing cell, and pShape must
    // not be that cell, which is released before the new reference is taken.
    void PutCell(int nIndex, CFODrawShape* pShape)
    {
        // A reference to the slot itself, so that the last assignment changes the grid's own list.
        // A copied pointer would leave the released cell in the grid.
        CFODrawShape*& pCell = m_cells[static_cast<std::size_t>(nIndex)];
        pCell->Release();
        pShape->AddRef();
        pShape->SetParentShape(this);
        pCell = pShape;
    }
};

// The bytes of a stored grid whose three counts are replaced.
std::vector<BYTE> WithCounts(const std::vector<BYTE>& good, std::size_t nCountsAt, int nRows, int nColumns,
                             int nCells)
{
    // Three counts of four bytes make the 12 bytes that are skipped in the original, so the length
    // and everything around the counts stay the same. A failure on loading then comes from the
    // counts alone.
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
    // A grid that was never created has no cells, and asking for one gives null.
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
    // Registering twice is deliberate: the second call must leave the factory working.
    FORegisterGridShapes();
    for (int nType : {42, 205}) {
        SCOPED_TRACE(nType);
        CFODrawShape* pShape = FONewShapeOfType(nType);
        ASSERT_NE(pShape, nullptr);
        EXPECT_EQ(pShape->GetShapeType(), nType);
        // The type number alone would not prove that the grid's own class was made, so the class
        // name is checked as well.
        EXPECT_STRNE(pShape->GetRuntimeClass()->m_lpszClassName, "CFOTypedShape");
        // No reference was taken on this shape, so it is deleted directly instead of through a
        // releasing pointer.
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
        // Cells are numbered row by row. Cell 5 of the four columns is row 1, column 1, and covers
        // (100, 100, 200, 200).
        const int r = i / 4, c = i % 4;
        EXPECT_EQ(pCell->GetBoundRect(), CRect(c * 100, r * 100, (c + 1) * 100, (r + 1) * 100)) << i;
    }
    CString strCaption;
    grid->GetCell(5)->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"Label"));
    EXPECT_EQ(grid->GetRowHeight(2), 100);
    EXPECT_EQ(grid->GetColumnWidth(3), 100);

    GridPtr plain = Adopt(new CFOGridShape);
    // Create without counts makes four rows of four cells.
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
        // Both start at 0, a valid address, so the expected -1 for an index out of range can only
        // come from IndexToCell writing it.
        int r = 0, c = 0;
        grid->IndexToCell(k.index, r, c);
        EXPECT_EQ(r, k.row);
        EXPECT_EQ(c, k.column);
        if (k.present) {
            EXPECT_EQ(grid->CellIndex(r, c), k.index);
            EXPECT_EQ(grid->GetCellAt(r, c), grid->GetCell(k.index));
        }
    }
    // Row and column are checked separately, not just the resulting index. Row 0, column 4 would
    // work out as 0 * 4 + 4 = 4, which is the valid cell (1, 0), and must still be refused.
    for (auto [r, c] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 4}}) {
        EXPECT_EQ(grid->CellIndex(r, c), -1);
        EXPECT_EQ(grid->GetCellAt(r, c), nullptr);
    }
}

// Stepping starts before the first cell and moves one on with each call. Past the end the answer
// is -2, which differs from the -1 that stands for no current cell.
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
    // The indexes run from 0 to 11, so 12 is the first one past the end. Setting and getting both
    // report an invalid index by returning false.
    EXPECT_FALSE(grid->SetCellPropValue(12, P_ID_BK_COLOR, red));
    FOPPropertyValue out;
    EXPECT_FALSE(grid->GetCellPropValue(-1, P_ID_BK_COLOR, out));
    EXPECT_TRUE(grid->SetRowPropValue(1, P_ID_BK_COLOR, red));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->GetCellAt(1, c)->GetBkColor(), RGB(255, 0, 0));
    EXPECT_NE(grid->GetCellAt(0, 0)->GetBkColor(), RGB(255, 0, 0));

    // The column header is row 0 and the row header is column 0. The checks use (0, 3) and (2, 0)
    // because the corner cell belongs to both.
    grid->SetColumnHeaderColor(RGB(1, 2, 3));
    grid->SetRowHeaderColor(RGB(4, 5, 6));
    EXPECT_EQ(grid->GetCellAt(0, 3)->GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(grid->GetCellAt(2, 0)->GetBkColor(), RGB(4, 5, 6));

    FOPPropertyValue blue;
    blue.SetColor(RGB(0, 0, 255));
    // Sets the property on the grid itself as well as on its cells; both are checked.
    grid->SetPropValueAll(P_ID_BK_COLOR, blue);
    EXPECT_EQ(grid->GetBkColor(), RGB(0, 0, 255));
    EXPECT_EQ(grid->GetCell(11)->GetBkColor(), RGB(0, 0, 255));

    // A composite cell passes the property down to its children.
    auto* pSwap = new CellSwapGrid;
    GridPtr swapped = Adopt(pSwap);
    swapped->CreateGrid(CRect(0, 0, 200, 100), 1, 2, CString());
    auto* pComposite = new CFOCompositeShape;
    auto* pChild = new CFORectShape;
    pChild->Create(CRect(100, 0, 150, 50), CString());
    pComposite->AddChild(pChild);
    // The grid now holds the composite and the composite its child, so pChild stays valid for the
    // colour check that follows.
    pSwap->PutCell(1, pComposite);
    swapped->SetPropValueAll(P_ID_BK_COLOR, blue);
    EXPECT_EQ(pChild->GetBkColor(), RGB(0, 0, 255));
    EXPECT_EQ(swapped->GetCell(0)->GetBkColor(), RGB(0, 0, 255));
}

TEST(GridShape, CopyHasItsOwnCells)
{
    GridPtr grid = MakeGrid();
    // The options are set away from the defaults seen in ConstructionDefaults, so a copy that
    // merely constructed a new grid would fail. The current cell is the exception: the copy starts
    // without one.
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
    // Each copied cell is a cell again and keeps its value text.
    grid->GetCell(3)->SetValueText(u"three");
    // A second copy is needed because the value text was set after the first one was made. The
    // class name shows that a copied cell keeps its own class and does not become a plain edit
    // box.
    GridPtr again = Adopt(static_cast<CFOGridShape*>(grid->Copy()));
    EXPECT_STREQ(again->GetCell(3)->GetRuntimeClass()->m_lpszClassName, "CFOGridCellObject");
    EXPECT_EQ(again->GetCell(3)->GetValueText(), CString(u"three"));
    // Releasing the original before measuring shows that the copy's column widths do not depend on
    // it.
    grid.reset();
    EXPECT_EQ(copy->GetColumnWidth(1), 100);
}

TEST(GridShape, RoundTrip)
{
    GridPtr grid = MakeGrid();
    // One header is switched on and the other left off, so reading the two flags in exchanged
    // order would show.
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

TEST(GridShape, CellsAreFormCellsThatKeepTheirValueTexts)
{
    GridPtr grid = MakeGrid();
    for (int i = 0; i < grid->GetCellCount(); ++i) {
        ASSERT_STREQ(grid->GetCell(i)->GetRuntimeClass()->m_lpszClassName, "CFOGridCellObject");
        EXPECT_EQ(grid->GetCell(i)->GetValueText(), CString(u"Label"));
        CString strText;
        // Each cell gets its own text, for example "v77" for cell 11, so cells read in the wrong
        // order would be noticed.
        strText.Format(u"v%d", i * 7);
        grid->GetCell(i)->SetValueText(strText);
    }
    GridPtr read = LoadGrid(StoreGrid(*grid));
    ASSERT_EQ(read->GetCellCount(), 12);
    for (int i = 0; i < 12; ++i) {
        CString strText;
        strText.Format(u"v%d", i * 7);
        EXPECT_EQ(read->GetCell(i)->GetValueText(), strText) << i;
    }
    // A cell fills its rectangle with its back colour and draws its text, without a frame.
    GridPtr fresh = MakeGrid();
    CFODrawShape* pCell = fresh->GetCell(0);
    CRecordingDC dc(120, 120);
    pCell->OnDraw(&dc);
    dc.Flush();
    // The corner pixel is where a frame would show first. Finding the back colour there means the
    // fill reaches the edge and nothing is drawn over it.
    const QRgb corner = dc.GetImage()->pixel(0, 0);
    EXPECT_EQ(RGB(qRed(corner), qGreen(corner), qBlue(corner)), pCell->GetBkColor());
    bool bLabel = false;
    // The recorded calls contain drawn text in quotes, so the quoted label is searched for and the
    // rest of the call, such as its position, does not matter.
    for (const CString& call : dc.GetCalls())
        bLabel = bLabel || call.Find(u"\"Label\"") >= 0;
    EXPECT_TRUE(bLabel);
}

// A cell is an edit box without pen and growth: flat or 3-D, with every border line switched on
// and even with a pen, it fills its rectangle with its back colour and draws no frame nor border
// line.
TEST(GridShape, ACellDrawsNoFrameNorBorderLines)
{
    auto* pCell = new CFOGridCellObject;
    pCell->AddRef();
    pCell->Create(CRect(10, 10, 60, 30), u"Label");
    // A cell reports the edit box's type number although it has a class of its own, so the number
    // cannot tell the two apart; the class name can.
    EXPECT_EQ(pCell->GetShapeType(), 3);
    EXPECT_FALSE(pCell->GetAutoGrow());
    // Starts as FALSE so that the TRUE expected afterwards must have been delivered by the call,
    // whose return value is checked separately.
    BOOL bNullPen = FALSE;
    EXPECT_TRUE(pCell->GetPropBool(bNullPen, P_ID_NULL_PEN));
    EXPECT_TRUE(bNullPen);
    // Giving the cell a pen and all four border lines makes the test strict: a frame must stay
    // away because of how the cell draws, not because its properties suppress it.
    pCell->SetPropBool(P_ID_NULL_PEN, FALSE);
    for (int nBorder : {P_ID_EXT_LEFTBORDER, P_ID_EXT_TOPBORDER, P_ID_EXT_RIGHTBORDER, P_ID_EXT_BOTTOMBORDER})
        pCell->SetPropBool(nBorder, TRUE);
    for (BOOL bFlat : {TRUE, FALSE}) {
        pCell->SetPropBool(P_ID_FLAT, bFlat);
        CImageDC dc(100, 50);
        // The background differs from the cell's colour, so a pixel the cell did not fill keeps a
        // value that can be recognised.
        dc.FillSolidRect(CRect(0, 0, 100, 50), 0x123456);
        pCell->OnDraw(&dc);
        dc.Flush();
        auto pixel = [&](int x, int y) {
            const QRgb c = dc.GetImage()->pixel(x, y);
            return RGB(qRed(c), qGreen(c), qBlue(c));
        };
        // Right and bottom of the rectangle are exclusive, so its last pixels are at x = 59 and y
        // = 29. The points are the four corners and one on each side; (9, 9) and (60, 30) lie just
        // outside and must keep the background.
        for (const CPoint& pt : {CPoint(10, 10), CPoint(59, 29), CPoint(10, 29), CPoint(59, 10), CPoint(30, 10),
                                 CPoint(30, 29), CPoint(10, 20), CPoint(59, 20)})
            EXPECT_EQ(pixel(pt.x, pt.y), pCell->GetBkColor()) << pt.x << "," << pt.y << " flat " << bFlat;
        EXPECT_EQ(pixel(9, 9), 0x123456u);
        EXPECT_EQ(pixel(60, 30), 0x123456u);
    }
    pCell->Release();
}

// A cell's record is the edit box's, which holds no value text, and then the value text; read
// back by its class it has that text, not the edit box's "Text".
TEST(GridShape, ACellStoresTheEditBoxRecordAndThenItsValueText)
{
    // The last text differs from the label given to Create and from the edit box's own default, so
    // a value lost on the way cannot be replaced unnoticed by either.
    for (const char16_t* pszValue : {u"Label", u"", u"Zeile 2"}) {
        auto* pCell = new CFOGridCellObject;
        pCell->AddRef();
        pCell->Create(CRect(0, 0, 80, 20), u"Label");
        pCell->SetValueText(pszValue);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pCell->Serialize(ar); });
        const std::vector<BYTE> expected = StoreBytes([&](CArchive& ar) {
            // The qualified name bypasses the virtual call and writes the edit box's record alone.
            // Calling Serialize on the cell would already include the value text, and the expected
            // bytes would hold it twice.
            pCell->CFOEditBoxShape::Serialize(ar);
            ar << CString(pszValue);
        });
        EXPECT_EQ(bytes, expected);
        // Serialize writes the bare fields, while WriteObject also records the class, which
        // ReadObject needs to create the right object.
        const std::vector<BYTE> object = StoreBytes([&](CArchive& ar) { ar.WriteObject(pCell); });
        CObject* pRead = nullptr;
        LoadBytes(object, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
        auto* pBack = dynamic_cast<CFOGridCellObject*>(pRead);
        ASSERT_NE(pBack, nullptr);
        pBack->AddRef();
        EXPECT_EQ(pBack->GetValueText(), CString(pszValue));
        EXPECT_EQ(pBack->GetShapeType(), 3);
        pBack->Release();
        pCell->Release();
    }
}

TEST(GridShape, BadStoredCountsAreArchiveErrors)
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->CreateGrid(CRect(0, 0, 40, 20), 1, 2, CString());
    const std::vector<BYTE> good = StoreGrid(*grid);
    // The three counts 1, 2 and 2 as they stand in the bytes.
    ByteWriter counts;
    counts.Int(1).Int(2).Int(2);
    // The position is found by searching for the values, since the pool and the shape's own data
    // before them have no fixed length here.
    const auto it = std::search(good.begin(), good.end(), counts.bytes.begin(), counts.bytes.end());
    ASSERT_NE(it, good.end());
    const std::size_t nCountsAt = static_cast<std::size_t>(it - good.begin());
    // Putting the same counts back must load normally. This checks the helper and the offset
    // before the wrong counts are tried.
    ASSERT_EQ(LoadGrid(WithCounts(good, nCountsAt, 1, 2, 2))->GetCellCount(), 2);

    struct Case {
        const char* name;
        int rows, columns, cells;
    };
    // Each case gets past a simpler check. -1 times -2 is 2 and matches the cell count, so signs
    // must be tested too. 1000 times 1000 matches as well but lacks the bytes. 65536 times 65536
    // is 2 to the power of 32, which wraps to 0 in 32 bits and would then equal the stored cell
    // count.
    for (const Case& k : {Case{"not rows times columns", 1, 2, 3}, Case{"negative", -1, -2, 2},
                          Case{"more than the bytes", 1000, 1000, 1000000},
                          Case{"overflowing product", 65536, 65536, 0}}) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW(LoadGrid(WithCounts(good, nCountsAt, k.rows, k.columns, k.cells)), CArchiveException);
    }
    // The stored form ends with the four bytes of the cell frame style, so losing six bytes
    // removes that field and the two bytes in front of it.
    const std::vector<BYTE> cut(good.begin(), good.end() - 6);
    EXPECT_THROW(LoadGrid(cut), CArchiveException);
}

TEST(GridShape, CellsMoveAndResizeWithTheGrid)
{
    GridPtr grid = MakeGrid();
    grid->OffsetPosition(10, 20);
    // The bounds are brought up to date after the move and before they are compared.
    grid->UpdateBounds();
    EXPECT_EQ(grid->GetCell(0)->GetBoundRect(), CRect(10, 20, 110, 120));
    EXPECT_EQ(grid->GetCell(11)->GetBoundRect(), CRect(310, 220, 410, 320));
    EXPECT_EQ(grid->GetBoundRect(), CRect(10, 20, 410, 320));

    // The width doubles and the height halves, and the cells scale along: 200 by 50 each. Cell 5,
    // in row 1 and column 1, therefore lies at (200, 50, 400, 100).
    grid->SetPosition(CRect(0, 0, 800, 150));
    EXPECT_EQ(grid->GetCell(5)->GetBoundRect(), CRect(200, 50, 400, 100));
    EXPECT_EQ(grid->GetBoundRect(), CRect(0, 0, 800, 150));
    EXPECT_EQ(grid->GetRowHeight(0), 50);
    EXPECT_EQ(grid->GetColumnWidth(0), 200);

    // With the position protected neither the grid nor its cells follow the offset; cell 0 stays
    // where the resize left it.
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
    // A hit gives the column to the left of the divider and allows a small distance: 199 still
    // finds the line at 200 and gives column 1. The grid's left edge is no divider, so x = 2 gives
    // -1, while the right edge at 400 belongs to column 3. At y = 150 the point is below the
    // header row.
    for (const Case& k : {Case{100, 50, 0}, Case{101, 50, 0}, Case{199, 50, 1}, Case{300, 0, 2}, Case{150, 50, -1},
                          Case{100, 150, -1}, Case{2, 50, -1}, Case{399, 50, 3}}) {
        // Joins both coordinates into one number for the failure message: x 100 and y 50 become
        // 100050.
        SCOPED_TRACE(k.x * 1000 + k.y);
        EXPECT_EQ(grid->HitTestColumnDivider(k.x, k.y), k.column);
    }
}

TEST(GridShape, OnlyEditBoxCellsAreEditedInPlace)
{
    GridPtr grid = MakeGrid();
    // The cells are edit boxes: the hit one is edited and becomes the current cell.
    EXPECT_EQ(grid->HitTestEditCell(CPoint(150, 150)), grid->GetCell(5));
    // The hit test has a side effect: it makes the cell found the current one. The point (150,
    // 150) is in row 1, column 1, which is 1 * 4 + 1 = 5.
    EXPECT_EQ(grid->GetCurrentCell(), 5);
    grid->SetCellsEditable(FALSE);
    EXPECT_EQ(grid->HitTestEditCell(CPoint(150, 150)), nullptr);
}

TEST(GridShape, EvenLayoutAndAddressingOfSmallGrids)
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->Create(CRect(0, 0, 100, 60), CString());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid->GetColumnWidth(i), 25);
        EXPECT_EQ(grid->GetRowHeight(i), 15);
        EXPECT_EQ(grid->GetCellAt(0, i)->GetBoundRect().left, 25 * i);
    }
    GridPtr three = Adopt(new CFOGridShape);
    three->CreateGrid(CRect(0, 0, 100, 90), 3, 3, CString());
    // A width of 100 does not divide by three. The columns are 33, 33 and 34 wide, so the last one
    // reaches the grid's right side and neighbours share an edge without a gap.
    const int edges[][2] = {{0, 33}, {33, 66}, {66, 100}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(three->GetCellAt(0, c)->GetBoundRect().left, edges[c][0]);
        EXPECT_EQ(three->GetCellAt(0, c)->GetBoundRect().right, edges[c][1]);
    }
    struct Case {
        int nIndex, nRow, nColumn;
    } cases[] = {{5, 1, 2}, {0, 0, 0}, {8, 2, 2}, {-1, -1, -1}, {9, -1, -1}};
    for (const Case& c : cases) {
        // Starting from 7, which is no valid row or column of this grid, shows that both outputs
        // are written in every case, also for an index out of range.
        int r = 7, col = 7;
        three->IndexToCell(c.nIndex, r, col);
        EXPECT_EQ(r, c.nRow) << c.nIndex;
        EXPECT_EQ(col, c.nColumn) << c.nIndex;
    }
    GridPtr two = Adopt(new CFOGridShape);
    two->CreateGrid(CRect(0, 0, 100, 100), 2, 2, CString());
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(two->NextCellIndex());
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, -2}));
}

namespace {

// Remembers what the options dialog opened with; confirms with the given boxes.
class FakeGridOptions : public FOGridOptionsRunner {
public:
    int RunGridOptions(CWnd*, BOOL& bColumnHeader, BOOL& bRowHeader, BOOL& bGridLine) override
    {
        // Saved before the answer overwrites the parameters, in the order column header, row
        // header, grid lines. The answer array uses the same order.
        opened = {bColumnHeader, bRowHeader, bGridLine};
        ++nRuns;
        // Without confirmation the references stay untouched and the result is 2; 1 means
        // confirmed.
        if (!bConfirm)
            return 2;
        bColumnHeader = answer[0];
        bRowHeader = answer[1];
        bGridLine = answer[2];
        return 1;
    }
    std::vector<BOOL> opened;
    BOOL answer[3] = {FALSE, FALSE, FALSE};
    bool bConfirm = false;
    int nRuns = 0;
};

// Installs a runner for the lifetime of the scope and puts the former one back, so a failed ASSERT
// cannot leave the hook pointing at a destroyed object. The runner has to outlive the scope and is
// therefore declared before it.
struct GridOptionsScope {
    // The old hook is saved in the member initialiser, which runs before the body replaces it.
    explicit GridOptionsScope(FOGridOptionsRunner* p) : pOld(FOGridOptionsRunnerHook()) { FOGridOptionsRunnerHook() = p; }
    ~GridOptionsScope() { FOGridOptionsRunnerHook() = pOld; }
    FOGridOptionsRunner* pOld;
};

// Each Draw3dRect of a recording DC as "top-left/bottom-right@left-inset" and each outline as
// "outline", from the four strokes a 3D rectangle is made of.
std::vector<std::string> FrameSteps(const CRecordingDC& dc, int nLeft)
{
    std::vector<std::string> out;
    const std::vector<CString>& calls = dc.GetCalls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string s = calls[i].ToUtf8();
        if (s.rfind("Polyline(", 0) == 0) {
            out.push_back("outline");
            continue;
        }
        unsigned tl = 0, br = 0;
        int l = 0, t = 0, r = 0, b = 0;
        // The first stroke supplies the left position and the top-left colour, the third the
        // bottom-right colour. The second scan reuses r, t and b as throwaway targets and leaves l
        // alone, as it still holds the position needed below.
        if (i + 2 < calls.size() &&
            std::sscanf(s.c_str(), "FillSolidRect(%d,%d,%d,%d,%X)", &l, &t, &r, &b, &tl) == 5 &&
            std::sscanf(calls[i + 2].ToUtf8().c_str(), "FillSolidRect(%d,%d,%d,%d,%X)", &r, &t, &r, &b, &br) == 5) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%06X/%06X@%d", tl, br, l - nLeft);
            out.push_back(buf);
            // Together with the loop's own increment this skips all four strokes of the rectangle,
            // so none of them is taken as the start of another.
            i += 3;
        }
    }
    return out;
}

}  // namespace

TEST(GridShape, GridLineIsTickedWhileTheGridShowsLinesOrCellFrames)
{
    FakeGridOptions options;
    GridOptionsScope scope(&options);
    GridPtr grid = MakeGrid();
    CRecordingDC dc(420, 320);
    // Drawing changes the grid's state: the flat drawing switches the grid lines on and the 3D
    // drawing switches them off. What the dialog opens with therefore depends on which drawing
    // came last.
    grid->OnDrawFlat(&dc);
    EXPECT_EQ(grid->GetCellFrameStyle(), 7);  // restored after the flat drawing
    // The fake does not confirm yet, so this call shows the opening state and changes nothing.
    grid->EditCustomProperties();
    ASSERT_EQ(options.opened.size(), 3u);
    EXPECT_TRUE(options.opened[2]);
    // Drawn in 3D the grid has no lines but its cell frames: confirming unchanged keeps them.
    grid->OnDraw3d(&dc);
    ASSERT_FALSE(grid->IsGridLines());
    grid->EditCustomProperties();
    EXPECT_TRUE(options.opened[2]);
    EXPECT_EQ(options.nRuns, 2);
    // Confirmed as it opened.
    options.bConfirm = true;
    // The box opened ticked because of the cell frames, and the same answer goes back. The frame
    // style must stay 7.
    options.answer[2] = TRUE;
    grid->EditCustomProperties();
    EXPECT_EQ(grid->GetCellFrameStyle(), 7);

    // Confirmed: headers on, cell frames off, the header cells in the button face.
    options.answer[0] = TRUE;
    options.answer[1] = TRUE;
    options.answer[2] = FALSE;
    grid->EditCustomProperties();
    EXPECT_TRUE(grid->IsShowColumnHeader());
    EXPECT_TRUE(grid->IsShowRowHeader());
    EXPECT_EQ(grid->GetCellFrameStyle(), 0);
    EXPECT_FALSE(grid->IsGridLines());
    const COLORREF crFace = FOGetGlobalResources().m_crBtnFace;
    // Cells (0, 3) and (2, 0) lie in the header row and the header column and take the button
    // face; (2, 2) lies in neither and must not.
    EXPECT_EQ(grid->GetCellAt(0, 3)->GetBkColor(), crFace);
    EXPECT_EQ(grid->GetCellAt(2, 0)->GetBkColor(), crFace);
    EXPECT_NE(grid->GetCellAt(2, 2)->GetBkColor(), crFace);
    // Without lines and frames the box opens clear.
    grid->OnDraw3d(&dc);
    options.bConfirm = false;
    grid->EditCustomProperties();
    EXPECT_FALSE(options.opened[2]);
    options.bConfirm = true;
    // Ticking the box again brings the frame style back from 0 to 7. The two header answers are
    // still TRUE from the step before.
    options.answer[2] = TRUE;
    grid->EditCustomProperties();
    EXPECT_EQ(grid->GetCellFrameStyle(), 7);
}

TEST(GridShape, TheSixteenFrameStyles)
{
    // The expected colours come from the same resources the drawing uses, so the test does not
    // depend on the colours of the desktop.
    const FOGlobalResources& g = FOGetGlobalResources();
    auto hex = [](COLORREF cr) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(cr));
        return std::string(buf);
    };
    // One letter stands for each colour, written in the same six-digit form that FrameSteps
    // produces. A letter missing here makes at() throw instead of yielding an empty colour.
    const std::map<char, std::string> c = {{'F', hex(g.m_crBtnFace)}, {'S', hex(g.m_crBtnShadow)},
                                           {'H', hex(g.m_crBtnHilite)}, {'D', hex(g.m_cr3dDkShadow)},
                                           {'L', hex(g.m_cr3dLight)},  {'B', "000000"},
                                           {'W', "FFFFFF"}};
    // "XY@n": top-left X, bottom-right Y at n units inside the rectangle; "o" an outline.
    const std::pair<int, std::vector<std::string>> styles[] = {
        {0, {}},
        {1, {"BW@0", "SF@-1"}},
        {2, {"WB@0", "FS@1"}},
        {3, {"SW@0", "BF@1", "WB@3", "FS@4"}},
        {4, {"WS@0", "SW@2"}},
        {5, {"SH@0", "DL@1"}},
        {6, {"SH@0"}},
        {7, {"HS@0"}},
        {8, {"HD@0", "LS@1"}},
        {9, {"o", "o"}},
        {10, {"HD@0", "o", "DH@2"}},
        {11, {"HS@0", "o", "SH@2"}},
        {12, {"HD@0", "DH@1"}},
        {13, {"HS@0", "SH@1"}},
        {14, {"SH@0", "HS@1"}},
        {15, {"SH@0", "o", "HS@2"}},
        {16, {"o"}},
        {17, {}},
    };
    GridPtr grid = MakeGrid();
    // Styles 0 and 17 bound the range and draw nothing. For the others "HS@0" becomes the
    // highlight and shadow colours followed by "@0", since the part after the two letters is taken
    // over as it stands.
    for (const auto& [nStyle, steps] : styles) {
        std::vector<std::string> want;
        for (const std::string& s : steps)
            want.push_back(s == "o" ? "outline" : c.at(s[0]) + "/" + c.at(s[1]) + s.substr(2));
        // A new device for each style keeps the recorded calls of one from being counted with the
        // next.
        CRecordingDC dc(100, 100);
        // The style is passed in, so the grid's own frame style plays no part. The rectangle
        // starts at 10, which leaves room for style 1, whose second rectangle lies one unit
        // outside.
        grid->DrawCellFrame(&dc, CRect(10, 10, 60, 50), nStyle);
        EXPECT_EQ(FrameSteps(dc, 10), want) << nStyle;
    }
}

TEST(GridShape, ThreeDHeadersAreRaisedFlatOnesAreNot)
{
    GridPtr grid = MakeGrid();
    grid->ApplyOptions(TRUE, TRUE, TRUE);
    // Both images are larger than the 400 by 300 grid so that drawing beyond its right side can be
    // seen.
    CImageDC flat(420, 320), raised(420, 320);
    grid->OnDrawFlat(&flat);
    EXPECT_TRUE(grid->IsGridLines());
    grid->OnDraw3d(&raised);
    EXPECT_FALSE(grid->IsGridLines());
    // The raised header cells' edges lie one unit right of the cells, which fill their own
    // rectangles over them: the last one's shadow edge shows beyond the grid's right side.
    const COLORREF crShadow = FOGetGlobalResources().m_crBtnShadow;
    // The cells end at x = 399, so 400 is the first column of pixels beyond them, and y = 40 is
    // within the header row. The cells cannot paint over the edge there.
    const QRgb px = raised.GetImage()->pixel(400, 40);
    EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), crShadow);
    EXPECT_NE(flat.GetImage()->pixel(50, 50), 0u);
}

TEST(GridShape, VertexMovesAndTheBoundsFollowTheCells)
{
    GridPtr grid = MakeGrid();
    // Cell 11 moves from (300, 200, 400, 300) to (320, 210, 420, 310), and the recomputed bounds
    // grow to (0, 0, 420, 310). The column stays 100 wide, because the cell was moved and not
    // resized.
    grid->GetCell(11)->OffsetPosition(20, 10);
    grid->GetPointsBoundRect();
    EXPECT_EQ(grid->GetNormalRect(), CRect(0, 0, 420, 310));
    EXPECT_EQ(grid->GetColumnWidth(3), 100);
    // A vertex move reaches every cell's vertex of that number.
    const POINT before = grid->GetCell(0)->GetPointArray()[2];
    grid->MoveVertex(2, 5, 5);
    EXPECT_EQ(grid->GetCell(0)->GetPointArray()[2].x, before.x + 5);
    EXPECT_EQ(grid->GetCell(0)->GetPointArray()[2].y, before.y + 5);
}

// The options, the counts and the cell frame style stand in their stored order around the cells.
TEST(GridShape, TheStoredFieldsStandInTheirOrder)
{
    GridPtr grid = Adopt(new CFOGridShape);
    grid->CreateGrid(CRect(0, 0, 40, 20), 1, 2, CString());
    grid->SetCellsEditable(FALSE);
    grid->SetGridLines(TRUE);
    grid->SetShowRowHeader(TRUE);
    grid->SetShowColumnHeader(FALSE);
    grid->SetCellFrameStyle(13);
    // Set to a valid cell so that the -1 after reading shows the current cell is left out of the
    // stored form.
    grid->SetCurrentCell(1);
    const std::vector<BYTE> bytes = StoreGrid(*grid);
    // Editable, grid lines, row header, column header, rows, columns, cells.
    ByteWriter head;
    // Seven integers in a row are searched for as one block. The row header is on and the column
    // header off, so exchanging those two would break the match.
    head.Int(0).Int(1).Int(1).Int(0).Int(1).Int(2).Int(2);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), head.bytes.begin(), head.bytes.end()), bytes.end());
    ByteWriter tail;
    tail.Int(13);
    ASSERT_GE(bytes.size(), 4u);
    // The cell frame style is the last field, so its four bytes end the stored grid.
    EXPECT_TRUE(std::equal(tail.bytes.begin(), tail.bytes.end(), bytes.end() - 4));
    GridPtr read = LoadGrid(bytes);
    EXPECT_FALSE(read->IsCellsEditable());
    EXPECT_EQ(read->GetCellFrameStyle(), 13);
    EXPECT_EQ(read->GetCurrentCell(), -1);  // not stored
}

// A protected size or position keeps the cells where they are along that axis, as the grid.
TEST(GridShape, ProtectionsHoldTheCellsAsTheGrid)
{
    struct Case {
        const char* what;
        int nProtect;
        bool bScale;
        CRect rcCell, rcGrid;  // of cell 0 and of the grid afterwards
    };
    // Scaling doubles both axes, but a protected width keeps the cell 100 wide while its height
    // becomes 200. The offset of (10, 20) likewise loses the protected part: with x held, the cell
    // goes to (0, 20).
    const Case cases[] = {
        {"width", P_ID_WIDTHPROTECT, true, CRect(0, 0, 100, 200), CRect(0, 0, 400, 600)},
        {"height", P_ID_HEIGHTPROTECT, true, CRect(0, 0, 200, 100), CRect(0, 0, 800, 300)},
        {"x position", P_ID_XPOSPROTECT, false, CRect(0, 20, 100, 120), CRect(0, 20, 400, 320)},
        {"y position", P_ID_YPOSPROTECT, false, CRect(10, 0, 110, 100), CRect(10, 0, 410, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridPtr grid = MakeGrid();
        // The protection is set on the grid alone, yet the cells must obey it. Cells that moved or
        // grew while the grid stayed would no longer fit its rectangle.
        grid->SetPropBool(c.nProtect, TRUE);
        if (c.bScale)
            grid->Scale(2.0, 2.0, 0, 0);
        else
            grid->OffsetPosition(10, 20);
        grid->UpdateBounds();
        EXPECT_EQ(grid->GetCell(0)->GetBoundRect(), c.rcCell);
        EXPECT_EQ(grid->GetBoundRect(), c.rcGrid);
    }
}
