// Filling a template's pages for a record group: the design state kept and put back, dynamic
// tables, conditions that move their neighbours, the files of picture and PDF shapes, page
// scans and numbering, e-form modes, snippet texts and lengths cut to a unit.
#include "vdp/pxpdfshapes.h"
#include "vdp/pxpictureshapes.h"
#include "page_test_support.h"

#include "express/pxexpressdata.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "public/vdpsource.h"
#include "table/fotableshape.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>


namespace {

using Pages = std::vector<std::pair<int, int>>;

// A baseline TIFF of n one-pixel grey pages, one directory per page.
void WriteTiff(const std::string& path, int nPages)
{
    // The length is given because the text holds a zero byte, at which the string would otherwise
    // end. II marks little-endian order, which u16 and u32 follow.
    std::string out("II*\0", 4);
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The first directory starts right behind the header of 4 + 4 bytes.
    u32(8);
    // Must equal the number of entry calls below, because the pixel's offset is worked out from it
    // before they are written.
    const int nEntries = 8;
    for (int p = 0; p < nPages; ++p) {
        const auto ifd = static_cast<uint32_t>(out.size());
        // The pixel follows the entry count (2 bytes), eight entries of 12 bytes and the link to
        // the next directory (4 bytes). For the first page that is 8 + 2 + 96 + 4 = 110, and the
        // second directory starts at 112.
        const uint32_t pixel = ifd + 2 + nEntries * 12 + 4;
        const uint32_t next = p + 1 < nPages ? pixel + 2 : 0;
        auto entry = [&](uint32_t tag, uint32_t type, uint32_t value) {
            u16(tag);
            u16(type);
            u32(1);
            // Type 3 is a 16-bit value and sits in the first half of the four-byte field, so the
            // other half is padded. Without the padding an entry would not be 12 bytes long and
            // the offsets would be wrong.
            if (type == 3) {
                u16(value);
                u16(0);
            } else {
                u32(value);
            }
        };
        u16(nEntries);
        entry(256, 3, 1);      // width
        entry(257, 3, 1);      // height
        entry(258, 3, 8);      // bits per sample
        entry(259, 3, 1);      // no compression
        entry(262, 3, 1);      // black is zero
        entry(273, 4, pixel);  // strip offset
        entry(278, 3, 1);      // rows per strip
        entry(279, 4, 1);      // strip bytes
        u32(next);
        // One grey byte per page, different from page to page, and a filler byte that keeps the
        // next directory on an even offset.
        out.push_back(static_cast<char>(p * 40));
        out.push_back('\0');
    }
    std::ofstream(path, std::ios::binary) << out;
}

void WriteJpeg(const std::string& path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPG")) << path;
}

void WritePdf(const std::string& path, int nPages)
{
    QPdfWriter writer(QString::fromStdString(path));
    QPainter painter(&writer);
    // The document already has its first page when painting begins, so only nPages - 1 are added.
    // The painter is declared after the writer and so ends before it.
    for (int i = 1; i < nPages; ++i)
        writer.newPage();
}

// Holds a template with one page, saved as tpl/t.kbt below the test's root. The tests put pictures
// and PDF files into tpl and name them without a path, relying on the template's own folder being
// searched.
class PageFillTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        std::filesystem::create_directories(m_root + "/tpl");
        // Saving gives the template a folder of its own, without which the relative file names in
        // the tests would have nothing to start from.
        ASSERT_TRUE(m_template->SaveToFile(U((m_root + "/tpl/t.kbt").c_str())));
    }
    void TearDown() override
    {
        // Several tests put their own functions into these program-wide hooks; they are cleared
        // before the template goes so that none is left for the next test.
        GetExtTabFileShapeHooks() = ExtTabFileShapeHooks();
        m_template.reset();
        DataRootTest::TearDown();
    }
    // Returns a pointer without a reference for the caller: NewShape's reference is released once
    // the list has taken its own. The pointer is valid while the page's list keeps the shape.
    // pPage defaults to the fixture's page.
    template <class T = CFODrawShape>
    T* AddShape(const CRect& rc, int nType = 2, CExtTabModel* pPage = nullptr)
    {
        T* p = NewShape<T>(nType, rc);
        (pPage ? pPage : m_page)->GetShapeList()->AddRefAppend(p);
        p->Release();
        return p;
    }
    CFOPTableShape* AddTable(int nRows)
    {
        CFOPTableShape* p = NewTable(nRows, 2);
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        return p;
    }
    void OpenData(const std::string& csv)
    {
        const std::string path = WriteFile("data.csv", csv);
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1);
    }
    // The (file, page) entries AddShapeFile gives for the file text.
    Pages Entries(CFODrawShape* pShape, const char* pattern, int* pFiles = nullptr)
    {
        // fileIndexes and pages run in parallel: entry i is page pages[i] of the file
        // files[fileIndexes[i]]. The return value has to match their length.
        CStringArray files;
        CArray<int, int> fileIndexes, pages;
        const int n = m_template->AddShapeFile(pShape, U(pattern), files, fileIndexes, pages);
        EXPECT_EQ(n, pages.GetSize());
        if (pFiles)
            *pFiles = static_cast<int>(files.GetSize());
        Pages result;
        for (INT_PTR i = 0; i < pages.GetSize(); ++i)
            result.emplace_back(fileIndexes[i], pages[i]);
        return result;
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
};

