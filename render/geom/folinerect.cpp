/*
 * Finds where lines and segments cross, drops and offsets perpendiculars, and derives bounds,
 * handle points and snapped line ends. The crossing routines differ in what they accept (unbounded
 * lines, closed segments, or perpendicular axis-parallel pairs) and in what the output holds after
 * FALSE, so one cannot simply replace another. Those that work with slopes treat vertical lines
 * apart. Bounds built from points include their right and bottom coordinates, so a single point
 * gives a rectangle of zero size.
 */
#include "geom/folinerect.h"

#include "geom/fogeom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

BOOL FOLineIntersection(POINT& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const double num = (static_cast<double>(y1) - y4) * (static_cast<double>(x4) - x3) -
                       (static_cast<double>(x1) - x4) * (static_cast<double>(y4) - y3);
    const double den = (static_cast<double>(x2) - x1) * (static_cast<double>(y4) - y3) -
                       (static_cast<double>(y2) - y1) * (static_cast<double>(x4) - x3);
    // Parallel lines, or two equal points in a pair, still write the first point to out.
    if (den == 0) {
        out.x = x1;
        out.y = y1;
        return FALSE;
    }
    const double t = num / den;
    // t is not limited to 0 .. 1, as the lines are unbounded. For (0, 0)-(10, 0) and (4, -5)-(4,
    // 5), num is 40 and den 100, which gives x 4.
    out.x = FOTruncate(static_cast<double>(x1) + FOTruncate((static_cast<double>(x2) - x1) * t + 0.5));
    out.y = FOTruncate(static_cast<double>(y1) + FOTruncate((static_cast<double>(y2) - y1) * t + 0.5));
    return TRUE;
}

BOOL FOSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // The turns are 1 or -1, with collinear points as -1, so a product at or below 0 means that
    // they differ.
    return FOGetTurnDirection(x1, y1, x2, y2, x3, y3) * FOGetTurnDirection(x1, y1, x2, y2, x4, y4) <= 0 &&
           FOGetTurnDirection(x3, y3, x4, y4, x1, y1) * FOGetTurnDirection(x3, y3, x4, y4, x2, y2) <= 0;
}

