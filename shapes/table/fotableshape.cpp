/*
 * Keeps a table shape as a grid of slots pointing at cells, where a merged cell is one object
 * entered in each slot it covers, and as lists of row and column edges from which the cell
 * rectangles are calculated. Creation makes the cells first and the edges after them, because the
 * edge builders count the columns the cells reach. Copying, loading and restoring a snapshot make
 * one cell per slot, then fold the copies of a merged cell back into its anchor. Moving or
 * resizing changes the edges and lays the cells out again; the Fit methods work the other way,
 * from a cell's rectangle to the edges. The grid owns its cells and frees them by distinct
 * pointer, not by slot.
 */
#include "fotableshape.h"

#include "fotablecell.h"
#include "fotablegrid_p.h"

#include "archive.h"
#include "coll.h"
#include "geometry/foarea.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

IMPLEMENT_SERIAL(CFOPTableShape, CFODrawShape, 0)

using fotable::ReadInt;
using fotable::Span;
using fotable::WriteInt;

namespace {

// Both stay 0 until FOSetDefaultTableSize is called; Create raises a 0 to 1, so a table made
// before that has a single cell.
int g_nDefaultTableRows = 0;
int g_nDefaultTableCols = 0;

// The fewest bytes a stored cell takes: format, flags, an empty rectangle list, the slot, the
// texts (one byte each when empty) and the numbers.
constexpr ULONGLONG kMinCellBytes = 100;
// The fewest bytes of a double and of an int in the lists.
constexpr ULONGLONG kDoubleBytes = 8;
constexpr ULONGLONG kIntBytes = 4;

// A count that the bytes left can hold, else the archive's end-of-data error.
int ReadCount(CArchive& ar, ULONGLONG nMinBytes)
{
    const int n = ReadInt(ar);
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative count"));
    // Checked before the callers size a vector by the count, so a damaged count ends in an archive
    // error and not in a huge allocation.
    ar.CheckRemaining(static_cast<ULONGLONG>(n), nMinBytes);
    return n;
}

template <class T>
void WriteList(CArchive& ar, const std::vector<T>& list)
{
    WriteInt(ar, static_cast<int>(list.size()));
    for (const T& v : list)
        ar << v;
}

void ReadIntList(CArchive& ar, std::vector<int>& list)
{
    // The values go into a local vector that is swapped in at the end, so an exception half way
    // through leaves the caller's list as it was.
    const int n = ReadCount(ar, kIntBytes);
    std::vector<int> read(static_cast<std::size_t>(n));
    for (int& v : read)
        v = ReadInt(ar);
    list.swap(read);
}

void ReadDoubleList(CArchive& ar, std::vector<double>& list)
{
    const int n = ReadCount(ar, kDoubleBytes);
    std::vector<double> read(static_cast<std::size_t>(n));
    // Edges are coordinates: kept where their differences and int casts cannot overflow.
    constexpr double kMaxEdge = 0x3FFFFFFF;
    for (double& v : read) {
        ar >> v;
        // The test is negated so that a NaN, which fails both comparisons, is refused too. Two
        // edges at opposite limits differ by 2147483646, which still fits an int.
        if (!(v >= -kMaxEdge && v <= kMaxEdge))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"table edge out of range"));
    }
    list.swap(read);
}

// A value of a list, 0 outside it.
template <class T>
T At(const std::vector<T>& list, int nIndex)
{
    // Callers rely on the 0 for a missing edge: a table with no edges yet gives positions of 0 and
    // no out-of-range access.
    return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(nIndex)] : T();
}

CFOPTableCell* SlotOf(const FOPTableRows& rows, int nRow, int nCol)
{
    // Rows can differ in length, because EnterCell widens only the rows a cell covers, so the
    // column is checked against its own row and not against the table's column count.
    if (nRow < 0 || nCol < 0 || static_cast<std::size_t>(nRow) >= rows.size())
        return nullptr;
    const FOPTableRow& row = rows[static_cast<std::size_t>(nRow)];
    return static_cast<std::size_t>(nCol) < row.size() ? row[static_cast<std::size_t>(nCol)] : nullptr;
}

// Enters the cell into every slot it covers; the counts become at least its far edges.
void EnterCell(FOPTableRows& rows, int& nRowCount, int& nColCount, CFOPTableCell* pCell)
{
    // A cell with a negative place is left out of the grid without notice, and the grid then does
    // not own it.
    if (!pCell || pCell->m_nRow < 0 || pCell->m_nCol < 0)
        return;
    // The far edges are exclusive: a cell at row 1, column 2 spanning 2 rows and 3 columns gives 3
    // and 5, and fills rows 1 to 2 and columns 2 to 4.
    const int nLastRow = pCell->m_nRow + Span(pCell->m_nRowSpan);
    const int nLastCol = pCell->m_nCol + Span(pCell->m_nColSpan);
    nRowCount = std::max(nRowCount, nLastRow);
    nColCount = std::max(nColCount, nLastCol);
    if (rows.size() < static_cast<std::size_t>(nLastRow))
        rows.resize(static_cast<std::size_t>(nLastRow));
    for (int r = pCell->m_nRow; r < nLastRow; ++r) {
        FOPTableRow& row = rows[static_cast<std::size_t>(r)];
        if (row.size() < static_cast<std::size_t>(nLastCol))
            row.resize(static_cast<std::size_t>(nLastCol), nullptr);
        // A pointer already in the slot is overwritten, not deleted. If this was its last slot,
        // the caller must still hold it or the cell is lost.
        for (int c = pCell->m_nCol; c < nLastCol; ++c)
            row[static_cast<std::size_t>(c)] = pCell;
    }
}

// Every distinct cell of the grid once.
std::vector<CFOPTableCell*> DistinctCells(const FOPTableRows& rows)
{
    // The cells come out in the order of their first slot, row by row, and empty slots are passed
    // over.
    std::unordered_set<CFOPTableCell*> seen;
    std::vector<CFOPTableCell*> cells;
    for (const FOPTableRow& row : rows)
        for (CFOPTableCell* p : row)
            if (p && seen.insert(p).second)
                cells.push_back(p);
    return cells;
}

void DeleteDistinct(FOPTableRows& rows)
{
    // A cell spanning 2 by 2 slots stands in the grid four times; deleting slot by slot would free
    // it four times.
    for (CFOPTableCell* p : DistinctCells(rows))
        delete p;
    rows.clear();
}

// The slots of a copied grid: a copy of each source slot's cell (anchored where the source
// cell is), made by the factory for the slot.
template <class MakeCell>
void CopySlots(const FOPTableRows& source, int nRows, int nCols, MakeCell makeCell)
{
    // The factory is called for an empty source slot too, with null, so the copy has a cell in
    // each slot. A merged source cell is handed over once per slot it covers, which gives several
    // copies with the same anchor and spans.
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            makeCell(r, c, SlotOf(source, r, c));
}

