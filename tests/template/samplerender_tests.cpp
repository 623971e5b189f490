// The bundled sample template rendered per record: one PNG per record whose text differs
// between records, and the record's values reaching the drawing calls.
#include "page_test_support.h"

#include "dc.h"
#include "figures/forectshape.h"
#include "imagecodec.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

namespace {

class SampleRenderTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since m_root is used right below.
        DataRootTest::SetUp();
        // The sample as committed, moved away from its data: the data file is found beside it.
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_root + "/" + name);
        m_template = std::make_unique<CExtTabModelManager>();
        ASSERT_TRUE(m_template->LoadFromFile(U((m_root + "/sample.kbt").c_str())));
        // Shows that the data was really opened. A template loaded without its source would fail
        // later in less obvious ways.
        ASSERT_TRUE(m_template->IsMainSourceOpen());
    }
    void TearDown() override
    {
        // The template is destroyed before the base class takes down the folder it was loaded
        // from.
        m_template.reset();
        DataRootTest::TearDown();
    }

    std::unique_ptr<CExtTabModelManager> m_template;
};

// The rows of the image that hold anything but white.
int InkedRows(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                // A row counts once, at its first pixel that is not white. The mask drops the
                // alpha byte, so only the colour decides.
                ++n;
                break;
            }
    return n;
}

TEST_F(SampleRenderTest, OnePngPerRecordWithTextThatDiffers)
{
    CRecordPageRenderer renderer(*m_template);
    ASSERT_TRUE(renderer.IsValid());
    const int nSheets = renderer.GetSheetCount();
    ASSERT_EQ(nSheets, m_template->GetRecordCount());
    // The comparison below needs the pictures of sheets 0 and 1.
    ASSERT_GE(nSheets, 2);
    for (int s = 0; s < nSheets; ++s)
        ASSERT_TRUE(renderer.SaveSheetPng(s, U((m_root + "/out-" + std::to_string(s) + ".png").c_str())));
    QImage first(QString::fromStdString(m_root + "/out-0.png"));
    QImage second(QString::fromStdString(m_root + "/out-1.png"));
    ASSERT_FALSE(first.isNull());
    // Equal sizes are required because the pixels are compared at the same coordinates in both
    // pictures.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first.width(), renderer.GetPageSize().cx);
    // More than a tenth of the rows must hold ink, so a picture of 400 rows needs at least 41.
    // This rules out pages that are almost blank.
    EXPECT_GT(InkedRows(first), first.height() / 10);
    // The name line differs between the records; a blank band below the text does not.
    const int nNameRow = 40;
    bool bDiffers = false;
    // Scans rows 24 to 55 across the full width and leaves both loops at the first pixel that
    // differs.
    for (int x = 0; x < first.width() && !bDiffers; ++x)
        for (int y = nNameRow - 16; y < nNameRow + 16 && !bDiffers; ++y)
            bDiffers = first.pixel(x, y) != second.pixel(x, y);
    EXPECT_TRUE(bDiffers);
    // Sheets count from 0, so nSheets is one past the last and must be turned down.
    EXPECT_FALSE(renderer.SetSheet(nSheets));
}

TEST_F(SampleRenderTest, RecordValuesReachTheDrawingCalls)
{
    CRecordPageRenderer renderer(*m_template);
    const CSize size = renderer.GetPageSize();
    // Draws one sheet into a recording device and returns only its text output calls, one per
    // line, so that the values can be searched without reading pixels.
    const auto texts = [&](int nSheet) {
        CRecordingDC dc(size.cx, size.cy);
        // A plain EXPECT, as the lambda returns a value and a fatal check could not leave it.
        EXPECT_TRUE(renderer.SetSheet(nSheet));
        renderer.Draw(&dc);
        CString all;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"TextOut") >= 0)
                all += call + u"\n";
        return U8(all);
    };
    const std::string second = texts(1);
    EXPECT_NE(second.find("Bruno Conti"), std::string::npos) << second;
    EXPECT_NE(second.find("A-1002"), std::string::npos);
    EXPECT_NE(second.find("Thank you for your order."), std::string::npos);
    EXPECT_NE(second.find("Record 02 of 10"), std::string::npos);
    // The first record's name must not show up on the second sheet.
    EXPECT_EQ(second.find("Ann Berg"), std::string::npos);
    // Sheet 0 is drawn after sheet 1, so moving back to an earlier record is covered too.
    EXPECT_NE(texts(0).find("Ann Berg"), std::string::npos);
    // Sheet -1 draws the design itself, where a field shows its name in brackets instead of a
    // value.
    const std::string design = texts(-1);
    EXPECT_NE(design.find("[Name]"), std::string::npos);
}

