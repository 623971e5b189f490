#include "shape/fodrawshape.h"
#include "shape/foshapetests.h"

#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "page/focomplist.h"

#include <algorithm>

namespace {

CRect Normalized(const CRect& rect)
{
    CRect rc(rect);
    rc.NormalizeRect();
    return rc;
}

// TRUE when the point lies inside or on the ellipse whose bounding box is the rectangle.
bool InEllipse(const POINT& pt, const CRect& rc)
{
    const double rx = (rc.right - rc.left) * 0.5;
    const double ry = (rc.bottom - rc.top) * 0.5;
    if (rx <= 0.0 || ry <= 0.0)
        return false;
    const double cx = FORound(rc.left + rx);
    const double cy = FORound(rc.top + ry);
    const double ex = (pt.x - cx) / rx;
    const double ey = (pt.y - cy) / ry;
    return ex * ex + ey * ey <= 1.0;
}

}  // namespace

BOOL FOPtInNormalizedRect(int x, int y, const RECT& rect)
{
    const LONG l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const LONG t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    return x >= l && x <= r && y >= t && y <= b;
}

// Both flags alike: the shape must lie inside the band; exactly one set: touching it is enough.
int CFODrawShape::CollectIfInRect(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB)
{
    if (!pList)
        return 0;
    const CRect rb = GetBoundRect();
    const bool bEnclose = (bFlagA != FALSE) == (bFlagB != FALSE);
    bool bHit = false;
    if (bEnclose) {
        bHit = FOPtInNormalizedRect(rb.left, rb.top, rect) && FOPtInNormalizedRect(rb.right, rb.bottom, rect);
    } else {
        const CRect band = Normalized(rect);
        const CRect shape = Normalized(rb);
        bHit = FORectsOverlap(shape.left, shape.top, shape.right, shape.bottom, band.left, band.top, band.right,
                              band.bottom);
    }
    if (bHit)
        pList->AddTail(this);
    return pList->GetCount();
}

int CFODrawShape::CollectIfInEllipse(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB)
{
    if (!pList)
        return 0;
    const CRect band = Normalized(rect);
    const CRect rb = GetBoundRect();
    const bool bEnclose = (bFlagA != FALSE) == (bFlagB != FALSE);
    bool bHit = false;
    if (bEnclose) {
        const POINT corners[4] = {{rb.left, rb.top}, {rb.right, rb.top}, {rb.right, rb.bottom}, {rb.left, rb.bottom}};
        bHit = std::all_of(std::begin(corners), std::end(corners), [&](const POINT& p) { return InEllipse(p, band); });
    } else {
        CRgn region;
        if (region.CreateEllipticRgnIndirect(&band))
            bHit = region.RectInRegion(&rb) != FALSE;
    }
    if (bHit)
        pList->AddTail(this);
    return pList->GetCount();
}

void CFODrawShape::CollectIfOnLayer(CFOCompList* pList, int nLayerId)
{
    if (pList && GetLayerId() == nLayerId)
        pList->AddTail(this);
}
