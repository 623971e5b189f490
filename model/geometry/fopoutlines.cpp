// Preset outlines: polygons from point lists (optionally Bezier runs, optionally fitted into a
// rectangle), callout rectangles with a pointer, rounded bulges, and fitting composites.
#include "coll.h"
#include "geom/fogeom.h"
#include "geometry/fomatrix.h"
#include "geometry/fopline.h"
#include "geometry/fopsimplepolygon.h"
#include "geometry/fogeometry_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using i64 = std::int64_t;

constexpr LONG kCalloutRadius = 20;
constexpr LONG kBulgeHeight = 20;

LONG Mid(LONG a, LONG b) { return static_cast<LONG>((i64(a) + b) / 2); }

// Scale factor of one axis from the bounds to the target; 1 when the bounds have no extent.
double AxisScale(LONG targetFrom, LONG targetTo, LONG boundFrom, LONG boundTo)
{
    if (boundFrom == boundTo)
        return 1.0;
    return (static_cast<double>(targetTo) - targetFrom) / (static_cast<double>(boundTo) - boundFrom);
}

// The circular arc from p1 to p2 through the point at height h left of p1 -> p2; false when
// the three points give no circle.
bool BuildBulgeArc(const POINT& p1, const POINT& p2, double h, FOPSimplePolygon& arc)
{
    // The bulge point: the middle of the chord moved by the height to the left of p1 -> p2 on
    // the screen (y grows downwards).
    const double theta = std::atan2(static_cast<double>(p1.y) - p2.y, static_cast<double>(p1.x) - p2.x);
    const POINT off{FOTruncate(-h * std::sin(theta)), FOTruncate(h * std::cos(theta))};
    const POINT m{Mid(p1.x + off.x, p2.x + off.x), Mid(p1.y + off.y, p2.y + off.y)};

    // The circle through p1, m and p2.
    const double ax = p1.x, ay = p1.y, bx = m.x, by = m.y, cx = p2.x, cy = p2.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (d == 0)
        return false;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    const POINT c{FORound(ux), FORound(uy)};
    const LONG radius = FORound(std::hypot(ax - ux, ay - uy));
    if (radius <= 0)
        return false;

    const auto tenths = [&](const POINT& p) {
        return FONormalizeAngleHundredths(FOGetLineAngle(POINT{p.x - c.x, p.y - c.y})) / 10;
    };
    const LONG a1 = tenths(p1), a2t = tenths(p2);
    const LONG nStart = a1 > 1800 ? 5400 - a1 : 1800 - a1;
    LONG nEnd = 1800 - a2t;
    if (nEnd < 0)
        nEnd += 3600;
    // rx = (right - left) / -2 and ry = (bottom - top) / 2 of the circle's square.
    arc = FOPSimplePolygon(c, -radius, radius, nStart, nEnd, FALSE);
    const LONG n = arc.GetPointCount();
    if (n == 0)
        return false;
    arc.GetPointForWrite(0) = p1;
    arc.GetPointForWrite(n - 1) = p2;
    return true;
}

}  // namespace

FOPSimplePolygon::FOPSimplePolygon(const POINT* points, LONG n, BOOL bBezier)
    : m_pData(new FOPSimplePolygonData(std::max<LONG>(n, 0) + 1, 16))
{
    if (!points || n <= 0)
        return;
    for (LONG i = 0; i < n; ++i)
        m_pData->m_points[static_cast<std::size_t>(i)] = points[i];
    if (bBezier)
        for (LONG j = 0; j < (n - 1) / 3; ++j) {
            m_pData->m_flags[static_cast<std::size_t>(3 * j + 1)] = FOP_POINT_CONTROL;
            m_pData->m_flags[static_cast<std::size_t>(3 * j + 2)] = FOP_POINT_CONTROL;
        }
    m_pData->m_points[static_cast<std::size_t>(n)] = points[0];
    m_pData->m_nCount = n + 1;
}

FOPSimplePolygon::FOPSimplePolygon(const POINT* points, LONG n, BOOL bBezier, const FOPRect& target)
    : FOPSimplePolygon(points, n, bBezier)
{
    if (!points || n <= 0)
        return;
    if (bBezier)
        for (LONG j = 0; j < (n - 1) / 3; ++j)
            m_pData->m_flags[static_cast<std::size_t>(3 * j)] = FOP_POINT_JOINT;
    FitInto(target);
}

