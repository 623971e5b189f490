// The canvas geometry: DC preparation, conversions, scroll position, zoom, extents and the
// layout after a size change.
#include "foviewcore.h"

#include "dc.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "support/foglobals.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by all views in the process: it holds the mode last passed to SetMapModeValue on any of
// them, not that of a given view.
int g_nCurrentMapMode = MM_ANISOTROPIC;

// A window extent of 0 would make the mapping unusable, so a result that truncates to 0 becomes 1:
// 100 * 0.004 = 0.4 gives 1.
int TruncNonZero(double d)
{
    const int n = static_cast<int>(d);
    return n == 0 ? 1 : n;
}

// 96 stands in when the global resources hold no positive resolution, which also keeps later
// divisions from meeting a zero.
int ScreenDpiX() { return FOGetGlobalResources().m_nLogPixelsX > 0 ? FOGetGlobalResources().m_nLogPixelsX : 96; }
int ScreenDpiY() { return FOGetGlobalResources().m_nLogPixelsY > 0 ? FOGetGlobalResources().m_nLogPixelsY : 96; }

}  // namespace

int FOGetCurrentMapMode() { return g_nCurrentMapMode; }

// ---------------------------------------------------------------------------------------
// Host window

void CFOViewCore::GetCanvasClientRect(CRect& rect)
{
    rect.SetRectEmpty();
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->GetClientRect(&rect);
    // The rectangle is one pixel larger on each side than the client area: 800 wide becomes -1 to
    // 801. Without a window the result is -1 to 1, not empty.
    rect.InflateRect(1, 1);
}

void CFOViewCore::UpdateScrollBarPos()
{
    if (!m_pHostWnd || !m_pHostWnd->GetSafeHwnd())
        return;
    // Converted as a size, not as a point: the scroll position is itself the window origin, and a
    // point conversion would subtract it again.
    CSize pos(m_ptScroll.x, m_ptScroll.y);
    LPtoDP(&pos);
    m_pHostWnd->SetScrollPos(SB_HORZ, pos.cx, TRUE);
    m_pHostWnd->SetScrollPos(SB_VERT, pos.cy, TRUE);
}

// ---------------------------------------------------------------------------------------
// DC preparation

