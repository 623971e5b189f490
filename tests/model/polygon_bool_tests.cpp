#include "cstring.h"
#include "gdiplus.h"
#include "geometry/foppolygon.h"
#include "geometry/fopolygonbool.h"
#include "geometry/forectf.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#ifdef QV_HAVE_GEOS
#define GEOS_USE_ONLY_R_API
#include <geos_c.h>
#undef GEOS_USE_ONLY_R_API
#endif

namespace {

using PbPoints = std::vector<POINT>;

// Closed integer outline: the points and the first once more.
FOPSimplePolygon PbClosed(const PbPoints& pts)
{
    return FOPSimplePolygon(pts.data(), nullptr, static_cast<LONG>(pts.size()), TRUE);
}

PbPoints PbSquare(LONG l, LONG t, LONG r, LONG b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

FOPCompleteWatcher PbSet(const std::vector<PbPoints>& rings, const PbPoints& open = {})
{
    FOPCompleteWatcher set;
    for (const PbPoints& r : rings) set.InsertAll(FOPCompleteWatcher(PbClosed(r), 1.0));
    if (!open.empty())
        set.InsertAll(FOPCompleteWatcher(FOPSimplePolygon(open.data(), nullptr, static_cast<LONG>(open.size()), FALSE), 1.0));
    return set;
}

// Area as seen on the screen, positive for a ring clockwise on the screen (an outer ring).
double PbScreenArea(const FOPSmallWatcher& w)
{
    double s = 0;
    for (LONG i = 0, n = w.GetCount(); i < n; ++i) {
        const FOPPoint3D& a = w.GetPoint(i);
        const FOPPoint3D& b = w.GetPoint((i + 1) % n);
        s += a.x * b.y - b.x * a.y;
    }
    return -s / 2;  // y grows upward in the engine
}

struct PbSummary {
    int rings = 0;
    double outer = 0;  // total area of the outer rings
    double holes = 0;  // total area of the holes
};

PbSummary PbSummarise(FOPCompleteWatcher& set)
{
    PbSummary s;
    for (LONG i = 0; i < set.GetCount(); ++i) {
        const FOPSmallWatcher& w = set.GetObject(i);
        if (!w.IsClosed()) continue;
        ++s.rings;
        const double a = PbScreenArea(w);
        (a > 0 ? s.outer : s.holes) += std::fabs(a);
    }
    return s;
}

enum class PbOp { Union, Intersection, Difference };

#ifdef QV_HAVE_GEOS
double PbRingArea(GEOSContextHandle_t h, const GEOSGeometry* ring)
{
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(h, seq, &n);
    double s = 0;
    for (unsigned i = 0; i + 1 < n; ++i) {
        double x0, y0, x1, y1;
        GEOSCoordSeq_getXY_r(h, seq, i, &x0, &y0);
        GEOSCoordSeq_getXY_r(h, seq, i + 1, &x1, &y1);
        s += x0 * y1 - x1 * y0;
    }
    return std::fabs(s / 2);
}

// The rings taken even-odd (a ring inside another is a hole), as orienting them makes them.
GEOSGeometry* PbGeosPolygons(GEOSContextHandle_t h, const std::vector<PbPoints>& rings)
{
    GEOSGeometry* all = nullptr;
    for (const PbPoints& r : rings) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(r.size() + 1), 2);
        for (unsigned i = 0; i <= r.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, i, r[i % r.size()].x, r[i % r.size()].y);
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        if (!all) {
            all = poly;
            continue;
        }
        GEOSGeometry* next = GEOSSymDifference_r(h, all, poly);
        GEOSGeom_destroy_r(h, all);
        GEOSGeom_destroy_r(h, poly);
        all = next;
    }
    return all;
}

