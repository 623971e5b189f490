/*
 * Draws through CFOPGDIPlusProxy onto small image DCs and reads the pixels back, for fills, lines,
 * moved outlines, pictures and command icons. The fill type passed to a call picks solid, hatch,
 * gradient or preset filling. The draw alpha is state that lasts between calls: FillPolygon and
 * the line calls set it back to 255 after use, while FillPolyDraw and DrawImageFlipped leave it as
 * it was. Colours are compared exactly where nothing is mixed, and through Near where alpha or a
 * gradient mixes them.
 */
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "geometry/fopsimplepolygon.h"
#include "proxy/gdiplusproxy.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const POINT kSquare[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};

// Each channel is compared on its own. The byte values widen to int before the subtraction, so 127
// less 128 is -1 and not 255.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A DC with no outline pen: only fills show.
struct FillDC : CImageDC {
    // A stock pen needs no deleting, so it can stay selected until the DC goes.
    FillDC(int w = 100, int h = 100) : CImageDC(w, h) { SelectStockObject(NULL_PEN); }
};

TEST(GdiPlusProxy, ClassAndAlpha)
{
    CFOPGDIPlusProxy proxy;
    EXPECT_TRUE(proxy.IsGdiPlus());
    EXPECT_EQ(CString(proxy.GetRuntimeClass()->m_lpszClassName), CString(u"CFOPGDIPlusProxy"));
    EXPECT_EQ(proxy.GetDrawAlpha(), 255);
    const BYTE half = 128;
    proxy.SetDrawAlpha(&half);
    EXPECT_EQ(proxy.GetDrawAlpha(), 128);
    // A null pointer leaves the alpha alone; it does not bring back 255.
    proxy.SetDrawAlpha(nullptr);
    EXPECT_EQ(proxy.GetDrawAlpha(), 128);
}

TEST(GdiPlusProxy, FillsTakeTheAlphaOnceAndResetIt)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    const BYTE half = 128;
    proxy.SetDrawAlpha(&half);
    // Red with alpha 128 over white keeps red at 255 and leaves green and blue at 255 x 127 / 255
    // = 127.
    proxy.FillPolygon(&dc, kSquare, 4, RGB(255, 0, 0), RGB(255, 0, 0), 1, nullptr);
    EXPECT_TRUE(Near(dc.GetPixel(50, 50), RGB(255, 127, 127), 2));
    EXPECT_EQ(proxy.GetDrawAlpha(), 255);
    // The typed-path fill of flagged points keeps the alpha for the next call.
    const BYTE flags[4] = {0, 0, 0, 0};
    proxy.SetDrawAlpha(&half);
    proxy.FillPolyDraw(&dc, RECT{10, 10, 90, 90}, 4, kSquare, flags, RGB(0, 0, 255), RGB(0, 0, 255), 1, nullptr);
    EXPECT_EQ(proxy.GetDrawAlpha(), 128);
}

// Lines take the alpha of the next call only, as the fills do.
TEST(GdiPlusProxy, LinesSetTheAlphaBack)
{
    static const POINT curve[4] = {{10, 50}, {10, 0}, {90, 0}, {90, 50}};
    // In these flags 0 marks a point on the curve and 2 a control point, so the four points make
    // one Bezier segment.
    static const BYTE flags[4] = {0, 2, 2, 0};
    using Draw = void (*)(CFOPGDIPlusProxy&, CDC*);
    const struct {
        const char* name;
        Draw draw;
    } rows[] = {
        {"line", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawLine(dc, POINT{0, 0}, POINT{50, 50}); }},
        {"end line", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawEndLine(dc, POINT{0, 0}, POINT{50, 50}); }},
        {"polyline", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawPolyline(dc, kSquare, 4); }},
        {"bezier", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawPolyBezier(dc, curve, 4); }},
        {"arc", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawArc(dc, RECT{10, 10, 90, 90}, POINT{90, 50}, POINT{50, 10}); }},
        {"flagged points", [](CFOPGDIPlusProxy& p, CDC* dc) { p.DrawPolyDraw(dc, 4, curve, flags); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CFOPGDIPlusProxy proxy;
        CImageDC dc(100, 100);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOld = dc.SelectObject(&pen);
        const BYTE half = 128;
        proxy.SetDrawAlpha(&half);
        r.draw(proxy, &dc);
        EXPECT_EQ(proxy.GetDrawAlpha(), 255);
        // The next fill is opaque.
        proxy.FillPolygon(&dc, kSquare, 4, RGB(255, 0, 0), RGB(255, 0, 0), 1, nullptr);
        // (30, 70) lies inside the square and off all the lines drawn by the rows, so its colour
        // comes from the fill alone. An alpha still at 128 would show here as about (255, 127,
        // 127).
        EXPECT_EQ(dc.GetPixel(30, 70), RGB(255, 0, 0));
        dc.SelectObject(pOld);
    }
}

