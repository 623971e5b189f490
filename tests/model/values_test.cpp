/*
 * Checks the geometry value types with small worked cases: rectangles, points in two and three
 * dimensions, a box, gradients and point arrays. Rectangle edges are inclusive and a special edge
 * value marks an extent as not set, which nearly every rectangle result depends on. Integer
 * coordinates stop at the ends of the int range instead of wrapping. Gradients are handles that
 * share one description until one of them is changed.
 */
#include "geometry/fopgeom.h"
#include "geometry/fopline.h"
#include "geometry/fopgradient.h"
#include "geometry/foppointarray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(FOPRect, InclusiveExtentsAndNotSetMarker)
{
    // Width is right - left + 1, so equal edges give 1. An inverted pair counts away from zero: 5
    // - 10 - 1 = -6. A right edge of -32767 is the marker and gives 0, not a large negative width.
    EXPECT_EQ(FOPRect(10, 0, 10, 5).GetWidth(), 1);
    EXPECT_EQ(FOPRect(10, 0, 5, 5).GetWidth(), -6);
    EXPECT_EQ(FOPRect(0, 0, -32767, 5).GetWidth(), 0);
    EXPECT_TRUE(FOPRect().IsEmpty());

    FOPRect r(3, 4, 10, 10);
    // A size of 0 cannot be written with inclusive edges, so the right edge becomes the marker;
    // the bottom is 4 + 5 - 1 = 8.
    r.SetSize(0, 5);
    EXPECT_EQ(r.right, FOP_RECT_EMPTY);
    EXPECT_EQ(r.bottom, 8);
    // A negative size runs the other way from the left edge: 3 - 3 + 1 = 1.
    r.SetSize(-3, 2);
    EXPECT_EQ(r.right, 1);
    r.SetRect(0, 0, FOP_RECT_EMPTY, FOP_RECT_EMPTY);
    // Only the set edges move. Adding 5 to the marker would turn it into an ordinary coordinate
    // and the rectangle would no longer be empty.
    r.Move(5, 6);
    EXPECT_EQ(r, FOPRect(5, 6, FOP_RECT_EMPTY, FOP_RECT_EMPTY));
    // With right and bottom not set, the corner and the centre fall back to the top-left point.
    EXPECT_EQ(r.BottomRight(), FOPPoint(5, 6));
    EXPECT_EQ(r.Center(), FOPPoint(5, 6));

    FOPRect s(0, 0, 10, 20);
    s.SetPos(POINT{100, 50});
    EXPECT_EQ(s, FOPRect(100, 50, 110, 70));
    EXPECT_EQ(FOPRect(0, 0, 11, 21).Center(), FOPPoint(5, 10));
    // Half the size goes to each side, 5 / 2 = 2 and 4 / 2 = 2, so both axes run from 8 to 12.
    EXPECT_EQ(FOPRect::FromCenterSize(POINT{10, 10}, SIZE{5, 4}), FOPRect(8, 8, 12, 12));
}

TEST(FOPRect, IntersectionUnionAndInside)
{
    FOPRect a(0, 0, 10, 10);
    a.Intersection(FOPRect(20, 20, 30, 30));
    EXPECT_EQ(a, FOPRect());
    EXPECT_TRUE(a.IsEmpty());

    FOPRect b(10, 10, 0, 0);  // inverted: normalised first
    b.Intersection(FOPRect(5, 5, 20, 20));
    EXPECT_EQ(b, FOPRect(5, 5, 10, 10));

    FOPRect e;
    // An empty rectangle takes over the other one whole; its own position at the origin must not
    // stretch the result. An empty argument adds nothing.
    e.Union(FOPRect(1, 2, 3, 4));
    EXPECT_EQ(e, FOPRect(1, 2, 3, 4));
    e.Union(FOPRect());
    EXPECT_EQ(e, FOPRect(1, 2, 3, 4));
    e.Union(FOPRect(-5, 3, 0, 9));
    EXPECT_EQ(e, FOPRect(-5, 2, 3, 9));

    const FOPRect inv(10, 10, 0, 0);
    // Points on the border count as inside, and the swapped edges of the inverted rectangle make
    // no difference.
    for (const POINT p : {POINT{0, 0}, POINT{10, 10}, POINT{0, 10}, POINT{10, 5}, POINT{5, 0}})
        EXPECT_TRUE(inv.IsInside(p)) << p.x << "," << p.y;
    EXPECT_FALSE(inv.IsInside(POINT{11, 5}));
    EXPECT_FALSE(FOPRect().IsInside(POINT{0, 0}));
    // Both rectangles own the point (10, 10), so touching is overlapping. Starting at 11 leaves no
    // common column.
    EXPECT_TRUE(FOPRect(0, 0, 10, 10).IsOver(FOPRect(10, 10, 20, 20)));
    EXPECT_FALSE(FOPRect(0, 0, 10, 10).IsOver(FOPRect(11, 0, 20, 10)));
    EXPECT_TRUE(FOPRect(0, 0, 10, 10).ContainsRect(FOPRect(2, 2, 10, 10)));
}

