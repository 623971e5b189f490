// Undo, Redo and Erase All on the page's history, and the dialogs on the page and the
// selection: page number, position and size, custom properties and the shapes list.
#include "core/foviewcore.h"

#include "action/foaction.h"
#include "action/foactionhistory.h"
#include "cmdtarget.h"
#include "commctrl.h"
#include "controls.h"
#include "core/fopropdialogrunner.h"
#include "forms/foeditboxshape.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "text/foprichshape.h"
#include "winapp.h"

namespace {

// The wait cursor of the program while a history step runs.
class HisWait {
public:
    HisWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->BeginWaitCursor();
    }
    ~HisWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->EndWaitCursor();
    }
    HisWait(const HisWait&) = delete;
    HisWait& operator=(const HisWait&) = delete;
};

// The edit window's own undo of typing; the page's history is left alone.
void HisUndoEditWindow(CWnd* pWnd)
{
    if (auto* pEdit = dynamic_cast<CEdit*>(pWnd)) {
        if (pEdit->CanUndo())
            pEdit->Undo();
    } else if (auto* pRich = dynamic_cast<CRichEditCtrl*>(pWnd)) {
        pRich->Undo();
    }
}

CWnd* HisEditorWindow(FOInplaceEditor* pEditor)
{
    auto* pControl = dynamic_cast<CFOInplaceControl*>(pEditor);
    return pControl ? pControl->GetWindow() : nullptr;
}

void HisUpdateHistoryItem(CFOViewCore& core, CCmdUI* pCmdUI, BOOL bUndo)
{
    if (!pCmdUI)
        return;
    if (!core.m_pModel || !core.m_pModel->IsDesignMode()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const ActionHistory& history = core.m_pModel->GetHistory();
    const CFOBaseAction* pAction = bUndo ? history.PeekUndo() : history.PeekRedo();
    CString strSuffix(u" ");
    if (pAction)
        pAction->GetActionName(strSuffix);
    pCmdUI->Enable(pAction != nullptr);
    strSuffix += bUndo ? u"\tCtrl+Z" : u"\tCtrl+Y";
    const CString strText =
        CFOViewCore::FormatUndoMenuText(bUndo ? core.m_strUndoMenuText : core.m_strRedoMenuText, strSuffix);
    pCmdUI->SetText(strText.GetString());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Undo, redo and erase all

CString CFOViewCore::FormatUndoMenuText(const CString& strBase, const CString& strSuffix)
{
    if (strSuffix.IsEmpty())
        return strBase;
    const int nTab = strBase.Find(u'\t');
    if (nTab < 0)
        return strBase + u" " + strSuffix;
    return strBase.Left(nTab) + u" " + strSuffix + strBase.Mid(nTab);
}

void CFOViewCore::OnEditUndo()
{
    if (m_pEditTextShape && m_pEditTextShape->GetInplaceEditor()) {
        HisUndoEditWindow(HisEditorWindow(m_pEditTextShape->GetInplaceEditor()));
        return;
    }
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(m_pEditControlShape)) {
        if (CFOInplaceControl* pControl = pForm->GetInplaceControl()) {
            if (dynamic_cast<CFOEditBoxShape*>(m_pEditControlShape) ||
                dynamic_cast<CFOPRichEditShape*>(m_pEditControlShape))
                HisUndoEditWindow(pControl->GetWindow());
            return;
        }
    }
    if (!m_pModel)
        return;
    {
        HisWait wait;
        m_pModel->GetHistory().UndoAction();
    }
    EndInplaceEdit();
}

void CFOViewCore::OnEditRedo()
{
    if (!m_pModel)
        return;
    HisWait wait;
    m_pModel->GetHistory().RedoAction();
}

void CFOViewCore::OnUpdateEditUndo(CCmdUI* pCmdUI) { HisUpdateHistoryItem(*this, pCmdUI, TRUE); }

void CFOViewCore::OnUpdateEditRedo(CCmdUI* pCmdUI) { HisUpdateHistoryItem(*this, pCmdUI, FALSE); }

void CFOViewCore::OnEditClearAll()
{
    if (!m_pModel)
        return;
    HisWait wait;
    m_pModel->DeleteShapes();
    // The selection made anew from the shapes that stayed.
    CFOCompList kept;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (pShape->GetParentShape() || m_pModel->ContainsShape(pShape))
            kept.AddTail(pShape);
    ClearSelection(FALSE, FALSE, FALSE);
    SelectShapeList(&kept, TRUE);
}

void CFOViewCore::OnUpdateEditClearAll(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && m_pModel->GetShapeCount() > 0);
}

// ---------------------------------------------------------------------------------------
// Page and selection dialogs

