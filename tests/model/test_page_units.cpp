/*
 * Converts lengths between measuring units, logical units and pixels on a page, under several map
 * modes and zooms, with the screen fixed at 96 pixels per inch. The fixture sets that resolution
 * and supplies a page which also records the ids of changed form properties. Tests convert a
 * value, often back again, and compare; the one on grid and margins looks at the pixel values and
 * the recorded ids.
 */
#include "geometry/founits.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page_test_support.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingUnitsPage : public CFODataModel {
public:
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties*) override { changed.push_back(*pnPropId); }
    std::vector<int> changed;
};

class PageUnitsTest : public ::testing::Test {
protected:
    // Every row reads 96 by 96 pixels per inch, and the source found is put back.
    const ScopedRestore<FOScreenResolutionSource> m_resolution{FOSetScreenResolutionSource, [](int& x, int& y) {
        x = 96;
        y = 96;
    }};
    // Declared after m_resolution, so the page is built with the fixed resolution in place and
    // destroyed before the old source returns.
    RecordingUnitsPage page;
};

TEST_F(PageUnitsTest, InchAtDefaultsAndAtZoom)
{
    double d = 1.0;
    page.UnitToLogical(FO_UNIT_INCH, d, 0);
    EXPECT_DOUBLE_EQ(d, 96.0);
    d = 96.0;
    page.LogicalToUnit(FO_UNIT_INCH, d, 0);
    EXPECT_DOUBLE_EQ(d, 1.0);

    // The last argument of 1 brings the zoom in: at 2/1 an inch is 96 / 2 = 48 logical units. The
    // unzoomed pair ignores the zoom and gives 96 again.
    page.SetZoom(FOFraction(2, 1));
    d = 1.0;
    page.UnitToLogical(FO_UNIT_INCH, d, 1);
    EXPECT_DOUBLE_EQ(d, 48.0);
    d = 48.0;
    page.LogicalToUnit(FO_UNIT_INCH, d, 1);
    EXPECT_DOUBLE_EQ(d, 1.0);
    d = 1.0;
    page.UnitToLogicalUnzoomed(FO_UNIT_INCH, d, 0);
    EXPECT_DOUBLE_EQ(d, 96.0);
    page.LogicalToUnitUnzoomed(FO_UNIT_INCH, d, 0);
    EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST_F(PageUnitsTest, MappingModesScaleLogicalUnits)
{
    struct Case {
        int mode;
        int unit;
        double in;
        double expected;
    };
    // The long decimals are the float values of 0.1, 0.01 and 0.001. Their inverse is not round:
    // mode 3 gives about 100.000002, which the tolerance of 1e-6 tells from 100.
    const Case cases[] = {
        {2, FO_UNIT_MILLIMETER, 1.0, 1.0 / 0.10000000149011612},
        {3, FO_UNIT_MILLIMETER, 1.0, 1.0 / 0.009999999776482582},
        {4, FO_UNIT_INCH, 1.0, 1.0 / 0.009999999776482582},
        {5, FO_UNIT_INCH, 1.0, 1.0 / 0.0010000000474974513},
        {6, FO_UNIT_INCH, 1.0, 1440.0},
        {7, FO_UNIT_INCH, 1.0, 96.0},
        {1, FO_UNIT_INCH, 1.0, 96.0},
    };
    for (const Case& c : cases) {
        page.SetMapMode(c.mode);
        double d = c.in;
        page.UnitToLogical(c.unit, d, 0);
        EXPECT_NEAR(d, c.expected, 1e-6) << "mode " << c.mode;
    }
}

TEST_F(PageUnitsTest, ZoomTruncatesAndOverflowGivesZero)
{
    page.SetZoom(FOFraction(1, 3));
    CPoint pt(10, -10);
    page.ZoomPoint(pt);
    EXPECT_EQ(pt, CPoint(3, -3));
    CRect rc(0, 5, 9, 10);
    page.ZoomRect(rc);
    EXPECT_EQ(rc, CRect(0, 1, 3, 3));

    // 5000 * 1000000 does not fit an int, so that side becomes 0; the other side is scaled as
    // usual.
    page.SetZoom(FOFraction(1000000, 1));
    CSize sz(5000, 2);
    page.ZoomSize(sz);
    EXPECT_EQ(sz, CSize(0, 2000000));
}

TEST_F(PageUnitsTest, UnitsToPointRoundsHalvesAwayFromZero)
{
    CPoint pt;
    page.UnitsToPoint(pt, 2.5 / 96.0, -2.5 / 96.0);
    EXPECT_EQ(pt, CPoint(3, -3));
    CRect rc;
    // The arguments are left, top, width and height: the right edge is 96 + 96 = 192.
    page.UnitsToRect(rc, 1.0, 0.5, 1.0, 0.5);
    EXPECT_EQ(rc, CRect(96, 48, 192, 96));
    double x = 0, y = 0;
    page.PointToUnits(CPoint(48, 192), x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 2.0);
}

TEST_F(PageUnitsTest, BaseUnitUnchangedInMode8AndConvertedOtherwise)
{
    int n = 72;
    page.ConvertFromBaseUnit(n);
    EXPECT_EQ(n, 72);
    // The base unit is 1/72 inch: 72 of them are one inch, or 1440 in mode 6.
    page.SetMapMode(6);
    page.ConvertFromBaseUnit(n);
    EXPECT_EQ(n, 1440);
}

TEST_F(PageUnitsTest, ShapeSizeAndHandlePointInUnits)
{
    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 96, 48));
    page.SetMeasureUnitValue(FO_UNIT_INCH);
    double w = 0, h = 0;
    page.GetShapeSizeInUnits(&shape, w, h);
    EXPECT_DOUBLE_EQ(w, 1.0);
    EXPECT_DOUBLE_EQ(h, 0.5);
    double x = 0, y = 0;
    page.GetShapePointInUnits(&shape, x, y, 4);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 0.5);
    // An index past the shape's points gives the centre instead, (48, 24) in pixels.
    page.GetShapePointInUnits(&shape, x, y, 99);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.25);
}