void SetCellLayoutValues(CFOPTableCell* pCell)
{
    for (double& d : pCell->GetFrame()->m_dLayout)
        d = 12.0;
}

}  // namespace

void FOSetDefaultTableSize(int nRows, int nCols)
{
    g_nDefaultTableRows = nRows;
    g_nDefaultTableCols = nCols;
}

void FOGetDefaultTableSize(int& nRows, int& nCols)
{
    nRows = g_nDefaultTableRows;
    nCols = g_nDefaultTableCols;
}

void FORegisterTableShapes()
{
    FORegisterShapeCreator(CFOPTableShape::kShapeType, []() -> CFODrawShape* { return new CFOPTableShape; });
}

namespace {
// Runs the registration while the program's static objects are initialised; the comma expression
// only supplies a value for the constant.
const bool g_bTableRegistered = (FORegisterTableShapes(), true);
}  // namespace

// --- FOPTableKeyData

FOPTableKeyData::~FOPTableKeyData() { DeleteCells(); }

void FOPTableKeyData::CopyFrom(const FOPTableKeyData& other)
{
    // Without this check a copy onto itself would delete its own source cells in the next step.
    if (this == &other)
        return;
    DeleteCells();
    m_nRowCount = other.m_nRowCount;
    m_nColCount = other.m_nColCount;
    m_nCellCount = other.m_nCellCount;
    m_RowEdges = other.m_RowEdges;
    m_ColEdges = other.m_ColEdges;
    m_ExtraRowEdges = other.m_ExtraRowEdges;
    CopySlots(other.m_Rows, other.m_nRowCount, other.m_nColCount, [this](int r, int c, CFOPTableCell* pSource) {
        auto* pCell = new CFOPTableCell(r, c);
        // The cell is registered while it still has the single slot it was made for. CopyFrom then
        // gives it the source's anchor and spans; registering after that would spread the copy
        // over the slots of its neighbours. A snapshot therefore keeps separate copies for a
        // merged cell, which are joined only when a table is restored from it.
        RegisterCell(pCell);
        if (pSource)
            pCell->CopyFrom(*pSource);
    });
}

// The caller owns the new snapshot.
FOPTableKeyData* FOPTableKeyData::Clone() const
{
    auto* pData = new FOPTableKeyData;
    pData->CopyFrom(*this);
    return pData;
}

void FOPTableKeyData::OnKeyDataHook(int) {}

CFOPTableCell* FOPTableKeyData::GetCell(int nRow, int nCol) const { return SlotOf(m_Rows, nRow, nCol); }

// Forgets the pointers without deleting the cells, so something else must own them by then;
// DeleteCells is the one that frees.
void FOPTableKeyData::ClearGrid() { m_Rows.clear(); }

void FOPTableKeyData::RegisterCell(CFOPTableCell* pCell) { EnterCell(m_Rows, m_nRowCount, m_nColCount, pCell); }

void FOPTableKeyData::DeleteCells() { DeleteDistinct(m_Rows); }

// --- Removal records

FOPTableRowRecord::~FOPTableRowRecord() { Clear(); }

void FOPTableRowRecord::Clear()
{
    if (m_pRow) {
        // The row is moved into a one-row grid so that DeleteDistinct can free a cell that stands
        // in several columns just once. The record owns both the row vector and the cells in it.
        FOPTableRows rows(1);
        rows[0].swap(*m_pRow);
        DeleteDistinct(rows);
        delete m_pRow;
        m_pRow = nullptr;
    }
    m_nRow = 0;
    m_dHeight = 0.0;
}

FOPTableCellBuffer::~FOPTableCellBuffer() { Clear(); }

void FOPTableCellBuffer::Clear()
{
    FOPTableRows rows(1);
    // The swap empties m_Cells before the cells are deleted, so no dangling pointers stay behind
    // and a second Clear finds nothing to free.
    rows[0].swap(m_Cells);
    DeleteDistinct(rows);
    m_SingleSpan.clear();
    m_nColumn = 0;
    m_dWidth = 0.0;
    m_bDone = 0;
}

// --- Construction

CFOPTableShape::CFOPTableShape()
{
    SetShapeType(kShapeType);
    SetPropInt(P_ID_EXT_BIND_DATA, 1);
}

// The base starts out default constructed and gets its values from the assignment in
// CopyTableFrom, which serves as the one copying path for the base and the grid.
CFOPTableShape::CFOPTableShape(const CFOPTableShape& other) : CFODrawShape() { CopyTableFrom(other); }

CFOPTableShape::~CFOPTableShape() { DeleteAllCells(); }

CFODrawShape* CFOPTableShape::Copy() const { return new CFOPTableShape(*this); }

void CFOPTableShape::CopyTableFrom(const CFOPTableShape& other)
{
    if (this == &other)
        return;
    CFODrawShape::operator=(other);
    // The old cells go before the counts are taken over, while the grid they stand in is still
    // complete for the hook that DeleteAllCells sends them.
    DeleteAllCells();
    m_nCellCount = other.m_nCellCount;
    m_nRowCount = other.m_nRowCount;
    m_nColCount = other.m_nColCount;
    m_nLayoutFromCol = other.m_nLayoutFromCol;
    m_ExtraRowEdges = other.m_ExtraRowEdges;
    m_RowEdges = other.m_RowEdges;
    m_ColEdges = other.m_ColEdges;
    CopySlots(other.m_Rows, other.m_nRowCount, other.m_nColCount, [this](int r, int c, CFOPTableCell* pSource) {
        // The pointer is not kept here: the constructor that takes the table is what enters the
        // cell into the grid, at slot r, c.
        auto* pCell = new CFOPTableCell(this, r, c);
        if (pSource) {
            pCell->CopyFrom(*pSource);
            // Set again after CopyFrom, so that the copy belongs to this table whatever CopyFrom
            // does with the pointer.
            pCell->m_pTable = this;
        }
    });
    JoinSpanningCopies();
}

