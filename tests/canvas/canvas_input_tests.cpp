// What the right button, the keys, the wheel and the double-click do on a design canvas, the
// tool and mode commands, and the end of an in-place text edit.
#include "canvas_select_support.h"
#include "../support/overlay_marks.h"
#include "../support/scoped_restore.h"

#include "action/foscaleaction.h"
#include "cmdtarget.h"
#include "dc.h"
#include "forms/folistctrlshape.h"
#include "lines/fopathshape.h"
#include "links/folinkshape.h"
#include "page/fofactory.h"
#include "ports/fosubgraphshape.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "text/foprichshape.h"
#include "property/fopropids.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

// Takes the context menu message and keeps its position instead of opening a menu. An empty list
// after a right release means that the release was used up by a tool or a drag; a click that
// should open the menu leaves exactly one position, in screen coordinates.
class MenuWnd : public CWnd {
public:
    void OnContextMenu(CWnd*, CPoint pos) override { menus.push_back(pos); }
    std::vector<CPoint> menus;
};

// A listener that records the mouse moves it sees and takes the release when asked to.
class RecordingListener : public FOCanvasListener {
public:
    // The owner is just an address by which RemoveListener finds the listener again. The tests
    // pass the address of a static int, whose value plays no part.
    explicit RecordingListener(const void* pOwner, BOOL bTakeRelease = FALSE)
        : FOCanvasListener(pOwner), m_bTakeRelease(bTakeRelease)
    {
    }
    // Keeps the flags of the move and answers FALSE, so the listener watches the moves without
    // taking them.
    BOOL OnMouseMove(CFOViewCore*, UINT nFlags, const CPoint&) override
    {
        moves.push_back(nFlags);
        return FALSE;
    }
    BOOL OnRButtonUp(CFOViewCore*, UINT, const CPoint&) override { return m_bTakeRelease; }
    std::vector<UINT> moves;

private:
    BOOL m_bTakeRelease;
};

// Plays the part of a button whose state a command handler updates. It starts disabled and with a
// check of -1, so a handler that does nothing can be told from one that sets the check to 0.
class CheckCmdUI : public CCmdUI {
public:
    explicit CheckCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    BOOL enabled = FALSE;
    int checked = -1;
};

// A caption editor that holds its text.
class TextEditor : public FOInplaceEditor {
public:
    void GetEditText(CString& strText) override { strText = text; }
    void SetEditText(const CString& strText) override { text = strText; }
    CString text;
};
// The editor made last, through which a test types its text. It is not cleared when an edit ends,
// so it may be written only between the opening of an edit and its end.
TextEditor* g_pLastEditor = nullptr;
FOInplaceEditor* NewTextEditor(CFODrawShape*)
{
    g_pLastEditor = new TextEditor;
    return g_pLastEditor;
}

// A page, a window that records context menus and a core laid out over 800 by 600. Tests speak in
// logical coordinates and turn them into device points with Device just before sending an event,
// so they hold at a changed zoom or y direction too.
class CanvasInput : public ShapePage {
protected:
    CanvasInput()
    {
        // The window has both scroll bars from the start, since the wheel handling depends on
        // these styles; the wheel test takes them away one at a time.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"in", WS_POPUP | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 800, 600), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 2000, 2000));
        LayOut(core, &page, 800, 600);
        core.SetCanvasWnd(&wnd);
        // Snapping to shapes is off, so that a point lands where the test puts it and not on a
        // neighbour.
        core.m_bSnapToShapes = FALSE;
    }
    // The key states outlive the core, so both modifiers are released for the next test. An open
    // edit and the mouse capture are ended while the window is still attached; the window is
    // detached last, before the members are destroyed.
    ~CanvasInput() override
    {
        AfxSetKeyState(VK_SHIFT, FALSE);
        AfxSetKeyState(VK_CONTROL, FALSE);
        core.EndInplaceEdit();
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }
    // Takes the point by value, so the caller's logical point stays unchanged and can be used
    // again in later checks.
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    int UndoCount() { return History().GetUndoRing().GetCount(); }
    // Replaces the selection instead of adding to it; the order of the list is the order in which
    // the shapes are added.
    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (CFODrawShape* p : shapes)
            core.AddToSelection(p);
    }
    CFODrawShape* Polygon(std::vector<CPoint> pts)
    {
        FOPPointList list;
        for (const CPoint& p : pts)
            list.Add(p);
        return page.CreatePolygonShapeByType(27, list);
    }
    // Sends one key press with a repeat count of 1 and the modifiers held just for its length. The
    // handler reads the modifiers from the key state, so they are set before the call, and both
    // are released afterwards so that none leaks into the next key.
    void Key(UINT nChar, BOOL bShift = FALSE, BOOL bCtrl = FALSE)
    {
        AfxSetKeyState(VK_SHIFT, bShift);
        AfxSetKeyState(VK_CONTROL, bCtrl);
        core.OnKeyDown(nChar, 1, 0);
        AfxSetKeyState(VK_SHIFT, FALSE);
        AfxSetKeyState(VK_CONTROL, FALSE);
    }

    MenuWnd wnd;
    RecordingCore core;  // after the page: detaches first
};

// ---------------------------------------------------------------------------------------
// Right button

TEST_F(CanvasInput, RightButtonReleaseCancelsByTrackingMode)
{
    // One row for each tracking mode that is cancelled. The four figure modes go back by two to
    // the armed mode of their tool, as 96 does to 94; 23 and 18 stay as they are, and in these six
    // rows the tool keeps its type. The other rows end in mode 0 with the tool gone.
    struct Case {
        int nMode;
        int nAfter;
        bool bToolKept;  // the drawing tool's type stays
    };
    const Case cases[] = {
        {96, 94, true},  {99, 97, true},  {102, 100, true}, {105, 103, true}, {23, 23, true},  {18, 18, true},
        {51, 0, false},  {53, 0, false},  {109, 0, false},  {111, 0, false},  {9, 0, false},   {113, 0, false},
        {115, 0, false}, {117, 0, false}, {119, 0, false},  {123, 0, false},  {126, 0, false}, {133, 0, false},
        {152, 0, false},
    };
    Add("a", CRect(100, 100, 200, 200));
    for (const Case& c : cases) {
        // The two link modes need a real prototype shape in the core, which the link tool command
        // makes; the check for a null m_pToolShape further down then shows that the cancel removed
        // it.
        if (c.nMode == 109 || c.nMode == 111) {
            ASSERT_TRUE(core.OnLinkToolCommand(41155));
        }
        // The link modes keep the type that their command has set. The other modes get 26, a
        // non-zero value, so that the check for a cleared type means something.
        core.m_nDrawShapeType = c.nMode == 109 || c.nMode == 111 ? core.m_nDrawShapeType : 26;
        core.m_nTrackMode = c.nMode;
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(CPoint(10, 10));
        core.m_arClickPoints.Add(CPoint(60, 10));
        core.m_rcCurveUpdate = CRect(10, 10, 60, 20);
        core.rects.clear();
        EXPECT_TRUE(core.OnRButtonUp(0, Device(CPoint(500, 500)))) << c.nMode;
        EXPECT_EQ(core.m_nTrackMode, c.nAfter) << c.nMode;
        EXPECT_EQ(core.m_nDrawShapeType != 0, c.bToolKept) << c.nMode;
        EXPECT_EQ(core.m_pToolShape, nullptr) << c.nMode;
        // Within this range the table holds the four figure modes 96, 99, 102 and 105, whose
        // clicked points must be dropped.
        if (c.nMode >= 96 && c.nMode <= 105) {
            EXPECT_EQ(core.m_arClickPoints.GetSize(), 0) << c.nMode;
        }
        if (c.nMode == 102) {
            EXPECT_FALSE(core.rects.empty());
        }
        EXPECT_TRUE(wnd.menus.empty()) << c.nMode;
    }
    // After all the cancels the page still holds its one shape and the history is empty, so
    // cancelling is not a change of the document.
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(page.GetShapeCount(), 1);
}

// A double-click that ends a curve of one click draws no shape and takes the curve's band off.
TEST_F(CanvasInput, DoubleClickOnATooShortCurveRepaintsItsBand)
{
    // With a single clicked point there is no curve to make, so the mode goes back by two, 102 to
    // 100 and 105 to 103, and the tool waits for a new first point.
    for (const int nMode : {102, 105}) {
        SCOPED_TRACE(nMode);
        core.m_nDrawShapeType = nMode == 102 ? 28 : 29;
        core.m_nTrackMode = nMode;
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(CPoint(10, 10));
        core.m_rcCurveUpdate = CRect(10, 10, 60, 20);
        core.rects.clear();
        core.EndClickToolByDoubleClick(nMode);
        EXPECT_EQ(core.m_nTrackMode, nMode - 2);
        EXPECT_EQ(page.GetShapeCount(), 0);
        CRect rcAll;
        // The repaints may come in several pieces, so they are joined first. The band counts as
        // covered when its intersection with the joined area is the band itself.
        for (const CRect& rc : core.rects)
            rcAll.UnionRect(rcAll, rc);
        CRect rcBand(Device(CPoint(10, 10)), Device(CPoint(60, 20)));
        // The conversion to device points can swap top and bottom, and intersecting needs ordered
        // edges.
        rcBand.NormalizeRect();
        CRect rcCovered;
        rcCovered.IntersectRect(rcAll, rcBand);
        EXPECT_EQ(Bounds(rcCovered), Bounds(rcBand));
    }
}

// A right click while a figure of clicked points is being drawn takes its rubber band off the
// screen and arms the tool again: the next clicks start a new figure.
TEST_F(CanvasInput, RightClickWhileDrawingDropsTheFigureAndItsBand)
{
    // nArmed is the mode while the tool waits for its first click, nDrawing the mode once a point
    // is set. The test goes from one to the other, back by the right click, and forward again.
    struct Case {
        const char* name;
        int nArmed, nType, nDrawing;
    };
    const Case cases[] = {
        {"polyline", 94, 26, 96},
        {"polygon", 97, 27, 99},
        {"curve", 100, 28, 102},
        {"closed curve", 103, 29, 105},
    };
    // A click is sent as a move, a press and a release at one point, the sequence a real mouse
    // gives.
    const auto click = [&](CPoint pt) {
        core.OnMouseMove(0, Device(pt));
        core.OnLButtonDown(0, Device(pt));
        core.OnLButtonUp(0, Device(pt));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_nDrawShapeType = c.nType;
        core.m_nTrackMode = c.nArmed;
        click(CPoint(100, 100));
        click(CPoint(200, 120));
        core.OnMouseMove(0, Device(CPoint(260, 220)));
        ASSERT_EQ(core.m_nTrackMode, c.nDrawing);
        // The band must really be on the overlay here; otherwise finding none after the right
        // click would prove nothing.
        ASSERT_GT(OverlayMarks(wnd), 0);
        EXPECT_TRUE(core.OnRButtonUp(0, Device(CPoint(260, 220))));
        EXPECT_EQ(OverlayMarks(wnd), 0);
        EXPECT_EQ(core.m_nTrackMode, c.nArmed);
        EXPECT_EQ(core.m_arClickPoints.GetSize(), 0);
        click(CPoint(400, 400));
        core.OnMouseMove(0, Device(CPoint(450, 420)));
        EXPECT_EQ(core.m_nTrackMode, c.nDrawing);
        // One point, not three: the two clicks made before the cancel are not carried over into
        // the new figure.
        EXPECT_EQ(core.m_arClickPoints.GetSize(), 1);
        // The second figure is cancelled as well, so the next tool starts without leftover points
        // or marks.
        core.OnRButtonUp(0, Device(CPoint(450, 420)));
    }
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(wnd.menus.empty());
}

// A right click while the placement rectangle of the insert tool is dragged ends the tool and
// takes the rectangle off the screen; the left release then places nothing.
TEST_F(CanvasInput, RightClickDuringAPlacementDragEndsTheToolAndItsRectangle)
{
    core.StartInsertTool(0);
    // The tool waits in mode 51 and passes to 53 once the pressed mouse has moved, so the check
    // for 53 below shows that the placement drag is really running.
    ASSERT_EQ(core.m_nTrackMode, 51);
    core.OnMouseMove(0, Device(CPoint(100, 100)));
    core.OnLButtonDown(0, Device(CPoint(100, 100)));
    core.OnMouseMove(0, Device(CPoint(200, 180)));
    core.OnMouseMove(0, Device(CPoint(260, 220)));
    ASSERT_EQ(core.m_nTrackMode, 53);
    ASSERT_GT(OverlayMarks(wnd), 0);
    EXPECT_TRUE(core.OnRButtonUp(0, Device(CPoint(260, 220))));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_EQ(OverlayMarks(wnd), 0);
    // The button is still down when the right click ends the tool, so its release arrives
    // afterwards. It must find nothing left to finish: no shape, no undo step and no new marks.
    core.OnLButtonUp(0, Device(CPoint(260, 220)));
    EXPECT_EQ(OverlayMarks(wnd), 0);
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(wnd.menus.empty());
}

