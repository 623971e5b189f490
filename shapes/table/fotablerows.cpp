// Row and column insertion and removal of the table shape.
#include "fotablecell.h"
#include "fotablegrid_p.h"
#include "fotableshape.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using fotable::RowTopEdge;
using fotable::Span;

namespace {

// The cells of the list that no slot of the grid holds any more, each once.
std::vector<CFOPTableCell*> LeftTheGrid(const FOPTableRows& rows, const std::vector<CFOPTableCell*>& cells)
{
    std::unordered_set<CFOPTableCell*> inGrid;
    for (const FOPTableRow& row : rows)
        for (CFOPTableCell* p : row)
            if (p)
                inGrid.insert(p);
    std::unordered_set<CFOPTableCell*> seen;
    std::vector<CFOPTableCell*> gone;
    for (CFOPTableCell* p : cells)
        if (p && !inGrid.count(p) && seen.insert(p).second)
            gone.push_back(p);
    return gone;
}

// Keeps in the list only the given cells (others become null).
void KeepOnly(std::vector<CFOPTableCell*>& list, const std::vector<CFOPTableCell*>& kept)
{
    const std::unordered_set<CFOPTableCell*> keep(kept.begin(), kept.end());
    for (CFOPTableCell*& p : list)
        if (p && !keep.count(p))
            p = nullptr;
}

// A new cell of an inserted row or column: the source's attributes and frame in its own slot,
// no text, selected.
void TakeFormat(CFOPTableCell* pCell, const CFOPTableCell* pSource, CFOPTableShape* pTable)
{
    if (!pSource)
        return;
    const int nRow = pCell->m_nRow, nCol = pCell->m_nCol;
    pCell->CopyFrom(*pSource);
    pCell->m_nRow = nRow;
    pCell->m_nCol = nCol;
    pCell->m_pTable = pTable;
    pCell->m_strText.Empty();
}

bool HasBreak(const std::vector<int>& breaks, int nEdge)
{
    return std::find(breaks.begin(), breaks.end(), nEdge) != breaks.end();
}

double EdgeAt(const std::vector<double>& edges, int i)
{
    return i >= 0 && i < static_cast<int>(edges.size()) ? edges[static_cast<std::size_t>(i)] : 0.0;
}

// What one row inserted before nRow does to the row edges: a new edge after edge nTop, dHeight
// below it, and every later edge moving down by dHeight.
struct RowEdgeStep {
    int nTop = 0;
    double dHeight = 0.0;
    bool bInside = true;  // nTop not cut back to the last edge
};

// The new row takes the height of the row above (of the first row when it goes first) and ends
// that row's block: its top is that row's bottom (the first row's top when it goes first).
RowEdgeStep NextRowEdge(const std::vector<double>& edges, const std::vector<int>& breaks, int nRow)
{
    const int nSourceTop = RowTopEdge(breaks, nRow == 0 ? 0 : nRow - 1);
    RowEdgeStep step;
    step.dHeight = EdgeAt(edges, nSourceTop + 1) - EdgeAt(edges, nSourceTop);
    const int nTop = nRow == 0 ? nSourceTop : nSourceTop + 1;
    step.nTop = std::min(nTop, static_cast<int>(edges.size()) - 1);
    step.bInside = step.nTop == nTop;
    return step;
}

void AddRowEdge(std::vector<double>& edges, std::vector<int>& breaks, const RowEdgeStep& step)
{
    const auto nTop = static_cast<std::size_t>(step.nTop);
    edges.insert(edges.begin() + step.nTop + 1, edges[nTop] + step.dHeight);
    for (std::size_t i = nTop + 2; i < edges.size(); ++i)
        edges[i] += step.dHeight;
    for (int& nBreak : breaks)
        if (nBreak >= step.nTop)
            ++nBreak;
}

// Takes out the row's edges as its removal does and answers its height: the row's block goes
// with its break when the row is the block's only one, else the row's bottom edge goes; the
// edges after it move up.
double RemoveRowEdges(std::vector<double>& edges, std::vector<int>& breaks, int nRow)
{
    const int nTop = RowTopEdge(breaks, nRow);
    const double dHeight = EdgeAt(edges, nTop + 1) - EdgeAt(edges, nTop);
    const int nLast = static_cast<int>(edges.size()) - 1;
    const bool bAlone = !breaks.empty() && (nTop == 0 || HasBreak(breaks, nTop - 1)) &&
                        (nTop + 1 == nLast || HasBreak(breaks, nTop + 1));
    if (bAlone && nTop + 1 <= nLast) {
        // The next block takes the place of the row's.
        const double dShift = nTop + 2 <= nLast
                                  ? edges[static_cast<std::size_t>(nTop) + 2] - edges[static_cast<std::size_t>(nTop)]
                                  : 0.0;
        edges.erase(edges.begin() + nTop, edges.begin() + nTop + 2);
        for (std::size_t i = static_cast<std::size_t>(nTop); i < edges.size(); ++i)
            edges[i] -= dShift;
        const int nGone = HasBreak(breaks, nTop + 1) ? nTop + 1 : nTop - 1;
        if (auto it = std::find(breaks.begin(), breaks.end(), nGone); it != breaks.end())
            breaks.erase(it);
        for (int& nBreak : breaks)
            if (nBreak > nTop + 1)
                nBreak -= 2;
    } else if (nTop + 1 <= nLast) {
        edges.erase(edges.begin() + nTop + 1);
        for (std::size_t i = static_cast<std::size_t>(nTop) + 1; i < edges.size(); ++i)
            edges[i] -= dHeight;
        for (int& nBreak : breaks)
            if (nBreak > nTop)
                --nBreak;
    }
    return dHeight;
}

// Whether the edges from the index on do not decrease: each removal there keeps the table's
// height or lessens it.
bool EdgesDescend(const std::vector<double>& edges, int nFrom)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(0, nFrom)) + 1; i < edges.size(); ++i)
        if (!(edges[i] >= edges[i - 1]))
            return false;
    return true;
}