TEST_F(PageFillTest, DynamicTablesGoBackToTheirDesignRows)
{
    struct Case {
        int nRows;
        bool bDynamic;
        bool bShowHeader;
        int nExpected;
        int nHeaderRow = 0;
    };
    // Leading rows (those up to the header row, and the header row when shown), one footer row
    // (9256) and one minimum row (9016); a table shorter than its leading rows grows at its end
    // first.
    const Case cases[] = {
        {10, true, true, 3},
        {2, true, true, 3},
        {3, true, true, 3},
        {10, true, false, 2},
        {10, false, true, 10},
        {1, true, true, 6, 3},
        {3, true, false, 5, 3},
    };
    for (const Case& c : cases) {
        CFOPTableShape* pTable = AddTable(c.nRows);
        pTable->AddUserPropDWord(9000, c.bDynamic ? 1 : 0, CString());
        pTable->AddUserPropInt(9004, c.nHeaderRow, CString());
        pTable->AddUserPropBool(9009, c.bShowHeader, CString());
        pTable->AddUserPropInt(9256, 1, CString());
        pTable->AddUserPropInt(9016, 1, CString());
        // Saving the design state is itself what brings a dynamic table to its design rows. With
        // header row 3 shown, that is 3 rows before it, the header, one footer and one minimum
        // row, 6 in all; with the header not shown it is 5. A table that is not dynamic keeps its
        // 10 rows.
        m_template->SaveShapeStates();
        EXPECT_EQ(pTable->GetRowCount(), c.nExpected) << c.nRows << " rows, dynamic " << c.bDynamic;
        // Empties the page so that the next save sees one table. pTable must not be used after
        // this.
        m_page->GetShapeList()->ReleaseAll<CFODrawShape>();
    }
}

TEST_F(PageFillTest, SavedShapesComeBackUntilTheSaveIsDropped)
{
    CFODrawShape* p = AddShape(CRect(10, 10, 110, 40));
    const CRect rcDesign = p->GetBoundRect();
    // Nothing saved: nothing to put back.
    p->SetPosition(CRect(50, 60, 150, 90));
    m_template->ResetFilledShapes(0);
    EXPECT_EQ(p->GetBoundRect(), CRect(50, 60, 150, 90));
    // Back to the design place before saving, because the save keeps whatever state the shape has
    // at that moment.
    p->SetPosition(rcDesign);

    m_template->SaveShapeStates();
    const BOOL bHide = FALSE;
    p->SetVisible(&bHide);
    p->SetPosition(CRect(50, 60, 150, 90));
    // Mode 0 restores both place and visibility and keeps the save, so the same design state can
    // be put back again after the next fill.
    m_template->ResetFilledShapes(0);
    EXPECT_EQ(p->GetBoundRect(), rcDesign);
    EXPECT_TRUE(p->IsVisible());
    // Mode 1 restores once more and ends the save.
    p->SetPosition(CRect(50, 60, 150, 90));
    m_template->ResetFilledShapes(1);
    EXPECT_EQ(p->GetBoundRect(), rcDesign);
    p->SetPosition(CRect(50, 60, 150, 90));
    // With the save gone this call changes nothing, and the shape stays where it was moved.
    m_template->ResetFilledShapes(0);
    EXPECT_EQ(p->GetBoundRect(), CRect(50, 60, 150, 90));
}

