#pragma once

#include "geometry/foarea.h"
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

// The bounding rectangle (with the label's room), normalised.
inline CRect BoundRectOf(CFODrawShape* pShape)
{
    CRect rc = pShape->GetBoundRect();
    rc.NormalizeRect();
    return rc;
}

// Four points at the normalised rectangle's corners, clockwise from the top-left.
inline void SetNormalCorners(CFODrawShape* pShape, const CRect& rect)
{
    CRect rc(rect);
    rc.NormalizeRect();
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    const int nCount = 4;
    pShape->SetPoints(corners, &nCount);
}

// The point list as the area; FALSE without points or area.
inline BOOL PointsOutline(CFODrawShape* pShape, CFOArea* pArea)
{
    if (!pArea || pShape->GetPointCount() <= 0)
        return FALSE;
    pArea->SetPolygon(pShape->GetPointArray(), pShape->GetPointCount());
    return TRUE;
}

// Captures the mouse for the canvas's window, or releases it.
void FOCaptureCanvasMouse(FOCanvasHooks* pView, BOOL bCapture);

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
