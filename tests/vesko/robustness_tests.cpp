// Damaged data files: every truncation, fixed-seed byte flips, bad encodings, NUL bytes, huge
// lines and ragged records end as a loaded table or a clear error naming the file.
#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"
#include "vesko_fixture.h"
#include "zip_part.h"
#include "public/vdpwriter.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// What one load came to. The values are indexed by record and then by field, and stay empty when
// the load failed; in that case the error holds the text to look at.
struct Result {
    bool ok = false;
    std::string error;
    int records = 0;
    int fields = 0;
    std::vector<std::vector<std::string>> values;
};

// Base of the damage tests. Load writes the bytes to a file, opens it through a data source and
// copies everything out, because the source ends with the call. It also checks what holds for
// every failure, so tests that merely look at ok still cover the error text and the record count.
class DataDamage : public VeskoTest {
protected:
    // Loads the bytes as a file source; every value of a loaded table is read back.
    Result Load(const std::string& bytes, const std::string& options, const std::string& name = "data.csv")
    {
        const std::string path = Write(name, bytes);
        CLNVDPSource s;
        Result r;
        // The non-fatal form is needed here: a fatal gtest assertion returns without a value,
        // which a function returning Result cannot do.
        EXPECT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + path + options)));
        const bool connected = s.Connect(true);
        // GetAllData runs only after a successful connect. The error and the counts are read after
        // both steps, so they describe the step that failed last.
        r.ok = connected && s.GetAllData();
        r.error = U8(s.GetLastError());
        r.records = s.GetRecordCount();
        r.fields = s.GetFieldCount();
        if (!r.ok) {
            // A file that cannot be read is not open; a query that fails leaves no records.
            EXPECT_EQ(s.IsOpen(), connected);
            EXPECT_EQ(r.records, 0);
            EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
            return r;
        }
        // Reading back each cell is part of the test, since a damaged table could load and still
        // fail when its values are fetched.
        for (int i = 0; i < r.records; ++i) {
            std::vector<std::string> row;
            for (int f = 0; f < r.fields; ++f)
                row.push_back(U8(s.GetItemRecord(i, f)));
            r.values.push_back(std::move(row));
        }
        return r;
    }
};

// Data lines (after the header) of a text that was cut: complete lines, and the cut one.
int DataLines(const std::string& text, bool& cutInsideLine)
{
    // Counts line feeds and nothing else as ends. "A,B\n1,2\n3" gives three lines with the last
    // one cut, so the result is 2 data lines and cutInsideLine is true. A cut between a carriage
    // return and its line feed also counts as inside the line.
    int lines = 0;
    std::size_t start = 0;
    cutInsideLine = false;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            cutInsideLine = true;
            ++lines;
            break;
        }
        ++lines;
        start = nl + 1;
    }
    // The header is taken off, but an empty text has no header to take off and must give 0, not
    // -1.
    return lines > 0 ? lines - 1 : 0;
}

// Records a text can hold at most: one per line break, and one for a last line without an end.
int MostRecords(const std::string& v)
{
    // This is a bound, not a count: a CR LF pair adds two, so it may be larger than the number of
    // lines. The header is included in it, which is why the callers ask for strictly fewer
    // records. "A\n1" gives 2 and loads one record.
    int n = 1;
    for (char c : v)
        n += c == '\n' || c == '\r';
    return n;
}

// Fixed-seed flips: each variant changes one to three bytes to values from the generator.
std::vector<std::string> Flips(const std::string& base, unsigned seed, int count)
{
    // The standard fixes the number sequence of mt19937 for a seed, so a variant that fails can be
    // made again on another machine.
    std::mt19937 gen(seed);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string v = base;
        // One to three changes are made. The positions are drawn independently, so a byte can be
        // hit twice, and a drawn value can equal the old one; a variant may therefore be the
        // undamaged text. The base must not be empty, since its size is used as a divisor.
        const int n = 1 + static_cast<int>(gen() % 3);
        for (int k = 0; k < n; ++k)
            v[gen() % v.size()] = static_cast<char>(gen() & 0xFF);
        out.push_back(std::move(v));
    }
    return out;
}

// Four records that between them hold a quoted separator, doubled quotes, an empty last value and
// characters of two and three bytes. The last line has no line end, so both ways a record can
// finish are covered.
const std::string kCsv =
    "Id,Name,City,Note\r\n"
    "1,\"Smith, John\",\xE5\x8C\x97\xE4\xBA\xAC,\"said \"\"hi\"\"\"\r\n"
    "2,Ann,Paris,\r\n"
    "3,\"Li\",\xC3\xA9t\xC3\xA9,plain\r\n"
    "4,Bob,Oslo,last";

}  // namespace

TEST_F(DataDamage, EveryTruncationOfADelimitedFileLoadsItsLinesOrFails)
{
    // The upper bound is included, so the last round loads the whole text.
    for (std::size_t cut = 0; cut <= kCsv.size(); ++cut) {
        const std::string part = kCsv.substr(0, cut);
        bool inside = false;
        const int lines = DataLines(part, inside);
        Result r = Load(part, ";codepage=65001");
        // The uncut text ends without a line feed and DataLines reports it as cut inside a line;
        // the second condition puts it back among the complete ones. With cut = 19 the header and
        // its line end remain, so a table of 4 fields and 0 records is expected.
        const bool atLineEnd = !inside || cut == kCsv.size();
        if (atLineEnd && cut > 0 && part.find('\n') != std::string::npos) {
            // Nothing was cut inside a line: every line is a record, the last one without an end too.
            ASSERT_TRUE(r.ok) << "cut " << cut << ": " << r.error;
            EXPECT_EQ(r.records, lines) << "cut " << cut;
            EXPECT_EQ(r.fields, 4);
        } else if (r.ok) {
            // A line cut in its middle may come out as a shorter record or be left out, so either
            // count is accepted. A refusal is accepted too, for example when the cut falls inside
            // a quoted value or a multi-byte character.
            EXPECT_TRUE(r.records == lines || r.records == lines - 1) << "cut " << cut;
        }
    }
    Result whole = Load(kCsv, "");
    ASSERT_TRUE(whole.ok) << whole.error;
    ASSERT_EQ(whole.records, 4);
    EXPECT_EQ(whole.values[3][3], "last");
    EXPECT_EQ(whole.values[0][1], "Smith, John");
}

TEST_F(DataDamage, FlippedBytesInADelimitedFileNeverCrash)
{
    int loaded = 0;
    for (const std::string& v : Flips(kCsv, 1234u, 300)) {
        Result r = Load(v, "");
        if (r.ok) {
            ++loaded;
            EXPECT_LT(r.records, MostRecords(v));
        }
    }
    // Without this a reader that refuses every damaged file would pass, as the loop checks records
    // just for files that load.
    EXPECT_GT(loaded, 0);
}

