#include "figures/foarrowline.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

void FOSetLineArrow(CFODrawShape& owner, FOArrowEnds& arrows, FOArrowEnds::End end, CFOBaseEndObject* pArrow)
{
    arrows.Set(end, pArrow);
    if (!pArrow)
        owner.SetPropInt(end == FOArrowEnds::kStart ? P_ID_STARTARROW : P_ID_ENDARROW, 0);
}

void FOUpdateLineArrows(CFODrawShape& owner, FOArrowEnds& arrows)
{
    if (owner.GetPenStyle() == 0) {
        const BOOL bNull = owner.GetLineWidth() == 0;
        if (owner.GetPropNullPen() != bNull)
            owner.SetNullPen(bNull);
    }
    arrows.Refresh(owner);
}

void FODrawClearPolyline(CDC* pDC, const POINT* pPoints, int nCount, int nTransparent)
{
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const BYTE nAlpha = static_cast<BYTE>(nTransparent);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    FOGetVisualProxy()->DrawPolyline(pDC, pPoints, nCount);
    pDC->SetBkMode(nOldMode);
}

bool FOPlaceLineRotateHandle(CPoint& point, const POINT* pPoints, int nCount, int nHandleSize)
{
    if (nCount < 2)
        return false;
    const int h = nHandleSize;
    const POINT* p = pPoints;
    auto usable = [h](const POINT& a, const POINT& b) { return FODistance(a.x, a.y, b.x, b.y) >= 6.0 * h; };
    auto place = [&point, h](const POINT& a, const POINT& b) {
        point = FOPointAtDistanceTowards(a.x, a.y, b.x, b.y, h);
        return true;
    };
    if (nCount == 2)
        return usable(p[0], p[1]) && place(p[0], p[1]);
    if (usable(p[0], p[nCount - 1]))
        return place(p[0], p[nCount - 1]);
    if (usable(p[0], p[1]))
        return place(p[0], p[1]);
    if (usable(p[1], p[2]))
        return place(p[1], p[2]);
    return false;
}
