// CFOBitmap: images, BMP files and the archive form, drawing, and malformed files.
#include "bitmap/fobitmap.h"

#include "test_bitmap_support.h"

#include "archive.h"
#include "dc.h"
#include "file.h"
#include "gdiobj.h"
#include "proxy/visualproxy.h"

#include "../support/scoped_proxy.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>

using namespace bmptest;

namespace {

// A picture with distinct corners: top-left red, top-right green, bottom-left blue, the rest
// white. Palette images get a table with those colours.
void FillCorners(CFOBitmap& b)
{
    const DWORD w = b.GetWidth(), h = b.GetHeight();
    // RGBQUAD lists blue, green, red, so entry 1 is red, entry 2 green and entry 3 blue. The whole
    // table is set to white first, and a two-entry table gets only white and red.
    if (RGBQUAD* t = b.GetColorTable()) {
        const int n = b.GetPaletteSize();
        for (int i = 0; i < n; ++i)
            t[i] = RGBQUAD{255, 255, 255, 0};
        t[0] = RGBQUAD{255, 255, 255, 0};
        t[1] = RGBQUAD{0, 0, 255, 0};
        if (n > 2) {
            t[2] = RGBQUAD{0, 255, 0, 0};
            t[3] = RGBQUAD{255, 0, 0, 0};
        }
        // The palette is built after the table is filled, so that it holds these colours and not
        // the ones from before.
        b.CreateImagePalette();
    }
    for (DWORD y = 0; y < h; ++y)
        for (DWORD x = 0; x < w; ++x)
            b.SetPixelColor(long(x), long(y), RGB(255, 255, 255));
    // Rows count from the bottom, so y = h - 1 is the top row of the picture. A 1-bit image has no
    // green or blue entry, so its other corners stay white.
    b.SetPixelColor(0, long(h - 1), RGB(255, 0, 0));
    if (b.GetBitCount() != 1) {
        b.SetPixelColor(long(w - 1), long(h - 1), RGB(0, 255, 0));
        b.SetPixelColor(0, 0, RGB(0, 0, 255));
    }
}

// Stores the bitmap through Serialize into memory. The archive is closed before the bytes are
// taken, because it buffers its writes and an open one might not have handed all of them to the
// file.
std::vector<BYTE> ArchiveBytes(CFOBitmap& b)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        b.Serialize(ar);
        ar.Close();
    }
    return mem.GetBytes();
}

// An exception from Serialize passes through to the caller. The test of malformed files counts on
// this to see the CArchiveException.
void ReadArchive(CFOBitmap& b, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    b.Serialize(ar);
}

// The picture that must survive failed loads: two pixels wide, with RGB(1, 2, 3) at (0, 0). The
// tests look for both afterwards. ASSERT_TRUE needs a void function and leaves only this helper
// when it fails, not the calling test.
void MakeSmallPicture(CFOBitmap& b)
{
    ASSERT_TRUE(b.Create(2, 2, 24, FALSE));
    b.SetPixelColor(0, 0, RGB(1, 2, 3));
    b.CompleteImage();
}

}  // namespace

TEST(FOBitmap, RowSizes)
{
    // Aligned rows round up to whole 4-byte units, packed rows to whole bytes. 33 pixels at 1 bit
    // take 5 bytes packed and 8 aligned; 3 pixels at 24 bits take 9 and 12. Where the packed size
    // is already a multiple of four, as for 4 pixels at 24 bits, the two agree.
    const struct { int bits; DWORD width; std::size_t aligned, packed; } cases[] = {
        {1, 33, 8, 5}, {1, 10, 4, 2}, {4, 3, 4, 2}, {8, 5, 8, 5}, {16, 3, 8, 6}, {24, 3, 12, 9}, {24, 4, 12, 12},
        {32, 3, 12, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFOBitmap::AlignedRowSize(c.bits, c.width), c.aligned) << c.bits << " " << c.width;
        EXPECT_EQ(CFOBitmap::PackedRowSize(c.bits, c.width), c.packed) << c.bits << " " << c.width;
    }
}

