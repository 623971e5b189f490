// The security colouring of barcode symbols: colour lists, keys and random orders, which colour
// each module takes, the gradient, and the coloured symbols drawn by the zint shape.
#include "barcode/pxbarcodecolouring.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "barcode_support.h"
#include "dc.h"
#include "gdiplus.h"
#include "security/pxsecuritycolor.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shapes are reference counted, so the smart pointer gives back its one reference through
// Release instead of deleting the object.
struct ColourReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using ColourBarcodePtr = std::unique_ptr<CPXBarcodeShapeEx, ColourReleaser>;

ColourBarcodePtr NewColourBarcode(int nSymbologyId, const CString& strValue, const CRect& rc)
{
    auto* p = new CPXBarcodeShapeEx;
    // This reference is the one ColourReleaser drops later. It is taken before the shape is set
    // up, so the shape is held by a count throughout.
    p->AddRef();
    p->Create(rc);
    p->SetSymbologyById(nSymbologyId);
    p->SetValueText(strValue);
    return ColourBarcodePtr(p);
}

QImage DrawColourShape(CPXBarcodeShapeEx& shape, int nWidth, int nHeight)
{
    CImageDC dc(nWidth, nHeight);
    shape.OnDraw(&dc);
    // Flush comes before the image is read, and copy() makes a deep copy because the device
    // context is local and ends with this function.
    dc.Flush();
    return dc.GetImage()->copy();
}

void SetEntries(CObList& list, const std::vector<std::pair<float, DWORD>>& entries,
                const std::vector<const char16_t*>& keys = {})
{
    // A new setting already holds colours, which the first test relies on, so the list is emptied
    // first and ends up with exactly the given entries. Keys pair with entries by index; entries
    // beyond the end of keys get no SetText call.
    DeleteColorEntries(list);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* p = new CharColorEntry(entries[i].first, entries[i].second);
        if (i < keys.size())
            p->SetText(keys[i]);
        list.AddTail(p);
    }
}

