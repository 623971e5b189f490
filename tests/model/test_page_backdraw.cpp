#include "dc.h"
#include "gradient/fogradient.h"
#include "proxy/visualproxy.h"
#include "geometry/founits.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 200 x 200 page at 96 dpi with the grid given in pixels (the unit is the inch).
class BackDrawTest : public ::testing::Test {
protected:
    // Every row reads 96 by 96 pixels per inch, and the source found is put back.
    const ScopedRestore<FOScreenResolutionSource> m_resolution{FOSetScreenResolutionSource, [](int& x, int& y) {
        x = 96;
        y = 96;
    }};
    void SetUp() override
    {
        double w = 200, h = 200;
        page.SetCanvasOrigin(0, 0);
        page.SetPageExtents(&w, &h);
        form = page.GetFormProperties();
        ASSERT_NE(form, nullptr);
    }
    void Grid(double px, int nType)
    {
        form->m_dGridX = px / 96.0;
        form->m_dGridY = px / 96.0;
        form->m_nGridLineType = nType;
        form->m_crGridColor = RGB(255, 0, 0);
    }
    CFODataModel page;
    CFOFormProperties* form = nullptr;
};

TEST_F(BackDrawTest, GridStepThresholds)
{
    CFOBackShape& band = *page.GetMasterShape();
    struct Case {
        double step;
        int drawn;
    };
    const Case cases[] = {{5, 0}, {6, 1}, {520, 1}, {521, 0}};
    for (const Case& c : cases) {
        CImageDC dc(200, 200);
        Grid(c.step, 1);
        EXPECT_EQ(band.DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), c.drawn) << c.step;
    }
    CFOBandShape::SetKitPrinting(TRUE);
    CImageDC dc(200, 200);
    Grid(10, 1);
    EXPECT_EQ(band.DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), 0);
    CFOBandShape::SetKitPrinting(FALSE);
}

// The band's background covers an output bitmap of the update area (which then needs no fill of
// its own) only for the plain brush kinds and an area wholly inside the page.
TEST_F(BackDrawTest, FillsWholeOutputBitmapOnlyForPlainBrushesInsideThePage)
{
    const CRect extent = page.GetExtentRect();
    ASSERT_FALSE(extent.IsRectEmpty());
    const struct {
        const char* name;
        int nBrushType;
        CRect rcUpdate;
        BOOL bFills;
    } cases[] = {
        {"no brush, inside", 0, CRect(10, 10, 100, 100), TRUE},
        {"solid brush, the whole page", 1, extent, TRUE},
        {"brush kind 2", 2, CRect(10, 10, 100, 100), TRUE},
        {"pattern brush", 3, CRect(10, 10, 100, 100), FALSE},
        {"unknown brush", -1, CRect(10, 10, 100, 100), FALSE},
        {"beyond the page", 0, CRect(extent.right - 10, 10, extent.right + 10, 100), FALSE},
        {"empty area", 0, CRect(10, 10, 10, 100), FALSE},
    };
    for (const auto& c : cases) {
        form->m_nBrushType = c.nBrushType;
        EXPECT_EQ(page.GetMasterShape()->FillsWholeOutputBitmap(c.rcUpdate), c.bFills) << c.name;
    }
}

// The band draws with the page's colours and modes, and hands the DC back as it found it: the
// drawing after it (the shapes, the next band) keeps its own.
TEST_F(BackDrawTest, DrawLeavesTheDcAsItFoundIt)
{
    form->m_crBackColor = RGB(0, 0, 255);
    form->m_crPatternColor = RGB(0, 255, 0);
    CImageDC dc(200, 200);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetTextColor(RGB(4, 5, 6));
    for (int i = 0; i < 2; ++i) {
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 200, 200));
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT) << i;
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3)) << i;
        EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6)) << i;
    }
}

TEST_F(BackDrawTest, DotsStartAtTheFirstStepInsideTheUpdateArea)
{
    CImageDC dc(200, 200);
    Grid(10, 1);
    ASSERT_EQ(page.GetMasterShape()->DrawGrid(&dc, CRect(3, 3, 200, 200), CRect(20, 20, 100, 100)), 1);
    EXPECT_EQ(dc.GetPixel(23, 23), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(33, 43), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(13, 13), RGB(255, 255, 255));  // outside the update area
    EXPECT_EQ(dc.GetPixel(24, 23), RGB(255, 255, 255));
}

