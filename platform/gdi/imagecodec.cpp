/*
 * Encodes images as BMP, JPEG, PNG, TIFF and GIF files and decodes such files back into frames.
 * Saving picks the format from the MIME type or the file extension, encodes in memory and only
 * then hands the bytes over to be written. Loading goes by the leading bytes instead of the name,
 * walks the structure of all but BMP pictures to see that stated lengths stay inside the data,
 * then lets the matching Qt reader decode frame by frame under size limits. The multi-frame writer
 * collects frames between Open and Close and produces its file at Close.
 */
#include "imagecodec.h"

#include "gdi_p.h"
#include "imageencode.h"
#include "sysfile.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

using namespace gdi;

namespace {

enum class Fmt { None, Bmp, Jpeg, Png, Tiff, Gif };

Fmt FromMime(const QString& mime)
{
    const QString m = mime.toLower();
    if (m == QLatin1String("image/bmp"))
        return Fmt::Bmp;
    if (m == QLatin1String("image/jpeg") || m == QLatin1String("image/jpg"))
        return Fmt::Jpeg;
    if (m == QLatin1String("image/png"))
        return Fmt::Png;
    if (m == QLatin1String("image/tiff"))
        return Fmt::Tiff;
    if (m == QLatin1String("image/gif"))
        return Fmt::Gif;
    return Fmt::None;
}

// Only the text after the last dot counts, in any letter case, so "scan.old.TIF" is a TIFF and a
// name without a dot has no format.
Fmt FromName(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("bmp") || ext == QLatin1String("dib"))
        return Fmt::Bmp;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") ||
        ext == QLatin1String("jfif"))
        return Fmt::Jpeg;
    if (ext == QLatin1String("png"))
        return Fmt::Png;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return Fmt::Tiff;
    if (ext == QLatin1String("gif"))
        return Fmt::Gif;
    return Fmt::None;
}

// The format the first bytes of a file show.
Fmt FromSignature(const QByteArray& head)
{
    if (head.startsWith("BM"))
        return Fmt::Bmp;
    if (head.startsWith("\xFF\xD8\xFF"))
        return Fmt::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return Fmt::Png;
    // These two signatures contain a zero byte. The literal keeps its full length of four, where a
    // plain C string would end at the zero and compare fewer bytes.
    if (head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*")))
        return Fmt::Tiff;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return Fmt::Gif;
    return Fmt::None;
}

const char* ReaderFormat(Fmt f)
{
    switch (f) {
    case Fmt::Bmp: return "bmp";
    case Fmt::Jpeg: return "jpeg";
    case Fmt::Png: return "png";
    case Fmt::Tiff: return "tiff";
    case Fmt::Gif: return "gif";
    default: return "";
    }
}

// A MIME type that is given decides alone: an unknown one yields None even when the extension is
// known. The extension counts only when the type is null or empty.
Fmt Choose(LPCTSTR file, LPCTSTR mime)
{
    if (mime && *mime)
        return FromMime(ToQ(mime));
    return FromName(ToQ(file));
}

// One frame as the next directory of the file (see GdiWriteTiffPage).
bool WriteTiffFrame(TIFF* tif, const QImage& src, int nIndex, int nPages)
{
    return GdiWriteTiffPage(tif, src, nIndex, nPages);
}

// A TIFF file made in memory: the file is then written whole in place of the target.
struct MemoryTiff {
    std::string bytes;
    // Seek does not clamp this, so it can lie past the end of bytes. Read then returns 0, and
    // Write fills the gap with zeros when it enlarges the string.
    std::size_t pos = 0;

    static tmsize_t Read(thandle_t h, void* p, tmsize_t n)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        // A read across the end is cut short: with 100 bytes and pos at 90, asking for 20 gives
        // 10.
        const std::size_t nRead = m->pos < m->bytes.size() ? std::min(std::size_t(n), m->bytes.size() - m->pos) : 0;
        std::memcpy(p, m->bytes.data() + m->pos, nRead);
        m->pos += nRead;
        return tmsize_t(nRead);
    }
    static tmsize_t Write(thandle_t h, void* p, tmsize_t n)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        if (m->pos + std::size_t(n) > m->bytes.size())
            m->bytes.resize(m->pos + std::size_t(n));
        std::memcpy(m->bytes.data() + m->pos, p, std::size_t(n));
        m->pos += std::size_t(n);
        return n;
    }
    static toff_t Seek(thandle_t h, toff_t off, int whence)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        const std::uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->bytes.size() : 0;
        m->pos = std::size_t(base + off);
        return toff_t(m->pos);
    }
    // There is nothing to release here: bytes belongs to the object, and its owner takes it after
    // TIFFClose.
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) { return toff_t(static_cast<MemoryTiff*>(h)->bytes.size()); }
    // Answering 0 declines memory mapping, which makes libtiff go through Read and Seek. A mapping
    // would not survive the moves of the growing string.
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}

    // libtiff keeps this pointer as its handle, so the object must stay at the same address until
    // TIFFClose.
    TIFF* Open() { return TIFFClientOpen("memory", "w", this, Read, Write, Seek, Close, Size, Map, Unmap); }
};