// The index of the colour path whose bounds hold the point, -1 for none.
int PathAt(const BarcodeColouring& c, float x, float y)
{
    for (INT_PTR i = 0; i < c.GetColorCount(); ++i) {
        Gdiplus::GraphicsPath* p = c.GetColorPath(i);
        // Null and empty paths are skipped. Where paths overlap, the lowest index wins.
        if (p && p->GetPointCount() > 0 && p->IsVisible(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

// Keeps the setting and both orders alive between calls, so a second Prepare with bNew FALSE meets
// the orders left by the first. Prepare also writes back into the setting: the tests below read
// corrected block counts, gradient modes and shuffled stops from it.
struct Prepared {
    CPXSecuritySetting setting;
    std::vector<DWORD> order1, order2;
    BarcodeColouring colouring;
    void Prepare(const CRect& rc, BOOL bNew = TRUE, const CString& strKey = CString())
    {
        colouring.Prepare(setting, strKey, order1, order2, bNew, rc, rc);
    }
};

constexpr DWORD kTeal = 0xFF007B7B, kRed = 0xFFC40000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

TEST(Colouring, BandsAcrossGiveEachQuarterItsColourAndTheRightEdgeTheLast)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nDirection = 0;
    p.Prepare(CRect(0, 0, 400, 100));
    // Four bands plus entry 0, which no band uses here: the bands are paths 1 to 4.
    ASSERT_EQ(p.colouring.GetColorCount(), 5);
    struct Case {
        float fCentre;
        int nPath;
    };
    // The width of 400 gives bands of 100, chosen by the centre of the bar: 99 falls in band 1 and
    // 101 in band 2. A centre of 400 would work out as a fifth band and 420 lies outside the
    // rectangle, yet both stay in band 4.
    for (const Case& c : {Case{10, 1}, Case{99, 1}, Case{101, 2}, Case{250, 3}, Case{390, 4}, Case{400, 4}, Case{420, 4}}) {
        // The bar is 2 wide and starts at centre - 1, so fCentre is its exact middle. Paths gather
        // over the loop, but no bar covers another case's test point.
        EXPECT_TRUE(p.colouring.AddElement(c.fCentre - 1, 0, 2, 100, kBarcodeLinear, false, 0, 0, 0, 0, 2));
        EXPECT_EQ(PathAt(p.colouring, c.fCentre, 50), c.nPath) << c.fCentre;
    }
    const DWORD expected[5] = {kBlack, kTeal, kRed, kBlue, kBlack};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.colouring.GetColorEntry(i)->m_dwColor, expected[i]);
    EXPECT_EQ(p.colouring.GetColorEntry(5), nullptr);
    // Mode 0 leaves every element to the bar brush.
    p.setting.m_nFillMode = 0;
    p.Prepare(CRect(0, 0, 400, 100));
    EXPECT_FALSE(p.colouring.AddElement(10, 0, 2, 100, kBarcodeLinear, false, 0, 0, 0, 0, 2));
}

TEST(Colouring, BandsDownCutEveryLinearBarIntoStripes)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nDirection = 1;
    p.Prepare(CRect(0, 0, 400, 100));
    // The bar runs from y 20 to 100, and the sampled heights fit four stripes of 20 cut from the
    // bar itself: 25 lies in 20-40, 45 in 40-60, 65 in 60-80 and 95 in 80-100.
    EXPECT_TRUE(p.colouring.AddElement(10, 20, 4, 80, kBarcodeLinear, false, 0, 0, 0, 0, 2));
    for (const auto& [y, nPath] : {std::pair{25.0f, 1}, std::pair{45.0f, 2}, std::pair{65.0f, 3}, std::pair{95.0f, 4}})
        EXPECT_EQ(PathAt(p.colouring, 12, y), nPath) << y;
    // Modules of other symbols go whole into the band of their centre.
    EXPECT_TRUE(p.colouring.AddElement(200, 60, 4, 4, kBarcodeMatrix, true, 0, 0, 21, 21, 4));
    // The module's centre is y 62. In bands of 25 over the height of 100 that is the third, 50 to
    // 75.
    EXPECT_EQ(PathAt(p.colouring, 202, 62), 3);
}

TEST(Colouring, TilesShareAQrCodeOfTwentyOneModulesByElevens)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nDirection = 2;
    p.setting.m_nBlockCountA = 1;  // raised to 2
    p.setting.m_nBlockCountB = 0;
    p.Prepare(CRect(0, 0, 210, 210));
    // The corrected counts are stored in the setting, not just used for the drawing.
    EXPECT_EQ(p.setting.m_nBlockCountA, 2);
    EXPECT_EQ(p.setting.m_nBlockCountB, 2);
    struct Case {
        int nColumn, nRow, nPath;
    };
    // Two blocks over 21 modules split as 11 and 10, the larger first, so index 10 is still in the
    // first block and 11 starts the second. Tiles are numbered row by row: column 11, row 11 gives
    // 1 + 1 + 2 = 4.
    for (const Case& c : {Case{0, 0, 1}, Case{10, 10, 1}, Case{11, 0, 2}, Case{20, 10, 2}, Case{0, 11, 3},
                          Case{10, 20, 3}, Case{11, 11, 4}, Case{20, 20, 4}}) {
        const float x = static_cast<float>(c.nColumn * 10), y = static_cast<float>(c.nRow * 10);
        EXPECT_TRUE(p.colouring.AddElement(x, y, 10, 10, kBarcodeMatrix, true, c.nColumn, c.nRow, 21, 21, 10));
        EXPECT_EQ(PathAt(p.colouring, x + 5, y + 5), c.nPath) << c.nColumn << "," << c.nRow;
    }
}

TEST(Colouring, TrianglesAndDiamondOfTheSymbolTakeTheirColours)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nDirection = 3;
    p.Prepare(CRect(0, 0, 200, 200));
    struct Case {
        float x, y;
        // The cases fit a diamond joining the middles of the sides, where the distances from (100,
        // 100) add up to at most 100. The module at (100, 30) has its centre at (102, 32), and 2 +
        // 68 = 70 is inside. The one at (5, 5) gives 93 + 93 = 186, outside, but the upper left
        // corner shares colour 1 with the diamond.
        int nPath;
    };
    // Upper right, lower right, lower left, the diamond, and the upper left corner.
    for (const Case& c : {Case{180, 10, 2}, Case{180, 185, 3}, Case{10, 185, 4}, Case{100, 100, 1}, Case{5, 5, 1},
                          Case{100, 30, 1}}) {
        EXPECT_TRUE(p.colouring.AddElement(c.x, c.y, 4, 4, kBarcodeMatrix, true, 0, 0, 50, 50, 4));
        EXPECT_EQ(PathAt(p.colouring, c.x + 2, c.y + 2), c.nPath) << c.x << "," << c.y;
    }
    // Linear symbols take bands across instead.
    EXPECT_TRUE(p.colouring.AddElement(180, 10, 2, 180, kBarcodeLinear, false, 0, 0, 0, 0, 2));
    // Bands are 50 wide here, so the bar's centre at 181 falls in the fourth, 150 to 200.
    EXPECT_EQ(PathAt(p.colouring, 181, 100), 4);
}

