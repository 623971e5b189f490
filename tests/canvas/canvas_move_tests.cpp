// Moving shapes on the canvas: the grid snap, the move drag's offsets and container highlight,
// the recorded move (link ends connected to ports, shapes dropped into sub-graphs, one undo
// step each), and the mouse-move dispatch with its auto-scroll timer and listeners.
#include "canvas_select_support.h"

#include "action/foactionhistory.h"
#include "action/foaddremoveaction.h"
#include "forms/foeditboxshape.h"
#include "grid/fogridshape.h"
#include "links/folinkshape.h"
#include "page/foformprops.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"
#include "geometry/founits.h"
#include "wnd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A sub-graph as the canvas sees it: a composite with an expand button.
class MoveSubGraph : public CFOCompositeShape, public FOSubGraphOps {
public:
    CFODrawShape* ToggleButtonAtPoint(const CPoint&, UINT) override { return nullptr; }
};

// A core on a hidden window (for the timers) that counts the auto-scroll stops and logs the
// run-mode hover hook.
class MoveCore : public RecordingCore {
public:
    void OnAutoScrollStop() override { ++stops; }
    void NotifyHoverShape(CFODrawShape*) override { log.push_back("notify"); }
    CPoint ScrollByOffset(int dx, int dy) override
    {
        scrolls.push_back(CSize(dx, dy));
        return RecordingCore::ScrollByOffset(dx, dy);
    }
    int stops = 0;
    std::vector<CSize> scrolls;
    std::vector<std::string> log;
};

// A form control that logs, into its core's log, what the run-mode hover tells it.
class HoverForm : public CFOPEFormBaseShape {
public:
    HoverForm(std::string name, std::vector<std::string>* pLog) : m_name(std::move(name)), m_pLog(pLog) {}
    void OnMouseExit(UINT nFlags, const CPoint& pt) override
    {
        m_pLog->push_back("exit " + m_name);
        CFOPEFormBaseShape::OnMouseExit(nFlags, pt);
    }
    void OnMouseMove(UINT nFlags, const CPoint& pt) override
    {
        m_pLog->push_back("move " + m_name);
        CFOPEFormBaseShape::OnMouseMove(nFlags, pt);
    }

private:
    std::string m_name;
    std::vector<std::string>* m_pLog;
};

// A listener that records the moves it is offered and answers as told.
class MoveListener : public FOCanvasListener {
public:
    MoveListener(const void* pOwner, BOOL bAnswer, std::vector<std::string>* pLog, std::string name)
        : FOCanvasListener(pOwner), m_bAnswer(bAnswer), m_pLog(pLog), m_name(std::move(name))
    {
    }
    BOOL OnMouseMove(CFOViewCore*, UINT, const CPoint&) override
    {
        m_pLog->push_back(m_name);
        return m_bAnswer;
    }

private:
    BOOL m_bAnswer;
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// A grid that counts the moves it is handed and tells when it is deleted.
class HeldGrid : public CFOGridShape {
public:
    explicit HeldGrid(int* pnLive) : m_pnLive(pnLive) { ++*m_pnLive; }
    ~HeldGrid() override { --*m_pnLive; }
    void OnMouseMove(UINT nFlags, const CPoint& pt) override
    {
        ++moves;
        CFOGridShape::OnMouseMove(nFlags, pt);
    }
    int moves = 0;

private:
    int* m_pnLive;
};

class CanvasMove : public ShapePage {
protected:
    CanvasMove()
    {
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"move", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bWithGrid = FALSE;
        core.m_bSnapToShapes = FALSE;
        LayOut(core, &page, 400, 300);
        // Grid values in canvas units.
        page.SetMeasureUnitValue(FO_UNIT_USER);
        page.SetZoom(FOFraction(1, 1));
        core.SetCanvasWnd(&wnd);
    }
    ~CanvasMove() override { core.SetCanvasWnd(nullptr); }
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    // The move drag of the shapes from the logical point, as the first move sets it up.
    void StartMove(std::initializer_list<CFODrawShape*> shapes, CPoint ptStart)
    {
        core.m_listTrackShapes.RemoveAll();
        for (CFODrawShape* p : shapes)
            core.m_listTrackShapes.AddTail(p);
        core.PrepareActors(&core.m_listTrackShapes);
        core.m_sizeTrackOffset = CSize(0, 0);
        core.m_ptTrackStart = ptStart;
    }
    CFODrawPortsShape* AddOwner(const CRect& rc)
    {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        for (CPoint pt : {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)})
            points.Add(pt);
        p->CreateFromPoints(points);
        p->UpdateBounds();
        page.AddShape(p);
        return p;
    }
    MoveSubGraph* AddSubGraph(const CRect& rc, CFOCompositeShape* pInto = nullptr)
    {
        auto* pSub = new MoveSubGraph;
        pSub->AddChild(new TaggedShape("inner", rc));
        pSub->RecalcFrameFromChildren();
        pSub->UpdateBounds();
        if (pInto) {
            pInto->AddChild(pSub);
            pInto->RecalcFrameFromChildren();
            pInto->UpdateBounds();
        } else {
            page.AddShape(pSub);
        }
        return pSub;
    }

