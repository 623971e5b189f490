/*
 * Checks the caches that turn fill types, GDI pens and font keys into GDI+ objects, and the
 * function that builds gradient brushes. Equal pointers show that two lookups shared an entry, and
 * GetCount shows whether a lookup stored one. The caches are reached through global getters and
 * outlive a test, so the fixture clears them before and after each of its tests. Brushes, pens and
 * fonts taken from a cache are not deleted here, while FOCreateGdipGradientBrush hands over a new
 * brush that the caller must delete. The gradient tests use no cache and so need no fixture.
 */
#include "dc.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "proxy/gdipluscache.h"
#include "support/foglobals.h"

#include <QImage>

#include "gdiplus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Gdiplus;

// Each test starts with empty caches.
class GdiPlusCache : public ::testing::Test {
protected:
    // The tests compare GetCount with exact numbers, so one entry left by an earlier test would
    // break them.
    void SetUp() override
    {
        FOClearGdiPlusPenCache();
        FOClearGdiPlusBrushCache();
        FOClearGdiPlusFontCache();
    }
    void TearDown() override { SetUp(); }
};

// A COLORREF keeps blue in its highest colour byte, 0x030201 here, while ARGB keeps red there. The
// outer two channels have to trade places before the alpha goes on top.
TEST(GdiPlusColours, ArgbRule) { EXPECT_EQ(FOMakeARGB(RGB(1, 2, 3), 4), 0x04010203u); }

// Type 1 is a solid brush of the first colour. An equal key must return the same pointer, and
// alpha 128 a second entry whose colour starts with 0x80.
TEST_F(GdiPlusCache, BrushKeysIncludeTheAlphas)
{
    FOGdiPlusBrushCache* cache = FOGetGdiPlusBrushCache();
    const BYTE opaque = 255, half = 128;
    Gdiplus::Brush* a = cache->GetBrush(1, RGB(255, 0, 0), RGB(0, 0, 255), opaque, opaque);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->GetBrush(1, RGB(255, 0, 0), RGB(0, 0, 255), opaque, opaque), a);
    Gdiplus::Brush* b = cache->GetBrush(1, RGB(255, 0, 0), RGB(0, 0, 255), half, half);
    EXPECT_NE(b, a);
    EXPECT_EQ(cache->GetCount(), 2);
    Color c;
    static_cast<SolidBrush*>(b)->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0x80FF0000u);
    // Type 2 is the second colour; the type is part of the key.
    Gdiplus::Brush* second = cache->GetBrush(2, RGB(255, 0, 0), RGB(0, 0, 255), opaque, opaque);
    static_cast<SolidBrush*>(second)->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
    EXPECT_EQ(cache->GetCount(), 3);
}

// Hatch types run from 3 to 41 and the style is the type less 3, so 8 gives style 5. The second
// row has unequal alphas to show which goes where: black with alpha 8 is the foreground
// 0x08000000, white with alpha 7 the background 0x07FFFFFF.
TEST_F(GdiPlusCache, HatchesAndTypesWithoutABrush)
{
    FOGdiPlusBrushCache* cache = FOGetGdiPlusBrushCache();
    const BYTE opaque = 255;
    // Colour 2 draws the hatch over colour 1, each with its own alpha; the ends of the range too.
    const struct { int type; int style; BYTE alpha1; BYTE alpha2; DWORD fore; DWORD back; } hatches[] = {
        {8, 5, opaque, opaque, 0xFF000000u, 0xFFFFFFFFu},
        {3, 0, 7, 8, 0x08000000u, 0x07FFFFFFu},
        {41, 38, opaque, 9, 0x09000000u, 0xFFFFFFFFu}};
    for (const auto& h : hatches) {
        auto* hatch =
            dynamic_cast<HatchBrush*>(cache->GetBrush(h.type, RGB(255, 255, 255), RGB(0, 0, 0), h.alpha1, h.alpha2));
        ASSERT_NE(hatch, nullptr) << h.type;
        EXPECT_EQ(hatch->GetHatchStyle(), HatchStyle(h.style)) << h.type;
        Color fore, back;
        hatch->GetForegroundColor(&fore);
        hatch->GetBackgroundColor(&back);
        EXPECT_EQ(fore.GetValue(), h.fore) << h.type;
        EXPECT_EQ(back.GetValue(), h.back) << h.type;
    }
    // None of these is made by the cache: 0 lies below the solid types, 42 and 61 are the first
    // and last gradient, which depend on a box that GetBrush is not given, and 92 follows the last
    // texture. The count below stays at 3, so a null result is not stored.
    for (int type : {0, 42, 61, 92, 110, 200}) {
        EXPECT_EQ(cache->GetBrush(type, 0, 0, opaque, opaque), nullptr) << type;
    }
    EXPECT_EQ(cache->GetCount(), 3);
}

