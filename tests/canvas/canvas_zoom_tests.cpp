// Zoom commands on a laid-out canvas: the limits, what is recorded in the zoom history, zoom
// to a rectangle and the fits of the page.
#include "canvas_select_support.h"

#include "core/fozoomhistory.h"

#include <cmath>

namespace {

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
    struct Case {
        const char* name;
        int nStart;
        bool bIn;
        int nAfter;
        int nRecorded;
    };
    const Case cases[] = {
        {"in to the ceiling", 1995, true, 2000, 1},
        {"in past the ceiling", 1996, true, 1996, 0},
        {"in", 100, true, 105, 1},
        {"out below the floor", 5, false, 5, 0},
        {"out", 100, false, 95, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetZoomPercent(c.nStart, c.nStart);
        const int nBefore = Recorded();
        c.bIn ? core.ZoomIn() : core.ZoomOut();
        EXPECT_EQ(core.GetZoomPercent(), CSize(c.nAfter, c.nAfter));
        EXPECT_EQ(Recorded() - nBefore, c.nRecorded);
    }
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
    };
    const Case cases[] = {
        {"page", &CFOViewCore::ZoomToFitPage, false, 100, {50, 50}},
        {"page with rulers", &CFOViewCore::ZoomToFitPage, true, 100, {49, 49}},  // 982 pixels used
        {"width", &CFOViewCore::ZoomToFitWidth, false, 100, {50, 50}},
        {"height", &CFOViewCore::ZoomToFitHeight, false, 100, {100, 100}},
        {"height relative", &CFOViewCore::ZoomToFitHeight, false, 50, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetZoomPercent(c.nStart, c.nStart);
        delete core.m_pHorzRuler;
        core.m_pHorzRuler = c.bRuler ? new CFOCompList : nullptr;  // any object stands for a ruler
        const int n = Recorded();
        (core.*c.fit)();
        EXPECT_EQ(core.GetZoomPercent(), c.after);
        EXPECT_EQ(Recorded(), n + 1);
    }
    // A fit above 2000 percent stops there.
    delete core.m_pHorzRuler;
    core.m_pHorzRuler = nullptr;
    core.client = CRect(0, 0, 100000, 100000);
    core.SetZoomPercent(100, 100);
    core.ZoomToFitPage();
    EXPECT_EQ(core.GetZoomPercent(), CSize(2000, 2000));
}

}  // namespace
