/*
 * Draws small figures on in-memory device contexts and checks pixels, ink boxes or raw bitmap
 * bytes against values worked out by hand. A test builds its own DCs, sets the state it is about,
 * draws, and then reads back through GetPixel, GetImage or GetDIBits, so no state passes from one
 * test to the next. The checks run from edge rules and coordinate mapping through saved state,
 * object selection, raster operations, clips and paths to device queries and DIB conversion.
 * Expected numbers rest on a new DC's defaults: black pen, white brush, MM_TEXT, no clip and 96
 * dots per inch.
 */
#include "dc.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of CRect. Moved inside, it would no longer be found for EXPECT_EQ
// and PrintToString, and a failing rectangle would not print as four readable numbers.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// A ground that neither the default black pen nor the default white brush produces, so outline and
// interior both count as ink against it.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Ink extent of pixels that differ from the fill colour.
CRect InkBox(CDC& dc, int w, int h, COLORREF fill)
{
    // Starts inverted, so the first differing pixel sets all four sides. When nothing was drawn
    // the result stays (w, h, -1, -1), which no expected box here equals.
    CRect r(w, h, -1, -1);
    // Reads the image rather than calling GetPixel, so the box is in device pixels whatever
    // mapping mode the DC has.
    const QImage img = dc.GetImage()->copy();
    // COLORREF and QRgb hold red and blue in opposite places, so the fill colour is rebuilt with
    // qRgb before comparing. Masking both sides with 0xFFFFFF keeps the alpha byte from counting
    // as ink.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill)) & 0xFFFFFF)) {
                r.left = std::min<int>(r.left, x);
                r.top = std::min<int>(r.top, y);
                // Right and bottom are exclusive, like the rectangles given to the drawing calls:
                // ink in columns 0 to 9 gives a right side of 10.
                r.right = std::max<int>(r.right, x + 1);
                r.bottom = std::max<int>(r.bottom, y + 1);
            }
    return r;
}

TEST(DcGeometry, RectangleExcludesRightAndBottomEdges)
{
    // Black outline and white interior both differ from grey, so the ink box below covers the
    // whole figure and not just its outline.
    CImageDC dc(20, 20, 96, kGrey);
    dc.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 9), kBlack);
    EXPECT_EQ(dc.GetPixel(0, 9), kBlack);
    EXPECT_EQ(dc.GetPixel(10, 5), kGrey);
    EXPECT_EQ(dc.GetPixel(5, 10), kGrey);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(8, 8), kWhite);
    EXPECT_EQ(InkBox(dc, 20, 20, kGrey), CRect(0, 0, 10, 10));
}

// The DC's drawing is never antialiased, whatever a caller left set on its painter: an ellipse
// is only ink and paper.
TEST(DcGeometry, DrawingIsAliasedWhateverThePainterWasLeftWith)
{
    CImageDC dc(40, 40, 96, kWhite);
    // Sets the hint on the DC's own painter, the state a caller could leave behind; the ellipse
    // drawn next must not pick it up.
    dc.GetPainter()->setRenderHint(QPainter::Antialiasing, true);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Ellipse(2, 3, 35, 33);
    dc.Flush();
    const QImage img = dc.GetImage()->copy();
    int nInk = 0, nBetween = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // One channel is enough: paper is 255 and ink is 0, so a value in between can only
            // come from blending at the edge.
            const int v = qRed(img.pixel(x, y));
            nInk += v == 0;
            nBetween += v > 0 && v < 255;
        }
    // The box is 33 by 30 pixels, so a filled ellipse covers about 777 of them. The loose bound of
    // 500 shows that the interior was filled, so that finding no blended pixels means something.
    EXPECT_GT(nInk, 500);
    EXPECT_EQ(nBetween, 0);
}

TEST(DcGeometry, RectangleWithNullPenFillsOnePixelLess)
{
    CImageDC dc(20, 20, 96, kGrey);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Rectangle(0, 0, 10, 10);
    // With a pen the same call inks columns and rows 0 to 9. Without one the last row and column,
    // where the outline would run, stay grey and the fill ends at 8.
    EXPECT_EQ(InkBox(dc, 20, 20, kGrey), CRect(0, 0, 9, 9));
}

TEST(DcGeometry, FillRectCoversWholeRectangle)
{
    CImageDC dc(20, 20, 96, kGrey);
    CBrush b(kBlack);
    CRect r(2, 3, 12, 13);
    dc.FillRect(&r, &b);
    // FillRect uses no pen, so it doesn't lose the last row and column as Rectangle does under a
    // null pen: columns 2 to 11 and rows 3 to 12 are filled.
    EXPECT_EQ(InkBox(dc, 20, 20, kGrey), r);
}

// A raised edge: the top and left sides in the first colour, then the right and bottom ones in
// the second; sides far outside the image are left out as those just outside it are.
TEST(DcGeometry, Draw3dRectLightsItsFourSides)
{
    constexpr COLORREF kTopLeft = RGB(255, 0, 0), kBottomRight = RGB(0, 0, 255);
    constexpr int kSize = 20;
    struct Case {
        CRect r;
        bool bInts;  // the form taking a corner and a size
    };
    // The two cases with INT_MIN and INT_MAX use only the rectangle form, because their width or
    // height doesn't fit in an int and could not be passed as a size.
    const Case cases[] = {
        {CRect(2, 3, 12, 9), false},
        {CRect(2, 3, 12, 9), true},
        {CRect(-4, -6, 7, 5), false},
        {CRect(-4, -6, 7, 5), true},
        {CRect(5, 5, 6, 6), false},
        {CRect(INT_MIN, 4, INT_MAX, 15), false},
        {CRect(3, INT_MIN, 16, INT_MAX), false},
    };
    for (const Case& c : cases) {
        CImageDC dc(kSize, kSize, 96, kGrey);
        if (c.bInts)
            dc.Draw3dRect(c.r.left, c.r.top, c.r.right - c.r.left, c.r.bottom - c.r.top, kTopLeft, kBottomRight);
        else
            dc.Draw3dRect(&c.r, kTopLeft, kBottomRight);
        // Widened so that the edge arithmetic below can't overflow, whichever limits a case puts
        // in its rectangle.
        const long long l = c.r.left, t = c.r.top, r = c.r.right, b = c.r.bottom;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                COLORREF want = kGrey;
                // The first colour stops one pixel short at its far ends. For (2,3,12,9) the top
                // side runs over x 2 to 10 and the left side over y 3 to 7.
                if ((y == t && x >= l && x < r - 1) || (x == l && y >= t && y < b - 1))
                    want = kTopLeft;
                // Tested second so that it wins the shared corners: the top right and bottom left
                // pixels take the second colour. In the one-pixel case (5,5,6,6) the first colour
                // has no pixels at all, and the single pixel is drawn in the second.
                if ((x == r - 1 && y >= t && y < b) || (y == b - 1 && x >= l && x < r))
                    want = kBottomRight;
                ASSERT_EQ(dc.GetPixel(x, y), want) << ::testing::PrintToString(c.r) << (c.bInts ? " by size" : "") << " at " << x << "," << y;
            }
    }
}

