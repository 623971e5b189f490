// The chart of data tables, the dynamic table, the auto-complete field and the area marks.
#include "archive_bytes.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "dc.h"
#include "exception.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "uitypes.h"
#include "vdp/pxareashapes.h"
#include "vdp/pxcompleteshape.h"
#include "vdp/pxdynamicgrid.h"
#include "vdp/pxjockchart.h"
#include "vdp/pxvdpsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns one shape through its reference count: the destructor calls Release() instead of delete,
// and copying is deleted because two holders would release the same shape twice. A null pointer is
// accepted, so a failed creation shows up as a failed expectation and not as a crash in the
// destructor.
struct ShapeHolder {
    explicit ShapeHolder(CFODrawShape* pShape) : p(pShape) {}
    ~ShapeHolder()
    {
        if (p)
            p->Release();
    }
    ShapeHolder(const ShapeHolder&) = delete;
    ShapeHolder& operator=(const ShapeHolder&) = delete;
    CFODrawShape* p;
};

// ---- Chart

using ChartStyle = PXChartSeriesStyle;

// Walks each chart type from 0 to 12 through three views of the same choice: the computed series
// style, the static kind lookup and the kind of the chart that really gets drawn. A new type needs
// a row here with all three in step.
TEST(JockChart, EachTypeGivesItsSeriesStyleAndKitKind)
{
    struct Case {
        int nType;
        ChartStyle::Kind kind;
        BOOL bRotated;
        int nStack;
        BOOL bMarkers;
        int nKitKind;
    };
    // The stack height separates types that otherwise share a style: 2 and 4 are both upright
    // stacked bars, but 4 stacks to 100 while 2 has 0. Type 12 is the one without a style, and its
    // kit kind is -1.
    const Case cases[] = {
        {0, ChartStyle::kBar, FALSE, 0, FALSE, 3},         {1, ChartStyle::kBar, TRUE, 0, FALSE, 6},
        {2, ChartStyle::kStackedBar, FALSE, 0, FALSE, 4},  {3, ChartStyle::kStackedBar, TRUE, 0, FALSE, 7},
        {4, ChartStyle::kStackedBar, FALSE, 100, FALSE, 5}, {5, ChartStyle::kStackedBar, TRUE, 100, FALSE, 8},
        {6, ChartStyle::kPie, FALSE, 0, FALSE, 12},        {7, ChartStyle::kPie, FALSE, 0, FALSE, 18},
        {8, ChartStyle::kLine, FALSE, 0, FALSE, 0},        {9, ChartStyle::kLine, FALSE, 0, TRUE, 14},
        {10, ChartStyle::kSpline, FALSE, 0, FALSE, 28},    {11, ChartStyle::kSpline, FALSE, 0, TRUE, 29},
        {12, ChartStyle::kNone, FALSE, 0, FALSE, -1},
    };
    for (const Case& c : cases) {
        CPXJockChartShape chart;
        chart.m_nChartType = c.nType;
        chart.m_strLabelPrefix = u"$";
        // The chart's own table is passed back in so that the style is worked out again from the
        // fields just assigned. The style getters below are read after this call for that reason.
        ASSERT_TRUE(chart.LoadChartData(chart.GetChartData()));
        const ChartStyle& s = chart.GetSeriesStyle();
        EXPECT_EQ(s.kind, c.kind) << c.nType;
        EXPECT_EQ(s.bRotated, c.bRotated) << c.nType;
        EXPECT_EQ(s.nStackHeight, c.nStack) << c.nType;
        EXPECT_EQ(s.bMarkersVisible, c.bMarkers) << c.nType;
        EXPECT_EQ(CPXJockChartShape::KitKindOfType(c.nType), c.nKitKind) << c.nType;
        // A type without a style takes no label settings either.
        EXPECT_EQ(s.bStyled, c.nType != 12) << c.nType;
        // The pattern keeps a space on both sides of {V} even when one part is empty: prefix "$"
        // with no suffix gives "$ {V} ", trailing space included.
        EXPECT_EQ(s.strLabelPattern, CString(c.nType != 12 ? u"$ {V} " : u"")) << c.nType;
        // The chart that draws it has the kind.
        chart.Create(CRect(0, 0, 300, 200));
        CImageDC dc(301, 201);
        chart.OnDraw(&dc);
        ASSERT_NE(chart.GetDrawingChart(), nullptr) << c.nType;
        // The lookup's -1 is not what the drawn chart reports: for type 12 a chart is still built,
        // and its kind is 43.
        EXPECT_EQ(chart.GetDrawingChart()->GetChartKind(), c.nKitKind >= 0 ? c.nKitKind : 43) << c.nType;
    }
}