// One row of the table below. With ok set, the record count and, unless it is left empty, the last
// record are compared; otherwise errorPart must occur in the error text, and records and last are
// not looked at.
struct TextCase {
    const char* name;
    std::string bytes;
    std::string options;
    bool ok;
    int records;                   // when loaded
    std::vector<std::string> last;  // values of the last record, when given
    const char* errorPart;         // when refused
};

// gtest finds this function through the type's namespace and uses it to show the parameter.
// Without it a failing case would be printed as the raw bytes of the structure.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DataDamageCase : public DataDamage, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DataDamageCase, EndsAsTheReaderSays)
{
    const TextCase& c = GetParam();
    // Read whole, and in blocks of a few bytes: a fault after the first block is named alike.
    for (std::size_t block : {0, 1, 3, 7}) {
        // A block of one byte splits each CR LF pair, byte order mark and multi-byte character
        // between two reads, and 3 and 7 split them at shifting places. The result and the named
        // line must not depend on that.
        SCOPED_TRACE("block of " + std::to_string(block) + " bytes");
        // The block size is a setting outside this test, so it is put back by a destructor. That
        // also covers the early ways out: the continue for refused files and the fatal assertions,
        // which return from the test.
        struct BlockSize {
            explicit BlockSize(std::size_t bytes) { vesko::SetDelimitedBlockSize(bytes); }
            ~BlockSize() { vesko::SetDelimitedBlockSize(0); }
        } size(block);
        Result r = Load(c.bytes, c.options);
        ASSERT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
            continue;
        }
        EXPECT_EQ(r.records, c.records);
        if (!c.last.empty()) {
            ASSERT_FALSE(r.values.empty());
            EXPECT_EQ(r.values.back(), c.last);
        }
    }
}

namespace {

// Writes each unit with its low byte first, so "A" with the mark becomes FF FE 41 00 and U+0100
// becomes 00 01, a zero byte that is no NUL character. Units are not checked, which lets the cases
// build lone surrogates.
std::string Le16(const std::u16string& s, bool bom = true)
{
    std::string out = bom ? std::string("\xFF\xFE") : std::string();
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The table is a function-local static, built on the first call. The generator below can therefore
// use it without depending on the order in which global objects are initialized.
const std::vector<TextCase>& TextCases()
{
    static const std::vector<TextCase> cases = {
        {"empty_file", "", "", false, 0, {}, "no fields"},
        {"utf8_bom_only", "\xEF\xBB\xBF", "", false, 0, {}, "no fields"},
        {"utf16_bom_only", "\xFF\xFE", "", false, 0, {}, "no fields"},
        {"header_only", "A,B\r\n", "", true, 0, {}, ""},
        {"cr_only_line_ends", "A,B\r1,2\r3,4", "", true, 2, {"3", "4"}, ""},
        {"nul_in_a_value", std::string("A,B\n1,x\0y\n2,\0\n", 14), "", false, 0, {}, "NUL character at line 2"},
        {"cr_only_short_line", "A,B\r1,2\r\r3\r", "", true, 2, {"3", ""}, ""},
        {"cr_only_long_line_is_named", "A,B\r1,2\r\r3,4,5\r", "", false, 0, {}, "3 fields at line 4"},
        {"nul_in_the_header", std::string("A\0B,C\n1,2\n", 10), "", false, 0, {}, "NUL character at line 1"},
        {"nul_after_a_quoted_line_break", std::string("A,B\n\"x\r\ny\",1\n2,\0", 16), "", false, 0, {},
         "NUL character at line 4"},
        {"nul_after_bad_utf8_is_named_first", std::string("A,B\n1,\xC3(\n2,\0\n", 12), ";codepage=65001", false, 0, {},
         "NUL character at line 3"},
        {"nul_after_bad_utf16_is_named_first", Le16(u"A,B\n1,\xDC00\n2,") + std::string(2, '\0'), "", false, 0, {},
         "NUL character at line 3"},
        // The line is counted again up to the NUL: a single byte read is a line too.
        {"nul_after_a_blank_first_line", std::string("\n\0", 2), "", false, 0, {}, "NUL character at line 2."},
        {"nul_right_after_a_carriage_return", std::string("A,B\r\0", 5), "", false, 0, {}, "NUL character at line 2."},
        {"nul_unit_in_utf16", Le16(u"A,B\n1,2\n3,") + std::string(2, '\0'), "", false, 0, {}, "NUL character at line 3"},
        {"nul_unit_in_utf16_by_code_page", Le16(std::u16string(u"A\n\0", 3), false), ";codepage=1200", false, 0, {},
         "NUL character at line 2"},
        {"utf16_nul_bytes_are_no_nul", Le16(u"A,B\n1,\u0100\n"), "", true, 1, {"1", "\xC4\x80"}, ""},
        {"nul_in_line_data", std::string("ab\ncd\0\n", 7), ";kind=lines;widths=1,1", false, 0, {}, "NUL character at line 2"},
        // Past the first two megabytes the lines file is read in.
        {"nul_in_line_data_in_its_third_part", [] {
             // 800000 lines of three bytes are 2400000 bytes, more than two blocks of 1 MiB, so
             // the NUL lies in the third part read. It stands in the line after them, hence
             // 800001: the line count has to be carried across the parts.
             std::string s;
             for (int i = 0; i < 800000; ++i)
                 s += "ab\n";
             return s + std::string("c\0\n", 3);
         }(),
         ";kind=lines;widths=1,1", false, 0, {}, "NUL character at line 800001."},
        {"cr_only_bad_utf8_is_named", "A,B\r1,2\r\r\n3,\xC3\r", ";codepage=65001", false, 0, {}, "line 4"},
        {"cr_only_bad_utf16_is_named", Le16(u"A,B\r1,2\r\n\r\xDC00") , "", false, 0, {}, "line 4"},
        {"more_fields_than_header", "A,B\n1,2\n1,2,3\n", "", false, 0, {}, "3 fields at line 3"},
        {"fewer_fields_than_header", "A,B,C\n1,2,3\n1,2\n", "", true, 2, {"1", "2", ""}, ""},
        // Rows that leave out their last empty fields, as some published lists do.
        {"trailing_empty_fields_left_out",
         "version,codename,series,created,release,eol\n1.0,Alpha,a,2000-01-01,2000-06-01,2001-06-01\n2.0,Beta,b,2001-01-01\n",
         "", true, 2, {"2.0", "Beta", "b", "2001-01-01", "", ""}, ""},
        {"unbalanced_quote_at_end", "A,B\n1,\"open", "", false, 0, {}, "not closed"},
        {"quote_inside_plain_value", "A,B\n1,ab\"c\n", "", true, 1, {"1", "ab\"c"}, ""},
        {"utf16_odd_byte_count", Le16(u"A,B\n1,2\n") + "\x41", "", false, 0, {}, "line 3"},
        {"utf16_lone_high_surrogate", Le16(u"A,B\n1,\xD800x\n"), "", false, 0, {}, "line 2"},
        {"utf16_lone_low_surrogate", Le16(u"A,B\n1,2\n\xDC00,3\n"), "", false, 0, {}, "line 3"},
        {"utf16_pair_kept", Le16(u"A\n\xD83D\xDE00\n"), "", true, 1, {"\xF0\x9F\x98\x80"}, ""},
        {"overlong_utf8", "A,B\n1,\xC0\xAF\n", ";codepage=65001", false, 0, {}, "line 2"},
        {"encoded_surrogate_utf8", "A,B\n1,\xED\xA0\x80\n", ";codepage=65001", false, 0, {}, "line 2"},
        {"cut_utf8_sequence_at_end", "A,B\n1,\xE5\x8C", ";codepage=65001", false, 0, {}, "line 2"},
        {"invalid_utf8_detected_as_ansi", "A,B\n1,\xC0\xAF\n", "", true, 1, {"1", "\xC3\x80\xC2\xAF"}, ""},
        {"utf32_bom_is_not_utf16", std::string("\xFF\xFE\0\0A\0\0\0\n\0\0\0x\0\0\0", 16), "", true, 1, {"x"}, ""},
    };
    // The reference stays valid until the process ends, because the table is static.
    return cases;
}

}  // namespace

// The row's name becomes part of the test's name, so a new row needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DataDamageCase, ::testing::ValuesIn(TextCases()),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST_F(DataDamage, HugeLinesAreKeptWhole)
{
    // A 3 MB value in the last line, which has no line end, and a long quoted value before it.
    const std::string big(3u << 20, 'x');
    // The quotes are part of the file but not of the value, so the value read back must be exactly
    // 1 << 20 characters long, without the two quotes.
    std::string quoted = "\"" + std::string(1u << 20, 'q') + "\"";
    Result r = Load("A,B\n1," + quoted + "\n2," + big, "");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.records, 2);
    EXPECT_EQ(r.values[0][1].size(), 1u << 20);
    EXPECT_EQ(r.values[1][1], big);

