// The drawing tools' creation feedback in the window's XOR overlay (a second drawing erases it,
// cancelling erases it), the vertex alignment, and the key hook: typing into a selected shape,
// run-mode Tab focus and the selection frame refresh.
#include "canvas_view_support.h"
#include "page/foformprops.h"
#include "page_fixture.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "wnd.h"

#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Callout outlines that the tests know: the caption leader bends at the body's top-left corner,
// and every callout outline is the body's diamond.
class FakeCalloutGeometry : public FOCalloutGeometry {
public:
    // Writes exactly three points, so the caller's buffer must hold at least three. A tip at (100,
    // 100) and a body with its top-left corner at (150, 125) give (100, 100), (150, 100), (150,
    // 125): a horizontal run to the body's left edge, then a vertical one to its corner.
    void GetCaptionLeader(const CPoint& ptTip, const CRect& rcBody, CPoint* pLeader) override
    {
        pLeader[0] = ptTip;
        pLeader[1] = CPoint(rcBody.left, ptTip.y);
        pLeader[2] = rcBody.TopLeft();
    }
    // The diamond touches the middle of each edge, so its extent equals the body's rectangle, and
    // the tests can compare the changed pixels with that rectangle directly. The callout kind and
    // the tip are ignored. A buffer for fewer than four points gets nothing written and the count
    // 0.
    int GetCalloutOutline(int, const CRect& rc, const CPoint&, CPoint* pPoints, int nMax) override
    {
        if (nMax < 4)
            return 0;
        const CPoint c = rc.CenterPoint();
        pPoints[0] = CPoint(c.x, rc.top);
        pPoints[1] = CPoint(rc.right, c.y);
        pPoints[2] = CPoint(c.x, rc.bottom);
        pPoints[3] = CPoint(rc.left, c.y);
        return 4;
    }
};

// A form-control shape whose control opening is counted.
class FakeFormShape : public TaggedShape, public FOFormControlOps {
public:
    using TaggedShape::TaggedShape;
    // Returning TRUE reports the control as opened although no window exists. The count lets the
    // Tab test tell a real opening from a mere change of the focus pointer.
    BOOL BeginInplaceEdit(FOCanvasHooks*, int, int) override
    {
        ++opened;
        return TRUE;
    }
    CFOInplaceControl* GetInplaceControl() override { return nullptr; }
    void EndInplaceEdit() override {}
    void SetOwnerGroup(CFODrawShape*) override {}
    int opened = 0;
};

// A caption editor without a window.
struct FakeCaptionEditor : FOInplaceEditor {
    void GetEditText(CString& strText) override { strText = text; }
    void SetEditText(const CString& strText) override { text = strText; }
    // Records the caret only. Both ends start at -1, a value that no text length can have, so a
    // missing call shows up in the checks.
    void SetSel(int nStart, int nEnd) override
    {
        selStart = nStart;
        selEnd = nEnd;
    }
    CString text;
    int selStart = -1, selEnd = -1;
};

using CreateDrawer = void (*)(CFOViewCore&, const CPoint&);

// The drawing tests share one method: grab the canvas, draw a figure, measure the pixels that
// changed, then remove the figure and demand an image equal to the first. They compare real
// pixels, so anything else that repaints between two grabs would break them.
class CanvasCreateFeedback : public ::testing::Test {
protected:
    void SetUp() override
    {
        page->GetFormProperties()->m_bWithGrid = FALSE;
        frame = std::make_unique<CanvasFrame>(page.get(), 400, 300);
        // The hook is global and keeps the address of a member of this fixture. It must be set
        // before a callout is drawn and cleared again before the fixture is destroyed.
        FOCalloutGeometryHook() = &geometry;
    }
    void TearDown() override
    {
        // Without this the global hook would point to a destroyed object once the test ends. The
        // frame goes next, while the page it was built on still exists.
        FOCalloutGeometryHook() = nullptr;
        frame.reset();
    }

