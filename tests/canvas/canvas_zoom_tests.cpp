// Zoom commands on a laid-out canvas: the limits, what is recorded in the zoom history, zoom
// to a rectangle and the fits of the page.
#include "canvas_select_support.h"

#include "core/fozoomhistory.h"
#include "dc.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "view/forulerhost.h"
#include "wnd.h"

#include <cmath>

namespace {

// A shown ruler: a visible shape that can be placed.
class ZoomTestRuler : public FORulerBar {
public:
    CFODrawShape* GetRulerShape() override { return &m_shape; }
    int GetOrientation() const override { return 0; }
    int GetRulerUnit() const override { return FO_RULER_INCH; }
    void SetRulerUnit(int) override {}

private:
    TaggedShape m_shape{"ruler", CRect(0, 0, 10, 18)};
};

class CanvasZoom : public ::testing::Test {
protected:
    CanvasZoom()
    {
        pPage = MakePage(2000, 1000);
        core.client = CRect(0, 0, 1000, 1000);
        LayOut(core, pPage.get(), 1000, 1000);
    }
    int Recorded() const { return core.GetZoomHistory()->GetCount(); }

    std::unique_ptr<CFODataModel> pPage;
    RecordingCore core;
};

TEST_F(CanvasZoom, StepsStopAtTheLimits)
{
    enum class Step { In, Out, InAt, OutAt };
    struct Case {
        const char* name;
        int nStart;
        Step step;
        int nAfter;
        int nRecorded;
        int nMaxZoom = 2000;  // the ceiling of a step stays 2000 above it
    };
    const Case cases[] = {
        {"in to the ceiling", 1995, Step::In, 2000, 1},
        {"in past the ceiling", 1996, Step::In, 1996, 0},
        {"in", 100, Step::In, 105, 1},
        {"out below the floor", 5, Step::Out, 5, 0},
        {"out", 100, Step::Out, 95, 1},
        {"in past the ceiling, higher limit", 1996, Step::In, 1996, 0, 3000},
        {"in at a point to the ceiling", 1995, Step::InAt, 2000, 1},
        {"in at a point past the ceiling, higher limit", 1996, Step::InAt, 1996, 0, 3000},
        {"out at a point below the floor", 5, Step::OutAt, 5, 0},
        {"in to a zoom that reads back as set", 730, Step::In, 735, 1},
        {"out to a zoom that reads back as set", 16, Step::Out, 11, 1},
    };
    const CPoint ptDevice(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_nMaxZoom = c.nMaxZoom;
        core.SetZoomPercent(c.nStart, c.nStart);
        const int nBefore = Recorded();
        switch (c.step) {
        case Step::In: core.ZoomIn(); break;
        case Step::Out: core.ZoomOut(); break;
        case Step::InAt: core.ZoomInAtPoint(&ptDevice); break;
        case Step::OutAt: core.ZoomOutAtPoint(&ptDevice); break;
        }
        EXPECT_EQ(core.GetZoomPercent(), CSize(c.nAfter, c.nAfter));
        EXPECT_EQ(Recorded() - nBefore, c.nRecorded);
    }
    core.m_nMaxZoom = 2000;
}

TEST_F(CanvasZoom, ZoomToPercentRecordsOnlyWhenItScrolls)
{
    const BOOL bScroll = TRUE, bNoScroll = FALSE;
    int n = Recorded();
    core.ZoomToPercent(150, 0, &bNoScroll);
    EXPECT_EQ(core.GetZoomPercent(), CSize(150, 150));
    EXPECT_EQ(Recorded(), n);
    // Outside the limits the zoom stays; with scrolling the unchanged state is still recorded.
    core.ZoomToPercent(5000, 0, &bScroll);
    EXPECT_EQ(core.GetZoomPercent(), CSize(150, 150));
    ASSERT_EQ(Recorded(), n + 1);
    EXPECT_DOUBLE_EQ(core.GetZoomHistory()->GetAt(Recorded() - 1).dScaleX, 100.0 / 150);
    core.ZoomToPercent(5000, 0, &bNoScroll);
    EXPECT_EQ(Recorded(), n + 1);
}

TEST_F(CanvasZoom, ZoomAboutAPointKeepsTheLogicalPointUnderIt)
{
    core.SetZoomPercent(200, 200);
    core.SetScrollPosition(300, 200);
    for (bool bIn : {true, false}) {
        const CPoint ptDevice(250, 180);
        CPoint before = ptDevice;
        core.DPtoLPPoint(&before);
        const CSize zoom = core.GetZoomPercent();
        bIn ? core.ZoomInAtPoint(&ptDevice) : core.ZoomOutAtPoint(&ptDevice);
        EXPECT_NE(core.GetZoomPercent(), zoom);
        CPoint after = ptDevice;
        core.DPtoLPPoint(&after);
        EXPECT_NEAR(after.x, before.x, 1) << bIn;
        EXPECT_NEAR(after.y, before.y, 1) << bIn;
    }
}

TEST_F(CanvasZoom, ZoomToRectIsExactRelativeToTheZoomInForce)
{
    struct Case {
        int nStart;
        int nTimes;  // the rectangle in visible sizes; 0 for an empty one
        int nAfter;
    };
    const Case cases[] = {
        {100, 2, 50},    // 50 % of 100 %, not 49 %
        {100, 0, 2000},  // empty: counted as 1 x 1
        {200, 4, 50},
    };
    for (const Case& c : cases) {
        core.SetZoomPercent(c.nStart, c.nStart);
        const CSize v = core.GetVisibleSize();
        const CRect rc = c.nTimes ? CRect(0, 0, v.cx * c.nTimes, v.cy * c.nTimes) : CRect(10, 10, 10, 10);
        const int n = Recorded();
        core.ZoomToRect(rc);
        EXPECT_EQ(core.GetZoomPercent(), CSize(c.nAfter, c.nAfter)) << c.nStart;
        EXPECT_EQ(Recorded(), n + 1);
    }
}

TEST_F(CanvasZoom, DirectPercentRecordsEvenWhenRefused)
{
    const BOOL bCentre = FALSE;
    for (auto [nPercent, nAfter] : {std::pair{250, 250}, std::pair{0, 250}, std::pair{2001, 250}}) {
        const int n = Recorded();
        core.SetZoomPercentDirect(nPercent, 0, &bCentre);
        EXPECT_EQ(core.GetZoomPercent(), CSize(nAfter, nAfter)) << nPercent;
        EXPECT_EQ(Recorded(), n + 1);
    }
}

TEST_F(CanvasZoom, ExtentRatio)
{
    core.SetZoomPercent(200, 200);
    const CSize window = core.GetWindowExt(), viewport = core.GetViewportExt();
    double rx = 0, ry = 0;
    core.GetZoomedExtentRatio(&rx, &ry);
    EXPECT_DOUBLE_EQ(rx, static_cast<int>(window.cx * 0.5) / static_cast<double>(viewport.cx));
    EXPECT_DOUBLE_EQ(ry, static_cast<int>(window.cy * 0.5) / static_cast<double>(viewport.cy));
    core.m_sizeViewportExt = CSize(0, 0);
    core.GetZoomedExtentRatio(&rx, &ry);
    EXPECT_EQ(rx, 1.0);
    EXPECT_EQ(ry, 1.0);
}

TEST_F(CanvasZoom, FontPointSizeForTheMappingMode)
{
    // The default mapping mode keeps the size and answers itself.
    double dSize = 12.0;
    EXPECT_EQ(core.AdjustFontPointSize(&dSize), MM_ANISOTROPIC);
    EXPECT_EQ(dSize, 12.0);
    // A fixed mode converts; a size too small to have a height is kept, not divided by 0.
    core.SetMapModeValue(MM_LOMETRIC);
    dSize = 12.0;
    EXPECT_EQ(core.AdjustFontPointSize(&dSize), MM_LOMETRIC);
    EXPECT_NE(dSize, 12.0);
    EXPECT_TRUE(std::isfinite(dSize));
    // The canvas's zoom does not count.
    core.SetZoomPercent(200, 200);
    double dZoomed = 12.0;
    core.AdjustFontPointSize(&dZoomed);
    EXPECT_EQ(dZoomed, dSize);
    core.SetZoomPercent(100, 100);
    dSize = 0.001;
    EXPECT_EQ(core.AdjustFontPointSize(&dSize), MM_LOMETRIC);
    EXPECT_EQ(dSize, 0.001);
}

TEST_F(CanvasZoom, FitsOfThePage)
{
    struct Case {
        const char* name;
        void (CFOViewCore::*fit)();
        bool bRuler;
        int nStart;
        CSize after;
        int nMapMode = MM_ANISOTROPIC;  // of the page; the ruler takes 18 pixels in every one
    };
    const Case cases[] = {
        {"page", &CFOViewCore::ZoomToFitPage, false, 100, {50, 50}},
        {"page with rulers", &CFOViewCore::ZoomToFitPage, true, 100, {49, 49}},  // 982 pixels used
        {"width", &CFOViewCore::ZoomToFitWidth, false, 100, {50, 50}},
        {"height", &CFOViewCore::ZoomToFitHeight, false, 100, {100, 100}},
        {"height relative", &CFOViewCore::ZoomToFitHeight, false, 50, {100, 100}},
        {"height with rulers", &CFOViewCore::ZoomToFitHeight, true, 100, {98, 98}},
        {"page with rulers, metric page", &CFOViewCore::ZoomToFitPage, true, 100, {49, 49}, MM_HIMETRIC},
        {"height with rulers, metric page", &CFOViewCore::ZoomToFitHeight, true, 100, {98, 98}, MM_LOMETRIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pPage->SetMapMode(c.nMapMode);
        core.SetMapModeValue(c.nMapMode);
        LayOut(core, pPage.get(), 1000, 1000);
        core.SetZoomPercent(c.nStart, c.nStart);
        delete core.m_pHorzRuler;
        core.m_pHorzRuler = c.bRuler ? new ZoomTestRuler : nullptr;
        const int n = Recorded();
        (core.*c.fit)();
        EXPECT_EQ(core.GetZoomPercent(), c.after);
        EXPECT_EQ(Recorded(), n + 1);
    }
    pPage->SetMapMode(MM_ANISOTROPIC);
    core.SetMapModeValue(MM_ANISOTROPIC);
    LayOut(core, pPage.get(), 1000, 1000);
    // A fit above 2000 percent stops there.
    delete core.m_pHorzRuler;
    core.m_pHorzRuler = nullptr;
    core.client = CRect(0, 0, 100000, 100000);
    core.SetZoomPercent(100, 100);
    core.ZoomToFitPage();
    EXPECT_EQ(core.GetZoomPercent(), CSize(2000, 2000));
    // The ruler takes exactly 18 pixels.
    core.m_pHorzRuler = new ZoomTestRuler;
    core.client = CRect(0, 0, 1018, 1018);
    core.SetZoomPercent(100, 100);
    core.ZoomToFitHeight();
    EXPECT_EQ(core.GetZoomPercent(), CSize(100, 100));
    delete core.m_pHorzRuler;
    core.m_pHorzRuler = nullptr;
    // One below the lower limit stops there.
    core.m_nMinZoom = 30;
    core.client = CRect(0, 0, 100, 100);
    core.SetZoomPercent(100, 100);
    core.ZoomToFitPage();
    EXPECT_EQ(core.GetZoomPercent(), CSize(30, 30));
}

// The rulers reach past the page and the client area by the extra length on both sides; a
// ruler that is long enough already, or hidden, is left alone.
TEST_F(CanvasZoom, RulersCoverThePageAndTheExtraLength)
{
    auto ruler = [](FORulerBar* pBar) { return Bounds(pBar->GetRulerShape()->GetBoundRect()); };
    auto* pHorz = new ZoomTestRuler;
    auto* pVert = new ZoomTestRuler;
    pHorz->GetRulerShape()->SetPosition(CRect(0, 0, 10, 18));
    pVert->GetRulerShape()->SetPosition(CRect(0, 0, 18, 10));
    core.m_pHorzRuler = pHorz;
    core.m_pVertRuler = pVert;
    ASSERT_EQ(core.m_nExtraExtent, 4000);
    core.UpdateRulerExtents();
    ASSERT_EQ(core.GetRulerThickness(), 18);
    EXPECT_EQ(ruler(pHorz), Bounds(-6000, 0, 6000, 18));  // the page's 2000 and 4000
    EXPECT_EQ(ruler(pVert), Bounds(0, -5000, 18, 5000));  // the client's 1000 and 4000

    pHorz->GetRulerShape()->SetPosition(CRect(-7000, 0, 7000, 18));
    pVert->GetRulerShape()->SetPosition(CRect(0, 0, 18, 10));
    BOOL bHidden = FALSE;
    pVert->GetRulerShape()->SetVisible(&bHidden);
    core.UpdateRulerExtents();
    EXPECT_EQ(ruler(pHorz), Bounds(-7000, 0, 7000, 18));
    EXPECT_EQ(ruler(pVert), Bounds(0, 0, 18, 10));
    delete core.m_pHorzRuler;
    delete core.m_pVertRuler;
    core.m_pHorzRuler = core.m_pVertRuler = nullptr;
}

// Only a shown horizontal ruler takes its 18 pixels from the room a fit has.
TEST_F(CanvasZoom, FitsLeaveRoomOnlyForAShownHorizontalRuler)
{
    struct Case {
        const char* name;
        bool bHorz, bHorzShown, bVert;
        int nZoom;
    };
    const Case cases[] = {{"none", false, false, false, 50},
                          {"horizontal hidden", true, false, false, 50},
                          {"vertical only", false, false, true, 50},
                          {"horizontal shown", true, true, false, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_pHorzRuler = c.bHorz ? new ZoomTestRuler : nullptr;
        core.m_pVertRuler = c.bVert ? new ZoomTestRuler : nullptr;
        if (c.bHorz && !c.bHorzShown) {
            const BOOL bHidden = FALSE;
            core.m_pHorzRuler->GetRulerShape()->SetVisible(&bHidden);
        }
        core.SetZoomPercent(100, 100);
        core.ZoomToFitPage();
        EXPECT_EQ(core.GetZoomPercent(), CSize(c.nZoom, c.nZoom));
        delete core.m_pHorzRuler;
        delete core.m_pVertRuler;
        core.m_pHorzRuler = core.m_pVertRuler = nullptr;
    }
}

// A ruler refresh sizes the label font for the page's units at 100%, whatever the zoom.
TEST_F(CanvasZoom, RulerRefreshSizesTheLabelFontForThePageUnits)
{
    const struct {
        int nMapMode;
        int nHeight;  // 10 points in logical units
    } cases[] = {{MM_LOMETRIC, 35}, {MM_HIMETRIC, 344}, {MM_ANISOTROPIC, 13}, {MM_TWIPS, 195}};
    ZoomTestRuler bar;
    core.m_pHorzRuler = &bar;
    CFODrawShape* pShape = bar.GetRulerShape();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMapMode);
        pPage->SetMapMode(c.nMapMode);
        core.SetMapModeValue(c.nMapMode);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
        core.SetZoomPercent(200, 200);
        core.UpdateRulers();
        int nHeight = 0;
        EXPECT_TRUE(pShape->GetPropInt(nHeight, P_ID_FONT_HEIGHT));
        EXPECT_EQ(nHeight, c.nHeight);
        EXPECT_EQ(core.GetZoomPercent(), CSize(200, 200));
    }
    core.m_pHorzRuler = nullptr;
}

// At every zoom the rulers reach past the page by the whole visible area, whether they are
// sized alone or refreshed with the page.
TEST_F(CanvasZoom, RulersReachAcrossTheViewAtEveryZoom)
{
    auto* pHorz = new ZoomTestRuler;
    auto* pVert = new ZoomTestRuler;
    core.m_pHorzRuler = pHorz;
    core.m_pVertRuler = pVert;
    for (bool bRefresh : {false, true})
        for (int nZoom : {400, 100, 50, 25, 10}) {
            SCOPED_TRACE(testing::Message() << nZoom << (bRefresh ? " refreshed" : " sized"));
            core.SetZoomPercent(nZoom, nZoom);
            pHorz->GetRulerShape()->SetPosition(CRect(0, 0, 10, 18));
            pVert->GetRulerShape()->SetPosition(CRect(0, 0, 18, 10));
            if (bRefresh)
                core.UpdateRulers();
            else
                core.UpdateRulerExtents();
            const CSize v = core.GetVisibleSize();
            EXPECT_GE(pHorz->GetRulerShape()->GetBoundRect().right, 2000 + v.cx);
            EXPECT_GE(pVert->GetRulerShape()->GetBoundRect().bottom, 1000 + v.cy);
            EXPECT_EQ(core.GetZoomPercent(), CSize(nZoom, nZoom));
        }
    delete core.m_pHorzRuler;
    delete core.m_pVertRuler;
    core.m_pHorzRuler = core.m_pVertRuler = nullptr;
}

// Where a zoom to a rectangle leaves the view: the rectangle's centre at the view's centre, the
// view kept on the page with the page's near edge winning, then half the page margin added.
TEST_F(CanvasZoom, ZoomToRectKeepsTheViewOnThePage)
{
    enum class Edge { None, Near, Far };
    struct Case {
        const char* name;
        CRect rc;
        Edge x, y;
    };
    const Case cases[] = {
        {"inside", CRect(900, 400, 1100, 600), Edge::None, Edge::None},
        {"at the far edges", CRect(1800, 800, 2000, 1000), Edge::Far, Edge::Far},
        {"at the near edges", CRect(0, 0, 200, 200), Edge::Near, Edge::Near},
        {"view wider than the page", CRect(0, 0, 4000, 2000), Edge::Near, Edge::Near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetZoomPercent(100, 100);
        core.SetScrollPosition(300, 300);
        core.ZoomToRect(c.rc);
        const CSize v = core.GetVisibleSize();
        CSize margin = core.GetPageMargin();
        core.DPtoLP(&margin);
        const CRect page = core.GetModelPageRect();
        auto expected = [](Edge e, int nCentred, int nNear, int nFar) {
            return e == Edge::None ? nCentred : e == Edge::Near ? nNear : nFar;
        };
        const int x = expected(c.x, c.rc.left - (v.cx - c.rc.Width()) / 2, page.left, page.right - v.cx);
        const int y = expected(c.y, c.rc.top - (v.cy - c.rc.Height()) / 2, page.top, page.bottom - v.cy);
        EXPECT_EQ(core.GetScrollPosition(), CPoint(x + static_cast<int>(margin.cx * 0.5), y + static_cast<int>(margin.cy * 0.5)));
    }
}

// Page Size: the page fit, then the page centred across where the canvas and its margin are
// wider than the view, from either end of the scroll range; down, where they are not, the
// origin is kept.
TEST_F(CanvasZoom, PageSizeCentresThePageWhereTheCanvasLeavesRoom)
{
    for (const CPoint start : {CPoint(0, 0), CPoint(4000, 0)}) {
        SCOPED_TRACE(start.x);
        core.SetZoomPercent(100, 100);
        core.SetScrollPosition(start.x, start.y);
        core.FitPageToWindow();
        ASSERT_EQ(core.GetZoomPercent(), CSize(50, 50));
        CRect rc = core.GetModelPageRect();
        core.LPtoDPRect(&rc);
        EXPECT_EQ(rc.CenterPoint().x, core.client.CenterPoint().x);
        EXPECT_EQ(core.GetScrollPosition().y, core.GetCanvasOrigin().y);
    }
}

// A rectangle centred with room on both axes lies in the middle of the view, from either end
// of the scroll range.
TEST_F(CanvasZoom, CentringOnARectanglePutsItInTheMiddleOfTheView)
{
    for (const CPoint start : {CPoint(0, 0), CPoint(4000, 2000)}) {
        SCOPED_TRACE(start.x);
        core.SetZoomPercent(200, 200);
        core.SetScrollPosition(start.x, start.y);
        const CRect rc(900, 400, 1100, 600);
        core.CenterOnPage(rc);
        CRect now = rc;
        core.LPtoDPRect(&now);
        now.NormalizeRect();
        EXPECT_EQ(now.CenterPoint(), core.client.CenterPoint());
    }
}

// With the rulers shown the middle is that of the room beside them.
TEST_F(CanvasZoom, CentringBesideTheRulers)
{
    core.m_pHorzRuler = new ZoomTestRuler;
    core.m_pVertRuler = new ZoomTestRuler;
    core.SetZoomPercent(200, 200);
    core.SetScrollPosition(0, 0);
    const CRect rc(900, 400, 1100, 600);
    core.CenterOnPage(rc);
    CRect now = rc;
    core.LPtoDPRect(&now);
    now.NormalizeRect();
    CRect room = core.client;
    room.left += core.GetRulerThickness();
    room.top += core.GetRulerThickness();
    EXPECT_GT(core.GetRulerThickness(), 0);
    // At 200 % a scroll moves in steps of two pixels.
    EXPECT_LE(std::abs(now.CenterPoint().x - room.CenterPoint().x), 1);
    EXPECT_LE(std::abs(now.CenterPoint().y - room.CenterPoint().y), 1);
    delete core.m_pHorzRuler;
    delete core.m_pVertRuler;
    core.m_pHorzRuler = core.m_pVertRuler = nullptr;
}

// Only a shown horizontal ruler takes its band from the room that sets the zoom.
TEST_F(CanvasZoom, ZoomInsideRulersLeavesRoomForTheRuler)
{
    struct Case {
        const char* name;
        bool bHorz, bVert;
        int nBand;
    };
    const Case cases[] = {{"none", false, false, 0}, {"horizontal", true, false, 18}, {"vertical only", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_pHorzRuler = c.bHorz ? new ZoomTestRuler : nullptr;
        core.m_pVertRuler = c.bVert ? new ZoomTestRuler : nullptr;
        core.SetZoomPercent(100, 100);
        const CSize v = core.GetVisibleSize();
        // A square as wide as the view: 100 % without a band, less with one.
        const CRect rc(0, 0, v.cx, v.cx);
        const int n = Recorded();
        core.ZoomToRectInsideRulers(rc);
        const int z = static_cast<int>((v.cx - c.nBand) * 100LL / v.cx);
        EXPECT_EQ(core.GetZoomPercent(), CSize(z, z));
        EXPECT_EQ(Recorded(), n + 1);
        delete core.m_pHorzRuler;
        delete core.m_pVertRuler;
        core.m_pHorzRuler = core.m_pVertRuler = nullptr;
    }
}

TEST_F(CanvasZoom, ZoomToTheSelection)
{
    auto* a = new TaggedShape("a", CRect(100, 100, 190, 140));
    auto* b = new TaggedShape("b", CRect(300, 200, 310, 260));
    pPage->AddShape(a);
    pPage->AddShape(b);
    // Nothing selected: neither zooms nor records.
    for (void (CFOViewCore::*zoom)() : {&CFOViewCore::ZoomToSelection, &CFOViewCore::ZoomToSelectionBounds}) {
        const int n = Recorded();
        (core.*zoom)();
        EXPECT_EQ(core.GetZoomPercent(), CSize(100, 100));
        EXPECT_EQ(Recorded(), n);
    }
    struct Case {
        const char* name;
        void (CFOViewCore::*zoom)();
        std::vector<CFODrawShape*> shapes;
        CSize fitted;  // the rectangle that must fill the view
    };
    CRect rcGrown = a->GetNormalRect();
    rcGrown.InflateRect(5, 5);
    CRect rcUnion;
    rcUnion.UnionRect(a->GetNormalRect(), b->GetNormalRect());
    const Case cases[] = {
        {"one shape, grown by 5", &CFOViewCore::ZoomToSelection, {a}, rcGrown.Size()},
        {"two shapes, their union", &CFOViewCore::ZoomToSelectionBounds, {a, b}, rcUnion.Size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetZoomPercent(100, 100);
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (CFODrawShape* p : c.shapes)
            core.AddToSelection(p);
        const CSize v = core.GetVisibleSize();
        const int n = Recorded();
        (core.*c.zoom)();
        const int z = static_cast<int>(std::min(v.cx * 100LL / c.fitted.cx, v.cy * 100LL / c.fitted.cy));
        EXPECT_EQ(core.GetZoomPercent(), CSize(z, z));
        EXPECT_EQ(Recorded(), n + 1);
    }
    core.ClearSelection(FALSE, TRUE, TRUE);
}

// A top-level window that keeps the view-update messages it receives.
class ViewUpdateLog : public CWnd {
public:
    ViewUpdateLog() { CreateEx(0, nullptr, u"log", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FOGetViewUpdateMessage())
            received.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> received;
};

TEST_F(CanvasZoom, FitsOfWidthAndHeightScrollTheFittedAxisAndTellTheViews)
{
    struct Case {
        const char* name;
        void (CFOViewCore::*fit)();
        bool bAlongX;
        CSize start;
    };
    // Unequal zooms of the two axes: the fitted axis's own scale converts the distance.
    const Case cases[] = {{"width", &CFOViewCore::ZoomToFitWidth, true, {100, 100}},
                          {"height", &CFOViewCore::ZoomToFitHeight, false, {100, 100}},
                          {"width, y zoomed", &CFOViewCore::ZoomToFitWidth, true, {100, 400}},
                          {"height, y zoomed", &CFOViewCore::ZoomToFitHeight, false, {100, 400}},
                          {"height, x zoomed", &CFOViewCore::ZoomToFitHeight, false, {400, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewUpdateLog log;
        core.SetZoomPercent(c.start.cx, c.start.cy);
        core.SetScrollPosition(333, 444);
        core.m_bScrolled = FALSE;
        (core.*c.fit)();
        // Half the margin less 23 pixels, in logical units of the fitted axis at the fitted zoom.
        CSize o = core.GetPageMargin();
        o = CSize(o.cx / 2 - 23, o.cy / 2 - 23);
        core.DPtoLP(&o);
        if (c.start.cx != c.start.cy) {
            ASSERT_NE(o.cx, o.cy) << "the two axes convert differently";
        }
        EXPECT_EQ(core.GetScrollPosition(), c.bAlongX ? CPoint(o.cx, 444) : CPoint(333, o.cy));
        EXPECT_TRUE(core.m_bScrolled);
        EXPECT_EQ(log.received, (std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(&core), 100}}));
    }
}

TEST_F(CanvasZoom, ScrollToShowRectCentresASmallPage)
{
    // A page smaller than the client area, whatever the rectangle, ends at the same place:
    // centred in the client area less 23 pixels, the margin's half included.
    auto pSmall = MakePage(400, 300);
    RecordingCore small;
    small.client = CRect(0, 0, 1000, 1000);
    LayOut(small, pSmall.get(), 1000, 1000);
    std::vector<CPoint> ends;
    for (const CRect& rc : {CRect(0, 0, 400, 300), CRect(350, 250, 400, 300), CRect(0, 0, 10, 10)}) {
        small.SetScrollPosition(0, 0);
        small.ScrollToShowRect(&rc);
        ends.push_back(small.GetScrollPosition());
    }
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_EQ(ends[2], ends[0]);
    // The page plus its margin centred in the client area less 23 pixels; converted as a point
    // at 100 percent, the device offset loses the 60 pixels at which the page's corner shows.
    EXPECT_EQ(ends[0], CPoint((977 - 520) / 2, (977 - 420) / 2));
}

// Showing the same rectangle again leaves the view where the first call put it.
TEST_F(CanvasZoom, ScrollToShowRectSettlesAfterOneStep)
{
    struct Case {
        const char* name;
        CSize page, client;
        bool bFitFirst;  // the page fit, which ends by showing the page
    };
    const Case cases[] = {
        {"page larger than the view", {1000, 800}, {400, 300}, false},
        {"page wider than the view", {2000, 1000}, {1000, 1000}, false},
        {"page smaller than the view", {400, 300}, {1000, 1000}, false},
        {"fit of a small page", {400, 300}, {1000, 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pOther = MakePage(c.page.cx, c.page.cy);
        RecordingCore other;
        other.client = CRect(CPoint(0, 0), c.client);
        LayOut(other, pOther.get(), c.client.cx, c.client.cy);
        std::vector<CPoint> ends;
        for (int i = 0; i < 3; ++i) {
            if (c.bFitFirst) {
                other.ZoomToFitPage();
            } else {
                const CRect rc = other.GetModelPageRect();
                other.ScrollToShowRect(&rc);
            }
            ends.push_back(other.GetScrollPosition());
        }
        EXPECT_EQ(ends[1], ends[0]);
        EXPECT_EQ(ends[2], ends[0]);
        // A page larger than the view on an axis: its centre at the view's centre there.
        const CSize v = other.GetVisibleSize();
        const CPoint centre = other.GetModelPageRect().CenterPoint();
        if (c.page.cx > v.cx)
            EXPECT_EQ(ends[0].x, centre.x - v.cx / 2);
        if (c.page.cy > v.cy)
            EXPECT_EQ(ends[0].y, centre.y - v.cy / 2);
    }
}

TEST_F(CanvasZoom, ScaleSizeByTheExtentsOfADc)
{
    struct Case {
        CSize window, viewport, size, after;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}, {40, 30}, {40, 30}},
        {{200, 100}, {100, -300}, {40, 30}, {20, 90}},  // signs do not count
        {{3, 3}, {2, 2}, {10, 10}, {7, 7}},             // rounded
    };
    for (const Case& c : cases) {
        CImageDC dc(4, 4);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(c.window);
        dc.SetViewportExt(c.viewport);
        CSize size = c.size;
        core.ScaleSizeByExtents(&dc, &size);
        EXPECT_EQ(size, c.after) << c.window.cx << "/" << c.viewport.cx;
    }
}

TEST_F(CanvasZoom, ScaleToTheResolutionOfADevice)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    const int nScreen = screen.GetDeviceCaps(LOGPIXELSX);
    struct Case {
        const char* name;
        int nMapMode, nDpi;
        BOOL bScaled;
        CSize after;
    };
    const Case cases[] = {
        {"screen resolution", MM_ANISOTROPIC, nScreen, FALSE, {96, 48}},
        {"printer resolution", MM_ANISOTROPIC, nScreen * 3, TRUE, {288, 144}},
        {"text mode", MM_TEXT, nScreen * 2, TRUE, {192, 96}},
        {"fixed mode", MM_LOMETRIC, nScreen * 3, FALSE, {96, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetMapModeValue(c.nMapMode);
        CImageDC dc(4, 4, c.nDpi);
        CSize size(96, 48);
        EXPECT_EQ(core.ScaleToDeviceResolution(&dc, &size), c.bScaled);
        EXPECT_EQ(size, c.after);
    }
    core.SetMapModeValue(MM_ANISOTROPIC);
}


}  // namespace
