/*
 * Checks the integer geometry helpers (rounding, scaling, angles, reflection, mapping, line and
 * rectangle operations) mostly against tables of results worked out by hand. FOMulDiv is also
 * compared with ExactMulDiv, a slow reference in 128-bit arithmetic, first on boundary values and
 * then on random triples. The tests share no state, so they can run in any order. The expected
 * values also fix the results for degenerate input, such as a zero divisor, parallel lines or an
 * empty rectangle.
 */
#include "geom/fogeom.h"
#include "geom/folinerect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace {

// n * num / den rounded to nearest, halves away from zero, exactly; saturated to int.
long long ExactMulDiv(int n, int num, int den)
{
    // A zero divisor gives INT_MAX whatever the signs, even for 0 * 0 / 0.
    if (den == 0) return INT_MAX;
    // INT_MIN * INT_MIN is 2^62, and the doubling below makes it 2^63, one more than a signed
    // 64-bit integer holds.
    const __int128 p = static_cast<__int128>(n) * num;
    const bool neg = (p < 0) != (den < 0);
    const __int128 ap = p < 0 ? -p : p, ad = den < 0 ? -static_cast<__int128>(den) : den;
    // Doubling both terms keeps the half exact for odd divisors: 7 * 3 / 2 becomes (42 + 2) / 4 =
    // 11. Working on magnitudes sends -10.5 to -11.
    __int128 q = (2 * ap + ad) / (2 * ad);
    if (neg) q = -q;
    if (q > INT_MAX) return INT_MAX;
    if (q < INT_MIN) return INT_MIN;
    return static_cast<long long>(q);
}

