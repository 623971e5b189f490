/*
 * Checks the arcs, pies, rounded polylines, ellipse bands and range bars that CFOPVisualProxy
 * draws on a device context. Where the exact calls matter, a test draws on a CRecordingDC and
 * compares the logged calls in order, as text. Where the covered area matters, it draws on a
 * CImageDC and probes single pixels inside and outside the shape. Each test makes its own proxy
 * and contexts, so none depends on another.
 */
#include "dc.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The drawing calls of a recording DC, without the object selections.
std::vector<CString> Drawn(const CRecordingDC& dc)
{
    std::vector<CString> out;
    // Find gives the index of the match, so 0 means the call starts with the name; calls without
    // it give -1 and are kept.
    for (const CString& call : dc.GetCalls())
        if (call.Find(u"SelectObject") != 0)
            out.push_back(call);
    return out;
}

// The circle through these points has its centre at (100, 100) and radius 100; the third
// point lies on the quarter between the right and the top.
const POINT kRight{200, 100}, kTop{100, 0}, kBetween{160, 20};

// The first four numbers are the circle's box, the next two pairs the start and the end. Centre
// (100, 100) with radius 100 gives 0,0,200,200. The reverse form keeps the box and swaps the two
// ends; the form without a flag draws the same as the first.
TEST(ProxyArcs, ArcThroughThreePointsRunsCounterClockwiseFromTheFirst)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    proxy.DrawArc3Points(&dc, kRight, kTop, kBetween, FALSE);
    proxy.DrawArc3PointsReverse(&dc, kRight, kTop, kBetween, FALSE);
    proxy.DrawArcThroughPoints(&dc, kRight, kTop, kBetween);
    const std::vector<CString> expected = {u"Arc(0,0,200,200,200,100,100,0)", u"Arc(0,0,200,200,100,0,200,100)",
                                           u"Arc(0,0,200,200,200,100,100,0)"};
    EXPECT_EQ(Drawn(dc), expected);
}

TEST(ProxyArcs, DirectArcsMoveToTheStartFirst)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    proxy.DrawArc3Points(&dc, kRight, kTop, kBetween, TRUE);
    proxy.DrawPie3Points(&dc, kRight, kTop, kBetween, 0, 0, 1, nullptr, TRUE);
    const std::vector<CString> expected = {u"MoveTo(200,100)", u"Arc(0,0,200,200,200,100,100,0)", u"MoveTo(200,100)",
                                           u"Pie(0,0,200,200,200,100,100,0)"};
    EXPECT_EQ(Drawn(dc), expected);
}

TEST(ProxyArcs, CollinearOrEqualPointsDrawNothing)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    proxy.DrawArc3Points(&dc, POINT{0, 0}, POINT{100, 100}, POINT{50, 50}, FALSE);
    proxy.DrawArcThroughPoints(&dc, POINT{0, 0}, POINT{100, 100}, POINT{50, 50});
    proxy.DrawPie3Points(&dc, POINT{0, 0}, POINT{100, 100}, POINT{50, 50}, 0, 0, 1, nullptr, FALSE);
    // No circle passes through points on one line. With three equal points the log stays empty
    // too, even of the MoveTo that TRUE asks for.
    proxy.DrawArc3Points(&dc, POINT{5, 5}, POINT{5, 5}, POINT{5, 5}, TRUE);
    EXPECT_TRUE(Drawn(dc).empty());
}

TEST(ProxyArcs, PieFillsItsSector)
{
    CFOPVisualProxy proxy;
    CImageDC dc(200, 200);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SelectStockObject(NULL_PEN);
    proxy.DrawPie3Points(&dc, POINT{180, 100}, POINT{100, 20}, POINT{164, 52}, RGB(255, 0, 0), RGB(255, 0, 0), 5,
                         nullptr, FALSE);
    // The circle has centre (100, 100) and radius 80. All four probes lie about 42 from the
    // centre, one in each quarter, so a whole disc or a wrong quarter fails.
    EXPECT_EQ(dc.GetPixel(130, 70), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(70, 130), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(130, 130), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(70, 70), RGB(255, 255, 255));
}

