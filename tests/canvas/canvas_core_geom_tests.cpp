// The canvas geometry: DC preparation and conversions, scrolling, zoom, the layout after a
// resize, the initial layout, the zoom history and the update lock.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "core/fozoomhistory.h"
#include "dc/fobufferdc.h"
#include "forms/fowndcontrolshape.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 1000 x 800 page on a 400 x 300 client.
class CanvasGeom : public ::testing::Test {
protected:
    // Each test starts from the same laid-out canvas. A test that needs another page or client
    // size calls LayOut or OnCanvasSize again on this core.
    void SetUp() override { LayOut(core, page.get(), 400, 300); }

    // Where a logical point lands on a DC prepared by the core.
    CPoint Device(CPoint pt, CDC& dc, BOOL bZoom = TRUE)
    {
        // The mapping is set up anew on each call, so the scroll, zoom and margin changes made on
        // the core just before take effect in the result.
        core.PrepareDC(&dc, bZoom);
        dc.LPtoDP(&pt, 1);
        return pt;
    }

    // Declared ahead of core so that it is destroyed after it: members go in reverse order, and
    // the core still observes this page when its own destructor runs.
    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    BareCore core;
};

// Covers three states of the canvas window: none set, a live one, and a CWnd whose handle outlived
// its window. The first two map the logical origin to (60, 60), half the page margin of 120, and
// the third has to throw.
TEST_F(CanvasGeom, TheCanvasDcIsPreparedAndRefusesAWindowThatHasGone)
{
    // Without a window a one-pixel DC carries the mapping.
    {
        FOCanvasClientDC dc(&core, TRUE);
        CPoint pt(0, 0);
        dc->LPtoDP(&pt);
        EXPECT_EQ(pt, CPoint(60, 60));
    }
    CWnd host;
    // A real window is needed from here on, as the DC is taken from its handle. ASSERT ends the
    // test if creation fails, since the later checks would say nothing.
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"canvas", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    core.SetCanvasWnd(&host);
    {
        FOCanvasClientDC dc(&core, TRUE);
        ASSERT_NE(dc.Get(), nullptr);
        CPoint pt(0, 0);
        dc->LPtoDP(&pt);
        EXPECT_EQ(pt, CPoint(60, 60));
        // FALSE asks for the DC without the canvas mapping, so logical and device units coincide
        // and (7, 9) comes back unchanged.
        FOCanvasClientDC plain(&core, FALSE);
        CPoint same(7, 9);
        plain->LPtoDP(&same);
        EXPECT_EQ(same, CPoint(7, 9));
    }
    // A handle whose window has gone gives no DC.
    CWnd borrowed;
    // A second CWnd takes the same handle. After host destroys the window, borrowed still holds
    // the old value, which is how a non-null but dead handle is produced.
    ASSERT_TRUE(borrowed.Attach(host.GetSafeHwnd()));
    host.DestroyWindow();
    core.SetCanvasWnd(&borrowed);
    EXPECT_THROW({ FOCanvasClientDC dc(&core, TRUE); }, CResourceException);
    // Drops the dead handle before borrowed goes out of scope, so that its destructor has no
    // window to deal with.
    borrowed.Detach();
    // The core belongs to the fixture and outlives the local windows, so it must let go of its
    // pointer to them before the test body ends.
    core.SetCanvasWnd(nullptr);
}

