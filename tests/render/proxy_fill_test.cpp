/*
 * Checks how CFOPVisualProxy fills shapes, and how path points are typed and replayed as single
 * drawing calls. The fill type picks the way: plain with the brush, a hatch bitmap when printing,
 * or a gradient, texture or preset fill of the bounding rectangle, clipped to the outline.
 * CRouteProxy overrides the three rectangle fills to record which one a fill reached, and a table
 * of fill operations runs the different shapes through it. Other tests draw on a CImageDC and read
 * pixels back. The textures come from the shared global resources, which the tests that look at
 * texture pixels load first.
 */
#include "dc.h"
#include "dc/fodc.h"
#include "geometry/fopgeom.h"
#include "geometry/fopgradient.h"
#include "geometry/fopsimplepolygon.h"
#include "gradient/fogradient.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records which rectangle fill a fill dispatched to.
class CRouteProxy : public CFOPVisualProxy {
public:
    // Stays empty until one of the three overrides runs, which is how a test tells plain and
    // hatched fills from the rest.
    std::string route;
    // The rectangle of the last noted fill, meaningful only once route is set.
    RECT rect{0, 0, 0, 0};

    // Each override notes its call and then hands the same arguments to the base class, so the
    // drawing and its log stay those of an ordinary proxy. The note reads as kind and index, such
    // as gradient:8.
    void FillGradientRect(CDC* pDC, RECT rc, COLORREF c1, COLORREF c2, UINT nKind) override
    {
        Note("gradient:" + std::to_string(nKind), rc);
        CFOPVisualProxy::FillGradientRect(pDC, rc, c1, c2, nKind);
    }
    void FillTextureRect(CDC* pDC, RECT rc, BOOL bTile, int nTexture, CRgn* pClip) override
    {
        Note("texture:" + std::to_string(nTexture), rc);
        CFOPVisualProxy::FillTextureRect(pDC, rc, bTile, nTexture, pClip);
    }
    // An index of -1, used for an unknown preset, is noted like any other, as preset:-1.
    void FillPresetGradientRect(CDC* pDC, RECT rc, int n, int nPreset, const COLORREF& c1, const COLORREF& c2,
                                const BOOL& bDevice, CRgn* pClip, FOPGradient* pGradient) override
    {
        Note("preset:" + std::to_string(nPreset), rc);
        CFOPVisualProxy::FillPresetGradientRect(pDC, rc, n, nPreset, c1, c2, bDevice, pClip, pGradient);
    }

private:
    // A later call replaces an earlier one, so a proxy that is to report on one fill should be
    // used for that fill alone.
    void Note(std::string r, const RECT& rc)
    {
        route = std::move(r);
        rect = rc;
    }
};

// True only for a call that matches in full, arguments included.
bool Logged(const CRecordingDC& dc, const char16_t* call)
{
    const auto& calls = dc.GetCalls();
    return std::find(calls.begin(), calls.end(), CString(call)) != calls.end();
}

// Compares just the leading characters, so the arguments after the name may differ.
bool LoggedPrefix(const CRecordingDC& dc, const char16_t* prefix)
{
    for (const CString& c : dc.GetCalls())
        if (c.Left(static_cast<int>(std::char_traits<char16_t>::length(prefix))) == CString(prefix))
            return true;
    return false;
}

