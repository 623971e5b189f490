// Links shaped by dragged control points (computed curve, arc, right-angled steps, side link,
// two control points) and the middle-mark links; the stored tails of every band and control
// link, copies, damaged records and one picture of them all.
#include "archive_bytes.h"
#include "coll.h"
#include "../support/scoped_proxy.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "links/fobandlinkshape.h"
#include "links/focenterarrowlink.h"
#include "links/focontrollinkshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "shape/foshapehandle.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CtlRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
template <class T>
using CtlRef = std::unique_ptr<T, CtlRelease>;

template <class T>
CtlRef<T> CtlNew(const std::vector<POINT>& pts)
{
    auto* p = new T;
    p->AddRef();
    p->SetPointsAndPorts(pts.data(), static_cast<int>(pts.size()), nullptr, nullptr);
    return CtlRef<T>(p);
}

CtlRef<CFOLinkShape> CtlOfType(int nType)
{
    auto* p = dynamic_cast<CFOLinkShape*>(FONewShapeOfType(nType));
    if (p)
        p->AddRef();
    return CtlRef<CFOLinkShape>(p);
}

// Placed as the page places links, through the point array.
void CtlSet(CFOLinkShape* pLink, const std::vector<POINT>& pts)
{
    FOPPointList list;
    for (const POINT& p : pts)
        list.Add(CPoint(p));
    pLink->SetPointArrayAndPorts(list, nullptr, nullptr);
}

std::string CtlText(const std::vector<POINT>& pts)
{
    std::string s;
    for (const POINT& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Notes the polylines and three-point arcs the proxy draws.
class CtlNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CtlNotingProxy)
public:
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        s_lines.emplace_back(pPoints, pPoints + nCount);
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
    void DrawArc3Points(CDC* pDC, const POINT& a, const POINT& b, const POINT& c, const BOOL& bDirect) override
    {
        ++s_nArcs;
        CFOPVisualProxy::DrawArc3Points(pDC, a, b, c, bDirect);
    }
    void DrawArc3PointsReverse(CDC* pDC, const POINT& a, const POINT& b, const POINT& c, const BOOL& bDirect) override
    {
        ++s_nReversed;
        CFOPVisualProxy::DrawArc3PointsReverse(pDC, a, b, c, bDirect);
    }
    static inline std::vector<std::vector<POINT>> s_lines;
    static inline int s_nArcs = 0;
    static inline int s_nReversed = 0;
};
IMPLEMENT_DYNCREATE(CtlNotingProxy, CFOPVisualProxy)

// A canvas whose y axis points up.
class CtlUpCanvas : public FOCanvasHooks {
public:
    void InvalidateShapeRect(const CRect&) override {}
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 0; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
    int GetYAxisDirection() override { return -1; }
};

// An arrow's tip and base as drawn last.
std::string CtlArrowText(CFOBaseEndObject* pArrow)
{
    if (!pArrow)
        return "none";
    CPoint tip, base;
    pArrow->GetDirectionPoints(tip, base);
    return CtlText({tip, base});
}

