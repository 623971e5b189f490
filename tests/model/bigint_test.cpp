/*
 * Checks FOPBigInt arithmetic against exact 128-bit integers. A number is held either as a plain
 * LONG or, once its magnitude needs more than 31 bits, as a sign with 16-bit digits; the tests aim
 * at the switch between the two forms. Big makes the operands, the operators change them in place,
 * and ValueOf turns either form back into an exact value.
 */
#include "geometry/fopbigint.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

using i128 = __int128;

FOPBigInt Big(LONG v)
{
    FOPBigInt b;
    b.SetLong(v);
    return b;
}

// The value of a number, read through its digits when it is big.
i128 ValueOf(const FOPBigInt& b)
{
    if (!b.IsBig()) return b.GetLong();
    i128 mag = 0;
    // Digits are stored lowest first, so reading starts at the top: 0x8000 then 0x0000 gives 2^31.
    // The sign is kept apart and applied last.
    for (int i = b.GetLength() - 1; i >= 0; --i) mag = (mag << 16) | b.GetDigit(i);
    return b.IsNegative() ? -mag : mag;
}

// a * b / c truncated, as the exact number.
i128 ProductQuotient(LONG a, LONG b, LONG c)
{
    // Multiplying before dividing keeps the whole product, which may need 62 bits, so that only
    // the quotient is truncated.
    FOPBigInt x = Big(a);
    x *= Big(b);
    x.Divide(Big(c));
    return ValueOf(x);
}

TEST(FOPBigInt, FastPathsAndTheirBoundaries)
{
    // Twice this value is 2^31 - 2, which still fits the plain form.
    const LONG h = (1L << 30) - 1;
    FOPBigInt s = Big(h);
    s += Big(h);
    EXPECT_FALSE(s.IsBig());
    EXPECT_EQ(s.GetLong(), 2 * h);

    FOPBigInt t = Big(1L << 30);
    t += Big(1L << 30);
    EXPECT_TRUE(t.IsBig());  // 2^31 does not fit in 31 bits
    // GetLong gives 0 for a big number, so callers must check IsBig first.
    EXPECT_EQ(t.GetLong(), 0);
    EXPECT_EQ(ValueOf(t), i128(1) << 31);

    FOPBigInt p = Big(0x7FFF);
    p *= Big(0x7FFF);
    EXPECT_EQ(p.GetLong(), 0x7FFF * 0x7FFF);
    // The factor no longer fits 15 bits, but the product 2^30 does fit the plain form and must
    // come back to it.
    FOPBigInt q = Big(0x8000);
    q *= Big(0x8000);
    EXPECT_FALSE(q.IsBig());
    EXPECT_EQ(q.GetLong(), 1L << 30);

    FOPBigInt m = Big(INT_MIN);
    m *= Big(1 << 20);  // through the digits
    m.Divide(Big(1 << 20));
    // The quotient is -2^31. It would fit a LONG, but its magnitude needs 32 bits, so it stays big
    // with two digits.
    EXPECT_TRUE(m.IsBig());
    EXPECT_EQ(m.GetLength(), 2);
    EXPECT_EQ(m.GetDigit(0), 0x0000);
    EXPECT_EQ(m.GetDigit(1), 0x8000);
    EXPECT_TRUE(m.IsNegative());
}

TEST(FOPBigInt, DivisionForms)
{
    const i128 p40 = i128(1) << 40;
    FOPBigInt a = Big(1 << 20);
    a *= Big(1 << 20);
    // The copy is taken first because Divide overwrites its dividend. The divisor 3 fits one
    // digit, while 2^20 + 1 needs two.
    FOPBigInt b = a;
    a.Divide(Big(3));
    EXPECT_EQ(ValueOf(a), p40 / 3);
    b.Divide(Big((1 << 20) + 1));
    EXPECT_EQ(ValueOf(b), p40 / ((1 << 20) + 1));
    FOPBigInt big = Big(1 << 20);
    big *= Big(1 << 20);
    FOPBigInt five = Big(5);
    five.Divide(big);
    EXPECT_EQ(five.GetLong(), 0);

    FOPBigInt z = Big(1234);
    z.Divide(Big(0));
    EXPECT_EQ(z.GetLong(), 1234);  // division by 0 leaves the dividend

    FOPBigInt mn = Big(INT_MIN);
    // The result 2^31 overflows a 32-bit LONG, so the division has to move to the big form.
    mn.Divide(Big(-1));
    EXPECT_EQ(ValueOf(mn), i128(1) << 31);

    EXPECT_EQ(ProductQuotient(-7, 3, 2), -10);  // truncation toward zero
    EXPECT_EQ(ProductQuotient(INT_MIN, INT_MIN, -1), -(i128(1) << 62));
}

TEST(FOPBigInt, CompareAndAbs)
{
    FOPBigInt huge = Big(INT_MAX);
    huge *= Big(INT_MAX);
    FOPBigInt neg = Big(INT_MIN);
    neg *= Big(INT_MAX);
    EXPECT_TRUE(neg < Big(-5));
    EXPECT_TRUE(Big(-5) < huge);
    EXPECT_TRUE(huge > Big(INT_MAX));
    EXPECT_FALSE(huge < huge);
    FOPBigInt a = neg;
    a.Abs();
    EXPECT_EQ(ValueOf(a), -ValueOf(neg));
    FOPBigInt s = Big(INT_MIN);
    // The magnitude of INT_MIN does not fit a LONG, so Abs cannot simply negate it.
    s.Abs();
    EXPECT_EQ(ValueOf(s), i128(1) << 31);
    EXPECT_TRUE(Big(3).IsSet());
    EXPECT_FALSE(FOPBigInt().IsSet());
}

TEST(FOPBigInt, RandomOperationsMatchExactArithmetic)
{
    // The fixed seed repeats the same operands on each run, so a failure can be reproduced.
    std::mt19937 rng(99);
    std::uniform_int_distribution<LONG> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<LONG> small(-40000, 40000);
    for (int i = 0; i < 20000; ++i) {
        // Full-range and small operands alternate so that both forms, and zero crossings, come up.
        const LONG a = any(rng), b = (i % 2) ? any(rng) : small(rng), c = (i % 3) ? any(rng) : small(rng);
        const i128 prod = i128(a) * b;
        if (c != 0) {
            ASSERT_EQ(ProductQuotient(a, b, c), prod / c) << a << " " << b << " " << c;
        }

        FOPBigInt sum = Big(a);
        sum *= Big(b);
        sum += Big(c);
        sum -= Big(a);
        ASSERT_EQ(ValueOf(sum), prod + c - a) << a << " " << b << " " << c;
        // The plain range is symmetric, so INT_MIN itself counts as big. A sum that shrinks back
        // into range must also return to the plain form.
        ASSERT_EQ(sum.IsBig() != 0, (prod + c - a > INT_MAX || prod + c - a < -i128(INT_MAX)));

        FOPBigInt x = Big(a), y = Big(b);
        ASSERT_EQ(x < y, a < b);
    }
}

}  // namespace
