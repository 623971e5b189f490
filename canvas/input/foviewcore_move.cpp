// Moving the selection: the ghosts of a move drag (or of shapes dragged in from outside) with
// shape snap first, then grid snap, then the Shift constraint; the highlight of the sub-graph a
// single dragged shape would drop into; and the recorded move, which connects free link ends
// landing on ports and moves a shape into or out of a sub-graph as one undo step.
#include "core/foviewcore.h"

#include "action/foaction.h"
#include "action/foactionhistory.h"
#include "action/foactionmacro.h"
#include "action/foaddremoveaction.h"
#include "action/folinkaction.h"
#include "action/fomoveaction.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/fopagehooks.h"
#include "support/fopcontainer.h"

#include <tuple>
#include <vector>

namespace {

// Sub-graphs: composites with the expand button, or of the sub-graph class.
CFOCompositeShape* MvAsSubGraph(CFODrawShape* pShape)
{
    auto* pComp = dynamic_cast<CFOCompositeShape*>(pShape);
    if (!pComp)
        return nullptr;
    if (dynamic_cast<FOSubGraphOps*>(pShape) || FOIsKindOfClassName(pShape, "CFOPSubGraphShape"))
        return pComp;
    return nullptr;
}

// Whether the shape is one of the moved shapes or lies inside one of them.
bool MvIsMovedOrInside(CFOCompList* pMoving, CFODrawShape* pShape)
{
    for (CFODrawShape* p = pShape; p; p = p->GetParentShape())
        if (pMoving && pMoving->Find(p))
            return true;
    return false;
}

// The innermost sub-graph below the composite's children (or the page's list) whose bounds
// hold the rectangle (the moved shapes' central half); searched from the top of the drawing order.
CFODrawShape* MvFindSubGraphIn(const std::vector<CFODrawShape*>& shapes, CFOCompList* pMoving, const CRect& rc)
{
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        CFODrawShape* pShape = *it;
        CFOCompositeShape* pSub = MvAsSubGraph(pShape);
        if (!pSub || MvIsMovedOrInside(pMoving, pShape))
            continue;
        CRect b = pShape->GetNormalBoundRect();
        b.NormalizeRect();
        if (rc.left < b.left || rc.top < b.top || rc.right > b.right || rc.bottom > b.bottom)
            continue;
        if (CFODrawShape* pInner = MvFindSubGraphIn(FOShapesOf(pSub->GetChildren()), pMoving, rc))
            return pInner;
        return pShape;
    }
    return nullptr;
}

// The port near the point that takes the given end of a link (connect type 1 takes only ends,
// 2 only starts), or null.
CFODrawShape* MvPortForEnd(CFODataModel* pModel, const CPoint& pt, BOOL bStart)
{
    CFOCompList near;
    CFODrawShape* pPort = pModel->CollectShapesNearPoint(pt, &near, FALSE);
    if (!pPort)
        pPort = near.GetHead();
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return nullptr;
    int nType = 0;
    pPort->GetPropInt(nType, P_ID_PORT_CONNECT_TYPE);
    if (nType == (bStart ? 1 : 2) || !pOps->CanAcceptLink())
        return nullptr;
    return pPort;
}

void MvOpenMoveMacro(CFOViewCore& core)
{
    const CString strName("Move Shapes from List");
    const int nKind = 4018, nOff = 0;
    core.BeginMacroActionText(&strName, &nKind, &nOff, &nOff, &nOff);
}

void MvMarkMacro(CFOViewCore& core)
{
    if (CFODirectActionMacro* pMacro = core.GetOpenMacro())
        pMacro->SetExtentFlag(1);
}

}  // namespace

CFODrawShape* FOFirstShapeOfList(CFOCompList* pList)
{
    if (!pList)
        return nullptr;
    for (CFODrawShape* pShape : FOShapesOf(pList))
        if (pShape)
            return pShape;
    return nullptr;
}

void FONormalizeRectIfNeeded(RECT* pRect)
{
    if (pRect && (pRect->right < pRect->left || pRect->bottom < pRect->top))
        reinterpret_cast<CRect*>(pRect)->NormalizeRect();
}