bool IsWhole(double d) { return std::floor(d) == d && std::fabs(d) < 1125899906842624.0; }  // below 2^50

// Whether nCount steps of the same place may be taken at once: the place is inside the edges
// (so it stays where it is), and the height and the edges from the place on are whole numbers
// whose sums stay exact.
bool EdgesAddUp(const std::vector<double>& edges, const RowEdgeStep& step, int nCount)
{
    if (!step.bInside || !IsWhole(step.dHeight) || step.dHeight < 0 || !IsWhole(step.dHeight * nCount))
        return false;
    for (std::size_t i = static_cast<std::size_t>(step.nTop); i < edges.size(); ++i)
        if (!IsWhole(edges[i]))
            return false;
    return true;
}

}  // namespace

void CFOPTableShape::FitShapeHeightToGrid(BOOL bGrowOnly, BOOL bShrinkOnly)
{
    CRect rcTable = GetTableRect();
    rcTable.InflateRect(kGridMargin, kGridMargin);
    const CRect rcBound = GetBoundRect();
    if ((bGrowOnly && rcTable.Height() > rcBound.Height()) || (bShrinkOnly && rcTable.Height() < rcBound.Height()))
        SetPosition(CRect(rcBound.left, rcBound.top, rcBound.right, rcTable.bottom));
}

void CFOPTableShape::FitShapeWidthToGrid(BOOL bGrowOnly, BOOL bShrinkOnly)
{
    CRect rcTable = GetTableRect();
    rcTable.InflateRect(kGridMargin, kGridMargin);
    const CRect rcBound = GetBoundRect();
    if ((bGrowOnly && rcTable.Width() > rcBound.Width()) || (bShrinkOnly && rcTable.Width() < rcBound.Width()))
        SetPosition(CRect(rcBound.left, rcBound.top, rcTable.right, rcBound.bottom));
}

void CFOPTableShape::InsertRow(int nRow, BOOL bRecalc, int) { InsertRows(nRow, 1, bRecalc); }

