/*
 * Decides whether points, segments, polylines, polygons and rectangles touch, and which segment or
 * point of a polyline is nearest to a given point. The rectangle tests put the rectangle into a
 * Box and go through SegmentMeetsBox, which rests on the exact sign from Orientation, so a mere
 * touch counts as meeting. The polygon tests count crossings to the left of the point. The nearest
 * searches work with floating point and rounded feet and are less exact.
 */
#include "geom/fohittest.h"

#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using i64 = __int128;

// Sign of the cross product (b - a) x (c - a): 1, 0 or -1.
int Orientation(POINT a, POINT b, POINT c)
{
    // As y grows downwards, a positive product means that a, b, c turn clockwise on screen.
    const i64 v = (i64(b.x) - a.x) * (i64(c.y) - a.y) - (i64(b.y) - a.y) * (i64(c.x) - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Places p on the segment only when p is already known to be collinear with a and b.
bool WithinBox(POINT a, POINT b, POINT p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments share a point.
bool SegmentsMeet(POINT a, POINT b, POINT c, POINT d)
{
    const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    // Strictly opposite signs in both pairs mean a proper crossing. A zero is a touch or a
    // collinear pair, settled by the box: (0, 0)-(10, 0) and (5, 0)-(20, 0) give four zeros and
    // meet because (5, 0) lies within the first.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && WithinBox(a, b, c)) || (o2 == 0 && WithinBox(a, b, d)) ||
           (o3 == 0 && WithinBox(c, d, a)) || (o4 == 0 && WithinBox(c, d, b));
}

// A rectangle with its edges put in order, so reversed ones work; the right and bottom edges
// belong to it, unlike in PtInRect.
struct Box {
    LONG l, t, r, b;
    explicit Box(const RECT& rc)
        : l(std::min(rc.left, rc.right)), t(std::min(rc.top, rc.bottom)), r(std::max(rc.left, rc.right)),
          b(std::max(rc.top, rc.bottom))
    {
    }
    bool Holds(POINT p) const { return l <= p.x && p.x <= r && t <= p.y && p.y <= b; }
};

bool SegmentMeetsBox(POINT a, POINT b, const Box& box)
{
    // A segment wholly inside crosses no edge, so its ends are tested first.
    if (box.Holds(a) || box.Holds(b)) return true;
    const POINT tl{box.l, box.t}, tr{box.r, box.t}, br{box.r, box.b}, bl{box.l, box.b};
    return SegmentsMeet(a, b, tl, tr) || SegmentsMeet(a, b, tr, br) || SegmentsMeet(a, b, br, bl) ||
           SegmentsMeet(a, b, bl, tl);
}

bool PolylineMeetsBox(const POINT* points, int count, const Box& box, bool closed)
{
    if (!points || count <= 0) return false;
    if (count == 1) return box.Holds(points[0]);
    for (int i = 0; i + 1 < count; ++i)
        if (SegmentMeetsBox(points[i], points[i + 1], box)) return true;
    if (closed && SegmentMeetsBox(points[count - 1], points[0], box)) return true;
    // Two points enclose no area, so the interior counts from three on; one corner then speaks for
    // the whole rectangle.
    if (closed && count >= 3) {
        // No edge meets the rectangle: it lies wholly inside or wholly outside.
        return FOPointPolygonRelation(points, count, POINT{box.l, box.t}) != 0;
    }
    return false;
}

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double SegmentDistanceLessHalfWidth(POINT a, POINT b, double width, POINT p)
{
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double wx = double(p.x) - a.x, wy = double(p.y) - a.y;
    const double uu = ux * ux + uy * uy;
    if (uu < 1e-6) return Length(wx, wy);
    const double t = (ux * wx + uy * wy) / uu;
    if (t < 0) return Length(wx, wy);
    if (t > 1) return Length(double(p.x) - b.x, double(p.y) - b.y);
    // u scaled by t and rounded as FOScalePoint does, without forming b - a as an int.
    const double sx = FORound(ux * t), sy = FORound(uy * t);
    // Half the width comes off only here; past an end the plain distance was returned above. For
    // (0, 0)-(10, 0) and width 4, (5, 5) gives 3 and (5, 1) gives 0.
    const double d = Length(sx - wx, sy - wy) - width / 2.0;
    return d < 0 ? 0 : d;
}

POINT NearestOnSegment(POINT a, POINT b, POINT p)
{
    if (a.y == b.y) return POINT{std::clamp(p.x, std::min(a.x, b.x), std::max(a.x, b.x)), a.y};
    if (a.x == b.x) return POINT{a.x, std::clamp(p.y, std::min(a.y, b.y), std::max(a.y, b.y))};
    const float dx = float(a.x) - float(b.x), dy = float(a.y) - float(b.y);
    const float t = ((float(a.y) - float(p.y)) * dy + (float(a.x) - float(p.x)) * dx) / (dx * dx + dy * dy);
    if (t < 0) return a;
    if (t > 1) return b;
    return POINT{FOTruncate(a.x + t * (float(b.x) - float(a.x))), FOTruncate(a.y + t * (float(b.y) - float(a.y)))};
}

}  // namespace

int FOPointInPolygon(int x, int y, int count, const POINT* points)
{
    if (!points || count < 2) return 0;
    int crossings = 0;
    for (int j = 0; j < count; ++j) {
        const POINT a = points[j];
        const POINT b = points[(j + 1) % count];
        // An edge that leaves the ray's line fails the strict test below, so a vertex on the ray
        // is counted once, by the edge that arrives there.
        if (b.y != y) {
            const POINT f = a.y > b.y ? a : b;  // the end with the larger y
            const POINT s = a.y > b.y ? b : a;
            if (!(s.y < y && y < f.y)) continue;
            // Crossing x < x, compared exactly: (f.x - x)(f.y - s.y) < (f.y - y)(f.x - s.x).
            if ((i64(f.x) - x) * (i64(f.y) - s.y) < (i64(f.y) - y) * (i64(f.x) - s.x)) ++crossings;
        } else if (b.x < x) {
            if (a.y != y) {
                // The ray meets the vertex b: the run of vertices on the ray's line that starts
                // there is crossed when the outline goes on to the other side.
                int k = (j + 1) % count;
                // If the outline turns back to the side it came from, as at a spike that touches
                // the line, nothing is counted. The walk reaches a at the latest, whose y differs.
                for (int steps = 0; steps < count; ++steps) {
                    k = (k + 1) % count;
                    if (points[k].y != y) break;
                }
                if (points[k].y != y && (a.y < y) != (points[k].y < y)) ++crossings;
            } else if (x < a.x) {
                ++crossings;
            }
        }
    }
    return crossings % 2;
}

int FOPointPolygonRelation(const POINT* points, int count, POINT pt)
{
    if (!points || count < 2) return 0;
    int crossings = 0;
    for (int i = 0; i < count; ++i) {
        const POINT a = points[i];
        const POINT b = points[(i + 1) % count];
        if (pt == a || pt == b) return 2;
        if (a.x == b.x && pt.x == a.x && std::min(a.y, b.y) <= pt.y && pt.y <= std::max(a.y, b.y)) return 2;
        if (a.y == b.y && pt.y == a.y && std::min(a.x, b.x) <= pt.x && pt.x <= std::max(a.x, b.x)) return 2;
        const POINT lo = a.y < b.y ? a : b;  // the end with the smaller y
        const POINT hi = a.y < b.y ? b : a;
        // The smaller y belongs to the edge and the larger does not, so a vertex between two edges
        // that pass through the line is counted once, and horizontal edges drop out.
        if (!(lo.y <= pt.y && pt.y < hi.y)) continue;
        if (lo.x < pt.x && hi.x < pt.x) {
            ++crossings;
            continue;
        }
        // Crossing x compared exactly: sign of (x_cross - pt.x) * (hi.y - lo.y).
        const i64 lhs = i64(lo.x) * (i64(hi.y) - lo.y) + (i64(pt.y) - lo.y) * (i64(hi.x) - lo.x);
        const i64 rhs = i64(pt.x) * (i64(hi.y) - lo.y);
        // For the edge (0, 0)-(10, 10) and the point (7, 5), lhs is 50 and rhs 70, so the crossing
        // lies to the left. Equality puts the point on the edge.
        if (lhs == rhs) return 2;
        if (lhs < rhs) ++crossings;
    }
    return crossings % 2;
}

BOOL FOPointInRectEllipse(const RECT& e, POINT pt)
{
    const double a = (double(e.right) - e.left) * 0.5;
    const double b = (double(e.bottom) - e.top) * 0.5;
    // The centre is rounded to whole units while the half axes keep their halves: left 0 and right
    // 5 give a 2.5 and cx 3.
    const double cx = FORound(e.left + a);
    const double cy = FORound(e.top + b);
    const double dx = pt.x - cx, dy = pt.y - cy;
    // With zero width or height the division gives infinity or NaN, and the comparison is false.
    return dx * dx / (a * a) + dy * dy / (b * b) <= 1.0;
}

BOOL FOLineInsideRect(const RECT& r, const RECT& e)
{
    // An ellipse is convex, so four corners inside put the whole rectangle inside.
    return FOPointInRectEllipse(e, POINT{r.left, r.top}) && FOPointInRectEllipse(e, POINT{r.right, r.top}) &&
           FOPointInRectEllipse(e, POINT{r.right, r.bottom}) && FOPointInRectEllipse(e, POINT{r.left, r.bottom});
}

BOOL FOPolygonIntersectsRect(const POINT* points, int count, const RECT& rect)
{
    return PolylineMeetsBox(points, count, Box(rect), false);
}

BOOL FOPolygonIntersectsRectClosed(const POINT* points, int count, const RECT& rect)
{
    return PolylineMeetsBox(points, count, Box(rect), true);
}

BOOL FOSegmentIntersectsRect(POINT a, POINT b, const RECT& rect) { return SegmentMeetsBox(a, b, Box(rect)); }

BOOL FOSimplePolygonIntersectsRect(const POINT* points, const int* counts, int nPolygons, const RECT& rect)
{
    if (!points || !counts) return FALSE;
    const Box box(rect);
    const POINT* p = points;
    for (int i = 0; i < nPolygons; ++i) {
        const int n = counts[i];
        // A negative count would move p backwards, so the walk ends; hits in earlier polygons have
        // returned already.
        if (n < 0) return FALSE;
        if (PolylineMeetsBox(p, n, box, false)) return TRUE;
        p += n;
    }
    return FALSE;
}

BOOL FOHitTestSegment(POINT a, POINT b, POINT p, float tol)
{
    const float ax = float(a.x), ay = float(a.y), bx = float(b.x), by = float(b.y);
    const float px = float(p.x), py = float(p.y);
    // On axis-parallel segments tol widens the line sideways but not past its ends: (0, 0)-(10, 0)
    // with tol 2 takes (5, 2) and not (11, 0).
    if (a.x == b.x)
        return std::fabs(ax - px) <= tol && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    if (a.y == b.y)
        return std::fabs(ay - py) <= tol && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x);
    if (px < std::min(ax, bx) - tol || px > std::max(ax, bx) + tol || py < std::min(ay, by) - tol ||
        py > std::max(ay, by) + tol)
        return FALSE;
    const float w = std::fabs(ax - bx), h = std::fabs(ay - by);
    // The deviation is measured along x for steep lines and along y for flat ones, which keeps the
    // slope factor within 1. For (0, 0)-(10, 5) and p (4, 3) the line's y is 2 and the deviation
    // 1.
    if (w <= h) {
        if (tol >= h) return TRUE;
        return std::fabs(px - (ax + (bx - ax) / (by - ay) * (py - ay))) <= tol;
    }
    if (tol >= w) return TRUE;
    return std::fabs(py - (ay + (by - ay) / (bx - ax) * (px - ax))) <= tol;
}

BOOL FOIsOrthogonalPolyline(const POINT* points, const int* pCount)
{
    const int n = pCount ? *pCount : 0;
    if (!points || n <= 0) return TRUE;
    for (int i = 1; i < n; ++i)
        if (points[i].x != points[i - 1].x && points[i].y != points[i - 1].y) return FALSE;
    return TRUE;
}

int FOFindNearVertex(const POINT* points, int count, POINT p, const int* pMode)
{
    if (!points || count < 2) return -1;
    const bool lineMode = pMode && *pMode;
    if (!lineMode) {
        const RECT square{FOSubClamped(p.x, 1), FOSubClamped(p.y, 1), FOAddClamped(p.x, 1), FOAddClamped(p.y, 1)};
        for (int i = 0; i + 1 < count; ++i)
            if (FOSegmentIntersectsRect(points[i], points[i + 1], square)) return i;
        return -1;
    }
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i + 1 < count; ++i) {
        POINT foot;
        // The foot may lie beyond the segment, so a far segment can win by its extension: for p
        // (100, 1), (0, 0)-(10, 0) has its foot at (100, 0), a distance of 1.
        FOGetPerpendicularFoot(foot, p, points[i], points[i + 1]);
        const double d = FODistance(p.x, p.y, foot.x, foot.y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int FOFindPolylineSegment(const std::vector<POINT>& points, POINT p, const int* pMode)
{
    return FOFindNearVertex(points.data(), static_cast<int>(points.size()), p, pMode);
}

void FONearestPointOnPolyline(POINT& out, const POINT* points, int count, const int* pMode, double width, POINT p)
{
    out = p;
    if (!points || count < 2) return;
    const bool lineMode = pMode && *pMode;
    double best = 99999999999999.0;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT a = points[i], b = points[i + 1];
        const double d = SegmentDistanceLessHalfWidth(a, b, width, p);
        if (d < best) {
            // The mode changes just how the point is placed; the segment was chosen by its bounded
            // distance, unlike in FOFindNearVertex.
            if (lineMode)
                FOGetPerpendicularFoot(out, p, a, b);
            else
                out = NearestOnSegment(a, b, p);
            best = d;
        }
    }
}
