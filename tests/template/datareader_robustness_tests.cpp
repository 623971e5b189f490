// Damaged text files through the line reader: every truncation, fixed-seed byte flips, bad
// sequences, NUL bytes, CR-only ends and lines of a few MB end in lines, and no line end is lost.
#include "text/textfilereader.h"

#include "exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Feeds damaged text to the line reader and checks that reading ends, that line feeds are not lost
// and that unreadable sequences turn into replacement characters. ReadBytes writes the bytes to a
// file, reads it to the end and returns the pieces, their joined text and the count of line ends.
// The expected count comes from LineFeeds, which looks at the raw bytes and does not use the
// reader. Fixtures gives the same kind of text in several encodings, so one loop can cover them
// all.
class TextDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run side by side from sharing a file.
        m_path = fs::temp_directory_path() / ("textdamage_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code does not throw, so a path that a test has already
        // removed is no problem here.
        fs::remove(m_path, ec);
    }

    struct Read {
        std::vector<std::u16string> pieces;
        std::u16string joined;
        int lineEnds = 0;  // pieces that end in CR LF
    };

    Read ReadBytes(const std::string& bytes, int nCodePage)
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
        CTextFileReader reader(nCodePage);
        Read r;
        // The checks in this method are the non-fatal kind, because the fatal ones return without
        // a value and can't be used in a method that returns one.
        EXPECT_TRUE(reader.Open(CString::FromUtf8(m_path.string()), CFile::modeRead | CFile::typeBinary));
        CString line;
        // Every call takes data or ends: more calls than bytes would be a loop.
        for (std::size_t guard = 0; guard <= bytes.size() + 1; ++guard) {
            if (!reader.ReadString(line))
                return r;
            const std::u16string& s = line.str();
            // A long line comes in several pieces. The limit is for the text of a piece, and the
            // CR LF at its end may add 2 more units.
            EXPECT_LE(s.size(), static_cast<std::size_t>(CTextFileReader::nPieceLimit) + 2);
            // The reader gives CR LF for a bare LF too, so this one test recognises both kinds of
            // line end. A piece without it is part of a long line or the unfinished last line.
            const bool ended = s.size() >= 2 && s.compare(s.size() - 2, 2, u"\r\n") == 0;
            r.lineEnds += ended;
            EXPECT_TRUE(ended || !s.empty());
            r.pieces.push_back(s);
            r.joined += s;
        }
        ADD_FAILURE() << "the reader does not end";
        return r;
    }

    fs::path m_path;
};

// Line feeds of the text: bytes, or aligned 16-bit units after the mark.
int LineFeeds(const std::string& bytes, int unitBytes, bool bigEndian, std::size_t skip)
{
    int n = 0;
    if (unitBytes == 1) {
        for (std::size_t i = skip; i < bytes.size(); ++i)
            n += bytes[i] == '\n';
        return n;
    }
    // Steps of two keep to whole units, so a 0x0A byte that is half of another character is not
    // counted. The bound i + 1 also leaves out a single byte at the end of a cut file.
    for (std::size_t i = skip; i + 1 < bytes.size(); i += 2) {
        const char lo = bigEndian ? bytes[i + 1] : bytes[i];
        const char hi = bigEndian ? bytes[i] : bytes[i + 1];
        n += lo == '\n' && hi == 0;
    }
    return n;
}

