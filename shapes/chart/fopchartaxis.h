#pragma once
// One axis of a chart shape, and the bar layout bound to a value axis: their settings and the
// state the chart's rebuild reads and writes.
#include "afxtypes.h"
#include "geometry.h"

#include <vector>

class CFOPChartShape;
class CFOCompList;
class CFOCompositeShape;
class CFODrawShape;
class CString;

class FOPChartAxis {
public:
    // nOrientation: 0 horizontal, 1 vertical, 2 depth; nAxisId 1 to 5.
    FOPChartAxis(CFOPChartShape* pChart, int nOrientation, int nAxisId);
    virtual ~FOPChartAxis() = default;
    FOPChartAxis(const FOPChartAxis&) = delete;
    FOPChartAxis& operator=(const FOPChartAxis&) = delete;

    // Scale values 0, every auto flag set (no automatic crossing on a vertical axis), linear,
    // visible with labels, tick lengths toward the label side.
    void Reset();
    // A new layout: both rectangles, the flags; fixed position, borrowed range, totals, stack
    // sums and child lists cleared; labels stay only on a visible axis.
    void SetLayout(const CRect& rect, BOOL bSwapped, int nStackMode, BOOL bPercent, BOOL bRadial,
                   BOOL bPercentByCategory);
    // The rectangle mapped into; the line goes to its near (far) side. TRUE when it changed.
    BOOL SetAxisRect(const CRect& rect);
    // -1 the near edge, -2 the far edge, else the coordinate itself.
    void SetLinePosition(int nCoord);
    // Where labels are anchored, from the axis line and the label side.
    virtual void UpdateLabelBase();

    // Along the axis, both edges counted; half the plot height for a radius.
    int Length() const;
    // The range of the series measured on the axis; FALSE when none is.
    BOOL ComputeDataRange() { return ComputeDataRangeOf(m_axisId); }
    BOOL ComputeDataRangeOf(int nAxisId);
    void ComputeRange();
    // Range, units and crossing; all 0 for an axis without values.
    void ComputeScale();

    int ValueToCoord(double dValue) const;
    // The larger (smaller) of the value and the crossing, stopped at the far (near) edge.
    int ClampedCoordUpper(double dValue, BOOL bClamp) const;
    int ClampedCoordLower(double dValue, BOOL bClamp) const;
    // Adds the value to the running sum of its sign; the coordinates of the old and new sum.
    void StackValue(double dValue, BOOL bClamp, int& nOldCoord, int& nNewCoord);
    double AccumulateStack(double dValue, int nCategory, int nCount);
    // 0 at the minimum, 1 at the maximum; the empty marker for an empty value.
    double NormalizedPosition(double dValue) const;
    double StepCount() const;
    int StepLength() const;
    // The value's share of its category (series) total; the empty marker for a total of 0.
    double PercentOf(double dValue, int nCategory, int nSeries);
    // The partner's scale where this axis borrowed its range and computes the value.
    void CopyRangeFrom(const FOPChartAxis& other);

    // The axis group appended to the list, with the axis line.
    void CreateGroup(CFOCompList* pList);
    void BuildAxisLine();
    void PlaceAt(int nCoord, BOOL bUseLine, BOOL bDrawCross);
    void SetMajorGridList(CFOCompList* pList) { m_majorGridList = pList; }
    void SetMinorGridList(CFOCompList* pList) { m_minorGridList = pList; }
    // A line across the axis rectangle at the coordinate.
    void CrossLine(int nCoord, POINT pts[2]) const;
    void MeasureLabels();
    void ReserveLabelSpace(CRect& rcPlot, const CRect& rcFrame);
    void ShrinkForTicks(CRect& rect) const;
    // Grid lines, tick marks and labels along the scale.
    void BuildTicks();
    BOOL CrossInRange() const { return m_min <= m_crossAt && m_crossAt <= m_max; }
    static CFODrawShape* FindChildByCode(CFOCompList* pList, int nCode);
    // "%.f", or "%.2f%%" with bPercent, in the C locale; nDecimals places without bPercent.
    static CString FormatValue(double dValue, BOOL bPercent, int nDecimals = 0);
    // The places a step of the unit needs to show it: 0 for a whole unit, 2 for 1.25, at most 6.
    static int UnitDecimals(double dUnit);
    // A value label of this scale: a major unit with a fraction shows the places it needs, so
    // the labels of a scale from 0.2 to 0.7 by 0.1 differ.
    CString LabelText(double dValue) const;
    // The largest extent of the labels of min, max and a value between, along the axis.
    int MaxValueLabelExtent() const;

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

private:
    void AddTickMark(int nCoord, int nLength, int nStyle);
    void AddValueLabel(double dValue, int nCoord);
    void AddLine(CFOCompList* pList, const POINT& a, const POINT& b);
    BOOL IsSeriesHere(int nSeries, int nAxisId) const;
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
    int GetGapWidth() const { return m_gapWidthPercent; }
    int GetOverlap() const { return m_overlapPercent; }
    // Slot, bar width, gaps and the first bar's position inside the rectangle.
    void Layout(const CRect& rect, int nCategories, int nSeries);
    int GroupCentre() const { return m_groupStart + (m_slotWidth - m_groupGap) / 2; }
    void NextCategory()
    {
        m_groupStart += m_slotWidth;
        m_current = m_groupStart;
    }
    int NextSeries() { return m_current += m_seriesStep; }
    int BarEnd() const { return m_current + m_barWidth; }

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

// A data label: the point it stands at, the value shown (the empty marker for an empty point),
// how it is anchored there, and the shape built for it.
struct FOPChartLabelRecord {
    int x = 0;
    int y = 0;
    double dValue = 0.0;
    // 1: the value formatted "%.f".
    int nContent = 1;
    int nAnchor = 5;
    int bWithKey = 0;
    CFODrawShape* pShape = nullptr;
};

// The data labels of one bar, line or XY build, handed over to per-series label groups at
// the end. No builder records a label, so the hand-over moves nothing.
class FOPChartPointTable {
public:
    using Point = FOPChartLabelRecord;
    FOPChartPointTable(int nCategories, int nSeries, CFOCompList* pParentList, CFOPChartShape* pChart,
                       int nShowValueLabels);
    virtual ~FOPChartPointTable();
    FOPChartPointTable(const FOPChartPointTable&) = delete;
    FOPChartPointTable& operator=(const FOPChartPointTable&) = delete;

    void HandOverPointShapes();
    void HandOverAll();
    int NotePoint(int, int, const POINT&, double, int, int, const CString&) { return 0; }

    int m_seriesCount;
    int m_categoryCount;
    CFOPChartShape* m_chart;
    CFOCompList** m_labelLists = nullptr;
    CFOCompList* m_parentList;
    Point* m_points = nullptr;
    int m_showValueLabels;
    CFOCompositeShape** m_groups = nullptr;
};
