// Pixel access, colour adjustment, mirroring, flipping and rotation of CFOBitmap.
#include "bitmap/fobitmap.h"

#include "gditypes.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// A 256 x 1 grey ramp: pixel x has the value x in every channel.
void MakeRamp(CFOBitmap& b)
{
    // A failed ASSERT in a helper leaves only the helper, so the calling test would run on with
    // whatever the bitmap then holds.
    ASSERT_TRUE(b.Create(256, 1, 24, FALSE));
    for (int x = 0; x < 256; ++x)
        b.SetPixelColor(x, 0, RGB(x, x, x));
    b.CompleteImage();
}

// The colour at screen position (x, y), y counted from the top.
COLORREF ScreenColor(const CFOBitmap& b, long x, long y) { return b.GetPixelColor(x, long(b.GetHeight()) - 1 - y); }
// Rows are addressed from the bottom in SetPixelColor, so the screen row is turned over: in a
// picture 20 high, y = 0 on screen is row 19. It pairs with ScreenColor; mixing either with a raw
// row number mirrors the expectation.
void SetScreenColor(CFOBitmap& b, long x, long y, COLORREF c) { b.SetPixelColor(x, long(b.GetHeight()) - 1 - y, c); }

// A W x H picture whose pixel at (x, y) on screen has a colour of its own (palette images
// index their colour table with x + W y).
void MakeNumbered(CFOBitmap& b, DWORD w, DWORD h, int bits)
{
    ASSERT_TRUE(b.Create(w, h, bits, FALSE));
    // GetColorTable is tested for null because the deeper formats also come through here. RGBQUAD
    // starts with blue, so entry i has blue 9i, green 5i and red 255 - i. The first two wrap past
    // 255, but red differs for all 256 indices, which keeps the entries distinct.
    if (RGBQUAD* t = b.GetColorTable())
        for (int i = 0; i < b.GetPaletteSize(); ++i)
            t[i] = RGBQUAD{BYTE(i * 9), BYTE(i * 5), BYTE(255 - i), 0};
    b.CompleteImage();
    for (DWORD y = 0; y < h; ++y)
        for (DWORD x = 0; x < w; ++x) {
            // The number must fit the palette: 5 x 3 gives 0 to 14, within the 16 entries of a
            // 4-bit image, while at 1 bit only its parity is left. In 16-bit pictures the steps of
            // 10 in red still differ after the low three bits are dropped: 0, 10, 20 become 0, 1,
            // 2, and 14 gives 140 / 8 = 17.
            const int i = int(x + w * y);
            if (bits <= 8)
                b.SetPixelIndex(long(x), long(h - 1 - y), BYTE(bits == 1 ? (i & 1) : i));
            else
                SetScreenColor(b, long(x), long(y), RGB(i * 10, 255 - i, 7));
        }
}

}  // namespace

