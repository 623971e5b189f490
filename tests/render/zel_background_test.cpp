#include "band/zelbackshape.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "pdfdocument.h"
#include "picture/foimagecodecinfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A program page as far as its background band uses it.
class CBackgroundPage : public CFODataModel, public FOPageBackgroundHost {
public:
    CRect GetExtentRect() const override { return CRect(0, 0, 300, 300); }
    void GetBackgroundSettings(FOPageBackgroundSettings& s) const override { s = settings; }
    void DrawLayoutMarks(CDC*) override { ++marks; }

    FOPageBackgroundSettings settings;
    int marks = 0;
};

// A header band that is being edited.
class CEditedBand : public CFOHeadFooterShape {
public:
    CEditedBand() { m_bEditing = 1; }
};

// Pictures and PDF files made for the tests; rendered PDF pages go to a folder of its own.
class Background : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedCache = PdfGetCacheFolder();
        PdfSetCacheFolder(C(m_dir.filePath(QStringLiteral("cache"))));
        page.settings.bShown = 1;
    }
    void TearDown() override { PdfSetCacheFolder(CString()); }

    // At 96 dpi: the left half red, the right half blue.
    QString MakePicture(const QString& name, int w = 600, int h = 300)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // A page of w x h points, its left half red.
    QString MakePdf(const QString& name, double w, double h)
    {
        const QString path = m_dir.filePath(name);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, w / 2, h), Qt::red);
        painter.end();
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QStringList Entries() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    CBackgroundPage page;

private:
    QTemporaryDir m_dir;
    CString m_savedCache;
};