// The shadow fills draw the outline moved by the offset, on either proxy, and leave the
// caller's points where they were.
TEST(GdiPlusProxy, OffsetFillsDrawTheOutlineMovedAndLeaveThePoints)
{
    const POINT a{10, 10}, b{40, 10}, c{40, 40}, d{10, 40};
    // A start point and four segments of three points make 13. The corners are repeated as control
    // points, which keeps the sides straight: a, a, b, b is the side from a to b. The curve
    // therefore covers the same square as the polygon.
    const std::vector<POINT> curve = {a, a, b, b, b, c, c, c, d, d, d, a, a};
    const std::vector<POINT> square = {a, b, c, d};
    using Fill = void (*)(CFOPVisualProxy&, CDC*, POINT*, CBrush*);
    const struct {
        const char* name;
        const std::vector<POINT>* points;
        Fill fill;
    } rows[] = {
        {"closed bezier", &curve,
         [](CFOPVisualProxy& p, CDC* dc, POINT* pts, CBrush* brush) {
             p.FillClosedBezierOffset(dc, pts, 13, RGB(255, 0, 0), RGB(255, 0, 0), 1, 50, 50, brush);
         }},
        {"bezier area", &curve,
         [](CFOPVisualProxy& p, CDC* dc, POINT* pts, CBrush* brush) {
             p.FillBezierAreaOffset(dc, pts, 13, RGB(255, 0, 0), RGB(255, 0, 0), 1, 50, 50, brush);
         }},
        {"polygon", &square,
         [](CFOPVisualProxy& p, CDC* dc, POINT* pts, CBrush* brush) {
             p.FillPolygonOffset(dc, pts, 4, RGB(255, 0, 0), RGB(255, 0, 0), 1, 50, 50, brush);
         }},
        {"polygons", &square,
         [](CFOPVisualProxy& p, CDC* dc, POINT* pts, CBrush* brush) {
             const int counts[1] = {4};
             p.FillPolyPolygonOffset(dc, pts, counts, 1, RECT{10, 10, 40, 40}, RGB(255, 0, 0), RGB(255, 0, 0), 1, 50, 50,
                                     brush);
         }},
    };
    CFOPVisualProxy plain;
    CFOPGDIPlusProxy gdiPlus;
    // The cast gives both entries the same pointer type, which the braced list needs. Calls
    // through the base pointer then run each row on either proxy.
    for (CFOPVisualProxy* pProxy : {&plain, static_cast<CFOPVisualProxy*>(&gdiPlus)}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (pProxy == &plain ? " (plain)" : " (GDI+)"));
            FillDC dc;
            // The fills take a pointer to points they could change, so they get a copy, which is
            // compared with the row's own points afterwards.
            std::vector<POINT> points = *r.points;
            CBrush brush(RGB(255, 0, 0));
            CBrush* pOld = dc.SelectObject(&brush);
            r.fill(*pProxy, &dc, points.data(), &brush);
            // The brush was declared after the DC and is destroyed before it, so it must not stay
            // selected.
            dc.SelectObject(pOld);
            // The outline spans 10 to 40 and moves by 50 to 60 to 90: (75, 75) is the middle of
            // the moved one, (25, 25) of the place it left.
            EXPECT_TRUE(Near(dc.GetPixel(75, 75), RGB(255, 0, 0), 2));
            EXPECT_TRUE(Near(dc.GetPixel(25, 25), RGB(255, 255, 255), 2));
            for (std::size_t i = 0; i < points.size(); ++i)
                EXPECT_EQ(CPoint(points[i]), CPoint((*r.points)[i])) << i;
        }
    }
}

TEST(GdiPlusProxy, EllipticGradientCoversTheCornersWithColourOne)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    proxy.FillPolygon(&dc, kSquare, 4, RGB(255, 0, 0), RGB(0, 0, 255), 56, nullptr);
    // (12, 12) is about 54 from the centre, while an ellipse that fits the square reaches only 40.
    // The corners must therefore be filled separately, in plain colour 1.
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(88, 88), RGB(255, 0, 0));
    // Colour 2 at the centre, colour 1 towards the ellipse.
    EXPECT_TRUE(Near(dc.GetPixel(50, 50), RGB(0, 0, 255), 40));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
}

