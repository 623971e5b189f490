// The click on a shape: a link started from a free port, the click zones of list controls and
// tables, the selection by Shift, Ctrl and the primary flag, clicks into composites, and the
// drag that the press arms (move, rotate, or a locked press that moves nothing).
#include "core/foviewcore.h"

#include "action/foexpandaction.h"

#include "chart/fopchartshape.h"
#include "grid/fopnewgridshape.h"
#include "page/fodatamodel.h"
#include "page/focomplist.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <cstring>

namespace {

// A port that a link may start from: not in-only, room for one more link, and an owner at
// least 20 units wide or high.
BOOL ClkPortStartsLink(CFODrawShape* pPort)
{
    auto* pOps = FOAsPort(pPort);
    if (!pOps)
        return FALSE;
    int nConnect = 0;
    if (pPort->GetPropInt(nConnect, P_ID_PORT_CONNECT_TYPE) && nConnect == 1)
        return FALSE;
    if (!pOps->CanAcceptLink())
        return FALSE;
    CFODrawShape* pOwner = pOps->GetOwner();
    if (!pOwner)
        return FALSE;
    CRect rc = pOwner->GetBoundRect();
    rc.NormalizeRect();
    return rc.Width() >= 20 || rc.Height() >= 20;
}

// The direct child of the composite under the point, from the top.
CFODrawShape* ClkChildAtPoint(CFODataModel* pModel, CFODrawShape* pShape, const CPoint& pt)
{
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    if (!pComposite || !pComposite->GetChildren())
        return nullptr;
    return pModel->HitTestInList(pComposite->GetChildren(), pt);
}

// A composite whose selected child keeps a click on it: neither a sub-graph nor a group.
BOOL ClkPlainComposite(CFODrawShape* pShape)
{
    return dynamic_cast<CFOCompositeShape*>(pShape) && !dynamic_cast<FOSubGraphOps*>(pShape) &&
           !FOIsKindOfClassName(pShape, "CFOGroupShape");
}

}  // namespace

