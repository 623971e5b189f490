// The end of in-place editing: the typed caption committed as one undoable change, a control's
// value set, the editor kept current while typing, the editors' colours and the palette.
#include "core/foviewcore.h"

#include "action/fopropmacro.h"
#include "dc.h"
#include "forms/foeditboxshape.h"
#include "grid/fopnewgridshape.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd.h"

namespace {

// The typed text while the editor's window exists; "" while it shows its prompt.
BOOL IpeEditorText(FOInplaceEditor* pEditor, CString& strText)
{
    strText.Empty();
    if (!pEditor)
        return FALSE;
    pEditor->GetEditText(strText);
    // The window's soft breaks of wrapped lines are not part of the text.
    strText.Replace(u"\r\r\n", u"");
    return TRUE;
}

BOOL IpeIsListControl(CFODrawShape* pShape) { return FOIsKindOfClassName(pShape, "CFOListCtrlShape"); }

}  // namespace

// Wraps one shape in a temporary list, so that it takes the same path as a whole list in
// RefreshShapeList. A null shape is ignored.
void CFOViewCore::RefreshShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    CFOCompList list;
    list.AddTail(pShape);
    RefreshShapeList(&list, CPoint(0, 0));
}

// The two kinds of editing are tested one after the other and not as alternatives, so one call can
// end both. Without an edit in progress only the guide feedback is looked at.
void CFOViewCore::EndInplaceEdit()
{
    if (m_pEditTextShape)
        EndInplaceTextEdit(0, 0, 0);
    if (m_pEditControlShape)
        EndInplaceControlEdit(0, 0, 0);
    if (m_ptGuideFeedback != CPoint(-3421, -3421) && m_bGuideFeedbackShown)
        EraseGuideFeedback();
}

// Closes the text editor and stores its text according to the kind of shape: the edited grid cell,
// the active table cell, the selected item of a list control, or the caption of another shape.
// Only the caption goes through the history and can be undone; the cells and the list are written
// directly and at most mark the model modified. Without an edited shape or its editor nothing
// happens.
void CFOViewCore::EndInplaceTextEdit(int, int, int)
{
    CFODrawShape* pShape = m_pEditTextShape;
    if (!pShape || !pShape->GetInplaceEditor())
        return;
    FOInplaceEditor* pEditor = pShape->GetInplaceEditor();
    // Read before the text is stored, because a new caption can change the bounds. A shape that
    // shrinks from 140 to 100 wide must still have the old 140 repainted.
    const CRect rcBefore = pShape->GetNormalRect();
    CString strText;
    const BOOL bRead = IpeEditorText(pEditor, strText);
    BOOL bChanged = FALSE;
    if (auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape)) {
        if (bRead) {
            // The page is saved with the cells: a changed cell marks it modified.
            FOPGridCell* pCell = pGrid->GetEditedCell();
            // The cell's text before and after EndCellEdit is compared, not the typed text, so the
            // model is marked modified only if what the cell displays really changed.
            const CString strBefore = pCell ? pCell->GetDisplayText() : CString();
            pGrid->EndCellEdit(strText);
            if (pCell && pCell->GetDisplayText() != strBefore && m_pModel)
                m_pModel->SetModifiedFlag(TRUE);
            OnInplaceTextChanged(pShape, strText);
        }
    } else if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        CFOPTableCell* pCell = pTable->GetActiveCell();
        if (!pCell)
            return;
        // Unchanged text neither marks the model modified nor sends a notification.
        if (bRead && strText != pCell->GetCellText()) {
            pCell->SetCellText(strText);
            if (m_pModel)
                m_pModel->SetModifiedFlag(TRUE);
            OnInplaceTextChanged(pShape, strText);
        }
    } else if (IpeIsListControl(pShape)) {
        if (bRead) {
            if (auto* pList = dynamic_cast<FOListControlOps*>(pShape))
                pList->SetSelectedItemText(strText);
            if (m_pModel)
                m_pModel->SetModifiedFlag(TRUE);
            OnInplaceTextChanged(pShape, strText);
        }
    } else if (bRead && strText != pShape->GetCaptionText() && m_pModel) {
        auto* pAction = new CFOMultiShapePropAction(m_pModel);
        pAction->AddShapeString(pShape, strText, P_ID_CAPTION);
        // An accepted action belongs to the history from here on; a refused one is still owned
        // here and must be deleted.
        if (!m_pModel->GetHistory().DoAction(pAction, 1))
            delete pAction;
        // Must come before rcAfter is read below, so that the rectangle to repaint includes the
        // size the new caption gives the shape.
        pShape->UpdateBounds();
        m_pModel->SetModifiedFlag(TRUE);
        OnInplaceTextChanged(pShape, strText);
        bChanged = TRUE;
    }
    // The height for the screen at full scale: a zoomed canvas DC would scale the text.
    if (bChanged || dynamic_cast<CFOPNewGridShape*>(pShape) || dynamic_cast<CFOPTableShape*>(pShape) ||
        IpeIsListControl(pShape))
        pShape->RefreshFontSize(nullptr);
    // The editor is closed only after its text was read and stored. pEditor is not used beyond
    // this line.
    pShape->EndTextEdit(0);
    const CRect rcAfter = pShape->GetNormalRect();
    // The member is cleared before Release, so that it never points to a shape whose reference has
    // been given up. Release may drop the last reference, hence pShape is not touched after it and
    // both rectangles were copied earlier.
    m_pEditTextShape = nullptr;
    pShape->Release();
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetTrackMode();
    SetStandardCursor(static_cast<int>(IDC_ARROW));
    CRect rc;
    // One repaint covers the place before and the place after. If x ran from 10 to 110 and now
    // runs from 10 to 150, the union runs from 10 to 150.
    rc.UnionRect(&rcBefore, &rcAfter);
    InvalidateShapeRect(rc);
}

