// The mouse move over a design canvas: listeners first; in run mode the hover over form
// controls; in design mode one step of the current tracking mode (hover and status texts when
// idle, bands, hand panning, the in-front/behind picks, the move drag and the transform and
// creation feedback that exists), then the auto-scroll timer near the client edges.
#include "core/foviewcore.h"

#include "grid/fogridshape.h"
#include "page/fodatamodel.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "shape/fopagehooks.h"
#include "windc.h"
#include "wnd.h"

namespace {

constexpr UINT_PTR kMmAutoScrollTimer = 9092;
constexpr UINT kMmAutoScrollElapse = 80;
constexpr int kMmAutoScrollMargin = 30;
constexpr int kMmAutoScrollShapeLimit = 600;
constexpr int kMmArrow = 32512, kMmIBeam = 32513;

// Pressed modes that turn into their dragging value (the next one) on the first move.
constexpr int kMmPressedModes[] = {8,  10, 12, 14, 16, 19, 21, 24, 27, 30, 33, 35, 38, 41, 44,  49,  52,  55,
                                   58, 61, 64, 67, 69, 71, 74, 76, 78, 81, 83, 85, 88, 95, 98, 101, 104, 112,
                                   114, 116, 118, 120, 122, 124, 126, 128, 130, 132, 137, 145, 147, 149, 151};

bool MmIsPressed(int nMode)
{
    for (int n : kMmPressedModes)
        if (n == nMode)
            return true;
    return false;
}

bool MmIsFormControl(CFODrawShape* pShape)
{
    return dynamic_cast<FOFormControlOps*>(pShape) || dynamic_cast<CFOGridShape*>(pShape);
}

// A form control among the composite's children (nested composites searched) under the point.
bool MmFormChildAt(CFOCompositeShape* pComp, const CPoint& pt)
{
    for (CFODrawShape* pChild : FOShapesOf(pComp->GetChildren())) {
        if (!pChild)
            continue;
        if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild); pInner && MmFormChildAt(pInner, pt))
            return true;
        CRect b = pChild->GetBoundRect();
        b.NormalizeRect();
        if (MmIsFormControl(pChild) && b.PtInRect(pt))
            return true;
    }
    return false;
}

}  // namespace

void CFOViewCore::SetHoverFormShape(CFODrawShape* pShape)
{
    if (pShape != m_pHoverFormShape)
        FOAssignHeldRef(&m_pHoverFormShape, pShape);
}

void CFOViewCore::SetPickTarget(CFODrawShape* pShape)
{
    if (pShape != m_pPickTarget)
        FOAssignHeldRef(&m_pPickTarget, pShape);
}

void CFOViewCore::TrackRulerMarker(const CPoint& ptDevice)
{
    if (!m_bShowGuides || !IsRulerShown() || !m_pHostWnd || !m_pHostWnd->GetSafeHwnd())
        return;
    EraseGuideMarks(FALSE);
    m_ptGuide = ptDevice;
    DPtoLPPoint(&m_ptGuide);
    CClientDC dc(m_pHostWnd);
    DrawGuideLines(&dc, &m_ptGuide);
    m_bGuidesPending = TRUE;
}

