// A table's HTML read back by a real HTML parser, and table templates: their regions and
// their stored form.
#include "table_support.h"
#include "../support/u8text.h"

#include "page/fodatamodel.h"
#include "table/fotabletemplate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

// The strict parser raises at the first markup error, which ends the script with a non-zero exit
// code. Namespaces are off so that plain tag names match in iter(). Two passes print all div
// styles first and all span texts after them, so the expected output must be joined in that order.
const char* kHtmlReader = R"(
import sys, html5lib
parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
doc = parser.parse(open(sys.argv[1], 'rb').read().decode('utf-8'))
for div in doc.iter('div'):
    print(div.get('style'))
for span in doc.iter('span'):
    print('TEXT:' + (span.text or ''))
)";

}  // namespace

TEST(TableHtml, AParserReadsThePageWithoutErrorsAndTheSameStyles)
{
    // The system's Python first: the package installs there.
    QString python;
    // execute() returns zero only if the interpreter starts and the import succeeds, so a missing
    // Python and a missing package both move on to the next candidate.
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (QProcess::execute(candidate, {"-c", "import html5lib"}) == 0) {
            python = candidate;
            break;
        }
    if (python.isEmpty())
        GTEST_SKIP() << "python3-html5lib is not installed";
    TablePtr table = MakeTable(2, 2);
    // The arguments run column, row, column, row: this joins both cells of row 1, so the table has
    // three cells and the page six divs.
    table->MergeCells(0, 1, 1, 1);
    // Text and face name carry characters that would open a tag or end an attribute if written
    // raw. The text must still read back exactly as set here.
    table->GetCell(0, 0)->m_strText = u"<b>&\"'";
    table->GetCell(1, 0)->m_strFaceName = u"Evil'\"><i>";
    const CString strDivs = table->GetHtmlDiv(FOHtmlExportContext{});

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString page = folder.filePath("page.html");
    {
        // The inner scope closes the file, flushing its buffer, before the reader process opens
        // it.
        QFile out(page);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The doctype is needed because strict parsing counts its absence as an error.
        out.write("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n");
        out.write(strDivs.ToUtf8().c_str());
        out.write("</body></html>\n");
    }
    QProcess reader;
    reader.start(python, {"-c", kHtmlReader, page});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // Shown if the exit code is not 0, so a failure names the parser's complaint.
    const std::string err = reader.readAllStandardError().toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << err;
    const std::string out = reader.readAllStandardOutput().toStdString();

    // Each cell gives an outer and an inner div, in walk order; the styles come back unchanged.
    std::string expected;
    std::string texts;
    for (CFOPTableCell* p : table->GetAllCells()) {
        const std::string html = U8(p->GetHtml(nullptr));
        size_t at = 0;
        for (int i = 0; i < 2; ++i) {
            // 12 is the length of the searched text, so the position lands on the first character
            // of the style. The second round searches on from there and finds the inner div.
            at = html.find("<div style=\"", at) + 12;
            // This is cut from the raw markup while the reader prints decoded values, so a
            // character reference inside a style would make the two differ.
            expected += html.substr(at, html.find('"', at) - at) + "\n";
        }
        texts += "TEXT:" + U8(p->m_strText) + "\n";
    }
    EXPECT_EQ(out, expected + texts);
}

namespace {

// A template whose nine styles differ by fill colour: 1 top, 2 bottom, 3 left, 4 right,
// 5 body, 6-9 the corners (top-left, top-right, bottom-right, bottom-left).
FOPTableTemplate NineStyles()
{
    FOPTableTemplate tmpl(u"Nine");
    CFOPTableCell* cells[] = {&tmpl.m_TopCell,     &tmpl.m_BottomCell,      &tmpl.m_LeftCell,
                              &tmpl.m_RightCell,   &tmpl.m_BodyCell,        &tmpl.m_TopLeftCell,
                              &tmpl.m_TopRightCell, &tmpl.m_BottomRightCell, &tmpl.m_BottomLeftCell};
    for (int i = 0; i < 9; ++i) {
        cells[i]->m_crFill = static_cast<COLORREF>(i + 1);
        // Text and image file are set only to show that applying the template does not carry them
        // into a table's cells.
        cells[i]->m_strText = u"style text";
        cells[i]->m_strImageFile = u"style.png";
    }
    return tmpl;
}

}  // namespace

