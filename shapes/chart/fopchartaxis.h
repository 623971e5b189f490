#pragma once
// One axis of a chart shape, and the bar layout bound to a value axis: their settings and the
// state the chart's rebuild reads and writes.
#include "afxtypes.h"
#include "geometry.h"

#include <vector>

class CFOPChartShape;
class CFOCompList;
class CFOCompositeShape;

class FOPChartAxis {
public:
    // nOrientation: 0 horizontal, 1 vertical, 2 depth; nAxisId 1 to 5.
    FOPChartAxis(CFOPChartShape* pChart, int nOrientation, int nAxisId);
    virtual ~FOPChartAxis() = default;
    FOPChartAxis(const FOPChartAxis&) = delete;
    FOPChartAxis& operator=(const FOPChartAxis&) = delete;

    // Where labels are anchored, from the axis line and the label side.
    virtual void UpdateLabelBase() {}

    // The axis line runs vertically (orientation and the chart's swapped direction).
    BOOL IsVertical() const { return (m_orientation == 1 && !m_swapped) || (m_orientation == 0 && m_swapped); }
    BOOL IsVisible() const { return m_visible; }
    void SetVisible(BOOL bVisible) { m_visible = bVisible ? 1 : 0; }
    BOOL IsLabelsVisible() const { return m_labelsVisible; }
    void SetLabelsVisible(BOOL bVisible) { m_labelsVisible = bVisible ? 1 : 0; }
    int GetAxisId() const { return m_axisId; }
    int GetOrientation() const { return m_orientation; }
    int GetPartnerAxisId() const { return m_partnerAxisId; }
    void SetPartnerAxisId(int nId) { m_partnerAxisId = nId; }
    CFOPChartShape* GetChart() const { return m_chart; }

    // Members in declaration order.
    int m_hasFixedPosition = 0;
    int m_fixedPosition = -1;
    int m_isCategoryAxis = 0;
    int m_valuesOnTicks = 0;
    int m_partnerAxisId = 0;
    int m_rangeBorrowed = 0;
    int m_percentByCategory = 1;
    int m_visible = 1;
    std::vector<double> m_totals;
    int m_totalsComputed = 0;
    std::vector<double> m_stackSums;
    int m_stackSumsAllocated = 0;
    int m_axisId;
    int m_labelsVisible = 1;
    CFOCompList* m_labelList = nullptr;
    CFOCompositeShape* m_group = nullptr;
    CFOCompList* m_majorGridList = nullptr;
    CFOCompList* m_minorGridList = nullptr;
    int m_majorTickStyle = 1;
    int m_minorTickStyle = 0;
    int m_majorTickLength = 150;
    int m_minorTickLength = 100;
    int m_lineCoord = 0;
    int m_labelBase = 0;
    int m_oppositeSide = 0;
    CSize m_labelSize{0, 0};
    int m_stackMode = 0;
    int m_orientation;
    int m_swapped = 0;
    int m_radial = 0;
    CRect m_plotRect{0, 0, 0, 0};
    CRect m_axisRect{0, 0, 0, 0};
    int m_percent = 0;
    CFOPChartShape* m_chart;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_majorUnit = 0.0;
    double m_minorUnit = 0.0;
    double m_crossAt = 0.0;
    double m_negSum = 0.0;
    double m_posSum = 0.0;
    int m_autoMin = 1;
    int m_autoMax = 1;
    int m_autoCross = 1;
    int m_autoMajor = 1;
    int m_autoMinor = 1;
    int m_logScale = 0;
};

// Divides a plot's length into category slots and places each series' bar in them.
class FOPChartBarLayout {
public:
    FOPChartBarLayout() = default;
    virtual ~FOPChartBarLayout() = default;
    FOPChartBarLayout(const FOPChartBarLayout&) = delete;
    FOPChartBarLayout& operator=(const FOPChartBarLayout&) = delete;

    // The chart and value axis the layout belongs to; the two percentages stay.
    void Bind(CFOPChartShape* pChart, FOPChartAxis* pAxis)
    {
        m_chart = pChart;
        m_axis = pAxis;
    }
    void SetGapWidth(int nPercent) { m_gapWidthPercent = nPercent; }
    void SetOverlap(int nPercent) { m_overlapPercent = nPercent; }
    // The percentages and the last computed values of another layout; the binding stays.
    void CopySettingsFrom(const FOPChartBarLayout& other);

    FOPChartAxis* m_axis = nullptr;
    CFOPChartShape* m_chart = nullptr;
    int m_overlapPercent = 0;
    int m_gapWidthPercent = 100;
    int m_seriesStep = 0;
    int m_groupGap = 0;
    int m_slotWidth = 0;
    int m_barWidth = 0;
    int m_current = 0;
    int m_groupStart = 0;
};
