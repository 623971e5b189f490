/*
 * Checks integer hit testing on polygons, rectangles, polylines and ellipses against results
 * worked out by hand. Each test builds its own small shapes and shares no state with the others,
 * so they can run in any order. The expected values also pin the return codes: a point is outside
 * (0), inside (1) or on the border (2) of a polygon, and a segment search gives an index or -1.
 */
#include "geom/fohittest.h"

#include <gtest/gtest.h>

namespace {

TEST(FOPointPolygonRelation, InsideBorderOutside)
{
    const POINT tri[] = {{0, 0}, {20, 0}, {10, 20}};
    // The slanted sides pass exactly through (5, 10) and (15, 10), halfway down, so these count as
    // border without any rounding.
    const struct { POINT p; int rel; } cases[] = {
        {{10, 5}, 1},  {{10, 0}, 2}, {{0, 0}, 2},  {{20, 0}, 2},  {{10, 20}, 2},  // bottom vertex is border
        {{5, 10}, 2},  {{15, 10}, 2}, {{30, 5}, 0}, {{-1, 0}, 0},  {{10, 21}, 0}, {{10, -1}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FOPointPolygonRelation(tri, 3, c.p), c.rel) << c.p.x << "," << c.p.y;
    // A single point encloses nothing and has no border, even for a query equal to it.
    EXPECT_EQ(FOPointPolygonRelation(tri, 1, POINT{0, 0}), 0);
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(FOPointPolygonRelation(square, 4, POINT{5, 10}), 2);  // bottom edge
    EXPECT_EQ(FOPointPolygonRelation(square, 4, POINT{10, 5}), 2);  // right edge
    EXPECT_EQ(FOPointPolygonRelation(square, 4, POINT{9, 9}), 1);
}

TEST(FOPolygonRectTests, OpenClosedAndSegment)
{
    const RECT r{10, 10, 20, 20};
    const POINT corner[] = {{0, 0}, {10, 10}, {0, 20}};
    EXPECT_TRUE(FOPolygonIntersectsRect(corner, 3, r));  // touches the corner only
    const POINT around[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    // No edge of the outline meets the rectangle, and this variant does not count containment.
    EXPECT_FALSE(FOPolygonIntersectsRect(around, 4, r));
    EXPECT_TRUE(FOPolygonIntersectsRectClosed(around, 4, r));  // the rectangle lies inside
    const POINT away[] = {{40, 40}, {50, 40}, {50, 50}};
    EXPECT_FALSE(FOPolygonIntersectsRectClosed(away, 3, r));
    EXPECT_TRUE(FOSegmentIntersectsRect(POINT{0, 15}, POINT{30, 15}, r));
    EXPECT_FALSE(FOSegmentIntersectsRect(POINT{0, 9}, POINT{30, 9}, r));
    // A segment wholly inside counts although it crosses no side.
    EXPECT_TRUE(FOSegmentIntersectsRect(POINT{15, 15}, POINT{16, 16}, r));
}

TEST(FOFindPolylineSegment, NearestLineOrFirstTouchingSegment)
{
    // Segment lines at distances 5, 3 and 4 from (20, 0).
    const std::vector<POINT> pts{{-40, 5}, {17, 5}, {17, -4}, {40, -4}};
    // The mode is passed by pointer: 1 takes the nearest line at any distance, 0 needs a segment
    // that touches the point.
    int lineMode = 1, segmentMode = 0;
    EXPECT_EQ(FOFindPolylineSegment(pts, POINT{20, 0}, &lineMode), 1);
    EXPECT_EQ(FOFindPolylineSegment(pts, POINT{0, 4}, &segmentMode), 0);
    // The point is one unit from both x = 17 and y = -4, and the lower index wins.
    EXPECT_EQ(FOFindPolylineSegment(pts, POINT{18, -3}, nullptr), 1);
    EXPECT_EQ(FOFindPolylineSegment(pts, POINT{20, 0}, &segmentMode), -1);
    EXPECT_EQ(FOFindPolylineSegment(std::vector<POINT>{{1, 1}}, POINT{1, 1}, &lineMode), -1);
    // A segment is touched within one unit on each side of the point, and two units miss it.
    const std::vector<POINT> corner{{10, -10}, {10, 10}, {-10, 10}};
    const struct {
        POINT p;
        int nSegment;
    } around[] = {{{11, 0}, 0}, {{9, 0}, 0}, {{0, 11}, 1}, {{0, 9}, 1},
                  {{12, 0}, -1}, {{8, 0}, -1}, {{0, 12}, -1}, {{0, 8}, -1}};
    for (const auto& c : around)
        EXPECT_EQ(FOFindPolylineSegment(corner, c.p, &segmentMode), c.nSegment) << c.p.x << "," << c.p.y;
    // The square around a point at the end of the int range stays inside it.
    const LONG kMax = 2147483647;
    const std::vector<POINT> edge{{kMax - 9, kMax}, {kMax, kMax}};
    EXPECT_EQ(FOFindPolylineSegment(edge, POINT{kMax, kMax}, &segmentMode), 0);
    // If the left side wrapped below the smallest int, it would land near kMax and falsely hit the
    // edge.
    EXPECT_EQ(FOFindPolylineSegment(edge, POINT{-kMax - 1, kMax}, &segmentMode), -1);
}

TEST(FONearestPointOnPolyline, NearestSegmentPoint)
{
    const POINT pts[] = {{0, 0}, {100, 0}, {100, 100}};
    int segment = 0, line = 1;
    POINT out;
    FONearestPointOnPolyline(out, pts, 3, &segment, 2.0, POINT{50, 7});
    EXPECT_EQ(out, (POINT{50, 0}));
    // The projection (-20, 0) lies before the first segment, so the result is clamped to its
    // start.
    FONearestPointOnPolyline(out, pts, 3, &segment, 2.0, POINT{-20, -5});
    EXPECT_EQ(out, (POINT{0, 0}));
    FONearestPointOnPolyline(out, pts, 3, &line, 2.0, POINT{120, 60});
    EXPECT_EQ(out, (POINT{100, 60}));
    // With no segment to project on, the query point itself comes back, not pts[0].
    FONearestPointOnPolyline(out, pts, 1, &line, 2.0, POINT{7, 7});
    EXPECT_EQ(out, (POINT{7, 7}));
    // A segment longer than the int range is measured as well as a short one.
    const POINT wide[] = {{-2000000000, 0}, {2000000000, 0}, {2000000000, 1000}};
    // The length 4000000000 overflows 32 bits, and its square overflows a signed 64-bit integer.
    FONearestPointOnPolyline(out, wide, 3, &segment, 2.0, POINT{5, 7});
    EXPECT_EQ(out, (POINT{5, 0}));
}

TEST(FOLineInsideRect, CornersAgainstInscribedEllipse)
{
    const RECT e{0, 0, 100, 100};
    // The corners are about 14.1 from the centre, within the radius of 50; in the next case (0, 0)
    // is about 70.7 away.
    EXPECT_TRUE(FOLineInsideRect(RECT{40, 40, 60, 60}, e));
    EXPECT_FALSE(FOLineInsideRect(RECT{0, 0, 10, 10}, e));
    EXPECT_TRUE(FOPointInRectEllipse(e, POINT{100, 50}));
    // An empty rectangle has zero radii, which the ellipse equation cannot divide by, and must
    // contain nothing.
    EXPECT_FALSE(FOPointInRectEllipse(RECT{0, 0, 0, 0}, POINT{1, 1}));
}

}  // namespace
