// Exact fractions: reduction, conversion from doubles, division with overflow checks.
#include "page/fofraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The stored fields, compared one by one because FOFractionEqual treats an invalid fraction as
// unequal even to itself, while these tests check which invalid form came out.
struct Parts {
    int n, d;
};

Parts PartsOf(const FOFraction& f) { return {f.m_nNumerator, f.m_nDenominator}; }

bool operator==(const Parts& a, const Parts& b) { return a.n == b.n && a.d == b.d; }

void PrintTo(const Parts& p, std::ostream* os) { *os << p.n << "/" << p.d; }

}  // namespace

TEST(FractionRatio, ReducesWithTheSignOnTheNumerator)
{
    // 6/-4 is divided by 2 and the sign moves to the top, giving -3/2. 0/7 is not reduced to 0/1,
    // and 5/0 keeps its zero denominator.
    const struct {
        int n, d;
        Parts expected;
    } cases[] = {{6, -4, {-3, 2}}, {0, 7, {0, 7}}, {5, 0, {5, 0}}, {-7, 3, {-7, 3}}, {12, 18, {2, 3}}};
    for (const auto& c : cases) {
        FOFraction f;
        f.InitFromRatio(c.n, c.d);
        EXPECT_EQ(PartsOf(f), c.expected) << c.n << "/" << c.d;
    }
    // A zero denominator converts to 0. ToInt cuts towards zero, so -7/3 gives -2, not -3.
    EXPECT_EQ(FOFraction(5, 0).ToInt(), 0);
    EXPECT_EQ(FOFraction(5, 0).ToDouble(), 0.0);
    EXPECT_EQ(FOFraction(7, 3).ToInt(), 2);
    EXPECT_EQ(FOFraction(-7, 3).ToInt(), -2);
    FOFraction zero(4, 5);
    zero.InitZero();
    EXPECT_EQ(PartsOf(zero), (Parts{0, 1}));
}

TEST(FractionDouble, NearestDecimalFraction)
{
    // 0/-1 marks a value that does not fit or is not a number. Decimals are kept as far as both
    // parts fit an int: 1/3 keeps nine, while 300000000.7 keeps none because 3000000007 over 10
    // would be too large.
    const struct {
        double d;
        Parts expected;
    } cases[] = {
        {0.5, {1, 2}},
        {0.333, {333, 1000}},
        {1.0 / 3.0, {333333333, 1000000000}},
        {12.5, {25, 2}},
        {300000000.7, {300000000, 1}},
        {-0.25, {-1, 4}},
        {2.0, {2, 1}},
        {3000000000.0, {0, -1}},
        {-3000000000.0, {0, -1}},
        // The ends of the int range: the lowest is taken, one past the highest is not.
        {-2147483648.0, {std::numeric_limits<int>::min(), 1}},
        {2147483647.5, {0, -1}},
        {std::numeric_limits<double>::quiet_NaN(), {0, -1}},
        {std::numeric_limits<double>::infinity(), {0, -1}},
    };
    for (const auto& c : cases) {
        FOFraction f;
        f.InitFromDouble(c.d);
        EXPECT_EQ(PartsOf(f), c.expected) << c.d;
    }
}

TEST(FractionDivide, ExactOrInvalid)
{
    // 3/4 by 3/8 is 24/12, reduced to 2/1. Dividing by 0/1 leaves 3/0, dividing by 1/0 gives the
    // invalid 0/-1, and so does 100000 by 1/100000, because 10^10 does not fit an int.
    const struct {
        FOFraction a, b;
        Parts expected;
    } cases[] = {
        {FOFraction(3, 4), FOFraction(3, 8), {2, 1}},
        {FOFraction(3, 4), FOFraction(0, 1), {3, 0}},
        {FOFraction(100000, 1), FOFraction(1, 100000), {0, -1}},
        {FOFraction(-1, 2), FOFraction(-1, 4), {2, 1}},
        {FOFraction(1, 2), FOFraction(-3, 1), {-1, 6}},
        {FOFraction(1, 2), FOFraction(1, 0), {0, -1}},
        {FOFraction(7, 0), FOFraction(1, 2), {7, 0}},
        // The largest magnitude that fits, and 2^31, which needs 32 bits.
        {FOFraction(std::numeric_limits<int>::max(), 1), FOFraction(1, 1), {std::numeric_limits<int>::max(), 1}},
        {FOFraction(std::numeric_limits<int>::min(), 1), FOFraction(-1, 1), {0, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartsOf(c.a / c.b), c.expected) << c.a.m_nNumerator << "/" << c.a.m_nDenominator;
}

TEST(FractionEqual, InvalidOnesNeverEqual)
{
    FOFraction invalid;
    invalid.InitFromDouble(std::nan(""));
    EXPECT_FALSE(FOFractionEqual(invalid, invalid));
    EXPECT_FALSE(FOFractionEqual(FOFraction(1, 0), FOFraction(1, 0)));
    EXPECT_TRUE(FOFractionEqual(FOFraction(2, 4), FOFraction(1, 2)));
    EXPECT_FALSE(FOFractionEqual(FOFraction(1, 2), FOFraction(1, 3)));
}

TEST(FractionGcd, MagnitudesAndSmallArguments)
{
    // An argument of 0 or 1 answers 1, in line with 0/7 staying unreduced above. The lowest int
    // also answers 1, although 4 divides it: its magnitude, 2^31, does not fit an int.
    const struct {
        int a, b, g;
    } cases[] = {{12, 18, 6}, {-12, 18, 6}, {0, 7, 1}, {1, 9, 1}, {7, 7, 7}, {std::numeric_limits<int>::min(), 4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(FOFractionGcd(c.a, c.b), c.g) << c.a << "," << c.b;
}
