/*
 * Exercises regions, pens, brushes, fonts, bitmaps, icons and the PDF and printer DCs by calling
 * them and reading the result back. Regions are judged by point tests, bounding box and region
 * type, other objects by their descriptions, and drawings by single pixels of an image DC. The
 * document tests follow one order, Create, StartDoc, StartPage, drawing, EndPage, then EndDoc or
 * AbortDoc, and look at the file this leaves in a temporary directory. Page sizes are read back
 * with the external pdfinfo tool, and the test that needs it is skipped where the tool is not
 * installed.
 */
#include "dc.h"
#include "gdiicon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// gtest prints the rectangles of a failed EXPECT_EQ through a PrintTo overload that it finds by
// the argument's type. Declared inside the unnamed namespace below, this would be a different
// function with internal linkage.
void PrintTo(const CRect& r, std::ostream* os);

namespace {

// One destination region takes the result of all the modes in turn, so a mode that merged into the
// old content instead of replacing it would fail on the next case.
TEST(Region, CombineModes)
{
    CRgn a, b, r;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
    // In GDI, CombineRgn writes into a region that already exists, so r is created empty before it
    // is used as the destination.
    r.CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int type;
        CRect box;
        POINT in;
        POINT out;
    };
    // The squares overlap in pixels 5 to 9 both ways. OR has the box 0..15, yet (14, 2) lies in
    // neither square, so it tells the shape from its box. XOR drops (7, 7), which both squares
    // hold, and DIFF leaves an L in which (2, 8) remains. COPY takes the first source alone, and
    // (10, 10) is already outside it.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10), {9, 9}, {4, 4}},
        {RGN_OR, COMPLEXREGION, CRect(0, 0, 15, 15), {14, 14}, {14, 2}},
        {RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 15), {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10), {2, 8}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10), {0, 0}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.type) << c.mode;
        CRect box;
        EXPECT_EQ(r.GetRgnBox(&box), c.type);
        EXPECT_EQ(box, c.box) << c.mode;
        EXPECT_TRUE(r.PtInRegion(c.in)) << c.mode;
        EXPECT_FALSE(r.PtInRegion(c.out)) << c.mode;
    }
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    CRgn far;
    far.CreateRectRgn(20, 20, 30, 30);
    // The first square ends at 10 and the other starts at 20, so nothing is shared. An empty
    // result is still a success, NULLREGION, and must stay distinct from the ERROR that a missing
    // second source or an unknown mode gives.
    EXPECT_EQ(r.CombineRgn(&a, &far, RGN_AND), NULLREGION);
    EXPECT_EQ(r.CombineRgn(&a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(r.CombineRgn(&a, &b, 99), ERROR);
}

TEST(Region, RectanglesExcludeRightAndBottom)
{
    CRgn r;
    r.CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRegion(9, 9));
    EXPECT_FALSE(r.PtInRegion(10, 9));
    // The first rectangle shares just pixel (9, 9) with the region, which is enough. The second
    // starts at x = 10, so it touches the region's edge without sharing a pixel.
    CRect in(9, 9, 12, 12), out(10, 0, 12, 12);
    EXPECT_TRUE(r.RectInRegion(&in));
    EXPECT_FALSE(r.RectInRegion(&out));
    // OffsetRgn moves the region in place: 0..10 becomes 5..15, so 14 is now the last pixel
    // inside, and the result must equal a region created there directly.
    r.OffsetRgn(5, 5);
    EXPECT_TRUE(r.PtInRegion(14, 14));
    CRgn same;
    same.CreateRectRgn(5, 5, 15, 15);
    EXPECT_TRUE(r.EqualRgn(&same));
}

TEST(Region, EllipseAndPolygonFillModes)
{
    CRgn e;
    // The ellipse has its centre at (10, 5) and half axes of 10 and 5. The middle of pixel (19, 9)
    // is 9.5 and 4.5 away, and 0.95 squared plus 0.9 squared is about 1.71, more than 1, so it
    // lies outside the curve although inside the rectangle.
    e.CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(e.PtInRegion(10, 5));
    EXPECT_FALSE(e.PtInRegion(0, 0));
    EXPECT_FALSE(e.PtInRegion(19, 9));
    CRect box;
    e.GetRgnBox(&box);
    // Bounds rather than exact sides, because the pixels of a rasterised curve need not reach the
    // sides of its rectangle.
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 20);

    // A five-pointed star: its centre is inside with WINDING, outside with ALTERNATE.
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn alt, wind;
    alt.CreatePolygonRgn(star, 5, ALTERNATE);
    wind.CreatePolygonRgn(star, 5, WINDING);
    // To the right of (50, 50) two sides cross that height, near x = 66 and x = 77, both running
    // downward. Two crossings are an even count, so ALTERNATE leaves the centre out, while the
    // winding number of 2 is not zero and WINDING fills it. At (50, 10) there is a single
    // crossing, near x = 53, so the tip is inside in either mode.
    EXPECT_FALSE(alt.PtInRegion(50, 50));
    EXPECT_TRUE(wind.PtInRegion(50, 50));
    EXPECT_TRUE(alt.PtInRegion(50, 10));
    EXPECT_FALSE(wind.PtInRegion(5, 80));
}