// Leaving out the end pixel lets joined segments touch their shared corner once. Under an XOR
// operation a corner drawn by both segments would cancel itself out.
TEST(DcGeometry, LineToOmitsItsEndPixel)
{
    CImageDC dc(20, 20, 96, kWhite);
    dc.MoveTo(2, 5);
    dc.LineTo(12, 5);
    EXPECT_EQ(dc.GetPixel(2, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(11, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(12, 5), kWhite);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(12, 5));
    dc.LineTo(12, 15);  // the corner pixel is the start of this line
    EXPECT_EQ(dc.GetPixel(12, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(12, 14), kBlack);
    EXPECT_EQ(dc.GetPixel(12, 15), kWhite);
}

TEST(DcGeometry, EllipseFitsInsideItsBox)
{
    CImageDC dc(30, 30, 96, kGrey);
    dc.Ellipse(5, 5, 25, 15);
    // The curve touches all four sides of its box under the same exclusive rule as Rectangle:
    // columns 5 to 24 and rows 5 to 14.
    EXPECT_EQ(InkBox(dc, 30, 30, kGrey), CRect(5, 5, 25, 15));
    EXPECT_EQ(dc.GetPixel(15, 10), kWhite);
}

TEST(DcMapping, LoMetricMapsToDevicePixelsAndFlipsY)
{
    // The resolution is given because the expected numbers depend on it: MM_LOMETRIC has 254 units
    // to the inch, which become 96 pixels here. Its y axis points up, so logical -100 lies below
    // the origin and maps to a positive device y.
    CImageDC dc(100, 100, 96);
    dc.SetMapMode(MM_LOMETRIC);
    POINT p{100, -100};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 38);  // 100 * 96 / 254 = 37.8
    EXPECT_EQ(p.y, 38);
    POINT up{0, 100};
    dc.LPtoDP(&up);
    EXPECT_EQ(up.y, -38);
    dc.SetPixel(100, -100, kBlack);
    EXPECT_EQ(dc.GetPixel(100, -100), kBlack);
    // Back in MM_TEXT the pixel is looked up by its device position. The check before this one
    // would also pass if SetPixel and GetPixel both ignored the mapping; this one would not.
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetPixel(38, 38), kBlack);
}

TEST(DcMapping, FixedModesUseTheResolution)
{
    struct Case {
        int mode;
        POINT logical;
        POINT device;
    };
    // The rows are mostly whole or half inches in the unit of their mode, with 254, 2540, 100,
    // 1000 or 1440 units to the inch. At 600 dots per inch, -508 tenths of a millimetre is two
    // inches up the negative axis and so 1200 pixels down.
    const Case cases[] = {
        {MM_TEXT, {7, 9}, {7, 9}},
        {MM_LOMETRIC, {254, -508}, {600, 1200}},
        {MM_HIMETRIC, {2540, 2540}, {600, -600}},
        {MM_LOENGLISH, {100, -50}, {600, 300}},
        {MM_HIENGLISH, {1000, -1}, {600, 1}},  // 0.6 rounds to 1
        {MM_TWIPS, {1440, -720}, {600, 300}},
    };
    // One DC goes through all the modes, so each SetMapMode must fully replace the scale of the
    // mode before it. The 10 by 10 bitmap doesn't limit the coordinates, since mapping is
    // arithmetic only.
    CImageDC dc(10, 10, 600);
    for (const Case& c : cases) {
        dc.SetMapMode(c.mode);
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.device.x) << "mode " << c.mode;
        EXPECT_EQ(p.y, c.device.y) << "mode " << c.mode;
    }
}

TEST(DcMapping, AnisotropicTable)
{
    // Device = (logical - window origin) * viewport extent / window extent + viewport origin. Here
    // x is scaled by 2/4 and y by -300/1000, so (14, 1020) gives 4 * 0.5 + 5 = 7 and 1000 * -0.3 +
    // 100 = -200.
    CImageDC dc(10, 10);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(10, 20);
    dc.SetWindowExt(4, 1000);
    dc.SetViewportOrg(5, 100);
    dc.SetViewportExt(2, -300);
    struct Case {
        POINT logical;
        POINT device;
    };
    // The scaled distance is rounded before the viewport origin is added. For x = 9 the distance
    // -0.5 becomes -1 and the result is 4; adding the origin first would give 4.5, which rounds to
    // 5.
    const Case cases[] = {
        {{10, 20}, {5, 100}},
        {{14, 1020}, {7, -200}},
        {{11, 21}, {6, 100}},    // 0.5 rounds up, -0.3 rounds to 0
        {{9, 22}, {4, 99}},      // -0.5 rounds away from zero, -0.6 to -1
        {{30, 520}, {15, -50}},
    };
    for (const Case& c : cases) {
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.device.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(p.y, c.device.y) << c.logical.x << "," << c.logical.y;
    }
    // This point divides evenly in both axes, so the way back is exact: (15 - 5) * 4 / 2 + 10 = 30
    // and (-50 - 100) * 1000 / -300 + 20 = 520.
    POINT back{15, -50};
    dc.DPtoLP(&back);
    EXPECT_EQ(back.x, 30);
    EXPECT_EQ(back.y, 520);
    // A size is scaled without either origin and comes back positive: 1000 * -300 / 1000 is -300,
    // reported as 300 although the y axis is flipped.
    SIZE s{400, 1000};
    dc.LPtoDP(&s);
    EXPECT_EQ(s.cx, 200);
    EXPECT_EQ(s.cy, 300);
}

TEST(DcMapping, IsotropicKeepsTheSmallerScale)
{
    CImageDC dc(10, 10);
    dc.SetMapMode(MM_ISOTROPIC);
    // The window extent goes first, because the viewport extent is fitted to it as it is set. The
    // request for 200 by -50 means scales of 2 and 0.5; the smaller is kept for both axes and each
    // sign survives, giving 50 by -50.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, -50);
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, -50));
    // Extents only change in the scalable modes.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowExt(5, 5);
    // One to one shows two things: MM_TEXT dropped the 100 by 100 extent set earlier, and the
    // request for 5 by 5 was ignored.
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
}

