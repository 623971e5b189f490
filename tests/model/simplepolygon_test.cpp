/*
 * Exercises the polygon classes through their public calls: small point lists go in, an edit,
 * merge, flattening, hit test or archive round trip runs, and the resulting points and flags are
 * compared exactly or within a narrow range. The helpers build a polygon from literals and read it
 * back through its accessors, so expectations do not depend on how it is stored. Many steps within
 * a test build on the polygon left by the step before, so inserting or reordering an edit changes
 * the counts and indices expected later. Archive tests work on byte vectors, hand-built for limits
 * and damage, stored by the class for round trips.
 */
#include "archive_util.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Flags may be left out: the list is padded with 0 up to the number of points, and surplus flags
// are cut off. The two arrays therefore have equal length when their raw pointers and the single
// count are passed on.
FOPSimplePolygon Poly(std::initializer_list<POINT> pts, std::initializer_list<BYTE> flags = {})
{
    const std::vector<POINT> p(pts);
    std::vector<BYTE> f(flags);
    f.resize(p.size(), 0);
    return FOPSimplePolygon(p.data(), f.data(), static_cast<LONG>(p.size()), FALSE);
}

std::vector<POINT> SimplePointsOf(const FOPSimplePolygon& p)
{
    std::vector<POINT> v;
    for (LONG i = 0; i < p.GetPointCount(); ++i) v.push_back(p.GetPoint(i));
    return v;
}

std::vector<BYTE> FlagsOf(const FOPSimplePolygon& p)
{
    std::vector<BYTE> v;
    for (LONG i = 0; i < p.GetPointCount(); ++i) v.push_back(p.GetFlag(i));
    return v;
}

// A stored polygon: count, points, flags.
std::vector<BYTE> StoredPolygon(LONG n, BYTE lastFlags = 0, int lastCount = 0)
{
    // The byte order is a count, then all points, then all flags, not point and flag interleaved.
    // Point i is (i, -i), so a point read from the wrong place shows up at once.
    std::vector<BYTE> v;
    PutLong(v, n);
    for (LONG i = 0; i < n; ++i) {
        PutLong(v, i);
        PutLong(v, -i);
    }
    // The last lastCount points take lastFlags and the others alternate 0 and 1. With n = 6 and
    // lastCount = 2, points 4 and 5 get lastFlags; with lastCount = 0 the condition never holds.
    for (LONG i = 0; i < n; ++i) v.push_back(i >= n - lastCount ? lastFlags : static_cast<BYTE>(i % 2));
    return v;
}

