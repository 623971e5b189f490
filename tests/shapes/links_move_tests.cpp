// Links moved and dragged: anchors kept along their targets while ports move, the cornered
// tracking route, the committing and tracking moves, arrow styles by number, and the pipe and
// arrow-flow links.
#include "coll.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/foarrowflowlinkshape.h"
#include "links/fopipelinkshape.h"
#include "page/fodatamodel.h"
#include "ports/foportshape.h"
#include "ports_support.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MovePointList = std::vector<CPoint>;

// A link whose first anchor may lie along its whole path (or tracking path).
class MoveTestLink : public CFOLinkShape {
public:
    int nLineMode = 0;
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
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            (*it)->Release();
    }
    template <class T>
    T* Hold(T* p)
    {
        p->AddRef();
        m_held.push_back(p);
        return p;
    }
    CFODrawPortsShape* Owner(const CRect& rc) { return Hold(NewPortOwner(rc)); }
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

MovePointList MoveTrackPoints(CFODrawShape* p)
{
    MovePointList points;
    for (int i = 0; i < p->GetTrackPointCount(); ++i)
        points.push_back(CPoint(p->GetTrackPointArray()[i]));
    return points;
}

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
        CFODrawPortsShape* pOwner = f.Owner(CRect(-40, -20, 0, 20));
        CFOPortShape* pPort = AddPortAt(pOwner, CPoint(0, 0));
        auto* pLink = f.Link<MoveTestLink>({CPoint(0, 0), CPoint(100, 0)}, pPort);
        pLink->nLineMode = c.nLineMode;
        for (int nWhich = 0; nWhich < 3; ++nWhich)
            pLink->SetAnchor(CFODrawShape::kAnchorFirst, nWhich, c.anchor);
        if (c.bTracking) {
            pPort->SetLinkPoint(c.portTo);
            EXPECT_EQ(MoveDescribe(MoveTrackPoints(pLink)), MoveDescribe({c.portTo, CPoint(100, 0)}));
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 2), c.expected);
            EXPECT_EQ(pLink->GetAnchor(CFODrawShape::kAnchorFirst, 0), c.anchor);
        } else {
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
        CFOLinkShape* pLink = f.Link({CPoint(7, 7), CPoint(8, 8), CPoint(9, 9)});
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
        CFOLinkShape* pLink = f.Link({CPoint(0, 0), CPoint(50, 0), CPoint(50, 50)}, bAttached ? pStart : nullptr);
        EXPECT_TRUE(pLink->MoveVertex(0, 30, 30));
        EXPECT_EQ(pLink->GetPoint(0), bAttached ? CPoint(0, 0) : CPoint(30, 30));
        EXPECT_EQ(pLink->GetPoint(1), CPoint(50, 0));
    }

    // The index is clamped into the tracking points: 99 drags the last of four.
    CFOLinkShape* pFour = f.Link({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(20, 10)});
    pFour->ResetTrackPoints();
    EXPECT_TRUE(pFour->TrackVertex(99, 5, 5));
    EXPECT_EQ(MoveDescribe(MoveTrackPoints(pFour)),
              MoveDescribe({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(25, 15)}));
    EXPECT_EQ(pFour->GetPoint(3), CPoint(20, 10));
    auto* pEmpty = f.Hold(new CFOLinkShape);
    EXPECT_FALSE(pEmpty->TrackVertex(0, 5, 5));

    // A saved point exists below the tracking count only.
    const int t = pFour->GetTrackPointCount();
    CPoint pt(1, 2);
    EXPECT_FALSE(pFour->OffsetSavedPoint(t, pt, 3, 3));
    EXPECT_EQ(pt, CPoint(1, 2));
    EXPECT_TRUE(pFour->OffsetSavedPoint(t - 1, pt, 3, 3));
    EXPECT_EQ(pt, CPoint(4, 5));

    EXPECT_EQ(CFOLinkShape::SegmentLength(0, 0, 3, 4), 5);
    EXPECT_EQ(CFOLinkShape::SegmentLength(0, 0, 1, 1), 1);
}

// --- Arrow styles