TEST_F(PageFillTest, ConditionsShowHideAndMoveTheShapesBelow)
{
    OpenData("Show\n0\n1\n");
    // Makes a shape with a condition: 9140 is the kind, 9141 the script, 9142 its language, 9144
    // says whether the shapes below move, and 9125 whether the shape is hidden at design.
    auto conditional = [&](const CRect& rc, int nMoves, int bHiddenAtDesign, const char16_t* script) {
        CFODrawShape* p = AddShape(rc);
        p->AddUserPropInt(9140, 1, CString());
        p->AddUserPropString(9141, script, CString());
        p->AddUserPropString(9142, u"VBScript", CString());
        p->AddUserPropInt(9144, nMoves, CString());
        p->AddUserPropInt(9125, bHiddenAtDesign, CString());
        return p;
    };
    CFODrawShape* pAbove = AddShape(CRect(0, 10, 100, 20));
    CFODrawShape* pCond = conditional(CRect(0, 100, 100, 120), 1, 0, u"[Show]");
    CFODrawShape* pBelow = AddShape(CRect(0, 200, 100, 220));
    // The height is the distance the shape below moves, so the tops checked later depend on it:
    // 200 - 20 = 180.
    ASSERT_EQ(pCond->GetBoundRect().Height(), 20);

    m_template->SetCurrentSheet(0);
    // Record 0 gives Show = 0, so the shape is hidden and closes its gap. The shape above it keeps
    // its top of 10.
    m_template->EvaluateShapeConditions();
    EXPECT_FALSE(pCond->IsVisible());
    EXPECT_EQ(pBelow->GetBoundRect().top, 180);
    EXPECT_EQ(pAbove->GetBoundRect().top, 10);
    // Shown again, the shapes below go back down.
    m_template->ResetPageRecordState();
    m_template->SetCurrentSheet(1);
    m_template->EvaluateShapeConditions();
    EXPECT_TRUE(pCond->IsVisible());
    EXPECT_EQ(pBelow->GetBoundRect().top, 200);
    // Evaluated again with the same result: nothing moves.
    m_template->EvaluateShapeConditions();
    EXPECT_EQ(pBelow->GetBoundRect().top, 200);
}

TEST_F(PageFillTest, ConditionEdgeCases)
{
    OpenData("Show\n1\n");
    m_template->SetCurrentSheet(0);
    struct Case {
        // Goes into 9140: 1 runs the script, 2 shows the shape whatever the script says, and 0
        // means no condition.
        int nKind;
        const char16_t* script;
        int bHiddenAtDesign;
        BOOL bVisibleBefore;
        BOOL bVisibleAfter;
        // The lower shape starts at 200. A shape that goes from hidden to shown pushes it down by
        // its height to 220, one that goes from shown to hidden lets it up to 180, and one that
        // does not change leaves it.
        int nBelowTop;
    };
    const Case cases[] = {
        // Hidden at design and hidden now: left alone although the script says show.
        {1, u"[Show]", 1, FALSE, FALSE, 200},
        // Not hidden at design: the script shows it and pushes the shape below down.
        {1, u"[Show]", 0, FALSE, TRUE, 220},
        // A script that fails reads as 0.
        {1, u"1 +* ", 0, TRUE, FALSE, 180},
        // Another kind shows the shape without a script.
        {2, u"0", 0, FALSE, TRUE, 220},
        // No condition: nothing happens.
        {0, u"0", 0, TRUE, TRUE, 200},
    };
    for (const Case& c : cases) {
        m_page->GetShapeList()->ReleaseAll<CFODrawShape>();
        // Together with the emptied list this starts each case afresh, so that a shift or result
        // of the case before does not count in the next.
        m_template->ResetPageRecordState();
        CFODrawShape* p = AddShape(CRect(0, 100, 100, 120));
        p->AddUserPropInt(9140, c.nKind, CString());
        p->AddUserPropString(9141, c.script, CString());
        p->AddUserPropInt(9144, 1, CString());
        p->AddUserPropInt(9125, c.bHiddenAtDesign, CString());
        // Sets the state before the evaluation. Movement depends on the change from this state,
        // not just on the result.
        p->SetVisible(&c.bVisibleBefore);
        CFODrawShape* pBelow = AddShape(CRect(0, 200, 100, 220));
        m_template->EvaluateShapeConditions();
        EXPECT_EQ(p->IsVisible(), c.bVisibleAfter) << U8(CString(c.script)) << " kind " << c.nKind;
        EXPECT_EQ(pBelow->GetBoundRect().top, c.nBelowTop) << U8(CString(c.script)) << " kind " << c.nKind;
    }
}

