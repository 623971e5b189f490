// Corner, break-centre and curved links: the four-point corner route, the stored record of
// older formats, the segment handles and the curve drawn through the bends.
#include "archive_bytes.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/focornerlinkshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"

#include "../support/scoped_proxy.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the points without separators, so a whole route compares as one string and a failed check
// prints each coordinate. An empty list gives an empty string.
std::string CnText(const std::vector<POINT>& pts)
{
    std::string s;
    for (const POINT& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

std::vector<POINT> CnPointsOf(CFODrawShape* p)
{
    std::vector<POINT> out;
    for (int i = 0; i < p->GetPointCount(); ++i)
        out.push_back(p->GetPoint(i));
    return out;
}

// Gives back the reference taken when the holder was filled. A shape is put into such a holder
// only after AddRef, so the two calls stay paired.
struct CnRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

// Auto layout goes off before the points are set, so a test starts from exactly the route it
// passed in. Neither end gets a port. A test that wants routing turns auto layout on afterwards.
template <class T>
std::unique_ptr<T, CnRelease> CnNew(const std::vector<POINT>& pts)
{
    auto* p = new T;
    p->AddRef();
    p->SetAutoLayoutState(0);
    p->SetPointsAndPorts(pts.data(), static_cast<int>(pts.size()), nullptr, nullptr);
    return std::unique_ptr<T, CnRelease>(p);
}

}  // namespace

TEST(CornerLink, RoutesBecomeFourPointsWithLegsOfTheCornerSize)
{
    // The outer points stay and the inner ones are replaced, whatever their number. With size 20,
    // (0,0)(50,0)(50,80)(120,80) gets a first leg from x 0 to 20 and a last leg from 120 - 20 =
    // 100. The leg isn't cut to its segment: a last step from y 0 to 10 puts the third point at 10
    // - 20 = -10. A slanted first leg ends two thirds along its segment instead: -1073741823 +
    // 1431655764 = 357913941.
    struct Case {
        const char* name;
        std::vector<POINT> route;
        const char* shaped;
    } cases[] = {
        {"four points keep their count", {{0, 0}, {50, 0}, {50, 80}, {120, 80}}, "(0,0)(20,0)(100,80)(120,80)"},
        {"three points", {{0, 0}, {90, 0}, {90, 60}}, "(0,0)(20,0)(90,40)(90,60)"},
        {"five points", {{0, 0}, {0, 30}, {40, 30}, {40, 70}, {90, 70}}, "(0,0)(0,20)(70,70)(90,70)"},
        {"two points get control points only", {{0, 0}, {30, 0}}, "(0,0)(10,-10)(20,-10)(30,0)"},
        {"six points", {{0, 0}, {0, 30}, {40, 30}, {40, 60}, {90, 60}, {90, 100}}, "(0,0)(0,20)(90,80)(90,100)"},
        {"seven points",
         {{0, 0}, {0, 30}, {40, 30}, {40, 60}, {90, 60}, {90, 100}, {120, 100}},
         "(0,0)(0,20)(100,100)(120,100)"},
        // Steps across the stored range reach past an int; the points they give do not.
        {"three points across the stored range",
         {{-0x3FFFFFFF, 0}, {0x3FFFFFFF, 0}, {0x3FFFFFFF, 10}},
         "(-1073741823,0)(-1073741803,0)(1073741823,-10)(1073741823,10)"},
        {"three points with a slanted first leg across the stored range",
         {{-0x3FFFFFFF, -0x3FFFFFFF}, {0x3FFFFFFF, 0x3FFFFFFF}, {0x3FFFFFFF, 0}},
         "(-1073741823,-1073741823)(357913941,357913941)(1073741823,20)(1073741823,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shaping rewrites the vector in place, and the case is const, so it works on a copy.
        std::vector<POINT> pts = c.route;
        CFOCornerLinkShape::ShapeCornerRoute(pts, 20);
        EXPECT_EQ(CnText(pts), c.shaped);
    }
    // With auto route the link's own route comes out as four points.
    auto link = CnNew<CFOCornerLinkShape>({{0, 0}, {120, 80}});
    EXPECT_EQ(link->GetCornerSize(), 20);
    link->SetAutoLayoutState(1);
    link->RecalcRoute();
    EXPECT_EQ(link->GetPointCount(), 4);
    EXPECT_EQ(CPoint(link->GetPoint(0)), CPoint(0, 0));
    EXPECT_EQ(CPoint(link->GetPoint(3)), CPoint(120, 80));
    // The legs take the corner size the link holds.
    link->SetPropInt(P_ID_CORNER_LINK_CORNER_SIZE, 35);
    // The new size shows only after the route is worked out again: 0 + 35 = 35 at the start and
    // 120 - 35 = 85 at the end.
    link->RecalcRoute();
    EXPECT_EQ(CnText(CnPointsOf(link.get())), "(0,0)(35,0)(85,80)(120,80)");
    // Without it the link behaves as a plain link: the points stay.
    auto plain = CnNew<CFOCornerLinkShape>({{0, 0}, {50, 0}, {50, 80}, {120, 80}});
    // CnNew left auto layout off, so this call must change nothing.
    plain->RecalcRoute();
    EXPECT_EQ(CnText(CnPointsOf(plain.get())), "(0,0)(50,0)(50,80)(120,80)");
    EXPECT_FALSE(plain->GetPointEditing());
}

// Leg ends that pass the int range stop at its limit instead of wrapping. With INT_MAX, 100 +
// 2147483647 is held at 2147483647, while 300 - 2147483647 = -2147483347 fits. With INT_MIN the
// legs point the other way: 100 - 2147483648 = -2147483548 fits, and 300 + 2147483648 is held at
// the upper limit.
TEST(CornerLink, CornerSizesAtTheEndsOfTheIntRangeGiveLegsThatStayInIt)
{
    // The size is a stored property: whatever it holds, the legs are defined.
    struct Case {
        int nCornerSize;
        const char* shaped;
    } cases[] = {
        {INT_MAX, "(100,0)(2147483647,0)(-2147483347,80)(300,80)"},
        {INT_MIN, "(100,0)(-2147483548,0)(2147483647,80)(300,80)"},
    };
    for (const Case& c : cases) {
        std::vector<POINT> pts = {{100, 0}, {200, 0}, {200, 80}, {300, 80}};
        CFOCornerLinkShape::ShapeCornerRoute(pts, c.nCornerSize);
        EXPECT_EQ(CnText(pts), c.shaped) << c.nCornerSize;
    }
}

TEST(CornerLink, FormatsBelowNineteenCarryOneMoreInt)
{
    for (int nFormat : {18, 19}) {
        SCOPED_TRACE(nFormat);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
            // The format number leads the record, and the fields must follow in the order the link
            // reads them. The null objects also take up room in the stream, so they can't be
            // dropped. Further down, LONG(2) counts the two points (10,20) and (110,20).
            ar << LONG(nFormat) << LONG(0) << LONG(0);
            ar.WriteObject(nullptr);
            ar.WriteObject(nullptr);
            ar << LONG(2) << LONG(10) << LONG(20) << LONG(110) << LONG(20);
            ar << LONG(5) << LONG(1) << LONG(60) << LONG(20);
            ar.WriteObject(nullptr);
            ar.WriteObject(nullptr);
            if (nFormat < 19)
                ar << LONG(111) << LONG(222);
            ar << LONG(-1) << LONG(-1) << LONG(-1) << LONG(-1);
            if (nFormat < 19)
                ar << LONG(333);
            ar << LONG(0);
            if (nFormat < 19)
                ar << LONG(77);
        });
        auto link = std::make_unique<CFOCornerLinkShape>();
        // Starts at a value other than the expected one, so the check for 0 can't pass unless the
        // loading code ran. Reaching 0 means the whole record was consumed; leaving the trailing
        // 77 of format 18 unread would leave its bytes over.
        ULONGLONG nLeft = 99;
        LoadBytes(bytes, [&](CArchive& ar) {
            link->Serialize(ar);
            nLeft = ar.GetRemaining();
        });
        EXPECT_EQ(nLeft, 0u);
        EXPECT_EQ(CnText(CnPointsOf(link.get())), "(10,20)(110,20)");
    }
    // Stored: the link record alone.
    auto link = CnNew<CFOCornerLinkShape>({{0, 0}, {50, 0}, {50, 80}, {120, 80}});
    auto base = CnNew<CFOLinkShape>({{0, 0}, {50, 0}, {50, 80}, {120, 80}});
    // Both links hold the same four points, so equal sizes mean the corner link adds no bytes of
    // its own when storing.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { link->Serialize(ar); }).size(),
              StoreBytes([&](CArchive& ar) { base->Serialize(ar); }).size());
}

