#pragma once
// Polylines clipped to the plot rectangle, and the smoothed curve through XY points, for the
// chart's plot builders.
#include "geometry.h"

#include <vector>

class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

struct FOPChartXY {
    double x;
    double y;
};

// The pieces of the polyline inside the rectangle, appended to the result.
void ClipPolyline(const FOPSimplePolygon& polyline, const CRect& rect, FOPSimpleCompositePolygon& result);
// Every polyline of the composite clipped, all pieces into one result.
void ClipPolylines(const FOPSimpleCompositePolygon& polylines, const CRect& rect, FOPSimpleCompositePolygon& result);
// A clamped cubic spline through the points sampled nSteps times a segment (taken within
// 1..1000), thinned at the resolutions and appended as polylines of at most 65280 points.
void SmoothXYCurve(const std::vector<FOPChartXY>& points, int nSteps, FOPSimpleCompositePolygon& result, int nResX,
                   int nResY);
