// The PDF page and picture shapes: the file and page a record chooses, and how the picture is
// placed, keyed, faded and turned.
#include "../support/scoped_proxy.h"
#include "../support/tempfolder.h"
#include "archive_bytes.h"
#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "property/fopropids.h"
#include "uiscript.h"
#include "public/vdpsource.h"
#include "vdp/pxlinktextshape.h"
#include "vdp/pxpictureshapes.h"
#include "vdp/pxvdpsupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries a UTF-8 path from the temporary folder into the string type the shapes take. Decoding it
// as UTF-8 keeps a folder name with non-ASCII letters intact.
CString FilePath(const std::string& s) { return CString::FromUtf8(s); }

// Returns the logged calls that begin with the prefix, in drawing order. Searching with rfind from
// position 0 can match only at the start, so a prefix such as "LineTo(" is not found inside the
// text argument of another call.
std::vector<std::string> FileShapeCalls(const CRecordingDC& dc, const char* pszPrefix)
{
    std::vector<std::string> out;
    for (const CString& call : dc.GetCalls())
        if (call.ToUtf8().rfind(pszPrefix, 0) == 0)
            out.push_back(call.ToUtf8());
    return out;
}

// A PNG of one colour with the resolution; the pixels given are painted over it.
void WritePicture(const std::string& path, int w, int h, int nDpi, QRgb fill,
                  const std::vector<std::pair<QPoint, QRgb>>& pixels = {})
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    for (const auto& [pt, c] : pixels)
        img.setPixel(pt, c);
    // PNG stores whole dots per metre, so the resolution is rounded: 96 dpi becomes 3780 and 72
    // dpi becomes 2835. Expectations built on natural size therefore need a small tolerance.
    img.setDotsPerMeterX(qRound(nDpi / 0.0254));
    img.setDotsPerMeterY(qRound(nDpi / 0.0254));
    // A failed ASSERT returns from this helper alone, and the calling test runs on without the
    // file. It also requires the helper to return void.
    ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
}

// A PDF of pages filled with the colours.
void WritePdf(const std::string& path, const std::vector<COLORREF>& pages)
{
    CPdfDC dc;
    ASSERT_TRUE(dc.Create(FilePath(path).GetString(), 1000, 1000, 72));
    dc.StartDoc(u"pages");
    // Pages follow the order of the vector, so colour k stands on page k counted from 0, the same
    // count the entry page lists use.
    for (COLORREF cr : pages) {
        dc.StartPage();
        dc.FillSolidRect(0, 0, 284, 284, cr);
        dc.EndPage();
    }
    dc.EndDoc();
}

// Deleter for reference-counted shapes: it gives back one reference instead of deleting the
// object, so it may only hold a pointer on which a reference was taken.
template <class T>
struct Released {
    void operator()(T* p) const { p->Release(); }
};
template <class T>
using Owned = std::unique_ptr<T, Released<T>>;

// Copies a shape and holds the copy by reference count. AddRef takes the reference that Released
// gives back when the Owned goes out of scope. The static_cast relies on Copy returning an object
// of the same class as its source.
template <class T>
Owned<T> CopyOf(T& shape)
{
    T* p = static_cast<T*>(shape.Copy());
    p->AddRef();
    return Owned<T>(p);
}

// ---- PDF page shapes

TEST(VdpPdfShape, APageListChoosesTheCurrentPage)
{
    struct Case {
        const char16_t* pszValue;
        int nPage;
    };
    // The number in parentheses counts from 1 and the current page from 0, so "(3)" gives 2. Of
    // several numbers the first counts, so "(5,1)" gives 4. Zero, a negative number, no list and a
    // first item that is no number all give page 0.
    const Case kCases[] = {{u"/docs/a.pdf(3)", 2},  {u"/docs/a.pdf(0)", 0},   {u"/docs/a.pdf(-4)", 0},
                           {u"/docs/a.pdf", 0},     {u"/docs/a.pdf(x,2)", 0}, {u"/docs/a.pdf(5,1)", 4}};
    for (const Case& c : kCases) {
        CPXAPDFLShape pdf;
        pdf.SetValueText(c.pszValue);
        EXPECT_EQ(pdf.GetFileValue(), CString(c.pszValue));
        EXPECT_EQ(pdf.GetCurrentPage(), c.nPage) << CString(c.pszValue).ToUtf8();
        // The control keeps the same full text as its file value, but its current page stays 0
        // whatever the list says.
        CPXAPDFLControl control;
        control.SetValueText(c.pszValue);
        EXPECT_EQ(control.GetFileValue(), CString(c.pszValue));
        EXPECT_EQ(control.GetCurrentPage(), 0);
    }
}

