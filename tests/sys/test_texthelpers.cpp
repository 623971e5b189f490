/*
 * Runs the text helpers and barcode check characters against literal inputs and compares their
 * results with written-out expectations. Array builds the string arrays passed in, and Items turns
 * a filled output array back into a vector for comparison. Several tests pass the same output
 * array to successive calls, so entries left over from an earlier call would show up as failures.
 * Aggregates and check characters are driven by tables of cases, and EAN-13 is also compared with
 * an external Python interpreter.
 */
#include "checkchars.h"
#include "coll.h"
#include "texthelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

// A string array from a list, usable where a const CStringArray& is taken.
struct Array {
    Array(std::initializer_list<const char16_t*> items)
    {
        for (const char16_t* s : items)
            a.Add(s);
    }
    // The reference points into this object, so a temporary Array passed as an argument stays
    // valid only until the end of the full expression.
    operator const CStringArray&() const { return a; }
    CStringArray a;
};

// Copying into a vector lets one EXPECT_EQ check count, order and content together.
std::vector<CString> Items(const CStringArray& a)
{
    std::vector<CString> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

TEST(BracketTokens, DistinctTokensInOrderAndTheScanEndsAtEmptyBrackets)
{
    CStringArray tokens;
    // The second [a] is dropped, so three bracket pairs give two tokens.
    EXPECT_TRUE(CollectBracketTokens(u"[a] and [b], again [a]", tokens));
    EXPECT_EQ(Items(tokens), (std::vector<CString>{u"a", u"b"}));

    CStringArray none;
    // The empty pair stops the scan before [name] is reached, so nothing is collected. In the last
    // call of this group a closing bracket ahead of the first opening one has the same effect.
    EXPECT_FALSE(CollectBracketTokens(u"x [] [name]", none));
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_FALSE(CollectBracketTokens(u"x] [name]", none));

    // the array is not cleared first
    CStringArray more;
    more.Add(u"keep");
    // The result is TRUE although the text holds no token. With an array that already has entries,
    // TRUE therefore does not prove that this call found something.
    EXPECT_TRUE(CollectBracketTokens(u"no tokens", more));
    EXPECT_EQ(Items(more), (std::vector<CString>{u"keep"}));
}

TEST(TextTests, SmallPredicates)
{
    // The result keeps its angle brackets and needs an & between them. Text without the &, or with
    // the brackets in reverse order, gives an empty string.
    EXPECT_EQ(ExtractAngleBracketText(u"x <a&b> y"), CString(u"<a&b>"));
    EXPECT_EQ(ExtractAngleBracketText(u"x <ab> y"), CString());
    EXPECT_EQ(ExtractAngleBracketText(u"> & <"), CString());

    const Array items({u"Name", u"Price"});
    EXPECT_TRUE(FindStringInArray(CString(u"Price"), items));
    // This lookup is case-sensitive, while EndsWithAny below accepts .PDF for .pdf.
    EXPECT_FALSE(FindStringInArray(CString(u"price"), items));
    // With the array as first argument the result is an index, -1 when absent, so 0 would be a hit
    // and must not be read as false.
    EXPECT_EQ(FindStringInArray(items.a, CString(u"Price")), 1);
    EXPECT_EQ(FindStringInArray(items.a, CString(u"none")), -1);

    const Array suffixes({u".pdf", u".kbt"});
    EXPECT_TRUE(EndsWithAny(u"C:\\a\\Doc.PDF", suffixes));
    EXPECT_FALSE(EndsWithAny(u"pdf", suffixes));

    EXPECT_TRUE(IsArithmeticExpression(u"[a]"));
    EXPECT_TRUE(IsArithmeticExpression(u"1+2"));
    // An operator alone is not an expression, but a bracketed name alone is.
    EXPECT_FALSE(IsArithmeticExpression(u"+"));
    EXPECT_FALSE(IsArithmeticExpression(u"abc"));

    EXPECT_TRUE(HasHashPrefix(u"#vb#code"));
    EXPECT_TRUE(HasHashPrefix(u"##"));
    EXPECT_FALSE(HasHashPrefix(u"#code"));
    // The first # must be the very first character; two marks further on do not count.
    EXPECT_FALSE(HasHashPrefix(u"a#b#"));
    // The returned part is what stands between the two marks, not the text after them. Without a
    // second mark the input comes back unchanged.
    EXPECT_EQ(StripHashPrefix(u"#vb#code"), CString(u"vb"));
    EXPECT_EQ(StripHashPrefix(u"#code"), CString(u"#code"));
    EXPECT_EQ(StripHashPrefix(u"plain"), CString(u"plain"));

    EXPECT_EQ(JoinKeyValuePairs(Array({u"a", u"b"}), Array({u"1", u"2"}), u"&"), CString(u"a=1&b=2"));
    // A key without a matching value is still written, with nothing after its equals sign.
    EXPECT_EQ(JoinKeyValuePairs(Array({u"a", u"b"}), Array({u"1"}), u";"), CString(u"a=1;b="));
}

TEST(TextTests, FunctionCallArguments)
{
    CString call;
    CStringArray args;
    // The name may stand in the middle of a longer text; call receives only the part from the name
    // through the closing bracket.
    EXPECT_TRUE(ParseFunctionArgs(u"x = BCODE_EAN13([Code],true) + 1", u"BCODE_EAN13", call, args));
    EXPECT_EQ(call, CString(u"BCODE_EAN13([Code],true)"));
    EXPECT_EQ(Items(args), (std::vector<CString>{u"[Code]", u"true"}));

    EXPECT_TRUE(ParseFunctionArgs(u"F(a,,b)", u"F", call, args));
    // The blank argument keeps its place. The two arguments of the previous call are gone, so args
    // is refilled and not appended to.
    EXPECT_EQ(Items(args), (std::vector<CString>{u"a", u"", u"b"}));
    EXPECT_TRUE(ParseFunctionArgs(u"F()", u"F", call, args));
    // Empty brackets mean no arguments, not one blank argument.
    EXPECT_EQ(args.GetSize(), 0);
    EXPECT_TRUE(ParseFunctionArgs(u"F)", u"F", call, args));
    EXPECT_EQ(args.GetSize(), 0);
    EXPECT_FALSE(ParseFunctionArgs(u"F(a", u"F", call, args));
    EXPECT_FALSE(ParseFunctionArgs(u"G(a)", u"F", call, args));
}

TEST(TextTests, PageListSuffix)
{
    CStringArray pages;
    EXPECT_TRUE(ParsePageListSuffix(u"doc.pdf(1,3,0)", pages));
    EXPECT_EQ(Items(pages), (std::vector<CString>{u"1", u"3", u"0"}));
    EXPECT_EQ(StripPageSuffix(u"doc.pdf(1,3,0)"), CString(u"doc.pdf"));
    // Only the last bracket group is the page list, so (b) stays out of it.
    EXPECT_TRUE(ParsePageListSuffix(u"a(b)(2)", pages));
    EXPECT_EQ(Items(pages), (std::vector<CString>{u"2"}));
    // Without an opening bracket the whole text before the closing one is the list, which is why
    // stripping it below leaves nothing.
    EXPECT_TRUE(ParsePageListSuffix(u"4,5)", pages));
    EXPECT_EQ(Items(pages), (std::vector<CString>{u"4", u"5"}));
    EXPECT_EQ(StripPageSuffix(u"4,5)"), CString());
    EXPECT_FALSE(ParsePageListSuffix(u"doc.pdf", pages));
    // The array held 4 and 5 before this call, so a failed parse empties it too.
    EXPECT_EQ(pages.GetSize(), 0);
    EXPECT_EQ(StripPageSuffix(u"doc.pdf"), CString(u"doc.pdf"));
}

TEST(TextTests, AggregateModes)
{
    const Array values({u"2", u"3", u""});
    const Array words({u"pear", u"fig", u"apple", u"kiwi"});
    const Array empty({});
    struct Case {
        const Array* values;
        int mode;
        const char16_t* expected;
    };
    // For 2, 3 and a blank, mode 4 gives the sum 5 and mode 3 gives 5 / 3 = 1.666667, so the blank
    // counts in the divisor. Modes outside the supported ones give an empty string, as does mode
    // 24 on four words.
    const Case cases[] = {
        {&words, 0, u"pear"},      {&words, 1, u"apple"},       {&words, 2, u"pear"},
        {&values, 3, u"1.666667"}, {&values, 4, u"5.000000"},   {&empty, 3, u"0"},
        {&empty, 4, u"0"},         {&values, 5, u"2"},          {&words, 6, u"fig"},
        {&words, 7, u"apple"},     {&values, 8, u"3"},          {&values, 9, u"2"},
        {&values, 10, u"2:\r\n2\r\n3"}, {&words, 21, u"fig"},   {&words, 24, u""},
        {&words, 11, u""},         {&words, 19, u""},           {&words, -1, u""},
        {&empty, 0, u""},          {&empty, 1, u""},            {&empty, 5, u""},
        {&empty, 8, u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AggregateStrings(*c.values, c.mode), CString(c.expected)) << "mode " << c.mode;
    // When there are only blanks, mode 5 gives an empty string and not 0.
    EXPECT_EQ(AggregateStrings(Array({u"", u""}), 5), CString());
    // Numbers are read from the start of each text and the rest is ignored: 15 + -2 = 13.
    EXPECT_EQ(AggregateStrings(Array({u"1.5e1 m", u" -2x"}), 4), CString(u"13.000000"));
}

TEST(NumberTests, Conversions)
{
    EXPECT_EQ(IntToString(-42), CString(u"-42"));
    EXPECT_EQ(FormatNumberTrimmed(2.5), CString(u"2.5"));
    EXPECT_EQ(FormatNumberTrimmed(3.0), CString(u"3"));
    EXPECT_EQ(FormatNumberTrimmed(0.0), CString(u"0"));
    EXPECT_EQ(FormatNumberTrimmed(-0.125), CString(u"-0.125"));
    // Only zeros after the decimal point are trimmed; those of the whole number stay.
    EXPECT_EQ(FormatNumberTrimmed(100.0), CString(u"100"));

    CArray<int, int> ints;
    // The 99 must disappear, which shows that the output is cleared first. Text without a number
    // becomes 0 and keeps its position, and -3.9 is cut towards zero.
    ints.Add(99);
    ParseIntegerArray(Array({u"12", u"-3.9", u"abc", u" 7px"}), ints);
    ASSERT_EQ(ints.GetSize(), 4);
    EXPECT_EQ(ints[0], 12);
    EXPECT_EQ(ints[1], -3);
    EXPECT_EQ(ints[2], 0);
    EXPECT_EQ(ints[3], 7);
    CArray<float, float> floats;
    ParseFloatArray(Array({u"0.5", u"x"}), floats);
    ASSERT_EQ(floats.GetSize(), 2);
    EXPECT_FLOAT_EQ(floats[0], 0.5f);
    EXPECT_FLOAT_EQ(floats[1], 0.0f);

    EXPECT_EQ(CountDecimalDigits(0), 0);
    // Zero and negative values count as having no digits.
    EXPECT_EQ(CountDecimalDigits(-5), 0);
    EXPECT_EQ(CountDecimalDigits(9), 1);
    EXPECT_EQ(CountDecimalDigits(10), 2);
    EXPECT_EQ(CountDecimalDigits(65535), 5);
}

TEST(NumberTests, RandomPermutationHoldsEveryValueOnce)
{
    CArray<int, int> order;
    order.Add(5);
    RandomPermutation(0, order);
    EXPECT_EQ(order.GetSize(), 0);
    RandomPermutation(-3, order);
    EXPECT_EQ(order.GetSize(), 0);
    RandomPermutation(50, order);
    ASSERT_EQ(order.GetSize(), 50);
    // The order is random and cannot be asserted. After sorting, value i at index i for all 50
    // entries proves that 0 to 49 each occur once.
    std::vector<int> values(order.GetData(), order.GetData() + order.GetSize());
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
}

TEST(TextTests, StringResource)
{
    AfxSetStringResource(59001, u"Hello");
    EXPECT_EQ(LoadStringResource(59001), CString(u"Hello"));
    EXPECT_EQ(LoadStringResource(59002), CString());
}

TEST(CheckChars, Rules)
{
    struct Case {
        CString (*fn)(const CString&, int);
        const char16_t* data;
        const char16_t* check;
    };
    // EAN-13 weights alternate 1 and 3, so a final 1 counts 3 and needs 7 to reach 10. PZN 123456
    // with weights 2 to 7 sums to 112, and 112 mod 11 = 2. CODE39 sums to 75, and 75 - 43 = 32 is
    // W. Codabar fills up to a multiple of 16: $ is 11, so $5 is already 16 and gives 0.
    const Case cases[] = {
        {CheckCharEan13, u"000000000001", u"7"},
        {CheckCharEan13, u"400638133393", u"1"},
        {CheckCharEan13, u"00000000000A", u"0"},
        {CheckCharPznMod11, u"487780", u"0"},
        {CheckCharPznMod11, u"123456", u"2"},
        {CheckCharPznMod11, u"48a", u"X"},
        {CheckCharCode39Mod43, u"CODE39", u"W"},
        {CheckCharCode39Mod43, u"", u"0"},
        {CheckCharCode39ExtMod43, u"a", u"0"},
        {CheckCharCode39ExtMod43, u"%a", u"%"},
        {CheckCharCode39ExtMod43, u"}", u"S"},
        {CheckCharCodabarMod16, u"$5", u"0"},
        {CheckCharCodabarMod16, u"A11B", u"/"},
        {CheckCharCodabarMod16, u"1", u"+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.data, 0), CString(c.check)) << CString(c.data);
}

// The EAN-13 check digit agrees with an outside implementation (python3-stdnum) for
// seeded random data.
TEST(CheckChars, Ean13AgreesWithStdnum)
{
    // The system's interpreter holds the Debian package when another one comes first.
    std::string strPython;
    // Importing the module tests both the interpreter and the package; exit status 0 picks the
    // first candidate that has both.
    for (const char* candidate : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(candidate) + " -c 'import stdnum' >/dev/null 2>&1").c_str()) == 0) {
            strPython = candidate;
            break;
        }
    if (strPython.empty())
        GTEST_SKIP() << "python3-stdnum is not installed";
    std::vector<std::string> data{"400638133393", "000000000000", "999999999999"};
    // The fixed seed and the plain modulo give the same digits on every run, so a failure can be
    // repeated.
    std::mt19937 rng(13);
    for (int i = 0; i < 20; ++i) {
        std::string digits;
        for (int k = 0; k < 12; ++k)
            digits += static_cast<char>('0' + rng() % 10);
        data.push_back(digits);
    }
    // The script quotes with single quotes because the shell command wraps it in double quotes.
    std::string strScript = "from stdnum import ean\nfor d in [";
    for (const std::string& d : data)
        strScript += "'" + d + "',";
    strScript += "]: print(ean.calc_check_digit(d))\n";
    const std::string strCommand = strPython + " -c \"" + strScript + "\"";
    FILE* pipe = ::popen(strCommand.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[16];
    for (const std::string& d : data) {
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr) << d;
        // Each output line is one digit and a newline, in the order of data; only the digit is
        // kept.
        const CString strExpected = CString::FromUtf8(std::string(line).substr(0, 1));
        EXPECT_EQ(CheckCharEan13(CString::FromUtf8(d), 0), strExpected) << d;
    }
    // A non-zero status would mean that the interpreter did not finish normally.
    EXPECT_EQ(::pclose(pipe), 0);
}

TEST(CheckChars, AppendFlagAndInvalidData)
{
    EXPECT_EQ(CheckCharEan13(u"400638133393", 1), CString(u"4006381333931"));
    // For PZN, invalid data gives X alone even with the append flag, whereas Code 39 and Codabar
    // below return the data unchanged.
    EXPECT_EQ(CheckCharPznMod11(u"48a", 1), CString(u"X"));
    EXPECT_EQ(CheckCharCode39Mod43(u"CODE39", 1), CString(u"CODE39W"));
    // characters outside the alphabet have no check character
    EXPECT_EQ(CheckCharCode39Mod43(u"code", 0), CString());
    EXPECT_EQ(CheckCharCode39Mod43(u"code", 1), CString(u"code"));
    EXPECT_EQ(CheckCharCodabarMod16(u"1x", 1), CString(u"1x"));

    EXPECT_EQ(CheckCharCustomMod11(u"123", u"234", 0), CString(u"2"));  // 20 mod 11 = 9
    EXPECT_EQ(CheckCharCustomMod11(u"123", u"234", 1), CString(u"1232"));
    EXPECT_EQ(CheckCharCustomMod11(u"11", u"56", 0), CString(u"5"));    // 11 mod 11 = 0
    EXPECT_EQ(CheckCharCustomMod11(u"1", u"1", 0), CString(u"0"));      // 1 mod 11 = 1
    // Three digits with two weights cannot be paired, so the data comes back without a check
    // character.
    EXPECT_EQ(CheckCharCustomMod11(u"123", u"23", 1), CString(u"123"));
    EXPECT_EQ(CheckCharCustomMod11(u"1a3", u"234", 1), CString(u"X"));
}

}  // namespace
