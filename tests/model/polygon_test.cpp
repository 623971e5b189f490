/*
 * Checks integer polygons and sets of polygons against exact expected points. Copies of either
 * share their data until one of them is changed, so several cases alter one copy and then look at
 * the other. The shape constructors are checked by point counts and a few landmark points, the
 * operations by their results on small figures worked out by hand. Archive cases go through Store
 * and Load, and damaged input is put together with PutLong. No state is shared between the tests,
 * so they can run in any order.
 */
#include "archive_util.h"
#include "geometry/foppolygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// Copies the points into a vector so that a whole outline can be compared in one expectation, its
// length included.
std::vector<POINT> PointsOf(const FOPPolygon& p)
{
    return std::vector<POINT>(p.GetPointArray(), p.GetPointArray() + p.GetSize());
}

TEST(FOPPolygon, SharingAndTheEmptyInstance)
{
    FOPPolygon empty;
    const LONG before = empty.GetRefCount();
    {
        FOPPolygon a(empty), b;
        b = a;
        EXPECT_TRUE(b.IsSameData(empty));
    }
    // The data behind empty polygons reports 0 both before the copies and after they are gone,
    // though copies do share it. Polygons with points count their holders, as the 2 for p and q
    // below.
    EXPECT_EQ(before, 0);
    EXPECT_EQ(empty.GetRefCount(), 0);

    const POINT pts[] = {{1, 1}, {2, 2}, {3, 3}};
    FOPPolygon p(3, pts);
    FOPPolygon q(p);
    EXPECT_TRUE(q.IsSameData(p));
    EXPECT_EQ(p.GetRefCount(), 2);
    // The first write gives q data of its own: p keeps (2, 2) and its count falls from 2 to 1.
    q.SetPoint(POINT{9, 9}, 1);
    EXPECT_FALSE(q.IsSameData(p));
    EXPECT_EQ(p.GetPoint(1), (POINT{2, 2}));
    EXPECT_EQ(q.GetPoint(1), (POINT{9, 9}));
    EXPECT_EQ(p.GetRefCount(), 1);
}

TEST(FOPPolygon, IndexReadsAreRangeChecked)
{
    const POINT pts[] = {{1, 1}, {2, 2}};
    FOPPolygon p(2, pts);
    EXPECT_EQ(p.GetPoint(-1), (POINT{0, 0}));
    EXPECT_EQ(p.GetPoint(2), (POINT{0, 0}));
    EXPECT_EQ(p.GetFlag(5), 0);
    // An index outside the polygon still gives a reference that can be written, but the write
    // doesn't reach the polygon. SetPoint with a negative index is ignored, and neither call makes
    // the polygon grow.
    p.GetPointForWrite(7) = POINT{5, 5};
    p.SetPoint(POINT{6, 6}, -3);
    EXPECT_EQ(PointsOf(p), (std::vector<POINT>{{1, 1}, {2, 2}}));
    FOPPolyPolygon pp;
    // An index outside the set gives an empty polygon instead of an error, even when the set
    // itself is empty.
    EXPECT_EQ(pp.GetObject(0).GetSize(), 0);
    pp.Insert(p);
    EXPECT_EQ(pp.GetObject(0).GetSize(), 2);
    EXPECT_EQ(pp.GetObject(1).GetSize(), 0);
    EXPECT_EQ(pp.GetObject(-1).GetSize(), 0);
}

TEST(FOPPolygon, EllipsePointCounts)
{
    const struct { LONG rx, ry, n, expected; } cases[] = {
        {40, 40, 0, 128}, {10, 10, 0, 64}, {5, 3, 0, 32}, {200, 200, 0, 128}, {10, 10, 10, 12}, {10, 0, 0, 0},
    };
    // With n 0 the radii decide the count. A given count is raised to a multiple of four, 10 to
    // 12, so that the quarters are equal, and a zero radius gives no points at all.
    for (const auto& c : cases) EXPECT_EQ(FOPPolygon(POINT{0, 0}, c.rx, c.ry, c.n).GetSize(), c.expected) << c.rx;

    const FOPPolygon e(POINT{100, 50}, 10, 10, 0);
    EXPECT_EQ(e.GetPoint(0), (POINT{110, 50}));    // rightmost first
    // The 64 points make quarters of 16, so index 15 ends the first quarter and 16 starts the
    // second at the same place. y grows downward, which puts the top at 50 - 10 = 40.
    EXPECT_EQ(e.GetPoint(15), (POINT{100, 40}));   // end of the first quarter: the top
    EXPECT_EQ(e.GetPoint(16), (POINT{100, 40}));   // axis points occur twice
    EXPECT_EQ(e.GetPoint(31), (POINT{90, 50}));
}

