/*
 * Checks the process-wide resource object and the helpers around it: colours, patterns, pens,
 * fonts, image lists, control classes, string utilities, archived styles and the property id
 * catalogue. The resource tests work on the one object that FOGetGlobalResources returns, so a
 * test that changes its version, colour scheme or options puts the saved value back before it
 * ends. Tests that need loaded pens, brushes or image lists call FOInitGlobals first and only then
 * take pointers from the object. Archive tests store an object to bytes, compare these with a
 * hand-built sequence and load them into a second object, which pins field order and width as well
 * as values.
 */
#include "coll.h"
#include "controls.h"
#include "ctlclass.h"
#include "dc.h"
#include "imagelist.h"
#include "gdiobj.h"
#include "property/fodefstyle.h"
#include "property/fopropids.h"
#include "property_test_support.h"
#include "support/foglobals.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

// Reads the shared object as it stands at start-up, so it relies on running before tests that
// change these options. The button face colour is compared with the live system value instead of a
// constant, because it differs between machines.
TEST(GlobalResources, InitialOptions)
{
    FOGlobalResources& g = FOGetGlobalResources();
    EXPECT_EQ(g.m_strDefaultFontFace, CString(u"Times New Roman"));
    EXPECT_EQ(g.m_fDefaultFontPointSize, 9.0f);
    EXPECT_EQ(g.m_strToolTipDefault, CString(u"There is nothing for showing"));
    EXPECT_EQ(g.m_nPenJoin, 2);
    EXPECT_TRUE(g.m_bWithShadow);
    EXPECT_TRUE(g.m_bWithFrameHandles);
    EXPECT_TRUE(g.m_bNTFamily);
    EXPECT_GT(g.m_nGuiLineHeight, 2);
    EXPECT_EQ(g.GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(g.GetComCtlVersion(), 0x40000u);
}

// SetOSVersion builds m_strOSVersion from the product name, the version, the build and the service
// pack. For 5, 1 and the NT flag it gives "Windows XP", then " v.5.1", "(build 7) " and "sp". The
// family flag decides between equal numbers: 4.0 is Windows NT with it and Windows 95 without. A
// version with no name, such as 6.1, keeps the leading space before "v.".
TEST(GlobalResources, VersionNames)
{
    struct Case {
        DWORD major, minor;
        BOOL nt;
        const char16_t* text;
    } cases[] = {
        {5, 1, TRUE, u"Windows XP v.5.1(build 7) sp"},
        {5, 0, TRUE, u"Windows 2000 v.5.0(build 7) sp"},
        {6, 1, TRUE, u" v.6.1(build 7) sp"},
        {4, 0, TRUE, u"Windows NT v.4.0(build 7) sp"},
        {4, 10, FALSE, u"Windows 98 v.4.10(build 7) sp"},
        {4, 0, FALSE, u"Windows 95 v.4.0(build 7) sp"},
        {5, 0, FALSE, u"Windows 98 or later v.5.0(build 7) sp"},
    };
    FOGlobalResources& g = FOGetGlobalResources();
    // A full copy, since each SetOSVersion call below replaces the version held by the shared
    // object.
    const FOOSVersion saved = g.m_osVersion;
    for (const Case& c : cases) {
        FOOSVersion v;
        v.dwMajor = c.major;
        v.dwMinor = c.minor;
        v.dwBuild = 7;
        v.bNTFamily = c.nt;
        v.strServicePack = u"sp";
        g.SetOSVersion(v);
        EXPECT_EQ(g.m_strOSVersion, CString(c.text));
    }
    // Version 6 sets the later-than-XP flag and leaves the XP flag off, so code that asks for XP
    // or newer has to test both.
    FOOSVersion six;
    six.dwMajor = 6;
    g.SetOSVersion(six);
    EXPECT_TRUE(g.m_bLaterThanXP);
    EXPECT_FALSE(g.m_bWinXP);
    g.SetOSVersion(saved);
}

// Applies schemes one after another to the shared object, so the order of the calls matters: a
// scheme that does not set a colour leaves the one from the scheme before.
TEST(GlobalResources, ColorSchemes)
{
    FOGlobalResources& g = FOGetGlobalResources();
    const int saved = g.m_nColorScheme;
    g.ApplyColorScheme(2);
    EXPECT_EQ(g.GetDerivedColor(3), RGB(255, 206, 141));
    EXPECT_EQ(g.GetDerivedColor(15), RGB(172, 175, 183));
    const auto before = g.m_crDerived;
    // A number with no colours of its own is still stored as the current scheme, but the derived
    // colours stay those of scheme 2.
    g.ApplyColorScheme(7);
    EXPECT_EQ(g.m_nColorScheme, 7);
    EXPECT_EQ(g.m_crDerived, before);
    // D3 still has the value that scheme 2 gave it, while D12 is set by scheme 0 itself.
    g.ApplyColorScheme(0);
    EXPECT_EQ(g.GetDerivedColor(3), RGB(255, 206, 141));  // scheme 0 leaves D3
    EXPECT_EQ(g.GetDerivedColor(12), RGB(236, 236, 246));

    // D3, D9, D10 .. D15 of the start-up scheme and of scheme 3.
    struct Scheme {
        int n;
        COLORREF d[8];
    } schemes[] = {
        {1, {RGB(255, 206, 141), RGB(177, 211, 255), RGB(226, 238, 255), RGB(247, 250, 252), RGB(226, 238, 255),
             RGB(191, 219, 255), RGB(154, 198, 255), RGB(111, 157, 217)}},
        {3, {RGB(203, 203, 219), RGB(156, 154, 182), RGB(225, 226, 236), RGB(247, 250, 252), RGB(225, 226, 236),
             RGB(216, 223, 235), RGB(119, 130, 153), RGB(124, 124, 148)}},
    };
    // Maps each column of the tables above to its colour number: column 0 is D3, column 1 is D9
    // and column 2 is D10, so a failure message names the real colour and not the column.
    const int derived[8] = {3, 9, 10, 11, 12, 13, 14, 15};
    for (const Scheme& sc : schemes) {
        g.ApplyColorScheme(sc.n);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(g.GetDerivedColor(derived[i]), sc.d[i]) << "scheme " << sc.n << " D" << derived[i];
    }
    g.ApplyColorScheme(saved);
}

// The derived colours come from the system colours; scheme 0 leaves D3, D9 and D10 as read.
TEST(GlobalResources, DerivedColorsFollowTheSystemColors)
{
    FOGlobalResources& g = FOGetGlobalResources();
    const int saved = g.m_nColorScheme;
    // The scheme number is set directly, without ApplyColorScheme, so that the following
    // ReadSystemColors computes the colours afresh under scheme 0 and nothing from an earlier
    // scheme is left in D3, D9 or D10.
    g.m_nColorScheme = 0;
    g.ReadSystemColors();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF info = ::GetSysColor(COLOR_INFOBK), highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // Weighted mean of each channel in whole numbers, cut and not rounded: 255 with weight 3 and 0
    // with weight 1 give 765 / 4 = 191. The expected colours depend on this, as rounding would put
    // some channels one higher.
    auto mix = [](COLORREF a, int wa, COLORREF b, int wb) {
        const int e = wa + wb;
        return RGB((wa * GetRValue(a) + wb * GetRValue(b)) / e, (wa * GetGValue(a) + wb * GetGValue(b)) / e,
                   (wa * GetBValue(a) + wb * GetBValue(b)) / e);
    };
    // D5 is worked out first because D6 and D8 mix the highlight colour into it, and D7 is in turn
    // a darker D6.
    const COLORREF d5 = FOScaleColorChannels(window, 0.976, 0.973, 0.969);
    const COLORREF d6 = FOScaleColor(mix(highlight, 1, d5, 2), 105);
    // D3 is scaled in thousandths with integer division. A face channel of 240 becomes 175 in red
    // (175200 / 1000), 182 in green and 213 in blue, which tints a grey face towards blue.
    const struct {
        int n;
        COLORREF cr;
    } cases[] = {
        {1, RGB(0, 0, 255)},
        {2, mix(window, 3, info, 1)},
        {3, RGB(GetRValue(face) * 730 / 1000, GetGValue(face) * 760 / 1000, GetBValue(face) * 890 / 1000)},
        {5, d5},
        {6, d6},
        {7, FOScaleColorChannels(d6, 0.87, 0.87, 0.87)},
        {8, FOScaleColor(mix(highlight, 1, d5, 5), 100)},
        {9, FOBlendColors(face, face, 0.93, 2, 1)},
        {10, FOBlendColors(face, window, 1.03, 1, 1)},
        {15, RGB(142, 142, 142)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.GetDerivedColor(c.n), c.cr) << "D" << c.n;
    // A grey button face (lightness below 0.9) lightened by 3 per cent.
    double h = 0, s = 0, l = 0;
    // The two conversions take their arguments in different orders: this one fills hue,
    // saturation, lightness, but FOHLSToRGB expects hue, lightness, saturation. Swapping the last
    // two still compiles, as all are doubles.
    FORGBToHLS(face, h, s, l);
    EXPECT_EQ(g.GetDerivedColor(4), l > 0.9 ? face : FOHLSToRGB(h, l * 1.03, s));
    // The scheme number goes back before the colours are read again, so that the shared object
    // ends with the colours of its own scheme and not those of scheme 0.
    g.m_nColorScheme = saved;
    g.ReadSystemColors();
}

// The samples fit index = 36 x red + 6 x green + blue, with blue running fastest. Blue and green
// have six levels 51 apart, and red has seven levels that start 42 apart. The last entry is 6 x 36
// + 5 x 6 + 5 = 251, and its red is 255, not 6 x 42 = 252.
TEST(GlobalResources, PaletteOrder)
{
    const auto& p = FOGetGlobalResources().m_palette;
    EXPECT_EQ(p[0], RGB(0, 0, 0));
    EXPECT_EQ(p[1], RGB(0, 0, 51));
    EXPECT_EQ(p[6], RGB(0, 51, 0));
    EXPECT_EQ(p[36], RGB(42, 0, 0));
    EXPECT_EQ(p[251], RGB(255, 255, 255));
}

// A pattern bitmap is made once and then handed out again, so the method and the free function
// return the same pointer. The resource object keeps ownership and callers must not delete it.
// Valid numbers are 0 to 40; on either side of that range the result is null.
TEST(GlobalResources, PatternBitmapsAreMadeOnceFromTheTable)
{
    FOGlobalResources& g = FOGetGlobalResources();
    CBitmap* p = g.GetPatternBitmap(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g.GetPatternBitmap(5), p);
    EXPECT_EQ(FOGetSharedPatternBitmap(5), p);
    EXPECT_EQ(g.GetPatternBitmap(41), nullptr);
    EXPECT_EQ(g.GetPatternBitmap(-1), nullptr);
    BITMAP bm{};
    p->GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 8);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Rows of a device-dependent bitmap are padded to 16 bits, so eight rows of eight monochrome
    // pixels take 16 bytes. That is why the comparison steps by bmWidthBytes and looks at the
    // first byte of each row.
    BYTE bits[16] = {};
    p->GetBitmapBits(sizeof(bits), bits);
    const BYTE rows[8] = {0xDE, 0xED, 0xF3, 0xF3, 0xED, 0xDE, 0x3F, 0x3F};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bits[i * bm.bmWidthBytes], rows[i]) << i;
}

