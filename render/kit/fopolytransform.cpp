#include "kit/fopolytransform.h"

#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/foxform.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofraction.h"

#include <algorithm>

namespace {

constexpr LONG kMaxJoinedPoints = 65521;

template <class Fn>
void ForEachPoint(FOPSimplePolygon& polygon, Fn fn)
{
    const LONG n = polygon.GetPointCount();
    for (LONG i = 0; i < n; ++i) fn(polygon.GetPointForWrite(i));
}

template <class Fn>
void ForEachPolygon(FOPSimpleCompositePolygon& polygons, Fn fn)
{
    const LONG n = polygons.GetCount();
    for (LONG i = 0; i < n; ++i)
        if (FOPSimplePolygon* p = polygons.GetObjectForWrite(i)) fn(*p);
}

// Walks the plain and joint points; the control point before one (unless the point before
// took it) and the control point after one go with it.
template <class Bend>
void BendWalk(FOPSimplePolygon& polygon, Bend bend)
{
    const LONG n = polygon.GetPointCount();
    LONG consumed = -1;
    for (LONG i = 0; i < n;) {
        if (polygon.IsControlPoint(i)) {
            ++i;
            continue;
        }
        const bool bBefore = i > 0 && i - 1 > consumed && polygon.IsControlPoint(i - 1);
        const bool bAfter = i + 1 < n && polygon.IsControlPoint(i + 1);
        POINT p = polygon.GetPoint(i);
        POINT before = bBefore ? polygon.GetPoint(i - 1) : POINT{0, 0};
        POINT after = bAfter ? polygon.GetPoint(i + 1) : POINT{0, 0};
        bend(p, bBefore ? &before : nullptr, bAfter ? &after : nullptr);
        polygon.GetPointForWrite(i) = p;
        if (bBefore) polygon.GetPointForWrite(i - 1) = before;
        if (bAfter) polygon.GetPointForWrite(i + 1) = after;
        consumed = bAfter ? i + 1 : i;
        i = consumed + 1;
    }
}

struct PointRun {
    std::vector<POINT> points;
    std::vector<BYTE> flags;
};

PointRun RunOf(const FOPSimplePolygon& polygon)
{
    PointRun run;
    const LONG n = polygon.GetPointCount();
    for (LONG i = 0; i < n; ++i) {
        run.points.push_back(polygon.GetPoint(i));
        run.flags.push_back(polygon.GetFlag(i));
    }
    return run;
}

void PlainEnds(PointRun& run)
{
    if (run.flags.empty()) return;
    run.flags.front() = 0;
    run.flags.back() = 0;
}

void FlattenList(const FOPPolyPolygon& polygons, std::vector<POINT>& points, std::vector<int>& counts)
{
    const LONG n = polygons.GetCount();
    for (LONG i = 0; i < n; ++i) {
        const FOPPolygon& p = polygons.GetObject(i);
        const LONG m = p.GetSize();
        for (LONG j = 0; j < m; ++j) points.push_back(p.GetPoint(j));
        counts.push_back(static_cast<int>(m));
    }
}

}  // namespace

void FOShearPolygon(FOPSimplePolygon& polygon, POINT origin, double factor, bool bVertical)
{
    ForEachPoint(polygon, [&](POINT& p) { FOShearPoint(p, origin, factor, bVertical); });
}

void FOShearCompositePolygon(FOPSimpleCompositePolygon& polygons, POINT origin, double factor, bool bVertical)
{
    ForEachPolygon(polygons, [&](FOPSimplePolygon& p) { FOShearPolygon(p, origin, factor, bVertical); });
}

void FOMapPolygon(FOPSimplePolygon& polygon, POINT origin, const FOFraction& fx, const FOFraction& fy)
{
    ForEachPoint(polygon, [&](POINT& p) { FOTransformTrackPoint(p, origin, fx, fy); });
}

void FOMapCompositePolygon(FOPSimpleCompositePolygon& polygons, POINT origin, const FOFraction& fx,
                           const FOFraction& fy)
{
    ForEachPolygon(polygons, [&](FOPSimplePolygon& p) { FOMapPolygon(p, origin, fx, fy); });
}

void FOBendSimplePolygonRotate(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical)
{
    BendWalk(polygon, [&](POINT& p, POINT* b, POINT* a) {
        double s, c;
        FOBendPointRotate(p, b, a, anchor, size, s, c, bVertical);
    });
}

void FOBendSimplePolygonSlant(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical)
{
    BendWalk(polygon, [&](POINT& p, POINT* b, POINT* a) {
        double s, c;
        FOBendPointSlant(p, b, a, anchor, size, s, c, bVertical);
    });
}

void FOBendSimplePolygonSlantScale(FOPSimplePolygon& polygon, POINT anchor, SIZE size, bool bVertical, int nTop,
                                   int nBottom)
{
    BendWalk(polygon, [&](POINT& p, POINT* b, POINT* a) {
        double s, c;
        FOBendPointSlantScale(p, b, a, anchor, size, s, c, bVertical, nTop, nBottom);
    });
}