FOPSimplePolygon::FOPSimplePolygon(const CArray<CPoint, CPoint>& points, BOOL bClose)
    : FOPSimplePolygon(points.GetData(), nullptr, static_cast<LONG>(points.GetSize()), bClose)
{
}

FOPSimplePolygon::FOPSimplePolygon(const FOPRect& target, const POINT* points, const BYTE* flags, LONG n, BOOL bClose)
    : FOPSimplePolygon(points, flags, n, bClose)
{
    FitInto(target);
}

void FOPSimplePolygon::FitInto(const FOPRect& target)
{
    const LONG n = m_pData->m_nCount;
    if (n == 0)
        return;
    const FOPRect b = GetBoundRect();
    CFOMatrix m;
    m.Translate(-b.left, -b.top);
    m.Scale(AxisScale(target.left, target.right, b.left, b.right), AxisScale(target.top, target.bottom, b.top, b.bottom));
    m.Translate(b.left, b.top);
    m.Translate(static_cast<double>(target.left) - b.left, static_cast<double>(target.top) - b.top);
    Change();
    for (LONG i = 0; i < n; ++i)
        m.TransformPoint(m_pData->m_points[static_cast<std::size_t>(i)]);
}

FOPSimplePolygon::FOPSimplePolygon(const FOPRect& rect, const POINT& tip, LONG rxIn, LONG ryIn, BOOL bRounded)
    : m_pData(new FOPSimplePolygonData(17, 16))
{
    const LONG W = rect.GetWidth(), H = rect.GetHeight();
    LONG rx = rxIn > 0 ? rxIn : kCalloutRadius;
    LONG ry = ryIn > 0 ? ryIn : kCalloutRadius;
    rx = std::max<LONG>(std::min(rx, (W - 1) / 2), 0);
    ry = std::max<LONG>(std::min(ry, (H - 1) / 2), 0);
    const LONG w3 = ((W - 1) / 2) / 3, h3 = (H - 1) / 6;
    const LONG midX = Mid(rect.left, rect.right), midY = Mid(rect.top, rect.bottom);
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;

    // The pointer leaves the body where the line from the centre to the tip crosses the border
    // (the centre itself when the tip lies inside); no pointer when the line misses every edge.
    FOPLine clipped;
    const bool bWedge = FOPLine(POINT{midX, midY}, tip).ClipToRect(rect, clipped) != FALSE;
    const POINT x = clipped.m_ptStart;
    m_pData->SetSize(bWedge ? 20 : 17);
    LONG k = 0;
    const auto add = [&](LONG px, LONG py, BYTE flag) {
        m_pData->m_points[static_cast<std::size_t>(k)] = POINT{px, py};
        m_pData->m_flags[static_cast<std::size_t>(k)] = flag;
        ++k;
    };
    const auto wedge = [&](LONG ax, LONG ay, LONG bx, LONG by) {
        add(ax, ay, FOP_POINT_NORMAL);
        add(tip.x, tip.y, FOP_POINT_NORMAL);
        add(bx, by, FOP_POINT_NORMAL);
    };
    // Wedge after each corner, the edges clockwise from the top; each entry is chosen by where
    // the crossing lies on the edge. With the rounded form the wedge starts at the end of the
    // rounded corner, with the square form an eighth of the side in from it.
    const auto addWedgeAfter = [&](int corner, LONG mx, LONG my, bool bRoundedForm) {
        if (!bWedge)
            return;
        switch (corner) {
        case 0:
            if (x.y != t)
                return;
            if (l <= x.x && x.x <= midX)
                wedge(bRoundedForm ? l + rx : l + mx, t, midX - mx, t);
            else if (midX < x.x && x.x < r)
                wedge(midX + mx, t, bRoundedForm ? r - rx : r - mx, t);
            break;
        case 1:
            if (x.x != r)
                return;
            if (t <= x.y && x.y <= midY)
                wedge(r, bRoundedForm ? t + ry : t + my, r, midY - my);
            else if (midY < x.y && x.y < b)
                wedge(r, midY + my, r, bRoundedForm ? b - ry : b - my);
            break;
        case 2:
            if (x.y != b)
                return;
            if (midX <= x.x && x.x <= r)
                wedge(bRoundedForm ? r - rx : r - mx, b, midX + mx, b);
            else if (l < x.x && x.x < midX)
                wedge(midX - mx, b, bRoundedForm ? l + rx : l + mx, b);
            break;
        default:
            if (x.x != l)
                return;
            if (bRoundedForm && ((l == 0 && t == 0 && r == 0 && b == 0) || rect.IsEmpty()))
                return;
            if (midY <= x.y && x.y <= b)
                wedge(l, bRoundedForm ? b - ry : b - my, l, midY + my);
            else if (t < x.y && x.y < midY)
                wedge(l, midY - my, l, bRoundedForm ? t + ry : t + my);
            break;
        }
    };

    if (rx != 0 && ry != 0 && bRounded) {
        const POINT centres[4] = {{l + rx, t + ry}, {r - rx, t + ry}, {r - rx, b - ry}, {l + rx, b - ry}};
        for (int j = 0; j < 4; ++j) {
            const LONG at = k;
            SetQuarterArc(centres[j], -rx, ry, FOTruncate(-rx * kCircle), FOTruncate(ry * kCircle), 0, 900, j, at);
            m_pData->m_flags[static_cast<std::size_t>(at)] = FOP_POINT_JOINT;
            m_pData->m_flags[static_cast<std::size_t>(at + 3)] = FOP_POINT_JOINT;
            k += 4;
            addWedgeAfter(j, w3, h3, true);
        }
    } else {
        const LONG m = static_cast<LONG>((i64(r) - l) / 8), o = static_cast<LONG>((i64(b) - t) / 8);
        const POINT corners[4] = {rect.TopLeft(), rect.TopRight(), rect.BottomRight(), rect.BottomLeft()};
        for (int j = 0; j < 4; ++j) {
            add(corners[j].x, corners[j].y, FOP_POINT_NORMAL);
            addWedgeAfter(j, m, o, false);
        }
    }
    add(m_pData->m_points[0].x, m_pData->m_points[0].y, FOP_POINT_NORMAL);
    m_pData->m_nCount = k;
}