// Sets the public fields, loads a table of one series with five points, then checks the derived
// style. The load has to follow each change of a field, since the expectations read what it
// computes.
TEST(JockChart, PieDoughnutAndLineSettingsReachTheStyle)
{
    CPXJockChartShape chart;
    chart.m_nChartType = 7;
    chart.m_nDoughnutHole = 160;
    CFOPChartData five(1, 5);
    chart.LoadChartData(&five);
    EXPECT_EQ(chart.GetSeriesStyle().nHolePercent, 60);
    // The reduced value is also written back to the field: 160 becomes 160 % 100 = 60 in the
    // member itself, not just in the style.
    EXPECT_EQ(chart.m_nDoughnutHole, 60);
    EXPECT_EQ(chart.GetSeriesStyle().nPieRotation, 20);
    struct Explode {
        int nMode;
        std::vector<int> points;
    };
    // With five points, mode 2 pulls out every other one starting at the first (0, 2, 4), mode 1
    // pulls out all five, and modes 0 and 3 none. The order matters too: an empty list after mode
    // 1 shows that each load rebuilds the list and does not append to it.
    for (const Explode& e : {Explode{2, {0, 2, 4}}, Explode{1, {0, 1, 2, 3, 4}}, Explode{0, {}}, Explode{3, {}}}) {
        chart.m_nExplodeMode = e.nMode;
        chart.LoadChartData(&five);
        EXPECT_EQ(chart.GetSeriesStyle().arExploded, e.points) << e.nMode;
    }
    // The same mode is now followed into the drawn pie, where the even points must have a non-zero
    // explode value and the odd ones zero.
    chart.m_nExplodeMode = 2;
    chart.m_nChartType = 6;
    chart.LoadChartData(&five);
    chart.Create(CRect(0, 0, 300, 300));
    CImageDC dc(301, 301);
    chart.OnDraw(&dc);
    ASSERT_NE(chart.GetDrawingChart(), nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(chart.GetDrawingChart()->GetExplode(i) != 0, i % 2 == 0) << i;

    chart.m_nChartType = 9;
    chart.m_nMarkerStep = 3;
    chart.m_strLabelSuffix = u"kg";
    chart.LoadChartData(&five);
    // Marker step 3 gives 2 * 3 + 8 = 14.
    EXPECT_EQ(chart.GetSeriesStyle().nMarkerSize, 14);
    EXPECT_EQ(chart.GetSeriesStyle().nDecimals, 0);
    // The prefix is empty here, so the pattern starts with the space that would have separated it
    // from the value.
    EXPECT_EQ(chart.GetSeriesStyle().strLabelPattern, CString(u" {V} kg"));
}

// Every part of the drawn chart, depth first.
void JockParts(CFOCompositeShape* pGroup, std::vector<CFODrawShape*>& out)
{
    CFOCompList* pList = pGroup->GetChildren();
    // GetNext returns the current entry and moves pos on, which is why the loop header has no step
    // of its own.
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        CFODrawShape* p = pList->GetNext(pos);
        // A group is recorded before its children, so the result holds the groups themselves as
        // well as their leaves, and a search for the first match meets an outer part before the
        // parts inside it.
        out.push_back(p);
        if (auto* pChild = dynamic_cast<CFOCompositeShape*>(p))
            JockParts(pChild, out);
    }
}

// Loads the table, draws the chart once and returns its parts as plain pointers. They still belong
// to the chart, so the chart passed in must outlive the returned vector. The vector is empty if
// drawing made no inner chart.
std::vector<CFODrawShape*> JockDrawnParts(CPXJockChartShape& chart, CFOPChartData& data)
{
    chart.LoadChartData(&data);
    // The parts are laid out in a square of 550 units: drawn at that size, a unit is a pixel.
    chart.Create(CRect(0, 0, CFOPChartShape::kFrameSize, CFOPChartShape::kFrameSize));
    // One pixel more than the frame in each direction, so that a line lying on coordinate 550
    // still falls inside the bitmap.
    CImageDC dc(CFOPChartShape::kFrameSize + 1, CFOPChartShape::kFrameSize + 1);
    chart.OnDraw(&dc);
    std::vector<CFODrawShape*> parts;
    if (chart.GetDrawingChart())
        JockParts(chart.GetDrawingChart(), parts);
    return parts;
}