// Turns one copy per slot into one shared cell per merged area. With an anchor at 0, 0 spanning
// two columns, slot 0, 1 holds a copy that also says 0, 0; the slot is pointed at the anchor and
// the copy is deleted. Later code needs this, since a change to the anchor must show in all its
// slots.
void CFOPTableShape::JoinSpanningCopies()
{
    std::vector<CFOPTableCell*> copies;
    for (int r = 0; r < m_nRowCount; ++r)
        for (int c = 0; c < m_nColCount; ++c) {
            CFOPTableCell* p = GetCell(r, c);
            if (!p || p->IsAt(r, c))
                continue;
            CFOPTableCell* pAnchor = GetCell(p->m_nRow, p->m_nCol);
            // The slot is redirected only if the cell found at the anchor place is really anchored
            // there and its spans reach this far. Otherwise the copy keeps its slot.
            if (!pAnchor || pAnchor == p || !pAnchor->IsAt(p->m_nRow, p->m_nCol) ||
                r >= pAnchor->m_nRow + Span(pAnchor->m_nRowSpan) || c >= pAnchor->m_nCol + Span(pAnchor->m_nColSpan))
                continue;
            m_Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pAnchor;
            // Deletion waits until the walk is over, because the same copy may still stand in
            // another slot.
            copies.push_back(p);
        }
    std::unordered_set<CFOPTableCell*> inGrid;
    for (const FOPTableRow& row : m_Rows)
        inGrid.insert(row.begin(), row.end());
    // A copy redirected in two slots is listed twice; this set lets it be deleted only once.
    std::unordered_set<CFOPTableCell*> deleted;
    for (CFOPTableCell* p : copies)
        if (!inGrid.count(p) && deleted.insert(p).second) {
            // The current cell is only a borrowed pointer and must not outlive the copy it points
            // to.
            if (m_pCurrentCell == p)
                m_pCurrentCell = nullptr;
            delete p;
        }
}

void CFOPTableShape::DeleteAllCells()
{
    // The cells get their hook and the current cell is dropped first, while all of them are still
    // alive.
    ResetCurrentCell();
    DeleteDistinct(m_Rows);
}

// Drops the pointers without deleting; use DeleteAllCells when the table is to free its cells.
void CFOPTableShape::ClearGrid() { m_Rows.clear(); }

BOOL CFOPTableShape::GetDefaultPropValue(FOPPropertyValue& value, int nPropId)
{
    // The flag is global, so its value is copied first and put back after the base call. For that
    // call alone the style defaults are off, so the base answers without them.
    const BOOL bOld = FOGetGlobalResources().m_bUseStyleDefaults;
    const BOOL bOff = FALSE;
    FOSetUseStyleDefaults(&bOff);
    const BOOL bResult = CFODrawShape::GetDefaultPropValue(value, nPropId);
    FOSetUseStyleDefaults(&bOld);
    return bResult;
}

// --- Creation

void CFOPTableShape::SetCreationProperties(const CString&)
{
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    SetPropInt(P_ID_EXT_BIND_DATA, 1);
}

namespace {

void SetCornerPoints(CFODrawShape* pShape, const CRect& rc)
{
    // The corners run from the top left by way of the top right and bottom right to the bottom
    // left.
    const POINT points[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    const int n = 4;
    pShape->SetPoints(points, &n);
}

}  // namespace

// Fills the grid with single-slot cells that have empty frames. They have no usable rectangle
// until an edge builder has run, so each creating method calls one next.
void CFOPTableShape::CreateCells(int nRows, int nCols)
{
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            auto* pCell = new CFOPTableCell(this, r, c);
            pCell->SetFrame(FOPCellFrame(0, 0, 0, 0), FALSE);
        }
}

void CFOPTableShape::CreateFromSizes(const CPoint& ptOrigin, const FOPIdArray& arColumnWidths,
                                     const FOPIdArray& arRowHeights, const CString& strCaption)
{
    int nWidth = 0, nHeight = 0;
    for (INT_PTR i = 0; i < arColumnWidths.GetSize(); ++i)
        nWidth += arColumnWidths[i];
    for (INT_PTR i = 0; i < arRowHeights.GetSize(); ++i)
        nHeight += arRowHeights[i];
    // Widths of 50 and 70 from an origin at 10 give a grid from 10 to 130; the margin is then
    // added outside it, so the given sizes hold for the cells themselves.
    CRect rc(ptOrigin.x, ptOrigin.y, ptOrigin.x + nWidth, ptOrigin.y + nHeight);
    rc.InflateRect(kGridMargin, kGridMargin);

    SetCornerPoints(this, rc);
    SetCreationProperties(strCaption);
    CFODrawShape::Create(rc, strCaption);
    CreateCells(static_cast<int>(arRowHeights.GetSize()), static_cast<int>(arColumnWidths.GetSize()));
    BuildEdgesFromSizes(ptOrigin, arColumnWidths, arRowHeights);
    m_rcReference = rc;
    UpdateBounds();
}

void CFOPTableShape::CreateInRect(CRect* pRect, const int* pnRowCount, const int* pnColCount, const CString& strCaption)
{
    if (!pRect)
        return;
    // Works on the caller's own rectangle: after the call it has been moved, perhaps cut to the
    // page, and reduced by the margin to the area of the grid.
    CRect& rc = *pRect;
    if (rc.left < 0)
        rc.OffsetRect(-rc.left, 0);
    if (rc.top < 0)
        rc.OffsetRect(0, -rc.top);
    if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel())) {
        CRect rcPrint;
        pPage->CalcPrintPageSize(rcPrint);
        // The rectangle is shifted before it is cut, so it keeps its size where the page has room:
        // on a page ending at 800, one from 700 to 900 becomes 600 to 800.
        if (rc.right > rcPrint.right)
            rc.OffsetRect(-(rc.right - rcPrint.right), 0);
        if (rc.bottom > rcPrint.bottom)
            rc.OffsetRect(0, -(rc.bottom - rcPrint.bottom));
        // A rectangle larger than the page starts at the page's origin and is cut below.
        if (rc.left < 0)
            rc.OffsetRect(-rc.left, 0);
        if (rc.top < 0)
            rc.OffsetRect(0, -rc.top);
        if (rc.Width() > rcPrint.Width())
            rc.right = rc.left + rcPrint.Width();
        if (rc.Height() > rcPrint.Height())
            rc.bottom = rc.top + rcPrint.Height();
    }

    SetCornerPoints(this, rc);
    SetCreationProperties(strCaption);
    CFODrawShape::Create(rc, strCaption);
    // A null or negative count gives 0, and the table then has no cells.
    CreateCells(pnRowCount ? std::max(0, *pnRowCount) : 0, pnColCount ? std::max(0, *pnColCount) : 0);
    rc.DeflateRect(kGridMargin, kGridMargin);
    BuildUniformEdges(rc, 60, 20);
    m_rcReference = rc;
    UpdateBounds();
}

void CFOPTableShape::Create(const CRect& rect, const CString& strCaption)
{
    SetCornerPoints(this, rect);
    CFODrawShape::Create(rect, strCaption);
    // The counts are kept between 1 and 100 here and not where they are set, so
    // FOGetDefaultTableSize still returns the raw values.
    const int nRows = std::clamp(g_nDefaultTableRows, 1, 100);
    const int nCols = std::clamp(g_nDefaultTableCols, 1, 100);
    CreateCells(nRows, nCols);
    SetCreationProperties(strCaption);
    CRect rc = rect;
    rc.DeflateRect(kGridMargin, kGridMargin);
    BuildUniformEdges(rc, 60, 20);
    m_rcReference = rc;
    UpdateBounds();
}