// The square and the rectangle below must agree: some operations hand over both, while others pass
// the points and leave the box to the proxy.
const POINT kFillSquare[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
const RECT kSquareRect{10, 10, 40, 40};

using FillCall = std::function<void(CRouteProxy&, CDC&, COLORREF, COLORREF, UINT, CBrush*)>;

// Brings fills with different parameter lists under one signature, so that a row of the case table
// needs only a pointer to the operation.
struct FillOp {
    const char* name;
    FillCall call;
};

const FillOp kPolygon{"FillPolygon", [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                          p.FillPolygon(&dc, kFillSquare, 4, c1, c2, t, b);
                      }};
const FillOp kClosedBezier{"FillClosedBezier",
                           [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                               p.FillClosedBezier(&dc, kFillSquare, 4, c1, c2, t, b);
                           }};
const FillOp kSimplePolygon{"FillSimplePolygon",
                            [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                                const FOPSimplePolygon poly(kFillSquare, nullptr, 4, TRUE);
                                p.FillSimplePolygon(&dc, kSquareRect, poly, c1, c2, t, b);
                            }};
const FillOp kEllipse{"FillEllipse", [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                          p.FillEllipse(&dc, kSquareRect, c1, c2, t, b);
                      }};
const FillOp kPolyPolyDraw{"FillPolyPolyDraw",
                           [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                               // The fill takes parallel arrays, a point list and a count for each
                               // polygon; here there is one polygon.
                               const POINT* lists[1] = {kFillSquare};
                               const int counts[1] = {4};
                               p.FillPolyPolyDraw(&dc, kSquareRect, 1, counts, lists, nullptr, c1, c2, t, b);
                           }};
const FillOp kPathPoints{"FillPathPoints", [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                             // Three lines are enough for the square: the close bit on the last
                             // adds the side from (10, 40) back to (10, 10).
                             const BYTE types[4] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
                             p.FillPathPoints(&dc, kSquareRect, 4, kFillSquare, types, c1, c2, t, b);
                         }};
// Twenty points as the pie shape builds them: the wedge 19-12-6-13 and the arc 13-19.
const POINT kPiePoints[20] = {{10, 10}, {12, 10}, {14, 10}, {16, 10}, {18, 10}, {20, 10}, {22, 40},
                              {24, 10}, {26, 10}, {28, 10}, {30, 10}, {32, 10}, {34, 20}, {36, 25},
                              {38, 30}, {40, 35}, {42, 40}, {44, 35}, {46, 30}, {48, 25}};
const FillOp kBezierPie{"FillBezierPie", [](CRouteProxy& p, CDC& dc, COLORREF c1, COLORREF c2, UINT t, CBrush* b) {
                            p.FillBezierPie(&dc, kPiePoints, 20, c1, c2, t, b);
                        }};

struct FillCase {
    // Points at one of the named operations, so the test can also compare it by address to choose
    // its extra checks.
    const FillOp* op;
    UINT type;
    bool printing;
    bool equalColours;
    const char* route;  // "plain", "hatch-bitmap" or the rectangle fill called
};

TEST(VisualProxyFill, DispatchByTypePrintingAndColours)
{
    // Many rows sit at the borders of the type ranges. The index handed on is the type less the
    // start of its range: 50 - 42 = 8 for gradients, 70 - 62 = 8 for textures, 110 - 92 = 18 for
    // presets. Printing turns types 3, 5 and 41 into a hatch bitmap, while type 2 stays plain.
    const FillCase cases[] = {
        {&kPolygon, 0, false, false, "plain"},
        {&kPolygon, 1, false, false, "plain"},
        {&kPolygon, 2, true, false, "plain"},
        {&kPolygon, 3, false, false, "plain"},
        {&kPolygon, 3, true, false, "hatch-bitmap"},
        {&kPolygon, 41, true, false, "hatch-bitmap"},
        {&kPolygon, 41, true, true, "plain"},
        {&kPolygon, 42, false, false, "gradient:0"},
        {&kPolygon, 50, false, false, "gradient:8"},
        {&kPolygon, 50, true, false, "gradient:8"},
        {&kPolygon, 50, false, true, "plain"},
        {&kPolygon, 61, false, false, "gradient:19"},
        {&kPolygon, 62, false, false, "texture:0"},
        {&kPolygon, 91, true, false, "texture:29"},
        {&kPolygon, 92, false, false, "preset:0"},
        {&kPolygon, 110, false, false, "preset:18"},
        {&kPolygon, 111, false, false, "preset:19"},
        // Past the presets, as far as a damaged file goes: an unknown preset.
        {&kPolygon, 112, false, false, "preset:-1"},
        {&kPolygon, 0x80000000u, false, false, "preset:-1"},
        {&kPolygon, 0xFFFFFFFFu, false, false, "preset:-1"},
        {&kClosedBezier, 50, false, true, "plain"},
        {&kClosedBezier, 70, false, false, "texture:8"},
        {&kClosedBezier, 5, true, false, "hatch-bitmap"},
        // No equal-colours rule in the simple-polygon and typed-path fills.
        {&kSimplePolygon, 50, false, true, "gradient:8"},
        {&kPathPoints, 50, false, true, "gradient:8"},
        {&kPathPoints, 7, false, false, "plain"},
        // Equal colours make the ellipse and the poly-path fills plain.
        {&kEllipse, 50, false, true, "plain"},
        {&kEllipse, 50, false, false, "gradient:8"},
        {&kPolyPolyDraw, 50, false, true, "plain"},
        {&kPolyPolyDraw, 93, false, false, "preset:1"},
        {&kBezierPie, 50, false, true, "plain"},
        {&kBezierPie, 70, false, false, "texture:8"},
    };
    CBrush hatch(HS_CROSS, RGB(0, 0, 0));
    for (const FillCase& c : cases) {
        // Each row needs a new context and proxy, as the call log and the noted route would
        // otherwise carry over.
        CRecordingDC dc(60, 60);
        dc.m_bPrinting = c.printing ? TRUE : FALSE;
        CRouteProxy proxy;
        c.op->call(proxy, dc, RGB(255, 0, 0), c.equalColours ? RGB(255, 0, 0) : RGB(0, 0, 255), c.type, &hatch);
        // The noted route goes first, because a rectangle fill selects a clip path too. Only with
        // no rectangle fill noted does SelectClipPath mean a hatch bitmap, and its absence a plain
        // fill.
        std::string route = proxy.route;
        if (route.empty())
            route = LoggedPrefix(dc, u"SelectClipPath") ? "hatch-bitmap" : "plain";
        EXPECT_EQ(route, c.route) << c.op->name << " type " << c.type << (c.printing ? " printing" : "")
                                  << (c.equalColours ? " equal colours" : "");
        // The wedge and the arc alone reach up only to 20, at point 12. A top of 10 shows that the
        // points at y 10, which neither of them uses, count as well.
        if (!proxy.route.empty() && c.op == &kBezierPie) {
            EXPECT_EQ(proxy.rect.top, 10);  // the box of all twenty points
            EXPECT_EQ(proxy.rect.bottom, 40);
            EXPECT_EQ(proxy.rect.right, 48);
        }
        if (!proxy.route.empty() && c.op == &kPolygon) {
            // The fill covers the outline's bounding box, and the outline is stroked afterwards.
            EXPECT_EQ(proxy.rect.left, 10);
            EXPECT_EQ(proxy.rect.bottom, 40);
            const auto& calls = dc.GetCalls();
            // Searching from the clip call onwards proves the order. If that call were not logged,
            // the second search would get an empty range and the check would fail as well.
            const auto clip = std::find(calls.begin(), calls.end(), CString(u"SelectClipPath(1)"));
            EXPECT_NE(std::find(clip, calls.end(), CString(u"Polygon(4)")), calls.end()) << c.type;
        }
    }
}

TEST(VisualProxyFill, HugePrintedHatchNeedsNoBitmap)
{
    CRecordingDC dc(60, 60);
    dc.m_bPrinting = TRUE;
    // At one pixel per unit, a bitmap for this box would hold 20000 x 20000, or 400 million,
    // pixels. The log is to show one FillRect over the whole box.
    const POINT big[4] = {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}};
    CBrush hatch(HS_CROSS, RGB(0, 0, 0));
    CFOPVisualProxy proxy;
    proxy.FillPolygon(&dc, big, 4, RGB(255, 0, 0), RGB(0, 0, 255), 5, &hatch);
    EXPECT_TRUE(Logged(dc, u"FillRect(0,0,20000,20000)"));
}

