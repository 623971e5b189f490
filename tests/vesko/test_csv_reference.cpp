// Delimited text read by the data source against a plain reference reader (a field at a time,
// values copied out of the decoded text) over delimiter, quote, line-end and code-page cases:
// the same fields, records and errors.
#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"
#include "vesko_fixture.h"

#include <string>
#include <vector>

namespace {

// Runs the data source and a simple reader over the same bytes and demands equal fields, records
// and error texts. ReferenceLoad turns a row's bytes and RefOptions into a RefTable, which holds
// either a table or an error. Check writes the bytes to a file, opens it with the row's connection
// text and compares the two results. CsvInBlocks repeats Check under several block sizes, with and
// without the record file. Those two settings outlive a source, so guard objects set them back.
// The last test looks at how the encoding is chosen from a file's first bytes.
struct RefOptions {
    // With -1 no code page is named, and DecodeToUtf8 is left to choose the encoding.
    int codePage = -1;
    // Zero means that no separator is named, so ReferenceLoad detects one in the decoded text.
    char separator = 0;
    bool header = true;
    // Used when no header line has set the fields. The list may be shorter than the first record,
    // which then decides the width.
    std::vector<std::string> names;
};

struct RefTable {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> records;
    std::string error;  // empty when the text was read
};

// The reference: each record's fields gathered as strings, then checked and padded.
RefTable ReferenceLoad(const std::string& bytes, const RefOptions& opt, const std::string& fileName)
{
    RefTable t;
    try {
        // Decoding, separator detection and the naming of fields are done by vesko's own
        // functions. What the reference works out for itself is the splitting into records, the
        // quotes, the line counts and the padding.
        const std::string text = vesko::DecodeToUtf8(bytes, opt.codePage, fileName);
        const char sep = opt.separator ? opt.separator : vesko::DetectSeparator(text);
        const std::size_t n = text.size();
        std::size_t pos = 0, line = 1;
        // haveHeader starts out true when the text has no header line, so the first record is then
        // kept as data. started turns true once the fields are fixed, by a header, by the first
        // record or by the given names.
        bool haveHeader = !opt.header, started = false;
        auto begin = [&](std::vector<std::string> names) {
            t.fields = vesko::UniqueFieldNames(names);
            started = true;
        };
        while (pos < n) {
            // At the start of a record a line end means a blank line, which is skipped but
            // counted. In "1,2\r\r\n3,4" the first \r ends the record, the \r\n after it is one
            // blank line, and "3,4" lies two lines below "1,2".
            if (text[pos] == '\n' || text[pos] == '\r') {
                if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n')
                    ++pos;
                ++pos;
                ++line;
                continue;
            }
            // Kept apart from line, which moves on inside quoted breaks. The errors for an
            // unclosed quote and for too many fields name the line the record starts on; text
            // after a closing quote is reported at the current line.
            const std::size_t recordLine = line;
            std::vector<std::string> values;
            // Each pass reads one value. After a separator another pass always follows, so "1," at
            // the end of the text still gives two values, the second one empty.
            for (bool end = false; !end;) {
                std::string v;
                // A quote opens a quoted value only as its first character; in it"s the quote is
                // ordinary text.
                if (pos < n && text[pos] == '"') {
                    ++pos;
                    bool closed = false;
                    while (pos < n) {
                        const char c = text[pos];
                        if (c == '"') {
                            // Two quotes in a row stand for one. The value """" opens, takes the
                            // middle pair as a single quote and closes on the last, giving one
                            // quote character.
                            if (pos + 1 < n && text[pos + 1] == '"') {
                                v += '"';
                                pos += 2;
                                continue;
                            }
                            ++pos;
                            closed = true;
                            break;
                        }
                        if (c == '\n' || (c == '\r' && (pos + 1 >= n || text[pos + 1] != '\n')))
                            ++line;
                        v += c;
                        ++pos;
                    }
                    if (!closed)
                        throw vesko::VdpError("The file \"" + fileName +
                                              "\" has a quoted field that is not closed, from line " +
                                              std::to_string(recordLine) + ".");
                    // Blanks after the closing quote are dropped, but not when the blank is the
                    // separator. With a space as separator, "x y" z has to stop at the space, or z
                    // would be taken for text after the quote.
                    while (pos < n && (text[pos] == ' ' || text[pos] == '\t') && text[pos] != sep)
                        ++pos;
                    if (pos < n && text[pos] != sep && text[pos] != '\n' && text[pos] != '\r')
                        throw vesko::VdpError("The file \"" + fileName + "\" has text after a closing quote at line " +
                                              std::to_string(line) + ".");
                } else {
                    // Blanks in a plain value are kept; only the separator, a line end or the end
                    // of the text stops it.
                    while (pos < n && text[pos] != sep && text[pos] != '\n' && text[pos] != '\r')
                        v += text[pos++];
                }
                values.push_back(v);
                if (pos >= n) {
                    end = true;
                } else if (text[pos] == sep) {
                    ++pos;
                } else {
                    // Takes exactly one line end. A further one is left for the blank-line branch,
                    // which keeps the line count right.
                    if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n')
                        ++pos;
                    ++pos;
                    ++line;
                    end = true;
                }
            }
            // The header goes through the same value reader as the data, so its names may be
            // quoted and may hold separators.
            if (!haveHeader) {
                begin(values);
                haveHeader = true;
                continue;
            }
            if (!started) {
                std::vector<std::string> names = opt.names;
                // Without a header the first record sets the width. The single name Id over the
                // record 1,2,3 becomes Id and two empty names, which are then passed to
                // UniqueFieldNames like empty names in a header.
                names.resize(values.size());
                begin(names);
            }
            if (values.size() > t.fields.size())
                throw vesko::VdpError("The file \"" + fileName + "\" has " + std::to_string(values.size()) +
                                      " fields at line " + std::to_string(recordLine) + " where " +
                                      std::to_string(t.fields.size()) + " are expected.");
            // Only short records get this far, since longer ones were refused above. With three
            // fields, the record "1" becomes "1" and two empty values.
            values.resize(t.fields.size());
            t.records.push_back(values);
        }
        // Reached for an empty text, or one of blank lines only. Given names still make a table
        // with fields and no records; without names it is an error.
        if (!started) {
            if (opt.names.empty())
                throw vesko::VdpError("The file \"" + fileName + "\" holds no fields.");
            begin(opt.names);
        }
    } catch (const vesko::VdpError& e) {
        // Drops the fields and records read before the error, so that a refused text leaves
        // nothing but its message.
        t = RefTable();
        t.error = e.what();
    }
    return t;
}

// connection and opt state the same choices twice, once for the data source and once for the
// reference. They have to agree, or the two would read the file under different rules.
struct RefCase {
    const char* name;
    std::string bytes;
    std::string connection;  // options after the file
    RefOptions opt;
};

// Writes the units as they stand, so a surrogate pair goes out as two units: U+1F600 is D83D DE00
// and becomes 3D D8 00 DE after the mark.
std::string RefLe16(const std::u16string& s)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The same with the high byte first: U+4EAC becomes 4E AC. A lone surrogate passes through
// unchanged, which one of the rows relies on.
std::string RefBe16(const std::u16string& s)
{
    std::string out = "\xFE\xFF";
    for (char16_t c : s) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

RefOptions RefSep(char c)
{
    RefOptions o;
    o.separator = c;
    return o;
}

RefOptions RefCodePage(int cp)
{
    RefOptions o;
    o.codePage = cp;
    return o;
}

RefOptions RefNoHeader(std::vector<std::string> names)
{
    RefOptions o;
    o.header = false;
    o.names = std::move(names);
    return o;
}

// The rows hold no expected results; the reference works those out from the bytes. A new row
// therefore needs only the bytes and, where options are used, both forms of them.
const std::vector<RefCase>& RefCases()
{
    // Where text follows a byte-order mark, the mark has a literal of its own. A hex escape takes
    // in any hex digits after it, so the A of "A,B" would otherwise become part of the last
    // escape.
    static const std::vector<RefCase> cases = {
        // Delimiters
        {"comma", "A,B,C\n1,2,3\nx,,z\n", "", {}},
        {"detected_semicolon", "A;B\n1;\"2;3\"\n", "", {}},
        {"detected_tab", "A\tB\n1\t2\n", "", {}},
        {"detected_bar", "A|B\n1|2\n", "", {}},
        {"detected_from_the_first_line_only", "A;B\n\"1,2\";x,y,z\n", "", {}},
        {"tab_named", "A\tB,C\n1\t2,3\n", ";separator=tab", RefSep('\t')},
        {"space_named", "A B\n1 2\n\"x y\" z\n", ";separator=space", RefSep(' ')},
        {"other_character", "A#B\n1#2\n", ";separator=#", RefSep('#')},
        {"comma_when_nothing_separates", "Alone\nvalue\n", "", {}},
        // Quotes
        {"doubled_quotes", "A,B\n\"say \"\"hi\"\"\",\"\"\"\"\n", "", {}},
        {"separators_and_breaks_in_quotes", "A,B\n\"1,\n2\",\"3\r\n4\"\n5,6\n", "", {}},
        {"quote_inside_plain_value", "A,B\nit\"s,x\"y\"\n", "", {}},
        {"blanks_after_closing_quote", "A,B\n\"a\"  ,\"b\"\t\n", "", {}},
        {"empty_quoted_values", "A,B,C\n\"\",\"\",\"\"\n", "", {}},
        {"quoted_header_names", "\"First, name\",\"Id\"\n1,2\n", "", {}},
        {"unclosed_quote", "A,B\n1,2\n3,\"open\n4,5\n", "", {}},
        {"text_after_closing_quote", "A,B\n1,2\n\"x\"y,3\n", "", {}},
        {"unclosed_quote_counts_lines_from_its_record", "A\n\n\n\"x\n\n", "", {}},
        // Line ends
        {"crlf", "A,B\r\n1,2\r\n3,4\r\n", "", {}},
        {"lone_cr", "A,B\r1,2\r3,4\r", "", {}},
        {"mixed_and_blank_lines", "A,B\n\r\n1,2\r\r\n3,4\n\n\n5,6", "", {}},
        {"lone_cr_in_quotes_counts_a_line", "A,B\n\"x\ry\",1\n1,2,3\n", "", {}},
        {"short_records_padded", "A,B,C\n1\n1,2\n\n1,2,3\n", "", {}},
        {"long_record_refused", "A,B\r\n1,2\r\n1,2,3\r\n", "", {}},
        {"header_only", "A,B\n", "", {}},
        {"empty_file", "", "", {}},
        {"blank_lines_only", "\n\r\n\r", "", {}},
        {"no_header_with_names", "1,2\n3,4\n", ";header=0;names=\"Id,Value\"", RefNoHeader({"Id", "Value"})},
        {"no_header_fewer_names", "1,2,3\n", ";header=0;names=\"Id\"", RefNoHeader({"Id"})},
        {"no_header_no_records_with_names", "\n", ";header=0;names=\"Id,Value\"", RefNoHeader({"Id", "Value"})},
        {"duplicate_and_empty_names", "N,n,,N\n1,2,3,4\n", "", {}},
        {"numbers_read_back_as_written", "A,B,C,D\n007,1.50,-0,12345678901234567890\n1.5,-3,0.001,1e5\n", "", {}},
        // Code pages
        {"utf8_bom", "\xEF\xBB\xBF" "A,B\n\xC3\xA9,\xE5\x8C\x97\n", "", {}},
        {"utf8_detected", "A,B\n\xC3\xA9t\xC3\xA9,x\n", "", {}},
        {"utf8_named", "A,B\n\xC3\xA9,x\n", ";codepage=65001", RefCodePage(65001)},
        {"utf8_named_invalid", "A,B\n1,2\n\xC3(,x\n", ";codepage=65001", RefCodePage(65001)},
        {"undetected_eight_bit_is_ansi", "A,B\n\xE9t\xE9,x\n", "", {}},
        {"windows_1252_named", "A,B\n\x80,\xE9\n", ";codepage=1252", RefCodePage(1252)},
        {"gbk_named", "\xC3\xFB,\xD6\xB5\r\n\xB1\xB1\xBE\xA9,\xD6\xD0\r\n", ";codepage=936", RefCodePage(936)},
        {"utf16le_bom", RefLe16(u"A\tB\r\n\u00E9\t\u5317\r\n\"q\"\"\"\tz\r\n"), "", {}},
        {"utf16be_bom", RefBe16(u"A;B\n1;\u4EAC\n"), "", {}},
        {"bom_wins_over_code_page", "\xEF\xBB\xBF" "A,B\n\xC3\xA9,1\n", ";codepage=1252", RefCodePage(1252)},
        // Records that go on past the blocks a file is read in
        {"quoted_fields_across_blocks",
         "Id,Note,Tail\r\n1,\"a, b\r\nc \"\"q\"\" d\",x\r\n\r\n2,\"\"\"\"  ,y\r\n3,\"long, long\n\nvalue\"\r\n", "", {}},
        {"crlf_and_lone_cr_at_every_offset", "A,B\r\n1,2\r\r\n\r3,4\r\n\"5\r\",6\r", "", {}},
        {"blank_crlf_lines_before_an_error", "A,B\r\n\r\n1,2\r\n\r\n\r\n3,4,5\r\n", "", {}},
        {"last_line_without_line_end_quoted", "A,B\n1,2\n3,\"x\ny\"", "", {}},
        {"ansi_detected_after_valid_utf8", "A,B\n\xC3\xA9,1\n2,\"\xE2\x82\xAC\"\n\xE9t\xE9,3\n", "", {}},
        {"utf8_named_invalid_late", "A,B\n\xE5\x8C\x97,1\n2,\"x\ny\"\n3,\xE5\x8C\n", ";codepage=65001", RefCodePage(65001)},
        {"utf16le_pairs_and_quotes", RefLe16(u"A,B\r\n\U0001F600,\u5317\u4EAC\r\n\"x,\r\ny\",\"\"\"\"\r\nz,\U0001F601"), "", {}},
        {"utf16be_lone_surrogate_late", RefBe16(u"A;B\n1;\u4EAC\n2;x\n3;\xDC00\n"), "", {}},
        {"gbk_pairs_across_blocks", "\xC3\xFB,\xD6\xB5\r\n\"\xB1\xB1,\r\n\xBE\xA9\",\xD6\xD0\r\n\xD6\xD0,\xCE\xC4",
         ";codepage=936", RefCodePage(936)},
        {"unclosed_quote_late", "A,B\n1,2\n3,4\n5,\"open,\n6,7\n8,9\n", "", {}},
    };
    return cases;
}

void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class CsvAgainstReference : public VeskoTest, public ::testing::WithParamInterface<RefCase> {
protected:
    // An ASSERT that fails in here returns from Check alone; the calling test carries on with its
    // next step.
    void Check();
};

TEST_P(CsvAgainstReference, SameFieldsRecordsAndErrors) { Check(); }

// Records read from the file they stay in (the source, or a spool of converted text).
TEST_P(CsvAgainstReference, SameFromTheRecordFile)
{
    // The threshold is set by a free function and belongs to no source, so it would carry over
    // into later tests. The destructor sets it to 0 however the test ends.
    struct EveryTextLarge {
        EveryTextLarge() { vesko::SetRecordFileThreshold(1); }
        ~EveryTextLarge() { vesko::SetRecordFileThreshold(0); }
    } large;
    Check();
}

void CsvAgainstReference::Check()
{
    const RefCase& c = GetParam();
    const std::string path = Write("data.csv", c.bytes);
    // The full path is passed as the file name because the error texts quote it and are compared
    // as a whole.
    const RefTable want = ReferenceLoad(c.bytes, c.opt, path);
    CLNVDPSource s;
    ASSERT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + path + c.connection))) << U8(s.GetLastError());
    // An error counts whichever of the two calls reports it. When Connect fails, GetAllData is not
    // called, so the error text is the one from Connect.
    const bool opened = s.Connect(true) && s.GetAllData();
    if (!want.error.empty()) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(U8(s.GetLastError()), want.error);
        return;
    }
    ASSERT_TRUE(opened) << U8(s.GetLastError());
    // Fields and records are gathered at the source's own size and compared as whole lists, so a
    // wrong count shows up as a difference and nothing is indexed past its end.
    std::vector<std::string> fields;
    for (int f = 0; f < s.GetFieldCount(); ++f)
        fields.push_back(U8(s.GetFieldName(f)));
    EXPECT_EQ(fields, want.fields);
    std::vector<std::vector<std::string>> records;
    for (int r = 0; r < s.GetRecordCount(); ++r) {
        std::vector<std::string> record;
        for (int f = 0; f < s.GetFieldCount(); ++f)
            record.push_back(U8(s.GetItemRecord(r, f)));
        records.push_back(record);
    }
    EXPECT_EQ(records, want.records);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvAgainstReference, ::testing::ValuesIn(RefCases()),
                         [](const ::testing::TestParamInfo<RefCase>& i) { return std::string(i.param.name); });

