#include "cstring.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pt {
    LONG x, y;
    BYTE flag;
};

std::vector<Pt> Points(const FOPSimplePolygon& p)
{
    std::vector<Pt> out;
    for (LONG i = 0; i < p.GetPointCount(); ++i)
        out.push_back(Pt{p.GetPoint(i).x, p.GetPoint(i).y, p.GetFlag(i)});
    return out;
}

std::string Describe(const std::vector<Pt>& pts)
{
    std::string s;
    for (const Pt& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ":" + std::to_string(p.flag) + ")";
    return s;
}

FOPSimplePolygon Parse(const char16_t* text, BOOL bCloseResets = FALSE)
{
    FOPSimplePolygon p;
    p.ParseSvgPath(CString(text), bCloseResets);
    return p;
}

struct PathCase {
    const char* name;
    const char16_t* text;
    std::vector<Pt> expected;  // flags: 0 plain, 1 curve joint, 2 control point
};

class SvgPathRead : public ::testing::TestWithParam<PathCase> {};

TEST_P(SvgPathRead, GivesThePoints)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(Describe(Points(Parse(c.text))), Describe(c.expected)) << c.name;
}

const PathCase kPathCases[] = {
    {"lines and close", u"M 0 0 L 100 0 L 100 100 Z", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}}},
    {"commas and relative line", u"M10,20l5,5", {{10, 20, 0}, {15, 25, 0}}},
    {"extra move pairs are lines", u"M 0 0 10 10 20 0", {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}},
    {"relative move repeats as relative line", u"m 10 10 5 0 0 5", {{10, 10, 0}, {15, 10, 0}, {15, 15, 0}}},
    {"implicit repeat of a line", u"M 0 0 L 10 0 10 10 0 10", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    {"horizontal and vertical", u"M 5 5 H 20 V 30 h -5 v -10", {{5, 5, 0}, {20, 5, 0}, {20, 30, 0}, {15, 30, 0}, {15, 20, 0}}},
    {"smooth curve reflects the last control",
     u"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
     {{0, 0, 1}, {0, 10, 2}, {10, 10, 2}, {10, 0, 1}, {10, -10, 2}, {20, -10, 2}, {20, 0, 0}}},
    {"smooth curve after a line starts at the current point",
     u"M 0 0 L 10 0 S 20 10 30 0",
     {{0, 0, 0}, {10, 0, 1}, {10, 0, 2}, {20, 10, 2}, {30, 0, 0}}},
    {"relative curve adds every pair to the start point",
     u"M 10 10 c 0 10 10 10 10 0",
     {{10, 10, 1}, {10, 20, 2}, {20, 20, 2}, {20, 10, 0}}},
    {"quadratic becomes cubic", u"M 0 0 Q 30 30 60 0", {{0, 0, 1}, {20, 20, 2}, {40, 20, 2}, {60, 0, 0}}},
    {"smooth quadratic reflects its control",
     u"M 0 0 Q 30 30 60 0 T 120 0",
     {{0, 0, 1}, {20, 20, 2}, {40, 20, 2}, {60, 0, 1}, {80, -20, 2}, {100, -20, 2}, {120, 0, 0}}},
    {"smooth quadratic without a quadratic before is a line-like curve",
     u"M 0 0 T 30 0",
     {{0, 0, 1}, {0, 0, 2}, {10, 0, 2}, {30, 0, 0}}},
    {"relative quadratic and smooth quadratic",
     u"M 10 10 q 31 31 60 0 t 60 0",
     {{10, 10, 1}, {30, 30, 2}, {50, 30, 2}, {70, 10, 1}, {89, -10, 2}, {109, -10, 2}, {130, 10, 0}}},
    {"smooth curve after a quadratic starts at the current point",
     u"M 0 0 Q 30 30 60 0 S 80 10 90 0",
     {{0, 0, 1}, {20, 20, 2}, {40, 20, 2}, {60, 0, 1}, {60, 0, 2}, {80, 10, 2}, {90, 0, 0}}},
    {"smooth quadratic after a cubic starts at the current point",
     u"M 0 0 C 0 10 10 10 10 0 T 30 0",
     {{0, 0, 1}, {0, 10, 2}, {10, 10, 2}, {10, 0, 1}, {10, 0, 2}, {16, 0, 2}, {30, 0, 0}}},
    {"a repeated relative curve starts from the end of the one before",
     u"m 0 0 c 0 10 10 10 10 0 0 10 10 10 10 0",
     {{0, 0, 1}, {0, 10, 2}, {10, 10, 2}, {10, 0, 1}, {10, 10, 2}, {20, 10, 2}, {20, 0, 0}}},
    {"relative smooth curve",
     u"M 0 0 C 0 10 10 10 10 0 s 10 -10 10 0",
     {{0, 0, 1}, {0, 10, 2}, {10, 10, 2}, {10, 0, 1}, {10, -10, 2}, {20, -10, 2}, {20, 0, 0}}},
    // Half of an ellipse turned by 45 degrees, centre (100, 100), radii 50 * sqrt(2) and 20, from
    // one end of its long axis to the other: the middle joint is an end of the short axis, and
    // each control point lies 0.5523 of the radius along the tangent (a quarter of an ellipse).
    {"turned elliptic arc, sweep set",
     u"M 50 50 A 70.71067811865476 20 45 0 1 150 150",
     {{50, 50, 1}, {57, 42, 2}, {86, 58, 2}, {114, 85, 1}, {141, 113, 2}, {157, 142, 2}, {150, 150, 0}}},
    {"turned elliptic arc, sweep clear",
     u"M 50 50 A 70.71067811865476 20 45 0 0 150 150",
     {{50, 50, 1}, {42, 57, 2}, {58, 86, 2}, {85, 114, 1}, {113, 141, 2}, {142, 157, 2}, {150, 150, 0}}},
    {"coordinates truncate toward zero", u"M 0 0 L 10.9 -3.9", {{0, 0, 0}, {10, -3, 0}}},
    {"exponent, leading point and trailing point", u"M 1e1 -.5 L 5. 2E+1", {{10, 0, 0}, {5, 20, 0}}},
    {"unknown letter stops and keeps the points", u"M 0 0 L 5 5 X 9 9 L 7 7", {{0, 0, 0}, {5, 5, 0}}},
    {"a first character that is no command reads nothing", u" M 0 0", {}},
    {"close command as the last character", u"M 0 0 L 4 0 L 4 4z", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}}},
    {"a move does not start a new polygon",
     u"M 0 0 L 5 0 Z M 10 10 L 20 10",
     {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {10, 10, 0}, {20, 10, 0}}},
    {"digits after a close stop parsing", u"M 0 0 L 5 0 Z 1 1", {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Table, SvgPathRead, ::testing::ValuesIn(kPathCases));

TEST(SvgPath, CloseResetFlagMovesTheCurrentPointBack)
{
    // Without the reset the relative line continues from (10, 10); with it from (0, 0).
    const FOPSimplePolygon kept = Parse(u"M 0 0 L 10 10 Z l 1 1", FALSE);
    const FOPSimplePolygon reset = Parse(u"M 0 0 L 10 10 Z l 1 1", TRUE);
    EXPECT_EQ(kept.GetPoint(kept.GetPointCount() - 1), (POINT{11, 11}));
    EXPECT_EQ(reset.GetPoint(reset.GetPointCount() - 1), (POINT{1, 1}));
}

TEST(SvgPath, EmptyTextAppendsNothing)
{
    FOPSimplePolygon p;
    p.MoveTo(POINT{1, 2});
    p.ParseSvgPath(CString(), FALSE);
    EXPECT_EQ(p.GetPointCount(), 1);
}

TEST(SvgPath, HalfCircleArcIsTwoCubicSegments)
{
    const FOPSimplePolygon p = Parse(u"M 0 0 A 50 50 0 0 1 100 0");
    ASSERT_EQ(p.GetPointCount(), 7);
    EXPECT_EQ(p.GetFlag(1), FOP_POINT_CONTROL);
    EXPECT_EQ(p.GetFlag(2), FOP_POINT_CONTROL);
    EXPECT_EQ(p.GetFlag(4), FOP_POINT_CONTROL);
    EXPECT_EQ(p.GetFlag(5), FOP_POINT_CONTROL);
    EXPECT_EQ(p.GetPoint(6), (POINT{100, 0}));
    // With the sweep flag set the arc runs through the top of the screen (y negative) and its
    // middle lies on the circle's top (x truncated from just below 50).
    EXPECT_NEAR(p.GetPoint(3).x, 50, 1);
    EXPECT_EQ(p.GetPoint(3).y, -50);
}

TEST(SvgPath, ArcSweepAndLargeFlagsChooseTheSide)
{
    const FOPSimplePolygon down = Parse(u"M 0 0 A 50 50 0 0 0 100 0");
    ASSERT_EQ(down.GetPointCount(), 7);
    EXPECT_EQ(down.GetPoint(3), (POINT{50, 50}));
    // A quarter arc with radii too small for the chord: the radii grow to fit it.
    const FOPSimplePolygon small = Parse(u"M 0 0 A 1 1 0 0 1 100 0");
    EXPECT_EQ(small.GetPoint(small.GetPointCount() - 1), (POINT{100, 0}));
    // A large arc of a circle of radius 100 through a chord of 100: more than a half turn.
    const FOPSimplePolygon large = Parse(u"M 0 0 a 100 100 0 1 1 100 0");
    EXPECT_EQ(large.GetPointCount(), 1 + 3 * 4);
    EXPECT_EQ(large.GetPoint(large.GetPointCount() - 1), (POINT{100, 0}));
}

TEST(SvgPath, ArcsEndOnTheirEndPoint)
{
    // Mapped back from the unit circle the end comes out a hair short of a whole number;
    // the outline still ends where the path's current point goes.
    const struct {
        const char16_t* text;
        POINT end;
    } cases[] = {
        {u"M 10 10 a 50 50 0 0 1 100 0", {110, 10}},
        {u"M 123 77 a 30 30 0 0 0 -60 0", {63, 77}},
        {u"M 7 3 A 30 20 45 0 1 57 41", {57, 41}},
    };
    for (const auto& c : cases) {
        const FOPSimplePolygon p = Parse(c.text);
        ASSERT_GT(p.GetPointCount(), 3) << CString(c.text).ToUtf8();
        EXPECT_EQ(p.GetPoint(p.GetPointCount() - 1), c.end) << CString(c.text).ToUtf8();
    }
    // A line after the arc starts where the arc ended: no step between them.
    const FOPSimplePolygon line = Parse(u"M 10 10 a 50 50 0 0 1 100 0 l 0 5");
    const LONG n = line.GetPointCount();
    ASSERT_GT(n, 2);
    EXPECT_EQ(line.GetPoint(n - 2), (POINT{110, 10}));
    EXPECT_EQ(line.GetPoint(n - 1), (POINT{110, 15}));
}

TEST(SvgPath, DegenerateArcs)
{
    // A zero radius is a straight line; an arc that ends where it starts adds nothing.
    EXPECT_EQ(Describe(Points(Parse(u"M 0 0 A 0 10 0 0 1 30 40"))), Describe({{0, 0, 0}, {30, 40, 0}}));
    EXPECT_EQ(Describe(Points(Parse(u"M 5 5 A 10 10 0 0 1 5 5 L 6 6"))), Describe({{5, 5, 0}, {6, 6, 0}}));
}

TEST(SvgPath, NumbersOutOfRangeStopParsing)
{
    // A huge exponent gives no finite number: parsing ends before the command that needs it.
    EXPECT_EQ(Describe(Points(Parse(u"M 1 1 L 2 2 L 1e400 3 L 4 4"))), Describe({{1, 1, 0}, {2, 2, 0}}));
    // A long run of digits saturates instead of overflowing; the point saturates too.
    const FOPSimplePolygon p = Parse(u"M 0 0 L 99999999999999999999999999 1");
    ASSERT_EQ(p.GetPointCount(), 2);
    EXPECT_EQ(p.GetPoint(1).x, 2147483647);
    EXPECT_EQ(p.GetPoint(1).y, 1);
    // Zero with any exponent is zero.
    EXPECT_EQ(Describe(Points(Parse(u"M 0e999 7"))), Describe({{0, 7, 0}}));
}

TEST(SvgPath, LongInputIsBoundedByThePointLimit)
{
    CString text(u"M 0 0");
    for (int i = 0; i < 70000; ++i)
        text += u" 1 1";
    FOPSimplePolygon p;
    p.ParseSvgPath(text, FALSE);
    // Every repeated pair is the same point: lines to the current point add nothing.
    EXPECT_EQ(p.GetPointCount(), 2);

    CString zigzag(u"M 0 0");
    for (int i = 0; i < 70000; ++i)
        zigzag += (i % 2) ? u" 0 0" : u" 1 1";
    FOPSimplePolygon q;
    q.ParseSvgPath(zigzag, FALSE);
    EXPECT_EQ(q.GetPointCount(), FOP_MAX_POLYGON_POINTS);
}

struct NumberCase {
    const char16_t* text;
    double value;
    int consumed;
};

class SvgNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SvgNumber, ReadsTheValueAndTheSpaceAfterIt)
{
    const NumberCase& c = GetParam();
    double v = -123.0;
    BOOL bValid = FALSE;
    const TCHAR* end = FOPParseSvgNumber(c.text, v, &bValid);
    EXPECT_DOUBLE_EQ(v, c.value) << CString(c.text).ToUtf8();
    EXPECT_EQ(end - c.text, c.consumed) << CString(c.text).ToUtf8();
    EXPECT_TRUE(bValid);
}

