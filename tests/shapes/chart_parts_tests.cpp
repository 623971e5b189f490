// The chart's axes, bar layout, text parts, clipping and smoothing, legend, markers and the
// assembly of axes in the plot group.
#include "chart/fopchartaxis.h"
#include "chart/fopchartclip.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "dc.h"
#include "figures/forectshape.h"
#include "lines/foellipsearcs.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "shape/fostoredrange.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The shapes are counted by reference, so the deleter gives one reference back instead of
// deleting. A smart pointer of the types below therefore stands for one reference, and the shape
// lives on while a list or another holder still has its own.
struct PartReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using PartChartPtr = std::unique_ptr<CFOPChartShape, PartReleaser>;
using PartShapePtr = std::unique_ptr<CFODrawShape, PartReleaser>;

PartChartPtr MakePartChart(CFOPChartData* pData = nullptr, int nKind = 3)
{
    auto* p = new CFOPChartShape;
    // A shape made with new gets its first reference here, and PartReleaser gives that one back.
    // Shapes returned by the chart's own builders, such as BuildLegend or CreateMarker, already
    // carry a reference for the caller; an AddRef on those would leak them.
    p->AddRef();
    PartChartPtr chart(p);
    // The tests hand over a freshly made object and leave its lifetime to the chart. Without one
    // the chart makes its own default data.
    if (pData)
        chart->SetChartData(pData, TRUE, TRUE);
    else
        chart->CreateDefaultData(TRUE);
    chart->SetChartKind(nKind);
    return chart;
}

// One series of the given values.
CFOPChartData* OneSeriesData(const std::vector<double>& values)
{
    auto* pData = new CFOPChartData(1, static_cast<int>(values.size()));
    for (std::size_t c = 0; c < values.size(); ++c)
        pData->ValueAt(0, static_cast<int>(c)) = values[c];
    return pData;
}

CFOPChartData* NamedSeriesData(int nSeries, int nCategories)
{
    // The cell value is 1 + s + c, so the series differ in each category: series 2 starts at 3 and
    // reaches 6 in category 3. The names S0, C0 and so on let a test tell which series or category
    // a part came from.
    auto* pData = new CFOPChartData(nSeries, nCategories);
    for (int s = 0; s < nSeries; ++s) {
        pData->SeriesLabels[s] = CString(std::string("S") + std::to_string(s));
        for (int c = 0; c < nCategories; ++c)
            pData->ValueAt(s, c) = 1 + s + c;
    }
    for (int c = 0; c < nCategories; ++c)
        pData->CategoryLabels[c] = CString(std::string("C") + std::to_string(c));
    return pData;
}

// The chart's value axis laid out in the rectangle and scaled.
FOPChartAxis& ScaledPartAxis(CFOPChartShape& chart, const CRect& rc, int nLog = 0)
{
    FOPChartAxis& y = *chart.GetAxis(2);
    y.m_logScale = nLog;
    // ComputeScale chooses its units by how many labels fit along the axis, so the layout and the
    // rectangle must be set before it. The logarithm flag is set first for the same reason: it
    // changes the range that comes out.
    y.SetLayout(rc, FALSE, 0, FALSE, FALSE, TRUE);
    y.SetAxisRect(rc);
    y.ComputeScale();
    return y;
}

std::vector<CFODrawShape*> PartListOf(CFOCompList* pList)
{
    // GetNext returns the element at the position and moves the position on, which is why the loop
    // has no step of its own. The result is a plain copy of pointers without references: it is
    // valid while the shapes in the list live, and it does not follow later changes of that list.
    std::vector<CFODrawShape*> out;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        out.push_back(pList->GetNext(pos));
    return out;
}

CFOCompositeShape* PlotGroupOf(CFOPChartShape& chart)
{
    // The plot is the last child the chart builds, after the frame and whichever of title and
    // legend are shown, so RebuildParts has to run first. A failed check here does not stop the
    // test, and a null result then reaches the caller.
    auto* pPlot = dynamic_cast<CFOCompositeShape*>(chart.GetChildAt(chart.GetChildCount() - 1));
    EXPECT_TRUE(pPlot && pPlot->GetShapeType() == 13);
    return pPlot;
}

std::vector<POINT> PartPointsOf(CFODrawShape* p)
{
    return std::vector<POINT>(p->GetPointArray(), p->GetPointArray() + p->GetPointCount());
}

std::vector<POINT> PartPointsOf(const FOPSimplePolygon& poly)
{
    std::vector<POINT> out;
    for (LONG i = 0; i < poly.GetPointCount(); ++i)
        out.push_back(poly.GetPoint(i));
    return out;
}

// Runs the check script of the curves on the file; its report and exit status.
std::pair<int, std::string> RunChartCurveCheck(const std::string& strMode, const std::string& strPath)
{
    // The quotes keep paths with spaces in one argument. Joining the error output to the normal
    // output puts a Python traceback into the report, which the tests print when the check fails.
    const std::string cmd = "/usr/bin/python3 '" + std::string(QV_SOURCE_DIR) +
                            "/tests/shapes/scripts/chart_curves.py' " + strMode + " '" + strPath + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return {-1, "no pipe"};
    std::string report;
    char buf[512];
    // Reading goes on until the script closes its end of the pipe, so the report is complete
    // before pclose waits for the exit. The status is 0 for a script that ends with exit code 0,
    // and -1 is returned when no pipe could be opened.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        report.append(buf, n);
    return {::pclose(pipe), report};
}

std::string ChartCurveFile(const char* pszName)
{
    // The process id keeps test processes that run side by side from writing into each other's
    // file. The tests remove the file at their end.
    return std::string(::testing::TempDir()) + pszName + std::to_string(::getpid()) + ".txt";
}

}  // namespace

// ---- Scale

TEST(ChartAxisScale, DefaultDataOnA400HighPlot)
{
    PartChartPtr chart = MakePartChart();
    FOPChartAxis& y = ScaledPartAxis(*chart, CRect(0, 50, 399, 449));
    EXPECT_DOUBLE_EQ(y.m_min, 0.0);
    EXPECT_DOUBLE_EQ(y.m_max, 10.0);
    EXPECT_DOUBLE_EQ(y.m_majorUnit, 1.0);
    EXPECT_DOUBLE_EQ(y.m_crossAt, 0.0);
    // Labels fitting 10 times into the length take the unit before the density limit down to
    // 0.5, and the minor unit with it.
    const int nFit = static_cast<int>(400 / (CFOPChartShape::MeasureText(CString(u"10")).cy * 2.5));
    EXPECT_DOUBLE_EQ(y.m_minorUnit, nFit >= 10 ? 0.25 : 0.5) << nFit;
    // The axis is shortened until nine labels fit instead of ten or more: with nFit 10 the height
    // is 400 * 9 / 10 = 360. The finer minor unit must then be gone, while the major unit stays at
    // 1.
    FOPChartAxis& shorter = ScaledPartAxis(*chart, CRect(0, 50, 399, 50 + 400 * 9 / nFit - 1));
    EXPECT_DOUBLE_EQ(shorter.m_minorUnit, 0.5);
    EXPECT_DOUBLE_EQ(shorter.m_majorUnit, 1.0);
    // Both names, shorter and y, refer to the same axis of the chart, so the full rectangle has to
    // be put back before the coordinates are checked.
    y.SetLayout(CRect(0, 50, 399, 449), FALSE, 0, FALSE, FALSE, TRUE);
    y.SetAxisRect(CRect(0, 50, 399, 449));
    // The range 0 to 10 spreads over 400 units, counted up from the bottom: 5 lies at 449 - 200 =
    // 249, and 10 at 49, one unit above the top row 50. The marker of an empty cell falls on the
    // position of 0.
    EXPECT_EQ(y.ValueToCoord(0.0), 449);
    EXPECT_EQ(y.ValueToCoord(5.0), 249);
    EXPECT_EQ(y.ValueToCoord(10.0), 49);
    EXPECT_EQ(y.ValueToCoord(CFOPChartData::kEmptyValue), 449);
}

TEST(ChartAxisScale, RangesOfTheData)
{
    struct Case {
        std::vector<double> values;
        int nLog;
        double dMin, dMax, dMajor;  // dMajor < 0: any positive unit
    };
    // A logarithmic range widens to whole powers of ten, so 3 to 4200 becomes 1 to 10000, and a
    // smallest positive value of 30 starts the range at 10. The linear rows here keep the ends of
    // their data.
    const Case cases[] = {
        {{3.0, 4200.0}, 1, 1.0, 10000.0, 5.0},
        // A value of 0 or below before the positive ones does not lower the minimum.
        {{-5.0, 30.0, 4200.0}, 1, 10.0, 10000.0, 5.0},
        {{0.0, 5.0}, 0, 0.0, 5.0, -1.0},
        {{0.0, 2.0, 7.0}, 0, 0.0, 7.0, -1.0},
        {{-4.0, 3.0}, 0, -4.0, 3.0, -1.0},
        {{0.0, 3e10}, 0, 0.0, 3e10, 3e9},
    };
    for (const Case& c : cases) {
        PartChartPtr chart = MakePartChart(OneSeriesData(c.values));
        FOPChartAxis& y = ScaledPartAxis(*chart, CRect(0, 0, 399, 399), c.nLog);
        EXPECT_DOUBLE_EQ(y.m_min, c.dMin) << c.values.front() << " " << c.values.back();
        EXPECT_DOUBLE_EQ(y.m_max, c.dMax) << c.values.front() << " " << c.values.back();
        if (c.dMajor > 0)
            EXPECT_DOUBLE_EQ(y.m_majorUnit, c.dMajor) << c.values.front() << " " << c.values.back();
        else
            EXPECT_GT(y.m_majorUnit, 0.0) << c.values.front() << " " << c.values.back();
        // The ticks of a usable unit: labels at every major value.
        auto* pGroup = new CFOCompositeShape;
        pGroup->AddRef();
        // The axis writes its labels into a list it merely borrows. The pointer is set back to
        // null before the group is released; otherwise the axis would go on pointing at a list
        // that no longer exists.
        y.m_labelList = pGroup->GetChildren();
        y.BuildTicks();
        int nLabels = 0;
        for (CFODrawShape* p : PartListOf(pGroup->GetChildren()))
            nLabels += p->GetShapeType() == 1;
        if (!c.nLog) {
            // There is a label at both ends, hence the + 1: 0 to 3e10 by 3e9 gives 11. The 1e-9
            // keeps a quotient that falls a hair short of a whole number from losing a step.
            // Logarithmic axes are left out, as their labels do not stand at even differences.
            EXPECT_EQ(nLabels, static_cast<int>(std::floor((y.m_max - y.m_min) / y.m_majorUnit + 1e-9)) + 1);
        }
        y.m_labelList = nullptr;
        pGroup->Release();
    }
}

// A value label shows the places its major unit needs: the ticks of a scale from 0.2 to 0.7 read as
// their values, each different, and a whole unit shows whole numbers.
TEST(ChartAxisScale, ValueLabelsShowThePlacesOfTheirUnit)
{
    const struct {
        std::vector<double> values;
        bool bWhole;
    } cases[] = {{{0.2, 0.45, 0.7}, false}, {{0.0, 0.013, 0.05}, false}, {{-0.35, 0.4}, false}, {{0.0, 7.0}, false}, {{0.0, 70.0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.back());
        PartChartPtr chart = MakePartChart(OneSeriesData(c.values));
        FOPChartAxis& y = ScaledPartAxis(*chart, CRect(0, 0, 399, 399));
        auto* pGroup = new CFOCompositeShape;
        pGroup->AddRef();
        y.m_labelList = pGroup->GetChildren();
        y.BuildTicks();
        std::vector<double> shown;
        for (CFODrawShape* p : PartListOf(pGroup->GetChildren()))
            if (p->GetShapeType() == 1) {
                // The text is read back as a number, so a label cut to too few places shows up as
                // a difference from minimum + i * unit. A decimal point is expected where the unit
                // has a fraction: 0 to 70 reads in whole numbers, 0 to 7 does not.
                const std::string text = p->GetCaptionText().ToUtf8();
                EXPECT_EQ(text.find('.') == std::string::npos, c.bWhole) << text;
                EXPECT_NE(text, "-0") << "a zero reads without its sign";
                shown.push_back(std::stod(text));
            }
        ASSERT_GE(shown.size(), 2u);
        std::sort(shown.begin(), shown.end());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], y.m_min + static_cast<double>(i) * y.m_majorUnit, 1e-9) << i;
        y.m_labelList = nullptr;
        pGroup->Release();
    }
    const struct {
        double dUnit;
        int nPlaces;
    } units[] = {{10.0, 0}, {1.0, 0}, {1.25, 2}, {2.5, 1}, {0.1, 1}, {0.05, 2}, {1e-9, 6}, {0.0, 0}, {-0.5, 0}};
    // The number of places is the smallest that shows the unit exactly, up to six: 1.25 needs 2,
    // 2.5 needs 1, and 1e-9 stops at 6. A unit of 0 or below gives no places.
    for (const auto& u : units)
        EXPECT_EQ(FOPChartAxis::UnitDecimals(u.dUnit), u.nPlaces) << u.dUnit;
    // Rounded to one place the value is zero, which plain number formatting would show as -0.0;
    // the sign has to go.
    EXPECT_EQ(FOPChartAxis::FormatValue(-1e-17, FALSE, 1), CString(u"0.0"));
}

TEST(ChartAxisScale, AnAxisWithoutValuesIsAllZeroAndBuildsNothing)
{
    const double e = CFOPChartData::kEmptyValue;
    PartChartPtr chart = MakePartChart(OneSeriesData({e, e, e}));
    FOPChartAxis& y = ScaledPartAxis(*chart, CRect(0, 0, 399, 399));
    for (double d : {y.m_min, y.m_max, y.m_majorUnit, y.m_minorUnit, y.m_crossAt})
        EXPECT_EQ(d, 0.0);
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    // One list serves both the labels and the major grid lines, so the single count of 0 below
    // covers both. With nothing but empty cells there is no range and the unit is 0, a step by
    // which a loop over the ticks would not advance.
    y.m_labelList = y.m_majorGridList = pGroup->GetChildren();
    y.BuildTicks();
    EXPECT_EQ(pGroup->GetChildCount(), 0);
    y.m_labelList = y.m_majorGridList = nullptr;
    pGroup->Release();
}

TEST(ChartAxisScale, StackedAndPercentRanges)
{
    auto* pData = new CFOPChartData(2, 2);
    pData->ValueAt(0, 0) = 30;
    pData->ValueAt(1, 0) = -10;
    pData->ValueAt(0, 1) = 50;
    pData->ValueAt(1, 1) = 40;
    PartChartPtr chart = MakePartChart(pData);
    FOPChartAxis& y = *chart->GetAxis(2);
    y.SetLayout(CRect(0, 0, 399, 399), FALSE, 1, FALSE, FALSE, TRUE);
    EXPECT_TRUE(y.ComputeDataRange());
    // Positive and negative values of a category pile up apart: category 0 gives 30 above and 10
    // below, category 1 gives 50 + 40 = 90. Adding with signs would turn category 0 into 20 and
    // lose the -10.
    EXPECT_DOUBLE_EQ(y.m_min, -10.0);
    EXPECT_DOUBLE_EQ(y.m_max, 90.0);
    y.SetLayout(CRect(0, 0, 399, 399), FALSE, 2, FALSE, FALSE, TRUE);
    y.ComputeDataRange();
    EXPECT_DOUBLE_EQ(y.m_min, -10.0);
    EXPECT_DOUBLE_EQ(y.m_max, 90.0);
    y.SetLayout(CRect(0, 0, 399, 399), FALSE, 1, TRUE, FALSE, TRUE);
    y.ComputeDataRange();
    EXPECT_DOUBLE_EQ(y.m_min, 0.0);
    EXPECT_DOUBLE_EQ(y.m_max, 100.0);
    // The share uses absolute values, 10 of 30 + 10 in category 0, so a negative cell gets a
    // positive percentage and the percent range can start at 0.
    EXPECT_DOUBLE_EQ(y.PercentOf(-10, 0, 1), 25.0);
    // The sum is kept between calls: the second call adds its 3 to the 2 of the first.
    EXPECT_EQ(y.AccumulateStack(2.0, 1, 2), 2.0);
    EXPECT_EQ(y.AccumulateStack(3.0, 1, 2), 5.0);
}

TEST(ChartAxisScale, LinePositionAndCrossLines)
{
    PartChartPtr chart = MakePartChart();
    FOPChartAxis& y = *chart->GetAxis(2);
    FOPChartAxis& x = *chart->GetAxis(1);
    const CRect rc(20, 30, 219, 129);
    for (FOPChartAxis* a : {&x, &y}) {
        a->SetLayout(rc, FALSE, 0, FALSE, FALSE, TRUE);
        a->SetAxisRect(rc);
    }
    EXPECT_EQ(y.m_lineCoord, 20);
    EXPECT_EQ(x.m_lineCoord, 129);
    EXPECT_EQ(y.Length(), 100);
    EXPECT_EQ(x.Length(), 200);
    // A position of -2 sends the line to the far edge of the plot and marks it as standing on the
    // opposite side. PlaceAt then takes a coordinate instead, clears that mark and notes that the
    // position is fixed.
    y.SetLinePosition(-2);
    EXPECT_EQ(y.m_lineCoord, 219);
    EXPECT_TRUE(y.m_oppositeSide);
    y.PlaceAt(60, FALSE, FALSE);
    EXPECT_FALSE(y.m_oppositeSide);
    EXPECT_EQ(y.m_lineCoord, 60);
    EXPECT_TRUE(y.m_hasFixedPosition);
    POINT pts[2];
    // The line crosses the plot at coordinate 77, at right angles to the axis. For the value axis
    // it begins at 16, four units outside the left edge; for the category axis it runs from the
    // bottom edge to the top without such an extension.
    y.CrossLine(77, pts);
    EXPECT_TRUE(pts[0] == (POINT{16, 77}) && pts[1] == (POINT{219, 77}));
    x.CrossLine(77, pts);
    EXPECT_TRUE(pts[0] == (POINT{77, 129}) && pts[1] == (POINT{77, 30}));
    // Values are rounded, not cut: 7.6 reads as 8 in the key box test further down, while the half
    // in 2.5 goes down to the even 2. The percent form has two places.
    EXPECT_EQ(FOPChartAxis::FormatValue(2.5, FALSE), CString(u"2"));
    EXPECT_EQ(FOPChartAxis::FormatValue(12.345, TRUE), CString(u"12.35%"));
}

TEST(ChartAxisScale, CategoryLabelsBetweenOrOnTheTicks)
{
    PartChartPtr chart = MakePartChart(NamedSeriesData(1, 4));
    FOPChartAxis& x = *chart->GetAxis(1);
    const CRect rc(0, 0, 399, 99);
    x.SetLayout(rc, FALSE, 0, FALSE, FALSE, TRUE);
    x.SetAxisRect(rc);
    x.m_isCategoryAxis = 1;
    for (int nOnTicks : {0, 1}) {
        x.m_valuesOnTicks = nOnTicks;
        auto* pGroup = new CFOCompositeShape;
        pGroup->AddRef();
        x.m_labelList = pGroup->GetChildren();
        x.BuildTicks();
        std::vector<int> centres;
        std::vector<CString> names;
        for (CFODrawShape* p : PartListOf(pGroup->GetChildren()))
            if (p->GetShapeType() == 1) {
                const CRect b = p->GetBoundRect();
                centres.push_back(b.left + (b.right - b.left + 1) / 2);
                names.push_back(p->GetCaptionText());
            }
        const int nStep = nOnTicks ? 133 : 100;
        ASSERT_EQ(centres.size(), 4u) << nOnTicks;
        for (int i = 0; i < 4; ++i) {
            // Between the ticks a label stands in the middle of its slot, at 50, 150, 250 and 350
            // for slots of 100. On the ticks four labels share three intervals, so the last one, 3
            // / 3 * 400, lands at the far end of the axis.
            const int nExpected = nOnTicks ? static_cast<int>(i / 3.0 * 400) : i * 100 + nStep / 2;
            EXPECT_NEAR(centres[static_cast<std::size_t>(i)], nExpected, 1) << nOnTicks << " " << i;
            EXPECT_EQ(names[static_cast<std::size_t>(i)], CString(std::string("C") + std::to_string(i)));
        }
        x.m_labelList = nullptr;
        pGroup->Release();
    }
}