TEST(FOPSimplePolygon, EditingAndSharing)
{
    FOPSimplePolygon p;
    // Equal points are treated differently by each call. MoveTo appends even a duplicate, LineTo
    // drops a point equal to the last one, and CurveTo adds nothing when all three of its points
    // equal the last.
    p.MoveTo(POINT{0, 0});
    p.LineTo(POINT{0, 0});
    EXPECT_EQ(p.GetPointCount(), 1);
    p.MoveTo(POINT{0, 0});
    EXPECT_EQ(p.GetPointCount(), 2);
    p.CurveTo(POINT{0, 0}, POINT{0, 0}, POINT{0, 0});
    EXPECT_EQ(p.GetPointCount(), 2);
    // The curve starts at the existing last point, whose flag changes from 0 to 1. Two control
    // points with flag 2 and an end point with flag 0 follow, making five points in all.
    p.CurveTo(POINT{5, 5}, POINT{10, 5}, POINT{15, 0});
    EXPECT_EQ(FlagsOf(p), (std::vector<BYTE>{0, 1, 2, 2, 0}));
    EXPECT_TRUE(p.IsCurveJoint(1));
    EXPECT_TRUE(p.IsControlPoint(2));
    p.ClosePath();
    EXPECT_TRUE(p.IsClosed());

    // A copy shares the point data until one side is changed. Move on q must first give q its own
    // data, otherwise p's point 4 would move from (15, 0) to (16, 1) as well.
    FOPSimplePolygon q(p);
    EXPECT_TRUE(q.IsSameData(p));
    q.Move(1, 1);
    EXPECT_FALSE(q.IsSameData(p));
    EXPECT_EQ(p.GetPoint(4), (POINT{15, 0}));
    EXPECT_EQ(q.GetPoint(4), (POINT{16, 1}));
    EXPECT_FALSE(p == q);
    FOPSimplePolygon r(p);
    // Equality goes by content, so a move by zero leaves the two equal whether or not they still
    // share their data.
    r.Move(0, 0);
    EXPECT_TRUE(r == p);

    // Reading outside the range is allowed and gives a zero point or a zero flag; it does not grow
    // the polygon.
    EXPECT_EQ(p.GetPoint(99), (POINT{0, 0}));
    EXPECT_EQ(p.GetFlag(-1), 0);
    // A range that runs past the end is refused as a whole, not shortened: 4 + 5 = 9 exceeds the 6
    // points left after ClosePath repeated the first one.
    p.RemovePoints(4, 5);  // past the end: nothing
    EXPECT_EQ(p.GetPointCount(), 6);
    p.RemovePoints(1, 3);
    EXPECT_EQ(SimplePointsOf(p), (std::vector<POINT>{{0, 0}, {15, 0}, {0, 0}}));
    // An index beyond the end appends, so the new point lands at index 3 with the flag passed in.
    p.Insert(0xFFFF, POINT{7, 7}, 3);
    EXPECT_EQ(p.GetPoint(3), (POINT{7, 7}));
    EXPECT_EQ(p.GetFlag(3), 3);
    // Unlike GetPoint, access for writing grows the polygon to include the index: 4 points become
    // 11.
    p.GetPointForWrite(10) = POINT{1, 2};
    EXPECT_EQ(p.GetPointCount(), 11);
    EXPECT_EQ(p.GetPoint(10), (POINT{1, 2}));
    p.SetPointCount(2);
    EXPECT_EQ(p.GetPointCount(), 2);
    FOPSimplePolygon empty;
    // A curve needs a start point already in the polygon; on an empty one the call adds nothing.
    empty.CurveTo(POINT{1, 1}, POINT{2, 2}, POINT{3, 3});
    EXPECT_EQ(empty.GetPointCount(), 0);
    EXPECT_FALSE(empty.IsClosed());
}

TEST(FOPSimplePolygon, JointsAndDistortion)
{
    // The arguments of the joint calls are the indices of the centre and its two neighbours a and
    // b. With flag 1 on the centre, b is turned onto the line from a through the centre but keeps
    // its distance: sqrt(10² + 5²) is about 11.18, so b lands at x = 10 + 11 = 21. With flag 0, as
    // in the next case, b takes a's distance of 10 and lands at 20.
    FOPSimplePolygon s = Poly({{0, 0}, {10, 0}, {20, 5}}, {2, 1, 2});
    s.SmoothJoint(1, 0, 2);
    EXPECT_EQ(s.GetPoint(2), (POINT{21, 0}));  // opposite a, at b's own distance

    FOPSimplePolygon m = Poly({{0, 0}, {10, 0}, {20, 5}}, {2, 0, 2});
    m.SmoothJoint(1, 0, 2);
    EXPECT_EQ(m.GetPoint(2), (POINT{20, 0}));  // mirror image of a

    // Both neighbours move here, onto a line through the centre parallel to the one that joined
    // them. That line was horizontal, so both take y = 10, and flag 3 makes their distances from
    // the centre equal.
    FOPSimplePolygon y = Poly({{0, 0}, {10, 10}, {30, 0}}, {2, 3, 2});
    y.SymmetricJoint(1, 0, 2);
    EXPECT_EQ(y.GetPoint(0).y, 10);
    EXPECT_EQ(y.GetPoint(2).y, 10);
    EXPECT_EQ(y.GetPoint(1).x - y.GetPoint(0).x, y.GetPoint(2).x - y.GetPoint(1).x);

    // Joints far apart: the differences leave the int range, the results stay exact or saturate.
    struct FarJoint {
        bool symmetric;
        std::vector<POINT> pts;
        std::vector<BYTE> flags;
        std::vector<POINT> expected;
    };
    // In the first row a lies 2500000000 from the centre, more than an int holds, while b keeps
    // its distance of 500000000 and ends at 2000000000. In the second the mirror image would be at
    // 4000000000 and is held at INT_MAX. In the last the line runs at 45 degrees, so each
    // neighbour is offset by 1000000000 / sqrt(2) = 707106781, and only b's x saturates.
    const FarJoint far[] = {
        {false, {{-1000000000, 0}, {1500000000, 0}, {1500000000, 500000000}}, {2, 1, 2},
         {{-1000000000, 0}, {1500000000, 0}, {2000000000, 0}}},
        {false, {{-1000000000, 0}, {1500000000, 0}, {0, 0}}, {2, 0, 2},
         {{-1000000000, 0}, {1500000000, 0}, {INT_MAX, 0}}},
        {true, {{1000000000, 0}, {2000000000, 0}, {2000000000, 1000000000}}, {2, 1, 2},
         {{1292893219, -707106781}, {2000000000, 0}, {INT_MAX, 707106781}}},
    };
    for (const FarJoint& row : far) {
        FOPSimplePolygon f = Poly({row.pts[0], row.pts[1], row.pts[2]}, {row.flags[0], row.flags[1], row.flags[2]});
        if (row.symmetric)
            f.SymmetricJoint(1, 0, 2);
        else
            f.SmoothJoint(1, 0, 2);
        EXPECT_EQ(SimplePointsOf(f), row.expected) << row.symmetric;
    }

    FOPSimplePolygon t = Poly({{0, 0}, {5, 5}, {5, 0}});
    // The corners go round the target from the top left, in the order top right, bottom right,
    // bottom left. Swapping the last two would twist the mapping.
    const POINT quad[] = {{100, 100}, {120, 100}, {120, 120}, {100, 120}};
    t.Transform(FOPRect(0, 0, 9, 9), quad);  // inclusive extent 10: (5, 5) is the middle
    EXPECT_EQ(SimplePointsOf(t), (std::vector<POINT>{{100, 100}, {110, 110}, {110, 100}}));
    // Scaling is about the origin, not the polygon's centre: (110, 110) becomes (55, -55).
    t.Scale(0.5, -0.5);
    EXPECT_EQ(t.GetPoint(1), (POINT{55, -55}));
}