// On the ramp the column is also the grey value, so a case reads its result at x = in. The
// expected colours pin the rounding as well as the direction of each adjustment.
TEST(FOBitmapColors, AdjustmentTable)
{
    // Red 10 adds 25 to 100, and bright 50 lifts black to 128. Contrast 100 splits the values
    // around 128, which itself stays; contrast -100 squeezes 0 and 255 to 127 and 129. In the
    // clamp case green +100 takes 200 to 255 and blue -100 takes it to 0.
    const struct {
        const char* name;
        short bright, contrast, red, green, blue;
        // Given in tenths: 10.0 leaves values alone and 20.0 is an exponent of 1/2, so 64 becomes
        // 255 * sqrt(64 / 255) = 127.7, rounded to 128.
        double gamma;
        BOOL invert;
        int in;
        COLORREF out;
    } cases[] = {
        {"contrast 100 below the middle", 0, 100, 0, 0, 0, 10.0, FALSE, 127, RGB(0, 0, 0)},
        {"contrast 100 at the middle", 0, 100, 0, 0, 0, 10.0, FALSE, 128, RGB(128, 128, 128)},
        {"contrast 100 above the middle", 0, 100, 0, 0, 0, 10.0, FALSE, 129, RGB(255, 255, 255)},
        {"contrast -100 black", 0, -100, 0, 0, 0, 10.0, FALSE, 0, RGB(127, 127, 127)},
        {"contrast -100 white", 0, -100, 0, 0, 0, 10.0, FALSE, 255, RGB(129, 129, 129)},
        {"contrast beyond 100 is 100", 0, 300, 0, 0, 0, 10.0, FALSE, 129, RGB(255, 255, 255)},
        {"gamma 2.0", 0, 0, 0, 0, 0, 20.0, FALSE, 64, RGB(128, 128, 128)},
        {"gamma 0 applies no curve", 0, 0, 0, 0, 0, 0.0, FALSE, 64, RGB(64, 64, 64)},
        {"gamma above 100 applies no curve", 0, 0, 0, 0, 0, 110.0, FALSE, 64, RGB(64, 64, 64)},
        {"red 10", 0, 0, 10, 0, 0, 10.0, FALSE, 100, RGB(125, 100, 100)},
        {"red -10", 0, 0, -10, 0, 0, 10.0, FALSE, 100, RGB(75, 100, 100)},
        {"blue and green clamp", 0, 0, 0, 100, -100, 10.0, FALSE, 200, RGB(200, 255, 0)},
        {"bright 50", 50, 0, 0, 0, 0, 10.0, FALSE, 0, RGB(128, 128, 128)},
        {"bright beyond 100 is 100", 500, 0, 0, 0, 0, 10.0, FALSE, 0, RGB(255, 255, 255)},
        {"invert", 0, 0, 0, 0, 0, 10.0, TRUE, 55, RGB(200, 200, 200)},
        {"nothing to do", 0, 0, 0, 0, 0, 10.0, FALSE, 77, RGB(77, 77, 77)},
    };
    for (const auto& c : cases) {
        // A new ramp for each case, since AdjustColors changes the picture in place and the
        // effects would otherwise add up.
        CFOBitmap b;
        MakeRamp(b);
        EXPECT_TRUE(b.AdjustColors(c.bright, c.contrast, c.red, c.green, c.blue, c.gamma, c.invert));
        EXPECT_EQ(b.GetPixelColor(c.in, 0), c.out) << c.name;
    }
}

// The table above pins black and white alone at this contrast; the sweep makes sure that no value
// between them leaves the band 127 to 129. One channel is enough because the ramp is grey.
TEST(FOBitmapColors, ContrastMinus100KeepsEveryValueNearTheMiddle)
{
    CFOBitmap b;
    MakeRamp(b);
    b.AdjustColors(0, -100, 0, 0, 0, 10.0);
    for (int x = 0; x < 256; ++x) {
        const int v = GetRValue(b.GetPixelColor(x, 0));
        EXPECT_GE(v, 127);
        EXPECT_LE(v, 129);
    }
}

TEST(FOBitmapColors, PaletteImagesChangeTheirTableOnly)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(2, 1, 8, FALSE));
    // In RGBQUAD order this is blue 10, green 20, red 100.
    b.GetColorTable()[5] = RGBQUAD{10, 20, 100, 0};
    b.CompleteImage();
    b.SetPixelIndex(1, 0, 5);
    // Inverting comes before the red shift: 255 - 100 = 155, then + 25 = 180. The other order
    // would give 255 - 125 = 130, so the expected red fixes the sequence.
    b.AdjustColors(0, 0, 10, 0, 0, 10.0, TRUE);
    EXPECT_EQ(b.GetPixelIndex(1, 0), 5);
    EXPECT_EQ(b.GetPixelColor(1, 0), RGB(155 + 25, 235, 245));
    // The logical palette has to follow the colour table; an adjustment that changed one without
    // the other would show here.
    EXPECT_EQ(b.GetPalette()[5].peRed, 180);

    CFOBitmap mono;
    ASSERT_TRUE(mono.Create(8, 1, 1, FALSE));
    mono.GetColorTable()[1] = RGBQUAD{255, 255, 255, 0};
    mono.CompleteImage();
    // A 1-bit image keeps its table: inverted, the white entry would read 0, but 255 is expected.
    mono.AdjustColors(0, 0, 0, 0, 0, 10.0, TRUE);
    EXPECT_EQ(mono.GetColorTable()[1].rgbRed, 255);
}