    // An in-front-of pick begun for a new shape "a", the mouse over a second shape "c" that
    // `live` counts: c, which the pick has taken as its target.
    TaggedShape* PickTargetOfInFrontOf(TaggedShape** ppA)
    {
        TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
        auto* c = new TaggedShape("c", CRect(300, 100, 400, 150), &live);
        EXPECT_TRUE(Do(new CFOAddCompAction(&page, c)));
        core.AddToSelection(a);
        const UINT nInFrontOf = 41219;
        EXPECT_TRUE(core.OnOrderCommand(nInFrontOf));
        core.OnMouseMove(0, Device(CPoint(350, 120)));
        if (ppA)
            *ppA = a;
        return c;
    }
    // A grid clicked in run mode, which keeps the mouse after the release (`nGrids` counts it).
    HeldGrid* RunModeGridWithTheMouse(int* pnGrids)
    {
        FORegisterGridShapes();
        auto* pGrid = new HeldGrid(pnGrids);
        pGrid->CreateGrid(CRect(300, 200, 380, 260), 2, 2, CString());
        pGrid->SetCellsEditable(FALSE);
        page.AddShape(pGrid);
        const UINT nDesignMode = 41122;
        EXPECT_TRUE(core.OnToolCommand(nDesignMode));
        const CPoint ptCell = Device(CPoint(320, 220));
        core.OnMouseMove(0, ptCell);
        core.OnLButtonDown(0, ptCell);
        core.OnLButtonUp(0, ptCell);
        return pGrid;
    }

    CWnd wnd;
    MoveCore core;
};

TEST_F(CanvasMove, GridSnapRoundsHalvesAwayFromTheOriginOfTheCanvas)
{
    struct Case {
        CPoint origin;
        double step;
        CPoint in, out;
    };
    const Case cases[] = {
        {{10, 10}, 20.0, {39, 41}, {30, 50}},
        {{0, 0}, 2.0, {-1, -1}, {-2, -2}},
        {{0, 0}, 2.0, {3, 5}, {4, 6}},
        {{10, 10}, 20.0, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        page.SetCanvasSize(CRect(c.origin.x, c.origin.y, c.origin.x + 1000, c.origin.y + 1000));
        page.SetGridSize(c.step, c.step);
        POINT out{};
        core.SnapPointToGrid(&out, c.in.x, c.in.y);
        EXPECT_EQ(CPoint(out), c.out) << c.in.x << "," << c.in.y;
    }
    page.GetFormProperties()->m_bSnapToGrid = FALSE;
    POINT out{};
    core.SnapPointToGrid(&out, 39, 41);
    EXPECT_EQ(CPoint(out), CPoint(39, 41));
}

// A page whose vertical pixels are half as high as its horizontal ones.
class TallPixelPage : public CFODataModel {
public:
    using CFODataModel::ConvertToPixelsX;
    void ConvertToPixelsX(int nUnit, double& dValue, int nAxis) override
    {
        CFODataModel::ConvertToPixelsX(nUnit, dValue, nAxis);
        if (nAxis == 1)
            dValue *= 2.0;
    }
};

TEST(CanvasGridSnap, EachSpacingIsConvertedOnItsOwnAxis)
{
    TallPixelPage tall;
    tall.SetCanvasSize(CRect(0, 0, 1000, 1000));
    tall.GetFormProperties()->m_bSnapToGrid = TRUE;
    // In points: 10 and 16 pixels at 96 an inch, the vertical one 32 on this page.
    tall.SetGridSize(7.5, 12.0);
    RecordingCore grid;
    LayOut(grid, &tall, 800, 600);
    struct Case {
        CPoint in, out;  // x on a 10 grid, y on a 32 grid
    };
    const Case cases[] = {
        {{14, 40}, {10, 32}},
        {{27, 50}, {30, 64}},
        {{35, 16}, {40, 32}},
        {{-5, -15}, {-10, 0}},
    };
    for (const Case& c : cases) {
        POINT out{};
        grid.SnapPointToGrid(&out, c.in.x, c.in.y);
        EXPECT_EQ(CPoint(out), c.out) << c.in.x << "," << c.in.y;
    }
    grid.AttachModel(nullptr);
}

TEST_F(CanvasMove, MoveDragSnapsToTheGridOnlyWithBothGridOptionsAndKeepsShiftOnAnAxis)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    page.SetGridSize(20.0, 20.0);
    struct Case {
        BOOL bWithGrid, bSnap;
        UINT nFlags;
        CPoint to;
        CSize offset;
    };
    const Case cases[] = {
        {TRUE, TRUE, 0, {118, 113}, {20, 0}},
        {FALSE, TRUE, 0, {118, 113}, {13, 8}},
        {TRUE, FALSE, 0, {118, 113}, {13, 8}},
        {FALSE, FALSE, MK_SHIFT, {125, 107}, {20, 0}},
        {FALSE, FALSE, MK_SHIFT, {104, 125}, {0, 20}},
    };
    for (const Case& c : cases) {
        page.GetFormProperties()->m_bWithGrid = c.bWithGrid;
        page.GetFormProperties()->m_bSnapToGrid = c.bSnap;
        StartMove({a}, CPoint(105, 105));
        const CPoint d = Device(c.to);
        core.TrackMoveSelection(c.nFlags, d.x, d.y);
        EXPECT_EQ(core.m_sizeTrackOffset, c.offset) << c.to.x << "," << c.to.y;
        EXPECT_EQ(core.cursors.back(), 28230);
    }
}

