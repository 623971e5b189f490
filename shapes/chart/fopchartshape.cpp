// The chart shape: construction, copying, destruction and the stored form.
#include "chart/fopchartshape.h"

#include "archive.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartdata.h"
#include "dc.h"
#include "exception.h"
#include "page/fofactory.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

// Creates, copies, destroys, loads and saves the chart shape. Both constructors make five axes and
// two bar layouts that belong to this chart, and bind the layouts to the first and second Y axis;
// the destructor frees them. The data object is counted in shares: a holder raises ShareCount and
// gives it up through ReleaseData. Serialize writes and reads one fixed sequence of fields without
// names or tags, so both halves have to change together. Loading restores settings, while the
// visible parts are made by RebuildParts.
IMPLEMENT_SERIAL(CFOPChartShape, CFOCompositeShape, 0)

namespace {

// GetSeriesColor starts over after the last entry, so series 12 looks like series 0 until the
// table is changed.
constexpr COLORREF kDefaultColors[12] = {0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF,
                                         0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0xFFFF00, 0x00FFFF};

// The colour table the stored form carries in place of the series colours.
constexpr DWORD kStoredColorTable[12] = {0xFF9900, 0x6633FF, 0x666666, 0x66CC33, 0xCC6699, 0x6699FF,
                                         0x99CCFF, 0xFFCC99, 0xCCCC00, 0x990099, 0x3333FF, 0xFFFFFF};

// Keeps the low 16 bits. Values from -32768 to 32767 survive the way through GetWord, but 40000
// would come back as -25536.
void PutWord(CArchive& ar, int n) { ar << static_cast<WORD>(n); }
// Fixes the width at four bytes, which GetDWord reads back as a signed value.
void PutDWord(CArchive& ar, int n) { ar << static_cast<LONG>(n); }
// Left, top, right, bottom; GetRect relies on this order.
void PutRect(CArchive& ar, const CRect& rc)
{
    ar << static_cast<LONG>(rc.left) << static_cast<LONG>(rc.top) << static_cast<LONG>(rc.right)
       << static_cast<LONG>(rc.bottom);
}
void PutPoint(CArchive& ar, const POINT& pt) { ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y); }

// 16 bits read back sign-extended.
int GetWord(CArchive& ar)
{
    short n = 0;
    ar >> n;
    return n;
}
int GetDWord(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}
// One read per statement, because C++ does not fix the order in which constructor arguments are
// evaluated, and the fields must be taken in stream order.
CRect GetRect(CArchive& ar)
{
    CRect rc;
    rc.left = GetDWord(ar);
    rc.top = GetDWord(ar);
    rc.right = GetDWord(ar);
    rc.bottom = GetDWord(ar);
    return rc;
}
CPoint ReadPointOf(CArchive& ar)
{
    CPoint pt;
    pt.x = GetDWord(ar);
    pt.y = GetDWord(ar);
    return pt;
}

// Visible, two values and labels shown (only for a visible axis), as the stored form puts them.
void PutAxisFlags(CArchive& ar, const FOPChartAxis* pAxis, int nSecond, int nThird)
{
    PutDWord(ar, pAxis->m_visible);
    PutDWord(ar, nSecond);
    PutDWord(ar, nThird);
    PutDWord(ar, pAxis->m_visible && pAxis->m_labelsVisible ? 1 : 0);
}

// Gives up one share and deletes the object if ReleaseShare says so. The pointer is cleared
// through the reference, so a second call does nothing; null is accepted.
void ReleaseData(CFOPChartData*& pData)
{
    if (pData && pData->ReleaseShare())
        delete pData;
    pData = nullptr;
}

// Registered with the shape factory under kTypeId, so that it can make a chart knowing nothing but
// the type.
CFODrawShape* CreateChartShape() { return new CFOPChartShape; }

// Its constructor does the registration, which lets a namespace-scope object trigger it.
struct ChartRegistrar {
    ChartRegistrar() { FORegisterChartShapes(); }
};
// Constructed during static initialisation, so the chart type is registered without a call from
// elsewhere.
const ChartRegistrar kRegisterChart;

}  // namespace

void FORegisterChartShapes() { FORegisterShapeCreator(CFOPChartShape::kTypeId, &CreateChartShape); }

