// Line data, XML records, workbooks and link-text articles.
#include "vesko_fixture.h"

#include "zip_part.h"

#include <vector>

namespace {

// Opens line data, XML and workbooks through the data source and compares whole columns at a time.
// Column finds a field by name and joins its values in record order with bars, so A1, B22 and an
// empty value give "A1|B22|". No records and a single empty value both give an empty string, which
// is why a count is checked where that matters. Input meant to fail goes through SetConnectString
// and Connect directly, so the error text can be examined. The link-text test works through a
// source manager instead.
std::string Column(CLNVDPSource& s, const char16_t* field)
{
    std::string out;
    for (int r = 0; r < s.GetRecordCount(); ++r)
        out += (r ? "|" : "") + s.GetItemRecord(r, CString(field)).ToUtf8();
    return out;
}

TEST_F(VeskoTest, FixedWidthLineData)
{
    // Widths count characters, not bytes; the blanks around a value go.
    Write("lines.txt",
          "Code Name      Qty\n"
          "A1   \xE5\x8C\x97\xE4\xBA\xAC          7\n"
          "B22  Pen        12   \n"
          "C3\n");
    CLNVDPSource s;
    // The widths 5, 10 and 3 cover characters 0 to 4, 5 to 14 and 15 to 17. On the A1 line the two
    // Chinese characters take two places, not six, which puts the 7 at place 17, inside Qty. The
    // short C3 line leaves its other values empty.
    ASSERT_TRUE(Open(s, CString::FromUtf8("kind=lines;widths=5,10,3;file=" + Path("lines.txt")))) << U8(s.GetLastError());
    ASSERT_EQ(s.GetFieldCount(), 3);
    EXPECT_EQ(U8(s.GetFieldName(1)), "Name");
    EXPECT_EQ(Column(s, u"Code"), "A1|B22|C3");
    EXPECT_EQ(Column(s, u"Name"), "\xE5\x8C\x97\xE4\xBA\xAC|Pen|");
    EXPECT_EQ(Column(s, u"Qty"), "7|12|");

    Write("long.txt", "Code Name      Qty\nA1   x         123 X\n");
    CLNVDPSource bad;
    ASSERT_TRUE(bad.SetConnectString(CString::FromUtf8("kind=lines;widths=5,10,3;file=" + Path("long.txt"))));
    EXPECT_FALSE(bad.Connect(true));
    EXPECT_NE(U8(bad.GetLastError()).find("line 2"), std::string::npos) << U8(bad.GetLastError());
}

TEST_F(VeskoTest, XmlRecordsFromElementsAndAttributes)
{
    // GBK declared by the file itself.
    Write("data.xml",
          "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
          "<Root><Info>skip</Info>"
          "<Row id=\"1\"><Name>\xD6\xD0\xCE\xC4</Name><Qty>2</Qty></Row>"
          "<Row id=\"2\"><Qty>5</Qty><Note>a <b>bold</b> word</Note></Row>"
          "</Root>");
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("data.xml"))) << U8(s.GetLastError());
    // The fields are gathered over the records: id, Name and Qty appear in the first Row, Note
    // only in the second. A record without one of them has an empty value there.
    ASSERT_EQ(s.GetFieldCount(), 4);
    EXPECT_EQ(U8(s.GetFieldName(0)), "id");
    EXPECT_EQ(Column(s, u"Name"), "\xE4\xB8\xAD\xE6\x96\x87|");
    // The text inside the nested element is joined with the text around it.
    EXPECT_EQ(Column(s, u"Note"), "|a bold word");

    CLNVDPSource path;
    // Naming a record path turns the single Info element, which the default read left out, into
    // the only record.
    ASSERT_TRUE(Open(path, CString::FromUtf8("record=Root/Info;file=" + Path("data.xml")))) << U8(path.GetLastError());
    EXPECT_EQ(path.GetRecordCount(), 1);
    EXPECT_EQ(U8(path.GetItemRecord(0, 0)), "skip");

    Write("broken.xml", "<Root>\n<Row>\n</Root>");
    CLNVDPSource bad;
    ASSERT_TRUE(bad.SetConnectString(CPath("broken.xml")));
    EXPECT_FALSE(bad.Connect(true));
    EXPECT_NE(U8(bad.GetLastError()).find("broken.xml"), std::string::npos);
}