// ---- Bar layout

TEST(ChartBarLayout, SlotsBarsAndGaps)
{
    struct Case {
        int nKind, nWidth, nCategories, nSeries, nOverlap;
        int nSlot, nBar, nGap, nStep, nFirst;
        int nGapWidth = 100;
    };
    // The first row works out as follows: 400 / 4 gives slots of 100; three bars and a gap of 100
    // percent of a bar make four equal shares of 25; the group starts half a gap in, at 12. The
    // stacked kind 4 has one bar to a slot, so bar and gap take 50 each.
    const Case cases[] = {
        {3, 400, 4, 3, 0, 100, 25, 25, 25, 12},
        {3, 401, 4, 3, 0, 100, 25, 25, 25, 12},
        {4, 400, 4, 3, 0, 100, 50, 50, 50, 25},
        {3, 400, 4, 2, 50, 100, 40, 40, 20, 20},
        {3, 40, 4, 3, 0, 10, 3, 0, 2, 0},
        // A negative gap width counts as none.
        {3, 400, 4, 3, 0, 100, 33, 0, 33, 0, -50},
        // A gap between the bars that leaves them too thin shrinks until they fit...
        {3, 400, 4, 3, -1000, 100, 5, 5, 45, 2},
        // ...or, when none fits, the bars stand side by side; then no group gap is left.
        {3, 40, 4, 3, -50, 10, 3, 0, 0, 0},
        // A gap width that leaves the bars too thin comes down to a fifth of the slot less the bars.
        {3, 400, 4, 3, 0, 100, 5, 85, 5, 42, 2000},
        // An overlap that leaves the group no room gives no endless bar: it is too thin as well.
        {3, 400, 4, 3, 200, 100, 5, 105, -5, 52},
        {3, 400, 4, 2, 200, 100, 5, 100, -5, 50, 0},
    };
    for (const Case& c : cases) {
        PartChartPtr chart = MakePartChart(nullptr, c.nKind);
        FOPChartBarLayout& layout = *chart->GetBarLayout(0);
        // The overlap is the percentage of a bar that its neighbour covers. At 50, two bars of 40
        // advance by 20 and span 60, which leaves a gap of 40 in the slot of 100.
        layout.SetOverlap(c.nOverlap);
        layout.SetGapWidth(c.nGapWidth);
        // The rectangle starts at 10, not 0, so m_current is checked as a plot coordinate and not
        // as an offset within the slot.
        layout.Layout(CRect(10, 0, 10 + c.nWidth - 1, 99), c.nCategories, c.nSeries);
        EXPECT_EQ(layout.m_slotWidth, c.nSlot) << c.nWidth << " " << c.nKind;
        EXPECT_EQ(layout.m_barWidth, c.nBar) << c.nWidth << " " << c.nKind;
        EXPECT_EQ(layout.m_groupGap, c.nGap) << c.nWidth << " " << c.nKind;
        EXPECT_EQ(layout.m_seriesStep, c.nStep) << c.nWidth << " " << c.nKind;
        EXPECT_EQ(layout.m_current, 10 + c.nFirst) << c.nWidth << " " << c.nKind;
    }
    PartChartPtr chart = MakePartChart();
    FOPChartBarLayout& layout = *chart->GetBarLayout(0);
    layout.Layout(CRect(0, 0, 399, 99), 4, 3);
    EXPECT_EQ(layout.BarEnd(), 12 + 25);
    EXPECT_EQ(layout.NextSeries(), 37);
    // The centre belongs to the group and is measured from its first bar: three bars span 75, half
    // of that is 37, and the NextSeries call before it makes no difference. NextCategory then goes
    // back to the first bar, one slot further, at 12 + 100.
    EXPECT_EQ(layout.GroupCentre(), 12 + 37);
    layout.NextCategory();
    EXPECT_EQ(layout.m_current, 112);
    layout.Layout(CRect(0, 0, 399, 99), 0, 3);
    EXPECT_EQ(layout.m_barWidth, 0);
    // Horizontal bars divide the height.
    PartChartPtr bars = MakePartChart(nullptr, 6);
    bars->GetBarLayout(0)->Layout(CRect(0, 100, 99, 499), 4, 3);
    EXPECT_EQ(bars->GetBarLayout(0)->m_current, 112);
}

TEST(ChartBarLayout, AnEmptyPointTableHandsOverNothing)
{
    PartChartPtr chart = MakePartChart();
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    {
        // The table lives in a block of its own, so it is gone before the group whose list it was
        // given is counted and released. Anything its destructor might add would be counted too.
        FOPChartPointTable table(4, 3, pGroup->GetChildren(), chart.get(), 1);
        EXPECT_EQ(table.NotePoint(0, 0, POINT{1, 2}, 3.0, 0, 0, CString(u"x")), 0);
        table.HandOverAll();
    }
    EXPECT_EQ(pGroup->GetChildCount(), 0);
    pGroup->Release();
}

// ---- Text parts

TEST(ChartTextParts, AnchorCodes)
{
    // A 40 x 10 extent at (100, 50) counts 41 x 11.
    const CRect moved[] = {{100, 50, 140, 60}, {59, 50, 99, 60}, {80, 50, 120, 60},
                           {100, 45, 140, 55}, {59, 45, 99, 55}, {80, 45, 120, 55},
                           {100, 39, 140, 49}, {80, 39, 120, 49}, {59, 39, 99, 49}};
    // Codes 0 to 2 keep the top at the point, 3 to 5 centre the height on it and 6 to 8 put the
    // rectangle above it. In the first two triples the left edge, the right edge and the centre
    // take the point in that order; in the last the centre comes before the right edge. Full
    // shifts are 41 and 11, halves 20 and 5.
    for (int nCode = 0; nCode < 9; ++nCode) {
        CRect rc(100, 50, 140, 60);
        CFOPChartShape::AnchorRect(rc, nCode);
        EXPECT_EQ(rc, moved[nCode]) << nCode;
    }
    CRect rc(100, 50, 140, 60);
    CFOPChartShape::AnchorRect(rc, 9);
    EXPECT_EQ(rc, CRect(100, 50, 140, 60));

    PartChartPtr chart = MakePartChart();
    // An empty text still gives a part with an extent: its caption is Test, but it is as large as
    // a single X, because MeasureText measures an X in place of an empty string.
    PartShapePtr empty(chart->CreateTextPart(CString(), 11, CPoint(0, 0), 0));
    EXPECT_EQ(empty->GetShapeType(), 11);
    EXPECT_EQ(empty->GetCaptionText(), CString(u"Test"));
    const CSize x = CFOPChartShape::MeasureText(CString(u"X"));
    EXPECT_EQ(empty->GetBoundRect(), CRect(0, 0, x.cx, x.cy));
    EXPECT_EQ(CFOPChartShape::MeasureText(CString()), x);
}

// ---- Clipping and smoothing

TEST(ChartClip, SegmentsInsideAndAcross)
{
    FOPSimpleCompositePolygon out;
    const POINT across[] = {{0, 0}, {100, 0}};
    ClipPolyline(FOPSimplePolygon(across, nullptr, 2, FALSE), CRect(10, -5, 50, 5), out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(PartPointsOf(*out.GetObject(0)), (std::vector<POINT>{{10, 0}, {50, 0}}));

    FOPSimpleCompositePolygon whole;
    // Points that repeat are kept when nothing is cut: a line inside comes back point for point.
    const POINT inside[] = {{1, 1}, {1, 1}, {5, 5}, {5, 5}};
    ClipPolyline(FOPSimplePolygon(inside, nullptr, 4, FALSE), CRect(0, 0, 10, 10), whole);
    ASSERT_EQ(whole.GetCount(), 1);
    EXPECT_EQ(PartPointsOf(*whole.GetObject(0)), (std::vector<POINT>(inside, inside + 4)));

    // Out and back in gives two pieces; a point-length segment outside leaves nothing.
    FOPSimpleCompositePolygon two;
    // The path leaves through x = 10 at height 5, runs down outside and comes back through x = 10
    // at height 30. Joining the two pieces would draw a line along the edge that the path does not
    // contain.
    const POINT zigzag[] = {{0, 5}, {20, 5}, {20, 30}, {0, 30}, {0, 30}};
    FOPSimpleCompositePolygon all;
    all.AddPolyline(zigzag, 5);
    ClipPolylines(all, CRect(-5, 0, 10, 40), two);
    ASSERT_EQ(two.GetCount(), 2);
    EXPECT_EQ(PartPointsOf(*two.GetObject(0)), (std::vector<POINT>{{0, 5}, {10, 5}}));
    EXPECT_EQ(PartPointsOf(*two.GetObject(1)), (std::vector<POINT>{{10, 30}, {0, 30}}));
}

TEST(ChartClip, AgreesWithAReferenceClipper)
{
    const std::string path = ChartCurveFile("chart_clip");
    {
        // A seed written into the test makes the engine produce the same numbers on each run, so a
        // failing case can be found again by its place in the file.
        std::mt19937 rng(7531);
        std::uniform_int_distribution<int> coord(-60, 60);
        // The file stream closes at the end of this block. The script must run after that, or it
        // may miss the last cases, which could still be in the stream's buffer.
        std::ofstream out(path);
        const CRect rc(-21, -15, 25, 31);
        for (int nCase = 0; nCase < 300; ++nCase) {
            const int n = 2 + static_cast<int>(rng() % 6);
            std::vector<POINT> pts;
            for (int i = 0; i < n; ++i) {
                // Even coordinates never lie on the odd edges; some segments have no length.
                if (i > 0 && rng() % 5 == 0)
                    pts.push_back(pts.back());
                else
                    pts.push_back(POINT{2 * coord(rng), 2 * coord(rng)});
            }
            FOPSimpleCompositePolygon result;
            ClipPolyline(FOPSimplePolygon(pts.data(), nullptr, static_cast<LONG>(pts.size()), FALSE), rc, result);
            // A case line gives the rectangle and the input points, and a piece line follows for
            // each polyline that came out. A case without piece lines states that nothing of the
            // path lies inside.
            out << "case " << rc.left << ' ' << rc.top << ' ' << rc.right << ' ' << rc.bottom;
            for (const POINT& p : pts)
                out << ' ' << p.x << ' ' << p.y;
            out << '\n';
            for (LONG k = 0; k < result.GetCount(); ++k) {
                out << "piece";
                for (const POINT& p : PartPointsOf(*result.GetObject(k)))
                    out << ' ' << p.x << ' ' << p.y;
                out << '\n';
            }
        }
    }
    const auto [nStatus, report] = RunChartCurveCheck("clip", path);
    EXPECT_EQ(nStatus, 0) << report;
    // The report is searched for the number of cases as well, so a script that ended well without
    // reading the whole file would not pass.
    EXPECT_NE(report.find("300 cases, 0 differences"), std::string::npos) << report;
    std::remove(path.c_str());
}

TEST(ChartSmooth, AgreesWithAClampedSpline)
{
    const std::string path = ChartCurveFile("chart_spline");
    {
        std::mt19937 rng(2468);
        std::ofstream out(path);
        for (int nCase = 0; nCase < 20; ++nCase) {
            const int n = 2 + static_cast<int>(rng() % 8);
            const int nSteps = 1 + static_cast<int>(rng() % 25);
            std::vector<FOPChartXY> pts;
            double x = 0;
            for (int i = 0; i < n; ++i) {
                // x grows by 5 to 84 from knot to knot, so no two knots share an x and the
                // reference needs no rule for equal ones; those are tried in the next test. y runs
                // from -200 to 199.
                x += 5 + static_cast<int>(rng() % 80);
                pts.push_back({x, static_cast<double>(static_cast<int>(rng() % 400) - 200)});
            }
            FOPSimpleCompositePolygon result;
            SmoothXYCurve(pts, nSteps, result, 0, 0);
            out << "case " << nSteps;
            for (const FOPChartXY& p : pts)
                out << ' ' << p.x << ' ' << p.y;
            out << "\npiece";
            ASSERT_EQ(result.GetCount(), 1);
            for (const POINT& p : PartPointsOf(*result.GetObject(0)))
                out << ' ' << p.x << ' ' << p.y;
            out << '\n';
        }
    }
    const auto [nStatus, report] = RunChartCurveCheck("spline", path);
    EXPECT_EQ(nStatus, 0) << report;
    EXPECT_NE(report.find("20 cases, 0 differences"), std::string::npos) << report;
    std::remove(path.c_str());
}

TEST(ChartSmooth, LongCurvesResolutionsAndSteps)
{
    // 65280 samples at most a polyline, each next one starting where the last ended.
    std::vector<FOPChartXY> knots;
    for (int i = 0; i <= 200; ++i)
        knots.push_back({i * 1000.0, 0.0});
    FOPSimpleCompositePolygon longCurve;
    SmoothXYCurve(knots, 1000, longCurve, 0, 0);
    // 200 intervals of 1000 steps give 200001 samples. A full piece holds 65280 points, and a
    // following piece repeats the end of the one before, so it adds 65279. Three pieces reach
    // 195838, and the rest needs a fourth.
    ASSERT_EQ(longCurve.GetCount(), 4);
    LONG nTotal = 0;
    for (LONG i = 0; i < 4; ++i) {
        const FOPSimplePolygon& p = *longCurve.GetObject(i);
        nTotal += p.GetPointCount() - (i ? 1 : 0);
        EXPECT_LE(p.GetPointCount(), 65280);
        if (i) {
            EXPECT_TRUE(p.GetPoint(0) == longCurve.GetObject(i - 1)->GetPoint(65279));
        }
    }
    EXPECT_EQ(nTotal, 200001);

    // At resolutions 2540 runs of equal samples collapse into their first.
    FOPSimpleCompositePolygon flat, thinned;
    // The 41 samples fall on 11 whole x values, and samples on the same point are merged, which
    // leaves 0 to 10. At the coarser 254 further down the points in between go too and the two
    // ends remain.
    SmoothXYCurve({{0, 5}, {10, 5}}, 40, flat, 0, 0);
    SmoothXYCurve({{0, 5}, {10, 5}}, 40, thinned, 2540, 2540);
    EXPECT_EQ(flat.GetObject(0)->GetPointCount(), 11);
    EXPECT_EQ(PartPointsOf(*thinned.GetObject(0)), (std::vector<POINT>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5},
                                                                   {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}));
    FOPSimpleCompositePolygon coarse;
    SmoothXYCurve({{0, 5}, {10, 5}}, 40, coarse, 254, 254);
    EXPECT_EQ(PartPointsOf(*coarse.GetObject(0)), (std::vector<POINT>{{0, 5}, {10, 5}}));

    // Steps from a file are taken within 1..1000; equal x values keep the first point.
    FOPSimpleCompositePolygon capped;
    SmoothXYCurve({{0, 0}, {5000, 0}}, INT_MAX, capped, 0, 0);
    // The step count is capped at 1000, and one interval of 1000 steps has 1001 samples. Taken as
    // given, INT_MAX would ask for about two billion.
    EXPECT_EQ(capped.GetObject(0)->GetPointCount(), 1001);
    FOPSimpleCompositePolygon twin;
    // Zero steps count as one. The second knot shares x = 0 with the first and is dropped, since a
    // slope over an interval of no width would divide by zero; what is left is one step from (0,
    // 0) to (10, 0).
    SmoothXYCurve({{0, 0}, {0, 50}, {10, 0}}, 0, twin, 0, 0);
    EXPECT_EQ(PartPointsOf(*twin.GetObject(0)), (std::vector<POINT>{{0, 0}, {10, 0}}));
    // One distinct x: the curve stays at the first point's value, not at its x.
    for (const std::vector<FOPChartXY>& one : {std::vector<FOPChartXY>{{30, 7}}, {{30, 7}, {30, 90}, {30, 200}}}) {
        FOPSimpleCompositePolygon level;
        SmoothXYCurve(one, 10, level, 2540, 2540);
        ASSERT_EQ(level.GetCount(), 1);
        EXPECT_EQ(PartPointsOf(*level.GetObject(0)), (std::vector<POINT>{{30, 7}})) << one.size();
    }
    PartChartPtr chart = MakePartChart();
    for (auto [nStored, nUsed] : {std::pair{1 << 30, 1000}, {0, 1}, {-7, 1}, {20, 20}}) {
        chart->m_curveSteps = nStored;
        // The limits apply when the count is read: m_curveSteps is written directly here, without
        // a setter that could check it, and GetCurveSteps answers within 1 to 1000.
        EXPECT_EQ(chart->GetCurveSteps(), nUsed);
    }
}

// ---- Rebuild and legend

TEST(ChartRebuild, FrameTitleLegendAndPlotInOrder)
{
    PartChartPtr chart = MakePartChart();
    chart->RebuildParts();
    // The tests find the parts by their index: frame, title, legend, plot. A part that is not
    // shown leaves no placeholder, which is why the count falls to 2, frame and plot, further
    // down.
    ASSERT_EQ(chart->GetChildCount(), 4);
    EXPECT_EQ(chart->GetChildAt(0)->GetBoundRect(), CRect(0, 0, 550, 550));
    EXPECT_EQ(chart->GetChildAt(1)->GetShapeType(), 11);
    EXPECT_NE(dynamic_cast<CFOCompositeShape*>(chart->GetChildAt(2)), nullptr);
    EXPECT_EQ(chart->GetChildAt(3)->GetShapeType(), 13);
    int nLock = 0;
    chart->GetChildAt(3)->GetPropBool(nLock, P_ID_LOCK);
    EXPECT_TRUE(nLock);

    // The plot top under a title of any height: 10 + height + 20; without titles 17.
    const CRect rcTitle = chart->GetChildAt(1)->GetBoundRect();
    const CRect rcLegend = chart->GetChildAt(2)->GetBoundRect();
    EXPECT_EQ(chart->GetPlotRect().top, 10 + (rcTitle.bottom - rcTitle.top) + 20);
    EXPECT_EQ(chart->GetPlotRect().right, 540 - (rcLegend.right - rcLegend.left) - 20);
    chart->SetTitleShown(0, FALSE);
    chart->RebuildParts();
    EXPECT_EQ(chart->GetPlotRect().top, 17);
    chart->m_showLegend = 0;
    chart->RebuildParts();
    EXPECT_EQ(chart->GetChildCount(), 2);
    EXPECT_EQ(chart->GetPlotRect().right, 540);
}

TEST(ChartRebuild, ARecordWithoutDataLeavesAnEmptyFrame)
{
    PartChartPtr chart = MakePartChart();
    chart->RebuildParts();
    ASSERT_EQ(chart->GetChildCount(), 4);
    for (CFOPChartData* pEmpty : {new CFOPChartData(0, 3), new CFOPChartData(2, 0)}) {
        // With both flags FALSE the chart rebuilds its parts itself: the child count is checked
        // without a call of RebuildParts in between. A table counts as empty when either of its
        // dimensions is 0.
        chart->SetChartData(pEmpty, FALSE, FALSE);
        ASSERT_EQ(chart->GetChildCount(), 1);
        EXPECT_EQ(chart->GetChildAt(0)->GetBoundRect(), CRect(0, 0, 550, 550));
    }
    chart->SetChartData(NamedSeriesData(2, 2), FALSE, FALSE);
    EXPECT_EQ(chart->GetChildCount(), 4);
}