// At screen scale the mapping is (logical - scroll) * zoom + 60 + ruler band. For the row "zoom
// 50", x is (140 - 40) * 0.5 + 60 = 110 and y is 0 + 60 = 60. The 60 is in device pixels and does
// not scale: at 200 % the point (10, 10) lands on 20 + 60 = 80.
TEST_F(CanvasGeom, PreparedDcMapsPageUnitsOntoTheClient)
{
    struct Case {
        const char* name;
        int nZoom;
        CPoint scroll;
        CRect margins;
        int nYDirection;
        BOOL bTrueSize;
        BOOL bPrinter;
        CPoint logical, device;
    };
    const Case cases[] = {
        // The scroll position sits at the page origin plus half the page margin.
        {"origin", 100, {0, 0}, {}, 1, FALSE, FALSE, {0, 0}, {60, 60}},
        {"scrolled", 100, {100, 50}, {}, 1, FALSE, FALSE, {100, 50}, {60, 60}},
        {"zoom 200", 200, {0, 0}, {}, 1, FALSE, FALSE, {10, 10}, {80, 80}},
        {"zoom 50", 50, {40, 40}, {}, 1, FALSE, FALSE, {140, 40}, {110, 60}},
        {"ruler bands", 100, {0, 0}, {18, 18, 0, 0}, 1, FALSE, FALSE, {0, 0}, {78, 78}},
        // y up: the half margin goes up too.
        {"y up", 100, {0, 0}, {}, -1, FALSE, FALSE, {0, 10}, {60, -70}},
        // True size ignores the zoom and the half margin.
        {"true size", 200, {0, 0}, {}, 1, TRUE, FALSE, {10, 10}, {10, 10}},
        // A printer takes the origin less 4.
        {"printer", 100, {0, 0}, {}, 1, FALSE, TRUE, {20, 10}, {16, 6}},
    };
    for (const Case& c : cases) {
        // All cases share one core, so every setting is written again for each row. A setting left
        // out here would leak from one row into the next.
        core.SetZoomPercent(c.nZoom, c.nZoom);
        core.SetScrollPosition(c.scroll.x, c.scroll.y);
        core.SetMargins(c.margins);
        core.SetYDirection(c.nYDirection);
        // The sign of the vertical extent has to agree with the y direction. With -1 the logical y
        // of 10 goes to -10, and the half margin is taken off as well, giving -70.
        core.SetViewportExt(1000, c.nYDirection == -1 ? -800 : 800);
        core.m_bTrueSize = c.bTrueSize;
        CImageDC dc(10, 10);
        dc.m_bPrinting = c.bPrinter;
        // True size and printing map without the current zoom, so the scale is noted before the DC
        // is prepared. The check after it proves that PrepareDC leaves the core's own scale as it
        // was.
        const double dScale = core.m_dScaleX;
        EXPECT_EQ(Device(c.logical, dc), c.device) << c.name;
        EXPECT_EQ(core.m_dScaleX, dScale) << c.name;
    }
}

// The horizontal print scale divides x before the 4 is taken off: 20 / 2 - 4 = 6. The vertical
// scale is left alone, so y is 10 - 4 = 6 as in the printer row above.
TEST_F(CanvasGeom, PrinterTakesThePagePrintScales)
{
    page->GetFormProperties()->m_fPrintXScale = 2.0f;
    CImageDC dc(10, 10);
    dc.m_bPrinting = TRUE;
    EXPECT_EQ(Device(CPoint(20, 10), dc), CPoint(6, 6));
}

TEST_F(CanvasGeom, CentredPageMovesIntoTheMiddleOfALargerClient)
{
    // This page is local and is deleted before the fixture's core. That order is allowed, as the
    // core forgets a page that goes first.
    auto small = MakePage(100, 100);
    LayOut(core, small.get(), 400, 300);
    // Half of the spare room is added to the usual 60: (377 - 220) / 2 gives 78 and (277 - 220) /
    // 2 gives 28, both cut to whole pixels.
    core.center = TRUE;
    CImageDC dc(10, 10);
    // Available 377 x 277 for 220 x 220 of page and margin.
    EXPECT_EQ(Device(CPoint(0, 0), dc), CPoint(78 + 60, 28 + 60));
}

// Sizes and points convert differently. A size is just scaled, so 10 device units are 5 logical
// ones, while a point also takes the half margin: (10, 20) becomes (2 * 10 + 60, 2 * 20 + 60) =
// (80, 100).
TEST_F(CanvasGeom, ConversionFamilyAtTwoHundredPercent)
{
    core.SetZoomPercent(200, 200);
    SIZE s{10, 10};
    core.DPtoLP(&s);
    EXPECT_EQ(CSize(s), CSize(5, 5));
    core.LPtoDP(&s);
    EXPECT_EQ(CSize(s), CSize(10, 10));

    POINT pts[2] = {{0, 0}, {10, 20}};
    core.LPtoDPPoints(pts, 2);
    EXPECT_EQ(CPoint(pts[0]), CPoint(60, 60));
    EXPECT_EQ(CPoint(pts[1]), CPoint(80, 100));
    // Goes back over the same array, so the pair of calls must cancel out, offset included.
    core.DPtoLPPoints(pts, 2);
    EXPECT_EQ(CPoint(pts[1]), CPoint(10, 20));

    // Swapped corners stay swapped in the raw form and are normalised in the other.
    core.SetViewportExt(1000, -800);
    // With y up, logical y 0 lands on -60 and y 10 on -80. The raw rectangle therefore ends with
    // its top at -60 below its bottom at -80, and the normalised one exchanges the two.
    core.SetYDirection(-1);
    RECT raw{0, 0, 10, 10}, norm{0, 0, 10, 10};
    core.LPtoDPRectRaw(&raw);
    core.LPtoDPRect(&norm);
    EXPECT_GT(raw.top, raw.bottom);
    EXPECT_EQ(CRect(norm), CRect(60, -80, 80, -60));
}

