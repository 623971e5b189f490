// The finished handle drags turned into undoable actions: vertices (with the joins of open
// lines and the closing of an outline), turn-corner segments, anchors, frame handles, link ends
// on ports, added and removed points.
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/fogeomaction.h"
#include "action/folinkaction.h"
#include "action/folinkstateaction.h"
#include "action/fospotaction.h"
#include "commdlg.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"

#include <memory>

namespace {

// Runs the action through the page's history; null (the action deleted) when refused.
CFOBaseAction* DdrRecord(CFODataModel* pModel, CFOBaseAction* pAction)
{
    // Once the history accepts the action it is no longer deleted here; a refused one is, so a
    // caller must use only the returned pointer and not keep its own.
    if (pModel->GetHistory().DoAction(pAction, 1))
        return pAction;
    delete pAction;
    return nullptr;
}

bool DdrIsAnchorShape(CFODrawShape* pShape) { return FOIsKindOfClassName(pShape, "CFOPAdvAnchorShape") != FALSE; }

// One body for the anchor moves below: each action class must offer a constructor taking model,
// shape, dx and dy. Null comes back when no shape is tracked, when there is no model, or when the
// history refuses the action.
template <class Action>
CFOBaseAction* DdrAnchor(CFOViewCore& core, int dx, int dy)
{
    if (!core.m_pTrackShape || !core.m_pModel)
        return nullptr;
    return DdrRecord(core.m_pModel, new Action(core.m_pModel, core.m_pTrackShape, dx, dy));
}

}  // namespace

CFOBaseAction* CFOViewCore::DoMoveAnchorAction(int dx, int dy) { return DdrAnchor<CFOMoveAnchorAction>(*this, dx, dy); }
CFOBaseAction* CFOViewCore::DoMoveExtAnchorAction(int dx, int dy) { return DdrAnchor<CFOMoveExtAnchorAction>(*this, dx, dy); }
CFOBaseAction* CFOViewCore::DoMoveThirdAnchorAction(int dx, int dy)
{
    return DdrAnchor<CFOMoveThirdAnchorAction>(*this, dx, dy);
}
CFOBaseAction* CFOViewCore::DoMoveFourAnchorAction(int dx, int dy)
{
    return DdrAnchor<CFOMoveFourAnchorAction>(*this, dx, dy);
}
CFOBaseAction* CFOViewCore::DoMoveFiveAnchorAction(int dx, int dy)
{
    return DdrAnchor<CFOMoveFiveAnchorAction>(*this, dx, dy);
}
CFOBaseAction* CFOViewCore::DoMoveTextAnchorAction(int dx, int dy)
{
    return DdrAnchor<CFOMoveTextAnchorAction>(*this, dx, dy);
}
CFOBaseAction* CFOViewCore::DoMoveCenterAnchorAction(int dx, int dy)
{
    return DdrAnchor<CFOMoveCenterAnchorAction>(*this, dx, dy);
}

CFOBaseAction* CFOViewCore::DoMoveVisioHandleAction(int dx, int dy)
{
    // Only handles 21 to 28 belong to this move: 20 and 29 both give null. The number is handed to
    // the action along with the offset.
    if (!m_pTrackShape || !m_pModel || m_nTrackHandle <= 20 || m_nTrackHandle > 28)
        return nullptr;
    return DdrRecord(m_pModel, new CFOMoveVisioHandleAction(m_pModel, m_pTrackShape, dx, dy, m_nTrackHandle));
}

CFOBaseAction* CFOViewCore::DoAddSpotAction(CFODrawShape* pShape, int nIndex, int x, int y)
{
    // A tracked shape must exist even though the point is added to pShape.
    if (!m_pTrackShape || !m_pModel || !pShape)
        return nullptr;
    auto* pAction = new CFOAddSpotAction(m_pModel, pShape);
    pAction->SetIndex(nIndex);
    pAction->SetPoint(CPoint(x, y));
    return DdrRecord(m_pModel, pAction);
}

CFOBaseAction* CFOViewCore::DoRemoveSpotAction(CFODrawShape* pShape, int nIndex)
{
    if (!m_pTrackShape || !m_pModel || !pShape)
        return nullptr;
    // A path loses its point directly and is recorded as a change of geometry, while other shapes
    // leave the removal to CFORemoveSpotAction. A path that cannot spare the point only beeps, and
    // nothing is recorded.
    if (FOPathOps* pPath = FOAsPath(pShape)) {
        if (!pPath->CanDeletePoint(nIndex)) {
            MessageBeep(MB_ICONWARNING);
            return nullptr;
        }
        auto* pAction = new CFOGeoAction(m_pModel, pShape);
        // The action is built before the point goes and is given the new geometry afterwards; the
        // order must stay, or there would be no earlier state to go back to.
        pPath->RemovePathPoint(nIndex);
        pAction->SetNewGeometry(pShape->CaptureGeometryState());
        return DdrRecord(m_pModel, pAction);
    }
    auto* pAction = new CFORemoveSpotAction(m_pModel, pShape);
    pAction->SetIndex(nIndex);
    return DdrRecord(m_pModel, pAction);
}

