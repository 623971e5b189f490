#pragma once
// Hits on the drawn outline of point shapes, for the gestures that put points into segments.
#include "shape/fodrawshape.h"

// Whether p lies within the tolerance of the segment a-b (of a point when a and b coincide).
BOOL FONearSegment(const CPoint& a, const CPoint& b, const CPoint& p, int nTolerance);

// The index of the first point of the curve segment under p on a shape drawn as a smooth
// curve through its points (closed: the straight segment from the last point back to point 0
// is the last), or -1.
int FOCurveSegmentAt(CFODrawShape* pShape, const CPoint& p, int nTolerance, BOOL bClosed);