// A right click while the selection is moved or resized ends the drag, takes its ghosts off the
// screen and changes nothing.
TEST_F(CanvasInput, RightClickDuringAMoveOrResizeTakesItsGhostsOffTheScreen)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    const CRect rcBefore = a->GetBoundRect();
    const struct {
        const char* name;
        bool bResize;  // else a move grabbed inside the shape
        CPoint press;
        int nDragging;
    } cases[] = {
        {"move", false, {150, 150}, 115},
        {"resize by the bottom-right handle", true, {200, 200}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select({a});
        core.OnMouseMove(0, Device(c.press));
        // The move starts with a real press inside the shape. The resize skips the hit test on the
        // handle and sets the state of a pressed handle directly: the track start takes the
        // logical point, the create anchor the same point in device units.
        if (c.bResize) {
            core.m_nTrackMode = 8;
            core.m_nTrackHandle = 4;
            core.m_ptTrackStart = c.press;
            core.m_ptCreateAnchor = Device(c.press);
        } else {
            core.OnLButtonDown(0, Device(c.press));
        }
        core.OnMouseMove(0, Device(c.press + CPoint(30, 20)));
        core.OnMouseMove(0, Device(c.press + CPoint(60, 40)));
        ASSERT_EQ(core.m_nTrackMode, c.nDragging);
        ASSERT_GT(OverlayMarks(wnd), 0);
        EXPECT_TRUE(core.OnRButtonUp(0, Device(c.press + CPoint(60, 40))));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(OverlayMarks(wnd), 0);
        // The left release that follows the cancelled drag must not apply the movement of (60, 40)
        // after all; the bounds are compared with those taken before the first case.
        core.OnLButtonUp(0, Device(c.press + CPoint(60, 40)));
        EXPECT_EQ(OverlayMarks(wnd), 0);
        EXPECT_EQ(CRect(a->GetBoundRect()), rcBefore);
    }
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(wnd.menus.empty());
}

TEST_F(CanvasInput, RightClickSelectsWithoutBandAndReleaseOpensTheMenu)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    TaggedShape* b = Add("b", CRect(400, 100, 500, 200));
    Select({a});
    core.rects.clear();
    const CPoint pt = Device(CPoint(450, 150));
    EXPECT_TRUE(core.OnRButtonDown(0, pt));
    EXPECT_EQ(ListOrder(core.m_listSelected), "b");
    EXPECT_EQ(core.m_nTrackMode, 0);
    CRect rcAll;
    for (const CRect& rc : core.rects)
        rcAll.UnionRect(rcAll, rc);
    // Both shapes have to lie wholly in the repainted area: a because it loses the selection, b
    // because it gains it. Comparing the intersection with the full rectangle rules out a partial
    // repaint.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(a), static_cast<CFODrawShape*>(b)}) {
        CRect rc = p->GetNormalRect();
        core.LPtoDPRect(&rc);
        CRect meet;
        EXPECT_TRUE(meet.IntersectRect(rcAll, rc) && meet == rc) << TagOf(p);
    }
    EXPECT_TRUE(core.OnRButtonUp(0, pt));
    // The event carries client coordinates, while the menu message is given screen coordinates, so
    // the expected point is converted by the window.
    POINT screen = pt;
    wnd.ClientToScreen(&screen);
    ASSERT_EQ(wnd.menus.size(), 1u);
    EXPECT_EQ(wnd.menus[0], CPoint(screen));
}

TEST_F(CanvasInput, RightClickOnTheSinglePickedPathPointKeepsItAndTheSelection)
{
    FOPPointList list;
    list.Add(CPoint(100, 100));
    list.Add(CPoint(300, 100));
    list.Add(CPoint(300, 300));
    // The polyline is turned into a path, which is then the selected shape. The test takes the
    // path from the selection and not from the polyline it passed in.
    CFOCompList convert;
    convert.AddTail(page.CreateLineShapeByType(26, list, 0));
    core.ConvertToPathShapes(&convert);
    CFODrawShape* pPath = core.GetFirstSelected();
    ASSERT_TRUE(core.IsPathShape(pPath));
    core.m_selectedPathPoints.Add(FOPPathPointRef(0, dynamic_cast<CFOPathShape*>(pPath)));
    const CPoint at = pPath->GetPoint(0);
    // The press is one unit off the point in both directions and still counts as a press on it, so
    // the picked point and the selection stay.
    EXPECT_TRUE(core.OnRButtonDown(0, Device(CPoint(at.x + 1, at.y + 1))));
    EXPECT_EQ(core.m_selectedPathPoints.GetCount(), 1);
    EXPECT_EQ(core.GetFirstSelected(), pPath);
    EXPECT_EQ(core.GetSelectionCount(), 1);
}

TEST_F(CanvasInput, RunModeDoubleClickOnEmptyPageChangesNothing)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    Select({a});
    page.SetDesignMode(FALSE);
    // The double-click answers FALSE, keeps the selection, starts no text edit and leaves no undo
    // step.
    EXPECT_FALSE(core.OnLButtonDblClk(0, Device(CPoint(900, 900))));
    EXPECT_EQ(ListOrder(core.m_listSelected), "a");
    EXPECT_EQ(core.m_pEditTextShape, nullptr);
    EXPECT_EQ(UndoCount(), 0);
    page.SetDesignMode(TRUE);
}

// A shape that logs the right button, key-up and character messages it receives.
class MessageLogShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void* OnRButtonDown(UINT, const CPoint& pt) override
    {
        Log("down", pt);
        return nullptr;
    }
    void OnRButtonUp(UINT, const CPoint& pt) override { Log("up", pt); }
    void OnRButtonDblClk(UINT, const CPoint& pt) override { Log("double", pt); }
    // Key and character codes are logged in the place of x with y as 0, so 'q' gives "char 113,0"
    // and 'K' gives "key-up 75,0".
    void OnChar(UINT nChar, UINT, UINT) override { Log("char", CPoint(static_cast<int>(nChar), 0)); }
    void OnKeyUp(UINT nChar, UINT, UINT) override { Log("key-up", CPoint(static_cast<int>(nChar), 0)); }
    std::vector<std::string> log;

private:
    void Log(const char* what, const CPoint& pt)
    {
        log.push_back(std::string(what) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
};

// In run mode the right button goes to the shape under the mouse at the logical point, a key
// release to the shape the mouse is over and a character to the selected shape; each handler
// answers 0. In design mode the shapes get none of them.
TEST_F(CanvasInput, RunModeHandsTheRightButtonKeysAndCharactersToTheShape)
{
    auto* a = new MessageLogShape("a", CRect(100, 100, 200, 200));
    auto* b = new MessageLogShape("b", CRect(400, 100, 500, 200));
    page.AddShape(a);
    page.AddShape(b);
    Select({a});
    // The rows build on one another: the right press puts the mouse over b, which is why the key
    // release that follows goes to b, while the character still goes to a, the selected shape.
    struct Case {
        const char* name;
        std::function<BOOL()> send;
        MessageLogShape* receiver;
        std::string logged;
    };
    const Case cases[] = {
        {"right press", [&] { return core.OnRButtonDown(0, Device(CPoint(450, 150))); }, b, "down 450,150"},
        {"key release to the shape under the mouse", [&] { return core.OnKeyUp('K', 1, 0); }, b, "key-up 75,0"},
        {"character to the selected shape", [&] { return core.OnChar('q', 1, 0); }, a, "char 113,0"},
        {"right release", [&] { return core.OnRButtonUp(0, Device(CPoint(120, 130))); }, a, "up 120,130"},
        {"right double-click", [&] { return core.OnRButtonDblClk(0, Device(CPoint(130, 140))); }, a,
         "double 130,140"},
    };
    for (const BOOL bDesign : {FALSE, TRUE}) {
        page.SetDesignMode(bDesign);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bDesign ? " in design mode" : " in run mode"));
            a->log.clear();
            b->log.clear();
            core.rects.clear();
            const BOOL bAnswer = c.send();
            if (bDesign) {
                EXPECT_TRUE(a->log.empty());
                EXPECT_TRUE(b->log.empty());
                continue;
            }
            EXPECT_FALSE(bAnswer);
            EXPECT_EQ(c.receiver->log, std::vector<std::string>{c.logged});
            EXPECT_TRUE((c.receiver == a ? b : a)->log.empty());
        }
        // In design mode the right button changes the selection and opens menus, so mode, menus
        // and selection are put back after each round.
        core.m_nTrackMode = 0;
        wnd.menus.clear();
        Select({a});
    }
    // The right press made the shape under the mouse the one it is over, and repainted it.
    page.SetDesignMode(FALSE);
    core.rects.clear();
    core.OnRButtonDown(0, Device(CPoint(150, 150)));
    EXPECT_EQ(core.m_pMouseOverShape, a);
    // The press lies on a, but the area looked for is that of b: its whole rectangle has to be
    // among the repaints too.
    CRect rcB = b->GetNormalRect();
    core.LPtoDPRect(&rcB);
    CRect rcAll;
    for (const CRect& rc : core.rects)
        rcAll.UnionRect(rcAll, rc);
    CRect meet;
    EXPECT_TRUE(meet.IntersectRect(rcAll, rcB) && meet == rcB);
    page.SetDesignMode(TRUE);
}

// WM_SETCURSOR shows the canvas cursor and answers 1, or the arrow without one and answers 0.
TEST_F(CanvasInput, TheCursorMessageShowsTheCanvasCursorOrTheArrow)
{
    const HCURSOR hCross = LoadCursor(nullptr, IDC_CROSS);
    for (const HCURSOR hCanvas : {hCross, static_cast<HCURSOR>(nullptr)}) {
        core.m_hCurrentCursor = hCanvas;
        EXPECT_EQ(core.OnSetCursor(&wnd, HTCLIENT, WM_MOUSEMOVE), hCanvas ? TRUE : FALSE);
        EXPECT_EQ(GetCursor(), hCanvas ? hCross : LoadCursor(nullptr, IDC_ARROW));
    }
}

TEST_F(CanvasInput, OneShotListenerTakingTheReleaseLeavesWithoutMenu)
{
    static int owner;
    core.AddListener(new RecordingListener(&owner, TRUE));
    core.m_nTrackMode = 23;
    // Mode 23 would survive a right release, as the table of tracking modes shows. When a listener
    // takes the release, the answer is FALSE instead, the listener leaves the list, the mode goes
    // to 0 and no menu opens.
    EXPECT_FALSE(core.OnRButtonUp(0, CPoint(10, 10)));
    EXPECT_EQ(core.GetListenerCount(), 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_TRUE(wnd.menus.empty());
}

TEST_F(CanvasInput, ModifierKeysReplayTheLastMouseMove)
{
    struct Case {
        bool bDown;
        UINT nChar;
        UINT nRep;
        BOOL bCtrlHeld;
        std::vector<UINT> moves;
    };
    // A repeat count of 1 replays the move and 2 does not, so a held key does not flood the
    // listeners. The replayed flags come from the Ctrl state at that time: Shift released with
    // Ctrl held gives MK_CONTROL, without it 0. A key that is no modifier replays nothing.
    const Case cases[] = {
        {false, VK_SHIFT, 1, FALSE, {0u}},
        {false, VK_SHIFT, 1, TRUE, {MK_CONTROL}},
        {false, VK_CONTROL, 1, FALSE, {0u}},
        {false, VK_SHIFT, 2, FALSE, {}},
        {false, 'A', 1, FALSE, {}},
        {true, VK_CONTROL, 1, TRUE, {MK_CONTROL}},
        {true, VK_CONTROL, 2, TRUE, {}},
    };
    static int owner;
    for (const Case& c : cases) {
        auto* pListener = new RecordingListener(&owner);
        core.AddListener(pListener);
        core.m_ptMouseMove = CPoint(30, 40);
        AfxSetKeyState(VK_CONTROL, c.bCtrlHeld);
        EXPECT_FALSE(c.bDown ? core.OnKeyDown(c.nChar, c.nRep, 0) : core.OnKeyUp(c.nChar, c.nRep, 0));
        AfxSetKeyState(VK_CONTROL, FALSE);
        // The recorded moves are compared before the listener is removed from the core, while the
        // pointer to it still holds.
        EXPECT_EQ(pListener->moves, c.moves) << c.nChar << "/" << c.nRep;
        EXPECT_EQ(core.m_ptMouseMove, CPoint(30, 40));
        core.RemoveListener(&owner);
    }
}

// ---------------------------------------------------------------------------------------
// Keys and wheel

TEST_F(CanvasInput, ArrowsMoveTheMovableSelectionOneUndoStepEach)
{
    TaggedShape* a = Add("a", CRect(100, 100, 110, 110));
    TaggedShape* locked = Add("l", CRect(300, 100, 310, 110));
    // The locked shape is selected together with the free one. It must stay where it is without
    // stopping the other from moving.
    locked->SetPropBool(P_ID_LOCK, TRUE);
    Select({a, locked});
    const struct {
        UINT nChar;
        Bounds after;
    } cases[] = {
        {VK_RIGHT, {101, 100, 111, 110}},
        {VK_DOWN, {101, 101, 111, 111}},
        {VK_LEFT, {100, 101, 110, 111}},
        {VK_UP, {100, 100, 110, 110}},
    };
    int nUndo = UndoCount();
    for (const auto& c : cases) {
        Key(c.nChar);
        EXPECT_EQ(BoundsOf(a), c.after) << c.nChar;
        // The expected count grows by one with each key, so successive steps are not joined into
        // one undo entry.
        EXPECT_EQ(UndoCount(), ++nUndo) << c.nChar;
    }
    EXPECT_EQ(BoundsOf(locked), Bounds(300, 100, 310, 110));

    // Run mode: the arrow is handed on and moves nothing.
    page.SetDesignMode(FALSE);
    AfxSetKeyState(VK_SHIFT, FALSE);
    EXPECT_TRUE(core.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 110, 110));
    page.SetDesignMode(TRUE);
}

