// GIF and MNG pictures: frames, delays, disposal, canvas, archive forms and malformed streams.
#include "picture/foanimimage.h"

#include "picture/foresource.h"
#include "test_bitmap_support.h"

#include "archive.h"
#include "file.h"
#include "gdiobj.h"

#include <QBuffer>
#include <QImage>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace bmptest;

namespace {

// ---- GIF streams written with giflib's encoder

struct GifImage {
    // A default image is 4 x 4 at the corner of the screen, so most tests change just the field
    // they are about. The position and size go into the image descriptor as they are, even where
    // the image reaches past the screen MakeGif is given.
    int left = 0, top = 0, width = 4, height = 4;
    // An index into the four colours MakeGif writes: 0 black, 1 red, 2 green, 3 blue.
    int color = 1;  // every pixel
    bool interlace = false;
    // The unit is a hundredth of a second, so 7 is read back as 70 ms. With -1 no control block is
    // written at all, and disposal and transparent then have no effect on the stream.
    int controlBefore = -1;  // graphic control delay written before the image, -1 for none
    // The method as the GIF format numbers it, 0 to 7 in three bits. The reader's GetFrameDisposal
    // uses other numbers: 2 here comes back as 1.
    int disposal = 0;
    int transparent = -1;
};

// The output callback of giflib. It must return the number of bytes it took, because giflib treats
// any other count as a write error; the vector is the pointer that was handed to EGifOpen.
int WriteToVector(GifFileType* gif, const GifByteType* data, int len)
{
    auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
    out->insert(out->end(), data, data + len);
    return len;
}

// Encodes the images in order against one global table of four colours. The EXPECT checks record a
// failure in the calling test but still let it run on with whatever bytes were written.
std::vector<BYTE> MakeGif(const std::vector<GifImage>& images, int screenW, int screenH, bool gif89 = true)
{
    std::vector<BYTE> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &err);
    EXPECT_TRUE(gif);
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // The version has to be chosen before the screen descriptor, since EGifPutScreenDesc writes
    // the signature in front of it.
    EGifSetGifVersion(gif, gif89);
    EXPECT_EQ(EGifPutScreenDesc(gif, screenW, screenH, 2, 0, map), GIF_OK);
    for (const GifImage& im : images) {
        if (im.controlBefore >= 0) {
            // The first byte packs the disposal method from bit 2 up and the transparency flag in
            // bit 0: method 2 with a transparent index gives 2 << 2 | 1 = 9. The delay follows
            // with its low byte first, then the transparent index, which is 0 when the flag is
            // clear.
            GifByteType gce[4] = {GifByteType((im.disposal << 2) | (im.transparent >= 0 ? 1 : 0)),
                                  GifByteType(im.controlBefore & 0xFF), GifByteType(im.controlBefore >> 8),
                                  GifByteType(im.transparent >= 0 ? im.transparent : 0)};
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_OK);
        }
        // No local colour map is passed, so the image uses the global table, which lets
        // BrokenStreams rely on fixed offsets inside the descriptor.
        EXPECT_EQ(EGifPutImageDesc(gif, im.left, im.top, im.width, im.height, false, nullptr), GIF_OK);
        std::vector<GifPixelType> line(std::size_t(im.width), GifPixelType(im.color));
        for (int y = 0; y < im.height; ++y) {
            // The numbers repeat every four rows, so column 0 reads black, red, green, blue from
            // the top down. A test can tell from it whether rows are in order or upside down.
            line[0] = GifPixelType(y % 4);  // the first column numbers the rows
            EXPECT_EQ(EGifPutLine(gif, line.data(), im.width), GIF_OK);
        }
    }
    // Closing writes the trailer byte, so the vector is complete only after this call. The map is
    // freed separately because giflib keeps its own copy for the screen.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// ---- MNG streams

void Chunk(std::vector<BYTE>& v, const char* type, const std::vector<BYTE>& data)
{
    // A chunk is the big-endian length of its data, four letters of type, the data and four bytes
    // of CRC. An empty chunk therefore takes 12 bytes, which BrokenStreams uses to find the length
    // of the last one.
    const uint32_t n = uint32_t(data.size());
    v.insert(v.end(), {BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)});
    v.insert(v.end(), type, type + 4);
    v.insert(v.end(), data.begin(), data.end());
    v.insert(v.end(), {0, 0, 0, 0});  // the CRC is not checked
}

