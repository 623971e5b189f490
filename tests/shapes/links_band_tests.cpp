// Band links: the six-point frame, placement, the S curve, the wedge, the block arrows and the
// lightning bolt with its handle.
#include "archive_bytes.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "links/fobandlinkshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"

#include "../support/scoped_proxy.h"
#include "ports_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The deleter calls Release instead of delete, so a BandRef gives back one reference. Whoever
// fills a BandRef must have called AddRef on the shape first, otherwise the count is short by one
// at the end of the scope.
struct BandRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
template <class T>
using BandRef = std::unique_ptr<T, BandRelease>;

// Makes a shape of class T holding one reference and places it on the given points, without ports
// at either end. The AddRef comes before anything else touches the shape and is matched by the
// Release in BandRelease.
template <class T>
BandRef<T> BandNew(const std::vector<POINT>& pts)
{
    auto* p = new T;
    p->AddRef();
    p->SetPointsAndPorts(pts.data(), static_cast<int>(pts.size()), nullptr, nullptr);
    return BandRef<T>(p);
}

// Writes points as "(x,y)(x,y)" with no separator, so a whole point list is compared as one string
// and a failing check prints every coordinate at once.
std::string BandText(const POINT* pts, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "(" + std::to_string(pts[i].x) + "," + std::to_string(pts[i].y) + ")";
    return s;
}

std::string BandText(const std::vector<POINT>& pts) { return BandText(pts.data(), pts.size()); }

// Notes the Bezier strokes.
class BandNotingProxy : public CFOPVisualProxy {
    // The proxy is installed through its runtime class, so the tests never hold the instance. That
    // is why it needs the dynamic-creation macros and why its notes are kept in static lists.
    DECLARE_DYNCREATE(BandNotingProxy)
public:
    void DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        // The points are copied before the call is passed on to the base class, so the noted
        // stroke is what the link handed over and the drawing still takes place.
        s_strokes.emplace_back(pPoints, pPoints + nCount);
        CFOPVisualProxy::DrawPolyBezier(pDC, pPoints, nCount);
    }
    void FillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                          UINT nBrushType, CBrush* pBrush) override
    {
        // Notes the outline and its first colour in two parallel lists: entry i of s_fillColors
        // belongs to entry i of s_fills. A test that clears one has to clear the other as well.
        s_fills.emplace_back(pPoints, pPoints + nCount);
        s_fillColors.push_back(crColor1);
        CFOPVisualProxy::FillClosedBezier(pDC, pPoints, nCount, crColor1, crColor2, nBrushType, pBrush);
    }
    void FillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                UINT nBrushType, int dx, int dy, CBrush* pBrush) override
    {
        // The offsets are applied to a copy, because the base class receives the unmoved points
        // together with dx and dy. Moving pPoints itself would shift the drawn shadow twice.
        std::vector<POINT> moved(pPoints, pPoints + nCount);
        for (POINT& p : moved) {
            p.x += dx;
            p.y += dy;
        }
        s_shadows.push_back(moved);
        CFOPVisualProxy::FillClosedBezierOffset(pDC, pPoints, nCount, crColor1, crColor2, nBrushType, dx, dy, pBrush);
    }
    // Static lists outlive a test, so each test clears the list it reads before it draws.
    static inline std::vector<std::vector<POINT>> s_shadows;
    void FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                     UINT nBrushType, CBrush* pBrush) override
    {
        s_polygons.emplace_back(pPoints, pPoints + nCount);
        CFOPVisualProxy::FillPolygon(pDC, pPoints, nCount, crColor1, crColor2, nBrushType, pBrush);
    }
    static inline std::vector<std::vector<POINT>> s_polygons;
    static inline std::vector<std::vector<POINT>> s_strokes;
    static inline std::vector<std::vector<POINT>> s_fills;
    static inline std::vector<COLORREF> s_fillColors;
};
IMPLEMENT_DYNCREATE(BandNotingProxy, CFOPVisualProxy)

// How often the drawing filled a polygon of n points.
int BandPolygonCalls(const CRecordingDC& dc, int n)
{
    // The recording context logs a polygon with its point count, so a box of four corners appears
    // as "Polygon(4)". The comparison is on the whole string: a block arrow's "Polygon(7)" is not
    // counted when n is 4.
    CString strCall;
    strCall.Format(u"Polygon(%d)", n);
    int nCalls = 0;
    for (const CString& s : dc.GetCalls())
        nCalls += s == strCall ? 1 : 0;
    return nCalls;
}