double CtlDistanceFromLine(const POINT& p, const POINT& a, const POINT& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// --- Computed curve

TEST(ControlCurve, TheControlPointKeepsItsRatioAndOffsetWhenTheEndsMove)
{
    CtlRef<CFOPExtBezierLinkShape> link = CtlNew<CFOPExtBezierLinkShape>({{0, 0}, {100, 0}});
    // Two given points keep three (the end twice); the curve still has 23 points.
    EXPECT_EQ(link->GetPointCount(), 3);
    EXPECT_EQ(link->GetControlPoint(0), CPoint(50, 20));
    EXPECT_DOUBLE_EQ(link->GetFootRatio(0), 0.5);
    const std::vector<POINT> curve = link->GetCurvePoints(FALSE);
    ASSERT_EQ(curve.size(), 23u);
    EXPECT_EQ(curve[11], POINT({50, 20}));
    EXPECT_EQ(link->GetPathLength(), 108);
    EXPECT_EQ(link->GetPathMidPoint(), CPoint(55, 40));

    // The end goes to (100, 100): the control point stays at half the chord, 20 to its side.
    link->MoveVertex(1, 0, 100);
    const CPoint c = link->GetControlPoint(0);
    EXPECT_EQ(c, CPoint(36, 64));
    EXPECT_NEAR(CtlDistanceFromLine(c, {0, 0}, {100, 100}), 20.0, 1.0);

    // A drag moves it freely and measures the ratio again; beyond the start it is negative.
    link->MoveAnchor(-86, -64);
    EXPECT_EQ(link->GetControlPoint(0), CPoint(-50, 0));
    EXPECT_NEAR(link->GetFootRatio(0), -0.25, 0.01);
}

TEST(ControlCurve, ShortPointListsFallBackToTheDefaults)
{
    const POINT one[1] = {{10, 10}};
    auto* p = new CFOPExtBezierLinkShape;
    p->AddRef();
    CtlRef<CFOPExtBezierLinkShape> link(p);
    ASSERT_TRUE(link->SetPointsAndPorts(one, 1, nullptr, nullptr));
    // Start and end together: 20 above them, ratio 0.
    EXPECT_EQ(link->GetControlPoint(0), CPoint(10, -10));
    EXPECT_EQ(link->GetFootRatio(0), 0.0);
    const POINT three[3] = {{0, 0}, {100, 0}, {40, 60}};
    link->SetPointsAndPorts(three, 3, nullptr, nullptr);
    EXPECT_EQ(link->GetPointCount(), 2);
    EXPECT_EQ(link->GetControlPoint(0), CPoint(40, 60));
    EXPECT_NEAR(link->GetFootRatio(0), 0.4, 1e-9);
    // Control point (0, 0): no hit area, only the label's room.
    CFOArea area;
    const POINT origin[3] = {{-50, 0}, {50, 0}, {0, 0}};
    link->SetPointsAndPorts(origin, 3, nullptr, nullptr);
    link->BuildExtraArea(&area);
    EXPECT_EQ(area.GetBoundRect(), CRect());
}

// A drag of a control point that is given up (the canvas drops the tracking copy) changes
// nothing: when an end moves afterwards, the control point keeps its place along the chord.
TEST(ControlCurve, AGivenUpDragLeavesTheControlPointsPlace)
{
    struct Case {
        int nType;
        bool bExt;  // the second control point is dragged
    };
    const Case cases[] = {{243, false}, {261, false}, {254, false}, {254, true}, {255, true}, {262, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        SCOPED_TRACE(c.bExt);
        CtlRef<CFOLinkShape> plain = CtlOfType(c.nType);
        CtlRef<CFOLinkShape> dragged = CtlOfType(c.nType);
        for (CFOLinkShape* p : {plain.get(), dragged.get()})
            CtlSet(p, {{0, 0}, {100, 0}});
        dragged->ResetTrackPoints();
        if (c.bExt)
            dragged->TrackExtAnchor(40, 30);
        else
            dragged->TrackAnchor(40, 30);
        dragged->ResetTrackPoints();
        for (CFOLinkShape* p : {plain.get(), dragged.get()})
            p->MoveVertex(1, 0, 100);
        EXPECT_EQ(dragged->GetAnchorPoint(), plain->GetAnchorPoint());
        EXPECT_EQ(dragged->GetExtAnchorPoint(), plain->GetExtAnchorPoint());
    }
}

// Two given points keep the end twice (start, end, end) while only the first two are drawn: the
// copies go to the end port as one point when the shape there moves, also read back with the
// page and in the tracking copy.
TEST(ControlCurve, AnEndKeptTwiceFollowsItsPortAsOnePoint)
{
    for (int nType : {243, 250, 254, 261}) {
        SCOPED_TRACE(nType);
        std::vector<BYTE> bytes;
        {
            CFODataModel page;
            CFODrawPortsShape* pLeft = NewPortOwner(CRect(0, 0, 40, 40));
            CFODrawPortsShape* pRight = NewPortOwner(CRect(200, 100, 240, 140));
            CFOPortShape* pStart = AddPortAt(pLeft, CPoint(40, 20));
            CFOPortShape* pEnd = AddPortAt(pRight, CPoint(200, 120));
            page.AddShape(pLeft);
            page.AddShape(pRight);
            auto* pLink = dynamic_cast<CFOPControlLinkBody*>(FONewShapeOfType(nType));
            ASSERT_NE(pLink, nullptr);
            const POINT ends[2] = {{40, 20}, {200, 120}};
            pLink->SetPointsAndPorts(ends, 2, pStart, pEnd);
            pStart->AddLink(pLink);
            pEnd->AddLink(pLink);
            page.AddShape(pLink);
            ASSERT_EQ(pLink->GetPointCount(), 3);
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        CFODataModel back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        auto* pLink = dynamic_cast<CFOPControlLinkBody*>(back.GetShapeAt(2));
        ASSERT_NE(pLink, nullptr);
        ASSERT_EQ(pLink->GetPointCount(), 3);

        // While the end's shape is dragged, the tracking copy ends at the port's new place.
        CFODrawShape* pEnd = pLink->GetEndPort();
        ASSERT_NE(pEnd, nullptr);
        pLink->ResetTrackPoints();
        pLink->FollowPortAnchor(pEnd, 200, 150);
        if (auto* pCurve = dynamic_cast<CFOPExtBezierLinkShape*>(pLink); pCurve && nType == 243)
            EXPECT_EQ(pCurve->GetCurvePoints(TRUE).back(), POINT({200, 150}));

        CFOCompList moved;
        moved.AddTail(back.GetShapeAt(1));
        back.MoveShapes(&moved, 0, 60);
        EXPECT_EQ(pLink->GetPoint(1), CPoint(200, 180));
        EXPECT_EQ(pLink->GetPoint(2), CPoint(200, 180));
        if (auto* pCurve = dynamic_cast<CFOPExtBezierLinkShape*>(pLink); pCurve && nType == 243)
            EXPECT_EQ(pCurve->GetCurvePoints(FALSE).back(), POINT({200, 180}));
    }
}

// A control link of fewer than two points has no ends to put on ports: rerouting says so and
// leaves the point where it is.
TEST(ControlCurve, ALinkOfFewerThanTwoPointsIsNotRerouted)
{
    for (int nType : {243, 250, 254, 259, 260, 261}) {
        SCOPED_TRACE(nType);
        CtlRef<CFOLinkShape> link = CtlOfType(nType);
        ASSERT_NE(dynamic_cast<CFOPControlLinkBody*>(link.get()), nullptr);
        link->SetPointCount(1);
        link->SetPoint(0, CPoint(7, 9));
        EXPECT_FALSE(link->RerouteEnds());
        ASSERT_EQ(link->GetPointCount(), 1);
        EXPECT_EQ(link->GetPoint(0), CPoint(7, 9));
        link->SetPointCount(0);
        EXPECT_FALSE(link->RerouteEnds());
    }
}

// With two points or more there are ends to put back: rerouting a link not on ports says it did
// and leaves every point where it was.
TEST(ControlCurve, ALinkOfTwoOrMorePointsIsRerouted)
{
    const CPoint pts[3] = {CPoint(10, 20), CPoint(60, 80), CPoint(130, 40)};
    for (int nType : {243, 250, 254, 259, 260, 261})
        for (int nCount : {2, 3}) {
            SCOPED_TRACE(testing::Message() << nType << ", " << nCount << " points");
            CtlRef<CFOLinkShape> link = CtlOfType(nType);
            link->SetPointCount(nCount);
            for (int i = 0; i < nCount; ++i)
                link->SetPoint(i, pts[i]);
            EXPECT_TRUE(link->RerouteEnds());
            ASSERT_EQ(link->GetPointCount(), nCount);
            for (int i = 0; i < nCount; ++i)
                EXPECT_EQ(link->GetPoint(i), pts[i]) << i;
        }
}

// --- Arc and right-angled forms

TEST(ControlArc, TheArcRunsOnTheCircleThroughTheThreePoints)
{
    CtlRef<CFOPArcLinkShape> link = CtlNew<CFOPArcLinkShape>({{0, 0}, {100, 0}, {50, 30}});
    link->UpdateBounds();
    const FOPSimplePolygon& arc = link->GetPathPolygon();
    ASSERT_GT(arc.GetPointCount(), 3);
    // The centre from the chord's bisector: 50^2 + y^2 = (30 - y)^2.
    const double cy = (900.0 - 2500.0) / 60.0, r = 30.0 - cy;
    POINT startBase, endBase;
    const std::vector<POINT> path = link->BuildDrawnPath(FALSE, 2, startBase, endBase);
    ASSERT_GT(path.size(), 10u);
    EXPECT_LE(std::abs(path.front().x) + std::abs(path.front().y), 2);
    EXPECT_LE(std::abs(path.back().x - 100) + std::abs(path.back().y), 2);
    for (LONG k = 0; k < arc.GetPointCount(); ++k) {
        const POINT& p = arc.GetPoint(k);
        if (!arc.IsControlPoint(k)) {
            EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - cy), r, 1.0) << p.x << "," << p.y;
        }
    }
    bool bThroughControl = false;
    for (const POINT& p : path) {
        EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - cy), r, 2.5) << p.x << "," << p.y;
        bThroughControl = bThroughControl || (std::abs(p.x - 50) <= 2 && std::abs(p.y - 30) <= 1);
    }
    EXPECT_TRUE(bThroughControl);

    // Dragged along the chord the control point stays on the bisector.
    link->MoveAnchor(30, 0);
    EXPECT_EQ(link->GetControlPoint(0), CPoint(50, 30));
    link->MoveAnchor(20, 10);
    EXPECT_EQ(link->GetControlPoint(0), CPoint(50, 40));
}