void CFOViewCore::PrepareDC(CDC* pDC, BOOL bApplyZoom)
{
    if (!m_pModel || !pDC)
        return;
    pDC->SetMapMode(m_nMapMode);
    // The logical point at the scroll position lands on the viewport origin set at the end; this
    // is what makes the canvas scroll.
    pDC->SetWindowOrg(m_ptScroll.x, m_ptScroll.y);
    CPoint origin = GetPageOrigin();
    const CSize margin = GetPageMargin();

    CSize wExt, vExt;
    // Windows ignores extent changes in the fixed modes, so the stored extents apply only to these
    // two.
    if (m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) {
        wExt = m_sizeWindowExt;
        vExt = m_sizeViewportExt;
    } else {
        // The fixed mode's scaling stays while the extents become settable.
        pDC->SetMapMode(MM_ANISOTROPIC);
        wExt = pDC->GetWindowExt();
        vExt = pDC->GetViewportExt();
    }
    // Direction 1 needs both extents to have the same sign, or y would run upwards: -100 against
    // 100 becomes 100 against 100.
    if (m_nYDirection == 1) {
        if (wExt.cy < 0 && vExt.cy > 0)
            wExt.cy = -wExt.cy;
        else if (vExt.cy < 0 && wExt.cy > 0)
            vExt.cy = -vExt.cy;
    }
    const double dSavedX = m_dScaleX, dSavedY = m_dScaleY;
    const double sx = m_bTrueSize ? 1.0 : m_dScaleX, sy = m_bTrueSize ? 1.0 : m_dScaleY;
    // The scale is the inverse of the zoom. At 200 percent it is 0.5, so a window extent of 100
    // becomes 50 and each logical unit covers twice the pixels.
    if (bApplyZoom) {
        wExt.cx = TruncNonZero(wExt.cx * sx);
        wExt.cy = TruncNonZero(wExt.cy * sy);
    }
    if (m_nMapMode == MM_TEXT || m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) {
        const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
        // The ratio of the two resolutions goes into both extents: a viewport extent of 1 scaled
        // on its own (300 / 96 truncated to 3) would draw a printed page 4% small.
        if (dpiX > 0 && dpiX != ScreenDpiX()) {
            vExt.cx *= dpiX;
            wExt.cx *= ScreenDpiX();
        }
        if (dpiY > 0 && dpiY != ScreenDpiY()) {
            vExt.cy *= dpiY;
            wExt.cy *= ScreenDpiY();
        }
    }
    const BOOL bPrinting = pDC->IsPrinting();
    if (bPrinting) {
        if (const CFOFormProperties* pForm = m_pModel->GetFormProperties()) {
            // A larger window extent makes the output smaller, so a print scale of 2.0 prints at
            // half size.
            wExt.cx = static_cast<int>(wExt.cx * pForm->m_fPrintXScale);
            wExt.cy = static_cast<int>(wExt.cy * pForm->m_fPrintYScale);
        }
    }
    // The window extent must be set before the viewport extent, since MM_ISOTROPIC adjusts the
    // latter to fit. Both must be in place before the page is measured below.
    pDC->SetWindowExt(wExt.cx, wExt.cy);
    pDC->SetViewportExt(vExt.cx, vExt.cy);

    if (!bPrinting && !m_bTrueSize) {
        if (IsCenterPage()) {
            CRect rcClient;
            GetCanvasClientRect(rcClient);
            const int nAvailX = rcClient.Width() - 23, nAvailY = rcClient.Height() - 23;
            CSize page = GetPageSize();
            // The page is measured with the final extents, so the centring follows the zoom. For a
            // client 1000 pixels wide nAvailX is 1002 - 23 = 979; a page of 500 plus a margin of
            // 120 moves the origin by (979 - 620) / 2 = 179.
            pDC->LPtoDP(&page);
            page.cx += margin.cx;
            page.cy += margin.cy;
            if (page.cx < nAvailX)
                origin.x += (nAvailX - page.cx) / 2;
            if (page.cy < nAvailY)
                origin.y += m_nYDirection == -1 ? -(nAvailY - page.cy) / 2 : (nAvailY - page.cy) / 2;
        }
        // Half of the margin goes before the page and the rest remains after it, so 120 shifts the
        // page by 60. With y running upwards the vertical shift changes sign.
        origin.x += static_cast<int>(margin.cx * 0.5);
        origin.y += static_cast<int>(margin.cy * (m_nYDirection == -1 ? -0.5 : 0.5));
    } else if (bPrinting) {
        origin.x -= 4;
        origin.y -= 4;
    }
    pDC->SetViewportOrg(origin.x, origin.y);
    m_dScaleX = dSavedX;
    m_dScaleY = dSavedY;
}

// ---------------------------------------------------------------------------------------
// Conversions

void CFOViewCore::DPtoLP(SIZE* pSize)
{
    // The size form only scales; the point and rectangle forms also take the scroll position and
    // the origin into account. Lengths such as margins must come through here.
    FOCanvasClientDC dc(this, TRUE);
    dc->DPtoLP(pSize);
}

void CFOViewCore::DPtoLPRect(RECT* pRect)
{
    FOCanvasClientDC dc(this, TRUE);
    dc->DPtoLP(pRect);
}

void CFOViewCore::DPtoLPPoints(POINT* pPoints, int nCount)
{
    FOCanvasClientDC dc(this, TRUE);
    dc->DPtoLP(pPoints, nCount);
}

void CFOViewCore::LPtoDP(SIZE* pSize)
{
    FOCanvasClientDC dc(this, TRUE);
    dc->LPtoDP(pSize);
}

