// The chart shape: construction, data attachment and sharing, kinds, orientation, the rebuild
// sequence, copying and the stored form.
#include "chart/fopchartaxis.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "dc.h"
#include "forms/focharttraits.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "table_support.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Deleter that gives up one reference with Release instead of deleting, because a shape is
// reference counted and a model or its undo history may hold it too. It pairs with the AddRef in
// Adopt. The null test lets the deleter itself be called with a null pointer.
struct ChartReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using ChartPtr = std::unique_ptr<CFOPChartShape, ChartReleaser>;

ChartPtr Adopt(CFOPChartShape* p)
{
    // The reference is counted before the pointer is wrapped, so the Release made by ChartReleaser
    // gives back exactly what was taken here. Every chart these tests keep in a ChartPtr has to
    // pass through this function, whether it comes from new, from Copy or from an archive;
    // wrapping a raw pointer directly would release a reference nobody added.
    p->AddRef();
    return ChartPtr(p);
}

ChartPtr NewChart() { return Adopt(new CFOPChartShape); }

// A chart that holds the default data, its parts not built.
ChartPtr DefaultDataChart()
{
    ChartPtr chart = NewChart();
    chart->CreateDefaultData(TRUE);
    return chart;
}

// Writes the chart by its class record and reads a new object back.
ChartPtr RoundTrip(CFOPChartShape& chart)
{
    // WriteObject puts the class record in front of the chart's content, which is what lets
    // ReadObject(nullptr) create an object of the right class by itself. ChartRecord below calls
    // Serialize alone, so its bytes have to be read into a chart that already exists.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&chart); });
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(nullptr); });
    auto* pChart = dynamic_cast<CFOPChartShape*>(pObject);
    EXPECT_NE(pChart, nullptr);
    return Adopt(pChart);
}

// A data object of the given counts whose value at (s, c) is 10 s + c.
CFOPChartData* NumberedData(int nSeries, int nCategories)
{
    // The new data has no share counted yet. The first chart that takes it brings ShareCount to 1,
    // and when that share is given up the data is deleted with it, so a test must not use the
    // pointer after its last holder has gone.
    auto* pData = new CFOPChartData(nSeries, nCategories);
    // The value tells where it came from: series 1, category 2 holds 12, series 2, category 1
    // holds 21. A mix-up of series and category therefore shows up as a wrong number, as long as
    // there are no more than ten categories.
    for (int s = 0; s < nSeries; ++s)
        for (int c = 0; c < nCategories; ++c)
            pData->ValueAt(s, c) = 10 * s + c;
    return pData;
}

}  // namespace

TEST(ChartShape, DefaultConstruction)
{
    ChartPtr chart = NewChart();
    EXPECT_EQ(chart->GetShapeType(), 244);
    EXPECT_EQ(chart->GetChartKind(), 3);
    EXPECT_EQ(chart->GetChartData(), nullptr);
    ASSERT_EQ(chart->GetColors().GetSize(), 12);
    EXPECT_EQ(chart->GetColors()[0], 0xFF9999u);
    EXPECT_EQ(chart->GetColors()[11], 0x00FFFFu);
    // Index 13 lies past the twelve entries of the palette, so a chart with more series than
    // colours must still get a defined colour here.
    EXPECT_EQ(chart->GetSeriesColor(13), 0x663399u);
    struct AxisCase {
        int id, orientation, partner;
        BOOL visible;
    };
    // Axes 2 and 4 name each other as partners, and the others have none (0). Axes 4 and 5 start
    // hidden. In a new chart the labels of an axis follow its own visibility, which is why one
    // column serves for both checks; later the two can be set apart.
    for (const AxisCase& a : {AxisCase{1, 0, 0, TRUE}, AxisCase{2, 1, 4, TRUE}, AxisCase{3, 2, 0, TRUE},
                              AxisCase{4, 1, 2, FALSE}, AxisCase{5, 0, 0, FALSE}}) {
        SCOPED_TRACE(a.id);
        FOPChartAxis* pAxis = chart->GetAxis(a.id);
        EXPECT_EQ(pAxis->GetAxisId(), a.id);
        EXPECT_EQ(pAxis->GetOrientation(), a.orientation);
        EXPECT_EQ(pAxis->GetPartnerAxisId(), a.partner);
        EXPECT_EQ(pAxis->IsVisible(), a.visible);
        EXPECT_EQ(pAxis->IsLabelsVisible(), a.visible);
        EXPECT_EQ(pAxis->GetChart(), chart.get());
    }
    // The two bar layouts hang on the partner axes 2 and 4. Pointers are compared, so a layout has
    // to refer to the chart's own axis object and not to an equal one.
    EXPECT_EQ(chart->GetBarLayout(0)->m_axis, chart->GetAxis(2));
    EXPECT_EQ(chart->GetBarLayout(1)->m_axis, chart->GetAxis(4));
    FOPPropertyValue value;
    // The lookup must succeed before the value is read, hence the ASSERT: on a failed lookup the
    // FALSE below would say nothing about the chart.
    ASSERT_TRUE(chart->GetPropValue(value, CFOPChartShape::kBindToSourcePropId));
    EXPECT_FALSE(value.m_bValue);
}

TEST(ChartShape, TheTypeIdFactoryMakesTheChart)
{
    // Registering is done twice on purpose. Several tests call this function in one process, so a
    // repeated call has to leave the factory working.
    FORegisterChartShapes();
    FORegisterChartShapes();
    CFODrawShape* pShape = FONewShapeOfType(244);
    EXPECT_NE(dynamic_cast<CFOPChartShape*>(pShape), nullptr);
    // A plain delete fits here because no reference was ever added to this shape; it was not
    // passed through Adopt.
    delete pShape;
}

TEST(ChartShape, SetChartDataTakesAShareAndReleasesTheOldData)
{
    ChartPtr chart = NewChart();
    CFOPChartData* pFirst = NumberedData(2, 2);
    pFirst->TitleTexts[0] = u"first";
    // The call returns TRUE because the chart took over a data object it did not hold. The last
    // argument, TRUE, keeps it from building its parts at once.
    EXPECT_TRUE(chart->SetChartData(pFirst, FALSE, TRUE));
    EXPECT_EQ(pFirst->ShareCount, 1);
    EXPECT_EQ(chart->GetTitle(0), CString(u"first"));  // a chart without data takes the titles
    // Setting the object the chart already holds returns FALSE and must not count a second share.
    // With a count of 2 for one holder, the single release at the end would leave 1 and the data
    // would never be deleted.
    EXPECT_FALSE(chart->SetChartData(pFirst, TRUE, TRUE));
    EXPECT_EQ(pFirst->ShareCount, 1);

    // Data that another holder keeps stays alive when the chart lets it go.
    CFOPChartData* pKept = NumberedData(1, 3);
    pKept->TitleTexts[0] = u"kept";
    // This share stands for a holder outside the chart. The count then runs 1 here, 2 once the
    // chart takes the data and 1 again after the chart is destroyed, so the pointer stays valid
    // for the checks below.
    ++pKept->ShareCount;
    EXPECT_TRUE(chart->SetChartData(pKept, FALSE, TRUE));  // pFirst is deleted here
    // The chart already had data, so it keeps its title "first" and does not take "kept" from the
    // new data.
    EXPECT_EQ(chart->GetTitle(0), CString(u"first"));
    EXPECT_EQ(pKept->ShareCount, 2);
    chart.reset();
    EXPECT_EQ(pKept->ShareCount, 1);
    // ReleaseShare returns TRUE when the last share is gone, but it does not delete the object:
    // that falls to the caller, as the next statement does.
    EXPECT_TRUE(pKept->ReleaseShare());
    delete pKept;
}

TEST(ChartShape, ChartsSharingDataReleaseItOnce)
{
    ChartPtr a = NewChart();
    ChartPtr b = NewChart();
    CFOPChartData* pData = NumberedData(2, 3);
    a->SetChartData(pData, TRUE, TRUE);
    b->SetChartData(pData, TRUE, TRUE);
    EXPECT_EQ(pData->ShareCount, 2);
    a.reset();
    EXPECT_EQ(pData->ShareCount, 1);
    // GetValue takes the category first and the series second, the reverse of ValueAt: category 2
    // of series 1 is 10 * 1 + 2 = 12.
    EXPECT_EQ(b->GetValue(2, 1, FALSE), 12.0);

    // A copy's own data can be shared too: each holder lets go of it once.
    ChartPtr copy = Adopt(static_cast<CFOPChartShape*>(b->Copy()));
    ChartPtr third = NewChart();
    // The copy brought its own data, and the third chart now holds a share of it. Destroying the
    // copy may therefore take away just one share, and the value read afterwards proves the data
    // is still there.
    third->SetChartData(copy->GetChartData(), TRUE, TRUE);
    copy.reset();
    EXPECT_EQ(third->GetValue(1, 1, FALSE), 11.0);
}

TEST(ChartShape, SetChartDataRebuildsUnlessAskedNot)
{
    ChartPtr chart = DefaultDataChart();
    chart->SetChartData(NumberedData(2, 2), FALSE, TRUE);
    EXPECT_EQ(chart->GetChildCount(), 0);
    // A new data object is needed for this second step, since setting the object the chart already
    // holds returns FALSE. With the last argument FALSE the parts are built inside the call.
    chart->SetChartData(NumberedData(2, 2), FALSE, FALSE);
    EXPECT_GT(chart->GetChildCount(), 0);
}

