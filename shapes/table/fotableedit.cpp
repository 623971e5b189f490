// The table's merging, splitting, selection, current cell, arrow keys, hit tests, text edit
// and templates.
#include "fotableshape.h"
#include "afxjoints.h"

#include "fotablecell.h"
#include "fotablegrid_p.h"
#include "fotabletemplate.h"

#include "coll.h"
#include "page/fodatamodel.h"
#include "shape/fopagehooks.h"

#include <algorithm>
#include <unordered_set>

using fotable::Span;

namespace {

FOTableEditHooks* g_pTableEditHooks = nullptr;
AFX_JOINT("FOSetTableEditHooks", g_pTableEditHooks == nullptr);

constexpr UINT kVkLeft = 0x25;
constexpr UINT kVkUp = 0x26;
constexpr UINT kVkRight = 0x27;
constexpr UINT kVkDown = 0x28;

bool Contains(const CRect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// Where the hit tests look: the table with the lines of its last column and row edges.
bool OnTable(const CRect& rcTable, const CPoint& point)
{
    return Contains(CRect(rcTable.left, rcTable.top, rcTable.right + 1, rcTable.bottom + 1), point.x, point.y);
}

// Touching edges count as meeting.
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void FOSetTableEditHooks(FOTableEditHooks* pHooks) { g_pTableEditHooks = pHooks; }
FOTableEditHooks* FOGetTableEditHooks() { return g_pTableEditHooks; }

// --- Merging and splitting

void CFOPTableShape::MergeCells(int c1, int r1, int c2, int r2)
{
    CFOPTableCell* pFirst = GetCell(r1, c1);
    if (!pFirst || (c1 == c2 && r1 == r2) || GetCell(r2, c2) == pFirst)
        return;
    std::unordered_set<CFOPTableCell*> seen;
    std::vector<CFOPTableCell*> leaving;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            CFOPTableCell* p = GetCell(r, c);
            if (!p || !seen.insert(p).second)
                continue;
            // A cell cut by the range would keep its outer slots after it left the grid.
            if (p->m_nRow < r1 || p->m_nCol < c1 || p->m_nRow + Span(p->m_nRowSpan) - 1 > r2 ||
                p->m_nCol + Span(p->m_nColSpan) - 1 > c2)
                return;
            if (p != pFirst)
                leaving.push_back(p);
        }
    pFirst->m_nColSpan = c2 - c1 + 1;
    pFirst->m_nRowSpan = r2 - r1 + 1;
    pFirst->UpdateMergedFlag();
    RegisterCell(pFirst);
    LayoutCell(pFirst, FALSE);
    // The cells that left the grid are the table's to dispose of; undo keeps copies.
    for (CFOPTableCell* p : leaving) {
        if (m_pCurrentCell == p)
            m_pCurrentCell = nullptr;
        delete p;
    }
}

void CFOPTableShape::SplitCell(FOPTableSplitRequest request)
{
    const int nRows = static_cast<int>(request.nRows);
    const int nCols = static_cast<int>(request.nColumns);
    const int nRow = static_cast<int>(request.nRow);
    const int nCol = static_cast<int>(request.nColumn);
    if (nRows < 1 || nCols < 1)
        return;
    CFOPTableCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return;
    if (pCell->m_nColSpan > 2 || pCell->m_nRowSpan > 1) {
        CString strMessage;
        strMessage.Format(u"These cells (Row %u, Column %u) are not a normal cells, they are protected by system, "
                          u"you cann't split them!",
                          request.nRow, request.nColumn);
        if (auto pfn = FOGetShapeUIHooks().pfnMessageBox)
            pfn(strMessage, 0 /* MB_OK */);
        return;
    }
    const int dr = nRows - Span(pCell->m_nRowSpan);
    const int dc = nCols - Span(pCell->m_nColSpan);
    const int k = fotable::RowTopEdge(m_ExtraRowEdges, nRow);
    if ((dr > 0 && static_cast<std::size_t>(k) + 1 >= m_RowEdges.size()) ||
        (dc > 0 && static_cast<std::size_t>(nCol) + 1 >= m_ColEdges.size()))
        return;  // no edges to divide
    std::vector<CFOPTableCell*> others;
    for (CFOPTableCell* p : GetMarkedCells())
        if (p != pCell)
            others.push_back(p);

    if (dr > 0) {
        // The row is divided in place; the blocks after it keep their breaks.
        const double dTop = m_RowEdges[static_cast<std::size_t>(k)];
        const double dStep = (m_RowEdges[static_cast<std::size_t>(k) + 1] - dTop) / nRows;
        for (int i = 1; i <= dr; ++i)
            m_RowEdges.insert(m_RowEdges.begin() + k + i, dTop + i * dStep);
        for (int& nBreak : m_ExtraRowEdges)
            if (nBreak > k)
                nBreak += dr;
        m_nRowCount += dr;
    }
    if (dc > 0) {
        const double dLeft = m_ColEdges[static_cast<std::size_t>(nCol)];
        const double dStep = (m_ColEdges[static_cast<std::size_t>(nCol) + 1] - dLeft) / nCols;
        for (int i = 1; i <= dc; ++i)
            m_ColEdges.insert(m_ColEdges.begin() + nCol + i, dLeft + i * dStep);
        m_nColCount += dc;
    }
    for (CFOPTableCell* p : others) {
        if (dr > 0) {
            if (p->m_nRow <= nRow && nRow < p->m_nRow + Span(p->m_nRowSpan))
                p->m_nRowSpan = Span(p->m_nRowSpan) + dr;
            else if (p->m_nRow > nRow)
                p->m_nRow += dr;
        }
        if (dc > 0) {
            if (p->m_nCol <= nCol && nCol < p->m_nCol + Span(p->m_nColSpan))
                p->m_nColSpan = Span(p->m_nColSpan) + dc;
            else if (p->m_nCol > nCol)
                p->m_nCol += dc;
        }
        p->UpdateMergedFlag();
    }
    // The grid is entered afresh at the new counts.
    m_Rows.assign(static_cast<std::size_t>(m_nRowCount), FOPTableRow(static_cast<std::size_t>(m_nColCount), nullptr));
    for (CFOPTableCell* p : others)
        RegisterCell(p);

    std::size_t nNextCell = 0, nNextFrame = 0;
    for (int i = 0; i < nRows; ++i)
        for (int j = 0; j < nCols; ++j) {
            if (i == 0 && j == 0)
                continue;
            CFOPTableCell* pNew = nullptr;
            if (request.bReuseCells && nNextCell < request.reuseCells.size()) {
                pNew = request.reuseCells[nNextCell++];
                pNew->m_nRow = nRow + i;
                pNew->m_nCol = nCol + j;
                pNew->m_pTable = this;
            } else {
                pNew = new CFOPTableCell(nRow + i, nCol + j);
                pNew->m_pTable = this;
            }
            pNew->m_bSelected = TRUE;
            if (request.bReuseFrames && nNextFrame < request.reuseFrames.size())
                pNew->GetFrame()->CopyFrom(*request.reuseFrames[nNextFrame++]);
            else
                pNew->GetFrame()->CopyFrom(*pCell->GetFrame());
            if (dc < 0 && j == 0)
                pNew->m_nColSpan = Span(pNew->m_nColSpan) - dc;
            pNew->UpdateMergedFlag();
            RegisterCell(pNew);
            LayoutCell(pNew, FALSE);
        }
    pCell->m_nRowSpan = std::max(1, Span(pCell->m_nRowSpan) - nRows + 1);
    pCell->m_nColSpan = std::max(1, Span(pCell->m_nColSpan) - nCols + 1);
    pCell->UpdateMergedFlag();
    LayoutCell(pCell, FALSE);
    RegisterCell(pCell);
    request.reuseCells.clear();
    request.reuseFrames.clear();
    RecalcLayout();
}

// --- Selection and the current cell

void CFOPTableShape::GetSelectedCells(CObList* pList)
{
    for (CFOPTableCell* p : GetSelectedCellList())
        pList->AddTail(p);
}

std::vector<CFOPTableCell*> CFOPTableShape::GetSelectedCellList() const
{
    std::vector<CFOPTableCell*> cells;
    for (CFOPTableCell* p : GetAllCells())
        if (p->m_bSelected)
            cells.push_back(p);
    return cells;
}

CFOPTableCell* CFOPTableShape::GetActiveCell() const
{
    if (m_pCurrentCell)
        return m_pCurrentCell;
    for (CFOPTableCell* p : GetAllCells())
        if (p->m_bSelected)
            return p;
    return nullptr;
}

void CFOPTableShape::SetActiveCell(int nRow, int nCol) { m_pCurrentCell = GetCell(nRow, nCol); }

void CFOPTableShape::SelectCellsByRow(int nRow)
{
    for (CFOPTableCell* p : GetAllCells())
        p->m_bSelected = p->m_nRow == nRow ? TRUE : FALSE;
    m_pCurrentCell = nullptr;
}

void CFOPTableShape::SelectCellsByColumn(int nCol)
{
    for (CFOPTableCell* p : GetAllCells())
        p->m_bSelected = p->m_nCol == nCol ? TRUE : FALSE;
    m_pCurrentCell = nullptr;
}

void CFOPTableShape::SelectCellsInRect(const CRect& rect)
{
    for (CFOPTableCell* p : GetAllCells())
        p->m_bSelected = Overlap(p->GetFrame()->m_rcCell, rect) ? TRUE : FALSE;
    m_pCurrentCell = nullptr;
}

CRect CFOPTableShape::GetCellsBoundsInRect(const CRect& rect) const
{
    CRect rcUnion;
    bool bAny = false;
    for (CFOPTableCell* p : GetAllCells()) {
        const CRect rc(p->GetFrame()->m_rcCell);
        if (!Overlap(rc, rect))
            continue;
        if (!bAny)
            rcUnion = rc;
        else
            rcUnion.UnionRect(&rcUnion, &rc);
        bAny = true;
    }
    return rcUnion;
}

void CFOPTableShape::MoveSelection(UINT nKey, CFOPTableCell* pFrom)
{
    m_pCurrentCell = nullptr;
    if (!pFrom)
        return;
    const int r = pFrom->m_nRow, c = pFrom->m_nCol;
    const int R = m_nRowCount, C = m_nColCount;
    int tr = r, tc = c;
    switch (nKey) {
    case kVkLeft:
        tr = r, tc = c - 1;
        if (tc < 0)
            tr = r - 1, tc = C - 1;
        if (tr < 0)
            tr = R - 1, tc = C - 1;
        break;
    case kVkUp:
        tr = r - 1, tc = c;
        if (tr < 0)
            tr = R - 1, tc = c - 1;
        if (tc < 0)
            tr = R - 1, tc = C - 1;
        break;
    case kVkRight: {
        const int e = c + Span(pFrom->m_nColSpan);
        if (e < C)
            tr = r, tc = e;
        else
            tr = r + 1, tc = 0;
        if (tr >= R)
            tr = 0, tc = 0;
        break;
    }
    case kVkDown: {
        const int e = r + Span(pFrom->m_nRowSpan);
        if (e < R)
            tr = e, tc = c;
        else
            tr = 0, tc = c + 1;
        if (tc >= C)
            tr = 0, tc = 0;
        break;
    }
    default:
        return;
    }
    if (CFOPTableCell* pTarget = GetCell(tr, tc)) {
        for (CFOPTableCell* p : GetAllCells())
            p->m_bSelected = FALSE;
        pTarget->m_bSelected = TRUE;
    }
}

void CFOPTableShape::GetSelectedRows(const std::vector<CFOPTableCell*>& cells, CArray<int, int>* pRows)
{
    pRows->RemoveAll();
    if (cells.empty())
        return;
    int lo = cells.front()->m_nRow, hi = lo;
    for (CFOPTableCell* p : cells)
        lo = std::min(lo, p->m_nRow), hi = std::max(hi, p->m_nRow);
    for (int r = FindRowBlockStart(lo); r < FindRowBlockEnd(hi); ++r)
        pRows->Add(r);
}

void CFOPTableShape::GetSelectedColumns(const std::vector<CFOPTableCell*>& cells, CArray<int, int>* pColumns)
{
    pColumns->RemoveAll();
    if (cells.empty())
        return;
    int lo = cells.front()->m_nCol, hi = lo;
    for (CFOPTableCell* p : cells)
        lo = std::min(lo, p->m_nCol), hi = std::max(hi, p->m_nCol);
    for (int c = FindColumnBlockStart(lo); c < FindColumnBlockEnd(hi); ++c)
        pColumns->Add(c);
}

namespace {

template <class Better>
CFOPTableCell* PickCell(const std::vector<CFOPTableCell*>& cells, Better better)
{
    CFOPTableCell* pBest = nullptr;
    for (CFOPTableCell* p : cells)
        if (!pBest || better(p, pBest))
            pBest = p;
    return pBest;
}

}  // namespace

CFOPTableCell* CFOPTableShape::GetTopmostCell(const std::vector<CFOPTableCell*>& cells)
{
    return PickCell(cells, [](auto* a, auto* b) { return a->m_nRow < b->m_nRow; });
}

CFOPTableCell* CFOPTableShape::GetLeftmostCell(const std::vector<CFOPTableCell*>& cells)
{
    return PickCell(cells, [](auto* a, auto* b) { return a->m_nCol < b->m_nCol; });
}

CFOPTableCell* CFOPTableShape::GetBottommostCell(const std::vector<CFOPTableCell*>& cells)
{
    return PickCell(cells, [](auto* a, auto* b) { return a->m_nRow > b->m_nRow; });
}

CFOPTableCell* CFOPTableShape::GetRightmostCell(const std::vector<CFOPTableCell*>& cells)
{
    return PickCell(cells, [](auto* a, auto* b) { return a->m_nCol > b->m_nCol; });
}

namespace {

CFOPTableCell* FindCellAt(const std::vector<CFOPTableCell*>& cells, int x, int y, int nInset)
{
    for (CFOPTableCell* p : cells) {
        CRect rc(p->GetFrame()->m_rcCell);
        rc.DeflateRect(nInset, nInset);
        if (rc.PtInRect(CPoint(x, y)))
            return p;
    }
    return nullptr;
}

}  // namespace

CFOPTableCell* CFOPTableShape::CellAtPoint(int x, int y)
{
    m_pCurrentCell = FindCellAt(GetAllCells(), x, y, 4);
    return m_pCurrentCell;
}

CFOPTableCell* CFOPTableShape::CellAtPointExact(int x, int y)
{
    m_pCurrentCell = FindCellAt(GetAllCells(), x, y, 1);
    return m_pCurrentCell;
}

int CFOPTableShape::NotifyCellsIfFlag(int, int nFlag)
{
    if (nFlag)
        BroadcastCellHookA(255);
    return 0;
}

int CFOPTableShape::NotifyCellsIfFlagEx(int, int, int nFlag)
{
    if (nFlag)
        BroadcastCellHookA(255);
    return 0;
}

void CFOPTableShape::SetCurrentCellText(const CString& strText)
{
    CFOPTableCell* pCell = GetActiveCell();
    if (pCell) {
        FOPageModelHooks* pModel = GetModel();
        CFODataModel* pPage = dynamic_cast<CFODataModel*>(pModel);
        const bool bDesign = !pModel || pModel->IsDesignMode();
        if (bDesign && pPage && g_pTableEditHooks)
            g_pTableEditHooks->RecordTableEdit(pPage, this, [pCell, &strText] { pCell->SetCellText(strText); });
        else
            pCell->SetCellText(strText);
    }
    m_pCurrentCell = nullptr;
}

// --- Hit tests

namespace {

int HandleSizeOf(FOPageModelHooks* pModel, int nDefault) { return pModel ? pModel->GetHandleSize() : nDefault; }

}  // namespace

BOOL CFOPTableShape::HitTestColumnEdge(const CPoint& point, int& nEdge)
{
    if (!OnTable(GetTableRect(), point))
        return FALSE;
    if (CellAtPoint(point.x, point.y))
        return FALSE;
    const int t = GetModel() ? GetModel()->GetHandleSize() / 4 : 2;
    const int n = static_cast<int>(m_ColEdges.size());
    double p = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double m = (m_ColEdges[static_cast<std::size_t>(i)] + m_ColEdges[static_cast<std::size_t>(i) + 1]) / 2;
        const double e = m_ColEdges[static_cast<std::size_t>(i)];
        if (i > 0 && p < point.x && point.x <= m && e - 2 * t < point.x && point.x < e + t) {
            nEdge = i;
            return TRUE;
        }
        p = m;
    }
    return FALSE;
}