// The distance from E to E+: the half-width the frame was built with.
double BandFrameWidth(CFOPBandLinkBody& link)
{
    // Index 1 of the frame is E and index 2 is E+. For a frame (0,0)(100,0)(100,30)... the
    // distance is 30. The subtraction is done in double, so a slanted link gives an unrounded
    // length of the rounded corner offset.
    POINT frame[6];
    CPoint ptPlus;
    link.GetBandFrame(ptPlus, frame);
    return std::hypot(double(frame[2].x) - frame[1].x, double(frame[2].y) - frame[1].y);
}

}  // namespace

TEST(BandFrame, SixPointsAroundTheSegment)
{
    // The frame order is S, E, E+, S+, E-, S-. The plus side is the direction turned from (dx,dy)
    // to (-dy,dx): for a link running down the page from (0,0) to (0,100) with h 4, E+ is
    // (0-4,100) = (-4,100) and E- is (4,100).
    struct Case {
        POINT s, e;
        int h;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, 30, "(0,0)(100,0)(100,30)(0,30)(100,-30)(0,-30)"},
        {{0, 0}, {0, 100}, 4, "(0,0)(0,100)(-4,100)(-4,0)(4,100)(4,0)"},
        // Coincident ends: every corner falls on (5, 1).
        {{5, 5}, {5, 5}, 4, "(5,5)(5,5)(5,1)(5,1)(5,1)(5,1)"},
    };
    for (const Case& c : cases) {
        POINT frame[6];
        // With coincident ends there is no direction to turn. The plus and minus corners then fall
        // together at h above the point, 5-4 = 1, and nothing is divided by the zero length.
        FOMakeBandFrame(c.s, c.e, c.h, frame);
        EXPECT_EQ(BandText(frame, 6), c.expected);
    }
    // The class frame uses its own half-width and answers E+.
    BandRef<CFOPNewSimpleLinkShape> link = BandNew<CFOPNewSimpleLinkShape>({{0, 0}, {0, 100}});
    POINT frame[6];
    CPoint ptPlus;
    link->GetBandFrame(ptPlus, frame);
    // The same corners as in the second row above, which shows that this class starts with a
    // half-width of 4.
    EXPECT_EQ(BandText(frame, 6), "(0,0)(0,100)(-4,100)(-4,0)(4,100)(4,0)");
    EXPECT_EQ(ptPlus, CPoint(-4, 100));
}

TEST(BandPlacement, CreateAndSettersKeepTwoPoints)
{
    // Runs the shared placement rules over each type number in the list, made through the factory
    // as a caller would get them.
    for (int nType : {225, 226, 227, 228, 234, 235}) {
        SCOPED_TRACE(nType);
        CFODrawShape* pMade = FONewShapeOfType(nType);
        // The cast both checks that the factory made a band link and gives access to the band
        // methods. The reference is taken after the check, just before the BandRef takes over.
        auto* pBand = dynamic_cast<CFOPBandLinkBody*>(pMade);
        ASSERT_NE(pBand, nullptr);
        pBand->AddRef();
        BandRef<CFOPBandLinkBody> link(pBand);
        EXPECT_FALSE(link->GetPointEditing());
        // A COLORREF holds its bytes as blue, green, red from the high end, so 0x00FFFF is full
        // red and full green: yellow.
        EXPECT_EQ(link->GetBkColor(), COLORREF(0x00FFFF));
        // Create takes the start from the rectangle's top left corner and the end from its bottom
        // right corner.
        link->Create(CRect(10, 20, 110, 70));
        ASSERT_EQ(link->GetPointCount(), 2);
        EXPECT_EQ(link->GetPoint(0), CPoint(10, 20));
        EXPECT_EQ(link->GetPoint(1), CPoint(110, 70));
        // A longer list is cut to its first and last point: of these five, (1,2) and (90,10) stay
        // and the three between them are dropped. The band code can therefore rely on exactly two
        // points.
        const POINT five[5] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {90, 10}};
        link->SetPointsAndPorts(five, 5, nullptr, nullptr);
        ASSERT_EQ(link->GetPointCount(), 2);
        EXPECT_EQ(link->GetPoint(0), CPoint(1, 2));
        EXPECT_EQ(link->GetPoint(1), CPoint(90, 10));
        // One point: both ends there; none: refused.
        link->SetPointsAndPorts(five, 1, nullptr, nullptr);
        EXPECT_EQ(link->GetPoint(1), CPoint(1, 2));
        EXPECT_FALSE(link->SetPointsAndPorts(nullptr, 0, nullptr, nullptr));
        // The bounds hold the whole frame, not the origin.
        const POINT far[2] = {{200, 200}, {300, 200}};
        link->SetPointsAndPorts(far, 2, nullptr, nullptr);
        CRect rc;
        link->GetCurrentPointsRect(rc);
        EXPECT_GE(rc.left, 200);
        EXPECT_LE(rc.top, 200 - link->GetBandHalfWidth());
    }
}

