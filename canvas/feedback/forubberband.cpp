// Rubber bands and guide feedback of the canvas: the creation, selection, zoom and cell bands,
// the marker square and the guide lines, drawn by NOT-XOR into the window's overlay through a
// client DC in device units, so that drawing the same figure twice removes it.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "geometry/fopgeom.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "table/fotableshape.h"
#include "windc.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The band modes: selection band, zoom band and the cell-range band.
bool RbbIsBandMode(int nMode, bool bWithMode3)
{
    return nMode == 1 || nMode == 2 || nMode == 4 || nMode == 5 || nMode == 150 || (bWithMode3 && nMode == 3);
}

// The rectangle from the press point to the point, normalised, right and bottom grown by 1.
CRect RbbBandRect(const CPoint& ptPress, const CPoint& pt)
{
    CRect r(ptPress, pt);
    r.NormalizeRect();
    ++r.right;
    ++r.bottom;
    return r;
}

CPoint RbbCentre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

void RbbLine(CDC* pDC, const CPoint& a, const CPoint& b)
{
    pDC->MoveTo(a);
    pDC->LineTo(b);
}

}  // namespace

FOOverlayDC::FOOverlayDC(CFOViewCore* pCore, BOOL bPrepare)
{
    CWnd* pWnd = pCore ? pCore->GetCanvasWnd() : nullptr;
    if (pWnd && pWnd->GetSafeHwnd())
        m_pDC = std::make_unique<CClientDC>(pWnd);
    else
        m_pDC = std::make_unique<CImageDC>(1, 1);
    if (bPrepare && pCore)
        pCore->PrepareDC(m_pDC.get(), TRUE);
}

FOOverlayDC::~FOOverlayDC() = default;

FOPSimplePolygon FOBuildRoundRectPolygon(const CRect& rect, int nRadius)
{
    const FOPRect r(rect);
    const FOPSimplePolygon p(r, nRadius, nRadius);
    const LONG n = p.GetPointCount();
    FOPSimplePolygon q;
    if (n < 2)
        return q;
    q.SetSize(n + 1);
    // The outline starts and ends at the bottom centre; after the last point, which repeats P[0],
    // it goes on at P[1]. A rectangle too narrow to round has five points and starts at P[0].
    LONG j = std::max<LONG>(0, nRadius == 0 ? n - 2 : n - 5);
    for (LONG i = 1; i < n; ++i) {
        q.GetPointForWrite(i) = p.GetPoint(j);
        q.SetFlag(i, p.GetFlag(j));
        j = j + 1 < n ? j + 1 : 1;
    }
    const FOPPoint bottom = r.BottomCenter();
    q.GetPointForWrite(0) = bottom;
    q.GetPointForWrite(n) = bottom;
    q.SetFlag(0, 0);
    q.SetFlag(n, 0);
    return q;
}

// ---------------------------------------------------------------------------------------
// The band DC

void CFOViewCore::PrepareRubberBandDC(CDC* pDC)
{
    if (!pDC)
        return;
    m_nBandSavedDC = pDC->SaveDC();
    pDC->SelectObject(RbbIsBandMode(m_nTrackMode, false) ? GetRubberBandPen() : GetOutlinePen());
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(NULL_BRUSH);
}

void CFOViewCore::RestoreRubberBandDC(CDC* pDC)
{
    if (pDC)
        pDC->RestoreDC(m_nBandSavedDC);
}

void CFOViewCore::PrepareFilledBandDC(CDC* pDC)
{
    if (!pDC)
        return;
    m_nBandSavedDC = pDC->SaveDC();
    pDC->SelectObject(GetRubberBandPen());
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(BLACK_BRUSH);
}

// ---------------------------------------------------------------------------------------
// Bands

