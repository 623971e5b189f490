// The column, bar and column-line plots.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartclip.h"
#include "chart/fopchartshape.h"
#include "geom/fogeom.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cfloat>
#include <vector>

using namespace fopchart;

// The shape leaves with one reference, which AddPart later hands to the series list. The category
// and series numbers have no effect here.
CFODrawShape* CFOPChartShape::CreateBarRect(const CRect& rect, int, int)
{
    CFODrawShape* pRect = FONewShapeByClassName("CFORectShape", rect, CString());
    pRect->AddRef();
    RemovePortsOf(pRect);
    return pRect;
}

// Runs category by category, and series by series within each, because the layouts only step
// forward. What a series must remember from one category to the next is therefore kept in
// SeriesState.
CFOCompositeShape* CFOPChartShape::BuildBarChart(const CRect& rect)
{
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    CRect rc = rect;
    const BOOL bStacked = IsStacked();
    BuildAxes(rc, pPlotList, TRUE, bStacked ? 1 : 0);
    const CRect rcMarkers(rc.left, rc.top - 1, rc.right + 1, rc.bottom);

    const int n = GetCategoryCount();
    const int m = GetSeriesCount();
    const BOOL bPercent = IsPercentStacked();
    const int k = m_chartKind;
    const BOOL bHorizontal = IsHorizontalBar();
    const BOOL bStackedColumns = k == 4 || k == 5 || k == 38;
    const BOOL bSeriesLines = bStackedColumns && (m_barOptions & 8);

    // Bars per slot, first for m_barLayout, then for m_barLayout2. Stacked series share one bar;
    // otherwise each series drawn as a bar counts on its own axis, so three columns with one on
    // axis 4 give {2, 1}. A layout without bars still gets 1, as line series on its axis read
    // their slot centre from it.
    int nBars[2] = {1, 1};
    if (!bStacked) {
        nBars[0] = nBars[1] = 0;
        for (int s = 0; s < m; ++s)
            if (bHorizontal || IsColumnSeries(s))
                ++nBars[GetSeriesAxisId(s) == 4 ? 1 : 0];
        for (int& nCount : nBars)
            nCount = std::max(nCount, 1);
    }
    m_barLayout->Layout(rc, n, nBars[0]);
    m_barLayout2->Layout(rc, n, nBars[1]);

    struct SeriesState {
        CFOCompositeShape* pGroup = nullptr;
        bool bHasPrev = false;
        POINT prev{0, 0};
        // The right corner of the series' last bar, for its series line.
        bool bHasCorner = false;
        POINT corner{0, 0};
    };
    std::vector<SeriesState> series(static_cast<std::size_t>(std::max(0, m)));

    for (int c = 0; c < n; ++c) {
        for (int s = 0; s < m; ++s) {
            SeriesState& st = series[static_cast<std::size_t>(s)];
            FOPChartAxis* pAxis = GetAxis(GetSeriesAxisId(s));
            FOPChartBarLayout* pLayout = GetSeriesAxisId(s) == 4 ? m_barLayout2 : m_barLayout;
            const BOOL bLine = IsLineSeries(s);
            // Both value axes start a new stack at the first series of each category; otherwise
            // bars would pile onto the previous category's sums.
            if (s == 0)
                for (FOPChartAxis* pY : {m_axisY, m_axisY2})
                    pY->m_negSum = pY->m_posSum = 0.0;
            if (c == 0)
                st.pGroup = AppendSeriesGroups(*this, pPlotList);
            CFOCompList* pSeriesList = st.pGroup->GetChildren();
            const double v = GetValue(c, s, bPercent);
            // DBL_MIN marks an empty value, and a logarithmic scale has no place for zero or less.
            const bool bUsable = v != DBL_MIN && (!pAxis->m_logScale || v > 0.0);
            const COLORREF color = GetSeriesColor(s);

            auto lineStep = [&]() {
                const POINT pt{pLayout->GroupCentre(), pAxis->ValueToCoord(v)};
                if (HasMarkers(s) && InClip(rcMarkers, pt))
                    AddPart(pSeriesList, NewPointMarker(*this, pt, s, c));
                if (st.bHasPrev) {
                    const POINT ends[2] = {st.prev, pt};
                    const FOPSimplePolygon segment(ends, nullptr, 2, FALSE);
                    FOPSimpleCompositePolygon clipped;
                    ClipPolyline(segment, rc, clipped);
                    if (clipped.GetCount() > 0)
                        AddPart(pSeriesList, NewSeriesLine(clipped, 1, color));
                }
                // The unclipped point is kept, so the next segment has its true slope even when
                // this point lies outside the plot.
                st.prev = pt;
                st.bHasPrev = true;
            };
            auto addBar = [&](CRect rcBar) {
                if (bStackedColumns) {
                    const int nPercent = GetBarFillPercent();
                    // Narrows the bar about its centre: at 50 percent a bar 40 wide moves its left
                    // edge by 10 and becomes 20 wide. Percentages outside 1 to 99 leave the full
                    // width.
                    if (nPercent >= 1 && nPercent <= 99) {
                        const int w = rcBar.right - rcBar.left;
                        const int nWidth = FORound(w * nPercent * 0.01);
                        rcBar.left = FOAddClamped(rcBar.left, (w - nWidth) / 2);
                        rcBar.right = rcBar.left + nWidth;
                    }
                }
                if (bSeriesLines) {
                    // Comes after the narrowing so that the joins meet the bar as drawn. A
                    // category without a usable value leaves the old corner in place, and the next
                    // join spans the gap.
                    const int y = v >= 0 ? rcBar.top : rcBar.bottom;
                    // A series line starts at the series' first bar.
                    if (st.bHasCorner) {
                        CFODrawShape* pJoin = NewTwoPointLine(st.corner, POINT{rcBar.left, y});
                        pJoin->SetPropInt(P_ID_LINE_WIDTH, 1);
                        pJoin->SetPropColor(P_ID_LINE_COLOR, color);
                        AddPart(pPlotList, pJoin);
                    }
                    st.corner = POINT{rcBar.right, y};
                    st.bHasCorner = true;
                }
                CFODrawShape* pBar = CreateBarRect(rcBar, c, s);
                pBar->SetPropColor(P_ID_BK_COLOR, color);
                AddPart(pSeriesList, pBar);
            };

            // On a horizontal chart a line series falls through and is drawn as a bar, which
            // matches the bar count above.
            if (bLine && !bHorizontal) {
                if (bUsable)
                    lineStep();
                else
                    st.bHasPrev = false;
                if (!bStacked)
                    pLayout->NextSeries();
                continue;
            }
            const int a = pLayout->m_current, b = pLayout->BarEnd();
            if (!bStacked) {
                if (bUsable) {
                    // The bar spans from the crossing to the value: with the crossing at 0, the
                    // value 5 gives upper 5 and lower 0, while -5 gives upper 0 and lower -5.
                    const int nUpper = pAxis->ClampedCoordUpper(v, TRUE);
                    const int nLower = pAxis->ClampedCoordLower(v, TRUE);
                    addBar(bHorizontal ? CRect(nLower, a, nUpper, b) : CRect(a, nUpper, b, nLower));
                }
                pLayout->NextSeries();
            } else if (bUsable) {
                int nOld = 0, nNew = 0;
                // Sums are kept by sign, so 3, -2 and 4 give pieces 0 to 3, 0 to -2 and 3 to 7.
                // NextSeries is not called here, which keeps the whole stack at one position.
                pAxis->StackValue(v, TRUE, nOld, nNew);
                const int lo = std::min(nOld, nNew), hi = std::max(nOld, nNew);
                addBar(bHorizontal ? CRect(lo, a, hi, b) : CRect(a, lo, b, hi));
            }
        }
        m_barLayout->NextCategory();
        m_barLayout2->NextCategory();
    }
    pGroup->UpdateBounds();
    return pGroup;
}