TEST(ChartShape, KindChangesAndLineSeries)
{
    ChartPtr chart = NewChart();
    chart->SetChartData(NumberedData(4, 3), TRUE, TRUE);
    // Going to the column-line kind 37 turns one series into a line series without being asked,
    // and going back to 3 takes it away again. The other way round, SetLineSeriesCount can change
    // the kind, as the table below shows.
    EXPECT_TRUE(chart->SetChartKind(37));
    EXPECT_EQ(chart->GetLineSeriesCount(), 1);
    EXPECT_TRUE(chart->SetChartKind(3));
    EXPECT_EQ(chart->GetLineSeriesCount(), 0);
    EXPECT_FALSE(chart->SetChartKind(3));

    // Kind 43 is the exception for the return value: the call gives FALSE although the kind does
    // change, so a caller cannot read FALSE as "nothing happened".
    EXPECT_FALSE(chart->SetChartKind(43));
    EXPECT_EQ(chart->GetChartKind(), 43);
    EXPECT_TRUE(chart->SetChartKind(3));

    struct Case {
        int kind, count;
        BOOL adjust;
        int kindAfter, countAfter;
    };
    // With adjust set, the count selects between a column kind and its column-line partner: 3 with
    // one line series becomes 37, 4 with two becomes 38, and a count of 0 leads back. Kind 5 has
    // no partner and stays 5 while still keeping the count 2. Without adjust the kind is left
    // alone. A negative count is stored as 0, as in {37, -3}.
    const Case cases[] = {
        {4, 2, TRUE, 38, 2}, {38, 0, TRUE, 4, 0}, {3, 1, TRUE, 37, 1}, {37, -3, TRUE, 3, 0},
        {5, 2, TRUE, 5, 2},  {5, 0, TRUE, 5, 0},  {4, 2, FALSE, 4, 2}, {12, -1, FALSE, 12, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind * 100 + k.count);
        // The kind is assigned directly, because SetChartKind would set the line series count
        // itself and the case would no longer test SetLineSeriesCount alone.
        chart->m_chartKind = k.kind;
        chart->SetLineSeriesCount(k.count, k.adjust);
        EXPECT_EQ(chart->GetChartKind(), k.kindAfter);
        EXPECT_EQ(chart->GetLineSeriesCount(), k.countAfter);
    }
}

// The kinds for which each question about the current kind is TRUE.
TEST(ChartShape, WhatEachKindIs)
{
    using Test = BOOL (CFOPChartShape::*)() const;
    struct Case {
        const char* what;
        Test test;
        std::vector<int> kinds;
    };
    // Both ends belong to the range: span(6, 8) gives 6, 7 and 8.
    auto span = [](int lo, int hi) {
        std::vector<int> v;
        for (int k = lo; k <= hi; ++k)
            v.push_back(k);
        return v;
    };
    // The first list is taken by value, so it can be extended and returned without touching the
    // caller's list.
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A kind missing from a list is expected to answer FALSE, so each list has to be complete.
    // Note the borders: HasValueAxes leaves out 12 and 18 to 21, and IsNotColumnKind is FALSE just
    // for 3, 4 and 5, which means the column-line kinds 37 and 38 count as "not a column kind"
    // although part of their series are columns.
    const Case cases[] = {
        {"horizontal bars", &CFOPChartShape::IsHorizontalBar, span(6, 8)},
        {"stacked", &CFOPChartShape::IsStacked, {1, 2, 4, 5, 7, 8, 10, 11, 15, 24, 25, 38}},
        {"stacked to 100 %", &CFOPChartShape::IsPercentStacked, {2, 5, 8, 11}},
        {"legend reversed", &CFOPChartShape::IsLegendReversed, {1, 2, 4, 5, 7, 8, 10, 11, 38}},
        {"area", &CFOPChartShape::IsArea, span(9, 11)},
        {"pie", &CFOPChartShape::IsPie, {12, 20, 21}},
        {"xy", &CFOPChartShape::IsXY, join({13, 17, 43}, span(32, 36))},
        {"radar", &CFOPChartShape::IsRadar, span(22, 27)},
        {"smooth", &CFOPChartShape::IsSmooth, span(28, 35)},
        {"stock", &CFOPChartShape::IsStock, span(39, 42)},
        {"stock with open", &CFOPChartShape::IsStockWithOpen, {40, 42}},
        {"stock with volume", &CFOPChartShape::IsStockWithVolume, {41, 42}},
        {"value axes", &CFOPChartShape::HasValueAxes, join(join(span(0, 11), span(13, 17)), span(22, 43))},
        {"not a column kind", &CFOPChartShape::IsNotColumnKind, join(span(0, 2), span(6, 43))},
    };
    ChartPtr chart = DefaultDataChart();
    for (const Case& c : cases)
        for (int k = 0; k <= 43; ++k) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(k));
            // Writing the member skips everything SetChartKind does beside changing the kind, so
            // one chart can run through all 44 kinds without its other state changing the answers.
            chart->m_chartKind = k;
            const bool bExpected = std::find(c.kinds.begin(), c.kinds.end(), k) != c.kinds.end();
            // The answer is a BOOL, so it is turned into a bool before the comparison; a nonzero
            // value other than 1 still counts as TRUE.
            EXPECT_EQ(((*chart).*c.test)() != FALSE, bExpected);
        }

    // Per series, with four series of which the last is the line series of the column-line
    // kinds: the kinds where it holds for every series, for the last, for all but the first,
    // for the first and for all but the last.
    struct SeriesCase {
        const char* what;
        BOOL (CFOPChartShape::*test)(int) const;
        std::vector<int> every;
        std::vector<int> lastOnly;
        std::vector<int> allButFirst;
        std::vector<int> firstOnly;
        std::vector<int> allButLast;
    };
    // The lists of one row add up. For kind 37 with one line series out of four, series 3 is a
    // line with markers and series 0 to 2 are columns. For 41 and 42 it is the first series that
    // is the column and series 1 to 3 that are lines. A kind in none of the five lists expects
    // FALSE for each series.
    const SeriesCase series[] = {
        {"markers", &CFOPChartShape::HasMarkers, join(span(13, 17), {23, 25, 27, 29, 31, 33, 35, 39, 40}), {37, 38},
         {41, 42}, {}, {}},
        {"line", &CFOPChartShape::IsLineSeries, join(join(span(0, 2), span(13, 16)), join(span(22, 36), {39, 40})),
         {37, 38}, {41, 42}, {}, {}},
        {"column", &CFOPChartShape::IsColumnSeries, span(3, 5), {}, {}, {41, 42}, {37, 38}},
    };
    chart->SetChartData(NumberedData(4, 2), TRUE, TRUE);
    // The count is set after the data and by hand, and the loop then writes only the kind. Both
    // are needed to keep it at 1 throughout, since SetChartKind would reset it, and with it which
    // series is the last one.
    chart->m_lineSeriesCount = 1;
    auto in = [](const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); };
    for (const SeriesCase& c : series)
        for (int k = 0; k <= 43; ++k)
            for (int s = 0; s < 4; ++s) {
                SCOPED_TRACE(std::string(c.what) + " " + std::to_string(k) + "/" + std::to_string(s));
                chart->m_chartKind = k;
                const bool bExpected = in(c.every, k) || (in(c.lastOnly, k) && s == 3) ||
                                       (in(c.allButFirst, k) && s != 0) || (in(c.firstOnly, k) && s == 0) ||
                                       (in(c.allButLast, k) && s != 3);
                EXPECT_EQ(((*chart).*c.test)(s) != FALSE, bExpected);
            }
    // A single series of a column-line kind is no line series.
    chart->SetChartData(NumberedData(1, 2), TRUE, TRUE);
    chart->m_chartKind = 37;
    EXPECT_FALSE(chart->IsLineSeries(0));
}

TEST(ChartShape, AFamilyChangeClearsTheStoredLayout)
{
    ChartPtr chart = DefaultDataChart();
    // Marks a plot area and a legend position as stored. It is called again before the second
    // change of kind because the first one clears both marks, and the second check must start from
    // marks that are set.
    auto setStored = [&] {
        chart->m_savedPlotRectValid = 1;
        chart->m_legendPosSet = 1;
    };
    // The starting kind is assigned directly so that the call under test is the only change of
    // family that happens.
    chart->m_chartKind = 0;
    setStored();
    chart->SetChartKind(3);  // line to column
    EXPECT_EQ(chart->m_savedPlotRectValid, 0);
    EXPECT_EQ(chart->m_legendPosSet, 0);
    // The switch for using the stored layout ends up on even though both stored positions have
    // just been dropped; what was cleared are the marks that say a position is valid.
    EXPECT_EQ(chart->m_useStoredLayout, 1);
    setStored();
    chart->SetChartKind(4);  // column to column
    EXPECT_EQ(chart->m_savedPlotRectValid, 1);
    EXPECT_EQ(chart->m_legendPosSet, 1);
}

// A plot area read with the template survives the frame's reset and is the first build's plot
// area; without one the reset stores the whole frame.
TEST(ChartShape, TheFirstBuildTakesAStoredPlotArea)
{
    ChartPtr plain = DefaultDataChart();
    plain->ResetFrame();
    EXPECT_EQ(plain->m_savedPlotRect, CRect(0, 0, 550, 550));

    ChartPtr chart = DefaultDataChart();
    chart->m_useStoredLayout = 1;
    chart->m_savedPlotRectValid = 1;
    // The reference size equals the frame's 550 by 550, so the stored rectangle is used unscaled
    // and can be compared number for number. A different reference would scale it.
    chart->m_refSize = CSize(550, 550);
    chart->m_savedPlotRect = CRect(100, 120, 400, 450);
    chart->RebuildParts(0, 0);
    EXPECT_EQ(chart->GetPlotRect(), CRect(100, 120, 400, 450));
    // A build writes the plot area it used back into the stored one, so both have to agree
    // afterwards.
    EXPECT_EQ(chart->m_savedPlotRect, CRect(100, 120, 400, 450));
}