// A dot that rounds onto the update area's right or bottom edge lies outside it: the area's
// drawing leaves it to the drawing of the area beyond, which places it there as well.
TEST_F(BackDrawTest, ADotRoundingOntoTheFarEdgeIsLeftToTheAreaBeyond)
{
    CImageDC dc(200, 200);
    Grid(7.5, 1);
    ASSERT_EQ(page.GetMasterShape()->DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 23, 23)), 1);
    EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(23, 15), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(15, 23), RGB(255, 255, 255));
    // Drawn with the area beyond, the dot is there.
    ASSERT_EQ(page.GetMasterShape()->DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 40, 40)), 1);
    EXPECT_EQ(dc.GetPixel(23, 15), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 23), RGB(255, 0, 0));
}

TEST_F(BackDrawTest, EmphasisedLinesEveryFourthAndEighth)
{
    CImageDC dc(200, 200);
    Grid(10, 3);
    ASSERT_EQ(page.GetMasterShape()->DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), 1);
    const int y = 5;  // between rows
    EXPECT_EQ(dc.GetPixel(0, y), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dc.GetPixel(80, y), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dc.GetPixel(160, y), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dc.GetPixel(40, y), RGB(0xDF, 0xDF, 0xDF));
    EXPECT_EQ(dc.GetPixel(120, y), RGB(0xDF, 0xDF, 0xDF));
    EXPECT_EQ(dc.GetPixel(10, y), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, y), RGB(255, 255, 255));
}

TEST_F(BackDrawTest, MarginLinesOneUnitInsideWithoutDivisions)
{
    form->m_bDesignMode = TRUE;
    page.SetPageLayoutMode(1);
    page.SetPagesAcross(1);
    page.SetPagesDown(1);
    CImageDC dc(200, 200);
    ASSERT_EQ(page.GetMasterShape()->DrawPageLines(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), 1);
    // Dotted: somewhere along the line at x = 1 is blue, nothing at x = 0 or 2.
    int blue = 0;
    for (int y = 0; y < 200; ++y) {
        blue += dc.GetPixel(1, y) == RGB(0, 0, 255);
        if (y > 1 && y < 198) {  // away from the horizontal lines
            EXPECT_NE(dc.GetPixel(2, y), RGB(0, 0, 255)) << y;
        }
    }
    EXPECT_GT(blue, 0);
    int right = 0;
    for (int y = 0; y < 200; ++y)
        right += dc.GetPixel(199, y) == RGB(0, 0, 255);
    EXPECT_GT(right, 0);

    form->m_bDesignMode = FALSE;
    CImageDC off(200, 200);
    EXPECT_EQ(page.GetMasterShape()->DrawPageLines(&off, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), 0);
}

TEST_F(BackDrawTest, HeaderBandHasNoDivisionsInPageLayout)
{
    form->m_bDesignMode = TRUE;
    form->m_dGridX = form->m_dGridY = 10 / 96.0;
    page.SetPageLayoutMode(1);
    page.SetPagesAcross(2);
    page.SetPagesDown(1);
    page.SetScaledPageRect(CRect(0, 0, 99, 99));  // one sheet is 100 x 100
    auto count = [](CImageDC& dc, int x) {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            n += dc.GetPixel(x, y) == RGB(0, 0, 255);
        return n;
    };
    CImageDC back(200, 200), head(200, 200);
    page.GetMasterShape()->DrawPageLines(&back, CRect(), CRect(0, 0, 200, 200));
    page.GetHeaderShape()->DrawPageLines(&head, CRect(), CRect(0, 0, 200, 200));
    EXPECT_GT(count(back, 100), 0);
    EXPECT_EQ(count(head, 100), 0);
    EXPECT_GT(count(back, 5), 0);  // half a grid step inside
    EXPECT_GT(count(head, 1), 0);
}

