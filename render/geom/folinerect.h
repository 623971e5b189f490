#pragma once
// Line intersections, perpendiculars and rectangle helpers of the drawing kit.
#include "geometry.h"

// Intersection of the line (x1, y1)-(x2, y2) with the line (x3, y3)-(x4, y4), each coordinate
// x1 + (int)((x2 - x1) * t + 0.5). Parallel lines have no single answer: FALSE and (x1, y1).
BOOL FOLineIntersection(POINT& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// TRUE when the segments cross or touch (turn-direction products both 0 or negative).
BOOL FOSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Foot of the perpendicular from p on the unbounded line through (x1, y1) and (x2, y2);
// (x1, y1) when the two line points are equal.
void FOGetPerpendicularFoot(POINT& out, POINT p, int x1, int y1, int x2, int y2);
inline void FOGetPerpendicularFoot(POINT& out, POINT p, POINT a, POINT b)
{
    FOGetPerpendicularFoot(out, p, a.x, a.y, b.x, b.y);
}

// TRUE when the closed x ranges and the closed y ranges both overlap (touching edges count).
BOOL FORectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);

// b when a has no area, a when b has none or equals a, else the smallest rectangle holding both.
void FOUnionRect(RECT& out, RECT a, RECT b);

// Least and greatest x and y of the points; (0, 0, 0, 0) for no points.
void FOGetPointsBoundRect(RECT& out, const POINT* points, int count);

// Grows the rectangle so that the point lies on or inside it.
void FOExtendRectToPoint(RECT& r, POINT p);

// Handle point of a rectangle: 0 top-left, 1 top-centre, 2 top-right, 3 right-centre,
// 4 bottom-right, 5 bottom-centre, 6 bottom-left, 7 left-centre, any other the centre.
void FOGetRectPointByIndex(POINT& out, const RECT& r, int index);
