// Per-move feedback of the drags of existing shapes: the resize by a frame handle, the free
// mirror, the page border and the link ends. Each
// erases the actors' previous ghosts, draws the new ones (NOT-XOR, in the window's overlay) and
// leaves in the core what the mouse-up records. Also the erasing of these drags when cancelled.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <cmath>

namespace {

// The fixed point, the axis the handle leaves alone (0 none, 1 x, 2 y) and the factors of a
// frame handle dragged from a to p over a tracked size of w by h.
struct RszFactors {
    double sx = 0.0, sy = 0.0;
    int nFixed = 8;
    int nKeptAxis = 0;
};

RszFactors RszFactorsFor(int nHandle, const POINT& a, const POINT& p, double w, double h)
{
    const double dxRight = (p.x - a.x) / w, dxLeft = (a.x - p.x) / w;
    const double dyDown = (p.y - a.y) / h, dyUp = (a.y - p.y) / h;
    switch (nHandle) {
    case 0: return {1 + dxLeft, 1 + dyUp, 4, 0};
    case 1: return {1, 1 + dyUp, 5, 1};
    case 2: return {1 + dxRight, 1 + dyUp, 6, 0};
    case 3: return {1 + dxRight, 1, 7, 2};
    case 4: return {1 + dxRight, 1 + dyDown, 0, 0};
    case 5: return {1, 1 + dyDown, 1, 1};
    case 6: return {1 + dxLeft, 1 + dyDown, 2, 0};
    case 7: return {1 + dxLeft, 1, 3, 2};
    default: return {};
    }
}

// The magnitude of b with the sign of a (0 counts as positive).
double RszWithSignOf(double a, double b)
{
    return a < 0 ? -std::abs(b) : std::abs(b);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Resize by a frame handle

void CFOViewCore::TrackResizeHandle(const POINT* pDevice, UINT nFlags)
{
    POINT p = FOPrepareTrackPoint(*this, pDevice);
    double w = m_sizeTrack.cx, h = m_sizeTrack.cy;
    if (nFlags & MK_CONTROL) {
        w /= 2.0;
        h /= 2.0;
    }
    RszFactors f = RszFactorsFor(m_nTrackHandle, m_ptTrackStart, p, w, h);
    SanitizeScale(&f.sx, &f.sy);
    if (nFlags & MK_CONTROL)
        f.nFixed = 8;

    BOOL bAspect = FALSE;
    const bool bProportional =
        (m_pTrackShape && m_pTrackShape->GetPropBool(bAspect, P_ID_ASPECTRATIO) && bAspect) || (nFlags & MK_SHIFT);
    // Without proportion the ghosts scale freely; the actors take no uniform factor.
    BOOL bFree = TRUE;
    if (bProportional) {
        if (f.nKeptAxis == 2)
            f.sy = f.sx;
        else if (f.nKeptAxis == 1)
            f.sx = f.sy;
        else if (std::abs(f.sy) >= std::abs(f.sx))
            f.sx = RszWithSignOf(f.sx, f.sy);
        else
            f.sy = RszWithSignOf(f.sy, f.sx);
        bFree = FALSE;
    }

    FOOverlayDC dc(this, TRUE);
    // Clipped before the erase too, so that the erase meets exactly what was drawn.
    const CRect rcPage = GetModelPageRect();
    dc.Get()->IntersectClipRect(&rcPage);
    EndResizeFeedback(dc.Get());
    // About the rectangle of the shapes the release scales (links and fixed-size shapes left out).
    const CRect r = FOResizeTrackRect(*this);
    POINT fixed;
    FOGetRectPointByIndex(fixed, r, f.nFixed);
    m_actors.TrackScale(dc.Get(), fixed.x, fixed.y, CPoint(0, 0), f.sx, f.sy, bFree);
    FOShowActorsExtent(*this);

    m_ptTrackPoint = p;
    m_dTrackScaleX = f.sx;
    m_dTrackScaleY = f.sy;
    m_nTrackKind = f.nFixed;
}

// ---------------------------------------------------------------------------------------
// Free mirror

BOOL CFOViewCore::GetTrackLinePoints(CPoint* pStart, CPoint* pEnd)
{
    CPoint a(0, 0), b(0, 0);
    BOOL bLine = FALSE;
    if (auto* pAxis = dynamic_cast<FOMirrorAxisFeedback*>(m_pMirrorAxis))
        bLine = pAxis->GetAxisPoints(a, b);
    if (!bLine)
        a = b = CPoint(0, 0);
    if (pStart)
        *pStart = a;
    if (pEnd)
        *pEnd = b;
    return bLine;
}

BOOL CFOViewCore::IsWithinHalfTurn(const POINT* p, const POINT* q)
{
    if (!p || !q)
        return FALSE;
    const int a = FOGetLineAngle(POINT{p->x - q->x, p->y - q->y});
    return FONormalizeAngleHundredths(a - m_nTrackLastAngle) < 18000;
}

void CFOViewCore::TrackMirror(const POINT* pDevice, UINT)
{
    POINT p = pDevice ? *pDevice : POINT{0, 0};
    DPtoLPPoints(&p, 1);
    CPoint a, b;
    GetTrackLinePoints(&a, &b);
    const BOOL bSide = IsWithinHalfTurn(&p, &a);
    const BOOL bCrossed = (bSide != FALSE) != (m_bMirrorSide != FALSE);
    if (bCrossed != m_bMirrorFeedbackSide) {
        m_bMirrorFeedbackSide = bCrossed;
        FOOverlayDC dc(this, TRUE);
        EndMirrorFeedback(dc.Get());
        m_actors.TrackMirror(dc.Get(), a, b);
        m_bMirrorSide = FALSE;
    }
    FOShowActorsExtent(*this);
}

// ---------------------------------------------------------------------------------------
// Page border

void CFOViewCore::TrackPageResize(UINT, int x, int y)
{
    FOOverlayDC dc(this, FALSE);
    POINT p{x, y};
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (pForm && pForm->m_bWithGrid)
        SnapPointToGrid(&p, p.x, p.y);
    POINT pts[2] = {m_ptTrackStart, p};
    ClampPageHandlePoints(0, pts, 1);
    p = pts[1];
    int nFixed = m_nTrackHandle >= 0 && m_nTrackHandle <= 7 ? (m_nTrackHandle + 4) % 8 : 8;
    m_actors.EndRectHandleFeedback(dc.Get());
    POINT origin{0, 0};
    DPtoLPPoints(&origin, 1);
    m_actors.TrackRectHandles(dc.Get(), p.x, p.y, &nFixed, origin.x, origin.y);
    m_nTrackKind = nFixed;
    m_ptTrackPoint = p;
}

// ---------------------------------------------------------------------------------------
// Link ends

void CFOViewCore::TrackLinkEnd(UINT nFlags, CPoint ptDevice)
{
    // A link's end looks for a port that takes it; any other shape's point moves freely.
    if (FOAsLink(m_pTrackShape))
        TrackLinkEndMove(nFlags, ptDevice.x, ptDevice.y);
    else
        TrackVertexMove(nFlags, ptDevice);
}

// ---------------------------------------------------------------------------------------
// Cancelling

BOOL CFOViewCore::DrawTrackGhostsAgain()
{
    const int nMode = m_nTrackMode;
    switch (nMode) {
    case 9: case 11: case 13: case 15: case 17: case 111: case 113: case 115: case 117: case 119:
    case 121: case 123: case 125: case 127: case 129: case 131: case 133: case 138: case 152: break;
    default: return FALSE;
    }
    FOOverlayDC dc(this, TRUE);
    CDC* pDC = dc.Get();
    switch (nMode) {
    case 9: {
        const CRect rcPage = GetModelPageRect();
        pDC->IntersectClipRect(&rcPage);
        m_actors.DrawScaleFeedback(pDC);
        break;
    }
    case 11: m_actors.DrawRotateByPointsFeedback(pDC); break;
    case 13:
        if (m_bShearGhostsShown)
            m_actors.DrawShearFeedback(pDC);
        break;
    case 15: m_actors.DrawBendFrameFeedback(pDC); break;
    case 17: m_actors.DrawBendFeedback(pDC); break;
    case 115: m_actors.DrawMoveFeedback(pDC); break;
    case 138: m_actors.DrawRotateFeedback(pDC); break;
    case 152: m_actors.DrawFrameHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0)); break;
    default: m_actors.DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0)); break;
    }
    return TRUE;
}

