/*
 * Paints gradients as runs of solid rectangles, ellipses and polygons, one colour to a band. There
 * are two main ways in: FODrawGradientRect picks a painter by kind number for two colours, while
 * FODrawGradientObject works from a description with border, angle, offset and intensities. Both
 * save the device context, narrow the clip, let the painter draw past the rectangle and then
 * restore. The corner and diagonal painters set no clip themselves, so a direct caller has to
 * provide one. Band positions are mostly computed in 64 bits or in double, because a side
 * multiplied by a band number can exceed an int.
 */
#include "gradient/fogradient.h"

#include "dc.h"
#include "geometry/foclamped.h"
#include "geometry/fopgeom.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "support/foglobals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

int Red(COLORREF c) { return GetRValue(c); }
int Green(COLORREF c) { return GetGValue(c); }
int Blue(COLORREF c) { return GetBValue(c); }
int Clamp255(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 255)); }

// Screens with fewer than 8 bits per pixel and no palette get solid fills.
bool IsLowColorScreen() { return FOGetGlobalResources().m_nBitsPerPixel < 8; }

// Edges past the int range are held at its ends.
void SolidRect(CDC* pDC, long long l, long long t, long long r, long long b, COLORREF c)
{
    const RECT rc{FOClampToInt(l), FOClampToInt(t), FOClampToInt(r), FOClampToInt(b)};
    FOFillRectColor(pDC, &rc, &c);
}

// Selects a solid brush of the colour for as long as it lives.
class SolidBrushScope {
public:
    // The brush member is built before the constructor body selects it. The destructor body puts
    // the old brush back before the member is destroyed, which matters because GDI does not delete
    // an object that is still selected.
    SolidBrushScope(CDC* pDC, COLORREF c) : m_pDC(pDC), m_brush(c) { m_pOld = pDC->SelectObject(&m_brush); }
    ~SolidBrushScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    SolidBrushScope(const SolidBrushScope&) = delete;
    SolidBrushScope& operator=(const SolidBrushScope&) = delete;

private:
    CDC* m_pDC;
    CBrush m_brush;
    CBrush* m_pOld = nullptr;
};

class NullPenScope {
public:
    // With the null pen selected, polygons and ellipses get no outline, so neighbouring bands meet
    // without a line between them. The pen is a stock object, so there is nothing to delete here.
    explicit NullPenScope(CDC* pDC) : m_pDC(pDC) { m_pOld = pDC->SelectStockObject(NULL_PEN); }
    ~NullPenScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    NullPenScope(const NullPenScope&) = delete;
    NullPenScope& operator=(const NullPenScope&) = delete;

private:
    CDC* m_pDC;
    CGdiObject* m_pOld = nullptr;
};

void FillPolygonColor(CDC* pDC, const POINT* pts, int n, COLORREF c)
{
    // The outline is drawn with whatever pen is selected, so the gradient painters hold a
    // NullPenScope, their own or their caller's, around these calls.
    SolidBrushScope brush(pDC, c);
    pDC->Polygon(pts, n);
}

// Largest per-pixel channel change of a gradient from a to b over the length.
double MaxChannelStep(COLORREF a, COLORREF b, double dLength, double d[3])
{
    // The length must not be 0. The signed steps go to d and the largest magnitude is returned;
    // its reciprocal is the number of pixels per colour level. A channel going from 0 to 200 over
    // 400 pixels steps by 0.5, so one level lasts 2 pixels.
    d[0] = (Red(b) - Red(a)) / dLength;
    d[1] = (Green(b) - Green(a)) / dLength;
    d[2] = (Blue(b) - Blue(a)) / dLength;
    return std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
}

// Scaled colour of a description: channel x intensity / 100.
COLORREF Intensity(COLORREF c, int nPercent)
{
    // Percentages above 100 brighten until the channel saturates: 200 at 150 percent is 300, held
    // at 255.
    return RGB(Clamp255(Red(c) * nPercent / 100), Clamp255(Green(c) * nPercent / 100),
               Clamp255(Blue(c) * nPercent / 100));
}

LONG Width(const FOPRect& r) { return r.GetWidth(); }
LONG Height(const FOPRect& r) { return r.GetHeight(); }