// With shape snapping the ghosts take the offset that lines them up with a neighbour, the guide
// shows and the snap cursor with it; away from every neighbour the guide goes. A drag from outside
// keeps no Shift-like constraint.
TEST_F(CanvasMove, MoveDragSnapsToOtherShapesAndADragFromOutsideIsNotConstrained)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    Add("b", CRect(300, 100, 350, 150));
    core.m_listSelected.AddTail(a);
    struct Case {
        const char* name;
        BOOL bSnapToShapes, bConstrain;
        bool bDataDrag;
        CPoint to;
        CSize offset;
        int nCursor;  // of a move drag; the drag from outside sets none of its own
        bool bGuide;
    };
    const Case cases[] = {
        {"three short of the neighbour", TRUE, FALSE, false, {252, 105}, {150, 0}, 29002, true},
        {"away from every shape (the guide of the row above goes)", TRUE, FALSE, false, {205, 405}, {100, 300}, 28230, false},
        {"snapping off", FALSE, FALSE, false, {252, 105}, {147, 0}, 28230, false},
        {"constrained move", FALSE, TRUE, false, {125, 107}, {20, 0}, 28230, false},
        {"constrained drag from outside", FALSE, TRUE, true, {125, 107}, {20, 2}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_bSnapToShapes = c.bSnapToShapes;
        core.m_bForceConstrain = c.bConstrain;
        StartMove({a}, CPoint(105, 105));
        const CPoint d = Device(c.to);
        if (c.bDataDrag) {
            core.TrackDataDragOver(d.x, d.y);
        } else {
            core.TrackMoveSelection(0, d.x, d.y);
            EXPECT_EQ(core.cursors.back(), c.nCursor);
        }
        EXPECT_EQ(core.m_sizeTrackOffset, c.offset);
        EXPECT_EQ(core.m_bGuideFeedbackShown != FALSE, c.bGuide);
    }
    core.m_bForceConstrain = FALSE;
}

TEST_F(CanvasMove, SingleLinkLandingOnAPortConnectsInOneUndoStep)
{
    // Connect type 1 takes only link ends, 2 only link starts. The link's other end lies free
    // elsewhere, or is on the port already, or is free and lands on the port as well, or is on a
    // second port that another link already joins to the port the same way: a link from a port
    // back to itself, or a second link between two ports, is never made.
    enum Other { kElsewhere, kOnThePort, kLandsToo, kOnALinkedPort };
    struct Case {
        bool bEnd;  // the link's end lands on the port, else its start
        int nConnectType;
        Other other;
        bool bConnected;
    };
    const Case cases[] = {{false, 0, kElsewhere, true}, {false, 2, kElsewhere, true}, {false, 1, kElsewhere, false},
                          {true, 0, kElsewhere, true},  {true, 1, kElsewhere, true},  {true, 2, kElsewhere, false},
                          {true, 0, kOnThePort, false}, {false, 0, kOnThePort, false}, {true, 0, kLandsToo, false},
                          {true, 0, kOnALinkedPort, false}, {false, 0, kOnALinkedPort, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bEnd ? "end" : "start") << " on type " << c.nConnectType << ", other "
                                        << c.other);
        CFODrawPortsShape* pOwner = AddOwner(CRect(280, 280, 320, 320));
        auto* pPort = new CFOPortShape;
        pPort->Init(300, 300, pOwner);
        pOwner->AddPort(pPort);
        pPort->SetPropInt(P_ID_PORT_CONNECT_TYPE, c.nConnectType);
        auto* pLink = new CFOLinkShape;
        const int nOn = c.bEnd ? 1 : 0, nOff = 1 - nOn;
        POINT pts[2];
        pts[nOn] = {98, 101};
        pts[nOff] = c.other == kOnThePort ? POINT{300, 300} : c.other == kLandsToo ? POINT{101, 98} : POINT{60, 200};
        pLink->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        page.AddShape(pLink);
        if (c.other == kOnThePort) {
            if (c.bEnd)
                pLink->SetStartPort(pPort);
            else
                pLink->SetEndPort(pPort);
            pPort->AddLink(pLink);
        }
        CFODrawPortsShape* pOwnerQ = nullptr;
        CFOPortShape* pQ = nullptr;
        CFOLinkShape* pOld = nullptr;
        if (c.other == kOnALinkedPort) {
            pOwnerQ = AddOwner(CRect(40, 180, 80, 220));
            pQ = new CFOPortShape;
            pQ->Init(60, 200, pOwnerQ);
            pOwnerQ->AddPort(pQ);
            // The link this one would repeat, in its direction.
            pOld = new CFOLinkShape;
            CFOPortShape* pFrom = c.bEnd ? pQ : pPort;
            CFOPortShape* pTo = c.bEnd ? pPort : pQ;
            const POINT old[2] = {pFrom->GetPortPoint(), pTo->GetPortPoint()};
            pOld->SetPointsAndPorts(old, 2, pFrom, pTo);
            page.AddShape(pOld);
            pQ->AddLink(pOld);
            pPort->AddLink(pOld);
            if (c.bEnd)
                pLink->SetStartPort(pQ);
            else
                pLink->SetEndPort(pQ);
            pQ->AddLink(pLink);
        }
        const bool bOtherOnPort = c.other == kOnThePort || c.other == kOnALinkedPort;
        const CPoint ptOffBefore = pLink->GetPoint(nOff);
        CFOCompList list;
        list.AddTail(pLink);
        auto portOf = [&] { return c.bEnd ? pLink->GetEndPort() : pLink->GetStartPort(); };
        auto otherPortOf = [&] { return c.bEnd ? pLink->GetStartPort() : pLink->GetEndPort(); };
        CFODrawShape* pOtherBefore = otherPortOf();

        CFOBaseAction* pAction = core.MoveShapesBy(&list, 200, 200);
        EXPECT_EQ(portOf() == pPort, c.bConnected);
        EXPECT_EQ(otherPortOf(), pOtherBefore);
        EXPECT_EQ(pAction == nullptr, c.bConnected) << "a connection goes into a macro";
        EXPECT_EQ(pLink->GetPoint(nOn), c.bConnected ? CPoint(300, 300) : CPoint(298, 301));
        if (!bOtherOnPort)
            EXPECT_EQ(pLink->GetPoint(nOff), ptOffBefore + CPoint(200, 200));
        EXPECT_EQ(pPort->HasLink(pLink), c.bConnected || c.other == kOnThePort);
        // One undo puts everything back.
        History().UndoAction();
        EXPECT_FALSE(History().CanUndo());
        EXPECT_EQ(portOf(), nullptr);
        EXPECT_EQ(otherPortOf(), pOtherBefore);
        EXPECT_EQ(pLink->GetPoint(nOn), CPoint(98, 101));
        EXPECT_EQ(pLink->GetPoint(nOff), ptOffBefore);
        if (pOtherBefore) {
            pPort->RemoveLink(pLink);
            pLink->SetStartPort(nullptr);
            pLink->SetEndPort(nullptr);
        }
        if (pOld) {
            pQ->RemoveLink(pLink);
            pQ->RemoveLink(pOld);
            pPort->RemoveLink(pOld);
            pOld->SetStartPort(nullptr);
            pOld->SetEndPort(nullptr);
            page.RemoveShape(pOld);
            page.RemoveShape(pOwnerQ);
        }
        page.RemoveShape(pLink);
        page.RemoveShape(pOwner);
    }
}