    PageView& View() { return frame->View(); }
    QImage Shown()
    {
        QImage image;
        View().GrabClient(image);
        // Both grabs get the same pixel format, so comparing two images or two pixels depends on
        // colour alone.
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // The bounds of the differing pixels (right and bottom exclusive; empty for none).
    static CRect ChangedBounds(const QImage& a, const QImage& b)
    {
        // The rectangle stays (0, 0, 0, 0) when nothing differs, which callers test with
        // IsRectEmpty. The loops run over the size of the first image, so the second must be at
        // least as large.
        CRect box(0, 0, 0, 0);
        bool bAny = false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y))
                    continue;
                // The first differing pixel replaces the zero box; otherwise the minimum below
                // would hold left and top at 0. A single difference at (5, 7) gives (5, 7, 6, 8),
                // which is one pixel wide and high.
                if (!bAny)
                    box = CRect(x, y, x + 1, y + 1);
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
                bAny = true;
            }
        return box;
    }
    // Device points as the tool's clicked points (logical units).
    void SetClicks(std::initializer_list<CPoint> device)
    {
        // Replaces the earlier points, so an empty list just clears them. The loop variable is a
        // copy, which lets the conversion overwrite it in place.
        View().m_arClickPoints.RemoveAll();
        for (CPoint p : device) {
            View().DPtoLPPoints(&p, 1);
            View().m_arClickPoints.Add(p);
        }
    }

    // Declared before the frame because members are destroyed in reverse order: the frame holds a
    // plain pointer to this page and has to go first.
    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    std::unique_ptr<CanvasFrame> frame;
    FakeCalloutGeometry geometry;
};