// Fill patterns 0-40 as the brushes of fill types 3-41 draw them, top row first.
TEST(GlobalResources, EveryFillPatternHasItsRows)
{
    // Indexed by pattern number, then by row. The bytes are compared exactly, so reordering
    // entries changes which pattern a stored number selects.
    static const BYTE kRows[41][8] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF},
        {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
        {0xF7, 0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7}, {0xDE, 0xED, 0xF3, 0xF3, 0xED, 0xDE, 0x3F, 0x3F},
        {0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF, 0x7F},
        {0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77}, {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},
        {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}, {0x55, 0xAA, 0x55, 0xBA, 0x55, 0xAA, 0x55, 0xAB},
        {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, {0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA},
        {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}, {0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11},
        {0x04, 0x00, 0x40, 0x00, 0x04, 0x00, 0x40, 0x00}, {0x00, 0x02, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00},
        {0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77}, {0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE},
        {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}, {0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66},
        {0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1, 0xF8, 0x7C}, {0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E},
        {0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}, {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF},
        {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
        {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}, {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF, 0x77, 0xBB, 0xDD, 0xEE}, {0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xDD, 0xBB, 0x77},
        {0xFF, 0xFF, 0xFF, 0x78, 0xFF, 0xFF, 0xFF, 0x87}, {0xFB, 0xFB, 0xFB, 0xFB, 0xBF, 0xBF, 0xBF, 0xBF},
        {0xFE, 0xDF, 0xFB, 0xBF, 0xFD, 0xFF, 0x7F, 0xF7}, {0x39, 0x27, 0xE7, 0x7E, 0x72, 0x93, 0x9F, 0xF9},
        {0xED, 0xDE, 0x3F, 0xF3, 0xED, 0xDE, 0x3F, 0xF3}, {0xF3, 0x6D, 0x9F, 0xFF, 0xF3, 0x6D, 0x9F, 0xFF},
        {0xFE, 0xFC, 0x7B, 0xB7, 0xCF, 0xDF, 0xBF, 0x7F}, {0xFB, 0xFB, 0xFB, 0x00, 0x7F, 0x7F, 0x7F, 0x00},
        {0xFB, 0x77, 0xAB, 0xDD, 0xEA, 0x77, 0xAE, 0xDD},
    };
    FOGlobalResources& g = FOGetGlobalResources();
    for (int n = 0; n < 41; ++n) {
        CBitmap* p = g.GetPatternBitmap(n);
        ASSERT_NE(p, nullptr) << n;
        BITMAP bm{};
        p->GetBitmap(&bm);
        // Larger than the 16 bytes that word-aligned rows need, so the buffer would still hold
        // eight rows with a stride of up to eight bytes.
        BYTE bits[64] = {};
        p->GetBitmapBits(sizeof(bits), bits);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bits[i * bm.bmWidthBytes], kRows[n][i]) << "pattern " << n << " row " << i;
    }
}

