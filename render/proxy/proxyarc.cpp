// The proxy's arcs and curves: arcs and pies through three points, rounded polylines, the
// ellipse band and the dial's range bar.
#include "proxy/visualproxy.h"

#include "dc.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "support/foglobals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The circle through three points and the angles (degrees, counter-clockwise, 0..360) of the
// first two, swapped by the turn of p1 and p3 about p2 (bSwapWhenPositive says which turn).
struct Circle3 {
    POINT centre{0, 0};
    double r = 0;
    double start = 0;
    double end = 0;
};

// p3 helps to fix the circle and decides the turn, but its own angle is not kept: start comes from
// p1 and end from p2. On a false return the callers draw nothing, and out may be partly written.
bool MakeCircle3(const POINT& p1, const POINT& p2, const POINT& p3, bool bSwapWhenPositive, Circle3& out)
{
    // The sum of the two distances is zero just when all three points coincide, which leaves no
    // circle to look for.
    if (FODistance(p1.x, p1.y, p3.x, p3.y) + FODistance(p3.x, p3.y, p2.x, p2.y) == 0)
        return false;
    if (!FOCircleCenterFrom3Points(out.centre, p1, p2, p3))
        return false;
    const POINT& c = out.centre;
    // The centre is held in whole units, so the radius is measured from that centre to p1 and may
    // differ slightly from the true circle's.
    out.r = FODistance(c.x, c.y, p1.x, p1.y);
    // The negative factor turns radians into degrees and flips the sense, because y grows
    // downwards on screen. With the centre at (0, 0), a point at (0, -10) has atan2 -90 degrees
    // and becomes 90, the top; a point at (0, 10) becomes -90, which the loop below lifts to 270.
    out.start = std::atan2(double(p1.y) - c.y, double(p1.x) - c.x) * -57.29577951308232;
    out.end = std::atan2(double(p2.y) - c.y, double(p2.x) - c.x) * -57.29577951308232;
    while (out.start < 0)
        out.start += 360;
    while (out.end < 0)
        out.end += 360;
    // The points go in as p1, p3, p2, so p3 is the middle one of the turn. Swapping the two angles
    // selects the other part of the circle. For the same points exactly one of the two values of
    // bSwapWhenPositive swaps, so they give complementary arcs.
    const bool bPositive = FOIsPositiveTurn(p1, p3, p2) != FALSE;
    if (bPositive == bSwapWhenPositive)
        std::swap(out.start, out.end);
    return true;
}

// The circle's square and its points at the two angles, rounded.
void CircleGeometry(const Circle3& k, RECT& rc, POINT& a, POINT& b)
{
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double cx = k.centre.x, cy = k.centre.y;
    rc = RECT{FORound(cx - k.r), FORound(cy - k.r), FORound(cx + k.r), FORound(cy + k.r)};
    // The sine is subtracted because the angles run counter-clockwise while y grows downwards.
    // With the centre at (100, 100), radius 50 and start 90, the square is (50, 50, 150, 150) and
    // a is (100, 50).
    a = POINT{FORound(cx + k.r * std::cos(k.start * kRad)), FORound(cy - k.r * std::sin(k.start * kRad))};
    b = POINT{FORound(cx + k.r * std::cos(k.end * kRad)), FORound(cy - k.r * std::sin(k.end * kRad))};
}

