// The left button's release: how each tracking mode ends (click, bands, zoom, panning, kept
// presses, picks), the listeners, and the run-mode release that fires the shape's event.
#include "canvas_select_support.h"

#include "ports/fogroupshape.h"
#include "ports/fosubgraphshape.h"
#include "page/foformprops.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"
#include "shellopen.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <string>
#include <vector>

namespace {

// A core on a hidden window (timers, capture) that records guide drawings and timer stops.
class UpCore : public RecordingCore {
public:
    // Stores the point and does not call the base class, so a guide drawing leaves nothing but an
    // entry that the tail test can compare.
    void DrawGuideFeedback(const CPoint& pt) override { guides.push_back(pt); }
    // Counts how often the core reports that auto-scrolling ended. The band test expects one
    // report while a timer runs and no further one without it.
    void OnAutoScrollStop() override { ++stops; }
    std::vector<CPoint> guides;
    int stops = 0;
};

// Fixture for releases in isolation: most tests write the tracking state straight into the core
// and call OnLButtonUp, so no press or move has to lead up to it. The page order at the start is
// "a b h".
class CanvasMouseUp : public ShapePage {
protected:
    CanvasMouseUp()
    {
        // The window is created without WS_VISIBLE. Its 400 x 300 size is the one given to LayOut,
        // and the repaint test takes that rectangle as the whole canvas.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"up", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bWithGrid = FALSE;
        LayOut(core, &page, 400, 300);
        core.SetCanvasWnd(&wnd);
        a = Add("a", CRect(100, 100, 150, 150));
        b = Add("b", CRect(180, 100, 260, 150));
        // h lies wholly within a and is hidden below. A band around a therefore also surrounds h,
        // and an "h" in a selection string would show that hidden shapes are being picked up.
        h = Add("h", CRect(110, 110, 120, 120));
        const BOOL bHidden = FALSE;
        h->SetVisible(&bHidden);
    }
    // Capture is released and the window detached while both still exist. Members are destroyed in
    // reverse order, so the core goes before wnd, and the inherited page goes last.
    ~CanvasMouseUp() override
    {
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }
    // Turns a logical point into a device point with the current scale and scroll. Call it after
    // any change of zoom or scroll, since an earlier result would no longer match.
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    // A drag of the select tool from one logical point to another, ready for the release.
    void Band(int nMode, CPoint from, CPoint to)
    {
        // The units differ on purpose: the track start is logical, while the anchor and the last
        // feedback point are device points. Mixing them up would only show once the page is zoomed
        // or scrolled.
        core.m_ptTrackStart = from;
        core.m_ptCreateAnchor = Device(from);
        core.m_ptLastFeedback = Device(to);
        core.m_nTrackMode = nMode;
    }