TEST(DcState, SaveAndRestoreEveryItem)
{
    CImageDC dc(50, 50);
    CPen pen(PS_DASH, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::u16string_view face = u"Arial";
    // Copies the characters without a terminator; the zero-initialised LOGFONT supplies it.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    font.CreateFontIndirect(&lf);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 10, 10);

    // The objects are compared by address after the restore, so an equal pen or brush in another
    // object would not pass.
    CPen* pen0 = dc.GetCurrentPen();
    CBrush* brush0 = dc.GetCurrentBrush();
    CFont* font0 = dc.GetCurrentFont();
    CBitmap* bmp0 = dc.GetCurrentBitmap();
    // The count of saved levels starts at 1; 0 is what a failed SaveDC returns in GDI.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);

    CBitmap other;
    other.CreateBitmap(5, 5, 1, 32, nullptr);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    dc.SelectObject(&other);
    dc.SelectClipRgn(&clip);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(9, 9, 9));
    dc.SetTextColor(RGB(8, 8, 8));
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SetROP2(R2_XORPEN);
    // Has to come before the extents, since window and viewport extents are ignored in the fixed
    // modes and the restore of both would then be tested against values that never changed.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(3, 4);
    dc.SetWindowExt(10, 20);
    dc.SetViewportOrg(5, 6);
    dc.SetViewportExt(30, 40);
    dc.SetBrushOrg(2, 3);
    dc.SetPolyFillMode(WINDING);
    dc.MoveTo(7, 7);

    // A negative number counts back from the newest level, so -1 undoes the one SaveDC above.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetCurrentPen(), pen0);
    EXPECT_EQ(dc.GetCurrentBrush(), brush0);
    EXPECT_EQ(dc.GetCurrentFont(), font0);
    EXPECT_EQ(dc.GetCurrentBitmap(), bmp0);
    CRgn probe;
    // A result of 0 means that no clip region is selected. The DC had none when saved, so the clip
    // must be removed, not replaced by one that covers the whole bitmap.
    EXPECT_EQ(dc.GetClipRgn(&probe), 0);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
    EXPECT_EQ(dc.GetBrushOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
    EXPECT_FALSE(dc.RestoreDC(-1));  // nothing left
}

TEST(DcState, RestoreByNumberDropsLaterLevels)
{
    // Red tells which level is in force: level 1 holds red 1, level 2 holds red 2 and level 3
    // holds red 3.
    CImageDC dc(10, 10);
    dc.SetTextColor(RGB(1, 0, 0));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetTextColor(RGB(2, 0, 0));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(3, 0, 0));
    EXPECT_EQ(dc.SaveDC(), 3);
    // Numbers outside the saved levels are refused and must leave the levels as they are; the
    // restore to level 2 that follows depends on it.
    EXPECT_FALSE(dc.RestoreDC(4));
    EXPECT_FALSE(dc.RestoreDC(0));
    // Going back to level 2 discards levels 2 and 3 together, which leaves only level 1. The next
    // -1 therefore yields red 1, and after that even level 1 is gone.
    EXPECT_TRUE(dc.RestoreDC(2));
    EXPECT_EQ(dc.GetTextColor(), RGB(2, 0, 0));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 0, 0));
    EXPECT_FALSE(dc.RestoreDC(1));
}

TEST(DcObjects, SelectReturnsThePreviousObject)
{
    CImageDC dc(10, 10);
    CPen a(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&a);
    // A new DC starts with the stock black pen, and stock objects are shared, so comparing the
    // addresses is enough.
    EXPECT_EQ(old, static_cast<CPen*>(GetStockObject(BLACK_PEN)));
    {
        // Declared in an inner block so that the pen is destroyed while the DC still has it
        // selected.
        CPen b(PS_SOLID, 1, RGB(0, 255, 0));
        EXPECT_EQ(dc.SelectObject(&b), &a);
    }
    // The destroyed pen stays usable while selected and comes back as a stand-in object.
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));
    // The pen object selected above no longer exists, so the test can't compare addresses. It asks
    // the returned object for its LOGPEN instead and recognises the pen by its green colour.
    CPen* standIn = dc.SelectObject(old);
    ASSERT_NE(standIn, nullptr);
    LOGPEN lp{};
    ASSERT_EQ(standIn->GetLogPen(&lp), int(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnColor, RGB(0, 255, 0));
}

TEST(DcObjects, BitmapIsSelectedIntoOneDcAtATime)
{
    CDC a, b;
    ASSERT_TRUE(a.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(b.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&a, 4, 4));
    EXPECT_TRUE(bmp.IsMonochrome());  // a new memory DC holds a monochrome bitmap
    EXPECT_NE(a.SelectObject(&bmp), nullptr);
    // A null result means the selection was refused because the first DC still holds the bitmap. A
    // successful selection returns the bitmap that was replaced, as the line before checks.
    EXPECT_EQ(b.SelectObject(&bmp), nullptr);
}

// Drawing the same figures twice with an inverting ROP2 restores the image exactly.
class XorRestores : public ::testing::TestWithParam<int> {};

TEST_P(XorRestores, DrawingTwiceRestoresTheImage)
{
    CImageDC dc(64, 48);
    QImage* img = dc.GetImage();
    // A pattern that changes from pixel to pixel gives the pens varied destinations, so a figure
    // that overwrote pixels instead of combining with them would show. The factors 4 and 5 keep
    // red and green below 256 over 64 by 48 pixels.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            img->setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    const QImage before = img->copy();
    CPen pen(PS_SOLID, 1, RGB(200, 30, 90));
    CPen dashed(PS_DOT, 1, RGB(10, 250, 40));
    CPen wide(PS_SOLID, 3, RGB(77, 77, 77));
    dc.SetROP2(GetParam());
    // Without a brush the closed figures are outlines only, so the test is about pens: thin,
    // dotted and three pixels wide.
    dc.SelectStockObject(NULL_BRUSH);
    const POINT poly[] = {{3, 3}, {40, 10}, {20, 40}, {60, 44}};
    // The figures cross each other, which does no harm: inverting operations can be undone in any
    // order as long as the second pass touches exactly the same pixels as the first. A dash
    // pattern that started elsewhere in the second pass would break that.
    for (int pass = 0; pass < 2; ++pass) {
        dc.SelectObject(&pen);
        dc.MoveTo(1, 1);
        dc.LineTo(50, 30);
        dc.Rectangle(5, 5, 30, 25);
        dc.Ellipse(10, 12, 50, 40);
        dc.Polyline(poly, 4);
        dc.SelectObject(&dashed);
        dc.MoveTo(0, 45);
        dc.LineTo(63, 2);
        dc.SelectObject(&wide);
        dc.MoveTo(8, 30);
        dc.LineTo(55, 30);
    }
    EXPECT_EQ(*dc.GetImage(), before);
    // QImage's comparison passes over the unused byte of 32-bit pixels without alpha. Comparing
    // the memory as well shows that this byte is also back to its old value.
    EXPECT_EQ(std::memcmp(dc.GetImage()->constBits(), before.constBits(), before.sizeInBytes()), 0);
}

