/*
 * Implements a grid whose cells are shapes in their own right, kept row by row in one vector and
 * owned through reference counts. Cells come from a new layout, a copy or an archive, and in each
 * case the grid takes a reference and becomes their parent. The addressing functions rest on the
 * count being rows times columns, and a copy keeps an empty slot as a null so that later cells
 * stay in place. Row heights and column widths are kept beside the cells but not archived; loading
 * and copying measure them again. Registration runs during static initialisation.
 */
#include "grid/fogridshape.h"
#include "grid/fogrid_p.h"

#include "archive.h"
#include "chart/fopartshape.h"
#include "exception.h"
#include "geom/fogeom.h"
#include "grid/fopnewgridshape.h"
#include "page/focomplist.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CFOGridShape, CFODrawPortsShape, 0)

namespace {

// Rows and columns a stored grid may state; each keeps a size, also in a grid without cells.
constexpr LONG kMaxGridLines = 1 << 16;

[[noreturn]] void BadGrid(CArchive& ar, const char16_t* pszWhat)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(pszWhat));
}

CFODrawShape* CreateGridShape() { return new CFOGridShape; }
CFODrawShape* CreateNewGridShape() { return new CFOPNewGridShape; }

struct GridRegistrar {
    GridRegistrar() { FORegisterGridShapes(); }
};
const GridRegistrar kRegisterGrid;

}  // namespace

void FORegisterGridShapes()
{
    FORegisterShapeCreator(CFOGridShape::kTypeId, &CreateGridShape);
    FORegisterShapeCreator(CFOPNewGridShape::kTypeId, &CreateNewGridShape);
    FOInstallGridCreateOps();
}

CFOGridShape::CFOGridShape()
{
    SetShapeType(kTypeId);
    SetPropLabelShow(FALSE);
    SetFrameHandles(FALSE);
    SetWithPen(1);
    SetWithBrush(1);
    SetWithShadow(1);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CFOGridShape::CFOGridShape(const CFOGridShape& other)
    : CFODrawPortsShape(),
      m_nColumnCount(other.m_nColumnCount),
      m_nRowCount(other.m_nRowCount),
      m_nCellCount(other.m_nCellCount),
      m_rowHeights(other.m_rowHeights),
      m_columnWidths(other.m_columnWidths),
      m_bGridLines(other.m_bGridLines),
      m_bShowRowHeader(other.m_bShowRowHeader),
      m_bShowColumnHeader(other.m_bShowColumnHeader),
      m_bCellsEditable(other.m_bCellsEditable),
      m_nCurrentCell(-1),
      m_nCellFrameStyle(other.m_nCellFrameStyle)
{
    // The base is default-constructed above, so its state has to be brought over here: the shape's
    // part by assignment, the ports separately.
    CFODrawShape::operator=(other);
    CopyPortsFrom(other);
    m_cells.reserve(other.m_cells.size());
    for (CFODrawShape* pCell : other.m_cells) {
        CFODrawShape* pCopy = pCell ? pCell->Copy() : nullptr;
        if (pCopy) {
            pCopy->AddRef();
            pCopy->SetParentShape(this);
            pCopy->UpdateBounds();
        }
        m_cells.push_back(pCopy);
    }
    UpdateSizesFromCells();
}

CFOGridShape::~CFOGridShape() { ReleaseCells(); }

CFODrawShape* CFOGridShape::Copy() const { return new CFOGridShape(*this); }

int CFOGridShape::ReleaseCells()
{
    for (CFODrawShape*& pCell : m_cells) {
        if (pCell) {
            // A cell that others still reference outlives the grid, so its link to this parent is
            // cleared; one that has since been given another parent keeps it.
            if (pCell->GetParentShape() == this)
                pCell->SetParentShape(nullptr);
            pCell->Release();
        }
        pCell = nullptr;
    }
    m_cells.clear();
    return m_nCellCount;
}

void CFOGridShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bCellsEditable) << static_cast<LONG>(m_bGridLines)
           << static_cast<LONG>(m_bShowRowHeader) << static_cast<LONG>(m_bShowColumnHeader);
        ar << static_cast<LONG>(m_nRowCount) << static_cast<LONG>(m_nColumnCount) << static_cast<LONG>(m_nCellCount);
        for (CFODrawShape* pCell : m_cells)
            ar.WriteObject(pCell);
        ar << static_cast<LONG>(m_nCellFrameStyle);
        return;
    }

    // The old content goes first, and the counts stay zero until all cells are read, so an
    // exception part way leaves a grid that states no cells. Those already read remain in the
    // vector, where the destructor releases them.
    ReleaseCells();
    m_nRowCount = m_nColumnCount = m_nCellCount = 0;
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_nCurrentCell = -1;
    m_bCellsEditable = ReadLong(ar);
    m_bGridLines = ReadLong(ar);
    m_bShowRowHeader = ReadLong(ar);
    m_bShowColumnHeader = ReadLong(ar);
    const LONG nRows = ReadLong(ar);
    const LONG nColumns = ReadLong(ar);
    const LONG nCells = ReadLong(ar);
    // The cell addressing relies on the count being rows times columns.
    if (nRows < 0 || nColumns < 0 || nCells < 0 ||
        static_cast<long long>(nRows) * nColumns != static_cast<long long>(nCells))
        BadGrid(ar, u"grid cell count");
    // With 0 columns and 0 cells any number of rows passes the test above, so rows and columns are
    // also limited by themselves before the size vectors are allocated.
    if (nRows > kMaxGridLines || nColumns > kMaxGridLines)
        BadGrid(ar, u"grid row or column count");
    ar.CheckRemaining(static_cast<ULONGLONG>(nCells), 2);
    m_cells.reserve(static_cast<std::size_t>(nCells));
    for (LONG i = 0; i < nCells; ++i) {
        CFODrawShape* pCell = FOReadOwnedDrawShape(ar);
        // A grid holding itself would make SetModel and SetView recurse without end, and a shape
        // in two slots would stand for two positions.
        if (!pCell || pCell == this || std::find(m_cells.begin(), m_cells.end(), pCell) != m_cells.end())
            BadGrid(ar, u"grid cell");
        pCell->AddRef();
        pCell->SetParentShape(this);
        m_cells.push_back(pCell);
        pCell->UpdateBounds();
    }
    m_nRowCount = nRows;
    m_nColumnCount = nColumns;
    m_nCellCount = nCells;
    m_nCellFrameStyle = ReadLong(ar);
    m_rowHeights.assign(static_cast<std::size_t>(m_nRowCount), 0);
    m_columnWidths.assign(static_cast<std::size_t>(m_nColumnCount), 0);
    UpdateSizesFromCells();
}