// The label pattern, the doughnut's hole and the markers are drawn, not only kept.
TEST(JockChart, LabelPatternHoleAndMarkersReachTheDrawing)
{
    CFOPChartData one(1, 3);
    for (int c = 0; c < 3; ++c)
        one.ValueAt(0, c) = c + 1;

    CPXJockChartShape pie;
    pie.m_nChartType = 6;
    pie.m_strLabelPrefix = u"$";
    pie.m_strLabelSuffix = u"kg";
    std::vector<CString> labels;
    // Labels are told from the other captions by their first two characters, "$ ", which come from
    // the prefix and its space. Three points must give exactly three of them, the first reading "$
    // 1 kg".
    for (CFODrawShape* p : JockDrawnParts(pie, one))
        if (p->GetCaptionText().Left(2) == CString(u"$ "))
            labels.push_back(p->GetCaptionText());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], CString(u"$ 1 kg"));

    // The hole grows with its percent, taken modulo 100 (the rings around it keep the radius).
    auto holeWidth = [&](int nHole) {
        CPXJockChartShape doughnut;
        doughnut.m_nChartType = 7;
        doughnut.m_bLabelsVisible = FALSE;
        doughnut.m_nDoughnutHole = nHole;
        for (CFODrawShape* p : JockDrawnParts(doughnut, one))
            if (p->GetShapeType() == 10)
                return static_cast<double>(p->GetBoundRect().Width());
        return -1.0;
    };
    const double d60 = holeWidth(60), d20 = holeWidth(20);
    ASSERT_GT(d20, 0.0);
    // The width is proportional to the percent, so 60 against 20 gives a ratio of 3; the tolerance
    // leaves room for whole-pixel bounds.
    EXPECT_NEAR(d60 / d20, 3.0, 0.05);
    EXPECT_DOUBLE_EQ(holeWidth(160), d60);
    EXPECT_LE(holeWidth(0), 1.0);

    // Line markers: size 2 x step + 8 in the chosen shape, on every point.
    CPXJockChartShape line;
    line.m_nChartType = 9;
    line.m_nMarkerStep = 3;
    line.m_nMarkerType = 1;
    line.m_bLabelsVisible = FALSE;
    int nMarkers = 0;
    for (CFODrawShape* p : JockDrawnParts(line, one))
        if (p->GetShapeType() == 31 && p->GetPointCount() == 5) {
            ++nMarkers;
            // 14 units are 14 pixels at this drawing size, with one pixel allowed for rounding.
            EXPECT_NEAR(p->GetBoundRect().Width(), 14, 1);
            // Type 1 is the diamond: its first point is the top middle.
            EXPECT_EQ(p->GetPoint(0).x, p->GetBoundRect().CenterPoint().x);
        }
    EXPECT_EQ(nMarkers, 3);
}

