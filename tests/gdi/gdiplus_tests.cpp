/*
 * Drives the Gdiplus classes through small drawings and checks what comes out: pixels of a Bitmap
 * or a CImageDC, the bytes or a rendering of a written PDF, and pictures saved and loaded again. A
 * frequent pattern draws the same thing by two routes, such as a rectangle and its path, and
 * compares the two images pixel by pixel. A Graphics is usually held in an inner block so that it
 * has ended before the surface is read or the DC is used further. Tests that read a DC with
 * GetPixel first put its mapping and clip back, because GetPixel works in logical coordinates.
 */
#include "dc.h"
#include "gdiplus.h"
#include "imagecodec.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace Gdiplus;

namespace {

QRgb At(const Bitmap& b, int x, int y) { return b.Pixels().pixel(x, y); }

// The tolerance is inclusive and applies to each colour channel by itself, so tol 0 demands the
// exact colour. Alpha is not compared; a test that cares about it has to look at it separately.
bool Near(QRgb c, int r, int g, int b, int tol = 3)
{
    return std::abs(qRed(c) - r) <= tol && std::abs(qGreen(c) - g) <= tol && std::abs(qBlue(c) - b) <= tol;
}

// An opaque white bitmap.
struct White : Bitmap {
    // All bits set is white with full alpha, which reads the same whether the pixels are stored
    // premultiplied or not.
    White(int w, int h) : Bitmap(w, h, PixelFormat32bppARGB) { Pixels().fill(0xFFFFFFFFu); }
};

// Only composes the name and creates no file. The QTemporaryDir deletes its directory when it is
// destroyed, so it has to outlive each use of the returned path.
CString Path(const QTemporaryDir& dir, const char* name) { return CString(dir.filePath(QString::fromLatin1(name)).toStdString()); }

TEST(GdiplusMatrix, OrderAndInverse)
{
    Matrix m;
    m.Rotate(90);
    PointF p(1, 0);
    m.TransformPoints(&p);
    EXPECT_NEAR(p.X, 0, 1e-5);
    EXPECT_NEAR(p.Y, 1, 1e-5);  // clockwise on a y-down surface

    Matrix t;
    t.Translate(10, 0);
    t.Scale(2, 2);  // prepended: scale first, then translate
    PointF q(1, 1);
    t.TransformPoints(&q);
    // The point (1, 1) is scaled to (2, 2) and then moved to (12, 2). With the other order below,
    // x is (1 + 10) * 2 = 22.
    EXPECT_NEAR(q.X, 12, 1e-5);
    EXPECT_NEAR(q.Y, 2, 1e-5);
    Matrix a;
    a.Translate(10, 0);
    a.Scale(2, 2, MatrixOrderAppend);  // translate first, then scale
    PointF r(1, 1);
    a.TransformPoints(&r);
    EXPECT_NEAR(r.X, 22, 1e-5);

    // Invert changes t in place, and q still holds the transformed point (12, 2), so sending it
    // through t again must lead back to (1, 1).
    ASSERT_EQ(t.Invert(), Ok);
    t.TransformPoints(&q);
    EXPECT_NEAR(q.X, 1, 1e-5);
    EXPECT_NEAR(q.Y, 1, 1e-5);
    // The determinant is 0 * 0 - 0 * 0 = 0, so no inverse exists; the translation of (1, 1) does
    // not alter that.
    Matrix singular(0, 0, 0, 0, 1, 1);
    EXPECT_EQ(singular.Invert(), InvalidParameter);
}

TEST(GdiplusPath, ArcAnglesRunClockwise)
{
    GraphicsPath p;
    // The ellipse has its centre at (50, 25) and radii of 50 and 25. Angle 0 is its rightmost
    // point (100, 25), and a quarter turn clockwise with y pointing down ends at the bottom, (50,
    // 50).
    p.AddArc(RectF(0, 0, 100, 50), 0, 90);
    const QPainterPath& q = p.Path();
    const QPointF start(q.elementAt(0).x, q.elementAt(0).y);
    EXPECT_NEAR(start.x(), 100, 0.01);
    EXPECT_NEAR(start.y(), 25, 0.01);
    EXPECT_NEAR(q.currentPosition().x(), 50, 0.01);
    EXPECT_NEAR(q.currentPosition().y(), 50, 0.01);
    RectF b;
    p.GetBounds(&b);
    EXPECT_NEAR(b.GetRight(), 100, 0.01);
    EXPECT_NEAR(b.GetBottom(), 50, 0.01);
    // Four is a valid number of points for one Bezier curve, so here it is the null pointer that
    // is refused. The two points below fail by their count: a chain of curves needs one start
    // point and three more for each curve.
    EXPECT_EQ(p.AddBeziers(static_cast<const PointF*>(nullptr), 4), InvalidParameter);
    const PointF two[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(p.AddBeziers(two, 2), InvalidParameter);
}

TEST(GdiplusGraphics, AlphaBlendsOverTheSurface)
{
    White b(10, 10);
    Graphics g(&b);
    SolidBrush half(Color(128, 255, 0, 0));
    ASSERT_EQ(g.FillRectangle(&half, RectF(0, 0, 10, 10)), Ok);
    // The Graphics is still alive when the pixel is read, so its drawing has to be flushed to the
    // bitmap first.
    g.Flush();
    // Alpha 128 leaves 255 * (255 - 128) / 255 = 127 of the white in green and blue, while red is
    // 255 in both the brush and the surface.
    EXPECT_TRUE(Near(At(b, 5, 5), 255, 127, 127));
}

TEST(GdiplusGraphics, SmoothingModeDecidesAntialiasing)
{
    // Counts the pixels that are neither black nor white. Black on white can yield such greys only
    // where an edge pixel is partly covered, so the count tells whether antialiasing took place.
    auto greys = [](SmoothingMode mode) {
        White b(40, 40);
        {
            Graphics g(&b);
            g.SetSmoothingMode(mode);
            SolidBrush black(Color(0, 0, 0));
            // The fractional origin and odd height keep the outline off the pixel grid, so that an
            // antialiased edge is bound to leave greys.
            g.FillEllipse(&black, RectF(2.3f, 2.3f, 33, 31));
        }
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const int v = qRed(At(b, x, y));
                n += v > 0 && v < 255;
            }
        return n;
    };
    EXPECT_EQ(greys(SmoothingModeHighSpeed), 0);
    EXPECT_GT(greys(SmoothingModeHighQuality), 20);
}

// Solid antialiased rectangles under axis-aligned transforms get the exact share of their edge
// pixels and full colour inside, as the path fill does within rounding; rotated transforms and
// other brushes fill as paths.
TEST(GdiplusGraphics, AlignedRectanglesCoverTheirEdgePixelsExactly)
{
    const SolidBrush black(Color(0, 0, 0));
    const SolidBrush halfRed(Color(128, 255, 0, 0));
    const HatchBrush hatch(HatchStyleCross, Color(0, 0, 255), Color(255, 255, 0));
    const LinearGradientBrush ramp(PointF(8, 0), PointF(22, 0), Color(0, 0, 0), Color(0, 255, 0));
    // The elements are the two rows of the linear part and then the offset. Under scaled, x
    // becomes 2x + 0.3 and y becomes 1.5y - 3.2, so the rectangle r lands on x 20.8..41.8 and y
    // 5.05..23.425, still inside the 48 by 32 bitmap. The other matrix turns by 30 degrees, so its
    // edges are no longer parallel to the axes.
    const Matrix scaled(2.0f, 0, 0, 1.5f, 0.3f, -3.2f), rotated(0.866f, 0.5f, -0.5f, 0.866f, 12, -4);
    // One row is drawn twice by the draw lambda, as a rectangle and as a path. The pointers refer
    // to the locals around the table, and a null world means that no transform is set. A tolerance
    // of 0 is for the rows where both routes have to give identical pixels.
    struct Case {
        const char* name;
        const Brush* brush;
        const Matrix* world;
        int nClip;  // 0 none, 1 a rectangle, 2 an ellipse
        const RectF* rect;
        INT format;
        QRgb background;
        int nTolerance;  // levels per channel from the path fill
    };
    // Puts the same rectangle through FillPath or FillRectangle, with antialiasing on in both
    // cases, so that the route is the only difference between two images.
    auto fill = [](Graphics& g, const Brush* brush, const RectF& r, bool bAsPath) {
        g.SetSmoothingMode(SmoothingModeHighQuality);
        GraphicsPath path;
        path.AddRectangle(r);
        EXPECT_EQ(bAsPath ? g.FillPath(brush, &path) : g.FillRectangle(brush, r), Ok);
    };
    auto draw = [&fill](const Case& c, bool bAsPath) {
        Bitmap b(48, 32, c.format);
        b.Pixels().fill(c.background);
        {
            Graphics g(&b);
            GraphicsPath ellipse;
            ellipse.AddEllipse(RectF(8.5f, 4.5f, 9, 12));
            if (c.nClip == 1)
                g.SetClip(RectF(12.5f, 0, 6, 32));
            else if (c.nClip == 2)
                g.SetClip(&ellipse);
            if (c.world)
                g.SetTransform(c.world);
            fill(g, c.brush, *c.rect, bAsPath);
        }
        // The copy is deep, so the returned image does not depend on the pixels of b, which is
        // destroyed on return.
        return b.Pixels().copy();
    };
    // Gives the largest difference found in one channel of one pixel, alpha included. Both images
    // must have the same size, since b is read at the coordinates of a.
    auto maxDiff = [](const QImage& a, const QImage& b) {
        int d = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        return d;
    };
    const RectF r(10.25f, 5.5f, 10.5f, 12.25f);  // x 10.25..20.75, y 5.5..17.75
    // The same area as r, given from its bottom right corner with negative sizes: 20.75 - 10.5 =
    // 10.25 and 17.75 - 12.25 = 5.5.
    const RectF reversed(20.75f, 17.75f, -10.5f, -12.25f);
    const INT argb = PixelFormat32bppARGB, rgb = PixelFormat24bppRGB;
    const QRgb white = 0xFFFFFFFFu, clear = 0x60FFFFFFu, teal = 0xFF208080u;
    const Case cases[] = {
        {"solid", &black, nullptr, 0, &r, argb, white, 2},
        {"solid on RGB", &black, nullptr, 0, &r, rgb, white, 2},
        {"reversed", &black, nullptr, 0, &reversed, argb, white, 2},
        {"translucent", &halfRed, nullptr, 0, &r, argb, white, 2},
        {"translucent on RGB", &halfRed, nullptr, 0, &r, rgb, teal, 2},
        {"translucent over translucent", &halfRed, nullptr, 0, &r, argb, clear, 2},
        {"scaled", &black, &scaled, 0, &r, rgb, white, 2},
        {"clipped", &black, nullptr, 1, &r, rgb, white, 2},
        {"clipped by an ellipse", &halfRed, nullptr, 2, &r, argb, white, 2},
        {"rotated", &black, &rotated, 0, &r, argb, white, 0},
        {"hatch", &hatch, nullptr, 0, &r, argb, white, 0},
        {"gradient", &ramp, nullptr, 0, &r, rgb, white, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage fast = draw(c, false);
        EXPECT_LE(maxDiff(fast, draw(c, true)), c.nTolerance);
        // The grey values below hold only for opaque black on white with neither transform nor
        // clip, which leaves the rows "solid", "solid on RGB" and "reversed".
        if (c.brush != &black || c.world || c.nClip)
            continue;
        // Exact shares: a quarter of the edge columns and of the bottom row is empty, half of
        // the top row, and the corners multiply the two.
        const struct { int x, y, grey; } px[] = {{15, 10, 0},   {10, 10, 64},  {20, 10, 64},  {15, 5, 128},
                                                 {15, 17, 64},  {10, 5, 159},  {20, 17, 112}, {9, 10, 255},
                                                 {21, 10, 255}, {15, 4, 255},  {15, 18, 255}};
        // Column 10 is covered from 10.25 on, so 0.25 * 255 = 64 of the white stays. At the corner
        // (10, 5) the cover is 0.75 * 0.5 = 0.375, leaving 159, and at (20, 17) it is 0.75 * 0.75
        // = 0.5625, leaving 112.
        for (const auto& p : px)
            EXPECT_NEAR(qRed(fast.pixel(p.x, p.y)), p.grey, 1) << p.x << "," << p.y;
    }
    // On a DC the DC's clip region holds as well.
    auto onDc = [&fill, &black, &r](bool bAsPath) {
        CImageDC dc(48, 32, 96, RGB(255, 255, 255));
        // Right and bottom are exclusive, so drawing can reach columns 0 to 13 and rows 8 to 31
        // only.
        dc.IntersectClipRect(0, 8, 14, 32);
        {
            Graphics g(&dc);
            fill(g, &black, r, bAsPath);
        }
        return dc.GetImage()->copy();
    };
    const QImage fastDc = onDc(false);
    EXPECT_LE(maxDiff(fastDc, onDc(true)), 2);
    // Each of the three points lies inside the rectangle. Only the first is inside the clip too:
    // (12, 6) is above its top at 8 and (15, 10) is to the right of its edge at 14.
    EXPECT_EQ(qRed(fastDc.pixel(12, 10)), 0);
    EXPECT_EQ(qRed(fastDc.pixel(12, 6)), 255);
    EXPECT_EQ(qRed(fastDc.pixel(15, 10)), 255);
}

TEST(GdiplusBrushes, LinearGradientRunsBetweenTheColours)
{
    // An odd width gives the gradient a middle pixel: column 50 has its centre at 50.5 of 101,
    // exactly half way between the two colours.
    White b(101, 10);
    {
        Graphics g(&b);
        LinearGradientBrush lin(RectF(0, 0, 101, 10), Color(255, 0, 0), Color(0, 0, 255), LinearGradientModeHorizontal);
        g.FillRectangle(&lin, RectF(0, 0, 101, 10));
    }
    EXPECT_TRUE(Near(At(b, 0, 5), 255, 0, 0, 4));
    EXPECT_TRUE(Near(At(b, 100, 5), 0, 0, 255, 4));
    EXPECT_TRUE(Near(At(b, 50, 5), 127, 0, 127, 6));

    // A triangular blend is the first colour at both ends and the second in the middle.
    White v(10, 101);
    {
        Graphics g(&v);
        LinearGradientBrush lin(RectF(0, 0, 10, 101), Color(0, 0, 0), Color(255, 255, 255), LinearGradientModeVertical);
        // A factor is the share of the second colour at the position of the same index. The
        // positions run from 0 to 1 and both arrays need the length passed to SetBlend.
        const REAL factors[] = {0, 1, 0};
        const REAL positions[] = {0, 0.5f, 1};
        lin.SetBlend(factors, positions, 3);
        g.FillRectangle(&lin, RectF(0, 0, 10, 101));
    }
    // The centre of row 1 is at 1.5 / 101 = 0.015 of the height, where the factor is about 0.03
    // and the grey about 8. Row 99 mirrors it, and row 50 lies on the peak.
    EXPECT_LT(qRed(At(v, 5, 1)), 12);
    EXPECT_GT(qRed(At(v, 5, 50)), 243);
    EXPECT_LT(qRed(At(v, 5, 99)), 12);
}

TEST(GdiplusBrushes, PathGradientFromCentreToSurround)
{
    White b(60, 60);
    {
        Graphics g(&b);
        GraphicsPath ellipse;
        ellipse.AddEllipse(RectF(0, 0, 60, 60));
        PathGradientBrush pg(&ellipse);
        pg.SetCenterColor(Color(255, 255, 255));
        const Color surround[] = {Color(0, 0, 0)};
        // SetSurroundColors takes the count by pointer, so it needs a variable. A single colour
        // serves for the whole outline.
        INT n = 1;
        ASSERT_EQ(pg.SetSurroundColors(surround, &n), Ok);
        g.FillPath(&pg, &ellipse);
    }
    // The pixel is less than one unit from the centre of a radius of 30, so it is nearly white.
    // Row 1 below is about 28.5 units away, which leaves roughly 5 percent of the centre colour.
    EXPECT_GT(qRed(At(b, 30, 30)), 230);
    EXPECT_LT(qRed(At(b, 30, 1)), 40);
    EXPECT_EQ(At(b, 1, 1) & 0xFFFFFF, 0xFFFFFFu);  // outside the ellipse
}

TEST(GdiplusBrushes, HatchBrushUsesForeAndBackColours)
{
    White b(16, 16);
    {
        Graphics g(&b);
        HatchBrush h(HatchStyleHorizontal, Color(255, 0, 0), Color(0, 0, 255));
        g.FillRectangle(&h, RectF(0, 0, 16, 16));
    }
    int fore = 0, back = 0;
    for (int y = 0; y < 16; ++y) {
        // A tolerance of 0 means that a mixed colour counts for neither side, so the two sums
        // reach 16 only if every row has exactly one of the brush colours.
        fore += Near(At(b, 3, y), 255, 0, 0, 0);
        back += Near(At(b, 3, y), 0, 0, 255, 0);
    }
    // The horizontal hatch repeats every 8 rows with one row in the fore colour, which makes 2 of
    // 16 rows fore and 14 back.
    EXPECT_EQ(fore, 2);
    EXPECT_EQ(back, 14);
    // Every style below HatchStyleTotal must have a pattern, so a style added without one stops
    // here. The value 60 below lies past the last style and must be refused by the constructor.
    for (int s = 0; s < HatchStyleTotal; ++s)
        ASSERT_NE(HatchBrush::Pattern(HatchStyle(s)), nullptr);
    EXPECT_EQ(HatchBrush(HatchStyle(60), Color()).GetLastStatus(), InvalidParameter);
}

TEST(GdiplusGraphics, DrawsInTheLogicalUnitsOfTheDc)
{
    CImageDC dc(100, 100, 96, RGB(255, 255, 255));
    // The anisotropic mode has to come before the extents, since GDI ignores new extents in fixed
    // modes such as MM_TEXT. Ten logical units then become 20 pixels, shifted by 10, so the square
    // 0..10 covers the device pixels 10 to 29.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(20, 20);
    dc.SetViewportOrg(10, 10);
    {
        Graphics g(&dc);
        g.SetPageUnit(UnitPixel);
        SolidBrush red(Color(255, 0, 0));
        g.FillRectangle(&red, RectF(0, 0, 10, 10));
    }
    // GetPixel takes logical coordinates, so the mapping is returned to one unit per pixel before
    // device pixels are looked up.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(29, 29), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(9, 9), RGB(255, 255, 255));
}


// Aliased rectangles on an image take the very pixels the path fill of the same rectangles
// takes, at fractional edges, under a scaling mapping and inside the DC's clip region.
TEST(GdiplusGraphics, AliasedRectanglesTakeThePathFillsPixels)
{
    // The list mixes fractional edges, an edge exactly on a pixel centre (10.5), a sliver that
    // misses the pixel centres at scale 1 (20.2 to 20.5), a rectangle on whole pixels, and one
    // that reaches over the sides and the bottom of the surface.
    const RectF rects[] = {{1.3f, 2.6f, 7.45f, 3.5f}, {10.5f, 0.2f, 0.8f, 9.9f}, {12.7f, 4.49f, 3.31f, 5.02f},
                           {3.0f, 9.0f, 2.0f, 2.0f},    {20.2f, 1.1f, 0.3f, 0.3f},  {2.5f, 20.5f, 3.0f, 3.0f},
                           {30.5f, 2.0f, 1.0f, 1.5f},   {-4.0f, 30.0f, 90.0f, 20.0f}};
    // The four cases combine two switches: odd numbers scale by 3, and numbers from 2 on add the
    // clip region.
    for (int nCase = 0; nCase < 4; ++nCase) {
        const int nScale = nCase % 2 == 0 ? 1 : 3;
        const bool bClip = nCase >= 2;
        SCOPED_TRACE(nCase);
        QImage images[2];
        // Way 0 fills one path holding the rectangles and way 1 passes them to FillRectangles.
        // Each gets a fresh DC set up identically, so only the route differs.
        for (int nWay = 0; nWay < 2; ++nWay) {
            CImageDC dc(80, 40, 96, RGB(255, 255, 255));
            if (bClip) {
                // A region of several rectangles, in device pixels.
                dc.IntersectClipRect(2, 1, 70, 36);
                // The hole lies wholly inside the clip, so it can't be described by one rectangle.
                // Both clip calls come before the mapping is set, which is why their numbers are
                // device pixels.
                dc.ExcludeClipRect(11, 3, 14, 33);
            }
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(10, 10);
            dc.SetViewportExt(10 * nScale, 10 * nScale);
            {
                Graphics g(&dc);
                g.SetPageUnit(UnitPixel);
                SolidBrush black(Color(0, 0, 0));
                if (nWay == 0) {
                    // Winding keeps an area filled where rectangles overlap, as filling them one
                    // after another does; the alternate mode would cut it out again.
                    GraphicsPath path(FillModeWinding);
                    for (const RectF& r : rects)
                        path.AddRectangle(r);
                    g.FillPath(&black, &path);
                } else {
                    g.FillRectangles(&black, rects, static_cast<INT>(std::size(rects)));
                }
            }
            images[nWay] = dc.GetImage()->copy();
        }
        for (int y = 0; y < images[0].height(); ++y)
            for (int x = 0; x < images[0].width(); ++x)
                ASSERT_EQ(images[0].pixel(x, y), images[1].pixel(x, y)) << x << ", " << y;
    }
}

// A rectangle reaching far past the page is filled as its path is, aliased or not, alone or
// among others: none is left out.
TEST(GdiplusGraphics, FarRectanglesAreFilledAsTheirPath)
{
    // The right edge is at about 1e10 and the left at -1e10, both beyond the range of a 32-bit
    // integer, so coordinates can't simply be rounded to int. The rows covered are 4 to 9.
    const RectF far(-1e10f, 4.0f, 2e10f, 6.0f);
    const RectF rects[] = {{2.0f, 14.0f, 5.0f, 3.0f}, far};
    for (const SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
        for (const INT count : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "smoothing " << mode << ", " << count << " rectangles");
            // A count of 1 has to pick the far rectangle, the second in the array; a count of 2
            // starts at the ordinary one and includes both.
            const RectF* first = count == 1 ? &rects[1] : rects;
            QImage images[2];
            for (int nWay = 0; nWay < 2; ++nWay) {
                CImageDC dc(20, 20, 96, RGB(255, 255, 255));
                {
                    Graphics g(&dc);
                    g.SetPageUnit(UnitPixel);
                    g.SetSmoothingMode(mode);
                    SolidBrush black(Color(0, 0, 0));
                    if (nWay == 0) {
                        GraphicsPath path(FillModeWinding);
                        for (INT i = 0; i < count; ++i)
                            path.AddRectangle(first[i]);
                        g.FillPath(&black, &path);
                    } else {
                        ASSERT_EQ(g.FillRectangles(&black, first, count), Ok);
                    }
                }
                images[nWay] = dc.GetImage()->copy();
            }
            // Without this check two blank images would compare as equal and the test would pass
            // with nothing drawn.
            EXPECT_EQ(images[0].pixel(10, 6), qRgb(0, 0, 0));  // the path covers the row
            for (int y = 0; y < images[0].height(); ++y)
                for (int x = 0; x < images[0].width(); ++x)
                    ASSERT_EQ(images[0].pixel(x, y), images[1].pixel(x, y)) << x << ", " << y;
        }
    }
}

// A picture drawn on many places of a PDF document is stored in it once.
TEST(GdiplusGraphics, RepeatedPictureIsStoredOnceInAPdf)
{
    QTemporaryDir dir;
    const CString strPdf = Path(dir, "pictures.pdf");
    Bitmap picture(40, 30, PixelFormat32bppARGB);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixel(x, y, Color(255, BYTE(x * 6), BYTE(y * 8), 90));
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(strPdf, 2100, 2970, 300));
        dc.StartDoc(u"pictures");
        // Two pages with four places each make eight drawings, so the file shows whether the
        // picture is shared within a page as well as across pages.
        for (int nPage = 0; nPage < 2; ++nPage) {
            dc.StartPage();
            Graphics g(&dc);
            for (int i = 0; i < 4; ++i)
                g.DrawImage(&picture, RectF(REAL(50 + i * 200), 100, 160, 120));
            dc.EndPage();
        }
        dc.EndDoc();
    }
    QFile f(QString::fromStdString(strPdf.ToUtf8()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An image object names its subtype in its dictionary, outside the compressed stream data, so
    // searching the raw bytes counts the stored images.
    EXPECT_EQ(f.readAll().count("/Subtype /Image"), 1);
}

// Rectangles filled on a PDF page are filled only: the pen of the line drawn before does not
// outline them.
TEST(GdiplusGraphics, RectanglesFilledInAPdfHaveNoOutline)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        GTEST_SKIP() << "no pdftoppm";
    QTemporaryDir dir;
    const CString strPdf = Path(dir, "rects.pdf");
    {
        CPdfDC dc;
        // The resolution of 72 matches the "-r 72" given to pdftoppm below, so a unit drawn here
        // is one pixel of the rendered page and the same coordinates can be used for both.
        ASSERT_TRUE(dc.Create(strPdf, 2100, 2970, 72));
        dc.StartDoc(u"rects");
        dc.StartPage();
        {
            Graphics g(&dc);
            Pen red(Color(255, 0, 0), 10);
            g.DrawLine(&red, 20, 20, 80, 20);
            SolidBrush blue(Color(0, 0, 255));
            const RectF rects[] = {RectF(100, 100, 100, 60), RectF(250, 100, 80, 80)};
            ASSERT_EQ(g.FillRectangles(&blue, rects, 2), Ok);
        }
        dc.EndPage();
        dc.EndDoc();
    }
    QProcess p;
    // With -singlefile the tool adds no page number to the output name, so the result is page.png.
    p.start(tool, {"-r", "72", "-png", "-singlefile", dir.filePath("rects.pdf"), dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Converting a null image gives a null image again, so the check on the next line still
    // catches a missing or unreadable file.
    const QImage page = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(page.pixel(50, 20), 255, 0, 0, 40));
    EXPECT_TRUE(Near(page.pixel(150, 130), 0, 0, 255, 40));
    // The scanned area encloses both blue rectangles with a margin of 10 pixels. An outline by the
    // pen of width 10 would reach 5 pixels outwards and be counted, while the red line itself,
    // around y 20, is well above the area.
    int nRed = 0;
    for (int y = 90; y < 190; ++y)
        for (int x = 90; x < 340; ++x)
            nRed += qRed(page.pixel(x, y)) > 128 && qGreen(page.pixel(x, y)) < 128;
    EXPECT_EQ(nRed, 0);
}

// The DC's clip is in device pixels whatever its mapping: a scaled and moved mapping (as a
// printer's) must not move or scale the clip with the drawing.
TEST(GdiplusGraphics, DcClipStaysInDevicePixelsUnderTheMapping)
{
    for (SmoothingMode mode : {SmoothingModeHighSpeed, SmoothingModeHighQuality}) {
        SCOPED_TRACE(static_cast<int>(mode));
        CImageDC dc(120, 120, 96, RGB(255, 255, 255));
        CRgn clip;
        clip.CreateRectRgn(40, 30, 90, 80);
        // The region is selected while the mapping is still the default one, and it covers the
        // device pixels 40 to 89 across and 30 to 79 down. The mapping set next must leave it
        // there.
        dc.SelectClipRgn(&clip);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(10, 10);
        dc.SetViewportExt(25, 25);
        dc.SetWindowOrg(4, 0);
        dc.SetViewportOrg(-6, 5);
        {
            Graphics g(&dc);
            g.SetPageUnit(UnitPixel);
            g.SetSmoothingMode(mode);
            SolidBrush black(Color(0, 0, 0));
            GraphicsPath path;
            // Device x is (x - 4) * 2.5 - 6 and device y is y * 2.5 + 5, so the rectangle spans
            // -16..134 by 0..150. That is more than the whole surface, so the clip alone decides
            // which pixels turn black.
            path.AddRectangle(RectF(0, -2, 60, 60));
            g.FillPath(&black, &path);
            g.FillRectangle(&black, RectF(0, -2, 60, 60));
        }
        // The clip goes too, because GDI's GetPixel gives no colour for a point outside the clip
        // region, and the outside points are checked below.
        dc.SelectClipRgn(nullptr);
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        // The first two points are the first and last pixel inside the clip; the other four lie
        // one pixel beyond its left, right, top and bottom edges.
        EXPECT_EQ(dc.GetPixel(40, 30), RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(89, 79), RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(39, 50), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetPixel(90, 50), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetPixel(60, 29), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetPixel(60, 80), RGB(255, 255, 255));
    }
}
// The DC's clip of many rectangles, taken by a Graphics, bounds its drawing also after the DC
// drew without a clip in between.
TEST(GdiplusGraphics, DcEllipseClipBoundsTheGraphicsAfterUnclippedDcDrawing)
{
    CImageDC dc(60, 30, 96, RGB(255, 255, 255));
    CRgn ellipse;
    ellipse.CreateEllipticRgn(30, 5, 50, 25);
    dc.SelectClipRgn(&ellipse);
    SolidBrush black(Color(0, 0, 0)), blue(Color(0, 0, 255));
    {
        Graphics g(&dc);
        g.SetPageUnit(UnitPixel);
        g.FillRectangle(&black, RectF(0, 0, 60, 30));
        // The Graphics took the ellipse while it was selected. Removing it from the DC and drawing
        // unclipped must not release the blue fill that follows from the ellipse.
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 0));
        g.FillRectangle(&blue, RectF(0, 0, 60, 30));
    }
    EXPECT_EQ(dc.GetPixel(40, 15), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    // The last point, (31, 6), is inside the bounding box of the ellipse but outside the curve: it
    // is 9 off the centre (40, 15) both ways, and 81 + 81 is more than 10 squared. A clip reduced
    // to its box would fail there.
    for (const CPoint& pt : {CPoint(25, 15), CPoint(55, 15), CPoint(40, 2), CPoint(10, 25), CPoint(31, 6)})
        EXPECT_EQ(dc.GetPixel(pt.x, pt.y), RGB(255, 255, 255)) << pt.x << "," << pt.y;
}