// Direction of the point about the rectangle's centre, the shorter axis scaled to the longer
// one, in hundredths of a degree (0..35999).
int DialAngle(const RECT& r, const POINT& pt)
{
    // Sizes and centre are computed in 64 bits, since right minus left or left plus right can pass
    // the int range for extreme rectangles.
    const long long w = static_cast<long long>(r.right) - r.left, h = static_cast<long long>(r.bottom) - r.top;
    const long long vx = pt.x - (static_cast<long long>(r.left) + r.right) / 2;
    const long long vy = pt.y - (static_cast<long long>(r.top) + r.bottom) / 2;
    const auto fits = [](long long n) { return n >= INT_MIN && n <= INT_MAX; };
    POINT v{};
    if (fits(w) && fits(h) && fits(vx) && fits(vy)) {
        v = POINT{static_cast<LONG>(vx), static_cast<LONG>(vy)};
        // Stretching the shorter axis makes the ellipse's box a square before the angle is taken.
        // In a 200 x 100 rectangle at the origin, the corner (200, 100) gives the vector (100,
        // 50), which becomes (100, 100), the diagonal. A zero side skips the scaling and so the
        // division by zero.
        if (h < w && h != 0)
            v.y = FOMulDiv(v.y, static_cast<int>(w), static_cast<int>(h));
        else if (w < h && w != 0)
            v.x = FOMulDiv(v.x, static_cast<int>(h), static_cast<int>(w));
    } else {
        // A rectangle spanning more than the int range: the same scaling in doubles, the vector
        // then halved until it fits.
        double dx = static_cast<double>(vx), dy = static_cast<double>(vy);
        if (h < w && h != 0)
            dy = dy * static_cast<double>(w) / static_cast<double>(h);
        else if (w < h && w != 0)
            dx = dx * static_cast<double>(h) / static_cast<double>(w);
        // Both parts are halved together, so the direction stays the same while the vector shrinks
        // into the range of a LONG.
        while (std::fabs(dx) > INT_MAX / 2 || std::fabs(dy) > INT_MAX / 2) {
            dx /= 2;
            dy /= 2;
        }
        v = POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
    }
    return FONormalizeAngleHundredths(FOGetLineAngle(v));
}

// Selects a solid brush of the colour for the fills that draw with the DC's brush.
class ArcBrushScope {
public:
    ArcBrushScope(CDC* pDC, COLORREF cr) : m_pDC(pDC), m_brush(cr) { m_pOld = pDC->SelectObject(&m_brush); }
    // The destructor body runs before m_brush is destroyed, so the brush is out of the DC by the
    // time its GDI object is deleted.
    ~ArcBrushScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    // A copy would select the old brush a second time, so copying is ruled out.
    ArcBrushScope(const ArcBrushScope&) = delete;
    ArcBrushScope& operator=(const ArcBrushScope&) = delete;

private:
    CDC* m_pDC;
    CBrush m_brush;
    CBrush* m_pOld;
};

}  // namespace

// Chooses the same side of the circle as DrawArc3Points but passes on the unrounded radius, as a
// width and height of 2 * r, and the angles in degrees instead of rounded end points.
void CFOPVisualProxy::DrawArcThroughPoints(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3)
{
    Circle3 k;
    if (!pDC || !MakeCircle3(pt1, pt2, pt3, true, k))
        return;
    DrawEllipseArcShape(pDC, k.centre, 2 * k.r, 2 * k.r, k.start, k.end);
}

namespace {

// The arc of the circle through three points, in their order (bForward) or the other way; drawn
// directly on the device context or through the proxy's arc.
void DrawCircleArc3(CFOPVisualProxy& proxy, CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3,
                    bool bForward, BOOL bDirect)
{
    Circle3 k;
    if (!pDC || !MakeCircle3(pt1, pt2, pt3, bForward, k))
        return;
    RECT rc;
    POINT a, b;
    CircleGeometry(k, rc, a, b);
    if (bDirect) {
        // Arc takes its ends from a and b, not from the current position; the move only sets the
        // DC's current position to the arc's start.
        pDC->MoveTo(a);
        pDC->Arc(&rc, a, b);
    } else {
        proxy.DrawArc(pDC, rc, a, b);
    }
}

}  // namespace

// Passes the opposite turn flag to DrawArc3PointsReverse, so for the same three points the two
// methods draw the two parts of one circle.
void CFOPVisualProxy::DrawArc3Points(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3,
                                     const BOOL& bDirect)
{
    DrawCircleArc3(*this, pDC, pt1, pt2, pt3, true, bDirect);
}

void CFOPVisualProxy::DrawArc3PointsReverse(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3,
                                            const BOOL& bDirect)
{
    DrawCircleArc3(*this, pDC, pt1, pt2, pt3, false, bDirect);
}

void CFOPVisualProxy::DrawPie3Points(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3,
                                     COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush,
                                     const BOOL& bDirect)
{
    Circle3 k;
    if (!pDC || !MakeCircle3(pt1, pt2, pt3, true, k))
        return;
    RECT rc;
    POINT a, b;
    CircleGeometry(k, rc, a, b);
    // The direct form uses the pen and brush already selected in the DC; the colours, the fill
    // type and pBrush play no part in it.
    if (bDirect) {
        pDC->MoveTo(a);
        pDC->Pie(&rc, a, b);
        return;
    }
    FOPSimplePolygon pie;
    FOBuildMirroredArc(rc, a, b, TRUE, pie);
    // Equal colours are turned into type 1 here because the base class path behind
    // FillSimplePolygon does not treat them as a plain fill by itself.
    FillSimplePolygon(pDC, rc, pie, crColor1, crColor2, crColor1 == crColor2 ? 1 : nFillType, pBrush);
}

