#include "dc.h"
#include "geometry/fopgradient.h"
#include "gradient/fogradient.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct FbPoint {
    int x, y;
    int level;  // grey level expected there
};

int CountCalls(const CRecordingDC& dc, const char16_t* prefix)
{
    const CString p(prefix);
    return static_cast<int>(std::count_if(dc.GetCalls().begin(), dc.GetCalls().end(),
                                          [&](const CString& c) { return c.Left(p.GetLength()) == p; }));
}

TEST(FODrawTwoColorGradient, SixtyFourBandsFromTheSecondColour)
{
    CImageDC dc(64, 10);
    const COLORREF first = RGB(255, 0, 0), second = RGB(0, 0, 0);
    FODrawTwoColorGradient(&dc, RECT{0, 0, 64, 10}, &first, &second, FALSE);
    for (int x : {0, 1, 31, 63})
        EXPECT_EQ(dc.GetPixel(x, 5), RGB((255 * x) >> 6, 0, 0)) << x;
}

TEST(FODrawTwoColorGradient, NarrowRectangleSkipsEmptyBands)
{
    CRecordingDC dc(40, 10);
    const COLORREF first = RGB(255, 0, 0), second = RGB(0, 0, 0);
    FODrawTwoColorGradient(&dc, RECT{0, 0, 32, 10}, &first, &second, FALSE);
    EXPECT_EQ(CountCalls(dc, u"FillRect("), 32);
    // Pixel x holds band 2x + 1.
    for (int x : {0, 1, 15, 31})
        EXPECT_EQ(dc.GetPixel(x, 5), RGB((255 * (2 * x + 1)) >> 6, 0, 0)) << x;
}

TEST(FODrawTwoColorGradient, VerticalHasTheFirstColourAtTheTop)
{
    CImageDC dc(10, 64);
    const COLORREF first = RGB(0, 0, 255), second = RGB(0, 0, 0);
    FODrawTwoColorGradient(&dc, RECT{0, 0, 10, 64}, &first, &second, TRUE);
    EXPECT_EQ(dc.GetPixel(5, 63), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 0), RGB(0, 0, (255 * 63) >> 6));
}

TEST(FODrawGradientRect, EqualColoursAreOneFill)
{
    CRecordingDC dc(60, 60);
    FODrawGradientRect(&dc, RECT{0, 0, 50, 50}, RGB(9, 9, 9), RGB(9, 9, 9), 0, nullptr);
    EXPECT_EQ(CountCalls(dc, u"FillRect("), 1);
    dc.ClearCalls();
    const COLORREF a = RGB(1, 2, 3);
    const RECT small{0, 0, 5, 5};
    FODrawAngledGradient(&dc, &small, &a, &a, 45);
    EXPECT_EQ(CountCalls(dc, u"FillRect("), 1);
}

// An angled gradient covers its whole rectangle at any lean, the smallest ones (strips leaning
// by one pixel) included, and nothing around it.
TEST(FODrawAngledGradient, CoversItsWholeRectangleAtAnyLean)
{
    const RECT r{5, 5, 45, 15};  // 10 high: 264 and 96 degrees lean by one pixel
    for (const double angle : {0.0, 45.0, 90.0, 96.0, 135.0, 180.0, 225.0, 264.0, 270.0, 300.0}) {
        SCOPED_TRACE(angle);
        CImageDC dc(50, 20);
        dc.FillSolidRect(0, 0, 50, 20, RGB(255, 255, 255));
        const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 200);
        FODrawAngledGradient(&dc, &r, &a, &b, angle);
        std::string wrong;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool bInside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (bInside == (dc.GetPixel(x, y) == RGB(255, 255, 255)))
                    wrong += " " + std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(wrong, "");
    }
}

TEST(FODrawGradientRect, CornerStepsFollowTheColourChange)
{
    const struct {
        int kind, w, h;
        int fills;
    } cases[] = {
        // D = 200, m = 1.275: one step every 3 pixels, 66 steps of two strips after the base fill.
        {8, 200, 100, 1 + 2 * 66},
        // Smaller than 70 both ways: every pixel is a step.
        {12, 40, 30, 1 + 40},
        {9, 69, 20, 1 + 2 * 69},
    };
    for (const auto& c : cases) {
        CRecordingDC dc(c.w + 10, c.h + 10);
        FODrawGradientRect(&dc, RECT{0, 0, c.w, c.h}, RGB(0, 0, 0), RGB(255, 255, 255), c.kind, nullptr);
        EXPECT_EQ(CountCalls(dc, u"FillRect("), c.fills) << c.kind;
    }
}

