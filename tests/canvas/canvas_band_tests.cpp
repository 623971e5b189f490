// Rubber bands, guide feedback and transform tracking: what each drawer puts into the window's
// XOR overlay (and that a second drawing takes it away), angle snapping and the status texts.
#include "canvas_view_support.h"
#include "feedback/fofeedback.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "oledata.h"
#include "page/foformprops.h"
#include "page_fixture.h"
#include "table/fotableshape.h"
#include "windc.h"
#include "wnd.h"

#include <QImage>
#include <QMimeData>

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

using BandDrawer = void (CFOViewCore::*)(const CPoint&);

// Each test gets a fresh 1000 by 800 page shown in a 400 by 300 window. The tests work by
// comparing images of the client area: one taken before a drawer runs, one after it and one after
// the feedback is taken away again. An XOR overlay that cancels itself leaves the first and last
// images equal.
class CanvasBand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the grid and shape snapping off, a tracked point stays where the test puts it. A
        // test that wants the grid sets m_bWithGrid on the form itself.
        page->GetFormProperties()->m_bWithGrid = FALSE;
        frame = std::make_unique<CanvasFrame>(page.get(), 400, 300);
        View().m_bSnapToShapes = FALSE;
    }
    // The frame was built on a raw pointer to the page, so it has to go while the page still
    // exists.
    void TearDown() override { frame.reset(); }

    PageView& View() { return frame->View(); }
    QImage Shown()
    {
        QImage image;
        View().GrabClient(image);
        // QImage's == also compares formats, so each grab is brought to the same one before the
        // tests compare them.
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // The pixels that differ, and their bounds (right and bottom exclusive; empty for none).
    static CRect ChangedBounds(const QImage& a, const QImage& b, int* pnInside = nullptr, const CRect* pInner = nullptr)
    {
        // The loops run over a's size, so b must be at least as large. Both images come from
        // Shown() on the same window, which gives them equal sizes.
        CRect box;
        bool bAny = false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y))
                    continue;
                // The count is added to *pnInside without a reset, so the caller has to start it
                // at zero.
                if (pnInside && pInner && pInner->PtInRect(CPoint(x, y)))
                    ++*pnInside;
                // The first difference sets a box of one pixel and later ones only widen it.
                // Changes at (100, 100) and (130, 120) give (100, 100, 131, 121).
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
    // A logical point in device units.
    CPoint Device(CPoint pt)
    {
        // pt is a by-value copy, so the in-place conversion leaves the caller's point alone.
        View().LPtoDPPoints(&pt, 1);
        return pt;
    }
    TaggedShape* AddShape(const CRect& rc)
    {
        auto* p = new TaggedShape("s", rc);
        page->AddShape(p);
        return p;
    }
    // Makes the given shapes the ones whose ghosts m_actors tracks. Tests call it again for each
    // case, so that a new drag starts from the untransformed shapes and not from the ghosts of the
    // case before.
    void TrackShapes(std::initializer_list<CFODrawShape*> shapes)
    {
        CFOCompList list;
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
        View().m_actors.SetShapes(&list, page->GetShapeCount());
        View().m_actors.InitTracking();
    }

    // Members are destroyed in reverse order of declaration, so the page, declared first, outlives
    // the frame that points to it.
    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    std::unique_ptr<CanvasFrame> frame;
};