::testing::AssertionResult IsRect(const FOPlacementRect& r, double x, double y, double w, double h)
{
    if (std::abs(r.x - x) < 1e-9 && std::abs(r.y - y) < 1e-9 && std::abs(r.w - w) < 1e-9 && std::abs(r.h - h) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

TEST(BackgroundPlacement, CropFitStretchAndTile)
{
    const RECT rc{0, 0, 300, 300};
    struct Case {
        int layout, hAlign, vAlign;
        double w, h, res;
        FOPlacementRect dest, source;
        bool tile;
    };
    const Case cases[] = {
        // Natural size, cut to the rectangle about the picture's centre.
        {0, 1, 1, 600, 300, 96, {0, 0, 300, 300}, {150, 0, 300, 300}, false},
        // Natural size of a small picture, centred or at the right and bottom.
        {0, 1, 1, 100, 50, 96, {100, 125, 100, 50}, {0, 0, 100, 50}, false},
        {0, 2, 2, 100, 50, 96, {200, 250, 100, 50}, {0, 0, 100, 50}, false},
        // A finer picture is smaller on the device.
        {0, 0, 0, 600, 300, 192, {0, 0, 300, 150}, {0, 0, 600, 300}, false},
        // Fit keeping proportions, in the middle, at the top, at the bottom.
        {1, 1, 1, 600, 300, 96, {0, 75, 300, 150}, {0, 0, 600, 300}, false},
        {1, 1, 0, 600, 300, 96, {0, 0, 300, 150}, {0, 0, 600, 300}, false},
        {1, 1, 2, 600, 300, 96, {0, 150, 300, 150}, {0, 0, 600, 300}, false},
        // A turned picture (width and height swapped) fits by its height.
        {1, 1, 1, 300, 600, 96, {75, 0, 150, 300}, {0, 0, 300, 600}, false},
        // Stretch, and tiling for any other mode.
        {2, 0, 0, 600, 300, 96, {0, 0, 300, 300}, {0, 0, 600, 300}, false},
        {7, 0, 0, 600, 300, 96, {0, 0, 300, 300}, {0, 0, 600, 300}, true},
    };
    for (const Case& c : cases) {
        FOPageBackgroundSettings s;
        s.nLayout = c.layout;
        s.nHAlign = c.hAlign;
        s.nVAlign = c.vAlign;
        const FOPicturePlacement p = CZelBackShape::ComputePlacement(s, c.w, c.h, c.res, c.res, 96, 96, rc);
        EXPECT_EQ(p.bTile, c.tile) << c.layout;
        EXPECT_TRUE(IsRect(p.dest, c.dest.x, c.dest.y, c.dest.w, c.dest.h)) << c.layout << " " << c.w;
        if (!c.tile) {
            EXPECT_TRUE(IsRect(p.source, c.source.x, c.source.y, c.source.w, c.source.h)) << c.layout << " " << c.w;
        }
    }
}

TEST_F(Background, CropShowsTheMiddleOfThePicture)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    ASSERT_TRUE(band.IsPictureValid());
    EXPECT_EQ(band.GetPictureWidth(), 600);
    EXPECT_EQ(band.GetPictureHeight(), 300);
    page.settings.nLayout = 0;
    CImageDC dc(300, 300);
    band.OnDrawBeforeShapes(&dc);
    EXPECT_EQ(dc.GetPixel(75, 150), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(225, 150), RGB(0, 0, 255));
}

TEST_F(Background, FitAndRotation)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    page.settings.nLayout = 1;
    CImageDC fit(300, 300);
    band.OnDrawBeforeShapes(&fit);
    EXPECT_EQ(fit.GetPixel(75, 150), RGB(255, 0, 0));
    EXPECT_EQ(fit.GetPixel(225, 150), RGB(0, 0, 255));
    EXPECT_EQ(fit.GetPixel(150, 40), RGB(255, 255, 255));
    EXPECT_EQ(fit.GetPixel(150, 260), RGB(255, 255, 255));

    // Turned by 90 degrees clockwise: the red half on top, fitted by the height.
    page.settings.nRotation = 1;
    CImageDC turned(300, 300);
    band.OnDrawBeforeShapes(&turned);
    EXPECT_EQ(turned.GetPixel(150, 50), RGB(255, 0, 0));
    EXPECT_EQ(turned.GetPixel(150, 250), RGB(0, 0, 255));
    EXPECT_EQ(turned.GetPixel(40, 150), RGB(255, 255, 255));
    EXPECT_EQ(turned.GetPixel(260, 150), RGB(255, 255, 255));
    // The stored picture keeps its orientation.
    EXPECT_EQ(band.GetPictureWidth(), 600);
    // Stretched, turned by a half and by three quarters.
    page.settings.nLayout = 2;
    const struct {
        int nRotation;
        CPoint red, blue;
    } turns[] = {{2, CPoint(225, 150), CPoint(75, 150)}, {3, CPoint(150, 250), CPoint(150, 50)}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.nRotation);
        page.settings.nRotation = t.nRotation;
        CImageDC dc(300, 300);
        band.OnDrawBeforeShapes(&dc);
        EXPECT_EQ(dc.GetPixel(t.red.x, t.red.y), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(t.blue.x, t.blue.y), RGB(0, 0, 255));
    }
    page.settings.nLayout = 1;
    CImageDC again(300, 300);
    page.settings.nRotation = 0;
    band.OnDrawBeforeShapes(&again);
    EXPECT_EQ(again.GetPixel(75, 150), RGB(255, 0, 0));
}

TEST_F(Background, StretchAndTile)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    page.settings.nLayout = 2;
    CImageDC stretched(300, 300);
    band.OnDrawBeforeShapes(&stretched);
    EXPECT_EQ(stretched.GetPixel(140, 5), RGB(255, 0, 0));
    EXPECT_EQ(stretched.GetPixel(160, 295), RGB(0, 0, 255));
    // A 100 x 100 picture repeats over the rectangle.
    CZelBackShape small(&page);
    small.SetImageFile(C(MakePicture(QStringLiteral("small.png"), 100, 100)));
    page.settings.nLayout = 3;
    CImageDC tiled(300, 300);
    small.OnDrawBeforeShapes(&tiled);
    EXPECT_EQ(tiled.GetPixel(25, 25), RGB(255, 0, 0));
    EXPECT_EQ(tiled.GetPixel(175, 175), RGB(0, 0, 255));
    EXPECT_EQ(tiled.GetPixel(225, 275), RGB(255, 0, 0));
}