void CFOPTableShape::InsertRows(int nRow, int nCount, BOOL bRecalc)
{
    if (nRow < 0 || nRow > m_nRowCount || m_RowEdges.empty() || nCount < 1)
        return;
    // A refit that moves or scales the grid, or rows that shrink the table, make each insert
    // depend on the one before: those are made one by one.
    while (nCount > 1 && (!GridFollowsShape() || NextRowEdge(m_RowEdges, m_ExtraRowEdges, nRow).dHeight < 0)) {
        InsertRowBlock(nRow, 1, bRecalc);
        --nCount;
    }
    InsertRowBlock(nRow, nCount, bRecalc);
}

bool CFOPTableShape::GridFollowsShape()
{
    // Without columns the outline leaves the grid alone, and a shape without width is not
    // refitted at all; without rows the first one changes that.
    if (m_nColCount <= 0 || m_ColEdges.empty() || GetBoundRect().Width() <= 0)
        return true;
    if (m_nRowCount <= 0 || GetRotateAngleExact() != 0.0)
        return false;
    CRect rcShape = GetBoundRect();
    rcShape.NormalizeRect();
    rcShape.DeflateRect(kGridMargin, kGridMargin);
    const CRect rcTable = GetTableRect();
    return rcShape.left == rcTable.left && rcShape.top == rcTable.top && rcShape.Width() == rcTable.Width();
}

void CFOPTableShape::InsertRowBlock(int nRow, int nCount, BOOL bRecalc)
{
    ClearSelection();
    const int nOldCount = m_nRowCount;
    const int nSourceAfter = nRow == 0 ? 1 : nRow - 1;

    // Whole edges add up exactly in any order: all of them at once. Others take the steps of
    // single inserts, edges only.
    const RowEdgeStep first = NextRowEdge(m_RowEdges, m_ExtraRowEdges, nRow);
    const bool bAtOnce = nCount > 1 && EdgesAddUp(m_RowEdges, first, nCount);
    if (bAtOnce) {
        const auto nTop = static_cast<std::size_t>(first.nTop);
        const double dTop = m_RowEdges[nTop];
        m_RowEdges.insert(m_RowEdges.begin() + first.nTop + 1, static_cast<std::size_t>(nCount), 0.0);
        for (int j = 1; j <= nCount; ++j)
            m_RowEdges[nTop + static_cast<std::size_t>(j)] = dTop + j * first.dHeight;
        for (std::size_t i = nTop + static_cast<std::size_t>(nCount) + 1; i < m_RowEdges.size(); ++i)
            m_RowEdges[i] += nCount * first.dHeight;
        for (int& nBreak : m_ExtraRowEdges)
            if (nBreak >= first.nTop)
                nBreak += nCount;
    }

    for (CFOPTableCell* p : GetMarkedCells())
        if (p->m_nRow >= nRow)
            p->m_nRow += nCount;
    if (m_Rows.size() < static_cast<std::size_t>(nRow))
        m_Rows.resize(static_cast<std::size_t>(nRow));
    m_Rows.insert(m_Rows.begin() + nRow, static_cast<std::size_t>(nCount), FOPTableRow());
    m_nRowCount = nOldCount + nCount;

    // Insert k goes in at nRow and ends up at nRow + nCount - k, below the later ones; while it
    // is made, the rows it sees from nRow on are the rows nCount - k further down.
    for (int k = 1; k <= nCount; ++k) {
        if (!bAtOnce)
            AddRowEdge(m_RowEdges, m_ExtraRowEdges, NextRowEdge(m_RowEdges, m_ExtraRowEdges, nRow));
        const int nAt = nRow + nCount - k;
        const int nRowsBefore = nOldCount + k - 1;
        const bool bLast = k == nCount;
        auto slot = [&](int r, int c) { return GetCell(r < nRow ? r : r + nCount - k, c); };
        for (int c = 0; c < m_nColCount;) {
            CFOPTableCell* pAbove = slot(nRow - 1, c);
            if (nRow != 0 && nRow != nRowsBefore && pAbove && pAbove == slot(nRow + 1, c)) {
                // A merged cell across the new row grows into it.
                FOPTableRow& row = m_Rows[static_cast<std::size_t>(nAt)];
                const int nEnd = pAbove->m_nCol + Span(pAbove->m_nColSpan);
                if (row.size() < static_cast<std::size_t>(nEnd))
                    row.resize(static_cast<std::size_t>(nEnd), nullptr);
                for (int i = std::max(0, pAbove->m_nCol); i < nEnd; ++i)
                    row[static_cast<std::size_t>(i)] = pAbove;
                ++pAbove->m_nRowSpan;
                pAbove->UpdateMergedFlag();
                c += Span(pAbove->m_nColSpan);
                continue;
            }
            auto* pCell = new CFOPTableCell(this, nAt, c);
            const CFOPTableCell* pSource = slot(nSourceAfter, c);
            TakeFormat(pCell, pSource, this);
            pCell->m_nRowSpan = 1;
            pCell->m_nColSpan = pSource ? std::clamp(pSource->m_nColSpan, 1, m_nColCount - c) : 1;
            pCell->UpdateMergedFlag();
            // Each insert clears the selection and marks the cells it finds.
            pCell->m_bSelected = bLast ? TRUE : FALSE;
            if (!bLast)
                pCell->m_bVisited = TRUE;
            RegisterCell(pCell);
            // Laid out where its insert put it: the edges of row nRow are those of that insert.
            pCell->m_nRow = nRow;
            LayoutCell(pCell, FALSE);
            pCell->m_nRow = nAt;
            c += pCell->m_nColSpan;
        }
    }

    if (bRecalc)
        RecalcLayout();
    FitShapeHeightToGrid(TRUE, FALSE);
}