TEST(VdpPdfShape, EachEntryOfTheRecordSelectsItsFileAndPage)
{
    struct Case {
        std::vector<int> files, pages;
        int nEntry;
        const char16_t* pszValue;
        int nPage;
    };
    // The two int lists run in parallel: files[n] is an index into the file names and pages[n] the
    // page in that file. Entry 2 of {0,1,1} and {0,0,4} is file 1, B.pdf, at page 4. Lists of
    // unequal length or an index out of range select nothing, which leaves an empty value and page
    // 0.
    const Case kCases[] = {
        {{0, 1, 1}, {0, 0, 4}, 1, u"B.pdf", 0},
        {{0, 1, 1}, {0, 0, 4}, 2, u"B.pdf", 4},
        {{0, 1, 1}, {0, 0, 4}, 0, u"A.pdf", 0},
        {{0}, {}, 0, u"", 0},   // lists of different lengths
        {{}, {}, 0, u"", 0},    // no entries
        {{0, 7}, {0, 0}, 1, u"", 0},  // an entry naming a file the list lacks
    };
    for (const Case& c : kCases) {
        CPXAPDFLShape pdf;
        // The shape starts with another file and page, so the cases that expect an empty value
        // prove that selecting clears the old one and does not merely leave a fresh shape alone.
        pdf.SetValueText(u"old.pdf(9)");
        CStringArray arFiles;
        arFiles.Add(u"A.pdf");
        arFiles.Add(u"B.pdf");
        CArray<int, int> arEntries, arPages;
        for (int n : c.files)
            arEntries.Add(n);
        for (int n : c.pages)
            arPages.Add(n);
        // The lists must be in place before an entry is selected, because the selection looks its
        // number up in them.
        pdf.SetSourceFiles(arFiles, arEntries, arPages);
        pdf.SelectFileForRecord(c.nEntry);
        EXPECT_EQ(pdf.GetFileValue(), CString(c.pszValue)) << c.nEntry;
        EXPECT_EQ(pdf.GetCurrentPage(), c.nPage) << c.nEntry;
    }
    // Without any source file the value empties too.
    CPXAPDFLShape none;
    none.SetValueText(u"kept.pdf");
    none.SelectFileForRecord(0);
    EXPECT_EQ(none.GetFileValue(), CString());
}