TEST_F(CanvasInput, ArrowStepIsOnePointAtThePageZoomInAMetricMapping)
{
    TaggedShape* a = Add("a", CRect(100, 100, 110, 110));
    Select({a});
    // The mapping is set on the core and on the page, and both are put back at the end.
    const int nOldMode = core.SetMapModeValue(MM_LOMETRIC);
    page.SetMapMode(MM_LOMETRIC);
    const struct {
        FOFraction zoom;
        int nStep;  // tenths of a millimetre: one point is 3.53
    } cases[] = {{FOFraction(1, 1), 4}, {FOFraction(2, 1), 2}, {FOFraction(1, 2), 7}};
    // One point is 25.4 / 72 mm, that is 3.53 tenths of a millimetre. The zoom divides this and
    // the result is rounded: 3.53 gives 4, 1.76 at double size gives 2, 7.06 at half size gives 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStep);
        page.SetZoom(c.zoom);
        const CRect before = a->GetBoundRect();
        Key(VK_RIGHT);
        Key(VK_DOWN);
        EXPECT_EQ(BoundsOf(a), Bounds(before.left + c.nStep, before.top + c.nStep, before.right + c.nStep,
                                      before.bottom + c.nStep));
    }
    page.SetZoom(FOFraction(1, 1));
    page.SetMapMode(8);
    core.SetMapModeValue(nOldMode);
}

TEST_F(CanvasInput, CtrlArrowAlignsAndShiftArrowResizesOneShapeByOneUnit)
{
    TaggedShape* a = Add("a", CRect(100, 100, 101, 101));
    TaggedShape* b = Add("b", CRect(150, 300, 180, 330));
    Select({a, b});
    // Aligning needs a reference shape, so one of the two is made the primary before the first
    // key.
    core.EnsurePrimarySelected();
    // Each arrow aligns the edge on its side as the canvas shows it: on a canvas whose y axis
    // points up, Up aligns the larger y.
    const struct {
        UINT nChar;
        int nYDirection;
        // A pointer to the member of RECT that must agree, so one comparison serves left, right,
        // top and bottom.
        LONG RECT::*edge;
    } aligns[] = {
        {VK_LEFT, 1, &RECT::left},    {VK_RIGHT, 1, &RECT::right},   {VK_UP, 1, &RECT::top},
        {VK_DOWN, 1, &RECT::bottom},  {VK_UP, -1, &RECT::bottom},    {VK_DOWN, -1, &RECT::top},
    };
    for (const auto& c : aligns) {
        const int nUndo = UndoCount();
        // The direction is turned just around the key and set back before the bounds are read, so
        // the undo and the next row work with the usual axis.
        core.SetYDirection(c.nYDirection);
        Key(c.nChar, FALSE, TRUE);
        core.SetYDirection(1);
        const CRect ra = a->GetBoundRect(), rb = b->GetBoundRect();
        EXPECT_EQ(ra.*c.edge, rb.*c.edge) << c.nChar << "/" << c.nYDirection;
        // Put back for the next row.
        ASSERT_EQ(UndoCount(), nUndo + 1);
        // Each alignment is one step, and undoing it restores both shapes. Without the undo, the
        // next row would start from edges that are already aligned.
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 101, 101));
        EXPECT_EQ(BoundsOf(b), Bounds(150, 300, 180, 330));
    }

    // Two shapes: Shift does nothing; nor for a link alone.
    const Bounds before = BoundsOf(b);
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(BoundsOf(b), before);
    auto* pLink = new CFOLinkShape;
    const POINT ends[2] = {{300, 300}, {400, 340}};
    pLink->SetPointsAndPorts(ends, 2, nullptr, nullptr);
    page.AddShape(pLink);
    Select({pLink});
    const Bounds link = BoundsOf(pLink);
    // A link has points instead of a size to change: Shift with an arrow leaves its bounds and the
    // history as they were.
    const int nUndo = UndoCount();
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(BoundsOf(pLink), link);
    EXPECT_EQ(UndoCount(), nUndo);

    // A shape that may not be resized keeps its size; a move-protected one still grows.
    TaggedShape* c = Add("c", CRect(500, 500, 520, 520));
    const struct {
        int nPropId;
        // Starting from a width of 20, a refused resize leaves 20 and no undo step, an accepted
        // one gives 21 and one step.
        int nWidth;
    } protections[] = {{P_ID_LOCK, 20}, {P_ID_RESIZEPROTECT, 20}, {P_ID_MOVEPROTECT, 21}};
    for (const auto& p : protections) {
        SCOPED_TRACE(p.nPropId);
        c->SetPropBool(p.nPropId, TRUE);
        Select({c});
        const int nBefore = UndoCount();
        Key(VK_RIGHT, TRUE);
        EXPECT_EQ(c->GetBoundRect().Width(), p.nWidth);
        EXPECT_EQ(UndoCount(), nBefore + (p.nWidth == 20 ? 0 : 1));
        // The undo runs just when a step was made. Called without one, it would take back an
        // earlier change instead.
        if (UndoCount() > nBefore)
            History().UndoAction();
        c->SetPropBool(p.nPropId, FALSE);
    }

    Select({a});
    const Bounds one = BoundsOf(a);
    const struct {
        UINT nChar;
        int nWidth, nHeight;
    } cases[] = {{VK_LEFT, 1, 1}, {VK_UP, 1, 1}, {VK_RIGHT, 2, 1}, {VK_DOWN, 2, 2}};
    for (const auto& c : cases) {
        Key(c.nChar, TRUE);
        const CRect rc = a->GetBoundRect();
        EXPECT_EQ(rc.Width(), c.nWidth) << c.nChar;
        EXPECT_EQ(rc.Height(), c.nHeight) << c.nChar;
        EXPECT_EQ(rc.left, one.left);
        EXPECT_EQ(rc.top, one.top);
    }
}

TEST_F(CanvasInput, ShiftArrowWithNothingSelectedSizesThePageFormWithinItsBounds)
{
    CFODrawShape* pForm = page.GetOutlineShape();
    ASSERT_NE(pForm, nullptr);
    // The form is sized just when option A is on and option B is 1; below, B is set to 0 to show
    // that one of them is not enough.
    page.SetLayoutOptionA(TRUE);
    page.SetLayoutOptionB(1);
    core.ClearSelection(FALSE, TRUE, TRUE);
    const int nRight = pForm->GetBoundRect().right;
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().right, nRight + 1);
    Key(VK_LEFT, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().right, nRight);
    const int nBottom = pForm->GetBoundRect().bottom;
    Key(VK_DOWN, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().bottom, nBottom + 1);
    Key(VK_UP, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().bottom, nBottom);
    // Both layout options are needed.
    page.SetLayoutOptionB(0);
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().right, nRight);
    page.SetLayoutOptionB(1);

    // The growth stops at the extent limit, the shrinking at the page origin.
    const CRect rc = pForm->GetBoundRect();
    // The action puts the right edge straight at the limit of 400000. One more Shift+Right then
    // neither moves the edge nor adds an undo step.
    ASSERT_TRUE(Do(new CFOFormSizeAction(&page, pForm, rc.left, rc.top, 400000, rc.bottom)));
    const int nUndo = UndoCount();
    Key(VK_RIGHT, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().right, 400000);
    EXPECT_EQ(UndoCount(), nUndo);
    const CPoint origin = page.GetCanvasRect().TopLeft();
    // The form now runs from the page origin to 40 units right of it. After 41 presses of
    // Shift+Left, one more than those 40 units, the right edge is still 40 from the origin.
    ASSERT_TRUE(Do(new CFOFormSizeAction(&page, pForm, origin.x, rc.top, origin.x + 40, rc.bottom)));
    for (int i = 0; i < 41; ++i)
        Key(VK_LEFT, TRUE);
    EXPECT_EQ(pForm->GetBoundRect().right, origin.x + 40);
}

TEST_F(CanvasInput, WheelScrollsInWholeNotches)
{
    const int nStep = 13;  // ten points at 96 pixels an inch
    core.SetScrollPosition(300, 300);
    const CPoint start = core.GetScrollPosition();
    const struct {
        UINT nFlags;
        short zDelta;
        BOOL bHorzBar;
        CSize moved;
        BOOL bVertBar = TRUE;
    } cases[] = {
        {0, -119, TRUE, {0, 0}},
        {0, -240, TRUE, {0, 2 * nStep}},
        {0, 120, TRUE, {0, -nStep}},
        {MK_CONTROL, -120, TRUE, {nStep, 0}},
        {MK_CONTROL, -120, FALSE, {0, 0}},
        {0, -120, TRUE, {nStep, 0}, FALSE},  // no vertical scrolling: sideways
    };
    for (const auto& c : cases) {
        core.SetScrollPosition(start.x, start.y);
        // The first argument takes a style away and the second adds one, so the bar is set to the
        // state of the row whatever the row before has left.
        wnd.ModifyStyle(c.bHorzBar ? 0 : WS_HSCROLL, c.bHorzBar ? WS_HSCROLL : 0);
        wnd.ModifyStyle(c.bVertBar ? 0 : WS_VSCROLL, c.bVertBar ? WS_VSCROLL : 0);
        EXPECT_TRUE(core.OnMouseWheel(c.nFlags, c.zDelta, CPoint()));
        const CPoint now = core.GetScrollPosition();
        // Multiplied by the direction of the y axis, a scroll down is positive on either kind of
        // canvas.
        EXPECT_EQ(CSize(now.x - start.x, (now.y - start.y) * core.GetYAxisDirection()), c.moved) << c.zDelta;
    }
}

TEST_F(CanvasInput, WheelStepIsTenPointsAtThePageZoom)
{
    // The page's own zoom, as its file gives it.
    const struct {
        FOFraction zoom;
        // Ten points at 96 pixels an inch are 13.33 units. The zoom divides them, 6.67 at double
        // size and 26.67 at half, and the fraction is dropped: 13, 6 and 26.
        int nStep;  // logical units of ten points at 96 pixels an inch
    } cases[] = {{FOFraction(1, 1), 13}, {FOFraction(2, 1), 6}, {FOFraction(1, 2), 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStep);
        page.SetZoom(c.zoom);
        core.SetScrollPosition(300, 300);
        const CPoint start = core.GetScrollPosition();
        EXPECT_TRUE(core.OnMouseWheel(0, -120, CPoint()));
        const CPoint now = core.GetScrollPosition();
        EXPECT_EQ((now.y - start.y) * core.GetYAxisDirection(), c.nStep);
    }
    page.SetZoom(FOFraction(1, 1));
}

// ---------------------------------------------------------------------------------------
// Double-click

