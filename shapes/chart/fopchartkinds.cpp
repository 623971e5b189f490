// The chart's kinds, its data attachment and orientation, creation and replacement by a chart
// of another kind.
#include "action/foactionhistory.h"
#include "action/foactionmacro.h"
#include "action/foaddremoveaction.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "forms/focharttraits.h"
#include "page/fodatamodel.h"

#include <algorithm>

namespace {

bool InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

bool OneOf(int n, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), n) != ids.end(); }

// Series at or above count - line count are the line series of the combination kinds.
bool IsComboLineSeries(int nSeries, int nSeriesCount, int nLineCount)
{
    // With 5 series and 2 line series the limit is 3, so series 3 and 4 are lines and 0 to 2 are
    // columns.
    return nSeries >= nSeriesCount - nLineCount;
}

}  // namespace

int CFOPChartShape::KindFamily(int nKind)
{
    // The family comes from the traits table, not from the ranges used in this file; SetChartKind
    // compares two of them to see whether the kind has moved to another family.
    FOChartTypeTraits traits;
    traits.Fill(nKind);
    return traits.m_nCategory;
}

BOOL CFOPChartShape::HasMarkers(int nSeries) const
{
    const int k = m_chartKind;
    if (InRange(k, 13, 17) || OneOf(k, {23, 25, 27, 29, 31, 33, 35, 39, 40}))
        return TRUE;
    if (k == 37 || k == 38)
        return IsComboLineSeries(nSeries, GetSeriesCount(), m_lineSeriesCount);
    // In kinds 41 and 42 series 0 is drawn as columns and the others as lines, so markers start at
    // series 1.
    if (k == 41 || k == 42)
        return nSeries != 0;
    return FALSE;
}

BOOL CFOPChartShape::IsLineSeries(int nSeries) const
{
    const int k = m_chartKind;
    if (InRange(k, 0, 2) || InRange(k, 13, 16) || InRange(k, 22, 36) || k == 39 || k == 40)
        return TRUE;
    if (k == 37 || k == 38)
        return GetSeriesCount() > 1 && IsComboLineSeries(nSeries, GetSeriesCount(), m_lineSeriesCount);
    if (k == 41 || k == 42)
        return nSeries != 0;
    return FALSE;
}

BOOL CFOPChartShape::IsColumnSeries(int nSeries) const
{
    const int k = m_chartKind;
    if (InRange(k, 3, 5))
        return TRUE;
    if (k == 37 || k == 38)
        return !IsComboLineSeries(nSeries, GetSeriesCount(), m_lineSeriesCount);
    if (k == 41 || k == 42)
        return nSeries == 0;
    return FALSE;
}

BOOL CFOPChartShape::IsHorizontalBar() const { return InRange(m_chartKind, 6, 8); }

// Kinds 0 to 11 run in threes of plain, stacked and percent-stacked: 3 is plain, 4 stacked, 5
// percent-stacked.
BOOL CFOPChartShape::IsPercentStacked() const { return OneOf(m_chartKind, {2, 5, 8, 11}); }

// Percent kinds count as stacked too, so code that adds up values needs this one test.
BOOL CFOPChartShape::IsStacked() const
{
    return OneOf(m_chartKind, {1, 4, 7, 10, 15, 24, 25, 38}) || IsPercentStacked();
}

BOOL CFOPChartShape::IsLegendReversed() const { return OneOf(m_chartKind, {1, 2, 4, 5, 7, 8, 10, 11, 38}); }

BOOL CFOPChartShape::IsArea() const { return InRange(m_chartKind, 9, 11); }

BOOL CFOPChartShape::IsPie() const { return IsPieKind(m_chartKind); }

// The kind tests overlap: 32 to 35 are XY and smooth at once, and line kinds as well.
BOOL CFOPChartShape::IsXY() const { return OneOf(m_chartKind, {13, 17, 43}) || InRange(m_chartKind, 32, 36); }

BOOL CFOPChartShape::IsRadar() const { return InRange(m_chartKind, 22, 27); }

BOOL CFOPChartShape::IsSmooth() const { return InRange(m_chartKind, 28, 35); }

BOOL CFOPChartShape::HasValueAxes() const { return m_chartKind != 12 && !InRange(m_chartKind, 18, 21); }