TEST_F(Background, WhenThePictureIsDrawn)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    const auto drawn = [&](BOOL bPrinting) {
        CImageDC dc(300, 300);
        dc.m_bPrinting = bPrinting;
        band.OnDrawBeforeShapes(&dc);
        return dc.GetPixel(75, 150) != RGB(255, 255, 255);
    };
    EXPECT_TRUE(drawn(FALSE));
    EXPECT_TRUE(drawn(TRUE));
    page.settings.bPrinted = 0;
    EXPECT_TRUE(drawn(FALSE));
    EXPECT_FALSE(drawn(TRUE));
    page.settings.bPrinted = 1;
    page.settings.bShown = 0;
    EXPECT_FALSE(drawn(FALSE));
    EXPECT_FALSE(drawn(TRUE));
    page.settings.bShown = 1;
    page.SetHeaderShape(new CEditedBand);
    EXPECT_FALSE(drawn(FALSE));
    // Without a page there is nothing to draw.
    CZelBackShape lonely(nullptr);
    lonely.SetImageFile(C(MakePicture(QStringLiteral("other.png"))));
    CImageDC dc(300, 300);
    lonely.DrawPicture(&dc, RECT{0, 0, 300, 300});
    EXPECT_EQ(dc.GetPixel(75, 150), RGB(255, 255, 255));
}

TEST_F(Background, LayoutMarksAfterTheShapes)
{
    CZelBackShape band(&page);
    CImageDC dc(10, 10);
    band.OnDrawAfterShapes(&dc);
    EXPECT_EQ(page.marks, 1);
}

