/*
 * Finds the segment of a smooth curve that lies under a point: the curve is made into straight
 * pieces, the first one within the tolerance wins, and its index is turned back into that of the
 * shape's point.
 */
#include "input/focurvehit_p.h"

#include "geom/focurves2.h"

#include <algorithm>
#include <cmath>
#include <vector>

BOOL FONearSegment(const CPoint& a, const CPoint& b, const CPoint& p, int nTolerance)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    const double fx = a.x + t * dx - p.x, fy = a.y + t * dy - p.y;
    return std::sqrt(fx * fx + fy * fy) <= nTolerance;
}

int FOCurveSegmentAt(CFODrawShape* pShape, const CPoint& p, int nTolerance, BOOL bClosed)
{
    const int n = pShape->GetPointCount();
    std::vector<POINT> curve;
    FOMakeSplinePoints(pShape->GetPointArray(), n, curve);
    if (curve.empty())
        return -1;
    // Ten points between each pair of points, none between two points alone.
    const int nPerSegment = n > 2 ? 11 : 1;
    // Three points give 22 pieces; piece 15 belongs to segment 15 / 11 = 1. On a closed shape the
    // added piece has index 22 and maps to point 2.
    const int nCurvePieces = static_cast<int>(curve.size()) - 1;
    if (bClosed)
        curve.push_back(curve.front());
    for (int k = 0; k + 1 < static_cast<int>(curve.size()); ++k)
        if (FONearSegment(curve[k], curve[k + 1], p, nTolerance))
            return k < nCurvePieces ? k / nPerSegment : n - 1;
    return -1;
}
