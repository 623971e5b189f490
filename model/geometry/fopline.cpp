/*
 * Works on a segment given by two integer end points. Distances and crossings are computed in
 * doubles, and midpoints and crossings handed back as points are rounded. Clipping builds on the
 * other methods: it tests both ends against the rectangle, makes lines of its four sides and
 * collects up to two crossings through IntersectionPoint, which rests on Intersect. Moving,
 * turning, scaling and mirroring treat the two ends separately.
 */
#include "geometry/fopline.h"

#include "archive.h"

#include <cmath>
#include <utility>

IMPLEMENT_SERIAL(FOPLine, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {
// 2.5 becomes 3 and -2.5 becomes -3.
LONG RoundHalfAway(double d) { return static_cast<LONG>(std::lround(d)); }
}  // namespace

void FOPLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG points[4] = {m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y};
        ar.Write(points, sizeof(points));
        ar << m_nValue;
        return;
    }
    LONG points[4] = {};
    // 16 bytes for the four coordinates plus 4 for the tag, in the order the storing branch writes
    // them.
    ar.CheckRemaining(1, sizeof(points) + 4);
    ar.Read(points, sizeof(points));
    ar >> m_nValue;
    m_ptStart = FOPPoint(points[0], points[1]);
    m_ptEnd = FOPPoint(points[2], points[3]);
}

double FOPLine::GetStartAngle() const { return m_ptStart.AngleTo(m_ptEnd); }

double FOPLine::GetEndAngle() const { return m_ptEnd.AngleTo(m_ptStart); }

void FOPLine::Reverse() { std::swap(m_ptStart, m_ptEnd); }

FOPPoint FOPLine::NearestEndPoint(const POINT& pt, double* pdDistance) const
{
    const double d1 = m_ptStart.DistanceTo(pt), d2 = m_ptEnd.DistanceTo(pt);
    if (pdDistance)
        *pdDistance = d1 <= d2 ? d1 : d2;
    return d1 <= d2 ? m_ptStart : m_ptEnd;
}

FOPPoint FOPLine::MidPoint() const
{
    return FOPPoint(RoundHalfAway((double(m_ptStart.x) + m_ptEnd.x) / 2.0),
                    RoundHalfAway((double(m_ptStart.y) + m_ptEnd.y) / 2.0));
}

// pt affects only the distance reported, not the point returned.
FOPPoint FOPLine::GetMidPoint(const POINT& pt, double* pdDistance) const
{
    const FOPPoint mid = MidPoint();
    if (pdDistance)
        *pdDistance = mid.DistanceTo(pt);
    return mid;
}

double FOPLine::DistanceToPoint(const POINT& pt) const
{
    const double d1 = m_ptStart.DistanceTo(pt);
    if (d1 < 0.0001)
        return d1;
    const double d2 = m_ptEnd.DistanceTo(pt);
    if (d2 < 0.0001)
        return d2;
    // In doubles: differences of ints across the whole range stay exact.
    const double ux = double(m_ptEnd.x) - m_ptStart.x, uy = double(m_ptEnd.y) - m_ptStart.y;
    const double vx = -ux, vy = -uy;
    const double wx = double(pt.x) - m_ptStart.x, wy = double(pt.y) - m_ptStart.y;
    const double zx = double(pt.x) - m_ptEnd.x, zy = double(pt.y) - m_ptEnd.y;
    const double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    // A line without length has no direction to project on, and the divisions below would be by
    // zero.
    if (lu < 1e-6 || lv < 1e-6)
        return d1;
    // t1 places the foot of the perpendicular as a fraction of the line from the start, t2 as a
    // fraction from the end.
    const double t1 = (ux * wx + uy * wy) / (lu * lu);
    const double t2 = (vx * zx + vy * zy) / (lv * lv);
    // The projections with their components truncated toward zero.
    const double p1x = std::trunc(t1 * ux), p1y = std::trunc(t1 * uy);
    const double p2x = std::trunc(t2 * vx), p2y = std::trunc(t2 * vy);
    const double p1 = std::sqrt(p1x * p1x + p1y * p1y), p2 = std::sqrt(p2x * p2x + p2y * p2y);
    // The foot lies between the ends when it is no farther than the line's length from either. For
    // (0, 0) to (10, 0), the point (4, 3) passes and gives 30 / 10 = 3. The point (-5, 3) has p1 =
    // 5 but p2 = 15, so the nearer end decides: about 5.83. Truncation lets a foot a fraction of a
    // unit past an end still pass.
    if (lu >= p1 && lv >= p2)
        return std::fabs(ux * wy - uy * wx) / lu;
    double d = 0;
    NearestEndPoint(pt, &d);
    return d;
}

