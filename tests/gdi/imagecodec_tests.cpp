// Reading picture files: formats by content, and sizes stated by the header bounded before
// anything is decoded.
#include "gdiplus.h"
#include "imagecodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "../support/allocation_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = QByteArray;

void Le16(Bytes& b, int at, unsigned v) { b[at] = char(v), b[at + 1] = char(v >> 8); }
void Le32(Bytes& b, int at, unsigned v) { Le16(b, at, v & 0xFFFF), Le16(b, at + 2, v >> 16); }
void Be16(Bytes& b, int at, unsigned v) { b[at] = char(v >> 8), b[at + 1] = char(v); }
void Be32(Bytes& b, int at, unsigned v) { Be16(b, at, v >> 16), Be16(b, at + 2, v & 0xFFFF); }

uint32_t Crc32(const char* p, int n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        c ^= uint8_t(p[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

Bytes Encoded(const char* format, int w = 5, int h = 3)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(10, 120, 230));
    Bytes out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format));
    return out;
}

// A PNG whose header states the size (rows of a 5 x 3 picture follow).
Bytes PngStating(unsigned w, unsigned h)
{
    Bytes png = Encoded("PNG");
    Be32(png, 16, w);
    Be32(png, 20, h);
    Be32(png, 29, Crc32(png.constData() + 12, 17));
    return png;
}

// A JPEG whose frame header states the size.
Bytes JpegStating(unsigned w, unsigned h)
{
    Bytes jpg = Encoded("JPEG");
    const int sof = int(jpg.indexOf(QByteArrayLiteral("\xFF\xC0")));
    EXPECT_GT(sof, 0);
    Be16(jpg, sof + 5, h);
    Be16(jpg, sof + 7, w);
    return jpg;
}

// A 24-bit BMP header stating the size, with one row of pixels.
Bytes BmpStating(unsigned w, unsigned h)
{
    Bytes b(54 + 16, '\0');
    b[0] = 'B', b[1] = 'M';
    Le32(b, 2, unsigned(b.size()));
    Le32(b, 10, 54);
    Le32(b, 14, 40);
    Le32(b, 18, w);
    Le32(b, 22, h);
    Le16(b, 26, 1);
    Le16(b, 28, 24);
    return b;
}

// A greyscale TIFF of one strip stating the size.
Bytes TiffStating(unsigned w, unsigned h)
{
    struct Entry { unsigned tag, type, value; };  // type 3 SHORT, 4 LONG
    const Entry entries[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                             {273, 4, 0}, {277, 3, 1}, {278, 4, h}, {279, 4, 1}};
    const int n = int(std::size(entries));
    Bytes b(8 + 2 + 12 * n + 4 + 1, '\0');
    b[0] = 'I', b[1] = 'I';
    Le16(b, 2, 42);
    Le32(b, 4, 8);
    Le16(b, 8, unsigned(n));
    for (int i = 0; i < n; ++i) {
        const int at = 10 + 12 * i;
        const unsigned value = entries[i].tag == 273 ? unsigned(b.size() - 1) : entries[i].value;
        Le16(b, at, entries[i].tag);
        Le16(b, at + 2, entries[i].type);
        Le32(b, at + 4, 1);
        if (entries[i].type == 3)
            Le16(b, at + 8, value);
        else
            Le32(b, at + 8, value);
    }
    return b;
}

// A GIF whose screen states the size, with frames of one pixel.
Bytes GifStating(unsigned w, unsigned h, int frames)
{
    Bytes b("GIF89a");
    b.append(7, '\0');
    Le16(b, 6, w);
    Le16(b, 8, h);
    b[10] = char(0x80);  // a table of two colours
    b.append("\0\0\0\xFF\xFF\xFF", 6);
    for (int i = 0; i < frames; ++i) {
        // Image at (0, 0) of 1 x 1; codes of 3 bits: clear, 0, end.
        b.append("\x2C\0\0\0\0\x01\0\x01\0\0", 10);
        b.append("\x02\x02\x44\x01\0", 5);
    }
    b.append('\x3B');
    return b;
}

