#pragma once
// Point and flag arrays of polygons, as the proxies hand them to the device context.
#include "geometry.h"

#include <vector>

class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

// The points and flags of a simple polygon.
void FOPolygonArrays(const FOPSimplePolygon& polygon, std::vector<POINT>& points, std::vector<BYTE>& flags);
// A copy of the points moved by (dx, dy), each within the int range (a damaged file's shadow
// offset may reach past it).
std::vector<POINT> FOMovedPoints(const POINT* pPoints, int nCount, int dx, int dy);
// TRUE when a point is a curve point.
bool FOHasCurveFlags(const std::vector<BYTE>& flags);
// The non-empty parts among the first nParts of a composite polygon, one array each; answers
// whether any part has curve points.
bool FOCollectPolygonParts(const FOPSimpleCompositePolygon& polygon, int nParts,
                           std::vector<std::vector<POINT>>& points, std::vector<std::vector<BYTE>>& flags);
