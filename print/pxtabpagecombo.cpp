// The items that a template's combo shapes list, from their own settings or from preset data.
#include "pxtabpageview.h"

#include "forms/foformcontrols.h"
#include "manager/extabmodelmanager.h"
#include "support/foglobals.h"
#include "user/presetdata.h"

#include <algorithm>

namespace {

constexpr int kPxComboSource = 9320;
constexpr int kPxComboValues = 9321;
constexpr int kPxComboNames = 9322;
constexpr int kPxComboTable = 9323;
constexpr int kPxComboValueField = 9324;
constexpr int kPxComboNameField = 9325;
// Divides the entries in a shape's stored value and name texts.
const char16_t* const kPxComboSeparator = u"@=%";

CString PxComboText(CFODrawShape* pShape, int nId)
{
    CString str;
    pShape->GetPropString(str, nId);
    return str;
}

// The item source; -1 for a shape without the list settings.
int PxComboSource(CFODrawShape* pShape)
{
    int n = 0;
    return pShape->GetPropInt(n, kPxComboSource) ? n : -1;
}

}  // namespace

// Builds the list text of a combo shape, one item per line. A tabbed combo gets a header line and
// rows of name, tab, value; a plain one gets the names only. For a null shape, another kind of
// shape or an unknown source strList stays as it was.
void CPXTabPageView::FillFormChoiceList(CFODrawShape* pShape, CString& strList)
{
    if (!pShape)
        return;
    const BOOL bTabbed = pShape->IsKindOf(RUNTIME_CLASS(CFOTabbedComboShape));
    if (!bTabbed && !pShape->IsKindOf(RUNTIME_CLASS(CFOComboBoxShape)))
        return;
    CStringArray arValues, arNames;
    CString strHeader(u"Display Name\tValue");
    const int nSource = PxComboSource(pShape);
    if (nSource == 0) {
        FOSplitString(PxComboText(pShape, kPxComboValues), kPxComboSeparator, arValues);
        FOSplitString(PxComboText(pShape, kPxComboNames), kPxComboSeparator, arNames);
    } else if (nSource == 1) {
        const CString strTable = PxComboText(pShape, kPxComboTable);
        const CString strValueField = PxComboText(pShape, kPxComboValueField);
        const CString strNameField = PxComboText(pShape, kPxComboNameField);
        ThePresetDataMgr().GetFieldValues(strTable, strValueField, arValues);
        ThePresetDataMgr().GetFieldValues(strTable, strNameField, arNames);
        // The header names the fields in the order of the columns, display name first.
        strHeader = strNameField + u"\t" + strValueField;
    } else {
        return;
    }
    CString strItems;
    if (bTabbed)
        strItems = strHeader + u"\r\n";
    // The longer list sets the number of rows and the shorter one is filled up with empty texts:
    // values 1, 2, 3 with names A, B give a tabbed third row of an empty name and 3.
    const INT_PTR nCount = std::max(arValues.GetSize(), arNames.GetSize());
    for (INT_PTR i = 0; i < nCount; ++i) {
        const CString strName = i < arNames.GetSize() ? arNames[i] : CString();
        const CString strValue = i < arValues.GetSize() ? arValues[i] : CString();
        strItems += bTabbed ? strName + u"\t" + strValue + u"\r\n" : strName + u"\r\n";
    }
    strList = strItems;
}

// Choosing an item matters only for combos that list a preset table: the item's index becomes the
// table's current record.
void CPXTabPageView::OnComboItemChosen(int nIndex, const CString&, CFODrawShape* pShape)
{
    if (!pShape || nIndex < 0 || PxComboSource(pShape) != 1)
        return;
    const CString strTable = PxComboText(pShape, kPxComboTable);
    if (strTable.IsEmpty() || PxComboText(pShape, kPxComboValueField).IsEmpty())
        return;
    // The record has to move before the sheet is applied again, so that the sheet is rebuilt with
    // the new record.
    ThePresetDataMgr().SetCurrentRecord(strTable, nIndex);
    if (CExtTabModelManager* pTemplate = GetTemplateModel())
        pTemplate->ReapplyCurrentSheet();
    Invalidate();
}
