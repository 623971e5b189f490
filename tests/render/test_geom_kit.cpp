// The geometry kit: numbers, angles, lines and rectangles, and the point, segment and polygon
// hit tests checked against computations of their own on random integer polygons.
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foppolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// FOTransformTrackPoint takes this type although it exists only in this test, so a fraction needs
// no more than these two members.
struct ThinFraction {
    int m_nNumerator;
    int m_nDenominator;
};

TEST(GeomNumbers, RoundingRangesAndAngleTable)
{
    // Halves go away from zero on both sides. Rounding to even would give 2 for 2.5, and adding
    // 0.5 and truncating would give -2 for -2.5.
    const struct { double in; int out; } rounding[] = {
        {2.5, 3}, {-2.5, -3}, {3.5, 4}, {-3.5, -4}, {0.49999, 0}, {-0.49999, 0}, {-1.5, -2}, {7.0, 7},
    };
    for (const auto& c : rounding) EXPECT_EQ(FORound(c.in), c.out) << c.in;

    EXPECT_DOUBLE_EQ(FOMinDouble(1, 2), 1);
    // The two zeros compare equal in EXPECT_DOUBLE_EQ, so either of them may come back.
    EXPECT_DOUBLE_EQ(FOMinDouble(-0.0, 0.0), 0.0);
    // The tolerance is wide and its end is excluded: a difference of 0.49 counts as equal, one of
    // exactly 0.5 does not.
    EXPECT_TRUE(FOFloatNearlyEqual(1.0f, 1.49f));
    EXPECT_FALSE(FOFloatNearlyEqual(1.0f, 1.5f));

    // Plain ranges, the swapped form and a range that wraps round.
    EXPECT_TRUE(FOIsValueBetween(5, 0, 10, false));
    EXPECT_FALSE(FOIsValueBetween(11, 0, 10, false));
    // With the flag set, bounds given in falling order are swapped, so 10 and 0 mean 0 to 10.
    EXPECT_TRUE(FOIsValueBetween(5, 10, 0, true));
    // Without the flag, falling bounds mean a range that wraps like an angle: 300 up to the turn
    // and on to 20. 350 and 10 are in it, 100 is not.
    EXPECT_TRUE(FOIsValueBetween(350, 300, 20, false));
    EXPECT_TRUE(FOIsValueBetween(10, 300, 20, false));
    EXPECT_FALSE(FOIsValueBetween(100, 300, 20, false));

    // Angles run from 0 to 2 pi and, since y grows downwards, clockwise on screen: (0, 5) is pi /
    // 2 and (0, -5) is 3 pi / 2. The axis numbers 0 to 3 count the same quarter turns, and -1
    // stands for a slanted direction. Two equal points have no direction, yet answer 3 pi / 2 with
    // axis -1.
    const struct { POINT a, b; double rad; int axis; } dirs[] = {
        {{0, 0}, {5, 0}, 0, 0},           {{0, 0}, {-5, 0}, kPi, 2},
        {{0, 0}, {0, 5}, kPi / 2, 1},     {{0, 0}, {0, -5}, 3 * kPi / 2, 3},
        {{3, 3}, {3, 3}, 3 * kPi / 2, -1}, {{0, 0}, {5, -5}, 7 * kPi / 4, -1},
        {{0, 0}, {-5, 5}, 3 * kPi / 4, -1},
    };
    for (const auto& d : dirs) {
        EXPECT_NEAR(FOGetAngleRadians(d.a, d.b), d.rad, 1e-12) << d.b.x << "," << d.b.y;
        EXPECT_EQ(FOGetAxisDirection(d.a, d.b), d.axis) << d.b.x << "," << d.b.y;
    }
    EXPECT_NEAR(FOAngleBetweenVectors(1, 0, 0, 3), kPi / 2, 1e-12);
    // The bound is looser than above because an arc cosine is very sensitive near 1: an error of
    // 1e-16 in the cosine moves the angle by about 1.5e-8.
    EXPECT_NEAR(FOAngleBetweenVectors(2, 2, 1, 1), 0, 1e-7);
    // A vector of no length has no angle; the answer is 0 instead of a division by zero.
    EXPECT_EQ(FOAngleBetweenVectors(0, 0, 1, 1), 0);

    // y grows downwards: the third point right of the way from the first to the second is 1.
    const struct { int x1, y1, x2, y2, x3, y3, turn; } turns[] = {
        {0, 0, 10, 0, 5, 5, 1},   {0, 0, 10, 0, 5, -5, -1}, {0, 0, 0, 10, -5, 5, 1},
        {0, 0, 0, 10, 5, 5, -1},  {0, 0, 10, 0, 20, 0, -1}, {3, 3, 3, 3, 9, 9, -1},
    };
    // Points on one line and a first segment of no length answer -1, the same as a turn to the
    // other side, so a caller cannot tell these cases apart by the result.
    for (const auto& t : turns)
        EXPECT_EQ(FOGetTurnDirection(t.x1, t.y1, t.x2, t.y2, t.x3, t.y3), t.turn) << t.x3 << "," << t.y3;
}

