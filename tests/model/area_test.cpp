/*
 * Pins down hit testing, bounds and point editing of CFOSmallArea, a single run of points, and of
 * CFOArea, which is built from such pieces plus extra polygons. The expectations are exact integer
 * results, so they fix the edge rules: a hit rectangle leaves out its right and bottom sides, a
 * tolerance gives a segment a band, and a closed shape is hit inside while an open one is hit
 * along its line. Each test builds its own areas and shares no state with the others, so their
 * order does not matter.
 */
#include "file.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The vector is gone once the function returns, so the piece must hold its own copy of the points.
// An empty list gives a count of 0.
CFOSmallArea Piece(std::initializer_list<POINT> pts)
{
    const std::vector<POINT> v(pts);
    return CFOSmallArea(v.data(), static_cast<int>(v.size()));
}

TEST(CFOSmallArea, PolygonHitTable)
{
    const CFOSmallArea sq = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const struct { POINT p; BOOL hit; } cases[] = {
        {{5, 5}, TRUE},    {{0, 0}, TRUE},   {{5, 0}, TRUE},    // inside, top-left vertex, top edge
        {{10, 5}, FALSE},  {{5, 10}, FALSE}, {{10, 10}, FALSE}, // right and bottom sides are outside the bounds
        {{10, 0}, FALSE},  {{-1, 5}, FALSE}, {{5, 11}, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(sq.HitTest(c.p.x, c.p.y, 0), c.hit) << c.p.x << "," << c.p.y;
    // One point or none has no outline, so even the point itself is missed with a tolerance of 5.
    EXPECT_FALSE(Piece({{3, 3}}).HitTest(3, 3, 5));
    EXPECT_FALSE(CFOSmallArea().HitTest(0, 0, 5));
}

TEST(CFOSmallArea, SegmentsWithAndWithoutTolerance)
{
    // With tolerance 5 the test rectangle runs from y = -5 up to but not including y = 5, so -5
    // hits and 5 misses.
    const CFOSmallArea h = Piece({{0, 0}, {100, 0}});
    EXPECT_TRUE(h.HitTest(50, 3, 5));
    EXPECT_TRUE(h.HitTest(50, -5, 5));
    EXPECT_FALSE(h.HitTest(50, 5, 5));   // bottom of the test rectangle
    EXPECT_FALSE(h.HitTest(50, 6, 5));
    EXPECT_FALSE(h.HitTest(50, 0, 0));   // a flat segment has no inside without tolerance

    // The tolerance acts across the segment, not straight down: (50, 53) lies 3 / sqrt(2), about
    // 2.1, from the line and hits, while (50, 60) lies about 7.1 away and misses.
    const CFOSmallArea d = Piece({{0, 0}, {100, 100}});
    EXPECT_TRUE(d.HitTest(50, 53, 5));
    EXPECT_FALSE(d.HitTest(50, 60, 5));
    EXPECT_TRUE(d.HitTest(0, 0, 0));      // its start point
    EXPECT_FALSE(d.HitTest(60, 50, 0));   // both edges of the degenerate polygon cross the ray
    EXPECT_FALSE(d.HitTest(100, 100, 0)); // the far end fails the rectangle test
}

// The band widens a segment sideways but does not lengthen it: with tolerance 3, (9, 10) is one
// unit before the start (10, 10) and misses, while (202, 100), two units beside an upright
// segment, hits.
TEST(CFOSmallArea, ASegmentsBandHoldsItsEdges)
{
    // The band reaches the tolerance on both sides, from one end of the segment to the other.
    const struct { POINT a, b, p; int tolerance; BOOL hit; } cases[] = {
        {{10, 10}, {50, 10}, {10, 10}, 3, TRUE},    {{10, 10}, {50, 10}, {50, 10}, 3, TRUE},
        {{10, 10}, {50, 10}, {10, 12}, 3, TRUE},    {{10, 10}, {50, 10}, {50, 8}, 3, TRUE},
        {{10, 10}, {50, 10}, {30, 10}, 3, TRUE},    {{10, 10}, {50, 10}, {9, 10}, 3, FALSE},
        {{10, 10}, {50, 10}, {50, 13}, 3, FALSE},   // bottom of the test rectangle
        {{200, 100}, {200, 160}, {200, 160}, 3, TRUE}, {{200, 100}, {200, 160}, {202, 100}, 3, TRUE},
        {{200, 100}, {200, 160}, {200, 162}, 3, FALSE}, {{300, 50}, {200, 160}, {200, 160}, 5, TRUE},
        {{300, 50}, {200, 160}, {300, 50}, 1, TRUE},   {{300, 50}, {200, 160}, {250, 105}, 1, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Piece({c.a, c.b}).HitTest(c.p.x, c.p.y, c.tolerance), c.hit)
            << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y << " at " << c.p.x << "," << c.p.y;
}

TEST(CFOArea, PolylinesAreHitOnTheirEndsAndJoints)
{
    // A joint is the end of one segment and the start of the next, and corners of different angles
    // could each slip between two bands, so right-angled, peaked and slanted lines are tried.
    const POINT lines[][3] = {{{200, 100}, {200, 160}, {260, 160}}, {{0, 0}, {100, 0}, {100, 100}},
                              {{0, 0}, {100, 100}, {200, 0}},       {{300, 50}, {200, 160}, {100, 60}}};
    for (const auto& line : lines) {
        CFOArea a;
        a.SetPoints(line, 3, CFOArea::kPolyline);
        for (const int t : {1, 3, 5})
            for (const POINT& q : line) EXPECT_TRUE(a.HitTest(q.x, q.y, t)) << q.x << "," << q.y << " tolerance " << t;
    }
}

TEST(CFOSmallArea, PointEditing)
{
    // Index 1 puts the new point between the two, and index 4 is refused because three points then
    // exist. The bounds take the largest coordinates as right and bottom: (-5, 0, 10, 20).
    CFOSmallArea a = Piece({{0, 0}, {10, 10}});
    EXPECT_TRUE(a.InsertPoint(1, POINT{-5, 20}));
    EXPECT_FALSE(a.InsertPoint(4, POINT{1, 1}));
    EXPECT_FALSE(a.InsertPoints(0, nullptr, 0));
    EXPECT_EQ(a.GetBoundRect(), CRect(-5, 0, 10, 20));
    // An index out of range is handed back unchanged and adds no point; the count is still 2 after
    // one removal below.
    EXPECT_EQ(a.SetPoint(7, POINT{1, 1}), 7);
    EXPECT_TRUE(a.RemovePoint(1));
    EXPECT_FALSE(a.RemovePoint(2));
    // Reading out of range yields (0, 0) rather than failing, so a caller cannot tell it from a
    // real point at the origin.
    EXPECT_EQ(a.GetPoint(5), (POINT{0, 0}));
    EXPECT_EQ(a.GetBoundRect(), CRect(0, 0, 10, 10));
    // A negative size is ignored, whereas 0 empties the piece and resets its bounds.
    a.SetSize(-1);
    EXPECT_EQ(a.GetCount(), 2);
    a.SetSize(0);
    EXPECT_EQ(a.GetBoundRect(), CRect(0, 0, 0, 0));
}

TEST(CFOArea, SetPointsKinds)
{
    // One area is reused throughout, so the counts also show that SetPoints replaces the earlier
    // pieces instead of adding to them.
    const POINT pts[] = {{0, 0}, {10, 30}, {40, 30}, {50, 0}};
    CFOArea a;
    a.SetPoints(pts, 4, CFOArea::kPolyline);
    EXPECT_EQ(a.GetPieceCount(), 3);
    // Two points cannot enclose anything, yet as a polygon they give two pieces, not the single
    // one that four points give.
    a.SetPoints(pts, 2, CFOArea::kPolygon);
    EXPECT_EQ(a.GetPieceCount(), 2);
    a.SetPoints(pts, 4, CFOArea::kPolygon);
    EXPECT_EQ(a.GetPieceCount(), 1);
    // A kind that is not known leaves the area empty; the three pieces or one piece set before do
    // not survive.
    a.SetPoints(pts, 4, 5);
    EXPECT_EQ(a.GetPieceCount(), 0);
    // The open curve is flattened into separate two-point segments, while the closed one below
    // becomes a single polygon with all the flattened points.
    a.SetPoints(pts, 4, CFOArea::kOpenBezier);
    EXPECT_GT(a.GetPieceCount(), 2);
    for (int i = 0; i < a.GetPieceCount(); ++i) EXPECT_EQ(a.GetPiece(i)->GetCount(), 2);
    a.SetPoints(pts, 4, CFOArea::kClosedBezier);
    ASSERT_EQ(a.GetPieceCount(), 1);
    EXPECT_GT(a.GetPiece(0)->GetCount(), 4);
    EXPECT_TRUE(a.HitTest(25, 15, 0));
    // The curve peaks at 0.75 * 30 = 22.5 when x is 25, so y = 15 is inside and y = 29 is not.
    EXPECT_FALSE(a.HitTest(25, 29, 0));  // inside the control polygon but above the curve
    // Three points are too few for a cubic curve; the result is two pieces, as many as the
    // straight lines joining them.
    a.SetPoints(pts, 3, CFOArea::kOpenBezier);
    EXPECT_EQ(a.GetPieceCount(), 2);
}

TEST(CFOArea, BoundsIgnoreOnlyTheAllZeroRectangle)
{
    CFOArea a;
    // A lone point at the origin has the bounds (0, 0, 0, 0), which the union skips; otherwise the
    // result would start at (0, 0). The lone point (5, 40) also has no width or height but does
    // count, pulling left to 5 and bottom to 40.
    const POINT origin[] = {{0, 0}};
    a.AddPolygon(origin, 1);
    a.AddRect(RECT{10, 10, 20, 20});
    EXPECT_EQ(a.GetBoundRect(), CRect(10, 10, 20, 20));
    const POINT lone[] = {{5, 40}};
    a.AddPolygon(lone, 1);
    EXPECT_EQ(a.GetBoundRect(), CRect(5, 10, 20, 40));
    a.Clear();
    EXPECT_EQ(a.GetBoundRect(), CRect(0, 0, 0, 0));
}

TEST(CFOArea, ArcsPiesEllipsesAndCurves)
{
    CFOArea pie;
    // A sweep of 900 covers a quarter turn, from the left end to the top, so the bounds are the
    // top left quarter of the rectangle.
    pie.AddPie(RECT{0, 0, 100, 50}, 0, 900);  // centre (50, 25), radii -50 and 25: angle 0 is at the left
    EXPECT_EQ(pie.GetBoundRect(), CRect(0, 0, 50, 25));
    EXPECT_TRUE(pie.HitTest(30, 15, 0));
    EXPECT_FALSE(pie.HitTest(70, 15, 0));

    CFOArea arc;
    arc.AddArc(RECT{0, 0, 100, 50}, 0, 900);
    EXPECT_FALSE(arc.HitTest(30, 15, 2));  // open: only the curve itself
    // At x = 48 the ellipse is almost at y = 0, so (48, 1) is within the tolerance of 2.
    EXPECT_TRUE(arc.HitTest(48, 1, 2));

    CFOArea e;
    e.AddEllipse(RECT{0, 0, 100, 100});
    EXPECT_TRUE(e.HitTest(50, 50, 0));
    EXPECT_TRUE(e.HitTest(50, 2, 0));
    // The corner point is about 63.6 from the centre, beyond the radius of 50.
    EXPECT_FALSE(e.HitTest(5, 5, 0));

    CFOArea b;
    b.AddBezierPoints(POINT{0, 0}, POINT{0, 100}, POINT{100, 100}, POINT{100, 0}, TRUE);
    EXPECT_TRUE(b.HitTest(50, 50, 0));
    CFOArea c;
    c.AddCurveSegment(POINT{0, 0}, POINT{0, 100}, POINT{100, 100}, POINT{100, 0});
    EXPECT_FALSE(c.HitTest(50, 50, 2));
    // The cubic curve over these points peaks at (50, 75) and passes less than one unit from (47,
    // 74). The same outline closed, as in b, contains (50, 50).
    EXPECT_TRUE(c.HitTest(47, 74, 2));
}

TEST(CFOArea, ExtraPolygonsCountByParity)
{
    CFOArea a;
    const POINT p1[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const POINT p2[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    // The squares overlap from 10 to 20 on both axes. A point in one of them counts once and hits;
    // (15, 15) counts twice, which is even, and misses.
    a.AddExtraPolygon(FOPPolygon(4, p1));
    a.AddExtraPolygon(FOPPolygon(4, p2));
    EXPECT_TRUE(a.HitTest(5, 5, 0));
    EXPECT_FALSE(a.HitTest(15, 15, 0));  // inside both
    EXPECT_TRUE(a.HitTest(20, 5, 0));    // on a border
    EXPECT_FALSE(a.HitTest(40, 40, 0));

    CFOArea copy(a);
    EXPECT_TRUE(copy.HitTest(5, 5, 0));
    CFOArea merged;
    merged.AddRect(RECT{100, 100, 110, 110});
    merged.Append(a);
    EXPECT_TRUE(merged.HitTest(5, 5, 0));
    EXPECT_TRUE(merged.HitTest(105, 105, 0));
    // merged now shares a's polygons: what is appended to it stays out of a.
    const POINT p3[] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    // This square lies clear of the others, so a hit at (50, 50) can come only from it and shows
    // which areas received it.
    CFOArea far;
    far.AddExtraPolygon(FOPPolygon(4, p3));
    merged.Append(far);
    EXPECT_TRUE(merged.HitTest(50, 50, 0));
    EXPECT_FALSE(a.HitTest(50, 50, 0));
    EXPECT_FALSE(copy.HitTest(50, 50, 0));
    copy.Append(far);
    EXPECT_TRUE(copy.HitTest(50, 50, 0));
    EXPECT_FALSE(a.HitTest(50, 50, 0));
    merged.Clear();
    EXPECT_FALSE(merged.HitTest(5, 5, 0));
    EXPECT_TRUE(a.HitTest(5, 5, 0));

    CFOArea skipped;
    skipped.AddRect(RECT{0, 0, 10, 10});
    // A piece tagged with the address of its own area is passed over by that area's hit test,
    // although (5, 5) lies inside it.
    skipped.GetPiece(0)->SetSkipTag(&skipped);
    EXPECT_FALSE(skipped.HitTest(5, 5, 0));
}

TEST(CFOArea, FirstIntersectionLeavesTheOutline)
{
    CFOArea a;
    a.AddRect(RECT{0, 0, 100, 100});
    POINT out;
    const int margin = 10, none = 0;
    a.FirstIntersection(out, POINT{50, 50}, POINT{200, 50}, &none);
    EXPECT_EQ(out, (POINT{100, 50}));
    a.FirstIntersection(out, POINT{50, 50}, POINT{200, 50}, &margin);
    EXPECT_EQ(out, (POINT{110, 50}));
    // Leftward, the crossing rounds to (1, 50) and the step back gives the border itself.
    a.FirstIntersection(out, POINT{50, 50}, POINT{-100, 50}, &none);
    EXPECT_EQ(out, (POINT{0, 50}));
    a.FirstIntersection(out, POINT{50, 50}, POINT{-100, 50}, &margin);
    EXPECT_EQ(out, (POINT{-10, 50}));
    a.FirstIntersection(out, POINT{50, 50}, POINT{150, 150}, &margin);
    // The margin is measured along the line: 10 / sqrt(2) is about 7.07 on each axis, so (100,
    // 100) becomes (107, 107).
    EXPECT_EQ(out, (POINT{107, 107}));
    a.FirstIntersection(out, POINT{50, 50}, POINT{55, 50}, &margin);
    EXPECT_EQ(out, (POINT{55, 50}));  // no crossing: moved by the margin, stopped at B
    // Equal end points give no direction to move in, so the point must come back unchanged.
    a.FirstIntersection(out, POINT{7, 7}, POINT{7, 7}, &margin);
    EXPECT_EQ(out, (POINT{7, 7}));
    CFOArea empty;
    empty.FirstIntersection(out, POINT{0, 0}, POINT{0, -100}, &margin);
    // Without an outline the step starts at A. Toward smaller coordinates it is one unit longer
    // than the margin, as in the leftward cases: 1 - 11 = -10 there, 0 - 11 = -11 here.
    EXPECT_EQ(out, (POINT{0, -11}));
}

TEST(CFOArea, PathOfLinesCurvesAndClosures)
{
    const POINT pts[] = {{0, 0}, {40, 0}, {40, 40}, {40, 60}, {0, 60}, {0, 30}};
    // The points and types run in parallel. The three 4s together describe one curve from (40, 0)
    // to (0, 60), and the final 3 draws a line and closes the figure.
    const BYTE types[] = {6, 2, 4, 4, 4, 3};
    const int fill = 1;
    CFOArea a;
    a.SetPath(pts, types, 6, &fill);
    ASSERT_GT(a.GetPieceCount(), 4);
    // With a fill given, the last piece is a polygon over all the flattened path points; it makes
    // (20, 20) hit with no tolerance.
    const CFOSmallArea* last = a.GetPiece(a.GetPieceCount() - 1);
    EXPECT_EQ(static_cast<std::size_t>(last->GetCount()), a.GetPathPoints().size());
    EXPECT_TRUE(a.HitTest(20, 20, 0));
    EXPECT_EQ(a.GetPathPoints().front(), (POINT{0, 0}));
    EXPECT_EQ(a.GetPathPoints().back(), (POINT{0, 0}));  // closed back to the figure start

    const BYTE cut[] = {6, 2, 4};  // a curve without its two last points
    CFOArea b;
    b.SetPath(pts, cut, 3, nullptr);
    // The incomplete curve is dropped and the line before it stays.
    EXPECT_EQ(b.GetPieceCount(), 1);
    CFOArea open;
    const BYTE lines[] = {6, 2, 2};
    open.SetPath(pts, lines, 3, nullptr);
    EXPECT_EQ(open.GetPieceCount(), 2);
    // The point lies within the triangle the two lines suggest, but nothing closes or fills it.
    EXPECT_FALSE(open.HitTest(30, 10, 0));
}

TEST(CFOArea, FileFormIsEmpty)
{
    const std::string dir = ::testing::TempDir();
    const CString path = CString::FromUtf8((dir + "/area_file_test.bin").c_str());
    CFOArea a;
    a.AddRect(RECT{0, 0, 10, 10});
    // Saving reports success yet writes no bytes, so the rectangle is not kept. Loading such an
    // empty file succeeds too; it fails where the path cannot be opened.
    EXPECT_TRUE(a.SaveToFile(path));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_EQ(f.GetLength(), 0u);
    f.Close();
    CFOArea b;
    EXPECT_TRUE(b.LoadFromFile(path));
    EXPECT_FALSE(b.LoadFromFile(CString::FromUtf8((dir + "/no/such/dir/x.bin").c_str())));
    std::remove((dir + "/area_file_test.bin").c_str());
}

}  // namespace