// --- Storage

void CFOPTableShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The order of these writes is the file layout and must match the reads below. The row and
        // column counts are written twice: the second pair, after the lists, is the one that tells
        // the reader how many cells follow.
        WriteInt(ar, m_nCellCount);
        WriteInt(ar, m_nRowCount);
        WriteInt(ar, m_nColCount);
        WriteInt(ar, m_nLayoutFromCol);
        WriteList(ar, m_ExtraRowEdges);
        WriteList(ar, m_RowEdges);
        WriteList(ar, m_ColEdges);
        WriteInt(ar, m_nRowCount);
        WriteInt(ar, m_nColCount);
        for (int r = 0; r < m_nRowCount; ++r)
            for (int c = 0; c < m_nColCount; ++c) {
                if (CFOPTableCell* pCell = GetCell(r, c)) {
                    // A merged cell is written once for each slot it covers, so the number of
                    // stored cells is always rows times columns.
                    pCell->Serialize(ar);
                } else {
                    // An empty slot is filled with a blank cell; leaving it out would shift the
                    // cells after it into the wrong slots on loading.
                    CFOPTableCell blank(r, c);
                    blank.Serialize(ar);
                }
            }
        return;
    }

    // Data stored before format 28 has a counted list of four ints per entry at this point. It is
    // read and dropped, only to bring the archive to the fields that follow.
    if (GetStoredFormat() < 28) {
        const int n = ReadCount(ar, 4 * kIntBytes);
        for (int i = 0; i < 4 * n; ++i)
            ReadInt(ar);
    }
    DeleteAllCells();
    m_nCellCount = ReadInt(ar);
    m_nRowCount = ReadInt(ar);
    m_nColCount = ReadInt(ar);
    m_nLayoutFromCol = ReadInt(ar);
    ReadIntList(ar, m_ExtraRowEdges);
    ReadDoubleList(ar, m_RowEdges);
    ReadDoubleList(ar, m_ColEdges);
    int nRows = ReadInt(ar);
    int nCols = ReadInt(ar);
    if (nRows < 0 || nCols < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative grid size"));
    // A grid without cells keeps no more rows or columns than it has edges for.
    if (nRows == 0)
        nCols = std::min(nCols, std::max(0, static_cast<int>(m_ColEdges.size()) - 1));
    if (nCols == 0)
        nRows = std::min(nRows, std::max(0, static_cast<int>(m_RowEdges.size()) - 1));
    // The product is taken in 64 bits, where two ints cannot overflow it. It is 0 if either count
    // is 0 and then limits nothing, which is why the other count was cut by the edges above.
    ar.CheckRemaining(static_cast<ULONGLONG>(nRows) * static_cast<ULONGLONG>(nCols), kMinCellBytes);
    // The grid is exactly the slots stored.
    m_nRowCount = 0;
    m_nColCount = 0;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            // The cell enters the grid by its constructor before its data is read. If reading
            // throws, the table already owns the cell and can free it.
            auto* pCell = new CFOPTableCell(this, r, c);
            pCell->Serialize(ar);
        }
    m_nRowCount = nRows;
    m_nColCount = nCols;
    // A cell whose stored place does not cover its slot keeps the slot alone.
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            CFOPTableCell* p = GetCell(r, c);
            if (!p)
                continue;
            // The spans are compared with the room left (nRows - m_nRow) and not added to the
            // place, as a huge stored span could overflow a sum. In a grid of 3 rows, a cell
            // stored at row 1 with a row span of 3 fails, since 3 is more than 2, and becomes a
            // single cell.
            const bool bCovers = p->m_nRowSpan >= 1 && p->m_nColSpan >= 1 && p->m_nRow >= 0 && p->m_nCol >= 0 &&
                                 p->m_nRow <= r && p->m_nCol <= c && r - p->m_nRow < p->m_nRowSpan &&
                                 c - p->m_nCol < p->m_nColSpan && p->m_nRowSpan <= nRows - p->m_nRow &&
                                 p->m_nColSpan <= nCols - p->m_nCol;
            if (!bCovers) {
                p->m_nRow = r;
                p->m_nCol = c;
                p->m_nRowSpan = 1;
                p->m_nColSpan = 1;
                p->UpdateMergedFlag();
            }
        }
    // Must come after the check above, because it follows the stored anchors and spans.
    JoinSpanningCopies();
}

BOOL CFOPTableShape::SaveToFile(const CString& strFileName) { return CFODrawShape::SaveToFile(strFileName); }

BOOL CFOPTableShape::LoadFromFile(const CString& strFileName) { return CFODrawShape::LoadFromFile(strFileName); }

// --- Snapshots

FOPTableKeyData* CFOPTableShape::NewKeyData() { return new FOPTableKeyData; }

// Replaces what the snapshot held by deep copies, so later changes to the table do not reach it.
void CFOPTableShape::SaveKeyData(FOPTableKeyData* pData)
{
    if (!pData)
        return;
    pData->DeleteCells();
    pData->m_nRowCount = m_nRowCount;
    pData->m_nColCount = m_nColCount;
    pData->m_nCellCount = m_nCellCount;
    pData->m_RowEdges = m_RowEdges;
    pData->m_ColEdges = m_ColEdges;
    pData->m_ExtraRowEdges = m_ExtraRowEdges;
    CopySlots(m_Rows, m_nRowCount, m_nColCount, [pData](int r, int c, CFOPTableCell* pSource) {
        auto* pCell = new CFOPTableCell(r, c);
        pData->RegisterCell(pCell);
        if (pSource)
            pCell->CopyFrom(*pSource);
    });
}

BOOL CFOPTableShape::RestoreKeyData(const FOPTableKeyData* pData)
{
    if (!pData)
        return FALSE;
    // The snapshot is only read and has its own cells, so the same one can be restored again.
    DeleteAllCells();
    m_nRowCount = 0;
    m_nColCount = 0;
    m_nCellCount = 0;
    m_nRowCount = pData->m_nRowCount;
    m_nColCount = pData->m_nColCount;
    m_nCellCount = pData->m_nCellCount;
    m_RowEdges = pData->m_RowEdges;
    m_ColEdges = pData->m_ColEdges;
    m_ExtraRowEdges = pData->m_ExtraRowEdges;
    CopySlots(pData->m_Rows, pData->m_nRowCount, pData->m_nColCount, [this](int r, int c, CFOPTableCell* pSource) {
        auto* pCell = new CFOPTableCell(this, r, c);
        if (pSource) {
            pCell->CopyFrom(*pSource);
            pCell->m_pTable = this;
        }
    });
    JoinSpanningCopies();

    // The snapshot gives the sizes of the grid but not its place: the edges move to where the
    // shape stands now, inside the margin. The shape then takes the size of the restored table if
    // its bounds differ.
    CRect rcBound = GetBoundRect();
    rcBound.DeflateRect(kGridMargin, kGridMargin);
    MoveGridTo(rcBound.TopLeft());
    CRect rcTable = GetTableRect();
    rcTable.InflateRect(kGridMargin, kGridMargin);
    if (GetBoundRect() != rcTable)
        SetPosition(rcTable);
    return TRUE;
}

