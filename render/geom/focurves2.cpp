#include "geom/focurves2.h"

#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopsimplepolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

struct ArcPointD {
    double x, y;
};

LONG Half(LONG a, LONG b) { return static_cast<LONG>((static_cast<long long>(a) + b) / 2); }

ArcPointD UnitVector(double x, double y)
{
    const double len = std::sqrt(x * x + y * y);
    return len == 0 ? ArcPointD{0, 0} : ArcPointD{x / len, y / len};
}

// The angle of the arc builder, whose horizontal half axis is negated: a mirrored angle.
LONG MirrorTenths(LONG a) { return a <= 1800 ? 1800 - a : 5400 - a; }

// Direction (tenths, 0..3599) of the point from the centre of the rectangle, the shorter axis
// scaled to the longer one.
LONG AngleInRectTenths(const RECT& r, const POINT& pt)
{
    const long long w = static_cast<long long>(r.right) - r.left, h = static_cast<long long>(r.bottom) - r.top;
    const long long vx = static_cast<long long>(pt.x) - Half(r.left, r.right);
    const long long vy = static_cast<long long>(pt.y) - Half(r.top, r.bottom);
    const auto fits = [](long long v) { return v >= INT_MIN && v <= INT_MAX; };
    if (!fits(w) || !fits(h) || !fits(vx) || !fits(vy)) {
        // Beyond the int range: the same direction reckoned in floating point.
        double dx = double(vx), dy = double(vy);
        if (h < w && h != 0)
            dy = dy * double(w) / double(h);
        else if (w < h && w != 0)
            dx = dx * double(h) / double(w);
        const int a = dy == 0 ? (dx >= 0 ? 0 : -18000)
                    : dx == 0 ? (dy < 0 ? 9000 : -9000)
                              : FORound(std::atan2(-dy, dx) * 5729.577951308232);
        return FONormalizeAngleHundredths(a) / 10;
    }
    POINT v{LONG(vx), LONG(vy)};
    if (h < w && h != 0)
        v.y = FOMulDiv(v.y, LONG(w), LONG(h));
    else if (w < h && w != 0)
        v.x = FOMulDiv(v.x, LONG(h), LONG(w));
    return FONormalizeAngleHundredths(FOGetLineAngle(v)) / 10;
}

// a + b saturated at the int range.
LONG AddSat(long long a, long long b) { return static_cast<LONG>(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }

}  // namespace

void FOEllipseToBezier(const RECT& r, POINT* p)
{
    if (!p)
        return;
    const LONG cx = Half(r.left, r.right), cy = Half(r.top, r.bottom);
    const LONG kx = FOTruncate((double(r.right) - r.left) * FO_ELLIPSE_BEZIER_K);
    const LONG ky = FOTruncate((double(r.bottom) - r.top) * FO_ELLIPSE_BEZIER_K);
    const LONG x0 = AddSat(cx, -static_cast<long long>(kx)), x1 = AddSat(cx, kx);
    const LONG y0 = AddSat(cy, -static_cast<long long>(ky)), y1 = AddSat(cy, ky);
    const POINT pts[13] = {{r.left, cy},    {r.left, y0},    {x0, r.top},    {cx, r.top},    {x1, r.top},
                           {r.right, y0},   {r.right, cy},   {r.right, y1},  {x1, r.bottom}, {cx, r.bottom},
                           {x0, r.bottom},  {r.left, y1},    {r.left, cy}};
    std::copy(pts, pts + 13, p);
}

void FOEllipseToBezierDirected(const RECT& r, POINT* p, BOOL bUpper)
{
    if (!p)
        return;
    POINT all[13];
    FOEllipseToBezier(r, all);
    // The lower half runs from the right middle (point 6) to the left middle (point 12).
    std::copy(all + (bUpper ? 0 : 6), all + (bUpper ? 7 : 13), p);
}

void FOEllipseQuarterBezier(const RECT& r, POINT* p, int nQuadrant)
{
    if (!p || nQuadrant < 0 || nQuadrant > 3)
        return;
    POINT all[13];
    FOEllipseToBezier(r, all);
    std::copy(all + 3 * nQuadrant, all + 3 * nQuadrant + 4, p);
}

