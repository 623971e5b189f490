#pragma once
// What the open line-like shapes (lines, paths, links) do alike around their arrow ends: store an
// arrow object at an end, follow a cursor update, stroke a polyline and place the rotate
// handle on the line.
#include "figures/foarrowends.h"
#include "geometry.h"

class CDC;
class CFOBaseEndObject;
class CFODrawShape;

// The object stored at the end (the former one deleted); with none, the end's style number
// property becomes 0.
void FOSetLineArrow(CFODrawShape& owner, FOArrowEnds& arrows, FOArrowEnds::End end, CFOBaseEndObject* pArrow);
// Called after the owner's own cursor update: with a solid pen the null-pen flag follows a zero
// line width, then the arrows are refreshed from the owner.
void FOUpdateLineArrows(CFODrawShape& owner, FOArrowEnds& arrows);
// The polyline drawn by the visual proxy on a transparent background at the transparency
// value; the former background mode is put back.
void FODrawClearPolyline(CDC* pDC, const POINT* pPoints, int nCount, int nTransparent);
// The rotate handle put one handle size from the first point of the first usable stretch (at least
// six handle sizes long): with two points the line, else first to last point, the first segment,
// the second segment. False when there are fewer than two points or no stretch is usable.
bool FOPlaceLineRotateHandle(CPoint& point, const POINT* pPoints, int nCount, int nHandleSize);
// The line shapes' snap: a point within the handle size, in x and in y, of a segment's middle
// (its ends' rounded halves) moves onto the nearest such middle; FALSE when none is that near.
BOOL FOSnapToSegmentMiddle(CPoint& ptResult, const CPoint& point, const POINT* pPoints, int nCount, int nHandleSize);
// The points turned about the centre by the angle in tenths of a degree (clockwise on the
// screen); nothing for 0.
void FOTurnPoints(POINT* pPoints, int nCount, const POINT& ptCentre, int nAngle);
// The open line's passes around its arrows: the body (points pulled in for the arrows as the
// clear polyline, then the arrows), the shadow (the points moved by the shadow offsets, then
// the arrows' shadows) and the tracking outline in device units (double pens while the
// canvas marks the shape).
void FODrawLineBody(CFODrawShape& owner, FOArrowEnds& arrows, CDC* pDC);
void FODrawLineShadow(CFODrawShape& owner, FOArrowEnds& arrows, CDC* pDC);
void FODrawLineTrackOutline(CFODrawShape& owner, CDC* pDC);