void CFOPVisualProxy::DrawRoundedPolylineEx(CDC* pDC, const POINT* pPoints, int nCount, double dRadius)
{
    if (!pDC || !pPoints || nCount < 2)
        return;
    // Written as a negated comparison so that a NaN radius also ends in the plain polyline.
    if (!(dRadius >= 0.00001)) {
        pDC->Polyline(pPoints, nCount);
        return;
    }
    if (nCount == 2) {
        DrawLine(pDC, pPoints[0], pPoints[1]);
        return;
    }
    // prev is where the next straight piece starts: the last sharp vertex, or the end of the last
    // corner arc.
    POINT prev = pPoints[0];
    for (int i = 1; i < nCount - 1; ++i) {
        const POINT v = pPoints[i];
        const POINT next = pPoints[i + 1];
        bool bRounded = false;
        // A corner stays sharp when either neighbouring piece is shorter than 4 units. The
        // incoming piece is measured from prev, so what the previous corner arc used up no longer
        // counts.
        if (FODistance(prev.x, prev.y, v.x, v.y) >= 4 && FODistance(v.x, v.y, next.x, next.y) >= 4) {
            // The radius is capped for this corner alone; the next corner starts again from
            // dRadius.
            const double r = std::min(dRadius, FOGetMaxCornerRadius(prev, v, next));
            POINT t1 = v, t2 = v, centre{0, 0};
            double dStart = 0, dEnd = 0;
            if (r > 0 && FOComputeRoundedCorner(prev, t1, t2, next, r, centre, dStart, dEnd)) {
                DrawEllipseArcShape(pDC, centre, 2 * r, 2 * r, dStart, dEnd);
                // The straight piece stops at t1 and the next one starts at t2, leaving the gap
                // that the arc fills. For (0, 0), (100, 0), (100, 100) with t1 at (90, 0) and t2
                // at (100, 10), the lines are (0, 0) to (90, 0) and (100, 10) to (100, 100).
                DrawLine(pDC, prev, t1);
                prev = t2;
                bRounded = true;
            }
        }
        if (!bRounded) {
            DrawLine(pDC, prev, v);
            prev = v;
        }
    }
    DrawLine(pDC, prev, pPoints[nCount - 1]);
}

// Unlike DrawRoundedPolylineEx, it draws the straight pieces on the DC itself, uses DrawEllipseArc
// for the corners and has no minimum piece length. With two points the loop does not run and the
// final line is the whole drawing.
void CFOPVisualProxy::DrawRoundedPolyline(CDC* pDC, const POINT* pPoints, int nCount, double dRadius)
{
    if (!pDC || !pPoints || nCount < 2)
        return;
    if (!(dRadius >= 0.00001)) {
        pDC->Polyline(pPoints, nCount);
        return;
    }
    POINT prev = pPoints[0];
    for (int i = 1; i < nCount - 1; ++i) {
        const POINT v = pPoints[i];
        const POINT next = pPoints[i + 1];
        const double r = std::min(dRadius, FOGetMaxCornerRadius(prev, v, next));
        POINT t1 = v, t2 = v, centre{0, 0};
        double dStart = 0, dEnd = 0;
        if (r > 0 && FOComputeRoundedCorner(prev, t1, t2, next, r, centre, dStart, dEnd)) {
            DrawEllipseArc(pDC, centre, 2 * r, 2 * r, dStart, dEnd);
            pDC->MoveTo(prev);
            pDC->LineTo(t1);
            prev = t2;
        } else {
            pDC->MoveTo(prev);
            pDC->LineTo(v);
            prev = v;
        }
    }
    pDC->MoveTo(prev);
    pDC->LineTo(pPoints[nCount - 1]);
}