TEST(ChartLegend, EntriesStackInOneColumn)
{
    PartChartPtr chart = MakePartChart(NamedSeriesData(3, 4));
    CFOCompositeShape* pLegend = chart->BuildLegend(CRect(10, 10, 539, 539));
    ASSERT_NE(pLegend, nullptr);
    const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
    // One box, then a key and a name for each of the three series: 1 + 2 * 3. Key i is at index 1
    // + 2 * i and its name right after it.
    ASSERT_EQ(parts.size(), 7u);
    int nLock = 0;
    parts[0]->GetPropBool(nLock, P_ID_SELECTPROTECT);
    EXPECT_TRUE(nLock);
    const int h = CFOPChartShape::MeasureText(CString(u"S0")).cy;
    for (int i = 0; i < 3; ++i) {
        CFODrawShape* pKey = parts[static_cast<std::size_t>(1 + 2 * i)];
        CFODrawShape* pName = parts[static_cast<std::size_t>(2 + 2 * i)];
        // Rows are a text height plus 4 apart, starting 3 below the top. The key is a square of 13
        // set 1 lower than the text.
        const int y = 3 + i * (h + 4);
        EXPECT_EQ(pKey->GetShapeType(), 36);
        EXPECT_EQ(pKey->GetBoundRect(), CRect(4, y + 1, 17, y + 14)) << i;
        EXPECT_EQ(pName->GetBoundRect().TopLeft(), CPoint(21, y)) << i;
        EXPECT_EQ(pName->GetCaptionText(), CString(std::string("S") + std::to_string(i)));
        COLORREF color = 0;
        pKey->GetPropColor(color, P_ID_BK_COLOR);
        EXPECT_EQ(color, chart->GetSeriesColor(i));
    }
    const CRect rcBox = parts[0]->GetBoundRect();
    EXPECT_EQ(rcBox.left, 0);
    EXPECT_EQ(rcBox.top, -1);
    pLegend->Release();

    chart->m_showLegend = 0;
    EXPECT_EQ(chart->BuildLegend(CRect(10, 10, 539, 539)), nullptr);
}

TEST(ChartLegend, EntriesByKind)
{
    struct Case {
        int nKind;
        std::vector<std::string> names;
        int nKeyCode;
    };
    // What an entry stands for depends on the kind. Kind 12 gives its slices to the categories, so
    // it lists those. Kind 4 lists the series from last to first, as they lie in the stack from
    // top to bottom. Kind 13 leaves out S0, whose values are the x coordinates of the others.
    const Case cases[] = {
        {12, {"C0", "C1", "C2", "C3"}, 37},
        {4, {"S2", "S1", "S0"}, 36},
        {13, {"S1", "S2"}, 36},
        {0, {"S0", "S1", "S2"}, 3},
    };
    for (const Case& c : cases) {
        PartChartPtr chart = MakePartChart(NamedSeriesData(3, 4), c.nKind);
        CFOCompositeShape* pLegend = chart->BuildLegend(CRect(10, 10, 539, 539));
        ASSERT_NE(pLegend, nullptr);
        const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
        ASSERT_EQ(parts.size(), 1 + 2 * c.names.size()) << c.nKind;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(parts[1 + 2 * i]->GetShapeType(), c.nKeyCode) << c.nKind;
            EXPECT_EQ(parts[2 + 2 * i]->GetCaptionText(), CString(c.names[i])) << c.nKind;
        }
        if (c.nKind == 12) {
            EXPECT_EQ(parts[1]->GetBoundRect().Size(), CSize(13, 13));
        }
        pLegend->Release();
    }
}

TEST(ChartLegend, KeysAndNamesAreLockedAndALineKeyCrossesTheKeySquare)
{
    PartChartPtr chart = MakePartChart(NamedSeriesData(2, 4), 0);
    CFOCompositeShape* pLegend = chart->BuildLegend(CRect(10, 10, 539, 539));
    ASSERT_NE(pLegend, nullptr);
    const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
    ASSERT_EQ(parts.size(), 5u);
    const int h = CFOPChartShape::MeasureText(CString(u"S0")).cy;
    for (int i = 0; i < 2; ++i) {
        CFODrawShape* pKey = parts[static_cast<std::size_t>(1 + 2 * i)];
        CFODrawShape* pName = parts[static_cast<std::size_t>(2 + 2 * i)];
        const int y = 3 + i * (h + 4);
        EXPECT_EQ(PartPointsOf(pKey), (std::vector<POINT>{{4, y}, {17, y + 13}})) << i;
        int nWidth = 0;
        COLORREF color = 1;
        pKey->GetPropInt(nWidth, P_ID_LINE_WIDTH);
        pKey->GetPropColor(color, P_ID_LINE_COLOR);
        EXPECT_EQ(nWidth, 1) << i;
        EXPECT_EQ(color, chart->GetSeriesColor(i)) << i;
        BOOL bLock = FALSE, bResize = FALSE, bNameLock = FALSE;
        pKey->GetPropBool(bLock, P_ID_LOCK);
        pKey->GetPropBool(bResize, P_ID_RESIZEPROTECT);
        pName->GetPropBool(bNameLock, P_ID_LOCK);
        EXPECT_TRUE(bLock && bResize && bNameLock) << i;
    }
    BOOL bBoxLock = FALSE;
    parts[0]->GetPropBool(bBoxLock, P_ID_LOCK);
    EXPECT_TRUE(bBoxLock);
    pLegend->Release();
}

// A kind with point markers keys each entry with the series' marker, filled in its colour
// and outlined in black, centred in the key square.
TEST(ChartLegend, MarkerKeysTakeTheSeriesFillAndABlackOutline)
{
    PartChartPtr chart = MakePartChart(NamedSeriesData(3, 4), 14);
    CFOCompositeShape* pLegend = chart->BuildLegend(CRect(10, 10, 539, 539));
    ASSERT_NE(pLegend, nullptr);
    const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
    ASSERT_EQ(parts.size(), 7u);
    const int h = CFOPChartShape::MeasureText(CString(u"S0")).cy;
    for (int i = 0; i < 3; ++i) {
        CFODrawShape* pKey = parts[static_cast<std::size_t>(1 + 2 * i)];
        // The line colour starts at 1 because black is 0: a property that the shape does not have
        // would otherwise pass the check below.
        COLORREF fill = 1, line = 1;
        pKey->GetPropColor(fill, P_ID_BK_COLOR);
        pKey->GetPropColor(line, P_ID_LINE_COLOR);
        EXPECT_EQ(fill, chart->GetSeriesColor(i)) << i;
        EXPECT_EQ(line, 0u) << i;
        EXPECT_EQ(pKey->GetShapeType(), 36) << i;
        const CRect rc = pKey->GetBoundRect();
        EXPECT_EQ(rc.CenterPoint(), CPoint(10, 3 + i * (h + 4) + 7)) << i;
    }
    // Series 0's square: half of 13 either side of the centre (4 + 6, 3 + 7).
    EXPECT_EQ(PartPointsOf(parts[1]), (std::vector<POINT>{{4, 4}, {4, 16}, {16, 16}, {16, 4}, {4, 4}}));
    pLegend->Release();
}

TEST(ChartLegend, TooManyNamesFillColumnsAndDropTheRest)
{
    // 60 names in rows of 10 want 6 columns; a frame 5 columns wide takes half of that.
    PartChartPtr chart = MakePartChart(NamedSeriesData(60, 2));
    int w = 0, h = 0;
    for (int i = 0; i < 60; ++i) {
        const CSize size = CFOPChartShape::MeasureText(CString(std::string("S") + std::to_string(i)));
        w = std::max(w, static_cast<int>(size.cx));
        h = std::max(h, static_cast<int>(size.cy));
    }
    // The height is chosen so that 90 percent of it holds 10.5 rows, that is 10 whole ones, and
    // the width so that five columns fit. Working the frame out from measured text keeps these
    // counts the same whatever font the machine has.
    const CRect rcFrame(0, 0, 5 * (w + 4) - 1, static_cast<int>(std::ceil(10.5 * (h + 4) / 0.9)) - 1);
    CFOCompositeShape* pLegend = chart->BuildLegend(rcFrame);
    ASSERT_NE(pLegend, nullptr);
    const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
    const int nShown = static_cast<int>(parts.size() - 1) / 2;
    // Sixty names need six columns but five fit; half the frame has room for two whole columns, so
    // 2 * 10 names appear and the other 40 are left out.
    EXPECT_EQ(nShown, 20);
    EXPECT_EQ(parts[2 + 2 * 10]->GetBoundRect().top, 3);
    EXPECT_GT(parts[2 + 2 * 10]->GetBoundRect().left, parts[2]->GetBoundRect().right);
    pLegend->Release();
}

TEST(ChartMarkers, FiguresAndStockTicks)
{
    PartChartPtr chart = MakePartChart(NamedSeriesData(3, 4), 14);
    const std::vector<std::vector<POINT>> figures = {
        {{96, 96}, {96, 104}, {104, 104}, {104, 96}, {96, 96}},
        {{100, 96}, {104, 100}, {100, 104}, {96, 100}, {100, 96}},
        {{96, 96}, {104, 96}, {100, 104}, {96, 96}},
        {{96, 104}, {104, 104}, {100, 96}, {96, 104}},
        {{96, 96}, {104, 100}, {96, 104}, {96, 96}},
        {{104, 96}, {96, 100}, {104, 104}, {104, 96}},
        {{96, 96}, {104, 104}, {104, 96}, {96, 104}, {96, 96}},
        {{96, 96}, {104, 104}, {96, 104}, {104, 96}, {96, 96}},
    };
    for (int s = 0; s < 10; ++s) {
        // The figures repeat after eight series, so series 8 and 9 get the first two again. A size
        // of 9 reaches 4 units to either side of the centre, from 96 to 104.
        PartShapePtr marker(chart->CreateMarker(100, 100, s, 0, 9, 0));
        EXPECT_EQ(PartPointsOf(marker.get()), figures[static_cast<std::size_t>(s % 8)]) << s;
    }
    PartShapePtr diamond(chart->CreateMarker(100, 100, 9, 0, 9, 0));
    const CRect rc = diamond->GetBoundRect();
    EXPECT_EQ(CSize(rc.right - rc.left, rc.bottom - rc.top), CSize(8, 8));

    // The close series gets the long tick: the third of kind 39, the fourth of kind 41 (whose
    // first series, the volume, has a box key).
    struct StockCase {
        int nKind;
        int nFirstTick;
        int nClose;
    };
    for (const StockCase& c : {StockCase{39, 0, 2}, StockCase{41, 1, 3}}) {
        const int nKind = c.nKind, nClose = c.nClose;
        PartChartPtr stock = MakePartChart(NamedSeriesData(nClose + 1, 4), nKind);
        CFOCompositeShape* pLegend = stock->BuildLegend(CRect(10, 10, 539, 539));
        ASSERT_NE(pLegend, nullptr) << nKind;
        const std::vector<CFODrawShape*> parts = PartListOf(pLegend->GetChildren());
        ASSERT_EQ(parts.size(), 1u + 2u * static_cast<std::size_t>(nClose + 1)) << nKind;
        // The loop starts at the first series whose key is a tick: for kind 41 the key of series 0
        // is a box, which does not have the two points checked here.
        for (int s = c.nFirstTick; s <= nClose; ++s) {
            const std::vector<POINT> tick = PartPointsOf(parts[static_cast<std::size_t>(1 + 2 * s)]);
            ASSERT_EQ(tick.size(), 2u);
            EXPECT_EQ(tick[1].x - tick[0].x, s == nClose ? 3 : 1) << nKind << " " << s;
            EXPECT_EQ(tick[0].y, tick[1].y);
        }
        pLegend->Release();
    }
}

// ---- Axes in the plot

TEST(ChartAxes, BackgroundGridsThenAxisGroups)
{
    PartChartPtr chart = MakePartChart();
    // The major grid of the value axis is switched off to keep the count plain: the background,
    // the category axis and the value axis, then two groups for each series. Grids come between
    // the background and the axes, as the second half shows.
    chart->m_valueMajorGrid = 0;
    chart->RebuildParts();
    // Each series adds its series and label groups after the axes.
    const std::size_t nSeriesParts = 2u * static_cast<std::size_t>(chart->GetSeriesCount());
    std::vector<CFODrawShape*> parts = PartListOf(PlotGroupOf(*chart)->GetChildren());
    ASSERT_EQ(parts.size(), 3u + nSeriesParts);
    COLORREF color = 0;
    parts[0]->GetPropColor(color, P_ID_BK_COLOR);
    EXPECT_EQ(color, RGB(238, 239, 255));
    const CRect rcInside = parts[0]->GetBoundRect();
    // The category axis: line, labels of the four categories, ticks.
    int nLabels = 0;
    for (CFODrawShape* p : PartListOf(dynamic_cast<CFOCompositeShape*>(parts[1])->GetChildren()))
        nLabels += p->GetShapeType() == 1;
    EXPECT_EQ(nLabels, 4);
    // The value axis 0 to 10 by 1 stands at the left edge.
    nLabels = 0;
    for (CFODrawShape* p : PartListOf(dynamic_cast<CFOCompositeShape*>(parts[2])->GetChildren()))
        if (p->GetShapeType() == 1) {
            ++nLabels;
            EXPECT_LT(p->GetBoundRect().right, rcInside.left);
        }
    EXPECT_EQ(nLabels, 11);

    chart->m_valueMajorGrid = 1;
    chart->m_categoryMinorGrid = 1;
    chart->RebuildParts();
    parts = PartListOf(PlotGroupOf(*chart)->GetChildren());
    ASSERT_EQ(parts.size(), 5u + nSeriesParts);
    EXPECT_EQ(parts[1]->GetShapeType(), 49);
    EXPECT_EQ(parts[2]->GetShapeType(), 53);
    // There is a grid line for each labelled major value, the ends 0 and 10 included, so the count
    // equals the 11 labels above.
    EXPECT_EQ(dynamic_cast<CFOCompositeShape*>(parts[1])->GetChildCount(), 11);

    // The category major grid alone: group 50, holding the category axis's grid lines.
    chart->m_valueMajorGrid = 0;
    chart->m_categoryMinorGrid = 0;
    chart->m_categoryMajorGrid = 1;
    chart->RebuildParts();
    parts = PartListOf(PlotGroupOf(*chart)->GetChildren());
    ASSERT_EQ(parts.size(), 4u + nSeriesParts);
    EXPECT_EQ(parts[1]->GetShapeType(), 50);
    EXPECT_GT(dynamic_cast<CFOCompositeShape*>(parts[1])->GetChildCount(), 0);
}

// The category axis's label extent: the largest label, with the widths of the first and the last
// label noted. Numeric axes of XY charts measure their values from the minimum by the major unit;
// each value whose next one reaches the maximum notes its width as the last.
TEST(ChartAxes, AxisLabelsAreMeasuredFromTheFirstToTheLast)
{
    auto width = [](const char16_t* psz) { return static_cast<int>(CFOPChartShape::MeasureText(CString(psz)).cx); };
    auto widest = [&width](std::initializer_list<const char16_t*> texts) {
        int n = 0;
        for (const char16_t* psz : texts)
            n = std::max(n, width(psz));
        return n;
    };
    CFOPChartData* pLabelled = NamedSeriesData(2, 3);
    pLabelled->CategoryLabels[0] = CString(u"W");
    pLabelled->CategoryLabels[1] = CString(u"Widest label");
    pLabelled->CategoryLabels[2] = CString(u"i");
    PartChartPtr columns = MakePartChart(pLabelled);
    PartChartPtr xy = MakePartChart(NamedSeriesData(3, 4), 13);
    // Sets the range by hand and without ComputeScale, which would replace it by one taken from
    // the data.
    auto scale = [&xy](int nAxisId, double dMin, double dMax, double dUnit, int nLog) {
        FOPChartAxis& a = *xy->GetAxis(nAxisId);
        a.m_min = dMin;
        a.m_max = dMax;
        a.m_majorUnit = dUnit;
        a.m_logScale = nLog;
    };
    const struct {
        const char* what;
        CFOPChartShape* pChart;
        BOOL bBySeries;
        int nAxisId;
        std::function<void()> setUp;
        int nWidth, nFirst, nLast;
    } rows[] = {
        {"categories", columns.get(), FALSE, 1, [] {}, width(u"Widest label"), width(u"W"), width(u"i")},
        {"series", columns.get(), TRUE, 1, [] {}, widest({u"S0", u"S1"}), width(u"S0"), width(u"S1")},
        {"linear values", xy.get(), FALSE, 1, [&] { scale(1, -250, 1000, 250, 0); },
         widest({u"-250", u"0", u"250", u"500", u"750", u"1000"}), width(u"-250"), width(u"1000")},
        {"the secondary axis", xy.get(), FALSE, 5, [&] { scale(1, -250, 1000, 250, 0); scale(5, 0, 9, 3, 0); },
         widest({u"0", u"3", u"6", u"9"}), width(u"0"), width(u"9")},
        {"log values", xy.get(), FALSE, 1, [&] { scale(1, 1, 100000, 10, 1); }, width(u"100000"), width(u"1"),
         width(u"100000")},
        {"values of the unit's fraction", xy.get(), FALSE, 1, [&] { scale(1, -0.4, 2.5, 1, 0); },
         widest({u"-0", u"1", u"2"}), width(u"-0"), width(u"2")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The XY rows share one chart, so a row's range is set right before it is measured;
        // setting the ranges while the table is built would leave the last one in force for the
        // others.
        r.setUp();
        // The extents come back twice, through the array and in the chart's m_labelExtent;
        // starting the array at -1 shows that both entries are written. In the last row the values
        // -0.4, 0.6 and 1.6 read as -0, 1 and 2. The next, 2.6, is past the maximum of 2.5, so 1.6
        // gives the last width.
        int extents[2] = {-1, -1};
        const CSize size = r.pChart->MeasureAxisLabels(r.bBySeries, r.nAxisId, extents);
        EXPECT_EQ(size.cx, r.nWidth);
        EXPECT_EQ(size.cy, CFOPChartShape::MeasureText(CString(u"W")).cy);
        EXPECT_EQ(extents[0], r.nFirst);
        EXPECT_EQ(extents[1], r.nLast);
        EXPECT_EQ(r.pChart->m_labelExtent[0], r.nFirst);
        EXPECT_EQ(r.pChart->m_labelExtent[1], r.nLast);
    }
    // An XY axis without a range measures nothing.
    scale(1, 5, 5, 1, 0);
    // Minimum and maximum are equal, so there is no range to step through. A caller that does not
    // need the two extents passes null for them.
    EXPECT_EQ(xy->MeasureAxisLabels(FALSE, 1, nullptr), CSize(0, 0));
}

TEST(ChartAxes, AxisTitlesTakeRoomAndStandAtTheOldEdge)
{
    struct Case {
        int nKind;
        int nTitle;
    };
    for (const Case c : {Case{3, 2}, Case{6, 2}, Case{3, 3}, Case{6, 3}}) {
        PartChartPtr chart = MakePartChart(nullptr, c.nKind);
        chart->RebuildParts();
        // The first child of the plot group is the background, which marks the inner plot. It is
        // measured before a title is shown, so the difference afterwards is the room that the
        // title takes.
        const CRect rcPlain = PartListOf(PlotGroupOf(*chart)->GetChildren())[0]->GetBoundRect();
        const CRect rcOuter = chart->GetPlotRect();
        chart->SetTitleShown(c.nTitle, TRUE);
        chart->SetTitle(c.nTitle, CString(u"Axis"));
        chart->RebuildParts();
        const CRect rc = PartListOf(PlotGroupOf(*chart)->GetChildren())[0]->GetBoundRect();
        CArray<CFODrawShape*, CFODrawShape*> titles;
        // The title is looked up by its key, 16 for the X title and 17 for the Y title, so the
        // check does not depend on its place among the children.
        chart->CollectItemsByKey(c.nTitle == 2 ? 16 : 17, titles);
        ASSERT_EQ(titles.GetSize(), 1);
        const CRect rcTitle = titles[0]->GetBoundRect();
        const BOOL bSwapped = c.nKind == 6;
        // The X title of columns and the Y title of bars sit below the plot, anchored at their
        // bottom centre; the others at their left middle.
        const bool bBelow = (c.nTitle == 2) != bSwapped;
        EXPECT_EQ(c.nTitle == 2 ? chart->m_xTitleAnchor : chart->m_yTitleAnchor, bBelow ? 7 : 3) << c.nKind << c.nTitle;
        if (bBelow) {
            EXPECT_EQ(rc.bottom, rcPlain.bottom - (rcTitle.bottom - rcTitle.top) - 200) << c.nKind << c.nTitle;
            EXPECT_EQ(rcTitle.TopLeft(), CPoint(rc.left + (rc.right - rc.left + 1) / 2, rcOuter.bottom));
        } else {
            EXPECT_EQ(rc.left, rcPlain.left + (rcTitle.right - rcTitle.left) + 200) << c.nKind << c.nTitle;
            EXPECT_EQ(rcTitle.TopLeft(), CPoint(rcOuter.left, rc.top + (rc.bottom - rc.top + 1) / 2));
        }
    }
}

// A stored axis title position is scaled from the reference size to the frame and rounded; one
// far past a small reference size stays in the layout range.
TEST(ChartAxes, StoredAxisTitlePositionsScaleToTheFrame)
{
    // Multiplied by the frame's 550 this is about 5.9e11, far beyond a 32-bit integer, so the
    // scaling has to be done in a wider type and limited before it becomes a coordinate again.
    constexpr int kFar = 0x3FFFFFFF;
    // Stored positions are multiplied by frame over reference: 100 * 550 / 300 = 183.3 gives 183,
    // and 200 gives 366.7, rounded to 367. With a reference of 0 there is nothing to divide by,
    // and the position is taken as it is.
    const struct {
        const char* what;
        CSize refSize;
        CPoint stored;
        CPoint expected;
    } cases[] = {
        {"a larger reference", {300, 300}, {100, 200}, {183, 367}},
        {"no reference: the frame", {0, 0}, {100, 200}, {100, 200}},
        {"far past a one-unit reference", {1, -1}, {kFar, 5}, {kFOMaxLayoutCoordinate, -2749}},
    };
    for (const auto& c : cases)
        for (int nTitle : {2, 3}) {
            SCOPED_TRACE(std::string(c.what) + (nTitle == 2 ? ", X title" : ", Y title"));
            PartChartPtr chart = MakePartChart();
            chart->SetTitleShown(nTitle, TRUE);
            chart->SetTitle(nTitle, CString(u"Axis"));
            // The stored position takes effect through three settings made together: the stored
            // layout is on, the title's own flag says that it has a position, and the reference
            // size tells for which frame that position was recorded.
            chart->m_useStoredLayout = 1;
            chart->m_refSize = c.refSize;
            (nTitle == 2 ? chart->m_xTitlePosSet : chart->m_yTitlePosSet) = 1;
            (nTitle == 2 ? chart->m_xTitlePos : chart->m_yTitlePos) = c.stored;
            chart->RebuildParts();
            CArray<CFODrawShape*, CFODrawShape*> titles;
            chart->CollectItemsByKey(nTitle == 2 ? 16 : 17, titles);
            ASSERT_EQ(titles.GetSize(), 1);
            EXPECT_EQ(titles[0]->GetBoundRect().TopLeft(), c.expected);
        }
}

// The main title and the subtitle at stored positions: scaled to the frame, and one far past a
// one-unit reference stays in the layout range.
TEST(ChartAxes, StoredTitlePositionsScaleToTheFrame)
{
    constexpr int kFar = 0x3FFFFFFF;
    const struct {
        const char* what;
        CSize refSize;
        CPoint stored;
        // The same stored 200 gives 366 here, where an axis title gives 367: the main title and
        // the subtitle drop the fraction of 366.7.
        int nTop;
    } cases[] = {
        {"a larger reference", {300, 300}, {100, 200}, 366},
        {"far past a one-unit reference", {1, 1}, {5, kFar}, kFOMaxLayoutCoordinate},
    };
    for (const auto& c : cases)
        for (int nTitle : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (nTitle == 0 ? ", main title" : ", subtitle"));
            PartChartPtr chart = MakePartChart();
            chart->SetTitleShown(nTitle, TRUE);
            chart->SetTitle(nTitle, CString(u"Title"));
            chart->m_useStoredLayout = 1;
            chart->m_refSize = c.refSize;
            (nTitle == 0 ? chart->m_titlePosSet : chart->m_subtitlePosSet) = 1;
            (nTitle == 0 ? chart->m_titlePos : chart->m_subtitlePos) = c.stored;
            chart->RebuildParts();
            CArray<CFODrawShape*, CFODrawShape*> titles;
            chart->CollectItemsByKey(nTitle == 0 ? 11 : 12, titles);  // the main title's and the subtitle's keys
            ASSERT_EQ(titles.GetSize(), 1);
            EXPECT_EQ(titles[0]->GetBoundRect().top, c.nTop);
        }
}