// The last argument of each axis is the id under which GetAxis finds it; the one before it is
// shared by the two X axes and by the two Y axes.
CFOPChartShape::CFOPChartShape()
    : m_barLayout(new FOPChartBarLayout),
      m_barLayout2(new FOPChartBarLayout),
      m_axisX(new FOPChartAxis(this, 0, 1)),
      m_axisY(new FOPChartAxis(this, 1, 2)),
      m_axisZ(new FOPChartAxis(this, 2, 3)),
      m_axisX2(new FOPChartAxis(this, 0, 5)),
      m_axisY2(new FOPChartAxis(this, 1, 4))
{
    SetShapeType(kTypeId);
    InitDefaultColors();
    // The two Y axes name each other by id, 2 and 4, so the pair must be changed together.
    m_axisY->SetPartnerAxisId(4);
    m_axisY2->SetPartnerAxisId(2);
    // Done in the body, where layouts and axes exist for certain; members are initialised in the
    // order of their declaration, not of the list above.
    m_barLayout->Bind(this, m_axisY);
    m_barLayout2->Bind(this, m_axisY2);
    // The second axes start hidden, along with their labels.
    m_axisY2->SetVisible(FALSE);
    m_axisY2->SetLabelsVisible(FALSE);
    m_axisX2->SetVisible(FALSE);
    m_axisX2->SetLabelsVisible(FALSE);
}

// Axes and layouts are made new rather than taken over, because they are tied to their chart and
// each destructor deletes its own. Taking over the pointers would free them twice.
CFOPChartShape::CFOPChartShape(const CFOPChartShape& other)
    : CFOCompositeShape(other),
      m_barLayout(new FOPChartBarLayout),
      m_barLayout2(new FOPChartBarLayout),
      m_axisX(new FOPChartAxis(this, 0, 1)),
      m_axisY(new FOPChartAxis(this, 1, 2)),
      m_axisZ(new FOPChartAxis(this, 2, 3)),
      m_axisX2(new FOPChartAxis(this, 0, 5)),
      m_axisY2(new FOPChartAxis(this, 1, 4))
{
    m_axisY->SetPartnerAxisId(4);
    m_axisY2->SetPartnerAxisId(2);
    m_barLayout->Bind(this, m_axisY);
    m_barLayout2->Bind(this, m_axisY2);
    m_axisY2->SetVisible(FALSE);
    m_axisY2->SetLabelsVisible(FALSE);
    m_axisX2->SetVisible(FALSE);
    m_axisX2->SetLabelsVisible(FALSE);

    // Copies the plain settings and the bar layout settings. Chart kind, axes and data are not
    // part of it and follow below.
    CopyOwnMembers(other);
    m_chartKind = other.m_chartKind;
    m_prevChartKind = other.m_prevChartKind;
    // A pie narrowed after its change of kind is not narrowed again in the copy.
    m_kindChanged = other.m_kindChanged;
    // The stored axis settings; the rest of each axis comes from the next rebuild.
    const FOPChartAxis* sources[3] = {other.m_axisX, other.m_axisY, other.m_axisZ};
    FOPChartAxis* targets[3] = {m_axisX, m_axisY, m_axisZ};
    for (int i = 0; i < 3; ++i) {
        targets[i]->SetVisible(sources[i]->IsVisible());
        targets[i]->SetLabelsVisible(sources[i]->IsLabelsVisible());
    }
    // The copy holds its own data, with a share of its own like every holder.
    if (other.m_pChartData) {
        m_pChartData = new CFOPChartData(*other.m_pChartData);
        // This share is the one the destructor gives up through ReleaseData.
        ++m_pChartData->ShareCount;
    }
}

// Axes and layouts are deleted outright, the data through its share count, since another holder
// may still be using it.
CFOPChartShape::~CFOPChartShape()
{
    delete m_axisX;
    delete m_axisY;
    delete m_axisZ;
    delete m_axisX2;
    delete m_axisY2;
    delete m_barLayout;
    delete m_barLayout2;
    ReleaseData(m_pChartData);
}

// Runs the copy constructor, so the new chart has its own axes, layouts and data object.
CFODrawShape* CFOPChartShape::Copy() const { return new CFOPChartShape(*this); }

// Empties the list first, so a repeated call restores the table instead of adding twelve more
// entries.
void CFOPChartShape::InitDefaultColors()
{
    m_colors.RemoveAll();
    for (COLORREF cr : kDefaultColors)
        m_colors.Add(cr);
}