// A plain move is one recorded step that marks the page changed; no offset records nothing; the
// port tool stays armed after it.
TEST_F(CanvasMove, PlainMoveIsOneStepAndKeepsThePortTool)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    CFOCompList list;
    list.AddTail(a);
    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(core.MoveShapesBy(&list, 0, 0), nullptr);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(page.IsModified());
    struct Case {
        int nModeBefore;
        int nModeAfter;
        BOOL bConstrainAfter;
    };
    for (const Case& c : {Case{0, 0, TRUE}, Case{47, 47, FALSE}}) {
        SCOPED_TRACE(c.nModeBefore);
        core.m_nTrackMode = c.nModeBefore;
        core.m_bForceConstrain = TRUE;
        core.m_nCursorId = 0;
        EXPECT_NE(core.MoveShapesBy(&list, 10, 5), nullptr);
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(BoundsOf(a), Bounds(110, 105, 160, 155));
        EXPECT_EQ(core.m_nTrackMode, c.nModeAfter);
        EXPECT_EQ(core.m_bForceConstrain, c.bConstrainAfter);
        EXPECT_EQ(core.m_nCursorId, c.nModeBefore == 47 ? 29001 : 0);
        History().UndoAction();
        EXPECT_FALSE(History().CanUndo());
        EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 150, 150));
    }
    core.m_nTrackMode = 0;
    core.m_bForceConstrain = FALSE;
}

TEST_F(CanvasMove, ShapeDroppedOnASubGraphIsHighlightedAndMovedInOneMacro)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    MoveSubGraph* pSub = AddSubGraph(CRect(400, 400, 700, 700));
    StartMove({a}, CPoint(125, 125));
    CPoint d = Device(CPoint(525, 525));
    core.TrackMoveSelection(0, d.x, d.y);
    EXPECT_TRUE(core.m_bContainerMarkShown);
    EXPECT_EQ(Bounds(core.m_rcContainerMark), Bounds(400, 400, 700, 700));
    // Off the sub-graph again, the highlight goes.
    d = Device(CPoint(135, 135));
    core.TrackMoveSelection(0, d.x, d.y);
    EXPECT_FALSE(core.m_bContainerMarkShown);

    CFOCompList list;
    list.AddTail(a);
    EXPECT_EQ(core.MoveShapesBy(&list, 400, 400), nullptr);
    EXPECT_EQ(a->GetParentShape(), pSub);
    EXPECT_TRUE(pSub->ContainsChild(a));
    EXPECT_FALSE(page.ContainsShape(a));
    EXPECT_EQ(BoundsOf(a), Bounds(500, 500, 550, 550));
    History().UndoAction();
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(page.ContainsShape(a));
    EXPECT_FALSE(pSub->ContainsChild(a));
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 150, 150));
}