TEST_F(GdiPlusCache, TextureBrushOfTheKitsTexture)
{
    FOGlobalResources& g = FOGetGlobalResources();
    g.LoadResources();
    // Moving the bitmap out leaves a null pointer in the shared resources, as if the texture had
    // not been loaded. It is moved back at the end because later tests use the same resources.
    std::unique_ptr<CBitmap> kept = std::move(g.m_bitmaps[0]);
    FOGdiPlusBrushCache* cache = FOGetGdiPlusBrushCache();
    const BYTE opaque = 255;
    // No texture loaded: no brush.
    EXPECT_EQ(cache->GetBrush(62, 0, 0, opaque, opaque), nullptr);
    // The null result above was not remembered: with a bitmap in place the same key now gives a
    // brush.
    g.m_bitmaps[0] = std::make_unique<CBitmap>();
    ASSERT_TRUE(g.m_bitmaps[0]->CreateBitmap(4, 4, 1, 32, nullptr));
    auto* texture = dynamic_cast<TextureBrush*>(cache->GetBrush(62, 0, 0, opaque, opaque));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWrapMode(), WrapModeTile);
    g.m_bitmaps[0] = std::move(kept);
}

// Types 62 to 91 take textures 0 to 29, so 65 uses number 65 - 62 = 3.
TEST_F(GdiPlusCache, TextureBrushPaintsTheTexture)
{
    FOGlobalResources& g = FOGetGlobalResources();
    g.LoadResources();
    const BYTE opaque = 255;
    // Fill type, texture number (the last fill type takes the last texture).
    for (auto [type, number] : {std::pair{65, 3}, std::pair{91, 29}}) {
        CBitmap* texture = g.m_bitmaps[static_cast<std::size_t>(number)].get();
        ASSERT_TRUE(texture && texture->GetSafeHandle()) << number;
        Gdiplus::Brush* brush =
            FOGetGdiPlusBrushCache()->GetBrush(type, RGB(255, 0, 0), RGB(0, 0, 255), opaque, opaque);
        ASSERT_NE(brush, nullptr) << type;
        CImageDC dc(8, 8);
        {
            // The Graphics ends with this block, before the pixels are read, so nothing it may
            // hold back is missing from the DC.
            Graphics graphics(&dc);
            graphics.FillRectangle(brush, RectF(0, 0, 8, 8));
        }
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* pOld = mem.SelectObject(texture);
        // Equal colours along this diagonal mean that the tile starts at (0, 0), is not scaled and
        // is not turned upside down or mirrored.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dc.GetPixel(i, 7 - i), mem.GetPixel(i, 7 - i)) << type << " " << i;
        mem.SelectObject(pOld);
    }
}

// Pens are found by their look and not by the CPen object: a second pen of equal style, width and
// colour gets the same GDI+ pen. Width 0 is GDI's thinnest line, one pixel, hence 1.0.
TEST_F(GdiPlusCache, PensFromGdiPens)
{
    FOGdiPlusPenCache* cache = FOGetGdiPlusPenCache();
    const BYTE alpha = 10;  // not used: pens are opaque
    CPen dotted(PS_DOT, 0, RGB(0, 0, 255));
    Gdiplus::Pen* p = cache->GetPen(&dotted, alpha);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 1.0f);
    EXPECT_EQ(p->GetDashStyle(), DashStyleDot);
    EXPECT_EQ(p->GetLineJoin(), LineJoinRound);
    Color c;
    p->GetColor(&c);
    EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
    CPen same(PS_DOT, 0, RGB(0, 0, 255));
    EXPECT_EQ(cache->GetPen(&same, alpha), p);
    CPen wide(PS_SOLID, 3, RGB(0, 0, 255));
    EXPECT_NE(cache->GetPen(&wide, alpha), p);
    EXPECT_EQ(cache->GetCount(), 2);

    // Pens that draw nothing, an inside-frame pen, a null pointer and a CPen without a handle all
    // give null. As the count stays at 2, none of them takes an entry.
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    EXPECT_EQ(cache->GetPen(&none, alpha), nullptr);
    CPen frame(PS_INSIDEFRAME, 2, RGB(0, 0, 0));
    EXPECT_EQ(cache->GetPen(&frame, alpha), nullptr);
    EXPECT_EQ(cache->GetPen(static_cast<CPen*>(GetStockObject(NULL_PEN)), alpha), nullptr);
    EXPECT_EQ(cache->GetPen(nullptr, alpha), nullptr);
    CPen empty;
    EXPECT_EQ(cache->GetPen(&empty, alpha), nullptr);
    EXPECT_EQ(cache->GetCount(), 2);
}

