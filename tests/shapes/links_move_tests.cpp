// Links moved and dragged: anchors kept along their targets while ports move, the cornered
// tracking route, the committing and tracking moves, arrow styles by number, and the pipe and
// arrow-flow links.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/foanimatedlinkshape.h"
#include "links/foarrowflowlinkshape.h"
#include "links/fopipelinkshape.h"
#include "links/fosignlinkshape.h"
#include "page/fodatamodel.h"
#include "ports/foportshape.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"

#include "../support/scoped_proxy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MovePointList = std::vector<CPoint>;

// A link whose first anchor may lie along its whole path (or tracking path).
class MoveTestLink : public CFOLinkShape {
public:
    // Passed on through GetAnchorTargets; the test sets it to choose how an anchor picks its
    // segment.
    int nLineMode = 0;
    // Offers the points of the whole path as targets, so that the first anchor has segments to lie
    // on. The tracking points are used when pbTrack is given and not zero; a null pbTrack means
    // the committed points. The points are added to whatever the list already holds.
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override
    {
        const bool bTrack = pbTrack && *pbTrack;
        const int n = bTrack ? GetTrackPointCount() : GetPointCount();
        for (int i = 0; i < n; ++i)
            arTargets.Add(bTrack ? CPoint(GetTrackPointArray()[i]) : GetPoint(i));
        *pnLineMode = nLineMode;
    }
};

// A page-owned fixture: the shapes are released with it.
class LinkMoveFixture {
public:
    ~LinkMoveFixture()
    {
        // Released in reverse order of holding: a link is held after the owners of its ports, so
        // it goes before them. Each release matches the one reference taken by Hold.
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            (*it)->Release();
    }
    // Takes one reference for the life of the fixture and hands back the same pointer with its own
    // type, so that a call can be wrapped around a new expression.
    template <class T>
    T* Hold(T* p)
    {
        p->AddRef();
        m_held.push_back(p);
        return p;
    }
    CFODrawPortsShape* Owner(const CRect& rc) { return Hold(NewPortOwner(rc)); }
    // Builds a link and ties it to its ports in both directions: the link stores the port, and the
    // port lists the link so that its moves reach it. The re-route comes after the ports are set
    // and can bring the ends to them, and the bounds are computed last, from the final points.
    template <class T = CFOLinkShape>
    T* Link(const MovePointList& points, CFODrawShape* pStart = nullptr, CFODrawShape* pEnd = nullptr)
    {
        auto* p = Hold(new T);
        const std::vector<POINT> raw(points.begin(), points.end());
        p->SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), nullptr, nullptr);
        if (pStart) {
            p->SetStartPort(pStart);
            FOAsPort(pStart)->AddLink(p);
        }
        if (pEnd) {
            p->SetEndPort(pEnd);
            FOAsPort(pEnd)->AddLink(p);
        }
        p->RecalcRoute();
        p->UpdateBounds();
        return p;
    }

private:
    std::vector<CFODrawShape*> m_held;
};

MovePointList MovePoints(CFODrawShape* p)
{
    MovePointList points;
    for (int i = 0; i < p->GetPointCount(); ++i)
        points.push_back(p->GetPoint(i));
    return points;
}

// Reads the separate tracking array, the path shown during a drag, where MovePoints reads the
// committed one.
MovePointList MoveTrackPoints(CFODrawShape* p)
{
    MovePointList points;
    for (int i = 0; i < p->GetTrackPointCount(); ++i)
        points.push_back(CPoint(p->GetTrackPointArray()[i]));
    return points;
}

// Text makes a failed check show both paths whole: (0,40) and (100,0) become "(0,40)(100,0)".
std::string MoveDescribe(const MovePointList& points)
{
    std::string s;
    for (const CPoint& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// --- Anchor keeping

TEST(LinkAnchors, AnchorsKeepTheirPlaceOnTheSegmentWhenThePortMoves)
{
    // An anchor keeps its share of the segment. With the start moved to (0,40), the segment runs
    // to (100,0), and a quarter along it is (25,30). An anchor at x -1 lies a hundredth of the
    // length before the start. With the start at (0,100), line mode 1 carries the line backwards
    // to (-1,101), and mode 0 takes the same share forwards to (1,99).
    struct Case {
        const char* name;
        int nLineMode;
        CPoint anchor;
        bool bTracking;  // the port's link point moves instead of the port
        CPoint portTo;
        CPoint expected;
    } cases[] = {
        {"a quarter along, committed", 0, CPoint(25, 0), false, CPoint(0, 40), CPoint(25, 30)},
        {"a quarter along, tracking", 0, CPoint(25, 0), true, CPoint(0, 40), CPoint(25, 30)},
        {"before the start, nearest segment", 1, CPoint(-1, 0), false, CPoint(0, 100), CPoint(-1, 101)},
        {"before the start, touching segment", 0, CPoint(-1, 0), false, CPoint(0, 100), CPoint(1, 99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMoveFixture f;
        // The owner's right edge passes through (0,0), where the port is placed.
        CFODrawPortsShape* pOwner = f.Owner(CRect(-40, -20, 0, 20));
        CFOPortShape* pPort = AddPortAt(pOwner, CPoint(0, 0));
        auto* pLink = f.Link<MoveTestLink>({CPoint(0, 0), CPoint(100, 0)}, pPort);
        pLink->nLineMode = c.nLineMode;
        // The three slots start out equal, so a difference afterwards shows which ones a move has
        // touched.
        for (int nWhich = 0; nWhich < 3; ++nWhich)
            pLink->SetAnchor(CFODrawShape::kAnchorFirst, nWhich, c.anchor);
        if (c.bTracking) {
            // Moving just the link point changes the tracking path. The anchor in slot 2 follows
            // it, and slot 0, the committed one, keeps the old place.
            pPort->SetLinkPoint(c.portTo);
            EXPECT_EQ(MoveDescribe(MoveTrackPoints(pLink)), MoveDescribe({c.portTo, CPoint(100, 0)}));
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 2), c.expected);
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 0), c.anchor);
        } else {
            // Moving the port itself is a committed move: the real points change, and slots 0 and
            // 1 both take the new anchor.
            pPort->MovePortTo(c.portTo);
            EXPECT_EQ(MoveDescribe(MovePoints(pLink)), MoveDescribe({c.portTo, CPoint(100, 0)}));
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 0), c.expected);
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 1), c.expected);
        }
    }
}

// --- The cornered tracking route

