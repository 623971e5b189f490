#pragma once

#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

// Small helpers shared by the form shapes.
template <class T>
CFODrawShape* NewShape()
{
    return new T;
}

inline COLORREF SysColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

inline CRect NormalRect(CFODrawShape* pShape)
{
    CRect rc = pShape->GetNormalBoundRect();
    rc.NormalizeRect();
    return rc;
}

// Property reads with a default.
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