TEST_F(CanvasBand, EveryDrawerShowsItsFigureAndTheSecondDrawingErasesIt)
{
    const BandDrawer rect = &CFOViewCore::DrawRectRubberBand, ellipse = &CFOViewCore::DrawEllipseRubberBand,
                     round = &CFOViewCore::DrawRoundRectRubberBand, select = &CFOViewCore::DrawSelectRubberBand,
                     cell = &CFOViewCore::DrawCellRubberBand, cross = &CFOViewCore::DrawPointGuideFeedback,
                     marker = &CFOViewCore::DrawMarkerFeedback, hline = &CFOViewCore::DrawHorzLineFeedback,
                     hguide = &CFOViewCore::DrawHorzGuideFeedback, vline = &CFOViewCore::DrawVertLineFeedback,
                     vguide = &CFOViewCore::DrawVertGuideFeedback;
    // Bands include the pixel under the pointer: press 100 and point 130 give 100 to 131. From the
    // centre, that 31 by 21 rectangle is extended by its own size on the other side, so the left
    // is 100 - 31 = 69 and the top 100 - 21 = 79. Tool 274 takes the distance as a radius: (3, 4)
    // gives 5 and bounds of 95 to 105, while (7, 7) gives 9.9, rounded to 10, and bounds of 90 to
    // 110. The point guide reaches 15 pixels each way, the marker 20.
    const struct {
        const char* name;
        BandDrawer draw;
        int nMode, nTool;
        BOOL bFromCentre, bEllipse;
        CPoint press, point;
        CRect bounds;   // of the changed pixels; a right or bottom of 0 is the client's edge
        bool bHollow;   // nothing changes strictly inside the bounds
        CPoint marked{-1, -1};  // a point inside that the figure's centre line or fill changes
    } cases[] = {
        {"rect", rect, 0, 0, FALSE, FALSE, {100, 100}, {130, 120}, {100, 100, 131, 121}, true},
        {"rect reversed", rect, 0, 0, FALSE, FALSE, {130, 120}, {100, 100}, {100, 100, 131, 121}, true},
        {"rect from centre", rect, 0, 0, TRUE, FALSE, {100, 100}, {130, 120}, {69, 79, 131, 121}, false},
        {"ellipse", ellipse, 0, 0, FALSE, FALSE, {100, 100}, {130, 120}, {100, 100, 131, 121}, false},
        {"ellipse from centre", ellipse, 0, 0, TRUE, FALSE, {100, 100}, {130, 120}, {69, 79, 131, 121}, false, {115, 110}},
        {"circle by radius", ellipse, 0, 274, FALSE, FALSE, {100, 100}, {103, 104}, {95, 95, 105, 105}, false},
        {"circle by radius, its radius line", ellipse, 0, 274, FALSE, FALSE, {100, 100}, {107, 107}, {90, 90, 110, 110}, false, {104, 104}},
        // A polygon, unlike a rectangle, covers its right and bottom edge.
        {"round rect", round, 0, 0, FALSE, FALSE, {100, 100}, {139, 115}, {100, 100, 141, 117}, false},
        {"round rect 1 px high", round, 0, 0, FALSE, FALSE, {100, 100}, {139, 100}, {}, false},
        {"select band ignores centre", select, 1, 0, TRUE, FALSE, {100, 100}, {130, 120}, {100, 100, 131, 121}, true},
        {"zoom band ignores centre", select, 150, 0, TRUE, FALSE, {100, 100}, {130, 120}, {100, 100, 131, 121}, true},
        {"select band mirrored", select, 6, 0, TRUE, FALSE, {100, 100}, {130, 120}, {69, 79, 131, 121}, false},
        {"select band ellipse", select, 1, 0, FALSE, TRUE, {100, 100}, {130, 120}, {100, 100, 131, 121}, false},
        {"cell band filled", cell, 150, 0, FALSE, FALSE, {100, 100}, {130, 120}, {100, 100, 131, 121}, false, {115, 110}},
        {"point guide", cross, 0, 0, FALSE, FALSE, {0, 0}, {200, 150}, {185, 135, 215, 165}, false},
        {"marker", marker, 0, 0, FALSE, FALSE, {0, 0}, {200, 150}, {180, 130, 220, 170}, true},
        {"horizontal line", hline, 0, 0, FALSE, FALSE, {0, 0}, {50, 60}, {0, 60, 0, 61}, false},
        {"horizontal guide", hguide, 0, 0, FALSE, FALSE, {0, 0}, {50, 60}, {0, 60, 0, 61}, false},
        {"vertical line", vline, 0, 0, FALSE, FALSE, {0, 0}, {50, 60}, {50, 0, 51, 0}, false},
        {"vertical guide", vguide, 0, 0, FALSE, FALSE, {0, 0}, {50, 60}, {50, 0, 51, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOViewCore& core = View();
        // Mode, tool, both flags and the anchor are written for each case, so nothing carries over
        // from the case before.
        core.m_nTrackMode = c.nMode;
        core.m_nDrawShapeType = c.nTool;
        core.m_bDrawFromCenter = c.bFromCentre;
        core.m_bSelectBandEllipse = c.bEllipse;
        core.m_ptCreateAnchor = c.press;
        const QImage before = Shown();
        (core.*c.draw)(c.point);
        EXPECT_EQ(core.m_ptLastFeedback, c.point);
        const QImage once = Shown();
        CRect expected = c.bounds;
        // A zero right edge means the window's edge only if the rectangle has a height. The
        // horizontal line {0, 60, 0, 61} gets the image's width, while the all-zero rectangle of
        // the flat round band stays empty and so expects no change at all.
        if (expected.top < expected.bottom && expected.right == 0)
            expected.right = once.width();
        if (expected.left < expected.right && expected.bottom == 0)
            expected.bottom = once.height();
        int nInside = 0;
        // Shrunk by one pixel on each side, so a one-pixel outline lies outside it and whatever is
        // counted inside belongs to a fill or an inner line.
        const CRect inner(expected.left + 1, expected.top + 1, expected.right - 1, expected.bottom - 1);
        EXPECT_EQ(Bounds(ChangedBounds(before, once, &nInside, &inner)), Bounds(expected));
        if (c.bHollow) {
            EXPECT_EQ(nInside, 0);
        }
        // The default of -1 means the case names no such point. For the circle with its radius
        // line, (104, 104) lies on the way from the centre (100, 100) to (107, 107).
        if (c.marked.x >= 0) {
            EXPECT_NE(before.pixel(c.marked.x, c.marked.y), once.pixel(c.marked.x, c.marked.y));
        }
        (core.*c.draw)(c.point);
        // The same call with the same point has to hit exactly the same pixels, since XOR drawing
        // is undone only by an identical second drawing.
        EXPECT_TRUE(Shown() == before);
    }
}

// Zoomed and scrolled, the guide lines still cross the whole window at the point (moved to the
// nearest logical unit).
TEST_F(CanvasBand, GuideLinesCrossTheWindowWhenZoomedAndScrolled)
{
    frame->Zoom(200);
    CFOViewCore& core = View();
    core.SetScrollPosition(300, 200);
    // The window has to finish its repaint after zooming and scrolling, or the first grab would
    // differ from the later ones for reasons unrelated to the guide.
    frame->Settle();
    const CPoint pt(51, 61);
    POINT at = pt;
    // Going to logical units and back gives the device point the drawers are expected to use. At
    // 200 percent a logical unit is wider than a device pixel, so some device points have no exact
    // logical counterpart.
    core.DPtoLPPoints(&at, 1);
    core.LPtoDPPoints(&at, 1);
    // If the point came back unchanged, the test could not tell a line drawn at the raw point from
    // one drawn at the rounded point.
    ASSERT_NE(CPoint(at), pt) << "the point moves onto a logical unit";
    const struct {
        const char* name;
        BandDrawer draw;
        bool bHorizontal;
    } cases[] = {
        {"horizontal line", &CFOViewCore::DrawHorzLineFeedback, true},
        {"horizontal guide", &CFOViewCore::DrawHorzGuideFeedback, true},
        {"vertical line", &CFOViewCore::DrawVertLineFeedback, false},
        {"vertical guide", &CFOViewCore::DrawVertGuideFeedback, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = Shown();
        (core.*c.draw)(pt);
        // One pixel thick at the rounded position, and as long as the client area whatever the
        // scroll offset is.
        const CRect expected = c.bHorizontal ? CRect(0, at.y, before.width(), at.y + 1)
                                             : CRect(at.x, 0, at.x + 1, before.height());
        EXPECT_EQ(Bounds(ChangedBounds(before, Shown())), Bounds(expected));
        (core.*c.draw)(pt);
        EXPECT_TRUE(Shown() == before);
    }
}

// The selection, zoom and cell-range bands draw with the dotted band pen, every other mode's
// band with the canvas's solid outline pen.
TEST_F(CanvasBand, BandModesUseTheDottedPenAndOtherModesTheOutlinePen)
{
    const struct {
        int nMode;
        bool bDotted;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, true}, {5, true},
                 {6, false}, {20, false}, {150, true}, {151, false}};
    CFOViewCore& core = View();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        core.m_nTrackMode = c.nMode;
        // The client DC lives only inside the lambda, so it is released before the window is
        // grabbed.
        auto line = [&] {
            CClientDC dc(&View());
            core.PrepareRubberBandDC(&dc);
            dc.MoveTo(100, 100);
            dc.LineTo(200, 100);
            core.RestoreRubberBandDC(&dc);
        };
        const QImage before = Shown();
        line();
        const QImage once = Shown();
        int nChanged = 0;
        // LineTo leaves out its end point, so the line from 100 to 200 covers x = 100 to 199,
        // which is 100 pixels. A solid pen changes all of them.
        for (int x = 100; x < 200; ++x)
            nChanged += before.pixel(x, 100) != once.pixel(x, 100);
        if (c.bDotted) {
            // The wide range proves gaps and dots without fixing the exact dot pattern.
            EXPECT_GT(nChanged, 20);
            EXPECT_LT(nChanged, 80);
        } else {
            EXPECT_EQ(nChanged, 100);
        }
        // A dotted line cancels only if the pattern starts at the same place both times, so this
        // also covers the pen's phase.
        line();
        EXPECT_TRUE(Shown() == before);
    }
    core.m_nTrackMode = 0;
}

// Shapes dragged over the canvas from elsewhere show ghosts; leaving the canvas takes them away
// with the snap guide, and the canvas shows what it showed before the drag.
TEST_F(CanvasBand, ADragThatLeavesTheCanvasLeavesNoGhostBehind)
{
    CFOViewCore& core = View();
    QMimeData mime;
    mime.setText("dragged");
    COleDataObject data;
    data.Attach(&mime);
    // The second round starts on the window the first one left, so it also shows that a finished
    // drag does not disturb the next.
    for (const bool bGuide : {false, true}) {
        SCOPED_TRACE(bGuide ? "with a snap guide" : "ghosts only");
        const QImage before = Shown();
        auto* pDragged = new TaggedShape("d", CRect(40, 40, 90, 80));
        // OnDragOver draws its ghosts from this list, which the test fills directly in place of an
        // earlier drag-enter step.
        core.m_listDroppedShapes.AddTail(pDragged);
        core.m_nTrackMode = 6;
        // The anchor is in device units, like the points passed to OnDragOver. The ghosts' offset
        // is the distance from here: (10, 5) in logical units on the first move and (60, 50) on
        // the second.
        core.m_ptCreateAnchor = Device(CPoint(60, 60));
        EXPECT_EQ(core.OnDragOver(&data, 0, Device(CPoint(70, 65))), DROPEFFECT_MOVE);
        // The second move has to take away the ghosts of the first. Otherwise they would still be
        // on screen after OnDragLeave, which the last comparison would show.
        EXPECT_EQ(core.OnDragOver(&data, 0, Device(CPoint(120, 110))), DROPEFFECT_MOVE);
        if (bGuide) {
            // Drawing the guide does not record it here, so the point and the flag are set by
            // hand. OnDragLeave relies on them to draw the guide a second time at the same place.
            core.DrawGuideFeedback(CPoint(200, 150));
            core.m_ptGuideFeedback = CPoint(200, 150);
            core.m_bGuideFeedbackShown = TRUE;
        }
        EXPECT_FALSE(ChangedBounds(before, Shown()).IsRectEmpty());
        core.OnDragLeave();
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_FALSE(core.m_bGuideFeedbackShown);
        EXPECT_TRUE(ChangedBounds(before, Shown()).IsRectEmpty());
    }
}

TEST_F(CanvasBand, BandWritesItsPositionAndSizeTexts)
{
    CFOViewCore& core = View();
    core.m_ptCreateAnchor = CPoint(100, 100);
    // The texts describe the band's rectangle, including the pixel under the pointer. Press (100,
    // 100) with point (70, 80) gives (70, 80, 101, 101). Centred, that 31 by 21 rectangle grows by
    // its own size to the right and down, to 101 + 31 = 132 and 101 + 21 = 122. Mode 1 ignores the
    // centre flag, mode 6 follows it.
    const struct {
        const char* name;
        BandDrawer draw;
        BOOL bFromCentre;
        int nTool;
        CPoint point;
        CRect band;  // device units, whose top-left and size the texts show
        int nMode = 0;
    } cases[] = {
        {"rect", &CFOViewCore::DrawRectRubberBand, FALSE, 0, {130, 100}, {100, 100, 131, 101}},
        {"round rect", &CFOViewCore::DrawRoundRectRubberBand, FALSE, 0, {130, 100}, {100, 100, 131, 101}},
        {"ellipse", &CFOViewCore::DrawEllipseRubberBand, FALSE, 0, {70, 80}, {70, 80, 101, 101}},
        {"ellipse from centre", &CFOViewCore::DrawEllipseRubberBand, TRUE, 0, {130, 120}, {69, 79, 131, 121}},
        {"ellipse from centre up and left", &CFOViewCore::DrawEllipseRubberBand, TRUE, 0, {70, 80}, {70, 80, 132, 122}},
        {"circle by radius", &CFOViewCore::DrawEllipseRubberBand, FALSE, 274, {103, 104}, {96, 95, 104, 105}},
        {"selection band", &CFOViewCore::DrawSelectRubberBand, TRUE, 0, {130, 120}, {100, 100, 131, 121}, 1},
        {"select band from centre", &CFOViewCore::DrawSelectRubberBand, TRUE, 0, {130, 120}, {69, 79, 131, 121}, 6},
        {"cell band", &CFOViewCore::DrawCellRubberBand, FALSE, 0, {70, 80}, {70, 80, 101, 101}, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_bDrawFromCenter = c.bFromCentre;
        core.m_nDrawShapeType = c.nTool;
        core.m_nTrackMode = c.nMode;
        // Emptied first, so that a drawer that writes no text fails instead of passing on the text
        // of the case before.
        core.m_strPositionText.Empty();
        core.m_strSizeText.Empty();
        (core.*c.draw)(c.point);
        POINT t{c.band.left, c.band.top};
        core.DPtoLPPoints(&t, 1);
        // The size is converted as a SIZE and not as a point, because only a position is affected
        // by the window's origin.
        SIZE z{c.band.Width(), c.band.Height()};
        core.DPtoLP(&z);
        CString strPos, strSize;
        // The expected strings go through the core's own formatters, so the test holds whatever
        // unit and precision they use.
        core.FormatPositionValue(&strPos, t.x, t.y);
        core.FormatSizeValue(&strSize, z.cx, z.cy);
        EXPECT_EQ(core.m_strPositionText, strPos);
        EXPECT_EQ(core.m_strSizeText, strSize);
        (core.*c.draw)(c.point);
    }
    core.m_bDrawFromCenter = FALSE;
    core.m_nDrawShapeType = 0;
    core.m_nTrackMode = 0;
}

TEST_F(CanvasBand, RoundedBandUsesAnEighthOfItsLargerSide)
{
    CFOViewCore& core = View();
    // (139, 115) makes a band of 40 by 16, so the radius is 40 / 8 = 5, and the wrong value 2 is
    // what the shorter side would give. (105, 105) makes 6 by 6, where an eighth is less than one
    // and the radius still comes out as 1.
    const struct {
        CPoint point;
        int nRadius, nWrongRadius;
    } cases[] = {{{139, 115}, 5, 2}, {{105, 105}, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nRadius);
        core.m_ptCreateAnchor = CPoint(100, 100);
        const CRect r(100, 100, c.point.x + 1, c.point.y + 1);
        const QImage before = Shown();
        core.DrawRoundRectRubberBand(c.point);
        const QImage band = Shown();
        core.DrawRoundRectRubberBand(c.point);
        // The same outline drawn by hand with the radius.
        auto drawn = [&](int nRadius) {
            const FOPSimplePolygon q = FOBuildRoundRectPolygon(r, nRadius);
            // For the first case the bottom centre is ((100 + 140) / 2, 116) = (120, 116), and the
            // path has to come back to it.
            EXPECT_EQ(CPoint(q.GetPoint(0)), CPoint((r.left + r.right) / 2, r.bottom));
            EXPECT_EQ(CPoint(q.GetPoint(q.GetPointCount() - 1)), CPoint(q.GetPoint(0)));
            FOPPolygon flat;
            // CDC::Polygon joins its points with straight lines, so the curved corners must be
            // turned into short segments first.
            FOPFlattenBezierPolygon(flat, q);
            {
                // The inner block closes this DC before the grab. The outline is then drawn again
                // below, so the lambda returns the picture but leaves the window as it found it.
                CClientDC dc(&View());
                core.PrepareRubberBandDC(&dc);
                dc.Polygon(flat.GetPointArray(), static_cast<int>(flat.GetSize()));
                core.RestoreRubberBandDC(&dc);
            }
            const QImage image = Shown();
            CClientDC dc(&View());
            core.PrepareRubberBandDC(&dc);
            dc.Polygon(flat.GetPointArray(), static_cast<int>(flat.GetSize()));
            core.RestoreRubberBandDC(&dc);
            return image;
        };
        EXPECT_TRUE(drawn(c.nRadius) == band);
        // Comparing with a wrong radius as well shows that the images are sensitive to the radius
        // at all.
        EXPECT_FALSE(drawn(c.nWrongRadius) == band);
        EXPECT_TRUE(Shown() == before);
    }
}

// The band's outline runs once round the rectangle from the middle of its bottom edge, also
// when the rectangle is too narrow for the corners to be rounded.
TEST(CanvasRoundBandOutline, StartsAndEndsAtTheBottomCentre)
{
    // The path goes from the bottom centre to the left, up, across the top and down the right
    // side. With radius 5 the first corner runs from (105,116) to (100,111), with (103,116) and
    // (100,113) as its control points. The rectangle one unit wide has its bottom centre at (100 +
    // 101) / 2 = 100, which is also its left corner, so (100,140) starts the path and appears
    // twice at its end.
    const struct {
        const char* name;
        CRect rect;
        int nRadius;
        const char* pszPoints;
    } cases[] = {
        {"rounded", {100, 100, 140, 116}, 5,
         "(120,116) (105,116) (103,116) (100,113) (100,111) (100,105) (100,103) (103,100) (105,100) (135,100) "
         "(137,100) (140,103) (140,105) (140,111) (140,113) (137,116) (135,116) (120,116)"},
        {"too narrow to round", {100, 100, 101, 140}, 5,
         "(100,140) (100,100) (101,100) (101,140) (100,140) (100,140)"},
    };
    for (const auto& c : cases) {
        const FOPSimplePolygon q = FOBuildRoundRectPolygon(c.rect, c.nRadius);
        std::string s;
        // The whole path goes into one string, so a failure prints every point instead of the
        // first one that differs.
        for (LONG i = 0; i < q.GetPointCount(); ++i)
            s += (i ? " (" : "(") + std::to_string(q.GetPoint(i).x) + "," + std::to_string(q.GetPoint(i).y) + ")";
        EXPECT_EQ(s, c.pszPoints) << c.name;
    }
}

TEST_F(CanvasBand, MarkerSpansFortyPixelsAtEveryZoom)
{
    // The point is in device units and the marker reaches 20 pixels each way, so the same bounds
    // hold at each zoom: 200 - 20 = 180 and 200 + 20 = 220. A size kept in logical units would
    // pass at 100 percent only.
    for (int nZoom : {50, 100, 300}) {
        SCOPED_TRACE(nZoom);
        frame->Zoom(nZoom);
        const QImage before = Shown();
        View().DrawMarkerFeedback(CPoint(200, 150));
        EXPECT_EQ(Bounds(ChangedBounds(before, Shown())), Bounds(180, 130, 220, 170));
        View().DrawMarkerFeedback(CPoint(200, 150));
        EXPECT_TRUE(Shown() == before);
    }
}

// A press that arrives while the two-point rectangle is dragged ends it and takes its band
// away, the band it drew from the first press.
TEST_F(CanvasBand, APressThatEndsTheTwoPointRectangleTakesItsBandAway)
{
    CFOViewCore& core = View();
    core.StartInsertTool(7);
    core.m_nInsertResourceId = 0;  // nothing pending: no shape, no repaint
    const QImage before = Shown();
    // The first press enters mode 52 and the first move mode 53, in which the band is on screen.
    // The second press has to draw the band once more from the first press's anchor; with its own
    // point as the anchor it would leave the old band and add another.
    core.OnLButtonDown(0, Device(CPoint(60, 60)));
    ASSERT_EQ(core.m_nTrackMode, 52);
    core.OnMouseMove(MK_LBUTTON, Device(CPoint(140, 110)));
    ASSERT_EQ(core.m_nTrackMode, 53);
    EXPECT_FALSE(Shown() == before);
    core.OnLButtonDown(0, Device(CPoint(140, 110)));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_TRUE(Shown() == before);
}

TEST_F(CanvasBand, CellBandJumpsToWholeCellsOverATable)
{
    auto* pTable = new CFOPTableShape;
    CRect rc(100, 100, 300, 200);
    const int nRows = 2, nCols = 4;
    pTable->CreateInRect(&rc, &nRows, &nCols, CString());
    page->AddShape(pTable);
    // The drag covers a 10 by 10 square inside the table, and the table answers with the bounds of
    // the cells that square touches.
    const CRect rcCells = pTable->GetCellsBoundsInRect(CRect(rc.left + 10, rc.top + 10, rc.left + 20, rc.top + 20));
    ASSERT_FALSE(rcCells.IsRectEmpty());
    // If the cells happened to match the dragged square, a band that jumps and one that follows
    // the pointer would look the same.
    ASSERT_NE(Bounds(rcCells), Bounds(rc.left + 10, rc.top + 10, rc.left + 20, rc.top + 20));

    CFOViewCore& core = View();
    core.m_nTrackMode = 150;
    core.m_ptCreateAnchor = Device(CPoint(rc.left + 10, rc.top + 10));
    const CPoint pt = Device(CPoint(rc.left + 20, rc.top + 20));
    CRect expected = rcCells;
    // The cell bounds are logical, the band is in device pixels and includes its last row and
    // column, hence the conversion and the extra one on the right and bottom.
    core.LPtoDPRectRaw(&expected);
    expected.NormalizeRect();
    ++expected.right;
    ++expected.bottom;
    // The same drag runs twice. With the table as the tracked shape the band covers whole cells;
    // with null it follows the pointer. The casts give both list elements the one type the loop
    // needs.
    for (CFODrawShape* pShape : {static_cast<CFODrawShape*>(pTable), static_cast<CFODrawShape*>(nullptr)}) {
        core.m_pTrackShape = pShape;
        const QImage before = Shown();
        core.DrawCellRubberBand(pt);
        const CRect follow(core.m_ptCreateAnchor.x, core.m_ptCreateAnchor.y, pt.x + 1, pt.y + 1);
        EXPECT_EQ(Bounds(ChangedBounds(before, Shown())), Bounds(pShape ? expected : follow));
        core.DrawCellRubberBand(pt);
        EXPECT_TRUE(Shown() == before);
    }
    // The core outlives the test body, so the pointer to the table is cleared before teardown.
    core.m_pTrackShape = nullptr;
}

// A free-mirror axis from (100, 100) to (200, 100) that draws itself as a line.
class FakeMirrorAxis : public CObject, public FOMirrorAxisFeedback {
public:
    // Both ends take the same offset, so the line is shifted without turning.
    void DrawAxisMoved(CDC* pDC, const SIZE* pOffset, const SIZE*) override { Line(pDC, *pOffset, *pOffset); }
    // Only the grabbed end takes the offset and the other stays put, so the line turns about it.
    void DrawAxisEndMoved(CDC* pDC, const SIZE* pOffset, const SIZE*, BOOL bFirstEnd) override
    {
        Line(pDC, bFirstEnd ? *pOffset : SIZE{0, 0}, bFirstEnd ? SIZE{0, 0} : *pOffset);
    }

private:
    // Draws with whatever pen and raster mode the caller has selected, which lets the same call
    // both show and erase the line.
    static void Line(CDC* pDC, const SIZE& da, const SIZE& db)
    {
        pDC->MoveTo(100 + da.cx, 100 + da.cy);
        pDC->LineTo(200 + db.cx, 100 + db.cy);
    }
};

TEST_F(CanvasBand, MirrorAxisFollowsTheDragAndErasesItsLastPicture)
{
    CFOViewCore& core = View();
    core.m_pMirrorAxis = new FakeMirrorAxis;
    core.m_ptTrackStart = CPoint(150, 100);
    // The drag starts at (150, 100) and ends at (150, 140), so the offset is (0, 40). The move
    // takes both ends down to y = 140; hit kind 200 moves only the first end, 201 only the second.
    const struct {
        BandDrawer draw;
        int nHitKind;
        CPoint from, to;  // the axis drawn last, logical units
    } cases[] = {
        {&CFOViewCore::TrackMirrorAxisMove, 0, {100, 140}, {200, 140}},
        {&CFOViewCore::TrackMirrorAxisEnd, 200, {100, 140}, {200, 100}},
        {&CFOViewCore::TrackMirrorAxisEnd, 201, {100, 100}, {200, 140}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHitKind);
        core.m_nHandleHitKind = c.nHitKind;
        // A new drag of the axis (39) or of one end (42): nothing of it on the screen yet.
        core.m_nTrackMode = c.nHitKind == 0 ? 39 : 42;
        // With the flag left on from the case before, the first call would try to erase a picture
        // that is not there and would draw it instead.
        core.m_bMirrorAxisFeedbackShown = FALSE;
        const QImage before = Shown();
        // Drawn at the offset it was left at, then moved on: one picture, at the second offset.
        core.m_sizeTrackOffset = CSize(0, 20);
        (core.*c.draw)(Device(CPoint(150, 120)));
        (core.*c.draw)(Device(CPoint(150, 140)));
        EXPECT_EQ(core.m_sizeTrackOffset, CSize(0, 40));
        // The expected line drawn over it by hand cancels it.
        const CPoint a = Device(c.from), b = Device(c.to);
        auto line = [&] {
            CClientDC dc(&View());
            // With the DC's default black pen this mode inverts the pixels under the line, so the
            // second drawing restores them.
            dc.SetROP2(R2_NOTXORPEN);
            dc.MoveTo(a);
            dc.LineTo(b);
        };
        line();
        EXPECT_TRUE(Shown() == before);
        // Puts the axis back after the check, because EraseMirrorAxisFeedback needs the picture on
        // screen to take it off.
        line();
        // The same offset once more changes nothing; the end of the drag takes the picture off.
        (core.*c.draw)(Device(CPoint(150, 140)));
        EXPECT_FALSE(Shown() == before);
        core.EraseMirrorAxisFeedback();
        EXPECT_TRUE(Shown() == before);
    }
    core.m_nTrackMode = 0;
}

TEST_F(CanvasBand, RotationSnapsTowardZeroInSteps)
{
    CFOViewCore& core = View();
    TaggedShape* pShape = AddShape(CRect(150, 150, 250, 200));
    TrackShapes({pShape});
    core.m_ptRotateCenter = CPoint(200, 175);
    // Angles are in tenths of a degree. Shift or m_bSnapAngles cuts them to steps of 15 degrees
    // toward zero: 29.9 gives 150 and not 300, and -14.9 gives 0. Without either, 29.9 stays 299.
    const struct {
        double dDegrees;
        UINT nFlags;
        BOOL bSnapAngles;
        int nExpected;
    } cases[] = {
        {-14.9, MK_SHIFT, FALSE, 0},  {29.9, MK_SHIFT, FALSE, 150}, {-29.9, MK_SHIFT, FALSE, -150},
        {29.9, 0, TRUE, 150},         {29.9, 0, FALSE, 299},       {44.0, 0, FALSE, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dDegrees);
        core.m_bSnapAngles = c.bSnapAngles;
        // No real angle has this value, so the first call counts as a change even when the result
        // is 0.
        core.m_nTrackLastAngle = 9999;
        // The pointer is placed 1000 units from the centre, where rounding to whole units shifts
        // the angle by less than a tenth of a degree. Closer in, the rounding alone could change
        // the expected value.
        const double a = c.dDegrees * std::numbers::pi / 180.0;
        const CPoint pt = Device(CPoint(200 + static_cast<int>(std::lround(1000 * std::cos(a))),
                                        175 + static_cast<int>(std::lround(1000 * std::sin(a)))));
        const QImage before = Shown();
        core.TrackRotate(c.nFlags, pt.x, pt.y);
        EXPECT_EQ(core.m_nTrackLastAngle, c.nExpected);
        const QImage ghosts = Shown();
        // At angle 0 no ghosts are drawn, so the window must stay as it was.
        EXPECT_EQ(ghosts == before, c.nExpected == 0);
        // The same angle again draws nothing.
        core.TrackRotate(c.nFlags, pt.x, pt.y);
        EXPECT_TRUE(Shown() == ghosts);
        CRect b;
        core.m_actors.GetBoundRect(b);
        CString strPos;
        core.FormatPositionValue(&strPos, b.left, b.top);
        EXPECT_EQ(core.m_strPositionText, strPos);
        FOOverlayDC dc(&core, TRUE);
        core.EndRotateFeedback(dc.Get());
        EXPECT_TRUE(Shown() == before);
        // Ending the feedback finishes this rotation, so the shape is tracked afresh and the next
        // angle starts from its original position.
        TrackShapes({pShape});
    }
}

TEST_F(CanvasBand, ShearStopsAt89AndRoundsToSteps)
{
    CFOViewCore& core = View();
    TaggedShape* pShape = AddShape(CRect(100, 100, 300, 200));
    TrackShapes({pShape});
    core.m_pTrackShape = pShape;
    core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(100, 100, 300, 200), 0, 0);
    // The right side's handle shears about the middle of the left side, (100, 150); the top
    // side's about the middle of the bottom side, (200, 200).
    // The size text gives the ghosts' extent: the sheared side moves by tan(angle) times its
    // distance from the anchor (200 for the right side, 100 for the top side).
    const struct {
        int nHandle;
        CPoint offset;
        UINT nFlags;
        // In hundredths of a degree. The offset (243, -32) is atan(32 / 243) = 7.50 degrees,
        // giving 750, and Shift rounds it to the nearest 15 degrees, 1500, while (154, -20) is
        // 7.40 and drops to 0. Straight up would be 90 degrees and is held at 8900. Left of the
        // anchor the sign turns, so (-10, -100) gives -8429.
        int nExpected;
        // At 7.5 degrees the right side moves by 200 * tan(7.5) = 26, so the height grows from 100
        // to 126. At 89 degrees it moves by 11458, which gives 11558.
        CSize extent;  // of the ghosts, when there are any
    } cases[] = {
        {3, {243, -32}, 0, 750, {200, 126}},
        {3, {243, -32}, MK_SHIFT, 1500, {200, 154}},
        {3, {154, -20}, MK_SHIFT, 0, {}},
        {3, {0, -100}, 0, 8900, {200, 11558}},
        {3, {0, 100}, 0, -8900, {200, 11558}},
        {3, {-10, -100}, 0, -8429, {200, 2100}},
        {3, {150, 0}, 0, 0, {}},
        {1, {0, -100}, 0, 0, {}},
        {1, {100, -100}, MK_SHIFT, 4500, {300, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nHandle << " " << c.offset.x << "," << c.offset.y);
        core.m_nTrackHandle = c.nHandle;
        core.m_bSnapAngles = FALSE;
        // Outside the range of -8900 to 8900, so the first call is never taken for a repeat of the
        // last angle.
        core.m_nTrackLastAngle = 99999;
        const CPoint anchor = c.nHandle == 3 ? CPoint(100, 150) : CPoint(200, 200);
        const POINT pt = Device(anchor + c.offset);
        const QImage before = Shown();
        core.TrackShear(&pt, c.nFlags);
        EXPECT_EQ(core.m_nTrackLastAngle, c.nExpected);
        EXPECT_EQ(core.m_ptTrackAnchorPoint, anchor);
        // The flag tells which side is sheared: set for the right handle 3, clear for the top
        // handle 1.
        EXPECT_EQ(core.m_bTrackHorizontal != FALSE, c.nHandle == 3);
        EXPECT_EQ(Shown() == before, c.nExpected == 0);
        if (c.nExpected != 0) {
            CString strSize;
            core.FormatSizeValue(&strSize, c.extent.cx, c.extent.cy);
            EXPECT_EQ(core.m_strSizeText.ToUtf8(), strSize.ToUtf8());
        }
        FOOverlayDC dc(&core, TRUE);
        core.EndShearFeedback(dc.Get());
        EXPECT_TRUE(Shown() == before);
    }
    core.m_pTrackShape = nullptr;
}

// A drag of several moves: after each one the window shows the ghosts of that move alone, the
// same as a first drawing at its angle, and ending the feedback restores the window.
TEST_F(CanvasBand, EachRotateAndShearMoveReplacesTheGhostsOfTheLast)
{
    CFOViewCore& core = View();
    TaggedShape* pShape = AddShape(CRect(150, 150, 250, 200));
    core.m_pTrackShape = pShape;
    core.m_bSnapAngles = FALSE;
    core.m_ptRotateCenter = CPoint(200, 175);
    core.m_nTrackStartAngle = 0;
    core.m_nTrackHandle = 3;
    core.m_bTrackScaling = FALSE;
    // Shear points are offsets from the middle of the left side, (150, 175).
    const struct {
        const char* name;
        bool bRotate;
        // The lists reverse direction, turn through almost half a circle and, for the shear, pass
        // through angle 0 at (150, 0), where the old ghosts must go and no new ones come.
        std::vector<CPoint> moves;  // degrees for a rotation
    } drags[] = {
        {"rotate", true, {{10, 0}, {30, 0}, {-20, 0}, {170, 0}, {-170, 0}, {45, 0}}},
        {"shear", false, {{243, -32}, {243, -80}, {150, 0}, {243, 40}, {0, -100}, {243, -32}}},
    };
    for (const auto& d : drags) {
        // Returns the core to the state before any feedback: untransformed ghosts, a plain
        // rectangle as the track polygon, and neither a handle mark nor shear ghosts recorded as
        // shown.
        auto start = [&] {
            TrackShapes({pShape});
            core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(150, 150, 250, 200), 0, 0);
            core.m_ptRotateHandlePoint = CPoint(-1, -1);
            core.m_bShearGhostsShown = FALSE;
        };
        // A rotation leaves two things in the overlay, the ghosts and the mark at the handle, and
        // each has its own call to take it away.
        auto end = [&] {
            FOOverlayDC dc(&core, TRUE);
            if (d.bRotate) {
                core.EndRotateFeedback(dc.Get());
                core.EraseRotateHandleMark(dc.Get());
            } else {
                core.EndShearFeedback(dc.Get());
            }
        };
        auto move = [&](const CPoint& m) {
            CPoint pt;
            if (d.bRotate) {
                const double a = m.x * std::numbers::pi / 180.0;
                pt = Device(CPoint(200 + static_cast<int>(std::lround(1000 * std::cos(a))),
                                   175 + static_cast<int>(std::lround(1000 * std::sin(a)))));
                core.TrackRotate(0, pt.x, pt.y);
            } else {
                pt = Device(CPoint(150, 175) + m);
                core.TrackShear(&pt, 0);
            }
        };
        start();
        core.m_nTrackLastAngle = 0;
        const QImage before = Shown();
        for (const CPoint& m : d.moves) {
            SCOPED_TRACE(testing::Message() << d.name << " " << m.x << "," << m.y);
            move(m);
            const QImage shown = Shown();
            const int nAngle = core.m_nTrackLastAngle;
            end();
            ASSERT_TRUE(Shown() == before);
            start();
            // Without this the repeated move would have the same angle as the last one and draw
            // nothing, leaving no picture to compare.
            core.m_nTrackLastAngle = 99999;
            move(m);
            EXPECT_EQ(core.m_nTrackLastAngle, nAngle);
            // This fresh picture stays on screen, so the next move in the list again has something
            // to replace.
            EXPECT_TRUE(Shown() == shown);
        }
        end();
        EXPECT_TRUE(Shown() == before) << d.name;
    }
    core.m_pTrackShape = nullptr;
}

TEST_F(CanvasBand, DistortionMovesTheGrabbedCornerOntoTheGridOnlyWithTheGrid)
{
    CFOViewCore& core = View();
    TaggedShape* pShape = AddShape(CRect(100, 100, 300, 200));
    core.m_pTrackShape = pShape;
    CFOFormProperties* pForm = page->GetFormProperties();
    pForm->m_bSnapToGrid = TRUE;
    pForm->m_dGridX = pForm->m_dGridY = 20.0;
    const CPoint raw(123, 147);
    POINT snapped;
    core.SnapPointToGrid(&snapped, raw.x, raw.y);
    // Makes sure the grid really moves the point, since otherwise the cases with and without the
    // grid would expect the same corner.
    ASSERT_NE(CPoint(snapped), raw);
    // Even handles sit on the corners and grab the corner with half their number: 0 moves corner
    // 0, 4 moves corner 2, 6 moves corner 3. Handle 3 is a side and moves none.
    const struct {
        int nHandle;
        BOOL bWithGrid;
        int nCorner;  // -1: none moves
        CPoint expected;
    } cases[] = {
        {0, TRUE, 0, snapped}, {4, FALSE, 2, raw}, {6, TRUE, 3, snapped}, {3, TRUE, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHandle);
        pForm->m_bWithGrid = c.bWithGrid;
        core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(100, 100, 300, 200), 0, 0);
        const FOPSimplePolygon old = core.GetTrackPolygon();
        TrackShapes({pShape});
        core.m_nTrackHandle = c.nHandle;
        const QImage before = Shown();
        {
            // The drag's first ghosts, as the first move of the mode draws them.
            FOOverlayDC dc(&core, TRUE);
            core.m_actors.TrackBendFrame(dc.Get(), core.GetTrackCompositePolygon(), core.GetTrackPolygon(),
                                         CRect(100, 100, 300, 200));
        }
        const QImage first = Shown();
        ASSERT_FALSE(first == before);
        const POINT pt = Device(raw);
        core.TrackDistort(&pt, 0);
        // The three corners that are not grabbed have to keep their exact coordinates.
        for (LONG i = 0; i < 4; ++i) {
            const CPoint expected = i == c.nCorner ? c.expected : CPoint(old.GetPoint(i));
            EXPECT_EQ(CPoint(core.GetTrackPolygon().GetPoint(i)), expected);
        }
        // A side handle redraws the same ghosts.
        EXPECT_EQ(Shown() == first, c.nCorner < 0);
        FOOverlayDC dc(&core, TRUE);
        core.EraseDistortFeedback(dc.Get());
        EXPECT_TRUE(Shown() == before);
    }
    pForm->m_bWithGrid = FALSE;
    // A corner pulled out of the rectangle: the size text gives the distorted ghosts' extent.
    core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(100, 100, 300, 200), 0, 0);
    TrackShapes({pShape});
    core.m_nTrackHandle = 4;
    // Handle 4 takes the corner at (300, 200) to (340, 260), so the ghosts reach from (100, 100)
    // over 340 - 100 = 240 by 260 - 100 = 160.
    const POINT out = Device(CPoint(340, 260));
    core.TrackDistort(&out, 0);
    CString strSize;
    core.FormatSizeValue(&strSize, 240, 160);
    EXPECT_EQ(core.m_strSizeText.ToUtf8(), strSize.ToUtf8());
    FOOverlayDC dc(&core, TRUE);
    core.EraseDistortFeedback(dc.Get());
    core.m_pTrackShape = nullptr;
}