TEST(ChartShape, ASliceKindGivesOneExplodeEntryPerSlice)
{
    ChartPtr chart = NewChart();
    chart->m_chartKind = 0;
    chart->SetChartData(NumberedData(2, 5), TRUE, TRUE);
    // For a kind without slices there is one entry per series, here 2; for a slice kind there is
    // one per category, here 5. The change of kind has to resize the list in both directions.
    EXPECT_EQ(chart->GetExplodeCount(), 2);
    chart->SetChartKind(12);  // lines to slices
    EXPECT_EQ(chart->GetExplodeCount(), 5);
    chart->SetChartKind(0);
    EXPECT_EQ(chart->GetExplodeCount(), 2);

    // From columns, bars or areas (no line series before or after) to slices and back: the
    // slices' values live through the other kind.
    for (int nFrom : {3, 6, 9}) {
        SCOPED_TRACE(nFrom);
        ChartPtr other = NewChart();
        other->m_chartKind = nFrom;
        other->SetChartData(NumberedData(2, 5), TRUE, TRUE);
        other->SetChartKind(12);
        ASSERT_EQ(other->GetExplodeCount(), 5);
        // Index 4 exists only while the chart has slices, since the data has just two series.
        // Finding 25 there after the trip through the other kind shows that the value was kept and
        // not made anew.
        other->SetExplode(4, 25);
        other->SetChartKind(nFrom);
        other->SetChartKind(12);
        EXPECT_EQ(other->GetExplode(4), 25);
    }
}

TEST(ChartShape, OrientationOfTheDefaultData)
{
    ChartPtr chart = DefaultDataChart();
    EXPECT_EQ(chart->GetSeriesCount(), 3);
    EXPECT_EQ(chart->GetCategoryCount(), 4);
    EXPECT_EQ(chart->GetSeriesLabel(2), CString(u"Column 3"));
    EXPECT_EQ(chart->GetCategoryLabel(0), CString(u"Row 1"));
    // The share is taken over the three series at category 0: 9.1 out of 16.84, about 54.04
    // percent.
    EXPECT_NEAR(chart->GetValue(0, 0, TRUE), 9.1 / (9.1 + 3.2 + 4.54) * 100, 1e-9);

    // Now the data's categories act as the chart's series and its series as categories.
    // GetValue(1, 0) therefore reads the data's series 1 at its category 0, which is 3.2, and the
    // counts change from 3 by 4 to 4 by 3.
    chart->m_plotByColumns = 0;
    EXPECT_EQ(chart->GetSeriesCount(), 4);
    EXPECT_EQ(chart->GetCategoryCount(), 3);
    EXPECT_EQ(chart->GetValue(0, 0, FALSE), 9.1);
    EXPECT_EQ(chart->GetValue(1, 0, FALSE), 3.2);
    EXPECT_EQ(chart->GetValue(2, 0, FALSE), 4.54);
    EXPECT_EQ(chart->GetSeriesLabel(0), CString(u"Row 1"));
    // The share among the chart's series at its category: the data's categories of series 0.
    EXPECT_NEAR(chart->GetValue(0, 0, TRUE), 9.1 / (9.1 + 2.4 + 3.1 + 4.3) * 100, 1e-9);
    // Doughnuts read the other way round.
    for (int nKind : {18, 19}) {
        chart->m_chartKind = nKind;
        // With the same setting that gives other kinds four series, the doughnuts report three.
        // Code that derives the orientation from m_plotByColumns alone would be wrong for kinds 18
        // and 19.
        EXPECT_EQ(chart->GetSeriesCount(), 3) << nKind;
    }

    ChartPtr empty = NewChart();
    empty->SetTitle(0, u"main");
    EXPECT_EQ(empty->GetSeriesCount(), 0);
    // Without data there are no categories to name, and the main title is returned instead, even
    // for an index such as 3.
    EXPECT_EQ(empty->GetCategoryLabel(3), CString(u"main"));
}

TEST(ChartShape, AnEmptyCellGivesTheMarkerWithOrWithoutPercent)
{
    ChartPtr chart = NewChart();
    CFOPChartData* pData = NumberedData(2, 2);
    // DBL_MIN marks an empty cell, which leaves 0 free as an ordinary value. The percent form must
    // test for it before dividing: series 0 has the value 0 in this category, so the plain formula
    // would turn the marker into a share of 100 percent. ValueAt(1, 0) is the cell GetValue(0, 1)
    // reads.
    pData->ValueAt(1, 0) = DBL_MIN;
    chart->SetChartData(pData, TRUE, TRUE);
    EXPECT_EQ(chart->GetValue(0, 1, FALSE), DBL_MIN);
    EXPECT_EQ(chart->GetValue(0, 1, TRUE), DBL_MIN);
}

TEST(ChartShape, BarFillPercentOnlyWithinRange)
{
    ChartPtr chart = NewChart();
    // Values outside 1 to 100 are ignored, not clamped. The order makes the difference visible:
    // clamping would end at 1 after -5, while ignoring leaves the initial 100.
    for (int n : {0, 101, -5})
        chart->SetBarFillPercent(n);
    EXPECT_EQ(chart->GetBarFillPercent(), 100);
    chart->SetBarFillPercent(1);
    EXPECT_EQ(chart->GetBarFillPercent(), 1);
}

TEST(ChartShape, RebuildOrdersFrameTitleAndPlot)
{
    ChartPtr chart = NewChart();
    // Building a chart that has no data first gives it the default data, title texts included, so
    // the checks below find a title shape without any having been set.
    chart->RebuildParts(0, 0);
    ASSERT_NE(chart->GetChartData(), nullptr);  // the default data
    EXPECT_EQ(chart->GetTitle(0), CString(u"Main Title"));
    ASSERT_GE(chart->GetChildCount(), 3);
    EXPECT_EQ(chart->GetChildAt(0)->GetBoundRect(), CRect(0, 0, 550, 550));
    EXPECT_EQ(chart->GetChildAt(1)->GetShapeType(), 11);
    // The order of the children is what the other tests rely on: the frame first, then the title,
    // and the plot last. With the legend in between, the last index is the only fixed place for
    // the plot.
    CFODrawShape* pPlot = chart->GetChildAt(chart->GetChildCount() - 1);
    EXPECT_EQ(pPlot->GetShapeType(), 13);
    EXPECT_NE(dynamic_cast<CFOCompositeShape*>(pPlot), nullptr);
    EXPECT_EQ(chart->m_refSize, CSize(550, 550));
    EXPECT_EQ(chart->m_savedPlotRect, chart->GetPlotRect());
    CArray<CFODrawShape*, CFODrawShape*> titles;
    // The collected item has to be the very object at child 1, not just a shape of the same type,
    // so lookup by key and position in the chart agree.
    chart->CollectItemsByKey(0x1000B, titles);
    ASSERT_EQ(titles.GetSize(), 1);
    EXPECT_EQ(titles[0], chart->GetChildAt(1));
}

TEST(ChartShape, RebuildWithoutTitlesStartsThePlotLower)
{
    ChartPtr chart = DefaultDataChart();
    chart->SetTitleShown(0, FALSE);
    chart->RebuildParts(0, 0);
    // 17 is the inset of 10 plus 7 more that is added when neither title is shown.
    EXPECT_EQ(chart->GetPlotRect().top, 17);
}

// The titles and the legend take their room from the top and the right of the plot area.
TEST(ChartShape, TitlesAndLegendTakeTheirRoom)
{
    struct Case {
        BOOL bTitle, bSubtitle, bLegend;
    } cases[] = {{TRUE, FALSE, TRUE}, {FALSE, TRUE, TRUE}, {TRUE, TRUE, FALSE}, {FALSE, FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bTitle * 100 + c.bSubtitle * 10 + c.bLegend);
        ChartPtr chart = DefaultDataChart();
        chart->SetTitleShown(0, c.bTitle);
        chart->SetTitleShown(1, c.bSubtitle);
        chart->m_showLegend = c.bLegend;
        chart->RebuildParts(0, 0);
        // The frame and the plot are always there, hence the 2; each BOOL that is TRUE adds one
        // child. It is an ASSERT because the child indexes used below depend on it.
        ASSERT_EQ(chart->GetChildCount(), 2 + c.bTitle + c.bSubtitle + c.bLegend);
        CFODrawShape* pFrame = chart->GetChildAt(0);
        BOOL bLocked = FALSE;
        EXPECT_TRUE(pFrame->GetPropBool(bLocked, P_ID_LOCK) && bLocked);
        // Both counters follow the layout: nTop starts at the frame's inset of 10 and moves down
        // with each title, and nChild starts at 1 because child 0 is the frame.
        int nTop = 10;
        int nChild = 1;
        for (int i = 0; i < 2; ++i) {
            if (!(i == 0 ? c.bTitle : c.bSubtitle))
                continue;
            CFODrawShape* pText = chart->GetChildAt(nChild++);
            EXPECT_EQ(pText->GetShapeType(), 11 + i);
            const CRect rc = pText->GetBoundRect();
            // Widened to the plot area as it was before the legend took its part.
            EXPECT_EQ(rc.left, 10);
            EXPECT_EQ(rc.right, 540);
            EXPECT_EQ(rc.top, nTop);
            int nHorz = -1, nWeight = -1;
            pText->GetPropInt(nHorz, P_ID_TEXT_HORZ);
            pText->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
            EXPECT_EQ(nHorz, 1);
            EXPECT_EQ(nWeight == 700, i == 0);
            // A title takes its own height plus a gap of 20 from the top, so a subtitle starts
            // below the main title when both are shown and moves up to 10 when it stands alone.
            nTop += rc.bottom - rc.top + 20;
        }
        if (!c.bTitle && !c.bSubtitle)
            nTop += 7;
        int nRight = 540;
        if (c.bLegend) {
            // Right-middle on the frame inset by 10 (531 high, both edges counted).
            const CRect rc = chart->GetChildAt(nChild)->GetBoundRect();
            EXPECT_EQ(rc.right, 539);
            // The legend is centred in integer steps. For a legend 101 high the top is 10 + 265 -
            // 50 = 225. The height counts both edges, which is where the + 1 comes from; dropping
            // it would shift odd heights by one.
            EXPECT_EQ(rc.top, 10 + 531 / 2 - (rc.bottom - rc.top + 1) / 2);
            // The legend takes its width plus a gap of 20 from the right side, the same rule the
            // titles follow at the top.
            nRight -= rc.right - rc.left + 20;
        }
        EXPECT_EQ(chart->GetPlotRect(), CRect(10, nTop, nRight, 540));
    }
}