// What a plain page and a form leave on paper and on the screen: paper gets no white and
// no outline, a form's black frame only with layout option B, and the 3-D border its three
// edges everywhere.
TEST_F(BackDrawTest, PaperAndScreenPartsOfThePage)
{
    const COLORREF none = RGB(1, 2, 3), face = RGB(0xF0, 0xF0, 0xF0), black = RGB(0, 0, 0);
    struct Probe {
        CPoint pt;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        BOOL bForm, bOptionB, b3D, bPrinting;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"plain page on paper", FALSE, FALSE, FALSE, TRUE, {{{100, 100}, none}, {{0, 100}, none}}},
        {"plain page on screen", FALSE, FALSE, FALSE, FALSE, {{{100, 100}, RGB(255, 255, 255)}, {{0, 100}, black}}},
        {"form on paper", TRUE, FALSE, FALSE, TRUE, {{{0, 100}, none}, {{199, 100}, none}}},
        {"form on paper with option B", TRUE, TRUE, FALSE, TRUE, {{{0, 100}, black}, {{199, 100}, black}}},
        {"form on screen", TRUE, FALSE, FALSE, FALSE, {{{0, 100}, black}, {{203, 100}, none}}},
        {"3-D border on paper",
         TRUE,
         FALSE,
         TRUE,
         TRUE,
         {{{0, 0}, face},
          {{199, 199}, black},
          {{1, 1}, RGB(255, 255, 255)},
          {{198, 198}, RGB(0x69, 0x69, 0x69)},
          {{2, 2}, face},
          {{197, 197}, face}}},
    };
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->SetBrushType(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.SetLayoutOptionA(c.bForm);
        page.SetLayoutOptionB(c.bOptionB);
        form->m_b3DBorder = c.b3D;
        CImageDC dc(220, 220, 96, none);
        dc.m_bPrinting = c.bPrinting;
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 220, 220));
        for (const Probe& p : c.probes)
            EXPECT_EQ(dc.GetPixel(p.pt.x, p.pt.y), p.colour) << p.pt.x << "," << p.pt.y;
    }
}

// In form layout the margin rectangle lies the margins (points, truncated to logical units)
// inside the page, and 17 units lower below a title bar.
TEST_F(BackDrawTest, FormMarginRectangleStandsBelowTheTitleBar)
{
    page.SetLayoutOptionA(TRUE);
    form->m_bWithGrid = FALSE;
    form->m_bDesignMode = TRUE;
    form->m_bWithMargin = TRUE;  // 14 points each: 18.67 pixels at 96 dpi
    for (const BOOL bTitle : {FALSE, TRUE}) {
        SCOPED_TRACE(bTitle);
        form->m_bTitleBar = bTitle;
        CImageDC dc(200, 200);
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 200, 200));
        const auto blue = [&](int x0, int y0, int dx, int dy) {
            int n = 0;
            for (int i = 0; i < 100; ++i)
                n += dc.GetPixel(x0 + i * dx, y0 + i * dy) == RGB(0, 0, 255);
            return n;
        };
        const int top = bTitle ? 35 : 18;
        EXPECT_GT(blue(50, top, 1, 0), 0);
        EXPECT_EQ(blue(50, top - 1, 1, 0), 0);
        EXPECT_EQ(blue(50, top + 1, 1, 0), 0);
        EXPECT_GT(blue(18, 60, 0, 1), 0);
        EXPECT_EQ(blue(19, 60, 0, 1), 0);
    }
}


// A form's grid keeps within its grid rectangle: a grid step in from the sides and the bottom,
// and below the title bar by the first multiple of the step that is at least 21.
TEST_F(BackDrawTest, FormGridStaysInsideItsGridRectangle)
{
    page.SetLayoutOptionA(TRUE);
    form->m_bWithGrid = TRUE;
    form->m_bDesignMode = TRUE;
    form->m_bWithMargin = FALSE;
    struct Case {
        BOOL bTitle;
        double step;
        int nFirst, nLastX, nLastY;
    };
    const Case cases[] = {
        {TRUE, 8, 24, 184, 184},
        {TRUE, 25, 25, 150, 150},
        {FALSE, 8, 8, 184, 184},
    };
    const COLORREF red = RGB(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SCOPED_TRACE(c.bTitle);
        form->m_bTitleBar = c.bTitle;
        Grid(c.step, 1);
        const int s = static_cast<int>(c.step);
        const int nLeft = s;
        CImageDC dc(220, 220);
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 220, 220));
        EXPECT_EQ(dc.GetPixel(nLeft, c.nFirst), red);
        EXPECT_EQ(dc.GetPixel(c.nLastX, c.nLastY), red);
        EXPECT_NE(dc.GetPixel(nLeft, c.nFirst - s), red);
        EXPECT_NE(dc.GetPixel(nLeft - s, c.nFirst), red);
        EXPECT_NE(dc.GetPixel(c.nLastX + s, c.nLastY), red);
        EXPECT_NE(dc.GetPixel(c.nLastX, c.nLastY + s), red);
    }
}


