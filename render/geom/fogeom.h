#pragma once
// Rounding, distances, angles and point rotation and reflection of the drawing kit.
// Points are integer logical coordinates with y growing downwards.
#include "geometry.h"

#include <vector>

// Nearest integer, halves away from zero. Values beyond the int range saturate; NaN gives 0.
int FORound(double x);
// Truncation toward zero with the same saturation as FORound.
int FOTruncate(double x);

// n * num / den exactly, the product moved by den / 2 away from zero before the truncating
// division; den = 0 gives 2147483647, results beyond the int range saturate.
int FOMulDiv(int n, int num, int den);

// The smaller of the two, b when they are equal.
double FOMinDouble(double a, double b);
// |a - b| < 0.5.
bool FOFloatNearlyEqual(float a, float b);
// Whether v lies in the range (a, b), or (b, a) with the flag set, within 1e-12; a range whose
// upper end lies below its lower end wraps round (as angles do).
bool FOIsValueBetween(double v, double a, double b, bool bSwap);

// p becomes p - q, p + q.
void FOSubtractPoint(POINT& p, POINT q);
void FOAddPoint(POINT& p, POINT q);
// Every point becomes point - q.
void FOOffsetPoints(POINT* points, int count, POINT q);
POINT FOMidPoint(POINT a, POINT b);
// (x1, y1) moved by t of the way towards (x2, y2).
POINT FOInterpolatePoint(int x1, int y1, int x2, int y2, double t);
// The point at distance 2 * len from (x1, y1) towards (x2, y2); (x1, y1) when they are equal.
POINT FOPointAtDistanceTowards(int x1, int y1, int x2, int y2, int len);
// The point d before b on the line from a; a when the points are equal.
POINT FOPointBeforeLineEnd(POINT a, POINT b, float d);

// |a.x - b.x| + |a.y - b.y|.
int FOManhattanDistance(POINT a, POINT b);
// sqrt((x1 - x2)^2 + (y1 - y2)^2), the squares formed from the integer differences.
double FODistance(int x1, int y1, int x2, int y2);
double FOVectorLength(POINT v);
// Distance of (px, py) from the segment a-b: perpendicular and signed while the foot lies on
// the segment, else the distance to the nearer end, negated on the negative side.
double FODistanceToSegment(POINT a, POINT b, double px, double py);
// Distance of p from the line through a and b, negative on its left; |p - a| when a equals b.
double FOSignedDistanceToLine(POINT a, POINT b, POINT p);
// Sum of the segment lengths; 0 for fewer than two points.
double FOGetPolylineLength(const POINT* points, int count);
double FOGetPointListLength(const std::vector<POINT>& points);

// p becomes (FORound(x * f), FORound(y * f)).
void FOScalePoint(POINT& p, double f);

// Direction from (x1, y1) to (x2, y2) in tenths of a degree, -900 .. 2700 (clockwise on screen).
int FOGetLineAngleTenths(int x1, int y1, int x2, int y2);
// Direction of the vector in hundredths of a degree, counter-clockwise on screen, -18000 .. 18000.
int FOGetLineAngle(POINT v);
// The angle brought into 0 .. 35999 hundredths.
int FONormalizeAngleHundredths(int a);
// The angle brought into -18000 .. 17999 hundredths.
int FONormalizeAngleHundredthsSigned(int a);

// Direction of b - a in radians, 0 <= angle < 2 pi, clockwise on screen; 3 pi / 2 for equal points.
double FOGetAngleRadians(POINT a, POINT b);
// Angle between the two vectors in radians; 0 when either has no length.
double FOAngleBetweenVectors(double x1, double y1, double x2, double y2);
// 1 when (y2 - y1)(x3 - x1) < (y3 - y1)(x2 - x1), else -1 (collinear points give -1).
int FOGetTurnDirection(int x1, int y1, int x2, int y2, int x3, int y3);
// 0 when b lies right of a on its row, 2 left, 1 below on its column, 3 above; -1 otherwise.
int FOGetAxisDirection(POINT a, POINT b);

// Turns p about c; a positive angle turns counter-clockwise on screen.
void FORotatePoint(POINT& p, POINT c, double sinA, double cosA);
// Keeps the distance of p from c and turns it by the angle (radians, counter-clockwise on screen).
void FORotatePointAround(POINT& p, POINT c, double angle);
// Turns p about c by half the angle that the directions of a, b, e and f from c give
// (a - e - f + b, brought into -pi .. pi) and writes it to out; 0 (out unchanged) when that
// angle is not finite.
int FORotatePointByHalfAngle(POINT a, POINT b, POINT c, POINT p, POINT e, POINT f, POINT& out);

// Reflects p across the line through a and b. The two names are the same operation.
void FOMirrorPoint(POINT& p, POINT a, POINT b);
void FOReflectPoint(POINT& p, POINT a, POINT b);

// Maps the point from one rectangle's frame into another's; nothing when the rectangles are
// equal or either has zero width or height.
void FOMapPointsBetweenRects(POINT* p, const RECT& from, const RECT& to);

// p becomes (o.x + FORound((p.x - o.x) * nx / dx), o.y + FORound((p.y - o.y) * ny / dy)); a
// denominator of 0 counts as 1.
void FOTransformTrackPoint(POINT& p, POINT o, int nx, int dx, int ny, int dy);
// The same with two fractions (any type with m_nNumerator and m_nDenominator).
template <class Fraction>
void FOTransformTrackPoint(POINT& p, POINT o, const Fraction& fx, const Fraction& fy)
{
    FOTransformTrackPoint(p, o, fx.m_nNumerator, fx.m_nDenominator, fy.m_nNumerator, fy.m_nDenominator);
}