TEST(BandSimpleCurve, LeavesAndEntersHorizontallyBelowThePoints)
{
    // Both ends hang 4, the half-width, below the points. The first control point lies 60 from the
    // start in the link's direction; the second lies 60 back from the end and then 4 toward it:
    // 200-60+4 = 144 going right, 0+60-4 = 56 going left. A leftward curve also ends one unit
    // further left, at -1 or 49.
    struct Case {
        POINT s, e;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0}, {200, 100}, "(0,4)(60,4)(144,104)(200,104)"},
        {{200, 100}, {0, 0}, "(200,104)(140,104)(56,4)(-1,4)"},
        // A vertical link counts as leftward.
        {{50, 0}, {50, 100}, "(50,4)(-10,4)(106,104)(49,104)"},
    };
    for (const Case& c : cases) {
        BandRef<CFOPNewSimpleLinkShape> link = BandNew<CFOPNewSimpleLinkShape>({c.s, c.e});
        POINT b[4];
        // The curve is computed from the two stored points on request; the link itself keeps two
        // points, not four.
        link->GetCurvePoints(FALSE, b);
        EXPECT_EQ(BandText(b, 4), c.expected);
        // Its outline: one open Bezier, a start, two control points and an end.
        FOPSimpleCompositePolygon outline;
        link->GetOutlinePolygon(outline);
        ASSERT_EQ(outline.GetCount(), 1);
        const FOPSimplePolygon* pCurve = outline.GetObject(0);
        ASSERT_EQ(pCurve->GetPointCount(), 4);
        EXPECT_EQ(BandText(&pCurve->GetPoint(0), 1), BandText(b, 1));
        // Flag 1 marks the start of the curve, 2 a control point and 0 the end point. Code that
        // reads the outline depends on this order to take the four points as one Bezier.
        EXPECT_EQ(std::vector<int>({pCurve->GetFlag(0), pCurve->GetFlag(1), pCurve->GetFlag(2), pCurve->GetFlag(3)}),
                  std::vector<int>({1, 2, 2, 0}));
    }
}