std::vector<BYTE> BE32(uint32_t x) { return {BYTE(x >> 24), BYTE(x >> 16), BYTE(x >> 8), BYTE(x)}; }

// The chunks of a PNG image of one colour, without the signature.
std::vector<BYTE> PngChunks(QRgb color, int w = 3, int h = 2)
{
    GdiEnsureApplication();
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(q.save(&buffer, "PNG"));
    // Skips the 8 signature bytes, because a picture embedded in an MNG begins directly with its
    // IHDR chunk and ends with IEND.
    return std::vector<BYTE>(bytes.begin() + 8, bytes.end());
}

// Starts a stream with the signature and the 28-byte MHDR chunk. The ticks per second stand at
// offset 8, behind the width and height, which stay 0 like the remaining fields. The caller adds
// the frames and MEND.
std::vector<BYTE> MngStart(uint32_t ticks)
{
    std::vector<BYTE> v = {0x8A, 0x4D, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<BYTE> mhdr(28, 0);
    std::memcpy(mhdr.data() + 8, BE32(ticks).data(), 4);
    Chunk(v, "MHDR", mhdr);
    return v;
}

// FRAM with an empty name and a delay in ticks.
void Fram(std::vector<BYTE>& v, uint32_t ticks)
{
    // Framing mode 1, the zero that ends the empty name, then four change flags. The first flag,
    // 2, says that a new default delay follows; the other three are 0, so the four delay bytes are
    // the last data of the chunk.
    std::vector<BYTE> data = {1, 0, 2, 0, 0, 0};
    const std::vector<BYTE> d = BE32(ticks);
    data.insert(data.end(), d.begin(), d.end());
    Chunk(v, "FRAM", data);
}

void Append(std::vector<BYTE>& v, const std::vector<BYTE>& more) { v.insert(v.end(), more.begin(), more.end()); }

template <typename T>
std::vector<BYTE> Store(T& image)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        image.Serialize(ar);
        // Closing flushes what the archive has buffered, so the bytes may be taken from the file
        // only afterwards.
        ar.Close();
    }
    return mem.GetBytes();
}

template <typename T>
void Load(T& image, const std::vector<BYTE>& bytes)
{
    // Exceptions from Serialize pass through to the caller, and the tests with broken records
    // depend on that.
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    image.Serialize(ar);
}

// The colour at screen position (x, y) of a frame.
COLORREF ScreenColor(CFOBitmap* b, long x, long y) { return b->GetPixelColor(x, long(b->GetHeight()) - 1 - y); }

}  // namespace

// ---------------------------------------------------------------------------------------
// GIF

