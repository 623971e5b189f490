// The canvas's key hook (Escape, run-mode Tab focus, typing into a selected shape), the run-mode
// focus of form shapes, the refresh of the selection frame and the reset of the tracking state.
#include "core/foviewcore.h"

#include "action/foscaleaction.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "grid/fogridshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/fopagehooks.h"
#include "scrollbar.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <algorithm>

namespace {

// A null model gives FALSE, the same answer as run mode, so callers for whom the difference
// matters test m_pModel separately.
BOOL KeysDesignMode(CFODataModel* pModel) { return pModel && pModel->IsDesignMode(); }

// The Erase command's id, and the width and height of the canvas extent limit.
constexpr UINT kKeysEraseCommand = 57632;
// The dialog-focus move posted to the canvas window's parent.
constexpr UINT kKeysNextDlgCtl = 0x0028;
constexpr int kKeysExtentLimit = 400000;

// The shape repainted with the old focus shape: as one rectangle when they overlap, else the
// old one first.
void KeysRepaintWith(CFOViewCore& core, CFODrawShape* pShape, CFODrawShape* pOld)
{
    CRect rc = pShape->GetNormalRect();
    if (pOld && pOld != pShape) {
        const CRect rcOld = pOld->GetNormalRect();
        CRect rcMeet;
        // Rectangles that merely touch do not intersect: (0,0,10,10) and (10,0,20,10) are
        // repainted one after the other, not as a union.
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
    // Children are taken in order, and a nested composite is searched to its end before the next
    // sibling. A child that is itself a form control is returned without looking inside it.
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
    if (!m_pModel)
        return FALSE;
    m_pModel->SetFirstObserver(this);
    if (OfferToListeners(WM_KEYDOWN, nFlags, CPoint(), nChar, nRep))
        return TRUE;
    const BOOL bDesign = KeysDesignMode(m_pModel);
    // In run mode the selected shape sees the key before the canvas acts on it; in design mode it
    // does not get it by this route.
    if (!bDesign)
        if (CFODrawShape* pShape = GetFirstSelected()) {
            pShape->SetView(this);
            pShape->OnKeyDown(nChar, nRep, nFlags);
        }
    const BOOL bShift = GetKeyState(VK_SHIFT) < 0;
    const BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
    CWnd* pCanvas = GetCanvasWnd();
    switch (nChar) {
    case VK_TAB:
        // The message is posted, so the dialog moves its focus after this key has been handled. A
        // wParam of 1 asks for the previous control and 0 for the next.
        if (CWnd* pParent = pCanvas ? pCanvas->GetParent() : nullptr)
            pParent->PostMessage(kKeysNextDlgCtl, bShift ? 1 : 0, 0);
        break;
    case VK_RETURN:
        if (!bDesign) {
            OnKeyHook(pCanvas, WM_KEYDOWN, nChar, nRep, nFlags);
            // The return keeps the common ending from calling the hook a second time, which would
            // move the focus on by two shapes for one Enter.
            return TRUE;
        }
        if (m_listSelected.GetCount() == 1)
            RefreshShape(GetFirstSelected());
        break;
    case VK_CONTROL:
        // Hover cursors depend on Ctrl, such as the remove cursor over a vertex, so the mouse move
        // is replayed to bring them up to date while the mouse stands still.
        if (nRep == 1)
            ReplayMouseMove();
        break;
    case VK_ESCAPE: EndInplaceEdit(); break;
    case VK_PRIOR: ScrollPageBack(bCtrl ? 0 : 1); break;
    case VK_NEXT: ScrollPageForward(bCtrl ? 0 : 1); break;
    case VK_DELETE:
        // The Erase command, through the host's command routing.
        if (bDesign && pCanvas)
            pCanvas->SendMessage(WM_COMMAND, kKeysEraseCommand, 0);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (!bDesign) {
            OnKeyHook(pCanvas, WM_KEYDOWN, nChar, nRep, nFlags);
            return TRUE;
        }
        ArrowKeyDown(nChar, bShift, bCtrl);
        break;
    default: break;
    }
    // Reached in both modes, except by Enter and the arrows in run mode, which have already
    // returned.
    if (m_pMouseOverShape) {
        m_pMouseOverShape->SetView(this);
        m_pMouseOverShape->OnKeyDown(nChar, nRep, nFlags);
    }
    // A key the hook consumed (Escape) gets no default processing.
    return OnKeyHook(pCanvas, WM_KEYDOWN, nChar, nRep, nFlags);
}

// Ctrl aligns, Shift resizes and no modifier moves; with both held, Ctrl wins because it is tested
// first. m_pModel must not be null, which OnKeyDown has checked.
void CFOViewCore::ArrowKeyDown(UINT nChar, BOOL bShift, BOOL bCtrl)
{
    const BOOL bHorz = nChar == VK_LEFT || nChar == VK_RIGHT;
    int nStep = 1;
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC) {
        // One point in the page's logical units on the key's axis, at the page's zoom.
        double dPoint = 1.0;
        m_pModel->UnitToLogical(FO_UNIT_POINT, dPoint, bHorz ? 0 : 1);
        // The lower limit of 1 keeps the key working when a point is less than a unit: 0.4 becomes
        // a step of 1, while 35.28 becomes 35.
        nStep = std::max(1, FORound(dPoint));
    }
    if (bCtrl) {
        switch (nChar) {
        case VK_LEFT: AlignLeft(); break;
        case VK_RIGHT: AlignRight(); break;
        case VK_UP: AlignTopOrLeft(); break;
        default: AlignBottomOrRight(); break;
        }
        return;
    }
    if (bShift) {
        CFODrawShape* pFirst = GetFirstSelected();
        if (pFirst && CountSelectedNonLinks() == 1 && !FOAsLink(pFirst)) {
            // A locked or resize-protected shape keeps its size, as under the mouse.
            if (pFirst->IsLocked() || pFirst->IsResizeProtect())
                return;
            const CRect rc = pFirst->GetBoundRect();
            // The size changes by one logical unit, not by nStep, expressed as a factor. A width
            // of 100 gives 1.01 for Right and 0.99 for Left. Shrinking needs at least 2 units so
            // that 1 remains, and growing needs 1 so that the division is never by zero.
            const double w = rc.Width(), h = rc.Height();
            double sx = 1.0, sy = 1.0;
            switch (nChar) {
            case VK_LEFT: if (w < 2) return; sx = (w - 1) / w; break;
            case VK_RIGHT: if (w < 1) return; sx = (w + 1) / w; break;
            case VK_UP: if (h < 2) return; sy = (h - 1) / h; break;
            default: if (h < 1) return; sy = (h + 1) / h; break;
            }
            SanitizeScale(&sx, &sy);
            auto* pAction = new CFOScaleExtendAction(m_pModel, pFirst, sx, sy, 0);
            // When DoAction refuses, the action still belongs to this code and must be deleted
            // here; after a success it must not be touched.
            if (!m_pModel->GetHistory().DoAction(pAction, 1))
                delete pAction;
            return;
        }
        CFODrawShape* pForm = m_pModel->GetOutlineShape();
        // With nothing selected, Shift and an arrow resize the page form instead, provided both
        // layout options are on. A selection that did not qualify above stops here.
        if (!m_listSelected.IsEmpty() || !pForm || !m_pModel->GetLayoutOptionA() || !m_pModel->GetLayoutOptionB())
            return;
        RECT rc = pForm->GetBoundRect();
        const CPoint ptOrigin = m_pModel->GetCanvasRect().TopLeft();
        // The left and top edges stay in place and only the right or bottom edge moves. A step
        // that would pass the canvas origin or the extent limit is dropped entirely, not
        // shortened.
        switch (nChar) {
        case VK_LEFT: rc.right -= nStep; if (rc.right < ptOrigin.x) return; break;
        case VK_RIGHT: rc.right += nStep; if (rc.right > kKeysExtentLimit) return; break;
        case VK_UP: rc.bottom -= nStep; if (rc.bottom < ptOrigin.y) return; break;
        default: rc.bottom += nStep; if (rc.bottom > kKeysExtentLimit) return; break;
        }
        FONormalizeFormRect(&rc);
        auto* pAction = new CFOFormSizeAction(m_pModel, pForm, rc.left, rc.top, rc.right, rc.bottom);
        if (!m_pModel->GetHistory().DoAction(pAction, 1))
            delete pAction;
        return;
    }
    // Shapes that may not move are left out of the list, and an empty list ends the key without
    // calling MoveShapesBy.
    CFOCompList movable;
    CollectMovableSelection(&movable);
    if (movable.IsEmpty())
        return;
    const int dx = bHorz ? (nChar == VK_LEFT ? -nStep : nStep) : 0;
    const int dy = bHorz ? 0 : (nChar == VK_UP ? -nStep : nStep);
    MoveShapesBy(&movable, dx, dy);
}

// An axis counts as scrollable with either an enabled scroll bar control or the window's own
// scroll bar style.
BOOL CFOViewCore::CanScrollAxis(BOOL bHorz)
{
    CWnd* pWnd = GetCanvasWnd();
    if (!pWnd)
        return FALSE;
    if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(bHorz ? SB_HORZ : SB_VERT); pBar && pBar->IsWindowEnabled())
        return TRUE;
    return (pWnd->GetStyle() & (bHorz ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// Every path returns TRUE, so the wheel message counts as handled even when nothing scrolls.
BOOL CFOViewCore::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // Whole notches only: 240 gives 2 and -120 gives -1, while a delta of 60 gives 0 and is
    // dropped, since no remainder is carried over.
    const int nNotches = zDelta / 120;
    if (nNotches == 0 || !m_pModel)
        return TRUE;
    // Ten points in logical units at the page's zoom.
    double dStep = 10.0;
    m_pModel->UnitToLogical(FO_UNIT_POINT, dStep, 0);
    const int nStep = static_cast<int>(dStep);
    const BOOL bVert = CanScrollAxis(FALSE), bHorz = CanScrollAxis(TRUE);
    CSize offset;
    // The wheel scrolls sideways with Ctrl, or when there is no vertical scrolling to do.
    if ((nFlags & MK_CONTROL) || !bVert) {
        if (!bHorz)
            return TRUE;
        offset.cx = -nStep * nNotches;
    } else {
        // With a step of 13, two notches forward and an axis direction of 1 the offset is -26; the
        // direction factor turns the sign when the y axis is flipped.
        offset.cy = -GetYAxisDirection() * nStep * nNotches;
    }
    if (offset.cx == 0 && offset.cy == 0)
        return TRUE;
    const CRect rcBefore = GetVisibleRect();
    ScrollByOffset(offset.cx, offset.cy);
    // At the end of the scroll range the visible rectangle stays the same, and the repaint is
    // spared.
    if (GetVisibleRect() != rcBefore) {
        const BOOL bRecalc = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bRecalc);
    }
    return TRUE;
}

BOOL CFOViewCore::OnKeyHook(CWnd* pWnd, UINT nMessage, UINT nChar, UINT /*nRep*/, UINT /*nFlags*/)
{
    CWnd* pCanvas = GetCanvasWnd();
    // This comes before the message type is looked at, so Escape (27) cancels a drag whether it
    // arrives as a key or as a character. The canvas must own the capture.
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
        // Tab (9) and Enter (13) move the run-mode focus, but FALSE is still returned, so the
        // caller does not take the key as consumed.
        if ((nChar == 9 || nChar == 13) && m_pFocusShape)
            FocusNextShape();
        return FALSE;
    }
    // From here on only characters typed at the canvas window itself count, in design mode with
    // exactly one shape selected.
    if (nMessage != WM_CHAR || !pWnd || pWnd != pCanvas || !KeysDesignMode(m_pModel) || m_listSelected.GetCount() != 1)
        return FALSE;
    CFODrawShape* pShape = GetFirstSelected();
    if (!pShape)
        return FALSE;
    // A table without an active cell has nowhere to put the text, so the character is swallowed.
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape); pTable && !pTable->GetActiveCell())
        return TRUE;
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(pShape)) {
        CFOInplaceControl* pControl = pForm->GetInplaceControl();
        // An open control window receives the character directly, and its own answer becomes the
        // result. A form control without a window goes on to the caption test.
        if (CWnd* pEdit = pControl ? pControl->GetWindow() : nullptr)
            return pEdit->SendMessage(WM_CHAR, nChar, 1) != 0;
    }
    if (!pShape->CanEditLabel() || !pShape->GetPropLabelShow() || !CanEditShape(pShape))
        return FALSE;
    CancelTracking();
    EndInplaceEdit();
    // By now Escape has ended tracking and editing, and it must not open a new caption edit.
    if (nChar == 27)
        return FALSE;
    if (m_pEditTextShape)
        m_pEditTextShape->Release();
    // The member holds a counted reference to the edited shape, which is why the previous one is
    // released above and this one gets an AddRef.
    m_pEditTextShape = pShape;
    pShape->AddRef();
    HideSelectionHandles();
    CRect rc = pShape->GetNormalRect();
    const BOOL bStarted = pShape->StartTextEdit(this, 0, 0);
    // Starting the edit can change the shape's rectangle, so the area before and the area after
    // are repainted together.
    rc.UnionRect(&rc, pShape->GetNormalRect());
    if (FOInplaceEditor* pEditor = pShape->GetInplaceEditor()) {
        CString strText;
        pEditor->GetEditText(strText);
        // The character that opened the editor was never sent to it, so it is appended by hand. A
        // caption "Box" and the key e give "Boxe" with the caret at 4. Enter only opens the editor
        // and adds nothing.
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

BOOL CFOViewCore::OnInplaceControlKey(CFODrawShape*, UINT nMessage, UINT nChar, UINT nFlags)
{
    // Not the canvas window: a character never starts a new caption edit from here.
    return OnKeyHook(nullptr, nMessage, nChar, 1, nFlags);
}

BOOL CFOViewCore::OnFormFieldEnter(const NMHDR* pHeader)
{
    auto* pForm = dynamic_cast<FOFormControlOps*>(m_pEditControlShape);
    CFOInplaceControl* pControl = pForm ? pForm->GetInplaceControl() : nullptr;
    CWnd* pWnd = pControl ? pControl->GetWindow() : nullptr;
    // The notification must come from the window of the control now being edited; one from any
    // other window is refused.
    if (!pHeader || !pWnd || pWnd->GetSafeHwnd() != pHeader->hwndFrom)
        return FALSE;
    OnInplaceControlKey(m_pEditControlShape, WM_KEYDOWN, VK_RETURN, 0);
    return TRUE;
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
    // A control inside a grid takes the grid's tab order, so that leaving the last cell continues
    // after the grid and not after the cell.
    int nOrder = (bForm && pParentGrid ? pParent : pFocus)->GetTabOrder();
    auto nextByTab = [&]() { return m_pModel->FindNextByTabOrder(m_pModel->GetShapeList(), &nOrder, -1); };
    // The grid's next cell, or past its last cell the next shape in tab order.
    auto stepGrid = [&](CFOGridShape* pGrid) {
        // Several grids can follow one another without a cell to stop at, so the loop passes from
        // grid to grid. The limit of 1000 ends it when the tab order only leads round such grids.
        for (int nGuard = 0; pGrid && nGuard < 1000; ++nGuard) {
            const int nCell = pGrid->NextCellIndex();
            if (nCell >= -1) {
                SetFocusShape(pGrid->GetCell(nCell));
                return;
            }
            // The grid is left with no current cell, so the next visit does not resume at the cell
            // it was left on.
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
        // Coming from a control with no parent, the grid is entered afresh and not at the cell
        // that was current before.
        if (bForm && !pParent)
            pGrid->SetCurrentCell(-1);
        stepGrid(pGrid);
    } else if (pNext) {
        SetFocusShape(pNext);
    }
}

// Run mode only. The result tells whether an editor was opened for the shape; a shape that is
// merely attached and repainted gives FALSE.
BOOL CFOViewCore::SetFocusShape(CFODrawShape* pShape)
{
    if (!m_pModel || KeysDesignMode(m_pModel))
        return FALSE;
    if (!pShape) {
        // The rectangle is read before EndInplaceEdit, since the edited shape may no longer be set
        // afterwards. In this branch m_pFocusShape keeps its value.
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
        // The dynamic_cast below is used unchecked, so pForm must be a form control; each caller
        // has tested that or got it from KeysFormChild. The old edit ends before the new one
        // begins.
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
        // Cell (0, 0) must exist, and the table must be editable and not already in edit.
        // Otherwise the table takes the focus without an editor.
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
    // The handles are restored while the flags still tell that shear or bend was on, so the flags
    // are cleared afterwards.
    if (m_bTransformShear || m_bTransformBend)
        RestoreFrameHandles();
    m_bTransformShear = FALSE;
    m_bTransformBend = FALSE;
    // Tracking modes 41 and 38 keep mirror mode alive across this call.
    if (m_nTrackMode != 41 && m_nTrackMode != 38 && m_bTransformMirror)
        EndMirrorMode();
    if (!pbRecompute || !*pbRecompute)
        return;
    EnsurePrimarySelected();
    // The start point (-1, -1) remains for a single shape; only a multiple selection gets a
    // rotation handle position here.
    m_ptRotateHandleStart = CPoint(-1, -1);
    if (m_listSelected.GetCount() > 1) {
        CRect r;
        GetSelectionBoundRect(&r);
        const int d = m_pModel ? m_pModel->GetRotateHandleDistance() : 0;
        // The handle sits above the middle of the top edge. A frame of (100, 50, 300, 150) with a
        // distance of 20 puts it at (200, 30).
        m_ptRotateHandleStart = CPoint((r.left + r.right) / 2, r.top - d);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        // Clockwise from the top left, the order that SetResizeCursor and HvShearCursor expect.
        // For the frame above, handle 1 is (200, 50) and handle 3 is (300, 100).
        const CPoint handles[8] = {{r.left, r.top},    {cx, r.top},     {r.right, r.top},   {r.right, cy},
                                   {r.right, r.bottom}, {cx, r.bottom}, {r.left, r.bottom}, {r.left, cy}};
        m_arMultiFrameHandles.RemoveAll();
        for (const CPoint& pt : handles)
            m_arMultiFrameHandles.Add(pt);
    }
    ClearPortMarkers();
    if (m_listSelected.GetCount() == 1 && (m_nTrackMode != 47 || m_bEditPoints))
        BuildContextIcons(m_listSelected.GetHead());
    // With the first layout option on, the whole page is repainted; otherwise just the selected
    // shapes are.
    if (m_pModel && m_pModel->GetLayoutOptionA())
        InvalidateShapeRect(m_pModel->GetPageRect());
    else
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

// Mode 0 is what the hover tests take as idle. Until this has run, the page handles stay off and
// shapes show only the arrow.
void CFOViewCore::ResetTrackMode()
{
    m_nTrackMode = 0;
    m_ptSnapMarker = CPoint(-3421, -3421);
    m_nTrackSubState = 0;
    m_bDragDropMode = FALSE;
}
