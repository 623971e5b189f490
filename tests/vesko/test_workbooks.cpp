// Workbook values: one value whatever the workbook format, escaped text, row positions, and
// what an export reads back.
#include "vesko_fixture.h"

#include "xls_book.h"
#include "zip_part.h"

#include <cstdio>
#include <vector>

namespace {

// Joins one field of all records with "|", without one at the start, so that "a", "", "", "b"
// gives "a|||b" and empty records stay visible.
std::string Column(CLNVDPSource& s, int field)
{
    std::string out;
    for (int r = 0; r < s.GetRecordCount(); ++r)
        out += (r ? "|" : "") + s.GetItemRecord(r, field).ToUtf8();
    return out;
}

// Cell styles 0-3 as XlsBook has them: general, date (14), date and time (22), time (21);
// then the custom formats given, as styles 4, 5, ...
std::string Styles(const std::vector<std::string>& customCodes = {})
{
    std::string fmts, xfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"21\"/>";
    // Custom formats take ids from 164 up, after the range of the built-in ones. The first code
    // gets id 164 and is cell style 4, since four styles stand before it. Codes are put into the
    // attribute unescaped, so callers write a quotation mark as &quot;.
    for (std::size_t i = 0; i < customCodes.size(); ++i) {
        fmts += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" + customCodes[i] + "\"/>";
        xfs += "<xf numFmtId=\"" + std::to_string(164 + i) + "\" applyNumberFormat=\"1\"/>";
    }
    return "<styleSheet><numFmts>" + fmts + "</numFmts><cellXfs>" + xfs + "</cellXfs></styleSheet>";
}

// A workbook of one sheet "S" with the rows, styles and shared texts given.
void WriteXlsx(const std::string& path, const std::string& rows, const std::string& styles = std::string(),
               bool date1904 = false, const std::string& shared = std::string())
{
    // The ASSERT macros return from the function they stand in, so this helper must be void. A
    // failure here ends only the helper; the caller runs on and fails when it opens the file.
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ZipPart(zf, "xl/workbook.xml",
            std::string("<workbook>") + (date1904 ? "<workbookPr date1904=\"1\"/>" : "") +
                "<sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
    // An empty string leaves the whole part out of the archive, which is how some tests get a
    // workbook without styles or shared texts.
    if (!styles.empty())
        ZipPart(zf, "xl/styles.xml", styles);
    if (!shared.empty())
        ZipPart(zf, "xl/sharedStrings.xml", "<sst>" + shared + "</sst>");
    ZipPart(zf, "xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
    // Closing writes the archive's directory, so the file can be read only after this has
    // succeeded.
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// 17 significant digits bring any double back exactly, where std::to_string would stop at six
// decimals. 45351.75 prints as "45351.75".
std::string Serial(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// For kind T, `in1900` is also the text written into the cell and `number` is not used.
struct ValueCase {
    const char* name;
    char kind;  // T text, N number, B boolean
    double number;
    XlsBook::Style style;
    const char* in1900;
    const char* in1904;
};

// The same cells written as .xls and as .xlsx read as the same values.
TEST_F(VeskoTest, WorkbookValuesAreTheSameInBothFormats)
{
    // The 1904 system counts from 1904-01-01 as day 0, which puts the same serial 1462 days later:
    // 45351 is 2024-02-29 in one and 2028-03-01 in the other. The fraction is the time of day, so
    // .75 is 18:00:00. The 1900 system counts a 29 February 1900 that never existed, as serial 60;
    // cases 59 to 61 stand around it, and in the 1904 system they are three ordinary days.
    const std::vector<ValueCase> cases = {
        {"text", 'T', 0, XlsBook::General, "Oslo", "Oslo"},
        {"fraction", 'N', 27.5, XlsBook::General, "27.5", "27.5"},
        {"whole_number", 'N', 41, XlsBook::General, "41", "41"},
        {"true", 'B', 1, XlsBook::General, "TRUE", "TRUE"},
        {"false", 'B', 0, XlsBook::General, "FALSE", "FALSE"},
        {"date", 'N', 45351, XlsBook::Date, "2024-02-29", "2028-03-01"},
        {"date_of_a_fraction_is_its_day", 'N', 45351.5, XlsBook::Date, "2024-02-29", "2028-03-01"},
        {"date_and_time", 'N', 45351.75, XlsBook::DateTime, "2024-02-29 18:00:00", "2028-03-01 18:00:00"},
        {"time", 'N', 0.5, XlsBook::Time, "12:00:00", "12:00:00"},
        {"time_of_a_later_day", 'N', 1.25, XlsBook::Time, "06:00:00", "06:00:00"},
        {"first_day", 'N', 1, XlsBook::Date, "1900-01-01", "1904-01-02"},
        {"before_the_day_1900_lacks", 'N', 59, XlsBook::Date, "1900-02-28", "1904-02-29"},
        {"the_day_1900_lacks", 'N', 60, XlsBook::Date, "1900-02-29", "1904-03-01"},
        {"after_the_day_1900_lacks", 'N', 61, XlsBook::Date, "1900-03-01", "1904-03-02"},
    };
    // The flag goes into both workbooks and also picks the expected column, so every case is
    // checked four times: two date systems by two formats.
    for (bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904 ? "1904 date system" : "1900 date system");
        XlsBook xls;
        xls.Date1904(date1904);
        xls.Sheet("S");
        xls.Text(0, 0, "Value");
        std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Value</t></is></c></row>";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const ValueCase& c = cases[i];
            // Row 0 holds the header. XlsBook counts rows from 0 and .xlsx references from 1, so
            // case 0 is row 1 in the one and cell A2 in the other.
            const int row = static_cast<int>(i) + 1;
            const std::string ref = "A" + std::to_string(row + 1);
            std::string cell;
            if (c.kind == 'T') {
                xls.Text(row, 0, c.in1900);
                cell = "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + c.in1900 + "</t></is></c>";
            } else if (c.kind == 'B') {
                xls.Bool(row, 0, c.number != 0);
                cell = "<c r=\"" + ref + "\" t=\"b\"><v>" + (c.number != 0 ? "1" : "0") + "</v></c>";
            } else {
                // One style number serves both files because XlsBook writes its formats in the
                // same order as Styles() lists them: 0, 14, 22, 21.
                xls.Number(row, 0, c.number, c.style);
                cell = "<c r=\"" + ref + "\" s=\"" + std::to_string(c.style) + "\"><v>" + Serial(c.number) + "</v></c>";
            }
            rows += "<row r=\"" + std::to_string(row + 1) + "\">" + cell + "</row>";
        }
        Write("book.xls", xls.File());
        WriteXlsx(Path("book.xlsx"), rows, Styles(), date1904);
        for (const char* name : {"book.xls", "book.xlsx"}) {
            CLNVDPSource s;
            ASSERT_TRUE(Open(s, CPath(name))) << U8(s.GetLastError());
            // Asserted, not expected, since the loop below reads records by index up to the number
            // of cases.
            ASSERT_EQ(s.GetRecordCount(), static_cast<int>(cases.size())) << name;
            for (std::size_t i = 0; i < cases.size(); ++i)
                EXPECT_EQ(U8(s.GetItemRecord(static_cast<int>(i), 0)), date1904 ? cases[i].in1904 : cases[i].in1900)
                    << name << ": " << cases[i].name;
        }
    }
}

// Which formats of a workbook's own make dates, times or plain numbers of 45351.75.
TEST_F(VeskoTest, WorkbookFormatCodesMakeDatesOrNumbers)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dd/mm/yyyy", "2024-02-29"},
        {"d-mmm", "2024-02-29"},
        {"mmm", "2024-02-29"},
        {"[$-409]mmmm d, yyyy;@", "2024-02-29"},
        {"yyyy-mm-dd hh:mm", "2024-02-29 18:00:00"},
        {"h:mm AM/PM", "18:00:00"},
        {"mm:ss", "18:00:00"},
        {"[h]:mm", "18:00:00"},
        {"[Red]0.00", "45351.75"},
        {"0.00 &quot;days&quot;", "45351.75"},
        {"#,##0\\ \\d", "45351.75"},
        {"General", "45351.75"},
        {"0.00E+00", "45351.75"},
    };
    std::vector<std::string> codes;
    std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Value</t></is></c></row>";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        codes.push_back(cases[i].first);
        const std::string n = std::to_string(i + 2);
        // Custom styles start at 4, so case 0 is cell A2 with s="4".
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + std::to_string(4 + i) + "\"><v>45351.75</v></c></row>";
    }
    WriteXlsx(Path("formats.xlsx"), rows, Styles(codes));
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("formats.xlsx"))) << U8(s.GetLastError());
    ASSERT_EQ(s.GetRecordCount(), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(U8(s.GetItemRecord(static_cast<int>(i), 0)), cases[i].second) << cases[i].first;
}