TEST(VisualProxyFill, PlainPathUsesTheDCBrush)
{
    CImageDC dc(60, 60);
    CBrush brush(RGB(0, 128, 0));
    dc.SelectObject(&brush);
    CFOPVisualProxy proxy;
    // Type 50 is a gradient, but equal colours make the fill plain. It then takes the selected
    // green brush, and the red passed as both colours does not show.
    proxy.FillPolygon(&dc, kFillSquare, 4, RGB(255, 0, 0), RGB(255, 0, 0), 50, nullptr);
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(10, 25), RGB(0, 0, 0));  // the pen's outline
}

TEST(VisualProxyFill, GradientIsClippedToTheOutline)
{
    CImageDC dc(60, 60);
    // The slanted side is the line x + y = 60. (45, 45) lies beyond it, while (15, 12) and (15,
    // 40) lie inside, one near the top and one far down.
    const POINT triangle[3] = {{10, 10}, {50, 10}, {10, 50}};
    CFOPVisualProxy proxy;
    proxy.FillPolygon(&dc, triangle, 3, RGB(255, 0, 0), RGB(0, 0, 255), 42, nullptr);
    EXPECT_EQ(dc.GetPixel(45, 45), RGB(255, 255, 255));  // outside the triangle, inside its box
    const COLORREF inside = dc.GetPixel(15, 15);
    EXPECT_NE(inside, RGB(255, 255, 255));
    EXPECT_GT(GetRValue(dc.GetPixel(15, 12)), GetRValue(dc.GetPixel(15, 40)));  // colour 1 at the top
}