BOOL CFOPChartShape::SetChartKind(int nKind)
{
    // Kind 43 is set with none of the steps below: previous kind, line count and explode entries
    // stay as they are. FALSE therefore does not tell that the kind is unchanged.
    if (nKind == 43) {
        m_chartKind = 43;
        return FALSE;
    }
    if (nKind == m_chartKind)
        return FALSE;
    const int nOld = m_chartKind;
    m_kindChanged = 1;
    m_prevChartKind = nOld;
    // One series is tested before and after the change. Series 1 is preferred because it shows the
    // line part of kinds 41 and 42: going from 3 to 41 with 4 series, it turns from column to
    // line, while series 0 would stay a column.
    const int nProbe = (GetSeriesCount() > 1 && nOld != 37) ? 1 : 0;
    // The old answer must be taken before m_chartKind is overwritten, since IsLineSeries reads
    // that member.
    const BOOL bLineBefore = IsLineSeries(nProbe);
    const BOOL bPieBefore = IsPieKind(nOld);
    m_chartKind = nKind;
    const BOOL bLineAfter = IsLineSeries(nProbe);
    // Default data is attached after the kind is set, because attaching sizes the explode array by
    // the current kind.
    if (!m_pChartData)
        CreateDefaultData(TRUE);
    // Coming from a pie, the array may still have one entry per slice; a line kind wants one per
    // series.
    if (bLineAfter != bLineBefore && bLineAfter && bPieBefore)
        ResizeExplodeArray();
    // A pie has one entry per slice, whatever kind it was before.
    if (IsPieKind(nKind))
        ResizeExplodeArray();
    // A new category of kind needs a new plot setup.
    if (KindFamily(nOld) != KindFamily(nKind))
        SetUseStoredLayout(FALSE);
    SetUseStoredLayout(TRUE);
    // The previous kind differs from the current one just while the change is under way.
    m_prevChartKind = nKind;
    // The line count survives a change between 37 and 38; other kinds clear it, and a combination
    // kind entered without one gets a single line series.
    if (nKind != 37 && nKind != 38)
        SetLineSeriesCount(0, FALSE);
    else if (m_lineSeriesCount == 0)
        SetLineSeriesCount(1, FALSE);
    return TRUE;
}

void CFOPChartShape::SetLineSeriesCount(int nCount, BOOL bAdjustKind)
{
    // Count and kind move together here: 2 line series turn kind 4 into 38, and 0 turns it back
    // into 4. Kind 5 has no combination counterpart and keeps its number.
    if (bAdjustKind && OneOf(m_chartKind, {3, 4, 5, 37, 38})) {
        if (nCount > 0) {
            m_lineSeriesCount = nCount;
            if (m_chartKind == 3)
                m_chartKind = 37;
            else if (m_chartKind == 4)
                m_chartKind = 38;
        } else {
            m_lineSeriesCount = 0;
            if (m_chartKind == 37)
                m_chartKind = 3;
            else if (m_chartKind == 38)
                m_chartKind = 4;
        }
        return;
    }
    m_lineSeriesCount = std::max(0, nCount);
}

void CFOPChartShape::ResizeExplodeArray()
{
    const int nSeries = GetSeriesCount();
    const int nCategories = GetCategoryCount();
    // A pie needs an entry per slice: 1 series of 4 categories gives 4 entries, while a column
    // chart of 3 series by 4 categories gets 3. Entries that still fit keep their value and new
    // ones start at 0.
    const int nWanted = (IsPie() && nSeries < nCategories) ? nCategories : nSeries;
    if (nWanted != static_cast<int>(m_explode.size()))
        m_explode.resize(static_cast<std::size_t>(std::max(0, nWanted)), 0);
}

BOOL CFOPChartShape::SetChartData(CFOPChartData* pData, BOOL bTakeTitles, BOOL bNoRebuild)
{
    if (pData == m_pChartData)
        return FALSE;
    AttachChartData(pData, bTakeTitles);
    if (!bNoRebuild)
        RebuildParts(0, 0);
    return TRUE;
}

void CFOPChartShape::AttachChartData(CFOPChartData* pData, BOOL bTakeTitles)
{
    if (pData == m_pChartData)
        return;
    // Noted before the pointer changes, because first-time data brings its titles even when the
    // caller did not ask for them.
    const BOOL bHadData = m_pChartData != nullptr;
    // The chart gives up its share of the old data, which is deleted with the last one; a caller
    // must not go on using it without a share of its own.
    if (m_pChartData && m_pChartData->ReleaseShare())
        delete m_pChartData;
    m_pChartData = pData;
    // Null detaches the data and leaves titles and explode entries as they were.
    if (!pData)
        return;
    ++pData->ShareCount;
    if (!bHadData || bTakeTitles)
        for (int i = 0; i < 5; ++i)
            m_titles[i] = pData->TitleTexts[i];
    ResizeExplodeArray();
}

void CFOPChartShape::CreateDefaultData(BOOL bTakeTitles)
{
    if (m_pChartData)
        return;
    AttachChartData(FOCreateDefaultChartData(), bTakeTitles);
}

void CFOPChartShape::CopySettingsFrom(const CFOPChartShape& source)
{
    if (&source == this)
        return;
    CopyOwnMembers(source);
}