// Ends the editing of a form control. Its value is set directly on the shape, without an action,
// so this change is no undo step. If the shape has no in-place control, the call returns and
// m_pEditControlShape stays as it was.
void CFOViewCore::EndInplaceControlEdit(int, int, int)
{
    CFODrawShape* pShape = m_pEditControlShape;
    auto* pForm = dynamic_cast<FOFormControlOps*>(pShape);
    CFOInplaceControl* pControl = pForm ? pForm->GetInplaceControl() : nullptr;
    if (!pControl)
        return;
    // A control without a window has no typed text to read: the shape keeps its value, but the
    // edit is ended all the same.
    if (pControl->GetWindow()) {
        CString strText;
        pControl->GetText(strText);
        if (strText != pShape->GetValueText()) {
            pShape->SetValueText(strText);
            if (m_pModel)
                m_pModel->SetModifiedFlag(TRUE);
            OnInplaceTextChanged(pShape, strText);
        }
    }
    // Follows the reading of the text, since the control is given up here. The member is then
    // cleared before the reference is released, as in EndInplaceTextEdit.
    pForm->EndInplaceEdit();
    m_pEditControlShape = nullptr;
    pShape->Release();
    ResetTrackMode();
    SetStandardCursor(static_cast<int>(IDC_ARROW));
}

// The notification's contents are not looked at: its arrival alone commits the text. The selection
// is repainted afterwards, when the editor is already closed.
void CFOViewCore::OnInplaceEditNotify(NMHDR*)
{
    EndInplaceTextEdit(0, 0, 0);
    RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

void CFOViewCore::OnInplaceEditChange()
{
    CFODrawShape* pShape = m_pEditTextShape;
    if (!pShape)
        return;
    // The shape may grow around the typed text: where it stood is redrawn as well.
    const CRect rcBefore = pShape->GetNormalRect();
    {
        // The block ends the life of the DC before anything is invalidated; it is needed only to
        // measure the text.
        FOCanvasClientDC dc(this, TRUE);
        pShape->SetView(this);
        pShape->FitToText(dc.Get());
    }
    // The old place needs a repaint only if the rectangle changed. The shape itself is invalidated
    // in either case, because its text may differ within the same bounds.
    if (pShape->GetNormalRect() != rcBefore)
        InvalidateShapeRect(rcBefore);
    InvalidateShape(pShape);
}

void CFOViewCore::OnFormEditChange()
{
    CFODrawShape* pShape = m_pEditControlShape;
    if (!pShape)
        return;
    const CRect rcBefore = pShape->GetBoundRect();
    pShape->RedrawInEditWnd();
    // With unchanged bounds RedrawInEditWnd was all the update needed. Otherwise the old and the
    // new place are both invalidated, so that no remains of the old outline stay on the canvas.
    if (pShape->GetBoundRect() == rcBefore)
        return;
    InvalidateShapeRect(rcBefore);
    InvalidateShape(pShape);
}

// Passes a WM_COMMAND unchanged to the window of the text editor and to that of the control, to
// both if both exist. SendMessage returns only after the window has handled it, so the editors are
// done when this call ends.
void CFOViewCore::ForwardCommandToEditors(WPARAM wParam, LPARAM lParam)
{
    if (m_pEditTextShape)
        if (auto* pEditor = dynamic_cast<CFOInplaceControl*>(m_pEditTextShape->GetInplaceEditor()))
            if (CWnd* pWnd = pEditor->GetWindow())
                pWnd->SendMessage(WM_COMMAND, wParam, lParam);
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(m_pEditControlShape))
        if (CFOInplaceControl* pControl = pForm->GetInplaceControl())
            if (CWnd* pWnd = pControl->GetWindow())
                pWnd->SendMessage(WM_COMMAND, wParam, lParam);
}

