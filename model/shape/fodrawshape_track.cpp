/*
 * Resizes a shape by dragging one of the eight handles of its frame, and paints the focus frame
 * around a rectangle. FrameResizeMatrix turns the given matrix, drag offset and handle into a new
 * matrix; the apply form stores it and rewrites the live points and bounds, while the tracking
 * form keeps it in the scratch matrix and writes only tracking data. Both compute from the base
 * points and the matrix passed in, so repeated calls during a drag do not add up as long as the
 * caller keeps passing the starting matrix and the total offset. The focus frame uses none of this
 * state and only draws.
 */
#include "shape/fodrawshape.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// op composed about the point: moved there, changed, moved back.
template <class Op>
void AboutPoint(CFOMatrix& m, double x, double y, Op op)
{
    // The steps are composed after what m already does, so op works in the coordinates m maps to,
    // with (x, y) as its origin and therefore unmoved.
    m.Translate(-x, -y);
    op(m);
    m.Translate(x, y);
}

// The dragged and the fixed point of a frame handle on the rectangle.
void FrameHandlePoints(const CRect& r, int nHandle, POINT& ptDragged, POINT& ptFixed)
{
    const LONG mx = FOMidClamped(r.left, r.right);
    const LONG my = FOMidClamped(r.top, r.bottom);
    // Handles run clockwise from the top left corner, 21, to the left middle, 28, and the fixed
    // point is always the opposite handle. On (0, 0, 100, 60), handle 24 drags (100, 30) and fixes
    // (0, 30).
    switch (nHandle) {
    case 22: ptDragged = {mx, r.top}; ptFixed = {mx, r.bottom}; break;
    case 23: ptDragged = {r.right, r.top}; ptFixed = {r.left, r.bottom}; break;
    case 24: ptDragged = {r.right, my}; ptFixed = {r.left, my}; break;
    case 25: ptDragged = {r.right, r.bottom}; ptFixed = {r.left, r.top}; break;
    case 26: ptDragged = {mx, r.bottom}; ptFixed = {mx, r.top}; break;
    case 27: ptDragged = {r.left, r.bottom}; ptFixed = {r.right, r.top}; break;
    case 28: ptDragged = {r.left, my}; ptFixed = {r.right, my}; break;
    default: ptDragged = {r.left, r.top}; ptFixed = {r.right, r.bottom}; break;
    }
}

// The angle of the frame's top edge under the matrix, tenths of a degree in -1800 .. 1799.
int FrameAngle(const CRect& r, const CFOMatrix& m)
{
    double x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.top;
    m.TransformXY(x1, y1);
    m.TransformXY(x2, y2);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double a = 0.0;
    // atan covers only the right half plane, and a vertical edge would divide by zero, so both
    // cases are handled apart. For dx = dy = -10, atan gives 45, the half turn makes it 225, and
    // 2250 tenths wrap to -1350. An edge of no length gives 0.
    if (dx != 0.0)
        a = std::atan(dy / dx) * 180.0 / kPi;
    else
        a = dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    if (dx < 0)
        a += 180.0;
    int nAngle = FORound(a * 10.0);
    while (nAngle >= 1800)
        nAngle -= 3600;
    while (nAngle < -1800)
        nAngle += 3600;
    return nAngle;
}

// a * b / c truncated toward zero, as the aspect steps divide, held in the int range; the
// factors of a frame as large as a file can state overflow 32 bits.
int FrameMulDiv(long long a, long long b, long long c)
{
    long long p = 0;
    // If even 64 bits overflow, the three signs decide which end of the int range is returned. c
    // must not be 0; the caller replaces an empty extent by 1 before it divides.
    if (__builtin_mul_overflow(a, b, &p))
        return ((a < 0) != (b < 0)) != (c < 0) ? INT_MIN : INT_MAX;
    return FOClampToInt(p / c);
}