TEST(FOPPolygon, RectRoundRectArcPieChord)
{
    EXPECT_EQ(PointsOf(FOPPolygon(FOPRect(0, 0, 10, 5))),
              (std::vector<POINT>{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}));
    EXPECT_EQ(FOPPolygon(FOPRect()).GetSize(), 0);

    const FOPPolygon rr(FOPRect(0, 0, 100, 50), 10, 10);
    // The corners are the quarters of the 64-point ellipse for radii 10 and 10, and one more point
    // closes the outline.
    ASSERT_EQ(rr.GetSize(), 65);
    EXPECT_EQ(rr.GetPoint(0), (POINT{100, 10}));
    EXPECT_EQ(rr.GetPoint(64), rr.GetPoint(0));
    EXPECT_EQ(rr.GetBoundRect(), FOPRect(0, 0, 100, 50));
    // A zero radius in either direction gives the plain rectangle with its five points.
    EXPECT_EQ(FOPPolygon(FOPRect(0, 0, 100, 50), 0, 0).GetSize(), 5);
    EXPECT_EQ(FOPPolygon(FOPRect(0, 0, 100, 50), 10, 0).GetSize(), 5);

    const FOPRect r(0, 0, 20, 20);
    // The arc runs from the rightmost point to the top, counter-clockwise on the screen, around
    // the centre (10, 10).
    const FOPPolygon arc(r, POINT{20, 10}, POINT{10, 0}, FOPPolygon::kArc);
    ASSERT_EQ(arc.GetSize(), 16);  // a quarter of a 62-point ellipse gives 15: raised to 16
    EXPECT_EQ(arc.GetPoint(0), (POINT{20, 10}));
    EXPECT_EQ(arc.GetPoint(15), (POINT{10, 0}));
    EXPECT_EQ(FOPPolygon(FOPRect(0, 0, 100, 100), POINT{100, 50}, POINT{50, 0}, FOPPolygon::kArc).GetSize(), 31);
    const FOPPolygon pie(r, POINT{20, 10}, POINT{10, 0}, FOPPolygon::kPie);
    // The 16 arc points with the centre before and after them. The chord below has no centre: it
    // repeats its first arc point, which makes 17.
    ASSERT_EQ(pie.GetSize(), 18);
    EXPECT_EQ(pie.GetPoint(0), (POINT{10, 10}));
    EXPECT_EQ(pie.GetPoint(17), (POINT{10, 10}));
    const FOPPolygon chord(r, POINT{20, 10}, POINT{10, 0}, FOPPolygon::kChord);
    ASSERT_EQ(chord.GetSize(), 17);
    EXPECT_EQ(chord.GetPoint(16), chord.GetPoint(0));
    EXPECT_EQ(FOPPolygon(FOPRect(0, 0, 0, 10), POINT{1, 1}, POINT{2, 2}, FOPPolygon::kArc).GetSize(), 0);
}