INSTANTIATE_TEST_SUITE_P(Rop2, XorRestores, ::testing::Values(R2_XORPEN, R2_NOTXORPEN, R2_NOT));

TEST(DcRop, XorPenCombinesWithTheDestination)
{
    CImageDC dc(10, 10, 96, RGB(0x0F, 0xF0, 0x55));
    CPen pen(PS_SOLID, 1, RGB(0xFF, 0x0F, 0x50));
    dc.SelectObject(&pen);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    // Each channel is combined on its own: 0x0F ^ 0xFF = 0xF0, 0xF0 ^ 0x0F = 0xFF and 0x55 ^ 0x50
    // = 0x05.
    EXPECT_EQ(dc.GetPixel(2, 0), RGB(0xF0, 0xFF, 0x05));
}

TEST(DcBrush, PatternBrushTakesTextAndBackgroundColours)
{
    // Bit set = white in the bitmap; clear bits draw in the text colour.
    const WORD rows[8] = {0xF000, 0x0000, 0xFF00, 0x0000, 0x8000, 0x0000, 0x0100, 0x0000};
    // CreateBitmap takes rows padded to 16 bits, so eight one-bit pixels need two bytes, the
    // second of them padding. Only the high byte of each value above is used: 0xF000 gives 0xF0,
    // which sets columns 0 to 3 and leaves 4 to 7 clear.
    unsigned char bits[16];
    for (int i = 0; i < 8; ++i) {
        bits[2 * i] = BYTE(rows[i] >> 8);
        bits[2 * i + 1] = 0;
    }
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, bits));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&pattern));
    CImageDC dc(16, 16);
    // Neither colour is in the bitmap itself, so finding them on the DC shows that they came from
    // its text and background settings.
    const COLORREF text = RGB(200, 0, 0), back = RGB(0, 0, 200);
    dc.SetTextColor(text);
    dc.SetBkColor(back);
    CRect r(0, 0, 16, 16);
    dc.FillRect(&r, &brush);
    EXPECT_EQ(dc.GetPixel(0, 0), back);
    EXPECT_EQ(dc.GetPixel(3, 0), back);
    EXPECT_EQ(dc.GetPixel(4, 0), text);
    EXPECT_EQ(dc.GetPixel(0, 1), text);
    EXPECT_EQ(dc.GetPixel(7, 2), back);
    EXPECT_EQ(dc.GetPixel(8, 0), back);  // the pattern repeats every 8 pixels
    EXPECT_EQ(dc.GetPixel(12, 0), text);
    EXPECT_EQ(dc.GetPixel(7, 6), back);
    // The brush origin moves the pattern in device pixels.
    dc.SetBrushOrg(1, 0);
    // With the origin at 1, device column x shows pattern column x - 1. Pixel 4 now shows column
    // 3, which is set, and pixel 5 shows column 4, which is clear.
    dc.FillRect(&r, &brush);
    EXPECT_EQ(dc.GetPixel(0, 0), text);  // column 7 of the pattern
    EXPECT_EQ(dc.GetPixel(1, 0), back);
    EXPECT_EQ(dc.GetPixel(4, 0), back);
    EXPECT_EQ(dc.GetPixel(5, 0), text);
}

TEST(DcBrush, HatchBackgroundFollowsTheBackgroundMode)
{
    // Grey ground, black lines and a white background colour keep the three outcomes apart: line,
    // gap left alone and gap painted.
    CImageDC dc(16, 16, 96, kGrey);
    CBrush hatch(HS_HORIZONTAL, kBlack);
    dc.SetBkColor(kWhite);
    CRect r(0, 0, 16, 16);
    dc.SetBkMode(TRANSPARENT);
    dc.FillRect(&r, &hatch);
    int black = 0, grey = 0;
    // Eight rows are one full period of the hatch, so any column crosses exactly one horizontal
    // line, wherever in the period it lies.
    for (int y = 0; y < 8; ++y) {
        black += dc.GetPixel(0, y) == kBlack;
        grey += dc.GetPixel(0, y) == kGrey;
    }
    EXPECT_EQ(black, 1);
    EXPECT_EQ(grey, 7);
    dc.SetBkMode(OPAQUE);
    // Drawn over the first fill without clearing: the line falls on the same row again, and the
    // seven grey gaps turn white because OPAQUE paints them.
    dc.FillRect(&r, &hatch);
    int white = 0;
    for (int y = 0; y < 8; ++y)
        white += dc.GetPixel(0, y) == kWhite;
    EXPECT_EQ(white, 7);
}