void CFOPTableShape::RemoveRow(int nRow, FOPTableRowRecord* pRecord, BOOL bFit)
{
    if (nRow < 0 || nRow >= m_nRowCount)
        return;
    ClearSelection();
    const double dHeight = RemoveRowEdges(m_RowEdges, m_ExtraRowEdges, nRow);

    for (CFOPTableCell* p : GetMarkedCells()) {
        if (p->m_nRow > nRow) {
            --p->m_nRow;
            LayoutCell(p, FALSE);
        } else if (p->m_nRow <= nRow && nRow < p->m_nRow + Span(p->m_nRowSpan) && p->m_nRowSpan > 1) {
            --p->m_nRowSpan;
            p->UpdateMergedFlag();
            LayoutCell(p, FALSE);
        }
    }

    FOPTableRow removed;
    if (static_cast<std::size_t>(nRow) < m_Rows.size()) {
        removed.swap(m_Rows[static_cast<std::size_t>(nRow)]);
        m_Rows.erase(m_Rows.begin() + nRow);
    }
    --m_nRowCount;
    if (m_Rows.size() > static_cast<std::size_t>(m_nRowCount))
        m_Rows.resize(static_cast<std::size_t>(m_nRowCount));

    // The cells that were only in the removed row go to the record, or are deleted.
    const std::vector<CFOPTableCell*> gone = LeftTheGrid(m_Rows, removed);
    if (pRecord) {
        pRecord->Clear();
        KeepOnly(removed, gone);
        pRecord->m_pRow = new FOPTableRow(std::move(removed));
        pRecord->m_nRow = nRow;
        pRecord->m_dHeight = dHeight;
    } else {
        for (CFOPTableCell* p : gone)
            delete p;
    }

    if (bFit)
        FitRowsToCell(0, nRow - 1);
    FitShapeHeightToGrid(FALSE, TRUE);
    m_pCurrentCell = nullptr;
}

void CFOPTableShape::RemoveRows(int nRow, int nCount)
{
    if (nRow < 0 || nRow >= m_nRowCount || nCount < 1)
        return;
    nCount = std::min(nCount, m_nRowCount - nRow);
    // A refit that moves or scales the grid, or rows that make the table taller, make each
    // removal depend on the one before: those are made one by one.
    while (nCount > 1 &&
           (!GridFollowsShape() || !EdgesDescend(m_RowEdges, fotable::RowTopEdge(m_ExtraRowEdges, nRow)))) {
        RemoveRow(nRow);
        --nCount;
    }
    if (nCount == 1)
        RemoveRow(nRow);
    else
        RemoveRowBlock(nRow, nCount);
}