TEST(FOPPolygon, MoveRotateMidPoint)
{
    const POINT pts[] = {{10, 0}, {0, 0}};
    FOPPolygon p(2, pts);
    FOPPolygon shared(p);
    // Angles are in tenths of a degree, so 900 is a quarter turn and 3600 a full one. The rotation
    // must also separate p from shared, which keeps (10, 0).
    p.Rotate(POINT{0, 0}, 900);  // counter-clockwise on the screen: +x goes up
    EXPECT_EQ(p.GetPoint(0), (POINT{0, -10}));
    EXPECT_EQ(shared.GetPoint(0), (POINT{10, 0}));
    p.Rotate(POINT{0, 0}, 3600);
    EXPECT_EQ(p.GetPoint(0), (POINT{0, -10}));
    p.Move(3, 4);
    EXPECT_EQ(p.GetPoint(1), (POINT{3, 4}));

    // Both offsets of a point take part, each product rounded on its own.
    const struct { LONG angle; POINT expected; } turns[] = {
        {450, {13, 4}}, {-900, {9, 8}}, {2700, {9, 8}}, {-3600, {13, 6}}, {3700, {13, 5}},
    };
    // The offset from the centre is (3, 1). At 450 its products round to 2 and 1, so x is 10 + 2 +
    // 1 = 13 and y is 5 + 1 - 2 = 4. -900 and 2700 are the same turn, and 3700 acts as 100.
    for (const auto& t : turns) {
        const POINT pt{13, 6};
        FOPPolygon q(1, &pt);
        q.Rotate(POINT{10, 5}, t.angle);
        EXPECT_EQ(q.GetPoint(0), t.expected) << t.angle;
    }
    // A turn about a centre at the end of the coordinate range stops at that end.
    const POINT origin{0, 0};
    FOPPolygon far(1, &origin);
    far.Rotate(POINT{0, INT_MIN}, 1800);
    EXPECT_EQ(far.GetPoint(0), (POINT{0, INT_MIN}));
    // Half a turn would take x to twice INT_MAX and y from INT_MIN to one more than INT_MAX, so
    // both stop at INT_MAX.
    far.Rotate(POINT{INT_MAX, 0}, 1800);
    EXPECT_EQ(far.GetPoint(0), (POINT{INT_MAX, INT_MAX}));

    const POINT line[] = {{0, 0}, {10, 0}, {10, 30}};
    // The point halfway along the line, not the middle of its bounds: of the length 10 + 30 = 40
    // half is 20, which is 10 past the corner.
    EXPECT_EQ(FOPPolygon(3, line).GetMidPoint(), (POINT{10, 10}));
    const POINT up[] = {{0, 0}, {0, -40}};
    EXPECT_EQ(FOPPolygon(2, up).GetMidPoint(), (POINT{0, -20}));
}

TEST(FOPPolygon, ClipToRectangle)
{
    const POINT big[] = {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}};
    FOPPolygon p(4, big);
    p.Clip(FOPRect(0, 0, 100, 100), TRUE);
    const std::vector<POINT> out = PointsOf(p);
    ASSERT_FALSE(out.empty());
    for (std::size_t i = 0; i + 1 < out.size(); ++i) EXPECT_NE(out[i], out[i + 1]);
    // Compared as a set, so the test doesn't depend on the corner the clipped outline starts from
    // or on whether it repeats that corner at the end.
    const std::set<std::pair<LONG, LONG>> corners(
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    std::set<std::pair<LONG, LONG>> got;
    for (const POINT& q : out) got.insert({q.x, q.y});
    EXPECT_EQ(got, corners);
    EXPECT_FALSE(p.HasFlags());

    const POINT above[] = {{0, -50}, {100, -50}, {50, -20}};
    FOPPolygon a(3, above);
    a.Clip(FOPRect(0, 0, 100, 100), TRUE);
    // The triangle ends at y -20, above the rectangle's top at 0, so nothing is left of it.
    EXPECT_EQ(a.GetSize(), 0);

    const POINT through[] = {{-50, 50}, {150, 50}};
    FOPPolygon t(2, through);
    // FALSE clips the points as an open line: the result is the piece inside, with no edge back to
    // its start.
    t.Clip(FOPRect(0, 0, 100, 100), FALSE);
    EXPECT_EQ(PointsOf(t), (std::vector<POINT>{{0, 50}, {100, 50}}));

    // Products beyond 32 bits are rounded to the nearest crossing.
    const POINT far[] = {{-2000000000, 0}, {2000000000, 3}};
    FOPPolygon f(2, far);
    f.Clip(FOPRect(0, -10, 10, 10), FALSE);
    ASSERT_EQ(f.GetSize(), 2);
    // At x 0 the line is halfway between y 0 and 3, and 1.5 is rounded to 2.
    EXPECT_EQ(f.GetPoint(0), (POINT{0, 2}));
}