    CWnd wnd;
    UpCore core;
    TaggedShape *a = nullptr, *b = nullptr, *h = nullptr;
};

// Walks many modes through the same release and compares what is left: mode, last cursor,
// selection, capture and draw tool.
TEST_F(CanvasMouseUp, EachModeEndsAsItsCaseSays)
{
    struct Case {
        std::vector<int> modes;
        bool bDesign;
        int nAfter;       // -1: the mode is kept
        int nLastCursor;  // 0: none set
        bool bClick;      // the pressed shape becomes the selection
    };
    // Each row groups modes that must end alike. Modes 107 and 108, as well as 4, appear twice
    // because they must end the same way in design mode and in run mode.
    const std::vector<Case> cases = {
        {{8, 10, 12, 14, 16, 21, 33, 44, 116, 118, 137, 145, 147, 149}, true, 0, 32512, true},
        {{107, 108}, true, 106, 28356, false},
        {{107, 108}, false, 106, 28356, false},
        // Pressed anchors, shape handles and ruler guides never follow the mouse with the
        // button up: they end as a click too.
        {{120, 122, 124, 126, 128, 130, 132, 151, 27, 30, 35}, true, 0, 32512, true},
        // The mirror axis let go keeps the selection; the zoom tool stays armed.
        {{38, 41}, true, 0, 32512, false},
        {{4}, true, 3, 0, false},
        {{4}, false, 3, 0, false},
        {{0, 3, 18, 23, 46, 106, 109, 136, 6, 139, 999}, true, -1, 0, false},
    };
    for (const Case& c : cases)
        for (int nMode : c.modes) {
            SCOPED_TRACE(testing::Message() << "mode " << nMode << (c.bDesign ? " design" : " run"));
            page.GetFormProperties()->m_bDesignMode = c.bDesign;
            // A click row leaves b selected, so the selection has to be emptied before each mode,
            // or the next row that expects none would fail.
            core.ClearSelection(FALSE, TRUE, TRUE);
            core.cursors.clear();
            core.m_nTrackMode = nMode;
            core.m_bPressedOnShape = TRUE;
            // b ends at x 260 and y 150, but the release comes at (500, 500). If b becomes
            // selected, it comes from the remembered press and not from a hit test at the release
            // point.
            core.m_pTrackShape = b;
            // 23 is just a non-zero marker, which shows afterwards whether the release cleared the
            // tool.
            core.m_nDrawShapeType = 23;
            EXPECT_TRUE(core.OnLButtonUp(0, Device(CPoint(500, 500))));
            EXPECT_EQ(core.m_nTrackMode, c.nAfter < 0 ? nMode : c.nAfter);
            if (c.nLastCursor) {
                // Only the last cursor counts here, as a release may set several. The test for an
                // empty list is needed because back() on an empty vector is undefined.
                EXPECT_EQ(core.cursors.empty() ? 0 : core.cursors.back(), c.nLastCursor);
            } else {
                EXPECT_TRUE(core.cursors.empty());
            }
            EXPECT_EQ(ListOrder(core.m_listSelected), c.bClick ? "b" : "");
            EXPECT_FALSE(core.HasCapture());
            // Back at idle the tool is gone.
            EXPECT_EQ(core.m_nDrawShapeType, core.m_nTrackMode == 0 ? 0 : 23);
        }
}

// The same band is released in design mode and in run mode, and both must zoom in and return to
// mode 3.
TEST_F(CanvasMouseUp, ZoomBandZoomsAndKeepsTheZoomTool)
{
    for (BOOL bDesign : {TRUE, FALSE}) {
        SCOPED_TRACE(bDesign ? "design" : "run");
        page.GetFormProperties()->m_bDesignMode = bDesign;
        // The first pass leaves the page zoomed. Scale and scroll are reset before Band, which
        // converts its points with whatever mapping is in force.
        core.SetScale(1.0, 1.0);
        core.SetScrollPosition(0, 0);
        Band(5, CPoint(100, 100), CPoint(150, 125));
        EXPECT_TRUE(core.OnLButtonUp(0, Device(CPoint(150, 125))));
        EXPECT_EQ(core.m_nTrackMode, 3);
        // The band now fills the view: its corners lie on the client's edges.
        CRect rc(100, 100, 150, 125);
        core.LPtoDPRect(&rc);
        // One fitting side is enough, within 10 pixels. The band is 50 x 25 in a 400 x 300 client,
        // which allows factors of 8 and 12; at 8 it becomes 400 x 200, so only the width fills the
        // view.
        const bool bWide = rc.Width() >= 390 && rc.Width() <= 410, bHigh = rc.Height() >= 290 && rc.Height() <= 310;
        EXPECT_TRUE(bWide || bHigh) << rc.Width() << " x " << rc.Height();
        EXPECT_GT(core.GetZoomPercent().cx, 400);
    }
}

TEST_F(CanvasMouseUp, BandTakesShapesWhollyInsideOrWithCtrlThoseItTouches)
{
    struct Case {
        const char* what;
        UINT nFlags;
        BOOL bEllipse, bFromCentre;
        CPoint from, to;
        std::string selected;
    };
    // a spans 100 to 150 both ways and b starts at x 180. The first band, 90 to 200 by 90 to 160,
    // holds a but cuts b, which ends at 260. From the centre (125, 125) to (160, 160) the half
    // size is 35, giving 90 to 160; read as two corners it would start at 125 and miss a. The
    // ellipse has radius 55 about (125, 125), and a's corners lie about 35 away.
    const Case cases[] = {
        // Dragged from right to left and bottom to top: a inside, b only touched, h hidden.
        {"wholly inside", 0, FALSE, FALSE, {200, 160}, {90, 90}, "a"},
        {"touching with Ctrl", MK_CONTROL, FALSE, FALSE, {200, 160}, {90, 90}, "a b"},
        {"from the centre", 0, FALSE, TRUE, {125, 125}, {160, 160}, "a"},
        {"nothing inside", 0, FALSE, FALSE, {400, 400}, {300, 300}, ""},
        {"ellipse around a", 0, TRUE, FALSE, {70, 70}, {180, 180}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.ClearSelection(FALSE, TRUE, TRUE);
        // Both options stay set in the core after a release, so each row writes both and does not
        // inherit them from the row before.
        core.m_bSelectBandEllipse = c.bEllipse;
        core.m_bDrawFromCenter = c.bFromCentre;
        core.cursors.clear();
        Band(2, c.from, c.to);
        core.OnLButtonUp(c.nFlags, Device(c.to));
        EXPECT_EQ(ListOrder(core.m_listSelected), c.selected);
        EXPECT_EQ(core.m_nTrackMode, 0);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 32512);
    }
}

// Compares the repaints of a band whose canvas scrolled during the drag with those of one that
// stayed still. Both must select the same shapes and stop the timer.
TEST_F(CanvasMouseUp, BandAfterAutoScrollRepaintsTheCanvasOnce)
{
    for (BOOL bScrolled : {TRUE, FALSE}) {
        SCOPED_TRACE(bScrolled ? "scrolled" : "not scrolled");
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.rects.clear();
        core.stops = 0;
        // A real timer has to be running, because the stop is reported only when there is one to
        // end. The last release of this test shows the other case.
        wnd.SetTimer(9092, 80, nullptr);
        core.m_bAutoScrolled = bScrolled;
        Band(2, CPoint(300, 300), CPoint(90, 90));
        core.OnLButtonUp(0, Device(CPoint(90, 90)));
        EXPECT_EQ(core.stops, 1);
        EXPECT_FALSE(core.m_bAutoScrolled);
        EXPECT_EQ(ListOrder(core.m_listSelected), "a b");
        if (bScrolled) {
            // After scrolling, one repaint of the whole client is expected and nothing besides.
            // Without scrolling there must be repaints, but none of the whole client.
            ASSERT_EQ(core.rects.size(), 1u);
            EXPECT_EQ(core.rects[0], CRect(0, 0, 400, 300));
        } else {
            ASSERT_FALSE(core.rects.empty());
            for (const CRect& rc : core.rects)
                EXPECT_NE(rc, CRect(0, 0, 400, 300));
        }
    }
    // The timer is gone: a second release reports no stop.
    core.m_nTrackMode = 0;
    // The mode is idle and no timer was started again, so the count stays at the 1 left by the
    // loop's last pass.
    core.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(core.stops, 1);
}

TEST_F(CanvasMouseUp, TailErasesTheGuideAndReportsTheSelectionOnce)
{
    // Sets up a guide as if a drag had left it on screen, with non-zero snap values, so the
    // release has something to erase and reset.
    core.m_bGuideFeedbackShown = TRUE;
    core.m_ptGuideFeedback = CPoint(42, 43);
    core.m_arSnapGuide = {1, 2, 3, 4, 5, 6};
    // Drops whatever the core logged before the release, so that the count of 1 below belongs to
    // this release alone.
    core.hooks.clear();
    Band(2, CPoint(200, 160), CPoint(90, 90));
    core.OnLButtonUp(0, Device(CPoint(90, 90)));
    // Erasing shows up as one more drawing call at the remembered point. The stored point must
    // therefore still be intact when the release draws.
    EXPECT_EQ(core.guides, std::vector<CPoint>{CPoint(42, 43)});
    EXPECT_FALSE(core.m_bGuideFeedbackShown);
    EXPECT_EQ(core.m_arSnapGuide, (std::array<int, 6>{}));
    EXPECT_EQ(core.hooks.size(), 1u);
    // Nothing more to erase or report on an idle release.
    core.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(core.guides.size(), 1u);
    EXPECT_EQ(core.hooks.size(), 1u);
}

TEST_F(CanvasMouseUp, PicksPlaceTheSelectionInFrontOfOrBehindTheTarget)
{
    TaggedShape* c = Add("c", CRect(500, 500, 520, 520));
    TaggedShape* d = Add("d", CRect(600, 500, 620, 520));
    struct Case {
        int nMode;
        std::vector<TaggedShape*> selected;
        TaggedShape* pTarget;
        std::string order;
        const char16_t* pszUndo;  // the step's name, after the command
    };
    // Later in the page order means further in front. For the first row, taking a and b out of "a
    // b h c d" leaves "h c d", and putting them after d gives "h c d a b". In the second, c and d
    // go just before a. A null target changes nothing and records no step.
    const Case cases[] = {
        {134, {a, b}, d, "h c d a b", u"Move to infront of object"},
        {135, {c, d}, a, "c d a b h", u"Move to behind object"},
        {134, {b, d}, b, "a b d h c", u"Move to infront of object"},  // the target itself stays where it is
        {135, {a}, nullptr, "a b h c d", nullptr},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.nMode << " " << tc.order);
        // Each row relies on the undo of the row before it. Stopping here keeps one failed undo
        // from making all later rows fail too.
        ASSERT_EQ(PageOrder(page), "a b h c d");
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (TaggedShape* p : tc.selected)
            core.AddToSelection(p);
        core.SetPickTarget(tc.pTarget);
        core.m_nTrackMode = tc.nMode;
        core.OnLButtonUp(0, CPoint(10, 10));
        EXPECT_EQ(PageOrder(page), tc.order);
        EXPECT_EQ(core.m_pPickTarget, nullptr);
        EXPECT_EQ(core.m_nTrackMode, 0);
        // One undo step puts the order back.
        if (tc.order != "a b h c d") {
            ASSERT_TRUE(History().CanUndo());
            // The name is compared before the undo, because UndoAction takes the step off the undo
            // side.
            EXPECT_EQ(NameOf(History().PeekUndo()), CString(tc.pszUndo));
            History().UndoAction();
        }
        // After the single undo nothing may be left, which proves that moving several shapes was
        // recorded as one step. For the null target it proves that nothing was recorded.
        EXPECT_FALSE(History().CanUndo());
    }
}