FOPTableKeyData* CFOPTableShape::CaptureKeyData()
{
    // The caller owns the returned snapshot.
    FOPTableKeyData* pData = NewKeyData();
    SaveKeyData(pData);
    return pData;
}

BOOL CFOPTableShape::ApplyKeyData(const FOPTableKeyData* pData) { return RestoreKeyData(pData); }

// --- Grid

CFOPTableCell* CFOPTableShape::GetCell(int nRow, int nCol) const { return SlotOf(m_Rows, nRow, nCol); }

void CFOPTableShape::RegisterCell(CFOPTableCell* pCell) { EnterCell(m_Rows, m_nRowCount, m_nColCount, pCell); }

void CFOPTableShape::ResetCurrentCell()
{
    BroadcastCellHookA(255);
    m_pCurrentCell = nullptr;
}

// Lists a cell only at its anchor slot, so a merged cell comes once. A cell whose recorded place
// is not one of its slots is left out; code that must reach such cells too uses DistinctCells. The
// list is a copy of pointers and goes stale when cells are deleted.
std::vector<CFOPTableCell*> CFOPTableShape::GetAllCells() const
{
    std::vector<CFOPTableCell*> cells;
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c) {
            CFOPTableCell* p = m_Rows[r][c];
            if (p && p->IsAt(static_cast<int>(r), static_cast<int>(c)))
                cells.push_back(p);
        }
    return cells;
}

std::vector<CFOPTableCell*> CFOPTableShape::GetMarkedCells()
{
    // Returns all distinct cells, selected or not, and leaves the visited mark set on them.
    const std::vector<CFOPTableCell*> all = DistinctCells(m_Rows);
    for (CFOPTableCell* p : all)
        p->m_bVisited = FALSE;
    for (CFOPTableCell* p : all)
        p->m_bVisited = TRUE;
    return all;
}

void CFOPTableShape::ClearSelection()
{
    for (CFOPTableCell* p : DistinctCells(m_Rows))
        p->m_bSelected = FALSE;
    // Drops the current cell without the hook that ResetCurrentCell sends.
    m_pCurrentCell = nullptr;
}

void CFOPTableShape::BroadcastCellHookA(int nCode)
{
    for (CFOPTableCell* p : GetAllCells())
        p->CellHookA(nCode);
}

void CFOPTableShape::BroadcastCellHookB()
{
    for (CFOPTableCell* p : GetAllCells())
        p->CellHookB();
}

void CFOPTableShape::BroadcastCellHookC()
{
    for (CFOPTableCell* p : GetAllCells())
        p->CellHookC();
}

void CFOPTableShape::BroadcastCellHookD(int nValue)
{
    for (CFOPTableCell* p : GetAllCells())
        p->CellHookD(nValue);
}

void CFOPTableShape::RecalcLayout()
{
    // Each cell is laid out before its hook, so the hook sees the new rectangle. The Fit calls
    // then move edges only if the rectangle of the cell at 0, 0 no longer lies where the edges put
    // it.
    for (CFOPTableCell* p : GetAllCells()) {
        LayoutCell(p, FALSE);
        p->CellHookE();
    }
    FitColumnsToCell(0, 0);
    FitRowsToCell(0, 0);
}

// --- Edges

double CFOPTableShape::GetRowPos(int nEdge) const { return At(m_RowEdges, nEdge); }

double CFOPTableShape::GetColumnPos(int nEdge) const { return At(m_ColEdges, nEdge); }

// Finds the edge of a logical row when row breaks have put extra edges into the list. For row 3
// and breaks 1 and 4: 1 is not above 3, so i becomes 4; 4 is not above 4, so n ends at 2, and the
// top edge is number 5, the bottom edge number 6. The loop stops at the first larger entry, so the
// break list must be ascending.
double CFOPTableShape::GetRowEdgePos(int nRow, BOOL bBottom) const
{
    int i = nRow, n = 0;
    for (int nBreak : m_ExtraRowEdges) {
        if (nBreak > i)
            break;
        ++i;
        ++n;
    }
    const int nIndex = nRow + n + (bBottom ? 1 : 0);
    return At(m_RowEdges, nIndex);
}

CRect CFOPTableShape::GetTableRect() const
{
    if (m_ColEdges.empty() || m_RowEdges.empty())
        return CRect();
    // The casts cut the fractions off, so this rectangle can differ slightly from the real edges.
    return CRect(static_cast<int>(m_ColEdges.front()), static_cast<int>(m_RowEdges.front()),
                 static_cast<int>(m_ColEdges.back()), static_cast<int>(m_RowEdges.back()));
}

CRect CFOPTableShape::CalcCellRect(const CFOPTableCell* pCell, double* pdInnerHeight) const
{
    const double x0 = At(m_ColEdges, pCell->m_nCol);
    const double y0 = GetRowEdgePos(pCell->m_nRow, FALSE);
    const double x1 = At(m_ColEdges, pCell->m_nCol + Span(pCell->m_nColSpan));
    // A missing or collapsed column edge would give a width of 0 or less; 100 is used in its
    // place.
    const double dWidth = x1 - x0 > 0 ? x1 - x0 : 100.0;
    // Measured to the bottom of the last covered row, not by adding up rows, so extra edges inside
    // a merged cell count towards its height.
    const double dHeight = GetRowEdgePos(pCell->m_nRow + Span(pCell->m_nRowSpan) - 1, TRUE) - y0;
    const double dLeft = x0 + pCell->GetLeftInset();
    const double dTop = y0 + pCell->GetTopInset();
    const double dInnerWidth = dWidth - pCell->GetLeftInset() - pCell->GetRightInset();
    const double dInnerHeight = dHeight - pCell->GetTopInset() - pCell->GetBottomInset();
    if (pdInnerHeight)
        *pdInnerHeight = dInnerHeight;
    // The right side is cut from the full sum, not from a cut left side plus a width. Edges 10.5
    // and 60.5 with insets of 2 give 12.5 and 58.5, stored as 12 and 58.
    return CRect(static_cast<int>(dLeft), static_cast<int>(dTop), static_cast<int>(dLeft + dInnerWidth),
                 static_cast<int>(dTop + dInnerHeight));
}