TEST_F(CanvasCreateFeedback, EveryToolFigureLiesOnItsOutlineAndTheSecondDrawingErasesIt)
{
    // Each lambda captures nothing, so it converts to the plain function pointer type of the table
    // and one loop can run every drawer.
    auto line = [](CFOViewCore& c, const CPoint& p) { c.DrawLineFeedback(p); };
    auto dim = [](CFOViewCore& c, const CPoint& p) { c.DrawDimLineFeedback(p); };
    auto callout = [](CFOViewCore& c, const CPoint& p) { c.DrawCalloutFeedback(p); };
    auto arc = [](CFOViewCore& c, const CPoint& p) { c.DrawArcFeedback(p); };
    auto arc3 = [](CFOViewCore& c, const CPoint& p) { c.DrawArc3Feedback(p); };
    auto pie = [](CFOViewCore& c, const CPoint& p) { c.DrawPieFeedback(p); };
    auto chord = [](CFOViewCore& c, const CPoint& p) { c.DrawChordFeedback(p); };
    auto bezier2 = [](CFOViewCore& c, const CPoint& p) { c.DrawTwoPointBezierFeedback(p); };
    auto polyline = [](CFOViewCore& c, const CPoint& p) { c.DrawPolylineFeedback(p); };
    auto polygon = [](CFOViewCore& c, const CPoint& p) { c.DrawPolygonFeedback(p); };
    auto bezier = [](CFOViewCore& c, const CPoint& p) { c.DrawBezierFeedback(p); };
    auto closedBezier = [](CFOViewCore& c, const CPoint& p) { c.DrawClosedBezierFeedback(p); };
    // Goes through the dispatcher that picks the drawer from the tracking mode. The "line by mode"
    // case expects the same extent as the direct call, which ties the two paths together.
    auto byMode = [](CFOViewCore& c, const CPoint& p) { c.DrawClickToolRubberBand(c.m_nTrackMode, p); };
    // The extents follow from the anchor, the clicks and the point. In "pie" the clicks (100, 100)
    // and (160, 140) span an ellipse centred at (130, 120); the third click lies to the right of
    // that centre and the point straight above it, so only the upper right quarter is drawn, from
    // (130, 100) to about (160, 120). In "arc ellipse from centre" the click (130, 120) is the
    // centre, and the point (160, 140) gives half extents of 30 and 20.
    const struct {
        const char* name;
        CreateDrawer draw;
        int nTool, nMode;
        BOOL bFromCentre;
        std::vector<CPoint> clicks;  // device
        CPoint point;                // device; the anchor is (100, 100)
        CRect figure;                // the figure's extent (device)
        int nSlack;                  // how far each edge of the changed pixels may be from it
    } cases[] = {
        {"line", line, 24, 56, FALSE, {}, {160, 130}, {100, 100, 160, 130}, 1},
        {"line by mode", byMode, 24, 56, FALSE, {}, {160, 130}, {100, 100, 160, 130}, 1},
        {"two-point Bezier", bezier2, 36, 89, FALSE, {}, {160, 130}, {100, 100, 160, 130}, 1},
        {"horizontal dimension", dim, 201, 59, FALSE, {}, {160, 130}, {100, 50, 160, 130}, 1},
        {"vertical dimension", dim, 202, 59, FALSE, {}, {160, 130}, {50, 100, 160, 130}, 1},
        {"radius dimension", dim, 203, 59, FALSE, {}, {160, 100}, {60, 100, 180, 100}, 1},
        {"aligned dimension", dim, 41, 59, FALSE, {}, {160, 100}, {100, 50, 160, 100}, 1},
        {"caption", callout, 84, 62, FALSE, {}, {200, 150}, {100, 100, 250, 175}, 1},
        {"rectangle callout", callout, 86, 62, FALSE, {}, {200, 150}, {150, 125, 250, 175}, 1},
        {"cloud callout with bubbles", callout, 87, 62, FALSE, {}, {200, 150}, {97, 98, 250, 175}, 1},
        // The circle tangent at the anchor to the bulge direction through the point: centre
        // (130, 160), radius 67; the arc runs counterclockwise from the point over the top, a
        // shallow arc above the chord.
        {"arc", arc, 47, 65, FALSE, {}, {160, 100}, {100, 93, 160, 100}, 2},
        {"arc ellipse", arc3, 81, 68, FALSE, {{100, 100}}, {160, 130}, {100, 100, 161, 131}, 1},
        {"arc ellipse from centre", arc3, 81, 68, TRUE, {{130, 120}}, {160, 140}, {99, 99, 161, 141}, 1},
        {"pie radius", pie, 48, 77, FALSE, {{100, 100}, {160, 140}}, {200, 120}, {100, 100, 200, 141}, 1},
        {"pie", pie, 48, 79, FALSE, {{100, 100}, {160, 140}, {200, 120}}, {130, 60}, {130, 100, 161, 121}, 2},
        {"chord", chord, 49, 86, FALSE, {{100, 100}, {160, 140}, {200, 120}}, {130, 60}, {130, 100, 161, 121}, 2},
        {"polyline", polyline, 26, 96, FALSE, {{100, 100}, {150, 100}}, {150, 150}, {100, 100, 150, 150}, 1},
        {"polygon", polygon, 27, 99, FALSE, {{100, 100}, {150, 100}}, {150, 150}, {100, 100, 150, 150}, 1},
        // Where the control polygon and the curve coincide their XOR cancels.
        {"Bezier chain", bezier, 28, 102, FALSE, {{100, 100}, {120, 60}, {160, 140}, {180, 100}}, {200, 100},
         {100, 60, 200, 140}, 3},
        {"closed Bezier chain", closedBezier, 29, 105, FALSE, {{100, 100}, {120, 60}, {160, 140}, {180, 100}},
         {200, 100}, {100, 60, 200, 140}, 1},
        {"new Bezier spline", bezier, 232, 102, FALSE, {{100, 100}, {150, 60}}, {200, 100}, {100, 60, 200, 100}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOViewCore& core = View();
        // The tracking state is set by hand in place of real clicks. All of it is written for each
        // case, because the view is shared and would otherwise carry over the values of the case
        // before.
        core.m_nDrawShapeType = c.nTool;
        core.m_nTrackMode = c.nMode;
        core.m_bDrawFromCenter = c.bFromCentre;
        core.m_ptCreateAnchor = CPoint(100, 100);
        core.m_arClickPoints.RemoveAll();
        // The clicked points are kept in logical units, while the anchor above and the point
        // handed to the drawer are device points. Mixing the two would shift the figure.
        for (CPoint p : c.clicks) {
            core.DPtoLPPoints(&p, 1);
            core.m_arClickPoints.Add(p);
        }
        const QImage before = Shown();
        c.draw(core, c.point);
        // The drawer has to remember its device point, since cancelling later has only this record
        // to find the figure that is on screen.
        EXPECT_EQ(core.m_ptLastFeedback, c.point);
        const QImage once = Shown();
        const CRect changed = ChangedBounds(before, once);
        // A drawer that paints nothing would pass the erasing check below, so an empty change ends
        // the test here.
        ASSERT_FALSE(changed.IsRectEmpty());
        // Both ends of each extent are reached, nothing lies beyond them.
        const CRect fig(c.figure.left, c.figure.top, c.figure.right + 1, c.figure.bottom + 1);
        // The table gives the last pixel of a figure, the changed bounds end one past it; hence
        // the 1 added to right and bottom. The line to (160, 130) is compared with 161 and 131,
        // give or take its slack.
        EXPECT_NEAR(changed.left, fig.left, c.nSlack);
        EXPECT_NEAR(changed.top, fig.top, c.nSlack);
        EXPECT_NEAR(changed.right, fig.right, c.nSlack);
        EXPECT_NEAR(changed.bottom, fig.bottom, c.nSlack);
        // Erasing works only if the point, the clicks, the mode and the anchor are the same as in
        // the first drawing. Any difference would leave parts of both figures on the canvas.
        c.draw(core, c.point);
        EXPECT_TRUE(Shown() == before);
    }
}

TEST_F(CanvasCreateFeedback, MarkersAndFramesAreErasedByTheirSecondDrawing)
{
    CFOViewCore& core = View();
    // The marker and the frame take logical points, whereas the expected bounds are pixels. The
    // parameter is a copy, so the table's points stay in device units.
    const auto toLogical = [&](CPoint p) {
        core.DPtoLPPoints(&p, 1);
        return p;
    };
    // Here the expected right and bottom are already one past the last pixel. The x alignment from
    // (150, 60) to (150, 150) is a vertical line one pixel wide, so its bounds are (150, 60, 151,
    // 151).
    const struct {
        const char* name;
        BOOL bAlignX, bAlignY;
        CPoint refX, refY;  // device
        CPoint point;       // device
        CRect figure;       // changed pixels' bounds; empty: nothing drawn
    } cases[] = {
        // The default marker size collapses the point marker.
        {"point marker", FALSE, FALSE, {}, {}, {150, 150}, {0, 0, 0, 0}},
        {"x alignment", TRUE, FALSE, {150, 60}, {}, {150, 150}, {150, 60, 151, 151}},
        {"y alignment", FALSE, TRUE, {}, {40, 150}, {150, 150}, {40, 150, 151, 151}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are written in every round, so the alignment of one case cannot add its line
        // to the next.
        core.m_bSnapAlignX = c.bAlignX;
        core.m_bSnapAlignY = c.bAlignY;
        core.m_ptSnapAlignRefX = toLogical(c.refX);
        core.m_ptSnapAlignRefY = toLogical(c.refY);
        const QImage before = Shown();
        core.DrawSnapMarker(toLogical(c.point));
        const CRect changed = ChangedBounds(before, Shown());
        if (c.figure.IsRectEmpty()) {
            EXPECT_TRUE(changed.IsRectEmpty());
        } else {
            EXPECT_NEAR(changed.left, c.figure.left, 1);
            EXPECT_NEAR(changed.top, c.figure.top, 1);
            EXPECT_NEAR(changed.right, c.figure.right, 1);
            EXPECT_NEAR(changed.bottom, c.figure.bottom, 1);
        }
        // The alignment flags and reference points must not change between the two calls, because
        // the marker's lines are drawn from them.
        core.DrawSnapMarker(toLogical(c.point));
        EXPECT_TRUE(Shown() == before);
    }
    // The drop-target frame: a 2-pixel outline of the rectangle.
    const QImage before = Shown();
    const CRect rc(toLogical(CPoint(100, 100)), toLogical(CPoint(150, 130)));
    core.DrawDropTargetFrame(rc);
    const CRect changed = ChangedBounds(before, Shown());
    // The rectangle ends at (150, 130) and the outline is 2 pixels thick, which gives 152 and 132
    // as the far bounds.
    EXPECT_NEAR(changed.left, 100, 2);
    EXPECT_NEAR(changed.top, 100, 2);
    EXPECT_NEAR(changed.right, 152, 2);
    EXPECT_NEAR(changed.bottom, 132, 2);
    core.DrawDropTargetFrame(rc);
    EXPECT_TRUE(Shown() == before);
    // Switched off, nothing is drawn.
    core.m_bSnapToShapes = FALSE;
    // The frame's rectangle is one that was visibly drawn above, and x alignment is turned on so
    // that the marker would have a line to draw. Only the switch can therefore account for the
    // unchanged canvas.
    core.DrawDropTargetFrame(rc);
    core.m_bSnapAlignX = TRUE;
    core.DrawSnapMarker(toLogical(CPoint(150, 150)));
    EXPECT_TRUE(Shown() == before);
}

TEST_F(CanvasCreateFeedback, CancellingErasesTheFigureOfTheModeAndReturnsToTheSelectTool)
{
    const struct {
        const char* name;
        int nTool, nMode;
        std::vector<CPoint> clicks;
    } cases[] = {
        {"line", 24, 56, {}},
        {"ellipse band", 0, 20, {}},
        {"polyline", 26, 96, {{100, 100}, {150, 100}}},
        {"freehand", 37, 91, {{100, 100}, {120, 130}}},
        {"chord", 49, 86, {{100, 100}, {160, 140}, {200, 120}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOViewCore& core = View();
        core.m_nDrawShapeType = c.nTool;
        core.m_nTrackMode = c.nMode;
        core.m_ptCreateAnchor = CPoint(100, 100);
        // Clears what the previous case left; the loop then adds this case's points in logical
        // units.
        SetClicks({});
        for (CPoint p : c.clicks) {
            core.DPtoLPPoints(&p, 1);
            core.m_arClickPoints.Add(p);
        }
        const QImage before = Shown();
        const CPoint pt(170, 60);
        // The ellipse band has a drawer of its own, while the other modes of the table go through
        // the dispatcher.
        if (c.nMode == 20)
            core.DrawEllipseRubberBand(pt);
        else
            core.DrawClickToolRubberBand(c.nMode, pt);
        core.m_ptLastFreehand = pt;
        // A decoy: if cancelling a freehand stroke used this point instead of the freehand one, it
        // would draw a second figure towards (5, 5) and leave the first on screen.
        if (c.nMode == 91)
            core.m_ptLastFeedback = CPoint(5, 5);  // the freehand tools cancel at their own point
        // Makes sure that a figure is really on screen, since otherwise the check after cancelling
        // would prove nothing.
        ASSERT_FALSE(Shown() == before);
        core.CancelTracking();
        EXPECT_TRUE(Shown() == before);
        // Mode 0 and tool 0 are the idle state. The click list must be empty too, or the next
        // multi-click figure would start with old points.
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
        EXPECT_EQ(core.m_arClickPoints.GetSize(), 0);
    }
}

// Every drawing tool pressed and dragged through free, constrained and snapped points leaves on
// screen only its last figure: Escape takes that away and the canvas is as it was.
TEST_F(CanvasCreateFeedback, DrawingToolDragsLeaveNoTrail)
{
    // nArmed is the tracking mode before the press and nTool the shape type that goes with it.
    // Unlike the tests above, this one leaves the later mode changes to the mouse handlers.
    const struct {
        int nArmed, nTool;
    } cases[] = {{18, 23}, {23, 30}, {48, 40}, {54, 24}, {57, 41}, {60, 84}, {63, 47}, {87, 36}, {66, 81},
                 {73, 48}, {80, 49}, {94, 26}, {97, 27}, {100, 28}, {103, 29}, {90, 37}, {92, 38}};
    CFOViewCore& core = View();
    frame->Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nArmed);
        const QImage before = Shown();
        core.m_nTrackMode = c.nArmed;
        core.m_nDrawShapeType = c.nTool;
        core.OnMouseMove(0, CPoint(100, 100));
        // Each later move has to erase the figure where it was really drawn, which after Shift or
        // a snap is not where the mouse was. A handler that erased at the raw mouse position would
        // leave a trail.
        core.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
        // A free point, one held by Shift, one on the diagonal of the start (lines snap to
        // it), then one that snaps nowhere.
        for (const auto& [pt, nFlags] : std::vector<std::pair<CPoint, UINT>>{
                 {{140, 130}, 0}, {{170, 150}, MK_SHIFT}, {{200, 195}, 0}, {{230, 160}, 0}})
            core.OnMouseMove(MK_LBUTTON | nFlags, pt);
        // The last move, to (230, 160), snaps nowhere, so the guide shown for an earlier snapped
        // point such as (200, 195), which is 100 across and 95 down from the start, must be gone
        // by now.
        EXPECT_FALSE(core.m_bGuideFeedbackShown);
        ASSERT_FALSE(Shown() == before);
        core.CancelTracking();
        // Comparing bounds instead of whole images makes a failure report where the leftover
        // pixels lie.
        EXPECT_EQ(ChangedBounds(Shown(), before), CRect(0, 0, 0, 0));
        // The next tool starts with the mouse free and the mode idle, as the loop goes on with the
        // same view.
        core.ReleaseMouseCapture();
        core.m_nTrackMode = 0;
    }
}

TEST_F(CanvasCreateFeedback, BezierChainRaisesItsLastQuadraticSegment)
{
    CFOViewCore& core = View();
    core.m_nDrawShapeType = 28;
    core.m_nTrackMode = 102;
    core.m_ptCreateAnchor = CPoint(100, 100);
    const struct {
        std::vector<CPoint> clicks;  // logical
        std::vector<CPoint> after;
    } cases[] = {
        {{{0, 0}, {30, 60}, {90, 0}}, {{0, 0}, {20, 40}, {70, 20}, {90, 0}}},
        {{{0, 0}, {30, 60}, {60, 60}, {90, 0}}, {{0, 0}, {30, 60}, {60, 60}, {90, 0}}},
    };
    for (const auto& c : cases) {
        core.m_arClickPoints.RemoveAll();
        for (const CPoint& p : c.clicks)
            core.m_arClickPoints.Add(p);
        core.DrawBezierFeedback(CPoint(150, 150));
        std::vector<CPoint> got;
        for (int i = 0; i < core.m_arClickPoints.GetSize(); ++i)
            got.push_back(core.m_arClickPoints[i]);
        // Drawing also edits the click list: three points become four, while a chain that already
        // has four keeps them. The second drawing below therefore finds nothing more to raise.
        EXPECT_EQ(got, c.after);
        core.DrawBezierFeedback(CPoint(150, 150));
    }
}

TEST_F(CanvasCreateFeedback, NeighbourAxesAlignAVertexOnlyWithOrthogonalSnapping)
{
    CFOViewCore& core = View();
    // The tolerance includes its limit: x = 103 is exactly 3 away from the neighbour at 100 and
    // still snaps. In the third case the next vertex at 105 is 2 away and overrides the 100 found
    // first.
    core.m_nOrthoSnapTolerance = 3;
    const struct {
        BOOL bOn;
        CPoint prev, next, pt;
        BOOL bResult;
        CPoint out;
    } cases[] = {
        {FALSE, {100, 0}, {300, 300}, {103, 50}, FALSE, {103, 50}},
        {TRUE, {100, 0}, {300, 300}, {103, 50}, TRUE, {100, 50}},
        {TRUE, {100, 0}, {105, 300}, {103, 50}, TRUE, {105, 50}},  // the later rule wins on x
        {TRUE, {0, 0}, {300, 0}, {52, 49}, TRUE, {51, 51}},      // the diagonal through prev
        {TRUE, {0, 0}, {300, 0}, {80, 20}, FALSE, {80, 20}},
    };
    for (const auto& c : cases) {
        core.m_bOrthoSnap = c.bOn;
        // The start value (-1, -1) shows whether the output is written at all. Even when nothing
        // snaps, the call must hand back the input point, so callers can use the output without
        // looking at the result.
        CPoint out(-1, -1);
        EXPECT_EQ(core.SnapToNeighbourAxes(c.prev, c.next, &out, c.pt), c.bResult);
        // One unit of tolerance allows for rounding: the point (52, 49) projects onto the diagonal
        // at (50.5, 50.5).
        EXPECT_NEAR(out.x, c.out.x, 1);
        EXPECT_NEAR(out.y, c.out.y, 1);
    }
    CPoint out;
    // Orthogonal snapping is still on from the last case and the point is only 3 away from the
    // vertical axis through (0, 0), yet this call reports no snap and passes the point through
    // unchanged.
    EXPECT_FALSE(core.SnapToPointAxes(CPoint(0, 0), &out, CPoint(3, 4)));
    EXPECT_EQ(out, CPoint(3, 4));
}

// ---------------------------------------------------------------------------------------
// Keys

class CanvasKeyHook : public CanvasCreateFeedback {
protected:
    void SetUp() override
    {
        CanvasCreateFeedback::SetUp();
        // A copy of the whole hook table, taken before the change below, so TearDown can put back
        // every entry at once.
        savedHooks = FOGetShapeUIHooks();
        // The table is global, so this affects each shape whose editor is opened during the test.
        // A new editor is made for every opening and the fixture keeps no pointer to it; tests get
        // it from the shape.
        FOGetShapeUIHooks().pfnCreateInplaceEditor = [](CFODrawShape*) -> FOInplaceEditor* {
            return new FakeCaptionEditor;
        };
    }
    void TearDown() override
    {
        // The order matters: the edit ends while the view still exists and the replaced hook is in
        // place. The base class destroys the frame, so it comes last.
        View().EndInplaceEdit();
        FOGetShapeUIHooks() = savedHooks;
        CanvasCreateFeedback::TearDown();
    }
    FOShapeUIHooks savedHooks;
};

TEST_F(CanvasKeyHook, TypingIntoTheSelectedShapeOpensItsEditorWithTheCharacter)
{
    // Both keys open the editor on the caption "Hi". A printable character is appended to it,
    // giving "Hia"; Enter (13) opens the editor but adds nothing.
    const struct {
        UINT nChar;
        const TCHAR* text;
    } cases[] = {{'a', u"Hia"}, {13, u"Hi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nChar);
        CFOViewCore& core = View();
        // Closes the editor of the previous case, so that the key goes to the newly selected shape
        // and not to an edit still open.
        core.EndInplaceEdit();
        auto* pShape = new TaggedShape("t", CRect(100, 100, 200, 150));
        page->AddShape(pShape);
        pShape->SetCaption(u"Hi");
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pShape);
        // The result is FALSE even though the key opened the editor, so it does not tell whether
        // anything happened; the checks below look at the state instead.
        EXPECT_FALSE(core.OnChar(c.nChar, 1, 0));
        EXPECT_EQ(core.m_pEditTextShape, pShape);
        auto* pEditor = dynamic_cast<FakeCaptionEditor*>(pShape->GetInplaceEditor());
        ASSERT_NE(pEditor, nullptr);
        EXPECT_EQ(pEditor->text, CString(c.text));
        // Start and end are equal, so nothing is selected and the caret stands behind the text: at
        // 3 for "Hia", at 2 for "Hi". Further typing then continues the caption and does not
        // replace it.
        EXPECT_EQ(pEditor->selStart, pEditor->text.GetLength());
        EXPECT_EQ(pEditor->selEnd, pEditor->text.GetLength());
    }
}

// The typed caption is committed without the soft breaks that the editor's window shows where it
// wraps a line; the caption's own line breaks stay.
TEST_F(CanvasKeyHook, TheCommittedCaptionLeavesOutTheSoftBreaksOfWrappedLines)
{
    CFOViewCore& core = View();
    auto* pShape = new TaggedShape("t", CRect(100, 100, 200, 150));
    page->AddShape(pShape);
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(pShape);
    EXPECT_FALSE(core.OnChar('a', 1, 0));
    auto* pEditor = dynamic_cast<FakeCaptionEditor*>(pShape->GetInplaceEditor());
    ASSERT_NE(pEditor, nullptr);
    // Holds one break of each kind. The soft one, two carriage returns and a line feed, vanishes
    // without a space in its place, so "long" and "line" join to "longline"; the plain line break
    // before "next" remains.
    pEditor->text = u"a long\r\r\nline\r\nnext";
    core.EndInplaceEdit();
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"a longline\r\nnext"));
}

