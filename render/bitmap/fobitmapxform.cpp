// Pixel access, colour adjustment, mirroring, flipping and rotation of CFOBitmap.
#include "bitmap/fobitmap.h"

#include "bitmap/fobitmap_p.h"
#include "geom/fogeom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using namespace fobmp;

namespace {

// Returns the stored pixel value undecoded: a colour index up to 8 bits, a little-endian number
// above. The leftmost pixel sits in the highest bits of a byte, so at 1 bit x = 10 reads byte 1
// shifted right by 5, and at 4 bits an even x is the high half. There is no range check; callers
// must keep x inside the row.
DWORD ReadRaw(const BYTE* row, DWORD x, int bits)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 16: return DWORD(row[2 * x]) | (DWORD(row[2 * x + 1]) << 8);
    case 24: return DWORD(row[3 * x]) | (DWORD(row[3 * x + 1]) << 8) | (DWORD(row[3 * x + 2]) << 16);
    case 32: return Le32(row + 4 * x);
    default: return 0;
    }
}

// The counterpart of ReadRaw with the same layout. At 1 and 4 bits the neighbours sharing the byte
// are kept, and bits of v above the pixel's depth are dropped.
void WriteRaw(BYTE* row, DWORD x, int bits, DWORD v)
{
    switch (bits) {
    case 1: {
        const BYTE mask = BYTE(0x80 >> (x & 7));
        row[x >> 3] = BYTE((row[x >> 3] & ~mask) | ((v & 1) ? mask : 0));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = BYTE((row[x >> 1] & 0xF0) | (v & 0x0F));
        else
            row[x >> 1] = BYTE((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    case 8: row[x] = BYTE(v); break;
    case 16: row[2 * x] = BYTE(v), row[2 * x + 1] = BYTE(v >> 8); break;
    case 24: row[3 * x] = BYTE(v), row[3 * x + 1] = BYTE(v >> 8), row[3 * x + 2] = BYTE(v >> 16); break;
    case 32: Put32(row + 4 * x, v); break;
    default: break;
    }
}

BYTE ClampByte(int v) { return BYTE(std::clamp(v, 0, 255)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Pixels

BYTE CFOBitmap::GetPixelIndex(long x, long y) const
{
    // 0 is also the answer for a depth without indices or a position outside the image, so a
    // caller cannot tell these from a real index 0.
    if (m_nBits != 1 && m_nBits != 4 && m_nBits != 8)
        return 0;
    // The signs are tested before the casts, as a negative long would turn into a huge DWORD. The
    // size test keeps the read inside m_bits when the buffer is shorter than the dimensions claim.
    // y counts memory rows, bottom row first.
    if (x < 0 || y < 0 || DWORD(x) >= m_nWidth || DWORD(y) >= m_nHeight || m_bits.size() < RowSize() * m_nHeight)
        return 0;
    return BYTE(ReadRaw(m_bits.data() + std::size_t(y) * RowSize(), DWORD(x), m_nBits));
}

void CFOBitmap::SetPixelIndex(long x, long y, BYTE index)
{
    // Unsupported depths and positions outside the image are ignored silently. WriteRaw cuts an
    // index too large for the depth: 17 at 4 bits is stored as 1.
    if (m_nBits != 1 && m_nBits != 4 && m_nBits != 8)
        return;
    if (x < 0 || y < 0 || DWORD(x) >= m_nWidth || DWORD(y) >= m_nHeight || m_bits.size() < RowSize() * m_nHeight)
        return;
    WriteRaw(m_bits.data() + std::size_t(y) * RowSize(), DWORD(x), m_nBits, index);
}

COLORREF CFOBitmap::GetPixelColor(long x, long y) const
{
    if (x < 0 || y < 0 || DWORD(x) >= m_nWidth || DWORD(y) >= m_nHeight || m_bits.size() < RowSize() * m_nHeight)
        return 0;
    // Up to 8 bits the pixel is only an index, so its colour comes from the table; without a table
    // the answer is black, the same as for a position outside the image.
    if (m_nBits <= 8) {
        const RGBQUAD* table = GetColorTable();
        if (!table)
            return 0;
        const RGBQUAD& q = table[GetPixelIndex(x, y)];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    if (m_nBits != 16 && m_nBits != 24 && m_nBits != 32)
        return 0;
    // These depths use whole bytes per pixel. 24 and 32 bits store blue, green, red in that order,
    // and the fourth byte of a 32-bit pixel is not looked at.
    const BYTE* p = m_bits.data() + std::size_t(y) * RowSize() + std::size_t(x) * (m_nBits / 8);
    if (m_nBits == 16)
        return Color555(Le16(p));
    return RGB(p[2], p[1], p[0]);
}

void CFOBitmap::SetPixelColor(long x, long y, COLORREF color)
{
    if (x < 0 || y < 0 || DWORD(x) >= m_nWidth || DWORD(y) >= m_nHeight || m_bits.size() < RowSize() * m_nHeight)
        return;
    if (m_nBits <= 8) {
        // An indexed image can hold only colours of its table, so the nearest entry is stored and
        // reading the pixel back may give a different colour. The table itself is never extended.
        if (GetColorTable())
            SetPixelIndex(x, y, FindNearestColor(color));
        return;
    }
    if (m_nBits != 16 && m_nBits != 24 && m_nBits != 32)
        return;
    BYTE* p = m_bits.data() + std::size_t(y) * RowSize() + std::size_t(x) * (m_nBits / 8);
    // 16 bits keep five bits per channel, so the low bits of the colour are lost. At 32 bits the
    // fourth byte keeps its old value.
    if (m_nBits == 16)
        Put16(p, Pack555(color));
    else
        p[0] = GetBValue(color), p[1] = GetGValue(color), p[2] = GetRValue(color);
}

// Linear search for the smallest squared RGB distance; on a tie the lower index wins. Without a
// table the answer is index 0.
BYTE CFOBitmap::FindNearestColor(COLORREF color) const
{
    const RGBQUAD* table = GetColorTable();
    const BITMAPINFOHEADER* h = GetInfoHeader();
    if (!table || !h)
        return 0;
    // Entries that really fit behind the 40-byte header. This caps a biClrUsed that claims more
    // than m_info holds, and the 256 below keeps the index within a BYTE.
    const std::size_t capacity = (m_info.size() - 40) / 4;
    std::size_t n = h->biClrUsed ? h->biClrUsed : std::size_t(ColorCountForBits(m_nBits));
    n = std::min<std::size_t>({n, capacity, 256});
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is always
    // accepted.
    long best = 200000;
    BYTE bestIndex = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d == 0)
            return BYTE(i);
        if (d < best) {
            best = d;
            bestIndex = BYTE(i);
        }
    }
    return bestIndex;
}

// ---------------------------------------------------------------------------------------
// Conversion and colours

BOOL CFOBitmap::ConvertTo24Bit()
{
    if (m_nBits == 24)
        return TRUE;
    // A 32-bit image is refused, not reduced.
    if (m_nBits > 24 || IsEmpty())
        return FALSE;
    // The pixels are built in a separate bitmap and copied back at the end, so a failed Create
    // leaves this image as it was. The resolution is carried over by hand because tmp starts
    // without it.
    CFOBitmap tmp;
    if (!tmp.Create(m_nWidth, m_nHeight, 24, FALSE))
        return FALSE;
    for (DWORD y = 0; y < m_nHeight; ++y)
        for (DWORD x = 0; x < m_nWidth; ++x)
            tmp.SetPixelColor(long(x), long(y), GetPixelColor(long(x), long(y)));
    tmp.CompleteImage();
    tmp.SetResolution(m_nXRes, m_nYRes);
    return CopyFrom(tmp);
}

BOOL CFOBitmap::AdjustColors(short nBright, short nContrast, short nRed, short nGreen, short nBlue, double dGamma,
                             BOOL bInvert)
{
    // dGamma is given in tenths: 10 means a gamma of 1.0, which changes nothing.
    const double u = 0.1 * dGamma;
    if (!nBright && !nContrast && !nRed && !nGreen && !nBlue && u == 1.0 && !bInvert)
        return TRUE;
    double t;
    // t is the slope of the contrast line: 0 gives 1, 50 gives 128 / 64.5 = about 1.98, 100 gives
    // 128, and -100 gives about 0.008, nearly flat grey. Capping at 100 keeps the divisor at 1 or
    // more.
    if (nContrast >= 0) {
        const int c = std::min<int>(nContrast, 100);
        t = 128.0 / (128.0 - 1.27 * c);
    } else {
        const int c = std::max<int>(nContrast, -100);
        t = (1.27 * c + 128.0) / 128.0;
    }
    const int b = std::clamp<int>(nBright, -100, 100);
    // Chosen so that level 128 stays put when only the contrast changes: 128t + 128 - 128t = 128.
    // Brightness then shifts the line by 2.55 levels per step.
    const double base = 2.55 * b + 128.0 - 128.0 * t;
    // Channel shifts are percentages turned into levels and cut toward zero: 10 gives 25 and -10
    // gives -25. They are added after the table lookup, so gamma and inversion do not act on them.
    const int offR = int(2.55 * nRed), offG = int(2.55 * nGreen), offB = int(2.55 * nBlue);
    bool gamma = false;
    double p = 1.0;
    // A gamma outside this range is ignored, which also avoids dividing by zero. For dGamma 20, u
    // is 2 and the exponent 0.5, so level 64 becomes 128.
    if (u > 0.0 && u <= 10.0) {
        p = 1.0 / u;
        gamma = p != 1.0;
    }
    BYTE table[256];
    // Contrast and brightness, then gamma, then inversion. The order matters, as each step works
    // on the clamped result of the one before; clamping first also keeps the base of pow from
    // going negative.
    for (int j = 0; j < 256; ++j) {
        int v = std::clamp(FORound(j * t + base), 0, 255);
        if (gamma)
            v = std::clamp(FORound(std::pow(v / 255.0, p) * 255.0), 0, 255);
        if (bInvert)
            v = 255 - v;
        table[j] = BYTE(v);
    }
    // Indexed images change only in their colour table, never in their pixels. Depths of 1 and 16
    // bits match neither branch and come back unchanged, still with TRUE.
    if (m_nBits == 4 || m_nBits == 8) {
        RGBQUAD* colors = GetColorTable();
        if (colors) {
            const int n = ColorCountForBits(m_nBits);
            for (int i = 0; i < n; ++i) {
                colors[i].rgbBlue = ClampByte(table[colors[i].rgbBlue] + offB);
                colors[i].rgbGreen = ClampByte(table[colors[i].rgbGreen] + offG);
                colors[i].rgbRed = ClampByte(table[colors[i].rgbRed] + offR);
            }
            CreateImagePalette();
        }
    } else if ((m_nBits == 24 || m_nBits == 32) && m_bits.size() >= RowSize() * m_nHeight) {
        // px steps over the fourth byte of 32-bit pixels, which keeps its value.
        const std::size_t px = std::size_t(m_nBits / 8), row = RowSize();
        for (DWORD y = 0; y < m_nHeight; ++y) {
            BYTE* q = m_bits.data() + y * row;
            for (DWORD x = 0; x < m_nWidth; ++x, q += px) {
                q[0] = ClampByte(table[q[0]] + offB);
                q[1] = ClampByte(table[q[1]] + offG);
                q[2] = ClampByte(table[q[2]] + offR);
            }
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Mirroring, flipping and quarter turns

BOOL CFOBitmap::Flip(int nFlags)
{
    // Bit 1 mirrors left to right and bit 2 top to bottom; 3 does both, which is the half turn
    // Rotate asks for. The call stands before "&& ok" so that the second step runs even if the
    // first failed.
    BOOL ok = TRUE;
    if (nFlags & 1)
        ok = MirrorHorizontal() && ok;
    if (nFlags & 2)
        ok = FlipVertical() && ok;
    return ok;
}

BOOL CFOBitmap::MirrorHorizontal()
{
    const std::size_t row = RowSize();
    if (IsEmpty() || m_bits.size() < row * m_nHeight)
        return FALSE;
    if (m_nBits >= 8) {
        const std::size_t px = std::size_t(m_nBits / 8);
        BYTE tmp[4];
        for (DWORD y = 0; y < m_nHeight; ++y) {
            BYTE* r = m_bits.data() + y * row;
            // Swaps pixels from both ends inward; with an odd width the middle one stays where it
            // is.
            for (DWORD a = 0, b = m_nWidth - 1; a < b; ++a, --b) {
                std::memcpy(tmp, r + a * px, px);
                std::memcpy(r + a * px, r + b * px, px);
                std::memcpy(r + b * px, tmp, px);
            }
        }
        return TRUE;
    }
    // Pixels smaller than a byte cannot be swapped bytewise, so each row is written reversed into
    // scratch and then copied back.
    std::vector<BYTE> scratch;
    try {
        scratch.assign(row, 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (DWORD y = 0; y < m_nHeight; ++y) {
        BYTE* r = m_bits.data() + y * row;
        std::fill(scratch.begin(), scratch.end(), 0);
        for (DWORD x = 0; x < m_nWidth; ++x)
            WriteRaw(scratch.data(), x, m_nBits, ReadRaw(r, m_nWidth - 1 - x, m_nBits));
        // The bits beyond the last pixel stay as they were.
        const std::size_t packed = PackedRowSize(m_nBits, m_nWidth);
        const DWORD usedBits = m_nWidth * DWORD(m_nBits);
        const std::size_t fullBytes = usedBits / 8;
        std::memcpy(r, scratch.data(), fullBytes);
        if (fullBytes < packed) {
            // For 10 pixels at 1 bit, fullBytes is 1 and keep is 0xFF >> 2 = 0x3F: the top two
            // bits of the second byte come from scratch and the low six stay.
            const BYTE keep = BYTE(0xFF >> (usedBits & 7));
            r[fullBytes] = BYTE((r[fullBytes] & keep) | (scratch[fullBytes] & ~keep));
        }
    }
    return TRUE;
}

BOOL CFOBitmap::FlipVertical()
{
    const std::size_t row = RowSize();
    if (IsEmpty() || m_bits.size() < row * m_nHeight)
        return FALSE;
    std::vector<BYTE> scratch;
    try {
        scratch.resize(row);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Swaps whole stored rows, padding included, so the depth does not matter. With an odd height
    // the middle row is left alone.
    for (DWORD i = 0; i < m_nHeight / 2; ++i) {
        BYTE* a = m_bits.data() + i * row;
        BYTE* b = m_bits.data() + (m_nHeight - 1 - i) * row;
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
    return TRUE;
}

// Takes over the new pixels and brings the size fields and the header into line with them. The
// rows in bits must already be laid out by AlignedRowSize, as both rotations do, because the image
// is marked aligned here. The colour table is not touched.
void CFOBitmap::ReplacePixels(std::vector<BYTE>&& bits, DWORD nWidth, DWORD nHeight)
{
    m_bits = std::move(bits);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (BITMAPINFOHEADER* h = GetInfoHeader()) {
        h->biWidth = static_cast<LONG>(nWidth);
        h->biHeight = static_cast<LONG>(nHeight);
        h->biSizeImage = static_cast<DWORD>(RowSize() * nHeight);
    }
    m_bAligned = TRUE;
}

BOOL CFOBitmap::RotateQuarter(BOOL bClockwise)
{
    const int bits = m_nBits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return FALSE;
    const std::size_t row = RowSize();
    if (IsEmpty() || m_bits.size() < row * m_nHeight)
        return FALSE;
    AlignRows();
    const DWORD W = m_nWidth, H = m_nHeight;
    const DWORD nW = H, nH = W;
    std::size_t nBytes = 0;
    // The size is checked before anything is allocated, and the image is replaced only at the end,
    // so a failure here leaves its pixels in place.
    if (!CheckedImageBytes(bits, nW, nH, nBytes))
        return FALSE;
    std::vector<BYTE> out;
    try {
        out.assign(nBytes, 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const std::size_t nRow = AlignedRowSize(bits, nW);
    // Screen rows run top-down; memory rows bottom-up.
    for (DWORD ys = 0; ys < H; ++ys) {
        const BYTE* src = m_bits.data() + std::size_t(H - 1 - ys) * row;
        for (DWORD x = 0; x < W; ++x) {
            DWORD nx, nys;
            // In a 3 x 2 image turned clockwise, the top left pixel (x 0, ys 0) goes to nx = 1,
            // nys = 0, the top right corner of the new 2 x 3 image. Turned the other way it goes
            // to nx = 0, nys = 2, the bottom left.
            if (bClockwise)
                nx = H - 1 - ys, nys = x;
            else
                nx = ys, nys = W - 1 - x;
            // Raw values are moved without decoding, so indices keep their meaning and no colour
            // is lost.
            WriteRaw(out.data() + std::size_t(nH - 1 - nys) * nRow, nx, bits, ReadRaw(src, x, bits));
        }
    }
    ReplacePixels(std::move(out), nW, nH);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Rotation by an angle

BOOL CFOBitmap::Rotate(int nAngle, const COLORREF& crBackground)
{
    // Angles are in tenths of a degree, clockwise when positive. The remainder keeps the sign in
    // C++, so -900 becomes 2700, a quarter turn the other way.
    int angle = nAngle % 3600;
    if (angle < 0)
        angle += 3600;
    if (angle == 0)
        return TRUE;
    // Quarter and half turns move pixels exactly and also work at 1 and 4 bits, which the general
    // path below refuses.
    if (angle == 900)
        return RotateQuarter(TRUE);
    if (angle == 1800)
        return Flip(3);
    if (angle == 2700)
        return RotateQuarter(FALSE);
    const int bits = m_nBits;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return FALSE;
    const std::size_t row = RowSize();
    if (IsEmpty() || m_bits.size() < row * m_nHeight)
        return FALSE;
    AlignRows();
    // The factor is pi / 1800, from tenths of a degree to radians.
    const double a = angle * 0.001745329251994;
    const double c = std::cos(a), s = std::sin(a);
    const double W = double(m_nWidth), H = double(m_nHeight);
    // A new pixel d takes the source pixel (d.x cos - d.y sin, d.x sin + d.y cos): the new
    // image covers the source corners turned the other way.
    const double cx[4] = {0, W, W, 0}, cy[4] = {0, 0, H, H};
    // Bounding box of the four turned corners, the first one seeding it. A 100 x 50 image at 300
    // (30 degrees) spans x 0 to 112 and y -50 to 43, so the new image is 112 x 93.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const int dx = FORound(cx[i] * c + cy[i] * s);
        const int dy = FORound(-cx[i] * s + cy[i] * c);
        if (i == 0 || dx < minX) minX = dx;
        if (i == 0 || dx > maxX) maxX = dx;
        if (i == 0 || dy < minY) minY = dy;
        if (i == 0 || dy > maxY) maxY = dy;
    }
    // A very thin image can round to an extent of 0; at least one pixel is kept each way.
    const DWORD nW = DWORD(std::max(maxX - minX, 1)), nH = DWORD(std::max(maxY - minY, 1));
    std::size_t nBytes = 0;
    if (!CheckedImageBytes(bits, nW, nH, nBytes))
        return FALSE;
    std::vector<BYTE> out;
    std::vector<long> Xc, Xs, Yc, Ys;
    try {
        out.assign(nBytes, 0);
        Xc.resize(nW), Xs.resize(nW), Yc.resize(nH), Ys.resize(nH);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The products are worked out once per column and row in 1/64 pixel, so the main loop needs
    // only additions. Adding minX and minY shifts the new image's corner back to its place in the
    // turned box.
    for (DWORD x = 0; x < nW; ++x) {
        Xc[x] = FORound((double(x) + minX) * 64.0 * c);
        Xs[x] = FORound((double(x) + minX) * 64.0 * s);
    }
    for (DWORD y = 0; y < nH; ++y) {
        Yc[y] = FORound((double(y) + minY) * 64.0 * c);
        Ys[y] = FORound((double(y) + minY) * 64.0 * s);
    }
    // Background: a colour index for 8 bits, else the colour in the pixels' own layout.
    DWORD bk;
    // At 8 bits the low byte of crBackground is taken as an index, not matched against the table;
    // a caller passing a real colour would get its red value as the index.
    if (bits == 8)
        bk = crBackground & 0xFF;
    else if (bits == 16)
        bk = Pack555(crBackground);
    else
        bk = DWORD(GetBValue(crBackground)) | (DWORD(GetGValue(crBackground)) << 8) |
             (DWORD(GetRValue(crBackground)) << 16);
    const std::size_t nRow = AlignedRowSize(bits, nW);
    const long srcW = long(m_nWidth), srcH = long(m_nHeight);
    // Here y is a memory row in both images, so no row is reversed as in RotateQuarter.
    for (DWORD y = 0; y < nH; ++y) {
        BYTE* dst = out.data() + std::size_t(y) * nRow;
        for (DWORD x = 0; x < nW; ++x) {
            const long sx = Xc[x] - Ys[y];
            const long sy = Xs[x] + Yc[y];
            // Shifting by 6 drops the fraction: sx = 130 reads column 2. One source pixel is taken
            // without blending, which also keeps 8-bit indices valid. New pixels that fall outside
            // the source get the background.
            if (sx >= 0 && sy >= 0 && (sx >> 6) < srcW && (sy >> 6) < srcH)
                WriteRaw(dst, x, bits, ReadRaw(m_bits.data() + std::size_t(sy >> 6) * row, DWORD(sx >> 6), bits));
            else
                WriteRaw(dst, x, bits, bk);
        }
    }
    // Must come after the loop, which still reads the old m_bits.
    ReplacePixels(std::move(out), nW, nH);
    if (bits == 8)
        CreateImagePalette();
    return TRUE;
}