TEST(FOBitmap, CreateRoundsTheDepthAndRefusesHugeImages)
{
    // With TRUE as the last argument, a depth goes up to the next of 1, 4, 8 and 24, and 32 comes
    // down to 24. With FALSE, as further below, 32 is kept and 7 is refused.
    const struct { int in, out; } cases[] = {{0, 1}, {1, 1}, {3, 4}, {7, 8}, {8, 8}, {12, 24}, {32, 24}};
    for (const auto& c : cases) {
        CFOBitmap b;
        ASSERT_TRUE(b.Create(3, 2, c.in, TRUE));
        EXPECT_EQ(b.GetBitCount(), c.out) << c.in;
        EXPECT_EQ(b.GetXResolution(), 3780);
        // The header of an empty image: no resolution of its own, a colour table only up to
        // 8 bits, rows left for the decoder to fill and align.
        const BITMAPINFOHEADER* h = b.GetInfoHeader();
        ASSERT_NE(h, nullptr);
        const DWORD colours = c.out <= 8 ? DWORD(1) << c.out : 0;
        EXPECT_EQ(h->biSize, 40u);
        EXPECT_EQ(h->biPlanes, 1);
        EXPECT_EQ(h->biClrUsed, colours) << c.in;
        EXPECT_EQ(h->biXPelsPerMeter, 0);
        // The row's bits are cut to whole bytes before the rounding to four. At 4 bits, 3 pixels
        // give 12 / 8 = 1 byte, hence 4 a row and 8 for two rows; at 1 bit they give 0. The
        // allocated size checked below comes from AlignedRowSize instead, which gives 4 bytes a
        // row even at 1 bit.
        EXPECT_EQ(h->biSizeImage, 2 * ((DWORD(c.out) * 3 / 8 + 3) / 4 * 4)) << c.in;
        EXPECT_EQ(b.GetPaletteSize(), int(colours)) << c.in;
        EXPECT_EQ(b.GetColorTable() != nullptr, c.out <= 8) << c.in;
        EXPECT_EQ(b.GetBitsAllocated(), 2 * CFOBitmap::AlignedRowSize(c.out, 3)) << c.in;
        EXPECT_FALSE(b.IsAligned()) << c.in;
    }
    CFOBitmap b;
    EXPECT_TRUE(b.Create(7, 3, 32, FALSE));
    EXPECT_EQ(b.GetBitsSize(), 7u * 3 * 4);
    // The byte count of such an image does not fit in 32 bits, so Create must refuse it instead of
    // allocating a wrapped, much smaller size.
    EXPECT_FALSE(b.Create(0x7FFFFFFF, 0x7FFFFFFF, 24, FALSE));
    EXPECT_FALSE(b.Create(0, 5, 24, FALSE));
    EXPECT_FALSE(b.Create(5, 5, 7, FALSE));
}

TEST(FOBitmap, BmpFilesOpenInAnIndependentReader)
{
    if (!HaveTool("/usr/bin/identify"))
        GTEST_SKIP() << "ImageMagick identify not installed";
    TempDir dir;
    for (int bits : {1, 4, 8, 24, 32}) {
        for (DWORD width : {5u, 13u}) {
            CFOBitmap b;
            ASSERT_TRUE(b.Create(width, 3, bits, FALSE));
            FillCorners(b);
            ASSERT_TRUE(b.CompleteImage());
            const std::string name = "b" + std::to_string(bits) + "_" + std::to_string(width) + ".bmp";
            ASSERT_TRUE(b.SaveBMPFile(dir.Path(name)));
            const std::vector<BYTE> file = ReadBytes(dir.File(name));
            const std::size_t n = bits <= 8 ? (1u << bits) : 0;
            // 54 is the file header of 14 bytes plus the info header of 40. The colour table adds
            // 4 bytes an entry. A 1-bit image 13 pixels wide therefore takes 54 + 8 + 3 * 4 = 74
            // bytes.
            ASSERT_EQ(file.size(), 54 + 4 * n + 3 * CFOBitmap::AlignedRowSize(bits, width)) << name;
            // Bytes 2 to 5 of a BMP file hold its total size, low byte first.
            EXPECT_EQ(file[2] | (file[3] << 8) | (file[4] << 16) | (file[5] << 24), int(file.size()));
            int status = -1;
            // Asks for the size, the red and green of the top-left pixel and the blue of the
            // bottom-left one. The last is 255 for the blue corner and also for the white one of a
            // 1-bit image, so one expected text serves every depth.
            const std::string out = RunTool("/usr/bin/identify -format '%w %h %[fx:int(255*p{0,0}.r+0.5)] "
                                        "%[fx:int(255*p{0,0}.g+0.5)] %[fx:int(255*p{0,2}.b+0.5)]' " +
                                            dir.File(name),
                                        &status);
            EXPECT_EQ(status, 0) << name;
            std::ostringstream want;
            want << width << " 3 255 0 255";
            EXPECT_EQ(out, want.str()) << name;
        }
    }
}

