#pragma once
// Transforms of the kit's point-and-flag polygons and composite polygons: shear, scale about
// an origin by two fractions, bending round an anchor, the outline segments that meet a
// rectangle and joining the parts of a composite polygon; and the polyline test of polygon lists.
#include "geometry.h"

#include <vector>

class FOPPolyPolygon;
class FOPSimplePolygon;
class FOPSimpleCompositePolygon;
struct FOFraction;

// One outline segment.
struct FOSegmentRecord {
    LONG x1, y1, x2, y2;
};

// FOShearPoint on every point.
void FOShearPolygon(FOPSimplePolygon& polygon, POINT origin, double factor, bool bVertical);
void FOShearCompositePolygon(FOPSimpleCompositePolygon& polygons, POINT origin, double factor, bool bVertical);

// FOTransformTrackPoint with the origin and the two fractions on every point.
void FOMapPolygon(FOPSimplePolygon& polygon, POINT origin, const FOFraction& fx, const FOFraction& fy);
void FOMapCompositePolygon(FOPSimpleCompositePolygon& polygons, POINT origin, const FOFraction& fx,
                           const FOFraction& fy);

// Bends every plain or joint point round the anchor, the control points next to it with it.
void FOBendSimplePolygonRotate(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical);
void FOBendSimplePolygonSlant(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical);
void FOBendSimplePolygonSlantScale(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical, int nTop,
                                   int nBottom);
void FOBendCompositePolygonRotate(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical);
void FOBendCompositePolygonSlant(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical);
void FOBendCompositePolygonSlantScale(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical,
                                      int nTop, int nBottom);

// Appends the segments of the flattened polygons that meet the rectangle, of every polygon
// whose closed outline meets it. Answers 1.
int FOMergeCompositePolygon(const FOPSimpleCompositePolygon& polygons, const RECT& rect,
                            std::vector<FOSegmentRecord>& segments);

// Joins the polygons into one, each put at the nearer end of what is joined so far; the first
// point of a part is dropped when it lies within the tolerance of the end it joins. Nothing
// for fewer than two polygons, and nothing when the joined outline would hold 65521 points.
void FOJoinCompositePolygon(FOPSimpleCompositePolygon& polygons, int nTolerance);

// Each polygon of the list as an open polyline: TRUE as soon as one meets the rectangle.
BOOL FOSimplePolygonIntersectsRect(const FOPPolyPolygon& polygons, const RECT& rect);