void CFOViewCore::EraseRotateHandleMark(CDC* pDC)
{
    if (!pDC || m_ptRotateHandlePoint == CPoint(-1, -1))
        return;
    CRect rcSelection;
    GetSelectionRect(&rcSelection);
    SIZE r = m_sizeHandle;
    DPtoLP(&r);
    const CPoint c = m_pTrackShape ? m_pTrackShape->GetRotateCenter() : rcSelection.CenterPoint();
    FODrawRotateHandleMark(*this, pDC, c, m_ptRotateHandlePoint, r);
    m_ptRotateHandlePoint = CPoint(-1, -1);
}

BOOL CFOViewCore::CancelTransformFeedback(int nMode)
{
    switch (nMode) {
    case 28: DrawHorzLineFeedback(m_ptLastFeedback); return TRUE;
    case 31: DrawVertLineFeedback(m_ptLastFeedback); return TRUE;
    case 34: DrawHorzGuideFeedback(m_ptLastFeedback); return TRUE;
    case 45: DrawVertGuideFeedback(m_ptLastFeedback); return TRUE;
    case 36: DrawPointGuideFeedback(m_ptLastFeedback); return TRUE;
    case 146: DrawVertLineFeedback(m_ptLastFeedback); return TRUE;
    case 148: DrawHorzLineFeedback(m_ptLastFeedback); return TRUE;
    case 22: {
        FOOverlayDC dc(this, FALSE);
        m_actors.EndRectHandleFeedback(dc.Get());
        return TRUE;
    }
    default: break;
    }
    FOOverlayDC dc(this, TRUE);
    switch (nMode) {
    case 9: {
        const CRect rcPage = GetModelPageRect();
        dc.Get()->IntersectClipRect(&rcPage);
        EndResizeFeedback(dc.Get());
        break;
    }
    case 11: EndMirrorFeedback(dc.Get()); break;
    case 13: EndShearFeedback(dc.Get()); break;
    case 15: EraseDistortFeedback(dc.Get()); break;
    case 17: EraseBendFeedback(dc.Get()); break;
    case 115:
        EndMoveFeedback(dc.Get());
        EraseContainerMark();
        break;
    case 138:
        EndRotateFeedback(dc.Get());
        EraseRotateHandleMark(dc.Get());
        break;
    case 152: EndHandleAnchorFeedback(dc.Get()); break;
    case 111:
    case 113:
    case 117:
    case 119:
    case 121:
    case 123:
    case 125:
    case 127:
    case 129:
    case 131:
    case 133: EndOutlineFeedback(dc.Get()); break;
    default: return FALSE;
    }
    if (m_bGuideFeedbackShown) {
        DrawGuideFeedback(m_ptGuideFeedback);
        m_bGuideFeedbackShown = FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Auto-scroll of move and resize drags

BOOL CFOViewCore::EraseScrolledDragFrame()
{
    if (m_nTrackMode != 115 && m_nTrackMode != 9)
        return FALSE;
    return CancelTransformFeedback(m_nTrackMode);
}

void CFOViewCore::RedrawScrolledDragFrame()
{
    if (m_nTrackMode == 115) {
        // The scroll step has added the page's move under the pointer to the offset.
        FOOverlayDC dc(this, TRUE);
        CPoint ref;
        m_actors.GetReferencePoint(ref);
        m_actors.TrackMove(dc.Get(), m_sizeTrackOffset.cx, m_sizeTrackOffset.cy, ref);
        FOShowActorsExtent(*this);
    } else if (m_nTrackMode == 9) {
        const UINT nFlags = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
        const POINT pt = m_ptLastMouse;
        TrackResizeHandle(&pt, nFlags);
    }
}
