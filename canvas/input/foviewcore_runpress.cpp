// The press of a page in run mode: the form shape that takes it (descending into composites),
// its in-place control, a table cell's text editor, or the shape's own press.
#include "core/foviewcore.h"

#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "lines/fopipeshapes.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "table/fotableshape.h"

namespace {

BOOL RunPropOn(CFODrawShape* pShape, int nPropId)
{
    BOOL bValue = FALSE;
    return pShape->GetPropBool(bValue, nPropId) && bValue;
}

// Whether a child of a composite lies under the point: a kind that takes a fill when its outline,
// as an area, meets the square of half the page's hit width around the point; any other child
// by its areas within the full hit width.
BOOL RunChildHit(CFODataModel* pModel, CFODrawShape* pChild, const CPoint& pt)
{
    if (!pChild->IsVisible())
        return FALSE;
    const int nTolerance = pModel ? pModel->GetHitWidth() : 4;
    if (pModel && pModel->IsFillableShape(pChild)) {
        const int nHalf = nTolerance / 2;
        const CRect rcSquare(pt.x - nHalf, pt.y - nHalf, pt.x + nHalf, pt.y + nHalf);
        return CFODataModel::OutlineMeetsRect(pChild, rcSquare, TRUE);
    }
    return pChild->GetArea()->HitTest(pt.x, pt.y, nTolerance) || pChild->GetExtraArea()->HitTest(pt.x, pt.y, nTolerance);
}

}  // namespace

void CFOViewCore::SetMouseOverShape(CFODrawShape* pShape)
{
    if (pShape != m_pMouseOverShape)
        FOAssignHeldRef(&m_pMouseOverShape, pShape);
}

CFODrawShape* CFOViewCore::GetRunModeTarget(CFODrawShape* pShape, UINT nFlags, POINT* pPoint)
{
    if (!pShape || RunPropOn(pShape, P_ID_DISABLED))
        return nullptr;
    if (dynamic_cast<FOFormControlOps*>(pShape) || dynamic_cast<CFOGridShape*>(pShape))
        return pShape;
    const CPoint pt = *pPoint;
    if (auto* pList = dynamic_cast<FOListControlOps*>(pShape)) {
        if (const int nArrow = pList->HitTestListArrow(pt)) {
            CRect rc;
            GetSelectionBoundRect(&rc);
            if (nArrow == 1)
                pList->SelectPrevious();
            else
                pList->SelectNext();
            EndInplaceEdit();
            if (!(m_listSelected.GetCount() == 1 && GetFirstSelected() == pShape)) {
                ClearSelection(FALSE, TRUE, TRUE);
                AddToSelection(pShape);
            }
            CheckSelectionChanged(FALSE);
            if (rc.IsRectEmpty())
                rc = pShape->GetNormalRect();
            else
                rc.UnionRect(rc, pShape->GetNormalRect());
            InvalidateShapeRect(rc);
        }
        return pShape;
    }
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        if (!RunPropOn(pShape, P_ID_ALLOW_HIT_CHILD))
            return pShape;
        if (auto* pSubGraph = dynamic_cast<FOSubGraphOps*>(pShape)) {
            if (CFODrawShape* pButton = pSubGraph->ToggleButtonAtPoint(pt, nFlags)) {
                EndInplaceEdit();
                ToggleCompositeExpand(pButton, nFlags);
                CRect rc;
                GetSelectionBoundRect(&rc);
                if (rc.IsRectEmpty())
                    rc = pShape->GetNormalRect();
                else
                    rc.UnionRect(rc, pShape->GetNormalRect());
                InvalidateShapeRect(rc);
                return pShape;
            }
        }
        if (!RunPropOn(pShape, P_ID_COMPOSITE_ALLOWLABEL_SELECT))
            return pShape;
        for (int i = 0; i < pComposite->GetChildCount(); ++i) {
            CFODrawShape* pChild = pComposite->GetChildAt(i);
            if (!pChild || !RunChildHit(m_pModel, pChild, pt))
                continue;
            if (CFODrawShape* pTarget = GetRunModeTarget(pChild, nFlags, pPoint)) {
                // The innermost composite is the one the press went through.
                if (auto* pForm = dynamic_cast<FOFormControlOps*>(pTarget); pForm && pTarget == pChild)
                    pForm->SetOwnerGroup(pShape);
                return pTarget;
            }
        }
        return pShape;
    }
    // A grid reached through a composite takes its cell press here as it does on the page.
    if (dynamic_cast<CFOPNewGridShape*>(pShape) && RunModeGridPress(pShape, nFlags, pPoint, 0))
        m_nTrackMode = 139;
    return pShape;
}

namespace {

// The track a knob moves on: its motion path, else the page's move path its link names.
CFOPMovePathShape* RunKnobTrack(CFODataModel* pModel, CFODrawShape* pShape)
{
    if (!pShape || dynamic_cast<CFOPMovePathShape*>(pShape))
        return nullptr;
    if (auto* pPath = dynamic_cast<CFOPMovePathShape*>(pShape->GetMotionPath()))
        return pPath;
    CString strKey;
    if (!pModel || !pShape->GetPropString(strKey, P_ID_LINK_MOVE_PATH_SHAPE) || strKey.IsEmpty())
        return nullptr;
    return dynamic_cast<CFOPMovePathShape*>(pModel->FindShapeByKey(strKey));
}

}  // namespace