TEST_F(SampleRenderTest, EveryRecordRendersWhateverSelectionTheTemplateKeeps)
{
    // A template that prints only its first three groups still renders every record here.
    CPXTemplateProperty& prop = m_template->GetTemplateProperty();
    // The selection is set before the renderer is built, so it is already in place when the sheets
    // are counted.
    prop.SelectionMode = CPXTemplateProperty::kSelectPageCount;
    prop.PageCount = 3;
    CRecordPageRenderer renderer(*m_template);
    ASSERT_EQ(renderer.GetSheetCount(), 10);
    CRecordingDC dc(renderer.GetPageSize().cx, renderer.GetPageSize().cy);
    // Sheet 5 is the sixth record, beyond the three that the selection would print, and its text
    // reads 06.
    ASSERT_TRUE(renderer.SetSheet(5));
    renderer.Draw(&dc);
    CString all;
    for (const CString& call : dc.GetCalls())
        all += call + u"\n";
    EXPECT_NE(U8(all).find("Record 06 of 10"), std::string::npos) << U8(all);
}

TEST_F(SampleRenderTest, PdfHasOnePagePerRecord)
{
    CRecordPageRenderer renderer(*m_template);
    const std::string path = m_root + "/all.pdf";
    // Asks for 100 sheets from the first on. The result is the number written, which stops at the
    // last record.
    EXPECT_EQ(renderer.SaveSheetsPdf(U(path.c_str()), 0, 100), renderer.GetSheetCount());
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // Starting at sheet 8 with ten records leaves two, fewer than the five asked for.
    EXPECT_EQ(renderer.SaveSheetsPdf(U(path.c_str()), 8, 5), renderer.GetSheetCount() - 8);
}

// ---- Crop pictures

class CropExportTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // The crop area below is created by type number, so its shapes are registered before any
        // page asks for one.
        FORegisterVdpShapes();
        // Three records. The second and third names hold path parts, which matter once the name is
        // used as a file name.
        const std::string csv = WriteFile("data/main.csv", "Name,Group\nAnn,g\n../up,g\n..,g\n");
        m_template = std::make_unique<CExtTabModelManager>();
        // The template owns the page. m_page is a plain pointer and is valid only until m_template
        // is reset.
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(csv.c_str())), 1);
        std::filesystem::create_directories(m_root + "/crops");
        CPXModelPageProperty& prop = m_page->GetPageProperty();
        prop.m_strAreaExportFolder = U((m_root + "/crops").c_str());
        prop.AreaNamePattern = u"base.png";
        // Used as a resolution, not a pixel count: at 192 dpi against a 96-dpi screen, one page
        // unit becomes two pixels.
        prop.m_nImageWidth = 192;
        prop.m_nImageHeight = 192;
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }
    CFODrawShape* Add(CFODrawShape* p)
    {
        // The list takes its own reference before the maker's is released, so the returned pointer
        // remains usable while the page keeps the shape.
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        return p;
    }
    CFODrawShape* AddArea(const CRect& rc) { return Add(m_page->CreateShapeByType(642, rc)); }
    CFODrawShape* AddBox(const CRect& rc, COLORREF cr)
    {
        CFODrawShape* p = Add(NewShape<CFORectShape>(CFORectShape::kTypeId, rc));
        p->SetPropInt(P_ID_BURSHTYPE, 1);
        p->SetPropColor(P_ID_BK_COLOR, cr);
        // Without a pen there is no outline, so the box shows its fill colour alone.
        p->SetPropBool(P_ID_NULL_PEN, TRUE);
        return p;
    }
    // Every sheet rendered; the files the export folder holds afterwards.
    std::set<std::string> RenderAll()
    {
        {
            // The renderer ends with this block, before the folder is listed, so files it finishes
            // only at its end are counted as well.
            CRecordPageRenderer renderer(*m_template);
            for (int s = 0; s < renderer.GetSheetCount(); ++s) {
                QImage image;
                EXPECT_TRUE(renderer.RenderSheet(s, image));
            }
            // The errors belong to the renderer's exporter and are copied out while it still
            // exists. The list holds the last run's messages only.
            m_errors.clear();
            for (INT_PTR i = 0; i < renderer.GetCropExporter().GetErrors().GetSize(); ++i)
                m_errors.push_back(U8(renderer.GetCropExporter().GetErrors()[i]));
        }
        std::set<std::string> names;
        // The folder is not emptied between runs, so a second call in one test also lists the
        // files of the first.
        for (const auto& entry : std::filesystem::directory_iterator(m_root + "/crops"))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string CropFile(const std::string& name) const { return m_root + "/crops/" + name; }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    std::vector<std::string> m_errors;
};

bool HasColor(const QImage& image, QRgb rgb)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                return true;
    return false;
}