TEST(VdpPdfShape, CopiesAndReadShapesStartWithoutRecordState)
{
    TempFolder dir;
    WritePdf(dir / "three.pdf", {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    CPXAPDFLShape pdf;
    pdf.Create(CRect(0, 0, 100, 100));
    // The call returns the page count of the document, 3 here, and not the page chosen by "(2)".
    EXPECT_EQ(pdf.SetFileValue(FilePath(dir / "three.pdf(2)")), 3);
    CStringArray arFiles;
    // Record lists with real content are set first; otherwise the empty lists expected of the copy
    // and of the loaded shape would prove nothing.
    arFiles.Add(FilePath(dir / "three.pdf"));
    CArray<int, int> arEntries, arPages;
    arEntries.Add(0);
    arPages.Add(1);
    pdf.SetSourceFiles(arFiles, arEntries, arPages);
    pdf.SetTemplatePath(u"/t/one.kbt");

    // The copy takes over the file value and the template path but none of the record lists, and
    // it starts at page 0.
    Owned<CPXAPDFLShape> copy = CopyOf(pdf);
    EXPECT_EQ(copy->GetFileValue(), pdf.GetFileValue());
    EXPECT_EQ(copy->GetTemplatePath(), CString(u"/t/one.kbt"));
    EXPECT_EQ(copy->GetRecordFiles().m_arFiles.GetSize(), 0);
    EXPECT_EQ(copy->GetRecordFiles().m_arEntryFiles.GetSize(), 0);
    EXPECT_EQ(copy->GetCurrentPage(), 0);

    // Loading sets the template path to the file just read, in place of "/t/one.kbt". The file
    // value comes back, while the page count is 0 although the saved shape had counted 3 pages.
    const CString strFile = FilePath(dir / "shape.bin");
    ASSERT_TRUE(pdf.SaveToFile(strFile));
    CPXAPDFLShape read;
    ASSERT_TRUE(read.LoadFromFile(strFile));
    EXPECT_EQ(read.GetTemplatePath(), strFile);
    EXPECT_EQ(read.GetPageCount(), 0);
    EXPECT_EQ(read.GetRecordFiles().m_arEntryPages.GetSize(), 0);
    EXPECT_EQ(read.GetFileValue(), pdf.GetFileValue());
}

// What a PDF shape draws beyond its box on a screen or printing DC.
std::vector<std::string> PlaceholderLines(PXPdfPageShape& shape, BOOL bPrinting)
{
    CRecordingDC dc(120, 120);
    // The printing flag alone tells the two kinds of drawing apart; size and content of the DC are
    // the same for both.
    dc.m_bPrinting = bPrinting;
    shape.DrawPage(&dc);
    return FileShapeCalls(dc, "LineTo(");
}

TEST(VdpPdfShape, WithoutAPageTheScreenShowsThePlaceholderAndPrintNothing)
{
    TempFolder dir;
    ::mkfifo((dir / "pipe.pdf").c_str(), 0600);
    WriteText(dir / "broken.pdf", "not a pdf");
    // The box runs from 10 to 100 and the pen is 2 wide, so the lines keep half a pen inside it,
    // at 11 and 99. The last four ends go round the box corner by corner.
    const std::vector<std::string> kInside = {"LineTo(99,99)", "LineTo(99,11)", "LineTo(99,11)", "LineTo(99,99)",
                                              "LineTo(11,99)", "LineTo(11,11)"};
    // A pipe without a writer blocks a plain open for reading, so a shape that opened it that way
    // would hang here instead of failing. The empty name stands for a shape without a file.
    for (const std::string& name : {std::string("missing.pdf"), std::string("pipe.pdf"), std::string("broken.pdf"),
                                    std::string("")}) {
        CPXAPDFLShape pdf;
        pdf.Create(CRect(10, 10, 100, 100));
        // The pen has to be on and 2 wide for the coordinates in kInside to hold; another width
        // would shift them.
        pdf.SetPropBool(P_ID_NULL_PEN, FALSE);
        pdf.SetPropInt(P_ID_LINE_WIDTH, 2);
        pdf.SetValueText(name.empty() ? CString() : FilePath(dir / name));
        EXPECT_EQ(PlaceholderLines(pdf, FALSE), kInside) << name;
        EXPECT_TRUE(PlaceholderLines(pdf, TRUE).empty()) << name;
        EXPECT_EQ(pdf.GetPagePicture(), nullptr);
    }
}

// A record's second output page prints the second page of its file.
TEST(VdpPdfShape, TheSelectedPagePrints)
{
    TempFolder dir;
    WritePdf(dir / "three.pdf", {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)});
    CPXAPDFLShape pdf;
    pdf.Create(CRect(20, 20, 120, 120));
    CStringArray arFiles;
    arFiles.Add(FilePath(dir / "three.pdf"));
    CArray<int, int> arEntries, arPages;
    // Three entries name file 0 with the pages 0, 1 and 2, so entry 1 stands for the second, green
    // page.
    for (int p = 0; p < 3; ++p) {
        arEntries.Add(0);
        arPages.Add(p);
    }
    pdf.SetSourceFiles(arFiles, arEntries, arPages);
    pdf.SelectFileForRecord(1);
    EXPECT_EQ(pdf.GetCurrentPage(), 1);
    {
        // The block destroys the writing DC before the external tool opens the finished file.
        CPdfDC out;
        ASSERT_TRUE(out.Create(FilePath(dir / "out.pdf").GetString(), 600, 600, 72));
        out.StartDoc(u"out");
        out.StartPage();
        pdf.OnDraw(&out);
        out.EndPage();
        out.EndDoc();
    }
    // With -singlefile the tool writes raster.png without a page number in its name. Unlike the
    // TIFF test below, this one fails and does not skip when the tool cannot be run.
    const std::string cmd = "pdftoppm -r 72 -png -singlefile '" + dir / "out.pdf" + "' '" + dir / "raster" + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const QImage raster(QString::fromStdString(dir / "raster.png"));
    ASSERT_FALSE(raster.isNull());
    // The point is the centre of the shape's box from 20 to 120, far from its edges. The colour is
    // compared with bounds, since the page goes through a PDF and a rasteriser before it is read:
    // green 160 has to stay above 120.
    const QColor c = raster.pixelColor(70, 70);
    EXPECT_LT(c.red(), 40);
    EXPECT_GT(c.green(), 120);
    EXPECT_LT(c.blue(), 40);
}

// ---- Picture shapes

struct LayoutCase {
    // Scaling 0 keeps the natural size, 1 fits the picture into the box with its ratio, 2 fills
    // the box and 5 tiles. Rotation 1 is a quarter turn.
    int nScaling, nRotation, w, h, nDpi;
    int nVert;  // -1: no property
    float fDeviceDpi;
    float x, y, cx, cy;      // destination
    float sx, sy, scx, scy;  // source
};

TEST(VdpPicture, TheLayoutPlacesThePictureInTheBox)
{
    // Fitted, 200x100 shrinks by half to 100x50, which leaves 50 of height: the top is 0, 25 or 50
    // by the alignment. Turned, it counts as 100x200 and becomes 50x100 at x 25. At natural size
    // 60 pixels of 72 dpi take 80 on a 96 dpi device, so y is 10, and a box width of 100 shows 75
    // source pixels.
    const LayoutCase kCases[] = {
        // Fitted, centred, at the top, at the bottom.
        {1, 0, 200, 100, 72, -1, 96, 0, 25, 100, 50, 0, 0, 200, 100},
        {1, 0, 200, 100, 72, 0, 96, 0, 0, 100, 50, 0, 0, 200, 100},
        {1, 0, 200, 100, 72, 2, 96, 0, 50, 100, 50, 0, 0, 200, 100},
        // Turned a quarter: the height-to-width ratio, the source turned.
        {1, 1, 200, 100, 72, -1, 96, 25, 0, 50, 100, 0, 0, 100, 200},
        // Natural size: wider than the box crops the source, narrower centres it. (PNG keeps the
    // resolution in dots per metre, so 72 dpi reads as 72.009.)
        {0, 0, 100, 60, 72, -1, 96, 0, 10, 100, 80, 16.6667f, 0, 75, 60},
        {0, 0, 48, 48, 96, -1, 300, 0, 0, 100, 100, 25, 25, 32, 32},
        {0, 0, 30, 30, 96, -1, 96, 35, 35, 30, 30, 0, 0, 30, 30},
        {2, 0, 200, 100, 72, -1, 96, 0, 0, 100, 100, 0, 0, 200, 100},
    };
    TempFolder dir;
    for (const LayoutCase& c : kCases) {
        // The name carries size and resolution, so cases that share a name also share the same
        // picture and may overwrite the file.
        const std::string file = dir / ("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + "-" +
                                        std::to_string(c.nDpi) + ".png");
        WritePicture(file, c.w, c.h, c.nDpi, qRgb(0, 0, 0));
        CPXImageControl image;
        image.Create(CRect(0, 0, 100, 100));
        image.SetValueText(FilePath(file));
        // Nothing is drawn in this test, so the picture is loaded explicitly before the layout
        // asks for its size and resolution.
        image.RefreshPicture();
        image.m_nScaling = c.nScaling;
        image.m_nRotation = c.nRotation;
        // With -1 the property is left unset, and the expected values show that the picture is
        // then centred vertically.
        if (c.nVert >= 0)
            image.SetPropInt(P_ID_TEXT_VERT, c.nVert);
        const auto layout = image.ComputeLayout(CRect(0, 0, 100, 100), c.fDeviceDpi, c.fDeviceDpi);
        const float fDest[] = {layout.dest.X, layout.dest.Y, layout.dest.Width, layout.dest.Height};
        const float fSource[] = {layout.source.X, layout.source.Y, layout.source.Width, layout.source.Height};
        const float fWantDest[] = {c.x, c.y, c.cx, c.cy};
        const float fWantSource[] = {c.sx, c.sy, c.scx, c.scy};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(fDest[k], fWantDest[k], 0.05) << c.nScaling << "/" << c.w << " dest " << k;
            EXPECT_NEAR(fSource[k], fWantSource[k], 0.05) << c.nScaling << "/" << c.w << " source " << k;
        }
        EXPECT_FALSE(layout.bTile);
    }
    // No picture is loaded here: the scaling alone decides that the layout tiles.
    CPXImageControl tiled;
    tiled.m_nScaling = 5;
    EXPECT_TRUE(tiled.ComputeLayout(CRect(0, 0, 10, 10), 96, 96).bTile);
}