TEST(ChartAxes, AValueAxisWithoutItsCrossingHidesTheCategoryAxis)
{
    PartChartPtr chart = MakePartChart(OneSeriesData({NAN, 1.0, 3.0}));
    chart->m_valueMajorGrid = 0;
    chart->RebuildParts();
    const std::vector<CFODrawShape*> parts = PartListOf(PlotGroupOf(*chart)->GetChildren());
    // The background and the value axis only, then the series' two groups; the setting stays
    // for the next record.
    EXPECT_EQ(parts.size(), 2u + 2u);
    // Axis 1 still says that it is visible: the category axis is left out for this record without
    // changing the setting. The next record has a crossing and brings it back, so three parts
    // stand before the two groups of the series.
    EXPECT_TRUE(chart->GetAxis(1)->IsVisible());
    chart->SetChartData(OneSeriesData({1.0, 2.0, 3.0}), FALSE, FALSE);
    EXPECT_EQ(PartListOf(PlotGroupOf(*chart)->GetChildren()).size(), 3u + 2u);
}

TEST(ChartAxes, KindsBuildTheirPlotGroups)
{
    for (int nKind : {0, 3, 6, 9, 12, 13, 18, 22, 39, 42}) {
        PartChartPtr chart = MakePartChart(NamedSeriesData(4, 5), nKind);
        chart->RebuildParts();
        CFOCompositeShape* pPlot = PlotGroupOf(*chart);
        // Radar kinds have a value scale too but draw spokes and rings instead of a plot
        // rectangle, so they are taken out of the kinds that must begin with the background.
        const bool bAxes = chart->HasValueAxes() && !chart->IsRadar();
        // Every kind builds parts; those with axes start with the plot background.
        ASSERT_GT(pPlot->GetChildCount(), 0) << nKind;
        COLORREF color = 0;
        pPlot->GetChildAt(0)->GetPropColor(color, P_ID_BK_COLOR);
        const bool bBackground = dynamic_cast<CFORectShape*>(pPlot->GetChildAt(0)) && color == RGB(238, 239, 255);
        EXPECT_EQ(bBackground, bAxes) << nKind;
    }
}

TEST(ChartAxes, TheDefaultColumnChartLooksAsBefore)
{
    PartChartPtr chart = MakePartChart();
    chart->Create(CRect(0, 0, 550, 550));
    // The picture is 551 units on a side because the frame 0 to 550 counts both edges. Flush has
    // to finish the drawing before the image is compared.
    CImageDC dc(551, 551);
    chart->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/chart",
                                     "default_column.png");
}

// ---- Line, area, smooth and stock plots

namespace {

int PropIntOf(CFODrawShape* p, int nId)
{
    // The start value -1 comes back when the shape does not have the property, and none of the
    // equality checks expects it.
    int n = -1;
    p->GetPropInt(n, nId);
    return n;
}

COLORREF PropColorOf(CFODrawShape* p, int nId)
{
    // RGB colours leave the top byte 0, so this start value cannot be taken for a colour that was
    // read.
    COLORREF c = 0xFFFFFFFF;
    p->GetPropColor(c, nId);
    return c;
}

// The group holds the one reference that the builder returned, and inner is a copy of the category
// axis's rectangle. The copy matters when a chart is built again: the axis object is shared by
// both builds and then shows the newer layout.
struct BuiltPlot {
    PartShapePtr group;
    CRect inner;
};

BuiltPlot BuildLinePlot(CFOPChartShape& chart)
{
    BuiltPlot plot;
    plot.group.reset(chart.BuildLineChart(CRect(0, 0, 500, 500)));
    plot.inner = chart.GetAxis(1)->m_axisRect;
    return plot;
}

void CollectByCode(CFODrawShape* pShape, int nCode, std::vector<CFODrawShape*>& out)
{
    auto* pGroup = dynamic_cast<CFOCompositeShape*>(pShape);
    if (!pGroup)
        return;
    // The tree is walked depth first, in list order. A group is searched but not collected, even
    // if it carries the code: labels with a key box are groups, so PartsByCode does not return
    // them, and a test that wants them walks the tree itself.
    for (CFODrawShape* p : PartListOf(pGroup->GetChildren())) {
        // Rectangles carry 30 as their own type id.
        if (p->GetShapeType() == nCode && !dynamic_cast<CFOCompositeShape*>(p) &&
            (nCode != CFORectShape::kTypeId || !dynamic_cast<CFORectShape*>(p)))
            out.push_back(p);
        CollectByCode(p, nCode, out);
    }
}

std::vector<CFODrawShape*> PartsByCode(const BuiltPlot& plot, int nCode)
{
    std::vector<CFODrawShape*> out;
    CollectByCode(plot.group.get(), nCode, out);
    return out;
}

int CentreX(CFODrawShape* p)
{
    const CRect rc = p->GetBoundRect();
    return (rc.left + rc.right) / 2;
}

// The axis keeps the range instead of taking the data's.
void FixAxisRange(FOPChartAxis& axis, double dMin, double dMax)
{
    axis.m_autoMin = axis.m_autoMax = 0;
    axis.m_min = dMin;
    axis.m_max = dMax;
}

CFOPChartData* SeriesRows(const std::vector<std::vector<double>>& rows)
{
    // The first row gives the category count. There must be a first row, and the others must not
    // be longer than it, because the loop below runs over the length of the row it copies.
    auto* pData = new CFOPChartData(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (std::size_t s = 0; s < rows.size(); ++s)
        for (std::size_t c = 0; c < rows[s].size(); ++c)
            pData->ValueAt(static_cast<int>(s), static_cast<int>(c)) = rows[s][c];
    return pData;
}

}  // namespace

TEST(ChartLinePlot, PointsSpreadAcrossThePlotAndTheLastKeepsItsMarker)
{
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 2, 3, 4, 5}), 14);
    const BuiltPlot plot = BuildLinePlot(*chart);
    const int w = plot.inner.right - plot.inner.left + 1;
    const std::vector<CFODrawShape*> markers = PartsByCode(plot, 31);
    ASSERT_EQ(markers.size(), 5u);
    // Five points divide the width into four steps, so the last one stands at left + w, one unit
    // past the inner edge. Its marker is kept all the same, while an XY chart drops a marker in
    // that place.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(CentreX(markers[c]), plot.inner.left + static_cast<int>(c * (w / 4.0))) << c;
    EXPECT_EQ(CentreX(markers[4]), plot.inner.right + 1);
    const std::vector<CFODrawShape*> lines = PartsByCode(plot, 30);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(PropIntOf(lines[0], P_ID_LINE_WIDTH), 3);
    EXPECT_EQ(PropColorOf(lines[0], P_ID_LINE_COLOR), chart->GetSeriesColor(0));
}

TEST(ChartLinePlot, EmptyCellsAndLogValuesBreakTheLine)
{
    // DBL_MIN marks an empty cell. It is the smallest positive normal double, not the lowest one,
    // so it lies next to 0 and has to be recognised before plotting, or the cell would be drawn as
    // a zero.
    const double E = DBL_MIN;
    struct Case {
        std::vector<double> values;
        int nLog;
        std::size_t nLines, nMarkers;
    } cases[] = {
        {{1, E, 3, 4}, 0, 1, 3},
        {{1, 2, E, 4, E, 6, 7}, 0, 2, 5},
        {{1, 2, 3, 4}, 0, 1, 4},
        {{1, -2, 3, 4}, 1, 1, 3},
        {{1, 0, 3}, 1, 0, 2},
    };
    // A line needs two neighbouring cells with values; a value between two gaps keeps its marker
    // and has no line. In the second case 1-2 and 6-7 make two lines, while 4 stands alone. On the
    // logarithmic axis a value of 0 or below acts like a gap, so 1, 0, 3 has two markers and no
    // line.
    for (const Case& tc : cases) {
        PartChartPtr chart = MakePartChart(OneSeriesData(tc.values), 14);
        chart->GetAxis(2)->m_logScale = tc.nLog;
        const BuiltPlot plot = BuildLinePlot(*chart);
        EXPECT_EQ(PartsByCode(plot, 30).size(), tc.nLines) << tc.values.size();
        EXPECT_EQ(PartsByCode(plot, 31).size(), tc.nMarkers) << tc.values.size();
    }
}

TEST(ChartLinePlot, AnAreaDipsToZeroAndStackedLinesSum)
{
    PartChartPtr area = MakePartChart(OneSeriesData({2, DBL_MIN, 4}), 9);
    const BuiltPlot plot = BuildLinePlot(*area);
    const std::vector<CFODrawShape*> shapes = PartsByCode(plot, 30);
    ASSERT_EQ(shapes.size(), 1u);
    const std::vector<POINT> pts = PartPointsOf(shapes[0]);
    // Six points: three along the data, two along the base and one that closes the outline at the
    // start. The empty cell is drawn at 0 rather than left out, which keeps the area in one piece.
    ASSERT_EQ(pts.size(), 6u);
    const FOPChartAxis& y = *area->GetAxis(2);
    EXPECT_EQ(pts[1].y, y.ValueToCoord(0.0));
    EXPECT_EQ(pts[0].y, y.ValueToCoord(2.0));
    EXPECT_EQ(pts[5].x, pts[0].x);
    EXPECT_EQ(pts[5].y, pts[0].y);
    EXPECT_EQ(PropColorOf(shapes[0], P_ID_BK_COLOR), area->GetSeriesColor(0));

    // A value above a fixed maximum is cut at the top edge: the area keeps its slopes and runs
    // flat along the edge between the two crossings.
    PartChartPtr over = MakePartChart(OneSeriesData({2, 10, 2}), 9);
    FixAxisRange(*over->GetAxis(2), 0, 5);
    const BuiltPlot op = BuildLinePlot(*over);
    const std::vector<CFODrawShape*> cut = PartsByCode(op, 30);
    ASSERT_EQ(cut.size(), 1u);
    const FOPChartAxis& oy = *over->GetAxis(2);
    const double x0 = op.inner.left, x1 = x0 + FOPCountedWidth(op.inner) / 2;
    const double y2 = oy.ValueToCoord(2.0), y10 = oy.ValueToCoord(10.0);
    // The slope from 2 to 10 meets the top edge, which stands for 5, at (5 - 2) / (10 - 2) = 0.375
    // of the way. The same ratio is taken here in coordinates. The second crossing is the mirror
    // image about the peak x1, hence 2 * x1 - xCross.
    const double xCross = x0 + (x1 - x0) * (y2 - op.inner.top) / (y2 - y10);
    std::vector<int> topXs;
    for (const POINT& p : PartPointsOf(cut[0])) {
        EXPECT_TRUE(p.x >= op.inner.left && p.x <= op.inner.right && p.y >= op.inner.top && p.y <= op.inner.bottom)
            << p.x << ',' << p.y;
        if (p.y == op.inner.top)
            topXs.push_back(p.x);
    }
    ASSERT_EQ(topXs.size(), 2u);
    EXPECT_NEAR(topXs[0], xCross, 1.0);
    EXPECT_NEAR(topXs[1], 2 * x1 - xCross, 2.0);

    // Kind 15: stacked lines with markers; the empty cell counts as 0.
    PartChartPtr stacked = MakePartChart(SeriesRows({{1, 2, 3}, {2, DBL_MIN, 2}}), 15);
    const BuiltPlot sp = BuildLinePlot(*stacked);
    const std::vector<CFODrawShape*> markers = PartsByCode(sp, 31);
    ASSERT_EQ(markers.size(), 6u);
    const FOPChartAxis& sy = *stacked->GetAxis(2);
    // Category by category these are 1 + 2, 2 + 0 and 3 + 2. The markers of the second series
    // follow the three of the first, hence the index 3 + c.
    const double sums[3] = {3, 2, 5};
    for (int c = 0; c < 3; ++c) {
        const CRect rc = markers[3 + c]->GetBoundRect();
        EXPECT_EQ((rc.top + rc.bottom) / 2, sy.ValueToCoord(sums[c])) << c;
    }
}

TEST(ChartLinePlot, ASingleCategoryStandsAtTheLeftAndAreasCloseAlongTheCrossingLine)
{
    PartChartPtr one = MakePartChart(OneSeriesData({3}), 14);
    const BuiltPlot p1 = BuildLinePlot(*one);
    const std::vector<CFODrawShape*> marker = PartsByCode(p1, 31);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(CentreX(marker[0]), p1.inner.left);
    EXPECT_TRUE(PartsByCode(p1, 30).empty());

    // The run, then the crossing line from its far end to its near end, then the first point.
    struct Case {
        std::vector<std::vector<double>> rows;
        int nKind;
    } cases[] = {{{{2, 3, 1}}, 9}, {{{2}}, 9}, {{{1, 2, 3}, {2, 2, 2}}, 10}};
    for (const Case& tc : cases) {
        PartChartPtr chart = MakePartChart(SeriesRows(tc.rows), tc.nKind);
        const BuiltPlot plot = BuildLinePlot(*chart);
        const std::vector<CFODrawShape*> areas = PartsByCode(plot, 30);
        ASSERT_EQ(areas.size(), tc.rows.size()) << tc.nKind;
        const FOPChartAxis& y = *chart->GetAxis(2);
        const int yCross = y.ValueToCoord(y.m_crossAt);
        for (CFODrawShape* pArea : areas) {
            EXPECT_EQ(PropIntOf(pArea, P_ID_LINE_WIDTH), 3);
            const std::vector<POINT> pts = PartPointsOf(pArea);
            // Four points are the least an area can have: a run of one point, the right end of the
            // base line, its left end and the return to the start. The checks count from the back,
            // where the layout is the same whatever the length of the run.
            ASSERT_GE(pts.size(), 4u);
            const std::size_t n = pts.size();
            EXPECT_EQ(pts[n - 1].x, pts[0].x);
            EXPECT_EQ(pts[n - 1].y, pts[0].y);
            EXPECT_EQ(pts[n - 3].y, yCross);
            EXPECT_EQ(pts[n - 2].y, yCross);
            EXPECT_EQ(pts[n - 3].x, plot.inner.right) << tc.nKind;
            EXPECT_EQ(pts[n - 2].x, plot.inner.left) << tc.nKind;
        }
        if (tc.rows[0].size() == 1) {
            EXPECT_EQ(PartPointsOf(areas[0]).size(), 4u);
        }
        if (tc.nKind == 10) {
            // The upper area runs along the sums.
            const std::vector<POINT> upper = PartPointsOf(areas[1]);
            EXPECT_EQ(upper[0].y, y.ValueToCoord(3.0));
            EXPECT_EQ(upper[1].y, y.ValueToCoord(4.0));
        }
    }
}

TEST(ChartLinePlot, SmoothKindsSampleTheirSteps)
{
    for (int nKind : {29, 31}) {
        PartChartPtr chart = MakePartChart(OneSeriesData({1, 3, 2, 4}), nKind);
        const BuiltPlot plot = BuildLinePlot(*chart);
        const std::vector<CFODrawShape*> curves = PartsByCode(plot, 30);
        ASSERT_EQ(curves.size(), 1u) << nKind;
        EXPECT_EQ(PartsByCode(plot, 31).size(), 4u) << nKind;
        // Three intervals of 20 steps come to 61 samples at most, so a count above 40 shows that
        // the curve is sampled along its length and not just drawn from knot to knot.
        EXPECT_GT(curves[0]->GetPointCount(), 40) << nKind;
        EXPECT_LE(curves[0]->GetPointCount(), 60) << nKind;
    }
    const POINT pts[4] = {{0, 10}, {100, 50}, {200, 20}, {300, 80}};
    std::vector<POINT> curve;
    // The second argument is the index of the last point, 3 for four points, not their number.
    // Three intervals of 20 steps and the start point give 61. BSplineCurve takes the steps first
    // and fills the same vector, replacing what the first curve left there.
    CFOPChartShape::NaturalSplineCurve(pts, 3, 20, curve);
    EXPECT_EQ(curve.size(), 61u);
    CFOPChartShape::BSplineCurve(20, curve, pts, 3, 3);
    EXPECT_EQ(curve.size(), 61u);
    EXPECT_EQ(curve.front().y, 10);
    EXPECT_EQ(curve.back().y, 80);
}