// The matrix that resizes the frame by one handle: the dragged handle follows the offset, the
// opposite one stays where it is on the screen, the frame keeps its turn.
CFOMatrix FrameResizeMatrix(const CRect& r, const CFOMatrix& matrix, const CPoint& offset, int nHandle, BOOL bAspect)
{
    CFOMatrix m(matrix);
    if (nHandle < 21 || nHandle > 28)
        nHandle = 21;
    POINT ptDragged, ptFixed;
    FrameHandlePoints(r, nHandle, ptDragged, ptFixed);

    // The offset is in screen units, so it is added to the transformed handle. The sum is then
    // taken back to frame coordinates, so that it can go through the matrix again once the turn
    // has been removed.
    POINT k = ptDragged;
    m.TransformPoint(k);
    k.x = FOAddClamped(k.x, offset.x);
    k.y = FOAddClamped(k.y, offset.y);
    m.InverseTransformPoint(k);
    POINT f = ptFixed;
    m.TransformPoint(f);

    // The frame is turned upright about the fixed point first, so the scale below acts along its
    // own sides; scaling a turned frame along the screen axes would skew it.
    const int nAngle = FrameAngle(r, m);
    if (nAngle != 0)
        AboutPoint(m, f.x, f.y, [&](CFOMatrix& x) { x.Rotate(-nAngle); });

    m.TransformPoint(k);
    POINT tl = {r.left, r.top};
    POINT br = {r.right, r.bottom};
    m.TransformPoint(tl);
    m.TransformPoint(br);
    CRect r2(tl.x, tl.y, br.x, br.y);
    // A flat frame gets an extent of 1, since w and h are divisors below.
    if (r2.bottom == r2.top)
        r2.bottom = r2.top + 1;
    if (r2.right == r2.left)
        r2.right = r2.left + 1;
    // The differences keep their sign, negative for a mirrored frame, and are taken in 64 bits
    // because two ints can lie further apart than an int can hold.
    const long long w = static_cast<long long>(r2.right) - r2.left;
    const long long h = static_cast<long long>(r2.bottom) - r2.top;
    POINT ptDummy, ptAnchor;
    FrameHandlePoints(r2, nHandle, ptDummy, ptAnchor);

    CRect n(r2);
    const LONG kx = k.x, ky = k.y;
    // Only the edges the handle touches move. Dragging one past the opposite edge reverses the
    // sign of the new extent, and with it the sign of the scale factor, so the frame flips over.
    if (!bAspect) {
        switch (nHandle) {
        case 22: n.top = ky; break;
        case 23: n.right = kx; n.top = ky; break;
        case 24: n.right = kx; break;
        case 25: n.right = kx; n.bottom = ky; break;
        case 26: n.bottom = ky; break;
        case 27: n.left = kx; n.bottom = ky; break;
        case 28: n.left = kx; break;
        default: n.left = kx; n.top = ky; break;
        }
    } else {
        // One axis follows the pointer and the other is derived from w : h. A side handle spreads
        // the derived growth over both sides: with w = 200, h = 100 and the top dragged up by 20,
        // y is 200 * -20 / 100 = -40, so left and right each move out by 20 and the frame becomes
        // 240 by 120.
        LONG y = 0;
        switch (nHandle) {
        case 22:
            y = FrameMulDiv(w, static_cast<long long>(ky) - n.top, h);
            n.right = FOSubClamped(n.right, y / 2);
            n.left = FOAddClamped(n.left, y / 2);
            n.top = ky;
            break;
        case 23:
            n.right = FOSubClamped(n.right, FrameMulDiv(w, static_cast<long long>(ky) - n.top, h));
            n.top = ky;
            break;
        case 24:
            y = FrameMulDiv(h, static_cast<long long>(kx) - n.right, w);
            n.bottom = FOAddClamped(n.bottom, y / 2);
            n.top = FOSubClamped(n.top, y / 2);
            n.right = kx;
            break;
        // The three corners other than the top left follow the pointer's y. With w = 200, h = 100
        // and the bottom dragged down by 50, the right edge moves by 100, giving 300 by 150.
        case 25:
            n.right = FOAddClamped(n.right, FrameMulDiv(w, static_cast<long long>(ky) - n.bottom, h));
            n.bottom = ky;
            break;
        case 26:
            y = FrameMulDiv(w, static_cast<long long>(ky) - n.bottom, h);
            n.right = FOAddClamped(n.right, y / 2);
            n.left = FOSubClamped(n.left, y / 2);
            n.bottom = ky;
            break;
        case 27:
            n.left = FOSubClamped(n.left, FrameMulDiv(w, static_cast<long long>(ky) - n.bottom, h));
            n.bottom = ky;
            break;
        case 28:
            y = FrameMulDiv(h, static_cast<long long>(kx) - n.left, w);
            n.bottom = FOSubClamped(n.bottom, y / 2);
            n.top = FOAddClamped(n.top, y / 2);
            n.left = kx;
            break;
        // The top left corner follows the pointer's x instead, and the top edge is derived from
        // it.
        default:
            n.top = FOAddClamped(n.top, FrameMulDiv(h, static_cast<long long>(kx) - n.left, w));
            n.left = kx;
            break;
        }
    }

    // Only the extents of n count here; its place comes from scaling about the anchor. Going from
    // 200 by 100 to 300 by 150 gives 1.5 for both factors.
    const double sx = (static_cast<double>(n.right) - n.left) / static_cast<double>(w);
    const double sy = (static_cast<double>(n.bottom) - n.top) / static_cast<double>(h);
    AboutPoint(m, ptAnchor.x, ptAnchor.y, [&](CFOMatrix& x) { x.Scale(sx, sy); });
    // The turn is put back about the same point it was removed about, so the fixed handle returns
    // to its place on the screen, up to integer rounding.
    if (nAngle != 0)
        AboutPoint(m, f.x, f.y, [&](CFOMatrix& x) { x.Rotate(nAngle); });
    return m;
}