TEST(FOBitmapColors, NearestColourAndConversion)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(3, 1, 4, FALSE));
    RGBQUAD* t = b.GetColorTable();
    // Entries 2 and 3 are equal on purpose, to show how a tie is settled.
    t[2] = RGBQUAD{0, 0, 200, 0};
    t[3] = RGBQUAD{0, 0, 200, 0};
    t[7] = RGBQUAD{50, 60, 70, 0};
    b.CompleteImage();
    EXPECT_EQ(b.FindNearestColor(RGB(70, 60, 50)), 7);
    EXPECT_EQ(b.FindNearestColor(RGB(190, 0, 0)), 2);  // the first of equal distances
    // On a palette image the colour is stored as the index of the nearest entry. (71, 61, 51) is
    // one off entry 7 in each channel, so the exact colour is lost here, and the conversion below
    // yields the table's (70, 60, 50).
    b.SetPixelColor(2, 0, RGB(71, 61, 51));
    EXPECT_EQ(b.GetPixelIndex(2, 0), 7);

    ASSERT_TRUE(b.ConvertTo24Bit());
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetPixelColor(2, 0), RGB(70, 60, 50));
    EXPECT_FALSE(b.HasPalette());

    CFOBitmap deep;
    ASSERT_TRUE(deep.Create(2, 2, 32, FALSE));
    deep.SetPixelColor(1, 1, RGB(1, 2, 3));
    // A 32-bit picture is refused, and the refusal must leave depth and pixels as they were.
    EXPECT_FALSE(deep.ConvertTo24Bit());
    EXPECT_EQ(deep.GetBitCount(), 32);
    EXPECT_EQ(deep.GetPixelColor(1, 1), RGB(1, 2, 3));
}

// 16-bit pixels hold 5 bits each of red, green and blue, red highest.
TEST(FOBitmapColors, SixteenBitPixelsKeepTheirColoursInTheConversion)
{
    // A 5-bit value v widens to 8 bits as (v << 3) | (v >> 2), so that 31 reaches a full 255.
    // 0x4210 holds 16 three times: 128 | 4 = 132. 0x0421 holds 1 three times: 8 | 0 = 8.
    const struct {
        WORD pixel;
        COLORREF color;
    } cases[] = {
        {0x7C00, RGB(255, 0, 0)}, {0x03E0, RGB(0, 255, 0)}, {0x001F, RGB(0, 0, 255)},
        {0x4210, RGB(132, 132, 132)}, {0x0421, RGB(8, 8, 8)}, {0x0000, RGB(0, 0, 0)},
    };
    const DWORD n = DWORD(std::size(cases));
    CFOBitmap b;
    ASSERT_TRUE(b.Create(n, 1, 16, FALSE));
    b.CompleteImage();
    for (DWORD x = 0; x < n; ++x)
        b.GetBits()[2 * x] = BYTE(cases[x].pixel), b.GetBits()[2 * x + 1] = BYTE(cases[x].pixel >> 8);
    ASSERT_TRUE(b.ConvertTo24Bit());
    ASSERT_EQ(b.GetBitCount(), 24);
    for (DWORD x = 0; x < n; ++x) {
        // The pointer is fetched again after the conversion, which changes the size of the pixels.
        // A 24-bit pixel is stored blue, green, red, hence p[2] first in RGB.
        const BYTE* p = b.GetBits() + 3 * x;
        EXPECT_EQ(RGB(p[2], p[1], p[0]), cases[x].color) << std::hex << cases[x].pixel;
    }

    // Colours set on a 16-bit picture keep their top five bits.
    CFOBitmap s;
    ASSERT_TRUE(s.Create(2, 1, 16, FALSE));
    s.SetPixelColor(1, 0, RGB(255, 64, 7));
    // Pixel 1 takes bytes 2 and 3, low byte first. 255 >> 3 = 31 fills the red field (0x7C00), 64
    // >> 3 = 8 goes to green, and 7 >> 3 = 0 leaves blue empty.
    EXPECT_EQ(s.GetBits()[2] | (s.GetBits()[3] << 8), 0x7C00 | (8 << 5));
    // Green comes back as (8 << 3) | (8 >> 2) = 66, not the 64 that was set.
    EXPECT_EQ(s.GetPixelColor(1, 0), RGB(255, 66, 0));
    EXPECT_EQ(s.GetBits()[0] | s.GetBits()[1], 0);
}

// Three 24-bit pixels take 9 bytes of a 12-byte row, so a write at x = 3 would land in the
// padding, where reading pixels cannot show it. That is why the whole buffer is scanned for zeros.
TEST(FOBitmapPixels, OutsideThePictureNothingHappens)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(3, 2, 24, FALSE));
    b.SetPixelColor(3, 0, RGB(255, 0, 0));
    b.SetPixelColor(-1, 0, RGB(255, 0, 0));
    b.SetPixelColor(0, 2, RGB(255, 0, 0));
    EXPECT_EQ(b.GetPixelColor(3, 0), 0u);
    EXPECT_EQ(b.GetPixelColor(0, -1), 0u);
    for (std::size_t i = 0; i < b.GetBitsAllocated(); ++i)
        ASSERT_EQ(b.GetBits()[i], 0);
    // A bitmap that was never created reads as 0 and refuses the transforms.
    CFOBitmap empty;
    EXPECT_EQ(empty.GetPixelColor(0, 0), 0u);
    EXPECT_FALSE(empty.Rotate(450, RGB(0, 0, 0)));
    EXPECT_FALSE(empty.MirrorHorizontal());
}