// Rows of a polygon's region that repeat the row above join its band: a rectangle drawn as a
// polygon is one rectangle (every clip of it is written as such), an L keeps both its parts.
TEST(Region, PolygonRowsJoinIntoBands)
{
    const POINT square[] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
    CRgn rect;
    ASSERT_TRUE(rect.CreatePolygonRgn(square, 4, ALTERNATE));
    CRect box;
    EXPECT_EQ(rect.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(10, 10, 60, 40));

    // Rows 0 to 19 cover x from 0 to 9 and rows 20 to 29 cover x from 0 to 29. These are two
    // different bands, so the region cannot collapse into one rectangle. The probes sit on both
    // sides of the step: (9, 19) is the last pixel of the upright, (10, 19) is just beside it, and
    // (15, 20) is in the first row of the foot.
    const POINT ell[] = {{0, 0}, {10, 0}, {10, 20}, {30, 20}, {30, 30}, {0, 30}};
    CRgn l;
    ASSERT_TRUE(l.CreatePolygonRgn(ell, 6, ALTERNATE));
    EXPECT_EQ(l.GetRgnBox(&box), COMPLEXREGION);
    struct Probe {
        int x, y;
        bool bIn;
    };
    for (const Probe& p : {Probe{0, 0, true}, Probe{9, 19, true}, Probe{10, 19, false}, Probe{29, 29, true},
                           Probe{15, 20, true}, Probe{15, 10, false}, Probe{0, 29, true}, Probe{30, 25, false}})
        EXPECT_EQ(l.PtInRegion(p.x, p.y) != FALSE, p.bIn) << p.x << ", " << p.y;
}

// A polygon that is a rectangle along the axes, given either way round, from any corner, open
// or closed, has the region of the same polygon with a point more on a side (filled to find its
// pixels), the rectangle's; one of no width has none, and a rectangle too large to fill is whole.
// Other polygons of four corners keep their shape.
TEST(Region, RectanglePolygonsAsFilled)
{
    const std::vector<std::vector<POINT>> cases = {
        {{10, 10}, {60, 10}, {60, 40}, {10, 40}},
        {{60, 40}, {60, 10}, {10, 10}, {10, 40}},
        {{10, 40}, {10, 10}, {60, 10}, {60, 40}, {10, 40}},
        {{-5, 3}, {-5, 7}, {2, 7}, {2, 3}},
        {{10, 10}, {10, 10}, {10, 40}, {10, 40}},
    };
    for (const std::vector<POINT>& c : cases) {
        CRgn fast;
        ASSERT_TRUE(fast.CreatePolygonRgn(c.data(), static_cast<int>(c.size()), ALTERNATE));
        std::vector<POINT> more = c;
        // The midpoint of the first side leaves the outline as it was but adds a corner: in the
        // first case (35, 10) goes between (10, 10) and (60, 10). The outline does not cross
        // itself, so WINDING here and ALTERNATE above must select the same pixels.
        more.insert(more.begin() + 1, POINT{(c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2});
        CRgn filled;
        ASSERT_TRUE(filled.CreatePolygonRgn(more.data(), static_cast<int>(more.size()), WINDING));
        EXPECT_TRUE(fast.EqualRgn(&filled)) << c[0].x << ", " << c[0].y;
        // The boxes are compared as well as the pixels. In the last case all x are 10, so creation
        // has to succeed with a region that holds no pixel, and both ways must report the same box
        // for it.
        CRect box, want;
        fast.GetRgnBox(&box);
        filled.GetRgnBox(&want);
        EXPECT_EQ(box, want) << c[0].x << ", " << c[0].y;
    }
    // Four corners that make no such rectangle: a diamond, and a side that is neither, last or
    // first.
    const struct {
        const char* name;
        POINT corners[4];
        POINT in, out;
    } others[] = {
        {"diamond", {{30, 0}, {60, 30}, {30, 60}, {0, 30}}, {30, 30}, {2, 2}},
        {"slanted last side", {{0, 0}, {40, 0}, {40, 40}, {10, 40}}, {12, 38}, {1, 38}},
        {"slanted first side", {{10, 40}, {0, 0}, {40, 0}, {40, 40}}, {2, 2}, {1, 38}},
    };
    // The outside points lie within the bounding box, so a shape wrongly taken for its box would
    // fail. The slanted side from (10, 40) to (0, 0) is at x = 9.5 where y = 38, which puts (12,
    // 38) inside and (1, 38) outside. The third shape is the second one started at another corner,
    // so the slant comes first in the list.
    for (const auto& o : others) {
        CRgn rgn;
        ASSERT_TRUE(rgn.CreatePolygonRgn(o.corners, 4, ALTERNATE)) << o.name;
        EXPECT_TRUE(rgn.PtInRegion(o.in.x, o.in.y)) << o.name;
        EXPECT_FALSE(rgn.PtInRegion(o.out.x, o.out.y)) << o.name;
    }
    // 20000 by 20000 is 400 million pixels. The right side stays exclusive at this size too: 19999
    // is inside and 20000 is not.
    const POINT huge[] = {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}};
    CRgn big;
    ASSERT_TRUE(big.CreatePolygonRgn(huge, 4, WINDING));
    EXPECT_TRUE(big.PtInRegion(19999, 19999));
    EXPECT_FALSE(big.PtInRegion(20000, 5));
}