TEST(FODrawSplitGradient, TwoGradientsMeetAtTheCut)
{
    const COLORREF firstTop = RGB(255, 0, 0), firstBottom = RGB(0, 255, 0);
    const COLORREF secondTop = RGB(0, 0, 255), secondBottom = RGB(0, 0, 0);
    // Band 2 of 64 is the last one a 30-pixel part shows next to its second colour.
    auto nearSecond = [](COLORREF top, COLORREF bottom) {
        return RGB((GetRValue(top) * 2 + GetRValue(bottom) * 62) >> 6,
                   (GetGValue(top) * 2 + GetGValue(bottom) * 62) >> 6,
                   (GetBValue(top) * 2 + GetBValue(bottom) * 62) >> 6);
    };
    CImageDC v(10, 100);
    const RECT rv{0, 0, 10, 100};
    FODrawSplitGradient(&v, &rv, &firstTop, firstBottom, &secondTop, secondBottom, TRUE, 30);
    EXPECT_EQ(v.GetPixel(5, 0), RGB((255 * 63) >> 6, 255 >> 6, 0));
    EXPECT_EQ(v.GetPixel(5, 29), nearSecond(firstTop, firstBottom));
    EXPECT_EQ(v.GetPixel(5, 30), RGB(0, 0, (255 * 63) >> 6));
    EXPECT_EQ(v.GetPixel(5, 99), secondBottom);
    // Across: each part has its second colour at its left.
    CImageDC h(100, 10);
    const RECT rh{0, 0, 100, 10};
    FODrawSplitGradient(&h, &rh, &firstTop, firstBottom, &secondTop, secondBottom, FALSE, 30);
    EXPECT_EQ(h.GetPixel(0, 5), nearSecond(firstTop, firstBottom));
    EXPECT_EQ(h.GetPixel(30, 5), secondBottom);
    EXPECT_EQ(h.GetPixel(99, 5), RGB(0, 0, (255 * 63) >> 6));
}

// Where each kind puts its two colours on the rectangle (20, 20, 220, 180): a point that shows
// colour 1 (or close to it) and one that shows colour 2; nothing is drawn outside.
TEST(FODrawGradientRect, EveryKindPutsItsColoursWhereItsRowSays)
{
    const COLORREF c1 = RGB(255, 0, 0), c2 = RGB(0, 0, 255);
    const int L = 21, T = 21, R = 218, B = 178, CX = 120, CY = 100;
    const struct {
        int kind;
        POINT at1, at2;
    } rows[] = {
        {0, {CX, T}, {CX, B}},   // c1 at the top
        {1, {CX, B}, {CX, T}},   // c1 at the bottom
        {2, {R, CY}, {L, CY}},   // c2 at the left
        {3, {L, CY}, {R, CY}},   // c1 at the left
        {4, {CX, T}, {CX, CY}},  // c1 at the top and bottom edges, c2 along the middle
        {5, {CX, CY}, {CX, B}},
        {6, {CX, CY}, {L, CY}},  // c2 at the left and right edges, c1 along the middle
        {7, {R, CY}, {CX, CY}},
        {8, {R, B}, {L, T}},     // c1 in the bottom-right corner
        {9, {L, B}, {R, T}},     // bottom-left
        {10, {L, T}, {R, B}},    // top-left
        {11, {R, T}, {L, B}},    // top-right
        {12, {L, CY}, {CX, CY}},  // rectangles: c1 at the border
        {13, {CX, CY}, {R, CY}},
        {14, {L, T}, {CX, CY}},   // ellipses: c1 outside
        {15, {CX, CY}, {R, B}},
        {16, {R, B}, {L, T}},     // c2 in the top-left corner
        {17, {R, T}, {L, B}},     // c1 in the top-right corner
        {18, {L, T}, {R, B}},     // c1 in the top-left corner
        {19, {L, B}, {R, T}},     // c2 in the top-right corner
    };
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind);
        CImageDC dc(260, 220);
        FODrawGradientRect(&dc, RECT{20, 20, 220, 180}, c1, c2, r.kind, nullptr);
        const COLORREF p1 = dc.GetPixel(r.at1.x, r.at1.y), p2 = dc.GetPixel(r.at2.x, r.at2.y);
        EXPECT_LT(distance(p1, c1), 40) << std::hex << p1;
        EXPECT_LT(distance(p2, c2), 40) << std::hex << p2;
        EXPECT_EQ(dc.GetPixel(19, 19), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetPixel(220, 180), RGB(255, 255, 255));
    }
}