void FOMakeSplinePoints(const POINT* pPoints, int n, std::vector<POINT>& out)
{
    out.clear();
    if (!pPoints || n < 2)
        return;
    if (n == 2) {
        out.assign(pPoints, pPoints + 2);
        return;
    }
    out.reserve(static_cast<std::size_t>(11) * static_cast<std::size_t>(n) - 10);
    out.push_back(pPoints[0]);
    ArcPointD t0{double(pPoints[1].x) - pPoints[0].x, double(pPoints[1].y) - pPoints[0].y};
    for (int j = 1; j < n; ++j) {
        const POINT& a = pPoints[j - 1];
        const POINT& b = pPoints[j];
        const ArcPointD t1 = j == n - 1 ? ArcPointD{double(b.x) - a.x, double(b.y) - a.y}
                                     : ArcPointD{(double(pPoints[j + 1].x) - a.x) * 0.5,
                                              (double(pPoints[j + 1].y) - a.y) * 0.5};
        double t = 0;
        for (int i = 0; i < 10; ++i) {
            t += 0.09090909090909091;
            const double t2 = t * t, t3 = t2 * t;
            const double h00 = 2 * t3 - 3 * t2 + 1, h01 = -2 * t3 + 3 * t2, h10 = t3 - 2 * t2 + t, h11 = t3 - t2;
            out.push_back(POINT{FOTruncate(h00 * a.x + h01 * b.x + h10 * t0.x + h11 * t1.x),
                                FOTruncate(h00 * a.y + h01 * b.y + h10 * t0.y + h11 * t1.y)});
        }
        out.push_back(b);
        t0 = t1;
    }
}

BOOL FOComputeRoundedCorner(const POINT& p1, POINT& p2, POINT& p3, const POINT& p4, double r, POINT& centre,
                            double& dStart, double& dEnd)
{
    double a1, b1, c1, a2, b2, c2;
    FOLineCoefficients(a1, b1, c1, p1, p2);
    FOLineCoefficients(a2, b2, c2, p3, p4);
    if (a1 * b2 == a2 * b1)
        return FALSE;
    const double s = FOSignedDistanceToLineCoeff(a1, b1, c1, (double(p3.x) + p4.x) / 2, (double(p3.y) + p4.y) / 2);
    const double u = FOSignedDistanceToLineCoeff(a2, b2, c2, (double(p1.x) + p2.x) / 2, (double(p1.y) + p2.y) / 2);
    if (s == 0 || u == 0)
        return FALSE;
    const double c1s = c1 - (s > 0 ? 1 : -1) * r * std::sqrt(a1 * a1 + b1 * b1);
    const double c2s = c2 - (u > 0 ? 1 : -1) * r * std::sqrt(a2 * a2 + b2 * b2);
    const double d = a1 * b2 - b1 * a2;
    const POINT c{FORound((b1 * c2s - b2 * c1s) / d), FORound((c1s * a2 - c2s * a1) / d)};
    ArcPointD t1{0, 0}, t2{0, 0};
    FOProjectPointOnLineCoeff(c, a1, b1, c1, t1.x, t1.y);
    FOProjectPointOnLineCoeff(c, a2, b2, c2, t2.x, t2.y);

    const ArcPointD w1{t1.x - c.x, -(t1.y - c.y)};
    const ArcPointD w2{t2.x - c.x, -(t2.y - c.y)};
    double start = std::atan2(w1.y, w1.x) * kDegrees;
    double sweep = FOVectorAngle(w1.x, w1.y, w2.x, w2.y) * kDegrees;
    const bool bNegated = w1.x * w2.y - w1.y * w2.x < 0;
    if (bNegated)
        sweep = -sweep;
    double end = start + sweep;
    while (start < 0)
        start += 360;
    while (end < 0)
        end += 360;
    if (bNegated)
        std::swap(start, end);

    centre = c;
    p2 = POINT{FORound(t1.x), FORound(t1.y)};
    p3 = POINT{FORound(t2.x), FORound(t2.y)};
    dStart = start;
    dEnd = end;
    return TRUE;
}