TEST(FODrawImageGIF, FramesMadeByGifsicle)
{
    if (!HaveTool("/usr/bin/gifsicle"))
        GTEST_SKIP() << "gifsicle not installed";
    TempDir dir;
    GifImage a;
    // Twice the row-numbering period would not do here: at 20 x 20 the point (5, 1) lies beyond
    // column 0 and shows the image's own colour, while (0, 1) shows the row number.
    a.width = a.height = 20;
    GifImage b = a;
    b.color = 2;
    WriteBytes(dir.File("a.gif"), MakeGif({a}, 20, 20));
    WriteBytes(dir.File("b.gif"), MakeGif({b}, 20, 20));
    WriteBytes(dir.File("c.gif"), MakeGif({a}, 20, 20));
    int status = -1;
    // The options before each file apply to that frame: -d is the delay in hundredths of a second,
    // -D the disposal, -p the position and -t the transparent colour. The third frame makes colour
    // 1, red, transparent.
    RunTool("/usr/bin/gifsicle --no-warnings -d 7 -D background " + dir.File("a.gif") + " -d 20 -D previous -p 10,5 " +
                dir.File("b.gif") + " -d 0 -D none -p 0,0 -t 1 " + dir.File("c.gif") + " -o " + dir.File("anim.gif"),
            &status);
    ASSERT_EQ(status, 0);
    CFODrawImageGIF gif;
    ASSERT_TRUE(gif.LoadFile(dir.Path("anim.gif")));
    ASSERT_EQ(gif.GetFrameCount(), 3);
    // Delays are expected in milliseconds, so 7 becomes 70 and 20 becomes 200. The disposal codes
    // expected are 1 for background, 3 for previous and 0 for none.
    const struct { int delay, left, top, disposal, transparent; COLORREF color; } want[] = {
        {70, 0, 0, 1, -1, RGB(255, 0, 0)},
        {200, 10, 5, 3, -1, RGB(0, 255, 0)},
        {0, 0, 0, 0, -2, RGB(255, 0, 0)},  // -2: the index of red
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gif.GetFrameDelay(i), want[i].delay);
        EXPECT_EQ(gif.GetFrameLeft(i), want[i].left);
        EXPECT_EQ(gif.GetFrameTop(i), want[i].top);
        EXPECT_EQ(gif.GetFrameDisposal(i), want[i].disposal);
        CFOBitmap* f = gif.GetFrameBitmap(i);
        if (want[i].transparent == -2) {
            // The tool may renumber colours when it merges the files, so the index is not compared
            // with a fixed number but looked up in the frame's own table.
            const int t = gif.GetFrameTransparent(i);
            ASSERT_GE(t, 0);
            const RGBQUAD& q = f->GetColorTable()[t];
            EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), RGB(255, 0, 0));
        } else {
            EXPECT_EQ(gif.GetFrameTransparent(i), want[i].transparent);
        }
        EXPECT_EQ(f->GetBitCount(), 8);
        EXPECT_EQ(ScreenColor(f, 5, 1), want[i].color);
        EXPECT_EQ(ScreenColor(f, 0, 1), RGB(255, 0, 0));  // row 1 is numbered 1: red
    }
    // The picture's own bitmap is its first frame, the same object and not a copy.
    EXPECT_EQ(gif.GetBitmap(), gif.GetFrameBitmap(0));
    // The canvas covers all frames: the second one is 20 x 20 at (10, 5), so it reaches 10 + 20 =
    // 30 across and 5 + 20 = 25 down, past the 20 x 20 screen of the inputs.
    EXPECT_EQ(gif.GetCanvasWidth(), 30);
    EXPECT_EQ(gif.GetCanvasHeight(), 25);

    // Interlaced rows come out in their places.
    RunTool("/usr/bin/gifsicle --no-warnings --interlace " + dir.File("a.gif") + " -o " + dir.File("i.gif"), &status);
    ASSERT_EQ(status, 0);
    CFODrawImageGIF interlaced;
    ASSERT_TRUE(interlaced.LoadFile(dir.Path("i.gif")));
    // Column 0 shows misplaced rows. An interlaced file stores row 8 second; left in file order it
    // would put black (8 % 4 = 0) at row 1, where red belongs.
    for (long y = 0; y < 20; ++y)
        EXPECT_EQ(ScreenColor(interlaced.GetBitmap(), 0, y), ScreenColor(gif.GetFrameBitmap(0), 0, y)) << y;
}

TEST(FODrawImageGIF, PicturesOfOneNameAreTheSameOnlyWithEqualFrames)
{
    TempDir dir;
    GifImage a;
    // Every frame gets a control block, so that a delay carried over from an earlier frame cannot
    // blur the comparison.
    a.controlBefore = 5;
    GifImage b = a;
    b.color = 2;
    GifImage slow = b;
    slow.controlBefore = 9;
    WriteBytes(dir.File("ab.gif"), MakeGif({a, b}, 4, 4));
    WriteBytes(dir.File("aa.gif"), MakeGif({a, a}, 4, 4));
    WriteBytes(dir.File("a-slow.gif"), MakeGif({a, slow}, 4, 4));
    WriteBytes(dir.File("a.gif"), MakeGif({a}, 4, 4));
    WriteBytes(dir.File("bb.gif"), MakeGif({b, b}, 4, 4));
    // Loads a file into a new picture and gives it the shared name, so a difference found by
    // IsSameImage must come from the frames and not from the path.
    const auto load = [&](const char* file) {
        auto p = std::make_unique<CFODrawImageGIF>();
        EXPECT_TRUE(p->LoadFile(dir.Path(file)));
        p->SetName(u"/pictures/anim.gif");  // one path, its file rewritten between loads
        return p;
    };
    const auto ab = load("ab.gif");
    // The second picture is a separate load of the same file, so equality has to be found by
    // content.
    EXPECT_TRUE(ab->IsSameImage(load("ab.gif").get()));
    // Each differs from it in one thing: the second frame, its delay, the frame count, the first frame.
    for (const char* other : {"aa.gif", "a-slow.gif", "a.gif", "bb.gif"}) {
        const auto o = load(other);
        // Asked both ways round, because the answer must not depend on which picture has more
        // frames or is the one called.
        EXPECT_FALSE(ab->IsSameImage(o.get())) << other;
        EXPECT_FALSE(o->IsSameImage(ab.get())) << other;
    }
    // A picture of one frame is still: the delay of its frame does not tell it apart.
    GifImage aSlow = a;
    aSlow.controlBefore = 9;
    WriteBytes(dir.File("a-slow-alone.gif"), MakeGif({aSlow}, 4, 4));
    EXPECT_TRUE(load("a.gif")->IsSameImage(load("a-slow-alone.gif").get()));
}