// Overlap and intersection of two rectangles: one inside the other either way round, edges and
// corners shared, apart on one axis only, and an empty one on either side.
TEST(FOPRect, OverlapAndIntersectionOfPairs)
{
    const FOPRect kEmpty;
    const struct {
        const char* name;
        FOPRect a, b;
        bool bOver;
        FOPRect cut;  // a.Intersection(b)
    } cases[] = {
        {"b inside a", {0, 0, 10, 10}, {2, 3, 5, 6}, true, {2, 3, 5, 6}},
        {"a inside b", {2, 3, 5, 6}, {0, 0, 10, 10}, true, {2, 3, 5, 6}},
        {"a shared corner", {0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},
        {"a shared edge", {0, 0, 10, 10}, {10, -5, 20, 5}, true, {10, 0, 10, 5}},
        {"a cross", {0, 4, 10, 6}, {4, 0, 6, 10}, true, {4, 4, 6, 6}},
        {"apart in x only", {0, 0, 10, 10}, {11, 0, 20, 10}, false, kEmpty},
        {"apart in y only", {0, 0, 10, 10}, {0, 11, 10, 20}, false, kEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.IsOver(c.b), c.bOver);
        FOPRect cut = c.a;
        cut.Intersection(c.b);
        EXPECT_EQ(cut, c.cut);
        // A shared corner leaves a cut of one point, which is not empty; the cut is empty exactly
        // where IsOver says no.
        EXPECT_EQ(cut.IsEmpty(), !c.bOver);
    }
    // An empty other empties the rectangle whatever it held; an empty rectangle stays as it is.
    FOPRect r(3, 3, 10, 10);
    // One edge not set is enough to make the argument empty. The result is the default rectangle,
    // so the position (3, 3) is lost as well.
    r.Intersection(FOPRect(1, 1, 5, FOP_RECT_EMPTY));
    EXPECT_EQ(r, kEmpty);
    FOPRect e(3, 3, FOP_RECT_EMPTY, 10);
    e.Intersection(FOPRect(1, 1, 5, 5));
    EXPECT_EQ(e, FOPRect(3, 3, FOP_RECT_EMPTY, 10));
}

TEST(FOPPoint, AnglesRotationAndMirror)
{
    // Angles run from 0 up to a full turn, so straight down the y axis is 3 * pi / 2 and not -pi /
    // 2. The zero vector has no direction and gives 0.
    EXPECT_DOUBLE_EQ(FOPPoint(0, 5).GetAngle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(FOPPoint(0, -5).GetAngle(), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(FOPPoint(0, 0).GetAngle(), 0.0);
    // Between points at the two ends of the int range the direction keeps its sign.
    const LONG kMax = 2147483647;
    // The difference is 4294967294, which wraps to -2 in 32 bits and would point the opposite way.
    EXPECT_DOUBLE_EQ(FOPPoint(-kMax, 0).AngleTo(POINT{kMax, 0}), 0.0);
    EXPECT_DOUBLE_EQ(FOPPoint(0, kMax).AngleTo(POINT{0, -kMax}), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(FOPLine(FOPPoint(kMax, 0), FOPPoint(-kMax, 0)).GetStartAngle(), std::numbers::pi);
    EXPECT_DOUBLE_EQ(FOPPoint(3, 4).Length(), 5.0);
    EXPECT_EQ(FOPPoint(3, 4).Dot(POINT{2, -1}), 2);

    FOPPoint p(10, 0);
    // A quarter turn takes the x axis to the y axis. The cosine of pi / 2 is not exactly 0 in
    // floating point, so the result has to be rounded, not merely computed.
    p.Rotate(std::numbers::pi / 2);
    EXPECT_EQ(p, FOPPoint(0, 10));
    FOPPoint q(20, 10);
    q.RotateAbout(POINT{10, 10}, std::numbers::pi);
    EXPECT_EQ(q, FOPPoint(0, 10));
    FOPPoint s(12, 13);
    // The offset from the centre is (2, 3); scaled by 3 and -2 it is (6, -6), which gives (16, 4).
    s.ScaleAbout(POINT{10, 10}, 3, -2);
    EXPECT_EQ(s, FOPPoint(16, 4));

    FOPPoint m(5, 0);
    // The axis is the diagonal, so mirroring swaps x and y. A point on the axis stays where it is.
    m.MirrorAbout(POINT{0, 0}, POINT{10, 10});
    EXPECT_EQ(m, FOPPoint(0, 5));
    FOPPoint onA(0, 0);
    onA.MirrorAbout(POINT{0, 0}, POINT{10, 10});
    EXPECT_EQ(onA, FOPPoint(0, 0));
}

// Coordinates as large as a file can state: steps that would leave the int range stop at its ends.
TEST(FOPPoint, StepsBeyondTheIntRangeSaturate)
{
    // The literal 2147483648 does not fit an int, so the lowest value is reached by subtracting.
    const LONG kMax = 2147483647, kMin = -kMax - 1;
    // The lambdas capture nothing, which lets them convert to plain function pointers; they may
    // still name kMax and kMin because both are compile-time constants.
    const struct {
        const char* name;
        FOPPoint (*make)();
        FOPPoint want;
    } points[] = {
        {"move", [] { FOPPoint p(kMax - 1, kMin + 1); p.Move(10, -10); return p; }, {kMax, kMin}},
        {"plus", [] { return FOPPoint(kMax, 0) + POINT{5, -5}; }, {kMax, -5}},
        {"minus", [] { FOPPoint p(kMin, 3); p -= POINT{1, 1}; return p; }, {kMin, 2}},
        {"rotate about a far centre",
         [] { FOPPoint p(kMax, 0); p.RotateAbout(POINT{kMin, 0}, std::numbers::pi); return p; }, {kMin, 0}},
        {"rotate about a far centre, a quarter",
         [] { FOPPoint p(kMax, 0); p.RotateAbout(POINT{0, 0}, std::numbers::pi / 2); return p; }, {0, kMax}},
        {"mirror across a far line",
         [] { FOPPoint p(10, kMax); p.MirrorAbout(POINT{0, kMin}, POINT{5, kMin}); return p; }, {10, kMin}},
    };
    // In the far half turn the offset is kMax - kMin = 4294967295, already too wide for an int,
    // and the turned point lies that far below kMin, so it stops there. Only the final coordinate
    // may be limited: limiting the offset first would move points whose result does fit.
    for (const auto& c : points) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make(), c.want);
    }
    // Each edge stops by itself, so a rectangle pushed against the end of the range gets smaller.
    // In the first row the left edge reaches kMax and meets the right one, while the marker in the
    // bottom edge is not moved.
    const struct {
        const char* name;
        FOPRect (*make)();
        FOPRect want;
    } rects[] = {
        {"move", [] { FOPRect r(kMax - 1, 0, kMax, FOP_RECT_EMPTY); r.Move(10, 0); return r; },
         {kMax, 0, kMax, FOP_RECT_EMPTY}},
        {"top-left and size", [] { return FOPRect(POINT{kMax - 2, kMin}, SIZE{10, -10}); }, {kMax - 2, kMin, kMax, kMin}},
        {"centre and size", [] { return FOPRect::FromCenterSize(POINT{kMax, kMin}, SIZE{10, 10}); },
         {kMax - 5, kMin, kMax, kMin + 5}},
        {"centre and radius", [] { return FOPRect::FromCenterRadius(POINT{kMin, kMax}, 3); },
         {kMin, kMax - 3, kMin + 3, kMax}},
    };
    for (const auto& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make(), c.want);
    }
}

TEST(FOPPoint3D, LengthNormalizeInterpolate)
{
    EXPECT_EQ(FOPPoint3D(1, 0, 0).Length(), 1.0);
    EXPECT_EQ(FOPPoint3D(3, 4, 0).Length(), 5.0);
    EXPECT_EQ(FOPPoint3D(0.6, 0.8, 0).Length(), std::sqrt(0.6 * 0.6 + 0.8 * 0.8));
    FOPPoint3D n(0, 3, 4);
    n.Normalize();
    EXPECT_DOUBLE_EQ(n.y, 0.6);
    FOPPoint3D i;
    // Halfway between 2 and 4 is 3 and between 7 and 9 is 8; x is equal in both points and must
    // come through as 0.1.
    i.Interpolate(FOPPoint3D(0.1, 2, 7), FOPPoint3D(0.1, 4, 9), 0.5);
    EXPECT_EQ(i, FOPPoint3D(0.1, 3, 8));
    EXPECT_EQ(FOPPoint3D(1, 0, 0).Cross(FOPPoint3D(0, 1, 0)), FOPPoint3D(0, 0, 1));

    FOPBox3D box;
    // The axes grow separately: the lowest x and z come from the second point, the lowest y from
    // the first.
    box.Expand(FOPPoint3D(1, -2, 3));
    box.Expand(FOPPoint3D(-1, 5, 0));
    EXPECT_EQ(box.min, FOPPoint3D(-1, -2, 0));
    EXPECT_EQ(box.max, FOPPoint3D(1, 5, 3));
}

TEST(FOPGradient, CopiesShareUntilChanged)
{
    FOPGradient a(7);
    a.SetAngle(450);
    FOPGradient b(a);
    FOPGradient c;
    c = a;
    EXPECT_TRUE(b.IsSameData(a));
    EXPECT_TRUE(c.IsSameData(a));
    // The setter gives b a description of its own, while a and c go on sharing the old one. The
    // angle and the style set earlier must come along into the copy.
    b.SetStartColor(RGB(1, 2, 3));
    EXPECT_FALSE(b.IsSameData(a));
    EXPECT_EQ(a.GetStartColor(), RGB(0, 0, 0));
    EXPECT_EQ(b.GetStartColor(), RGB(1, 2, 3));
    EXPECT_EQ(b.GetAngle(), 450);
    EXPECT_EQ(b.GetStyle(), 7);
    EXPECT_TRUE(c.IsSameData(a));
    FOPGradient d;
    EXPECT_EQ(d.GetEndColor(), RGB(255, 255, 255));
    EXPECT_EQ(d.GetOffsetX(), 50);
    EXPECT_EQ(d.GetStartIntensity(), 100);
    const FOPGradient& same = c;
    c = same;  // self-assignment keeps the description
    EXPECT_EQ(c.GetAngle(), 450);
}

// A setter on a handle that shares its description changes that handle alone, and the handle's
// private copy keeps every other field.
TEST(FOPGradient, EachSetterTakesACopyWithEveryOtherField)
{
    // The order here must match that of the setters below, since one index is used for both: entry
    // i is the field that setter i changes.
    const auto fields = [](const FOPGradient& g) {
        return std::vector<long>{g.GetStyle(),       static_cast<long>(g.GetStartColor()),
                                 static_cast<long>(g.GetEndColor()), g.GetAngle(),
                                 g.GetBorder(),      g.GetOffsetX(),
                                 g.GetOffsetY(),     g.GetStartIntensity(),
                                 g.GetEndIntensity(), g.GetStepCount()};
    };
    // Every value differs from the one its setter writes below; an equal one would make the check
    // for a changed field fail.
    FOPGradient original(4);
    original.SetStartColor(RGB(1, 2, 3));
    original.SetEndColor(RGB(4, 5, 6));
    original.SetAngle(900);
    original.SetBorder(10);
    original.SetOffsetX(20);
    original.SetOffsetY(30);
    original.SetStartIntensity(40);
    original.SetEndIntensity(60);
    original.SetStepCount(12);
    const std::vector<long> before = fields(original);
    void (*const setters[])(FOPGradient&) = {
        [](FOPGradient& g) { g.SetStyle(5); },          [](FOPGradient& g) { g.SetStartColor(RGB(9, 9, 9)); },
        [](FOPGradient& g) { g.SetEndColor(RGB(8, 8, 8)); }, [](FOPGradient& g) { g.SetAngle(450); },
        [](FOPGradient& g) { g.SetBorder(11); },        [](FOPGradient& g) { g.SetOffsetX(21); },
        [](FOPGradient& g) { g.SetOffsetY(31); },       [](FOPGradient& g) { g.SetStartIntensity(41); },
        [](FOPGradient& g) { g.SetEndIntensity(61); },  [](FOPGradient& g) { g.SetStepCount(13); },
    };
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy each round, so that the setter starts from a shared description and the
        // changes do not add up.
        FOPGradient copy(original);
        setters[i](copy);
        EXPECT_FALSE(copy.IsSameData(original));
        EXPECT_EQ(fields(original), before);
        const std::vector<long> after = fields(copy);
        for (std::size_t j = 0; j < before.size(); ++j) {
            if (j == i)
                EXPECT_NE(after[j], before[j]) << "field " << j;
            else
                EXPECT_EQ(after[j], before[j]) << "field " << j;
        }
    }
}

TEST(FOPPointArray, ShortenEnds)
{
    const POINT pts[] = {{0, 0}, {100, 0}};
    FOPPointArray a(pts, 2);
    // The last point moves back along its segment, 100 - 10 = 90; a negative length moves it
    // outwards, to 110.
    a.ShortenEnd(10);
    EXPECT_EQ(a[1], (POINT{90, 0}));
    FOPPointArray b(pts, 2);
    b.ShortenEnd(-10);
    EXPECT_EQ(b[1], (POINT{110, 0}));
    const POINT diag[] = {{0, 0}, {30, 40}, {30, 100}};
    FOPPointArray c(diag, 3);
    // The first segment is 50 long, so 5 is a tenth of it and the start moves by a tenth of (30,
    // 40), which is (3, 4).
    c.ShortenStart(5);
    EXPECT_EQ(c[0], (POINT{3, 4}));
    FOPPointArray one(pts, 1);
    // A single point has no segment to give a direction, so it stays.
    one.ShortenStart(5);
    EXPECT_EQ(one[0], (POINT{0, 0}));
    one.SetSize(3);
    EXPECT_EQ(one.GetCount(), 3);
}

}  // namespace
