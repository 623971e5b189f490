/*
 * Holds a picture as pixel rows stored bottom row first, with an info header and colour table
 * beside them, and reads, writes and draws it. BMP data from files, archives and memory passes
 * through ValidateBMP and ParseBMP, which bring it to one form: uncompressed, bottom-up, rows
 * padded to four bytes. m_bAligned tells whether the rows are padded; code that writes the image
 * or hands its rows to StretchDIBits calls AlignRows first. m_palette is derived from the colour
 * table and is rebuilt by CreateImagePalette.
 */
#include "bitmap/fobitmap.h"

#include "bitmap/fobitmap_p.h"
#include "geom/fogeom.h"
#include "proxy/visualproxy.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"
#include "sysfile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

IMPLEMENT_SERIAL(CFOBitmap, CObject, 1 | VERSIONABLE_SCHEMA)

namespace fobmp {

// These helpers work byte by byte, so they suit any address and do not depend on the machine's
// byte order. The caller must know that the bytes are there.
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, because a top byte of 128 or more shifted by 24 would not
// fit an int.
DWORD Le32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
void Put16(BYTE* p, WORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8); }
void Put32(BYTE* p, DWORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24); }

// Zero stands for no colour table; it is also the answer for depths that are not supported.
int ColorCountForBits(int nBits)
{
    switch (nBits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

COLORREF Color555(WORD v)
{
    // Repeats the top three bits at the bottom, so that the range is filled: 31 becomes 248 | 7 =
    // 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    const auto expand = [](unsigned c) { return BYTE((c << 3) | (c >> 2)); };
    return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
}

WORD Pack555(COLORREF color)
{
    // Drops the low three bits of each channel: 130 is stored as 16, which Color555 gives back as
    // 132.
    return static_cast<WORD>(((GetRValue(color) >> 3) << 10) | ((GetGValue(color) >> 3) << 5) | (GetBValue(color) >> 3));
}

// Sets nBytes just on success. A row size of zero covers a width of zero, a bad depth and a row
// that is too long.
BOOL CheckedImageBytes(int nBits, DWORD nWidth, DWORD nHeight, std::size_t& nBytes)
{
    const std::size_t row = CFOBitmap::AlignedRowSize(nBits, nWidth);
    if (!row || !nHeight || nWidth > 0x7FFFFFFF || nHeight > 0x7FFFFFFF)
        return FALSE;
    // Dividing the limit avoids the product row * nHeight, which could overflow; the height was
    // found nonzero above.
    if (row > CFOBitmap::nMaxPixelBytes / nHeight)
        return FALSE;
    nBytes = row * nHeight;
    return TRUE;
}

// pInfo points behind the 14-byte file header, and nInfo counts the bytes from there to the
// pixels. No pixel memory is needed, so ReadBMP and Serialize call this before they reserve any.
BOOL ValidateBMP(const BYTE* pInfo, std::size_t nInfo, BmpLayout& out)
{
    if (nInfo < 40)
        return FALSE;
    const DWORD biSize = Le32(pInfo);
    if (biSize < 40 || biSize > nInfo)
        return FALSE;
    const LONG width = static_cast<LONG>(Le32(pInfo + 4));
    const LONG height = static_cast<LONG>(Le32(pInfo + 8));
    const int bits = Le16(pInfo + 14);
    DWORD compression = Le32(pInfo + 16);
    // INT_MIN has no positive counterpart, so the negation of the height below would overflow.
    if (width < 0 || height == INT_MIN)
        return FALSE;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return FALSE;
    out = BmpLayout{};
    std::size_t tableOffset = biSize;
    if (compression == BI_BITFIELDS && (bits == 16 || bits == 32)) {
        // Only the masks of the plain layout are taken; they make the image a BI_RGB one.
        if (nInfo < 52)
            return FALSE;
        // The three masks lie at offset 40 in either case: behind a 40-byte header or inside a
        // longer one. Hence the least size of 40 + 12 = 52.
        const DWORD r = Le32(pInfo + 40), g = Le32(pInfo + 44), b = Le32(pInfo + 48);
        const bool plain = bits == 32 ? (r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
                                      : (r == 0x7C00 && g == 0x3E0 && b == 0x1F);
        if (!plain)
            return FALSE;
        if (biSize == 40)
            tableOffset = 52;
        compression = BI_RGB;
    }
    if (compression != BI_RGB)
        return FALSE;
    out.width = DWORD(width);
    out.height = DWORD(height < 0 ? -height : height);
    // A negative height means that the top row comes first; ParseBMP turns such images over.
    out.topDown = height < 0;
    out.bits = bits;
    out.tableOffset = tableOffset;
    const int maxColors = ColorCountForBits(bits);
    // Counts the entries that really lie before the pixels. An 8-bit image with its pixels at 118
    // has nInfo = 104 and so (104 - 40) / 4 = 16 entries, not 256.
    const std::size_t avail = nInfo > tableOffset ? (nInfo - tableOffset) / 4 : 0;
    out.tableEntries = std::min<std::size_t>(avail, std::size_t(maxColors));
    DWORD clrUsed = Le32(pInfo + 32);
    out.clrUsed = maxColors ? std::min<DWORD>(clrUsed, DWORD(maxColors)) : 0;
    out.xRes = static_cast<LONG>(Le32(pInfo + 24));
    out.yRes = static_cast<LONG>(Le32(pInfo + 28));
    // Limited by clrUsed, so a header that gives no used colours gets no important ones either.
    out.clrImportant = std::min<DWORD>(Le32(pInfo + 36), out.clrUsed);
    // A picture without pixels is a valid layout; the callers decide. ReadBMP refuses it, while
    // ParseBMP takes it from an archive.
    if (out.width == 0 || out.height == 0) {
        out.empty = true;
        out.pixelBytes = 0;
        return TRUE;
    }
    return CheckedImageBytes(bits, out.width, out.height, out.pixelBytes);
}

}  // namespace fobmp

using namespace fobmp;

std::vector<BYTE> FOAllocBitmapInfo(int nBits, DWORD nWidth, DWORD nHeight, DWORD nCompression)
{
    const int colors = nBits <= 8 ? (1 << nBits) : 0;
    // The header, four bytes for each colour and twelve for the masks: 8 bits need 40 + 1024 =
    // 1064 bytes, 32 bits with masks need 52.
    std::vector<BYTE> info(40 + 4 * std::size_t(colors) + (nCompression == BI_BITFIELDS ? 12 : 0), 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = 40;
    h->biWidth = static_cast<LONG>(nWidth);
    h->biHeight = static_cast<LONG>(nHeight);
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(nBits);
    h->biCompression = nCompression;
    const std::size_t row = ((std::size_t(nBits) * nWidth / 8) + 3) / 4 * 4;
    h->biSizeImage = static_cast<DWORD>(std::min<std::size_t>(row * nHeight, 0xFFFFFFFFu));
    h->biClrUsed = DWORD(ColorCountForBits(nBits));
    return info;
}

CFOBitmap::CFOBitmap() { ResetMembers(); }

CFOBitmap::~CFOBitmap() { FreeAll(); }

void CFOBitmap::ResetMembers()
{
    m_bits.clear();
    m_info.clear();
    m_palette.clear();
    m_nXRes = m_nYRes = 0;
    m_bHalftone = FALSE;
    m_nBits = 0;
    m_nWidth = m_nHeight = 0;
    // The screen is a true-colour one: no palette, no halftoning.
    m_nScreenBits = 0;
    m_nScreenColors = 0;
    m_nScreenPlanes = 1;
    m_bAligned = FALSE;
    m_nColors = 0;
}

void CFOBitmap::FreeAll()
{
    // Swapping with an empty vector gives the memory back; clear() alone would keep the capacity.
    std::vector<BYTE>().swap(m_bits);
    std::vector<BYTE>().swap(m_info);
    m_palette.clear();
    m_pFile.reset();
}

// Drops the image but keeps the file object, the halftone flag and the screen values, so that the
// object can take another picture.
void CFOBitmap::ResetImage()
{
    std::vector<BYTE>().swap(m_bits);
    std::vector<BYTE>().swap(m_info);
    m_palette.clear();
    m_nWidth = m_nHeight = 0;
    m_nXRes = m_nYRes = 0;
    m_nBits = 0;
    m_nColors = 0;
    m_bAligned = FALSE;
}

// Bytes of a row padded to four: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 = 4 units,
// 16 bytes. The product is taken in 64 bits, and zero is returned for a row too long to use.
std::size_t CFOBitmap::AlignedRowSize(int nBits, DWORD nWidth)
{
    if (nBits <= 0)
        return 0;
    const unsigned long long bits = static_cast<unsigned long long>(nBits) * nWidth;
    const unsigned long long row = (bits + 31) / 32 * 4;
    return row > 0x7FFFFFFFull ? 0 : static_cast<std::size_t>(row);
}

// The same row without padding: (120 + 7) / 8 = 15 bytes.
std::size_t CFOBitmap::PackedRowSize(int nBits, DWORD nWidth)
{
    if (nBits <= 0)
        return 0;
    const unsigned long long row = (static_cast<unsigned long long>(nBits) * nWidth + 7) / 8;
    return row > 0x7FFFFFFFull ? 0 : static_cast<std::size_t>(row);
}

// Null until there is a whole header, as with the accessors that follow. The pointers go stale
// when m_info is replaced or resized.
BITMAPINFO* CFOBitmap::GetBitmapInfo()
{
    return m_info.size() >= 40 ? reinterpret_cast<BITMAPINFO*>(m_info.data()) : nullptr;
}
const BITMAPINFO* CFOBitmap::GetBitmapInfo() const
{
    return m_info.size() >= 40 ? reinterpret_cast<const BITMAPINFO*>(m_info.data()) : nullptr;
}
BITMAPINFOHEADER* CFOBitmap::GetInfoHeader()
{
    return m_info.size() >= 40 ? reinterpret_cast<BITMAPINFOHEADER*>(m_info.data()) : nullptr;
}
const BITMAPINFOHEADER* CFOBitmap::GetInfoHeader() const
{
    return m_info.size() >= 40 ? reinterpret_cast<const BITMAPINFOHEADER*>(m_info.data()) : nullptr;
}
// Given out only when the full table of the depth is present, so each index that the depth allows
// can be read; 1 bit needs 40 + 8 = 48 bytes.
RGBQUAD* CFOBitmap::GetColorTable()
{
    const int n = ColorCountForBits(m_nBits);
    return n && m_info.size() >= 40 + 4 * std::size_t(n) ? reinterpret_cast<RGBQUAD*>(m_info.data() + 40) : nullptr;
}
const RGBQUAD* CFOBitmap::GetColorTable() const
{
    const int n = ColorCountForBits(m_nBits);
    return n && m_info.size() >= 40 + 4 * std::size_t(n) ? reinterpret_cast<const RGBQUAD*>(m_info.data() + 40)
                                                         : nullptr;
}

// Taken from the header, not from m_nBits, so it is zero while no header exists.
int CFOBitmap::GetBitCount() const
{
    const BITMAPINFOHEADER* h = GetInfoHeader();
    return h ? h->biBitCount : 0;
}

int CFOBitmap::GetPaletteSize() const { return ColorCountForBits(GetBitCount()); }

// Counts the pixels without row padding: 5 x 2 pixels of 24 bits give 30 bytes, while the padded
// rows take 32.
DWORD CFOBitmap::GetBitsSize() const
{
    const unsigned long long n = static_cast<unsigned long long>(m_nWidth) * m_nHeight * unsigned(std::max(m_nBits, 0)) / 8;
    return static_cast<DWORD>(std::min<unsigned long long>(n, 0xFFFFFFFFu));
}

namespace {
// Scales to 3780 pixels per metre, about 96 per inch: 1000 pixels at 11811 per metre (300 per
// inch) give 320. A resolution of zero means unknown and leaves the pixel count; a negative one
// gives zero.
int DisplaySize(DWORD nPixels, LONG nRes)
{
    if (nRes == 0)
        return static_cast<int>(std::min<DWORD>(nPixels, INT_MAX));
    if (nRes < 0)
        return 0;
    return FORound(double(nPixels) * (3780.0 / double(nRes)));
}
}  // namespace

int CFOBitmap::GetDisplayWidth() const { return DisplaySize(m_nWidth, m_nXRes); }
int CFOBitmap::GetDisplayHeight() const { return DisplaySize(m_nHeight, m_nYRes); }

BOOL CFOBitmap::Create(DWORD nWidth, DWORD nHeight, int nBits, BOOL bRoundBits)
{
    // Rounds up to a depth with a colour table, or else to 24: 2 becomes 4, while 16 and 32 both
    // become 24.
    if (bRoundBits)
        nBits = nBits <= 1 ? 1 : nBits <= 4 ? 4 : nBits <= 8 ? 8 : 24;
    if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32)
        return FALSE;
    std::size_t nBytes = 0;
    if (!CheckedImageBytes(nBits, nWidth, nHeight, nBytes))
        return FALSE;
    try {
        std::vector<BYTE> info = FOAllocBitmapInfo(nBits, nWidth, nHeight);
        std::vector<BYTE> bits(nBytes, 0);
        m_info.swap(info);
        m_bits.swap(bits);
    } catch (const std::bad_alloc&) {
        std::vector<BYTE>().swap(m_info);
        return FALSE;
    }
    // The new colour table is zeroed, so the palette stays empty until CreateImagePalette reads a
    // filled one.
    m_palette.clear();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBits = nBits;
    // With this resolution the display size equals the pixel size.
    m_nXRes = m_nYRes = 3780;
    return TRUE;
}

void CFOBitmap::Clear() { ResetImage(); }

BOOL CFOBitmap::CopyFrom(const CFOBitmap& other)
{
    if (&other == this)
        return TRUE;
    try {
        // The copies are made before anything is exchanged. If memory runs out, this picture
        // becomes empty instead of a mix of two.
        std::vector<BYTE> bits(other.m_bits);
        std::vector<BYTE> info(other.m_info);
        m_bits.swap(bits);
        m_info.swap(info);
    } catch (const std::bad_alloc&) {
        ResetImage();
        return FALSE;
    }
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nXRes = other.m_nXRes;
    m_nYRes = other.m_nYRes;
    m_nBits = other.m_nBits;
    m_nScreenPlanes = other.m_nScreenPlanes;
    m_nColors = other.m_nColors;
    m_nScreenColors = other.m_nScreenColors;
    m_bAligned = other.m_bAligned;
    m_bHalftone = other.m_bHalftone;
    // The palette is derived again from the copied table, which needs the depth and m_nColors set
    // above.
    CreateImagePalette();
    return TRUE;
}

BOOL CFOBitmap::TakeOver(CFOBitmap& other)
{
    if (&other == this)
        return TRUE;
    m_bits = std::move(other.m_bits);
    m_info = std::move(other.m_info);
    m_palette = std::move(other.m_palette);
    // A moved-from vector has no promised content, so the other picture is emptied explicitly and
    // its size set to zero below.
    other.m_bits.clear();
    other.m_info.clear();
    other.m_palette.clear();
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nXRes = other.m_nXRes;
    m_nYRes = other.m_nYRes;
    m_nBits = other.m_nBits;
    m_nScreenPlanes = other.m_nScreenPlanes;
    m_nColors = other.m_nColors;
    m_nScreenColors = other.m_nScreenColors;
    m_bAligned = other.m_bAligned;
    m_bHalftone = other.m_bHalftone;
    other.m_nWidth = other.m_nHeight = 0;
    other.m_nBits = 0;
    other.m_nColors = 0;
    other.m_bAligned = FALSE;
    return TRUE;
}

// rows[0] is the top row, which is stored last: three rows of 16 bytes give the offsets 32, 16 and
// 0. When pixels are missing, the list keeps its length but holds null pointers. The pointers last
// until m_bits changes.
void CFOBitmap::GetRowPointers(std::vector<BYTE*>& rows)
{
    rows.assign(m_nHeight, nullptr);
    const std::size_t row = RowSize();
    if (!row || m_bits.size() < row * m_nHeight)
        return;
    for (DWORD i = 0; i < m_nHeight; ++i)
        rows[i] = m_bits.data() + std::size_t(m_nHeight - 1 - i) * row;
}

// Spreads packed rows to padded ones in place; the buffer must already have room for the padded
// size, as Create reserves it.
BOOL CFOBitmap::AlignRows()
{
    if (m_bAligned)
        return TRUE;
    const std::size_t aligned = RowSize(), packed = PackedRowSize(m_nBits, m_nWidth);
    if (aligned != packed && aligned && m_bits.size() >= aligned * m_nHeight) {
        // Goes from the last row down, because rows move to higher addresses and would otherwise
        // overwrite rows not yet moved. With 15 packed and 16 padded bytes, row 2 goes from 30 to
        // 32, then row 1 from 15 to 16.
        for (DWORD i = m_nHeight; i-- > 1;) {
            std::memmove(m_bits.data() + i * aligned, m_bits.data() + i * packed, packed);
            std::memset(m_bits.data() + i * aligned + packed, 0, aligned - packed);
        }
        // Row 0 is already in place and just gets its padding cleared.
        if (m_nHeight)
            std::memset(m_bits.data() + packed, 0, aligned - packed);
    }
    m_bAligned = TRUE;
    return TRUE;
}

BOOL CFOBitmap::PackRows()
{
    if (!m_bAligned)
        return TRUE;
    const std::size_t aligned = RowSize(), packed = PackedRowSize(m_nBits, m_nWidth);
    if (aligned != packed && aligned && m_bits.size() >= aligned * m_nHeight) {
        // Rows move to lower addresses here, so the order is first to last. The buffer keeps its
        // size, which leaves AlignRows the room to spread them again.
        for (DWORD i = 1; i < m_nHeight; ++i)
            std::memmove(m_bits.data() + i * packed, m_bits.data() + i * aligned, packed);
    }
    m_bAligned = FALSE;
    return TRUE;
}

BOOL CFOBitmap::CompleteImage()
{
    // The caller has filled padded rows. Marking them first keeps UpdateImageInfo from moving them
    // as if they were packed.
    m_bAligned = TRUE;
    return UpdateImageInfo();
}

BOOL CFOBitmap::UpdateImageInfo()
{
    // Must come first: the size of the table and the palette below both depend on it.
    m_nColors = static_cast<WORD>(ColorCountForBits(m_nBits));
    // A header that exists is kept as it is; a new one gets a zeroed, thus black, colour table.
    if (m_info.empty()) {
        try {
            m_info.assign(40 + 4 * std::size_t(m_nColors), 0);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(m_info.data());
        h->biSize = 40;
        h->biWidth = static_cast<LONG>(m_nWidth);
        h->biHeight = static_cast<LONG>(m_nHeight);
        h->biPlanes = m_nScreenPlanes;
        h->biBitCount = static_cast<WORD>(m_nBits);
        h->biCompression = BI_RGB;
        h->biSizeImage = static_cast<DWORD>(m_nHeight * RowSize());
    }
    CreateImagePalette();
    if (!m_bAligned)
        AlignRows();
    // m_nScreenBits is zero after ResetMembers, which switches this test off. The flag is set here
    // but not cleared, and DrawStretched reads it.
    if (m_nScreenBits && m_nScreenBits != m_nBits)
        m_bHalftone = TRUE;
    return TRUE;
}

// FALSE means that there is no palette, as for 16 and 32 bits without used colours; the callers in
// this file do not treat it as an error.
BOOL CFOBitmap::CreateImagePalette()
{
    m_palette.clear();
    if (m_nBits == 24)
        return TRUE;
    const BITMAPINFOHEADER* h = GetInfoHeader();
    if (!h)
        return FALSE;
    const std::size_t tableRoom = (m_info.size() - 40) / 4;
    // A biClrUsed of zero means the whole table. The room in m_info limits the count, so nothing
    // is read past its end.
    const std::size_t n = std::min<std::size_t>(h->biClrUsed ? h->biClrUsed : m_nColors, tableRoom);
    // The palette covers the full depth even when fewer colours are used: 8 bits with 16 used
    // colours give 256 entries, the last 240 of them black.
    const std::size_t total = std::min<std::size_t>(std::max<std::size_t>(m_nColors, h->biClrUsed), 256);
    if (!total)
        return FALSE;
    m_palette.assign(total, FOPaletteEntry{0, 0, 0, 0});
    const BYTE* table = m_info.data() + 40;
    // The table stores blue, green, red, while the palette entry starts with red.
    for (std::size_t i = 0; i < n && i < total; ++i)
        m_palette[i] = FOPaletteEntry{table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// BMP images

BOOL CFOBitmap::ParseBMP(const BYTE* pHeader, const BYTE* pInfo, std::size_t nInfo, const BYTE* pBits,
                         std::size_t nBits, BOOL bArchive)
{
    // 54 is the least offset of the pixels: 14 bytes of file header and 40 of info header.
    if (Le16(pHeader) != 0x4D42 || Le32(pHeader + 10) < 54)
        return FALSE;
    BmpLayout lay;
    // ReadBMP and Serialize have checked this already, but SetBMPBytes comes here directly.
    if (!ValidateBMP(pInfo, nInfo, lay))
        return FALSE;
    // GetBMPBytes writes an empty picture as 0 x 0, so an archive may hold one; it clears the
    // picture held. Elsewhere it counts as a failure.
    if (lay.empty) {
        if (!bArchive)
            return FALSE;
        ResetImage();
        return TRUE;
    }
    if (nBits < lay.pixelBytes)
        return FALSE;  // rows missing
    std::vector<BYTE> info, bits;
    try {
        // Room for a whole colour table, so palette work never reallocates.
        info.assign(40 + (lay.bits <= 8 ? 4 * 256 : 0), 0);
        bits.assign(pBits, pBits + lay.pixelBytes);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Of a longer header just the first 40 bytes are kept, and the colour table moves up directly
    // behind them.
    std::memcpy(info.data(), pInfo, 40);
    if (lay.tableEntries)
        std::memcpy(info.data() + 40, pInfo + lay.tableOffset, 4 * lay.tableEntries);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    // Rewritten to describe the stored form, since the source may have had a longer header, a
    // negative height or colour masks.
    h->biSize = 40;
    h->biHeight = static_cast<LONG>(lay.height);
    h->biPlanes = 1;
    h->biCompression = BI_RGB;
    h->biSizeImage = static_cast<DWORD>(lay.pixelBytes);
    h->biClrUsed = lay.clrUsed;
    h->biClrImportant = lay.clrImportant;
    if (lay.topDown) {
        const std::size_t row = AlignedRowSize(lay.bits, lay.width);
        std::vector<BYTE> tmp(row);
        // Swaps rows from the outside in: of five rows, 0 goes with 4 and 1 with 3, and the middle
        // one stays.
        for (DWORD i = 0; i < lay.height / 2; ++i) {
            BYTE* a = bits.data() + i * row;
            BYTE* b = bits.data() + (lay.height - 1 - i) * row;
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    // The members change from here on, so a failure above leaves the old picture in place.
    m_info.swap(info);
    m_bits.swap(bits);
    m_bAligned = TRUE;
    m_nWidth = lay.width;
    m_nHeight = lay.height;
    m_nBits = lay.bits;
    // Without bArchive the resolution counts as unknown, and the display size is then the pixel
    // count.
    m_nXRes = bArchive ? lay.xRes : 0;
    m_nYRes = bArchive ? lay.yRes : 0;
    m_nColors = static_cast<WORD>(ColorCountForBits(lay.bits));
    CreateImagePalette();
    return TRUE;
}

BOOL CFOBitmap::SetBMPBytes(const BYTE* pData, std::size_t nSize, BOOL bUseResolution)
{
    if (!pData || nSize < 14 || Le16(pData) != 0x4D42)
        return FALSE;
    const DWORD off = Le32(pData + 10);
    // These limits keep both subtractions below from wrapping. A 2 x 2 image of 24 bits has its
    // pixels at 54: 40 bytes of info, then 16 of pixels, 70 in all.
    if (off < 54 || off > nSize)
        return FALSE;
    return ParseBMP(pData, pData + 14, off - 14, pData + off, nSize - off, bUseResolution);
}

// Reads from the current position, and turns file errors and lack of memory into FALSE.
BOOL CFOBitmap::ReadBMP(CFile& file)
{
    try {
        BYTE header[14];
        if (file.Read(header, 14) != 14 || Le16(header) != 0x4D42)
            return FALSE;
        const DWORD off = Le32(header + 10);
        const ULONGLONG length = file.GetLength(), pos = file.GetPosition();
        const ULONGLONG remaining = length > pos ? length - pos : 0;
        // The offset is compared with what is left of the file before memory is reserved for it,
        // as a damaged header could ask for gigabytes.
        if (off < 54 || off - 14 > remaining)
            return FALSE;
        std::vector<BYTE> info(off - 14);
        if (file.Read(info.data(), UINT(info.size())) != info.size())
            return FALSE;
        BmpLayout lay;
        if (!ValidateBMP(info.data(), info.size(), lay) || lay.empty)
            return FALSE;
        // Cannot wrap, because the test of the offset showed that the info part fits into the
        // rest.
        if (lay.pixelBytes > remaining - info.size())
            return FALSE;
        std::vector<BYTE> bits(lay.pixelBytes);
        if (file.Read(bits.data(), UINT(bits.size())) != bits.size())
            return FALSE;
        return ParseBMP(header, info.data(), info.size(), bits.data(), bits.size(), FALSE);
    } catch (const CException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// The file object belongs to m_pFile and is used again for each file, so the caller must not
// delete it but end with ReleaseFile. A file still open is dropped first.
CFile* CFOBitmap::OpenFile(LPCTSTR lpszPath, UINT nFlags)
{
    if (!m_pFile)
        m_pFile = std::make_unique<CFile>();
    if (m_pFile->IsOpen())
        m_pFile->Abort();
    return m_pFile->Open(lpszPath, nFlags) ? m_pFile.get() : nullptr;
}

BOOL CFOBitmap::LoadImageFile(LPCTSTR lpszPath)
{
    const CString path(lpszPath ? lpszPath : u"");
    // Metafiles are told by the last four characters in any case, so "PLAN.EMF" goes to
    // LoadMetaFile.
    CString ext = path.Right(4);
    ext.MakeLower();
    if (ext == u".emf" || ext == u".wmf")
        return LoadMetaFile(lpszPath);
    CFile* pFile = OpenFile(lpszPath, CFile::modeRead | CFile::shareDenyWrite);
    if (!pFile)
        return FALSE;
    // A failed read changes nothing: the picture held stays.
    const BOOL ok = ReadBMP(*pFile) && UpdateImageInfo();
    // Runs after a failed read too, so that the file does not stay open.
    ReleaseFile(nullptr, FALSE);
    return ok;
}

BOOL CFOBitmap::GetBMPBytes(std::vector<BYTE>& out)
{
    // BMP rows are padded to four bytes. This can move the rows held, so writing a picture may
    // change its storage.
    AlignRows();
    const int bits = GetBitCount();
    const int n = ColorCountForBits(bits);
    const std::size_t pixelBytes = IsEmpty() ? 0 : RowSize() * m_nHeight;
    // An 8-bit picture of 10 x 10 has rows of 12 bytes: 54 + 1024 + 120 = 1198.
    const std::size_t total = 54 + 4 * std::size_t(n) + pixelBytes;
    // The size field of the file header has 32 bits.
    if (total > 0xFFFFFFFFu)
        return FALSE;
    try {
        out.assign(total, 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    BYTE* p = out.data();
    Put16(p, 0x4D42);
    Put32(p + 2, DWORD(total));
    Put32(p + 10, DWORD(54 + 4 * n));
    if (m_info.size() >= 40 && !IsEmpty()) {
        std::memcpy(p + 14, m_info.data(), 40);
        Put32(p + 14, 40);
        // A table shorter than the depth allows leaves the remaining entries black, since the
        // output was zeroed.
        const std::size_t table = std::min<std::size_t>(4 * std::size_t(n), m_info.size() - 40);
        std::memcpy(p + 54, m_info.data() + 40, table);
        std::memcpy(p + 54 + 4 * n, m_bits.data(), std::min(pixelBytes, m_bits.size()));
    } else {
        // An empty picture: a header of size 0 x 0.
        Put32(p + 14, 40);
        // One plane and 24 bits, a depth that ValidateBMP accepts and that needs no colour table.
        Put16(p + 14 + 12, 1);
        Put16(p + 14 + 14, 24);
    }
    return TRUE;
}

BOOL CFOBitmap::SaveBMPFile(LPCTSTR lpszPath)
{
    // An empty picture is refused here, while SaveToFile writes it as a 0 x 0 image.
    if (IsEmpty())
        return FALSE;
    std::vector<BYTE> bytes;
    if (!GetBMPBytes(bytes))
        return FALSE;
    return FOWriteFileReplacing(lpszPath, bytes.data(), bytes.size());
}

// The record is a whole BMP image without a length in front. Loading takes exactly the bytes that
// the headers call for, so the archive stands at the next record. Bad data is reported by an
// exception, as there is no return value.
void CFOBitmap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::vector<BYTE> bytes;
        if (!GetBMPBytes(bytes))
            AfxThrowMemoryException();
        ar.Write(bytes.data(), UINT(bytes.size()));
        return;
    }
    BYTE header[14];
    ar.EnsureRead(header, 14);
    if (Le16(header) != 0x4D42)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                 u"picture record without a BMP image");
    const DWORD off = Le32(header + 10);
    if (off < 54)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName, u"bad BMP header");
    // The size comes from the data itself, so it goes through CheckRemaining before memory is
    // reserved; the pixel size below is treated the same way.
    ar.CheckRemaining(off - 14, 1);
    std::vector<BYTE> info(off - 14);
    ar.EnsureRead(info.data(), UINT(info.size()));
    BmpLayout lay;
    if (!ValidateBMP(info.data(), info.size(), lay))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName, u"bad BMP header");
    ar.CheckRemaining(lay.pixelBytes, 1);
    std::vector<BYTE> bits(lay.pixelBytes);
    // An image of size zero has no pixel bytes to read.
    if (!bits.empty())
        ar.EnsureRead(bits.data(), UINT(bits.size()));
    if (!ParseBMP(header, info.data(), info.size(), bits.data(), bits.size(), TRUE))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName, u"bad BMP image");
}

BOOL CFOBitmap::SaveToFile(LPCTSTR lpszPath)
{
    std::vector<BYTE> bytes;
    if (!GetBMPBytes(bytes))
        return FALSE;
    return FOWriteFileReplacing(lpszPath, bytes.data(), bytes.size());
}

// Reads through Serialize, so unlike LoadImageFile it keeps the resolution and accepts an empty
// picture.
BOOL CFOBitmap::LoadFromFile(LPCTSTR lpszPath)
{
    CFile* pFile = OpenFile(lpszPath, CFile::modeRead | CFile::shareDenyWrite);
    if (!pFile)
        return FALSE;
    try {
        // A file of length zero counts as success and leaves the picture held unchanged.
        if (pFile->GetLength() != 0) {
            // The archive lives inside the try block, so it is gone before ReleaseFile drops the
            // file. The flag stops its destructor from flushing when an exception ends the read.
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
    } catch (const CException&) {
        ReleaseFile(nullptr, TRUE);
        return FALSE;
    }
    ReleaseFile(nullptr, FALSE);
    return TRUE;
}

void CFOBitmap::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    // The current file object stays for the next file; another file is deleted.
    CFile* target = pFile ? pFile : m_pFile.get();
    if (!target)
        return;
    if (bAbort) {
        target->Abort();
    } else {
        // Close can throw, while Abort closes the file without an exception, so the file is let go
        // in either case.
        try {
            target->Close();
        } catch (const CException&) {
            target->Abort();
        }
    }
    // m_pFile owns its object; deleting that one here would free it twice.
    if (pFile && pFile != m_pFile.get())
        delete pFile;
}

BOOL FOWriteFileReplacing(LPCTSTR lpszPath, const void* pData, std::size_t nSize)
{
    return WriteFileReplacing(lpszPath ? CString(lpszPath) : CString(), pData, nSize, nullptr);
}

// ---------------------------------------------------------------------------------------
// Device contexts

BOOL CFOBitmap::CreateFromHBitmap(CDC* pDC, CBitmap* pBitmap)
{
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return FALSE;
    BITMAP bm{};
    if (!pBitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    const int srcBits = bm.bmPlanes * bm.bmBitsPixel;
    // Takes the next depth with a colour table, and 24 for anything above 8: a 32-bit bitmap loses
    // its fourth byte per pixel.
    const int bits = srcBits <= 1 ? 1 : srcBits <= 4 ? 4 : srcBits <= 8 ? 8 : 24;
    std::size_t nBytes = 0;
    if (!CheckedImageBytes(bits, DWORD(bm.bmWidth), DWORD(bm.bmHeight), nBytes))
        return FALSE;
    const int colors = bits == 1 ? (1 << bm.bmPlanes) : ColorCountForBits(bits);
    std::vector<BYTE> info, pixels;
    try {
        // For depths up to 8 GetDIBits writes the colour table behind the header, so the room for
        // it must exist before the call.
        info.assign(40 + 4 * std::size_t(std::max(colors, ColorCountForBits(bits))), 0);
        pixels.assign(nBytes, 0);
    } catch (const std::bad_alloc&) {
        std::vector<BYTE>().swap(m_bits);
        return FALSE;
    }
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = 40;
    h->biWidth = bm.bmWidth;
    // A positive height asks for the bottom row first, the order in which m_bits is kept.
    h->biHeight = bm.bmHeight;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    h->biCompression = BI_RGB;
    if (GetDIBits(pDC, pBitmap, 0, UINT(bm.bmHeight), pixels.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                  DIB_RGB_COLORS) <= 0)
        return FALSE;
    h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biXPelsPerMeter = h->biYPelsPerMeter = 0;
    // Zero makes CreateImagePalette take the whole colour table.
    h->biClrUsed = 0;
    h->biClrImportant = 0;
    m_info.swap(info);
    m_bits.swap(pixels);
    m_nWidth = DWORD(bm.bmWidth);
    m_nHeight = DWORD(bm.bmHeight);
    m_nBits = bits;
    m_nXRes = m_nYRes = 0;
    // Needed before CreateImagePalette, which takes its count from here now that biClrUsed is
    // zero.
    m_nColors = static_cast<WORD>(ColorCountForBits(bits));
    CreateImagePalette();
    m_bAligned = TRUE;
    return TRUE;
}

// The caller owns the bitmap returned and must delete it; null means an empty picture, one too
// large for int sizes, or a failed creation.
CBitmap* CFOBitmap::CreateDDB(CDC* pDC)
{
    if (IsEmpty() || m_nWidth > INT_MAX || m_nHeight > INT_MAX)
        return nullptr;
    AlignRows();
    auto* pBitmap = new CBitmap;
    CDC memDC;
    if (!pBitmap->CreateCompatibleBitmap(pDC, int(m_nWidth), int(m_nHeight)) || !memDC.CreateCompatibleDC(pDC)) {
        delete pBitmap;
        return nullptr;
    }
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    memDC.StretchDIBits(0, 0, int(m_nWidth), int(m_nHeight), 0, 0, int(m_nWidth), int(m_nHeight), m_bits.data(),
                        GetBitmapInfo(), DIB_RGB_COLORS, SRCCOPY);
    // The bitmap must leave the memory context before the caller gets it, because a bitmap can be
    // selected into just one context at a time.
    memDC.SelectObject(pOld);
    return pBitmap;
}

int CFOBitmap::DrawStretched(CDC* pDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                             int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    if (!pDC || IsEmpty())
        return 0;
    // StretchDIBits expects rows padded to four bytes.
    AlignRows();
    if (!m_bHalftone)
        return pDC->StretchDIBits(xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                  m_bits.data(), GetBitmapInfo(), DIB_RGB_COLORS, dwRop);
    // The mode belongs to the caller's context, so the old one is put back after the call.
    const int oldMode = pDC->SetStretchBltMode(HALFTONE);
    const int n = pDC->StretchDIBits(xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                     m_bits.data(), GetBitmapInfo(), DIB_RGB_COLORS, dwRop);
    pDC->SetStretchBltMode(oldMode);
    return n;
}

void CFOBitmap::DrawThroughProxy(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth,
                                 int nSrcHeight)
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    if (!pDC || !pProxy)
        return;
    const BOOL bTransparent = FALSE;
    const COLORREF crKey = 0xFFFFFF;
    // The destination goes as two corners but the source as a size: x = 10 with nWidth = 50 passes
    // 60 as the right edge.
    pProxy->DrawImageFlipped(pDC, this, x, y, x + nWidth, y + nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, bTransparent,
                             crKey);
}