TEST(FOPSimplePolygon, PointsNearAndMerge)
{
    // The order of the arguments matters: a second point 2 to the right of the first is not near,
    // while one 2 to the left is.
    EXPECT_FALSE(FOPPointsNear(POINT{10, 10}, POINT{12, 10}));
    EXPECT_TRUE(FOPPointsNear(POINT{10, 10}, POINT{8, 11}));

    // Points within reach are joined into one. When the other polygon is added after this one's
    // end, its own point (10, 1) replaces (10, 0); when it goes before the start, as in the next
    // case, this polygon's (0, 0) stays.
    FOPSimplePolygon a = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(a.Merge(Poly({{10, 1}, {20, 0}})));
    EXPECT_EQ(SimplePointsOf(a), (std::vector<POINT>{{0, 0}, {10, 1}, {20, 0}}));

    FOPSimplePolygon b = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(b.Merge(Poly({{20, 0}, {0, 1}})));
    EXPECT_EQ(SimplePointsOf(b), (std::vector<POINT>{{20, 0}, {0, 0}, {10, 0}}));

    // Both polygons start at the junction, so the other is reversed before it goes in front. Its
    // flags are reversed with its points, which keeps the control point between its neighbours.
    FOPSimplePolygon c = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(c.Merge(Poly({{1, 1}, {-20, 5}, {-30, 0}}, {1, 2, 0})));
    EXPECT_EQ(SimplePointsOf(c), (std::vector<POINT>{{-30, 0}, {-20, 5}, {0, 0}, {10, 0}}));
    EXPECT_EQ(c.GetFlag(2), 1);  // the junction keeps the other's flag

    // The other's last point touches: in order before this start, or reversed after this end.
    FOPSimplePolygon before = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(before.Merge(Poly({{-20, 0}, {-10, 5}, {1, 1}}, {0, 3, 1})));
    EXPECT_EQ(SimplePointsOf(before), (std::vector<POINT>{{-20, 0}, {-10, 5}, {0, 0}, {10, 0}}));
    EXPECT_EQ(FlagsOf(before), (std::vector<BYTE>{0, 3, 1, 0}));
    FOPSimplePolygon after = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(after.Merge(Poly({{30, 0}, {20, 5}, {11, 1}}, {2, 3, 1})));
    EXPECT_EQ(SimplePointsOf(after), (std::vector<POINT>{{0, 0}, {11, 1}, {20, 5}, {30, 0}}));
    EXPECT_EQ(FlagsOf(after), (std::vector<BYTE>{0, 1, 3, 2}));

    // The ends (0, 0) and (0, 1) are near enough to count as closed, and a closed polygon has no
    // free end to merge at.
    FOPSimplePolygon closed = Poly({{0, 0}, {10, 0}, {0, 1}});
    EXPECT_FALSE(closed.Merge(Poly({{0, 0}, {-10, 0}})));
    FOPSimplePolygon d = Poly({{0, 0}, {10, 0}});
    EXPECT_FALSE(d.Merge(Poly({{50, 50}, {60, 60}})));
    EXPECT_FALSE(d.Merge(Poly({{10, 0}, {20, 0}, {10, 1}})));  // the other is closed
    EXPECT_TRUE(d.ConnectsPoints(POINT{0, 0}, POINT{10, 0}) == FALSE);  // two points only
    FOPSimplePolygon e = Poly({{0, 0}, {5, 5}, {10, 0}});
    // The two ends may be given in either order; here the first argument matches the last point.
    EXPECT_TRUE(e.ConnectsPoints(POINT{10, 1}, POINT{1, 0}));
    EXPECT_TRUE(e.EndsNear(POINT{11, 0}));
    // The four points are taken as one curve. The junction gets flag 1, the two middle points
    // become control points, and the shared end is stored once: 3 + 4 - 1 = 6 points.
    const std::vector<POINT> more{{10, 0}, {20, 0}, {30, 0}, {40, 0}};
    EXPECT_TRUE(e.MergePointList(more));
    EXPECT_EQ(FlagsOf(e), (std::vector<BYTE>{0, 0, 1, 2, 2, 0}));
}