BOOL CFOViewCore::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    if (OfferToListeners(WM_MOUSEMOVE, nFlags, point))
        return TRUE;
    if (!m_pModel)
        return TRUE;
    m_ptLastMouse = point;  // for the auto-scroll step

    CPoint lp = point;
    auto bandStep = [&](BOOL bZoom) {
        if (m_nTrackMode == (bZoom ? 4 : 1)) {
            CaptureMouse();
            DrawSelectRubberBand(m_ptCreateAnchor);
            if (bZoom)
                SetCanvasCursor(28371);
            m_nTrackMode = bZoom ? 5 : 2;
        }
        DrawSelectRubberBand(m_ptLastFeedback);
        POINT p = point;
        if (nFlags & MK_SHIFT)
            ConstrainToSquare(&p);
        DrawSelectRubberBand(CPoint(p));
        CPoint ptText = point;
        DPtoLPPoint(&ptText);
        FormatCursorText(&ptText.x, &ptText.y);
    };
    auto panStep = [&]() {
        POINT pts[2] = {m_ptLastFeedback, point};
        DPtoLPPoints(pts, 2);
        m_nTrackMode = 108;
        const int dx = pts[0].x - pts[1].x, dy = pts[0].y - pts[1].y;
        if (dx != 0 || dy != 0) {
            ScrollByOffset(dx, dy);
            const BOOL bRecalc = TRUE;
            InvalidateDocRect(FALSE, FALSE, &bRecalc);
        }
        FormatCursorText(&pts[1].x, &pts[1].y);
        m_ptLastFeedback = point;
    };

    if (!m_pModel->IsDesignMode()) {
        m_ptMouseMove = point;
        if (m_nTrackMode == 4 || m_nTrackMode == 5) {
            bandStep(TRUE);
            return TRUE;
        }
        if (m_nTrackMode == 107 || m_nTrackMode == 108) {
            panStep();
            return TRUE;
        }
        DPtoLPPoint(&lp);
        CFODrawShape* pHit = m_pModel->HitTestShapes(lp);
        if (pHit) {
            if (m_pHoverFormShape && m_pHoverFormShape != pHit) {
                NotifyHoverShape(m_pHoverFormShape);
                m_pHoverFormShape->OnMouseExit(nFlags, lp);
            }
            int nCursor = kMmArrow;
            if (MmIsFormControl(pHit))
                nCursor = kMmIBeam;
            else if (auto* pComp = dynamic_cast<CFOCompositeShape*>(pHit))
                nCursor = MmFormChildAt(pComp, lp) ? kMmIBeam : kMmArrow;
            SetStandardCursor(nCursor);
            const bool bChanged = pHit != m_pHoverFormShape;
            SetHoverFormShape(pHit);
            pHit->SetView(this);
            if (bChanged)
                NotifyHoverShape(pHit);
            pHit->OnMouseMove(nFlags, lp);
        } else {
            SetStandardCursor(kMmArrow);
            if (m_pHoverFormShape) {
                NotifyHoverShape(m_pHoverFormShape);
                m_pHoverFormShape->OnMouseExit(nFlags, lp);
                SetHoverFormShape(nullptr);
            }
        }
        if (m_pMouseOverShape && m_pMouseOverShape != pHit) {
            m_pMouseOverShape->SetView(this);
            m_pMouseOverShape->OnMouseMove(nFlags, lp);
        }
        // A knob dragged along its track: its old and new places are painted again.
        if (IsDraggingKnobTrack(m_pMouseOverShape))
            RedrawAnimatedShape(m_pMouseOverShape);
        return FALSE;
    }

    TrackRulerMarker(point);
    if (m_bRulerUnitChanged) {
        InvalidateDocRect(FALSE, FALSE, nullptr);
        m_bRulerUnitChanged = FALSE;
    }
    if (point == m_ptMouseMove)
        return TRUE;
    m_ptMouseMove = point;
    bool bKeepAutoScroll = false;
    DPtoLPPoint(&lp);

    // The drags of existing shapes, handles, the page border, guides and table edges.
    const int nTransform = TrackTransformMove(nFlags, point);
    if (nTransform == FO_MOVE_END)
        return TRUE;
    bKeepAutoScroll = nTransform == FO_MOVE_KEEP_SCROLL;

    // Other pressed modes become their dragging mode on the first move.
    if (nTransform == FO_MOVE_OTHER && MmIsPressed(m_nTrackMode) && !IsCreationMoveMode(m_nTrackMode))
        ++m_nTrackMode;

    switch (nTransform == FO_MOVE_OTHER ? m_nTrackMode : -1) {
    case 0:
    case 136: {
        if (!HoverMirrorAxis(nFlags, point))
            UpdateHoverCursor(nFlags, point.x, point.y);
        FormatCursorText(&lp.x, &lp.y);
        CRect rc(0, 0, 0, 0);
        if (!m_listSelected.IsEmpty())
            GetSelectionRect(&rc);
        const int l = rc.left, t = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
        FormatPositionText(&l, &t);
        const int nNoAngle = 0;
        FormatSizeText(&w, &h, &nNoAngle);
        break;
    }
    case 1:
    case 2:
        bandStep(FALSE);
        bKeepAutoScroll = true;
        break;
    case 4:
    case 5:
        bandStep(TRUE);
        bKeepAutoScroll = true;
        break;
    case 107:
    case 108:
        panStep();
        break;
    case 134:
    case 135: {
        CFODrawShape* pHit = m_pModel->HitTestShapes(lp);
        if (pHit && pHit != m_pPickTarget) {
            CFOCompList list;
            list.AddTail(pHit);
            if (m_pPickTarget)
                list.AddTail(m_pPickTarget);
            SetPickTarget(pHit);
            pHit->ResetTrackPoints();
            RefreshShapes(&list, CPoint());
        }
        if (!m_pPickTarget || !pHit)
            SetStandardCursor(kMmArrow);
        else
            SetCanvasCursor(28354);
        break;
    }
    default:
        // The drawing tools, free lines, links and the port tool.
        if (nTransform == FO_MOVE_OTHER && IsCreationMoveMode(m_nTrackMode)) {
            BOOL bKeep = FALSE;
            if (!TrackCreationMove(nFlags, point, &bKeep))
                return TRUE;
            bKeepAutoScroll = bKeep != FALSE;
        }
        break;
    }

    if (m_pModel->GetShapeCount() >= kMmAutoScrollShapeLimit)
        return TRUE;
    CWnd* pWnd = GetCanvasWnd();
    if (!bKeepAutoScroll) {
        if (pWnd && pWnd->KillTimer(kMmAutoScrollTimer))
            OnAutoScrollStop();
    } else if (m_bAutoScrollOption && pWnd) {
        CRect rc;
        GetCanvasClientRect(rc);
        DPtoLPRect(&rc);
        CSize margin(kMmAutoScrollMargin, kMmAutoScrollMargin);
        DPtoLP(&margin);
        if (rc.PtInRect(lp) && (lp.x <= rc.left + margin.cx || lp.y <= rc.top + margin.cy ||
                                lp.x >= rc.right - margin.cx || lp.y >= rc.bottom - margin.cy))
            pWnd->SetTimer(kMmAutoScrollTimer, kMmAutoScrollElapse, nullptr);
    }
    return TRUE;
}