// A fill drawn after another clipped fill and its outline on the same DC is clipped to its own
// outline too, at any mapping (the canvas draws zoomed).
TEST(VisualProxyFill, EachOfTwoClippedFillsStaysInItsOutline)
{
    FOGetGlobalResources().LoadResources();
    // One type of each clipped kind: a gradient, a texture, a preset, and the custom preset 110,
    // which takes the gradient set on the proxy.
    for (const UINT type : {42u, 70u, 95u, 110u}) {
        for (const int zoom : {1, 2}) {
            // Zoomed twice, the second square ends at pixel 140, so a side of 151 leaves white
            // pixels beyond it to check.
            CImageDC dc(151, 151);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(100, 100);
            dc.SetViewportExt(100 * zoom, 100 * zoom);
            const POINT first[4] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
            const POINT second[4] = {{40, 40}, {70, 40}, {70, 70}, {40, 70}};
            CFOPVisualProxy proxy;
            FOPGradient radial(2);
            radial.SetOffsetX(10);
            radial.SetOffsetY(10);
            proxy.SetCustomGradient(radial);
            proxy.FillPolygon(&dc, first, 4, RGB(255, 0, 0), RGB(0, 0, 255), 42, nullptr);
            proxy.FillPolygon(&dc, second, 4, RGB(255, 0, 0), RGB(0, 0, 255), type, nullptr);
            // From here GetPixel takes device pixels, so the loops visit each pixel of the page
            // once at either zoom.
            dc.SetMapMode(MM_TEXT);
            int nOutside = 0;
            for (int y = 0; y < 151; ++y)
                for (int x = 0; x < 151; ++x) {
                    // With the outline the pen strokes.
                    const bool bFirst = x <= 35 * zoom + 1 && y <= 35 * zoom + 1;
                    // One pixel of tolerance on each side for the pen: at zoom 2 the second square
                    // may mark pixels 79 to 141.
                    const bool bSecond = x >= 40 * zoom - 1 && x <= 70 * zoom + 1 && y >= 40 * zoom - 1 && y <= 70 * zoom + 1;
                    nOutside += !bFirst && !bSecond && dc.GetPixel(x, y) != RGB(255, 255, 255);
                }
            EXPECT_EQ(nOutside, 0) << "type " << type << " zoom " << zoom;
        }
    }
}

// A preset fill is drawn in device pixels: zoomed twice, it looks as the same fill of a shape
// twice as large drawn unzoomed.
TEST(VisualProxyFill, APresetFillZoomedIsTheFillOfTheLargerShape)
{
    FOGetGlobalResources().LoadResources();
    for (const UINT type : {93u, 96u, 101u}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const auto draw = [type](int zoom) {
            CImageDC dc(100, 100);
            // Without a pen only the fill is compared; the width of an outline could differ
            // between the zooms.
            dc.SelectStockObject(NULL_PEN);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(100, 100);
            dc.SetViewportExt(100 * zoom, 100 * zoom);
            // Zoom 2 takes the square from 10 to 40 and zoom 1 the square from 20 to 80, so both
            // cover the device pixels 20 to 80.
            const int k = 2 / zoom;
            const POINT square[4] = {{10 * k, 10 * k}, {40 * k, 10 * k}, {40 * k, 40 * k}, {10 * k, 40 * k}};
            CFOPVisualProxy proxy;
            proxy.FillPolygon(&dc, square, 4, RGB(250, 200, 0), RGB(0, 40, 160), type, nullptr);
            dc.SetMapMode(MM_TEXT);
            // A deep copy, because the context goes away when the lambda returns.
            return dc.GetImage()->copy();
        };
        const QImage zoomed = draw(2), large = draw(1);
        int nApart = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                nApart += zoomed.pixel(x, y) != large.pixel(x, y);
        EXPECT_EQ(nApart, 0);
    }
}