TEST(ControlArc, AControlPointOneUnitOffTheChordDrawsStraight)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtlNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    for (int nType : {250, 259, 260}) {
        SCOPED_TRACE(nType);
        CtlRef<CFOLinkShape> link = CtlOfType(nType);
        CtlSet(link.get(), {{0, 0}, {100, 0}, {50, 1}});
        CtlNotingProxy::s_lines.clear();
        CtlNotingProxy::s_nArcs = 0;
        CRecordingDC dc(200, 100);
        link->OnDrawFlat(&dc);
        EXPECT_EQ(CtlNotingProxy::s_nArcs, 0);
        ASSERT_EQ(CtlNotingProxy::s_lines.size(), 1u);
        EXPECT_EQ(CtlText(CtlNotingProxy::s_lines[0]), "(0,0)(100,0)");
        // The tracking feedback already shows the shape.
        auto* pShaped = dynamic_cast<CFOPShapedControlLinkBody*>(link.get());
        ASSERT_NE(pShaped, nullptr);
        link->ResetTrackPoints();
        POINT a, b;
        EXPECT_GT(pShaped->BuildDrawnPath(TRUE, 1, a, b).size(), 2u);
    }
    // Further off the arc is drawn by the proxy, the steps as one polyline.
    CtlRef<CFOLinkShape> arc = CtlOfType(250);
    CtlSet(arc.get(), {{0, 0}, {100, 0}, {50, 30}});
    CtlNotingProxy::s_nArcs = 0;
    CtlNotingProxy::s_nReversed = 0;
    CRecordingDC dc(200, 100);
    arc->OnDrawFlat(&dc);
    EXPECT_EQ(CtlNotingProxy::s_nArcs, 1);
    // On a canvas whose y axis points up the reverse routine draws it.
    CtlUpCanvas canvas;
    arc->SetView(&canvas);
    arc->OnDrawFlat(&dc);
    EXPECT_EQ(CtlNotingProxy::s_nArcs, 1);
    EXPECT_EQ(CtlNotingProxy::s_nReversed, 1);
    arc->SetView(nullptr);
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(ControlSteps, TheDynamicLinksStepThroughTheControlPoint)
{
    struct Case {
        int nType;
        POINT c;
        CPoint drop;
        const char* path;
        CPoint dropped;
    };
    // The vertical link slides on the chord's middle row, the horizontal one on its column.
    const Case cases[] = {
        {259, {30, 50}, CPoint(70, 90), "(0,0)(30,0)(30,100)(100,100)", CPoint(70, 50)},
        {260, {30, 50}, CPoint(70, 90), "(0,0)(0,50)(100,50)(100,100)", CPoint(50, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        CtlRef<CFOLinkShape> link = CtlOfType(c.nType);
        CtlSet(link.get(), {{0, 0}, {100, 100}, c.c});
        auto* pShaped = dynamic_cast<CFOPShapedControlLinkBody*>(link.get());
        ASSERT_NE(pShaped, nullptr);
        POINT a, b;
        EXPECT_EQ(CtlText(pShaped->BuildDrawnPath(FALSE, 2, a, b)), c.path);
        link->MoveAnchor(c.drop.x - c.c.x, c.drop.y - c.c.y);
        EXPECT_EQ(link->GetAnchorPoint(), c.dropped);
    }
}

TEST(ControlSteps, ShadowAndHighlightDrawStraightBelowTwoUnitsFromTheChordsLine)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtlNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    struct Case {
        int nType;
        POINT e, c;
        bool bStraight;
    };
    const Case cases[] = {
        // 1.41 from the diagonal truncates to 1; 2.12 to 2.
        {250, {100, 100}, {51, 49}, true},
        {250, {100, 100}, {52, 49}, false},
        {259, {100, 100}, {51, 49}, true},
        {259, {100, 100}, {52, 49}, false},
        {260, {100, 100}, {52, 49}, false},
        // Beyond the end the distance is still the one from the line, not from the end.
        {259, {100, 0}, {150, 1}, true},
        {260, {100, 0}, {-60, 1}, true},
        {250, {100, 0}, {150, 1}, true},
        {259, {100, 0}, {150, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        SCOPED_TRACE(CtlText({c.c}));
        CtlRef<CFOLinkShape> link = CtlOfType(c.nType);
        CtlSet(link.get(), {{0, 0}, c.e, c.c});
        CRecordingDC dc(200, 200);
        for (int nPass = 0; nPass < 3; ++nPass) {
            SCOPED_TRACE(nPass);
            CtlNotingProxy::s_lines.clear();
            CtlNotingProxy::s_nArcs = 0;
            if (nPass == 0)
                link->OnDrawFlat(&dc);
            else if (nPass == 1)
                link->OnDrawShadow(&dc);
            else
                link->DrawHighlight(&dc);
            const bool bStraight = CtlNotingProxy::s_nArcs == 0 && CtlNotingProxy::s_lines.size() == 1 &&
                                   CtlNotingProxy::s_lines[0].size() == 2;
            EXPECT_EQ(bStraight, c.bStraight);
        }
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(ControlSteps, ArrowBasesAreTheNeighboursOnTheDrawnPath)
{
    struct Case {
        int nType;
        POINT c;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {259, {30, 50}, "(0,0)(30,0)", "(100,100)(30,100)"},
        {260, {30, 50}, "(0,0)(0,50)", "(100,100)(100,50)"},
        // Drawn straight: each base is the other end.
        {259, {50, 51}, "(0,0)(100,100)", "(100,100)(0,0)"},
        {260, {50, 51}, "(0,0)(100,100)", "(100,100)(0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        CtlRef<CFOLinkShape> link = CtlOfType(c.nType);
        CtlSet(link.get(), {{0, 0}, {100, 100}, c.c});
        link->SetStartArrowType(2);
        link->SetEndArrowType(2);
        CRecordingDC dc(200, 200);
        link->OnDrawFlat(&dc);
        EXPECT_EQ(CtlArrowText(link->GetStartArrow()), c.start);
        EXPECT_EQ(CtlArrowText(link->GetEndArrow()), c.end);
    }
    // The arc's bases lie on the arc beside their own ends, on the control point's side, in
    // either direction of the chord and with the arc bending either way.
    for (const POINT c : {POINT{50, -30}, POINT{50, 30}}) {
        for (const bool bReverse : {false, true}) {
            SCOPED_TRACE(CtlText({c}));
            SCOPED_TRACE(bReverse);
            const POINT s = bReverse ? POINT{100, 0} : POINT{0, 0}, e = bReverse ? POINT{0, 0} : POINT{100, 0};
            CtlRef<CFOLinkShape> arc = CtlOfType(250);
            CtlSet(arc.get(), {s, e, c});
            arc->SetStartArrowType(2);
            arc->SetEndArrowType(2);
            arc->UpdateBounds();
            CRecordingDC dc(200, 200);
            arc->OnDrawFlat(&dc);
            for (const bool bStart : {true, false}) {
                CPoint tip, base;
                (bStart ? arc->GetStartArrow() : arc->GetEndArrow())->GetDirectionPoints(tip, base);
                const POINT end = bStart ? s : e;
                EXPECT_EQ(tip, CPoint(end));
                EXPECT_LT(std::abs(base.x - end.x), 25) << bStart;
                EXPECT_GT(base.y * c.y, 0) << bStart;
            }
        }
    }
}

namespace {

// Gives the tests the tracking position of the control point.
template <class T>
class CtlTracked : public T {
public:
    CPoint GetTrackedControl() const { return this->m_anchors[CFODrawShape::kAnchorFirst][2]; }
};

template <class T>
CFOLinkShape* CtlNewTracked()
{
    return new CtlTracked<T>;
}

template <class T>
CPoint CtlTrackedControl(CFOLinkShape* p)
{
    return static_cast<CtlTracked<T>*>(p)->GetTrackedControl();
}

}  // namespace

// A dragged control point lands on the line of its two targets already while it is tracked,
// taken from the tracking copy of the ends; the link itself stays as it was until the drop.
TEST(ControlSteps, TrackingSnapsTheControlPointOntoItsTargetLine)
{
    struct Case {
        const char* what;
        CFOLinkShape* (*make)();
        CPoint (*tracked)(CFOLinkShape*);
        POINT e, c;
        CSize shift;  // of the tracking copy
        const char* targets;
        const char* trackedTargets;
        CSize drag;
        CPoint track;
    };
    const Case cases[] = {
        {"arc", &CtlNewTracked<CFOPArcLinkShape>, &CtlTrackedControl<CFOPArcLinkShape>, {100, 0}, {50, 30},
         CSize(100, 0), "(50,0)(50,20)", "(150,0)(150,20)", CSize(30, 10), CPoint(150, 40)},
        {"vertical", &CtlNewTracked<CFOPVertDynamicLinkShape>, &CtlTrackedControl<CFOPVertDynamicLinkShape>,
         {100, 100}, {30, 50}, CSize(0, 100), "(50,50)(10,50)", "(50,150)(10,150)", CSize(40, 40), CPoint(70, 150)},
        {"horizontal", &CtlNewTracked<CFOPHorzDynamicLinkShape>, &CtlTrackedControl<CFOPHorzDynamicLinkShape>,
         {100, 100}, {30, 50}, CSize(100, 0), "(50,50)(50,10)", "(150,50)(150,10)", CSize(40, 40), CPoint(150, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CtlRef<CFOLinkShape> link(c.make());
        link->AddRef();
        CtlSet(link.get(), {{0, 0}, c.e, c.c});
        const auto targets = [&](int bTrack) {
            FOPPointList list;
            int nLineMode = 0;
            link->GetAnchorTargets(list, &nLineMode, &bTrack);
            EXPECT_EQ(nLineMode, 1);
            std::vector<POINT> pts;
            for (INT_PTR i = 0; i < list.GetSize(); ++i)
                pts.push_back(list[i]);
            return CtlText(pts);
        };
        EXPECT_EQ(targets(0), c.targets);
        link->ResetTrackPoints();
        std::vector<POINT> moved(link->GetTrackPointArray(), link->GetTrackPointArray() + link->GetTrackPointCount());
        for (POINT& p : moved) {
            p.x += c.shift.cx;
            p.y += c.shift.cy;
        }
        link->SetTrackPoints(moved.data(), static_cast<int>(moved.size()));
        EXPECT_EQ(targets(1), c.trackedTargets);
        EXPECT_TRUE(link->TrackAnchor(c.drag.cx, c.drag.cy));
        EXPECT_EQ(c.tracked(link.get()), c.track);
        EXPECT_EQ(link->GetAnchorPoint(), CPoint(c.c));
        EXPECT_EQ(link->GetPoint(1), CPoint(c.e));
    }
}

// The hit area runs along the drawn steps or the arc; three points on one line give no arc and
// the straight path instead.
TEST(ControlSteps, HitAreasFollowTheStepsAndTheArc)
{
    struct Case {
        int nType;
        POINT e, c;
        int nPathPoints;  // of the cached path polygon
        CPoint hit, miss;
    };
    const Case cases[] = {
        {259, {100, 100}, {30, 50}, 4, CPoint(30, 60), CPoint(60, 60)},
        {260, {100, 100}, {30, 50}, 4, CPoint(60, 50), CPoint(30, 60)},
        {250, {100, 0}, {50, 30}, -1, CPoint(50, 30), CPoint(50, 0)},
        {250, {100, 0}, {200, 0}, 0, CPoint(50, 0), CPoint(150, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        SCOPED_TRACE(CtlText({c.c}));
        CtlRef<CFOLinkShape> link = CtlOfType(c.nType);
        CtlSet(link.get(), {{0, 0}, c.e, c.c});
        CFOArea area;
        link->BuildExtraArea(&area);
        EXPECT_TRUE(area.HitTest(c.hit.x, c.hit.y, 1));
        EXPECT_FALSE(area.HitTest(c.miss.x, c.miss.y, 1));
        auto* pShaped = dynamic_cast<CFOPShapedControlLinkBody*>(link.get());
        ASSERT_NE(pShaped, nullptr);
        if (c.nPathPoints >= 0)
            EXPECT_EQ(pShaped->GetPathPolygon().GetPointCount(), c.nPathPoints);
        // The shape's rectangle takes the whole drawn path in.
        const CRect rc = link->GetNormalRect();
        EXPECT_TRUE(rc.PtInRect(c.hit)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

// Start and end in one place: a line of no length with both arrow heads at that place, and the
// label below the control point all the same.
TEST(ControlSteps, EndsInOnePlaceDrawALineOfNoLengthWithArrowsAndLabel)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtlNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    for (int nType : {250, 259, 260}) {
        SCOPED_TRACE(nType);
        CtlRef<CFOLinkShape> link = CtlOfType(nType);
        CtlSet(link.get(), {{50, 50}, {50, 50}, {80, 10}});
        link->SetStartArrowType(2);
        link->SetEndArrowType(2);
        link->SetCaption(CString(u"Here"));
        CtlNotingProxy::s_lines.clear();
        CtlNotingProxy::s_nArcs = 0;
        CRecordingDC dc(200, 200);
        link->OnDrawFlat(&dc);
        EXPECT_EQ(CtlNotingProxy::s_nArcs, 0);
        ASSERT_EQ(CtlNotingProxy::s_lines.size(), 1u);
        EXPECT_EQ(CtlText(CtlNotingProxy::s_lines[0]), "(50,50)(50,50)");
        EXPECT_EQ(CtlArrowText(link->GetStartArrow()), "(50,50)(50,50)");
        EXPECT_EQ(CtlArrowText(link->GetEndArrow()), "(50,50)(50,50)");
        bool bLabel = false;
        for (const CString& call : dc.GetCalls())
            bLabel = bLabel || call.Find(u"\"Here\"") >= 0;
        EXPECT_TRUE(bLabel);
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

// --- Side link

TEST(ControlSide, SixPointPaths)
{
    struct Case {
        POINT s, e;
        bool bDefault;
        POINT c;
        const char* path;
    };
    const Case cases[] = {
        // The same level: 20 below, then 20 above, a middle run of 40.
        {{0, 0}, {100, 0}, true, {}, "(0,0)(0,20)(50,20)(50,-20)(100,-20)(100,0)"},
        {{0, 0}, {100, 100}, true, {}, "(0,0)(0,20)(50,20)(50,80)(100,80)(100,100)"},
        {{100, 100}, {0, 0}, true, {}, "(100,100)(100,120)(50,120)(50,-20)(0,-20)(0,0)"},
        // On the end's level: the first vertical run has no length.
        {{0, 0}, {100, 100}, false, {30, 100}, "(0,0)(0,0)(30,0)(30,100)(100,100)(100,100)"},
        {{0, 0}, {0, 100}, false, {40, 50}, "(0,0)(0,50)(40,50)(40,50)(0,50)(0,100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CtlRef<CFOPSideLinkShape> link = c.bDefault ? CtlNew<CFOPSideLinkShape>({c.s, c.e})
                                                    : CtlNew<CFOPSideLinkShape>({c.s, c.e, c.c});
        EXPECT_EQ(CtlText(link->GetSidePath(FALSE)), c.path);
        FOPSimpleCompositePolygon outline;
        link->GetOutlinePolygon(outline);
        ASSERT_EQ(outline.GetCount(), 1);
        EXPECT_EQ(outline.GetObject(0)->GetPointCount(), 7);
    }
    // At (0, 0) the control point leaves no hit area.
    CtlRef<CFOPSideLinkShape> link = CtlNew<CFOPSideLinkShape>({{-50, 0}, {50, 0}, {0, 0}});
    CFOArea area;
    link->BuildExtraArea(&area);
    EXPECT_EQ(area.GetBoundRect(), CRect());
    EXPECT_EQ(link->GetPathLength(), 100);
    EXPECT_EQ(link->GetPathMidPoint(), CPoint(5, 20));
}

TEST(ControlSide, DrawingShadowAndHighlightFollowTheSixPoints)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CtlNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CtlRef<CFOPSideLinkShape> link = CtlNew<CFOPSideLinkShape>({{0, 0}, {100, 0}});
    link->SetStartArrowType(2);
    link->SetEndArrowType(2);
    CRecordingDC dc(200, 100);
    CtlNotingProxy::s_lines.clear();
    link->OnDrawFlat(&dc);
    ASSERT_EQ(CtlNotingProxy::s_lines.size(), 1u);
    EXPECT_EQ(CtlText(CtlNotingProxy::s_lines[0]), "(0,0)(0,20)(50,20)(50,-20)(100,-20)(100,0)");
    // The arrows leave and enter along the first and the last vertical runs.
    EXPECT_EQ(CtlArrowText(link->GetStartArrow()), "(0,0)(0,20)");
    EXPECT_EQ(CtlArrowText(link->GetEndArrow()), "(100,0)(100,-20)");
    // The shadow is the same path 4 further on each axis; the control point stays.
    CtlNotingProxy::s_lines.clear();
    link->OnDrawShadow(&dc);
    ASSERT_EQ(CtlNotingProxy::s_lines.size(), 1u);
    EXPECT_EQ(CtlText(CtlNotingProxy::s_lines[0]), "(4,4)(4,24)(54,24)(54,-16)(104,-16)(104,4)");
    EXPECT_EQ(CtlArrowText(link->GetEndArrow()), "(104,4)(104,-16)");
    EXPECT_EQ(link->GetControlPoint(0), CPoint(50, -20));
    CtlNotingProxy::s_lines.clear();
    link->DrawHighlight(&dc);
    ASSERT_EQ(CtlNotingProxy::s_lines.size(), 1u);
    EXPECT_EQ(CtlText(CtlNotingProxy::s_lines[0]), "(0,0)(0,20)(50,20)(50,-20)(100,-20)(100,0)");
    // Hit on the runs away from the chord, not on the chord itself.
    CFOArea area;
    link->BuildExtraArea(&area);
    EXPECT_TRUE(area.HitTest(25, 20, 1));
    EXPECT_TRUE(area.HitTest(75, -20, 1));
    EXPECT_FALSE(area.HitTest(25, 0, 1));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

// --- Stored with their page, between two shapes

TEST(ControlLinked, ADraggedControlPointIsReadBackWithThePageAndFollowsAMovedShape)
{
    struct Case {
        int nType;
        CPoint drag;
    };
    const Case cases[] = {{243, CPoint(-20, 40)}, {261, CPoint(10, 30)}, {250, CPoint(0, 30)}, {259, CPoint(30, 0)},
                          {260, CPoint(0, 30)},  {255, CPoint(-40, -25)}, {262, CPoint(-40, -25)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        std::vector<BYTE> bytes;
        CPoint dragged;
        double dRatio = 0.0, dDistance = 0.0, dLabelRatio = 0.0, dLabelDistance = 0.0;
        {
            CFODataModel page;
            CFODrawPortsShape* pLeft = NewPortOwner(CRect(0, 0, 40, 40));
            CFODrawPortsShape* pRight = NewPortOwner(CRect(200, 100, 240, 140));
            CFOPortShape* pStart = AddPortAt(pLeft, CPoint(40, 20));
            CFOPortShape* pEnd = AddPortAt(pRight, CPoint(200, 120));
            page.AddShape(pLeft);
            page.AddShape(pRight);
            FOPPointList points;
            points.Add(CPoint(40, 20));
            points.Add(CPoint(200, 120));
            ASSERT_EQ(page.CreateLinkShapeByType(c.nType, points, pStart, pEnd, 0), 1);
            auto* pLink = dynamic_cast<CFOPControlLinkBody*>(page.GetShapeAt(2));
            ASSERT_NE(pLink, nullptr);
            pLink->MoveAnchor(c.drag.x, c.drag.y);
            // The middle-mark links' label anchor slides three quarters along.
            if (c.nType == 255 || c.nType == 262)
                pLink->MoveExtAnchor(40, 25);
            dragged = pLink->GetControlPoint(0);
            dRatio = FOFootRatio(dragged, {40, 20}, {200, 120});
            dDistance = CtlDistanceFromLine(dragged, {40, 20}, {200, 120});
            const CPoint label = pLink->GetControlPoint(1);
            dLabelRatio = FOFootRatio(label, {40, 20}, {200, 120});
            dLabelDistance = CtlDistanceFromLine(label, {40, 20}, {200, 120});
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        CFODataModel back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        ASSERT_EQ(back.GetShapeCount(), 3);
        auto* pLink = dynamic_cast<CFOPControlLinkBody*>(back.GetShapeAt(2));
        ASSERT_NE(pLink, nullptr);
        ASSERT_NE(pLink->GetEndPort(), nullptr);
        EXPECT_EQ(pLink->GetControlPoint(0), dragged);
        EXPECT_EQ(pLink->GetPoint(1), CPoint(200, 120));

        CFOCompList moved;
        moved.AddTail(back.GetShapeAt(1));
        back.MoveShapes(&moved, 0, 60);
        ASSERT_EQ(pLink->GetPoint(1), CPoint(200, 180));
        const CPoint now = pLink->GetControlPoint(0);
        const CPoint m(120, 100);  // the new chord's middle
        switch (c.nType) {
        case 243:
            // At the same fraction of its targets' line, 20 long from the rounded foot: the same
            // place along the chord, about as far from it as before.
            EXPECT_EQ(now, CPoint(78, 148));
            EXPECT_NEAR(FOFootRatio(now, {40, 20}, {200, 180}), dRatio, 0.01);
            break;
        case 261:
            // Free: the same place along the chord and the same distance from it.
            EXPECT_NEAR(FOFootRatio(now, {40, 20}, {200, 180}), dRatio, 0.01);
            EXPECT_NEAR(CtlDistanceFromLine(now, {40, 20}, {200, 180}), dDistance, 1.0);
            break;
        case 250:
            // On the new bisector, as far from the middle as before.
            EXPECT_LE(std::abs((now.x - m.x) + (now.y - m.y)), 1);
            EXPECT_NEAR(std::hypot(now.x - m.x, now.y - m.y), std::hypot(dragged.x - 120.0, dragged.y - 70.0), 2.0);
            break;
        case 259:
            EXPECT_EQ(now, CPoint(dragged.x, m.y));
            break;
        case 260:
            EXPECT_EQ(now, CPoint(m.x, dragged.y + 30));
            break;
        case 255:
        case 262: {
            // The middle mark stays on the line a quarter along it; the label anchor keeps its
            // place along the line and its distance to the side (measured in steps of its short
            // side target, whose whole units round the distance by up to a tenth).
            EXPECT_NEAR(FOFootRatio(now, {40, 20}, {200, 180}), 0.25, 0.01);
            EXPECT_LE(CtlDistanceFromLine(now, {40, 20}, {200, 180}), 1.0);
            const CPoint label = pLink->GetControlPoint(1);
            EXPECT_NEAR(FOFootRatio(label, {40, 20}, {200, 180}), dLabelRatio, 0.01);
            EXPECT_NEAR(CtlDistanceFromLine(label, {40, 20}, {200, 180}), dLabelDistance, 2.0);
            EXPECT_NEAR(dLabelRatio, 0.75, 0.01);
            EXPECT_NEAR(dLabelDistance, 20.0, 1.0);
            break;
        }
        }
    }
}

// --- Two control points

TEST(ControlTwoAnchors, DefaultsMeasuresAndShortLists)
{
    CtlRef<CFOPExtTwoAnchorBezierLinkShape> link = CtlNew<CFOPExtTwoAnchorBezierLinkShape>({{0, 0}, {100, 0}});
    EXPECT_EQ(link->GetControlPoint(0), CPoint(33, 20));
    EXPECT_EQ(link->GetControlPoint(1), CPoint(66, 20));
    EXPECT_EQ(link->GetCurvePoints(FALSE).size(), 34u);
    // Three points are too few for two control points: the defaults, nothing read beyond.
    const POINT three[3] = {{0, 0}, {100, 0}, {50, 50}};
    link->SetPointsAndPorts(three, 3, nullptr, nullptr);
    EXPECT_EQ(link->GetControlPoint(1), CPoint(66, 20));

    const POINT four[4] = {{0, 0}, {90, 40}, {30, 40}, {60, 0}};
    link->SetPointsAndPorts(four, 4, nullptr, nullptr);
    EXPECT_EQ(link->GetPathLength(), 150);
    const POINT odd[4] = {{0, 0}, {90, 40}, {30, 40}, {61, 0}};
    link->SetPointsAndPorts(odd, 4, nullptr, nullptr);
    EXPECT_EQ(link->GetPathMidPoint(), CPoint(46, 20));
    // Each handle moves its own control point.
    link->MoveExtAnchor(0, 10);
    EXPECT_EQ(link->GetControlPoint(1), CPoint(61, 10));
    EXPECT_EQ(link->GetControlPoint(0), CPoint(30, 40));
}

TEST(ControlTwoAnchors, ARotatedLinkLoadsItsControlPointsRotated)
{
    CtlRef<CFOPExtTwoAnchorBezierLinkShape> link = CtlNew<CFOPExtTwoAnchorBezierLinkShape>({{0, 0}, {100, 0}});
    CFOMatrix turn;
    turn.Rotate(900);
    link->MultiplyMatrix(turn);
    const CPoint c0 = link->GetControlPoint(0), c1 = link->GetControlPoint(1);
    ASSERT_EQ(c0, CPoint(-20, 33));
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { link->Serialize(ar); });
    auto back = std::make_unique<CFOPExtTwoAnchorBezierLinkShape>();
    LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
    EXPECT_EQ(back->GetControlPoint(0), c0);
    EXPECT_EQ(back->GetControlPoint(1), c1);
    const POINT s = back->GetPoint(0), e = back->GetPoint(1);
    EXPECT_DOUBLE_EQ(back->GetFootRatio(0), FOFootRatio(c0, s, e));
    EXPECT_DOUBLE_EQ(back->GetFootRatio(1), FOFootRatio(c1, s, e));
    EXPECT_NEAR(back->GetFootRatio(0), 0.33, 0.01);
}

// --- Middle marks

TEST(MiddleMark, AnglesFollowTheLine)
{
    struct Case {
        POINT e;
        int nAngle;
    };
    const Case cases[] = {{{-10, 10}, 1350}, {{0, -5}, -900}, {{0, 40}, 900}, {{-40, 0}, 1800}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        CtlRef<CFOPCenterArrowLink> link = CtlNew<CFOPCenterArrowLink>({{0, 0}, c.e});
        EXPECT_EQ(link->GetRotateAngle(), c.nAngle) << c.e.x << "," << c.e.y;
        link->SetPropBool(P_ID_WITH_TEXT_ROTATE, FALSE);
        EXPECT_EQ(link->GetRotateAngle(), 0);
    }
}

TEST(MiddleMark, AnchorsLabelRatioAndPlacement)
{
    CtlRef<CFOPCenterArrowLink> link = CtlNew<CFOPCenterArrowLink>({{0, 0}, {100, 0}});
    EXPECT_EQ(link->GetPointCount(), 2);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(50, 0));
    EXPECT_EQ(link->GetExtAnchorPoint(), CPoint(50, 20));
    EXPECT_EQ(link->GetPathLength(), 100);
    EXPECT_EQ(link->GetPathMidPoint(), CPoint(50, 20));
    link->MoveExtAnchor(-80, 0);
    EXPECT_NEAR(link->GetLabelRatio(), -0.3, 1e-9);
    link->MoveExtAnchor(160, 0);
    EXPECT_NEAR(link->GetLabelRatio(), 1.3, 1e-9);
    // The anchor dragged past an end stays on it.
    link->MoveAnchor(100, 7);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(100, 0));
    link->MoveAnchor(-300, 0);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(0, 0));
    // One and three points fall back to the two-point defaults.
    for (int n : {1, 3}) {
        const POINT pts[3] = {{0, 0}, {0, 100}, {9, 9}};
        ASSERT_TRUE(link->SetPointsAndPorts(pts, n, nullptr, nullptr));
        EXPECT_EQ(link->GetAnchorPoint(), n == 1 ? CPoint(0, 0) : CPoint(0, 50));
    }
    // An array of four takes its label anchor from element 3 but always centres the anchor.
    FOPPointList list;
    for (const CPoint& p : {CPoint(0, 0), CPoint(100, 0), CPoint(10, 10), CPoint(70, -30)})
        list.Add(p);
    link->SetPointArrayAndPorts(list, nullptr, nullptr);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(50, 0));
    EXPECT_EQ(link->GetExtAnchorPoint(), CPoint(70, -30));
    list.RemoveAt(3);
    link->SetPointArrayAndPorts(list, nullptr, nullptr);
    EXPECT_EQ(link->GetExtAnchorPoint(), CPoint(50, 20));
}

TEST(MiddleMark, MarksDrawnAtTheAnchor)
{
    // A line from (100, 50) to (60, 50): the triangle points toward -x, its base at x = 88.
    CtlRef<CFOPCenterArrowLink> link = CtlNew<CFOPCenterArrowLink>({{100, 50}, {60, 50}});
    CImageDC dc(160, 100);
    link->OnDraw(&dc);
    dc.Flush();
    const QImage* pImage = dc.GetImage();
    EXPECT_NE(pImage->pixel(86, 53), qRgb(255, 255, 255));
    EXPECT_EQ(pImage->pixel(73, 54), qRgb(255, 255, 255));

    // Type 1: a 16 x 16 circle in the line colour.
    link->SetLineColor(RGB(255, 0, 0));
    ASSERT_TRUE(link->SetPropInt(P_ID_SIGN_LINK_MARK_TYPE, 1));
    int nMark = -1;
    ASSERT_TRUE(link->GetPropInt(nMark, P_ID_SIGN_LINK_MARK_TYPE));
    ASSERT_EQ(nMark, 1);
    CImageDC circle(160, 100);
    link->OnDraw(&circle);
    circle.Flush();
    const QImage* pCircle = circle.GetImage();
    EXPECT_EQ(pCircle->pixel(80, 44), qRgb(255, 0, 0));
    EXPECT_EQ(pCircle->pixel(80, 56), qRgb(255, 0, 0));
    EXPECT_EQ(pCircle->pixel(80, 39), qRgb(255, 255, 255));
    EXPECT_EQ(pCircle->pixel(80, 61), qRgb(255, 255, 255));
    // Out of range: nothing but the line.
    link->SetPropInt(P_ID_SIGN_LINK_MARK_TYPE, 7);
    CImageDC none(160, 100);
    link->OnDraw(&none);
    none.Flush();
    EXPECT_EQ(none.GetImage()->pixel(80, 44), qRgb(255, 255, 255));

    link->ApplyStyleIndex(2);
    CString strState;
    link->GetPropString(strState, P_ID_STATE_VALUE);
    EXPECT_EQ(strState, CString(u"Ellipse 2"));
}

// The triangle points along the line, from the start toward the end; without text rotation it
// points toward +x whatever the line's direction.
TEST(MiddleMark, TheTriangleTurnsWithTheLineUnlessTextRotationIsOff)
{
    struct Case {
        POINT s, e;
        BOOL bRotate;
        POINT inside, outside;  // by the triangle's base, by its apex
    };
    const Case cases[] = {
        {{50, 10}, {50, 90}, TRUE, {53, 44}, {53, 56}},
        {{50, 90}, {50, 10}, TRUE, {53, 56}, {53, 44}},
        {{50, 10}, {50, 90}, FALSE, {44, 53}, {56, 53}},
        {{90, 50}, {10, 50}, FALSE, {44, 53}, {56, 53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CtlText({c.s, c.e}) + (c.bRotate ? " turned" : " upright"));
        CtlRef<CFOPCenterArrowLink> link = CtlNew<CFOPCenterArrowLink>({c.s, c.e});
        link->SetPropBool(P_ID_WITH_TEXT_ROTATE, c.bRotate);
        CImageDC dc(100, 100);
        dc.FillSolidRect(0, 0, 100, 100, 0xFFFFFF);
        link->OnDraw(&dc);
        dc.Flush();
        EXPECT_NE(dc.GetImage()->pixel(c.inside.x, c.inside.y), qRgb(255, 255, 255));
        EXPECT_EQ(dc.GetImage()->pixel(c.outside.x, c.outside.y), qRgb(255, 255, 255));
    }
}

// What the plain middle-mark link does differently from the centre-arrow link.
TEST(MiddleMark, TheTwoClassesDifferInHandlesTargetsAndStates)
{
    const struct {
        int nType;
        std::vector<int> handles;
        POINT labelTarget;
        const char16_t* pszStates;
    } rows[] = {
        {255, {14, 15}, {50, 8}, u"Triangle@Ellipse 1@Ellipse 2"},
        {262, {15}, {50, 20}, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nType);
        CtlRef<CFOLinkShape> link = CtlOfType(r.nType);
        ASSERT_NE(link, nullptr);
        link->Create(CRect(0, 0, 100, 0));
        CFOShapeHandleList handles;
        link->AddExtraHandles(&handles);
        std::vector<int> types;
        for (int i = 0; i < handles.GetHandleCount(); ++i)
            types.push_back(handles.GetHandle(i)->GetType());
        EXPECT_EQ(types, r.handles);
        EXPECT_EQ(handles.GetHandle(handles.GetHandleCount() - 1)->GetPoint(), CPoint(50, 20));
        FOPPointList targets;
        int nMode = -1;
        const int nTrack = 0;
        link->GetExtAnchorTargets(targets, &nMode, &nTrack);
        EXPECT_EQ(nMode, 1);
        ASSERT_EQ(targets.GetSize(), 2);
        EXPECT_EQ(CPoint(targets[0]), CPoint(50, 0));
        EXPECT_EQ(CPoint(targets[1]), CPoint(r.labelTarget));
        link->GetAnchorTargets(targets, &nMode, &nTrack);
        EXPECT_EQ(nMode, 0);
        // The centre-arrow link offers its marks as states; the plain one keeps the link's.
        CString strStates, strLinkStates;
        link->GetPropString(strStates, P_ID_STATE_STRING);
        CFOLinkShape plainLink;
        plainLink.GetPropString(strLinkStates, P_ID_STATE_STRING);
        EXPECT_EQ(strStates, r.pszStates ? CString(r.pszStates) : strLinkStates);
    }
    // A plain middle-mark link whose label anchor is still at the origin keeps its rectangle.
    CtlRef<CFOPNewLinkShape> plain = CtlNew<CFOPNewLinkShape>({{10, 10}, {110, 10}, {60, 10}, {0, 0}});
    ASSERT_EQ(plain->GetExtAnchorPoint(), CPoint(0, 0));
    const CRect rcBefore = plain->GetPositionRect();
    CFOArea area;
    plain->BuildExtraArea(&area);
    EXPECT_EQ(plain->GetPositionRect(), rcBefore);
    // Away from it, the rectangle takes in the label anchor.
    plain->MoveExtAnchor(0, 50);
    plain->BuildExtraArea(&area);
    EXPECT_GE(plain->GetPositionRect().bottom, 50);
}

// --- Stored tails, copies and damaged records

namespace {

struct CtlTail {
    int nType;
    std::size_t nBytes;
};
const CtlTail kCtlTails[] = {{225, 4}, {226, 4}, {227, 4},  {228, 8},  {234, 4},  {235, 4},  {243, 8},
                             {250, 8}, {254, 16}, {255, 16}, {259, 8}, {260, 8}, {261, 8}, {262, 16}};

std::vector<BYTE> CtlStore(CFODrawShape* p)
{
    return StoreBytes([&](CArchive& ar) { p->Serialize(ar); });
}

CtlRef<CFOLinkShape> CtlPlaced(int nType)
{
    CtlRef<CFOLinkShape> link = CtlOfType(nType);
    CtlSet(link.get(), {{10, 20}, {130, 80}});
    link->MoveAnchor(3, -4);
    link->MoveExtAnchor(-5, 6);
    return link;
}

}  // namespace

TEST(LinkTails, EachTailRoundTripsByteForByte)
{
    for (const CtlTail& t : kCtlTails) {
        SCOPED_TRACE(t.nType);
        CtlRef<CFOLinkShape> link = CtlPlaced(t.nType);
        ASSERT_NE(link, nullptr);
        const std::vector<BYTE> bytes = CtlStore(link.get());
        // The link record, then exactly the tail.
        auto plain = std::make_unique<CFOLinkShape>();
        ULONGLONG nLeft = 0;
        LoadBytes(bytes, [&](CArchive& ar) {
            plain->Serialize(ar);
            nLeft = ar.GetRemaining();
        });
        EXPECT_EQ(nLeft, t.nBytes);
        CtlRef<CFOLinkShape> back = CtlOfType(t.nType);
        LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
        EXPECT_EQ(CtlStore(back.get()), bytes);
        if (t.nBytes > 4) {
            EXPECT_EQ(back->GetAnchorPoint(), link->GetAnchorPoint());
        }
    }
}

TEST(LinkTails, CopiesHaveBridgesOffAndKeepTheirShape)
{
    for (const CtlTail& t : kCtlTails) {
        SCOPED_TRACE(t.nType);
        CtlRef<CFOLinkShape> link = CtlPlaced(t.nType);
        link->SetPropBool(P_ID_LINK_WITH_BRIDGE, TRUE);
        ASSERT_TRUE(link->GetPropWithBridge());
        CFODrawShape* pCopy = link->Copy();
        pCopy->AddRef();
        CtlRef<CFOLinkShape> copy(dynamic_cast<CFOLinkShape*>(pCopy));
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, link->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(copy->GetShapeType(), t.nType);
        // Band links drop the bridges in every copy; the others copy the switch.
        EXPECT_EQ(copy->GetPropWithBridge(), t.nType >= 243 ? TRUE : FALSE);
        EXPECT_EQ(copy->GetAnchorPoint(), link->GetAnchorPoint());
        EXPECT_EQ(copy->GetExtAnchorPoint(), link->GetExtAnchorPoint());
    }
}

// A control point is a shape coordinate: one outside the stored range is refused as the
// shape's own points are.
TEST(LinkTails, AControlPointOutsideTheStoredRangeIsRefused)
{
    const struct {
        LONG nValue;
        bool bRefused;
    } values[] = {{0x3FFFFFFF, false}, {0x40000000, true}, {INT_MAX, true}, {INT_MIN, true}};
    for (int nType : {243, 250, 254, 259, 260, 261}) {
        CtlRef<CFOLinkShape> link = CtlPlaced(nType);
        const std::vector<BYTE> good = CtlStore(link.get());
        for (const auto& v : values) {
            SCOPED_TRACE(testing::Message() << nType << " " << v.nValue);
            // The last word of the tail: the y of the last control point.
            std::vector<BYTE> bytes = good;
            std::memcpy(bytes.data() + bytes.size() - 4, &v.nValue, 4);
            CtlRef<CFOLinkShape> back = CtlOfType(nType);
            bool bRefused = false;
            try {
                LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
            } catch (const CArchiveException& e) {
                bRefused = e.m_cause == CArchiveException::badIndex;
            }
            EXPECT_EQ(bRefused, v.bRefused);
            if (!v.bRefused) {
                EXPECT_EQ((nType == 254 ? back->GetExtAnchorPoint() : back->GetAnchorPoint()).y, v.nValue);
            }
        }
    }
    // Stored in range, but drawn through the shape's matrix beyond it.
    constexpr LONG kShift = 0x3FFFFF00;
    for (const auto& [nStored, bRefused] : {std::pair{LONG(100), false}, std::pair{LONG(1000), true}}) {
        SCOPED_TRACE(nStored);
        CtlRef<CFOLinkShape> link = CtlPlaced(243);
        CFOMatrix shift;
        shift.Translate(0, kShift);
        link->SetMatrix(new CFOMatrix(shift));
        std::vector<BYTE> bytes = CtlStore(link.get());
        std::memcpy(bytes.data() + bytes.size() - 4, &nStored, 4);
        CtlRef<CFOLinkShape> back = CtlOfType(243);
        bool bThrew = false;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
        } catch (const CArchiveException&) {
            bThrew = true;
        }
        EXPECT_EQ(bThrew, bRefused);
        if (!bRefused) {
            EXPECT_EQ(back->GetAnchorPoint().y, kShift + nStored);
        }
    }
}

class LinkTailDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(LinkTailDamage, DamagedRecordsReadOrThrow)
{
    for (const CtlTail& t : kCtlTails) {
        SCOPED_TRACE(t.nType);
        CtlRef<CFOLinkShape> link = CtlPlaced(t.nType);
        link->SetEndArrowType(2);
        const int nType = t.nType;
        damage::Sweep(
            [nType](const std::vector<BYTE>& bytes) -> BOOL {
                CtlRef<CFOLinkShape> back = CtlOfType(nType);
                LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
                return TRUE;
            },
            CtlStore(link.get()), GetParam(), 11, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinkTailDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

// --- One picture of them all

TEST(LinkPicture, BandControlAndMarkLinksMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    const int types[] = {235, 234, 225, 226, 227, 228, 243, 250, 259, 260, 261, 254, 255, 262};
    constexpr int kCellW = 130, kCellH = 100;
    CImageDC dc(5 * kCellW, 3 * kCellH);
    int i = 0;
    for (int nType : types) {
        const int x = i % 5 * kCellW, y = i / 5 * kCellH;
        ++i;
        CtlRef<CFOLinkShape> link = CtlOfType(nType);
        CtlSet(link.get(), {{x + 20, y + 30}, {x + 110, y + 70}});
        if (nType >= 243) {
            link->SetEndArrowType(1);
            link->MoveAnchor(0, -15);
        }
        link->SetPropColor(P_ID_BK_COLOR, 0x00FFFF);
        link->OnDraw(&dc);
    }
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/links",
                                     "band_control_links.png");
}