// The columns a drawing of the picture covers on row y.
int CoveredWidth(CDC& dc, int y, COLORREF crPicture)
{
    // Pending drawing has to reach the image before its pixels are read.
    dc.Flush();
    const QImage& img = *dc.GetImage();
    int n = 0;
    // A COLORREF keeps red in its low byte and a QRgb in its third, so the colour is rebuilt from
    // its components. The mask drops alpha, and blended edge pixels do not count.
    for (int x = 0; x < img.width(); ++x)
        n += (img.pixel(x, y) & 0xFFFFFF) == (qRgb(GetRValue(crPicture), GetGValue(crPicture), GetBValue(crPicture)) &
                                             0xFFFFFF);
    return n;
}

// Natural size follows the resolution of each DC, a printer's too, whatever was drawn before.
TEST(VdpPicture, NaturalSizeUsesEachDeviceResolution)
{
    TempFolder dir;
    // 72 pixels at 72 dpi make one inch, which is 96 pixels on the screen DC and 300 on the
    // printer. The box is 400 wide, so neither drawing is cropped.
    WritePicture(dir / "inch.png", 72, 10, 72, qRgb(200, 0, 0));
    CPXImageControl image;
    image.Create(CRect(0, 0, 400, 100));
    image.SetValueText(FilePath(dir / "inch.png"));
    image.m_nScaling = 0;
    CImageDC screen(420, 120, 96);
    image.OnDraw(&screen);
    EXPECT_NEAR(CoveredWidth(screen, 50, RGB(200, 0, 0)), 96, 2);
    // The same shape draws on the printer straight after the screen. A size remembered from the
    // first drawing would cover 96 columns here instead of 300.
    CImageDC printer(420, 120, 300);
    printer.m_bPrinting = TRUE;
    image.OnDraw(&printer);
    EXPECT_NEAR(CoveredWidth(printer, 50, RGB(200, 0, 0)), 300, 2);
}