TEST_F(CanvasInput, DoubleClickOnPolygonTogglesPointEditingAndInsertsPoints)
{
    CFODrawShape* pPoly = Polygon({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    ASSERT_NE(pPoly, nullptr);
    ASSERT_TRUE(core.IsPolygonShape(pPoly));
    Select({pPoly});
    // While the label may not be edited, a double-click inside the polygon has no caption to open
    // and switches point editing on, then off again.
    pPoly->SetPropBool(P_ID_LABEL_EDITING, FALSE);
    const CPoint inside = Device(CPoint(200, 200));
    EXPECT_TRUE(core.OnLButtonDblClk(0, inside));
    EXPECT_TRUE(core.m_bEditPoints);
    EXPECT_TRUE(core.OnLButtonDblClk(0, inside));
    EXPECT_FALSE(core.m_bEditPoints);

    // With its label editable, point-edit mode puts a point into the segment under the click:
    // on the closing segment after the last point; a locked shape gets no drag. Each point is
    // an "Add New Vector" step, whose undo takes it out again.
    pPoly->SetPropBool(P_ID_LABEL_EDITING, TRUE);
    const struct {
        CPoint at;
        BOOL bLocked;
        int nIndex;
        CPoint point;
        int nMode;
    } cases[] = {
        {{200, 101}, FALSE, 1, {200, 100}, 116},
        {{101, 250}, FALSE, 5, {100, 250}, 116},
        {{299, 150}, TRUE, 3, {300, 150}, 0},
    };
    int nCount = pPoly->GetPointCount();
    std::vector<CPoint> before;
    for (const auto& c : cases) {
        core.m_bEditPoints = TRUE;
        core.m_nTrackMode = 0;
        pPoly->SetPropBool(P_ID_LOCK, c.bLocked);
        // Refilled in each round, so after the loop it holds the points as they were before the
        // last insertion, which is the one the undo takes back.
        before.clear();
        for (int i = 0; i < pPoly->GetPointCount(); ++i)
            before.push_back(pPoly->GetPoint(i));
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(c.at)));
        ASSERT_EQ(pPoly->GetPointCount(), ++nCount) << c.at.x;
        EXPECT_EQ(pPoly->GetPoint(c.nIndex), c.point) << c.at.x;
        EXPECT_EQ(core.m_nTrackMode, c.nMode) << c.at.x;
        EXPECT_EQ(NameOf(History().PeekUndo()), CString(u"Add New Vector")) << c.at.x;
    }
    core.m_nTrackMode = 0;
    ASSERT_NE(History().UndoAction(), nullptr);
    ASSERT_EQ(pPoly->GetPointCount(), static_cast<int>(before.size()));
    for (int i = 0; i < pPoly->GetPointCount(); ++i)
        EXPECT_EQ(pPoly->GetPoint(i), before[static_cast<std::size_t>(i)]) << i;
    pPoly->SetPropBool(P_ID_LOCK, FALSE);
}

TEST_F(CanvasInput, PointOnASegmentOfCoincidentPointsIsTheClickedPoint)
{
    CFODrawShape* pPoly = Polygon({{100, 100}, {100, 100}, {300, 300}, {100, 300}});
    ASSERT_NE(pPoly, nullptr);
    Select({pPoly});
    core.m_bEditPoints = TRUE;
    // The first two points are equal, so the segment between them has no direction and no foot
    // point can be computed. The clicked point (101, 99) is taken as it is.
    EXPECT_TRUE(core.InsertPointOnSegment(pPoly, CPoint(101, 99), FALSE));
    EXPECT_EQ(pPoly->GetPoint(1), CPoint(101, 99));
}

// The smooth curves through their points: a double-click on the drawn curve, away from the
// straight line between the points, puts the point into the segment of the curve under it.
TEST_F(CanvasInput, DoubleClickOnASmoothCurveInPointEditingInsertsIntoItsSegment)
{
    struct Case {
        const char* name;
        int nType;      // 232 open, 273 closed; points (100, 300), (300, 100), (500, 300)
        CPoint at;      // logical, on the curve bulging above the first two segments
        int nIndex;     // where the new point goes
        // The sign picks the test used below. 400 means x + y = 400, the line from (100, 300) to
        // (300, 100); -200 means x - y = 200, the line from (300, 100) to (500, 300). For 0 the
        // foot point of (300, 297) on the closing line y = 300 is compared exactly.
        int nChordSum;  // x + y or x - y of the straight line of that segment, 0 for the closing
    };
    const Case cases[] = {
        {"open, first segment", 232, {199, 174}, 1, 400},
        {"open, second segment", 232, {401, 174}, 2, -200},
        {"closed, first segment", 273, {199, 177}, 1, 400},
        {"closed, closing segment", 273, {300, 297}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        // The selection is cleared first, so it does not keep shapes that leave the page; then the
        // first shape is removed until none is left.
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        FOPPointList list;
        for (const CPoint& p : {CPoint(100, 300), CPoint(300, 100), CPoint(500, 300)})
            list.Add(p);
        CFODrawShape* p = page.CreateBezierShapeByType(c.nType, list, 0);
        ASSERT_NE(p, nullptr);
        // Makes sure that the clicked point really meets the drawn curve. It lies well off the
        // straight line between the points, so a test against that line alone would miss it.
        ASSERT_EQ(page.HitTestShapes(c.at), p);
        Select({p});
        core.m_bEditPoints = TRUE;
        core.m_nTrackMode = 0;
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(c.at)));
        core.EndInplaceEdit();
        EXPECT_EQ(p->GetPointCount(), 4);
        EXPECT_EQ(core.m_nTrackMode, 116);
        EXPECT_EQ(core.m_nTrackHandle, c.nIndex);
        // A wrong count has already been reported; going on would read a point that may not exist.
        if (p->GetPointCount() != 4)
            continue;
        // The foot point on the straight line of the segment.
        const CPoint q = p->GetPoint(c.nIndex);
        // The foot of (199, 174) on x + y = 400 is (212.5, 187.5). Such halves are rounded to
        // whole units, hence the tolerance of 1.
        if (c.nChordSum > 0)
            EXPECT_NEAR(q.x + q.y, c.nChordSum, 1);
        else if (c.nChordSum < 0)
            EXPECT_NEAR(q.x - q.y, -c.nChordSum, 1);
        else
            EXPECT_EQ(q, CPoint(300, 300));
        core.m_nTrackMode = 0;
    }
    core.m_bEditPoints = FALSE;
}

// The expand button of a sub-graph, where it was drawn at its top-left corner: a double-click
// on it collapses the sub-graph and selects it, on the button of the collapsed one expands it
// again; elsewhere nothing toggles.
TEST_F(CanvasInput, EveryGestureFindsTheButtonOfASubGraphWhereItWasDrawn)
{
    auto* pSub = new CFOPSubGraphShape;
    pSub->Create(CRect(100, 100, 500, 400), CString());
    pSub->AddChild(new TaggedShape("in", CRect(200, 200, 300, 300)));
    page.AddShape(pSub);
    TaggedShape* pOther = Add("o", CRect(700, 700, 710, 710));
    // The press comes twice, in design mode and in run mode, because the two modes handle the
    // button separately from one another. Hovering must show the hand over the button without
    // toggling.
    enum Gesture { kDoubleClick, kPress, kRunModePress, kHover };
    const struct {
        Gesture gesture;
        int nZoom;
        BOOL bExpanded;  // before
        CPoint at;       // logical
        BOOL bOnButton;
    } cases[] = {
        {kDoubleClick, 100, TRUE, {106, 106}, TRUE},
        {kDoubleClick, 100, FALSE, {130, 138}, TRUE},  // the collapsed one lies at (124, 132)
        {kDoubleClick, 200, TRUE, {103, 104}, TRUE},
        {kDoubleClick, 100, TRUE, {150, 160}, FALSE},
        {kPress, 200, TRUE, {103, 104}, TRUE},
        {kPress, 200, TRUE, {150, 160}, FALSE},
        {kRunModePress, 200, TRUE, {103, 104}, TRUE},
        {kRunModePress, 200, TRUE, {150, 160}, FALSE},
        {kHover, 200, TRUE, {103, 104}, TRUE},
        {kHover, 200, TRUE, {150, 160}, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gesture << " " << c.nZoom << " " << c.at.x);
        // Brings the sub-graph into the state the row starts from, since the row before may have
        // toggled it.
        if (pSub->IsExpanded() != c.bExpanded)
            core.ToggleCompositeExpand(pSub, 0);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        {
            // The button is looked for where it was last drawn, so the shape is drawn once after
            // the zoom is set. Without this the gesture would be tested against the place of an
            // earlier zoom or state.
            CImageDC dc(800, 600);
            pSub->OnDraw(&dc);
        }
        // Another shape is selected beforehand, so finding the sub-graph selected afterwards is
        // the work of the gesture.
        Select({pOther});
        core.cursors.clear();
        switch (c.gesture) {
        case kDoubleClick:
            EXPECT_TRUE(core.OnLButtonDblClk(0, Device(c.at)));
            break;
        case kPress:
        case kRunModePress:
            page.SetDesignMode(c.gesture == kPress);
            core.OnLButtonDown(0, Device(c.at));
            core.OnLButtonUp(0, Device(c.at));
            page.SetDesignMode(TRUE);
            core.ResetToIdle();  // run mode leaves the hand tool armed
            break;
        case kHover:
            core.OnMouseMove(0, Device(c.at));
            ASSERT_FALSE(core.cursors.empty());
            EXPECT_EQ(core.cursors.back() == 28354, c.bOnButton != FALSE);  // the hand
            break;
        }
        core.EndInplaceEdit();
        // A press on the button toggles the sub-graph and selects it.
        EXPECT_EQ(pSub->IsExpanded(), c.gesture != kHover && c.bOnButton ? !c.bExpanded : c.bExpanded);
        if (c.bOnButton && (c.gesture == kDoubleClick || c.gesture == kPress))
            EXPECT_EQ(core.GetFirstSelected(), pSub);
    }
    core.SetZoomPercent(100, 100);
}

TEST_F(CanvasInput, DoubleClickEndsTheClickTools)
{
    struct Case {
        int nMode;
        int nType;
        std::vector<CPoint> pts;
        int nShapes;      // shapes made
        int nAfter;       // tracking mode after
        int nPointCount;  // points of the shape made
        std::vector<CPoint> made = {};  // those points, when given
    };
    const Case cases[] = {
        {96, 26, {{10, 10}}, 0, 94, 0},
        {99, 27, {{10, 10}}, 0, 97, 0},
        {102, 28, {{10, 10}}, 0, 100, 0},
        {105, 273, {{10, 10}}, 0, 103, 0},
        {96, 26, {{10, 10}, {50, 10}, {50, 60}}, 1, 0, 3},
        {99, 27, {{10, 10}, {50, 10}, {50, 60}}, 1, 0, 3},
        // 20 apart: two points put in between, at a quarter and three quarters
        {102, 28, {{10, 10}, {30, 10}}, 1, 0, 4, {{10, 10}, {15, 10}, {25, 10}, {30, 10}}},
        // 10 apart: too short for a whole piece, no shape; the tool waits for a first point.
        {102, 28, {{10, 10}, {20, 10}}, 0, 100, 0},
        {105, 29, {{10, 10}, {16, 18}}, 0, 103, 0},
        {102, 232, {{10, 10}, {30, 10}}, 1, 0, 2, {{10, 10}, {30, 10}}},  // the smooth curve keeps its points
        // Three points: the middle two go to two thirds of their legs.
        {102, 28, {{10, 10}, {40, 10}, {70, 40}}, 1, 0, 4, {{10, 10}, {30, 10}, {60, 30}, {70, 40}}},
        {105, 29, {{10, 10}, {40, 10}, {70, 40}}, 1, 0, 4, {{10, 10}, {30, 10}, {60, 30}, {70, 40}}},
        // Drawn leftwards and upwards: the quarters and thirds are truncated toward zero.
        {102, 28, {{100, 100}, {70, 90}}, 1, 0, 4, {{100, 100}, {93, 98}, {78, 93}, {70, 90}}},
        {102, 28, {{100, 100}, {70, 90}, {40, 40}}, 1, 0, 4, {{100, 100}, {80, 94}, {50, 57}, {40, 40}}},
    };
    core.m_bJoinOpenPaths = FALSE;
    for (const Case& c : cases) {
        // The shapes of earlier rows stay on the page, so the growth of the count is compared and
        // the new shape is taken from the end of the list.
        const int nBefore = page.GetShapeCount();
        core.m_nDrawShapeType = c.nType;
        core.m_nTrackMode = c.nMode;
        core.m_arClickPoints.RemoveAll();
        for (const CPoint& p : c.pts)
            core.m_arClickPoints.Add(p);
        core.cursors.clear();
        // The double-click is sent at (0, 0), which appears in none of the expected figures: the
        // figure is built from the collected click points, and the ending click adds none of its
        // own.
        EXPECT_TRUE(core.OnLButtonDblClk(0, CPoint(0, 0))) << c.nMode;
        EXPECT_EQ(page.GetShapeCount() - nBefore, c.nShapes) << c.nMode;
        if (c.nShapes) {  // back to the select tool with the arrow
            EXPECT_EQ(core.m_nDrawShapeType, 0) << c.nMode;
            EXPECT_EQ(core.cursors, std::vector<int>{32512}) << c.nMode;
        }
        EXPECT_EQ(core.m_nTrackMode, c.nAfter) << c.nMode;
        EXPECT_EQ(core.m_arClickPoints.GetSize(), 0) << c.nMode;
        const int nMade = c.nShapes ? page.GetShapeAt(page.GetShapeCount() - 1)->GetPointCount() : 0;
        if (c.nPointCount > 0)
            EXPECT_EQ(nMade, c.nPointCount) << c.nMode;
        if (!c.made.empty()) {
            std::vector<CPoint> got;
            CFODrawShape* pMade = page.GetShapeAt(page.GetShapeCount() - 1);
            for (int i = 0; i < pMade->GetPointCount(); ++i)
                got.push_back(pMade->GetPoint(i));
            EXPECT_EQ(got, c.made) << c.nMode << " " << c.nType;
        }
        if (!c.nShapes)  // the tool waits for a new first point, still of its kind
            EXPECT_EQ(core.m_nDrawShapeType, c.nType) << c.nMode;
    }
}

