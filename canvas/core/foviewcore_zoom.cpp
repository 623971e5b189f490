// Zoom commands: by a step, to a percentage, to a rectangle, and the fits of the page.
#include "foviewcore.h"

#include "dc.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The centre to keep in view: on an axis where the whole page fits with 23 pixels to spare,
// the page's centre; otherwise the visible centre.
CPoint PageCentredCentre(CFOViewCore& core)
{
    CRect rcClient;
    core.GetCanvasClientRect(rcClient);
    const CSize device = core.GetPageDeviceSize();
    CPoint m = core.GetVisibleCenter();
    const CRect page = core.GetModelPageRect();
    if (device.cx < rcClient.Width() - 23)
        m.x = (page.left + page.right) / 2;
    if (device.cy < rcClient.Height() - 23)
        m.y = (page.top + page.bottom) / 2;
    return m;
}

// Bounds a scroll offset so the view stays on the page; the page's near edge wins.
void KeepOnPage(int& d, int nPos, int nVisible, int nPageStart, int nPageSize)
{
    if (nPos + nVisible + d > nPageStart + nPageSize)
        d = nPageStart + nPageSize - nPos - nVisible;
    if (nPos + d < nPageStart)
        d = nPageStart - nPos;
}

void InvalidateWhole(CFOViewCore& core)
{
    const BOOL bWhole = TRUE;
    core.InvalidateDocRect(FALSE, FALSE, &bWhole);
}

}  // namespace

void CFOViewCore::ZoomIn()
{
    const CPoint m = PageCentredCentre(*this);
    m_nZoomMode = 1;
    EndInplaceEdit();
    const CSize zoom = GetZoomPercent();
    if (zoom.cx + m_nZoomStep > 2000 || zoom.cy + m_nZoomStep > 2000)
        return;
    ZoomInBy(m_nZoomStep, m_nZoomStep);
    ScrollToShowPoint(m.x, m.y);
    PushZoomState();
}

void CFOViewCore::ZoomOut()
{
    const CPoint m = GetVisibleCenter();
    m_nZoomMode = 1;
    EndInplaceEdit();
    const CSize zoom = GetZoomPercent();
    if (zoom.cx - m_nZoomStep < m_nMinZoom || zoom.cy - m_nZoomStep < m_nMinZoom)
        return;
    ZoomOutBy(m_nZoomStep, m_nZoomStep);
    ScrollToShowPoint(m.x, m.y);
    PushZoomState();
}

void CFOViewCore::ZoomToPercent(int nPercent, int, const BOOL* pbScroll)
{
    const CPoint m = PageCentredCentre(*this);
    m_nZoomMode = 1;
    EndInplaceEdit();
    SetZoomPercent(nPercent, nPercent);
    if (!pbScroll || !*pbScroll)
        return;
    ScrollToShowPoint(m.x, m.y);
    PushZoomState();
}

// The zoom that makes rc fill the visible size less nReduce on each axis, then rc centred in
// the full visible size, kept on the page.
static void ZoomToRectReduced(CFOViewCore& core, const CRect& rc, int nReduce)
{
    core.m_nZoomMode = 1;
    core.EndInplaceEdit();
    const CRect page = core.GetModelPageRect();
    CSize visible = core.GetVisibleSize();
    visible.cx -= nReduce;
    visible.cy -= nReduce;
    const long long w = std::max<LONG>(1, rc.Width()), h = std::max<LONG>(1, rc.Height());
    const long long zx = std::llabs(visible.cx * 100LL / w), zy = std::llabs(visible.cy * 100LL / h);
    const int z = static_cast<int>(std::clamp<long long>(std::min(zx, zy), core.m_nMinZoom, core.m_nMaxZoom));
    // Relative to the zoom in force, rounded: 50 at 100 percent is 50 percent.
    const CSize old = core.GetZoomPercent();
    core.SetZoomPercent(static_cast<int>(std::lround(old.cx * z / 100.0)), static_cast<int>(std::lround(old.cy * z / 100.0)));

    const CPoint pos = core.GetScrollPosition();
    const CSize now = core.GetVisibleSize();
    int dx = (rc.left - pos.x) - (now.cx - rc.Width()) / 2;
    int dy = (rc.top - pos.y) - (now.cy - rc.Height()) / 2;
    KeepOnPage(dx, pos.x, now.cx, page.left, page.Width());
    KeepOnPage(dy, pos.y, now.cy, page.top, page.Height());
    CSize margin = core.GetPageMargin();
    core.DPtoLP(&margin);
    dx += static_cast<int>(margin.cx * 0.5);
    dy += static_cast<int>(margin.cy * 0.5);
    if (dx != 0 || dy != 0) {
        core.ScrollByOffset(dx, dy);
        InvalidateWhole(core);
    }
    core.PushZoomState();
}