    // A field name of a few MB is one field, or an error naming the file.
    Result h = Load(std::string(2u << 20, 'h') + "\n1\n", "");
    // Both outcomes are allowed here. If the file is refused, Load has already checked that the
    // error names it.
    if (h.ok) {
        EXPECT_EQ(h.fields, 1);
        EXPECT_EQ(h.records, 1);
    }
}

TEST_F(DataDamage, AGigabyteOfNulBytesIsRefusedAtItsStart)
{
    // A sparse file: it takes no room on disk, and reading it whole would take a gigabyte.
    const std::string path = Write("zeros.csv", "");
    // Growing a file this way fills it with zero bytes, so its first character is the NUL that is
    // looked for.
    std::filesystem::resize_file(path, std::uintmax_t(1) << 30);
    // The same message is expected of the delimited reader, the lines reader and the UTF-16
    // reader, where a NUL is a unit of two bytes.
    for (const char* options : {"", ";kind=lines", ";codepage=1200"}) {
        CLNVDPSource s;
        ASSERT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + path + options)));
        EXPECT_FALSE(s.Connect(true)) << options;
        EXPECT_NE(U8(s.GetLastError()).find(path + "\" holds a NUL character at line 1."), std::string::npos)
            << U8(s.GetLastError());
    }
}

// A data file may take 4 GiB to the byte; one byte more is refused before it is read (sparse
// files: they take no room on disk).
TEST_F(DataDamage, ADataFileMayTakeFourGibibytesToTheByte)
{
    // The cast comes before the shift, because 4 << 30 does not fit into a 32-bit int.
    const std::uintmax_t limit = std::uintmax_t(4) << 30;
    // The two sizes lie on either side of the limit, and the error tells which check ended the
    // load. At 4294967296 bytes the size is accepted and the NUL at the start is reported; with
    // one byte more the size itself is the reason.
    for (const auto& [size, strWant] : {std::pair<std::uintmax_t, std::string>{limit, "\" holds a NUL character at line 1."},
                                        {limit + 1, "\" is too large."}}) {
        const std::string path = Write("zeros.csv", "");
        std::filesystem::resize_file(path, size);
        for (const char* options : {"", ";kind=lines", ";codepage=1200"}) {
            SCOPED_TRACE(std::to_string(size) + " bytes, options " + options);
            CLNVDPSource s;
            ASSERT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + path + options)));
            EXPECT_FALSE(s.Connect(true));
            // The whole text is compared, so no other detail may be added to the message.
            EXPECT_EQ(U8(s.GetLastError()), "The file \"" + path + strWant);
        }
    }
}

TEST_F(DataDamage, FieldSizesCountCharactersOfLongValues)
{
    // 100 two-byte characters: 200 bytes of UTF-8, 100 characters.
    std::string value;
    for (int i = 0; i < 100; ++i)
        value += "\xC3\xA9";
    const std::string path = Write("sizes.csv", "A,B\n" + value + ",x\n");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
    // The two-byte characters make the difference visible: a size counted in bytes would be 200.
    EXPECT_EQ(s.GetFieldSize(0), 100);
    EXPECT_EQ(s.GetFieldSize(1), 1);
}

TEST_F(DataDamage, ManyFieldsOfOneNameBecomeUnique)
{
    // 2000 fields all named "a" (and "A_2" written out among them).
    std::string header = "A_2";
    // The loop starts at 1 because the first field is already there, so the header has 2000
    // fields.
    for (int i = 1; i < 2000; ++i)
        header += ",a";
    // The data line consists of 1999 separators, which makes 2000 empty values. It is not a blank
    // line and must count as a record.
    Result r = Load(header + "\n" + std::string(1999, ',') + "\n", "");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.fields, 2000);
    EXPECT_EQ(r.records, 1);
    const std::string path = Write("names.csv", header + "\n");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8(path)));
    EXPECT_EQ(U8(s.GetFieldName(0)), "A_2");
    EXPECT_EQ(U8(s.GetFieldName(1)), "a");
    // The second "a" cannot become "a_2", because names are compared without case and "A_2" is
    // taken, so it gets the next number. From there the number is the field's index plus one,
    // which makes the field at index 1999 "a_2000".
    EXPECT_EQ(U8(s.GetFieldName(2)), "a_3");
    EXPECT_EQ(U8(s.GetFieldName(1999)), "a_2000");
}

TEST_F(DataDamage, TooManyFieldsIsAnError)
{
    std::string header;
    // 2500 fields are well past the limit of 2000. The error has to name that limit, so the user
    // learns how many are allowed.
    for (int i = 0; i < 2500; ++i)
        header += (i ? "," : "") + std::string("F") + std::to_string(i);
    Result r = Load(header + "\n", "");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("2000"), std::string::npos) << r.error;
}

namespace {

// Columns of 5, 10 and 3 characters. They line up when counted in characters: the two Chinese
// characters take six bytes, and ten blanks after them put the 7 at the same place as the last
// digit of 12. The last line ends inside its second column and has no line end.
const std::string kLines =
    "Code Name      Qty\r\n"
    "A1   \xE5\x8C\x97\xE4\xBA\xAC          7\r\n"
    "B22  Pen        12\r\n"
    "C3   Ink";

}  // namespace

