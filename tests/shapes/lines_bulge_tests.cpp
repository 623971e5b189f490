// The arc through two end points with a bulge: its anchor, the bulge handle, when it counts as
// straight, its record and its arrow ends.
#include "../model/drawshape_fakes.h"
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/foarcshape.h"
#include "page/fofactory.h"
#include "proxy/visualproxy.h"

#include "../support/scoped_proxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Notes whether the arc went to the proxy as a line or as a three-point arc.
class BulgeNotingProxy : public CFOPVisualProxy {
    // The tests install this class by its runtime class rather than handing over an object, so it
    // has to be creatable dynamically. The pair of macros, here and after the class, provides
    // that.
    DECLARE_DYNCREATE(BulgeNotingProxy)
public:
    // The notes are static because the tests hold no pointer to the installed proxy. They outlast
    // a test case, so each test clears them just before the drawing it wants to look at.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    // The overrides note the call first and then pass it on to the base proxy, so the DC still
    // receives the real drawing.
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        Calls().push_back("line");
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
    void DrawArc3Points(CDC* pDC, const POINT& a, const POINT& b, const POINT& c, const BOOL& bDirect) override
    {
        Calls().push_back("arc");
        CFOPVisualProxy::DrawArc3Points(pDC, a, b, c, bDirect);
    }
    void DrawArc3PointsReverse(CDC* pDC, const POINT& a, const POINT& b, const POINT& c, const BOOL& bDirect) override
    {
        // Only the reversed form notes where it starts. With chords from (0, 0) to (100, 0) the x
        // of the first point, 0 or 100, tells whether the ends were swapped.
        Calls().push_back("reverse arc from " + std::to_string(a.x));
        CFOPVisualProxy::DrawArc3PointsReverse(pDC, a, b, c, bDirect);
    }
};
IMPLEMENT_DYNCREATE(BulgeNotingProxy, CFOPVisualProxy)

TEST(LinesBulge, AnchorsOfBulges)
{
    // The sign of the bulge picks the side of the chord: +20 puts the anchor at y = 20, -20 at y =
    // -20, both over the middle x = 50. A bulge of 0 is not taken as a flat arc: its anchor is the
    // same as for 20.
    struct Case {
        int nBulge;
        CPoint anchor;
    } cases[] = {{20, {50, 20}}, {-20, {50, -20}}, {0, {50, 20}}};
    for (const Case& c : cases) {
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        EXPECT_EQ(arc.GetAnchorPoint(), c.anchor) << c.nBulge;
    }
}