double FOVectorAngle(double x1, double y1, double x2, double y2)
{
    const double l1 = std::sqrt(x1 * x1 + y1 * y1), l2 = std::sqrt(x2 * x2 + y2 * y2);
    if (l1 == 0 || l2 == 0 || !std::isfinite(l1) || !std::isfinite(l2))
        return 0;
    // Exact lengths; the cosine is kept in range against rounding.
    return std::acos(std::clamp((x1 * x2 + y1 * y2) / (l1 * l2), -1.0, 1.0));
}

double FOGetMaxCornerRadius(const POINT& p, const POINT& v, const POINT& n)
{
    const double phi = FOVectorAngle(double(p.x) - v.x, double(p.y) - v.y, double(n.x) - v.x, double(n.y) - v.y);
    return std::min(FODistance(p.x, p.y, v.x, v.y) / 2, FODistance(v.x, v.y, n.x, n.y) / 2) * std::sin(phi / 2);
}

BOOL FOCircleCenterFrom3Points(POINT& centre, const POINT& a, const POINT& b, const POINT& c)
{
    // The half differences are reckoned wide; the points on the bisectors saturate.
    const auto sat = [](double v) { return FORound(v); };
    // Three equal points make the bisectors degenerate: no circle.
    if (a.x == b.x && a.y == b.y && b.x == c.x && b.y == c.y)
        return FALSE;
    // Two proper bisectors meet where they are reckoned before any rounding: rounded half
    // differences tilt a bisector, and a y taken from a rounded x strays by the slope times the
    // rounding, so the circle would miss the points by several units.
    const double e1x = (double(a.y) - b.y) * 0.5, e1y = -(double(a.x) - b.x) * 0.5;
    const double e2x = (double(b.y) - c.y) * 0.5, e2y = -(double(b.x) - c.x) * 0.5;
    const double den = e1x * e2y - e1y * e2x;
    if ((e1x != 0 || e1y != 0) && (e2x != 0 || e2y != 0) && std::fabs(den) > 1e-9) {
        const double p1x = (double(a.x) + b.x) * 0.5, p1y = (double(a.y) + b.y) * 0.5;
        const double p2x = (double(b.x) + c.x) * 0.5, p2y = (double(b.y) + c.y) * 0.5;
        const double t = ((p2x - p1x) * e2y - (p2y - p1y) * e2x) / den;
        centre = POINT{sat(p1x + t * e1x), sat(p1y + t * e1y)};
        return TRUE;
    }
    // Otherwise the bisectors through their rounded points.
    const POINT h1{sat((double(a.x) - b.x) * 0.5), sat((double(a.y) - b.y) * 0.5)};
    const POINT m1{sat(double(b.x) + h1.x), sat(double(b.y) + h1.y)};
    const POINT n1{sat(double(m1.x) + h1.y), sat(double(m1.y) - h1.x)};
    const POINT h2{sat((double(b.x) - c.x) * 0.5), sat((double(b.y) - c.y) * 0.5)};
    const POINT m2{sat(double(c.x) + h2.x), sat(double(c.y) + h2.y)};
    const POINT n2{sat(double(m2.x) + h2.y), sat(double(m2.y) - h2.x)};
    POINT out;
    if (!FOIntersectLinesBySlope(out, m1, n1, m2, n2))
        return FALSE;
    centre = out;
    return TRUE;
}

BOOL FOIsPositiveTurn(const POINT& p, const POINT& q, const POINT& c)
{
    const ArcPointD w1 = UnitVector(double(p.x) - c.x, double(p.y) - c.y);
    const ArcPointD w2 = UnitVector(double(q.x) - c.x, double(q.y) - c.y);
    return w2.y * w1.x - w2.x * w1.y > 0;
}