TEST(Region, ClipToAPolygonRegion)
{
    CImageDC dc(40, 40, 96, RGB(255, 255, 255));
    const POINT tri[] = {{0, 0}, {30, 0}, {0, 30}};
    CRgn rgn;
    rgn.CreatePolygonRgn(tri, 3, WINDING);
    dc.SelectClipRgn(&rgn);
    dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 0));
    // The clip is taken off before reading, since in GDI GetPixel answers CLR_INVALID for a point
    // outside the clip region. The slanted side of the triangle is the line x + y = 30, so (2, 2)
    // was painted and (25, 25) kept its white.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 255, 255));
}

TEST(GdiObjects, GetObjectDescriptions)
{
    CPen pen(PS_DOT, 0, RGB(1, 2, 3));
    LOGPEN lp{};
    // GetObject returns the number of bytes it wrote, so comparing with the size of the structure
    // also shows that the description is complete.
    ASSERT_EQ(pen.GetObject(sizeof(LOGPEN), &lp), int(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(pen.GetObjectType(), OBJ_PEN);

    LOGBRUSH lb{BS_SOLID, RGB(9, 8, 7), 0};
    const DWORD dashes[] = {6, 12};
    CPen ext(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, &lb, 2, dashes);
    ASSERT_NE(ext.GetSafeHandle(), nullptr);
    EXPECT_EQ(ext.GetObjectType(), OBJ_EXTPEN);
    EXPECT_EQ(ext.GetObject(sizeof(LOGPEN), &lp), 0);  // an extended pen is no LOGPEN
    // An EXTLOGPEN ends in a dash array of varying length, so its size is asked for first with a
    // null buffer and the second call fills a buffer of that size.
    const int size = ext.GetObject(0, nullptr);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> buf(size);
    ASSERT_EQ(ext.GetObject(size, buf.data()), size);
    const auto* e = reinterpret_cast<const EXTLOGPEN*>(buf.data());
    EXPECT_EQ(e->elpWidth, 3u);
    EXPECT_EQ(e->elpColor, RGB(9, 8, 7));
    // An ASSERT, because the next line reads the second dash and that entry exists only if both
    // dashes came back.
    ASSERT_EQ(e->elpNumEntries, 2u);
    EXPECT_EQ(e->elpStyleEntry[1], 12u);

    CPen bad;
    // A user style without dashes is refused, and the pen object stays without a handle.
    EXPECT_FALSE(bad.CreatePen(PS_USERSTYLE, 1, &lb, 0, nullptr));
    EXPECT_EQ(bad.GetSafeHandle(), nullptr);

    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfEscapement = 900;
    font.CreateFontIndirect(&lf);
    LOGFONT back{};
    ASSERT_EQ(font.GetLogFont(&back), int(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfEscapement, 900);

    CBitmap bmp;
    bmp.CreateBitmap(7, 3, 1, 32, nullptr);
    BITMAP bm{};
    ASSERT_EQ(bmp.GetBitmap(&bm), int(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
}

TEST(GdiObjects, UserStyleDashesAreLogicalUnits)
{
    // A geometric pen with 10-unit dashes at 2 device pixels per unit.
    CImageDC dc(120, 10, 96, RGB(255, 255, 255));
    // One logical unit becomes two pixels. The line at y = 2 is centred on pixel row 4, and each
    // dash or gap of 10 units takes 20 pixels: dark from 0 to 20, blank to 40, dark again to 60.
    // Dashes taken as pixels would repeat after 20 instead of 40 and leave x = 5 and x = 25 the
    // same colour.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD dashes[] = {10, 10};
    CPen pen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 2, &lb, 2, dashes);
    dc.SelectObject(&pen);
    dc.MoveTo(0, 2);
    dc.LineTo(60, 2);
    // Back to one unit per pixel, so that the GetPixel coordinates below are device pixels.
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetPixel(5, 4), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(25, 4), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(45, 4), RGB(0, 0, 0));
}

TEST(GdiObjects, StockObjectsAndSystemColours)
{
    // Asking twice must give the same object, since stock objects are shared. A number that names
    // no stock object gives null.
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(GetStockObject(NULL_PEN)->IsStockObject());
    EXPECT_EQ(GetStockObject(99), nullptr);
    CBrush copy;
    ASSERT_TRUE(copy.CreateStockObject(GRAY_BRUSH));
    LOGBRUSH lb{};
    copy.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // In the Windows headers COLOR_3DSHADOW is another name for the index COLOR_BTNSHADOW, so the
    // brush must have the shadow colour checked above.
    GetSysColorBrush(COLOR_3DSHADOW)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
}

TEST(GdiObjects, RegisteredBitmapResources)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    QByteArray png;
    {
        // The inner block ends the buffer's life before the PNG bytes are read from the array.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    ASSERT_TRUE(GdiRegisterBitmapResource(28000, png.constData(), std::size_t(png.size())));
    // Data that cannot be read as a picture is refused and must leave nothing under its id, which
    // the failed LoadBitmap(28001) below confirms. Resources are reached by number alone, so each
    // step has an id of its own.
    EXPECT_FALSE(GdiRegisterBitmapResource(28001, "junk", 4));
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(28000));
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(28001));
    // A picture drawn by code, without encoding it; an empty one is refused.
    ASSERT_TRUE(GdiRegisterBitmapResource(28002, QImage(5, 4, QImage::Format_ARGB32)));
    EXPECT_FALSE(GdiRegisterBitmapResource(28003, QImage()));
    CBitmap drawn;
    ASSERT_TRUE(drawn.LoadBitmap(28002));
    drawn.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_FALSE(missing.LoadBitmap(28003));
}

TEST(GdiObjects, IconsDrawAtTheirSizeAndRefuseSidesPastTheLimit)
{
    QPixmap red(16, 16);
    red.fill(QColor(255, 0, 0));
    const QIcon icon(red);
    struct Case {
        int cx, cy;
        BOOL bDrawn;
    } cases[] = {{16, 16, TRUE}, {0, 0, TRUE}, {2048, 16, TRUE}, {16, 2048, TRUE}, {2049, 16, FALSE}, {16, 2049, FALSE}};
    // The limit of 2048 is inclusive and holds for either side on its own. A size of 0 x 0 still
    // draws. The icon starts at (2, 2), so pixel (5, 5) turns red if it is drawn and must keep its
    // white if it is refused.
    for (const Case& c : cases) {
        CImageDC dc(40, 40);
        dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
        EXPECT_EQ(DrawIconEx(&dc, 2, 2, const_cast<QIcon*>(&icon), c.cx, c.cy), c.bDrawn) << c.cx << "x" << c.cy;
        EXPECT_EQ(dc.GetPixel(5, 5), c.bDrawn ? RGB(255, 0, 0) : RGB(255, 255, 255)) << c.cx << "x" << c.cy;
    }
}

// pdfinfo prints "Page size: W x H pts" and "Pages: N".
QString PdfInfo(const QString& file, int page)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    // First and last page are the same, so the answer has the size of that one page. If the tool
    // cannot be run the text is empty, and the caller's match then fails.
    p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PdfDc, WritesPagesOfTheRightSize)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    CPdfDC dc;
    ASSERT_TRUE(dc.Create(CString(file.toStdString()), 2100, 2970, 600));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    // Paper is given in tenths of a millimetre: 210 mm / 25.4 x 600 is 4960.6, rounded to 4961,
    // and 297 mm gives 7015.7, rounded to 7016.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 7016);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
    ASSERT_GT(dc.StartDoc(u"Test job"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.SetMapMode(MM_LOMETRIC);
    // MM_LOMETRIC counts tenths of a millimetre with y pointing up, so positions down the page are
    // negative.
    dc.Rectangle(100, -100, 1000, -1000);
    dc.TextOut(100, -1100, CString(u"Page one"));
    ASSERT_GT(dc.EndPage(), 0);
    // The size is changed between two pages. It must apply to the next page and leave the finished
    // one alone, which the two size checks below confirm.
    dc.SetPaperSize(2970, 2100);  // landscape for the second page
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, -100, CString(u"Page two"));
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    const QString first = PdfInfo(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Pages:           2"))) << first.toStdString();
    const QRegularExpression size(QStringLiteral("Page +1 size: +([0-9.]+) x ([0-9.]+) pts"));
    auto m = size.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    // PDF sizes are in points: 210 / 25.4 x 72 = 595.28 and 297 / 25.4 x 72 = 841.89. The second
    // page has them exchanged.
    EXPECT_NEAR(m.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 841.89, 0.5);
    const QString second = PdfInfo(file, 2);
    auto m2 = QRegularExpression(QStringLiteral("Page +2 size: +([0-9.]+) x ([0-9.]+) pts")).match(second);
    ASSERT_TRUE(m2.hasMatch()) << second.toStdString();
    EXPECT_NEAR(m2.captured(1).toDouble(), 841.89, 0.5);
    EXPECT_NEAR(m2.captured(2).toDouble(), 595.28, 0.5);
}

TEST(PdfDc, RefusesBadArgumentsAndDrawsNothingOutsidePages)
{
    CPdfDC dc;
    EXPECT_FALSE(dc.Create(u"/tmp/x.pdf", 0, 2970));
    QTemporaryDir dir;
    CPdfDC ok;
    ASSERT_TRUE(ok.Create(CString(dir.filePath(QStringLiteral("a.pdf")).toStdString()), 1000, 1000, 300));
    // Calls out of order fail with a negative value instead of drawing: a page needs an open
    // document, there is no painter before one, and a second StartDoc is refused while the first
    // job is open.
    EXPECT_LT(ok.StartPage(), 0);  // no document yet
    EXPECT_EQ(ok.GetPainter(), nullptr);
    ASSERT_GT(ok.StartDoc(u"x"), 0);
    EXPECT_LT(ok.StartDoc(u"x"), 0);
    EXPECT_GT(ok.AbortDoc(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.pdf"))));
}

// A file being printed or written as PDF carries a hidden unfinished name until its document
// ends: a program stopped half way leaves ".<name>.part", never a file that looks whole; an
// aborted one leaves nothing.
TEST(PrinterDc, AnOutputFileTakesItsNameOnlyWhenItsDocumentEnds)
{
    for (const bool bPrinter : {true, false}) {
        for (const bool bAbort : {false, true}) {
            SCOPED_TRACE(std::string(bPrinter ? "printer" : "pdf") + (bAbort ? " aborted" : " ended"));
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("out.pdf"));
            const QString part = dir.filePath(QStringLiteral(".out.pdf.part"));
            // The concrete type matters only for Create, whose arguments differ between the two
            // classes. The rest of the job runs through CDC, so both are held to the same
            // behaviour.
            std::unique_ptr<CDC> pDC;
            if (bPrinter) {
                auto p = std::make_unique<CPrinterDC>();
                ASSERT_TRUE(p->Create(nullptr, 2100, 2970, 150, CString(file.toStdString())));
                pDC = std::move(p);
            } else {
                auto p = std::make_unique<CPdfDC>();
                ASSERT_TRUE(p->Create(CString(file.toStdString()), 2100, 2970, 150));
                pDC = std::move(p);
            }
            ASSERT_GT(pDC->StartDoc(u"job"), 0);
            for (int i = 0; i < 2; ++i) {
                ASSERT_GT(pDC->StartPage(), 0);
                pDC->Rectangle(10, 10, 100, 100);
                ASSERT_GT(pDC->EndPage(), 0);
            }
            // Both pages are complete here but the document is still open, so only the hidden name
            // may exist.
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(QFile::exists(part));
            if (bAbort) {
                EXPECT_GT(pDC->AbortDoc(), 0);
                EXPECT_FALSE(QFile::exists(file));
            } else {
                ASSERT_GT(pDC->EndDoc(), 0);
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.read(5).startsWith("%PDF"));
            }
            EXPECT_FALSE(QFile::exists(part));
        }
    }
}

TEST(PrinterDc, PrintsToAFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.pdf"));
    CPrinterDC dc;
    // 2159 x 2794 tenths of a millimetre is 8.5 x 11 inches. The null first argument names no
    // printer, and the output goes to the file given last.
    ASSERT_TRUE(dc.Create(nullptr, 2159, 2794, 300, CString(file.toStdString())));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_GE(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(HORZRES));
    ASSERT_GT(dc.StartDoc(u"job"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.Ellipse(0, 0, 300, 300);
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

}  // namespace