// Follows a chart's table from the default through storing, reading and copying, and then through
// records supplied by a page. The shapes are registered first, before the page is asked for one by
// type id and before the load hook is fetched.
TEST(JockChart, ANewChartShowsTheDefaultTableAndARecordReadBackItsOwn)
{
    FORegisterVdpShapes();
    CPXJockChartShape chart;
    // The default table has three series named by column, each with four points named by row.
    ASSERT_EQ(chart.GetSeries().size(), 3u);
    EXPECT_EQ(chart.GetSeries()[0].strName, CString(u"Column 1"));
    ASSERT_EQ(chart.GetSeries()[1].points.size(), 4u);
    EXPECT_EQ(chart.GetSeries()[1].points[3].first, CString(u"Row 4"));
    EXPECT_DOUBLE_EQ(chart.GetSeries()[1].points[3].second, 9.02);
    EXPECT_TRUE(chart.IsContentLegendVisible());
    EXPECT_TRUE(chart.GetSeriesStyle().bLabelVisible);
    EXPECT_EQ(chart.GetPaletteNames().GetSize(), 31);
    EXPECT_EQ(chart.GetPaletteNames()[30], CString(u"Blue"));
    // The template page makes it by its type id.
    CExtTabModel page;
    // The caller has to release the shape that the page makes; the holder does so at the end of
    // the test.
    ShapeHolder made(page.CreateShapeByType(CPXJockChartShape::kTypeId, CRect(0, 0, 300, 200)));
    EXPECT_NE(dynamic_cast<CPXJockChartShape*>(made.p), nullptr);

    // The stored table, not a default one, comes back.
    CFOPChartData* pData = chart.GetChartData();
    // The first index of ValueAt is the series and the second the point, so (2, 1) comes back
    // below as GetSeries()[2].points[1].
    pData->ValueAt(2, 1) = 42.5;
    pData->SeriesLabels[2] = u"Sales";
    chart.m_nChartType = 3;
    chart.m_bLegendVisible = FALSE;
    const auto bytes = StoreBytes([&](CArchive& ar) { chart.Serialize(ar); });
    // Nothing calls LoadChartData on this chart, yet its series and style are checked right after
    // reading. Serialize must therefore rebuild both from what it read: stored type 3 has to
    // appear as the stacked bar style.
    CPXJockChartShape read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.GetSeries().size(), 3u);
    EXPECT_EQ(read.GetSeries()[2].strName, CString(u"Sales"));
    EXPECT_DOUBLE_EQ(read.GetSeries()[2].points[1].second, 42.5);
    EXPECT_EQ(read.GetSeriesStyle().kind, ChartStyle::kStackedBar);
    EXPECT_FALSE(read.IsContentLegendVisible());
    std::unique_ptr<CFODrawShape> copy(read.Copy());
    EXPECT_DOUBLE_EQ(static_cast<CPXJockChartShape*>(copy.get())->GetChartData()->ValueAt(2, 1), 42.5);

    // A bound chart takes each record's table from the page and draws it; its own stays.
    auto pfnLoad = GetExtTabFileShapeHooks().pfnLoadChartData;
    ASSERT_NE(pfnLoad, nullptr);
    read.Create(CRect(0, 0, 200, 200));
    // Two records in a row show that the second replaces the first in the drawing. The test gives
    // each table to the hook and does not delete it afterwards.
    for (const double v : {7.0, 11.0}) {
        auto* pRecord = new CFOPChartData(1, 2);
        pRecord->ValueAt(0, 1) = v;
        ASSERT_TRUE(pfnLoad(&read, pRecord));
        CImageDC dc(201, 201);
        read.OnDraw(&dc);
        ASSERT_NE(read.GetDrawingChart(), nullptr);
        EXPECT_DOUBLE_EQ(read.GetDrawingChart()->GetChartData()->ValueAt(0, 1), v);
        // The series now describe the record's single row, while GetChartData still returns the
        // chart's own table of three, as the check after the loop confirms with 42.5.
        EXPECT_EQ(read.GetSeries().size(), 1u);
    }
    EXPECT_DOUBLE_EQ(read.GetChartData()->ValueAt(2, 1), 42.5);
    // A null table is refused by the return value, not by a throw.
    EXPECT_FALSE(read.LoadChartData(nullptr));
}

// ---- Dynamic table

CZelDynamicGridShape* NewGrid(std::vector<CZelDynamicGridShape::Mapping> mappings, const CRect& rc)
{
    auto* p = new CZelDynamicGridShape;
    p->m_mappings = std::move(mappings);
    p->Create(rc);
    return p;
}

