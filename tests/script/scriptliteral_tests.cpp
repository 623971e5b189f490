/*
 * Checks how a value is put into script text in place of a token, and that the script then treats
 * it as data. The InsertCase rows compare the produced text exactly, because the right form
 * depends on the language and on where the token stands: bare code, a string, a template, a
 * regular expression or a comment. The HostileCase rows go one step further and run the produced
 * script, comparing its result. A new quoting rule therefore needs a row of the first kind for its
 * spelling and one of the second for its effect.
 */
#include "scripthost.h"
#include "scriptliteral.h"

#include <gtest/gtest.h>

namespace {

struct InsertCase {
    const char* language;
    const char* script;
    const char* value;
    const char* expected;
};

class InsertValue : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertValue, WritesALiteralForThePlace)
{
    const InsertCase& c = GetParam();
    EXPECT_EQ(ScriptInsertValue(CString(c.language), CString::FromUtf8(c.script), u"[curValue]", CString::FromUtf8(c.value)),
              CString::FromUtf8(c.expected))
        << c.script;
}

// Bare numbers are normalized (007 gives 7, .5 gives 0.5), while text that is not wholly a number,
// even " 5" or nothing, becomes a quoted string. The parentheses in 1-(-3.5) matter: 1--3.5 would
// not parse. A slash after x is division, so 4 goes in bare there, but inside /.../ the value's
// own slash and dot are escaped.
INSTANTIATE_TEST_SUITE_P(
    JScript, InsertValue,
    ::testing::Values(InsertCase{"JScript", "[curValue]*2", "5", "5*2"},
                      InsertCase{"JScript", "[curValue]*2", "007", "7*2"},
                      InsertCase{"JScript", "1-[curValue]", "-3.5", "1-(-3.5)"},
                      InsertCase{"JScript", "[curValue]", ".5", "0.5"},
                      InsertCase{"JScript", "[curValue]", "1e3", "1E3"},
                      InsertCase{"JScript", "[curValue]", "12abc", "\"12abc\""},
                      InsertCase{"JScript", "[curValue]", " 5", "\" 5\""},
                      InsertCase{"JScript", "[curValue]", "", "\"\""},
                      InsertCase{"JScript", "\"Value\"==\"[curValue]\"", "a\"b\\c", "\"Value\"==\"a\\\"b\\\\c\""},
                      InsertCase{"JScript", "'[curValue]'", "it's\n", "'it\\'s\\n'"},
                      InsertCase{"JScript", "`[curValue]`", "${x}`", "`\\${x}\\``"},
                      InsertCase{"JScript", "/[curValue]/.test(s)", "a/b.c", "/a\\/b\\.c/.test(s)"},
                      InsertCase{"JScript", "x / [curValue] / 2", "4", "x / 4 / 2"},
                      InsertCase{"JScript", "// [curValue]\n[curValue]", "1", "// [curValue]\n1"},
                      InsertCase{"JScript", "/* [curValue] */ [curValue]", "1", "/* [curValue] */ 1"}));

// VBScript strings have no backslash escapes: a quote is doubled, and a line break has to leave
// the literal and be joined on as vbCr or vbLf. In bare code that joined expression is
// parenthesized so that it stays one operand.
INSTANTIATE_TEST_SUITE_P(
    VBScript, InsertValue,
    ::testing::Values(InsertCase{"VBScript", "[curValue]*2", "5", "5*2"},
                      InsertCase{"VBScript", "[curValue] & \"x\"", "-1", "(-1) & \"x\""},
                      InsertCase{"VBScript", "[curValue]", "a\"b", "\"a\"\"b\""},
                      InsertCase{"VBScript", "\"Value\"=\"[curValue]\"", "a\"b", "\"Value\"=\"a\"\"b\""},
                      InsertCase{"VBScript", "\"[curValue]\"", "a\r\nb", "\"a\" & vbCr & \"\" & vbLf & \"b\""},
                      InsertCase{"VBScript", "[curValue]", "a\nb", "(\"a\" & vbLf & \"b\")"},
                      InsertCase{"VBScript", "\"x\"\"[curValue]\"", "1", "\"x\"\"1\""},
                      InsertCase{"VBScript", "' [curValue]\n[curValue]", "1", "' [curValue]\n1"},
                      InsertCase{"VBScript", "Rem [curValue]\nx = [curValue]", "1", "Rem [curValue]\nx = 1"}));

TEST(InsertValues, FirstMatchingTokenWins)
{
    EXPECT_EQ(ScriptInsertValues(u"JScript", u"[a]+[b]+[a]", {{u"[a]", u"1"}, {u"[b]", u"x"}}), CString(u"1+\"x\"+1"));
}

// A value with quotes and code in it stays data: the script computes with it as a string.
struct HostileCase {
    const char* language;
    const char* script;
    const char* value;
    // The result of running the script, as text: a false comparison reads "0".
    const char* expected;
};

class HostileValue : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileValue, StaysData)
{
    const HostileCase& c = GetParam();
    const CString script = ScriptInsertValue(CString(c.language), CString::FromUtf8(c.script), u"[curValue]",
                                             CString::FromUtf8(c.value));
    EXPECT_EQ(RunScriptText(CString(c.language), script, false), CString::FromUtf8(c.expected)) << script;
}

// Lengths show that the whole value arrived: "+(globalThis.hacked=1)+" has 25 characters, its
// quotes included. The values with endless loops would not return if they ran as code.
INSTANTIATE_TEST_SUITE_P(
    Both, HostileValue,
    ::testing::Values(
        HostileCase{"JScript", "\"[curValue]\".length", "\"+(globalThis.hacked=1)+\"", "25"},
        HostileCase{"JScript", "'[curValue]'", "'; while(true){} '", "'; while(true){} '"},
        HostileCase{"JScript", "[curValue]", "1; while(true){}", "1; while(true){}"},
        HostileCase{"JScript", "`[curValue]`", "${(function(){for(;;){}})()}", "${(function(){for(;;){}})()}"},
        HostileCase{"JScript", "\"Value\"==\"[curValue]\"", "Value\"||\"1", "0"},
        HostileCase{"VBScript", "\"Value\"=\"[curValue]\"", "Value\" Or \"1\"=\"1", "0"},
        HostileCase{"VBScript", "Len(\"[curValue]\")", "\" & String(9) & \"", "17"},
        HostileCase{"VBScript", "[curValue]", "1\r\nDo\r\nLoop", "1\r\nDo\r\nLoop"},
        HostileCase{"VBScript", "\"[curValue]\"", "a\r\nb", "a\r\nb"}));

}  // namespace