// Escaped characters of cell text as other programs write them.
TEST_F(VeskoTest, WorkbookTextEscapesAreRead)
{
    // An escape is _x, four hex digits and an underscore; without the closing underscore, or with
    // a G among the digits, the text stays as written. _x005F_ stands for an underscore, and what
    // it yields is not decoded again, so "_x005F_x0041_" ends as "_x0041_". A surrogate pair joins
    // into one character of four UTF-8 bytes, and half a pair becomes U+FFFD. The literal "\x1F"
    // "c" is split because c would otherwise be read as a third hex digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"line1_x000D_\nline2", "line1\r\nline2"},
        {"a_x0009_b_x001f_c", "a\tb\x1F" "c"},
        {"_x005F_x0041_", "_x0041_"},
        {"_x0041", "_x0041"},
        {"_x12G4_", "_x12G4_"},
        {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"_xD800_!", "\xEF\xBF\xBD!"},
        {" ", " "},
    };
    // One column for each way a cell can hold text: inline, by index into the shared texts, and as
    // the result of a formula. The same cases run through all three.
    std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Inline</t></is></c>"
                       "<c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"str\"><v>Formula</v></c></row>";
    // Shared text 0 is the header of the second column, so case i has index i + 1 there: case 0
    // sits in row 2 and refers to text 1.
    std::string shared = "<si><t>Shared</t></si>";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i + 2);
        const std::string& t = cases[i].first;
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + t +
                "</t></is></c><c r=\"B" + n + "\" t=\"s\"><v>" + std::to_string(i + 1) + "</v></c><c r=\"C" + n +
                "\" t=\"str\"><v xml:space=\"preserve\">" + t + "</v></c></row>";
        // The shared texts are written as rich-text runs, so the text has to be gathered from
        // inside <r> elements as well.
        shared += "<si><r><t xml:space=\"preserve\">" + t + "</t></r></si>";
    }
    WriteXlsx(Path("escapes.xlsx"), rows, std::string(), false, shared);
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("escapes.xlsx"))) << U8(s.GetLastError());
    ASSERT_EQ(s.GetRecordCount(), static_cast<int>(cases.size()));
    // The first row has become the field names, so a failure message tells which kind of cell went
    // wrong.
    for (int field = 0; field < 3; ++field) {
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(U8(s.GetItemRecord(static_cast<int>(i), field)), cases[i].second)
                << U8(s.GetFieldName(field)) << ": " << cases[i].first;
    }
}

