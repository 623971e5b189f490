/*
 * Supplies drawing helpers on top of CDC: bitmaps converted to DIBs, stretched, transparent and
 * embossed drawing, resource bitmaps recoloured to system colours, and point lists drawn as lines
 * and curves. Colours and brushes set in the caller's DC are put back, while the line and path
 * functions leave its current position moved. FOBuildPolyDrawTypes turns flagged point lists into
 * point and type arrays of the kind FOPolyDrawEmulation reads, and FOReplayFlaggedPoints draws a
 * flagged list directly. FOBandsInClip narrows a run of evenly spaced bands to those near the clip
 * box.
 */
#include "dc/fodc.h"

#include "dc.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Bitmaps larger than this are not converted.
constexpr unsigned long long kMaxDibBytes = 256ull << 20;

void ReplaceSystemColors(QImage& image)
{
    struct Map {
        QRgb from;
        COLORREF to;
    };
    const Map maps[4] = {{qRgb(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
                         {qRgb(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
                         {qRgb(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
                         {qRgb(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)}};
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque for the comparison only, so a translucent grey matches too
            // and keeps its own alpha when replaced. The match is exact: (192, 192, 193) stays as
            // it is.
            const QRgb px = row[x] | 0xFF000000u;
            for (const Map& m : maps) {
                if (px == m.from) {
                    row[x] = qRgba(GetRValue(m.to), GetGValue(m.to), GetBValue(m.to), qAlpha(row[x]));
                    break;
                }
            }
        }
    }
}

BOOL SystemColoredCopy(CBitmap& bitmap, CBitmap& loaded)
{
    const QImage* src = loaded.GetImage();
    if (!src || src->isNull())
        return FALSE;
    // ReplaceSystemColors reads scan lines as QRgb arrays, which needs a 32-bit format such as
    // this one.
    QImage image = src->convertToFormat(QImage::Format_ARGB32);
    ReplaceSystemColors(image);
    // The caller's bitmap is untouched up to here, so a resource that fails to load leaves the
    // earlier picture in place.
    bitmap.DeleteObject();
    return bitmap.CreateFromImage(image);
}

}  // namespace

BOOL FOBitmapToDIB(CBitmap* pBitmap, int nBitCount, std::vector<BYTE>& dib)
{
    dib.clear();
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return FALSE;
    BITMAP bm{};
    if (!pBitmap->GetObject(sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    // Rows are padded to whole DWORDs: 10 pixels at 24 bits are 240 bits, (240 + 31) >> 5 = 8
    // DWORDs, so 32 bytes. The 64-bit type keeps large bitmaps from overflowing before the size
    // limit is tested.
    const unsigned long long row =
        ((static_cast<unsigned long long>(nBitCount) * static_cast<unsigned long long>(bm.bmWidth) + 31) >> 5) << 2;
    const unsigned long long image = row * static_cast<unsigned long long>(bm.bmHeight);
    if (nBitCount <= 0 || nBitCount > 32 || image > kMaxDibBytes)
        return FALSE;
    const DWORD nColors = nBitCount <= 8 ? (1u << nBitCount) : 0;
    // One zeroed block holds header, colour table and bits in that order; at 8 bits per pixel the
    // bits start at 40 + 4 * 256 = 1064.
    dib.assign(static_cast<std::size_t>(image) + 4 * nColors + sizeof(BITMAPINFOHEADER), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(nBitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(image);
    h.biClrUsed = nColors;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 4 * nColors;
    if (!GetDIBits(&dc, pBitmap, 0, static_cast<UINT>(bm.bmHeight), bits, info, DIB_RGB_COLORS)) {
        dib.clear();
        return FALSE;
    }
    // GetDIBits can write to the header, and FODrawBitmapStretched finds the bits through
    // biClrUsed, so the count is set again.
    h.biClrUsed = nColors;
    return TRUE;
}

void FODrawBitmapStretched(CDC* pDC, CBitmap* pBitmap, int nBitCount, int x, int y, int nWidth, int nHeight)
{
    std::vector<BYTE> dib;
    if (!pDC || !FOBitmapToDIB(pBitmap, nBitCount, dib))
        return;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 4 * info->bmiHeader.biClrUsed;
    pDC->StretchDIBits(x, y, nWidth, nHeight, 0, 0, info->bmiHeader.biWidth, info->bmiHeader.biHeight, bits, info,
                       DIB_RGB_COLORS, SRCCOPY);
}

void FODrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF crTransparent)
{
    if (!pDC || !pBitmap || !pBitmap->GetSafeHandle())
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    BITMAP bm{};
    pBitmap->GetObject(sizeof(bm), &bm);
    POINT size{bm.bmWidth, bm.bmHeight};
    // With the target's map mode in memDC, DPtoLP turns the bitmap's pixel size into logical units
    // that serve as both source and destination size.
    memDC.SetMapMode(pDC->GetMapMode());
    memDC.DPtoLP(&size, 1);
    pDC->TransparentBlt(x, y, size.x, size.y, &memDC, 0, 0, size.x, size.y, crTransparent);
    memDC.SelectObject(pOld);
}

BOOL FOLoadBitmapResource(CBitmap& bitmap, UINT nResourceId)
{
    CBitmap loaded;
    return loaded.LoadBitmap(nResourceId) && SystemColoredCopy(bitmap, loaded);
}

BOOL FOLoadBitmapResource(CBitmap& bitmap, LPCTSTR lpszResourceName)
{
    CBitmap loaded;
    return lpszResourceName && loaded.LoadBitmap(lpszResourceName) && SystemColoredCopy(bitmap, loaded);
}

void FODrawHalftoneRect(CDC* pDC, const RECT& rect)
{
    // Alternating 0x55 and 0xAA makes a checkerboard of single pixels. Each row is a WORD because
    // CreateBitmap takes scan lines padded to 16 bits.
    static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CBitmap pattern;
    pattern.CreateBitmap(8, 8, 1, 1, kRows);
    CBrush brush;
    brush.CreatePatternBrush(&pattern);
    CBrush* pOld = pDC->SelectObject(&brush);
    // A monochrome pattern brush has no colours of its own: its 1 bits take the DC's background
    // colour and its 0 bits the text colour.
    const COLORREF crOldBk = pDC->SetBkColor(RGB(255, 255, 255));
    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBk);
    if (pOld)
        pDC->SelectObject(pOld);
}

void FODrawEmbossed(CDC* pDC, int nWidth, int nHeight)
{
    constexpr DWORD kBrushWhereBlack = 0x00B8074A;
    if (!pDC || nWidth <= 0 || nHeight <= 0)
        return;
    CDC mono;
    CBitmap mask;
    if (!mono.CreateCompatibleDC(pDC) || !mask.CreateBitmap(nWidth, nHeight, 1, 1, nullptr))
        return;
    CBitmap* pOldMask = mono.SelectObject(&mask);
    // White where the picture, shifted by one pixel, is face or highlight; black elsewhere.
    mono.PatBlt(0, 0, nWidth, nHeight, WHITENESS);
    // A blit from colour to monochrome turns pixels of the source's background colour white and
    // the rest black. SRCCOPY marks the face pixels, then SRCPAINT adds the highlight ones. The
    // shifted blits miss the last row and column, which stay white from the fill above and so are
    // not painted.
    const COLORREF crOldBk = pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    mono.BitBlt(0, 0, nWidth - 1, nHeight - 1, pDC, 1, 1, SRCCOPY);
    pDC->SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    mono.BitBlt(0, 0, nWidth - 1, nHeight - 1, pDC, 1, 1, SRCPAINT);
    // The blits below expand the mask through these two colours, 1 bits to white and 0 bits to
    // black, which the raster operation needs to tell pixels to keep from pixels to paint.
    pDC->SetBkColor(RGB(255, 255, 255));
    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    CBrush hilite, shadow;
    hilite.CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    shadow.CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    CBrush* pOldBrush = pDC->SelectObject(&hilite);
    // Mask pixel (0, 0) stands for picture pixel (1, 1), so the shadow drawn at (1, 1) lies
    // exactly on the picture and the highlight at (2, 2) one pixel down and right. The shadow goes
    // second to cover the highlight where they overlap.
    pDC->BitBlt(2, 2, nWidth - 2, nHeight - 2, &mono, 0, 0, kBrushWhereBlack);
    pDC->SelectObject(&shadow);
    pDC->BitBlt(1, 1, nWidth - 1, nHeight - 1, &mono, 0, 0, kBrushWhereBlack);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBk);
    mono.SelectObject(pOldMask);
}

void FOFillSolidRect(CDC* pDC, int x, int y, int nWidth, int nHeight, COLORREF crColor)
{
    const COLORREF crOld = pDC->SetBkColor(crColor);
    const RECT rc{x, y, x + nWidth, y + nHeight};
    // With ETO_OPAQUE and no characters the call just fills rc with the background colour, so no
    // brush has to be created.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rc, u"", 0, nullptr);
    pDC->SetBkColor(crOld);
}

void FODrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo)
{
    pDC->MoveTo(ptFrom);
    pDC->LineTo(ptTo);
}

void FOPolyDrawEmulation(CDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount)
{
    if (!pDC || !pPoints || !pTypes || nCount <= 0)
        return;
    // Set by PT_MOVETO and cleared once a figure is closed; it decides whether a line back to
    // start is still due.
    bool bOpen = false;
    POINT start{0, 0};
    int nProcessed = 0;
    for (int i = 0; i < nCount; ++i) {
        ++nProcessed;
        switch (pTypes[i]) {
        case PT_LINETO:
            pDC->LineTo(pPoints[i]);
            break;
        case PT_LINETO | PT_CLOSEFIGURE:
            pDC->LineTo(pPoints[i]);
            if (bOpen)
                pDC->LineTo(start);
            bOpen = false;
            break;
        case PT_BEZIERTO:
        case PT_BEZIERTO | PT_CLOSEFIGURE:
            if (i + 2 >= nCount)
                return;  // a curve needs three points
            pDC->PolyBezierTo(pPoints + i, 3);
            if (pTypes[i] & PT_CLOSEFIGURE) {
                if (bOpen)
                    pDC->LineTo(start);
                bOpen = false;
            }
            i += 2;
            break;
        case PT_MOVETO:
            // A figure still open when the next one begins gets a line back to its start, flagged
            // or not; the same happens after the loop.
            if (bOpen && i > 0)
                pDC->LineTo(start);
            pDC->MoveTo(pPoints[i]);
            start = pPoints[i];
            bOpen = true;
            break;
        default:
            break;
        }
    }
    if (bOpen && nProcessed > 1)
        pDC->LineTo(start);
}

void FOReplayFlaggedPoints(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    pDC->MoveTo(pPoints[0]);
    for (int i = 1; i < nCount; ++i) {
        // Flag 2 starts a curve made of this point and the next two. With nCount = 4, i = 1 draws
        // a curve through points 1 to 3, while a flagged point at i = 2 has too few left and is
        // passed over.
        if (!pFlags || pFlags[i] != 2) {
            pDC->LineTo(pPoints[i]);
        } else if (nCount - i > 2) {
            pDC->PolyBezierTo(pPoints + i, 3);
            i += 2;
        }
    }
}

int FOBuildPolyDrawTypes(BOOL bClose, int nLists, const int* pCounts, const POINT* const* ppPoints,
                         const BYTE* const* ppFlags, POINT* pOutPoints, BYTE* pOutTypes)
{
    // Each point of a list that is not skipped gives exactly one output entry, so the caller's
    // arrays need room for the sum of the positive counts.
    int nOut = 0;
    for (int l = 0; l < nLists; ++l) {
        const int n = pCounts[l];
        const POINT* pts = ppPoints[l];
        const BYTE* flags = ppFlags ? ppFlags[l] : nullptr;
        if (n <= 0 || !pts)
            continue;
        pOutPoints[nOut] = pts[0];
        pOutTypes[nOut++] = PT_MOVETO;
        for (int k = 1; k < n;) {
            // A curve is two points flagged 2 and an end point flagged 0, 1 or 3; anything else
            // falls back to a line to the current point. The flags 0, 2, 2, 0 give one PT_MOVETO
            // and three PT_BEZIERTO.
            const bool bCurve = flags && k + 2 < n && flags[k] == 2 && flags[k + 1] == 2 &&
                                (flags[k + 2] == 0 || flags[k + 2] == 1 || flags[k + 2] == 3);
            if (bCurve) {
                for (int j = 0; j < 3; ++j) {
                    pOutPoints[nOut] = pts[k + j];
                    pOutTypes[nOut++] = PT_BEZIERTO;
                }
                k += 3;
            } else {
                pOutPoints[nOut] = pts[k];
                pOutTypes[nOut++] = PT_LINETO;
                ++k;
            }
        }
        if (bClose)
            pOutTypes[nOut - 1] |= PT_CLOSEFIGURE;
    }
    return nOut;
}

BOOL FOIsYAxisInverted(CDC* pDC)
{
    if (!pDC)
        return FALSE;
    CDC* pAttrib = pDC->GetAttribDC();
    const CSize vp = pAttrib->GetViewportExt();
    const CSize win = pAttrib->GetWindowExt();
    // The y axis flips when the vertical extents differ in sign: 100 against -100 is inverted,
    // -100 against -100 is not. A zero extent counts as not inverted.
    return (vp.cy < 0) != (win.cy < 0) && vp.cy != 0 && win.cy != 0;
}

FOBandRun FOBandsInClip(CDC* pDC, BOOL bVertical, long long nFrom, int nStep, long long nTo)
{
    // The full run, returned unchanged for a null DC or a step below 1, which also keeps the
    // division below from a zero step.
    FOBandRun run{nFrom, 0, nTo};
    RECT box;
    if (!pDC || nStep < 1)
        return run;
    if (pDC->GetClipBox(&box) == NULLREGION) {
        run.nStop = nFrom;  // an empty clip, or a DC without pixels: nothing shows
        return run;
    }
    const long long lo = bVertical ? std::min(box.top, box.bottom) : std::min(box.left, box.right);
    const long long hi = bVertical ? std::max(box.top, box.bottom) : std::max(box.left, box.right);
    // Starts one band early so that a band reaching into the box is not lost: nFrom = 0, nStep =
    // 10 and lo = 35 skip 35 / 10 - 1 = 2 bands and start at 20. The condition makes the quotient
    // at least 1, so nSkipped is never negative.
    if (lo - nFrom > nStep) {
        run.nSkipped = (lo - nFrom) / nStep - 1;
        run.nFirst = nFrom + run.nSkipped * nStep;
    }
    // One step of margin past the far edge, but not beyond the caller's own end.
    run.nStop = std::min(nTo, hi + nStep);
    return run;
}