TEST(FODrawImageGIF, GraphicControlCarriesOverAndDefaults)
{
    TempDir dir;
    GifImage first;
    first.controlBefore = 7;
    first.disposal = 2;
    first.transparent = 3;
    GifImage second;
    // The second image has no control block of its own. Its offset of 1 also widens the canvas to
    // 1 + 4 = 5, beyond the screen of 4.
    second.left = 1;
    WriteBytes(dir.File("carry.gif"), MakeGif({first, second}, 4, 4));
    CFODrawImageGIF gif;
    ASSERT_TRUE(gif.LoadFile(dir.Path("carry.gif")));
    ASSERT_EQ(gif.GetFrameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both frames show the first one's control block: 7 hundredths are 70 ms, method 2 is code
        // 1, and index 3 stays transparent.
        EXPECT_EQ(gif.GetFrameDelay(i), 70);
        EXPECT_EQ(gif.GetFrameDisposal(i), 1);
        EXPECT_EQ(gif.GetFrameTransparent(i), 3);
    }
    EXPECT_EQ(gif.GetCanvasWidth(), 5);

    // With no control block anywhere in the stream nothing can carry over, so this shows the
    // defaults: delay 0 and no transparent index.
    WriteBytes(dir.File("plain.gif"), MakeGif({GifImage{}}, 4, 4, false));
    ASSERT_EQ(ReadBytes(dir.File("plain.gif"))[4], '7');  // GIF87a
    CFODrawImageGIF plain;
    ASSERT_TRUE(plain.LoadFile(dir.Path("plain.gif")));
    EXPECT_EQ(plain.GetFrameDelay(0), 0);
    EXPECT_EQ(plain.GetFrameTransparent(0), -1);

    // Only "restore to background" and "restore previous" are kept; every other method leaves
    // the frame in place.
    const int disposalCodes[8] = {0, 0, 1, 3, 0, 0, 0, 0};
    // The method field has three bits, so these eight values are all it can hold, including the
    // ones the format leaves undefined.
    for (int method = 0; method < 8; ++method) {
        SCOPED_TRACE(method);
        GifImage image;
        image.controlBefore = 1;
        image.disposal = method;
        WriteBytes(dir.File("disposal.gif"), MakeGif({image}, 4, 4));
        CFODrawImageGIF disposed;
        ASSERT_TRUE(disposed.LoadFile(dir.Path("disposal.gif")));
        EXPECT_EQ(disposed.GetFrameDisposal(0), disposalCodes[method]);
    }
}

