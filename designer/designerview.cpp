#include "designerview.h"

#include "designercommands.h"
#include "designerdoc.h"

#include "action/fopropmacro.h"
#include "barcode/pxbarcodeshapeex.h"
#include "forms/foeditboxshape.h"
#include "insertvardatadlg.h"
#include "page/extabbinding.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"

IMPLEMENT_DYNCREATE(CDesignerView, CFOTabPageView)

BEGIN_MESSAGE_MAP(CDesignerView, CFOTabPageView)
    ON_COMMAND(ID_DS_INSERT_VARIABLE, &CDesignerView::OnInsertVariable)
    ON_COMMAND(ID_DS_INSERT_EXPRESSION, &CDesignerView::OnInsertExpression)
    ON_COMMAND(ID_DS_INSERT_SYSTEM, &CDesignerView::OnInsertSystem)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_VARIABLE, &CDesignerView::OnUpdateInsertName)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_EXPRESSION, &CDesignerView::OnUpdateInsertName)
    ON_UPDATE_COMMAND_UI(ID_DS_INSERT_SYSTEM, &CDesignerView::OnUpdateInsertName)
    ON_COMMAND(ID_DS_TOOL_BARCODE, &CDesignerView::OnBarcodeTool)
    ON_UPDATE_COMMAND_UI(ID_DS_TOOL_BARCODE, &CDesignerView::OnUpdateBarcodeTool)
END_MESSAGE_MAP()

CDesignerView::CDesignerView() = default;

CDesignerView::~CDesignerView() = default;

CDesignerDoc* CDesignerView::GetDesignerDoc() const { return dynamic_cast<CDesignerDoc*>(GetDocument()); }

BOOL CDesignerView::BindSelection(int nKind, const CString& strName)
{
    CFODataModel* pModel = GetCurrentModel();
    if (!pModel || GetSelectionCount() == 0 || strName.IsEmpty())
        return FALSE;
    auto* pAction = new CFOMultiShapePropAction(pModel);
    CFOCompList::POSITION pos = m_listSelected.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_listSelected.GetNext(pos);
        if (dynamic_cast<CFOPEFormBaseShape*>(pShape)) {
            pAction->AddShapeInt(pShape, nKind, P_ID_EXT_BIND_DATA);
            pAction->AddShapeString(pShape, strName, nKind == kBindField ? P_ID_BIND_FIELD : P_ID_BIND_VARIABLE);
        } else {
            pAction->AddShapeString(pShape, u"[" + strName + u"]", P_ID_CAPTION);
        }
    }
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return FALSE;
    }
    m_listSelected.InvalidateStats();
    pModel->SetModifiedFlag(TRUE);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CDesignerView::SetShapeString(CFODrawShape* pShape, const CString& strValue, int nPropId)
{
    CFODataModel* pModel = GetCurrentModel();
    if (!pModel || !pShape)
        return FALSE;
    auto* pAction = new CFOMultiShapePropAction(pModel);
    pAction->AddShapeString(pShape, strValue, nPropId);
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return FALSE;
    }
    m_listSelected.InvalidateStats();
    pModel->SetModifiedFlag(TRUE);
    Invalidate(TRUE);
    return TRUE;
}

void CDesignerView::SetShapeRect(CFODrawShape* pShape, const CRect& rect)
{
    if (!pShape)
        return;
    CFOCompList shapes;
    shapes.AddTail(pShape);
    SetShapesRect(&shapes, &rect);
    Invalidate(TRUE);
}

void CDesignerView::InsertName(int nListKind)
{
    CDesignerDoc* pDoc = GetDesignerDoc();
    if (!pDoc || GetSelectionCount() == 0)
        return;
    CInsertVarDataDlg dlg(nListKind, &pDoc->GetTemplate(), this);
    if (dlg.DoModal() != IDOK)
        return;
    BindSelection(nListKind == CInsertVarDataDlg::kindDataField ? kBindField : kBindVariable, dlg.m_strName);
}

void CDesignerView::OnInsertVariable() { InsertName(CInsertVarDataDlg::kindDataField); }

void CDesignerView::OnInsertExpression() { InsertName(CInsertVarDataDlg::kindUserVariable); }

void CDesignerView::OnInsertSystem() { InsertName(CInsertVarDataDlg::kindGlobalVariable); }

void CDesignerView::OnUpdateInsertName(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectionCount() > 0); }

namespace {

constexpr UINT kRectangleTool = 41095;

}  // namespace

void CDesignerView::OnBarcodeTool()
{
    // Armed as the rectangle tool, the drawn rectangle made a barcode shape by the page.
    OnToolCommand(kRectangleTool);
    m_nDrawShapeType = CPXBarcodeShapeEx::kTypeId;
}

void CDesignerView::OnUpdateBarcodeTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nDrawShapeType == CPXBarcodeShapeEx::kTypeId ? 1 : 0);
}