TEST(FOPSimplePolygon, FlatteningAndCounting)
{
    const FOPSimplePolygon curve = Poly({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {1, 2, 2, 0});
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, curve);
    // By default this curve is cut into 10 steps, giving 11 points with the start. Point 5 is the
    // curve at its middle: x = (3 * 100 + 100) / 8 = 50 and y = (3 * 100 + 3 * 100) / 8 = 75.
    ASSERT_EQ(flat.GetSize(), 11);
    EXPECT_EQ(flat.GetPoint(0), (POINT{0, 0}));
    EXPECT_EQ(flat.GetPoint(5), (POINT{50, 75}));
    EXPECT_EQ(flat.GetPoint(10), (POINT{100, 0}));

    // The straight parts add one point each and the curve's start is not repeated: 2 + 10 + 1 =
    // 13.
    const FOPSimplePolygon mixed = Poly({{-10, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}, {200, 0}}, {0, 1, 2, 2, 0, 0});
    FOPFlattenBezierPolygon(flat, mixed);
    EXPECT_EQ(flat.GetSize(), 13);
    EXPECT_EQ(flat.GetPoint(12), (POINT{200, 0}));
    // Only the presence of the device matters to this call, as a plain int stands in for it. The
    // step count is then 200 / 25 + 4 = 12; with an explicit length of 50 it is 200 / 50 + 4 = 8.
    int device = 0;
    FOPFlattenBezierPolygon(flat, curve, &device, 0);
    EXPECT_EQ(flat.GetSize(), 1 + 200 / 25 + 4);
    FOPFlattenBezierPolygon(flat, curve, nullptr, 50);
    EXPECT_EQ(flat.GetSize(), 1 + 200 / 50 + 4);
    FOPFlattenBezierPolygon(flat, FOPSimplePolygon());
    EXPECT_EQ(flat.GetSize(), 0);

    // A long curve takes at most 1024 steps; a curve past the output's room gets what remains
    // and still ends at its end point.
    const FOPSimplePolygon wide = Poly({{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}}, {1, 2, 2, 0});
    FOPFlattenBezierPolygon(flat, wide, nullptr, 1);
    ASSERT_EQ(flat.GetSize(), 1025);
    EXPECT_EQ(flat.GetPoint(512), (POINT{50000, 75000}));
    EXPECT_EQ(flat.GetPoint(1024), (POINT{100000, 0}));
    // The polygon holds one point less than the maximum, its last four forming a curve. The line
    // points and the curve's start fill all but 4 places, so the curve gets 4 steps instead of its
    // usual 10.
    FOPSimplePolygon full;
    for (LONG i = 0; i < FOP_MAX_POLYGON_POINTS - 5; ++i) full.MoveTo(POINT{0, i});
    for (const POINT& pt : {POINT{0, 0}, POINT{0, 100}, POINT{100, 100}, POINT{100, 0}}) full.MoveTo(pt);
    full.SetFlag(FOP_MAX_POLYGON_POINTS - 5, FOP_POINT_JOINT);
    full.SetFlag(FOP_MAX_POLYGON_POINTS - 4, FOP_POINT_CONTROL);
    full.SetFlag(FOP_MAX_POLYGON_POINTS - 3, FOP_POINT_CONTROL);
    FOPFlattenBezierPolygon(flat, full);
    ASSERT_EQ(flat.GetSize(), FOP_MAX_POLYGON_POINTS);
    EXPECT_EQ(flat.GetPoint(FOP_MAX_POLYGON_POINTS - 5), (POINT{0, 0}));
    EXPECT_EQ(flat.GetPoint(FOP_MAX_POLYGON_POINTS - 1), (POINT{100, 0}));

    // The total is added to, not reset, and it goes on counting after the limit is met: the call
    // returns index 2, yet the total still grows by all 13 points.
    LONG total = 5;
    EXPECT_EQ(FOPCountFlattenedPoints(mixed, total, 9), 2);  // 5 + 1 + 1 + 3 reaches 9 after point 2
    EXPECT_EQ(total, 5 + 13);
    LONG t2 = 0;
    EXPECT_EQ(FOPCountFlattenedPoints(Poly({{1, 1}}), t2, 1), -1);
    EXPECT_EQ(t2, 1);
}