// Drawn through a print view's mapping (a 768-unit page onto 2480 printer pixels, moved), the
// picture lands inside its box's mapped rectangle in every placement, under either proxy, at the
// size the placement gives on paper.
TEST(VdpPicture, APrintMappingPlacesThePictureInsideItsBox)
{
    TempFolder dir;
    WritePicture(dir / "small.png", 40, 24, 96, qRgb(200, 0, 0));
    const CRect rcShape(300, 400, 450, 550);
    // The expected sizes follow from the two scales: 40 pixels x 300 / 96 is 125, and the 150-unit
    // box is 150 x 2480 / 768, about 484. Fitted, the height is 484 x 24 / 40, about 291.
    struct Case {
        int nScaling;
        int cx, cy;  // printer pixels the picture covers
    };
    // 2480 / 768 printer pixels a unit; 300 / 96 a picture pixel at natural size.
    const Case cases[] = {{0, 125, 75}, {1, 484, 291}, {2, 484, 484}, {5, 484, 484}};
    for (const CRuntimeClass* pProxy : {RUNTIME_CLASS(CFOPVisualProxy), RUNTIME_CLASS(CFOPGDIPlusProxy)}) {
        ScopedVisualProxy proxy(pProxy);
        ASSERT_TRUE(proxy.Installed());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pProxy->m_lpszClassName) + " scaling " + std::to_string(c.nScaling));
            CPXImageControl image;
            image.Create(rcShape);
            image.SetValueText(FilePath(dir / "small.png"));
            image.m_nScaling = c.nScaling;
            image.SetPropInt(P_ID_TEXT_VERT, 1);
            CImageDC printer(700, 640, 300);
            printer.m_bPrinting = TRUE;
            // The map mode comes before the extents, because GDI ignores SetWindowExt and
            // SetViewportExt in modes with fixed extents.
            printer.SetMapMode(MM_ANISOTROPIC);
            printer.SetWindowExt(768, 768);
            printer.SetViewportExt(2480, 2480);
            // The origins move the box onto the 700x640 image: its left edge is (300 - 40) x 2480
            // / 768 - 700, about 140, and its top (400 - 20) x 2480 / 768 - 1150, about 77.
            printer.SetWindowOrg(40, 20);
            printer.SetViewportOrg(-700, -1150);
            image.OnDraw(&printer);
            CRect rcBox(rcShape);
            // The box is converted with the DC's own mapping, so picture and box are compared in
            // the same device pixels.
            printer.LPtoDP(&rcBox);
            printer.Flush();
            const QImage& img = *printer.GetImage();
            QRect red;
            // Builds the bounding rectangle of the pixels with exactly the picture's colour. An
            // empty QRect united with a pixel gives that pixel, so no start value is needed.
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if ((img.pixel(x, y) & 0xFFFFFF) == 0xC80000u)
                        red |= QRect(x, y, 1, 1);
            ASSERT_FALSE(red.isEmpty());
            const QRect box(rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height());
            // One pixel on each side allows for rounding in the mapping; the sizes below allow
            // two.
            EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(red))
                << "box " << rcBox.left << "," << rcBox.top << " " << rcBox.Width() << "x" << rcBox.Height()
                << ", picture " << red.x() << "," << red.y() << " " << red.width() << "x" << red.height();
            EXPECT_NEAR(red.width(), c.cx, 2);
            EXPECT_NEAR(red.height(), c.cy, 2);
            // Centred in the box.
            EXPECT_NEAR(red.center().x(), box.center().x(), 2);
            EXPECT_NEAR(red.center().y(), box.center().y(), 2);
        }
    }
}

TEST(VdpPicture, KeyColourOpacityAndTurnsAreUndoneAfterDrawing)
{
    TempFolder dir;
    // Blocks inside the key range at both ends and in the middle, and one just outside it.
    const QRgb kBlocks[] = {qRgb(250, 10, 128), qRgb(240, 0, 118), qRgb(255, 20, 138), qRgb(239, 0, 118)};
    {
        // Each block is ten columns wide, so column x belongs to block x / 10.
        QImage img(40, 10, QImage::Format_ARGB32);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 10; ++y)
                img.setPixel(x, y, kBlocks[x / 10]);
        ASSERT_TRUE(img.save(QString::fromStdString(dir / "key.png"), "PNG"));
    }
    CPXImageControl image;
    image.Create(CRect(0, 0, 40, 10));
    image.SetValueText(FilePath(dir / "key.png"));
    // Box and picture are both 40x10, so filling the box draws pixel for pixel and no scaling
    // blends neighbouring blocks.
    image.m_nScaling = 2;
    image.m_bTransparent = 1;
    image.m_crTransparent = RGB(250, 10, 128);
    // Around (250,10,128) the tolerance keys out red from 240, green up to 20 and blue from 118 to
    // 138, both ends included. Red 239 in the last block misses by one and has to be drawn.
    image.m_nTolerance = 10;
    CImageDC dc(40, 10);
    image.OnDraw(&dc);
    dc.Flush();
    for (int x : {5, 15, 25})
        EXPECT_EQ(dc.GetPixel(x, 5), RGB(255, 255, 255)) << x;
    EXPECT_EQ(dc.GetPixel(35, 5), RGB(239, 0, 118));

    // Drawing writes the member back: whether it came in as 0 or 150, it reads 100 afterwards.
    for (int nOpacity : {0, 150}) {
        image.m_nOpacity = nOpacity;
        image.OnDraw(&dc);
        EXPECT_EQ(image.m_nOpacity, 100);
    }

    // The single green pixel marks the top left corner. If the turn stayed in the stored picture,
    // it would measure 40x20 and the mark would sit in another corner.
    WritePicture(dir / "tall.png", 20, 40, 96, qRgb(0, 0, 200), {{{0, 0}, qRgb(0, 255, 0)}});
    image.SetValueText(FilePath(dir / "tall.png"));
    image.m_bTransparent = 0;
    image.m_nScaling = 1;
    image.m_nRotation = 1;
    image.OnDraw(&dc);
    ASSERT_NE(image.GetPicture(), nullptr);
    EXPECT_EQ(image.GetPicture()->GetWidth(), 20u);
    EXPECT_EQ(image.GetPicture()->GetHeight(), 40u);
    EXPECT_EQ(image.GetPicture()->Pixels().pixel(0, 0) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
}