// The anchors that follow a frame resize; both the apply and the tracking form walk this list, so
// the preview and the result agree.
constexpr CFODrawShape::AnchorFamily kFrameAnchors[5] = {CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt,
                                                         CFODrawShape::kAnchorThird, CFODrawShape::kAnchorFour,
                                                         CFODrawShape::kAnchorFive};

}  // namespace

void CFODrawShape::ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle)
{
    if (IsResizeProtect() || IsLocked())
        return;
    // A frame under two units in either direction is left alone.
    if (rect.Height() < 2 || rect.Width() < 2)
        return;
    const CFOMatrix m = FrameResizeMatrix(rect, matrix, offset, nHandle, GetPropAspectRatio());
    // m is a local, so a heap copy is handed over.
    SetMatrix(new CFOMatrix(m));
    // Each live point is computed afresh from its base point, so rounding to whole units does not
    // build up over several resizes.
    for (int i = 0; i < m_nPointCount && static_cast<std::size_t>(i) < m_basePoints.size(); ++i) {
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        m.TransformPoint(pt);
        m_points[static_cast<std::size_t>(i)] = pt;
    }
    // The rotation centre and the text anchor are the caller's to carry over.
    for (AnchorFamily f : kFrameAnchors) {
        // Slot 1 of an anchor holds the base position, slot 0 the live one and slot 2 the tracked
        // one.
        POINT pt = m_anchors[f][1];
        m.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
    UpdateBounds();
    ResetTrackPoints();
}

// Under the same protection and lock as the apply form, nothing is written, and the track points
// keep their previous values.
void CFODrawShape::TrackFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle)
{
    if (IsResizeProtect() || IsLocked())
        return;
    m_scratchMatrix = FrameResizeMatrix(rect, matrix, offset, nHandle, GetPropAspectRatio());
    for (int i = 0; i < m_nTrackPointCount && i < m_nPointCount && static_cast<std::size_t>(i) < m_trackPoints.size();
         ++i) {
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        m_scratchMatrix.TransformPoint(pt);
        m_trackPoints[static_cast<std::size_t>(i)] = pt;
    }
    for (AnchorFamily f : kFrameAnchors) {
        POINT pt = m_anchors[f][1];
        m_scratchMatrix.TransformPoint(pt);
        m_anchors[f][2] = pt;
    }
}

void CFODrawShape::DrawFocusFrame(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    const COLORREF crDark = RGB(0, 0, 128);
    const COLORREF crLight = RGB(255, 255, 255);
    CRect o(rect);
    // The band lies wholly outside the rectangle: (100, 100, 200, 160) grows to (94, 94, 206,
    // 166), and six nested one-pixel frames fill the space between the two.
    o.InflateRect(6, 6);
    const LONG ol = o.left, ot = o.top, orr = o.right, ob = o.bottom;
    const LONG mx = (ol + orr) / 2;
    const LONG my = (ot + ob) / 2;

    CBrush brDark(crDark);
    CRect rc(o);
    for (int i = 0; i < 6; ++i) {
        pDC->FrameRect(&rc, &brDark);
        rc.DeflateRect(1, 1);
    }

    // Light bars over the dark band leave eight dark blocks standing: a 6 by 6 one at each corner
    // and one 6 long at the middle of each side. In the example above, the top bars run from 100
    // to 147 and from 153 to 200.
    const CRect gaps[8] = {{ol + 6, ot, mx - 3, ot + 6},      {mx + 3, ot, orr - 6, ot + 6},
                           {ol + 6, ob - 6, mx - 3, ob},      {mx + 3, ob - 6, orr - 6, ob},
                           {ol, ot + 6, ol + 6, my - 3},      {ol, my + 3, ol + 6, ob - 6},
                           {orr - 6, ot + 6, orr, my - 3},    {orr - 6, my + 3, orr, ob - 6}};
    // FillSolidRect changes the device context's background colour, so the caller's colour is
    // saved here and put back after the loop.
    const COLORREF crOldBack = pDC->GetBkColor();
    for (const CRect& gap : gaps)
        if (gap.right > gap.left && gap.bottom > gap.top)
            pDC->FillSolidRect(&gap, crLight);
    pDC->SetBkColor(crOldBack);

    // Dark dots in two rows, staggered by two pixels and repeated every four, stipple the light
    // bars; those that fall on the dark blocks do not show.
    if (orr - ol >= 10)
        for (LONG x = ol + 4; x <= orr - 6; x += 4) {
            pDC->SetPixel(x + 2, ot + 2, crDark);
            pDC->SetPixel(x, ot + 4, crDark);
            pDC->SetPixel(x + 2, ob - 2, crDark);
            pDC->SetPixel(x, ob - 4, crDark);
        }
    if (ob - ot >= 10)
        for (LONG y = ot + 4; y <= ob - 6; y += 4) {
            pDC->SetPixel(ol + 2, y + 2, crDark);
            pDC->SetPixel(ol + 4, y, crDark);
            pDC->SetPixel(orr - 2, y + 2, crDark);
            pDC->SetPixel(orr - 4, y, crDark);
        }
}