TEST(DcBlt, BitBltCopiesAndCombines)
{
    CImageDC src(8, 8, 96, RGB(0x12, 0x34, 0x56));
    CImageDC dst(8, 8, 96, RGB(0xFF, 0x00, 0x0F));
    ASSERT_TRUE(dst.BitBlt(0, 0, 4, 4, &src, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.GetPixel(3, 3), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(dst.GetPixel(4, 4), RGB(0xFF, 0x00, 0x0F));
    // The target is a corner that the copy above left alone, so the destination is still the
    // ground colour: 0xFF ^ 0x12 = 0xED, 0x00 ^ 0x34 = 0x34 and 0x0F ^ 0x56 = 0x59.
    ASSERT_TRUE(dst.BitBlt(4, 4, 4, 4, &src, 0, 0, SRCINVERT));
    EXPECT_EQ(dst.GetPixel(5, 5), RGB(0xED, 0x34, 0x59));
    // DSTINVERT needs neither source nor brush. It flips the ground colour FF 00 0F at a place
    // neither blit has touched.
    ASSERT_TRUE(dst.PatBlt(0, 4, 2, 2, DSTINVERT));
    EXPECT_EQ(dst.GetPixel(0, 4), RGB(0x00, 0xFF, 0xF0));
}

TEST(DcBlt, MonochromeConversionsUseTextAndBackgroundColours)
{
    CImageDC colour(4, 1, 96, RGB(10, 20, 30));
    colour.SetPixel(1, 0, RGB(255, 0, 0));
    CDC mono;
    mono.CreateCompatibleDC(&colour);
    CBitmap bits;
    bits.CreateBitmap(4, 1, 1, 1, nullptr);
    mono.SelectObject(&bits);
    // Colour to monochrome: the source background colour becomes white.
    colour.SetBkColor(RGB(255, 0, 0));
    // The match is exact and has nothing to do with brightness: only the pixel equal to the source
    // DC's background colour turns white, and all others turn black.
    ASSERT_TRUE(mono.BitBlt(0, 0, 4, 1, &colour, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.GetPixel(0, 0), kBlack);
    EXPECT_EQ(mono.GetPixel(1, 0), kWhite);
    // Monochrome to colour: black takes the text colour, white the background colour.
    CImageDC out(4, 1);
    // In this direction the colours come from the destination DC, whereas the conversion to
    // monochrome took its background colour from the source DC.
    out.SetTextColor(RGB(1, 2, 3));
    out.SetBkColor(RGB(4, 5, 6));
    ASSERT_TRUE(out.BitBlt(0, 0, 4, 1, &mono, 0, 0, SRCCOPY));
    EXPECT_EQ(out.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(out.GetPixel(1, 0), RGB(4, 5, 6));
}

TEST(DcBlt, StretchBltScalesAndMirrors)
{
    CImageDC src(2, 1);
    src.SetPixel(0, 0, RGB(255, 0, 0));
    src.SetPixel(1, 0, RGB(0, 0, 255));
    CImageDC dst(8, 2);
    // Each source pixel becomes a block four wide and two high: columns 0 to 3 are red and 4 to 7
    // blue.
    ASSERT_TRUE(dst.StretchBlt(0, 0, 8, 2, &src, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.GetPixel(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.GetPixel(7, 0), RGB(0, 0, 255));
    // A negative width runs leftwards from the start column, so the eight columns are 7 down to 0
    // and the first source pixel lands on the right.
    ASSERT_TRUE(dst.StretchBlt(7, 0, -8, 2, &src, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.GetPixel(7, 0), RGB(255, 0, 0));
}

TEST(DcClip, ClippingLimitsOutput)
{
    CImageDC dc(20, 20, 96, kWhite);
    dc.IntersectClipRect(5, 5, 10, 10);
    dc.FillSolidRect(0, 0, 20, 20, kBlack);
    EXPECT_EQ(InkBox(dc, 20, 20, kWhite), CRect(5, 5, 10, 10));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    // Cutting a corner out of a rectangle leaves an L shape, which needs more than one rectangle
    // and is therefore reported as COMPLEXREGION.
    dc.ExcludeClipRect(5, 5, 7, 7);
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_FALSE(dc.PtVisible(6, 6));
    EXPECT_TRUE(dc.PtVisible(8, 6));
    dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(dc.PtVisible(0, 0));
}

// A clip of many rectangles (an ellipse) still limits output when it follows drawing without a
// clip that came after another such clip: the second of two clipped fills stays in its clip.
TEST(DcClip, ComplexClipAfterUnclippedDrawingLimitsOutput)
{
    CImageDC dc(60, 30, 96, kWhite);
    CRgn first, second;
    first.CreateEllipticRgn(0, 0, 20, 20);
    second.CreateEllipticRgn(30, 5, 50, 25);
    dc.SelectClipRgn(&first);
    dc.FillSolidRect(0, 0, 60, 30, kBlack);
    dc.SelectClipRgn(nullptr);
    // This is the unclipped drawing between the two clips. The pixel lies outside both ellipses,
    // so it can't disturb the checks below.
    dc.SetPixel(59, 0, kBlack);
    dc.SelectClipRgn(&second);
    dc.FillSolidRect(0, 0, 60, 30, RGB(0, 0, 255));
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(10, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(40, 15), RGB(0, 0, 255));
    // The points lie between, beside, above and below the ellipses. The last one, (31,6), is
    // inside the second ellipse's bounding box but outside its curve, so it catches a clip that is
    // reduced to its box.
    for (const CPoint& pt : {CPoint(25, 15), CPoint(55, 15), CPoint(40, 2), CPoint(10, 25), CPoint(31, 6)})
        EXPECT_EQ(dc.GetPixel(pt.x, pt.y), kWhite) << pt.x << "," << pt.y;
}

TEST(DcPath, FillPathAndClipPath)
{
    CImageDC dc(20, 20, 96, kWhite);
    dc.BeginPath();
    dc.MoveTo(2, 2);
    dc.LineTo(12, 2);
    dc.LineTo(12, 12);
    dc.LineTo(2, 12);
    dc.CloseFigure();
    dc.EndPath();
    // A count of 0 only asks for the number of points and writes nothing. MoveTo and three LineTo
    // calls give four, and closing the figure accounts for the fifth.
    EXPECT_EQ(dc.GetPath(nullptr, nullptr, 0), 5);
    dc.SelectStockObject(BLACK_BRUSH);
    ASSERT_TRUE(dc.FillPath());
    // Filling a path leaves out its right and bottom boundary: edges at 2 and 12 light pixels 2 to
    // 11.
    EXPECT_EQ(InkBox(dc, 20, 20, kWhite), CRect(2, 2, 12, 12));
    EXPECT_FALSE(dc.FillPath());  // the path is used up

    CImageDC clip(20, 20, 96, kWhite);
    clip.BeginPath();
    clip.Rectangle(4, 4, 9, 9);
    clip.EndPath();
    ASSERT_TRUE(clip.SelectClipPath(RGN_COPY));
    clip.FillSolidRect(0, 0, 20, 20, kBlack);
    // Rectangle enters the path along its outline, whose last column and row are 8 for a right and
    // bottom of 9. The region made from the path leaves out that boundary too, so pixels 4 to 7
    // remain and the box ends at 8.
    EXPECT_EQ(InkBox(clip, 20, 20, kWhite), CRect(4, 4, 8, 8));
}

TEST(DcDevice, CapsOfAnImageDc)
{
    CImageDC dc(640, 480, 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 640);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 480);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_TRUE(dc.GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT);
    EXPECT_FALSE(dc.IsPrinting());
}

// An image DC, however made, answers for its pixels' size and its resolution: 96 dots per inch
// unless it is given another (none, or a resolution of 0, is 96).
TEST(DcDevice, EachWayOfMakingAnImageDcReportsItsSizeAndResolution)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Each row holds a function instead of a finished DC, so the DC is made inside the loop, under
    // the trace that names the row. The functions that capture the image do so by reference, and
    // it outlives them.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CImageDC>()> make;
        int cx, cy, nDpi;
    } rows[] = {
        {"a size", [] { return std::make_unique<CImageDC>(64, 48); }, 64, 48, 96},
        {"a size at 300", [] { return std::make_unique<CImageDC>(64, 48, 300); }, 64, 48, 300},
        {"a size at 0", [] { return std::make_unique<CImageDC>(64, 48, 0); }, 64, 48, 96},
        {"an image", [&image] { return std::make_unique<CImageDC>(image); }, 30, 20, 96},
        {"an image at 200", [&image] { return std::make_unique<CImageDC>(image, 200); }, 30, 20, 200},
        {"an image at 0", [&image] { return std::make_unique<CImageDC>(image, 0); }, 30, 20, 96},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<CImageDC> dc = row.make();
        // Gathered in one vector so that a failure shows all five answers together; separate
        // expectations would report only the wrong ones.
        const std::vector<int> caps = {dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES),
                                       dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                       dc->GetDeviceCaps(BITSPIXEL)};
        EXPECT_EQ(caps, (std::vector<int>{row.cx, row.cy, row.nDpi, row.nDpi, 32}));
    }
}

TEST(DcDevice, MemoryDcAnswersForItsDeviceNotItsBitmap)
{
    // A fresh memory DC holds a 1x1 monochrome bitmap but reports the screen's colour depth.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
}

TEST(DcDevice, AttributeDcAnswersQueries)
{
    CImageDC screen(100, 100, 96);
    CImageDC paper(10, 10, 600);
    // From here on queries and mapping are answered by the 600 dot DC, while setting the mapping
    // mode reaches both.
    screen.SetAttribDC(&paper);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 600);
    screen.SetMapMode(MM_LOMETRIC);  // both DCs change
    EXPECT_EQ(paper.GetMapMode(), MM_LOMETRIC);
    POINT p{254, 0};
    screen.LPtoDP(&p);  // mapped as on paper
    EXPECT_EQ(p.x, 600);
    // The mapping mode stays MM_LOMETRIC after the release; only the resolution behind it changes.
    // The same 254 units, one inch, now give 96 pixels instead of 600.
    screen.ReleaseAttribDC();
    p = POINT{254, 0};
    screen.LPtoDP(&p);
    EXPECT_EQ(p.x, 96);
}

TEST(DcRecording, LogsCallsInLogicalUnits)
{
    CRecordingDC dc;
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    dc.Rectangle(0, 0, 5, 6);
    // Exactly three entries: whatever Rectangle does inside to draw itself must not be logged as
    // further calls.
    ASSERT_EQ(dc.GetCalls().size(), 3u);
    EXPECT_EQ(dc.GetCalls()[0], CString(u"MoveTo(1,2)"));
    EXPECT_EQ(dc.GetCalls()[1], CString(u"LineTo(3,4)"));
    EXPECT_EQ(dc.GetCalls()[2], CString(u"Rectangle(0,0,5,6)"));
    EXPECT_EQ(dc.GetPixel(0, 5), kBlack);  // and it draws
}

TEST(DcDib, DibSectionBitsFollowDrawing)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    bmi.bmiHeader.biHeight = 2;  // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    CBitmap dib;
    void* bits = nullptr;
    ASSERT_TRUE(dib.CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits));
    // The pointer leads into the bitmap's own storage, so it is only valid while the bitmap
    // exists. Nothing here frees it.
    ASSERT_NE(bits, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&dib);
    dc.SetPixel(1, 0, RGB(10, 20, 30));  // top row = last row in memory
    // The bits are read next through the raw pointer, with no DC call in between that could finish
    // pending drawing. GDI asks for a flush before a DIB section's memory is touched directly.
    dc.Flush();
    const auto* b = static_cast<const unsigned char*>(bits);
    const int stride = GdiDibRowBytes(4, 24);
    // Two rows are stored, so the top one starts one stride in. Pixel 1 follows three bytes later
    // in the order blue, green, red: 30, 20, 10.
    EXPECT_EQ(b[stride + 3], 30);
    EXPECT_EQ(b[stride + 4], 20);
    EXPECT_EQ(b[stride + 5], 10);
    // The same column in the bottom row is still zero, so the pixel was neither written to both
    // rows nor stored upside down.
    EXPECT_EQ(b[3], 0);
}