namespace {

// The point through logical units, clamped into the page when the page limits drawing.
CPoint RbbClampDevice(CFOViewCore& core, const CPoint& ptDevice)
{
    POINT p = ptDevice;
    core.DPtoLPPoints(&p, 1);
    core.ClampPointsToPage(0, &p, 1);
    core.LPtoDPPoints(&p, 1);
    return p;
}

// The band's position and size in the status texts.
void RbbStatusTexts(CFOViewCore& core, const CRect& r)
{
    POINT t = r.TopLeft();
    core.DPtoLPPoints(&t, 1);
    SIZE z{r.Width(), r.Height()};
    core.DPtoLP(&z);
    const int x = t.x, y = t.y, cx = z.cx, cy = z.cy, nAngle = 0;
    core.FormatPositionText(&x, &y);
    core.FormatSizeText(&cx, &cy, &nAngle);
}

}  // namespace

void CFOViewCore::DrawEllipseRubberBand(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint pt = RbbClampDevice(*this, ptDevice);
    FOOverlayDC dc(this, FALSE);
    PrepareRubberBandDC(dc.Get());
    CRect r = RbbBandRect(m_ptCreateAnchor, pt);
    // Tool 274 draws a circle by its radius.
    const bool bRadius = m_nDrawShapeType == 274;
    if (m_bDrawFromCenter || bRadius) {
        FOMirrorAboutPress(r, m_ptCreateAnchor, pt);
        const CPoint c = RbbCentre(r);
        if (bRadius) {
            const double dx = pt.x - c.x, dy = pt.y - c.y;
            const int nRadius = FORound(std::sqrt(dx * dx + dy * dy));
            dc.Get()->Ellipse(c.x - nRadius, c.y - nRadius, c.x + nRadius, c.y + nRadius);
        } else {
            dc.Get()->Ellipse(&r);
        }
        RbbLine(dc.Get(), c, pt);
    } else {
        dc.Get()->Ellipse(&r);
    }
    RestoreRubberBandDC(dc.Get());
    RbbStatusTexts(*this, r);
}

void CFOViewCore::DrawRectRubberBand(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint pt = RbbClampDevice(*this, ptDevice);
    FOOverlayDC dc(this, FALSE);
    PrepareRubberBandDC(dc.Get());
    CRect r = RbbBandRect(m_ptCreateAnchor, pt);
    if (m_bDrawFromCenter) {
        FOMirrorAboutPress(r, m_ptCreateAnchor, pt);
        dc.Get()->Rectangle(&r);
        RbbLine(dc.Get(), RbbCentre(r), pt);
    } else {
        dc.Get()->Rectangle(&r);
    }
    RestoreRubberBandDC(dc.Get());
    RbbStatusTexts(*this, r);
}

void CFOViewCore::DrawRoundRectRubberBand(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint pt = RbbClampDevice(*this, ptDevice);
    CRect r = RbbBandRect(m_ptCreateAnchor, pt);
    if (r.Width() > 1 && r.Height() > 1) {
        FOOverlayDC dc(this, FALSE);
        PrepareRubberBandDC(dc.Get());
        if (m_bDrawFromCenter)
            FOMirrorAboutPress(r, m_ptCreateAnchor, pt);
        const int rx = std::max(1, FORound(r.Width() * 0.125));
        const int ry = std::max(1, FORound(r.Height() * 0.125));
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, FOBuildRoundRectPolygon(r, std::max(rx, ry)));
        if (flat.GetSize() > 0)
            dc.Get()->Polygon(flat.GetPointArray(), static_cast<int>(flat.GetSize()));
        if (m_bDrawFromCenter)
            RbbLine(dc.Get(), RbbCentre(r), pt);
        RestoreRubberBandDC(dc.Get());
    }
    RbbStatusTexts(*this, r);
}

namespace {

// The selection band's figure in R: mirrored with its centre line outside the band modes when
// the canvas draws from the centre.
void RbbDrawSelectFigure(CFOViewCore& core, CDC* pDC, CRect r, const CPoint& pt)
{
    const bool bMirror = core.m_bDrawFromCenter && !RbbIsBandMode(core.m_nTrackMode, true);
    if (bMirror)
        FOMirrorAboutPress(r, core.m_ptCreateAnchor, pt);
    if (core.m_bSelectBandEllipse)
        pDC->Ellipse(&r);
    else
        pDC->Rectangle(&r);
    if (bMirror)
        RbbLine(pDC, RbbCentre(r), pt);
    RbbStatusTexts(core, r);
}

}  // namespace

