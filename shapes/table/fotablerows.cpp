// Row and column insertion and removal of the table shape.
#include "fotablecell.h"
#include "fotablegrid_p.h"
#include "fotableshape.h"

#include <algorithm>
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

void CFOPTableShape::InsertRow(int nRow, BOOL bRecalc, int)
{
    if (nRow < 0 || nRow > m_nRowCount || m_RowEdges.empty())
        return;
    ClearSelection();
    const int nOldCount = m_nRowCount;
    const int nSourceBefore = nRow == 0 ? 0 : nRow - 1;
    const int nSourceAfter = nRow == 0 ? 1 : nRow - 1;
    const double dHeight = GetRowEdgePos(nSourceBefore, TRUE) - GetRowEdgePos(nSourceBefore, FALSE);

    // The new row ends the block of the row above (the first row's block when it goes first);
    // its top is that row's bottom, and every edge after it moves down by its height.
    const int nTop = std::min(nRow == 0 ? RowTopEdge(m_ExtraRowEdges, 0) : RowTopEdge(m_ExtraRowEdges, nRow - 1) + 1,
                              static_cast<int>(m_RowEdges.size()) - 1);
    m_RowEdges.insert(m_RowEdges.begin() + nTop + 1, m_RowEdges[static_cast<std::size_t>(nTop)] + dHeight);
    for (std::size_t i = static_cast<std::size_t>(nTop) + 2; i < m_RowEdges.size(); ++i)
        m_RowEdges[i] += dHeight;
    for (int& nBreak : m_ExtraRowEdges)
        if (nBreak >= nTop)
            ++nBreak;

    for (CFOPTableCell* p : GetMarkedCells())
        if (p->m_nRow >= nRow)
            ++p->m_nRow;
    if (m_Rows.size() < static_cast<std::size_t>(nRow))
        m_Rows.resize(static_cast<std::size_t>(nRow));
    m_Rows.insert(m_Rows.begin() + nRow, FOPTableRow());
    m_nRowCount = nOldCount + 1;

    for (int c = 0; c < m_nColCount;) {
        CFOPTableCell* pAbove = GetCell(nRow - 1, c);
        if (nRow != 0 && nRow != nOldCount && pAbove && pAbove == GetCell(nRow + 1, c)) {
            // A merged cell across the new row grows into it.
            FOPTableRow& row = m_Rows[static_cast<std::size_t>(nRow)];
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
        auto* pCell = new CFOPTableCell(this, nRow, c);
        const CFOPTableCell* pSource = GetCell(nSourceAfter, c);
        TakeFormat(pCell, pSource, this);
        pCell->m_nRowSpan = 1;
        pCell->m_nColSpan = pSource ? std::clamp(pSource->m_nColSpan, 1, m_nColCount - c) : 1;
        pCell->UpdateMergedFlag();
        pCell->m_bSelected = TRUE;
        RegisterCell(pCell);
        LayoutCell(pCell, FALSE);
        c += pCell->m_nColSpan;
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
    const double dHeight = GetRowEdgePos(nRow, TRUE) - GetRowEdgePos(nRow, FALSE);
    const int nTop = RowTopEdge(m_ExtraRowEdges, nRow);
    const int nLast = static_cast<int>(m_RowEdges.size()) - 1;
    const bool bAlone = !m_ExtraRowEdges.empty() && (nTop == 0 || HasBreak(m_ExtraRowEdges, nTop - 1)) &&
                        (nTop + 1 == nLast || HasBreak(m_ExtraRowEdges, nTop + 1));
    if (bAlone && nTop + 1 <= nLast) {
        // The row's block goes with its break; the next block takes its place.
        const double dShift = nTop + 2 <= nLast ? m_RowEdges[static_cast<std::size_t>(nTop) + 2] -
                                                      m_RowEdges[static_cast<std::size_t>(nTop)]
                                                : 0.0;
        m_RowEdges.erase(m_RowEdges.begin() + nTop, m_RowEdges.begin() + nTop + 2);
        for (std::size_t i = static_cast<std::size_t>(nTop); i < m_RowEdges.size(); ++i)
            m_RowEdges[i] -= dShift;
        const int nGone = HasBreak(m_ExtraRowEdges, nTop + 1) ? nTop + 1 : nTop - 1;
        if (auto it = std::find(m_ExtraRowEdges.begin(), m_ExtraRowEdges.end(), nGone); it != m_ExtraRowEdges.end())
            m_ExtraRowEdges.erase(it);
        for (int& nBreak : m_ExtraRowEdges)
            if (nBreak > nTop + 1)
                nBreak -= 2;
    } else if (nTop + 1 <= nLast) {
        m_RowEdges.erase(m_RowEdges.begin() + nTop + 1);
        for (std::size_t i = static_cast<std::size_t>(nTop) + 1; i < m_RowEdges.size(); ++i)
            m_RowEdges[i] -= dHeight;
        for (int& nBreak : m_ExtraRowEdges)
            if (nBreak > nTop)
                --nBreak;
    }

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