TEST(FODrawImageGIF, BrokenStreams)
{
    TempDir dir;
    GifImage im;
    const std::vector<BYTE> good = MakeGif({im, im}, 4, 4);
    ASSERT_EQ(good.back(), ';');

    // Without the trailer: a failure, but the frames read stay.
    WriteBytes(dir.File("notrailer.gif"), std::vector<BYTE>(good.begin(), good.end() - 1));
    CFODrawImageGIF gif;
    EXPECT_FALSE(gif.LoadFile(dir.Path("notrailer.gif")));
    EXPECT_EQ(gif.GetFrameCount(), 2);

    std::vector<BYTE> version = good;
    version[4] = '8';  // "GIF88a"
    // Twelve bytes from the end take away the trailer and the tail of the second image, while the
    // first image stays whole and is the one frame expected.
    std::vector<BYTE> cut(good.begin(), good.begin() + long(good.size()) - 12);
    std::vector<BYTE> zeroSize = MakeGif({im}, 4, 4);
    // The image descriptor follows the 13-byte screen, 12 bytes of table: width at 5.
    const std::size_t desc = 13 + 12;
    ASSERT_EQ(zeroSize[desc], ',');
    // The width follows the separator and two 16-bit offsets, so it is at bytes 5 and 6, low byte
    // first.
    zeroSize[desc + 5] = 0, zeroSize[desc + 6] = 0;
    // The 25 bytes are the header and the colour table; the byte added is none of the three that
    // may start a block.
    std::vector<BYTE> noise(good.begin(), good.begin() + 25);
    noise.push_back(0x99);
    // Codes past the table in the first image's data; its sub-blocks stay whole.
    std::vector<BYTE> badCodes = MakeGif({im, im, im}, 4, 4);
    ASSERT_EQ(badCodes[desc + 10], 2);  // the code size, then the first sub-block's length
    // With a code size of 2 the codes start at 3 bits, and the first is now 7: 4 clears, 5 ends
    // and 6 is the next free entry. The length byte is left alone, so the reader can step over the
    // data to the next image.
    std::fill_n(badCodes.begin() + desc + 12, badCodes[desc + 11], BYTE(0xFF));
    const struct { const char* name; std::vector<BYTE> bytes; bool ok; int frames; } cases[] = {
        {"empty", {}, false, 0},
        {"signature only", {'G', 'I', 'F', '8', '9', 'a'}, false, 0},
        {"another version", version, false, 0},
        {"cut in the second image", cut, false, 1},
        {"image of width 0: skipped", zeroSize, true, 0},
        {"noise after the header", noise, false, 0},
        {"an image that does not decode: skipped", badCodes, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("bad.gif"), c.bytes);
        CFODrawImageGIF g;
        const BOOL ok = g.LoadFile(dir.Path("bad.gif"));
        EXPECT_EQ(bool(ok), c.ok);
        EXPECT_EQ(g.GetFrameCount(), c.frames);
        // A picture without frames still hands out a bitmap object, so callers need no null test
        // after a failed load.
        EXPECT_NE(g.GetBitmap(), nullptr);
    }
    EXPECT_FALSE(gif.LoadFile(dir.Path("missing.gif")));
}

TEST(FODrawImageGIF, ArchiveKeepsFramesAndWidensTheCanvas)
{
    TempDir dir;
    GifImage a, b, c;
    a.controlBefore = 5;
    // This frame ends at column 2 + 4 = 6 and row 3 + 4 = 7. No control block is written for it or
    // for the third, so all three frames carry the 50 ms of the first.
    b.left = 2, b.top = 3, b.color = 3;
    c.width = 6;
    WriteBytes(dir.File("three.gif"), MakeGif({a, b, c}, 10, 10));
    CFODrawImageGIF gif;
    ASSERT_TRUE(gif.LoadFile(dir.Path("three.gif")));
    gif.SetName(u"three.gif");
    const std::vector<BYTE> bytes = Store(gif);

    CFODrawImageGIF big;
    GifImage wide;
    wide.width = 100, wide.height = 100;
    WriteBytes(dir.File("big.gif"), MakeGif({wide}, 100, 100));
    ASSERT_TRUE(big.LoadFile(dir.Path("big.gif")));
    // Reading a record replaces frames and name, but the canvas only grows: the 100 x 100 of the
    // earlier picture stays, while the fresh picture below takes 6 x 7 from the frames.
    Load(big, bytes);
    ASSERT_EQ(big.GetFrameCount(), 3);
    EXPECT_EQ(big.GetCanvasWidth(), 100);
    EXPECT_EQ(big.GetCanvasHeight(), 100);
    EXPECT_EQ(big.GetName(), CString(u"three.gif"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(big.GetFrameDelay(i), 50);
        EXPECT_EQ(big.GetFrameLeft(i), gif.GetFrameLeft(i));
        EXPECT_EQ(big.GetFrameTransparent(i), -1);
        EXPECT_EQ(ScreenColor(big.GetFrameBitmap(i), 2, 2), ScreenColor(gif.GetFrameBitmap(i), 2, 2));
    }
    CFODrawImageGIF fresh;
    Load(fresh, bytes);
    EXPECT_EQ(fresh.GetCanvasWidth(), 6);
    EXPECT_EQ(fresh.GetCanvasHeight(), 7);

    // A broken record changes nothing.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 30);
    EXPECT_THROW(Load(fresh, cut), CArchiveException);
    EXPECT_EQ(fresh.GetFrameCount(), 3);
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        // A record written by hand: the id, the name and the frame count, here negative.
        ar << DWORD(0) << CString(u"x") << LONG(-1);
        ar.Close();
    }
    EXPECT_THROW(Load(fresh, mem.GetBytes()), CArchiveException);
    CMemFile many;
    {
        CArchive ar(&many, CArchive::store);
        // A huge count with no frame behind it must also end in an archive exception.
        ar << DWORD(0) << CString(u"x") << LONG(0x7FFFFFFF);
        ar.Close();
    }
    EXPECT_THROW(Load(fresh, many.GetBytes()), CArchiveException);
    // After three failed reads the frames and the name are still those of the last good record, so
    // a record takes effect as a whole or not at all.
    EXPECT_EQ(fresh.GetFrameCount(), 3);
    EXPECT_EQ(fresh.GetName(), CString(u"three.gif"));
}