void CFOViewCore::DrawSelectRubberBand(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    FOOverlayDC dc(this, FALSE);
    PrepareRubberBandDC(dc.Get());
    RbbDrawSelectFigure(*this, dc.Get(), RbbBandRect(m_ptCreateAnchor, ptDevice), ptDevice);
    RestoreRubberBandDC(dc.Get());
}

void CFOViewCore::DrawCellRubberBand(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    CRect r = RbbBandRect(m_ptCreateAnchor, ptDevice);
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(m_pTrackShape)) {
        POINT pts[2] = {m_ptCreateAnchor, ptDevice};
        DPtoLPPoints(pts, 2);
        CRect rcLogical(pts[0], pts[1]);
        rcLogical.NormalizeRect();
        // Whole cells; where the band meets no cell it follows the mouse.
        CRect rcCells = pTable->GetCellsBoundsInRect(rcLogical);
        if (!rcCells.IsRectEmpty()) {
            LPtoDPRectRaw(&rcCells);
            rcCells.NormalizeRect();
            ++rcCells.right;
            ++rcCells.bottom;
            r = rcCells;
        }
    }
    FOOverlayDC dc(this, FALSE);
    PrepareFilledBandDC(dc.Get());
    RbbDrawSelectFigure(*this, dc.Get(), r, ptDevice);
    RestoreRubberBandDC(dc.Get());
}

// ---------------------------------------------------------------------------------------
// Guide and marker feedback

void CFOViewCore::GetGuideLineExtents(int* px0, int* px1, int* py0, int* py1)
{
    CRect rc;
    GetCanvasClientRect(rc);
    *px0 = rc.left;
    *px1 = rc.right;
    *py0 = rc.top;
    *py1 = rc.bottom;
}

namespace {

// The point through logical units and back, without clamping; then the figure in the band DC.
template <class Figure>
void RbbDrawGuide(CFOViewCore& core, const CPoint& ptDevice, Figure figure)
{
    core.m_ptLastFeedback = ptDevice;
    POINT p = ptDevice;
    core.DPtoLPPoints(&p, 1);
    core.LPtoDPPoints(&p, 1);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    core.GetGuideLineExtents(&x0, &x1, &y0, &y1);
    FOOverlayDC dc(&core, FALSE);
    core.PrepareRubberBandDC(dc.Get());
    figure(dc.Get(), CPoint(p), x0, x1, y0, y1);
    core.RestoreRubberBandDC(dc.Get());
}

void RbbHorzLine(CDC* pDC, const CPoint& p, int x0, int x1, int, int)
{
    RbbLine(pDC, CPoint(x0, p.y), CPoint(x1, p.y));
}

void RbbVertLine(CDC* pDC, const CPoint& p, int, int, int y0, int y1)
{
    RbbLine(pDC, CPoint(p.x, y0), CPoint(p.x, y1));
}

}  // namespace

void CFOViewCore::DrawHorzLineFeedback(const CPoint& ptDevice) { RbbDrawGuide(*this, ptDevice, RbbHorzLine); }
void CFOViewCore::DrawVertLineFeedback(const CPoint& ptDevice) { RbbDrawGuide(*this, ptDevice, RbbVertLine); }
void CFOViewCore::DrawHorzGuideFeedback(const CPoint& ptDevice) { RbbDrawGuide(*this, ptDevice, RbbHorzLine); }
void CFOViewCore::DrawVertGuideFeedback(const CPoint& ptDevice) { RbbDrawGuide(*this, ptDevice, RbbVertLine); }

void CFOViewCore::DrawPointGuideFeedback(const CPoint& ptDevice)
{
    RbbDrawGuide(*this, ptDevice, [](CDC* pDC, const CPoint& p, int, int, int, int) {
        RbbLine(pDC, CPoint(p.x - 15, p.y), CPoint(p.x + 15, p.y));
        RbbLine(pDC, CPoint(p.x, p.y - 15), CPoint(p.x, p.y + 15));
    });
}