TEST(TableTemplate, EachSlotTakesTheStyleOfItsRegion)
{
    struct Case {
        int nRows, nCols;
        std::vector<std::vector<int>> fills;
    };
    // Corners win over sides, and top and left win where a table has one row or column: 1 x 1
    // takes only 6, 1 x 4 takes no bottom style, and 4 x 1 ends in 9, not 8.
    const Case cases[] = {
        {1, 1, {{6}}},
        {3, 3, {{6, 1, 7}, {3, 5, 4}, {9, 2, 8}}},
        {2, 4, {{6, 1, 1, 7}, {9, 2, 2, 8}}},
        {1, 4, {{6, 1, 1, 7}}},
        {4, 1, {{6}, {3}, {3}, {9}}},
    };
    const FOPTableTemplate tmpl = NineStyles();
    for (const Case& c : cases) {
        TablePtr table = MakeTable(c.nRows, c.nCols);
        table->ApplyTemplate(tmpl);
        for (int r = 0; r < c.nRows; ++r)
            for (int col = 0; col < c.nCols; ++col) {
                const CFOPTableCell* p = table->GetCell(r, col);
                EXPECT_EQ(p->m_crFill, static_cast<COLORREF>(c.fills[r][col]))
                    << c.nRows << "x" << c.nCols << " at " << r << "," << col;
                // The grid's own members stay.
                EXPECT_TRUE(p->IsAt(r, col));
                EXPECT_EQ(U8(p->m_strText), std::to_string(r) + "," + std::to_string(col));
                EXPECT_TRUE(p->m_strImageFile.IsEmpty());
                EXPECT_EQ(p->GetTable(), table.get());
            }
    }
}

TEST(TableTemplate, AMergedCellKeepsItsSlotsAndFrame)
{
    TablePtr table = MakeTable(3, 3);
    table->MergeCells(0, 0, 1, 1);
    CFOPTableCell* pMerged = table->GetCell(0, 0);
    const RECT rcBefore = pMerged->GetFrame()->m_rcCell;
    FOPTableTemplate tmpl = NineStyles();
    // The body style gets a rectangle and a span of its own, which must not reach the table, and a
    // line width, which must.
    tmpl.m_BodyCell.GetFrame()->m_rcCell = {1, 2, 3, 4};
    tmpl.m_BodyCell.m_nRowSpan = 5;
    tmpl.m_BodyCell.GetFrame()->m_TopLine.SetWidth(4);
    // Slots (0,0), (0,1), (1,0) and (1,1) call for styles 6, 1, 3 and 5, and all four hold the
    // merged cell, so the last one applied stays.
    table->ApplyTemplate(tmpl);
    EXPECT_EQ(pMerged->m_nRowSpan, 2);
    EXPECT_EQ(pMerged->m_nColSpan, 2);
    EXPECT_TRUE(pMerged->m_bMerged);
    EXPECT_EQ(CRect(pMerged->GetFrame()->m_rcCell), CRect(rcBefore));
    // Its last slot in walk order is (1, 1), a body slot.
    EXPECT_EQ(pMerged->m_crFill, 5u);
    EXPECT_EQ(pMerged->GetFrame()->m_TopLine.m_nWidth, 4);
}