// Entries are lengths of dash and gap in turn, judged in pen widths: {6, 12} at width 3 is 2 and 4
// widths, the same dash as {2, 4} at width 1. A pattern that matches none of the known ones
// becomes solid, as {5, 5} and the odd-numbered {2, 4, 2} do.
TEST_F(GdiPlusCache, ExtendedPenDashesRelativeToTheWidth)
{
    struct Case {
        int width;
        std::vector<DWORD> entries;
        DashStyle expected;
    };
    const Case cases[] = {{1, {2, 4}, DashStyleDash},          {3, {6, 12}, DashStyleDash},
                          {1, {5, 5}, DashStyleSolid},         {1, {1, 3}, DashStyleDot},
                          {2, {4, 8, 2, 8}, DashStyleDashDot}, {1, {2, 3, 1, 3, 1, 3}, DashStyleDashDotDot},
                          {1, {2, 4, 2}, DashStyleSolid},      {2, {4, 8}, DashStyleDash},
                          // the kit's patterns for thin pens are made for a width of 3
                          {2, {6, 12}, DashStyleDash},         {2, {1, 9}, DashStyleDot},
                          {2, {6, 12, 1, 12}, DashStyleDashDot}, {2, {6, 9, 1, 9, 1, 9}, DashStyleDashDotDot},
                          {2, {5, 5}, DashStyleSolid}};
    for (const Case& c : cases) {
        LOGBRUSH lb{BS_SOLID, RGB(10, 20, 30), 0};
        CPen pen(PS_GEOMETRIC | PS_USERSTYLE, c.width, &lb, static_cast<int>(c.entries.size()), c.entries.data());
        Gdiplus::Pen* p = FOGetGdiPlusPenCache()->GetPen(&pen, 255);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetDashStyle(), c.expected) << c.width << " " << c.entries.size();
        EXPECT_EQ(p->GetWidth(), static_cast<float>(c.width));
    }
    LOGBRUSH lb{BS_SOLID, 0, 0};
    CPen none(PS_GEOMETRIC | PS_NULL, 2, &lb);
    EXPECT_EQ(FOGetGdiPlusPenCache()->GetPen(&none, 255), nullptr);
}

// Goes the whole way from a pen description through the GDI pen to the GDI+ pen. The dash entries
// are chosen by the pen object here and not by the test, and must still be recognised at each
// width.
TEST_F(GdiPlusCache, PenObjectsKeepTheirDashesAtEveryWidth)
{
    const struct { int style; DashStyle expected; } styles[] = {
        {PS_SOLID, DashStyleSolid}, {PS_DASH, DashStyleDash}, {PS_DOT, DashStyleDot},
        {PS_DASHDOT, DashStyleDashDot}, {PS_DASHDOTDOT, DashStyleDashDotDot}};
    for (int width : {1, 2, 3, 5}) {
        for (const auto& s : styles) {
            CFOPenObject object;
            object.SetDesc(FOPPenDesc{s.style, width, RGB(0, 0, 0)});
            Gdiplus::Pen* p = FOGetGdiPlusPenCache()->GetPen(object.GetPen(), 255);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetDashStyle(), s.expected) << "width " << width << " style " << s.style;
            EXPECT_EQ(p->GetWidth(), static_cast<float>(width));
        }
    }
}

// Size and face are both part of the key, and "arial" is another face than "Arial", so the three
// keys make three entries. The size counts in pixels, not points.
TEST_F(GdiPlusCache, FontFacesCompareWithCase)
{
    FOGdiPlusFontCache* cache = FOGetGdiPlusFontCache();
    FOGdiPlusFontKey key{12.0f, CString(u"Arial"), 1};
    Gdiplus::Font* f = cache->GetFont(key);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetUnit(), UnitPixel);
    EXPECT_EQ(f->GetStyle(), 1);
    EXPECT_EQ(cache->GetFont(key), f);
    FOGdiPlusFontKey lower{12.0f, CString(u"arial"), 1};
    EXPECT_NE(cache->GetFont(lower), f);
    FOGdiPlusFontKey bigger{13.0f, CString(u"Arial"), 1};
    EXPECT_NE(cache->GetFont(bigger), f);
    EXPECT_EQ(cache->GetCount(), 3);
}