TEST(FOPSimplePolygon, BezierAwareBounds)
{
    // Control points far above the chord: the curve reaches 3/4 of their height.
    const FOPSimplePolygon curve = Poly({{0, 0}, {0, -400}, {100, -400}, {100, 0}}, {1, 2, 2, 0});
    const FOPRect b = curve.GetBoundRect();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 100);
    EXPECT_EQ(b.bottom, 0);
    // The range of 5 units leaves room for bounds taken from points on the curve, which may miss
    // the exact peak at -300 but cannot pass it.
    EXPECT_LE(b.top, -295);
    EXPECT_GE(b.top, -300);
    EXPECT_EQ(Poly({{3, 4}, {-1, 9}}).GetBoundRect(), FOPRect(-1, 4, 3, 9));
    EXPECT_TRUE(FOPSimplePolygon().GetBoundRect().IsEmpty());
}

TEST(FOPSimplePolygon, HitTestFindsTheSegment)
{
    // The segment reported is the index of its starting point, and a curve counts as one segment.
    // The point (146, 122) lies on the curve at about t = 0.3, some 22 units from the straight
    // line between its ends, so testing that line alone would miss it.
    const FOPSimplePolygon p = Poly({{0, 0}, {100, 0}, {100, 100}, {150, 150}, {200, 100}, {300, 100}}, {0, 0, 1, 2, 2, 0});
    LONG seg = -1;
    EXPECT_TRUE(p.HitTest(POINT{50, 5}, seg, 3));
    EXPECT_EQ(seg, 0);
    EXPECT_TRUE(p.HitTest(POINT{102, 50}, seg, 3));
    EXPECT_EQ(seg, 1);
    EXPECT_TRUE(p.HitTest(POINT{146, 122}, seg, 3));  // on the curve
    EXPECT_EQ(seg, 2);
    EXPECT_FALSE(p.HitTest(POINT{150, 60}, seg, 3));
    EXPECT_FALSE(FOPSimplePolygon().HitTest(POINT{0, 0}, seg, 3));
}

