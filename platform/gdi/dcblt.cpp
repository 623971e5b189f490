// Block transfers, raster operations and device-independent bitmaps.
#include "gdi_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

using namespace gdi;

namespace gdi {

// Carries pixels from another DC or a DIB to a destination DC, and converts between bitmaps and
// DIB memory. The DC-to-DC calls map their corners to device space, let SourceFor cut, flip, scale
// and recolour the source, and then draw the result. BitBlt, StretchBlt, PatBlt and StretchDIBits
// end in BltDevice, which picks a painter mode or falls back to ApplyRop3 and Rop3 pixel by pixel;
// TransparentBlt and AlphaBlend draw by themselves. The pixel loops address 32-bit words, so
// images are brought to such a format first, and DIB row order is turned top-down during
// conversion.
static inline quint32 Rop3(unsigned code, quint32 P, quint32 S, quint32 D)
{
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return S;
    case 0x33: return ~S;
    case 0x88: return S & D;
    case 0xEE: return S | D;
    case 0x66: return S ^ D;
    case 0x44: return S & ~D;
    case 0x11: return ~(S | D);
    case 0xC0: return P & S;
    case 0xBB: return ~S | D;
    case 0xF0: return P;
    case 0x0F: return ~P;
    case 0xFB: return P | ~S | D;
    case 0x5A: return P ^ D;
    case 0x55: return ~D;
    case 0xAA: return D;
    case 0xB8: return (S & D) | (~S & P);  // pattern where the source is clear
    case 0xE2: return (S & P) | (~S & D);  // pattern where the source is set
    default: break;
    }
    // The code is a truth table: bit i holds the result for P = bit 2, S = bit 1 and D = bit 0 of
    // i. Each set bit adds the mask of positions where the three inputs have that combination, so
    // all 32 bits are worked out at once. For 0xC0, bits 6 and 7 are set, giving (P & S & ~D) | (P
    // & S & D) = P & S.
    quint32 r = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1u << i))
            r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    return r;
}

// Combines src and pat into dst in place. A non-null src or pat must be at least as large as dst
// and hold 32-bit pixels, because rows are read by dst's width without a check; BltDevice meets
// this by cutting all three to the same visible rectangle. A null image reads as 0.
void ApplyRop3(QImage& dst, const QImage& src, const QImage& pat, DWORD rop)
{
    // The operation's truth table sits in bits 16 to 23 of the ROP: SRCAND, 0x008800C6, gives
    // 0x88.
    const unsigned code = (rop >> 16) & 0xFF;
    const bool keepAlpha = dst.format() == QImage::Format_ARGB32;
    // RGB32 expects 0xFF in the top byte, but XOR of two opaque pixels clears it (0xFF ^ 0xFF =
    // 0), so it is ORed back in. For ARGB32 the top byte is left as the operation computes it.
    const quint32 alpha = keepAlpha ? 0u : 0xFF000000u;
    // The common source operations run without the general table.
    if (!src.isNull() && (code == 0x88 || code == 0xEE || code == 0x66)) {
        const int w = dst.width();
        for (int y = 0; y < dst.height(); ++y) {
            quint32* d = reinterpret_cast<quint32*>(dst.scanLine(y));
            const quint32* s = reinterpret_cast<const quint32*>(src.constScanLine(y));
            if (code == 0x88)
                for (int x = 0; x < w; ++x)
                    d[x] = (s[x] & d[x]) | alpha;
            else if (code == 0xEE)
                for (int x = 0; x < w; ++x)
                    d[x] = s[x] | d[x] | alpha;
            else
                for (int x = 0; x < w; ++x)
                    d[x] = (s[x] ^ d[x]) | alpha;
        }
        return;
    }
    for (int y = 0; y < dst.height(); ++y) {
        quint32* d = reinterpret_cast<quint32*>(dst.scanLine(y));
        const quint32* s = src.isNull() ? nullptr : reinterpret_cast<const quint32*>(src.constScanLine(y));
        const quint32* p = pat.isNull() ? nullptr : reinterpret_cast<const quint32*>(pat.constScanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            quint32 r = Rop3(code, p ? p[x] : 0, s ? s[x] : 0, d[x]);
            d[x] = keepAlpha ? r : (r | 0xFF000000u);
        }
    }
}

