/*
 * Holds the integer-point arithmetic that the hit tests and line routines build on: distances,
 * angles, turns and reflections are reckoned in double or wider integers, and rounded results come
 * back through FORound or FOTruncate, which saturate. Angles appear in radians, tenths and
 * hundredths of a degree, some growing clockwise on screen and some counter-clockwise, so the
 * sense must be checked before one function's result goes into another. Points are changed in
 * place through references or pointers, and no state is kept between calls.
 */
#include "geom/fogeom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kHundredthsToRadians = 0.00017453292519943296;
constexpr double kRadiansToHundredths = 5729.577951308232;

int Saturate(double v)
{
    // Casting NaN or an out-of-range double to int is undefined, so those values are settled
    // before the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int FORound(double x)
{
    if (std::isnan(x)) return 0;
    const double a = std::fabs(x);
    double t = std::floor(a);
    // Adding 0.5 before the floor would carry 0.49999999999999994 up to 1, so the fraction is
    // compared instead. -2.5 goes through 2.5, 2 and 3 to -3.
    if (a - t >= 0.5) t += 1.0;
    return Saturate(x < 0 ? -t : t);
}

int FOTruncate(double x) { return Saturate(std::trunc(x)); }

int FOMulDiv(int n, int num, int den)
{
    if (den == 0) return INT_MAX;
    std::int64_t p = static_cast<std::int64_t>(n) * num;
    // Moved by den / 2 away from zero: added when product and divisor have the same sign.
    const std::int64_t half = den / 2;
    // half carries the sign of den. In 7 * 1 / -2 it is -1 and the signs differ, so p becomes 8
    // and the quotient -4.
    if ((p >= 0) == (den > 0))
        p += half;
    else
        p -= half;
    const std::int64_t q = p / den;
    if (q > INT_MAX) return INT_MAX;
    if (q < INT_MIN) return INT_MIN;
    return static_cast<int>(q);
}

double FOMinDouble(double a, double b) { return a < b ? a : b; }

bool FOFloatNearlyEqual(float a, float b) { return std::fabs(a - b) < 0.5f; }

bool FOIsValueBetween(double v, double a, double b, bool bSwap)
{
    constexpr double eps = 1e-12;
    const double hi = bSwap ? a : b;
    const double lo = bSwap ? b : a;
    // From 350 to 10, hi is 10 and lo 350, so the last line takes 355 and 5 but not 180. Equal
    // ends go there too and take in the full circle.
    if (hi - eps > lo) return lo - eps <= v && v <= hi + eps;
    return v <= hi + eps || v >= lo - eps;
}

void FOSubtractPoint(POINT& p, POINT q)
{
    p.x -= q.x;
    p.y -= q.y;
}

void FOAddPoint(POINT& p, POINT q)
{
    p.x += q.x;
    p.y += q.y;
}

void FOOffsetPoints(POINT* points, int count, POINT q)
{
    if (!points) return;
    for (int i = 0; i < count; ++i) FOSubtractPoint(points[i], q);
}

POINT FOMidPoint(POINT a, POINT b)
{
    return POINT{FORound((static_cast<double>(a.x) + b.x) * 0.5), FORound((static_cast<double>(a.y) + b.y) * 0.5)};
}

POINT FOInterpolatePoint(int x1, int y1, int x2, int y2, double t)
{
    return POINT{FORound(x1 - (static_cast<double>(x1) - x2) * t), FORound(y1 - (static_cast<double>(y1) - y2) * t)};
}

POINT FOPointAtDistanceTowards(int x1, int y1, int x2, int y2, int len)
{
    const double d = FODistance(x1, y1, x2, y2);
    if (d == 0) return POINT{x1, y1};
    // The point may pass the second one: from (0, 0) to (10, 0), len 3 gives t 0.6 and (6, 0), len
    // 6 gives (12, 0).
    return FOInterpolatePoint(x1, y1, x2, y2, 2.0 * len / d);
}

POINT FOPointBeforeLineEnd(POINT a, POINT b, float d)
{
    if (a.x == b.x && a.y == b.y) return a;
    const double theta = FOGetAngleRadians(a, b);
    return POINT{FORound(b.x - std::cos(theta) * d), FORound(b.y - std::sin(theta) * d)};
}

int FOManhattanDistance(POINT a, POINT b)
{
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(a.x) - b.x) + std::llabs(static_cast<std::int64_t>(a.y) - b.y);
    return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}

double FODistance(int x1, int y1, int x2, int y2)
{
    const double dx = static_cast<double>(static_cast<std::int64_t>(x1) - x2);
    const double dy = static_cast<double>(static_cast<std::int64_t>(y1) - y2);
    return std::sqrt(dx * dx + dy * dy);
}

double FOVectorLength(POINT v) { return FODistance(v.x, v.y, 0, 0); }

double FODistanceToSegment(POINT a, POINT b, double px, double py)
{
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (a.x == b.x && a.y == b.y) return std::hypot(px - ax, py - ay);
    const double L = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    const double t = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / L;
    // t runs from 0 at a to 1 at b, and c is the signed perpendicular distance over the length.
    // For (0, 0)-(10, 0) and (5, 3), c is -0.3 and the result -3, the reverse of the sign in
    // FOSignedDistanceToLine.
    const double c = ((bx - ax) * (ay - py) - (by - ay) * (ax - px)) / L;
    if (t >= 0 && t <= 1) return std::sqrt(L) * c;
    const double d = t < 0 ? std::hypot(px - ax, py - ay) : std::hypot(px - bx, py - by);
    return c < 0 ? -d : d;
}

double FOSignedDistanceToLine(POINT a, POINT b, POINT p)
{
    const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
    const double wx = static_cast<double>(p.x) - a.x, wy = static_cast<double>(p.y) - a.y;
    const double uu = ux * ux + uy * uy;
    if (uu == 0) return std::sqrt(wx * wx + wy * wy);
    const double dot = ux * wx + uy * wy;
    // By Pythagoras, the squared length of w less its part along the line. Rounding can take a
    // tiny difference below zero, and fabs keeps the root from being NaN.
    const double d = std::sqrt(std::fabs(wx * wx + wy * wy - dot * dot / uu));
    return wy * ux - uy * wx < 0 ? -d : d;
}