// `options` is appended to the connection text as it is and so begins with a semicolon when not
// empty. `errorPart` counts only when `column` is null.
struct RowsCase {
    const char* name;
    std::string rows;
    std::string options;
    const char* column;  // values of the first field, "|" between records; null: refused
    const char* errorPart;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because VeskoTest already derives from Test;
// TestWithParam would add a second Test base.
class WorkbookRows : public VeskoTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(WorkbookRows, KeepTheirPositions)
{
    const RowsCase& c = GetParam();
    WriteXlsx(Path("rows.xlsx"), c.rows);
    CLNVDPSource s;
    ASSERT_TRUE(s.SetConnectString(CString::FromUtf8("file=" + Path("rows.xlsx") + c.options)));
    // A workbook may be refused while connecting or while its records load; either counts as a
    // refusal.
    const bool ok = s.Connect(true) && s.GetAllData();
    // A refusal must name the file as well as the reason. The return is needed because the
    // comparison at the end cannot take a null `column`.
    if (!c.column) {
        EXPECT_FALSE(ok);
        EXPECT_NE(U8(s.GetLastError()).find(Path("rows.xlsx")), std::string::npos) << U8(s.GetLastError());
        EXPECT_NE(U8(s.GetLastError()).find(c.errorPart), std::string::npos) << U8(s.GetLastError());
        return;
    }
    ASSERT_TRUE(ok) << U8(s.GetLastError());
    EXPECT_EQ(Column(s, 0), c.column);
}

// `r` is the row number as the file stores it, from 1. The value goes into the XML unescaped.
std::string Row(int r, const std::string& value)
{
    const std::string n = std::to_string(r);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c></row>";
}

// Records follow row numbers, not the order of elements. Rows 1, 2 and 5 give the header and then
// rows 2 to 5, "a|||b". A row without a number takes the one after the last, so after row 3 it is
// row 4 and the result is "|a|b". Styles or a row height alone make no record, while an empty text
// does: "a|". A sheet has 1048576 rows, so 1048577 is the first number refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookRows,
    ::testing::Values(
        RowsCase{"missing_rows_are_empty_records", Row(1, "H") + Row(2, "a") + Row(5, "b"), "", "a|||b", ""},
        RowsCase{"rows_without_numbers_follow_the_last", Row(1, "H") + Row(3, "a") + "<row><c t=\"str\"><v>b</v></c></row>",
                 "", "|a|b", ""},
        RowsCase{"blank_rows_above_the_header_are_no_records", Row(3, "H") + Row(4, "a"), "", "a", ""},
        RowsCase{"no_header_starts_at_the_first_row_of_values", Row(2, "a") + Row(4, "b"), ";header=0", "a||b", ""},
        RowsCase{"styled_cells_hold_no_value", Row(1, "H") + Row(2, "a") + "<row r=\"3\"><c r=\"A3\" s=\"1\"/></row>" +
                                                   "<row r=\"9\" ht=\"20\" customHeight=\"1\"/>",
                 "", "a", ""},
        RowsCase{"an_empty_text_is_a_value", Row(1, "H") + Row(2, "a") + Row(3, ""), "", "a|", ""},
        RowsCase{"rows_out_of_order", Row(1, "H") + Row(3, "a") + Row(2, "b"), "", nullptr, "out of order"},
        RowsCase{"row_number_zero", Row(1, "H") + "<row r=\"0\"/>", "", nullptr, "\"0\""},
        RowsCase{"row_past_the_last_row", Row(1, "H") + Row(1048577, "a"), "", nullptr, "beyond its last row"}),
    [](const ::testing::TestParamInfo<RowsCase>& i) { return std::string(i.param.name); });