BOOL FOPSimplePolygon::AddRoundedSegment(const POINT& p1, const POINT& p2, LONG nBulge)
{
    if (p1.x == p2.x && p1.y == p2.y)
        return FALSE;  // no chord, no circle
    const double h = nBulge != 0 ? nBulge : kBulgeHeight;
    FOPSimplePolygon arc;
    if (h > 0)
        return BuildBulgeArc(p1, p2, h, arc) && Merge(arc);
    // A bulge right of p1 -> p2 is the bulge left of p2 -> p1, run backwards.
    if (!BuildBulgeArc(p2, p1, -h, arc))
        return FALSE;
    const LONG n = arc.GetPointCount();
    std::vector<POINT> points(static_cast<std::size_t>(n));
    std::vector<BYTE> flags(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        points[static_cast<std::size_t>(n - 1 - i)] = arc.GetPoint(i);
        flags[static_cast<std::size_t>(n - 1 - i)] = arc.GetFlag(i);
    }
    return Merge(FOPSimplePolygon(points.data(), flags.data(), n, FALSE));
}

void FOPSimpleCompositePolygon::FitToRect(const FOPRect& rect)
{
    if (GetCount() == 0)
        return;
    const FOPRect b = GetBoundRect();
    const double sx = AxisScale(rect.left, rect.right, b.left, b.right);
    const double sy = AxisScale(rect.top, rect.bottom, b.top, b.bottom);
    for (LONG i = 0; i < GetCount(); ++i) {
        FOPSimplePolygon* p = GetObjectForWrite(i);
        if (!p)
            continue;
        for (LONG j = 0; j < p->GetPointCount(); ++j) {
            POINT& pt = p->GetPointForWrite(j);
            // The truncated product added in double, so that only the sum saturates.
            pt.x = FOTruncate(rect.left + std::trunc((static_cast<double>(pt.x) - b.left) * sx));
            pt.y = FOTruncate(rect.top + std::trunc((static_cast<double>(pt.y) - b.top) * sy));
        }
    }
}