TEST(FORound, HalvesAwayFromZeroAndSaturates)
{
    // NaN must give 0. The last row reaches INT_MAX by rounding up, not by saturating.
    const struct { double in; int out; } cases[] = {
        {0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.49, -1}, {2.5, 3}, {-2.5, -3}, {0.0, 0}, {-0.0, 0},
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {NAN, 0}, {2147483646.5, INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(FORound(c.in), c.out) << c.in;
}

TEST(FOMulDiv, BoundaryTable)
{
    // big * big is 2^40, past 32 bits. Divided by 3 it still saturates, but divided by big + 1 it
    // comes back into range as 1048575.
    const int big = 1 << 20;
    const struct { int n, num, den; } cases[] = {
        {7, 3, 2}, {-7, 3, 2}, {7, -3, 2}, {7, 3, -2}, {-7, -3, -2}, {5, 1, 0}, {0, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MIN, 1, -1}, {INT_MIN, -1, 1},
        {INT_MAX, 2, 1}, {INT_MIN, 2, 1}, {big, big, 3}, {-big, big, 3}, {big, big, big + 1},
        {1, 1, 3}, {2, 1, 3}, {-2, 1, 3}, {3, 1, 2}, {-3, 1, 2}, {INT_MAX, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FOMulDiv(c.n, c.num, c.den), ExactMulDiv(c.n, c.num, c.den)) << c.n << " " << c.num << " " << c.den;
    EXPECT_EQ(FOMulDiv(7, 3, 2), 11);
    EXPECT_EQ(FOMulDiv(-7, 3, 2), -11);
    EXPECT_EQ(FOMulDiv(123, 456, 0), 2147483647);
}

TEST(FOMulDiv, RandomTriplesMatchExactArithmetic)
{
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> small(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        // The two remainders pair wide and narrow ranges in all four ways within six rounds. The
        // narrow range includes zero, so den can be 0.
        const int n = any(rng), num = (i % 2) ? any(rng) : small(rng), den = (i % 3) ? any(rng) : small(rng);
        ASSERT_EQ(FOMulDiv(n, num, den), ExactMulDiv(n, num, den)) << n << " " << num << " " << den;
    }
}

TEST(FOGetLineAngle, AxesAndQuadrants)
{
    // Angles are in hundredths of a degree with y growing downwards, so (0, -3) points up and
    // gives 9000. Pointing left gives -18000, not 18000.
    const struct { POINT v; int angle; } cases[] = {
        {{-5, 0}, -18000}, {{0, -3}, 9000}, {{0, 3}, -9000}, {{4, 0}, 0}, {{0, 0}, 0},
        {{10, -10}, 4500}, {{-10, -10}, 13500}, {{-10, 10}, -13500}, {{10, 10}, -4500},
    };
    for (const auto& c : cases) EXPECT_EQ(FOGetLineAngle(c.v), c.angle) << c.v.x << "," << c.v.y;
    EXPECT_EQ(FONormalizeAngleHundredths(-1), 35999);
    EXPECT_EQ(FONormalizeAngleHundredths(72000), 0);
    EXPECT_EQ(FONormalizeAngleHundredthsSigned(18000), -18000);
    EXPECT_EQ(FONormalizeAngleHundredthsSigned(-18001), 17999);
    // This function has the opposite sense: downwards is +900 tenths. Up and left is 2250 rather
    // than -1350, so results are not confined to a half turn either way.
    EXPECT_EQ(FOGetLineAngleTenths(0, 0, 0, 5), 900);
    EXPECT_EQ(FOGetLineAngleTenths(0, 0, 0, -5), -900);
    EXPECT_EQ(FOGetLineAngleTenths(0, 0, -5, 0), 1800);
    EXPECT_EQ(FOGetLineAngleTenths(0, 0, -5, -5), 2250);
}

TEST(FOMirrorPoint, ReflectsAcrossEveryKindOfLine)
{
    const struct { POINT p, a, b, out; } cases[] = {
        {{3, 7}, {10, 0}, {10, 50}, {17, 7}},   // vertical
        {{3, 7}, {0, 10}, {50, 10}, {3, 13}},   // horizontal
        {{5, 0}, {0, 0}, {10, 10}, {0, 5}},     // slope +1
        {{5, 0}, {0, 10}, {10, 0}, {10, 5}},    // slope -1
        {{0, 10}, {0, 0}, {20, 10}, {8, -6}},   // general: reflection of (0, 10) across y = x / 2
    };
    for (const auto& c : cases) {
        // Both functions change their point in place, so each needs its own copy.
        POINT p = c.p, q = c.p;
        FOMirrorPoint(p, c.a, c.b);
        FOReflectPoint(q, c.a, c.b);
        EXPECT_EQ(p, c.out) << c.p.x << "," << c.p.y;
        EXPECT_EQ(q, p);
    }
}

TEST(FOMapPointsBetweenRects, MapsAndIgnoresDegenerateRectangles)
{
    POINT p{5, 5};
    // The point lies halfway along both axes: x = 100 + 5 * 20 / 10 = 110, y = 100 + 5 * 40 / 10 =
    // 120.
    FOMapPointsBetweenRects(&p, RECT{0, 0, 10, 10}, RECT{100, 100, 120, 140});
    EXPECT_EQ(p, (POINT{110, 120}));
    POINT q{5, 5};
    // A target without width leaves both coordinates alone, although y alone could be scaled to
    // 10.
    FOMapPointsBetweenRects(&q, RECT{0, 0, 10, 10}, RECT{0, 0, 0, 20});
    EXPECT_EQ(q, (POINT{5, 5}));
    FOMapPointsBetweenRects(&q, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10});
    EXPECT_EQ(q, (POINT{5, 5}));
}

TEST(FOLineGeometry, IntersectionCrossingAndFoot)
{
    POINT c;
    EXPECT_TRUE(FOLineIntersection(c, 0, 0, 10, 10, 0, 10, 10, 0));
    EXPECT_EQ(c, (POINT{5, 5}));
    EXPECT_FALSE(FOLineIntersection(c, 0, 0, 10, 0, 0, 5, 10, 5));  // parallel
    // Failure overwrites the earlier (5, 5) with zeros, so callers cannot keep an old value in c.
    EXPECT_EQ(c, (POINT{0, 0}));

    EXPECT_TRUE(FOSegmentsCross(0, 0, 10, 10, 0, 10, 10, 0));
    EXPECT_TRUE(FOSegmentsCross(0, 0, 10, 0, 10, 0, 10, 10));   // touching end
    EXPECT_FALSE(FOSegmentsCross(0, 0, 10, 0, 0, 5, 10, 5));    // parallel
    // The extended lines meet at (3, 3), which is on the first segment but before the second one
    // starts at x = 6.
    EXPECT_FALSE(FOSegmentsCross(0, 0, 4, 4, 6, 0, 10, -4));

    POINT f;
    FOGetPerpendicularFoot(f, POINT{5, 7}, 0, 0, 10, 0);
    EXPECT_EQ(f, (POINT{5, 0}));
    FOGetPerpendicularFoot(f, POINT{5, 7}, 3, 3, 3, 3);
    EXPECT_EQ(f, (POINT{3, 3}));
}

TEST(FORectHelpers, UnionBoundsOverlapAndHandles)
{
    RECT u;
    // The first rectangle has no height and is ignored; plain minima and maxima would give (0, 0,
    // 10, 6).
    FOUnionRect(u, RECT{0, 0, 10, 0}, RECT{5, 5, 6, 6});
    EXPECT_EQ(u, (RECT{5, 5, 6, 6}));
    FOUnionRect(u, RECT{0, 0, 10, 10}, RECT{20, 5, 30, 30});
    EXPECT_EQ(u, (RECT{0, 0, 30, 30}));
    FOUnionRect(u, RECT{0, 0, 10, 10}, RECT{5, 5, 5, 5});
    EXPECT_EQ(u, (RECT{0, 0, 10, 10}));

    // Nonzero start values show that an empty point list resets the rectangle.
    RECT b{1, 2, 3, 4};
    FOGetPointsBoundRect(b, nullptr, 0);
    EXPECT_EQ(b, (RECT{0, 0, 0, 0}));
    const POINT pts[] = {{5, -3}, {-2, 8}, {4, 4}};
    // Right and bottom are the largest coordinates themselves, with nothing added.
    FOGetPointsBoundRect(b, pts, 3);
    EXPECT_EQ(b, (RECT{-2, -3, 5, 8}));
    FOExtendRectToPoint(b, POINT{10, -10});
    EXPECT_EQ(b, (RECT{-2, -10, 10, 8}));

    // Edges count as part of the rectangle, so a shared corner overlaps and a gap of one does not.
    EXPECT_TRUE(FORectsOverlap(0, 0, 10, 10, 10, 10, 20, 20));
    EXPECT_FALSE(FORectsOverlap(0, 0, 10, 10, 11, 0, 20, 10));

    // Odd sizes show that midpoints round down: 11 / 2 = 5 and 21 / 2 = 10. Indices run clockwise
    // from the top left, with the centre last.
    const RECT r{0, 0, 11, 21};
    const POINT expected[] = {{0, 0}, {5, 0}, {11, 0}, {11, 10}, {11, 21}, {5, 21}, {0, 21}, {0, 10}, {5, 10}};
    for (int i = 0; i < 9; ++i) {
        POINT p;
        FOGetRectPointByIndex(p, r, i);
        EXPECT_EQ(p, expected[i]) << i;
    }
    POINT p;
    // An index of -1 falls back to the centre.
    FOGetRectPointByIndex(p, r, -1);
    EXPECT_EQ(p, (POINT{5, 10}));
}

}  // namespace