// Rows a decoder left packed move to their aligned places and back; row pointers run from
// the top row, the last in memory.
TEST(FOBitmap, PackedRowsAreAlignedInPlace)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(3, 3, 8, FALSE));
    for (int i = 0; i < 9; ++i)
        b.GetBits()[i] = BYTE(i + 1);  // packed rows 1 2 3 | 4 5 6 | 7 8 9
    // Each row of 3 bytes grows to 4: the row 7 8 9 moves from offset 6 to offset 8, and the
    // padding bytes are expected to be zero. The buffer has room for this because Create allocates
    // aligned rows from the start.
    ASSERT_TRUE(b.AlignRows());
    EXPECT_TRUE(b.IsAligned());
    const std::vector<BYTE> aligned(b.GetBits(), b.GetBits() + 12);
    EXPECT_EQ(aligned, (std::vector<BYTE>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
    std::vector<BYTE*> rows;
    b.GetRowPointers(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], b.GetBits() + 8);
    EXPECT_EQ(rows[2], b.GetBits());
    ASSERT_TRUE(b.PackRows());
    EXPECT_FALSE(b.IsAligned());
    EXPECT_EQ(std::vector<BYTE>(b.GetBits(), b.GetBits() + 9), (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Completing an image whose rows were filled in place moves nothing.
    CFOBitmap c;
    ASSERT_TRUE(c.Create(3, 2, 8, FALSE));
    // With 4-byte rows, offset 4 is the first pixel of the second row. Had CompleteImage taken the
    // rows for packed ones, it would have moved this byte to offset 5.
    c.GetBits()[4] = 7;
    ASSERT_TRUE(c.CompleteImage());
    EXPECT_EQ(c.GetBits()[4], 7);
}

TEST(FOBitmap, CopiesHandOversAndClears)
{
    CFOBitmap a;
    ASSERT_TRUE(a.Create(4, 2, 8));
    // Set before CompleteImage, since the palette checked below must show this entry. The order is
    // blue, green, red, so its red is 3 and its green 2.
    a.GetColorTable()[3] = RGBQUAD{1, 2, 3, 0};
    a.GetBits()[5] = 3;
    ASSERT_TRUE(a.CompleteImage());
    a.SetResolution(100, 200);

    CFOBitmap copy;
    // The copy has to be made first: TakeOver leaves its source empty and without a palette.
    ASSERT_TRUE(copy.CopyFrom(a));
    CFOBitmap taken;
    ASSERT_TRUE(taken.TakeOver(a));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(a.HasPalette());
    for (CFOBitmap* p : {&copy, &taken}) {
        EXPECT_EQ(p->GetWidth(), 4u);
        EXPECT_EQ(p->GetXResolution(), 100);
        EXPECT_EQ(p->GetYResolution(), 200);
        EXPECT_TRUE(p->IsAligned());
        EXPECT_EQ(p->GetBits()[5], 3);
        EXPECT_EQ(p->GetColorTable()[3].rgbGreen, 2);
        ASSERT_TRUE(p->HasPalette());
        EXPECT_EQ(p->GetPalette()[3].peRed, 3);
    }

    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.GetWidth(), 0u);
    EXPECT_EQ(copy.GetXResolution(), 0);
    EXPECT_EQ(copy.GetBitCount(), 0);
    EXPECT_FALSE(copy.IsAligned());
    EXPECT_FALSE(copy.HasPalette());
    EXPECT_EQ(taken.GetBits()[5], 3);  // the copy was its own
}

TEST(FOBitmap, ResolutionComesFromTheArchiveButNotFromFiles)
{
    TempDir dir;
    // The last argument is the resolution written to the header. The same bytes are read twice,
    // and only the archive route takes the resolution over. LoadImageFile leaves it at 0, and the
    // display width is then the pixel width.
    WriteBytes(dir.File("res.bmp"), MakeBmp(300, 2, 24, 0, 11811));
    CFOBitmap b;
    ASSERT_TRUE(b.LoadImageFile(dir.Path("res.bmp")));
    EXPECT_EQ(b.GetXResolution(), 0);
    EXPECT_EQ(b.GetDisplayWidth(), 300);

    CFOBitmap fromArchive;
    ReadArchive(fromArchive, bmptest::ReadBytes(dir.File("res.bmp")));
    EXPECT_EQ(fromArchive.GetXResolution(), 11811);
    EXPECT_EQ(fromArchive.GetDisplayWidth(), 96);  // 300 x 3780 / 11811
    EXPECT_EQ(fromArchive.GetDisplayHeight(), 1);
}

TEST(FOBitmap, DisplaySizeFollowsTheResolution)
{
    // The display size is pixels * 3780 / resolution, rounded to the nearest: 5 at 7560 is 2.5 and
    // gives 3. A resolution of 0 leaves the size as it is, and a negative one gives 0 instead of a
    // negative size.
    const struct { DWORD width; LONG res; int display; } cases[] = {
        {10, 0, 10}, {10, 3780, 10}, {10, 7560, 5}, {5, 7560, 3}, {7, -1, 0}, {300, 11811, 96},
    };
    for (const auto& c : cases) {
        CFOBitmap b;
        ASSERT_TRUE(b.Create(c.width, 1, 24, FALSE));
        b.SetResolution(c.res, c.res);
        EXPECT_EQ(b.GetDisplayWidth(), c.display) << c.width << " at " << c.res;
    }
}

TEST(FOBitmap, ShortColourTableIsFilledWithZeros)
{
    // The file holds only 16 table entries, so its pixels start at 54 + 16 * 4 = 118. The loaded
    // table still has to span 256 entries, because an 8-bit pixel can name any index; those past
    // the sixteenth must read as zero.
    std::vector<BYTE> file = MakeBmp(4, 1, 8, 16);
    file[54 + 16 * 4] = 3;  // first pixel: index 3
    CFOBitmap b;
    ASSERT_TRUE(b.SetBMPBytes(file.data(), file.size(), FALSE));
    const RGBQUAD* t = b.GetColorTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[3].rgbRed, 252);
    EXPECT_EQ(t[200].rgbRed, 0);
    EXPECT_EQ(t[255].rgbBlue, 0);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(252, 9, 21));
}

