#pragma once
// Line intersections, perpendiculars and rectangle helpers of the drawing kit.
#include "geometry.h"

#include <vector>

// Intersection of the line (x1, y1)-(x2, y2) with the line (x3, y3)-(x4, y4), each coordinate
// x1 + (int)((x2 - x1) * t + 0.5). Parallel lines have no single answer: FALSE and (x1, y1).
BOOL FOLineIntersection(POINT& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// TRUE when the segments cross or touch (turn-direction products both 0 or negative).
BOOL FOSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Intersection of the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), ends included; 0 for
// parallel segments or when the lines meet outside either segment.
BOOL FOIntersectSegmentsD(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, double& x, double& y);
// The same, the point rounded.
BOOL FOIntersectSegmentsRounded(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT& out);
// Crossing of a vertical and a horizontal segment strictly inside both; else 0 and (0, 0).
BOOL FOIntersectSegmentsEx(POINT a1, POINT a2, POINT b1, POINT b2, POINT& out);
// Parametric intersection in single precision: 0 when it lies outside segment a, else the
// point and whether it lies on segment b (0 for a meeting at the origin at both starts).
BOOL FOIntersectSegmentsParam(POINT a1, POINT a2, POINT b1, POINT b2, POINT& out);
// As FOIntersectSegmentsParam, an intersection no farther than gap / 2 from an end refused.
BOOL FOIntersectLinesMinDistance(POINT a1, POINT a2, POINT b1, POINT b2, float gap, POINT& out);
// The point on the line through p1 and p2 at distance r from p1: the candidate on the side of
// growing x (or of smaller y for a vertical line) when it lies within limit of both points,
// else the other one.
void FOIntersectLineCircle(POINT& out, int x1, int y1, int x2, int y2, int r, int limit);
// The point at ratio of the way from a towards b.
POINT FOPointOnLineByRatio(POINT a, POINT b, double ratio);
// y = k x + c through a and b; FALSE for a vertical line.
BOOL FOLineSlopeIntercept(double& k, double& c, POINT a, POINT b);
// Intersection of the lines a1-a2 and b1-b2 through their slopes; FALSE for distinct parallels.
BOOL FOIntersectLinesBySlope(POINT& out, POINT a1, POINT a2, POINT b1, POINT b2);

// a x + b y + c = 0 through p and q.
void FOLineCoefficients(double& a, double& b, double& c, POINT p, POINT q);
// Signed distance of (x, y) from the line; 0 when a and b are both 0.
double FOSignedDistanceToLineCoeff(double a, double b, double c, double x, double y);
// Projection of p on the line; (0, 0) when a and b are both 0.
void FOProjectPointOnLineCoeff(POINT p, double a, double b, double c, double& x, double& y);

// Foot of the perpendicular from p on the unbounded line through (x1, y1) and (x2, y2);
// (x1, y1) when the two line points are equal.
void FOGetPerpendicularFoot(POINT& out, POINT p, int x1, int y1, int x2, int y2);
inline void FOGetPerpendicularFoot(POINT& out, POINT p, POINT a, POINT b)
{
    FOGetPerpendicularFoot(out, p, a.x, a.y, b.x, b.y);
}

// The point at distance *pLen from base, perpendicular to the line p1-p2.
void FOOffsetPerpendicular(POINT& out, POINT p1, POINT p2, POINT base, const int* pLen);
// Both ends of the line moved *pLen perpendicular to it.
void FOLineOffsetPoints(POINT p1, POINT p2, POINT& q1, POINT& q2, const int* pLen);

// TRUE when the closed x ranges and the closed y ranges both overlap (touching edges count).
BOOL FORectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);

// b when a has no area, a when b has none or equals a, else the smallest rectangle holding both.
void FOUnionRect(RECT& out, RECT a, RECT b);

// Least and greatest x and y of the points; (0, 0, 0, 0) for no points.
void FOGetPointsBoundRect(RECT& out, const POINT* points, int count);
void FOGetPointArrayBoundRect(RECT& out, const std::vector<POINT>& points);

// Grows the rectangle so that the point lies on or inside it.
void FOExtendRectToPoint(RECT& r, POINT p);

// Handle point of a rectangle: 0 top-left, 1 top-centre, 2 top-right, 3 right-centre,
// 4 bottom-right, 5 bottom-centre, 6 bottom-left, 7 left-centre, any other the centre.
void FOGetRectPointByIndex(POINT& out, const RECT& r, int index);
// The side-centre handle opposite the handle (1 and 5, 3 and 7); the centre for other handles.
void FOGetRectHandlePoints(POINT& out, const RECT& r, const int* pIndex, POINT point);
// 1 for the top and bottom centres, 0 for the right and left centres, -1 otherwise.
int FOGetSideHandleAxis(const int* pIndex);
// The point of the ellipse inscribed in the rectangle in the direction (hundredths of a
// degree, counter-clockwise on screen).
void FOGetRectPointAtAngle(const RECT& r, int nAngle, POINT& out);
// Makes the line from start to end horizontal, vertical or diagonal by moving end; with mode 1
// the shorter side grows to the longer, with mode 0 the longer shrinks to the shorter.
void FOSnapLineAngle45(POINT start, POINT& end, int nMode);