// A top-level window that keeps the view-update messages it receives.
class GeomUpdateLog : public CWnd {
public:
    // The window is created in the constructor body, when received already exists and the
    // WindowProc below is already the one in force, so a message that arrives during creation can
    // be stored.
    GeomUpdateLog() { CreateEx(0, nullptr, u"log", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Matching messages are recorded with both parameters and still handed to the base class,
        // so the window otherwise behaves like a plain one.
        if (message == FOGetViewUpdateMessage())
            received.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Kept in order of arrival and including repeats, so a test can compare the whole vector and
    // notice an extra message as well as a lost one.
    std::vector<std::pair<WPARAM, LPARAM>> received;
};

// The host's bars show the scroll position in device units; a scroll the host makes from its
// bars comes back through the zoom, repaints, clears the scrolled flag and tells the views.
TEST_F(CanvasGeom, HostBarsAndHostScrollsGoThroughTheZoom)
{
    CWnd host;
    host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 400, 300), nullptr, 0);
    // The ranges are widened before any scrolling because a scroll bar holds its position within
    // its range. The vertical position of 120 checked below would not fit the Windows default
    // range of 0 to 100.
    host.SetScrollRange(SB_HORZ, 0, 5000, FALSE);
    host.SetScrollRange(SB_VERT, 0, 5000, FALSE);
    core.SetCanvasWnd(&host);
    core.SetZoomPercent(200, 200);
    core.SetScrollPosition(40, 60);
    // Scroll positions are logical on the core and device units on the bars: at 200 % the position
    // (40, 60) shows as (80, 120).
    EXPECT_EQ(CPoint(host.GetScrollPos(SB_HORZ), host.GetScrollPos(SB_VERT)), CPoint(80, 120));

    // Created after the zoom and scroll calls above, so it records just what ScrollToDevicePos
    // sends.
    GeomUpdateLog log;
    core.m_bScrolled = TRUE;
    // Empties the update region first. What GetUpdateRect reports later is then the work of the
    // scroll and not a leftover of the earlier calls.
    host.ValidateRect(nullptr);
    // The opposite direction of the conversion above: the device position (100, 50) is halved to
    // the logical (50, 25), while the bars show the device values again.
    core.ScrollToDevicePos(100, 50);
    EXPECT_EQ(core.GetScrollPosition(), CPoint(50, 25));
    CRect rcUpdate, rcClient;
    EXPECT_TRUE(host.GetUpdateRect(&rcUpdate));
    host.GetClientRect(&rcClient);
    EXPECT_EQ(rcUpdate, rcClient) << "the whole canvas repaints";
    EXPECT_EQ(CPoint(host.GetScrollPos(SB_HORZ), host.GetScrollPos(SB_VERT)), CPoint(100, 50));
    EXPECT_FALSE(core.m_bScrolled);
    // Exactly one message is expected, with the pointer to the canvas window as its first
    // parameter, which tells receivers which canvas moved.
    EXPECT_EQ(log.received, (std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(&host), 0}}));
    core.SetCanvasWnd(nullptr);
}

TEST_F(CanvasGeom, ZoomPercentWithinTheLimits)
{
    const CSize visible = core.GetVisibleSize();
    EXPECT_EQ(visible, CSize(400, 300));
    // 2001 is one above the upper limit of 2000 and the 0 further down is one below the lower
    // limit of 1. Either value makes the call leave both scales alone and return the present
    // visible size.
    EXPECT_EQ(core.SetZoomPercent(2001, 100), visible);
    EXPECT_EQ(core.m_dScaleX, 1.0);
    EXPECT_EQ(core.SetZoomPercent(100, 0), visible);
    EXPECT_EQ(core.m_dScaleY, 1.0);
    core.SetZoomPercent(1, 1);
    // The scale is the inverse of the zoom, logical units per device pixel: 100 / 1 = 100 here. In
    // the same way a scale of 3.0 reads back as 33 %, cut from 33.3.
    EXPECT_EQ(core.m_dScaleX, 100.0);
    core.SetScale(3.0, 3.0);
    EXPECT_EQ(core.GetZoomPercent(), CSize(33, 33));
    core.SetZoomPercent(200, 50);
    // Each axis has its own scale. 200 % across gives 400 * 0.5 = 200 logical units, and 50 % down
    // gives 300 * 2 = 600.
    EXPECT_EQ(core.GetVisibleSize(), CSize(200, 600));
    EXPECT_DOUBLE_EQ(core.GetInverseScale(), 0.5);
}

