/*
 * Reads icon files and group-icon resources into an FOIconSet and draws one image of such a set on
 * a background colour as a 24-bit bitmap. The readers walk a directory of entries and pass each
 * image block to AddImage, which copies it and has FOSetIconImagePointers check it and record its
 * size, depth and offsets. FOBitmapFromIconSet relies on those recorded values without testing
 * bounds again, so a set has to come from the readers before it is drawn. One bad entry discards
 * the whole set. Bitmap resources take a separate route: they get a file header put in front and
 * go through SetBMPBytes.
 */
#include "bitmap/foimageicon.h"

#include "bitmap/fobitmap_p.h"
#include "picture/foimagedecoders.h"
#include "picture/foimagesource.h"
#include "picture/foresource.h"

#include "archive.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_SERIAL(CFOImageIcon, CFOBitmap, 1 | VERSIONABLE_SCHEMA)

using namespace fobmp;

namespace {

constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Icons larger than this are not icons.
constexpr DWORD kMaxIconSide = 4096;

// Lets a reader report an error and leave in a single return statement; the code is dropped when
// the caller passed no pError.
std::unique_ptr<FOIconSet> Fail(int* pError, int code)
{
    if (pError)
        *pError = code;
    return nullptr;
}

// Adds one image block to the set; the error code, or 0.
int AddImage(FOIconSet& set, const BYTE* p, std::size_t n)
{
    FOIconImage image;
    try {
        image.data.assign(p, p + n);
    } catch (const std::bad_alloc&) {
        return FOICON_NOMEMORY;
    }
    // The check runs on the copy in image.data and the offsets it stores are relative to that
    // vector, so they still hold after the image is moved into the set.
    if (!FOSetIconImagePointers(image))
        return FOICON_BADIMAGE;
    try {
        set.images.push_back(std::move(image));
    } catch (const std::bad_alloc&) {
        return FOICON_NOMEMORY;
    }
    return 0;
}

}  // namespace

BOOL FOSetIconImagePointers(FOIconImage& image)
{
    const std::vector<BYTE>& d = image.data;
    // A PNG keeps its width and height in bytes 16 to 23, high byte first, hence the shifts in
    // place of Le32; 24 bytes is the least that covers them. The bytes 00 00 01 00 give 256.
    if (d.size() >= 24 && std::memcmp(d.data(), kPngSignature, 8) == 0) {
        image.bPng = true;
        image.nWidth = (DWORD(d[16]) << 24) | (DWORD(d[17]) << 16) | (DWORD(d[18]) << 8) | d[19];
        image.nHeight = (DWORD(d[20]) << 24) | (DWORD(d[21]) << 16) | (DWORD(d[22]) << 8) | d[23];
        // A nominal depth: the PNG's own colour type is not looked at here, and
        // FOBitmapFromIconSet branches on bPng before it uses nBits.
        image.nBits = 32;
        return image.nWidth && image.nHeight && image.nWidth <= kMaxIconSide && image.nHeight <= kMaxIconSide;
    }
    if (d.size() < 40)
        return FALSE;
    const DWORD biSize = Le32(d.data());
    const LONG width = LONG(Le32(d.data() + 4)), height2 = LONG(Le32(d.data() + 8));
    const int planes = Le16(d.data() + 12), count = Le16(d.data() + 14);
    const DWORD clrUsed = Le32(d.data() + 32);
    // biHeight counts the colour rows plus the mask rows, so 64 stands for an icon of 32 rows, and
    // 1 would halve to none. Negative (top-down) heights are refused by the same test.
    if (biSize < 40 || biSize > d.size() || width <= 0 || height2 <= 1)
        return FALSE;
    const DWORD w = DWORD(width), h = DWORD(height2 / 2);
    // Two 16-bit fields: their product can pass the int range.
    const long long depth = static_cast<long long>(planes) * count;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return FALSE;
    const int bits = static_cast<int>(depth);
    if (w > kMaxIconSide || h > kMaxIconSide)
        return FALSE;
    // A nonzero biClrUsed counts at every depth, cut to 256 entries, so the colour bits are also
    // found behind a table that a 24-bit image carries.
    const std::size_t entries = clrUsed ? std::min<DWORD>(clrUsed, 256) : std::size_t(ColorCountForBits(bits));
    const std::size_t colorOffset = biSize + 4 * entries;
    // For 32x32 at 4 bits with 16 colours, the colour bits start at 40 + 64 = 104 and take 16 * 32
    // = 512 bytes, the mask starts at 616 and takes 4 * 32 = 128, so the block needs 744 bytes.
    const std::size_t colorBytes = CFOBitmap::AlignedRowSize(bits, w) * h;
    const std::size_t maskBytes = CFOBitmap::AlignedRowSize(1, w) * h;
    // Each subtraction is reached only after the test before it has shown that the part fits, so
    // the unsigned differences cannot wrap.
    if (colorOffset > d.size() || colorBytes > d.size() - colorOffset ||
        maskBytes > d.size() - colorOffset - colorBytes)
        return FALSE;
    // A DIB block has its fields set only once every check has passed; a PNG block has them set
    // even when its size is then refused.
    image.bPng = false;
    image.nWidth = w;
    image.nHeight = h;
    image.nBits = bits;
    image.nColorOffset = colorOffset;
    image.nMaskOffset = colorOffset + colorBytes;
    return TRUE;
}

