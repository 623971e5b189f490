/*
 * Runs short VBScript texts through RunScriptText and compares the text that comes back, so
 * results and failures alike are checked as strings. Tables of expressions feed one parameterised
 * test, which evaluates them with the last argument false; whole procedures go through RunCode or
 * ExpectResults, which pass true and get the result of the first procedure in the code. A script
 * failure is expected as text that begins with "Error:" and names a line, not as a C++ exception.
 * The tests share no state here, so their order does not matter.
 */
#include "scripthost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expression and the text its value must turn into. As text is compared, its form matters: a
// Boolean that is the whole result is expected as -1 or 0, so Not True gives "0", while a Boolean
// joined to something by & shows as True or False.
struct VbsCase {
    // VBScript source inside a C++ literal, so quotes are escaped twice over: \" is the quote
    // VBScript sees, and \"\" within a VBScript string stands for one quote character in its
    // value.
    const char* expr;
    const char* expected;
};

// The fixture holds nothing of its own and just ties the parameter type to the test below. The
// tables that follow instantiate it under different prefixes; a prefix used twice would define the
// same generated names twice and not compile. Within a table gtest numbers the cases by position,
// so a case inserted in the middle shifts the numbers of those after it.
class VbsExpression : public ::testing::TestWithParam<VbsCase> {};

TEST_P(VbsExpression, Evaluates)
{
    const VbsCase& c = GetParam();
    // The false asks for the text to be evaluated as an expression rather than run as code with
    // procedures. The expression is streamed into the failure message because gtest has no printer
    // for VbsCase and would show the parameter as raw bytes.
    EXPECT_EQ(RunScriptText(u"VBScript", CString(c.expr), false), CString(c.expected)) << c.expr;
}

// Precedence is pinned by cases whose value changes if it slips. -2 ^ 2 is -(2 ^ 2) = -4, yet an
// exponent may carry its own sign, so 2 ^ -1 is 0.5. Subtraction runs left to right: (10 - 2) - 3
// = 5, not 11. Mod takes the sign of the left operand: -7 = 3 * -2 - 1. And works on bits: 6 And 3
// is 110 and 011, which leaves 010, or 2. In the last case & must bind before =, or vbCr would be
// joined to the outcome of a comparison.
INSTANTIATE_TEST_SUITE_P(
    Operators, VbsExpression,
    ::testing::Values(VbsCase{"1 + 2 * 3", "7"}, VbsCase{"(1 + 2) * 3", "9"}, VbsCase{"-2 ^ 2", "-4"},
                      VbsCase{"2 ^ -1", "0.5"}, VbsCase{"7 / 2", "3.5"}, VbsCase{"7 \\ 2", "3"},
                      VbsCase{"-7 Mod 3", "-1"}, VbsCase{"10 - 2 - 3", "5"}, VbsCase{"\"1\" + 2", "3"},
                      VbsCase{"\"a\" + \"b\"", "ab"}, VbsCase{"1 & 2", "12"}, VbsCase{"\"say \"\"hi\"\"\"", "say \"hi\""},
                      VbsCase{"1 < 2 And 2 < 3", "-1"}, VbsCase{"1 > 2 Or Not 1 > 2", "-1"}, VbsCase{"Not True", "0"},
                      VbsCase{"6 And 3", "2"}, VbsCase{"5 = \"5\"", "-1"}, VbsCase{"\"abc\" < \"abd\"", "-1"},
                      VbsCase{"\"B\" = \"b\"", "0"}, VbsCase{"2147483647 + 1", "2147483648"},
                      VbsCase{"&HFF", "255"}, VbsCase{"1.5E3", "1500"}, VbsCase{"Empty + 1", "1"},
                      VbsCase{"Null & \"x\"", "x"}, VbsCase{"vbCr & vbLf = vbCrLf", "-1"}));

// CInt and Round take a half to the even neighbour, so CInt(2.5) + CInt(3.5) is 2 + 4 = 6 and
// Round(2.5) is 2. Int goes down and Fix goes towards zero, which shows on negatives: -3 against
// -2 for -2.5. InStr with a start still counts positions from the front of the string, hence 6 for
// a search from 4. The switches of FormatNumber after the digits drop the leading zero ("-.5"),
// put negatives in parentheses ("(2)") and drop the grouping ("1234"). Year(Now) is compared with
// a bound because the clock moves.
INSTANTIATE_TEST_SUITE_P(
    Builtins, VbsExpression,
    ::testing::Values(VbsCase{"Len(\"abc\")", "3"}, VbsCase{"Left(\"abcdef\", 2)", "ab"},
                      VbsCase{"Right(\"abcdef\", 10)", "abcdef"}, VbsCase{"Mid(\"abcdef\", 2, 3)", "bcd"},
                      VbsCase{"Mid(\"abcdef\", 5)", "ef"}, VbsCase{"Mid(\"abc\", 9)", ""},
                      VbsCase{"UCase(\"abc\") & LCase(\"DEF\")", "ABCdef"}, VbsCase{"Trim(\"  a b  \")", "a b"},
                      VbsCase{"InStr(\"abcabc\", \"c\")", "3"}, VbsCase{"InStr(4, \"abcabc\", \"c\")", "6"},
                      VbsCase{"InStr(1, \"ABC\", \"b\", 1)", "2"}, VbsCase{"InStr(\"abc\", \"x\")", "0"},
                      VbsCase{"Replace(\"a-b-c\", \"-\", \"+\")", "a+b+c"},
                      VbsCase{"Replace(\"a-b-c\", \"-\", \"\", 1, 1)", "ab-c"},
                      // From a start on (what lies before it is left out, the last one too), in either case, none past the end.
                      VbsCase{"Replace(\"abcabc\", \"b\", \"-\", 3) & \"|\" & Replace(\"aXbx\", \"x\", \"-\", 1, -1, 1) & \"|\" & "
                              "Replace(\"aXbx\", \"x\", \"-\", 1, -1, 0) & \"|\" & Replace(\"abc\", \"b\", \"-\", 9) & \"|\" & "
                              "Replace(\"abab\", \"b\", \"-\", 2, 0) & \"|\" & Replace(\"abc\", \"c\", \"-\", 3)",
                              "ca-c|a-b-|aXb-||bab|-"},
                      VbsCase{"CStr(12.5) & CStr(True)", "12.5True"}, VbsCase{"CInt(2.5) + CInt(3.5)", "6"},
                      VbsCase{"CLng(\"123\") + 1", "124"}, VbsCase{"CDbl(\"1,234.5\")", "1234.5"},
                      VbsCase{"Round(2.567, 2)", "2.57"}, VbsCase{"Round(2.5)", "2"}, VbsCase{"Int(-2.5)", "-3"},
                      VbsCase{"Fix(-2.5)", "-2"}, VbsCase{"Abs(-3)", "3"}, VbsCase{"Year(\"2024-03-05\")", "2024"},
                      VbsCase{"Month(\"2024-03-05\") * 100 + Day(\"2024-03-05\")", "305"},
                      VbsCase{"Year(Now) > 2000 And Year(Date) > 2000", "-1"},
                      VbsCase{"FormatNumber(1234567.891)", "1,234,567.89"},
                      VbsCase{"FormatNumber(-0.5, 1, 0)", "-.5"}, VbsCase{"FormatNumber(-2, 0, -1, -1)", "(2)"},
                      VbsCase{"FormatNumber(1234, 0, -1, 0, 0)", "1234"}));