// The furthest position is the area less the client: 1120 - 400 = 720 and 920 - 300 = 620. A step
// of 20 from (700, 600) reaches that limit exactly, and one of 30 is cut back to it.
TEST_F(CanvasGeom, ScrollingStaysWithinThePageAndItsMargin)
{
    // The area reaches page + margin: 1120 x 920; the client shows 400 x 300 of it.
    const struct {
        CPoint from;
        CSize by;
        CPoint to;
    } cases[] = {
        {{0, 0}, {2000, 2000}, {720, 620}}, {{0, 0}, {-50, -50}, {0, 0}},   {{100, 100}, {10, -20}, {110, 80}},
        {{700, 600}, {30, 30}, {720, 620}}, {{700, 600}, {20, 20}, {720, 620}},
    };
    for (const auto& c : cases) {
        core.SetScrollPosition(c.from.x, c.from.y);
        const CRect visible = core.ScrollByClamped(c.by.cx, c.by.cy);
        EXPECT_EQ(core.GetScrollPosition(), c.to) << c.from.x << "," << c.from.y << " by " << c.by.cx;
        // The returned rectangle already starts at the clamped position, so a caller can use it
        // without asking for the visible area again.
        EXPECT_EQ(visible.TopLeft(), c.to);
    }
}

TEST_F(CanvasGeom, ViewWiderThanTheAreaKeepsTheCanvasOrigin)
{
    // The client is now larger than the 1120 x 920 area, which would make the furthest position
    // negative. The position has to stay at the origin instead, for steps in either direction.
    core.OnCanvasSize(2000, 1500);
    for (const CSize by : {CSize(10, 10), CSize(-10, -10), CSize(500, 0)}) {
        core.ScrollByClamped(by.cx, by.cy);
        EXPECT_EQ(core.GetScrollPosition(), CPoint(0, 0));
    }
}

// The argument picks the axis, 0 for horizontal and 1 for vertical, and the steps add up on one
// core. A page step is the client's height or width: 12 + 300 = 312 down, then 8 - 400 across,
// which stops at 0.
TEST_F(CanvasGeom, LineAndPageSteps)
{
    core.ScrollLineForward(0);
    EXPECT_EQ(core.GetScrollPosition(), CPoint(400 / 45, 0));
    core.ScrollLineForward(1);
    EXPECT_EQ(core.GetScrollPosition(), CPoint(8, 12));
    core.ScrollPageForward(1);
    EXPECT_EQ(core.GetScrollPosition(), CPoint(8, 312));
    core.ScrollPageBack(0);
    EXPECT_EQ(core.GetScrollPosition(), CPoint(0, 312));
}

// The rows depend on their order. The size 0 x 0 is ignored, so its row expects the 407 x 305 left
// by the row before it.
TEST_F(CanvasGeom, ResizeMovesTheExtentEvenByThreePixels)
{
    const struct {
        int cx, cy;
        CSize extent;
    } cases[] = {
        {403, 303, {403, 303}}, {405, 305, {405, 305}}, {407, 305, {407, 305}}, {0, 0, {407, 305}}, {200, 100, {200, 100}},
    };
    for (const auto& c : cases) {
        core.OnCanvasSize(c.cx, c.cy);
        EXPECT_EQ(core.GetPageExtentSize(), c.extent) << c.cx << " x " << c.cy;
    }
    // The bands on the left and top are taken out of the client, so the page rectangle starts at
    // (18, 18) and still ends at the client's far corner.
    core.SetMargins(CRect(18, 18, 0, 0));
    core.OnCanvasSize(400, 300);
    EXPECT_EQ(core.GetPageRect(), CRect(18, 18, 400, 300));
}

TEST_F(CanvasGeom, ExtentsAreFixedOutsideTheScalableModes)
{
    core.SetMapModeValue(MM_LOMETRIC);
    // Cleared after the mode change, so that the flag seen below was raised by the extent calls
    // that follow. The layout is marked dirty even though the extent itself is refused.
    core.m_bLayoutDirty = FALSE;
    EXPECT_EQ(core.SetWindowExt(5, 5), CSize(1000, 800));
    EXPECT_EQ(core.GetWindowExt(), CSize(1000, 800));
    EXPECT_TRUE(core.m_bLayoutDirty);
    // The core and its page have to agree on the unit after the mode was changed through the core.
    EXPECT_EQ(page->GetMeasureUnitValue(), MM_LOMETRIC);
}

