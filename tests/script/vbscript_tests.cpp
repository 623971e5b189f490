#include "scripthost.h"

#include <gtest/gtest.h>

namespace {

struct VbsCase {
    const char* expr;
    const char* expected;
};

class VbsExpression : public ::testing::TestWithParam<VbsCase> {};

TEST_P(VbsExpression, Evaluates)
{
    const VbsCase& c = GetParam();
    EXPECT_EQ(RunScriptText(u"VBScript", CString(c.expr), false), CString(c.expected)) << c.expr;
}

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
                      VbsCase{"CStr(12.5) & CStr(True)", "12.5True"}, VbsCase{"CInt(2.5) + CInt(3.5)", "6"},
                      VbsCase{"CLng(\"123\") + 1", "124"}, VbsCase{"CDbl(\"1,234.5\")", "1234.5"},
                      VbsCase{"Round(2.567, 2)", "2.57"}, VbsCase{"Round(2.5)", "2"}, VbsCase{"Int(-2.5)", "-3"},
                      VbsCase{"Fix(-2.5)", "-2"}, VbsCase{"Abs(-3)", "3"}, VbsCase{"Year(\"2024-03-05\")", "2024"},
                      VbsCase{"Month(\"2024-03-05\") * 100 + Day(\"2024-03-05\")", "305"},
                      VbsCase{"Year(Now) > 2000 And Year(Date) > 2000", "-1"},
                      VbsCase{"FormatNumber(1234567.891)", "1,234,567.89"},
                      VbsCase{"FormatNumber(-0.5, 1, 0)", "-.5"}, VbsCase{"FormatNumber(-2, 0, -1, -1)", "(2)"},
                      VbsCase{"FormatNumber(1234, 0, -1, 0, 0)", "1234"}));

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

CString RunCode(const CString& code)
{
    return RunScriptText(u"VBScript", code, true);
}

TEST(VBScript, StatementsOfAFunction)
{
    EXPECT_EQ(RunCode(u"Function F()\n  Dim i, s\n  For i = 1 To 10 Step 3\n    s = s & i & \",\"\n  Next\n"
                      u"  F = s\nEnd Function"),
              CString(u"1,4,7,10,"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim i\n  For i = 3 To 1 Step -1\n    F = F & i\n  Next i\nEnd Function"),
              CString(u"321"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n : n = 0\n  Do While n < 5\n    n = n + 1\n    If n = 3 Then Exit Do\n"
                      u"  Loop\n  F = n\nEnd Function"),
              CString(u"3"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n\n  Do\n    n = n + 2\n  Loop Until n >= 7\n  F = n\nEnd Function"),
              CString(u"8"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim n\n  While n < 4\n    n = n + 1\n  Wend\n  F = n\nEnd Function"),
              CString(u"4"));
    EXPECT_EQ(RunCode(u"Function F()\n  If 1 > 2 Then F = \"a\" Else F = \"b\"\nEnd Function"), CString(u"b"));
    EXPECT_EQ(RunCode(u"Function F()\n  F = 1\n  Exit Function\n  F = 2\nEnd Function"), CString(u"1"));
}

TEST(VBScript, ProceduresCallEachOther)
{
    EXPECT_EQ(RunCode(u"Function Fact(n)\n  If n <= 1 Then\n    Fact = 1\n  Else\n    Fact = n * Fact(n - 1)\n  End If\n"
                      u"End Function"),
              CString(u"Error: Wrong number of arguments or invalid property assignment: 'Fact', ; in line 0"));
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
    EXPECT_EQ(RunCode(u"Function F()\n  F = 1"), CString(u"Error: Expected 'End Function',   F = 1; in line 2"));
    EXPECT_EQ(RunCode(u"Function F()\n  Select Case 1\n  Case 1\n    F = 1"),
              CString(u"Error: Expected 'End',     F = 1; in line 4"));
    EXPECT_EQ(RunCode(u"Option Explicit\nFunction F()\n  F = y\nEnd Function"),
              CString(u"Error: Variable is undefined: 'y', ; in line 3"));
    EXPECT_EQ(RunCode(u"Function F()\n  Dim a, a\nEnd Function"), CString(u"Error: Name redefined: 'a', ; in line 2"));
    EXPECT_EQ(RunCode(u"Function F()\n  Set x = 1\nEnd Function"), CString(u"Error: Syntax error,   Set x = 1; in line 2"));
    EXPECT_EQ(RunCode(u"Function F()\n  vbCr = 1\nEnd Function"),
              CString(u"Error: Illegal assignment: 'vbCr', ; in line 2"));
}

TEST(VBScript, DeepRecursionIsRefused)
{
    EXPECT_EQ(RunCode(u"Function F()\n  F = F()\nEnd Function"), CString(u"Error: Out of stack space, ; in line 2"));
    CString nested(u'(', 1000);
    EXPECT_EQ(RunScriptText(u"VBScript", nested + u"1", false).Left(26), CString(u"Error: Out of stack space,"));
}

TEST(VBScript, StringsCannotGrowWithoutBound)
{
    EXPECT_EQ(RunCode(u"Function F()\n  Dim s : s = \"ab\"\n  Do\n    s = s & s\n  Loop\nEnd Function"),
              CString(u"Error: Out of memory, ; in line 4"));
}

}  // namespace