TEST(VisualProxyFill, TextureTilesFromTheBoundingBox)
{
    FOGetGlobalResources().LoadResources();
    // Each of the 16 pixels gets its own colour, so a tile shifted by a single pixel shows.
    QImage tile(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tile.setPixel(x, y, qRgb(x * 60, y * 60, 100));
    auto pTexture = std::make_unique<CBitmap>();
    ASSERT_TRUE(pTexture->CreateFromImage(tile));
    // Type 70 is texture 70 - 62 = 8, so the test picture goes into that slot.
    auto& slot = FOGetGlobalResources().m_bitmaps[8];
    // The slot is shared with the other tests, so its picture is kept here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the test early and skip that
    // step.
    std::unique_ptr<CBitmap> saved = std::move(slot);
    slot = std::move(pTexture);

    CImageDC dc(60, 60);
    const POINT shape[4] = {{11, 13}, {31, 13}, {31, 29}, {11, 29}};
    CFOPVisualProxy proxy;
    proxy.FillPolygon(&dc, shape, 4, RGB(0, 0, 0), RGB(255, 255, 255), 70, nullptr);
    // Tiles start at the box's top-left corner (11, 13) and repeat every 4 pixels.
    for (POINT p : {POINT{12, 14}, POINT{16, 18}, POINT{24, 26}, POINT{14, 15}}) {
        // For (24, 26) both offsets are 13, and 13 % 4 = 1 gives the colour of tile pixel (1, 1),
        // three tiles on. (14, 15) gives tile pixel (3, 2).
        const int tx = (p.x - 11) % 4, ty = (p.y - 13) % 4;
        EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(tx * 60, ty * 60, 100)) << p.x << "," << p.y;
    }
    EXPECT_EQ(dc.GetPixel(40, 20), RGB(255, 255, 255));
    slot = std::move(saved);
}