const NumberCase kNumberCases[] = {
    {u"1e1", 10.0, 3},      {u"-.5", -0.5, 3},   {u"5.", 5.0, 2},      {u"+7 8", 7.0, 3},
    {u"2.25E-2x", 0.0225, 7}, {u"12  3", 12.0, 3}, {u"x", 0.0, 0},       {u"-", 0.0, 1},
    {u".", 0.0, 1},         {u"e5", 0.0, 2},     {u"0.125", 0.125, 5}, {u"3e", 3.0, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, SvgNumber, ::testing::ValuesIn(kNumberCases));

TEST(SvgNumber, NonFiniteValuesAreRejected)
{
    double v = 1.0;
    BOOL bValid = TRUE;
    FOPParseSvgNumber(u"1e999", v, &bValid);
    EXPECT_FALSE(bValid);
    EXPECT_EQ(v, 0.0);
    FOPParseSvgNumber(u"-99999999999e2147483647999", v, &bValid);
    EXPECT_FALSE(bValid);
    FOPParseSvgNumber(u"1e-999", v, &bValid);
    EXPECT_TRUE(bValid);
    EXPECT_EQ(v, 0.0);
}

CString Write(const FOPSimpleCompositePolygon& c, BOOL bOpen)
{
    CString s;
    c.GetSvgPathData(s, bOpen);
    return s;
}

TEST(SvgPathWrite, LinesAndCurvesGiveTheExactText)
{
    const POINT tri[3] = {{0, 0}, {10, 10}, {20, 0}};
    FOPSimpleCompositePolygon c;
    c.Insert(FOPSimplePolygon(tri, nullptr, 3, FALSE));
    EXPECT_EQ(Write(c, FALSE), CString(u"M 0 0 L 10 10 20 0 Z"));
    EXPECT_EQ(Write(c, TRUE), CString(u"M 0 0 L 10 10 20 0"));

    // Two curves in a row share one "C"; a line after them starts an "L" run.
    const FOPSimplePolygon curves = Parse(u"M -5 3 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0 L 30 0");
    FOPSimpleCompositePolygon d;
    d.Insert(curves);
    EXPECT_EQ(Write(d, TRUE), CString(u"M -5 3 C 0 10 10 10 10 0 10 -10 20 -10 20 0 L 30 0"));

    // Each change between lines and curves names its command again.
    FOPSimpleCompositePolygon e;
    e.Insert(Parse(u"M 0 0 L 5 0 C 5 10 15 10 15 0 L 20 0 C 20 5 25 5 25 0"));
    EXPECT_EQ(Write(e, TRUE), CString(u"M 0 0 L 5 0 C 5 10 15 10 15 0 L 20 0 C 20 5 25 5 25 0"));
}

TEST(SvgPathWrite, PolygonsAreJoinedByOneSpaceAndShortOnesAreSkipped)
{
    const POINT a[2] = {{0, 0}, {1, 1}};
    const POINT single[1] = {{7, 7}};
    const POINT b[2] = {{2, 2}, {3, -3}};
    FOPSimpleCompositePolygon c;
    c.Insert(FOPSimplePolygon(a, nullptr, 2, FALSE));
    c.Insert(FOPSimplePolygon(single, nullptr, 1, FALSE));
    c.Insert(FOPSimplePolygon(b, nullptr, 2, FALSE));
    c.Insert(FOPSimplePolygon(single, nullptr, 1, FALSE));
    EXPECT_EQ(Write(c, FALSE), CString(u"M 0 0 L 1 1 Z M 2 2 L 3 -3 Z"));
    EXPECT_EQ(Write(FOPSimpleCompositePolygon(), FALSE), CString());
}

TEST(SvgPathWrite, AControlPointWithoutItsGroupIsWrittenAsALine)
{
    const POINT pts[3] = {{0, 0}, {5, 5}, {9, 9}};
    const BYTE flags[3] = {0, 0, FOP_POINT_CONTROL};
    FOPSimpleCompositePolygon c;
    c.Insert(FOPSimplePolygon(pts, flags, 3, FALSE));
    EXPECT_EQ(Write(c, TRUE), CString(u"M 0 0 L 5 5 9 9"));
}

TEST(SvgPathWrite, WrittenTextReadsBackToTheSamePoints)
{
    const FOPSimplePolygon original = Parse(u"M 0 0 C 0 10 10 10 10 0 L 20 5 Q 30 30 40 0 Z");
    FOPSimpleCompositePolygon c;
    c.Insert(original);
    const FOPSimplePolygon again = Parse(Write(c, TRUE));
    EXPECT_EQ(Describe(Points(again)), Describe(Points(original)));
}


}  // namespace