void CFOViewCore::LPtoDPRectRaw(RECT* pRect)
{
    // The corners are left as the mapping gives them, so top can end up below bottom. LPtoDPRect
    // is the variant that puts them in order.
    FOCanvasClientDC dc(this, TRUE);
    dc->LPtoDP(pRect);
}

void CFOViewCore::LPtoDPPoints(POINT* pPoints, int nCount)
{
    FOCanvasClientDC dc(this, TRUE);
    dc->LPtoDP(pPoints, nCount);
}

void CFOViewCore::LPtoDPRect(RECT* pRect)
{
    if (!pRect)
        return;
    LPtoDPRectRaw(pRect);
    CRect rc(*pRect);
    rc.NormalizeRect();
    *pRect = rc;
}

// ---------------------------------------------------------------------------------------
// Page extents in device units

CSize CFOViewCore::GetPageDeviceSize()
{
    // Without a model a nominal size is returned, so callers get something other than zero.
    if (!m_pModel)
        return CSize(100, 100);
    CSize size = m_pModel->GetExtentRect().Size();
    LPtoDP(&size);
    return size;
}

CSize CFOViewCore::GetTotalDeviceSize()
{
    if (!m_pModel)
        return CSize(100, 100);
    const CSize margin = GetPageMargin();
    const CSize size = GetPageDeviceSize();
    // The margin is already in pixels and is added after the conversion, so it does not change
    // with the zoom: a page of 800 pixels gives 920.
    return CSize(size.cx + margin.cx, size.cy + margin.cy);
}

void CFOViewCore::GetPageLayoutMetrics(POINT* pExtent, RECT* pMargins, RECT* pPage, SIZE* pPageSize, SIZE* pPaperSize)
{
    // Without a model none of the outputs is written, so callers must give their variables initial
    // values.
    if (!m_pModel)
        return;
    CRect page = GetModelPageRect();
    CRect margins(8, 8, 8, 8);
    if (m_pModel->GetLayoutOptionA()) {
        const CFOFormProperties* pForm = m_pModel->GetFormProperties();
        margins = pForm && pForm->m_nFormType == 102 ? CRect(14, 35, 14, 14) : CRect(14, 14, 14, 14);
    }
    // The extent stays at zero unless the page is centred. It is in device units and, unlike the
    // other outputs, is not divided by the scale below.
    CPoint extent(0, 0);
    if (IsCenterPage()) {
        const CSize margin = GetPageMargin();
        CSize size = page.Size();
        LPtoDP(&size);
        extent = CPoint(margin.cx + size.cx, margin.cy + size.cy);
    }
    CSize pageSize = page.Size();
    CSize paperSize(11898, 16819);
    // Dividing by the scale applies the zoom: at 200 percent the scale is 0.5 and a margin of 8
    // becomes 16. Fractions are dropped.
    auto x = [this](LONG v) { return static_cast<LONG>(v / m_dScaleX); };
    auto y = [this](LONG v) { return static_cast<LONG>(v / m_dScaleY); };
    page = CRect(x(page.left), y(page.top), x(page.right), y(page.bottom));
    margins = CRect(x(margins.left), y(margins.top), x(margins.right), y(margins.bottom));
    pageSize = CSize(x(pageSize.cx), y(pageSize.cy));
    paperSize = CSize(x(paperSize.cx), y(paperSize.cy));
    if (pExtent)
        *pExtent = extent;
    if (pMargins)
        *pMargins = margins;
    if (pPage)
        *pPage = page;
    if (pPageSize)
        *pPageSize = pageSize;
    if (pPaperSize)
        *pPaperSize = paperSize;
}

// ---------------------------------------------------------------------------------------
// Scroll position and visible area