// A shape dragged about inside the sub-graph it lies in: no highlight; over a sub-graph nested
// in its own, that one lights up.
TEST_F(CanvasMove, ShapeMovedInsideItsOwnSubGraphHighlightsOnlyANestedOne)
{
    MoveSubGraph* pSub = AddSubGraph(CRect(100, 100, 700, 700));
    MoveSubGraph* pNested = AddSubGraph(CRect(400, 400, 650, 650), pSub);
    auto* a = new TaggedShape("a", CRect(120, 120, 170, 170));
    pSub->AddChild(a);
    a->SetParentShape(pSub);
    const struct {
        CPoint to;
        bool bShown;
    } cases[] = {{CPoint(200, 200), false}, {CPoint(525, 525), true}, {CPoint(300, 150), false}};
    StartMove({a}, CPoint(145, 145));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.x);
        const CPoint d = Device(c.to);
        core.TrackMoveSelection(0, d.x, d.y);
        EXPECT_EQ(core.m_bContainerMarkShown != FALSE, c.bShown);
        if (c.bShown)
            EXPECT_EQ(Bounds(core.m_rcContainerMark), BoundsOf(pNested));
    }
    core.EraseContainerMark();
}

TEST_F(CanvasMove, ShapeLeavingItsSubGraphGoesBackToThePageInOneStep)
{
    MoveSubGraph* pSub = AddSubGraph(CRect(400, 400, 700, 700));
    auto* a = new TaggedShape("a", CRect(420, 420, 470, 470));
    pSub->AddChild(a);
    CFOCompList list;
    list.AddTail(a);
    EXPECT_EQ(core.MoveShapesBy(&list, -300, -300), nullptr);
    EXPECT_TRUE(page.ContainsShape(a));
    EXPECT_FALSE(pSub->ContainsChild(a));
    EXPECT_EQ(BoundsOf(a), Bounds(120, 120, 170, 170));
    History().UndoAction();
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(pSub->ContainsChild(a));
    EXPECT_EQ(BoundsOf(a), Bounds(420, 420, 470, 470));
}

// A shape inside a sub-graph: moved a little it stays there; dropped onto another sub-graph it
// changes container in one undo step.
TEST_F(CanvasMove, ShapeInASubGraphStaysOrMovesToAnotherInOneStep)
{
    MoveSubGraph* pFrom = AddSubGraph(CRect(100, 100, 300, 300));
    MoveSubGraph* pTo = AddSubGraph(CRect(500, 100, 800, 400));
    auto* a = new TaggedShape("a", CRect(120, 120, 170, 170));
    pFrom->AddChild(a);
    a->SetParentShape(pFrom);
    CFOCompList list;
    list.AddTail(a);
    struct Case {
        CSize offset;
        MoveSubGraph* pParent;
        bool bPlain;  // a plain move action is returned
        Bounds moved;
    };
    const Case cases[] = {{{10, 10}, pFrom, true, {130, 130, 180, 180}}, {{500, 100}, pTo, false, {620, 220, 670, 270}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.cx);
        EXPECT_EQ(core.MoveShapesBy(&list, c.offset.cx, c.offset.cy) != nullptr, c.bPlain);
        EXPECT_EQ(a->GetParentShape(), c.pParent);
        EXPECT_TRUE(c.pParent->ContainsChild(a));
        EXPECT_EQ(pFrom->ContainsChild(a), c.pParent == pFrom);
        EXPECT_FALSE(page.ContainsShape(a));
        EXPECT_EQ(BoundsOf(a), c.moved);
        History().UndoAction();
        EXPECT_FALSE(History().CanUndo());
        EXPECT_TRUE(pFrom->ContainsChild(a));
        EXPECT_FALSE(pTo->ContainsChild(a));
        EXPECT_EQ(BoundsOf(a), Bounds(120, 120, 170, 170));
    }
}

TEST_F(CanvasMove, CompositeOverItsOwnChildShowsNoHighlight)
{
    struct Case {
        bool bOwnChild;
        bool bHighlight;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        auto* pGroup = new CFOCompositeShape;
        pGroup->AddChild(new TaggedShape("g", CRect(100, 100, 400, 400)));
        pGroup->RecalcFrameFromChildren();
        pGroup->UpdateBounds();
        page.AddShape(pGroup);
        // A sub-graph the size of the group: inside it, or beside it on the page.
        MoveSubGraph* pSub = AddSubGraph(CRect(90, 90, 410, 410), c.bOwnChild ? pGroup : nullptr);
        // Unmoved, the group's bounds are the inner sub-graph's own.
        StartMove({pGroup}, CPoint(200, 200));
        const CPoint d = Device(c.bOwnChild ? CPoint(200, 200) : CPoint(203, 204));
        core.TrackMoveSelection(0, d.x, d.y);
        EXPECT_EQ(core.m_bContainerMarkShown, c.bHighlight) << c.bOwnChild;
        core.EraseContainerMark();
        if (!c.bOwnChild)
            page.RemoveShape(pSub);
        page.RemoveShape(pGroup);
    }
}

