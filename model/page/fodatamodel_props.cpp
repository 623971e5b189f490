// The page's properties read and written directly and through undoable steps, the shapes'
// properties through undoable steps, tab-order upkeep and the design-mode switch.
#include "action/fopropmacro.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foshapestrings.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"

namespace {

template <typename T, typename Setter>
FOPPropertyValue MakeValue(Setter setter, const T& v)
{
    FOPPropertyValue value;
    (value.*setter)(v);
    return value;
}

// The value's date member from a double.
FOPPropertyValue DateValue(double d)
{
    FOPPropertyValue value;
    value.SetDateTime(COleDateTime(d));
    return value;
}

}  // namespace

// --- reading

void CFODataModel::GetPropIds(FOPIdArray& arIds)
{
    arIds.RemoveAll();
    for (int i = 0; i < GetPropertyObjectCount(); ++i)
        if (CFOBaseProperties* p = GetPropertyObjectAt(i))
            p->CollectPropIds(arIds);
}

CString CFODataModel::GetPropName(int nPropId, CString& strName)
{
    strName.Empty();
    for (int i = 0; i < GetPropertyObjectCount() && strName.IsEmpty(); ++i)
        if (CFOBaseProperties* p = GetPropertyObjectAt(i))
            p->GetPropName(nPropId, strName);
    return strName;
}

BOOL CFODataModel::GetPropValue(FOPPropertyValue& value, int nPropId)
{
    for (int i = 0; i < GetPropertyObjectCount(); ++i) {
        CFOBaseProperties* p = GetPropertyObjectAt(i);
        if (p && p->GetPropValue(value, nPropId))
            return TRUE;
    }
    return FALSE;
}

BOOL CFODataModel::GetModelPropValue(FOPPropertyValue& value, int nPropId) { return GetPropValue(value, nPropId); }

#define FO_MODEL_GETTER(Name, Type, Reader)          \
    BOOL CFODataModel::Name(Type& out, int nPropId) \
    {                                               \
        FOPPropertyValue v;                         \
        if (!GetModelPropValue(v, nPropId))         \
            return FALSE;                           \
        return v.Reader(out);                       \
    }

FO_MODEL_GETTER(GetModelPropBool, BOOL, GetAsBool)
FO_MODEL_GETTER(GetModelPropString, CString, GetAsString)
FO_MODEL_GETTER(GetModelPropInt, int, GetAsInt)
FO_MODEL_GETTER(GetModelPropFloat, float, GetAsFloat)
FO_MODEL_GETTER(GetModelPropDouble, double, GetAsDouble)
FO_MODEL_GETTER(GetModelPropColor, COLORREF, GetAsColor)
FO_MODEL_GETTER(GetModelPropDWord, DWORD, GetAsDWord)

#undef FO_MODEL_GETTER

BOOL CFODataModel::GetModelPropDate(double& dValue, int nPropId)
{
    FOPPropertyValue v;
    COleDateTime dt;
    if (!GetModelPropValue(v, nPropId) || !v.GetAsDateTime(dt))
        return FALSE;
    dValue = dt.m_dt;
    return TRUE;
}

// --- writing without undo

BOOL CFODataModel::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    for (int i = 0; i < GetPropertyObjectCount(); ++i) {
        CFOBaseProperties* p = GetPropertyObjectAt(i);
        if (p && p->SetPropValue(nPropId, value)) {
            OnFormPropertyChanged(&nPropId, p);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFODataModel::SetModelPropBoolDirect(int nPropId, BOOL bValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetBool, bValue));
}
BOOL CFODataModel::SetModelPropStringDirect(int nPropId, const CString& strValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetString, strValue));
}
BOOL CFODataModel::SetModelPropIntDirect(int nPropId, int nValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetInt, nValue));
}
BOOL CFODataModel::SetModelPropFloatDirect(int nPropId, float fValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetFloat, fValue));
}
BOOL CFODataModel::SetModelPropDoubleDirect(int nPropId, double dValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetDouble, dValue));
}
BOOL CFODataModel::SetModelPropDateDirect(int nPropId, double dValue) { return SetPropValue(nPropId, DateValue(dValue)); }
BOOL CFODataModel::SetModelPropColorDirect(int nPropId, COLORREF crValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetColor, crValue));
}
BOOL CFODataModel::SetModelPropDWordDirect(int nPropId, DWORD dwValue)
{
    return SetPropValue(nPropId, MakeValue(&FOPPropertyValue::SetDWord, dwValue));
}

// --- writing with undo

CFOMultiModelPropAction* CFODataModel::CreateModelPropAction() { return new CFOMultiModelPropAction(this); }

CFOMultiShapePropAction* CFODataModel::CreateShapesPropAction() { return new CFOMultiShapePropAction(this); }

namespace {

// Executes and records the step; null (the step deleted) when it is not recorded.
CFOBaseAction* RecordStep(ActionHistory& history, CFOBaseAction* pAction)
{
    if (history.DoAction(pAction, 1))
        return pAction;
    delete pAction;
    return nullptr;
}

}  // namespace

CFOBaseAction* CFODataModel::SetModelPropWithUndo(const FOPPropertyValue& value, int nPropId)
{
    CFOMultiModelPropAction* pAction = CreateModelPropAction();
    pAction->AddModelPropValue(value, nPropId);
    CFOBaseAction* pDone = RecordStep(m_history, pAction);
    SetModifiedFlag(TRUE);
    return pDone;
}