TEST(ProxyArcs, RoundedPolylineFilletsTheCorner)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    const POINT pts[3] = {{10, 10}, {110, 10}, {110, 110}};
    proxy.DrawRoundedPolylineEx(&dc, pts, 3, 20);
    const std::vector<CString> expected = {u"Arc(70,10,110,50,110,30,90,10)", u"MoveTo(10,10)", u"LineTo(90,10)",
                                           u"MoveTo(110,30)", u"LineTo(110,110)"};
    EXPECT_EQ(Drawn(dc), expected);
}

TEST(ProxyArcs, ShortSegmentsStaySharpOnlyInTheExtendedForm)
{
    CFOPVisualProxy proxy;
    const POINT pts[3] = {{10, 10}, {12, 10}, {12, 12}};
    const auto hasArc = [](const std::vector<CString>& calls) {
        return std::any_of(calls.begin(), calls.end(), [](const CString& c) { return c.Find(u"Arc(") == 0; });
    };
    CRecordingDC ex;
    // Both segments are 2 long, under the radius of 5: here the corner gets no arc, while the
    // plain form below still draws one.
    proxy.DrawRoundedPolylineEx(&ex, pts, 3, 5);
    EXPECT_FALSE(hasArc(Drawn(ex)));
    CRecordingDC plain;
    proxy.DrawRoundedPolyline(&plain, pts, 3, 5);
    EXPECT_TRUE(hasArc(Drawn(plain)));
}

TEST(ProxyArcs, LargeRadiusShrinksToFitTheShorterSegment)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    const POINT pts[3] = {{0, 0}, {100, 0}, {100, 10}};
    proxy.DrawRoundedPolylineEx(&dc, pts, 3, 50);
    const std::vector<CString> calls = Drawn(dc);
    ASSERT_FALSE(calls.empty());
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(calls[0].ToUtf8().c_str(), "Arc(%d,%d,%d,%d", &l, &t, &r, &b), 4) << calls[0].ToUtf8();
    // At most half of the 10-long segment times sin(45 degrees) as radius.
    EXPECT_LE(r - l, 8);
    EXPECT_LE(b - t, 8);
    // Half of 10 is 5, times 0.707 about 3.5, so the box is near 7 wide; 6 to 8 leaves room for
    // rounding.
    EXPECT_GE(r - l, 6);
}

TEST(ProxyArcs, RoundedPolylineWithoutRadiusOrWithTwoPoints)
{
    CFOPVisualProxy proxy;
    CRecordingDC dc;
    const POINT pts[3] = {{0, 0}, {100, 0}, {100, 100}};
    proxy.DrawRoundedPolylineEx(&dc, pts, 3, 0);
    proxy.DrawRoundedPolylineEx(&dc, pts, 2, 10);
    // Radius 0 gives one Polyline call over the three points. A count of 2 leaves no corner to
    // round, only a line. Both results stand in the one log.
    const std::vector<CString> expected = {u"Polyline(3)", u"MoveTo(0,0)", u"LineTo(100,0)"};
    EXPECT_EQ(Drawn(dc), expected);
}

TEST(ProxyArcs, EllipseBandIsARing)
{
    CFOPVisualProxy proxy;
    CImageDC dc(100, 100);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    proxy.DrawEllipseBand(&dc, RECT{0, 0, 100, 100}, 5, 1000, 5760);
    EXPECT_EQ(dc.GetPixel(5, 50), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(95, 50), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(50, 4), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(20, 50), RGB(255, 255, 255));
}