TEST_F(CanvasBand, BendByTheLeftHandleTakesItsRadiusFromTheDisplacement)
{
    CFOViewCore& core = View();
    const CRect rc(100, 100, 300, 200);
    TaggedShape* pShape = AddShape(rc);
    core.m_pTrackShape = pShape;
    core.m_nTrackHandle = 7;
    core.m_bTrackHorizontal = TRUE;
    core.m_ptTrackStart = CPoint(100, 150);
    core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(rc), 0, 0);
    // Handle 7 bends about (300, 150); b = (dy * dy / dx + dx) / 2.
    const struct {
        CPoint point;
        CPoint anchor;
        // The displacement is measured from (300, 150). At (340, 190) both parts are 40, so b =
        // (1600 / 40 + 40) / 2 = 40 and the anchor moves along to x = 340. With dx = 0 the
        // division is impossible and the bend is 0. With dy = 0 the formula would still give 20,
        // but the result is 0 and the anchor stays.
        int nBend;
    } cases[] = {
        {{340, 190}, {340, 150}, 40},
        {{300, 190}, {300, 150}, 0},  // on the reference line
        {{340, 150}, {300, 150}, 0},  // no arc
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBend);
        core.m_bTrackScaling = FALSE;
        TrackShapes({pShape});
        const QImage before = Shown();
        {
            FOOverlayDC dc(&core, TRUE);
            // Draws the unbent ghosts, with bend 0 and scale 1/1, that TrackBend expects to find
            // on screen and replaces with its own.
            core.m_actors.TrackBend(dc.Get(), 0, CPoint(300, 150), TRUE, FALSE, FOFraction(1, 1), 0, 0,
                                    core.GetTrackCompositePolygon(), core.GetTrackPolygon(), rc);
        }
        const QImage first = Shown();
        const POINT pt = Device(c.point);
        core.TrackBend(&pt, 0);
        EXPECT_EQ(core.m_ptTrackAnchorPoint, c.anchor);
        EXPECT_EQ(core.m_ptTrackAnchor2, CPoint(c.nBend, c.nBend));
        EXPECT_FALSE(core.m_bTrackScaling);
        // With no bend the ghosts are taken off and drawn again unchanged, so the window looks the
        // same as after the first drawing.
        EXPECT_EQ(Shown() == first, c.nBend == 0);
        // The size text follows the ghosts: the unbent outline's extent (its right and bottom
        // edges included) only while nothing is bent.
        CString strSize;
        core.FormatSizeValue(&strSize, rc.Width() + 1, rc.Height() + 1);
        EXPECT_EQ(core.m_strSizeText == strSize, c.nBend == 0) << core.m_strSizeText.ToUtf8();
        FOOverlayDC dc(&core, TRUE);
        core.EraseBendFeedback(dc.Get());
        EXPECT_TRUE(Shown() == before);
    }
    core.m_pTrackShape = nullptr;
}