CPoint CFOViewCore::SetScrollPosition(int x, int y)
{
    const CPoint old = m_ptScroll;
    // The ruler marks go while the rulers still map as they were drawn.
    if (old != CPoint(x, y))
        EraseGuideMarks(TRUE);
    // The position is taken as given, with no limits and no repaint. ScrollByClamped applies the
    // limits, and callers invalidate afterwards.
    m_ptScroll = CPoint(x, y);
    UpdateScrollBarPos();
    return old;
}

CPoint CFOViewCore::ScrollByOffset(int dx, int dy)
{
    if (dx != 0 || dy != 0)
        SetScrollPosition(m_ptScroll.x + dx, m_ptScroll.y + dy);
    // This is the new position, whereas SetScrollPosition returns the old one.
    return m_ptScroll;
}

CSize CFOViewCore::GetVisibleSize()
{
    CSize size = GetPageExtentSize();
    DPtoLP(&size);
    // The height takes the sign of the y direction, so it is negative when y runs upwards. Code
    // that adds it to a scroll position then moves the right way.
    size.cy *= m_nYDirection;
    return size;
}

CRect CFOViewCore::GetVisibleRect()
{
    const CSize size = GetVisibleSize();
    CRect rc(m_ptScroll.x, m_ptScroll.y, m_ptScroll.x + size.cx, m_ptScroll.y + size.cy);
    // With a direction of -1, a scroll position of 0 and a height of 400, the bottom is -400;
    // normalizing gives -400 to 0.
    rc.NormalizeRect();
    return rc;
}

CPoint CFOViewCore::GetVisibleCenter()
{
    const CRect rc = GetVisibleRect();
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

void CFOViewCore::CenterOnPoint(int x, int y)
{
    EndInplaceEdit();
    const CSize size = GetVisibleSize();
    // The distance from the present corner to the one that centres the point: for x = 1000, a view
    // 400 wide and a scroll position of 300 it is 1000 - 200 - 300 = 500.
    const int dx = x - size.cx / 2 - m_ptScroll.x;
    const int dy = y - (size.cy / 2 + m_ptScroll.y);
    if (dx == 0 && dy == 0)
        return;
    // The limits in ScrollBy still hold, so a point near the edge of the page may not reach the
    // centre.
    ScrollBy(dx, dy);
    // The recalculation moves the model's update area to the new view; without it newly exposed
    // parts would be clipped away.
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, TRUE, &bRecalc);
}

CRect CFOViewCore::GetVisibleRectInUnits()
{
    const CRect rc = GetVisibleRect();
    if (!m_pModel)
        return rc;
    // Logical units into points (the reverse of ConvertToPixelsX).
    auto convert = [this](LONG v, int nAxis) {
        double d = v;
        m_pModel->LogicalToUnit(8, d, nAxis);
        // Truncated; the small allowance keeps a whole result from falling one short.
        const double h = d * 100.0;
        // The clamp comes before the cast because converting a double outside the range of LONG is
        // undefined.
        return static_cast<LONG>(std::clamp(h + (h < 0.0 ? -1e-6 : 1e-6), -2.0e9, 2.0e9));
    };
    return CRect(convert(rc.left, 0), convert(rc.top, 1), convert(rc.right, 0), convert(rc.bottom, 1));
}

CPoint CFOViewCore::OffsetPageExtent(int dx, int dy)
{
    const CPoint old = m_rcPageExtent.TopLeft();
    m_rcPageExtent.OffsetRect(dx, dy);
    return old;
}

void CFOViewCore::SetExtraInsets(const CRect& rcInsets)
{
    // Only the change from the previous insets is applied, so setting the same insets twice moves
    // nothing. Going from 10 to 15 on the left moves that edge by 5.
    m_rcPageExtent.left += rcInsets.left - m_rcExtraInsets.left;
    m_rcPageExtent.top += rcInsets.top - m_rcExtraInsets.top;
    m_rcPageExtent.right -= rcInsets.right - m_rcExtraInsets.right;
    m_rcPageExtent.bottom -= rcInsets.bottom - m_rcExtraInsets.bottom;
    m_rcExtraInsets = rcInsets;
}