// The three fixed modes each describe one inch at 96 pixels: 96 pixels, 100 hundredths of an inch,
// 2540 hundredths of a millimetre. The isotropic and anisotropic modes have no fixed unit, so the
// call returns FALSE and leaves the numbers untouched.
TEST_F(CanvasGeom, SizesFromOtherMappingModes)
{
    const struct {
        int nMode, cx;
        BOOL bConverted;
        int nExpected;
    } cases[] = {
        {MM_TEXT, 96, TRUE, 96}, {MM_LOENGLISH, 100, TRUE, 96}, {MM_HIMETRIC, 2540, TRUE, 96},
        {MM_ANISOTROPIC, 7, FALSE, 7}, {MM_ISOTROPIC, 7, FALSE, 7},
    };
    for (const auto& c : cases) {
        int cx = c.cx, cy = c.cx;
        EXPECT_EQ(core.ConvertSizeFromMapMode(c.nMode, &cx, &cy), c.bConverted) << c.nMode;
        EXPECT_EQ(cx, c.nExpected) << c.nMode;
    }
}

// The first layout also records the opening view as the first zoom history entry, so a later step
// back can return to it, and it leaves the update lock released.
TEST_F(CanvasGeom, InitialLayoutScrollsToHalfThePageMargin)
{
    core.OnInitialUpdate();
    EXPECT_EQ(core.GetScrollPosition(), CPoint(60, 60));
    EXPECT_EQ(core.GetZoomHistory()->GetCount(), 1);
    EXPECT_FALSE(core.IsUpdateLocked());

    // Without a page margin nothing scrolls.
    auto framed = MakePage(1000, 800);
    // This option takes the page margin away, so half of it is 0 and the scroll position stays at
    // the origin.
    framed->SetLayoutOptionA(TRUE);
    BareCore other;
    LayOut(other, framed.get(), 400, 300);
    other.OnInitialUpdate();
    EXPECT_EQ(other.GetScrollPosition(), CPoint(0, 0));
}

// A host that shows another page lays out again: the old selection goes as a clear takes it,
// with its frame, its rotation handle and the grabbed-handle mark.
TEST_F(CanvasGeom, InitialLayoutClearsAMultipleSelectionWithItsFrame)
{
    auto* pA = new TaggedShape("a", CRect(100, 100, 200, 200));
    auto* pB = new TaggedShape("b", CRect(300, 300, 400, 400));
    page->AddShape(pA);
    page->AddShape(pB);
    CFOCompList both;
    both.AddTail(pA);
    both.AddTail(pB);
    core.SelectShapeList(&both, TRUE);
    // Eight handles prove that the frame of a multiple selection exists. Without this the check
    // for zero handles after the layout would pass for nothing.
    ASSERT_EQ(core.m_arMultiFrameHandles.GetSize(), 8);
    core.SetSelectionMarker(1);
    core.OnInitialUpdate();
    EXPECT_EQ(core.GetSelectionCount(), 0);
    // The cleared shapes move to the previous selection, so both are still found there while the
    // current selection is empty.
    EXPECT_EQ(core.m_listPrevSelected.GetCount(), 2);
    EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 0);
    // (-1, -1) is the value for no rotation handle.
    EXPECT_EQ(core.m_ptRotateHandleStart, CPoint(-1, -1));
    EXPECT_EQ(core.m_dwSelectionMarker, 0u);
}

// Eleven states are pushed with centres 0 to 10. The oldest is dropped, so index 0 holds centre 1,
// index 9 holds centre 10, and the newest is current with nothing after it.
TEST(CanvasZoomHistory, KeepsTheLastTenStates)
{
    FOZoomHistory history(nullptr);
    for (int i = 0; i < 11; ++i)
        history.Push(FOZoomState{1.0 + i, 1.0, i, 0});
    ASSERT_EQ(history.GetCount(), 10);
    EXPECT_EQ(history.GetAt(0).nCenterX, 1);
    EXPECT_EQ(history.GetAt(9).nCenterX, 10);
    EXPECT_EQ(history.GetCurrent(), 9);
    EXPECT_FALSE(history.CanGoForward());
}

// A push goes in just after the current state and keeps the ones ahead of it. From 1, 2 with 1
// current, pushing 3 gives 1, 3, 2, so a step forward from 3 still reaches 2.
TEST(CanvasZoomHistory, PushAfterBackInsertsBetween)
{
    FOZoomHistory history(nullptr);
    history.Push(FOZoomState{1.0, 1.0, 1, 0});
    history.Push(FOZoomState{2.0, 2.0, 2, 0});
    FOZoomState state;
    ASSERT_TRUE(history.Back(&state));
    EXPECT_EQ(state.nCenterX, 1);
    history.Push(FOZoomState{3.0, 3.0, 3, 0});
    ASSERT_EQ(history.GetCount(), 3);
    EXPECT_EQ(history.GetAt(0).nCenterX, 1);
    EXPECT_EQ(history.GetAt(1).nCenterX, 3);
    EXPECT_EQ(history.GetAt(2).nCenterX, 2);
    ASSERT_TRUE(history.CanGoForward());
    ASSERT_TRUE(history.Forward(&state));
    EXPECT_EQ(state.nCenterX, 2);
    EXPECT_FALSE(history.CanGoForward());
}