TEST(VisualProxyFill, EveryTextureTypeFillsWithItsPicture)
{
    FOGetGlobalResources().LoadResources();
    const POINT square[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    // Types 62 to 91 are the textures 0 to 29.
    for (UINT type = 62; type <= 91; ++type) {
        CImageDC dc(41, 41);
        dc.SelectStockObject(NULL_PEN);
        CFOPVisualProxy proxy;
        proxy.FillPolygon(&dc, square, 4, RGB(255, 255, 255), RGB(0, 0, 0), type, nullptr);
        // The pictures differ, so the count asks only for some pixel that is not white. Colour 1
        // is white as well, so a fill with that colour alone would fail.
        int inked = 0;
        for (int y = 1; y < 40; ++y)
            for (int x = 1; x < 40; ++x)
                inked += dc.GetPixel(x, y) != RGB(255, 255, 255);
        EXPECT_GT(inked, 0) << "texture " << type - 62;
    }
}

TEST(VisualProxyFill, PresetsOutsideTheTableDrawACross)
{
    // Type 92 is preset 0 and the other two are unknown presets. All three log the two diagonals
    // of the bounding box.
    for (UINT type : {92u, 112u, 200u}) {
        CRecordingDC dc(60, 60);
        CFOPVisualProxy proxy;
        proxy.FillPolygon(&dc, kFillSquare, 4, RGB(255, 0, 0), RGB(0, 0, 255), type, nullptr);
        EXPECT_TRUE(Logged(dc, u"MoveTo(10,10)") && Logged(dc, u"LineTo(40,40)")) << type;
        EXPECT_TRUE(Logged(dc, u"MoveTo(40,10)") && Logged(dc, u"LineTo(10,40)")) << type;
    }
}

TEST(VisualProxyFill, CustomPresetWithoutAGradientDrawsTheDefaultDescription)
{
    CImageDC dc(60, 60);
    CFOPVisualProxy proxy;
    proxy.FillPolygon(&dc, kFillSquare, 4, RGB(255, 0, 0), RGB(0, 0, 255), 110, nullptr);
    // Linear at angle 0: colour 1 at the top, colour 2 at the bottom.
    const COLORREF top = dc.GetPixel(25, 12), bottom = dc.GetPixel(25, 38);
    // Two rows in from either end of the 30 the nearer colour still has about 238 of its 255, so a
    // limit of 200 leaves room for the steps.
    EXPECT_GT(GetRValue(top), 200);
    EXPECT_GT(GetBValue(bottom), 200);
}

// Each preset fill type paints its own gradient description from colour 1 to colour 2; type
// 110 paints the proxy's custom gradient with those colours.
TEST(VisualProxyFill, PresetsPaintTheirGradientDescriptions)
{
    struct Case {
        UINT type;
        LONG style;
        SHORT angle, border, centreX, centreY;
    };
    const Case cases[] = {
        {93, 0, 600, 0, 0, 0},     {94, 1, 300, 10, 0, 0},    {95, 2, 0, 0, 32, 32},     {96, 3, 900, 30, 50, 50},
        {97, 4, 1200, 40, 50, 50}, {98, 5, 1900, 50, 50, 50}, {99, 0, 450, 0, 0, 0},     {100, 2, 0, 30, 35, 35},
        {101, 5, 450, 5, 50, 50},  {102, 4, 2700, 0, 50, 50}, {103, 2, 1900, 60, 50, 50}, {104, 3, 0, 0, 50, 50},
        {105, 0, 450, 20, 0, 0},   {106, 3, 1900, 40, 60, 60}, {107, 5, 1100, 40, 50, 50}, {108, 4, 1100, 40, 50, 50},
        {109, 2, 450, 20, 10, 10}, {111, 2, 0, 0, 50, 50},
        // The custom gradient set below.
        {110, 3, 300, 20, 25, 70},
    };
    // Wider than high, so that swapped axes, or a centre with x and y exchanged such as 25 and 70,
    // would change the picture.
    const POINT square[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const RECT box{0, 0, 40, 30};
    for (const Case& c : cases) {
        FOPGradient expected(c.style);
        expected.SetAngle(c.angle);
        expected.SetBorder(c.border);
        expected.SetOffsetX(c.centreX);
        expected.SetOffsetY(c.centreY);
        CFOPVisualProxy proxy;
        // Intensities and step count of the custom gradient are the fill's own.
        FOPGradient custom = expected;
        // The expected picture keeps its own start intensity and gets 255 steps, so these two
        // values would show if the fill took them over.
        custom.SetStartIntensity(30);
        custom.SetStepCount(4);
        proxy.SetCustomGradient(custom);
        // Set after the copy, so the custom gradient does not carry these colours; they must reach
        // the filled picture through the arguments of the fill.
        expected.SetStartColor(RGB(255, 0, 0));
        expected.SetEndColor(RGB(0, 0, 255));
        expected.SetStepCount(255);

        CImageDC filled(41, 31), painted(41, 31);
        filled.SelectStockObject(NULL_PEN);
        proxy.FillPolygon(&filled, square, 4, RGB(255, 0, 0), RGB(0, 0, 255), c.type, nullptr);
        // Paints the description directly, without going through the proxy, as the picture to
        // match.
        FODrawGradientObject(&painted, &box, expected);
        // Inside the outline's border.
        const QRect inner(1, 1, 38, 28);
        EXPECT_TRUE(filled.GetImage()->copy(inner) == painted.GetImage()->copy(inner)) << "type " << c.type;
    }
}

TEST(VisualProxyFill, OffsetFillsLeaveTheCallersPoints)
{
    CImageDC dc(60, 60);
    CBrush brush(RGB(0, 0, 0));
    dc.SelectObject(&brush);
    POINT points[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // The array is writable, so a fill that left the points moved would show against this copy.
    const std::vector<POINT> before(points, points + 4);
    CFOPVisualProxy proxy;
    // Moving by (5, -3) puts the square at 15 to 25 across and 7 to 17 down. (24, 9) lies only in
    // the moved square, (12, 19) only in the old one.
    proxy.FillPolygonOffset(&dc, points, 4, RGB(1, 1, 1), RGB(2, 2, 2), 1, 5, -3, &brush);
    EXPECT_EQ(dc.GetPixel(24, 9), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(12, 19), RGB(255, 255, 255));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(points[i].x == before[static_cast<std::size_t>(i)].x &&
                    points[i].y == before[static_cast<std::size_t>(i)].y);

    // The poly-polygon form moves the bounding rectangle with the points.
    CRecordingDC rec(60, 60);
    // Type 42 ends in a rectangle fill, so this proxy can report the moved box: 10 + 5 = 15 and 10
    // - 3 = 7.
    CRouteProxy route;
    const int counts[1] = {4};
    route.FillPolyPolygonOffset(&rec, points, counts, 1, RECT{10, 10, 20, 20}, RGB(255, 0, 0), RGB(0, 0, 255), 42, 5,
                                -3, nullptr);
    EXPECT_EQ(route.rect.left, 15);
    EXPECT_EQ(route.rect.top, 7);
    EXPECT_EQ(points[0].x, 10);
}

TEST(VisualProxyFill, CompositeOfPlainPartsIsFilled)
{
    CImageDC dc(60, 60);
    CBrush brush(RGB(0, 0, 200));
    dc.SelectObject(&brush);
    FOPSimpleCompositePolygon composite;
    const POINT a[4] = {{5, 5}, {20, 5}, {20, 20}, {5, 20}};
    const POINT b[4] = {{30, 30}, {50, 30}, {50, 50}, {30, 50}};
    composite.Insert(FOPSimplePolygon(a, nullptr, 4, TRUE));
    // An empty part between two full ones must neither stop the fill nor turn the result to FALSE.
    composite.Insert(FOPSimplePolygon());
    composite.Insert(FOPSimplePolygon(b, nullptr, 4, TRUE));
    CFOPVisualProxy proxy;
    EXPECT_TRUE(proxy.FillCompositePolygon(&dc, RECT{5, 5, 50, 50}, 3, composite, RGB(0, 0, 200), RGB(0, 0, 200), 1,
                                           &brush));
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(40, 40), RGB(0, 0, 200));
    // Between the squares but inside the bounding rectangle: only the parts are painted, not the
    // box.
    EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 255, 255));
    // A composite without any parts gives FALSE.
    EXPECT_FALSE(proxy.FillCompositePolygon(&dc, RECT{0, 0, 1, 1}, 3, FOPSimpleCompositePolygon(), 0, 0, 1, &brush));
}