BOOL FOMakeArcThroughPoints(const POINT& a, const POINT& b, const POINT& c, FOPSimplePolygon& out, POINT& centre,
                            BOOL bPie)
{
    POINT ctr;
    if (!FOCircleCenterFrom3Points(ctr, a, b, c))
        return FALSE;
    if (FODistance(c.x, c.y, b.x, b.y) + FODistance(a.x, a.y, b.x, b.y) == 0)
        return FALSE;
    const double R = FODistance(ctr.x, ctr.y, a.x, a.y);
    double start = -std::atan2(double(a.y) - ctr.y, double(a.x) - ctr.x) * kDegrees;
    double end = -std::atan2(double(b.y) - ctr.y, double(b.x) - ctr.x) * kDegrees;
    if (start < 0)
        start += 360;
    if (end < 0)
        end += 360;
    if (FOIsPositiveTurn(a, c, b))
        std::swap(start, end);

    const RECT rc{FORound(ctr.x - R), FORound(ctr.y - R), FORound(ctr.x + R), FORound(ctr.y + R)};
    const POINT ptStart{FORound(ctr.x + R * std::cos(start / kDegrees)), FORound(ctr.y - R * std::sin(start / kDegrees))};
    const POINT ptEnd{FORound(ctr.x + R * std::cos(end / kDegrees)), FORound(ctr.y - R * std::sin(end / kDegrees))};
    FOBuildMirroredArc(rc, ptStart, ptEnd, bPie, out);
    centre = ctr;
    return TRUE;
}

void FOBuildMirroredArc(const RECT& rc, const POINT& ptStart, const POINT& ptEnd, BOOL bPie, FOPSimplePolygon& out)
{
    const LONG aStart = AngleInRectTenths(rc, ptStart), aEnd = AngleInRectTenths(rc, ptEnd);
    const POINT rcCentre{Half(rc.left, rc.right), Half(rc.top, rc.bottom)};
    const LONG rx = AddSat(rcCentre.x, -static_cast<long long>(rc.left)), ry = AddSat(rcCentre.y, -static_cast<long long>(rc.top));
    FOPSimplePolygon polygon(rcCentre, -rx, ry, MirrorTenths(aEnd), MirrorTenths(aStart), bPie);
    if (aStart == aEnd) {
        const POINT first = polygon.GetPoint(0);
        FOPSimplePolygon line;
        line.Insert(0, rcCentre, 0);
        line.Insert(1, first, 0);
        polygon = line;
    }
    out = polygon;
}

void FOGetEllipsePointAtValue(POINT& out, double dValue, const RECT& r)
{
    double f = dValue * 360.0 / 600.0;
    if (!std::isfinite(f))
        f = 0;
    if (f >= 360)
        f = static_cast<double>(static_cast<long long>(f) % 360);
    if (f < 0)
        f += 360;
    const double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
    if (f == 270) {
        out = POINT{FORound(cx), r.top};
        return;
    }
    if (f == 90) {
        out = POINT{FORound(cx), r.bottom};
        return;
    }
    const double a = (double(r.right) - r.left) / 2, b = (double(r.bottom) - r.top) / 2;
    const double theta = f * std::numbers::pi / 180.0;
    // The ellipse's radius in that direction (the same as a sqrt((1 - e^2) / (1 - e^2 cos^2))),
    // written so that a flat ellipse gives no NaN.
    const double sn = std::sin(theta), cs = std::cos(theta);
    const double q = std::sqrt(a * a * sn * sn + b * b * cs * cs);
    const double rho = q == 0 ? 0 : a * b / q;
    out = POINT{FORound(rho * cs + cx), FORound(rho * sn + cy)};
}

void FOMakeEllipseArcPoints(std::vector<POINT>& list, const RECT& r, double dStart, double dSweep)
{
    list.clear();
    if (!std::isfinite(dStart) || !std::isfinite(dSweep) || dSweep <= 0)
        return;
    dSweep = std::min(dSweep, 5760.0);
    const int count = static_cast<int>(std::ceil(dSweep));
    list.resize(static_cast<std::size_t>(count));
    const double unadjusted = dStart;
    dStart = std::fmod(dStart, 5760.0);
    if (dStart < 0)
        dStart += 5760;
    const LONG cx = Half(r.left, r.right), cy = Half(r.top, r.bottom);
    const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
    for (int i = 0; i < count; ++i) {
        double angle;
        if (i < count - 1) {
            angle = dStart + i;
        } else {
            angle = std::fmod(unadjusted + dSweep, 5760.0);
            if (angle < 0)
                angle += 5760;
        }
        if (angle >= 5760)
            angle -= 5760;
        const double rad = angle / 16.0 * std::numbers::pi / 180.0;
        list[static_cast<std::size_t>(i)] = POINT{cx + FOTruncate(std::floor(std::cos(rad) * w / 2 + 0.5)),
                                                  cy + FOTruncate(std::floor(-std::sin(rad) * h / 2 + 0.5))};
    }
}
