// Data values through the code-page and number conversions: damaged bytes, cut sequences,
// lone surrogates and numbers far outside the range of a double.
#include "codepage.h"
#include "numtext.h"
#include "texthelpers.h"
#include "coll.h"
#include "inifile.h"
#include "profilestore.h"
#include "registry.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

struct Encoded {
    const char* name;
    UINT codePage;
    std::string bytes;
    std::vector<std::size_t> boundaries;  // byte offsets where a character ends
    std::u16string text;
};

std::vector<Encoded> Samples()
{
    // "a北京é😀z" in each encoding, with the ends of its characters.
    return {
        {"utf8", CP_UTF8, "a\xE5\x8C\x97\xE4\xBA\xAC\xC3\xA9\xF0\x9F\x98\x80z", {0, 1, 4, 7, 9, 13, 14},
         u"a\u5317\u4EAC\u00E9\U0001F600z"},
        {"cp936", 936, "a\xB1\xB1\xBE\xA9z", {0, 1, 3, 5, 6}, u"a\u5317\u4EACz"},
        {"cp950", 950, "a\xA5\x5F\xA8\xCAz", {0, 1, 3, 5, 6}, u"a\u5317\u4EACz"},
        {"gb18030", 54936, "a\xB1\xB1\xBE\xA9\xA8\xA6\x94\x39\xFC\x36z", {0, 1, 3, 5, 7, 11, 12},
         u"a\u5317\u4EAC\u00E9\U0001F600z"},
        {"utf16le", 1200, std::string("a\0\x17\x53\x3D\xD8\x00\xDEz\0", 10), {0, 2, 4, 8, 10},
         u"a\u5317\U0001F600z"},
    };
}

}  // namespace

TEST(CodePageDamage, EveryTruncationReadsItsWholeCharactersAndMarksTheCutOne)
{
    for (const Encoded& e : Samples()) {
        CString whole;
        ASSERT_TRUE(MultiByteToWideString(e.codePage, e.bytes.data(), e.bytes.size(), whole)) << e.name;
        ASSERT_EQ(whole.str(), e.text) << e.name;
        for (std::size_t cut = 0; cut <= e.bytes.size(); ++cut) {
            CString out;
            ASSERT_TRUE(MultiByteToWideString(e.codePage, e.bytes.data(), cut, out)) << e.name << " cut " << cut;
            bool atBoundary = false;
            for (std::size_t b : e.boundaries)
                atBoundary = atBoundary || b == cut;
            const std::u16string& s = out.str();
            if (atBoundary) {
                EXPECT_EQ(e.text.compare(0, s.size(), s), 0) << e.name << " cut " << cut;
                EXPECT_EQ(s.find(u'\xFFFD'), std::u16string::npos) << e.name << " cut " << cut;
            } else {
                ASSERT_FALSE(s.empty()) << e.name << " cut " << cut;
                EXPECT_EQ(s.back(), u'\xFFFD') << e.name << " cut " << cut;
                EXPECT_EQ(e.text.compare(0, s.size() - 1, s, 0, s.size() - 1), 0) << e.name << " cut " << cut;
            }
        }
    }
}

TEST(CodePageDamage, FlippedBytesConvertBothWays)
{
    std::mt19937 gen(77u);
    for (const Encoded& e : Samples()) {
        for (int i = 0; i < 200; ++i) {
            std::string v = e.bytes;
            const int n = 1 + static_cast<int>(gen() % 3);
            for (int k = 0; k < n; ++k)
                v[gen() % v.size()] = static_cast<char>(gen() & 0xFF);
            CString text;
            ASSERT_TRUE(MultiByteToWideString(e.codePage, v.data(), v.size(), text)) << e.name;
            // Never more characters than bytes; and the text can be written back in the code page.
            EXPECT_LE(static_cast<std::size_t>(text.GetLength()), v.size()) << e.name << " flip " << i;
            std::string back;
            EXPECT_TRUE(WideToMultiByteString(e.codePage, text, back)) << e.name;
        }
    }
}