TEST(BandSimpleCurve, TheStrokeStopsAtTheEndArrowsBase)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(BandNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    BandNotingProxy::s_strokes.clear();
    BandRef<CFOPNewSimpleLinkShape> link = BandNew<CFOPNewSimpleLinkShape>({{0, 0}, {200, 0}});
    // Setting the type makes the arrow object, which has to exist before its length can be set.
    // The length is fixed at 16 here so that the shortening of the stroke is a known number.
    link->SetEndArrowType(1);
    ASSERT_NE(link->GetEndArrow(), nullptr);
    link->GetEndArrow()->m_nLength = 16;
    CRecordingDC dc(300, 100);
    link->OnDrawFlat(&dc);
    ASSERT_EQ(BandNotingProxy::s_strokes.size(), 1u);
    // Only the last point is pulled back, from 200 to 200-16 = 184. The control points stay at 60
    // and 144, as they would be without an arrow.
    EXPECT_EQ(BandText(BandNotingProxy::s_strokes[0]), "(0,4)(60,4)(144,4)(184,4)");
    CPoint tip, base;
    link->GetEndArrow()->GetDirectionPoints(tip, base);
    // The arrow's tip still sits on the full end of the curve, so the arrow fills the 16 units
    // that the stroke leaves free.
    EXPECT_EQ(tip, CPoint(200, 4));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(BandOutline, WedgeAndBlockArrows)
{
    struct Case {
        int nType;
        POINT s, e;
        const char* expected;
    };
    // Type 234 has its wide end at the start and its tip on the end point; 225 points at the
    // start, 226 at the end, 227 at both. The block arrows use h 30 with a shaft half as wide, 15.
    // Since 4h is 120, the links of length 100 also take the quarter rule: the head is 100/4 = 25
    // long, and 40/4 = 10 for the short one.
    const Case cases[] = {
        {234, {0, 0}, {100, 100}, "(0,37)(100,100)(0,-1)"},
        {234, {100, 100}, {0, 0}, "(100,137)(0,0)(100,99)"},
        {225, {0, 0}, {100, 0}, "(0,0)(25,30)(25,15)(100,15)(100,-15)(25,-15)(25,-30)"},
        {226, {0, 0}, {100, 0}, "(100,0)(75,30)(75,15)(0,15)(0,-15)(75,-15)(75,-30)"},
        {227, {0, 0}, {100, 0}, "(100,0)(75,30)(75,15)(25,15)(25,30)(0,0)(25,-30)(25,-15)(75,-15)(75,-30)"},
        // Shorter than 4h: the head is a quarter of the length, still the full width.
        {225, {0, 0}, {40, 0}, "(0,0)(10,30)(10,15)(40,15)(40,-15)(10,-15)(10,-30)"},
        {227, {0, 0}, {0, 100}, "(0,100)(-30,75)(-15,75)(-15,25)(-30,25)(0,0)(30,25)(15,25)(15,75)(30,75)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CFODrawShape* pMade = FONewShapeOfType(c.nType);
        auto* pBand = dynamic_cast<CFOPBandLinkBody*>(pMade);
        ASSERT_NE(pBand, nullptr);
        pBand->AddRef();
        BandRef<CFOPBandLinkBody> link(pBand);
        const POINT pts[2] = {c.s, c.e};
        link->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        // Arrow properties add nothing to these figures.
        link->SetStartArrowType(1);
        link->SetEndArrowType(1);
        // The figure is compared after both arrow types were set, so any corner added for an arrow
        // would show up in the string.
        EXPECT_EQ(BandText(link->GetFigure(FALSE)), c.expected);
        FOPSimpleCompositePolygon outline;
        link->GetOutlinePolygon(outline);
        ASSERT_EQ(outline.GetCount(), 1);
        // The block arrows answer their closed figure as the outline. The wedge is the exception:
        // its outline is the line between its points, although its figure and hit area are the
        // triangle.
        if (c.nType != 234) {
            EXPECT_TRUE(outline.GetObject(0)->IsClosed());
        } else {
            // The wedge answers its path: the two points, open.
            EXPECT_FALSE(outline.GetObject(0)->IsClosed());
            EXPECT_EQ(outline.GetObject(0)->GetPointCount(), 2);
        }
        // Nor to the hit area or the drawing, once the arrow objects are made.
        link->UpdateCursor();
        CFOArea area;
        link->BuildOutlineArea(&area);
        // The hit area must be a single polygon equal to the figure. A second piece would mean
        // that an arrow had been added to it.
        ASSERT_EQ(area.GetPieceCount(), 1);
        EXPECT_EQ(BandText(area.GetPiece(0)->GetPoints(), area.GetPiece(0)->GetCount()), c.expected);
        CRecordingDC dc(300, 300);
        link->OnDraw(&dc);
        // Pen and brush selections are left out, so the string holds just the calls that paint.
        // One Polygon call is expected, with 3 points for the wedge, 7 for a single block arrow
        // and 10 for the double one.
        std::string strDrawn;
        for (const CString& strCall : dc.GetCalls())
            if (strCall.Find(u"SelectObject(") != 0)
                strDrawn += strCall.ToUtf8() + " ";
        EXPECT_EQ(strDrawn, "Polygon(" + std::to_string(link->GetFigure(FALSE).size()) + ") ");
    }
}

TEST(BandBolt, TheHandleSetsTheWidthAndSlidesOnTheBisector)
{
    BandRef<CFOPCommLinkShape> link = BandNew<CFOPCommLinkShape>({{0, 0}, {100, 0}});
    // The handle starts 30 from the middle of the link, on the plus side. Its distance from the
    // middle is the half-width of the bolt.
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(50, 30));
    // The bolt is symmetric about the middle (50,0): (75,30) has its partner in (25,-30). For
    // (56,-15) the partner is (43,15) and not (44,15), because exact positions such as 56.25 and
    // 43.75 lose their fraction.
    EXPECT_EQ(BandText(link->GetFigure(FALSE)), "(0,0)(75,30)(56,-15)(100,0)(25,-30)(43,15)");
    CFOShapeHandleList handles;
    link->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    // A drop off the bisector lands on it.
    link->MoveAnchor(30, 10);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(50, 40));
    // The other side: h 10, the plus corners stay on the side of the link's direction.
    link->MoveAnchor(0, -50);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(50, -10));
    POINT frame[6];
    CPoint ptPlus;
    link->GetBandFrame(ptPlus, frame);
    EXPECT_EQ(BandText(frame, 6), "(0,0)(100,0)(100,10)(0,10)(100,-10)(0,-10)");
    // Every placement puts the handle back 30 from the middle.
    const POINT longer[2] = {{0, 0}, {200, 0}};
    // The width of 10 set by the drag is lost here: the new middle is (100,0) and the handle is
    // back at (100,30).
    link->SetPointsAndPorts(longer, 2, nullptr, nullptr);
    EXPECT_EQ(link->GetAnchorPoint(), CPoint(100, 30));
    // The extra hit area is the bolt.
    CFOArea area;
    // The bounds run from -30 to 30, the highest and lowest corners of the bolt with the
    // half-width back at 30.
    link->BuildExtraArea(&area);
    const CRect rc = area.GetBoundRect();
    EXPECT_EQ(rc.top, -30);
    EXPECT_EQ(rc.bottom, 30);
}