TEST(FODrawImageGIF, FromResources)
{
    const std::vector<BYTE> bytes = MakeGif({GifImage{}}, 4, 4);
    FORegisterResource(u"GIF", 900, bytes.data(), bytes.size());
    CFODrawImageGIF gif;
    ASSERT_TRUE(gif.LoadResource(900, u"GIF"));
    EXPECT_EQ(gif.GetFrameCount(), 1);
    // Nothing is registered under 901, and the load reports that by its result.
    EXPECT_FALSE(gif.LoadResource(901, u"GIF"));
}

// ---------------------------------------------------------------------------------------
// MNG

TEST(FODrawImageMNG, FrameDelaysFromTheTickRate)
{
    TempDir dir;
    const QRgb colors[5] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9), qRgb(200, 100, 0)};
    std::vector<BYTE> mng = MngStart(50);
    Append(mng, PngChunks(colors[0]));  // before any FRAM: 100 ms
    Fram(mng, 10);                      // 10 ticks at 50 a second: 200 ms
    Append(mng, PngChunks(colors[1]));
    // A chunk without timing or image between two frames: the 200 ms set before it must still hold
    // for the frame after it.
    Chunk(mng, "BACK", {0, 0, 0, 0, 0, 0});
    Append(mng, PngChunks(colors[2]));
    Fram(mng, 0);  // 0 ticks: 1000 ms
    Append(mng, PngChunks(colors[3]));
    Append(mng, PngChunks(colors[4]));
    Chunk(mng, "MEND", {});
    WriteBytes(dir.File("a.mng"), mng);

    CFODrawImageMNG pic;
    ASSERT_TRUE(pic.LoadFile(dir.Path("a.mng")));
    ASSERT_EQ(pic.GetStoredFrameCount(), 5);
    // The five images are kept, yet the picture presents itself as a still one: one frame, and a
    // frame delay of 0 even for index 2. The stored frames have their own count and delay calls.
    EXPECT_EQ(pic.GetFrameCount(), 1);
    const int delays[5] = {100, 200, 200, 1000, 1000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pic.GetStoredFrameDelay(i), delays[i]) << i;
    EXPECT_EQ(pic.GetFrameBitmap(3)->GetPixelColor(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(pic.GetBitmap()->GetPixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pic.GetFrameDelay(2), 0);

    // Stored and read back with its frames.
    pic.SetImageId(4);
    CFODrawImageMNG back;
    Load(back, Store(pic));
    ASSERT_EQ(back.GetStoredFrameCount(), 5);
    EXPECT_EQ(back.GetStoredFrameDelay(1), 200);
    // The corner opposite the origin of a 3 x 2 image, in the last frame, so the whole record must
    // have been read in step.
    EXPECT_EQ(back.GetFrameBitmap(4)->GetPixelColor(2, 1), RGB(200, 100, 0));
    EXPECT_EQ(back.GetImageId(), 4u);

    FORegisterResource(u"MNG", 77, mng.data(), mng.size());
    CFODrawImageMNG fromResource;
    EXPECT_TRUE(fromResource.LoadResource(77, u"MNG"));
    EXPECT_EQ(fromResource.GetStoredFrameCount(), 5);
}

TEST(FODrawImageMNG, TickRateOfZeroCountsMilliseconds)
{
    TempDir dir;
    std::vector<BYTE> mng = MngStart(0);
    // With a rate of 0 there is nothing to divide by, and the 40 ticks are taken as 40 ms.
    Fram(mng, 40);
    Append(mng, PngChunks(qRgb(1, 2, 3)));
    Fram(mng, 0x7FFFFFFF);  // large delays do not overflow
    Append(mng, PngChunks(qRgb(1, 2, 3)));
    Chunk(mng, "MEND", {});
    WriteBytes(dir.File("z.mng"), mng);
    CFODrawImageMNG pic;
    ASSERT_TRUE(pic.LoadFile(dir.Path("z.mng")));
    EXPECT_EQ(pic.GetStoredFrameDelay(0), 40);
    EXPECT_GT(pic.GetStoredFrameDelay(1), 0);
}

TEST(FODrawImageMNG, BrokenStreams)
{
    TempDir dir;
    std::vector<BYTE> oneFrame = MngStart(1000);
    Append(oneFrame, PngChunks(qRgb(1, 2, 3)));
    std::vector<BYTE> noEnd = oneFrame;
    std::vector<BYTE> longChunk = oneFrame;
    Chunk(longChunk, "TERM", {});
    // The last chunk is empty and 12 bytes long, so this is the top byte of its length, which
    // becomes 0x70000000.
    longChunk[longChunk.size() - 12] = 0x70;  // its length: far past the data
    std::vector<BYTE> brokenPng = MngStart(1000);
    std::vector<BYTE> png = PngChunks(qRgb(1, 2, 3));
    // The end is moved back by one to leave out the zero that closes the string literal. The byte
    // changed is the third of the compressed data, so the chunk framing stays readable and the
    // image itself fails.
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, png.end());
    *(idat + 6) ^= 0xFF;
    Append(brokenPng, png);
    Chunk(brokenPng, "MEND", {});
    std::vector<BYTE> shortFram = MngStart(1000);
    // Seven bytes hold the six leading ones and a single byte of the four-byte delay. The chunk is
    // passed over and the image after it still loads.
    Chunk(shortFram, "FRAM", {1, 0, 2, 0, 0, 0, 0});  // the delay would run past the data
    Append(shortFram, PngChunks(qRgb(1, 2, 3)));
    Chunk(shortFram, "MEND", {});
    std::vector<BYTE> wrongSignature = oneFrame;
    wrongSignature[1] = 'P';
    const struct { const char* name; std::vector<BYTE> bytes; bool ok; int frames; } cases[] = {
        {"no MEND", noEnd, false, 1},
        {"chunk past the end", longChunk, false, 1},
        {"broken embedded image", brokenPng, false, 0},
        {"short FRAM", shortFram, true, 1},
        {"PNG signature", wrongSignature, false, 0},
        {"signature only", std::vector<BYTE>(oneFrame.begin(), oneFrame.begin() + 8), false, 0},
        {"empty", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("bad.mng"), c.bytes);
        CFODrawImageMNG pic;
        EXPECT_EQ(bool(pic.LoadFile(dir.Path("bad.mng"))), c.ok);
        EXPECT_EQ(pic.GetStoredFrameCount(), c.frames);
        if (c.frames == 1) {
            // The default of 100 ms holds here at 1000 ticks a second as it does at 50 in the test
            // above, so it does not depend on the rate.
            EXPECT_EQ(pic.GetStoredFrameDelay(0), 100);
        }
    }
}

TEST(FODrawImageMNG, FrameBitmapsReferencedTwiceAreRefused)
{
    CFOBitmap shared;
    ASSERT_TRUE(shared.Create(2, 2, 24, FALSE));
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        // The start of a record by hand: id 1, a name and two frames. Each frame is a bitmap
        // object followed by its delay.
        ar << DWORD(1) << CString(u"m") << LONG(2);
        ar.WriteObject(&shared);
        ar << LONG(5);
        // The archive recognises an object it has already written and stores a reference, so on
        // reading both frames would get the same bitmap.
        ar.WriteObject(&shared);  // a back reference to the first
        ar << LONG(6);
        ar.Close();
    }
    CFODrawImageMNG pic;
    EXPECT_THROW(Load(pic, mem.GetBytes()), CArchiveException);
    // The refusal leaves the new picture as it was: no frames, and id 0 although the record states
    // 1 before the frames.
    EXPECT_EQ(pic.GetStoredFrameCount(), 0);
    EXPECT_EQ(pic.GetImageId(), 0u);
}