TEST_F(DataDamage, LineDataSurvivesTruncationAndFlips)
{
    const std::string opts = ";kind=lines;widths=5,10,3;codepage=65001";
    for (std::size_t cut = 0; cut <= kLines.size(); ++cut) {
        const std::string part = kLines.substr(0, cut);
        bool inside = false;
        const int lines = DataLines(part, inside);
        Result r = Load(part, opts, "data.txt");
        if (r.ok) {
            // The field count comes from the widths in the options and not from the text, so it is
            // 3 for each cut that loads, even when the header itself is cut.
            EXPECT_EQ(r.fields, 3) << "cut " << cut;
            // A line cut in a multi-byte character is refused; any other cut line is a record.
            EXPECT_EQ(r.records, lines) << "cut " << cut;
        } else {
            // The one reason accepted for a refusal is a character cut in its middle. A short
            // line, a missing line end or an empty file must load.
            EXPECT_NE(r.error.find("UTF-8"), std::string::npos) << "cut " << cut << ": " << r.error;
        }
    }
    // Lines that end in a lone carriage return get a case of their own, because DataLines counts
    // line feeds and could not give the expected number. The last record also shows that the
    // blanks filling a column are removed: "y" comes back without them.
    Result crOnly = Load("Code Name      Qty\rA1   x         7\rB2   y         8", opts, "data.txt");
    ASSERT_TRUE(crOnly.ok) << crOnly.error;
    EXPECT_EQ(crOnly.records, 2);
    EXPECT_EQ(crOnly.values.back(), (std::vector<std::string>{"B2", "y", "8"}));

    // These loads name no code page, unlike the cuts above, so a flipped byte may also change how
    // the encoding is detected. Whatever is chosen, the records stay below the bound.
    for (const std::string& v : Flips(kLines, 99u, 200)) {
        Result r = Load(v, ";kind=lines;widths=5,10,3", "data.txt");
        if (r.ok) {
            EXPECT_LT(r.records, MostRecords(v));
        }
    }
}

namespace {

// Three records that differ in form: an entity in the text, a CDATA section whose content looks
// like a tag, and an empty element that has nothing but its attribute.
const std::string kXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<people>\n"
    "  <person id=\"1\"><name>Ann &amp; Bob</name><city>\xE5\x8C\x97\xE4\xBA\xAC</city></person>\n"
    "  <person id=\"2\"><name><![CDATA[<Li>]]></name><city>Paris</city></person>\n"
    "  <person id=\"3\"/>\n"
    "</people>\n";

}  // namespace

TEST_F(DataDamage, XmlRecordsSurviveTruncationAndFlips)
{
    // The 9 is the length of the closing tag, so end is the first cut that keeps the whole root
    // element. From there on the missing line end does not matter and all three records load; one
    // byte less and the file must be refused, with no partial table.
    const std::size_t end = kXml.find("</people>") + 9;
    for (std::size_t cut = 0; cut <= kXml.size(); ++cut) {
        Result r = Load(kXml.substr(0, cut), ";kind=xml", "data.xml");
        if (cut >= end) {
            ASSERT_TRUE(r.ok) << "cut " << cut << ": " << r.error;
            EXPECT_EQ(r.records, 3);
        } else {
            EXPECT_FALSE(r.ok) << "cut " << cut;
        }
    }
    for (const std::string& v : Flips(kXml, 7u, 300)) {
        Result r = Load(v, ";kind=xml", "data.xml");
        if (r.ok) {
            EXPECT_EQ(r.values.size(), static_cast<std::size_t>(r.records));
        }
    }
}

TEST_F(DataDamage, XmlEncodingsAndDepthAreBounded)
{
    // Deep nesting inside a record's field: read without running out of stack.
    const int depth = 100000;
    // A reader that calls itself for each level would need 100000 nested calls here. The text at
    // the bottom must still arrive as the value of the field that holds the nesting.
    std::string deep = "<r><rec><v>";
    for (int i = 0; i < depth; ++i)
        deep += "<d>";
    deep += "z";
    for (int i = 0; i < depth; ++i)
        deep += "</d>";
    deep += "</v></rec></r>";
    Result d = Load(deep, ";kind=xml", "deep.xml");
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.records, 1);
    EXPECT_EQ(d.values[0][0], "z");

    Result unknown = Load("<?xml version=\"1.0\" encoding=\"NO-SUCH-ENCODING\"?><r><a>1</a></r>", ";kind=xml", "e.xml");
    EXPECT_FALSE(unknown.ok);
    // The encoding's name must be in the message, so that the user can see which declaration was
    // not understood.
    EXPECT_NE(unknown.error.find("NO-SUCH-ENCODING"), std::string::npos) << unknown.error;

    // The text ends inside the declaration's quoted value, so the search for the closing quote
    // runs to the end of the data.
    Result unclosedDecl = Load("<?xml version=\"1.0\" encoding=\"UTF-16", ";kind=xml", "e.xml");
    EXPECT_FALSE(unclosedDecl.ok);

    Result lone = Load(Le16(u"<r><a>\xD800</a></r>"), ";kind=xml", "e.xml");
    EXPECT_FALSE(lone.ok);

    // The length is given because the literal holds a NUL: 11 characters before it, the NUL itself
    // and 12 after it make 24. Without it the text would end before the second record and test
    // something else.
    Result nul = Load(std::string("<r><a>1</a>\0<a>2</a></r>", 24), ";kind=xml", "e.xml");
    EXPECT_FALSE(nul.ok);
    // After the root too: nothing past a NUL is dropped unnoticed.
    Result nulAfter = Load(std::string("<r><a>1</a></r>\n\0<a>2</a>", 25), ";kind=xml", "e.xml");
    EXPECT_FALSE(nulAfter.ok);
    EXPECT_NE(nulAfter.error.find("NUL character at line 2"), std::string::npos) << nulAfter.error;

    // This document is well formed, so the refusal is about its content: a root without children
    // gives no records to load.
    Result noRecords = Load("<r/>", ";kind=xml", "e.xml");
    EXPECT_FALSE(noRecords.ok);
    EXPECT_NE(noRecords.error.find("no records"), std::string::npos) << noRecords.error;
}

