// The press of the select tool: port markers, the handles of the selection, the shape under
// the point, guide lines and the page frame, then the rubber band; the port tool's press, the
// grid presses and the tool starters.
#include "core/foviewcore.h"
#include "input/focurvehit_p.h"

#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "links/folinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The side-middle handles 1 and 5 shear along x, 3 and 7 along y; corners distort.
BOOL PrsIsSideHandle(int nIndex)
{
    return nIndex == 1 || nIndex == 5 || nIndex == 3 || nIndex == 7;
}

// The pressed mode of a frame or resize handle under the transform option; 0 when none.
int PrsTransformMode(const CFOViewCore& core, int nIndex)
{
    // Mirror wins over shear and shear over bend when several options are on. With shear alone on,
    // handle 3 gives 12 and the corner handle 4 gives 14.
    if (core.m_bTransformMirror)
        return 10;
    if (core.m_bTransformShear)
        return PrsIsSideHandle(nIndex) ? 12 : 14;
    if (core.m_bTransformBend)
        return 16;
    return 0;
}

// A link whose kind keeps its own points: the canvas neither inserts nor removes them.
BOOL PrsKeepsLinkPoints(CFODrawShape* pShape)
{
    // A shape that is not a CFOLinkShape gives FALSE here, so callers may pass shapes of other
    // kinds.
    auto* pLink = dynamic_cast<CFOLinkShape*>(pShape);
    return pLink && !pLink->GetPointEditing();
}

}  // namespace

// Returns TRUE when something under the point took the press. FALSE means the press met empty
// canvas; with nKind 1 mode 1 is then armed, while the right button passes 2 and leaves the mode
// as it is.
BOOL CFOViewCore::SelectToolPress(UINT nFlags, int x, int y, int nKind)
{
    // Worked out before EndInplaceEdit, since it asks about the editor that was open when the
    // press came. The handle tests below read the flag and refuse to rotate or resize while it is
    // set.
    m_bCellEditActive = m_pEditTextShape && m_pEditTextShape->GetInplaceEditor() && m_nTrackMode == 0 &&
                        m_nDrawShapeType == 0;
    m_listPressSelection.RemoveAll();
    EndInplaceEdit();
    ShowSelectionHandles();
    // A snapshot of the selection as the press found it. The deselect test below reads it, and
    // OnRButtonUp repaints its bounds and then empties it.
    m_listPressSelection.AddList(&m_listSelected);

    CPoint pt(x, y);
    DPtoLPPoint(&pt);
    m_ptPasteAt = pt;
    m_sizePasteOffset = CSize(0, 0);

    // The order decides who wins where targets overlap: the first test that returns TRUE stops the
    // others. PressOnGuideLine is given the device point x, y, the other tests the logical point
    // pt.
    if (PressOnPortMarker(nFlags, pt.x, pt.y) || PressOnSelection(nFlags, pt.x, pt.y, nKind) ||
        PressOnShape(nFlags, pt.x, pt.y, nKind) || PressOnGuideLine(nFlags, x, y, 1))
        return TRUE;
    if (m_pModel && m_pModel->GetLayoutOptionA() && m_pModel->GetLayoutOptionB() &&
        PressOnPageFrame(pt.x, pt.y, nKind))
        return TRUE;

    // A plain press on empty canvas drops the selection; Shift, Ctrl or the multi-select mode
    // keeps it so that it can be extended.
    if (!m_listPressSelection.IsEmpty() && !(nFlags & (MK_SHIFT | MK_CONTROL)) && !m_bMultiSelectMode) {
        ClearSelection(FALSE, TRUE, TRUE);
        EndMirrorMode();
        CFOViewCore::ResetTrackState();
    }
    if (m_pModel && m_pModel->GetLayoutOptionA() && m_listSelected.IsEmpty())
        InvalidateShapeRect(m_pModel->GetPageRect());
    if (nKind == 1)
        m_nTrackMode = 1;
    return FALSE;
}