CFOBaseAction* CFODataModel::SetShapesPropWithUndo(FOPContainer* pShapes, const FOPPropertyValue& value, int nPropId)
{
    CFOMultiShapePropAction* pAction = CreateShapesPropAction();
    pAction->AddShapesPropValue(pShapes, value, nPropId);
    CFOBaseAction* pDone = RecordStep(m_history, pAction);
    SetModifiedFlag(TRUE);
    return pDone;
}

CFOBaseAction* CFODataModel::SetShapesPropWithUndo2(CFOCompList* pShapes, const FOPPropertyValue& value, int nPropId)
{
    CFOMultiShapePropAction* pAction = CreateShapesPropAction();
    pAction->AddListPropValue(pShapes, value, nPropId);
    CFOBaseAction* pDone = RecordStep(m_history, pAction);
    SetModifiedFlag(TRUE);
    return pDone;
}

// The typed forms of the three undoable routes; the two integer forms both store an int.
#define FO_UNDO_TYPED(Suffix, Type, Setter)                                                              \
    CFOBaseAction* CFODataModel::SetModelProp##Suffix(Type v, int nPropId)                               \
    {                                                                                                    \
        return SetModelPropWithUndo(MakeValue(&FOPPropertyValue::Setter, v), nPropId);                   \
    }                                                                                                    \
    CFOBaseAction* CFODataModel::SetShapesProp##Suffix(FOPContainer* pShapes, Type v, int nPropId)       \
    {                                                                                                    \
        return SetShapesPropWithUndo(pShapes, MakeValue(&FOPPropertyValue::Setter, v), nPropId);         \
    }                                                                                                    \
    CFOBaseAction* CFODataModel::SetShapesProp##Suffix##2(CFOCompList* pShapes, Type v, int nPropId)     \
    {                                                                                                    \
        return SetShapesPropWithUndo2(pShapes, MakeValue(&FOPPropertyValue::Setter, v), nPropId);        \
    }

FO_UNDO_TYPED(Bool, BOOL, SetBool)
FO_UNDO_TYPED(String, const CString&, SetString)
FO_UNDO_TYPED(Int, int, SetInt)
FO_UNDO_TYPED(Long, LONG, SetInt)
FO_UNDO_TYPED(Float, float, SetFloat)
FO_UNDO_TYPED(Double, double, SetDouble)
FO_UNDO_TYPED(Date, const COleDateTime&, SetDateTime)
FO_UNDO_TYPED(Color, COLORREF, SetColor)
FO_UNDO_TYPED(DWord, DWORD, SetDWord)

#undef FO_UNDO_TYPED

// --- shape properties and tab order

FOPPropertyValue CFODataModel::GetShapePropValue(CFODrawShape* pShape, int nPropId)
{
    FOPPropertyValue value;
    if (pShape)
        pShape->GetPropValue(value, nPropId);
    return value;
}

void CFODataModel::OnShapePropertyChanged(CFODrawShape* pShape, int nPropId, const FOPPropertyValue& value)
{
    if (!pShape)
        return;
    if (nPropId == P_ID_TABORDERPROTECT) {
        BOOL bProtect = FALSE;
        // Only a change moves numbers: a shape already in (or out of) the order keeps them.
        if (value.GetAsBool(bProtect) && (bProtect != FALSE) != (FOIsTabOrderProtect(pShape) != 0)) {
            if (bProtect) {
                // The shape leaves the tab order: the numbers above its own close up.
                const int nNumber = pShape->GetTabOrder();
                for (int i = 0; i < GetShapeCount(); ++i) {
                    CFODrawShape* p = GetShapeAt(i);
                    if (p && p != pShape && FOIsTabOrderProtect(p) == 0 && p->GetTabOrder() > nNumber)
                        p->SetTabOrder(p->GetTabOrder() - 1);
                }
            } else {
                pShape->SetTabOrder(NextTabOrderNumber());
            }
        }
    }
    pShape->SetPropValue(nPropId, value);
    pShape->UpdateCursor();
}

CFODrawShape* CFODataModel::SwapShapeTabOrder(int nNumber, CFODrawShape* pShape)
{
    for (int i = 0; i < GetShapeCount(); ++i) {
        CFODrawShape* p = GetShapeAt(i);
        if (!p || p == pShape || FOIsTabOrderProtect(p) != 0 || p->GetTabOrder() != nNumber)
            continue;
        if (pShape) {
            p->SetTabOrder(pShape->GetTabOrder());
            pShape->SetTabOrder(nNumber);
            // The numbers are stored with the page.
            SetModifiedFlag(TRUE);
        }
        return p;
    }
    SetModifiedFlag(TRUE);
    return nullptr;
}

// --- design mode and form colours

namespace {

void EnableControlWindowsIn(CFODrawShape* pShape, BOOL bEnable)
{
    if (!pShape)
        return;
    pShape->EnableControlWindow(bEnable);
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            EnableControlWindowsIn(pComposite->GetChildAt(i), bEnable);
}

}  // namespace

void CFODataModel::SetDesignMode(BOOL bDesign)
{
    if (CFOFormProperties* pForm = GetFormProperties())
        pForm->m_bDesignMode = bDesign;
    for (int i = 0; i < GetShapeCount(); ++i)
        EnableControlWindowsIn(GetShapeAt(i), !bDesign);
    FOReleaseSharedObjects();
}

BOOL CFODataModel::SetFormColors(COLORREF crBack, COLORREF crFont)
{
    CFOFormProperties* pForm = GetFormProperties();
    if (!pForm)
        return FALSE;
    pForm->SetFontColor(crFont);
    pForm->SetBackColor(crBack);
    SetModifiedFlag(TRUE);
    return TRUE;
}