void CFOGridShape::Create(const CRect& rect, const CString& strCaption) { CreateGrid(rect, 4, 4, strCaption); }

void CFOGridShape::CreateGrid(const CRect& rect, int nRows, int nColumns, const CString& strCaption)
{
    FOSetCornerPoints(this, rect);
    SetCaption(strCaption);
    ReleaseCells();
    m_nRowCount = std::max(0, nRows);
    m_nColumnCount = std::max(0, nColumns);
    m_nCellCount = m_nRowCount * m_nColumnCount;
    m_nCurrentCell = -1;
    BakeMatrix();
    LayoutNewCells(rect);
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, strCaption);
}

void CFOGridShape::LayoutNewCells(const CRect& rect)
{
    m_rowHeights.assign(static_cast<std::size_t>(m_nRowCount), 0);
    m_columnWidths.assign(static_cast<std::size_t>(m_nColumnCount), 0);
    // Returning here also keeps a zero row or column count out of the divisions below.
    if (m_nCellCount == 0)
        return;
    const double W = rect.Width();
    const double H = rect.Height();
    const int R = m_nRowCount;
    const int C = m_nColumnCount;
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), FORound(H / R));
    std::fill(m_columnWidths.begin(), m_columnWidths.end(), FORound(W / C));
    m_cells.reserve(static_cast<std::size_t>(m_nCellCount));
    for (int i = 0; i < m_nCellCount; ++i) {
        const int r = i / C;
        const int c = i % C;
        // Both edges are worked out from the whole width, so neighbours meet without gaps: a width
        // of 100 in 3 columns gives edges at 0, 33, 66 and 100. The stored width is the rounded
        // average, 33 for each column, until UpdateSizesFromCells measures the cells.
        const CRect rc(rect.left + static_cast<int>(c * W / C), rect.top + static_cast<int>(r * H / R),
                       rect.left + static_cast<int>((c + 1) * W / C), rect.top + static_cast<int>((r + 1) * H / R));
        CFODrawShape* pCell = FONewShapeByClassName(kCellClassName, rc, CString(u"Label"));
        pCell->AddRef();
        pCell->SetPosition(rc);
        pCell->SetParentShape(this);
        pCell->SetModel(GetModel());
        m_cells.push_back(pCell);
    }
}

