// Mouse moves while a drawing tool is chosen: the armed hover, the start point of a drag, the
// outline's point with snapping to shapes, grid and axes and the Shift constraints, free-hand
// thinning, the link tool's target port and the port tool's cursors.
#include "canvas_select_support.h"

#include "geometry/founits.h"
#include "links/folinkshape.h"
#include "page/foformprops.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "wnd.h"

#include <string>
#include <vector>

namespace {

// A core on a hidden window (capture, timers) that records guide marks and port highlights.
class CreateCore : public RecordingCore {
public:
    void DrawGuideFeedback(const CPoint& pt) override { guides.push_back(pt); }
    void DrawPortHighlight(CFODrawShape* pPort) override { highlights.push_back(pPort); }
    std::vector<CPoint> guides;
    std::vector<CFODrawShape*> highlights;
};

class CanvasCreateMove : public ShapePage {
protected:
    CanvasCreateMove()
    {
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"create", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bWithGrid = FALSE;
        LayOut(core, &page, 400, 300);
        // Grid values in canvas units; only shapes snap.
        page.SetMeasureUnitValue(FO_UNIT_USER);
        page.SetZoom(FOFraction(1, 1));
        page.SetGridSize(20.0, 20.0);
        page.SetSnapSwitch(CFODataModel::kSnapHelpLines, 0);
        page.SetSnapSwitch(CFODataModel::kSnapMargins, 0);
        core.SetCanvasWnd(&wnd);
    }
    ~CanvasCreateMove() override
    {
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    CPoint Logical(CPoint pt)
    {
        core.DPtoLPPoint(&pt);
        return pt;
    }
    // The press of a drag tool at a logical point, as the press leaves it.
    void Press(int nMode, CPoint pt)
    {
        core.m_nTrackMode = nMode;
        core.m_ptTrackStart = pt;
        core.m_ptCreateAnchor = Device(pt);
        core.m_ptLastFeedback = core.m_ptCreateAnchor;
        core.m_ptMouseMove = CPoint(-1, -1);
    }
    void MoveTo(CPoint ptLogical, UINT nFlags = 0) { core.OnMouseMove(nFlags, Device(ptLogical)); }
    CFOPortShape* AddPort(CPoint pt, int nConnectType)
    {
        auto* pOwner = new CFODrawPortsShape;
        FOPPointList points;
        for (CPoint c : {CPoint(pt.x - 30, pt.y - 30), CPoint(pt.x + 30, pt.y - 30), CPoint(pt.x + 30, pt.y + 30),
                         CPoint(pt.x - 30, pt.y + 30)})
            points.Add(c);
        pOwner->CreateFromPoints(points);
        pOwner->UpdateBounds();
        page.AddShape(pOwner);
        auto* pPort = new CFOPortShape;
        pPort->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(pPort);
        pPort->SetPropInt(P_ID_PORT_CONNECT_TYPE, nConnectType);
        return pPort;
    }

    CWnd wnd;
    CreateCore core;
};

TEST_F(CanvasCreateMove, ArmedToolShowsTheSnapGuideNearAShapeAndItsCursorElsewhere)
{
    Add("a", CRect(100, 100, 200, 200));
    core.m_nTrackMode = 23;
    core.m_nCursorId = 28293;
    MoveTo(CPoint(102, 101));
    ASSERT_EQ(core.guides.size(), 1u);
    EXPECT_EQ(core.cursors.back(), 29002);
    EXPECT_TRUE(core.m_bGuideFeedbackShown);
    const CPoint ptGuide = core.guides[0];
    EXPECT_LE(std::abs(ptGuide.x - 102) + std::abs(ptGuide.y - 101), 16);
    // Off the shape: the guide is drawn once more where it was (erased), the tool cursor back.
    MoveTo(CPoint(600, 500));
    EXPECT_EQ(core.guides, (std::vector<CPoint>{ptGuide, ptGuide}));
    EXPECT_FALSE(core.m_bGuideFeedbackShown);
    EXPECT_EQ(core.cursors.back(), 28293);
    EXPECT_EQ(core.m_nTrackMode, 23);
    // Without shape snapping nothing is tried.
    core.m_bSnapToShapes = FALSE;
    MoveTo(CPoint(102, 102));
    EXPECT_EQ(core.guides.size(), 2u);
    EXPECT_EQ(core.cursors.back(), 28293);

    // From one snap point to another: the mark goes from the first to the second.
    core.m_bSnapToShapes = TRUE;
    Add("b", CRect(700, 700, 800, 800));
    core.guides.clear();
    MoveTo(CPoint(102, 101));
    MoveTo(CPoint(702, 701));
    ASSERT_EQ(core.guides.size(), 3u);
    EXPECT_EQ(core.guides[1], core.guides[0]);
    EXPECT_NE(core.guides[2], core.guides[0]);
    EXPECT_EQ(core.m_ptGuideFeedback, core.guides[2]);
    EXPECT_EQ(core.cursors.back(), 29002);
}

// Every armed tool: its cursor away from shapes (the free-line cursor for the free-hand tools),
// the snap cursor and the guide mark at a shape's snap point; the tool stays armed.
TEST_F(CanvasCreateMove, EveryArmedToolHoversWithItsCursorOrTheSnapCursor)
{
    Add("a", CRect(500, 500, 600, 600));
    core.m_nCursorId = 28293;
    for (int nArmed : {18, 23, 48, 51, 54, 57, 60, 63, 66, 73, 80, 87, 94, 97, 100, 103, 90, 92}) {
        SCOPED_TRACE(nArmed);
        core.m_nTrackMode = nArmed;
        core.cursors.clear();
        MoveTo(CPoint(300, 300 + nArmed));
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), nArmed == 90 || nArmed == 92 ? 28285 : 28293);
        MoveTo(CPoint(502, 501));
        EXPECT_EQ(core.cursors.back(), 29002);
        EXPECT_TRUE(core.m_bGuideFeedbackShown);
        MoveTo(CPoint(300, 300));
        EXPECT_FALSE(core.m_bGuideFeedbackShown);
        EXPECT_EQ(core.m_nTrackMode, nArmed);
        EXPECT_FALSE(core.HasCapture());
    }
}