// Presets are numbered from type 92, so 120 is preset 28. The DC keeps a pen here, unlike FillDC,
// because the cross is drawn with it.
TEST(GdiPlusProxy, PresetTypesAreDrawnByGdi)
{
    CFOPGDIPlusProxy proxy;
    CImageDC dc(100, 100);
    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    dc.SelectObject(&green);
    // Preset 28 is not a drawn preset: the GDI form draws a cross over the bounds.
    proxy.FillPolygon(&dc, kSquare, 4, RGB(255, 0, 0), RGB(0, 0, 255), 120, nullptr);
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(0, 255, 0));
}

TEST(GdiPlusProxy, HatchUsesColourTwoOnColourOne)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    // Hatch 0 (horizontal lines) of black on yellow.
    proxy.FillPolygon(&dc, kSquare, 4, RGB(255, 255, 0), RGB(0, 0, 0), 3, nullptr);
    int black = 0, yellow = 0;
    for (int y = 20; y < 28; ++y) {
        const COLORREF c = dc.GetPixel(50, y);
        // A comparison adds 0 or 1. The two counts must make up all 8 rows, so a blended colour,
        // which is neither, would be noticed.
        black += c == RGB(0, 0, 0);
        yellow += c == RGB(255, 255, 0);
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(yellow, 0);
    EXPECT_EQ(black + yellow, 8);
}

TEST(GdiPlusProxy, ArcFromTheRightCountsAsAFullTurn)
{
    CFOPGDIPlusProxy proxy;
    CImageDC dc(100, 100);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&black);
    // From the right (0 degrees, taken as 360) counter-clockwise to the top: the upper right quarter.
    proxy.DrawArc(&dc, RECT{10, 10, 90, 90}, POINT{90, 50}, POINT{50, 10});
    // True if a pixel in the box, edges included, is not white. Small boxes allow for an arc that
    // lies a pixel off: the middle of the upper right quarter is near 50 + 40 x 0.71 = 78 across
    // and 22 down.
    const auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (dc.GetPixel(x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(75, 18, 80, 24));   // on the upper right quarter
    EXPECT_FALSE(inked(20, 75, 25, 80));  // lower left
    EXPECT_FALSE(inked(75, 75, 80, 80));  // lower right
    // Equal directions draw nothing.
    CImageDC none(100, 100);
    none.SelectObject(&black);
    // Both points lie to the right of the centre (50, 50) on the same ray, so the directions are
    // equal although the points are not.
    proxy.DrawArc(&none, RECT{10, 10, 90, 90}, POINT{90, 50}, POINT{95, 50});
    for (int x = 0; x < 100; x += 3)
        for (int y = 0; y < 100; y += 3)
            ASSERT_EQ(none.GetPixel(x, y), RGB(255, 255, 255));
}

TEST(GdiPlusProxy, ClosedPolygonFillsWithoutAPen)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    proxy.DrawClosedPolygon(&dc, kSquare, 4, RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(0, 128, 0));
    // A filled circle in the fill colour.
    FillDC circle;
    const int r = 30;
    proxy.DrawCircle(&circle, POINT{0, 0}, POINT{50, 50}, r, 0, 360, RGB(0, 0, 200), TRUE);
    EXPECT_EQ(circle.GetPixel(50, 50), RGB(0, 0, 200));
    EXPECT_EQ(circle.GetPixel(10, 10), RGB(255, 255, 255));
}

TEST(GdiPlusProxy, SmoothOnlyWhenPrinting)
{
    CFOPGDIPlusProxy proxy;
    const POINT triangle[3] = {{10, 10}, {90, 30}, {10, 90}};
    // Counts pixels that are neither black nor white. In a black shape on white these come only
    // from smoothed edges, and the slanting sides of the triangle give smoothing something to
    // blend.
    const auto greys = [&](CImageDC& dc) {
        dc.SelectStockObject(NULL_PEN);
        proxy.FillPolygon(&dc, triangle, 3, RGB(0, 0, 0), RGB(0, 0, 0), 1, nullptr);
        int n = 0;
        for (int y = 10; y < 90; ++y)
            for (int x = 10; x < 90; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                n += c != RGB(0, 0, 0) && c != RGB(255, 255, 255);
            }
        return n;
    };
    CImageDC screen(100, 100);
    EXPECT_EQ(greys(screen), 0);
    CImageDC printing(100, 100);
    // This flag is the only difference between the two DCs.
    printing.m_bPrinting = TRUE;
    EXPECT_GT(greys(printing), 0);
}