std::string Utf16(const std::u16string& s, bool bigEndian)
{
    // Writes the byte order mark first, then each unit in the same order. Surrogates are passed on
    // unit by unit, so lone ones can be written too.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : s) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// One sample text with what LineFeeds needs to count in it: the size of a unit, the byte order,
// and in mark the number of bytes before the text starts.
struct Fixture {
    const char* name;
    std::string bytes;
    int codePage;
    int unitBytes;
    bool bigEndian;
    std::size_t mark;
};

std::vector<Fixture> Fixtures()
{
    // CR LF, a bare LF and CR LF again, then a last line with no end: that makes four pieces and
    // three line ends. The surrogate pair right after the bare LF tests a character of two units
    // at the start of a line.
    const std::u16string text = u"Name\tCity\r\nLi\t\u5317\u4EAC\n\xD83D\xDE00 ok\r\nlast";
    return {
        {"utf8", "\xEF\xBB\xBFName\tCity\r\nLi\t\xE5\x8C\x97\xE4\xBA\xAC\n\xF0\x9F\x98\x80 ok\r\nlast", 1252, 1, false, 3},
        {"ansi1252", "Name\tCity\r\nLi\t\xE9t\xE9\n\x80 ok\r\nlast", 1252, 1, false, 0},
        {"ansi936", "Name\tCity\r\nLi\t\xB1\xB1\xBE\xA9\n\xD6\xD0 ok\r\nlast", 936, 1, false, 0},
        {"gb18030", "Name\tCity\r\nLi\t\x81\x30\x81\x30\xB1\xB1\n\x95\x32\x82\x36 ok\r\nlast", 54936, 1, false, 0},
        {"utf16le", Utf16(text, false), 1252, 2, false, 2},
        {"utf16be", Utf16(text, true), 1252, 2, true, 2},
    };
}

}  // namespace

TEST_F(TextDamage, EveryTruncationKeepsEveryLineEnd)
{
    for (const Fixture& f : Fixtures()) {
        Read whole = ReadBytes(f.bytes, f.codePage);
        ASSERT_EQ(whole.pieces.size(), 4u) << f.name;
        EXPECT_EQ(whole.pieces.back(), u"last") << f.name;
        // Runs from the empty file up to and including the whole one, so cuts inside the mark,
        // inside a character and between CR and LF all occur.
        for (std::size_t cut = 0; cut <= f.bytes.size(); ++cut) {
            const std::string part = f.bytes.substr(0, cut);
            Read r = ReadBytes(part, f.codePage);
            // A cut mark reads as ANSI text, whose line feeds are bytes.
            const bool markKept = cut >= f.mark;
            const int feeds = markKept ? LineFeeds(part, f.unitBytes, f.bigEndian, f.mark) : LineFeeds(part, 1, false, 0);
            EXPECT_EQ(r.lineEnds, feeds) << f.name << " cut " << cut;
            // What is read is a beginning of the whole text, up to the last character or unit read whole.
            if (markKept && r.lineEnds > 0) {
                // Only the part up to the last line end is compared. Behind it a character may
                // have been cut in half, and what is read for it need not occur in the whole text.
                std::u16string upToLastEnd = r.joined.substr(0, r.joined.rfind(u"\r\n") + 2);
                EXPECT_EQ(whole.joined.compare(0, upToLastEnd.size(), upToLastEnd), 0) << f.name << " cut " << cut;
            }
        }
    }
}

TEST_F(TextDamage, FlippedBytesEndInLinesWithEveryLineFeedKept)
{
    // The fixed seed gives the same damage in each run, so a failure named by fixture and flip
    // number can be repeated.
    std::mt19937 gen(4242u);
    for (const Fixture& f : Fixtures()) {
        for (int i = 0; i < 150; ++i) {
            std::string v = f.bytes;
            // One to three bytes are changed. Positions start at f.mark, so the mark stays whole
            // and the encoding of the file is still recognised.
            const int n = 1 + static_cast<int>(gen() % 3);
            for (int k = 0; k < n; ++k)
                v[f.mark + gen() % (v.size() - f.mark)] = static_cast<char>(gen() & 0xFF);
            Read r = ReadBytes(v, f.codePage);
            // The count is taken from the damaged bytes, not from the fixture, because a flip can
            // make a line feed or destroy one.
            EXPECT_EQ(r.lineEnds, LineFeeds(v, f.unitBytes, f.bigEndian, f.mark)) << f.name << " flip " << i;
        }
    }
}