TEST(FOPSimplePolygon, ArchiveLimitsAndTrailingControlPoints)
{
    // More points are stored than a polygon may hold. The first 65520 are kept, but the surplus
    // points and flags must still be read, or the value behind them would come out wrong.
    std::vector<BYTE> bytes = StoredPolygon(70000);
    PutLong(bytes, 12345);  // what follows the polygon
    FOPSimplePolygon p;
    LONG after = 0;
    Load(bytes, [&](CArchive& ar) {
        p.Serialize(ar);
        ar >> after;
    });
    EXPECT_EQ(p.GetPointCount(), FOP_MAX_POLYGON_POINTS);
    EXPECT_EQ(p.GetPoint(65519), (POINT{65519, -65519}));
    EXPECT_EQ(p.GetFlag(65519), 1);
    EXPECT_EQ(after, 12345);

    // Control points at the end have no end point to lead to, so loading drops them: 6 points
    // become 4.
    FOPSimplePolygon t;
    Load(StoredPolygon(6, FOP_POINT_CONTROL, 2), [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_EQ(t.GetPointCount(), 4);

    const FOPSimplePolygon src = Poly({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {1, 2, 2, 0});
    const std::vector<BYTE> stored = Store([&](CArchive& ar) { const_cast<FOPSimplePolygon&>(src).Serialize(ar); });
    // The count takes 4 bytes, and each point 9: two 4-byte coordinates and one flag byte.
    EXPECT_EQ(stored.size(), 4u + 4 * 9);
    FOPSimplePolygon back;
    Load(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == src);

    const std::vector<BYTE> flagsOnly = Store([&](CArchive& ar) { const_cast<FOPSimplePolygon&>(src).SerializeFlags(ar); });
    EXPECT_EQ(flagsOnly.size(), 4u + 4);
    // The stored flags set the size. The two existing points stay as they are and two zero points
    // are added to match four flags.
    FOPSimplePolygon shape = Poly({{9, 9}, {8, 8}});
    Load(flagsOnly, [&](CArchive& ar) { shape.SerializeFlags(ar); });
    EXPECT_EQ(SimplePointsOf(shape), (std::vector<POINT>{{9, 9}, {8, 8}, {0, 0}, {0, 0}}));
    EXPECT_EQ(FlagsOf(shape), (std::vector<BYTE>{1, 2, 2, 0}));

    // A negative count, a huge count and a count of 7 with only 4 bytes behind it must all raise
    // an archive exception. After Serialize fails, the polygon must still have its one old point.
    for (LONG n : {-1, 1 << 30, 7}) {
        std::vector<BYTE> bad;
        PutLong(bad, n);
        PutLong(bad, 0);
        FOPSimplePolygon q = Poly({{1, 1}});
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { q.Serialize(ar); }), CArchiveException) << n;
        EXPECT_EQ(q.GetPointCount(), 1);
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { q.SerializeFlags(ar); }), CArchiveException) << n;
    }
}