// Every first-press value: the first move captures the mouse and sets the dragging value; a
// line-like end snaps onto the axis through the start; Shift squares, holds to 45 degrees from
// the press or from the last collected point; only some drags keep the auto-scroll timer.
TEST_F(CanvasCreateMove, EveryDrawingToolDragsAsItsFamilySays)
{
    enum Shift { kSquare, kFromPress, kFromLast };
    struct Case {
        int nPressed;
        Shift shift;
        bool bAxis, bKeepsScroll;
    };
    const Case cases[] = {
        {19, kSquare, false, true},    {24, kSquare, false, true},    {49, kSquare, false, true},
        {52, kSquare, false, true},    {55, kFromPress, true, true},  {58, kFromPress, true, true},
        {61, kFromPress, true, true},  {64, kFromPress, true, true},  {88, kFromPress, true, false},
        {67, kSquare, false, true},    {74, kSquare, false, true},    {81, kSquare, false, true},
        {69, kFromLast, false, true},  {71, kFromLast, false, true},  {76, kFromLast, false, true},
        {78, kFromLast, false, true},  {83, kFromLast, false, true},  {85, kFromLast, false, true},
        {95, kFromLast, false, true},  {98, kFromLast, false, true},  {101, kFromLast, false, true},
        {104, kFromLast, false, true},
    };
    core.m_nCursorId = 28293;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPressed);
        Press(c.nPressed, CPoint(300, 300));
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(CPoint(300, 300));
        if (c.shift == kFromLast)
            core.m_arClickPoints.Add(CPoint(200, 100));
        MoveTo(CPoint(400, 305));
        EXPECT_EQ(core.m_nTrackMode, c.nPressed + 1);
        EXPECT_TRUE(core.HasCapture());
        EXPECT_EQ(Logical(core.m_ptLastFeedback), c.bAxis ? CPoint(400, 300) : CPoint(400, 305));
        MoveTo(CPoint(340, 420), MK_SHIFT);
        const CPoint want = c.shift == kSquare ? CPoint(420, 420) : c.shift == kFromPress ? CPoint(300, 420)
                                                                                          : CPoint(520, 420);
        EXPECT_EQ(Logical(core.m_ptLastFeedback), want);
        BOOL bKeep = FALSE;
        ASSERT_TRUE(core.TrackCreationMove(0, Device(CPoint(350, 325)), &bKeep));
        EXPECT_EQ(bKeep != FALSE, c.bKeepsScroll);
        EXPECT_EQ(core.cursors.back(), 28293);
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasCreateMove, DragPointFollowsSnapGridAxisAndShiftInThatOrder)
{
    Add("a", CRect(510, 505, 600, 600));
    struct Case {
        const char* what;
        int nPressed;
        BOOL bGrid;
        UINT nFlags;
        CPoint to;
        CPoint outline;  // logical point of the outline after the move
    };
    const Case cases[] = {
        {"a free rectangle corner", 24, FALSE, 0, {347, 322}, {347, 322}},
        {"Shift squares from the start", 24, FALSE, MK_SHIFT, {347, 322}, {347, 347}},
        {"the grid needs Ctrl while dragging", 24, TRUE, 0, {347, 322}, {347, 322}},
        {"with Ctrl the corner goes to the grid", 24, TRUE, MK_CONTROL, {347, 322}, {340, 320}},
        {"a line end near the horizontal snaps onto it", 55, FALSE, 0, {400, 304}, {400, 300}},
        {"a line end near the diagonal snaps onto it", 55, FALSE, 0, {380, 383}, {381, 381}},
        {"a rectangle corner does not", 24, FALSE, 0, {400, 304}, {400, 304}},
        {"Shift holds a line to 45 degrees", 55, FALSE, MK_SHIFT, {400, 340}, {400, 300}},
        {"but squares a pie's first segment", 74, FALSE, MK_SHIFT, {340, 305}, {340, 340}},
        {"a snapped corner ignores the grid", 24, TRUE, MK_CONTROL, {508, 503}, {510, 505}},
        {"but Shift squares it", 24, TRUE, MK_CONTROL | MK_SHIFT, {508, 503}, {510, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.GetFormProperties()->m_bWithGrid = c.bGrid;
        Press(c.nPressed, CPoint(300, 300));
        MoveTo(c.to, c.nFlags);
        EXPECT_EQ(core.m_nTrackMode, c.nPressed + 1);
        EXPECT_EQ(Logical(core.m_ptLastFeedback), c.outline);
        EXPECT_TRUE(core.HasCapture());
        core.ReleaseMouseCapture();
        if (core.m_bGuideFeedbackShown)
            MoveTo(CPoint(10, 900));
    }
}

TEST_F(CanvasCreateMove, StartPointGoesToAShapeOrElseTheGridOnTheFirstMove)
{
    Add("a", CRect(500, 500, 600, 600));
    Add("b", CRect(705, 705, 805, 805));  // off the grid
    struct Case {
        const char* what;
        int nPressed;
        BOOL bGrid;
        CPoint press;
        CPoint start;
        BOOL bLimited = FALSE;  // drawing held to the page
    };
    const Case cases[] = {
        {"rectangle on the grid", 24, TRUE, {307, 312}, {300, 320}},
        {"rectangle without the grid", 24, FALSE, {307, 312}, {307, 312}},
        {"rectangle onto a shape, not the grid", 24, TRUE, {502, 503}, {500, 500}},
        {"line onto a shape", 55, TRUE, {502, 503}, {500, 500}},
        {"line on the grid", 55, TRUE, {307, 312}, {300, 320}},
        // Too far from the shape's edge for a snap; its grid point is near enough.
        {"line: no shape near, so the grid", 55, TRUE, {717, 691}, {720, 700}},
        {"three-click arc: the grid point, then onto the shape", 67, TRUE, {717, 691}, {720, 705}},
        {"an ellipse started off the page starts on its edge", 19, FALSE, {-50, 1200}, {0, 1000}, TRUE},
        {"a line too", 55, FALSE, {-50, 1200}, {0, 1000}, TRUE},
        {"a chord's first segment too", 81, FALSE, {1300, -20}, {1000, 0}, TRUE},
        {"not while drawing may leave the page", 24, FALSE, {-50, 1200}, {-50, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.GetFormProperties()->m_bWithGrid = c.bGrid;
        core.limited = c.bLimited;
        Press(c.nPressed, c.press);
        MoveTo(CPoint(c.press.x + 60, c.press.y + 70));
        EXPECT_EQ(core.m_ptTrackStart, c.start);
        EXPECT_EQ(core.m_ptCreateAnchor, Device(c.start));
        core.ReleaseMouseCapture();
        MoveTo(CPoint(10, 900));
    }
}

TEST_F(CanvasCreateMove, ClickToolsLoseThePressOutlineAndStartAtTheSnappedPoint)
{
    page.GetFormProperties()->m_bWithGrid = TRUE;
    core.m_nTrackMode = 94;
    core.OnLButtonDown(0, Device(CPoint(307, 312)));
    ASSERT_EQ(core.m_nTrackMode, 95);
    ASSERT_EQ(core.m_arClickPoints.GetSize(), 1);
    MoveTo(CPoint(380, 330));
    EXPECT_EQ(core.m_nTrackMode, 96);
    EXPECT_EQ(core.m_ptTrackStart, CPoint(300, 320));
    EXPECT_EQ(core.m_arClickPoints[0], CPoint(300, 320));
    EXPECT_EQ(Logical(core.m_ptLastFeedback), CPoint(380, 330));
    // Shift holds the segment to 45 degrees from the last collected point.
    MoveTo(CPoint(390, 335), MK_SHIFT);
    EXPECT_EQ(Logical(core.m_ptLastFeedback), CPoint(390, 320));
    core.ReleaseMouseCapture();

    // So do the second and third points of the arc, the pie and the chord.
    page.GetFormProperties()->m_bWithGrid = FALSE;
    for (int nPressed : {69, 71, 76, 78, 83, 85}) {
        SCOPED_TRACE(nPressed);
        Press(nPressed, CPoint(300, 300));
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(CPoint(100, 100));
        core.m_arClickPoints.Add(CPoint(100, 400));
        MoveTo(CPoint(400, 410), MK_SHIFT);
        EXPECT_EQ(core.m_nTrackMode, nPressed + 1);
        EXPECT_EQ(Logical(core.m_ptLastFeedback), CPoint(400, 400));
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasCreateMove, FreeHandLinesSkipPointsNearCollectedOnes)
{
    core.m_bSnapToShapes = FALSE;
    core.m_nTrackMode = 90;
    core.OnLButtonDown(0, Device(CPoint(300, 300)));
    ASSERT_EQ(core.m_nTrackMode, 91);
    ASSERT_TRUE(core.HasCapture());
    struct Step {
        CPoint to;
        int nPoints;
    };
    const Step steps[] = {
        {{302, 303}, 1},  // within 4 of the first point
        {{305, 300}, 2},  // 5 away from every point
        {{301, 299}, 2},  // back near the first
        {{296, 296}, 2},  // the left and top edges of the square belong to it
        {{295, 296}, 3},
        {{309, 300}, 4},  // the right edge does not
        {{308, 303}, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.to.x << ", " << s.to.y);
        MoveTo(s.to);
        EXPECT_EQ(core.m_arClickPoints.GetSize(), s.nPoints);
        EXPECT_EQ(core.m_ptFeedback2, Device(s.to));
    }
    EXPECT_EQ(core.m_arClickPoints[1], CPoint(305, 300));
    // Shift holds the new point to 45 degrees from the last collected one.
    MoveTo(CPoint(340, 310), MK_SHIFT);
    ASSERT_EQ(core.m_arClickPoints.GetSize(), 5);
    EXPECT_EQ(core.m_arClickPoints[4], CPoint(340, 300));
    EXPECT_EQ(core.m_ptFeedback2, Device(CPoint(340, 300)));
    // A point that snaps to a shape is collected where it snapped; with the grid shown and
    // Ctrl held, the grid point.
    Add("a", CRect(500, 500, 600, 600));
    core.m_bSnapToShapes = TRUE;
    MoveTo(CPoint(502, 503));
    ASSERT_EQ(core.m_arClickPoints.GetSize(), 6);
    EXPECT_EQ(core.m_arClickPoints[5], CPoint(500, 500));
    EXPECT_EQ(core.m_ptFeedback2, Device(CPoint(500, 500)));
    EXPECT_EQ(core.cursors.back(), 29002);
    page.GetFormProperties()->m_bWithGrid = TRUE;
    MoveTo(CPoint(347, 322), MK_CONTROL);
    ASSERT_EQ(core.m_arClickPoints.GetSize(), 7);
    EXPECT_EQ(core.m_arClickPoints[6], CPoint(340, 320));
    EXPECT_EQ(core.cursors.back(), 28285);
    MoveTo(CPoint(387, 362));
    ASSERT_EQ(core.m_arClickPoints.GetSize(), 8);
    EXPECT_EQ(core.m_arClickPoints[7], CPoint(387, 362));
    // Without the capture the moves are ignored.
    core.ReleaseMouseCapture();
    MoveTo(CPoint(400, 400));
    EXPECT_EQ(core.m_arClickPoints.GetSize(), 8);
}

TEST_F(CanvasCreateMove, LinkToolHighlightsOnlyPortsThatTakeTheLink)
{
    CFOPortShape* pFree = AddPort(CPoint(200, 200), 0);
    CFOPortShape* pOther = AddPort(CPoint(500, 200), 1);
    AddPort(CPoint(200, 500), 2);  // out only
    CFOPortShape* pFull = AddPort(CPoint(500, 500), 0);
    pFull->SetPropInt(P_ID_PORT_CONNECT_NUMBER, 0);
    core.m_bSnapToShapes = FALSE;
    core.m_nCursorId = 28510;
    // Without a tool shape the link modes do nothing.
    core.m_nTrackMode = 109;
    MoveTo(CPoint(201, 201));
    EXPECT_TRUE(core.highlights.empty());
    EXPECT_TRUE(core.cursors.empty());

    core.m_pToolShape = new TaggedShape("link tool", CRect(0, 0, 10, 10));
    core.m_pToolShape->AddRef();
    struct Step {
        CPoint to;
        std::vector<CFODrawShape*> drawn;  // highlights drawn by this move, in order
        int nCursor;
        CFODrawShape* pPending;
    };
    const Step steps[] = {
        {{202, 201}, {pFree}, 29191, pFree},
        {{203, 202}, {}, 29191, pFree},                 // the same port: nothing redrawn
        {{501, 201}, {pFree, pOther}, 29191, pOther},   // the highlight moves
        {{201, 501}, {pOther}, 28510, nullptr},         // out only
        {{501, 501}, {}, 28510, nullptr},               // no room for another link
        {{350, 350}, {}, 28510, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.to.x << ", " << s.to.y);
        core.highlights.clear();
        MoveTo(s.to);
        EXPECT_EQ(core.highlights, s.drawn);
        EXPECT_EQ(core.cursors.back(), s.nCursor);
        EXPECT_EQ(core.m_pLinkPending, s.pPending);
    }
    // While drawing, the outline ends on the port; Shift changes nothing.
    core.m_nTrackMode = 111;
    core.m_arClickPoints.RemoveAll();
    core.m_arClickPoints.Add(CPoint(100, 100));
    core.m_ptLastFeedback = Device(CPoint(100, 100));
    MoveTo(CPoint(201, 202), MK_SHIFT);
    EXPECT_EQ(core.m_pLinkPending, pFree);
    EXPECT_EQ(core.m_ptLastFeedback, Device(CPoint(200, 200))) << "the outline ends on the port";
    // Constrained with two points collected: the last one moves for a straight run into the port.
    core.m_bForceConstrain = TRUE;
    core.m_arClickPoints.Add(CPoint(480, 150));
    MoveTo(CPoint(501, 201));
    EXPECT_EQ(core.m_pLinkPending, pOther);
    EXPECT_EQ(core.m_arClickPoints[1], CPoint(500, 150));
    core.m_bForceConstrain = FALSE;
    // A start port already linked to the port under the mouse does not take it again.
    auto* pLink = new CFOLinkShape;
    const POINT ends[2] = {pFree->GetPortPoint(), pOther->GetPortPoint()};
    pLink->SetPointsAndPorts(ends, 2, nullptr, nullptr);
    page.AddShape(pLink);
    pLink->SetStartPort(pFree);
    pFree->AddLink(pLink);
    pLink->SetEndPort(pOther);
    pOther->AddLink(pLink);
    core.m_pLinkStartShape = pFree;
    MoveTo(CPoint(350, 350));
    MoveTo(CPoint(501, 201));
    EXPECT_EQ(core.m_pLinkPending, nullptr);
    EXPECT_EQ(core.cursors.back(), 28510);
    core.m_pLinkStartShape = pOther;  // the link runs the other way
    MoveTo(CPoint(201, 201));
    EXPECT_EQ(core.m_pLinkPending, pFree);
    core.m_pLinkStartShape = nullptr;
    core.m_pToolShape->Release();
    core.m_pToolShape = nullptr;
}

// Away from ports the link's end snaps to shapes, else with Ctrl to the grid; a port is looked
// for farther while the link has no corner point yet (30 hit widths, then 20 pixels' worth).
TEST_F(CanvasCreateMove, LinkEndAwayFromPortsSnapsAndPortsAreSoughtNearerOnceItHasCorners)
{
    Add("a", CRect(500, 500, 600, 600));
    CFOPortShape* pPort = AddPort(CPoint(200, 200), 0);
    page.GetFormProperties()->m_bWithGrid = TRUE;
    core.m_nCursorId = 28510;
    core.m_pToolShape = new TaggedShape("link tool", CRect(0, 0, 10, 10));
    core.m_pToolShape->AddRef();
    core.m_nTrackMode = 111;
    struct Step {
        const char* what;
        int nCollected;
        CPoint to;
        UINT nFlags;
        CPoint outline;  // logical end of the outline
        int nCursor;
        CFODrawShape* pPending;
    };
    ASSERT_EQ(page.GetHitWidth(), 8);
    const Step steps[] = {
        {"onto a shape", 1, {502, 503}, 0, {500, 500}, 29002, nullptr},
        {"with Ctrl onto the grid", 1, {347, 322}, MK_CONTROL, {340, 320}, 28510, nullptr},
        {"without Ctrl where the mouse is", 1, {347, 325}, 0, {347, 325}, 28510, nullptr},
        {"a port 110 away, no corner yet", 1, {310, 200}, 0, {200, 200}, 29191, pPort},
        {"a port 110 away, one corner", 2, {310, 200}, 0, {310, 200}, 28510, nullptr},
        {"a port 70 away, one corner", 2, {270, 200}, 0, {200, 200}, 29191, pPort},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        core.m_arClickPoints.RemoveAll();
        for (int i = 0; i < s.nCollected; ++i)
            core.m_arClickPoints.Add(CPoint(100 + i, 100));
        core.m_ptLastFeedback = Device(CPoint(100, 100));
        MoveTo(CPoint(900, 100));
        MoveTo(s.to, s.nFlags);
        EXPECT_EQ(Logical(core.m_ptLastFeedback), s.outline);
        EXPECT_EQ(core.cursors.back(), s.nCursor);
        EXPECT_EQ(core.m_pLinkPending, s.pPending);
    }
    core.m_pToolShape->Release();
    core.m_pToolShape = nullptr;
}

TEST_F(CanvasCreateMove, PortToolShowsThePortCursorOrWithCtrlTheToolCursor)
{
    AddPort(CPoint(200, 200), 0);
    core.m_bSnapToShapes = FALSE;
    core.m_nCursorId = 29001;
    core.m_nTrackMode = 46;
    MoveTo(CPoint(200, 201));
    EXPECT_EQ(core.cursors.back(), 28230);
    core.cursors.clear();
    MoveTo(CPoint(600, 600));
    EXPECT_TRUE(core.cursors.empty()) << "away from ports the cursor stays";
    MoveTo(CPoint(201, 200), MK_CONTROL);
    EXPECT_EQ(core.cursors.back(), 29001);
    // With Ctrl near a snap point of a shape: the snap cursor.
    Add("a", CRect(500, 500, 600, 600));
    core.m_bSnapToShapes = TRUE;
    MoveTo(CPoint(502, 503), MK_CONTROL);
    EXPECT_EQ(core.cursors.back(), 29002);
    EXPECT_TRUE(core.m_bGuideFeedbackShown);
}

TEST_F(CanvasCreateMove, OnlyTheDragsThatAskKeepTheAutoScrollTimer)
{
    struct Case {
        int nPressed;
        bool bKeeps;
    };
    for (const Case& c : {Case{55, true}, Case{88, false}, Case{24, true}, Case{19, true}}) {
        SCOPED_TRACE(c.nPressed);
        Press(c.nPressed, CPoint(300, 300));
        core.OnMouseMove(0, Device(CPoint(340, 340)));
        BOOL bKeep = FALSE;
        ASSERT_TRUE(core.TrackCreationMove(0, Device(CPoint(350, 345)), &bKeep));
        EXPECT_EQ(bKeep != FALSE, c.bKeeps);
        core.ReleaseMouseCapture();
    }
}

}  // namespace
