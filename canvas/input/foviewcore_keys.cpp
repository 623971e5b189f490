// The canvas's key hook (Escape, run-mode Tab focus, typing into a selected shape), the run-mode
// focus of form shapes, the refresh of the selection frame and the reset of the tracking state.
#include "core/foviewcore.h"

#include "grid/fogridshape.h"
#include "page/fodatamodel.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/fopagehooks.h"
#include "table/fotableshape.h"
#include "wnd.h"

namespace {

BOOL KeysDesignMode(CFODataModel* pModel) { return pModel && pModel->IsDesignMode(); }

// The shape repainted with the old focus shape: as one rectangle when they overlap, else the
// old one first.
void KeysRepaintWith(CFOViewCore& core, CFODrawShape* pShape, CFODrawShape* pOld)
{
    CRect rc = pShape->GetNormalRect();
    if (pOld && pOld != pShape) {
        const CRect rcOld = pOld->GetNormalRect();
        CRect rcMeet;
        if (rcMeet.IntersectRect(&rc, &rcOld))
            rc.UnionRect(&rc, &rcOld);
        else
            core.InvalidateShapeRect(rcOld);
    }
    core.InvalidateShapeRect(rc);
}

// The first form-control child of a composite, searched deeply.
CFODrawShape* KeysFormChild(CFOCompositeShape* pComposite)
{
    for (int i = 0; i < pComposite->GetChildCount(); ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (dynamic_cast<FOFormControlOps*>(pChild))
            return pChild;
        if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild))
            if (CFODrawShape* pFound = KeysFormChild(pInner))
                return pFound;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Key bodies and the hook

BOOL CFOViewCore::OnKeyDown(UINT nChar, UINT nRep, UINT nFlags)
{
    if (OfferToListeners(WM_KEYDOWN, nFlags, CPoint(), nChar, nRep))
        return TRUE;
    return OnKeyHook(GetCanvasWnd(), WM_KEYDOWN, nChar, nRep, nFlags);
}

BOOL CFOViewCore::OnKeyUp(UINT nChar, UINT nRep, UINT nFlags)
{
    if (OfferToListeners(WM_KEYUP, nFlags, CPoint(), nChar, nRep))
        return TRUE;
    return OnKeyHook(GetCanvasWnd(), WM_KEYUP, nChar, nRep, nFlags);
}

BOOL CFOViewCore::OnChar(UINT nChar, UINT nRep, UINT nFlags)
{
    return OnKeyHook(GetCanvasWnd(), WM_CHAR, nChar, nRep, nFlags);
}

BOOL CFOViewCore::OnKeyHook(CWnd* pWnd, UINT nMessage, UINT nChar, UINT /*nRep*/, UINT /*nFlags*/)
{
    CWnd* pCanvas = GetCanvasWnd();
    if (nChar == 27 && pCanvas && CWnd::GetCapture() == pCanvas) {
        pCanvas->SendMessage(WM_CANCELMODE, 0, 0);
        EndInplaceEdit();
        return TRUE;
    }
    if (nMessage == WM_KEYDOWN) {
        if (nChar == 27) {
            EndInplaceEdit();
            return TRUE;
        }
        if ((nChar == 9 || nChar == 13) && m_pFocusShape)
            FocusNextShape();
        return FALSE;
    }
    if (nMessage != WM_CHAR || !pWnd || pWnd != pCanvas || !KeysDesignMode(m_pModel) || m_listSelected.GetCount() != 1)
        return FALSE;
    CFODrawShape* pShape = GetFirstSelected();
    if (!pShape)
        return FALSE;
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape); pTable && !pTable->GetActiveCell())
        return TRUE;
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(pShape)) {
        CFOInplaceControl* pControl = pForm->GetInplaceControl();
        if (CWnd* pEdit = pControl ? pControl->GetWindow() : nullptr)
            return pEdit->SendMessage(WM_CHAR, nChar, 1) != 0;
    }
    if (!pShape->CanEditLabel() || !pShape->GetPropLabelShow() || !CanEditShape(pShape))
        return FALSE;
    CancelTracking();
    EndInplaceEdit();
    if (nChar == 27)
        return FALSE;
    if (m_pEditTextShape)
        m_pEditTextShape->Release();
    m_pEditTextShape = pShape;
    pShape->AddRef();
    HideSelectionHandles();
    CRect rc = pShape->GetNormalRect();
    const BOOL bStarted = pShape->StartTextEdit(this, 0, 0);
    rc.UnionRect(&rc, pShape->GetNormalRect());
    if (FOInplaceEditor* pEditor = pShape->GetInplaceEditor()) {
        CString strText;
        pEditor->GetEditText(strText);
        if (nChar != 13)
            strText += static_cast<TCHAR>(nChar);
        pEditor->SetEditText(strText);
        pEditor->SetSel(strText.GetLength(), strText.GetLength());
        pEditor->ScrollCaret();
    }
    if (bStarted)
        InvalidateShapeRect(rc);
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Run-mode focus