// An MNG stating a 65535 x 65535 canvas, holding one PNG frame that states the size.
Bytes MngStating(unsigned w, unsigned h)
{
    Bytes m("\x8AMNG\r\n\x1A\n", 8);
    Bytes mhdr(4 + 4 + 28 + 4, '\0');
    Be32(mhdr, 0, 28);
    mhdr.replace(4, 4, "MHDR");
    Be32(mhdr, 8, 65535);
    Be32(mhdr, 12, 65535);
    Be32(mhdr, 16, 1000);
    Be32(mhdr, 36, Crc32(mhdr.constData() + 4, 32));
    m += mhdr;
    m += PngStating(w, h).mid(8);  // the frame, IHDR to IEND
    m.append("\0\0\0\0MEND\x21\x20\xF7\xD5", 12);
    return m;
}

// A 2 x 2 24-bit TGA and a 1-bit PCX: the kit's own decoders read these.
Bytes Tga()
{
    Bytes b(18 + 12, '\0');
    b[2] = 2;
    Le16(b, 12, 2);
    Le16(b, 14, 2);
    b[16] = 24;
    return b;
}

Bytes Pcx()
{
    Bytes b(128 + 2, '\0');
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 1;
    Le16(b, 8, 7);
    b[65] = 1;
    Le16(b, 66, 1);
    b[128] = char(0xC1), b[129] = char(0xAA);
    return b;
}

// A chunk of the given type and stated length holding only the given data (and its CRC when
// the length is right), before IEND.
Bytes PngWithChunk(const char* type, unsigned nStated, const Bytes& data)
{
    Bytes png = Encoded("PNG");
    Bytes chunk(8, '\0');
    Be32(chunk, 0, nStated);
    chunk.replace(4, 4, type);
    chunk += data;
    if (nStated == unsigned(data.size())) {
        chunk.append(4, '\0');
        Be32(chunk, int(chunk.size()) - 4, Crc32(chunk.constData() + 4, 4 + int(data.size())));
    }
    png.insert(png.size() - 12, chunk);
    return png;
}

// The first segment after the start of the image states a length past the end.
Bytes JpegWithLongSegment()
{
    Bytes jpg = Encoded("JPEG");
    Be16(jpg, 4, 0xFFFF);
    return jpg;
}

// The image data's sub-block states more bytes than follow.
Bytes GifWithLongBlock()
{
    Bytes gif = GifStating(5, 3, 1);
    const int at = int(gif.indexOf(QByteArrayLiteral("\x02\x02\x44")));
    EXPECT_GT(at, 0);
    gif[at + 1] = char(0xF0);
    return gif;
}

// The strip's byte count reaches past the end.
Bytes TiffWithLongStrip()
{
    Bytes tif = TiffStating(5, 3);
    for (int at = 10; at + 12 <= tif.size(); at += 12)
        if (uint8_t(tif[at]) == (279 & 0xFF) && uint8_t(tif[at + 1]) == (279 >> 8))
            Le32(tif, at + 8, 1000000);
    return tif;
}

// The TIFF above of 1 x 1 with the entry of a tag changed: its type, count and value.
Bytes TiffWithEntry(unsigned tag, unsigned type, unsigned count, unsigned value)
{
    Bytes tif = TiffStating(1, 1);
    for (int at = 10; at + 12 <= tif.size(); at += 12)
        if (uint8_t(tif[at]) == (tag & 0xFF) && uint8_t(tif[at + 1]) == (tag >> 8)) {
            Le16(tif, at + 2, type);
            Le32(tif, at + 4, count);
            Le32(tif, at + 8, value);
        }
    return tif;
}

// The TIFF above with a word of its header or directory changed (4 bytes; 2 at byte 8).
Bytes TiffWith(int at, unsigned value)
{
    Bytes tif = TiffStating(1, 1);
    if (at == 8)
        Le16(tif, at, value);
    else
        Le32(tif, at, value);
    return tif;
}

void Write(const QString& path, const Bytes& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// A page of one colour packs far: the TIFF written of it reads back whole, the bytes its page
// can fill counted at the rate of its compression (deflate).
TEST(ImageCodecs, APlainPageWrittenAsTiffReadsBack)
{
    QImage page(1200, 1200, QImage::Format_RGB32);
    page.fill(qRgb(255, 255, 255));
    page.setPixel(7, 9, qRgb(0, 0, 0));
    std::string bytes;
    ASSERT_TRUE(GdiEncodeImageFile(page, CString("plain.tif"), nullptr, -1, bytes));
    std::vector<QImage> frames;
    CString error;
    ASSERT_TRUE(GdiLoadImageFramesFromData(bytes.data(), bytes.size(), frames, &error))
        << error.ToUtf8() << ", " << bytes.size() << " bytes";
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].convertToFormat(QImage::Format_RGB32), page);
}

