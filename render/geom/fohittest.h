#pragma once
// Hit tests of the drawing kit: points in polygons and ellipses, polylines and rectangles,
// nearest segments and points of polylines.
#include "geometry.h"

#include <vector>

// 1 when (x, y) lies inside the closed polygon by the crossing count of a ray to its left,
// else 0. Points on the outline may count either way.
int FOPointInPolygon(int x, int y, int count, const POINT* points);

// 2 when the point lies on an edge or a vertex of the closed polygon, 1 when it lies inside
// (crossing parity), 0 outside; polygons of fewer than 2 points give 0.
int FOPointPolygonRelation(const POINT* points, int count, POINT pt);

// TRUE when the point lies inside or on the ellipse inscribed in the rectangle.
BOOL FOPointInRectEllipse(const RECT& ellipse, POINT pt);
// TRUE when all four corners of r lie inside or on the ellipse inscribed in e.
BOOL FOLineInsideRect(const RECT& r, const RECT& e);

// Whether the open polyline, the closed polygon (with its interior) or the segment shares a
// point with the closed rectangle.
BOOL FOPolygonIntersectsRect(const POINT* points, int count, const RECT& rect);
BOOL FOPolygonIntersectsRectClosed(const POINT* points, int count, const RECT& rect);
BOOL FOSegmentIntersectsRect(POINT a, POINT b, const RECT& rect);
// Each polygon of a list (consecutive point runs of the counts) as an open polyline: TRUE as
// soon as one shares a point with the rectangle.
BOOL FOSimplePolygonIntersectsRect(const POINT* points, const int* counts, int nPolygons, const RECT& rect);

// TRUE when p lies within tol of the segment a-b (single precision).
BOOL FOHitTestSegment(POINT a, POINT b, POINT p, float tol);
// TRUE when each point shares its x or its y with the point before it; TRUE for no points.
BOOL FOIsOrthogonalPolyline(const POINT* points, const int* pCount);

// Index of a segment (points i and i + 1) of the polyline near p, -1 when there is none.
// Mode set: the segment whose unbounded line is nearest (the first of equal ones); mode clear
// (or no mode): the first segment meeting the square (p.x - 1, p.y - 1, p.x + 1, p.y + 1).
int FOFindPolylineSegment(const std::vector<POINT>& points, POINT p, const int* pMode);
int FOFindNearVertex(const POINT* points, int count, POINT p, const int* pMode);

// The point of the polyline nearest to p, each segment measured less half the width; with
// the mode set the perpendicular foot on the nearest segment's line. p for fewer than 2 points.
void FONearestPointOnPolyline(POINT& out, const POINT* points, int count, const int* pMode, double width, POINT p);
