#include "dc.h"
#include "geometry/foppolygon.h"
#include "property/fodefstyle.h"
#include "proxy/folinejoin.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Pt(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Records the segments the renderer hands to its painters.
class CSegmentProxy : public CFOPVisualProxy {
public:
    std::vector<std::string> segments;
    int nPolylines = 0;

    void DrawWideLineSegment(CDC* pDC, const POINT& a, const POINT& b, const POINT* pNext, FOLineJoinState& state,
                             const FOPLineInfo& line) override
    {
        segments.push_back(Pt(a) + ">" + Pt(b) + ">" + (pNext ? Pt(*pNext) : std::string("-")));
        CFOPVisualProxy::DrawWideLineSegment(pDC, a, b, pNext, state, line);
    }
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        ++nPolylines;
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
};

FOPLineInfo LineOfWidth(int nWidth)
{
    FOPLineInfo line(nullptr, 1, 10, 0, 0, 10);
    line.m_nFlag3 = nWidth;
    line.m_nValue4 = static_cast<int>(RGB(0, 0, 0));
    return line;
}

FOPPolygon Poly(std::initializer_list<POINT> pts)
{
    const std::vector<POINT> v(pts);
    return FOPPolygon(static_cast<LONG>(v.size()), v.data());
}

TEST(VisualProxyLinePolygon, SegmentsJoinsAndClosing)
{
    const struct {
        const char* name;
        FOPPolygon polygon;
        BOOL closed;
        std::vector<std::string> segments;
    } cases[] = {
        {"open", Poly({{0, 0}, {50, 0}, {50, 40}}), FALSE, {"0,0>50,0>50,40", "50,0>50,40>-"}},
        {"closed flag", Poly({{0, 0}, {50, 0}, {50, 40}}), TRUE,
         {"0,0>50,0>50,40", "50,0>50,40>0,0", "50,40>0,0>50,0"}},
        {"repeated first point closes", Poly({{0, 0}, {50, 0}, {50, 40}, {0, 0}}), FALSE,
         {"0,0>50,0>50,40", "50,0>50,40>0,0", "50,40>0,0>50,0"}},
        {"three points with equal ends stay open", Poly({{0, 0}, {50, 0}, {0, 0}}), FALSE,
         {"0,0>50,0>0,0", "50,0>0,0>-"}},
        {"duplicates are skipped", Poly({{0, 0}, {0, 0}, {50, 0}, {50, 0}, {50, 40}, {50, 40}}), FALSE,
         {"0,0>50,0>50,40", "50,0>50,40>-"}},
        {"one point", Poly({{5, 5}}), FALSE, {}},
        {"all points equal", Poly({{5, 5}, {5, 5}, {5, 5}}), FALSE, {}},
    };
    for (const auto& c : cases) {
        CImageDC dc(80, 80);
        CSegmentProxy proxy;
        proxy.DrawLinePolygon(&dc, c.polygon, c.closed, LineOfWidth(6));
        EXPECT_EQ(proxy.segments, c.segments) << c.name;
    }
}

TEST(VisualProxyLinePolygon, HairlineIgnoresTheDashArray)
{
    CRecordingDC dc(80, 80);
    CSegmentProxy proxy;
    const FOPLineInfo line = LineOfWidth(0);
    proxy.BuildCustomDashArray(line);
    ASSERT_NE(proxy.GetDashArray(), nullptr);
    proxy.DrawLinePolygon(&dc, Poly({{0, 0}, {50, 0}, {50, 40}}), FALSE, line);
    EXPECT_EQ(proxy.nPolylines, 1);
    EXPECT_TRUE(proxy.segments.empty());
    EXPECT_EQ(dc.GetCalls(), std::vector<CString>{u"Polyline(3)"});
}

TEST(VisualProxyLinePolygon, ThinDashesRunOnAcrossCorners)
{
    CRecordingDC dc(80, 80);
    CFOPVisualProxy proxy;
    const FOPLineInfo line = LineOfWidth(-1);  // dots of 10 with gaps of 10
    proxy.BuildCustomDashArray(line);
    proxy.DrawLinePolygon(&dc, Poly({{0, 5}, {15, 5}, {15, 40}}), FALSE, line);
    // 10 on, 5 off on the first segment; 5 more off, 10 on, 10 off, 10 on on the second.
    const std::vector<CString> expected = {u"MoveTo(0,5)",   u"LineTo(10,5)",  u"MoveTo(15,10)",
                                           u"LineTo(15,20)", u"MoveTo(15,30)", u"LineTo(15,40)"};
    EXPECT_EQ(dc.GetCalls(), expected);
}