bool EncodeTiff(const std::vector<QImage>& frames, std::string& bytes)
{
    MemoryTiff memory;
    TIFF* tif = memory.Open();
    if (!tif)
        return false;
    bool ok = true;
    // A lone frame is passed with a page count of 0, several frames with their real number.
    const int nPages = frames.size() > 1 ? int(frames.size()) : 0;
    for (std::size_t i = 0; i < frames.size() && ok; ++i)
        ok = WriteTiffFrame(tif, frames[i], int(i), nPages);
    // Closing may still write through the callbacks, so bytes can be taken only afterwards. It
    // also runs after a failed frame, because it frees the handle.
    TIFFClose(tif);
    bytes = std::move(memory.bytes);
    return ok;
}

bool WriteTiff(const std::vector<QImage>& frames, const QString& file, CString* pReason)
{
    std::string bytes;
    return EncodeTiff(frames, bytes) && WriteFileReplacing(FromQ(file), bytes, pReason);
}

// giflib's output callback: UserData is the string given to EGifOpen. Returning n reports the
// whole block as written.
int GifOutput(GifFileType* gif, const GifByteType* p, int n)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(p), std::size_t(n));
    return n;
}

// The first frame sets the canvas, and later frames are stretched to its size without keeping
// their proportions. Each frame carries its own colour table; there is no global one. The contents
// of bytes count only when the result is true.
bool EncodeGif(const std::vector<QImage>& frames, int delay, std::string& bytes)
{
    if (frames.empty())
        return false;
    const int w = frames[0].width(), h = frames[0].height();
    int err = 0;
    bytes.clear();
    GifFileType* gif = EGifOpen(&bytes, GifOutput, &err);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK;
    if (ok && frames.size() > 1) {
        // Loop forever (NETSCAPE2.0 application extension).
        unsigned char app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        unsigned char loop[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof(app), app) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const QImage& frame : frames) {
        if (!ok)
            break;
        // The conversion to RGB32 drops alpha, so transparency is not carried into the GIF.
        QImage rgb = frame.convertToFormat(QImage::Format_RGB32).scaled(w, h);
        QImage idx = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        QList<QRgb> table = idx.colorTable();
        // GIF colour tables hold a power of two of entries, from 2 to 256. Five colours give bits
        // = 3 and a table of 8, whose last three entries stay black.
        int bits = 1;
        while ((1 << bits) < table.size() && bits < 8)
            ++bits;
        const int colors = 1 << bits;
        std::vector<GifColorType> pal(colors, GifColorType{0, 0, 0});
        for (int i = 0; i < int(table.size()) && i < colors; ++i)
            pal[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
        ColorMapObject* map = GifMakeMapObject(colors, pal.data());
        if (!map) {
            ok = false;
            break;
        }
        // A single picture needs no delay or disposal, so the control extension is written only
        // for animations. It has to come before the image descriptor it applies to.
        if (frames.size() > 1) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSE_DO_NOT;
            // GIF counts delays in hundredths of a second; a negative delay becomes 0.
            gcb.DelayTime = std::max(0, delay);
            gcb.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            const size_t n = EGifGCBToExtension(&gcb, ext);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
        for (int y = 0; y < h && ok; ++y)
            ok = EGifPutLine(gif, const_cast<GifPixelType*>(idx.constScanLine(y)), w) == GIF_OK;
        // giflib makes its own copy of the map for the image descriptor, so this one is freed on
        // success and failure alike.
        GifFreeMapObject(map);
    }
    // Closing writes the trailer and frees the encoder, so it runs even after an earlier failure,
    // and its own failure spoils the result.
    if (EGifCloseFile(gif, &err) != GIF_OK)
        ok = false;
    return ok;
}

bool WriteGif(const std::vector<QImage>& frames, const QString& file, int delay, CString* pReason)
{
    std::string bytes;
    return EncodeGif(frames, delay, bytes) && WriteFileReplacing(FromQ(file), bytes, pReason);
}

}  // namespace

