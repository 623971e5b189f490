/*
 * Moves single points in place to shear a figure or bend it round an anchor, and recodes point
 * types. FOBendFraction turns a point's distance along the bent axis into an angle and puts the
 * point level with the anchor. The bend functions build on that and turn the neighbouring control
 * points by the same sine and cosine. Nothing is remembered between calls, so a point and its
 * control points have to be passed together.
 */
#include "geom/foxform.h"

#include "geom/fogeom.h"

#include <cmath>

void FOShearPoint(POINT& p, POINT origin, double factor, bool bVertical)
{
    if (bVertical) {
        // The shift is rounded by itself before it is subtracted, so points equally far from the
        // origin move by the same whole amount: factor 0.5 at distance 10 moves y by 5.
        if (p.x != origin.x) p.y = FORound(p.y - static_cast<double>(FORound(factor * (static_cast<double>(p.x) - origin.x))));
    } else if (p.y != origin.y) {
        p.x = FORound(p.x - static_cast<double>(FORound(factor * (static_cast<double>(p.y) - origin.y))));
    }
}

double FOBendFraction(POINT& p, POINT q, SIZE size, bool bVertical)
{
    if (bVertical) {
        if (size.cy == 0) return 0;
        // Arc length over radius gives radians: 50 units with cy = 100 are 0.5. This must be read
        // before p.y is overwritten.
        const double f = (static_cast<double>(p.y) - q.y) / size.cy;
        p.y = q.y;
        return f;
    }
    if (size.cx == 0) return 0;
    const double f = (static_cast<double>(q.x) - p.x) / size.cx;
    p.x = q.x;
    return f;
}

namespace {

// a * b / c, 0 for c = 0.
double Ratio(double a, double c, double b) { return c == 0 ? 0.0 : a / c * b; }

}  // namespace

double FOBendPointRotate(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin, double& dCos,
                         bool bVertical)
{
    // FOBendFraction overwrites one coordinate of p, yet the control points are measured from
    // where p was.
    const POINT old = p;
    const double f = FOBendFraction(p, q, size, bVertical);
    dSin = std::sin(f);
    dCos = std::cos(f);
    FORotatePoint(p, q, dSin, dCos);
    for (POINT* c : {pBefore, pAfter}) {
        if (!c) continue;
        // The offset from p is scaled by the control point's distance from the anchor: an offset
        // of 20 with cx = 100 and a distance of 50 becomes 10.
        if (bVertical)
            c->y = FORound(q.y + static_cast<double>(FORound(Ratio(static_cast<double>(c->y) - old.y, size.cx,
                                                                   static_cast<double>(q.x) - c->x))));
        else
            c->x = FORound(q.x + static_cast<double>(FORound(Ratio(static_cast<double>(q.y) - c->y, size.cy,
                                                                   static_cast<double>(c->x) - old.x))));
        FORotatePoint(*c, q, dSin, dCos);
    }
    return f;
}

double FOBendPointSlant(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin, double& dCos,
                        bool bVertical)
{
    const POINT old = p;
    // Every point is first put on the line at distance cx (cy) from the anchor, its offset from
    // that line kept.
    const LONG line = bVertical ? FORound(static_cast<double>(q.x) - size.cx) : FORound(static_cast<double>(q.y) - size.cy);
    // A reference, so the assignment below moves p itself; its offset has to be taken first.
    LONG& axisP = bVertical ? p.x : p.y;
    const double offP = static_cast<double>(axisP) - line;
    axisP = line;
    double offC[2] = {0, 0};
    POINT* controls[2] = {pBefore, pAfter};
    for (int i = 0; i < 2; ++i) {
        if (!controls[i]) continue;
        LONG& axisC = bVertical ? controls[i]->x : controls[i]->y;
        offC[i] = static_cast<double>(axisC) - line;
        axisC = line;
    }

    const double f = FOBendFraction(p, q, size, bVertical);
    dSin = std::sin(f);
    dCos = std::cos(f);
    FORotatePoint(p, q, dSin, dCos);
    for (POINT* c : controls) {
        if (!c) continue;
        if (bVertical)
            c->y = FORound(c->y + (static_cast<double>(q.y) - old.y));
        else
            c->x = FORound(c->x + (static_cast<double>(q.x) - old.x));
        FORotatePoint(*c, q, dSin, dCos);
    }

    // The kept offsets go back on along the axis that was not bent.
    LONG& backP = bVertical ? p.x : p.y;
    backP = FORound(backP + offP);
    for (int i = 0; i < 2; ++i) {
        if (!controls[i]) continue;
        LONG& backC = bVertical ? controls[i]->x : controls[i]->y;
        backC = FORound(backC + offC[i]);
    }
    return f;
}

double FOBendPointSlantScale(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin,
                             double& dCos, bool bVertical, int nTop, int nBottom)
{
    const LONG y = p.y;
    const double f = FOBendPointSlant(p, pBefore, pAfter, q, size, dSin, dCos, bVertical);
    // A y of 25 in a band 0 to 100 that was bent to 65 keeps a quarter of the move and ends at 35.
    // Only p is scaled, not its control points; an empty band would divide by zero.
    if (!bVertical && nBottom != nTop)
        p.y = FORound(y + static_cast<double>(FORound((static_cast<double>(y) - nTop) /
                                                      (static_cast<double>(nBottom) - nTop) *
                                                      (static_cast<double>(p.y) - y))));
    return f;
}

void FOFixPointTypes(const BYTE* pSource, BYTE* pTarget, int count)
{
    if (!pSource || !pTarget) return;
    // Counts through the whole array and is not reset by other types: 6, 4, 4, 4, 2 become 1, 2,
    // 2, 1, 1.
    int nBezier = 0;
    for (int i = 0; i < count; ++i) {
        switch (pSource[i]) {
        case 6:
        case 2: pTarget[i] = 1; break;
        case 4: pTarget[i] = (++nBezier % 3 == 0) ? 1 : 2; break;
        default: break;
        }
    }
}
