#include "page/foshapestrings.h"

#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"

namespace {

CString ReadString(CFODrawShape* pShape, int nPropId)
{
    FOPPropertyValue value;
    if (!pShape || !pShape->GetPropValue(value, nPropId) || value.m_nKind != FOP_KIND_STRING)
        return CString();
    return value.m_strValue;
}

void WriteString(CFODrawShape* pShape, int nPropId, const CString& strText)
{
    if (pShape)
        pShape->SetPropString(nPropId, strText);
}

}  // namespace

CString FOGetKeyId1(CFODrawShape* pShape) { return ReadString(pShape, P_ID_ID1); }
CString FOGetKeyId2(CFODrawShape* pShape) { return ReadString(pShape, P_ID_ID2); }
CString FOGetKeyId3(CFODrawShape* pShape) { return ReadString(pShape, P_ID_ID3); }
void FOSetKeyId1(CFODrawShape* pShape, const CString& strKey) { WriteString(pShape, P_ID_ID1, strKey); }
void FOSetKeyId2(CFODrawShape* pShape, const CString& strKey) { WriteString(pShape, P_ID_ID2, strKey); }
void FOSetKeyId3(CFODrawShape* pShape, const CString& strKey) { WriteString(pShape, P_ID_ID3, strKey); }
void FOSetStateStringValue(CFODrawShape* pShape, const CString& strText)
{
    WriteString(pShape, P_ID_STATE_STRING, strText);
}
void FOSetStateValueText(CFODrawShape* pShape, const CString& strText)
{
    WriteString(pShape, P_ID_STATE_VALUE, strText);
}
CString FOGetDbFieldName(CFODrawShape* pShape) { return ReadString(pShape, P_ID_EXT_DBNAME); }

int FOIsTabOrderProtect(CFODrawShape* pShape)
{
    FOPPropertyValue value;
    if (!pShape || !pShape->GetPropValue(value, P_ID_TABORDERPROTECT))
        return 1;
    switch (value.m_nKind) {
    case FOP_KIND_INT: return value.m_nValue;
    case FOP_KIND_DWORD: return static_cast<int>(value.m_dwValue);
    default: return value.m_bValue;
    }
}

void FOSetShapeName(CFODrawShape* pShape, const CString& strName)
{
    CFOBaseProperties* pName = pShape ? pShape->GetNameProperties() : nullptr;
    if (!pName)
        return;
    CFOBaseProperties* pCopy = pName->Clone();
    FOPPropertyValue value;
    value.SetString(strName);
    pCopy->SetPropValue(P_ID_NAME, value);
    pShape->SetProperty(pCopy);
}