CString GdiMimeTypeForFile(LPCTSTR lpszFileName)
{
    switch (FromName(ToQ(lpszFileName))) {
    case Fmt::Bmp: return CString(u"image/bmp");
    case Fmt::Jpeg: return CString(u"image/jpeg");
    case Fmt::Png: return CString(u"image/png");
    case Fmt::Tiff: return CString(u"image/tiff");
    case Fmt::Gif: return CString(u"image/gif");
    default: return CString();
    }
}

BOOL GdiIsEncoderAvailable(LPCTSTR lpszMimeType) { return lpszMimeType && FromMime(ToQ(lpszMimeType)) != Fmt::None; }

// Encodes one image into bytes without touching the file; the name only helps to choose the
// format. On FALSE the bytes may hold a partial encoding and must not be used. The quality affects
// JPEG alone, and the thread count is passed on for PNG alone.
BOOL GdiEncodeImageFile(const QImage& image, LPCTSTR lpszFileName, LPCTSTR lpszMimeType, int nQuality,
                        std::string& bytes, CString* pReason, int nThreads)
{
    const auto fail = [pReason](const char16_t* pszReason) {
        if (pReason)
            *pReason = pszReason;
        return FALSE;
    };
    bytes.clear();
    if (image.isNull() || !lpszFileName || !*lpszFileName)
        return fail(u"no image or no file name");
    GdiEnsureApplication();
    const Fmt f = Choose(lpszFileName, lpszMimeType);
    switch (f) {
    case Fmt::Tiff:
        if (!EncodeTiff({image}, bytes))
            return fail(u"the image cannot be encoded");
        return TRUE;
    case Fmt::Gif:
        if (!EncodeGif({image}, 0, bytes))
            return fail(u"the image cannot be encoded");
        return TRUE;
    case Fmt::None:
        return fail(u"no encoder for the format");
    case Fmt::Png:
        if (!GdiEncodePng(image, bytes, nThreads))
            return fail(u"the image cannot be encoded");
        return TRUE;
    default:
        break;
    }
    // Only BMP and JPEG get here; the other formats have returned from the switch.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, f == Fmt::Bmp ? "bmp" : "jpeg");
    // A negative quality leaves the writer's default in place, and values above 100 are cut to
    // 100.
    if (f == Fmt::Jpeg && nQuality >= 0)
        w.setQuality(std::min(nQuality, 100));
    if (!w.write(GdiSmallestOpaqueForm(image, f == Fmt::Bmp)))
        return fail(u"the image cannot be encoded");
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return TRUE;
}

BOOL GdiSaveImageFile(const QImage& image, LPCTSTR lpszFileName, LPCTSTR lpszMimeType, int nQuality, CString* pReason)
{
    // Encoded in memory, then written whole in place of the file.
    std::string bytes;
    if (!GdiEncodeImageFile(image, lpszFileName, lpszMimeType, nQuality, bytes, pReason))
        return FALSE;
    CString strReason;
    if (!WriteFileReplacing(CString(lpszFileName), bytes, &strReason)) {
        if (pReason)
            *pReason = strReason;
        return FALSE;
    }
    return TRUE;
}

BOOL GdiSaveImageFrames(const std::vector<QImage>& frames, LPCTSTR lpszFileName, LPCTSTR lpszMimeType, int nGifDelay)
{
    if (frames.empty() || !lpszFileName)
        return FALSE;
    // One null frame refuses the whole list before anything is encoded or written.
    for (const QImage& f : frames)
        if (f.isNull())
            return FALSE;
    GdiEnsureApplication();
    const Fmt f = Choose(lpszFileName, lpszMimeType);
    if (f == Fmt::Tiff)
        return WriteTiff(frames, ToQ(lpszFileName), nullptr);
    if (f == Fmt::Gif)
        return WriteGif(frames, ToQ(lpszFileName), nGifDelay, nullptr);
    // BMP, JPEG and PNG hold a single picture, so a longer list is refused rather than cut to its
    // first frame. An unknown format fails inside GdiSaveImageFile.
    return frames.size() == 1 && GdiSaveImageFile(frames[0], lpszFileName, lpszMimeType);
}

