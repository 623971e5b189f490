// Zoom commands: by a step, to a percentage, to a rectangle, and the fits of the page.
#include "foviewcore.h"

#include "dc.h"
#include "page/fodatamodel.h"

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

void CFOViewCore::ZoomToRect(CRect rc)
{
    m_nZoomMode = 1;
    EndInplaceEdit();
    const CRect page = GetModelPageRect();
    const CSize visible = GetVisibleSize();
    const long long w = std::max<LONG>(1, rc.Width()), h = std::max<LONG>(1, rc.Height());
    const long long zx = std::llabs(visible.cx * 100LL / w), zy = std::llabs(visible.cy * 100LL / h);
    const int z = static_cast<int>(std::clamp<long long>(std::min(zx, zy), m_nMinZoom, m_nMaxZoom));
    // Relative to the zoom in force, rounded: 50 at 100 percent is 50 percent.
    const CSize old = GetZoomPercent();
    SetZoomPercent(static_cast<int>(std::lround(old.cx * z / 100.0)), static_cast<int>(std::lround(old.cy * z / 100.0)));

    const CPoint pos = GetScrollPosition();
    const CSize now = GetVisibleSize();
    int dx = (rc.left - pos.x) - (now.cx - rc.Width()) / 2;
    int dy = (rc.top - pos.y) - (now.cy - rc.Height()) / 2;
    if (pos.x + now.cx + dx > page.right)
        dx = page.right - pos.x - now.cx;
    if (pos.x + dx < page.left)
        dx = page.left - pos.x;
    if (pos.y + now.cy + dy > page.bottom)
        dy = page.bottom - pos.y - now.cy;
    if (pos.y + dy < page.top)
        dy = page.top - pos.y;
    CSize margin = GetPageMargin();
    DPtoLP(&margin);
    dx += static_cast<int>(margin.cx * 0.5);
    dy += static_cast<int>(margin.cy * 0.5);
    if (dx != 0 || dy != 0) {
        ScrollByOffset(dx, dy);
        const BOOL bWhole = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bWhole);
    }
    PushZoomState();
}

namespace {

enum class Fit { Page, Width, Height };

}  // namespace

static void FitZoom(CFOViewCore& core, Fit fit)
{
    if (fit != Fit::Page)
        core.m_nZoomMode = 1;
    const BOOL bLock = core.SetUpdateLock(TRUE);
    core.EndInplaceEdit();
    core.SetUpdateLock(bLock);
    const int t = core.GetRulerThickness();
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
    core.SetZoomPercent(static_cast<int>(std::lround(old.cx * z / 100.0)), static_cast<int>(std::lround(old.cy * z / 100.0)));
    core.PushZoomState();
}

void CFOViewCore::ZoomToFitPage() { FitZoom(*this, Fit::Page); }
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
    FOCanvasClientDC dc(this, TRUE);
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