// identify's width, height, resolution (rounded, dots per inch) and format of a frame.
std::string Frame(const std::string& line)
{
    int w = 0, h = 0;
    double dpi = 0;
    char format[16] = {0};
    // The width of 15 leaves room for the terminator in the 16 bytes. A line that does not parse
    // is returned as it is, so a failing comparison shows it.
    if (std::sscanf(line.c_str(), "%d %d %lf %15s", &w, &h, &dpi, format) != 4)
        return line;
    // Rounding evens out the resolution: "200 100 191.99 PNG" becomes "200 100 192 PNG".
    return std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(std::lround(dpi)) + " " + format;
}

// identify's "%w %h %x %m" line per frame, or nothing without ImageMagick.
std::vector<std::string> Identify(const std::string& path)
{
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty())
        return {};
    QProcess p;
    // The units option makes the resolution come out in dots per inch whatever unit the file
    // stores. The line break in the format separates the frames.
    p.start(identify, {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                       QStringLiteral("%w %h %x %m\n"), QString::fromStdString(path)});
    // Waits up to 30 seconds. On a timeout the lines read so far are returned, and the caller's
    // comparison decides.
    p.waitForFinished(30000);
    std::vector<std::string> lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(Frame(line.trimmed().toStdString()));
    return lines;
}

TEST_F(CropExportTest, EachRecordGetsAPictureOfTheShapesUnderTheLastCropArea)
{
    AddArea(CRect(0, 0, 40, 40));  // an earlier crop area does not count
    // This area spans x 100 to 200 and y 100 to 150, and the boxes below are placed against those
    // edges.
    CFODrawShape* pCrop = AddArea(CRect(100, 100, 200, 150));
    AddBox(CRect(120, 110, 160, 140), RGB(200, 0, 0));                              // inside
    CFODrawShape* pTouching = AddBox(CRect(60, 110, 100, 140), RGB(0, 0, 200));     // touches the left edge
    CFODrawShape* pShadow = AddBox(CRect(100, 160, 150, 190), RGB(0, 200, 0));      // its shadow reaches in
    // The shadow moves the box by (15, -15) to (115, 145) to (165, 175). It covers the area's last
    // five units in height, while the box itself starts ten units below the area.
    pShadow->SetPropBool(P_ID_SHADOW, TRUE);
    pShadow->SetPropInt(P_ID_SHADOW_OFFSETX, 15);
    pShadow->SetPropInt(P_ID_SHADOW_OFFSETY, -15);
    CFODrawShape* pOutside = AddBox(CRect(300, 300, 340, 340), RGB(0, 200, 200));
    AddBox(CRect(170, 110, 190, 140), RGB(200, 200, 0))->SetPropBool(P_ID_PRINTPROTECT, TRUE);

    const std::set<std::string> files = RenderAll();
    // The pattern names no field, so the record's number, counted from 1, is added before the
    // extension to keep the three pictures apart.
    EXPECT_EQ(files, (std::set<std::string>{"base_1.png", "base_2.png", "base_3.png"}));
    EXPECT_TRUE(m_errors.empty());
    ASSERT_TRUE(m_page->IsAreaExportPrepared());
    EXPECT_EQ(m_page->GetAreaExportShape(), pCrop);
    std::set<CFODrawShape*> listed;
    for (CFOCompList::POSITION pos = m_page->GetAreaExportShapes().GetHeadPosition(); pos;)
        listed.insert(m_page->GetAreaExportShapes().GetNext(pos));
    // The three are the inside box, the touching one and the one with the shadow. The
    // print-protected box lies within the area but is left out.
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_TRUE(listed.count(pTouching) && listed.count(pShadow));
    EXPECT_FALSE(listed.count(pOutside));

    const QImage image(QString::fromStdString(CropFile("base_2.png")));
    ASSERT_FALSE(image.isNull());
    // 100 x 50 units at 192 dpi on a 96-dpi screen.
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.height(), 100);
    // Turns dots per metre into dots per inch. PNG stores whole dots per metre, so 192 dpi comes
    // back as 7559 per metre or 191.9986, hence the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 1);
    // Page units map to pixels by subtracting the area's corner and doubling: (140 - 100) * 2 = 80
    // and (130 - 100) * 2 = 60. The red of 200 is 0xC8.
    EXPECT_EQ(image.pixel(80, 60) & 0xFFFFFF, 0xC80000u);  // the inside box at (140, 130)
    EXPECT_FALSE(HasColor(image, qRgb(200, 200, 0)));      // print-protected
    // Pixel (190, 10) is page point (195, 105), to the right of the boxes in the area, so only the
    // area's own drawing could colour it.
    EXPECT_EQ(image.pixel(190, 10) & 0xFFFFFF, 0xFFFFFFu);  // no trace of the crop area
    const auto frames = Identify(CropFile("base_2.png"));
    // Without ImageMagick there are no lines, and this part is passed over instead of failing.
    if (!frames.empty()) {
        EXPECT_EQ(frames, (std::vector<std::string>{"200 100 192 PNG"}));
    }
}