// Crosses of six pixels a side, lines in the grid colour, and nothing for an unknown type.
TEST_F(BackDrawTest, EachLineTypeMarksItsPixels)
{
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    struct Probe {
        int x, y;
        COLORREF cr;
    };
    struct Case {
        int nType;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0, {{17, 20, red}, {22, 20, red}, {20, 17, red}, {20, 22, red}, {16, 20, white}, {23, 20, white}, {25, 25, white}}},
        {2, {{10, 5, red}, {0, 5, red}, {5, 10, red}, {15, 5, white}}},
        {4, {{10, 10, white}, {0, 0, white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        CImageDC dc(200, 200);
        Grid(10, c.nType);
        EXPECT_EQ(page.GetMasterShape()->DrawGrid(&dc, CRect(0, 0, 200, 200), CRect(0, 0, 200, 200)), 1);
        for (const Probe& p : c.probes)
            EXPECT_EQ(dc.GetPixel(p.x, p.y), p.cr) << p.x << "," << p.y;
    }
}

// Paper shows the grid when the page stores that it is printed, the screen in design mode.
TEST_F(BackDrawTest, GridOnPaperAndOnScreen)
{
    struct StoredPage : CFODataModel {
        using CFODataModel::m_nStoredOption;
    };
    form->m_bWithMargin = FALSE;
    form->m_bWithGrid = TRUE;
    Grid(10, 1);
    struct Case {
        BOOL bPrinting, bDesign;
        int nStored;
        bool bGrid;
    };
    const Case cases[] = {
        {FALSE, TRUE, 0, true},
        {FALSE, FALSE, 1, false},
        {TRUE, FALSE, 1, true},
        {TRUE, TRUE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bPrinting << c.bDesign << c.nStored);
        form->m_bDesignMode = c.bDesign;
        static_cast<StoredPage&>(page).m_nStoredOption = c.nStored;
        CImageDC dc(220, 220);
        dc.m_bPrinting = c.bPrinting;
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 220, 220));
        EXPECT_EQ(dc.GetPixel(50, 50) == RGB(255, 0, 0), c.bGrid);
    }
}

// A shape of the background band that counts its drawings.
class BackBandShape : public CFODrawShape {
public:
    explicit BackBandShape(const CRect& rc)
    {
        FOPPointList points;
        points.Add(rc.TopLeft());
        points.Add(CPoint(rc.right, rc.top));
        points.Add(rc.BottomRight());
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        UpdateBounds();
    }
    void OnDraw(CDC*) override { ++nDrawn; }
    int nDrawn = 0;
};