BOOL CFOViewCore::FitExtentToModel()
{
    if (!m_pModel)
        return FALSE;
    const CRect rcCanvas = m_pModel->GetExtentRect();
    SetScrollPosition(rcCanvas.left, rcCanvas.top);
    CSize size = rcCanvas.Size();
    LPtoDP(&size);
    // The page extent excludes the margins: a canvas 800 pixels wide with margins of 20 on each
    // side leaves 760.
    m_rcPageExtent.right = m_rcPageExtent.left + size.cx - m_rcMargins.right - m_rcMargins.left;
    m_rcPageExtent.bottom = m_rcPageExtent.top + size.cy - m_rcMargins.bottom - m_rcMargins.top;
    return TRUE;
}

CRect CFOViewCore::ScrollBy(int dx, int dy)
{
    // The position changes first, so a window that handles the broadcast reads the new one. The
    // message carries the host window to tell views apart.
    const CRect rc = ScrollByClamped(dx, dy);
    FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(m_pHostWnd), 0);
    return rc;
}

CRect CFOViewCore::ScrollByClamped(int dx, int dy)
{
    const CRect v = GetVisibleRect();
    CSize margin = GetPageMargin();
    // The margin is in pixels while the page size and the origin are logical, so it is converted
    // before the limits are added up.
    DPtoLP(&margin);
    const CSize s = GetPageSize();
    const CPoint o = GetCanvasOrigin();
    const int maxX = o.x + s.cx + margin.cx, maxY = o.y + s.cy + margin.cy;
    // The lower bound last: a view larger than the area stays on the canvas origin.
    if (v.bottom + dy > maxY)
        dy = maxY - v.bottom;
    if (v.top + dy < o.y)
        dy = o.y - v.top;
    if (v.right + dx > maxX)
        dx = maxX - v.right;
    if (v.left + dx < o.x)
        dx = o.x - v.left;
    ScrollByOffset(dx, dy);
    // Set even when the limits reduced the movement to nothing. ScrollToDevicePos clears it again.
    m_bScrolled = TRUE;
    return GetVisibleRect();
}

void CFOViewCore::ScrollLineBack(int nAxis)
{
    const CSize size = GetVisibleSize();
    // A line is 1/45 of the width or 1/25 of the height, so it follows the zoom: 900 units give
    // 20. Integer division makes it 0 for a view under 45 units wide.
    ScrollBy(nAxis == 0 ? -(size.cx / 45) : 0, nAxis == 0 ? 0 : -(size.cy / 25));
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, TRUE, &bRecalc);
}

void CFOViewCore::ScrollLineForward(int nAxis)
{
    const CSize size = GetVisibleSize();
    // The height carries the sign of the y direction, so "forward" is down the page whichever way
    // y runs.
    ScrollBy(nAxis == 0 ? size.cx / 45 : 0, nAxis == 0 ? 0 : size.cy / 25);
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, TRUE, &bRecalc);
}

void CFOViewCore::ScrollPageBack(int nAxis)
{
    const CSize size = GetVisibleSize();
    // A page is the whole visible size with no overlap; near the edge ScrollBy shortens it.
    ScrollBy(nAxis == 0 ? -size.cx : 0, nAxis == 0 ? 0 : -size.cy);
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, TRUE, &bRecalc);
}

void CFOViewCore::ScrollPageForward(int nAxis)
{
    const CSize size = GetVisibleSize();
    ScrollBy(nAxis == 0 ? size.cx : 0, nAxis == 0 ? 0 : size.cy);
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, TRUE, &bRecalc);
}

void CFOViewCore::ScrollToDevicePos(int x, int y)
{
    // The reverse of UpdateScrollBarPos: pixels become a logical length. The position is not
    // clamped here, so x and y have to lie within the scroll range.
    CSize pos(x, y);
    DPtoLP(&pos);
    SetScrollPosition(pos.cx, pos.cy);
    const BOOL bRecalc = TRUE;
    // The repaint is queued and not forced, unlike in the line and page steps.
    InvalidateDocRect(FALSE, FALSE, &bRecalc);
    m_bScrolled = FALSE;
    FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(m_pHostWnd), 0);
}