TEST(GdiPlusProxy, TypedPathsFillTheirFigures)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    // A move, two lines and a closing line: a triangle.
    const POINT pts[3] = {{10, 10}, {90, 10}, {10, 90}};
    // These are GDI's path types: PT_MOVETO is 6, PT_LINETO is 2, and PT_CLOSEFIGURE adds 1. The
    // kit's flags used further down are another set, in which 2 is a control point.
    const BYTE types[3] = {6, 2, 3};
    EXPECT_TRUE(proxy.FillPathPoints(&dc, RECT{10, 10, 90, 90}, 3, pts, types, RGB(200, 0, 0), RGB(200, 0, 0), 1,
                                     nullptr));
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(80, 80), RGB(255, 255, 255));
    // A Bezier segment with the kit's flags: the control points lie beyond the curve.
    FillDC curve;
    // At its middle the curve reaches y = (50 + 0 + 0 + 50) / 8 = 12.5, so (50, 30) is inside.
    // (12, 5) lies within the outline of the four points but outside the curve, and would be
    // filled if they were joined by straight lines.
    const POINT bez[4] = {{10, 50}, {10, 0}, {90, 0}, {90, 50}};
    const BYTE flags[4] = {0, 2, 2, 0};
    proxy.FillPolyDraw(&curve, RECT{10, 0, 90, 50}, 4, bez, flags, RGB(0, 0, 200), RGB(0, 0, 200), 1, nullptr);
    EXPECT_EQ(curve.GetPixel(50, 30), RGB(0, 0, 200));
    EXPECT_EQ(curve.GetPixel(12, 5), RGB(255, 255, 255));
}