// A pen width of 0 makes a cosmetic pen, which GDI draws one pixel wide at any scale. Asking twice
// must give the same pen object, so callers share it and must not change or delete it.
TEST(GlobalResources, DefaultPenAndBrush)
{
    FOGlobalResources& g = FOGetGlobalResources();
    LOGPEN lp{};
    g.GetDefaultPen()->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(lp.lopnWidth.x, 0);
    EXPECT_EQ(g.GetDefaultPen(), g.GetDefaultPen());
    LOGBRUSH lb{};
    g.GetDefaultBrush()->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
}

TEST(GlobalResources, InitGlobalsLoadsResourcesAndDescriptions)
{
    // Static so that the lambda below can set it without a capture.
    static bool called = false;
    // The hook has to be in place before FOInitGlobals, which calls it to collect the property
    // descriptions.
    FOGetVisualProxyHooks().pfnDescribePropertyIds = [](std::vector<FOIdText>& list) {
        called = true;
        list.push_back(FOIdText{P_ID_LINE_WIDTH, u"P_ID_LINE_WIDTH: line width: INT"});
    };
    FOInitGlobals(nullptr, 1);
    // The hook is global, and later tests call FOInitGlobals too, so it is removed as soon as this
    // call has used it. The list then holds exactly the one entry supplied here.
    FOGetVisualProxyHooks().pfnDescribePropertyIds = nullptr;
    FOGlobalResources& g = FOGetGlobalResources();
    EXPECT_TRUE(called);
    ASSERT_EQ(g.m_propDescriptions.size(), 1u);
    EXPECT_EQ(g.m_propDescriptions[0].nId, P_ID_LINE_WIDTH);
    EXPECT_TRUE(g.m_bLoaded);
    EXPECT_NE(g.m_brBlack, nullptr);
    EXPECT_NE(g.m_penFeedback[1], nullptr);
    EXPECT_EQ(g.m_nColorScheme, 1);
}

