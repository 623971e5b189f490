// Hover cursors: while no drag runs, the cursor follows what lies under the pointer (handles,
// ports, shapes, table edges, the page frame), chosen in a fixed order of hit tests. Mouse
// capture of the host window.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "grid/fopnewgridshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "table/fotableshape.h"
#include "wnd.h"

namespace {

// Cursor resource ids of the canvas.
enum : int {
    kHvMove = 28225,
    kHvSizeNS = 28263,
    kHvSizeWE = 28272,
    kHvSizeNESW = 28274,
    kHvSizeNWSE = 28275,
    kHvHand = 28354,
    kHvRotate = 28358,
    kHvPointPen = 28442,
    kHvPointRemove = 28443,
    kHvLinkPoint = 28486,
    kHvRotateCentre = 28505,
    kHvGrab = 29000,
    kHvColumnEdge = 29166,
    kHvRowEdge = 29167,
    kHvFreeMirror = 29173,
    kHvMultiSelect = 29175,
    kHvShearVert = 29192,
    kHvShearHorz = 29193,
    kHvBend = 29236,
    kHvColumnHeader = 29271,
    kHvRowHeader = 29272,
};

// Standard system cursors.
enum : int {
    kHvStdArrow = 32512,
    kHvStdIBeam = 32513,
    kHvStdSizeNWSE = 32642,
    kHvStdSizeWE = 32644,
    kHvStdSizeNS = 32645,
};

// A missing model counts as not being in design mode, so code that has passed this test may use
// m_pModel without a check of its own.
BOOL HvDesignMode(CFOViewCore* pCore) { return pCore->m_pModel && pCore->m_pModel->IsDesignMode(); }

// The shear-mode cursor of frame handle 0-7: the hand on corners, skew arrows on the sides.
int HvShearCursor(int nIndex)
{
    if (nIndex == 1 || nIndex == 5)
        return kHvShearHorz;
    if (nIndex == 3 || nIndex == 7)
        return kHvShearVert;
    return kHvHand;
}

BOOL HvIsOutlineEditShape(CFOViewCore* pCore, CFODrawShape* pShape)
{
    return pCore->IsPolygonShape(pShape) || pCore->IsPathShape(pShape) || pCore->IsFreeLineShape(pShape);
}

// Whether a segment of the shape's outline passes within the tolerance of the point.
BOOL HvOutlineHit(CFODrawShape* pShape, const CPoint& pt, int nTolerance)
{
    // Only the yes or no matters here; the polygon and segment numbers that FindHit fills in are
    // dropped.
    FOPSimpleCompositePolygon outline;
    pShape->GetOutlinePolygon(outline);
    LONG nPolygon = 0, nSegment = 0;
    return outline.FindHit(pt, nPolygon, nSegment, nTolerance);
}

// A port that a link may start from: not in-only, free for one more link, on an owner of at
// least 20 units on one side.
BOOL HvPortTakesLink(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return FALSE;
    int nConnect = 0;
    // A port without the property is treated as type 0, which does not block a link.
    if (!pPort->GetPropInt(nConnect, P_ID_PORT_CONNECT_TYPE))
        nConnect = 0;
    if (nConnect == 1 || !pOps->CanAcceptLink())
        return FALSE;
    // The port's recorded owner comes first and its parent shape is the fallback. A port with
    // neither takes no link.
    CFODrawShape* pOwner = pOps->GetOwner() ? pOps->GetOwner() : pPort->GetParentShape();
    if (!pOwner)
        return FALSE;
    CRect rc = pOwner->GetBoundRect();
    rc.NormalizeRect();
    // One long side is enough: an owner of 8 by 40 units passes, one of 19 by 19 does not.
    return rc.Width() >= 20 || rc.Height() >= 20;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The whole choice

BOOL CFOViewCore::UpdateHoverCursor(UINT nFlags, int x, int y)
{
    // Both forms of the point are needed: the guide line test takes device coordinates, while the
    // other hit tests take logical ones.
    const CPoint ptDevice(x, y);
    CPoint pt(x, y);
    DPtoLPPoints(&pt, 1);
    // With a text editor open no hit test runs, so the I-beam stays wherever the pointer is.
    if (FOHasOpenTextEditor(m_pEditTextShape)) {
        SetStandardCursor(kHvStdIBeam);
        return TRUE;
    }
    // The first test that returns TRUE ends the chain, so the order is the priority. Handles must
    // come before shapes, or a handle lying over a shape would show the shape's move cursor.
    if (HoverIconHandle(nFlags, pt.x, pt.y) || HoverHandles(nFlags, pt.x, pt.y) || HoverShapes(nFlags, pt.x, pt.y) ||
        HoverGuideLines(nFlags, ptDevice))
        return TRUE;
    // The page frame is asked last and only when both layout options are on, so whatever lies over
    // its handles wins.
    if (m_pModel && m_pModel->GetLayoutOptionA() && m_pModel->GetLayoutOptionB() && HoverPageHandles(nFlags, pt.x, pt.y))
        return TRUE;
    SetStandardCursor(kHvStdArrow);
    return FALSE;
}

// Indices run clockwise from the top left corner, as in the frame handles that
// UpdateSelectionFrame builds, so opposite handles share a cursor. With a flipped y axis the
// diagonals swap: handle 0 gets the NESW arrow in place of NWSE. An index outside 0-7 leaves the
// cursor alone.
void CFOViewCore::SetResizeCursor(const int& nIndex)
{
    const BOOL bFlipped = GetYDirection() == -1;
    switch (nIndex) {
    case 0:
    case 4: SetCanvasCursor(bFlipped ? kHvSizeNESW : kHvSizeNWSE); break;
    case 1:
    case 5: SetCanvasCursor(kHvSizeNS); break;
    case 2:
    case 6: SetCanvasCursor(bFlipped ? kHvSizeNWSE : kHvSizeNESW); break;
    case 3:
    case 7: SetCanvasCursor(kHvSizeWE); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------
// Handles

BOOL CFOViewCore::HoverHandles(UINT nFlags, int x, int y)
{
    // Handles react while no tracking runs, and mode 136 is the one tracking mode that lets them
    // react as well.
    if (!HvDesignMode(this) || (m_nTrackMode != 0 && m_nTrackMode != 136))
        return FALSE;
    if (GetSelectionCount() == 1)
        return HoverShapeHandles(GetFirstSelected(), nFlags, x, y);
    // This also takes an empty selection, where the result rests on the two frame hit tests alone.
    return HoverSelectionFrame(nFlags, x, y);
}

BOOL CFOViewCore::HoverSelectionFrame(UINT, int x, int y)
{
    if (HitTestSelectionRotateHandle(x, y)) {
        SetCanvasCursor(kHvRotate);
        return TRUE;
    }
    // The hit index is kept in m_nHandleHitKind, which the cursor choice below reads. The
    // transform modes are tried as shear, bend, then mirror, and plain resizing applies when none
    // of them is on.
    if (!HitTestSelectionFrame(x, y, &m_nHandleHitKind))
        return FALSE;
    if (m_bTransformShear)
        SetCanvasCursor(HvShearCursor(m_nHandleHitKind));
    else if (m_bTransformBend)
        SetCanvasCursor(kHvBend);
    else if (m_bTransformMirror)
        SetCanvasCursor(kHvFreeMirror);
    else
        SetResizeCursor(m_nHandleHitKind);
    return TRUE;
}

// Tests run from the most specific handle to the least: rotation, link bends, resize and vertex
// handles, special handles, then the outline. Each hit returns TRUE at once, and m_nHandleHitKind
// then holds the index from the test that succeeded.
BOOL CFOViewCore::HoverShapeHandles(CFODrawShape* pShape, UINT nFlags, int x, int y)
{
    if (!pShape)
        return FALSE;
    // The rotation handle; a rotate-protected shape keeps the cursor, and nothing else is asked.
    m_pTrackShape = HitTestShapeRotateHandle(pShape, x, y);
    if (m_pTrackShape) {
        if (!pShape->GetPropRotateProtect())
            SetCanvasCursor(kHvRotate);
        return TRUE;
    }

    // Bend points of corner links.
    if (HitTestLinkControlHandle(pShape, x, y, &m_nHandleHitKind) && !pShape->IsLocked()) {
        auto* pCorner = dynamic_cast<FOCornerLinkOps*>(pShape);
        if (m_bTransformMirror) {
            SetCanvasCursor(kHvFreeMirror);
        } else if (pCorner && pCorner->IsTurnCornerLink()) {
            FOLinkOps* pLink = FOAsLink(pShape);
            // For a corner link the hit index numbers a segment, not a point. A link of 5 points
            // has segments 0 to 3, so GetPointCount() - 2 gives 3, the last one.
            const int nIndex = m_nHandleHitKind;
            const BOOL bAtStartPort = nIndex == 0 && pLink && pLink->GetStartPort();
            const BOOL bAtEndPort = nIndex == pShape->GetPointCount() - 2 && pLink && pLink->GetEndPort();
            // An end segment attached to a port gets the link point cursor instead of a sliding
            // arrow. An end segment without a port is treated like an inner one.
            if (bAtStartPort || bAtEndPort)
                SetCanvasCursor(kHvLinkPoint);
            else
                SetCanvasCursor(pCorner->IsHorizontalSegment(nIndex) ? kHvSizeNS : kHvSizeWE);
        } else {
            SetCanvasCursor(kHvLinkPoint);
        }
        return TRUE;
    }

    // Resize and vertex handles.
    if (HitTestShapeHandles(pShape, x, y, &m_nHandleHitKind) && GetSelectionCount() == 1) {
        const int nIndex = m_nHandleHitKind;
        // A locked shape still claims the hit, but the cursor is not changed. The TRUE stops the
        // later tests from showing a move cursor over the handle.
        if (pShape->IsLocked())
            return TRUE;
        // Point shapes come before the transform modes, so their vertices keep the pen even in
        // shear or bend mode; only mirror mode overrides it.
        if ((m_bEditPoints && HvIsOutlineEditShape(this, pShape)) || HasEditablePoints(pShape)) {
            if (m_bTransformMirror)
                SetCanvasCursor(kHvFreeMirror);
            else
                SetCanvasCursor((nFlags & MK_CONTROL) && pShape->GetPointCount() > 2 ? kHvPointRemove : kHvPointPen);
        } else if ((m_bEditPoints && IsCloseBezierShape(pShape)) || IsBezierLineShape(pShape)) {
            SetCanvasCursor(m_bTransformMirror ? kHvFreeMirror : kHvPointPen);
        } else if (m_bTransformShear) {
            SetCanvasCursor(HvShearCursor(nIndex));
        } else if (m_bTransformBend) {
            SetCanvasCursor(kHvBend);
        } else if (m_bTransformMirror) {
            SetCanvasCursor(kHvFreeMirror);
        } else if (!pShape->IsResizeProtect()) {
            SetResizeCursor(nIndex);
        }
        return TRUE;
    }

    // Anchor and turned-frame handles.
    int nDirection = -1;
    // On a turned frame the handle index no longer tells which way the handle points, so the
    // resize arrow is chosen from nDirection and not from the hit kind.
    if (HitTestSpecialHandles(pShape, x, y, &m_nHandleHitKind, &nDirection)) {
        if (m_nHandleHitKind == 5)
            SetCanvasCursor(kHvRotateCentre);
        else if (m_nHandleHitKind >= FO_HANDLE_FRAME_FIRST && m_nHandleHitKind <= FO_HANDLE_FRAME_LAST)
            SetResizeCursor(nDirection);
        else
            SetCanvasCursor(kHvGrab);
        return TRUE;
    }
    return HoverShapeOutline(pShape, nFlags, x, y);
}

// Handles Ctrl held over the body or outline of the only selected shape, where no handle was hit.
// Without Ctrl it returns FALSE, and the shape tests go on to choose the cursor.
BOOL CFOViewCore::HoverShapeOutline(CFODrawShape* pShape, UINT nFlags, int x, int y)
{
    if (!pShape || !HvDesignMode(this) || !(nFlags & MK_CONTROL) || GetSelectionCount() != 1)
        return FALSE;
    const CPoint pt(x, y);
    CRect rcSelection;
    GetSelectionBoundRect(&rcSelection);
    // The rectangle is a cheap rejection before the area and outline searches.
    if (!rcSelection.PtInRect(pt))
        return FALSE;
    const int nTolerance = m_pModel->GetHitWidth();
    CFODrawShape* pOwner = pShape->GetParentShape();
    const BOOL bOwnArea = pShape->GetArea()->HitTest(x, y, nTolerance);
    // A hit on the parent's area is enough to go on, but it only helps the outline branch below,
    // since the second branch asks for the shape's own area.
    if (!bOwnArea && !(pOwner && pOwner->GetArea()->HitTest(x, y, nTolerance)))
        return FALSE;
    // Outlines of 500 points or more skip the segment search, which would otherwise run on every
    // mouse move, and fall through to the next test.
    if (m_bEditPoints && HvIsOutlineEditShape(this, pShape) && pShape->GetPointCount() < 500) {
        if (!HvOutlineHit(pShape, pt, nTolerance))
            return FALSE;
        SetCanvasCursor(m_bTransformMirror ? kHvFreeMirror : kHvPointPen);
        return TRUE;
    }
    if (HasEditablePoints(pShape) && bOwnArea) {
        if (m_bTransformMirror) {
            SetCanvasCursor(kHvFreeMirror);
            return TRUE;
        }
        // Callouts and dimensions claim the point without changing the cursor.
        if (IsCalloutShape(pShape) || IsDimensionShape(pShape))
            return TRUE;
        // A link's points are only taken while point editing is on.
        if (FOAsLink(pShape) && !m_bEditPoints)
            return FALSE;
        SetCanvasCursor(kHvPointPen);
        return TRUE;
    }
    return FALSE;
}

// Page handles react only in design mode with no tracking and nothing selected, so they never
// compete with a selection frame.
BOOL CFOViewCore::HoverPageHandles(UINT, int x, int y)
{
    if (!HvDesignMode(this) || m_nTrackMode != 0 || GetSelectionCount() != 0)
        return FALSE;
    if (!HitTestPageFrameHandles(x, y, &m_nPageHandleIndex))
        return FALSE;
    // Handles 3, 4 and 5 are the right side, the bottom right corner and the bottom side in the
    // clockwise numbering. Another index returns TRUE with the cursor as it was.
    switch (m_nPageHandleIndex) {
    case 3: SetStandardCursor(kHvStdSizeWE); break;
    case 4: SetStandardCursor(kHvStdSizeNWSE); break;
    case 5: SetStandardCursor(kHvStdSizeNS); break;
    default: break;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Ports and shapes

BOOL CFOViewCore::HoverShapes(UINT, int x, int y)
{
    if (!HvDesignMode(this))
        return FALSE;
    CPoint pt(x, y);
    // While a tracking mode is set, the kind of shape is not looked at: a shape under the pointer
    // gives the arrow, and m_pTrackShape remembers it.
    if (m_nTrackMode != 0) {
        m_pTrackShape = m_pModel->HitTestShapes(pt);
        if (!m_pTrackShape)
            return FALSE;
        SetStandardCursor(kHvStdArrow);
        return m_pTrackShape->GetPropRotateProtect() ? FALSE : TRUE;
    }

    CFOCompList near;
    const BOOL bTransform = m_bTransformMirror || m_bTransformShear || m_bTransformBend;
    BOOL bAllowHole = FALSE;
    // Ports are offered for a new link only outside the transform modes, with at most one shape
    // selected and with the form property switched on. Otherwise the list stays empty and the full
    // hit test below is used.
    if (!bTransform && GetSelectionCount() <= 1 && m_pModel->GetModelPropBool(bAllowHole, P_ID_FORM_ALLOW_HOLE) &&
        bAllowHole) {
        CFODrawShape* pPort = m_pModel->CollectShapesNearPoint(pt, &near, FALSE);
        if (pPort && HvPortTakesLink(pPort)) {
            const int nCursor = kHvHand;
            SetCurrentCursor(&nCursor);
            return TRUE;
        }
    }
    // When the port search has already gathered nearby shapes, only those are tested, which spares
    // a second pass over the model.
    m_pTrackShape = near.IsEmpty() ? m_pModel->HitTestShapes(pt) : m_pModel->HitTestInList(&near, pt);
    CFODrawShape* pShape = m_pTrackShape;
    if (!pShape)
        return FALSE;
    if (pShape->IsMoveProtect()) {
        SetCanvasCursor(m_bMultiSelectMode ? kHvMultiSelect : kHvMove);
        return FALSE;
    }
    // Multi-select mode overrides the cursors for parts of grids, tables and lists below.
    if (m_bMultiSelectMode) {
        SetCanvasCursor(kHvMultiSelect);
        return TRUE;
    }

    // Kinds of shape with parts of their own are asked before the default, and the move cursor
    // fills in wherever no part is hit.
    if (dynamic_cast<CFOPNewGridShape*>(pShape)) {
        if (!SetGridCellCursor(pShape, &pt))
            SetCanvasCursor(kHvMove);
    } else if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        int nPart = 0;
        CRect rcTable = pTable->GetNormalRect();
        rcTable.NormalizeRect();
        // Edges are asked before headers and headers before the body. In another order the wider
        // area would claim the point and the narrow edge could not be reached.
        if (pTable->HitTestColumnEdge(pt, nPart))
            SetCanvasCursor(kHvColumnEdge);
        else if (pTable->HitTestRowEdge(pt, nPart))
            SetCanvasCursor(kHvRowEdge);
        else if (pTable->HitTestRowHeader(pt, nPart))
            SetCanvasCursor(kHvRowHeader);
        else if (pTable->HitTestColumnHeader(pt, nPart))
            SetCanvasCursor(kHvColumnHeader);
        else if (rcTable.PtInRect(pt))
            SetStandardCursor(kHvStdArrow);
        else
            SetCanvasCursor(kHvMove);
    } else if (auto* pSubGraph = dynamic_cast<FOSubGraphOps*>(pShape)) {
        // The second argument aside, only the result counts here: a hit on the toggle button shows
        // the hand, and the rest of the subgraph can be moved.
        SetCanvasCursor(pSubGraph->ToggleButtonAtPoint(CPoint(x, y), 0) ? kHvHand : kHvMove);
    } else if (auto* pList = dynamic_cast<FOListControlOps*>(pShape)) {
        SetCanvasCursor(pList->HitTestListArrow(pt) != 0 ? kHvHand : kHvMove);
    } else {
        SetCanvasCursor(kHvMove);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Capture

BOOL CFOViewCore::HasCapture() { return m_pHostWnd && CWnd::GetCapture() == m_pHostWnd; }

// The result is read back from the system and not assumed. A repeated call while the capture is
// held changes neither capture nor focus.
BOOL CFOViewCore::CaptureMouse()
{
    if (!m_pHostWnd)
        return FALSE;
    if (!HasCapture()) {
        m_pHostWnd->SetCapture();
        // Keys need the focus as well: with the capture held, OnKeyHook lets Escape cancel the
        // drag.
        m_pHostWnd->SetFocus();
    }
    return HasCapture();
}

// Releases only a capture held by the host window, so another window's capture is left alone. It
// also returns TRUE when there was nothing to release.
BOOL CFOViewCore::ReleaseMouseCapture()
{
    if (HasCapture())
        ::ReleaseCapture();
    return !HasCapture();
}