// Each step back or forward brings back the scales and the centre of the view it recorded.
TEST_F(CanvasGeom, ZoomBackAndForwardRestoreTheScalesAndTheCentre)
{
    core.SetScrollPosition(100, 100);
    const CPoint first = core.GetVisibleCenter();
    core.PushZoomState();
    // One recorded state is the current one, so there is nothing before it. The same holds for the
    // step forward below, taken while the newest state is current.
    EXPECT_FALSE(core.ZoomBack());
    core.SetZoomPercent(200, 200);
    core.SetScrollPosition(300, 250);
    const CPoint second = core.GetVisibleCenter();
    core.PushZoomState();
    EXPECT_FALSE(core.ZoomForward());
    // Moves the view without recording it, so that a step back has scales and a centre to change.
    // It goes to the first state, not the second, because the second is the current entry.
    core.SetZoomPercent(50, 50);
    core.SetScrollPosition(0, 0);
    EXPECT_TRUE(core.ZoomBack());
    EXPECT_EQ(core.GetZoomPercent(), CSize(100, 100));
    EXPECT_EQ(core.GetVisibleCenter(), first);
    EXPECT_FALSE(core.ZoomBack());
    EXPECT_TRUE(core.ZoomForward());
    EXPECT_EQ(core.GetZoomPercent(), CSize(200, 200));
    EXPECT_EQ(core.GetVisibleCenter(), second);
}

// SetUpdateLock returns the value it replaces, and each caller must put that value back rather
// than FALSE. The inner caller restores TRUE, so the canvas stays locked until the outer one
// restores FALSE.
TEST(CanvasUpdateLock, NestedLocksRestoreThePreviousValue)
{
    BareCore core;
    const BOOL outer = core.SetUpdateLock(TRUE);
    EXPECT_FALSE(outer);
    const BOOL inner = core.SetUpdateLock(TRUE);
    EXPECT_TRUE(inner);
    core.SetUpdateLock(inner);
    EXPECT_TRUE(core.IsUpdateLocked());
    core.SetUpdateLock(outer);
    EXPECT_FALSE(core.IsUpdateLocked());
}

}  // namespace

namespace {

TEST(CanvasPageExtents, DeviceSizesOfThePage)
{
    BareCore none;
    // Without a page both sizes fall back to 100 x 100 instead of zero.
    EXPECT_EQ(none.GetTotalDeviceSize(), CSize(100, 100));
    EXPECT_EQ(none.GetPageDeviceSize(), CSize(100, 100));

    auto page = MakePage(1000, 800);
    BareCore core;
    LayOut(core, page.get(), 400, 300);
    core.SetZoomPercent(50, 50);
    EXPECT_EQ(core.GetPageDeviceSize(), CSize(500, 400));
    // The page scales with the zoom but its margin does not: 1000 * 0.5 + 120 = 620 and 800 * 0.5
    // + 120 = 520.
    EXPECT_EQ(core.GetTotalDeviceSize(), CSize(620, 520));
}

TEST(CanvasPageExtents, LayoutMetricsForOutlineWindows)
{
    auto page = MakePage(1000, 800);
    BareCore core;
    POINT extent{-1, -1};
    // The -1 values are there to show that the output is left alone. The other outputs may be null
    // here.
    core.GetPageLayoutMetrics(&extent, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CPoint(extent), CPoint(-1, -1));  // nothing without a page

    LayOut(core, page.get(), 400, 300);
    RECT margins{};
    RECT rcPage{};
    SIZE pageSize{}, paperSize{};
    core.GetPageLayoutMetrics(&extent, &margins, &rcPage, &pageSize, &paperSize);
    EXPECT_EQ(CPoint(extent), CPoint(0, 0));
    EXPECT_EQ(CRect(margins), CRect(8, 8, 8, 8));
    EXPECT_EQ(CSize(pageSize), CSize(1000, 800));
    EXPECT_EQ(CSize(paperSize), CSize(11898, 16819));

    page->SetLayoutOptionA(TRUE);
    core.GetPageLayoutMetrics(&extent, &margins, &rcPage, &pageSize, &paperSize);
    EXPECT_EQ(margins.top, 35);
    // The form type matters together with the option set above. At 200 % the page size and the
    // page rectangle are doubled as well.
    page->GetFormProperties()->m_nFormType = 101;
    core.SetZoomPercent(200, 200);
    core.GetPageLayoutMetrics(&extent, &margins, &rcPage, &pageSize, &paperSize);
    EXPECT_EQ(CRect(margins), CRect(28, 28, 28, 28));
    EXPECT_EQ(CSize(pageSize), CSize(2000, 1600));
    const CRect rcModel = page->GetExtentRect();
    EXPECT_EQ(CRect(rcPage), CRect(rcModel.left * 2, rcModel.top * 2, rcModel.right * 2, rcModel.bottom * 2));

    // A centred page: the extent is the margin and the page in device units, not divided by
    // the zoom as the other values are.
    core.center = TRUE;
    // With the option off again the margins are those of the plain page at half size, 8 * 0.5 = 4,
    // although the form type is still 101. Paper sizes are cut to whole units: 16819 / 2 gives
    // 8409.
    page->SetLayoutOptionA(FALSE);
    core.SetZoomPercent(50, 50);
    core.GetPageLayoutMetrics(&extent, &margins, &rcPage, &pageSize, &paperSize);
    const CSize margin = core.GetPageMargin();
    EXPECT_EQ(CPoint(extent), CPoint(margin.cx + 500, margin.cy + 400));
    EXPECT_EQ(CRect(margins), CRect(4, 4, 4, 4));
    EXPECT_EQ(CSize(pageSize), CSize(500, 400));
    EXPECT_EQ(CSize(paperSize), CSize(5949, 8409));
}

}  // namespace