TEST(GeomPoints, ArithmeticDistancesAndLengths)
{
    EXPECT_EQ(FOMidPoint(POINT{0, 0}, POINT{3, -3}), (POINT{2, -2}));  // 1.5 and -1.5 away from zero
    // A quarter of the way is (2.5, 5), and the half is rounded away from zero.
    EXPECT_EQ(FOInterpolatePoint(0, 0, 10, 20, 0.25), (POINT{3, 5}));
    // The point moves by twice the distance given: 10 leads to (20, 0).
    EXPECT_EQ(FOPointAtDistanceTowards(0, 0, 100, 0, 10), (POINT{20, 0}));
    // With equal points there is no direction to move in, so the start comes back.
    EXPECT_EQ(FOPointAtDistanceTowards(4, 4, 4, 4, 10), (POINT{4, 4}));
    EXPECT_EQ(FOPointBeforeLineEnd(POINT{0, 0}, POINT{0, 50}, 10.0f), (POINT{0, 40}));
    EXPECT_EQ(FOPointBeforeLineEnd(POINT{7, 7}, POINT{7, 7}, 10.0f), (POINT{7, 7}));
    POINT pts[] = {{10, 10}, {20, 5}};
    // The offset is subtracted, not added: (10, 10) less (10, 5) is (0, 5).
    FOOffsetPoints(pts, 2, POINT{10, 5});
    EXPECT_EQ(pts[0], (POINT{0, 5}));
    EXPECT_EQ(pts[1], (POINT{10, 0}));
    POINT moved{5, 7};
    FOSubtractPoint(moved, POINT{2, 10});
    EXPECT_EQ(moved, (POINT{3, -3}));
    FOAddPoint(moved, POINT{-1, 1});
    EXPECT_EQ(moved, (POINT{2, -2}));
    POINT scaled{3, -5};
    FOScalePoint(scaled, 0.5);
    EXPECT_EQ(scaled, (POINT{2, -3}));  // 1.5 and -2.5 away from zero

    EXPECT_EQ(FOManhattanDistance(POINT{-3, 4}, POINT{2, -1}), 10);
    EXPECT_DOUBLE_EQ(FOVectorLength(POINT{3, -4}), 5);
    const POINT poly[] = {{0, 0}, {3, 4}, {3, 14}};
    // 5 + 10 = 15; the way back from the last point to the first is not part of the length. A
    // single point has no segment and gives 0.
    EXPECT_DOUBLE_EQ(FOGetPolylineLength(poly, 3), 15);
    EXPECT_DOUBLE_EQ(FOGetPolylineLength(poly, 1), 0);
    EXPECT_DOUBLE_EQ(FOGetPointListLength(std::vector<POINT>(std::begin(poly), std::end(poly))), 15);

    // Signed distances: on the segment perpendicular, past its ends to the nearer end.
    const POINT a{0, 0}, b{10, 0};
    // The sign tells the side, and here the side below the line on screen is negative.
    // FOSignedDistanceToLine further down uses the opposite sign for the same side, so the two
    // results cannot be exchanged.
    EXPECT_DOUBLE_EQ(FODistanceToSegment(a, b, 5, 3), -3);
    EXPECT_DOUBLE_EQ(FODistanceToSegment(a, b, 5, -3), 3);
    // The point is 3 past b and 4 to the side, so the distance to b is 5; the sign still follows
    // the side.
    EXPECT_DOUBLE_EQ(FODistanceToSegment(a, b, 13, -4), 5);
    EXPECT_DOUBLE_EQ(FODistanceToSegment(a, b, -3, 4), -5);
    // A segment of no length has no sides, and the plain distance comes back as positive.
    EXPECT_DOUBLE_EQ(FODistanceToSegment(a, a, 3, 4), 5);
    // The line has no ends: x = 40 is far past b, yet the perpendicular distance 3 is returned.
    EXPECT_DOUBLE_EQ(FOSignedDistanceToLine(a, b, POINT{40, 3}), 3);
    EXPECT_DOUBLE_EQ(FOSignedDistanceToLine(a, b, POINT{40, -3}), -3);
    EXPECT_DOUBLE_EQ(FOSignedDistanceToLine(a, a, POINT{3, 4}), 5);
}

TEST(GeomRotation, AroundKeepsTheDistanceAndHalfAngle)
{
    const POINT c{100, -50};
    for (int deg = 0; deg < 360; deg += 7) {
        // The point starts afresh for each angle, so rounding does not build up. Rounding to whole
        // coordinates shifts it by at most 0.71, well within the 1.5 allowed.
        POINT p{100 + 300, -50 - 40};
        FORotatePointAround(p, c, deg * kPi / 180);
        EXPECT_NEAR(FODistance(p.x, p.y, c.x, c.y), std::hypot(300.0, 40.0), 1.5) << deg;
    }
    POINT p{10, 0};
    FORotatePointAround(p, POINT{0, 0}, kPi / 2);
    EXPECT_EQ(p, (POINT{0, -10}));  // counter-clockwise on screen

    // a and e cancel; b lies a quarter turn from f: the point turns by half of that.
    POINT out{1, 1};
    ASSERT_EQ(FORotatePointByHalfAngle(POINT{5, 0}, POINT{0, 10}, POINT{0, 0}, POINT{100, 0}, POINT{5, 0},
                                       POINT{10, 0}, out),
              1);
    // Half of 90 degrees takes (100, 0) to 100 cos 45 = 70.7, rounded to 71, and upwards on
    // screen. The starting value (1, 1) shows that the point was really written.
    EXPECT_EQ(out, (POINT{71, -71}));
}