TEST_F(Background, FilesThatNameNothingKeepThePicture)
{
    CZelBackShape band(&page);
    band.SetImageFile(CString());
    band.SetImageFile(C(Path(QStringLiteral("missing.png"))));
    EXPECT_FALSE(band.HasPicture());
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    band.SetImageFile(C(Path(QStringLiteral("missing.png"))));
    EXPECT_TRUE(band.IsPictureValid());
    // A file that is no picture leaves a picture that draws nothing.
    QFile text(Path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    band.SetImageFile(C(Path(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(band.HasPicture());
    EXPECT_FALSE(band.IsPictureValid());
    CImageDC dc(300, 300);
    band.OnDrawBeforeShapes(&dc);
    EXPECT_EQ(dc.GetPixel(150, 150), RGB(255, 255, 255));
}

TEST_F(Background, PdfPagesBySuffixInAnyCaseOrByContent)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePdf(QStringLiteral("Invoice.PDF"), 72, 36)));
    ASSERT_TRUE(band.IsPictureValid());
    // 300 dpi: the size in points x 300 / 72, plus 1.
    EXPECT_EQ(band.GetPictureWidth(), 301);
    EXPECT_EQ(band.GetPictureHeight(), 151);
    EXPECT_NEAR(band.GetPictureResolutionX(), 300, 0.5);
    // Nothing was written beside the PDF.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Invoice.PDF")});

    // A PDF under another name is still a PDF.
    CZelBackShape other(&page);
    other.SetImageFile(C(MakePdf(QStringLiteral("scan.bin"), 144, 72)));
    EXPECT_TRUE(other.IsPictureValid());
    EXPECT_EQ(other.GetPictureWidth(), 601);

    // A picture in a folder whose name holds ".pdf" is a picture.
    CZelBackShape picture(&page);
    picture.SetImageFile(C(MakePicture(QStringLiteral("Scans.pdfs/wide.png"))));
    EXPECT_TRUE(picture.IsPictureValid());
    EXPECT_EQ(picture.GetPictureWidth(), 600);
}

TEST_F(Background, BrokenPdfKeepsTheOldPicture)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    QFile broken(Path(QStringLiteral("broken.pdf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4\nthis is not a document");
    broken.close();
    EXPECT_TRUE(band.RenderPdfPage(C(Path(QStringLiteral("broken.pdf")))).IsEmpty());
    band.SetImageFile(C(Path(QStringLiteral("broken.pdf"))));
    EXPECT_TRUE(band.IsPictureValid());
    EXPECT_EQ(band.GetPictureWidth(), 600);
    EXPECT_FALSE(QDir(Path(QStringLiteral("cache"))).exists() &&
                 !QDir(Path(QStringLiteral("cache"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Background, CloneHasNoPictureAndNoPage)
{
    CZelBackShape band(&page);
    band.SetImageFile(C(MakePicture(QStringLiteral("wide.png"))));
    std::unique_ptr<CFOBackShape> copy(band.Clone(&page));
    auto* zel = dynamic_cast<CZelBackShape*>(copy.get());
    ASSERT_NE(zel, nullptr);
    EXPECT_EQ(CString(zel->GetRuntimeClass()->m_lpszClassName), CString(u"CZelBackShape"));
    EXPECT_FALSE(zel->HasPicture());
    EXPECT_EQ(zel->GetModel(), nullptr);
}

// A picture's natural size counts in the page's logical units, which are the screen's on a
// printer too (its mapping scales them): a print drawn before any screen, as a batch print is,
// sizes the picture as the screen does, and so does every later drawing. The resolution is
// kept for the process from its first drawing, so this runs in a process of its own.
TEST(BackgroundResolution, NaturalSizeOnAPrinterDrawnFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        bool bRight = true;
        {
            QTemporaryDir dir;
            // 100 x 50 pixels at 96 dpi, the left half red.
            QImage image(100, 50, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QPainter(&image).fillRect(0, 0, 50, 50, Qt::red);
            image.setDotsPerMeterX(3780);
            image.setDotsPerMeterY(3780);
            const QString path = dir.filePath(QStringLiteral("small.png"));
            image.save(path, "PNG");
            CBackgroundPage page;
            page.settings.bShown = 1;
            page.settings.nLayout = 0;
            CZelBackShape band(&page);
            band.SetImageFile(C(path));
            for (const int nDpi : {300, 96}) {
                // The page's 300 x 300 units on the device as the print mapping puts them.
                const int nPixels = 300 * nDpi / 96;
                CImageDC dc(nPixels, nPixels, nDpi);
                dc.m_bPrinting = nDpi != 96;
                dc.SetMapMode(MM_ANISOTROPIC);
                dc.SetWindowExt(300, 300);
                dc.SetViewportExt(nPixels, nPixels);
                band.OnDrawBeforeShapes(&dc);
                // The picture takes 100 x 50 units in the middle: (100, 125) to (200, 175).
                const bool bDrawn = dc.GetPixel(75, 150) == RGB(255, 255, 255) &&
                                    dc.GetPixel(145, 150) == RGB(255, 0, 0) &&
                                    dc.GetPixel(155, 150) == RGB(0, 0, 255) &&
                                    dc.GetPixel(150, 110) == RGB(255, 255, 255);
                if (!bDrawn)
                    std::fprintf(stderr, "wrong size at %d dpi\n", nDpi);
                bRight = bRight && bDrawn;
            }
        }
        std::_Exit(bRight ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(BackgroundEncoders, DescriptionsExtensionsAndClassIds)
{
    CZelBackShape band(nullptr);
    band.FillEncoderList();
    band.FillEncoderList();
    ASSERT_FALSE(band.GetEncoders().empty());
    EXPECT_EQ(band.GetEncoders()[0]->GetFormatName(), CString(u"BMP"));
    EXPECT_EQ(band.GetEncoders()[0]->GetExtensions(), CString(u"*.bmp;*.dib;*.rle"));
    EXPECT_EQ(band.GetEncoders()[0]->GetDefaultExtension(), CString(u"bmp"));
    EXPECT_EQ(band.GetEncoders().size(), 5u);
    EXPECT_EQ(band.GetEncoderClsid(CString(u"bmp")).Data1, 0x557CF400u);
    EXPECT_TRUE(band.GetEncoderClsid(CString(u"WMF")).IsNull());
}

}  // namespace