TEST_F(PageUnitsTest, GridAndMarginsAreStoredAndAnnounced)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(pForm, nullptr);
    page.changed.clear();
    page.SetGridSize(0.25, 0.5);
    EXPECT_DOUBLE_EQ(page.GetGridX(), 0.25);
    EXPECT_DOUBLE_EQ(page.GetGridY(), 0.5);
    EXPECT_EQ(page.GetGridXInPixels(), 24);
    EXPECT_EQ(page.GetGridYInPixels(), 48);
    EXPECT_EQ(page.changed, (std::vector<int>{P_ID_FORM_GRID_X, P_ID_FORM_GRID_Y}));

    page.changed.clear();
    page.SetMarginsFromUnits(0.5, 0.25, 1.0, 0.125);
    EXPECT_EQ(pForm->m_nMarginStartX, 48);
    EXPECT_EQ(pForm->m_nMarginStartY, 24);
    EXPECT_EQ(pForm->m_nMarginEndX, 96);
    EXPECT_EQ(pForm->m_nMarginEndY, 12);
    EXPECT_EQ(page.changed.size(), 4u);
}

TEST_F(PageUnitsTest, CanvasSizeInUnitsAndMillimetres)
{
    page.SetCanvasSizeInUnits(2.0, 3.0);
    EXPECT_DOUBLE_EQ(page.GetCanvasWidth(), 192.0);
    EXPECT_DOUBLE_EQ(page.GetCanvasHeight(), 288.0);
    // 25.4f is not exactly 25.4, yet the width must come to 96 within a few last bits, so the
    // float's error must not reach the result.
    page.SetCanvasSizeInMillimetres(25.4f, 50.8f);
    EXPECT_DOUBLE_EQ(page.GetCanvasWidth(), 96.0);
    EXPECT_DOUBLE_EQ(page.GetCanvasHeight(), 192.0);
}

}  // namespace