// Mode 114 ends differently by what is selected: a port leads to mode 46 with its cursor, another
// shape to idle with the tool cleared.
TEST_F(CanvasMouseUp, PressOnASelectedPortKeepsThePortTool)
{
    auto* pOwner = new CFODrawPortsShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(300, 300), CPoint(340, 300), CPoint(340, 340), CPoint(300, 340)})
        points.Add(pt);
    pOwner->CreateFromPoints(points);
    pOwner->UpdateBounds();
    page.AddShape(pOwner);
    auto* pPort = new CFOPortShape;
    // The port sits at the centre of its owner's 300 to 340 square, and the release comes at that
    // same point.
    pPort->Init(320, 320, pOwner);
    pOwner->AddPort(pPort);
    core.m_listSelected.AddTail(pPort);
    core.m_nDrawShapeType = 90;
    core.m_nTrackMode = 114;
    core.OnLButtonUp(0, Device(CPoint(320, 320)));
    EXPECT_EQ(core.m_nTrackMode, 46);
    EXPECT_EQ(core.m_nCursorId, 29001);
    // Another shape ends as a click.
    core.m_listSelected.RemoveAll();
    core.m_listSelected.AddTail(a);
    // The first release left mode 46, so 114 has to be set again. The tool type is still meant to
    // be cleared by this second release.
    core.m_nTrackMode = 114;
    core.OnLButtonUp(0, Device(CPoint(120, 120)));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
}

