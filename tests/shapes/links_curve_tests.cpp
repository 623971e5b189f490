// The free curve shapes: default points, creation from point lists, the spline twins, captions,
// arrows that travel with copies and records, and the stroke pulled in for the arrows.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geometry/fopsimplepolygon.h"
#include "links/fobeziershapes.h"
#include "lines/folineshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"

#include "../support/scoped_proxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Notes the Bezier runs and polylines handed to the proxy.
class CurveNotingProxy : public CFOPVisualProxy {
    // The proxy is installed by its runtime class and not as an object, so it must be creatable
    // from that class.
    DECLARE_DYNCREATE(CurveNotingProxy)
public:
    // A test has no pointer to the installed proxy, so the notes sit in statics reached through
    // the class. They grow with each draw and outlive a test, which is why a test clears them just
    // before the draw it measures.
    static std::vector<std::vector<POINT>>& Beziers()
    {
        static std::vector<std::vector<POINT>> runs;
        return runs;
    }
    static std::vector<std::vector<POINT>>& Polylines()
    {
        static std::vector<std::vector<POINT>> lines;
        return lines;
    }
    void DrawPolyBezier(CDC* pDC, const POINT* p, int n) override
    {
        // The points are copied, so the note stays valid after the shape has let go of its buffer.
        // The call then goes on to the base class, and the DC still receives the drawing.
        Beziers().emplace_back(p, p + n);
        CFOPVisualProxy::DrawPolyBezier(pDC, p, n);
    }
    void DrawPolyline(CDC* pDC, const POINT* p, int n) override
    {
        Polylines().emplace_back(p, p + n);
        CFOPVisualProxy::DrawPolyline(pDC, p, n);
    }
};
IMPLEMENT_DYNCREATE(CurveNotingProxy, CFOPVisualProxy)

namespace {

// Points are compared as text so that a failed check prints both lists whole: (0,0) and (10,20)
// become "(0,0)(10,20)". The pointer must have n readable points behind it; with n at 0 the text
// is empty.
std::string CurveText(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

std::string CurvePointsOf(CFODrawShape& shape) { return CurveText(shape.GetPointArray(), shape.GetPointCount()); }

// n points in a zigzag from (0, 0), 10 apart.
const FOPPointList& CurveList(int n)
{
    // One static list serves all calls and is refilled by each, so a reference taken earlier shows
    // the newer points. Finish with one list before asking for the next. CurveList(4) holds
    // (0,0)(10,20)(20,0)(30,20).
    static FOPPointList points;
    points.RemoveAll();
    for (int i = 0; i < n; ++i)
        points.Add(CPoint(10 * i, (i % 2) * 20));
    return points;
}

int CurveOutlineCount(CFODrawShape& shape)
{
    // The point count of the outline if it is a single polygon. Otherwise -1, which matches none
    // of the expected counts, so a missing or split outline fails the check without the absent
    // polygon being read.
    FOPSimpleCompositePolygon polygons;
    shape.GetOutlinePolygon(polygons);
    return polygons.GetCount() == 1 ? static_cast<int>(polygons.GetObject(0)->GetPointCount()) : -1;
}

}  // namespace

TEST(LinksCurve, DefaultPointsOfEachClass)
{
    // Both texts are for the rectangle 0,0 to 100,60 used below. The Bezier pair starts at the top
    // left, has its control points at half the width (50,0) and half the height (100,30), and ends
    // at the bottom right. The spline pair uses the four corners in a zigzag.
    const std::string bezier = "(0,0)(50,0)(100,30)(100,60)";
    const std::string spline = "(0,0)(0,60)(100,0)(100,60)";
    struct Case {
        int nType;
        const char* szClass;
        std::string points;
    };
    for (const Case& c : {Case{28, "CFOBezierLineShape", bezier}, Case{29, "CFOCloseBezierShape", bezier},
                          Case{232, "CFOPExtBezierLineShape", spline}, Case{273, "CFOPExtCloseBezierShape", spline}}) {
        SCOPED_TRACE(c.szClass);
        std::unique_ptr<CFODrawShape> p(FONewShapeOfType(c.nType));
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.szClass);
        EXPECT_EQ(p->GetShapeType(), c.nType);
        p->Create(CRect(0, 0, 100, 60), CString(u"A"));
        EXPECT_EQ(CurvePointsOf(*p), c.points);
    }
}