void CFOPTableShape::RemoveRowBlock(int nRow, int nCount)
{
    ClearSelection();
    // Without breaks and with whole edges the removals add up to one cut of the edges; else
    // their edge steps are taken one by one.
    const int nEdges = static_cast<int>(m_RowEdges.size());
    bool bAtOnce = m_ExtraRowEdges.empty() && nRow + nCount <= nEdges - 1;
    for (int i = nRow; bAtOnce && i < nEdges; ++i)
        bAtOnce = IsWhole(m_RowEdges[static_cast<std::size_t>(i)]);
    if (bAtOnce) {
        const double dShift = m_RowEdges[static_cast<std::size_t>(nRow + nCount)] - m_RowEdges[static_cast<std::size_t>(nRow)];
        m_RowEdges.erase(m_RowEdges.begin() + nRow + 1, m_RowEdges.begin() + nRow + nCount + 1);
        for (std::size_t i = static_cast<std::size_t>(nRow) + 1; i < m_RowEdges.size(); ++i)
            m_RowEdges[i] -= dShift;
    }

    // Each removal moves the cells below up one, then shrinks the cells across the place that
    // span more than one row. Each cell takes all its steps at once and is laid out after its
    // last one (the edges it uses do not move after it).
    std::vector<std::vector<CFOPTableCell*>> laidOut(static_cast<std::size_t>(nCount) + 1);
    for (CFOPTableCell* p : GetMarkedCells()) {
        int nStep = 0;
        if (p->m_nRow > nRow) {
            nStep = std::min(nCount, p->m_nRow - nRow);
            p->m_nRow -= nStep;
        }
        if (nStep < nCount && p->m_nRowSpan > 1) {
            const int nKeep = std::max(1, nRow - p->m_nRow);
            const int nShrink = std::min(nCount - nStep, std::max(0, p->m_nRowSpan - nKeep));
            if (nShrink > 0) {
                p->m_nRowSpan -= nShrink;
                p->UpdateMergedFlag();
                nStep += nShrink;
            }
        }
        if (nStep > 0)
            laidOut[static_cast<std::size_t>(nStep)].push_back(p);
    }
    for (int k = 1; k <= nCount; ++k) {
        if (!bAtOnce)
            RemoveRowEdges(m_RowEdges, m_ExtraRowEdges, nRow);
        for (CFOPTableCell* p : laidOut[static_cast<std::size_t>(k)])
            LayoutCell(p, FALSE);
    }

    FOPTableRow removed;
    const std::size_t nFrom = std::min(m_Rows.size(), static_cast<std::size_t>(nRow));
    const std::size_t nTo = std::min(m_Rows.size(), static_cast<std::size_t>(nRow + nCount));
    for (std::size_t r = nFrom; r < nTo; ++r)
        removed.insert(removed.end(), m_Rows[r].begin(), m_Rows[r].end());
    m_Rows.erase(m_Rows.begin() + static_cast<std::ptrdiff_t>(nFrom), m_Rows.begin() + static_cast<std::ptrdiff_t>(nTo));
    m_nRowCount -= nCount;
    if (m_Rows.size() > static_cast<std::size_t>(m_nRowCount))
        m_Rows.resize(static_cast<std::size_t>(m_nRowCount));
    for (CFOPTableCell* p : LeftTheGrid(m_Rows, removed))
        delete p;

    FitShapeHeightToGrid(FALSE, TRUE);
    m_pCurrentCell = nullptr;
}

