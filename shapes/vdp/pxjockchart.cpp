/*
 * Turns a chart table and the shape's settings into content (series, style, legend flag and a
 * private copy of the table) and has a kit chart draw that content. The constructors, reading and
 * the record hook all end in LoadChartData, which also drops the finished drawing. OnDrawFlat then
 * builds a new one on demand through RebuildDrawing, and again when the bounds have changed. Two
 * tables are kept apart: m_pChartData is stored and copied, m_pContentData is shown, so a table
 * that comes through the hook is displayed without replacing the stored one.
 */
#include "vdp/pxjockchart.h"

#include "archive.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "dc.h"
#include "page/extabmodel.h"
#include "vdp/pxvdpsupport.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPXJockChartShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

// A name must end in a semicolon, the last one included: FillPaletteNames adds a name only when it
// finds the separator after it.
const char16_t kPaletteNames[] =
    u"Victorian;Vibrant Pastel;Vibrant;Tropical;Summer;Spring Time;Rainbow;Purple;Primary Colors;Postmodern;"
    u"Photodesign;Pastel;Office;Orange Green;Nature;Natural;Impresionism;Illustration;Harvest;Green Brown;"
    u"Green Blue;Green;Gray;Four Color;Fire;Earth Tone;Danville;Caribbean;Cappuccino;Blue Gray;Blue;";

// The kit chart's kinds for the chart types 0-11: columns, bars, stacked and 100 % stacked of
// both, pie, doughnut, lines without and with markers, smooth lines without and with markers.
constexpr int kKitKinds[12] = {3, 6, 4, 7, 5, 8, 12, 18, 0, 14, 28, 29};

// Pulled slices are drawn this many percent of the radius apart.
constexpr int kExplodePercent = 10;

// Gives back the reference RebuildDrawing takes with AddRef; the chart is reference counted, so
// m_pDrawing needs this in place of a plain delete.
void DeleteChart(CFOPChartShape* p)
{
    if (p)
        p->Release();
}

// Takes over pData only on success: on FALSE the table is left as it was and still belongs to the
// caller.
BOOL LoadChartHook(CFODrawShape* pShape, CFOPChartData* pData)
{
    auto* pChart = dynamic_cast<CPXJockChartShape*>(pShape);
    if (!pChart || !pData)
        return FALSE;
    pChart->LoadChartData(pData);
    // The table was read, not kept.
    delete pData;
    return TRUE;
}

}  // namespace

void FORegisterJockChartHooks() { GetExtTabFileShapeHooks().pfnLoadChartData = &LoadChartHook; }

CPXJockChartShape::CPXJockChartShape() : m_pDrawing(nullptr, &DeleteChart)
{
    SetShapeType(kTypeId);
    m_pChartData = FOCreateDefaultChartData();
    // The settings already hold their class defaults here, which LoadChartData needs to derive the
    // style.
    LoadChartData(m_pChartData);
    FillPaletteNames();
}

CPXJockChartShape::CPXJockChartShape(const CPXJockChartShape& other)
    : CFODrawPortsShape(other),
      m_nChartType(other.m_nChartType),
      m_bLegendVisible(other.m_bLegendVisible),
      m_nReserved(other.m_nReserved),
      m_bLabelsVisible(other.m_bLabelsVisible),
      m_strLabelPrefix(other.m_strLabelPrefix),
      m_strLabelSuffix(other.m_strLabelSuffix),
      m_nBarLabelPosition(other.m_nBarLabelPosition),
      m_nPieLabelPosition(other.m_nPieLabelPosition),
      m_nExplodeMode(other.m_nExplodeMode),
      m_nDoughnutHole(other.m_nDoughnutHole),
      m_nMarkerType(other.m_nMarkerType),
      m_nMarkerStep(other.m_nMarkerStep),
      m_pDrawing(nullptr, &DeleteChart)
{
    // The settings are copied in the initialiser list because LoadChartData reads them. The copy
    // shows its own stored table even if the source was showing a record's, and its drawing is
    // built when it is first drawn.
    m_pChartData = other.m_pChartData ? new CFOPChartData(*other.m_pChartData) : FOCreateDefaultChartData();
    LoadChartData(m_pChartData);
    FillPaletteNames();
}

CPXJockChartShape::~CPXJockChartShape()
{
    m_pDrawing.reset();
    // This raw pointer owns its table, so it is freed by hand; the content copy frees itself.
    delete m_pChartData;
}

CFODrawShape* CPXJockChartShape::Copy() const { return new CPXJockChartShape(*this); }

