/*
 * Exercises CString from outside through GoogleTest, one group of tests per area: formatting,
 * UTF-8 and code page 1252 conversion, extraction, tokenizing, searching, editing, case,
 * comparison and raw buffer access. Where many inputs share one rule, a table of input and
 * expected text is built first and a loop then checks it, with SCOPED_TRACE naming the failing
 * row. Lengths and positions count UTF-16 code units, so a character above U+FFFF counts as two.
 * Most tests use local strings, but the locale test changes process-wide state and must restore
 * it, and the string table test registers an entry outside its own objects.
 */
#include "cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

// One row of the format table. The two pointers refer to string literals, which outlive the table,
// so the row doesn't need to own its text.
struct FormatCase {
    const char16_t* format;
    // Arguments carry their own kind, so a mismatch with the format converts instead of misreading
    // memory. For example 3.9 under %d is cut to 3, 42 under %s prints as 42, and a string under
    // %d prints 0.
    std::vector<CFormatArg> args;
    const char16_t* expected;
};

// These constants give null a pointer type, so a call selects the UTF-16 or the UTF-8 form. A bare
// nullptr carries no character width.
const char16_t* const kNull16 = nullptr;
const char* const kNull8 = nullptr;

// Turns UTF-16 into bytes that GoogleTest can print. The conversion replaces a lone surrogate with
// U+FFFD, so two texts that differ only in that way compare equal after it.
std::string Utf8(const char16_t* s)
{
    return CString(s).ToUtf8();
}

} // namespace

// Integer rows show which setting wins. In %08.3d the precision turns off zero padding: 7 becomes
// 007, then five spaces fill the width. Without a length prefix a value is cut to 32 bits, so -2LL
// under %X gives FFFFFFFE, while %I64X widens an int -1 with its sign to sixteen F digits. A
// negative '*' width means left alignment, and a negative '*' precision counts as not given, so
// 2.5 prints with six decimals.
TEST(CStringFormat, TableOfCases)
{
    // String precision counts UTF-16 units but never splits a pair: U+1F600 takes two units, so
    // %.1s prints nothing and %.2s prints it whole. An unknown or unfinished specifier is copied
    // as text and uses up no argument, which is why %y|%d with the single argument 3 ends in 3. A
    // specifier with no argument left prints nothing, not even its padding.
    const std::vector<FormatCase> cases = {
        // integers, widths, precision, flags
        {u"%d", {42}, u"42"},
        {u"%i", {-3}, u"-3"},
        {u"[%5d]", {42}, u"[   42]"},
        {u"[%-5d]", {42}, u"[42   ]"},
        {u"[%05d]", {-42}, u"[-0042]"},
        {u"[%-05d]", {7}, u"[7    ]"},
        {u"%+d %+d", {5, -5}, u"+5 -5"},
        {u"[% d]", {5}, u"[ 5]"},
        {u"%.3d", {7}, u"007"},
        {u"[%.0d]", {0}, u"[]"},
        {u"[%8.3d]", {-7}, u"[    -007]"},
        {u"[%08.3d]", {7}, u"[     007]"},
        {u"%u", {4000000000u}, u"4000000000"},
        {u"%u", {-1}, u"4294967295"},
        {u"%x %X", {255, 255}, u"ff FF"},
        {u"%#x %#X %#x", {255, 255, 0}, u"0xff 0XFF 0"},
        {u"%08X", {0xBEEF}, u"0000BEEF"},
        {u"[%#8x]", {255}, u"[    0xff]"},
        {u"%#010x", {255}, u"0x000000ff"},
        {u"%x", {-1}, u"ffffffff"},
        {u"%X", {-2LL}, u"FFFFFFFE"},
        {u"%llx", {-1LL}, u"ffffffffffffffff"},
        {u"%I64X", {-1}, u"FFFFFFFFFFFFFFFF"},
        {u"%llu", {-1LL}, u"18446744073709551615"},
        {u"%o %#o %#o", {8, 8, 0}, u"10 010 0"},
        {u"%ld %lu", {123456L, 7UL}, u"123456 7"},
        {u"%I64d", {9000000000LL}, u"9000000000"},
        {u"%I64u", {18446744073709551615ULL}, u"18446744073709551615"},
        {u"%lld", {LLONG_MIN}, u"-9223372036854775808"},
        {u"%I32d %hd %hhu", {5, static_cast<short>(-5), static_cast<unsigned char>(200)}, u"5 -5 200"},
        {u"%d", {true}, u"1"},
        // floating point
        {u"%f", {3.5}, u"3.500000"},
        {u"%.2f", {3.14159}, u"3.14"},
        {u"[%8.3f]", {-1.5}, u"[  -1.500]"},
        {u"[%-8.1f]", {2.7}, u"[2.7     ]"},
        {u"%+.1f", {2.0}, u"+2.0"},
        {u"%010.2f", {-3.14159}, u"-000003.14"},
        {u"%.0f", {3.7}, u"4"},
        {u"%#.0f", {3.0}, u"3."},
        {u"%F", {1.5f}, u"1.500000"},
        {u"%Lf", {1.25}, u"1.250000"},
        {u"%e", {12345.678}, u"1.234568e+04"},
        {u"%.2E", {0.00012}, u"1.20E-04"},
        {u"%g %g %g", {0.0001, 1e-5, 100000.0}, u"0.0001 1e-05 100000"},
        {u"%g %G", {1000000.0, 1e20}, u"1e+06 1E+20"},
        {u"%#.3g", {1.0}, u"1.00"},
        {u"%.3g", {3.14159}, u"3.14"},
        // '*' width and precision
        {u"[%*d]", {5, 42}, u"[   42]"},
        {u"[%-*d]", {4, 7}, u"[7   ]"},
        {u"[%*d]", {-4, 7}, u"[7   ]"},
        {u"%.*f", {2, 3.14159}, u"3.14"},
        {u"[%*.*s]", {6, 2, u"abcdef"}, u"[    ab]"},
        {u"%.*f", {-1, 2.5}, u"2.500000"},
        // characters
        {u"%c%c", {u'A', u'\u263A'}, u"A\u263A"},
        {u"[%3c][%-3c]", {u'x', u'y'}, u"[  x][y  ]"},
        {u"%C %lc %hc", {u'\u00E9', u'\u00E9', 'A'}, u"\u00E9 \u00E9 A"},
        {u"%c", {0x263Au}, u"\u263A"},
        {u"%c", {U'\U0001F600'}, u"\U0001F600"},
        // strings: UTF-16 by default, UTF-8 accepted
        {u"%s", {u"abc"}, u"abc"},
        {u"%s|%s", {u"Gr\u00FC\u00DFe", u"\u65E5\u672C"}, u"Gr\u00FC\u00DFe|\u65E5\u672C"},
        {u"<%s>", {u"\U0001F600"}, u"<\U0001F600>"},
        {u"[%6s][%-6s]", {u"ab", u"ab"}, u"[    ab][ab    ]"},
        {u"%.2s", {u"abcdef"}, u"ab"},
        {u"[%.1s]", {u"\U0001F600x"}, u"[]"},
        {u"[%.2s]", {u"\U0001F600x"}, u"[\U0001F600]"},
        {u"[%5.1s]", {u"xyz"}, u"[    x]"},
        {u"%s", {kNull16}, u"(null)"},
        {u"%hs", {kNull8}, u"(null)"},
        {u"%s", {nullptr}, u"(null)"},
        {u"%hs", {"Gr\xC3\xBC\xC3\x9F" "e"}, u"Gr\u00FC\u00DFe"},
        {u"%S|%S", {"abc", u"def"}, u"abc|def"},
        {u"%ls|%ws", {u"abc", u"def"}, u"abc|def"},
        {u"%s", {"\xE2\x82\xAC"}, u"\u20AC"},
        // percent signs and literal text
        {u"%%", {}, u"%"},
        {u"100%%", {}, u"100%"},
        {u"[%3%]", {}, u"[  %]"},
        {u"a%%b%dc", {1}, u"a%b1c"},
        {u"no specs here", {1, 2}, u"no specs here"},
        {u"%", {}, u"%"},
        {u"abc%5", {1}, u"abc%5"},
        {u"%y|%d", {3}, u"%y|3"},
        // pointers
        {u"%p", {reinterpret_cast<const void*>(0x1234)}, u"0000000000001234"},
        // missing arguments print nothing
        {u"%d and %s", {}, u" and "},
        {u"%d,%d,%d", {1}, u"1,,"},
        {u"[%*d]", {}, u"[]"},
        {u"[%5s]", {}, u"[]"},
        // mismatched argument kinds
        {u"%f", {3}, u"3.000000"},
        {u"%.1f", {7u}, u"7.0"},
        {u"%d %d", {3.9, -3.9}, u"3 -3"},
        {u"%x", {255.0}, u"ff"},
        {u"%s %s %s", {42, 7u, 0.5}, u"42 7 0.5"},
        {u"%c", {u"xyz"}, u"x"},
        {u"%d", {u"12"}, u"0"},
        {u"%f", {u"1.5"}, u"0.000000"},
        // %n never writes
        {u"a%nb", {nullptr}, u"ab"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(Utf8(c.format));
        // The count travels separately from the array, and it is what tells the formatter that
        // arguments have run out. For rows without arguments data() may be null, with a size of 0.
        const CString got = CString::FormatList(c.format, c.args.data(), c.args.size());
        EXPECT_EQ(got.ToUtf8(), Utf8(c.expected));
    }
}

TEST(CStringFormat, VariadicTakesStringsOfAllKinds)
{
    const CString name(u"Zo\u00EB");
    const std::u16string tail(u"!");
    CString s;
    // CString, int and std::u16string mix freely here. The u16string made in the call lives only
    // until the end of the statement, so its text has to be used before Format returns.
    s.Format(u"%s, %d%% of %s%s", name, 50, std::u16string(u"\u0436"), tail);
    EXPECT_EQ(s, u"Zo\u00EB, 50% of \u0436!");

    // AppendFormat keeps the present text and adds to it. 2.26 rounds to 2.3, three characters,
    // and the zero flag fills it to four as 02.3.
    s.AppendFormat(u" [%04.1f]", 2.26);
    EXPECT_EQ(s, u"Zo\u00EB, 50% of \u0436! [02.3]");

    // Narrow strings are read as UTF-8 under both %s and %S, so the two bytes C3 A9 become the
    // single unit U+00E9.
    s.Format(u"%s|%S", std::string("\xC3\xA9"), std::string("a"));
    EXPECT_EQ(s, u"\u00E9|a");

    s = u"Zo\u00EB, 50% of \u0436! [02.3]";
    // The argument is the target itself, so the result must be finished before the old text of s
    // is given up.
    s.Format(u"%s", s);  // formatting from itself
    EXPECT_EQ(s, u"Zo\u00EB, 50% of \u0436! [02.3]");
}

TEST(CStringFormat, DecimalPointIgnoresTheProgramLocale)
{
    // Locale names differ between systems, so several spellings are tried and the first one that
    // setlocale accepts is used.
    const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    // Passing null only queries the locale. The name is copied because later setlocale calls may
    // overwrite the returned storage.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = nullptr;
    for (const char* n : names)
        if ((set = std::setlocale(LC_NUMERIC, n)) != nullptr)
            break;
    // Nothing has been changed when every name was refused, so leaving here needs no restore.
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    CString s;
    s.Format(u"%.2f %g", 3.14159, 0.5);
    // The locale belongs to the whole process. It is restored before the check, so a failure can't
    // leave a decimal comma behind for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, u"3.14 0.5");
}

TEST(CStringFormat, HugeWidthAndPrecisionAreBounded)
{
    CString s;
    // Three routes to an oversized field: a width too large for int, a long precision, and INT_MAX
    // handed in through '*'.
    s.Format(u"%999999999999d|%.99999999f|%*s", 1, 1.0, INT_MAX, u"x");
    EXPECT_LT(s.GetLength(), 20000);
    EXPECT_EQ(s.Right(2), u" x");
    // The first field is held to 4096 units. Its right-aligned digit therefore stands at index
    // 4095, followed by the bar and the start of the second number.
    EXPECT_EQ(s.Find(u"1|1."), 4095);
}

TEST(CStringFormat, NullFormatGivesEmpty)
{
    EXPECT_TRUE(CString::FormatList(nullptr, nullptr, 0).IsEmpty());
    // A null array with a count of 3 is treated as having no arguments, so the specifier prints
    // nothing and the pointer must not be read.
    EXPECT_EQ(CString::FormatList(u"%d", nullptr, 3), u"");
}

TEST(CStringUtf8, RoundTripWithSurrogatePairs)
{
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // A é € 😀 z
    const CString s = CString::FromUtf8(utf8);
    // Five characters make six units because the last but one needs a surrogate pair. ASSERT stops
    // the test on a wrong length, before GetAt reads positions that may not exist.
    ASSERT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetAt(0), u'A');
    EXPECT_EQ(s.GetAt(1), u'\u00E9');
    EXPECT_EQ(s.GetAt(2), u'\u20AC');
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00, giving D83D and DE00.
    EXPECT_EQ(s.GetAt(3), 0xD83D);
    EXPECT_EQ(s.GetAt(4), 0xDE00);
    EXPECT_EQ(s.GetAt(5), u'z');
    EXPECT_EQ(s.ToUtf8(), utf8);
    // Construction from a char pointer, construction from std::string and assignment must all
    // decode UTF-8 exactly as FromUtf8 does.
    EXPECT_EQ(CString(utf8.c_str()), s);
    EXPECT_EQ(CString(utf8), s);
    CString t;
    t = utf8.c_str();
    EXPECT_EQ(t, s);
}

TEST(CStringUtf8, InvalidBytesBecomeReplacementCharacters)
{
    struct Case {
        // Owning strings keep their length, which the last row needs because its text has a zero
        // in the middle.
        std::string in;
        std::u16string out;
    };
    // A cut-off sequence that was valid so far gives one replacement: E2 82 yields a single
    // U+FFFD. If the second byte can't follow the first, the bytes are replaced one by one, so E0
    // 80 AF yields three. Some literals are split in two because a hex escape takes in all
    // following hex digits, and "\x80b" would read the letter b as part of the number.
    const std::vector<Case> cases = {
        {"\xFF", u"\uFFFD"},
        {"a\x80" "b", u"a\uFFFDb"},
        {"x\xC3", u"x\uFFFD"},                          // truncated two-byte sequence
        {"\xE2\x82", u"\uFFFD"},                        // truncated three-byte sequence: one replacement
        {"\xE2\x82" "A", u"\uFFFDA"},
        {"\xF0\x9F\x98" "!", u"\uFFFD!"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                  // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},        // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        // Comparing the raw units through str() keeps a stray surrogate distinct from U+FFFD,
        // which a comparison in UTF-8 would not.
        EXPECT_EQ(CString::FromUtf8(c.in).str(), c.out);
    }
}

TEST(CStringUtf8, LoneSurrogatesEncodeAsReplacement)
{
    const CString s(std::u16string{u'a', static_cast<char16_t>(0xD800), u'b', static_cast<char16_t>(0xDC00)});
    EXPECT_EQ(s.ToUtf8(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(CString(kNull8).GetLength(), 0);
}

TEST(CStringUtf8, StreamsAsUtf8)
{
    std::ostringstream os;
    os << CString(u"\u00E9\U0001F600");
    EXPECT_EQ(os.str(), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(CStringAnsi, Codepage1252)
{
    const char bytes[] = "A\x80\x8A\x9F\xE9\x81\xA0";
    // The size leaves out the literal's terminator, which would otherwise be converted as a
    // seventh-plus-one character.
    const CString s = CString::FromAnsi(bytes, sizeof bytes - 1);
    EXPECT_EQ(s.str(), u"A\u20AC\u0160\u0178\u00E9\uFFFD\u00A0");

    EXPECT_EQ(CString(u"\u20AC\u0178\u00E9\u2122\u65E5").ToAnsi(), "\x80\x9F\xE9\x99?");
    // A surrogate pair is one character and so gives one question mark, not two.
    EXPECT_EQ(CString(u"a\U0001F600b\u0081").ToAnsi(), "a?b?");
    EXPECT_EQ(CString(u"\uFFFD").ToAnsi(), "?");

    // Every defined byte survives the round trip.
    std::string all;
    // The five skipped bytes have no character in code page 1252. As 0x81 shows above, such a byte
    // decodes to U+FFFD, which encodes back as '?' and would break the round trip. Zero is left
    // out as well.
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(CString::FromAnsi(all.data(), all.size()).ToAnsi(), all);
    EXPECT_TRUE(CString::FromAnsi(nullptr, 5).IsEmpty());
}

TEST(CStringExtract, MidLeftRightClamp)
{
    const CString s(u"abcdef");
    struct Case {
        CString got;
        const char16_t* expected;
    };
    // A negative start moves to 0 but the count stays whole, so Mid(-3, 2) gives two characters.
    // Mid(1, INT_MAX) shows that start plus count must not be computed in a plain int, where it
    // would overflow.
    const std::vector<Case> cases = {
        {s.Mid(2), u"cdef"},     {s.Mid(2, 3), u"cde"},   {s.Mid(-3, 2), u"ab"},  {s.Mid(4, 100), u"ef"},
        {s.Mid(6), u""},         {s.Mid(99, 1), u""},     {s.Mid(1, -1), u""},    {s.Mid(-1), u"abcdef"},
        {s.Mid(1, INT_MAX), u"bcdef"},
        {s.Left(2), u"ab"},      {s.Left(-1), u""},       {s.Left(100), u"abcdef"},
        {s.Right(2), u"ef"},     {s.Right(-1), u""},      {s.Right(100), u"abcdef"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].expected);
    }
}

TEST(CStringExtract, SpanIncludingAndExcluding)
{
    const CString s(u"cabbage 12");
    // The argument is a set of characters, not a word: the span runs through c, a, b, b, a and
    // stops at g.
    EXPECT_EQ(s.SpanIncluding(u"abc"), u"cabba");
    EXPECT_EQ(s.SpanIncluding(u"x"), u"");
    EXPECT_EQ(s.SpanExcluding(u" 1"), u"cabbage");
    EXPECT_EQ(s.SpanExcluding(u"z"), u"cabbage 12");
}

TEST(CStringTokenize, WalksTokensAndEndsWithMinusOne)
{
    const CString s(u"%First Second#Third");
    int pos = 0;
    std::vector<std::u16string> tokens;
    // The position is tested after each call, since an empty result alone doesn't drive the loop.
    // The last token, Third, must still come back with a position other than -1, or the loop would
    // drop it.
    for (CString t = s.Tokenize(u"% #", pos); pos != -1; t = s.Tokenize(u"% #", pos))
        tokens.push_back(t.str());
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"First", u"Second", u"Third"}));
}

TEST(CStringTokenize, PositionsAfterEachToken)
{
    const CString s(u"  a,b;;c  ");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(u" ,;", pos), u"a");
    // The position moves past the delimiter that ended the token: a is at 2, the comma at 3, so
    // the next search starts at 4.
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(s.Tokenize(u" ,;", pos), u"b");
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(s.Tokenize(u" ,;", pos), u"c");
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(s.Tokenize(u" ,;", pos), u"");
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(s.Tokenize(u" ,;", pos), u"");
    EXPECT_EQ(pos, -1);

    int last = 0;
    EXPECT_EQ(CString(u"x").Tokenize(u",", last), u"x");
    // A token that reaches the end of the text leaves the position one past the length, here 2 for
    // one character. The following call then finds nothing and sets -1.
    EXPECT_EQ(last, 2);
    EXPECT_EQ(CString(u"x").Tokenize(u",", last), u"");
    EXPECT_EQ(last, -1);
}