TEST(FOBitmap, TopDownFilesAreTurnedBottomUp)
{
    // A negative height marks a file whose rows run from the top down. After loading, the height
    // is positive and the file's first row is at y = 1, the top in bottom-up order.
    std::vector<BYTE> file = MakeBmp(1, -2, 24);
    file[54] = 0, file[55] = 0, file[56] = 255;  // first row in the file: the top, red
    CFOBitmap b;
    ASSERT_TRUE(b.SetBMPBytes(file.data(), file.size(), FALSE));
    EXPECT_EQ(b.GetHeight(), 2u);
    EXPECT_EQ(b.GetInfoHeader()->biHeight, 2);
    EXPECT_EQ(b.GetPixelColor(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(0, 0, 0));
}

TEST(FOBitmap, SaveToFileWritesTheArchiveForm)
{
    TempDir dir;
    CFOBitmap b;
    ASSERT_TRUE(b.Create(3, 2, 8, FALSE));
    FillCorners(b);
    b.CompleteImage();
    ASSERT_TRUE(b.SaveToFile(dir.Path("a.bmp")));
    const std::vector<BYTE> file = ReadBytes(dir.File("a.bmp"));
    EXPECT_EQ(file, ArchiveBytes(b));
    CFOBitmap back;
    ASSERT_TRUE(back.LoadFromFile(dir.Path("a.bmp")));
    EXPECT_EQ(back.GetPixelColor(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(back.GetPixelColor(2, 1), RGB(0, 255, 0));
    EXPECT_EQ(back.GetXResolution(), 0);  // Create's header holds none
    if (HaveTool("/usr/bin/identify")) {
        EXPECT_EQ(RunTool("/usr/bin/identify -format '%m %w %h' " + dir.File("a.bmp")), "BMP3 3 2");
    }
}

TEST(FOBitmap, EmptyBitmapsRoundTripThroughTheArchive)
{
    CFOBitmap empty;
    CFOBitmap b;
    MakeSmallPicture(b);
    // An empty bitmap in the archive is a valid value, not a failure, so it replaces the picture
    // that b held.
    ReadArchive(b, ArchiveBytes(empty));
    EXPECT_TRUE(b.IsEmpty());
}

TEST(FOBitmap, FailedLoadsKeepThePicture)
{
    TempDir dir;
    // Both files hold valid BMP bytes. The .emf one is refused for its extension alone, while the
    // .png one loads as BMP at the end.
    WriteBytes(dir.File("x.png"), MakeBmp(4, 4, 24));
    WriteBytes(dir.File("x.emf"), MakeBmp(4, 4, 24));
    CFOBitmap b;
    MakeSmallPicture(b);
    EXPECT_FALSE(b.LoadImageFile(dir.Path("missing.bmp")));
    EXPECT_FALSE(b.LoadImageFile(dir.Path("x.emf")));
    EXPECT_EQ(b.GetWidth(), 2u);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(1, 2, 3));
    // Any extension but the metafile ones reads BMP.
    EXPECT_TRUE(b.LoadImageFile(dir.Path("x.png")));
    EXPECT_EQ(b.GetWidth(), 4u);
}

namespace {

struct Malformed {
    const char* name;
    std::vector<BYTE> bytes;
};

std::vector<Malformed> MalformedFiles()
{
    std::vector<Malformed> v;
    const std::vector<BYTE> good = MakeBmp(5, 3, 24);
    // Every change is applied to a fresh copy of the good file, so each of these cases has a
    // single defect and a failure points to one check.
    auto with = [&](const char* name, auto change) {
        std::vector<BYTE> b = good;
        change(b);
        v.push_back({name, b});
    };
    v.push_back({"empty", {}});
    v.push_back({"ten bytes", std::vector<BYTE>(good.begin(), good.begin() + 10)});
    with("not BM", [](auto& b) { b[0] = 'X'; });
    with("offset below the headers", [](auto& b) { Put32(b, 10, 20); });
    with("offset past the end", [](auto& b) { Put32(b, 10, 0x7FFFFFF0); });
    with("header larger than its span", [](auto& b) { Put32(b, 14, 200); });
    with("header too small", [](auto& b) { Put32(b, 14, 12); });
    with("negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFFB); });
    // The lowest 32-bit integer has no positive counterpart, so it cannot be turned into a row
    // count by negating it as other top-down heights are.
    with("smallest height", [](auto& b) { Put32(b, 22, 0x80000000); });
    with("width x height overflows", [](auto& b) { Put32(b, 18, 0x7FFFFFFF), Put32(b, 22, 0x7FFFFFFF); });
    // One row of 0x7FFFFFFF pixels at 24 bits needs over 6 thousand million bytes. This must be
    // caught even though width times height still fits.
    with("rows too long for 32 bits", [](auto& b) { Put32(b, 18, 0x7FFFFFFF), Put32(b, 22, 1); });
    // Three rows of 5 pixels take 3 * 16 = 48 bytes, of which 43 remain.
    with("rows missing", [](auto& b) { b.resize(b.size() - 5); });
    with("depth 7", [](auto& b) { Put16(b, 28, 7); });
    with("run-length compressed", [](auto& b) { Put32(b, 30, 1); });
    // The three table entries make room for the masks. These describe 5-6-5 pixels, which are
    // refused, while masks that match the plain layout are read; see PlainBitFieldsAreRead.
    std::vector<BYTE> fields = MakeBmp(5, 3, 16, 3);
    Put32(fields, 30, 3);
    Put32(fields, 54, 0xF800), Put32(fields, 58, 0x7E0), Put32(fields, 62, 0x1F);
    v.push_back({"bit fields of another layout", fields});
    // Palette image whose pixel rows start inside the colour table's span.
    std::vector<BYTE> pal = MakeBmp(4, 4, 8);
    // Headers and the full table are there, but only 8 of the 16 pixel bytes.
    pal.resize(54 + 1024 + 8);
    v.push_back({"palette image cut short", pal});
    return v;
}

}  // namespace

TEST(FOBitmap, MalformedFilesFailCleanlyAndKeepThePicture)
{
    TempDir dir;
    for (const Malformed& m : MalformedFiles()) {
        SCOPED_TRACE(m.name);
        WriteBytes(dir.File("bad.bmp"), m.bytes);
        // One bitmap goes through all three ways of loading, so the last two checks show that none
        // of them touched it. The file and memory forms report failure by their result, the
        // archive form by an exception.
        CFOBitmap b;
        MakeSmallPicture(b);
        EXPECT_FALSE(b.LoadImageFile(dir.Path("bad.bmp")));
        EXPECT_FALSE(b.SetBMPBytes(m.bytes.data(), m.bytes.size()));
        EXPECT_THROW(ReadArchive(b, m.bytes), CArchiveException);
        EXPECT_EQ(b.GetWidth(), 2u);
        EXPECT_EQ(b.GetPixelColor(0, 0), RGB(1, 2, 3));
    }
}

TEST(FOBitmap, OutOfRangeColourCountsAreBounded)
{
    std::vector<BYTE> file = MakeBmp(4, 1, 8);
    // Offset 46 is the header's count of colours used. At 8 bits it is held to 256, the most an
    // index can reach; at 24 bits it becomes 0, and the palette of the earlier image must go as
    // well.
    Put32(file, 46, 0xFFFFFFFF);
    CFOBitmap b;
    ASSERT_TRUE(b.SetBMPBytes(file.data(), file.size()));
    EXPECT_EQ(b.GetInfoHeader()->biClrUsed, 256u);
    EXPECT_EQ(b.FindNearestColor(RGB(255 - 5, 15, 35)), 5);
    std::vector<BYTE> deep = MakeBmp(4, 1, 24);
    Put32(deep, 46, 0xFFFFFFFF);
    ASSERT_TRUE(b.SetBMPBytes(deep.data(), deep.size()));
    EXPECT_EQ(b.GetInfoHeader()->biClrUsed, 0u);
    EXPECT_FALSE(b.HasPalette());
}

TEST(FOBitmap, PlainBitFieldsAreRead)
{
    std::vector<BYTE> file = MakeBmp(2, 1, 32, 3);  // three masks where the table goes
    Put32(file, 30, 3);
    // The masks put red in the third byte, green in the second and blue in the first, which is the
    // order of an uncompressed 32-bit file. The loaded header can therefore say uncompressed. The
    // pixel bytes 10, 20, 30 follow the masks at offset 66 and read as red 30, green 20, blue 10.
    Put32(file, 54, 0xFF0000), Put32(file, 58, 0xFF00), Put32(file, 62, 0xFF);
    file[66] = 10, file[67] = 20, file[68] = 30;
    CFOBitmap b;
    ASSERT_TRUE(b.SetBMPBytes(file.data(), file.size()));
    EXPECT_EQ(b.GetInfoHeader()->biCompression, 0u);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(30, 20, 10));
}

TEST(FOBitmap, JpegFilesAreBaselineAtQuality80)
{
    if (!HaveTool("/usr/bin/identify"))
        GTEST_SKIP() << "ImageMagick identify not installed";
    TempDir dir;
    CFOBitmap b;
    ASSERT_TRUE(b.Create(16, 8, 8, FALSE));
    RGBQUAD* t = b.GetColorTable();
    t[1] = RGBQUAD{0, 0, 200, 0};
    for (DWORD y = 0; y < 8; ++y)
        for (DWORD x = 0; x < 16; ++x)
            b.SetPixelIndex(long(x), long(y), 1);
    b.CompleteImage();
    ASSERT_TRUE(b.SaveJPEGFile(dir.Path("a.jpg")));
    // The format prints 1 when the red of a middle pixel is above 190. The source red is 200, and
    // the margin allows for JPEG loss.
    EXPECT_EQ(RunTool("/usr/bin/identify -format '%m %w %h %Q %[fx:int(255*p{8,4}.r+0.5)>190]' " + dir.File("a.jpg")),
              "JPEG 16 8 80 1");
    CFOBitmap empty;
    EXPECT_FALSE(empty.SaveJPEGFile(dir.Path("b.jpg")));
}

TEST(FOBitmap, JpegFilesShowThePixelsOfEveryDepth)
{
    TempDir dir;
    // The JPEG file of a BMP file's bytes, read back; a null image when a step fails.
    const auto jpegOf = [&dir](const std::vector<BYTE>& bmp) {
        WriteBytes(dir.File("in.bmp"), bmp);
        CFOBitmap b;
        if (!b.LoadImageFile(dir.Path("in.bmp")) || !b.SaveJPEGFile(dir.Path("out.jpg")))
            return QImage();
        return QImage(QString::fromStdString(dir.File("out.jpg")));
    };
    // Red files of each depth: index 0 of the table (red) in palette images, the packed colour
    // in the others.
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        std::vector<BYTE> v = MakeBmp(8, 8, bits);
        const std::size_t off = std::size_t(v[10]) | std::size_t(v[11]) << 8;
        // Does nothing at 8 bits and below, where the zero pixels already name entry 0. In the
        // deeper files, 8 pixels fill each row without padding, so stepping by the pixel size
        // stays in place. At 16 bits, red is 0x7C00: the top five of 15 colour bits, low byte
        // first.
        for (std::size_t i = off; bits > 8 && i < v.size(); i += std::size_t(bits / 8)) {
            if (bits == 16)
                v[i] = 0x00, v[i + 1] = 0x7C;
            else
                v[i] = 0, v[i + 1] = 0, v[i + 2] = 255;
        }
        const QImage jpeg = jpegOf(v);
        ASSERT_FALSE(jpeg.isNull());
        const QRgb c = jpeg.pixel(4, 4);
        EXPECT_GT(qRed(c), 240);
        EXPECT_LT(qGreen(c), 16);
        EXPECT_LT(qBlue(c), 16);
    }
    // A 16-bit file of two mid colours, the top half (16, 8, 24), the bottom half (31, 31, 0) in
    // 5-bit steps: each channel widened on its own, the rows in their places.
    std::vector<BYTE> v = MakeBmp(8, 8, 16);
    const std::size_t off = std::size_t(v[10]) | std::size_t(v[11]) << 8;
    for (std::size_t row = 0; row < 8; ++row)
        for (std::size_t x = 0; x < 8; ++x) {
            // The file's first row is the picture's bottom one.
            const unsigned c = row < 4 ? (31u << 10 | 31u << 5) : (16u << 10 | 8u << 5 | 24u);
            v[off + row * 16 + 2 * x] = BYTE(c & 0xFF), v[off + row * 16 + 2 * x + 1] = BYTE(c >> 8);
        }
    const QImage jpeg = jpegOf(v);
    ASSERT_FALSE(jpeg.isNull());
    // JPEG is lossy, so the colours are compared within 12 steps a channel.
    const auto near = [](QRgb c, int r, int g, int bl) {
        return std::abs(qRed(c) - r) <= 12 && std::abs(qGreen(c) - g) <= 12 && std::abs(qBlue(c) - bl) <= 12;
    };
    // A 5-bit value v is expected as v * 8 + v / 4, so 16, 8, 24 become 132, 66, 198 and 31
    // becomes 255. Rows 1 and 6 lie away from the edge between the halves, where compression would
    // blend the colours.
    for (int x : {1, 4, 6}) {
        EXPECT_TRUE(near(jpeg.pixel(x, 1), 132, 66, 198)) << x << ": " << std::hex << jpeg.pixel(x, 1);
        EXPECT_TRUE(near(jpeg.pixel(x, 6), 255, 255, 0)) << x << ": " << std::hex << jpeg.pixel(x, 6);
    }
}

TEST(FOBitmap, FromDeviceBitmaps)
{
    CImageDC dc(4, 3);
    const CRect r(0, 0, 1, 1);
    dc.FillSolidRect(&r, RGB(255, 0, 0));
    dc.Flush();
    CFOBitmap b;
    ASSERT_TRUE(b.CreateFromHBitmap(&dc, &dc.GetBitmap()));
    EXPECT_EQ(b.GetBitCount(), 24);
    EXPECT_EQ(b.GetWidth(), 4u);
    EXPECT_EQ(b.GetPixelColor(0, 2), RGB(255, 0, 0));  // top row is the last in memory
    EXPECT_EQ(b.GetPixelColor(1, 2), RGB(255, 255, 255));
    EXPECT_EQ(b.GetXResolution(), 0);

    CBitmap mono;
    // Rows of a device bitmap are padded to 2 bytes, so these are two rows. Only the leftmost
    // pixel of the top row is set; it reads as white at (0, 1), and clear bits read as black.
    const BYTE bits[4] = {0x80, 0, 0, 0};
    ASSERT_TRUE(mono.CreateBitmap(8, 2, 1, 1, bits));
    CFOBitmap m;
    ASSERT_TRUE(m.CreateFromHBitmap(&dc, &mono));
    EXPECT_EQ(m.GetBitCount(), 1);
    EXPECT_EQ(m.GetPaletteSize(), 2);
    EXPECT_EQ(m.GetPixelColor(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(m.GetPixelColor(1, 1), RGB(0, 0, 0));
}

TEST(FOBitmap, DrawsAndMakesDeviceBitmaps)
{
    CFOBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 24, FALSE));
    FillCorners(b);
    b.CompleteImage();
    {
        CImageDC dc(4, 4);
        // The result is the number of source rows drawn, 2, not the 4 rows they cover on the
        // target.
        EXPECT_EQ(b.DrawStretched(&dc, 0, 0, 4, 4, 0, 0, 2, 2, SRCCOPY), 2);
        dc.Flush();
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 255, 0));
        EXPECT_EQ(dc.GetPixel(0, 3), RGB(0, 0, 255));
    }
    CImageDC screen(2, 2);
    // The caller owns the bitmap that CreateDDB returns. Reading it back shows that the top-left
    // red is still in the top row.
    std::unique_ptr<CBitmap> ddb(b.CreateDDB(&screen));
    ASSERT_TRUE(ddb);
    CFOBitmap back;
    ASSERT_TRUE(back.CreateFromHBitmap(&screen, ddb.get()));
    EXPECT_EQ(back.GetPixelColor(0, 1), RGB(255, 0, 0));
}