TEST(FODrawGradientRect, LowColourScreensGetTheFirstColour)
{
    auto& g = FOGetGlobalResources();
    const int nBits = g.m_nBitsPerPixel;
    g.m_nBitsPerPixel = 4;
    for (int kind = 0; kind < 20; ++kind) {
        CRecordingDC dc(60, 40);
        FODrawGradientRect(&dc, RECT{0, 0, 50, 30}, RGB(200, 0, 0), RGB(0, 0, 200), kind, nullptr);
        const int fills = CountCalls(dc, u"FillRect(");
        if (kind < 4) {
            EXPECT_EQ(fills, kind < 2 ? 30 : 50) << kind;  // 64 bands, the empty ones skipped
            continue;
        }
        EXPECT_EQ(fills, 1) << kind;
        // Kinds that pass the colours swapped fill with colour 2.
        const bool bSwapped = kind == 5 || kind == 7 || kind == 13 || kind == 15 || kind == 16 || kind == 19;
        EXPECT_EQ(dc.GetPixel(25, 15), bSwapped ? RGB(0, 0, 200) : RGB(200, 0, 0)) << kind;
    }
    g.m_nBitsPerPixel = nBits;
}

TEST(FODrawGradientRect, OnePixelWideDiagonalIsHorizontal)
{
    CRecordingDC dc(20, 60);
    FODrawGradientRect(&dc, RECT{5, 0, 6, 50}, RGB(255, 255, 255), RGB(0, 0, 0), 18, nullptr);
    EXPECT_EQ(CountCalls(dc, u"FillRect("), 1);
    EXPECT_EQ(dc.GetPixel(5, 25), RGB(251, 251, 251));
}

TEST(FODrawGradientRect, UnknownKindsDrawNothingAndTheDCIsRestored)
{
    CRecordingDC dc(60, 60);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    dc.SetViewportOrg(3, 4);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 10, 10);
    dc.SelectClipRgn(&clip);
    RECT before;
    dc.GetClipBox(&before);
    dc.ClearCalls();
    FODrawGradientRect(&dc, RECT{0, 0, 20, 20}, RGB(255, 0, 0), RGB(0, 0, 255), 20, nullptr);
    EXPECT_EQ(CountCalls(dc, u"FillRect("), 0);
    FODrawGradientRect(&dc, RECT{0, 0, 20, 20}, RGB(255, 0, 0), RGB(0, 0, 255), 0, nullptr);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(3, 4));
    RECT box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box.right, before.right);  // the caller's clip is back
    EXPECT_EQ(box.bottom, before.bottom);
}

TEST(FODrawGradientRect, DrawnInDeviceUnitsOnScreen)
{
    CImageDC dc(80, 80);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    FODrawGradientRect(&dc, RECT{0, 0, 20, 20}, RGB(255, 0, 0), RGB(255, 0, 0), 0, nullptr);
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetPixel(39, 39), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(41, 41), RGB(255, 255, 255));
}

TEST(FODrawGradientObject, StepCountsOfLinearAndAxial)
{
    const struct {
        LONG style;
        SHORT steps;
        int polygons;
    } cases[] = {
        {0, 0, 3},  // unset: 2 steps, 3 bands
        {0, 5, 6},
        {1, 4, 7},  // axial: an even count becomes odd, n + 2 bands
        {1, 5, 7},
    };
    for (const auto& c : cases) {
        CRecordingDC dc(60, 60);
        FOPGradient g(c.style);
        g.SetStartColor(RGB(0, 0, 0));
        g.SetEndColor(RGB(255, 255, 255));
        g.SetStepCount(c.steps);
        const RECT rc{10, 10, 50, 50};
        FODrawGradientObject(&dc, &rc, g);
        EXPECT_EQ(CountCalls(dc, u"Polygon("), c.polygons) << c.style << " " << c.steps;
    }
}

// The first band shows the start colour scaled by its intensity, each channel kept to 255.
TEST(FODrawGradientObject, StartColourTakesItsIntensity)
{
    const struct {
        LONG style;
        COLORREF start;
        SHORT intensity;
        COLORREF top;
    } cases[] = {
        {0, RGB(0, 0, 0), 100, RGB(0, 0, 0)},
        {0, RGB(255, 255, 255), 50, RGB(127, 127, 127)},
        {0, RGB(200, 100, 0), 200, RGB(255, 200, 0)},
        {2, RGB(90, 60, 30), 50, RGB(45, 30, 15)},  // the corner outside the last ring
    };
    for (const auto& c : cases) {
        CImageDC dc(80, 80);
        FOPGradient g(c.style);
        g.SetStartColor(c.start);
        g.SetStartIntensity(c.intensity);
        g.SetEndColor(RGB(255, 255, 255));
        g.SetStepCount(8);
        const RECT rc{10, 10, 70, 70};
        FODrawGradientObject(&dc, &rc, g);
        const int x = c.style == 0 ? 40 : 10;
        EXPECT_EQ(dc.GetPixel(x, 10), c.top) << c.style << " " << c.intensity;
    }
}