TEST(FOPPolygon, ArchiveRoundTripDropsFlags)
{
    const POINT pts[] = {{1, -2}, {300000, 4}, {-5, 6}};
    const BYTE flags[] = {1, 2, 0};
    FOPPolygon p(3, pts, flags);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { p.Serialize(ar); });
    // A count of four bytes and eight for each point make 28; the flags take no room because they
    // aren't written.
    EXPECT_EQ(bytes.size(), 4u + 3 * 8);
    FOPPolygon q;
    Load(bytes, [&](CArchive& ar) { q.Serialize(ar); });
    EXPECT_EQ(PointsOf(q), PointsOf(p));
    EXPECT_FALSE(q.HasFlags());
}

TEST(FOPPolygon, BadCountsAreArchiveErrors)
{
    // A count may be negative, very large or, as with 5, believable but more than the single point
    // that follows. The polygon must be empty after the exception.
    for (LONG n : {-1, 65521, 1 << 30, 5}) {
        std::vector<BYTE> bytes;
        PutLong(bytes, n);
        PutLong(bytes, 1);
        PutLong(bytes, 2);  // one point only
        FOPPolygon p;
        EXPECT_THROW(Load(bytes, [&](CArchive& ar) { p.Serialize(ar); }), CArchiveException) << n;
        EXPECT_EQ(p.GetSize(), 0);
    }
    // With 3 the first polygon reads as empty from the count 0, and the data ends where the second
    // should begin.
    for (LONG m : {-1, 16369, 3}) {
        std::vector<BYTE> bytes;
        PutLong(bytes, m);
        PutLong(bytes, 0);
        FOPPolyPolygon pp;
        EXPECT_THROW(Load(bytes, [&](CArchive& ar) { pp.Serialize(ar); }), CArchiveException) << m;
    }
}

TEST(FOPPolyPolygon, SharingLimitArchiveAndPointTest)
{
    const POINT a[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const POINT b[] = {{5, 5}, {20, 5}, {20, 20}, {5, 20}};
    FOPPolyPolygon pp;
    pp.Insert(FOPPolygon(4, a));
    // Index 0 puts b in front of a, so object 0 is b from here on.
    pp.Insert(FOPPolygon(4, b), 0);
    EXPECT_EQ(pp.GetObject(0).GetPoint(0), (POINT{5, 5}));
    FOPPolyPolygon copy(pp);
    EXPECT_TRUE(copy.IsSameData(pp));
    copy.Move(1, 1);
    EXPECT_FALSE(copy.IsSameData(pp));
    EXPECT_EQ(pp.GetObject(0).GetPoint(0), (POINT{5, 5}));
    EXPECT_EQ(pp.GetBoundRect(), FOPRect(0, 0, 20, 20));

    const struct { POINT p; int in; } cases[] = {
        {{2, 2}, 1},   {{7, 7}, 0},    {{15, 15}, 1}, {{10, 7}, 1}, {{5, 20}, 1}, {{30, 30}, 0}, {{20, 12}, 1},
    };
    // A point inside an odd number of polygons is in: (2, 2) lies in one square, (7, 7) in both
    // and so is out. Points on an outline count as in, such as the corner (5, 20), or (10, 7) on
    // the edge of a within b.
    for (const auto& c : cases) EXPECT_EQ(FOPointInPolyPolygon(pp, c.p), c.in) << c.p.x << "," << c.p.y;
    EXPECT_EQ(FOPointInPolyPolygon(FOPPolyPolygon(), POINT{0, 0}), 0);

    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { pp.Serialize(ar); });
    FOPPolyPolygon back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(PointsOf(back.GetObject(1)), PointsOf(pp.GetObject(1)));

    FOPPolyPolygon full(16, 16);
    const FOPPolygon one(4, a);
    for (int i = 0; i < FOP_MAX_POLYGONS; ++i) full.Insert(one);
    EXPECT_EQ(full.GetCount(), FOP_MAX_POLYGONS);
    // At the limit a further Insert is dropped without an error, so only the count tells a caller
    // that nothing was added.
    full.Insert(one);
    EXPECT_EQ(full.GetCount(), FOP_MAX_POLYGONS);
    full.Clear();
    EXPECT_EQ(full.GetCount(), 0);
}

}  // namespace