namespace {

using i128 = __int128;

// num / den lies in 0 .. 1 (den not 0).
bool InUnitRange(i128 num, i128 den) { return den > 0 ? (num >= 0 && num <= den) : (num <= 0 && num >= den); }

// v lies strictly between a and b, in either order.
bool StrictlyBetween(LONG v, LONG a, LONG b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

BOOL FOIntersectSegmentsD(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, double& x, double& y)
{
    const i128 d = (i128(x2) - x1) * (i128(y4) - y3) - (i128(y2) - y1) * (i128(x4) - x3);
    // Parallel segments give FALSE even where they overlap, and x and y stay unchanged.
    if (d == 0) return FALSE;
    const i128 t = (i128(x3) - x1) * (i128(y4) - y3) - (i128(y3) - y1) * (i128(x4) - x3);
    const i128 u = (i128(x3) - x1) * (i128(y2) - y1) - (i128(y3) - y1) * (i128(x2) - x1);
    // Both fractions are checked as integers before the division, so a touching end is not lost to
    // rounding. For (0, 0)-(10, 10) and (0, 10)-(10, 0), d is -200 and t and u are -100, which
    // gives s 0.5 and (5, 5).
    if (!InUnitRange(t, d) || !InUnitRange(u, d)) return FALSE;
    const double s = static_cast<double>(t) / static_cast<double>(d);
    x = x1 + (static_cast<double>(x2) - x1) * s;
    y = y1 + (static_cast<double>(y2) - y1) * s;
    return TRUE;
}

BOOL FOIntersectSegmentsRounded(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT& out)
{
    double x = 0, y = 0;
    if (!FOIntersectSegmentsD(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return FALSE;
    out.x = FORound(x);
    out.y = FORound(y);
    return TRUE;
}

BOOL FOIntersectSegmentsEx(POINT a1, POINT a2, POINT b1, POINT b2, POINT& out)
{
    const bool aVertical = a1.x == a2.x, aHorizontal = a1.y == a2.y;
    const bool bVertical = b1.x == b2.x, bHorizontal = b1.y == b2.y;
    if (aVertical && bHorizontal) {
        // Strict comparison leaves out crossings at an end of either segment. Slanted pairs fall
        // through to (0, 0) and FALSE.
        if (StrictlyBetween(b1.y, a1.y, a2.y) && StrictlyBetween(a1.x, b1.x, b2.x)) {
            out = POINT{a1.x, b1.y};
            return TRUE;
        }
    } else if (aHorizontal && bVertical) {
        if (StrictlyBetween(a1.y, b1.y, b2.y) && StrictlyBetween(b1.x, a1.x, a2.x)) {
            out = POINT{b1.x, a1.y};
            return TRUE;
        }
    }
    out = POINT{0, 0};
    return FALSE;
}

BOOL FOIntersectSegmentsParam(POINT a1, POINT a2, POINT b1, POINT b2, POINT& out)
{
    const float ax = float(a2.x) - float(a1.x), ay = float(a2.y) - float(a1.y);
    const float bx = float(b2.x) - float(b1.x), by = float(b2.y) - float(b1.y);
    const float d = ax * by - ay * bx;
    const float u = (bx * (float(a1.y) - float(b1.y)) - (float(a1.x) - float(b1.x)) * by) / d;
    const float v = ((float(a1.y) - float(b1.y)) * ax - ay * (float(a1.x) - float(b1.x))) / d;
    // Parallel segments make d 0 and u infinite or NaN; the negated test turns both away.
    if (!(u >= 0.0f && u <= 1.0f)) return FALSE;
    // out is written before v is judged, so after FALSE it may hold a point outside b1-b2.
    out.x = FORound(a1.x + u * ax);
    out.y = FORound(a1.y + u * ay);
    if (out.x == 0 && out.y == 0 && u == 0.0f && v == 0.0f) return FALSE;
    return v >= 0.0f && v <= 1.0f;
}

BOOL FOIntersectLinesMinDistance(POINT a1, POINT a2, POINT b1, POINT b2, float gap, POINT& out)
{
    out = POINT{0, 0};
    const BOOL bFound = FOIntersectSegmentsParam(a1, a2, b1, b2, out);
    if (!bFound || !(gap > 0)) return bFound;
    const double half = gap / 2.0;
    // With gap 10 a crossing 5 from one of the four ends is refused and one 6 away from them
    // stands; out keeps the point either way.
    for (const POINT& e : {a1, a2, b1, b2})
        if (FODistance(out.x, out.y, e.x, e.y) <= half) return FALSE;
    return TRUE;
}

void FOIntersectLineCircle(POINT& out, int x1, int y1, int x2, int y2, int r, int limit)
{
    const double ar = std::fabs(static_cast<double>(r));
    POINT first, second;
    if (x1 == x2) {
        first = POINT{x1, FOTruncate(y1 - ar)};
        second = POINT{x1, FOTruncate(y1 + ar)};
    } else {
        // In a frame whose y grows upwards.
        const double Y1 = -static_cast<double>(y1), Y2 = -static_cast<double>(y2);
        const double k = (Y2 - Y1) / (static_cast<double>(x2) - x1);
        const double c = Y1 - k * x1;
        const double step = ar / std::sqrt(1 + k * k);
        const double X1 = x1 + step, X2 = x1 - step;
        first = POINT{FOTruncate(X1), FOTruncate(-std::trunc(k * X1 + c))};
        second = POINT{FOTruncate(X2), FOTruncate(-std::trunc(k * X2 + c))};
    }
    // The candidates lie r from the first point on opposite sides, and the limit tells them apart:
    // (10, 0) to (0, 0) with r 4 and limit 10 gives (14, 0), which is 14 from the far end, so (6,
    // 0) is taken. The second candidate is not checked itself.
    const bool bFirst = FODistance(first.x, first.y, x1, y1) <= limit && FODistance(first.x, first.y, x2, y2) <= limit;
    out = bFirst ? first : second;
}

POINT FOPointOnLineByRatio(POINT a, POINT b, double ratio)
{
    const double len = FODistance(a.x, a.y, b.x, b.y);
    POINT out{a.x, a.y};
    // The line's length serves as the limit that sets the side towards b apart. ratio belongs in 0
    // .. 1, since its sign is dropped in the call and a longer reach passes the limit.
    FOIntersectLineCircle(out, a.x, a.y, b.x, b.y, FOTruncate(len * ratio), FOTruncate(len));
    return out;
}

BOOL FOLineSlopeIntercept(double& k, double& c, POINT a, POINT b)
{
    if (std::fabs(static_cast<double>(a.x) - b.x) < 1e-9) return FALSE;
    k = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    c = a.y - k * a.x;
    return TRUE;
}

BOOL FOIntersectLinesBySlope(POINT& out, POINT a1, POINT a2, POINT b1, POINT b2)
{
    double ka = 0, ca = 0, kb = 0, cb = 0;
    const BOOL bA = FOLineSlopeIntercept(ka, ca, a1, a2);
    const BOOL bB = FOLineSlopeIntercept(kb, cb, b1, b2);
    if (bA && bB) {
        // Lines of equal slope meet only if they coincide, and then a1 stands for the crossing.
        if (std::fabs(ka - kb) < 1e-9) {
            if (std::fabs(ca - cb) >= 1e-9) return FALSE;
            out = a1;
            return TRUE;
        }
        out.x = FORound((cb - ca) / (ka - kb));
        // y follows the first line at the rounded x: y = x and y = 10 - x give 10 / 2 = 5 and (5,
        // 5).
        out.y = FORound(out.x * ka + ca);
        return TRUE;
    }
    if (bA) {
        out.x = b1.x;
        out.y = FORound(out.x * ka + ca);
        return TRUE;
    }
    if (bB) {
        out.x = a1.x;
        out.y = FORound(out.x * kb + cb);
        return TRUE;
    }
    if (std::fabs(static_cast<double>(a1.x) - b1.x) >= 1e-8) return FALSE;
    out = a1;
    return TRUE;
}

void FOLineCoefficients(double& a, double& b, double& c, POINT p, POINT q)
{
    // Points of the line give a * x + b * y + c = 0. For (0, 0) to (10, 0) b is -10, so (5, 3) has
    // the distance -3. Equal points make a and b 0, which the two functions below test for.
    a = static_cast<double>(q.y) - p.y;
    b = static_cast<double>(p.x) - q.x;
    c = static_cast<double>(p.y) * q.x - static_cast<double>(p.x) * q.y;
}

double FOSignedDistanceToLineCoeff(double a, double b, double c, double x, double y)
{
    if (a == 0 && b == 0) return 0;
    return (a * x + b * y + c) / std::sqrt(a * a + b * b);
}

void FOProjectPointOnLineCoeff(POINT p, double a, double b, double c, double& x, double& y)
{
    x = 0.0;
    y = 0.0;
    const double n = a * a + b * b;
    if (n == 0) return;
    // g fixes the line through p at right angles, a * y - b * x = g; x and y solve it together
    // with a * x + b * y = -c.
    const double g = a * p.y - b * p.x;
    x = (-a * c - b * g) / n;
    y = (a * g - b * c) / n;
}

void FOGetPerpendicularFoot(POINT& out, POINT p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2) {
        out.x = x1;
        out.y = y1;
        return;
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    // s is not limited: below 0 or above 1 the foot lies beyond the given points.
    const double s = ((static_cast<double>(p.x) - x1) * dx + (static_cast<double>(p.y) - y1) * dy) / (dx * dx + dy * dy);
    out.x = FORound(x1 + s * dx);
    out.y = FORound(y1 + s * dy);
}

void FOOffsetPerpendicular(POINT& out, POINT p1, POINT p2, POINT base, const int* pLen)
{
    const double len = pLen ? *pLen : 0;
    // phi points from p2 to p1. With p1 (0, 0) and p2 (10, 0) it is pi, so a positive length moves
    // base down on screen and a negative one up.
    const double phi = std::atan2(static_cast<double>(p1.y) - p2.y, static_cast<double>(p1.x) - p2.x);
    out.x = FORound(base.x + std::sin(phi) * len);
    out.y = FORound(base.y - std::cos(phi) * len);
}

void FOLineOffsetPoints(POINT p1, POINT p2, POINT& q1, POINT& q2, const int* pLen)
{
    FOOffsetPerpendicular(q1, p1, p2, p1, pLen);
    FOOffsetPerpendicular(q2, p1, p2, p2, pLen);
}

BOOL FORectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    // Rectangles that share just an edge or a corner count as overlapping.
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}

void FOUnionRect(RECT& out, RECT a, RECT b)
{
    // The bounds of a horizontal or vertical line have no area and so add nothing to the union.
    // Passing by value lets out be one of the two.
    const auto noArea = [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; };
    if (noArea(a)) {
        out = b;
        return;
    }
    if (noArea(b) || (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)) {
        out = a;
        return;
    }
    out.left = std::min(a.left, b.left);
    out.top = std::min(a.top, b.top);
    out.right = std::max(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
}

void FOGetPointsBoundRect(RECT& out, const POINT* points, int count)
{
    out = RECT{0, 0, 0, 0};
    if (!points || count <= 0) return;
    // Starting from the first point rather than the zero rectangle keeps the origin out of the
    // bounds.
    out = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) FOExtendRectToPoint(out, points[i]);
}

void FOGetPointArrayBoundRect(RECT& out, const std::vector<POINT>& points)
{
    FOGetPointsBoundRect(out, points.data(), static_cast<int>(points.size()));
}

void FOExtendRectToPoint(RECT& r, POINT p)
{
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
}

void FOGetRectPointByIndex(POINT& out, const RECT& r, int index)
{
    const LONG cx = static_cast<LONG>((static_cast<std::int64_t>(r.left) + r.right) / 2);
    const LONG cy = static_cast<LONG>((static_cast<std::int64_t>(r.top) + r.bottom) / 2);
    // Indices run clockwise from the top left: even ones are corners, odd ones side middles.
    switch (index) {
    case 0: out = POINT{r.left, r.top}; break;
    case 1: out = POINT{cx, r.top}; break;
    case 2: out = POINT{r.right, r.top}; break;
    case 3: out = POINT{r.right, cy}; break;
    case 4: out = POINT{r.right, r.bottom}; break;
    case 5: out = POINT{cx, r.bottom}; break;
    case 6: out = POINT{r.left, r.bottom}; break;
    case 7: out = POINT{r.left, cy}; break;
    default: out = POINT{cx, cy}; break;
    }
}

void FOGetRectHandlePoints(POINT& out, const RECT& r, const int* pIndex, POINT)
{
    int opposite = -1;
    // A side middle maps to the one facing it; corners, other numbers and a null index end at the
    // centre.
    switch (pIndex ? *pIndex : -1) {
    case 1: opposite = 5; break;
    case 3: opposite = 7; break;
    case 5: opposite = 1; break;
    case 7: opposite = 3; break;
    default: break;
    }
    FOGetRectPointByIndex(out, r, opposite);
}

int FOGetSideHandleAxis(const int* pIndex)
{
    switch (pIndex ? *pIndex : -1) {
    case 1:
    case 5: return 1;
    case 3:
    case 7: return 0;
    default: return -1;
    }
}

namespace {

// v * num / den: plain truncating division for small values, else FOMulDiv.
LONG ScaleCoordinate(LONG v, LONG num, LONG den)
{
    // Here the product stays below 2^30. This path truncates where FOMulDiv rounds: 7 * 1 / 2 is 3
    // here and 4 there.
    if (std::llabs(v) < 32768 && std::llabs(num) < 32768) return v * num / den;
    return FOMulDiv(v, num, den);
}

}  // namespace

void FOGetRectPointAtAngle(const RECT& r, int nAngle, POINT& out)
{
    // Half a side from the left and top edges, rounded towards them (half the sum of the edges
    // rounds towards zero instead).
    const POINT c{static_cast<LONG>(r.left + (static_cast<std::int64_t>(r.right) - r.left) / 2),
                  static_cast<LONG>(r.top + (static_cast<std::int64_t>(r.bottom) - r.top) / 2)};
    const long long w = static_cast<long long>(r.right) - r.left;
    const long long h = static_cast<long long>(r.bottom) - r.top;
    const double radius = static_cast<double>((std::max(w, h) + 1) / 2);
    const double theta = nAngle * 0.00017453292519943296;
    // The point is set on a circle over the longer side, then the other axis is squeezed. For a
    // 100 by 50 rectangle at the origin and 4500, p goes from (35, -35) to (35, -17) and out is
    // (85, 8), so the angle belongs to the circle and is not the direction seen from the centre.
    POINT p{FORound(std::cos(theta) * radius), -FORound(std::sin(theta) * radius)};
    if (w == 0) p.x = 0;
    if (h == 0) p.y = 0;
    if (w != h && std::llabs(w) <= INT_MAX && std::llabs(h) <= INT_MAX) {
        if (h < w && w != 0)
            p.y = ScaleCoordinate(p.y, static_cast<LONG>(h), static_cast<LONG>(w));
        else if (w < h && h != 0)
            p.x = ScaleCoordinate(p.x, static_cast<LONG>(w), static_cast<LONG>(h));
    }
    out.x = FORound(static_cast<double>(c.x) + p.x);
    out.y = FORound(static_cast<double>(c.y) + p.y);
}

void FOSnapLineAngle45(POINT start, POINT& end, int nMode)
{
    const long long dx = static_cast<long long>(end.x) - start.x;
    const long long dy = static_cast<long long>(end.y) - start.y;
    const long long ax = std::llabs(dx), ay = std::llabs(dy);
    if (dx == 0 || dy == 0 || ax == ay) return;
    // A line at least twice as long one way as the other becomes level or upright. Between those,
    // the offset (10, 7) gives (7, 7) in mode 0, from the shorter side, and (10, 10) in mode 1,
    // from the longer.
    if (ax >= 2 * ay) {
        end.y = start.y;
    } else if (ay >= 2 * ax) {
        end.x = start.x;
    } else if (nMode == (ax < ay ? 1 : 0)) {
        end.x = FORound(static_cast<double>(start.x) + (dx < 0 ? -ay : ay));
    } else {
        end.y = FORound(static_cast<double>(start.y) + (dy < 0 ? -ax : ax));
    }
}