TEST_F(GdiPlusCache, ClearingMakesANewCache)
{
    const BYTE opaque = 255;
    FOGetGdiPlusBrushCache()->GetBrush(1, 0, 0, opaque, opaque);
    EXPECT_EQ(FOGetGdiPlusBrushCache()->GetCount(), 1);
    FOClearGdiPlusBrushCache();
    // Clearing again with nothing left must do no harm. The cache is then fetched anew through its
    // getter, not through a pointer kept from before.
    FOClearGdiPlusBrushCache();
    EXPECT_EQ(FOGetGdiPlusBrushCache()->GetCount(), 0);
}

// The kit's cleanup at exit empties all three caches.
TEST_F(GdiPlusCache, TheKitsCleanupClearsEveryCache)
{
    // Each cache gets an entry first; otherwise the three zeros at the end would also come out if
    // the cleanup did nothing.
    CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
    ASSERT_NE(FOGetGdiPlusPenCache()->GetPen(&pen, 255), nullptr);
    ASSERT_NE(FOGetGdiPlusBrushCache()->GetBrush(1, 0, 0, 255, 255), nullptr);
    ASSERT_NE(FOGetGdiPlusFontCache()->GetFont({12.0f, CString(u"Arial"), 0}), nullptr);
    ASSERT_NE(FOGetVisualProxyHooks().pfnCleanup, nullptr);
    FOGetVisualProxyHooks().pfnCleanup();
    EXPECT_EQ(FOGetGdiPlusPenCache()->GetCount(), 0);
    EXPECT_EQ(FOGetGdiPlusBrushCache()->GetCount(), 0);
    EXPECT_EQ(FOGetGdiPlusFontCache()->GetCount(), 0);
}

// 41 and 62 are the neighbours of the gradient range on either side, a hatch and a texture, so
// both must give null.
TEST(GdiPlusGradientBrush, KindsByFillType)
{
    const BYTE a = 255, b = 128;
    for (int type : {41, 62, 0, 92}) {
        EXPECT_EQ(FOCreateGdipGradientBrush(type, 0, 0, 0, 0, 10, 10, a, a), nullptr) << type;
    }
    struct Case {
        int type;
        BrushType kind;
    };
    const Case cases[] = {{42, BrushTypeLinearGradient}, {49, BrushTypeLinearGradient}, {50, BrushTypePathGradient},
                          {55, BrushTypePathGradient},   {57, BrushTypePathGradient},   {61, BrushTypeLinearGradient}};
    for (const Case& c : cases) {
        std::unique_ptr<Gdiplus::Brush> brush(FOCreateGdipGradientBrush(c.type, RGB(255, 0, 0), RGB(0, 0, 255), 10, 20,
                                                                        110, 70, a, b));
        ASSERT_TRUE(brush) << c.type;
        EXPECT_EQ(brush->GetType(), c.kind) << c.type;
    }
    // 43 runs from colour 2 to colour 1, each with its alpha.
    std::unique_ptr<Gdiplus::Brush> reversed(
        FOCreateGdipGradientBrush(43, RGB(255, 0, 0), RGB(0, 0, 255), 0, 0, 10, 10, a, b));
    Color colours[2];
    static_cast<LinearGradientBrush*>(reversed.get())->GetLinearColors(colours);
    EXPECT_EQ(colours[0].GetValue(), 0x800000FFu);
    EXPECT_EQ(colours[1].GetValue(), 0xFFFF0000u);
    // A linear brush spans the given box, wherever it lies, and repeats beyond it.
    std::unique_ptr<Gdiplus::Brush> placed(
        FOCreateGdipGradientBrush(44, RGB(255, 0, 0), RGB(0, 0, 255), 10, 20, 110, 70, a, a));
    RectF box;
    static_cast<LinearGradientBrush*>(placed.get())->GetRectangle(&box);
    EXPECT_EQ(box.X, 10);
    EXPECT_EQ(box.Y, 20);
    EXPECT_EQ(box.Width, 100);
    EXPECT_EQ(box.Height, 50);
    EXPECT_EQ(static_cast<LinearGradientBrush*>(placed.get())->GetWrapMode(), WrapModeTile);
    // 52 has its centre in the bottom-right corner; 54 in the middle (integer halves).
    std::unique_ptr<Gdiplus::Brush> corner(
        FOCreateGdipGradientBrush(52, RGB(255, 0, 0), RGB(0, 0, 255), 10, 20, 110, 71, a, a));
    PointF centre;
    static_cast<PathGradientBrush*>(corner.get())->GetCenterPoint(&centre);
    EXPECT_EQ(centre.X, 110);
    EXPECT_EQ(centre.Y, 71);
    // The box is 51 high, so its exact middle would be 45.5; the expected 45 shows that the half
    // is cut off.
    std::unique_ptr<Gdiplus::Brush> middle(
        FOCreateGdipGradientBrush(54, RGB(255, 0, 0), RGB(0, 0, 255), 10, 20, 110, 71, a, a));
    static_cast<PathGradientBrush*>(middle.get())->GetCenterPoint(&centre);
    EXPECT_EQ(centre.X, 60);
    EXPECT_EQ(centre.Y, 45);
}

}  // namespace