void CFOViewCore::ZoomToRect(CRect rc) { ZoomToRectReduced(*this, rc, 0); }

// Only a shown horizontal ruler takes its band from the room.
void CFOViewCore::ZoomToRectInsideRulers(CRect rc) { ZoomToRectReduced(*this, rc, IsRulerShown() ? GetRulerThickness() : 0); }

void CFOViewCore::ZoomToSelectionBounds()
{
    if (m_listSelected.IsEmpty())
        return;
    m_nZoomMode = 1;
    CRect rc;
    BOOL bFirst = TRUE;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        const CRect r = pShape->GetNormalRect();
        if (bFirst)
            rc = r;
        else
            rc.UnionRect(rc, r);
        bFirst = FALSE;
    }
    ZoomToRectInsideRulers(rc);
}

void CFOViewCore::ScrollToShowRect(const RECT* pRect)
{
    if (!pRect || !m_pModel)
        return;
    if (m_pHostWnd)
        m_pHostWnd->BeginWaitCursor();
    const CRect r(*pRect);
    const CSize s = m_pModel->GetCanvasRect().Size();
    const CPoint o = GetCanvasOrigin();
    const CPoint pos = GetScrollPosition();
    const CSize v = GetVisibleSize();
    int dx = (r.left - pos.x) - (v.cx - r.Width()) / 2;
    int dy = (r.top - pos.y) - (v.cy - r.Height()) / 2;
    KeepOnPage(dx, pos.x, v.cx, o.x, s.cx);
    KeepOnPage(dy, pos.y, v.cy, o.y, s.cy);

    CRect rcClient;
    GetCanvasClientRect(rcClient);
    const int aw = rcClient.Width() - 23, ah = rcClient.Height() - 23;
    const CSize margin = GetPageMargin();
    CSize d = s;
    {
        // The window's own DC, not prepared by the core.
        FOCanvasClientDC dc(this, FALSE);
        ScaleSizeByExtents(dc.Get(), &d);
    }
    d += margin;
    CPoint off(static_cast<int>(margin.cx * 0.5), static_cast<int>(margin.cy * 0.5));
    if (aw > d.cx)
        off.x += (aw - d.cx) / 2;
    if (ah > d.cy) {
        const int t = (ah - d.cy) / 2;
        off.y += GetYDirection() == 1 ? t : -t;
    }
    // Converted as a point, less the scroll position the conversion starts from: the offset
    // moves the view once, not again on every call.
    DPtoLPPoint(&off);
    dx += off.x - pos.x;
    dy += off.y - pos.y;
    if (dx != 0 || dy != 0) {
        ScrollByOffset(dx, dy);
        InvalidateWhole(*this);
    }
    if (m_pHostWnd)
        m_pHostWnd->EndWaitCursor();
}

void CFOViewCore::ScaleSizeByExtents(CDC* pDC, SIZE* pSize)
{
    if (!pDC || !pSize)
        return;
    const CSize window = pDC->GetWindowExt(), viewport = pDC->GetViewportExt();
    if (window.cx != 0)
        pSize->cx = MulDiv(pSize->cx, std::abs(viewport.cx), std::abs(window.cx));
    if (window.cy != 0)
        pSize->cy = MulDiv(pSize->cy, std::abs(viewport.cy), std::abs(window.cy));
}