namespace {

// A window-control shape that records the windows made for it.
class FakeControl : public CFODrawShape, public FOControlWindowOps {
public:
    // The comma expression stores the parent and then yields TRUE. No window is made, so the test
    // can count the calls and compare the parents without any real window.
    BOOL CreateControlWindow(CWnd* pParent) override { return parents.push_back(pParent), TRUE; }
    BOOL DestroyControlWindow() override { return TRUE; }
    std::vector<CWnd*> parents;
};

TEST(CanvasInitialLayout, WindowControlsGetTheirWindowsAlsoInsideComposites)
{
    auto page = MakePage(1000, 800);
    auto* pTop = new FakeControl;
    auto* pInner = new FakeControl;
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddChild(pInner);
    page->AddShape(pTop);
    // A shape without a window of its own stands between the two controls, and the walk over the
    // page has to pass over it.
    page->AddShape(new CFODrawShape);
    page->AddShape(pComposite);
    CWnd host;
    BareCore core;
    // The window is set before the initial layout, because that layout hands it to the controls as
    // their parent.
    core.SetCanvasWnd(&host);
    LayOut(core, page.get(), 400, 300);
    core.OnInitialUpdate();
    // Comparing the whole vector checks the parent and also that each control was asked exactly
    // once.
    EXPECT_EQ(pTop->parents, std::vector<CWnd*>{&host});
    EXPECT_EQ(pInner->parents, std::vector<CWnd*>{&host});
    core.SetCanvasWnd(nullptr);
}

// A window control whose window is a plain child window of the canvas.
class ChildWindowControl : public CFOWndControlShape {
public:
    BOOL CreateControlWindow(CWnd* pParent) override
    {
        auto* pWindow = new CWnd;
        // A failed creation frees the CWnd here, since it is handed to the shape only after it has
        // a window.
        if (!pWindow->CreateEx(0, nullptr, u"control", WS_CHILD, CRect(0, 0, 20, 20), pParent, 0)) {
            delete pWindow;
            return FALSE;
        }
        TakeControlWindow(pWindow);
        return TRUE;
    }
};

// The canvas gives the page's window controls their windows, inside composites too, and takes
// them away when it lets the page go for another or closes.
TEST(CanvasInitialLayout, WindowControlShapesHaveWindowsWhileTheCanvasShowsTheirPage)
{
    auto page = MakePage(1000, 800);
    auto other = MakePage(1000, 800);
    auto* pTop = new ChildWindowControl;
    pTop->Create(CRect(10, 10, 110, 70));
    auto* pInner = new ChildWindowControl;
    pInner->Create(CRect(200, 10, 300, 70));
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddChild(pInner);
    page->AddShape(pTop);
    page->AddShape(pComposite);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"canvas", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    BareCore core;
    core.SetCanvasWnd(&host);
    LayOut(core, page.get(), 400, 300);
    core.OnInitialUpdate();
    for (ChildWindowControl* p : {pTop, pInner}) {
        // ASSERT, as the next line uses the pointer.
        ASSERT_NE(p->GetControlWindow(), nullptr);
        EXPECT_EQ(p->GetControlWindow()->GetParent(), &host);
    }
    // Showing another page is enough to remove the windows, while the canvas window itself stays
    // open.
    core.AttachModel(other.get());
    EXPECT_EQ(pTop->GetControlWindow(), nullptr);
    EXPECT_EQ(pInner->GetControlWindow(), nullptr);
    core.SetCanvasWnd(nullptr);

    // A canvas that closes lets its page's windows go with it.
    {
        BareCore closing;
        closing.SetCanvasWnd(&host);
        LayOut(closing, page.get(), 400, 300);
        closing.OnInitialUpdate();
        // The same controls get windows again from a second canvas, so the removal above has not
        // used them up. The checks after the block then see them gone once more.
        ASSERT_NE(pInner->GetControlWindow(), nullptr);
        closing.SetCanvasWnd(nullptr);
    }
    EXPECT_EQ(pTop->GetControlWindow(), nullptr);
    EXPECT_EQ(pInner->GetControlWindow(), nullptr);
}

}  // namespace