namespace {

// Types come in pairs that swap the colours, such as 42 and 43. 42 to 45 run from edge to edge, 46
// to 49 reach the other colour at the middle, 50 to 53 spread from a corner, 54 to 57 from the
// centre, and 58 to 61 follow the diagonals.
TEST(GdiPlusGradientBrush, EachKindRunsBetweenItsColours)
{
    const COLORREF c1 = RGB(255, 0, 0), c2 = RGB(0, 0, 255);
    const BYTE opaque = 255;
    // Two places of a 100 x 100 fill and the colour each is close to.
    const struct { int type; POINT a; COLORREF atA; POINT b; COLORREF atB; } cases[] = {
        {42, {50, 1}, c1, {50, 98}, c2},  {43, {50, 1}, c2, {50, 98}, c1},  {44, {1, 50}, c1, {98, 50}, c2},
        {45, {1, 50}, c2, {98, 50}, c1},  {46, {50, 1}, c1, {50, 50}, c2},  {47, {50, 1}, c2, {50, 50}, c1},
        {48, {1, 50}, c1, {50, 50}, c2},  {49, {1, 50}, c2, {50, 50}, c1},  {50, {1, 1}, c2, {98, 98}, c1},
        {51, {98, 1}, c2, {1, 98}, c1},   {52, {98, 98}, c2, {1, 1}, c1},   {53, {1, 98}, c2, {98, 1}, c1},
        {54, {50, 50}, c2, {1, 1}, c1},   {55, {50, 50}, c1, {1, 1}, c2},   {56, {50, 50}, c2, {50, 1}, c1},
        {57, {50, 50}, c1, {50, 1}, c2},  {58, {1, 1}, c2, {98, 98}, c1},   {59, {98, 1}, c1, {1, 98}, c2},
        {60, {1, 1}, c1, {98, 98}, c2},   {61, {98, 1}, c2, {1, 98}, c1},
    };
    // The places lie just inside the edges, where the gradient has already moved a little from its
    // end colour, hence the tolerance of 40. Red and blue differ by 255, so they cannot be
    // confused. Green is 0 in both colours and is not compared.
    const auto near = [](COLORREF got, COLORREF want) {
        return std::abs(int(GetRValue(got)) - int(GetRValue(want))) < 40 &&
               std::abs(int(GetBValue(got)) - int(GetBValue(want))) < 40;
    };
    for (const auto& c : cases) {
        std::unique_ptr<Gdiplus::Brush> brush(FOCreateGdipGradientBrush(c.type, c1, c2, 0, 0, 100, 100, opaque, opaque));
        ASSERT_TRUE(brush) << c.type;
        // A new white DC for each type: a brush that paints nothing then fails at both places,
        // since white is near neither colour.
        CImageDC dc(100, 100);
        {
            Graphics graphics(&dc);
            graphics.FillRectangle(brush.get(), RectF(0, 0, 100, 100));
        }
        EXPECT_TRUE(near(dc.GetPixel(c.a.x, c.a.y), c.atA)) << c.type << std::hex << " " << dc.GetPixel(c.a.x, c.a.y);
        EXPECT_TRUE(near(dc.GetPixel(c.b.x, c.b.y), c.atB)) << c.type << std::hex << " " << dc.GetPixel(c.b.x, c.b.y);
    }
}

}  // namespace