// The same read in blocks of a few bytes (0: the default block), records kept in memory or in
// their file: every record, quote, line end and character then crosses a block's end.
class CsvInBlocks : public CsvAgainstReference {};

// GoogleTest treats a derived fixture as a suite of its own, so the two tests of the base suite
// are not run again here; only Check is shared.
TEST_P(CsvInBlocks, SameAsTheWholeRead)
{
    // Small blocks part what belongs together: cut into 2 bytes, "A,B\r\n" becomes "A,", "B\r" and
    // "\n", with the line end split in two. Six sizes with two checks each make twelve reads of a
    // row.
    for (std::size_t block : {1, 2, 3, 7, 64, 0}) {
        SCOPED_TRACE("block of " + std::to_string(block) + " bytes");
        struct BlockSize {
            explicit BlockSize(std::size_t bytes) { vesko::SetDelimitedBlockSize(bytes); }
            ~BlockSize() { vesko::SetDelimitedBlockSize(0); }
        } size(block);
        Check();
        // Declared after the first Check on purpose, so that one runs without the record file and
        // the second with it. Both guards end with the loop pass, and the next size starts from
        // the reset settings.
        struct EveryTextLarge {
            EveryTextLarge() { vesko::SetRecordFileThreshold(1); }
            ~EveryTextLarge() { vesko::SetRecordFileThreshold(0); }
        } large;
        SCOPED_TRACE("from the record file");
        Check();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvInBlocks, ::testing::ValuesIn(RefCases()),
                         [](const ::testing::TestParamInfo<RefCase>& i) { return std::string(i.param.name); });

// The encoding a file's first bytes are read in and the length of their byte-order mark, which
// is set on every answer, whatever the caller's variable held.
TEST(EncodingOfAHead, TheMarkWinsThenTheCodePage)
{
    using namespace std::string_literals;
    struct Row {
        // The s suffix on the rows keeps zero bytes: "\xFF\xFE\0\0"s has four characters, where a
        // plain literal would end after two. The UTF-32LE mark begins with the whole UTF-16LE
        // mark, so the longer one has to be tried first.
        std::string head;
        int codePage;
        std::string encoding;
        std::size_t bom;
    } const rows[] = {
        {"\xEF\xBB\xBF" "ab", -1, "UTF-8", 3},
        {"\xEF\xBB\xBF" "ab", 1252, "UTF-8", 3},
        {"\xFF\xFE\0\0"s, -1, "UTF-32LE", 4},
        {"\0\0\xFE\xFF"s, 1252, "UTF-32BE", 4},
        {"\xFF\xFE" "a\0"s, -1, "UTF-16LE", 2},
        {"\xFF\xFE", 1252, "UTF-16LE", 2},
        {"\xFE\xFF\0a"s, -1, "UTF-16BE", 2},
        {"\xEF\xBB", -1, "", 0},
        {"abc", -1, "", 0},
        {"abc", 1252, vesko::IconvName(1252), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.encoding + " from code page " + std::to_string(row.codePage));
        // No row expects a length of 7, so a call that leaves the variable alone is noticed, also
        // in the rows that expect 0.
        std::size_t bom = 7;
        EXPECT_EQ(vesko::EncodingOf(row.head, row.codePage, "f.txt", bom), row.encoding);
        EXPECT_EQ(bom, row.bom);
    }
    // With an empty name the 1252 row above would expect the same answer as a head without mark or
    // code page, and would prove nothing.
    ASSERT_FALSE(vesko::IconvName(1252).empty());
    std::size_t bom = 7;
    try {
        // The head has no mark, so the code page decides, and the call has to throw; reaching the
        // next line is the failure.
        vesko::EncodingOf("abc", 99999, "f.txt", bom);
        ADD_FAILURE() << "no error for a code page that cannot be converted";
    } catch (const vesko::VdpError& e) {
        EXPECT_STREQ(e.what(), "The code page 99999 of the file \"f.txt\" cannot be converted.");
    }
}

}  // namespace