TEST_F(VeskoTest, XlsxWithSharedStringsSheetsAndGaps)
{
    zipFile zf = zipOpen(Path("book.xlsx").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ZipPart(zf, "xl/workbook.xml",
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"Summary\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Data\" sheetId=\"2\" r:id=\"rId2\"/>"
            "</sheets></workbook>");
    // The two targets are written differently on purpose: one is relative to the xl folder, the
    // other starts at the root of the archive.
    ZipPart(zf, "xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s1.xml\"/>"
            "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/s2.xml\"/></Relationships>");
    // Cells of type s refer to these strings by position from 0: Name, Price, Li Wei, Total. The
    // third is made of two runs that have to be joined with the blank kept.
    ZipPart(zf, "xl/sharedStrings.xml",
            "<sst><si><t>Name</t></si><si><t>Price</t></si><si><r><t>Li </t></r><r><t>Wei</t></r></si>"
            "<si><t>Total</t></si></sst>");
    ZipPart(zf, "xl/worksheets/s1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>"
                                        "</sheetData></worksheet>");
    // The sheet has no row 2 and no cell B1, so positions must come from the r attributes and not
    // from counting elements.
    ZipPart(zf, "xl/worksheets/s2.xml",
            "<worksheet><sheetData>"
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"C3\"><v>0.10000000000000001</v></c></row>"
            "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>Bo</t></is></c><c r=\"B4\" t=\"b\"><v>1</v></c>"
            "<c r=\"C4\"><v>12</v></c></row>"
            "</sheetData></worksheet>");
    // The archive's directory is written on closing, so this has to come before the source opens
    // the file.
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);

    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8("table=Data;file=" + Path("book.xlsx")))) << U8(s.GetLastError());
    EXPECT_EQ(U8(s.GetTableName()), "Data");
    ASSERT_EQ(s.GetTables().size(), 2u);
    ASSERT_EQ(s.GetFieldCount(), 3);
    EXPECT_EQ(U8(s.GetFieldName(1)), "F2");  // the gap in the header row
    // The missing row 2 is a record of empty values.
    EXPECT_EQ(Column(s, u"Name"), "|Li Wei|Bo");
    EXPECT_EQ(Column(s, u"F2"), "||TRUE");
    // The stored digits 0.10000000000000001 come back as the short form 0.1.
    EXPECT_EQ(Column(s, u"Price"), "|0.1|12");
    // The other sheet is a table of the same source.
    CStringArray fields;
    // The sheet is called Summary; the lookup ignores case.
    ASSERT_TRUE(s.GetTableFieldsName(u"summary", fields));
    EXPECT_EQ(U8(fields[0]), "Total");
}