void CFOViewCore::DrawGuideFeedback(const CPoint& ptLogical)
{
    POINT p = ptLogical;
    LPtoDPPoints(&p, 1);
    FOOverlayDC dc(this, FALSE);
    CDC* pDC = dc.Get();
    const int nSaved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    pDC->SelectObject(&pen);
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(NULL_BRUSH);
    RbbLine(pDC, CPoint(p.x - 8, p.y), CPoint(p.x - 3, p.y));
    RbbLine(pDC, CPoint(p.x + 3, p.y), CPoint(p.x + 8, p.y));
    RbbLine(pDC, CPoint(p.x, p.y - 8), CPoint(p.x, p.y - 3));
    RbbLine(pDC, CPoint(p.x, p.y + 3), CPoint(p.x, p.y + 8));
    pDC->Rectangle(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    pDC->RestoreDC(nSaved);
}

void CFOViewCore::DrawMarkerFeedback(const CPoint& ptDevice)
{
    // At the device point itself, so the square keeps its place and size at every zoom.
    m_ptLastFeedback = ptDevice;
    FOOverlayDC dc(this, FALSE);
    PrepareRubberBandDC(dc.Get());
    dc.Get()->Rectangle(ptDevice.x - 20, ptDevice.y - 20, ptDevice.x + 20, ptDevice.y + 20);
    RestoreRubberBandDC(dc.Get());
}

// ---------------------------------------------------------------------------------------
// Mirror axis

namespace {

// The axis drawn once at the offset (XOR): the whole axis moved (nEnd 0) or one end (1 the first,
// 2 the second).
void RbbDrawMirrorAxis(CFOViewCore& core, const SIZE& offset, int nEnd)
{
    auto* pAxis = dynamic_cast<FOMirrorAxisFeedback*>(core.m_pMirrorAxis);
    if (!pAxis)
        return;
    FOOverlayDC dc(&core, TRUE);
    core.PrepareRubberBandDC(dc.Get());
    SIZE mark{3 * core.m_sizeHandle.cx, 3 * core.m_sizeHandle.cy};
    dc.Get()->DPtoLP(&mark);
    if (nEnd == 0)
        pAxis->DrawAxisMoved(dc.Get(), &offset, &mark);
    else
        pAxis->DrawAxisEndMoved(dc.Get(), &offset, &mark, nEnd == 1);
    core.RestoreRubberBandDC(dc.Get());
}

int RbbMirrorAxisEnd(const CFOViewCore& core)
{
    return core.m_nTrackMode == 42 ? (core.m_nHandleHitKind == 200 ? 1 : 2) : 0;
}

void RbbTrackMirrorAxis(CFOViewCore& core, const CPoint& ptDevice, int nEnd)
{
    POINT p = ptDevice;
    core.DPtoLPPoints(&p, 1);
    const CSize d(p.x - core.m_ptTrackStart.x, p.y - core.m_ptTrackStart.y);
    core.SetCanvasCursor(28354);
    // Only a picture that is on the screen is taken off; the axis at rest is the page's own.
    if (core.m_bMirrorAxisFeedbackShown && d == core.m_sizeTrackOffset)
        return;
    if (core.m_bMirrorAxisFeedbackShown)
        RbbDrawMirrorAxis(core, core.m_sizeTrackOffset, nEnd);
    core.m_sizeTrackOffset = d;
    RbbDrawMirrorAxis(core, d, nEnd);
    core.m_bMirrorAxisFeedbackShown = core.m_pMirrorAxis != nullptr;
}

}  // namespace

void CFOViewCore::EraseMirrorAxisFeedback()
{
    if (!m_bMirrorAxisFeedbackShown)
        return;
    RbbDrawMirrorAxis(*this, m_sizeTrackOffset, RbbMirrorAxisEnd(*this));
    m_bMirrorAxisFeedbackShown = FALSE;
}

void CFOViewCore::TrackMirrorAxisMove(const CPoint& ptDevice) { RbbTrackMirrorAxis(*this, ptDevice, 0); }

void CFOViewCore::TrackMirrorAxisEnd(const CPoint& ptDevice)
{
    RbbTrackMirrorAxis(*this, ptDevice, m_nHandleHitKind == 200 ? 1 : 2);
}