void CFOPTableShape::LayoutCell(CFOPTableCell* pCell, BOOL bKeepHeight)
{
    if (!pCell)
        return;
    double dInnerHeight = 0.0;
    pCell->GetFrame()->m_rcCell = CalcCellRect(pCell, &dInnerHeight);
    // The kept height is renewed when edges are built or the grid is moved, but not when edges are
    // scaled or dragged, so it then still holds the earlier height.
    if (bKeepHeight)
        pCell->GetFrame()->m_dKeptHeight = dInnerHeight;
}

namespace {

// The number of columns the cells reach.
int ReachedColumns(const std::vector<CFOPTableCell*>& cells)
{
    int n = 0;
    for (const CFOPTableCell* p : cells)
        n = std::max(n, p->m_nCol + Span(p->m_nColSpan));
    return n;
}

}  // namespace

void CFOPTableShape::BuildEdgesFromSizes(const CPoint& ptOrigin, const FOPIdArray& arColumnWidths,
                                         const FOPIdArray& arRowHeights)
{
    const std::vector<CFOPTableCell*> cells = GetAllCells();
    const int nCols = ReachedColumns(cells);
    m_ColEdges.clear();
    int x = ptOrigin.x;
    m_ColEdges.push_back(x);
    // One more edge than columns: an origin of 10 with widths 50 and 70 gives 10, 60 and 130. A
    // column without a given width gets 0, and its two edges coincide.
    for (int i = 0; i < nCols; ++i) {
        x += i < arColumnWidths.GetSize() ? arColumnWidths[i] : 0;
        m_ColEdges.push_back(x);
    }
    m_RowEdges.clear();
    int y = ptOrigin.y;
    m_RowEdges.push_back(y);
    for (int i = 0; i < m_nRowCount; ++i) {
        y += i < arRowHeights.GetSize() ? arRowHeights[i] : 0;
        m_RowEdges.push_back(y);
    }
    // The new row edges have no extra ones among them; old break entries would make GetRowEdgePos
    // look up the wrong edges.
    m_ExtraRowEdges.clear();
    for (CFOPTableCell* p : cells) {
        SetCellLayoutValues(p);
        LayoutCell(p, TRUE);
    }
}

void CFOPTableShape::BuildUniformEdges(const CRect& rect, int, int nFitHeight)
{
    const std::vector<CFOPTableCell*> cells = GetAllCells();
    const int nCols = ReachedColumns(cells);
    const unsigned nWidth = static_cast<unsigned>(std::max(0, rect.Width()));
    const unsigned nHeight = static_cast<unsigned>(std::max(0, rect.Height()));
    // Whole units only, and the remainder is not spread: a width of 100 over 3 columns gives edges
    // at 0, 33, 66 and 99.
    const int nColWidth = nCols > 0 ? static_cast<int>(nWidth / static_cast<unsigned>(nCols)) : 0;
    int nRowHeight = 20;
    if (nFitHeight && m_nRowCount > 0) {
        // Rows never get lower than 20. A height of 100 over 4 rows gives 25 each, but 50 over 4
        // rows gives 12, so 20 is used and the grid ends at 80, below the rectangle. The column
        // argument is unused and nFitHeight only switches this step on.
        const int n = static_cast<int>(nHeight / static_cast<unsigned>(m_nRowCount));
        if (n > 20)
            nRowHeight = n;
    }
    m_ColEdges.clear();
    for (int i = 0; i <= nCols; ++i)
        m_ColEdges.push_back(rect.left + i * nColWidth);
    m_RowEdges.clear();
    for (int i = 0; i <= m_nRowCount; ++i)
        m_RowEdges.push_back(rect.top + i * nRowHeight);
    m_ExtraRowEdges.clear();
    for (CFOPTableCell* p : cells) {
        SetCellLayoutValues(p);
        LayoutCell(p, TRUE);
    }
}

void CFOPTableShape::MoveGridTo(const CPoint& point)
{
    if (m_ColEdges.empty() || m_RowEdges.empty())
        return;
    const int x0 = static_cast<int>(m_ColEdges.front());
    const int y0 = static_cast<int>(m_RowEdges.front());
    if (x0 == point.x && y0 == point.y)
        return;
    // The shift is a whole number taken from the truncated first edge, so fractions survive: a
    // first edge of 10.4 moved to 20 becomes 20.4.
    const int dx = point.x - x0, dy = point.y - y0;
    for (double& e : m_ColEdges)
        e += dx;
    for (double& e : m_RowEdges)
        e += dy;
    for (CFOPTableCell* p : GetAllCells()) {
        SetCellLayoutValues(p);
        LayoutCell(p, TRUE);
    }
}

void CFOPTableShape::BuildOutlineArea(CFOArea* pArea)
{
    // The base fills the area first, as its bounds are what the edges are fitted to below.
    CFODrawShape::BuildOutlineArea(pArea);
    if (!pArea || m_nRowCount <= 0 || m_nColCount <= 0 || m_ColEdges.empty() || m_RowEdges.empty())
        return;
    CRect rcShape = pArea->GetBoundRect();
    rcShape.NormalizeRect();
    rcShape.DeflateRect(kGridMargin, kGridMargin);
    const CRect rcTable = GetTableRect();
    // Taken before the edges move, since both are tested again at the end to decide on the hook.
    const double dx = rcShape.left - m_ColEdges.front();
    const double dy = rcShape.top - m_RowEdges.front();
    if (rcShape.left != rcTable.left || rcShape.top != rcTable.top)
        OffsetEdges(dx, dy);
    // The offset has to come first, because scaling holds the first edge fixed and stretches the
    // others away from it.
    if (rcShape.Width() != rcTable.Width())
        ScaleColumnEdges(rcShape.Width());
    if (rcShape.Height() != rcTable.Height())
        ScaleRowEdges(rcShape.Height());
    if (dx != 0.0 || dy != 0.0)
        BroadcastCellHookA(255);
}

void CFOPTableShape::OffsetEdges(double dx, double dy)
{
    // Shifts below 0.001 are taken as none, which saves a new layout of the cells.
    const bool bY = !(dy > -0.001 && dy < 0.001);
    const bool bX = !(dx > -0.001 && dx < 0.001);
    if (bY)
        for (double& e : m_RowEdges)
            e += dy;
    if (bX)
        for (double& e : m_ColEdges)
            e += dx;
    if (bX || bY)
        for (CFOPTableCell* p : GetAllCells())
            LayoutCell(p, FALSE);
}