TEST_F(CropExportTest, NamesFromRecordValuesStayInTheFolder)
{
    AddArea(CRect(0, 0, 20, 10));
    // The file name is now the record's value alone, with no extension and no number added.
    m_page->GetPageProperty().AreaNamePattern = u"[Name]";
    const std::set<std::string> files = RenderAll();
    // "/" is replaced, ".." is refused and recorded.
    EXPECT_EQ(files, (std::set<std::string>{"Ann", "..-up"}));
    ASSERT_EQ(m_errors.size(), 1u);
    // Records are counted from 1 in the message, so the third one is the record named "..".
    EXPECT_NE(m_errors[0].find("record 3"), std::string::npos) << m_errors[0];
    // The export folder lies directly under m_root, so a picture that got out through "../up"
    // would appear here as a plain file.
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        EXPECT_TRUE(entry.is_directory()) << entry.path();

    struct Case {
        std::u16string in;
        std::u16string out;
    };
    const Case cases[] = {
        {u"a/b\\c", u"a-b-c"}, {std::u16string(u"x\0y", 3), u"x-y"}, {u"t\tab\x7f", u"t-ab-"},
        {u"q?:*|<>\"", u"q-------"}, {u".", u""}, {u"..", u""}, {u"", u""}, {u"...", u"..."},
    };
    // The input is passed with its length, because one case holds a zero character that would
    // otherwise end the string after "x".
    for (const Case& c : cases)
        EXPECT_EQ(U8(CCropAreaExporter::MakeSafePictureName(CString(c.in.c_str(), static_cast<int>(c.in.size())))),
                  U8(CString(c.out.c_str())));
    // Long names are cut to 255 bytes and keep their extension.
    const CString strLong = CCropAreaExporter::MakeSafePictureName(CString(std::u16string(200, u'\u00e9').c_str()) + u".png");
    // The input is 200 letters of two bytes in UTF-8 plus ".png", 404 bytes in all, so it must be
    // cut. Counting characters instead of bytes would let it through.
    EXPECT_LE(strLong.ToUtf8().size(), 255u);
    EXPECT_EQ(strLong.Right(4), CString(u".png"));
}

TEST_F(CropExportTest, PicturesTakeThePagesFormatAndTiffFramesGatherPerFile)
{
    AddArea(CRect(0, 0, 48, 24));
    CPXModelPageProperty& prop = m_page->GetPageProperty();
    // At 96 dpi one page unit is one pixel, so the area of 48 by 24 gives a picture of that size.
    prop.m_nImageWidth = 96;
    prop.m_nImageHeight = 96;
    struct Case {
        const char16_t* format;
        const char16_t* pattern;
        const char* file;
        const char* identified;
        std::size_t frames;
    };
    const Case cases[] = {
        {u"JPEG", u"j[Group].jpg", "jg.jpg", "48 24 96 JPEG", 1},
        {u"BMP", u"b[Group].bmp", "bg.bmp", "48 24 96 BMP", 1},
        {u"GIF", u"g[Group].gif", "gg.gif", "48 24 ", 1},  // GIF keeps no resolution
        {u"TIFF", u"t[Group].tif", "tg.tif", "48 24 96 TIFF", 3},
    };
    for (const Case& c : cases) {
        prop.m_strImageFormat = c.format;
        // Group is "g" in all three records, so they share one file name. The TIFF gathers a frame
        // from each, while the other formats end with a single frame.
        prop.AreaNamePattern = c.pattern;
        RenderAll();
        EXPECT_TRUE(m_errors.empty()) << c.file;
        std::vector<QImage> frames;
        // Loading must succeed before the first frame is looked at below.
        ASSERT_TRUE(GdiLoadImageFrames(U(CropFile(c.file).c_str()), frames)) << c.file;
        EXPECT_EQ(frames.size(), c.frames) << c.file;
        EXPECT_EQ(frames[0].size(), QSize(48, 24)) << c.file;
        const auto lines = Identify(CropFile(c.file));
        // No lines means the tool is absent. The frame checks above have been made by then, so
        // only this outside comparison is skipped.
        if (lines.empty())
            continue;
        EXPECT_EQ(lines.size(), c.frames) << c.file;
        // Searching backwards from position 0 tests whether the line starts with the expected
        // text. GIF therefore gives only its size, and whatever follows is not compared.
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind(c.identified, 0), 0u) << c.file << ": " << line;
    }
}

}  // namespace