TEST(DcDib, StretchDibitsAndGetDibitsRoundTrip)
{
    const unsigned char rows[2][8] = {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 0, 0, 255, 0, 0}};
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = 2;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    CImageDC dc(2, 2);
    // The result is the number of rows taken from the source, not a true or false value.
    ASSERT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, rows, &bmi, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(255, 0, 0));  // the first stored row is the bottom one
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
    unsigned char out[2][8] = {};
    // The header that described the source now describes the wanted output, so the rows come back
    // bottom first and in the same depth.
    ASSERT_EQ(GetDIBits(&dc, &dc.GetBitmap(), 0, 2, out, &bmi, DIB_RGB_COLORS), 2);
    // The comparison includes the fourth byte of each pixel, so it must return as 0 and not as an
    // opaque alpha of 255.
    EXPECT_EQ(std::memcmp(out, rows, sizeof(rows)), 0);
}

// Every depth read whole from a three by two image, bottom row first: the bits with their row
// padding, and the colour table where there is one (the image's own colours in the order met).
TEST(DcDib, GetDibitsWritesEachDepthWhole)
{
    struct Case {
        int nBits;
        bool bAlpha;  // an image with an alpha channel
        std::vector<unsigned char> bits;
        std::vector<QRgb> table;
    };
    // Numbered from the image's top row, left to right, although the bits are stored bottom row
    // first. That is why the first stored row in the 4 and 8 bit cases holds the indices 3, 4 and
    // 5.
    const std::vector<QRgb> own = {0xFF0000, 0x123456, 0xFFFFFF, 0x000000, 0x808080, 0x0000FF};
    // In the 1 bit case mid grey counts as white, so the bottom row black, grey, blue becomes
    // 0x40. The 16 bit case has five bits a channel: 128 becomes 16, so grey is 0x4210, stored as
    // 0x10, 0x42. Rows are padded to four bytes: three 24 bit pixels take 9 bytes and are stored
    // in 12.
    const Case cases[] = {
        {1, false, {0x40, 0, 0, 0, 0x20, 0, 0, 0}, {0x000000, 0xFFFFFF}},
        {4, false, {0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0}, own},
        {8, false, {3, 4, 5, 0, 0, 1, 2, 0}, own},
        {16, false, {0x00, 0x00, 0x10, 0x42, 0x1F, 0x00, 0, 0, 0x00, 0x7C, 0xCA, 0x08, 0xFF, 0x7F, 0, 0}, {}},
        {24, false, {0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0xFF, 0x00, 0x00, 0, 0, 0,
                     0x00, 0x00, 0xFF, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0, 0, 0}, {}},
        {32, false, {0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0xFF, 0x00, 0x56, 0x34, 0x12, 0x00, 0xFF, 0xFF, 0xFF, 0x00}, {}},
        {32, true, {0x00, 0x00, 0x00, 0xFF, 0x80, 0x80, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0xFF,
                    0x00, 0x00, 0xFF, 0xFF, 0x56, 0x34, 0x12, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nBits << " bits" << (c.bAlpha ? ", alpha" : ""));
        QImage image(3, 2, c.bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        // The one translucent pixel must keep its colour bytes as they are, not scaled by alpha,
        // and carry 0x80 in the fourth byte.
        image.setPixel(1, 0, c.bAlpha ? qRgba(0x12, 0x34, 0x56, 0x80) : qRgb(0x12, 0x34, 0x56));
        image.setPixel(2, 0, qRgb(255, 255, 255));
        image.setPixel(0, 1, qRgb(0, 0, 0));
        image.setPixel(1, 1, qRgb(128, 128, 128));
        image.setPixel(2, 1, qRgb(0, 0, 255));
        CImageDC dc(image);
        // Filled with 0xAB so that a table entry or reserved byte that is never written stands
        // out. Resetting the header below leaves this filling in the table.
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0xAB);
        auto* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
        pInfo->bmiHeader = BITMAPINFOHEADER{};
        pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        pInfo->bmiHeader.biWidth = 3;
        pInfo->bmiHeader.biHeight = 2;
        pInfo->bmiHeader.biPlanes = 1;
        pInfo->bmiHeader.biBitCount = WORD(c.nBits);
        // Filled with 0xCD because the expected bits include the row padding, which must be
        // written as zero and not skipped.
        std::vector<unsigned char> bits(c.bits.size(), 0xCD);
        ASSERT_EQ(GetDIBits(&dc, &dc.GetBitmap(), 0, 2, bits.data(), pInfo, DIB_RGB_COLORS), 2);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(pInfo->bmiHeader.biSizeImage, DWORD(c.bits.size()));
        if (c.table.empty())
            continue;
        const DWORD nEntries = c.nBits == 1 ? 2 : DWORD(1) << c.nBits;
        // The full size of the table is reported, 16 or 256 entries, even though the image has
        // only six colours.
        EXPECT_EQ(pInfo->bmiHeader.biClrUsed, nEntries);
        const auto* table = reinterpret_cast<const RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
        std::vector<QRgb> entries;
        for (DWORD i = 0; i < nEntries; ++i) {
            if (table[i].rgbReserved != 0)
                ADD_FAILURE() << "entry " << i << " has a reserved byte";
            entries.push_back(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) & 0xFFFFFF);
        }
        std::vector<QRgb> expected = c.table;
        // The entries after the image's own colours must be black: in the 4 bit case these are
        // numbers 6 to 15.
        expected.resize(nEntries, 0);
        EXPECT_EQ(entries, expected);
    }
}