// A TIFF page is refused before decoding when its stored bytes, expanded at most as far as its
// way of compressing can, cannot fill the pixels it states; a page just within that is left to
// the decoder.
TEST(ImageCodecs, TiffPagesAreMeasuredAtTheirCompressionsMostExpansion)
{
    const struct {
        unsigned nCompression;
        unsigned nMost;  // bytes one stored byte may become
    } cases[] = {{1, 1}, {32773, 128}, {8, 1032}, {32946, 1032}, {5, 2731}, {7, 1024}, {4, 65536}, {3, 65536}};
    for (const auto& c : cases) {
        for (const unsigned nWidth : {c.nMost, c.nMost + 1}) {
            SCOPED_TRACE(testing::Message() << "compression " << c.nCompression << ", " << nWidth << " pixels");
            // Eight bits a pixel, one row, one stored byte.
            Bytes tif = TiffStating(nWidth, 1);
            for (int at = 10; at + 12 <= tif.size(); at += 12)
                if (uint8_t(tif[at]) == (259 & 0xFF) && uint8_t(tif[at + 1]) == (259 >> 8))
                    Le16(tif, at + 8, c.nCompression);
            std::vector<QImage> frames;
            CString error;
            GdiLoadImageFramesFromData(tif.constData(), std::size_t(tif.size()), frames, &error);
            const std::string text = error.ToUtf8();
            const std::string refusal = "page 1 states " + std::to_string(nWidth) + " x 1 pixels, more than its 1 stored bytes can hold";
            if (nWidth > c.nMost)
                EXPECT_NE(text.find(refusal), std::string::npos) << text;
            else
                EXPECT_EQ(text.find("stored bytes"), std::string::npos) << text;
        }
    }
}