// Cuts the list at its semicolons: the first is at 9, so Mid(0, 9) gives "Victorian" and the
// search goes on at 10. Clearing first keeps a second call from doubling the names.
void CPXJockChartShape::FillPaletteNames()
{
    m_arPalettes.RemoveAll();
    const CString strAll(kPaletteNames);
    int nStart = 0;
    for (int nAt; (nAt = strAll.Find(u';', nStart)) >= 0; nStart = nAt + 1)
        m_arPalettes.Add(strAll.Mid(nStart, nAt - nStart));
}

void CPXJockChartShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The order written here is the record's layout, and the reading below must match it:
        // format, table, four numbers, two strings, six numbers.
        ar << static_cast<LONG>(kFormat);
        m_pChartData->Serialize(ar);
        ar << static_cast<LONG>(m_nChartType) << static_cast<LONG>(m_bLegendVisible) << static_cast<LONG>(m_nReserved)
           << static_cast<LONG>(m_bLabelsVisible) << m_strLabelPrefix << m_strLabelSuffix
           << static_cast<LONG>(m_nBarLabelPosition) << static_cast<LONG>(m_nPieLabelPosition)
           << static_cast<LONG>(m_nExplodeMode) << static_cast<LONG>(m_nDoughnutHole)
           << static_cast<LONG>(m_nMarkerType) << static_cast<LONG>(m_nMarkerStep);
        return;
    }
    LONG nFormat = 0;
    ar >> nFormat;
    // Table and settings are read into locals first, so if the archive throws midway the old ones
    // stay in place and the new table is freed.
    auto pData = std::make_unique<CFOPChartData>();
    pData->Serialize(ar);
    LONG v[12] = {};
    CString strPrefix, strSuffix;
    ar >> v[0] >> v[1] >> v[2] >> v[3] >> strPrefix >> strSuffix >> v[4] >> v[5] >> v[6] >> v[7] >> v[8] >> v[9];
    delete m_pChartData;
    m_pChartData = pData.release();
    m_nChartType = v[0];
    m_bLegendVisible = v[1];
    m_nReserved = v[2];
    m_bLabelsVisible = v[3];
    m_strLabelPrefix = strPrefix;
    m_strLabelSuffix = strSuffix;
    m_nBarLabelPosition = v[4];
    m_nPieLabelPosition = v[5];
    m_nExplodeMode = v[6];
    m_nDoughnutHole = v[7];
    m_nMarkerType = v[8];
    m_nMarkerStep = v[9];
    // Has to follow the assignments above, since the style and the legend flag are taken from the
    // settings just read.
    LoadChartData(m_pChartData);
}

void CPXJockChartShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawShape::SetCaption(strCaption);
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
}

void CPXJockChartShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue value;
    value.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{CFOPChartShape::kBindToSourcePropId, value});
}

// Type 1 gives 6 and type 7 gives 18; 12 or a negative type gives -1, for which RebuildDrawing
// puts in its own fallback kind.
int CPXJockChartShape::KitKindOfType(int nType) { return nType >= 0 && nType < 12 ? kKitKinds[nType] : -1; }

PXChartSeriesStyle CPXJockChartShape::MakeSeriesStyle(int nPointCount)
{
    PXChartSeriesStyle style;
    const int t = m_nChartType;
    // An unknown type keeps the default style: kind kNone, labels off and an empty pattern.
    if (t < 0 || t > 11)
        return style;
    style.bStyled = TRUE;
    if (t <= 1) {
        style.kind = PXChartSeriesStyle::kBar;
        style.nLabelPosition = m_nBarLabelPosition;
        style.bRotated = t == 1;
    } else if (t <= 5) {
        style.kind = PXChartSeriesStyle::kStackedBar;
        // Types 3 and 5 are the rotated forms of 2 and 4; only 4 and 5 stack to 100.
        style.bRotated = t == 3 || t == 5;
        style.nStackHeight = t >= 4 ? 100 : 0;
    } else if (t <= 7) {
        style.kind = PXChartSeriesStyle::kPie;
        style.nLabelPosition = m_nPieLabelPosition;
        // Mode 1 pulls out every slice, mode 2 every second one from the first: five points give
        // 0, 2 and 4. Other modes leave the pie whole.
        for (int i = 0; i < nPointCount; ++i)
            if (m_nExplodeMode == 1 || (m_nExplodeMode == 2 && i % 2 == 0))
                style.arExploded.push_back(i);
        if (t == 7) {
            // This changes the setting itself, so a stored 160 becomes 60 and a 100 becomes 0, and
            // that value is what is saved later.
            m_nDoughnutHole %= 100;
            style.nHolePercent = m_nDoughnutHole;
            style.nPieRotation = 20;
        }
    } else {
        style.kind = t <= 9 ? PXChartSeriesStyle::kLine : PXChartSeriesStyle::kSpline;
        // A marker step of 0 gives size 8, a step of 3 gives 14.
        style.nMarkerSize = 2 * m_nMarkerStep + 8;
        style.nMarkerType = m_nMarkerType;
        style.bMarkersVisible = t == 9 || t == 11;
        style.nNumberCategory = 1;
        style.nDecimals = 0;
    }
    style.bLabelVisible = m_bLabelsVisible;
    // With both texts empty the pattern stays empty. A prefix "ca." alone gives "ca. {V} ", the
    // spaces around the value being part of the pattern.
    if (!m_strLabelPrefix.IsEmpty() || !m_strLabelSuffix.IsEmpty())
        style.strLabelPattern = m_strLabelPrefix + u" {V} " + m_strLabelSuffix;
    return style;
}