TEST(LinesBulge, DraggingTheAnchorSetsTheBulge)
{
    // The drag starts from the anchor (50, 20) and only its part across the chord counts. (30, 15)
    // gives 20 + 15 = 35 with x still 50, and (0, -50) gives 20 - 50 = -30. (0, -20) would end at
    // 0, where the side is lost, so the bulge becomes -1 instead.
    struct Case {
        const char* what;
        int dx, dy;
        double dBulge;
        CPoint anchor;
    } cases[] = {
        {"farther, sideways", 30, 15, 35.0, CPoint(50, 35)},
        {"across the chord", 0, -50, -30.0, CPoint(50, -30)},
        {"onto the chord", 0, -20, -1.0, CPoint(50, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
        arc.MoveAnchor(c.dx, c.dy);
        // Size and side are compared separately, so a failure shows which of the two went wrong.
        EXPECT_DOUBLE_EQ(std::fabs(arc.GetBulge()), std::fabs(c.dBulge));
        EXPECT_EQ(arc.GetBulge() < 0, c.dBulge < 0);
        EXPECT_EQ(arc.GetAnchorPoint(), c.anchor);
    }
}

// The dragged anchor's feedback takes the side of the chord that the move then commits, also
// where the directions from the pivot end wrap round.
TEST(LinesBulge, TrackingTheAnchorTakesTheSideTheMoveCommits)
{
    // The sign follows the direction of the chord, not the screen. On the chord drawn down, bulge
    // 20 puts the anchor at x = -20, so 40 to the right gives -20; drawn up it lies at x = 20, so
    // 40 to the left does the same. On the slanted chord the anchor is rounded to (29, 71); moved
    // by (42, -42) it is at (71, 29), which is 42 / sqrt(2) = 29.7 on the other side.
    struct Case {
        const char* what;
        CPoint ptSecond;
        int nBulge, dx, dy;
        double dBulge;
    } cases[] = {
        {"above, slid past the right end", CPoint(100, 0), -30, 70, 0, -30},
        {"below, slid past the right end", CPoint(100, 0), 30, 70, 0, 30},
        {"across the chord", CPoint(100, 0), -30, 0, 60, 30},
        {"across a chord drawn down", CPoint(0, 100), 20, 40, 0, -20},
        {"farther from a chord drawn down", CPoint(0, 100), 20, -30, 0, 50},
        {"across a chord drawn up", CPoint(0, -100), 20, -40, 0, -20},
        {"across a slanted chord", CPoint(100, 100), 30, 42, -42, -29.7},
        {"farther from a slanted chord", CPoint(100, 100), 30, -42, 42, 89.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), c.ptSecond, c.nBulge);
        // The tracking points are a separate copy of the two ends. They have to be loaded from the
        // committed figure before the first Track call.
        arc.SetTrackPointCount(2);
        arc.ResetTrackPoints();
        arc.TrackAnchor(c.dx, c.dy);
        // The tolerance covers the rounding of the anchor to whole coordinates on slanted chords.
        EXPECT_NEAR(arc.GetTrackBulge(), c.dBulge, 0.6);
        // The move repeats the same drag from the committed figure. This also shows that tracking
        // left that figure alone: had it changed the bulge, -30 and a drag of 60 would end at 90
        // instead of 30.
        arc.MoveAnchor(c.dx, c.dy);
        EXPECT_NEAR(arc.GetBulge(), c.dBulge, 0.6);
    }
}

TEST(LinesBulge, StraightBelowFiveDrawnAndSixHit)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(BulgeNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    // Drawing and hit testing have different limits. At 4 both use the chord, at 5 the arc is
    // drawn curved while its hit area is still the single piece of the chord, and from 6 on both
    // are curved.
    struct Case {
        int nBulge;
        const char* drawn;
        int nHitPieces;  // 1: the chord alone
    } cases[] = {{4, "line", 1}, {5, "arc", 1}, {6, "arc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBulge);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        CRecordingDC dc(200, 200);
        BulgeNotingProxy::Calls().clear();
        arc.OnDrawFlat(&dc);
        // Exactly one call is expected, so a figure that drew the chord as well as the curve would
        // fail here.
        ASSERT_EQ(BulgeNotingProxy::Calls().size(), 1u);
        EXPECT_EQ(BulgeNotingProxy::Calls()[0], c.drawn);
        CFOArea area;
        arc.BuildOutlineArea(&area);
        if (c.nHitPieces) {
            EXPECT_EQ(area.GetPieceCount(), c.nHitPieces);
        } else {
            // The number of pieces a curve is split into is left open; it only has to be more than
            // the one piece of a chord.
            EXPECT_GT(area.GetPieceCount(), 1);
        }
    }
    // The plain proxy is set again at the end, so that this test does not leave the noting one
    // behind.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinesBulge, ScalingKeepsTheBulge)
{
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    // The chord doubles from 100 to 200, but the bulge is a distance of its own and stays 20. The
    // stored value and the distance measured from the anchor are both checked, since they could
    // drift apart.
    arc.Scale(2.0, 2.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(arc.GetBulge(), 20.0);
    EXPECT_DOUBLE_EQ(arc.AnchorDistanceFromBaseLine(), 20.0);
}

// After a scale or a move the arc is hit and bounded where it lies, its anchor back at the bulge.
TEST(LinesBulge, ScaledOrMovedArcsAreHitWhereTheyLie)
{
    // After scaling, the chord runs from (0, 0) to (200, 0), so its anchor is at (100, 20). The
    // point (100, 40) is where it would lie if the bulge had been scaled too. The moved chord ends
    // at (101, 37), so its middle falls on halves and has to be rounded.
    struct Case {
        const char* what;
        CPoint ptEnd;
        int nBulge;
        std::function<void(CFOPArcShape&)> edit;
        CPoint ptOnArc, ptOff;
    } cases[] = {
        {"scaled by 2", CPoint(100, 0), 20, [](CFOPArcShape& a) { a.Scale(2.0, 2.0, 0.0, 0.0); }, CPoint(100, 20),
         CPoint(100, 40)},
        {"moved", CPoint(101, 37), 21, [](CFOPArcShape& a) { a.OffsetPosition(10, 5); }, CPoint(), CPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), c.ptEnd, c.nBulge);
        c.edit(arc);
        // This area is built from the present geometry. The area the shape holds must have the
        // same bounds, which fails if an edit leaves the old one in place.
        CFOArea fresh;
        arc.BuildOutlineArea(&fresh);
        EXPECT_EQ(arc.GetArea()->GetBoundRect(), fresh.GetBoundRect());
        // Two equal points mean that the case has no points to probe, as for the moved arc.
        if (c.ptOnArc != c.ptOff) {
            EXPECT_TRUE(arc.GetArea()->HitTest(c.ptOnArc.x, c.ptOnArc.y, 1));
            EXPECT_FALSE(arc.GetArea()->HitTest(c.ptOff.x, c.ptOff.y, 1));
        }
    }
}

// An arc too flat to curve turns into its chord, also after it was a curve.
TEST(LinesBulge, AFlatArcsOutlineIsItsChord)
{
    // The first case starts as a real curve and is dragged to 30 - 27 = 3. The second is made with
    // 3 and not dragged at all, as an nAnchorDy of 0 skips the move.
    struct Case {
        const char* what;
        int nBulge;
        int nAnchorDy;
    } cases[] = {{"flattened", 30, -27}, {"made flat", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        if (c.nAnchorDy)
            arc.MoveAnchor(0, c.nAnchorDy);
        FOPSimpleCompositePolygon outline;
        arc.GetOutlinePolygon(outline);
        ASSERT_EQ(outline.GetCount(), 1);
        const FOPSimplePolygon& chord = *outline.GetObject(0);
        ASSERT_EQ(chord.GetPointCount(), 2);
        EXPECT_EQ(CPoint(chord.GetPoint(0)), CPoint(0, 0));
        EXPECT_EQ(CPoint(chord.GetPoint(1)), CPoint(100, 0));
        const BOOL bKeepCurves = TRUE;
        // The conversion hands back a new shape, which the caller has to delete.
        std::unique_ptr<CFODrawShape> path(arc.ConvertToPathShape(nullptr, &bKeepCurves));
        ASSERT_TRUE(path);
        ASSERT_GE(path->GetPointCount(), 2);
        // The chord lies on y = 0, so any point left over from the former curve would show up with
        // another y.
        for (int i = 0; i < path->GetPointCount(); ++i)
            EXPECT_EQ(path->GetPointArray()[i].y, 0) << i;
    }
}

TEST(LinesBulge, RecordWritesBackAndCutsThrow)
{
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    arc.SetEndArrowType(3);
    arc.UpdateCursor();
    arc.MoveAnchor(0, 0);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { arc.Serialize(ar); });
    CFOPArcShape back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetAnchorPoint(), arc.GetAnchorPoint());
    ASSERT_TRUE(back.GetEndArrow());
    // Storing the loaded arc must give the same bytes again. That covers every stored value, also
    // those without a getter compared here.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    // Every third length is tried, beginning with an empty record, and each with a fresh shape. A
    // record that ends early must raise the archive error and not leave a half-read arc looking
    // valid.
    for (std::size_t n = 0; n < bytes.size(); n += 3) {
        CFOPArcShape cut;
        EXPECT_THROW(LoadBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                               [&](CArchive& ar) { cut.Serialize(ar); }),
                     CArchiveException)
            << n;
    }
    // The bulge travels as a float.
    // A slanted chord makes the dragged distance a fraction.
    CFOPArcShape small;
    // The chord is sqrt(100 * 100 + 30 * 30) = 104.4 long, so a drag of 3 along x changes the
    // distance by 3 * 30 / 104.4 = 0.86 and not by a whole number.
    small.CreateArc(CPoint(0, 0), CPoint(100, 30), 20);
    small.MoveAnchor(3, 0);
    // The next comparison needs a bulge that a float cannot hold exactly. With a value such as 20
    // it would pass even if the record kept a double.
    ASSERT_NE(small.GetBulge(), static_cast<double>(static_cast<float>(small.GetBulge())));
    const std::vector<BYTE> smallBytes = StoreBytes([&](CArchive& ar) { small.Serialize(ar); });
    CFOPArcShape smallBack;
    LoadBytes(smallBytes, [&](CArchive& ar) { smallBack.Serialize(ar); });
    EXPECT_EQ(smallBack.GetBulge(), static_cast<double>(static_cast<float>(small.GetBulge())));
    std::unique_ptr<CFODrawShape> made(FONewShapeOfType(47));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CFOPArcShape");
}

TEST(LinesBulge, OneArrowHasOneEnd)
{
    // The two bulges take the two ways of drawing: 2 is below the limit and goes out as a line, 30
    // as a curve. The tip must be the same for both.
    for (int bulge : {2, 30}) {
        SCOPED_TRACE(bulge);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), bulge);
        arc.SetEndArrowType(3);
        arc.UpdateCursor();
        CRecordingDC dc(200, 200);
        arc.OnDrawFlat(&dc);
        // The end arrow is drawn at the first point and hit there too.
        EXPECT_EQ(arc.GetEndArrow()->m_ptTip, CPoint(0, 0));
        CFOArea area;
        arc.BuildOutlineArea(&area);
        EXPECT_EQ(arc.GetEndArrow()->m_ptTip, CPoint(0, 0));
    }
}

