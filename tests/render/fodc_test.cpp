/*
 * Runs the drawing helpers on small image DCs and compares single pixels, header fields and
 * returned numbers with values worked out by hand. Source pictures are made with Filled and put
 * into bitmaps by MakeBitmap, so no picture file is read. The tests share no DCs or bitmaps; only
 * the bitmap resource registered under 41101 outlasts its test. Where a helper could disturb a
 * DC's text or background colour, the test also checks that the colour is still there afterwards.
 */
#include "dc.h"
#include "dc/fodc.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <vector>

namespace {

CBitmap* MakeBitmap(CBitmap& bitmap, const QImage& image)
{
    EXPECT_TRUE(bitmap.CreateFromImage(image));
    return &bitmap;
}

QImage Filled(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// At 24 bits a row of 5 pixels is 15 bytes, padded to 16, so three rows take 48 and the whole
// block 88 with its 40-byte header.
TEST(FOBitmapToDIB, HeaderAndColourTableByBitCount)
{
    CBitmap bitmap;
    MakeBitmap(bitmap, Filled(5, 3, qRgb(10, 20, 30)));
    std::vector<BYTE> dib;
    ASSERT_TRUE(FOBitmapToDIB(&bitmap, 24, dib));
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biWidth, 5);
    EXPECT_EQ(h->biHeight, 3);
    EXPECT_EQ(h->biBitCount, 24);
    EXPECT_EQ(h->biClrUsed, 0u);
    EXPECT_EQ(h->biSizeImage, 16u * 3);
    EXPECT_EQ(dib.size(), 40u + 16 * 3);
    EXPECT_EQ(dib[40], 30);  // blue, green, red
    EXPECT_EQ(dib[42], 10);

    ASSERT_TRUE(FOBitmapToDIB(&bitmap, 1, dib));
    // The second call may have moved the vector's storage, so the header pointer has to be taken
    // again.
    h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    EXPECT_EQ(h->biClrUsed, 2u);
    EXPECT_EQ(dib.size(), 40u + 2 * 4 + 4 * 3);

    // A bitmap without an image gives FALSE and also empties the vector, which still held the 60
    // bytes of the call before.
    CBitmap empty;
    EXPECT_FALSE(FOBitmapToDIB(&empty, 24, dib));
    EXPECT_TRUE(dib.empty());
}

TEST(FODrawBitmapStretched, CoversTheTargetRectangle)
{
    CBitmap bitmap;
    MakeBitmap(bitmap, Filled(2, 2, qRgb(0, 100, 0)));
    CImageDC dc(20, 20);
    FODrawBitmapStretched(&dc, &bitmap, 24, 4, 4, 10, 8);
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 100, 0));
    EXPECT_EQ(dc.GetPixel(13, 11), RGB(0, 100, 0));
    EXPECT_EQ(dc.GetPixel(14, 12), RGB(255, 255, 255));
}

TEST(FODrawBitmapStretched, EveryBitCountKeepsTheColoursAndTheRowOrder)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    CBitmap bitmap;
    MakeBitmap(bitmap, image);
    for (int bits : {4, 8, 16, 24, 32}) {
        std::vector<BYTE> dib;
        ASSERT_TRUE(FOBitmapToDIB(&bitmap, bits, dib)) << bits;
        const DWORD colours = bits <= 8 ? 1u << bits : 0;
        EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())->biClrUsed, colours) << bits;
        // Rows are rounded up to 32 bits: at 24 bits, 2 x 24 + 31 = 79, 79 / 32 = 2, so 8 bytes a
        // row. The table has its full size however few colours the picture uses, 16 entries at 4
        // bits and 256 at 8.
        EXPECT_EQ(dib.size(), 40 + 4 * colours + 2 * ((bits * 2 + 31) / 32 * 4)) << bits;
        CImageDC dc(20, 20);
        FODrawBitmapStretched(&dc, &bitmap, bits, 0, 0, 10, 10);
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0)) << bits;
        EXPECT_EQ(dc.GetPixel(8, 1), RGB(0, 255, 0)) << bits;
        EXPECT_EQ(dc.GetPixel(1, 8), RGB(0, 0, 255)) << bits;
        EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 0, 0)) << bits;
    }
    // More colours than the table holds: the nearest of the standard colours.
    QImage many(300, 1, QImage::Format_RGB32);
    // All 300 colours differ: x & 255 starts again at x = 256, but there the green is 100 instead
    // of 0. That is more than the 256 entries an 8-bit table can hold.
    for (int x = 0; x < 300; ++x)
        many.setPixel(x, 0, qRgb(x & 255, x > 255 ? 100 : 0, 200));
    many.setPixel(0, 0, qRgb(255, 255, 0));
    many.setPixel(1, 0, qRgb(250, 5, 250));
    CBitmap manyBitmap;
    MakeBitmap(manyBitmap, many);
    for (int bits : {4, 8}) {
        CImageDC dc(300, 1);
        FODrawBitmapStretched(&dc, &manyBitmap, bits, 0, 0, 300, 1);
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 0)) << bits;
        EXPECT_EQ(dc.GetPixel(1, 0), RGB(255, 0, 255)) << bits;
    }
}

// The one pixel that is not the key colour sits at (1, 1) and lands on (3, 3). The corners (2, 2)
// and (5, 5) of the drawn square must still show the green ground.
TEST(FODrawTransparentBitmap, TransparentColourLeavesTheTarget)
{
    QImage image = Filled(4, 4, qRgb(255, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 255));
    CBitmap bitmap;
    MakeBitmap(bitmap, image);
    CImageDC dc(10, 10, 96, RGB(0, 200, 0));
    FODrawTransparentBitmap(&dc, &bitmap, 2, 2, RGB(255, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 200, 0));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 200, 0));
}