TEST(VisualProxyFill, PathFillResultIsThePlainPathsSuccess)
{
    CImageDC dc(60, 60);
    CFOPVisualProxy proxy;
    const BYTE flags[4] = {0, 0, 0, 0};
    EXPECT_TRUE(proxy.FillPolyDraw(&dc, kSquareRect, 4, kFillSquare, flags, RGB(1, 2, 3), RGB(4, 5, 6), 1, nullptr));
    // Type 45 lies in the gradient range. FALSE means here that the plain path did not draw, so a
    // caller cannot read it as a failed fill.
    EXPECT_FALSE(proxy.FillPolyDraw(&dc, kSquareRect, 4, kFillSquare, flags, RGB(1, 2, 3), RGB(4, 5, 6), 45, nullptr));
}

TEST(FOBuildPolyDrawTypes, CurvesNeedTwoControlPointsAndAnEnd)
{
    const POINT pts[8] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    // 1-3 and 5-7 are curves (each two control points and an end); 4 has a control point after
    // its partner, so it is a line.
    const BYTE flags[8] = {0, 2, 2, 1, 2, 2, 2, 0};
    const POINT* lists[2] = {pts, pts};
    const BYTE* flagLists[2] = {flags, nullptr};
    const int counts[2] = {8, 3};
    // Both output arrays need room for the points of all lists together, 8 + 3 = 11, which is also
    // the count returned.
    POINT out[11];
    BYTE types[11];
    ASSERT_EQ(FOBuildPolyDrawTypes(TRUE, 2, counts, lists, flagLists, out, types), 11);
    // 6 is a move, 2 a line and 4 a curve point, and 1 is added to close a figure: the 5 ends a
    // closing curve, the 3 is a closing line. The second list has no flags and gives lines only.
    const std::vector<BYTE> expected = {6, 4, 4, 4, 2, 4, 4, 5, 6, 2, 3};
    EXPECT_EQ(std::vector<BYTE>(types, types + 11), expected);
    // The lists are written one after the other, so index 8 holds the first point of the second
    // one.
    EXPECT_EQ(out[8].x, 0);
}