void CFOGridShape::SetModel(FOPageModelHooks* pModel)
{
    CFODrawPortsShape::SetModel(pModel);
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->SetModel(pModel);
}

void CFOGridShape::SetView(FOCanvasHooks* pView)
{
    CFODrawPortsShape::SetView(pView);
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->SetView(pView);
}

int CFOGridShape::PreparePropertyRefs()
{
    const int n = CFODrawPortsShape::PreparePropertyRefs();
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->PreparePropertyRefs();
    return n;
}

void CFOGridShape::IndexToCell(int nIndex, int& nRow, int& nColumn) const
{
    if (nIndex < 0 || nIndex >= m_nCellCount || m_nColumnCount <= 0) {
        nRow = nColumn = -1;
        return;
    }
    nRow = nIndex / m_nColumnCount;
    nColumn = nIndex % m_nColumnCount;
}

int CFOGridShape::CellIndex(int nRow, int nColumn) const
{
    // The column is checked by itself, because with 4 columns (0, 4) would otherwise give index 4,
    // which is the cell (1, 0).
    if (nRow < 0 || nRow >= m_nRowCount || nColumn < 0 || nColumn >= m_nColumnCount)
        return -1;
    return nRow * m_nColumnCount + nColumn;
}

CFODrawShape* CFOGridShape::GetCell(int nIndex) const
{
    // The vector can be shorter than the count while a layout is filling it, hence the second
    // limit.
    if (nIndex < 0 || nIndex >= m_nCellCount || nIndex >= static_cast<int>(m_cells.size()))
        return nullptr;
    return m_cells[static_cast<std::size_t>(nIndex)];
}

CFODrawShape* CFOGridShape::GetCellAt(int nRow, int nColumn) const { return GetCell(CellIndex(nRow, nColumn)); }

int CFOGridShape::UpdateSizesFromCells()
{
    m_rowHeights.resize(static_cast<std::size_t>(m_nRowCount), 0);
    m_columnWidths.resize(static_cast<std::size_t>(m_nColumnCount), 0);
    for (int i = 0; i < m_nCellCount; ++i) {
        CFODrawShape* pCell = GetCell(i);
        if (!pCell)
            continue;
        int r = 0, c = 0;
        IndexToCell(i, r, c);
        const CRect rc = pCell->GetNormalBoundRect();
        // Later cells overwrite earlier ones, so a row takes the height of its last cell and a
        // column the width of its lowest. A row or column with no cell keeps the size it had.
        m_rowHeights[static_cast<std::size_t>(r)] = rc.Height();
        m_columnWidths[static_cast<std::size_t>(c)] = rc.Width();
    }
    return m_nCellCount;
}

int CFOGridShape::GetRowHeight(int nRow) const
{
    return nRow >= 0 && nRow < static_cast<int>(m_rowHeights.size()) ? m_rowHeights[static_cast<std::size_t>(nRow)]
                                                                      : 0;
}

int CFOGridShape::GetColumnWidth(int nColumn) const
{
    return nColumn >= 0 && nColumn < static_cast<int>(m_columnWidths.size())
               ? m_columnWidths[static_cast<std::size_t>(nColumn)]
               : 0;
}

CFODrawShape* CFOGridShape::HitTestEditCell(const CPoint& point)
{
    if (!m_bCellsEditable)
        return nullptr;
    const int nTolerance = GetHandleSize();
    for (int i = 0; i < m_nCellCount; ++i) {
        CFODrawShape* pCell = GetCell(i);
        if (pCell && pCell->GetArea()->HitTest(point.x, point.y, nTolerance) &&
            FOIsKindOfClassName(pCell, "CFOEditBoxShape")) {
            // The hit is remembered as the current cell, from which NextCellIndex goes on; a miss
            // leaves the old one. Where the tolerance makes two neighbours match, the lower index
            // wins.
            m_nCurrentCell = i;
            return pCell;
        }
    }
    return nullptr;
}