// Handles of the current selection. One selected shape tries its own handles first and its outline
// segments second; other counts go to PressOnMultiSelection, which refuses fewer than two.
BOOL CFOViewCore::PressOnSelection(UINT nFlags, int x, int y, int nKind)
{
    if ((nKind != 1 && nKind != 2) || !m_pModel || !m_pModel->IsDesignMode())
        return FALSE;
    // With a mode still set, just the rotate handle of the first selected shape is tried. The mode
    // is zeroed first, so a miss leaves no mode behind for the tests that SelectToolPress runs
    // next.
    if (m_nTrackMode != 0) {
        m_nTrackMode = 0;
        if (CFODrawShape* pFirst = GetFirstSelected()) {
            m_pTrackShape = HitTestShapeRotateHandle(pFirst, x, y);
            if (m_pTrackShape && !m_pTrackShape->GetPropRotateProtect() && !m_bCellEditActive) {
                m_nTrackMode = 137;
                return TRUE;
            }
        }
        return FALSE;
    }
    if (m_listSelected.GetCount() == 1) {
        CFODrawShape* pFirst = GetFirstSelected();
        return PressOnSelectedShape(pFirst, nFlags, x, y, nKind) || PressOnShapeSegment(pFirst, nFlags, x, y, nKind);
    }
    return PressOnMultiSelection(nFlags, x, y, nKind);
}

// Treats the selection as one body with a common frame. m_pTrackShape is set to null on a hit
// because no single shape is the target of the drag.
BOOL CFOViewCore::PressOnMultiSelection(UINT, int x, int y, int nKind)
{
    if ((nKind != 1 && nKind != 2) || !m_pModel || !m_pModel->IsDesignMode() || m_nTrackMode != 0 ||
        m_listSelected.GetCount() < 2)
        return FALSE;
    if (HitTestSelectionRotateHandle(x, y) && !m_bCellEditActive) {
        m_nTrackMode = 137;
        m_pTrackShape = nullptr;
        return TRUE;
    }
    int nIndex = 0;
    if (!HitTestSelectionFrame(x, y, &nIndex))
        return FALSE;
    m_nTrackHandle = nIndex;
    m_pTrackShape = nullptr;
    // A transform option takes precedence over the resize mode 8. During a cell edit the resize is
    // not armed, yet the press still counts as taken, so it does not fall through to the shapes
    // below.
    if (const int nMode = PrsTransformMode(*this, nIndex))
        m_nTrackMode = nMode;
    else if (!m_bCellEditActive)
        m_nTrackMode = 8;
    return TRUE;
}