// Finds the brush and colours for a child window about to paint. nCtlColor holds the Windows
// CTLCOLOR values: 0 message box, 1 edit, 2 list box, 3 button, 4 dialog, 5 scroll bar, 6 static.
// The shape being edited is asked first, but only if pChild is its editor's window; a system
// colour follows when it gives no brush. A scroll bar gets nullptr.
CBrush* CFOViewCore::OnCtlColorChild(CDC* pDC, CWnd* pChild, UINT nCtlColor)
{
    CBrush* pBrush = nullptr;
    auto* pForm = dynamic_cast<CFOPEFormBaseShape*>(m_pEditControlShape);
    CFOInplaceControl* pControl = pForm ? pForm->GetInplaceControl() : nullptr;
    if (nCtlColor == 1 && pChild) {
        auto* pTextForm = dynamic_cast<CFOPEFormBaseShape*>(m_pEditTextShape);
        auto* pEditor = m_pEditTextShape ? dynamic_cast<CFOInplaceControl*>(m_pEditTextShape->GetInplaceEditor()) : nullptr;
        // The qualified call runs the base class version even if the shape's class overrides
        // OnCtlColor. The edit box branch below calls through the object, so an override applies
        // there.
        if (pTextForm && pEditor && pEditor->GetWindow() == pChild)
            pBrush = pTextForm->CFOPEFormBaseShape::OnCtlColor(pDC);
        else if (!m_pEditTextShape && dynamic_cast<CFOEditBoxShape*>(pForm) && pControl && pControl->GetWindow() == pChild)
            pBrush = pForm->OnCtlColor(pDC);
    } else if (nCtlColor == 2 && pChild && pControl && pControl->GetWindow() == pChild) {
        pBrush = pForm->OnCtlColor(pDC);
    }
    if (pBrush)
        return pBrush;
    int nColor = -1;
    if (nCtlColor == 1 || nCtlColor == 2)
        nColor = COLOR_WINDOW;
    else if (nCtlColor == 0 || nCtlColor == 3 || nCtlColor == 4 || nCtlColor == 6)
        nColor = COLOR_BTNFACE;
    if (nColor < 0)
        return nullptr;
    // The background behind the letters gets the same system colour as the brush, or the text
    // would stand on patches of another colour.
    if (pDC) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(nColor));
    }
    return GetSysColorBrush(nColor);
}

void CFOViewCore::OnSysColorChange()
{
    // The stored system colours are read anew before the repaint is asked for, so that the canvas
    // is drawn with the new ones.
    FOGetGlobalResources().ReadSystemColors();
    InvalidateDocRect(FALSE, FALSE, nullptr);
}

BOOL CFOViewCore::OnQueryNewPalette()
{
    // Screens here are true colour: the canvas keeps no palette of its own to realize.
    return m_bPaletteRealized;
}

void CFOViewCore::OnPaletteChanged(CWnd* pFocusWnd)
{
    // A change caused by the canvas itself is ignored. Windows sends this message to the window
    // that caused it too, and answering it there could go on without end.
    if (pFocusWnd && pFocusWnd == GetCanvasWnd())
        return;
    OnQueryNewPalette();
}