TEST(FOPSimplePolygon, RoundedRectangleAndArcOutlines)
{
    const FOPSimplePolygon rr(FOPRect(0, 0, 100, 50), 10, 10);
    // Each corner is a curve of 4 points and the first point is repeated at the end: 4 * 4 + 1 =
    // 17. With one radius 0 only the corners and the repeat remain, which makes 5.
    ASSERT_EQ(rr.GetPointCount(), 17);
    EXPECT_EQ(rr.GetPoint(0), (POINT{0, 10}));
    EXPECT_EQ(rr.GetPoint(16), (POINT{0, 10}));
    EXPECT_EQ(rr.GetPoint(3), (POINT{10, 0}));
    EXPECT_EQ(rr.GetPoint(4), (POINT{90, 0}));
    EXPECT_EQ(rr.GetPoint(7), (POINT{100, 10}));
    EXPECT_EQ(rr.GetFlag(0), 1);
    EXPECT_EQ(rr.GetFlag(1), 2);
    EXPECT_EQ(FOPSimplePolygon(FOPRect(0, 0, 100, 50), 0, 10).GetPointCount(), 5);

    // Angles are in tenths of a degree. An arc is split at each multiple of 900, every piece adds
    // 3 points to the first one, and a pie adds its centre. From 450 to 4050 is one full turn, but
    // it touches five pieces: 5 * 3 + 1 = 16.
    const struct { LONG start, end; BOOL pie; LONG count; } arcs[] = {
        {0, 3600, FALSE, 13}, {0, 900, FALSE, 4}, {0, 900, TRUE, 5}, {450, 1350, FALSE, 7}, {450, 4050, FALSE, 16},
        {2700, 900, FALSE, 7},   // across angle 0
        {1800, 3700, FALSE, 10}, // an end past the full turn wraps to 100
    };
    for (const auto& a : arcs) {
        const FOPSimplePolygon p(POINT{0, 0}, 100, 100, a.start, a.end, a.pie);
        EXPECT_EQ(p.GetPointCount(), a.count) << a.start << " " << a.end;
    }
    const FOPSimplePolygon full(POINT{0, 0}, 100, 50, 0, 3600, FALSE);
    EXPECT_EQ(full.GetPoint(0), full.GetPoint(12));
    EXPECT_EQ(full.GetFlag(0), 1);
    EXPECT_EQ(full.GetFlag(12), 1);
    // Angles grow upwards on the screen, where y is negative: 900 lies at the top, on the vertical
    // radius of 50.
    EXPECT_EQ(full.GetPoint(3), (POINT{0, -50}));
    const FOPSimplePolygon pie(POINT{5, 6}, 100, 100, 0, 900, TRUE);
    EXPECT_EQ(pie.GetPoint(4), (POINT{5, 6}));
    const FOPSimplePolygon half(POINT{0, 0}, 100, 100, 450, 1350, FALSE);
    EXPECT_EQ(half.GetPoint(3), (POINT{0, -100}));  // the two halves meet at the top
    EXPECT_EQ(half.GetFlag(3), 1);
    EXPECT_NEAR(half.GetPoint(0).x, 70, 1);
    EXPECT_NEAR(half.GetPoint(0).y, -70, 1);
    const FOPSimplePolygon wrapped(POINT{0, 0}, 100, 100, 1800, 3700, FALSE);
    EXPECT_EQ(wrapped.GetPoint(0), (POINT{-100, 0}));
    EXPECT_EQ(wrapped.GetPoint(6), (POINT{100, 0}));
    EXPECT_EQ(wrapped.GetFlag(6), 1);
    EXPECT_EQ(wrapped.GetPoint(9), (POINT{98, -17}));  // 10 degrees above the right

    // Built from a rectangle the horizontal radius is negative: angle 0 lies at the left and the
    // outline runs clockwise on the screen, up to the top at 900.
    FOPSimpleCompositePolygon inRect;
    inRect.AddArcInRect(RECT{0, 0, 100, 100}, 0, 900);
    inRect.AddPieInRect(RECT{0, 0, 100, 100}, 0, 900);
    ASSERT_EQ(inRect.GetCount(), 2);
    const FOPSimplePolygon& arc = *inRect.GetObject(0);
    ASSERT_EQ(arc.GetPointCount(), 4);
    EXPECT_EQ(arc.GetPoint(0), (POINT{0, 50}));
    EXPECT_EQ(arc.GetPoint(1), (POINT{0, 23}));
    EXPECT_EQ(arc.GetPoint(3), (POINT{50, 0}));
    const FOPSimplePolygon& piece = *inRect.GetObject(1);
    ASSERT_EQ(piece.GetPointCount(), 5);
    EXPECT_EQ(piece.GetPoint(3), (POINT{50, 0}));
    EXPECT_EQ(piece.GetPoint(4), (POINT{50, 50}));
}