// Each segment gets one handle at its middle, so three points give two. An odd length rounds up:
// half of 51 is 25.5, and the handle sits at x 26.
TEST(CornerLink, BreakCentreAndCurvedLinksOfferSegmentHandles)
{
    for (int nType : {209, 270}) {
        SCOPED_TRACE(nType);
        CFODrawShape* pMade = FONewShapeOfType(nType);
        auto* pLink = dynamic_cast<CFOPBreakCenterLinkShape*>(pMade);
        ASSERT_NE(pLink, nullptr);
        // The reference is taken before the holder gets the pointer, because the holder's deleter
        // will release one. pMade stays usable below for as long as the holder lives.
        pLink->AddRef();
        std::unique_ptr<CFOPBreakCenterLinkShape, CnRelease> link(pLink);
        const POINT pts[3] = {{0, 0}, {51, 0}, {51, 80}};
        link->SetAutoLayoutState(0);
        link->SetPointsAndPorts(pts, 3, nullptr, nullptr);
        CFOShapeHandleList handles;
        link->AddSegmentHandles(&handles);
        ASSERT_EQ(handles.GetHandleCount(), 2);
        EXPECT_EQ(handles.GetHandle(0)->GetPoint(), CPoint(26, 0));
        EXPECT_EQ(handles.GetHandle(1)->GetPoint(), CPoint(51, 40));
        EXPECT_EQ(handles.GetHandle(0)->GetType(), 9);
        // A cast across the class hierarchy, from the drawn shape to the corner operations, which
        // must be reachable for both types.
        auto* pOps = dynamic_cast<FOCornerLinkOps*>(pMade);
        ASSERT_NE(pOps, nullptr);
        EXPECT_FALSE(pOps->IsTurnCornerLink());
    }
}

