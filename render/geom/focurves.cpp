#include "geom/focurves.h"

#include "geom/fogeom.h"

#include <cmath>
#include <numbers>

namespace {

struct PointD {
    double x, y;
    bool operator==(const PointD&) const = default;
};

PointD Mid(PointD a, PointD b) { return PointD{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

POINT ToPoint(PointD p) { return POINT{FOTruncate(p.x), FOTruncate(p.y)}; }

// C lies within one unit of the chord A-B.
bool FlatEnough(PointD a, PointD c, PointD b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double area2 = (c.x - a.x) * dy - (c.y - a.y) * dx;
    return dx * dx + dy * dy >= area2 * area2;
}

// Halving stops here at the latest: a curve up to about 8e6 units across is cut as finely as
// the tolerance asks, and one as wide as a template can store gets at most 4096 pieces a
// segment (about a hundred units off in 2e9) instead of tens of thousands.
constexpr int kMaxDepth = 11;

void Subdivide(std::vector<POINT>& list, PointD p0, PointD p1, PointD p2, PointD p3, int depth)
{
    const PointD m01 = Mid(p0, p1), m12 = Mid(p1, p2), m23 = Mid(p2, p3);
    const PointD m012 = Mid(m01, m12), m123 = Mid(m12, m23);
    const PointD m = Mid(m012, m123);
    const bool deep = depth >= kMaxDepth;

    if (deep || FlatEnough(p0, m012, m)) {
        if (list.empty()) list.push_back(ToPoint(p0));
        list.push_back(ToPoint(m));
    } else if (!(p0 == p0 && m01 == p1 && m012 == p2 && m == p3)) {
        Subdivide(list, p0, m01, m012, m, depth + 1);
    }

    if (deep || FlatEnough(m, m23, p3)) {
        if (list.empty()) list.push_back(ToPoint(m));
        list.push_back(ToPoint(p3));
    } else if (!(m == p0 && m123 == p1 && m23 == p2)) {
        Subdivide(list, m, m123, m23, p3, depth + 1);
    }
}

}  // namespace

void FOFlattenBezier(std::vector<POINT>& list, const POINT* points, int count)
{
    if (count <= 2) {
        list.assign(points && count > 0 ? points : nullptr, points && count > 0 ? points + count : nullptr);
        return;
    }
    if (!points || count == 3) return;
    const int segments = (count - 1) / 3;
    for (int s = 0; s < segments; ++s) {
        const POINT* q = points + 3 * s;
        Subdivide(list, PointD{double(q[0].x), double(q[0].y)}, PointD{double(q[1].x), double(q[1].y)},
                  PointD{double(q[2].x), double(q[2].y)}, PointD{double(q[3].x), double(q[3].y)}, 0);
    }
}

void FOArcRectFromPoints(RECT& rect, POINT& centre, POINT a, POINT b, POINT c)
{
    const auto positive = [](int t) {
        t %= 3600;
        return t < 0 ? t + 3600 : t;
    };
    const int alpha = positive(-FOGetLineAngleTenths(a.x, a.y, c.x, c.y));
    const int beta = positive(-FOGetLineAngleTenths(a.x, a.y, b.x, b.y));
    int mu = alpha - beta;
    if (mu < 0) mu += 3600;
    constexpr double kTenthsToRadians = std::numbers::pi / 1800.0;
    const double s = std::sin(mu * kTenthsToRadians);
    // Multiples of a half turn give no circle; their sine is only nearly 0 in doubles.
    const double r = std::fabs(s) < 1e-9 ? 0.0 : FORound(FODistance(a.x, a.y, c.x, c.y) / 2.0) / s;
    // The centre lies on the normal of A-B at A; the sign of r picks the side of C.
    const double omega = (beta + 1800.0) * kTenthsToRadians;
    centre.x = FORound(a.x + r * std::sin(omega));
    centre.y = FORound(a.y + r * std::cos(omega));
    const double radius = std::fabs(r);
    rect.left = FOTruncate(centre.x - radius);
    rect.top = FOTruncate(centre.y - radius);
    rect.right = FOTruncate(centre.x + radius);
    rect.bottom = FOTruncate(centre.y + radius);
}