TEST_F(PageFillTest, PictureFramesAndPageLists)
{
    WriteTiff(m_root + "/tpl/scan.tif", 5);
    WriteJpeg(m_root + "/tpl/photo.jpg");
    WriteFile("tpl/broken.png", "not a picture");
    WritePdf(m_root + "/tpl/three.pdf", 3);

    // A count of 0 covers both an unreadable and a missing file. AddShapeFile below tells them
    // apart: the unreadable one still gives an entry, the missing one gives none.
    const struct {
        const char* name;
        int nFrames;
    } frames[] = {{"scan.tif", 5}, {"photo.jpg", 1}, {"broken.png", 0}, {"missing.png", 0}};
    for (const auto& f : frames)
        EXPECT_EQ(CExtTabModelManager::GetImageFrameCount(U((m_root + "/tpl/" + f.name).c_str())), f.nFrames)
            << f.name;

    // These two are on no page; they are passed only for their class, which decides how a PDF is
    // counted. ShapeRef drops the reference at the end of the test.
    ShapeRef space(NewShape<CPXImageSpace>(616));
    ShapeRef pdf(NewShape<CPXAPDFLShape>(611));
    // Page numbers in the brackets count from 1 and the entries from 0, so (2,0) on five pages
    // gives 1 and 4. The order of the list is kept: (7,-1,3,-9) gives 3 and then 2, because 7 and
    // -9 lie outside the file.
    const struct {
        CFODrawShape* pShape;
        const char* pattern;
        Pages expected;
    } cases[] = {
        {nullptr, "scan.tif(2,0)", {{0, 1}, {0, 4}}},
        {nullptr, "scan.tif", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        // 0 is the last page, -1 the one before; pages the file lacks are skipped.
        {nullptr, "scan.tif(7,-1,3,-9)", {{0, 3}, {0, 2}}},
        {nullptr, "photo.jpg(1,2)", {{0, 0}}},
        // A picture that cannot be read is still one page.
        {nullptr, "broken.png", {{0, 0}}},
        {pdf.get(), "three.pdf", {{0, 0}, {0, 1}, {0, 2}}},
        {pdf.get(), "three.pdf(0)", {{0, 2}}},
        // A PDF on a picture shape is one page.
        {space.get(), "three.pdf", {{0, 0}}},
        {nullptr, "missing.tif(1)", {}},
    };
    for (const auto& c : cases) {
        // Starts at -1, a number of files that cannot occur, so a value that was never written
        // fails the check below.
        int nFiles = -1;
        EXPECT_EQ(Entries(c.pShape, c.pattern, &nFiles), c.expected) << c.pattern;
        // However many pages are picked, the file is listed once, and a missing file is not listed
        // at all.
        EXPECT_EQ(nFiles, c.expected.empty() ? 0 : 1) << c.pattern;
    }
}

TEST_F(PageFillTest, NumberedFilesStopAtTheFirstGap)
{
    std::filesystem::create_directories(m_root + "/tpl/pics");
    WriteJpeg(m_root + "/tpl/img001.jpg");
    WriteJpeg(m_root + "/tpl/pics/img002.jpg");
    WriteJpeg(m_root + "/tpl/pics/img003.jpg");
    // There is no 004, so counting ends after 003 and this file is not taken.
    WriteJpeg(m_root + "/tpl/img005.jpg");
    // Named as it is first, then inside the folder.
    WriteJpeg(m_root + "/tpl/img003.jpg");

    CPXExpressFileCount e;
    e.m_nMode = CPXExpressFileCount::modePattern;
    // The search goes to the template's folder first and then to this one. 002 exists only here;
    // 003 exists in both, and the one in the template's folder wins.
    e.m_strFolder = u"pics";
    e.m_strPattern = u"img###.jpg";
    CStringArray files, entries;
    CArray<int, int> pages;
    ASSERT_EQ(m_template->CollectShapeFiles(nullptr, &e, files, entries, pages), 3);
    const char* expected[] = {"/tpl/img001.jpg", "/tpl/pics/img002.jpg", "/tpl/img003.jpg"};
    for (int i = 0; i < 3; ++i) {
        const std::string path = U8(files[i]);
        // Compares the end of the path. The folder is part of the expected text, so img003.jpg
        // from pics would not match.
        EXPECT_EQ(path.substr(path.size() - std::string(expected[i]).size()), expected[i]) << i;
        EXPECT_EQ(pages[i], 0);
    }
}

// A record needs on a page the most pages one of its shapes needs: three numbered pictures
// beside two detail pages of a table give three, and the picture shape gets its three files.
TEST_F(PageFillTest, RecordPageCountIsTheMostPagesAShapeNeeds)
{
    for (const char* name : {"img001.jpg", "img002.jpg", "img003.jpg"})
        WriteJpeg(m_root + "/tpl/" + name);
    OpenData("OrderNo\nA1\n");
    // The one order has three detail lines, enough to fill more than one page of the table below.
    const std::string lines = WriteFile("lines.csv", "Order,Item\nA1,a\nA1,b\nA1,c\n");
    ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(("file=" + lines + ";link=1").c_str())), 1);
    // Static because the hook's lambda can capture nothing. It is set to -1 on a line of its own,
    // as a static's initial value would not be applied again.
    static int nHandedFiles;
    nHandedFiles = -1;
    GetExtTabFileShapeHooks().pfnSetSourceFiles = [](CFODrawShape*, const CStringArray& arFiles,
                                                    const CStringArray&, const CArray<int, int>&) {
        nHandedFiles = static_cast<int>(arFiles.GetSize());
    };
    CFODrawShape* pSpace = AddShape<CPXImageSpace>(CRect(0, 0, 50, 50), 616);
    // 9212 set to 1 makes the shape take numbered files after the pattern in 9213.
    pSpace->AddUserPropInt(9212, 1, CString());
    pSpace->AddUserPropString(9213, u"img###.jpg", CString());
    CFOPTableShape* pTable = AddTable(3);
    // Makes the table dynamic and fills it from the source named lines, taking the rows whose
    // Order equals the OrderNo of the current record. 9016 and 9068 are both 2, so the three lines
    // of A1 need two pages.
    pTable->AddUserPropInt(9000, 1, CString());
    pTable->AddUserPropString(9001, u"lines", CString());
    pTable->AddUserPropString(9002, u"Order", CString());
    pTable->AddUserPropString(9003, u"OrderNo", CString());
    pTable->AddUserPropInt(9016, 2, CString());
    pTable->AddUserPropInt(9068, 2, CString());
    pTable->AddUserPropInt(9010, 1, CString());
    pTable->AddUserPropString(9020, u"Item", CString());

    // The larger of 3 and 2 counts, not their sum. Counting also hands the found files to the
    // shape, which the hook's number confirms.
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 1), 3);
    EXPECT_EQ(m_page->m_nPagesPerSubRecord, 3);
    EXPECT_EQ(nHandedFiles, 3);
    // Without the pictures the table's two detail pages count; switched off, one page.
    ASSERT_TRUE(pSpace->SetPropInt(9212, 0));
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 1), 2);
    // The second argument of 0 switches the counting off, and the stored count goes back to 1 with
    // it.
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 0), 1);
    EXPECT_EQ(m_page->m_nPagesPerSubRecord, 1);
}