// CDate yields a real date, so adding 1 moves it by a day and it still prints as a date. A plain
// number does not count for IsDate, though Date does. CBool(3) must become True first: -1 And -1
// is -1, where a bare 3 would leave 3. The VarType digits run together and read 0, 1, 3, 5, 7, 8,
// 11; the whole number 1 therefore reports 3, the value of vbLong in the constants case below.
INSTANTIATE_TEST_SUITE_P(
    ConversionsAndTests, VbsExpression,
    ::testing::Values(VbsCase{"CDbl(\"2.5\") + 1", "3.5"}, VbsCase{"CBool(\"true\") And CBool(3)", "-1"},
                      VbsCase{"CBool(0)", "0"}, VbsCase{"CDate(\"2026-02-03\") + 1", "2/4/2026"},
                      VbsCase{"CDate(\"March 5, 2024 14:30\")", "3/5/2024 2:30:00 PM"},
                      VbsCase{"IsDate(\"2024-02-29\") & IsDate(\"2023-02-29\") & IsDate(12) & IsDate(Date)",
                              "TrueFalseFalseTrue"},
                      VbsCase{"IsEmpty(Empty) & IsEmpty(\"\") & IsNull(Null) & IsNull(0)", "TrueFalseTrueFalse"},
                      VbsCase{"VarType(Empty) & VarType(Null) & VarType(1) & VarType(1.5) & VarType(Date) & "
                              "VarType(\"a\") & VarType(True)",
                              "01357811"},
                      // The named constants, family by family.
                      VbsCase{"vbUseSystemDayOfWeek & vbSunday & vbMonday & vbTuesday & vbWednesday & vbThursday & "
                              "vbFriday & vbSaturday & \"|\" & vbUseSystem & vbFirstJan1 & vbFirstFourDays & "
                              "vbFirstFullWeek & \"|\" & vbGeneralDate & vbLongDate & vbShortDate & vbLongTime & "
                              "vbShortTime & \"|\" & vbBinaryCompare & vbTextCompare & \"|\" & vbEmpty & vbNull & "
                              "vbInteger & vbLong & vbSingle & vbDouble & vbDate & vbString & vbBoolean",
                              "01234567|0123|01234|01|0123457811"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, VbsExpression,
    ::testing::Values(VbsCase{"Int(-2.1) & \" \" & Fix(-2.9) & \" \" & Int(2.9) & \" \" & Fix(2.9)", "-3 -2 2 2"},
                      VbsCase{"Round(3.5) & \" \" & Round(-2.5) & \" \" & Round(0.125, 2)", "4 -2 0.12"},
                      VbsCase{"CLng(-1.5) & \" \" & CLng(-2.5)", "-2 -2"},
                      VbsCase{"Sgn(-0.1) & Sgn(0) & Sgn(7)", "-101"}, VbsCase{"Sqr(2.25)", "1.5"},
                      VbsCase{"FormatNumber(0.456, 1)", "0.5"}, VbsCase{"FormatPercent(0.1234)", "12.34%"},
                      VbsCase{"FormatPercent(-0.5, 0, -1, -1)", "(50%)"},
                      VbsCase{"FormatPercent(12.5, 1)", "1,250.0%"},
                      VbsCase{"IsNull(Int(Null)) And IsNull(Round(Null)) And IsNull(Abs(Null))", "-1"}));

// DateDiff counts boundaries crossed, not time passed: 31 December to 1 January is one year. "w"
// is the exception and counts whole weeks, so 13 days give 1. DateAdd cuts the day to the month's
// length (31 January plus a month is 28 February), whereas DateSerial carries it over (30 February
// 2024 is 1 March). Before day zero, 30 December 1899, the fraction of a date number still runs
// forward in the day: 29 December 06:00 is -1.25, and an hour more must give 07:00, which plain
// addition of 1/24 would turn into 05:00.
INSTANTIATE_TEST_SUITE_P(
    DatesAndTimes, VbsExpression,
    ::testing::Values(VbsCase{"#1/2/2026# + 1 & \" \" & VarType(#2026-01-31 14:30#) & \" \" & Month(#2/3/2026#)", "1/3/2026 7 2"},
                      VbsCase{"DateDiff(\"d\", #12/24/2026#, #1/1/2027#) & (#3/1/2026# > #2/28/2026#)", "8True"},
                      VbsCase{"#2/30/2026#", "Error: Syntax error, #2/30/2026#; in line 1"},
                      VbsCase{"#1/2/2026", "Error: Syntax error, #1/2/2026; in line 1"},
                      VbsCase{"DateAdd(\"m\", 1, \"2026-01-31\")", "2/28/2026"},
                      VbsCase{"DateAdd(\"m\", 1, \"2024-01-31\")", "2/29/2024"},
                      VbsCase{"DateAdd(\"yyyy\", 1, \"2024-02-29\")", "2/28/2025"},
                      VbsCase{"DateAdd(\"q\", -1, \"2026-01-15\")", "10/15/2025"},
                      VbsCase{"DateAdd(\"d\", 30, \"2026-12-15\")", "1/14/2027"},
                      VbsCase{"DateAdd(\"ww\", 2, \"2026-02-20\")", "3/6/2026"},
                      VbsCase{"DateAdd(\"h\", 5, \"2026-03-01 22:00\")", "3/2/2026 3:00:00 AM"},
                      VbsCase{"DateAdd(\"n\", -90, \"2026-03-01 00:30\")", "2/28/2026 11:00:00 PM"},
                      VbsCase{"DateAdd(\"h\", 1, \"1899-12-29 06:00\")", "12/29/1899 7:00:00 AM"},
                      VbsCase{"DateDiff(\"yyyy\", \"2025-12-31\", \"2026-01-01\")", "1"},
                      VbsCase{"DateDiff(\"m\", \"2025-11-30\", \"2026-02-01\")", "3"},
                      VbsCase{"DateDiff(\"q\", \"2025-03-31\", \"2025-04-01\")", "1"},
                      VbsCase{"DateDiff(\"d\", \"2024-02-28\", \"2024-03-01\")", "2"},
                      VbsCase{"DateDiff(\"d\", \"2026-01-02 01:00\", \"2026-01-01 23:00\")", "-1"},
                      VbsCase{"DateDiff(\"w\", \"2026-01-01\", \"2026-01-14\")", "1"},
                      VbsCase{"DateDiff(\"ww\", \"2026-01-03\", \"2026-01-04\")", "1"},
                      // Weeks that begin on a Monday: Sunday the 4th and Monday the 5th lie in two.
                      VbsCase{"DateDiff(\"ww\", \"2026-01-04\", \"2026-01-05\") & DateDiff(\"ww\", \"2026-01-04\", \"2026-01-05\", vbMonday)",
                              "01"},
                      VbsCase{"DateDiff(\"h\", \"2026-01-01 10:59\", \"2026-01-01 11:01\")", "1"},
                      // The second date before the first: each unit counts back.
                      VbsCase{"DateDiff(\"yyyy\", \"2026-01-01\", \"2025-12-31\") & \" \" & DateDiff(\"q\", \"2025-04-01\", \"2025-03-31\") & "
                              "\" \" & DateDiff(\"m\", \"2026-02-01\", \"2025-11-30\") & \" \" & DateDiff(\"w\", \"2026-01-14\", \"2026-01-01\")",
                              "-1 -1 -3 -1"},
                      VbsCase{"DateDiff(\"ww\", \"2026-01-04\", \"2026-01-03\") & \" \" & DateDiff(\"ww\", \"2026-01-11\", \"2026-01-04\") & \" \" & "
                              "DateDiff(\"ww\", \"2026-01-05\", \"2026-01-04\", vbMonday)",
                              "-1 -1 -1"},
                      VbsCase{"DateDiff(\"h\", \"2026-01-01 11:01\", \"2026-01-01 10:59\") & \" \" & DateDiff(\"s\", \"2026-01-02\", \"2026-01-01\")",
                              "-1 -86400"},
                      VbsCase{"DateDiff(\"s\", \"2026-01-01\", \"2026-01-02\")", "86400"},
                      VbsCase{"DatePart(\"q\", \"2026-08-01\") & DatePart(\"y\", \"2024-12-31\")", "3366"},
                      VbsCase{"DatePart(\"ww\", \"2026-01-04\") & \" \" & DatePart(\"ww\", \"2027-01-01\", vbMonday, vbFirstFourDays)",
                              "2 53"},
                      // 2026 begins on a Thursday: its first full week starts on Sunday the 4th.
                      VbsCase{"DatePart(\"ww\", \"2026-01-04\", vbSunday, vbFirstFullWeek) & \" \" & "
                              "DatePart(\"ww\", \"2026-01-10\", vbSunday, vbFirstFullWeek)",
                              "1 1"},
                      VbsCase{"DatePart(\"w\", \"2026-01-05\", vbMonday)", "1"},
                      VbsCase{"DatePart(\"yyyy\", \"2026-03-04 05:06:07\") & \"-\" & DatePart(\"m\", \"2026-03-04 05:06:07\") & \"-\" & "
                              "DatePart(\"d\", \"2026-03-04 05:06:07\") & \" \" & DatePart(\"h\", \"2026-03-04 05:06:07\") & \":\" & "
                              "DatePart(\"n\", \"2026-03-04 05:06:07\") & \":\" & DatePart(\"s\", \"2026-03-04 05:06:07\")",
                              "2026-3-4 5:6:7"},
                      VbsCase{"DateDiff(\"n\", \"2026-01-01 10:59:59\", \"2026-01-01 11:00:00\") & DateDiff(\"n\", \"2026-01-01 11:00:00\", "
                              "\"2026-01-01 10:00:00\")",
                              "1-60"},
                      VbsCase{"Weekday(\"2026-01-04\") & Weekday(\"2026-01-04\", vbMonday) & Weekday(\"2026-01-04\", 0)", "171"},
                      VbsCase{"Hour(\"2026-01-01 14:05:09\") & Minute(\"14:05:09\") & Second(\"14:05:09\")", "1459"},
                      VbsCase{"DateSerial(2024, 2, 30) & \" \" & DateSerial(2026, 13, 1)", "3/1/2024 1/1/2027"},
                      // Two-digit years, and months and days that carry backwards.
                      VbsCase{"DateSerial(29, 1, 1) & \" \" & DateSerial(30, 1, 1) & \" \" & DateSerial(2026, -12, 1) & \" \" & "
                              "DateSerial(2026, 3, 0)",
                              "1/1/2029 1/1/1930 12/1/2024 2/28/2026"},
                      VbsCase{"TimeSerial(14, 90, 0)", "3:30:00 PM"}, VbsCase{"TimeSerial(25, 0, 0)", "12/31/1899 1:00:00 AM"},
                      VbsCase{"MonthName(2) & MonthName(12, True)", "FebruaryDec"},
                      VbsCase{"WeekdayName(1) & WeekdayName(1, True, vbMonday)", "SundayMon"},
                      VbsCase{"vbUseSystemDayOfWeek & \" \" & vbUseSystem & \" \" & vbUseDefault", "0 0 -2"},
                      VbsCase{"FormatDateTime(\"2026-01-02 15:04:05\")", "1/2/2026 3:04:05 PM"},
                      VbsCase{"FormatDateTime(\"2026-01-02 15:04:05\", vbLongDate)", "Friday, January 2, 2026"},
                      VbsCase{"FormatDateTime(\"2026-01-02 15:04:05\", 2) & \"|\" & FormatDateTime(\"2026-01-02 15:04:05\", 3) & "
                              "\"|\" & FormatDateTime(\"2026-01-02 09:04:05\", vbShortTime)",
                              "1/2/2026|3:04:05 PM|09:04"},
                      VbsCase{"Time >= 0 And Time < 1 And Timer >= 0 And Timer < 86400", "-1"},
                      // Timer counts the seconds since local midnight, as Time tells the hour (a second
                      // apart at most, or a day less one when midnight falls between the two).
                      VbsCase{"Abs(Timer - Time * 86400) < 2 Or Abs(Timer - Time * 86400) > 86398", "-1"},
                      VbsCase{"IsNull(DateAdd(\"d\", 1, Null)) And IsNull(DateDiff(\"d\", Null, Date)) And IsNull(Year(Null)) "
                              "And IsNull(Weekday(Null))",
                              "-1"}));

// A binary compare goes by character code, so "a" (97) sorts after "B" (66) and gives 1; a text
// compare ignores case and gives -1. InStrRev searches backwards from its start, with -1 for the
// end, but reports the position from the front: in "a.b.c" it finds 4 from the end, 2 from 3, and
// 0 from 1. An empty search text is found at the start itself, 3 for "abc", and a start past the
// end finds nothing, so that case reads "430".
INSTANTIATE_TEST_SUITE_P(
    StringComparisons, VbsExpression,
    ::testing::Values(VbsCase{"StrComp(\"a\", \"B\") & StrComp(\"a\", \"B\", vbTextCompare) & StrComp(\"b\", \"b\")", "1-10"},
                      VbsCase{"IsNull(StrComp(Null, \"a\"))", "-1"},
                      VbsCase{"StrComp(\"a\", \"B\", vbBinaryCompare) & vbTrue & vbFalse & vbUseDefault", "1-10-2"},
                      VbsCase{"InStrRev(\"a.b.c\", \".\") & InStrRev(\"a.b.c\", \".\", 3) & InStrRev(\"a.b.c\", \".\", 1)", "420"},
                      VbsCase{"InStrRev(\"aXbx\", \"x\", -1, 1) & InStrRev(\"abc\", \"\") & InStrRev(\"abc\", \"c\", 9)", "430"},
                      // Only a text compare finds the other case.
                      VbsCase{"InStrRev(\"axbX\", \"x\") & InStrRev(\"axbX\", \"x\", -1, vbBinaryCompare) & "
                              "InStrRev(\"aXbc\", \"x\", -1, vbTextCompare) & InStrRev(\"aXbc\", \"x\")",
                              "2220"}));

// Codes that choose a mode are range checked, and the cases use a value just outside: 8 for a
// first weekday, 4 for a first week, 5 for a date format, 2 or -1 for a compare mode. Overflow is
// kept apart from a bad argument: a DateDiff in seconds from year 100 to 9999 is some 312 thousand
// million and does not fit 32 bits, while DateAdd with 8000 years from 2026 would land in 10026,
// past the last year, and counts as an invalid call.
INSTANTIATE_TEST_SUITE_P(
    ErrorsOfBuiltins, VbsExpression,
    ::testing::Values(VbsCase{"CDbl(\"abc\")", "Error: Type mismatch, ; in line 1"},
                      VbsCase{"CBool(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"CDate(\"2023-02-29\")", "Error: Type mismatch, ; in line 1"},
                      VbsCase{"Sqr(-1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Sqr(4, 9)", "Error: Wrong number of arguments or invalid property assignment: 'Sqr', ; in line 1"},
                      VbsCase{"DateAdd(\"x\", 1, Date)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateAdd(\"yyyy\", 8000, \"2026-01-01\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateDiff(\"d\", Date)", "Error: Wrong number of arguments or invalid property assignment: 'DateDiff', ; in line 1"},
                      VbsCase{"DatePart(\"d\", Date, 8)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateDiff(\"d\", Date, Date, 1, 4)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"MonthName(13)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"FormatDateTime(Date, 5)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"StrComp(\"a\", \"b\", 2)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Split(\"a,b\", \",\", -1, 2)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Filter(Array(\"a\"), \"a\", True, -1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"InStrRev(\"abc\", \"b\", 0)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"TimeSerial(40000, 0, 0)", "Error: Overflow, ; in line 1"},
                      VbsCase{"TimeSerial(1, 2)", "Error: Wrong number of arguments or invalid property assignment: 'TimeSerial', ; in line 1"},
                      VbsCase{"DateSerial(2026, 1)", "Error: Wrong number of arguments or invalid property assignment: 'DateSerial', ; in line 1"},
                      VbsCase{"Time(1)", "Error: Wrong number of arguments or invalid property assignment: 'Time', ; in line 1"},
                      VbsCase{"Weekday(\"2026-01-04\", vbMonday, 1)",
                              "Error: Wrong number of arguments or invalid property assignment: 'Weekday', ; in line 1"},
                      VbsCase{"DateDiff(\"s\", DateSerial(100, 1, 1), DateSerial(9999, 12, 31))", "Error: Overflow, ; in line 1"},
                      VbsCase{"DateAdd(\"d\", 1, \"9999-12-31\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"StrReverse(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"Chr(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"Asc(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"DateSerial(2026, Null, 1)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"TimeSerial(1, 2, Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"CDate(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"FormatDateTime(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"Chr(256)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"ChrW(-32769)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Asc(\"\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Space(-1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"String(2, \"\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      // Null is refused before any other argument is looked at.
                      VbsCase{"TimeSerial(40000, Null, 0)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"DateSerial(\"x\", 1, Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"FormatDateTime(Null, 9)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"DatePart(\"x\", Date)", "Error: Invalid procedure call or argument, ; in line 1"}));

// Numbers past the last or before the first day a date can hold.
INSTANTIATE_TEST_SUITE_P(
    DatesOutOfRange, VbsExpression,
    ::testing::Values(VbsCase{"Year(3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Month(-700000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Hour(3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Weekday(-700000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateAdd(\"d\", 1, 3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateDiff(\"d\", 0, 3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateDiff(\"d\", -700000, 0)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DatePart(\"d\", 3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"FormatDateTime(3000000)", "Error: Invalid procedure call or argument, ; in line 1"},
                      // The first and the last year a sum of years or months may reach, and one past each.
                      VbsCase{"DateAdd(\"yyyy\", -1926, \"2026-03-04\") & \" \" & DateAdd(\"m\", 1, \"9999-11-30\") & \" \" & "
                              "DateAdd(\"q\", -1, DateSerial(100, 4, 1))",
                              "3/4/100 12/30/9999 1/1/100"},
                      VbsCase{"DateAdd(\"yyyy\", -1927, \"2026-03-04\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateAdd(\"m\", -1, DateSerial(100, 1, 31))", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateAdd(\"m\", 2, \"9999-11-30\")", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateAdd(\"d\", -1, DateSerial(100, 1, 2)) & \" \" & DateAdd(\"d\", 1, \"9999-12-30\")", "1/1/100 12/31/9999"},
                      VbsCase{"DateAdd(\"d\", -1, DateSerial(100, 1, 1))", "Error: Invalid procedure call or argument, ; in line 1"},
                      // The first and the last year DateSerial reaches, also by months carried, and one past
                      // each; days carried past the first or the last date are refused too.
                      VbsCase{"DateSerial(100, 1, 1) & \" \" & DateSerial(9999, 12, 31) & \" \" & DateSerial(99, 13, 1) & \" \" & "
                              "DateSerial(10000, 0, 1)",
                              "1/1/100 12/31/9999 1/1/2000 12/1/9999"},
                      VbsCase{"DateSerial(10000, 1, 1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateSerial(100, 0, 1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateSerial(9999, 13, 1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateSerial(9999, 12, 32)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"DateSerial(100, 1, 0)", "Error: Invalid procedure call or argument, ; in line 1"}));

// Hex and Oct show a negative number as its 32-bit pattern: -1 is eight F digits, and in octal a 3
// followed by ten 7s, since 32 bits are ten groups of three and two left over. Brackets and bars
// around the trimmed and reversed strings make blanks and empty results visible. Empty counts as
// numeric, being usable as 0, while Null does not.
INSTANTIATE_TEST_SUITE_P(
    CharactersAndCodes, VbsExpression,
    ::testing::Values(VbsCase{"Hex(255) & \" \" & Oct(8) & \" \" & Hex(-1) & \" \" & Oct(-1)", "FF 10 FFFFFFFF 37777777777"},
                      VbsCase{"Asc(\"Ab\") & \" \" & AscW(\"b\") & \" \" & Chr(72) & ChrW(105)", "65 98 Hi"},
                      VbsCase{"\"[\" & LTrim(\"  a b  \") & \"][\" & RTrim(\"  a b  \") & \"][\" & LTrim(\"  \") & RTrim(\"  \") & \"]\"",
                              "[a b  ][  a b][]"},
                      VbsCase{"StrReverse(\"abc\") & \"|\" & StrReverse(\"\") & \"|\"", "cba||"},
                      VbsCase{"IsNumeric(\"12.5\") & IsNumeric(\"x\") & IsNumeric(Empty) & IsNumeric(Null) & IsNumeric(True)",
                              "TrueFalseTrueFalseTrue"}));

// Null in, Null out: the functions that pass Null on rather than refuse it.
INSTANTIATE_TEST_SUITE_P(
    NullPassesThrough, VbsExpression,
    ::testing::Values(VbsCase{"IsNull(Space(Null)) & IsNull(String(Null, \"a\")) & IsNull(String(2, Null))", "TrueTrueTrue"},
                      VbsCase{"IsNull(Hex(Null)) & IsNull(Oct(Null)) & IsNull(InStrRev(Null, \"a\")) & IsNull(InStrRev(\"a\", Null))",
                              "TrueTrueTrueTrue"},
                      VbsCase{"IsNull(Hour(Null)) & IsNull(Minute(Null)) & IsNull(DatePart(\"d\", Null)) & "
                              "IsNull(DateDiff(\"d\", Date, Null))",
                              "TrueTrueTrueTrue"},
                      VbsCase{"String(3, 65) & String(2, \"xy\") & \"|\" & Space(2) & \"|\"", "AAAxx|  |"},
                      VbsCase{"\"[\" & Space(0) & String(0, \"a\") & \"]\"", "[]"},
                      VbsCase{"IsNull(Len(Null)) & IsNull(Left(Null, 1)) & IsNull(Right(Null, 1)) & IsNull(Mid(Null, 1))",
                              "TrueTrueTrueTrue"},
                      VbsCase{"IsNull(UCase(Null)) & IsNull(LCase(Null)) & IsNull(Trim(Null)) & IsNull(LTrim(Null)) & "
                              "IsNull(RTrim(Null))",
                              "TrueTrueTrueTrueTrue"}));

INSTANTIATE_TEST_SUITE_P(
    ArrayBuiltins, VbsExpression,
    ::testing::Values(VbsCase{"UBound(Split(\"a,b,c\", \",\")) & UBound(Split(\"\")) & UBound(Array())", "2-1-1"},
                      VbsCase{"Join(Split(\"a b  c\"), \"|\")", "a|b||c"},
                      VbsCase{"Join(Split(\"a,b,c\", \",\", 2), \"|\") & \"/\" & UBound(Split(\"a,b\", \",\", 0))", "a|b,c/-1"},
                      VbsCase{"Join(Split(\"aXbxc\", \"x\"), \",\") & \"/\" & Join(Split(\"aXbxc\", \"x\", -1, 1), \",\")",
                              "aXb,c/a,b,c"},
                      VbsCase{"Join(Split(\"abc\", \"\"), \",\") & \"/\" & Join(Split(\",a,\", \",\"), \"+\")", "abc/+a+"},
                      VbsCase{"Join(Array(1, \"x\", True, Empty, Null), \"-\") & \"/\" & Join(Array(\"a\", \"b\"))", "1-x-True--/a b"},
                      VbsCase{"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"AN\", True, 1), \",\") & \"/\" & "
                              "Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"a\", False), \",\")",
                              "Banana/cherry"},
                      VbsCase{"Join(Filter(Split(\"ab,cd,ba\", \",\"), \"b\"), \"+\")", "ab+ba"},
                      VbsCase{"IsArray(Array()) & IsArray(\"a\") & VarType(Array(1)) & LBound(Array(1))", "TrueFalse82040"},
                      VbsCase{"UBound(5)", "Error: Type mismatch: 'UBound', ; in line 1"},
                      VbsCase{"UBound(Array(1), 2)", "Error: Subscript out of range, ; in line 1"},
                      VbsCase{"Array(1) & \"x\"", "Error: Type mismatch, ; in line 1"},
                      VbsCase{"Array(1, 2)", "Error: Type mismatch, ; in line 0"},
                      VbsCase{"Split(\"a\", \",\", -2)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Join(\"a\")", "Error: Type mismatch: 'Join', ; in line 1"}));

// Zero divisors differ by operator and dividend: 0/0 is an overflow, 5 Mod 0 a division by zero.
// CInt refuses 40000 because its range ends at 32767. From "1 +" on the cases fail while the text
// is being read, which is why their messages quote it; the ones before fail while it runs.
INSTANTIATE_TEST_SUITE_P(
    Errors, VbsExpression,
    ::testing::Values(VbsCase{"0/0", "Error: Overflow, ; in line 1"},
                      VbsCase{"5 Mod 0", "Error: Division by zero, ; in line 1"},
                      VbsCase{"\"abc\" * 2", "Error: Type mismatch, ; in line 1"},
                      VbsCase{"CInt(40000)", "Error: Overflow, ; in line 1"},
                      VbsCase{"Left(\"abc\", -1)", "Error: Invalid procedure call or argument, ; in line 1"},
                      VbsCase{"Len(1, 2)", "Error: Wrong number of arguments or invalid property assignment: 'Len', ; in line 1"},
                      VbsCase{"CStr(Null)", "Error: Invalid use of Null, ; in line 1"},
                      VbsCase{"1 +", "Error: Expected expression, 1 +; in line 1"},
                      VbsCase{"(1 + 2", "Error: Expected ')', (1 + 2; in line 1"},
                      VbsCase{"1 2", "Error: Expected end of statement, 1 2; in line 1"},
                      VbsCase{"a.b", "Error: Object required, a.b; in line 1"},
                      VbsCase{"x Is Nothing", "Error: Operator not supported: 'Is', x Is Nothing; in line 1"},
                      VbsCase{"[Name]", "Error: Invalid character, [Name]; in line 1"}));

// A string may hold 16777216 characters: each builder reaches that length and refuses one more.
INSTANTIATE_TEST_SUITE_P(
    LongestStrings, VbsExpression,
    ::testing::Values(VbsCase{"Len(Space(16777216)) & Len(String(16777216, \"a\"))", "1677721616777216"},
                      VbsCase{"Space(16777217)", "Error: Out of memory, ; in line 1"},
                      VbsCase{"String(16777217, \"a\")", "Error: Out of memory, ; in line 1"},
                      VbsCase{"Len(Space(16777215) & \"a\")", "16777216"},
                      VbsCase{"Space(16777216) & \"a\"", "Error: Out of memory, ; in line 1"},
                      VbsCase{"Len(Join(Array(Space(16777216), \"\"), \"\"))", "16777216"},
                      VbsCase{"Join(Array(Space(16777216), \"a\"), \"\")", "Error: Out of memory, ; in line 1"},
                      VbsCase{"Len(Replace(Space(16777215) & \"x\", \"x\", \"y\"))", "16777216"},
                      VbsCase{"Replace(Space(16777215) & \"x\", \"x\", \"yz\")", "Error: Out of memory, ; in line 1"}));

// Every built-in counts its arguments: one too many, or one too few where it needs two or more.
TEST(VBScript, BuiltinsRefuseAWrongNumberOfArguments)
{
    // The arguments are plain numbers even where a built-in wants an array, an interval name or a
    // string. UBound(1, 2, 3) or DateAdd(1, 2) would fail on their values too, so the list also
    // demands that the count is checked before any value is looked at. Add a call here, one
    // argument over or under, whenever a built-in gains or loses an optional argument.
    static const char* const kCalls[] = {
        "IsArray(1, 2)", "UBound(1, 2, 3)", "LBound(1, 2, 3)", "Split(1, 2, 3, 4, 5)", "Join(1, 2, 3)",
        "Filter(1, 2, 3, 4, 5)", "Filter(1)", "Left(1, 2, 3)", "Right(1)", "Mid(1, 2, 3, 4)", "Mid(1)",
        "UCase(1, 2)", "LCase(1, 2)", "Trim(1, 2)", "LTrim(1, 2)", "RTrim(1, 2)", "StrReverse(1, 2)", "Chr(1, 2)",
        "ChrW(1, 2)", "Asc(1, 2)", "AscW(1, 2)", "Space(1, 2)", "String(1, 2, 3)", "String(1)", "IsNumeric(1, 2)",
        "Hex(1, 2)", "Oct(1, 2)", "InStr(1, 2, 3, 4, 5)", "InStr(1)", "Replace(1, 2, 3, 4, 5, 6, 7)", "Replace(1, 2)",
        "CStr(1, 2)", "CInt(1, 2)", "CLng(1, 2)", "CDbl(1, 2)", "Round(1, 2, 3)", "Int(1, 2)", "Fix(1, 2)",
        "Abs(1, 2)", "Now(1)", "Date(1)", "DateSerial(1, 2, 3, 4)", "Year(1, 2)", "Month(1, 2)", "Day(1, 2)",
        "FormatNumber(1, 2, 3, 4, 5, 6)", "FormatPercent(1, 2, 3, 4, 5, 6)", "CBool(1, 2)", "CDate(1, 2)",
        "IsDate(1, 2)", "IsEmpty(1, 2)", "IsNull(1, 2)", "VarType(1, 2)", "Sgn(1, 2)", "Timer(1)",
        "TimeSerial(1, 2, 3, 4)", "Hour(1, 2)", "Minute(1, 2)", "Second(1, 2)", "Weekday(1, 2, 3)",
        "MonthName(1, 2, 3)", "WeekdayName(1, 2, 3, 4)", "DateAdd(1, 2, 3, 4)", "DateAdd(1, 2)",
        "DateDiff(1, 2, 3, 4, 5, 6)", "DatePart(1, 2, 3, 4, 5)", "DatePart(1)", "FormatDateTime(1, 2, 3)",
        "StrComp(1, 2, 3, 4)", "StrComp(1)", "InStrRev(1, 2, 3, 4, 5)", "InStrRev(1)"};
    for (const char* call : kCalls) {
        const std::string text(call);
        // The name is whatever stands before the first parenthesis, "DateAdd" for "DateAdd(1, 2)".
        // It must be spelled here with the same capitals as in the engine's message, because the
        // comparison below is exact.
        const CString name = CString(text.substr(0, text.find('(')).c_str());
        EXPECT_EQ(RunScriptText(u"VBScript", CString(call), false),
                  u"Error: Wrong number of arguments or invalid property assignment: '" + name + u"', ; in line 1")
            << call;
    }
}

// Runs code that holds procedures and returns the first one's result as text, or the error text.
// The first procedure is started without arguments, so a helper that takes parameters has to stand
// below it. Statements outside procedures have run by then, which lets a case prepare a global for
// the procedure to read.
CString RunCode(const CString& code)
{
    return RunScriptText(u"VBScript", code, true);
}

// Holds bare pointers to literals, so a brace list of cases needs no CString until a case is run.
struct CodeCase {
    // The \n in the literal ends a script line, and lines count from 1, so adding a line to a
    // script shifts the number in its expected error.
    const char16_t* code;
    const char16_t* expected;  // the first procedure's result
};

// Runs the cases in order and goes on after a mismatch, since EXPECT_EQ does not leave the
// function. A failure is reported at the one line in this loop whatever the case, so the streamed
// script is what tells the cases apart; it is turned into UTF-8 because gtest messages are narrow
// text.
void ExpectResults(std::initializer_list<CodeCase> cases)
{
    for (const CodeCase& c : cases)
        EXPECT_EQ(RunCode(CString(c.code)), CString(c.expected)) << CString(c.code).ToUtf8();
}

// Loops and exits, checked through the value left behind. A script returns a value by assigning to
// its function's name, and a variable not yet assigned is Empty, which acts as "" in a join and as
// 0 in a sum.
TEST(VBScript, StatementsOfAFunction)
{
    // The upper bound belongs to the loop: from 1 by steps of 3 the counter reaches 10 exactly and
    // still runs the body. s starts as Empty, so the first pass joins 1 to nothing.
    EXPECT_EQ(RunCode(u"Function F()\n  Dim i, s\n  For i = 1 To 10 Step 3\n    s = s & i & \",\"\n  Next\n"
                      u"  F = s\nEnd Function"),
              CString(u"1,4,7,10,"));
    // F on the right side of its own assignment reads the result built so far; without parentheses
    // it is not a call. A negative step has to turn the end test round, or the loop from 3 to 1
    // would end before its first pass.
    EXPECT_EQ(RunCode(u"Function F()\n  Dim i\n  For i = 3 To 1 Step -1\n    F = F & i\n  Next i\nEnd Function"),
              CString(u"321"));
    // The loop condition alone would let n reach 5; Exit Do leaves at 3, and the statement after
    // Loop still runs. The colon lets two statements share a line.
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n : n = 0\n  Do While n < 5\n    n = n + 1\n    If n = 3 Then Exit Do\n"
                      u"  Loop\n  F = n\nEnd Function"),
              CString(u"3"));
    // The condition stands at the end and is tested after the body: n goes 2, 4, 6, 8, and 8 is
    // the first value that meets it.
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n\n  Do\n    n = n + 2\n  Loop Until n >= 7\n  F = n\nEnd Function"),
              CString(u"8"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n\n  While n < 4\n    n = n + 1\n  Wend\n  F = n\nEnd Function"),
              CString(u"4"));
    // An If with its statement on the same line is complete there and takes no End If, with or
    // without an Else.
    EXPECT_EQ(RunCode(u"Function F()\n  If 1 > 2 Then F = \"a\" Else F = \"b\"\nEnd Function"), CString(u"b"));
    // Exit Function keeps the value assigned so far, so 1 comes back and the assignment after it
    // is not reached.
    EXPECT_EQ(RunCode(u"Function F()\n  F = 1\n  Exit Function\n  F = 2\nEnd Function"), CString(u"1"));
}

TEST(VBScript, ProceduresCallEachOther)
{
    EXPECT_EQ(RunCode(u"Function Fact(n)\n  If n <= 1 Then\n    Fact = 1\n  Else\n    Fact = n * Fact(n - 1)\n  End If\n"
                      u"End Function"),
              CString(u"Error: Wrong number of arguments or invalid property assignment: 'Fact', ; in line 0"));
    // Main stands first to be the entry point, and it can call Fact although that is defined
    // further down. Inside Fact the bare name on the left sets the result while Fact(n - 1) calls
    // again, each call with its own n: 10 * 9 * ... * 1 = 3628800.
    EXPECT_EQ(RunCode(u"Function Main()\n  Main = Fact(10)\nEnd Function\nFunction Fact(n)\n  If n <= 1 Then\n"
                      u"    Fact = 1\n  Else\n    Fact = n * Fact(n - 1)\n  End If\nEnd Function"),
              CString(u"3628800"));
    // arguments pass by reference unless ByVal
    EXPECT_EQ(RunCode(u"Function Main()\n  Dim a, b\n  a = 1 : b = 1\n  Bump a, b\n  Main = a & \"/\" & b\n"
                      u"End Function\nSub Bump(x, ByVal y)\n  x = x + 1\n  y = y + 1\nEnd Sub"),
              CString(u"2/1"));
    // global statements run when the code is added
    EXPECT_EQ(RunCode(u"Dim g\ng = 5\nFunction F()\n  F = g * 2\nEnd Function"), CString(u"10"));
}

TEST(VBScript, ErrorsOfStatements)
{
    EXPECT_EQ(RunCode(u"Function F()\n  If 1 Then\n    F = 1\nEnd Function"),
              CString(u"Error: Expected 'If', End Function; in line 4"));
    // When the source runs out inside a block, there is no offending word, and the error falls on
    // the last line there is. Its leading blanks are kept in the quoted text, which accounts for
    // the extra spaces after the comma.
    EXPECT_EQ(RunCode(u"Function F()\n  F = 1"), CString(u"Error: Expected 'End Function',   F = 1; in line 2"));
    EXPECT_EQ(RunCode(u"Function F()\n  Select Case 1\n  Case 1\n    F = 1"),
              CString(u"Error: Expected 'End',     F = 1; in line 4"));
    // An undefined name under Option Explicit is a run-time error raised when the name is used, as
    // the blank source part shows. On Error Resume Next can therefore catch it, which the table of
    // error numbers further down relies on.
    EXPECT_EQ(RunCode(u"Option Explicit\nFunction F()\n  F = y\nEnd Function"),
              CString(u"Error: Variable is undefined: 'y', ; in line 3"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim a, a\nEnd Function"), CString(u"Error: Name redefined: 'a', ; in line 2"));
    // Set with a value that is no object is refused while the source is read, so its message
    // quotes the line.
    EXPECT_EQ(RunCode(u"Function F()\n  Set x = 1\nEnd Function"), CString(u"Error: Syntax error,   Set x = 1; in line 2"));
    // An expression ends with its line: the parser must not look for the missing operand in the
    // End Function below.
    EXPECT_EQ(RunCode(u"Function F()\n  Foo (1 +\nEnd Function"), CString(u"Error: Expected expression,   Foo (1 +; in line 2"));
    // The built-in constants live among the names a script can see, but they refuse assignment.
    // Otherwise one script line could change what vbCr means in the rest of the code.
    EXPECT_EQ(RunCode(u"Function F()\n  vbCr = 1\nEnd Function"),
              CString(u"Error: Illegal assignment: 'vbCr', ; in line 2"));
    // Only Err has members: a dot after another name, or Err without one, is no call of Err.
    EXPECT_EQ(RunCode(u"Function F()\n  a.Clear\nEnd Function"), CString(u"Error: Object required,   a.Clear; in line 2"));
    // Err alone can be read as the error number, but as a statement with an argument it is treated
    // as a call that takes none.
    EXPECT_EQ(RunCode(u"Function F()\n  Err 1\nEnd Function"),
              CString(u"Error: Wrong number of arguments or invalid property assignment: 'Err', ; in line 2"));
}

TEST(VBScript, BranchesOfBlocks)
{
    // The loops drive one block through several values, so that a single string shows which branch
    // ran for which value. In the first case 1 to 5 give a, b, a, e, e, where 3 shows that a Case
    // may list several values.
    ExpectResults({
        {u"Function F()\n  Dim i\n  For i = 1 To 5\n    Select Case i\n    Case 1, 3\n      F = F & \"a\"\n    Case 2\n"
         u"      F = F & \"b\"\n    Case Else\n      F = F & \"e\"\n    End Select\n  Next\nEnd Function",
         u"abaee"},
        // No Case holds the value and there is no Case Else; Null equals no value.
        {u"Function F()\n  F = \"-\"\n  Select Case 4\n  Case 1, 2\n    F = \"x\"\n  End Select\n  Select Case Null\n"
         u"  Case Null\n    F = F & \"n\"\n  Case Else\n    F = F & \"e\"\n  End Select\nEnd Function",
         u"-e"},
        {u"Function F()\n  Dim i\n  For i = 1 To 3\n    If i = 1 Then\n      F = F & \"one\"\n    ElseIf i = 2 Then\n"
         u"      F = F & \"two\"\n    Else\n      F = F & \"many\"\n    End If\n  Next\nEnd Function",
         u"onetwomany"},
    });
}

// Each statement that opens a block ends its line: a word after it is refused, not taken into the block.
TEST(VBScript, BlockHeadersEndTheirLine)
{
    // The stray word is mostly a name that could begin a statement of its own. If a header did not
    // insist on the end of its line, "For i = 1 To 2 i" would pass as a loop whose body calls i,
    // and the slip would go unnoticed. ElseIf is held to the same rule, so it has no one-line
    // form, unlike a plain If.
    ExpectResults({
        {u"Function F() x\nEnd Function", u"Error: Expected end of statement, Function F() x; in line 1"},
        {u"Function F()\nEnd Function x", u"Error: Expected end of statement, End Function x; in line 2"},
        {u"Function F()\n  For Each v In Array(1) v\n  Next\nEnd Function",
         u"Error: Expected end of statement,   For Each v In Array(1) v; in line 2"},
        {u"Function F()\n  For i = 1 To 2 i\n  Next\nEnd Function", u"Error: Expected end of statement,   For i = 1 To 2 i; in line 2"},
        {u"Function F()\n  For i = 1 To 5 Step 2 i\n  Next\nEnd Function",
         u"Error: Expected end of statement,   For i = 1 To 5 Step 2 i; in line 2"},
        {u"Function F()\n  While i < 1 i\n  Wend\nEnd Function", u"Error: Expected end of statement,   While i < 1 i; in line 2"},
        {u"Function F()\n  Do While i < 1 i\n  Loop\nEnd Function", u"Error: Expected end of statement,   Do While i < 1 i; in line 2"},
        {u"Function F()\n  Do i\n  Loop\nEnd Function", u"Error: Expected end of statement,   Do i; in line 2"},
        {u"Function F()\n  Select Case 1 i\n  End Select\nEnd Function", u"Error: Expected end of statement,   Select Case 1 i; in line 2"},
        {u"Function F()\n  If 0 Then\n    F = 1\n  ElseIf 1 Then F = 2\n  End If\nEnd Function",
         u"Error: Expected end of statement,   ElseIf 1 Then F = 2; in line 4"},
    });
}

// Bounds in Dim and ReDim are highest indexes counted from 0, so a(1) has two elements. An array
// declared with bounds is fixed: Erase blanks its elements but keeps the bounds, and ReDim is
// refused. One declared with empty parentheses or made by ReDim is dynamic: Erase takes its bounds
// away, and UBound then fails until it is sized again.
TEST(VBScript, Arrays)
{
    // The order of elements explains the rule on ReDim Preserve. With the first index fastest,
    // m(1, 2) is element 1 + 2 * 2 = 5 counted from 0, before and after the last dimension grows
    // from 2 to 3, so the elements kept stay in place. Growing the first dimension would shift
    // them, and m(2, 1) after m(1, 1) is refused. The -1 bound gives an array without elements,
    // and -2 is out of range. The split loop stops at 4 + 5 = 9, leaving v at 5, hence "9 5".
    ExpectResults({
        // Each name of a declaration gets its own bounds.
        {u"Function F()\n  Dim a(1), b(2), c\n  ReDim d(3), e(4)\n  F = UBound(a) & UBound(b) & IsEmpty(c) & UBound(d) & UBound(e)\n"
         u"End Function",
         u"12True34"},
        {u"Function F()\n  Dim a(2), i\n  a(0) = \"x\" : a(2) = 3\n  For i = 0 To UBound(a)\n    F = F & \"[\" & a(i) & \"]\"\n"
         u"  Next\nEnd Function",
         u"[x][][3]"},
        // The first index runs fastest; ReDim Preserve keeps the elements of a grown last dimension.
        {u"Function F()\n  ReDim m(1, 2)\n  m(1, 2) = 5 : m(0, 1) = 7\n  ReDim Preserve m(1, 3)\n  m(1, 3) = 9\n"
         u"  F = UBound(m, 1) & UBound(m, 2) & m(0, 1) & m(1, 2) & m(1, 3) & m(0, 3)\nEnd Function",
         u"13759"},
        {u"Function F()\n  Dim m(1, 2), i, j, v\n  For i = 0 To 1\n    For j = 0 To 2\n      m(i, j) = i & j\n    Next\n  Next\n"
         u"  For Each v In m\n    F = F & v & \" \"\n  Next\nEnd Function",
         u"00 10 01 11 02 12 "},
        // An assignment copies an array; a sub changes its caller's array only by reference.
        {u"Function F()\n  Dim a, b\n  a = Array(1, 2)\n  b = a\n  b(0) = \"x\"\n  SetFirst a, b\n"
         u"  F = Join(a, \",\") & \"/\" & Join(b, \",\")\nEnd Function\n"
         u"Sub SetFirst(x, ByVal y)\n  x(1) = 9 : y(1) = 8\nEnd Sub",
         u"1,9/x,2"},
        {u"Function F()\n  Dim v, n\n  For Each v In Split(\"4;5;6\", \";\")\n    n = n + CInt(v)\n    If n > 8 Then Exit For\n"
         u"  Next\n  F = n & \" \" & v\nEnd Function",
         u"9 5"},
        {u"Function F()\n  Dim a()\n  ReDim a(1)\n  a(0) = \"k\"\n  ReDim Preserve a(3)\n  a(3) = \"z\"\n  F = Join(a, \".\")\n"
         u"  ReDim a(0)\n  F = F & \"|\" & Join(a, \".\") & IsEmpty(a(0))\nEnd Function",
         u"k...z|True"},
        {u"Function F()\n  Dim a(1)\n  a(0) = 1\n  Erase a\n  F = UBound(a) & IsEmpty(a(0))\nEnd Function", u"1True"},
        // A dynamic array not sized yet, or erased, holds no element to walk.
        {u"Function F()\n  Dim a(), v, n\n  n = 0\n  For Each v In a\n    n = n + 1\n  Next\n  ReDim a(1)\n  Erase a\n"
         u"  For Each v In a\n    n = n + 1\n  Next\n  F = n\nEnd Function",
         u"0"},
        {u"Function F()\n  ReDim b(4)\n  Erase b\n  F = UBound(b)\nEnd Function", u"Error: Subscript out of range, ; in line 4"},
        {u"Function F()\n  Dim p\n  p = Parts(\"ab-cd\")\n  F = p(0) & p(1) & UBound(p)\nEnd Function\n"
         u"Function Parts(s)\n  Dim t\n  t = Split(s, \"-\")\n  t(0) = UCase(t(0))\n  Parts = t\nEnd Function",
         u"ABcd1"},
        {u"Option Explicit\nFunction F()\n  ReDim r(2)\n  r(2) = 1\n  F = UBound(r) & r(2)\nEnd Function", u"21"},
        {u"Function F()\n  Dim a(2)\n  F = a(3)\nEnd Function", u"Error: Subscript out of range: '[number: 3]', ; in line 3"},
        {u"Function F()\n  Dim a(2)\n  a(-1) = 0\nEnd Function", u"Error: Subscript out of range: '[number: -1]', ; in line 3"},
        {u"Function F()\n  Dim a(2, 2)\n  F = a(1)\nEnd Function", u"Error: Subscript out of range, ; in line 3"},
        {u"Function F()\n  Dim a(2)\n  ReDim a(3)\nEnd Function", u"Error: This array is fixed or temporarily locked, ; in line 3"},
        {u"Function F()\n  Dim a()\n  F = UBound(a)\nEnd Function", u"Error: Subscript out of range, ; in line 3"},
        {u"Function F()\n  ReDim m(1, 1)\n  ReDim Preserve m(2, 1)\nEnd Function", u"Error: Subscript out of range, ; in line 3"},
        {u"Function F()\n  Dim x\n  x = 1\n  x(0) = 2\nEnd Function", u"Error: Type mismatch: 'x', ; in line 4"},
        {u"Function F()\n  Dim x\n  x = 1\n  F = x(0)\nEnd Function", u"Error: Type mismatch: 'x', ; in line 4"},
        // An element of a name never declared: refused as undefined where declarations are required.
        {u"Function F()\n  q(0) = 1\nEnd Function", u"Error: Type mismatch: 'q', ; in line 2"},
        {u"Option Explicit\nFunction F()\n  q(0) = 1\nEnd Function", u"Error: Variable is undefined: 'q', ; in line 3"},
        {u"Function F()\n  ReDim a(-1)\n  F = UBound(a)\n  ReDim a(-2)\nEnd Function", u"Error: Subscript out of range, ; in line 4"},
        {u"Function F()\n  Dim v\n  For Each v In \"abc\"\n  Next\nEnd Function", u"Error: Object not a collection, ; in line 3"},
        {u"Function F()\n  Dim big(2000000)\nEnd Function", u"Error: Out of memory, ; in line 2"},
        {u"Function F()\n  ReDim m(1000, 1000, 1000)\nEnd Function", u"Error: Out of memory, ; in line 2"},
        {u"Function F()\n  Dim a(1\nEnd Function", u"Error: Expected ')',   Dim a(1; in line 2"},
        {u"Function F()\n  ReDim a\nEnd Function", u"Error: Expected '(',   ReDim a; in line 2"},
    });
}

// Resuming is checked through what Err holds afterwards and which statements still ran. An error
// stays in Err until something clears it, so the scripts read it at once and clear it before the
// next one; a case that forgot to would show the number of an earlier error.
TEST(VBScript, OnErrorResumeNext)
{
    // Err alone stands for Err.Number, so "If Err" is true after a failure. A second On Error
    // Resume Next empties Err: 11 and then 0 read as "110". Err.Raise takes numbers from 1 to
    // 65535 and refuses 0 and 65536; without a description it falls back on "Unknown runtime
    // error". Without On Error Resume Next a raised error ends the script with its description. In
    // messages the members appear in lower case, as in 'Err.raise', however the script spells
    // them.
    ExpectResults({
        {u"Function F()\n  On Error Resume Next\n  x = 1 / 0\n  F = Err.Number & \" \" & Err.Description & \" \" & Err.Source\n"
         u"End Function",
         u"11 Division by zero Microsoft VBScript runtime error"},
        {u"Function F()\n  On Error Resume Next\n  x = CLng(\"a\")\n  If Err Then F = \"caught \" & Err\n  Err.Clear\n"
         u"  F = F & \" \" & Err.Number & \"[\" & Err.Description & \"]\"\nEnd Function",
         u"caught 13 0[]"},
        // The error ends the called sub; its caller goes on with its next statement.
        {u"Dim g\nFunction F()\n  On Error Resume Next\n  Part\n  F = g & \" \" & Err.Number\nEnd Function\n"
         u"Sub Part()\n  g = \"in\"\n  Dim a(1)\n  a(5) = 1\n  g = \"past\"\nEnd Sub",
         u"in 9"},
        // Each run-time error has its number.
        {u"Option Explicit\nFunction F()\n  Dim x, v, q, a(1), b(1)\n  On Error Resume Next\n"
         u"  x = Sqr(-1) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = CInt(40000) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = Space(2000000000) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = a(5) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  ReDim b(2) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = 1 / 0 : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = \"a\" * 2 : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = CStr(Null) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = Len(1, 2) : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  For Each v In \"abc\" : Next : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  x = y : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  vbCr = 1 : F = F & Err.Number & \" \" : Err.Clear\n"
         u"  Dim q : F = F & Err.Number\nEnd Function",
         u"5 6 7 9 10 11 13 94 450 451 500 501 1041"},
        {u"Function F()\n  On Error Resume Next\n  Err.Raise 1000, \"Label\", \"Bad code\"\n"
         u"  F = Err.Number & Err.Source & Err.Description\nEnd Function",
         u"1000LabelBad code"},
        {u"Function F()\n  On Error Resume Next\n  Err.Raise 1000, \"Label\"\n"
         u"  F = Err.Number & Err.Source & Err.Description\nEnd Function",
         u"1000LabelUnknown runtime error"},
        {u"Function F()\n  Err.Raise 1000, \"Label\", \"Bad code\"\nEnd Function", u"Error: Bad code, ; in line 2"},
        // The members of Err count their arguments as the built-ins do.
        {u"Function F()\n  Err.Raise\nEnd Function",
         u"Error: Wrong number of arguments or invalid property assignment: 'Err.raise', ; in line 2"},
        {u"Function F()\n  Err.Raise 1000, \"a\", \"b\", 4\nEnd Function",
         u"Error: Wrong number of arguments or invalid property assignment: 'Err.raise', ; in line 2"},
        {u"Function F()\n  Err.Clear 1\nEnd Function",
         u"Error: Wrong number of arguments or invalid property assignment: 'Err.clear', ; in line 2"},
        {u"Function F()\n  F = Err.Number(1)\nEnd Function",
         u"Error: Wrong number of arguments or invalid property assignment: 'Err.number', ; in line 2"},
        {u"Function F()\n  F = Err.Source(1)\nEnd Function",
         u"Error: Wrong number of arguments or invalid property assignment: 'Err.source', ; in line 2"},
        {u"Function F()\n  Err.Raise 0\nEnd Function", u"Error: Invalid procedure call or argument, ; in line 2"},
        {u"Function F()\n  Err.Raise 65536\nEnd Function", u"Error: Invalid procedure call or argument, ; in line 2"},
        {u"Function F()\n  Err.Raise 65535\nEnd Function", u"Error: Unknown runtime error, ; in line 2"},
        {u"Function F()\n  On Error Resume Next\n  x = 1 / 0\n  F = Err.Number\n  On Error Resume Next\n  F = F & Err.Number\nEnd Function",
         u"110"},
        {u"Function F()\n  On Error Resume Next\n  x = 1 / 0\n  On Error GoTo 0\n  y = 1 / 0\nEnd Function",
         u"Error: Division by zero, ; in line 5"},
        // A sub's own On Error does not reach its caller.
        {u"Function F()\n  Quiet\n  F = 1 / 0\nEnd Function\nSub Quiet()\n  On Error Resume Next\n  x = 1 / 0\nEnd Sub",
         u"Error: Division by zero, ; in line 3"},
        {u"Function F()\n  On Error GoTo Handler\nEnd Function", u"Error: Syntax error,   On Error GoTo Handler; in line 2"},
        {u"Function F()\n  F = Err.Line\nEnd Function",
         u"Error: Object doesn't support this property or method,   F = Err.Line; in line 2"},
        {u"Function F()\n  Err.Reset\nEnd Function",
         u"Error: Object doesn't support this property or method,   Err.Reset; in line 2"},
    });
}

// Each limit of the engine holds at its value and refuses one past it: elements of an array, its
// dimensions, the depth of calls and of nested expressions (two levels for each parenthesis).
TEST(VBScript, LimitsHoldAtTheirValueAndRefuseOneMore)
{
    // Builds a list of n bounds of 0, such as "0, 0, 0" for 3. A dimension with the bound 0 has
    // one element, so however many there are, the array holds a single element, and the limit on
    // dimensions is met without touching the one on elements. n must be at least 1.
    const auto zeros = [](int n) {
        CString s(u"0");
        // Starts at 1 because the string already holds the first zero.
        for (int i = 1; i < n; ++i)
            s += u", 0";
        return s;
    };
    const auto calls = [](int n) {
        return CString(u"Function F()\n  F = R(") + CString::FromUtf8(std::to_string(n)) +
               u")\nEnd Function\nFunction R(n)\n  If n > 0 Then R = R(n - 1) + 1 Else R = 0\nEnd Function";
    };
    // Puts n parentheses around a 1, correctly closed, so that depth is the sole thing that can be
    // wrong with the expression.
    const auto nested = [](int n) { return CString(u'(', n) + u"1" + CString(u')', n); };
    // The element limit is on the product of the dimensions: a(1048575) has 1048576 elements and
    // passes, while m(1023, 1024) has 1024 * 1025 = 1049600 and is refused although neither
    // dimension is large. The strings are CString and not literals, since several are put together
    // from the helpers above.
    const struct {
        CString code;
        // Handed on as the last argument of RunScriptText: true for code with procedures, false
        // for a bare expression. The parenthesis cases use false, and being refused while the text
        // is read, their error quotes the whole expression.
        bool bFunction;
        CString expected;
    } kCases[] = {
        {u"Function F()\n  ReDim a(1048575)\n  F = UBound(a)\nEnd Function", true, u"1048575"},
        {u"Function F()\n  ReDim a(1048576)\nEnd Function", true, u"Error: Out of memory, ; in line 2"},
        {u"Function F()\n  ReDim m(1023, 1024)\nEnd Function", true, u"Error: Out of memory, ; in line 2"},
        {u"Function F()\n  ReDim m(" + zeros(60) + u")\n  F = UBound(m, 60)\nEnd Function", true, u"0"},
        {u"Function F()\n  ReDim m(" + zeros(61) + u")\nEnd Function", true, u"Error: Subscript out of range, ; in line 2"},
        {calls(198), true, u"198"},
        {calls(199), true, u"Error: Out of stack space, ; in line 5"},
        {nested(99), false, u"1"},
        {nested(100), false, u"Error: Out of stack space, " + nested(100) + u"; in line 1"},
    };
    // Only the first 80 characters go into the failure message; the generated scripts can be far
    // longer, 201 characters for 100 parentheses.
    for (const auto& c : kCases)
        EXPECT_EQ(RunScriptText(u"VBScript", c.code, c.bFunction), c.expected) << c.code.Left(80).ToUtf8();
}

// Runaway nesting must end in an ordinary script error. If depth were not counted, recursion in
// the script or in the reading of an expression could use up the stack of the process and take the
// test program down with it.
TEST(VBScript, DeepRecursionIsRefused)
{
    // The empty parentheses make F() a call; F alone would just read the result so far. With no
    // condition to stop it, the recursion ends at the limit on calls, in the line that makes the
    // call.
    EXPECT_EQ(RunCode(u"Function F()\n  F = F()\nEnd Function"), CString(u"Error: Out of stack space, ; in line 2"));
    // The parentheses are left open on purpose. Depth has to be refused on the way in, before the
    // parser can reach the 1 and complain of a missing ')'.
    CString nested(u'(', 1000);
    // Compares the first 26 characters, the exact length of the expected text, because the message
    // goes on to quote the long source.
    EXPECT_EQ(RunScriptText(u"VBScript", nested + u"1", false).Left(26), CString(u"Error: Out of stack space,"));
}

TEST(VBScript, StringsCannotGrowWithoutBound)
{
    EXPECT_EQ(RunCode(u"Function F()\n  Dim s : s = \"ab\"\n  Do\n    s = s & s\n  Loop\nEnd Function"),
              CString(u"Error: Out of memory, ; in line 4"));
}

}  // namespace