CFOBaseAction* CFOViewCore::DoSizePortAction(CFODrawShape* pPort)
{
    FOLinkOps* pLink = FOAsLink(m_pTrackShape);
    if (!pLink || !m_pModel)
        return nullptr;
    // Handle 0 is the start of the link, so the port that stays is the end port; for other handles
    // it is the start port. A null pPort is a drop on no port and skips the checks below.
    CFODrawShape* pOther = m_nTrackHandle == 0 ? pLink->GetEndPort() : pLink->GetStartPort();
    if (pOther && pPort) {
        if (pPort == pOther)
            return nullptr;
        // The pair is put in the link's direction as it would stand after the drop. With a link
        // from A to B whose start is dropped on C, pOther is B, so pFrom is C and pTo is B, and
        // the drop is refused if C is already linked to B.
        FOPortOps* pFrom = FOAsPort(pLink->GetStartPort() == pOther ? pOther : pPort);
        CFODrawShape* pTo = pLink->GetStartPort() == pOther ? pPort : pOther;
        if (pFrom && pFrom->IsLinkedTo(pTo))
            return nullptr;
    }
    // The offset is the one TrackLinkEndMove stored last, measured after any snap to a port.
    auto* pAction =
        new CFOSizePortAction(m_pModel, m_pTrackShape, m_nTrackHandle, m_sizeTrackOffset.cx, m_sizeTrackOffset.cy);
    pAction->SetOldPort(m_pTrackPort);
    pAction->SetNewPort(pPort);
    return DdrRecord(m_pModel, pAction);
}

// Moves one segment of a turn-corner link and records it, together with switching the automatic
// layout off, as one macro step. The result is 0 on success too, so it tells the caller nothing.
int CFOViewCore::DoTurnCornerDragAction(int nIndex, int dx, int dy)
{
    CFODrawShape* pShape = m_pTrackShape;
    FOLinkOps* pLink = FOAsLink(pShape);
    if (!pShape || !m_pModel)
        return 0;
    const int nName = IDS_FOCMD_AUTO_ROUTE, nKind = 4022, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);
    if (pLink) {
        auto* pState = new CFOPLinkAutoLayoutStateAction(m_pModel, pShape);
        pState->SetNewState(0);
        AddAction(pState);
    }
    auto* pGeo = new CFOGeoAction(m_pModel, pShape);
    if (pLink && FOIsKindOfClassName(pShape, "CFOTurnCornerLinkShape")) {
        const int nState = pLink->GetAutoLayoutState();
        // The state is 0 only while the segment moves and is then put back; the lasting change
        // belongs to the state action added above, so that undo can reverse it.
        pLink->SetAutoLayoutState(0);
        m_pModel->MoveLinkSegment(pShape, nIndex, dx, dy);
        pLink->SetAutoLayoutState(nState);
        pShape->UpdateBounds();
    }
    pShape->UpdateParentBounds();
    pGeo->SetNewGeometry(pShape->CaptureGeometryState());
    AddAction(pGeo);
    EndMacroAction();
    return 0;
}

