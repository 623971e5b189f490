// The drop shadow: shaded on true-colour screens, dithered on palette screens.
#include "pickers/fodropshadow.h"

#include "support/foglobals.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a shadow along the right and bottom sides of a rectangle and can keep it for later
// repaints. Draw puts back saved strips if there are any; otherwise it picks DrawDithered for
// screens of up to 8 bits per pixel or DrawShaded for the rest, then calls SaveStrips on request.
// Reset drops the strips and must come before a draw with another size, depth or background.
// FOShadowMemDC is the off-screen surface of the dithered way: it takes the target's logical
// coordinates and, unless released before, copies itself back on destruction.
constexpr DWORD kPatAnd = 0x00A000C9;  // destination AND pattern

}  // namespace

FODropShadow::~FODropShadow() { Reset(); }

void FODropShadow::Reset()
{
    m_bmRight.DeleteObject();
    m_bmBottom.DeleteObject();
    m_rect.SetRectEmpty();
}

BOOL FODropShadow::Draw(CDC* pDC, const RECT& rect, int nDepth, BOOL bSave)
{
    m_rect = rect;
    // Percentages of brightness kept: 70 next to the rectangle, where the shadow is darkest,
    // rising towards 100, which changes nothing.
    m_nLightest = 70;
    m_nFull = 100;
    m_nDepth = nDepth;
    m_bSave = bSave;
    // Nothing to draw counts as success, even without a DC.
    if (nDepth <= 0 || m_rect.IsRectEmpty())
        return TRUE;
    if (!pDC)
        return FALSE;
    if (HasSavedStrips())
        return RestoreSaved(pDC);
    const BOOL bOk = FOGetGlobalResources().m_nBitsPerPixel <= 8 ? DrawDithered(pDC) : DrawShaded(pDC);
    if (!bOk)
        return FALSE;
    return m_bSave ? SaveStrips(pDC) : TRUE;
}

// Copies the strips to the current m_rect using its size, which therefore has to match the size
// they were saved with.
BOOL FODropShadow::RestoreSaved(CDC* pDC)
{
    const int W = m_rect.Width(), H = m_rect.Height(), d = m_nDepth;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return FALSE;
    CBitmap* pOld = mem.SelectObject(&m_bmRight);
    pDC->BitBlt(m_rect.right, m_rect.top, d, H + d, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(&m_bmBottom);
    pDC->BitBlt(m_rect.left, m_rect.bottom, W + d, d, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    return TRUE;
}

// Runs after the shadow is drawn and reads it back from the target. For a 100 by 50 rectangle and
// depth 5 the strips are 5 by 55 and 105 by 5; both hold the bottom right corner.
BOOL FODropShadow::SaveStrips(CDC* pDC)
{
    const int W = m_rect.Width(), H = m_rect.Height(), d = m_nDepth;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC) || !m_bmRight.CreateCompatibleBitmap(pDC, d, H + d) ||
        !m_bmBottom.CreateCompatibleBitmap(pDC, W + d, d)) {
        // One bitmap may have been created already, so both are dropped rather than leaving half a
        // pair. Draw then fails although the shadow is on the target.
        Reset();
        return FALSE;
    }
    CBitmap* pOld = mem.SelectObject(&m_bmRight);
    mem.BitBlt(0, 0, d, H + d, pDC, m_rect.right, m_rect.top, SRCCOPY);
    mem.SelectObject(&m_bmBottom);
    mem.BitBlt(0, 0, W + d, d, pDC, m_rect.left, m_rect.bottom, SRCCOPY);
    mem.SelectObject(pOld);
    return TRUE;
}

// Scales what is there, so a second call on the same pixel darkens it further: 200 at 70 percent
// gives 140, then 98. Positions outside the bitmap are ignored, which lets small rectangles run
// over the edge.
void FODropShadow::DarkenPixel(int nPercent, int x, int y)
{
    if (!m_pBits || x < 0 || y < 0 || x >= m_nBitsWidth || y >= m_nBitsHeight)
        return;
    // Top-down rows of four bytes: blue, green, red, unused.
    BYTE* p = m_pBits + (static_cast<size_t>(y) * m_nBitsWidth + x) * 4;
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<BYTE>(p[i] * nPercent / 100);
    p[3] = 0;
}