// Dashes just inside each edge of the DC are drawn: only those wholly outside it are passed by.
TEST(VisualProxyLinePolygon, ThinDashesAlongEachEdgeOfTheDcAreDrawn)
{
    const struct {
        const char* name;
        POINT a, b;
        std::vector<CString> calls;
    } rows[] = {
        {"left", {2, 0}, {2, 40}, {u"MoveTo(2,0)", u"LineTo(2,10)", u"MoveTo(2,20)", u"LineTo(2,30)"}},
        {"right", {77, 0}, {77, 40}, {u"MoveTo(77,0)", u"LineTo(77,10)", u"MoveTo(77,20)", u"LineTo(77,30)"}},
        {"top", {0, 2}, {40, 2}, {u"MoveTo(0,2)", u"LineTo(10,2)", u"MoveTo(20,2)", u"LineTo(30,2)"}},
        {"bottom", {0, 77}, {40, 77}, {u"MoveTo(0,77)", u"LineTo(10,77)", u"MoveTo(20,77)", u"LineTo(30,77)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc(80, 80);
        CFOPVisualProxy proxy;
        const FOPLineInfo line = LineOfWidth(-1);  // dots of 10 with gaps of 10
        proxy.BuildCustomDashArray(line);
        proxy.DrawLinePolygon(&dc, Poly({row.a, row.b}), FALSE, line);
        EXPECT_EQ(dc.GetCalls(), row.calls);
    }
}

TEST(VisualProxyLinePolygon, WideSolidLineCoversItsWidth)
{
    CImageDC dc(80, 80);
    CFOPVisualProxy proxy;
    proxy.DrawLinePolygon(&dc, Poly({{10, 20}, {60, 20}}), FALSE, LineOfWidth(8));
    EXPECT_EQ(dc.GetPixel(30, 17), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 23), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 26), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(30, 13), RGB(255, 255, 255));
}

TEST(VisualProxyLinePolygon, WideDashesRunOnAcrossCorners)
{
    CImageDC dc(40, 80);
    CFOPVisualProxy proxy;
    const FOPLineInfo line = LineOfWidth(4);  // dots of 10 with gaps of 10
    proxy.BuildCustomDashArray(line);
    proxy.DrawLinePolygon(&dc, Poly({{0, 10}, {15, 10}, {15, 70}}), FALSE, line);
    // Along the top 10 on, 5 off; down the side 5 more off, then 10 on, 10 off, ...
    // ('#' a piece, sampled every 5 units in the middle of each step).
    std::string top, side;
    for (int x = 2; x < 15; x += 5)
        top += dc.GetPixel(x, 10) == RGB(0, 0, 0) ? '#' : '.';
    for (int y = 12; y < 70; y += 5)
        side += dc.GetPixel(15, y) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(top, "##.");
    EXPECT_EQ(side, ".##..##..##.");
}

// A dashed line far longer than the DC draws only the dashes that meet it, and those as a short
// line in the same phase draws them, in either direction of the y axis.
TEST(VisualProxyLinePolygon, DashesOutsideTheDcAreWalkedPastNotDrawn)
{
    const struct {
        const char* name;
        int nWidth;
        int nMapMode;
        int y;
    } cases[] = {
        {"wide", 4, MM_TEXT, 30},
        {"thin", -1, MM_TEXT, 30},
        {"wide, y up", 4, MM_LOMETRIC, -30},
        {"thin, y up", -1, MM_LOMETRIC, -30},
    };
    constexpr int kFar = 200000;  // a whole number of dot-and-gap periods
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FOPLineInfo line = LineOfWidth(c.nWidth);  // dots of 10 with gaps of 10
        const auto draw = [&](CImageDC& dc, int x0, int x1) {
            dc.SetMapMode(c.nMapMode);
            CFOPVisualProxy proxy;
            proxy.BuildCustomDashArray(line);
            proxy.DrawLinePolygon(&dc, Poly({{x0, c.y}, {x1, c.y}}), FALSE, line);
            dc.SetMapMode(MM_TEXT);  // pixels are read in device units
        };
        CRecordingDC far(80, 80);
        draw(far, -kFar, kFar);
        EXPECT_LT(far.GetCalls().size(), 60u);
        CImageDC near(80, 80);
        draw(near, 0, 400);
        int nDark = 0;
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 80; ++y) {
                ASSERT_EQ(far.GetPixel(x, y), near.GetPixel(x, y)) << x << "," << y;
                nDark += near.GetPixel(x, y) == RGB(0, 0, 0);
            }
        EXPECT_GT(nDark, 20);
    }
}

