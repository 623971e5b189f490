// Delimited text sources: quoting, line ends, byte-order marks, code pages and bad lines.
#include "vesko_fixture.h"

#include <vector>

namespace {

// Feeds delimited files to the data source and checks what comes out as UTF-8. Each table row
// becomes a file in the test's folder, and its path plus the row's options make the connection
// text. CsvTable opens the source and compares field names and values with the row; CsvBadInput
// expects Connect to fail and looks for parts of the error text. The single tests after them cover
// a file that is not there, the language's code page and a read of the header alone.
struct CsvCase {
    const char* name;
    std::string bytes;
    std::string options;  // appended to the connection text
    std::vector<std::string> fields;
    // An inner vector needs as many entries as fields has, because the test indexes it by field
    // number; values that a line leaves empty are written out as "".
    std::vector<std::vector<std::string>> records;
};

std::string Utf16(const std::u16string& s, bool bigEndian)
{
    std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (char16_t c : s) {
        // Splits one UTF-16 unit into bytes: U+5317 gives lo 0x17 and hi 0x53, written 17 53 in
        // little-endian order and 53 17 in big-endian order.
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The table is a function-local static, so it is built on the first call and is ready when the
// suite is registered during static initialization.
const std::vector<CsvCase>& Cases()
{
    // The separator rows depend on counts in the first line. "A;B,C" has one semicolon and one
    // comma, and the tie goes to the comma. In "A;B;C",D the two semicolons stand inside quotes,
    // so the single comma wins. In the header "Name,name," the second name repeats the first apart
    // from case and becomes name_2, while the empty third one is named by its position, F3.
    static const std::vector<CsvCase> cases = {
        {"quoted_separators_and_doubled_quotes",
         "Name,Note\n\"Smith, John\",\"He said \"\"hi\"\"\"\n",
         "",
         {"Name", "Note"},
         {{"Smith, John", "He said \"hi\""}}},
        {"line_break_inside_quotes",
         "Id,Address\r\n1,\"Line one\r\nLine two\"\r\n2,plain\r\n",
         "",
         {"Id", "Address"},
         {{"1", "Line one\r\nLine two"}, {"2", "plain"}}},
        {"lf_and_crlf_mixed_and_no_final_newline",
         "A,B\n1,2\r\n3,4",
         "",
         {"A", "B"},
         {{"1", "2"}, {"3", "4"}}},
        {"empty_values_kept",
         "A,B,C\n,,\n1,,3\n\"\",x,\n",
         "",
         {"A", "B", "C"},
         {{"", "", ""}, {"1", "", "3"}, {"", "x", ""}}},
        {"utf8_bom_dropped",
         "\xEF\xBB\xBFName,City\nLi,\xE5\x8C\x97\xE4\xBA\xAC\n",
         "",
         {"Name", "City"},
         {{"Li", "\xE5\x8C\x97\xE4\xBA\xAC"}}},
        {"utf16le_bom",
         Utf16(u"Name\tCity\r\nLi\t\u5317\u4EAC\r\n", false),
         "",
         {"Name", "City"},
         {{"Li", "\xE5\x8C\x97\xE4\xBA\xAC"}}},
        {"utf16be_bom",
         Utf16(u"Name;City\nLi;\u5317\u4EAC\n", true),
         "",
         {"Name", "City"},
         {{"Li", "\xE5\x8C\x97\xE4\xBA\xAC"}}},
        {"gbk_with_code_page",
         // 名称,值 / 北京,中文 in code page 936
         "\xC3\xFB\xB3\xC6,\xD6\xB5\r\n\xB1\xB1\xBE\xA9,\xD6\xD0\xCE\xC4\r\n",
         ";codepage=936",
         {"\xE5\x90\x8D\xE7\xA7\xB0", "\xE5\x80\xBC"},
         {{"\xE5\x8C\x97\xE4\xBA\xAC", "\xE4\xB8\xAD\xE6\x96\x87"}}},
        {"detected_semicolon_and_blank_lines_skipped",
         "A;B\n\n1;2\n\n",
         "",
         {"A", "B"},
         {{"1", "2"}}},
        {"tied_separators_are_a_comma", "A;B,C\n1;2,3\n", "", {"A;B", "C"}, {{"1;2", "3"}}},
        {"separators_in_quoted_names_are_not_counted",
         "\"A;B;C\",D\n1,2\n",
         "",
         {"A;B;C", "D"},
         {{"1", "2"}}},
        {"a_single_field_is_split_by_nothing", "Note\nx;y|z\n", "", {"Note"}, {{"x;y|z"}}},
        {"no_header_gives_numbered_fields",
         "x,y\n",
         ";header=0",
         {"F1", "F2"},
         {{"x", "y"}}},
        {"duplicate_and_empty_header_names",
         "Name,name,\n1,2,3\n",
         "",
         {"Name", "name_2", "F3"},
         {{"1", "2", "3"}}},
    };
    return cases;
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CsvCase; a failure then shows the row's name in place of its raw bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvTable : public VeskoTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CsvTable, LoadsFieldsAndRecords)
{
    const CsvCase& c = GetParam();
    std::string path = Write("data.csv", c.bytes);
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8("file=" + path + c.options))) << U8(s.GetLastError());
    // The loops run over the expected sizes, so the counts are asserted first: an extra field or
    // record would otherwise go unnoticed.
    ASSERT_EQ(s.GetFieldCount(), static_cast<int>(c.fields.size()));
    for (std::size_t f = 0; f < c.fields.size(); ++f)
        EXPECT_EQ(U8(s.GetFieldName(static_cast<int>(f))), c.fields[f]);
    ASSERT_EQ(s.GetRecordCount(), static_cast<int>(c.records.size()));
    for (std::size_t r = 0; r < c.records.size(); ++r) {
        for (std::size_t f = 0; f < c.fields.size(); ++f)
            EXPECT_EQ(U8(s.GetItemRecord(static_cast<int>(r), static_cast<int>(f))), c.records[r][f])
                << "record " << r << " field " << f;
    }
}

// Row names become test names, which GoogleTest requires to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CsvTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CsvCase>& i) { return std::string(i.param.name); });

struct BadCase {
    const char* name;
    std::string bytes;
    std::string options;
    std::vector<std::string> mustContain;  // parts of the error text
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CsvBadInput : public VeskoTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CsvBadInput, FailsWithFileAndLineAndLoadsNothing)
{
    const BadCase& c = GetParam();
    std::string path = Write("bad.csv", c.bytes);
    CLNVDPSource s;
    // Setting the connection text must still succeed here; the bad contents come to light only in
    // Connect.
    ASSERT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + path + c.options)));
    EXPECT_FALSE(s.Connect(true));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.GetRecordCount(), 0);
    // Copied before GetAllData runs, so the checks below look at the text that Connect left.
    std::string err = U8(s.GetLastError());
    EXPECT_FALSE(s.GetAllData());
    EXPECT_NE(err.find(path), std::string::npos) << err;
    for (const std::string& part : c.mustContain)
        EXPECT_NE(err.find(part), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBadInput,
    ::testing::Values(BadCase{"long_line", "A,B\n1,2\n3,4,5\n4,5\n", "", {"line 3", "3 fields"}},
                      BadCase{"ragged_line_after_quoted_break", "A,B\n\"x\ny\",2\n1,2,3\n", "", {"line 4"}},
                      BadCase{"unclosed_quote", "A,B\n1,\"open\n2,3\n", "", {"not closed", "line 2"}},
                      BadCase{"text_after_closing_quote", "A,B\n\"a\"b,2\n", "", {"line 2"}},
                      BadCase{"invalid_utf8", "A,B\n1,2\n\xC3\x28,3\n", ";codepage=65001", {"UTF-8", "line 3"}},
                      BadCase{"invalid_gbk", "A,B\n1,2\n\x81\x20,4\n", ";codepage=936", {"line 3"}}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST_F(VeskoTest, MissingFileIsNamed)
{
    CLNVDPSource s;
    ASSERT_TRUE(s.SetConnectString(CPath("nowhere.csv")));
    EXPECT_FALSE(s.Connect(true));
    EXPECT_NE(U8(s.GetLastError()).find(Path("nowhere.csv")), std::string::npos);
    EXPECT_NE(U8(s.GetLastError()).find("does not exist"), std::string::npos);
}

TEST_F(VeskoTest, UndetectedEightBitTextFallsBackToTheAnsiCodePage)
{
    // Not valid UTF-8: read in the ANSI code page, which the language sets.
    std::string path = Write("latin.csv", "Name\n\xC9mile\n");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
    EXPECT_EQ(U8(s.GetItemRecord(0, 0)), "\xC3\x89mile");

    // The bytes D6 D0 CE C4 are not valid UTF-8 either; under this language they are read as two
    // GBK characters.
    LangVeskoPublic(2052);
    std::string gbk = Write("gbk.csv", "Name\n\xD6\xD0\xCE\xC4\n");
    CLNVDPSource g;
    ASSERT_TRUE(Open(g, CString::FromUtf8(gbk))) << U8(g.GetLastError());
    EXPECT_EQ(U8(g.GetItemRecord(0, 0)), "\xE4\xB8\xAD\xE6\x96\x87");
    LangVeskoPublic(1252);
}

TEST_F(VeskoTest, FieldProbeReadsOnlyTheHeaderOfAFile)
{
    std::string path = Write("probe.csv", "Id,Name\n1,a\n2,b,c\n");  // the long line lies past the probe
    stcZelDBSource d;
    d.strDbPath = CString::FromUtf8(path);
    CLNVDPSource s;
    CStringArray fields;
    ASSERT_TRUE(s.GetSourceTableFields(d, CString(), fields)) << U8(s.GetLastError());
    ASSERT_EQ(fields.GetSize(), 2);
    EXPECT_EQ(U8(fields[1]), "Name");
}

}  // namespace