// Tries the targets in a fixed order: path segment, rotate handle, link control handle, shape
// handle, special handle. TRUE without a mode means the press was swallowed and no drag starts;
// FALSE lets PressOnSelection try the outline segments.
BOOL CFOViewCore::PressOnSelectedShape(CFODrawShape* pShape, UINT nFlags, int x, int y, int nKind)
{
    if ((nKind != 1 && nKind != 2) || !pShape || !m_pModel || !m_pModel->IsDesignMode() || m_nTrackMode != 0 ||
        m_listSelected.GetCount() != 1)
        return FALSE;
    const BOOL bLocked = pShape->IsLocked();
    int nIndex = 0;

    // Point editing of a path: a press on its outline picks the segment under it, a press on
    // one of its anchor points picks that point.
    auto* pPath = m_bEditPoints && !bLocked && IsPathShape(pShape) ? dynamic_cast<CFOPathShape*>(pShape) : nullptr;
    // Replaces the picked path points with this one. Refuses when the path is not in point
    // editing, when the hit belongs to another shape, or when the index is no anchor point.
    auto pickPoint = [&](CFODrawShape* pHit, int nPoint) {
        if (!pPath || pHit != pShape || !pPath->IsAnchorPoint(nPoint))
            return FALSE;
        m_selectedPathPoints.RemoveAll();
        m_selectedPathPoints.Add(FOPPathPointRef(nPoint, pPath));
        RefreshShape(pShape);
        return TRUE;
    };
    if (pPath) {
        // A hit width of 0 still gives a tolerance of 1.
        const int nTolerance = std::max(1, m_pModel->GetHitWidth());
        CRect rcBound = pShape->GetBoundRect();
        rcBound.NormalizeRect();
        FOPSimpleCompositePolygon polygons;
        pPath->GetPolygonCopy(polygons);
        LONG nPolygon = 0, nSegment = 0;
        // The bounding box is compared first, then the area, and the polygon search comes last. A
        // hit here does not return: a handle found further down can still replace the picked
        // segment by a point.
        if (x >= rcBound.left && x <= rcBound.right && y >= rcBound.top && y <= rcBound.bottom &&
            pShape->GetArea() && pShape->GetArea()->HitTest(x, y, nTolerance) &&
            polygons.FindHit(POINT{x, y}, nPolygon, nSegment, nTolerance)) {
            m_selectedPathPoints.RemoveAll();
            m_selectedPathPoints.Add(FOPPathPointRef(static_cast<int>(nPolygon), static_cast<int>(nSegment), pPath));
            RefreshShape(pShape);
        }
    }

    // For nKind 2 this method ends here, with at most a point picked and no drag mode set.
    if (nKind == 2) {
        CFODrawShape* pHit = pPath ? HitTestShapeHandles(pShape, x, y, &nIndex) : nullptr;
        return pickPoint(pHit, nIndex);
    }

    if (CFODrawShape* pHit = HitTestShapeRotateHandle(pShape, x, y)) {
        // A rotate-protected shape, or an active cell edit, lets the press go on to the handles
        // tested below.
        if (!pHit->GetPropRotateProtect() && !m_bCellEditActive) {
            m_pTrackShape = pHit;
            // A locked shape takes the press and does not turn.
            if (!pHit->IsLocked())
                m_nTrackMode = 137;
            return TRUE;
        }
    }

    CFODrawShape* pControl = HitTestLinkControlHandle(pShape, x, y, &nIndex);
    auto* pControlCorner = dynamic_cast<FOCornerLinkOps*>(pControl);
    const BOOL bTurnCorner = pControlCorner && pControlCorner->IsTurnCornerLink();
    // An unlocked link that keeps its own points gives up the control handle, so the press goes on
    // to the shape handles. A locked one stays in pControl and swallows the press just below.
    if (pControl && !pControl->IsLocked() && !bTurnCorner && PrsKeepsLinkPoints(pControl))
        pControl = nullptr;
    if (CFODrawShape* pHit = pControl) {
        if (pHit->IsLocked())
            return TRUE;
        m_pTrackShape = pHit;
        if (bTurnCorner) {
            // The bend point next to a connected end stays where the port holds it.
            FOLinkOps* pLink = FOAsLink(pHit);
            // In a link of 5 points with both ends connected, control handles 0 and 3 (5 - 2) take
            // the press without a drag.
            if (pLink && ((nIndex == 0 && pLink->GetStartPort()) ||
                          (nIndex == pHit->GetPointCount() - 2 && pLink->GetEndPort())))
                return TRUE;
            m_nTrackMode = 118;
        } else {
            // The new point goes in after point nIndex, and m_nTrackHandle is set to the same
            // place below: control handle 2 inserts at 3 and the drag then follows 3.
            InsertShapePoint(pHit, nIndex + 1, x, y);
            m_nTrackMode = 116;
        }
        HideSelectionHandles();
        m_nTrackHandle = nIndex + 1;
        return TRUE;
    }

    if (CFODrawShape* pHit = HitTestShapeHandles(pShape, x, y, &nIndex)) {
        // Returns before the track fields are written, so a Ctrl press on a link that keeps its
        // points leaves no stale handle behind.
        if ((nFlags & MK_CONTROL) && !bLocked && pHit->HasFrameHandles() && pHit->GetPointCount() > 2 &&
            PrsKeepsLinkPoints(pHit))
            return FALSE;
        m_nTrackHandle = nIndex;
        m_pTrackShape = pHit;
        if (bLocked)
            return TRUE;
        // Bounds are brought up to date before a mode is chosen. A transform option also applies
        // to a resize-protected shape; without one, such a shape takes the press but gets no mode.
        auto resizePress = [&] {
            pHit->UpdateBounds();
            if (const int nMode = PrsTransformMode(*this, nIndex))
                m_nTrackMode = nMode;
            else if (!pHit->IsResizeProtect() && !m_bCellEditActive)
                m_nTrackMode = 8;
            HideSelectionHandles();
        };
        auto vertexPress = [&] {
            // Of the transform options just mirror matters for a vertex; shear and bend do not
            // change the drag.
            m_nTrackMode = m_bTransformMirror ? 10 : 116;
            HideSelectionHandles();
        };
        const BOOL bPointShape = IsPolygonShape(pHit) || IsPathShape(pHit) || IsFreeLineShape(pHit);
        FOLinkOps* pLink = FOAsLink(pHit);
        if (!pHit->HasFrameHandles()) {
            // A shape without frame handles is resized whatever the modifier keys say, which is
            // why this case stands before the Ctrl case.
            resizePress();
        } else if ((nFlags & MK_CONTROL) && pHit->GetPointCount() > 2) {
            // Ctrl on a vertex takes the point out and sets no mode, so no drag follows. The count
            // above 2 means that a shape of two points is not reduced further.
            if ((bPointShape && m_bEditPoints) || HasEditablePoints(pHit))
                RemoveShapePoint(pHit, nIndex);
            else
                resizePress();
        } else if (pLink && (nIndex == 0 || nIndex == pHit->GetPointCount() - 1)) {
            BOOL bLockPropValue = FALSE;
            const BOOL bStart = nIndex == 0;
            // GetPropBool tells whether the property was read and bLockPropValue holds its value,
            // so both must be true. An end is held when it is connected and its lock is on; it
            // then takes the press but does not get mode 112.
            const BOOL bHeld = bStart ? pLink->GetStartPort() && pHit->GetPropBool(bLockPropValue, P_ID_LINK_LOCK_START) &&
                                            bLockPropValue
                                      : pLink->GetEndPort() && pHit->GetPropBool(bLockPropValue, P_ID_LINK_LOCK_END) &&
                                            bLockPropValue;
            if (!bHeld)
                m_nTrackMode = 112;
            HideSelectionHandles();
        } else if (pLink) {
            // A turn-corner link keeps its port segments in line: the press on the bend next to a
            // connected end splits that segment first, so that the drag pulls out a new bend.
            auto* pTurn = dynamic_cast<CFOTurnCornerLinkShape*>(pHit);
            if (pTurn && nIndex == 1 && pLink->GetStartPort()) {
                const int nBefore = pTurn->GetPointCount();
                pTurn->SplitFirstSegment();
                // The dragged bend moves from index 1 to 3 only if the split really added points;
                // otherwise 1 is still right. The local index and m_nTrackHandle change together
                // because the test for the last segment reads nIndex.
                if (pTurn->GetPointCount() > nBefore)
                    nIndex = m_nTrackHandle = 3;
            }
            // Compared with the current point count, so a link already lengthened by the first
            // split is measured at its new length. With 6 points, index 4 is the bend next to the
            // end.
            if (pTurn && nIndex == pTurn->GetPointCount() - 2 && pLink->GetEndPort())
                pTurn->SplitLastSegment();
            vertexPress();
        } else if (HasEditablePointsOrBezier(pHit) || (m_bEditPoints && HasOwnEditablePoints(pHit))) {
            // the shapes whose vertex handles the hit test reports in point editing
            vertexPress();
            // Does nothing unless the shape is a path in point editing and the handle is one of
            // its anchor points.
            pickPoint(pHit, nIndex);
        } else {
            resizePress();
        }
        return TRUE;
    }

    int nDirection = -1;
    if (CFODrawShape* pHit = HitTestSpecialHandles(pShape, x, y, &nIndex, &nDirection)) {
        m_nTrackHandle = nIndex;
        m_nResizeDirection = nDirection;
        m_pTrackShape = pHit;
        if (pHit->IsLocked())
            return TRUE;
        // Handle n starts mode 120 + 2n: 0 gives 120, 3 gives 126, 6 gives 132. Handle 5 needs
        // point editing. Handles 21 to 28 share mode 151, told apart by m_nTrackHandle; an index
        // outside these cases takes the press without a new mode.
        static constexpr int kAnchorModes[] = {120, 122, 124, 126, 128, 130, 132};
        if (nIndex >= 21 && nIndex <= 28)
            m_nTrackMode = 151;
        else if (nIndex >= 0 && nIndex <= 6 && (nIndex != 5 || m_bEditPoints))
            m_nTrackMode = kAnchorModes[nIndex];
        HideSelectionHandles();
        return TRUE;
    }
    return FALSE;
}

// A Ctrl press on the outline of the single selected shape adds a point there and, except on a
// path, starts dragging it. Reached after PressOnSelectedShape has found no handle.
BOOL CFOViewCore::PressOnShapeSegment(CFODrawShape* pShape, UINT nFlags, int x, int y, int)
{
    if (!pShape || !m_pModel || !m_pModel->IsDesignMode() || m_listSelected.GetCount() != 1 || !(nFlags & MK_CONTROL))
        return FALSE;
    CRect rcSel;
    GetSelectionBoundRect(&rcSel);
    rcSel.NormalizeRect();
    // A quick way out before the outline work; the right and bottom edges count as inside.
    if (x < rcSel.left || x > rcSel.right || y < rcSel.top || y > rcSel.bottom)
        return FALSE;
    const int nTolerance = m_pModel->GetHitWidth();
    // A path takes the new point where its outline was pressed.
    if (IsPathShape(pShape) && m_bEditPoints) {
        if (!pShape->GetArea() || !pShape->GetArea()->HitTest(x, y, std::max(1, nTolerance)))
            return FALSE;
        m_pTrackShape = pShape;
        if (m_bTransformMirror) {
            m_nTrackMode = 10;
            return TRUE;
        }
        // A locked shape takes the press and keeps its points.
        if (!pShape->IsLocked())
            DoGeometryAction(pShape, CPoint(x, y));
        return TRUE;
    }
    const BOOL bPointShape = (IsPolygonShape(pShape) || IsFreeLineShape(pShape)) && m_bEditPoints;
    // Polygons and free lines need point editing. Other shapes need editable points, must not be
    // arcs, and must not be links that keep their points.
    if (!bPointShape && !(HasEditablePoints(pShape) && !IsArcShape(pShape) && !PrsKeepsLinkPoints(pShape)))
        return FALSE;
    const int nCount = pShape->GetPointCount();
    if (nCount < 2)
        return FALSE;
    // The outline segment nearest the press within the page's hit width; only a closed
    // outline has the segment from its last point back to point 0.
    const BOOL bClosed = bPointShape && pShape->IsClosed();
    int nSegment = -1;
    POINT foot{};
    // A smooth curve through the points is hit on the drawn curve; the foot lies on the
    // straight line of the segment found.
    if (const BOOL bClosedCurve = FOIsKindOfClassName(pShape, "CFOPExtCloseBezierShape");
        bClosedCurve || FOIsKindOfClassName(pShape, "CFOPExtBezierLineShape")) {
        // A segment found on the curve also keeps the loop below from running, since that loop
        // goes on only while nSegment is negative.
        nSegment = FOCurveSegmentAt(pShape, CPoint(x, y), nTolerance, bClosedCurve);
        if (nSegment < 0)
            return FALSE;
        // The modulo closes the outline: with 5 points, segment 4 runs from point 4 back to point
        // 0.
        const CPoint a = pShape->GetPoint(nSegment), b = pShape->GetPoint((nSegment + 1) % nCount);
        ProjectPointOnLine(&foot, a.x, a.y, b.x, b.y, x, y);
    }
    for (int i = 0; i < nCount && nSegment < 0; ++i) {
        const CPoint a = pShape->GetPoint(i);
        const CPoint b = pShape->GetPoint((i + 1) % nCount);
        if (i == nCount - 1 && !bClosed)
            break;
        // Two equal points span no line to project on.
        if (a == b)
            continue;
        POINT f;
        ProjectPointOnLine(&f, a.x, a.y, b.x, b.y, x, y);
        // The foot may fall beyond the ends of the segment, so it must lie within the segment's
        // box. For (0,0)-(100,0) and tolerance 4, a press at (40,3) has its foot at (40,0) and is
        // taken; one at (120,3) has it at (120,0) and is refused.
        const BOOL bInside = f.x >= std::min(a.x, b.x) && f.x <= std::max(a.x, b.x) && f.y >= std::min(a.y, b.y) &&
                             f.y <= std::max(a.y, b.y);
        if (bInside && std::abs(f.x - x) <= nTolerance && std::abs(f.y - y) <= nTolerance) {
            nSegment = i;
            foot = f;
        }
    }
    if (nSegment < 0)
        return FALSE;
    m_pTrackShape = pShape;
    if (bPointShape && m_bTransformMirror) {
        m_nTrackMode = 10;
        return TRUE;
    }
    // Callouts and dimension lines keep their points, and so does a locked shape.
    if (IsCalloutShape(pShape) || IsDimensionShape(pShape) || pShape->IsLocked())
        return TRUE;
    // The point goes in at the foot, not at the press, so it starts on the straight line between
    // its neighbours. Segment 2 gives index 3; the closing segment 4 of a 5-point outline gives 5,
    // behind the last point.
    InsertShapePoint(pShape, nSegment + 1, foot.x, foot.y);
    m_nTrackMode = 116;
    HideSelectionHandles();
    m_nTrackHandle = nSegment + 1;
    return TRUE;
}