// A pie takes a flatter plot area: a quarter of its height off the top and the bottom, once
// beside the legend (unless a stored plot area holds) and once more after a change of kind,
// each time while the area is more than half as high as it is wide.
TEST(ChartShape, APieTakesAFlatterPlotArea)
{
    struct Case {
        BOOL bLegend, bKindChanged;
        int nSqueezes;
    } cases[] = {{TRUE, TRUE, 2}, {TRUE, FALSE, 1}, {FALSE, TRUE, 1}, {FALSE, FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bLegend * 10 + c.bKindChanged);
        ChartPtr chart = NewChart();
        chart->SetChartData(NumberedData(1, 4), TRUE, TRUE);
        chart->SetTitleShown(0, FALSE);
        chart->m_showLegend = c.bLegend;
        chart->SetChartKind(12);
        // Set after SetChartKind, so that the case and not the preceding call decides whether the
        // build sees a change of kind.
        chart->m_kindChanged = c.bKindChanged;
        chart->RebuildParts(0, 0);
        // The area the frame, the missing titles and the legend leave.
        CRect rc(10, 17, 540, 540);
        if (c.bLegend) {
            // With no title shown the legend is child 1, directly behind the frame.
            const CRect rcLegend = chart->GetChildAt(1)->GetBoundRect();
            rc.right -= rcLegend.right - rcLegend.left + 20;
        }
        for (int i = 0; i < c.nSqueezes; ++i) {
            // Without a legend the area is 531 wide and 524 high; since 1048 exceeds 531, a
            // quarter (131) goes off the top and the bottom, giving 148 to 409, which is 262 high.
            // The legend makes it at least 20 narrower, so 2 * 262 = 524 still exceeds the width
            // and the second round takes 65 more from each end.
            const int w = rc.right - rc.left + 1, h = rc.bottom - rc.top + 1;
            if (h * 2 > w) {
                rc.top += h / 4;
                rc.bottom -= h / 4;
            }
        }
        EXPECT_EQ(chart->GetPlotRect(), rc);
        // The build uses up the mark, so a later rebuild does not flatten the area again on
        // account of the same change of kind.
        EXPECT_EQ(chart->m_kindChanged, 0);
    }
}