// Grows r so that the rectangle still covers its area after turning by phi.
void EnlargeForRotation(FOPRect& r, double phi)
{
    // The turned rectangle needs a width of c * w + s * h and a height of c * h + s * w, and half
    // the growth goes on each side. For 200 by 100 at 45 degrees both come to about 212, so dx is
    // 6 and dy is 56. On a long rectangle near a quarter turn one of them is negative and that
    // side shrinks.
    const double c = std::fabs(std::cos(phi)), s = std::fabs(std::sin(phi));
    const double w = Width(r), h = Height(r);
    const int dx = static_cast<int>((c * w + s * h - w + 1) * 0.5);
    const int dy = static_cast<int>((c * h + s * w - h + 1) * 0.5);
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
}

}  // namespace

void FOFillRectColor(CDC* pDC, const RECT* pRect, const COLORREF* pcrColor)
{
    // FillRect leaves out the right and bottom edges, so bands that share an edge value neither
    // overlap nor leave a gap.
    CBrush brush(*pcrColor);
    pDC->FillRect(pRect, &brush);
}

void FOFillEllipseColor(CDC* pDC, int nLeft, int nTop, int nWidth, int nHeight, COLORREF crColor)
{
    SolidBrushScope brush(pDC, crColor);
    pDC->Ellipse(nLeft, nTop, nLeft + nWidth, nTop + nHeight);
}

// Draws up to 64 bands. The first colour lies at the top when vertical but at the right when
// horizontal, since band 0 takes the second colour and starts from the bottom or the left. An
// inverted rectangle with two different colours draws nothing.
void FODrawTwoColorGradient(CDC* pDC, RECT rect, const COLORREF* pcrFirst, const COLORREF* pcrSecond, BOOL bVertical)
{
    const COLORREF f = *pcrFirst, s = *pcrSecond;
    if (f == s) {
        FOFillRectColor(pDC, &rect, &f);
        return;
    }
    const long long w = static_cast<long long>(rect.right) - rect.left;
    const long long h = static_cast<long long>(rect.bottom) - rect.top;
    for (int i = 0; i < 64; ++i) {
        // Band 0 is exactly the second colour, while band 63 still holds 1/64 of it: from 0 to 255
        // the last band is (255 * 63) >> 6 = 251.
        const COLORREF c = RGB((Red(f) * i + Red(s) * (64 - i)) >> 6, (Green(f) * i + Green(s) * (64 - i)) >> 6,
                               (Blue(f) * i + Blue(s) * (64 - i)) >> 6);
        RECT band = rect;
        if (bVertical) {
            // Both edges come from the same formula, so band i ends where band i + 1 begins and
            // rounding cannot open a gap. With a height of 32 every other band is empty and is
            // skipped.
            band.top = static_cast<LONG>(rect.bottom - ((h * (i + 1)) >> 6));
            band.bottom = static_cast<LONG>(rect.bottom - ((h * i) >> 6));
            if (band.bottom <= band.top)
                continue;
        } else {
            band.left = static_cast<LONG>(rect.left + ((w * i) >> 6));
            band.right = static_cast<LONG>(rect.left + ((w * (i + 1)) >> 6));
            if (band.right <= band.left)
                continue;
        }
        FOFillRectColor(pDC, &band, &c);
    }
}

// Mirrors one gradient about the middle. Because FODrawTwoColorGradient puts its first colour at
// the top or at the right, the vertical form has crA at the outer edges and crB in the middle,
// while the horizontal form has crB outside and crA in the middle.
void FODrawAxialGradient(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, BOOL bVertical)
{
    if (IsLowColorScreen()) {
        FOFillRectColor(pDC, &rect, &crA);
        return;
    }
    RECT first = rect, second = rect;
    if (bVertical) {
        // Adding half the difference, taken in 64 bits, avoids the overflow that top + bottom
        // could cause.
        const LONG mid = static_cast<LONG>(rect.top + (static_cast<long long>(rect.bottom) - rect.top) / 2);
        first.bottom = mid;
        second.top = mid;
    } else {
        const LONG mid = static_cast<LONG>(rect.left + (static_cast<long long>(rect.right) - rect.left) / 2);
        first.right = mid;
        second.left = mid;
    }
    FODrawTwoColorGradient(pDC, first, &crA, &crB, bVertical);
    FODrawTwoColorGradient(pDC, second, &crB, &crA, bVertical);
}