// A Graphics keeps its clip on the painter between its drawings; the DC's own drawing in
// between, under a clip of its own, neither widens it nor is narrowed by it, and the DC's clip
// changed back to the one it had is still the clip of its drawing afterwards.
TEST(GdiplusGraphics, ClipsOfGraphicsAndDcEachHoldTheirOwnDrawing)
{
    CImageDC dc(60, 40, 96, RGB(255, 255, 255));
    CRgn left, right;
    left.CreateRectRgn(0, 0, 30, 40);
    right.CreateRectRgn(30, 0, 60, 40);
    dc.SelectClipRgn(&left);
    SolidBrush black(Color(0, 0, 0));
    GraphicsPath all;
    all.AddRectangle(RectF(0, 0, 60, 40));
    {
        Graphics g(&dc);
        g.SetPageUnit(UnitPixel);
        // Within the DC's left half this narrows the Graphics to 20 by 20, the only area that
        // either black fill may reach.
        g.SetClip(RectF(0, 0, 20, 20));
        g.FillPath(&black, &all);
        dc.SelectClipRgn(&right);
        dc.FillSolidRect(0, 30, 60, 10, RGB(0, 0, 255));
        g.FillPath(&black, &all);
        // The same region is chosen again after the Graphics has drawn under its own clip, so the
        // green band checks that the DC's clip is really in force and not merely remembered as
        // set.
        dc.SelectClipRgn(&right);
        dc.FillSolidRect(0, 20, 60, 5, RGB(0, 255, 0));
    }
    // Nothing is drawn between these two calls, so the red band has to follow the last choice, the
    // left half, although the DC's previous drawing was under the right one.
    dc.SelectClipRgn(&right);
    dc.SelectClipRgn(&left);
    dc.FillSolidRect(0, 25, 60, 5, RGB(255, 0, 0));
    dc.SelectClipRgn(&right);
    dc.FillSolidRect(0, 0, 60, 5, RGB(255, 0, 255));
    dc.SelectClipRgn(nullptr);
    // Bands of 60 pixels are cut to the half selected for them: blue, green and magenta appear
    // only from x 30 on, red only before it. The white points between them show where a clip of
    // the other side would have let a colour through.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(25, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 35), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 35), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(40, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(25, 22), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 22), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(25, 27), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(40, 27), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(40, 2), RGB(255, 0, 255));
}

