#include "geom/focurves2.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

::testing::AssertionResult IsPoint(const POINT& p, LONG x, LONG y)
{
    if (p.x == x && p.y == y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") instead of (" << x << ", " << y << ")";
}

TEST(EllipseBezier, FourSegmentsFromTheLeftMiddleUpwards)
{
    POINT p[13];
    FOEllipseToBezier(RECT{0, 0, 100, 50}, p);
    EXPECT_TRUE(IsPoint(p[0], 0, 25));
    EXPECT_TRUE(IsPoint(p[1], 0, 12));  // ky = 13
    EXPECT_TRUE(IsPoint(p[2], 23, 0));  // kx = 27
    EXPECT_TRUE(IsPoint(p[3], 50, 0));
    EXPECT_TRUE(IsPoint(p[6], 100, 25));
    EXPECT_TRUE(IsPoint(p[9], 50, 50));
    EXPECT_TRUE(Same(p[12], p[0]));

    POINT upper[7], lower[7];
    FOEllipseToBezierDirected(RECT{0, 0, 100, 50}, upper, TRUE);
    FOEllipseToBezierDirected(RECT{0, 0, 100, 50}, lower, FALSE);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(Same(upper[i], p[i]));
        EXPECT_TRUE(Same(lower[i], p[6 + i]));
    }
}

TEST(EllipseBezier, QuartersAndAnUnknownQuadrant)
{
    POINT all[13];
    FOEllipseToBezier(RECT{10, 20, 90, 60}, all);
    for (int q = 0; q < 4; ++q) {
        POINT quarter[4];
        FOEllipseQuarterBezier(RECT{10, 20, 90, 60}, quarter, q);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Same(quarter[i], all[3 * q + i])) << q << " " << i;
    }
    POINT untouched[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    FOEllipseQuarterBezier(RECT{10, 20, 90, 60}, untouched, 4);
    EXPECT_TRUE(IsPoint(untouched[0], 7, 7));
}

TEST(Spline, ElevenPointsPerSegmentThroughTheGivenPoints)
{
    const POINT pts[3] = {{0, 0}, {100, 50}, {200, 0}};
    std::vector<POINT> out;
    FOMakeSplinePoints(pts, 3, out);
    ASSERT_EQ(out.size(), 23u);
    EXPECT_TRUE(Same(out[0], pts[0]));
    EXPECT_TRUE(Same(out[11], pts[1]));
    EXPECT_TRUE(Same(out[22], pts[2]));
    // The first segment rises towards the middle point.
    EXPECT_GT(out[5].y, 0);
    EXPECT_LT(out[5].y, 60);

    FOMakeSplinePoints(pts, 2, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(Same(out[1], pts[1]));
    FOMakeSplinePoints(pts, 1, out);
    EXPECT_TRUE(out.empty());
}

TEST(RoundedCorner, FilletOfARightAngle)
{
    // Right along the top, then down: the fillet's centre is inside the corner.
    const POINT p1{0, 0}, p4{100, 100};
    POINT p2{100, 0}, p3{100, 0}, centre{0, 0};
    double dStart = -1, dEnd = -1;
    ASSERT_TRUE(FOComputeRoundedCorner(p1, p2, p3, p4, 20, centre, dStart, dEnd));
    EXPECT_TRUE(IsPoint(centre, 80, 20));
    EXPECT_TRUE(IsPoint(p2, 80, 0));
    EXPECT_TRUE(IsPoint(p3, 100, 20));
    // Counter-clockwise from the second tangent point (0 degrees) to the first (90 degrees).
    EXPECT_NEAR(dStart, 0, 1e-9);
    EXPECT_NEAR(dEnd, 90, 1e-9);
}

TEST(RoundedCorner, ParallelLinesLeaveTheOutputs)
{
    const POINT p1{0, 0}, p4{300, 0};
    POINT p2{100, 0}, p3{200, 0}, centre{5, 6};
    double dStart = 7, dEnd = 8;
    EXPECT_FALSE(FOComputeRoundedCorner(p1, p2, p3, p4, 20, centre, dStart, dEnd));
    EXPECT_TRUE(IsPoint(centre, 5, 6));
    EXPECT_TRUE(IsPoint(p2, 100, 0));
    EXPECT_EQ(dStart, 7);
    EXPECT_EQ(dEnd, 8);
}

TEST(RoundedCorner, MaxRadiusUsesExactLengths)
{
    // Half the shorter segment times sin(45 degrees).
    EXPECT_NEAR(FOGetMaxCornerRadius(POINT{0, 0}, POINT{100, 0}, POINT{100, 40}), 20 * std::sqrt(0.5), 1e-9);
    // Long segments: no clamping of the lengths, so the angle stays right.
    EXPECT_NEAR(FOGetMaxCornerRadius(POINT{0, 0}, POINT{100000, 0}, POINT{100000, 100000}), 50000 * std::sqrt(0.5),
                1e-6);
}

TEST(RoundedCorner, VectorAngleNeverNaN)
{
    struct Case {
        double x1, y1, x2, y2, expected;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 1.5707963267948966},
        {1, 0, -1, 0, 3.141592653589793},
        {7, 3, 7, 3, 0},
        {123456789, 987654321, 123456789, 987654321, 0},
        {0.1, 0.7, 0.3, 2.1, 0},  // parallel, the cosine rounds just above 1
        {0, 0, 1, 1, 0},          // a zero vector
    };
    for (const Case& c : cases) {
        const double a = FOVectorAngle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(std::isfinite(a)) << c.x1 << "," << c.y1;
        EXPECT_NEAR(a, c.expected, 1e-7) << c.x1 << "," << c.y1;
    }
}