TEST(TableTemplate, StoredAsItsNameAndNineCellsByteForByte)
{
    FOPTableTemplate tmpl = NineStyles();
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { tmpl.Serialize(ar); });
    // Written out by hand to pin the order of the stored parts: moving a cell within Serialize
    // would still round-trip but would fail here.
    std::vector<BYTE> expected = StoreBytes([&](CArchive& ar) {
        CString strName(u"Nine");
        ar << strName;
        for (CFOPTableCell* p : {&tmpl.m_TopCell, &tmpl.m_BottomCell, &tmpl.m_LeftCell, &tmpl.m_RightCell,
                                 &tmpl.m_BodyCell, &tmpl.m_TopLeftCell, &tmpl.m_TopRightCell, &tmpl.m_BottomRightCell,
                                 &tmpl.m_BottomLeftCell})
            p->Serialize(ar);
    });
    EXPECT_EQ(bytes, expected);
    // Each cell opens with format 6.
    const std::vector<BYTE> name = StoreBytes([](CArchive& ar) { ar << CString(u"Nine"); });
    // Keeps the four-byte range below inside the vector. Those bytes are the number 6, low byte
    // first.
    ASSERT_GT(bytes.size(), name.size() + 4);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + name.size(), bytes.begin() + name.size() + 4),
              (std::vector<BYTE>{6, 0, 0, 0}));

    FOPTableTemplate back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(U8(back.m_strName), "Nine");
    // The bottom-left cell is stored last, so its fill shows that the reads stayed in step through
    // all nine cells.
    EXPECT_EQ(back.GetBottomLeftCell().m_crFill, 9u);
    EXPECT_EQ(back.m_TopCell.m_nVersion, 6);
}

TEST(TableTemplate, FilesOfItsOwn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString strPath = CString::FromUtf8(folder.filePath("nine.tpl").toStdString());
    FOPTableTemplate tmpl = NineStyles();
    ASSERT_TRUE(tmpl.SaveToFile(strPath));
    FOPTableTemplate back;
    ASSERT_TRUE(back.LoadFromFile(strPath));
    EXPECT_EQ(U8(back.m_strName), "Nine");
    // Every one of the nine styles, in its own slot.
    const CFOPTableCell* read[] = {&back.m_TopCell,      &back.m_BottomCell,      &back.m_LeftCell,
                                   &back.m_RightCell,    &back.m_BodyCell,        &back.m_TopLeftCell,
                                   &back.m_TopRightCell, &back.m_BottomRightCell, &back.m_BottomLeftCell};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(read[i]->m_crFill, static_cast<COLORREF>(i + 1)) << i;
        EXPECT_EQ(read[i]->m_nVersion, 6) << i;
    }
    // A truncated file is refused and leaves the template as it was.
    QFile file(folder.filePath("nine.tpl"));
    // ReadWrite keeps the contents; WriteOnly alone would empty the file before it could be
    // halved.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    file.close();
    FOPTableTemplate broken;
    const COLORREF crDefault = broken.m_TopCell.m_crFill;
    EXPECT_FALSE(broken.LoadFromFile(strPath));
    // The name comes first in the file, so a load that wrote straight into the template would
    // leave "Nine" here despite returning false.
    EXPECT_EQ(U8(broken.m_strName), "Template");
    EXPECT_EQ(broken.m_TopCell.m_crFill, crDefault);
    // An empty file reads nothing.
    QFile empty(folder.filePath("empty.tpl"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file counts as success, unlike a truncated or missing one, and the values loaded
    // earlier stay.
    ASSERT_TRUE(back.LoadFromFile(CString::FromUtf8(folder.filePath("empty.tpl").toStdString())));
    EXPECT_EQ(U8(back.m_strName), "Nine");
    EXPECT_EQ(back.m_RightCell.m_crFill, 4u);
    EXPECT_FALSE(broken.LoadFromFile(CString::FromUtf8(folder.filePath("none.tpl").toStdString())));
    // The caller owns the clone, so the unique_ptr deletes it.
    std::unique_ptr<FOPTableTemplate> clone(tmpl.Clone());
    EXPECT_EQ(clone->m_TopLeftCell.m_crFill, 6u);
}