TEST_F(PageFillTest, PagesChooseTheirFilesForThePageOfRecord)
{
    // Static so that the captureless hook can reach it; cleared because its contents outlast one
    // run of the test.
    static std::vector<std::pair<CFODrawShape*, int>> selected;
    selected.clear();
    GetExtTabFileShapeHooks().pfnSelectFileForRecord = [](CFODrawShape* p, int nIndex) {
        selected.emplace_back(p, nIndex);
    };
    CFODrawShape* pList = AddShape<CPXImageSpace>(CRect(0, 0, 50, 50), 616);
    pList->AddUserPropInt(9212, 1, CString());
    // With 9212 at 0 this shape has no file list, so it must never appear among the picks. The
    // values 1 and 2 on the other two shapes both count.
    CFODrawShape* pNone = AddShape<CPXImageSpace>(CRect(60, 0, 110, 50), 616);
    pNone->AddUserPropInt(9212, 0, CString());
    CFODrawShape* pPdf = AddShape<CPXAPDFLShape>(CRect(0, 60, 50, 110), 611);
    pPdf->AddUserPropInt(9212, 2, CString());
    OpenData("Name\nA\nB\n");

    // Without per-record files on the page or records with pages, nothing is chosen.
    m_template->SetCurrentSheet(0, 2);
    EXPECT_TRUE(selected.empty());

    m_page->GetPageProperty().RecordFileLists = 1;
    // The page is counted from 1 here and the hook gets the index from 0: page 3 selects file 2.
    // The page keeps the 3 in m_nPageSubCounter.
    m_template->SelectShapeFilesForPage(m_page, 3);
    using Picks = std::vector<std::pair<CFODrawShape*, int>>;
    // The shapes picked, in no particular order, and the index each got.
    auto picked = [](Picks expected) {
        std::sort(expected.begin(), expected.end());
        Picks actual = selected;
        std::sort(actual.begin(), actual.end());
        return actual == expected;
    };
    EXPECT_TRUE(picked({{pList, 2}, {pPdf, 2}}));
    EXPECT_EQ(m_page->m_nPageSubCounter, 3);

    // Making a group current picks the files of its page of record.
    selected.clear();
    // The second argument is already counted from 0 and reaches the hook unchanged, unlike the
    // page given to SelectShapeFilesForPage.
    m_template->SetCurrentSheet(1, 1);
    EXPECT_TRUE(picked({{pList, 1}, {pPdf, 1}}));
    selected.clear();
    // Turns the page's own setting off and the template's on, to show that either one alone is
    // enough.
    m_page->GetPageProperty().RecordFileLists = 0;
    m_template->GetTemplateProperty().RecordPagesOn = 1;
    m_template->SetCurrentSheet(0, 0);
    EXPECT_TRUE(picked({{pList, 0}, {pPdf, 0}}));
}