TEST(BandBolt, AHandleOnTheMiddleCollapsesTheBolt)
{
    BandRef<CFOPCommLinkShape> link = BandNew<CFOPCommLinkShape>({{0, 0}, {100, 0}});
    // Moves the handle from (50,30) onto the middle (50,0). The half-width becomes 0, and every
    // corner has to fall on the line itself instead of failing on a zero width.
    link->MoveAnchor(0, -30);
    for (const POINT& p : link->GetFigure(FALSE))
        EXPECT_EQ(p.y, 0);
}

TEST(BandCurvedBand, TenFigurePointsOfAHornBelowTheStart)
{
    // With half-width w the thick end runs from y0-1 to y0+2w+1, and its back edge lies w/2 behind
    // the start. For w 8 that is -1 to 17 and x -4, with the back points at 8+4, 8 and 8-4. The
    // tip's control points lie w/2 above and below the end: 96 and 104. In whole numbers 1/2 is 0,
    // which explains the third row.
    struct Case {
        POINT s, e;
        int nHalfWidth;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0}, {200, 100}, 8, "(0,-1)(60,-1)(140,96)(200,100)(140,104)(60,17)(0,17)(-4,12)(-4,8)(-4,4)"},
        // Mirrored: leftward, the thick end still hangs below the start.
        {{200, 100}, {0, 0}, 8, "(200,99)(140,99)(60,-4)(0,0)(60,4)(140,117)(200,117)(204,112)(204,108)(204,104)"},
        // Half-width 1: the back edge on x0, the tip's controls on the end's y.
        {{0, 0}, {200, 100}, 1, "(0,-1)(60,-1)(140,100)(200,100)(140,100)(60,3)(0,3)(0,1)(0,1)(0,1)"},
        // Start and end on one x: leftward.
        {{100, 0}, {100, 50}, 8, "(100,-1)(40,-1)(160,46)(100,50)(160,54)(40,17)(100,17)(104,12)(104,8)(104,4)"},
    };
    for (const Case& c : cases) {
        BandRef<CFOPNewCurveLinkShape> link = BandNew<CFOPNewCurveLinkShape>({c.s, c.e});
        // The width is set after the placement, and the figure still follows it: the points are
        // worked out from the present half-width when asked for.
        link->SetBandHalfWidth(c.nHalfWidth);
        POINT f[CFOPNewCurveLinkShape::kFigurePoints];
        link->GetFigurePoints(FALSE, f);
        EXPECT_EQ(BandText(f, CFOPNewCurveLinkShape::kFigurePoints), c.expected);
    }

    // The factory's new link: line width 2, a yellow fill, half-width 8; a copy has no bridges.
    BandRef<CFODrawShape> made(FONewShapeOfType(CFOPNewCurveLinkShape::kTypeId));
    ASSERT_NE(dynamic_cast<CFOPNewCurveLinkShape*>(made.get()), nullptr);
    made->AddRef();
    auto* pCurve = static_cast<CFOPNewCurveLinkShape*>(made.get());
    EXPECT_EQ(pCurve->GetLineWidth(), 2);
    EXPECT_EQ(pCurve->GetBkColor(), COLORREF(0x0000FFFF));
    EXPECT_EQ(pCurve->GetBandHalfWidth(), 8);
    // The flag is switched on in the source first, since a copy of a link without bridges would
    // prove nothing.
    pCurve->SetPropBool(P_ID_LINK_WITH_BRIDGE, TRUE);
    BandRef<CFODrawShape> copy(pCurve->Copy());
    copy->AddRef();
    // Starts as TRUE so that the check also fails when the property call leaves the variable
    // untouched.
    BOOL bBridge = TRUE;
    copy->GetPropBool(bBridge, P_ID_LINK_WITH_BRIDGE);
    EXPECT_FALSE(bBridge);
    EXPECT_EQ(static_cast<CFOPNewCurveLinkShape*>(copy.get())->GetBandHalfWidth(), 8);
}

