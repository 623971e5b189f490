/*
 * Checks that parsing takes the longest leading number, as atof does, and that formatting rounds
 * to the given decimals.
 */
#include "numtext.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NumText, ReadsLikeAtof)
{
    struct Case { const char16_t* text; double value; };
    // In "1e" no digit follows the exponent letter, so only the 1 counts.
    const Case cases[] = {
        {u"  +5", 5}, {u"-1.5e2x", -150}, {u"abc", 0}, {u".5", 0.5}, {u"5.", 5}, {u"1e", 1},
        {u"1e-999", 0}, {u"\t42 apples", 42}, {u"", 0}, {u"-", 0}, {u"+.e5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToDouble(CString(c.text)), c.value) << CString(c.text);
    EXPECT_TRUE(std::isinf(StringToDouble(u"1e999")));
    EXPECT_LT(StringToDouble(u"-1e999"), 0);
    EXPECT_EQ(StringToInteger(u"-7.9"), -7);
    // Too large for 64 bits, so the largest value is returned.
    EXPECT_EQ(StringToInteger(u"1e30"), 9223372036854775807LL);
    CString out;
    FormatDouble(out, 2.5, 2);
    EXPECT_EQ(out, CString(u"2.50"));
    EXPECT_EQ(FormatDouble(3.14159, 3), CString(u"3.142"));
}
