// The values of the messages between a script host and its engine process: a body cut short or
// naming a type the wire does not carry is refused, so that the host stops the engine instead of
// taking a made-up value.
#include "scriptwire.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Malformed {
    const char* what;
    std::string body;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.what; }

class ScriptWireValue : public ::testing::TestWithParam<Malformed> {};

TEST_P(ScriptWireValue, IsRefused)
{
    const std::string& body = GetParam().body;
    scriptwire::Reader in(body);
    CScriptVariant v;
    EXPECT_FALSE(in.Value(v));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Bodies, ScriptWireValue,
    ::testing::Values(Malformed{"Empty", ""s}, Malformed{"HalfAType", "\x03"s},
                      // A variant of variants (12): the wire carries none.
                      Malformed{"TypeNotCarried", "\x0c\x00"s},
                      // The high byte of the type set.
                      Malformed{"TypeAboveAByte", "\x03\x01\x07\x00\x00\x00"s},
                      Malformed{"IntegerCutShort", "\x03\x00\x07\x00"s},
                      Malformed{"DoubleCutShort", "\x05\x00\x00\x00\x00\x00\x00\x00\xf0"s},
                      Malformed{"BooleanWithoutItsByte", "\x0b\x00"s},
                      Malformed{"TextLongerThanTheBody", "\x08\x00\x03\x00\x00\x00" "a\x00" "b\x00"s}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

}  // namespace
