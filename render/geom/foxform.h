#pragma once
// Point steps of the kit's polygon transforms: shearing, bending a figure round an anchor and
// converting path point types into polygon point flags.
#include "geometry.h"

// Vertical: y -= FORound(factor * (x - origin.x)) unless x is the origin's; horizontal:
// x -= FORound(factor * (y - origin.y)) unless y is the origin's.
void FOShearPoint(POINT& p, POINT origin, double factor, bool bVertical);

// The bend angle in radians of p about the anchor q for a figure of the size: with the axis
// flag set (p.y - q.y) / cy, p.y becoming q.y; clear (q.x - p.x) / cx, p.x becoming q.x.
// 0 (p unchanged) when that side of the size is 0.
double FOBendFraction(POINT& p, POINT q, SIZE size, bool bVertical);

// Bends p round q, turning it by its bend angle; the control points before and after it (null
// when there is none) keep their distance from it along the bent axis and turn with it.
// Writes the sine and cosine of the angle and answers the angle.
double FOBendPointRotate(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin, double& dCos,
                         bool bVertical);
// Bends p and its control points onto the circle of radius cx (cy) round q and adds their
// former offsets from that line back along the axis that is not bent.
double FOBendPointSlant(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin, double& dCos,
                        bool bVertical);
// FOBendPointSlant; with the flag clear, p's vertical move is then scaled by the place of its
// former y in the band top .. bottom.
double FOBendPointSlantScale(POINT& p, POINT* pBefore, POINT* pAfter, POINT q, SIZE size, double& dSin,
                             double& dCos, bool bVertical, int nTop, int nBottom);

// Path point types to polygon flags: 6 and 2 give 1; of the entries of type 4 every third gives
// 1 and the others 2; other types leave the target entry as it is.
void FOFixPointTypes(const BYTE* pSource, BYTE* pTarget, int count);
