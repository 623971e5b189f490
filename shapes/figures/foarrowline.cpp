/*
 * Shared drawing and editing steps for open lines that carry a FOArrowEnds. The shape supplies
 * points and properties, the arrows are refreshed from it, and the passes for body and shadow work
 * on a copy of the points so that the shape itself is not altered. The polyline is stroked before
 * the arrows, which therefore lie on top of it.
 */
#include "figures/foarrowline.h"

#include "coll.h"
#include "dc.h"
#include "figures/foarrowends.h"
#include "geom/fogeom.h"
#include "geometry/fomatrix.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"
#include "geometry/foclamped.h"

#include <cstdlib>
#include <vector>

void FOSetLineArrow(CFODrawShape& owner, FOArrowEnds& arrows, FOArrowEnds::End end, CFOBaseEndObject* pArrow)
{
    arrows.Set(end, pArrow);
    // Only removal touches the style number. A caller that stores an object keeps the number in
    // line with its class, since the next Refresh replaces an object whose class differs from the
    // stored style.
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
    // The value is cut to its low eight bits, so 255 is the largest that passes unchanged.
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
    // With a handle size of 6 a stretch must be at least 36 long, and the handle then lies 6 from
    // its first point.
    auto usable = [h](const POINT& a, const POINT& b) { return FODistance(a.x, a.y, b.x, b.y) >= 6.0 * h; };
    auto place = [&point, h](const POINT& a, const POINT& b) {
        point = FOPointAtDistanceTowards(a.x, a.y, b.x, b.y, h);
        return true;
    };
    // Two points are settled here, so the tests below can read p[2]. When nothing is usable, the
    // caller's point is left as it was.
    if (nCount == 2)
        return usable(p[0], p[1]) && place(p[0], p[1]);
    if (usable(p[0], p[nCount - 1]))
        return place(p[0], p[nCount - 1]);
    // Reached when the ends lie close together, as on a path that nearly returns to its start.
    if (usable(p[0], p[1]))
        return place(p[0], p[1]);
    if (usable(p[1], p[2]))
        return place(p[1], p[2]);
    return false;
}

BOOL FOSnapToSegmentMiddle(CPoint& ptResult, const CPoint& point, const POINT* p, int nCount, int h)
{
    BOOL bFound = FALSE;
    int nBestX = 0, nBestY = 0;
    CPoint ptBest = point;
    for (int i = 0; i + 1 < nCount; ++i) {
        const CPoint m(FORound((p[i].x + p[i + 1].x) * 0.5), FORound((p[i].y + p[i + 1].y) * 0.5));
        const int ax = std::abs(point.x - m.x), ay = std::abs(point.y - m.y);
        if (ax > h || ay > h)
            continue;
        // A later middle replaces the earlier one only when it is closer in both x and y: offsets
        // (3, 1) followed by (1, 2) keep the first.
        if (!bFound || (ax < nBestX && ay < nBestY)) {
            bFound = TRUE;
            nBestX = ax;
            nBestY = ay;
            ptBest = m;
        }
    }
    // Without a hit the result is the input point itself.
    ptResult = ptBest;
    return bFound;
}

void FOTurnPoints(POINT* pPoints, int nCount, const POINT& ptCentre, int nAngle)
{
    if (nAngle == 0)
        return;
    CFOMatrix turn;
    // The centre is moved to the origin, the turn made there and the centre moved back; in another
    // order the points would also wander.
    turn.Translate(-ptCentre.x, -ptCentre.y);
    turn.Rotate(nAngle);
    turn.Translate(ptCentre.x, ptCentre.y);
    turn.TransformPoints(pPoints, nCount);
}

void FODrawLineBody(CFODrawShape& owner, FOArrowEnds& arrows, CDC* pDC)
{
    const int n = owner.GetPointCount();
    if (!pDC || n == 0)
        return;
    std::vector<POINT> points(owner.GetPointArray(), owner.GetPointArray() + n);
    arrows.ShortenEnds(owner, points.data(), n);
    FODrawClearPolyline(pDC, points.data(), n, owner.GetPropTransparentValue());
    // The arrows get the shape's own points, not the shortened copy, so that their tips sit on the
    // true ends.
    arrows.Draw(pDC, owner.GetPointArray(), n);
}

void FODrawLineShadow(CFODrawShape& owner, FOArrowEnds& arrows, CDC* pDC)
{
    const int n = owner.GetPointCount();
    if (!pDC || n == 0)
        return;
    const int dx = owner.GetPropShadowOffsetX(), dy = owner.GetPropShadowOffsetY();
    std::vector<POINT> points(owner.GetPointArray(), owner.GetPointArray() + n);
    for (POINT& pt : points) {
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
    }
    FODrawClearPolyline(pDC, points.data(), n, owner.GetPropTransparentValue());
    // DrawShadow adds the offset itself; handing it the moved copy would shift the arrows twice.
    arrows.DrawShadow(pDC, owner.GetPointArray(), n, dx, dy);
}

void FODrawLineTrackOutline(CFODrawShape& owner, CDC* pDC)
{
    if (!pDC)
        return;
    FOPPointList points;
    owner.GetOutlinePointList(points);
    // The points are converted in place in the local list, and an empty list is not handed to the
    // conversion.
    if (points.GetSize() > 0)
        pDC->LPtoDP(points.GetData(), static_cast<int>(points.GetSize()));
    if (owner.GetTrackStyle())
        owner.DrawTrackCurve(pDC, points, FALSE, FALSE);
    else
        owner.DrawTrackCurveSingle(pDC, points, FALSE, FALSE);
}