TEST(DynamicGrid, MappingsChooseTheColumns)
{
    struct Case {
        std::vector<CZelDynamicGridShape::Mapping> mappings;
        std::vector<std::string> captions;
        std::vector<int> widths;
    };
    // Fewer than two pairs count as no mapping, so a single pair gives the same six sample columns
    // as an empty list. From two pairs on, each pair gives one column, captioned with its first
    // string and 60 wide.
    const Case cases[] = {
        {{}, {"A", "B", "C", "D", "E", "F"}, {60, 125, 68, 57, 114, 150}},
        {{{u"Name", u"field1"}}, {"A", "B", "C", "D", "E", "F"}, {60, 125, 68, 57, 114, 150}},
        {{{u"Name", u"f1"}, {u"City", u"f2"}}, {"Name", "City"}, {60, 60}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CZelDynamicGridShape> grid(NewGrid(c.mappings, CRect(0, 0, 600, 400)));
        ASSERT_EQ(grid->GetColumnCount(), static_cast<int>(c.captions.size()));
        for (int i = 0; i < grid->GetColumnCount(); ++i) {
            EXPECT_EQ(grid->GetColumn(i)->m_strTitle.ToUtf8(), c.captions[static_cast<std::size_t>(i)]);
            EXPECT_EQ(grid->GetColumn(i)->m_nWidth, c.widths[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(grid->GetRowCount(), 12);
        // Repeats the grid's own threshold, and the column type, alignment and cell text below all
        // hang on it: the sample's first column numbers its rows 1 to 12, whereas a mapped first
        // column is blank text.
        const bool bSample = c.mappings.size() < 2;
        EXPECT_EQ(grid->GetColumn(0)->m_nType, bSample ? FOP_GRID_INTEGER : FOP_GRID_TEXT);
        EXPECT_EQ(grid->GetColumn(0)->m_nAlignment, bSample ? 2 : 3);
        for (int r = 0; r < 12; ++r) {
            EXPECT_EQ(grid->GetCell(r, 0)->GetDisplayText().ToUtf8(), bSample ? std::to_string(r + 1) : "") << r;
            EXPECT_TRUE(grid->GetCell(r, 1)->GetText().IsEmpty());
        }
    }
}

// A record's field fills its column one item a row, the items between "|" trimmed; an empty
// item keeps its row.
TEST(DynamicGrid, ARecordFieldFillsItsColumnItemByItem)
{
    // Stands in for a page with a current record: the grid asks it for a field by name and gets
    // the raw text to split.
    class RecordPage : public CFODataModel {
    public:
        void GetVariableText(CString& strText, const CString& strName) override
        {
            // "|b | c" splits into "", "b " and " c". After trimming, the first row is blank, the
            // next two hold "b" and "c", and the fourth has no item left and is blank too. Other
            // names answer "x", a single item for the first row.
            strText = strName == CString(u"f1") ? CString(u"|b | c") : CString(u"x");
        }
    };
    // Without a record (substitution off, or no page) the mapped columns show empty cells.
    const struct {
        const char* what;
        bool bPage;
        int nSubstitution;
        std::vector<std::string> first, second;
    } cases[] = {
        {"a record", true, 1, {"", "b", "c", ""}, {"x", "", "", ""}},
        {"substitution off", true, 0, {"", "", "", ""}, {"", "", "", ""}},
        {"no page", false, 1, {"", "", "", ""}, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordPage page;
        // Who frees the grid depends on the case: with a page it is added there and left to it,
        // otherwise the unique pointer takes it.
        CZelDynamicGridShape* grid = NewGrid({{u"Name", u"f1"}, {u"City", u"f2"}}, CRect(0, 0, 600, 400));
        std::unique_ptr<CZelDynamicGridShape> own;
        if (c.bPage)
            ASSERT_TRUE(page.AddShape(grid));
        else
            own.reset(grid);
        // Substitution must be on for a new page; the check comes before the setter, which would
        // hide the default.
        ASSERT_TRUE(page.IsSubstitutionOn());
        page.SetSubstitutionOn(c.nSubstitution);
        // Every checked cell starts with a visible text, so an expected empty string proves that
        // drawing cleared the cell and not merely that it was never filled.
        for (int col = 0; col < 2; ++col)
            for (int r = 0; r < 4; ++r)
                grid->GetCell(r, col)->SetText(u"design");
        CImageDC dc(600, 400);
        // Drawing is the step that writes the record's items into the cells, so they are read back
        // only after it.
        grid->OnDraw(&dc);
        std::vector<std::string> got[2];
        for (int col = 0; col < 2; ++col)
            for (int r = 0; r < 4; ++r)
                got[col].push_back(grid->GetCell(r, col)->GetText().ToUtf8());
        EXPECT_EQ(got[0], c.first);
        EXPECT_EQ(got[1], c.second);
    }
}

TEST(DynamicGrid, ALoadedTableKeepsItsColumnsAndEveryPairTravels)
{
    std::unique_ptr<CZelDynamicGridShape> grid(NewGrid({{u"Name", u"n1"}, {u"City", u"c1"}}, CRect(0, 0, 400, 300)));
    // Added after Create, so the grid now has three pairs but still two columns. This mismatch
    // lets the reading side show which of the two it follows.
    grid->m_mappings.emplace_back(u"Zip", u"z1");
    grid->m_nStored2 = 5;
    grid->m_strStored = u"kept";
    grid->m_bVertLines = FALSE;
    // The copy is what gets stored, so a field dropped by either Copy or Serialize fails the
    // checks below.
    std::unique_ptr<CFODrawShape> copy(grid->Copy());
    const auto bytes = StoreBytes([&](CArchive& ar) { copy->Serialize(ar); });
    CZelDynamicGridShape read;
    // Reading must replace this pair: the size afterwards is 3, not 4.
    read.m_mappings.emplace_back(u"old", u"old");
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetColumnCount(), 2);  // as saved, not as the three mappings would give
    ASSERT_EQ(read.m_mappings.size(), 3u);
    EXPECT_EQ(read.m_mappings[1].second, CString(u"c1"));
    EXPECT_EQ(read.m_mappings[2].second, CString(u"z1"));
    EXPECT_EQ(read.m_nStored2, 5);
    EXPECT_EQ(read.m_strStored, CString(u"kept"));
    EXPECT_FALSE(read.m_bVertLines);
    EXPECT_EQ(read.m_crHeader, RGB(238, 242, 247));

    // A pair count the record cannot hold fails the read.
    const auto bad = StoreBytes([&](CArchive& ar) {
        grid->CFOPNewGridShape::Serialize(ar);
        ar << LONG(0) << LONG(-1) << DWORD(0) << CString() << LONG(1) << LONG(1) << LONG(100000) << CString(u"a")
           << CString(u"b");
    });
    CZelDynamicGridShape broken;
    EXPECT_ANY_THROW(LoadBytes(bad, [&](CArchive& ar) { broken.Serialize(ar); }));
    // The one pair that could be read is not kept either.
    EXPECT_TRUE(broken.m_mappings.empty());
}

// Compares the recorded drawing calls of two devices that differ only in the printing flag, then
// checks which area, part and column a hit reports.
TEST(DynamicGrid, PaperShowsWhatTheCanvasShowsAndCellsAreNeverHit)
{
    std::unique_ptr<CZelDynamicGridShape> grid(NewGrid({}, CRect(10, 10, 510, 510)));
    CRecordingDC screen(600, 600);
    grid->OnDraw(&screen);
    CRecordingDC paper(600, 600);
    paper.m_bPrinting = TRUE;
    grid->OnDraw(&paper);
    EXPECT_EQ(paper.GetCalls(), screen.GetCalls());
    int nStripes = 0;
    for (const CString& call : screen.GetCalls())
        nStripes += call.Find(u"FillSolidRect") >= 0 || call.Find(u"ExtTextOut") >= 0;
    // Stripes run down the whole body, beyond the twelve rows.
    EXPECT_GT(nStripes, (500 - 8 - 28) / 22);

    int nArea = -1, nCode = -1, nColumn = -2, nRow = -1;
    // The null result goes together with a filled-in area: the point is recognised as lying among
    // the cells, but no cell is handed back.
    EXPECT_EQ(grid->HitTest(100, 200, nArea, nCode, nColumn, nRow, TRUE), nullptr);
    EXPECT_EQ(nArea, FOP_GA_CELLS);
    const CRect rcA = grid->CalcColumnRect(0);
    // Two pixels inside the right edge of the first column's header already counts as its divider,
    // and the column reported is the one to the left of that edge.
    grid->HitTest(rcA.right - 2, rcA.top + 5, nArea, nCode, nColumn, nRow, TRUE);
    EXPECT_EQ(nArea, FOP_GA_HEADER);
    EXPECT_EQ(nCode, FOP_GH_DIVIDER);
    EXPECT_EQ(nColumn, 0);
    // The rectangle is given with its corners swapped. Normalised it spans 0 to 10 both ways, so
    // (5, 0) is inside and (11, 5) is past the right side.
    EXPECT_TRUE(FOPtInNormalizedRect(5, 0, CRect(10, 10, 0, 0)));
    EXPECT_FALSE(FOPtInNormalizedRect(11, 5, CRect(10, 10, 0, 0)));
}

// ---- Auto-complete

TEST(CompleteShape, TheListOffersTheCandidatesTheTextBegins)
{
    CPXCompleteShape shape;
    for (const char16_t* p : {u"xab", u"ABD", u"Abc"})
        shape.m_arCandidates.Add(p);
    PXCompletionModel list;
    shape.FillCompletion(list);
    list.SetText(u"ab");
    ASSERT_TRUE(list.IsListVisible());
    // Matching ignores case and looks at the start only, so "xab" is left out although it contains
    // the text. The order ignores case as well: a plain code comparison would put "ABD" before
    // "Abc".
    EXPECT_EQ(list.GetMatches(), (std::vector<CString>{u"Abc", u"ABD"}));
    EXPECT_EQ(list.GetVisibleRows(), 2);

    struct Step {
        UINT nKey;
        const char16_t* text;
        BOOL bVisible;
    };
    // The first Down selects the first match, since nothing is selected yet. Each move puts the
    // match into the text without filtering again; otherwise "Abc" would leave one match and the
    // next Down could not reach "ABD". Return keeps the text and closes the list.
    const Step steps[] = {
        {VK_DOWN, u"Abc", TRUE}, {VK_DOWN, u"ABD", TRUE}, {VK_UP, u"Abc", TRUE},
        {VK_END, u"ABD", TRUE},  {VK_HOME, u"Abc", TRUE}, {VK_RETURN, u"Abc", FALSE},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(list.HandleKey(s.nKey)) << s.nKey;
        EXPECT_EQ(list.GetText(), CString(s.text)) << s.nKey;
        EXPECT_EQ(list.IsListVisible(), s.bVisible) << s.nKey;
    }
    EXPECT_TRUE(list.IsModified());
    EXPECT_FALSE(list.HandleKey(VK_DOWN));  // the list is closed
    // The order counts as well as the values. One SetText and seven key presses leave six notices,
    // so not every call posts one.
    const std::vector<WPARAM> notices{1024, 256, 256, 256, 256, 256};
    EXPECT_EQ(list.GetNotices(), notices);

    // Setting text opens the list again after Return closed it, which gives Escape something to
    // close.
    list.SetText(u"a");
    EXPECT_TRUE(list.HandleKey(VK_ESCAPE));
    EXPECT_FALSE(list.IsListVisible());
    list.SetText(u"q");
    EXPECT_FALSE(list.IsListVisible());
    list.SetText(u"ab");
    // An empty text is a case of its own: as a prefix it would match every candidate, but it must
    // close the list and clear the matches.
    list.SetText(CString());
    EXPECT_FALSE(list.IsListVisible());
    EXPECT_TRUE(list.GetMatches().empty());

    // At most eight rows; the page keys move by them.
    PXCompletionModel many;
    // Twelve candidates, item10 to item21. The first page down lands on index 8 (item18), the
    // second stops at the last, index 11 (item21), and page up goes back eight to index 3
    // (item13).
    for (int i = 0; i < 12; ++i)
        many.AddCandidate(CString::FromUtf8(("item" + std::to_string(10 + i)).c_str()));
    many.SetText(u"ITEM");
    EXPECT_EQ(many.GetVisibleRows(), 8);
    many.HandleKey(VK_NEXT);
    EXPECT_EQ(many.GetText(), CString(u"item18"));
    many.HandleKey(VK_NEXT);
    EXPECT_EQ(many.GetText(), CString(u"item21"));
    many.HandleKey(VK_PRIOR);
    EXPECT_EQ(many.GetText(), CString(u"item13"));
}

// The candidates are deliberately unsorted: the shape must copy and store them in the order they
// were added, and sorting is left to the list model.
TEST(CompleteShape, ReadingReplacesTheCandidatesAndCopiesKeepThem)
{
    FORegisterVdpShapes();
    CPXCompleteShape shape;
    shape.Create(CRect(0, 0, 120, 30));
    for (const char16_t* p : {u"Zeta", u"alpha", u"Mu"})
        shape.m_arCandidates.Add(p);
    shape.m_bGrowToText = TRUE;
    std::unique_ptr<CFODrawShape> copy(shape.Copy());
    auto* pCopy = static_cast<CPXCompleteShape*>(copy.get());
    EXPECT_EQ(pCopy->GetCompletionCount(), 3);
    EXPECT_EQ(pCopy->GetCompletionAt(2), CString(u"Mu"));
    // The copy keeps the stored flag: a duplicated shape saves what the original saves.
    EXPECT_TRUE(pCopy->m_bGrowToText);
    // Comparing whole byte streams also covers stored fields that the test does not name.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pCopy->Serialize(ar); }),
              StoreBytes([&](CArchive& ar) { shape.Serialize(ar); }));
    EXPECT_EQ(pCopy->GetValueText(), CString(u"Text"));

    const auto bytes = StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
    CPXCompleteShape read;
    read.m_arCandidates.Add(u"stale");
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.m_arCandidates.GetSize(), 3);
    EXPECT_EQ(read.m_arCandidates[0], CString(u"Zeta"));
    EXPECT_EQ(read.m_arCandidates[2], CString(u"Mu"));
    EXPECT_TRUE(read.m_bGrowToText);

    // A candidate count beyond the bytes left fails the read and leaves the candidates.
    const auto bad = StoreBytes([&](CArchive& ar) {
        shape.CFOEditBoxShape::Serialize(ar);
        ar << LONG(0) << LONG(1) << LONG(1000000) << CString(u"x");
    });
    CPXCompleteShape broken;
    broken.m_arCandidates.Add(u"kept");
    EXPECT_ANY_THROW(LoadBytes(bad, [&](CArchive& ar) { broken.Serialize(ar); }));
    // The earlier candidate survives, so the count has to be checked before the old list is
    // cleared.
    ASSERT_EQ(broken.m_arCandidates.GetSize(), 1);
    // A shape without candidates offers none.
    PXCompletionModel none;
    CPXCompleteShape().FillCompletion(none);
    none.SetText(u"a");
    EXPECT_FALSE(none.IsListVisible());
}

// ---- Area marks

TEST(AreaShapes, TranslucentFillAndOutlineAndNeverPrinted)
{
    struct Case {
        int nBrushType;
        BOOL bNullPen;
        bool bEdgeInked;
        bool bInsideInked;
    };
    const Case cases[] = {
        {6, FALSE, true, true},   // the crop area's hatch
        {1, FALSE, true, true},   // solid in the back colour
        {0, FALSE, true, false},  // the outline alone
        {0, TRUE, false, false},  // nothing
    };
    for (const Case& c : cases) {
        CPXAreaExportShape area;
        area.Create(CRect(10, 10, 90, 50), u"");
        area.SetPropColor(P_ID_LINE_COLOR, RGB(255, 0, 0));
        area.SetPropInt(P_ID_BURSHTYPE, c.nBrushType);
        area.SetPropColor(P_ID_BK_COLOR, RGB(0, 0, 255));
        area.SetPropBool(P_ID_NULL_PEN, c.bNullPen);
        CImageDC dc(100, 60);
        area.OnDrawFlat(&dc);
        // Flushed before the image is read, so that the pixels include all of the drawing.
        dc.Flush();
        const QImage& image = *dc.GetImage();
        bool bInside = false;
        // The scan starts five pixels inside the rectangle, so the outline cannot count as fill.
        // It looks for any inked pixel and not one fixed point, because a hatch leaves gaps.
        for (int y = 15; y < 45 && !bInside; ++y)
            for (int x = 15; x < 85 && !bInside; ++x)
                bInside = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        const QRgb edge = image.pixel(50, 10);
        // The mask drops the alpha byte, so only the colour is compared with white.
        EXPECT_EQ((edge & 0xFFFFFF) != 0xFFFFFF, c.bEdgeInked) << c.nBrushType << c.bNullPen;
        EXPECT_EQ(bInside, c.bInsideInked) << c.nBrushType << c.bNullPen;
        // The shade is checked only without a fill, whose colour could mix into the edge. Green
        // falls from 255 to 255 * (255 - 125) / 255 = 130, while red stays full.
        if (c.bEdgeInked && c.nBrushType == 0) {
            // Red at alpha 125 over white.
            EXPECT_EQ(qRed(edge), 255);
            EXPECT_NEAR(qGreen(edge), 130, 3);
        }
    }
    CPXAreaEditionShape edition;
    EXPECT_TRUE(CPXAreaExportShape().IsPrintProtect());
    EXPECT_TRUE(edition.IsPrintProtect());
    EXPECT_EQ(edition.GetCaptionText(), CString(u"Edition Area"));
    EXPECT_EQ(edition.GetBrushType(), 5);
    std::unique_ptr<CFODrawShape> copy(edition.Copy());
    // The frame handles are asked of the copy, so Copy must give a shape that still has them.
    EXPECT_TRUE(copy->HasFrameHandles());
}

}  // namespace