// Both squares run the same way round, so a winding fill would also cover the middle. The hole
// needs the alternate rule: (20, 50) lies in one square and is filled, (50, 50) lies in two and
// stays open.
TEST(GdiPlusProxy, CompositeOfTwoPlainPartsKeepsItsHole)
{
    CFOPGDIPlusProxy proxy;
    FillDC dc;
    const POINT outer[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    const POINT inner[4] = {{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    FOPSimpleCompositePolygon composite;
    composite.Insert(FOPSimplePolygon(outer, nullptr, 4, TRUE));
    composite.Insert(FOPSimplePolygon(inner, nullptr, 4, TRUE));
    EXPECT_TRUE(proxy.FillCompositePolygon(&dc, RECT{10, 10, 90, 90}, 2, composite, RGB(0, 0, 200), RGB(0, 0, 200), 1,
                                           nullptr));
    EXPECT_EQ(dc.GetPixel(20, 50), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));
    FOPSimpleCompositePolygon empty;
    EXPECT_FALSE(proxy.FillCompositePolygon(&dc, RECT{10, 10, 90, 90}, 2, empty, 0, 0, 1, nullptr));
}

// The key takes in colours one step away from it: black also leaves out (1, 1, 1) but not (2, 2,
// 2), and white also leaves out (254, 254, 254).
TEST(GdiPlusProxy, PictureColourKeyAndAlpha)
{
    // Five pixels in a row: black, (1, 1, 1), (2, 2, 2), (254, 254, 254) and white.
    CFOBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(5, 1, 24, FALSE));
    const COLORREF row[5] = {RGB(0, 0, 0), RGB(1, 1, 1), RGB(2, 2, 2), RGB(254, 254, 254), RGB(255, 255, 255)};
    for (int x = 0; x < 5; ++x)
        bitmap.SetPixelColor(x, 0, row[x]);
    ASSERT_TRUE(bitmap.CompleteImage());
    const COLORREF crBack = RGB(255, 0, 0);
    // Drawn at its size: which pixels are left out.
    const auto keyed = [&](CFOPGDIPlusProxy& proxy, BOOL bTransparent, COLORREF crKey) {
        CImageDC dc(5, 1);
        dc.FillSolidRect(0, 0, 5, 1, crBack);
        proxy.DrawImageFlipped(&dc, &bitmap, 0, 0, 5, 1, 0, 0, 5, 1, bTransparent, crKey);
        std::vector<bool> out;
        for (int x = 0; x < 5; ++x)
            out.push_back(dc.GetPixel(x, 0) == crBack);
        return out;
    };
    CFOPGDIPlusProxy proxy;
    EXPECT_EQ(keyed(proxy, TRUE, RGB(0, 0, 0)), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(keyed(proxy, TRUE, RGB(255, 255, 255)), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(keyed(proxy, FALSE, RGB(0, 0, 0)), (std::vector<bool>{false, false, false, false, false}));
    // The alpha blends the picture and stays set.
    CImageDC blended(5, 1);
    blended.FillSolidRect(0, 0, 5, 1, crBack);
    const BYTE half = 128;
    proxy.SetDrawAlpha(&half);
    proxy.DrawImageFlipped(&blended, &bitmap, 0, 0, 5, 1, 0, 0, 5, 1, FALSE, 0);
    EXPECT_TRUE(Near(blended.GetPixel(0, 0), RGB(127, 0, 0), 2));
    EXPECT_EQ(proxy.GetDrawAlpha(), 128);
}

TEST(GdiPlusProxy, CommandTexts)
{
    CFOPGDIPlusProxy proxy;
    struct Case {
        UINT command;
        const char16_t* text;
    };
    const Case cases[] = {{800, u"State..."},
                          {31017, u"Other..."},
                          {31035, u"Group"},
                          {31041, u"Security Setting: Digital security parameter settings for the control..."},
                          {31044, u"Eform Data Binding"},
                          {0, u"Other..."}};
    // Command 0 has no text of its own and shows the fallback, the same "Other..." as 31017.
    for (const Case& c : cases) {
        CString text;
        proxy.GetMenuItemText(text, c.command);
        EXPECT_EQ(text, CString(c.text)) << c.command;
    }
    EXPECT_EQ(FOGetProgramCommandIcon(31035), 3473u);
    EXPECT_EQ(FOGetProgramCommandIcon(31016), 0u);
}

// Each command with an icon of its own shows a picture in the 16 x 16 square at the point, and
// no two of them the same one.
// Each picture inside its square, none alike, and each as its reference image, reviewed once (set
// QV_UPDATE_REFERENCES=1 to write it anew): 15 cells of 16 pixels in a row.
TEST(GdiPlusProxy, CommandIconsAreDrawn)
{
    constexpr COLORREF kFace = RGB(212, 208, 200);
    constexpr UINT kFirst = 31030, kLast = 31044;
    CFOPGDIPlusProxy proxy;
    std::vector<std::vector<COLORREF>> pictures;
    for (UINT command = kFirst; command <= kLast; ++command) {
        SCOPED_TRACE(command);
        CImageDC dc(20, 20, 96, kFace);
        // The 16 x 16 icon at (2, 2) leaves a border of two pixels in which any stray drawing is
        // noticed.
        proxy.DrawMenuItemImage(&dc, POINT{2, 2}, &command);
        std::vector<COLORREF> inside;
        int changed = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                if (x >= 2 && y >= 2 && x < 18 && y < 18) {
                    // Stored row by row, so entry k is column k % 16 and row k / 16, which is how
                    // the sheet is put together below.
                    inside.push_back(c);
                    changed += c != kFace;
                } else {
                    ASSERT_EQ(c, kFace) << x << "," << y;
                }
            }
        EXPECT_GT(changed, 16);
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), inside), 0);
        pictures.push_back(inside);
    }
    constexpr int n = 16;
    QImage sheet(n * int(pictures.size()), n, QImage::Format_RGB32);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (int k = 0; k < n * n; ++k) {
            const COLORREF c = pictures[i][static_cast<std::size_t>(k)];
            sheet.setPixel(int(i) * n + k % n, k / n, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    const QString path = QString(QV_TEST_DATA_DIR) + "/render/command_icons.png";
    // A run with this variable set writes the reference and ends before the comparison, so the
    // pictures must be looked at by eye.
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        ASSERT_TRUE(sheet.save(path, "PNG"));
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference command_icons.png";
    expected = expected.convertToFormat(QImage::Format_RGB32);
    // The sizes must agree before pixels are compared, since reading outside a QImage is
    // undefined.
    ASSERT_EQ(expected.size(), sheet.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        int nDiffer = 0;
        for (int y = 0; y < n; ++y)
            for (int x = int(i) * n; x < int(i + 1) * n; ++x) {
                // A pixel counts as different when one channel is off by more than 2, and each
                // icon may have one such pixel. Counting by cell keeps a changed icon from hiding
                // among the others and lets the message name its command.
                const QRgb a = sheet.pixel(x, y), b = expected.pixel(x, y);
                nDiffer += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                           std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        EXPECT_LE(nDiffer, 1) << "command " << kFirst + i;
    }
}

}  // namespace