TEST(Colouring, TilesAndTrianglesWithOneColourLeaveTheModulesToTheBarBrush)
{
    for (int nKind : {2, 3}) {
        Prepared p;
        p.setting.m_nFillMode = 1;
        p.setting.m_nDirection = nKind;
        SetEntries(p.setting.m_colorList, {{1.0f, kRed}});
        p.Prepare(CRect(0, 0, 210, 210));
        // A false result tells the caller that no colour path took the module, so it has to paint
        // the module itself.
        EXPECT_FALSE(p.colouring.AddElement(0, 0, 10, 10, kBarcodeMatrix, true, 0, 0, 21, 21, 10)) << nKind;
    }
}

TEST(Colouring, KeyTextPicksTheEntriesOfItsCharacters)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nKeyMode = 1;
    SetEntries(p.setting.m_colorList, {{0.0f, kBlack}, {0.3f, kTeal}, {0.6f, kRed}, {1.0f, kBlue}},
               {u"", u"B", u"A", u"C"});
    p.Prepare(CRect(0, 0, 100, 100), TRUE, u"AB");
    // One path per key character plus entry 0. The colours follow the key, not the list: A is the
    // third entry, red, and B the second, teal.
    ASSERT_EQ(p.colouring.GetColorCount(), 3);
    EXPECT_EQ(p.colouring.GetColorEntry(0)->m_dwColor, kBlack);
    EXPECT_EQ(p.colouring.GetColorEntry(1)->m_dwColor, kRed);
    EXPECT_EQ(p.colouring.GetColorEntry(2)->m_dwColor, kTeal);
    // A character without an entry takes the first.
    p.Prepare(CRect(0, 0, 100, 100), TRUE, u"Z");
    ASSERT_EQ(p.colouring.GetColorCount(), 2);
    EXPECT_EQ(p.colouring.GetColorEntry(1)->m_dwColor, kBlack);
}

TEST(Colouring, RandomOrdersChangeOnlyWhileANewOrderIsAsked)
{
    Prepared p;
    p.setting.m_nFillMode = 1;
    p.setting.m_nRandomListOrder = 1;
    // A fixed seed makes the run repeatable, but no check depends on which permutation comes out.
    std::srand(7);
    p.Prepare(CRect(0, 0, 100, 100), TRUE);
    ASSERT_EQ(p.order1.size(), 4u);
    std::vector<DWORD> colours;
    for (INT_PTR i = 0; i < p.colouring.GetColorCount(); ++i)
        colours.push_back(p.colouring.GetColorEntry(i)->m_dwColor);
    // Entry 0 keeps its place; the order covers the four colours after it.
    EXPECT_EQ(colours[0], kBlack);
    const std::vector<DWORD> order = p.order1;
    p.Prepare(CRect(0, 0, 100, 100), FALSE);
    EXPECT_EQ(p.order1, order);

    // The gradient's list is shuffled in the setting itself, positions kept, opaque.
    Prepared g;
    g.setting.m_nFillMode = 2;
    g.setting.m_nRandomGradient = 1;
    SetEntries(g.setting.m_gradientStops,
               {{0.0f, kBlack}, {0.25f, 0x80C40000}, {0.5f, kTeal}, {0.75f, kBlue}, {1.0f, 0xFF112233}});
    // Reads the list afresh at each call, so the results before and after a Prepare can be
    // compared.
    const auto stops = [&g] {
        std::vector<std::pair<float, DWORD>> v;
        for (INT_PTR i = 0; i < g.setting.m_gradientStops.GetCount(); ++i) {
            const CharColorEntry* e = GetColorEntry(g.setting.m_gradientStops, i);
            v.emplace_back(e->m_fPosition, e->m_dwColor);
        }
        return v;
    };
    g.Prepare(CRect(0, 0, 100, 100), FALSE);
    // Without a new order and with none stored yet, the list stays untouched, including the half
    // transparent alpha that a shuffle would raise to FF.
    EXPECT_EQ(stops()[1].second, 0x80C40000u);
    std::srand(3);
    g.Prepare(CRect(0, 0, 100, 100), TRUE);
    const auto shuffled = stops();
    ASSERT_EQ(g.order2.size(), 4u);
    const DWORD original[5] = {kBlack, 0xFFC40000, kTeal, kBlue, 0xFF112233};
    const float positions[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(shuffled[0].second, kBlack);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(shuffled[i].first, positions[i]);
        // The order counts from the second stop, hence the + 1. If order2[0] is 2, stop 1 takes
        // original[3], blue, while its position stays 0.25.
        EXPECT_EQ(shuffled[i].second, original[g.order2[i - 1] + 1]) << i;
    }
    // The list already holds the shuffled colours, so applying the kept order once more would move
    // them again. A call without a new order must therefore leave it alone.
    g.Prepare(CRect(0, 0, 100, 100), FALSE);
    EXPECT_EQ(stops(), shuffled);
}