// ---------------------------------------------------------------------------------------
// Scale and zoom

CSize CFOViewCore::SetScale(double sx, double sy)
{
    // The marks must be erased while the old scale still holds, or they would be looked for in the
    // wrong place.
    if (sx != m_dScaleX || sy != m_dScaleY)
        EraseGuideMarks(TRUE);
    m_dScaleX = sx;
    m_dScaleY = sy;
    RecalcPageRect();
    UpdateScrollBarPos();
    OnHostLayout();
    // A scale of 5.0 is a zoom of 100 / 5 = 20 percent, so this runs at 20 percent and below.
    if (sx >= 5.0)
        UpdateRulerExtents();
    UpdateHandleMetrics();
    return GetVisibleSize();
}

// The larger scale belongs to the axis with the smaller zoom: scales of 0.5 and 0.25 give 2.0, not
// 4.0.
double CFOViewCore::GetInverseScale() { return 1.0 / std::max(m_dScaleX, m_dScaleY); }

CSize CFOViewCore::SetZoomPercent(int px, int py)
{
    // A value out of range on either axis leaves both unchanged; it is not clamped. The lower
    // limit must be above zero, since it also guards the division.
    if (px >= m_nMinZoom && px <= m_nMaxZoom && py >= m_nMinZoom && py <= m_nMaxZoom)
        SetScale(100.0 / px, 100.0 / py);
    return GetVisibleSize();
}

CSize CFOViewCore::GetZoomPercent() const
{
    // Truncated; the small allowance keeps a zoom set as 100 / p from reading p - 1.
    auto percent = [](double dScale) {
        const double d = 100.0 / dScale;
        return static_cast<int>(d + (d < 0.0 ? -1e-9 : 1e-9));
    };
    return CSize(percent(m_dScaleX), percent(m_dScaleY));
}

CSize CFOViewCore::ZoomInBy(int dx, int dy)
{
    const CSize zoom = GetZoomPercent();
    // A step beyond the limit does nothing: with a maximum of 400, 390 + 25 leaves the zoom at
    // 390.
    return SetZoomPercent(zoom.cx + dx, zoom.cy + dy);
}

CSize CFOViewCore::ZoomOutBy(int dx, int dy)
{
    const CSize zoom = GetZoomPercent();
    return SetZoomPercent(zoom.cx - dx, zoom.cy - dy);
}

namespace {

// The logical point under a client point keeps its place across a zoom change when the
// scroll limits allow.
template <class Change>
void ZoomAbout(CFOViewCore& core, const POINT* pPoint, Change change)
{
    // Without a point the client origin is the fixed point of the zoom.
    CPoint before = pPoint ? CPoint(*pPoint) : CPoint(0, 0);
    core.DPtoLPPoints(&before, 1);
    const CSize old = core.GetZoomPercent();
    change();
    // A refused zoom step ends here, so it neither scrolls nor records a zoom state.
    if (core.GetZoomPercent() == old)
        return;
    CPoint after = pPoint ? CPoint(*pPoint) : CPoint(0, 0);
    core.DPtoLPPoints(&after, 1);
    // Scrolling by the difference puts the old logical point back under the pointer. With a zero
    // origin, going from 100 to 200 percent turns client x 400 from logical 400 into 200, so the
    // view scrolls by 200.
    core.ScrollBy(before.x - after.x, before.y - after.y);
    core.UpdateScrollSizes();
    const BOOL bRecalc = TRUE;
    core.InvalidateDocRect(FALSE, FALSE, &bRecalc);
    core.PushZoomState();
}

}  // namespace