POINT* CFOViewCore::GetRectPointByIndex(POINT* pOut, const RECT* pRect, int nIndex)
{
    const LONG cx = (pRect->left + pRect->right) / 2, cy = (pRect->top + pRect->bottom) / 2;
    switch (nIndex) {
    case 0: *pOut = {pRect->left, pRect->top}; break;
    case 1: *pOut = {cx, pRect->top}; break;
    case 2: *pOut = {pRect->right, pRect->top}; break;
    case 3: *pOut = {pRect->right, cy}; break;
    case 4: *pOut = {pRect->right, pRect->bottom}; break;
    case 5: *pOut = {cx, pRect->bottom}; break;
    case 6: *pOut = {pRect->left, pRect->bottom}; break;
    case 7: *pOut = {pRect->left, cy}; break;
    default: *pOut = {cx, cy}; break;
    }
    return pOut;
}

POINT* CFOViewCore::SnapPointToGrid(POINT* pOut, int x, int y)
{
    pOut->x = x;
    pOut->y = y;
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (!pForm || !pForm->m_bSnapToGrid)
        return pOut;
    // The grid starts at the top-left corner of the page's canvas rectangle.
    const CPoint o = m_pModel->GetCanvasRect().TopLeft();
    const int nUnit = m_pModel->GetMeasureUnitValue();
    double gx = m_pModel->GetGridX(), gy = m_pModel->GetGridY();
    m_pModel->ConvertToPixelsX(nUnit, gx, 0);
    m_pModel->ConvertToPixelsX(nUnit, gy, 1);
    if (gx > 0.0)
        pOut->x = FORound(FORound((x - o.x) / gx) * gx + o.x);
    if (gy > 0.0)
        pOut->y = FORound(FORound((y - o.y) / gy) * gy + o.y);
    return pOut;
}

int CFOViewCore::CountSelectedNonLinks()
{
    int n = 0;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (pShape && !FOAsLink(pShape))
            ++n;
    return n;
}

void CFOViewCore::ClearActorShapes()
{
    m_actors.Reset();
    m_listActorSource.RemoveAll();
    m_listActorResult.RemoveAll();
}

BOOL CFOViewCore::IsShapeInsideCanvasAt(const POINT* pTopLeft, CFODrawShape* pShape)
{
    if (!m_pModel || !pShape || !pTopLeft)
        return FALSE;
    CRect b = pShape->GetBoundRect();
    b.NormalizeRect();
    b.OffsetRect(pTopLeft->x - b.left, pTopLeft->y - b.top);
    const CRect& c = m_pModel->GetCanvasRect();
    return b.left >= c.left && b.right <= c.left + c.Width() && b.top >= c.top && b.bottom <= c.top + c.Height();
}

void CFOViewCore::PrepareActors(CFOCompList* pShapes)
{
    ClearActorShapes();
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!pShape)
            continue;
        m_listActorSource.AddTail(pShape);
        m_listActorResult.AddTail(pShape);
    }
    m_actors.SetShapes(&m_listActorSource, m_pModel ? m_pModel->GetShapeCount() : 0);
    m_actors.SetHeldShapes(&m_listActorResult);
}

BOOL CFOViewCore::CanMoveShapesBy(CFOCompList* pShapes, int dx, int dy)
{
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!pShape)
            continue;
        if (pShape->IsMoveProtect())
            return FALSE;
        CRect b = pShape->GetBoundRect();
        b.NormalizeRect();
        const POINT pt{b.left + dx, b.top + dy};
        if (!IsShapeInsideCanvasAt(&pt, pShape))
            return FALSE;
    }
    return TRUE;
}