void FOPLine::Offset(LONG dx, LONG dy)
{
    m_ptStart.Move(dx, dy);
    m_ptEnd.Move(dx, dy);
}

void FOPLine::RotateAbout(const POINT& ptCentre, double dAngle)
{
    // Each end is brought back to integers by itself, so the length can change slightly.
    m_ptStart.RotateAbout(ptCentre, dAngle);
    m_ptEnd.RotateAbout(ptCentre, dAngle);
}

void FOPLine::ScaleAbout(const POINT& ptCentre, LONG sx, LONG sy)
{
    m_ptStart.ScaleAbout(ptCentre, sx, sy);
    m_ptEnd.ScaleAbout(ptCentre, sx, sy);
}

void FOPLine::MirrorAbout(const POINT& ptA, const POINT& ptB)
{
    m_ptStart.MirrorAbout(ptA, ptB);
    m_ptEnd.MirrorAbout(ptA, ptB);
}

BOOL FOPLine::Intersect(const FOPLine& other, double& x, double& y) const
{
    const double ax = double(m_ptEnd.x) - m_ptStart.x, ay = double(m_ptEnd.y) - m_ptStart.y;
    const double ex = double(other.m_ptStart.x) - other.m_ptEnd.x, ey = double(other.m_ptStart.y) - other.m_ptEnd.y;
    const double fx = double(m_ptStart.x) - other.m_ptStart.x, fy = double(m_ptStart.y) - other.m_ptStart.y;
    const double den = ex * ay - ey * ax;
    // Covers parallel lines and those without length. x and y are written only on success.
    if (den == 0)
        return FALSE;
    // na / den is the position along this line and nb / den along the other. For (0, 0) to (4, 4)
    // against (0, 4) to (4, 0), den is -32 and both are -16, so each is halfway, at (2, 2).
    const double na = fx * ey - fy * ex, nb = fy * ax - fx * ay;
    // Both na / den and nb / den within [0, 1], without dividing.
    auto within = [den](double n) { return den > 0 ? (n >= 0 && n <= den) : (n <= 0 && n >= den); };
    if (!within(na) || !within(nb))
        return FALSE;
    x = m_ptStart.x + na / den * ax;
    y = m_ptStart.y + na / den * ay;
    return TRUE;
}

BOOL FOPLine::IntersectionPoint(const FOPLine& other, FOPPoint& pt) const
{
    double x = 0, y = 0;
    if (!Intersect(other, x, y))
        return FALSE;
    pt = FOPPoint(RoundHalfAway(x), RoundHalfAway(y));
    return TRUE;
}

BOOL FOPLine::ClipToRect(const FOPRect& rect, FOPLine& out) const
{
    const bool bStartIn = rect.IsInside(m_ptStart), bEndIn = rect.IsInside(m_ptEnd);
    if (bStartIn && bEndIn) {
        // Only here is the tag copied too; a clipped result keeps the tag out already had.
        out = *this;
        return TRUE;
    }
    const FOPPoint tl(rect.left, rect.top), tr(rect.right, rect.top), br(rect.right, rect.bottom),
        bl(rect.left, rect.bottom);
    const FOPLine edges[4] = {FOPLine(tl, tr), FOPLine(tr, br), FOPLine(br, bl), FOPLine(bl, tl)};
    FOPPoint found[2];
    int n = 0;
    for (const FOPLine& edge : edges) {
        // found holds two points, so the search must stop here.
        if (n == 2)
            break;
        FOPPoint pt;
        if (IntersectionPoint(edge, pt))
            found[n++] = pt;
    }
    if (n == 0)
        return FALSE;
    // out must not be this line, as the tests below still read the original ends. Two crossings
    // are given in edge order, which can reverse the line's direction.
    out.m_ptStart = found[0];
    if (n == 2)
        out.m_ptEnd = found[1];
    else if (bStartIn && m_ptStart != found[0])
        out.m_ptEnd = m_ptStart;
    else if (bEndIn && m_ptEnd != found[0])
        out.m_ptEnd = m_ptEnd;
    else
        out.m_ptEnd = found[0];
    return TRUE;
}