namespace {

// Scales the edges about the first so that they span the new length. The ratio is taken from
// the edges themselves, not from their truncated extent, so that a table resized and resized
// back has its edges back. An edge within rounding noise of a whole unit is put on it. A shape
// shrunk to nothing leaves the edges one unit apart in all: never merged nor mirrored, they
// keep their proportions for growing back.
void ScaleEdges(std::vector<double>& edges, double dLength)
{
    // Equal first and last edges leave no proportions to scale and would divide by zero.
    if (edges.size() < 2 || edges.back() == edges.front())
        return;
    const double e0 = edges.front();
    // Edges 0, 50, 100 scaled to 150 get a ratio of 1.5 and become 0, 75, 150. Scaled to 0, the
    // length counts as 1 and they become 0, 0.5, 1.
    const double f = std::max(dLength, 1.0) / (edges.back() - e0);
    for (double& e : edges) {
        e = e0 + f * (e - e0);
        const double dWhole = std::round(e);
        if (std::fabs(e - dWhole) < 1e-7)
            e = dWhole;
    }
}

}  // namespace

void CFOPTableShape::ScaleColumnEdges(double dWidth)
{
    ScaleEdges(m_ColEdges, dWidth);
    RecalcLayout();
}

void CFOPTableShape::ScaleRowEdges(double dHeight)
{
    ScaleEdges(m_RowEdges, dHeight);
    RecalcLayout();
}

void CFOPTableShape::SetColumnEdge(int nEdge, double x)
{
    if (nEdge < 0 || nEdge >= static_cast<int>(m_ColEdges.size()))
        return;
    const auto e = static_cast<std::size_t>(nEdge);
    // A column stays at least 16 wide, and the left neighbour is tested first. With edges 0, 50,
    // 100, moving edge 1 to 10 puts it at 16 and moving it to 95 puts it at 84. The table's last
    // edge has no limit to the right, and no other edge moves along.
    if (nEdge > 0 && x - m_ColEdges[e - 1] < 16)
        m_ColEdges[e] = m_ColEdges[e - 1] + 16;
    else if (nEdge != m_nColCount && e + 1 < m_ColEdges.size() && m_ColEdges[e + 1] - x < 16)
        m_ColEdges[e] = m_ColEdges[e + 1] - 16;
    else
        m_ColEdges[e] = x;
    for (CFOPTableCell* p : GetAllCells())
        if (p->m_nCol + p->m_nColSpan >= nEdge)
            LayoutCell(p, FALSE);
}

void CFOPTableShape::SetRowPos(int nEdge, double y)
{
    if (nEdge < 0 || nEdge >= static_cast<int>(m_RowEdges.size()))
        return;
    const auto e = static_cast<std::size_t>(nEdge);
    // Kept because the edges below follow by the distance really moved, after the limit of 16 has
    // been applied.
    const double dOld = m_RowEdges[e];
    if (nEdge > 0 && y - m_RowEdges[e - 1] < 16)
        m_RowEdges[e] = m_RowEdges[e - 1] + 16;
    else
        m_RowEdges[e] = y;
    // Every edge below moves along, the extra edges of row breaks too.
    if (nEdge > 0) {
        // Row heights below stay the same. With edges 0, 20, 40, 60, moving edge 1 to 5 stops at
        // 16, so the others become 36 and 56. Moving edge 0 changes the first row only.
        const double d = m_RowEdges[e] - dOld;
        for (std::size_t i = e + 1; i < m_RowEdges.size(); ++i)
            m_RowEdges[i] += d;
    }
    // The cells whose bottom edge is at or below the moved one, counted among all row edges.
    for (CFOPTableCell* p : GetAllCells())
        if (fotable::RowTopEdge(m_ExtraRowEdges, p->m_nRow + Span(p->m_nRowSpan) - 1) + 1 >= nEdge)
            LayoutCell(p, FALSE);
}

void CFOPTableShape::FitColumnsToCell(int nCol, int nRow)
{
    // In an empty table the index becomes -1, GetCell returns null and nothing happens.
    nCol = std::min(nCol, m_nColCount - 1);
    nRow = std::min(nRow, m_nRowCount - 1);
    CFOPTableCell* p = GetCell(nRow, nCol);
    if (!p)
        return;
    const RECT& rc = p->GetFrame()->m_rcCell;
    // A side that lies where the layout puts it is fitted already: the truncation of the
    // layout is no reason to move edges.
    const CRect rcLaid = CalcCellRect(p);
    const int nEdges = static_cast<int>(m_ColEdges.size());
    double d = 0.0;
    // The insets turn the cell's inner rectangle back into edge positions. A left side moved out
    // by 5 gives d = 5; if the right side has not moved, the edges from the right one on go 5 to
    // the right, so the column widens while its left edge stays.
    const double dLeft = rc.left - p->GetLeftInset();
    if (rc.left != rcLaid.left && dLeft != At(m_ColEdges, p->m_nCol))
        d = At(m_ColEdges, p->m_nCol) - dLeft;
    int k = p->m_nCol + Span(p->m_nColSpan);
    const int nLast = k - 1;
    if (rc.right != rcLaid.right && nLast >= 0 && nLast < nEdges &&
        rc.right - p->GetRightInset() != m_ColEdges[static_cast<std::size_t>(nLast)]) {
        const double m = k < nEdges ? rc.right + p->GetRightInset() - m_ColEdges[static_cast<std::size_t>(k)] : 0.0;
        // Both sides moved by the same distance the same way: the cell was shifted, not resized. k
        // = 0 then moves all the column edges together.
        if (m + d > -0.01 && m + d < 0.01) {
            d = m;
            k = 0;
        } else if (m != 0.0) {
            d = m;
        }
    }
    m_nLayoutFromCol = m_nColCount;
    if (d != 0.0) {
        for (int i = std::max(0, k); i < nEdges; ++i) {
            const auto e = static_cast<std::size_t>(i);
            const double dPrev = i == 0 ? 0.0 : m_ColEdges[e - 1];
            double dNew = m_ColEdges[e] + d;
            // Keeps columns at least 4 wide and carries the correction on. With edges 0, 50, 100,
            // k = 1 and d = -48, edge 1 would be at 2 and is set to 4; d becomes -46, so edge 2
            // goes to 54 and its column is still 50 wide.
            if (dNew - dPrev < 4) {
                dNew = dPrev + 4;
                d = dNew - m_ColEdges[e];
            }
            m_ColEdges[e] = dNew;
        }
        // Records the first column touched by the change. The cells are not laid out here; in
        // RecalcLayout the pass at the end of FitRowsToCell does it.
        m_nLayoutFromCol = k == 0 ? 0 : k - 1;
    }
    BroadcastCellHookA(255);
}