TEST(LinksCurve, PointListsKeepWholeSegmentsAndTwinsKeepEveryPoint)
{
    // A Bezier run needs one start point and three more for each segment, so the usable counts are
    // 1, 4, 7 and so on. Six points leave 4, the two over being dropped; three points leave the
    // start point alone. The spline twins can pass through a list of any length and keep it whole.
    struct Case {
        int nGiven;
        int nBezier;
    };
    for (const Case& c : {Case{7, 7}, Case{6, 4}, Case{5, 4}, Case{3, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.nGiven);
        const FOPPointList& points = CurveList(c.nGiven);
        CFOBezierLineShape line;
        EXPECT_TRUE(line.CreateFromPointList(points));
        EXPECT_EQ(line.GetPointCount(), c.nBezier);
        CFOCloseBezierShape closed;
        closed.CreateFromPoints(points);
        EXPECT_EQ(closed.GetPointCount(), c.nBezier);
        CFOPExtBezierLineShape twin;
        twin.CreateFromPoints(points);
        EXPECT_EQ(twin.GetPointCount(), c.nGiven);
        // Five characters are just the text of the first point, so this checks that the list was
        // taken from its start.
        EXPECT_EQ(CurvePointsOf(twin).substr(0, 5), "(0,0)");
    }
    // An empty list has not even a start point, and creation reports failure.
    CFOBezierLineShape empty;
    EXPECT_FALSE(empty.CreateFromPointList(FOPPointList()));
}

TEST(LinksCurve, TheSplineTwinDrawsElevenPointsPerStretch)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CurveNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    // A stretch lies between two neighbouring points and gives 11 drawn points, with one more to
    // finish the curve. Four points make 3 stretches, so 3 * 11 + 1 = 34; three points make 2 * 11
    // + 1 = 23. Two points are joined by a straight line and stay 2.
    struct Case {
        int nPoints;
        int nDrawn;
    };
    for (const Case& c : {Case{4, 34}, Case{3, 23}, Case{2, 2}}) {
        SCOPED_TRACE(c.nPoints);
        CFOPExtBezierLineShape twin;
        twin.CreateFromPoints(CurveList(c.nPoints));
        CRecordingDC dc(200, 100);
        // Without this the notes of the previous case would still be there and the size check
        // below would count them too.
        CurveNotingProxy::Polylines().clear();
        twin.OnDrawFlat(&dc);
        ASSERT_EQ(CurveNotingProxy::Polylines().size(), 1u);
        const std::vector<POINT>& drawn = CurveNotingProxy::Polylines()[0];
        EXPECT_EQ(static_cast<int>(drawn.size()), c.nDrawn);
        // The point that finishes the curve is the last stored point itself, so the drawn line
        // reaches the end with no rounding gap.
        EXPECT_EQ(CurveText(&drawn.back(), 1), CurveText(&twin.GetPointArray()[c.nPoints - 1], 1));
        if (c.nPoints == 2) {
            EXPECT_EQ(CurveText(drawn.data(), 2), "(0,0)(10,20)");
        }
        // The outline is built with the same number of points as the drawing, which keeps what is
        // outlined in step with what is seen.
        EXPECT_EQ(CurveOutlineCount(twin), c.nDrawn);
    }
    // The closed twin closes its spline with the first stored point.
    CFOPExtCloseBezierShape closed;
    closed.CreateFromPoints(CurveList(4));
    // The 34 points of the open curve and one more to close it.
    EXPECT_EQ(CurveOutlineCount(closed), 35);
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinksCurve, TheClosedBezierDropsItsCaptionAndItsTwinKeepsIt)
{
    CFOCloseBezierShape closed;
    closed.Create(CRect(0, 0, 40, 30), CString(u"A"));
    // The caption handed to Create is gone straight afterwards, while the twin, given the same
    // arguments, still has it.
    EXPECT_TRUE(closed.GetCaptionText().IsEmpty());
    CFOPExtCloseBezierShape twin;
    twin.Create(CRect(0, 0, 40, 30), CString(u"A"));
    EXPECT_EQ(twin.GetCaptionText(), CString(u"A"));
    EXPECT_TRUE(closed.IsClosed());
    // This line has not been created and has no rectangle, so the answer comes from the class and
    // not from the shape's points.
    CFOBezierLineShape line;
    EXPECT_FALSE(line.IsClosed());
}

// A curve that carries a label writes its caption after the body, as every shape does.
TEST(LinksCurve, EachCurveDrawsTheCaptionOfItsLabel)
{
    for (int nType : {28, 232, 29, 273}) {
        SCOPED_TRACE(nType);
        std::unique_ptr<CFODrawShape> p(FONewShapeOfType(nType));
        ASSERT_TRUE(p);
        p->Create(CRect(0, 0, 100, 60));
        p->SetWithLabel(TRUE);
        // The caption is set after Create because the closed Bezier, type 29, drops one that is
        // passed to Create.
        p->SetCaption(CString(u"Curve"));
        CRecordingDC dc(200, 100);
        p->OnDraw(&dc);
        // The text may stand anywhere in a recorded call, so the search accepts a hit at any
        // position; Find gives a negative number when there is none.
        bool bCaption = false;
        for (const CString& call : dc.GetCalls())
            bCaption = bCaption || call.Find(u"Curve") >= 0;
        EXPECT_TRUE(bCaption);
    }
}