void CFOPChartShape::SetBarFillPercent(int nPercent)
{
    // A value outside 1 to 100 is ignored rather than clamped, so 150 keeps the former setting.
    if (nPercent >= 1 && nPercent <= 100)
        m_barFillPercent = nPercent;
}

BOOL CFOPChartShape::IsPlotByColumns() const
{
    const bool bDoughnut = m_chartKind == 18 || m_chartKind == 19;
    // Kinds 18 and 19 read the flag the other way round: 1 means by columns for kind 3 but not for
    // kind 18. A change of kind can thus exchange the series and category counts.
    return (m_plotByColumns == 1 && !bDoughnut) || (m_plotByColumns == 0 && bDoughnut);
}

int CFOPChartShape::GetCategoryCount() const
{
    if (!m_pChartData)
        return 0;
    return IsPlotByColumns() ? m_pChartData->CategoryCount : m_pChartData->SeriesCount;
}

int CFOPChartShape::GetSeriesCount() const
{
    if (!m_pChartData)
        return 0;
    return IsPlotByColumns() ? m_pChartData->SeriesCount : m_pChartData->CategoryCount;
}

double CFOPChartShape::GetValue(int nCategory, int nSeries, BOOL bPercent) const
{
    if (!m_pChartData)
        return CFOPChartData::kEmptyValue;
    const BOOL bByColumns = IsPlotByColumns();
    const int s = bByColumns ? nSeries : nCategory;
    const int c = bByColumns ? nCategory : nSeries;
    const double d = m_pChartData->GetValue(s, c);
    if (!bPercent || d == CFOPChartData::kEmptyValue)
        return d;
    // The share is taken within the chart's category in both orientations; when plotted by rows
    // that category is a stored series, hence TRUE. In the default data by columns, 9.1 of 9.1,
    // 3.2 and 4.54 is about 54 percent.
    return m_pChartData->GetPercent(s, c, bByColumns ? FALSE : TRUE);
}

CString CFOPChartShape::GetCategoryLabel(int nIndex) const
{
    if (!m_pChartData)
        return m_titles[0];
    return IsPlotByColumns() ? m_pChartData->GetCategoryName(nIndex) : m_pChartData->GetSeriesName(nIndex);
}

CString CFOPChartShape::GetSeriesLabel(int nIndex) const
{
    if (!m_pChartData)
        return m_titles[0];
    return IsPlotByColumns() ? m_pChartData->GetSeriesName(nIndex) : m_pChartData->GetCategoryName(nIndex);
}

void CFOPChartShape::CreateChart(CFOPChartData* pData, int nKind, const CRect& rect, BOOL bTakeTitles,
                                 const CString& strCaption)
{
    CFOCompositeShape::Create(rect, strCaption);
    // Data goes in before the kind, so that SetChartKind finds it and makes no default data.
    AttachChartData(pData, bTakeTitles);
    SetChartKind(nKind);
    RebuildParts(0, 0);
    UpdateBounds();
    SetPosition(rect);
}

void CFOPChartShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOCompositeShape::Create(rect, strCaption);
    SetChartKind(3);
    RebuildParts(0, 0);
    UpdateBounds();
    SetPosition(rect);
}

BOOL CFOPChartShape::ReplaceWithKind(int nKind)
{
    const CRect rc = GetBoundRect();
    auto* pModel = dynamic_cast<CFODataModel*>(GetModel());
    if (!pModel)
        return TRUE;
    auto* pMacro = new CFODirectActionMacro(pModel);
    // The new chart attaches the same data object and raises its ShareCount, so both charts can
    // exist side by side while the exchange is in the history.
    auto* pChart = new CFOPChartShape;
    pChart->AddRef();
    // The new chart takes this one's settings first and then changes its kind as this one
    // would (line series, slices, layout of another family), so that its parts show both.
    pChart->CreateChart(m_pChartData, m_chartKind, rc, FALSE, CString());
    pChart->CopySettingsFrom(*this);
    pChart->SetChartKind(nKind);
    pChart->RebuildParts(0, 0);
    pChart->UpdateBounds();
    pChart->SetPosition(rc);
    pMacro->AddAction(new CFOAddCompAction(pModel, pChart));
    pMacro->AddAction(new CFORemoveCompAction(pModel, this));
    pMacro->SetExtentFlag(TRUE);
    pMacro->SetDeselectFlag(TRUE);
    pMacro->SetRedrawAll(TRUE);
    // Adding and removing form one macro, so they are done as one step. A macro the history
    // refuses still belongs to this method and is deleted here.
    if (!pModel->GetHistory().DoAction(pMacro))
        delete pMacro;
    pChart->Release();
    return TRUE;
}