BOOL CFOViewCore::PressOnPageFrame(int x, int y, int nKind)
{
    if (!m_pModel)
        return FALSE;
    // Runs before the checks below, so the outline shape follows the page rectangle even when the
    // press is then refused.
    if (CFODrawShape* pFrame = m_pModel->GetOutlineShape()) {
        const CRect rc = m_pModel->GetPageRect();
        const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        const int nCount = 4;
        pFrame->SetPoints(corners, &nCount);
        pFrame->UpdateBounds();
    }
    if (nKind != 1 || !m_pModel->IsDesignMode() || m_nTrackMode != 0 || !m_listSelected.IsEmpty())
        return FALSE;
    int nIndex = 0;
    if (!HitTestPageFrameHandles(x, y, &nIndex))
        return FALSE;
    m_nTrackHandle = nIndex;
    // The handle is looked up before the zoom, because x and y were converted at the old scale.
    // From here on the stored index stands for the handle.
    if (GetZoomPercent() != CSize(100, 100)) {
        const BOOL bScroll = TRUE;
        ZoomToPercent(100, 0, &bScroll);
    }
    m_nTrackMode = 21;
    return TRUE;
}

// Selects the port under the point. TRUE means a port was selected or the press fell on the one
// already selected; FALSE arms mode 47.
BOOL CFOViewCore::PortToolPress(UINT nFlags, int x, int y, int)
{
    (void)nFlags;
    if (!m_pModel || !m_pModel->IsDesignMode())
        return FALSE;
    m_bCellEditActive = m_pEditTextShape && m_pEditTextShape->GetInplaceEditor() && m_nTrackMode == 0 &&
                        m_nDrawShapeType == 0;
    EndInplaceEdit();
    ShowSelectionHandles();
    CFOCompList list;
    // Copied before the selection changes, so that the shapes which lose it are repainted too.
    list.AddList(&m_listSelected);
    CPoint pt(x, y);
    DPtoLPPoint(&pt);
    m_ptPasteAt = pt;
    m_sizePasteOffset = CSize(0, 0);

    // A press inside the box of the single selected port leaves the selection and the mode alone.
    if (m_listSelected.GetCount() == 1 && FOAsPort(GetFirstSelected())) {
        CRect rc = GetFirstSelected()->GetBoundRect();
        rc.NormalizeRect();
        if (pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom)
            return TRUE;
    }
    CFOCompList near;
    CFODrawShape* pPort = m_pModel->CollectShapesNearPoint(pt, &near, FALSE);
    if (pPort && !m_listSelected.Find(pPort)) {
        // The highlight goes to the owner of the port, not to the port itself; the owner then
        // joins the repaint list.
        if (auto* pOps = FOAsPort(pPort))
            FOAssignHeldRef(&m_pHighlightedPort, pOps->GetOwner());
        if (m_pHighlightedPort)
            list.AddTailUnique(m_pHighlightedPort);
        list.AddTailUnique(pPort);
        if (m_listSelected.IsEmpty()) {
            AddToSelection(pPort);
            pPort->SetCurrentMark(1);
        } else {
            ClearSelection(FALSE, TRUE, TRUE);
            AddToSelection(pPort);
            EnsurePrimarySelected();
        }
        RefreshShapeList(&list, CPoint(0, 0));
        return TRUE;
    }
    m_nTrackMode = 47;
    return FALSE;
}