void CFOPVisualProxy::DrawEllipseBand(CDC* pDC, const RECT& rect, double dWidth, double dStart, double dSweep)
{
    if (!pDC)
        return;
    // A sweep of exactly 5760 starts at 0 whatever start was passed.
    if (dSweep == 5760)
        dStart = 0;
    std::vector<POINT> outer, inner;
    FOMakeEllipseArcPoints(outer, rect, dStart, dSweep);
    // The inset is twice the width, truncated. A width of 5 turns (0, 0, 100, 100) into an inner
    // rectangle of (10, 10, 90, 90).
    const LONG d = FOTruncate(2 * dWidth);
    const RECT rcInner{rect.left + d, rect.top + d, rect.right - d, rect.bottom - d};
    FOMakeEllipseArcPoints(inner, rcInner, dStart, dSweep);
    if (outer.empty())
        return;
    std::vector<POINT> band(outer);
    // The inner arc is appended backwards, so the outline runs along the outer arc and returns
    // along the inner one; in forward order the two joining edges would cross the band.
    band.insert(band.end(), inner.rbegin(), inner.rend());
    band.push_back(outer.front());
    pDC->Polygon(band.data(), static_cast<int>(band.size()));
}

void CFOPVisualProxy::DrawRangeBar(CDC* pDC, double dPos1, double dPos2, const RECT& rcDial,
                                   const double& dBandWidth)
{
    DrawRangeBar(pDC, dPos1, dPos2, rcDial, dBandWidth, FOGetGlobalResources().m_crBtnShadow);
}

void CFOPVisualProxy::DrawRangeBar(CDC* pDC, double dPos1, double dPos2, const RECT& rcDial,
                                   const double& dBandWidth, COLORREF crFill)
{
    // Equal values give a band without length, and nothing is drawn.
    if (!pDC || dPos1 == dPos2)
        return;
    // The band runs clockwise on screen from the smaller value to the larger one, which is the
    // arc builder's counter-clockwise run from the larger to the smaller.
    if (dPos2 < dPos1)
        std::swap(dPos1, dPos2);
    POINT p1, p2;
    FOGetEllipsePointAtValue(p1, dPos1, rcDial);
    FOGetEllipsePointAtValue(p2, dPos2, rcDial);
    // The angles are taken from the points on the dial and then used for both the outer and the
    // inner ring, so the band's two ends lie in matching directions.
    const int a1 = DialAngle(rcDial, p1), a2 = DialAngle(rcDial, p2);

    POINT o1, o2, i1, i2;
    FOGetRectPointAtAngle(rcDial, a1, o1);
    FOGetRectPointAtAngle(rcDial, a2, o2);
    const FOPPolygon outer(FOPRect(rcDial), o2, o1, FOPPolygon::kArc);
    const LONG w = FOTruncate(dBandWidth);
    RECT rcInner{rcDial.left + w, rcDial.top + w, rcDial.right - w, rcDial.bottom - w};
    // Keeps the inner rectangle at least one unit wide and high. With a dial from 0 to 20 and a
    // band of 15, left is 15 and right is 5, so right is raised to 16.
    rcInner.right = std::max(rcInner.right, rcInner.left + 1);
    rcInner.bottom = std::max(rcInner.bottom, rcInner.top + 1);
    FOGetRectPointAtAngle(rcInner, a1, i1);
    FOGetRectPointAtAngle(rcInner, a2, i2);
    const FOPPolygon inner(FOPRect(rcInner), i2, i1, FOPPolygon::kArc);
    // Just the outer arc is required. An empty inner arc leaves the outer points alone, closed by
    // the repeated first point.
    if (outer.GetSize() == 0)
        return;
    std::vector<POINT> band;
    band.reserve(static_cast<std::size_t>(outer.GetSize() + inner.GetSize() + 1));
    for (LONG i = 0; i < outer.GetSize(); ++i)
        band.push_back(outer.GetPoint(i));
    for (LONG i = inner.GetSize() - 1; i >= 0; --i)
        band.push_back(inner.GetPoint(i));
    band.push_back(outer.GetPoint(0));
    // The whole band moves one unit up and to the left, after both arcs are joined so that they
    // shift together.
    for (POINT& p : band) {
        p.x -= 1;
        p.y -= 1;
    }
    // The base class FillPolygon draws type 1 with the DC's own brush and not with the colours
    // passed, so the fill colour has to be selected around the call.
    ArcBrushScope brush(pDC, crFill);
    FillPolygon(pDC, band.data(), static_cast<int>(band.size()), crFill, crFill, 1, nullptr);
}
