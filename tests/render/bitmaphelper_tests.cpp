/*
 * Builds small bitmaps in memory or on disk, runs them through FOBitmapHelper and the colour
 * functions, and compares single pixels or channel values with numbers worked out by hand. The
 * strip tests that draw follow one order: fill the strip with SetBitmap or LoadFromFile, open a
 * drawing with DrawImage, paint with DrawListImage, then close it with EndDraw using the same
 * FODrawImageState. The target is a CImageDC, whose QImage PixelAt reads back. Expected colours
 * come partly from the global resources, so most of those cases follow the button colours in
 * force. Files are written under the test temp directory and removed at the end of their test.
 */
#include "bitmap/fobitmaphelper.h"
#include "dc.h"
#include "gdiobj.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A strip of n images 16 x 15, image i filled with colours[i], a key-coloured top-left pixel.
CBitmap* MakeStrip(CBitmap& bitmap, const std::vector<COLORREF>& colours, COLORREF crCorner = COLORREF(-1))
{
    // The image count comes from the colour list, so four colours give a bitmap 64 pixels wide.
    // The returned pointer is the caller's own bitmap, handed back so that the call can sit inside
    // SetBitmap(...); it is valid just as long as that bitmap.
    const int n = int(colours.size());
    bitmap.CreateBitmap(16 * n, 15, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    for (int i = 0; i < n; ++i) {
        dc.FillSolidRect(16 * i, 0, 16, 15, colours[std::size_t(i)]);
        // COLORREF(-1) has its top byte set, which RGB() does not produce, so it can mean "no
        // corner" without clashing with a real colour. The corner is 4 x 4, so (1, 1) samples it
        // and (10, 10) samples the body.
        if (crCorner != COLORREF(-1))
            dc.FillSolidRect(16 * i, 0, 4, 4, crCorner);
    }
    // Under GDI rules a bitmap can be selected into one DC at a time, so it is taken out again
    // before the strip gets it.
    dc.SelectObject(pOld);
    return &bitmap;
}

COLORREF PixelAt(CImageDC& dc, int x, int y)
{
    // QRgb holds red in the high colour byte and COLORREF holds it in the low one, so the channels
    // are repacked instead of cast. Alpha is dropped, which lets the result be compared directly
    // with RGB() values.
    const QRgb q = dc.GetImage()->pixel(x, y);
    return RGB(qRed(q), qGreen(q), qBlue(q));
}

TEST(BitmapStrip, CountsImagesAndRefusesIndexPastTheEnd)
{
    FOBitmapHelper strip;
    EXPECT_EQ(strip.GetCount(), 0);
    FODrawImageState ds;
    // A DrawImage that fails is not followed by EndDraw, and the same state object is used again
    // below for a drawing that succeeds.
    EXPECT_FALSE(strip.DrawImage(ds, CSize(0, 0), FALSE));  // no strip yet
    CBitmap four, one;
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200), grey = RGB(90, 90, 90);
    // SetBitmap returns the index of the last image, not the count: four images give 3. TRUE
    // replaces what the strip holds; FALSE, further down, appends to it.
    EXPECT_EQ(strip.SetBitmap(MakeStrip(four, {red, green, blue, grey}), TRUE), 3);
    EXPECT_EQ(strip.GetCount(), 4);

    CImageDC dc(64, 32);
    // ASSERT leaves the test when DrawImage fails, so DrawListImage and EndDraw run just on an
    // opened state.
    ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
    // With four images the valid indexes are 0 to 3, so 4 and -1 are the nearest values outside on
    // either side. Refusing them must not spoil the open drawing, as the next two draws use it.
    EXPECT_FALSE(strip.DrawListImage(&dc, 0, 0, 4, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_FALSE(strip.DrawListImage(&dc, 0, 0, -1, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 2, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc, 20, 0, 3, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    strip.EndDraw(ds);
    // Image 2 was drawn at x 0 and covers 0 to 15; image 3 at x 20 covers 20 to 35. The samples at
    // 8 and 28 are both 8 pixels into their image, and 40 lies past them, on the white a CImageDC
    // starts with here.
    EXPECT_EQ(PixelAt(dc, 8, 7), blue);
    EXPECT_EQ(PixelAt(dc, 28, 7), grey);
    EXPECT_EQ(PixelAt(dc, 40, 7), RGB(255, 255, 255));

    // Appending keeps the old images in front.
    EXPECT_EQ(strip.SetBitmap(MakeStrip(one, {green}), FALSE), 4);
    CImageDC dc2(16, 15);
    ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc2, 0, 0, 4, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    strip.EndDraw(ds);
    EXPECT_EQ(PixelAt(dc2, 8, 7), green);
    // A null bitmap gives -1 and leaves the five images in place, even though the call asks for an
    // append.
    EXPECT_EQ(strip.SetBitmap(nullptr, FALSE), -1);
    EXPECT_EQ(strip.GetCount(), 5);
}

TEST(BitmapStrip, KeyColourLeavesTheBackgroundAndTintMasksChannels)
{
    const COLORREF key = RGB(255, 0, 255), body = RGB(0xF0, 0xF0, 0xF0), back = RGB(10, 20, 30);
    struct Case {
        COLORREF tint;
        COLORREF expected;
    };
    // The tint is a bitwise AND per channel, so white changes nothing. For the second case 0xF0 &
    // 0xBF is 0xB0, 0xF0 & 0x8C is 0x80 and 0xF0 & 0x59 is 0x50; scaling by the tint instead would
    // give about 0xB4 for red.
    const Case cases[] = {
        {RGB(255, 255, 255), body},
        {RGB(0xBF, 0x8C, 0x59), RGB(0xF0 & 0xBF, 0xF0 & 0x8C, 0xF0 & 0x59)},
    };
    for (const Case& c : cases) {
        FOBitmapHelper strip;
        CBitmap bm;
        strip.SetBitmap(MakeStrip(bm, {body}, key), TRUE);
        strip.SetMaskColor(key);
        // The canvas starts in a colour that is neither key nor body, so a key pixel that was
        // painted by mistake shows up.
        CImageDC dc(16, 15, 96, back);
        FODrawImageState ds;
        ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
        EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 0, c.tint, FALSE, FALSE, FALSE, FALSE, FALSE));
        strip.EndDraw(ds);
        EXPECT_EQ(PixelAt(dc, 1, 1), back);
        EXPECT_EQ(PixelAt(dc, 10, 10), c.expected);
    }
}

TEST(BitmapStrip, AlphaStripBlendsOverTheBackground)
{
    // Half-covering red, stored pre-multiplied, over white.
    QImage img(16, 15, QImage::Format_ARGB32);
    // Drawing adds the stored colour to the background scaled by 127/255: red is 128 + 127 = 255,
    // green and blue are 0 + 127. If the draw multiplied by alpha once more, red would come out
    // near 191, well beyond the tolerance of 2.
    img.fill(qRgba(128, 0, 0, 128));
    CBitmap bm;
    ASSERT_TRUE(bm.CreateFromImage(img));
    FOBitmapHelper strip;
    ASSERT_EQ(strip.SetBitmap(&bm, TRUE), 0);
    EXPECT_EQ(strip.GetDepth(), 32);
    CImageDC dc(16, 15);
    FODrawImageState ds;
    ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 0, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    strip.EndDraw(ds);
    const COLORREF got = PixelAt(dc, 5, 5);
    EXPECT_NEAR(GetRValue(got), 255, 2);
    EXPECT_NEAR(GetGValue(got), 127, 2);
    EXPECT_NEAR(GetBValue(got), 127, 2);
}

TEST(BitmapColours, ScaleAndMap)
{
    struct ScaleCase {
        COLORREF in;
        double f;
        COLORREF out;
    };
    // 0x004080 as a COLORREF is red 128, green 64, blue 0. At 1.3 that gives 166.4 and 83.2,
    // rounded to 166 and 83, while the zero blue is lifted to 77 rather than staying 0. At 0.5 a
    // zero stays 0 and 25.5 rounds up to 26. Results above the range stop at 255, as 250 * 1.3 =
    // 325 does.
    const ScaleCase scales[] = {
        {0x004080, 1.3, RGB(166, 83, 77)},
        {RGB(250, 100, 10), 1.3, RGB(255, 130, 13)},
        {RGB(100, 51, 0), 0.5, RGB(50, 26, 0)},
    };
    for (const ScaleCase& c : scales)
        EXPECT_EQ(FOScaleColor(c.in, c.f, c.f, c.f), c.out) << std::hex << c.in;

    const FOGlobalResources& g = FOGetGlobalResources();
    EXPECT_EQ(FOMap3dColor(0xC0C0C0, FALSE), g.m_crBtnFace);
    EXPECT_EQ(FOMap3dColor(0x808080, FALSE), g.m_crBtnShadow);
    EXPECT_EQ(FOMap3dColor(0xFFFFFF, FALSE), g.m_crBtnHilite);
    EXPECT_EQ(FOMap3dColor(0x000000, FALSE), g.m_crBtnText);
    // A colour outside the table comes back unchanged.
    EXPECT_EQ(FOMap3dColor(RGB(1, 2, 3), FALSE), RGB(1, 2, 3));
    const COLORREF face = g.m_crBtnFace;
    // TRUE returns the mapped colour with red and blue exchanged, which is the channel order of a
    // QRgb pixel.
    EXPECT_EQ(FOMap3dColor(0xC0C0C0, TRUE), RGB(GetBValue(face), GetGValue(face), GetRValue(face)));

    // A bitmap's own colour to another, or every pixel through the table; a from colour
    // without a to colour is refused.
    CBitmap bm;
    MakeStrip(bm, {RGB(1, 2, 3)}, RGB(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(FOMapBitmapColors(&bm, FALSE, RGB(1, 2, 3), COLORREF(-1)));
    ASSERT_TRUE(FOMapBitmapColors(&bm, FALSE, RGB(1, 2, 3), RGB(9, 8, 7)));
    // The mask removes the alpha byte, leaving red, green, blue from high to low, so RGB(9, 8, 7)
    // reads as 0x090807.
    EXPECT_EQ(bm.GetImage()->pixel(10, 10) & 0xFFFFFFu, 0x090807u);
    EXPECT_EQ(bm.GetImage()->pixel(1, 1) & 0xFFFFFFu, 0xC0C0C0u);
    // With both colours at -1 the table is applied instead of a single pair: the silver corner
    // becomes the button face, and the body set to (9, 8, 7) above is not in the table and stays.
    ASSERT_TRUE(FOMapBitmapColors(&bm, FALSE, COLORREF(-1), COLORREF(-1)));
    EXPECT_EQ(bm.GetImage()->pixel(1, 1) & 0xFFFFFFu, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu);
    EXPECT_EQ(bm.GetImage()->pixel(10, 10) & 0xFFFFFFu, 0x090807u);

    // Pre-multiplying scales each channel by the alpha, rounding down; only 32-bit bitmaps.
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(qRgba(200, 100, 51, 128));
    CBitmap alpha;
    ASSERT_TRUE(alpha.CreateFromImage(img));
    ASSERT_TRUE(FOBitmapHelper::PreMultiplyAlpha(&alpha));
    // Format_ARGB32 keeps a pixel as one 32-bit value, so on a little-endian machine blue comes
    // first in memory. The 51 shows the rounding: at alpha 128 it is about 25.6 and is stored as
    // 25. Alpha itself stays 128.
    const uchar* px = alpha.GetImage()->constBits();  // blue, green, red, alpha
    EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{25, 50, 100, 128}));
    CBitmap rgb;
    rgb.CreateBitmap(2, 2, 1, 24, nullptr);
    EXPECT_FALSE(FOBitmapHelper::PreMultiplyAlpha(&rgb));
}

TEST(BitmapColours, FadeRectPercentsAndTargets)
{
    FOBitmapHelper strip;
    const COLORREF key = RGB(0, 255, 0), px = RGB(100, 50, 200);
    // FadeRect changes the pixels in place, so a new canvas is made where the expected numbers
    // start again from px. The 2 x 2 corner in the key colour shows whether keyed pixels are left
    // alone.
    auto fresh = [&] {
        auto dc = std::make_unique<CImageDC>(8, 8, 96, px);
        dc->FillSolidRect(0, 0, 2, 2, key);
        return dc;
    };
    auto a = fresh();
    // 100 percent succeeds and changes nothing. Above 100 with a target colour the call fails, and
    // the canvas must still hold the old pixels.
    EXPECT_TRUE(strip.FadeRect(a.get(), CRect(0, 0, 8, 8), 100, key, 0, COLORREF(-1)));
    EXPECT_EQ(PixelAt(*a, 5, 5), px);
    EXPECT_FALSE(strip.FadeRect(a.get(), CRect(0, 0, 8, 8), 150, key, 0, RGB(255, 255, 255)));
    EXPECT_EQ(PixelAt(*a, 5, 5), px);

    auto b = fresh();
    // Without a target colour the percentage scales toward black: (100, 50, 200) at 50 becomes
    // (50, 25, 100). A tolerance of 0 still keeps pixels that match the key exactly.
    EXPECT_TRUE(strip.FadeRect(b.get(), CRect(0, 0, 8, 8), 50, key, 0, COLORREF(-1)));
    EXPECT_EQ(PixelAt(*b, 5, 5), RGB(50, 25, 100));
    EXPECT_EQ(PixelAt(*b, 0, 0), key);

    auto c = fresh();
    // With a target the result lies between pixel and target: (100 + 200) / 2 = 150, (50 + 250) /
    // 2 = 150, (200 + 0) / 2 = 100.
    EXPECT_TRUE(strip.FadeRect(c.get(), CRect(0, 0, 8, 8), 50, key, 0, RGB(200, 250, 0)));
    EXPECT_EQ(PixelAt(*c, 5, 5), RGB(150, 150, 100));

    // Percent -1 lightens each channel a third of the way toward the highlight.
    auto e = fresh();
    EXPECT_TRUE(strip.FadeRect(e.get(), CRect(0, 0, 8, 8), -1, key, 0, COLORREF(-1)));
    const COLORREF hi = FOGetGlobalResources().m_crBtnHilite;
    // One part highlight and two parts old colour, hence 200, 100 and 400 as the doubled channels
    // of px. With a white highlight this is (151, 118, 218).
    EXPECT_EQ(PixelAt(*e, 5, 5),
              RGB((GetRValue(hi) + 200) / 3, (GetGValue(hi) + 100) / 3, (GetBValue(hi) + 400) / 3));
    EXPECT_EQ(PixelAt(*e, 0, 0), key);

    // A tolerance keeps the pixels that come closer to the key in every channel.
    auto f = fresh();
    // Differences from the key are 3, 3 and 4, all below 5, so the pixel is kept. In the next
    // rectangle red differs by exactly 5, which no longer counts as close, and the pixel is faded:
    // 2.5 rounds to 3 and 127.5 to 128.
    f->FillSolidRect(0, 0, 4, 4, RGB(3, 252, 4));
    f->FillSolidRect(0, 4, 4, 4, RGB(5, 255, 0));  // a channel just the tolerance away
    EXPECT_TRUE(strip.FadeRect(f.get(), CRect(0, 0, 8, 8), 50, key, 5, COLORREF(-1)));
    EXPECT_EQ(PixelAt(*f, 1, 1), RGB(3, 252, 4));
    EXPECT_EQ(PixelAt(*f, 1, 5), RGB(3, 128, 0));
    EXPECT_EQ(PixelAt(*f, 5, 5), RGB(50, 25, 100));

    auto d = fresh();
    // Equal channels are what is checked, not a particular grey, so the weighting of red, green
    // and blue is left open. The pure green key would lose its colour if it were greyed too.
    EXPECT_TRUE(strip.GrayRect(d.get(), CRect(0, 0, 8, 8), 100, key));
    const COLORREF grey = PixelAt(*d, 5, 5);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_EQ(PixelAt(*d, 0, 0), key);
}

TEST(BitmapStrip, DisabledLookEmbossesMonochromeAndGreysColour)
{
    // A black square: on a monochrome strip (white around it) the disabled look is embossed,
    // shadow with a highlight edge below and right, the rest left out; a colour strip (button
    // face around it) is copied and greyed halfway toward the highlight.
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF back = RGB(1, 2, 3);
    const COLORREF hi = g.m_crBtnHilite;
    // Black moved halfway to the highlight is half the highlight per channel; the division may
    // round differently from the code, hence the tolerance of 1 on the inside pixel.
    const COLORREF halfway = RGB(GetRValue(hi) / 2, GetGValue(hi) / 2, GetBValue(hi) / 2);
    struct Case {
        bool mono;
        COLORREF inside, edge, around;
    };
    const Case cases[] = {
        {true, g.m_crBtnShadow, g.m_crBtnHilite, back},
        {false, halfway, g.m_crBtnFace, g.m_crBtnFace},
    };
    for (const Case& c : cases) {
        CBitmap bm;
        if (c.mono)
            bm.CreateBitmap(16, 15, 1, 1, nullptr);
        else
            MakeStrip(bm, {g.m_crBtnFace});
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap* pOld = dc.SelectObject(&bm);
            if (c.mono)
                dc.PatBlt(0, 0, 16, 15, WHITENESS);
            // The square covers 4 to 9 in both directions. So (6, 6) is inside it, (10, 10) is the
            // first pixel diagonally below and right, where the embossed edge falls, and (1, 1) is
            // well outside.
            dc.FillSolidRect(4, 4, 6, 6, RGB(0, 0, 0));
            dc.SelectObject(pOld);
        }
        FOBitmapHelper strip;
        ASSERT_EQ(strip.SetBitmap(&bm, TRUE), 0);
        // A strip from MakeStrip reports 24 although its bitmap was created with 32 bits; the
        // tests that see 32 start from an image with an alpha channel.
        EXPECT_EQ(strip.GetDepth(), c.mono ? 1 : 24);
        CImageDC dc(20, 20, 96, back);
        FODrawImageState ds;
        ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
        EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 0, RGB(255, 255, 255), FALSE, TRUE, FALSE, FALSE, FALSE));
        strip.EndDraw(ds);
        SCOPED_TRACE(c.mono ? "monochrome" : "colour");
        const COLORREF inside = PixelAt(dc, 6, 6);
        EXPECT_NEAR(GetRValue(inside), GetRValue(c.inside), 1);
        EXPECT_NEAR(GetBValue(inside), GetBValue(c.inside), 1);
        EXPECT_EQ(PixelAt(dc, 10, 10), c.edge);
        // In the colour case the surrounding button face is painted over the background and is
        // expected back exactly, not greyed.
        EXPECT_EQ(PixelAt(dc, 1, 1), c.around);
    }
}