namespace {

// A workbook of one sheet with the given rows.
void WriteBook(const std::string& path, const std::string& rows)
{
    // Writes the two parts these tests need and no shared texts, so the cells passed in must carry
    // their own values. The fatal assertions end this helper and not the calling test.
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ZipPart(zf, "xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
    ZipPart(zf, "xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

}  // namespace

TEST_F(DataDamage, WorkbookCellsOutOfOrderOrTwiceTakeTheirColumns)
{
    // The first row names C1 before A1 and leaves out B1. The second gives B2 twice, with A2 in
    // between. A cell's place must come from its reference and not from its position in the row.
    WriteBook(Path("order.xlsx"), "<row><c r=\"C1\" t=\"str\"><v>Cc</v></c><c r=\"A1\" t=\"str\"><v>Aa</v></c></row>"
                                  "<row><c r=\"B2\"><v>2</v></c><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>3</v></c>"
                                  "<c r=\"C2\" t=\"str\"><v></v></c></row>");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("order.xlsx"))) << U8(s.GetLastError());
    ASSERT_EQ(s.GetFieldCount(), 3);
    EXPECT_EQ(U8(s.GetFieldName(0)), "Aa");
    // No header cell exists for the second column, so it gets a name made from its number. Below,
    // this column holds 3 and not 2, because the later of the two B2 cells wins.
    EXPECT_EQ(U8(s.GetFieldName(1)), "F2");
    EXPECT_EQ(U8(s.GetFieldName(2)), "Cc");
    ASSERT_EQ(s.GetRecordCount(), 1);
    EXPECT_EQ(U8(s.GetItemRecord(0, 0)), "1");
    EXPECT_EQ(U8(s.GetItemRecord(0, 1)), "3");
    EXPECT_EQ(U8(s.GetItemRecord(0, 2)), "");
}

TEST_F(DataDamage, FarColumnsOfAWorkbookTakeNoMemoryOfTheirOwn)
{
    // 100000 rows of one value each in column 2001: a small file whose grid would be 200
    // million cells; it is refused for its width.
    std::string rows;
    // BXY is column 2 * 676 + 24 * 26 + 25 = 2001, one past the 2000 fields a table may have.
    for (int r = 1; r <= 100000; ++r)
        rows += "<row><c r=\"BXY" + std::to_string(r) + "\"><v>1</v></c></row>";
    WriteBook(Path("wide.xlsx"), rows);
    CLNVDPSource s;
    ASSERT_TRUE(s.SetConnectString(CPath("wide.xlsx")));
    EXPECT_FALSE(s.Connect(true));
    const std::string err = U8(s.GetLastError());
    EXPECT_NE(err.find("2000 fields"), std::string::npos) << err;
    EXPECT_NE(err.find("wide.xlsx"), std::string::npos) << err;

    // A cell past the last column of a sheet.
    WriteBook(Path("far.xlsx"), "<row><c r=\"AAAAA1\"><v>1</v></c></row>");
    // AAAAA stands for column 475255, far beyond the last column XFD, number 16384. Such a
    // reference must end in an error naming the file, not in a row of that width.
    CLNVDPSource f;
    ASSERT_TRUE(f.SetConnectString(CPath("far.xlsx")));
    EXPECT_FALSE(f.Connect(true));
    EXPECT_NE(U8(f.GetLastError()).find("far.xlsx"), std::string::npos) << U8(f.GetLastError());
}

namespace {

std::uint32_t Le32At(const std::string& b, std::size_t at)
{
    // Each byte goes through an unsigned type first. Where char is signed, a byte such as 0xFF
    // would otherwise widen to a negative number and set the higher bits of the result.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

void PutLe32(std::string& b, std::size_t at, std::uint32_t v)
{
    // Writes the lowest byte first, the reverse of Le32At. 600 MB is 0x25800000 and is stored as
    // 00 00 80 25. The string must already reach four bytes past the position, as nothing is
    // appended.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// Gives the zip entry `name` another unpacked size, in its local and its directory header.
bool DeclareSize(std::string& zip, const std::string& name, std::uint32_t size)
{
    // Walks the directory headers of the zip by their signature. In such a header the name's
    // length is at 28, the unpacked size at 24, the place of the local header at 42 and the name
    // at 46; the local header has its unpacked size at 22. The packed data and its checksum stay
    // as they were.
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        const std::size_t nameLen = std::uint8_t(zip[at + 28]) | std::uint8_t(zip[at + 29]) << 8;
        if (zip.compare(at + 46, nameLen, name) != 0)
            continue;
        PutLe32(zip, at + 24, size);
        PutLe32(zip, Le32At(zip, at + 42) + 22, size);
        return true;
    }
    // A name that is not in the directory leaves the bytes unchanged. The caller asserts on this,
    // so a misspelt part cannot turn a case into a load of the untouched book.
    return false;
}

}  // namespace

TEST_F(DataDamage, AWorkbookWhosePartsUnpackPastItsBudgetIsRefusedBeforeItIsUnpacked)
{
    // A small workbook whose parts say how large they unpack: together they may not pass 1 GiB.
    const std::string path = Path("budget.xlsx");
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ZipPart(zf, "xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
    ZipPart(zf, "xl/sharedStrings.xml", "<sst><si><t>Name</t></si><si><t>Pen</t></si></sst>");
    ZipPart(zf, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row>"
                                            "<row><c t=\"s\"><v>1</v></c></row></sheetData></worksheet>");
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string book((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Unsigned, so that 2048 * mb, which is 2147483648, still fits.
    const std::uint32_t mb = 1u << 20;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::uint32_t>> sizes;  // declared unpacked sizes
        const char* error;  // nullptr: loads
    } cases[] = {
        {"as written", {}, nullptr},
        {"texts and sheet of 600 MB each", {{"xl/sharedStrings.xml", 600 * mb}, {"xl/worksheets/sheet1.xml", 600 * mb}},
         "is too large: its parts unpack to more than 1024 MB"},
        {"texts of 1000 MB and a sheet of 30 MB", {{"xl/sharedStrings.xml", 1000 * mb}, {"xl/worksheets/sheet1.xml", 30 * mb}},
         "is too large"},
        {"a sheet of 1.5 GB", {{"xl/worksheets/sheet1.xml", 1536 * mb}}, "is too large"},
        {"a workbook part of 2 GB", {{"xl/workbook.xml", 2048 * mb}}, "is too large"},
        {"a sheet longer than it says", {{"xl/worksheets/sheet1.xml", 20}}, "is damaged: xl/worksheets/sheet1.xml fails its check"},
    };
    // Each case starts from a fresh copy of the book. 600 + 600 and 1000 + 30 MB pass the limit of
    // 1024 MB as sums, although each part alone is below it. The last case declares 20 bytes for a
    // longer sheet, so the budget is kept and the part's own check has to catch it.
    for (const Case& c : cases) {
        std::string bytes = book;
        for (const auto& [name, size] : c.sizes)
            ASSERT_TRUE(DeclareSize(bytes, name, size)) << c.what;
        Result r = Load(bytes, "", "budget.xlsx");
        if (!c.error) {
            ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
            ASSERT_EQ(r.records, 1) << c.what;
            // The first row is the header, so the single record holds shared text number 1.
            EXPECT_EQ(r.values[0][0], "Pen") << c.what;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
}

// A workbook's load holds its parts, their texts and every cell's value in one budget, its sheets
// together: a small file whose cells each name one long shared text, or whose sheets together
// keep too much, is refused naming the file, with nothing loaded.
TEST_F(DataDamage, AWorkbookWhoseCellsTakePastItsBudgetIsRefusedWithNothingLoaded)
{
    // The budget is 1048576 bytes and the text 100000, so the cases can be added up. Four cells
    // hold 400000 bytes and fit; twenty would hold 2000000. Six texts fit as a part of 600000
    // bytes, but not together with the same texts unpacked from it.
    const std::uint64_t budgetBytes = 1u << 20;
    const std::string text(100000, 'x');  // a shared text of 100 kB; the part is small
    // Makes one row of n cells that all name shared text 0. A cell costs a few bytes in the file,
    // but the whole text once its value is held.
    const auto cells = [](int n) {
        std::string row = "<row>";
        for (int i = 0; i < n; ++i)
            row += "<c t=\"s\"><v>0</v></c>";
        return row + "</row>";
    };
    const auto sheet = [](const std::string& rows) { return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"; };
    // An error is expected from the last sheet of a case and the sheets before it must load. That
    // way two sheets of four cells show that the first sheet's values still count while the second
    // is read.
    struct Case {
        const char* what;
        std::vector<std::string> sheets;  // the rows of each sheet
        std::string shared = "<si><t>{text}</t></si>";
        const char* error;  // of the load of the last sheet; nullptr: every sheet loads
    } cases[] = {
        {"four cells naming the text", {cells(4)}, "<si><t>{text}</t></si>", nullptr},
        {"twenty cells naming the text", {cells(20)}, "<si><t>{text}</t></si>", "is too large: its cells and texts take more than 1 MB"},
        {"two sheets of four such cells", {cells(4), cells(4)}, "<si><t>{text}</t></si>", "is too large: its cells and texts take more than 1 MB"},
        {"a shared text no cell names, as long as its part and the budget allow",
         {"<row><c t=\"str\"><v>A</v></c></row>"}, "<si><t>{text}{text}{text}{text}{text}{text}</t></si>", "is too large: its cells and texts take"},
        {"a sheet part longer than the budget", {"<row><c t=\"str\"><v>" + text + text + text + text + text + text + text + text + text + text + text + "</v></c></row>"},
         "", "is too large: its parts unpack to more than 1 MB"},
        // Each load gives back the parts it read: only the values stay held.
        {"sheets whose parts each fit, loaded one after another",
         {"<!--" + text + text + text + text + "--><row><c t=\"str\"><v>A</v></c></row>",
          "<!--" + text + text + text + text + "--><row><c t=\"str\"><v>B</v></c></row>",
          "<!--" + text + text + text + text + "--><row><c t=\"str\"><v>C</v></c></row>"},
         "", nullptr},
        // The parts are given back before the values are held for the table.
        {"a sheet whose part and values fit together", {"<!--" + text + text + "--><row><c t=\"str\"><v>" + text + text + text + "</v></c></row>"},
         "", nullptr},
        {"texts and a sheet that each fit and together pass", {"<row><c t=\"str\"><v>" + text + text + text + text + text + text + "</v></c></row>"},
         "<si><t>{text}{text}{text}{text}{text}{text}</t></si>", "is too large: its parts unpack to more than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("cells.xlsx");
        std::remove(path.c_str());
        zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        std::string names;
        for (std::size_t i = 0; i < c.sheets.size(); ++i)
            names += "<sheet name=\"S" + std::to_string(i + 1) + "\" sheetId=\"" + std::to_string(i + 1) + "\"/>";
        ZipPart(zf, "xl/workbook.xml", "<workbook><sheets>" + names + "</sheets></workbook>");
        std::string shared = c.shared;
        // Puts the long text in for each mark. The loop ends because the text itself contains no
        // mark; the 6 is the mark's length.
        for (std::size_t at; (at = shared.find("{text}")) != std::string::npos;)
            shared.replace(at, 6, text);
        if (!shared.empty())
            ZipPart(zf, "xl/sharedStrings.xml", "<sst>" + shared + "</sst>");
        for (std::size_t i = 0; i < c.sheets.size(); ++i)
            ZipPart(zf, ("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml").c_str(), sheet(c.sheets[i]));
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);

        // As the data source loads a workbook: its names, then each sheet into a table, in one budget.
        vesko::WorkbookBudget budget(budgetBytes);
        vesko::SqlDb db;
        db.Open(":memory:", true);
        vesko::LoadOptions opt;
        opt.fileName = path;
        // With the header switched off the single row of a sheet is a record, which is what the
        // check for one row below counts on.
        opt.header = false;
        std::vector<std::string> sheetNames;
        // A call without a sink collects the sheet names and makes no table. The loop below needs
        // those names to pick a sheet, and the same budget object goes into each call so that held
        // bytes add up.
        vesko::LoadXlsx(path, opt, nullptr, sheetNames, budget);
        ASSERT_EQ(sheetNames.size(), c.sheets.size());
        for (std::size_t i = 0; i < sheetNames.size(); ++i) {
            vesko::LoadOptions o = opt;
            o.sheet = sheetNames[i];
            vesko::TableSink sink(db, sheetNames[i]);
            const bool last = i + 1 == sheetNames.size();
            // Sheets before the last must load even in a case that ends in an error, so a budget
            // that is used up too early fails here.
            if (!last || !c.error) {
                ASSERT_NO_THROW(vesko::LoadXlsx(path, o, &sink, sheetNames, budget));
                ASSERT_EQ(sink.Rows(), 1u);
                continue;
            }
            try {
                vesko::LoadXlsx(path, o, &sink, sheetNames, budget);
                ADD_FAILURE() << "loaded";
            } catch (const vesko::VdpError& e) {
                const std::string error = e.what();
                EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
                EXPECT_NE(error.find(c.error), std::string::npos) << error;
            }
            // The refusal has to come before the sink begins its table, so no half-filled table is
            // left in the database.
            EXPECT_FALSE(sink.Started());
        }
    }
}

// What a workbook's load leaves held in its budget is the values of the sheet loaded, byte for
// byte: reading the names holds nothing.
TEST_F(DataDamage, AWorkbookLoadLeavesItsValuesAloneHeld)
{
    const std::string path = Path("held.xlsx");
    WriteBook(path, "<row><c t=\"str\"><v>Name</v></c><c t=\"str\"><v>Qty</v></c></row>"
                    "<row><c t=\"str\"><v>Pen</v></c><c><v>12</v></c></row>");
    vesko::WorkbookBudget budget(1u << 20);
    vesko::SqlDb db;
    db.Open(":memory:", true);
    vesko::LoadOptions opt;
    opt.fileName = path;
    std::vector<std::string> sheetNames;
    vesko::LoadXlsx(path, opt, nullptr, sheetNames, budget);
    // Nothing may stay held after the names are read, even though the workbook part was unpacked
    // to find them.
    EXPECT_EQ(budget.Left(), budget.Bytes());
    ASSERT_EQ(sheetNames, std::vector<std::string>{"S"});
    vesko::TableSink sink(db, "S");
    opt.sheet = "S";
    vesko::LoadXlsx(path, opt, &sink, sheetNames, budget);
    // The header's texts count as well: 4 + 3 bytes for Name and Qty and 3 + 2 for Pen and 12 make
    // 12. A single part or shared text still held would raise the number.
    EXPECT_EQ(budget.Bytes() - budget.Left(), std::string("NameQtyPen12").size());
}

// A workbook may take its whole budget, to the byte: its parts when they are read, its parts
// and values while the rows are made.
TEST_F(DataDamage, AWorkbookMayTakeItsBudgetToTheByte)
{
    // Kept as a string of its own because its length goes into the budget. The budget is computed
    // from the parts as written, so editing their text needs no new numbers.
    const std::string workbook = "<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>";
    const struct {
        const char* what;
        std::string sheet;
        int extra;            // the budget past the parts
        const char* error;    // nullptr: loads
    } cases[] = {
        {"an empty sheet, parts of the budget", "<worksheet><sheetData/></worksheet>", 0, nullptr},
        {"an empty sheet, parts a byte past it", "<worksheet><sheetData/></worksheet>", -1,
         "is too large: its parts unpack to"},
        {"a value, parts and value of the budget", "<worksheet><sheetData><row><c t=\"str\"><v>Pen</v></c></row></sheetData></worksheet>",
         3, nullptr},
        {"a value, parts and value a byte past it", "<worksheet><sheetData><row><c t=\"str\"><v>Pen</v></c></row></sheetData></worksheet>",
         2, "is too large: its cells and texts take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("exact.xlsx");
        std::remove(path.c_str());
        zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        ZipPart(zf, "xl/workbook.xml", workbook);
        ZipPart(zf, "xl/worksheets/sheet1.xml", c.sheet);
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
        // For the extra of -1 the cast gives the largest size_t value, and the sum wraps round to
        // one byte less than the parts. With "Pen" of three bytes, an extra of 3 fits exactly and
        // an extra of 2 is one byte short.
        vesko::WorkbookBudget budget(workbook.size() + c.sheet.size() + static_cast<std::size_t>(c.extra));
        vesko::SqlDb db;
        db.Open(":memory:", true);
        vesko::LoadOptions opt;
        opt.fileName = path;
        opt.header = false;
        // Without this the empty sheet could be refused for having no data, and the case would not
        // show whether the budget was kept.
        opt.allowEmpty = true;
        std::vector<std::string> sheetNames;
        vesko::TableSink sink(db, "S");
        try {
            vesko::LoadXlsx(path, opt, &sink, sheetNames, budget);
            EXPECT_EQ(c.error, nullptr) << "loaded";
            // The sheet with a value makes one row, since no header is taken off, and the empty
            // sheet makes none.
            EXPECT_EQ(sink.Rows(), c.sheet.find("Pen") != std::string::npos ? 1u : 0u);
        } catch (const vesko::VdpError& e) {
            if (!c.error)
                ADD_FAILURE() << e.what();
            else
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(DataDamage, FlippedWorkbookBytesNeverCrash)
{
    const std::string xls = std::string(QV_TEST_DATA_DIR) + "/vesko/sample.xls";
    WriteBook(Path("book.xlsx"), "<row><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c><c r=\"B1\" t=\"str\"><v>Qty</v></c></row>"
                                 "<row><c r=\"A2\" t=\"str\"><v>Pen</v></c><c r=\"B2\"><v>12</v></c></row>");
    for (const std::string& source : {Path("book.xlsx"), xls}) {
        std::ifstream in(source, std::ios::binary);
        const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(base.empty()) << source;
        // The damaged copy keeps the extension of its source, because no kind is given in the
        // options and the name is what tells the two formats apart.
        const std::string ext = source.substr(source.rfind('.'));
        // The cuts go in steps of 97 bytes and stop before the full length, so each of them lacks
        // some of the file and must be refused. A zip, for one, has its directory at the end and
        // loses it with the first byte cut off.
        for (std::size_t cut = 0; cut < base.size(); cut += 97) {
            Result r = Load(base.substr(0, cut), "", "cut" + ext);
            EXPECT_FALSE(r.ok) << source << " cut " << cut;
        }
        for (const std::string& v : Flips(base, 5u, 150)) {
            Result r = Load(v, "", "flip" + ext);
            if (r.ok) {
                EXPECT_EQ(r.values.size(), static_cast<std::size_t>(r.records));
            }
        }
    }
}

TEST_F(DataDamage, DamagedDatabaseFilesFailOrReadWithoutCrashing)
{
    const std::string path = Path("base.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The page size is set before the first table, as SQLite fixes it when the database gets its
    // content. Small pages spread the 200 rows over many pages, so cuts and flips hit different
    // kinds of them.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=512; CREATE TABLE people (id INTEGER, name TEXT, note TEXT);"
                           "CREATE VIEW named AS SELECT name FROM people WHERE name <> '';"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                           "INSERT INTO people SELECT i, 'name ' || i, hex(randomblob(8)) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::ifstream in(path, std::ios::binary);
    const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that the database really was written and spans several pages before it is
    // damaged.
    ASSERT_GT(base.size(), 2048u);

    Result whole = Load(base, ";kind=database", "whole.db");
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.records, 200);

    // The steps equal the page size, so whole pages are missing at the end and none is torn. A
    // file shortened this way may still open; then it must not show more rows than were written.
    for (std::size_t cut = 0; cut < base.size(); cut += 512) {
        Result r = Load(base.substr(0, cut), ";kind=database", "cut.db");
        if (r.ok) {
            EXPECT_LE(r.records, 200) << "cut " << cut;
        }
    }
    for (const std::string& v : Flips(base, 31u, 150)) {
        Result r = Load(v, ";kind=database", "flip.db");
        if (r.ok) {
            EXPECT_EQ(r.values.size(), static_cast<std::size_t>(r.records));
        }
    }
}

TEST_F(DataDamage, LinesOfATextFileKeepEveryLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        UINT codePage;
        bool ok;
        std::vector<std::string> lines;
    };
    // In the first row the second carriage return ends an empty line, while CR LF ends just one,
    // which gives the six lines a, empty, b, c, empty, d. A NUL stays part of its line here,
    // whereas the table loader refuses it. The code page -1 leaves the encoding to be detected.
    const std::vector<Case> cases = {
        {"mixed_ends_and_blank_lines", "a\r\rb\r\nc\n\nd", static_cast<UINT>(-1), true, {"a", "", "b", "c", "", "d"}},
        {"empty", "", static_cast<UINT>(-1), true, {}},
        {"bom_only", "\xEF\xBB\xBF", static_cast<UINT>(-1), true, {}},
        {"nul_kept", std::string("a\0b\n", 4), static_cast<UINT>(-1), true, {std::string("a\0b", 3)}},
        {"ansi", "caf\xE9\n", 1252, true, {"caf\xC3\xA9"}},
        {"utf16_odd", Le16(u"a\nb") + "x", static_cast<UINT>(-1), false, {}},
        {"bad_utf8", "a\n\xC0\xAF\n", 65001, false, {}},
    };
    for (const Case& c : cases) {
        const std::string path = Write("lines.txt", c.bytes);
        CStringArray lines;
        EXPECT_EQ(CLNLinesData::GetText2Array(c.codePage, CString::FromUtf8(path), lines, -1), c.ok) << c.name;
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            got.push_back(U8(lines[i]));
        // Compared for refused files too, where the expected list is empty: a failed read must not
        // leave the lines before the fault behind.
        EXPECT_EQ(got, c.lines) << c.name;
    }
    CStringArray two;
    // The last argument limits the number of lines, and -1 above means no limit. Three lines with
    // a limit of 2 give the first two, and the call still succeeds.
    ASSERT_TRUE(CLNLinesData::GetText2Array(static_cast<UINT>(-1), CString::FromUtf8(Write("l.txt", "1\n2\n3\n")), two, 2));
    EXPECT_EQ(two.GetSize(), 2);
}

TEST_F(DataDamage, ExportedTextReadsBackTheSameRecords)
{
    // Separators, quotes and line ends inside values, blanks around them, empty values, and a
    // table of one field whose empty value must not become a blank line.
    const std::string two = "A,B\n\"x,y\",\"say \"\"hi\"\"\"\n\"line\r\nbreak\",\" pad \"\n,\n\"cr\ronly\",\"\"\"\"\n";
    // Three records of one field: empty, 1 and empty. Written without quotes an empty value would
    // be a blank line, which the reader skips, and just one record would come back.
    const std::string one = "Only\n\"\"\n1\n\"\"\n";
    for (const std::string& bytes : {two, one}) {
        const std::string path = Write("in.csv", bytes);
        CLNVDPSource s;
        ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
        ASSERT_TRUE(s.ExportData2Text(CPath("out.csv"))) << U8(s.GetLastError());
        CLNVDPSource back;
        ASSERT_TRUE(Open(back, CString::FromUtf8(Path("out.csv")))) << U8(back.GetLastError());
        // These two checks are fatal because the loops below take their bounds from the first
        // source and use them on the second.
        ASSERT_EQ(back.GetFieldCount(), s.GetFieldCount());
        ASSERT_EQ(back.GetRecordCount(), s.GetRecordCount());
        for (int r = 0; r < s.GetRecordCount(); ++r) {
            for (int f = 0; f < s.GetFieldCount(); ++f)
                EXPECT_EQ(U8(back.GetItemRecord(r, f)), U8(s.GetItemRecord(r, f))) << r << "," << f;
        }
    }
}

TEST_F(DataDamage, PipesAndFoldersAreRefusedWithoutWaiting)
{
    // A pipe without a writer would block a reader that opens it as a file.
    for (const char* name : {"p.csv", "p.xml", "p.txt", "p.xlsx", "p.xls", "p.db"}) {
        // The extension chooses the reader, so each name leads to another way of opening the file.
        // Each of them has to notice the pipe before it opens it for reading.
        const std::string path = Path(name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // The text and database names need their kind spelled out; the other four are recognized
        // by the extension.
        const std::string kind = std::string(name) == "p.txt" ? "kind=lines;" : std::string(name) == "p.db" ? "kind=database;" : "";
        CLNVDPSource s;
        ASSERT_TRUE(s.SetConnectString(CString::FromUtf8(kind + "file=" + path)));
        EXPECT_FALSE(s.Connect(true)) << name;
        EXPECT_NE(U8(s.GetLastError()).find(path), std::string::npos) << U8(s.GetLastError());
        CStringArray lines;
        EXPECT_FALSE(CLNLinesData::GetText2Array(static_cast<UINT>(-1), CString::FromUtf8(path), lines, -1));
    }
    // A folder can be named like a data file, so the name alone must not be trusted to mean a
    // readable file.
    ASSERT_EQ(::mkdir(Path("folder.csv").c_str(), 0700), 0);
    CLNVDPSource f;
    ASSERT_TRUE(f.SetConnectString(CPath("folder.csv")));
    EXPECT_FALSE(f.Connect(true));
}

TEST_F(DataDamage, ConnectionTextsReadBackAsWritten)
{
    // Fixed-seed texts of keys, values, quotes and separators: a text that is accepted writes
    // a connection text that reads back to the same description.
    const std::vector<std::string> parts = {"file=", "kind=", "table=", "codepage=", "header=", "separator=",
                                            "widths=", "names=", "sheet=", "link=", ";", "\"", "\"\"", " ",
                                            "a", "B c", "/d/e.csv", "tab", ",", "1", "0", "65001", "xml", "=",
                                            "\xE5\x8C\x97", "\t"};
    std::mt19937 gen(8080u);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // One to ten parts are joined. The count is drawn once, in the loop's initializer, and not
        // again in each round.
        for (int k = 0, n = 1 + static_cast<int>(gen() % 10); k < n; ++k)
            text += parts[gen() % parts.size()];
        CLNVDPSource s;
        if (!s.SetConnectString(CString::FromUtf8(text)))
            continue;
        ++accepted;
        // The written form may differ from the random text, so the two are not compared. What must
        // hold is that it is stable: read back and written again it gives the same text, and the
        // fields compared below are the same as well.
        const CString written = s.GetConnectString();
        CLNVDPSource back;
        ASSERT_TRUE(back.SetConnectString(written)) << text << " -> " << U8(written);
        EXPECT_EQ(back.GetConnectString(), written) << text;
        const stcZelDBSource& a = s.GetDataBase();
        const stcZelDBSource& b = back.GetDataBase();
        EXPECT_EQ(b.strDbPath, a.strDbPath) << text << " -> " << U8(written);
        EXPECT_EQ(b.strOptions, a.strOptions) << text << " -> " << U8(written);
        EXPECT_EQ(b.nSourceKind, a.nSourceKind) << text;
        EXPECT_EQ(b.nSeparator, a.nSeparator) << text;
        EXPECT_EQ(b.nCodePage, a.nCodePage) << text;
        EXPECT_EQ(b.nHeader, a.nHeader) << text;
        EXPECT_EQ(back.GetTableName(), s.GetTableName()) << text << " -> " << U8(written);
    }
    // Refused texts are skipped in the loop, so this makes sure that enough accepted ones were
    // left to prove something.
    EXPECT_GT(accepted, 100);

    // A sheet name with blanks at its ends, as workbooks may hold, stays whole.
    CLNVDPSource s;
    stcZelDBSource src;
    src.strDbPath = u"/d/book.xlsx";
    // The name is set directly and not through a connection text, so the blanks reach the source
    // untouched. Writing must then protect them, because unprotected blanks at the ends could be
    // lost when the text is read.
    s.SetDataBase(src, u" Sheet 1 ");
    CLNVDPSource back;
    ASSERT_TRUE(back.SetConnectString(s.GetConnectString()));
    EXPECT_EQ(back.GetTableName(), CString(u" Sheet 1 ")) << U8(s.GetConnectString());
}