TEST(ImageCodecs, FilesReadByContentWithinTheirStatedSize)
{
    const struct {
        const char* name;
        std::function<Bytes()> bytes;  // nothing is written for a null function
        int frames;                     // frames read; 0 for a refusal
        const char* reason;             // part of the error
    } cases[] = {
        {"picture.png", [] { return Encoded("PNG"); }, 1, ""},
        {"picture.jpg", [] { return Encoded("JPEG"); }, 1, ""},
        {"picture.bmp", [] { return Encoded("BMP"); }, 1, ""},
        {"picture.gif", [] { return GifStating(5, 3, 1); }, 1, ""},
        {"picture.tif", [] { return Encoded("TIFF"); }, 1, ""},
        {"png-named.tga", [] { return Encoded("PNG"); }, 1, ""},
        {"three-frames.gif", [] { return GifStating(5, 3, 3); }, 3, ""},
        // Formats the layer leaves to the kit's own decoders.
        {"frame.mng", [] { return MngStating(20000, 20000); }, 0, "not a BMP, JPEG, PNG, TIFF or GIF picture"},
        {"mng-named.png", [] { return MngStating(5, 3); }, 0, "not a BMP, JPEG, PNG, TIFF or GIF picture"},
        {"picture.tga", Tga, 0, "not a BMP, JPEG, PNG, TIFF or GIF picture"},
        {"picture.pcx", Pcx, 0, "not a BMP, JPEG, PNG, TIFF or GIF picture"},
        {"empty.png", [] { return Bytes(); }, 0, "not a BMP, JPEG, PNG, TIFF or GIF picture"},
        {"missing.png", nullptr, 0, "missing.png: "},
        // Headers stating more than one picture may take.
        {"huge.png", [] { return PngStating(20000, 20000); }, 0, "20000 x 20000 pixels, more than 256 MB"},
        {"wide.png", [] { return PngStating(1u << 30, 1); }, 0, "the picture states no size"},
        {"huge.jpg", [] { return JpegStating(30000, 30000); }, 0, "30000 x 30000 pixels, more than 256 MB"},
        {"huge.bmp", [] { return BmpStating(30000, 30000); }, 0, "the picture states no size"},
        {"huge.tif", [] { return TiffStating(50000, 50000); }, 0, "50000 x 50000 pixels, more than 256 MB"},
        {"tiny-huge.tif", [] { return TiffStating(60000, 60000); }, 0, "60000 x 60000 pixels, more than 256 MB"},
        // Within the budget, but more than the file's one stored byte can fill.
        {"unfillable.tif", [] { return TiffStating(8000, 8000); }, 0,
         "page 1 states 8000 x 8000 pixels, more than its 1 stored bytes can hold"},
        {"huge.gif", [] { return GifStating(20000, 20000, 1); }, 0, "20000 x 20000 pixels, more than 256 MB"},
        {"frames.gif", [] { return GifStating(4000, 4000, 9); }, 0, "9 frames of more than 512 MB together"},
        // Lengths stated inside the file past its end: refused before a decoder reads them.
        {"short-text.png", [] { return PngWithChunk("tEXt", 4, Bytes("a\0bc", 4)); }, 1, ""},
        {"long-text.png", [] { return PngWithChunk("tEXt", 889u << 20, Bytes("a\0bc", 4)); }, 0,
         "the chunk tEXt at byte "},
        {"negative-chunk.png", [] { return PngWithChunk("zTXt", 0xFFFFFFF0u, ""); }, 0, "states 4294967280 bytes, more than"},
        {"long-segment.jpg", JpegWithLongSegment, 0, "the segment FFE0 at byte 2 states 65535 bytes"},
        {"long-block.gif", GifWithLongBlock, 0, "the image data at byte 19 runs past the end of the file"},
        {"long-strip.tif", TiffWithLongStrip, 0, "strip 1 of page 1 states 1000000 bytes"},
        {"circle.tif", [] { return TiffWith(10 + 12 * 9, 8); }, 0, "the pages of the file go round in a circle"},
        {"far-page.tif", [] { return TiffWith(4, 5000); }, 0, "page 1 starts at byte 5000, past the end of the file"},
        {"long-directory.tif", [] { return TiffWith(8, 500); }, 0,
         "the directory of page 1 runs past the end of the file"},
        {"far-width.tif", [] { return TiffWithEntry(256, 4, 2, 5000); }, 0,
         "a value of page 1 lies past the end of the file"},
        {"byte-strips.tif", [] { return TiffWithEntry(273, 1, 1, 0); }, 0, "page 1 states strips of an unknown kind"},
        {"far-strip-table.tif", [] { return TiffWithEntry(279, 4, 5, 5000); }, 0,
         "the strip table of page 1 runs past the end of the file"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.bytes)
            Write(path, c.bytes());
        const CString file(path.toStdString());
        std::vector<QImage> frames(1);
        CString error;
        LargestAllocationProbe probe;
        const BOOL ok = GdiLoadImageFrames(file, frames, &error);
        // Small files stating large pictures take no more than the decoders' fixed buffers.
        if (LargestAllocationProbe::Available()) {
            EXPECT_LE(probe.Bytes(), std::size_t(16) << 20);
        }
        ASSERT_EQ(ok, c.frames > 0) << error.ToUtf8();
        ASSERT_EQ(int(frames.size()), c.frames);
        Gdiplus::Bitmap bitmap(file);
        if (c.frames) {
            EXPECT_EQ(frames[0].size(), QSize(5, 3));
            EXPECT_EQ(frames[0].format(), QImage::Format_ARGB32);
            EXPECT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
            continue;
        }
        const std::string text = error.ToUtf8();
        EXPECT_EQ(text.rfind(path.toStdString() + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(bitmap.GetLastStatus(), c.bytes ? Gdiplus::UnknownImageFormat : Gdiplus::FileNotFound);
    }
}

namespace {

// Frames written one at a time: a TIFF has each as a page at once, a GIF gets them at Close;
// a whole resolution stored as rounded dots per metre comes back whole.
TEST(GdiMultiFrameFile, FramesComeOneByOne)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int nWantFrames;
        bool bDpi;
    };
    const Case cases[] = {{"pages.tif", 3, true}, {"anim.gif", 3, false}, {"one.png", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString strFile = CString::FromUtf8(dir.filePath(QString::fromLatin1(c.name)).toStdString());
        GdiMultiFrameFile file;
        ASSERT_TRUE(file.Open(strFile.GetString()));
        for (int i = 0; i < 3; ++i) {
            QImage img(8 + i, 6, QImage::Format_ARGB32);
            img.fill(qRgb(40 * i, 100, 200));
            img.setDotsPerMeterX(5669);  // 144 dpi, rounded
            img.setDotsPerMeterY(5669);
            ASSERT_TRUE(file.AddFrame(img));
        }
        EXPECT_EQ(file.GetFrameCount(), 3);
        ASSERT_TRUE(file.Close());
        EXPECT_FALSE(file.Close());
        std::vector<QImage> frames;
        ASSERT_TRUE(GdiLoadImageFrames(strFile.GetString(), frames));
        ASSERT_EQ(static_cast<int>(frames.size()), c.nWantFrames);
        if (c.bDpi) {
            EXPECT_EQ(qRound(frames.back().dotsPerMeterX() * 0.0254), 144);
        }
    }
    // Nothing added, an unknown type, a folder that is not there.
    GdiMultiFrameFile empty;
    ASSERT_TRUE(empty.Open(CString::FromUtf8(dir.filePath(QStringLiteral("none.tif")).toStdString()).GetString()));
    EXPECT_FALSE(empty.Close());
    GdiMultiFrameFile unknown;
    EXPECT_FALSE(unknown.Open(u"x.webp"));
    GdiMultiFrameFile missing;
    EXPECT_FALSE(missing.Open(CString::FromUtf8(dir.filePath(QStringLiteral("no/such.tif")).toStdString()).GetString()));
}

// A picture that cannot be saved says why, whether written at once or frame by frame, and the
// file that was there stays as it was, with nothing left beside it.
TEST(GdiMultiFrameFile, EachRefusedSaveSaysWhyAndKeepsTheOldFile)
{
    enum Target { readOnly, missingFolder, plain };
    struct Row {
        const char* name;
        Target target;
        bool bNullImage;
        const char16_t* reason;
    } const rows[] = {
        {"a.png", readOnly, false, u"Permission denied"},
        {"a.jpg", readOnly, false, u"Permission denied"},
        {"a.bmp", readOnly, false, u"Permission denied"},
        {"a.tif", readOnly, false, u"Permission denied"},
        {"a.gif", readOnly, false, u"Permission denied"},
        {"a.png", missingFolder, false, u"No such file or directory"},
        {"a.tif", missingFolder, false, u"No such file or directory"},
        {"a.gif", missingFolder, false, u"No such file or directory"},
        {"a.webp", plain, false, u"no encoder for the format"},
        {"a.png", plain, true, u"no image or no file name"},
    };
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(qRgb(200, 30, 90));
    for (const Row& row : rows) {
        for (const bool bFrames : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << " " << row.target << (bFrames ? " frame by frame" : " at once"));
            QTemporaryDir dir;
            const QString path = dir.filePath(row.target == missingFolder ? QStringLiteral("no/") + row.name
                                                                          : QString::fromLatin1(row.name));
            if (row.target == readOnly) {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old");
                old.close();
                ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
            const CString strFile = CString::FromUtf8(path.toStdString());
            const QImage picture = row.bNullImage ? QImage() : image;
            CString strReason;
            if (!bFrames) {
                EXPECT_FALSE(GdiSaveImageFile(picture, strFile.GetString(), nullptr, -1, &strReason));
                EXPECT_EQ(strReason, CString(row.reason));
            } else {
                GdiMultiFrameFile file;
                // A folder that is not there or a type without encoder is refused at the open.
                const bool bOpens = row.target != missingFolder && row.reason != std::u16string_view(u"no encoder for the format");
                ASSERT_EQ(bool(file.Open(strFile.GetString())), bOpens);
                if (bOpens) {
                    EXPECT_EQ(bool(file.AddFrame(picture)), !row.bNullImage);
                    EXPECT_FALSE(file.Close(&strReason));
                    if (!row.bNullImage)
                        EXPECT_EQ(strReason, CString(row.reason));
                }
            }
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
            if (row.target == readOnly) {
                EXPECT_EQ(left, QStringList{QString::fromLatin1(row.name)});
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::ReadOnly));
                EXPECT_EQ(old.readAll(), QByteArray("old"));
            } else {
                EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
            }
        }
    }
}

}  // namespace