TEST_F(CanvasKeyHook, EscapeWhileCapturedIsConsumed)
{
    CFOViewCore& core = View();
    ASSERT_TRUE(core.CaptureMouse());
    // While the mouse is captured the hook reports the release of Escape as handled. The two calls
    // after the capture has ended show that Escape is also consumed as a key press, while a letter
    // is passed on.
    EXPECT_TRUE(core.OnKeyHook(core.GetCanvasWnd(), WM_KEYUP, 27, 1, 0));
    core.ReleaseMouseCapture();
    EXPECT_TRUE(core.OnKeyDown(27, 1, 0));
    EXPECT_FALSE(core.OnKeyDown('A', 1, 0));
}

TEST_F(CanvasKeyHook, RunModeTabMovesTheFocusInTabOrder)
{
    CFOViewCore& core = View();
    std::vector<FakeFormShape*> forms;
    for (int i = 0; i < 3; ++i) {
        auto* p = new FakeFormShape("f", CRect(50 + 100 * i, 50, 120 + 100 * i, 80));
        page->AddShape(p);
        p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        forms.push_back(p);
    }
    // Tab order: the third shape comes between the first and the second.
    forms[0]->SetTabOrder(1);
    forms[2]->SetTabOrder(2);
    forms[1]->SetTabOrder(3);
    // Design mode keeps the focus away.
    EXPECT_FALSE(core.SetFocusShape(forms[0]));
    EXPECT_EQ(core.m_pFocusShape, nullptr);

    page->GetFormProperties()->m_bDesignMode = FALSE;
    EXPECT_TRUE(core.SetFocusShape(forms[0]));
    EXPECT_EQ(core.m_pFocusShape, forms[0]);
    EXPECT_EQ(core.m_pEditControlShape, forms[0]);
    EXPECT_TRUE(core.m_bFocusPending);
    // The walk goes by tab order 1, 2, 3 and not by the order of adding, which would give forms[1]
    // first. After the highest number it wraps round to forms[0].
    const CFODrawShape* expected[] = {forms[2], forms[1], forms[0]};
    for (const CFODrawShape* pNext : expected) {
        // Tab moves the focus and opens the next control, yet the handler returns FALSE, so the
        // result must not be read as "nothing done".
        EXPECT_FALSE(core.OnKeyDown(9, 1, 0));
        EXPECT_EQ(core.m_pFocusShape, pNext);
        EXPECT_EQ(core.m_pEditControlShape, pNext);
    }
    // The first shape was opened twice, once by SetFocusShape and once when the walk wrapped round
    // to it.
    EXPECT_EQ(forms[0]->opened, 2);
    EXPECT_EQ(forms[2]->opened, 1);
    // The open control is closed before the page goes back to design mode.
    core.EndInplaceEdit();
    page->GetFormProperties()->m_bDesignMode = TRUE;
}

