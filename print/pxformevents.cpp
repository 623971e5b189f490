// The print view's answers to the e-form controls: combo item lists, preset rows picked,
// shared values written from check, radio, text and in-place edits; the page margin.
#include "pxtabpageview.h"

#include "forms/foformcontrols.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatetext.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "user/presetdata.h"

#include <algorithm>

namespace {

constexpr int kFormItemSource = 9320;
constexpr int kFormValueList = 9321;
constexpr int kFormDisplayList = 9322;
constexpr int kFormPresetTable = 9323;
constexpr int kFormPresetValueField = 9324;
constexpr int kFormPresetNameField = 9325;
constexpr const char16_t* kFormListSeparator = u"@=%";

BOOL IsComboShape(CFODrawShape* pShape) { return dynamic_cast<CFOComboBoxShape*>(pShape) != nullptr; }

BOOL IsSharedValueShape(CFODrawShape* pShape)
{
    return GetShapePropInt(pShape, P_ID_EXT_BIND_DATA, 0) == kBindShare;
}

}  // namespace

void CPXTabPageView::FillFormComboList(CString* pList, CFODrawShape* pShape, CWnd* /*pWnd*/)
{
    if (!pList || !pShape || !IsComboShape(pShape))
        return;
    // A combo without the list settings keeps its own items.
    int nSource = -1;
    if (!pShape->GetPropInt(nSource, kFormItemSource) || (nSource != 0 && nSource != 1))
        return;
    CStringArray arValues, arNames;
    CString strHeader;
    if (nSource == 1) {
        const CString strTable = GetShapePropText(pShape, kFormPresetTable);
        const CString strValueField = GetShapePropText(pShape, kFormPresetValueField);
        const CString strNameField = GetShapePropText(pShape, kFormPresetNameField);
        ThePresetDataMgr().GetFieldValues(strTable, strValueField, arValues);
        ThePresetDataMgr().GetFieldValues(strTable, strNameField, arNames);
        strHeader = strNameField + u"\t" + strValueField;
    } else {
        SplitString(GetShapePropText(pShape, kFormValueList), arValues, kFormListSeparator);
        SplitString(GetShapePropText(pShape, kFormDisplayList), arNames, kFormListSeparator);
        strHeader = u"Display Name\tValue";
    }
    const BOOL bTabbed = dynamic_cast<CFOTabbedComboShape*>(pShape) != nullptr;
    CString strList;
    if (bTabbed)
        strList = strHeader;
    for (INT_PTR i = 0; i < arValues.GetSize(); ++i) {
        if (!strList.IsEmpty() || i > 0)
            strList += u"\r\n";
        if (bTabbed)
            strList += (i < arNames.GetSize() ? arNames[i] : CString()) + u"\t";
        strList += arValues[i];
    }
    *pList = strList;
}

void CPXTabPageView::OnFormComboItemPicked(int* pnIndex, CString* /*pText*/, CFODrawShape* pShape, CWnd* /*pListBox*/)
{
    if (!pnIndex || !pShape || !IsComboShape(pShape) || GetShapePropInt(pShape, kFormItemSource, 0) != 1)
        return;
    const CString strTable = GetShapePropText(pShape, kFormPresetTable);
    if (strTable.IsEmpty() || GetShapePropText(pShape, kFormPresetValueField).IsEmpty())
        return;
    ThePresetDataMgr().SetCurrentRecord(strTable, *pnIndex);
    if (CExtTabModelManager* pTemplate = GetTemplateModel())
        pTemplate->ReapplyCurrentSheet();
}

void CPXTabPageView::OnComboItemChosen(int nIndex, const CString& strText, CFODrawShape* pShape)
{
    if (nIndex < 0)
        return;
    CString strPicked = strText;
    OnFormComboItemPicked(&nIndex, &strPicked, pShape, nullptr);
    Invalidate();
}