// Lays the whole rectangle in crA and then paints bands towards crB over it, each covering part of
// the ones before. Styles 1 to 4 move an L-shaped pair of strips from one corner to the opposite
// one; 5 and 6 nest rectangles or ellipses round the centre. Any other style leaves the plain
// fill.
void FODrawCornerCentreGradient(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, int nStyle)
{
    if (IsLowColorScreen()) {
        FOFillRectColor(pDC, &rect, &crA);
        return;
    }
    FOFillRectColor(pDC, &rect, &crA);
    CGdiObject* pOldPen = nStyle == 6 ? pDC->SelectStockObject(NULL_PEN) : nullptr;

    const long long W = static_cast<long long>(rect.right) - rect.left;
    const long long H = static_cast<long long>(rect.bottom) - rect.top;
    const long long D = std::max(W, H);
    if (D > 0) {
        double d[3];
        const double m = MaxChannelStep(crA, crB, static_cast<double>(D), d);
        long long k;
        // True only when no channel changes by a full level over the longer side, as with equal
        // colours; it also keeps 1 / m from dividing by zero.
        if (m < 1.0 / static_cast<double>(D))
            k = D;
        else
            k = std::max(1LL, static_cast<long long>(std::floor(1.0 / m)));
        // A band is three colour levels thick and at least 3 pixels. For D = 400 and a largest
        // change of 200, m is 0.5, k is 2 and step is 6, which gives 66 bands. Below 70 pixels the
        // step drops to 1 so that small areas still get enough bands.
        long long step = std::max(3LL, 3 * k);
        if (D < 70)
            step = 1;
        // For D of 70 or more this is 0 if step exceeds D; the loop then does not run, so the
        // divisions by N below are not reached.
        const long long N = D / step;
        for (long long i = 0; i < N; ++i) {
            // t stays below D, so the channels stay between the two colours and need no clamping.
            const double t = static_cast<double>(i) * step;
            const COLORREF c = RGB(static_cast<int>(Red(crA) + t * d[0]), static_cast<int>(Green(crA) + t * d[1]),
                                   static_cast<int>(Blue(crA) + t * d[2]));
            // q and p advance in proportion to each side, so the bands reach the far corner of an
            // oblong rectangle on both axes together. sx and sy are half of that, because the
            // centred styles close in from both sides.
            const long long q = W * i / N;
            const long long p = H * i / N;
            const long long sx = W * i / (2 * N);
            const long long sy = H * i / (2 * N);
            const long long l = rect.left, tp = rect.top, r = rect.right, b = rect.bottom;
            switch (nStyle) {
            case 1:
                // The strips reach from q to 2 * q inside the edge, so later bands cover most of
                // the earlier ones. Past the halfway band 2 * q exceeds the width and the strip
                // leaves the rectangle, which is why a clip is needed. The corner of the L runs
                // from bottom right to top left here, and to the top right, bottom right and
                // bottom left in styles 2, 3 and 4.
                SolidRect(pDC, r - 2 * q, tp, r - q, b - p, c);
                SolidRect(pDC, l, b - 2 * p, r - q, b - p, c);
                break;
            case 2:
                SolidRect(pDC, l + q, tp, l + 2 * q, b - p, c);
                SolidRect(pDC, l + q, b - 2 * p, r, b - p, c);
                break;
            case 3:
                SolidRect(pDC, l + q, tp + p, l + 2 * q, b, c);
                SolidRect(pDC, l + q, tp + p, r, tp + 2 * p, c);
                break;
            case 4:
                SolidRect(pDC, l, tp + p, r - q, tp + 2 * p, c);
                SolidRect(pDC, r - 2 * q, tp + p, r - q, b, c);
                break;
            case 5:
                SolidRect(pDC, l + sx, tp + sy, r - sx, b - sy, c);
                break;
            case 6:
                FOFillEllipseColor(pDC, FOClampToInt(l + sx), FOClampToInt(tp + sy), FOClampToInt((r - sx) - (l + sx)),
                                   FOClampToInt((b - sy) - (tp + sy)), c);
                break;
            default:
                break;
            }
        }
    }
    // The old pen was fetched only for style 6, whose ellipses would otherwise be outlined.
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

namespace {

// The diagonal gradients; bFromRight starts the chains at the right edge and walks them left.
void DiagonalGradient(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, double dAngle, bool bFromRight)
{
    // Covers the area with a grid of dx by dy cells, coloured by column plus row. Chain j starts j
    // rows down at one side edge and climbs one row for each column, so it visits the cells whose
    // column and row add up to j, and no cell is painted twice.
    if (IsLowColorScreen()) {
        FOFillRectColor(pDC, &rect, &crA);
        return;
    }
    const double W = static_cast<double>(rect.right) - rect.left, H = static_cast<double>(rect.bottom) - rect.top;
    const double theta = dAngle * kPi / 180.0;
    const double diag = std::sqrt(W * W + H * H);
    // Guards the divisions by the cosine and sine further down: with the angle near 90 or 0
    // degrees, or a very thin rectangle, a straight gradient is drawn instead.
    if (W * std::cos(theta) < 1.1) {
        FODrawTwoColorGradient(pDC, rect, &crA, &crB, FALSE);
        return;
    }
    if (H * std::sin(theta) < 1.1) {
        FODrawTwoColorGradient(pDC, rect, &crA, &crB, TRUE);
        return;
    }
    const double beta = std::asin(H / diag);
    // cos(theta - beta) * diag is the extent of the rectangle along the gradient direction. For
    // 300 by 400 at 45 degrees it is about 495, and the factor makes it 594. The far corner
    // therefore lies about five sixths of the way to crB.
    const double len = std::cos(theta - beta) * diag * 1.2;
    double d[3];
    const double m = MaxChannelStep(crA, crB, len, d);
    // Fewer than two levels of change over the whole length is drawn as a plain fill, which also
    // keeps 1 / m finite.
    if (m < 2.0 / len) {
        FOFillRectColor(pDC, &rect, &crA);
        return;
    }
    // A chain spans two colour levels and at least 2 pixels. Dividing by the cosine and sine turns
    // that thickness into cell sides: S = 4 at 45 degrees gives 5.66, rounded to 6, for both.
    const double S = 2.0 * std::max(1.0, 1.0 / m);
    const long long dx = std::max(1LL, static_cast<long long>(S / std::cos(theta) + 0.5));
    const long long dy = std::max(1LL, static_cast<long long>(S / std::sin(theta) + 0.5));
    for (int j = 0; j == 0 || (j - 1) * S < len; ++j) {
        const double t = j * S;
        const COLORREF c = RGB(static_cast<int>(Red(crA) + t * d[0]) & 0xFF,
                               static_cast<int>(Green(crA) + t * d[1]) & 0xFF,
                               static_cast<int>(Blue(crA) + t * d[2]) & 0xFF);
        long long x = bFromRight ? static_cast<long long>(rect.right) - dx : rect.left;
        long long y = static_cast<long long>(rect.top) + static_cast<long long>(j) * dy;
        // y falls by dy, at least 1, on each pass, so the walk ends. Cells still below the bottom
        // are stepped over without being filled, since the chain may enter the rectangle further
        // up.
        while (y + dy >= rect.top) {
            const long long cellRight = x + dx;
            const bool bOutside = bFromRight ? (cellRight < rect.left && y < rect.bottom)
                                             : (x > rect.right && y < rect.bottom);
            if (bOutside)
                break;  // the chain only moves further away
            const RECT cell{FOClampToInt(x), FOClampToInt(y), FOClampToInt(x + dx), FOClampToInt(y + dy)};
            if (y < rect.bottom)
                FOFillRectColor(pDC, &cell, &c);
            x += bFromRight ? -dx : dx;
            y -= dy;
        }
    }
}

}  // namespace

void FODrawDiagonalGradientFromTopRight(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, double dAngle)
{
    DiagonalGradient(pDC, rect, crA, crB, dAngle, true);
}

void FODrawDiagonalGradientFromTopLeft(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, double dAngle)
{
    DiagonalGradient(pDC, rect, crA, crB, dAngle, false);
}

// Kinds mostly come in pairs that differ only in the order of the colours, such as 0 and 1 or 12
// and 13. An unknown kind draws nothing but still passes through the save and restore.
void FODrawGradientRect(CDC* pDC, RECT rect, COLORREF c1, COLORREF c2, int nKind, CRgn* pClip)
{
    if (!pDC)
        return;
    const int nSaved = pDC->SaveDC();
    if (!pDC->IsPrinting()) {
        // The rectangle must be converted while the caller's mapping is still in force. After the
        // reset one unit is one pixel, which the band thicknesses count on. When printing, the
        // logical units are kept.
        pDC->GetAttribDC()->LPtoDP(&rect);
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
    }
    if (pClip)
        pDC->SelectClipRgn(pClip);
    // Some kinds draw strips beyond the rectangle; they are kept inside it.
    pDC->IntersectClipRect(&rect);
    switch (nKind) {
    case 0: FODrawTwoColorGradient(pDC, rect, &c1, &c2, TRUE); break;
    case 1: FODrawTwoColorGradient(pDC, rect, &c2, &c1, TRUE); break;
    case 2: FODrawTwoColorGradient(pDC, rect, &c1, &c2, FALSE); break;
    case 3: FODrawTwoColorGradient(pDC, rect, &c2, &c1, FALSE); break;
    case 4: FODrawAxialGradient(pDC, rect, c1, c2, TRUE); break;
    case 5: FODrawAxialGradient(pDC, rect, c2, c1, TRUE); break;
    case 6: FODrawAxialGradient(pDC, rect, c1, c2, FALSE); break;
    case 7: FODrawAxialGradient(pDC, rect, c2, c1, FALSE); break;
    case 8: FODrawCornerCentreGradient(pDC, rect, c1, c2, 1); break;
    case 9: FODrawCornerCentreGradient(pDC, rect, c1, c2, 2); break;
    case 10: FODrawCornerCentreGradient(pDC, rect, c1, c2, 3); break;
    case 11: FODrawCornerCentreGradient(pDC, rect, c1, c2, 4); break;
    case 12: FODrawCornerCentreGradient(pDC, rect, c1, c2, 5); break;
    case 13: FODrawCornerCentreGradient(pDC, rect, c2, c1, 5); break;
    case 14: FODrawCornerCentreGradient(pDC, rect, c1, c2, 6); break;
    case 15: FODrawCornerCentreGradient(pDC, rect, c2, c1, 6); break;
    case 16: FODrawDiagonalGradientFromTopLeft(pDC, rect, c2, c1, 45); break;
    case 17: FODrawDiagonalGradientFromTopRight(pDC, rect, c1, c2, 45); break;
    case 18: FODrawDiagonalGradientFromTopLeft(pDC, rect, c1, c2, 45); break;
    case 19: FODrawDiagonalGradientFromTopRight(pDC, rect, c2, c1, 45); break;
    default: break;
    }
    // Restoring puts back the caller's clip as well as the mapping.
    pDC->RestoreDC(nSaved);
}

// Draws 64 slanted strips from the first colour at the left towards the second at the right; the
// angle sets how far the bottom edge is shifted against the top.
void FODrawAngledGradient(CDC* pDC, const RECT* pRect, const COLORREF* pcrA, const COLORREF* pcrB, double dAngle)
{
    const COLORREF a = *pcrA, b = *pcrB;
    if (a == b) {
        FOFillRectColor(pDC, pRect, &a);
        return;
    }
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(pRect);  // the strips lean beyond the rectangle
    NullPenScope pen(pDC);
    const RECT& r = *pRect;
    // For a height of 100 at angle 0 this is -100, so every strip's foot lies 100 to the left of
    // its top. With a width of 300 the span is 400: the top edge runs from 0 to 400 and the bottom
    // from -100 to 300, so both cover the rectangle. A positive shift starts the strips that far
    // to the left instead.
    const long long off = static_cast<long long>(std::cos((dAngle + 180.0) * kPi / 180.0) *
                                                 (static_cast<double>(r.bottom) - r.top));
    const long long span = std::llabs(off) + static_cast<long long>(r.right) - r.left;
    const long long start = off < 1 ? 0 : -off;
    for (int k = 0; k < 64; ++k) {
        const COLORREF c = RGB((Red(a) * (64 - k) + Red(b) * k) >> 6, (Green(a) * (64 - k) + Green(b) * k) >> 6,
                               (Blue(a) * (64 - k) + Blue(b) * k) >> 6);
        const long long x0 = start + ((k * span) >> 6);
        const long long x1 = start + (((k + 1) * span) >> 6);
        // A span below 64 gives some strips no width.
        if (x0 == x1)
            continue;
        const long long l = r.left;
        const POINT pts[4] = {{FOClampToInt(l + x0), r.top},
                              {FOClampToInt(l + x1), r.top},
                              {FOClampToInt(l + x1 + off), r.bottom},
                              {FOClampToInt(l + x0 + off), r.bottom}};
        FillPolygonColor(pDC, pts, 4, c);
    }
    pDC->RestoreDC(nSaved);
}

// Puts two independent gradients side by side, split at a percentage: a height of 200 at 30
// percent is cut 60 below the top. In the horizontal form FODrawTwoColorGradient places the
// colours named top at the right end of each part.
void FODrawSplitGradient(CDC* pDC, const RECT* pRect, const COLORREF* pcrFirstTop, COLORREF crFirstBottom,
                         const COLORREF* pcrSecondTop, COLORREF crSecondBottom, BOOL bVertical, int nSplitPercent)
{
    RECT first = *pRect, second = *pRect;
    if (bVertical) {
        const LONG cut = static_cast<LONG>(
            pRect->top + (static_cast<long long>(pRect->bottom) - pRect->top) * nSplitPercent / 100);
        first.bottom = cut;
        second.top = cut;
    } else {
        const LONG cut = static_cast<LONG>(
            pRect->left + (static_cast<long long>(pRect->right) - pRect->left) * nSplitPercent / 100);
        first.right = cut;
        second.left = cut;
    }
    FODrawTwoColorGradient(pDC, first, pcrFirstTop, &crFirstBottom, bVertical);
    FODrawTwoColorGradient(pDC, second, pcrSecondTop, &crSecondBottom, bVertical);
}

// Gradient description

void FODrawGradientObject(CDC* pDC, const RECT* pRect, const FOPGradient& gradient)
{
    if (!pDC || !pRect)
        return;
    // A copy, because the step count may be changed below and the caller's description is const.
    FOPGradient g(gradient);
    FOPRect r(*pRect);
    if (r.IsEmpty())
        return;
    r.Justify();
    // The bands are drawn over a larger area; what shows is the rectangle.
    const int nSaved = pDC->SaveDC();
    // A clip rectangle leaves out its right and bottom edges, so 1 is added to keep the last
    // column and row visible. The clip is set before r grows, so the extra margin stays hidden.
    pDC->IntersectClipRect(r.left, r.top, FOAddClamped(r.right, 1), FOAddClamped(r.bottom, 1));
    r = FOPRect(FOSubClamped(r.left, 1), FOSubClamped(r.top, 1), FOAddClamped(r.right, 1), FOAddClamped(r.bottom, 1));
    if (g.GetStepCount() == 0)
        g.SetStepCount(2);
    {
        // The inner block ends the pen scope, and so puts the old pen back, before RestoreDC.
        // Styles outside 0 to 5 draw nothing.
        NullPenScope pen(pDC);
        if (g.GetStyle() == 0 || g.GetStyle() == 1)
            FODrawLinearGradientObject(pDC, r, g);
        else if (g.GetStyle() >= 2 && g.GetStyle() <= 5)
            FODrawComplexGradientObject(pDC, r, g);
    }
    pDC->RestoreDC(nSaved);
}

namespace {

struct Channels {
    int r, g, b;
};

Channels Split(COLORREF c) { return {Red(c), Green(c), Blue(c)}; }

int StepCount(const FOPGradient& g, const Channels& diff)
{
    // More steps than there are colour levels would only repeat colours: 256 steps with a largest
    // difference of 40 become 40. Equal colours give 1, so callers can divide by the result.
    int n = std::max<int>(g.GetStepCount(), 2);
    n = std::min(n, std::max({std::abs(diff.r), std::abs(diff.g), std::abs(diff.b)}));
    return n == 0 ? 1 : n;
}

// The two points of a band edge turned about the centre.
void EdgePoints(POINT& left, POINT& right, const POINT& a, const POINT& b, const POINT& centre, LONG nAngle)
{
    FOPPolygon poly(2);
    poly.SetPoint(a, 0);
    poly.SetPoint(b, 1);
    poly.Rotate(centre, nAngle);
    left = poly.GetPoint(0);
    right = poly.GetPoint(1);
}

}  // namespace

// Sweeps a band edge down an unrotated rectangle and turns each edge about the centre of the
// original one. Style 0 runs from the start colour to the end colour; style 1 goes from the end
// colour to the start colour in the middle and back.
void FODrawLinearGradientObject(CDC* pDC, const RECT& rect, const FOPGradient& g)
{
    FOPRect r(FOSubClamped(rect.left, 1), FOSubClamped(rect.top, 1), FOAddClamped(rect.right, 1),
              FOAddClamped(rect.bottom, 1));
    const LONG nAngle = g.GetAngle() % 3600;
    // The angle is in tenths of a degree, and the factor is pi / 1800.
    EnlargeForRotation(r, nAngle * 0.001745329251994);
    const POINT centre = FOPRect(rect).Center();
    // Kept before the border is taken off, so the first polygon can reach from the outer edge to
    // where the gradient begins.
    const FOPRect full = r;
    const bool bAxial = g.GetStyle() == 1;

    // The border is a percentage of the enlarged height: 20 percent of 200 is 40, taken from the
    // top, or 20 at each end for the axial style. Holding top at least 1 above bottom keeps the
    // height positive at 100 percent.
    long long b = static_cast<long long>(g.GetBorder()) * Height(r) / 100;
    if (bAxial) {
        r.bottom -= static_cast<LONG>(b / 2);
        b /= 2;
    }
    r.top = static_cast<LONG>(std::min<long long>(r.top + b, static_cast<long long>(r.bottom) - 1));

    const Channels start = Split(Intensity(g.GetStartColor(), g.GetStartIntensity()));
    const Channels end = Split(Intensity(g.GetEndColor(), g.GetEndIntensity()));
    Channels diff{end.r - start.r, end.g - start.g, end.b - start.b};
    // The axial style covers the colour range twice, so the difference is doubled, which also
    // raises the limit in StepCount. An odd n gives it a single middle band.
    if (bAxial)
        diff = {diff.r * 2, diff.g * 2, diff.b * 2};
    int n = StepCount(g, diff);
    if (bAxial && n % 2 == 0)
        ++n;

    // The edge is summed in double, so cutting each position to a whole pixel does not add up over
    // the bands.
    double scan = r.top;
    const double inc = static_cast<double>(Height(r)) / n;
    Channels colour = bAxial ? end : start;
    const int half = n / 2;
    const int bands = bAxial ? n + 2 : n + 1;

    // Corners go round the outline: top left, top right, bottom right, bottom left. Each band
    // hands its lower edge on as the next one's upper edge, so rotation rounding cannot separate
    // them.
    POINT poly[4];
    EdgePoints(poly[0], poly[1], full.TopLeft(), full.TopRight(), centre, nAngle);
    EdgePoints(poly[3], poly[2], r.TopLeft(), r.TopRight(), centre, nAngle);
    for (int i = 0; i < bands; ++i) {
        FillPolygonColor(pDC, poly, 4, RGB(colour.r, colour.g, colour.b));
        scan += inc;
        r.top = static_cast<LONG>(std::clamp<double>(scan, INT_MIN, INT_MAX));
        POINT left, right;
        // After band n the edge jumps to the outer bottom, so the extra axial polygon fills the
        // lower border.
        if (i == n)
            EdgePoints(left, right, full.BottomLeft(), full.BottomRight(), centre, nAngle);
        else
            EdgePoints(left, right, r.TopLeft(), r.TopRight(), centre, nAngle);
        poly[0] = poly[3];
        poly[1] = poly[2];
        poly[2] = right;
        poly[3] = left;
        // Works out the colour of the next polygon. Linear with 4 steps and a channel from 0 to
        // 100 gives 0, 0, 20, 40, 60. Axial turns 4 steps into 5, and with start 0 and end 70
        // gives 70, 70, 50, 30, 20, 40, 60.
        auto channel = [&](int s, int e, int d) -> int {
            if (!bAxial)
                return Clamp255(s + static_cast<long long>(d) * i / bands);
            if (i > n)
                return Clamp255(e);
            if (i > half)
                return Clamp255(s + (static_cast<long long>(d) * i - static_cast<long long>(d) * half) / bands);
            return Clamp255(e - static_cast<long long>(d) * i / bands);
        };
        colour = {channel(start.r, end.r, diff.r), channel(start.g, end.g, diff.g), channel(start.b, end.b, diff.b)};
    }
}

// Fills the rectangle with the start colour and then draws ever smaller shapes towards the end
// colour, polygons built from a centre and two radii for styles 2 and 3, rectangles for 4 and 5.
// It relies on the caller for the null pen and the clip.
void FODrawComplexGradientObject(CDC* pDC, const RECT& rect, const FOPGradient& g)
{
    const LONG nStyle = g.GetStyle();
    const LONG nAngle = g.GetAngle() % 3600;
    FOPRect r(rect);
    if (nStyle == 4 || nStyle == 5)
        EnlargeForRotation(r, nAngle * 0.001745329251994);
    long long w = Width(r), h = Height(r);
    // Sizes the outermost shape to reach the corners of a centred area. For 300 by 400, style 2
    // takes the diagonal, 500, for both sides, and style 3 scales by the square root of 2 to 424
    // by 566. Style 4 makes a square of the longer side.
    if (nStyle == 2) {
        w = h = static_cast<long long>(std::sqrt(static_cast<double>(w * w + h * h)) + 0.5);
    } else if (nStyle == 3) {
        w = static_cast<long long>(w * 1.4142 + 0.5);
        h = static_cast<long long>(h * 1.4142 + 0.5);
    } else if (nStyle == 4) {
        w = h = std::max(w, h);
    }
    const POINT centre{static_cast<LONG>(r.left + g.GetOffsetX() * static_cast<long long>(Width(r)) / 100),
                       static_cast<LONG>(r.top + g.GetOffsetY() * static_cast<long long>(Height(r)) / 100)};
    // A border of 100 percent brings both sides to 0.
    w -= g.GetBorder() * w / 100;
    h -= g.GetBorder() * h / 100;
    FOPRect box;
    box.left = static_cast<LONG>(centre.x - (w >> 1));
    box.top = static_cast<LONG>(centre.y - (h >> 1));
    box.SetSize(static_cast<LONG>(w), static_cast<LONG>(h));

    const Channels start = Split(Intensity(g.GetStartColor(), g.GetStartIntensity()));
    const Channels end = Split(Intensity(g.GetEndColor(), g.GetEndIntensity()));
    const Channels diff{end.r - start.r, end.g - start.g, end.b - start.b};
    const int n = StepCount(g, diff);

    {
        // Drawn before the box is tested, so the start colour fills the border and stays as the
        // only colour when no shape follows.
        SolidBrushScope brush(pDC, RGB(start.r, start.g, start.b));
        pDC->Rectangle(FOSubClamped(rect.left, 1), FOSubClamped(rect.top, 1), FOAddClamped(rect.right, 1),
                       FOAddClamped(rect.bottom, 1));
    }
    if (box.IsEmpty())
        return;
    // Half the shorter side is shared among n steps, and the longer side shrinks by the same
    // amounts. A 200 by 100 box with n = 10 loses 5 at each edge per step and is 110 by 10 at the
    // last one.
    const double inc = std::min(Width(box), Height(box)) / static_cast<double>(n) / 2.0;
    double l = box.left, t = box.top, rt = box.right, bt = box.bottom;
    for (int i = 1; i < n; ++i) {
        l += inc;
        t += inc;
        rt -= inc;
        bt -= inc;
        const FOPRect cur(static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(rt), static_cast<LONG>(bt));
        if (Width(cur) < 2 || Height(cur) < 2)
            break;
        FOPPolygon shape = (nStyle == 2 || nStyle == 3)
                               ? FOPPolygon(cur.Center(), Width(cur) / 2, Height(cur) / 2, 0)
                               : FOPPolygon(cur);
        // Turned about the gradient's centre rather than the shape's own, which may differ by a
        // rounded pixel.
        shape.Rotate(centre, nAngle);
        // i + 1 makes the last shape the full end colour. With n = 10 and a channel from 0 to 100,
        // the background is 0 and the shapes are 20, 30 and so on up to 100, unless the size test
        // ends the loop sooner.
        auto channel = [&](int s, int d) { return Clamp255(s + static_cast<long long>(d) * (i + 1) / n); };
        FillPolygonColor(pDC, shape.GetPointArray(), static_cast<int>(shape.GetSize()),
                         RGB(channel(start.r, diff.r), channel(start.g, diff.g), channel(start.b, diff.b)));
    }
}