TEST_F(PageFillTest, FileShapesGoBackToTheirPatternAfterPrinting)
{
    OpenData("Name\nAnn\nBob\n");
    CFODrawShape* pList = AddShape<CPXImageSpace>(CRect(0, 0, 50, 50), 616);
    // Kind 1 goes back to its pattern; the shape of kind 2 further down keeps the value it has.
    pList->AddUserPropInt(9212, 1, CString());
    pList->AddUserPropString(9213, u"[Name]-###.jpg", CString());
    CFODrawShape* pLinked = AddShape<CPXImageSpace>(CRect(0, 60, 50, 110), 616);
    pLinked->AddUserPropInt(9212, 2, CString());
    pLinked->SetValueText(u"kept");
    // Makes Bob current, yet the pattern comes back with Ann: the field is filled from the first
    // record and the ### is left standing.
    m_template->SetCurrentSheet(1);
    m_template->RestoreTableShapes();
    // A picture shape shows its file as its caption.
    EXPECT_EQ(U8(pList->GetCaptionText()), "Ann-###.jpg");
    EXPECT_EQ(U8(pLinked->GetCaptionText()), "kept");
}

TEST_F(PageFillTest, ScanFindsPerRecordContent)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the setups capture nothing; they get their
        // page and shape as arguments.
        void (*setup)(CExtTabModel* pPage, CFODrawShape* pShape);
        // The expected flags, in the order m_bVariablePages, m_bChangingShapes and
        // m_bConditionShift. A case sets at most one of them, so a flag raised for the wrong
        // reason shows.
        int nVariable, nChanging, nShift;
    };
    const Case cases[] = {
        {"nothing", [](CExtTabModel*, CFODrawShape*) {}, 0, 0, 0},
        {"file lists", [](CExtTabModel* pg, CFODrawShape*) { pg->GetPageProperty().RecordFileLists = 1; }, 1, 0, 0},
        {"even start", [](CExtTabModel* pg, CFODrawShape*) { pg->GetPageProperty().m_bEvenStart = 1; }, 1, 0, 0},
        {"changing shape",
         [](CExtTabModel*, CFODrawShape* p) {
             p->AddUserPropInt(9123, 1, CString());
             p->AddUserPropInt(9125, 1, CString());
         },
         0, 1, 0},
        {"changing but not printed",
         [](CExtTabModel*, CFODrawShape* p) {
             p->AddUserPropInt(9123, 1, CString());
             p->AddUserPropInt(9125, 1, CString());
             // Property 1304 takes the shape out of the scan, although 9123 and 9125 are the same
             // as in the case before.
             p->SetPropBool(1304, TRUE);
         },
         0, 0, 0},
        {"condition that moves",
         [](CExtTabModel*, CFODrawShape* p) {
             p->AddUserPropInt(9140, 1, CString());
             // 9144 is what makes the condition count: the next case has the same 9140 without it
             // and sets no flag.
             p->AddUserPropInt(9144, 1, CString());
         },
         0, 0, 1},
        {"condition that stays",
         [](CExtTabModel*, CFODrawShape* p) { p->AddUserPropInt(9140, 1, CString()); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A template of its own for each case, so that neither flags nor shapes carry over. The
        // shape therefore goes on this template's page and not on m_page.
        auto tmpl = std::make_unique<CExtTabModelManager>();
        auto* pPage = static_cast<CExtTabModel*>(tmpl->NewPage(CString()));
        CFODrawShape* p = AddShape(CRect(0, 0, 50, 50), 2, pPage);
        c.setup(pPage, p);
        tmpl->ScanVariablePages();
        EXPECT_EQ(tmpl->m_bVariablePages, c.nVariable) << c.what;
        EXPECT_EQ(tmpl->m_bChangingShapes, c.nChanging) << c.what;
        EXPECT_EQ(tmpl->m_bConditionShift, c.nShift) << c.what;
    }
    // A dynamic table whose gap closes changes per record.
    CFOPTableShape* pTable = AddTable(3);
    pTable->AddUserPropDWord(9000, 1, CString());
    pTable->AddUserPropBool(9015, TRUE, CString());
    m_template->ScanVariablePages();
    EXPECT_EQ(m_template->m_bChangingShapes, 1);
}

TEST_F(PageFillTest, PageLayoutCountsTilesAndSurvivesAnEmptyMargin)
{
    m_page->SetScaledPageRect(CRect(0, 0, 99, 99));  // 100 x 100
    m_page->SetCanvasSize(CRect(0, 0, 250, 100));
    // A canvas 250 wide on pages 100 wide needs 2.5 pages, rounded up to 3; its height of 100 fits
    // one. That makes 3 x 1 = 3 tiles.
    EXPECT_EQ(m_template->ValidatePageLayout(), 0);
    EXPECT_EQ(m_template->m_nPagesAcross, 3);
    EXPECT_EQ(m_template->m_nPagesDown, 1);
    EXPECT_EQ(m_template->m_nPageTiles, 3);
    // By the same reckoning as above this rectangle is 0 x 0. The tile counts must then come out
    // as 1 instead of resting on a division by zero.
    m_page->SetScaledPageRect(CRect(0, 0, -1, -1));
    ASSERT_TRUE(m_page->GetPageRect().IsRectEmpty());
    EXPECT_EQ(m_template->ValidatePageLayout(), 0);
    EXPECT_EQ(m_template->m_nPagesAcross, 1);
    EXPECT_EQ(m_template->m_nPagesDown, 1);
    EXPECT_EQ(m_template->m_nPageTiles, 1);
}

TEST_F(PageFillTest, PrintedPagesAreNumberedInOrder)
{
    auto* pSecond = static_cast<CExtTabModel*>(m_template->NewPage(u"Skipped"));
    auto* pThird = static_cast<CExtTabModel*>(m_template->NewPage(u"Back"));
    m_page->SetCaption(u"Front");
    m_page->m_nOwnPageCount = 2;
    pSecond->m_nOwnPageCount = 4;
    // A condition result of 0 keeps the page from printing, so its four pages must not enter the
    // numbering.
    pSecond->m_nConditionResult = 0;
    pThird->m_nOwnPageCount = 3;
    m_template->NumberLayoutPages();
    // nBefore is the number of pages printed ahead, nIndex the place among the printing pages and
    // nThrough the running total. The third page follows two pages and ends at 2 + 3 = 5; its
    // previous name is Front, since the skipped page does not count.
    const struct {
        CExtTabModel* pPage;
        int nBefore, nIndex, nThrough;
        const char* prev;
    } expected[] = {{m_page, 0, 0, 2, ""}, {pThird, 2, 1, 5, "Front"}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.pPage->m_nPrevPageIndex, e.nBefore) << U8(e.pPage->GetCaption());
        EXPECT_EQ(e.pPage->m_nPageArrayIndex, e.nIndex) << U8(e.pPage->GetCaption());
        EXPECT_EQ(e.pPage->m_nPageIndex, e.nThrough) << U8(e.pPage->GetCaption());
        EXPECT_EQ(U8(e.pPage->m_strPrevPageName), e.prev);
        EXPECT_EQ(e.pPage->m_strPageName, e.pPage->GetCaption());
    }
    // A page that does not print keeps its counters.
    EXPECT_EQ(pSecond->m_nPageIndex, 0);
}