TEST(LinksCurve, ClosedCurvesOfferTheirVerticesForEditingAndCopiesKeepThat)
{
    CFOCloseBezierShape closed;
    CFOPExtCloseBezierShape twin;
    // The three shapes are asked before any Create, so the vertex flag is what construction left
    // there.
    CFOBezierLineShape line;
    EXPECT_TRUE(closed.GetVertexEdit());
    EXPECT_TRUE(twin.GetVertexEdit());
    EXPECT_FALSE(line.GetVertexEdit());
    closed.Create(CRect(0, 0, 40, 30));
    CFODrawShape* pCopy = closed.Copy();
    // The test takes a reference of its own on the copy and gives it back with Release, which ends
    // the copy's life here.
    pCopy->AddRef();
    EXPECT_TRUE(pCopy->GetVertexEdit());
    pCopy->Release();
}

TEST(LinksCurve, TheStrokeStopsAtTheArrowBasesAndTheArrowsSitOnTheStoredEnds)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CurveNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CFOBezierLineShape line;
    // The first control arm is horizontal and the last one vertical, so pulling the stroke in
    // changes one coordinate at each end: x at the start and y at the end.
    FOPPointList points;
    for (const CPoint& pt : {CPoint(0, 0), CPoint(100, 0), CPoint(100, 50), CPoint(100, 100)})
        points.Add(pt);
    line.CreateFromPointList(points);
    line.SetStartArrowType(3);
    line.SetEndArrowType(3);
    line.UpdateCursor();
    ASSERT_TRUE(line.GetStartArrow() && line.GetEndArrow());
    // The lengths are read from the arrows and not written as numbers, so the expected points
    // follow the arrows' defaults. The start length has to be positive, or a stroke that was not
    // shortened would pass as well.
    const int nStart = line.GetStartArrow()->m_nLength, nEnd = line.GetEndArrow()->m_nLength;
    ASSERT_GT(nStart, 0);
    CRecordingDC dc(200, 200);
    CurveNotingProxy::Beziers().clear();
    line.OnDrawFlat(&dc);
    ASSERT_EQ(CurveNotingProxy::Beziers().size(), 1u);
    const std::vector<POINT>& run = CurveNotingProxy::Beziers()[0];
    ASSERT_EQ(run.size(), 4u);
    // The start moves from x 0 to nStart and the end from y 100 to 100 - nEnd. The two control
    // points stay where they were stored.
    EXPECT_EQ(CurveText(run.data(), 4),
              CurveText(std::vector<POINT>{{nStart, 0}, {100, 0}, {100, 50}, {100, 100 - nEnd}}.data(), 4));
    EXPECT_EQ(line.GetStartArrow()->m_ptTip, CPoint(0, 0));
    // m_ptBase holds the neighbouring control point, which gives the arrow its direction. It is
    // not the place where the shortened stroke begins.
    EXPECT_EQ(line.GetStartArrow()->m_ptBase, CPoint(100, 0));
    EXPECT_EQ(line.GetEndArrow()->m_ptTip, CPoint(100, 100));
    EXPECT_EQ(line.GetEndArrow()->m_ptBase, CPoint(100, 50));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinksCurve, CopiesCloneTheArrowsAndRecordsKeepAStartArrowAlone)
{
    CFOBezierLineShape line;
    line.Create(CRect(0, 0, 100, 60));
    line.SetStartArrowType(5);
    ASSERT_TRUE(line.GetStartArrow());
    ASSERT_FALSE(line.GetEndArrow());
    // A length set by hand shows that the arrow's own values travel with the copy and the record,
    // not just the number of its style.
    line.GetStartArrow()->m_nLength = 31;

    std::unique_ptr<CFODrawShape> pCopy(line.Copy());
    auto* pLine = dynamic_cast<CFOBezierLineShape*>(pCopy.get());
    ASSERT_TRUE(pLine && pLine->GetStartArrow());
    // The copy has an arrow object of its own, so changing or removing the arrow of one line
    // leaves the other alone.
    EXPECT_NE(pLine->GetStartArrow(), line.GetStartArrow());
    EXPECT_STREQ(pLine->GetStartArrow()->GetRuntimeClass()->m_lpszClassName,
                 line.GetStartArrow()->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(pLine->GetStartArrow()->m_nLength, 31);
    EXPECT_FALSE(pLine->GetEndArrow());

    // The record has to tell which end has an arrow: here the start has one and the end has none,
    // and the loaded line must come back the same way.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { line.Serialize(ar); });
    CFOBezierLineShape loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_TRUE(loaded.GetStartArrow());
    EXPECT_STREQ(loaded.GetStartArrow()->GetRuntimeClass()->m_lpszClassName,
                 line.GetStartArrow()->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(loaded.GetStartArrow()->m_nLength, 31);
    EXPECT_FALSE(loaded.GetEndArrow());
    EXPECT_EQ(CurvePointsOf(loaded), CurvePointsOf(line));
    // Storing the loaded line gives the same bytes again, so nothing in the record was lost or
    // altered on the way in.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);

    // The closed class stores the shape record alone.
    CFOCloseBezierShape closed;
    closed.Create(CRect(0, 0, 100, 60));
    const std::vector<BYTE> closedBytes = StoreBytes([&](CArchive& ar) { closed.Serialize(ar); });
    // The qualified call goes past the virtual function and writes the base record of the same
    // object, so any byte the closed class added would show up as a difference.
    const std::vector<BYTE> baseBytes = StoreBytes([&](CArchive& ar) { closed.CFODrawShape::Serialize(ar); });
    EXPECT_EQ(closedBytes, baseBytes);

    line.RemoveStartArrow();
    EXPECT_FALSE(line.GetStartArrow());
    // Starting at -1 makes the check depend on the property really being read: removing the arrow
    // also sets its stored style to 0.
    int nStyle = -1;
    line.GetPropInt(nStyle, P_ID_STARTARROW);
    EXPECT_EQ(nStyle, 0);
}

TEST(LinksCurve, LinesShowAPointHandleOnEveryPointAndNoFrameHandles)
{
    CFOBezierLineShape line;
    line.CreateFromPointList(CurveList(7));
    // Both calls add to the same list. Seven points give seven handles, so the frame call has
    // added none.
    CFOShapeHandleList handles;
    line.AddResizeHandles(&handles);
    line.AddFrameHandles(&handles);
    EXPECT_EQ(handles.GetHandleCount(), 7);
}

TEST(LinksCurve, TheRotationHandleSitsWhereThePlainLineHasItTwoHandlesFromTheFirstPoint)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        int nFrom;  // the point the handle is measured from
    };
    // The handle's direction comes from two points that are far enough apart. In the second case
    // the ends are about 7 apart, so the second point stands in for the last. In the third both
    // the last and the second point are 5 from the first, so the handle is measured from the
    // second point, (5,0), toward (205,0), and nFrom is 1.
    const Case cases[] = {
        {"first to last", {{0, 0}, {30, 40}, {100, 60}, {300, 0}}, 0},
        {"ends close: first to second", {{0, 0}, {200, 0}, {200, 100}, {5, 5}}, 0},
        {"first two close: second to third", {{0, 0}, {5, 0}, {205, 0}, {0, 5}}, 1},
        {"seven points", {{10, 10}, {40, 90}, {80, 20}, {120, 60}, {160, 10}, {200, 80}, {260, 30}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain line is the yardstick: its answer for the same points is what the curves have
        // to give.
        CFOLineShape line;
        ASSERT_TRUE(line.SetPointsAndCreate(c.points.data(), static_cast<int>(c.points.size())));
        CPoint ptLine;
        ASSERT_TRUE(line.CalcRotateHandlePoint(ptLine));
        const POINT& from = c.points[static_cast<std::size_t>(c.nFrom)];
        for (int nType : {28, 232}) {
            SCOPED_TRACE(nType);
            std::unique_ptr<CFODrawShape> curve(FONewShapeOfType(nType));
            FOPPointList list;
            for (const POINT& p : c.points)
                list.Add(CPoint(p));
            // The cast is unchecked, so a type added to this loop must derive from
            // CFOBezierLineShape. The lists have 4 or 7 points, whole Bezier segments, so type 28
            // keeps them complete and the comparison with the plain line is fair.
            static_cast<CFOBezierLineShape*>(curve.get())->CreateFromPointList(list);
            ASSERT_EQ(CurvePointsOf(*curve), CurveText(c.points.data(), static_cast<int>(c.points.size())));
            // The distance is measured in handle sizes, so equal sizes are a condition for equal
            // handle points.
            ASSERT_EQ(curve->GetHandleSize(), line.GetHandleSize());
            CPoint pt;
            ASSERT_TRUE(curve->CalcRotateHandlePoint(pt));
            EXPECT_EQ(pt, ptLine);
            // The handle lies two handle sizes from its point; the tolerance of one unit covers
            // the rounding to whole coordinates.
            EXPECT_NEAR(std::hypot(pt.x - from.x, pt.y - from.y), 2.0 * curve->GetHandleSize(), 1.0);
        }
    }
}