TEST_F(CanvasInput, PathShapesNeverDragTheNewPointAndCalloutsOrDimensionsGetNone)
{
    FOPPointList list;
    list.Add(CPoint(100, 500));
    list.Add(CPoint(300, 500));
    list.Add(CPoint(300, 700));
    CFODrawShape* pLine = page.CreateLineShapeByType(26, list, 0);
    CFOCompList convert;
    convert.AddTail(pLine);
    core.ConvertToPathShapes(&convert);
    CFODrawShape* pPath = core.GetFirstSelected();
    ASSERT_TRUE(core.IsPathShape(pPath));
    core.m_bEditPoints = TRUE;
    const int nPathPoints = pPath->GetPointCount();
    // The point goes into the path, but the mode stays 0, whereas a polygon passes to mode 116 to
    // drag its new point.
    EXPECT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(200, 500))));
    EXPECT_GT(pPath->GetPointCount(), nPathPoints);
    EXPECT_EQ(core.m_nTrackMode, 0);

    CFODrawShape* pDim = page.CreateDimLineShape(41, CPoint(100, 900), CPoint(400, 900), 0, FALSE);
    CFODrawShape* pCallout = page.AddNewShape(86, CRect(600, 600, 800, 700), CString());
    for (CFODrawShape* pShape : {pDim, pCallout}) {
        ASSERT_NE(pShape, nullptr);
        ASSERT_GE(pShape->GetPointCount(), 2);
        const int nPoints = pShape->GetPointCount();
        const CPoint a = pShape->GetPoint(0), b = pShape->GetPoint(1);
        core.m_nTrackMode = 0;
        // The middle of the first segment would be a valid place on other outlines. For the
        // dimension line and the callout the call still answers TRUE, yet the point count and the
        // mode stay the same.
        EXPECT_TRUE(core.InsertPointOnSegment(pShape, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2), TRUE));
        EXPECT_EQ(pShape->GetPointCount(), nPoints);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
}

TEST_F(CanvasInput, CtrlClickOnAPathOutlineInPointEditingAddsAPointThere)
{
    struct Case {
        const char* name;
        BOOL bEditPoints;
        CPoint press;  // logical
        int nAdded;
    };
    const Case cases[] = {
        {"first segment", TRUE, {200, 500}, 1},
        {"second segment", TRUE, {300, 620}, 1},
        {"beside the outline", TRUE, {200, 600}, 0},
        {"outside point editing", FALSE, {200, 500}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        // The shape is built anew in each row, so the points added by one row do not disturb the
        // count of the next.
        FOPPointList list;
        list.Add(CPoint(100, 500));
        list.Add(CPoint(300, 500));
        list.Add(CPoint(300, 700));
        CFOCompList convert;
        convert.AddTail(page.CreateLineShapeByType(26, list, 0));
        core.ConvertToPathShapes(&convert);
        CFODrawShape* pPath = core.GetFirstSelected();
        ASSERT_TRUE(core.IsPathShape(pPath));
        core.m_bEditPoints = c.bEditPoints;
        core.m_nTrackMode = 0;
        const int nBefore = pPath->GetPointCount();
        core.OnLButtonDown(MK_CONTROL, Device(c.press));
        core.OnLButtonUp(MK_CONTROL, Device(c.press));
        ASSERT_EQ(pPath->GetPointCount(), nBefore + c.nAdded);
        // The press points that hit lie exactly on their segment, so the new point must equal the
        // press; the count alone would not show where it went.
        BOOL bThere = FALSE;
        for (int i = 0; i < pPath->GetPointCount(); ++i)
            bThere = bThere || CPoint(pPath->GetPoint(i)) == c.press;
        EXPECT_EQ(bThere, c.nAdded > 0);
    }
    core.m_bEditPoints = FALSE;
}

TEST_F(CanvasInput, PolylineFromOneFreeEndOfAnOpenPathToTheOtherClosesIt)
{
    FOPPointList list;
    list.Add(CPoint(100, 100));
    list.Add(CPoint(200, 100));
    list.Add(CPoint(200, 200));
    page.CreateLineShapeByType(26, list, 0);
    core.m_bEditPoints = TRUE;
    core.m_nDrawShapeType = 26;
    core.m_nTrackMode = 96;
    core.m_arClickPoints.RemoveAll();
    // The clicks start at the open line's last point (200, 200) and end at its first, (100, 100).
    // Both ends meet, so the two lines become a single closed path, and the page still holds one
    // shape instead of two.
    for (const CPoint& p : {CPoint(200, 200), CPoint(100, 200), CPoint(100, 100)})
        core.m_arClickPoints.Add(p);
    EXPECT_TRUE(core.OnLButtonDblClk(0, CPoint(0, 0)));
    ASSERT_EQ(page.GetShapeCount(), 1);
    CFODrawShape* pPath = page.GetShapeAt(0);
    EXPECT_TRUE(core.IsPathShape(pPath));
    EXPECT_TRUE(pPath->IsClosed());
    EXPECT_FALSE(core.m_bEditPoints);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(CanvasInput, ListenersComeFirstAndTheOtherKeysDoTheirPart)
{
    // A consuming listener stops the key; every listener is still offered it.
    class KeyListener : public FOCanvasListener {
    public:
        KeyListener(const void* pOwner, BOOL bTake) : FOCanvasListener(pOwner), m_bTake(bTake) {}
        BOOL OnKeyDown(CFOViewCore*, UINT, UINT, UINT) override
        {
            ++offered;
            return m_bTake;
        }
        int offered = 0;
        BOOL m_bTake;
    };
    static int first, second;
    auto* pTaker = new KeyListener(&first, TRUE);
    auto* pOther = new KeyListener(&second, FALSE);
    core.AddListener(pTaker);
    core.AddListener(pOther);
    TaggedShape* a = Add("a", CRect(100, 100, 110, 110));
    Select({a});
    // The first listener takes the key, yet the second has been offered it as well. The shape does
    // not move, so a taken key does not reach the canvas's own handling.
    EXPECT_TRUE(core.OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(pTaker->offered, 1);
    EXPECT_EQ(pOther->offered, 1);
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 110, 110));
    core.RemoveListener(&first);
    core.RemoveListener(&second);

    // Page Up and Down scroll a visible page; with Ctrl sideways.
    const CSize page = core.GetVisibleSize();
    const struct {
        UINT nChar;
        BOOL bCtrl;
        CSize moved;
    } cases[] = {
        {VK_NEXT, FALSE, {0, page.cy}},
        {VK_PRIOR, FALSE, {0, -page.cy}},
        {VK_NEXT, TRUE, {page.cx, 0}},
        {VK_PRIOR, TRUE, {-page.cx, 0}},
    };
    for (const auto& c : cases) {
        // Forward from near the origin, back from further on: no clamping at the page's edges.
        const int nStart = c.nChar == VK_NEXT ? 100 : 1000;
        core.SetScrollPosition(nStart, nStart);
        const CPoint start = core.GetScrollPosition();
        // Key holds Ctrl for this press alone, which turns the scroll from one visible height down
        // or up into one visible width sideways.
        Key(c.nChar, FALSE, c.bCtrl);
        const CPoint now = core.GetScrollPosition();
        EXPECT_EQ(CSize(now.x - start.x, now.y - start.y), c.moved) << c.nChar << "/" << c.bCtrl;
    }
}

// ---------------------------------------------------------------------------------------
// Tool and mode commands

TEST_F(CanvasInput, ToolCommandsArmTheCoreAndCheckTheirButton)
{
    const struct {
        UINT nID;
        int nType, nMode;
        BOOL bConstrain;
        int nCursor;
    } cases[] = {
        {41036, 2, 23, FALSE, 28309},   {41070, 23, 18, FALSE, 28322},  {41083, 26, 94, FALSE, 28346},
        {41093, 29, 103, FALSE, 28343}, {41143, 39, 54, TRUE, 28344},   {41172, 40, 48, FALSE, 28293},
        {41186, 47, 63, FALSE, 29176},  {41236, 203, 57, FALSE, 29004}, {41334, 273, 100, FALSE, 28343},
        {41174, 90, 46, FALSE, 29001},  {41038, 258, 23, FALSE, 28293}, {41039, 32, 23, FALSE, 28293},
        {41056, 22, 23, FALSE, 28251},  {41082, 24, 54, FALSE, 28344},  {41084, 25, 54, FALSE, 28344},
        {41085, 27, 97, FALSE, 28342},  {41086, 28, 100, FALSE, 28345}, {41095, 30, 23, FALSE, 28293},
        {41138, 36, 87, FALSE, 29003},  {41173, 41, 57, FALSE, 29004},  {41179, 42, 23, FALSE, 28293},
        {41187, 48, 73, FALSE, 29177},  {41190, 49, 80, FALSE, 29172},  {41191, 81, 66, FALSE, 29176},
        {41230, 84, 60, FALSE, 29258},  {41231, 86, 60, FALSE, 29258},  {41232, 85, 60, FALSE, 29258},
        {41233, 87, 60, FALSE, 29258},  {41234, 201, 57, FALSE, 29004}, {41235, 202, 57, FALSE, 29004},
        {41238, 204, 94, FALSE, 28346}, {41288, 232, 100, FALSE, 28345}, {41333, 267, 94, FALSE, 28346},
    };
    // The tools are switched one after another without a reset, so each row also shows that a
    // command replaces the state left by the one before, such as the constraint that 41143 turns
    // on and 41172 turns off.
    for (const auto& c : cases) {
        ASSERT_TRUE(core.OnToolCommand(c.nID)) << c.nID;
        EXPECT_EQ(core.m_nDrawShapeType, c.nType) << c.nID;
        EXPECT_EQ(core.m_nTrackMode, c.nMode) << c.nID;
        EXPECT_EQ(core.m_bForceConstrain, c.bConstrain) << c.nID;
        EXPECT_EQ(core.m_nCursorId, c.nCursor) << c.nID;
        // The button's state is worked out from the tool that is active now, so the same id that
        // armed the tool must come back enabled and checked.
        CheckCmdUI ui(c.nID);
        EXPECT_TRUE(core.OnUpdateToolCommand(&ui));
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.checked, 1) << c.nID;
    }
    // Free Line keeps the cursor id of the tool before it.
    core.OnToolCommand(41036);
    core.OnToolCommand(41139);
    EXPECT_EQ(core.m_nTrackMode, 90);
    EXPECT_EQ(core.m_nCursorId, 28309);

    // Ellipse and Rectangle are unchecked while Circle or Upright Rect is active.
    for (UINT nLinkTool : {41159u, 41160u}) {
        core.OnLinkToolCommand(nLinkTool);
        CheckCmdUI ellipse(41070), rect(41095);
        core.OnUpdateToolCommand(&ellipse);
        core.OnUpdateToolCommand(&rect);
        EXPECT_EQ(ellipse.checked, 0);
        EXPECT_EQ(rect.checked, 0);
    }
    // An id that is no tool is answered with FALSE, so the caller can tell that it was not
    // handled.
    EXPECT_FALSE(core.OnToolCommand(12345));
}