// Works through stages that can each end the press: a link from a port, the hit test, the click
// zones, the selection, then the arming of a drag. Values of nKind other than 1 get no further
// than the selection and its repaint.
BOOL CFOViewCore::PressOnShape(UINT nFlags, int x, int y, int nKind)
{
    m_bDoubleClicked = FALSE;
    if (!m_pModel || !m_pModel->IsDesignMode())
        return FALSE;
    const CPoint pt(x, y);
    // Remembers the sole selected shape before anything changes the selection; it is null with
    // none or several selected. Later stages compare with it to keep a selected child or an
    // unchanged selection.
    m_pPressSelectedShape = m_listSelected.GetCount() == 1 ? GetFirstSelected() : nullptr;
    const BOOL bTransform = m_bTransformMirror || m_bTransformShear || m_bTransformBend;

    // A link from a free port.
    CFOCompList near;
    CFODrawShape* pPort = nullptr;
    // near is filled under these conditions only; if it stays empty, the hit test further down
    // asks the model for the shape instead.
    if (nKind == 1 && m_nTrackMode == 0 && !bTransform && m_listSelected.GetCount() <= 1)
        pPort = m_pModel->CollectShapesNearPoint(pt, &near, FALSE);
    if (pPort && ClkPortStartsLink(pPort) && m_pModel->GetFormProperties() &&
        m_pModel->GetFormProperties()->m_bAllowHole && CanStartLinkAtPort(pPort)) {
        // When no link can be created, the press goes on as an ordinary click on a shape.
        if (CFODrawShape* pLink = CreateLinkShape()) {
            auto* pLinkOps = FOAsLink(pLink);
            // m_pToolShape holds a reference, so the previous one is released before the new link
            // takes its place.
            if (m_pToolShape)
                m_pToolShape->Release();
            m_pToolShape = pLink;
            m_pLinkStartShape = m_pLinkStartPort = nullptr;
            m_pLinkEndPort = pLinkOps ? pLinkOps->GetEndPort() : nullptr;
            m_arClickPoints.RemoveAll();
            // Runs while the start members and the click points are empty; port, owner and first
            // point are filled in afterwards.
            StartLinkTool();
            auto* pPortOps = FOAsPort(pPort);
            m_pLinkStartShape = pPort;
            m_pTrackShape = pPortOps->GetOwner();
            const CPoint ptPort = pPortOps->GetPortPoint();
            m_arClickPoints.Add(ptPort);
            CPoint ptDevice = ptPort;
            LPtoDPPoint(&ptDevice);
            DrawLinkRubberBand(ptDevice, m_nDrawShapeType);
            m_ptLastFeedback = ptDevice;
            if (pLinkOps) {
                pLinkOps->SetEndPort(pPort);
                m_pLinkEndPort = pLinkOps->GetStartPort();
            }
            // The link takes the whole press: click zones and selection are skipped, and the
            // capture keeps mouse moves coming when the pointer leaves the window.
            m_nTrackMode = 111;
            CaptureMouse();
            return TRUE;
        }
    }

    // The shape under the point.
    CFODrawShape* pShape = nullptr;
    if (!near.IsEmpty()) {
        // Goes from the tail and stops at the first hit. Each candidate is tested in a list of its
        // own, so this loop sets the order, and hidden or select-protected shapes are passed over
        // before the test.
        for (CFOCompList::POSITION pos = near.GetTailPosition(); pos && !pShape;) {
            CFODrawShape* p = near.GetPrev(pos);
            if (p->IsVisible() && !p->IsSelectProtect()) {
                CFOCompList one;
                one.AddTail(p);
                pShape = m_pModel->HitTestInList(&one, pt);
            }
        }
    } else {
        pShape = m_pModel->HitTestShapes(pt);
    }
    if (!pShape) {
        if (m_bMultiSelectMode)
            ClearSelectionAndRefresh();
        if (m_pModel->GetLayoutOptionA())
            InvalidateShapeRect(m_pModel->GetPageRect());
        return FALSE;
    }
    m_pTrackShape = pShape;

    // Click zones: each selects the shape and takes the press.
    CRect rcOldSelection;
    // Taken before the selection changes, so that the repaint in selectZone also covers the old
    // selection.
    GetSelectionBoundRect(&rcOldSelection);
    auto selectZone = [&](CFODrawShape* pTarget) {
        if (pTarget != m_pPressSelectedShape) {
            ClearSelection(FALSE, TRUE, TRUE);
            AddToSelection(pTarget);
        }
        CheckSelectionChanged(FALSE);
        CRect rc = pTarget->GetNormalRect();
        if (!rcOldSelection.IsRectEmpty())
            rc.UnionRect(rc, rcOldSelection);
        // Links attached to the target can lie outside its rectangle, so their bounds join the
        // repaint.
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pTarget)) {
            FOPContainer links;
            pPorts->GetAllLinks(&links);
            CFOCompList list;
            for (ULONG i = 0; i < links.GetCount(); ++i)
                list.AddTail(static_cast<CFODrawShape*>(links.GetObject(i)));
            if (!list.IsEmpty())
                rc.UnionRect(rc, m_pModel->GetCompListBounds(&list, nullptr));
        }
        InvalidateShapeRect(rc);
    };
    if (auto* pSubGraph = dynamic_cast<FOSubGraphOps*>(pShape)) {
        // The button is kept where it was drawn, in page units.
        if (CFODrawShape* pButton = pSubGraph->ToggleButtonAtPoint(pt, nFlags)) {
            // The former lock state is put back afterwards, not FALSE, so a lock already held
            // stays on. The in-place edit ends before the composite changes.
            const BOOL bLocked = SetUpdateLock(TRUE);
            EndInplaceEdit();
            ToggleCompositeExpand(pButton, nFlags);
            SetUpdateLock(bLocked);
            m_ptTrackStart = pt;
            selectZone(pButton);
            return TRUE;
        }
    }
    if (auto* pList = dynamic_cast<FOListControlOps*>(pShape)) {
        if (const int nArrow = pList->HitTestListArrow(pt)) {
            EndInplaceEdit();
            if (nArrow == 1)
                pList->SelectPrevious();
            else
                pList->SelectNext();
            m_ptTrackStart = pt;
            selectZone(pShape);
            return TRUE;
        }
    }
    if (dynamic_cast<CFOPNewGridShape*>(pShape)) {
        // A press on the grid's header, scroll bars or title button starts its cell tracker.
        POINT ptGrid = pt;
        if (RunModeGridPress(pShape, nFlags, &ptGrid, 0)) {
            m_nTrackMode = 139;
            m_ptTrackStart = pt;
            selectZone(pShape);
            return TRUE;
        }
    }
    // Climbs to the topmost parent, so an item nested at any depth finds its chart. For a shape
    // without a parent pOutermost is null, the cast yields null and the block is skipped; a press
    // that hits an outermost chart itself therefore goes on below.
    CFODrawShape* pOutermost = pShape->GetParentShape();
    while (pOutermost && pOutermost->GetParentShape())
        pOutermost = pOutermost->GetParentShape();
    if (auto* pChart = dynamic_cast<CFOPChartShape*>(pOutermost)) {
        // A chart item selects every item of its key.
        CArray<CFODrawShape*, CFODrawShape*> items;
        pChart->CollectItemsByKey(pShape->GetShapeType(), items);
        CFOCompList list;
        for (int i = 0; i < items.GetSize(); ++i)
            list.AddTail(items[i]);
        ClearSelection(FALSE, TRUE, TRUE);
        SelectShapeList(&list, FALSE);
        CheckSelectionChanged(FALSE);
        CRect rc = m_pModel->GetCompListBounds(&list, nullptr);
        if (!rcOldSelection.IsRectEmpty())
            rc.UnionRect(rc, rcOldSelection);
        InvalidateShapeRect(rc);
        HideSelectionHandles();
        return TRUE;
    }
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        int nEdge = -1;
        // Edges are tested before headers and cells, which they border; the other way round a cell
        // could take the press and the edge could not be dragged.
        if (pTable->HitTestColumnEdge(pt, nEdge) || pTable->HitTestRowEdge(pt, nEdge)) {
            // Tells columns from rows; where both edges are hit, the column wins.
            const BOOL bColumn = pTable->HitTestColumnEdge(pt, nEdge);
            m_ptTrackStart = pt;
            m_nTrackMode = bColumn ? 145 : 147;
            m_nTableEdgeIndex = nEdge;
            m_dTableEdgePosition = bColumn ? pTable->GetColumnPos(nEdge) : pTable->GetRowPos(nEdge);
            HideSelectionHandles();
            return TRUE;
        }
        if (pTable->HitTestColumnHeader(pt, nEdge)) {
            m_ptTrackStart = pt;
            selectZone(pShape);
            pTable->SelectCellsByColumn(nEdge);
            return TRUE;
        }
        if (pTable->HitTestRowHeader(pt, nEdge)) {
            m_ptTrackStart = pt;
            selectZone(pShape);
            pTable->SelectCellsByRow(nEdge);
            return TRUE;
        }
        if (nKind == 1) {
            // The old cell selection goes even when no cell is hit; the press then continues as an
            // ordinary click on the table.
            pTable->ClearSelection();
            if (CFOPTableCell* pCell = pTable->CellAtPoint(x, y)) {
                m_ptTrackStart = pt;
                selectZone(pShape);
                pCell->m_bSelected = TRUE;
                m_nTrackMode = 149;
                InvalidateShapeRect(pShape->GetNormalRect());
                HideSelectionHandles();
                return TRUE;
            }
        }
    }
    if (auto* pList = dynamic_cast<FOListControlOps*>(pShape); (pList && pList->SelectItemAtPoint(pt)) ||
                                                             pShape->HitTestSpecial(pt)) {
        selectZone(pShape);
        return TRUE;
    }

    // The selection by the click.
    CFOCompList repaint;
    CFODrawShape* pChild = nullptr;
    // A plain composite keeps its selected child: pChild is set when the sole selected shape is a
    // direct child of the shape hit.
    if (m_pPressSelectedShape && m_pPressSelectedShape->GetParentShape() == pShape && ClkPlainComposite(pShape))
        pChild = m_pPressSelectedShape;
    const BOOL bShift = (nFlags & MK_SHIFT) != 0;
    const BOOL bCtrl = (nFlags & MK_CONTROL) != 0;
    BOOL bResult = FALSE;
    if (m_listSelected.IsEmpty()) {
        AddToSelection(pShape);
        pShape->SetCurrentMark(1);
        repaint.AddTail(pShape);
    } else if (!m_listSelected.Find(pShape)) {
        if (!bShift && !bCtrl && !m_bMultiSelectMode) {
            // Swapping in the child makes pShape equal to m_pPressSelectedShape, so the clearing
            // below is skipped and the child stays selected, wherever in the composite the press
            // fell.
            if (m_pPressSelectedShape && pChild) {
                repaint.AddTailUnique(pShape);
                pShape = pChild;
            }
            // The old selection is noted before ClearSelection empties it; otherwise its shapes
            // would be missing from the repaint list.
            repaint.AddListUnique(&m_listSelected);
            repaint.AddTailUnique(pShape);
            // Groups and sub-graphs, for which pChild is null, keep a selected child just when the
            // point hits that child.
            if (CFODrawShape* pHitChild = ClkChildAtPoint(m_pModel, pShape, pt);
                pHitChild && pHitChild == m_pPressSelectedShape)
                pShape = pHitChild;
            if (pShape != m_pPressSelectedShape) {
                for (CFODrawShape* pOld : FOShapesOf(&m_listSelected))
                    pOld->SetCurrentMark(0);
                ClearSelection(FALSE, TRUE, TRUE);
                AddToSelection(pShape);
            }
            EnsurePrimarySelected();
        } else {
            // The primary flag passes to the shape added last: with A selected and primary, a
            // Shift click on C leaves both selected and C primary.
            if (CFODrawShape* pPrimary = FindPrimarySelected()) {
                pPrimary->SetCurrentMark(0);
                repaint.AddTailUnique(pPrimary);
            }
            pShape->SetCurrentMark(1);
            repaint.AddTailUnique(pShape);
            AddToSelection(pShape);
        }
    } else if (bCtrl) {
        // Ctrl on a selected shape moves the primary flag and removes nothing; on the primary
        // itself it changes nothing.
        CFODrawShape* pPrimary = FindPrimarySelected();
        if (pPrimary && pPrimary != pShape) {
            pPrimary->SetCurrentMark(0);
            pShape->SetCurrentMark(1);
            repaint.AddTailUnique(pPrimary);
            repaint.AddTailUnique(pShape);
        }
    } else if (nKind == 2) {
        bResult = TRUE;
    } else if (bShift && m_listSelected.GetCount() > 1 && (m_nTrackMode < 136 || m_nTrackMode > 138)) {
        // Shift takes a shape out again, but the count test above keeps the last one selected. If
        // the primary leaves, the rest are repainted too, since one of them takes over the flag.
        if (CFODrawShape* pPrimary = FindPrimarySelected()) {
            pShape->SetCurrentMark(0);
            RemoveFromSelection(pShape);
            repaint.AddTailUnique(pShape);
            if (pPrimary == pShape) {
                repaint.AddListUnique(&m_listSelected);
                EnsurePrimarySelected();
            }
        }
        ResetToIdle();
    } else {
        // A press on an already selected shape leaves the selection alone, so a drag from here can
        // move all of it.
        m_bPressedOnShape = TRUE;
    }

    // The repaint of what changed.
    if (!repaint.IsEmpty()) {
        CheckSelectionChanged(FALSE);
        for (CFODrawShape* p : FOShapesOf(&repaint))
            p->UpdateBounds();
        // The change from one shape to another. Overlapping rectangles are merged; separate ones
        // are invalidated apart, so that two shapes at opposite page corners do not repaint all
        // that lies between.
        if (m_listSelected.GetCount() == 1 && repaint.GetCount() == 2) {
            const CRect a = repaint.GetHead()->GetNormalRect();
            const CRect b = repaint.GetTail()->GetNormalRect();
            CRect both;
            if (both.IntersectRect(a, b)) {
                both.UnionRect(a, b);
                InvalidateShapeRect(both);
            } else {
                InvalidateShapeRect(a);
                InvalidateShapeRect(b);
            }
            m_bSelectionChanged = TRUE;
        } else {
            CRect rc;
            GetSelectionBoundRect(&rc);
            const CRect rcList = m_pModel->GetCompListBounds(&repaint, nullptr);
            if (rc.IsRectEmpty())
                rc = rcList;
            else if (!rcList.IsRectEmpty())
                rc.UnionRect(rc, rcList);
            InvalidateShapeRect(rc);
        }
        if (m_pEditTextShape && m_pEditTextShape->GetInplaceEditor() && m_pHostWnd)
            m_pHostWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // A changed selection closes the open form control by destroying its window.
        if (auto* pForm = dynamic_cast<FOFormControlOps*>(m_pEditControlShape)) {
            if (CFOInplaceControl* pControl = pForm->GetInplaceControl())
                if (CWnd* pWnd = pControl->GetWindow())
                    pWnd->DestroyWindow();
        }
        bResult = TRUE;
    }
    if (nKind != 1)
        return bResult;

    if (m_nTrackMode == 0) {
        BOOL bStaticInComposite = FALSE;
        // The name is compared exactly, so a class derived from CFOStaticShape does not count.
        // Such a child of a composite goes past the lock test; with Ctrl held, its own protection
        // applies.
        if (!bCtrl && pShape->GetParentShape()) {
            bStaticInComposite = std::strcmp(pShape->GetRuntimeClass()->m_lpszClassName, "CFOStaticShape") == 0;
        }
        if ((pShape->IsMoveProtect() || pShape->IsLocked()) && !bStaticInComposite) {
            m_nTrackMode = 140;
            return bResult;
        }
        // Dragging out needs the option, in the view or globally, plus drag-drop mode or Alt held
        // now, which bit 0x8000 reports. The copied list stays the same if the selection changes
        // during the drag.
        if ((m_bDragOutEnabled || FOGetGlobalResources().m_bDragOutEnabled) &&
            (m_bDragDropMode || (::GetKeyState(VK_MENU) & 0x8000))) {
            CFOCompList selected;
            selected.AddList(&m_listSelected);
            DragShapesOut(&selected);
            return TRUE;
        }
        m_nTrackMode = 114;
        m_ptTrackStart = pt;
        HideSelectionHandles();
        if (m_pModel->GetLayoutOptionA() && m_pModel->GetLayoutOptionB() && m_listPressSelection.IsEmpty()) {
            CRect rc = m_pModel->GetPageRect();
            rc.InflateRect(4, 4);
            InvalidateShapeRect(rc);
        }
        return TRUE;
    }
    // Reached with a track mode already set: the press then arms a rotation, unless the shape is
    // protected against it or a cell is being edited.
    if (!pShape->GetPropRotateProtect() && !m_bCellEditActive) {
        m_nTrackMode = 137;
        return TRUE;
    }
    return bResult;
}

void CFOViewCore::ToggleCompositeExpand(CFODrawShape* pSubGraph, UINT nFlags)
{
    auto* pOps = dynamic_cast<FOSubGraphOps*>(pSubGraph);
    if (!pOps || !m_pModel)
        return;
    const BOOL bAll = (nFlags & MK_CONTROL) != 0;
    CFOBaseAction* pAction = nullptr;
    // Casting one branch to the base class gives both a common type; two different action pointers
    // would not compile together.
    if (pOps->IsExpanded())
        pAction = bAll ? static_cast<CFOBaseAction*>(new CFOPHitCollectAllAction(m_pModel, pSubGraph))
                       : new CFOPHitCollectAction(m_pModel, pSubGraph);
    else
        pAction = bAll ? static_cast<CFOBaseAction*>(new CFOPHitExpandAllAction(m_pModel, pSubGraph))
                       : new CFOPHitExpandAction(m_pModel, pSubGraph);
    // A successful DoAction leaves the action with the history; on failure it is still owned here
    // and must be deleted, or it would leak.
    if (!m_pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
}