TEST(FOLoadBitmapResource, GreysBecomeTheButtonColours)
{
    QImage image = Filled(3, 1, qRgb(192, 192, 192));
    image.setPixel(1, 0, qRgb(128, 128, 128));
    image.setPixel(2, 0, qRgb(12, 34, 56));
    // PNG loses nothing, so the greys reach the loader as exactly 192 and 128, the values it
    // replaces.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ASSERT_TRUE(GdiRegisterBitmapResource(41101, bytes.constData(), static_cast<std::size_t>(bytes.size())));
    CBitmap bitmap;
    ASSERT_TRUE(FOLoadBitmapResource(bitmap, 41101));
    CImageDC dc(3, 1);
    // Declared after the bitmap, so the memory DC is destroyed first, while the bitmap selected
    // into it still exists.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    mem.SelectObject(&bitmap);
    EXPECT_EQ(mem.GetPixel(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(mem.GetPixel(1, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(mem.GetPixel(2, 0), RGB(12, 34, 56));
    CBitmap missing;
    EXPECT_FALSE(FOLoadBitmapResource(missing, 41102));
}

TEST(FODrawHalftoneRect, Checkerboard)
{
    CImageDC dc(10, 10, 96, RGB(0, 0, 255));
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetTextColor(RGB(4, 5, 6));
    FODrawHalftoneRect(&dc, RECT{2, 2, 8, 8});
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
    const COLORREF a = dc.GetPixel(2, 2), b = dc.GetPixel(3, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(dc.GetPixel(3, 3), a);
    EXPECT_EQ(dc.GetPixel(2, 3), b);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 0, 255));
}

TEST(FOFillSolidRect, FillsWithoutChangingTheBackground)
{
    CImageDC dc(10, 10);
    dc.SetBkColor(RGB(1, 2, 3));
    FOFillSolidRect(&dc, 2, 2, 3, 3, RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
}

// Only the signs relative to each other count: 10 against -10 inverts, -10 against -10 cancels
// out. MM_LOMETRIC brings extents of its own with y upwards, so it replaces the pair set before.
TEST(FOIsYAxisInverted, OppositeSignsOfTheExtents)
{
    CImageDC dc(10, 10);
    EXPECT_FALSE(FOIsYAxisInverted(&dc));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(10, -10);
    EXPECT_TRUE(FOIsYAxisInverted(&dc));
    dc.SetWindowExt(10, -10);
    EXPECT_FALSE(FOIsYAxisInverted(&dc));
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_TRUE(FOIsYAxisInverted(&dc));
}

// Bands 10 apart on a 100 x 60 DC: only those that meet the clip box are walked.
TEST(FOBandsInClip, TheRunIsCutToTheClipBox)
{
    // One band is kept to spare at each end. For a clip from 35 to 45 and a step of 10, the band
    // holding 35 starts at 30, so the walk begins at 20, two steps skipped, and stops at 45 + 10 =
    // 55. In no row does nFirst come before nFrom or nStop after nTo. Whole steps are skipped, so
    // nFirst stays on the run's grid: -1000000000 + 99999999 x 10 = -10.
    const struct {
        const char* name;
        BOOL bVertical;
        long long nFrom;
        int nStep;
        long long nTo;
        RECT clip;  // all zero: the DC's own
        long long nFirst, nSkipped, nStop;
    } cases[] = {
        {"inside the DC", TRUE, 0, 10, 50, {}, 0, 0, 50},
        {"from far above", TRUE, -1000000000LL, 10, 2000000000LL, {}, -10, 99999999, 70},
        {"across, from far left", FALSE, -1000000003LL, 4, 1000000000LL, {}, -7, 249999999, 104},
        {"a clip lower down", TRUE, 0, 10, 1000, {0, 35, 100, 45}, 20, 2, 55},
        {"a clip the run ends before", TRUE, 0, 10, 30, {0, 35, 100, 45}, 20, 2, 30},
        {"an empty clip", TRUE, 0, 10, 1000, {0, 30, 0, 30}, 0, 0, 0},
        {"a step below 1", TRUE, -5000, 0, 5000, {}, -5000, 0, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImageDC dc(100, 60);
        if (c.clip.bottom != 0)
            dc.IntersectClipRect(&c.clip);
        const FOBandRun run = FOBandsInClip(&dc, c.bVertical, c.nFrom, c.nStep, c.nTo);
        EXPECT_EQ(run.nFirst, c.nFirst);
        EXPECT_EQ(run.nSkipped, c.nSkipped);
        EXPECT_EQ(run.nStop, c.nStop);
        if (c.nStep > 0)
            EXPECT_EQ(run.nFirst, c.nFrom + run.nSkipped * c.nStep);
    }
}

// With y growing upwards the clip box's top lies above its bottom; the bands meet it all the same.
TEST(FOBandsInClip, AMappingWithYUpwards)
{
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_LOMETRIC);  // 100 pixels down are about 264 units, y negative
    // The clip box spans about -264 to 0. Ranges are checked instead of exact numbers, because the
    // spare bands and the rounding of the mapping shift both ends by a few units.
    const FOBandRun run = FOBandsInClip(&dc, TRUE, -1000000, 10, 1000000);
    EXPECT_LE(run.nFirst, -264);
    EXPECT_GE(run.nFirst, -300);
    EXPECT_GE(run.nStop, 0);
    EXPECT_LE(run.nStop, 20);
}

}  // namespace