void CFOViewCore::RunModePress(CFODrawShape* pShape, UINT nFlags, int x, int y)
{
    POINT ptHit{x, y};
    CFODrawShape* pTarget = GetRunModeTarget(pShape, nFlags, &ptHit);
    // A knob lying above its track hands the mouse to the track, which drags it along.
    if (CFOPMovePathShape* pTrack = RunKnobTrack(m_pModel, pTarget)) {
        pTarget->SetMotionPath(pTrack);
        pTrack->FindLinkedShape();
        pTarget = pTrack;
    }
    CFODrawShape* pPrevious = m_pMouseOverShape;
    CFOCompList keepPrevious;  // repainted below, after the mouse-over shape let it go
    if (pPrevious)
        keepPrevious.AddTail(pPrevious);
    const CPoint pt(x, y);

    if (!pTarget) {
        CRect rc = m_pEditControlShape ? m_pEditControlShape->GetNormalRect() : CRect();
        if (m_pMouseOverShape) {
            rc = m_pMouseOverShape->GetNormalRect();
            if (!m_bHoverHighlight)
                SetMouseOverShape(nullptr);
        }
        EndInplaceEdit();
        if (rc.Width() != 0)
            InvalidateShapeRect(rc);
        return;
    }
    m_bMiddleButtonPan = m_bMiddleButtonFlag = TRUE;
    SetMouseOverShape(pTarget);

    // The target repainted, with the shape the mouse was over when their areas meet.
    auto repaint = [&](CFODrawShape* pShown) {
        CFOCompList list;
        list.AddTail(pShown);
        if (pPrevious && pPrevious != pShown && pPrevious != m_pEditControlShape) {
            CRect both;
            if (both.IntersectRect(pPrevious->GetNormalRect(), pShown->GetNormalRect()))
                list.AddTail(pPrevious);
            else
                InvalidateShapeRect(pPrevious->GetNormalRect());
        }
        RefreshShapeList(&list, CPoint(0, 0));
    };
    auto press = [&](CFODrawShape* pShown) {
        pShown->SetView(this);
        pShown->OnLButtonDown(nFlags, pt);
    };

    // A form control (or a grid's cell) edited in place: opened unless it is open already. It
    // becomes the focus shape, from which Tab and Enter move on.
    auto edit = [&](CFODrawShape* pShape, FOFormControlOps* pForm) {
        m_pFocusShape = pShape;
        if (pShape == m_pEditControlShape) {
            press(pShape);
            repaint(pShape);
            return;
        }
        const BOOL bLocked = SetUpdateLock(TRUE);
        EndInplaceEdit();
        if (m_pEditControlShape) {
            if (auto* pOld = dynamic_cast<FOFormControlOps*>(m_pEditControlShape))
                pOld->EndInplaceEdit();
            m_pEditControlShape->Release();
        }
        m_pEditControlShape = pShape;
        pShape->AddRef();
        const BOOL bOpened = pForm->BeginInplaceEdit(this, x, y);
        press(pShape);
        SetUpdateLock(bLocked);
        if (bOpened)
            repaint(pShape);
    };
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(pTarget)) {
        edit(pTarget, pForm);
        return;
    }
    if (auto* pGrid = dynamic_cast<CFOGridShape*>(pTarget)) {
        CFODrawShape* pCell = pGrid->HitTestEditCell(pt);
        if (auto* pCellForm = dynamic_cast<FOFormControlOps*>(pCell)) {
            edit(pCell, pCellForm);
            return;
        }
        EndInplaceEdit();
        press(pTarget);
        repaint(pTarget);
        return;
    }
    auto* pTable = dynamic_cast<CFOPTableShape*>(pTarget);
    if (!pTable) {
        const BOOL bLocked = SetUpdateLock(TRUE);
        EndInplaceEdit();
        press(pTarget);
        SetUpdateLock(bLocked);
        repaint(pTarget);
        return;
    }
    EndInplaceEdit();
    pTable->CellAtPoint(x, y);
    if (pTarget == m_pEditTextShape || !CanEditShape(pTarget) || !pTable->GetActiveCell()) {
        EndInplaceEdit();
        press(pTarget);
        repaint(pTarget);
        return;
    }
    const BOOL bLocked = SetUpdateLock(TRUE);
    EndInplaceEdit();
    CRect rc = pTarget->GetNormalRect();
    if (m_pEditTextShape)
        m_pEditTextShape->Release();
    m_pEditTextShape = pTarget;
    pTarget->AddRef();
    pTarget->SetView(this);
    HideSelectionHandles();
    pTarget->StartTextEdit(this, x, y);
    SetUpdateLock(bLocked);
    rc.UnionRect(rc, pTarget->GetNormalRect());
    InvalidateShapeRect(rc);
}