TEST_F(CanvasMove, CanMoveShapesByNeedsEveryShape)
{
    struct Case {
        int nProtected;  // index of the move-protected shape, -1 for none
        CSize offset;
        BOOL bAnswer;
    };
    const Case cases[] = {
        {-1, {10, 10}, TRUE},  {0, {10, 10}, FALSE},  {1, {10, 10}, FALSE},
        {-1, {0, -150}, FALSE},  // only the first shape leaves the canvas
        {-1, {0, 0}, TRUE},
    };
    std::vector<TaggedShape*> shapes = {Add("a", CRect(100, 100, 150, 150)), Add("b", CRect(300, 300, 350, 350)),
                                        Add("c", CRect(500, 500, 550, 550))};
    CFOCompList list;
    for (TaggedShape* p : shapes)
        list.AddTail(p);
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            shapes[i]->SetPropInt(P_ID_MOVEPROTECT, i == c.nProtected);
        EXPECT_EQ(core.CanMoveShapesBy(&list, c.offset.cx, c.offset.cy), c.bAnswer) << c.nProtected;
    }
    CFOCompList empty;
    EXPECT_TRUE(core.CanMoveShapesBy(&empty, 5000, 5000));
}

TEST_F(CanvasMove, SecondMoveAtTheSamePointDoesNothing)
{
    EXPECT_TRUE(core.OnMouseMove(0, CPoint(50, 60)));
    EXPECT_FALSE(core.cursors.empty());
    core.cursors.clear();
    core.m_strCrossText = "unchanged";
    EXPECT_TRUE(core.OnMouseMove(0, CPoint(50, 60)));
    EXPECT_TRUE(core.cursors.empty());
    EXPECT_EQ(core.m_strCrossText, CString("unchanged"));
    // Idle with an empty selection: position and size read (0, 0).
    core.m_strPositionText = "x";
    core.OnMouseMove(0, CPoint(51, 60));
    CString strPos, strSize;
    core.FormatPositionValue(&strPos, 0, 0);
    core.FormatSizeValue(&strSize, 0, 0);
    EXPECT_NE(core.m_strPositionText.Find(strPos), -1);
    EXPECT_NE(core.m_strSizeText.Find(strSize), -1);
}

TEST_F(CanvasMove, AutoScrollTimerStartsNearTheEdgeAndAnIdleMoveKillsIt)
{
    struct Case {
        CPoint pt;
        BOOL bRunning;
    };
    const Case cases[] = {{{380, 150}, TRUE}, {{200, 10}, TRUE}, {{200, 150}, FALSE}, {{460, 150}, FALSE}};
    for (const Case& c : cases) {
        core.m_nTrackMode = 1;
        core.m_ptCreateAnchor = CPoint(100, 100);
        core.OnMouseMove(0, c.pt);
        EXPECT_EQ(core.m_nTrackMode, 2);
        EXPECT_EQ(wnd.KillTimer(9092), c.bRunning) << c.pt.x << "," << c.pt.y;
        core.ReleaseMouseCapture();
    }
    core.m_nTrackMode = 1;
    core.OnMouseMove(0, CPoint(390, 150));
    core.ReleaseMouseCapture();
    core.m_nTrackMode = 0;
    core.OnMouseMove(0, CPoint(200, 150));
    EXPECT_EQ(core.stops, 1);
    core.OnMouseMove(0, CPoint(201, 150));
    EXPECT_EQ(core.stops, 1) << "no timer ran";
    EXPECT_FALSE(wnd.KillTimer(9092));
}

TEST_F(CanvasMove, PageOfSixHundredShapesNeverTouchesTheTimer)
{
    for (int i = 0; i < 600; ++i)
        Add("s", CRect(900, 900, 905, 905));
    core.m_nTrackMode = 1;
    core.m_ptCreateAnchor = CPoint(100, 100);
    core.OnMouseMove(0, CPoint(390, 150));
    core.ReleaseMouseCapture();
    EXPECT_FALSE(wnd.KillTimer(9092));
    wnd.SetTimer(9092, 80);
    core.m_nTrackMode = 0;
    core.OnMouseMove(0, CPoint(200, 150));
    EXPECT_EQ(core.stops, 0);
    EXPECT_TRUE(wnd.KillTimer(9092));
}