TEST(CodePageDamage, InvalidUtf8AndLoneSurrogates)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"overlong_slash", "a\xC0\xAF" "b", u"a\xFFFD\xFFFD" u"b"},
        {"overlong_nul", "\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"encoded_surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"above_unicode", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"stray_continuation", "\x80x", u"\xFFFDx"},
        {"nul_byte_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        CString out;
        ASSERT_TRUE(MultiByteToWideString(CP_UTF8, c.bytes.data(), c.bytes.size(), out)) << c.name;
        EXPECT_EQ(out.str(), c.text) << c.name;
    }

    // A lone surrogate is one '?' in a code page and in UTF-8; a pair is one character.
    std::string bytes;
    ASSERT_TRUE(WideToMultiByteString(1252, CString(u"a\xD800" u"b\xDC00"), bytes));
    EXPECT_EQ(bytes, "a?b?");
    ASSERT_TRUE(WideToMultiByteString(CP_UTF8, CString(u"\xD83D\xDE00\xD83D"), bytes));
    EXPECT_EQ(bytes, "\xF0\x9F\x98\x80?");
    ASSERT_TRUE(WideToMultiByteString(936, CString(u"\u5317\U0001F600"), bytes));
    EXPECT_EQ(bytes, "\xB1\xB1?");

    // An odd count of UTF-16 bytes: the last byte is a cut unit.
    CString odd;
    ASSERT_TRUE(MultiByteToWideString(1200, "a\0b", 3, odd));
    EXPECT_EQ(odd.str(), u"a\xFFFD");

    // Unknown code pages are refused, not guessed.
    CString none;
    EXPECT_FALSE(MultiByteToWideString(12345, "a", 1, none));
    EXPECT_FALSE(WideToMultiByteString(12345, CString(u"a"), bytes));
}

TEST(CodePageDamage, LongTextConvertsWhole)
{
    // More than the conversion buffers hold, with characters across their edges.
    std::string bytes;
    std::u16string text;
    while (bytes.size() < (2u << 20)) {
        bytes += "\xB1\xB1x";
        text += u"\u5317x";
    }
    CString out;
    ASSERT_TRUE(MultiByteToWideString(936, bytes.data(), bytes.size(), out));
    EXPECT_EQ(out.str(), text);
    std::string back;
    ASSERT_TRUE(WideToMultiByteString(936, out, back));
    EXPECT_EQ(back, bytes);
}

TEST(NumTextDamage, NumbersOutsideTheRangeReadAsAtofDoes)
{
    const std::u16string zeros(400, u'0');
    const std::u16string digits(400, u'7');
    struct Case {
        std::u16string text;
        double value;  // HUGE_VAL for infinity
    };
    const std::vector<Case> cases = {
        {u"0." + zeros + u"1", 0.0},
        {u"-0." + zeros + u"1", -0.0},
        {u"." + zeros + u"5", 0.0},
        {digits, HUGE_VAL},
        {u"-" + digits, -HUGE_VAL},
        {digits + u"e-10", HUGE_VAL},
        {u"0." + zeros + u"1e500", 1e99},
        {u"1e-99999999999999999999", 0.0},
        {u"1e99999999999999999999", HUGE_VAL},
        {u"0." + zeros + u"1e99999999999999999999", HUGE_VAL},
        {digits + u"e-99999999999999999999", 0.0},
        {u"1e-400", 0.0},
        {u"1e400", HUGE_VAL},
    };
    for (const Case& c : cases) {
        const double v = StringToDouble(CString(c.text));
        if (std::isinf(c.value)) {
            EXPECT_TRUE(std::isinf(v)) << CString(c.text).Left(40);
            EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << CString(c.text).Left(40);
        } else if (c.value == 0) {
            EXPECT_EQ(v, 0.0) << CString(c.text).Left(40);
            EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << CString(c.text).Left(40);
        } else {
            EXPECT_NEAR(v, c.value, c.value * 1e-12) << CString(c.text).Left(40);
        }
    }
    // A few MB of digits read without trouble; a NUL ends the number.
    EXPECT_TRUE(std::isinf(StringToDouble(CString(std::u16string(3u << 20, u'9')))));
    EXPECT_EQ(StringToDouble(CString(std::u16string(u"12\0" u"34", 5))), 12.0);
    EXPECT_EQ(StringToInteger(CString(u"-" + digits)), -9223372036854775807LL - 1);

    // Lists of data values: past the range of an int or a float they hold its limit or infinity.
    CStringArray texts;
    texts.Add(CString(u"1e300"));
    texts.Add(CString(u"-1e300"));
    texts.Add(CString(u"1e-300"));
    CArray<int, int> ints;
    ParseIntegerArray(texts, ints);
    ASSERT_EQ(ints.GetSize(), 3);
    EXPECT_EQ(ints[0], 2147483647);
    EXPECT_EQ(ints[1], -2147483647 - 1);
    EXPECT_EQ(ints[2], 0);
    CArray<float, float> floats;
    ParseFloatArray(texts, floats);
    ASSERT_EQ(floats.GetSize(), 3);
    EXPECT_TRUE(std::isinf(floats[0]) && floats[0] > 0);
    EXPECT_TRUE(std::isinf(floats[1]) && floats[1] < 0);
    EXPECT_EQ(floats[2], 0.0f);
}