void CFOViewCore::OnPageNumber()
{
    if (!m_pModel)
        return;
    CFODataModel* pPage = m_pModel;
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = pPage;
    FOPropDialogValues& v = run.values;
    v.SetString(P_ID_FONT_FACENAME, pPage->GetLabelFontFace());
    v.SetInt(P_ID_FONT_HEIGHT, pPage->GetLabelFontHeight());
    v.SetFloat(P_ID_FONT_POINTSIZE, pPage->GetLabelFontPointSize());
    v.SetInt(P_ID_FONT_WEIGHT, pPage->GetLabelFontWeight());
    v.SetBool(P_ID_FONT_ITALIC, pPage->GetLabelFontItalic());
    v.SetBool(P_ID_FONT_UNDERLINE, pPage->GetLabelFontUnderline());
    v.SetBool(P_ID_FONT_STRIKEOUT, pPage->GetLabelFontStrikeOut());
    v.SetColor(P_ID_FONT_COLOR, pPage->GetLabelFontColor());
    const CString texts[6] = {pPage->GetHeaderLeft(), pPage->GetHeaderCenter(), pPage->GetHeaderRight(),
                              pPage->GetFooterLeft(), pPage->GetFooterCenter(), pPage->GetFooterRight()};
    for (int i = 0; i < 6; ++i)
        v.SetString(FOPageTextKey(i), texts[i]);
    run.initial = v;
    if (FORunPropDialog(FO_PROPDLG_PAGENUMBER, run) != IDOK)
        return;
    {
        FOCanvasClientDC dc(this, TRUE);
        pPage->SetLabelFontFace(v.GetString(P_ID_FONT_FACENAME).GetString());
        const float fPointSize = v.GetFloat(P_ID_FONT_POINTSIZE, 0.0f);
        pPage->SetLabelFontPointSize(fPointSize, dc.Get());
        pPage->SetLabelFontItalic(v.GetBool(P_ID_FONT_ITALIC));
        pPage->SetLabelFontStrikeOut(v.GetBool(P_ID_FONT_STRIKEOUT));
        pPage->SetLabelFontUnderline(v.GetBool(P_ID_FONT_UNDERLINE));
        pPage->SetLabelFontColor(v.GetColor(P_ID_FONT_COLOR));
        // The dialog's height is in screen pixels: the point size sets the height in the page's
        // units. The height serves only without a usable point size; 0 would take the size.
        const int nHeight = v.GetInt(P_ID_FONT_HEIGHT);
        if (!(fPointSize >= 1.0f && fPointSize <= 1638.0f) && nHeight)
            pPage->SetLabelFontHeight(nHeight, dc.Get());
        pPage->SetLabelFontWeight(v.GetInt(P_ID_FONT_WEIGHT, pPage->GetLabelFontWeight()));
    }
    pPage->SetHeaderTexts(v.GetString(FOPageTextKey(0)), v.GetString(FOPageTextKey(1)), v.GetString(FOPageTextKey(2)));
    pPage->SetFooterTexts(v.GetString(FOPageTextKey(3)), v.GetString(FOPageTextKey(4)), v.GetString(FOPageTextKey(5)));
    pPage->SetModifiedFlag(TRUE);
    InvalidateShapeRect(pPage->GetCanvasRect());
}

void CFOViewCore::OnPositionAndSize()
{
    if (m_listSelected.IsEmpty() || !m_pModel)
        return;
    // The bounding rectangles, which the placing fits: a size entered as shown keeps the size.
    CRect rcSelection;
    GetSelectionRect(&rcSelection);
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    FOPlacementValuesFromRect(m_pModel, rcSelection, run.values);
    // Only shapes that may turn take an angle (a barcode is rotate-protected): with none, the
    // dialog offers no angle.
    CFOCompList turning;
    CollectRotatable(&turning);
    run.values.SetBool(FO_POSKEY_TURNS, !turning.IsEmpty());
    run.initial = run.values;
    if (FORunPropDialog(FO_PROPDLG_POSITION, run) != IDOK)
        return;
    // A value left as shown keeps the shapes' own (the text may hold fewer digits).
    const CRect rcShown = FOPlacementRectFromUnits(m_pModel, run.initial);
    const CRect rcEntered = FOPlacementRectFromUnits(m_pModel, run.values);
    const CRect rcBound = rcSelection;
    const int x = rcEntered.left == rcShown.left ? rcBound.left : rcEntered.left;
    const int y = rcEntered.top == rcShown.top ? rcBound.top : rcEntered.top;
    const int cx = rcEntered.Width() == rcShown.Width() ? rcBound.Width() : rcEntered.Width();
    const int cy = rcEntered.Height() == rcShown.Height() ? rcBound.Height() : rcEntered.Height();
    const CRect rcNew(x, y, x + cx, y + cy);
    SetShapesRect(&m_listSelected, &rcNew);
    if (const int nAngle = run.values.GetInt(FO_POSKEY_ANGLE); nAngle && !turning.IsEmpty())
        RecordTurnOfSelection(&turning, nAngle * 10);
}

void CFOViewCore::OnUpdatePositionAndSize(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(!m_listSelected.IsEmpty());
}

void CFOViewCore::OnCustomProperties()
{
    if (m_listSelected.GetCount() != 1)
        return;
    CFODrawShape* pShape = GetFirstSelected();
    pShape->AddRef();
    EditShapeCustom(pShape);
    CFOCompList one;
    one.AddTail(pShape);
    RefreshShapeList(&one, CPoint(0, 0));
    pShape->Release();
}

void CFOViewCore::OnShapesList()
{
    if (!m_pModel)
        return;
    FOPropDialogRun run;
    run.pView = this;
    run.pModel = m_pModel;
    FORunPropDialog(FO_PROPDLG_COMPLIST, run);
}