TEST_F(CanvasMove, RunModeHoverTellsTheFormControlsWhenTheMouseComesAndGoes)
{
    auto form = [&](const char* name, const CRect& rc) {
        auto* p = new HoverForm(name, &core.log);
        p->Create(rc);
        page.AddShape(p);
        return p;
    };
    HoverForm* a = form("a", CRect(100, 100, 200, 150));
    HoverForm* b = form("b", CRect(300, 100, 400, 150));
    Add("plain", CRect(100, 200, 200, 250));
    // A composite shows the text cursor only over a form control among its children.
    auto* pGroup = new CFOCompositeShape;
    auto* pChild = new HoverForm("child", &core.log);
    pChild->Create(CRect(500, 100, 550, 150));
    pGroup->AddChild(pChild);
    pGroup->AddChild(new TaggedShape("label", CRect(560, 100, 600, 150)));
    pGroup->RecalcFrameFromChildren();
    page.AddShape(pGroup);
    page.GetFormProperties()->m_bDesignMode = FALSE;
    struct Step {
        CPoint to;
        std::vector<std::string> log;
        int nCursor;
        CFODrawShape* pHover;  // nullptr: the plain shape or nothing, as the log says
    };
    const Step steps[] = {
        {{120, 110}, {"notify", "move a"}, 32513, a},
        {{121, 110}, {"move a"}, 32513, a},
        {{320, 110}, {"notify", "exit a", "notify", "move b"}, 32513, b},
        {{120, 210}, {"notify", "exit b", "notify"}, 32512, nullptr},
        {{520, 120}, {"notify", "notify"}, 32513, pGroup},
        {{580, 120}, {}, 32512, pGroup},
        {{600, 600}, {"notify"}, 32512, nullptr},
        {{601, 600}, {}, 32512, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.to.x << ", " << s.to.y);
        core.log.clear();
        EXPECT_FALSE(core.OnMouseMove(0, Device(s.to))) << "the host runs its default handling too";
        EXPECT_EQ(core.log, s.log);
        EXPECT_EQ(core.cursors.back(), s.nCursor);
        if (s.pHover)
            EXPECT_EQ(core.m_pHoverFormShape, s.pHover);
        EXPECT_EQ(core.m_ptMouseMove, Device(s.to));
    }
    EXPECT_EQ(core.m_pHoverFormShape, nullptr);
    // The zoom band and hand panning work as in design mode and tell no control.
    for (const int nMode : {4, 107}) {
        SCOPED_TRACE(nMode);
        core.log.clear();
        core.m_nTrackMode = nMode;
        core.m_ptCreateAnchor = core.m_ptLastFeedback = Device(CPoint(300, 300));
        EXPECT_TRUE(core.OnMouseMove(MK_LBUTTON, Device(CPoint(120, 110))));
        EXPECT_EQ(core.m_nTrackMode, nMode + 1);
        EXPECT_TRUE(core.log.empty());
        EXPECT_EQ(core.m_pHoverFormShape, nullptr);
        core.ReleaseMouseCapture();
    }
}

// A control under the mouse in run mode, deleted in design mode and gone from the history,
// is told that the mouse left when run mode sees the next move.
TEST_F(CanvasMove, ARunModeControlDeletedInDesignModeStillHearsTheMouseLeave)
{
    auto* a = new HoverForm("a", &core.log);
    a->Create(CRect(100, 100, 200, 150));
    page.AddShape(a);
    auto* b = new HoverForm("b", &core.log);
    b->Create(CRect(300, 100, 400, 150));
    page.AddShape(b);
    page.GetHistory().SetUndoLimit(1);
    const UINT nDesignMode = 41122;
    ASSERT_TRUE(core.OnToolCommand(nDesignMode));
    core.OnMouseMove(0, Device(CPoint(120, 110)));
    ASSERT_EQ(core.m_pHoverFormShape, a);
    ASSERT_TRUE(core.OnToolCommand(nDesignMode));
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(a), static_cast<CFODrawShape*>(Add("c", CRect(500, 500, 550, 550)))}) {
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(p);
        core.OnEditClear();
    }
    ASSERT_EQ(page.GetShapeCount(), 1);
    ASSERT_TRUE(core.OnToolCommand(nDesignMode));
    core.log.clear();
    core.OnMouseMove(0, Device(CPoint(320, 110)));
    EXPECT_EQ(core.log, (std::vector<std::string>{"notify", "exit a", "notify", "move b"}));
    EXPECT_EQ(core.m_pHoverFormShape, b);
}

// A grid clicked in run mode keeps the mouse after the release; deleted in design mode and
// gone from the history, it still takes the next run-mode move that hits nothing else.
TEST_F(CanvasMove, ARunModeGridDeletedInDesignModeStillTakesTheNextMove)
{
    int nGrids = 0;
    HeldGrid* pGrid = RunModeGridWithTheMouse(&nGrids);
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    page.GetHistory().SetUndoLimit(1);
    const UINT nDesignMode = 41122;
    ASSERT_EQ(core.m_pMouseOverShape, pGrid);
    core.OnMouseMove(0, Device(CPoint(600, 600)));
    ASSERT_TRUE(core.OnToolCommand(nDesignMode));
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pGrid), static_cast<CFODrawShape*>(a)}) {
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(p);
        core.OnEditClear();
    }
    ASSERT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(nGrids, 1) << "the canvas holds the grid that has the mouse";
    ASSERT_TRUE(core.OnToolCommand(nDesignMode));
    pGrid->moves = 0;
    core.OnMouseMove(0, Device(CPoint(200, 120)));
    EXPECT_EQ(pGrid->moves, 1);
    core.SetMouseOverShape(nullptr);
    EXPECT_EQ(nGrids, 0);
}