TEST(CStringTokenize, EdgeCases)
{
    int neg = -5;
    // A negative position means the walk is already over, so no token is returned even though the
    // text has one.
    EXPECT_EQ(CString(u"abc").Tokenize(u",", neg), u"");
    EXPECT_EQ(neg, -1);

    int pos = 0;
    EXPECT_EQ(CString(u",,,").Tokenize(u",", pos), u"");
    EXPECT_EQ(pos, -1);

    pos = 0;
    EXPECT_EQ(CString().Tokenize(u",", pos), u"");
    EXPECT_EQ(pos, -1);

    // No delimiters: the rest is one token, then the walk ends.
    pos = 1;
    const CString s(u"abc");
    EXPECT_EQ(s.Tokenize(u"", pos), u"bc");
    // Only the difference from -1 matters to a caller's loop, so the exact position is left open.
    EXPECT_NE(pos, -1);
    EXPECT_EQ(s.Tokenize(u"", pos), u"");
    EXPECT_EQ(pos, -1);
}

TEST(CStringSearch, FindRules)
{
    const CString s(u"abcabc");
    EXPECT_EQ(s.Find(u'b'), 1);
    EXPECT_EQ(s.Find(u'b', 2), 4);
    // A negative start counts as 0, while a start at or past the end finds nothing.
    EXPECT_EQ(s.Find(u'b', -3), 1);
    EXPECT_EQ(s.Find(u'b', 6), -1);
    EXPECT_EQ(s.Find(u'b', 100), -1);
    EXPECT_EQ(s.Find(u'z'), -1);
    EXPECT_EQ(s.Find(u"ca"), 2);
    EXPECT_EQ(s.Find(u"bc", 3), 4);
    EXPECT_EQ(s.Find(u"bc", 100), -1);
    // Empty text matches at the start position itself, whereas null text in the next check never
    // matches.
    EXPECT_EQ(s.Find(u"", 2), 2);
    EXPECT_EQ(s.Find(kNull16), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    EXPECT_EQ(s.ReverseFind(u'z'), -1);
    EXPECT_EQ(s.FindOneOf(u"xyc"), 2);
    EXPECT_EQ(s.FindOneOf(u"xyz"), -1);
    EXPECT_EQ(s.FindOneOf(u""), -1);
}

TEST(CStringEdit, ReplaceAndRemoveCount)
{
    CString s(u"a-b-c--d");
    EXPECT_EQ(s.Replace(u'-', u'+'), 4);
    EXPECT_EQ(s, u"a+b+c++d");
    // Replacing a character with itself changes nothing and so counts as 0.
    EXPECT_EQ(s.Replace(u'+', u'+'), 0);
    EXPECT_EQ(s.Replace(u"++", u"="), 1);
    EXPECT_EQ(s, u"a+b+c=d");
    EXPECT_EQ(s.Replace(u"+", u"<+>"), 2);  // the new text is not searched again
    EXPECT_EQ(s, u"a<+>b<+>c=d");
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    EXPECT_EQ(s.Replace(kNull16, u"x"), 0);
    // A null replacement acts as empty text, so both matches are simply removed.
    EXPECT_EQ(s.Replace(u"<+>", kNull16), 2);
    EXPECT_EQ(s, u"abc=d");
    EXPECT_EQ(s.Replace(u"q", u"x"), 0);

    CString aaa(u"aaaa");
    // Matches are taken left to right without overlap: aaaa holds two pairs, each becoming one a,
    // and the resulting aa is not searched again.
    EXPECT_EQ(aaa.Replace(u"aa", u"a"), 2);
    EXPECT_EQ(aaa, u"aa");

    CString r(u"banana");
    EXPECT_EQ(r.Remove(u'a'), 3);
    EXPECT_EQ(r, u"bnn");
    EXPECT_EQ(r.Remove(u'z'), 0);
}

TEST(CStringEdit, InsertAndDeleteClamp)
{
    CString s(u"abc");
    EXPECT_EQ(s.Insert(1, u'X'), 4);
    EXPECT_EQ(s, u"aXbc");
    // The index is clamped to the text, so -5 inserts at the front and 100 at the end. The return
    // value is the new length.
    EXPECT_EQ(s.Insert(-5, u"<<"), 6);
    EXPECT_EQ(s, u"<<aXbc");
    EXPECT_EQ(s.Insert(100, u">"), 7);
    EXPECT_EQ(s, u"<<aXbc>");
    EXPECT_EQ(s.Insert(2, kNull16), 7);

    EXPECT_EQ(s.Delete(0, 2), 5);
    EXPECT_EQ(s, u"aXbc>");
    EXPECT_EQ(s.Delete(1), 4);
    EXPECT_EQ(s, u"abc>");
    // Clamping the start to 0 doesn't shorten the count, so one character still goes.
    EXPECT_EQ(s.Delete(-3, 1), 3);
    EXPECT_EQ(s, u"bc>");
    EXPECT_EQ(s.Delete(1, 100), 1);
    EXPECT_EQ(s, u"b");
    EXPECT_EQ(s.Delete(5, 1), 1);
    EXPECT_EQ(s.Delete(0, -1), 1);
    // The count is limited to what remains, so INT_MAX empties the string without overflowing.
    EXPECT_EQ(s.Delete(0, INT_MAX), 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringEdit, TrimVariants)
{
    struct Case {
        CString got;
        const char16_t* expected;
    };
    const CString ws(u" \t\r\n\v\fab c\f\v\n\r\t ");
    // Rows work on their own copies, so trimming in one can't affect the next. A null set trims
    // nothing, and the no-break space U+00A0 isn't counted as white space.
    const std::vector<Case> cases = {
        {CString(ws).Trim(), u"ab c"},
        {CString(ws).TrimLeft(), u"ab c\f\v\n\r\t "},
        {CString(ws).TrimRight(), u" \t\r\n\v\fab c"},
        {CString(u"xxaxbxx").Trim(u'x'), u"axb"},
        {CString(u"xxaxbxx").TrimLeft(u'x'), u"axbxx"},
        {CString(u"xxaxbxx").TrimRight(u'x'), u"xxaxb"},
        {CString(u"-=a=-").Trim(u"=-"), u"a"},
        {CString(u"-=a=-").TrimLeft(u"=-"), u"a=-"},
        {CString(u"-=a=-").TrimRight(u"=-"), u"-=a"},
        {CString(u"ab").Trim(kNull16), u"ab"},
        {CString(u"   ").Trim(), u""},
        {CString(u"\u00A0a").Trim(), u"\u00A0a"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].expected);
    }
}

TEST(CStringCase, UpperAndLowerBeyondAscii)
{
    // Mapping is one unit to one unit, so U+00DF, whose capital form would be two letters, stays
    // as it is. Final sigma U+03C2 shares its capital with U+03C3, so lowering gives U+03C3 and
    // the text doesn't return to where it began.
    CString s(u"abc \u00E9\u00FF\u00DF \u0101\u0153\u017E\u01C6 \u03B1\u03C9\u03C2\u03AC \u0436\u0451\u04E9 1!");
    s.MakeUpper();
    EXPECT_EQ(s, u"ABC \u00C9\u0178\u00DF \u0100\u0152\u017D\u01C4 \u0391\u03A9\u03A3\u0386 \u0416\u0401\u04E8 1!");
    s.MakeLower();
    EXPECT_EQ(s, u"abc \u00E9\u00FF\u00DF \u0101\u0153\u017E\u01C6 \u03B1\u03C9\u03C3\u03AC \u0436\u0451\u04E9 1!");
    // The two signs sit among the Latin letters exactly 0x20 apart, so a plain offset over the
    // range would turn one into the other.
    CString mul(u"\u00D7\u00F7");  // multiplication and division signs have no case
    EXPECT_EQ(mul.MakeUpper(), u"\u00D7\u00F7");
    EXPECT_EQ(mul.MakeLower(), u"\u00D7\u00F7");
}

TEST(CStringCompare, OrdinalAndNoCase)
{
    EXPECT_EQ(CString(u"abc").Compare(u"abc"), 0);
    EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
    EXPECT_GT(CString(u"b").Compare(u"abc"), 0);
    EXPECT_LT(CString(u"ab").Compare(u"abc"), 0);
    // Without case folding the code values decide: B is 0x42 and a is 0x61.
    EXPECT_LT(CString(u"B").Compare(u"a"), 0);
    EXPECT_GT(CString(u"a").Compare(kNull16), 0);
    // Ordinal on code units: U+FF01 sorts after the high surrogate of U+1F600.
    EXPECT_GT(CString(u"\uFF01").Compare(u"\U0001F600"), 0);

    EXPECT_EQ(CString(u"HeLLo").CompareNoCase(u"hello"), 0);
    EXPECT_EQ(CString(u"\u00C4BC").CompareNoCase(u"\u00E4bc"), 0);
    EXPECT_EQ(CString(u"\u041F\u0420\u0418\u0412\u0415\u0422").CompareNoCase(u"\u043F\u0440\u0438\u0432\u0435\u0442"), 0);
    EXPECT_EQ(CString(u"\u0394\u039F\u03A3").CompareNoCase(u"\u03B4\u03BF\u03C3"), 0);
    EXPECT_LT(CString(u"Apple").CompareNoCase(u"banana"), 0);
    EXPECT_GT(CString(u"Zebra").CompareNoCase(u"apple"), 0);
    EXPECT_TRUE(CString(u"x") == u"x");
    EXPECT_TRUE(CString(u"x") != u"X");
}

TEST(CStringBuffer, GetBufferAndRelease)
{
    CString s(u"abc");
    // The request is for ten characters plus a terminator, which is why index 10 may be written
    // below.
    LPTSTR p = s.GetBuffer(10);
    EXPECT_EQ(p[0], u'a');
    p[3] = u'd';
    p[4] = u'\0';
    p[9] = u'z';
    p[10] = u'\0';
    // With no length given, the text ends at the first zero. That is index 4, so the z written at
    // 9 is dropped.
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"abcd");

    // The pointer is fetched again after each release, because an earlier one may no longer be
    // valid. Asking for 0 keeps the present text and its storage.
    p = s.GetBuffer(0);
    p[1] = u'B';
    // An explicit length cuts the text there without looking for a zero.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, u"aB");

    // The length grows from 2 to 4 and the first two characters stay. The test writes only indexes
    // 2 and 3, so the terminator at 4 must already be in place for the release that follows.
    p = s.GetBufferSetLength(4);
    p[2] = u'c';
    p[3] = u'd';
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"aBcd");
    EXPECT_EQ(s.GetLength(), 4);
}