// The same operation by GEOS; a figure made valid stands for the union of one figure.
PbSummary PbGeosSummary(PbOp op, const std::vector<PbPoints>& a, const std::vector<PbPoints>& b)
{
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSGeometry* ga = PbGeosPolygons(h, a);
    GEOSGeometry* gb = b.empty() ? nullptr : PbGeosPolygons(h, b);
    GEOSGeometry* r = nullptr;
    if (!gb)
        r = GEOSMakeValid_r(h, ga);
    else if (op == PbOp::Union)
        r = GEOSUnion_r(h, ga, gb);
    else if (op == PbOp::Intersection)
        r = GEOSIntersection_r(h, ga, gb);
    else
        r = GEOSDifference_r(h, ga, gb);
    PbSummary s;
    for (int i = 0, n = GEOSGetNumGeometries_r(h, r); i < n; ++i) {
        const GEOSGeometry* p = GEOSGetGeometryN_r(h, r, i);
        if (GEOSGeomTypeId_r(h, p) != GEOS_POLYGON) continue;
        ++s.rings;
        s.outer += PbRingArea(h, GEOSGetExteriorRing_r(h, p));
        for (int k = 0, m = GEOSGetNumInteriorRings_r(h, p); k < m; ++k) {
            ++s.rings;
            s.holes += PbRingArea(h, GEOSGetInteriorRingN_r(h, p, k));
        }
    }
    GEOSGeom_destroy_r(h, r);
    GEOSGeom_destroy_r(h, ga);
    if (gb) GEOSGeom_destroy_r(h, gb);
    GEOS_finish_r(h);
    return s;
}
#endif

TEST(PolygonBoolean, WatchersConvertAndCopyOnWrite)
{
    // y is negated; a repeated first point closes the polygon instead of being kept.
    const FOPSmallWatcher w(PbClosed({{1, 2}, {5, 2}, {5, 7}}));
    ASSERT_TRUE(w.IsClosed());
    ASSERT_EQ(w.GetCount(), 3);
    EXPECT_EQ(w.GetPoint(2), FOPPoint3D(5, -7, 0));
    EXPECT_EQ(FOPSmallWatcher(PbClosed({{1, 2}, {5, 2}}), 2.0).GetPoint(1), FOPPoint3D(10, -4, 0));
    EXPECT_EQ(w.GetNormal(), FOPPoint3D(0, 0, 1));  // clockwise on the screen
    // A ring on a line turns neither way, however often it passes its points.
    for (const std::vector<POINT>& line : std::vector<std::vector<POINT>>{
             {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}}, {{2, 0}, {0, 0}, {1, 0}, {0, 0}}}) {
        FOPSmallWatcher flat;
        for (std::size_t i = 0; i < line.size(); ++i)
            flat.GetPointForWrite(static_cast<LONG>(i)) = FOPPoint3D(line[i].x, line[i].y, 0);
        flat.SetClosed(TRUE);
        EXPECT_EQ(flat.GetNormal(), FOPPoint3D(0, 0, -1)) << line.size() << " points";
    }
    // One with no area that passes every point twice turns as at the first pass of its least
    // point (from its last point to its second); at the second pass it would turn back.
    FOPSmallWatcher twice;
    const POINT twicePts[] = {{0, 0}, {1, 2}, {2, 1}, {1, 2}, {0, 0}, {2, 1}};
    for (LONG i = 0; i < 6; ++i)
        twice.GetPointForWrite(i) = FOPPoint3D(twicePts[i].x, twicePts[i].y, 0);
    twice.SetClosed(TRUE);
    EXPECT_EQ(twice.GetNormal(), FOPPoint3D(0, 0, 1));

    // Copies share until one changes.
    FOPSmallWatcher copy(w);
    EXPECT_TRUE(copy.IsSameData(w));
    copy.FlipDirection();
    EXPECT_FALSE(copy.IsSameData(w));
    EXPECT_EQ(w.GetPoint(0), FOPPoint3D(1, -2, 0));
    EXPECT_EQ(copy.GetPoint(0), FOPPoint3D(5, -7, 0));
    EXPECT_EQ(copy.GetNormal(), FOPPoint3D(0, 0, -1));

    FOPCompleteWatcher set(w);
    FOPCompleteWatcher other(set);
    other.FlipDirections();
    EXPECT_EQ(set.GetObject(0).GetPoint(0), FOPPoint3D(1, -2, 0));
    EXPECT_EQ(other.GetObject(0).GetPoint(0), FOPPoint3D(5, -7, 0));

    // Back to integers by truncation toward zero, the first point repeated when closed.
    FOPSmallWatcher t;
    t.GetPointForWrite(0) = FOPPoint3D(2.9, -3.9, 0);
    t.GetPointForWrite(1) = FOPPoint3D(-2.9, 3.9, 0);
    t.GetPointForWrite(2) = FOPPoint3D(8, -1, 0);
    t.SetClosed(TRUE);
    const FOPPolygon p = t.ToPolygon();
    ASSERT_EQ(p.GetSize(), 4);
    EXPECT_EQ(p.GetPoint(0), (POINT{2, 3}));
    EXPECT_EQ(p.GetPoint(1), (POINT{-2, -3}));
    EXPECT_EQ(p.GetPoint(3), (POINT{2, 3}));

    // Exact doubles are merged, near ones are not.
    FOPSmallWatcher d;
    const FOPPoint3D pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, -10, 0}, {10, -10.00000001, 0}, {0, -10, 0}, {0, 0, 0}};
    for (LONG i = 0; i < 7; ++i) d.GetPointForWrite(i) = pts[i];
    d.RemoveDoublePoints();
    EXPECT_TRUE(d.IsClosed());
    EXPECT_EQ(d.GetCount(), 5);
}

