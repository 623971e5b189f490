// Data values of any content put into scripts: fixed-seed values built from quotes, escapes,
// line breaks, NUL, lone surrogates and template or comment marks come back unchanged.
#include "scripthost.h"
#include "scriptliteral.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Code units that end or change literals, comments and templates in either language.
const std::u16string kUnits = std::u16string(u"\"'`\\${}/*\r\n\t&_ aZ09.-e+") + std::u16string(1, u'\0') +
                              u"\u2028\u2029\u00E9\u5317" + std::u16string(1, char16_t(0xD800)) +
                              std::u16string(1, char16_t(0xDC00));

std::vector<CString> Values(unsigned seed, int count)
{
    std::mt19937 gen(seed);
    std::vector<CString> out;
    for (int i = 0; i < count; ++i) {
        std::u16string v;
        const std::size_t n = gen() % 12;
        for (std::size_t k = 0; k < n; ++k)
            v += kUnits[gen() % kUnits.size()];
        out.emplace_back(v);
    }
    return out;
}

}  // namespace

TEST(ScriptValueDamage, JScriptStringsAndTemplatesGiveTheValueBack)
{
    for (const CString& value : Values(11u, 60)) {
        // Inside double and single quotes, a template, and as a code operand (where a value
        // that reads as a number is a number).
        for (const char16_t* place : {u"\"[v]\"", u"'[v]'", u"`[v]`", u"String([v])"}) {
            if (place[0] == u'S' && !CanonicalNumberText(value).IsEmpty())
                continue;
            const CString script = ScriptInsertValue(u"JScript", place, u"[v]", value);
            EXPECT_EQ(RunScriptText(u"JScript", script, false), value) << script;
        }
    }
}

TEST(ScriptValueDamage, JScriptValuesCompareEqualToThemselves)
{
    // Built the same way twice, a value equals itself: nothing of it became code.
    for (const CString& value : Values(12u, 60)) {
        const CString script = ScriptInsertValue(u"JScript", u"([v] === \"[v]\") && ('[v]' === `[v]`)", u"[v]", value);
        // True as a variant's text.
        EXPECT_EQ(RunScriptText(u"JScript", script, false), CString(u"-1")) << script;
    }
}

TEST(ScriptValueDamage, VBScriptStringsGiveTheValueBack)
{
    for (const CString& plain : Values(13u, 60)) {
        for (const char16_t* place : {u"\"[v]\"", u"Len(\"[v]\")"}) {
            const CString script = ScriptInsertValue(u"VBScript", place, u"[v]", plain);
            const CString result = RunScriptText(u"VBScript", script, false);
            const CString expected = place[0] == u'"' ? plain : CString::FromUtf8(std::to_string(plain.GetLength()));
            EXPECT_EQ(result, expected) << script;
        }
    }
}
