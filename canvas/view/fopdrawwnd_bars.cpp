// The canvas window's own scroll bars and size box: made once, then ranged, paged, shown and
// laid out as the canvas's geometry changes; their notifications and the wheel scroll the canvas.
#include "fopdrawwnd.h"

#include "docview.h"

#include "scrollbar.h"
#include "shape/fodrawshape.h"
#include "view/forulerhost.h"

#include <algorithm>
#include <cstdlib>

namespace {

BOOL FopBarNeeded(CScrollBar* pBar)
{
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    if (!pBar || !pBar->GetScrollInfo(&si, SIF_RANGE | SIF_PAGE))
        return FALSE;
    return static_cast<int>(si.nPage) < si.nMax - si.nMin;
}

BOOL FopRulerVisible(FORulerBar* pBar)
{
    CFODrawShape* pShape = pBar ? pBar->GetRulerShape() : nullptr;
    return pShape && pShape->IsVisible();
}

void FopSetBarInfo(CScrollBar* pBar, UINT nMask, int nMin, int nMax, UINT nPage)
{
    if (!pBar)
        return;
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    si.fMask = nMask;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = nPage;
    pBar->SetScrollInfo(&si, TRUE);
}

}  // namespace

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::GetLogicalPageMargin()
{
    CSize margin = GetPageMargin();
    DPtoLP(&margin);
    return CSize(std::abs(margin.cx), std::abs(margin.cy));
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::RefreshScrollBars()
{
    SetScrollBarRanges();
    UpdateScrollBarVisibility();
    UpdateScrollBarPages();
    LayoutScrollBars(0, 0);
}

template <class TWnd>
UINT FOPDrawWndHost<TWnd>::GetNextControlId()
{
    // One counter for every canvas window of the process.
    static UINT s_nNextId = 2561;
    return s_nNextId++;
}

template <class TWnd>
CScrollBar* FOPDrawWndHost<TWnd>::NewScrollBar() { return new CScrollBar; }

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CreateScrollBars()
{
    CWnd* pCanvas = GetCanvasWnd();
    if (!m_bOwnScrollBars || !pCanvas || !pCanvas->GetSafeHwnd())
        return FALSE;
    const CRect rcEmpty(0, 0, 0, 0);
    const DWORD dwBoth = m_bShowHorzBar && m_bShowVertBar ? WS_VISIBLE : 0;
    m_pSizeBox.reset(NewScrollBar());
    m_pSizeBox->Create(WS_CHILD | WS_DISABLED | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | dwBoth, rcEmpty, pCanvas,
                       GetNextControlId());
    m_pHorzScrollBar.reset(NewScrollBar());
    m_pHorzScrollBar->Create(WS_CHILD | SBS_BOTTOMALIGN | (m_bShowHorzBar ? WS_VISIBLE : 0), rcEmpty, pCanvas,
                             GetNextControlId());
    m_pVertScrollBar.reset(NewScrollBar());
    m_pVertScrollBar->Create(WS_CHILD | SBS_VERT | SBS_RIGHTALIGN | (m_bShowVertBar ? WS_VISIBLE : 0), rcEmpty, pCanvas,
                             GetNextControlId());
    return TRUE;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::SetScrollBarRanges()
{
    if (!m_bOwnScrollBars || !HasBothBars())
        return;
    const CPoint o = GetCanvasOrigin();
    const CSize s = GetPageSize();
    const CSize m = GetLogicalPageMargin();
    FopSetBarInfo(m_pHorzScrollBar.get(), SIF_RANGE, o.x, o.x + s.cx + m.cx, 0);
    FopSetBarInfo(m_pVertScrollBar.get(), SIF_RANGE, o.y, o.y + s.cy + m.cy, 0);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::SetScrollBarPages(int cx, int cy)
{
    if (!m_bOwnScrollBars)
        return;
    FopSetBarInfo(m_pHorzScrollBar.get(), SIF_PAGE, 0, 0, static_cast<UINT>(std::max(cx, 0)));
    FopSetBarInfo(m_pVertScrollBar.get(), SIF_PAGE, 0, 0, static_cast<UINT>(std::abs(cy)));
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::UpdateScrollBarPages()
{
    const CSize visible = GetVisibleSize();
    SetScrollBarPages(visible.cx, visible.cy);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::UpdateScrollBarVisibility()
{
    if (!m_bOwnScrollBars || !HasBothBars())
        return FALSE;
    return SetScrollBarsShown(FopBarNeeded(m_pHorzScrollBar.get()), FopBarNeeded(m_pVertScrollBar.get()));
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::SetScrollBarsShown(BOOL bShowHorz, BOOL bShowVert)
{
    if (!m_bOwnScrollBars || IsTabPage())
        return FALSE;
    const BOOL bOldHorz = m_bShowHorzBar, bOldVert = m_bShowVertBar;
    m_bShowHorzBar = bShowHorz;
    m_bShowVertBar = bShowVert;
    if (m_pHorzScrollBar && m_pHorzScrollBar->GetSafeHwnd())
        m_pHorzScrollBar->ShowWindow(bShowHorz ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (m_pVertScrollBar && m_pVertScrollBar->GetSafeHwnd())
        m_pVertScrollBar->ShowWindow(bShowVert ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (m_pSizeBox && m_pSizeBox->GetSafeHwnd())
        m_pSizeBox->ShowWindow(bShowHorz && bShowVert ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The left band follows the horizontal ruler and the top band the vertical one.
    SetMargins(CRect(FopRulerVisible(m_pHorzRuler) ? 23 : GetPlainBand(), FopRulerVisible(m_pVertRuler) ? 23 : GetPlainBand(),
                     IsScrollBarVisible(FALSE) ? m_cxVScroll : 0, IsScrollBarVisible(TRUE) ? m_cyHScroll : 0));
    return (bOldHorz != FALSE) != (bShowHorz != FALSE) || (bOldVert != FALSE) != (bShowVert != FALSE);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::LayoutScrollBars(int dx, int dy)
{
    if (!m_bOwnScrollBars || !HasBothBars() || IsTabPage())
        return;
    const BOOL bNeedHorz = FopBarNeeded(m_pHorzScrollBar.get());
    const BOOL bNeedVert = FopBarNeeded(m_pVertScrollBar.get());
    const BOOL bBothVisible = IsScrollBarVisible(TRUE) && IsScrollBarVisible(FALSE);
    // The page extent grown by its bands: the client area whatever the ruler bands are.
    CRect r = GetPageRect();
    r.left -= m_rcMargins.left;
    r.top -= m_rcMargins.top;
    r.right += m_cxVScroll;
    r.bottom += m_cyHScroll;
    r.OffsetRect(-dx, -dy);
    CRect r2(r.left + m_rcMargins.left, r.top + m_rcMargins.top, r.right - m_rcMargins.right,
             r.bottom - m_rcMargins.bottom);
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    m_pHorzScrollBar->SetWindowPos(nullptr, r.left, r2.bottom, r2.right - r.left - (bNeedVert ? 0 : m_cxVScroll),
                                   r.bottom - r2.bottom, nFlags);
    m_pVertScrollBar->SetWindowPos(nullptr, r2.right, r.top, r.right - r2.right,
                                   r2.bottom - r.top - (bNeedHorz ? 0 : m_cyHScroll), nFlags);
    if (m_pSizeBox) {
        if (bBothVisible)
            m_pSizeBox->SetWindowPos(nullptr, r2.right, r2.bottom, m_cxVScroll, m_cyHScroll, nFlags);
        else
            m_pSizeBox->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
    }
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::UpdateScrollBarPos()
{
    if (!m_bOwnScrollBars)
        return;
    const CPoint p = GetScrollPosition();
    if (m_pHorzScrollBar)
        m_pHorzScrollBar->SetScrollPos(p.x, TRUE);
    if (m_pVertScrollBar) {
        int y = p.y;
        if (GetYDirection() == -1) {
            // Mirrored within the bar's range.
            const CPoint o = GetCanvasOrigin();
            const CSize s = GetPageSize();
            const CSize m = GetLogicalPageMargin();
            y = o.y + std::abs(s.cy + m.cy + o.y - p.y);
        }
        m_pVertScrollBar->SetScrollPos(y, TRUE);
    }
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnHScrollBar(UINT nCode, UINT, HWND hBar)
{
    return ScrollByOwnBar(m_pHorzScrollBar.get(), TRUE, nCode, hBar);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnVScrollBar(UINT nCode, UINT, HWND hBar)
{
    return ScrollByOwnBar(m_pVertScrollBar.get(), FALSE, nCode, hBar);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::ScrollByOwnBar(CScrollBar* pBar, BOOL bHorz, UINT nCode, HWND hBar)
{
    if (!m_bOwnScrollBars || !pBar || hBar != pBar->GetSafeHwnd())
        return FALSE;
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    pBar->GetScrollInfo(&si, SIF_ALL);
    int nOffset = 0;
    // The horizontal codes have the values of the vertical ones (left = up, right = down).
    switch (nCode) {
    case SB_LINEUP: nOffset = -m_nLineStep; break;
    case SB_LINEDOWN: nOffset = m_nLineStep; break;
    case SB_PAGEUP: nOffset = -static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: nOffset = static_cast<int>(si.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nOffset = si.nTrackPos - si.nPos; break;
    default: return TRUE;
    }
    if (nOffset == 0)
        return TRUE;
    const CRect v0 = GetVisibleRect();
    const CRect v1 = bHorz ? ScrollBy(nOffset, 0) : ScrollBy(0, nOffset * GetYDirection());
    if (v1 != v0)
        InvalidateCanvas(TRUE);
    return TRUE;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::ClampScrollPosition()
{
    if (m_bClamping)
        return;
    m_bClamping = TRUE;
    const CRect v = GetVisibleRect();
    const CPoint o = GetCanvasOrigin();
    const CSize m = GetLogicalPageMargin();
    const CSize s = GetPageSize();
    const int ex = v.right - (o.x + s.cx + m.cx);
    const int ey = v.bottom - (o.y + s.cy + m.cy);
    // The scroll position, not the bar's: a bar clamps its position to a new page at once.
    const CPoint p = GetScrollPosition();
    int dx = 0, dy = 0;
    if (ex > 0 && v.left > o.x)
        dx = std::min<int>(p.x, ex);
    if (ey > 0 && v.top > o.y)
        dy = std::min<int>(std::abs(p.y), ey);
    // The core's clamping takes the visible area back within the page and its margin.
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy);
    m_bClamping = FALSE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::ScrollStdBars(int dx, int dy, BOOL bDoScroll)
{
    if (!HasStdBar(SB_HORZ))
        dx = 0;
    if (!HasStdBar(SB_VERT))
        dy = 0;
    const int x = GetScrollPos(SB_HORZ), y = GetScrollPos(SB_VERT);
    const int nx = std::clamp(x + dx, 0, std::max(GetScrollLimit(SB_HORZ), 0));
    const int ny = std::clamp(y + dy, 0, std::max(GetScrollLimit(SB_VERT), 0));
    if (nx == x && ny == y)
        return FALSE;
    if (bDoScroll) {
        if (nx != x)
            SetScrollPos(SB_HORZ, nx, TRUE);
        if (ny != y)
            SetScrollPos(SB_VERT, ny, TRUE);
    }
    return TRUE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::IsScrollBarVisible(BOOL bHorz) const
{
    CScrollBar* pBar = bHorz ? m_pHorzScrollBar.get() : m_pVertScrollBar.get();
    return m_bOwnScrollBars && pBar && pBar->GetSafeHwnd() && (pBar->GetStyle() & WS_VISIBLE) != 0;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::DeleteScrollBars()
{
    m_pHorzScrollBar.reset();
    m_pVertScrollBar.reset();
    m_pSizeBox.reset();
    m_bOwnScrollBars = FALSE;
    // The bands of the bars are given back to the canvas.
    SetMargins(CRect(m_rcMargins.left, m_rcMargins.top, 0, 0));
    const BOOL bRecalc = TRUE;
    CFOViewCore::InvalidateDocRect(FALSE, FALSE, &bRecalc);
}

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::SetViewportExt(int cx, int cy)
{
    const CSize old = CFOViewCore::SetViewportExt(cx, cy);
    LayoutScrollBars(0, 0);
    if (HasBothBars()) {
        ClampScrollPosition();
        UpdateScrollBarPages();
        UpdateScrollBarVisibility();
    }
    return old;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::FitBarsToCanvas()
{
    if (!HasBothBars())
        return;
    ClampScrollPosition();
    UpdateScrollBarPages();
    if (UpdateScrollBarVisibility())
        LayoutScrollBars(0, 0);
}

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::SetWindowExt(int cx, int cy)
{
    const CSize old = CFOViewCore::SetWindowExt(cx, cy);
    FitBarsToCanvas();
    return old;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::RefreshScrollLayout()
{
    if (!HasBothBars())
        return;
    SetScrollBarRanges();
    ClampScrollPosition();
    UpdateScrollBarPages();
    UpdateScrollBarPos();
    if (UpdateScrollBarVisibility())
        LayoutScrollBars(0, 0);
}

template <class TWnd>
CPoint FOPDrawWndHost<TWnd>::GetHostScrollPos() const
{
    return CPoint(m_pHorzScrollBar ? m_pHorzScrollBar->GetScrollPos() : 100,
                  m_pVertScrollBar ? m_pVertScrollBar->GetScrollPos() : 100);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::GetHostScrollRange(int nBar, int* pnMin, int* pnMax) const
{
    if (!m_bOwnScrollBars || (!m_pHorzScrollBar && !m_pVertScrollBar))
        return;
    if (HasBothBars()) {
        (nBar == SB_HORZ ? m_pHorzScrollBar : m_pVertScrollBar)->GetScrollRange(pnMin, pnMax);
        return;
    }
    GetScrollRange(nBar, pnMin, pnMax);
}

// ---------------------------------------------------------------------------------------
// The core's geometry operations, with the bars following

template <class TWnd>
void FOPDrawWndHost<TWnd>::UpdateScrollSizes()
{
    if (!m_bOwnScrollBars || !m_pModel || !HasBothBars())
        return;
    SetScrollBarRanges();
    UpdateScrollBarVisibility();
    UpdateScrollBarPages();
    LayoutScrollBars(0, 0);
    if (UpdateScrollBarVisibility())
        LayoutScrollBars(0, 0);
    UpdateHandleMetrics();
}

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::OnCanvasSize(int cx, int cy)
{
    const CSize old = CFOViewCore::OnCanvasSize(cx, cy);
    LayoutScrollBars(0, 0);
    FitBarsToCanvas();
    return old;
}

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::SetScale(double sx, double sy)
{
    const CSize visible = CFOViewCore::SetScale(sx, sy);
    if (HasBothBars()) {
        ClampScrollPosition();
        SetScrollBarPages(visible.cx, visible.cy);
        if (UpdateScrollBarVisibility())
            LayoutScrollBars(0, 0);
        InvalidateCanvas(FALSE);
    }
    return visible;
}

template <class TWnd>
CPoint FOPDrawWndHost<TWnd>::SetScrollPosition(int x, int y)
{
    const CPoint old = m_ptScroll;
    m_ptScroll = CPoint(x, y);
    LayoutScrollBars(0, 0);
    if (HasBothBars()) {
        ClampScrollPosition();
        UpdateScrollBarPos();
    }
    return old;
}

template <class TWnd>
CPoint FOPDrawWndHost<TWnd>::SetPageOrigin(int x, int y)
{
    const CPoint old = CFOViewCore::SetPageOrigin(x, y);
    UpdateScrollBarPos();
    return old;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::ShowRulers(const BOOL* pbShow)
{
    const BOOL bShow = pbShow ? *pbShow : TRUE;
    if ((bShow != FALSE) == (IsRulerShown() != FALSE))
        return;
    SetUpdateLock(TRUE);
    const int t = GetRulerThickness();
    for (FORulerBar* pBar : {m_pHorzRuler, m_pVertRuler}) {
        if (CFODrawShape* pShape = pBar ? pBar->GetRulerShape() : nullptr) {
            pShape->SetVisible(&bShow);
            SetRulerBand(CRect(t, t, 0, 0));
        }
    }
    SetMargins(CalcRulerMargins());
    RefreshScrollBars();
    UpdateHandleMetrics();
    SetUpdateLock(FALSE);
    const BOOL bRecalc = TRUE;
    CFOViewCore::InvalidateDocRect(FALSE, FALSE, &bRecalc);
}

// ---------------------------------------------------------------------------------------
// The wheel

template <class TWnd>
void FOPDrawWndHost<TWnd>::ScrollWheelLines(BOOL bHorz, int nLines)
{
    const CRect v0 = GetVisibleRect();
    const CRect v1 = bHorz ? ScrollBy(-nLines * m_nLineStep, 0) : ScrollBy(0, -nLines * m_nLineStep * GetYDirection());
    if (v1 != v0)
        InvalidateCanvas(TRUE);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    CPoint ptClient(pt);
    if (GetSafeHwnd())
        ScreenToClient(&ptClient);
    const BOOL bHorz = IsScrollBarVisible(TRUE), bVert = IsScrollBarVisible(FALSE);
    const int nLines = zDelta / 120;
    if (nLines == 0)
        return TRUE;
    if (nFlags & MK_CONTROL) {
        if (bHorz) {
            ScrollWheelLines(TRUE, nLines);
        } else if (zDelta > 0) {
            ZoomInAtPoint(&ptClient);
        } else {
            ZoomOutAtPoint(&ptClient);
        }
        return TRUE;
    }
    if (bVert)
        ScrollWheelLines(FALSE, nLines);
    else
        ScrollWheelLines(bHorz || GetKeyState(VK_SHIFT) < 0, nLines);
    return TRUE;
}

template class FOPDrawWndHost<CWnd>;
template class FOPDrawWndHost<CView>;