BOOL CFOViewCore::LinkTouchesShapes(CFOCompList* pShapes, CFODrawShape* pLink)
{
    FOLinkOps* pOps = FOAsLink(pLink);
    if (!pOps || !pShapes)
        return FALSE;
    for (CFODrawShape* pPort : {pOps->GetStartPort(), pOps->GetEndPort()}) {
        FOPortOps* pPortOps = FOAsPort(pPort);
        CFODrawShape* pOwner = pPortOps ? pPortOps->GetOwner() : nullptr;
        if (pOwner && pShapes->Find(pOwner))
            return TRUE;
    }
    return FALSE;
}

CFODrawShape* CFOViewCore::FindContainerForRect(CFOCompList* pMoving, const CRect& rcLogical)
{
    if (!m_pModel)
        return nullptr;
    CRect rc = rcLogical;
    rc.NormalizeRect();
    // A sub-graph takes the shapes once the middle half of their bounds lies inside it.
    rc.DeflateRect(rc.Width() / 4, rc.Height() / 4);
    std::vector<CFODrawShape*> shapes;
    FOPContainer* pList = m_pModel->GetShapeList();
    for (ULONG i = 0; i < pList->GetCount(); ++i)
        shapes.push_back(static_cast<CFODrawShape*>(pList->GetObject(i)));
    CFODrawShape* pFound = MvFindSubGraphIn(shapes, pMoving, rc);
    // The sub-graph the shapes already lie in receives nothing.
    for (CFODrawShape* pShape : FOShapesOf(pMoving))
        if (pFound && pShape && pShape->GetParentShape() == pFound)
            return nullptr;
    return pFound;
}

void CFOViewCore::DrawContainerMark(const CRect& rcLogical)
{
    FOOverlayDC dc(this, TRUE);
    CDC* pDC = dc.Get();
    const int nSaved = pDC->SaveDC();
    pDC->SelectObject(GetRubberBandPen());
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(rcLogical);
    pDC->RestoreDC(nSaved);
}

void CFOViewCore::EraseContainerMark()
{
    if (!m_bContainerMarkShown)
        return;
    DrawContainerMark(m_rcContainerMark);
    m_bContainerMarkShown = FALSE;
}

namespace {

// The steps of a move drag shared by the selection move and the drag from outside; answers
// FALSE when the page refused the offset.
bool MvTrackStep(CFOViewCore& core, UINT nFlags, int x, int y, bool bDataDrag)
{
    CFODataModel* pModel = core.m_pModel;
    if (!pModel)
        return false;
    POINT p{x, y};
    core.DPtoLPPoints(&p, 1);
    if (!bDataDrag && ((nFlags & MK_SHIFT) || core.m_bForceConstrain))
        FOSnapLineAngle45(core.m_ptTrackStart, p, 1);
    int dx = p.x - core.m_ptTrackStart.x, dy = p.y - core.m_ptTrackStart.y;
    CFOCompList* pShapes = &core.m_listTrackShapes;
    if (!pModel->ClipPageRect(pShapes, dx, dy))
        return false;

    // The sub-graph a single moved shape would drop into.
    if (pShapes->GetCount() == 1) {
        CFODrawShape* pMoved = pShapes->GetHead();
        CRect r = pModel->GetListBoundRect(pShapes);
        r.OffsetRect(dx, dy);
        CFODrawShape* pTarget = core.FindContainerForRect(pShapes, r);
        auto* pComp = dynamic_cast<CFOCompositeShape*>(pMoved);
        if (!pTarget || pTarget == pMoved || (pComp && pComp->ContainsChild(pTarget))) {
            core.EraseContainerMark();
        } else {
            CRect b = pTarget->GetNormalBoundRect();
            b.NormalizeRect();
            if (!core.m_bContainerMarkShown || b != core.m_rcContainerMark) {
                core.EraseContainerMark();
                core.DrawContainerMark(b);
                core.m_rcContainerMark = b;
                core.m_bContainerMarkShown = TRUE;
            }
        }
    }

    bool bShapeSnap = false;
    CPoint ref;
    core.m_actors.GetReferencePoint(ref);
    if (core.m_bSnapToShapes) {
        const CPoint q(ref.x + dx, ref.y + dy);
        CPoint guide;
        BOOL bSnapped = FALSE;
        if (core.m_actors.AreAllPorts()) {
            bSnapped = pModel->SnapToShapes(&core.m_listSelected, guide, q, FALSE);
            if (bSnapped) {
                dx += guide.x - q.x;
                dy += guide.y - q.y;
            }
        } else {
            const CRect& b = core.m_actors.GetStoredRect();
            CPoint c = b.CenterPoint();
            c.Offset(dx, dy);
            CSize delta;
            CPoint cx, cy;
            BOOL bx = FALSE, by = FALSE;
            bSnapped = pModel->SnapRectToShapes(&core.m_listSelected, c, CSize(dx, dy), b, delta, guide, cx, cy, bx, by);
            if (bSnapped) {
                dx += delta.cx;
                dy += delta.cy;
                core.m_arSnapGuide = {cx.x, cx.y, cy.x, cy.y, bx, by};
            }
        }
        if (bSnapped)
            bShapeSnap = true;
        FOShowSnapGuide(core, bSnapped ? &guide : nullptr, 28230, true);
    } else {
        core.SetCanvasCursor(28230);
    }

    CFOFormProperties* pForm = pModel->GetFormProperties();
    if (!bShapeSnap && pForm && pForm->m_bWithGrid) {
        POINT s;
        core.SnapPointToGrid(&s, ref.x + dx, ref.y + dy);
        dx += s.x - (ref.x + dx);
        dy += s.y - (ref.y + dy);
    }

    if (CSize(dx, dy) != core.m_sizeTrackOffset) {
        FOOverlayDC dc(&core, TRUE);
        if (bDataDrag) {
            core.EndDataDragFeedback(dc.Get());
            core.m_actors.TrackMoveSimple(dc.Get(), dx, dy, ref);
        } else {
            core.EndMoveFeedback(dc.Get());
            core.m_actors.TrackMove(dc.Get(), dx, dy, ref);
        }
        FOShowActorsExtent(core);
    }
    core.m_sizeTrackOffset = CSize(dx, dy);
    return true;
}

}  // namespace