void FOBendCompositePolygonRotate(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical)
{
    ForEachPolygon(polygons, [&](FOPSimplePolygon& p) { FOBendSimplePolygonRotate(p, anchor, size, bVertical); });
}

void FOBendCompositePolygonSlant(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical)
{
    ForEachPolygon(polygons, [&](FOPSimplePolygon& p) { FOBendSimplePolygonSlant(p, anchor, size, bVertical); });
}

void FOBendCompositePolygonSlantScale(FOPSimpleCompositePolygon& polygons, POINT anchor, SIZE size, bool bVertical,
                                      int nTop, int nBottom)
{
    ForEachPolygon(polygons, [&](FOPSimplePolygon& p) {
        FOBendSimplePolygonSlantScale(p, anchor, size, bVertical, nTop, nBottom);
    });
}

int FOMergeCompositePolygon(const FOPSimpleCompositePolygon& polygons, const RECT& rect,
                            std::vector<FOSegmentRecord>& segments)
{
    const LONG n = polygons.GetCount();
    for (LONG i = 0; i < n; ++i) {
        const FOPSimplePolygon* p = polygons.GetObject(i);
        if (!p) continue;
        FOPPolygon plain;
        FOPFlattenBezierPolygon(plain, *p);
        const int m = static_cast<int>(plain.GetSize());
        const POINT* pts = plain.GetPointArray();
        if (m <= 1 || !FOPolygonIntersectsRectClosed(pts, m, rect)) continue;
        for (int j = 0; j + 1 < m; ++j)
            if (FOSegmentIntersectsRect(pts[j], pts[j + 1], rect))
                segments.push_back(FOSegmentRecord{pts[j].x, pts[j].y, pts[j + 1].x, pts[j + 1].y});
    }
    return 1;
}

void FOJoinCompositePolygon(FOPSimpleCompositePolygon& polygons, int nTolerance)
{
    const LONG n = polygons.GetCount();
    if (n < 2) return;
    const FOPSimplePolygon* first = polygons.GetObject(0);
    if (!first) return;
    PointRun r = RunOf(*first);
    PlainEnds(r);
    for (LONG i = 1; i < n; ++i) {
        const FOPSimplePolygon* next = polygons.GetObject(i);
        if (!next) return;
        PointRun s = RunOf(*next);
        if (static_cast<long long>(r.points.size()) + static_cast<long long>(s.points.size()) >= kMaxJoinedPoints)
            return;
        if (r.points.empty() || s.points.empty()) {
            r.points.insert(r.points.end(), s.points.begin(), s.points.end());
            r.flags.insert(r.flags.end(), s.flags.begin(), s.flags.end());
            PlainEnds(r);
            continue;
        }
        const POINT r0 = r.points.front(), rm = r.points.back();
        const POINT s0 = s.points.front(), sn = s.points.back();
        const int d00 = FOManhattanDistance(s0, r0), dn0 = FOManhattanDistance(sn, r0);
        const int d0m = FOManhattanDistance(s0, rm), dnm = FOManhattanDistance(sn, rm);
        const bool bAppend = (d00 >= d0m && dn0 >= d0m) || (d00 >= dnm && dn0 >= dnm);
        // The part in the order it is joined in, its joining point first.
        PointRun part;
        int nDecisive;
        if (bAppend) {
            const bool bOwnOrder = dnm >= d0m;
            part = s;
            if (!bOwnOrder) {
                std::reverse(part.points.begin(), part.points.end());
                std::reverse(part.flags.begin(), part.flags.end());
            }
            nDecisive = bOwnOrder ? d0m : dnm;
        } else {
            const bool bOwnOrder = d00 >= dn0;  // S stays in its order in front of R: Sn joins R0
            part = s;
            if (bOwnOrder) {
                std::reverse(part.points.begin(), part.points.end());
                std::reverse(part.flags.begin(), part.flags.end());
            }
            nDecisive = bOwnOrder ? dn0 : d00;
        }
        const std::size_t skip = nTolerance >= nDecisive ? 1 : 0;
        if (bAppend) {
            r.points.insert(r.points.end(), part.points.begin() + skip, part.points.end());
            r.flags.insert(r.flags.end(), part.flags.begin() + skip, part.flags.end());
        } else {
            // Each point goes to the front in turn, so the joining point ends next to R's first.
            r.points.insert(r.points.begin(), part.points.rbegin(), part.points.rend() - static_cast<long>(skip));
            r.flags.insert(r.flags.begin(), part.flags.rbegin(), part.flags.rend() - static_cast<long>(skip));
        }
        PlainEnds(r);
    }
    const FOPSimplePolygon joined(r.points.data(), r.flags.data(), static_cast<LONG>(r.points.size()), FALSE);
    polygons.Clear();
    polygons.Insert(joined);
}

BOOL FOSimplePolygonIntersectsRect(const FOPPolyPolygon& polygons, const RECT& rect)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    FlattenList(polygons, points, counts);
    return FOSimplePolygonIntersectsRect(points.data(), counts.data(), static_cast<int>(counts.size()), rect);
}