BOOL CFOViewCore::ScaleToDeviceResolution(CDC* pDC, SIZE* pSize)
{
    if (!pDC || !pSize || (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC))
        return FALSE;
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    const int sx = screen.GetDeviceCaps(LOGPIXELSX), sy = screen.GetDeviceCaps(LOGPIXELSY);
    CDC* pAttrib = pDC->GetAttribDC();
    const int dx = pAttrib->GetDeviceCaps(LOGPIXELSX), dy = pAttrib->GetDeviceCaps(LOGPIXELSY);
    if ((sx == dx && sy == dy) || sx == 0 || sy == 0)
        return FALSE;
    pSize->cx = static_cast<LONG>(static_cast<long long>(pSize->cx) * dx / sx);
    pSize->cy = static_cast<LONG>(static_cast<long long>(pSize->cy) * dy / sy);
    return TRUE;
}

namespace {

enum class Fit { Page, Width, Height };

}  // namespace

// bCentre: the page is centred afterwards instead of scrolled into view.
static void FitZoom(CFOViewCore& core, Fit fit, bool bCentre = false)
{
    if (fit != Fit::Page)
        core.m_nZoomMode = 1;
    const BOOL bLock = core.SetUpdateLock(TRUE);
    core.EndInplaceEdit();
    core.SetUpdateLock(bLock);
    // The ruler band in device pixels, whatever the page's unit.
    const int t = 18;
    CRect rcClient;
    core.GetCanvasClientRect(rcClient);
    int w = rcClient.Width(), h = rcClient.Height();
    if (core.IsRulerShown()) {
        w -= t;
        h -= t;
    }
    if (!core.m_pModel)
        return;
    CSize page = core.m_pModel->GetCanvasRect().Size();
    core.LPtoDP(&page);
    if (page.cx == 0 || page.cy == 0)
        return;
    const int pw = std::abs(w * 100 / page.cx), ph = std::abs(h * 100 / page.cy);
    int z = fit == Fit::Page ? std::min(pw, ph) : fit == Fit::Width ? pw : ph;
    z = std::clamp(z, core.m_nMinZoom, 2000);
    const CSize old = core.GetZoomPercent();
    // Cut, not rounded: a zoom rounded up makes the page larger than the room it was fitted to.
    core.SetZoomPercent(old.cx * z / 100, old.cy * z / 100);
    if (fit == Fit::Page) {
        const CRect rcPage = core.GetModelPageRect();
        if (bCentre) {
            // The new zoom is drawn whether or not the centred page needs a scroll.
            core.CenterOnPage(rcPage);
            InvalidateWhole(core);
        } else
            core.ScrollToShowRect(&rcPage);
    } else {
        // Half the margin less 23 pixels on the fitted axis, in logical units of that axis,
        // becomes the scroll position there.
        CSize o = core.GetPageMargin();
        o = CSize(o.cx / 2 - 23, o.cy / 2 - 23);
        core.DPtoLP(&o);
        const LONG d = fit == Fit::Width ? o.cx : o.cy;
        if (d != 0) {
            CPoint pos = core.GetScrollPosition();
            (fit == Fit::Width ? pos.x : pos.y) = d;
            core.SetScrollPositionPt(pos);
            InvalidateWhole(core);
            core.m_bScrolled = TRUE;
            FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(&core), 100);
        }
    }
    core.PushZoomState();
}

void CFOViewCore::ZoomToFitPage() { FitZoom(*this, Fit::Page); }
void CFOViewCore::FitPageToWindow() { FitZoom(*this, Fit::Page, true); }

