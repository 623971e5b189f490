#pragma once
// Curves to points: ellipses as Bezier control points, Hermite splines, rounded corners,
// circles and arcs through three points, dial points and elliptic arc point lists.
// Integer logical coordinates, y down; angles as each function says.
#include "geometry.h"

#include <vector>

class FOPSimplePolygon;

// Half of the circle-to-Bezier factor, applied to the full width and height.
constexpr double FO_ELLIPSE_BEZIER_K = 0.2761423749154;

// The 13 points of four cubic segments round the rectangle's ellipse, from the left middle
// upwards (clockwise on screen).
void FOEllipseToBezier(const RECT& rect, POINT* pOut13);
// 7 points: the upper half from the left (bUpper) or the lower half from the right.
void FOEllipseToBezierDirected(const RECT& rect, POINT* pOut7, BOOL bUpper);
// 4 points of one quarter: 0 left to top, 1 top to right, 2 right to bottom, 3 bottom to
// left; another quadrant writes nothing.
void FOEllipseQuarterBezier(const RECT& rect, POINT* pOut4, int nQuadrant);

// A smooth curve through the n points: ten interpolated points between each pair (11n - 10
// points in all); two points stay as they are. The list is replaced; n below 2 empties it.
void FOMakeSplinePoints(const POINT* pPoints, int n, std::vector<POINT>& out);

// The fillet of radius r between the line p1-p2 and the line p3-p4: its centre, the start and
// end angle of its arc (degrees, counter-clockwise, y down) and the tangent points, which
// replace p2 (on the first line) and p3 (on the second). FALSE and nothing written for
// parallel lines or when a segment's midpoint lies on the other line.
BOOL FOComputeRoundedCorner(const POINT& p1, POINT& p2, POINT& p3, const POINT& p4, double r, POINT& centre,
                            double& dStart, double& dEnd);

// The angle (radians) between the vectors, 0 when either has length 0.
double FOVectorAngle(double x1, double y1, double x2, double y2);
// The largest radius whose fillet at v fits both segments: min(|pv|, |vn|) / 2 x sin(phi / 2).
double FOGetMaxCornerRadius(const POINT& p, const POINT& v, const POINT& n);

// The centre of the circle through three points. FALSE (centre not written) when the points
// lie on one line or are all equal.
BOOL FOCircleCenterFrom3Points(POINT& centre, const POINT& a, const POINT& b, const POINT& c);
// TRUE when the unit vectors p - c and q - c make a positive turn (w2.y w1.x - w2.x w1.y > 0).
BOOL FOIsPositiveTurn(const POINT& p, const POINT& q, const POINT& c);

// The arc (or pie) from a to b on the circle through a, b and c as a polygon of Bezier
// pieces, and the circle's centre. FALSE and nothing written when there is no circle.
BOOL FOMakeArcThroughPoints(const POINT& a, const POINT& b, const POINT& c, FOPSimplePolygon& out, POINT& centre,
                            BOOL bPie);

// The arc (or pie) of the rectangle's ellipse from the direction of ptStart to that of ptEnd
// (counter-clockwise on screen) as the arc builder's polygon, whose half width is negated and
// whose angles are mirrored. Equal directions give the two points centre and arc start.
void FOBuildMirroredArc(const RECT& rect, const POINT& ptStart, const POINT& ptEnd, BOOL bPie, FOPSimplePolygon& out);

// The point of a dial value on the rectangle's ellipse: value x 360 / 600 degrees, clockwise
// on screen from the right.
void FOGetEllipsePointAtValue(POINT& out, double dValue, const RECT& rect);

// One point per sixteenth of a degree of the rectangle's ellipse from the start angle over the
// sweep (both in sixteenths, counter-clockwise); the last point lies exactly at the end. The
// list is replaced; a sweep of 0 or less gives no points, more than a full turn one turn.
void FOMakeEllipseArcPoints(std::vector<POINT>& list, const RECT& rect, double dStart, double dSweep);
