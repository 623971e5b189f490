// Shear, scale, bend, outline segments, joining and point types of the kit's polygons.
#include "geom/fogeom.h"
#include "geom/foxform.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fopolytransform.h"
#include "page/fofraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

FOPSimplePolygon SimplePoly(std::vector<POINT> pts, std::vector<BYTE> flags = {})
{
    flags.resize(pts.size(), 0);
    return FOPSimplePolygon(pts.data(), flags.data(), static_cast<LONG>(pts.size()), FALSE);
}

std::vector<POINT> PointsOf(const FOPSimplePolygon& p)
{
    std::vector<POINT> out;
    for (LONG i = 0; i < p.GetPointCount(); ++i) out.push_back(p.GetPoint(i));
    return out;
}

TEST(PolygonShear, PointsOnTheOriginsAxisStay)
{
    const POINT o{10, 10};
    POINT p{10, 50};
    FOShearPoint(p, o, 0.5, true);
    EXPECT_EQ(p, (POINT{10, 50}));
    p = POINT{30, 50};
    FOShearPoint(p, o, 0.5, true);
    EXPECT_EQ(p, (POINT{30, 40}));
    p = POINT{50, 10};
    FOShearPoint(p, o, 0.5, false);
    EXPECT_EQ(p, (POINT{50, 10}));
    p = POINT{50, 15};
    FOShearPoint(p, o, 0.5, false);
    EXPECT_EQ(p, (POINT{47, 15}));  // 2.5 rounded away from zero

    FOPSimpleCompositePolygon polygons;
    polygons.Insert(SimplePoly({{0, 0}, {4, 0}}));
    polygons.Insert(SimplePoly({{0, 2}, {4, 4}}));
    FOShearCompositePolygon(polygons, POINT{0, 0}, 1.0, true);
    EXPECT_EQ(PointsOf(*polygons.GetObject(0)), (std::vector<POINT>{{0, 0}, {4, -4}}));
    EXPECT_EQ(PointsOf(*polygons.GetObject(1)), (std::vector<POINT>{{0, 2}, {4, 0}}));
}

TEST(PolygonScale, TwoFractionsAboutAnOrigin)
{
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(SimplePoly({{10, 10}, {30, 10}, {30, 50}}));
    FOMapCompositePolygon(polygons, POINT{10, 10}, FOFraction(3, 2), FOFraction(1, 4));
    EXPECT_EQ(PointsOf(*polygons.GetObject(0)), (std::vector<POINT>{{10, 10}, {40, 10}, {40, 20}}));
}

TEST(PolygonBend, RotateBendsOffsetsIntoAngles)
{
    const POINT q{100, 100};
    const SIZE size{80, 60};
    // Axis flag set: the point drops onto the anchor's row, then turns by offset / cy.
    POINT p{60, 130};
    double s = 0, c = 0;
    const double f = FOBendPointRotate(p, nullptr, nullptr, q, size, s, c, true);
    EXPECT_DOUBLE_EQ(f, 0.5);
    EXPECT_DOUBLE_EQ(s, std::sin(0.5));
    EXPECT_EQ(p, (POINT{FORound(100 - 40 * std::cos(0.5)), FORound(100 + 40 * std::sin(0.5))}));
    EXPECT_NEAR(FODistance(p.x, p.y, q.x, q.y), 40, 1);

    // Flag clear: the column of the anchor, turned by (q.x - x) / cx.
    POINT r{60, 70};
    FOBendPointRotate(r, nullptr, nullptr, q, size, s, c, false);
    EXPECT_NEAR(FODistance(r.x, r.y, q.x, q.y), 30, 1);
    POINT ref{100, 70};
    FORotatePoint(ref, q, std::sin(0.5), std::cos(0.5));
    EXPECT_EQ(r, ref);

    // A zero size does not bend.
    POINT z{60, 130};
    EXPECT_EQ(FOBendFraction(z, q, SIZE{0, 0}, true), 0);
    EXPECT_EQ(z, (POINT{60, 130}));
}