TEST_F(PageFillTest, FormShapesSwitchBetweenFillAndDesignLooks)
{
    CFODrawShape* pField = AddShape<CFOPEFormBaseShape>(CRect(0, 0, 80, 20), 6);
    CFODrawShape* pButton = AddShape<CFOPEFormBaseShape>(CRect(0, 40, 80, 60), 5);
    // Protected at design, so that lifting the protection in fill mode can be seen on a shape
    // whose look is not checked.
    pButton->SetSelectProtect(TRUE);
    // These values all differ from the fill look expected below, apart from the protection, so a
    // property that is not switched or not restored shows up.
    pField->SetLineWidth(3);
    pField->SetPenStyle(2);
    pField->SetLineColor(RGB(1, 2, 3));
    pField->SetBrushType(4);
    pField->SetBkColor(RGB(4, 5, 6));
    pField->SetPatternColor(RGB(7, 8, 9));
    pField->SetSelectProtect(FALSE);
    // Gathers the seven values that the switch may touch, so that one comparison covers them all.
    // Index 2 is the line colour.
    auto look = [](CFODrawShape* p) {
        return std::vector<long long>{p->GetLineWidth(), p->GetPenStyle(),  p->GetLineColor(),     p->GetBrushType(),
                                      p->GetBkColor(),   p->GetPatternColor(), p->IsSelectProtect()};
    };
    const std::vector<long long> design = look(pField);
    const CPXTemplateProperty& prop = m_template->GetTemplateProperty();
    // In the order of look: line width 1, pen style 0, the template's line colour, brush type 1,
    // the template's back colour, a fixed pattern colour and no protection.
    const std::vector<long long> printStyle{1, 0, prop.EFormLineColor, 1, prop.EFormBackColor, RGB(223, 170, 230), 0};

    // The print style switched off: only the protections change.
    m_template->SetFormShapesPrintMode(1, FALSE);
    EXPECT_EQ(look(pField)[2], RGB(1, 2, 3));
    EXPECT_FALSE(pButton->IsSelectProtect());
    // Leaves fill mode before the print style is turned on, so that the next switch starts from
    // the design look.
    m_template->SetFormShapesPrintMode(0, FALSE);

    m_template->m_bEFormPrintStyle = 1;
    m_template->SetFormShapesPrintMode(1, FALSE);
    EXPECT_EQ(look(pField), printStyle);
    m_template->SetFormShapesPrintMode(0, FALSE);
    EXPECT_EQ(look(pField), design);
    // Back to fill mode with the look saved: applied again, not remembered anew.
    m_template->SetFormShapesPrintMode(1, TRUE);
    EXPECT_EQ(look(pField), printStyle);
    // A change made in fill mode must be lost on return. Were the look remembered again at the
    // second switch, the design would come back wrong.
    pField->SetLineColor(RGB(50, 50, 50));
    m_template->SetFormShapesPrintMode(0, FALSE);
    EXPECT_EQ(look(pField), design);

    // The run mode switches the pages' design mode too.
    m_template->SetRunMode(1);
    EXPECT_FALSE(m_template->m_bDesignMode);
    m_template->SetRunMode(0);
    EXPECT_TRUE(m_template->m_bDesignMode);
}