// Copies all it needs, so the caller may free pData afterwards. Changed settings take full effect
// only when this is called again, because style and legend flag are fixed here.
BOOL CPXJockChartShape::LoadChartData(const CFOPChartData* pData)
{
    if (!pData)
        return FALSE;
    m_series.clear();
    for (int s = 0; s < pData->SeriesCount; ++s) {
        PXChartSeries series;
        series.strName = pData->GetSeriesLabel(s);
        for (int c = 0; c < pData->CategoryCount; ++c)
            series.points.emplace_back(pData->GetCategoryLabel(c), pData->ValueAt(s, c));
        m_series.push_back(std::move(series));
    }
    m_style = MakeSeriesStyle(pData->CategoryCount);
    m_bContentLegend = m_bLegendVisible;
    m_pContentData = std::make_unique<CFOPChartData>(*pData);
    // The old drawing was built from the former content; dropping it makes the next OnDrawFlat
    // rebuild even though the bounds are the same.
    m_pDrawing.reset();
    return TRUE;
}

void CPXJockChartShape::RebuildDrawing()
{
    const CRect rc = GetBoundRect();
    const int nKind = KitKindOfType(m_nChartType);
    // Without content or with an empty rectangle nothing is built, and a drawing that exists is
    // kept.
    if (!m_pContentData || rc.IsRectEmpty())
        return;
    auto* pChart = new CFOPChartShape;
    // This is the reference that m_pDrawing's deleter releases.
    pChart->AddRef();
    m_pDrawing.reset(pChart);
    pChart->Create(CRect(0, 0, CFOPChartShape::kFrameSize, CFOPChartShape::kFrameSize));
    // A type without a style shows its series as points alone.
    pChart->SetChartKind(nKind >= 0 ? nKind : 43);
    pChart->SetChartData(new CFOPChartData(*m_pContentData), TRUE, TRUE);
    pChart->m_showLegend = m_bContentLegend ? 1 : 0;
    pChart->m_showValueLabels = m_style.bLabelVisible ? 1 : 0;
    pChart->m_valueLabelPattern = m_style.strLabelPattern;
    if (m_style.kind == PXChartSeriesStyle::kPie && m_nChartType == 7)
        pChart->m_holePercent = m_style.nHolePercent;
    if (m_style.kind == PXChartSeriesStyle::kLine || m_style.kind == PXChartSeriesStyle::kSpline) {
        pChart->m_markerSize = m_style.nMarkerSize;
        pChart->m_markerType = m_style.nMarkerType;
    }
    if (m_style.kind == PXChartSeriesStyle::kPie) {
        // The explode array is sized to the new data before single slices are set in it.
        pChart->ResizeExplodeArray();
        for (int i : m_style.arExploded)
            pChart->SetExplode(i, kExplodePercent);
    }
    // The parts are laid out in the fixed kFrameSize square first; only then is the finished chart
    // fitted to the shape's rectangle.
    pChart->RebuildParts(0, 0);
    pChart->SetPositionRect(rc);
}

void CPXJockChartShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect rc = GetBoundRect();
    // The kit chart keeps the rectangle it was fitted to, so a moved or resized shape shows up
    // here as a difference and gets a new drawing.
    if (!m_pDrawing || m_pDrawing->GetBoundRect() != rc)
        RebuildDrawing();
    if (m_pDrawing)
        m_pDrawing->OnDraw(pDC);
}

void CPXJockChartShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }
