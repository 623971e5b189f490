// The flat GDI+ calls over Qt's image reader.
#include "gdipflat.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

namespace Gdiplus {

struct GpImage {
    QImage image;
};

namespace {

std::mutex g_formatsMutex;
// Unset means the decoders come from the reader's own list. A set but empty vector is different:
// it gives an empty decoder list.
std::optional<std::vector<std::string>> g_formats;

// GDI+'s decoders in its order, with the reader's names each stands for.
struct KnownDecoder {
    const char16_t* pszDescription;
    const char16_t* pszExtensions;
    const char16_t* pszMime;
    std::vector<std::string> names;
};
// The table's order becomes the order of the decoder list, and so decides the index that goes into
// each known decoder's Clsid. Built on first use and shared after that.
const std::vector<KnownDecoder>& KnownDecoders()
{
    static const std::vector<KnownDecoder> known = {
        {u"BMP", u"*.BMP;*.DIB", u"image/bmp", {"bmp", "dib"}},
        {u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", {"jpg", "jpeg", "jpe", "jfif"}},
        {u"GIF", u"*.GIF", u"image/gif", {"gif"}},
        {u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", {"tif", "tiff"}},
        {u"PNG", u"*.PNG", u"image/png", {"png"}},
        {u"ICO", u"*.ICO", u"image/x-icon", {"ico"}},
    };
    return known;
}

struct Decoder {
    std::u16string name, description, extensions, mime;
};

// Works in two passes: first the known decoders that have at least one supported name, in table
// order, then the formats no known decoder claimed. For "png", "jpg", "jpeg", "webp" the result is
// JPEG, PNG, WEBP.
std::vector<Decoder> CurrentDecoders()
{
    std::vector<std::string> formats;
    {
        std::lock_guard<std::mutex> lock(g_formatsMutex);
        if (g_formats)
            formats = *g_formats;
    }
    if (formats.empty() && !g_formats) {
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            formats.push_back(f.toLower().toStdString());
    }
    std::vector<Decoder> out;
    std::vector<bool> used(formats.size(), false);
    for (const KnownDecoder& k : KnownDecoders()) {
        bool bAny = false;
        // The loop goes on after the first match, so that each alias of the decoder is marked as
        // used and does not come back as a format of its own below.
        for (size_t i = 0; i < formats.size(); ++i)
            if (std::find(k.names.begin(), k.names.end(), formats[i]) != k.names.end())
                bAny = used[i] = true;
        if (bAny)
            out.push_back({u"Built-in " + std::u16string(k.pszDescription) + u" Codec", k.pszDescription, k.pszExtensions, k.pszMime});
    }
    // Formats GDI+ does not know keep their own name.
    for (size_t i = 0; i < formats.size(); ++i) {
        if (used[i] || formats[i].empty())
            continue;
        const QString q = QString::fromStdString(formats[i]);
        const std::u16string upper = q.toUpper().toStdU16String();
        const std::u16string ext = u"*." + upper;
        // A name listed twice gives the same extension text, so the second one is dropped here.
        if (std::any_of(out.begin(), out.end(), [&](const Decoder& d) { return d.extensions == ext; }))
            continue;
        out.push_back({u"Built-in " + upper + u" Codec", upper, ext, u"image/" + q.toStdU16String()});
    }
    return out;
}

// Size with the terminating null: "BMP" takes (3 + 1) * 2 = 8 bytes.
size_t TextBytes(const std::u16string& s) { return (s.size() + 1) * sizeof(char16_t); }

}  // namespace

Status GdipCreateBitmapFromScan0(int nWidth, int nHeight, int, PixelFormat, BYTE*, GpBitmap** ppBitmap)
{
    if (!ppBitmap)
        return InvalidParameter;
    *ppBitmap = nullptr;
    if (!QCoreApplication::instance())
        return GdiplusNotInitialized;
    if (nWidth <= 0 || nHeight <= 0)
        return InvalidParameter;
    // The caller owns the bitmap and gives it back through GdipDisposeImage, which deletes it as
    // the GpImage made here.
    auto* p = new GpImage{QImage(nWidth, nHeight, QImage::Format_ARGB32)};
    *ppBitmap = reinterpret_cast<GpBitmap*>(p);
    return Ok;
}

Status GdipDisposeImage(GpImage* pImage)
{
    if (!pImage)
        return InvalidParameter;
    delete pImage;
    return Ok;
}

// The byte count has to match the layout GdipGetImageDecoders writes: one record per decoder plus
// four null-terminated texts each.
Status GdipGetImageDecodersSize(UINT* pnNum, UINT* pnSize)
{
    if (!pnNum || !pnSize)
        return InvalidParameter;
    if (!QCoreApplication::instance())
        return GdiplusNotInitialized;
    const std::vector<Decoder> decoders = CurrentDecoders();
    size_t n = decoders.size() * sizeof(ImageCodecInfo);
    for (const Decoder& d : decoders)
        n += TextBytes(d.name) + TextBytes(d.description) + TextBytes(d.extensions) + TextBytes(d.mime);
    *pnNum = static_cast<UINT>(decoders.size());
    *pnSize = static_cast<UINT>(n);
    return Ok;
}

Status GdipGetImageDecoders(UINT nNum, UINT nSize, ImageCodecInfo* pDecoders)
{
    if (!pDecoders && nNum > 0)
        return InvalidParameter;
    const std::vector<Decoder> decoders = CurrentDecoders();
    UINT nNeedNum = 0, nNeedSize = 0;
    GdipGetImageDecodersSize(&nNeedNum, &nNeedSize);
    // The count must be exact, while the buffer may be larger than needed. A format list changed
    // since the caller asked for the sizes usually fails here instead of overrunning the buffer.
    if (nNum != nNeedNum || nSize < nNeedSize || decoders.size() != nNeedNum)
        return GenericError;
    // The texts start right behind the last record; put copies one there with its null, moves on
    // past it and returns where it began.
    auto* pText = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(pDecoders) + nNum * sizeof(ImageCodecInfo));
    auto put = [&pText](const std::u16string& s) {
        const char16_t* p = pText;
        std::memcpy(pText, s.c_str(), TextBytes(s));
        pText += s.size() + 1;
        return p;
    };
    for (UINT i = 0; i < nNum; ++i) {
        ImageCodecInfo& info = pDecoders[i];
        info = ImageCodecInfo();
        // A stable class identifier per format: GDI+'s decoder family with the index.
        info.Clsid.Data1 = 0x557CF400u + i;
        info.Clsid.Data2 = 0x1A04;
        info.Clsid.Data3 = 0x11D3;
        const BYTE tail[8] = {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E};
        std::memcpy(info.Clsid.Data4, tail, sizeof tail);
        info.CodecName = put(decoders[i].name);
        info.FormatDescription = put(decoders[i].description);
        info.FilenameExtension = put(decoders[i].extensions);
        info.MimeType = put(decoders[i].mime);
    }
    return Ok;
}

// Names are compared as given, and the table holds lower-case ones, so pass "png" and not "PNG".
// An empty list leaves no decoders.
void SetImageDecoderFormats(const std::vector<std::string>& formats)
{
    std::lock_guard<std::mutex> lock(g_formatsMutex);
    g_formats = formats;
}

void ResetImageDecoderFormats()
{
    std::lock_guard<std::mutex> lock(g_formatsMutex);
    g_formats.reset();
}

}  // namespace Gdiplus
