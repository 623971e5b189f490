// The PNG, JPEG, TGA and PCX decoders, icons and bitmap resources, and malformed input.
#include "picture/foimagedecoders.h"

#include "bitmap/foimageicon.h"
#include "kit/fokitutil.h"
#include "picture/foanimimage.h"
#include "picture/foresource.h"
#include "test_bitmap_support.h"
#include "../support/allocation_probe.h"

#include "gdiobj.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace bmptest;

namespace {

std::vector<BYTE> Encode(const QImage& image, const char* format, int quality = -1)
{
    // A quality of -1 leaves the choice to Qt's default for the format. The whole encoded file is
    // returned, signature included.
    GdiEnsureApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Bitmap rows count from the bottom, so the top row of the screen is row height - 1.
COLORREF TopLeft(const CFOBitmap& b) { return b.GetPixelColor(0, long(b.GetHeight()) - 1); }

// Compares channel by channel, for results that JPEG loss or alpha rounding can move by a step or
// more. The channels are widened to int before subtracting, so a negative difference is handled by
// abs.
bool NearColour(COLORREF a, COLORREF b, int tol)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

void PutBE32(std::vector<BYTE>& v, std::size_t at, uint32_t x)
{
    // Overwrites four bytes in place, most significant first; the vector must already reach at +
    // 4.
    v[at] = BYTE(x >> 24), v[at + 1] = BYTE(x >> 16), v[at + 2] = BYTE(x >> 8), v[at + 3] = BYTE(x);
}

// Rewrites the IHDR size and its CRC.
void SetPngSize(std::vector<BYTE>& png, uint32_t w, uint32_t h)
{
    // Behind the 8-byte signature come the chunk's length and type, so the width is at 16 and the
    // height at 20.
    PutBE32(png, 16, w);
    PutBE32(png, 20, h);
    // The checksum covers the type and the 13 data bytes, 17 bytes from offset 12, and has to be
    // computed after both sizes are in place. With it correct, a decoder must refuse the picture
    // for its size and not for a damaged chunk.
    PutBE32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
}

// A TGA header.
std::vector<BYTE> Tga(int type, int w, int h, int depth, int desc, int mapLength = 0, int mapBits = 0)
{
    // The 18 bytes leave the id field empty and the origin at 0, so whatever the caller appends
    // follows directly: first the colour map if mapLength is not 0, then the pixels.
    std::vector<BYTE> v(18, 0);
    v[1] = mapLength ? 1 : 0;
    v[2] = BYTE(type);
    Put16(v, 5, unsigned(mapLength));
    v[7] = BYTE(mapBits);
    Put16(v, 12, unsigned(w));
    Put16(v, 14, unsigned(h));
    v[16] = BYTE(depth);
    // Bit 0x20 of the descriptor says that the first row in the file is the top one; with 0 the
    // rows run from the bottom up.
    v[17] = BYTE(desc);
    return v;
}

// A PCX header.
std::vector<BYTE> Pcx(int bpp, int planes, int w, int h, int lineBytes)
{
    std::vector<BYTE> v(128, 0);
    // The format's mark, version 5, run-length coding, and the bits per pixel in one plane, not in
    // the whole pixel.
    v[0] = 0x0A, v[1] = 5, v[2] = 1, v[3] = BYTE(bpp);
    // PCX stores the last column and row, not the size. The window starts at 0, so a width of 3 is
    // written as 2.
    Put16(v, 8, unsigned(w - 1));
    Put16(v, 10, unsigned(h - 1));
    v[65] = BYTE(planes);
    // The length of one line of one plane. It may exceed what the pixels need, and then the spare
    // bytes are padding.
    Put16(v, 66, unsigned(lineBytes));
    return v;
}

void Append(std::vector<BYTE>& v, std::initializer_list<int> bytes)
{
    // Takes ints so that tests can write plain numbers and computed values without a cast for
    // each; the low eight bits are kept.
    for (int b : bytes)
        v.push_back(BYTE(b));
}

// A picture of up to 16 colours: its size and the colour index of each pixel (row 0 on top).
struct IndexedPicture {
    int w, h;
    std::vector<COLORREF> colors;
    // The result selects an entry of colors, so it must stay below their number. The same function
    // drives the encoders and the pixel check.
    std::function<int(int x, int y)> index;
};

// The planes of 1 bit that hold the picture's colours: 1 to 4.
int PcxPlanes(const IndexedPicture& pic)
{
    // Finds the smallest count with 2 to its power at least the number of colours: 3 colours need
    // 2 planes and 5 need 3. A single colour still takes one plane.
    int planes = 1;
    while (std::size_t(1) << planes < pic.colors.size())
        ++planes;
    return planes;
}

// The picture as a PCX in the layout ppmtopcx writes: version 5, 1 bit per pixel in as few
// planes as hold the colours (plane k giving bit k of the index), lines of (w + 7) / 8 bytes,
// the size also as the resolution, the colours in the header; each plane's line is run-length
// coded on its own, with runs of up to 63 and single bytes from 0xC0 up as runs of one.
std::vector<BYTE> NetpbmPcx(const IndexedPicture& pic)
{
    const int planes = PcxPlanes(pic);
    // Rounded up to whole bytes and no further: 17 pixels take 3 bytes, an odd length that a
    // reader must not round to an even one.
    const int lineBytes = (pic.w + 7) / 8;
    std::vector<BYTE> v = Pcx(1, planes, pic.w, pic.h, lineBytes);
    Put16(v, 12, unsigned(pic.w));
    Put16(v, 14, unsigned(pic.h));
    for (std::size_t i = 0; i < pic.colors.size(); ++i) {
        // The header's table begins at offset 16 with three bytes per colour, room for 16. Entries
        // beyond the picture's colours stay 0.
        v[16 + 3 * i] = GetRValue(pic.colors[i]);
        v[16 + 3 * i + 1] = GetGValue(pic.colors[i]);
        v[16 + 3 * i + 2] = GetBValue(pic.colors[i]);
    }
    Put16(v, 68, 1);
    // For each row the planes follow one another, so a row of a 16-colour picture is four
    // separately coded lines.
    for (int y = 0; y < pic.h; ++y)
        for (int k = 0; k < planes; ++k) {
            std::vector<BYTE> line(std::size_t(lineBytes), 0);
            // The leftmost pixel is the top bit of its byte. Index 5 sets the pixel's bit in
            // planes 0 and 2 and leaves it clear in plane 1.
            for (int x = 0; x < pic.w; ++x)
                if ((pic.index(x, y) >> k) & 1)
                    line[std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
            for (std::size_t i = 0; i < line.size();) {
                // The count has six bits, which limits a run to 63. The search also stops at the
                // end of this line, so no run reaches into the next plane.
                std::size_t run = 1;
                while (i + run < line.size() && run < 63 && line[i + run] == line[i])
                    ++run;
                // A byte with both top bits set would be read as a count. A lone 0xFF is therefore
                // written as 0xC1 0xFF, while a lone 0x12 goes out as it is.
                if (run > 1 || line[i] >= 0xC0)
                    v.push_back(BYTE(0xC0 | run));
                v.push_back(line[i]);
                i += run;
            }
        }
    return v;
}

// The picture as a binary PPM.
std::vector<BYTE> Ppm(const IndexedPicture& pic)
{
    // The header ends with exactly one line break; the pixels begin right behind it, three bytes
    // each from the top row down.
    const std::string head = "P6\n" + std::to_string(pic.w) + " " + std::to_string(pic.h) + "\n255\n";
    std::vector<BYTE> v(head.begin(), head.end());
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const COLORREF c = pic.colors[std::size_t(pic.index(x, y))];
            Append(v, {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    return v;
}

// Every pixel has its colour; row 0 of the picture is the bitmap's top row.
void ExpectPixels(const CFOBitmap& b, const IndexedPicture& pic)
{
    // The size comes first, since the pixel checks would otherwise read outside a smaller bitmap.
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(b.GetWidth(), DWORD(pic.w));
    ASSERT_EQ(b.GetHeight(), DWORD(pic.h));
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            ASSERT_EQ(b.GetPixelColor(x, pic.h - 1 - y), pic.colors[std::size_t(pic.index(x, y))]) << x << "," << y;
}

}  // namespace

TEST(FOImageDecoders, PngKinds)
{
    QImage rgb(5, 3, QImage::Format_RGB32);
    rgb.fill(qRgb(0, 0, 255));
    // One corner pixel differs from the rest, so swapped channels or an upside-down picture would
    // show in the checks below.
    rgb.setPixel(0, 0, qRgb(255, 10, 20));
    CFOBitmap b;
    std::vector<BYTE> png = Encode(rgb, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(TopLeft(b), RGB(255, 10, 20));
    EXPECT_EQ(b.GetPixelColor(4, 0), RGB(0, 0, 255));

    // Transparent red must vanish into the white background, and black at 128 of 255 leaves 255 -
    // 128 = 127 of it in each channel.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(255, 0, 0, 0));
    alpha.setPixel(1, 0, qRgba(0, 0, 0, 128));
    png = Encode(alpha, "PNG");
    ASSERT_TRUE(FODecodePNG(png.data(), png.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(255, 255, 255));  // laid over white
    EXPECT_TRUE(NearColour(b.GetPixelColor(1, 0), RGB(127, 127, 127), 1));

    // Grey and indexed pictures keep 8 bits per pixel with a table, where the two true-colour ones
    // above come out as 24 bits.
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
    // One flat colour, so that the loss of the encoder stays small enough for the tolerance of 6.
    rgb.fill(qRgb(20, 160, 240));
    std::vector<BYTE> jpg = Encode(rgb, "JPEG", 95);
    CFOBitmap b;
    ASSERT_TRUE(FODecodeJPEG(jpg.data(), jpg.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetWidth(), 16u);
    EXPECT_TRUE(NearColour(b.GetPixelColor(8, 8), RGB(20, 160, 240), 6));

    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(200);
    jpg = Encode(grey, "JPEG", 95);
    ASSERT_TRUE(FODecodeJPEG(jpg.data(), jpg.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_TRUE(NearColour(b.GetPixelColor(1, 1), RGB(200, 200, 200), 3));

    // Progressive: scan by scan, and refused past a thousand scans (the last one repeated).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is used directly because QImage::save has no setting for progressive scans.
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(rgb));
    jpg.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(FODecodeJPEG(jpg.data(), jpg.size(), b));
    EXPECT_TRUE(NearColour(b.GetPixelColor(8, 8), RGB(20, 160, 240), 6));
    const BYTE sos[] = {0xFF, 0xDA};
    // The last start-of-scan marker. From there to the two-byte end marker lies one complete scan
    // that can be repeated.
    const auto last = std::find_end(jpg.begin(), jpg.end(), std::begin(sos), std::end(sos));
    ASSERT_NE(last, jpg.end());
    const std::vector<BYTE> scan(last, jpg.end() - 2);
    std::vector<BYTE> scans(jpg.begin(), jpg.end() - 2);
    // The copies alone exceed the limit of a thousand, whatever number of scans the encoder wrote
    // itself.
    for (int i = 0; i < 1200; ++i)
        scans.insert(scans.end(), scan.begin(), scan.end());
    Append(scans, {0xFF, 0xD9});
    EXPECT_FALSE(FODecodeJPEG(scans.data(), scans.size(), b));
    // The refused data leaves the 16 x 16 picture of the earlier decode in place.
    EXPECT_EQ(b.GetWidth(), 16u);
}

TEST(FOImageDecoders, TgaLayouts)
{
    CFOBitmap b;
    // 24 bits, bottom-up: the first pixel in the file is the bottom-left one.
    std::vector<BYTE> plain = Tga(2, 2, 2, 24, 0);
    // TGA stores blue first, so 255, 0, 0 is blue. The third pixel begins the second row of the
    // file, which is the top one on screen.
    Append(plain, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9});
    ASSERT_TRUE(FODecodeTGA(plain.data(), plain.size(), b));
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(TopLeft(b), RGB(255, 0, 0));
    // Run-length, top-down: a run of three and one raw pixel.
    std::vector<BYTE> rle = Tga(10, 2, 2, 24, 0x20);
    // In a packet byte the top bit marks a run and the other seven hold the count less one, so
    // 0x82 repeats one pixel three times and 0x00 introduces one raw pixel. The run fills the top
    // row and goes on into the next, so packets may cross rows.
    Append(rle, {0x82, 10, 20, 30, 0x00, 1, 2, 3});
    ASSERT_TRUE(FODecodeTGA(rle.data(), rle.size(), b));
    EXPECT_EQ(TopLeft(b), RGB(30, 20, 10));
    EXPECT_EQ(b.GetPixelColor(1, 0), RGB(3, 2, 1));
    // Colour-mapped: a map of two 24-bit entries.
    std::vector<BYTE> mapped = Tga(1, 2, 1, 8, 0, 2, 24);
    // The two map entries come first, in blue, green, red order, then the pixel indices 1 and 0.
    // The left pixel therefore shows the second entry, RGB(70, 60, 50).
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
    // 0xC4 repeats the next byte four times. The picture is 3 wide with lines of 4 bytes, so the
    // last byte of each line is padding and must not become a pixel.
    Append(pal, {0xC4, 1, 0xC4, 2});  // two rows of four bytes
    // The mark in front of the 256 colours that end the file. Entry i is (i, 255 - i, 7), so index
    // 1 shows as RGB(1, 254, 7).
    pal.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        Append(pal, {i, 255 - i, 7});
    ASSERT_TRUE(FODecodePCX(pal.data(), pal.size(), b));
    EXPECT_EQ(b.GetBitCount(), 8);
    EXPECT_EQ(TopLeft(b), RGB(1, 254, 7));
    EXPECT_EQ(b.GetPixelColor(2, 0), RGB(2, 253, 7));

    std::vector<BYTE> rgb = Pcx(8, 3, 2, 1, 2);
    // One line holds all reds, then all greens, then all blues: pixel 1 takes the second byte of
    // each pair. Values below 0xC0 stand for themselves.
    Append(rgb, {10, 11, 20, 21, 30, 31});
    ASSERT_TRUE(FODecodePCX(rgb.data(), rgb.size(), b));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetPixelColor(1, 0), RGB(11, 21, 31));
}

TEST(FOImageDecoders, NetpbmStylePcxOfUpToSixteenColours)
{
    // The red values step by 17, so all sixteen colours differ and a wrong index cannot show the
    // right colour by chance.
    std::vector<COLORREF> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(RGB(i * 17, 255 - i * 13, (i * 71) % 256));
    auto first = [&](std::size_t n) { return std::vector<COLORREF>(sixteen.begin(), sixteen.begin() + n); };
    const std::vector<COLORREF> mono = {RGB(0, 0, 0), RGB(255, 255, 255)};
    // Our file with other header colours than the picture's: it must still show black and white.
    auto version3 = [](std::vector<BYTE>& v) { v[1] = 3, v[16] = 255, v[21] = 255; };
    // Clears the whole table of 16 colours in the header, offsets 16 to 63, as a file would have
    // it that states none.
    auto noColors = [](std::vector<BYTE>& v) { std::fill(v.begin() + 16, v.begin() + 64, BYTE(0)); };
    // Each case is a size, its colours and a rule for the pixels. The sizes include widths that
    // are not a multiple of 8, and the colour counts include ones that do not fill their planes.
    const struct {
        const char* name;
        IndexedPicture pic;
        std::function<void(std::vector<BYTE>&)> alter = {};  // applied to our file only
    } cases[] = {
        {"1 bit, 10 x 3", {10, 3, mono, [](int x, int y) { return y == 1 ? 1 : y == 2 ? 0 : x % 2; }}},
        {"1 bit, 17 x 3: lines of 3 bytes", {17, 3, mono, [](int x, int y) { return (x * y + x + 1) % 2; }}},
        {"1 bit, 200 x 2: runs longer than 63", {200, 2, mono, [](int x, int y) { return x < 190 ? y : 1 - y; }}},
        {"1 bit, red and blue", {9, 2, {RGB(255, 0, 0), RGB(0, 0, 255)}, [](int x, int y) { return (x + y) % 3 == 0; }}},
        {"1 bit, one colour: white", {5, 2, {RGB(255, 255, 255)}, [](int, int) { return 0; }}},
        {"1 bit, version 3: black and white", {10, 2, mono, [](int x, int y) { return (x + y) % 2; }}, version3},
        {"1 bit, no header colours: black and white", {10, 2, mono, [](int x, int) { return x / 3 % 2; }}, noColors},
        {"3 colours in 2 planes", {3, 2, first(3), [](int x, int y) { return (x + y) % 3; }}},
        {"4 colours in 2 planes, 11 x 2", {11, 2, first(4), [](int x, int y) { return (x + 3 * y) % 4; }}},
        {"5 colours in 3 planes", {7, 3, first(5), [](int x, int y) { return (2 * x + y) % 5; }}},
        {"8 colours in 3 planes, 70 x 2", {70, 2, first(8), [](int x, int y) { return x < 65 ? 7 - y : x % 8; }}},
        {"16 colours, 16 x 2", {16, 2, sixteen, [](int x, int y) { return (x + 5 * y) % 16; }}},
        {"12 colours, 13 x 3: odd width", {13, 3, first(12), [](int x, int y) { return (x / 2 + y) % 12; }}},
    };
    const bool netpbm = HaveTool("/usr/bin/ppmtopcx");
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One plane gives a bitmap of 1 bit per pixel; two, three and four planes all give 4 bits,
        // since the planes are merged into one index.
        const int bits = PcxPlanes(c.pic) == 1 ? 1 : 4;
        std::vector<BYTE> pcx = NetpbmPcx(c.pic);
        if (c.alter)
            c.alter(pcx);
        CFOBitmap b;
        ASSERT_TRUE(FODecodePCX(pcx.data(), pcx.size(), b));
        EXPECT_EQ(b.GetBitCount(), bits);
        // The table has the full size for its depth, 2 or 16 entries, even where the picture uses
        // fewer colours.
        EXPECT_EQ(b.GetPaletteSize(), 1 << bits);
        ExpectPixels(b, c.pic);
        // The same picture as netpbm writes it, where it is installed.
        if (!netpbm)
            continue;
        // Starts from the picture and not from the bytes above, so changes made by alter do not
        // reach this check. It also runs the file loader where the first half ran the decoder on
        // memory.
        WriteBytes(dir.File("in.ppm"), Ppm(c.pic));
        int status = -1;
        RunTool("/usr/bin/ppmtopcx " + dir.File("in.ppm") + " > " + dir.File("out.pcx"), &status);
        ASSERT_EQ(status, 0);
        CFOImagePCX written;
        ASSERT_TRUE(written.LoadImageFile(dir.Path("out.pcx")));
        EXPECT_EQ(written.GetBitCount(), bits);
        ExpectPixels(written, c.pic);
    }
}

TEST(FOImageDecoders, TinyFilesStatingHugePicturesDecodeNothing)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(qRgb(1, 2, 3));
    std::vector<BYTE> png = Encode(small, "PNG");
    // At three bytes a pixel 8000 x 8000 would take 192 MB, while the compressed data still covers
    // the original 8 x 8.
    SetPngSize(png, 8000, 8000);
    std::vector<BYTE> jpg = Encode(small, "JPEG");
    const BYTE sofMarker[] = {0xFF, 0xC0};
    const auto sof = std::search(jpg.begin(), jpg.end(), std::begin(sofMarker), std::end(sofMarker));
    ASSERT_NE(sof, jpg.end());
    const std::size_t at = std::size_t(sof - jpg.begin());
    // Behind the marker come a two-byte length and one byte of precision, so the height is at 5
    // and the width at 7, high byte first: 0xEA60 is 60000.
    jpg[at + 5] = jpg[at + 7] = 0xEA, jpg[at + 6] = jpg[at + 8] = 0x60;  // 60000 x 60000
    // A grey picture within the size limit (213 MB of pixels) whose data ends after one block.
    std::vector<BYTE> grey = Encode(small.convertToFormat(QImage::Format_Grayscale8), "JPEG");
    const auto greySof = std::search(grey.begin(), grey.end(), std::begin(sofMarker), std::end(sofMarker));
    ASSERT_NE(greySof, grey.end());
    const std::size_t g = std::size_t(greySof - grey.begin());
    // 0xFA00 is a height of 64000 and 0x0D05 a width of 3333. The product, about 213 million, is
    // the number of bytes at one byte a pixel.
    grey[g + 5] = 0xFA, grey[g + 6] = 0x00, grey[g + 7] = 0x0D, grey[g + 8] = 0x05;  // 3333 x 64000
    // A progressive picture of 8000 x 8000: its coefficients would take 192 MB.
    QByteArray progressiveBytes;
    QBuffer progressiveBuffer(&progressiveBytes);
    progressiveBuffer.open(QIODevice::WriteOnly);
    QImageWriter progressiveWriter(&progressiveBuffer, "JPEG");
    progressiveWriter.setProgressiveScanWrite(true);
    // The same small picture written progressively has the frame marker 0xFFC2 instead of 0xFFC0,
    // hence the second search below.
    ASSERT_TRUE(progressiveWriter.write(small));
    std::vector<BYTE> progressive(progressiveBytes.begin(), progressiveBytes.end());
    const BYTE sof2Marker[] = {0xFF, 0xC2};
    const auto sof2 = std::search(progressive.begin(), progressive.end(), std::begin(sof2Marker), std::end(sof2Marker));
    ASSERT_NE(sof2, progressive.end());
    const std::size_t p2 = std::size_t(sof2 - progressive.begin());
    progressive[p2 + 5] = progressive[p2 + 7] = 0x1F, progressive[p2 + 6] = progressive[p2 + 8] = 0x40;
    // An MNG canvas of 65535 x 65535 holding that PNG as its frame.
    std::vector<BYTE> mng = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 28, 'M', 'H', 'D', 'R'};
    // Width, height and 1000 ticks a second, each as four bytes. The resize below adds the 16 data
    // bytes still due of the 28, and the four of the CRC.
    Append(mng, {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0x03, 0xE8});
    mng.resize(mng.size() + 16 + 4, 0);
    // The PNG with the changed size goes in without its signature, as the chunks of an embedded
    // frame.
    mng.insert(mng.end(), png.begin() + 8, png.end());
    Append(mng, {0, 0, 0, 0, 'M', 'E', 'N', 'D', 0, 0, 0, 0});
    // A GIF screen and frame of 16000 x 16000 coded in a few bytes.
    std::vector<BYTE> gif = {'G', 'I', 'F', '8', '9', 'a', 0x80, 0x3E, 0x80, 0x3E, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    // The image descriptor repeats 16000 x 16000 (0x3E80, low byte first). The data is one
    // sub-block of two bytes, and the trailer follows, so the file is whole in its structure.
    Append(gif, {0x2C, 0, 0, 0, 0, 0x80, 0x3E, 0x80, 0x3E, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
    std::vector<BYTE> tga = Tga(10, 8000, 8000, 24, 0);
    // Each packet is a run of 128 pixels, 256 in all for a picture of 64 million.
    Append(tga, {0xFF, 1, 2, 3, 0xFF, 1, 2, 3});
    std::vector<BYTE> pcx = Pcx(8, 3, 8000, 8000, 8000);
    Append(pcx, {0xFF, 1, 0xFF, 2});
    // A found PNG of 241 bytes whose second text chunk states 1.39 GB.
    const QByteArray textBomb = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGEAAAAACL/lxkAAAAJXRFWHRkYXplOmNyZWF0ZQAyMDI1LTEyLTE3VDAyOjU4OjI3KzAwOjAw"
        "vwCQAFL9ACV0RVh0ZGEAAAoAAAAAAAAAAARIAAYAGAAHXLSNyO0nAAAAsAAAAO5QJ5zaZO2F4ySWFxhovHx1qskHzMzMzMzMzMzMzMzM"
        "zMzMzMx0ZTptb2UAMjAyNi0xMi0xN1QwMjo1ODoyN0MwMDowMJC/Uv0AAAAldEVYdGRhdGVCYILMAAAAAAAAAMzMzMzMzMzMzMzMzMzM"
        "lMzMzMzMzA==");
    // Catches a slip in the pasted text before the decoder's answer to it is judged.
    ASSERT_EQ(textBomb.size(), 241);
    const std::vector<BYTE> pngText(textBomb.begin(), textBomb.end());
    // The GIF alone is expected to load: its one image is skipped, as in the test of broken GIF
    // streams, and the trailer is then reached.
    const struct {
        const char* name;
        int kind;
        std::vector<BYTE> bytes;
        bool loads;  // the file reads to its end with nothing kept
    } cases[] = {
        {"png of 8000 x 8000", FO_IMAGE_PNG, png, false},
        {"jpeg of 60000 x 60000", FO_IMAGE_JPG, jpg, false},
        {"grey jpeg of 3333 x 64000 ending early", FO_IMAGE_JPG, grey, false},
        {"progressive jpeg of 8000 x 8000", FO_IMAGE_JPG, progressive, false},
        {"mng frame of 8000 x 8000", FO_IMAGE_MNG, mng, false},
        {"gif frame of 16000 x 16000", FO_IMAGE_GIF, gif, true},
        {"run-length tga of 8000 x 8000", FO_IMAGE_TGA, tga, false},
        {"pcx of 8000 x 8000 in 3 planes", FO_IMAGE_PCX, pcx, false},
        {"png with a text chunk of 1.39 GB", FO_IMAGE_PNG, pngText, false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("huge"), c.bytes);
        // The kind comes from the table and not from the file, which has the same name without
        // extension in each round.
        std::unique_ptr<CFODrawImage> p(FOCreateImageOfKind(c.kind));
        // Created after the picture object and right before the load, so that the figure is about
        // the load.
        LargestAllocationProbe probe;
        EXPECT_EQ(bool(FOLoadImageOfKind(p.get(), c.kind, dir.Path("huge"))), c.loads);
        // A file of a few bytes cannot fill more than the decoders' small fixed buffers.
        if (LargestAllocationProbe::Available()) {
            // The limit of 16 MB lies far below what the stated sizes would need, such as 192 MB
            // for a 24-bit picture of 8000 x 8000. Memory must therefore follow the data found and
            // not the header.
            EXPECT_LE(probe.Bytes(), std::size_t(16) << 20);
        }
        EXPECT_TRUE(p->GetBitmap()->IsEmpty());
        // Frame 0 can be asked for although nothing was kept, and gives an empty bitmap, not null.
        EXPECT_TRUE(p->GetFrameBitmap(0)->IsEmpty());
    }
}

TEST(FOImageDecoders, MalformedDataFailsAndKeepsThePicture)
{
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    const std::vector<BYTE> png = Encode(rgb, "PNG"), jpg = Encode(rgb, "JPEG");
    // Works on its own copy and does not lengthen the data if keep is larger than its size.
    auto cut = [](std::vector<BYTE> v, std::size_t keep) { v.resize(std::min(keep, v.size())); return v; };
    std::vector<BYTE> hugePng = png;
    // The checksum is renewed with the size, so the size itself has to be the reason for the
    // refusal.
    SetPngSize(hugePng, 60000, 60000);
    std::vector<BYTE> flippedPng = png;
    // The byte changed below is the third of the compressed data; the chunk's CRC is left as it
    // was and no longer matches.
    const auto idat = std::search(flippedPng.begin(), flippedPng.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, flippedPng.end());
    *(idat + 6) ^= 0x55;
    // Without its end, its last chunk holding a whole picture of its own.
    std::vector<BYTE> nestedPng = cut(png, png.size() - 12);
    // The 12 bytes cut off were the empty end chunk. What follows builds one more chunk at this
    // position: length, type, the whole PNG as data, CRC.
    const std::size_t nested = nestedPng.size();
    nestedPng.resize(nested + 8);
    PutBE32(nestedPng, nested, uint32_t(png.size()));
    // The small first letter marks the chunk as one a decoder may skip. Its data holds an end
    // chunk, so a mere search for those letters would wrongly find the file complete.
    std::copy_n("prVt", 4, nestedPng.begin() + std::ptrdiff_t(nested) + 4);
    nestedPng.insert(nestedPng.end(), png.begin(), png.end());
    nestedPng.resize(nestedPng.size() + 4);
    // The CRC is right and covers the type and the data, so the chunk itself gives no cause for
    // refusal.
    PutBE32(nestedPng, nestedPng.size() - 4, uint32_t(crc32(0, nestedPng.data() + nested + 4, uInt(png.size() + 4))));
    // States a map of 300 entries, 900 bytes, with nothing behind the header.
    std::vector<BYTE> tgaMap = Tga(1, 2, 1, 8, 0, 300, 24);
    std::vector<BYTE> tgaRun = Tga(10, 2, 1, 24, 0);
    // 0x85 is a run of six pixels in a picture of two.
    Append(tgaRun, {0x85, 1, 2, 3});
    std::vector<BYTE> tgaShort = Tga(2, 4, 4, 24, 0);
    Append(tgaShort, {1, 2, 3});
    std::vector<BYTE> pcxShort = Pcx(8, 1, 40, 40, 40);
    // One run of 63 bytes, where 40 lines of 40 need 1600.
    Append(pcxShort, {0xFF, 1});
    std::vector<BYTE> pcxHuge = Pcx(8, 1, 65535, 65535, 65535);
    Append(pcxHuge, {0xC1, 1});
    // Ten pixels to a line that holds two bytes per plane, so the line cannot cover the width
    // whatever data follows.
    std::vector<BYTE> pcxLine = Pcx(8, 3, 10, 1, 2);
    Append(pcxLine, {1, 2, 3});
    std::vector<BYTE> pcxPlanes = Pcx(2, 2, 4, 4, 4);
    std::vector<BYTE> pcxFivePlanes = Pcx(1, 5, 8, 1, 1);
    Append(pcxFivePlanes, {1, 2, 3, 4, 5});
    // The four decoders share one signature, so the table can hold them as plain function
    // pointers.
    const struct {
        const char* name;
        BOOL (*decode)(const BYTE*, std::size_t, CFOBitmap&);
        std::vector<BYTE> bytes;
    } cases[] = {
        {"png empty", FODecodePNG, {}},
        {"png signature only", FODecodePNG, cut(png, 8)},
        {"png cut in its data", FODecodePNG, cut(png, png.size() / 2)},
        {"png without its end", FODecodePNG, cut(png, png.size() - 12)},
        {"png without its end, a picture in its last chunk", FODecodePNG, nestedPng},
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
        {"pcx of 1 bit in 5 planes", FODecodePCX, pcxFivePlanes},
        {"pcx short header", FODecodePCX, cut(Pcx(8, 1, 1, 1, 1), 100)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOBitmap b;
        ASSERT_TRUE(b.Create(2, 1, 24, FALSE));
        // A marked pixel in an existing bitmap. If a decoder touched its target before it knew
        // that the data was good, the check after the call would show it.
        b.SetPixelColor(1, 0, RGB(9, 8, 7));
        EXPECT_FALSE(c.decode(c.bytes.data(), c.bytes.size(), b));
        EXPECT_EQ(b.GetPixelColor(1, 0), RGB(9, 8, 7));
    }
    // Through the decoder bitmaps' file loaders.
    WriteBytes(dir.File("bad.png"), cut(png, png.size() / 2));
    CFOImagePNG pngBitmap;
    ASSERT_TRUE(pngBitmap.Create(3, 1, 24, FALSE));
    EXPECT_FALSE(pngBitmap.LoadImageFile(dir.Path("bad.png")));
    // A missing file is reported like a damaged one, and the width checked next is the 3 set
    // before both calls.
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
    // Only depths up to 8 bits have a table; for 16, 24 and 32 bits the pixels follow the header
    // directly.
    const std::size_t colors = bits <= 8 ? (1u << bits) : 0;
    // Rows are padded to four bytes: 16 pixels of 4 bits take 8 bytes, and their mask row of 2
    // bytes takes 4.
    const std::size_t colorRow = std::size_t((bits * w + 31) / 32 * 4), maskRow = std::size_t((w + 31) / 32 * 4);
    std::vector<BYTE> img(40 + 4 * colors + (colorRow + maskRow) * std::size_t(w), 0);
    Put32(img, 0, 40);
    Put32(img, 4, unsigned(w));
    // The height in an icon's header counts the colour rows and the mask rows together, so it is
    // twice the real one.
    Put32(img, 8, unsigned(2 * w));
    Put16(img, 12, 1);
    Put16(img, 14, unsigned(bits));
    if (colors >= 2) {
        // Table entries are stored as blue, green, red and a spare byte, so the third byte is the
        // red one.
        img[40 + 4] = 0, img[40 + 5] = 0, img[40 + 6] = 255;  // index 1: red
    }
    BYTE* color = img.data() + 40 + 4 * colors;
    BYTE* mask = color + colorRow * std::size_t(w);
    // Rows run from the bottom up, so the top row of the screen is the last one stored.
    const std::size_t top = std::size_t(w - 1);
    // Sets the leftmost pixel in the form of its depth: the top bit, the top four bits or a whole
    // byte for an index, and the red part of the pixel for a direct colour.
    switch (bits) {
    case 1: color[top * colorRow] = 0x80; break;
    case 4: color[top * colorRow] = 0x10; break;
    case 8: color[top * colorRow] = 1; break;
    case 16: color[top * colorRow + 1] = 0x7C; break;  // 5-5-5 red
    case 24: color[top * colorRow + 2] = 255; break;
    case 32:
        // Without withAlpha all alpha bytes stay 0, as in an icon that does not use them. With it
        // the first column is opaque and the others are fully transparent.
        color[top * colorRow + 2] = 255;
        if (withAlpha)
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; ++x)
                    color[std::size_t(y) * colorRow + 4 * std::size_t(x) + 3] = x == 0 ? 255 : 0;
        break;
    }
    // A mask bit of 1 lets the background through. The left half stays 0 and shows the picture's
    // colours.
    for (int y = 0; y < w; ++y)
        for (int x = w / 2; x < w; ++x)
            mask[std::size_t(y) * maskRow + std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
    // The 6-byte directory and one 16-byte entry put the image at 22, the number used as its
    // offset below and by the tests that patch the image header.
    std::vector<BYTE> file(6 + 16, 0);
    Put16(file, 2, unsigned(type));
    Put16(file, 4, 1);
    file[6] = BYTE(w), file[7] = BYTE(w);
    Put16(file, 6 + 4, 1);
    Put16(file, 6 + 6, unsigned(bits));
    // Size and offset are at 8 and 12 within the entry. The tests of bad icons overwrite these two
    // fields.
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
    // The header is followed by 16 colours of four bytes, so the colour rows start at 40 + 64 =
    // 104 from the beginning of the image, not of the file.
    EXPECT_EQ(img.nColorOffset, 40u + 16 * 4);
    // The mask starts where the colour rows end: 32 rows of 32 pixels at 4 bits, 16 bytes each.
    EXPECT_EQ(img.nMaskOffset - img.nColorOffset, 16u * 32);
}

TEST(FOImageIcon, IconsAreDrawnOnTheBackground)
{
    TempDir dir;
    // Depth 1 is left out because such an icon gives no colour bitmap, as BadIconsReportTheirError
    // checks. The 32-bit icon has alpha 0 throughout and must still be drawn by its mask.
    for (int bits : {4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        WriteBytes(dir.File("a.ico"), MakeIco(16, bits));
        CFOImageIcon icon;
        ASSERT_TRUE(icon.LoadIconFile(dir.Path("a.ico"), RGB(0, 200, 0)));
        EXPECT_EQ(icon.GetBitCount(), 24);
        EXPECT_EQ(icon.GetWidth(), 16u);
        EXPECT_EQ(icon.GetPixelColor(0, 15), RGB(255, 0, 0));   // top left: its colour
        // Next to the red pixel lies index 0 or a zero colour, outside the mask, so black is drawn
        // and not the background.
        EXPECT_EQ(icon.GetPixelColor(1, 15), RGB(0, 0, 0));
        EXPECT_EQ(icon.GetPixelColor(15, 0), RGB(0, 200, 0));   // under the mask: background
    }
    // Alpha decides where an icon has it.
    WriteBytes(dir.File("alpha.ico"), MakeIco(8, 32, 1, true));
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconFile(dir.Path("alpha.ico"), RGB(0, 0, 250)));
    EXPECT_EQ(icon.GetPixelColor(0, 7), RGB(255, 0, 0));
    // The mask covers just columns 4 to 7 here, so the background at column 1 can come only from
    // its alpha of 0.
    EXPECT_EQ(icon.GetPixelColor(1, 7), RGB(0, 0, 250));

    // An icon holding a PNG image.
    QImage q(4, 4, QImage::Format_ARGB32);
    q.fill(qRgba(0, 0, 0, 0));
    q.setPixel(0, 0, qRgba(10, 20, 30, 255));
    const std::vector<BYTE> png = Encode(q, "PNG");
    std::vector<BYTE> ico(22, 0);
    // The entry states the size and offset of the data but leaves width, height and depth 0. The
    // checks below find a picture 4 pixels high, as the PNG says.
    Put16(ico, 2, 1), Put16(ico, 4, 1), Put32(ico, 14, png.size()), Put32(ico, 18, 22);
    ico.insert(ico.end(), png.begin(), png.end());
    WriteBytes(dir.File("png.ico"), ico);
    ASSERT_TRUE(icon.LoadIconFile(dir.Path("png.ico"), RGB(255, 255, 0)));
    EXPECT_EQ(icon.GetPixelColor(0, 3), RGB(10, 20, 30));
    EXPECT_EQ(icon.GetPixelColor(3, 0), RGB(255, 255, 0));
}

TEST(FOImageIcon, FirstImageOfASetIsDrawnWithTheTableItUses)
{
    // Image 1: 16 x 16 of 8 bits whose table holds only the 4 colours it uses; image 2: 32 x 32.
    std::vector<BYTE> small = MakeIco(16, 8), large = MakeIco(32, 4);
    // Drops entries 4 to 255 of the table, so the colour rows move up to 40 + 16 = 56.
    small.erase(small.begin() + 22 + 40 + 4 * 4, small.begin() + 22 + 40 + 4 * 256);
    // The count of colours used, at 32 in the header. Without it the reader would take the full
    // 256 entries and look for the pixels too far on.
    Put32(small, 22 + 32, 4);
    const std::size_t nSmall = small.size() - 22, nLarge = large.size() - 22;
    std::vector<BYTE> ico(6 + 2 * 16, 0);
    Put16(ico, 2, 1), Put16(ico, 4, 2);
    // Both offsets are worked out while the vector still holds just the directory of 38 bytes, so
    // this has to come before the images are appended. The second image begins at 38 + nSmall.
    Put32(ico, 6 + 8, nSmall), Put32(ico, 6 + 12, ico.size());
    Put32(ico, 22 + 8, nLarge), Put32(ico, 22 + 12, ico.size() + nSmall);
    ico.insert(ico.end(), small.begin() + 22, small.end());
    ico.insert(ico.end(), large.begin() + 22, large.end());
    TempDir dir;
    WriteBytes(dir.File("two.ico"), ico);
    int err = -1;
    std::unique_ptr<FOIconSet> set = FOReadIconFile(dir.Path("two.ico"), &err);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->images.size(), 2u);
    EXPECT_EQ(set->images[0].nColorOffset, 40u + 4 * 4);

    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconFile(dir.Path("two.ico"), RGB(0, 200, 0)));
    // Loading a file draws its first image, not the largest; the second is reached through the set
    // and its index.
    EXPECT_EQ(icon.GetWidth(), 16u);
    EXPECT_EQ(icon.GetPixelColor(0, 15), RGB(255, 0, 0));
    EXPECT_EQ(icon.GetPixelColor(1, 15), RGB(0, 0, 0));
    CFOBitmap second;
    ASSERT_TRUE(FOBitmapFromIconSet(&second, set.get(), 1, RGB(0, 200, 0)));
    EXPECT_EQ(second.GetWidth(), 32u);
    EXPECT_EQ(second.GetPixelColor(31, 0), RGB(0, 200, 0));
    // The set has images 0 and 1, so index 2 is refused.
    EXPECT_FALSE(FOBitmapFromIconSet(&second, set.get(), 2, 0));
}

TEST(FOImageIcon, BadIconsReportTheirError)
{
    TempDir dir;
    std::vector<BYTE> offsetPast = MakeIco(16, 8);
    Put32(offsetPast, 6 + 12, 0x7FFFFFF0);
    std::vector<BYTE> sizePast = MakeIco(16, 8);
    Put32(sizePast, 6 + 8, 100000);
    std::vector<BYTE> tooMany = MakeIco(16, 8);
    // Claims 500 entries of 16 bytes, far more than the single one and its image occupy.
    Put16(tooMany, 4, 500);
    std::vector<BYTE> badHeader = MakeIco(16, 8);
    Put32(badHeader, 22, 4000);  // biSize beyond the block
    std::vector<BYTE> hugeImage = MakeIco(16, 8);
    // Changes the width in the image's own header; the directory entry still says 16.
    Put32(hugeImage, 22 + 4, 0x7FFFFFFF);
    std::vector<BYTE> shortBits = MakeIco(16, 8);
    // Room for the header, the 256 table entries of four bytes and only ten bytes of pixels.
    Put32(shortBits, 6 + 8, 40 + 1024 + 10);
    // Many entries naming the one image of the file.
    std::vector<BYTE> repeated = MakeIco(16, 8);
    {
        const std::vector<BYTE> entry(repeated.begin() + 6, repeated.begin() + 22);
        const std::vector<BYTE> image(repeated.begin() + 22, repeated.end());
        // The image has 40 + 1024 + 256 + 64 = 1384 bytes. Two hundred copies would make 276800
        // bytes out of a file of 4590, so reading each entry on its own could cost many times the
        // file.
        const unsigned nEntries = 200;
        repeated.resize(6);
        Put16(repeated, 4, nEntries);
        for (unsigned i = 0; i < nEntries; ++i)
            repeated.insert(repeated.end(), entry.begin(), entry.end());
        // The longer directory moves the image, so each offset is set to the end of the table, 6 +
        // 16 * 200 = 3206.
        for (unsigned i = 0; i < nEntries; ++i)
            Put32(repeated, 6 + 16 * i + 12, 6 + 16 * nEntries);
        repeated.insert(repeated.end(), image.begin(), image.end());
    }
    std::vector<BYTE> hugeDepth = MakeIco(16, 8);
    // 65535 times 65535 is about 4.29 thousand million, twice what a 32-bit int holds.
    Put16(hugeDepth, 22 + 12, 0xFFFF);  // planes times bits per plane past the int range
    Put16(hugeDepth, 22 + 14, 0xFFFF);
    const struct { const char* name; std::vector<BYTE> bytes; int error; } cases[] = {
        {"cursor file", MakeIco(16, 8, 2), FOICON_NOTICON},
        {"reserved not 0", [] { auto v = MakeIco(16, 8); v[0] = 1; return v; }(), FOICON_NOTICON},
        {"three bytes", {0, 0, 1}, FOICON_READ},
        {"image past the end", offsetPast, FOICON_READ},
        {"image size past the end", sizePast, FOICON_READ},
        {"more entries than the file holds", tooMany, FOICON_READ},
        {"one image named by every entry", repeated, FOICON_READ},
        {"header larger than the image", badHeader, FOICON_BADIMAGE},
        {"huge image", hugeImage, FOICON_BADIMAGE},
        {"bits missing", shortBits, FOICON_BADIMAGE},
        {"huge depth", hugeDepth, FOICON_BADIMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int err = 0;
        EXPECT_FALSE(FOReadIconData(c.bytes.data(), c.bytes.size(), &err));
        // The kinds of failure are kept apart: the wrong type of file, data missing from the file,
        // and an image that contradicts itself.
        EXPECT_EQ(err, c.error);
        WriteBytes(dir.File("bad.ico"), c.bytes);
        CFOImageIcon icon;
        ASSERT_TRUE(icon.Create(2, 2, 24, FALSE));
        EXPECT_FALSE(icon.LoadIconFile(dir.Path("bad.ico"), 0));
        // The icon keeps the 2 x 2 bitmap it had before the failed load.
        EXPECT_EQ(icon.GetWidth(), 2u);
    }
    // Two entries naming one image, the file padded so that the two copies hold exactly its
    // bytes: that is still within the file, and read.
    {
        std::vector<BYTE> shared = MakeIco(16, 8);
        const std::vector<BYTE> entry(shared.begin() + 6, shared.begin() + 22);
        const std::vector<BYTE> image(shared.begin() + 22, shared.end());
        shared.resize(6);
        Put16(shared, 4, 2);
        for (int i = 0; i < 2; ++i)
            shared.insert(shared.end(), entry.begin(), entry.end());
        // Two entries end at 6 + 32 = 38, and both name the image there.
        Put32(shared, 6 + 12, 38);
        Put32(shared, 6 + 16 + 12, 38);
        shared.insert(shared.end(), image.begin(), image.end());
        // Pads the file to 2 * 1384 = 2768 bytes. The sizes stated by the entries then add up to
        // exactly the file's size, the limit that the 200 entries above exceed.
        shared.resize(2 * image.size());
        int nError = -1;
        const std::unique_ptr<FOIconSet> set = FOReadIconData(shared.data(), shared.size(), &nError);
        ASSERT_TRUE(set) << nError;
        EXPECT_EQ(set->images.size(), 2u);
    }
    int err = 0;
    EXPECT_FALSE(FOReadIconFile(dir.Path("missing.ico"), &err));
    EXPECT_EQ(err, FOICON_CANNOTOPEN);
    // A monochrome icon has no colour bitmap.
    WriteBytes(dir.File("mono.ico"), MakeIco(16, 1));
    CFOImageIcon icon;
    // The set itself is read without complaint; it is the drawing that refuses an icon of depth 1.
    EXPECT_TRUE(FOReadIconFile(dir.Path("mono.ico")));
    EXPECT_FALSE(icon.LoadIconFile(dir.Path("mono.ico"), 0));
}

TEST(FOImageIcon, Resources)
{
    const std::vector<BYTE> ico = MakeIco(16, 8);
    // The group: header and one 14-byte entry naming icon 501.
    std::vector<BYTE> group(6 + 14, 0);
    // An entry of a group resource ends with a 16-bit id at 12, where the entry of a file has its
    // offset.
    Put16(group, 2, 1), Put16(group, 4, 1), Put16(group, 6 + 12, 501);
    FORegisterResource(FO_RT_GROUP_ICON, 500, group.data(), group.size());
    // The icon resource holds the image alone, so the 22 bytes of directory are left out.
    FORegisterResource(FO_RT_ICON, 501, ico.data() + 22, ico.size() - 22);
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconResource(500, RGB(1, 1, 1)));
    EXPECT_EQ(icon.GetPixelColor(0, 15), RGB(255, 0, 0));
    int err = 0;
    EXPECT_FALSE(FOReadIconResource(499, &err));
    EXPECT_EQ(err, FOICON_NORESOURCE);
    // Now the group exists but the icon it names does not; the error is the same as for a missing
    // group.
    Put16(group, 6 + 12, 502);
    FORegisterResource(FO_RT_GROUP_ICON, 503, group.data(), group.size());
    EXPECT_FALSE(FOReadIconResource(503, &err));
    EXPECT_EQ(err, FOICON_NORESOURCE);

    // A bitmap resource: a DIB without file header, colour table of 4 entries.
    std::vector<BYTE> dib = MakeBmp(3, 2, 8, 4, 7560);
    // Takes off the 14-byte file header, which a bitmap resource does not have.
    dib.erase(dib.begin(), dib.begin() + 14);
    // Changes the blue byte of colour 2, and the next line makes the bottom-left pixel use that
    // colour. The pixels start behind the 16 bytes of table, so a reader that assumed 256 colours
    // would miss both.
    dib[40 + 4 * 2] = 99;
    dib[40 + 16] = 2;
    FORegisterResource(FO_RT_BITMAP, u"PICTURE", dib.data(), dib.size());
    // The name was registered in capitals, so names are matched without regard to case.
    ASSERT_TRUE(icon.LoadBitmapResource(u"picture"));
    EXPECT_EQ(icon.GetWidth(), 3u);
    EXPECT_EQ(icon.GetXResolution(), 7560);
    EXPECT_EQ(icon.GetPixelColor(0, 0), RGB(253, 6, 99));
    EXPECT_FALSE(icon.LoadBitmapResource(u"nothing"));
    // Fifty bytes end inside the colour table, which reaches from 40 to 56.
    std::vector<BYTE> cut(dib.begin(), dib.begin() + 50);
    FORegisterResource(FO_RT_BITMAP, u"CUT", cut.data(), cut.size());
    EXPECT_FALSE(icon.LoadBitmapResource(u"CUT"));
    EXPECT_EQ(icon.GetWidth(), 3u);
}