TEST(LinkTracking, RouteCornersSavedJoinsTheTrackingEndsAtTheMiddle)
{
    // The route leaves along the longer direction and turns halfway. From (0,0) to (100,50) the
    // width wins, with the turn at x 50; to (1,40) the height wins, with the turn at y 20. Equal
    // distances, as for (30,30), count as height. Ends in one column need no corner and give two
    // points. Between -3 and 0 the middle is -1, because integer division cuts toward zero.
    struct Case {
        CPoint s, e;
        MovePointList expected;
    } cases[] = {
        {CPoint(0, 0), CPoint(100, 50), {CPoint(0, 0), CPoint(50, 0), CPoint(50, 50), CPoint(100, 50)}},
        {CPoint(0, 0), CPoint(1, 40), {CPoint(0, 0), CPoint(0, 20), CPoint(1, 20), CPoint(1, 40)}},
        {CPoint(0, 0), CPoint(0, 40), {CPoint(0, 0), CPoint(0, 40)}},
        {CPoint(-3, 0), CPoint(0, 1), {CPoint(-3, 0), CPoint(-1, 0), CPoint(-1, 1), CPoint(0, 1)}},
        {CPoint(0, 0), CPoint(30, 30), {CPoint(0, 0), CPoint(0, 15), CPoint(30, 15), CPoint(30, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MoveDescribe({c.s, c.e}));
        LinkMoveFixture f;
        // These committed points have nothing to do with the tracking points, so any mixing of the
        // two arrays would show.
        CFOLinkShape* pLink = f.Link({CPoint(7, 7), CPoint(8, 8), CPoint(9, 9)});
        // The inner point (5,5) is there to be discarded: the route is built from the first and
        // last tracking points.
        const POINT track[3] = {c.s, CPoint(5, 5), c.e};
        pLink->SetTrackPoints(track, 3);
        pLink->RouteCornersSaved();
        EXPECT_EQ(MoveDescribe(MoveTrackPoints(pLink)), MoveDescribe(c.expected));
        // The committed path is not touched.
        EXPECT_EQ(MoveDescribe(MovePoints(pLink)), MoveDescribe({CPoint(7, 7), CPoint(8, 8), CPoint(9, 9)}));
    }
}

// --- Moves

TEST(LinkMoves, OffsetPositionMovesTheMiddlePointsAndReroutes)
{
    // A move by 10 shifts the two middle points, from x 60 to 70, while the ends belong to their
    // ports. With the x position protected the shift is dropped, yet the re-route still runs and
    // brings the end to (200,10).
    struct Case {
        const char* name;
        bool bProtectX;
        MovePointList expected;
    } cases[] = {
        {"free to move", false, {CPoint(0, 0), CPoint(70, 0), CPoint(70, 40), CPoint(200, 10)}},
        {"x position protected", true, {CPoint(0, 0), CPoint(60, 0), CPoint(60, 40), CPoint(200, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMoveFixture f;
        CFODrawPortsShape* pA = f.Owner(CRect(-40, -20, 0, 20));
        CFODrawPortsShape* pB = f.Owner(CRect(200, -20, 240, 20));
        CFOPortShape* pStart = AddPortAt(pA, CPoint(0, 0));
        CFOPortShape* pEnd = AddPortAt(pB, CPoint(200, 0));
        CFOLinkShape* pLink = f.Link({CPoint(0, 0), CPoint(60, 0), CPoint(60, 40), CPoint(200, 0)}, pStart, pEnd);
        if (c.bProtectX)
            pLink->SetPropBool(P_ID_XPOSPROTECT, TRUE);
        // The end port moves without telling the link; only the re-route brings the end along.
        pEnd->SetPoint(0, CPoint(200, 10));
        pLink->OffsetPosition(10, 0);
        EXPECT_EQ(MoveDescribe(MovePoints(pLink)), MoveDescribe(c.expected));
        CRect rc = pLink->GetBoundRect();
        // PtInRect needs a normalized rectangle and counts the right and bottom edges as outside,
        // so the probe for the end is at x 199 and not at 200.
        rc.NormalizeRect();
        EXPECT_TRUE(rc.PtInRect(CPoint(c.expected[1])) && rc.PtInRect(CPoint(199, 10)));
    }
}

TEST(LinkMoves, VertexMovesAndTracking)
{
    LinkMoveFixture f;
    CFODrawPortsShape* pA = f.Owner(CRect(-40, -20, 0, 20));
    CFOPortShape* pStart = AddPortAt(pA, CPoint(0, 0));

    // An attached end moves, then the route puts it back at the port; a free end stays moved.
    for (bool bAttached : {true, false}) {
        SCOPED_TRACE(bAttached ? "attached" : "free");
        // Three points with either the port at (0,0) or nothing at the start, so the two turns of
        // the loop differ in the attachment alone.
        CFOLinkShape* pLink = f.Link({CPoint(0, 0), CPoint(50, 0), CPoint(50, 50)}, bAttached ? pStart : nullptr);
        EXPECT_TRUE(pLink->MoveVertex(0, 30, 30));
        EXPECT_EQ(pLink->GetPoint(0), bAttached ? CPoint(0, 0) : CPoint(30, 30));
        // The neighbour of the moved vertex stays where it was in both cases.
        EXPECT_EQ(pLink->GetPoint(1), CPoint(50, 0));
    }

    // The index is clamped into the tracking points: 99 drags the last of four.
    CFOLinkShape* pFour = f.Link({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(20, 10)});
    // Refills the tracking points from the committed path, so the drag starts from known
    // positions.
    pFour->ResetTrackPoints();
    EXPECT_TRUE(pFour->TrackVertex(99, 5, 5));
    EXPECT_EQ(MoveDescribe(MoveTrackPoints(pFour)),
              MoveDescribe({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(25, 15)}));
    // Tracking leaves the committed path alone: the last point is still (20,10) while its tracking
    // twin stands at (25,15).
    EXPECT_EQ(pFour->GetPoint(3), CPoint(20, 10));
    // A link without points has no tracking point to clamp the index to, so the calls on it report
    // failure.
    auto* pEmpty = f.Hold(new CFOLinkShape);
    EXPECT_FALSE(pEmpty->TrackVertex(0, 5, 5));

    // A bend drags its tracking point alone; the auto-route flag is the one it had before.
    for (int nFlag : {0, 1}) {
        pFour->SetAutoLayoutState(nFlag);
        // Without this the second turn would add its 7 to the first and end at (10,24) instead of
        // (10,17).
        pFour->ResetTrackPoints();
        EXPECT_TRUE(pFour->TrackBendPoint(2, 0, 7));
        EXPECT_EQ(MoveDescribe(MoveTrackPoints(pFour)),
                  MoveDescribe({CPoint(0, 0), CPoint(10, 0), CPoint(10, 17), CPoint(20, 10)}));
        EXPECT_EQ(pFour->GetAutoLayoutState(), nFlag);
    }
    EXPECT_FALSE(pEmpty->TrackBendPoint(0, 5, 5));

    // Swapping the ends exchanges the ports and leaves the points in their order.
    CFODrawPortsShape* pB = f.Owner(CRect(100, 40, 140, 80));
    CFOPortShape* pEnd = AddPortAt(pB, CPoint(100, 60));
    CFOLinkShape* pBoth = f.Link({CPoint(0, 0), CPoint(50, 0), CPoint(50, 60), CPoint(100, 60)}, pStart, pEnd);
    pBoth->SwapEnds();
    EXPECT_EQ(pBoth->GetStartPort(), pEnd);
    EXPECT_EQ(pBoth->GetEndPort(), pStart);
    EXPECT_EQ(MoveDescribe(MovePoints(pBoth)),
              MoveDescribe({CPoint(0, 0), CPoint(50, 0), CPoint(50, 60), CPoint(100, 60)}));
    EXPECT_TRUE(pBoth->IsEndPointIndex(0) && pBoth->IsEndPointIndex(3));
    // Index 4 is one past the last point and counts as no end.
    EXPECT_FALSE(pBoth->IsEndPointIndex(1) || pBoth->IsEndPointIndex(2) || pBoth->IsEndPointIndex(4));

    // A saved point exists below the tracking count only.
    const int t = pFour->GetTrackPointCount();
    CPoint pt(1, 2);
    // At the count itself the index is refused, and the point passed in keeps its value.
    EXPECT_FALSE(pFour->OffsetSavedPoint(t, pt, 3, 3));
    EXPECT_EQ(pt, CPoint(1, 2));
    // The offset is added to the point passed in, (1,2) to (4,5), and not to the link's own
    // tracking point at that index.
    EXPECT_TRUE(pFour->OffsetSavedPoint(t - 1, pt, 3, 3));
    EXPECT_EQ(pt, CPoint(4, 5));

    // The length is a whole number: 3 and 4 give exactly 5, and the diagonal of one unit, about
    // 1.41, gives 1.
    EXPECT_EQ(CFOLinkShape::SegmentLength(0, 0, 3, 4), 5);
    EXPECT_EQ(CFOLinkShape::SegmentLength(0, 0, 1, 1), 1);
}

// --- Arrow styles

TEST(LinkArrowStyles, StylesMakeNewObjectsAndOthersClearTheEnd)
{
    LinkMoveFixture f;
    CFOLinkShape* pLink = f.Link({CPoint(0, 0), CPoint(100, 0)});
    // Starting at -1, which no step here stores, the variable shows that the property was really
    // read.
    int nStored = -1;

    pLink->SetStartArrowType(5);
    ASSERT_NE(pLink->GetStartArrow(), nullptr);
    // Style 0 takes the arrow object away and is also what the property then holds.
    pLink->SetStartArrowType(0);
    EXPECT_EQ(pLink->GetStartArrow(), nullptr);
    pLink->GetPropInt(nStored, P_ID_STARTARROW);
    EXPECT_EQ(nStored, 0);

    pLink->SetEndArrowType(39);
    ASSERT_NE(pLink->GetEndArrow(), nullptr);
    EXPECT_STREQ(pLink->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOTArrowObject");
    // Style 39 is accepted and 40 makes no arrow object. The number is stored as given all the
    // same, so the property can read 40 while the end has no arrow.
    pLink->SetEndArrowType(40);
    EXPECT_EQ(pLink->GetEndArrow(), nullptr);
    pLink->GetPropInt(nStored, P_ID_ENDARROW);
    EXPECT_EQ(nStored, 40);

    // Two different styles, so an exchange of the ends in the copy would be noticed.
    pLink->SetStartArrowType(12);
    pLink->SetEndArrowType(3);
    CFODrawShape* pCopy = f.Hold(pLink->Copy());
    auto* pLinkCopy = dynamic_cast<CFOLinkShape*>(pCopy);
    ASSERT_TRUE(pLinkCopy && pLinkCopy->GetStartArrow() && pLinkCopy->GetEndArrow());
    EXPECT_STREQ(pLinkCopy->GetStartArrow()->GetRuntimeClass()->m_lpszClassName, "CFOEmptyFlagArrowObject");
    EXPECT_STREQ(pLinkCopy->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOSolidArrowObject");
    // The copy's arrows have the same classes but are objects of its own.
    EXPECT_NE(pLinkCopy->GetStartArrow(), pLink->GetStartArrow());
    EXPECT_NE(pLinkCopy->GetEndArrow(), pLink->GetEndArrow());
}

// --- Pipe links

// Notes the pen of every polyline handed to the proxy.
class PipeNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(PipeNotingProxy)
public:
    // The width and colour of the pen in use for one polyline. The order of the list is the order
    // of drawing, so later bands lie on top of earlier ones.
    struct Band {
        int nWidth;
        COLORREF crColor;
        bool operator==(const Band&) const = default;
    };
    // Width and colour are not among the arguments, so they are read from the pen selected into
    // the DC at this moment. That has to happen inside the call, as the next band may use another
    // pen.
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override
    {
        LOGPEN pen{};
        pDC->GetCurrentPen()->GetLogPen(&pen);
        s_bands.push_back({static_cast<int>(pen.lopnWidth.x), pen.lopnColor});
        CFOPVisualProxy::DrawPolyline(pDC, pPoints, nCount);
    }
    static inline std::vector<Band> s_bands;
};
IMPLEMENT_DYNCREATE(PipeNotingProxy, CFOPVisualProxy)

std::string PipeDescribe(const std::vector<PipeNotingProxy::Band>& bands)
{
    // Writes width and red part, with a space after each band: a black band 18 wide gives "18:0 ".
    // The red part alone is enough to follow the shading in the cases below.
    std::string s;
    for (const auto& b : bands)
        s += std::to_string(b.nWidth) + ":" + std::to_string(GetRValue(b.crColor)) + " ";
    return s;
}

TEST(PipeLink, ThePipeIsAnOutlineThenBandsShadingTowardTheBackColour)
{
    // With pipe width 8 and line width 1, the outline is 2 * 8 + 2 * 1 = 18 wide. Eight bands
    // follow, from 16 down to 2 in steps of 2. Band k has red 255 * k / 8 cut to a whole number,
    // so 0, 31, 63 up to 223. Pipe width 0 leaves the outline of 2 alone. Line width 0 drops the
    // outline, and pipe width 3 steps by 85.
    struct Case {
        const char* name;
        int nPipeWidth, nLineWidth;
        std::string expected;
    } cases[] = {
        {"defaults", 8, 1, "18:0 16:0 14:31 12:63 10:95 8:127 6:159 4:191 2:223 "},
        {"pipe width 0", 0, 1, "2:0 "},
        {"line width 0", 3, 0, "6:0 4:85 2:170 "},
    };
    const ScopedVisualProxy proxy(RUNTIME_CLASS(PipeNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMoveFixture f;
        auto* pPipe = f.Link<CFOPipeLinkShape>({CPoint(10, 50), CPoint(190, 50)});
        // The properties are set only where a case departs from 8 and 1, so the first case also
        // checks the link's own defaults.
        if (c.nPipeWidth != 8)
            pPipe->SetPropInt(P_ID_PIPE_LINE_WIDTH, c.nPipeWidth);
        if (c.nLineWidth != 1)
            pPipe->SetPropInt(P_ID_LINE_WIDTH, c.nLineWidth);
        CRecordingDC dc(200, 100);
        PipeNotingProxy::s_bands.clear();
        pPipe->OnDraw3d(&dc);
        EXPECT_EQ(PipeDescribe(PipeNotingProxy::s_bands), c.expected);
    }
    // The plain class takes over here, so the drawing on the image below is not noted.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));

    // Drawn on an image, the centre line is the lightest row across the pipe.
    LinkMoveFixture f;
    auto* pPipe = f.Link<CFOPipeLinkShape>({CPoint(10, 50), CPoint(190, 50)});
    CImageDC image(200, 100);
    // On a black ground the red part is 0 wherever the pipe has not been drawn, so a light row
    // must belong to the pipe.
    image.FillSolidRect(CRect(0, 0, 200, 100), RGB(0, 0, 0));
    pPipe->OnDraw3d(&image);
    image.Flush();
    const QImage* pImage = image.GetImage();
    int nLightest = -1;
    // The column at x 100 is halfway along the pipe. The outline reaches 9 to either side of y 50,
    // so the rows 40 to 60 cover the full width and a little beyond.
    for (int y = 40; y <= 60; ++y)
        nLightest = std::max(nLightest, qRed(pImage->pixel(100, y)));
    EXPECT_EQ(qRed(pImage->pixel(100, 50)), nLightest);
    // The innermost band has red 223 by the numbers above, well over this limit. Row 42 lies 8
    // from the centre, among the dark outer bands.
    EXPECT_GT(nLightest, 150);
    EXPECT_LT(qRed(pImage->pixel(100, 42)), nLightest);
}

// --- Arrow-flow links

// A canvas that hands out timer ids and notes the timers stopped.
class FlowTimerCanvas : public FOCanvasHooks {
public:
    // Ids and intervals are added together, so the same index in both belongs to one timer.
    // Stopped ids are listed in the order of stopping, which lets a test compare the two id lists
    // directly.
    std::vector<UINT> started;
    std::vector<UINT> intervals;
    std::vector<UINT> stopped;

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
    // Ids run 40, 41, 42 and so on, so 0 is not handed out and an id cannot be mistaken for an
    // index. Nothing ticks on its own: the tests call OnTimer themselves, which keeps the number
    // of steps exact.
    UINT StartShapeTimer(CFODrawShape*, UINT nElapse) override
    {
        intervals.push_back(nElapse);
        started.push_back(static_cast<UINT>(40 + started.size()));
        return started.back();
    }
    void StopShapeTimer(UINT nTimerId) override { stopped.push_back(nTimerId); }
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
};

// Counts the calls that begin with "Polygon(", so a name that merely contains it further on is
// left out.
int FlowPolygonCalls(const CRecordingDC& dc)
{
    int n = 0;
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"Polygon(") == 0)
            ++n;
    return n;
}

TEST(ArrowFlowLink, MarksAndTimerOnlyOutsideDesignModeWithRoom)
{
    // The marks depend on the mode, while the timer needs room as well. The straight path has no
    // height, so its marks are drawn but stand still; the bent path is 140 wide and 110 high and
    // gets both.
    struct Case {
        const char* name;
        BOOL bDesign;
        MovePointList path;
        bool bMarks, bTimer;
    } cases[] = {
        {"design mode", TRUE, {CPoint(10, 10), CPoint(150, 10), CPoint(150, 120)}, false, false},
        {"straight horizontal", FALSE, {CPoint(10, 50), CPoint(190, 50)}, true, false},
        {"room for marks", FALSE, {CPoint(10, 10), CPoint(150, 10), CPoint(150, 120)}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFODataModel page;
        page.SetDesignMode(c.bDesign);
        ASSERT_EQ(page.IsDesignMode(), c.bDesign);
        // Page and canvas are declared outside the inner block because the link must go first: its
        // destructor still reaches the canvas to stop the timer.
        FlowTimerCanvas canvas;
        {
            LinkMoveFixture f;
            auto* pFlow = f.Link<CFOArrowFlowLinkShape>(c.path);
            pFlow->SetModel(&page);
            pFlow->SetView(&canvas);
            // Auto start is on in the three cases, so its absence cannot be the reason for a
            // missing timer.
            pFlow->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
            CRecordingDC dc(200, 150);
            pFlow->OnDrawFlat(&dc);
            EXPECT_EQ(FlowPolygonCalls(dc) > 0, c.bMarks);
            ASSERT_EQ(canvas.started.size(), c.bTimer ? 1u : 0u);
            if (c.bTimer) {
                EXPECT_EQ(canvas.intervals[0], 100u);
                EXPECT_EQ(pFlow->GetTimerId(), static_cast<int>(canvas.started[0]));
                // A tick of its own timer steps the frame; another id does nothing.
                pFlow->OnTimer(canvas.started[0] + 1);
                // The frame is -1 until the first tick of the link's own timer, which makes it 0.
                EXPECT_EQ(pFlow->GetAnimationFrame(), -1);
                pFlow->OnTimer(canvas.started[0]);
                EXPECT_EQ(pFlow->GetAnimationFrame(), 0);
            } else {
                EXPECT_EQ(pFlow->GetTimerId(), -1);
            }
            // The page is detached but the canvas is left in place, so that the destructor has
            // somewhere to stop the timer.
            pFlow->SetModel(nullptr);
        }
        // Destroying a running link stops its timer.
        EXPECT_EQ(canvas.stopped, c.bTimer ? canvas.started : std::vector<UINT>{});
    }
}

TEST(ArrowFlowLink, FramesAndSegmentsAlongThePath)
{
    LinkMoveFixture f;
    auto* pFlow = f.Link<CFOArrowFlowLinkShape>({CPoint(0, 0), CPoint(30, 0), CPoint(30, 40)});
    // The frame starts at -1, so twelve steps reach 11. The next step goes back to 0, which makes
    // twelve frames, 0 to 11.
    for (int i = 0; i < 12; ++i)
        pFlow->StepAnimation();
    EXPECT_EQ(pFlow->GetAnimationFrame(), 11);
    EXPECT_TRUE(pFlow->StepAnimation());
    EXPECT_EQ(pFlow->GetAnimationFrame(), 0);

    // The segments are 30 and 40 long, 70 together. A distance of 45 uses up the first 30 and
    // leaves 15 on segment 1.
    const POINT pts[3] = {{0, 0}, {30, 0}, {30, 40}};
    struct Case {
        int nDistance;
        int nSegment, nRemainder;
        POINT a, b;
    } cases[] = {
        {0, 0, 0, {0, 0}, {30, 0}},
        {45, 1, 15, {30, 0}, {30, 40}},
        {71, -7, -7, {30, 0}, {30, 40}},  // beyond the path: index and remainder as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDistance);
        // The starting values -1 and -7 are no valid answers, so the checks tell what was written
        // from what was left. Past the end, at 71, the two points are still set to the last
        // segment, while index and remainder keep their -7.
        POINT a{-1, -1}, b{-1, -1};
        int nRemainder = -7, nSegment = -7;
        pFlow->FindSegmentAtDistance(pts, 3, a, b, nRemainder, c.nDistance, nSegment);
        EXPECT_EQ(nSegment, c.nSegment);
        EXPECT_EQ(nRemainder, c.nRemainder);
        EXPECT_EQ(CPoint(a), CPoint(c.a));
        EXPECT_EQ(CPoint(b), CPoint(c.b));
    }
}

// --- Animated and liquid links

// The calls of the recording DC that start with the prefix.
std::vector<std::string> AnimCalls(const CRecordingDC& dc, const char16_t* prefix)
{
    // The bracket belongs to the prefix, as in "Ellipse(", so that a longer name with the same
    // beginning does not match. The calls keep their order and are turned into UTF-8 for
    // comparison with plain literals.
    std::vector<std::string> calls;
    for (const CString& s : dc.GetCalls())
        if (s.Find(prefix) == 0)
            calls.push_back(s.ToUtf8());
    return calls;
}

template <class T>
std::vector<BYTE> AnimStore(T* p)
{
    // Goes through the virtual Serialize, so it gives the complete record of the link's own class;
    // a qualified call in a test gives the shorter base record.
    return StoreBytes([p](CArchive& ar) { p->Serialize(ar); });
}

struct AnimTimerCase {
    const char* name;
    BOOL bDesign;
    BOOL bAuto;
    MovePointList path;
    bool bTimer;
    bool bDetach;  // leaves the canvas before it is destroyed
};

// Draws the link twice on a page with a canvas and checks the timers it starts and stops.
template <class T>
void AnimRunTimerCase(const AnimTimerCase& c, UINT nInterval)
{
    SCOPED_TRACE(c.name);
    // Page and canvas live outside the block, so they are still there when the link is destroyed
    // at its end.
    CFODataModel page;
    page.SetDesignMode(c.bDesign);
    FlowTimerCanvas canvas;
    {
        LinkMoveFixture f;
        auto* p = f.Link<T>(c.path);
        p->SetModel(&page);
        p->SetView(&canvas);
        if (c.bAuto)
            p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
        CRecordingDC dc(200, 150);
        // The second draw finds the timer running and must not ask for another, so one start is
        // expected from the two draws.
        p->OnDrawFlat(&dc);
        p->OnDraw3d(&dc);
        ASSERT_EQ(canvas.started.size(), c.bTimer ? 1u : 0u);
        if (c.bTimer) {
            EXPECT_EQ(canvas.intervals[0], nInterval);
            EXPECT_EQ(p->GetTimerId(), static_cast<int>(canvas.started[0]));
            // A copy and a loaded link hold no timer and have none to stop.
            auto* pCopy = static_cast<T*>(p->Copy());
            // The copy and the loaded link are held by hand and not by the fixture, so that they
            // can be destroyed while the original still runs.
            pCopy->AddRef();
            EXPECT_EQ(pCopy->GetTimerId(), -1);
            const std::vector<BYTE> bytes = AnimStore(p);
            auto* pLoaded = new T;
            pLoaded->AddRef();
            LoadBytes(bytes, [pLoaded](CArchive& ar) { pLoaded->Serialize(ar); });
            EXPECT_EQ(pLoaded->GetTimerId(), -1);
            pLoaded->Release();
            pCopy->Release();
            // Both extra links are gone by now, and the original's timer has not been stopped on
            // their account.
            EXPECT_TRUE(canvas.stopped.empty());
        } else {
            EXPECT_EQ(p->GetTimerId(), -1);
        }
        if (c.bDetach) {
            // Leaving the canvas stops the timer at once and clears the id. The check after the
            // block then shows that the destructor does not stop it a second time.
            p->SetView(nullptr);
            EXPECT_EQ(canvas.stopped, canvas.started);
            EXPECT_EQ(p->GetTimerId(), -1);
        }
        p->SetModel(nullptr);
    }
    // Destroying a running link stops its timer; nothing is stopped twice or left running.
    EXPECT_EQ(canvas.stopped, canvas.started);
}

TEST(AnimatedLinks, TimersRunOnlyOutsideDesignModeWithAutoStart)
{
    // The diagonal is 100 high, enough for the liquid link's limit of 22, and the flat path has no
    // height at all.
    const MovePointList diagonal = {CPoint(10, 10), CPoint(110, 110)};
    const MovePointList flat = {CPoint(10, 50), CPoint(190, 50)};
    // bTimer is the liquid link's answer; the animated link has no room test.
    const AnimTimerCase cases[] = {
        {"run mode, destroyed", FALSE, TRUE, diagonal, true, false},
        {"run mode, leaves its canvas", FALSE, TRUE, diagonal, true, true},
        {"design mode", TRUE, TRUE, diagonal, false, false},
        {"auto start off", FALSE, FALSE, diagonal, false, false},
        {"under 22 high", FALSE, TRUE, flat, false, false},
    };
    for (const AnimTimerCase& c : cases) {
        AnimRunTimerCase<CFOPLiquidLinkShape>(c, 100);
        AnimTimerCase animated = c;
        // The flat path occurs only in the last case, where run mode and auto start are both on,
        // so there the animated link starts its timer although the liquid link does not. The last
        // argument is the expected interval: 100 for the liquid link, 50 for the animated one.
        animated.bTimer = c.bTimer || (c.path == flat);
        AnimRunTimerCase<CFOAnimatedLinkShape>(animated, 50);
    }
}

// A new link's copy and the link read back keep auto start off: in run mode they stay still.
// The animated link stores the link's record and nothing more.
TEST(AnimatedLinks, CopiesAndLoadedLinksOfANewLinkStayStill)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    FlowTimerCanvas canvas;
    LinkMoveFixture f;
    // Auto start is not touched here, so the copy and the loaded link take over what a new link
    // has.
    auto* p = f.Link<CFOAnimatedLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    CRecordingDC dc(200, 150);
    p->OnDrawFlat(&dc);
    const std::vector<BYTE> bytes = AnimStore(p);
    // The qualified call writes the plain link's record of the same object; equal bytes mean that
    // the class adds nothing of its own.
    EXPECT_EQ(bytes, StoreBytes([p](CArchive& ar) { p->CFOLinkShape::Serialize(ar); }));
    auto* pCopy = f.Hold(static_cast<CFOAnimatedLinkShape*>(p->Copy()));
    auto* pLoaded = f.Hold(new CFOAnimatedLinkShape);
    LoadBytes(bytes, [pLoaded](CArchive& ar) { pLoaded->Serialize(ar); });
    for (CFOAnimatedLinkShape* pLink : {pCopy, pLoaded}) {
        pLink->SetModel(&page);
        pLink->SetView(&canvas);
        // Both ways of drawing get a page in run mode and a canvas, so the missing auto start is
        // what keeps the timer from starting.
        pLink->OnDrawFlat(&dc);
        pLink->OnDraw3d(&dc);
        EXPECT_EQ(pLink->GetTimerId(), -1);
        pLink->SetModel(nullptr);
    }
    EXPECT_TRUE(canvas.started.empty());
}

TEST(AnimatedLinks, DesignModeStopsARunningTimerAndTheDotStays)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    FlowTimerCanvas canvas;
    LinkMoveFixture f;
    auto* pDot = f.Link<CFOAnimatedLinkShape>({CPoint(0, 0), CPoint(100, 0)});
    auto* pLiquid = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    // The casts bring the two pointers to one type, which the braced list needs.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pDot), static_cast<CFODrawShape*>(pLiquid)}) {
        p->SetModel(&page);
        p->SetView(&canvas);
        p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    }
    CRecordingDC dc(200, 150);
    // The order of these draws fixes the ids: the dot's timer is the first one started and the
    // liquid link's the second. The ticks below rely on that.
    pDot->OnDrawFlat(&dc);
    pLiquid->OnDrawFlat(&dc);
    ASSERT_EQ(canvas.started.size(), 2u);
    for (int i = 0; i < 4; ++i) {
        pDot->OnTimer(canvas.started[0]);
        pLiquid->OnTimer(canvas.started[1]);
    }
    // From idle, -1, four ticks lead to phase 3.
    EXPECT_EQ(pLiquid->GetPhase(), 3);
    // The calls are cleared before the draw, so that exactly one dot is expected in the list.
    dc.ClearCalls();
    pDot->OnDrawFlat(&dc);
    const std::vector<std::string> moving = AnimCalls(dc, u"Ellipse(");
    ASSERT_EQ(moving.size(), 1u);
    // Four ticks of 3 put the dot 12 along the line. Its centre is 3 up and left of that, at
    // (9,-3), and the box reaches 7 to each side: 2 to 16 and -10 to 4.
    EXPECT_EQ(moving[0], "Ellipse(2,-10,16,4)");

    // The mode change itself stops nothing; the next draw notices it, flat for the one link and 3D
    // for the other. The dot is drawn first again, so the ids are stopped in the order in which
    // they were started.
    page.SetDesignMode(TRUE);
    dc.ClearCalls();
    pDot->OnDrawFlat(&dc);
    pLiquid->OnDraw3d(&dc);
    EXPECT_EQ(canvas.stopped, canvas.started);
    EXPECT_EQ(pDot->GetTimerId(), -1);
    EXPECT_EQ(pLiquid->GetTimerId(), -1);
    // The liquid link goes back to idle, while the dot is drawn at the place it had reached.
    EXPECT_EQ(pLiquid->GetPhase(), -1);
    EXPECT_EQ(AnimCalls(dc, u"Ellipse("), moving);
    // Late ticks of the stopped timers change nothing.
    pDot->OnTimer(canvas.started[0]);
    pLiquid->OnTimer(canvas.started[1]);
    dc.ClearCalls();
    pDot->OnDrawFlat(&dc);
    EXPECT_EQ(AnimCalls(dc, u"Ellipse("), moving);
    EXPECT_EQ(pLiquid->GetPhase(), -1);
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pDot), static_cast<CFODrawShape*>(pLiquid)})
        p->SetModel(nullptr);
}