double FOGetPolylineLength(const POINT* points, int count)
{
    if (!points || count < 2) return 0;
    double total = 0;
    for (int i = 0; i + 1 < count; ++i)
        total += FODistance(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    return total;
}

double FOGetPointListLength(const std::vector<POINT>& points)
{
    return FOGetPolylineLength(points.data(), static_cast<int>(points.size()));
}

void FOScalePoint(POINT& p, double f)
{
    p.x = FORound(p.x * f);
    p.y = FORound(p.y * f);
}

int FOGetLineAngleTenths(int x1, int y1, int x2, int y2)
{
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double a;
    if (dx == 0)
        a = dy >= 0 ? 90.0 : -90.0;
    else
        a = std::atan(dy / dx) * 180.0 / std::numbers::pi;
    // atan covers the right half-plane; 180 more serves leftward lines, so (0, 0) to (-10, 10)
    // goes from -45 to 135 and gives 1350.
    if (dx < 0) a += 180.0;
    return FORound(a * 10.0);
}

int FOGetLineAngle(POINT v)
{
    // Straight left is -18000, not 18000, and a zero vector gives 0. y is negated below because it
    // grows downwards, so (10, -10) gives 4500.
    if (v.y == 0) return v.x >= 0 ? 0 : -18000;
    if (v.x == 0) return v.y < 0 ? 9000 : -9000;
    return FORound(std::atan2(-static_cast<double>(v.y), static_cast<double>(v.x)) * kRadiansToHundredths);
}

int FONormalizeAngleHundredths(int a)
{
    int r = a % 36000;
    if (r < 0) r += 36000;
    return r;
}

int FONormalizeAngleHundredthsSigned(int a)
{
    int r = FONormalizeAngleHundredths(a);
    if (r >= 18000) r -= 36000;
    return r;
}

double FOGetAngleRadians(POINT a, POINT b)
{
    constexpr double pi = std::numbers::pi;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    if (dx == 0) return dy > 0 ? pi / 2 : 3 * pi / 2;
    if (dy == 0) return dx > 0 ? 0.0 : pi;
    // atan cannot tell opposite directions apart, so the signs restore the quadrant: (1, -1) goes
    // from -pi / 4 to 7 pi / 4.
    double theta = std::atan(dy / dx);
    if (dx < 0)
        theta += pi;
    else if (dy < 0)
        theta += 2 * pi;
    return theta;
}

double FOAngleBetweenVectors(double x1, double y1, double x2, double y2)
{
    const double l = std::sqrt((x1 * x1 + y1 * y1) * (x2 * x2 + y2 * y2));
    if (l == 0) return 0;
    // Rounding may carry the cosine just past +-1.
    return std::acos(std::clamp((x1 * x2 + y1 * y2) / l, -1.0, 1.0));
}

int FOGetAxisDirection(POINT a, POINT b)
{
    if (a.y == b.y) {
        if (b.x > a.x) return 0;
        if (b.x < a.x) return 2;
        return -1;
    }
    if (a.x == b.x) return b.y > a.y ? 1 : 3;
    return -1;
}

int FOGetTurnDirection(int x1, int y1, int x2, int y2, int x3, int y3)
{
    using wide = __int128;
    // Coordinate differences can need 33 bits, so their products may not fit 64.
    const wide l = (wide(y2) - y1) * (wide(x3) - x1);
    const wide r = (wide(y3) - y1) * (wide(x2) - x1);
    return l < r ? 1 : -1;
}

void FORotatePoint(POINT& p, POINT c, double sinA, double cosA)
{
    // Both differences are taken first, since p.x is overwritten before p.y is reckoned. sinA 1
    // and cosA 0 turn (10, 0) about the origin to (0, -10), up on screen.
    const double dx = static_cast<double>(p.x) - c.x;
    const double dy = static_cast<double>(p.y) - c.y;
    p.x = FORound(c.x + dx * cosA + dy * sinA);
    p.y = FORound(c.y + dy * cosA - dx * sinA);
}

void FORotatePointAround(POINT& p, POINT c, double angle)
{
    const double dx = static_cast<double>(p.x) - c.x;
    const double dy = static_cast<double>(p.y) - c.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    // atan2 grows clockwise here, as y points down; taking it from angle gives the new
    // counter-clockwise direction, and the sine is negated to return to screen y.
    const double alpha = angle - std::atan2(dy, dx);
    p.x = FORound(c.x + static_cast<double>(FORound(r * std::cos(alpha))));
    p.y = FORound(c.y + static_cast<double>(FORound(-r * std::sin(alpha))));
}

int FORotatePointByHalfAngle(POINT a, POINT b, POINT c, POINT p, POINT e, POINT f, POINT& out)
{
    constexpr double pi = std::numbers::pi;
    const auto dir = [c](POINT q) { return std::atan2(static_cast<double>(q.y) - c.y, static_cast<double>(q.x) - c.x); };
    double delta = dir(a) - dir(e) - dir(f) + dir(b);
    if (!std::isfinite(delta)) return 0;
    if (delta < -pi)
        delta += 2 * pi;
    else if (delta > pi)
        delta -= 2 * pi;
    out = p;
    FORotatePointAround(out, c, delta / 2);
    return 1;
}

void FOMirrorPoint(POINT& p, POINT a, POINT b)
{
    // Differences and sums reckoned wide; the image saturates at the int range.
    using L = long long;
    const auto clamp = [](L v) { return static_cast<LONG>(std::clamp<L>(v, INT_MIN, INT_MAX)); };
    // Equal a and b end here too and count as a vertical line.
    if (a.x == b.x) {
        p.x = clamp(2 * L(a.x) - p.x);
        return;
    }
    if (a.y == b.y) {
        p.y = clamp(2 * L(a.y) - p.y);
        return;
    }
    const L bx = L(b.x) - a.x, by = L(b.y) - a.y;
    // On a diagonal the image swaps the coordinates, exactly: across (0, 0)-(5, 5), (3, 1) becomes
    // (1, 3). q keeps the old x for the second assignment.
    if (bx == by) {
        const POINT q = p;
        p.x = clamp(L(q.y) + a.x - a.y);
        p.y = clamp(L(q.x) + a.y - a.x);
        return;
    }
    if (bx == -by) {
        const POINT q = p;
        p.x = clamp(L(a.y) + a.x - q.y);
        p.y = clamp(L(a.y) + a.x - q.x);
        return;
    }
    const auto angle = [](double x, double y) {
        if (y == 0) return x >= 0 ? 0 : -18000;
        if (x == 0) return y < 0 ? 9000 : -9000;
        return FORound(std::atan2(-y, x) * kRadiansToHundredths);
    };
    const double dx = static_cast<double>(p.x) - a.x, dy = static_cast<double>(p.y) - a.y;
    const int alpha = angle(double(bx), double(by));
    const int beta = angle(dx, dy);
    // A point at angle beta has its image at 2 * alpha - beta, a turn by twice the difference. For
    // (0, 0)-(20, 10) and p (10, 0), alpha is -2657 and beta 0, so p turns by -53.14 degrees to
    // (6, 8). The rounded angles make this branch coarser than the integer ones above.
    const double rad = 2.0 * (alpha - beta) * kHundredthsToRadians;
    const double sinA = std::sin(rad), cosA = std::cos(rad);
    // As FORotatePoint turns the difference about the origin, then back to a.
    p.x = FORound(a.x + static_cast<double>(FORound(dx * cosA + dy * sinA)));
    p.y = FORound(a.y + static_cast<double>(FORound(dy * cosA - dx * sinA)));
}

void FOReflectPoint(POINT& p, POINT a, POINT b) { FOMirrorPoint(p, a, b); }

void FOMapPointsBetweenRects(POINT* p, const RECT& from, const RECT& to)
{
    if (!p) return;
    if (from.left == to.left && from.top == to.top && from.right == to.right && from.bottom == to.bottom) return;
    const double fw = static_cast<double>(from.right) - from.left;
    const double fh = static_cast<double>(from.bottom) - from.top;
    const double tw = static_cast<double>(to.right) - to.left;
    const double th = static_cast<double>(to.bottom) - to.top;
    if (fw == 0 || fh == 0 || tw == 0 || th == 0) return;
    p->x = FORound((static_cast<double>(p->x) - from.left) / fw * tw + to.left);
    p->y = FORound((static_cast<double>(p->y) - from.top) / fh * th + to.top);
}

void FOTransformTrackPoint(POINT& p, POINT o, int nx, int dx, int ny, int dy)
{
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;
    // The offset is rounded before o is added, so 5 and -5 at 1 / 2 become 3 and -3 wherever o
    // lies.
    p.x = FORound(o.x + static_cast<double>(FORound((static_cast<double>(p.x) - o.x) * nx / dx)));
    p.y = FORound(o.y + static_cast<double>(FORound((static_cast<double>(p.y) - o.y) * ny / dy)));
}
