#include "geom/focurves.h"
#include "geom/fogeom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double CurveDistance(const POINT* b, POINT p)
{
    // Distance from p to a dense sampling of the cubic curve.
    double best = 1e300;
    for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0, s = 1 - t;
        const double x = s * s * s * b[0].x + 3 * s * s * t * b[1].x + 3 * s * t * t * b[2].x + t * t * t * b[3].x;
        const double y = s * s * s * b[0].y + 3 * s * s * t * b[1].y + 3 * s * t * t * b[2].y + t * t * t * b[3].y;
        best = std::min(best, std::hypot(x - p.x, y - p.y));
    }
    return best;
}

// As CurveDistance, refined around the nearest sample, for curves far larger than the sampling.
double CurveDistanceFine(const POINT* b, POINT p)
{
    const auto at = [&](double t) {
        const double s = 1 - t;
        const double x = s * s * s * b[0].x + 3 * s * s * t * b[1].x + 3 * s * t * t * b[2].x + t * t * t * b[3].x;
        const double y = s * s * s * b[0].y + 3 * s * s * t * b[1].y + 3 * s * t * t * b[2].y + t * t * t * b[3].y;
        return std::hypot(x - p.x, y - p.y);
    };
    int best = 0;
    for (int i = 1; i <= 2000; ++i)
        if (at(i / 2000.0) < at(best / 2000.0)) best = i;
    double lo = std::max(0, best - 1) / 2000.0, hi = std::min(2000, best + 1) / 2000.0;
    for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2))
            hi = m2;
        else
            lo = m1;
    }
    return at((lo + hi) / 2);
}

TEST(FOFlattenBezier, ShortInputs)
{
    std::vector<POINT> list{{9, 9}, {8, 8}, {7, 7}};
    const POINT two[] = {{1, 2}, {3, 4}};
    FOFlattenBezier(list, two, 2);
    EXPECT_EQ(list, (std::vector<POINT>{{1, 2}, {3, 4}}));
    const POINT three[] = {{0, 0}, {5, 5}, {9, 9}};
    FOFlattenBezier(list, three, 3);
    EXPECT_EQ(list.size(), 2u);
    FOFlattenBezier(list, two, 0);
    EXPECT_TRUE(list.empty());
}

TEST(FOFlattenBezier, PointsFollowTheCurveAndEndAtEachSegmentEnd)
{
    const POINT b[] = {{0, 0}, {0, 300}, {400, 300}, {400, 0}, {400, -200}, {800, -200}, {800, 0}};
    std::vector<POINT> list;
    FOFlattenBezier(list, b, 8);  // the eighth point is beyond the last full segment
    ASSERT_GE(list.size(), 10u);
    EXPECT_EQ(list.front(), b[0]);
    EXPECT_EQ(list.back(), b[6]);
    EXPECT_NE(std::find(list.begin(), list.end(), b[3]), list.end());
    for (const POINT& p : list) {
        const double d = std::min(CurveDistance(b, p), CurveDistance(b + 3, p));
        EXPECT_LT(d, 1.5) << p.x << "," << p.y;
    }
}

// Large curves: one 8e6 units across keeps the tolerance of small ones; one as wide as a
// template can store is cut into a bounded number of pieces that still follow it.
TEST(FOFlattenBezier, LargeCurvesStayCloseInBoundedPieces)
{
    const struct {
        int nHalf;
        std::size_t nMostPoints;
        double dMostOff;
    } cases[] = {
        {4000000, 4097, 2.5},
        {0x3FFFFFFF, 4097, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHalf);
        const POINT b[] = {{-c.nHalf, 0}, {-c.nHalf, c.nHalf}, {c.nHalf, c.nHalf}, {c.nHalf, 0}};
        std::vector<POINT> list;
        FOFlattenBezier(list, b, 4);
        ASSERT_GE(list.size(), 64u);
        EXPECT_LE(list.size(), c.nMostPoints);
        EXPECT_EQ(list.front(), b[0]);
        EXPECT_EQ(list.back(), b[3]);
        double dWorst = 0;
        // The pieces' middles, where a chord strays furthest from the curve.
        for (std::size_t i = 0; i + 1 < list.size(); i += 97)
            dWorst = std::max(dWorst, CurveDistanceFine(b, POINT{(list[i].x + list[i + 1].x) / 2, (list[i].y + list[i + 1].y) / 2}));
        EXPECT_LT(dWorst, c.dMostOff) << list.size();
    }
}

TEST(FOFlattenBezier, StraightCurveAddsOnlyItsHalves)
{
    const POINT b[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    std::vector<POINT> list;
    FOFlattenBezier(list, b, 4);
    EXPECT_EQ(list, (std::vector<POINT>{{0, 0}, {15, 0}, {30, 0}}));
}

TEST(FOArcRectFromPoints, CircleTangentAtAThroughC)
{
    const struct {
        POINT a, b, c;
        POINT centre;
        RECT rect;
    } cases[] = {
        // Tangent to the x axis at the origin, through (0, 10): centre (0, 5), radius 5.
        {{0, 0}, {10, 0}, {0, 10}, {0, 5}, {-5, 0, 5, 10}},
        // Tangent to the y axis at the origin, through (10, 0): centre (5, 0).
        {{0, 0}, {0, 10}, {10, 0}, {5, 0}, {0, -5, 10, 5}},
        // Through (10, 10): centre (0, 10); the radius 9.9 comes from the rounded half chord.
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-9, 0, 9, 19}},
        // The arc tool's chord (0, 0)-(100, 0) with the tangent towards its bulge above.
        {{0, 0}, {50, -25}, {100, 0}, {50, 100}, {-61, -11, 161, 211}},
        // C on the tangent line behind A (half a turn): no circle.
        {{3, 4}, {13, 4}, {-7, 4}, {3, 4}, {3, 4, 3, 4}},
    };
    for (const auto& c : cases) {
        RECT r{};
        POINT centre{};
        FOArcRectFromPoints(r, centre, c.a, c.b, c.c);
        EXPECT_EQ(centre, c.centre) << c.c.x << "," << c.c.y;
        EXPECT_EQ(r, c.rect) << c.c.x << "," << c.c.y;
    }
}

}  // namespace