TEST(LinesBulge, CircleThroughTheThreePoints)
{
    // The radius follows from half the chord and the bulge: (50 * 50 + 20 * 20) / (2 * 20) = 72.5,
    // so the centre is at 20 - 72.5 = -52.5, kept as -52. For 80 it is 8900 / 160 = 55.6 and the
    // centre is at 24. A bulge above half the chord, here 50, makes the arc longer than a half
    // circle, so the anchor is on the long way round.
    struct Case {
        int nBulge;
        POINT centre;
        BYTE bBetween;
    } cases[] = {
        // The anchor on the short way round from the first end to the second, and on the long way.
        {20, {50, -52}, 1},
        {-20, {50, 52}, 1},
        {80, {50, 24}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBulge);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        FOArcCircleRecord circle;
        arc.GetArcCircle(circle);
        EXPECT_EQ(circle.x, c.centre.x);
        EXPECT_EQ(circle.y, c.centre.y);
        // Radius and angles are measured from the rounded centre to the ends: hypot(50, 52) =
        // 72.14 and not 72.5. That way the circle still passes through the end points.
        EXPECT_DOUBLE_EQ(circle.dRadius, std::hypot(100.0 - c.centre.x, 0.0 - c.centre.y));
        EXPECT_DOUBLE_EQ(circle.dStartAngle, FOPPoint(c.centre).AngleTo(POINT{0, 0}));
        EXPECT_DOUBLE_EQ(circle.dEndAngle, FOPPoint(c.centre).AngleTo(POINT{100, 0}));
        EXPECT_EQ(circle.bAnchorBetween, c.bBetween);
    }
    // Coinciding ends make no circle: the record stays as it was.
    CFOPArcShape point;
    point.CreateArc(CPoint(10, 10), CPoint(10, 10), 20);
    FOArcCircleRecord untouched;
    untouched.x = 7;
    untouched.dRadius = 3.0;
    point.GetArcCircle(untouched);
    EXPECT_EQ(untouched.x, 7);
    EXPECT_EQ(untouched.dRadius, 3.0);
}

