#pragma once

#include "property/fopropids.h"
#include "shape/fodrawshape.h"

// Property reads with a default, shared by the form shapes.
inline BOOL BoolOf(CFODrawShape* pShape, int nId, BOOL bDefault)
{
    BOOL b = bDefault;
    pShape->GetPropBool(b, nId);
    return b;
}

inline CString StringOf(CFODrawShape* pShape, int nId, const CString& strDefault = CString())
{
    CString s = strDefault;
    pShape->GetPropString(s, nId);
    return s;
}

inline BOOL IsDisabled(CFODrawShape* pShape) { return BoolOf(pShape, P_ID_DISABLED, FALSE); }