TEST_F(CanvasKeyHook, SelectionFrameOfTwoShapesGetsItsEightHandles)
{
    CFOViewCore& core = View();
    auto* a = new TaggedShape("a", CRect(0, 0, 40, 20));
    // The selection's bound rectangle takes in the shapes' right and bottom edges.
    auto* b = new TaggedShape("b", CRect(60, 30, 99, 49));
    page->AddShape(a);
    page->AddShape(b);
    core.AddToSelection(a);
    core.AddToSelection(b);
    CRect rcBound;
    core.GetSelectionBoundRect(&rcBound);
    // The handle positions expected below are worked out from this rectangle, so the test stops
    // here if it differs.
    ASSERT_EQ(rcBound, CRect(0, 0, 100, 50));
    core.m_bTransformShear = TRUE;
    core.m_bTransformBend = TRUE;
    core.m_arMultiFrameHandles.RemoveAll();
    // The argument is a pointer to a flag. FALSE only resets the shear and bend modes and leaves
    // the handle list alone, which is why the list is emptied first; TRUE computes the handles as
    // well.
    const BOOL bOnlyModes = FALSE;
    core.UpdateSelectionFrame(&bOnlyModes);
    EXPECT_FALSE(core.m_bTransformShear);
    EXPECT_FALSE(core.m_bTransformBend);
    EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 0);

    const BOOL bRecompute = TRUE;
    core.UpdateSelectionFrame(&bRecompute);
    // The order counts: clockwise from the top-left corner, with corners and edge middles in turn.
    // For the 100 by 50 frame the middles lie at x = 50 and y = 25.
    const std::vector<CPoint> expected = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
    std::vector<CPoint> got;
    for (int i = 0; i < core.m_arMultiFrameHandles.GetSize(); ++i)
        got.push_back(core.m_arMultiFrameHandles[i]);
    EXPECT_EQ(got, expected);
    // The rotate handle starts above the middle of the top edge. That edge is at y = 0 and y grows
    // downwards, so the distance appears as a negative y.
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(50, -page->GetRotateHandleDistance()));
}

}  // namespace