TEST(CircleThroughPoints, CentreOrNoneForALine)
{
    POINT c{-1, -1};
    ASSERT_TRUE(FOCircleCenterFrom3Points(c, POINT{0, 0}, POINT{100, 0}, POINT{50, 50}));
    EXPECT_TRUE(IsPoint(c, 50, 0));
    c = POINT{-1, -1};
    EXPECT_FALSE(FOCircleCenterFrom3Points(c, POINT{0, 0}, POINT{50, 50}, POINT{100, 100}));
    EXPECT_FALSE(FOCircleCenterFrom3Points(c, POINT{3, 3}, POINT{3, 3}, POINT{3, 3}));
    EXPECT_TRUE(IsPoint(c, -1, -1));
}

// The centre lies within rounding of the true one however steep the bisectors are.
TEST(CircleThroughPoints, CentreOfUnevenTriangles)
{
    struct Case {
        POINT a, b, c;
        LONG x, y;
    };
    const Case cases[] = {
        {{-291, 165}, {240, 201}, {118, -119}, -21, 117},   // true centre (-21.04, 117.27)
        {{145, 137}, {-32, -198}, {85, -260}, 115, -62},    // (115.24, -61.54)
        {{-20, -11}, {-206, -209}, {-4, 56}, -337, 100},    // (-336.55, 100.01)
        {{0, 0}, {100, 0}, {50, 50}, 50, 0},
        // Two of the points one above the other or side by side, an odd distance apart, the
        // other bisector nearly along theirs: (441.93, 50.5) and its mirror image.
        {{0, 0}, {0, 101}, {23, 200}, 442, 51},
        {{0, 0}, {101, 0}, {200, 23}, 51, 442},
        {{23, 200}, {0, 101}, {0, 0}, 442, 51},
        {{200, 23}, {101, 0}, {0, 0}, 51, 442},
    };
    for (const Case& c : cases) {
        POINT centre{-1, -1};
        ASSERT_TRUE(FOCircleCenterFrom3Points(centre, c.a, c.b, c.c));
        EXPECT_TRUE(IsPoint(centre, c.x, c.y)) << c.a.x << "," << c.a.y;
        // The arc from a to b runs through c.
        FOPSimplePolygon arc;
        ASSERT_TRUE(FOMakeArcThroughPoints(c.a, c.b, c.c, arc, centre, FALSE));
        double best = 1e9;
        for (LONG i = 0; i + 3 < arc.GetPointCount(); i += 3) {
            const POINT p0 = arc.GetPoint(i), p1 = arc.GetPoint(i + 1), p2 = arc.GetPoint(i + 2), p3 = arc.GetPoint(i + 3);
            for (int k = 0; k <= 1000; ++k) {
                const double t = k / 1000.0, u = 1 - t;
                const double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
                const double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
                best = std::min(best, std::hypot(x - c.c.x, y - c.c.y));
            }
        }
        EXPECT_LT(best, 1.5) << c.a.x << "," << c.a.y;
    }
}