// The marks shapes draw with the loaded feedback pens, the shadow pen of handles and palettes,
// and the half-light brush of the calculator's keys.
TEST(GlobalResources, LoadedPensAndBrushes)
{
    FOInitGlobals(nullptr, 1);
    FOGlobalResources& g = FOGetGlobalResources();
    g.CreateSolidPen();
    // The raw pointers are taken after loading and stay owned by the resource object. The dotted
    // and dashed pens have width 0 because GDI keeps these styles only for pens up to one pixel
    // wide; the wide magenta pen can have width 3 because it is solid.
    const struct {
        const char* name;
        CPen* pPen;
        UINT nStyle;
        int nWidth;
        COLORREF cr;
    } pens[] = {
        {"dotted green", g.m_penFeedback[0].get(), PS_DOT, 0, RGB(0, 255, 0)},
        {"wide magenta", g.m_penFeedback[1].get(), PS_SOLID, 3, RGB(255, 0, 255)},
        {"thin magenta", g.m_penFeedback[2].get(), PS_SOLID, 0, RGB(255, 0, 255)},
        {"dashed black", g.m_penFeedback[3].get(), PS_DASH, 0, RGB(0, 0, 0)},
        {"shadow", g.m_penShadow.get(), PS_SOLID, 1, g.m_crBtnShadow},
    };
    for (const auto& c : pens) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pPen, nullptr);
        LOGPEN lp{};
        c.pPen->GetLogPen(&lp);
        EXPECT_EQ(lp.lopnStyle, c.nStyle);
        EXPECT_EQ(lp.lopnWidth.x, c.nWidth);
        EXPECT_EQ(lp.lopnColor, c.cr);
    }
    const COLORREF face = g.m_crBtnFace, light = g.m_crBtnHilite;
    // The half-light colour is the mean of button face and highlight for each channel, cut to a
    // whole number: 240 and 255 give 495 / 2 = 247.
    const struct {
        const char* name;
        CBrush* pBrush;
        COLORREF cr;
    } brushes[] = {
        {"black", g.m_brBlack.get(), RGB(0, 0, 0)},
        {"button face", g.m_brBtnFace.get(), face},
        {"half light", g.m_brHalfLight.get(),
         RGB((GetRValue(face) + GetRValue(light)) / 2, (GetGValue(face) + GetGValue(light)) / 2,
             (GetBValue(face) + GetBValue(light)) / 2)},
    };
    for (const auto& c : brushes) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pBrush, nullptr);
        LOGBRUSH lb{};
        c.pBrush->GetLogBrush(&lb);
        EXPECT_EQ(lb.lbStyle, BS_SOLID);
        EXPECT_EQ(lb.lbColor, c.cr);
    }
}

// The pixels of an image as one comparable value list.
std::vector<QRgb> GlobalsImagePixels(const CImageList& list, int nImage)
{
    CBitmap one;
    std::vector<QRgb> px;
    // An image that cannot be copied gives an empty list. Two such images in one list would count
    // as duplicates in the test below and make it fail.
    if (!list.CopyImage(nImage, one))
        return px;
    const QImage* pImg = one.GetImage();
    // Pixels go in row by row without the image size, so the result only suits comparing images
    // with equal dimensions, as the cells of one image list are.
    for (int y = 0; y < pImg->height(); ++y)
        for (int x = 0; x < pImg->width(); ++x)
            px.push_back(pImg->pixel(x, y));
    return px;
}