// Positions stored with a template, in units of the stored reference size: the legend keeps
// inside the frame and gives way to the plot area unless told not to; the title and the plot
// area follow the stored size too. A position with a negative coordinate counts as none.
TEST(ChartShape, StoredPositionsPlaceTheLegendTitleAndPlotArea)
{
    struct Case {
        const char* what;
        CPoint ptLegend;
        CSize refSize;
        int nReserve;
        CPoint ptExpected;  // -1: against the frame's right or bottom edge; -2: the default place
    } cases[] = {
        {"past the right edge", {600, 100}, {550, 550}, 1, {-1, 100}},
        {"past the right edge, no room taken", {600, 100}, {550, 550}, 0, {-1, 100}},
        {"past the bottom", {100, 700}, {550, 550}, 1, {100, -1}},
        {"in a larger reference", {200, 300}, {1100, 1100}, 1, {100, 150}},
        {"no position", {-1, 100}, {550, 550}, 0, {-2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartPtr chart = DefaultDataChart();
        // This first build supplies the default place and size of the legend, which is child 2
        // behind the frame and the title. The second build is compared with them.
        chart->RebuildParts(0, 0);
        const CRect rcDefault = chart->GetChildAt(2)->GetBoundRect();
        const int nDefaultRight = chart->GetPlotRect().right;
        chart->m_useStoredLayout = 1;
        chart->m_legendPosSet = 1;
        chart->m_legendPos = c.ptLegend;
        // Has to be set after the first build, because each build overwrites the reference size
        // with the present frame size. Here 550 over 1100 halves the stored position, so (200,
        // 300) becomes (100, 150).
        chart->m_refSize = c.refSize;
        chart->m_legendReservesSpace = c.nReserve;
        chart->RebuildParts(0, 0);
        const CRect rc = chart->GetChildAt(2)->GetBoundRect();
        EXPECT_EQ(rc.Size(), rcDefault.Size());
        if (c.ptExpected.x == -2) {
            EXPECT_EQ(rc, rcDefault);
            // The negative coordinate makes the whole position count as missing, and the legend at
            // its default place then takes its room from the plot area although
            // m_legendReservesSpace is 0. That setting matters just for a position that is
            // actually used.
            EXPECT_EQ(chart->GetPlotRect().right, nDefaultRight);
            continue;
        }
        // A legend that would leave the frame is pushed back until its edge meets the frame's
        // edge, keeping its size. The other coordinate stays as stored.
        EXPECT_EQ(rc.left, c.ptExpected.x == -1 ? 550 - rc.Width() : c.ptExpected.x);
        EXPECT_EQ(rc.top, c.ptExpected.y == -1 ? 550 - rc.Height() : c.ptExpected.y);
        EXPECT_EQ(chart->GetPlotRect().right, c.nReserve ? nDefaultRight : 540);
    }

    // Each axis by its own side of the reference size.
    const struct {
        CSize refSize;
        int nTitleTop;
        CRect rcPlot;
    } sizes[] = {{{1100, 1100}, 30, {50, 100, 450, 400}}, {{1100, 2200}, 15, {50, 50, 450, 200}}};
    // In the second size, x is scaled by 550 / 1100 and y by 550 / 2200. The title's 60 becomes
    // 15, and the plot area's 100 to 900 across becomes 50 to 450 while 200 to 800 down becomes 50
    // to 200. Using one factor for both directions would pass the first size and fail here.
    for (const auto& z : sizes) {
        SCOPED_TRACE(z.refSize.cy);
        ChartPtr chart = DefaultDataChart();
        chart->RebuildParts(0, 0);
        chart->m_useStoredLayout = 1;
        chart->m_refSize = z.refSize;
        chart->m_titlePosSet = 1;
        chart->m_titlePos = CPoint(400, 60);
        chart->m_savedPlotRectValid = 1;
        chart->m_savedPlotRect = CRect(100, 200, 900, 800);
        chart->RebuildParts(0, 0);
        EXPECT_EQ(chart->GetChildAt(1)->GetShapeType(), 11);
        EXPECT_EQ(chart->GetChildAt(1)->GetBoundRect().top, z.nTitleTop);
        EXPECT_EQ(chart->GetPlotRect(), z.rcPlot);
        // After the build the positions are in units of the present frame, so the reference size
        // must follow; if the old one stayed, the next build would scale them a second time.
        EXPECT_EQ(chart->m_refSize, CSize(550, 550));
    }
}

TEST(ChartShape, ALockedRebuildChangesNothingButMarksIt)
{
    ChartPtr chart = DefaultDataChart();
    chart->RebuildParts(0, 0);
    const int nChildren = chart->GetChildCount();
    CFODrawShape* pFirst = chart->GetChildAt(0);
    chart->SetRebuildLocked(TRUE);
    // Cleared first, so that the mark found at the end can only come from the rebuild that was
    // refused.
    chart->m_needsRebuild = 0;
    chart->RebuildParts(0, 0);
    EXPECT_EQ(chart->GetChildCount(), nChildren);
    // The same pointer shows that the old parts were kept, not deleted and built again in equal
    // number.
    EXPECT_EQ(chart->GetChildAt(0), pFirst);
    EXPECT_TRUE(chart->NeedsRebuild());
}

TEST(ChartShape, KindNoneBuildsNothingAndEmptyDataLeavesTheFrame)
{
    ChartPtr chart = DefaultDataChart();
    chart->RebuildParts(0, 0);
    // No series but three categories counts as empty data. The last argument FALSE builds at once,
    // and the one child left is the frame.
    chart->SetChartData(new CFOPChartData(0, 3), FALSE, FALSE);
    EXPECT_EQ(chart->GetChildCount(), 1);
    chart->SetChartData(NumberedData(1, 1), FALSE, TRUE);
    chart->SetChartKind(43);
    chart->RebuildParts(0, 0);
    // Kind 43 removes the parts of the earlier build and adds none, not even the frame, which sets
    // it apart from empty data.
    EXPECT_EQ(chart->GetChildCount(), 0);

    // A kind past the last is built as a column chart.
    chart->m_chartKind = 50;
    chart->RebuildParts(0, 0);
    // The build corrects the stored kind as well as drawing columns, so code that runs after it
    // sees 3 and not 50.
    EXPECT_EQ(chart->GetChartKind(), 3);
    EXPECT_GT(chart->GetChildCount(), 0);
}

TEST(ChartShape, ExplodeValuesOfThePulledPies)
{
    // From a line kind, a column kind and an area kind.
    for (int nFrom : {0, 3, 9}) {
        SCOPED_TRACE(nFrom);
        ChartPtr chart = NewChart();
        chart->m_chartKind = nFrom;
        chart->SetChartData(NumberedData(1, 5), TRUE, TRUE);
        chart->SetChartKind(20);
        ASSERT_EQ(chart->GetExplodeCount(), 5);
        for (int i = 0; i < 5; ++i)
            chart->SetExplode(i, 33);
        chart->RebuildParts(0, 0);
        // The build of kind 20 overwrites the values set by hand: the first slice gets 10 and the
        // rest 0, whatever stood there before. For kind 21 each slice gets 10.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(chart->GetExplode(i), i == 0 ? 10 : 0);
        chart->SetChartKind(21);
        chart->RebuildParts(0, 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(chart->GetExplode(i), 10);
        // An index behind the last slice reads as 0 and does not fail.
        EXPECT_EQ(chart->GetExplode(5), 0);
        // Only slices are pulled out.
        chart->SetChartKind(nFrom);
        // The answer depends on the current kind. For the column and area kinds, values can live
        // on underneath and return with the next slice kind, so a 0 here does not mean the list
        // was cleared.
        EXPECT_EQ(chart->GetExplode(0), 0);
    }

    // A chart created as a pie with every slice pulled out.
    ChartPtr created = NewChart();
    // Here the kind comes in through CreateChart and the test never calls SetChartKind, so the
    // slices must be pulled out on this path too.
    created->CreateChart(NumberedData(1, 5), 21, CRect(0, 0, 300, 300), TRUE, CString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(created->GetExplode(i), 10) << i;
}

TEST(ChartShape, CopyHasOwnDataAndTheSourceSettings)
{
    ChartPtr chart = DefaultDataChart();
    chart->SetTitle(1, u"sub");
    chart->m_chartKind = 14;
    chart->GetColors().SetAt(0, 0x123456);
    chart->m_reserved.item6[0] = 9;
    chart->m_reserved.dwItem11 = 77;
    chart->m_legendPos = CPoint(5, 6);
    chart->RebuildParts(0, 0);

    ChartPtr copy = Adopt(static_cast<CFOPChartShape*>(chart->Copy()));
    EXPECT_EQ(copy->GetTitle(1), CString(u"sub"));
    EXPECT_EQ(copy->GetChartKind(), 14);
    EXPECT_EQ(copy->GetColors()[0], 0x123456u);
    // The stored values that nothing reads are not all treated alike by a copy: item6 starts again
    // at 0, while dwItem11 goes along.
    EXPECT_EQ(copy->m_reserved.item6[0], 0);
    EXPECT_EQ(copy->m_reserved.dwItem11, 77u);
    EXPECT_EQ(copy->m_legendPos, CPoint(5, 6));
    EXPECT_EQ(copy->GetChildCount(), chart->GetChildCount());
    // The data must be a separate object with equal content. It is an ASSERT because the write to
    // the copy below would otherwise change the source too, and the check after it would only
    // confirm the sharing.
    ASSERT_NE(copy->GetChartData(), chart->GetChartData());
    EXPECT_EQ(copy->GetChartData()->Values, chart->GetChartData()->Values);
    copy->GetChartData()->ValueAt(0, 0) = -1;
    EXPECT_EQ(chart->GetChartData()->ValueAt(0, 0), 9.1);
    // Axes and bar layouts point back at their chart. After a copy they have to point at the new
    // one; otherwise they would follow the settings of the source and outlive it when it is
    // destroyed.
    EXPECT_EQ(copy->GetAxis(2)->GetChart(), copy.get());
    EXPECT_EQ(copy->GetBarLayout(0)->m_chart, copy.get());
}

namespace {

// The parts a chart is built of, depth first: type, bounds and text of each.
std::string PartsOf(CFOCompositeShape& shape)
{
    std::string s;
    for (int i = 0; i < shape.GetChildCount(); ++i) {
        CFODrawShape* pPart = shape.GetChildAt(i);
        const CRect rc = pPart->GetBoundRect();
        s += std::to_string(pPart->GetShapeType()) + "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) +
             "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom) + ")" + pPart->GetCaptionText().ToUtf8();
        // Groups are walked recursively and their parts are put in brackets, so two charts give
        // equal text only if nesting, order, bounds and captions agree. Being text, a mismatch can
        // be read directly in the test output.
        if (auto* pGroup = dynamic_cast<CFOCompositeShape*>(pPart))
            s += "[" + PartsOf(*pGroup) + "]";
        s += " ";
    }
    return s;
}

}  // namespace

// A copy built again looks as its source does: the plot settings go with it.
TEST(ChartShape, ACopyBuildsTheSamePartsAsItsSource)
{
    const struct {
        const char* what;
        int nKind;
        void (*set)(CFOPChartShape&);
    } cases[] = {
        {"doughnut with a wider hole", 18, [](CFOPChartShape& c) { c.m_holePercent = 40; }},
        {"pie with a label pattern", 12, [](CFOPChartShape& c) { c.m_valueLabelPattern = u"{V} kg"; }},
        {"scatter with large markers", 13, [](CFOPChartShape& c) { c.m_markerSize = 30; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChartPtr chart = NewChart();
        chart->Create(CRect(0, 0, 550, 550));
        chart->SetChartData(NumberedData(2, 3), TRUE, TRUE);
        chart->SetChartKind(c.nKind);
        c.set(*chart);
        chart->RebuildParts(0, 0);
        ChartPtr copy = Adopt(static_cast<CFOPChartShape*>(chart->Copy()));
        // Without this second build the test would compare parts that may simply have been copied.
        // Building again makes the copy derive them from its own settings, so a setting that was
        // not taken over changes the result.
        copy->RebuildParts(0, 0);
        EXPECT_EQ(PartsOf(*copy), PartsOf(*chart));
    }
}

// The chart's own record (its parts included) as a single-shape file holds it.
std::vector<BYTE> ChartRecord(CFOPChartShape& chart)
{
    // Serialize is called on the chart itself, so the bytes hold no class record. They start with
    // the composite's part, followed by the chart's own part, which the tests below separate by
    // measuring the first.
    return StoreBytes([&](CArchive& ar) { chart.Serialize(ar); });
}

TEST(ChartShape, CopyAndReloadWriteTheRecordOfTheOriginal)
{
    // Kinds that read back as themselves: columns, pie, smooth line.
    for (int nKind : {4, 20, 30}) {
        SCOPED_TRACE(nKind);
        ChartPtr chart = NewChart();
        chart->Create(CRect(10, 10, 310, 210));
        chart->SetChartKind(nKind);
        // Axis settings that only a stored form sets: the copy keeps them.
        chart->GetAxis(1)->SetLabelsVisible(FALSE);
        chart->GetAxis(2)->SetVisible(FALSE);
        chart->GetAxis(3)->SetVisible(FALSE);
        chart->RebuildParts(0, 0);
        ChartPtr copy = Adopt(static_cast<CFOPChartShape*>(chart->Copy()));
        EXPECT_FALSE(copy->GetAxis(1)->IsLabelsVisible());
        EXPECT_FALSE(copy->GetAxis(2)->IsVisible());
        // Taken after the copy, which numbers the source's parts as a save does.
        const std::vector<BYTE> original = ChartRecord(*chart);
        EXPECT_EQ(ChartRecord(*copy), original);
        CFOPChartShape read;
        LoadBytes(original, [&](CArchive& ar) { read.Serialize(ar); });
        // Each part keeps the rotation centre it was stored with.
        ASSERT_GT(read.GetChildCount(), 0);
        EXPECT_EQ(read.GetChildAt(0)->GetAnchor(CFODrawShape::kAnchorCenter, 0),
                  chart->GetChildAt(0)->GetAnchor(CFODrawShape::kAnchorCenter, 0));
        // What was read is written again and must match byte for byte, so reading loses nothing
        // that writing stores for these kinds and frames.
        EXPECT_EQ(ChartRecord(read), original);
    }
}

TEST(ChartShape, RoundTripKeepsTheStoredSettings)
{
    ChartPtr chart = NewChart();
    CFOPChartData* pData = NumberedData(2, 3);
    pData->ExtraTexts[1] = u"extra";
    chart->SetChartData(pData, TRUE, TRUE);
    chart->m_chartKind = 14;
    for (int i = 0; i < 5; ++i) {
        CString t;
        t.Format(u"T%d", i);
        chart->SetTitle(i, t);
        // Titles 1 and 3 are shown and 0, 2 and 4 are not. For 0, 1 and 3 this is the opposite of
        // a new chart, so a flag that was not read is noticed.
        chart->SetTitleShown(i, i % 2);
    }
    chart->m_showLegend = 0;
    chart->m_curveDegree = 4;
    chart->m_curveSteps = 12;
    // The numbers from here on differ from each other and from the initial ones wherever possible,
    // so that two values read in the wrong order do not pass as right.
    chart->m_plotRect = CRect(1, 2, 300, 400);
    chart->m_refSize = CSize(600, 500);
    chart->m_savedPlotRect = CRect(3, 4, 5, 6);
    chart->m_savedPlotRectValid = 1;
    chart->m_titlePos = CPoint(7, 8);
    chart->m_yTitlePos = CPoint(9, 10);
    chart->m_legendPosSet = 1;
    chart->m_xTitleAnchor = 6;
    chart->m_useStoredLayout = 1;
    chart->m_legendReservesSpace = 0;
    chart->m_barFillPercent = 40;
    chart->m_barOptions = 8;
    chart->m_plotByColumns = 0;
    chart->m_valueMinorGrid = 1;
    chart->m_categoryMajorGrid = 1;
    chart->m_labelExtent[1] = 33;
    chart->GetBarLayout(1)->SetGapWidth(150);
    chart->GetBarLayout(0)->SetOverlap(-20);
    chart->GetAxis(1)->SetLabelsVisible(FALSE);
    chart->GetAxis(3)->SetVisible(FALSE);
    chart->m_reserved.item6[4] = 44;
    chart->m_reserved.dItem30 = 1.25;
    chart->m_radarTickGap = 60;
    chart->GetColors().SetAt(0, 0x010203);

    ChartPtr read = RoundTrip(*chart);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetChartData(), nullptr);
    // The chart that was read is the sole holder of its data, so destroying it has to free the
    // data.
    EXPECT_EQ(read->GetChartData()->ShareCount, 1);
    EXPECT_EQ(read->GetChartData()->Values, pData->Values);
    EXPECT_EQ(read->GetChartData()->ExtraTexts[1], CString(u"extra"));
    EXPECT_EQ(read->GetChartKind(), 14);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read->GetTitle(i), chart->GetTitle(i));
        EXPECT_EQ(read->IsTitleShown(i), chart->IsTitleShown(i));
    }
    EXPECT_EQ(read->m_showLegend, 0);
    EXPECT_EQ(read->m_curveDegree, 4);
    EXPECT_EQ(read->m_curveSteps, 12);
    EXPECT_EQ(read->m_plotRect, CRect(1, 2, 300, 400));
    EXPECT_EQ(read->m_refSize, CSize(600, 500));
    EXPECT_EQ(read->m_savedPlotRect, CRect(3, 4, 5, 6));
    EXPECT_EQ(read->m_savedPlotRectValid, 1);
    EXPECT_EQ(read->m_titlePos, CPoint(7, 8));
    EXPECT_EQ(read->m_yTitlePos, CPoint(9, 10));
    EXPECT_EQ(read->m_legendPosSet, 1);
    EXPECT_EQ(read->m_xTitleAnchor, 6);
    EXPECT_EQ(read->m_useStoredLayout, 1);
    EXPECT_EQ(read->m_legendReservesSpace, 0);
    EXPECT_EQ(read->GetBarFillPercent(), 40);
    EXPECT_EQ(read->m_barOptions, 8);
    EXPECT_EQ(read->m_plotByColumns, 0);
    EXPECT_EQ(read->m_valueMinorGrid, 1);
    EXPECT_EQ(read->m_categoryMajorGrid, 1);
    EXPECT_EQ(read->m_labelExtent[1], 33);
    EXPECT_EQ(read->GetBarLayout(1)->m_gapWidthPercent, 150);
    EXPECT_EQ(read->GetBarLayout(0)->m_overlapPercent, -20);
    EXPECT_TRUE(read->GetAxis(1)->IsVisible());
    // Axis 1 is visible with its labels off, axis 3 is hidden with no word about its labels. Read
    // back, the first keeps that difference, and the second has its labels hidden together with
    // the axis.
    EXPECT_FALSE(read->GetAxis(1)->IsLabelsVisible());
    EXPECT_FALSE(read->GetAxis(3)->IsVisible());
    EXPECT_FALSE(read->GetAxis(3)->IsLabelsVisible());
    EXPECT_EQ(read->m_reserved.item6[4], 44);
    EXPECT_EQ(read->m_reserved.dItem30, 1.25);
    // Not taken back: the radar tick gap and the series colours.
    EXPECT_EQ(read->m_radarTickGap, 40);
    EXPECT_EQ(read->GetColors()[0], 0xFF9999u);
    // The value axis spans the data.
    EXPECT_EQ(read->GetAxis(2)->m_min, 0.0);
    // The largest value is 10 * 1 + 2 = 12. The test never sets a range on this axis, so the range
    // after reading follows from the data.
    EXPECT_EQ(read->GetAxis(2)->m_max, 12.0);
}

// Values of the stored form that nothing reads come back as they were stored, each in its own
// place, and are written again unchanged.
TEST(ChartShape, StoredReservedValuesAreWrittenBackAsRead)
{
    ChartPtr chart = NewChart();
    chart->SetChartData(NumberedData(2, 2), TRUE, TRUE);
    // Most values echo the number of their item, with the second or later element of an item ten
    // times as large (13 and 130). A value that lands in the wrong place can be recognised by its
    // number.
    CFOPChartShape::Reserved& r = chart->m_reserved;
    r.dwItem3 = 3;
    r.item4[7] = 4;
    r.item6[8] = 6;
    r.dwItem11 = 11;
    r.item13[0] = 13;
    r.item13[2] = 130;
    r.item17[0] = 17;
    r.item17[1] = 170;
    r.wItem18 = 18;
    r.dwItem19 = 19;
    r.item21[0] = 21;
    r.dItem24 = 2.4;
    r.dwItem25 = 25;
    r.item27[3] = 2.7;
    r.dItem30 = 3.0;
    r.dwItem31 = 31;
    r.item33[0] = 33;
    r.item33[5] = 330;
    r.ptItem37 = {37, 370};
    r.item38[0] = 38;
    r.item38[2] = 380;
    r.item39[1] = 0x393939;
    r.wItem41 = 41;
    r.item45[2] = 45;
    const std::vector<BYTE> stored = ChartRecord(*chart);
    // The length of the composite's part, measured by writing that part alone. It is measured
    // again for the chart that was read, so the comparison at the end starts at the chart's own
    // bytes in both records even if the parts in front differ in length.
    const std::size_t nBase = StoreBytes([&](CArchive& ar) { chart->CFOCompositeShape::Serialize(ar); }).size();

    CFOPChartShape read;
    LoadBytes(stored, [&](CArchive& ar) { read.Serialize(ar); });
    const CFOPChartShape::Reserved& b = read.m_reserved;
    EXPECT_EQ(b.item17[1], 170u);
    EXPECT_EQ(b.item13[2], 130);
    EXPECT_EQ(b.item33[5], 330);
    EXPECT_EQ(b.item38[2], 380);
    EXPECT_EQ(b.ptItem37.y, 370);
    EXPECT_EQ(b.dItem24, 2.4);
    EXPECT_EQ(b.dItem30, 3.0);
    EXPECT_EQ(b.item45[2], 45);
    // The chart's own part again, byte for byte.
    const std::vector<BYTE> again = ChartRecord(read);
    const std::size_t nReadBase = StoreBytes([&](CArchive& ar) { read.CFOCompositeShape::Serialize(ar); }).size();
    EXPECT_EQ(std::vector<BYTE>(again.begin() + static_cast<std::ptrdiff_t>(nReadBase), again.end()),
              std::vector<BYTE>(stored.begin() + static_cast<std::ptrdiff_t>(nBase), stored.end()));
}

// A pie read back or copied and given its data again keeps the plot area it was built with,
// whether the legend left it wide (one narrowing) or narrow (narrowed twice after its change of
// kind).
TEST(ChartShape, APieReadBackOrCopiedAndRefilledKeepsItsPlotArea)
{
    const char16_t* const pszLong = u"A rather long name of a region";
    const struct {
        bool bCopy;
        const char16_t* pszName;
    } cases[] = {{false, u"Q1"}, {false, pszLong}, {true, u"Q1"}, {true, pszLong}};
    for (const auto& c : cases) {
        const char16_t* pszName = c.pszName;
        SCOPED_TRACE(CString(pszName).ToUtf8() + (c.bCopy ? " copied" : " read back"));
        // Makes a new data object on each call, because the second chart has to be given data it
        // does not hold yet. The category names are what the legend shows for a pie, so a long
        // name widens the legend and narrows the plot area.
        auto filled = [pszName] {
            CFOPChartData* pData = NumberedData(1, 4);
            for (int c = 0; c < 4; ++c)
                pData->CategoryLabels[c] = pszName;
            return pData;
        };
        ChartPtr chart = NewChart();
        chart->Create(CRect(0, 0, 550, 550));
        chart->SetChartData(filled(), TRUE, TRUE);
        chart->SetChartKind(12);
        chart->RebuildParts(0, 0);
        // The build leaves its plot area marked as stored. The chart read back depends on that
        // mark: with it, the flattening beside the legend is skipped and the area is not reduced
        // once more.
        ASSERT_EQ(chart->m_savedPlotRectValid, 1);
        ChartPtr read = c.bCopy ? Adopt(static_cast<CFOPChartShape*>(chart->Copy())) : RoundTrip(*chart);
        ASSERT_TRUE(read);
        // The last argument FALSE rebuilds at once, so the plot area compared below is newly
        // worked out and not merely the one that was read.
        read->SetChartData(filled(), TRUE, FALSE);
        EXPECT_EQ(read->GetPlotRect(), chart->GetPlotRect());
    }
}

TEST(ChartShape, StoredKindsReadBack)
{
    struct Case {
        int stored, read;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {6, 6}, {9, 9}, {1, 1}, {2, 2}, {4, 4}, {5, 5},
                          {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {30, 30}, {42, 42}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        ChartPtr chart = DefaultDataChart();
        chart->m_chartKind = k.stored;
        EXPECT_EQ(RoundTrip(*chart)->GetChartKind(), k.read);
    }
}

TEST(ChartShape, StoredExplodeAndLineSeriesDependOnTheKind)
{
    struct Case {
        int kind;
        bool explodeKept;
        int lineSeries;
    };
    // Kind 12 reads back with zeros for its three slices, while the pulled-out pies 20 and 21 and
    // the kinds without slices get the stored list back. The line series count 2 is written each
    // time but survives only for 37 and 38.
    for (const Case& k : {Case{12, false, 0}, Case{20, true, 0}, Case{21, true, 0}, Case{37, true, 2},
                          Case{38, true, 2}, Case{4, true, 0}}) {
        SCOPED_TRACE(k.kind);
        ChartPtr chart = NewChart();
        chart->SetChartData(NumberedData(1, 3), TRUE, TRUE);
        // Three entries match the three categories. The members are set directly, since
        // SetChartKind would resize or change these values before they are stored.
        chart->m_explode = {5, 6, 7};
        chart->m_chartKind = k.kind;
        chart->m_lineSeriesCount = 2;
        ChartPtr read = RoundTrip(*chart);
        const std::vector<int> expected = k.explodeKept ? std::vector<int>{5, 6, 7} : std::vector<int>{0, 0, 0};
        EXPECT_EQ(read->m_explode, expected);
        EXPECT_EQ(read->GetLineSeriesCount(), k.lineSeries);
    }
}

TEST(ChartShape, AChartWithoutDataReadsBackWithTheDefaultData)
{
    ChartPtr chart = NewChart();
    ChartPtr read = RoundTrip(*chart);
    // A chart without data is stored with a flag saying so, and reading then creates the default
    // data, 3 series by 4 categories, so a chart that was read always has data here.
    ASSERT_NE(read->GetChartData(), nullptr);
    EXPECT_EQ(read->GetChartData()->SeriesCount, 3);
    EXPECT_EQ(read->GetChartData()->CategoryCount, 4);
    EXPECT_EQ(read->GetChartData()->ShareCount, 1);
}

TEST(ChartShape, AStoredBarFillOutsideTheRangeKeepsTheDefault)
{
    ChartPtr chart = NewChart();
    // Written to the member because SetBarFillPercent would refuse 250. Reading applies the same
    // range from 1 to 100.
    chart->m_barFillPercent = 250;
    EXPECT_EQ(RoundTrip(*chart)->GetBarFillPercent(), 100);
    // Read into a chart that holds another value: that value stays.
    chart->m_barFillPercent = 0;
    CFOPChartShape read;
    // The 55 separates two behaviours: a stored value out of range is ignored and does not set the
    // percent back to 100. The first check could not tell them apart, since a new chart starts at
    // 100.
    read.m_barFillPercent = 55;
    LoadBytes(ChartRecord(*chart), [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetBarFillPercent(), 55);
}

// The chart's part of a new chart as it is written after the composite's part, item by item.
TEST(ChartShape, TheStoredFormOfANewChart)
{
    ChartPtr chart = NewChart();
    const std::vector<BYTE> base = StoreBytes([&](CArchive& ar) { chart->CFOCompositeShape::Serialize(ar); });
    const std::vector<BYTE> expected = StoreBytes([&](CArchive& ar) {
        chart->CFOCompositeShape::Serialize(ar);
        // Each item is written in its exact width, so the lambda cuts every number to 16 bits.
        // Using the wrong one of the two lambdas would shift all bytes that follow.
        const auto words = [&](std::initializer_list<int> values) {
            for (int n : values)
                ar << static_cast<WORD>(n);
        };
        // The numbers are taken as long long so that both 0xFFFFFF and -1 fit in one list; -1 is
        // written as 0xFFFFFFFF.
        const auto dwords = [&](std::initializer_list<long long> values) {
            for (long long n : values)
                ar << static_cast<DWORD>(n);
        };
        words({0});                // 1: no data
        dwords({0, 0, 0});         // 3, 4
        words({3, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 5, 6
        dwords({0xFF9900, 0x6633FF, 0x666666, 0x66CC33, 0xCC6699, 0x6699FF, 0x99CCFF, 0xFFCC99, 0xCCCC00, 0x990099,
                0x3333FF, 0xFFFFFF});  // 7
        dwords({10, 0, 40, 0, 0, 0, 0, 20});  // 8-11
        words({0, 100, 250, 0});   // 12, 13
        // Five pairs of a flag and a text. The flag belongs in front of its text, and it is set
        // for the first pair alone.
        for (int i = 0; i < 5; ++i) {
            dwords({i == 0 ? 1 : 0});
            ar << CString();
        }
        dwords({1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1});  // 15-17
        words({0});
        dwords({0, 1, 0, 0, 16});  // 19-22
        for (int i = 0; i < 4; ++i)
            ar << CString();
        ar << 0.6;
        dwords({0, 1});
        for (int i = 0; i < 4; ++i)
            ar << 0.0;
        dwords({3, 20, 1});        // 28, 29
        ar << 0.6;
        dwords({1, 0, 0});         // 31, 32
        words({1, 0, 0, 1, 2, 1, 1});
        dwords({0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});  // 34-37
        words({0, 1, 1, 1, 1, 1, 1});
        dwords({0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0});  // 39, 40
        words({2, 2, 2, 100});     // 41, 42
        dwords({0, 0, -1, -1, -1, -1, 100, 0, 100, 0, 0});  // 43-48
    });
    const std::vector<BYTE> written = ChartRecord(*chart);
    // Equal sizes are required first, because the loop uses one index for both buffers and would
    // read past the shorter one.
    ASSERT_EQ(written.size(), expected.size());
    // The loop starts behind the composite's part and reports the position relative to it, so
    // "byte 0" is the first byte of the data flag.
    for (std::size_t i = base.size(); i < written.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "byte " << i - base.size() << " of the chart's part";

    // A data flag other than 1, 2 or 3 reads no data object; the default data follows.
    std::vector<BYTE> bytes = written;
    // This is the low byte of the data flag, the first WORD of the chart's part. Apart from it the
    // record is that of a chart without data, so the rest can be read normally once the flag is
    // taken as "no data object".
    bytes[base.size()] = 5;
    CFOPChartShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_NE(read.GetChartData(), nullptr);
    EXPECT_EQ(read.GetChartData()->SeriesCount, 3);
}

TEST(ChartShape, BrokenStoredFormsThrow)
{
    ChartPtr chart = DefaultDataChart();
    chart->m_explode = {1, 2};
    const std::vector<BYTE> good = StoreBytes([&](CArchive& ar) { ar.WriteObject(chart.get()); });
    // The record is cut at a third, at half and four bytes before its end. The last cut matters
    // most: nearly all is there, and reading still has to throw instead of returning a chart with
    // its last values missing.
    for (std::size_t n : {good.size() / 3, good.size() / 2, good.size() - 4}) {
        SCOPED_TRACE(n);
        const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadBytes(cut, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException);
    }
}

TEST(ChartShape, ReplaceWithKindPutsAChartSharingTheDataInItsPlace)
{
    CFODataModel model;
    auto* pChart = new CFOPChartShape;
    pChart->CreateChart(NumberedData(2, 3), 3, CRect(10, 10, 300, 300), TRUE, CString());
    model.AddShape(pChart);
    // Fetched before the replacement, since the model no longer holds pChart in its list
    // afterwards.
    CFOPChartData* pData = pChart->GetChartData();
    EXPECT_TRUE(pChart->ReplaceWithKind(0));

    CFOPChartShape* pNew = nullptr;
    FOPContainer* pShapes = model.GetShapeList();
    for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
        auto* p = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        // Only the address is compared from here on; the old chart is no longer among the model's
        // shapes.
        EXPECT_NE(p, pChart);
        if (auto* pc = dynamic_cast<CFOPChartShape*>(p))
            pNew = pc;
    }
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetChartKind(), 0);
    EXPECT_EQ(pNew->GetChartData(), pData);
    // Two shares, because the replaced chart still exists and keeps its own: undo puts that same
    // object back. The data is shared between the two and not copied.
    EXPECT_EQ(pData->ShareCount, 2);
}

TEST(ChartShape, AReplacingChartShowsTheSettingsInItsKindAndUndoGivesTheOldOneBack)
{
    struct Case {
        int nKind, nLines, nNewKind, nNewLines;
    };
    // The line series count follows the new kind: 3 to 37 starts with one line series, 37 to 38
    // keeps the two it had, and 37 to 3 drops them.
    const Case cases[] = {{3, 0, 37, 1}, {37, 2, 38, 2}, {37, 2, 3, 0}, {0, 0, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind * 100 + c.nNewKind);
        CFODataModel model;
        auto* pChart = new CFOPChartShape;
        pChart->CreateChart(NumberedData(3, 4), c.nKind, CRect(10, 10, 300, 300), TRUE, CString());
        pChart->SetLineSeriesCount(c.nLines, FALSE);
        pChart->SetTitle(2, u"across");
        pChart->SetTitleShown(2, TRUE);
        pChart->SetBarFillPercent(40);
        model.AddShape(pChart);
        // The test's own reference keeps the old chart alive while it is out of the model, so it
        // can be compared and asked for its kind later. The Release at the end of the loop gives
        // it back.
        pChart->AddRef();
        const CRect rcOld = pChart->GetBoundRect();
        EXPECT_TRUE(pChart->ReplaceWithKind(c.nNewKind));

        FOPContainer* pShapes = model.GetShapeList();
        ASSERT_EQ(pShapes->GetCount(), 1u);
        auto* pNew = dynamic_cast<CFOPChartShape*>(static_cast<CFODrawShape*>(pShapes->GetObject(0)));
        ASSERT_NE(pNew, nullptr);
        ASSERT_NE(pNew, pChart);
        EXPECT_EQ(pNew->GetChartKind(), c.nNewKind);
        EXPECT_EQ(pNew->GetLineSeriesCount(), c.nNewLines);
        // Series 2 is the last of three, so it is a line series as soon as the count is at least
        // 1.
        EXPECT_EQ(pNew->IsLineSeries(2), c.nNewLines > 0);
        EXPECT_EQ(pNew->GetBarFillPercent(), 40);
        EXPECT_EQ(pNew->GetBoundRect(), rcOld);
        // Its parts are built with the settings it took: the x axis title is there.
        CArray<CFODrawShape*, CFODrawShape*> titles;
        pNew->CollectItemsByKey(16, titles);
        EXPECT_EQ(titles.GetSize(), 1);

        model.GetHistory().UndoSteps(1);
        ASSERT_EQ(pShapes->GetCount(), 1u);
        // Undo has to bring back the same object, not an equal copy, so its address is compared.
        EXPECT_EQ(pShapes->GetObject(0), pChart);
        EXPECT_EQ(pChart->GetChartKind(), c.nKind);
        pChart->Release();
    }
}

TEST(ChartShape, AChartFileReadsBackIntoAChartThatHeldOtherData)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string strPath = folder / "chart.bin";

    ChartPtr chart = NewChart();
    chart->SetChartData(NumberedData(2, 2), TRUE, TRUE);
    chart->SetTitle(0, u"saved");
    chart->SetTitleShown(1, TRUE);
    ASSERT_TRUE(chart->SaveToFile(CString(strPath)));

    // The receiving chart starts with the default data, 3 series by 4 categories. After loading it
    // has to report the file's 2 series, which shows that the old data was replaced and not kept
    // or merged.
    ChartPtr other = DefaultDataChart();
    ASSERT_TRUE(other->LoadFromFile(CString(strPath)));
    ASSERT_NE(other->GetChartData(), nullptr);
    EXPECT_EQ(other->GetChartData()->SeriesCount, 2);
    EXPECT_EQ(other->GetValue(1, 1, FALSE), 11.0);
    EXPECT_EQ(other->GetTitle(0), CString(u"saved"));
    EXPECT_TRUE(other->IsTitleShown(1));
}

TEST(ChartShape, APageMakesAChartWithDefaultDataAndParts)
{
    FORegisterChartShapes();
    CFODataModel model;
    // Type 244 is known to the factory only after the registration above. The page does the rest
    // by itself: the test neither sets data nor starts a build, yet both are expected to be there.
    CFODrawShape* pShape = model.CreateAndAddShape(244, CRect(100, 100, 400, 400), CString());
    auto* pChart = dynamic_cast<CFOPChartShape*>(pShape);
    ASSERT_NE(pChart, nullptr);
    ASSERT_NE(pChart->GetChartData(), nullptr);
    EXPECT_EQ(pChart->GetChartData()->ShareCount, 1);
    EXPECT_EQ(pChart->GetChartKind(), 3);
    EXPECT_GE(pChart->GetChildCount(), 3);
}

// While it is moved, a chart shows the outline of its frame, never those of the parts inside;
// with a port of its own it shows the port too.
TEST(ChartShape, TheTrackingOutlineIsTheFrame)
{
    // Switches the display of ports on for this test and restores the previous options in the
    // destructor. The options are shared by the whole process, and a failed ASSERT leaves the test
    // early, so a plain statement at the end would not always be reached.
    struct ShownPorts {
        ShownPorts() : saved(FOGetPortKitOptions()) { FOGetPortKitOptions().bShowPorts = TRUE; }
        ~ShownPorts() { FOGetPortKitOptions() = saved; }
        FOPortKitOptions saved;
    } shown;
    for (bool bPort : {false, true}) {
        SCOPED_TRACE(bPort ? "with a port" : "without ports");
        ChartPtr chart = NewChart();
        chart->Create(CRect(20, 20, 220, 220));
        ASSERT_GT(chart->GetChildCount(), 0);
        if (bPort)
            ASSERT_NE(chart->AddPortAtRatio(new CFOPortShape, 0.25, 0.25), nullptr);
        // Done after the port is added, so the outline is prepared from the chart as it will be
        // drawn.
        chart->ResetTrackPoints();
        CImageDC dc(300, 300);
        chart->DrawTrackPolygon(&dc);
        // Flushed before the image is looked at, so that what was drawn is in the pixels.
        dc.Flush();
        const QImage* pImage = dc.GetImage();
        // QImage::pixel returns alpha in the top byte, so only the lower 24 bits are compared with
        // white.
        const auto inked = [pImage](int x, int y) { return (pImage->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
        const CRect rc = chart->GetBoundRect();
        EXPECT_TRUE(inked(rc.CenterPoint().x, rc.top));
        // Inside the frame: only the port, drawn around its place.
        const CPoint ptPort(rc.left + rc.Width() / 4, rc.top + rc.Height() / 4);
        int nInside = 0, nAtPort = 0;
        // Four pixels are left out along each side, so that the line of the frame itself is not
        // counted as ink inside it.
        for (int y = rc.top + 4; y < rc.bottom - 4; ++y)
            for (int x = rc.left + 4; x < rc.right - 4; ++x) {
                if (!inked(x, y))
                    continue;
                // A square of 17 by 17 pixels around the port's place, a quarter of the way across
                // and down. Ink there counts for the port, and ink elsewhere would come from a
                // part of the chart that must not show.
                if (std::abs(x - ptPort.x) <= 8 && std::abs(y - ptPort.y) <= 8)
                    ++nAtPort;
                else
                    ++nInside;
            }
        EXPECT_EQ(nInside, 0);
        EXPECT_EQ(nAtPort > 0, bPort);
    }
}

TEST(ChartTypeTraits, EveryChartTypeAgainstTheTable)
{
    // Category of each type 0..45.
    const int category[46] = {1, 1, 1, 4, 4, 4, 5, 5, 5, 3, 3, 3, 6, 7, 1, 1, 1, 7, 6,  6,  6,  6,  8,
                              8, 8, 8, 8, 8, 1, 1, 1, 1, 7, 7, 7, 7, 7, 4, 4, 10, 10, 10, 10, 11, 0, 0};
    const std::vector<int> groupA = {0, 1, 2, 13, 14, 15, 16, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    const std::vector<int> groupB = {1, 2, 4, 5, 7, 8, 10, 11, 15, 16, 24, 25, 26, 27, 38};
    const std::vector<int> groupD = {13, 14, 15, 16, 17, 23, 25, 27, 29, 31, 33, 35, 37, 38, 39, 40, 41, 42};
    auto in = [](const std::vector<int>& v, int t) { return std::find(v.begin(), v.end(), t) != v.end() ? 1 : 0; };
    for (int t = 0; t <= 45; ++t) {
        SCOPED_TRACE(t);
        // A new object for each type, because Fill does not set every member for every type; a
        // reused object could pass with a value left by the type before it.
        FOChartTypeTraits traits;
        traits.Fill(t);
        EXPECT_EQ(traits.m_nCategory, category[t]);
        EXPECT_EQ(FOChartTypeCategory(t), category[t]);
        EXPECT_EQ(traits.m_bGroupA, in(groupA, t));
        EXPECT_EQ(traits.m_bGroupB, in(groupB, t));
        EXPECT_EQ(traits.m_bGroupC, in({2, 5, 8, 11, 16, 26, 27}, t));
        EXPECT_EQ(traits.m_nOffset, in(groupD, t) ? -2 : -3);
        EXPECT_EQ(traits.m_bRange6To8, t >= 6 && t <= 8 ? 1 : 0);
        EXPECT_EQ(traits.m_bRange18To19, t == 18 || t == 19 ? 1 : 0);
        EXPECT_EQ(traits.m_nPairKind, t >= 28 && t <= 35 ? (in({30, 31, 34, 35}, t) ? 2 : 1) : 0);
        const int subKind = t == 19 ? 3 : t == 20 ? 1 : t == 21 ? 2 : t == 37 ? 4 : t == 38 ? 5 : 0;
        EXPECT_EQ(traits.m_nSubKind, subKind);
        EXPECT_EQ(traits.m_nVariantX, t == 41 || t == 42 ? 1 : 0);
        EXPECT_EQ(traits.m_nVariantY, t == 40 || t == 42 ? 1 : 0);
        EXPECT_EQ(traits.m_nSpare, -1);
        // The two members are joined with OR, which gives 0 only if both are 0.
        EXPECT_EQ(traits.m_nReserved1 | traits.m_nReserved2, 0);
    }
    // Types 39-42 keep the sub kind and the variants an earlier fill left.
    FOChartTypeTraits traits;
    traits.Fill(38);
    // Type 40 leaves the sub kind untouched, so the 5 set by type 38 is still there. A caller that
    // reuses one object must not take the sub kind as belonging to such a type.
    traits.Fill(40);
    EXPECT_EQ(traits.m_nSubKind, 5);
    traits.Fill(42);
    // Type 42 sets both variants to 1, and filling with 39 afterwards leaves both at 0.
    traits.Fill(39);
    EXPECT_EQ(traits.m_nVariantX, 0);
    EXPECT_EQ(traits.m_nVariantY, 0);
    // Below the range: category 1.
    EXPECT_EQ(FOChartTypeCategory(-1), 1);
    FOChartTypeTraits fresh;
    // An object that was never filled matches no type: it has category 3 like types 9 to 11, but
    // the offset -2 where those give -3.
    EXPECT_EQ(fresh.m_nCategory, 3);
    EXPECT_EQ(fresh.m_nOffset, -2);
}

TEST(ChartTypeTraits, ANewCategoryRebuildsTheStoredLayout)
{
    ChartPtr chart = NewChart();
    chart->SetChartKind(3);
    chart->m_savedPlotRectValid = 1;
    chart->m_legendPosSet = 1;
    // The kind changes but its category does not, so the stored positions stay valid. It is the
    // category that decides, not the kind: 6 is the next number after 5 and yet clears both marks.
    chart->SetChartKind(5);  // both category 4
    EXPECT_EQ(chart->m_savedPlotRectValid, 1);
    EXPECT_EQ(chart->m_legendPosSet, 1);
    chart->SetChartKind(6);  // category 5
    EXPECT_EQ(chart->m_savedPlotRectValid, 0);
    EXPECT_EQ(chart->m_legendPosSet, 0);
}