std::unique_ptr<FOIconSet> FOReadIconData(const BYTE* p, std::size_t n, int* pError)
{
    if (pError)
        *pError = 0;
    if (!p || n < 6)
        return Fail(pError, FOICON_READ);
    // The 6-byte header holds a reserved word of 0, a type word that is 1 for icons (cursors have
    // 2) and the number of images.
    if (Le16(p) != 0 || Le16(p + 2) != 1)
        return Fail(pError, FOICON_NOTICON);
    const std::size_t count = Le16(p + 4);
    // The count is a 16-bit field, so count * 16 stays below 1 MB and cannot wrap; the entry reads
    // in the loop rest on this test. A count of 0 passes and gives an empty set, which
    // FOBitmapFromIconSet refuses for every index.
    if (count * 16 > n - 6)
        return Fail(pError, FOICON_READ);
    std::unique_ptr<FOIconSet> set;
    try {
        set = std::make_unique<FOIconSet>();
        set->images.reserve(count);
    } catch (const std::bad_alloc&) {
        return Fail(pError, FOICON_NOMEMORY);
    }
    // Every image is copied: together they may hold no more bytes than the file, so that
    // entries naming one image many times cannot multiply it.
    std::size_t nLeft = n;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* e = p + 6 + 16 * i;
        const DWORD size = Le32(e + 8), offset = Le32(e + 12);
        // Testing offset first keeps n - offset from wrapping. With n = 1000, an entry at offset
        // 900 may name at most 100 bytes, or fewer once earlier entries have used up nLeft.
        if (offset > n || size > n - offset || size == 0 || size > nLeft)
            return Fail(pError, FOICON_READ);
        nLeft -= size;
        if (const int err = AddImage(*set, p + offset, size))
            return Fail(pError, err);
    }
    return set;
}

std::unique_ptr<FOIconSet> FOReadIconFile(LPCTSTR lpszPath, int* pError)
{
    std::vector<BYTE> bytes;
    // The probe tells two failures apart: FOICON_CANNOTOPEN when the file does not open,
    // FOICON_READ when FOReadFileBytes then fails.
    FOFileImageSource probe;
    if (!probe.Open(lpszPath))
        return Fail(pError, FOICON_CANNOTOPEN);
    if (!FOReadFileBytes(lpszPath, bytes, std::size_t(64) << 20))
        return Fail(pError, FOICON_READ);
    std::unique_ptr<FOIconSet> set = FOReadIconData(bytes.data(), bytes.size(), pError);
    if (set)
        set->strPath = lpszPath;
    return set;
}

std::unique_ptr<FOIconSet> FOReadIconResource(UINT nIDResource, int* pError)
{
    if (pError)
        *pError = 0;
    const BYTE* p = nullptr;
    std::size_t n = 0;
    if (!FOFindResource(FO_RT_GROUP_ICON, nIDResource, p, n))
        return Fail(pError, FOICON_NORESOURCE);
    if (n < 6)
        return Fail(pError, FOICON_NORESOURCE);
    const std::size_t count = Le16(p + 4);
    if (count * 14 > n - 6)
        return Fail(pError, FOICON_NORESOURCE);
    std::unique_ptr<FOIconSet> set;
    try {
        set = std::make_unique<FOIconSet>();
    } catch (const std::bad_alloc&) {
        return Fail(pError, FOICON_NOMEMORY);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Entries in a resource are 14 bytes, not 16: they end in a 2-byte icon id at offset 12
        // where a file has a 4-byte data offset. The id of entry 1 is at 6 + 14 + 12 = 32.
        const UINT id = Le16(p + 6 + 14 * i + 12);
        const BYTE* q = nullptr;
        std::size_t m = 0;
        if (!FOFindResource(FO_RT_ICON, id, q, m))
            return Fail(pError, FOICON_NORESOURCE);
        if (const int err = AddImage(*set, q, m))
            return Fail(pError, err);
    }
    set->strPath = FOResourceName(nIDResource);
    return set;
}