// The DC's clip chosen while a Graphics was on it holds for the DC's drawing after the Graphics
// ended, though the painter had the clip of the Graphics' start back.
TEST(GdiplusGraphics, TheDcClipChosenUnderAGraphicsHoldsAfterIt)
{
    CImageDC dc(60, 40, 96, RGB(255, 255, 255));
    CRgn left, right;
    left.CreateRectRgn(0, 0, 30, 40);
    right.CreateRectRgn(30, 0, 60, 40);
    dc.SelectClipRgn(&left);
    {
        Graphics g(&dc);
        dc.SelectClipRgn(&right);
        dc.FillSolidRect(0, 0, 60, 5, RGB(0, 0, 255));
    }
    // No region is selected again here, so this fill relies on the choice made during the
    // Graphics. Had the left half come back with the painter's earlier state, the green would show
    // at x 10 and not at x 40.
    dc.FillSolidRect(0, 10, 60, 5, RGB(0, 255, 0));
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(40, 2), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(10, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 12), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 12), RGB(255, 255, 255));
}

TEST(GdiplusGraphics, ClipAndImageAttributes)
{
    Bitmap src(4, 1, PixelFormat32bppARGB);
    src.SetPixel(0, 0, Color(0, 0, 0));
    src.SetPixel(1, 0, Color(1, 1, 1));
    src.SetPixel(2, 0, Color(2, 2, 2));
    src.SetPixel(3, 0, Color(200, 0, 0));
    White dst(4, 1);
    {
        Graphics g(&dst);
        ImageAttributes attr;
        // Both ends of the key range are inclusive, so the pixels 0 and 1 become transparent and 2
        // stays. Pixel 3 has green and blue within the range but red at 200, so it shows that
        // every channel must match.
        attr.SetColorKey(Color(0, 0, 0), Color(1, 1, 1));
        // Nearest neighbour keeps each source pixel unmixed; blending with a neighbour would
        // change the exact values compared below.
        g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        g.DrawImage(&src, RectF(0, 0, 4, 1), 0, 0, 4, 1, UnitPixel, &attr);
    }
    EXPECT_EQ(At(dst, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(dst, 1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(Near(At(dst, 2, 0), 2, 2, 2, 0));
    EXPECT_TRUE(Near(At(dst, 3, 0), 200, 0, 0, 0));

    White clip(20, 20);
    {
        Graphics g(&clip);
        g.SetClip(RectF(5, 5, 5, 5));
        SolidBrush black(Color(0, 0, 0));
        g.FillRectangle(&black, RectF(0, 0, 20, 20));
    }
    EXPECT_EQ(At(clip, 4, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(At(clip, 6, 6) & 0xFFFFFF, 0u);
}

// Each change of the clip holds from the next drawing on, after drawings under the clip before:
// the whole picture of a sequence of fills in black and red between clip changes.
TEST(GdiplusGraphics, EachClipChangeHoldsFromTheNextDrawing)
{
    using Fill = std::pair<RectF, char>;
    // A row's run function changes the clip and calls the passed fill with 'K' for black or 'R'
    // for red. The want list is painted in order on a white grid, a later rectangle replacing an
    // earlier one, and '.' puts white back.
    const struct {
        const char* name;
        std::function<void(Graphics&, const std::function<void(char)>&)> run;
        std::vector<Fill> want;  // in order, on white
    } rows[] = {
        {"reset after a clip",
         [](Graphics& g, const auto& fill) {
             g.SetClip(RectF(5, 5, 5, 5));
             fill('K');
             g.ResetClip();
             fill('R');
         },
         {{RectF(0, 0, 20, 20), 'R'}}},
        {"an infinite region replacing a clip",
         [](Graphics& g, const auto& fill) {
             g.SetClip(RectF(5, 5, 5, 5));
             fill('K');
             // A Region made without arguments is infinite, so replacing the clip with it has the
             // same effect as a reset.
             Region all;
             g.SetClip(&all, CombineModeReplace);
             fill('R');
         },
         {{RectF(0, 0, 20, 20), 'R'}}},
        {"a clip replaced",
         [](Graphics& g, const auto& fill) {
             g.SetClip(RectF(0, 0, 10, 10));
             fill('K');
             g.SetClip(RectF(10, 10, 10, 10), CombineModeReplace);
             fill('R');
         },
         {{RectF(0, 0, 10, 10), 'K'}, {RectF(10, 10, 10, 10), 'R'}}},
        {"a clip narrowed",
         [](Graphics& g, const auto& fill) {
             g.SetClip(RectF(0, 0, 10, 10));
             fill('K');
             // The overlap of 0..10 and 5..15 is 5..10 in both directions, so the red square is 5
             // wide even though the given rectangle is 10 wide.
             g.SetClip(RectF(5, 5, 10, 10), CombineModeIntersect);
             fill('R');
         },
         {{RectF(0, 0, 10, 10), 'K'}, {RectF(5, 5, 5, 5), 'R'}}},
        {"a clip widened",
         [](Graphics& g, const auto& fill) {
             g.SetClip(RectF(0, 0, 10, 10));
             fill('K');
             g.SetClip(RectF(10, 0, 5, 20), CombineModeUnion);
             fill('R');
         },
         {{RectF(0, 0, 10, 10), 'R'}, {RectF(10, 0, 5, 20), 'R'}}},
        {"a rectangle excluded",
         [](Graphics& g, const auto& fill) {
             // No clip was set before, so the rectangle is taken out of an unlimited one. The
             // expected picture is therefore all black with a white square punched into it.
             g.SetClip(RectF(5, 5, 10, 10), CombineModeExclude);
             fill('K');
         },
         {{RectF(0, 0, 20, 20), 'K'}, {RectF(5, 5, 10, 10), '.'}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        White b(20, 20);
        {
            Graphics g(&b);
            SolidBrush black(Color(0, 0, 0)), red(Color(255, 0, 0));
            // The fill always covers the whole bitmap, so the shape of what appears comes from the
            // clip alone.
            row.run(g, [&](char c) { g.FillRectangle(c == 'K' ? &black : &red, RectF(0, 0, 20, 20)); });
        }
        // The grid of results starts as '?' and the expected one as white. A colour other than
        // pure white, black or red also becomes '?', so a blended edge pixel is a mismatch.
        std::vector<std::string> got(20, std::string(20, '?')), want(20, std::string(20, '.'));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb c = At(b, x, y) & 0xFFFFFF;
                got[std::size_t(y)][std::size_t(x)] = c == 0xFFFFFF ? '.' : c == 0 ? 'K' : c == 0xFF0000 ? 'R' : '?';
            }
        for (const Fill& f : row.want)
            for (int y = int(f.first.Y); y < int(f.first.Y + f.first.Height); ++y)
                for (int x = int(f.first.X); x < int(f.first.X + f.first.Width); ++x)
                    want[std::size_t(y)][std::size_t(x)] = f.second;
        EXPECT_EQ(got, want);
    }
}

TEST(GdiplusText, FontsFromFamiliesAndStrings)
{
    FontFamily arial(u"Arial");
    EXPECT_TRUE(arial.IsAvailable());
    // A family counts as available when it is mapped to an installed substitute, so this needs
    // Liberation Sans on the machine running the test.
    EXPECT_EQ(arial.GetMapped(), CString(u"Liberation Sans"));
    FontFamily none(u"No Such Family");
    EXPECT_FALSE(none.IsAvailable());
    // A font made from an unavailable family object carries the error, and drawing with it returns
    // the same status further down. A font made directly from an unknown name is accepted instead
    // and falls back.
    Font missing(&none, 12);
    EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);

    White b(200, 60);
    Graphics g(&b);
    Font f(u"Arial", 20, FontStyleRegular, UnitPixel);
    ASSERT_EQ(f.GetLastStatus(), Ok);
    RectF box;
    // A length of -1 takes the text up to its terminating zero, and the empty layout rectangle
    // sets no limit on the width or height.
    ASSERT_EQ(g.MeasureString(u"Hello", -1, &f, RectF(), nullptr, &box), Ok);
    EXPECT_GT(box.Width, 30);
    EXPECT_LT(box.Width, 80);
    // The line spacing of this face is about 1.15 times its size, which gives 23 for 20 pixels.
    EXPECT_NEAR(box.Height, 23, 3);
    SolidBrush black(Color(0, 0, 0));
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    ASSERT_EQ(g.DrawString(u"Hi", -1, &f, RectF(0, 0, 200, 60), &centred, &black), Ok);
    EXPECT_EQ(g.DrawString(u"Hi", -1, &missing, RectF(0, 0, 200, 60), &centred, &black), FontFamilyNotFound);
    // By name, a face that is not installed is drawn in the generic face.
    Font byName(u"No Such Family", 20, FontStyleRegular, UnitPixel);
    ASSERT_EQ(byName.GetLastStatus(), Ok);
    EXPECT_EQ(byName.GetFamilyName(), CString(u"DejaVu Sans"));
    White fallback(200, 60);
    Graphics gf(&fallback);
    EXPECT_EQ(gf.DrawString(u"Hi", -1, &byName, RectF(0, 0, 200, 60), &centred, &black), Ok);
    const QImage& drawn = fallback.Pixels();
    // Every byte of the untouched white bitmap is 255, so a single byte below 128 proves that
    // something dark was drawn.
    EXPECT_NE(std::count_if(drawn.constBits(), drawn.constBits() + drawn.sizeInBytes(), [](uchar c) { return c < 128; }), 0);
}

// Text, laid out or placed character by character, is drawn smooth unless the single-bit hint
// asks otherwise, whatever the smoothing mode.
TEST(GdiplusText, TheRenderingHintDecidesWhetherTextIsSmooth)
{
    struct Case {
        TextRenderingHint hint;
        SmoothingMode smoothing;
        bool smooth;
    };
    const Case cases[] = {{TextRenderingHintSystemDefault, SmoothingModeHighSpeed, true},
                          {TextRenderingHintAntiAlias, SmoothingModeHighSpeed, true},
                          {TextRenderingHintSingleBitPerPixel, SmoothingModeHighSpeed, false},
                          {TextRenderingHintSingleBitPerPixel, SmoothingModeHighQuality, false}};
    const Font f(u"Arial", 20, FontStyleRegular, UnitPixel);
    const SolidBrush black(Color(0, 0, 0));
    // These are baseline positions for the placed characters, so y 28 leaves room above for the 20
    // pixel letters in the 40 pixel bitmap.
    const PointF at[2] = {{2, 28}, {30, 28}};
    for (const Case& c : cases)
        for (const bool bPlaced : {false, true}) {
            SCOPED_TRACE(std::to_string(c.hint) + (bPlaced ? " placed" : " laid out"));
            White b(80, 40);
            {
                Graphics g(&b);
                g.SetSmoothingMode(c.smoothing);
                g.SetTextRenderingHint(c.hint);
                if (bPlaced)
                    ASSERT_EQ(g.DrawDriverString(u"Wg", 2, &f, &black, at, DriverStringOptionsCmapLookup, nullptr), Ok);
                else
                    ASSERT_EQ(g.DrawString(u"Wg", -1, &f, RectF(0, 0, 80, 40), nullptr, &black), Ok);
            }
            int inked = 0, greys = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 80; ++x) {
                    const int v = qRed(At(b, x, y));
                    inked += v < 255;
                    greys += v > 0 && v < 255;
                }
            // Text that was never drawn would have no greys either and pass as unsmoothed, so a
            // minimum of ink is required first.
            EXPECT_GT(inked, 40);
            if (c.smooth)
                EXPECT_GT(greys, 10);
            else
                EXPECT_EQ(greys, 0);
        }
}

// Characters placed one by one take the pixels that each drawn alone as text takes: plain
// letters through their glyphs, marks, other scripts and decorated fonts through the layout.
// With realized advances only the first position counts, each next character after the last.
TEST(GdiplusText, DriverStringTakesThePixelsOfEachCharacterDrawnAsText)
{
    struct Case {
        const char16_t* face;
        INT style;
        REAL size, zoom;
        const char16_t* text;
        bool bRealized;
    } cases[] = {
        {u"DejaVu Sans", FontStyleRegular, 14, 1, u"A-1000070 Zy8", false},
        {u"Liberation Serif", FontStyleBold, 11.5f, 2.5f, u"Name (42) \u00e9\u00df\u03a9\u0436", false},
        {u"DejaVu Sans Mono", FontStyleItalic, 9, 3, u"e\u0301x\u4e2d7|", false},
        {u"DejaVu Sans", FontStyleUnderline, 16, 1.5f, u"Ul_9", false},
        {u"DejaVu Sans", FontStyleRegular, 14, 2, u"Wavy 10\u00e9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // Counts UTF-16 units. Each unit is later drawn as one QChar, so the texts must avoid
        // characters that need a surrogate pair.
        const int n = static_cast<int>(std::char_traits<char16_t>::length(c.text));
        std::vector<PointF> at;
        // The steps of 11.7 and the three baselines 17.6, 17.85 and 18.1 put the characters at
        // changing fractions of a pixel, so rounding a position to whole pixels would show as a
        // difference.
        for (int i = 0; i < n; ++i)
            at.emplace_back(3.3f + 11.7f * static_cast<float>(i), 17.6f + 0.25f * static_cast<float>(i % 3));
        White b(560, 90);
        // Taken before anything is drawn, so the reference starts with the same format, size and
        // white ground as the bitmap under test.
        QImage want = b.Pixels().copy();
        {
            Graphics g(&b);
            g.SetPageUnit(UnitPixel);
            g.ScaleTransform(c.zoom, c.zoom);
            Font f(c.face, c.size, c.style, UnitPixel);
            ASSERT_EQ(f.GetLastStatus(), Ok);
            SolidBrush ink(Color(20, 30, 200));
            // With CmapLookup the string holds characters and not glyph indices.
            const INT flags = DriverStringOptionsCmapLookup | (c.bRealized ? DriverStringOptionsRealizedAdvance : 0);
            ASSERT_EQ(g.DrawDriverString(c.text, n, &f, &ink, at.data(), flags, nullptr), Ok);
        }
        {
            QFont font(QString::fromUtf16(c.face));
            // Qt takes a pixel size as an integer only, so the reference uses a font of 100 pixels
            // and scales it down. That way a size such as 11.5 is reached exactly, by a factor of
            // 0.115.
            font.setPixelSize(100);
            font.setKerning(false);
            font.setBold(c.style & FontStyleBold);
            font.setItalic(c.style & FontStyleItalic);
            font.setUnderline(c.style & FontStyleUnderline);
            const qreal scale = c.size / 100.0;
            QPainter p(&want);
            p.scale(c.zoom, c.zoom);
            p.setFont(font);
            p.setPen(QColor(20, 30, 200));
            // This scale comes on top of the zoom and affects positions as well as letters, which
            // is why the positions are divided by it below: 3.3 / 0.14 drawn at scale 0.14 is 3.3
            // again.
            p.scale(scale, scale);
            const QFontMetricsF fm(font);
            qreal advance = 0;
            for (int i = 0; i < n; ++i) {
                // With realized advances the first position is the only one used, and the widths
                // of the characters drawn so far are added to it. They are measured in the 100
                // pixel font, which fits the scaled coordinates.
                const PointF& from = c.bRealized ? at[0] : at[i];
                p.drawText(QPointF(from.X / scale + advance, from.Y / scale), QString(QChar(c.text[i])));
                if (c.bRealized)
                    advance += fm.horizontalAdvance(QString(QChar(c.text[i])));
            }
        }
        const QImage& got = b.Pixels();
        ASSERT_EQ(got.size(), want.size());
        int nInk = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << ", " << y;
                nInk += got.pixel(x, y) != 0xFFFFFFFFu;
            }
        // Equal images prove nothing if both are empty, so some ink is required as well.
        EXPECT_GT(nInk, 40);
    }
}

// Saved pictures read back with their size and resolution.
class ImageFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageFormats, SaveWithResolution)
{
    QTemporaryDir dir;
    const CString file = Path(dir, GetParam());
    Bitmap b(64, 32, PixelFormat32bppRGB);
    b.Pixels().fill(qRgb(30, 160, 90));
    b.SetResolution(300, 300);
    ASSERT_EQ(b.Save(file), Ok);
    QImageReader r(QString::fromUtf8(file.ToUtf8().c_str()));
    const QImage back = r.read();
    ASSERT_FALSE(back.isNull()) << r.errorString().toStdString();
    EXPECT_EQ(back.width(), 64);
    EXPECT_EQ(back.height(), 32);
    // The wider tolerance leaves room for the loss of JPEG compression.
    EXPECT_TRUE(Near(back.pixel(10, 10), 30, 160, 90, 8));
    if (QString::fromLatin1(GetParam()).endsWith(QLatin1String(".gif")))
        return;  // GIF stores no resolution
    // Qt keeps the resolution in dots per metre: 300 dpi is stored as 11811, and 11811 * 0.0254 is
    // 300 again within rounding.
    EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 300, 1);
    Bitmap loaded(file);
    ASSERT_EQ(loaded.GetLastStatus(), Ok);
    EXPECT_NEAR(loaded.GetHorizontalResolution(), 300, 1);
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    // A second opinion from an independent reader, made only if the tool is installed. The unit is
    // forced to inches, as a file may hold its resolution per centimetre.
    if (!identify.isEmpty()) {
        QProcess p;
        p.start(identify, {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                           QStringLiteral("%w %h %x"), QString::fromUtf8(file.ToUtf8().c_str())});
        p.waitForFinished(30000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // Only the beginning is compared, so anything printed after the 300 is accepted.
        EXPECT_TRUE(out.startsWith(QStringLiteral("64 32 300"))) << out.toStdString();
    }
}

// Save gets no MIME type in this test, so the extension of each name is what selects the codec.
INSTANTIATE_TEST_SUITE_P(Codecs, ImageFormats, ::testing::Values("a.png", "a.jpg", "a.bmp", "a.tif", "a.gif"));

TEST(ImageCodecs, MimeTypesAndFailures)
{
    EXPECT_EQ(GdiMimeTypeForFile(u"x.JPEG"), CString(u"image/jpeg"));
    EXPECT_EQ(GdiMimeTypeForFile(u"x.tiff"), CString(u"image/tiff"));
    EXPECT_TRUE(GdiMimeTypeForFile(u"x.doc").IsEmpty());
    EXPECT_TRUE(GdiIsEncoderAvailable(u"image/gif"));
    EXPECT_FALSE(GdiIsEncoderAvailable(u"image/x-unknown"));
    QTemporaryDir dir;
    Bitmap b(4, 4);
    EXPECT_EQ(b.Save(Path(dir, "a.xyz")), UnknownImageFormat);
    // The MIME type wins over the extension.
    ASSERT_EQ(b.Save(Path(dir, "a.dat"), u"image/png"), Ok);
    QFile f(dir.filePath(QStringLiteral("a.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The content shows which encoder ran: these are the first four bytes of the PNG signature,
    // although the extension .dat names no picture format.
    EXPECT_EQ(f.read(4), QByteArray("\x89PNG"));
    // A broken file loads as an error, not a crash.
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The signature is complete, so the file is recognised as PNG and fails only when its contents
    // are decoded. It is closed before loading so that the bytes have reached the disk.
    junk.write("\x89PNG\r\n\x1a\nthis is not a picture");
    junk.close();
    Bitmap bad(Path(dir, "junk.png"));
    EXPECT_EQ(bad.GetLastStatus(), UnknownImageFormat);
    Bitmap gone(Path(dir, "none.png"));
    // A missing file has a status of its own, distinct from one that exists but can't be read as a
    // picture.
    EXPECT_EQ(gone.GetLastStatus(), FileNotFound);
}

TEST(ImageCodecs, MultiFrameTiffAndGif)
{
    QTemporaryDir dir;
    std::vector<QImage> frames;
    for (int i = 0; i < 3; ++i) {
        // Widths of 20, 21 and 22 and reds of 0, 100 and 200 make each frame recognisable, so a
        // lost or swapped one is noticed.
        QImage img(20 + i, 10, QImage::Format_RGB32);
        img.fill(qRgb(i * 100, 0, 0));
        img.setDotsPerMeterX(qRound(200 / 0.0254));
        img.setDotsPerMeterY(qRound(200 / 0.0254));
        frames.push_back(img);
    }
    const CString tif = Path(dir, "pages.tif");
    ASSERT_TRUE(GdiSaveImageFrames(frames, tif));
    std::vector<QImage> back;
    ASSERT_TRUE(GdiLoadImageFrames(tif, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].width(), 22);
    EXPECT_TRUE(Near(back[1].pixel(5, 5), 100, 0, 0, 0));
    Bitmap pages(tif);
    EXPECT_EQ(pages.GetFrameCount(), 3u);
    // Frames are counted from 0, so 2 is the last of three and 3 is refused. The selection also
    // switches the reported size, here to the width of 22.
    ASSERT_EQ(pages.SelectActiveFrame(2), Ok);
    EXPECT_EQ(pages.GetWidth(), 22u);
    EXPECT_EQ(pages.SelectActiveFrame(3), InvalidParameter);

    const CString gif = Path(dir, "anim.gif");
    std::vector<QImage> same(2, frames[0]);
    // The two copies share their pixels until one is written; fill detaches this one first, so the
    // other frame stays black.
    same[1].fill(qRgb(0, 0, 200));
    ASSERT_TRUE(GdiSaveImageFrames(same, gif));
    ASSERT_TRUE(GdiLoadImageFrames(gif, back));
    // The vector still held the three TIFF pages before this load, so a size of 2 shows that
    // loading replaces the contents and does not append.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(Near(back[1].pixel(3, 3), 0, 0, 200, 0));
}

TEST(GdiplusBitmap, FromGdiBitmapAndDib)
{
    CImageDC dc(3, 2, 96, RGB(5, 6, 7));
    Bitmap copy(&dc.GetBitmap());
    ASSERT_EQ(copy.GetLastStatus(), Ok);
    Color c;
    // The point (2, 1) is the last pixel of the 3 by 2 bitmap, and x 3 below is the first one
    // outside.
    copy.GetPixel(2, 1, &c);
    EXPECT_EQ(c.ToCOLORREF(), RGB(5, 6, 7));
    EXPECT_EQ(copy.GetPixel(3, 0, &c), InvalidParameter);

    // Zeroing the structure also sets the compression field to BI_RGB, plain uncompressed pixels.
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 1;
    bmi.bmiHeader.biHeight = 1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biXPelsPerMeter = 11811;  // 300 dpi
    // A DIB row is padded to a multiple of 4 bytes, so one pixel of 3 bytes needs a fourth. The
    // bytes are in the order blue, green, red, which is why they read back as RGB(3, 2, 1).
    const unsigned char px[4] = {1, 2, 3, 0};
    Bitmap dib(&bmi, px);
    ASSERT_EQ(dib.GetLastStatus(), Ok);
    dib.GetPixel(0, 0, &c);
    EXPECT_EQ(c.ToCOLORREF(), RGB(3, 2, 1));
    EXPECT_NEAR(dib.GetHorizontalResolution(), 300, 0.5);
}

}  // namespace