TEST(CircleThroughPoints, PositiveTurn)
{
    // Seen from c, q lies counter-clockwise of p in the math sense of the formula.
    EXPECT_TRUE(FOIsPositiveTurn(POINT{10, 0}, POINT{0, 10}, POINT{0, 0}));
    EXPECT_FALSE(FOIsPositiveTurn(POINT{0, 10}, POINT{10, 0}, POINT{0, 0}));
    EXPECT_FALSE(FOIsPositiveTurn(POINT{10, 0}, POINT{20, 0}, POINT{0, 0}));
    EXPECT_FALSE(FOIsPositiveTurn(POINT{0, 0}, POINT{10, 0}, POINT{0, 0}));
}

TEST(ArcThroughPoints, OutlineOnTheCircle)
{
    FOPSimplePolygon arc;
    POINT centre{-1, -1};
    ASSERT_TRUE(FOMakeArcThroughPoints(POINT{200, 100}, POINT{100, 0}, POINT{160, 20}, arc, centre, FALSE));
    EXPECT_TRUE(IsPoint(centre, 100, 100));
    ASSERT_GE(arc.GetPointCount(), 4);
    for (LONG i = 0; i < arc.GetPointCount(); ++i) {
        if (arc.IsControlPoint(i))
            continue;
        const POINT p = arc.GetPoint(i);
        EXPECT_NEAR(std::hypot(p.x - 100.0, p.y - 100.0), 100, 2) << i;
        // The quarter between the right and the top.
        EXPECT_GE(p.x, 98);
        EXPECT_LE(p.y, 102);
    }
    FOPSimplePolygon pie;
    ASSERT_TRUE(FOMakeArcThroughPoints(POINT{200, 100}, POINT{100, 0}, POINT{160, 20}, pie, centre, TRUE));
    EXPECT_TRUE(IsPoint(pie.GetPoint(pie.GetPointCount() - 1), 100, 100));

    FOPSimplePolygon none;
    EXPECT_FALSE(FOMakeArcThroughPoints(POINT{0, 0}, POINT{10, 10}, POINT{20, 20}, none, centre, FALSE));
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(EllipsePointAtValue, DialPositions)
{
    struct Case {
        double v;
        LONG x, y;
    };
    // 600 units make a turn, clockwise on screen from the right.
    const Case cases[] = {{150, 50, 50}, {450, 50, 0}, {0, 100, 25}, {300, 0, 25}, {750, 50, 50}, {-150, 50, 0}};
    for (const Case& c : cases) {
        POINT p;
        FOGetEllipsePointAtValue(p, c.v, RECT{0, 0, 100, 50});
        EXPECT_TRUE(IsPoint(p, c.x, c.y)) << c.v;
    }
    // A flat ellipse gives a point on its line, no NaN.
    POINT p{-7, -7};
    FOGetEllipsePointAtValue(p, 50, RECT{0, 0, 0, 50});
    EXPECT_EQ(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 50);
}

TEST(EllipseArcPoints, OnePointPerSixteenthEndingAtTheEnd)
{
    std::vector<POINT> list;
    FOMakeEllipseArcPoints(list, RECT{-50, -50, 50, 50}, 0, 1440);
    ASSERT_EQ(list.size(), 1440u);
    EXPECT_TRUE(IsPoint(list.front(), 50, 0));
    EXPECT_TRUE(IsPoint(list.back(), 0, -50));

    FOMakeEllipseArcPoints(list, RECT{-50, -50, 50, 50}, -1440, 1440.5);
    ASSERT_EQ(list.size(), 1441u);
    EXPECT_TRUE(IsPoint(list.front(), 0, 50));

    FOMakeEllipseArcPoints(list, RECT{-50, -50, 50, 50}, 0, 0);
    EXPECT_TRUE(list.empty());
    FOMakeEllipseArcPoints(list, RECT{-50, -50, 50, 50}, 0, -10);
    EXPECT_TRUE(list.empty());
    // At most one turn, however large the sweep.
    FOMakeEllipseArcPoints(list, RECT{-50, -50, 50, 50}, 0, 1e12);
    EXPECT_EQ(list.size(), 5760u);
}

}  // namespace