// Checks count, cell size and white mask colour of each list, then its pictures. The counts are
// fixed here, so adding an image to a bitmap strip means changing the table too.
TEST(GlobalResources, ImageListsHoldTheKitBitmaps)
{
    FOInitGlobals(nullptr, 1);
    FOGlobalResources& g = FOGetGlobalResources();
    EXPECT_TRUE(g.m_bInitialized);
    struct Case {
        const char* pszName;
        CImageList* pList;
        int nCount, cx, cy;
    };
    const Case cases[] = {{"start arrows", g.m_imlStartArrows.get(), 40, 20, 20},
                          {"end arrows", g.m_imlEndArrows.get(), 40, 20, 20},
                          {"strip", g.m_imlStrip.get(), 8, 20, 20},
                          {"shapes", g.m_imlShapes.get(), 2, 27, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_NE(c.pList, nullptr);
        EXPECT_EQ(c.pList->GetImageCount(), c.nCount);
        EXPECT_EQ(c.pList->GetImageSize(), CSize(c.cx, c.cy));
        EXPECT_EQ(c.pList->GetMaskColor(), RGB(255, 255, 255));
        // Every image is a picture of its own.
        std::set<std::vector<QRgb>> seen;
        // insert reports false in second when an equal picture is already in the set, so a
        // repeated cell fails at the index of its second appearance.
        for (int i = 0; i < c.nCount; ++i)
            EXPECT_TRUE(seen.insert(GlobalsImagePixels(*c.pList, i)).second) << "image " << i;
    }
    // The end-arrow list reads its bitmap backwards.
    CImageList stored;
    // Loads the same bitmap in its stored order with cells 20 pixels wide. Image 0 of the
    // end-arrow list must then equal stored image 39, image 1 stored image 38, and so on down to
    // 0.
    ASSERT_TRUE(stored.Create(29312, 20, 0, RGB(255, 255, 255)));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(GlobalsImagePixels(*g.m_imlEndArrows, i), GlobalsImagePixels(stored, 39 - i)) << i;
    // Every fill texture has its bitmap.
    int nLoaded = 0;
    // Slots may be empty or hold a bitmap without a handle, so both are tested before counting.
    // The total of 30 is the 24 ids of the first range below plus the 6 of the second.
    for (const auto& p : g.m_bitmaps)
        nLoaded += p && p->GetSafeHandle() ? 1 : 0;
    EXPECT_EQ(nLoaded, 30);
    // They are bitmaps 28000-28023 and 28079-28084; the ids beside those ranges are left to other
    // bitmaps (28024 is the fill dialog's tab strip).
    const std::pair<UINT, bool> ids[] = {{27999, false}, {28000, true}, {28023, true}, {28024, false},
                                         {28078, false}, {28079, true}, {28084, true}, {28085, false}};
    for (const auto& [nId, bTexture] : ids) {
        CBitmap bmp;
        EXPECT_EQ(bmp.LoadBitmap(nId) != FALSE, bTexture) << nId;
    }
    EXPECT_TRUE(g.m_bRichTextAvailable);
    EXPECT_EQ(g.m_nModelBoxItemWidth, 160);
    EXPECT_EQ(g.m_nModelBoxItemHeight, 200);
}

// Each registered name must report the standard control it is based on and carry CS_GLOBALCLASS;
// the style is masked because other bits may be set as well. Creating a control by its name must
// then give an object of the matching C++ class.
TEST(GlobalResources, ControlClassesAreMadeAsTheirControls)
{
    FOInitGlobals(nullptr, 1);
    FOGlobalResources& g = FOGetGlobalResources();
    const std::pair<const char16_t*, const char16_t*> classes[] = {
        {u"FOCTRLEDIT", u"edit"}, {u"FOCTRLLISTBOX", u"listbox"}, {u"FOCTRLCOMBOBOX", u"combobox"}};
    for (const auto& [pszName, pszBase] : classes) {
        CString strBase;
        UINT nStyle = 0;
        ASSERT_TRUE(AfxGetControlClassInfo(pszName, &strBase, &nStyle)) << CString(pszName).ToUtf8();
        EXPECT_EQ(strBase, CString(pszBase));
        EXPECT_EQ(nStyle & CS_GLOBALCLASS, CS_GLOBALCLASS);
    }
    // The function returns a new object that belongs to the caller, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CWnd> pEdit(AfxNewControlOfClass(u"FOCTRLEDIT"));
    std::unique_ptr<CWnd> pCombo(AfxNewControlOfClass(u"FOCTRLCOMBOBOX"));
    EXPECT_NE(dynamic_cast<CEdit*>(pEdit.get()), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(pCombo.get()), nullptr);
    // The popup class is compared with its whole style and no mask, so it has CS_SAVEBITS alone
    // and, unlike the control classes, no CS_GLOBALCLASS. Its name is read from the resource
    // object, and the base name is not asked for.
    UINT nPopupStyle = 0;
    ASSERT_FALSE(g.m_strPopupClassName.IsEmpty());
    ASSERT_TRUE(AfxGetControlClassInfo(g.m_strPopupClassName, nullptr, &nPopupStyle));
    EXPECT_EQ(nPopupStyle, CS_SAVEBITS);
    // A second registration keeps the classes as they are.
    g.RegisterControlClasses();
    EXPECT_TRUE(AfxIsControlClassRegistered(u"FOCTRLEDIT"));
}

TEST(GlobalResources, TheGuiFontIsThePlatformsOwn)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);  // the platform is there from now on
    FOGlobalResources& g = FOGetGlobalResources();
    g.CreateFonts();
    // QFontInfo describes the font that Qt really picked after matching, which can differ from the
    // one requested; the face name and size must agree with that.
    const QFontInfo info(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    LOGFONT lf{};
    ASSERT_NE(g.m_fontGUI, nullptr);
    g.m_fontGUI->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName).ToUtf8(), info.family().toStdString());
    // A negative lfHeight asks for a character height and a positive one for a cell height, so a
    // font of 13 pixels is stored as -13. The line height checked below is positive and must leave
    // room beyond the bare font size.
    EXPECT_EQ(lf.lfHeight, -info.pixelSize());
    LOGFONT lfStatus{};
    g.m_fontStatus->GetLogFont(&lfStatus);
    EXPECT_EQ(lfStatus.lfHeight, lf.lfHeight);
    EXPECT_GT(g.m_nGuiLineHeight, info.pixelSize());
}

// A null pointer means "no change", so the flag stays FALSE after the second call. The value has
// to live in a variable, since the setter takes an address.
TEST(GlobalOptions, SettersTakeTheFlagByPointer)
{
    FOGlobalResources& g = FOGetGlobalResources();
    const BOOL saved = g.m_bUseStyleDefaults;
    BOOL off = FALSE;
    FOSetUseStyleDefaults(&off);
    EXPECT_FALSE(g.m_bUseStyleDefaults);
    FOSetUseStyleDefaults(nullptr);
    EXPECT_FALSE(g.m_bUseStyleDefaults);
    FOSetUseStyleDefaults(&saved);
}

// --- colour arithmetic

TEST(ColorArithmetic, ScaleAndBlend)
{
    // The factor is a percentage and each channel stops at 255: 200 x 150 / 100 = 300 becomes 255,
    // while 100 and 50 become 150 and 75.
    EXPECT_EQ(FOScaleColor(RGB(200, 100, 50), 150), RGB(255, 150, 75));
    // Multiplying could never brighten a zero channel, so it is handled apart: a factor of 1.5
    // lifts it to 128. Other channels are multiplied and capped, so 250 x 1.5 = 375 gives 255.
    EXPECT_EQ(FOScaleChannel(0, 1.5), 128);
    EXPECT_EQ(FOScaleChannel(100, 0.5), 50);
    EXPECT_EQ(FOScaleChannel(250, 1.5), 255);
    EXPECT_EQ(FOScaleColorChannels(RGB(100, 100, 100), 0.5, 1.0, 2.0), RGB(50, 100, 200));
    // With both weights zero there is no mean to divide out, and the result is 0, which is also
    // black. A caller cannot tell the two apart.
    EXPECT_EQ(FOBlendColors(RGB(10, 20, 30), RGB(40, 50, 60), 1.0, 0, 0), 0u);
    EXPECT_EQ(FOBlendColors(RGB(90, 90, 90), RGB(90, 90, 90), 1.0, 1, 1), RGB(90, 90, 90));
    // Hue of the mix (300), saturations averaged by weight (0.2 and 0.75), the value of b.
    EXPECT_EQ(FOBlendColors(RGB(200, 100, 50), RGB(50, 100, 200), 1.0, 1, 1), RGB(200, 105, 200));
    // A factor scales the HLS lightness; the way back truncates (0.7529 x 0.93 x 255 = 178.6).
    EXPECT_EQ(FOBlendColors(RGB(192, 192, 192), RGB(192, 192, 192), 0.93, 2, 1), RGB(178, 178, 178));
}

