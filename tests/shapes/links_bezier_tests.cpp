// Bezier links: the default control points, the folding of routes into four points, the
// arrow bases, the label point on the flattened curve, the refits and the path conversion, the
// drawing with its arrows, shadow, highlight and hit area, and a link between two shapes.
#include "archive_bytes.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "links/fobezierlinkshape.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include "../support/scoped_proxy.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

using BzPoints = std::vector<CPoint>;

// Writes the points one after another as "(x,y)", so that a route is compared and reported as a
// single string.
std::string BzText(const BzPoints& pts)
{
    std::string s;
    for (const CPoint& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Reads the points back through the shape's own accessors, so a test sees what is stored and not
// what a drawing made of it.
BzPoints BzPointsOf(CFODrawShape* p)
{
    BzPoints out;
    for (int i = 0; i < p->GetPointCount(); ++i)
        out.push_back(p->GetPoint(i));
    return out;
}

// Gives back one reference instead of deleting, which is why BzNew calls AddRef before it hands
// the pointer over.
struct BzRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using BzRef = std::unique_ptr<CFOBezierLinkShape, BzRelease>;

// Makes a link with one reference and no placement. The tests choose between Create,
// SetPointsAndPorts and setting single points, since these take different paths to the four
// points.
BzRef BzNew()
{
    auto* p = new CFOBezierLinkShape;
    p->AddRef();
    return BzRef(p);
}

}  // namespace

TEST(BezierLink, DefaultControlPointsBulgeToOneSideOfTheChord)
{
    // The control points lie at one and two thirds of the chord, moved 10 to its side whatever its
    // length. For (0,0) to (100,50) the first is (33.3+4.5, 16.7-8.9), cut to (37,7). Reversing
    // the chord swaps the side, as the second case shows. Coincident ends have no direction, and
    // both points go 10 down.
    struct Case {
        CPoint a, b;
        const char* controls;
    } cases[] = {
        {CPoint(0, 0), CPoint(30, 0), "(10,-10)(20,-10)"},  {CPoint(0, 0), CPoint(-30, 0), "(-10,10)(-20,10)"},
        {CPoint(0, 0), CPoint(0, 30), "(10,10)(10,20)"},    {CPoint(0, 0), CPoint(30, -30), "(2,-17)(12,-27)"},
        {CPoint(0, 0), CPoint(100, 50), "(37,7)(71,24)"},   {CPoint(5, 5), CPoint(5, 5), "(5,15)(5,15)"},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, a value that no case expects, so a control point left unset is
        // noticed.
        POINT c1{-1, -1}, c2{-1, -1};
        FOMakeBezierControlPoints(c.a, c.b, c1, c2);
        EXPECT_EQ(BzText({CPoint(c1), CPoint(c2)}), c.controls) << BzText({c.a, c.b});
    }
}

TEST(BezierLink, CreateAndTwoGivenPointsMakeFourPoints)
{
    BzRef link = BzNew();
    link->Create(CRect(0, 0, 100, 60));
    // The inner points are the middle of the rectangle's top edge, (50,0), and the middle of its
    // right edge, (100,30). The curve so leaves the first corner horizontally and enters the last
    // one vertically.
    EXPECT_EQ(BzText(BzPointsOf(link.get())), "(0,0)(50,0)(100,30)(100,60)");

    // Two points on one row: four points over their rectangle widened downward by 20, which
    // auto route folds again between the two ends.
    BzRef flat = BzNew();
    // Both points have y 40, so their rectangle has no height. This is the case that needs the
    // widening.
    const POINT two[2] = {{10, 40}, {90, 40}};
    flat->SetPointsAndPorts(two, 2, nullptr, nullptr);
    // The count and the two ends are checked and the inner points are left open: whatever is done
    // to the rectangle in between, the ends must come back to the given points.
    EXPECT_EQ(flat->GetPointCount(), 4);
    EXPECT_EQ(flat->GetPoint(0), CPoint(10, 40));
    EXPECT_EQ(flat->GetPoint(3), CPoint(90, 40));
}

TEST(BezierLink, ArrowBasesFollowTheControlPoints)
{
    // In the first row the control points share x 40, and each base lies 10 from its control point
    // toward the other: (40,10) and (40,70). In the second row they differ in both directions, and
    // each base lies 5 in from its end: (5,0) and (95,80). With three points the one inner point
    // serves as both bases.
    struct Case {
        BzPoints pts;
        const char* bases;
    } cases[] = {
        {{CPoint(0, 0), CPoint(40, 0), CPoint(40, 80), CPoint(100, 80)}, "(40,10)(40,70)"},
        {{CPoint(0, 0), CPoint(40, 0), CPoint(80, 80), CPoint(100, 80)}, "(5,0)(95,80)"},
        {{CPoint(0, 0), CPoint(40, 0), CPoint(40, 80)}, "(40,0)(40,0)"},
    };
    for (const Case& c : cases) {
        const std::vector<POINT> raw(c.pts.begin(), c.pts.end());
        POINT s{}, e{};
        CFOBezierLinkShape::GetArrowBases(raw.data(), static_cast<int>(raw.size()), s, e);
        EXPECT_EQ(BzText({CPoint(s), CPoint(e)}), c.bases) << BzText(c.pts);
    }
}

TEST(BezierLink, RoutesOfFiveSixAndSevenPointsFoldIntoFour)
{
    // Each point's coordinates equal its index, so the result tells directly which points were
    // kept. The ends always stay; from five points the middle one is used twice, from six the two
    // middle ones, and from seven the indexes 2 and 4.
    const std::vector<POINT> route = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
    struct Case {
        std::size_t nCount;
        const char* folded;
        BOOL bFolded;
    } cases[] = {{5, "(0,0)(2,2)(2,2)(4,4)", TRUE},
                 {6, "(0,0)(2,2)(3,3)(5,5)", TRUE},
                 {7, "(0,0)(2,2)(4,4)(6,6)", TRUE},
                 {4, "(0,0)(1,1)(2,2)(3,3)", FALSE},
                 {8, "(0,0)(1,1)(2,2)(3,3)(4,4)(5,5)(6,6)(7,7)", FALSE}};
    for (const Case& c : cases) {
        std::vector<POINT> pts(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(c.nCount));
        // Four points need no folding, and eight are outside what the function handles. In both
        // cases it answers FALSE and must leave the list as it was.
        EXPECT_EQ(FOFoldBezierRoute(pts), c.bFolded);
        BzPoints out(pts.begin(), pts.end());
        EXPECT_EQ(BzText(out), c.folded);
    }
}

TEST(BezierLink, AutoRouteFoldsTheRouteAndOffKeepsTheControlPoints)
{
    BzRef link = BzNew();
    const POINT four[4] = {{0, 0}, {40, 0}, {40, 80}, {100, 80}};
    // Auto route is switched off before the points are set, so the later comparison starts from
    // points that are not computed again.
    link->SetAutoLayoutState(0);
    link->SetPointsAndPorts(four, 4, nullptr, nullptr);
    link->RecalcRoute();
    // Normalising folded the router's path; routing again with auto route off keeps it.
    const BzPoints kept = BzPointsOf(link.get());
    ASSERT_EQ(kept.size(), 4u);
    // Moves the first control point by (5,5) as a user's drag would, which gives the next routing
    // something to lose.
    link->MoveVertex(1, 5, 5);
    link->RecalcRoute();
    EXPECT_EQ(link->GetPoint(1), kept[1] + CPoint(5, 5));
    // With auto route on the control points are computed again.
    link->SetAutoLayoutState(1);
    link->RecalcRoute();
    ASSERT_EQ(link->GetPointCount(), 4);
    EXPECT_EQ(link->GetPoint(0), CPoint(0, 0));
    EXPECT_EQ(link->GetPoint(3), CPoint(100, 80));
    EXPECT_NE(link->GetPoint(1), kept[1] + CPoint(5, 5));
}

TEST(BezierLink, TheLabelSitsHalfWayAlongTheFlattenedCurve)
{
    BzRef link = BzNew();
    // With auto route on, setting points could bring back computed control points. It is off here
    // so that the curve is exactly the one given below.
    link->SetAutoLayoutState(0);
    // The count has to be set first, since SetPoint fills places that already exist.
    link->SetPointCount(4);
    // A straight curve: its control points on the chord.
    const CPoint pts[4] = {CPoint(0, 0), CPoint(30, 0), CPoint(70, 0), CPoint(100, 0)};
    // Half way, this curve is at x (0+3*30+3*70+100)/8 = 50, which the flattened line reproduces
    // exactly.
    for (int i = 0; i < 4; ++i)
        link->SetPoint(i, pts[i]);
    EXPECT_EQ(link->GetPathMidPoint(), CPoint(50, 0));
    // A symmetric arch peaks at three quarters of the control height.
    const CPoint arch[4] = {CPoint(0, 0), CPoint(0, -40), CPoint(100, -40), CPoint(100, 0)};
    for (int i = 0; i < 4; ++i)
        link->SetPoint(i, arch[i]);
    const CPoint mid = link->GetPathMidPoint();
    // The peak is at y (0-120-120+0)/8 = -30. The label point is measured along the short straight
    // pieces of the flattened curve, so two units of tolerance are allowed.
    EXPECT_NEAR(mid.x, 50, 2);
    EXPECT_NEAR(mid.y, -30, 2);
}

TEST(BezierLink, RefitsKeepTheInnerPointsRelativeToTheChord)
{
    // The chord is 30 long, and the inner points lie at one and two thirds of it with a bulge of
    // 10. These round numbers make the refits easy to follow.
    const CPoint start[4] = {CPoint(0, 0), CPoint(10, -10), CPoint(20, -10), CPoint(30, 0)};
    struct Case {
        bool bRotate;
        CPoint f, l;
        const char* result;
    } cases[] = {
        // Chord turned a right angle and doubled.
        {true, CPoint(0, 0), CPoint(0, 60), "(0,0)(20,20)(20,40)(0,60)"},
        {false, CPoint(0, 0), CPoint(0, 60), "(0,0)(10,20)(10,40)(0,60)"},
        // Only moved: both refits translate.
        {true, CPoint(5, 5), CPoint(35, 5), "(5,5)(15,-5)(25,-5)(35,5)"},
        {false, CPoint(5, 5), CPoint(35, 5), "(5,5)(15,-5)(25,-5)(35,5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        BzRef link = BzNew();
        link->SetPointCount(4);
        for (int i = 0; i < 4; ++i)
            link->SetPoint(i, start[i]);
        // The indexes 0 and 3 name the points that are set to the new ends; the points between
        // them are refitted to the new chord.
        if (c.bRotate)
            link->StretchPointsRotate(0, c.f, 3, c.l);
        else
            link->StretchPointsProject(0, c.f, 3, c.l);
        EXPECT_EQ(BzText(BzPointsOf(link.get())), c.result);
    }
}

TEST(BezierLink, OutlineConversionAndCopies)
{
    BzRef link = BzNew();
    link->Create(CRect(0, 0, 100, 60));
    FOPSimpleCompositePolygon polygons;
    link->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    const FOPSimplePolygon* pPolygon = polygons.GetObject(0);
    ASSERT_EQ(pPolygon->GetPointCount(), 4);
    // Flag 1 opens the curve and flag 2 marks the control points, so the outline stays a Bezier
    // and is not handed on as a four-cornered line.
    EXPECT_EQ(pPolygon->GetFlag(0), 1);
    EXPECT_EQ(pPolygon->GetFlag(1), 2);
    EXPECT_EQ(pPolygon->GetFlag(2), 2);
    const BOOL bKeep = TRUE;
    CFODrawShape* pPath = link->ConvertToPathShape(nullptr, &bKeep);
    ASSERT_NE(dynamic_cast<CFOPathShape*>(pPath), nullptr);
    // The converted shape is a separate object and not owned by the link. Taking one reference and
    // giving it back disposes of it here.
    pPath->AddRef();
    pPath->Release();
    CPoint snapped;
    // The tested place (50,0) is one of the link's own points, and the link still refuses to snap
    // to its bounds.
    EXPECT_FALSE(link->SnapToBoundRect(snapped, CPoint(50, 0)));

    // Set on the source so that the copy's FALSE below shows that copying drops it. The points, by
    // contrast, have to come over unchanged.
    link->SetPropBool(P_ID_LINK_WITH_BRIDGE, TRUE);
    CFODrawShape* pCopy = link->Copy();
    pCopy->AddRef();
    auto* pBezier = dynamic_cast<CFOBezierLinkShape*>(pCopy);
    ASSERT_NE(pBezier, nullptr);
    EXPECT_FALSE(pBezier->GetPropWithBridge());
    EXPECT_FALSE(pBezier->GetPointEditing());
    EXPECT_EQ(BzPointsOf(pCopy), BzPointsOf(link.get()));
    pCopy->Release();
    // Type number 94 must keep giving this class, as the factory finds the class by that number.
    CFODrawShape* pMade = FONewShapeOfType(94);
    ASSERT_NE(dynamic_cast<CFOBezierLinkShape*>(pMade), nullptr);
    pMade->AddRef();
    pMade->Release();

    // The record is the link's, unchanged.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { link->Serialize(ar); });
    // The record is read into a link that has no points yet, so equal points can only come from
    // the bytes.
    BzRef back = BzNew();
    LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
    EXPECT_EQ(BzPointsOf(back.get()), BzPointsOf(link.get()));
}

namespace {

// A link whose display text differs from its stored caption, as after data fields are filled in.
class BzFilledLink : public CFOBezierLinkShape {
public:
    // Overrides just the display text and leaves the stored caption alone, so the width of the
    // label shows which of the two was measured.
    CString GetDrawText() override { return CString("A much longer filled-in value"); }
};

}  // namespace

TEST(BezierLink, TheFlatLabelIsMeasuredWithTheDisplayTextTheOtherWithTheCaption)
{
    auto* link = new BzFilledLink;
    link->AddRef();
    link->SetAutoLayoutState(0);
    link->SetPointCount(4);
    // A straight, level curve from x 50 to x 80. It is shorter than either text, so the width of
    // the bounds is the width of the label.
    const CPoint pts[4] = {CPoint(50, 50), CPoint(60, 50), CPoint(70, 50), CPoint(80, 50)};
    for (int i = 0; i < 4; ++i)
        link->SetPoint(i, pts[i]);
    link->SetCaption(CString("[Field name]"));
    // Draws in one of the two styles and then reads the bounds. The order matters: the label is
    // measured with the context during the drawing, and the bounds take in the frame from the
    // latest one.
    auto labelWidth = [&](BOOL bFlat) {
        CRecordingDC dc(300, 120);
        if (bFlat)
            link->OnDrawFlat(&dc);
        else
            link->OnDraw3d(&dc);
        CRect rc;
        link->GetCurrentPointsRect(rc);
        return rc.Width();
    };
    // The caption is measured first and the display text second, so the next check but one can
    // tell whether the wider frame is left behind.
    const int nCaption = labelWidth(FALSE), nDisplay = labelWidth(TRUE);
    EXPECT_GT(nCaption, 30);  // the caption's frame is wider than the 30-long curve
    EXPECT_GT(nDisplay, 2 * nCaption);
    // Draws with the caption again after the wider text. The bounds must shrink back to the first
    // width; a frame that could only grow would fail here.
    EXPECT_EQ(labelWidth(FALSE), nCaption);
    // The label box is measured with the stored caption.
    CRecordingDC dc(300, 120);
    CRect rcBox;
    int nFlag = 1;
    link->GetTextBoxRect(rcBox, &dc, nFlag);
    // GetTextBoxRect measures for itself with the given context and agrees with the caption's
    // frame, centred on the label point of the curve.
    EXPECT_EQ(rcBox.Width(), nCaption);
    EXPECT_EQ(rcBox.CenterPoint(), link->GetPathMidPoint());
    link->Release();
}

namespace {

// Notes the curves and polylines handed to the proxy.
class BzNotingProxy : public CFOPVisualProxy {
    // The proxy is created from its runtime class, so it needs these macros, and the notes are
    // static because the test has no pointer to the instance.
    DECLARE_DYNCREATE(BzNotingProxy)
public:
    void DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        // The word in front of the points keeps curves and polylines apart within one list, which
        // also preserves the order of the calls.
        s_calls.push_back("curve" + BzText(BzPoints(pPoints, pPoints + nCount)));
        CFOPVisualProxy::DrawPolyBezier(pDC, pPoints, nCount);
    }
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        s_calls.push_back("line" + BzText(BzPoints(pPoints, pPoints + nCount)));
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
    static inline std::vector<std::string> s_calls;
};
IMPLEMENT_DYNCREATE(BzNotingProxy, CFOPVisualProxy)

std::string BzArrowText(CFOBaseEndObject* pArrow)
{
    // Returns the tip first and then the base, the point that gives the arrow its direction.
    CPoint tip, base;
    pArrow->GetDirectionPoints(tip, base);
    return BzText({tip, base});
}

}  // namespace

TEST(BezierLink, TheCurveStopsAtTheArrowsWhoseTipsAreTheEndsAndTheShadowLiesFourAway)
{
    ScopedVisualProxy proxy(RUNTIME_CLASS(BzNotingProxy));
    BzNotingProxy::s_calls.clear();
    BzRef link = BzNew();
    link->SetAutoLayoutState(0);
    link->SetPointCount(4);
    // The same points as in the first row of the arrow base test, so the bases to expect are
    // (40,10) and (40,70).
    const CPoint pts[4] = {CPoint(0, 0), CPoint(40, 0), CPoint(40, 80), CPoint(100, 80)};
    for (int i = 0; i < 4; ++i)
        link->SetPoint(i, pts[i]);
    link->UpdateBounds();
    link->SetStartArrowType(3);
    link->SetEndArrowType(3);
    // The two lengths differ, so an exchange of start and end would show in the shortened curve.
    link->GetStartArrow()->m_nLength = 10;
    link->GetEndArrow()->m_nLength = 8;
    const std::string stored = "(0,0)(40,0)(40,80)(100,80)";
    CRecordingDC dc(300, 300);
    link->OnDrawFlat(&dc);
    ASSERT_FALSE(BzNotingProxy::s_calls.empty());
    // Each end moves along its own leg by the length of its arrow: 0+10 = 10 and 100-8 = 92. The
    // control points are not touched. Only the first call is compared, since the arrows may draw
    // with the proxy after the curve.
    EXPECT_EQ(BzNotingProxy::s_calls[0], "curve(10,0)(40,0)(40,80)(92,80)");
    EXPECT_EQ(BzArrowText(link->GetStartArrow()), "(0,0)(40,10)");
    EXPECT_EQ(BzArrowText(link->GetEndArrow()), "(100,80)(40,70)");
    // The shortening must be done on a copy. Were the stored ends changed, the link would lose
    // another piece with each drawing.
    EXPECT_EQ(BzText(BzPointsOf(link.get())), stored);
    // The shadow: the whole curve at the default offsets; the arrows go with it.
    BzNotingProxy::s_calls.clear();
    link->OnDrawShadow(&dc);
    ASSERT_FALSE(BzNotingProxy::s_calls.empty());
    // Each of the four points is moved by (4,4), and the ends are not shortened here. The end
    // arrow's tip and base move by the same amount, from (100,80) to (104,84).
    EXPECT_EQ(BzNotingProxy::s_calls[0], "curve(4,4)(44,4)(44,84)(104,84)");
    EXPECT_EQ(BzArrowText(link->GetEndArrow()), "(104,84)(44,74)");
    EXPECT_EQ(BzText(BzPointsOf(link.get())), stored);
    // The highlight follows the stored points, not short of the arrows.
    BzNotingProxy::s_calls.clear();
    link->DrawHighlight(&dc);
    // The whole list is compared, so the highlight is one curve and draws nothing else through the
    // proxy.
    EXPECT_EQ(BzNotingProxy::s_calls, std::vector<std::string>{"curve" + stored});
    link->DeleteTrackPen();
    // Hit on the curve, not on its control polygon away from it.
    CFOArea area;
    link->BuildOutlineArea(&area);
    // The curve's middle is at ((0+120+120+100)/8, (0+0+240+80)/8) = (42.5,40), within the
    // tolerance of 2. The point (40,5) lies on the leg between the two control points, where the
    // curve does not pass.
    EXPECT_TRUE(area.HitTest(42, 40, 2));
    EXPECT_FALSE(area.HitTest(40, 5, 1));
}

// The outline the canvas draws round a selected link follows the curve, not its control polygon,
// in either tracking style.
TEST(BezierLink, TheTrackOutlineIsTheCurve)
{
    BzRef link = BzNew();
    link->SetAutoLayoutState(0);
    link->SetPointCount(4);
    const CPoint pts[4] = {CPoint(10, 10), CPoint(110, 10), CPoint(110, 110), CPoint(210, 110)};
    for (int i = 0; i < 4; ++i)
        link->SetPoint(i, pts[i]);
    link->UpdateBounds();
    // Each pass draws on a fresh image, so ink from the first style cannot satisfy the checks of
    // the second.
    for (const int nStyle : {0, 1}) {
        SCOPED_TRACE(nStyle);
        link->SetTrackStyle(nStyle);
        CImageDC dc(250, 150);
        // The image is made white first, because ink is counted as any pixel that is not white.
        dc.FillSolidRect(CRect(0, 0, 250, 150), 0xFFFFFF);
        link->DrawTrackOutline(&dc);
        // The painting has to be finished before the pixels are read from the image.
        dc.Flush();
        const QImage& image = *dc.GetImage();
        // Counts the coloured pixels in a square of 5 by 5 round the point. The margin of 2
        // absorbs smoothing, rounding and the width of the pen.
        const auto ink = [&](int x, int y) {
            int n = 0;
            for (int j = y - 2; j <= y + 2; ++j)
                for (int i = x - 2; i <= x + 2; ++i)
                    n += (image.pixel(i, j) & 0xFFFFFF) != 0xFFFFFF;
            return n;
        };
        // Half way, the curve is at ((10+330+330+210)/8, (10+30+330+110)/8) = (110,60). At one
        // fifth it is at about (60,20), which is 10 below the first control leg, so the squares
        // round (60,20) and (60,10) do not overlap.
        EXPECT_GT(ink(110, 60), 0) << "the curve's middle";
        EXPECT_GT(ink(60, 20), 0) << "the curve at a fifth";
        // The control polygon's corner and its first leg lie away from the curve.
        EXPECT_EQ(ink(108, 12), 0);
        EXPECT_EQ(ink(60, 10), 0);
    }
}

TEST(BezierLink, BetweenTwoShapesTheRouteFoldsIntoTheEndsAndComputedControlPoints)
{
    struct Release {
        void operator()(CFODrawShape* p) const { p->Release(); }
    };
    using Held = std::unique_ptr<CFODrawShape, Release>;
    // Start and end are the places of the ports, first and last the places where the curve should
    // end. They differ for centre ports: the port at (50,50) gives a curve that starts on the
    // outline at (100,50).
    struct Case {
        const char* name;
        CRect rcStart, rcEnd;
        CPoint start, end;  // the ports; a shape's centre is its centre port
        CPoint first, last;  // where the ends lie, within 5 toward the other end
    } cases[] = {
        // The route's one bend is dropped: three points fold into four.
        {"right side to top side", CRect(0, 0, 100, 100), CRect(300, 200, 400, 300), CPoint(100, 50), CPoint(350, 200),
         CPoint(100, 50), CPoint(350, 200)},
        // Centre ports: the ends leave the outlines.
        {"centre to centre", CRect(0, 0, 100, 100), CRect(300, 0, 400, 100), CPoint(50, 50), CPoint(350, 50),
         CPoint(100, 50), CPoint(300, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Held> held;
        // Makes an owner shape with one port and keeps the owner in held, so that it lives until
        // the case is over. The port is returned as a plain pointer and is not released here.
        auto port = [&held](const CRect& rc, const CPoint& at) {
            CFODrawPortsShape* pOwner = NewPortOwner(rc);
            pOwner->AddRef();
            held.emplace_back(pOwner);
            CFOPortShape* pPort = AddPortAt(pOwner, at);
            // A port in the middle of its rectangle gets the ratio 0.5 in both directions, which
            // marks it as the centre port.
            if (at == rc.CenterPoint())
                pPort->SetPortRatio(0.5, 0.5);
            return pPort;
        };
        CFOPortShape* pStart = port(c.rcStart, c.start);
        CFOPortShape* pEnd = port(c.rcEnd, c.end);
        BzRef link = BzNew();
        // These points are only placeholders. With both ports given, the ends come from the ports,
        // as the checks below show.
        const POINT two[2] = {{0, 0}, {10, 10}};
        link->SetPointsAndPorts(two, 2, pStart, pEnd);
        ASSERT_EQ(link->GetPointCount(), 4);
        const CPoint p0 = link->GetPoint(0), p3 = link->GetPoint(3);
        // Accepts the expected place or up to 5 steps from it toward the other end, one unit a
        // step in each direction that differs. From (100,50) toward (350,200) that allows
        // (100,50), (101,51) and so on to (105,55), but not a point off to the side.
        const auto near = [](const CPoint& pt, const CPoint& at, const CPoint& toward) {
            const CSize d(toward.x > at.x ? 1 : toward.x < at.x ? -1 : 0, toward.y > at.y ? 1 : toward.y < at.y ? -1 : 0);
            for (int k = 0; k <= 5; ++k)
                if (pt == CPoint(at.x + k * d.cx, at.y + k * d.cy))
                    return true;
            return false;
        };
        EXPECT_TRUE(near(p0, c.first, c.last)) << BzText({p0});
        EXPECT_TRUE(near(p3, c.last, c.first)) << BzText({p3});
        POINT c1{}, c2{};
        // The expected control points are computed from the ends the link really has. The
        // tolerance for the ends therefore does not loosen this check, which is exact.
        FOMakeBezierControlPoints(p0, p3, c1, c2);
        EXPECT_EQ(BzText({link->GetPoint(1), link->GetPoint(2)}), BzText({CPoint(c1), CPoint(c2)}));
        // The link lets go of both ports while their owners are still held, before the case's
        // shapes are released.
        link->SetStartPort(nullptr);
        link->SetEndPort(nullptr);
    }
}