namespace {

// Turns a rectangle into text, so that a failed comparison prints all four edges.
std::string GeomRect(const CRect& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

}  // namespace

// The page extent moved, inset and fitted to the page; the visible area in hundredths of points.
TEST_F(CanvasGeom, ExtentAccessorsMoveInsetAndFitThePage)
{
    const CRect rcStart = core.GetPageRect();
    // The return value is the corner before the move, which lets a caller put the extent back.
    EXPECT_EQ(core.OffsetPageExtent(5, -3), rcStart.TopLeft());
    EXPECT_EQ(GeomRect(core.GetPageRect()), GeomRect(CRect(rcStart.left + 5, rcStart.top - 3, rcStart.right + 5,
                                                           rcStart.bottom - 3)));
    // Undoes the move, as the inset checks below compare with rcStart.
    core.OffsetPageExtent(-5, 3);

    core.SetExtraInsets(CRect(2, 4, 6, 8));
    EXPECT_EQ(GeomRect(core.GetPageRect()),
              GeomRect(CRect(rcStart.left + 2, rcStart.top + 4, rcStart.right - 6, rcStart.bottom - 8)));
    // Insets do not add up. Going from (2, 4, 6, 8) to (1, 1, 1, 1) moves the left edge back by 1
    // and the right edge out by 5, so each result is measured from the start rectangle.
    core.SetExtraInsets(CRect(1, 1, 1, 1));  // by the difference to the insets before
    EXPECT_EQ(GeomRect(core.GetPageRect()),
              GeomRect(CRect(rcStart.left + 1, rcStart.top + 1, rcStart.right - 1, rcStart.bottom - 1)));
    EXPECT_EQ(core.GetExtraInsets(), CRect(1, 1, 1, 1));
    core.SetExtraInsets(CRect());
    EXPECT_EQ(core.GetPageRect(), rcStart);

    // Scrolls to the corner of the page's extent and sizes the page rectangle to it. The size is
    // converted to device units first, and the margins are taken off after that.
    EXPECT_TRUE(core.FitExtentToModel());
    const CRect rcCanvas = page->GetExtentRect();
    CPoint ptScroll;
    core.GetScrollPositionPt(ptScroll);
    EXPECT_EQ(ptScroll, rcCanvas.TopLeft());
    CSize size = rcCanvas.Size();
    core.LPtoDP(&size);
    const CRect m = core.GetMargins();
    EXPECT_EQ(core.GetPageRect().Width(), size.cx - m.left - m.right);
    EXPECT_EQ(core.GetPageRect().Height(), size.cy - m.top - m.bottom);
    BareCore empty;
    EXPECT_FALSE(empty.FitExtentToModel());

    // The visible area in hundredths of points, each edge converted: at 100 % a logical unit is
    // a screen pixel, three quarters of a point; converted back each edge is the logical one.
    const CRect rcVisible = core.GetVisibleRect();
    const CRect rcUnits = core.GetVisibleRectInUnits();
    // With a right edge of 0 the comparison and the conversion back would hold for any factor.
    ASSERT_NE(rcVisible.right, 0);
    EXPECT_EQ(GeomRect(rcUnits), GeomRect(CRect(rcVisible.left * 75, rcVisible.top * 75, rcVisible.right * 75,
                                                 rcVisible.bottom * 75)));
    // Hundredths become points again before the page converts them in place to pixels. The
    // tolerance allows for floating-point error.
    double dBack = rcUnits.right / 100.0;
    page->ConvertToPixelsX(8, dBack, 0);
    EXPECT_NEAR(dBack, rcVisible.right, 0.01);
}