// Ten pixels occupy 10 of the 32 bits in a row. Mirroring must send x to 9 - x (0 to 9, 3 to 6);
// reversing the whole row instead would push the picture into the padding.
TEST(FOBitmapTransforms, MirroringOneBitRowsKeepsThePaddingClear)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(10, 2, 1, FALSE));
    b.CompleteImage();
    b.SetPixelIndex(0, 0, 1);
    b.SetPixelIndex(3, 1, 1);
    ASSERT_TRUE(b.MirrorHorizontal());
    EXPECT_EQ(b.GetPixelIndex(9, 0), 1);
    EXPECT_EQ(b.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(b.GetPixelIndex(6, 1), 1);
    for (int row = 0; row < 2; ++row) {
        // A row of 10 one-bit pixels is padded to 4 bytes. Byte 1 holds pixels 8 and 9 in its top
        // two bits, so the mask 0x3F covers the six unused ones.
        const BYTE* r = b.GetBits() + 4 * row;
        EXPECT_EQ(r[1] & 0x3F, 0) << row;  // bits after pixel 9
        EXPECT_EQ(r[2], 0);
        EXPECT_EQ(r[3], 0);
    }
}

TEST(FOBitmapTransforms, MirrorAndFlipEveryDepth)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        CFOBitmap b, ref;
        MakeNumbered(b, 5, 3, bits);
        MakeNumbered(ref, 5, 3, bits);
        // The argument 3 asks for both directions at once, so (x, y) takes its colour from (4 - x,
        // 2 - y).
        ASSERT_TRUE(b.Flip(3));
        for (long y = 0; y < 3; ++y)
            for (long x = 0; x < 5; ++x)
                EXPECT_EQ(b.GetPixelColor(x, y), ref.GetPixelColor(4 - x, 2 - y)) << bits << " " << x << "," << y;
    }
}

TEST(FOBitmapTransforms, QuarterTurnsMoveEveryPixel)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (BOOL clockwise : {TRUE, FALSE}) {
            CFOBitmap b, ref;
            MakeNumbered(b, 3, 2, bits);
            MakeNumbered(ref, 3, 2, bits);
            ASSERT_TRUE(b.RotateQuarter(clockwise));
            ASSERT_EQ(b.GetWidth(), 2u);
            ASSERT_EQ(b.GetHeight(), 3u);
            // The header must swap its sizes along with the object's own width and height.
            EXPECT_EQ(b.GetInfoHeader()->biWidth, 2);
            for (long y = 0; y < 2; ++y)
                for (long x = 0; x < 3; ++x) {
                    // Clockwise, the top-left pixel (0, 0) goes to (1, 0), the top right of the 2
                    // x 3 result. Counter-clockwise it goes to (0, 2), the bottom left.
                    const long nx = clockwise ? 2 - 1 - y : y, ny = clockwise ? x : 3 - 1 - x;
                    EXPECT_EQ(ScreenColor(b, nx, ny), ScreenColor(ref, x, y))
                        << bits << (clockwise ? " cw " : " ccw ") << x << "," << y;
                }
        }
    }
}