TEST(ChartLinePlot, CoincidingXAndOutOfRangeOrdersStayFinite)
{
    // Two categories on one plot unit, and an order above the point count.
    const POINT pts[4] = {{0, 0}, {10, 50}, {10, 80}, {20, 0}};
    std::vector<POINT> curve;
    // Points 1 and 2 share x = 10, so their interval has no width, and a slope over it would
    // divide by zero. The bounds catch a curve that runs away; the samples at 5 and 10 show that
    // both knots are still met, with five steps to an interval.
    CFOPChartShape::NaturalSplineCurve(pts, 3, 5, curve);
    ASSERT_EQ(curve.size(), 16u);
    for (const POINT& p : curve) {
        EXPECT_GE(p.y, -100);
        EXPECT_LE(p.y, 200);
    }
    EXPECT_EQ(curve[5].y, 50);
    EXPECT_EQ(curve[10].y, 80);
    const POINT two[2] = {{0, 0}, {100, 100}};
    // Order 10 is more than two points can carry, so it has to come down until the curve is the
    // straight line between them: five samples, 25 apart.
    CFOPChartShape::BSplineCurve(4, curve, two, 1, 10);
    ASSERT_EQ(curve.size(), 5u);
    for (int i = 0; i <= 4; ++i)
        EXPECT_NEAR(curve[i].y, 25 * i, 1) << i;
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 3, 2}), 31);
    chart->m_curveDegree = 0;
    EXPECT_EQ(chart->GetCurveDegree(), 2);
    chart->m_curveDegree = 99;
    EXPECT_EQ(chart->GetCurveDegree(), 10);
}

TEST(ChartLinePlot, CurvesAgreeWithReferenceSplines)
{
    const std::string natural = ChartCurveFile("chart_natural");
    const std::string bspline = ChartCurveFile("chart_bspline");
    {
        std::mt19937 rng(1357);
        std::ofstream outN(natural), outB(bspline);
        for (int nCase = 0; nCase < 20; ++nCase) {
            const int n = 2 + static_cast<int>(rng() % 8);
            const int nSteps = 1 + static_cast<int>(rng() % 25);
            // The order runs from 2 to 5 while a case may have as few as two points, so orders
            // above the point count are compared with the reference too.
            const int nOrder = 2 + static_cast<int>(rng() % 4);
            std::vector<POINT> pts;
            int x = 0;
            for (int i = 0; i < n; ++i) {
                x += 20 + static_cast<int>(rng() % 80);
                pts.push_back({x, static_cast<int>(rng() % 400) - 200});
            }
            std::vector<POINT> curve;
            CFOPChartShape::NaturalSplineCurve(pts.data(), n - 1, nSteps, curve);
            outN << "case " << nSteps;
            for (const POINT& p : pts)
                outN << ' ' << p.x << ' ' << p.y;
            outN << "\npiece";
            for (const POINT& p : curve)
                outN << ' ' << p.x << ' ' << p.y;
            outN << '\n';
            CFOPChartShape::BSplineCurve(nSteps, curve, pts.data(), n - 1, nOrder);
            outB << "case " << nSteps << ' ' << nOrder;
            for (const POINT& p : pts)
                outB << ' ' << p.x << ' ' << p.y;
            outB << "\npiece";
            for (const POINT& p : curve)
                outB << ' ' << p.x << ' ' << p.y;
            outB << '\n';
        }
    }
    for (const std::string& mode : {std::string("natural"), std::string("bspline")}) {
        const auto [nStatus, report] = RunChartCurveCheck(mode, mode == "natural" ? natural : bspline);
        EXPECT_EQ(nStatus, 0) << mode << report;
        EXPECT_NE(report.find("20 cases, 0 differences"), std::string::npos) << mode << report;
    }
    std::remove(natural.c_str());
    std::remove(bspline.c_str());
}

TEST(ChartStockPlot, HighLowLinesAndBoxes)
{
    // Kind 39: high, low, close; lines at the slot centres.
    PartChartPtr hlc = MakePartChart(SeriesRows({{5, 6, 7, 8}, {1, 2, 3, 4}, {3, 4, 5, 6}}), 39);
    const BuiltPlot plot = BuildLinePlot(*hlc);
    const std::vector<CFODrawShape*> lines = PartsByCode(plot, 60);
    ASSERT_EQ(lines.size(), 4u);
    const int w = plot.inner.right - plot.inner.left + 1;
    // A line stands in the middle of its slot: the first is half a slot in, at w / 8 for four
    // categories, the next a whole slot further. Line charts spread their points from edge to edge
    // instead.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(CentreX(lines[c]), plot.inner.left + w / 8 + c * w / 4, 2) << c;
    EXPECT_TRUE(PartsByCode(plot, 61).empty());

    // Kind 42 without a close series: volume bars and lines, no boxes.
    PartChartPtr noClose = MakePartChart(SeriesRows({{10, 20}, {3, 4}, {6, 7}, {1, 2}}), 42);
    const BuiltPlot nc = BuildLinePlot(*noClose);
    EXPECT_EQ(PartsByCode(nc, 60).size(), 2u);
    EXPECT_TRUE(PartsByCode(nc, 61).empty());

    // Kind 40: category 0 rises, category 1 closes at its open and falls.
    PartChartPtr ohlc = MakePartChart(SeriesRows({{2, 3}, {6, 6}, {1, 1}, {4, 3}}), 40);
    const BuiltPlot oc = BuildLinePlot(*ohlc);
    const std::vector<CFODrawShape*> boxes = PartsByCode(oc, 61);
    ASSERT_EQ(boxes.size(), 2u);
    const std::vector<CFODrawShape*> top = PartListOf(static_cast<CFOCompositeShape*>(oc.group.get())->GetChildren());
    // Holds, for each box, the index of the top-level group that contains it. There is a group for
    // each direction: category 0 goes from 2 up to 4, while category 1 opens and closes at 3 and
    // counts as falling, so its box lies in a later group and is at most one unit high.
    std::vector<std::size_t> holders;
    for (CFODrawShape* pBox : boxes)
        for (std::size_t i = 0; i < top.size(); ++i)
            if (auto* g = dynamic_cast<CFOCompositeShape*>(top[i]))
                for (CFODrawShape* p : PartListOf(g->GetChildren()))
                    if (p == pBox)
                        holders.push_back(i);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_LT(holders[0], holders[1]);
    EXPECT_LE(boxes[1]->GetBoundRect().Height(), 1);

    // An empty open (category 0) or close (category 1) leaves its category without a box.
    const double E = DBL_MIN;
    PartChartPtr gaps = MakePartChart(SeriesRows({{E, 3, 2}, {6, 6, 6}, {1, 1, 1}, {4, E, 4}}), 40);
    const BuiltPlot gp = BuildLinePlot(*gaps);
    // The high-low line needs just the high and the low, which are there in the three categories.
    // So three lines remain, although category 2 alone, from 2 to 4, has both ends of a box.
    EXPECT_EQ(PartsByCode(gp, 60).size(), 3u);
    const std::vector<CFODrawShape*> one = PartsByCode(gp, 61);
    ASSERT_EQ(one.size(), 1u);
    const FOPChartAxis& gy = *gaps->GetAxis(2);
    EXPECT_EQ(one[0]->GetBoundRect().top, gy.ValueToCoord(4.0));
    EXPECT_EQ(one[0]->GetBoundRect().bottom, gy.ValueToCoord(2.0));

    // A single category: the ticks start on its high-low line.
    PartChartPtr single = MakePartChart(SeriesRows({{5}, {1}, {3}}), 39);
    const BuiltPlot sp = BuildLinePlot(*single);
    const std::vector<CFODrawShape*> line = PartsByCode(sp, 60);
    ASSERT_EQ(line.size(), 1u);
    const std::vector<CFODrawShape*> ticks = PartsByCode(sp, 31);
    ASSERT_EQ(ticks.size(), 3u);
    for (CFODrawShape* pTick : ticks)
        EXPECT_NEAR(pTick->GetBoundRect().left, CentreX(line[0]), 1);
}

TEST(ChartStockPlot, VolumesSkipEmptyCellsAndBoxGroupsComeInTheOrderMet)
{
    // Kind 41 (volume, high, low, close) with an empty volume in category 1.
    PartChartPtr chart = MakePartChart(SeriesRows({{10, DBL_MIN, 30}, {6, 7, 8}, {1, 2, 3}, {3, 4, 5}}), 41);
    chart->m_showValueLabels = 1;
    const BuiltPlot plot = BuildLinePlot(*chart);
    const std::vector<CFODrawShape*> top = PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren());
    auto kids = [](CFODrawShape* p) {
        auto* g = dynamic_cast<CFOCompositeShape*>(p);
        return g ? PartListOf(g->GetChildren()) : std::vector<CFODrawShape*>{};
    };
    // After the axes: the volume group, its empty label group, the value labels, the high-low
    // lines, then a series group and an empty label group for each of series 1 to 3.
    ASSERT_GE(top.size(), 10u);
    // The number of axis parts in front is left open by counting from the back: the volumes, their
    // label group, the value labels and the high-low lines are 4, and two groups for each of three
    // series make 10.
    const std::size_t v = top.size() - 10;
    const std::vector<CFODrawShape*> bars = kids(top[v]), labels = kids(top[v + 2]);
    EXPECT_TRUE(kids(top[v + 1]).empty());
    EXPECT_EQ(PartListOf(static_cast<CFOCompositeShape*>(top[v + 3])->GetChildren()).size(), 3u);
    EXPECT_EQ(PartsByCode(plot, 60).size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(kids(top[v + 4 + 2 * s]).size(), 4u) << s;  // three markers and the line
        EXPECT_TRUE(kids(top[v + 5 + 2 * s]).empty()) << s;
    }
    // Category 1 has no volume, so the second bar and the second label belong to category 2, with
    // its 30.
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_EQ(labels.size(), 2u);
    const FOPChartAxis& y = *chart->GetAxis(2);
    const char* texts[] = {"10", "30"};
    for (std::size_t i = 0; i < 2; ++i) {
        const CRect b = bars[i]->GetBoundRect(), l = labels[i]->GetBoundRect();
        EXPECT_EQ(b.top, y.ValueToCoord(i ? 30.0 : 10.0)) << i;
        EXPECT_EQ(b.bottom, y.ValueToCoord(y.m_crossAt)) << i;
        // Bottom-centre at the bar's top centre.
        EXPECT_EQ(l.bottom + 1, b.top) << i;
        EXPECT_EQ(l.left + (l.right - l.left + 1) / 2, b.left + (b.right - b.left) / 2) << i;
        // A volume label is a group with a key box, and the box has no caption; collecting the
        // texts that are not empty leaves the number itself.
        std::vector<CString> shown;
        for (CFODrawShape* p : kids(labels[i]))
            if (!p->GetCaptionText().IsEmpty())
                shown.push_back(p->GetCaptionText());
        EXPECT_EQ(shown, std::vector<CString>{CString(texts[i])}) << i;
    }

    // Kind 40: category 0 falls and category 1 rises, so the falling group comes first; a
    // high-low line spans the lowest to the highest value.
    PartChartPtr ohlc = MakePartChart(SeriesRows({{3, 2}, {6, 6}, {1, 1}, {2, 4}}), 40);
    const BuiltPlot oc = BuildLinePlot(*ohlc);
    const std::vector<CFODrawShape*> boxes = PartsByCode(oc, 61);
    ASSERT_EQ(boxes.size(), 2u);
    const std::vector<CFODrawShape*> groups = PartListOf(static_cast<CFOCompositeShape*>(oc.group.get())->GetChildren());
    std::vector<std::size_t> holders;
    for (CFODrawShape* pBox : boxes)
        for (std::size_t i = 0; i < groups.size(); ++i)
            for (CFODrawShape* p : kids(groups[i]))
                if (p == pBox)
                    holders.push_back(i);
    ASSERT_EQ(holders.size(), 2u);
    // A group is made when a box of its direction first turns up. Here that is the falling one,
    // for 3 down to 2, so it comes right before the rising one, the reverse of the kind 40 chart
    // in the test above.
    EXPECT_EQ(holders[1], holders[0] + 1);
    const FOPChartAxis& oy = *ohlc->GetAxis(2);
    EXPECT_EQ(boxes[0]->GetBoundRect().top, oy.ValueToCoord(3.0));
    EXPECT_EQ(boxes[0]->GetBoundRect().bottom, oy.ValueToCoord(2.0));
    const std::vector<CFODrawShape*> lines = PartsByCode(oc, 60);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<POINT> ends = PartPointsOf(lines[0]);
    ASSERT_EQ(ends.size(), 2u);
    // y grows downwards, so the high of 6 is the smaller coordinate. Taking minimum and maximum
    // leaves open in which direction the line was drawn.
    EXPECT_EQ(std::min(ends[0].y, ends[1].y), oy.ValueToCoord(6.0));
    EXPECT_EQ(std::max(ends[0].y, ends[1].y), oy.ValueToCoord(1.0));
}

TEST(ChartPlots, FamiliesLookAsBefore)
{
    struct Case {
        int nKind;
        const char* pszName;
        int nLineSeries;
    } cases[] = {{14, "line_markers.png", 0},    {9, "area.png", 0},          {42, "stock_volume.png", 0},
                 {4, "stacked_columns.png", 0},  {6, "horizontal_bars.png", 0}, {37, "combination.png", 2},
                 {21, "exploded_pie.png", 0},    {18, "doughnut.png", 0},     {33, "smooth_xy.png", 0},
                 {23, "radar.png", 0}};
    for (const Case& tc : cases) {
        PartChartPtr chart =
            MakePartChart(SeriesRows({{30, 50, 40, 60}, {4, 5, 6, 5}, {9, 8, 9, 10}, {2, 3, 3, 2}, {6, 4, 8, 7}}),
                          tc.nKind);
        chart->Create(CRect(0, 0, 299, 299));
        chart->SetChartKind(tc.nKind);
        if (tc.nLineSeries)
            chart->SetLineSeriesCount(tc.nLineSeries, FALSE);
        chart->RebuildParts();
        // The parts are built in the chart's frame; the whole frame is placed in the picture.
        chart->UpdateBounds();
        // The chart is moved from its present bounds to the picture, so UpdateBounds has to take
        // in the newly built parts first.
        chart->SetPosition(CRect(0, 0, 299, 299));
        CImageDC dc(300, 300);
        chart->OnDraw(&dc);
        dc.Flush();
        refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/chart",
                                         tc.pszName);
    }
}

// ---- Column, bar and column-line plots

namespace {

// The plot of the builder in a rectangle whose inner plot is nWidth wide.
BuiltPlot BuildPlotOfWidth(CFOPChartShape& chart, int nWidth, CFOCompositeShape* (CFOPChartShape::*pBuild)(const CRect&))
{
    BuiltPlot plot;
    // The plot is built twice. The first build shows how much the axes and their labels take from
    // the given rectangle; the second one makes up the difference. An inner width of 460 for a
    // wanted 400 gives nMore = -60 and an outer right edge of 440. The labels might take another
    // width the second time, so a caller should check the result.
    plot.group.reset((chart.*pBuild)(CRect(0, 0, 500, 500)));
    const int nMore = nWidth - FOPCountedWidth(chart.GetAxis(1)->m_axisRect);
    plot.group.reset((chart.*pBuild)(CRect(0, 0, 500 + nMore, 500)));
    plot.inner = chart.GetAxis(1)->m_axisRect;
    return plot;
}

// The bars of the series, in category order.
std::vector<CRect> BarsOf(const BuiltPlot& plot, CFOPChartShape& chart, int nSeries)
{
    std::vector<CRect> out;
    std::function<void(CFODrawShape*)> walk = [&](CFODrawShape* pShape) {
        if (auto* g = dynamic_cast<CFOCompositeShape*>(pShape))
            for (CFODrawShape* p : PartListOf(g->GetChildren()))
                walk(p);
        else if (dynamic_cast<CFORectShape*>(pShape) && PropColorOf(pShape, P_ID_BK_COLOR) == chart.GetSeriesColor(nSeries))
            out.push_back(pShape->GetBoundRect());
    };
    // A bar is told by its type and by the fill colour of its series. The walk starts in the
    // groups below the plot, which leaves out the background, a rectangle lying directly in the
    // plot group.
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren()))
        if (dynamic_cast<CFOCompositeShape*>(p))
            walk(p);
    return out;
}

}  // namespace

TEST(ChartBarPlot, SideBySideColumnsFillTheirSlots)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 2, 3, 4}, {2, -3, 4, 5}, {3, 4, 5, 6}}), 3);
    const BuiltPlot plot = BuildPlotOfWidth(*chart, 400, &CFOPChartShape::BuildBarChart);
    ASSERT_EQ(FOPCountedWidth(plot.inner), 400);
    const FOPChartAxis& y = *chart->GetAxis(2);
    const int nBase = y.ValueToCoord(y.m_crossAt);
    // With slots of 100 and three series, bars are 25 wide and the group starts half a gap in: at
    // 12, then 25 further for each series. The inner width is held at 400 to get these round
    // numbers.
    const int nOffsets[3] = {12, 37, 62};
    for (int s = 0; s < 3; ++s) {
        const std::vector<CRect> bars = BarsOf(plot, *chart, s);
        ASSERT_EQ(bars.size(), 4u) << s;
        for (int c = 0; c < 4; ++c) {
            const CRect& rc = bars[static_cast<std::size_t>(c)];
            EXPECT_EQ(rc.left, plot.inner.left + nOffsets[s] + 100 * c) << s << c;
            EXPECT_EQ(rc.right - rc.left, 25) << s << c;
            // The chart's GetValue takes the category first and the series second, unlike ValueAt
            // of the data, whose first index is the series.
            const double v = chart->GetValue(c, s, FALSE);
            // A negative value hangs from the crossing.
            // Bars stop at the top of the plot.
            EXPECT_EQ(rc.top, v >= 0 ? std::max(y.ValueToCoord(v), static_cast<int>(y.m_axisRect.top)) : nBase)
                << s << c;
            EXPECT_EQ(rc.bottom, v >= 0 ? nBase : y.ValueToCoord(v)) << s << c;
        }
    }

    // Kind 6 exchanges the roles: slots run down the plot, values across.
    PartChartPtr bars = MakePartChart(SeriesRows({{2, 3}, {-1, 4}}), 6);
    BuiltPlot h;
    h.group.reset(bars->BuildBarChart(CRect(0, 0, 500, 500)));
    const FOPChartAxis& x = *bars->GetAxis(2);
    EXPECT_FALSE(x.IsVertical());
    const std::vector<CRect> first = BarsOf(h, *bars, 0), second = BarsOf(h, *bars, 1);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // The crossing is now an x coordinate: a positive bar has it as its left edge, the bar of -1
    // as its right.
    const int nCross = x.ValueToCoord(x.m_crossAt);
    EXPECT_EQ(first[0].left, nCross);
    EXPECT_EQ(first[0].right, x.ValueToCoord(2));
    EXPECT_EQ(second[0].left, x.ValueToCoord(-1));
    EXPECT_EQ(second[0].right, nCross);
    EXPECT_GT(second[0].top, first[0].top);
    EXPECT_GT(first[1].top, second[0].top);
}