// A side handle pulled along its own axis bends nothing: the outline is stretched over the
// rectangle's span (width or height less one) by how far the handle went, outward positive.
TEST_F(CanvasBand, BendAlongTheHandleAxisStretchesTheOutline)
{
    CFOViewCore& core = View();
    const CRect rc(100, 100, 300, 200);
    TaggedShape* pShape = AddShape(rc);
    core.m_pTrackShape = pShape;
    core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(rc), 0, 0);
    const struct {
        const char* name;
        int nHandle;
        BOOL bHorizontal;
        CPoint start, point, anchor;
        // The distance from the middle of the opposite side to the handle, over the span. The
        // width of 200 has a span of 199, so the right side at 340 gives (340 - 100) / 199. The
        // height of 100 has 99, so the bottom at 260 gives (260 - 100) / 99. At 299 the distance
        // is 199, the fraction is 1/1, and the stretching flag goes off.
        FOFraction f;
        BOOL bScaling;
    } cases[] = {
        {"right side out", 3, FALSE, {300, 150}, {340, 150}, {100, 150}, FOFraction(240, 199), TRUE},
        {"right side in", 3, FALSE, {300, 150}, {200, 150}, {100, 150}, FOFraction(100, 199), TRUE},
        {"left side out", 7, FALSE, {100, 150}, {60, 150}, {300, 150}, FOFraction(240, 199), TRUE},
        {"bottom side out", 5, TRUE, {200, 200}, {200, 260}, {200, 100}, FOFraction(160, 99), TRUE},
        {"top side out", 1, TRUE, {200, 100}, {200, 40}, {200, 200}, FOFraction(160, 99), TRUE},
        // Back to the span itself: nothing is stretched, and the drag stops stretching.
        {"right side at its span", 3, FALSE, {300, 150}, {299, 150}, {100, 150}, FOFraction(1, 1), FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_nTrackHandle = c.nHandle;
        core.m_bTrackHorizontal = c.bHorizontal;
        core.m_ptTrackStart = c.start;
        // Set for each case, because the last one has to show that TrackBend itself clears the
        // flag.
        core.m_bTrackScaling = TRUE;
        core.m_fracTrack = FOFraction(1, 1);
        TrackShapes({pShape});
        const POINT pt = Device(c.point);
        core.TrackBend(&pt, 0);
        EXPECT_EQ(core.m_ptTrackAnchorPoint, c.anchor);
        EXPECT_EQ(core.m_ptTrackAnchor2, CPoint(0, 0));
        EXPECT_TRUE(core.m_fracTrack == c.f) << core.m_fracTrack.m_nNumerator << "/" << core.m_fracTrack.m_nDenominator;
        EXPECT_EQ(core.m_bTrackScaling != FALSE, c.bScaling != FALSE);
        FOOverlayDC dc(&core, TRUE);
        core.EraseBendFeedback(dc.Get());
    }
    core.m_pTrackShape = nullptr;
}