void CFOViewCore::ZoomInAtPoint(const POINT* pPoint)
{
    // A nonzero mode also makes DrawPage take its area from the window's update rectangle in place
    // of the visible one.
    m_nZoomMode = 1;
    EndInplaceEdit();
    ZoomAbout(*this, pPoint, [this] {
        const CSize zoom = GetZoomPercent();
        // The ceiling of a zoom step is 2000 percent, whatever the upper limit.
        if (zoom.cx + m_nZoomStep <= 2000 && zoom.cy + m_nZoomStep <= 2000)
            ZoomInBy(m_nZoomStep, m_nZoomStep);
    });
}

void CFOViewCore::ZoomOutAtPoint(const POINT* pPoint)
{
    m_nZoomMode = 1;
    EndInplaceEdit();
    ZoomAbout(*this, pPoint, [this] {
        const CSize zoom = GetZoomPercent();
        // Both axes must stay at or above the minimum, so that unequal zooms change together or
        // not at all.
        if (zoom.cx - m_nZoomStep >= m_nMinZoom && zoom.cy - m_nZoomStep >= m_nMinZoom)
            ZoomOutBy(m_nZoomStep, m_nZoomStep);
    });
}

// ---------------------------------------------------------------------------------------
// Extents, mapping mode and page placement

CSize CFOViewCore::SetWindowExt(int cx, int cy)
{
    const CSize old = m_sizeWindowExt;
    if (!IsExtentLocked())
        m_sizeWindowExt = CSize(cx, cy);
    // Set even when the extents are locked, so the next OnDraw goes through the layout in either
    // case.
    m_bLayoutDirty = TRUE;
    return old;
}

CSize CFOViewCore::SetViewportExt(int cx, int cy)
{
    const CSize old = m_sizeViewportExt;
    if (!IsExtentLocked())
        m_sizeViewportExt = CSize(cx, cy);
    m_bLayoutDirty = TRUE;
    return old;
}

int CFOViewCore::SetMapModeValue(int nMode)
{
    const int old = m_nMapMode;
    m_nMapMode = nMode;
    // The mode is kept in the view, the model and the process-wide value; assigning m_nMapMode
    // alone would leave them apart.
    if (m_pModel)
        m_pModel->SetMeasureUnitValue(nMode);
    g_nCurrentMapMode = nMode;
    return old;
}

BOOL CFOViewCore::ConvertSizeFromMapMode(int nMode, int* pcx, int* pcy)
{
    // The two scalable modes have no fixed unit to convert from. On FALSE the values are left as
    // they were.
    if (!pcx || !pcy || nMode == m_nMapMode || nMode == MM_ISOTROPIC || nMode == MM_ANISOTROPIC)
        return FALSE;
    const int dpiX = ScreenDpiX(), dpiY = ScreenDpiY();
    // Twips, 1440 to the inch, are the common step between modes, and MulDiv rounds to nearest.
    // From MM_TEXT at 96 dpi, 100 pixels are 1500 twips, which is 265 in MM_LOMETRIC.
    auto toTwips = [&](int v, int dpi) {
        switch (nMode) {
        case MM_TEXT: return MulDiv(v, 1440, dpi);
        case MM_LOMETRIC: return MulDiv(v, 1440, 254);
        case MM_HIMETRIC: return MulDiv(v, 1440, 2540);
        case MM_LOENGLISH: return MulDiv(v, 1440, 100);
        case MM_HIENGLISH: return MulDiv(v, 1440, 1000);
        default: return v;
        }
    };
    auto fromTwips = [&](int v, int dpi, int wExt, int vExt) {
        switch (m_nMapMode) {
        case MM_TEXT: return MulDiv(v, dpi, 1440);
        case MM_LOMETRIC: return MulDiv(v, 254, 1440);
        case MM_HIMETRIC: return MulDiv(v, 2540, 1440);
        case MM_LOENGLISH: return MulDiv(v, 100, 1440);
        case MM_HIENGLISH: return MulDiv(v, 1000, 1440);
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC: {
            int px = MulDiv(v, dpi, 1440);
            // Pixels are turned into logical units by the stored extents alone, without the zoom.
            // A zero viewport extent would divide by zero, so the pixel value is then kept.
            if (vExt != 0)
                px = px * wExt / vExt;
            return px;
        }
        default: return v;
        }
    };
    *pcx = fromTwips(toTwips(*pcx, dpiX), dpiX, m_sizeWindowExt.cx, m_sizeViewportExt.cx);
    *pcy = fromTwips(toTwips(*pcy, dpiY), dpiY, m_sizeWindowExt.cy, m_sizeViewportExt.cy);
    return TRUE;
}

