// Per-record conditions of a template page and its shapes.
#include "page/extabmodel.h"

#include "manager/extabmodelmanager.h"
#include "shape/fodrawshape.h"

namespace {

// As the C runtime's _wtoi on the script's result.
int ResultToInt(const CString& str)
{
    const int n = str.GetLength();
    int i = 0;
    while (i < n && (str[i] == u' ' || str[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < n && (str[i] == u'-' || str[i] == u'+'))
        bNegative = str[i++] == u'-';
    long long v = 0;
    // Stops once v reaches ten digits or more, which prevents overflow; the size does not matter,
    // only whether v is zero.
    for (; i < n && str[i] >= u'0' && str[i] <= u'9' && v < 10000000000LL; ++i)
        v = v * 10 + (str[i] - u'0');
    // Only the sign comes back: "12" gives 1 and "-3" gives -1, while "0", "0.5" and text without
    // leading digits give 0.
    return v != 0 ? (bNegative ? -1 : 1) : 0;
}

}  // namespace

void CExtTabModel::EvaluatePageCondition()
{
    // Set before any return, so a page without a condition, or one whose script fails, counts as
    // kept and shows no error from an earlier record.
    m_nConditionResult = 1;
    m_strConditionError.Empty();
    const CPXModelPageProperty& prop = GetPageProperty();
    CExtTabModelManager* pTemplate = GetTemplate();
    if (!pTemplate || prop.m_bPageCondition == 0 || prop.m_strConditionScript.IsEmpty())
        return;
    CString strResult;
    // Only 1 selects VBScript; any other stored value means JScript.
    const CString strLanguage = prop.m_nConditionLanguage == 1 ? CString(u"VBScript") : CString(u"JScript");
    if (!pTemplate->EvaluateScriptChecked(pTemplate->GetCurrentSheetIndex(), CString(), prop.m_strConditionScript,
                                          strLanguage, prop.m_nConditionParam, strResult)) {
        // The page is kept and the job that prints it fails with the reason: a broken script
        // neither drops the page nor passes unseen.
        m_strConditionError = strResult;
        pTemplate->NotePageConditionFailure(this, strResult);
        return;
    }
    m_nConditionResult = ResultToInt(strResult) != 0 ? 1 : 0;
}

BOOL CExtTabModel::IsShiftableShape(CFODrawShape* pShape)
{
    return pShape && !pShape->IsPrintProtect() && !pShape->IsMoveProtect() && !pShape->IsYPosProtect() &&
           !pShape->IsLocked();
}

void CExtTabModel::ShiftShapesBelow(CFODrawShape* pShape, int dy)
{
    if (dy == 0 || !pShape)
        return;
    // A shape that is not in the sorted list moves nothing.
    CFOCompList::POSITION pos = m_sortedShapes.Find(pShape);
    if (!pos)
        return;
    // Steps past the shape itself, so only those after it in the list move.
    m_sortedShapes.GetNext(pos);
    while (pos) {
        CFODrawShape* p = m_sortedShapes.GetNext(pos);
        if (IsShiftableShape(p))
            p->MoveIfAllowed(0, dy);
    }
}

void CExtTabModel::SetFieldShapesState(CFODrawShape* pShape, int dy)
{
    // A filled list is reused, so the order stays fixed while shapes move. ResetRecordState
    // empties it, and the next call sorts afresh.
    if (m_sortedShapes.IsEmpty())
        SortShapesByTop();
    ShiftShapesBelow(pShape, dy);
}

void CExtTabModel::ResetRecordState() { m_sortedShapes.RemoveAll(); }