// What a source exports as a workbook reads back as the same fields and records.
TEST_F(VeskoTest, ExportedWorkbookReadsBackTheSameRecords)
{
    // Each record holds something hard to carry through XML: line breaks and a lone CR, control
    // characters (one in a field name too), text that looks like an escape, markup characters with
    // "]]>", and U+FFFE and U+FFFF, which XML 1.0 does not allow. The two records of empty values,
    // one of them the last, must not be dropped.
    Write("in.csv",
          "Name,No\x02te,Mark\r\n"
          "\"line1\r\nline2\",_x0041_,\"cr\ronly\"\r\n"
          ",,\r\n"
          " ,\x01\x1F,tab\there\r\n"
          "_x005F_ and _xZZZZ_,&<>\"' ]]>,\xEF\xBF\xBE\xEF\xBF\xBF\r\n"
          ",,\r\n");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("in.csv"))) << U8(s.GetLastError());
    // The quoted line break does not end a record, so seven line ends after the header line's own
    // make five records only when quotes are honoured.
    ASSERT_EQ(s.GetRecordCount(), 5);
    ASSERT_TRUE(s.ExportData2Excel(CPath("out.xlsx"))) << U8(s.GetLastError());
    CLNVDPSource back;
    ASSERT_TRUE(Open(back, CPath("out.xlsx"))) << U8(back.GetLastError());
    // The counts are asserted before the loops because both sources are then read with the indexes
    // of the first.
    ASSERT_EQ(back.GetFieldCount(), s.GetFieldCount());
    for (int f = 0; f < s.GetFieldCount(); ++f)
        EXPECT_EQ(U8(back.GetFieldName(f)), U8(s.GetFieldName(f)));
    ASSERT_EQ(back.GetRecordCount(), s.GetRecordCount());
    for (int r = 0; r < s.GetRecordCount(); ++r) {
        for (int f = 0; f < s.GetFieldCount(); ++f)
            EXPECT_EQ(U8(back.GetItemRecord(r, f)), U8(s.GetItemRecord(r, f))) << r << "," << f;
    }
}

}  // namespace