namespace {

// Notes the lines and Bezier chains handed to the proxy.
class CnNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CnNotingProxy)
public:
    // Notes the call first, then passes it to the base proxy, so the drawing still reaches the
    // device context and its recorded calls can be counted too.
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        s_calls.push_back("line " + CnText({a, b}));
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
    void DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        s_calls.push_back("bezier " + CnText(std::vector<POINT>(pPoints, pPoints + nCount)));
        CFOPVisualProxy::DrawPolyBezier(pDC, pPoints, nCount);
    }
    // Static because the proxy is installed by its runtime class, leaving the test no instance to
    // ask. The list outlives each link, so it has to be cleared before each drawing that is
    // compared.
    static inline std::vector<std::string> s_calls;
};
IMPLEMENT_DYNCREATE(CnNotingProxy, CFOPVisualProxy)

}  // namespace

// The straight part runs two thirds along the first segment, 60 of 90, and a Bezier chain takes
// over there. For the three-point case its seven points are one start and two cubic pieces. The
// first ends a third down the second segment, at (90,20), with the bend (90,0) as a control point.
// The second ends on the last point. Each further bend adds one more piece, so four points give
// ten.
TEST(CurvedLink, TwoPointsDrawALineAndBendsAreRoundedFromTwoThirds)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CnNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    struct Case {
        std::vector<POINT> pts;
        std::vector<std::string> calls;
        // The same curve moved by the shadow offsets (4, 4 when absent).
        std::vector<std::string> shadow;
    } cases[] = {
        {{{0, 0}, {90, 0}}, {"line (0,0)(90,0)"}, {"line (4,4)(94,4)"}},
        {{{0, 0}, {90, 0}, {90, 60}},
         {"line (0,0)(60,0)", "bezier (60,0)(60,0)(90,0)(90,20)(90,40)(90,60)(90,60)"},
         {"line (4,4)(64,4)", "bezier (64,4)(64,4)(94,4)(94,24)(94,44)(94,64)(94,64)"}},
        {{{0, 0}, {90, 0}, {90, 60}, {150, 60}},
         {"line (0,0)(60,0)", "bezier (60,0)(60,0)(90,0)(90,20)(90,40)(90,60)(110,60)(130,60)(150,60)(150,60)"},
         {"line (4,4)(64,4)", "bezier (64,4)(64,4)(94,4)(94,24)(94,44)(94,64)(114,64)(134,64)(154,64)(154,64)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CnText(c.pts));
        auto link = CnNew<CFOPCurvedLinkShape>(c.pts);
        CnNotingProxy::s_calls.clear();
        CRecordingDC dc(200, 200);
        link->OnDrawFlat(&dc);
        EXPECT_EQ(CnNotingProxy::s_calls, c.calls);
        // Stroked once, through the proxy: a second plain stroke would lay an opaque curve over
        // a transparent one.
        int nStrokes = 0;
        // Counts only calls whose text begins with the name, hence the comparison with 0. A
        // two-point link draws just a line and must give none.
        for (const CString& call : dc.GetCalls())
            nStrokes += call.Find(u"PolyBezier(") == 0 ? 1 : 0;
        EXPECT_EQ(nStrokes, c.pts.size() > 2 ? 1 : 0);
        // The shadow draws the same curve moved, and leaves the points.
        link->SetStartArrowType(3);
        // Drops the calls of the flat drawing, leaving only the shadow's. The start arrow is
        // already set, so an exact match also shows that it adds no line or curve through the
        // proxy.
        CnNotingProxy::s_calls.clear();
        link->OnDrawShadow(&dc);
        EXPECT_EQ(CnNotingProxy::s_calls, c.shadow);
        EXPECT_EQ(CnText(CnPointsOf(link.get())), CnText(c.pts));
        EXPECT_FALSE(link->GetPropWithBridge());
        // The arrows point along the path's first and last segments, not along the curve.
        link->SetEndArrowType(3);
        link->OnDrawFlat(&dc);
        CPoint tip, base;
        link->GetStartArrow()->GetDirectionPoints(tip, base);
        EXPECT_EQ(CnText({tip, base}), CnText({c.pts[0], c.pts[1]}));
        link->GetEndArrow()->GetDirectionPoints(tip, base);
        // The tip is the last point and the base the one before it, (90,60) and (90,0) for the
        // three-point case. The curve's last control point lies on its end point, so those two
        // would give no direction.
        EXPECT_EQ(CnText({tip, base}), CnText({c.pts[c.pts.size() - 1], c.pts[c.pts.size() - 2]}));
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}