void CFOViewCore::SetMargins(const CRect& rcMargins)
{
    // The outer rectangle stays fixed and the page extent is refitted inside it. With an outer
    // range of 0 to 1000, margins going from 20 to 50 change the extent from 20..980 to 50..950.
    const CRect c(m_rcPageExtent.left - m_rcMargins.left, m_rcPageExtent.top - m_rcMargins.top,
                  m_rcPageExtent.right + m_rcMargins.right, m_rcPageExtent.bottom + m_rcMargins.bottom);
    m_rcPageExtent = CRect(c.left + rcMargins.left, c.top + rcMargins.top, c.right - rcMargins.right, c.bottom - rcMargins.bottom);
    m_rcMargins = rcMargins;
}

CPoint CFOViewCore::SetPageOrigin(int x, int y)
{
    const CPoint old = GetPageOrigin();
    // Only the left and top edges move; right and bottom stay, so the extent changes size as well.
    // OffsetPageExtent is the one that moves it whole.
    m_rcPageExtent.left = x + m_rcMargins.left;
    m_rcPageExtent.top = y + m_rcMargins.top;
    UpdateScrollBarPos();
    return old;
}

CSize CFOViewCore::GetPageMargin()
{
    if (!m_pModel || m_pModel->GetLayoutOptionA())
        return CSize(0, 0);
    // In pixels, and the total for both sides of an axis: PrepareDC puts half of it before the
    // page.
    return CSize(120, 120);
}

CSize CFOViewCore::GetPageSize() { return m_pModel ? m_pModel->GetExtentRect().Size() : CSize(0, 0); }

CPoint CFOViewCore::GetCanvasOrigin() { return m_pModel ? m_pModel->GetExtentRect().TopLeft() : CPoint(0, 0); }

// ---------------------------------------------------------------------------------------
// Layout after a size change

CSize CFOViewCore::OnCanvasSize(int cx, int cy)
{
    const CSize old = m_rcPageExtent.Size();
    // A minimized window reports 0 by 0; the extent and the buffer are kept for when it is
    // restored.
    if (cx == 0 && cy == 0)
        return old;
    const int nWidth = cx - m_rcMargins.right - m_rcMargins.left;
    const int nHeight = cy - m_rcMargins.bottom - m_rcMargins.top;
    m_rcPageExtent.right = m_rcPageExtent.left + nWidth;
    m_rcPageExtent.bottom = m_rcPageExtent.top + nHeight;
    // The buffer is replaced only when it has become too small, so shrinking the window keeps the
    // larger one. The old objects must go first, as CreateOffscreenBuffer refuses while they
    // exist.
    if (m_bDoubleBuffer && (!m_pOffscreenDC || IsOffscreenTooSmall())) {
        DeselectOffscreenObjects();
        CreateOffscreenBuffer();
    }
    RecalcPageRect();
    UpdateScrollBarPos();
    OnHostLayout();
    return old;
}

CSize CFOViewCore::RecalcLayout(int cx, int cy)
{
    // Read before the change: the caller gets the visible size from before the new layout.
    const CSize visible = GetVisibleSize();
    OnCanvasSize(cx, cy);
    UpdateScrollBarPos();
    OnHostLayout();
    return visible;
}