TEST(AnimatedLinks, TheDotRunsSegmentBySegment)
{
    LinkMoveFixture f;
    // A new link draws a still dot at point 0: the centre 3 up and left of the point.
    auto* pTwo = f.Link<CFOAnimatedLinkShape>({CPoint(0, 0), CPoint(30, 0)});
    CRecordingDC dc(200, 150);
    // Steps the link, draws it once and gives the box of its dot, or "none" unless there is
    // exactly one. The draw is part of the run: when the dot has arrived at the end of a segment,
    // drawing it also moves the link on to the next one. That is why calls with 0 ticks below
    // still show progress.
    const auto dotAfter = [&dc](CFOAnimatedLinkShape* p, int nTicks) {
        for (int i = 0; i < nTicks; ++i)
            p->StepAnimation();
        dc.ClearCalls();
        p->OnDrawFlat(&dc);
        const std::vector<std::string> dots = AnimCalls(dc, u"Ellipse(");
        return dots.size() == 1 ? dots[0] : std::string("none");
    };
    EXPECT_EQ(dotAfter(pTwo, 0), "Ellipse(-10,-10,4,4)");
    // Five steps of 3 put the dot at 15, and the box starts 10 before that, at 5.
    EXPECT_EQ(dotAfter(pTwo, 5), "Ellipse(5,-10,19,4)");
    // At the length the dot jumps to the end, then starts again at the first point.
    EXPECT_EQ(dotAfter(pTwo, 5), "Ellipse(20,-10,34,4)");
    // The dot was drawn at the end, 30, and the index has already passed the one segment. The next
    // draw starts over at the first point with index 0.
    EXPECT_EQ(pTwo->GetSegmentIndex(), 1);
    EXPECT_EQ(dotAfter(pTwo, 0), "Ellipse(-10,-10,4,4)");
    EXPECT_EQ(pTwo->GetSegmentIndex(), 0);

    // A zero-length segment is passed at once: the dot at its end, then on along the next.
    auto* pBent = f.Link<CFOAnimatedLinkShape>({CPoint(0, 0), CPoint(6, 0), CPoint(6, 0), CPoint(6, 30)});
    // Two steps of 3 cover the first segment, 6 long, so the dot stands at (6,0) and the index
    // goes to the empty segment.
    EXPECT_EQ(dotAfter(pBent, 2), "Ellipse(-4,-10,10,4)");
    EXPECT_EQ(pBent->GetSegmentIndex(), 1);
    EXPECT_EQ(dotAfter(pBent, 0), "Ellipse(-4,-10,10,4)");
    EXPECT_EQ(pBent->GetSegmentIndex(), 2);
    // Two more steps go 6 down the last segment, to (6,6), and the box moves from y -10 to y -4.
    EXPECT_EQ(dotAfter(pBent, 2), "Ellipse(-4,-4,10,10)");
}