void CFOViewCore::StartLinkTool()
{
    m_nDrawShapeType = 91;
    m_bForceConstrain = FALSE;
    const int nCursor = 28510;
    SetCurrentCursor(&nCursor);
    m_nLinkToolVariant = 1;
}

// Clears the file name and the values of the last insert, so a file name or AddInsertValue has to
// come after this call.
void CFOViewCore::StartInsertTool(int nResourceId)
{
    m_nTrackMode = 51;
    m_bForceConstrain = FALSE;
    m_strInsertFileName.Empty();
    m_nInsertResourceId = nResourceId;
    m_nDrawShapeType = 34;
    const int nCursor = 28459;
    SetCurrentCursor(&nCursor);
    m_insertValues.clear();
}

void CFOViewCore::PlaceInsertShape(const CRect& rc)
{
    // Without a resource or a file name nothing is created. Type 34 steps in when the draw type
    // has been reset to 0.
    if (m_pModel && (m_nInsertResourceId != 0 || !m_strInsertFileName.IsEmpty()))
        m_pModel->CreateShapeFromRect(m_nDrawShapeType ? m_nDrawShapeType : 34, rc, nullptr, m_strInsertFileName,
                                      m_nInsertResourceId);
}

void CFOViewCore::StartInsertFileTool(const CString& strFileName)
{
    // The order matters: StartInsertTool empties the file name, so it is set afterwards.
    StartInsertTool(0);
    m_strInsertFileName = strFileName;
}

void CFOViewCore::AddInsertValue(int a, int b, int c, int d) { m_insertValues.push_back({a, b, c, d}); }