TEST(FOBitmapTransforms, RotationAngles)
{
    CFOBitmap ref;
    MakeNumbered(ref, 3, 2, 24);
    auto same = [&](const CFOBitmap& a, const CFOBitmap& b) {
        // Sizes are compared first, because a read outside a picture returns 0 and could pass for
        // a matching black pixel.
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            return false;
        for (long y = 0; y < long(a.GetHeight()); ++y)
            for (long x = 0; x < long(a.GetWidth()); ++x)
                if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
                    return false;
        return true;
    };
    // Angles are in tenths of a degree and count modulo 3600: -900 + 3600 = 2700, 4500 - 3600 =
    // 900. These pairs compare Rotate with itself, so the half and quarter turns below tie it to
    // real positions.
    const struct { int angle; int equivalent; } cases[] = {
        {0, 0}, {3600, 0}, {-3600, 0}, {-900, 2700}, {4500, 900}, {1800, 1800}, {-2700, 900},
    };
    for (const auto& c : cases) {
        CFOBitmap a, b;
        MakeNumbered(a, 3, 2, 24);
        MakeNumbered(b, 3, 2, 24);
        ASSERT_TRUE(a.Rotate(c.angle, RGB(0, 0, 0)));
        ASSERT_TRUE(b.Rotate(c.equivalent, RGB(0, 0, 0)));
        EXPECT_TRUE(same(a, b)) << c.angle;
    }
    CFOBitmap half;
    MakeNumbered(half, 3, 2, 24);
    ASSERT_TRUE(half.Rotate(1800, RGB(0, 0, 0)));
    EXPECT_EQ(ScreenColor(half, 0, 0), ScreenColor(ref, 2, 1));
    CFOBitmap quarter;
    MakeNumbered(quarter, 3, 2, 24);
    ASSERT_TRUE(quarter.Rotate(900, RGB(0, 0, 0)));
    EXPECT_EQ(ScreenColor(quarter, 1, 0), ScreenColor(ref, 0, 0));  // clockwise
}

TEST(FOBitmapTransforms, FreeAnglesGrowThePictureAndFillTheCorners)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(10, 20, 24, FALSE));
    for (long y = 0; y < 20; ++y)
        for (long x = 0; x < 10; ++x)
            b.SetPixelColor(x, y, RGB(0, 128, 0));
    b.CompleteImage();
    // 45 degrees makes both sides (10 + 20) * 0.7071 = 21.2, hence 21 x 21.
    ASSERT_TRUE(b.Rotate(450, RGB(255, 0, 0)));
    EXPECT_EQ(b.GetWidth(), 21u);
    EXPECT_EQ(b.GetHeight(), 21u);
    EXPECT_EQ(b.GetInfoHeader()->biHeight, 21);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(255, 0, 0));    // a corner: background, as a colour
    EXPECT_EQ(b.GetPixelColor(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(b.GetPixelColor(10, 10), RGB(0, 128, 0));  // the middle: the picture

    CFOBitmap sixteen;
    ASSERT_TRUE(sixteen.Create(4, 4, 16, FALSE));
    sixteen.CompleteImage();
    ASSERT_TRUE(sixteen.Rotate(450, RGB(255, 0, 0)));
    EXPECT_EQ(sixteen.GetPixelColor(0, 0), RGB(255, 0, 0));

    CFOBitmap pal;
    ASSERT_TRUE(pal.Create(4, 4, 8, FALSE));
    pal.CompleteImage();
    // For a palette image the second argument is the index to fill with, not a colour.
    ASSERT_TRUE(pal.Rotate(300, 7));
    EXPECT_EQ(pal.GetPixelIndex(0, 0), 7);

    CFOBitmap four;
    ASSERT_TRUE(four.Create(4, 4, 4, FALSE));
    // Free angles are refused at 4 bits, and the picture keeps its size; RotateQuarter does accept
    // that depth.
    EXPECT_FALSE(four.Rotate(450, 0));
    EXPECT_EQ(four.GetWidth(), 4u);
}

// A free angle turns the way the quarter turn does: clockwise on screen for positive angles.
TEST(FOBitmapTransforms, FreeAnglesTurnClockwiseOnScreen)
{
    // Turned by 30 degrees, the 40 x 20 picture spans about 44.6 x 37.3. Its top-left corner lands
    // near (10, 0) clockwise and near (0, 20) the other way. The probes sit a little inside those
    // spots, and 3300 equals -300, so those two share their values.
    const struct {
        int angle;
        long redX, redY;    // where the top-left corner goes
        long whiteX, whiteY;  // where it would go turned the other way
    } cases[] = {{300, 11, 2, 3, 19}, {3300, 3, 19, 11, 2}, {-300, 3, 19, 11, 2}};
    for (const auto& c : cases) {
        CFOBitmap b;
        ASSERT_TRUE(b.Create(40, 20, 24, FALSE));
        for (long y = 0; y < 20; ++y)
            for (long x = 0; x < 40; ++x)
                SetScreenColor(b, x, y, x < 6 && y < 6 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        b.CompleteImage();
        ASSERT_TRUE(b.Rotate(c.angle, RGB(255, 255, 255)));
        EXPECT_EQ(ScreenColor(b, c.redX, c.redY), RGB(255, 0, 0)) << c.angle;
        EXPECT_EQ(ScreenColor(b, c.whiteX, c.whiteY), RGB(255, 255, 255)) << c.angle;
    }
}