// Finds the divider near x, for points not below the first row, and returns the column on its
// left, or -1. d runs along the right edges until it reaches x; then that edge and the one before
// it are tested, each within 1 unit. With columns 50 wide from 0, x = 49 stops at d = 50 and gives
// 0; x = 51 goes on to d = 100, where 50 + 51 - 100 = 1 gives 0 as well.
int CFOGridShape::HitTestColumnDivider(int x, int y)
{
    if (m_nColumnCount <= 0 || m_nRowCount <= 0)
        return -1;
    const CRect rc = GetNormalBoundRect();
    // With x at least 3 past the left edge, the second test below cannot succeed for column 0,
    // whose left side is the grid's border and no divider.
    if (y > rc.top + GetRowHeight(0) || x < rc.left + 3)
        return -1;
    int d = rc.left + GetColumnWidth(0);
    int i = 1;
    while (d < x && i < m_nColumnCount) {
        d += GetColumnWidth(i);
        ++i;
    }
    if (std::abs(d - x) < 2)
        return i - 1;
    if (GetColumnWidth(i - 1) + x - d < 2)
        return i - 2;
    return -1;
}

// Past the last cell the index becomes -2, and further calls give -1 and then 0 again: 4 cells run
// 0, 1, 2, 3, -2, -1, 0.
int CFOGridShape::NextCellIndex()
{
    ++m_nCurrentCell;
    if (m_nCurrentCell >= m_nCellCount)
        m_nCurrentCell = -2;
    return m_nCurrentCell;
}

// The top-left cell belongs to both headers, so of this call and SetRowHeaderColor the later one
// decides its colour.
void CFOGridShape::SetColumnHeaderColor(COLORREF cr)
{
    for (int c = 0; c < m_nColumnCount; ++c)
        if (CFODrawShape* pCell = GetCellAt(0, c))
            pCell->SetBkColor(cr);
}

void CFOGridShape::SetRowHeaderColor(COLORREF cr)
{
    for (int r = 0; r < m_nRowCount; ++r)
        if (CFODrawShape* pCell = GetCellAt(r, 0))
            pCell->SetBkColor(cr);
}

// Composites and nested grids get the deep form, so that the value reaches their content too; the
// grid itself takes it last.
void CFOGridShape::SetPropValueAll(int nPropId, const FOPPropertyValue& value)
{
    for (CFODrawShape* pCell : m_cells) {
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pCell))
            pComposite->SetPropValueDeep(nPropId, value);
        else if (auto* pGrid = dynamic_cast<CFOGridShape*>(pCell))
            pGrid->SetPropValueAll(nPropId, value);
        else if (pCell)
            pCell->SetPropValue(nPropId, value);
    }
    SetPropValue(nPropId, value);
}

void CFOGridShape::SetPropValueDeep(int nPropId, const FOPPropertyValue& value)
{
    for (CFODrawShape* pCell : m_cells) {
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pCell))
            pComposite->SetPropValueDeep(nPropId, value);
        else if (auto* pGrid = dynamic_cast<CFOGridShape*>(pCell))
            pGrid->SetPropValueDeep(nPropId, value);
        else if (pCell)
            pCell->SetPropValue(nPropId, value);
    }
    SetPropValue(nPropId, value);
}

BOOL CFOGridShape::GetGridPropValue(int nPropId, FOPPropertyValue& value) { return GetPropValue(value, nPropId); }

BOOL CFOGridShape::GetCellPropValue(int nIndex, int nPropId, FOPPropertyValue& value)
{
    CFODrawShape* pCell = GetCell(nIndex);
    return pCell ? pCell->GetPropValue(value, nPropId) : FALSE;
}

BOOL CFOGridShape::SetCellPropValue(int nIndex, int nPropId, const FOPPropertyValue& value)
{
    CFODrawShape* pCell = GetCell(nIndex);
    return pCell ? pCell->SetPropValue(nPropId, value) : FALSE;
}

// TRUE comes back even for a row that does not exist, since GetCellAt then gives null and nothing
// is set; the results of single cells are dropped.
BOOL CFOGridShape::SetRowPropValue(int nRow, int nPropId, const FOPPropertyValue& value)
{
    for (int c = 0; c < m_nColumnCount; ++c)
        if (CFODrawShape* pCell = GetCellAt(nRow, c))
            pCell->SetPropValue(nPropId, value);
    return TRUE;
}

BOOL CFOGridShape::SetColumnPropValue(int nColumn, int nPropId, const FOPPropertyValue& value)
{
    // The cells of a column lie m_nColumnCount apart in the vector: in a grid of 4 by 4, column 1
    // is cells 1, 5, 9 and 13.
    for (int r = 0; r < m_nRowCount; ++r)
        if (CFODrawShape* pCell = GetCellAt(r, nColumn))
            pCell->SetPropValue(nPropId, value);
    return TRUE;
}