TEST_F(TextDamage, BadSequencesNulBytesAndCrOnlyEnds)
{
    // A case with pieces is compared exactly. An empty list means that only the replacement
    // character and the number of line ends are checked.
    struct Case {
        const char* name;
        std::string bytes;
        int codePage;
        std::vector<std::u16string> pieces;
    };
    // Some literals are split because a hex escape takes in all hex digits that follow, and the
    // letters a and b would count as such. Texts with NUL are built with a length, as they would
    // otherwise end at the first NUL.
    const std::vector<Case> cases = {
        {"overlong_utf8", "\xEF\xBB\xBF" "a\xC0\xAF" "b\n", 1252, {u"a\xFFFD\xFFFD" u"b\r\n"}},
        {"encoded_surrogate_utf8", "\xEF\xBB\xBF" "a\xED\xA0\x80\n", 1252, {}},
        {"cut_sequence_at_end", "\xEF\xBB\xBF" "x\n\xE5\x8C", 1252, {}},
        {"lone_surrogates_utf16", Utf16(u"a\xD800\nb\xDC00", false), 1252, {u"a\xD800\r\n", u"b\xDC00"}},
        {"nul_bytes_ansi", std::string("a\0b\n\0", 5), 1252, {std::u16string(u"a\0b\r\n", 5), std::u16string(1, u'\0')}},
        {"nul_units_utf16", Utf16(std::u16string(u"\0\n\0", 3), true), 1252,
         {std::u16string(u"\0\r\n", 3), std::u16string(1, u'\0')}},
        {"cr_only_ends_are_text", "a\rb\rc", 1252, {u"a\rb\rc"}},
        {"lf_only", "\n\n", 1252, {u"\r\n", u"\r\n"}},
        {"dbcs_lead_byte_at_end", "x\n\xB1", 936, {}},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(c.bytes, c.codePage);
        if (!c.pieces.empty()) {
            EXPECT_EQ(r.pieces, c.pieces) << c.name;
            continue;
        }
        // A sequence that cannot be read becomes U+FFFD; the line around it stays.
        ASSERT_FALSE(r.pieces.empty()) << c.name;
        EXPECT_NE(r.joined.find(u'\xFFFD'), std::u16string::npos) << c.name;
        // The cases that get here are all of single bytes. The mark is counted along with the
        // text, which changes nothing because it holds no line feed.
        EXPECT_EQ(r.lineEnds, LineFeeds(c.bytes, 1, false, 0)) << c.name;
    }
}

TEST_F(TextDamage, LinesOfAFewMegabytesComeWhole)
{
    // 3 MB of two- and three-byte characters without a line end, then the same in UTF-16.
    std::string body;
    std::u16string expected;
    // Each turn adds five bytes, or two UTF-16 units. 3 MB is 3,145,728 bytes, so the loop makes
    // 629,146 turns and about 1.26 million units without a line end.
    while (body.size() < (3u << 20)) {
        body += "\xC3\xA9\xE5\x8C\x97";
        expected += u"\u00E9\u5317";
    }
    Read r = ReadBytes("\xEF\xBB\xBF" + body + "\nend", 1252);
    EXPECT_EQ(r.joined, expected + u"\r\nend");
    // Shows that the long line really was split, so that the joined text above tests the seams
    // between pieces, where a character could be cut.
    EXPECT_GT(r.pieces.size(), 100u);

    Read w = ReadBytes(Utf16(expected + u"\nend", false), 1252);
    EXPECT_EQ(w.joined, expected + u"\r\nend");
}

TEST_F(TextDamage, PipesAndFoldersDoNotOpen)
{
    // Opening a pipe for reading normally waits until someone opens it for writing. No one does
    // here, so a reader that tried would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
    CTextFileReader reader(1252);
    CFileException error;
    EXPECT_FALSE(reader.Open(CString::FromUtf8(m_path.string()), CFile::modeRead | CFile::typeBinary, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // The same path is used for the folder, so the pipe has to go first.
    fs::remove(m_path);
    fs::create_directory(m_path);
    EXPECT_FALSE(reader.Open(CString::FromUtf8(m_path.string()), CFile::modeRead | CFile::typeBinary));
    fs::remove(m_path);
}