// Decodes a packed DIB into a top-down RGB32 image. Failure gives a null image and leaves *ok
// false, so callers test ok before using the header again. The whole height is read from bits,
// whatever part the caller wants later.
QImage ImageFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage, bool* ok, QImage* reuse)
{
    if (ok)
        *ok = false;
    if (!bmi || !bits)
        return QImage();
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return QImage();
    const int w = h.biWidth;
    const int hh = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The product is taken in 64 bits so that it cannot wrap before the comparison with the limit
    // of 2^28 pixels.
    if (h.biHeight == INT32_MIN || qint64(w) * hh > (qint64(1) << 28))
        return QImage();
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QImage();
    // Channel masks are accepted just for 16 and 32 bits; compressed layouts such as RLE are
    // refused, since the row loop below needs rows of fixed length.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return QImage();
    const int stride = GdiDibRowBytes(w, bpp);
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        int n = h.biClrUsed ? int(std::min<DWORD>(h.biClrUsed, 256)) : (1 << bpp);
        const auto* table = reinterpret_cast<const unsigned char*>(bmi) + h.biSize;
        // Sized for every index the depth can express, not for biClrUsed: a pixel may name an
        // entry beyond a short table, and then reads opaque black instead of running off the
        // vector. With 8 bits and biClrUsed = 10, entries 10 to 255 stay black.
        palette.resize(1 << bpp, 0xFF000000u);
        for (int i = 0; i < n && i < (1 << bpp); ++i) {
            if (usage == DIB_PAL_COLORS) {
                palette[i] = 0xFF000000u;
            } else {
                // Table entries are stored blue, green, red, reserved, hence the reversed order
                // for qRgb.
                const unsigned char* q = table + 4 * i;
                palette[i] = qRgb(q[2], q[1], q[0]);
            }
        }
    }
    // Default layout for 16 bits without masks: five bits per channel, red highest, top bit
    // unused.
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(masks, reinterpret_cast<const unsigned char*>(bmi) + h.biSize, sizeof(masks));
    // Moves a masked channel down to bit 0 and stretches it to 0..255. With mask 0x7C00 the shift
    // is 10 and the mask becomes 31, so 31 gives 255 and 16 gives 16 * 255 / 31 = 131. The test
    // for a zero mask also keeps the shift loop from running forever.
    auto channel = [](DWORD v, DWORD mask) -> int {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask & 1))
            mask >>= 1, ++shift;
        const DWORD c = (v >> shift) & mask;
        return int(c * 255 / mask);
    };
    // A kept buffer of the same size is written in place when nothing else holds it.
    QImage local;
    // Images above the limit go to the local buffer, so one huge DIB does not stay allocated in
    // the caller's kept image.
    const bool bReuse = reuse && qint64(w) * hh <= kGdiReusedDibPixels;
    QImage& img = bReuse ? *reuse : local;
    // isDetached matters because the returned image shares this buffer. If an earlier result is
    // still alive, a new buffer is allocated and that result keeps its pixels. Old contents need
    // no clearing, as the loop below writes every pixel.
    if (!bReuse || img.size() != QSize(w, hh) || img.format() != QImage::Format_RGB32 || !img.isDetached())
        img = QImage(w, hh, QImage::Format_RGB32);
    if (img.isNull())
        return QImage();
    const auto* base = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < hh; ++y) {
        // A positive height means the rows are stored bottom-up: with hh = 100, output row 0 comes
        // from stored row 99. A negative height is already top-down.
        const unsigned char* row = base + std::size_t(h.biHeight > 0 ? hh - 1 - y : y) * stride;
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Plain true-colour rows convert in one pass.
        if (bpp == 24) {
            // Blue, green, red read as one little-endian word; the last pixel bytewise, as the
            // row may end at the end of the bits.
            for (int x = 0; x + 1 < w; ++x) {
                quint32 v;
                // Reads one byte past the pixel, which is the next pixel's blue and lands in the
                // top byte, where the OR with 0xFF000000 covers it. Bytes 11 22 33 44 (hex) become
                // 0x44332211 and then 0xFF332211. Stopping at w - 1 keeps that extra byte inside
                // the row.
                std::memcpy(&v, row + 3 * x, 4);
                out[x] = 0xFF000000u | qFromLittleEndian(v);
            }
            const unsigned char* last = row + 3 * (w - 1);
            out[w - 1] = 0xFF000000u | (QRgb(last[2]) << 16) | (QRgb(last[1]) << 8) | last[0];
            continue;
        }
        if (bpp == 32 && h.biCompression == BI_RGB) {
            std::memcpy(out, row, std::size_t(w) * 4);
            // The fourth byte of a BI_RGB pixel is not alpha and is often 0, so it is overwritten
            // to make the pixel opaque.
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000u;
            continue;
        }
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // Even pixels sit in the high half of the byte, odd ones in the low half.
            case 4: out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: out[x] = palette[row[x]]; break;
            case 16: {
                const DWORD v = DWORD(row[2 * x]) | (DWORD(row[2 * x + 1]) << 8);
                out[x] = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 32: {
                DWORD v;
                std::memcpy(&v, row + 4 * x, 4);
                out[x] = h.biCompression == BI_BITFIELDS
                             ? qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]))
                             : (0xFF000000u | (v & 0xFFFFFF));
                break;
            }
            }
        }
    }
    if (ok)
        *ok = true;
    return img;
}

}  // namespace gdi