TEST(LiquidLink, ARunningLinkStopsWithoutRoomButNotWithoutAutoStart)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    FlowTimerCanvas canvas;
    LinkMoveFixture f;
    auto* p = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    p->SetModel(&page);
    p->SetView(&canvas);
    p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    CRecordingDC dc(200, 150);
    p->OnDrawFlat(&dc);
    ASSERT_EQ(canvas.started.size(), 1u);
    p->OnTimer(canvas.started[0]);
    p->OnTimer(canvas.started[0]);
    // Two ticks from idle: -1, then 0, then 1.
    EXPECT_EQ(p->GetPhase(), 1);
    // Auto start switched off: the timer goes on and the phase keeps advancing.
    p->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
    p->OnDrawFlat(&dc);
    p->OnTimer(canvas.started[0]);
    // Auto start matters when a timer is to be started. It is not asked again for one that is
    // running.
    EXPECT_TRUE(canvas.stopped.empty());
    EXPECT_EQ(p->GetPhase(), 2);
    // Too low to show the flow: the timer stops and the link is idle.
    p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    const POINT flat[2] = {{10, 50}, {190, 50}};
    p->SetPointsAndPorts(flat, 2, nullptr, nullptr);
    p->UpdateBounds();
    p->OnDraw3d(&dc);
    EXPECT_EQ(canvas.stopped, canvas.started);
    // A stop while drawing makes the link idle. This differs from leaving the canvas, where the
    // phase stays as it was.
    EXPECT_EQ(p->GetPhase(), -1);
    EXPECT_EQ(p->GetTimerId(), -1);
    // With room again a new timer starts; leaving the canvas stops it and keeps the phase.
    const POINT diagonal[2] = {{10, 10}, {110, 110}};
    p->SetPointsAndPorts(diagonal, 2, nullptr, nullptr);
    p->UpdateBounds();
    p->OnDraw3d(&dc);
    ASSERT_EQ(canvas.started.size(), 2u);
    p->OnTimer(canvas.started[1]);
    p->OnTimer(canvas.started[1]);
    p->SetView(nullptr);
    EXPECT_EQ(canvas.stopped, canvas.started);
    // The second run began from idle, so two ticks give phase 1 again. Taking the canvas away has
    // stopped the timer, but has not set the phase back to -1.
    EXPECT_EQ(p->GetPhase(), 1);
    p->SetModel(nullptr);
}