TEST(Colouring, GradientModeIsClampedAndTheBrushSpansTheShape)
{
    Prepared p;
    p.setting.m_nFillMode = 2;
    p.setting.m_nGradientMode = 7;
    p.Prepare(CRect(10, 20, 110, 70));
    // Modes run from 0 to 3: 7 drops to 3 and, below, -2 rises to 0, both written back to the
    // setting.
    EXPECT_EQ(p.setting.m_nGradientMode, 3);
    ASSERT_NE(p.colouring.GetGradientBrush(), nullptr);
    Gdiplus::RectF r;
    p.colouring.GetGradientBrush()->GetRectangle(&r);
    EXPECT_FLOAT_EQ(r.X, 10);
    EXPECT_FLOAT_EQ(r.Width, 100);
    p.setting.m_nGradientMode = -2;
    p.Prepare(CRect(10, 20, 110, 70));
    EXPECT_EQ(p.setting.m_nGradientMode, 0);
}

// ---- Drawn by the zint shape

QRgb Colour(DWORD dwArgb) { return dwArgb & 0xFFFFFF; }

// The colours of the bars met along a row, once each, in order.
std::vector<QRgb> BarColours(const QImage& image, int y)
{
    std::vector<QRgb> colours;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y) & 0xFFFFFF;
        // Skips the light background. The four colours are well below the limit, teal having a
        // grey value of 80. A blended edge pixel darker than the limit would count as a colour of
        // its own, so the comparison needs sharp bar edges.
        if (qGray(c) > 200)
            continue;
        if (colours.empty() || (colours.back() & 0xFFFFFF) != c)
            if (std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
    }
    return colours;
}

TEST(Colouring, ColouredCode128AndQrStillDecode)
{
    ColourBarcodePtr code = NewColourBarcode(32, u"COLOUR128", CRect(0, 0, 600, 160));
    code->GetSecuritySetting().m_nFillMode = 1;
    code->GetSecuritySetting().m_nDirection = 0;
    const QImage bands = DrawColourShape(*code, 620, 180);
    const std::vector<QRgb> expected = {Colour(kTeal), Colour(kRed), Colour(kBlue), Colour(kBlack)};
    // The colours must appear in band order from left to right. Row 40 has to cross the bars,
    // clear of any text.
    EXPECT_EQ(BarColours(bands, 40), expected);
    EXPECT_EQ(barcodetest::Decode(bands).text, "COLOUR128");

    // The same shape is drawn again with only its setting changed, so the colouring has to be
    // worked out anew at each draw.
    code->GetSecuritySetting().m_nDirection = 1;
    const QImage stripes = DrawColourShape(*code, 620, 180);
    EXPECT_EQ(barcodetest::Decode(stripes).text, "COLOUR128");

    ColourBarcodePtr qr = NewColourBarcode(77, u"COLOURED QR", CRect(0, 0, 300, 300));
    qr->GetSecuritySetting().m_nFillMode = 1;
    // Bands across, bands down, tiles and triangles in turn; each must leave enough contrast for
    // the decoder.
    for (int nKind : {0, 1, 2, 3}) {
        qr->GetSecuritySetting().m_nDirection = nKind;
        EXPECT_EQ(barcodetest::Decode(DrawColourShape(*qr, 320, 320)).text, "COLOURED QR") << nKind;
    }
    qr->GetSecuritySetting().m_nFillMode = 2;
    EXPECT_EQ(barcodetest::Decode(DrawColourShape(*qr, 320, 320)).text, "COLOURED QR");
}

}  // namespace
