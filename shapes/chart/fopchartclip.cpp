/*
 * Cuts polylines to a rectangle and turns XY points into a smooth curve made of polylines.
 * ClipPolyline cuts one segment after another and joins those that continue each other into
 * pieces. SmoothXYCurve reduces its points to knots with increasing x, solves the spline once,
 * then samples it along the points in their given order. Both add to the caller's result without
 * emptying it, so several calls can collect into one.
 */
#include "chart/fopchartclip.h"
#include "chart/fopchartunits.h"

#include "geometry/fopsimplepolygon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kMaxPolylinePoints = 65280;

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

void AppendPiece(std::vector<POINT>& piece, FOPSimpleCompositePolygon& result)
{
    if (!piece.empty())
        result.AddPolyline(piece.data(), static_cast<LONG>(piece.size()));
    piece.clear();
}

// Liang-Barsky: FALSE when the segment misses the rectangle.
bool ClipSegment(const POINT& p0, const POINT& p1, const CRect& rc, POINT& a, POINT& b)
{
    const double dx = static_cast<double>(p1.x) - p0.x;
    const double dy = static_cast<double>(p1.y) - p0.y;
    double t0 = 0.0, t1 = 1.0;
    // Each row holds p and q for one side, and the point at t is within that side when t * p >= q.
    // A positive p can raise the entry t0, a negative one can lower the exit t1. From (0,5) to
    // (10,5) with left 2 and right 6, t0 becomes 0.2 and t1 0.6, so the cut runs from (2,5) to
    // (6,5).
    const double tests[4][2] = {{dx, static_cast<double>(rc.left) - p0.x},
                                {-dx, static_cast<double>(p0.x) - rc.right},
                                {dy, static_cast<double>(rc.top) - p0.y},
                                {-dy, static_cast<double>(p0.y) - rc.bottom}};
    for (const auto& test : tests) {
        const double p = test[0], q = test[1];
        if (p == 0.0) {
            if (q > 0.0)
                return false;
            continue;
        }
        const double r = q / p;
        if (p > 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    // Cut points rounded to the nearest unit, below the origin too.
    a = p0;
    b = p1;
    if (t1 < 1.0)
        b = POINT{FOPToInt(std::floor(p0.x + t1 * dx + 0.5)), FOPToInt(std::floor(p0.y + t1 * dy + 0.5))};
    if (t0 > 0.0)
        a = POINT{FOPToInt(std::floor(p0.x + t0 * dx + 0.5)), FOPToInt(std::floor(p0.y + t0 * dy + 0.5))};
    return true;
}

// Second derivatives of the spline with first derivatives 0 at both ends.
std::vector<double> ClampedSecondDerivatives(const std::vector<FOPChartXY>& p)
{
    // Needs strictly increasing x, since the gaps are divisors. The forward pass keeps elimination
    // factors in y2 and right-hand sides in u; the closing loop turns the factors into results
    // from the last knot back. For (0,0) and (1,1) the results are 6 and -6.
    const std::size_t n = p.size();
    std::vector<double> y2(n, 0.0), u(n, 0.0);
    if (n < 2)
        return y2;
    y2[0] = -0.5;
    u[0] = (3.0 / (p[1].x - p[0].x)) * ((p[1].y - p[0].y) / (p[1].x - p[0].x));
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double sig = (p[i].x - p[i - 1].x) / (p[i + 1].x - p[i - 1].x);
        const double q = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / q;
        u[i] = (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x) - (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x);
        u[i] = (6.0 * u[i] / (p[i + 1].x - p[i - 1].x) - sig * u[i - 1]) / q;
    }
    const double qn = 0.5;
    const double un = (3.0 / (p[n - 1].x - p[n - 2].x)) * (0.0 - (p[n - 1].y - p[n - 2].y) / (p[n - 1].x - p[n - 2].x));
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    for (std::size_t k = n - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
    return y2;
}

double EvaluateSpline(const std::vector<FOPChartXY>& p, const std::vector<double>& y2, double x)
{
    // Through one point the curve is level at its value.
    if (p.size() < 2)
        return p.empty() ? 0.0 : p[0].y;
    std::size_t lo = 0, hi = p.size() - 1;
    while (hi - lo > 1) {
        const std::size_t k = (hi + lo) / 2;
        if (p[k].x > x)
            hi = k;
        else
            lo = k;
    }
    const double h = p[hi].x - p[lo].x;
    const double a = (p[hi].x - x) / h;
    const double b = (x - p[lo].x) / h;
    // At a knot one weight is 1 and the other 0, so the cubic part vanishes and the curve passes
    // through the knot's value.
    return a * p[lo].y + b * p[hi].y + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
}

bool SameAt(int a, int b, int nRes)
{
    if (nRes <= 0)
        return a == b;
    // With nRes 254 the factor is 0.1: 102 and 104 become 10.2 and 10.4 and count as the same
    // position.
    const double f = nRes / 2540.0;
    return FOPToInt(a * f) == FOPToInt(b * f);
}

}  // namespace

void ClipPolyline(const FOPSimplePolygon& polyline, const CRect& rect, FOPSimpleCompositePolygon& result)
{
    const LONG n = polyline.GetPointCount();
    if (n <= 0)
        return;
    bool bInside = true;
    for (LONG i = 0; i < n && bInside; ++i) {
        const POINT& pt = polyline.GetPoint(i);
        bInside = pt.x >= rect.left && pt.x <= rect.right && pt.y >= rect.top && pt.y <= rect.bottom;
    }
    if (bInside) {
        result.Insert(polyline);
        return;
    }
    std::vector<POINT> piece;
    for (LONG i = 0; i + 1 < n; ++i) {
        POINT a, b;
        if (!ClipSegment(polyline.GetPoint(i), polyline.GetPoint(i + 1), rect, a, b))
            continue;
        // A segment that does not start where the piece ended means the line left the rectangle in
        // between, so a new piece begins. If it only touches the rectangle, the piece starts with
        // a single point.
        if (piece.empty() || !SamePoint(a, piece.back())) {
            AppendPiece(piece, result);
            piece.push_back(a);
            if (!SamePoint(a, b))
                piece.push_back(b);
        } else if (!SamePoint(a, b)) {
            piece.push_back(b);
        }
    }
    AppendPiece(piece, result);
}

void ClipPolylines(const FOPSimpleCompositePolygon& polylines, const CRect& rect, FOPSimpleCompositePolygon& result)
{
    for (LONG i = 0; i < polylines.GetCount(); ++i)
        if (const FOPSimplePolygon* pPolyline = polylines.GetObject(i))
            ClipPolyline(*pPolyline, rect, result);
}

void SmoothXYCurve(const std::vector<FOPChartXY>& points, int nSteps, FOPSimpleCompositePolygon& result, int nResX,
                   int nResY)
{
    if (points.empty())
        return;
    const int s = std::clamp(nSteps, 1, 1000);
    std::vector<FOPChartXY> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const FOPChartXY& a, const FOPChartXY& b) { return a.x < b.x; });
    std::vector<FOPChartXY> knots;
    // Drops points whose x nearly equals the last knot's, which would leave a gap of almost zero
    // to divide by; the stable sort lets the first one given win. The tolerance grows with x and
    // is 0 at x = 0.
    for (const FOPChartXY& pt : sorted)
        if (knots.empty() || std::fabs(pt.x - knots.back().x) > std::fabs(knots.back().x) * 3.5527136788005009e-15)
            knots.push_back(pt);
    const std::vector<double> y2 = ClampedSecondDerivatives(knots);

    std::vector<POINT> samples;
    auto sample = [&](double x) {
        const POINT pt{FOPToInt(x), FOPToInt(EvaluateSpline(knots, y2, x))};
        if (samples.empty() || samples.back().x != pt.x)
            samples.push_back(pt);
    };
    // Each interval gives its start and s - 1 points after it; the very last point follows the
    // loop. For x from 0 to 100 and s = 4 these are 0, 25, 50, 75, then 100.
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        for (int j = 0; j < s; ++j)
            sample(points[k].x + j * (points[k + 1].x - points[k].x) / s);
    sample(points.back().x);

    if (nResX > 0 || nResY > 0) {
        std::vector<POINT> kept;
        kept.reserve(samples.size());
        for (const POINT& pt : samples)
            if (kept.empty() || !(SameAt(pt.x, kept.back().x, nResX) && SameAt(pt.y, kept.back().y, nResY)))
                kept.push_back(pt);
        samples.swap(kept);
    }
    const long nCount = static_cast<long>(samples.size());
    for (long nStart = 0;;) {
        const long nEnd = std::min(nCount, nStart + kMaxPolylinePoints);
        result.AddPolyline(samples.data() + nStart, static_cast<LONG>(nEnd - nStart));
        if (nEnd >= nCount)
            break;
        // The next polyline repeats the last point so that the curve stays joined: 70000 samples
        // give one of 65280 points and one of 4721.
        nStart = nEnd - 1;
    }
}