// A new setting has to be added here by hand, or copies will lose it without any message from the
// compiler.
void CFOPChartShape::CopyOwnMembers(const CFOPChartShape& s)
{
    m_barLayout->CopySettingsFrom(*s.m_barLayout);
    m_barLayout2->CopySettingsFrom(*s.m_barLayout2);
    m_xyOptions = s.m_xyOptions;
    m_barFillPercent = s.m_barFillPercent;
    m_lineSeriesCount = s.m_lineSeriesCount;
    m_barOptions = s.m_barOptions;
    m_plotRect = s.m_plotRect;
    m_refSize = s.m_refSize;
    // The assignment below replaces the whole reserved block. This item is set aside first and put
    // back afterwards, so the target keeps its own nine words; the local array must match the
    // member in size.
    WORD item6[9];
    std::memcpy(item6, m_reserved.item6, sizeof(item6));
    m_reserved = s.m_reserved;
    std::memcpy(m_reserved.item6, item6, sizeof(item6));
    m_showLegend = s.m_showLegend;
    m_curveDegree = s.m_curveDegree;
    m_curveSteps = s.m_curveSteps;
    m_radarTickGap = s.m_radarTickGap;
    m_explode = s.m_explode;
    for (int i = 0; i < 5; ++i) {
        m_titleShown[i] = s.m_titleShown[i];
        m_titles[i] = s.m_titles[i];
    }
    m_valueMajorGrid = s.m_valueMajorGrid;
    m_valueMinorGrid = s.m_valueMinorGrid;
    m_categoryMajorGrid = s.m_categoryMajorGrid;
    m_categoryMinorGrid = s.m_categoryMinorGrid;
    m_showValueLabels = s.m_showValueLabels;
    m_valueLabelPattern = s.m_valueLabelPattern;
    m_holePercent = s.m_holePercent;
    m_markerSize = s.m_markerSize;
    m_markerType = s.m_markerType;
    m_plotByColumns = s.m_plotByColumns;
    m_rebuildLocked = s.m_rebuildLocked;
    m_needsRebuild = s.m_needsRebuild;
    m_initialized = s.m_initialized;
    m_fitAxisLabels = s.m_fitAxisLabels;
    m_labelExtent[0] = s.m_labelExtent[0];
    m_labelExtent[1] = s.m_labelExtent[1];
    m_titlePos = s.m_titlePos;
    m_subtitlePos = s.m_subtitlePos;
    m_savedPlotRect = s.m_savedPlotRect;
    m_legendPos = s.m_legendPos;
    m_xTitlePos = s.m_xTitlePos;
    m_yTitlePos = s.m_yTitlePos;
    m_xTitleAnchor = s.m_xTitleAnchor;
    m_yTitleAnchor = s.m_yTitleAnchor;
    m_useStoredLayout = s.m_useStoredLayout;
    m_legendReservesSpace = s.m_legendReservesSpace;
    m_xTitleTakesRoom = s.m_xTitleTakesRoom;
    m_yTitleTakesRoom = s.m_yTitleTakesRoom;
    m_savedPlotRectValid = s.m_savedPlotRectValid;
    m_titlePosSet = s.m_titlePosSet;
    m_subtitlePosSet = s.m_subtitlePosSet;
    m_legendPosSet = s.m_legendPosSet;
    m_xTitlePosSet = s.m_xTitlePosSet;
    m_yTitlePosSet = s.m_yTitlePosSet;
    // Replaces the contents, so the copy takes over the source's number of colours too.
    m_colors.Copy(s.m_colors);
}

// The inherited values come first and the chart's own entry is appended, with FALSE as its initial
// value.
void CFOPChartShape::InitCustomValues()
{
    CFOCompositeShape::InitCustomValues();
    FOPPropertyValue value;
    value.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{kBindToSourcePropId, value});
}

// Empty on purpose of the override: the chart draws no shadow through this call.
void CFOPChartShape::OnDrawShadow(CDC*) {}

// A style index leaves the chart's settings untouched.
void CFOPChartShape::ApplyStyleIndex(int) {}

void CFOPChartShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    // The chart's frame and its ports, not the outlines of the parts it builds.
    if (GetPortCount() > 0) {
        // Names the ports shape's version directly, which passes over the one of the composite
        // shape.
        CFODrawPortsShape::DrawTrackPolygon(pDC);
        return;
    }
    // Without ports the outline comes from the track points; an empty list draws nothing.
    if (m_nTrackPointCount > 0 && !m_trackPoints.empty())
        pDC->Polyline(m_trackPoints.data(), m_nTrackPointCount);
}

// Scans the whole table and puts the smallest and largest value on the Y axis. Without data, or
// with no rows or no series, the range stays as it was.
void CFOPChartShape::SetValueAxisRangeFromData()
{
    if (!m_pChartData)
        return;
    const int nCategories = GetCategoryCount();
    const int nSeries = GetSeriesCount();
    bool bFirst = true;
    for (int c = 0; c < nCategories; ++c)
        for (int s = 0; s < nSeries; ++s) {
            const double d = GetValue(c, s, FALSE);
            // The first value sets both ends. Starting from 0 would be wrong for data on one side
            // of zero: -5 and -2 must give -5 to -2, not -5 to 0.
            if (bFirst) {
                m_axisY->m_min = m_axisY->m_max = d;
                bFirst = false;
            } else {
                m_axisY->m_min = std::min(m_axisY->m_min, d);
                m_axisY->m_max = std::max(m_axisY->m_max, d);
            }
        }
}