TEST(LiquidLink, PhasesGiveTheFlowPensDashes)
{
    LinkMoveFixture f;
    auto* pLiquid = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    EXPECT_EQ(pLiquid->GetLineWidth(), 3);
    EXPECT_EQ(pLiquid->GetFlowInterval(), 100);
    // The entries are dash, gap, dash, gap and add up to 36. A gap of 6 wanders through them by 3
    // for each phase: at phase 5 there is a dash of 15, the gap of 6 and a dash of 15. At phase 11
    // the gap begins at 33 and is split, with 3 at the end and 3 at the start. The twelve phases
    // repeat, so 13 steps give phase 0 again. Line width 0 gives a pen 1 wide with the dashes of
    // width 3.
    struct Case {
        int nSteps;  // from idle
        int nPhase;
        int nLineWidth;
        DWORD entries[4];
        DWORD nWidth;
    } cases[] = {
        {1, 0, 3, {0, 6, 30, 0}, 3},
        {6, 5, 3, {15, 6, 15, 0}, 3},
        {12, 11, 3, {0, 3, 30, 3}, 3},
        {13, 0, 3, {0, 6, 30, 0}, 3},
        {1, 0, 0, {0, 6, 30, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSteps);
        // A new link for each case, because the steps are counted from idle.
        auto* p = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
        p->SetPropInt(P_ID_LINE_WIDTH, c.nLineWidth);
        for (int i = 0; i < c.nSteps; ++i)
            EXPECT_TRUE(p->StepAnimation());
        EXPECT_EQ(p->GetPhase(), c.nPhase);
        CPen pen;
        p->CreateFlowPen(pen);
        // EXTLOGPEN declares a single style entry at its end, and the call writes as many as the
        // pen has. The extra words behind it give the other three entries a place.
        struct {
            EXTLOGPEN pen;
            DWORD more[8];
        } logPen{};
        // The call returns 0 when it fails, and the fields below would then hold zeros.
        ASSERT_GT(pen.GetExtLogPen(&logPen.pen), 0);
        EXPECT_EQ(logPen.pen.elpWidth, c.nWidth);
        ASSERT_EQ(logPen.pen.elpNumEntries, 4u);
        const DWORD* pEntries = logPen.pen.elpStyleEntry;
        EXPECT_EQ(std::vector<DWORD>(pEntries, pEntries + 4), std::vector<DWORD>(c.entries, c.entries + 4));
    }

    // An idle flat link draws the plain link twice, in 3D once.
    CRecordingDC dc(200, 150);
    // This first link has not been stepped, the loop having worked on links of its own, so it is
    // still idle.
    pLiquid->OnDrawFlat(&dc);
    const std::size_t nFlat = AnimCalls(dc, u"Polyline(").size();
    dc.ClearCalls();
    pLiquid->OnDraw3d(&dc);
    // The two draws are compared with each other and not with a fixed count; the check after it
    // rules out that both are zero.
    EXPECT_EQ(nFlat, 2 * AnimCalls(dc, u"Polyline(").size());
    EXPECT_GT(nFlat, 0u);
}

TEST(LiquidLink, TheFlowIntervalIsStoredAndALoadedLinkIsIdle)
{
    LinkMoveFixture f;
    auto* pLiquid = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    // Different from the default of 100, so that the loaded link cannot show the right interval by
    // chance.
    pLiquid->SetFlowInterval(250);
    // Brings the link to phase 0, which must not reach the record: the loaded link is expected at
    // -1.
    pLiquid->StepAnimation();
    const std::vector<BYTE> bytes = AnimStore(pLiquid);
    // The link's record, then the interval alone.
    const std::vector<BYTE> link = StoreBytes([pLiquid](CArchive& ar) { pLiquid->CFOLinkShape::Serialize(ar); });
    ASSERT_EQ(bytes.size(), link.size() + 4);
    EXPECT_TRUE(std::equal(link.begin(), link.end(), bytes.begin()));
    LONG nStored = 0;
    // Copied out byte by byte, because the place in the buffer need not be aligned for a LONG.
    std::memcpy(&nStored, bytes.data() + link.size(), sizeof nStored);
    EXPECT_EQ(nStored, 250);
    auto* pLoaded = f.Hold(new CFOPLiquidLinkShape);
    LoadBytes(bytes, [pLoaded](CArchive& ar) { pLoaded->Serialize(ar); });
    EXPECT_EQ(pLoaded->GetFlowInterval(), 250);
    EXPECT_EQ(pLoaded->GetPhase(), -1);
    EXPECT_EQ(AnimStore(pLoaded), bytes);
}

// --- Sign links

struct SignMarkCounts {
    // Strokes are counted by their MoveTo calls, one for the start of each stroke.
    std::size_t nEllipses = 0, nRectangles = 0, nStrokes = 0;
    std::string first;  // the first ellipse or rectangle
};

// What the link draws in all.
SignMarkCounts SignDrawAll(CFOSignLinkShape* p)
{
    // A DC of its own for each call, so the counts cover one draw. An ellipse is preferred for the
    // first mark even if a rectangle was drawn before it.
    CRecordingDC dc(300, 300);
    p->OnDrawFlat(&dc);
    SignMarkCounts counts;
    const std::vector<std::string> ellipses = AnimCalls(dc, u"Ellipse(");
    const std::vector<std::string> rectangles = AnimCalls(dc, u"Rectangle(");
    counts.nEllipses = ellipses.size();
    counts.nRectangles = rectangles.size();
    counts.nStrokes = AnimCalls(dc, u"MoveTo(").size();
    counts.first = !ellipses.empty() ? ellipses[0] : !rectangles.empty() ? rectangles[0] : std::string();
    return counts;
}

// The marks alone: what the link draws beyond its drawing without marks.
SignMarkCounts SignDraw(CFOSignLinkShape* p)
{
    // The metrics are one set shared by the links and reached by reference, so a change here
    // affects any later draw. The spacing is set to 0 for the draw without marks and put back
    // before the draw with them. Subtracting the counts leaves the marks, whereas the first mark
    // is simply taken from the second draw.
    FOFlowMarkMetrics& metrics = CFOArrowFlowLinkShape::GetMarkMetrics();
    const int nSpacing = metrics.nSpacing;
    metrics.nSpacing = 0;
    const SignMarkCounts plain = SignDrawAll(p);
    metrics.nSpacing = nSpacing;
    SignMarkCounts counts = SignDrawAll(p);
    counts.nEllipses -= plain.nEllipses;
    counts.nRectangles -= plain.nRectangles;
    counts.nStrokes -= plain.nStrokes;
    return counts;
}

// A sign link that keeps its points as given.
CFOSignLinkShape* SignLink(LinkMoveFixture& f, const MovePointList& path)
{
    auto* p = f.Hold(new CFOSignLinkShape);
    // Layout has to be off before the points are set, or the route could replace them with its
    // own.
    p->SetAutoLayoutState(0);
    const std::vector<POINT> raw(path.begin(), path.end());
    p->SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), nullptr, nullptr);
    p->UpdateBounds();
    return p;
}

