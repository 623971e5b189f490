// The table as a shape on a page: drawing on screen and printer, thin borders as runs, the
// in-place editor of the current cell, text measuring, custom values and HTML.
#include "fotableshape.h"

#include "fotablecell.h"
#include "fotablegrid_p.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "shape/fotextmeasure.h"
#include "support/foglobals.h"

#include <algorithm>

using fotable::Span;

namespace {

// Blocks editing outside design mode when not 0.
constexpr int kEditLockPropId = 9000;
constexpr int kBorderLineWidthPropId = 1948;
constexpr int kBorderLineColorPropId = 1949;
// Rows get at least this height when the shape grows to its grid.
constexpr int kMinRowHeight = 22;

// One run of equal thin border lines along an edge.
struct BorderRun {
    bool bOpen = false;
    FOPCellBorderLine line;
    double dStart = 0.0;
};

void StrokeRun(CDC* pDC, const FOPCellBorderLine& line, bool bHorizontal, int nFixed, int nFrom, int nTo)
{
    CPen* pPen = FOPCellBorderLine::CreatePen(line, 1, line.m_crColor);
    CGdiObject* pOld = pDC->SelectObject(pPen);
    auto stroke = [&](int nAt) {
        if (bHorizontal) {
            pDC->MoveTo(nFrom, nAt);
            pDC->LineTo(nTo, nAt);
        } else {
            pDC->MoveTo(nAt, nFrom);
            pDC->LineTo(nAt, nTo);
        }
    };
    stroke(nFixed);
    if (line.m_nStyle == 5)
        stroke(nFixed + line.m_nThickness + 1);
    if (pOld)
        pDC->SelectObject(pOld);
    delete pPen;
}

CFont* NewCellEditorFont(CFODrawShape* pShape, const CFOPTableCell& cell, FOCanvasHooks* pView)
{
    double dSize = cell.m_fPointSize;
    if (pView) {
        pView->AdjustFontPointSize(dSize, 1.0);
        dSize *= pView->GetInverseScale();
    }
    LOGFONT lf{};
    lf.lfHeight = -pShape->GetFontPointSize(dSize, nullptr, TRUE);
    lf.lfWeight = cell.m_nWeight;
    lf.lfItalic = static_cast<BYTE>(cell.m_bItalic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(cell.m_bUnderline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(cell.m_bStrikeOut ? 1 : 0);
    lf.lfCharSet = DEFAULT_CHARSET;
    const int nFace = std::min(cell.m_strFaceName.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < nFace; ++i)
        lf.lfFaceName[i] = cell.m_strFaceName[i];
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

}  // namespace

BOOL CFOPTableShape::GetPrintWithBorder()
{
    BOOL bPrint = TRUE;
    GetPropBool(bPrint, P_ID_EXT_PRINTWITHBORDER);
    return bPrint;
}

void CFOPTableShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(0);
    m_customValues.push_back(FOPCustomValue{kBorderLineWidthPropId, v});
    v.SetColor(0);
    m_customValues.push_back(FOPCustomValue{kBorderLineColorPropId, v});
    v.SetBool(TRUE);
    m_customValues.push_back(FOPCustomValue{P_ID_EXT_PRINTWITHBORDER, v});
}

void CFOPTableShape::OnDrawShadow(CDC*) {}

void CFOPTableShape::PrepareDrawDC(CDC* pDC)
{
    CFODrawShape::PrepareDrawDC(pDC);
    if (pDC->IsPrinting() && !GetPrintWithBorder())
        pDC->SelectStockObject(NULL_PEN);
}

void CFOPTableShape::OnDrawFlat(CDC* pDC) { OnDraw3d(pDC); }

void CFOPTableShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale()) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    if (GetPropShadow() && FOGetGlobalResources().m_bWithShadow) {
        PrepareShadowDC(pDC);
        OnDrawShadow(pDC);
        RestoreDrawDC(pDC);
    }
    PrepareDrawDC(pDC);
    if (GetPropFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    CFOPTableCell* pCell = GetActiveCell();
    if (GetInplaceEditor() && pCell && pCell->m_bEditable) {
        CFont* pOld = pDC->SelectObject(pCell->GetCellFont(nullptr));
        CRect rc(pCell->GetFrame()->m_rcCell);
        rc.InflateRect(3, 2, 2, 2);
        const BOOL bOutline = FALSE;
        CalcEditRect(pDC, rc, pCell->GetCellText(), &bOutline);
        if (pOld)
            pDC->SelectObject(pOld);
    }
    RestoreDrawDCAlias(pDC);
}

void CFOPTableShape::OnDraw3d(CDC* pDC)
{
    CRect rcBound = GetBoundRect();
    const bool bEditing = GetInplaceEditor() && GetActiveCell() && CanEditLabel();
    CRect rcTable = GetTableRect();
    rcTable.InflateRect(kGridMargin, kGridMargin);
    if (rcTable.Height() > rcBound.Height()) {
        const int nBottom = std::max<int>(rcTable.bottom, rcBound.top + kMinRowHeight * m_nRowCount);
        SetPosition(CRect(rcBound.left, rcBound.top, rcBound.right, nBottom));
        rcBound = GetBoundRect();
    }
    const COLORREF crLine = GetLineColor();
    const std::vector<CFOPTableCell*> cells = GetAllCells();
    for (CFOPTableCell* p : cells) {
        p->GetFrame()->SetBorderColor(crLine);
        p->Draw(pDC, bEditing ? TRUE : FALSE, this);
    }
    if (pDC->IsPrinting() && !GetPrintWithBorder())
        return;
    DrawThinBorders(pDC, rcBound);
    for (CFOPTableCell* p : cells)
        p->GetFrame()->DrawBorders(pDC, p->GetFrame()->m_rcCell);
}

void CFOPTableShape::DrawThinBorders(CDC* pDC, const CRect&)
{
    const int R = m_nRowCount, C = m_nColCount;
    if (R <= 0 || C <= 0 || m_ColEdges.size() < static_cast<std::size_t>(C) + 1)
        return;
    auto isBreak = [this](int s) {
        return std::find(m_ExtraRowEdges.begin(), m_ExtraRowEdges.end(), s) != m_ExtraRowEdges.end();
    };
    auto anchoredAt = [this](int r, int c) -> CFOPTableCell* {
        CFOPTableCell* p = GetCell(r, c);
        return p && p->IsAt(r, c) ? p : nullptr;
    };
    auto leftInset = [this](int r, int c) {
        const CFOPTableCell* p = GetCell(r, c);
        return p ? p->GetLeftInset() : 0.0;
    };
    auto topInset = [this](int r, int c) {
        const CFOPTableCell* p = GetCell(r, c);
        return p ? p->GetTopInset() : 0.0;
    };
    const double dLastCol = m_ColEdges[static_cast<std::size_t>(C)];
    // A break entry is the index of the edge that ends a block: the rows below it start a new
    // block, whose top edge is the next one.
    std::vector<bool> blockStarts(static_cast<std::size_t>(R) + 1, false);
    for (std::size_t a = 0, s = 0; a < m_RowEdges.size(); ++a) {
        if (a + 1 < m_RowEdges.size() && isBreak(static_cast<int>(a)) && s <= static_cast<std::size_t>(R))
            blockStarts[s] = true;
        else
            ++s;
    }

    // Horizontal edges, top to bottom.
    int s = 0;
    for (std::size_t a = 0; a < m_RowEdges.size(); ++a) {
        const bool bLast = a + 1 == m_RowEdges.size();
        const bool bBreak = !bLast && isBreak(static_cast<int>(a));
        const bool bBottom = bBreak || bLast;
        const int nCellRow = bBottom ? s - 1 : s;
        BorderRun run;
        auto close = [&](int L) {
            if (!run.bOpen)
                return;
            run.bOpen = false;
            if (run.line.m_nThickness != 1)
                return;
            double dEnd = dLastCol;
            if (L < C)
                dEnd = m_ColEdges[static_cast<std::size_t>(L)] + std::max(leftInset(nCellRow, L), leftInset(s - 1, L));
            int y = FORound(m_RowEdges[a]);
            const int nHalf = run.line.m_nThickness / 2;
            if (s == 0)
                y += nHalf;
            else if (s == R)
                y -= nHalf;
            StrokeRun(pDC, run.line, true, y, FORound(run.dStart) + 1, FORound(dEnd));
        };
        for (int L = 0; L < C;) {
            CFOPTableCell* p = nCellRow >= 0 ? anchoredAt(nCellRow, L) : nullptr;
            if (!p) {
                close(L);
                ++L;
                continue;
            }
            const FOPCellBorderLine& line = bBottom ? p->GetFrame()->m_BottomLine : p->GetFrame()->m_TopLine;
            if (run.bOpen && !run.line.IsEqual(line))
                close(L);
            if (!run.bOpen) {
                run.bOpen = true;
                run.line = line;
                const double g = line.m_nThickness > 0 ? std::max(p->GetLeftInset(), leftInset(s - 1, L)) : 0.0;
                run.dStart = L == 0 ? m_ColEdges[0] : m_ColEdges[static_cast<std::size_t>(L)] - g;
            }
            L += Span(p->m_nColSpan);
        }
        close(C);
        if (bBreak)
            continue;  // the next edge is the top of row s
        ++s;
    }

    // Vertical edges, left to right; a run stops at every row break.
    for (int i = 0; i <= C; ++i) {
        const bool bLastEdge = i == C;
        BorderRun run;
        auto close = [&](int nEndRow) {
            if (!run.bOpen)
                return;
            run.bOpen = false;
            if (run.line.m_nThickness != 1)
                return;
            // A block ends at its own bottom edge, as the last row does, not at the next
            // block's top.
            const bool bBlockEnd = nEndRow >= R || blockStarts[static_cast<std::size_t>(nEndRow)];
            const double dEnd = bBlockEnd ? GetRowEdgePos(nEndRow - 1, TRUE)
                                          : GetRowEdgePos(nEndRow, FALSE) +
                                                std::max(topInset(nEndRow, bLastEdge ? C - 1 : i),
                                                         topInset(nEndRow, i - 1));
            int x = FORound(m_ColEdges[static_cast<std::size_t>(i)]);
            const int nHalf = run.line.m_nThickness / 2;
            if (i == 0)
                x += nHalf;
            else if (bLastEdge)
                x -= nHalf;
            StrokeRun(pDC, run.line, false, x, FORound(run.dStart) + 1, FORound(dEnd));
        };
        for (int r = 0; r < R;) {
            if (run.bOpen && blockStarts[static_cast<std::size_t>(r)])
                close(r);
            CFOPTableCell* p = bLastEdge ? GetCell(r, C - 1) : anchoredAt(r, i);
            if (p && bLastEdge && p->m_nRow != r)
                p = nullptr;
            if (!p) {
                close(r);
                ++r;
                continue;
            }
            const FOPCellBorderLine& line = bLastEdge ? p->GetFrame()->m_RightLine : p->GetFrame()->m_LeftLine;
            if (run.bOpen && !run.line.IsEqual(line))
                close(r);
            if (!run.bOpen) {
                run.bOpen = true;
                run.line = line;
                const double g = line.m_nThickness > 0 ? std::max(p->GetTopInset(), topInset(r, i - 1)) : 0.0;
                run.dStart = r == 0 ? m_RowEdges[0] : GetRowEdgePos(r, FALSE) - g;
            }
            r += Span(p->m_nRowSpan);
        }
        close(R);
    }
}

void CFOPTableShape::AddFrameHandles(CFOShapeHandleList*) {}

BOOL CFOPTableShape::CalcRotateHandlePoint(CPoint& point)
{
    point = CPoint(0, 0);
    return FALSE;
}

BOOL CFOPTableShape::StartTextEdit(FOCanvasHooks* pView, int x, int y)
{
    FOPageModelHooks* pModel = GetModel();
    const BOOL bDesign = pModel ? pModel->IsDesignMode() : TRUE;
    int nLock = 0;
    GetPropInt(nLock, kEditLockPropId);
    if (!bDesign && nLock != 0)
        return TRUE;
    const BOOL bStarted = CFODrawShape::StartTextEdit(pView, x, y);
    CFOPTableCell* pCell = GetActiveCell();
    if (bStarted && pCell && GetInplaceEditor()) {
        delete m_pEditFont;
        m_pEditFont = NewCellEditorFont(this, *pCell, pView);
        GetInplaceEditor()->SetEditFont(m_pEditFont, TRUE);
    }
    return bStarted;
}

void CFOPTableShape::RefreshEditControl(FOCanvasHooks* pView)
{
    FOInplaceEditor* pEditor = GetInplaceEditor();
    if (!pEditor)
        return;
    const DWORD dwBefore = pEditor->GetStyle();
    CFODrawShape::RefreshEditControl(pView);
    CFOPTableCell* pCell = GetActiveCell();
    if (pCell && pEditor->GetStyle() != dwBefore) {
        delete m_pEditFont;
        m_pEditFont = NewCellEditorFont(this, *pCell, pView);
        pEditor->SetEditFont(m_pEditFont, TRUE);
    }
}

BOOL CFOPTableShape::CanEditLabel()
{
    if (CFOPTableCell* pCell = GetActiveCell())
        return pCell->m_bEditable;
    return CFODrawShape::CanEditLabel();
}

CString CFOPTableShape::GetDrawText()
{
    CFOPTableCell* pCell = GetActiveCell();
    return pCell && pCell->m_bEditable ? pCell->GetCellText() : CString();
}

DWORD CFOPTableShape::GetEditCtrlStyle()
{
    if (CFOPTableCell* pCell = GetActiveCell())
        return pCell->GetEditCtrlStyle();
    return CFODrawShape::GetEditCtrlStyle();
}

int CFOPTableShape::GetTextHorzAlign()
{
    if (CFOPTableCell* pCell = GetActiveCell())
        return pCell->m_nHorzAlign;
    return CFODrawShape::GetTextHorzAlign();
}

void CFOPTableShape::MeasureText(CSize& size, CDC* pDC, const CString& strText, const CRect& rect, int& nLineHeight)
{
    if (!pDC) {
        size = CSize(0, 0);
        nLineHeight = 0;
        return;
    }
    // The current cell's font, or the one the DC holds; not the table's own.
    CFOPTableCell* pCell = GetActiveCell();
    CFont* pOld = pCell ? pDC->SelectObject(pCell->GetCellFont(nullptr)) : nullptr;
    const CSize szWindow = pDC->GetWindowExt();
    const CSize szViewport = pDC->GetViewportExt();
    if (szWindow.cx != 0)
        pDC->SetWindowExt(szViewport.cx,
                          static_cast<int>(static_cast<double>(szViewport.cx) / szWindow.cx * szWindow.cy));
    FOMeasureTextLines(*this, pDC, strText, rect, size, nLineHeight);
    pDC->SetWindowExt(szWindow.cx, szWindow.cy);
    if (pOld)
        pDC->SelectObject(pOld);
}

CString CFOPTableShape::GetHtmlDiv(const FOHtmlExportContext&)
{
    CFODataModel* pPage = dynamic_cast<CFODataModel*>(GetModel());
    CString strHtml;
    for (CFOPTableCell* p : GetAllCells())
        strHtml += p->GetHtml(pPage);
    return strHtml;
}
