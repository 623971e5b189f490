// Straight segments: distances, crossings, clipping and the stored record; and the shadow
// set-up of line-like shapes.
#include "archive_util.h"
#include "dc.h"
#include "geometry/fopline.h"
#include "geometry/foppolygon.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/folineshadow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace {

TEST(SegmentLine, DistanceToPoint)
{
    const FOPLine line(FOPPoint(0, 0), FOPPoint(100, 0));
    const struct {
        FOPPoint pt;
        double dDistance;
    } cases[] = {{{0, 0}, 0}, {{100, 0}, 0}, {{50, -30}, 30}, {{110, 0}, 10}, {{-6, 8}, 10}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(line.DistanceToPoint(c.pt), c.dDistance) << c.pt.x << "," << c.pt.y;
    // A slanted segment: beside it the distance to the line, past either end the distance to that end.
    const FOPLine slanted(FOPPoint(0, 0), FOPPoint(10, 10));
    const struct {
        FOPPoint pt;
        double dDistance;
    } slantedCases[] = {{{0, 10}, 5 * std::sqrt(2.0)}, {{2, 8}, 3 * std::sqrt(2.0)}, {{-3, -1}, std::sqrt(10.0)}, {{-1, -3}, std::sqrt(10.0)},
                        {{13, 11}, std::sqrt(10.0)}, {{11, 13}, std::sqrt(10.0)}};
    for (const auto& c : slantedCases)
        EXPECT_DOUBLE_EQ(slanted.DistanceToPoint(c.pt), c.dDistance) << c.pt.x << "," << c.pt.y;
    // A segment of one point measures from its start.
    EXPECT_DOUBLE_EQ(FOPLine(FOPPoint(5, 5), FOPPoint(5, 5)).DistanceToPoint(FOPPoint(8, 9)), 5);
}

// Segments as long as the int range: distances and midpoints are measured without overflow.
TEST(SegmentLine, MeasuresAcrossTheWholeIntRange)
{
    const struct {
        FOPLine line;
        FOPPoint pt;
        double dDistance;
        FOPPoint mid;
    } cases[] = {
        {{{INT_MIN, 0}, {INT_MAX, 0}}, {0, 5}, 5, {-1, 0}},
        {{{0, INT_MAX}, {0, INT_MIN}}, {-7, 100}, 7, {0, -1}},
        {{{INT_MAX, INT_MAX}, {INT_MAX, INT_MAX - 10}}, {INT_MIN, INT_MAX}, double(INT_MAX) - INT_MIN, {INT_MAX, INT_MAX - 5}},
        {{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}, {INT_MAX, INT_MIN}, (double(INT_MAX) - INT_MIN) / std::sqrt(2.0), {-1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.line.DistanceToPoint(c.pt), c.dDistance, c.dDistance * 1e-12) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(c.line.MidPoint(), c.mid) << c.pt.x << "," << c.pt.y;
    }
}

TEST(SegmentLine, Crossings)
{
    const struct {
        FOPLine a, b;
        BOOL bCross;
        FOPPoint pt;
    } cases[] = {
        {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, TRUE, {10, 0}},  // touching ends
        {{{0, 0}, {10, 0}}, {{5, 0}, {20, 0}}, FALSE, {}},        // collinear, overlapping
        {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, FALSE, {}},        // parallel
        {{{0, 0}, {10, 0}}, {{11, -5}, {11, 5}}, FALSE, {}},      // beyond an end
        {{{0, 0}, {5, -5}}, {{0, -5}, {5, 0}}, TRUE, {3, -3}},    // (2.5, -2.5) rounded away from zero
    };
    for (const auto& c : cases) {
        FOPPoint pt;
        EXPECT_EQ(c.a.IntersectionPoint(c.b, pt), c.bCross);
        if (c.bCross) {
            EXPECT_EQ(pt, c.pt);
        }
    }
}

TEST(SegmentLine, ClipToRect)
{
    const FOPRect rc(0, 0, 100, 50);
    const struct {
        FOPLine line;
        BOOL bInside;
        FOPLine out;
    } cases[] = {
        {{{-10, 20}, {110, 20}}, TRUE, {{100, 20}, {0, 20}}},  // the right edge comes first
        {{{50, 20}, {150, 20}}, TRUE, {{100, 20}, {50, 20}}},  // inside start: (edge, start)
        {{{10, 10}, {20, 20}}, TRUE, {{10, 10}, {20, 20}}},    // wholly inside
        {{{-10, 60}, {-20, 80}}, FALSE, {}},                   // wholly outside
        {{{150, 20}, {50, 20}}, TRUE, {{100, 20}, {50, 20}}},  // inside end: (edge, end)
        {{{-10, 20}, {0, 20}}, TRUE, {{0, 20}, {0, 20}}},      // touching an edge: that point
        {{{-10, -10}, {20, 20}}, TRUE, {{0, 0}, {0, 0}}},      // a corner meets two edges at one point
    };
    for (const auto& c : cases) {
        FOPLine out;
        EXPECT_EQ(c.line.ClipToRect(rc, out), c.bInside);
        if (c.bInside) {
            EXPECT_EQ(out.m_ptStart, c.out.m_ptStart);
            EXPECT_EQ(out.m_ptEnd, c.out.m_ptEnd);
        }
    }
}

// The rounded-rectangle outline is cut to its rectangle while the corners are built, also for a
// rectangle given right to left or bottom to top.
TEST(SegmentLine, RoundedRectangleCornersStayInsideTheRectangle)
{
    const struct {
        FOPRect rect;
        LONG rx, ry;
    } cases[] = {{{0, 0, 100, 50}, 10, 10}, {{100, 50, 0, 0}, 10, 10}, {{0, 50, 100, 0}, 20, 5}, {{-40, -40, -100, 10}, 30, 30}};
    for (const auto& c : cases) {
        const FOPPolygon polygon(c.rect, c.rx, c.ry);
        ASSERT_GT(polygon.GetSize(), 5) << c.rect.left << "," << c.rect.top;
        for (LONG i = 0; i < polygon.GetSize(); ++i) {
            const POINT& pt = polygon.GetPoint(i);
            EXPECT_TRUE(c.rect.IsInside(pt)) << c.rect.left << "," << c.rect.top << " point " << i << " (" << pt.x << ","
                                             << pt.y << ")";
        }
        EXPECT_EQ(polygon.GetPoint(0).x, polygon.GetPoint(polygon.GetSize() - 1).x);
        EXPECT_EQ(polygon.GetPoint(0).y, polygon.GetPoint(polygon.GetSize() - 1).y);
    }
}

TEST(SegmentLine, RecordRoundTrip)
{
    FOPLine line(FOPPoint(-3, 4), FOPPoint(70000, -9));
    line.m_nValue = 42;
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { line.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 20u);
    FOPLine back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_ptStart, line.m_ptStart);
    EXPECT_EQ(back.m_ptEnd, line.m_ptEnd);
    EXPECT_EQ(back.m_nValue, 42);
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + 12);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

// --- Shadow set-up

constexpr COLORREF kShadow = RGB(200, 0, 0);
constexpr COLORREF kPattern = RGB(0, 0, 200);

// The colours of a filled square drawn after the set-up, and of its border.
std::set<COLORREF> ShadowColours(int nBrushType, COLORREF* pBorder)
{
    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 10, 10));
    shape.SetPropColor(P_ID_SHADOW_COLOR, kShadow);
    shape.SetPropColor(P_ID_SHADOW_PATTERN_COLOR, kPattern);
    shape.SetPropInt(P_ID_SHADOW_BRUSHTYPE, nBrushType);
    CImageDC dc(80, 80);
    FOPrepareLineShadowDC(&shape, &dc);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    dc.Rectangle(10, 10, 60, 60);
    std::set<COLORREF> colours;
    for (int y = 20; y < 50; ++y)
        for (int x = 20; x < 50; ++x)
            colours.insert(dc.GetPixel(x, y));
    if (pBorder)
        *pBorder = dc.GetPixel(10, 30);
    shape.RestoreDrawDC(&dc);
    EXPECT_NE(dc.GetBkMode(), TRANSPARENT) << "one state saved per call";
    return colours;
}

TEST(LineShadow, BrushByShadowBrushType)
{
    const COLORREF white = RGB(255, 255, 255);
    const struct {
        int nType;
        std::set<COLORREF> colours;
    } cases[] = {{0, {white}}, {1, {kShadow}}, {2, {kPattern}}, {3, {kShadow, kPattern}}, {41, {kShadow, kPattern}},
                 {42, {white}}, {60, {white}}};
    for (const auto& c : cases) {
        COLORREF crBorder = 0;
        EXPECT_EQ(ShadowColours(c.nType, &crBorder), c.colours) << c.nType;
        // The pen draws nothing: the border is the fill or the background.
        EXPECT_TRUE(c.colours.count(crBorder) || crBorder == white) << c.nType;
    }
}

TEST(LineShadow, WithoutShadowObjectsOnlySaves)
{
    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 10, 10));
    shape.SetWithShadow(0);
    CImageDC dc(20, 20);
    dc.SetBkMode(OPAQUE);
    FOPrepareLineShadowDC(&shape, &dc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    dc.SetBkMode(TRANSPARENT);
    shape.RestoreDrawDC(&dc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

}  // namespace