TEST_F(VeskoTest, DamagedWorkbooksAreRefused)
{
    // Starts with the signature of a zip entry, so a look at the first bytes alone would accept
    // it.
    Write("fake.xlsx", "PK\x03\x04 this is not a zip");
    Write("fake.xls", std::string(600, 'x'));
    zipFile zf = zipOpen(Path("badref.xlsx").c_str(), APPEND_STATUS_CREATE);
    ZipPart(zf, "xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
    // The cell asks for shared string 99, but the archive has no shared strings at all.
    ZipPart(zf, "xl/worksheets/sheet1.xml",
            "<worksheet><sheetData><row><c t=\"s\"><v>99</v></c></row></sheetData></worksheet>");
    zipClose(zf, nullptr);
    for (const char* name : {"fake.xlsx", "fake.xls", "badref.xlsx"}) {
        CLNVDPSource s;
        ASSERT_TRUE(s.SetConnectString(CPath(name)));
        EXPECT_FALSE(s.Connect(true)) << name;
        EXPECT_NE(U8(s.GetLastError()).find(name), std::string::npos) << U8(s.GetLastError());
    }
}

TEST_F(VeskoTest, XlsWorkbook)
{
    const std::string path = std::string(QV_TEST_DATA_DIR) + "/vesko/sample.xls";
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
    // The connection names no table, and People is the one opened.
    EXPECT_EQ(U8(s.GetTableName()), "People");
    ASSERT_EQ(s.GetFieldCount(), 3);
    EXPECT_EQ(Column(s, u"Name"), "Ann|Bob|Cid");
    EXPECT_EQ(Column(s, u"Age"), "34|27.5|41");
    EXPECT_EQ(Column(s, u"City"), "Oslo|\xE5\x8C\x97\xE4\xBA\xAC|");
    // The empty sheet is no table; the third is.
    ASSERT_EQ(s.GetTables().size(), 2u);
    EXPECT_EQ(U8(s.GetTables()[1].strName), "Orders");
}

TEST_F(VeskoTest, LinkTextItemsOfTheRecordsArticle)
{
    Write("a1.xml",
          "<Article><Journal_article><body>"
          "<sec><title>Intro</title><p>First  para.</p><fig><graphic xlink:href=\"pic.png\"/></fig>"
          "<sec><title>Detail</title><p>Deep.</p></sec><p>After.</p></sec>"
          "<sec><title>End</title></sec>"
          "</body></Journal_article></Article>");
    // A file named by data is read only beside the source.
    Write("articles.csv", "Id,Doc\n1,a1.xml\n2,missing.xml\n3," + Path("a1.xml") + "\n4,../a1.xml\n");
    CLNVDPSourceMgr mgr;
    ASSERT_EQ(mgr.AddNewVDPConnect(CPath("articles.csv")), 1);
    std::vector<CZelLinkTextInfo> items;
    // The path selects the two outer sections. The first gives six items, its nested section
    // included, and the second only its title. The size is asserted because the loop below indexes
    // items by the expected list.
    ASSERT_EQ(mgr.GetVDPLinkTextArray(u"Article/Journal_article/body/sec", 0, items), 7);
    // Each entry is text, kind and level. Kind 1 marks the picture; titles have the depth of their
    // section, 0 or 1, and paragraphs and pictures have level 10. The double blank in "First
    // para." comes back as one.
    const std::vector<std::tuple<std::string, int, int>> want = {
        {"Intro", 0, 0}, {"First para.", 0, 10}, {"pic.png", 1, 10}, {"Detail", 0, 1},
        {"Deep.", 0, 10}, {"After.", 0, 10},     {"End", 0, 0}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(U8(items[i].m_strText), std::get<0>(want[i])) << i;
        EXPECT_EQ(items[i].m_nKind, std::get<1>(want[i])) << i;
        EXPECT_EQ(items[i].m_nLevel, std::get<2>(want[i])) << i;
    }
    EXPECT_EQ(mgr.GetVDPLinkTextArray(u"Article/Journal_article/body/sec", 1, items), 0);
    // This record names the very file that record 0 read, so the 0 comes from the form of the path
    // and not from a missing file.
    EXPECT_EQ(mgr.GetVDPLinkTextArray(u"Article/Journal_article/body/sec", 2, items), 0) << "absolute path";
    EXPECT_EQ(mgr.GetVDPLinkTextArray(u"Article/Journal_article/body/sec", 3, items), 0) << "path going up";
    // The source has records 0 to 3, so 5 lies past the end and yields no items.
    EXPECT_EQ(mgr.GetVDPLinkTextArray(u"Article/Journal_article/body/sec", 5, items), 0);
}

}  // namespace