TEST(SignLink, MarksEverySpacingTurnedToTheirSegment)
{
    FOFlowMarkMetrics& metrics = CFOArrowFlowLinkShape::GetMarkMetrics();
    // The numbers of the cases rest on these shared values. Another spacing or size would make
    // them meaningless, so the test ends here if they differ.
    ASSERT_EQ(metrics.nSpacing, 20);
    ASSERT_EQ(metrics.nWidth, 8);
    ASSERT_EQ(metrics.nHeight, 8);
    // A mark stands at each multiple of 20 that lies more than 10 before the end. A length of 30
    // leaves no room for one, and 31 has one at 20 with the box 16 to 24. A length of 71 has marks
    // at 20, 40 and 60; type 9 draws two strokes for each, so 6. The corner path is 140 long and
    // has six marks, two on the first segment and four on the second. Type 0 draws ellipses on
    // horizontal segments and rectangles on vertical ones.
    struct Case {
        const char* name;
        MovePointList path;
        int nType;
        std::size_t nEllipses, nRectangles, nStrokes;
        const char* first;
    } cases[] = {
        {"no longer than S + S/2", {CPoint(0, 0), CPoint(30, 0)}, 0, 0, 0, 0, ""},
        {"one more unit", {CPoint(0, 0), CPoint(31, 0)}, 0, 1, 0, 0, "Ellipse(16,-4,24,4)"},
        {"vertical", {CPoint(0, 0), CPoint(0, 71)}, 0, 0, 3, 0, "Rectangle(-4,16,4,24)"},
        // The mark at 40 falls on the corner: it takes the segment that ends there.
        {"corner", {CPoint(0, 0), CPoint(40, 0), CPoint(40, 100)}, 0, 2, 4, 0, "Ellipse(16,-4,24,4)"},
        {"type 9 strokes", {CPoint(0, 0), CPoint(71, 0)}, 9, 0, 0, 6, ""},
        {"type 11 draws no mark", {CPoint(0, 0), CPoint(71, 0)}, 11, 0, 0, 0, ""},
        {"type -1 draws no mark", {CPoint(0, 0), CPoint(71, 0)}, -1, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMoveFixture f;
        CFOSignLinkShape* p = SignLink(f, c.path);
        // The expected counts are for exactly this path, so it must not have been re-routed.
        ASSERT_EQ(MovePoints(p), c.path);
        p->ApplyStyleIndex(c.nType, CString(u"Chosen"));
        const SignMarkCounts counts = SignDraw(p);
        EXPECT_EQ(counts.nEllipses, c.nEllipses);
        EXPECT_EQ(counts.nRectangles, c.nRectangles);
        EXPECT_EQ(counts.nStrokes, c.nStrokes);
        EXPECT_EQ(counts.first, c.first);
        // The link itself is drawn in every case.
        CRecordingDC dc(300, 300);
        p->OnDrawFlat(&dc);
        // At least one of the two kinds of line call must be there, even where no mark is drawn.
        EXPECT_FALSE(AnimCalls(dc, u"LineTo(").empty() && AnimCalls(dc, u"Polyline(").empty());
    }
}

// A path far longer than the view: the marks in view are those of the walk along the whole
// path, and the marks out of view are not drawn.
TEST(SignLink, OnALongPathTheMarksInViewAreDrawnAndNoOthers)
{
    LinkMoveFixture f;
    // About 4.19 million units, so the path of some 8.39 million has over 400,000 marks, of which
    // a few dozen are near the view. The distances still fit an int.
    constexpr int kFar = 1 << 22;
    CFOSignLinkShape* p = SignLink(f, {CPoint(-kFar - 3, 50), CPoint(150, 50), CPoint(150, kFar)});
    p->ApplyStyleIndex(0, CString(u"Chosen"));
    const int nSpacing = CFOArrowFlowLinkShape::GetMarkMetrics().nSpacing;
    std::vector<POINT> pts(p->GetPointArray(), p->GetPointArray() + p->GetPointCount());
    const int nTotal = p->SumSegmentLengths(pts.data(), 3);
    std::vector<std::string> ellipses, rectangles;
    // The expected marks come from a plain walk along the complete path, with the same end rule as
    // on a short one: a mark must lie more than half a spacing before the end.
    for (int n = 1; n * nSpacing < nTotal - nSpacing / 2; ++n) {
        POINT c{0, 0};
        // This call takes the number of the mark, while FindSegmentAtDistance below takes the
        // distance, n times the spacing.
        p->PointAtDistance(pts.data(), 3, n, c);
        CRect rc;
        p->GetMarkRect(c.x, c.y, rc);
        // Boxes that touch the 300 by 300 view count as in view. The drawn boxes are sorted by the
        // same limits further down, so both lists have the same edge.
        if (rc.right < 0 || rc.left > 300 || rc.bottom < 0 || rc.top > 300)
            continue;
        POINT a{0, 0}, b{0, 0};
        int nRemainder = 0;
        p->FindSegmentAtDistance(pts.data(), 3, a, b, nRemainder, n * nSpacing);
        const std::string box = "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
                                std::to_string(rc.right) + "," + std::to_string(rc.bottom) + ")";
        (a.x == b.x ? rectangles : ellipses).push_back(box);
    }
    // Both segments cross the view and must give several marks, or the comparison below would
    // prove little.
    ASSERT_GT(ellipses.size(), 5u);
    ASSERT_GT(rectangles.size(), 5u);
    CRecordingDC dc(300, 300);
    p->OnDrawFlat(&dc);
    for (const auto& [prefix, expected] : {std::pair{u"Ellipse(", &ellipses}, std::pair{u"Rectangle(", &rectangles}}) {
        std::vector<std::string> inView, drawn = AnimCalls(dc, prefix);
        for (const std::string& call : drawn) {
            int l = 0, t = 0, r = 0, b = 0;
            // Reads the four numbers from the recorded text, starting at the bracket; a call in
            // another form ends the test with its text shown.
            ASSERT_EQ(std::sscanf(call.c_str() + call.find('('), "(%d,%d,%d,%d)", &l, &t, &r, &b), 4) << call;
            if (r >= 0 && l <= 300 && b >= 0 && t <= 300)
                inView.push_back(call.substr(call.find('(')));
        }
        EXPECT_EQ(inView, *expected);
        // A few marks just outside the view may be drawn, up to four of each kind. More would mean
        // that the drawing does not keep to the view.
        EXPECT_LE(drawn.size(), expected->size() + 4);
    }
}

TEST(SignLink, ChoicesDefaultsAndNoSpacing)
{
    LinkMoveFixture f;
    CFOSignLinkShape* p = SignLink(f, {CPoint(0, 0), CPoint(100, 0)});
    EXPECT_EQ(p->GetShapeType(), 263);
    CString strChoices, strValue;
    p->GetPropString(strChoices, P_ID_STATE_STRING);
    p->GetPropString(strValue, P_ID_STATE_VALUE);
    // The choices stand in one string, and the first 27 characters cover the first choice, the "@"
    // and the beginning of the next one.
    EXPECT_EQ(strChoices.Left(27), CString(u"Rectangle and Ellipse@Line "));
    EXPECT_EQ(strValue, CString(u"Rectangle and Ellipse"));
    // Mark type 1 until a property says otherwise: one stroke per mark.
    int nType = -5;
    ASSERT_TRUE(p->GetPropInt(nType, P_ID_SIGN_LINK_MARK_TYPE));
    EXPECT_EQ(nType, 1);
    // On a path of 100 the marks stand at 20, 40, 60 and 80. Type 1 has one stroke per mark, so 4;
    // type 3 has three, so 12.
    EXPECT_EQ(SignDraw(p).nStrokes, 4u);
    p->ApplyStyleIndex(3, CString(u"Line 3"));
    p->GetPropString(strValue, P_ID_STATE_VALUE);
    EXPECT_EQ(strValue, CString(u"Line 3"));
    EXPECT_EQ(SignDraw(p).nStrokes, 12u);

    // Without a positive spacing the drawing ends with what a link without marks draws.
    p->ApplyStyleIndex(11, CString());
    // Type 11 draws no mark, which gives the strokes of the bare link without a change to the
    // shared spacing.
    const SignMarkCounts plain = SignDrawAll(p);
    p->ApplyStyleIndex(3, CString(u"Line 3"));
    FOFlowMarkMetrics& metrics = CFOArrowFlowLinkShape::GetMarkMetrics();
    // A copy of the shared metrics, put back after the loop. The checks in the loop are EXPECTs,
    // so a failure does not leave the test before that happens.
    const FOFlowMarkMetrics saved = metrics;
    for (int nSpacing : {0, -20}) {
        metrics.nSpacing = nSpacing;
        EXPECT_EQ(SignDrawAll(p).nStrokes, plain.nStrokes) << nSpacing;
    }
    metrics = saved;
}

// The stored record is the up-right link's (the link record and the rounded flag); the choice
// travels in the property objects.
TEST(SignLink, TheChosenMarkIsStoredWithThePage)
{
    {
        LinkMoveFixture f;
        CFOSignLinkShape* p = SignLink(f, {CPoint(0, 0), CPoint(100, 0)});
        // The same object is stored twice, once through its own Serialize and once as a plain
        // link. The four bytes more are the rounded flag.
        const std::vector<BYTE> record = StoreBytes([&](CArchive& ar) { p->Serialize(ar); });
        const std::vector<BYTE> link = StoreBytes([&](CArchive& ar) { p->CFOLinkShape::Serialize(ar); });
        EXPECT_EQ(record.size(), link.size() + 4);
    }
    std::vector<BYTE> bytes;
    {
        // The page lives in this block alone, so the loading below has nothing but the bytes to
        // work from.
        CFODataModel page;
        auto* p = new CFOSignLinkShape;
        p->SetAutoLayoutState(0);
        const POINT path[3] = {{0, 0}, {100, 0}, {100, 80}};
        p->SetPointsAndPorts(path, 3, nullptr, nullptr);
        // Type 7 is not the default of 1, so finding it after loading shows that the choice was
        // stored.
        p->ApplyStyleIndex(7, CString(u"Line 7"));
        ASSERT_TRUE(page.AddShape(p));
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 1);
    auto* pBack = dynamic_cast<CFOSignLinkShape*>(back.GetShapeAt(0));
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(MovePoints(pBack), (MovePointList{CPoint(0, 0), CPoint(100, 0), CPoint(100, 80)}));
    EXPECT_FALSE(pBack->GetRounded());
    int nType = -1;
    // The variable starts at -1 and the call reports whether it found a value, so a missing
    // property cannot pass for a mark type.
    ASSERT_TRUE(pBack->GetPropInt(nType, P_ID_SIGN_LINK_MARK_TYPE));
    EXPECT_EQ(nType, 7);
    CString strValue, strChoices;
    pBack->GetPropString(strValue, P_ID_STATE_VALUE);
    pBack->GetPropString(strChoices, P_ID_STATE_STRING);
    EXPECT_EQ(strValue, CString(u"Line 7"));
    // The list of choices comes back whole and equal to the class's own constant.
    EXPECT_EQ(strChoices, CString(CFOSignLinkShape::kMarkChoices));
}

// The strokes of a mark as "x1,y1>x2,y2", separated by "; ".
std::string SignStrokes(const CRecordingDC& dc)
{
    // A MoveTo opens a new stroke and a LineTo extends it; other calls are passed over. The
    // arguments are the text between the brackets, so "MoveTo(0,0)" followed by "LineTo(40,20)"
    // gives "0,0>40,20".
    std::string s;
    for (const CString& call : dc.GetCalls()) {
        const std::string t = call.ToUtf8();
        const std::string args = t.substr(t.find('(') + 1, t.size() - t.find('(') - 2);
        if (t.rfind("MoveTo(", 0) == 0)
            s += (s.empty() ? "" : "; ") + args;
        else if (t.rfind("LineTo(", 0) == 0)
            s += ">" + args;
    }
    return s;
}

TEST(SignLink, EachMarkTypeDrawsItsStrokesForTheSegmentsDirection)
{
    // A mark box of 40 x 20: quarters 10 and 5, halves 20 and 10.
    struct Case {
        // Parallel strokes are set apart by quarters of the box: by 5 in height on a vertical
        // segment and by 10 in width on a horizontal one. Type 2 thus has 0,0>40,15 and 0,5>40,20
        // in the first case, and 30,0>0,20 and 40,0>10,20 in the second. Type 9, a cross, is the
        // same in both directions. The order of the strokes counts, as the texts are compared
        // whole.
        int nType;
        const char* vertical;
        const char* horizontal;
    } cases[] = {
        {1, "0,0>40,20", "40,0>0,20"},
        {2, "0,0>40,15; 0,5>40,20", "30,0>0,20; 40,0>10,20"},
        {3, "0,0>40,15; 0,5>40,20; 40,0>0,20", "30,0>0,20; 40,0>10,20; 0,0>40,20"},
        {4, "0,0>40,10; 0,5>40,15; 0,10>40,20", "20,0>0,20; 30,0>10,20; 40,0>20,20"},
        {5, "0,0>40,10; 0,5>40,15; 0,10>40,20; 40,0>0,20", "20,0>0,20; 30,0>10,20; 40,0>20,20; 0,0>40,20"},
        {6, "0,0>40,15; 0,0>0,5; 40,20>40,15", "30,0>0,20; 30,0>40,0; 0,20>10,20"},
        {7, "0,0>40,15; 0,0>0,10", "30,0>0,20; 0,20>20,20"},
        {8, "0,10>40,10; 0,10>0,15", "20,0>20,20; 20,20>30,20"},
        {9, "0,0>40,20; 40,0>0,20", "0,0>40,20; 40,0>0,20"},
        {10, "0,0>40,10; 40,10>0,20", "20,0>40,20; 20,0>0,20"},
    };
    LinkMoveFixture f;
    CFOSignLinkShape* p = SignLink(f, {CPoint(0, 0), CPoint(100, 0)});
    for (const Case& c : cases) {
        p->ApplyStyleIndex(c.nType, CString(u"Chosen"));
        for (const BOOL bVertical : {TRUE, FALSE}) {
            CRecordingDC dc(100, 100);
            dc.ClearCalls();
            // The mark is drawn directly into a given box, so neither the path nor the spacing has
            // a part in the result. The sides differ, which shows when width and height are mixed
            // up.
            p->DrawSignMark(&dc, CRect(0, 0, 40, 20), bVertical);
            EXPECT_EQ(SignStrokes(dc), bVertical ? c.vertical : c.horizontal) << c.nType << " vertical " << bVertical;
        }
    }
}


// A canvas that has no timer to give until told.
class NoTimerCanvas : public FlowTimerCanvas {
public:
    // Refuses from the start; the test clears it when a timer may be had.
    bool bRefuse = true;
    UINT StartShapeTimer(CFODrawShape* p, UINT nElapse) override
    {
        // A refusal is the id 0. It goes past the base class, so a refused request does not appear
        // among the started timers.
        return bRefuse ? 0 : FlowTimerCanvas::StartShapeTimer(p, nElapse);
    }
};

TEST(LiquidLink, ARefusedTimerIsAskedAgainAndTheFlowDrawsOverThePlainFlatLink)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    NoTimerCanvas canvas;
    LinkMoveFixture f;
    auto* p = f.Link<CFOPLiquidLinkShape>({CPoint(10, 10), CPoint(110, 110)});
    p->SetModel(&page);
    p->SetView(&canvas);
    p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    p->SetLineColor(RGB(10, 20, 30));
    CRecordingDC dc(200, 150);
    p->OnDrawFlat(&dc);
    // Being refused leaves the link idle, and the next draw simply asks again. A single refusal
    // must not end the matter.
    EXPECT_EQ(p->GetPhase(), -1);
    canvas.bRefuse = false;
    p->OnDrawFlat(&dc);
    // The refused request was not noted, so this one timer is the one granted to the second draw.
    ASSERT_EQ(canvas.started.size(), 1u);
    EXPECT_EQ(p->GetTimerId(), static_cast<int>(canvas.started[0]));
    dc.ClearCalls();
    p->OnDrawFlat(&dc);
    // The number of pen changes while the timer runs but no tick has come, so the link is still
    // idle. It is the base for the count with the flow.
    const std::size_t nIdlePens = AnimCalls(dc, u"SelectObject(pen)").size();
    // Another timer's tick leaves the phase.
    p->OnTimer(canvas.started[0] + 1);
    EXPECT_EQ(p->GetPhase(), -1);
    p->OnTimer(canvas.started[0]);
    EXPECT_EQ(p->GetPhase(), 0);
    // Animated: flat draws the plain link and then the flow, 3D the flow alone.
    dc.ClearCalls();
    p->OnDrawFlat(&dc);
    const std::size_t nFlat = AnimCalls(dc, u"Polyline(").size();
    EXPECT_EQ(AnimCalls(dc, u"SelectObject(pen)").size(), nIdlePens + 2);  // the flow pen in and out
    dc.ClearCalls();
    p->OnDraw3d(&dc);
    // The flow makes as many polyline calls as the plain link, so flat drawing has twice the calls
    // of the 3D one. The check after it excludes two zeros.
    EXPECT_EQ(nFlat, 2 * AnimCalls(dc, u"Polyline(").size());
    EXPECT_GT(nFlat, 0u);
    CPen pen;
    p->CreateFlowPen(pen);
    // The second element is just room: the style entries beyond the first are written behind the
    // first structure.
    EXTLOGPEN logPen[2]{};
    ASSERT_GT(pen.GetExtLogPen(logPen), 0);
    // The flow pen takes its colour from the link's line colour, which was set before the first
    // draw.
    EXPECT_EQ(logPen[0].elpColor, RGB(10, 20, 30));
    p->SetModel(nullptr);
}

}  // namespace