TEST(BitmapStrip, StretchedDrawFillsTheDrawSize)
{
    FOBitmapHelper strip;
    CBitmap bm;
    strip.SetBitmap(MakeStrip(bm, {RGB(10, 200, 30)}), TRUE);
    const COLORREF back = RGB(1, 1, 1);
    struct Case {
        CSize size;
        CPoint inside, outside;  // the last pixel of the image and the next one
    };
    // The image is drawn at (2, 2), so 32 x 30 ends at (33, 31) and the natural 16 x 15 ends at
    // (17, 16). A width of 0 discards the height of 30 as well.
    const Case cases[] = {
        {{32, 30}, {33, 31}, {34, 32}},
        {{0, 30}, {17, 16}, {18, 17}},  // not both positive: the image size
    };
    for (const Case& c : cases) {
        CImageDC dc(40, 40, 96, back);
        FODrawImageState ds;
        ASSERT_TRUE(strip.DrawImage(ds, c.size, FALSE));
        EXPECT_TRUE(strip.DrawListImage(&dc, 2, 2, 0, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
        strip.EndDraw(ds);
        EXPECT_EQ(PixelAt(dc, c.inside.x, c.inside.y), RGB(10, 200, 30));
        EXPECT_EQ(PixelAt(dc, c.outside.x, c.outside.y), back);
        EXPECT_EQ(PixelAt(dc, 1, 1), back);
    }
}

TEST(BitmapStrip, LoadsAFileAndReloadsIt)
{
    const std::string path = ::testing::TempDir() + "strip_load_test.png";
    // 48 pixels at 16 per image make three images. The marked pixel at x 20 is in the second one
    // and has a colour outside the mapping table, so it must survive loading unchanged.
    QImage img(48, 15, QImage::Format_RGB32);
    img.fill(qRgb(0xC0, 0xC0, 0xC0));  // silver maps to the button face
    img.setPixel(20, 5, qRgb(10, 20, 30));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    FOBitmapHelper strip;
    ASSERT_TRUE(strip.LoadFromFile(CString::FromUtf8(path).GetString()));
    EXPECT_EQ(strip.GetCount(), 3);
    EXPECT_EQ(strip.GetDepth(), 24);
    const QImage* pStrip = strip.GetBitmapHandle()->GetImage();
    const COLORREF face = FOGetGlobalResources().m_crBtnFace;
    EXPECT_EQ(pStrip->pixel(0, 0) & 0xFFFFFFu, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu);
    EXPECT_EQ(pStrip->pixel(20, 5) & 0xFFFFFFu, 0x0A141Eu);
    // Reload takes no path, so the strip has to remember the file it was loaded from, and the file
    // must still exist at this point.
    strip.Reload();
    EXPECT_EQ(strip.GetCount(), 3);
    // A file that cannot be read drops the old strip.
    EXPECT_FALSE(strip.LoadFromFile(CString::FromUtf8(::testing::TempDir() + "no_such_strip.png").GetString()));
    EXPECT_EQ(strip.GetCount(), 0);
    EXPECT_EQ(strip.GetBitmapHandle(), nullptr);
    std::remove(path.c_str());
}

// A BMP file image of a 32 x 15 strip at 4 bits per pixel: two colours, the second image
// black on white.
std::vector<char> FourBitStripBmp()
{
    // 32 pixels at 4 bits are 16 bytes, already a multiple of four as BMP rows require, so no
    // padding is added. The pixels start at 14 + 40 + 64 = 118 and the file is 118 + 16 * 15 = 358
    // bytes long.
    const int width = 32, height = 15, rowBytes = 16, table = 16 * 4;
    const int offBits = 14 + 40 + table, size = offBits + rowBytes * height;
    std::vector<char> b(std::size_t(size), 0);
    // BMP numbers are stored low byte first; writing them byte by byte keeps the result
    // independent of the machine's own byte order.
    auto put16 = [&](int at, int v) { b[std::size_t(at)] = char(v & 0xFF); b[std::size_t(at + 1)] = char((v >> 8) & 0xFF); };
    auto put32 = [&](int at, int v) { put16(at, v); put16(at + 2, v >> 16); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, offBits);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 4);
    put32(46, 16);
    put32(54 + 4, 0x00FFFFFF);  // entry 1 white; entry 0 black
    // A byte holds two pixels, the left one in the high half. Bytes 0 to 7 fill the first image
    // with entry 1; in the second image 0x01 alternates black at even x and white at odd x. The
    // rows are identical, so the bottom-up row order of the format does not matter.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; ++x)
            b[std::size_t(offBits + y * rowBytes + x)] = x < 8 ? char(0x11) : char(0x01);
    return b;
}

// A picture strip keeps the bit depth of its BMP file; a damaged file is refused and drops
// the strip held.
TEST(BitmapStrip, FileStripKeepsItsBitDepthAndRefusesDamagedFiles)
{
    const std::string dir = ::testing::TempDir();
    // An indexed image with a full 256-colour table is saved as an 8-bit BMP. Its bytes are read
    // back so that it can go through the same table of cases as the hand-made file.
    QImage eight(32, 15, QImage::Format_Indexed8);
    eight.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        eight.setColor(i, qRgb(i, 20, 30));
    eight.fill(10);
    std::string eightBytes;
    {
        const std::string path = dir + "strip_depth_8.bmp";
        ASSERT_TRUE(eight.save(QString::fromStdString(path), "BMP"));
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            eightBytes.append(buf, n);
        std::fclose(f);
        std::remove(path.c_str());
    }
    const std::vector<char> four = FourBitStripBmp();
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        int depth, count;
    };
    // The cut file keeps 179 of its 358 bytes, so the headers and colour table are whole and the
    // pixel rows run out. The last case starts with the letters BM, so the signature alone must
    // not be enough to load.
    const Case cases[] = {
        {"4 bits", std::string(four.begin(), four.end()), true, 4, 2},
        {"8 bits", eightBytes, true, 8, 2},
        {"cut short", std::string(four.begin(), four.begin() + std::ptrdiff_t(four.size() / 2)), false, 0, 0},
        {"not a picture", "BM this is no bitmap at all", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "strip_depth_test.bmp";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        FOBitmapHelper strip;
        CBitmap held;
        // The strip holds one image before the load, so a count of 0 afterwards proves that a
        // failed load removed it.
        strip.SetBitmap(MakeStrip(held, {RGB(1, 2, 3)}), TRUE);
        EXPECT_EQ(bool(strip.LoadFromFile(CString::FromUtf8(path).GetString())), c.loads);
        if (c.loads)
            EXPECT_EQ(strip.GetDepth(), c.depth);
        EXPECT_EQ(strip.GetCount(), c.count);
        if (c.depth == 4) {
            // The light strip is made for strips of 1 to 4 bits only.
            EXPECT_TRUE(strip.CreateFadedImage());
            // x 20 is an even column of the second image, which is black in the file, and it must
            // still be black after the call.
            const QRgb q = strip.GetBitmapHandle()->GetImage()->pixel(20, 5);
            EXPECT_EQ(q & 0xFFFFFFu, 0u);
        }
        std::remove(path.c_str());
    }
}

// Draws image 0 at the origin, at its own size unless szDraw is given. It returns void because
// ASSERT_TRUE needs that; a failed assertion leaves just this function, and the calling test goes
// on to its pixel checks.
void DrawFirst(FOBitmapHelper& strip, CImageDC& dc, COLORREF crTint, BOOL bDither, BOOL bIndeterminate,
               BOOL bShadow, CSize szDraw = CSize(0, 0))
{
    FODrawImageState ds;
    ASSERT_TRUE(strip.DrawImage(ds, szDraw, FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 0, crTint, bDither, FALSE, bIndeterminate, bShadow, FALSE));
    strip.EndDraw(ds);
}

TEST(BitmapStrip, ShadowIsTheImagesOutlineInTheShadowColourThroughTheTint)
{
    // The toolbox's shadow copy: a button-face key around the picture.
    const FOGlobalResources& g = FOGetGlobalResources();
    // The expected values below are literal numbers, so the test stops here if the button colours
    // are different.
    ASSERT_EQ(g.m_crBtnFace, RGB(192, 192, 192));
    ASSERT_EQ(g.m_crBtnShadow, RGB(128, 128, 128));
    const COLORREF back = RGB(10, 20, 30);
    struct Case {
        COLORREF tint;
        COLORREF expected;
    };
    // The shadow colour is ANDed with the tint: 128 & 0xBF and 128 & 0x8C are both 128, but 0x59
    // lacks the top bit, so blue becomes 0.
    const Case cases[] = {
        {RGB(255, 255, 255), RGB(128, 128, 128)},
        {RGB(0xBF, 0x8C, 0x59), RGB(128, 128, 0)},
    };
    for (const Case& c : cases) {
        FOBitmapHelper strip;
        CBitmap bm;
        strip.SetBitmap(MakeStrip(bm, {RGB(40, 80, 120)}, g.m_crBtnFace), TRUE);
        strip.SetMaskColor(g.m_crBtnFace);
        CImageDC dc(20, 20, 96, back);
        DrawFirst(strip, dc, c.tint, FALSE, FALSE, TRUE);
        EXPECT_EQ(PixelAt(dc, 1, 1), back);
        EXPECT_EQ(PixelAt(dc, 10, 10), c.expected) << std::hex << c.tint;
    }
}

TEST(BitmapStrip, DitherAndIndeterminateHalftoneTheButtonFace)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF face = g.m_crBtnFace, hi = g.m_crBtnHilite, body = RGB(40, 80, 120), back = RGB(10, 20, 30);
    // Where the button face is halftoned, the pixel is the average of face and highlight.
    const COLORREF half = RGB((GetRValue(face) + GetRValue(hi)) / 2, (GetGValue(face) + GetGValue(hi)) / 2,
                              (GetBValue(face) + GetBValue(hi)) / 2);
    // Marks a sample that the case does not check.
    const COLORREF kAny = COLORREF(-1);
    struct Case {
        const char* name;
        BOOL dither, indeterminate;
        CSize size;
        COLORREF atFace, atBody;
    };
    // No mask colour is set here, yet the stretched case shows the background at the face-coloured
    // corner, so the button face is left out by default. Doubling the size keeps both samples in
    // their areas: (1, 1) falls in the corner, now 8 x 8, and (10, 10) in the body.
    const Case cases[] = {
        {"dither", TRUE, FALSE, {0, 0}, half, kAny},
        {"indeterminate", FALSE, TRUE, {0, 0}, half, g.m_crBtnShadow},
        {"stretched: both dropped", TRUE, TRUE, {32, 30}, back, body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FOBitmapHelper strip;
        CBitmap bm;
        strip.SetBitmap(MakeStrip(bm, {body}, face), TRUE);
        CImageDC dc(40, 40, 96, back);
        DrawFirst(strip, dc, RGB(255, 255, 255), c.dither, c.indeterminate, FALSE, c.size);
        EXPECT_EQ(PixelAt(dc, 1, 1), c.atFace);
        if (c.atBody != kAny)
            EXPECT_EQ(PixelAt(dc, 10, 10), c.atBody);
    }
}

TEST(BitmapStrip, AlphaFileIsPremultipliedAndStaysGreyThroughAReload)
{
    const std::string path = ::testing::TempDir() + "strip_alpha_test.png";
    QImage img(32, 15, QImage::Format_ARGB32);
    img.fill(qRgba(0, 255, 0, 128));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    FOBitmapHelper strip;
    ASSERT_TRUE(strip.LoadFromFile(CString::FromUtf8(path).GetString()));
    EXPECT_EQ(strip.GetDepth(), 32);
    CImageDC dc(16, 15, 96, RGB(0, 0, 0));
    DrawFirst(strip, dc, RGB(255, 255, 255), FALSE, FALSE, FALSE);
    // The file stores full green at alpha 128. Loading must scale it to about 128 first; drawn
    // unscaled, it would show as 255 over black.
    EXPECT_NEAR(GetGValue(PixelAt(dc, 5, 5)), 128, 2);  // half the green over black

    EXPECT_TRUE(strip.GrayImages(100));
    // The file still holds pure green, so grey pixels after this call mean that the greying was
    // applied again to the reloaded images. The check for green above 0 rules out black, whose
    // channels are equal too.
    EXPECT_TRUE(strip.Reload());
    EXPECT_EQ(strip.GetCount(), 2);
    const QRgb q = strip.GetBitmapHandle()->GetImage()->pixel(3, 3);
    EXPECT_GT(qGreen(q), 0);
    EXPECT_EQ(qRed(q), qGreen(q));
    EXPECT_EQ(qBlue(q), qGreen(q));
    std::remove(path.c_str());
}

TEST(BitmapStrip, SharedDCsComeBackAfterCleanup)
{
    // Cleanup runs before the strip draws, so the drawing that follows has to work with whatever
    // it set up anew. When this test runs alone, cleanup is called before anything has been drawn.
    FOBitmapHelperCleanup();
    FOBitmapHelper strip;
    CBitmap bm;
    strip.SetBitmap(MakeStrip(bm, {RGB(1, 2, 3)}), TRUE);
    CImageDC dc(16, 15);
    FODrawImageState ds;
    ASSERT_TRUE(strip.DrawImage(ds, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawListImage(&dc, 0, 0, 0, RGB(255, 255, 255), FALSE, FALSE, FALSE, FALSE, FALSE));
    strip.EndDraw(ds);
    EXPECT_EQ(PixelAt(dc, 3, 3), RGB(1, 2, 3));
}

}  // namespace