// A dash that starts outside the DC on any side and runs across it is drawn whole: one dash of
// 1000 and a gap of 10, the first dash ending outside, the second spanning the DC.
TEST(VisualProxyLinePolygon, ADashRunningAcrossTheDcFromAnySideIsDrawn)
{
    const struct {
        const char* name;
        POINT from, to;
    } lines[] = {
        {"left to right", {-1200, 30}, {1200, 30}},
        {"right to left", {1200, 30}, {-1200, 30}},
        {"top to bottom", {30, -1200}, {30, 1200}},
        {"bottom to top", {30, 1200}, {30, -1200}},
    };
    for (const int nWidth : {4, -1})
        for (const auto& l : lines) {
            SCOPED_TRACE(testing::Message() << l.name << ", width " << nWidth);
            FOPLineInfo line(nullptr, 1, 1000, 0, 0, 10);
            line.m_nFlag3 = nWidth;
            line.m_nValue4 = static_cast<int>(RGB(0, 0, 0));
            CImageDC dc(80, 80);
            CFOPVisualProxy proxy;
            proxy.BuildCustomDashArray(line);
            proxy.DrawLinePolygon(&dc, Poly({l.from, l.to}), FALSE, line);
            std::string light;
            for (int i = 0; i < 80; ++i) {
                const int x = l.from.y == l.to.y ? i : 30, y = l.from.y == l.to.y ? 30 : i;
                if (dc.GetPixel(x, y) != RGB(0, 0, 0))
                    light += " " + std::to_string(x) + "," + std::to_string(y);
            }
            EXPECT_EQ(light, "");
        }
}

TEST(FOLineJoinState, RightAngleIsMitred)
{
    FOLineJoinState state;
    state.Begin(POINT{0, 0}, POINT{100, 0}, 10);
    EXPECT_EQ(Pt(state.ptLeft), "100,-5");
    EXPECT_EQ(Pt(state.ptRight), "100,5");
    state.Join(POINT{100, 0}, POINT{100, 100}, 10);
    EXPECT_EQ(Pt(state.ptLeft), "105,-5");
    EXPECT_EQ(Pt(state.ptRight), "95,5");
    EXPECT_EQ(Pt(state.ptNext), "105,-5");
    EXPECT_TRUE(state.bJoin);
    EXPECT_FALSE(state.bFlipped);
    EXPECT_EQ(state.dx, 0);
    EXPECT_EQ(state.dy, 100);
    EXPECT_EQ(state.ox, 10);
}

TEST(FOLineJoinState, SharpTurnsAreBevelledOrFlipped)
{
    // Almost back on itself: the mitre would be longer than the short segment, so it is bevelled.
    FOLineJoinState bevel;
    bevel.Begin(POINT{0, 0}, POINT{100, 0}, 10);
    bevel.Join(POINT{100, 0}, POINT{10, 5}, 10);
    EXPECT_EQ(Pt(bevel.ptLeft), "100,-5");
    EXPECT_EQ(Pt(bevel.ptRight), "100,5");
    EXPECT_EQ(Pt(bevel.ptNext), "100,5");  // joint + half the next segment's offset (1, 10)
    EXPECT_FALSE(bevel.bFlipped);

    // The same turn the other way swaps the sides.
    FOLineJoinState flipped;
    flipped.Begin(POINT{0, 0}, POINT{100, 0}, 10);
    flipped.Join(POINT{100, 0}, POINT{10, -5}, 10);
    EXPECT_TRUE(flipped.bFlipped);
    EXPECT_EQ(Pt(flipped.ptLeft), "100,5");
    EXPECT_EQ(Pt(flipped.ptRight), "100,-5");

    // A joint that meets the next point computes nothing.
    FOLineJoinState none;
    none.Begin(POINT{0, 0}, POINT{100, 0}, 10);
    none.Join(POINT{100, 0}, POINT{100, 0}, 10);
    EXPECT_FALSE(none.bJoin);
}

