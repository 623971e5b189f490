#include "format/pxsubformats.h"

#include "scripthost.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char16_t* value;
    const char16_t* expected;
};

// --- dates and times

TEST(DateFormats, DefaultPictures)
{
    CPXValueDateFormat date;
    EXPECT_EQ(date.Apply(u"2024-03-05"), CString(u"2024 03 05"));
    EXPECT_EQ(date.Apply(u"hello"), CString(u"hello"));
    CPXValueTimeFormat time;
    EXPECT_EQ(time.Apply(u"7:05"), CString(u"07:05:00"));
    EXPECT_EQ(time.Apply(u"later"), CString(u"later"));
    CPXValueDateTimeFormat both;
    EXPECT_EQ(both.Apply(u"2024-03-05 07:05:00"), CString(u"2024 03 0507:05:00"));
    EXPECT_EQ(both.Apply(u"soon"), CString(u"soon"));
}

// The value is read in the order of the format's locale; each format keeps its own part of a
// text that holds both. Blanks and a line end around the value (a data file's) are not part of it.
struct ReadCase {
    int kind;  // 5 date, 6 time, 7 date and time
    int locale;
    const char16_t* value;
    const char16_t* expected;
};

class DateReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DateReading, TakesWhatEachFormatReads)
{
    const ReadCase& c = GetParam();
    CPXValueDateFormat date;
    CPXValueTimeFormat time;
    CPXValueDateTimeFormat both;
    date.m_nLocale = time.m_nLocale = both.m_nLocale = c.locale;
    const CString got = c.kind == 5 ? date.Apply(c.value) : c.kind == 6 ? time.Apply(c.value) : both.Apply(c.value);
    EXPECT_EQ(got, CString(c.expected)) << CString(c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, DateReading,
                         ::testing::Values(ReadCase{5, 1033, u"3/5/2024", u"2024 03 05"},
                                           ReadCase{5, 2057, u"3/5/2024", u"2024 05 03"},
                                           ReadCase{5, 1031, u"05.03.2024", u"2024 03 05"},
                                           ReadCase{5, 2057, u"5/3/24", u"2024 03 05"},
                                           // only a year of two digits is moved into a century
                                           ReadCase{5, 1031, u"05.03.100", u"0100 03 05"},
                                           ReadCase{5, 2057, u" 5/3/2024\r\n", u"2024 03 05"},
                                           ReadCase{5, 1033, u"3/5/2024\r\n", u"2024 03 05"},
                                           ReadCase{5, 1033, u"2024-03-05 07:05", u"2024 03 05"},
                                           ReadCase{5, 1033, u"13/13/2024", u"13/13/2024"},
                                           ReadCase{6, 1033, u"2024-03-05 19:05:09", u"19:05:09"},
                                           ReadCase{6, 1033, u"7:05:09 PM", u"19:05:09"},
                                           ReadCase{6, 1033, u"24:00", u"24:00"},
                                           ReadCase{7, 2048, u"2024-03-05", u"2024 03 0500:00:00"},
                                           ReadCase{7, 2048, u"7:05", u"1899 12 3007:05:00"}));

struct PictureCase {
    int locale;
    const char16_t* picture;
    const char16_t* expected;
};

class DatePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DatePictures, WriteTheDate)
{
    CPXValueDateFormat date;
    date.m_nLocale = GetParam().locale;
    date.m_strPicture = GetParam().picture;
    EXPECT_EQ(date.Apply(u"2024-03-05"), CString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Pictures, DatePictures,
                         ::testing::Values(PictureCase{2048, u"d/M/yy", u"5/3/24"},
                                           PictureCase{1033, u"dddd, MMMM dd, yyyy", u"Tuesday, March 05, 2024"},
                                           PictureCase{1033, u"ddd MMM y", u"Tue Mar 24"},
                                           PictureCase{1033, u"'Day' d 'of' M, ''yy", u"Day 5 of 3, '24"},
                                           PictureCase{2052, u"yyyy'年'M'月'd'日' dddd", u"2024年3月5日 星期二"},
                                           PictureCase{1033, u"gg yyyy", u"A.D. 2024"}));

class TimePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(TimePictures, WriteTheTime)
{
    CPXValueTimeFormat time;
    time.m_nLocale = GetParam().locale;
    time.m_strPicture = GetParam().picture;
    EXPECT_EQ(time.Apply(u"19:05:09"), CString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Pictures, TimePictures,
                         ::testing::Values(PictureCase{1033, u"h:mm tt", u"7:05 PM"},
                                           PictureCase{1033, u"hh:m:s t", u"07:5:9 P"},
                                           PictureCase{2052, u"tt h'点'mm'分'", u"下午 7点05分"},
                                           PictureCase{1033, u"HH'h'", u"19h"}));

// The edges of the twelve-hour clock: midnight and noon are 12, the morning has its own marker.
struct HourCase {
    int locale;
    const char16_t* value;
    const char16_t* picture;
    const char16_t* expected;
};

class HoursOfTheDay : public ::testing::TestWithParam<HourCase> {};

TEST_P(HoursOfTheDay, WriteTheClockAndMarker)
{
    CPXValueTimeFormat time;
    time.m_nLocale = GetParam().locale;
    time.m_strPicture = GetParam().picture;
    EXPECT_EQ(time.Apply(GetParam().value), CString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Edges, HoursOfTheDay,
                         ::testing::Values(HourCase{1033, u"00:00:00", u"h:mm tt", u"12:00 AM"},
                                           HourCase{1033, u"09:30:05", u"hh:mm:ss t", u"09:30:05 A"},
                                           HourCase{1033, u"11:59:59", u"h tt", u"11 AM"},
                                           HourCase{1033, u"12:00:00", u"h tt", u"12 PM"},
                                           HourCase{1033, u"23:59:59", u"h:m t", u"11:59 P"},
                                           HourCase{2052, u"08:05:00", u"tt h'点'mm'分'", u"上午 8点05分"}));

// --- number bases

struct ConvertCase {
    int direction, base, width;
    const char16_t* value;
    const char16_t* expected;
};

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, ChangesTheBase)
{
    const ConvertCase& c = GetParam();
    CPXValueConvertFormat f;
    f.m_nDirection = c.direction;
    f.m_nBase = c.base;
    f.m_nWidth = c.width;
    EXPECT_EQ(f.Apply(c.value), CString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, Convert,
                         ::testing::Values(ConvertCase{0, 2, 8, u"5", u"00000101"}, ConvertCase{0, 16, 0, u"255", u"ff"},
                                           ConvertCase{0, 16, 0, u"-1", u"ffffffff"},
                                           ConvertCase{0, 10, 4, u"-5", u"00-5"},
                                           ConvertCase{0, 36, 0, u"35", u"z"},
                                           ConvertCase{0, 8, 0, u"  12abc", u"14"},
                                           ConvertCase{0, 2, 0, u"x", u"0"},
                                           ConvertCase{1, 16, 0, u"ff", u"255"},
                                           ConvertCase{1, 16, 0, u"0x1F", u"31"},
                                           ConvertCase{1, 2, 0, u"1012", u"5"},
                                           ConvertCase{1, 16, 0, u"fffffffff", u"2147483647"}));

TEST(Convert, StoresTheClampedBase)
{
    CPXValueConvertFormat f;
    f.m_nBase = 40;
    EXPECT_EQ(f.Apply(u"35"), CString(u"z"));
    EXPECT_EQ(f.m_nBase, 36);
    f.m_nBase = 1;
    EXPECT_EQ(f.Apply(u"3"), CString(u"11"));
    EXPECT_EQ(f.m_nBase, 2);
}

// --- integers, floats, currency, percent

struct NumberCase {
    bool isFloat;
    int style, grouping, negativeOrder, decimalsCode, locale;
    const char16_t* value;
    const char16_t* expected;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, Format)
{
    const NumberCase& c = GetParam();
    CPXValueFloatFormat floatFormat;
    CPXValueIntegerFormat intFormat;
    CPXValueIntegerFormat& f = c.isFloat ? floatFormat : intFormat;
    f.m_nStyle = c.style;
    f.m_nGrouping = c.grouping;
    f.m_nNegativeOrder = c.negativeOrder;
    f.m_nDecimalsCode = c.decimalsCode;
    f.m_nLocale = c.locale;
    EXPECT_EQ(f.Apply(c.value), CString(c.expected)) << CString(c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Number, Numbers,
    ::testing::Values(NumberCase{false, 0, 1, 1, 1, 2048, u"1234567.6", u"1,234,568"},
                      NumberCase{false, 0, 1, 1, 1, 2048, u"1,234", u"1,234"},
                      NumberCase{false, 0, 0, 1, 1, 2048, u"1234", u"1234"},
                      NumberCase{false, 0, 1, 0, 1, 2048, u"-42", u"(42)"},
                      NumberCase{false, 0, 1, 4, 1, 2048, u"-42", u"42 -"},
                      NumberCase{false, 0, 1, 1, 7, 2048, u"2.5", u"3"},  // the integer format has no decimals
                      NumberCase{false, 0, 1, 1, 1, 2048, u"abc", u"0"},
                      NumberCase{false, 0, 1, 9, 1, 2048, u"1", u""},  // the formatter refuses the order
                      NumberCase{true, 0, 1, 1, 0, 2048, u"3.25", u"3.25"},
                      NumberCase{true, 0, 1, 1, 3, 2048, u"3.256", u"3.26"},
                      NumberCase{true, 0, 1, 1, 0, 2048, u"1234.5", u"1,234.5"},
                      NumberCase{true, 0, 1, 1, 4, 2048, u"-0.0001", u"0.000"},
                      NumberCase{true, 0, 1, 1, 0, 2048, u"0.1234567", u"0.123457"}));

INSTANTIATE_TEST_SUITE_P(
    Currency, Numbers,
    ::testing::Values(NumberCase{true, 1, 1, 0, 3, 1033, u"1234.5", u"($1,234.50)"},  // positive in parentheses too
                      NumberCase{true, 1, 1, 1, 3, 1033, u"1234.5", u"$1,234.50"},
                      NumberCase{true, 1, 1, 1, 3, 1033, u"-1234.5", u"-$1,234.50"},
                      NumberCase{true, 1, 1, 8, 3, 1033, u"-2", u"-2.00 $"},
                      NumberCase{true, 1, 1, 5, 3, 2052, u"3", u"3.00¥"},
                      NumberCase{false, 1, 1, 1, 1, 2057, u"12.4", u"£12"},
                      NumberCase{true, 1, 1, 1, 0, 1033, u"12.50", u"$12.5"},
                      NumberCase{true, 1, 1, 1, 3, 9999, u"1", u"?1.00"},
                      // a zero written with a minus is zero
                      NumberCase{true, 1, 1, 1, 3, 1033, u"-0", u"$0.00"},
                      NumberCase{false, 1, 1, 8, 1, 2057, u"-0.00", u"£0"},
                      NumberCase{true, 1, 1, 16, 3, 1033, u"1", u""}));

INSTANTIATE_TEST_SUITE_P(
    Percent, Numbers,
    ::testing::Values(NumberCase{true, 2, 1, 1, 0, 2048, u"0.125", u"12.5%"},
                      NumberCase{true, 2, 1, 1, 2, 2048, u"0.12345", u"12.3%"},
                      NumberCase{true, 2, 1, 1, 1, 2048, u"0.5", u"50%"},
                      NumberCase{true, 2, 1, 1, 3, 2048, u"0.12", u"12%"},
                      NumberCase{true, 2, 1, 1, 1, 2048, u"1,5", u"100%"},  // "," is not removed here
                      // beyond 32 bits the rounding still holds
                      NumberCase{true, 2, 1, 1, 1, 2048, u"123456789", u"12345678900%"},
                      NumberCase{true, 2, 1, 1, 3, 2048, u"98765432.1", u"9876543210%"},
                      // negative values round away from zero, as positive ones
                      NumberCase{true, 2, 1, 1, 2, 2048, u"-0.12346", u"-12.3%"},
                      NumberCase{true, 2, 1, 1, 1, 2048, u"-0.001", u"0%"},
                      // halves and the digit after the last kept go away from zero
                      NumberCase{true, 2, 1, 1, 1, 2048, u"0.125", u"13%"},
                      NumberCase{true, 2, 1, 1, 1, 2048, u"-0.125", u"-13%"},
                      NumberCase{true, 2, 1, 1, 2, 2048, u"0.12355", u"12.4%"},
                      NumberCase{false, 2, 1, 1, 1, 2048, u"0.5", u"0.5"},  // no percent for integers
                      NumberCase{true, 3, 1, 1, 1, 2048, u"0.5", u"0.5"}));

// --- exchange and replace

TEST(Exchange, FirstMatchingPatternWins)
{
    CPXValueExchangeFormat f;
    f.m_arrPatterns.Add(u"##-?");
    f.m_arrResults.Add(u"A");
    f.m_arrPatterns.Add(u"");
    f.m_arrResults.Add(u"B");
    EXPECT_EQ(f.Apply(u"12-x9"), CString(u"A"));
    EXPECT_EQ(f.Apply(u"1x"), CString(u"B"));
    CPXValueExchangeFormat none;
    none.m_strDefault = u"D";
    EXPECT_EQ(none.Apply(u"x"), CString(u"D"));
}

struct PatternCase {
    const char16_t* pattern;
    const char16_t* value;
    bool matches;
};

class ExchangePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ExchangePatterns, Match)
{
    EXPECT_EQ(CPXValueExchangeFormat::Matches(GetParam().pattern, GetParam().value), GetParam().matches)
        << CString(GetParam().pattern) << " / " << CString(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, ExchangePatterns,
                         ::testing::Values(PatternCase{u"\\##", u"#5", true}, PatternCase{u"\\##", u"55", false},
                                           PatternCase{u"@@", u"aZ", true}, PatternCase{u"@", u"é", false},
                                           PatternCase{u"_?", u" x", true}, PatternCase{u"?", u" ", false},
                                           PatternCase{u"  ", u"x", false}, PatternCase{u"a", u"abc", true},
                                           PatternCase{u"x\\", u"x\\", true}, PatternCase{u"x\\", u"xy", false},
                                           PatternCase{u"", u"", true},
                                           // "#" takes 0 to 9 and nothing beside them
                                           PatternCase{u"##", u"09", true}, PatternCase{u"#", u"/", false},
                                           PatternCase{u"#", u":", false}));

TEST(Replace, PairsApplyInOrder)
{
    CPXValueReplaceFormat f;
    f.m_arrSearch.Add(u"a");
    f.m_arrReplace.Add(u"b");
    f.m_arrSearch.Add(u"b");
    f.m_arrReplace.Add(u"c");
    f.m_arrSearch.Add(u"");
    f.m_arrReplace.Add(u"z");
    f.m_arrSearch.Add(u"unpaired");
    EXPECT_EQ(f.Apply(u"ab"), CString(u"cc"));
    EXPECT_EQ(f.Apply(u"unpaired"), CString(u"unpcired"));
}

// --- scripts

struct ScriptCase {
    const char16_t* language;
    const char16_t* script;
    int mode;
    const char16_t* value;
    const char16_t* expected;
};

class ScriptFormat : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptFormat, RunsOverTheValue)
{
    const ScriptCase& c = GetParam();
    CPXValueScriptFormat f;
    f.m_strLanguage = c.language;
    f.m_strScript = c.script;
    f.m_nMode = c.mode;
    EXPECT_EQ(f.Apply(c.value), CString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFormat,
    ::testing::Values(ScriptCase{u"VBScript", u"[curValue]*2", 0, u"5", u"10"},
                      ScriptCase{u"JScript", u"[curValue]*2", 0, u"5", u"10"},
                      ScriptCase{u"VBScript", u"\"Value\"=\"[curValue]\"", 0, u"Value", u"-1"},
                      ScriptCase{u"VBScript", u"\"Value\"=\"[curValue]\"", 0, u"Other", u"0"},
                      ScriptCase{u"VBScript", u"Function F()\nF = UCase(\"[curValue]\") & \"!\"\nEnd Function", 1,
                                 u"ok", u"OK!"},
                      ScriptCase{u"JScript", u"function f() { return '[curValue]'.length; }", 1, u"it's", u"4"},
                      ScriptCase{u"VBScript", u"[curValue] +", 0, u"1", u"Error: Expected expression, 1 +; in line 1"},
                      // data that looks like code stays a string
                      ScriptCase{u"JScript", u"'[curValue]'", 0, u"'+(function(){for(;;);})()+'",
                                 u"'+(function(){for(;;);})()+'"},
                      ScriptCase{u"VBScript", u"Len(\"[curValue]\")", 0, u"\" & 1 & \"", u"9"},
                      // the common text, number and date functions
                      ScriptCase{u"VBScript", u"\"[curValue]\" & Chr(13) & Chr(10) & Asc(\"A\")", 0, u"x",
                                 u"x\r\n65"},
                      ScriptCase{u"VBScript", u"\"<\" & LTrim(\" [curValue] \") & RTrim(\" [curValue] \") & \">\"", 0,
                                 u"a", u"<a  a>"},
                      ScriptCase{u"VBScript", u"Space(2) & String(3, \"*\") & String(2, 65) & StrReverse(\"[curValue]\")",
                                 0, u"abc", u"  ***AAcba"},
                      ScriptCase{u"VBScript", u"IsNumeric(\"[curValue]\") & IsNumeric(\"x[curValue]\")", 0, u"1.5",
                                 u"TrueFalse"},
                      ScriptCase{u"VBScript", u"Hex([curValue]) & \" \" & Oct([curValue]) & \" \" & Hex(-1)", 0, u"255",
                                 u"FF 377 FFFFFFFF"},
                      ScriptCase{u"VBScript", u"Year(DateSerial(2024, 14, 0)) & \"-\" & Month(DateSerial(2024, 14, 0)) & \"-\" & Day(DateSerial(2024, 14, 0))",
                                 0, u"", u"2025-1-31"},
                      ScriptCase{u"VBScript",
                                 u"Year(DateSerial([curValue], 0, 1)) & \"-\" & Month(DateSerial([curValue], 0, 1))", 0,
                                 u"24", u"2023-12"},
                      ScriptCase{u"VBScript", u"Year(DateSerial([curValue], 1, 1)) & Year(DateSerial(99, 1, 1))", 0, u"0",
                                 u"20001999"},
                      ScriptCase{u"VBScript", u"AscW(ChrW(256)) & String(2, \"ab\") & IsNumeric([curValue]) & (LTrim(Null) & \"|\")",
                                 0, u"7", u"256aaTrue|"},
                      ScriptCase{u"VBScript", u"Chr([curValue])", 0, u"256",
                                 u"Error: Invalid procedure call or argument, ; in line 1"},
                      ScriptCase{u"VBScript", u"DateSerial([curValue], 1, 1)", 0, u"10000",
                                 u"Error: Invalid procedure call or argument, ; in line 1"},
                      ScriptCase{u"VBScript", u"Asc(\"[curValue]\")", 0, u"",
                                 u"Error: Invalid procedure call or argument, ; in line 1"},
                      // Select Case: the first Case with an equal value, else Case Else
                      ScriptCase{u"VBScript",
                                 u"Function F()\nSelect Case \"[curValue]\"\nCase \"a\"\nF = 1\nCase \"b\", \"c\"\n"
                                 u"F = 2\nCase Else\nF = 3\nEnd Select\nEnd Function",
                                 1, u"c", u"2"},
                      ScriptCase{u"VBScript",
                                 u"Function F()\nSelect Case \"[curValue]\"\nCase \"a\"\nF = 1\nCase Else\n"
                                 u"If 1 = 1 Then\nF = \"else\"\nEnd If\nEnd Select\nEnd Function",
                                 1, u"z", u"else"},
                      ScriptCase{u"VBScript",
                                 u"Function F()\nF = \"none\"\nSelect Case [curValue] * 2\nCase 4: F = \"four\"\n"
                                 u"Case 6\nSelect Case 1\nCase 1\nF = \"six\"\nEnd Select\nEnd Select\nEnd Function",
                                 1, u"3", u"six"},
                      ScriptCase{u"VBScript", u"Function F()\nF = \"none\"\nSelect Case [curValue]\nCase 1\nF = 1\nEnd Select\nEnd Function",
                                 1, u"5", u"none"}));

TEST(ScriptFormat, DefaultsToAVBScriptComparison)
{
    const CPXValueScriptFormat f;
    EXPECT_EQ(f.m_strLanguage, CString(u"VBScript"));
    EXPECT_EQ(f.m_strScript, CString(u"\"Value\"=\"[curValue]\""));
    EXPECT_EQ(f.Apply(u"Value"), CString(u"-1"));
}

}  // namespace