TEST(IniDamage, WritingKeepsTheOtherBytesOfTheFileOrRefuses)
{
    TempFolder folder;
    const std::string path = folder / "s.ini";
    const CString file = CString::FromUtf8(path);

    // A byte-order mark and CR LF ends stay; the new key joins its section.
    WriteText(path, "\xEF\xBB\xBF[Job]\r\nName=\xE5\x8C\x97\r\n");
    ASSERT_TRUE(IniWriteString(file, u"Job", u"Copies", u"3"));
    EXPECT_EQ(ReadText(path), "\xEF\xBB\xBF[Job]\r\nName=\xE5\x8C\x97\r\nCopies=3\r\n");
    EXPECT_EQ(IniGetString(file, u"Job", u"Name", u"-").ToUtf8(), "\xE5\x8C\x97");

    // Bytes that are not UTF-8 (an ANSI file, a cut sequence, a NUL-free damaged line) are
    // read as U+FFFD, and the file is not rewritten with them replaced.
    for (const std::string& bytes : {std::string("[Job]\nName=caf\xE9\n"), std::string("[Job]\nName=\xE5\x8C"),
                                     std::string("[Job]\nName=\xC0\xAF\n")}) {
        WriteText(path, bytes);
        EXPECT_FALSE(IniWriteString(file, u"Job", u"Copies", u"3"));
        EXPECT_EQ(ReadText(path), bytes);
        EXPECT_NE(IniGetString(file, u"Job", u"Name", u"-").Find(u'\xFFFD'), -1);
    }

    // NUL bytes and a last line without an end are kept.
    const std::string nul("[Job]\nNote=a\0b\nLast=1", 21);
    WriteText(path, nul);
    ASSERT_TRUE(IniWriteString(file, u"Job", u"Copies", u"3"));
    EXPECT_EQ(ReadText(path), std::string("[Job]\nNote=a\0b\nLast=1\nCopies=3\n", 31));
    EXPECT_EQ(IniGetInt(file, u"Job", u"Last", 0), 1);
}

TEST(SettingsDamage, DamagedAndHugeSectionFilesRead)
{
    TempFolder root;
    SetSettingsRoot(CString::FromUtf8(root.path()));
    SetProfileRegistryKey(u"Corvane Software");
    SetProfileAppName(u"Damage");
    const std::string folder = root / "Corvane Software/Damage";
    {
        CProfileStore store;
        ASSERT_TRUE(store.WriteProfileInt(u"Job", u"Copies", 12));
        ASSERT_TRUE(store.WriteProfileString(u"Job", u"Name", u"\u5317 \"x\" a=b;\r\n"));
        const BYTE port[4] = {1, 2, 3, 4};
        ASSERT_TRUE(store.WriteProfileBinary(u"Job", u"Port", port));
    }
    const std::string file = folder + "/Job.ini";
    const std::string base = ReadText(file);
    ASSERT_FALSE(base.empty());

    std::mt19937 gen(404u);
    auto readAll = [] {
        CProfileStore store;
        BYTE port[4] = {};
        store.GetProfileInt(u"Job", u"Copies", 0);
        store.GetProfileString(u"Job", u"Name", u"-");
        store.GetProfileBinary(u"Job", u"Port", port);
    };
    for (std::size_t cut = 0; cut <= base.size(); ++cut) {
        WriteText(file, base.substr(0, cut));
        readAll();
    }
    for (int i = 0; i < 300; ++i) {
        std::string v = base;
        for (int k = 0, n = 1 + static_cast<int>(gen() % 3); k < n; ++k)
            v[gen() % v.size()] = static_cast<char>(gen() & 0xFF);
        WriteText(file, v);
        readAll();
    }

    // A section of many values (and names twice in other case) reads, the first of a name counts.
    std::string many = "[Job]\n";
    for (int i = 0; i < 100000; ++i)
        many += "V" + std::to_string(i) + "=dword:" + std::string(i % 2 ? "00000001" : "00000002") + "\n";
    many += "v7=dword:00000009\n";
    WriteText(file, many);
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(u"Job", u"V7", 0), 1);
    EXPECT_EQ(store.GetProfileInt(u"Job", u"V99998", 0), 2);

    SetSettingsRoot(CString());
    SetProfileRegistryKey(CString());
    SetProfileAppName(CString());
}

TEST(IniDamage, PipeReadsAsMissingWithoutWaiting)
{
    TempFolder folder;
    const std::string path = folder / "pipe.ini";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(IniGetString(CString::FromUtf8(path), u"Job", u"Name", u"-"), CString(u"-"));
    EXPECT_FALSE(IniWriteString(CString::FromUtf8(path), u"Job", u"Name", u"x"));
}