BOOL FOBitmapFromIconSet(CFOBitmap* pBitmap, const FOIconSet* pSet, int nIndex, COLORREF crBackground)
{
    if (!pBitmap || !pSet || nIndex < 0 || std::size_t(nIndex) >= pSet->images.size())
        return FALSE;
    const FOIconImage& img = pSet->images[std::size_t(nIndex)];
    const int br = GetRValue(crBackground), bg = GetGValue(crBackground), bb = GetBValue(crBackground);
    // The picture is built in out, so a failure before TakeOver leaves the caller's bitmap as it
    // was.
    CFOBitmap out;
    if (img.bPng) {
        CFOBitmap rgba;
        FOMemoryImageSource src(img.data.data(), long(img.data.size()));
        if (!FODecodePNGStream(src, false, rgba, crBackground, true))
            return FALSE;
        // Only a 32-bit result carries alpha to blend here; other depths are copied and brought to
        // 24 bits.
        if (rgba.GetBitCount() == 32) {
            if (!out.Create(rgba.GetWidth(), rgba.GetHeight(), 24, FALSE))
                return FALSE;
            std::vector<BYTE*> srcRows, dstRows;
            rgba.GetRowPointers(srcRows);
            out.GetRowPointers(dstRows);
            for (DWORD y = 0; y < out.GetHeight(); ++y)
                for (DWORD x = 0; x < out.GetWidth(); ++x) {
                    const BYTE* s = srcRows[y] + 4 * x;
                    BYTE* t = dstRows[y] + 3 * x;
                    const int a = s[3];
                    // Adding 127 before dividing by 255 rounds to the nearest value. A source of
                    // 200 on a background of 100 with a = 128 gives (25600 + 12700 + 127) / 255 =
                    // 150.
                    t[0] = BYTE((s[0] * a + bb * (255 - a) + 127) / 255);
                    t[1] = BYTE((s[1] * a + bg * (255 - a) + 127) / 255);
                    t[2] = BYTE((s[2] * a + br * (255 - a) + 127) / 255);
                }
        } else if (!out.CopyFrom(rgba) || !out.ConvertTo24Bit()) {
            return FALSE;
        }
    } else {
        // A monochrome icon has no colour bitmap to draw.
        if (img.nBits == 1)
            return FALSE;
        if (!out.Create(img.nWidth, img.nHeight, 24, FALSE))
            return FALSE;
        const BYTE* base = img.data.data();
        const BYTE* table = base + Le32(base);
        const std::size_t colorRow = CFOBitmap::AlignedRowSize(img.nBits, img.nWidth);
        const std::size_t maskRow = CFOBitmap::AlignedRowSize(1, img.nWidth);
        // Recovers the number of table entries from the stored offset: (104 - 40) / 4 = 16.
        const std::size_t entries = (img.nColorOffset - Le32(base)) / 4;
        // A 32-bit icon may leave its fourth byte at zero throughout and rely on the mask;
        // blending such an image would show nothing but background. One nonzero alpha byte is
        // enough to switch the whole image from mask to blending.
        bool alpha = false;
        if (img.nBits == 32)
            for (DWORD y = 0; y < img.nHeight && !alpha; ++y)
                for (DWORD x = 0; x < img.nWidth && !alpha; ++x)
                    alpha = base[img.nColorOffset + y * colorRow + 4 * x + 3] != 0;
        BYTE* dst = out.GetBits();
        const std::size_t outRow = CFOBitmap::AlignedRowSize(24, img.nWidth);
        for (DWORD y = 0; y < img.nHeight; ++y) {
            const BYTE* c = base + img.nColorOffset + y * colorRow;
            const BYTE* m = base + img.nMaskOffset + y * maskRow;
            BYTE* t = dst + y * outRow;
            for (DWORD x = 0; x < img.nWidth; ++x, t += 3) {
                int r = 0, g = 0, b = 0, a = 255;
                switch (img.nBits) {
                case 4:
                case 8: {
                    // At 4 bits the left pixel of a pair is in the high nibble: x = 4 reads the
                    // high half of c[2], x = 5 the low half. An index past the table leaves the
                    // pixel black.
                    const std::size_t i = img.nBits == 8 ? c[x] : ((x & 1) ? (c[x >> 1] & 0xF) : (c[x >> 1] >> 4));
                    if (i < entries)
                        b = table[4 * i], g = table[4 * i + 1], r = table[4 * i + 2];
                    break;
                }
                case 16: {
                    // Five bits per channel with blue lowest: 0x7C00 has 31 in red alone, which
                    // scales to 31 * 255 / 31 = 255.
                    const int v = c[2 * x] | (c[2 * x + 1] << 8);
                    b = (v & 0x1F) * 255 / 31, g = ((v >> 5) & 0x1F) * 255 / 31, r = ((v >> 10) & 0x1F) * 255 / 31;
                    break;
                }
                case 24: b = c[3 * x], g = c[3 * x + 1], r = c[3 * x + 2]; break;
                case 32: b = c[4 * x], g = c[4 * x + 1], r = c[4 * x + 2], a = c[4 * x + 3]; break;
                }
                if (alpha) {
                    t[0] = BYTE((b * a + bb * (255 - a) + 127) / 255);
                    t[1] = BYTE((g * a + bg * (255 - a) + 127) / 255);
                    t[2] = BYTE((r * a + br * (255 - a) + 127) / 255);
                } else {
                    // The screen keeps what the mask lets through and inverts it by the colour bits.
                    const bool keep = (m[x >> 3] >> (7 - (x & 7))) & 1;
                    // A mask bit of 0 gives the plain colour, and a mask bit of 1 with black
                    // leaves the background. A mask bit of 1 with white inverts it: 0xC0 ^ 0xFF =
                    // 0x3F.
                    t[0] = BYTE((keep ? bb : 0) ^ b);
                    t[1] = BYTE((keep ? bg : 0) ^ g);
                    t[2] = BYTE((keep ? br : 0) ^ r);
                }
            }
        }
    }
    out.CompleteImage();
    out.SetResolution(0, 0);
    return pBitmap->TakeOver(out) && pBitmap->UpdateImageInfo();
}