BOOL FODropShadow::DrawShaded(CDC* pDC)
{
    m_bmRight.DeleteObject();
    m_bmBottom.DeleteObject();
    const int W = m_rect.Width(), H = m_rect.Height(), d = m_nDepth;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return FALSE;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = W + d;
    // Top-down: the drawing layer draws only into images whose rows run downwards.
    bmi.bmiHeader.biHeight = -(H + d);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    CBitmap dib;
    void* pBits = nullptr;
    if (!dib.CreateDIBSection(pDC, &bmi, DIB_RGB_COLORS, &pBits) || !pBits)
        return FALSE;
    CBitmap* pOld = mem.SelectObject(&dib);
    // The copy includes the rectangle itself, so bitmap position (W, H) is its bottom right corner
    // and the shadow lies at x from W or y from H.
    mem.BitBlt(0, 0, W + d, H + d, pDC, m_rect.left, m_rect.top, SRCCOPY);
    // Finishes pending drawing before the pixels are changed directly through the pointer.
    mem.Flush();
    m_pBits = static_cast<BYTE*>(pBits);
    m_nBitsWidth = W + d;
    m_nBitsHeight = H + d;
    const int span = m_nFull - m_nLightest;
    for (int n = 0; n < d; ++n) {
        // With depth 5 the lines outwards keep 70, 76, 82, 88 and 94 percent.
        const int p = m_nLightest + n * span / d;
        // The strips leave out the columns and rows the corner loop below fills, so that pixels
        // are not darkened twice where they meet. The right strip starts d + 1 rows down, which
        // offsets the shadow from the top.
        for (int x = 2 * d + 1; x < W; ++x)
            DarkenPixel(p, x, H + n);
        for (int y = d + 1; y < H; ++y)
            DarkenPixel(p, W + n, y);
    }
    for (int n = 0; n < d; ++n) {
        for (int k = 0; k < d; ++k) {
            // Only a quarter circle of radius d is shaded, which rounds both ends of the bottom
            // strip. With depth 5, (3, 4) is at distance 5 and keeps 100 percent, while (4, 4)
            // lies outside.
            if (n * n + k * k > d * d)
                continue;
            const int q = m_nLightest + static_cast<int>(std::sqrt(static_cast<double>(n * n + k * k))) * span / d;
            DarkenPixel(q, W + n, H + k);
            // Mirrors the corner to the left end, going from column 2 * d back to d + 1.
            DarkenPixel(q, 2 * d - n, H + k);
        }
    }
    // The pixels belong to the local bitmap, so the pointer must not outlive this call; while it
    // is null DarkenPixel does nothing.
    m_pBits = nullptr;
    pDC->BitBlt(m_rect.left, m_rect.top, W + d, H + d, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    return TRUE;
}

BOOL FODropShadow::DrawDithered(CDC* pDC)
{
    // Rows are WORDs because each row of a monochrome bitmap is padded to 16 bits.
    static const WORD kRows[8] = {0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF};
    CBitmap pattern;
    CBrush brush;
    if (!pattern.CreateBitmap(8, 8, 1, 1, kRows) || !brush.CreatePatternBrush(&pattern))
        return FALSE;
    const int W = m_rect.Width(), H = m_rect.Height(), d = m_nDepth;
    const CRect rcAll(m_rect.left, m_rect.top, m_rect.right + d, m_rect.bottom + d);
    FOShadowMemDC mem(pDC, &rcAll, FOShadowMemDC::kOffscreen);
    // A printing target has no off-screen copy: the strips go onto it directly.
    if (!mem.IsOffscreen() && !pDC->IsPrinting())
        return FALSE;
    CDC* pDraw = mem.IsOffscreen() ? static_cast<CDC*>(&mem) : pDC;
    if (pDraw != pDC)
        mem.BitBlt(m_rect.left, m_rect.top, W + d, H + d, pDC, m_rect.left, m_rect.top, SRCCOPY);
    // The dithered shadow is at most 4 wide, however large the depth.
    const int b = std::min(d, 4);
    CBrush* pOldBrush = pDraw->SelectObject(&brush);
    // For a rectangle from (0, 0) to (100, 50) and depth 6, the bottom strip covers x 4 to 104 and
    // y 50 to 54, the right one x 100 to 104 and y 4 to 50. They touch at the corner without
    // overlapping.
    pDraw->PatBlt(m_rect.left + b, m_rect.bottom, W, b, kPatAnd);
    pDraw->PatBlt(m_rect.right, m_rect.top + b, b, H - b, kPatAnd);
    pDraw->SelectObject(pOldBrush);
    if (pDraw != pDC)
        pDC->BitBlt(m_rect.left, m_rect.top, W + d, H + d, &mem, m_rect.left, m_rect.top, SRCCOPY);
    // The result was copied above; this releases the surface without a second copy, and the
    // destructor then finds nothing to do.
    mem.Release(FALSE);
    return TRUE;
}

// ---- Off-screen DC

FOShadowMemDC::FOShadowMemDC(CDC* pTarget, const RECT* pRect, UINT nFlags) : m_pTarget(pTarget)
{
    if (!pTarget)
        return;
    if (pRect)
        m_rect = *pRect;
    else
        pTarget->GetClipBox(&m_rect);
    // When this ends up FALSE the object has no surface, and the caller has to draw on the target
    // itself after checking IsOffscreen.
    m_bOffscreen = (nFlags & kOffscreen) && !pTarget->IsPrinting();
    if (!m_bOffscreen || !CreateCompatibleDC(pTarget)) {
        m_bOffscreen = FALSE;
        return;
    }
    CRect rcDevice = m_rect;
    if (!(nFlags & kNoMapping))
        pTarget->LPtoDP(&rcDevice);
    // A mapping whose y axis points up gives a negative height, which no bitmap can have.
    rcDevice.NormalizeRect();
    BOOL bMade = FALSE;
    if (nFlags & kMonochrome) {
        bMade = m_bitmap.CreateBitmap(rcDevice.Width(), rcDevice.Height(), 1, 1, nullptr);
    } else if (nFlags & kDibSection) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = rcDevice.Width();
        bmi.bmiHeader.biHeight = -rcDevice.Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        bMade = m_bitmap.CreateDIBSection(pTarget, &bmi, DIB_RGB_COLORS, &m_pBits);
    } else {
        bMade = m_bitmap.CreateCompatibleBitmap(pTarget, rcDevice.Width(), rcDevice.Height());
    }
    if (!bMade) {
        m_bOffscreen = FALSE;
        return;
    }
    m_pOldBitmap = SelectObject(&m_bitmap);
    if (!(nFlags & kNoMapping))
        SetMapMode(pTarget->GetMapMode());
    // Puts the rectangle's top left corner at the bitmap's origin, so callers draw with the same
    // coordinates as on the target.
    SetWindowOrg(m_rect.left, m_rect.top);
    // Copying the target wins over filling when both flags are set; with neither, the caller has
    // to paint the whole area itself.
    if (nFlags & kCopyTarget)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pTarget, m_rect.left, m_rect.top, SRCCOPY);
    else if (nFlags & kFillBackground)
        FillSolidRect(&m_rect, pTarget->GetBkColor());
}

FOShadowMemDC::~FOShadowMemDC() { Release(TRUE); }

void FOShadowMemDC::Release(BOOL bCopyBack)
{
    if (!m_pTarget)
        return;
    if (m_bOffscreen) {
        if (bCopyBack)
            m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                              SRCCOPY);
        // The bitmap has to leave the DC before the members are destroyed.
        if (m_pOldBitmap)
            SelectObject(m_pOldBitmap);
        m_pOldBitmap = nullptr;
    }
    // Marks the surface as released, so a further call, including the destructor's, returns at
    // once.
    m_pTarget = nullptr;
}