// The band's shapes draw where their grown rectangle meets the update area (edges count); paper
// leaves out print-protected ones, the screen those out of view unless the kit prints.
TEST_F(BackDrawTest, BandShapesDrawWhereTheyMeetAndMayShow)
{
    form->m_bWithMargin = FALSE;
    form->m_bWithGrid = FALSE;
    CFOBackShape& band = *page.GetMasterShape();
    auto* pShape = new BackBandShape(CRect(100, 100, 120, 120));
    band.AddShape(pShape);
    const int m = pShape->GetExtraMargin();
    struct Case {
        const char* name;
        CRect rcUpdate;
        BOOL bPrinting, bProtected, bInView, bKitPrinting;
        int nDrawn;
    };
    const Case cases[] = {
        {"meets at the edge", CRect(0, 0, 100 - m, 100 - m), FALSE, FALSE, TRUE, FALSE, 1},
        {"one short of the edge", CRect(0, 0, 99 - m, 99 - m), FALSE, FALSE, TRUE, FALSE, 0},
        {"protected on paper", CRect(0, 0, 200, 200), TRUE, TRUE, TRUE, FALSE, 0},
        {"protected on screen", CRect(0, 0, 200, 200), FALSE, TRUE, TRUE, FALSE, 1},
        {"out of view on screen", CRect(0, 0, 200, 200), FALSE, FALSE, FALSE, FALSE, 0},
        {"out of view while the kit prints", CRect(0, 0, 200, 200), FALSE, FALSE, FALSE, TRUE, 1},
        {"out of view on paper", CRect(0, 0, 200, 200), TRUE, FALSE, FALSE, FALSE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pShape->nDrawn = 0;
        pShape->SetPropBool(P_ID_PRINTPROTECT, c.bProtected);
        pShape->SetNewShape(c.bInView);
        pShape->SetModel(nullptr);
        CFOBandShape::SetKitPrinting(c.bKitPrinting);
        CImageDC dc(220, 220);
        dc.m_bPrinting = c.bPrinting;
        band.DrawBackground(&dc, c.rcUpdate);
        CFOBandShape::SetKitPrinting(FALSE);
        EXPECT_EQ(pShape->nDrawn, c.nDrawn);
        EXPECT_EQ(pShape->GetModel(), &page) << "the band's page given";
    }
}

// A band that records its hooks.
class HookBand : public CFOBackShape {
public:
    using CFOBackShape::CFOBackShape;
    void OnDrawBeforeShapes(CDC*) override { calls += "B"; }
    void OnDrawAfterShapes(CDC*) override { calls += "A"; }
    std::string calls;
};

TEST_F(BackDrawTest, DrawFillsShadowsAndCallsHooks)
{
    HookBand band(&page);
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->m_nBrushType = 0;
    CImageDC dc(260, 260, 96, RGB(1, 2, 3));
    band.Draw(&dc, CRect(0, 0, 260, 260));
    EXPECT_EQ(band.calls, "BA");
    EXPECT_EQ(dc.GetPixel(100, 100), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(203, 100), RGB(0xAB, 0xAB, 0xAB));  // right shadow strip
    EXPECT_EQ(dc.GetPixel(3, 203), RGB(1, 2, 3));            // the strip starts 6 in
    EXPECT_EQ(dc.GetPixel(0, 100), RGB(0, 0, 0));            // page outline

    // Nothing visible: the fill ends the pass before the hooks.
    band.calls.clear();
    CImageDC far(100, 100);
    band.DrawBackground(&far, CRect(500, 500, 600, 600));
    EXPECT_EQ(band.calls, "");
}

TEST_F(BackDrawTest, TitleBarGridOffsetIsTheFirstMultipleOfAtLeast21)
{
    struct Case {
        double step;
        int offset;
    };
    const Case cases[] = {{8, 24}, {25, 25}, {21, 21}, {7, 21}, {0, 21}};
    for (const Case& c : cases) {
        form->m_dGridY = c.step / 96.0;
        EXPECT_EQ(page.GetMasterShape()->GetTitleGridOffset(), c.offset) << c.step;
    }
}

TEST_F(BackDrawTest, DesignFrameHandlesAtCornersAndCentres)
{
    CImageDC dc(120, 120);
    form->m_bDesignMode = FALSE;
    EXPECT_FALSE(page.GetMasterShape()->DrawDesignFrame(&dc, CRect(20, 20, 100, 100)));
    EXPECT_EQ(dc.GetPixel(14, 14), RGB(255, 255, 255));
    form->m_bDesignMode = TRUE;
    ASSERT_TRUE(page.GetMasterShape()->DrawDesignFrame(&dc, CRect(20, 20, 100, 100)));
    const COLORREF navy = 0x800000;
    // D = (18, 18, 102, 102), E = (14, 14, 106, 106).
    EXPECT_EQ(dc.GetPixel(14, 14), navy);    // corner handle
    EXPECT_EQ(dc.GetPixel(60, 14), navy);    // top centre handle
    EXPECT_EQ(dc.GetPixel(14, 60), navy);    // left centre handle
    EXPECT_EQ(dc.GetPixel(40, 14), RGB(255, 255, 255));  // cleared between handles
    EXPECT_EQ(dc.GetPixel(60, 60), RGB(255, 255, 255));  // inside untouched
}

// The page's pass draws the design frame around the form only on screen, in form layout with
// layout option B, while the form is selected.
TEST_F(BackDrawTest, DesignFrameOnlyAroundASelectedFormOnScreen)
{
    page.SetCanvasOrigin(20, 20);  // the frame's corner handle at (14, 14)
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->m_bDesignMode = TRUE;
    struct Case {
        const char* name;
        int bSelected, bForm, nOptionB, bPrinting;
        bool bFrame;
    };
    const Case cases[] = {
        {"selected form on screen", 1, TRUE, 1, FALSE, true},
        {"not selected", 0, TRUE, 1, FALSE, false},
        {"no form layout", 1, FALSE, 1, FALSE, false},
        {"option B off", 1, TRUE, 0, FALSE, false},
        {"on paper", 1, TRUE, 1, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.SetFormSelected(c.bSelected);
        page.SetLayoutOptionA(c.bForm);
        page.SetLayoutOptionB(c.nOptionB);
        CImageDC dc(240, 240);
        dc.m_bPrinting = c.bPrinting;
        page.GetMasterShape()->DrawPage(&dc, CRect(0, 0, 240, 240));
        EXPECT_EQ(dc.GetPixel(14, 14) == 0x800000, c.bFrame);
    }
}

TEST_F(BackDrawTest, GradientBrushTypeFillsTheWholeExtent)
{
    HookBand band(&page);
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->m_nBrushType = 42;
    form->m_crBackColor = RGB(0, 0, 255);
    form->m_crPatternColor = RGB(0, 0, 255);
    CImageDC dc(260, 260, 96, RGB(1, 2, 3));
    band.DrawBackground(&dc, CRect(0, 0, 10, 10));
    EXPECT_EQ(dc.GetPixel(150, 150), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(230, 230), RGB(1, 2, 3));
    EXPECT_EQ(band.calls, "BA");
}

// Gradient, texture and preset brush types fill the whole extent, whatever the update area,
// with the kind their number selects, and nothing beyond the extent.
TEST_F(BackDrawTest, GradientTextureAndPresetTypesFillTheExtentWithTheirKind)
{
    const COLORREF cr1 = RGB(200, 30, 40), cr2 = RGB(10, 220, 90), none = RGB(1, 2, 3);
    form->m_bWithGrid = FALSE;
    form->SetBackColor(cr1);
    form->m_crPatternColor = cr2;
    const CRect c(0, 0, 200, 200);
    struct Case {
        int nType;
        std::function<void(CDC&)> fill;
    };
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    ASSERT_NE(pProxy, nullptr);
    const Case cases[] = {
        {50, [&](CDC& dc) { FODrawGradientRect(&dc, c, cr1, cr2, 8, nullptr); }},
        {70, [&](CDC& dc) { pProxy->FillTextureRect(&dc, c, TRUE, 8, nullptr); }},
        {95, [&](CDC& dc) { pProxy->FillPresetGradientRect(&dc, c, 1, 3, cr1, cr2, TRUE, nullptr, nullptr); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nType);
        form->SetBrushType(k.nType);
        CImageDC drawn(240, 240, 96, none), expected(240, 240, 96, none);
        page.GetMasterShape()->DrawBackground(&drawn, CRect(0, 0, 10, 10));
        k.fill(expected);
        int differ = 0, outside = 0;
        for (int y = 0; y < 240; y += 3)
            for (int x = 0; x < 240; x += 3) {
                if (c.PtInRect(CPoint(x, y)))
                    differ += drawn.GetPixel(x, y) != expected.GetPixel(x, y);
                else
                    outside += drawn.GetPixel(x, y) != none;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(outside, 0);
    }
}

// A band that lists the caption buttons it draws ("c", "x", "n", "h"; "-" marks inactive).
class ButtonBand : public CFOBackShape {
public:
    using CFOBackShape::CFOBackShape;
    void DrawCaptionButton(CDC*, const CRect& rect, int nKind, BOOL bInactive) override
    {
        buttons += "cxnh"[nKind];
        if (bInactive)
            buttons += '-';
        lefts.push_back(rect.left);
    }
    std::string buttons;
    std::vector<int> lefts;
};

TEST_F(BackDrawTest, CaptionButtonsFollowTheSwitches)
{
    struct Case {
        BOOL close, min, max, help;
        const char* expected;
    };
    const Case cases[] = {
        {FALSE, TRUE, TRUE, TRUE, ""},
        {TRUE, TRUE, FALSE, FALSE, "cx-n"},
        {TRUE, FALSE, FALSE, TRUE, "ch"},
        {TRUE, TRUE, TRUE, TRUE, "cxn"},
    };
    for (const Case& c : cases) {
        ButtonBand band(&page);
        form->m_bCloseButton = c.close;
        form->m_bMinButton = c.min;
        form->m_bMaxButton = c.max;
        form->m_bHelpButton = c.help;
        CImageDC dc(200, 40);
        band.DrawCaptionButtons(&dc, CRect(0, 0, 200, 19));
        EXPECT_EQ(band.buttons, c.expected);
        if (std::string(c.expected) == "cxn") {
            EXPECT_EQ(band.lefts, (std::vector<int>{182, 164, 148}));
        }
    }
}



// A hatch fills the update area with the pattern colour over the back colour, on screen with
// the form brush and on paper through a bitmap, and nothing beyond the update area.
TEST_F(BackDrawTest, HatchFillsTheUpdateAreaOnScreenAndPaper)
{
    const COLORREF back = RGB(200, 0, 0), pattern = RGB(0, 0, 200), none = RGB(1, 2, 3);
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->SetBrushType(5);
    form->SetBackColor(back);
    form->m_crPatternColor = pattern;
    for (const BOOL bPrinting : {FALSE, TRUE}) {
        SCOPED_TRACE(bPrinting);
        CImageDC dc(240, 240, 96, none);
        dc.m_bPrinting = bPrinting;
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 100, 100));
        int nBack = 0, nPattern = 0, nNone = 0;
        for (int y = 1; y < 99; ++y)
            for (int x = 1; x < 99; ++x) {
                const COLORREF cr = dc.GetPixel(x, y);
                nBack += cr == back;
                nPattern += cr == pattern;
                nNone += cr == none;
            }
        EXPECT_GT(nPattern, 0);
        EXPECT_GT(nBack, nPattern);  // thin hatch lines over the back colour
        EXPECT_EQ(nNone, 0);
        EXPECT_EQ(dc.GetPixel(150, 150), none);
    }
}

// A form's title bar: the inactive-caption bar inside the frame, the caption in the font
// colour (20 further right after the icon) and the button-face line below the bar.
TEST_F(BackDrawTest, TitleBarCaptionIconAndLine)
{
    const COLORREF bar = RGB(0xBF, 0xCD, 0xDB), text = RGB(255, 0, 0);
    page.SetLayoutOptionA(TRUE);
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->m_bTitleBar = TRUE;
    form->m_strCaption = u"WWWWWW";
    form->m_crFontColor = text;
    auto firstTextColumn = [&](CImageDC& dc) {
        for (int x = 1; x < 120; ++x)
            for (int y = 1; y < 19; ++y)
                if (dc.GetPixel(x, y) == text)
                    return x;
        return -1;
    };
    int nPlain = -1;
    for (const BOOL bIcon : {FALSE, TRUE}) {
        SCOPED_TRACE(bIcon);
        form->m_bIcon = bIcon;
        CImageDC dc(240, 240, 96, RGB(1, 2, 3));
        page.GetMasterShape()->Draw(&dc, CRect(0, 0, 240, 240));
        EXPECT_EQ(dc.GetPixel(150, 1), bar);
        EXPECT_EQ(dc.GetPixel(150, 18), bar);
        EXPECT_NE(dc.GetPixel(150, 19), bar);
        EXPECT_EQ(dc.GetPixel(150, 20), RGB(0xF0, 0xF0, 0xF0));
        const int nFirst = firstTextColumn(dc);
        ASSERT_GT(nFirst, 0);
        if (!bIcon)
            nPlain = nFirst;
        else
            EXPECT_EQ(nFirst - nPlain, 20);
    }
}

// In page layout the white sheet and its shadow stand around the page grown by the
// printable offsets.
TEST_F(BackDrawTest, SheetAndShadowAroundThePrintableOffsets)
{
    struct OffsetPage : CFODataModel {
        using CFODataModel::m_rcPrintOffsets;
    };
    OffsetPage& p = static_cast<OffsetPage&>(page);
    page.SetCanvasOrigin(20, 20);
    p.m_rcPrintOffsets = FOPRect(10, 10, 10, 10);
    page.SetPageLayoutMode(1);
    page.SetPagesAcross(1);
    page.SetPagesDown(1);
    form->m_bWithGrid = FALSE;
    form->m_bWithMargin = FALSE;
    form->SetBrushType(1);
    form->SetBackColor(RGB(10, 200, 10));
    CImageDC dc(300, 300, 96, RGB(1, 2, 3));
    page.GetMasterShape()->Draw(&dc, CRect(0, 0, 300, 300));
    const CRect c = page.GetExtentRect();
    const COLORREF shadow = RGB(0xAB, 0xAB, 0xAB);
    EXPECT_EQ(dc.GetPixel(c.left - 5, c.top + 50), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(c.left + 50, c.top - 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(c.right + 13, c.top + 50), shadow);
    EXPECT_EQ(dc.GetPixel(c.left + 50, c.bottom + 13), shadow);
    EXPECT_EQ(dc.GetPixel(c.left + 50, c.top + 50), RGB(10, 200, 10));
}

}  // namespace