// The link tools of the tool table: a two-point prototype of their kind, the link run armed.
TEST_F(CanvasInput, LinkToolsOfTheToolTableArmAPrototypeOfTheirKind)
{
    const struct {
        UINT nID;
        const char* pszClass;
        int nType;
        BOOL bConstrain;
    } cases[] = {
        {41155, "CFOLinkShape", 91, FALSE},
        {41157, "CFOUpRightLinkShape", 92, TRUE},
        {41248, "CFOTurnCornerLinkShape", 208, TRUE},
        {41249, "CFOPBreakCenterLinkShape", 209, FALSE},
        {41296, "CFOPExtBezierLinkShape", 243, FALSE},
        {41297, "CFORoundTurnCornerLinkShape", 237, TRUE},
        {41299, "CFOPArcLinkShape", 250, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        // Each row starts from the select tool, with a variant of 3 left behind on purpose; the
        // command has to bring it back to 0.
        core.OnToolCommand(41057);
        core.m_nLinkToolVariant = 3;
        ASSERT_TRUE(core.OnLinkToolCommand(c.nID));
        EXPECT_EQ(core.m_nDrawShapeType, c.nType);
        EXPECT_EQ(core.m_nTrackMode, 109);
        EXPECT_EQ(core.m_bForceConstrain, c.bConstrain);
        EXPECT_EQ(core.m_nLinkToolVariant, 0);
        EXPECT_EQ(core.m_nCursorId, 28510);
        ASSERT_NE(core.m_pToolShape, nullptr);
        // The class name is compared along with the type number, since the prototype is the shape
        // that the run of the link works with.
        EXPECT_STREQ(core.m_pToolShape->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        CheckCmdUI ui(c.nID);
        ASSERT_TRUE(core.OnUpdateLinkToolCommand(&ui));
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.checked, 1);
    }
}

TEST_F(CanvasInput, SelectionAndModeCommands)
{
    // Asks for the state of a button after the current command. It yields -1 when the handler does
    // not set a check, so a result of 0 is a real answer.
    auto check = [&](UINT nID) {
        CheckCmdUI ui(nID);
        core.OnUpdateToolCommand(&ui);
        return ui.checked;
    };
    core.OnToolCommand(41185);
    EXPECT_EQ(check(41185), 1);
    EXPECT_EQ(check(41057), 0);
    core.OnToolCommand(41057);
    EXPECT_EQ(check(41185), 0);
    EXPECT_EQ(check(41057), 1);
    EXPECT_EQ(check(41250), 0);

    // Auto Pan twice returns to select, in run mode too.
    for (BOOL bDesign : {TRUE, FALSE}) {
        page.SetDesignMode(bDesign);
        core.OnToolCommand(41094);
        // The first command enters the pan mode and checks its button; the same command again
        // leaves it, so it works as a switch.
        EXPECT_EQ(core.m_nTrackMode, 106);
        EXPECT_EQ(check(41094), 1);
        core.OnToolCommand(41094);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
    }
    page.SetDesignMode(TRUE);

    // Design mode drops the focused control and repaints.
    TaggedShape* a = Add("a", CRect(10, 10, 20, 20));
    core.m_pFocusShape = a;
    core.OnToolCommand(41122);
    EXPECT_FALSE(page.IsDesignMode());
    EXPECT_EQ(core.m_pFocusShape, nullptr);
    CheckCmdUI ui(41122);
    core.OnUpdateToolCommand(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.checked, 0);
    core.OnToolCommand(41122);
    EXPECT_TRUE(page.IsDesignMode());

    // The toolbox's end-of-tool message leaves free-mirror mode.
    core.OnToolCommand(41095);
    // The flag is raised by hand while a tool is armed, so that the message has both to end: the
    // mirror flag and the tool.
    core.m_bTransformMirror = TRUE;
    EXPECT_EQ(core.OnEndToolMessage(), 0);
    EXPECT_FALSE(core.m_bTransformMirror);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

// ---------------------------------------------------------------------------------------
// In-place end

class CanvasInplaceEnd : public CanvasInput {
protected:
    // The old hook is kept before the body replaces it. The hook is global, and the destructor
    // ends a running edit before putting the old one back, so no editor of this fixture outlives
    // it.
    CanvasInplaceEnd() : m_pfnOld(FOGetShapeUIHooks().pfnCreateInplaceEditor)
    {
        FOGetShapeUIHooks().pfnCreateInplaceEditor = &NewTextEditor;
    }
    ~CanvasInplaceEnd() override
    {
        core.EndInplaceEdit();
        FOGetShapeUIHooks().pfnCreateInplaceEditor = m_pfnOld;
    }
    // A table of two by two cells of 50 x 20 at (100, 100), on the page.
    CFOPTableShape* AddTable()
    {
        auto* pTable = new CFOPTableShape;
        CArray<int, int> widths, heights;
        widths.Add(50);
        widths.Add(50);
        heights.Add(20);
        heights.Add(20);
        pTable->CreateFromSizes(CPoint(100, 100), widths, heights, CString());
        page.AddShape(pTable);
        return pTable;
    }
    decltype(FOShapeUIHooks::pfnCreateInplaceEditor) m_pfnOld;
};

TEST_F(CanvasInplaceEnd, ChangedCaptionIsOneUndoableChange)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    a->SetCaption(u"old");
    Select({a});
    // The first round types the text that is already there and expects no undo step; the second
    // types a new one and expects exactly one. Both must close the editor and let the shape go.
    for (const char16_t* typed : {u"old", u"new"}) {
        const int nUndo = UndoCount();
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(150, 150))));
        ASSERT_EQ(core.m_pEditTextShape, a);
        ASSERT_NE(a->GetInplaceEditor(), nullptr);
        g_pLastEditor->text = typed;
        core.EndInplaceEdit();
        EXPECT_EQ(core.m_pEditTextShape, nullptr);
        EXPECT_EQ(a->GetInplaceEditor(), nullptr);
        EXPECT_EQ(a->GetCaptionText(), CString(typed));
        EXPECT_EQ(UndoCount(), nUndo + (CString(typed) == u"new" ? 1 : 0)) << CString(typed).ToUtf8();
    }
    History().UndoAction();
    EXPECT_EQ(a->GetCaptionText(), CString(u"old"));
}

// The caption editor opened by a double-click is painted: the shape's area is repainted.
TEST_F(CanvasInplaceEnd, DoubleClickToEditRepaintsTheShapesArea)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    a->SetCaption(u"old");
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.rects.clear();
    EXPECT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(150, 150))));
    ASSERT_EQ(core.m_pEditTextShape, a);
    CRect repainted;
    // The rectangles are copied, since each is put in order before it is joined to the others, and
    // the recorded ones stay as they were.
    for (CRect rc : core.rects) {
        rc.NormalizeRect();
        repainted.UnionRect(&repainted, &rc);
    }
    CRect shape = a->GetBoundRect();
    core.LPtoDPRect(&shape);
    shape.NormalizeRect();
    CRect covered;
    covered.IntersectRect(&repainted, &shape);
    EXPECT_EQ(covered, shape);
}

// An edit opened by a double-click, on a caption or on a rich text, hides the handles of the
// selection while handle hiding is on.
TEST_F(CanvasInplaceEnd, DoubleClickToEditHidesTheSelectionHandles)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    a->SetCaption(u"old");
    auto* pRich = new CFOPRichEditShape;
    pRich->Create(CRect(100, 300, 300, 360));
    page.AddShape(pRich);
    const ScopedRestore<BOOL> hiding(core.m_bHandleHidingEnabled, TRUE);
    // The first point lies on the caption shape, the second on the rich text. They are held in
    // different members, the one as the text shape and the other as the control shape, so the
    // check accepts either.
    for (const CPoint at : {CPoint(150, 150), CPoint(200, 330)}) {
        SCOPED_TRACE(at.y);
        core.EndInplaceEdit();
        Select({a, pRich});
        // The handles are shown again in each round, so finding them hidden afterwards is the
        // effect of this double-click.
        core.ShowSelectionHandles();
        ASSERT_TRUE(core.m_bHandlesShown);
        core.OnLButtonDblClk(0, Device(at));
        ASSERT_TRUE(core.m_pEditTextShape == a || core.m_pEditControlShape == pRich);
        EXPECT_FALSE(core.m_bHandlesShown);
    }
}

// A double-click on a rich text holds it as the shape in control edit; one on a second rich text
// moves the edit there and lets the first go.
TEST_F(CanvasInplaceEnd, DoubleClicksOnRichTextsHoldTheEditedOneOnly)
{
    auto rich = [&](const CRect& rc) {
        auto* p = new CFOPRichEditShape;
        p->Create(rc);
        page.AddShape(p);
        return p;
    };
    CFOPRichEditShape* a = rich(CRect(100, 100, 300, 160));
    CFOPRichEditShape* b = rich(CRect(100, 300, 300, 360));
    Select({a, b});
    // The edit's hold is the one reference the edited shape has more than the other.
    auto held = [&] { return a->GetRefCount() - b->GetRefCount(); };
    const int nBefore = held();
    core.OnLButtonDblClk(0, Device(CPoint(200, 130)));
    ASSERT_EQ(core.m_pEditControlShape, a);
    EXPECT_EQ(held(), nBefore + 1);
    core.OnLButtonDblClk(0, Device(CPoint(200, 330)));
    ASSERT_EQ(core.m_pEditControlShape, b);
    EXPECT_EQ(held(), nBefore - 1);
}

// The text tool pressed on a rich text opens the rich text's editor, and the tool is done.
TEST_F(CanvasInplaceEnd, TheTextToolOpensTheEditorOfTheRichTextItIsPressedOn)
{
    class Control : public CFOInplaceControl {
    public:
        using CFOInplaceControl::CFOInplaceControl;
        // Reports success without making a window, so the edit can start with nothing behind it
        // but the control object.
        BOOL Create(CWnd*, DWORD, const CRect&, UINT) override { return TRUE; }
    };
    const ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceControl)> controls(
        FOGetShapeUIHooks().pfnCreateInplaceControl,
        [](const char*, CFODrawShape* pShape) -> CFOInplaceControl* { return new Control(pShape); });
    auto* pRich = new CFOPRichEditShape;
    pRich->Create(CRect(100, 100, 300, 160));
    page.AddShape(pRich);
    TaggedShape* b = Add("b", CRect(400, 100, 500, 200));
    Select({b});
    // Arms the text tool directly: mode 23 with type 2. The press then has to open the editor
    // instead of starting a new text box.
    core.m_nTrackMode = 23;
    core.m_nDrawShapeType = 2;
    EXPECT_TRUE(core.OnLButtonDown(0, Device(CPoint(200, 130))));
    EXPECT_EQ(core.m_pEditControlShape, pRich);
    ASSERT_NE(pRich->GetInplaceControl(), nullptr);
    EXPECT_EQ(pRich->GetInplaceControl()->GetShape(), pRich);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_EQ(FOShapesOf(&core.m_listSelected), std::vector<CFODrawShape*>{pRich});
    // The control is ended here, while the replaced hook is still in place; the old hook returns
    // when the local restorer goes.
    core.EndInplaceEdit();
    core.ReleaseMouseCapture();
    EXPECT_EQ(pRich->GetInplaceControl(), nullptr);
}

// A double-click that opens no editor (the shape is disabled) leaves nothing in edit: once
// enabled, the next double-click opens its editor.
// A text edited while the canvas is zoomed keeps the font height of its size at full scale.
TEST_F(CanvasInplaceEnd, AnEditEndedAtAZoomKeepsTheFullScaleFontHeight)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    a->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
    // The height that belongs to a size of 10 is taken before the zoom changes. The edit at 200
    // percent must end with this value and not with one scaled by the zoom.
    const int nFullScale = a->GetFontPointSize(10.0, nullptr, TRUE);
    core.SetZoomPercent(200, 200);
    Select({a});
    ASSERT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(150, 150))));
    ASSERT_EQ(core.m_pEditTextShape, a);
    g_pLastEditor->text = u"typed";
    core.EndInplaceEdit();
    int nHeight = 0;
    a->GetPropInt(nHeight, P_ID_FONT_HEIGHT);
    EXPECT_EQ(nHeight, nFullScale);
    core.SetZoomPercent(100, 100);
}