TEST(BandCurvedBand, TheOutlineIsTheFilledHorn)
{
    BandRef<CFOPNewCurveLinkShape> link = BandNew<CFOPNewCurveLinkShape>({{0, 0}, {200, 100}});
    link->UpdateBounds();
    CFOArea* pArea = link->GetArea();
    ASSERT_NE(pArea, nullptr);
    // Inside the thick end, inside the body, and off the figure above the start.
    EXPECT_TRUE(pArea->HitTest(2, 8, 0));
    // Half way along, the upper edge is at y (-1-3+288+100)/8 = 48 and the lower one at
    // (100+312+51+17)/8 = 60, both at x 100. The point at 54 is in the middle of the body, while
    // (100,0) is 48 above it.
    EXPECT_TRUE(pArea->HitTest(100, 54, 0));
    EXPECT_FALSE(pArea->HitTest(100, 0, 0));
    // Drawn as the ten points filled as one closed Bezier in the back colour.
    const ScopedVisualProxy proxy(RUNTIME_CLASS(BandNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    BandNotingProxy::s_fills.clear();
    BandNotingProxy::s_fillColors.clear();
    CRecordingDC dc(300, 200);
    link->OnDrawFlat(&dc);
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    // Exactly one fill is expected, so the body is not pieced together from several shapes.
    ASSERT_EQ(BandNotingProxy::s_fills.size(), 1u);
    POINT f[CFOPNewCurveLinkShape::kFigurePoints];
    link->GetFigurePoints(FALSE, f);
    // The points are computed again and compared with what the proxy received, so the drawing and
    // GetFigurePoints cannot drift apart.
    EXPECT_EQ(BandText(BandNotingProxy::s_fills[0]), BandText(f, CFOPNewCurveLinkShape::kFigurePoints));
    EXPECT_EQ(BandNotingProxy::s_fillColors[0], COLORREF(0x0000FFFF));
}

// The shadow is the horn moved by the shadow offsets; the drag feedback is the horn of the
// tracking points, closed and filled as one path, then its control polygon.
TEST(BandCurvedBand, TheShadowAndTheDragFeedbackFollowTheHorn)
{
    // The half-width is left at its initial 8, so the expected strings below are the first horn of
    // the figure test, shifted.
    BandRef<CFOPNewCurveLinkShape> link = BandNew<CFOPNewCurveLinkShape>({{0, 0}, {200, 100}});
    link->SetPropInt(P_ID_SHADOW_OFFSETX, 6);
    link->SetPropInt(P_ID_SHADOW_OFFSETY, -2);
    {
        // The noting proxy is in force for the shadow alone. The drag feedback below is read from
        // the context's own call log instead.
        const ScopedVisualProxy proxy(RUNTIME_CLASS(BandNotingProxy));
        ASSERT_TRUE(proxy.Installed());
        BandNotingProxy::s_shadows.clear();
        CRecordingDC dc(300, 200);
        link->OnDrawShadow(&dc);
        // The first point shows the sum: (0,-1) moved by (6,-2) is (6,-3).
        ASSERT_EQ(BandNotingProxy::s_shadows.size(), 1u);
        EXPECT_EQ(BandText(BandNotingProxy::s_shadows[0]),
                  "(6,-3)(66,-3)(146,94)(206,98)(146,102)(66,15)(6,15)(2,10)(2,6)(2,2)");
    }
    // The tracking points are first taken from the stored ones and then moved by the offset. The
    // stored points are not changed, and the feedback is drawn for the tracked place.
    link->ResetTrackPoints();
    link->TrackOffset(10, 20);
    CRecordingDC dc(300, 200);
    // Empties the log, so that the string below holds nothing but what DrawTrackPolygon does. In
    // that string the MoveTo and LineTo inside the path join the last horn point, (-4,4)+(10,20) =
    // (6,24), to the first, (10,19).
    dc.ClearCalls();
    link->DrawTrackPolygon(&dc);
    std::string calls;
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"SelectObject") != 0)
            calls += s.ToUtf8() + ";";
    // Points of the horn from (10, 20) to (210, 120).
    EXPECT_EQ(calls, "BeginPath();PolyBezier(10);MoveTo(6,24);LineTo(10,19);EndPath();StrokeAndFillPath();"
                     "MoveTo(10,19);LineTo(10,19);LineTo(70,19);LineTo(150,116);LineTo(210,120);LineTo(150,124);"
                     "LineTo(70,37);LineTo(10,37);LineTo(6,32);LineTo(6,28);LineTo(6,24);");
}