// A windowless core that records the guide feedback it draws.
class GuideCore : public BareCore {
public:
    // Nothing is painted. The list keeps the order of the calls, so a guide shown and then erased
    // appears as the same point twice.
    void DrawGuideFeedback(const CPoint& pt) override { guides.push_back(pt); }
    std::vector<CPoint> guides;
};

TEST(CanvasTransformPoint, ShapeSnapGoesFirstWithItsGuideThenTheGrid)
{
    auto pPage = MakePage(1000, 800);
    CFOFormProperties* pForm = pPage->GetFormProperties();
    pForm->m_bWithGrid = pForm->m_bSnapToGrid = TRUE;
    pForm->m_dGridX = pForm->m_dGridY = 30.0;
    pPage->AddShape(new TaggedShape("s", CRect(100, 100, 200, 200)));
    GuideCore core;
    LayOut(core, pPage.get(), 400, 300);
    core.m_nTrackHandle = 0;
    // The moves share one core and depend on their order. The first lands near the shape's corner,
    // snaps to it and draws the guide. The second is far from the shape, so the guide is drawn
    // again to erase it and the grid takes over. The third is back near the corner with shape
    // snapping off, so the grid applies and no guide is drawn.
    const struct {
        BOOL bSnapToShapes;
        CPoint point;
        int nCursor;
        bool bGrid;     // the corner lands on the grid (else on the shape's snap point)
        size_t nGuides; // guide drawings so far
    } moves[] = {
        {TRUE, {102, 103}, 29002, false, 1},
        {TRUE, {250, 262}, 28251, true, 2},  // the guide erased
        {FALSE, {102, 103}, 28251, true, 2},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.point.x << "," << m.point.y << " " << m.bSnapToShapes);
        core.m_bSnapToShapes = m.bSnapToShapes;
        POINT pt = m.point;
        core.LPtoDPPoints(&pt, 1);
        core.TrackDistort(&pt, 0);
        // Handle 0 grabs corner 0, so this point shows where the pointer ended up after snapping.
        const CPoint corner(core.GetTrackPolygon().GetPoint(0));
        POINT grid;
        core.SnapPointToGrid(&grid, m.point.x, m.point.y);
        EXPECT_EQ(core.cursors.back(), m.nCursor);
        EXPECT_EQ(corner == CPoint(grid), m.bGrid);
        ASSERT_EQ(core.guides.size(), m.nGuides);
        EXPECT_EQ(core.m_bGuideFeedbackShown != FALSE, m.nCursor == 29002);
        if (!m.bGrid) {
            EXPECT_EQ(core.guides.back(), corner);
            EXPECT_EQ(core.m_ptGuideFeedback, corner);
        } else if (m.nGuides > 1) {
            // Erasing means drawing at the old guide's point and not at the new pointer position,
            // so both entries must be equal.
            EXPECT_EQ(core.guides.back(), core.guides.front());
        }
    }
}

}  // namespace