namespace {

// ---- The structure of a picture before a decoder sees it: every chunk, segment, block and
// strip lies inside the bytes there are. An empty answer: sound; otherwise what is wrong.

std::uint32_t Be32(const uchar* p) { return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]; }

// A chunk type as its four letters, "?" when they are not letters.
QString ChunkName(const QByteArray& type)
{
    // The type bytes come from the file and end up in an error message, so anything but letters is
    // replaced.
    for (char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return QStringLiteral("?");
    return QString::fromLatin1(type);
}

QString CheckPng(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const std::size_t n = std::size_t(bytes.size());
    // The chunks follow the 8-byte signature, which FromSignature has already matched.
    std::size_t at = 8;
    while (at + 8 <= n) {
        const std::uint32_t nLength = Be32(p + at);
        const QByteArray type = bytes.mid(qsizetype(at + 4), 4);
        // The stated length covers the data alone; length field, type and checksum add 12 bytes.
        // The sum is taken in 64 bits so that it cannot wrap. A chunk of 13 data bytes at byte 8
        // takes 25 and puts the next one at byte 33.
        if (nLength > 0x7FFFFFFFu || nLength + 12ull > n - at)
            return QStringLiteral("the chunk %1 at byte %2 states %3 bytes, more than the file holds")
                .arg(ChunkName(type))
                .arg(at)
                .arg(nLength);
        at += 12ull + nLength;
        if (type == "IEND")
            return {};
    }
    // Data that ends without IEND is not refused here; the decoder judges it.
    return {};
}

QString CheckJpeg(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const std::size_t n = std::size_t(bytes.size());
    // The first two bytes are the start marker. From there the loop steps over whole segments and,
    // after a scan header, byte by byte through the scan data.
    std::size_t at = 2;
    while (at + 1 < n) {
        if (p[at] != 0xFF) {
            // Entropy-coded data of a scan: up to the next marker that is not a stuffed zero
            // or a restart.
            ++at;
            continue;
        }
        const uchar marker = p[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // These markers stand alone without a length field, so only their two bytes are skipped.
        // Reading a length after them would take picture data for a size.
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return {};
        if (at + 4 > n)
            return {};
        // The length includes its own two bytes, so less than 2 is impossible. A segment at byte 2
        // that states 16 ends at 2 + 2 + 16 = 20, where the next marker is expected.
        const std::size_t nLength = std::size_t(p[at + 2]) << 8 | p[at + 3];
        if (nLength < 2 || nLength > n - at - 2)
            return QStringLiteral("the segment FF%1 at byte %2 states %3 bytes, more than the file holds")
                .arg(QString::number(marker, 16).toUpper())
                .arg(at)
                .arg(nLength);
        at += 2 + nLength;
    }
    return {};
}

QString CheckGif(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const std::size_t n = std::size_t(bytes.size());
    auto beyond = [](const char* what, std::size_t at) {
        return QStringLiteral("the %1 at byte %2 runs past the end of the file").arg(QLatin1String(what)).arg(at);
    };
    auto colourTable = [&](uchar flags, std::size_t& at) {
        if (!(flags & 0x80))
            return true;
        // The low three bits give the table size: 7 means 3 << 8 = 768 bytes for 256 colours, and
        // 0 means 6 bytes for 2. Callers must pass at no larger than n, or the subtraction below
        // would wrap.
        const std::size_t nBytes = 3u << ((flags & 7) + 1);
        if (nBytes > n - at)
            return false;
        at += nBytes;
        return true;
    };
    // Data sub-blocks up to the empty one.
    auto subBlocks = [&](std::size_t& at) {
        while (at < n) {
            const std::size_t nSize = p[at];
            // A size byte of 5 needs five more bytes after it. Because at is below n here, n - at
            // - 1 cannot wrap.
            if (nSize > n - at - 1)
                return false;
            at += 1 + nSize;
            if (nSize == 0)
                return true;
        }
        return true;  // cut short: the decoder reports a truncated file
    };
    // Header and screen descriptor take 6 + 7 bytes; shorter data is left to the decoder.
    if (n < 13)
        return {};
    std::size_t at = 13;
    if (!colourTable(p[10], at))
        return beyond("global colour table", 13);
    while (at < n) {
        const std::size_t start = at;
        switch (p[at]) {
        case 0x3B: return {};
        case 0x21:
            // Skips the introducer and the label. The comparison with n comes before subBlocks
            // because at may now lie past the end.
            at += 2;
            if (at > n || !subBlocks(at))
                return beyond("extension block", start);
            break;
        case 0x2C:
            // The descriptor is 10 bytes with its separator, and its last byte, at start + 9,
            // holds the flags of the local colour table.
            if (10 > n - at)
                return beyond("image descriptor", start);
            at += 10;
            if (!colourTable(p[start + 9], at))
                return beyond("local colour table", start);
            ++at;  // code size
            if (at > n || !subBlocks(at))
                return beyond("image data", start);
            break;
        default: return {};  // not a block: the decoder decides
        }
    }
    return {};
}

QString CheckTiff(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const std::size_t n = std::size_t(bytes.size());
    // The first letter gives the byte order for the whole file: "MM" is big-endian and "II"
    // little-endian. u16 and u32 do no range checks, so every offset has to be tested before it
    // reaches them.
    const bool bBig = p[0] == 'M';
    auto u16 = [&](std::size_t at) { return bBig ? std::uint32_t(p[at]) << 8 | p[at + 1] : std::uint32_t(p[at + 1]) << 8 | p[at]; };
    auto u32 = [&](std::size_t at) {
        return bBig ? Be32(p + at)
                    : std::uint32_t(p[at + 3]) << 24 | std::uint32_t(p[at + 2]) << 16 | std::uint32_t(p[at + 1]) << 8 | p[at];
    };
    if (n < 8)
        return {};
    std::size_t ifd = u32(4);
    // Each directory names the offset of the next, so a file could link back to an earlier page.
    // Remembering the offsets turns that into an error instead of repeated work.
    std::set<std::size_t> seen;
    // Pages beyond the limit are not examined here; LoadFramesFromDevice refuses a picture whose
    // reader counts more frames than that.
    for (int nPage = 0; ifd != 0 && nPage < GdiMaxImageFrames; ++nPage) {
        if (!seen.insert(ifd).second)
            return QStringLiteral("the pages of the file go round in a circle");
        if (ifd > n || 2 > n - ifd)
            return QStringLiteral("page %1 starts at byte %2, past the end of the file").arg(nPage + 1).arg(ifd);
        const std::size_t nEntries = u16(ifd);
        // A directory is a 2-byte entry count, 12 bytes per entry and a 4-byte offset of the next
        // one, so 10 entries take 126 bytes. Past this test the entry loop and the read of the
        // next offset stay inside the file.
        if (nEntries * 12 + 6 > n - ifd)
            return QStringLiteral("the directory of page %1 runs past the end of the file").arg(nPage + 1);
        // Offsets and byte counts of strips (273, 279) or tiles (324, 325).
        struct Values {
            std::uint32_t nType = 0, nCount = 0;
            std::size_t at = 0;
        } offsets[2], counts[2];
        // What the page states of its pixels: width, height, bits per sample, samples, compression.
        std::uint64_t nWidth = 0, nHeight = 0, nBits = 1, nSamples = 1, nCompression = 1;
        for (std::size_t i = 0; i < nEntries; ++i) {
            const std::size_t e = ifd + 2 + 12 * i;
            const std::uint32_t tag = u16(e), type = u16(e + 2), count = u32(e + 4);
            if ((tag == 256 || tag == 257 || tag == 258 || tag == 259 || tag == 277) && (type == 3 || type == 4) &&
                count >= 1) {
                // The first value: in the entry, or where it points when all of them do not fit.
                const std::uint64_t nBytes = std::uint64_t(count) * (type == 3 ? 2 : 4);
                // Values of up to 4 bytes sit in the entry itself at e + 8. Two shorts fit there;
                // three take 6 bytes and are reached through the offset stored in their place.
                const std::size_t at = nBytes <= 4 ? e + 8 : u32(e + 8);
                if (at > n || (type == 3 ? 2 : 4) > n - at)
                    return QStringLiteral("a value of page %1 lies past the end of the file").arg(nPage + 1);
                const std::uint64_t v = type == 3 ? u16(at) : u32(at);
                (tag == 256 ? nWidth : tag == 257 ? nHeight : tag == 258 ? nBits : tag == 259 ? nCompression : nSamples) = v;
            }
            Values* pV = tag == 273 ? &offsets[0] : tag == 279 ? &counts[0] : tag == 324 ? &offsets[1] : tag == 325 ? &counts[1] : nullptr;
            if (!pV)
                continue;
            if (type != 3 && type != 4)
                return QStringLiteral("page %1 states strips of an unknown kind").arg(nPage + 1);
            const std::uint64_t nBytes = std::uint64_t(count) * (type == 3 ? 2 : 4);
            pV->nType = type;
            pV->nCount = count;
            pV->at = nBytes <= 4 ? e + 8 : u32(e + 8);
            // Tables of up to 4 bytes lie in the entry, which is already known to be inside the
            // file, so only outside tables are tested. This makes the reads by value() below stay
            // in range.
            if (nBytes > 4 && (pV->at > n || nBytes > n - pV->at))
                return QStringLiteral("the strip table of page %1 runs past the end of the file").arg(nPage + 1);
        }
        std::uint64_t nStored = 0;
        for (int k = 0; k < 2; ++k) {
            // A strip needs both an offset and a byte count, so the shorter table sets how many
            // are checked. The kind a page does not use has a count of 0 and is passed over.
            const std::uint32_t nStrips = std::min(offsets[k].nCount, counts[k].nCount);
            auto value = [&](const Values& v, std::uint32_t i) {
                return std::uint64_t(v.nType == 3 ? u16(v.at + 2 * i) : u32(v.at + 4 * i));
            };
            for (std::uint32_t i = 0; i < nStrips; ++i) {
                const std::uint64_t off = value(offsets[k], i), len = value(counts[k], i);
                nStored += len;
                if (off > n || len > n - off)
                    return QStringLiteral("%1 %2 of page %3 states %4 bytes at byte %5, more than the file holds")
                        .arg(k == 0 ? QStringLiteral("strip") : QStringLiteral("tile"))
                        .arg(i + 1)
                        .arg(nPage + 1)
                        .arg(len)
                        .arg(off);
            }
        }
        // As with the other formats, no page is decoded into more than its stored bytes can fill:
        // each way of compressing expands its bytes by a most.
        const std::uint64_t nRatio = nCompression == 1                            ? 1
                                     : nCompression == 32773                      ? 128
                                     : nCompression == 8 || nCompression == 32946 ? 1032
                                     : nCompression == 5                          ? 2731
                                     : nCompression == 7                          ? 1024
                                                                                  : 65536;
        // The caps keep the products within 64 bits: a row is at most 2^24 * 64 * 64 / 8 = 2^33
        // bytes, and 2^24 rows make 2^57. Bits round up to whole bytes, so 10 pixels of 1 bit take
        // 2 bytes.
        const std::uint64_t nRowBytes = (std::min<std::uint64_t>(nWidth, 1u << 24) *
                                             std::min<std::uint64_t>(nBits, 64) * std::min<std::uint64_t>(nSamples, 64) +
                                         7) / 8;
        // Past the budget of a frame before any decoder is asked.
        if (4 * std::min<std::uint64_t>(nWidth, 1u << 24) * std::min<std::uint64_t>(nHeight, 1u << 24) >
            std::uint64_t(GdiMaxImageBytes))
            return QStringLiteral("%1 x %2 pixels, more than %3 MB").arg(nWidth).arg(nHeight).arg(GdiMaxImageBytes >> 20);
        // An uncompressed page of 100 x 50 pixels with one 8-bit sample needs 5000 bytes; with
        // 4000 stored and a ratio of 1 it is refused.
        if (nWidth > 0 && nHeight > 0 && nRowBytes * std::min<std::uint64_t>(nHeight, 1u << 24) > nStored * nRatio)
            return QStringLiteral("page %1 states %2 x %3 pixels, more than its %4 stored bytes can hold")
                .arg(nPage + 1)
                .arg(nWidth)
                .arg(nHeight)
                .arg(nStored);
        ifd = u32(ifd + 2 + 12 * nEntries);
    }
    return {};
}

QString CheckStructure(Fmt fmt, const QByteArray& bytes)
{
    switch (fmt) {
    case Fmt::Png: return CheckPng(bytes);
    case Fmt::Jpeg: return CheckJpeg(bytes);
    case Fmt::Gif: return CheckGif(bytes);
    case Fmt::Tiff: return CheckTiff(bytes);
    default: return {};
    }
}

// Every frame from an open device; name is what errors call it.
BOOL LoadFramesFromDevice(QIODevice& source, const QString& name, std::vector<QImage>& frames, CString* pstrError)
{
    // Clears the frames decoded so far, so a refusal at a later frame leaves the caller with none
    // instead of a partial list.
    auto refuse = [&](const QString& reason) {
        frames.clear();
        if (pstrError)
            *pstrError = FromQ(name + QStringLiteral(": ") + reason);
        return FALSE;
    };
    // Peeking leaves the position alone, so readAll below still gets the whole picture. Ten bytes
    // cover every signature and the GIF screen size at bytes 6 to 9.
    const QByteArray head = source.peek(10);
    const Fmt fmt = FromSignature(head);
    if (fmt == Fmt::None)
        return refuse(QStringLiteral("not a BMP, JPEG, PNG, TIFF or GIF picture"));
    // Tested before readAll, so an oversized file is not pulled into memory first.
    if (source.size() > GdiMaxFramesBytes)
        return refuse(QStringLiteral("more than %1 MB").arg(GdiMaxFramesBytes >> 20));
    QByteArray bytes = source.readAll();
    if (const QString wrong = CheckStructure(fmt, bytes); !wrong.isEmpty())
        return refuse(wrong);
    // The buffer reads from bytes without owning it, so bytes must live as long as the reader.
    // Inside the loop the same name stands for a frame's size.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // A decoder asks for no more than one frame may take.
    static const bool bLimited = [] {
        QImageReader::setAllocationLimit(int(GdiMaxImageBytes >> 20));
        return true;
    }();
    (void)bLimited;
    // Only the format's own handler reads: no plugin chosen by content or by name.
    QImageReader r(&file, ReaderFormat(fmt));
    r.setAutoDetectImageFormat(false);
    auto fail = [&](const QString& what) {
        // Without an error of its own the reader has no useful text to add, so the message is the
        // plain reason.
        if (r.error() == QImageReader::UnknownError)
            return refuse(what);
        return refuse(what + QStringLiteral(" (") + r.errorString() + QLatin1Char(')'));
    };
    // Animations advance with each read; pages of a document by jumping to the next one.
    const bool animation = r.supportsAnimation();
    // A reader that cannot count reports 0 or less, and one frame is then still tried.
    const int count = std::max(1, r.imageCount());
    if (count > GdiMaxImageFrames)
        return refuse(QStringLiteral("%1 frames, more than %2").arg(count).arg(GdiMaxImageFrames));
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !animation && !r.jumpToNextImage())
            break;
        QSize size = r.size();
        if (size.isEmpty())
            return fail(QStringLiteral("the picture states no size"));
        // GIF frames are drawn on the screen the file header states.
        if (fmt == Fmt::Gif && head.size() >= 10)
            size = size.expandedTo(QSize(uchar(head[6]) | uchar(head[7]) << 8, uchar(head[8]) | uchar(head[9]) << 8));
        // Frames are kept as ARGB32 at 4 bytes a pixel, so 1000 x 500 pixels count as 2000000
        // bytes. This is tested before read(), which would allocate them.
        const long long bytes = 4LL * size.width() * size.height();
        if (bytes > GdiMaxImageBytes)
            return refuse(QStringLiteral("%1 x %2 pixels, more than %3 MB")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(GdiMaxImageBytes >> 20));
        total += bytes;
        // Every frame of an animation is as large as its canvas: all of them count at once.
        if ((animation ? bytes * count : total) > GdiMaxFramesBytes)
            return refuse(
                QStringLiteral("%1 frames of more than %2 MB together").arg(count).arg(GdiMaxFramesBytes >> 20));
        QImage img = r.read();
        // A first frame that fails refuses the picture. A later one only ends the loop, so the
        // frames before it are returned with TRUE, for example from a file that was cut short.
        if (img.isNull()) {
            if (i == 0)
                return fail(QStringLiteral("the picture cannot be decoded"));
            break;
        }
        frames.push_back(img.convertToFormat(QImage::Format_ARGB32));
    }
    return TRUE;
}

}  // namespace

