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

// The choice list and the border switches every form shape offers: 1100 "", the left, top and
// right borders off, the bottom border and printing with borders on.
inline void AddFormBorderValues(FOPCustomValueList& list)
{
    FOPPropertyValue v;
    v.SetString(CString());
    list.push_back(FOPCustomValue{P_ID_EXT_CHOICELIST, v});
    v.SetBool(FALSE);
    for (int nId : {P_ID_EXT_LEFTBORDER, P_ID_EXT_TOPBORDER, P_ID_EXT_RIGHTBORDER})
        list.push_back(FOPCustomValue{nId, v});
    v.SetBool(TRUE);
    list.push_back(FOPCustomValue{P_ID_EXT_BOTTOMBORDER, v});
    list.push_back(FOPCustomValue{P_ID_EXT_PRINTWITHBORDER, v});
}