TEST_F(CanvasBand, ReleasingAPageHandleTakesItsOutlineAway)
{
    // A window that shows the whole page frame.
    frame.reset();
    frame = std::make_unique<CanvasFrame>(page.get(), 900, 1200);
    CFOViewCore& core = View();
    page->SetLayoutOptionA(TRUE);
    page->SetLayoutOptionB(1);
    // Kept for comparison after each release. An unchanged canvas shows that the drag resized
    // nothing, so the outline must have been removed by the release itself and not by a repaint.
    const CRect rcCanvas = page->GetCanvasRect();
    const CRect rc = page->GetPageRect();
    struct Case {
        const char* name;
        CPoint handle;  // logical
        CSize by;
    };
    // Handles whose drag resizes nothing, so that no repaint follows the release.
    const Case cases[] = {
        {"top-left corner", rc.TopLeft(), {40, 30}},
        {"top side", {rc.CenterPoint().x, rc.top}, {30, 50}},
        {"left side", {rc.left, rc.CenterPoint().y}, {60, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.OnLButtonDown(0, Device(c.handle));
        ASSERT_EQ(core.m_nTrackMode, 21);
        // Grabbed after the press, so that only what the move draws counts as the outline.
        const QImage before = Shown();
        core.OnMouseMove(0, Device(c.handle + c.by));
        // The press gives mode 21, the first move 22 and the release 0; the outline is on screen
        // in mode 22.
        ASSERT_EQ(core.m_nTrackMode, 22);
        // The outline is on screen while dragging.
        EXPECT_FALSE(Shown() == before);
        core.OnLButtonUp(0, Device(c.handle + c.by));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(page->GetCanvasRect(), rcCanvas);
        EXPECT_TRUE(Shown() == before);
    }
}