namespace {

// Records what the bitmap asks of the proxy.
class CRecordingImageProxy : public CFOPVisualProxy {
    // Gives the class the run-time information by which it can be created from its RUNTIME_CLASS,
    // which is all the test passes on.
    DECLARE_DYNCREATE(CRecordingImageProxy)
public:
    void DrawImageFlipped(CDC* pDC, CFOBitmap* pBitmap, int nLeft, int nTop, int nRight, int nBottom, const int& xSrc,
                          const int& ySrc, const int& nSrcWidth, const int& nSrcHeight, const BOOL& bTransparent,
                          const COLORREF& crTransparent) override
    {
        std::ostringstream s;
        s << (pDC != nullptr) << (pBitmap != nullptr) << " " << nLeft << "," << nTop << "," << nRight << "," << nBottom
          << " " << xSrc << "," << ySrc << "," << nSrcWidth << "," << nSrcHeight << " " << bTransparent << " "
          << std::hex << crTransparent;
        calls.push_back(s.str());
    }
    // Static, because the test never holds the proxy object and reads the calls after it has been
    // destroyed. Nothing empties the list, so another test that draws through this proxy would
    // upset the count of one.
    static std::vector<std::string> calls;
};
std::vector<std::string> CRecordingImageProxy::calls;
IMPLEMENT_DYNCREATE(CRecordingImageProxy, CFOPVisualProxy)

}  // namespace

TEST(FOBitmap, DrawsThroughTheVisualProxy)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CRecordingImageProxy));
    ASSERT_TRUE(proxy.Installed());
    CFOBitmap b;
    ASSERT_TRUE(b.Create(2, 2, 24, FALSE));
    CImageDC dc(4, 4);
    // The target is given as position and size, but the proxy receives edges: 10 + 30 = 40 and 20
    // + 40 = 60. The source rectangle is passed on unchanged.
    b.DrawThroughProxy(&dc, 10, 20, 30, 40, 0, 1, 2, 1);
    FODestroyVisualProxy();
    ASSERT_EQ(CRecordingImageProxy::calls.size(), 1u);
    // The leading 11 says that neither pointer was null. The 0 after the source rectangle means
    // not transparent, and ffffff is the transparent colour passed along all the same, in
    // hexadecimal.
    EXPECT_EQ(CRecordingImageProxy::calls[0], "11 10,20,40,60 0,1,2,1 0 ffffff");
}