void CFOViewCore::FocusNextShape()
{
    if (!m_pModel || !m_pFocusShape)
        return;
    CFODrawShape* pFocus = m_pFocusShape;
    CFODrawShape* pParent = pFocus->GetParentShape();
    auto* pParentGrid = dynamic_cast<CFOGridShape*>(pParent);
    const bool bForm = dynamic_cast<FOFormControlOps*>(pFocus) != nullptr;
    int nOrder = (bForm && pParentGrid ? pParent : pFocus)->GetTabOrder();
    auto nextByTab = [&]() { return m_pModel->FindNextByTabOrder(m_pModel->GetShapeList(), &nOrder, -1); };
    // The grid's next cell, or past its last cell the next shape in tab order.
    auto stepGrid = [&](CFOGridShape* pGrid) {
        for (int nGuard = 0; pGrid && nGuard < 1000; ++nGuard) {
            const int nCell = pGrid->NextCellIndex();
            if (nCell >= -1) {
                SetFocusShape(pGrid->GetCell(nCell));
                return;
            }
            pGrid->SetCurrentCell(-1);
            CFODrawShape* pNext = nextByTab();
            pGrid = dynamic_cast<CFOGridShape*>(pNext);
            if (!pGrid && pNext)
                SetFocusShape(pNext);
        }
    };
    if (bForm && pParentGrid) {
        stepGrid(pParentGrid);
        return;
    }
    if (!bForm) {
        if (auto* pGrid = dynamic_cast<CFOGridShape*>(pFocus)) {
            stepGrid(pGrid);
            return;
        }
    }
    CFODrawShape* pNext = nextByTab();
    if (auto* pGrid = dynamic_cast<CFOGridShape*>(pNext)) {
        if (bForm && !pParent)
            pGrid->SetCurrentCell(-1);
        stepGrid(pGrid);
    } else if (pNext) {
        SetFocusShape(pNext);
    }
}

BOOL CFOViewCore::SetFocusShape(CFODrawShape* pShape)
{
    if (!m_pModel || KeysDesignMode(m_pModel))
        return FALSE;
    if (!pShape) {
        const CRect rc = m_pEditControlShape ? m_pEditControlShape->GetNormalRect() : CRect();
        EndInplaceEdit();
        if (!rc.IsRectEmpty())
            InvalidateShapeRect(rc);
        return FALSE;
    }
    m_bFocusPending = TRUE;
    m_bFocusClick = TRUE;
    CFODrawShape* pOld = m_pFocusShape;
    m_pFocusShape = pShape;
    // A form control opened in place and attached to the view.
    auto openControl = [&](CFODrawShape* pForm) {
        EndInplaceEdit();
        if (m_pEditControlShape)
            m_pEditControlShape->Release();
        m_pEditControlShape = pForm;
        pForm->AddRef();
        const BOOL bOpened = dynamic_cast<FOFormControlOps*>(pForm)->BeginInplaceEdit(this, 0, 0);
        pForm->SetView(this);
        if (bOpened)
            KeysRepaintWith(*this, pForm, pOld);
        return TRUE;
    };
    auto attachAndRepaint = [&](CFODrawShape* p) {
        p->SetView(this);
        KeysRepaintWith(*this, p, pOld);
        return FALSE;
    };
    if (dynamic_cast<FOFormControlOps*>(pShape))
        return pShape == m_pEditControlShape ? attachAndRepaint(pShape) : openControl(pShape);
    if (auto* pGrid = dynamic_cast<CFOGridShape*>(pShape)) {
        CFODrawShape* pCell = pGrid->GetCell(pGrid->GetCurrentCell());
        if (!pCell || !dynamic_cast<FOFormControlOps*>(pCell))
            return attachAndRepaint(pShape);
        if (pCell == m_pEditControlShape)
            return attachAndRepaint(pCell);
        return openControl(pCell);
    }
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        pTable->SetActiveCell(0, 0);
        if (!pTable->GetActiveCell() || pShape == m_pEditTextShape || !CanEditShape(pShape))
            return attachAndRepaint(pShape);
        EndInplaceEdit();
        if (m_pEditTextShape)
            m_pEditTextShape->Release();
        m_pEditTextShape = pShape;
        pShape->AddRef();
        pShape->SetView(this);
        pShape->StartTextEdit(this, 0, 0);
        KeysRepaintWith(*this, pShape, pOld);
        return TRUE;
    }
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        CFODrawShape* pForm = KeysFormChild(pComposite);
        if (!pForm)
            return attachAndRepaint(pShape);
        return pForm == m_pEditControlShape ? attachAndRepaint(pForm) : openControl(pForm);
    }
    return attachAndRepaint(pShape);
}

// ---------------------------------------------------------------------------------------
// Selection frame and tracking state

void CFOViewCore::UpdateSelectionFrame(const BOOL* pbRecompute)
{
    if (m_listSelected.IsEmpty())
        return;
    m_bFreeRotate = m_bSavedFreeRotate;
    m_bTransformShear = FALSE;
    m_bTransformBend = FALSE;
    if (m_nTrackMode != 41 && m_nTrackMode != 38 && m_bTransformMirror)
        EndMirrorMode();
    if (!pbRecompute || !*pbRecompute)
        return;
    EnsurePrimarySelected();
    m_ptRotateHandleStart = CPoint(-1, -1);
    if (m_listSelected.GetCount() > 1) {
        CRect r;
        GetSelectionBoundRect(&r);
        const int d = m_pModel ? m_pModel->GetRotateHandleDistance() : 0;
        m_ptRotateHandleStart = CPoint((r.left + r.right) / 2, r.top - d);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const CPoint handles[8] = {{r.left, r.top},    {cx, r.top},     {r.right, r.top},   {r.right, cy},
                                   {r.right, r.bottom}, {cx, r.bottom}, {r.left, r.bottom}, {r.left, cy}};
        m_arMultiFrameHandles.RemoveAll();
        for (const CPoint& pt : handles)
            m_arMultiFrameHandles.Add(pt);
    }
    ClearPortMarkers();
    if (m_pModel && m_pModel->GetLayoutOptionA())
        InvalidateShapeRect(m_pModel->GetPageRect());
    else
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

void CFOViewCore::ResetTrackMode()
{
    m_nTrackMode = 0;
    m_ptSnapMarker = CPoint(-3421, -3421);
    m_nTrackSubState = 0;
    m_bDragDropMode = FALSE;
}
