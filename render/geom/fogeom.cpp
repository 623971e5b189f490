#include "geom/fogeom.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kHundredthsToRadians = 0.00017453292519943296;
constexpr double kRadiansToHundredths = 5729.577951308232;

int Saturate(double v)
{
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
    if ((p >= 0) == (den > 0))
        p += half;
    else
        p -= half;
    const std::int64_t q = p / den;
    if (q > INT_MAX) return INT_MAX;
    if (q < INT_MIN) return INT_MIN;
    return static_cast<int>(q);
}

double FODistance(int x1, int y1, int x2, int y2)
{
    const double dx = static_cast<double>(static_cast<std::int64_t>(x1) - x2);
    const double dy = static_cast<double>(static_cast<std::int64_t>(y1) - y2);
    return std::sqrt(dx * dx + dy * dy);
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
    if (dx < 0) a += 180.0;
    return FORound(a * 10.0);
}

int FOGetLineAngle(POINT v)
{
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

int FOGetTurnDirection(int x1, int y1, int x2, int y2, int x3, int y3)
{
    using wide = __int128;
    const wide l = (wide(y2) - y1) * (wide(x3) - x1);
    const wide r = (wide(y3) - y1) * (wide(x2) - x1);
    return l < r ? 1 : -1;
}

void FORotatePoint(POINT& p, POINT c, double sinA, double cosA)
{
    const double dx = static_cast<double>(p.x) - c.x;
    const double dy = static_cast<double>(p.y) - c.y;
    p.x = FORound(c.x + dx * cosA + dy * sinA);
    p.y = FORound(c.y + dy * cosA - dx * sinA);
}

void FOMirrorPoint(POINT& p, POINT a, POINT b)
{
    if (a.x == b.x) {
        p.x = 2 * a.x - p.x;
        return;
    }
    if (a.y == b.y) {
        p.y = 2 * a.y - p.y;
        return;
    }
    if (b.x - a.x == b.y - a.y) {
        const POINT q = p;
        p.x = q.y + a.x - a.y;
        p.y = q.x + a.y - a.x;
        return;
    }
    if (b.x - a.x == a.y - b.y) {
        const POINT q = p;
        p.x = a.y + a.x - q.y;
        p.y = a.y + a.x - q.x;
        return;
    }
    const int alpha = FOGetLineAngle(POINT{b.x - a.x, b.y - a.y});
    const int beta = FOGetLineAngle(POINT{p.x - a.x, p.y - a.y});
    const double rad = 2.0 * (alpha - beta) * kHundredthsToRadians;
    POINT d{p.x - a.x, p.y - a.y};
    FORotatePoint(d, POINT{0, 0}, std::sin(rad), std::cos(rad));
    p.x = d.x + a.x;
    p.y = d.y + a.y;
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
