/*
 * Turns polygon objects into parallel point and flag arrays, where the same index in both
 * describes the same vertex. FOCollectPolygonParts runs FOPolygonArrays on the parts it keeps and
 * asks FOHasCurveFlags whether a curve is among them; FOMovedPoints builds a shifted copy from a
 * raw point array.
 */
#include "proxy/proxypolygon.h"
#include "geometry/foclamped.h"

#include "geometry/fopsimplepolygon.h"

#include <algorithm>

void FOPolygonArrays(const FOPSimplePolygon& polygon, std::vector<POINT>& points, std::vector<BYTE>& flags)
{
    const LONG n = polygon.GetPointCount();
    points.resize(static_cast<std::size_t>(n));
    flags.resize(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        points[static_cast<std::size_t>(i)] = polygon.GetPoint(i);
        flags[static_cast<std::size_t>(i)] = polygon.GetFlag(i);
    }
}

bool FOHasCurveFlags(const std::vector<BYTE>& flags)
{
    return std::any_of(flags.begin(), flags.end(), [](BYTE f) { return f != 0; });
}

bool FOCollectPolygonParts(const FOPSimpleCompositePolygon& polygon, int nParts,
                           std::vector<std::vector<POINT>>& points, std::vector<std::vector<BYTE>>& flags)
{
    const int nTake = std::min<int>(nParts, static_cast<int>(polygon.GetCount()));
    bool bAnyFlags = false;
    for (int i = 0; i < nTake; ++i) {
        const FOPSimplePolygon* pPart = polygon.GetObject(i);
        // Skipped parts leave no empty array behind, so output indexes can differ from part
        // indexes: with part 1 empty, part 2 lands at index 1. New arrays are appended to what the
        // caller passes in.
        if (!pPart || pPart->GetPointCount() == 0)
            continue;
        points.emplace_back();
        flags.emplace_back();
        FOPolygonArrays(*pPart, points.back(), flags.back());
        bAnyFlags = bAnyFlags || FOHasCurveFlags(flags.back());
    }
    return bAnyFlags;
}

std::vector<POINT> FOMovedPoints(const POINT* pPoints, int nCount, int dx, int dy)
{
    std::vector<POINT> moved(pPoints && nCount > 0 ? static_cast<std::size_t>(nCount) : 0);
    for (std::size_t i = 0; i < moved.size(); ++i)
        moved[i] = POINT{FOAddClamped(pPoints[i].x, dx), FOAddClamped(pPoints[i].y, dy)};
    return moved;
}