TEST(LinesBulge, OffsetPointsAroundTheChord)
{
    auto describe = [](const POINT* p) {
        std::string s;
        for (int i = 0; i < 6; ++i)
            s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
        return s;
    };
    // Points 0 and 1 are the ends, 2 and 4 the ends shifted by the bulge. Points 3 and 5 lie
    // nExtra + 5 further: option 0 goes away from the chord, 20 + 15 = 35, and option 1 comes back
    // towards it, 20 - 15 = 5. A negative bulge mirrors both.
    struct Case {
        int nBulge, nOption, nExtra;
        const char* points;
    } cases[] = {
        {20, 0, 10, "(0,0)(100,0)(0,20)(0,35)(100,20)(100,35)"},
        {20, 1, 10, "(0,0)(100,0)(0,20)(0,5)(100,20)(100,5)"},
        {-20, 0, 10, "(0,0)(100,0)(0,-20)(0,-35)(100,-20)(100,-35)"},
        {-20, 1, 10, "(0,0)(100,0)(0,-20)(0,-5)(100,-20)(100,-5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nBulge) + " option " + std::to_string(c.nOption));
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        arc.SetOptionSecond(c.nOption);
        POINT p[6] = {};
        const POINT mid = arc.GetOffsetPointsEx(p, c.nExtra);
        EXPECT_EQ(describe(p), c.points);
        EXPECT_EQ(CPoint(mid), arc.GetAnchorPoint());
        // The plain form keeps points 3 and 5 on 2 and 4 whatever the option.
        arc.GetOffsetPoints(p);
        EXPECT_EQ(CPoint(p[3]), CPoint(p[2]));
        EXPECT_EQ(CPoint(p[5]), CPoint(p[4]));
    }

    // Moved: the points follow, the midpoint is still the anchor.
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    arc.OffsetPosition(10, 5);
    POINT p[6] = {};
    EXPECT_EQ(CPoint(arc.GetOffsetPoints(p)), arc.GetAnchorPoint());
    EXPECT_EQ(describe(p), "(10,5)(110,5)(10,25)(10,25)(110,25)(110,25)");

    // Tracking: the same points from the tracking ends and the tracking bulge.
    arc.SetTrackPointCount(2);
    arc.ResetTrackPoints();
    // The shift is applied to the tracking ends alone, from y = 5 to 35, and the shifted row
    // follows from there with the bulge of 20, at 55.
    arc.TrackOffset(0, 30);
    POINT t[6] = {};
    arc.GetTrackOffsetPoints(t);
    EXPECT_EQ(describe(t), "(10,35)(110,35)(10,55)(10,55)(110,55)(110,55)");
    CRect rcTrack;
    arc.GetTrackBoundRect(rcTrack);
    // The box holds the ends at y = 35 and the anchor at y = 55.
    EXPECT_EQ(rcTrack, CRect(10, 35, 110, 55));
}

TEST(LinesBulge, TrackingAnEndKeepsTheAnchorsDistance)
{
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    arc.SetTrackPointCount(2);
    arc.ResetTrackPoints();
    // The tracked chord runs (0, 0)-(0, 100): the tracking anchor 20 to the right of its way.
    ASSERT_TRUE(arc.TrackVertex(1, -100, 100));
    CRect rcTrack;
    arc.GetTrackBoundRect(rcTrack);
    EXPECT_EQ(rcTrack, CRect(-20, 0, 0, 100));
    // An arc has the end points 0 and 1 only, so index 2 is refused.
    EXPECT_FALSE(arc.TrackVertex(2, 1, 1));
    // The committed figure is untouched.
    EXPECT_EQ(arc.GetAnchorPoint(), CPoint(50, 20));
}

TEST(LinesBulge, AnUpwardCanvasDrawsTheArcReversed)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(BulgeNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    FakeCanvas canvas;
    // An nYAxis of -1 stands for the canvas whose y runs upward. There the arc goes to the proxy's
    // reversed form, and the noted x shows which end came first.
    struct Case {
        int nYAxis, nBulge;
        bool b3d;
        const char* call;
    } cases[] = {
        {1, 20, false, "arc"},
        {-1, 20, false, "reverse arc from 0"},
        {-1, -20, false, "reverse arc from 0"},
        // The 3-D look hands the ends over swapped for a negative bulge.
        {-1, -20, true, "reverse arc from 100"},
        {-1, 20, true, "reverse arc from 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.nBulge));
        canvas.m_nYAxis = c.nYAxis;
        CFOPArcShape arc;
        arc.SetView(&canvas);
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        CRecordingDC dc(200, 200);
        BulgeNotingProxy::Calls().clear();
        if (c.b3d)
            arc.OnDraw3d(&dc);
        else
            arc.OnDrawFlat(&dc);
        ASSERT_EQ(BulgeNotingProxy::Calls().size(), 1u);
        EXPECT_EQ(BulgeNotingProxy::Calls()[0], c.call);
        // The canvas is detached before the arc goes out of scope at the end of each round.
        arc.SetView(nullptr);
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinesBulge, TheRotationHandleWantsADeepArc)
{
    // The handle appears somewhere between the two bulges; the exact limit is not fixed by this
    // test. The point is looked at only when the call says there is one.
    struct Case {
        int nBulge;
        BOOL bHandle;
    } cases[] = {{20, FALSE}, {40, TRUE}};
    for (const Case& c : cases) {
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        CPoint pt;
        EXPECT_EQ(arc.CalcRotateHandlePoint(pt), c.bHandle) << c.nBulge;
        if (c.bHandle) {
            // Two handle sizes from the first end towards the second.
            EXPECT_EQ(pt, CPoint(16, 0));
        }
    }
}

TEST(LinesBulge, TrackOutlinePassesByPenStyle)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(BulgeNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    FakeCanvas canvas;
    struct Case {
        // Style 1 draws the outline twice, style 0 once, and the direction of the y axis picks the
        // plain or the reversed arc as in ordinary drawing. The last case expects no proxy call at
        // all.
        int nTrackStyle, nYAxis, nBulge;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, 20, {"arc", "arc"}},
        {0, 1, 20, {"arc"}},
        {0, -1, 20, {"reverse arc from 0"}},
        // Straight: the line goes to the DC itself.
        {1, 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nTrackStyle) + " " + std::to_string(c.nYAxis) + " " + std::to_string(c.nBulge));
        canvas.m_nYAxis = c.nYAxis;
        CFOPArcShape arc;
        arc.SetView(&canvas);
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        arc.SetTrackStyle(c.nTrackStyle);
        CRecordingDC dc(200, 200);
        BulgeNotingProxy::Calls().clear();
        arc.DrawTrackOutline(&dc);
        EXPECT_EQ(BulgeNotingProxy::Calls(), c.calls);
        // An empty list alone would also pass if nothing was drawn, so the straight case looks for
        // its lines in the recording of the DC.
        if (c.calls.empty()) {
            int nLines = 0;
            for (const CString& s : dc.GetCalls())
                nLines += s.Find(u"LineTo") == 0;
            EXPECT_EQ(nLines, 2);  // once with each pen
        }
        arc.SetView(nullptr);
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}