void CFOPTableShape::InsertColumn(int nCol, double dWidth)
{
    if (nCol < 0 || nCol > m_nColCount || m_ColEdges.empty())
        return;
    ClearSelection();
    const int nOldCount = m_nColCount;
    const int nEdge = std::min(nCol, static_cast<int>(m_ColEdges.size()) - 1);
    m_ColEdges.insert(m_ColEdges.begin() + nEdge, m_ColEdges[static_cast<std::size_t>(nEdge)]);
    for (std::size_t i = static_cast<std::size_t>(nEdge) + 1; i < m_ColEdges.size(); ++i)
        m_ColEdges[i] += dWidth;

    for (CFOPTableCell* p : GetMarkedCells())
        if (p->m_nCol >= nCol)
            ++p->m_nCol;
    for (FOPTableRow& row : m_Rows) {
        if (row.size() < static_cast<std::size_t>(nCol))
            row.resize(static_cast<std::size_t>(nCol), nullptr);
        row.insert(row.begin() + nCol, nullptr);
    }
    m_nColCount = nOldCount + 1;

    const int nSource = nCol == 0 ? 1 : nCol - 1;
    for (int r = 0; r < m_nRowCount;) {
        CFOPTableCell* pLeft = GetCell(r, nCol - 1);
        if (nCol != 0 && nCol != nOldCount && pLeft && pLeft == GetCell(r, nCol + 1)) {
            // A merged cell across the new column grows into it.
            ++pLeft->m_nColSpan;
            pLeft->UpdateMergedFlag();
            RegisterCell(pLeft);
            r += Span(pLeft->m_nRowSpan);
            continue;
        }
        auto* pCell = new CFOPTableCell(this, r, nCol);
        TakeFormat(pCell, GetCell(r, nSource), this);
        pCell->m_nRowSpan = 1;
        pCell->m_nColSpan = 1;
        pCell->UpdateMergedFlag();
        pCell->m_bSelected = TRUE;
        LayoutCell(pCell, FALSE);
        ++m_nCellCount;
        ++r;
    }

    RecalcLayout();
    FitShapeWidthToGrid(TRUE, FALSE);
}

void CFOPTableShape::RemoveColumn(int nCol, FOPTableCellBuffer* pBuffer)
{
    if (nCol < 0 || nCol >= m_nColCount)
        return;
    ClearSelection();
    const bool bFill = pBuffer && !pBuffer->m_bDone;
    double dWidth = GetColumnPos(nCol + 1) - GetColumnPos(nCol);
    if (bFill) {
        pBuffer->Clear();
        pBuffer->m_nColumn = nCol;
        pBuffer->m_dWidth = dWidth;
    }
    if (pBuffer)
        dWidth = pBuffer->m_dWidth;
    if (nCol + 1 < static_cast<int>(m_ColEdges.size())) {
        m_ColEdges.erase(m_ColEdges.begin() + nCol + 1);
        for (std::size_t i = static_cast<std::size_t>(nCol) + 1; i < m_ColEdges.size(); ++i)
            m_ColEdges[i] -= dWidth;
    }

    // Each cell of the column with the column span it had before the removal.
    std::vector<CFOPTableCell*> column;
    std::vector<int> spans;
    for (int r = 0; r < m_nRowCount; ++r) {
        CFOPTableCell* p = GetCell(r, nCol);
        column.push_back(p);
        spans.push_back(p ? p->m_nColSpan : 0);
    }
    std::unordered_set<CFOPTableCell*> shrunk;
    for (int r = 0; r < m_nRowCount; ++r) {
        CFOPTableCell* p = column[static_cast<std::size_t>(r)];
        if (!p)
            continue;
        const int nSpan = spans[static_cast<std::size_t>(r)];
        if (bFill) {
            pBuffer->m_Cells.push_back(p);
            pBuffer->m_SingleSpan.push_back(nSpan == 1 ? 1 : 0);
        }
        if (nSpan <= 1) {
            if (r == p->m_nRow)
                --m_nCellCount;
            m_Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(nCol)] = nullptr;
        } else if (shrunk.insert(p).second) {
            --p->m_nColSpan;
            p->UpdateMergedFlag();
            LayoutCell(p, FALSE);
        }
    }

    for (CFOPTableCell* p : GetMarkedCells())
        if (p->m_nCol > nCol) {
            --p->m_nCol;
            LayoutCell(p, FALSE);
        }
    for (FOPTableRow& row : m_Rows)
        if (row.size() > static_cast<std::size_t>(nCol))
            row.erase(row.begin() + nCol);
    --m_nColCount;

    // The cells that were only in the removed column go to a buffer being filled, or are
    // deleted.
    const std::vector<CFOPTableCell*> gone = LeftTheGrid(m_Rows, column);
    if (bFill) {
        KeepOnly(pBuffer->m_Cells, gone);
        pBuffer->m_bDone = 1;
    } else {
        for (CFOPTableCell* p : gone)
            delete p;
    }

    FitColumnsToCell(nCol, 0);
    FitRowsToCell(nCol, 0);
    FitShapeWidthToGrid(FALSE, TRUE);
    m_pCurrentCell = nullptr;
}