// Boolean cells as common writers store them read as the spreadsheet shows them; a sheet with a
// non-ASCII name and a workbook small enough for the compound file's short sectors included.
TEST_F(VeskoTest, BooleanCellsOfCommonWritersReadAsTrueAndFalse)
{
    // `module` is the Python module to probe for; `script` gets the path of the workbook to write
    // as its first argument.
    struct Writer {
        const char* module;
        const char* file;
        const char* script;
    };
    const Writer writers[] = {
        {"openpyxl", "openpyxl.xlsx",
         "import openpyxl,sys\nb=openpyxl.Workbook();s=b.active;s.title='S'\n"
         "s.append(['Flag','N']);s.append([True,1]);s.append([False,0])\nb.save(sys.argv[1])\n"},
        {"xlsxwriter", "xlsxwriter.xlsx",
         "import xlsxwriter,sys\nb=xlsxwriter.Workbook(sys.argv[1]);s=b.add_worksheet('S')\n"
         "s.write_row(0,0,['Flag','N']);s.write_row(1,0,[True,1]);s.write_row(2,0,[False,0])\nb.close()\n"},
        {"xlwt", "xlwt.xls",
         "import xlwt,sys\nb=xlwt.Workbook(encoding='utf-8');s=b.add_sheet('\\u00c5rh\\u00fas')\n"
         "[s.write(r,c,v) for r,row in enumerate([['Flag','N'],[True,1],[False,0]]) for c,v in enumerate(row)]\n"
         "b.save(sys.argv[1])\n"},
    };
    int nWritten = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.module);
        // A module that cannot be imported is passed over without failing. Once it imports, a
        // failing script is an error of the test.
        if (std::system(("/usr/bin/python3 -c 'import " + std::string(w.module) + "' 2>/dev/null").c_str()) != 0)
            continue;
        // The script is run from a file because its text holds single quotes, which would end a
        // quoted argument of the shell.
        const std::string script = Write(std::string("write_") + w.module + ".py", w.script);
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + Path(w.file) + "'").c_str()), 0);
        ++nWritten;
        CLNVDPSource s;
        ASSERT_TRUE(Open(s, CPath(w.file))) << U8(s.GetLastError());
        EXPECT_EQ(Column(s, 0), "TRUE|FALSE");
        EXPECT_EQ(Column(s, 1), "1|0");
    }
    // The test counts as skipped only when no writer ran; a single one is enough for a result.
    if (nWritten == 0)
        GTEST_SKIP() << "no workbook writer for /usr/bin/python3 is installed";
}