// An image of more colours than a 4 or 8 bit table holds is read as each pixel's nearest entry
// of the standard table, red, green and blue counting alike.
TEST(DcDib, GetDibitsOfManyColoursTakesTheNearestEntry)
{
    struct Case {
        int nBits;
        COLORREF cr;
        COLORREF crEntry;
    };
    // The grey 60 shows both parts of the 8 bit table at work: the colour cube offers 51, nine
    // away, while the extra greys offer 62, only two away.
    const Case cases[] = {
        {4, RGB(250, 10, 10), RGB(255, 0, 0)},  {4, RGB(10, 240, 20), RGB(0, 255, 0)},
        {4, RGB(20, 20, 235), RGB(0, 0, 255)},  {4, RGB(200, 190, 185), RGB(192, 192, 192)},
        {8, RGB(250, 10, 10), RGB(255, 0, 0)},  {8, RGB(10, 110, 200), RGB(0, 102, 204)},
        {8, RGB(60, 60, 60), RGB(62, 62, 62)},  {8, RGB(240, 250, 5), RGB(255, 255, 0)},
    };
    for (const Case& c : cases) {
        // 320 colours, the one read at the top left.
        QImage image(20, 16, QImage::Format_RGB32);
        // Red and green steps of 13 and 17 stay within 255 and give every pixel its own colour,
        // which is more than either table can hold.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixel(x, y, qRgb(x * 13, y * 17, 128));
        image.setPixel(0, 0, qRgb(GetRValue(c.cr), GetGValue(c.cr), GetBValue(c.cr)));
        CImageDC dc(image);
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
        pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        pInfo->bmiHeader.biWidth = 20;
        pInfo->bmiHeader.biHeight = -16;  // top-down
        pInfo->bmiHeader.biPlanes = 1;
        pInfo->bmiHeader.biBitCount = WORD(c.nBits);
        std::vector<unsigned char> bits(std::size_t(GdiDibRowBytes(20, c.nBits)) * 16);
        ASSERT_EQ(GetDIBits(&dc, &dc.GetBitmap(), 0, 16, bits.data(), pInfo, DIB_RGB_COLORS), 16);
        // The rows are top-down, so the top left pixel is at the very start. With 4 bits a pixel,
        // the left one of each pair is in the high half of the byte.
        const int nIndex = c.nBits == 4 ? bits[0] >> 4 : bits[0];
        // The colour is looked up in the table that GetDIBits itself returned, so this test
        // doesn't depend on the order of the entries.
        const RGBQUAD& e = reinterpret_cast<const RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER))[nIndex];
        EXPECT_EQ(RGB(e.rgbRed, e.rgbGreen, e.rgbBlue), c.crEntry)
            << c.nBits << " bits, " << std::hex << c.cr << " read as entry " << std::dec << nIndex;
    }
}