// Any earlier content of frames is dropped first, even when the call fails. A null name returns
// FALSE without an error text.
BOOL GdiLoadImageFrames(LPCTSTR lpszFileName, std::vector<QImage>& frames, CString* pstrError)
{
    frames.clear();
    if (!lpszFileName)
        return FALSE;
    GdiEnsureApplication();
    const QString name = ToQ(lpszFileName);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        if (pstrError)
            *pstrError = FromQ(name + QStringLiteral(": ") + file.errorString());
        return FALSE;
    }
    return LoadFramesFromDevice(file, name, frames, pstrError);
}

BOOL GdiLoadImageFramesFromData(const void* pData, std::size_t nSize, std::vector<QImage>& frames, CString* pstrError)
{
    frames.clear();
    // These refusals leave pstrError untouched; the ones from the decoder fill it.
    if (!pData || nSize == 0 || nSize > static_cast<std::size_t>(GdiMaxFramesBytes))
        return FALSE;
    GdiEnsureApplication();
    // Wraps the caller's memory without copying it, so pData must stay valid and unchanged during
    // the call.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return FALSE;
    return LoadFramesFromDevice(buffer, QStringLiteral("picture in memory"), frames, pstrError);
}

// ---------------------------------------------------------------------------------------
// A file of frames written one by one