// The two models use different hue scales. HLS hue is a fraction of a turn, so blue is 2/3, while
// HSV hue is in degrees, so green is 120. A hue from one must not be passed to the other.
TEST(ColorArithmetic, HlsAndHsv)
{
    double h = 0, s = 0, l = 0;
    FORGBToHLS(RGB(128, 128, 128), h, s, l);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
    FORGBToHLS(RGB(255, 0, 0), h, s, l);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_EQ(FOHLSToRGB(h, l, s), RGB(255, 0, 0));
    FORGBToHLS(RGB(0, 0, 255), h, s, l);
    EXPECT_DOUBLE_EQ(h, 2.0 / 3.0);
    EXPECT_EQ(FOHLSToRGB(h, l, s), RGB(0, 0, 255));
    // Channels back from HLS are truncated (114.75 and 38.25), from HSV rounded (127.5, 63.75).
    EXPECT_EQ(FOHLSToRGB(0.0, 0.3, 0.5), RGB(114, 38, 38));
    // Value 0.5 gives 0.5 x 255 = 127.5 for the high channel, and 0.5 x (1 - 0.5) = 0.25 gives
    // 63.75 for the two low ones. Rounding makes them 128 and 64; cutting would make them 127 and
    // 63.
    EXPECT_EQ(FOHSVToRGB(0.0, 0.5, 0.5), RGB(128, 64, 64));

    double v = 0;
    FORGBToHSV(RGB(0, 0, 0), h, s, v);
    // Black has no hue, and HSV marks this with -1, whereas the HLS conversion above gives 0 for a
    // grey. Callers must check for the negative value before using the hue as an angle.
    EXPECT_EQ(h, -1.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(v, 0.0);
    FORGBToHSV(RGB(0, 255, 0), h, s, v);
    EXPECT_DOUBLE_EQ(h, 120.0);
    EXPECT_EQ(FOHSVToRGB(h, s, v), RGB(0, 255, 0));
    // Rounding on the way back is what lets a colour survive the trip through doubles unchanged.
    FORGBToHSV(RGB(51, 102, 153), h, s, v);
    EXPECT_EQ(FOHSVToRGB(h, s, v), RGB(51, 102, 153));
    FORGBToHSV(RGB(77, 77, 77), h, s, v);
    EXPECT_EQ(s, 0.0);
}

// --- utilities

TEST(Utilities, SplitString)
{
    // An empty part is kept at the start and between two separators but dropped at the end, so
    // "a,,b," has three parts and not four. Empty text has no parts at all.
    struct Case {
        const char16_t* text;
        std::vector<CString> parts;
    } cases[] = {
        {u"a,,b,", {u"a", u"", u"b"}},
        {u",a", {u"", u"a"}},
        {u"", {}},
        {u"abc", {u"abc"}},
    };
    for (const Case& c : cases) {
        CStringArray parts;
        // An old entry is put in first to show that the function clears the array before filling
        // it.
        parts.Add(u"stale");
        EXPECT_EQ(FOSplitString(c.text, u",", parts), static_cast<int>(c.parts.size())) << CString(c.text);
        // Stops the test on a wrong count, because the loop below would otherwise index past the
        // end of the array.
        ASSERT_EQ(parts.GetSize(), static_cast<INT_PTR>(c.parts.size()));
        for (std::size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(parts[static_cast<INT_PTR>(i)], c.parts[i]);
    }
    CStringArray parts;
    // The separator is matched as a whole string. If each colon split on its own, "x::y" would
    // give three parts with an empty one in the middle.
    EXPECT_EQ(FOSplitString(u"x::y", u"::", parts), 2);
}

TEST(Utilities, WideToDoubleAndStrings)
{
    EXPECT_EQ(FOWideToDouble(u"12.5"), 12.5);
    EXPECT_EQ(FOWideToDouble(u"abc"), 0.0);
    // Only the first 63 characters are converted, so 80 ones give the same number as 63. Longer
    // input is cut without an error.
    EXPECT_EQ(FOWideToDouble(CString(u'1', 80)), FOWideToDouble(CString(u'1', 63)));
    EXPECT_EQ(FOIntToStr(-42), CString(u"-42"));
    EXPECT_EQ(FOIntToStr(255, 16), CString(u"ff"));
    TCHAR buf[8];
    FOStrCopy(buf, u"hey");
    EXPECT_EQ(CString(buf), CString(u"hey"));
    // The text is a writable array because the tokenizer takes a non-const pointer. The first call
    // passes the text and later calls pass null and go on from ctx. The delimiters are a set of
    // characters and runs of them count as one, so "b,,c" yields no empty token, unlike
    // FOSplitString.
    TCHAR text[] = u"a, b,,c";
    TCHAR* ctx = nullptr;
    std::vector<CString> tokens;
    for (TCHAR* t = FOStrTok(text, u", ", &ctx); t; t = FOStrTok(nullptr, u", ", &ctx))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<CString>{u"a", u"b", u"c"}));
    EXPECT_FALSE(FOGetUserName().IsEmpty());
}