TEST(CStringMisc, ReverseKeepsSurrogatePairs)
{
    CString s(u"ab\U0001F600c");
    // Reversing unit by unit would put DE00 before D83D, so the halves of a pair must keep their
    // order while the pair moves.
    EXPECT_EQ(s.MakeReverse(), u"c\U0001F600ba");
}

TEST(CStringMisc, AccessAndConcatenation)
{
    CString s(u'x', 3);
    EXPECT_EQ(s, u"xxx");
    s.SetAt(1, u'y');
    EXPECT_EQ(s.GetAt(1), u'y');
    EXPECT_EQ(s[2], u'x');
    EXPECT_EQ(u"<" + s + u'>', u"<xyx>");
    EXPECT_EQ(CString(u"abcdef", 3), u"abc");
    // A negative count gives an empty string and is not taken as a request to measure the text.
    EXPECT_EQ(CString(u"abc", -1), u"");
    EXPECT_TRUE(CString(kNull16).IsEmpty());
}

TEST(CStringMisc, StringTable)
{
    AfxSetStringResource(61001, CString(u"Ready"));
    CString s;
    // LoadString and AfxLookupStringResource read the same table, and both report through their
    // result whether the number was registered.
    EXPECT_TRUE(s.LoadString(61001));
    EXPECT_EQ(s, u"Ready");
    CString keep(u"old");
    EXPECT_FALSE(keep.LoadString(61999));
    CString t;
    EXPECT_TRUE(AfxLookupStringResource(61001, t));
    EXPECT_EQ(t, u"Ready");
}

TEST(CStringMisc, HashWorksInMaps)
{
    std::unordered_map<CString, int> m;
    m[CString(u"one")] = 1;
    // The narrow key must hash and compare equal to the wide one. It then finds the existing entry
    // and raises it from 1 to 2 instead of adding a third.
    m[CString("one")] += 1;
    m[CString(u"two")] = 2;
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m[CString(u"one")], 2);
    EXPECT_EQ(CString(u"abc").Hash(), CString("abc").Hash());
}