// Without a chooser the shape asks with an open-file dialog of the picture types; the file
// chosen becomes its value and caption, a cancelled dialog changes nothing.
TEST(VdpPicture, WithoutAChooserAnOpenDialogChoosesTheFile)
{
    // The chooser is global to the program. One left installed would take the place of the dialog,
    // and the rest of the test would not apply.
    ASSERT_EQ(PXGetPictureFileChooser(), nullptr);
    std::vector<CString> unexpected;
    // The script reports a dialog nobody prepared an answer for, and the shape sees it as
    // cancelled.
    CUiScript script([&](const CString& s) { unexpected.push_back(s); });
    CPXImageControl shape;
    shape.SetValueText(CString(u"before.png"));
    EXPECT_FALSE(shape.StartTextEdit(nullptr, 0, 0));
    EXPECT_EQ(unexpected, std::vector<CString>{CString(u"file dialog: Open")});
    EXPECT_EQ(shape.GetValueText(), CString(u"before.png"));
    // The answer must be queued before editing starts, since StartTextEdit returns only after the
    // dialog has been answered.
    script.AnswerFileDialog(CString(u"/pictures/logo.png"));
    EXPECT_TRUE(shape.StartTextEdit(nullptr, 0, 0));
    EXPECT_EQ(shape.GetValueText(), CString(u"/pictures/logo.png"));
    CString strCaption;
    shape.GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"/pictures/logo.png"));
    // Two dialogs were asked for, but only the answered one left its filter list; the unprepared
    // one appears in the list of unexpected calls instead.
    ASSERT_EQ(script.m_fileFilters.size(), 1u);
    EXPECT_EQ(script.m_fileFilters[0].size(), 6u);
    EXPECT_EQ(unexpected.size(), 1u);
}

// Files that are no pictures: a missing name, a pipe or a folder show the placeholder; a file
// that does not decode shows nothing.
TEST(VdpPicture, WhatCannotBeShown)
{
    TempFolder dir;
    ::mkfifo((dir / "pipe.png").c_str(), 0600);
    std::filesystem::create_directory(dir / "folder.png");
    WriteText(dir / "text.png", "no picture");
    struct Case {
        const char* pszName;
        bool bPlaceholder;
    };
    // The first three names are no regular file, while text.png is one and fails only when
    // decoded. That difference decides about the placeholder.
    for (const Case& c : {Case{"missing.png", true}, Case{"pipe.png", true}, Case{"folder.png", true},
                          Case{"text.png", false}}) {
        CPXImageSpace space;
        space.Create(CRect(0, 0, 50, 50));
        space.SetValueText(FilePath(dir / c.pszName));
        CRecordingDC dc(60, 60);
        space.DrawPicture(&dc);
        // Six line ends make one complete placeholder, the same number as for a PDF shape without
        // a page.
        EXPECT_EQ(FileShapeCalls(dc, "LineTo(").size(), c.bPlaceholder ? 6u : 0u) << c.pszName;
        EXPECT_EQ(space.GetPictureWidth(), 0.0f) << c.pszName;
    }
}

// The three frames of a TIFF, one per page entry of the record.
TEST(VdpPicture, EachPageEntryShowsItsFrame)
{
    TempFolder dir;
    const std::string tif = dir / "frames.tif";
    const std::string cmd = "convert -size 8x8 xc:'rgb(255,0,0)' xc:'rgb(0,255,0)' xc:'rgb(0,0,255)' '" + tif + "'";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    CPXImageSpace space;
    space.Create(CRect(0, 0, 20, 20));
    // This property makes the shape count as bound in mode 1, on which the key colour and
    // CheckBindingProperty checks at the end depend.
    space.AddUserPropDWord(9212, 1, CString(u"binding"));
    CStringArray arFiles;
    arFiles.Add(FilePath(tif));
    CArray<int, int> arEntries, arFrames;
    // Frame 9 does not exist in a file of three; the expected colours show that the last frame,
    // blue, appears instead.
    for (int f : {0, 1, 2, 9}) {
        arEntries.Add(0);
        arFrames.Add(f);
    }
    space.SetSourceFiles(arFiles, arEntries, arFrames);
    const COLORREF kWant[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 255)};
    for (int n = 0; n < 4; ++n) {
        space.SelectFileForRecord(n);
        // A new DC for each record keeps a pixel of the previous frame from passing for the
        // current one.
        CImageDC dc(20, 20);
        space.OnDraw(&dc);
        dc.Flush();
        EXPECT_EQ(dc.GetPixel(10, 10), kWant[n]) << n;
    }
    // Bound in mode 1 with several entries: no key colour.
    space.m_bTransparent = 1;
    // The key is the blue of the frame now selected, so applying it would leave the pixel in the
    // background colour.
    space.m_crTransparent = RGB(0, 0, 255);
    CImageDC dc(20, 20);
    space.OnDraw(&dc);
    dc.Flush();
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 255));
    // After printing the binding's picture goes.
    space.CheckBindingProperty();
    EXPECT_EQ(space.GetPicture(), nullptr);
    // Without a picture the shape reports 72 dpi rather than 0.
    EXPECT_EQ(space.GetPictureDpiX(), 72.0f);
}