TEST(Utilities, DeleteObListItems)
{
    // The list holds the only pointers to these heap objects, so a caller hands over ownership of
    // the items together with the list. The list itself stays and is empty afterwards.
    CObList list;
    list.AddTail(new CFOPShapeDefaultStyle);
    list.AddTail(new CFOPShapeDefaultStyle);
    FODeleteObListItems(list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(IntFloatPair, ArchiveForm)
{
    FOIntFloatPair pair;
    EXPECT_EQ(pair.m_nValue, 9);
    EXPECT_EQ(pair.m_fValue, 0.02f);
    // Changed from the default 9, so that the value found in the second object can only have come
    // from the archive. The integer is stored before the float.
    pair.m_nValue = -3;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pair.Serialize(ar); });
    EXPECT_EQ(bytes, Bytes().i32(-3).f32(0.02f).v);
    FOIntFloatPair back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nValue, -3);
    FOIntFloatPair copy;
    copy.CopyFrom(back);
    EXPECT_EQ(copy.m_nValue, -3);
}

// --- default style and line information

TEST(DefaultStyle, Defaults)
{
    CFOPShapeDefaultStyle style;
    EXPECT_EQ(style.m_strStyleName, CString(u"Basic Style"));
    EXPECT_EQ(style.m_nWeight, 400);
    // A COLORREF holds blue in its high byte and red in its low one, so 0xF7F2EE is red 0xEE,
    // green 0xF2 and blue 0xF7.
    EXPECT_EQ(style.m_crShadowColor, 0xF7F2EEu);
    EXPECT_EQ(style.m_nReservedIndex1, -1);
    EXPECT_EQ(style.m_nReservedIndex2, -1);
    EXPECT_EQ(style.m_nPointSize, 9);
    EXPECT_EQ(style.m_strFaceName, CString(u"Times New Roman"));
    EXPECT_EQ(style.m_nReserved, 0);
    EXPECT_FALSE(style.m_bVertical);
    EXPECT_FALSE(style.m_bItalic);
    EXPECT_EQ(style.m_nClosedLineWidth, 1);
    EXPECT_EQ(style.m_crClosedLineColor, 0u);
    EXPECT_EQ(style.m_crFillColor, 0xFFFFFFu);
    EXPECT_EQ(style.m_nBrushType, 1);
    EXPECT_EQ(style.m_crPatternColor, 0u);
    EXPECT_FALSE(style.m_bShadow);
    EXPECT_EQ(style.m_crSecondFillColor, 0xFFFFFFu);
    EXPECT_EQ(style.m_crOpenLineColor, 0u);
    EXPECT_EQ(style.m_nOpenLineWidth, 1);
    // The shared style table starts with the same default style, so a changed default shows up
    // there as well.
    EXPECT_EQ(FOGetDefStyleData().m_style1.m_strStyleName, CString(u"Basic Style"));
}

// Changes two strings and one flag and leaves the rest at their defaults. The byte sequence is the
// file format: moving, adding or resizing a field in Serialize makes existing data unreadable. The
// vertical flag is written last, far from the other text settings.
TEST(DefaultStyle, ArchiveForm)
{
    CFOPShapeDefaultStyle style;
    style.m_strStyleName = u"S";
    style.m_strFaceName = u"F";
    style.m_bVertical = TRUE;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { style.Serialize(ar); });
    const std::vector<BYTE> expected = Bytes()
                                           .str(u"S")
                                           .i32(0)
                                           .str(u"F")
                                           .i32(9)
                                           .i32(400)
                                           .i32(0)
                                           .i32(0xFFFFFF)
                                           .i32(1)
                                           .i32(0)
                                           .i32(1)
                                           .i32(0)
                                           .i32(0xF7F2EE)
                                           .i32(0)
                                           .i32(0xFFFFFF)
                                           .i32(0)
                                           .i32(1)
                                           .i32(-1)
                                           .i32(-1)
                                           .i32(1)
                                           .v;
    EXPECT_EQ(bytes, expected);
    CFOPShapeDefaultStyle back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_strStyleName, CString(u"S"));
    EXPECT_TRUE(back.m_bVertical);
    std::unique_ptr<CFOPShapeDefaultStyle> clone(back.Clone());
    EXPECT_EQ(clone->m_strFaceName, CString(u"F"));
}

// Every member with a value of its own: each is written in its place and read back into
// itself, and every copy takes it.
TEST(DefaultStyle, EveryMemberKeepsItsPlace)
{
    // The numbers follow the order of assignment, not of storage, and so show where the two
    // differ: fill colour 10 is written before closed line width 8 and its colour 9, and shadow
    // colour 14 before the shadow flag.
    CFOPShapeDefaultStyle style;
    style.m_strStyleName = u"N";
    style.m_nReserved = 2;
    style.m_strFaceName = u"Face";
    style.m_bVertical = TRUE;
    style.m_nPointSize = 5;
    style.m_nWeight = 6;
    style.m_bItalic = TRUE;
    style.m_nClosedLineWidth = 8;
    style.m_crClosedLineColor = 9;
    style.m_crFillColor = 10;
    style.m_nBrushType = 11;
    style.m_crPatternColor = 12;
    style.m_bShadow = TRUE;
    style.m_crShadowColor = 14;
    style.m_crSecondFillColor = 15;
    style.m_crOpenLineColor = 16;
    style.m_nOpenLineWidth = 17;
    style.m_nReservedIndex1 = 18;
    style.m_nReservedIndex2 = 19;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { style.Serialize(ar); });
    EXPECT_EQ(bytes, Bytes()
                         .str(u"N")
                         .i32(2)
                         .str(u"Face")
                         .i32(5)
                         .i32(6)
                         .i32(1)
                         .i32(10)
                         .i32(8)
                         .i32(9)
                         .i32(11)
                         .i32(12)
                         .i32(14)
                         .i32(1)
                         .i32(15)
                         .i32(16)
                         .i32(17)
                         .i32(18)
                         .i32(19)
                         .i32(1)
                         .v);
    CFOPShapeDefaultStyle back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    CFOPShapeDefaultStyle copied;
    copied.CopyFrom(style);
    const std::unique_ptr<CFOPShapeDefaultStyle> clone(style.Clone());
    // Storing each copy again compares all archived members in one step. A member that CopyFrom or
    // Clone forgot would keep its default and change the bytes.
    for (CFOPShapeDefaultStyle* p : {&back, &copied, clone.get()})
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { p->Serialize(ar); }), bytes);
}