// An image of no more colours than a 4 or 8 bit table holds is read with a table of its own
// colours, each pixel exactly; one colour more and the table is the standard one (the sixteen
// colours, or the 6 x 6 x 6 cube and greys).
TEST(DcDib, GetDibitsTakesTheImagesOwnColoursWhileTheTableHoldsThem)
{
    std::vector<QRgb> standard4 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<QRgb> standard8;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                standard8.push_back(qRgb(r * 51, g * 51, b * 51) & 0xFFFFFF);
    // The cube gives 216 entries, and 40 greys fill the table. Dividing by 41 makes them run from
    // 6 to 248, so they don't repeat the black and white already in the cube.
    for (int i = 1; standard8.size() < 256; ++i)
        standard8.push_back(qRgb(i * 255 / 41, i * 255 / 41, i * 255 / 41) & 0xFFFFFF);
    struct Case {
        int nBits, nColours;
    };
    // The pairs sit on both sides of each limit: 16 and 17 colours for 4 bits, 256 and 257 for 8.
    const Case cases[] = {{4, 2}, {4, 16}, {4, 17}, {8, 16}, {8, 256}, {8, 257}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nBits << " bits, " << c.nColours << " colours");
        constexpr int w = 20, h = 16;
        // Red alone separates the first 256 colours. Number 256 repeats the red and green of
        // number 0, but its blue is 100 instead of 0, so it really is a further colour.
        const auto colour = [](int i) { return qRgb(i % 256, 255 - i % 256, (i * 7 + i / 256 * 100) % 256); };
        QImage image(w, h, QImage::Format_RGB32);
        for (int k = 0; k < w * h; ++k)
            image.setPixel(k % w, k / w, colour(k % c.nColours));
        CImageDC dc(image);
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
        pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        pInfo->bmiHeader.biWidth = w;
        pInfo->bmiHeader.biHeight = -h;  // top-down
        pInfo->bmiHeader.biPlanes = 1;
        pInfo->bmiHeader.biBitCount = WORD(c.nBits);
        const int nRow = GdiDibRowBytes(w, c.nBits);
        std::vector<unsigned char> bits(std::size_t(nRow) * h);
        ASSERT_EQ(GetDIBits(&dc, &dc.GetBitmap(), 0, h, bits.data(), pInfo, DIB_RGB_COLORS), h);
        const auto* table = reinterpret_cast<const RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
        std::vector<QRgb> entries;
        for (int i = 0; i < (1 << c.nBits); ++i)
            entries.push_back(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) & 0xFFFFFF);
        // With the standard table the pixels are no longer exact, so only the table is compared,
        // including the order of its entries.
        if (c.nColours > (1 << c.nBits)) {
            EXPECT_EQ(entries, c.nBits == 4 ? standard4 : standard8);
            continue;
        }
        // Collects the numbers of all wrong pixels, so a failure gives one message instead of up
        // to 320.
        std::string apart;
        for (int k = 0; k < w * h; ++k) {
            const unsigned char* row = bits.data() + std::size_t(k / w) * std::size_t(nRow);
            const int x = k % w;
            // Two pixels share a byte at 4 bits: even columns are in the high half, odd ones in
            // the low half.
            const int nIndex = c.nBits == 4 ? (x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4) : row[x];
            if (entries[std::size_t(nIndex)] != (colour(k % c.nColours) & 0xFFFFFF))
                apart += " " + std::to_string(k);
        }
        EXPECT_EQ(apart, "");
    }
}

// Bits combined into a clipped destination by the source operations, drawn twice with other
// bits in between so that nothing of an earlier draw survives into a later one.
TEST(DcDib, StretchDibitsCombinesBitsInsideTheClip)
{
    struct RopCase {
        DWORD rop;
        COLORREF (*expect)(COLORREF s, COLORREF d);
    };
    // A COLORREF can be combined as one number, because AND, OR and XOR carry nothing from one
    // channel into the next.
    const RopCase cases[] = {
        {SRCAND, [](COLORREF s, COLORREF d) { return COLORREF(s & d); }},
        {SRCPAINT, [](COLORREF s, COLORREF d) { return COLORREF(s | d); }},
        {SRCINVERT, [](COLORREF s, COLORREF d) { return COLORREF(s ^ d); }},
    };
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;  // rows without padding: the last one ends the bits
    bmi.bmiHeader.biHeight = -2;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    const int stride = GdiDibRowBytes(4, 24);
    // Both red and blue depend on the pass, so bits left over from the first draw would give wrong
    // colours in the second. Blue, for example, goes from 0x3C to 0x69.
    auto source = [](int x, int y, int pass) { return RGB(40 * x + 7 * pass, 0xF0 >> y, 0x3C ^ (pass * 0x55)); };
    for (const RopCase& c : cases) {
        CImageDC dc(5, 2, 96, RGB(0x5A, 0xC3, 0x0F));
        // One pixel inside the clip differs from the ground, so the result has to be computed from
        // each pixel's own destination.
        dc.SetPixel(1, 1, RGB(0xFF, 0x00, 0x81));
        dc.IntersectClipRect(0, 0, 2, 2);
        COLORREF before[4][2];
        for (int pass = 0; pass < 2; ++pass) {
            // Allocated anew for each pass at exactly two rows, and freed at its end, so the DC
            // can't rely on the bits of an earlier call.
            std::vector<unsigned char> bits(std::size_t(stride) * 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    const COLORREF v = source(x, y, pass);
                    bits[y * stride + 3 * x] = GetBValue(v);
                    bits[y * stride + 3 * x + 1] = GetGValue(v);
                    bits[y * stride + 3 * x + 2] = GetRValue(v);
                }
            // Read again in every pass, since the first draw has already changed the destination
            // that the second one combines with.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    before[x][y] = dc.GetPixel(x, y);
            ASSERT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, bits.data(), &bmi, DIB_RGB_COLORS, c.rop), 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    // The clip ends at column 2, so columns 2 and 3 must keep what they had,
                    // although the source covers them.
                    const COLORREF want = x < 2 ? c.expect(source(x, y, pass), before[x][y]) : before[x][y];
                    EXPECT_EQ(dc.GetPixel(x, y), want) << std::hex << c.rop << " pass " << pass << " at " << x
                                                       << "," << y;
                }
        }
    }
}

TEST(DcDib, MalformedHeadersAreRefused)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // At 32 bits this header claims 40,000,000,000 bytes, more than a 32-bit size can express,
    // while the buffer holds four. The call must refuse it before reading any pixels.
    bmi.bmiHeader.biWidth = 100000;
    bmi.bmiHeader.biHeight = 100000;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    unsigned char px[4] = {};
    CImageDC dc(2, 2);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, px, &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    // One pixel by one fits the buffer, so the depth of 7, which is no DIB depth, is the only
    // reason left to refuse.
    bmi.bmiHeader.biWidth = 1;
    bmi.bmiHeader.biHeight = 1;
    bmi.bmiHeader.biBitCount = 7;
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 1, 1, px, &bmi, DIB_RGB_COLORS, SRCCOPY), 0);
    CBitmap dib;
    EXPECT_FALSE(dib.CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr));
}

}  // namespace
