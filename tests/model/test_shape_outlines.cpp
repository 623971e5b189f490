#include "coll.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::string Describe(const FOPSimplePolygon& p)
{
    std::string s;
    for (LONG i = 0; i < p.GetPointCount(); ++i)
        s += "(" + std::to_string(p.GetPoint(i).x) + "," + std::to_string(p.GetPoint(i).y) + ":" +
             std::to_string(p.GetFlag(i)) + ")";
    return s;
}

const POINT kSquare[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PresetOutlines, PointListIsClosedAndMarksBezierGroups)
{
    EXPECT_EQ(Describe(FOPSimplePolygon(kSquare, 4, FALSE)), "(0,0:0)(10,0:0)(10,10:0)(0,10:0)(0,0:0)");
    // One full group of three segments: its two inner points are control points.
    EXPECT_EQ(Describe(FOPSimplePolygon(kSquare, 4, TRUE)), "(0,0:0)(10,0:2)(10,10:2)(0,10:0)(0,0:0)");
    // Three points make no full group.
    EXPECT_EQ(Describe(FOPSimplePolygon(kSquare, 3, TRUE)), "(0,0:0)(10,0:0)(10,10:0)(0,0:0)");
    EXPECT_EQ(FOPSimplePolygon(kSquare, 0, TRUE).GetPointCount(), 0);
}

TEST(PresetOutlines, PointListFittedIntoATargetRectangle)
{
    const FOPRect target(100, 100, 120, 140);
    EXPECT_EQ(Describe(FOPSimplePolygon(kSquare, 4, FALSE, target)),
              "(100,100:0)(120,100:0)(120,140:0)(100,140:0)(100,100:0)");
    // The Bezier form marks the group start as a joint; the fit uses the curve's own extent.
    const POINT curve[4] = {{0, 0}, {0, 20}, {20, 20}, {20, 0}};
    const FOPSimplePolygon fitted(curve, 4, TRUE, FOPRect(0, 0, 100, 100));
    ASSERT_EQ(fitted.GetPointCount(), 5);
    EXPECT_EQ(fitted.GetFlag(0), FOP_POINT_JOINT);
    EXPECT_EQ(fitted.GetFlag(1), FOP_POINT_CONTROL);
    EXPECT_EQ(fitted.GetPoint(0), (POINT{0, 0}));
    EXPECT_EQ(fitted.GetPoint(3), (POINT{100, 0}));
    EXPECT_GT(fitted.GetPoint(1).y, 100);  // the control points lie beyond the curve
}

TEST(PresetOutlines, FlaggedPointsFittedAndClosed)
{
    const BYTE flags[4] = {0, 1, 0, 0};
    const FOPSimplePolygon p(FOPRect(-10, -10, 10, 10), kSquare, flags, 4, TRUE);
    EXPECT_EQ(Describe(p), "(-10,-10:0)(10,-10:1)(10,10:0)(-10,10:0)(-10,-10:0)");
    // A flat extent keeps the scale of 1 along that axis.
    const POINT flat[2] = {{5, 3}, {15, 3}};
    EXPECT_EQ(Describe(FOPSimplePolygon(FOPRect(0, 0, 40, 40), flat, nullptr, 2, FALSE)), "(0,0:0)(40,0:0)");
}

TEST(PresetOutlines, PointArrayWithAndWithoutClosing)
{
    CArray<CPoint, CPoint> points;
    points.Add(CPoint(1, 2));
    points.Add(CPoint(3, 4));
    EXPECT_EQ(Describe(FOPSimplePolygon(points, FALSE)), "(1,2:0)(3,4:0)");
    EXPECT_EQ(Describe(FOPSimplePolygon(points, TRUE)), "(1,2:0)(3,4:0)(1,2:0)");
}

struct CalloutCase {
    const char* name;
    FOPRect rect;
    POINT tip;
    LONG rx, ry;
    BOOL bRounded;
    const char* expected;
};

class Callout : public ::testing::TestWithParam<CalloutCase> {};

TEST_P(Callout, GivesTheOutline)
{
    const CalloutCase& c = GetParam();
    EXPECT_EQ(Describe(FOPSimplePolygon(c.rect, c.tip, c.rx, c.ry, c.bRounded)), c.expected) << c.name;
}

