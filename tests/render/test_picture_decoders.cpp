// The PNG, JPEG, TGA and PCX decoders, icons and bitmap resources, and malformed input.
#include "picture/foimagedecoders.h"

#include "bitmap/foimageicon.h"
#include "picture/foresource.h"
#include "test_bitmap_support.h"

#include "gdiobj.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

using namespace bmptest;

namespace {

std::vector<BYTE> Encode(const QImage& image, const char* format, int quality = -1)
{
    GdiEnsureApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

COLORREF TopLeft(const CFOBitmap& b) { return b.GetPixelColor(0, long(b.GetHeight()) - 1); }

bool Near(COLORREF a, COLORREF b, int tol)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

void PutBE32(std::vector<BYTE>& v, std::size_t at, uint32_t x)
{
    v[at] = BYTE(x >> 24), v[at + 1] = BYTE(x >> 16), v[at + 2] = BYTE(x >> 8), v[at + 3] = BYTE(x);
}

// Rewrites the IHDR size and its CRC.
void SetPngSize(std::vector<BYTE>& png, uint32_t w, uint32_t h)
{
    PutBE32(png, 16, w);
    PutBE32(png, 20, h);
    PutBE32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
}

// A TGA header.
std::vector<BYTE> Tga(int type, int w, int h, int depth, int desc, int mapLength = 0, int mapBits = 0)
{
    std::vector<BYTE> v(18, 0);
    v[1] = mapLength ? 1 : 0;
    v[2] = BYTE(type);
    Put16(v, 5, unsigned(mapLength));
    v[7] = BYTE(mapBits);
    Put16(v, 12, unsigned(w));
    Put16(v, 14, unsigned(h));
    v[16] = BYTE(depth);
    v[17] = BYTE(desc);
    return v;
}

// A PCX header.
std::vector<BYTE> Pcx(int bpp, int planes, int w, int h, int lineBytes)
{
    std::vector<BYTE> v(128, 0);
    v[0] = 0x0A, v[1] = 5, v[2] = 1, v[3] = BYTE(bpp);
    Put16(v, 8, unsigned(w - 1));
    Put16(v, 10, unsigned(h - 1));
    v[65] = BYTE(planes);
    Put16(v, 66, unsigned(lineBytes));
    return v;
}

void Append(std::vector<BYTE>& v, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        v.push_back(BYTE(b));
}

}  // namespace

TEST(FOImageDecoders, PngKinds)
{
    QImage rgb(5, 3, QImage::Format_RGB32);
    rgb.fill(qRgb(0, 0, 255));
    rgb.setPixel(0, 0, qRgb(255, 10, 20));
    CFOBitmap b;
    std::vector<BYTE> png = Encode(rgb, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(TopLeft(b), RGB(255, 10, 20));
    EXPECT_EQ(b.GetPixelColor(4, 0), RGB(0, 0, 255));

    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(255, 0, 0, 0));
    alpha.setPixel(1, 0, qRgba(0, 0, 0, 128));
    png = Encode(alpha, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(255, 255, 255));  // laid over white
    EXPECT_TRUE(Near(b.GetPixelColor(1, 0), RGB(127, 127, 127), 1));

    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(90);
    png = Encode(grey, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_EQ(b.GetPixelColor(2, 1), RGB(90, 90, 90));

    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    indexed.fill(1);
    png = Encode(indexed, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_EQ(b.GetPixelColor(3, 0), RGB(200, 100, 50));
}

TEST(FOImageDecoders, Jpeg)
{
    QImage rgb(16, 16, QImage::Format_RGB32);
    rgb.fill(qRgb(20, 160, 240));
    std::vector<BYTE> jpg = Encode(rgb, "JPEG", 95);
    CFOBitmap b;
    ASSERT_TRUE(FODecodeJPEG(jpg.data(), jpg.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetWidth(), 16u);
    EXPECT_TRUE(Near(b.GetPixelColor(8, 8), RGB(20, 160, 240), 6));

    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(200);
    jpg = Encode(grey, "JPEG", 95);
    ASSERT_TRUE(FODecodeJPEG(jpg.data(), jpg.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_TRUE(Near(b.GetPixelColor(1, 1), RGB(200, 200, 200), 3));
}

TEST(FOImageDecoders, TgaLayouts)
{
    CFOBitmap b;
    // 24 bits, bottom-up: the first pixel in the file is the bottom-left one.
    std::vector<BYTE> plain = Tga(2, 2, 2, 24, 0);
    Append(plain, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9});
    ASSERT_TRUE(FODecodeTGA(plain.data(), plain.size(), b));
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(TopLeft(b), RGB(255, 0, 0));
    // Run-length, top-down: a run of three and one raw pixel.
    std::vector<BYTE> rle = Tga(10, 2, 2, 24, 0x20);
    Append(rle, {0x82, 10, 20, 30, 0x00, 1, 2, 3});
    ASSERT_TRUE(FODecodeTGA(rle.data(), rle.size(), b));
    EXPECT_EQ(TopLeft(b), RGB(30, 20, 10));
    EXPECT_EQ(b.GetPixelColor(1, 0), RGB(3, 2, 1));
    // Colour-mapped: a map of two 24-bit entries.
    std::vector<BYTE> mapped = Tga(1, 2, 1, 8, 0, 2, 24);
    Append(mapped, {0, 0, 0, 50, 60, 70, 1, 0});
    ASSERT_TRUE(FODecodeTGA(mapped.data(), mapped.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(70, 60, 50));
    std::vector<BYTE> grey = Tga(3, 1, 1, 8, 0);
    Append(grey, {77});
    ASSERT_TRUE(FODecodeTGA(grey.data(), grey.size(), b));
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(77, 77, 77));
}

TEST(FOImageDecoders, PcxLayouts)
{
    CFOBitmap b;
    std::vector<BYTE> pal = Pcx(8, 1, 3, 2, 4);
    Append(pal, {0xC4, 1, 0xC4, 2});  // two rows of four bytes
    pal.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        Append(pal, {i, 255 - i, 7});
    ASSERT_TRUE(FODecodePCX(pal.data(), pal.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_EQ(TopLeft(b), RGB(1, 254, 7));
    EXPECT_EQ(b.GetPixelColor(2, 0), RGB(2, 253, 7));

    std::vector<BYTE> rgb = Pcx(8, 3, 2, 1, 2);
    Append(rgb, {10, 11, 20, 21, 30, 31});
    ASSERT_TRUE(FODecodePCX(rgb.data(), rgb.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetPixelColor(1, 0), RGB(11, 21, 31));
}

TEST(FOImageDecoders, MalformedDataFailsAndKeepsThePicture)
{
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    const std::vector<BYTE> png = Encode(rgb, "PNG"), jpg = Encode(rgb, "JPEG");
    auto cut = [](std::vector<BYTE> v, std::size_t keep) { v.resize(std::min(keep, v.size())); return v; };
    std::vector<BYTE> hugePng = png;
    SetPngSize(hugePng, 60000, 60000);
    std::vector<BYTE> flippedPng = png;
    const auto idat = std::search(flippedPng.begin(), flippedPng.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, flippedPng.end());
    *(idat + 6) ^= 0x55;
    std::vector<BYTE> tgaMap = Tga(1, 2, 1, 8, 0, 300, 24);
    std::vector<BYTE> tgaRun = Tga(10, 2, 1, 24, 0);
    Append(tgaRun, {0x85, 1, 2, 3});
    std::vector<BYTE> tgaShort = Tga(2, 4, 4, 24, 0);
    Append(tgaShort, {1, 2, 3});
    std::vector<BYTE> pcxShort = Pcx(8, 1, 40, 40, 40);
    Append(pcxShort, {0xFF, 1});
    std::vector<BYTE> pcxHuge = Pcx(8, 1, 65535, 65535, 65535);
    Append(pcxHuge, {0xC1, 1});
    std::vector<BYTE> pcxLine = Pcx(8, 3, 10, 1, 2);
    Append(pcxLine, {1, 2, 3});
    std::vector<BYTE> pcxPlanes = Pcx(2, 2, 4, 4, 4);
    const struct {
        const char* name;
        BOOL (*decode)(const BYTE*, std::size_t, CFOBitmap&);
        std::vector<BYTE> bytes;
    } cases[] = {
        {"png empty", FODecodePNG, {}},
        {"png signature only", FODecodePNG, cut(png, 8)},
        {"png cut in its data", FODecodePNG, cut(png, png.size() / 2)},
        {"png without its end", FODecodePNG, cut(png, png.size() - 12)},
        {"png of 60000 x 60000", FODecodePNG, hugePng},
        {"png with a damaged chunk", FODecodePNG, flippedPng},
        {"jpeg garbage", FODecodeJPEG, {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3, 4}},
        {"jpeg cut", FODecodeJPEG, cut(jpg, jpg.size() * 2 / 3)},
        {"tga header only", FODecodeTGA, cut(Tga(2, 2, 2, 24, 0), 18)},
        {"tga zero size", FODecodeTGA, Tga(2, 0, 5, 24, 0)},
        {"tga colour map past the end", FODecodeTGA, tgaMap},
        {"tga run past the picture", FODecodeTGA, tgaRun},
        {"tga rows missing", FODecodeTGA, tgaShort},
        {"tga depth 12", FODecodeTGA, Tga(2, 1, 1, 12, 0)},
        {"pcx rows missing", FODecodePCX, pcxShort},
        {"pcx of 65535 x 65535", FODecodePCX, pcxHuge},
        {"pcx line shorter than the width", FODecodePCX, pcxLine},
        {"pcx of 2 bits in 2 planes", FODecodePCX, pcxPlanes},
        {"pcx short header", FODecodePCX, cut(Pcx(8, 1, 1, 1, 1), 100)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOBitmap b;
        ASSERT_TRUE(b.Create(2, 1, 24, FALSE));
        b.SetPixelColor(1, 0, RGB(9, 8, 7));
        EXPECT_FALSE(c.decode(c.bytes.data(), c.bytes.size(), b));
        EXPECT_EQ(b.GetPixelColor(1, 0), RGB(9, 8, 7));
    }
    // Through the decoder bitmaps' file loaders.
    WriteBytes(dir.File("bad.png"), cut(png, png.size() / 2));
    CFOImagePNG pngBitmap;
    ASSERT_TRUE(pngBitmap.Create(3, 1, 24, FALSE));
    EXPECT_FALSE(pngBitmap.LoadImageFile(dir.Path("bad.png")));
    EXPECT_FALSE(pngBitmap.LoadImageFile(dir.Path("missing.png")));
    EXPECT_EQ(pngBitmap.GetWidth(), 3u);
    WriteBytes(dir.File("good.jpg"), jpg);
    CFOImageJPEG jpgBitmap;
    EXPECT_TRUE(jpgBitmap.LoadImageFile(dir.Path("good.jpg")));
    EXPECT_EQ(jpgBitmap.GetWidth(), 8u);
}

// ---------------------------------------------------------------------------------------
// Icons

namespace {

// An .ico file of one w x w image of the depth: colour table, colour rows, mask rows. The
// pixel at (0, 0) on screen has index 1 (or red); the mask is set on the whole right half.
std::vector<BYTE> MakeIco(int w, int bits, int type = 1, bool withAlpha = false)
{
    const std::size_t colors = bits <= 8 ? (1u << bits) : 0;
    const std::size_t colorRow = std::size_t((bits * w + 31) / 32 * 4), maskRow = std::size_t((w + 31) / 32 * 4);
    std::vector<BYTE> img(40 + 4 * colors + (colorRow + maskRow) * std::size_t(w), 0);
    Put32(img, 0, 40);
    Put32(img, 4, unsigned(w));
    Put32(img, 8, unsigned(2 * w));
    Put16(img, 12, 1);
    Put16(img, 14, unsigned(bits));
    if (colors >= 2) {
        img[40 + 4] = 0, img[40 + 5] = 0, img[40 + 6] = 255;  // index 1: red
    }
    BYTE* color = img.data() + 40 + 4 * colors;
    BYTE* mask = color + colorRow * std::size_t(w);
    const std::size_t top = std::size_t(w - 1);
    switch (bits) {
    case 1: color[top * colorRow] = 0x80; break;
    case 4: color[top * colorRow] = 0x10; break;
    case 8: color[top * colorRow] = 1; break;
    case 32:
        color[top * colorRow + 2] = 255;
        if (withAlpha)
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; ++x)
                    color[std::size_t(y) * colorRow + 4 * std::size_t(x) + 3] = x == 0 ? 255 : 0;
        break;
    }
    for (int y = 0; y < w; ++y)
        for (int x = w / 2; x < w; ++x)
            mask[std::size_t(y) * maskRow + std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
    std::vector<BYTE> file(6 + 16, 0);
    Put16(file, 2, unsigned(type));
    Put16(file, 4, 1);
    file[6] = BYTE(w), file[7] = BYTE(w);
    Put16(file, 6 + 4, 1);
    Put16(file, 6 + 6, unsigned(bits));
    Put32(file, 6 + 8, img.size());
    Put32(file, 6 + 12, 22);
    file.insert(file.end(), img.begin(), img.end());
    return file;
}

}  // namespace

TEST(FOImageIcon, ColourRowsAndMaskOfAFourBitIcon)
{
    const std::vector<BYTE> ico = MakeIco(32, 4);
    int err = -1;
    std::unique_ptr<FOIconSet> set = FOReadIconData(ico.data(), ico.size(), &err);
    ASSERT_TRUE(set);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(set->images.size(), 1u);
    const FOIconImage& img = set->images[0];
    EXPECT_EQ(img.nWidth, 32u);
    EXPECT_EQ(img.nHeight, 32u);
    EXPECT_EQ(img.nBits, 4);
    EXPECT_EQ(img.nColorOffset, 40u + 16 * 4);
    EXPECT_EQ(img.nMaskOffset - img.nColorOffset, 16u * 32);
}

TEST(FOImageIcon, IconsAreDrawnOnTheBackground)
{
    TempDir dir;
    for (int bits : {4, 8, 32}) {
        SCOPED_TRACE(bits);
        WriteBytes(dir.File("a.ico"), MakeIco(16, bits));
        CFOImageIcon icon;
        ASSERT_TRUE(icon.LoadIconFile(dir.Path("a.ico"), RGB(0, 200, 0)));
        EXPECT_EQ(icon.GetBitCount(), 24);
        EXPECT_EQ(icon.GetWidth(), 16u);
        EXPECT_EQ(icon.GetPixelColor(0, 15), RGB(255, 0, 0));   // top left: its colour
        EXPECT_EQ(icon.GetPixelColor(1, 15), RGB(0, 0, 0));
        EXPECT_EQ(icon.GetPixelColor(15, 0), RGB(0, 200, 0));   // under the mask: background
    }
    // Alpha decides where an icon has it.
    WriteBytes(dir.File("alpha.ico"), MakeIco(8, 32, 1, true));
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconFile(dir.Path("alpha.ico"), RGB(0, 0, 250)));
    EXPECT_EQ(icon.GetPixelColor(0, 7), RGB(255, 0, 0));
    EXPECT_EQ(icon.GetPixelColor(1, 7), RGB(0, 0, 250));

    // An icon holding a PNG image.
    QImage q(4, 4, QImage::Format_ARGB32);
    q.fill(qRgba(0, 0, 0, 0));
    q.setPixel(0, 0, qRgba(10, 20, 30, 255));
    const std::vector<BYTE> png = Encode(q, "PNG");
    std::vector<BYTE> ico(22, 0);
    Put16(ico, 2, 1), Put16(ico, 4, 1), Put32(ico, 14, png.size()), Put32(ico, 18, 22);
    ico.insert(ico.end(), png.begin(), png.end());
    WriteBytes(dir.File("png.ico"), ico);
    ASSERT_TRUE(icon.LoadIconFile(dir.Path("png.ico"), RGB(255, 255, 0)));
    EXPECT_EQ(icon.GetPixelColor(0, 3), RGB(10, 20, 30));
    EXPECT_EQ(icon.GetPixelColor(3, 0), RGB(255, 255, 0));
}

TEST(FOImageIcon, BadIconsReportTheirError)
{
    TempDir dir;
    std::vector<BYTE> offsetPast = MakeIco(16, 8);
    Put32(offsetPast, 6 + 12, 0x7FFFFFF0);
    std::vector<BYTE> sizePast = MakeIco(16, 8);
    Put32(sizePast, 6 + 8, 100000);
    std::vector<BYTE> tooMany = MakeIco(16, 8);
    Put16(tooMany, 4, 500);
    std::vector<BYTE> badHeader = MakeIco(16, 8);
    Put32(badHeader, 22, 4000);  // biSize beyond the block
    std::vector<BYTE> hugeImage = MakeIco(16, 8);
    Put32(hugeImage, 22 + 4, 0x7FFFFFFF);
    std::vector<BYTE> shortBits = MakeIco(16, 8);
    Put32(shortBits, 6 + 8, 40 + 1024 + 10);
    const struct { const char* name; std::vector<BYTE> bytes; int error; } cases[] = {
        {"cursor file", MakeIco(16, 8, 2), FOICON_NOTICON},
        {"reserved not 0", [] { auto v = MakeIco(16, 8); v[0] = 1; return v; }(), FOICON_NOTICON},
        {"three bytes", {0, 0, 1}, FOICON_READ},
        {"image past the end", offsetPast, FOICON_READ},
        {"image size past the end", sizePast, FOICON_READ},
        {"more entries than the file holds", tooMany, FOICON_READ},
        {"header larger than the image", badHeader, FOICON_BADIMAGE},
        {"huge image", hugeImage, FOICON_BADIMAGE},
        {"bits missing", shortBits, FOICON_BADIMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int err = 0;
        EXPECT_FALSE(FOReadIconData(c.bytes.data(), c.bytes.size(), &err));
        EXPECT_EQ(err, c.error);
        WriteBytes(dir.File("bad.ico"), c.bytes);
        CFOImageIcon icon;
        ASSERT_TRUE(icon.Create(2, 2, 24, FALSE));
        EXPECT_FALSE(icon.LoadIconFile(dir.Path("bad.ico"), 0));
        EXPECT_EQ(icon.GetWidth(), 2u);
    }
    int err = 0;
    EXPECT_FALSE(FOReadIconFile(dir.Path("missing.ico"), &err));
    EXPECT_EQ(err, FOICON_CANNOTOPEN);
    // A monochrome icon has no colour bitmap.
    WriteBytes(dir.File("mono.ico"), MakeIco(16, 1));
    CFOImageIcon icon;
    EXPECT_TRUE(FOReadIconFile(dir.Path("mono.ico")));
    EXPECT_FALSE(icon.LoadIconFile(dir.Path("mono.ico"), 0));
}

TEST(FOImageIcon, Resources)
{
    const std::vector<BYTE> ico = MakeIco(16, 8);
    // The group: header and one 14-byte entry naming icon 501.
    std::vector<BYTE> group(6 + 14, 0);
    Put16(group, 2, 1), Put16(group, 4, 1), Put16(group, 6 + 12, 501);
    FORegisterResource(FO_RT_GROUP_ICON, 500, group.data(), group.size());
    FORegisterResource(FO_RT_ICON, 501, ico.data() + 22, ico.size() - 22);
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconResource(500, RGB(1, 1, 1)));
    EXPECT_EQ(icon.GetPixelColor(0, 15), RGB(255, 0, 0));
    int err = 0;
    EXPECT_FALSE(FOReadIconResource(499, &err));
    EXPECT_EQ(err, FOICON_NORESOURCE);
    Put16(group, 6 + 12, 502);
    FORegisterResource(FO_RT_GROUP_ICON, 503, group.data(), group.size());
    EXPECT_FALSE(FOReadIconResource(503, &err));
    EXPECT_EQ(err, FOICON_NORESOURCE);

    // A bitmap resource: a DIB without file header, colour table of 4 entries.
    std::vector<BYTE> dib = MakeBmp(3, 2, 8, 4, 7560);
    dib.erase(dib.begin(), dib.begin() + 14);
    dib[40 + 4 * 2] = 99;
    dib[40 + 16] = 2;
    FORegisterResource(FO_RT_BITMAP, u"PICTURE", dib.data(), dib.size());
    ASSERT_TRUE(icon.LoadBitmapResource(u"picture"));
    EXPECT_EQ(icon.GetWidth(), 3u);
    EXPECT_EQ(icon.GetXResolution(), 7560);
    EXPECT_EQ(icon.GetPixelColor(0, 0), RGB(253, 6, 99));
    EXPECT_FALSE(icon.LoadBitmapResource(u"nothing"));
    std::vector<BYTE> cut(dib.begin(), dib.begin() + 50);
    FORegisterResource(FO_RT_BITMAP, u"CUT", cut.data(), cut.size());
    EXPECT_FALSE(icon.LoadBitmapResource(u"CUT"));
    EXPECT_EQ(icon.GetWidth(), 3u);
}
