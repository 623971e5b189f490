#pragma once
// Rounding, distances, angles and point rotation and reflection of the drawing kit.
// Points are integer logical coordinates with y growing downwards.
#include "geometry.h"

// Nearest integer, halves away from zero. Values beyond the int range saturate; NaN gives 0.
int FORound(double x);
// Truncation toward zero with the same saturation as FORound.
int FOTruncate(double x);

// n * num / den exactly, the product moved by den / 2 away from zero before the truncating
// division; den = 0 gives 2147483647, results beyond the int range saturate.
int FOMulDiv(int n, int num, int den);

// sqrt((x1 - x2)^2 + (y1 - y2)^2), the squares formed from the integer differences.
double FODistance(int x1, int y1, int x2, int y2);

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

// 1 when (y2 - y1)(x3 - x1) < (y3 - y1)(x2 - x1), else -1 (collinear points give -1).
int FOGetTurnDirection(int x1, int y1, int x2, int y2, int x3, int y3);

// Turns p about c; a positive angle turns counter-clockwise on screen.
void FORotatePoint(POINT& p, POINT c, double sinA, double cosA);

// Reflects p across the line through a and b. The two names are the same operation.
void FOMirrorPoint(POINT& p, POINT a, POINT b);
void FOReflectPoint(POINT& p, POINT a, POINT b);

// Maps the point from one rectangle's frame into another's; nothing when the rectangles are
// equal or either has zero width or height.
void FOMapPointsBetweenRects(POINT* p, const RECT& from, const RECT& to);