TEST(ChartBarPlot, StackedColumnsKeepTwoSumsAndPercentColumnsEndAt100)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{2, 1}, {-3, 2}, {4, -1}}), 4);
    BuiltPlot plot;
    plot.group.reset(chart->BuildBarChart(CRect(0, 0, 500, 500)));
    const FOPChartAxis& y = *chart->GetAxis(2);
    // Category 0: 2 and 4 upwards (0..2, 2..6), -3 downwards (0..-3).
    const CRect b0 = BarsOf(plot, *chart, 0)[0], b1 = BarsOf(plot, *chart, 1)[0], b2 = BarsOf(plot, *chart, 2)[0];
    EXPECT_EQ(b0.bottom, y.ValueToCoord(0));
    EXPECT_EQ(b0.top, y.ValueToCoord(2));
    EXPECT_EQ(b1.top, y.ValueToCoord(0));
    EXPECT_EQ(b1.bottom, y.ValueToCoord(-3));
    EXPECT_EQ(b2.bottom, y.ValueToCoord(2));
    // The 4 stands on the 2 and reaches 6; the -3 between them in the series order does not lower
    // it. The bar is cut at the plot's top because the coordinate of the maximum lies one unit
    // above the first row, as 10 did at 49 in the scale test.
    EXPECT_EQ(b2.top, std::max(y.ValueToCoord(6), static_cast<int>(y.m_axisRect.top)));
    EXPECT_EQ(b0.left, b2.left);

    PartChartPtr percent = MakePartChart(SeriesRows({{1, 3, 5}, {1, 1, 2}, {2, 4, 1}}), 5);
    BuiltPlot pp;
    pp.group.reset(percent->BuildBarChart(CRect(0, 0, 500, 500)));
    const FOPChartAxis& py = *percent->GetAxis(2);
    // The last series closes the stack, so its top must be at 100 in each category: category 0 has
    // 1, 1 and 2, that is 25 + 25 + 50. One unit is allowed for rounding.
    const std::vector<CRect> tops = BarsOf(pp, *percent, 2);
    ASSERT_EQ(tops.size(), 3u);
    for (const CRect& rc : tops)
        EXPECT_NEAR(rc.top, py.ValueToCoord(100), 1);
}

TEST(ChartBarPlot, ComboLinesRunThroughTheSlotCentres)
{
    const double E = DBL_MIN;
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 2, 3, 4}, {2, 3, 4, 5}, {3, E, 5, 6}}), 37);
    // The last series is the one drawn as a line; the first two stay bars, and series 2 has none.
    chart->SetLineSeriesCount(1, FALSE);
    BuiltPlot plot;
    plot.group.reset(chart->BuildBarChart(CRect(0, 0, 500, 500)));
    EXPECT_EQ(BarsOf(plot, *chart, 0).size(), 4u);
    EXPECT_EQ(BarsOf(plot, *chart, 1).size(), 4u);
    EXPECT_TRUE(BarsOf(plot, *chart, 2).empty());
    const std::vector<CFODrawShape*> markers = PartsByCode(plot, 31);
    ASSERT_EQ(markers.size(), 3u);
    const FOPChartBarLayout& layout = *chart->GetBarLayout(0);
    const std::vector<CRect> bars = BarsOf(plot, *chart, 0);
    const int nSlot = layout.m_slotWidth;
    // The group is the slot without its gap, and half of that is added to the first bar's left
    // edge. With category 1 empty, the second marker is that of category 2, two slots along.
    const int nCentre0 = bars[0].left + (nSlot - layout.m_groupGap) / 2;
    EXPECT_EQ(CentreX(markers[0]), nCentre0);
    EXPECT_EQ(CentreX(markers[1]), nCentre0 + 2 * nSlot);
    // The empty cell leaves out the segments into and out of category 1.
    const std::vector<CFODrawShape*> lines = PartsByCode(plot, 30);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(PropIntOf(lines[0], P_ID_LINE_WIDTH), 1);
    EXPECT_EQ(PropColorOf(lines[0], P_ID_LINE_COLOR), chart->GetSeriesColor(2));
    const CRect rcLine = lines[0]->GetBoundRect();
    EXPECT_GE(rcLine.left, nCentre0 + 2 * nSlot - 1);
}

TEST(ChartBarPlot, FillPercentNarrowsAndSeriesLinesJoinBars)
{
    const double E = DBL_MIN;
    PartChartPtr full = MakePartChart(SeriesRows({{1, 2, 3}, {E, 2, 1}}), 4);
    BuiltPlot fp;
    fp.group.reset(full->BuildBarChart(CRect(0, 0, 500, 500)));
    // The same data at full width gives the measure: the narrowed bar must be half as wide and
    // keep its middle, so half of the lost width is added on the left.
    const CRect wide = BarsOf(fp, *full, 0)[0];

    PartChartPtr chart = MakePartChart(SeriesRows({{1, 2, 3}, {E, 2, 1}}), 4);
    chart->SetBarFillPercent(50);
    // The value 8 turns on the lines that join the bars of a series in a stacked chart.
    chart->m_barOptions = 8;
    BuiltPlot plot;
    plot.group.reset(chart->BuildBarChart(CRect(0, 0, 500, 500)));
    const std::vector<CRect> bars0 = BarsOf(plot, *chart, 0), bars1 = BarsOf(plot, *chart, 1);
    ASSERT_EQ(bars0.size(), 3u);
    ASSERT_EQ(bars1.size(), 2u);
    const int w = wide.right - wide.left;
    const int nNarrow = static_cast<int>(std::lround(w * 0.5));
    EXPECT_EQ(bars0[0].right - bars0[0].left, nNarrow);
    EXPECT_EQ(bars0[0].left, wide.left + (w - nNarrow) / 2);

    // Series lines: two for series 0, one for series 1 (from its first bar, in category 1).
    std::vector<std::pair<POINT, POINT>> joins;
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren()))
        if (p->GetShapeType() == 24 && p->GetPointCount() == 2)
            joins.emplace_back(p->GetPointArray()[0], p->GetPointArray()[1]);
    // Three categories have two spaces between them. Series 1 has no bar in category 0, so its
    // first line would have no start, and one is left.
    ASSERT_EQ(joins.size(), 3u);
    for (const auto& [a, b] : joins) {
        EXPECT_GT(a.x, 0);
        EXPECT_LT(a.x, b.x);
    }
    bool bFound = false;
    // The first entry of bars1 belongs to category 1, as the empty cell has no bar. Its line runs
    // from the top right corner to the next bar's top left.
    for (const auto& [a, b] : joins)
        if (a.x == bars1[0].right && a.y == bars1[0].top && b.x == bars1[1].left && b.y == bars1[1].top)
            bFound = true;
    EXPECT_TRUE(bFound);

    // Below the crossing the series lines join the bars' lower corners.
    PartChartPtr below = MakePartChart(SeriesRows({{-1, -2, -3}}), 4);
    below->m_barOptions = 8;
    BuiltPlot bp;
    bp.group.reset(below->BuildBarChart(CRect(0, 0, 500, 500)));
    const std::vector<CRect> low = BarsOf(bp, *below, 0);
    ASSERT_EQ(low.size(), 3u);
    std::vector<std::pair<POINT, POINT>> lowJoins;
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(bp.group.get())->GetChildren()))
        if (p->GetShapeType() == 24 && p->GetPointCount() == 2)
            lowJoins.emplace_back(p->GetPointArray()[0], p->GetPointArray()[1]);
    ASSERT_EQ(lowJoins.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lowJoins[i].first.x, low[i].right);
        EXPECT_EQ(lowJoins[i].first.y, low[i].bottom);
        EXPECT_EQ(lowJoins[i].second.x, low[i + 1].left);
        EXPECT_EQ(lowJoins[i].second.y, low[i + 1].bottom);
    }

    // Side-by-side columns keep their width and have no series lines.
    PartChartPtr side = MakePartChart(SeriesRows({{1, 2, 3}}), 3);
    side->SetBarFillPercent(50);
    side->m_barOptions = 8;
    BuiltPlot sp;
    sp.group.reset(side->BuildBarChart(CRect(0, 0, 500, 500)));
    const std::vector<CRect> sideBars = BarsOf(sp, *side, 0);
    ASSERT_EQ(sideBars.size(), 3u);
    EXPECT_EQ(sideBars[0].right - sideBars[0].left, side->GetBarLayout(0)->m_barWidth);
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(sp.group.get())->GetChildren()))
        EXPECT_FALSE(p->GetShapeType() == 24 && p->GetPointCount() == 2);
}

// An empty cell, and on a logarithmic value axis a value of 0 or below, gives no bar.
TEST(ChartBarPlot, ValuesWithoutABar)
{
    const double E = DBL_MIN;
    struct Case {
        int nKind;
        int nLog;
        std::vector<double> values;
        std::size_t nBars;
    } cases[] = {
        {3, 0, {1, E, 3, -2}, 3}, {3, 1, {1, -2, 10, 0}, 2}, {4, 1, {1, -2, 10, 0}, 2},
        {6, 1, {1, -2, 10, 0}, 2}, {7, 0, {E, 2, E, 4}, 2},
    };
    for (const Case& c : cases) {
        // The trace packs kind and scale into one number: 31 is kind 3 on a logarithmic axis. On
        // the linear axis -2 has a bar that hangs down; on the logarithmic one -2 and 0 have no
        // position.
        SCOPED_TRACE(c.nKind * 10 + c.nLog);
        PartChartPtr chart = MakePartChart(SeriesRows({c.values}), c.nKind);
        chart->GetAxis(2)->m_logScale = c.nLog;
        BuiltPlot plot;
        plot.group.reset(chart->BuildBarChart(CRect(0, 0, 500, 500)));
        EXPECT_EQ(BarsOf(plot, *chart, 0).size(), c.nBars);
    }
}

// ---- Pie and doughnut plots and data labels

namespace {

std::vector<CFOPPieShape*> SlicesOf(const BuiltPlot& plot)
{
    std::vector<CFOPPieShape*> out;
    // The slices lie directly below the plot, so the list is not searched deeper. A full ellipse
    // is not a CFOPPieShape and is not returned.
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren()))
        if (auto* pPie = dynamic_cast<CFOPPieShape*>(p))
            out.push_back(pPie);
    return out;
}

// The label extent of the values as the builders widen it: width x 6 / 5 and height.
CSize LabelExtentOf(CFOPChartShape& chart, const std::vector<double>& values)
{
    CSize extent(0, 0);
    for (double v : values) {
        FOPChartLabelRecord record;
        record.dValue = v;
        // The label is built by the chart itself, so font and format are the real ones, and it is
        // released after measuring. Width and height are maxima of their own and may come from
        // different labels. A width of 20 becomes 20 * 6 / 5 = 24.
        chart.BuildDataLabel(record, 0, 0, chart.GetAxis(2), FALSE, TRUE);
        const CRect rc = record.pShape->GetBoundRect();
        extent.cx = std::max<int>(extent.cx, (rc.right - rc.left) * 6 / 5);
        extent.cy = std::max<int>(extent.cy, rc.bottom - rc.top);
        record.pShape->Release();
    }
    return extent;
}

// The square inside the rectangle, both edges counted.
CRect SquareOf(CRect rc)
{
    const int w = rc.right - rc.left + 1, h = rc.bottom - rc.top + 1;
    if (w > h) {
        // For (0, 0, 400, 200) the counted sides are 401 and 201. The left edge moves in by 100
        // and the right edge is set to 100 + 201 = 301, the outer ring that the doughnut test
        // expects. Equal sides are left alone.
        rc.left += (w - h) / 2;
        rc.right = rc.left + h;
    } else if (h > w) {
        rc.top += (h - w) / 2;
        rc.bottom = rc.top + w;
    }
    return rc;
}

// The label texts of the plot's label groups.
std::vector<CString> LabelTextsOf(const BuiltPlot& plot, int nCode)
{
    std::vector<CString> out;
    for (CFODrawShape* p : PartsByCode(plot, nCode))
        out.push_back(p->GetCaptionText());
    return out;
}

}  // namespace

TEST(ChartPiePlot, SlicesFollowTheSharesFromTheTop)
{
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 1, 2}), 12);
    BuiltPlot plot;
    plot.group.reset(chart->BuildPieChart(CRect(0, 0, 500, 500)));
    const std::vector<CFOPPieShape*> slices = SlicesOf(plot);
    ASSERT_EQ(slices.size(), 3u);
    // Angles are hundredths of a degree, counted counter-clockwise from the right, with 9000 at
    // the top. The values 1, 1 and 2 take a quarter, a quarter and a half; the last runs from
    // 27000 to 45000, which is 9000 again.
    const int angles[3][2] = {{9000, 18000}, {18000, 27000}, {27000, 9000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slices[i]->GetShapeType(), 31);
        EXPECT_NEAR(slices[i]->GetStartAngle(), angles[i][0], 1) << i;
        EXPECT_NEAR(slices[i]->GetEndAngle(), angles[i][1], 1) << i;
        EXPECT_EQ(PropColorOf(slices[i], P_ID_BK_COLOR), chart->GetSeriesColor(i));
    }
    EXPECT_EQ(LabelTextsOf(plot, 38), (std::vector<CString>{CString(u"1"), CString(u"1"), CString(u"2")}));

    // A single category is a whole ellipse.
    PartChartPtr one = MakePartChart(OneSeriesData({4}), 12);
    BuiltPlot op;
    op.group.reset(one->BuildPieChart(CRect(0, 0, 500, 500)));
    // One category has the whole turn, for which start and end angle would coincide, so it is
    // drawn as an ellipse that carries the slices' code 31.
    EXPECT_TRUE(SlicesOf(op).empty());
    EXPECT_EQ(PartsByCode(op, 31).size(), 1u);

    // A zero value has a label and no slice, an empty cell neither; labels are signed.
    PartChartPtr gaps = MakePartChart(OneSeriesData({-5, 0, DBL_MIN, 5}), 12);
    BuiltPlot gp;
    gp.group.reset(gaps->BuildPieChart(CRect(0, 0, 500, 500)));
    // The -5 still has a slice, as shares are taken from absolute values; the sign is left to its
    // label.
    EXPECT_EQ(SlicesOf(gp).size(), 2u);
    EXPECT_EQ(LabelTextsOf(gp, 38), (std::vector<CString>{CString(u"-5"), CString(u"0"), CString(u"5")}));
}

TEST(ChartPiePlot, PulledSlicesAndTheSmallestPie)
{
    // Kind 21 pulls every slice out by 10; the pie shrinks to keep them inside.
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 1, 2}), 21);
    chart->m_showValueLabels = 0;
    // The list of pulls is brought to the number of slices here, before its entries are set.
    chart->ResizeExplodeArray();
    for (int i = 0; i < 3; ++i)
        chart->SetExplode(i, 10);
    BuiltPlot plot;
    plot.group.reset(chart->BuildPieChart(CRect(0, 0, 299, 299)));
    // The pie gives up 13 units on each side, which leaves a radius of 137 in half of 300. A tenth
    // of that, 13.7, is how far a slice is pulled.
    EXPECT_EQ(chart->m_pieRadius, 137);
    const std::vector<CFOPPieShape*> slices = SlicesOf(plot);
    ASSERT_EQ(slices.size(), 3u);
    const double d = 13.7;
    // The middle of 9000 to 18000 is 13500, and the last slice, 27000 to 45000, has its middle at
    // 36000, straight to the right. The y shift is subtracted below, since angles turn upwards
    // while y coordinates grow downwards.
    const int mids[3] = {13500, 22500, 36000};
    for (int i = 0; i < 3; ++i) {
        const CRect rc = slices[i]->GetEllipseRect();
        const double m = mids[i] * std::acos(-1.0) / 18000.0;
        EXPECT_EQ(rc.left, 13 + static_cast<int>(std::cos(m) * d)) << i;
        EXPECT_EQ(rc.top, 13 - static_cast<int>(std::sin(m) * d)) << i;
    }

    // Labels that leave less than 310 give the pie 310 around the centre.
    PartChartPtr small = MakePartChart(OneSeriesData({1, 2}), 12);
    BuiltPlot sp;
    sp.group.reset(small->BuildPieChart(CRect(0, 0, 200, 300)));
    // The centre is (100, 150), and 155 on either side of it makes -55 to 255 and -5 to 305. The
    // pie may thus reach past the rectangle it was given.
    const CRect rc = SlicesOf(sp)[0]->GetEllipseRect();
    EXPECT_EQ(rc, CRect(-55, -5, 255, 305));
}

TEST(ChartPiePlot, LabelsInsetThePieAndStandOutsideTheirSlices)
{
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 1, 2}), 12);
    // The five titles are switched on first, so that the build can be seen to switch off the three
    // axis titles and leave the main title.
    for (int i = 0; i < 5; ++i)
        chart->SetTitleShown(i, TRUE);
    const CSize extent = LabelExtentOf(*chart, {1, 1, 2});
    BuiltPlot plot;
    plot.group.reset(chart->BuildPieChart(CRect(0, 0, 1000, 700)));
    // A pie shows no axis titles.
    EXPECT_TRUE(chart->IsTitleShown(0));
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(chart->IsTitleShown(i)) << i;
    // On each side the pie leaves room for the largest label and for a twentieth of the full side,
    // 1001 / 20 = 50 across and 701 / 20 = 35 down.
    const int gx = extent.cx + 1001 / 20, gy = extent.cy + 701 / 20;
    const CRect square = SquareOf(CRect(gx, gy, 1000 - gx, 700 - gy));
    const std::vector<CFOPPieShape*> slices = SlicesOf(plot);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0]->GetEllipseRect(), square);
    EXPECT_EQ(chart->m_pieRadius, (square.right - square.left + 1) / 2);
    EXPECT_EQ(PropIntOf(slices[0], P_ID_LOCK), 0);
    // The first slice runs from 9000 to 18000: its label's bottom-right corner (anchor 8) stands
    // a ninth of the radius outside the slice, at the middle angle.
    const std::vector<CFODrawShape*> labels = PartsByCode(plot, 38);
    ASSERT_EQ(labels.size(), 3u);
    const int r = (square.right - square.left + 1) / 2;
    const double m = 13500 * std::acos(-1.0) / 18000.0;
    // The factor 1.1111 is 1 / 0.9, a ninth more than the radius. The products are cut to whole
    // units before they are added to the centre; rounding them instead could miss the expected
    // position by one.
    const int x = square.left + (square.right - square.left) / 2 + static_cast<int>(std::cos(m) * r * 1.1111111111111112);
    const int y = square.top + (square.bottom - square.top) / 2 - static_cast<int>(std::sin(m) * r * 1.1111111111111112);
    const CRect rcLabel = labels[0]->GetBoundRect();
    EXPECT_EQ(rcLabel.left, x - (rcLabel.right - rcLabel.left + 1));
    EXPECT_EQ(rcLabel.top, y - (rcLabel.bottom - rcLabel.top + 1));
    CString strFace;
    labels[0]->GetPropString(strFace, P_ID_FONT_FACENAME);
    EXPECT_EQ(strFace, CString(u"Arial"));
    EXPECT_EQ(PropIntOf(labels[0], P_ID_FONT_WEIGHT), 700);
}

TEST(ChartPiePlot, LabelAnchorsByMiddleAngle)
{
    struct Case {
        int nStart, nEnd, nAnchor;
    } cases[] = {{36000, 45000, 6}, {0, 2000, 3}, {9000, 9000, 7}, {13000, 15000, 8}, {18000, 18000, 4},
                 {22000, 24000, 1}, {27000, 27000, 2}, {30000, 33000, 0}, {34000, 35000, 3}, {34000, 2000, 3}};
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 2}), 12);
    const CRect rc(0, 0, 200, 200);
    for (const Case& tc : cases) {
        FOPChartLabelRecord record;
        record.dValue = 12;
        chart->BuildDataLabel(record, 0, 0, chart->GetAxis(2), FALSE, TRUE);
        CFOPChartShape::PlaceSliceLabel(record, rc, tc.nStart, tc.nEnd, 7, 100, 100);
        EXPECT_EQ(record.nAnchor, tc.nAnchor) << tc.nStart;
        // A start above the end means that the slice crosses angle 0. Adding a turn before halving
        // keeps the middle inside it: 34000 to 2000 gives 34000 + 4000 / 2 = 36000, reduced to 0.
        // Halving without the turn would give 18000, the opposite side.
        int nMid = tc.nStart <= tc.nEnd ? tc.nStart + (tc.nEnd - tc.nStart) / 2
                                        : (tc.nStart + (tc.nEnd - tc.nStart + 36000) / 2) % 36000;
        const double m = nMid * std::acos(-1.0) / 18000.0;
        EXPECT_EQ(record.x, 100 + static_cast<int>(std::cos(m) * 111.11111111111111)) << tc.nStart;
        // Below the centre the label is moved down by the 7 passed in. The range is open at both
        // ends, so middles at exactly 18000 or 36000 get no such shift.
        EXPECT_EQ(record.y, 100 - static_cast<int>(std::sin(m) * 111.11111111111111) +
                                (nMid > 18000 && nMid < 36000 ? 7 : 0))
            << tc.nStart;
        // The label stands at its anchor.
        CRect want(record.x, record.y, record.x + record.pShape->GetBoundRect().Width(),
                   record.y + record.pShape->GetBoundRect().Height());
        CFOPChartShape::AnchorRect(want, record.nAnchor);
        EXPECT_EQ(record.pShape->GetBoundRect().TopLeft(), want.TopLeft()) << tc.nStart;
        record.pShape->Release();
    }
}