// The bands of a description from black to grey 200 in four steps on (0, 0, 99, 99): a linear one
// steps down from the start colour by a fifth of the difference per band (the first band
// repeats the start), a square one inwards by a quarter per ring, from the second quarter.
TEST(FODrawGradientObject, BandsStepFromTheStartColour)
{
    const struct {
        LONG style;
        FbPoint points[4];
    } cases[] = {
        {0, {{50, 10, 0}, {50, 30, 40}, {50, 60, 80}, {50, 90, 120}}},
        {4, {{5, 5, 0}, {20, 20, 100}, {30, 30, 150}, {50, 50, 200}}},
    };
    for (const auto& c : cases) {
        CImageDC dc(120, 120);
        FOPGradient g(c.style);
        g.SetStartColor(RGB(0, 0, 0));
        g.SetEndColor(RGB(200, 200, 200));
        g.SetStepCount(4);
        const RECT rc{0, 0, 99, 99};
        FODrawGradientObject(&dc, &rc, g);
        for (const FbPoint& p : c.points)
            EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(p.level, p.level, p.level)) << c.style << " at " << p.x << "," << p.y;
        EXPECT_EQ(dc.GetPixel(110, 110), RGB(255, 255, 255)) << c.style;
    }
}

TEST(FODrawGradientObject, EmptyRectangleDrawsNothing)
{
    CRecordingDC dc(60, 60);
    FOPGradient g(2);
    const RECT rc{10, 10, 50, -32767};
    FODrawGradientObject(&dc, &rc, g);
    EXPECT_TRUE(dc.GetCalls().empty() || CountCalls(dc, u"Polygon(") == 0);
}

// Rectangles as large as a template can store, at its far end or past it, drawn on a small DC: every
// measure stays defined (the sanitizers report nothing), and where the rectangle covers the DC
// the DC is painted.
TEST(GradientFills, RectanglesAtTheEndsOfTheStoredRange)
{
    constexpr LONG kMax = 0x3FFFFFFF;
    const struct {
        RECT rect;
        bool covers;
        SHORT angle;  // of the descriptions
    } cases[] = {
        {{-kMax, -kMax, kMax, kMax}, true, 0},
        {{-kMax, -20, kMax, 60}, true, 0},
        {{-20, -kMax, 60, kMax}, true, 0},
        {{kMax, kMax, -kMax, -kMax}, false, 0},
        {{kMax - 300, kMax - 200, kMax, kMax}, false, 450},
        // What a shape's frame or caption may reach past the stored range: defined, whatever shows.
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false, 0},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, false, 0},
    };
    const COLORREF white = RGB(255, 255, 255), a = RGB(200, 0, 0), b = RGB(0, 0, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        for (int kind = 0; kind < 20; ++kind) {
            CImageDC dc(40, 40);
            FODrawGradientRect(&dc, c.rect, a, b, kind, nullptr);
            if (c.covers)
                EXPECT_NE(dc.GetPixel(20, 20), white) << "kind " << kind;
        }
        for (LONG style = 0; style < 6; ++style) {
            CImageDC dc(40, 40);
            FOPGradient g(style);
            g.SetAngle(c.angle);
            g.SetStartColor(a);
            g.SetEndColor(b);
            FODrawGradientObject(&dc, &c.rect, g);
            if (c.covers)
                EXPECT_NE(dc.GetPixel(20, 20), white) << "style " << style;
        }
        CImageDC angled(40, 40);
        FODrawAngledGradient(&angled, &c.rect, &a, &b, 45);
        CImageDC split(40, 40);
        FODrawSplitGradient(&split, &c.rect, &a, b, &b, a, TRUE, 50);
        FODrawSplitGradient(&split, &c.rect, &a, b, &b, a, FALSE, 50);
        if (c.covers) {
            EXPECT_NE(angled.GetPixel(20, 20), white);
            EXPECT_NE(split.GetPixel(20, 20), white);
        }
    }
}

}  // namespace