const CalloutCase kCallouts[] = {
    {"tip inside: no wedge", FOPRect(0, 0, 100, 50), {30, 20}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,50:0)(0,50:0)(0,0:0)"},
    {"tip above the left half", FOPRect(0, 0, 100, 50), {25, -50}, 0, 0, FALSE,
     "(0,0:0)(12,0:0)(25,-50:0)(38,0:0)(100,0:0)(100,50:0)(0,50:0)(0,0:0)"},
    {"tip above the right half", FOPRect(0, 0, 100, 50), {75, -50}, 0, 0, FALSE,
     "(0,0:0)(62,0:0)(75,-50:0)(88,0:0)(100,0:0)(100,50:0)(0,50:0)(0,0:0)"},
    {"tip right of the upper half", FOPRect(0, 0, 100, 50), {200, 10}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,6:0)(200,10:0)(100,19:0)(100,50:0)(0,50:0)(0,0:0)"},
    {"tip below the left half", FOPRect(0, 0, 100, 50), {20, 200}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,50:0)(38,50:0)(20,200:0)(12,50:0)(0,50:0)(0,0:0)"},
    {"tip left of the lower half", FOPRect(0, 0, 100, 50), {-100, 40}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,50:0)(0,50:0)(0,44:0)(-100,40:0)(0,31:0)(0,0:0)"},
    // Every edge of a body shrunk to a point has no length: the line to the tip crosses none.
    {"body of a single point: no wedge", FOPRect(30, 30, 30, 30), {80, -20}, 0, 0, FALSE,
     "(30,30:0)(30,30:0)(30,30:0)(30,30:0)(30,30:0)"},
    {"rounded, tip above the left half", FOPRect(0, 0, 100, 50), {25, -50}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(10,0:0)(25,-50:0)(34,0:0)"
     "(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"tip right of the lower half", FOPRect(0, 0, 100, 50), {200, 40}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,31:0)(200,40:0)(100,44:0)(100,50:0)(0,50:0)(0,0:0)"},
    {"tip below the right half", FOPRect(0, 0, 100, 50), {80, 200}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,50:0)(88,50:0)(80,200:0)(62,50:0)(0,50:0)(0,0:0)"},
    {"tip left of the upper half", FOPRect(0, 0, 100, 50), {-100, 10}, 0, 0, FALSE,
     "(0,0:0)(100,0:0)(100,50:0)(0,50:0)(0,19:0)(-100,10:0)(0,6:0)(0,0:0)"},
    // The rounded form: the wedge runs from a corner's end to a third of the half side from the
    // middle, or the other way round.
    {"rounded, tip above the right half", FOPRect(0, 0, 100, 50), {75, -50}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(66,0:0)(75,-50:0)(90,0:0)"
     "(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"rounded, tip right of the upper half", FOPRect(0, 0, 100, 50), {200, 10}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)"
     "(100,10:0)(200,10:0)(100,17:0)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"rounded, tip right of the lower half", FOPRect(0, 0, 100, 50), {200, 40}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)"
     "(100,33:0)(200,40:0)(100,40:0)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"rounded, tip below the right half", FOPRect(0, 0, 100, 50), {80, 200}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(90,50:0)(80,200:0)(66,50:0)(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"rounded, tip below the left half", FOPRect(0, 0, 100, 50), {20, 200}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(34,50:0)(20,200:0)(10,50:0)(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,10:0)"},
    {"rounded, tip left of the lower half", FOPRect(0, 0, 100, 50), {-100, 40}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,40:0)(-100,40:0)(0,33:0)(0,10:0)"},
    {"rounded, tip left of the upper half", FOPRect(0, 0, 100, 50), {-100, 10}, 10, 10, TRUE,
     "(0,10:1)(0,5:2)(5,0:2)(10,0:1)(90,0:1)(95,0:2)(100,5:2)(100,10:1)(100,40:1)(100,45:2)(95,50:2)(90,50:1)"
     "(10,50:1)(5,50:2)(0,45:2)(0,40:1)(0,17:0)(-100,10:0)(0,10:0)(0,10:0)"},
};