void CFOPTableShape::FitRowsToCell(int nCol, int nRow)
{
    CFOPTableCell* p = GetCell(nRow, nCol);
    if (!p)
        return;
    const RECT& rc = p->GetFrame()->m_rcCell;
    const CRect rcLaid = CalcCellRect(p);
    double d = 0.0;
    const double dTopEdge = GetRowEdgePos(p->m_nRow, FALSE);
    const double dTop = rc.top - p->GetTopInset();
    if (rc.top != rcLaid.top && dTopEdge != dTop)
        d = dTopEdge - dTop;
    // The same reasoning as for columns: k is the logical row edge below the cell, and it becomes
    // 0 when the whole cell was shifted.
    int k = p->m_nRow + Span(p->m_nRowSpan);
    const double dBottomEdge = GetRowEdgePos(k, FALSE);
    const double dBottom = rc.bottom + p->GetBottomInset();
    if (rc.bottom != rcLaid.bottom && dBottomEdge != dBottom) {
        const double m = dBottom - dBottomEdge;
        if (m + d > -0.01 && m + d < 0.01) {
            d = m;
            k = 0;
        } else if (m != 0.0) {
            d = m;
        }
    }
    if (std::fabs(d) > 1e-10) {
        // Walk the edges with the break list: a logical row counter over the edges, where a
        // break entry marks an extra edge.
        int nCounter = 0;
        std::size_t nBreak = 0;
        std::size_t i = 0;
        double dPrevOld = 0.0;
        bool bHavePrev = false;
        while (i < m_RowEdges.size()) {
            // An extra edge at or below k is removed with its break entry, and d is reduced by the
            // gap that vanishes. Edges 0, 20, 40, 45, 65 with a break at 2, k = 2 and d = 10: edge
            // 40 goes, d becomes 5, and the list ends as 0, 20, 50, 70. The counter and i stay, as
            // the next edge has moved into this place.
            if (nBreak < m_ExtraRowEdges.size() && m_ExtraRowEdges[nBreak] == nCounter && nCounter >= k &&
                i + 1 < m_RowEdges.size()) {
                d -= m_RowEdges[i + 1] - m_RowEdges[i];
                m_RowEdges.erase(m_RowEdges.begin() + static_cast<std::ptrdiff_t>(i));
                m_ExtraRowEdges.erase(m_ExtraRowEdges.begin() + static_cast<std::ptrdiff_t>(nBreak));
                continue;
            }
            // Entries behind the counter can no longer match; skipping them lets the next break be
            // found.
            while (nBreak < m_ExtraRowEdges.size() && m_ExtraRowEdges[nBreak] < nCounter)
                ++nBreak;
            const double dOld = m_RowEdges[i];
            if (nCounter >= k) {
                // Gaps are measured between the old positions. Edges at 20 and 22 add 2 to d, so
                // if both move they end up 4 apart, and the edges after them follow.
                if (bHavePrev && dOld - dPrevOld < 4)
                    d += dPrevOld + 4 - dOld;
                m_RowEdges[i] = dOld + d;
            }
            dPrevOld = dOld;
            bHavePrev = true;
            ++nCounter;
            ++i;
        }
    }
    // Set to 0 so that the test below takes in every cell that ends beyond column 0, then to the
    // column count to say that nothing is left to lay out.
    m_nLayoutFromCol = 0;
    for (CFOPTableCell* pCell : GetAllCells())
        if (pCell->m_nCol + pCell->m_nColSpan > m_nLayoutFromCol)
            LayoutCell(pCell, FALSE);
    m_nLayoutFromCol = m_nColCount;
    BroadcastCellHookA(255);
}

// --- Block limits

int CFOPTableShape::FindRowBlockStart(int nRow) const
{
    // Searches upwards for a row in which the anchored cells alone fill the whole width, which
    // means no cell from above reaches into it. With 3 columns and a cell of row 0 hanging into
    // row 1, row 1 sums to only 2 and the search goes on to row 0.
    for (int r = std::min(nRow, m_nRowCount - 1); r >= 0; --r) {
        int nSum = 0;
        for (int c = 0; c < m_nColCount; ++c)
            if (CFOPTableCell* p = GetCell(r, c); p && p->IsAt(r, c))
                nSum += p->m_nColSpan;
        if (nSum == m_nColCount)
            return std::min(r, nRow);
    }
    return 0;
}

int CFOPTableShape::FindRowBlockEnd(int nRow) const
{
    // Returns an exclusive end. A row closes the block if its own cells fill the width and none
    // spans further rows. If that is nRow itself, the end is nRow + 1; if it is a later row, the
    // block stops just before it. A cell at row 0 spanning 2 rows gives 2 for nRow = 0.
    for (int r = std::max(0, nRow); r < m_nRowCount; ++r) {
        int nSum = 0;
        bool bSingle = true;
        for (int c = 0; c < m_nColCount; ++c)
            if (CFOPTableCell* p = GetCell(r, c); p && p->IsAt(r, c)) {
                nSum += p->m_nColSpan;
                bSingle = bSingle && p->m_nRowSpan == 1;
            }
        if (bSingle && nSum == m_nColCount)
            return std::min(r == nRow ? r + 1 : r, m_nRowCount);
    }
    return m_nRowCount;
}

int CFOPTableShape::FindColumnBlockStart(int nCol) const
{
    // The row search turned sideways: the row spans of the cells anchored in the column must add
    // up to the row count. If no column qualifies, the block starts at column 0.
    for (int c = std::min(nCol, m_nColCount - 1); c >= 0; --c) {
        int nSum = 0;
        for (int r = 0; r < m_nRowCount; ++r)
            if (CFOPTableCell* p = GetCell(r, c); p && p->IsAt(r, c))
                nSum += p->m_nRowSpan;
        if (nSum == m_nRowCount)
            return std::min(c, nCol);
    }
    return 0;
}

int CFOPTableShape::FindColumnBlockEnd(int nCol) const
{
    // With 2 rows and a cell at column 1 spanning columns 1 and 2, a search from column 1 passes
    // it because of the span and column 2 because its sum falls short. It returns 3 if column 3
    // holds single cells only, or the column count if nothing qualifies.
    for (int c = std::max(0, nCol); c < m_nColCount; ++c) {
        int nSum = 0;
        bool bSingle = true;
        for (int r = 0; r < m_nRowCount; ++r)
            if (CFOPTableCell* p = GetCell(r, c); p && p->IsAt(r, c)) {
                nSum += p->m_nRowSpan;
                bSingle = bSingle && p->m_nColSpan == 1;
            }
        if (bSingle && nSum == m_nRowCount)
            return std::min(c == nCol ? c + 1 : c, m_nColCount);
    }
    return m_nColCount;
}