void CFOViewCore::TrackMoveSelection(UINT nFlags, int x, int y) { MvTrackStep(*this, nFlags, x, y, false); }

void CFOViewCore::TrackDataDragOver(int x, int y) { MvTrackStep(*this, 0, x, y, true); }

CFOBaseAction* CFOViewCore::MoveShapesBy(CFOCompList* pShapes, int dx, int dy)
{
    if (!m_pModel || !pShapes)
        return nullptr;
    const BOOL bPortTool = m_nTrackMode == 47;
    if (pShapes->GetCount() == 1) {
        CFODrawShape* pShape = pShapes->GetHead();
        // A moved link's free ends connect to the ports they land on.
        if (FOLinkOps* pLink = FOAsLink(pShape); pLink && pShape->GetPointCount() > 0) {
            const int nLast = pShape->GetPointCount() - 1;
            CFODrawShape* pStart = nullptr;
            CFODrawShape* pEnd = nullptr;
            CPoint ptStart = pShape->GetPoint(0), ptEnd = pShape->GetPoint(nLast);
            ptStart.Offset(dx, dy);
            ptEnd.Offset(dx, dy);
            if (!pLink->GetStartPort())
                pStart = MvPortForEnd(m_pModel, ptStart, TRUE);
            if (!pLink->GetEndPort())
                pEnd = MvPortForEnd(m_pModel, ptEnd, FALSE);
            // No link from a port back to itself: an end landing on the port of the other end
            // stays free, and so do both ends landing on one port.
            if (pStart && pStart == pEnd)
                pStart = pEnd = nullptr;
            if (pEnd && pEnd == pLink->GetStartPort())
                pEnd = nullptr;
            if (pStart && pStart == pLink->GetEndPort())
                pStart = nullptr;
            // Nor a second link between the same two ports: the end that lands stays free, the
            // far end when both land.
            if (pStart || pEnd) {
                FOPortOps* pFrom = FOAsPort(pStart ? pStart : pLink->GetStartPort());
                CFODrawShape* pTo = pEnd ? pEnd : pLink->GetEndPort();
                if (pFrom && pTo && pFrom->IsLinkedTo(pTo))
                    (pEnd ? pEnd : pStart) = nullptr;
            }
            if (pStart || pEnd) {
                MvOpenMoveMacro(*this);
                AddAction(new CFOMoveCompsAction(m_pModel, pShapes, dx, dy));
                // The end goes onto the port's own point.
                for (auto [pPort, nIndex, pt] : {std::tuple{pStart, 0, ptStart}, std::tuple{pEnd, nLast, ptEnd}}) {
                    if (!pPort)
                        continue;
                    const CPoint at = FOAsPort(pPort)->GetPortPoint();
                    auto* pSize = new CFOSizePortAction(m_pModel, pShape, nIndex, at.x - pt.x, at.y - pt.y);
                    pSize->SetNewPort(pPort);
                    AddAction(pSize);
                }
                EndMacroAction();
                return nullptr;
            }
        }
        CFODrawShape* pParent = pShape->GetParentShape();
        CRect r = m_pModel->GetListBoundRect(pShapes);
        r.OffsetRect(dx, dy);
        auto* pComp = dynamic_cast<CFOCompositeShape*>(pShape);
        auto changeContainer = [&](CFODrawShape* pTarget) {
            MvOpenMoveMacro(*this);
            AddAction(new CFOMoveCompsAction(m_pModel, pShapes, dx, dy));
            if (auto* pOld = dynamic_cast<CFOCompositeShape*>(pParent)) {
                auto* pRemove = new CFORemoveShapesFromCompositeAction(m_pModel, pShapes);
                pRemove->SetComposite(pOld);
                AddAction(pRemove);
            } else {
                AddAction(new CFORemoveCompsAction(m_pModel, pShapes));
            }
            auto* pAdd = new CFOAddShapesToCompositeAction(m_pModel, pShapes);
            pAdd->SetComposite(dynamic_cast<CFOCompositeShape*>(pTarget));
            AddAction(pAdd);
            MvMarkMacro(*this);
            EndMacroAction();
        };
        if (!pParent && m_pModel->ContainsShape(pShape)) {
            CFODrawShape* pTarget = FindContainerForRect(pShapes, r);
            if (pTarget && pTarget != pShape && !(pComp && pComp->ContainsChild(pTarget))) {
                changeContainer(pTarget);
                return nullptr;
            }
        } else if (auto* pSub = MvAsSubGraph(pParent)) {
            CRect inner = r;
            inner.DeflateRect(r.Width() / 4, r.Height() / 4);
            CFODrawShape* pTarget = FindContainerForRect(pShapes, r);
            CRect b = pSub->GetNormalBoundRect();
            b.NormalizeRect();
            const bool bStillInside =
                inner.left >= b.left && inner.top >= b.top && inner.right <= b.right && inner.bottom <= b.bottom;
            if (!pTarget && !bStillInside) {
                // Back onto the page.
                MvOpenMoveMacro(*this);
                auto* pRemove = new CFORemoveShapesFromCompositeAction(m_pModel, pShapes);
                pRemove->SetComposite(pSub);
                AddAction(pRemove);
                AddAction(new CFOAddCompsAction(m_pModel, pShapes));
                MvMarkMacro(*this);
                AddAction(new CFOMoveCompsAction(m_pModel, pShapes, dx, dy));
                EndMacroAction();
                return nullptr;
            }
            if (pTarget && pTarget != pShape && pTarget != pParent) {
                changeContainer(pTarget);
                return nullptr;
            }
        }
    }
    if (dx == 0 && dy == 0)
        return nullptr;
    auto* pAction = new CFOMoveCompsAction(m_pModel, pShapes, dx, dy);
    if (!m_pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return nullptr;
    }
    m_pModel->SetModifiedFlag(TRUE);
    if (bPortTool) {
        m_nTrackMode = 47;
        m_bForceConstrain = FALSE;
        const int nCursor = 29001;
        SetCurrentCursor(&nCursor);
    }
    return pAction;
}