struct GdiMultiFrameFile::State {
    Fmt fmt = Fmt::None;
    QString file;
    MemoryTiff memory;  // TIFF pages are made here as they come and written whole at the end
    // Non-null only for TIFF, and then it refers to memory above, so it must be closed before the
    // State goes away.
    TIFF* tif = nullptr;
    std::vector<QImage> frames;  // kept for formats written whole at the end
    int nFrames = 0;
    // Set when a TIFF page could not be written. It stays set, so AddFrame refuses further frames
    // and Close writes no file.
    bool bFailed = false;
};

GdiMultiFrameFile::GdiMultiFrameFile() = default;

// Destroying an open object finishes its file as Close does, but the result and the reason are
// lost. Call Close directly to learn of a failure.
GdiMultiFrameFile::~GdiMultiFrameFile() { Close(); }

BOOL GdiMultiFrameFile::Open(LPCTSTR lpszFileName, LPCTSTR lpszMimeType)
{
    // A file still open is completed and written first, whatever becomes of the new one.
    Close();
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    GdiEnsureApplication();
    // The State lives on the heap so that its MemoryTiff keeps its address when ownership moves to
    // m_p and later out of it in Close.
    auto p = std::make_unique<State>();
    p->fmt = Choose(lpszFileName, lpszMimeType);
    p->file = ToQ(lpszFileName);
    // The file is written at Close; a folder that is not there refuses it now.
    if (p->fmt == Fmt::None || !QFileInfo(p->file).absoluteDir().exists())
        return FALSE;
    if (p->fmt == Fmt::Tiff) {
        p->tif = p->memory.Open();
        if (!p->tif)
            return FALSE;
    }
    m_p = std::move(p);
    return TRUE;
}