// ---------------------------------------------------------------------------------------

BOOL CFOImageIcon::LoadBitmapResource(LPCTSTR lpszResourceName)
{
    const BYTE* p = nullptr;
    std::size_t n = 0;
    // 40 bytes cover the header reads below, and the upper bound keeps n + 14 within the DWORD
    // that holds the file size.
    if (!FOFindResource(FO_RT_BITMAP, lpszResourceName, p, n) || n < 40 || n > 0xFFFFFFF0u)
        return FALSE;
    const DWORD biSize = Le32(p);
    const int bits = Le16(p + 14);
    const DWORD clrUsed = Le32(p + 32);
    if (biSize < 40 || biSize > n)
        return FALSE;
    std::size_t entries = clrUsed && bits <= 8 ? std::min<DWORD>(clrUsed, 256) : std::size_t(ColorCountForBits(bits));
    // With a 40-byte header, BI_BITFIELDS puts three DWORD channel masks between header and bits,
    // counted here as three table entries. Longer headers hold the masks within biSize.
    if (Le32(p + 16) == BI_BITFIELDS && biSize == 40)
        entries += 3;
    // Counted from the start of the file image: a 40-byte header with 256 colours gives 14 + 40 +
    // 1024 = 1078. The test below takes the 14 off again because n covers the resource alone.
    const std::size_t offBits = 14 + biSize + 4 * entries;
    if (offBits - 14 > n)
        return FALSE;
    // The resource as a BMP file image; the header's resolution is kept.
    std::vector<BYTE> file;
    try {
        file.resize(14 + n);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Stored low byte first, this is "BM". The reserved bytes 6 to 9 are not written, as resize
    // has already zeroed them.
    Put16(file.data(), 0x4D42);
    Put32(file.data() + 2, DWORD(file.size()));
    Put32(file.data() + 10, DWORD(offBits));
    std::memcpy(file.data() + 14, p, n);
    return SetBMPBytes(file.data(), file.size(), TRUE) && UpdateImageInfo();
}

BOOL CFOImageIcon::LoadIconResource(UINT nIDResource, COLORREF crBackground)
{
    // All entries are read and checked although only image 0 is drawn, so a damaged later entry
    // fails the load. A monochrome image 0 fails it too, whatever follows.
    std::unique_ptr<FOIconSet> set = FOReadIconResource(nIDResource);
    return set && FOBitmapFromIconSet(this, set.get(), 0, crBackground);
}

BOOL CFOImageIcon::LoadIconFile(LPCTSTR lpszPath, COLORREF crBackground)
{
    std::unique_ptr<FOIconSet> set = FOReadIconFile(lpszPath);
    return set && FOBitmapFromIconSet(this, set.get(), 0, crBackground);
}