TEST(PolygonBoolean, RingWithNoAreaTurnsTheSameFromEveryStart)
{
    // A bow tie of two like loops: it turns as at its least corner, wherever the ring starts.
    const FOPPoint3D bow[] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    for (LONG start = 0; start < 4; ++start) {
        FOPSmallWatcher w;
        for (LONG i = 0; i < 4; ++i)
            w.GetPointForWrite(i) = bow[(start + i) % 4];
        w.SetClosed(TRUE);
        EXPECT_EQ(w.GetNormal(), FOPPoint3D(0, 0, -1)) << "from point " << start;
    }
}

TEST(PolygonBoolean, OrientTurnsOutlinesClockwiseAndHolesBack)
{
    // A hole given first and both running the wrong way: the outer ring moves to the front.
    const PbPoints holeCw = PbSquare(10, 10, 20, 20);
    const PbPoints outerCcw = {{0, 0}, {0, 30}, {30, 30}, {30, 0}};
    FOPCompleteWatcher set = PbSet({holeCw, outerCcw});
    set.Orient(FOPPoint3D(0, 0, 1));
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_DOUBLE_EQ(PbScreenArea(set.GetObject(0)), 900);
    EXPECT_DOUBLE_EQ(PbScreenArea(set.GetObject(1)), -100);

    // A ring that crosses itself turns as its area does, not as its loop at the corner of least
    // x: alone it is an outline, inside the square a hole.
    const PbPoints eight = {{0, 0}, {30, 20}, {30, 0}, {0, 10}};
    FOPCompleteWatcher alone = PbSet({eight});
    alone.Orient(FOPPoint3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(PbScreenArea(alone.GetObject(0)), 150);
    FOPCompleteWatcher inside = PbSet({PbSquare(-10, -10, 40, 40), eight});
    inside.Orient(FOPPoint3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(PbScreenArea(inside.GetObject(1)), -150);
}

TEST(PolygonBoolean, OperationsMatchGeos)
{
    const PbPoints sq = PbSquare(0, 0, 10, 10);
    const PbPoints bowtie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    // Crosses the squares; it starts outside and turns clockwise, so orienting keeps it as it is.
    const PbPoints polyline = {{-5, 40}, {7, 3}, {50, 45}};
    // A U opening downwards and a bar across its legs and the gap between them.
    const PbPoints u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const PbPoints bar = PbSquare(5, 20, 25, 25);
    // A kite whose left and lower corners touch a hexagon that it crosses on the right.
    const PbPoints kite = {{90, 50}, {50, 80}, {20, 50}, {50, 30}};
    const PbPoints hexagon = {{80, 50}, {70, 80}, {40, 80}, {20, 50}, {20, 0}, {70, 20}};
    // Goes into the square through its bottom edge and out through a corner of its own that lies
    // on the square's right edge.
    const PbPoints wedge = {{5, 2}, {10, 5}, {15, 2}, {15, 12}, {5, 12}};
    // Shares the square's lower right corner and leaves the square through its bottom edge.
    const PbPoints spike = {{10, 10}, {5, 5}, {5, 20}};
    // Crosses itself; the loop at the left turns the other way from the whole.
    const PbPoints eightSmallLeft = {{0, 0}, {30, 20}, {30, 0}, {0, 10}};
    // Two triangles that turn opposite ways and touch at the corner of least x: the larger
    // first, and of the same area with either first.
    const PbPoints loopsUnequal = {{0, 0}, {10, -10}, {10, -30}, {0, 0}, {10, 10}, {10, 20}};
    const PbPoints loopsUpFirst = {{0, 0}, {10, -10}, {10, -20}, {0, 0}, {10, 10}, {10, 20}};
    const PbPoints loopsDownFirst = {{0, 0}, {10, 10}, {10, 20}, {0, 0}, {10, -10}, {10, -20}};
    const struct Case {
        const char* name;
        PbOp op;
        std::vector<PbPoints> a, b;
        PbPoints open;  // an open polyline added to a
        int rings;
        double outer, holes;
        int firstRingPoints;  // 0: not checked
    } cases[] = {
        {"overlap union", PbOp::Union, {sq}, {PbSquare(5, 5, 15, 15)}, {}, 1, 175, 0, 8},
        {"overlap intersection", PbOp::Intersection, {sq}, {PbSquare(5, 5, 15, 15)}, {}, 1, 25, 0, 4},
        {"overlap difference", PbOp::Difference, {sq}, {PbSquare(5, 5, 15, 15)}, {}, 1, 75, 0, 6},
        {"shared corner union", PbOp::Union, {sq}, {PbSquare(10, 10, 20, 20)}, {}, 2, 200, 0, 4},
        {"shared edge union", PbOp::Union, {sq}, {PbSquare(10, 0, 20, 10)}, {}, 1, 200, 0, 6},
        {"nested union", PbOp::Union, {PbSquare(0, 0, 30, 30)}, {PbSquare(10, 10, 20, 20)}, {}, 1, 900, 0, 4},
        {"nested intersection", PbOp::Intersection, {PbSquare(0, 0, 30, 30)}, {PbSquare(10, 10, 20, 20)}, {}, 1, 100, 0, 4},
        {"nested difference", PbOp::Difference, {PbSquare(0, 0, 30, 30)}, {PbSquare(10, 10, 20, 20)}, {}, 2, 900, 100, 4},
        {"island in a hole union", PbOp::Union, {PbSquare(0, 0, 30, 30), PbSquare(10, 10, 20, 20)}, {PbSquare(13, 13, 17, 17)}, {}, 3, 916, 100, 4},
        {"collinear stretch union", PbOp::Union, {{{0, 0}, {7, 0}, {10, 0}, {10, 10}, {0, 10}}},
         {{{5, 0}, {7, 0}, {15, 0}, {15, 10}, {5, 10}}}, {}, 1, 150, 0, 0},
        {"collinear stretch intersection", PbOp::Intersection, {sq}, {PbSquare(5, 0, 15, 10)}, {}, 1, 50, 0, 0},
        {"figure-eight", PbOp::Union, {bowtie}, {}, {}, 2, 50, 0, 3},
        {"figure-eight, smaller loop at the left", PbOp::Union, {eightSmallLeft}, {}, {}, 2, 250, 0, 3},
        {"loops touching at the left, unequal", PbOp::Union, {loopsUnequal}, {}, {}, 2, 150, 0, 3},
        {"loops touching at the left, same area, upper first", PbOp::Union, {loopsUpFirst}, {}, {}, 2, 100, 0, 3},
        {"loops touching at the left, same area, lower first", PbOp::Union, {loopsDownFirst}, {}, {}, 2, 100, 0, 3},
        {"same square union", PbOp::Union, {sq}, {sq}, {}, 1, 100, 0, 4},
        {"same square intersection", PbOp::Intersection, {sq}, {sq}, {}, 1, 100, 0, 4},
        {"bar across a U union", PbOp::Union, {u}, {bar}, {}, 2, 850, 100, 8},
        {"bar across a U difference", PbOp::Difference, {u}, {bar}, {}, 1, 650, 0, 16},
        {"touching corners difference", PbOp::Difference, {kite}, {hexagon}, {}, 1, 80, 0, 4},
        {"crossing at a corner on an edge union", PbOp::Union, {sq}, {wedge}, {}, 1, 152.5, 0, 0},
        {"crossing at a corner on an edge intersection", PbOp::Intersection, {sq}, {wedge}, {}, 1, 32.5, 0, 4},
        {"crossing at a shared corner union", PbOp::Union, {sq}, {spike}, {}, 1, 125, 0, 0},
        {"crossing at a shared corner intersection", PbOp::Intersection, {sq}, {spike}, {}, 1, 12.5, 0, 3},
        {"open polyline", PbOp::Union, {sq}, {PbSquare(5, 5, 15, 15)}, polyline, 1, 175, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FOPCompleteWatcher a = PbSet(c.a, c.open);
        const FOPCompleteWatcher b = PbSet(c.b);
        CString error;
        const BOOL ok = c.op == PbOp::Union          ? FOPPolygonUnion(a, b, &error)
                        : c.op == PbOp::Intersection ? FOPPolygonIntersection(a, b, &error)
                                                     : FOPPolygonDifference(a, b, &error);
        ASSERT_TRUE(ok) << error.ToUtf8();
        const PbSummary s = PbSummarise(a);
        EXPECT_EQ(s.rings, c.rings);
        EXPECT_NEAR(s.outer, c.outer, 1e-6);
        EXPECT_NEAR(s.holes, c.holes, 1e-6);
        ASSERT_GT(a.GetCount(), 0);
        if (c.firstRingPoints) {
            EXPECT_EQ(a.GetObject(0).GetCount(), c.firstRingPoints);
        }
        if (!c.open.empty()) {
            // Passed through unchanged, after the result rings.
            ASSERT_EQ(a.GetCount(), c.rings + 1);
            const FOPPolygon last = a.GetObject(a.GetCount() - 1).ToPolygon();
            EXPECT_FALSE(a.GetObject(a.GetCount() - 1).IsClosed());
            ASSERT_EQ(last.GetSize(), 3);
            for (LONG i = 0; i < 3; ++i) EXPECT_EQ(last.GetPoint(i), c.open[static_cast<std::size_t>(i)]);
        }
#ifdef QV_HAVE_GEOS
        const PbSummary g = PbGeosSummary(c.op, c.a, c.b);
        EXPECT_EQ(s.rings, g.rings);
        EXPECT_NEAR(s.outer, g.outer, 1e-6);
        EXPECT_NEAR(s.holes, g.holes, 1e-6);
#endif
    }
}

TEST(PolygonBoolean, SharedEdgeKeepsItsEndsOnTheOutline)
{
    FOPCompleteWatcher a = PbSet({PbSquare(0, 0, 10, 10)});
    ASSERT_TRUE(FOPPolygonUnion(a, PbSet({PbSquare(10, 0, 20, 10)})));
    ASSERT_EQ(a.GetCount(), 1);
    const FOPSmallWatcher& ring = a.GetObject(0);
    int ends = 0;
    for (LONG i = 0; i < ring.GetCount(); ++i)
        if (ring.GetPoint(i) == FOPPoint3D(10, 0, 0) || ring.GetPoint(i) == FOPPoint3D(10, -10, 0)) ++ends;
    EXPECT_EQ(ends, 2);
}

TEST(PolygonBoolean, MalformedRingFailsAndKeepsTheSet)
{
    // a -> b -> c -> b: the ring never comes back to a.
    const FOPPoint3D at[] = {{0, 0, 0}, {10, 0, 0}, {10, -10, 0}};
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        FOPBooleanEngine engine;
        FOPRingNode* a = engine.NewNode(at[0]);
        FOPRingNode* b = engine.NewNode(at[1]);
        FOPRingNode* c = engine.NewNode(at[2]);
        a->pNext = b;
        b->pPrev = a;
        b->pNext = c;
        c->pPrev = b;
        c->pNext = variant == 0 ? b : nullptr;
        a->pPrev = c;
        engine.AddRing(a);
        FOPCompleteWatcher set = PbSet({}, {{1, 1}, {2, 2}});
        const FOPCompleteWatcher before(set);
        CString error;
        EXPECT_FALSE(engine.Run(set, FALSE, &error));
        EXPECT_NE(error.ToUtf8().find("ring"), std::string::npos) << error.ToUtf8();
        EXPECT_TRUE(set.IsSameData(before));
    }
}

TEST(PolygonBoolean, MakeRectFTakesIntegerDifferences)
{
    Gdiplus::RectF r;
    FOMakeRectF(r, 1, 2, 11, 22);
    EXPECT_TRUE(r.Equals(Gdiplus::RectF(1, 2, 10, 20)));
    // Differences of large coordinates stay exact where float coordinates would not.
    FOMakeRectF(r, 16777217, -5, 16777218, -8);
    EXPECT_EQ(r.Width, 1.0f);
    EXPECT_EQ(r.Height, -3.0f);
}

}  // namespace