int CPXTabPageView::SetSharedValueFromForm(CString* pKey, CString* pValue)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pKey || pKey->IsEmpty() || !pTemplate)
        return 0;
    CFOCompList shapes(10);
    if (!pTemplate->SetShareValue(&shapes, *pKey, pValue ? *pValue : CString()))
        return 0;
    SetUpdateLock(FALSE);
    InvalidateDocRect(TRUE, FALSE, nullptr);
    return 1;
}

void CPXTabPageView::OnFormInplaceEditEnded(CFODrawShape* pShape)
{
    if (!AsEFormDataShape(pShape) || !IsSharedValueShape(pShape))
        return;
    CString strKey = GetShapeShareKey(pShape);
    CString strValue = pShape->GetValueText();
    if (SetSharedValueFromForm(&strKey, &strValue) == 1)
        OnFormValueChanged(strKey, strValue, GetShapeDisplayName(pShape));
}

void CPXTabPageView::OnFormTextChanged(CFODrawShape* pShape, CString* pText)
{
    if (!pText || !AsEFormDataShape(pShape) || !IsSharedValueShape(pShape))
        return;
    CString strKey = GetShapeShareKey(pShape);
    CString strValue = *pText;
    if (SetSharedValueFromForm(&strKey, &strValue) == 1)
        OnFormValueChanged(strKey, strValue, GetShapeDisplayName(pShape));
}

void CPXTabPageView::OnFormCheckChanged(CFODrawShape* pShape, int* pnState)
{
    if (!pShape)
        return;
    const int nState = pnState ? *pnState : 0;
    CString strValue;
    BOOL bShared = FALSE;
    if (auto* pCheck = dynamic_cast<CFOCheckShape*>(pShape); pCheck && IsSharedValueShape(pShape)) {
        // The value text of the state: the third state has its own.
        strValue = nState == 0   ? pCheck->GetUncheckedCaption()
                   : nState == 1 ? pCheck->GetCheckedCaption()
                                 : pCheck->GetThirdStateCaption();
        bShared = TRUE;
    } else if (dynamic_cast<CFORadioShape*>(pShape) && IsSharedValueShape(pShape)) {
        strValue.Format(u"%d", nState);
        bShared = TRUE;
    }
    if (bShared) {
        CString strKey = GetShapeShareKey(pShape);
        if (SetSharedValueFromForm(&strKey, &strValue) == 1)
            OnFormValueChanged(strKey, strValue, GetShapeDisplayName(pShape));
    }
    if (AsEFormButtonShape(pShape))
        OnFormSubmit(pShape);
}

void CPXTabPageView::OnFormStateChanged(CFODrawShape* pShape, const int* pnState)
{
    int nState = pnState ? *pnState : 0;
    OnFormCheckChanged(pShape, &nState);
}

void CPXTabPageView::OnFormValueTextChanged(CFODrawShape* pShape, const CString& strText)
{
    CString strValue = strText;
    OnFormTextChanged(pShape, &strValue);
}

void CPXTabPageView::FillFormChoiceList(CFODrawShape* pShape, CString& strList)
{
    FillFormComboList(&strList, pShape, GetCanvasWnd());
}

void CPXTabPageView::OnInplaceEditEnded(CFODrawShape* pShape)
{
    CFOTabPageView::OnInplaceEditEnded(pShape);
    OnFormInplaceEditEnded(pShape);
}

CSize CPXTabPageView::GetPageMargin()
{
    // A canvas without a page shows no page frame.
    if (!m_pModel)
        return CSize(2, 2);
    if (m_pModel->GetLayoutOptionA())
        return CSize(0, 0);
    RECT rc{};
    GetPrintPageRect(&rc);
    int w = std::max(rc.left, rc.right);
    w = m_pModel->GetOrientation() == 1 ? std::max(w, static_cast<int>(rc.top)) : std::max(w, static_cast<int>(rc.right));
    const int nMargin = 2 * w < 40 ? 40 : 2 * w + 20;
    return CSize(nMargin, nMargin);
}