TEST(VisualProxyPipe, PensNarrowTowardsTheCentreColour)
{
    CImageDC dc(60, 60);
    CFOPVisualProxy proxy;
    const POINT pts[2] = {{5, 30}, {55, 30}};
    proxy.DrawPipePolyline(&dc, pts, 2, 0, 4, RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
    // Pens 8, 6, 4 and 2 wide in grey 0, 63, 127 and 191.
    std::vector<int> greys;
    for (int y = 25; y <= 35; ++y)
        greys.push_back(GetRValue(dc.GetPixel(30, y)));
    const std::vector<int> expected = {255, 0, 63, 127, 191, 191, 127, 63, 0, 255, 255};
    EXPECT_EQ(greys, expected);

    // A centre darker than the edge is drawn at the centre value from the first step on.
    CImageDC dark(60, 60);
    proxy.DrawPipePolyline(&dark, pts, 2, 1, 2, RGB(255, 0, 0), RGB(10, 10, 10), RGB(200, 200, 200));
    EXPECT_EQ(dark.GetPixel(30, 28), RGB(10, 10, 10));
    EXPECT_EQ(dark.GetPixel(30, 30), RGB(10, 10, 10));  // the last, narrowest pen
    EXPECT_EQ(dark.GetPixel(30, 27), RGB(255, 0, 0));  // the outline pen, 2 x 2 + 2 x 1 wide
    EXPECT_EQ(dark.GetPixel(30, 26), RGB(255, 255, 255));

    // One channel rising and one falling: the falling one stays at the centre's value.
    CImageDC mixed(60, 60);
    proxy.DrawPipePolyline(&mixed, pts, 2, 0, 4, RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0));
    std::vector<COLORREF> colours;
    for (int y = 26; y <= 30; ++y)
        colours.push_back(mixed.GetPixel(30, y));
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(63, 0, 0), RGB(127, 0, 0), RGB(191, 0, 0),
                                              RGB(191, 0, 0)}));

    // The pipe shapes' bands, from the pattern colour toward the back colour, by the same rule:
    // a pattern above the back colour is held at it on every band rather than wrapping below it.
    CImageDC styled(60, 60);
    proxy.DrawStyledPolyline(&styled, pts, 2, 0, 4, RGB(255, 0, 0), RGB(10, 10, 200), RGB(200, 200, 0));
    colours.clear();
    for (int y = 26; y <= 30; ++y)
        colours.push_back(styled.GetPixel(30, y));
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(10, 10, 0), RGB(10, 10, 50), RGB(10, 10, 100), RGB(10, 10, 150),
                                              RGB(10, 10, 150)}));
}

// Through an empty clip no dash is drawn, not even those about the origin of the DC.
TEST(VisualProxyLinePolygon, NoDashIsDrawnThroughAnEmptyClip)
{
    for (const int nWidth : {-1, 4}) {
        SCOPED_TRACE(nWidth);
        CRecordingDC dc(80, 80);
        dc.IntersectClipRect(10, 10, 10, 10);
        RECT box;
        ASSERT_EQ(dc.GetClipBox(&box), NULLREGION);
        dc.ClearCalls();
        CFOPVisualProxy proxy;
        const FOPLineInfo line = LineOfWidth(nWidth);  // dots of 10 with gaps of 10
        proxy.BuildCustomDashArray(line);
        proxy.DrawLinePolygon(&dc, Poly({{-40, 0}, {40, 0}, {40, 40}}), FALSE, line);
        std::vector<CString> drawn;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"Select") != 0)
                drawn.push_back(call);
        EXPECT_EQ(drawn, std::vector<CString>{});
    }
}

}  // namespace