TEST(LinkArrowStyles, StylesMakeNewObjectsAndOthersClearTheEnd)
{
    LinkMoveFixture f;
    CFOLinkShape* pLink = f.Link({CPoint(0, 0), CPoint(100, 0)});
    int nStored = -1;

    pLink->SetStartArrowType(5);
    ASSERT_NE(pLink->GetStartArrow(), nullptr);
    pLink->SetStartArrowType(0);
    EXPECT_EQ(pLink->GetStartArrow(), nullptr);
    pLink->GetPropInt(nStored, P_ID_STARTARROW);
    EXPECT_EQ(nStored, 0);

    pLink->SetEndArrowType(39);
    ASSERT_NE(pLink->GetEndArrow(), nullptr);
    EXPECT_STREQ(pLink->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOTArrowObject");
    pLink->SetEndArrowType(40);
    EXPECT_EQ(pLink->GetEndArrow(), nullptr);
    pLink->GetPropInt(nStored, P_ID_ENDARROW);
    EXPECT_EQ(nStored, 40);

    pLink->SetStartArrowType(12);
    pLink->SetEndArrowType(3);
    CFODrawShape* pCopy = f.Hold(pLink->Copy());
    auto* pLinkCopy = dynamic_cast<CFOLinkShape*>(pCopy);
    ASSERT_TRUE(pLinkCopy && pLinkCopy->GetStartArrow() && pLinkCopy->GetEndArrow());
    EXPECT_STREQ(pLinkCopy->GetStartArrow()->GetRuntimeClass()->m_lpszClassName, "CFOEmptyFlagArrowObject");
    EXPECT_STREQ(pLinkCopy->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOSolidArrowObject");
    EXPECT_NE(pLinkCopy->GetStartArrow(), pLink->GetStartArrow());
    EXPECT_NE(pLinkCopy->GetEndArrow(), pLink->GetEndArrow());
}

// --- Pipe links

// Notes the pen of every polyline handed to the proxy.
class PipeNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(PipeNotingProxy)
public:
    struct Band {
        int nWidth;
        COLORREF crColor;
        bool operator==(const Band&) const = default;
    };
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
    std::string s;
    for (const auto& b : bands)
        s += std::to_string(b.nWidth) + ":" + std::to_string(GetRValue(b.crColor)) + " ";
    return s;
}

TEST(PipeLink, ThePipeIsAnOutlineThenBandsShadingTowardTheBackColour)
{
    struct Case {
        const char* name;
        int nPipeWidth, nLineWidth;
        std::string expected;
    } cases[] = {
        {"defaults", 8, 1, "18:0 16:0 14:31 12:63 10:95 8:127 6:159 4:191 2:223 "},
        {"pipe width 0", 0, 1, "2:0 "},
        {"line width 0", 3, 0, "6:0 4:85 2:170 "},
    };
    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(PipeNotingProxy)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMoveFixture f;
        auto* pPipe = f.Link<CFOPipeLinkShape>({CPoint(10, 50), CPoint(190, 50)});
        if (c.nPipeWidth != 8)
            pPipe->SetPropInt(P_ID_PIPE_LINE_WIDTH, c.nPipeWidth);
        if (c.nLineWidth != 1)
            pPipe->SetPropInt(P_ID_LINE_WIDTH, c.nLineWidth);
        CRecordingDC dc(200, 100);
        PipeNotingProxy::s_bands.clear();
        pPipe->OnDraw3d(&dc);
        EXPECT_EQ(PipeDescribe(PipeNotingProxy::s_bands), c.expected);
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));

    // Drawn on an image, the centre line is the lightest row across the pipe.
    LinkMoveFixture f;
    auto* pPipe = f.Link<CFOPipeLinkShape>({CPoint(10, 50), CPoint(190, 50)});
    CImageDC image(200, 100);
    image.FillSolidRect(CRect(0, 0, 200, 100), RGB(0, 0, 0));
    pPipe->OnDraw3d(&image);
    image.Flush();
    const QImage* pImage = image.GetImage();
    int nLightest = -1;
    for (int y = 40; y <= 60; ++y)
        nLightest = std::max(nLightest, qRed(pImage->pixel(100, y)));
    EXPECT_EQ(qRed(pImage->pixel(100, 50)), nLightest);
    EXPECT_GT(nLightest, 150);
    EXPECT_LT(qRed(pImage->pixel(100, 42)), nLightest);
}

// --- Arrow-flow links

// A canvas that hands out timer ids and notes the timers stopped.
class FlowTimerCanvas : public FOCanvasHooks {
public:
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
    UINT StartShapeTimer(CFODrawShape*, UINT nElapse) override
    {
        intervals.push_back(nElapse);
        started.push_back(static_cast<UINT>(40 + started.size()));
        return started.back();
    }
    void StopShapeTimer(UINT nTimerId) override { stopped.push_back(nTimerId); }
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
};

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
        FlowTimerCanvas canvas;
        {
            LinkMoveFixture f;
            auto* pFlow = f.Link<CFOArrowFlowLinkShape>(c.path);
            pFlow->SetModel(&page);
            pFlow->SetView(&canvas);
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
                EXPECT_EQ(pFlow->GetAnimationFrame(), -1);
                pFlow->OnTimer(canvas.started[0]);
                EXPECT_EQ(pFlow->GetAnimationFrame(), 0);
            } else {
                EXPECT_EQ(pFlow->GetTimerId(), -1);
            }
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
    for (int i = 0; i < 12; ++i)
        pFlow->StepAnimation();
    EXPECT_EQ(pFlow->GetAnimationFrame(), 11);
    EXPECT_TRUE(pFlow->StepAnimation());
    EXPECT_EQ(pFlow->GetAnimationFrame(), 0);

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
        POINT a{-1, -1}, b{-1, -1};
        int nRemainder = -7, nSegment = -7;
        pFlow->FindSegmentAtDistance(pts, 3, a, b, nRemainder, c.nDistance, nSegment);
        EXPECT_EQ(nSegment, c.nSegment);
        EXPECT_EQ(nRemainder, c.nRemainder);
        EXPECT_EQ(CPoint(a), CPoint(c.a));
        EXPECT_EQ(CPoint(b), CPoint(c.b));
    }
}

}  // namespace