// A turned caption keeps its filled box under it: the box turns with the text about the label
// centre, the middle of the two points, wherever the link's anchors lie.
TEST(BandCaption, ATurnedCaptionsBoxTurnsAboutTheLabelCentre)
{
    // The angles are in tenths of a degree: 900 is one quarter turn and 1800 is two.
    const struct {
        int nType;
        int nAngle;
    } cases[] = {{233, 0}, {233, 900}, {233, 1800}, {235, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nType << " angle " << c.nAngle);
        auto* pBand = dynamic_cast<CFOPBandLinkBody*>(FONewShapeOfType(c.nType));
        ASSERT_NE(pBand, nullptr);
        pBand->AddRef();
        BandRef<CFOPBandLinkBody> link(pBand);
        const POINT pts[2] = {{40, 60}, {240, 160}};
        link->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        link->SetCaption(CString(u"Hello"));
        link->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, c.nAngle);
        // Confirms that the font angle property reached the link; otherwise the turned cases would
        // fail later for a less obvious reason.
        ASSERT_EQ(link->GetRotateAngle(), c.nAngle);
        const ScopedVisualProxy proxy(RUNTIME_CLASS(BandNotingProxy));
        ASSERT_TRUE(proxy.Installed());
        BandNotingProxy::s_polygons.clear();
        CRecordingDC dc(300, 200);
        link->OnDraw(&dc);
        // Of everything these links draw, just the caption's box goes through FillPolygon, so the
        // one noted polygon is the box.
        ASSERT_EQ(BandNotingProxy::s_polygons.size(), 1u);
        // The middle of the points: ((40+240)/2, (60+160)/2) = (140,110). GetLabelFrame answers
        // the box before turning, which is why its centre is m at every angle.
        const CPoint m(140, 110);
        const CRect r = link->GetLabelFrame();
        EXPECT_EQ(r.CenterPoint(), m);
        // The frame's corners turned clockwise on the page about the centre by 0, 1 or 2 quarters.
        std::vector<POINT> expected = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        // One pass turns each corner by a quarter: with y running down the page, a point 10 to the
        // right of m goes to 10 below it. The corners keep their place in the list, so the box
        // must be drawn starting from the turned top left corner.
        for (int q = 0; q < c.nAngle / 900; ++q)
            for (POINT& p : expected)
                p = POINT{m.x - (p.y - m.y), m.y + (p.x - m.x)};
        EXPECT_EQ(BandText(BandNotingProxy::s_polygons[0]), BandText(expected));
    }
}

TEST(BandStore, TheHalfWidthAndTheBoltsHandleAreStored)
{
    for (int nType : {228, 234, 235}) {
        SCOPED_TRACE(nType);
        auto* pBand = dynamic_cast<CFOPBandLinkBody*>(FONewShapeOfType(nType));
        ASSERT_NE(pBand, nullptr);
        pBand->AddRef();
        BandRef<CFOPBandLinkBody> link(pBand);
        const POINT pts[2] = {{0, 0}, {100, 0}};
        link->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        if (nType == 228)
            link->MoveAnchor(0, -40);  // the handle to (50, -10)
        else
            link->SetBandHalfWidth(11);
        // Under a matrix the bolt stores its untransformed handle and maps it back when read.
        link->GetOrCreateMatrix()->Translate(10, 20);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { link->Serialize(ar); });
        // Views the last eight bytes of the record as two LONGs. For the bolt they are the x and y
        // of its handle; for the other types the half-width is the very last LONG. A field written
        // after them would break these checks and change the stored layout.
        const auto* pTail = reinterpret_cast<const LONG*>(bytes.data() + bytes.size() - 8);
        auto* pBack = dynamic_cast<CFOPBandLinkBody*>(FONewShapeOfType(nType));
        pBack->AddRef();
        BandRef<CFOPBandLinkBody> back(pBack);
        // Read into a new shape that was never placed, so both the points and the width have to
        // come from the record.
        LoadBytes(bytes, [&](CArchive& ar) { back->Serialize(ar); });
        if (nType == 228) {
            // This anchor is the handle before the matrix is applied. It is what the record holds,
            // while GetAnchorPoint answers the mapped place, further on by the translation
            // (10,20).
            const CPoint stored = link->GetAnchor(CFODrawShape::kAnchorFirst, 1);
            EXPECT_EQ(CPoint(pTail[0], pTail[1]), stored);
            EXPECT_EQ(back->GetAnchor(CFODrawShape::kAnchorFirst, 1), stored);
            // Mapping one without the other would change the width. With the middle moved to
            // (60,20) and the handle left at (50,-10), the distance across the link would be 30
            // instead of 10.
            EXPECT_EQ(back->GetAnchorPoint(), stored + CPoint(10, 20));
            // Points and handle both mapped: the bolt keeps its half-width of 10.
            EXPECT_DOUBLE_EQ(BandFrameWidth(*back), 10.0);
        } else {
            EXPECT_EQ(pTail[1], 11);
            EXPECT_EQ(back->GetBandHalfWidth(), 11);
        }
    }
}