// A caption changed in place gives the font the height of its size at full scale, also where the
// page stored a height that disagrees with the size (one made for another screen); an edit that
// changes nothing leaves the font as it was.
TEST_F(CanvasInplaceEnd, AChangedCaptionRefreshesAStoredFontHeight)
{
    class StoredFontShape : public TaggedShape {
    public:
        using TaggedShape::TaggedShape;
        // Writes the height through SetPropValueCore, so that a shape can carry a height that does
        // not match its point size.
        void StoreHeight(int nHeight)
        {
            FOPPropertyValue v;
            v.SetInt(nHeight);
            SetPropValueCore(P_ID_FONT_HEIGHT, v);
        }
    };
    struct Row {
        const char16_t* typed;
        bool bRefreshed;
    };
    for (const Row& row : {Row{u"old", false}, Row{u"new", true}}) {
        SCOPED_TRACE(CString(row.typed).ToUtf8());
        auto* a = new StoredFontShape("a", CRect(100, 100, 200, 200));
        page.AddShape(a);
        a->SetCaption(u"old");
        a->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
        const int nFullScale = a->GetFontPointSize(10.0, nullptr, TRUE);
        // Twice the right height is easy to tell apart: an unchanged text must leave the doubled
        // value, a changed one must bring back the value for the size.
        a->StoreHeight(nFullScale * 2);
        Select({a});
        ASSERT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(150, 150))));
        ASSERT_EQ(core.m_pEditTextShape, a);
        g_pLastEditor->text = row.typed;
        core.EndInplaceEdit();
        int nHeight = 0;
        a->GetPropInt(nHeight, P_ID_FONT_HEIGHT);
        EXPECT_EQ(nHeight, row.bRefreshed ? nFullScale : nFullScale * 2);
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(a);
    }
}

TEST_F(CanvasInplaceEnd, ADoubleClickThatOpensNoEditorLeavesTheShapeFreeToEdit)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    a->SetCaption(u"text");
    Select({a});
    struct Case {
        BOOL bDisabled;
        bool bEditor;
    };
    for (const Case& c : {Case{TRUE, false}, Case{FALSE, true}}) {
        SCOPED_TRACE(c.bDisabled);
        // The disabled shape still has its double-click answered with TRUE, but neither an editor
        // nor m_pEditTextShape may remain. The second round uses the same shape, so a hold left
        // over from the first would show there.
        a->SetPropBool(P_ID_DISABLED, c.bDisabled);
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(CPoint(150, 150))));
        EXPECT_EQ(a->GetInplaceEditor() != nullptr, c.bEditor);
        EXPECT_EQ(core.m_pEditTextShape, c.bEditor ? a : nullptr);
    }
}

// A double-click inside an expanded sub-graph edits the child under it, with the page away
// from the window's corner and at every zoom.
TEST_F(CanvasInplaceEnd, DoubleClickInASubGraphEditsTheChildUnderIt)
{
    struct Case {
        int nZoom;
        CPoint at;  // logical
        bool bChild;
    };
    // (200, 200) lies in the child, which covers 150 to 250 both ways; (400, 300) lies in the
    // sub-graph beside it and must open no editor on the child.
    const Case cases[] = {
        {100, {200, 200}, true},
        {200, {200, 200}, true},
        {100, {400, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nZoom << " " << c.at.x);
        core.EndInplaceEdit();
        core.ClearSelection(FALSE, TRUE, TRUE);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        auto* pSub = new CFOPSubGraphShape;
        pSub->Create(CRect(100, 100, 500, 400), CString());
        auto* pChild = new TaggedShape("in", CRect(150, 150, 250, 250));
        pSub->AddChild(pChild);
        page.AddShape(pSub);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        // Cleared before the double-click, so the value checked afterwards was set by this click
        // and not by an earlier one.
        core.m_pPressSelectedShape = nullptr;
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(c.at)));
        EXPECT_EQ(pChild->GetInplaceEditor() != nullptr, c.bChild);
        EXPECT_EQ(core.m_pEditTextShape == pChild, c.bChild);
        // The next release goes out to the sub-graph.
        EXPECT_EQ(core.m_pPressSelectedShape, c.bChild ? pSub : nullptr);
    }
    core.EndInplaceEdit();
    core.SetZoomPercent(100, 100);
}

// A list on the page: a double-clicked row edited in place takes the typed text, the other rows
// and the shape's own value keep theirs; the header's arrows scroll by a row.
TEST_F(CanvasInplaceEnd, ARowOfAListEditedInPlaceTakesTheText)
{
    auto* pList = new CFOListCtrlShape;
    const CRect rc(100, 100, 300, 220);
    pList->CreateWithItems(u"First\nSecond\nThird", &rc, u"List");
    page.AddShape(pList);
    {
        // The rows get their rectangles when the list is drawn, and the test clicks into the
        // rectangle of the second row, so one drawing must come first.
        CImageDC dc(400, 300);
        pList->OnDraw(&dc);
    }
    CFOListItem* pSecond = pList->GetItemAt(1);
    ASSERT_NE(pSecond, nullptr);
    page.SetModifiedFlag(FALSE);
    EXPECT_TRUE(core.OnLButtonDblClk(0, Device(pSecond->m_rcItem.CenterPoint())));
    ASSERT_EQ(core.m_pEditTextShape, pList);
    ASSERT_NE(g_pLastEditor, nullptr);
    g_pLastEditor->text = u"Renamed";
    core.EndInplaceEdit();
    EXPECT_EQ(pList->GetItemAt(0)->m_strText, CString(u"First"));
    EXPECT_EQ(pSecond->m_strText, CString(u"Renamed"));
    EXPECT_EQ(pList->GetItemAt(2)->m_strText, CString(u"Third"));
    // The typed text went to the row; the value of the whole shape is still empty.
    EXPECT_TRUE(pList->GetValueText().IsEmpty());
    EXPECT_TRUE(page.IsModified());

    FOListControlOps* pOps = pList;
    // The hit test answers 2 for the arrow that scrolls down, 1 for the one that scrolls up and 0
    // for a place that is neither.
    EXPECT_EQ(pOps->HitTestListArrow(pList->GetScrollDownRect().CenterPoint()), 2);
    EXPECT_EQ(pOps->HitTestListArrow(pList->GetScrollUpRect().CenterPoint()), 1);
    EXPECT_EQ(pOps->HitTestListArrow(pSecond->m_rcItem.CenterPoint()), 0);
    pOps->SelectNext();
    EXPECT_EQ(pList->GetTopIndex(), 1);
    pOps->SelectPrevious();
    EXPECT_EQ(pList->GetTopIndex(), 0);
}

// A form shape whose in-place control holds a text.
class ValueControl : public CFOInplaceControl {
public:
    using CFOInplaceControl::CFOInplaceControl;
    CWnd* GetWindow() override { return &wnd; }
    void GetText(CString& strText) override { strText = text; }
    CWnd wnd;
    CString text;
};
// Creates its control at the first call of BeginInplaceEdit, keeps it when called again, and
// deletes it at the end of the edit. The pointer is set to null then, so the destructor can delete
// it in either state.
class ValueFormShape : public TaggedShape, public FOFormControlOps {
public:
    using TaggedShape::TaggedShape;
    ~ValueFormShape() override { delete m_pControl; }
    BOOL BeginInplaceEdit(FOCanvasHooks*, int, int) override
    {
        if (!m_pControl)
            m_pControl = new ValueControl(this);
        return TRUE;
    }
    CFOInplaceControl* GetInplaceControl() override { return m_pControl; }
    void EndInplaceEdit() override
    {
        delete m_pControl;
        m_pControl = nullptr;
    }
    void SetOwnerGroup(CFODrawShape*) override {}
    ValueControl* m_pControl = nullptr;
};

TEST_F(CanvasInplaceEnd, ControlEditSetsTheValueWithoutAnUndoEntry)
{
    auto* pForm = new ValueFormShape("f", CRect(100, 100, 200, 130));
    page.AddShape(pForm);
    page.SetModifiedFlag(FALSE);
    core.m_pEditControlShape = pForm;
    // The shape in edit is held by a reference that the end of the edit gives back. As the test
    // sets the member by hand, it must take that reference too.
    pForm->AddRef();
    ASSERT_TRUE(pForm->BeginInplaceEdit(&core, 0, 0));
    pForm->m_pControl->text = u"42";
    core.EndInplaceControlEdit(0, 0, 0);
    EXPECT_EQ(pForm->GetValueText(), CString(u"42"));
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(pForm->m_pControl, nullptr);
    EXPECT_EQ(core.m_pEditControlShape, nullptr);
}

// A release while a tool is armed commits an open editor: a table's text goes into its cell,
// never into the table's caption.
TEST_F(CanvasInplaceEnd, ReleaseWithAToolCommitsATableEditIntoItsCell)
{
    CFOPTableShape* pOps = AddTable();
    // The same shape through its base class, for the calls that the canvas makes on a plain shape;
    // pOps is kept for the cells.
    CFODrawShape* pTable = pOps;
    CString strCaption;
    pTable->GetCaption(strCaption);
    pOps->SetActiveCell(0, 0);
    core.m_pEditTextShape = pTable;
    // The edit is started by hand, so the reference that its end will release is taken here.
    pTable->AddRef();
    ASSERT_TRUE(pTable->StartTextEdit(&core, 110, 110));
    ASSERT_NE(pOps->GetActiveCell(), nullptr);
    pTable->GetInplaceEditor()->SetEditText(u"cell text");
    core.m_nDrawShapeType = 30;
    core.m_nTrackMode = 25;
    CPoint pt(600, 500);
    core.LPtoDPPoint(&pt);
    // Press and release share one point, so the armed tool has no rectangle to draw and the
    // release is left with the open editor to commit.
    core.m_ptTrackStart = CPoint(600, 500);
    core.m_ptCreateAnchor = pt;
    core.m_ptLastFeedback = pt;
    core.OnLButtonUp(0, pt);
    EXPECT_EQ(core.m_pEditTextShape, nullptr);
    EXPECT_EQ(pTable->GetInplaceEditor(), nullptr);
    CFOPTableCell* pCell = pOps->CellAtPoint(110, 110);
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->GetCellText(), CString(u"cell text"));
    CString strAfter;
    pTable->GetCaption(strAfter);
    // The caption is compared with the one from before the edit, since the typed text would show
    // there if the table were treated as an ordinary shape.
    EXPECT_EQ(strAfter, strCaption);
}

// The page is saved with the cells: a cell whose text changed marks it modified, the same text not.
TEST_F(CanvasInplaceEnd, ATableCellWhoseTextChangedMarksThePageModified)
{
    CFOPTableShape* pOps = AddTable();
    CFODrawShape* pTable = pOps;
    // The same text is typed twice on purpose: the first round changes the cell, the second finds
    // it already there and must leave the page unmodified.
    for (const char16_t* typed : {u"cell text", u"cell text"}) {
        // Worked out before the edit starts, because afterwards the cell holds the typed text in
        // both rounds.
        const bool bChanges = pOps->CellAtPoint(110, 110)->GetCellText() != CString(typed);
        pOps->SetActiveCell(0, 0);
        page.SetModifiedFlag(FALSE);
        core.m_pEditTextShape = pTable;
        pTable->AddRef();
        ASSERT_TRUE(pTable->StartTextEdit(&core, 110, 110));
        pTable->GetInplaceEditor()->SetEditText(typed);
        core.EndInplaceTextEdit(0, 0, 0);
        EXPECT_EQ(pOps->CellAtPoint(110, 110)->GetCellText(), CString(typed));
        EXPECT_EQ(page.IsModified() != FALSE, bChanges);
    }
}

TEST_F(CanvasInplaceEnd, TableWithoutActiveCellKeepsItsEditRunning)
{
    CFOPTableShape* pOps = AddTable();
    CFODrawShape* pTable = pOps;
    ASSERT_NE(pOps->CellAtPoint(110, 110), nullptr);
    core.m_pEditTextShape = pTable;
    pTable->AddRef();
    ASSERT_TRUE(pTable->StartTextEdit(&core, 110, 110));
    ASSERT_NE(pTable->GetInplaceEditor(), nullptr);
    // Takes the active cell away while the editor is open, so there is no cell to receive the
    // text. The end of the edit then keeps both the editor and the hold on the table.
    pOps->ClearSelection();
    ASSERT_EQ(pOps->GetActiveCell(), nullptr);
    core.EndInplaceTextEdit(0, 0, 0);
    EXPECT_EQ(core.m_pEditTextShape, pTable);
    EXPECT_NE(pTable->GetInplaceEditor(), nullptr);
    // The edit is still running, so the test ends it itself and gives back the reference it took
    // above.
    pTable->EndTextEdit(0);
    core.m_pEditTextShape = nullptr;
    pTable->Release();
}