TEST(FOPolyDrawEmulation, MoveAndLinesCloseTheFigure)
{
    CRecordingDC dc(20, 20);
    const POINT pts[3] = {{1, 1}, {9, 1}, {5, 8}};
    const BYTE types[3] = {PT_MOVETO, PT_LINETO, PT_LINETO};
    FOPolyDrawEmulation(&dc, pts, types, 3);
    // No type here has the close bit, yet the last call returns to the start: a figure still open
    // when the points end is closed.
    const std::vector<CString> expected = {u"MoveTo(1,1)", u"LineTo(9,1)", u"LineTo(5,8)", u"LineTo(1,1)"};
    EXPECT_EQ(dc.GetCalls(), expected);

    // A second move closes the first figure; a close bit forgets the figure.
    dc.ClearCalls();
    const POINT two[5] = {{1, 1}, {5, 1}, {2, 2}, {6, 2}, {6, 6}};
    const BYTE twoTypes[5] = {PT_MOVETO, PT_LINETO, PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
    FOPolyDrawEmulation(&dc, two, twoTypes, 5);
    // After the closing line to (2, 2) no figure is open, so the end of the points adds no second
    // one.
    const std::vector<CString> expected2 = {u"MoveTo(1,1)", u"LineTo(5,1)", u"LineTo(1,1)", u"MoveTo(2,2)",
                                            u"LineTo(6,2)", u"LineTo(6,6)", u"LineTo(2,2)"};
    EXPECT_EQ(dc.GetCalls(), expected2);

    // A curve without its three points ends the replay.
    dc.ClearCalls();
    // Only two points remain where a curve takes three. The move alone is logged, without even the
    // line that would close the figure.
    const BYTE cut[3] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO};
    FOPolyDrawEmulation(&dc, pts, cut, 3);
    EXPECT_EQ(dc.GetCalls().size(), 1u);
}

TEST(FOPolyDrawEmulation, CurvesAndClosedFigures)
{
    // Every case takes as many points from the start as it has types, so a row can have six types
    // at most. After a curve over points 1 to 3 the next line goes to (4, 4); after two lines it
    // goes to (3, 3).
    const POINT pts[6] = {{1, 1}, {9, 1}, {5, 8}, {3, 3}, {4, 4}, {6, 6}};
    struct Case {
        const char* name;
        std::vector<BYTE> types;
        std::vector<CString> calls;
    } cases[] = {
        // A curve takes this and the next two points; the open figure is closed at the end.
        {"curve", {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO},
         {u"MoveTo(1,1)", u"PolyBezierTo(3)", u"LineTo(1,1)"}},
        {"curve and line", {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO, PT_LINETO},
         {u"MoveTo(1,1)", u"PolyBezierTo(3)", u"LineTo(4,4)", u"LineTo(1,1)"}},
        // A closing curve returns to the start at once, and the figure is forgotten.
        {"closing curve then line",
         {PT_MOVETO, PT_BEZIERTO | PT_CLOSEFIGURE, PT_BEZIERTO | PT_CLOSEFIGURE, PT_BEZIERTO | PT_CLOSEFIGURE, PT_LINETO},
         {u"MoveTo(1,1)", u"PolyBezierTo(3)", u"LineTo(1,1)", u"LineTo(4,4)"}},
        {"closing line then line", {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE, PT_LINETO},
         {u"MoveTo(1,1)", u"LineTo(9,1)", u"LineTo(5,8)", u"LineTo(1,1)", u"LineTo(3,3)"}},
        // A lone move draws nothing more; a line before any move opens no figure.
        {"lone move", {PT_MOVETO}, {u"MoveTo(1,1)"}},
        {"line first", {PT_LINETO, PT_MOVETO, PT_LINETO}, {u"LineTo(1,1)", u"MoveTo(9,1)", u"LineTo(5,8)", u"LineTo(9,1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(20, 20);
        FOPolyDrawEmulation(&dc, pts, c.types.data(), static_cast<int>(c.types.size()));
        EXPECT_EQ(dc.GetCalls(), c.calls);
    }
}

}  // namespace