// A release without movement on something already selected steps between a composite and its
// child. With the composite selected it goes down to the child under the point, with the child
// selected it goes back up, and a group stays as it is.
TEST_F(CanvasMouseUp, UnmovedPressOnASelectedCompositeClicksThroughToItsChild)
{
    struct Case {
        const char* what;
        bool bGroup;
        bool bDoubleClicked;
        const char* pressed;  // the single selected shape at the press: "g" or "c1"
        std::string selected;
    };
    const Case cases[] = {
        {"into the child under the point", false, false, "g", "c1"},
        {"back out to the composite", false, false, "c1", "g"},
        {"a double click goes to the parent", false, true, "c1", "g"},
        {"a group keeps the click", true, false, "g", "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOCompositeShape* pComp = c.bGroup ? new CFOGroupShape : new CFOCompositeShape;
        auto* c1 = new TaggedShape("c1", CRect(400, 400, 450, 450));
        pComp->AddChild(c1);
        pComp->AddChild(new TaggedShape("c2", CRect(500, 400, 550, 450)));
        // The frame is computed from the children, so this has to follow both AddChild calls and
        // come before the bounds are updated.
        pComp->RecalcFrameFromChildren();
        pComp->UpdateBounds();
        page.AddShape(pComp);
        CFODrawShape* pPressed = std::string(c.pressed) == "g" ? static_cast<CFODrawShape*>(pComp) : c1;
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.m_listSelected.AddTail(pPressed);
        // Records that the shape was already selected when the button went down. Together with the
        // track shape below it stands in for the press that this test skips.
        core.m_pPressSelectedShape = pPressed;
        core.m_pTrackShape = pPressed;
        core.m_bPressedOnShape = TRUE;
        core.m_bDoubleClicked = c.bDoubleClicked;
        core.m_nTrackMode = 114;
        core.OnLButtonUp(0, Device(CPoint(420, 420)));
        ASSERT_EQ(core.GetSelectionCount(), 1);
        CFODrawShape* pNow = core.GetFirstSelected();
        // The composite carries no tag, so it is recognised by its pointer and called "g". TagOf
        // is asked only about other shapes.
        EXPECT_EQ(pNow == pComp ? std::string("g") : TagOf(pNow), c.selected);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_FALSE(core.m_bDoubleClicked);
        // The selection is emptied before the composite leaves the page, so it does not go on
        // listing a shape that was removed.
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(pComp);
    }
}

// Unlike most tests here this one checks the press: c1 is selected and the button goes down on its
// sibling c2. The expected selection is read before the release.
TEST_F(CanvasMouseUp, PressBesideTheSelectedChildKeepsItOnlyInAPlainComposite)
{
    struct Case {
        const char* what;
        int nKind;  // 0 plain composite, 1 group, 2 sub-graph
        const char* selected;
    };
    const Case cases[] = {
        {"a plain composite keeps its selected child", 0, "c1"},
        {"a group takes the press", 1, "g"},
        {"a sub-graph takes the press", 2, "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOCompositeShape* pComp = nullptr;
        if (c.nKind == 2) {
            auto* pSub = new CFOPSubGraphShape;
            // The sub-graph gets its own rectangle, 380 to 600 by 380 to 480, which already
            // surrounds both children. That is why the frame is not recomputed from the children
            // for this kind.
            pSub->Create(CRect(380, 380, 600, 480), CString());
            pComp = pSub;
        } else {
            pComp = c.nKind == 1 ? new CFOGroupShape : new CFOCompositeShape;
        }
        auto* c1 = new TaggedShape("c1", CRect(400, 400, 450, 450));
        auto* c2 = new TaggedShape("c2", CRect(500, 400, 550, 450));
        pComp->AddChild(c1);
        pComp->AddChild(c2);
        if (c.nKind != 2)
            pComp->RecalcFrameFromChildren();
        pComp->UpdateBounds();
        page.AddShape(pComp);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.m_listSelected.AddTail(c1);
        core.OnLButtonDown(0, Device(CPoint(520, 420)));
        ASSERT_EQ(core.GetSelectionCount(), 1);
        CFODrawShape* pNow = core.GetFirstSelected();
        EXPECT_EQ(pNow == pComp ? std::string("g") : TagOf(pNow), c.selected);
        // Only ends the press so that the next row starts from idle; its outcome is not checked.
        core.OnLButtonUp(0, Device(CPoint(520, 420)));
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(pComp);
    }
}

TEST_F(CanvasMouseUp, CellBandSelectsTheCellsUnderIt)
{
    auto* pTable = new CFOPTableShape;
    CRect rc(300, 300, 500, 400);
    const int nRows = 2, nCols = 4;
    // Two rows and four columns in 200 x 100 give cells of 50 x 50 when split evenly. The band
    // from (310, 310) to (370, 320) crosses the column border at x 350 within the first row, hence
    // two cells.
    pTable->CreateInRect(&rc, &nRows, &nCols, CString());
    page.AddShape(pTable);
    struct Case {
        CFODrawShape* pTrack;
        int nCells;
    };
    // The second row uses the same band but tracks a, which is no table, so the table must end
    // with no cell selected.
    for (const Case& c : {Case{pTable, 2}, Case{a, 0}}) {
        core.m_pTrackShape = c.pTrack;
        core.m_ptCreateAnchor = Device(CPoint(310, 310));
        core.m_ptLastFeedback = Device(CPoint(370, 320));
        core.m_nTrackMode = 150;
        core.cursors.clear();
        core.OnLButtonUp(0, Device(CPoint(370, 320)));
        CObList cells;
        pTable->GetSelectedCells(&cells);
        EXPECT_EQ(cells.GetCount(), c.nCells);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.cursors, std::vector<int>{32512});
        // An empty rectangle clears the cells. Without it the two cells of the first row would
        // still be there when the second expects none.
        pTable->SelectCellsInRect(CRect(0, 0, 0, 0));
    }
    core.m_pTrackShape = nullptr;
}

// A listener that records its calls and answers as told.
class UpListener : public FOCanvasListener {
public:
    UpListener(const void* pOwner, BOOL bAnswer, BOOL bRemove, std::vector<int>* pLog, int nId)
        : FOCanvasListener(pOwner), m_bAnswer(bAnswer), m_pLog(pLog), m_nId(nId)
    {
        // Set on the listener itself. The test below shows that it takes effect only when the
        // listener also answers TRUE.
        m_bRemoveWhenHandled = bRemove;
    }
    BOOL OnLButtonUp(CFOViewCore*, UINT, const CPoint&) override
    {
        // Logged before answering, so the log lists every listener that was asked, whatever it
        // returned.
        m_pLog->push_back(m_nId);
        return m_bAnswer;
    }

private:
    BOOL m_bAnswer;
    std::vector<int>* m_pLog;
    int m_nId;
};

TEST_F(CanvasMouseUp, HandlingListenerStopsTheReleaseAndLeavesWhenFlagged)
{
    // Only the addresses matter: they give the three listeners distinct owners.
    static const int kOwners[3] = {};
    std::vector<int> log;
    core.AddListener(new UpListener(&kOwners[0], TRUE, TRUE, &log, 1));
    core.AddListener(new UpListener(&kOwners[1], TRUE, FALSE, &log, 2));
    core.AddListener(new UpListener(&kOwners[2], FALSE, TRUE, &log, 3));
    Band(2, CPoint(200, 160), CPoint(90, 90));
    core.cursors.clear();
    EXPECT_TRUE(core.OnLButtonUp(0, Device(CPoint(90, 90))));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    // The first listener handled the release and was flagged, so it leaves. The second handled it
    // without the flag and the third was flagged but did not handle it, so two of three remain.
    EXPECT_EQ(core.GetListenerCount(), 2);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.cursors, std::vector<int>{32512});
    // The band surrounds a, so a completed band would have selected it. An empty list shows that
    // the answer ended the drag and reset the mode without carrying the band out.
    EXPECT_TRUE(core.m_listSelected.IsEmpty()) << "the band was not completed";
}