std::vector<BYTE> PngBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// A picture embedded in the template is read and written again, not lost.
TEST(VdpPicture, EmbeddedPicturesSurviveSaveLoadSave)
{
    const std::vector<BYTE> png = PngBytes(6, 4);
    // Both classes go through the same steps, because they read the same record layout: class 0 is
    // the control and class 1 the space.
    for (int nClass = 0; nClass < 2; ++nClass) {
        std::unique_ptr<PXPictureShape> base(nClass ? static_cast<PXPictureShape*>(new CPXImageSpace)
                                                    : static_cast<PXPictureShape*>(new CPXImageControl));
        // The record is written by hand. The qualified call stores only the base part, then come
        // the length and bytes of the picture and six numbers, of which the last two return as
        // rotation 3 and opacity 55.
        const auto record = StoreBytes([&](CArchive& ar) {
            base->CFOEditBoxShape::Serialize(ar);
            ar << LONG(1) << static_cast<LONG>(png.size());
            ar.Write(png.data(), static_cast<UINT>(png.size()));
            ar << LONG(2) << LONG(1) << LONG(7) << LONG(RGB(1, 2, 3)) << LONG(3) << LONG(55);
        });
        std::unique_ptr<PXPictureShape> read(nClass ? static_cast<PXPictureShape*>(new CPXImageSpace)
                                                    : static_cast<PXPictureShape*>(new CPXImageControl));
        LoadBytes(record, [&](CArchive& ar) { read->Serialize(ar); });
        ASSERT_NE(read->GetPicture(), nullptr) << nClass;
        EXPECT_EQ(read->GetPictureWidth(), 6.0f);
        EXPECT_EQ(read->m_nOpacity, 55);
        EXPECT_EQ(read->m_nRotation, 3);
        const auto saved = StoreBytes([&](CArchive& ar) { read->Serialize(ar); });
        // The original PNG bytes have to appear unchanged in the saved record, so saving must not
        // encode the picture anew.
        EXPECT_NE(std::search(saved.begin(), saved.end(), png.begin(), png.end()), saved.end()) << nClass;
        std::unique_ptr<PXPictureShape> again(nClass ? static_cast<PXPictureShape*>(new CPXImageSpace)
                                                     : static_cast<PXPictureShape*>(new CPXImageControl));
        LoadBytes(saved, [&](CArchive& ar) { again->Serialize(ar); });
        EXPECT_NE(again->GetPicture(), nullptr);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { again->Serialize(ar); }), saved) << nClass;

        // A count past the bytes left is a damaged record.
        auto cut = record;
        // The six trailing numbers take 24 bytes. Cutting them and half the picture leaves a
        // length that promises more bytes than follow, and the read has to throw.
        cut.resize(record.size() - png.size() / 2 - 24);
        std::unique_ptr<PXPictureShape> damaged(new CPXImageControl);
        EXPECT_ANY_THROW(LoadBytes(cut, [&](CArchive& ar) { damaged->Serialize(ar); }));
    }
}

TEST(VdpPicture, CopiesOfTheControlDecodeTheirOwnPicture)
{
    TempFolder dir;
    WritePicture(dir / "a.png", 12, 6, 96, qRgb(0, 0, 0));
    CPXImageControl image;
    image.Create(CRect(0, 0, 30, 30));
    image.SetValueText(FilePath(dir / "a.png"));
    image.m_nScaling = 2;
    CImageDC dc(40, 40);
    image.OnDraw(&dc);
    ASSERT_NE(image.GetPicture(), nullptr);
    // A copied control takes the settings but no picture; it decodes the file itself when it is
    // first drawn.
    Owned<CPXImageControl> copy = CopyOf(image);
    EXPECT_EQ(copy->GetPicture(), nullptr);
    EXPECT_EQ(copy->m_nScaling, 2);
    copy->OnDraw(&dc);
    EXPECT_NE(copy->GetPicture(), nullptr);

    CPXImageSpace space;
    // The space takes the list off the name, so its file value is the bare path, whereas the PDF
    // shape keeps the list in its value.
    space.SetValueText(FilePath(dir / "a.png(2)"));
    EXPECT_EQ(space.GetFileValue(), FilePath(dir / "a.png"));
    // A copied space has a picture at once, in an object of its own, so neither shape depends on
    // the lifetime of the other. Its loaded path is empty all the same.
    Owned<CPXImageSpace> spaceCopy = CopyOf(space);
    ASSERT_NE(spaceCopy->GetPicture(), nullptr);
    EXPECT_NE(spaceCopy->GetPicture(), space.GetPicture());
    EXPECT_EQ(spaceCopy->GetPictureHeight(), 6.0f);
    EXPECT_EQ(spaceCopy->GetLoadedPath(), CString());

    // Decoded once per change of path.
    const auto nBefore = FOGetPictureDecodeCount();
    for (int i = 0; i < 3; ++i)
        image.OnDraw(&dc);
    EXPECT_EQ(FOGetPictureDecodeCount(), nBefore);
    // The new path costs one decode although two drawings follow, so the counter rises by exactly
    // one.
    WritePicture(dir / "b.png", 5, 5, 96, qRgb(0, 0, 0));
    image.SetValueText(FilePath(dir / "b.png"));
    image.OnDraw(&dc);
    image.OnDraw(&dc);
    EXPECT_EQ(FOGetPictureDecodeCount(), nBefore + 1);
}

