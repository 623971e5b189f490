// The release of a drag of what already exists: the ghosts ended and the drag recorded as one
// undoable action (move or copies, resize, mirror, shear, distortion, bend, rotation, page
// resize, point, anchor and handle moves, a link end on another port, a table edge); the port
// and link tools, the mirror axis and the guide lines.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "action/fogeomaction.h"
#include "action/folinkaction.h"
#include "action/fotableaction.h"
#include "feedback/fofeedback.h"
#include "geom/folinerect.h"
#include "page/fodatamodel.h"
#include "page/fohelpline.h"
#include "page/foportlinks.h"
#include "ports/folinehandle.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <cstdlib>

namespace {

constexpr int kErlArrow = 32512, kErlPortToolCursor = 29001, kErlPortHit = 30;

// Gives 0 for no port and for a port without the property. In the release below, 1 refuses the
// start of a link and 2 its far end; other values set no such limit.
int ErlConnectType(CFODrawShape* pPort)
{
    int n = 0;
    return pPort && pPort->GetPropInt(n, P_ID_PORT_CONNECT_TYPE) ? n : 0;
}

// The port at the other end of the dragged end: the dragged end is pPort's, or for a free
// end the one its handle names (0 the start, above 0 the far end).
CFODrawShape* ErlOtherPort(FOLinkOps* pLink, CFODrawShape* pPort, int nHandle)
{
    if (!pLink)
        return nullptr;
    // With the link's end port given, or no port and handle 1, the far end is dragged and the
    // start port is the answer; with no port and handle 0 it is the end port. A port that is not
    // the link's end port counts as its start.
    const bool bFarEnd = pPort ? pLink->GetEndPort() == pPort : nHandle > 0;
    return bFarEnd ? pLink->GetStartPort() : pLink->GetEndPort();
}

// The history owns pAction once it takes it, and a refused action is deleted here, so the caller
// must not touch it afterwards. The callers have already changed the shape and only record that
// change.
void ErlRecord(CFODataModel* pModel, CFOBaseAction* pAction)
{
    if (!pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Point, segment, anchor, frame handle and port moves of the tracked shape

void CFOViewCore::MoveShapePoint(int nIndex, int dx, int dy) { DoSizeSpotAction(nIndex, dx, dy); }

// Like its neighbours this drops the result of the call. The release of a link end calls
// DoSizeSpotAction and DoSizePortAction directly, because it has to know whether anything was
// recorded.
void CFOViewCore::MoveLinkSegment(int nIndex, int dx, int dy) { DoTurnCornerDragAction(nIndex, dx, dy); }

void CFOViewCore::MoveAnchor(int dx, int dy) { DoMoveAnchorAction(dx, dy); }
void CFOViewCore::MoveExtAnchor(int dx, int dy) { DoMoveExtAnchorAction(dx, dy); }
void CFOViewCore::MoveThirdAnchor(int dx, int dy) { DoMoveThirdAnchorAction(dx, dy); }
void CFOViewCore::MoveFourAnchor(int dx, int dy) { DoMoveFourAnchorAction(dx, dy); }
void CFOViewCore::MoveFiveAnchor(int dx, int dy) { DoMoveFiveAnchorAction(dx, dy); }
void CFOViewCore::MoveCenterAnchor(int dx, int dy) { DoMoveCenterAnchorAction(dx, dy); }
void CFOViewCore::MoveTextAnchor(int dx, int dy) { DoMoveTextAnchorAction(dx, dy); }
void CFOViewCore::MoveVisioHandle(int dx, int dy) { DoMoveVisioHandleAction(dx, dy); }
void CFOViewCore::MoveLinkEndToPort(CFODrawShape* pPort) { DoSizePortAction(pPort); }

// ---------------------------------------------------------------------------------------
// The release

void CFOViewCore::CompleteEditRelease(UINT nFlags, const CPoint& ptDevice)
{
    if (!m_pModel)
        return;
    // Kept in a local because the release resets the tool before it is done, and mode 36 is still
    // asked for after that.
    const int nMode = m_nTrackMode;
    const BOOL bCtrl = (nFlags & MK_CONTROL) != 0;
    const int dx = m_sizeTrackOffset.cx, dy = m_sizeTrackOffset.cy;
    CPoint lp = ptDevice;
    DPtoLPPoint(&lp);
    // Drawing the guide a second time at its last point takes it off, so the flag has to be
    // tested: with no guide shown the call would leave one on screen.
    auto eraseGuide = [&] {
        if (m_bGuideFeedbackShown) {
            DrawGuideFeedback(m_ptGuideFeedback);
            m_bGuideFeedbackShown = FALSE;
            m_arSnapGuide = {};
        }
    };
    // The drawing type is set to 0 here, so a case that wants it afterwards has to save it first.
    auto endTool = [&] {
        m_bForceConstrain = FALSE;
        m_nDrawShapeType = 0;
        ResetToIdle();
        SetStandardCursor(kErlArrow);
    };
    // The frame of the ghost-tracked edits: the feedback ended, the actors cleared.
    auto frame = [&](void (CFOViewCore::*ender)(CDC*), bool bGuide) {
        {
            // The ender takes off the ghosts of this kind of edit; the inner block closes the
            // overlay DC before the actors are cleared and the capture is released.
            FOOverlayDC dc(this, TRUE);
            (this->*ender)(dc.Get());
        }
        if (bGuide)
            eraseGuide();
        ClearActorShapes();
        ReleaseMouseCapture();
    };
    // The track list is emptied last, so finish has to come after the call that records the edit
    // from that list.
    auto finish = [&] {
        ShowSelectionHandles();
        endTool();
        m_listTrackShapes.RemoveAll();
    };
    auto resetTransform = [&] {
        m_ptTrackAnchorPoint = CPoint(0, 0);
        m_ptTrackAnchor2 = CPoint(0, 0);
        m_bTrackHorizontal = FALSE;
        m_bTrackScaling = TRUE;
        m_fracTrack = FOFraction(1, 1);
    };
    // One tracked shape gives its own bounds, otherwise the selection gives them. Normalizing puts
    // left before right and top before bottom, which the corner and handle points taken from it
    // rely on.
    auto referenceRect = [&] {
        CRect rc;
        if (m_pTrackShape)
            rc = m_pTrackShape->GetBoundRect();
        else
            GetSelectionRect(&rc);
        rc.NormalizeRect();
        return rc;
    };
    // The second drawing removes the highlight, and with the pointer cleared a further call does
    // nothing instead of drawing it again.
    auto dropPending = [&] {
        if (m_pLinkPending) {
            DrawPortHighlight(m_pLinkPending);
            m_pLinkPending = nullptr;
        }
    };

    switch (nMode) {
    case 115: {
        // Saved before endTool sets the type to 0: a move made while the tool of type 90 was
        // chosen ends with that tool armed again in mode 47.
        const int nToolBefore = m_nDrawShapeType;
        frame(&CFOViewCore::EndMoveFeedback, true);
        EraseContainerMark();
        OnEndTrackMove(&m_listTrackShapes);
        // One axis is enough: with a threshold of 3 an offset of (-3,0) moves the shapes, while
        // (2,2) leaves them where they are.
        if (std::abs(dx) >= m_nMoveThreshold || std::abs(dy) >= m_nMoveThreshold) {
            if (bCtrl) {
                const POINT off{dx, dy};
                MoveShapesCopy(&off);
            } else {
                MoveShapesBy(&m_listTrackShapes, dx, dy);
            }
        }
        const int nPortCursor = kErlPortToolCursor;
        if (m_listSelected.GetCount() == 1 && FOAsPort(GetFirstSelected()) && m_nDrawShapeType == 90) {
            SetCurrentCursor(&nPortCursor);
            m_nTrackMode = 46;
            m_bForceConstrain = FALSE;
        } else {
            endTool();
        }
        if (nToolBefore == 90) {
            m_nTrackMode = 47;
            m_bForceConstrain = FALSE;
            SetCurrentCursor(&nPortCursor);
            m_nDrawShapeType = 90;
        }
        ShowSelectionHandles();
        m_listTrackShapes.RemoveAll();
        // Only a drag that scrolled the view needs this: the flag is cleared for the next drag,
        // and the document is repainted with bRecalc set.
        if (m_bAutoScrolled) {
            m_bAutoScrolled = FALSE;
            OnAutoScrollStop();
            const BOOL bRecalc = TRUE;
            InvalidateDocRect(FALSE, FALSE, &bRecalc);
        }
        return;
    }
    case 9:
        frame(&CFOViewCore::EndResizeFeedback, true);
        OnEndTrackResize(&m_listTrackShapes);
        // A single tracked shape is scaled on its own and wins over the list.
        if (m_pTrackShape)
            RecordScaleExtend(m_dTrackScaleX, m_dTrackScaleY, m_nTrackKind);
        else
            RecordNewScale(&m_listTrackShapes, m_dTrackScaleX, m_dTrackScaleY, m_nTrackKind);
        OnAutoScrollStop();
        finish();
        return;
    case 11: {
        frame(&CFOViewCore::EndMirrorFeedback, false);
        CPoint a, b;
        GetTrackLinePoints(&a, &b);
        // A line of no length mirrors nothing: no copies laid over the originals.
        if (bCtrl) {
            if (a != b)
                MirrorShapesCopy(&a, &b);
        } else {
            RecordMirror(&m_listTrackShapes, &a, &b);
        }
        OnAutoScrollStop();
        finish();
        return;
    }
    case 13: {
        frame(&CFOViewCore::EndShearFeedback, true);
        const int nAxis = FOGetSideHandleAxis(&m_nTrackHandle);
        const CRect rc = referenceRect();
        POINT h{};
        FOGetRectHandlePoints(h, rc, &m_nTrackHandle, rc.CenterPoint());
        CFOCompList shapes;
        shapes.AddList(&m_listSelected);
        ShearShapes(&shapes, CPoint(h), m_nTrackLastAngle, nAxis != 1);
        OnAutoScrollStop();
        finish();
        resetTransform();
        return;
    }
    case 15: {
        frame(&CFOViewCore::EraseDistortFeedback, true);
        const CRect rc = referenceRect();
        CFOCompList shapes;
        shapes.AddList(&m_listSelected);
        // The corners run clockwise from the top left. Those the tracked polygon does not have
        // keep their place: with only two points the top edge moves and the bottom edge stays.
        POINT dest[4] = {rc.TopLeft(), {rc.right, rc.top}, rc.BottomRight(), {rc.left, rc.bottom}};
        FOPSimplePolygon& poly = GetTrackPolygon();
        for (LONG i = 0; i < 4 && i < poly.GetPointCount(); ++i)
            dest[i] = poly.GetPoint(i);
        DistortShapes(&shapes, rc, dest, FALSE);
        OnAutoScrollStop();
        finish();
        resetTransform();
        return;
    }
    case 17: {
        frame(&CFOViewCore::EraseBendFeedback, true);
        CFOCompList shapes;
        shapes.AddList(&m_listSelected);
        // The bend reads the anchors, the direction and m_bTrackHorizontal, so the fields below
        // may be reset only after it.
        BendShapes(&shapes, m_ptTrackAnchorPoint, CSize(m_ptTrackAnchor2), m_nBendDirection, m_bTrackHorizontal);
        OnAutoScrollStop();
        finish();
        m_bTrackHorizontal = FALSE;
        m_bTrackScaling = TRUE;
        m_fracTrack = FOFraction(1, 1);
        return;
    }
    case 138: {
        {
            // The ghosts and the handle mark come off through one overlay DC; frame takes a single
            // ender, so this case spells out its steps.
            FOOverlayDC dc(this, TRUE);
            EndRotateFeedback(dc.Get());
            EraseRotateHandleMark(dc.Get());
        }
        ClearActorShapes();
        ReleaseMouseCapture();
        OnEndTrackRotate(&m_listTrackShapes);
        // This state is asked first, so while it is set Ctrl makes no copies.
        if (m_bRotateFeedbackState)
            RecordRotate(&m_listTrackShapes, m_nTrackLastAngle);
        else if (bCtrl)
            RotateShapesCopy(&m_nTrackLastAngle);
        else
            RecordNewRotate(&m_listTrackShapes, m_nTrackLastAngle);
        m_nTrackMode = 0;
        SetStandardCursor(kErlArrow);
        m_ptRotateHandlePoint = CPoint(-1, -1);
        m_listTrackShapes.RemoveAll();
        return;
    }
    case 22: {
        {
            // The page outline drawn by the last move goes away with the drag.
            FOOverlayDC dc(this, FALSE);
            m_actors.EndRectHandleFeedback(dc.Get());
        }
        ClearActorShapes();
        ReleaseMouseCapture();
        OnEndTrackPage(&m_listTrackShapes);
        RecordFormSize(m_ptTrackPoint.x, m_ptTrackPoint.y, m_nTrackKind);
        endTool();
        m_listTrackShapes.RemoveAll();
        return;
    }
    case 117:
    case 119:
    case 121:
    case 123:
    case 125:
    case 127:
    case 129:
    case 131:
    case 133:
    case 152:
        ReleaseMouseCapture();
        frame(nMode == 152 ? &CFOViewCore::EndHandleAnchorFeedback : &CFOViewCore::EndOutlineFeedback, true);
        switch (nMode) {
        case 117: MoveShapePoint(m_nTrackHandle, dx, dy); break;
        case 119: MoveLinkSegment(m_nTrackHandle, dx, dy); break;
        case 121: MoveAnchor(dx, dy); break;
        case 123: MoveExtAnchor(dx, dy); break;
        case 125: MoveThirdAnchor(dx, dy); break;
        case 127: MoveFourAnchor(dx, dy); break;
        case 129: MoveFiveAnchor(dx, dy); break;
        case 131: MoveCenterAnchor(dx, dy); break;
        case 133: MoveTextAnchor(dx, dy); break;
        default:
            // A composite takes the offset through MoveVisioHandle. Other shapes are resized only
            // by handles 21 to 28; with another handle, or with no tracked shape, nothing is
            // recorded.
            if (dynamic_cast<CFOCompositeShape*>(m_pTrackShape)) {
                MoveVisioHandle(dx, dy);
            } else if (m_pTrackShape && m_nTrackHandle >= 21 && m_nTrackHandle <= 28) {
                // The order matters: the action is made while the shape still has its old
                // geometry, then the shape is resized, then the new geometry is captured. Made
                // after the resize, the action would no longer meet the old state.
                auto* pAction = new CFOMoveVisioGeoAction(m_pModel, m_pTrackShape);
                m_pModel->ResizeShapeByHandle(m_pTrackShape, CPoint(dx, dy), m_nTrackHandle);
                pAction->SetNewGeometry(m_pTrackShape->CaptureGeometryState());
                ErlRecord(m_pModel, pAction);
            }
            break;
        }
        finish();
        return;
    case 111: {
        dropPending();
        CFODrawShape* pPort = m_pModel->FindNearestPort(lp.x, lp.y, kErlPortHit);
        FOPortOps* pOps = FOAsPort(pPort);
        FOPortOps* pStartOps = FOAsPort(m_pLinkStartShape);
        // A port is refused if the start port is already linked to it, if it accepts no link or if
        // its type is 2; the release then goes on as if no port lay there.
        if (pOps && ((pStartOps && pStartOps->IsLinkedTo(pPort)) || !pOps->CanAcceptLink() ||
                     ErlConnectType(pPort) == 2))
            pPort = nullptr;
        if (pPort && pPort != m_pLinkStartShape) {
            POINT end = pOps->GetPortPoint();
            if (m_bForceConstrain && m_arClickPoints.GetSize() > 1) {
                SnapLinePoints45(m_arClickPoints[m_arClickPoints.GetSize() - 1], &end);
            }
            m_pLinkEndPort = pPort;
            m_arClickPoints.Add(CPoint(end));
            FinishLinkDrawing();
            return;
        }
        // Away from a usable port, a multi-point tool with two or more points takes the release
        // point as the link's free end.
        if (IsMultiPointLinkTool() && m_arClickPoints.GetSize() > 1) {
            m_arClickPoints.Add(lp);
            m_pLinkPending = nullptr;
            FinishLinkDrawing();
            return;
        }
        // With one point, the release ends the link only after a real drag, measured against 30; a
        // plain click on the start leaves the tool running with that point kept.
        if (m_arClickPoints.GetSize() == 1 && FOPointsMovedBy(m_arClickPoints[0], lp, 30)) {
            m_arClickPoints.Add(lp);
            m_pLinkPending = nullptr;
            FinishLinkDrawing();
        }
        return;
    }
    case 112:
        // A link end pressed and let go stays on its port: the port left from the last link
        // drawing is forgotten, never told to drop the link, which would still name it.
        m_pLinkEndPort = nullptr;
        FinishMouseAction();
        return;
    case 113: {
        ReleaseMouseCapture();
        {
            FOOverlayDC dc(this, TRUE);
            EndOutlineFeedback(dc.Get());
        }
        EraseHoverPortMark();
        ClearActorShapes();
        FOLinkOps* pLink = FOAsLink(m_pTrackShape);
        CFODrawShape* p = m_pModel->FindNearestPort(lp.x, lp.y, kErlPortHit);
        CFODrawShape* pOwn = m_pTrackPort;
        CFODrawShape* pOther = ErlOtherPort(pLink, pOwn, m_nTrackHandle);
        // The link itself joins its own two ports: going back there is no second link.
        // Nor does it join the port at its other end to itself.
        if (p && p != pOwn && pOther && pLink) {
            FOPortOps* pO = FOAsPort(pOther);
            FOPortOps* pP = FOAsPort(p);
            // The start port of the link as it would become is the one asked. For a link from A to
            // B, dropping the far end on C asks A about C; dropping the start on C asks C about B.
            const BOOL bLinked = pLink->GetStartPort() == pOther ? (pO && pO->IsLinkedTo(p)) : (pP && pP->IsLinkedTo(pOther));
            if (bLinked || p == pOther)
                p = nullptr;
        }
        // The end's own port already holds this link: its count and direction do not refuse it.
        if (FOPortOps* pP = p != pOwn ? FOAsPort(p) : nullptr) {
            // Handle 0 is the start of the link, a handle above 0 its far end. A refused port
            // becomes null, and the drop then counts as one on empty canvas.
            const int nType = ErlConnectType(p);
            if (!pP->CanAcceptLink() || (m_nTrackHandle == 0 && nType == 1) || (m_nTrackHandle > 0 && nType == 2))
                p = nullptr;
        }
        BOOL bRecorded = FALSE;
        // Another port, or none, goes to DoSizePortAction, which gets null when the end leaves its
        // port for empty canvas. A free end dropped on no port just moves by dx and dy. An end let
        // go on its own port records nothing.
        if (p != pOwn) {
            bRecorded = DoSizePortAction(p) != nullptr;
        } else if (!p) {
            bRecorded = DoSizeSpotAction(m_nTrackHandle, dx, dy) != nullptr;
        }
        m_pLinkStartShape = nullptr;
        m_pLinkStartPort = nullptr;
        ShowSelectionHandles();
        endTool();
        m_pLinkEndPort = nullptr;
        m_pTrackPort = nullptr;
        m_listTrackShapes.RemoveAll();
        dropPending();
        // With nothing recorded, as after a drop on the end's own port, the owner of that port is
        // refreshed here.
        if (p && !bRecorded)
            if (FOPortOps* pP = FOAsPort(p))
                if (CFODrawShape* pOwner = pP->GetOwner())
                    UpdateAndRefreshShape(pOwner);
        return;
    }
    case 47: {
        // Markers are tried first, so a click on one never adds a port there, even with Ctrl down.
        if (PressOnPortMarker(nFlags, lp.x, lp.y)) {
            if (m_nPressedIconHandleId == 800) {
                CPoint again = ptDevice;
                DPtoLPPoint(&again);
                ShowIconHandleMenu(again, this);
            } else {
                ExecuteIconHandle();
            }
        } else if (bCtrl || GetKeyState(VK_CONTROL) < 0) {
            // Ports are added only with Ctrl down, read from the message or from the keyboard.
            // Snapping replaces the point only if it is on and finds something; otherwise the port
            // goes where the click was.
            CPoint pt = lp, out;
            if (m_bSnapToShapes && m_pModel->SnapToShapes(&m_listSelected, out, lp, TRUE))
                pt = out;
            ReleaseMouseCapture();
            FOAssignHeldRef(&m_pHighlightedPort, m_pModel->AddPortShape(m_nDrawShapeType, pt.x, pt.y));
            if (m_pHighlightedPort)
                InvalidateShapeRect(m_pHighlightedPort->GetNormalRect());
        }
        // The tool stays armed, so ports can be placed one after another.
        m_nTrackMode = 47;
        m_bForceConstrain = FALSE;
        const int nCursor = kErlPortToolCursor;
        SetCurrentCursor(&nCursor);
        return;
    }
    case 39:
    case 42: {
        ReleaseMouseCapture();
        EraseMirrorAxisFeedback();
        if (nMode == 42)
            eraseGuide();
        if (auto* pAxis = dynamic_cast<CFOPLineHandle*>(m_pMirrorAxis)) {
            // The line with its grips where it was and where it is: a level or upright line
            // has an empty bounding rectangle, and the grips stand beyond it.
            InvalidateMirrorLine();
            // Mode 39 carries the whole axis by the offset, mode 42 only one end, picked by
            // whether the grip kind is 200.
            if (nMode == 39)
                pAxis->MoveBothEnds(m_sizeTrackOffset);
            else
                pAxis->MoveEnd(m_sizeTrackOffset, m_nHandleHitKind == 200);
            InvalidateMirrorLine();
        }
        // Cleared only now, since MoveEnd above still reads it.
        if (nMode == 42)
            m_nHandleHitKind = 0;
        endTool();
        return;
    }
    case 28:
    case 31: {
        ReleaseMouseCapture();
        if (nMode == 28)
            DrawHorzLineFeedback(m_ptLastFeedback);
        else
            DrawVertLineFeedback(m_ptLastFeedback);
        // Once normalized, the bottom right has the larger value of each coordinate: a start of
        // (10,5) and a release at (4,80) give the guide the position (10,80).
        CRect rc(m_ptTrackStart, lp);
        rc.NormalizeRect();
        auto* pLine = new CFOPHelpLine(nMode == 28 ? CFOPHelpLine::kHorizontal : CFOPHelpLine::kVertical,
                                       rc.BottomRight());
        // The model keeps the line once it has taken it; a refused one is deleted here.
        if (!m_pModel->AddHelpLine(pLine))
            delete pLine;
        endTool();
        m_bRulerUnitChanged = TRUE;
        // The new guide is drawn where its feedback was.
        InvalidateDocRect(FALSE, FALSE, nullptr);
        return;
    }
    case 34:
    case 45:
    case 36: {
        ReleaseMouseCapture();
        if (nMode == 34)
            DrawHorzGuideFeedback(m_ptLastFeedback);
        else if (nMode == 45)
            DrawVertGuideFeedback(m_ptLastFeedback);
        else
            DrawPointGuideFeedback(m_ptLastFeedback);
        if (auto* pLine = dynamic_cast<CFOPHelpLine*>(m_pCurrentHelpLine)) {
            // A guide dragged back onto its ruler goes; elsewhere it takes the release point.
            const int t = GetRulerThickness();
            // Tested in device units against the ruler's thickness, not with lp. With t = 20 a
            // guide of mode 34 let go at y = 12 goes, and at y = 20 it stays. Mode 36 is never
            // removed this way.
            const bool bOnRuler = IsRulerShown() && ((nMode == 34 && ptDevice.y < t) || (nMode == 45 && ptDevice.x < t));
            if (bOnRuler)
                m_pModel->RemoveHelpLine(pLine);
            else
                pLine->m_ptPosition = lp;
            // Cleared in both cases, so the view does not go on naming a line that RemoveHelpLine
            // has just taken out.
            m_pCurrentHelpLine = nullptr;
        }
        endTool();
        InvalidateDocRect(FALSE, FALSE, nullptr);
        if (nMode == 36)
            m_bRulerUnitChanged = TRUE;
        return;
    }
    case 146:
    case 148: {
        ReleaseMouseCapture();
        if (nMode == 146)
            DrawVertLineFeedback(m_ptLastFeedback);
        else
            DrawHorzLineFeedback(m_ptLastFeedback);
        if (auto* pTable = dynamic_cast<CFOPTableShape*>(m_pTrackShape)) {
            // The action is made before the edge moves and given the key data after it, so that it
            // can cover both states.
            auto* pAction = new CFOPTableKeyDataAction(m_pModel, pTable);
            // The edge goes to the release point itself, not by the drag's offset: lp.x for a
            // column, lp.y for a row.
            if (nMode == 146)
                pTable->SetColumnEdge(m_nTableEdgeIndex, static_cast<double>(lp.x));
            else
                pTable->SetRowPos(m_nTableEdgeIndex, static_cast<double>(lp.y));
            pAction->SetKeyData(pTable->CaptureKeyData());
            ErlRecord(m_pModel, pAction);
        }
        ShowSelectionHandles();
        endTool();
        m_listTrackShapes.RemoveAll();
        return;
    }
    // A mode not named above is left as it is, the mouse capture included.
    default: return;
    }
}