TEST(DefaultStyle, TableOwnsItsStyles)
{
    CFODefStyleData data;
    data.m_styles->AddTail(new CFOPShapeDefaultStyle);
    // Removes the styles but keeps the list object, which can be filled again straight away.
    data.DeleteStyles();
    EXPECT_TRUE(data.m_styles->IsEmpty());
    data.m_styles->AddTail(new CFOPShapeDefaultStyle);  // deleted by the destructor
}

TEST(LineInfo, ArchiveFormKeepsTheFifthValue)
{
    // Lives on the stack and is linked from info, copy and clone, so a line info only borrows its
    // next pointer and must not delete it. The linked object has to outlive those that point to
    // it.
    FOPLineInfo other;
    FOPLineInfo info(&other, 2, 30, 3, 40, 50);
    info.m_crColor1 = 0x123456;
    info.m_nFlag1 = 0;
    info.m_nValue2 = 6;
    info.m_nFlag3 = 7;
    info.m_nValue4 = 8;
    info.m_crColor2 = 0x654321;
    info.m_nFlag4 = 9;
    // This value is copied by CopyFrom and Clone but never written to the archive, so 77 is
    // missing from the expected bytes.
    info.m_nValue5 = 77;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { info.Serialize(ar); });
    // The constructor values keep their order, but 2 and 3 are stored in 16 bits and 30, 40 and 50
    // in 32. Widening one of the short fields would shift all that follows.
    const std::vector<BYTE> expected = Bytes()
                                           .i32(0)
                                           .u16(2)
                                           .i32(30)
                                           .u16(3)
                                           .i32(40)
                                           .i32(50)
                                           .i32(7)
                                           .i32(8)
                                           .i32(0x123456)
                                           .i32(0)
                                           .i32(6)
                                           .i32(0x654321)
                                           .i32(9)
                                           .v;
    EXPECT_EQ(bytes, expected);
    FOPLineInfo back;
    // Set before loading to show that Serialize leaves the member alone: it is still 5 afterwards,
    // neither 77 nor a default. The next pointer is not restored either and stays null.
    back.m_nValue5 = 5;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nShort1, 2);
    EXPECT_EQ(back.m_nSize3, 50);
    EXPECT_EQ(back.m_crColor1, 0x123456u);
    EXPECT_EQ(back.m_nFlag1, 0);
    EXPECT_EQ(back.m_nValue5, 5);
    EXPECT_EQ(back.m_pNext, nullptr);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    FOPLineInfo copy;
    copy.CopyFrom(info);
    EXPECT_EQ(copy.m_pNext, &other);
    EXPECT_EQ(copy.m_nValue5, 77);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy.Serialize(ar); }), bytes);
    const std::unique_ptr<FOPLineInfo> clone(info.Clone());
    EXPECT_EQ(clone->m_pNext, &other);
    EXPECT_EQ(clone->m_nValue5, 77);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { clone->Serialize(ar); }), bytes);
}

// --- catalogue

TEST(PropIdCatalogue, EntriesAndHolders)
{
    // The ids must rise strictly, which also rules out duplicates. A new entry goes in at its
    // sorted place and raises the count expected here.
    int n = 0;
    const FOPPropIdInfo* all = FOGetPropIdCatalogue(n);
    EXPECT_EQ(n, 192);
    for (int i = 1; i < n; ++i)
        EXPECT_LT(all[i - 1].nId, all[i].nId);
    const FOPPropIdInfo* p = FOFindPropIdInfo(P_ID_BK_COLOR);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->lpszName, "P_ID_BK_COLOR");
    EXPECT_EQ(p->nKind, FOP_KIND_COLOR);
    // nHeldBy takes either a FOP_HELD_BY_ constant or the FO_OBJID_ number of the object that
    // holds the property, as with P_ID_TRANSPARENTVALUE below, so code that reads it must expect
    // both.
    EXPECT_EQ(p->nHeldBy, FOP_HELD_BY_USER);
    EXPECT_EQ(p->nReadOnlyId, FO_OBJID_FILL);
    EXPECT_EQ(FOFindPropIdInfo(P_ID_TRANSPARENTVALUE)->nHeldBy, FO_OBJID_TRANSPARENT);
    EXPECT_EQ(FOFindPropIdInfo(P_ID_EXT_MINVALUE)->nKind, FOP_KIND_DOUBLE);
    EXPECT_EQ(FOFindPropIdInfo(ID_FOP_PROP_GAMMA)->nKind, FOP_KIND_FLOAT);
    EXPECT_EQ(FOFindPropIdInfo(P_ID_HOTSPOT)->nHeldBy, FOP_HELD_BY_SHAPE_CLASS);
    // An id that the catalogue does not list gives null, so a caller with an arbitrary id has to
    // test the result before using it.
    EXPECT_EQ(FOFindPropIdInfo(1107), nullptr);
    EXPECT_EQ(FOFindPropIdInfo(2000), nullptr);
}

}  // namespace