TEST(ProxyArcs, RangeBarCoversTheDialBetweenThePositions)
{
    CFOPVisualProxy proxy;
    const COLORREF crShadow = FOGetGlobalResources().m_crBtnShadow;
    // If the shadow colour were white, the pixels below could not tell the band from the
    // background.
    ASSERT_NE(crShadow, RGB(255, 255, 255));
    CImageDC dc(100, 100);
    dc.SelectStockObject(NULL_PEN);
    // 0 is at the right, 150 at the bottom: the lower right quarter of the band.
    proxy.DrawRangeBar(&dc, 0, 150, RECT{0, 0, 100, 100}, 10);
    // (82, 82) is about 45 from the centre (50, 50) of a dial with radius 50; the next two pixels
    // are its mirrors in other quarters.
    EXPECT_EQ(dc.GetPixel(82, 82), crShadow);
    EXPECT_EQ(dc.GetPixel(82, 18), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(18, 82), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));

    CRecordingDC same;
    proxy.DrawRangeBar(&same, 42, 42, RECT{0, 0, 100, 100}, 10);
    EXPECT_TRUE(Drawn(same).empty());
}

// An oval dial is the round one stretched: its band lies where the round dial's band lies,
// stretched with it. 0 to 75 is the eighth of a turn below the right.
TEST(ProxyArcs, RangeBarOnAnOvalDialIsTheRoundOnesStretched)
{
    const COLORREF crShadow = FOGetGlobalResources().m_crBtnShadow;
    const COLORREF crWhite = RGB(255, 255, 255);
    // Angles count after undoing the stretch. In the tall dial (44, 73) is 19 right of and 23
    // below the centre; doubling the 19 gives about 31 degrees, inside the 45. Measured on the
    // oval itself it would be 50 and fall outside.
    const struct {
        const char* name;
        RECT rcDial;
        POINT ptIn, ptOut;  // amid the band at 30 degrees of the round dial, and at 52
    } rows[] = {
        {"tall", RECT{0, 0, 50, 100}, POINT{44, 73}, POINT{38, 87}},
        {"wide", RECT{0, 0, 100, 50}, POINT{90, 36}, POINT{78, 42}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CFOPVisualProxy proxy;
        CImageDC dc(100, 100);
        dc.SelectStockObject(NULL_PEN);
        proxy.DrawRangeBar(&dc, 0, 75, row.rcDial, 6);
        EXPECT_EQ(dc.GetPixel(row.ptIn.x, row.ptIn.y), crShadow);
        EXPECT_EQ(dc.GetPixel(row.ptOut.x, row.ptOut.y), crWhite);
    }
}

// A dial taller than the int range spans, its width small: the band of 0 to 150 lies in its lower
// right quarter as on a small dial. The page maps the dial to 100 x 50 pixels around (50, 50).
TEST(ProxyArcs, RangeBarOnADialTallerThanTheIntRangeKeepsItsQuarter)
{
    const COLORREF crShadow = FOGetGlobalResources().m_crBtnShadow;
    CFOPVisualProxy proxy;
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    // 60000000 units make one pixel, so the dial's height of 3000000000 becomes 50 pixels, from 25
    // to 75 on the page.
    dc.SetWindowExt(100, 60000000);
    dc.SetViewportOrg(0, 50);
    dc.SetViewportExt(100, 1);
    dc.SelectStockObject(NULL_PEN);
    // Bottom minus top is 3000000000, above the int maximum of 2147483647, so a height taken in
    // int would overflow.
    proxy.DrawRangeBar(&dc, 0, 150, RECT{0, -1500000000, 100, 1500000000}, 10);
    // The probes are in device pixels, so the mapping and the origin go back first.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(95, 53), crShadow) << "the band at the right";
    EXPECT_EQ(dc.GetPixel(5, 53), RGB(255, 255, 255)) << "its mirror at the left";
    EXPECT_EQ(dc.GetPixel(95, 47), RGB(255, 255, 255)) << "its mirror above";
}

}  // namespace