// A template page gives its image control each record's bound file name.
TEST(VdpPicture, AnImageControlOnATemplatePageDrawsEachRecordsPicture)
{
    // The shape classes have to be registered before the page can create one from its type id.
    FORegisterVdpShapes();
    TempFolder dir;
    // Both data folders point into the temporary folder, so the test does not work in those of the
    // user who runs it.
    SetDataRoot(FilePath(dir / "root"));
    VDPSetUserDataFolder(FilePath(dir / "vdp"));
    WritePicture(dir / "red.png", 10, 10, 96, qRgb(255, 0, 0));
    WritePicture(dir / "blue.png", 10, 10, 96, qRgb(0, 0, 255));
    // The first line names the field; the lines after it are record 0, red, and record 1, blue.
    WriteText(dir / "data.csv", "Pic\n" + dir / "red.png" + "\n" + dir / "blue.png" + "\n");
    CExtTabModelManager tmpl;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
    ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(FilePath(dir / "data.csv")), 1);
    CFODrawShape* pImage = pPage->AddNewShape(CPXImageControl::kTypeId, CRect(0, 0, 40, 40));
    ASSERT_TRUE(dynamic_cast<CPXImageControl*>(pImage));
    // The binding properties are added first and then filled in: the kind of binding, then the
    // field name, which has to match the heading in the CSV file.
    AddBindingProperties(pImage);
    pImage->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
    pImage->SetPropString(P_ID_BIND_FIELD, u"Pic");
    const COLORREF kWant[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
    // Returning to record 0 after record 1 shows that the picture follows the record in both
    // directions and blue does not stay.
    for (int r : {0, 1, 0}) {
        tmpl.SetCurrentSheet(r);
        pPage->UpdateDataShapesForRecord(r, 0);
        CImageDC dc(50, 50);
        pImage->OnDraw(&dc);
        dc.Flush();
        EXPECT_EQ(dc.GetPixel(20, 20), kWant[r]) << r;
    }
    // Without a record the field's name resolves to no file: the placeholder.
    tmpl.SetCurrentSheet(-1);
    CImageDC dc(50, 50);
    pImage->OnDraw(&dc);
    dc.Flush();
    EXPECT_EQ(static_cast<CPXImageControl*>(pImage)->GetPicture(), nullptr);
    EXPECT_EQ(dc.GetPixel(25, 10), RGB(255, 255, 255));
}

// ---- Link text

TEST(LinkTextShape, APictureItemSizesItsCopyAtTheScreenResolution)
{
    TempFolder dir;
    WritePicture(dir / "pic.png", 300, 150, 150, qRgb(0, 0, 255));
    WriteText(dir / "bad.png", "no picture here");
    struct Case {
        const char* file;
        int nHeight;     // of the shape afterwards
        bool bPicture;
        bool bPlaceholder;  // on screen
    };
    // 150 pixels at 150 dpi are one inch, 96 screen pixels, and 10 more give a height of 106. The
    // width stays 200 in all three cases.
    const Case cases[] = {
        {"pic.png", 150 * 96 / 150 + 10, true, false},
        {"bad.png", 30, false, true},  // found but not decoded: the height stays
        {"missing.png", 30, false, false},
    };
    for (const Case& c : cases) {
        CPXLinkTextShape shape;
        shape.Create(CRect(10, 100, 210, 130), u"item");
        // The folder ends in a slash and the item supplies the bare file name; together they make
        // the path. Kind 1 marks the item as a picture.
        shape.SetFileText(CString::FromUtf8((dir.path() + "/").c_str()));
        CZelLinkTextInfo item;
        item.m_strText = CString::FromUtf8(c.file);
        item.m_nKind = 1;
        shape.SetImageInfo(item);
        // This call loads the picture and sets the height, so folder and item have to be set
        // before it.
        shape.UpdateEditFont(nullptr);
        EXPECT_EQ(shape.GetBoundRect(), CRect(10, 100, 210, 100 + c.nHeight)) << c.file;
        EXPECT_EQ(shape.GetPicture() != nullptr, c.bPicture) << c.file;
        for (const BOOL bPrinting : {FALSE, TRUE}) {
            CRecordingDC dc(300, 300);
            dc.m_bPrinting = bPrinting;
            shape.OnDraw(&dc);
            EXPECT_EQ(!FileShapeCalls(dc, "LineTo").empty(), c.bPlaceholder && !bPrinting) << c.file;
            EXPECT_TRUE(FileShapeCalls(dc, "TextOut").empty()) << c.file;  // never the caption
        }
    }
}

TEST(LinkTextShape, TheItemIsStoredAndACopyStartsEmpty)
{
    CPXLinkTextShape shape;
    shape.Create(CRect(0, 0, 100, 30), u"pattern");
    CZelLinkTextInfo item;
    item.m_strText = u"Heading";
    item.m_nKind = 0;
    item.m_nLevel = 0;
    shape.SetImageInfo(item);
    shape.SetFileText(u"/somewhere/");
    // The folder is set before saving, so its absence after loading shows that the record holds
    // the item but not the folder.
    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXLinkTextShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetImageInfo().m_strText, CString(u"Heading"));
    EXPECT_EQ(read.GetImageInfo().m_nLevel, 0);
    EXPECT_TRUE(read.GetFileText().IsEmpty());

    // The copy keeps the caption, while its item goes back to the values of an empty one. The
    // level shows it best: it was 0 in the source and is 10 in the copy.
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    auto* pCopy = static_cast<CPXLinkTextShape*>(copy.get());
    EXPECT_EQ(pCopy->GetCaptionText(), CString(u"pattern"));
    EXPECT_TRUE(pCopy->GetImageInfo().m_strText.IsEmpty());
    EXPECT_EQ(pCopy->GetImageInfo().m_nKind, 0);
    EXPECT_EQ(pCopy->GetImageInfo().m_nLevel, 10);
    EXPECT_TRUE(pCopy->GetFileText().IsEmpty());
}

}  // namespace
