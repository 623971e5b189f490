#pragma once
// Curves to points: Bezier flattening and the circle of an arc through a tangent point.
#include "geometry.h"

#include <vector>

// Flattens the cubic Bezier segments of the points (P0, then three points per segment) into
// line points appended to the list. Two points or fewer replace the list; three add nothing.
void FOFlattenBezier(std::vector<POINT>& list, const POINT* points, int count);

// The circle tangent to the line A-B at A that passes through C: its bounding square and centre.
void FOArcRectFromPoints(RECT& rect, POINT& centre, POINT a, POINT b, POINT c);
