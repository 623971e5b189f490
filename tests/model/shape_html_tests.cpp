/*
 * Checks the HTML that shapes write for a web page: placed blocks, aligned text, image links and
 * pictures drawn into files. A helper builds a shape of a given type on a given rectangle; the
 * tests set its properties, ask for a block, text or tag and compare the markup as UTF-8. The
 * picture tests share a fixture that holds a temporary folder, an image format and an export
 * context pointing at that format. They export first, then load the written file and look at its
 * size and pixels. The last test passes a page of such blocks to an HTML parser in a separate
 * process.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fohtmlcss.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A shape that draws its normal rectangle as a red ellipse without an outline.
class CFOEllipseShape : public CFODrawShape {
    // The run-time class name matters here: pictures of this shape are expected as "Ellipse_..."
    // files, so renaming the class changes the file names the tests look for.
    DECLARE_DYNAMIC(CFOEllipseShape)
public:
    // Both drawing hooks paint the same ellipse, so the expected pixels do not depend on which of
    // them an export calls.
    void OnDrawFlat(CDC* pDC) override { Paint(pDC); }
    void OnDraw3d(CDC* pDC) override { Paint(pDC); }

private:
    void Paint(CDC* pDC)
    {
        // Pure red on an untouched background lets a single pixel tell whether the shape was drawn
        // at that spot.
        CBrush brush(RGB(255, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // Without the null pen an outline in the pen's own colour would be drawn around the fill.
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        const CRect rc = GetNormalRect();
        pDC->Ellipse(&rc);
        // The old brush goes back before the local one is destroyed at the end of the scope; a
        // brush must not be deleted while a device context still has it selected.
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
};
IMPLEMENT_DYNAMIC(CFOEllipseShape, CFODrawShape)

// Its class name loses the prefix and "Control": pictures of it are named "Image_...".
class CFOPImageControl : public CFOEllipseShape {
    DECLARE_DYNAMIC(CFOPImageControl)
};
IMPLEMENT_DYNAMIC(CFOPImageControl, CFOEllipseShape)

std::string HtmlU8(const CString& s) { return s.ToUtf8(); }
// Captions and folders in the tests are UTF-8 literals and pass through here, so names outside
// ASCII reach the shape as Unicode text.
CString HtmlU16(const std::string& s) { return CString::FromUtf8(s); }

// A shape whose normal rectangle is rc (its corner points are inclusive).
template <class T>
std::unique_ptr<T> MakeHtmlShape(int nType, const CRect& rc, const CString& strCaption = CString())
{
    auto p = std::make_unique<T>();
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    // Right and bottom lose one because a CRect excludes them while the corner points are part of
    // the shape: CRect(0, 0, 100, 56) gives corners up to (99, 55). A rectangle one unit high,
    // such as CRect(10, 100, 110, 101), puts all four points on y 100, which makes a horizontal
    // line.
    points.Add(CPoint(rc.right - 1, rc.top));
    points.Add(CPoint(rc.right - 1, rc.bottom - 1));
    points.Add(CPoint(rc.left, rc.bottom - 1));
    p->CreateFromPoints(points, strCaption);
    p->UpdateBounds();
    p->SetShapeType(nType);
    return p;
}

class ShapeHtml : public DrawShapeTest {};

TEST_F(ShapeHtml, BlockPlacesTheShapeWithClipAndBorder)
{
    struct Case {
        const char* name;
        int nType;
        CRect rc;
        int nLineWidth;  // -1: the shape's own
        BOOL bNullPen;
        int nPenStyle;
        COLORREF crLine;
        const char* expected;
    };
    // The line width is taken off at both sides. For the 100 x 56 rectangle with width 1, top is 0
    // + 1, height 56 - 2 = 54 and the clip 98 x 54, while left and width keep the shape's values.
    // A null pen drops the border styles but still insets by its width: with 2, top is 2 and
    // height 52. The line of width 3 is centred on y 100, so it starts at 100 - 3 / 2 = 99.
    const Case cases[] = {
        {"line of width 3 at y 100", 24, CRect(10, 100, 110, 101), 3, FALSE, 0, RGB(0x12, 0x34, 0x56),
         "<div style=\"top:99px;left:10px;width:100px;height:3px;\"><div style=\"top:0px;left:0px;width:100px;"
         "height:3px;\"><span><hr color=\"#123456\" size=\"3\"></span></div></div>\r\n"},
        {"rectangle, black solid line of 1", 30, CRect(0, 0, 100, 56), 1, FALSE, 0, RGB(0, 0, 0),
         "<div style=\"top:1px;left:0px;width:100px;height:54px;clip:rect(0px,98px,54px,0px);border-width:1px;"
         "border-style:solid;color:#000000;\"></div>\r\n"},
        {"line width 0: no border", 30, CRect(0, 0, 100, 56), 0, FALSE, 0, RGB(0, 0, 0),
         "<div style=\"top:0px;left:0px;width:100px;height:56px;clip:rect(0px,100px,56px,0px);\"></div>\r\n"},
        {"null pen: no border", 30, CRect(0, 0, 100, 56), 2, TRUE, 0, RGB(0, 0, 0),
         "<div style=\"top:2px;left:0px;width:100px;height:52px;clip:rect(0px,96px,52px,0px);\"></div>\r\n"},
        {"dotted coloured line of 2", 30, CRect(5, 7, 65, 47), 2, FALSE, 2, RGB(0xAB, 0xCD, 0xEF),
         "<div style=\"top:9px;left:5px;width:60px;height:36px;clip:rect(0px,56px,36px,0px);border-width:2px;"
         "border-style:dotted;color:#ABCDEF;\"></div>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeHtmlShape<CFODrawShape>(c.nType, c.rc);
        p->SetWithLabel(0);
        if (c.nLineWidth >= 0)
            p->SetPropInt(P_ID_LINE_WIDTH, c.nLineWidth);
        if (c.bNullPen)
            p->SetPropBool(P_ID_NULL_PEN, TRUE);
        p->SetPropInt(P_ID_PEN_STYLE, c.nPenStyle);
        p->SetPropColor(P_ID_LINE_COLOR, c.crLine);
        EXPECT_EQ(HtmlU8(p->GetHtmlDiv(FOHtmlExportContext{})), c.expected);
    }

    // A composite shape writes no block, even with the same type and rectangle that give an
    // ordinary shape one.
    auto pComposite = MakeHtmlShape<CFOCompositeShape>(30, CRect(0, 0, 100, 56));
    EXPECT_TRUE(pComposite->GetHtmlDiv(FOHtmlExportContext{}).IsEmpty());
}

TEST_F(ShapeHtml, TextBlockAlignsOneLineOfTheFontAndEscapesWhatItWrites)
{
    struct Case {
        int nVert;
        int nHorz;
        const char* top;
        const char* align;
    };
    // The free height is the box less one line of font height 10: centred text starts at (50 - 10)
    // / 2 = 20, bottom text at 50 - 10 = 40. The last row has alignment values outside 0 to 2,
    // which fall back to top and left.
    const Case cases[] = {
        {1, 1, "top:20px", "text-align:center"},
        {2, 2, "top:40px", "text-align:right"},
        {0, 0, "top:0px", "text-align:left"},
        {7, 5, "top:0px", "text-align:left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVert);
        // 56 high with a line of 1: the text box is 98 x 50.
        auto p = MakeHtmlShape<CFODrawShape>(2, CRect(0, 0, 100, 56), u"Hello");
        p->SetWithLabel(1);
        p->SetPropInt(P_ID_LINE_WIDTH, 1);
        p->SetPropInt(P_ID_FONT_HEIGHT, 10);
        p->SetPropInt(P_ID_TEXT_VERT, c.nVert);
        p->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        const std::string html = HtmlU8(p->GetHtmlText(FOHtmlExportContext{}));
        // Searching backwards from position 0 can match at the very start or not at all, so this
        // is a prefix test; the font styles after the span's opening are left to the exact
        // comparison below.
        EXPECT_EQ(html.rfind(std::string("<div style=\"") + c.top + ";left:1px;width:98px;height:50px;" + c.align +
                                 ";\"><span style=",
                             0),
                  0u)
            << html;
    }

    auto p = MakeHtmlShape<CFODrawShape>(2, CRect(0, 0, 100, 56), u"<script>&");
    p->SetWithLabel(1);
    p->SetPropInt(P_ID_LINE_WIDTH, 1);
    p->SetPropInt(P_ID_FONT_HEIGHT, 10);
    p->SetPropInt(P_ID_TEXT_VERT, 1);
    p->SetPropInt(P_ID_TEXT_HORZ, 1);
    // Quotes and backslash would end or alter the quoted CSS name, so they are expected as
    // hexadecimal escapes. The space after each escape is needed: B, C and D are hex digits
    // themselves, and \27B would be read as one longer code.
    p->SetPropString(P_ID_FONT_FACENAME, u"A'B\"C\\D");
    p->SetPropBool(P_ID_FONT_ITALIC, TRUE);
    p->SetPropInt(P_ID_FONT_WEIGHT, 700);
    p->SetPropColor(P_ID_FONT_COLOR, RGB(0, 0x80, 0xFF));
    EXPECT_EQ(HtmlU8(p->GetHtmlText(FOHtmlExportContext{})),
              "<div style=\"top:20px;left:1px;width:98px;height:50px;text-align:center;\"><span style=\"white-space:"
              "pre-line;font-family:'A\\27 B\\22 C\\5C D';font-style:italic;font-size:10px;font-weight:700;color:"
              "#0080FF;\">&lt;script&gt;&amp;</span></div>");

    // The caption is still set; turning the label off is enough to suppress the text.
    p->SetWithLabel(0);
    EXPECT_TRUE(p->GetHtmlText(FOHtmlExportContext{}).IsEmpty());
}

TEST_F(ShapeHtml, ContentFollowsTheTypeAndImageLinksAreEncoded)
{
    struct Route {
        int nType;
        const char* start;  // "" for no content
    };
    // Types 1 and 628 give a text block and 24 gives the line's inner block, placed at 0,0 because
    // it sits inside the outer one. Types 22, 641 and 212 have nothing to show when there is no
    // picture format.
    const Route routes[] = {
        {1, "<div style=\"top:"},   {628, "<div style=\"top:"}, {22, ""},
        {641, ""}, {24, "<div style=\"top:0px;left:0px;"}, {212, ""},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.nType);
        auto p = MakeHtmlShape<CFODrawShape>(r.nType, CRect(0, 0, 100, 56), u"C:\\pics\\a.png");
        p->SetWithLabel(1);
        // No picture format: pictures of the shape are not made.
        const std::string html = HtmlU8(p->GetHtmlContent(FOHtmlExportContext{}));
        EXPECT_EQ(html.rfind(r.start, 0), 0u) << html;
        // An empty prefix matches any string, so the check above proves nothing for these rows and
        // emptiness is tested on its own.
        if (!*r.start) {
            EXPECT_TRUE(html.empty()) << html;
        }
    }

    struct Link {
        const char* caption;
        const char* folder;
        const char* src;
    };
    // Only the name after the last slash or backslash of the caption is used, placed under Images.
    // It is percent-encoded byte by byte from UTF-8, so the two Cyrillic letters become four
    // escapes. The link folder is escaped for HTML instead, which keeps the colon and slashes of a
    // URL intact; an empty folder adds no leading slash.
    const Link links[] = {
        {"C:\\pics\\a.png", "", "Images/a.png"},
        {"C:\\pics\\a.png", "http://host/site", "http://host/site/Images/a.png"},
        {"/srv/x/my pic&\"<'#?.png", "f\"o'l&der", "f&quot;o&#39;l&amp;der/Images/my%20pic%26%22%3C%27%23%3F.png"},
        {"C:\\p\\\xD0\x9F\xD1\x80.png", "", "Images/%D0%9F%D1%80.png"},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.caption);
        auto p = MakeHtmlShape<CFODrawShape>(615, CRect(0, 0, 100, 56), HtmlU16(l.caption));
        FOHtmlExportContext context;
        context.strLinkFolder = HtmlU16(l.folder);
        EXPECT_EQ(HtmlU8(p->GetHtmlImageTag(context)),
                  std::string("<img src=\"") + l.src + "\" width=\"100%\" height=\"100%\">");
    }
}

class ShapeHtmlPicture : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // The page itself is never written; its path tells the export where the Images folder
        // belongs.
        m_context.strPageFilePath = HtmlU16(m_dir.filePath("page.html").toStdString());
        // Three different numbers, so that the expected "_2_3_5" in the file names also fixes
        // their order: page, shape, record.
        m_context.nPageNumber = 2;
        m_context.nShapeNumber = 3;
        m_context.nRecordNumber = 5;
        // The context holds a pointer, not a copy: tests that change m_format afterwards change
        // what the context exports with.
        m_context.pFormat = &m_format;
        m_format.strExtension = u".png";
        m_format.strCodec = u"image/png";
        m_format.nResolutionX = m_format.nResolutionY = 144;
    }
    QString File(const char* name) const { return m_dir.filePath(name); }

    // Deletes the folder and the pictures in it when the fixture is destroyed, so tests do not see
    // each other's files.
    QTemporaryDir m_dir;
    ImageExportFormat m_format;
    FOHtmlExportContext m_context;
};

TEST_F(ShapeHtmlPicture, ShapeIsDrawnIntoAnImageAtTheFormatsResolution)
{
    auto p = MakeHtmlShape<CFOEllipseShape>(212, CRect(100, 100, 172, 136));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Images"));
    {
        // A file of the same name that is no picture is already there. The image loaded later can
        // be read only if the export replaced it.
        QFile old(File("Images/Ellipse_2_3_5.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const std::string html = HtmlU8(p->GetHtmlDiv(m_context));
    EXPECT_NE(html.find("<img src=\"Images/Ellipse_2_3_5.png\" width=\"100%\" height=\"100%\"></div>\r\n"),
              std::string::npos)
        << html;
    // Moved back after drawing.
    const CRect rcAfter = p->GetNormalRect();
    EXPECT_EQ(std::vector<LONG>({rcAfter.left, rcAfter.top, rcAfter.right, rcAfter.bottom}),
              std::vector<LONG>({100, 100, 172, 136}));

    // 72 x 36 units of 1/72 inch at 144 dpi.
    const QImage image(File("Images/Ellipse_2_3_5.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(144, 72));
    // 144 dots per inch are 144 / 0.0254 = 5669.3 per metre, stored as a whole number.
    EXPECT_EQ(image.dotsPerMeterX(), 5669);
    // The shape lies at (100, 100), which at two pixels per unit would be (200, 200), outside the
    // 144 x 72 image. A red centre therefore shows that it was moved to the origin for drawing;
    // the white pixels near two opposite corners show the background outside the ellipse.
    EXPECT_EQ(image.pixel(72, 36), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(141, 69), qRgb(255, 255, 255));

    m_context.strLinkFolder = u"pics";
    EXPECT_EQ(HtmlU8(p->GetHtmlPictureTag(m_context)),
              "<img src=\"pics/Images/Ellipse_2_3_5.png\" width=\"100%\" height=\"100%\">");

    // The encoder chosen by the extension; the class name loses its prefix and "Control".
    auto pControl = MakeHtmlShape<CFOPImageControl>(900, CRect(0, 0, 36, 18));
    ImageExportFormat jpeg{u".jpg", CString(), 72, 72};
    EXPECT_EQ(HtmlU8(pControl->ExportHtmlPicture(m_context.strPageFilePath, 1, 1, 1, jpeg)), "Images/Image_1_1_1.jpg");
    // Naming the format makes the load fail if the file holds some other encoding under a .jpg
    // name.
    const QImage photo(File("Images/Image_1_1_1.jpg"), "JPEG");
    EXPECT_EQ(photo.size(), QSize(36, 18));

    // Resolutions that are no multiples of 72: the pixel sizes are truncated (13.9 and 12.5).
    ImageExportFormat uneven{u".png", u"image/png", 100, 60};
    auto pSmall = MakeHtmlShape<CFOEllipseShape>(212, CRect(20, 30, 30, 45));
    ASSERT_EQ(HtmlU8(pSmall->ExportHtmlPicture(m_context.strPageFilePath, 1, 1, 1, uneven)), "Images/Ellipse_1_1_1.png");
    EXPECT_EQ(QImage(File("Images/Ellipse_1_1_1.png")).size(), QSize(13, 12));
}

// Kinds that show a picture or their value are drawn into pictures of their own as well: the
// file their caption names is in no Images folder of the page.
TEST_F(ShapeHtmlPicture, PictureAndValueKindsAreDrawnIntoPicturesOfTheirOwn)
{
    // Without a format types 22 and 641 gave no content above; with one, each type here must yield
    // the drawn ellipse and not a link to a.png.
    for (int nType : {22, 33, 35, 615, 616, 630, 631, 632, 633, 640, 641}) {
        SCOPED_TRACE(nType);
        auto p = MakeHtmlShape<CFOEllipseShape>(nType, CRect(100, 100, 172, 136), u"C:\\pics\\a.png");
        const std::string html = HtmlU8(p->GetHtmlDiv(m_context));
        EXPECT_NE(html.find("<img src=\"Images/Ellipse_2_3_5.png\" width=\"100%\" height=\"100%\"></div>\r\n"),
                  std::string::npos)
            << html;
        const QImage image(File("Images/Ellipse_2_3_5.png"));
        ASSERT_EQ(image.size(), QSize(144, 72));
        EXPECT_EQ(image.pixel(72, 36), qRgb(255, 0, 0));
        // The file name is the same for every type, so a picture left behind would let the next
        // pass succeed without writing one.
        ASSERT_TRUE(QFile::remove(File("Images/Ellipse_2_3_5.png")));
    }
}

// A shape locked in place is in its picture as any other, and stays where it was.
TEST_F(ShapeHtmlPicture, PositionProtectedShapeIsInItsPicture)
{
    struct Case {
        const char* name;
        int nPropId;  // 0: none
    };
    const Case cases[] = {
        {"free", 0},
        {"move-protected", P_ID_MOVEPROTECT},
        {"x-position protected", P_ID_XPOSPROTECT},
        {"y-position protected", P_ID_YPOSPROTECT},
    };
    // At 72 dpi one unit is one pixel, so the 60 x 40 rectangle gives a 60 x 40 image.
    m_format.nResolutionX = m_format.nResolutionY = 72;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeHtmlShape<CFOEllipseShape>(212, CRect(100, 60, 160, 100));
        if (c.nPropId)
            ASSERT_TRUE(p->SetPropBool(c.nPropId, TRUE));
        const CString strLink = p->ExportHtmlPicture(m_context.strPageFilePath, 1, 1, 1, m_format);
        ASSERT_EQ(HtmlU8(strLink), "Images/Ellipse_1_1_1.png");
        const QImage image(File("Images/Ellipse_1_1_1.png"));
        ASSERT_EQ(image.size(), QSize(60, 40));
        // If the protection also stopped the move to the origin, the ellipse would stay at (100,
        // 60), beyond the image, and the centre would be white.
        EXPECT_EQ(image.pixel(30, 20), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
        const CRect rc = p->GetNormalRect();
        EXPECT_EQ(std::vector<LONG>({rc.left, rc.top, rc.right, rc.bottom}), std::vector<LONG>({100, 60, 160, 100}));
    }
}

TEST_F(ShapeHtmlPicture, PictureThatCannotBeWrittenGivesNoTag)
{
    struct Case {
        const char* name;
        const char16_t* extension;
        const char16_t* codec;
        int nDpi;
        bool bImagesIsFile;
        int nSize = 20;
    };
    // Each row breaks one step of the export. The unknown codec fails although .png is a known
    // extension, so a codec that is given is not replaced by one found from the extension. The
    // last row asks for 60000 * 144 / 72 = 120000 pixels a side.
    const Case cases[] = {
        {"folder is a file", u".png", u"image/png", 144, true},
        {"no encoder for the extension", u".xyz", u"", 144, false},
        {"unknown codec", u".png", u"image/x-none", 144, false},
        {"zero resolution", u".png", u"image/png", 0, false},
        {"too large to draw", u".png", u"image/png", 144, false, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Images may be a folder or, after the first row, a plain file. Both removals are tried
        // and their results ignored, since at most one of them has something to delete.
        QDir(File("Images")).removeRecursively();
        QFile::remove(File("Images"));
        if (c.bImagesIsFile) {
            // A plain file of that name keeps the folder from being created.
            QFile file(File("Images"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_format.strExtension = c.extension;
        m_format.strCodec = c.codec;
        m_format.nResolutionX = m_format.nResolutionY = c.nDpi;
        auto p = MakeHtmlShape<CFOEllipseShape>(212, CRect(0, 0, c.nSize, c.nSize));
        EXPECT_TRUE(p->GetHtmlPictureTag(m_context).IsEmpty());
        // The block is checked as well as the tag: a failed picture must not leave an image
        // element pointing at a missing file.
        EXPECT_EQ(HtmlU8(p->GetHtmlDiv(m_context)).find("<img"), std::string::npos);
    }
}

// An HTML parser reads a page of the blocks without errors and gets the texts back.
TEST_F(ShapeHtmlPicture, PageOfBlocksParsesCleanly)
{
    QString python;
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable())
            continue;
        // The import is tried for real, because an interpreter may be present without the parser;
        // the first candidate that passes is kept.
        if (QProcess::execute(candidate, {"-c", "import html5lib"}) == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with html5lib is not installed";

    CString strBody;
    auto pLine = MakeHtmlShape<CFODrawShape>(24, CRect(10, 100, 110, 101));
    strBody += pLine->GetHtmlDiv(m_context);
    auto pText = MakeHtmlShape<CFODrawShape>(2, CRect(0, 0, 100, 56), u"<script>&");
    pText->SetWithLabel(1);
    // The face name tries to close the style attribute and the element; if it were written
    // unescaped, the strict parse or the printed texts would go wrong.
    pText->SetPropString(P_ID_FONT_FACENAME, u"x'\"</style>");
    strBody += pText->GetHtmlDiv(m_context);
    auto pImage = MakeHtmlShape<CFODrawShape>(615, CRect(0, 120, 50, 170), u"C:\\p\\a\"b<'c>&.png");
    m_context.strLinkFolder = u"f\"'&<>";
    // The image tag comes without a block of its own, so one is put around it here.
    strBody += u"<div>" + pImage->GetHtmlImageTag(m_context) + u"</div>\r\n";
    auto pEllipse = MakeHtmlShape<CFOEllipseShape>(212, CRect(60, 120, 90, 150));
    strBody += pEllipse->GetHtmlDiv(m_context);

    // Doctype, charset and title are there because the strict parser raises on the first error,
    // and the page must have none apart from what the blocks might bring in.
    const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>p</title></head><body>\n" +
                             HtmlU8(strBody) + "</body></html>\n";
    // Prints span texts first and image sources after them, whatever their order on the page. The
    // line's span holds just a rule and no text, so it prints nothing.
    static const char kScript[] = R"(import sys, html5lib
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(sys.stdin.buffer.read().decode("utf-8"))
for span in doc.iter("span"):
    if span.text:
        print(span.text)
for img in doc.iter("img"):
    print(img.get("src"))
)";
    QProcess process;
    process.start(python, {"-c", kScript});
    ASSERT_TRUE(process.waitForStarted());
    process.write(page.data(), static_cast<qint64>(page.size()));
    // The script reads its input to the end, so without closing the channel it would wait until
    // the timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString() << page;
    // The parser has undone the HTML escapes, so the caption and folder come back as they were
    // set, while the percent-encoding of the file name belongs to the URL and stays.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "<script>&\n"
              "f\"'&<>/Images/a%22b%3C%27c%3E%26.png\n"
              "f\"'&<>/Images/Ellipse_2_3_5.png\n");
}

}  // namespace