// A shape that counts the releases it is handed.
class UpFormShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    // Keeps only the point and does not pass the release on to the base class.
    void OnLButtonUp(UINT, const CPoint& pt) override { releases.push_back(pt); }
    std::vector<CPoint> releases;
};

TEST_F(CanvasMouseUp, RunModeReleaseFiresTheShapesEventAndOpensOnlySafeLinks)
{
    // Static because the two lambdas below capture nothing and can still reach them. Being static
    // they outlive a run, hence the clearing that follows.
    static std::vector<CString> s_opened, s_messages;
    s_opened.clear();
    s_messages.clear();
    SetShellOpenHandler([](const CString& strFile, const CString&) {
        s_opened.push_back(strFile);
        return TRUE;
    });
    // The message hook is shared beyond this test, so the old one is kept and put back at the end.
    // The checks in the loop are all EXPECTs, which do not return early and skip that.
    auto oldBox = FOGetShapeUIHooks().pfnMessageBox;
    FOGetShapeUIHooks().pfnMessageBox = [](const CString& strText, UINT) {
        s_messages.push_back(strText);
        return 1;
    };
    auto* pShape = new UpFormShape("f", CRect(400, 400, 500, 450));
    page.AddShape(pShape);
    page.GetFormProperties()->m_bDesignMode = FALSE;
    struct Case {
        int nType;
        const char16_t* pszEvent;
        bool bOpened;
    };
    // The web and mail addresses must reach the open handler. The script, the program and the
    // desktop file must bring up one message each instead. Type 0 does neither, even with a web
    // address.
    const Case cases[] = {
        {1, u"https://example.com/form", true},
        {2, u"/usr/bin/xterm.sh", false},
        {1, u"/tmp/setup.exe", false},
        {4, u"file:///tmp/run.desktop", false},
        {3, u"mailto:office@example.com", true},
        {0, u"https://example.com/none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszEvent).ToUtf8());
        s_opened.clear();
        s_messages.clear();
        pShape->releases.clear();
        pShape->SetPropInt(P_ID_EVENT_TYPE, c.nType);
        pShape->SetPropString(P_ID_EVENT_STRING, c.pszEvent);
        core.SetMouseOverShape(pShape);
        core.SetHoverFormShape(pShape);
        core.m_bMiddleButtonFlag = core.m_bMiddleButtonPan = TRUE;
        EXPECT_TRUE(core.OnLButtonUp(0, Device(CPoint(420, 410))));
        // The release is passed in device units but the shape must receive the logical point (420,
        // 410).
        EXPECT_EQ(pShape->releases, std::vector<CPoint>{CPoint(420, 410)});
        EXPECT_FALSE(core.m_bMiddleButtonFlag);
        EXPECT_FALSE(core.m_bMiddleButtonPan);
        EXPECT_EQ(core.m_pHoverFormShape, nullptr);
        EXPECT_EQ(s_opened.size(), c.bOpened ? 1u : 0u);
        const bool bRefused = !c.bOpened && c.nType != 0;
        EXPECT_EQ(s_messages.size(), bRefused ? 1u : 0u);
        // Without a press handed to the shape the release goes nowhere.
        core.OnLButtonUp(0, Device(CPoint(420, 410)));
        // The first release cleared the hover shape, so the count stays at 1 although the mouse is
        // still over the shape.
        EXPECT_EQ(pShape->releases.size(), 1u);
    }
    SetShellOpenHandler(nullptr);
    FOGetShapeUIHooks().pfnMessageBox = oldBox;
}

// A band dragged past the window's edge: the canvas scrolls under it and repaints, and the
// band still takes the shapes that scrolled out of sight.
TEST(CanvasMouseUpView, AutoScrolledBandTakesTheShapesThatLeftTheView)
{
    auto page = MakePage(1000, 800);
    auto* a = new TaggedShape("a", CRect(50, 50, 80, 80));
    auto* b = new TaggedShape("b", CRect(300, 320, 350, 350));
    page->AddShape(a);
    page->AddShape(b);
    // Declared after the page, so the frame with its view is destroyed before the page it shows.
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    // Sends each event through DispatchInput, so this test covers the whole path from press to
    // release and not just the release handler.
    auto send = [&](UINT nMessage, UINT nFlags, CPoint pt) {
        CInputRecord rec;
        rec.message = nMessage;
        rec.nFlags = nFlags;
        rec.point = pt;
        view.DispatchInput(rec);
    };
    CPoint start(20, 20);
    view.LPtoDPPoint(&start);
    send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    send(WM_MOUSEMOVE, MK_LBUTTON, start + CPoint(5, 5));
    CRect rcClient;
    view.GetCanvasClientRect(rcClient);
    // Five pixels above the lower edge, close enough for auto-scrolling to start.
    const CPoint edge(360, rcClient.bottom - 5);
    send(WM_MOUSEMOVE, MK_LBUTTON, edge);
    ASSERT_EQ(view.m_nTrackMode, 2);
    // Auto-scroll steps until a is out of sight and b in it.
    for (int i = 0; i < 20 && view.GetScrollPosition().y < 150; ++i) {
        // The timer message is sent by hand, so the test does not wait for real time. The limit of
        // 20 steps makes a canvas that fails to scroll end in the assertion below instead of
        // looping on.
        view.SendMessage(WM_TIMER, 9092, 0);
        frame.Settle(1);
    }
    // a ends at y 80, so a scroll of 150 puts it above the view. b starts at 320, so scrolling no
    // further than that keeps it from leaving at the top.
    ASSERT_GE(view.GetScrollPosition().y, 150);
    ASSERT_LE(view.GetScrollPosition().y, 320);
    send(WM_LBUTTONUP, 0, edge);
    EXPECT_EQ(ListOrder(view.m_listSelected), "a b");
    view.ClearSelection(FALSE, TRUE, TRUE);
}

}  // namespace