BOOL CFOPTableShape::HitTestRowEdge(const CPoint& point, int& nEdge)
{
    if (!OnTable(GetTableRect(), point))
        return FALSE;
    if (CellAtPoint(point.x, point.y))
        return FALSE;
    const int t = GetModel() ? GetModel()->GetHandleSize() / 4 : 2;
    const int n = static_cast<int>(m_RowEdges.size());
    double p = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double m = (m_RowEdges[static_cast<std::size_t>(i)] + m_RowEdges[static_cast<std::size_t>(i) + 1]) / 2;
        const double e = m_RowEdges[static_cast<std::size_t>(i)];
        if (i > 0 && p < point.y && point.y <= m && e - 2 * t < point.y && point.y < e + t) {
            nEdge = i;
            return TRUE;
        }
        p = m;
    }
    if (n > 0) {
        const double e = m_RowEdges.back();
        if (e - 2 * t < point.y && point.y < e + t) {
            nEdge = n - 1;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFOPTableShape::HitTestColumnHeader(const CPoint& point, int& nColumn)
{
    const CRect rcTable = GetTableRect();
    if (!OnTable(rcTable, point))
        return FALSE;
    const int b = HandleSizeOf(GetModel(), 6);
    for (int i = 0; i + 1 < static_cast<int>(m_ColEdges.size()); ++i) {
        const CRect band(static_cast<int>(m_ColEdges[static_cast<std::size_t>(i)]), rcTable.top,
                         static_cast<int>(m_ColEdges[static_cast<std::size_t>(i) + 1]), rcTable.top + b);
        if (band.PtInRect(point)) {
            nColumn = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFOPTableShape::HitTestRowHeader(const CPoint& point, int& nRow)
{
    const CRect rcTable = GetTableRect();
    if (!OnTable(rcTable, point))
        return FALSE;
    const int b = HandleSizeOf(GetModel(), 6);
    // Each row's band runs from its own top edge to its bottom edge: after a row break the
    // edges carry one more entry than the rows, and the gap between two blocks is no row.
    for (int r = 0; r < m_nRowCount; ++r) {
        const auto k = static_cast<std::size_t>(fotable::RowTopEdge(m_ExtraRowEdges, r));
        if (k + 1 >= m_RowEdges.size())
            break;
        const CRect band(rcTable.left, static_cast<int>(m_RowEdges[k]), rcTable.left + b,
                         static_cast<int>(m_RowEdges[k + 1]));
        if (band.PtInRect(point)) {
            nRow = r;
            return TRUE;
        }
    }
    return FALSE;
}

// --- Templates

void CFOPTableShape::ApplyTemplate(const FOPTableTemplate& tmpl)
{
    const int R = m_nRowCount, C = m_nColCount;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const CFOPTableCell* pStyle = &tmpl.m_BodyCell;
            if (r == 0 && c == 0)
                pStyle = &tmpl.m_TopLeftCell;
            else if (r == 0 && c == C - 1)
                pStyle = &tmpl.m_TopRightCell;
            else if (r == R - 1 && c == 0)
                pStyle = &tmpl.m_BottomLeftCell;
            else if (r == R - 1 && c == C - 1)
                pStyle = &tmpl.m_BottomRightCell;
            else if (r == 0)
                pStyle = &tmpl.m_TopCell;
            else if (c == 0)
                pStyle = &tmpl.m_LeftCell;
            else if (r == R - 1)
                pStyle = &tmpl.m_BottomCell;
            else if (c == C - 1)
                pStyle = &tmpl.m_RightCell;
            if (CFOPTableCell* pCell = GetCell(r, c))
                FOApplyCellStyle(*pCell, *pStyle);
        }
}