void CFOViewCore::CenterOnPage(const CRect& rc)
{
    if (!m_pModel)
        return;
    // Where the rectangle is on the screen and where its centred place is, beside the rulers.
    CRect rcClient;
    GetCanvasClientRect(rcClient);
    if (IsRulerShown()) {
        rcClient.left += GetRulerThickness();
        rcClient.top += GetRulerThickness();
    }
    CPoint tl = rc.TopLeft(), br = rc.BottomRight();
    LPtoDPPoint(&tl);
    LPtoDPPoint(&br);
    const CRect now(tl, br);
    CSize d((now.left + now.right) / 2 - rcClient.CenterPoint().x, (now.top + now.bottom) / 2 - rcClient.CenterPoint().y);
    DPtoLP(&d);
    d.cy *= m_nYDirection;
    // Kept inside the canvas, the page and its margins; a view larger than that keeps the origin.
    CSize margin = GetPageMargin();
    DPtoLP(&margin);
    const CSize v = GetVisibleSize(), s = GetPageSize();
    const CPoint o = GetCanvasOrigin(), pos = GetScrollPosition();
    const CPoint to(std::max<LONG>(o.x, std::min<LONG>(pos.x + d.cx, o.x + s.cx + margin.cx - v.cx)),
                    std::max<LONG>(o.y, std::min<LONG>(pos.y + d.cy, o.y + s.cy + margin.cy - v.cy)));
    if (to != pos) {
        ScrollByOffset(to.x - pos.x, to.y - pos.y);
        InvalidateWhole(*this);
    }
}
void CFOViewCore::ZoomToFitWidth() { FitZoom(*this, Fit::Width); }
void CFOViewCore::ZoomToFitHeight() { FitZoom(*this, Fit::Height); }

void CFOViewCore::ZoomToSelection()
{
    m_nZoomMode = 1;
    if (m_listSelected.IsEmpty() || !m_pModel)
        return;
    CRect rc = m_pModel->GetCompListBounds(&m_listSelected, nullptr);
    rc.InflateRect(5, 5);
    ZoomToRect(rc);
}

void CFOViewCore::SetZoomPercentDirect(int nPercent, int, const BOOL* pbCentre)
{
    const CPoint m = PageCentredCentre(*this);
    m_nZoomMode = 1;
    EndInplaceEdit();
    if (nPercent >= m_nMinZoom && nPercent <= m_nMaxZoom) {
        EraseGuideMarks(TRUE);
        m_dScaleX = m_dScaleY = 100.0 / nPercent;
        UpdateRulerExtents();
        UpdateScrollBarPos();
        OnPageFormChanged();
    }
    if (pbCentre && *pbCentre)
        ScrollToShowPoint(m.x, m.y);
    PushZoomState();
}

void CFOViewCore::GetZoomedExtentRatio(double* pdRatioX, double* pdRatioY)
{
    auto ratio = [](int nWindow, double dScale, int nViewport) {
        if (nViewport == 0)
            return 1.0;
        return std::max(1, static_cast<int>(nWindow * dScale)) / static_cast<double>(nViewport);
    };
    if (pdRatioX)
        *pdRatioX = ratio(m_sizeWindowExt.cx, m_dScaleX, m_sizeViewportExt.cx);
    if (pdRatioY)
        *pdRatioY = ratio(m_sizeWindowExt.cy, m_dScaleY, m_sizeViewportExt.cy);
}

int CFOViewCore::AdjustFontPointSize(double* pdPointSize)
{
    if (!pdPointSize || m_nMapMode == MM_TEXT || m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC)
        return m_nMapMode;
    // Mapped without the zoom: the size does not follow the canvas's zoom.
    FOCanvasClientDC dc(this, FALSE);
    PrepareDC(dc.Get(), FALSE);
    const double s = *pdPointSize;
    // Halves round away from zero.
    CPoint pts[2] = {CPoint(static_cast<int>(std::lround(dc->GetDeviceCaps(LOGPIXELSX) * s / 72.0)),
                            static_cast<int>(std::lround(dc->GetDeviceCaps(LOGPIXELSY) * s / 72.0))),
                     CPoint(0, 0)};
    dc->DPtoLP(pts, 2);
    const int h = std::abs(pts[0].y - pts[1].y);
    if (h != 0)
        *pdPointSize = s * s / h + 2;
    return m_nMapMode;
}