TEST(ChartPiePlot, LabelsWithAKeyBox)
{
    PartChartPtr chart = MakePartChart(OneSeriesData({1, 2}), 12);
    FOPChartLabelRecord record;
    record.x = 40;
    record.y = 60;
    record.dValue = 7.6;
    record.bWithKey = 1;
    chart->BuildDataLabel(record, 0, 0, chart->GetAxis(2), TRUE, TRUE);
    auto* pGroup = dynamic_cast<CFOCompositeShape*>(record.pShape);
    ASSERT_TRUE(pGroup);
    EXPECT_EQ(pGroup->GetShapeType(), 33);
    EXPECT_EQ(pGroup->GetBoundRect().TopLeft(), CPoint(40, 60));
    const std::vector<CFODrawShape*> parts = PartListOf(pGroup->GetChildren());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->GetShapeType(), 39);
    EXPECT_EQ(parts[1]->GetShapeType(), 1);
    EXPECT_EQ(parts[1]->GetCaptionText(), CString(u"8"));
    const CRect key = parts[0]->GetBoundRect(), text = parts[1]->GetBoundRect();
    const int h = text.bottom - text.top;
    // The key is half as wide as the text is high, and a quarter of the height separates the two:
    // with a text height of 16 the key is 8 wide and the text starts 12 from its left edge.
    EXPECT_EQ(key.right - key.left, h / 2);
    EXPECT_EQ(text.left - key.left, h / 2 + h / 4);
    record.pShape->Release();

    // The volume bars of a stock chart carry such labels over their tops.
    PartChartPtr stock = MakePartChart(SeriesRows({{10, 20}, {3, 4}, {6, 7}, {1, 2}, {4, 5}}), 42);
    const BuiltPlot plot = BuildLinePlot(*stock);
    const std::vector<CFODrawShape*> labels = PartsByCode(plot, 38);
    // These labels are groups, which PartsByCode passes over, hence the count of 0 and the walk
    // below that collects the groups themselves.
    ASSERT_EQ(labels.size(), 0u);
    std::vector<CFODrawShape*> keyed;
    std::function<void(CFODrawShape*)> walk = [&](CFODrawShape* p) {
        if (auto* g = dynamic_cast<CFOCompositeShape*>(p)) {
            if (g->GetShapeType() == 38)
                keyed.push_back(g);
            for (CFODrawShape* q : PartListOf(g->GetChildren()))
                walk(q);
        }
    };
    walk(plot.group.get());
    ASSERT_EQ(keyed.size(), 2u);
    const FOPChartAxis& y = *stock->GetAxis(2);
    EXPECT_NEAR(keyed[1]->GetBoundRect().bottom, y.ValueToCoord(20), 1);
}

// A value that reads as infinity has no share of the whole: its slice or segment sweeps
// nothing and the others' angles stay within the turn.
TEST(ChartPiePlot, InfiniteValuesSweepNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    PartChartPtr pie = MakePartChart(OneSeriesData({1, inf, 2}), 12);
    BuiltPlot plot;
    plot.group.reset(pie->BuildPieChart(CRect(0, 0, 500, 500)));
    const std::vector<CFOPPieShape*> slices = SlicesOf(plot);
    ASSERT_EQ(slices.size(), 3u);
    for (CFOPPieShape* pSlice : slices) {
        // The total is infinite, so 1 and 2 divided by it are 0, while infinity divided by
        // infinity is not a number and has to be taken as 0 as well: turning a NaN into an integer
        // angle is undefined. So the three slices stay at 9000.
        EXPECT_NEAR(pSlice->GetStartAngle(), 9000, 1);
        EXPECT_NEAR(pSlice->GetEndAngle(), 9000, 1);
    }
    EXPECT_EQ(LabelTextsOf(plot, 38), (std::vector<CString>{CString(u"1"), CString(u"inf"), CString(u"2")}));

    PartChartPtr ring = MakePartChart(SeriesRows({{1, inf, 2}, {1, 1, 2}}), 18);
    ring->m_showValueLabels = 0;
    BuiltPlot rp;
    rp.group.reset(ring->BuildDoughnutChart(CRect(0, 0, 400, 400)));
    const std::vector<CFOPPieShape*> segments = SlicesOf(rp);
    // An empty sweep still gives a segment, so both rings have three. Index 4 is the second
    // segment of the finite ring, which starts after its first quarter.
    ASSERT_EQ(segments.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(segments[static_cast<std::size_t>(i)]->GetStartAngle(), 9000, 1) << i;
    // The finite ring is shared as before.
    EXPECT_NEAR(segments[4]->GetStartAngle(), 18000, 1);
}

TEST(ChartDoughnutPlot, RingsAroundTheHole)
{
    // Rings are the data's series, segments its categories.
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 1, 2}, {3, 1, DBL_MIN}}), 18);
    chart->m_showValueLabels = 0;
    BuiltPlot plot;
    plot.group.reset(chart->BuildDoughnutChart(CRect(0, 0, 400, 400)));
    ASSERT_EQ(chart->GetCategoryCount(), 2);
    const std::vector<CFOPPieShape*> segments = SlicesOf(plot);
    // Two rings of three segments, less the empty cell. GetCategoryCount answers 2 because the
    // roles are exchanged for this kind: the chart's categories are the data's series.
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0]->GetEllipseRect(), CRect(0, 0, 400, 400));
    EXPECT_EQ(segments[3]->GetEllipseRect(), CRect(66, 66, 334, 334));
    // The outer ring: 1, 1, 2 of 4 from the top; the last closes the ring.
    EXPECT_NEAR(segments[0]->GetStartAngle(), 9000, 1);
    EXPECT_NEAR(segments[1]->GetStartAngle(), 18000, 1);
    EXPECT_NEAR(segments[2]->GetStartAngle(), 27000, 1);
    EXPECT_NEAR(segments[2]->GetEndAngle(), 9000, 1);
    const std::vector<CFODrawShape*> holes = PartsByCode(plot, 10);
    ASSERT_EQ(holes.size(), 1u);
    const CRect rcHole = holes[0]->GetBoundRect();
    // Half the square is divided among two rings and the hole, 400 / 6 = 66 each. The second ring
    // is 66 in, the hole 132 in, and 400 - 4 * 66 = 136 is left across.
    EXPECT_EQ(rcHole.right - rcHole.left, 136);
    EXPECT_NEAR(rcHole.left, 132, 1);
    EXPECT_EQ(PropIntOf(holes[0], P_ID_BURSHTYPE), 0);

    // Labels sit on their segments, centred, between the ring's edges.
    chart->m_showValueLabels = 1;
    plot.group.reset(chart->BuildDoughnutChart(CRect(0, 0, 400, 400)));
    const std::vector<CFODrawShape*> labels = PartsByCode(plot, 38);
    ASSERT_EQ(labels.size(), 5u);
    const CRect rcOuter = SlicesOf(plot)[0]->GetEllipseRect();
    const CRect rcLabel = labels[0]->GetBoundRect();
    // Series 0, ring 0: the segment 9000 to 18000, its middle at 13500.
    EXPECT_LT(rcLabel.left, (rcOuter.left + rcOuter.right) / 2);
    EXPECT_LT(rcLabel.bottom, (rcOuter.top + rcOuter.bottom) / 2);
    EXPECT_GT(rcLabel.left, rcOuter.left);
}

TEST(ChartDoughnutPlot, LabelsShrinkTheRingsAndAStoredLayoutTakesTheLargerSide)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 1, 2}, {3, 1, 5}}), 18);
    const CSize extent = LabelExtentOf(*chart, {1, 1, 2, 3, 1, 5});
    BuiltPlot plot;
    plot.group.reset(chart->BuildDoughnutChart(CRect(0, 0, 400, 400)));
    CRect rc(0, 0, 400, 400);
    rc.DeflateRect(extent.cx, extent.cy);
    // The twentieth is taken of what the labels have left, in contrast to the pie, where it is a
    // part of the whole side. The order of the two steps therefore matters.
    rc.DeflateRect((rc.right - rc.left + 1) / 20, (rc.bottom - rc.top + 1) / 20);
    const CRect square = SquareOf(rc);
    const std::vector<CFOPPieShape*> segments = SlicesOf(plot);
    ASSERT_EQ(segments.size(), 6u);
    EXPECT_EQ(segments[0]->GetEllipseRect(), square);
    const int u = (square.right - square.left) / 6;
    CRect inner = square;
    inner.DeflateRect(u, u);
    EXPECT_EQ(segments[3]->GetEllipseRect(), inner);
    EXPECT_EQ(PropIntOf(plot.group.get(), P_ID_LOCK), 1);
    EXPECT_FALSE(plot.group->HasFrameHandles());
    // The first label sits centred on its segment (9000 to 18000), half a ring inside the edge.
    const std::vector<CFODrawShape*> labels = PartsByCode(plot, 38);
    ASSERT_EQ(labels.size(), 6u);
    // The label's distance from the centre is the outer radius less half a ring, the middle of the
    // outer ring. Its own rectangle is then centred on that point with its counted size.
    const int d = (square.right - square.left + 1) / 2 - u / 2;
    const double m = 13500 * std::acos(-1.0) / 18000.0;
    const int x = square.left + (square.right - square.left) / 2 + static_cast<int>(std::cos(m) * d);
    const int y = square.top + (square.bottom - square.top) / 2 - static_cast<int>(std::sin(m) * d);
    const CRect rcLabel = labels[0]->GetBoundRect();
    EXPECT_EQ(rcLabel.left, x - (rcLabel.right - rcLabel.left + 1) / 2);
    EXPECT_EQ(rcLabel.top, y - (rcLabel.bottom - rcLabel.top + 1) / 2);

    // A stored layout whose frame differs from the 550 square, and lies within it, makes the
    // square of the larger side.
    const struct {
        BOOL bStored;
        CSize ref;
        CRect outer;
    } cases[] = {
        {TRUE, CSize(400, 300), CRect(0, -100, 400, 301)},
        {TRUE, CSize(550, 550), CRect(100, 0, 301, 200)},
        {TRUE, CSize(600, 300), CRect(100, 0, 301, 200)},
        {FALSE, CSize(400, 300), CRect(100, 0, 301, 200)},
    };
    for (const auto& c : cases) {
        PartChartPtr wide = MakePartChart(SeriesRows({{1, 1, 2}}), 18);
        wide->m_showValueLabels = 0;
        wide->m_savedPlotRectValid = c.bStored;
        wide->m_refSize = c.ref;
        BuiltPlot wp;
        wp.group.reset(wide->BuildDoughnutChart(CRect(0, 0, 400, 200)));
        const std::vector<CFOPPieShape*> outer = SlicesOf(wp);
        ASSERT_FALSE(outer.empty());
        EXPECT_EQ(outer[0]->GetEllipseRect(), c.outer) << c.bStored << " " << c.ref.cx << "x" << c.ref.cy;
    }
}

// ---- XY scatter and radar plots

namespace {

BuiltPlot BuildXYPlot(CFOPChartShape& chart)
{
    BuiltPlot plot;
    plot.group.reset(chart.BuildXYChart(CRect(0, 0, 500, 500)));
    plot.inner = chart.GetAxis(1)->m_axisRect;
    return plot;
}

BuiltPlot BuildRadarPlot(CFOPChartShape& chart)
{
    BuiltPlot plot;
    plot.group.reset(chart.BuildRadarChart(CRect(0, 0, 500, 500)));
    return plot;
}

CFOCompositeShape* ChildGroupByCode(const BuiltPlot& plot, int nCode)
{
    // Looks among the direct children and gives null when no such group exists, which the test of
    // a hidden radar axis relies on. The pointer carries no reference.
    for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren()))
        if (p->GetShapeType() == nCode)
            if (auto* g = dynamic_cast<CFOCompositeShape*>(p))
                return g;
    return nullptr;
}

std::vector<int> XsOf(CFODrawShape* pPath)
{
    std::vector<int> xs;
    for (const POINT& p : PartPointsOf(pPath))
        xs.push_back(p.x);
    return xs;
}

}  // namespace

TEST(ChartXYPlot, PointsInXOrderUnlessKeptAsGiven)
{
    for (int nOptions : {0, 1}) {
        PartChartPtr chart = MakePartChart(SeriesRows({{5, 2, 9}, {1, 2, 3}}), 13);
        chart->m_xyOptions = nOptions;
        const BuiltPlot plot = BuildXYPlot(*chart);
        const std::vector<CFODrawShape*> lines = PartsByCode(plot, 30);
        ASSERT_EQ(lines.size(), 1u) << nOptions;
        const FOPChartAxis& x = *chart->GetAxis(1);
        // With the option at 0 the points are sorted by x, so the path runs 2, 5, 9; with 1 it
        // follows the data, 5, 2, 9, and turns back on itself.
        const std::vector<int> want = nOptions ? std::vector<int>{x.ValueToCoord(5), x.ValueToCoord(2), x.ValueToCoord(9)}
                                               : std::vector<int>{x.ValueToCoord(2), x.ValueToCoord(5), x.ValueToCoord(9)};
        EXPECT_EQ(XsOf(lines[0]), want) << nOptions;
    }
    // The data stays sorted: Y follows its X, also when the chart's series are the data's
    // categories.
    PartChartPtr chart = MakePartChart(SeriesRows({{5, 2, 9}, {1, 2, 3}}), 13);
    BuildXYPlot(*chart);
    // Building sorts the chart's data itself, pair by pair: (5, 1), (2, 2), (9, 3) become (2, 2),
    // (5, 1), (9, 3). Sorting the x values alone would give points the heights of other points.
    EXPECT_EQ(chart->GetValue(0, 0, FALSE), 2);
    EXPECT_EQ(chart->GetValue(0, 1, FALSE), 2);
    EXPECT_EQ(chart->GetValue(1, 1, FALSE), 1);
    PartChartPtr byRows = MakePartChart(SeriesRows({{5, 1}, {2, 2}, {9, 3}}), 13);
    // Now the data's rows are the points and its columns the series, so the sort has to move whole
    // rows instead of columns.
    byRows->m_plotByColumns = 0;
    const BuiltPlot rp = BuildXYPlot(*byRows);
    const std::vector<CFODrawShape*> rowLines = PartsByCode(rp, 30);
    ASSERT_EQ(rowLines.size(), 1u);
    const FOPChartAxis& rx = *byRows->GetAxis(1);
    EXPECT_EQ(XsOf(rowLines[0]), (std::vector<int>{rx.ValueToCoord(2), rx.ValueToCoord(5), rx.ValueToCoord(9)}));
    EXPECT_EQ(byRows->GetValue(0, 1, FALSE), 2);
    EXPECT_EQ(byRows->GetValue(1, 1, FALSE), 1);

    // A single series (the X values) has only the axes.
    PartChartPtr lone = MakePartChart(SeriesRows({{1, 2, 3}}), 13);
    const BuiltPlot lp = BuildXYPlot(*lone);
    EXPECT_TRUE(PartsByCode(lp, 30).empty());
    EXPECT_TRUE(PartsByCode(lp, 31).empty());
}

TEST(ChartXYPlot, SkippedPointsAndKinds)
{
    const double E = DBL_MIN;
    struct Case {
        int nKind;
        std::vector<std::vector<double>> rows;
        int nLogX;
        std::size_t nLines, nMarkers, nPoints;
    } cases[] = {
        {13, {{1, 2, 3, 4}, {1, E, 3, 2}}, 0, 1, 3, 3},
        {13, {{-1, 2, 3, 4}, {1, 4, 3, 2}}, 1, 1, 3, 3},
        {17, {{1, 2, 3}, {1, 2, 3}}, 0, 0, 3, 0},
        {36, {{1, 2, 3}, {1, 2, 3}}, 0, 1, 0, 3},
        {32, {{1, 2, 3}, {1, 3, 2}}, 0, 1, 0, 0},
        {33, {{1, 2, 3}, {1, 3, 2}}, 0, 1, 3, 0},
        {34, {{1, 2, 3}, {1, 3, 2}}, 0, 1, 0, 41},
        {35, {{1, 2, 3}, {1, 3, 2}}, 0, 1, 3, 41},
        {13, {{1, 2, 3}, {1, E, E}}, 0, 0, 1, 0},
    };
    for (const Case& tc : cases) {
        PartChartPtr chart = MakePartChart(SeriesRows(tc.rows), tc.nKind);
        chart->m_xyOptions = 1;
        // A logarithmic axis cannot start at 0, so its range begins at 1. With the ranges held,
        // the data of a case does not change the scale, and the counts depend on the skipped cells
        // and the kind.
        FixAxisRange(*chart->GetAxis(1), tc.nLogX ? 1 : 0, 10);
        chart->GetAxis(1)->m_logScale = tc.nLogX;
        FixAxisRange(*chart->GetAxis(2), 0, 10);
        const BuiltPlot plot = BuildXYPlot(*chart);
        const std::vector<CFODrawShape*> lines = PartsByCode(plot, 30);
        ASSERT_EQ(lines.size(), tc.nLines) << tc.nKind;
        EXPECT_EQ(PartsByCode(plot, 31).size(), tc.nMarkers) << tc.nKind;
        // A count of 0 stands for not checked. The smooth kinds 34 and 35 have 41 points: two
        // intervals of 20 steps and the start.
        if (tc.nPoints && tc.nLines) {
            EXPECT_EQ(static_cast<std::size_t>(lines[0]->GetPointCount()), tc.nPoints) << tc.nKind;
        }
    }
}

TEST(ChartXYPlot, MarkersOnTheEdges)
{
    // X 0..100 and Y 0..100: the first point on the bottom edge, the last past the right one.
    PartChartPtr chart = MakePartChart(SeriesRows({{0, 50, 100}, {0, 50, 100}}), 17);
    chart->m_xyOptions = 1;
    FixAxisRange(*chart->GetAxis(1), 0, 100);
    FixAxisRange(*chart->GetAxis(2), 0, 100);
    BuiltPlot plot = BuildXYPlot(*chart);
    const FOPChartAxis& x = *chart->GetAxis(1);
    const FOPChartAxis& y = *chart->GetAxis(2);
    ASSERT_EQ(y.ValueToCoord(0), plot.inner.bottom);
    ASSERT_EQ(x.ValueToCoord(100), plot.inner.right + 1);
    // Of the three points one marker remains: the first lies on the bottom edge, the last one unit
    // past the right edge, and neither gets a marker. The line chart above treats its last point
    // otherwise.
    ASSERT_EQ(PartsByCode(plot, 31).size(), 1u);

    // A point on the right edge keeps its marker.
    const double w = FOPCountedWidth(x.m_axisRect);
    // This is the value whose position is w - 0.5 from the left; cut to a whole number that is w -
    // 1, exactly the right edge. Aiming at the middle of the unit keeps rounding errors of the
    // division from reaching a neighbouring column.
    const double dRight = x.m_min + (w - 0.5) / w * (x.m_max - x.m_min);
    // The cell is changed in the chart's own data and the plot is built again; the held ranges
    // keep the scale for which dRight was worked out.
    chart->GetChartData()->ValueAt(0, 2) = dRight;
    plot = BuildXYPlot(*chart);
    ASSERT_EQ(chart->GetAxis(1)->ValueToCoord(dRight), plot.inner.right);
    const std::vector<CFODrawShape*> markers = PartsByCode(plot, 31);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(CentreX(markers[1]), plot.inner.right);
}