void CFOPChartShape::Serialize(CArchive& ar)
{
    // The inherited part comes first in both directions; the chart's fields follow directly behind
    // it.
    CFOCompositeShape::Serialize(ar);
    Reserved& r = m_reserved;
    if (ar.IsStoring()) {
        // Tells the reader whether a data block follows. Without data the flag is 0 and the next
        // field comes at once.
        PutWord(ar, m_pChartData ? 1 : 0);
        if (m_pChartData)
            m_pChartData->Serialize(ar);
        ar << r.dwItem3;
        ar.Write(r.item4, sizeof(r.item4));
        PutWord(ar, m_chartKind);
        for (WORD w : r.item6)
            ar << w;
        // A fixed table; the reader steps over these twelve values, and m_colors itself is not
        // written.
        for (DWORD dw : kStoredColorTable)
            ar << dw;
        PutDWord(ar, 10);
        PutDWord(ar, 0);
        PutDWord(ar, m_radarTickGap);
        PutRect(ar, m_plotRect);
        ar << r.dwItem11;
        // The count goes first, in 16 bits, and the entries follow with four bytes each.
        PutWord(ar, static_cast<int>(m_explode.size()));
        for (int n : m_explode)
            PutDWord(ar, n);
        for (WORD w : r.item13)
            ar << w;
        for (int i = 0; i < 5; ++i) {
            PutDWord(ar, m_titleShown[i]);
            ar << m_titles[i];
        }
        // Visible flag, two grid flags and label flag; the X axis carries the value grid flags and
        // the Y axis the category ones.
        PutAxisFlags(ar, m_axisX, m_valueMajorGrid, m_valueMinorGrid);
        PutAxisFlags(ar, m_axisY, m_categoryMajorGrid, m_categoryMinorGrid);
        PutAxisFlags(ar, m_axisZ, static_cast<int>(r.item17[0]), static_cast<int>(r.item17[1]));
        ar << r.wItem18;
        ar << r.dwItem19;
        PutDWord(ar, m_plotByColumns);
        ar.Write(r.item21, sizeof(r.item21));
        PutDWord(ar, 16);
        // Four strings are written even without data, so the number of fields does not depend on
        // it.
        for (int i = 0; i < 4; ++i)
            ar << (m_pChartData ? m_pChartData->ExtraTexts[i] : CString());
        ar << r.dItem24;
        ar << r.dwItem25;
        PutDWord(ar, 1);
        for (double d : r.item27)
            ar << d;
        PutDWord(ar, m_curveDegree);
        PutDWord(ar, m_curveSteps);
        PutDWord(ar, m_showLegend);
        ar << r.dItem30;
        ar << r.dwItem31;
        PutDWord(ar, m_refSize.cx);
        PutDWord(ar, m_refSize.cy);
        PutWord(ar, m_fitAxisLabels);
        for (WORD w : r.item33)
            ar << w;
        PutDWord(ar, m_labelExtent[0]);
        PutDWord(ar, m_labelExtent[1]);
        PutPoint(ar, m_titlePos);
        PutPoint(ar, m_subtitlePos);
        PutRect(ar, m_savedPlotRect);
        PutPoint(ar, m_legendPos);
        PutPoint(ar, m_xTitlePos);
        PutPoint(ar, m_yTitlePos);
        PutPoint(ar, r.ptItem37);
        PutWord(ar, m_useStoredLayout);
        PutWord(ar, m_legendReservesSpace);
        ar << r.item38[0] << r.item38[1];
        PutWord(ar, m_xTitleTakesRoom);
        PutWord(ar, m_yTitleTakesRoom);
        ar << r.item38[2];
        ar << r.item39[0] << r.item39[1];
        PutDWord(ar, m_titlePosSet);
        PutDWord(ar, m_subtitlePosSet);
        PutDWord(ar, m_legendPosSet);
        PutDWord(ar, m_xTitlePosSet);
        PutDWord(ar, m_yTitlePosSet);
        PutWord(ar, m_xTitleAnchor);
        PutWord(ar, m_yTitleAnchor);
        ar << r.wItem41;
        PutWord(ar, m_barFillPercent);
        PutDWord(ar, m_barOptions);
        PutDWord(ar, m_lineSeriesCount);
        for (LONG n : r.item45)
            ar << n;
        PutDWord(ar, -1);
        PutDWord(ar, m_barLayout->m_gapWidthPercent);
        PutDWord(ar, m_barLayout->m_overlapPercent);
        PutDWord(ar, m_barLayout2->m_gapWidthPercent);
        PutDWord(ar, m_barLayout2->m_overlapPercent);
        PutDWord(ar, m_savedPlotRectValid);
        // Saving ends here; what follows is the loading half, in the same order.
        return;
    }

    // 1-2: the data object.
    ReleaseData(m_pChartData);
    const int nDataFlag = GetWord(ar);
    // Loading accepts 1 to 3, although saving writes just 0 or 1. With another flag no data block
    // is read, and default data is made further down.
    if (nDataFlag >= 1 && nDataFlag <= 3) {
        m_pChartData = new CFOPChartData(nDataFlag == 3 ? 3 : 1);
        ++m_pChartData->ShareCount;
        m_pChartData->Serialize(ar);
    }
    // 3-4.
    ar >> r.dwItem3;
    ar.EnsureRead(r.item4, sizeof(r.item4));
    SetValueAxisRangeFromData();
    // 5-11.
    m_chartKind = GetWord(ar);
    for (WORD& w : r.item6)
        ar >> w;
    // Read and dropped to stay in step with the writer, which puts its fixed table here.
    for (int i = 0; i < 12; ++i)
        GetDWord(ar);
    GetDWord(ar);
    GetDWord(ar);
    GetDWord(ar);
    m_plotRect = GetRect(ar);
    ar >> r.dwItem11;
    // 12: explode values, cleared for a plain pie.
    WORD nExplode = 0;
    ar >> nExplode;
    // The count comes from the stream, so it is checked at four bytes per entry before the list is
    // sized by it: 65535 entries would need 262140 bytes.
    ar.CheckRemaining(nExplode, 4);
    m_explode.assign(nExplode, 0);
    for (int& n : m_explode) {
        // The value is read even for kind 12, where it is then replaced by 0; skipping the read
        // would shift the fields that follow. The kind must have been read by now.
        const int nStored = GetDWord(ar);
        n = m_chartKind == 12 ? 0 : nStored;
    }
    // 13-14.
    for (WORD& w : r.item13)
        ar >> w;
    for (int i = 0; i < 5; ++i) {
        m_titleShown[i] = GetDWord(ar);
        ar >> m_titles[i];
    }
    // 15-17: axis flags, applied at the end.
    int axisFlags[3][2];
    axisFlags[0][0] = GetDWord(ar);
    m_valueMajorGrid = GetDWord(ar);
    m_valueMinorGrid = GetDWord(ar);
    axisFlags[0][1] = GetDWord(ar);
    axisFlags[1][0] = GetDWord(ar);
    m_categoryMajorGrid = GetDWord(ar);
    m_categoryMinorGrid = GetDWord(ar);
    axisFlags[1][1] = GetDWord(ar);
    axisFlags[2][0] = GetDWord(ar);
    ar >> r.item17[0] >> r.item17[1];
    axisFlags[2][1] = GetDWord(ar);
    // 18-20; the kind stays as stored.
    ar >> r.wItem18;
    ar >> r.dwItem19;
    m_plotByColumns = GetDWord(ar);
    // 21-23.
    ar.EnsureRead(r.item21, sizeof(r.item21));
    GetDWord(ar);
    for (int i = 0; i < 4; ++i) {
        // Read into a local string first, so the four texts leave the stream even if there is no
        // data object to take them.
        CString str;
        ar >> str;
        if (m_pChartData)
            m_pChartData->ExtraTexts[i] = str;
    }
    // 24-31.
    ar >> r.dItem24;
    r.dItem30 = r.dItem24;
    ar >> r.dwItem25;
    GetDWord(ar);
    for (double& d : r.item27)
        ar >> d;
    // Taken as stored; GetCurveDegree and GetCurveSteps limit the values when they are used.
    m_curveDegree = GetDWord(ar);
    m_curveSteps = GetDWord(ar);
    m_showLegend = GetDWord(ar);
    ar >> r.dItem30;
    ar >> r.dwItem31;
    // 32-41: the layout.
    m_refSize.cx = GetDWord(ar);
    m_refSize.cy = GetDWord(ar);
    m_fitAxisLabels = GetWord(ar);
    for (WORD& w : r.item33)
        ar >> w;
    m_labelExtent[0] = GetDWord(ar);
    m_labelExtent[1] = GetDWord(ar);
    m_titlePos = ReadPointOf(ar);
    m_subtitlePos = ReadPointOf(ar);
    m_savedPlotRect = GetRect(ar);
    m_legendPos = ReadPointOf(ar);
    m_xTitlePos = ReadPointOf(ar);
    m_yTitlePos = ReadPointOf(ar);
    r.ptItem37 = ReadPointOf(ar);
    m_useStoredLayout = GetWord(ar);
    m_legendReservesSpace = GetWord(ar);
    ar >> r.item38[0] >> r.item38[1];
    m_xTitleTakesRoom = GetWord(ar);
    m_yTitleTakesRoom = GetWord(ar);
    ar >> r.item38[2];
    ar >> r.item39[0] >> r.item39[1];
    m_titlePosSet = GetDWord(ar);
    m_subtitlePosSet = GetDWord(ar);
    m_legendPosSet = GetDWord(ar);
    m_xTitlePosSet = GetDWord(ar);
    m_yTitlePosSet = GetDWord(ar);
    m_xTitleAnchor = GetWord(ar);
    m_yTitleAnchor = GetWord(ar);
    ar >> r.wItem41;
    // 42-48.
    const int nFill = GetWord(ar);
    // A value outside 1 to 100 is dropped and the current setting stays, so a stored 0 or 150 has
    // no effect.
    if (nFill >= 1 && nFill <= 100)
        m_barFillPercent = nFill;
    m_barOptions = GetDWord(ar);
    const int nLines = GetDWord(ar);
    // Just the kinds 37 and 38 keep a number of line series, and a negative one becomes 0. For
    // other kinds the stored number is read but not used.
    m_lineSeriesCount = (m_chartKind == 37 || m_chartKind == 38) ? std::max(0, nLines) : 0;
    for (LONG& n : r.item45)
        ar >> n;
    GetDWord(ar);
    // Reached without data when the flag at the start announced none.
    if (!m_pChartData)
        CreateDefaultData(FALSE);
    m_barLayout->m_gapWidthPercent = GetDWord(ar);
    m_barLayout->m_overlapPercent = GetDWord(ar);
    m_barLayout2->m_gapWidthPercent = GetDWord(ar);
    m_barLayout2->m_overlapPercent = GetDWord(ar);
    // Decides below whether a pie still has to be narrowed at its next rebuild.
    m_savedPlotRectValid = GetDWord(ar);
    // A stored plot area holds the pie's narrowing after its change of kind already.
    m_kindChanged = m_savedPlotRectValid ? 0 : 1;

    // The second X and Y axes have no flags in the stream and keep their present state.
    FOPChartAxis* axes[3] = {m_axisX, m_axisY, m_axisZ};
    for (int i = 0; i < 3; ++i) {
        axes[i]->SetVisible(axisFlags[i][0]);
        axes[i]->SetLabelsVisible(axisFlags[i][1]);
    }
}