INSTANTIATE_TEST_SUITE_P(Table, Callout, ::testing::ValuesIn(kCallouts));

TEST(PresetOutlines, CalloutRadiiDefaultToTwenty)
{
    // Radii of 0 mean 20; the rounded form then starts at (left, top + 20).
    const FOPSimplePolygon p(FOPRect(0, 0, 200, 100), POINT{50, 50}, 0, 0, TRUE);
    ASSERT_EQ(p.GetPointCount(), 17);
    EXPECT_EQ(p.GetPoint(0), (POINT{0, 20}));
    EXPECT_EQ(p.GetPoint(3), (POINT{20, 0}));
    EXPECT_EQ(p.GetPoint(16), (POINT{0, 20}));
}

// Quarter pieces cut at their angles (the curve parameter standing for the angle), and the
// corner radii of a rounded rectangle limited to half its sides.
TEST(PresetOutlines, ArcPiecesAndRoundedCornersGiveTheirPoints)
{
    const struct {
        const char* name;
        FOPSimplePolygon outline;
        const char* expected;
    } cases[] = {
        {"arc over two half quarters", FOPSimplePolygon(POINT{0, 0}, 100, 100, 450, 1350, FALSE),
         "(70,-70:0)(52,-88:2)(27,-100:2)(0,-100:1)(-27,-100:2)(-52,-88:2)(-70,-70:0)"},
        {"arc inside one quarter", FOPSimplePolygon(POINT{0, 0}, 100, 100, 300, 600, FALSE),
         "(86,-50:0)(77,-65:2)(64,-77:2)(49,-86:0)"},
        {"pie of a quarter", FOPSimplePolygon(POINT{0, 0}, 100, 100, 0, 900, TRUE),
         "(100,0:0)(100,-55:2)(55,-100:2)(0,-100:0)(0,0:0)"},
        {"radii beyond half the sides", FOPSimplePolygon(FOPRect(0, 0, 100, 50), 100, 100),
         "(0,25:1)(0,12:2)(23,0:2)(50,0:1)(50,0:1)(77,0:2)(100,12:2)(100,25:1)"
         "(100,25:1)(100,38:2)(77,50:2)(50,50:1)(50,50:1)(23,50:2)(0,38:2)(0,25:1)(0,25:0)"},
        {"no vertical radius", FOPSimplePolygon(FOPRect(0, 0, 100, 50), 10, 0),
         "(0,0:0)(100,0:0)(100,50:0)(0,50:0)(0,0:0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.outline), c.expected) << c.name;
}

TEST(PresetOutlines, CompositeFitsIntoARectangle)
{
    FOPSimpleCompositePolygon c;
    c.AddPolygon(kSquare, 4);
    const POINT inner[2] = {{5, 5}, {6, 7}};
    c.AddPolyline(inner, 2);
    c.FitToRect(FOPRect(100, 100, 120, 120));
    EXPECT_EQ(c.GetObject(0)->GetPoint(2), (POINT{120, 120}));
    EXPECT_EQ(c.GetObject(0)->GetPoint(0), (POINT{100, 100}));
    EXPECT_EQ(c.GetObject(1)->GetPoint(0), (POINT{110, 110}));
    EXPECT_EQ(c.GetObject(1)->GetPoint(1), (POINT{112, 114}));
    // Products truncate toward zero: 3 * 1.5 = 4.5 gives 4.
    FOPSimpleCompositePolygon d;
    const POINT line[3] = {{0, 0}, {3, 3}, {10, 10}};
    d.AddPolyline(line, 3);
    d.FitToRect(FOPRect(0, 0, 15, 15));
    EXPECT_EQ(d.GetObject(0)->GetPoint(1), (POINT{4, 4}));
}

TEST(PresetOutlines, CoordinatesNearTheIntRangeSaturate)
{
    constexpr LONG kBig = 2000000000;
    // The right end of this arc lies past the int range: it stops at the range's edge.
    const FOPSimplePolygon arc(POINT{kBig, 0}, kBig, kBig, 0, 900, FALSE);
    ASSERT_EQ(arc.GetPointCount(), 4);
    EXPECT_EQ(arc.GetPoint(0), (POINT{INT_MAX, 0}));
    EXPECT_EQ(arc.GetPoint(3), (POINT{kBig, -kBig}));

    // Rectangles wider than the int range keep their radii and eighths.
    FOPSimpleCompositePolygon c;
    c.AddArcInRect(RECT{-kBig, -kBig, kBig, kBig}, 0, 900);
    c.AddPieInRect(RECT{-kBig, -kBig, kBig, kBig}, 0, 900);
    EXPECT_EQ(c.GetObject(0)->GetPoint(0), (POINT{-kBig, 0}));
    EXPECT_EQ(c.GetObject(0)->GetPoint(3), (POINT{0, -kBig}));
    EXPECT_EQ(c.GetObject(1)->GetPoint(4), (POINT{0, 0}));
    const FOPSimplePolygon callout(FOPRect(-kBig, -kBig, kBig, kBig), POINT{kBig, -kBig - 100}, 0, 0, FALSE);
    EXPECT_EQ(Describe(callout), "(-2000000000,-2000000000:0)(500000000,-2000000000:0)(2000000000,-2000000100:0)"
                                 "(1500000000,-2000000000:0)(2000000000,-2000000000:0)(2000000000,2000000000:0)"
                                 "(-2000000000,2000000000:0)(-2000000000,-2000000000:0)");

    // Fitted into such a rectangle, a point whose offset exceeds the int range still lands inside.
    FOPSimpleCompositePolygon small;
    const POINT line[3] = {{0, 0}, {1, 1}, {0, 5}};
    small.AddPolyline(line, 3);
    small.FitToRect(FOPRect(-kBig, -kBig, kBig, kBig));
    EXPECT_EQ(small.GetObject(0)->GetPoint(1), (POINT{kBig, -1200000000}));
}

TEST(PresetOutlines, RoundedSegmentBulgesLeftOfItsDirection)
{
    FOPSimplePolygon p;
    ASSERT_TRUE(p.AddRoundedSegment(POINT{0, 0}, POINT{100, 0}, 20));
    ASSERT_EQ(p.GetPointCount(), 7);
    EXPECT_EQ(p.GetPoint(0), (POINT{0, 0}));
    EXPECT_EQ(p.GetPoint(6), (POINT{100, 0}));
    // The pieces meet at the top of the circle, about the bulge height above the chord.
    EXPECT_EQ(p.GetPoint(3).x, 50);
    EXPECT_NEAR(p.GetPoint(3).y, -20, 1);
    for (LONG i = 0; i < p.GetPointCount(); ++i)
        EXPECT_LE(p.GetPoint(i).y, 0) << i;

    // The other direction bulges below; a bulge of 0 means 20.
    FOPSimplePolygon q;
    ASSERT_TRUE(q.AddRoundedSegment(POINT{100, 0}, POINT{0, 0}, 0));
    EXPECT_EQ(q.GetPoint(0), (POINT{100, 0}));
    EXPECT_EQ(q.GetPoint(q.GetPointCount() - 1), (POINT{0, 0}));
    EXPECT_NEAR(q.GetPoint(3).y, 20, 1);

    // A negative bulge lies on the right: below, for p1 to p2 pointing right, and the outline
    // still runs from p1 to p2 through the bulge point.
    FOPSimplePolygon r;
    ASSERT_TRUE(r.AddRoundedSegment(POINT{0, 0}, POINT{100, 0}, -20));
    ASSERT_EQ(r.GetPointCount(), 7);
    EXPECT_EQ(r.GetPoint(0), (POINT{0, 0}));
    EXPECT_EQ(r.GetPoint(6), (POINT{100, 0}));
    EXPECT_EQ(r.GetPoint(3).x, 50);
    EXPECT_NEAR(r.GetPoint(3).y, 20, 1);
    EXPECT_EQ(r.GetFlag(1), FOP_POINT_CONTROL);
    EXPECT_EQ(r.GetFlag(3), FOP_POINT_JOINT);
    for (LONG i = 0; i < r.GetPointCount(); ++i)
        EXPECT_GE(r.GetPoint(i).y, 0) << i;
}

TEST(PresetOutlines, RoundedSegmentBulgesLeftOfItsDirectionAtEveryAngle)
{
    struct Case {
        POINT p1, p2;
        LONG nBulge;
    };
    const Case cases[] = {
        {{0, 0}, {0, 100}, 20},   {{0, 100}, {0, 0}, 20},   {{0, 0}, {0, 100}, -20},
        {{0, 0}, {100, 100}, 20}, {{100, 100}, {0, 0}, 20}, {{100, 0}, {0, 100}, 20},
        {{0, 0}, {100, 100}, -30}, {{0, 0}, {100, 40}, 25},
        // Long chords, where a tenth of a degree of the arc is a dozen units.
        {{0, 0}, {10000, 0}, 2000},  {{10000, 0}, {0, 0}, 2000},  {{0, 0}, {0, 10000}, 2000},
        {{0, 10000}, {0, 0}, 2000},  {{0, 0}, {10000, 0}, -2000}, {{0, 10000}, {0, 0}, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p1.x << "," << c.p1.y << ") -> (" << c.p2.x << "," << c.p2.y
                                        << ") by " << c.nBulge);
        FOPSimplePolygon p;
        ASSERT_TRUE(p.AddRoundedSegment(c.p1, c.p2, c.nBulge));
        const LONG n = p.GetPointCount();
        ASSERT_GE(n, 4);
        EXPECT_EQ(p.GetPoint(0), c.p1);
        EXPECT_EQ(p.GetPoint(n - 1), c.p2);
        // Every point stands on the left of p1 -> p2 as seen on the screen (y downwards), on the
        // right for a negative bulge, the farthest at least the bulge away from the chord.
        const double dx = c.p2.x - c.p1.x, dy = c.p2.y - c.p1.y, len = std::hypot(dx, dy);
        double dFarthest = 0;
        for (LONG i = 0; i < n; ++i) {
            const POINT pt = p.GetPoint(i);
            const double dLeft = ((pt.x - c.p1.x) * dy - (pt.y - c.p1.y) * dx) / len;
            const double dOut = c.nBulge > 0 ? dLeft : -dLeft;
            EXPECT_GE(dOut, -1) << i;
            dFarthest = std::max(dFarthest, dOut);
        }
        EXPECT_GE(dFarthest, std::abs(c.nBulge) - 1);
        EXPECT_LE(dFarthest, 1.5 * std::abs(c.nBulge));
        // On a level or upright chord the pieces meet at the arc's middle, so each point,
        // mirrored across the chord's perpendicular bisector, is its counterpart from the other
        // end (to rounding).
        if (dx != 0 && dy != 0)
            continue;
        const double mx = (c.p1.x + c.p2.x) / 2.0, my = (c.p1.y + c.p2.y) / 2.0, ux = dx / len, uy = dy / len;
        for (LONG i = 0; i < n; ++i) {
            const POINT a = p.GetPoint(i), b = p.GetPoint(n - 1 - i);
            const double along = (a.x - mx) * ux + (a.y - my) * uy;
            EXPECT_NEAR(a.x - 2 * along * ux, b.x, 2) << i;
            EXPECT_NEAR(a.y - 2 * along * uy, b.y, 2) << i;
        }
    }
}

TEST(PresetOutlines, RoundedSegmentJoinsAnOpenPolyline)
{
    const POINT start[2] = {{-50, 0}, {0, 0}};
    FOPSimplePolygon p(start, nullptr, 2, FALSE);
    ASSERT_TRUE(p.AddRoundedSegment(POINT{0, 0}, POINT{100, 0}, 20));
    EXPECT_EQ(p.GetPointCount(), 8);
    EXPECT_EQ(p.GetPoint(0), (POINT{-50, 0}));
    EXPECT_EQ(p.GetPoint(7), (POINT{100, 0}));

    // Ends that do not touch, and a chord of length 0, join nothing.
    FOPSimplePolygon far(start, nullptr, 2, FALSE);
    EXPECT_FALSE(far.AddRoundedSegment(POINT{500, 500}, POINT{600, 500}, 20));
    EXPECT_EQ(far.GetPointCount(), 2);
    FOPSimplePolygon none;
    EXPECT_FALSE(none.AddRoundedSegment(POINT{3, 3}, POINT{3, 3}, 20));
    EXPECT_EQ(none.GetPointCount(), 0);
}

}  // namespace