TEST(ChartXYPlot, EachSeriesHasItsGroupAndAnEmptyLabelGroup)
{
    PartChartPtr lone = MakePartChart(SeriesRows({{1, 2, 3}}), 13);
    const BuiltPlot lp = BuildXYPlot(*lone);
    // A chart with x values alone has just the axis parts, so its child count is the offset at
    // which the series groups of the second chart begin.
    const std::size_t nAxes = PartListOf(static_cast<CFOCompositeShape*>(lp.group.get())->GetChildren()).size();
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 2, 3}, {1, 2, 3}, {3, 2, 1}}), 13);
    FixAxisRange(*chart->GetAxis(1), 0, 10);
    FixAxisRange(*chart->GetAxis(2), 0, 10);
    const BuiltPlot plot = BuildXYPlot(*chart);
    const std::vector<CFODrawShape*> top = PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren());
    ASSERT_EQ(top.size(), nAxes + 4);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* pSeries = dynamic_cast<CFOCompositeShape*>(top[nAxes + 2 * i]);
        auto* pLabels = dynamic_cast<CFOCompositeShape*>(top[nAxes + 2 * i + 1]);
        ASSERT_TRUE(pSeries && pLabels);
        EXPECT_EQ(PartListOf(pSeries->GetChildren()).size(), 4u) << i;  // three markers and the line
        EXPECT_TRUE(PartListOf(pLabels->GetChildren()).empty()) << i;
    }
    for (CFODrawShape* pLine : PartsByCode(plot, 30))
        EXPECT_EQ(PropIntOf(pLine, P_ID_LINE_WIDTH), 1);
}

TEST(ChartXYPlot, SeriesAreDrawnLastFirst)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{1, 2}, {1, 2}, {2, 1}}), 13);
    const BuiltPlot plot = BuildXYPlot(*chart);
    const std::vector<CFODrawShape*> lines = PartsByCode(plot, 30);
    ASSERT_EQ(lines.size(), 2u);
    // Series 2 comes first in the list, so series 1 is drawn over it. Series 0 has no line, being
    // the x values.
    EXPECT_EQ(PropColorOf(lines[0], P_ID_LINE_COLOR), chart->GetSeriesColor(2));
    EXPECT_EQ(PropColorOf(lines[1], P_ID_LINE_COLOR), chart->GetSeriesColor(1));
}

TEST(ChartRadarPlot, SpokesAndCategoryLabels)
{
    struct Case {
        int nCategories, nCategory;
        int dx, dy;
    } cases[] = {{4, 0, 0, -1}, {4, 1, -1, 0}, {4, 2, 0, 1}, {4, 3, 1, 0}, {10, 9, 0, -1},
                 // Eight spokes put categories on the band edges: 135 and 45 degrees stand above
                 // their spokes, 225 left of it, 315 below it, 360 right of it.
                 {8, 1, 0, -1}, {8, 3, -1, 0}, {8, 5, 0, 1}, {8, 6, 1, 0}, {8, 7, 0, -1}};
    for (const Case& tc : cases) {
        std::vector<double> values(static_cast<std::size_t>(tc.nCategories), 50.0);
        values[0] = 100;
        PartChartPtr chart = MakePartChart(SeriesRows({values}), 22);
        for (int c = 0; c < tc.nCategories; ++c)
            chart->GetChartData()->CategoryLabels[c] = CString(std::string("C") + std::to_string(c));
        const BuiltPlot plot = BuildRadarPlot(*chart);
        CFOCompositeShape* pSpokes = ChildGroupByCode(plot, 20);
        ASSERT_TRUE(pSpokes);
        const std::vector<CFODrawShape*> parts = PartListOf(pSpokes->GetChildren());
        // The spokes come last, from their end to the centre.
        ASSERT_GE(parts.size(), static_cast<std::size_t>(tc.nCategories));
        // There is one spoke to a category at the end of the group, so they are counted from the
        // back. Angles start at the top and go counter-clockwise: with four categories, category 1
        // points to the left.
        CFODrawShape* pSpoke = parts[parts.size() - tc.nCategories + tc.nCategory];
        const std::vector<POINT> ends = PartPointsOf(pSpoke);
        ASSERT_EQ(ends.size(), 2u);
        const POINT end = ends[0], centre = ends[1];
        if (tc.nCategories == 4) {
            const int R = std::max(std::abs(end.x - centre.x), std::abs(end.y - centre.y));
            EXPECT_NEAR(end.x - centre.x, tc.dx * R, 1) << tc.nCategory;
            EXPECT_NEAR(end.y - centre.y, tc.dy * R, 1) << tc.nCategory;
        }
        // The category label 30 beyond the spoke's end, anchored on the side facing it.
        CFODrawShape* pLabel = nullptr;
        for (CFODrawShape* p : parts)
            if (p->GetShapeType() == 1 && p->GetCaptionText() == chart->GetCategoryLabel(tc.nCategory))
                pLabel = p;
        ASSERT_TRUE(pLabel) << tc.nCategory;
        EXPECT_EQ(PropIntOf(pLabel, P_ID_FONT_WEIGHT), 700);
        const CRect rc = pLabel->GetBoundRect();
        // The 30 is added along one axis even for a slanted spoke: the label of the spoke at 135
        // degrees is 30 higher than its end, not 30 further along it.
        const int ax = end.x + 30 * tc.dx, ay = end.y + 30 * tc.dy;
        if (tc.dy < 0) {
            EXPECT_NEAR(rc.bottom, ay, 1);
            EXPECT_NEAR((rc.left + rc.right) / 2, ax, 1);
        } else if (tc.dy > 0) {
            EXPECT_NEAR(rc.top, ay, 1);
            EXPECT_NEAR((rc.left + rc.right) / 2, ax, 1);
        } else if (tc.dx < 0) {
            EXPECT_NEAR(rc.right, ax, 1);
            EXPECT_NEAR((rc.top + rc.bottom) / 2, ay, 1);
        } else {
            EXPECT_NEAR(rc.left, ax, 1);
            EXPECT_NEAR((rc.top + rc.bottom) / 2, ay, 1);
        }
    }
}

TEST(ChartRadarPlot, RingsLabelsAndAHiddenAxis)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{20, 40, 60, 80, 100}}), 22);
    chart->m_valueMinorGrid = 1;
    BuiltPlot plot = BuildRadarPlot(*chart);
    CFOCompositeShape* pMajor = ChildGroupByCode(plot, 49);
    CFOCompositeShape* pMinor = ChildGroupByCode(plot, 52);
    ASSERT_TRUE(pMajor && pMinor);
    const FOPChartAxis& y = *chart->GetAxis(2);
    ASSERT_GT(y.m_majorUnit, 0);
    const std::vector<CFODrawShape*> rings = PartListOf(pMajor->GetChildren());
    EXPECT_EQ(static_cast<int>(rings.size()), static_cast<int>(std::lround((y.m_max - y.m_min) / y.m_majorUnit)) + 1);
    for (CFODrawShape* p : rings) {
        EXPECT_EQ(p->GetShapeType(), 41);
        EXPECT_EQ(PropIntOf(p, P_ID_BURSHTYPE), 0);
        const CRect rc = p->GetPositionRect();
        EXPECT_NEAR(rc.right - rc.left, rc.bottom - rc.top, 1);
    }
    EXPECT_FALSE(PartListOf(pMinor->GetChildren()).empty());
    EXPECT_EQ(PartListOf(pMinor->GetChildren())[0]->GetShapeType(), 25);
    // Ring labels stand further apart than their height.
    std::vector<int> ys;
    // Category names are bold, weight 700, while the ring labels are not; both have code 1, so the
    // weight tells them apart. The rings go from the outermost inwards, so y grows from label to
    // label.
    for (CFODrawShape* p : PartListOf(ChildGroupByCode(plot, 20)->GetChildren()))
        if (p->GetShapeType() == 1 && PropIntOf(p, P_ID_FONT_WEIGHT) != 700) {
            const CRect rc = p->GetBoundRect();
            ys.push_back((rc.top + rc.bottom) / 2);
        }
    ASSERT_GE(ys.size(), 2u);
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GT(ys[i] - ys[i - 1], y.m_labelSize.cy - 2);

    chart->GetAxis(2)->SetVisible(FALSE);
    plot = BuildRadarPlot(*chart);
    // A hidden axis takes away its group of spokes, ticks and labels and leaves the group of the
    // major rings empty. The minor rings depend on their own setting and stay.
    EXPECT_FALSE(ChildGroupByCode(plot, 20));
    ASSERT_TRUE(ChildGroupByCode(plot, 49));
    EXPECT_TRUE(PartListOf(ChildGroupByCode(plot, 49)->GetChildren()).empty());
    EXPECT_FALSE(PartListOf(ChildGroupByCode(plot, 52)->GetChildren()).empty());
}

TEST(ChartRadarPlot, OutlinePiecesAroundGaps)
{
    const double E = DBL_MIN;
    struct Case {
        std::vector<double> values;
        std::vector<std::size_t> pieces;
        bool bClosesAtFirst;
    } cases[] = {
        {{10, 20, 30, E, 40}, {5, 6}, true},
        {{E, 20, 30, 40, 50}, {6}, false},
        {{10, 20, 30, 40, 50}, {6}, true},
        {{10, E, E, E, E}, {5}, false},
    };
    for (const Case& tc : cases) {
        PartChartPtr chart = MakePartChart(SeriesRows({tc.values}), 22);
        const BuiltPlot plot = BuildRadarPlot(*chart);
        const std::vector<CFODrawShape*> paths = PartsByCode(plot, 30);
        ASSERT_EQ(paths.size(), tc.pieces.size()) << tc.values[0];
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::vector<POINT> pts = PartPointsOf(paths[i]);
            ASSERT_EQ(pts.size(), tc.pieces[i]) << i;
            EXPECT_EQ(PropIntOf(paths[i], P_ID_LINE_WIDTH), 1);
        }
        const std::vector<POINT> last = PartPointsOf(paths.back());
        const std::vector<POINT> first = PartPointsOf(paths.front());
        // The piece that reaches the last category has an entry for each category and one more to
        // close it: 5 + 1 = 6. It closes at category 0 when that cell has a value; when the cell
        // is empty, the last point is repeated instead, so no line runs to a point without data.
        if (last.size() == tc.values.size() + 1) {
            const POINT end = last.back();
            const POINT want = tc.bClosesAtFirst ? first.front() : last[last.size() - 2];
            EXPECT_EQ(end.x, want.x);
            EXPECT_EQ(end.y, want.y);
        }
    }
}

TEST(ChartRadarPlot, TheSquareSitsInTheMiddleAndItsPartsAreLocked)
{
    // A 500 x 300 plot: the square 100..401 wide, less 60 at the top and bottom for the labels.
    PartChartPtr chart = MakePartChart(SeriesRows({{10, 20, 30, 40}}), 22);
    auto upright = [&](const BuiltPlot& plot) {
        const std::vector<CFODrawShape*> spokes = PartListOf(ChildGroupByCode(plot, 20)->GetChildren());
        // With four categories the fourth part from the end is the spoke of category 0, the
        // upright one; its first point is the outer end, its second the centre.
        return PartPointsOf(spokes[spokes.size() - 4]);
    };
    BuiltPlot plot;
    plot.group.reset(chart->BuildRadarChart(CRect(0, 0, 500, 300)));
    std::vector<POINT> up = upright(plot);
    ASSERT_EQ(up.size(), 2u);
    // The plot counts 501 x 301, which gives a square from 100 to 401 across, with its middle at
    // 250.5, taken as 251. The centre lies halfway down at 150, and the spoke ends 60 below the
    // top.
    EXPECT_EQ(up[0].x, 251);
    EXPECT_EQ(up[0].y, 60);
    EXPECT_EQ(up[1].x, 251);
    EXPECT_EQ(up[1].y, 150);
    for (CFODrawShape* p : PartsByCode(plot, 30))
        EXPECT_EQ(PropIntOf(p, P_ID_LOCK), 1);
    ASSERT_FALSE(PartListOf(ChildGroupByCode(plot, 49)->GetChildren()).empty());
    for (CFODrawShape* p : PartListOf(ChildGroupByCode(plot, 49)->GetChildren()))
        EXPECT_EQ(PropIntOf(p, P_ID_LOCK), 1);
    // Value labels in Arial bold.
    const std::vector<CFODrawShape*> labels = PartsByCode(plot, 38);
    ASSERT_EQ(labels.size(), 4u);
    for (CFODrawShape* p : labels) {
        CString strFace;
        p->GetPropString(strFace, P_ID_FONT_FACENAME);
        EXPECT_EQ(strFace, CString(u"Arial"));
        EXPECT_EQ(PropIntOf(p, P_ID_FONT_WEIGHT), 700);
    }

    // Hidden labels leave no room, draw only the spokes and no major rings.
    chart->GetAxis(2)->SetLabelsVisible(FALSE);
    plot.group.reset(chart->BuildRadarChart(CRect(0, 0, 500, 300)));
    up = upright(plot);
    EXPECT_EQ(up[0].y, 0);
    EXPECT_EQ(up[1].y, 150);
    EXPECT_EQ(PartListOf(ChildGroupByCode(plot, 20)->GetChildren()).size(), 4u);
    EXPECT_TRUE(PartListOf(ChildGroupByCode(plot, 49)->GetChildren()).empty());

    // Without value labels each series has its group and no label group.
    PartChartPtr bare = MakePartChart(SeriesRows({{10, 20, 30, 40}, {1, 2, 3, 4}}), 22);
    bare->m_showValueLabels = 0;
    const BuiltPlot bp = BuildRadarPlot(*bare);
    const std::vector<CFODrawShape*> groups = PartListOf(static_cast<CFOCompositeShape*>(bp.group.get())->GetChildren());
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->GetShapeType(), 20);
    EXPECT_EQ(groups[1]->GetShapeType(), 49);
    EXPECT_TRUE(PartsByCode(bp, 38).empty());
}

TEST(ChartRadarPlot, StackedPointsAtTheSumAndEverySeriesOnASmallScale)
{
    PartChartPtr chart = MakePartChart(SeriesRows({{10, 20, 30}, {5, 5, 5}}), 24);
    const BuiltPlot plot = BuildRadarPlot(*chart);
    const std::vector<CFODrawShape*> paths = PartsByCode(plot, 30);
    ASSERT_EQ(paths.size(), 2u);
    const FOPChartAxis& y = *chart->GetAxis(2);
    const POINT p0 = PartPointsOf(paths[0])[0], p1 = PartPointsOf(paths[1])[0];
    const std::vector<CFODrawShape*> spokes = PartListOf(ChildGroupByCode(plot, 20)->GetChildren());
    // Category 0 points straight up from the centre; series 1 stands at 10 + 5.
    const std::vector<POINT> up = PartPointsOf(spokes[spokes.size() - 3]);
    // R is the spoke's length, the distance of the maximum from the centre; a value lies at its
    // normalised position, 0 to 1, times R. The second series is placed at the sum 15 for category
    // 0, but its label, checked further down, shows its own 5.
    const int R = up[1].y - up[0].y;
    EXPECT_EQ(p0.x, up[1].x);
    EXPECT_EQ(p1.x, up[1].x);
    EXPECT_NEAR(p0.y, up[1].y - y.NormalizedPosition(10) * R, 1);
    EXPECT_NEAR(p1.y, up[1].y - y.NormalizedPosition(15) * R, 1);
    const std::vector<CString> labels = LabelTextsOf(plot, 38);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[3], CString(u"5"));
    const std::vector<CFODrawShape*> textParts = PartsByCode(plot, 38);
    EXPECT_EQ(textParts[3]->GetBoundRect().TopLeft(), CPoint(p1.x, p1.y));

    // A scale of a small range still draws every series.
    PartChartPtr small = MakePartChart(SeriesRows({{1, 2, 3}, {2, 3, 1}, {3, 1, 2}}), 23);
    const BuiltPlot sp = BuildRadarPlot(*small);
    EXPECT_EQ(PartsByCode(sp, 30).size(), 3u);
    EXPECT_EQ(PartsByCode(sp, 31).size(), 9u);
}

TEST(ChartRadarPlot, TickMarksAndRingLabelsStandOnTheirRings)
{
    struct Case {
        std::vector<std::vector<double>> rows;
        std::vector<CString> labels;  // the ring labels, outermost first
    } cases[] = {
        {{{20, 40, 60, 80}, {10, 30, 50, 70}},
         {u"80", u"72", u"64", u"56", u"48", u"40", u"32", u"24", u"16", u"8", u"0"}},
        // Rings step down from the maximum by the unit, here 1.25, each shown with its places.
        {{{1, 2, 3}}, {u"3.00", u"1.75", u"0.50"}},
    };
    for (const Case& tc : cases) {
        PartChartPtr chart = MakePartChart(SeriesRows(tc.rows), 22);
        chart->m_valueMinorGrid = 1;
        chart->m_showValueLabels = 1;
        const BuiltPlot plot = BuildRadarPlot(*chart);
        // The spokes, the major and the minor rings; then each series' group, its labels after it.
        const std::vector<CFODrawShape*> groups =
            PartListOf(static_cast<CFOCompositeShape*>(plot.group.get())->GetChildren());
        // Two groups for each series follow the spokes and the two ring groups: with two series
        // that makes 7, with one 5.
        ASSERT_EQ(groups.size(), 3 + 2 * tc.rows.size());
        EXPECT_EQ(groups[0]->GetShapeType(), 20);
        EXPECT_EQ(groups[1]->GetShapeType(), 49);
        EXPECT_EQ(groups[2]->GetShapeType(), 52);
        for (std::size_t s = 0; s < tc.rows.size(); ++s) {
            const std::vector<CFODrawShape*> series = PartListOf(static_cast<CFOCompositeShape*>(groups[3 + 2 * s])->GetChildren());
            const std::vector<CFODrawShape*> labels = PartListOf(static_cast<CFOCompositeShape*>(groups[4 + 2 * s])->GetChildren());
            ASSERT_FALSE(series.empty());
            EXPECT_EQ(series[0]->GetShapeType(), 30) << s;
            ASSERT_EQ(labels.size(), tc.rows[s].size()) << s;
            EXPECT_EQ(labels[0]->GetShapeType(), 38) << s;
        }
        // Per ring: the tick across the upright spoke of category 0, 40 to either side of it; the
        // ring's top at the tick; its label left-middle at 40 right of the centre.
        const std::vector<CFODrawShape*> rings = PartListOf(static_cast<CFOCompositeShape*>(groups[1])->GetChildren());
        ASSERT_EQ(rings.size(), tc.labels.size());
        const std::size_t nCategories = tc.rows[0].size();
        std::vector<CFODrawShape*> ticks;
        std::vector<CFODrawShape*> ringLabels;
        for (CFODrawShape* p : PartListOf(static_cast<CFOCompositeShape*>(groups[0])->GetChildren())) {
            if (p->GetShapeType() == 1 && PropIntOf(p, P_ID_FONT_WEIGHT) != 700)
                ringLabels.push_back(p);
            else if (p->GetShapeType() == 3)
                ticks.push_back(p);
        }
        ASSERT_EQ(ringLabels.size(), tc.labels.size());
        // A ring has a tick on each spoke, and the ticks are listed ring by ring, so entry i *
        // nCategories is the tick of ring i on the spoke of category 0.
        ASSERT_GE(ticks.size(), tc.labels.size() * nCategories);
        const int cx = 250;
        for (std::size_t i = 0; i < tc.labels.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<POINT> tick = PartPointsOf(ticks[i * nCategories]);
            ASSERT_EQ(tick.size(), 2u);
            EXPECT_NEAR(tick[0].x, cx - 40, 1);
            EXPECT_NEAR(tick[1].x, cx + 40, 1);
            EXPECT_NEAR(tick[0].y, tick[1].y, 1);
            EXPECT_NEAR(rings[i]->GetBoundRect().top, tick[0].y, 1);
            EXPECT_EQ(ringLabels[i]->GetCaptionText(), tc.labels[i]);
            const CRect rc = ringLabels[i]->GetBoundRect();
            EXPECT_EQ(rc.left, cx + 40);
            EXPECT_NEAR((rc.top + rc.bottom) / 2, tick[0].y, 1);
        }
    }
}