BOOL GdiMultiFrameFile::AddFrame(const QImage& image)
{
    // A null image is refused without marking the file as failed, so later frames can still be
    // added.
    if (!m_p || m_p->bFailed || image.isNull())
        return FALSE;
    if (m_p->tif) {
        // The page count is not known while frames come: each frame's page tag counts 0 pages.
        if (!WriteTiffFrame(m_p->tif, image, m_p->nFrames, -1)) {
            m_p->bFailed = true;
            return FALSE;
        }
    } else {
        // These frames stay in memory until Close, which writes all of them for GIF and takes the
        // last one for the single-picture formats.
        m_p->frames.push_back(image);
    }
    ++m_p->nFrames;
    return TRUE;
}

int GdiMultiFrameFile::GetFrameCount() const { return m_p ? m_p->nFrames : 0; }

BOOL GdiMultiFrameFile::Close(CString* pReason)
{
    if (!m_p)
        return FALSE;
    // Taking the state out first leaves the object closed whatever happens next, so a second
    // Close, such as the destructor's, finds nothing and returns FALSE.
    std::unique_ptr<State> p = std::move(m_p);
    bool ok = !p->bFailed && p->nFrames > 0;
    if (p->tif) {
        // Completes the bytes in memory, so it has to come before they are written to the file. It
        // also runs for a failed file, to free the handle.
        TIFFClose(p->tif);
        // An incomplete file is never written.
        ok = ok && WriteFileReplacing(FromQ(p->file), p->memory.bytes, pReason);
    } else if (ok) {
        // The delay of 10 shows each GIF frame for a tenth of a second.
        if (p->fmt == Fmt::Gif)
            ok = WriteGif(p->frames, p->file, 10, pReason);
        else
            ok = GdiSaveImageFile(p->frames.back(), FromQ(p->file).GetString(), nullptr, -1, pReason);
    }
    return ok ? TRUE : FALSE;
}