// Hand panning scrolls by the logical distance from the previous point; a move too small to
// reach the next logical unit scrolls and repaints nothing but is still the previous point.
TEST_F(CanvasMove, HandPanningScrollsByTheLogicalStepOfEachMove)
{
    struct Case {
        int nPercent;
        CPoint from, to;
        std::vector<CSize> scrolls;
    };
    const Case cases[] = {
        {100, {200, 200}, {190, 195}, {CSize(10, 5)}},
        {400, {200, 200}, {201, 200}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPercent);
        core.SetZoomPercent(c.nPercent, c.nPercent);
        if (c.scrolls.empty()) {
            // At 400 percent four pixels share a logical unit: the move stays inside one.
            CPoint from = c.from, to = c.to;
            core.DPtoLPPoint(&from);
            core.DPtoLPPoint(&to);
            ASSERT_EQ(from, to);
        }
        core.scrolls.clear();
        core.rects.clear();
        core.m_nTrackMode = 107;
        core.m_ptLastFeedback = c.from;
        core.OnMouseMove(MK_LBUTTON, c.to);
        EXPECT_EQ(core.m_nTrackMode, 108);
        EXPECT_EQ(core.scrolls, c.scrolls);
        EXPECT_EQ(core.rects.empty(), c.scrolls.empty()) << "only a scroll repaints";
        EXPECT_EQ(core.m_ptLastFeedback, c.to);
    }
}

// The in-front/behind picks highlight the shape under the mouse until another one is hit.
TEST_F(CanvasMove, ThePicksHighlightTheShapeUnderTheMouse)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    TaggedShape* b = Add("b", CRect(300, 100, 400, 150));
    struct Step {
        CPoint to;
        CFODrawShape* pTarget;
        int nCursor;
        bool bRepaint;
    };
    const Step steps[] = {
        {{150, 120}, a, 28354, true},
        {{151, 120}, a, 28354, false},
        {{600, 600}, a, 32512, false},
        {{350, 120}, b, 28354, true},
    };
    for (int nMode : {134, 135}) {
        core.SetPickTarget(nullptr);
        core.m_nTrackMode = nMode;
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << nMode << ": " << s.to.x << ", " << s.to.y);
            core.rects.clear();
            core.OnMouseMove(0, Device(s.to));
            EXPECT_EQ(core.m_pPickTarget, s.pTarget);
            EXPECT_EQ(core.cursors.back(), s.nCursor);
            EXPECT_EQ(!core.rects.empty(), s.bRepaint);
            EXPECT_EQ(core.m_nTrackMode, nMode);
        }
    }
    core.SetPickTarget(nullptr);
}

// A pick target that an undo takes off the page, and the next edit frees from the history,
// stays held by the pick until the mouse finds another target.
TEST_F(CanvasMove, APickTargetUndoneDuringThePickIsHeldUntilTheNextTarget)
{
    TaggedShape* a = nullptr;
    TaggedShape* c = PickTargetOfInFrontOf(&a);
    ASSERT_EQ(core.m_pPickTarget, c);
    History().UndoAction();
    core.OnKeyDown(VK_RIGHT, 1, 0);
    ASSERT_EQ(page.GetShapeCount(), 1);
    ASSERT_FALSE(History().CanRedo());
    EXPECT_EQ(live, 2) << "the pick holds its target";
    core.OnMouseMove(0, Device(CPoint(150, 120)));
    EXPECT_EQ(core.m_pPickTarget, a);
    EXPECT_EQ(live, 1);
    core.SetPickTarget(nullptr);
}

// What the canvas holds for a pick or a run-mode hover it lets go when that ends: a tool's cursor
// ends the pick, a reload of the page ends the hover.
TEST_F(CanvasMove, APickTargetAndTheMouseOverShapeAreLetGoWhenTheirModeEnds)
{
    TaggedShape* c = PickTargetOfInFrontOf(nullptr);
    ASSERT_EQ(core.m_pPickTarget, c);
    // Its highlight is taken off the screen with it.
    CRect rcTarget = c->GetBoundRect();
    core.LPtoDPRect(&rcTarget);
    core.rects.clear();
    const int nArrow = 28357;
    core.SetCurrentCursor(&nArrow);
    EXPECT_EQ(core.m_pPickTarget, nullptr);
    EXPECT_TRUE(std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& rc) {
        CRect both;
        return both.IntersectRect(&rc, &rcTarget) && both == rcTarget;
    })) << core.rects.size() << " rectangles";

    int nGrids = 0;
    HeldGrid* pGrid = RunModeGridWithTheMouse(&nGrids);
    ASSERT_EQ(core.m_pMouseOverShape, pGrid);
    FOPContainer none(1024, 16, 16);
    core.ReloadShapes(&none, FALSE, FALSE);
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);
    EXPECT_EQ(nGrids, 0) << "the reloaded page's grid is let go";
}

TEST_F(CanvasMove, ListenerAnsweringStopsTheMoveButEveryListenerGetsIt)
{
    std::vector<std::string> log;
    int owners[3];
    core.AddListener(new MoveListener(&owners[0], FALSE, &log, "first"));
    core.AddListener(new MoveListener(&owners[1], TRUE, &log, "second"));
    core.AddListener(new MoveListener(&owners[2], FALSE, &log, "third"));
    core.m_ptMouseMove = CPoint(1, 1);
    EXPECT_TRUE(core.OnMouseMove(0, CPoint(50, 60)));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(core.m_ptMouseMove, CPoint(1, 1));
    EXPECT_TRUE(core.cursors.empty());
}


}  // namespace