TEST_F(PageFillTest, SnippetTextsOfTheCurrentSet)
{
    CPXTemplateProperty& prop = m_template->GetTemplateProperty();
    prop.Snippets.Add(new PostScriptSnippet(u"Mine", u"", u"page ps", u"job ps", u"set ps"));
    // The collection may already hold other sets, so the index is taken from the count after
    // adding instead of being assumed to be 0.
    const int nMine = prop.Snippets.GetCount() - 1;
    // An index of -1 and one just past the end both give empty texts, without a fall back to
    // another set.
    const struct {
        int nIndex;
        const char *page, *job, *set;
    } cases[] = {{-1, "", "", ""}, {nMine, "page ps", "job ps", "set ps"}, {nMine + 1, "", "", ""}};
    for (const auto& c : cases) {
        prop.CurrentSnippet = c.nIndex;
        EXPECT_EQ(U8(m_template->GetCurrentPagePostScript()), c.page) << c.nIndex;
        EXPECT_EQ(U8(m_template->GetCurrentJobPostScript()), c.job) << c.nIndex;
        EXPECT_EQ(U8(m_template->GetCurrentSetPostScript()), c.set) << c.nIndex;
    }
}

TEST_F(PageFillTest, LengthsAreCutToTheUnitsPrecision)
{
    // value x 1.00000005 x scale, truncated, over the scale.
    const struct {
        int nUnit;
        // The tolerance is looser for the finest scales. For units without a scale it is 0, since
        // the value must come back exactly as it was.
        double dIn, dOut, dTolerance;
    } cases[] = {
        {0, 1.23456789, 1.2345, 1e-12},
        {2, 2.71828, 2.718, 1e-12},
        {2, -2.71828, -2.718, 1e-12},
        // Just below in binary, the factor lifts it to the next step.
        {2, 0.007, 0.007, 1e-12},
        {1, 0.1234567, 0.123456, 1e-12},
        {6, 1.5, 1.50000007, 1e-12},
        // Beyond a 32-bit integer once scaled.
        {5, 0.3, 0.300000015, 2e-10},
        {7, 12.5, 12.500000625, 2e-10},
        // No scale for the unit: unchanged.
        {42, 1.23456789, 1.23456789, 0},
        {-1, 7.777777, 7.777777, 0},
    };
    for (const auto& c : cases) {
        m_page->SetMeasureUnitValue(c.nUnit);
        // Running the negated value along checks that the cut goes towards zero for both signs:
        // -2.71828 becomes -2.718 and not -2.719. In unit 6 the factor itself stays visible: 1.5
        // becomes 1.500000075, cut to 1.50000007.
        double x = c.dIn, y = -c.dIn;
        CExtTabModelManager::RoundToUnitPrecision(m_page, x, y);
        EXPECT_NEAR(x, c.dOut, c.dTolerance) << c.nUnit << " " << c.dIn;
        EXPECT_NEAR(y, -c.dOut, c.dTolerance) << c.nUnit << " " << c.dIn;
    }
}

TEST_F(PageFillTest, TableDataAsksOnlyForKnownFieldsAndExpressions)
{
    CLNVDPTable table;
    for (const char* f : {"Qty", "Name", "Price"})
        table.m_arrKnownFields.Add(U(f));
    // Known names stay once; cell texts give their known or expression tokens once each.
    for (const char* f : {"Qty", "Total [Name] [Bogus] [<a&b>]", "Qty", "[Name]", "plain text", "[Price][Qty]"})
        table.m_arrFields.Add(U(f));
    // Rewrites m_arrFields in place, in order of first appearance. Total gives Name and the
    // expression <a&b> but not Bogus, which is not a known field; the second Qty and [Name] add
    // nothing, plain text holds no token, and [Price][Qty] adds only Price.
    m_template->ExpandTableData(0, table);
    std::vector<std::string> asked;
    for (INT_PTR i = 0; i < table.m_arrFields.GetSize(); ++i)
        asked.push_back(table.m_arrFields[i].ToUtf8());
    EXPECT_EQ(asked, (std::vector<std::string>{"Qty", "Name", "<a&b>", "Price"}));
}

}  // namespace