TEST(FOPSimpleCompositePolygon, OutlinesSharingAndStorage)
{
    FOPSimpleCompositePolygon c;
    c.AddEllipse(RECT{0, 0, 100, 100});
    ASSERT_EQ(c.GetCount(), 1);
    const FOPSimplePolygon* e = c.GetObject(0);
    ASSERT_EQ(e->GetPointCount(), 17);
    EXPECT_EQ(e->GetPoint(0), (POINT{0, 50}));
    EXPECT_EQ(e->GetPoint(4), (POINT{50, 0}));
    EXPECT_EQ(e->GetPoint(8), (POINT{100, 50}));
    EXPECT_EQ(e->GetPoint(12), (POINT{50, 100}));
    EXPECT_EQ(c.GetBoundRect(), FOPRect(0, 0, 100, 100));
    EXPECT_EQ(c.GetObject(1), nullptr);

    const POINT tri[] = {{0, 0}, {10, 0}, {5, 5}};
    // AddPolygon closes the outline by repeating the first point, so 3 points are stored as 4.
    c.AddPolygon(tri, 3);
    c.AddRect(RECT{1, 2, 3, 4});
    EXPECT_EQ(c.GetObject(1)->GetPointCount(), 4);
    EXPECT_FALSE(c.IsClosed());  // the rectangle is not closed
    FOPSimpleCompositePolygon copy(c);
    EXPECT_TRUE(copy.IsSameData(c));
    // Moving the copy must not reach the polygons it shares with c: point 1 becomes (15, 0) in the
    // copy and stays (10, 0) in c.
    copy.Move(5, 0);
    EXPECT_FALSE(copy.IsSameData(c));
    EXPECT_EQ(c.GetObject(1)->GetPoint(1), (POINT{10, 0}));
    EXPECT_EQ(copy.GetObject(1)->GetPoint(1), (POINT{15, 0}));
    const FOPSimplePolygon removed = copy.Remove(0);
    EXPECT_EQ(removed.GetPointCount(), 17);
    EXPECT_EQ(copy.GetCount(), 2);
    // Removing at an index that does not exist returns an empty polygon.
    EXPECT_EQ(copy.Remove(9).GetPointCount(), 0);

    // Inserting shares each polygon; clearing a shared composite leaves its sharers whole.
    FOPSimpleCompositePolygon parts;
    // Index 0 puts a polygon in front and an index past the end appends it, so parts holds 2, 1,
    // 3. InsertAll keeps that order ahead of the 9 already in joined.
    parts.Insert(Poly({{1, 1}}));
    parts.Insert(Poly({{2, 2}}), 0);
    parts.Insert(Poly({{3, 3}}), 50);
    FOPSimpleCompositePolygon joined;
    joined.Insert(Poly({{9, 9}}));
    joined.InsertAll(parts, 0);
    ASSERT_EQ(joined.GetCount(), 4);
    EXPECT_TRUE(joined.GetObject(0)->IsSameData(*parts.GetObject(0)));
    std::vector<POINT> firsts;
    for (LONG i = 0; i < joined.GetCount(); ++i) firsts.push_back(joined.GetObject(i)->GetPoint(0));
    EXPECT_EQ(firsts, (std::vector<POINT>{{2, 2}, {1, 1}, {3, 3}, {9, 9}}));
    const FOPSimplePolygon replaced = joined.Replace(Poly({{8, 8}}), 3);
    EXPECT_EQ(replaced.GetPoint(0), (POINT{9, 9}));
    EXPECT_EQ(joined.GetObject(3)->GetPoint(0), (POINT{8, 8}));
    FOPSimpleCompositePolygon sharer(joined);
    sharer.Clear();
    EXPECT_EQ(sharer.GetCount(), 0);
    ASSERT_EQ(joined.GetCount(), 4);
    EXPECT_EQ(joined.GetObject(3)->GetPoint(0), (POINT{8, 8}));

    LONG poly = -1, seg = -1;
    EXPECT_TRUE(c.FindHit(POINT{5, 1}, poly, seg, 3));
    EXPECT_EQ(poly, 1);
    EXPECT_EQ(seg, 0);

    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { c.Serialize(ar); });
    FOPSimpleCompositePolygon back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == c);
    const std::vector<BYTE> ex = Store([&](CArchive& ar) { c.SerializeEx(ar); });
    FOPSimpleCompositePolygon flags;
    Load(ex, [&](CArchive& ar) { flags.SerializeEx(ar); });
    ASSERT_EQ(flags.GetCount(), 3);
    EXPECT_EQ(flags.GetObject(0)->GetFlag(0), 1);
}

TEST(FOPSimpleCompositePolygon, ArchiveKeepsAtMost65520Points)
{
    // The limit applies to the whole composite, not to each polygon: the first keeps 40000 points,
    // the second the remaining 25520, and the third is read but not kept.
    std::vector<BYTE> bytes;
    PutLong(bytes, 3);
    for (int i = 0; i < 3; ++i) {
        const std::vector<BYTE> p = StoredPolygon(40000);
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    PutLong(bytes, 777);
    FOPSimpleCompositePolygon c;
    LONG after = 0;
    Load(bytes, [&](CArchive& ar) {
        c.Serialize(ar);
        ar >> after;
    });
    ASSERT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.GetObject(0)->GetPointCount(), 40000);
    EXPECT_EQ(c.GetObject(1)->GetPointCount(), 25520);
    EXPECT_EQ(after, 777);

    // With nothing behind the count, both values must fail before the old content is touched, so
    // the line added earlier survives.
    for (LONG m : {-5, 1 << 28}) {
        std::vector<BYTE> bad;
        PutLong(bad, m);
        FOPSimpleCompositePolygon d;
        d.AddLine(POINT{0, 0}, POINT{1, 1});
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { d.Serialize(ar); }), CArchiveException) << m;
        EXPECT_EQ(d.GetCount(), 1);
    }
}

}  // namespace