// Moves a vertex with one of three outcomes: a link is rerouted, an open line whose end lands on
// another open line is merged into it, and anything else gets a plain vertex move. Null does not
// mean failure, since the link and merge branches return it after recording a macro.
CFOBaseAction* CFOViewCore::DoSizeSpotAction(int nIndex, int dx, int dy)
{
    CFODrawShape* pShape = m_pTrackShape;
    if (!pShape || !m_pModel)
        return nullptr;
    FOLinkOps* pLink = FOAsLink(pShape);
    // The vertex moved on trial; a snapshot puts it back exactly.
    std::unique_ptr<FOShapeGeometryState> pBefore;
    if (!pLink) {
        pBefore.reset(pShape->CaptureGeometryState());
        m_pModel->MoveShapeVertex(pShape, nIndex, dx, dy);
    }
    CPoint ptFirst, ptLast;
    FOPSimplePolygon outline;
    // Read while the trial move is still in place, so the end points and the outline are those of
    // the dropped position.
    const BOOL bEnd = !pLink && pShape->IntersectOpenLine(&nIndex, 0, ptFirst, ptLast, outline);
    const BOOL bCloses = bEnd && ptFirst == ptLast;
    // Must run before recordMove, because the recorded action applies dx and dy itself: a vertex
    // dragged by 10 would otherwise end up moved by 20. A link has no snapshot, so nothing happens
    // for it.
    auto undoTrial = [&] {
        if (pBefore)
            pShape->RestoreGeometryState(pBefore.get());
    };
    // The vertex move recorded; an outline whose ends met is closed.
    auto recordMove = [&]() -> CFOBaseAction* {
        CFOBaseAction* pDone = DdrRecord(m_pModel, new CFOSizeSpotAction(m_pModel, pShape, nIndex, dx, dy));
        if (bCloses && m_bJoinOpenPaths && !FOIsKindOfClassName(pShape, "CFOPArcShape")) {
            m_bEditPoints = FALSE;
            // CloseShape is given the first selected shape, so the outline is closed only when
            // exactly one shape is selected.
            if (m_listSelected.GetCount() == 1)
                CloseShape(GetFirstSelected());
        }
        return pDone;
    };

    if (pLink) {
        // A link is routed again around its moved bend.
        const int nName = IDS_FOCMD_AUTO_ROUTE, nKind = 4022, nOff = 0;
        BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);
        // With five points, 1 to 3 are inner bends and 0 and 4 are ends. Only an inner bend
        // switches the automatic layout off; moving an end keeps it as it was.
        const bool bInner = nIndex != 0 && nIndex != pShape->GetPointCount() - 1;
        if (bInner) {
            auto* pState = new CFOPLinkAutoLayoutStateAction(m_pModel, pShape);
            pState->SetNewState(0);
            AddAction(pState);
        }
        auto* pGeo = new CFOGeoAction(m_pModel, pShape);
        const int nState = pLink->GetAutoLayoutState();
        pLink->SetAutoLayoutState(0);
        m_pModel->MoveShapeVertex(pShape, nIndex, dx, dy);
        // A moved inner point turns the automatic route off (the state action above): the route
        // is taken as it will stand then, keeping the point where it was dropped.
        if (bInner)
            pLink->RecalcRoute();
        pLink->SetAutoLayoutState(nState);
        // An end keeps the link's own state, so its route is worked out only once that state is
        // back.
        if (!bInner)
            pLink->RecalcRoute();
        pShape->UpdateBounds();
        pShape->UpdateParentBounds();
        pGeo->SetNewGeometry(pShape->CaptureGeometryState());
        AddAction(pGeo);
        EndMacroAction();
        return nullptr;
    }
    if (!bEnd || DdrIsAnchorShape(pShape)) {
        undoTrial();
        return recordMove();
    }
    if (m_bJoinOpenPaths) {
        CFODrawShape* pTarget = nullptr;
        // The first end is tried before the last, and the first hit wins. The line itself, links
        // and anchor shapes are no targets.
        for (const CPoint& at : {ptFirst, ptLast}) {
            if (pTarget)
                break;
            CFODrawShape* p = m_pModel->OpenLineAtPoint(at, pShape);
            if (p && p != pShape && !FOAsLink(p) && !DdrIsAnchorShape(p))
                pTarget = p;
        }
        if (pTarget) {
            // The dragged line returns to its old place before it is removed, while outline still
            // holds the dropped position for the merge.
            undoTrial();
            if (!FOAsPath(pTarget)) {
                CFOCompList convert;
                convert.AddTail(pTarget);
                ConvertToPathShapes(&convert);
                // The path made by the conversion is picked up from the selection, since the old
                // pTarget is not the path.
                pTarget = GetFirstSelected();
            }
            if (FOPathOps* pPath = FOAsPath(pTarget)) {
                const int nName = IDS_FOCMD_CONNECT_LINES, nKind = 4022, nOn = 1, nOff = 0;
                BeginMacroAction(&nName, &nKind, &nOn, &nOn, &nOff);
                auto* pGeo = new CFOGeoAction(m_pModel, pTarget);
                pPath->MergePolygonIntoOpenPath(outline);
                pGeo->SetNewGeometry(pTarget->CaptureGeometryState());
                AddAction(pGeo);
                CFOCompList removed;
                removed.AddTail(pShape);
                // Merging and removing share one macro, so a single undo gives both lines back.
                AddAction(new CFORemoveCompsAction(m_pModel, &removed));
                m_bEditPoints = TRUE;
                EndMacroAction();
            }
            return nullptr;
        }
    }
    undoTrial();
    return recordMove();
}
