// Which texts of a data file are kept as numbers: only those that read back as the same text.
#include "public/detail/sqlitedb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using vesko::ClassifyNumber;
using vesko::PlainNumber;

TEST(ClassifyNumber, KeepsOnlyTextsThatReadBackUnchanged)
{
    const struct Case {
        const char* text;
        PlainNumber kind;
        double value;  // of a real
    } cases[] = {
        {"0", PlainNumber::Integer, 0},
        {"-17", PlainNumber::Integer, 0},
        {"007", PlainNumber::None, 0},
        {"-0", PlainNumber::None, 0},
        {"1234567890123456789", PlainNumber::None, 0},  // 19 digits
        {"123.45", PlainNumber::Real, 123.45},
        {"-0.5", PlainNumber::Real, -0.5},
        {"0.0001", PlainNumber::Real, 0.0001},           // the smallest written without an exponent
        {"0.00012345678901234", PlainNumber::Real, 0.00012345678901234},
        {"0.00001", PlainNumber::None, 0},               // written back as 1e-05
        {"0.000012", PlainNumber::None, 0},
        {"12345678901234.5", PlainNumber::Real, 12345678901234.5},  // 15 significant digits
        {"123456789012345.6", PlainNumber::None, 0},     // 16
        {"1.000000000000001", PlainNumber::None, 0},
        {"0.100000000000001", PlainNumber::Real, 0.100000000000001},
        {"0.1000000000000001", PlainNumber::None, 0},
        {"1.50", PlainNumber::None, 0},                  // a trailing zero is not written back
        {"1.", PlainNumber::None, 0},
        {".5", PlainNumber::None, 0},
        {"1.2.3", PlainNumber::None, 0},
        {"1e5", PlainNumber::None, 0},
        {"", PlainNumber::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t i = 0;
        double d = 0;
        EXPECT_EQ(ClassifyNumber(c.text, i, d), c.kind);
        if (c.kind == PlainNumber::Real) {
            EXPECT_EQ(d, c.value);
        }
    }
}

}  // namespace