TEST(PolygonBend, ControlPointsTravelWithTheirJoint)
{
    // A cubic segment: the joints bend, each control point with the joint next to it.
    FOPSimplePolygon poly = SimplePoly({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {0, 2, 2, 0});
    FOPSimplePolygon plain = SimplePoly({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    FOBendSimplePolygonRotate(poly, POINT{-50, 100}, SIZE{100, 100}, false);
    FOBendSimplePolygonRotate(plain, POINT{-50, 100}, SIZE{100, 100}, false);
    // Points of radius 100 round (-50, 100) at the bend angles of their x.
    for (LONG i = 0; i < 4; ++i) {
        const POINT p = plain.GetPoint(i);
        EXPECT_NEAR(FODistance(p.x, p.y, -50, 100), 100, 1) << i;
    }
    EXPECT_EQ(poly.GetPoint(0), plain.GetPoint(0));
    EXPECT_EQ(poly.GetPoint(3), plain.GetPoint(3));
    EXPECT_NE(poly.GetPoint(1), (POINT{10, 0})) << "the control point after the first joint moved with it";
    EXPECT_NE(poly.GetPoint(2), (POINT{20, 0})) << "the control point before the last joint moved with it";
    EXPECT_EQ(poly.GetFlag(1), 2);
}

TEST(PolygonBend, ControlPointsKeepTheirDistanceAlongTheBentAxis)
{
    const POINT q{100, 100};
    const SIZE size{80, 60};
    double s = 0, c = 0;
    // Flag set: the control's y becomes q.y + (its offset from the joint's y) / cx * (q.x - its x),
    // 100 + 10 / 80 * 30 rounded, before it turns with the joint.
    POINT p{60, 130}, after{70, 140};
    FOBendPointRotate(p, nullptr, &after, q, size, s, c, true);
    POINT ref{70, 104};
    FORotatePoint(ref, q, std::sin(0.5), std::cos(0.5));
    EXPECT_EQ(after, ref);
    // Flag clear: the control's x becomes q.x + (q.y - its y) / cy * (its x - the joint's x),
    // 100 + 20 / 60 * 10 rounded.
    POINT r{60, 70}, before{70, 80};
    FOBendPointRotate(r, &before, nullptr, q, size, s, c, false);
    POINT ref2{103, 80};
    FORotatePoint(ref2, q, std::sin(0.5), std::cos(0.5));
    EXPECT_EQ(before, ref2);
}

TEST(PolygonBend, EachControlPointBendsOnceWithTheJointThatTakesItFirst)
{
    // A control point between two joints goes with the joint before it only; a pair of control
    // points splits between the joints on either side.
    const std::vector<POINT> pts = {{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 5}, {50, 0}};
    FOPSimplePolygon poly = SimplePoly(pts, {0, 2, 1, 2, 2, 0});
    const POINT q{-50, 100};
    const SIZE size{100, 100};
    FOBendSimplePolygonRotate(poly, q, size, false);
    std::vector<POINT> expected = pts;
    double s = 0, c = 0;
    FOBendPointRotate(expected[0], nullptr, &expected[1], q, size, s, c, false);
    FOBendPointRotate(expected[2], nullptr, &expected[3], q, size, s, c, false);
    FOBendPointRotate(expected[5], &expected[4], nullptr, q, size, s, c, false);
    EXPECT_EQ(PointsOf(poly), expected);
}

TEST(PolygonBend, SlantKeepsTheOffsetsAlongTheOtherAxis)
{
    const POINT q{0, 0};
    const SIZE size{50, 100};
    double s = 0, c = 0;
    // Flag clear: every point goes to distance cy above the anchor, turns by its x offset,
    // and its former height above that line is added back.
    POINT p{0, -100};
    FOBendPointSlant(p, nullptr, nullptr, q, size, s, c, false);
    EXPECT_EQ(p, (POINT{0, -100}));
    POINT p2{0, -90};
    FOBendPointSlant(p2, nullptr, nullptr, q, size, s, c, false);
    EXPECT_EQ(p2, (POINT{0, -90}));
    POINT p3{-25, -100};
    FOBendPointSlant(p3, nullptr, nullptr, q, size, s, c, false);
    POINT ref{0, -100};
    FORotatePoint(ref, q, std::sin(0.5), std::cos(0.5));
    EXPECT_EQ(p3, ref);

    // The scaled form moves the point vertically in proportion to its place in the band.
    POINT top{-25, -100}, bottom{-25, -60};
    FOBendPointSlantScale(top, nullptr, nullptr, q, size, s, c, false, -100, -60);
    FOBendPointSlantScale(bottom, nullptr, nullptr, q, size, s, c, false, -100, -60);
    EXPECT_EQ(top.y, -100) << "the band's top does not move";
    POINT unscaled{-25, -60};
    FOBendPointSlant(unscaled, nullptr, nullptr, q, size, s, c, false);
    EXPECT_EQ(bottom.y, unscaled.y) << "the band's bottom moves fully";
}

TEST(PolygonMerge, SegmentsOfOutlinesThatMeetTheRectangle)
{
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(SimplePoly({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    polygons.Insert(SimplePoly({{500, 500}, {600, 500}, {600, 600}}));
    std::vector<FOSegmentRecord> segments;
    EXPECT_EQ(FOMergeCompositePolygon(polygons, RECT{90, 40, 110, 60}, segments), 1);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].x1, 100);
    EXPECT_EQ(segments[0].y1, 0);
    EXPECT_EQ(segments[0].x2, 100);
    EXPECT_EQ(segments[0].y2, 100);
    segments.clear();
    FOMergeCompositePolygon(polygons, RECT{40, 40, 60, 60}, segments);
    EXPECT_TRUE(segments.empty()) << "inside the outline but on no segment";
}

TEST(PolygonJoin, NothingForOnePolygon)
{
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(SimplePoly({{0, 0}, {5, 5}}, {1, 1}));
    FOJoinCompositePolygon(polygons, 0);
    ASSERT_EQ(polygons.GetCount(), 1);
    EXPECT_EQ(polygons.GetObject(0)->GetFlag(0), 1) << "left as it was";
}

TEST(PolygonJoin, PartsGoToTheNearerEnd)
{
    const struct {
        std::vector<POINT> s;
        int tolerance;
        std::vector<POINT> joined;
    } cases[] = {
        // S starts at R's end: appended in its order, the shared point dropped within tolerance.
        {{{10, 0}, {20, 0}}, 0, {{0, 0}, {10, 0}, {20, 0}}},
        {{{10, 0}, {20, 0}}, -1, {{0, 0}, {10, 0}, {10, 0}, {20, 0}}},
        // S ends at R's end: appended reversed.
        {{{20, 0}, {11, 0}}, 1, {{0, 0}, {10, 0}, {20, 0}}},
        // S ends near R's start: put in front in its own order.
        {{{-20, 0}, {-1, 0}}, 0, {{-20, 0}, {-1, 0}, {0, 0}, {10, 0}}},
        {{{-20, 0}, {-1, 0}}, 1, {{-20, 0}, {0, 0}, {10, 0}}},
        // S starts near R's start: put in front reversed.
        {{{-1, 0}, {-20, 0}}, 0, {{-20, 0}, {-1, 0}, {0, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        FOPSimpleCompositePolygon polygons;
        polygons.Insert(SimplePoly({{0, 0}, {10, 0}}, {1, 1}));
        polygons.Insert(SimplePoly(c.s, {1, 1}));
        FOJoinCompositePolygon(polygons, c.tolerance);
        ASSERT_EQ(polygons.GetCount(), 1);
        const FOPSimplePolygon& r = *polygons.GetObject(0);
        EXPECT_EQ(PointsOf(r), c.joined) << c.s[0].x << " tolerance " << c.tolerance;
        EXPECT_EQ(r.GetFlag(0), 0);
        EXPECT_EQ(r.GetFlag(r.GetPointCount() - 1), 0);
    }
}

TEST(PolygonJoin, StopsWithoutChangeAtTheSizeLimit)
{
    std::vector<POINT> big(40000), more(25521);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = POINT{static_cast<LONG>(i), 0};
    for (std::size_t i = 0; i < more.size(); ++i) more[i] = POINT{static_cast<LONG>(i), 5};
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(SimplePoly(big));
    polygons.Insert(SimplePoly(more));
    FOJoinCompositePolygon(polygons, 0);
    EXPECT_EQ(polygons.GetCount(), 2) << "40000 + 25521 points reach 65521";
    polygons.Clear();
    more.pop_back();
    polygons.Insert(SimplePoly(big));
    polygons.Insert(SimplePoly(more));
    FOJoinCompositePolygon(polygons, 0);
    ASSERT_EQ(polygons.GetCount(), 1);
    EXPECT_EQ(polygons.GetObject(0)->GetPointCount(), 65520);
}

TEST(PolygonPointTypes, PathTypesToFlags)
{
    const BYTE source[] = {6, 4, 4, 4, 2, 4, 4, 4, 9};
    BYTE target[] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    FOFixPointTypes(source, target, 9);
    const BYTE expected[] = {1, 2, 2, 1, 1, 2, 2, 1, 7};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(target[i], expected[i]) << i;
}

TEST(PolygonLists, PointAndRectangleTestsOfAList)
{
    FOPPolyPolygon polygons;
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const POINT line[] = {{20, 0}, {30, 0}};
    polygons.Insert(FOPPolygon(4, square));
    polygons.Insert(FOPPolygon(2, line));
    EXPECT_TRUE(FOPointInPolyPolygon(polygons, POINT{5, 5}));
    EXPECT_TRUE(FOPointInPolyPolygon(polygons, POINT{25, 0}));
    EXPECT_FALSE(FOPointInPolyPolygon(polygons, POINT{25, 5}));
    EXPECT_TRUE(FOSimplePolygonIntersectsRect(polygons, RECT{24, -2, 26, 2}));
    EXPECT_FALSE(FOSimplePolygonIntersectsRect(polygons, RECT{3, 3, 6, 6})) << "open polylines have no inside";
}

}  // namespace