namespace {

// The brush as an image of the given device rectangle (pattern aligned to the brush origin).
QImage PatternImage(DCImpl& d, const QRect& r)
{
    QImage img(r.size(), QImage::Format_RGB32);
    img.fill(0xFF000000u);
    QBrush b;
    if (!d.MakeBrush(b))
        return img;
    QPainter p(&img);
    p.setBrushOrigin(QPointF(d.s.brushOrg.x - r.left(), d.s.brushOrg.y - r.top()));
    p.fillRect(img.rect(), b);
    return img;
}

// Converts between monochrome and colour as block transfers do.
void ConvertSource(QImage& s, bool srcMono, COLORREF srcBk, const DCImpl& dst)
{
    const bool dstMono = dst.IsMono();
    if (srcMono == dstMono)
        return;
    const QRgb fg = dst.Color(dst.s.textColor).rgb() | 0xFF000000u;
    const QRgb bg = dst.Color(dst.s.bkColor).rgb() | 0xFF000000u;
    const QRgb key = ToRgb(srcBk) & 0xFFFFFFu;
    for (int y = 0; y < s.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(s.scanLine(y));
        for (int x = 0; x < s.width(); ++x) {
            if (srcMono)
                line[x] = (line[x] & 0xFFFFFF) ? bg : fg;  // white bits take the background colour
            else
                line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

}  // namespace

// Draws the source image (already oriented and scaled to the device rectangle) with the
// raster operation.
static BOOL BltDevice(DCImpl& d, const QRect& dst, const QImage* src, DWORD rop)
{
    if (dst.isEmpty())
        return TRUE;
    QPainter* p = d.P();
    if (!p)
        return FALSE;
    const unsigned code = (rop >> 16) & 0xFF;
    // Vector output cannot read back what lies beneath. Leaving the destination alone and
    // inverting it therefore both draw nothing, and operations without a source come down to
    // filling with the brush.
    if (!d.IsRaster()) {
        // Vector devices keep no pixels: approximate the operations that matter on paper.
        if (code == 0xAA || code == 0x55)
            return TRUE;
        if (code == 0x00 || code == 0xFF) {
            p->fillRect(dst, code ? Qt::white : Qt::black);
            return TRUE;
        }
        if (!src) {
            QBrush b;
            if (d.MakeBrush(b)) {
                p->setBrushOrigin(QPointF(d.s.brushOrg.x, d.s.brushOrg.y));
                p->fillRect(dst, b);
            }
            return TRUE;
        }
        QImage s = *src;
        if (code == 0x33 || code == 0x11)
            s.invertPixels();
        if (code == 0x88 || code == 0xEE || code == 0x66 || code == 0xBB || code == 0x44 || code == 0x11) {
            // AND keeps what is not white, OR and XOR what is not black.
            const QRgb clear = (code == 0x88 || code == 0x11 || code == 0xBB) ? 0xFFFFFF : 0x000000;
            s = s.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < s.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(s.scanLine(y));
                for (int x = 0; x < s.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == clear)
                        line[x] = 0;
            }
        }
        p->drawImage(dst, s);
        return TRUE;
    }
    const QImage* img = d.Image();
    // Clipping to the image first keeps the copies below small and inside the bitmap.
    const QRect vis = dst.intersected(img->rect());
    if (vis.isEmpty())
        return TRUE;
    QImage S;
    if (src) {
        const QImage::Format fmt =
            img->format() == QImage::Format_ARGB32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        // The visible part in the source's own coordinates. A block at x = -5 with vis starting at
        // 0 begins at source column 5.
        const QRect part = vis.translated(-dst.topLeft());
        // A source seen whole needs no copy of its own.
        S = part == src->rect() ? src->convertToFormat(fmt) : src->copy(part).convertToFormat(fmt);
    }
    if (code == 0xCC) {
        // Source mode replaces the destination pixels outright, alpha included, where blending
        // would mix in an ARGB32 source.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(vis.topLeft(), S);
        return TRUE;
    }
    // With no source, S is null and its format is Format_Invalid, so this branch is skipped.
    // ARGB32 targets also go on to the general path.
    if (img->format() == QImage::Format_RGB32 && S.format() == QImage::Format_RGB32 &&
        (code == 0x88 || code == 0xEE || code == 0x66)) {
        // Opaque pixels combine in place: the painter's raster operations keep alpha opaque.
        p->setCompositionMode(code == 0x88   ? QPainter::RasterOp_SourceAndDestination
                              : code == 0xEE ? QPainter::RasterOp_SourceOrDestination
                                             : QPainter::RasterOp_SourceXorDestination);
        p->drawImage(vis.topLeft(), S);
        return TRUE;
    }
    // The general path works on a copy of the visible pixels and puts the result back through the
    // painter, so that a clip set on it still holds.
    QImage D = img->copy(vis);
    if (D.format() != QImage::Format_ARGB32 && D.format() != QImage::Format_RGB32)
        D = D.convertToFormat(QImage::Format_RGB32);
    QImage P;
    if (RopNeedsPattern(rop))
        P = PatternImage(d, vis);
    ApplyRop3(D, S, P, rop);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(vis.topLeft(), D);
    return TRUE;
}

// The source rectangle of another DC as an image oriented and scaled for the destination.
static bool SourceFor(DCImpl& d, CDC* pSrcDC, QPoint dp1, QPoint dp2, int xs, int ys, int ws, int hs, QImage& out)
{
    if (!pSrcDC || !pSrcDC->Impl())
        return false;
    DCImpl& s = *pSrcDC->Impl();
    if (!s.IsRaster())
        return false;
    // The painter ends before the image is taken, because QImage copies deeply while it is being
    // painted on. Afterwards the data can be shared, and later painting on the source detaches. A
    // block moved within one DC thus reads the pixels from before the draw, even where the areas
    // overlap.
    s.EndPainter();
    const QImage* img = s.Image();
    if (!img)
        return false;
    const QPoint sp1 = s.ToD(xs, ys), sp2 = s.ToD(xs + ws, ys + hs);
    const QRect sr(QPoint(std::min(sp1.x(), sp2.x()), std::min(sp1.y(), sp2.y())),
                   QSize(std::abs(sp2.x() - sp1.x()), std::abs(sp2.y() - sp1.y())));
    if (sr.isEmpty())
        return false;
    // The whole image is shared, not copied: it detaches only where it is changed below.
    QImage part = sr == img->rect() ? *img : img->copy(sr);
    if (part.format() != QImage::Format_ARGB32)
        part = part.convertToFormat(QImage::Format_RGB32);
    // Mirrors only when source and destination run in opposite directions. Extents of -8 on both
    // sides cancel out, while 8 against -8 flips.
    const bool flipX = (sp2.x() - sp1.x() < 0) != (dp2.x() - dp1.x() < 0);
    const bool flipY = (sp2.y() - sp1.y() < 0) != (dp2.y() - dp1.y() < 0);
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    const QSize ds(std::abs(dp2.x() - dp1.x()), std::abs(dp2.y() - dp1.y()));
    if (ds != part.size() && !ds.isEmpty())
        part = part.scaled(ds, Qt::IgnoreAspectRatio,
                           d.s.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    // Comes after the conversion to 32-bit pixels, which ConvertSource relies on.
    ConvertSource(part, s.IsMono(), s.s.bkColor, d);
    out = part;
    return true;
}

// A block's device rectangle: a negative extent runs back from its start pixel, so that
// (x + w - 1, -w) mirrors into the pixels x .. x + w - 1.
static QRect DevRect(QPoint a, QPoint b)
{
    const int x0 = b.x() < a.x() ? b.x() + 1 : a.x(), y0 = b.y() < a.y() ? b.y() + 1 : a.y();
    return QRect(x0, y0, std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    Rec(*m_impl, u"BitBlt(%d,%d,%d,%d,%d,%d,%08X)", x, y, nWidth, nHeight, xSrc, ySrc, unsigned(dwRop));
    DCImpl& d = *m_impl;
    // Operations without a source go to PatBlt before pSrcDC is looked at, so it may be null for
    // them.
    if (!RopNeedsSource(dwRop))
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    const QPoint p1 = d.ToD(x, y), p2 = d.ToD(x + nWidth, y + nHeight);
    // BitBlt keeps the source's own device size: only the mappings stretch it.
    QImage src;
    // The source block is measured with the same logical extent as the destination, each through
    // its own DC's mapping. When the mappings are equal, no scaling takes place.
    if (!SourceFor(d, pSrcDC, p1, p2, xSrc, ySrc, nWidth, nHeight, src))
        return FALSE;
    return BltDevice(d, DevRect(p1, p2), &src, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    Rec(*m_impl, u"StretchBlt(%d,%d,%d,%d,%d,%d,%d,%d,%08X)", x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth,
        nSrcHeight, unsigned(dwRop));
    DCImpl& d = *m_impl;
    if (!RopNeedsSource(dwRop))
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    const QPoint p1 = d.ToD(x, y), p2 = d.ToD(x + nWidth, y + nHeight);
    QImage src;
    if (!SourceFor(d, pSrcDC, p1, p2, xSrc, ySrc, nSrcWidth, nSrcHeight, src))
        return FALSE;
    return BltDevice(d, DevRect(p1, p2), &src, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PatBlt(%d,%d,%d,%d,%08X)", x, y, nWidth, nHeight, unsigned(dwRop));
    // Refusing operations that need a source is what allows the null image passed to BltDevice.
    if (RopNeedsSource(dwRop))
        return FALSE;
    return BltDevice(d, DevRect(d.ToD(x, y), d.ToD(x + nWidth, y + nHeight)), nullptr, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    DCImpl& d = *m_impl;
    Rec(d, u"TransparentBlt(%d,%d,%d,%d)", xDest, yDest, nDestWidth, nDestHeight);
    const QPoint p1 = d.ToD(xDest, yDest), p2 = d.ToD(xDest + nDestWidth, yDest + nDestHeight);
    // Scaled without smoothing so that the key colour stays exact.
    const int mode = d.s.stretchMode;
    // SourceFor takes its scaling mode from the DC, so the mode is switched for this one call and
    // put back before the result is tested; a failed call leaves the DC's mode unchanged too.
    // Smooth scaling would blend the key colour with its neighbours and leave a fringe that no
    // longer matches.
    d.s.stretchMode = COLORONCOLOR;
    QImage src;
    const bool ok = SourceFor(d, pSrcDC, p1, p2, xSrc, ySrc, nSrcWidth, nSrcHeight, src);
    d.s.stretchMode = mode;
    if (!ok)
        return FALSE;
    // The format needs a real alpha channel, since pixels of the key colour are marked by setting
    // the whole word to 0. The top byte is masked out of the comparison, so only the colour
    // decides.
    src = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(clrTransparent) & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    QPainter* p = d.P();
    if (!p)
        return FALSE;
    p->drawImage(DevRect(p1, p2).topLeft(), src);
    return TRUE;
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    DCImpl& d = *m_impl;
    Rec(d, u"AlphaBlend(%d,%d,%d,%d)", xDest, yDest, nDestWidth, nDestHeight);
    // Mirroring by negative extents is refused here, unlike in StretchBlt.
    if (nDestWidth < 0 || nDestHeight < 0 || nSrcWidth < 0 || nSrcHeight < 0)
        return FALSE;
    const QPoint p1 = d.ToD(xDest, yDest), p2 = d.ToD(xDest + nDestWidth, yDest + nDestHeight);
    QImage src;
    if (!SourceFor(d, pSrcDC, p1, p2, xSrc, ySrc, nSrcWidth, nSrcHeight, src))
        return FALSE;
    if (blend.AlphaFormat & AC_SRC_ALPHA) {
        // Per-pixel alpha with premultiplied colours.
        src = QImage(src.constBits(), src.width(), src.height(), src.bytesPerLine(),
                     QImage::Format_ARGB32_Premultiplied)
                  .copy();
    } else {
        // Any alpha in the source is dropped, which leaves the constant alpha as the only weight.
        src = src.convertToFormat(QImage::Format_RGB32);
    }
    QPainter* p = d.P();
    if (!p)
        return FALSE;
    // A constant alpha of 128 gives an opacity of about 0.5, and it multiplies with per-pixel
    // alpha. The painter belongs to the DC, so the opacity is put back to 1.0 or later drawing
    // would be faded.
    p->setOpacity(blend.SourceConstantAlpha / 255.0);
    p->drawImage(DevRect(p1, p2).topLeft(), src);
    p->setOpacity(1.0);
    return TRUE;
}

int CDC::StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                       int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD dwRop)
{
    DCImpl& d = *m_impl;
    Rec(d, u"StretchDIBits(%d,%d,%d,%d)", xDest, yDest, nDestWidth, nDestHeight);
    bool ok = false;
    // Each call converts the bits anew (they may have changed); the buffer is kept.
    thread_local QImage tDibBuffer;
    QImage dib = ImageFromDib(lpbmi, lpBits, iUsage, &ok, &tDibBuffer);
    if (!ok)
        return 0;
    // Source rows count from the bottom for bottom-up bitmaps.
    const int H = dib.height();
    int sy = ySrc;
    // Turns a row counted from the bottom into one of the top-down image: with H = 100, ySrc = 0
    // and a height of 10, sy = 90, and rows 90 to 99 are drawn.
    if (lpbmi->bmiHeader.biHeight > 0)
        sy = H - (ySrc + nSrcHeight);
    QRect sr(QPoint(std::min(xSrc, xSrc + nSrcWidth), std::min(sy, sy + nSrcHeight)),
             QSize(std::abs(nSrcWidth), std::abs(nSrcHeight)));
    if (sr.isEmpty())
        return 0;
    QImage part = sr == dib.rect() ? dib : dib.copy(sr);
    const QPoint p1 = d.ToD(xDest, yDest), p2 = d.ToD(xDest + nDestWidth, yDest + nDestHeight);
    const bool flipX = (nSrcWidth < 0) != (p2.x() - p1.x() < 0);
    const bool flipY = (nSrcHeight < 0) != (p2.y() - p1.y() < 0);
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    const QRect dr = DevRect(p1, p2);
    if (dr.size() != part.size() && !dr.isEmpty())
        part = part.scaled(dr.size(), Qt::IgnoreAspectRatio,
                           d.s.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    // Success returns the number of source rows, not the destination height, and 0 stands for
    // failure.
    if (!BltDevice(d, dr, &part, dwRop))
        return 0;
    return std::abs(nSrcHeight);
}

int CDC::SetDIBitsToDevice(int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT uStartScan,
                           UINT cScanLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT fuColorUse)
{
    // Partial bands are not supported, so a start scan other than 0 is refused. The extents must
    // also fit the int parameters of StretchDIBits.
    if (!lpbmi || uStartScan != 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return 0;
    const int H = std::abs(lpbmi->bmiHeader.biHeight);
    // StretchDIBits converts the full height given in the header. A buffer with fewer scan lines
    // has to be refused beforehand, or rows past its end would be read.
    if (int(cScanLines) < H)
        return 0;
    const int r = StretchDIBits(xDest, yDest, int(w), int(h), xSrc, ySrc, int(w), int(h), lpvBits, lpbmi,
                                fuColorUse, SRCCOPY);
    return r ? int(cScanLines) : 0;
}

// ---------------------------------------------------------------------------------------
// Bitmap bits in DIB layout

namespace {

// The colour table of an indexed DIB of the bitmap: its own colours when they fit, else the
// sixteen standard colours (4 bits) or a 6 x 6 x 6 cube with greys (8 bits).
std::vector<QRgb> DibColorTable(const QImage& img, int nEntries)
{
    std::vector<QRgb> table;
    // Collection stops at nEntries + 1 colours: the extra one proves that the image does not fit,
    // and the rest need not be scanned. Pixels are read as 32-bit words, so img must have such a
    // format.
    for (int y = 0; y < img.height() && int(table.size()) <= nEntries; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width() && int(table.size()) <= nEntries; ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (std::find(table.begin(), table.end(), c) == table.end())
                table.push_back(c);
        }
    }
    if (int(table.size()) <= nEntries) {
        // Padded to the full count, so the table has exactly nEntries entries in each case and
        // GetDIBits can copy it whole.
        table.resize(std::size_t(nEntries), 0xFF000000u);
        return table;
    }
    table.clear();
    if (nEntries == 16) {
        static const QRgb kStandard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (QRgb c : kStandard)
            table.push_back(c | 0xFF000000u);
        return table;
    }
    // Six levels per channel in steps of 51 reach 255 exactly and give 216 colours. The 40 places
    // left of 256 take greys from 6 (255 / 41) up to 248 (40 * 255 / 41).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 1; int(table.size()) < nEntries; ++i)
        table.push_back(qRgb(i * 255 / 41, i * 255 / 41, i * 255 / 41));
    return table;
}

// Compares squared RGB distances and ignores alpha. On a tie the lowest index wins, so a colour
// that equals the black padding still gets its own earlier entry. The table must not be empty for
// the returned index to be valid.
int NearestEntry(const std::vector<QRgb>& table, QRgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c), db = qBlue(table[i]) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

int GetDIBits(CDC*, CBitmap* pBitmap, UINT uStartScan, UINT cScanLines, LPVOID lpvBits, BITMAPINFO* lpbi,
              UINT uUsage)
{
    if (!pBitmap || !lpbi || !pBitmap->GetSafeHandle())
        return 0;
    (void)uUsage;
    const QImage* img = pBitmap->GetImage();
    if (!img)
        return 0;
    BITMAPINFOHEADER& h = lpbi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    const int w = img->width(), hh = img->height();
    // Without a buffer the call is a query. A bit count of 0 asks for the bitmap's own
    // description; otherwise the caller's depth is kept and only the image size is worked out for
    // it.
    if (!lpvBits) {
        if (h.biBitCount == 0) {
            h.biWidth = w;
            h.biHeight = hh;
            h.biPlanes = 1;
            h.biBitCount = pBitmap->IsMonochrome() ? 1 : 32;
            h.biCompression = BI_RGB;
        }
        h.biSizeImage = DWORD(GdiDibRowBytes(w, h.biBitCount ? h.biBitCount : 32)) * hh;
        return 1;
    }
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return 0;
    // No scaling or cropping: the header must match the bitmap's size, and only the sign of the
    // height is free, choosing bottom-up or top-down rows.
    if (h.biWidth != w || (h.biHeight != hh && h.biHeight != -hh))
        return 0;
    const int stride = GdiDibRowBytes(w, bpp);
    if (bpp == 1) {
        // The colour table is written straight after the header, so the caller must leave room
        // there: 2 entries for 1 bit, 16 for 4 bits and 256 for 8 bits.
        auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(lpbi) + h.biSize);
        table[0] = RGBQUAD{0, 0, 0, 0};
        table[1] = RGBQUAD{255, 255, 255, 0};
        h.biClrUsed = 2;
    }
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, BYTE> indexOf;
    if (bpp == 4 || bpp == 8) {
        palette = DibColorTable(*img, 1 << bpp);
        auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(lpbi) + h.biSize);
        for (std::size_t i = 0; i < palette.size(); ++i)
            table[i] = RGBQUAD{BYTE(qBlue(palette[i])), BYTE(qGreen(palette[i])), BYTE(qRed(palette[i])), 0};
        h.biClrUsed = DWORD(palette.size());
    }
    // Remembers the entry found for each colour, so the linear search runs once per distinct
    // colour instead of once per pixel. Alpha is forced opaque so that pixels differing only there
    // share one entry.
    const auto index = [&](QRgb c) {
        c |= 0xFF000000u;
        const auto it = indexOf.find(c);
        if (it != indexOf.end())
            return it->second;
        const BYTE i = BYTE(NearestEntry(palette, c));
        indexOf.emplace(c, i);
        return i;
    };
    // Clamping first makes the subtraction for count safe from wrapping. With 100 rows, a start of
    // 90 and 20 lines asked for, count is 10; a start past the end gives 0.
    const UINT first = std::min<UINT>(uStartScan, UINT(hh));
    const UINT count = std::min<UINT>(cScanLines, UINT(hh) - first);
    auto* out = static_cast<unsigned char*>(lpvBits);
    for (UINT k = 0; k < count; ++k) {
        const int dibRow = int(first + k);  // rows of the DIB in its own order
        const int y = h.biHeight > 0 ? hh - 1 - dibRow : dibRow;
        // Rows are packed from the start of the buffer, so scan line first lands at offset 0, not
        // at its place in the full DIB.
        unsigned char* row = out + std::size_t(k) * stride;
        // The 1-bit and 4-bit cases OR their pixels in and need zeroed bytes; this also clears the
        // padding at the row's end.
        std::memset(row, 0, stride);
        const QRgb* line = reinterpret_cast<const QRgb*>(img->constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (bpp == 1) {
                if (qGray(c) >= 128)
                    row[x >> 3] |= 0x80 >> (x & 7);
            } else if (bpp == 4) {
                row[x >> 1] |= (x & 1) ? index(c) : BYTE(index(c) << 4);
            } else if (bpp == 8) {
                row[x] = index(c);
            } else if (bpp == 16) {
                // Keeps the top five bits of each channel, red highest. Colour (255, 128, 0) gives
                // 31 << 10 | 16 << 5 = 0x7E00, stored low byte first as 00 7E.
                const unsigned v = (unsigned(qRed(c) >> 3) << 10) | (unsigned(qGreen(c) >> 3) << 5) | unsigned(qBlue(c) >> 3);
                row[2 * x] = BYTE(v), row[2 * x + 1] = BYTE(v >> 8);
            } else if (bpp == 24) {
                row[3 * x] = qBlue(c), row[3 * x + 1] = qGreen(c), row[3 * x + 2] = qRed(c);
            } else {
                row[4 * x] = qBlue(c), row[4 * x + 1] = qGreen(c), row[4 * x + 2] = qRed(c);
                row[4 * x + 3] = img->format() == QImage::Format_ARGB32 ? qAlpha(c) : 0;
            }
        }
    }
    // The size describes the whole bitmap, even when fewer rows were copied.
    h.biSizeImage = DWORD(stride) * hh;
    return int(count);
}

int SetDIBits(CDC*, CBitmap* pBitmap, UINT uStartScan, UINT cScanLines, const void* lpvBits,
              const BITMAPINFO* lpbi, UINT fuColorUse)
{
    if (!pBitmap || !pBitmap->GetSafeHandle() || uStartScan != 0)
        return 0;
    bool ok = false;
    const QImage src = ImageFromDib(lpbi, lpvBits, fuColorUse, &ok);
    if (!ok || int(cScanLines) < src.height())
        return 0;
    QImage* img = pBitmap->GetImage();
    if (!img)
        return 0;
    QPainter p(img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Monochrome bitmaps keep 32-bit pixels too: the trip through Format_Mono reduces the colours
    // to black and white, and the second conversion restores the pixel layout. Drawing at 0, 0
    // without scaling clips a larger DIB and leaves the area beyond a smaller one untouched.
    p.drawImage(0, 0, pBitmap->IsMonochrome() ? src.convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_RGB32) : src);
    return src.height();
}