// A double-click on a table edits the cell under it, also next to the cell's border.
TEST_F(CanvasInplaceEnd, DoubleClickOnATableEditsTheCellUnderIt)
{
    CFOPTableShape* pOps = AddTable();
    CFOPTableCell* pFirst = pOps->CellAtPoint(125, 110);
    CFOPTableCell* pLast = pOps->CellAtPoint(175, 130);
    ASSERT_TRUE(pFirst && pLast && pFirst != pLast);
    const struct {
        CPoint at;
        CFOPTableCell* pCell;
    } cases[] = {{{125, 110}, pFirst}, {{102, 102}, pFirst}, {{152, 122}, pLast}, {{197, 137}, pLast}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        // Both the selected and the current cell are cleared, so the active cell found afterwards
        // was chosen by the double-click.
        pOps->ClearSelection();
        pOps->SetCurrentCell(nullptr);
        EXPECT_TRUE(core.OnLButtonDblClk(0, Device(c.at)));
        EXPECT_EQ(core.m_pEditTextShape, static_cast<CFODrawShape*>(pOps));
        EXPECT_EQ(pOps->GetActiveCell(), c.pCell);
        core.EndInplaceEdit();
    }
}

// The text tool pressed on a shape whose label shows edits that label and ends; elsewhere it
// starts the drag of a new text box.
TEST_F(CanvasInplaceEnd, TheTextToolEditsTheLabelItIsPressedOn)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 200));
    TaggedShape* b = Add("b", CRect(300, 100, 400, 200));
    TaggedShape* hidden = Add("h", CRect(500, 100, 600, 200));
    ASSERT_TRUE(hidden->SetPropBool(P_ID_LABEL_SHOW, FALSE));
    const struct {
        const char* name;
        CPoint at;
        CFODrawShape* pEdited;  // null: the tool goes on to its drag
    } cases[] = {
        {"on a label", {150, 150}, a},
        {"on a hidden label", {550, 150}, nullptr},
        {"on empty canvas", {700, 500}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select({b});
        core.m_nTrackMode = 23;
        core.m_nDrawShapeType = 2;
        // Raised so that the end of the tool has something to clear; on the hidden label and on
        // the empty canvas the tool goes on, with its type kept and mode 24 for the drag.
        core.m_bForceConstrain = TRUE;
        core.cursors.clear();
        const int nShapes = page.GetShapeCount();
        EXPECT_TRUE(core.OnLButtonDown(0, Device(c.at)));
        EXPECT_EQ(core.m_pEditTextShape, c.pEdited);
        EXPECT_EQ(page.GetShapeCount(), nShapes);
        if (c.pEdited) {
            EXPECT_EQ(core.m_nTrackMode, 0);
            EXPECT_EQ(core.m_nDrawShapeType, 0);
            EXPECT_FALSE(core.m_bForceConstrain);
            EXPECT_EQ(core.cursors, std::vector<int>{32512});
            ASSERT_EQ(core.m_listSelected.GetCount(), 1);
            EXPECT_EQ(core.GetFirstSelected(), c.pEdited);
        } else {
            EXPECT_EQ(core.m_nTrackMode, 24);
            EXPECT_EQ(core.m_nDrawShapeType, 2);
            // When the tool goes on to its drag, the shape selected before keeps the selection.
            EXPECT_EQ(core.GetFirstSelected(), b);
        }
        core.EndInplaceEdit();
        core.ReleaseMouseCapture();
    }
    core.m_nTrackMode = 0;
    core.m_nDrawShapeType = 0;
    core.m_bForceConstrain = FALSE;
}

// A shape that keeps the keys it is handed.
class KeyShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
    std::vector<UINT> keys;
};

// The dialog around a canvas: keeps the focus moves it is asked for.
class FocusParent : public CWnd {
public:
    // A window with no canvas in it yet; the test then makes the canvas its child, so that Tab has
    // a parent to ask.
    FocusParent() { CreateEx(0, nullptr, u"dialog", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0); }
    // Keeps the first parameter of the focus request, which is 0 for the next control and not 0
    // for the previous one. Other messages go on to the base class.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == 0x0028) {  // WM_NEXTDLGCTL
            moves.push_back(static_cast<int>(wParam));
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<int> moves;
};

TEST_F(CanvasInput, KeysReachTheShapesAndTabMovesTheDialogFocus)
{
    auto* pKeyed = new KeyShape("k", CRect(100, 100, 150, 150));
    page.AddShape(pKeyed);
    // The shape under the mouse gets every key that the canvas does not consume.
    core.SetMouseOverShape(pKeyed);
    // The answer is FALSE although the shape has received the key, so handing a key to the shape
    // under the mouse does not count as consuming it.
    EXPECT_FALSE(core.OnKeyDown('A', 1, 0));
    EXPECT_EQ(pKeyed->keys, std::vector<UINT>{'A'});
    core.SetMouseOverShape(nullptr);

    // Run mode: the selected shape gets the key.
    page.SetDesignMode(FALSE);
    Select({pKeyed});
    pKeyed->keys.clear();
    Key('B');
    EXPECT_EQ(pKeyed->keys, std::vector<UINT>{'B'});

    // Tab asks the dialog for the next control, Shift+Tab for the previous, in both modes.
    FocusParent dialog;
    MenuWnd canvas;
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, u"canvas", WS_CHILD, CRect(0, 0, 800, 600), &dialog, 0));
    core.SetCanvasWnd(&canvas);
    Key(VK_TAB);
    page.SetDesignMode(TRUE);
    Key(VK_TAB, TRUE);
    // A request that was posted arrives only when events are processed, so they are run a few
    // times before the moves are read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dialog.moves, (std::vector<int>{0, 1}));
    // The fixture's window is attached again before the two local windows go out of scope, so the
    // core is not left with a destroyed one.
    core.SetCanvasWnd(&wnd);
}

// Delete on a canvas view erases the selection as one step.
TEST(CanvasKeysOnTheView, DeleteErasesTheSelection)
{
    std::unique_ptr<CFODataModel> page = MakePage(1000, 1000);
    auto* a = new TaggedShape("a", CRect(100, 100, 150, 150));
    page->AddShape(a);
    page->AddShape(new TaggedShape("b", CRect(300, 100, 350, 150)));
    // Declared after the page, so the frame and its view are destroyed before the page they show.
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    view.AddToSelection(a);
    const int nUndo = page->GetHistory().GetUndoRing().GetCount();
    // The qualified call runs the handler of CFOViewCore itself and passes by an override in the
    // view's class.
    view.CFOViewCore::OnKeyDown(VK_DELETE, 1, 0);
    ASSERT_EQ(page->GetShapeCount(), 1);
    EXPECT_EQ(TagOf(page->GetShapeAt(0)), "b");
    EXPECT_EQ(page->GetHistory().GetUndoRing().GetCount(), nUndo + 1);
}

}  // namespace
// A Ctrl-press on an outline segment in point editing puts the perpendicular foot point after
// the segment's first point and drags it; only a closed outline has a segment from its last
// point back to the first, so a press between the ends of an open line changes nothing.
TEST_F(CanvasInput, CtrlPressOnAnOutlineSegmentInPointEditingInsertsTheFootPoint)
{
    struct Case {
        const char* name;
        int nType;     // 37 free line, 27 polygon, 26 polyline, 232 and 273 smooth open and closed
        CPoint press;  // logical; the points are (100, 500), (300, 500), (300, 700)
        int nAdded;
        int nIndex;    // where the new point lies, or -1
        CPoint point;
    };
    const Case cases[] = {
        {"free line, first segment", 37, {200, 501}, 1, 1, {200, 500}},
        {"free line, second segment", 37, {299, 600}, 1, 2, {300, 600}},
        {"free line, between its ends", 37, {200, 600}, 0, -1, {}},
        {"polyline, between its ends", 26, {200, 600}, 0, -1, {}},
        {"polygon, closing segment", 27, {200, 600}, 1, 3, {200, 600}},
        // On the drawn curve, off the straight lines: the foot on the segment's line.
        {"smooth line, first segment", 232, {250, 485}, 1, 1, {250, 500}},
        {"smooth line, second segment", 232, {314, 550}, 1, 2, {300, 550}},
        {"closed smooth curve, closing segment", 273, {200, 600}, 1, 3, {200, 600}},
        {"smooth line, off the curve", 232, {200, 600}, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        FOPPointList list;
        list.Add(CPoint(100, 500));
        list.Add(CPoint(300, 500));
        list.Add(CPoint(300, 700));
        // Each kind is made by its own factory function from the same three points, so the rows
        // differ in the kind of outline and not in its geometry.
        CFODrawShape* p = c.nType == 27    ? page.CreatePolygonShapeByType(27, list)
                          : c.nType == 37  ? page.CreateFreeLineShape(37, list, FALSE)
                          : c.nType == 232 ? page.CreateBezierShapeByType(232, list, 0)
                          : c.nType == 273 ? page.CreateBezierShapeByType(273, list, 0)
                                           : page.CreateLineShapeByType(26, list, 0);
        ASSERT_NE(p, nullptr);
        Select({p});
        core.m_bEditPoints = TRUE;
        core.m_nTrackMode = 0;
        // Set to -1, which is no point index, so the index found after the press was written by
        // the insertion.
        core.m_nTrackHandle = -1;
        // Ctrl is given twice, as the key state and as the flag of the press, and the state is
        // released right after the press.
        AfxSetKeyState(VK_CONTROL, TRUE);
        core.OnLButtonDown(MK_CONTROL, Device(c.press));
        AfxSetKeyState(VK_CONTROL, FALSE);
        ASSERT_EQ(p->GetPointCount(), 3 + c.nAdded);
        if (c.nIndex >= 0) {
            // The press lies beside the segment in several rows: (200, 501) must give (200, 500),
            // and (314, 550) on the smooth curve gives (300, 550), the foot on the straight line
            // between the points.
            EXPECT_EQ(CPoint(p->GetPoint(c.nIndex)), c.point);
            EXPECT_EQ(core.m_nTrackMode, 116);
            EXPECT_EQ(core.m_nTrackHandle, c.nIndex);
        } else {
            // The press goes on to drag the selection.
            EXPECT_EQ(core.m_nTrackMode, 1);
        }
        // Ends the drag that the press has started, so the next row does not begin with the button
        // down.
        core.OnLButtonUp(MK_CONTROL, Device(c.press));
    }
    core.m_bEditPoints = FALSE;
}

// A locked outline takes the Ctrl-press on its segment and keeps its points.
TEST_F(CanvasInput, CtrlPressOnALockedOutlineInPointEditingKeepsItsPoints)
{
    FORegisterLineShapes();
    const struct {
        const char* name;
        int nType;  // 37 free line, 27 polygon, 0 path
    } cases[] = {{"free line", 37}, {"polygon", 27}, {"path", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        const POINT pts[] = {{100, 500}, {300, 500}, {300, 700}};
        FOPPointList list;
        for (const POINT& pt : pts)
            list.Add(pt);
        CFODrawShape* p = nullptr;
        // A path is built directly from the points with three flags of normal points, as an open
        // outline; the other two kinds come from the page's own functions, which also put them on
        // the page.
        if (c.nType == 0) {
            auto* pPath = new CFOPathShape;
            const BYTE flags[] = {FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
            pPath->CreateFromPointList(pts, flags, 3, FALSE);
            page.AddShape(pPath);
            p = pPath;
        } else {
            p = c.nType == 27 ? page.CreatePolygonShapeByType(27, list) : page.CreateFreeLineShape(37, list, FALSE);
        }
        ASSERT_NE(p, nullptr);
        const int nPoints = p->GetPointCount();
        // The lock is set after the shape is built and before it is selected, so the press meets a
        // selected, locked outline.
        ASSERT_TRUE(p->SetPropBool(P_ID_LOCK, TRUE));
        Select({p});
        core.m_bEditPoints = TRUE;
        core.m_nTrackMode = 0;
        const int nUndo = page.GetHistory().GetUndoRing().GetCount();
        AfxSetKeyState(VK_CONTROL, TRUE);
        core.OnLButtonDown(MK_CONTROL, Device(CPoint(200, 500)));
        AfxSetKeyState(VK_CONTROL, FALSE);
        EXPECT_EQ(p->GetPointCount(), nPoints);
        EXPECT_EQ(page.GetHistory().GetUndoRing().GetCount(), nUndo);
        // The point at (200, 500) lies on the first segment, so an unlocked outline would take a
        // new point and pass to mode 116. Here the points, the history and that mode must all stay
        // untouched.
        EXPECT_NE(core.m_nTrackMode, 116);
        core.OnLButtonUp(MK_CONTROL, Device(CPoint(200, 500)));
    }
    core.m_bEditPoints = FALSE;
}