TEST(BandStore, ALinkedBandReadWithItsPageKeepsItsWidthWhenItsEndMoves)
{
    for (int nType : {228, 233, 234, 235}) {
        SCOPED_TRACE(nType);
        std::vector<BYTE> bytes;
        {
            // The page lives in its own block, so it is gone before the bytes are read back and
            // the second model cannot lean on any of its shapes.
            CFODataModel page;
            FacingPorts facing(page);
            auto& [pStart, pEnd, points] = facing;
            ASSERT_EQ(page.CreateLinkShapeByType(nType, points, pStart, pEnd, 0), 1);
            auto* pLink = dynamic_cast<CFOPBandLinkBody*>(page.GetShapeAt(2));
            ASSERT_NE(pLink, nullptr);
            if (nType == 228) {
                // The handle starts 30 below the middle (120,20). Moving it by -40 takes it to
                // (120,10), which is 10 from the middle on the other side, the same width that the
                // other types are given directly.
                EXPECT_EQ(pLink->GetAnchorPoint(), CPoint(120, 50));
                pLink->MoveAnchor(0, -40);
            } else {
                pLink->SetBandHalfWidth(10);
            }
            ASSERT_DOUBLE_EQ(BandFrameWidth(*pLink), 10.0);
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        CFODataModel back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        // The two port owners come first and the link is the third shape, so index 1 is the owner
        // at the link's end.
        ASSERT_EQ(back.GetShapeCount(), 3);
        auto* pLink = dynamic_cast<CFOPBandLinkBody*>(back.GetShapeAt(2));
        ASSERT_NE(pLink, nullptr);
        // The link must be attached to its port again after reading, because the move below
        // reaches the link's end through that port.
        ASSERT_NE(pLink->GetEndPort(), nullptr);
        EXPECT_DOUBLE_EQ(BandFrameWidth(*pLink), 10.0);
        CFOCompList moved;
        moved.AddTail(back.GetShapeAt(1));
        // Moves the end's owner alone by 60 down; the start stays, so the link becomes slanted and
        // longer.
        back.MoveShapes(&moved, 0, 60);
        EXPECT_EQ(pLink->GetPoint(1), CPoint(200, 80));
        // The width is held while a link follows its port, even for the bolt, whose handle goes
        // back to 30 when SetPointsAndPorts is called. The tolerance of 1 allows for corners and
        // handles rounded to whole coordinates on a slanted link.
        EXPECT_NEAR(BandFrameWidth(*pLink), 10.0, 1.0);
    }
}

TEST(BandCaption, TheLabelBoxAndItsLine)
{
    // nBoxes is the number of four-cornered polygons expected. The bands cannot be mistaken for a
    // box, since a wedge has 3 corners, a bolt 6 and a block arrow 7 or 10. A box needs a caption
    // that is not empty and the background switched on.
    struct Case {
        int nType;
        const char16_t* pszCaption;
        BOOL bBackground;
        int nBoxes;
        bool b3d = false;
    };
    const Case cases[] = {
        {235, u"AB", TRUE, 1},  {235, u"", TRUE, 0}, {235, u"AB", FALSE, 0},
        {228, u"AB", TRUE, 1},  {228, u"", TRUE, 0},
        {234, u"AB", TRUE, 0},  // the wedge draws no box
        // The block arrows draw it in both styles, but the double arrow only when flat.
        {225, u"AB", TRUE, 1, true}, {226, u"AB", TRUE, 1, true},
        {227, u"AB", TRUE, 1},  {227, u"AB", TRUE, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        SCOPED_TRACE(CString(c.pszCaption).ToUtf8());
        auto* pBand = dynamic_cast<CFOPBandLinkBody*>(FONewShapeOfType(c.nType));
        ASSERT_NE(pBand, nullptr);
        pBand->AddRef();
        BandRef<CFOPBandLinkBody> link(pBand);
        // The link is only 20 long; the box must appear even where the caption is wider than the
        // link.
        const POINT pts[2] = {{0, 0}, {20, 0}};
        link->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        link->SetCaption(CString(c.pszCaption));
        link->SetLabelBackground(c.bBackground);
        CRecordingDC dc(300, 100);
        if (c.b3d)
            link->OnDraw3d(&dc);
        else
            link->OnDrawFlat(&dc);
        EXPECT_EQ(BandPolygonCalls(dc, 4), c.nBoxes);
    }
    // The label stands on one line round the middle of the link, however short the link.
    BandRef<CFOPNewSimpleLinkShape> link = BandNew<CFOPNewSimpleLinkShape>({{0, 0}, {20, 0}});
    CRecordingDC dc(300, 100);
    link->SetCaption(CString(u"Word"));
    link->OnDrawFlat(&dc);
    const CRect rcWord = link->GetLabelFrame();
    link->SetCaption(CString(u"Word word word word word word"));
    link->OnDrawFlat(&dc);
    const CRect rcLine = link->GetLabelFrame();
    // Equal heights show that the six words were not wrapped to the short link; the width grows
    // instead. Three times the single word is a loose lower limit, so the check does not depend on
    // the exact font.
    EXPECT_EQ(rcLine.Height(), rcWord.Height());
    EXPECT_GT(rcLine.Width(), 3 * rcWord.Width());
    // Both frames are centred on x 10, the middle of 0 and 20, so a longer caption grows equally
    // to both sides.
    EXPECT_EQ((rcLine.left + rcLine.right) / 2, 10);
    EXPECT_EQ((rcWord.left + rcWord.right) / 2, 10);
}