TEST(GeomTrack, FractionsAboutAnOrigin)
{
    POINT p{30, -10};
    // Each coordinate is scaled by its own fraction about the origin: x = 10 + 20 * 3 / 2 = 40, y
    // = 10 - 20 * 1 / 4 = 5.
    FOTransformTrackPoint(p, POINT{10, 10}, ThinFraction{3, 2}, ThinFraction{1, 4});
    EXPECT_EQ(p, (POINT{40, 5}));
    POINT q{30, 30};
    // A negative fraction mirrors about the origin: y = 10 + 20 * -1 = -10, while x = 10 + 20 * 2
    // = 50.
    FOTransformTrackPoint(q, POINT{10, 10}, ThinFraction{2, 0}, ThinFraction{-1, 1});
    EXPECT_EQ(q, (POINT{50, -10}));  // a zero denominator counts as 1
}

TEST(GeomLines, IntersectionsTable)
{
    POINT out{9, 9};
    double x = 0, y = 0;
    EXPECT_TRUE(FOIntersectSegmentsD(0, 0, 10, 10, 0, 10, 10, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_TRUE(FOIntersectSegmentsD(0, 0, 10, 0, 10, 0, 10, 10, x, y));  // ends included
    EXPECT_FALSE(FOIntersectSegmentsD(0, 0, 4, 4, 5, 5, 10, 0, x, y));    // the lines meet off segment a
    EXPECT_FALSE(FOIntersectSegmentsD(0, 0, 10, 0, 0, 5, 10, 5, x, y));   // parallel
    EXPECT_TRUE(FOIntersectSegmentsRounded(0, 0, 3, 1, 0, 1, 3, 0, out));
    EXPECT_EQ(out, (POINT{2, 1}));  // 1.5, 0.5 away from zero

    // Strict crossings of axis-parallel segments: touching at an end is not a crossing.
    EXPECT_TRUE(FOIntersectSegmentsEx(POINT{5, 0}, POINT{5, 10}, POINT{0, 4}, POINT{9, 4}, out));
    EXPECT_EQ(out, (POINT{5, 4}));
    // The vertical segment may come first or second; the result is the same.
    EXPECT_TRUE(FOIntersectSegmentsEx(POINT{0, 4}, POINT{9, 4}, POINT{5, 0}, POINT{5, 10}, out));
    EXPECT_EQ(out, (POINT{5, 4}));
    EXPECT_FALSE(FOIntersectSegmentsEx(POINT{5, 0}, POINT{5, 10}, POINT{5, 10}, POINT{9, 10}, out));
    // A miss clears the point: it still held (5, 4) from the call before.
    EXPECT_EQ(out, (POINT{0, 0}));

    EXPECT_TRUE(FOIntersectSegmentsParam(POINT{0, 0}, POINT{10, 10}, POINT{0, 10}, POINT{10, 0}, out));
    EXPECT_EQ(out, (POINT{5, 5}));
    // A recognisable value, so that the write made by the next call, which answers false, can be
    // seen. The lines meet at (25, 25), but the second segment starts at x = 30.
    out = POINT{9, 9};
    EXPECT_FALSE(FOIntersectSegmentsParam(POINT{0, 0}, POINT{30, 30}, POINT{30, 20}, POINT{40, 10}, out));
    EXPECT_EQ(out, (POINT{25, 25})) << "on segment a, past segment b: the point is written, the answer is 0";
    // Meeting at a shared end does not count here, unlike in FOIntersectSegmentsD above.
    EXPECT_FALSE(FOIntersectSegmentsParam(POINT{0, 0}, POINT{5, 0}, POINT{0, 0}, POINT{0, 5}, out));
    // The crossing (1, 0) is 1 from an end of the first segment, less than the minimum of 4. In
    // the next call (5, 0) is 5 from all four ends and is accepted.
    EXPECT_FALSE(FOIntersectLinesMinDistance(POINT{0, 0}, POINT{10, 0}, POINT{1, -5}, POINT{1, 5}, 4.0f, out));
    EXPECT_TRUE(FOIntersectLinesMinDistance(POINT{0, 0}, POINT{10, 0}, POINT{5, -5}, POINT{5, 5}, 4.0f, out));
    EXPECT_EQ(out, (POINT{5, 0}));

    // The circle point towards p2 when the limit reaches it, the other one beyond.
    FOIntersectLineCircle(out, 0, 0, 40, -30, 10, 50);
    // (40, -30) has length 50, so a radius of 10 gives a fifth of it, (8, -6). The limit 50 equals
    // that length, which still counts as reaching the point.
    EXPECT_EQ(out, (POINT{8, -6}));
    FOIntersectLineCircle(out, 0, 0, -40, 30, 10, 50);
    EXPECT_EQ(out, (POINT{-8, 6}));
    FOIntersectLineCircle(out, 0, 0, 0, 40, 10, 40);
    EXPECT_EQ(out, (POINT{0, 10}));
    EXPECT_EQ(FOPointOnLineByRatio(POINT{0, 0}, POINT{-40, 30}, 0.5), (POINT{-20, 15}));

    double k = 0, c = 0;
    // A vertical line has no slope, and FALSE is the sign of that.
    EXPECT_FALSE(FOLineSlopeIntercept(k, c, POINT{3, 0}, POINT{3, 9}));
    ASSERT_TRUE(FOLineSlopeIntercept(k, c, POINT{0, 1}, POINT{2, 5}));
    EXPECT_DOUBLE_EQ(k, 2);
    EXPECT_DOUBLE_EQ(c, 1);
    EXPECT_TRUE(FOIntersectLinesBySlope(out, POINT{0, 0}, POINT{10, 10}, POINT{0, 10}, POINT{10, 0}));
    EXPECT_EQ(out, (POINT{5, 5}));
    // The second line is vertical and needs a path without a slope. (7, 7) lies past its point (7,
    // 3), so lines are intersected here, not segments.
    EXPECT_TRUE(FOIntersectLinesBySlope(out, POINT{0, 0}, POINT{10, 10}, POINT{7, 0}, POINT{7, 3}));
    EXPECT_EQ(out, (POINT{7, 7}));
    EXPECT_FALSE(FOIntersectLinesBySlope(out, POINT{0, 0}, POINT{10, 0}, POINT{0, 1}, POINT{10, 1}));
    // Lines that coincide answer TRUE, unlike parallel ones apart from each other. The point is
    // (0, 0), although the second pair of points starts at x = 20.
    EXPECT_TRUE(FOIntersectLinesBySlope(out, POINT{0, 0}, POINT{10, 0}, POINT{20, 0}, POINT{30, 0}));
    EXPECT_EQ(out, (POINT{0, 0}));
    // Two different verticals are parallel too, and must be caught without a slope to compare.
    EXPECT_FALSE(FOIntersectLinesBySlope(out, POINT{1, 0}, POINT{1, 5}, POINT{2, 0}, POINT{2, 5}));
}

TEST(GeomLines, EquationsAndPerpendiculars)
{
    double a = 0, b = 0, c = 0;
    FOLineCoefficients(a, b, c, POINT{0, 2}, POINT{4, 2});
    // The coefficients describe y = 2, so (7, 5) is 3 away, on the side that this order of the two
    // points makes negative.
    EXPECT_DOUBLE_EQ(FOSignedDistanceToLineCoeff(a, b, c, 7, 5), -3);
    // a = b = 0 describes no line; the answer is 0 where dividing by the length of (a, b) would
    // fail.
    EXPECT_DOUBLE_EQ(FOSignedDistanceToLineCoeff(0, 0, 5, 7, 5), 0);
    double x = 1, y = 1;
    FOProjectPointOnLineCoeff(POINT{7, 5}, a, b, c, x, y);
    EXPECT_DOUBLE_EQ(x, 7);
    EXPECT_DOUBLE_EQ(y, 2);
    // The same degenerate line gives the foot (0, 0), overwriting the 7 and 2 left by the call
    // before.
    FOProjectPointOnLineCoeff(POINT{7, 5}, 0, 0, 1, x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    const int len = 5;
    POINT q1, q2;
    // The length goes in by pointer. For a line running right, the copy is shifted towards larger
    // y, below it on screen.
    FOLineOffsetPoints(POINT{0, 0}, POINT{10, 0}, q1, q2, &len);
    EXPECT_EQ(q1, (POINT{0, 5}));
    EXPECT_EQ(q2, (POINT{10, 5}));
}

TEST(GeomRects, HandlesEllipsePointsAndSnapping)
{
    const RECT r{0, 0, 100, 50};
    // The odd indices 1, 3, 5 and 7 are the middles of the bottom, left, top and right sides. Axis
    // 1 goes with top and bottom, 0 with left and right; the other indices tested give the centre
    // and -1.
    const struct { int index; POINT out; int axis; } handles[] = {
        {1, {50, 50}, 1}, {3, {0, 25}, 0}, {5, {50, 0}, 1}, {7, {100, 25}, 0}, {0, {50, 25}, -1}, {9, {50, 25}, -1},
    };
    for (const auto& h : handles) {
        POINT p;
        FOGetRectHandlePoints(p, r, &h.index, POINT{999, 999});
        EXPECT_EQ(p, h.out) << h.index;
        EXPECT_EQ(FOGetSideHandleAxis(&h.index), h.axis) << h.index;
    }
    // A null index is answered like one that names no side.
    EXPECT_EQ(FOGetSideHandleAxis(nullptr), -1);

    // Angles are in hundredths of a degree, counter-clockwise on screen, so 9000 is the top. With
    // no width and 4500, y = 40 - 40 sin 45 = 11.7, rounded to 12. For {10, 0, 1, 9} angle 0 still
    // leads to the right field, x = 1, although it is the smaller one.
    const struct { RECT rc; int angle; POINT out; } ellipse[] = {
        {{0, 0, 100, 50}, 0, {100, 25}},
        {{0, 0, 100, 50}, 9000, {50, 0}},
        {{0, 0, 100, 50}, 18000, {0, 25}},
        {{0, 0, 50, 100}, 27000, {25, 100}},
        {{0, 0, 0, 80}, 4500, {0, 12}},
        {{-100000, 0, 100000, 100000}, 9000, {0, 0}},
        // An odd side: the centre is rounded towards the left and top edges, also left of or
        // above the origin and for a rectangle given from right to left.
        {{-5, -5, 0, 0}, 0, {0, -3}},
        {{-3, -3, 2, 2}, 18000, {-4, -1}},
        {{10, 0, 1, 9}, 0, {1, 4}},
    };
    for (const auto& e : ellipse) {
        POINT p;
        FOGetRectPointAtAngle(e.rc, e.angle, p);
        EXPECT_EQ(p, e.out) << e.angle;
    }

    // On a diagonal, mode 1 takes the longer component for both and mode 0 the shorter: (10, 7)
    // becomes (10, 10) or (7, 7). (20, 9) lies at 24.2 degrees and still goes to the axis, so the
    // limit between axis and diagonal is above 22.5 degrees. Signs are kept.
    const struct { POINT end; int mode; POINT out; } snaps[] = {
        {{10, 7}, 1, {10, 10}}, {{10, 7}, 0, {7, 7}},     {{-10, 7}, 1, {-10, 10}}, {{7, -10}, 1, {10, -10}},
        {{7, -10}, 0, {7, -7}}, {{20, 9}, 1, {20, 0}},    {{9, -20}, 0, {0, -20}},  {{6, 6}, 1, {6, 6}},
        {{0, 13}, 1, {0, 13}},  {{13, 0}, 0, {13, 0}},    {{0, 0}, 1, {0, 0}},
    };
    for (const auto& s : snaps) {
        // The function changes the end point in place; a copy leaves the table's value for the
        // message.
        POINT end = s.end;
        FOSnapLineAngle45(POINT{0, 0}, end, s.mode);
        EXPECT_EQ(end, s.out) << s.end.x << "," << s.end.y << " mode " << s.mode;
    }

    RECT bound;
    // Right and bottom are the largest coordinates themselves, not one past them.
    FOGetPointArrayBoundRect(bound, std::vector<POINT>{{4, -1}, {-2, 6}});
    EXPECT_EQ(bound, (RECT{-2, -1, 4, 6}));
}

TEST(GeomHitTests, SegmentsWithToleranceAndOrthogonalPolylines)
{
    // A distance equal to the tolerance is a hit: (2, 5) is exactly 2 from the vertical segment.
    // The tolerance does not lengthen the segment: (0, 11) is only 1 past the end and misses. In
    // the last case the distance to the slanted line is 9 / sqrt(10) = 2.85, just under 3.
    const struct { POINT a, b, p; float tol; bool hit; } cases[] = {
        {{5, 5}, {5, 5}, {5, 5}, 0.0f, true},     // a zero-length segment at the point
        {{0, 0}, {0, 10}, {2, 5}, 2.0f, true},    {{0, 0}, {0, 10}, {3, 5}, 2.0f, false},
        {{0, 0}, {0, 10}, {0, 11}, 2.0f, false},  {{0, 0}, {10, 0}, {5, -2}, 2.0f, true},
        {{0, 0}, {10, 10}, {5, 6}, 1.0f, true},   {{0, 0}, {10, 10}, {5, 8}, 1.0f, false},
        {{0, 0}, {10, 2}, {5, 1}, 0.5f, true},    {{0, 0}, {10, 2}, {13, 1}, 0.5f, false},
        {{0, 0}, {2, 10}, {1, 5}, 0.5f, true},    {{0, 0}, {3, 1}, {0, 3}, 3.0f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FOHitTestSegment(c.a, c.b, c.p, c.tol), c.hit) << c.p.x << "," << c.p.y;

    const POINT ortho[] = {{0, 0}, {0, 10}, {5, 10}};
    const POINT slanted[] = {{0, 0}, {3, 4}};
    const int three = 3, two = 2, none = 0;
    EXPECT_TRUE(FOIsOrthogonalPolyline(ortho, &three));
    EXPECT_FALSE(FOIsOrthogonalPolyline(slanted, &two));
    // A count of 0 leaves no segment that could be slanted, and a null array is treated the same
    // way whatever the count says.
    EXPECT_TRUE(FOIsOrthogonalPolyline(slanted, &none));
    EXPECT_TRUE(FOIsOrthogonalPolyline(nullptr, &three));
}

// ---- Random polygons against computations of the test's own

using Polygon = std::vector<POINT>;

// Twice the signed area of the triangle o, a, b: 0 when they lie on one line, positive when b is
// on the right of the way from o to a on screen. The coordinates are widened before subtracting,
// since differences of 2,000,000 give products of 4e12, beyond 32 bits. Integers keep the result
// exact, so comparing with 0 is meaningful.
long long Cross(POINT o, POINT a, POINT b)
{
    return (static_cast<long long>(a.x) - o.x) * (static_cast<long long>(b.y) - o.y) -
           (static_cast<long long>(a.y) - o.y) * (static_cast<long long>(b.x) - o.x);
}

// The box test is needed besides the cross product, which is also 0 on the line beyond both ends.
// When a equals b the product is 0 for any p, and the box shrinks to that one point.
bool OnSegment(POINT a, POINT b, POINT p)
{
    return Cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool OnOutline(const Polygon& poly, POINT p)
{
    // The modulo adds the edge from the last point to the first. A polygon of one point becomes an
    // edge from the point to itself.
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (OnSegment(poly[i], poly[(i + 1) % poly.size()], p)) return true;
    return false;
}

// Even-odd rule with a ray to the right and half-open edges, compared exactly.
bool InsideByRightRay(const Polygon& poly, POINT p)
{
    bool inside = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const POINT a = poly[i], b = poly[(i + 1) % poly.size()];
        // An edge counts only if exactly one end is below the ray on screen. An end at the ray's
        // own height belongs to the other side, so a vertex passed by two edges is counted once.
        // Horizontal edges drop out here, which keeps den below from being 0.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        // p.x < crossing x, with the denominator's sign taken out.
        const long long num = (static_cast<long long>(p.y) - a.y) * (static_cast<long long>(b.x) - a.x);
        const long long den = static_cast<long long>(b.y) - a.y;
        const long long lhs = (static_cast<long long>(p.x) - a.x) * den;
        // The crossing is at a.x + num / den, and multiplying by a negative den turns the
        // comparison round. For the edge (4, 0) to (0, 4) and p = (1, 2): num = -8, den = 4, lhs =
        // -12. As -12 < -8, p is left of the crossing at x = 2 and the state toggles. Points on
        // the outline get no dependable answer, so callers ask OnOutline first.
        if (den > 0 ? lhs < num : lhs > num) inside = !inside;
    }
    return inside;
}

// The outlines may cross themselves or repeat points; the even-odd rule still gives each point off
// the outline one answer.
Polygon RandomPolygon(std::mt19937& rng, int nMin, int nMax, int range)
{
    std::uniform_int_distribution<int> count(nMin, nMax), coord(-range, range);
    Polygon poly(static_cast<std::size_t>(count(rng)));
    for (POINT& p : poly) p = POINT{coord(rng), coord(rng)};
    return poly;
}

TEST(GeomRandomPolygons, PointInPolygonMatchesTheRightwardRay)
{
    std::mt19937 rng(20240611);
    // The points reach 2 units beyond the polygons' range of 10, so some lie outside the whole
    // outline's box.
    std::uniform_int_distribution<int> coord(-12, 12);
    int nInside = 0, nChecked = 0;
    for (int round = 0; round < 600; ++round) {
        // Small coordinates: vertices on the ray's line and horizontal edges come up often.
        const Polygon poly = RandomPolygon(rng, 3, 9, 10);
        for (int k = 0; k < 40; ++k) {
            const POINT p{coord(rng), coord(rng)};
            // The relation is 2 on the outline, 1 inside and 0 outside.
            const int relation = FOPointPolygonRelation(poly.data(), static_cast<int>(poly.size()), p);
            if (OnOutline(poly, p)) {
                ASSERT_EQ(relation, 2) << "round " << round << " point " << p.x << "," << p.y;
                // FOPointInPolygon is not asked about outline points, because the ray gives no
                // reference value for them.
                continue;
            }
            const int expected = InsideByRightRay(poly, p) ? 1 : 0;
            ASSERT_EQ(FOPointInPolygon(p.x, p.y, static_cast<int>(poly.size()), poly.data()), expected)
                << "round " << round << " point " << p.x << "," << p.y;
            ASSERT_EQ(relation, expected) << "round " << round << " point " << p.x << "," << p.y;
            nInside += expected;
            ++nChecked;
        }
    }
    // Without this floor of one in twenty, the test could pass on outside points alone.
    EXPECT_GT(nInside, nChecked / 20) << "the random cases reach inside points";
}

TEST(GeomRandomPolygons, LargeCoordinatesNearSlantedEdges)
{
    // Points one unit beside long slanted edges, where a rounded crossing would misplace them.
    std::mt19937 rng(77);
    // With these sizes the products pass 32 bits, so an overflow in the tested function would show
    // up as a difference.
    std::uniform_int_distribution<int> coord(-1000000, 1000000);
    for (int round = 0; round < 2000; ++round) {
        const Polygon poly{{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
        const POINT a = poly[0], b = poly[1];
        // The division by b.y - a.y below needs an edge that is not horizontal.
        if (a.y == b.y) continue;
        const int y = a.y + (b.y - a.y) / 3;
        // The crossing of row y with the edge, cut to a whole number and so less than 1 off.
        // Therefore x - 1 lies left of the edge and x + 1 right of it, and the loop tests both
        // sides.
        const long long x = a.x + (static_cast<long long>(b.x) - a.x) * (y - a.y) / (b.y - a.y);
        for (long long dx = -1; dx <= 1; ++dx) {
            const POINT p{static_cast<LONG>(x + dx), y};
            if (OnOutline(poly, p)) continue;
            ASSERT_EQ(FOPointInPolygon(p.x, p.y, 3, poly.data()), InsideByRightRay(poly, p) ? 1 : 0) << round;
        }
    }
}

TEST(GeomRandomPolygons, SegmentsCrossInGeneralPosition)
{
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int> coord(-30, 30);
    int nCrossing = 0;
    for (int round = 0; round < 20000; ++round) {
        const POINT p1{coord(rng), coord(rng)}, p2{coord(rng), coord(rng)};
        const POINT p3{coord(rng), coord(rng)}, p4{coord(rng), coord(rng)};
        // No three of the four points on one line: crossing then means proper crossing.
        if (Cross(p1, p2, p3) == 0 || Cross(p1, p2, p4) == 0 || Cross(p3, p4, p1) == 0 || Cross(p3, p4, p2) == 0)
            continue;
        // Each segment must have its ends on different sides of the other's line. Comparing signs
        // is enough since the zeros were skipped above.
        const bool expected = ((Cross(p1, p2, p3) > 0) != (Cross(p1, p2, p4) > 0)) &&
                              ((Cross(p3, p4, p1) > 0) != (Cross(p3, p4, p2) > 0));
        ASSERT_EQ(FOSegmentsCross(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y) != 0, expected) << round;
        double x = 0, y = 0;
        // The second function must agree on whether there is a crossing; its coordinates are not
        // compared here.
        ASSERT_EQ(FOIntersectSegmentsD(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y) != 0, expected) << round;
        nCrossing += expected;
    }
    // The skipped cases and the misses must leave enough real crossings for the comparison to mean
    // something.
    EXPECT_GT(nCrossing, 1000);
}

// A fraction with a positive denominator, compared exactly.
struct Frac {
    long long n, d;
};
// Multiplying across keeps the order only while both denominators are positive, which the code
// building these fractions has to ensure. 1/3 < 1/2 because 1 * 2 < 1 * 3.
bool Less(Frac a, Frac b) { return a.n * b.d < b.n * a.d; }

// Whether the closed segment meets the closed rectangle, by clipping its parameter range.
bool SegmentMeetsRect(POINT a, POINT b, const RECT& r)
{
    // The part of the segment a + t (b - a) still allowed, at first all of t from 0 to 1.
    Frac lo{0, 1}, hi{1, 1};
    const auto clip = [&](long long p, long long q) {  // p t <= q
        // The segment runs parallel to this side, so t does not matter: q alone tells whether it
        // is on the inner side.
        if (p == 0) return q >= 0;
        // Dividing by a negative p turns the limit into a lower bound; both signs are moved so
        // that the denominator stays positive for Less.
        const Frac t = p > 0 ? Frac{q, p} : Frac{-q, -p};
        if (p > 0) {
            if (Less(t, hi)) hi = t;
        } else if (Less(lo, t)) {
            lo = t;
        }
        // Equal bounds are accepted, so touching the rectangle in a single point counts as meeting
        // it.
        return !Less(hi, lo);
    };
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    // One condition for each side, for example a.x + t dx >= left written as -dx t <= a.x - left.
    // From (-5, 2) to (5, 2) with x from 0 to 4, the left side gives t >= 5/10 and the right side
    // t <= 9/10, so they meet. If a equals b, the four tests ask whether the point lies in the
    // rectangle.
    return clip(-dx, a.x - r.left) && clip(dx, r.right - a.x) && clip(-dy, a.y - r.top) && clip(dy, r.bottom - a.y);
}

TEST(GeomRandomPolygons, PolylinesAndRectangles)
{
    std::mt19937 rng(4242);
    // A side may be 0, so rectangles that are a line or a point come up too.
    std::uniform_int_distribution<int> coord(-15, 15), side(0, 8);
    int nOpen = 0, nInsideOnly = 0;
    for (int round = 0; round < 8000; ++round) {
        const Polygon poly = RandomPolygon(rng, 1, 7, 15);
        const int l = coord(rng), t = coord(rng);
        const RECT r{l, t, l + side(rng), t + side(rng)};
        const int n = static_cast<int>(poly.size());

        // One point has no segment for the loop below, so it is tested as a segment from itself to
        // itself.
        bool open = n == 1 && SegmentMeetsRect(poly[0], poly[0], r);
        for (int i = 0; i + 1 < n; ++i) open = open || SegmentMeetsRect(poly[i], poly[i + 1], r);
        bool closed = open || (n > 1 && SegmentMeetsRect(poly[n - 1], poly[0], r));
        const POINT corner{r.left, r.top};
        // Once no edge meets the rectangle, it lies wholly inside or wholly outside, and one
        // corner decides for all of it. The check of closed also keeps the corner off the outline,
        // where the ray test has no dependable answer.
        const bool inside = n >= 3 && !closed && InsideByRightRay(poly, corner);
        closed = closed || inside;

        ASSERT_EQ(FOPolygonIntersectsRect(poly.data(), n, r) != 0, open) << round;
        ASSERT_EQ(FOPolygonIntersectsRectClosed(poly.data(), n, r) != 0, closed) << round;
        if (n >= 2) {
            ASSERT_EQ(FOSegmentIntersectsRect(poly[0], poly[1], r) != 0, SegmentMeetsRect(poly[0], poly[1], r));
        }
        const int counts[] = {n};
        // Despite its name this one is held to the open result: neither the closing edge nor a
        // rectangle wholly inside counts.
        ASSERT_EQ(FOSimplePolygonIntersectsRect(poly.data(), counts, 1, r) != 0, open) << round;
        nOpen += open;
        nInsideOnly += inside;
    }
    EXPECT_GT(nOpen, 500);
    // Rectangles that touch no edge but lie inside are rare, and without them the inside rule of
    // the closed test would go untested.
    EXPECT_GT(nInsideOnly, 20) << "rectangles wholly inside closed outlines come up";
}

TEST(GeomRandomPolygons, PolygonListsByParity)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> coord(-12, 12), lists(1, 3);
    for (int round = 0; round < 2000; ++round) {
        std::vector<Polygon> polys(static_cast<std::size_t>(lists(rng)));
        FOPPolyPolygon list;
        for (Polygon& p : polys) {
            // One-point polygons are included on purpose, to test the rule for them below.
            p = RandomPolygon(rng, 1, 6, 10);
            list.Insert(FOPPolygon(static_cast<LONG>(p.size()), p.data()));
        }
        const POINT pt{coord(rng), coord(rng)};
        bool expected = false, border = false;
        for (const Polygon& p : polys) {
            // A polygon of one point adds nothing, not even its own point as an outline.
            if (p.size() < 2) continue;
            // The outline has a flag of its own, because a later polygon that contains the point
            // would otherwise toggle the answer back.
            if (OnOutline(p, pt)) border = true;
            else if (InsideByRightRay(p, pt)) expected = !expected;
        }
        ASSERT_EQ(FOPointInPolyPolygon(list, pt) != 0, border || expected)
            << round;
    }
}

TEST(GeomHitTests, PointsOnEdgesAndVertices)
{
    // A concave outline with horizontal, vertical and slanted edges.
    const Polygon poly{{0, 0}, {20, 0}, {20, 20}, {10, 10}, {0, 20}};
    // Vertices as well as points between them, among them (10, 10), the tip of the notch, and (15,
    // 15) and (5, 15) on its slanted sides.
    const POINT border[] = {{0, 0},  {20, 0}, {20, 20}, {10, 10}, {0, 20}, {10, 0}, {20, 7},
                            {15, 15}, {5, 15}, {0, 13}, {18, 18}, {4, 16}};
    for (const POINT& p : border) {
        EXPECT_EQ(FOPointPolygonRelation(poly.data(), 5, p), 2) << p.x << "," << p.y;
        FOPPolyPolygon list;
        list.Insert(FOPPolygon(5, poly.data()));
        EXPECT_TRUE(FOPointInPolyPolygon(list, p)) << p.x << "," << p.y;
    }
    // The notch opens downwards from (10, 10), so (10, 11) is outside while (10, 5) is inside. (2,
    // 17) and (19, 18) are one unit above the slanted edges at y = 18 and y = 19, inside the two
    // legs.
    const struct { POINT p; int inside; } rest[] = {
        {{10, 5}, 1}, {{10, 11}, 0}, {{2, 17}, 1}, {{10, 0 - 1}, 0}, {{21, 10}, 0}, {{19, 18}, 1}, {{10, 15}, 0},
    };
    for (const auto& c : rest) {
        EXPECT_EQ(FOPointPolygonRelation(poly.data(), 5, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(FOPointInPolygon(c.p.x, c.p.y, 5, poly.data()), c.inside) << c.p.x << "," << c.p.y;
    }
    // Two polygons: a point inside both is outside the list, one on an outline is inside.
    const POINT outer[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const POINT inner[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    FOPPolyPolygon pair;
    pair.Insert(FOPPolygon(4, outer));
    pair.Insert(FOPPolygon(4, inner));
    // Inside both squares, the two toggles cancel; (1, 5) lies in the outer one only and toggles
    // once.
    EXPECT_FALSE(FOPointInPolyPolygon(pair, POINT{5, 5}));
    EXPECT_TRUE(FOPointInPolyPolygon(pair, POINT{1, 5}));
    EXPECT_TRUE(FOPointInPolyPolygon(pair, POINT{2, 5}));
    FOPPolyPolygon single;
    single.Insert(FOPPolygon(1, outer));
    // Even the polygon's own point is not a hit when it is the only one.
    EXPECT_FALSE(FOPointInPolyPolygon(single, POINT{0, 0}));
}

}  // namespace
