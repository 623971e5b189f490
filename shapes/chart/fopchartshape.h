#pragma once
// The business chart: a composite that owns a chart data object (shared by count), a kind,
// titles, five axes, two bar layouts, series colours and layout settings. Its picture is made
// of child shapes that it throws away and builds again from the data after every change.
#include "coll.h"
#include "cstring.h"
#include "geometry.h"
#include "shape/focompositeshape.h"

#include <vector>

class CFOCompList;
class CFOPChartData;
class FOPChartAxis;
class FOPChartBarLayout;
struct FOPChartLabelRecord;

class CFOPChartShape : public CFOCompositeShape {
    DECLARE_SERIAL(CFOPChartShape)
public:
    static constexpr int kTypeId = 244;
    // The square of logical units the parts are built in.
    static constexpr int kFrameSize = 550;
    // The custom property that binds the chart to a data source.
    static constexpr int kBindToSourcePropId = 9060;

    CFOPChartShape();
    // Settings, titles, explode values and colours of the other chart; a copy of its data.
    CFOPChartShape(const CFOPChartShape& other);
    CFOPChartShape& operator=(const CFOPChartShape&) = delete;
    ~CFOPChartShape() override;

    CFODrawShape* Copy() const override;
    // The composite's part, then the chart's own part.
    void Serialize(CArchive& ar) override;
    // The composite's creation, kind 3, a rebuild, and the shape placed at the rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The composite's values and the data-source switch (FALSE).
    void InitCustomValues() override;
    // Charts cast no shadow.
    void OnDrawShadow(CDC* pDC) override;
    // Style indices do not apply.
    void ApplyStyleIndex(int nIndex) override;
    // A polyline through the track points while the chart has no ports; else its frame and ports.
    void DrawTrackPolygon(CDC* pDC) override;

    // ---- Operations added by the chart
    // Creation with a data object (may be null), kind, rectangle and caption; bTakeTitles
    // copies the data's titles into the chart's.
    virtual void CreateChart(CFOPChartData* pData, int nKind, const CRect& rect, BOOL bTakeTitles,
                             const CString& strCaption);
    // One undoable edit that puts a new chart of the kind, sharing the data, in this one's place.
    virtual BOOL ReplaceWithKind(int nKind);
    virtual int ReservedOperation() { return 0; }

    // ---- Kind, data and settings
    // TRUE when the kind changed; no rebuild.
    BOOL SetChartKind(int nKind);
    int GetChartKind() const { return m_chartKind; }
    int& GetChartKindRef() { return m_chartKind; }
    void SetLineSeriesCount(int nCount, BOOL bAdjustKind);
    int GetLineSeriesCount() const { return m_lineSeriesCount; }
    // One explode entry per slice.
    void ResizeExplodeArray();
    // FALSE when the data is the one held; else attaches it and rebuilds unless bNoRebuild.
    BOOL SetChartData(CFOPChartData* pData, BOOL bTakeTitles, BOOL bNoRebuild);
    // Makes the data the chart's, releasing the one held before.
    void AttachChartData(CFOPChartData* pData, BOOL bTakeTitles);
    // The default data, attached, when the chart has none.
    void CreateDefaultData(BOOL bTakeTitles);
    CFOPChartData* GetChartData() const { return m_pChartData; }
    // Settings, titles, layout and colours of another chart; kind, data and axes stay.
    void CopySettingsFrom(const CFOPChartShape& source);
    // Taken only within 1..100.
    void SetBarFillPercent(int nPercent);
    int GetBarFillPercent() const { return m_barFillPercent; }

    // ---- The data in the chart's orientation
    // The chart's series are the data's series.
    BOOL IsPlotByColumns() const;
    int GetCategoryCount() const;
    int GetSeriesCount() const;
    // The value of a chart cell; with bPercent its share among the chart's series at the
    // category. An empty cell gives the empty marker.
    double GetValue(int nCategory, int nSeries, BOOL bPercent) const;
    // The names; the main title without data.
    CString GetCategoryLabel(int nIndex) const;
    CString GetSeriesLabel(int nIndex) const;

    // ---- Rebuild of the parts
    // Throws away the children and builds them again from the data; the two arguments do not
    // change the result.
    void RebuildParts(int a = 0, int b = 0);
    // The plot group of the current kind inside the rectangle, with one reference for the caller.
    virtual CFOCompositeShape* BuildPlot(const CRect& rect);
    // The plot builders of the kinds; each returns its plot group with one reference.
    virtual CFOCompositeShape* BuildBarChart(const CRect& rect);
    virtual CFOCompositeShape* BuildLineChart(const CRect& rect);
    virtual CFOCompositeShape* BuildXYChart(const CRect& rect);
    virtual CFOCompositeShape* BuildPieChart(const CRect& rect);
    virtual CFOCompositeShape* BuildDoughnutChart(const CRect& rect);
    virtual CFOCompositeShape* BuildRadarChart(const CRect& rect);
    // High-low lines and open-close boxes of the stock kinds, appended to the plot list.
    void BuildStockBars(CFOCompList* pPlotList, const CRect& rect);
    // The volume bars (series 0) of kinds 41 and 42.
    void BuildVolumeBars(CFOCompList* pPlotList, const CRect& rect);
    // A rectangle part over the rectangle without ports; one reference for the caller.
    CFODrawShape* CreateBarRect(const CRect& rect, int nCategory, int nSeries);
    // A pie slice from the start to the end angle (hundredths of a degree, 9000 up), part code
    // 31; the whole ellipse for a single category. One reference for the caller.
    CFODrawShape* CreatePieSlice(const CRect& rect, int nSlice, int nSpare, int nStart, int nEnd, int nCategoryCount);
    // A doughnut segment over the ring's rectangle; an end below the start is a turn later.
    CFODrawShape* CreateDoughnutSegment(const CRect& rect, int, int, int, int nStart, int nEnd, int nSegmentCount);
    // Positions (0, 0), values empty, no key and no shape; the content kinds stay.
    static void ResetLabelRecords(FOPChartLabelRecord* pRecords, int nCount);
    // The record's label (code 33 by series, else 38), its top-left at the record's point and
    // kept by the record. The axis and the last argument do not change a value label.
    void BuildDataLabel(FOPChartLabelRecord& record, int nCategory, int nSeries, FOPChartAxis* pAxis, BOOL bBySeries,
                        BOOL bSpare);
    // The label outside the slice at its middle angle, anchored by that angle.
    static void PlaceSliceLabel(FOPChartLabelRecord& record, const CRect& rcSlice, int nStart, int nEnd, int nExtra,
                                int rx, int ry);
    // The label centred on the segment at the distance from the ring's centre.
    static void PlaceSliceLabelInside(FOPChartLabelRecord& record, const CRect& rcRing, int nStart, int nEnd,
                                      int nDistance);
    // The label shapes of points with a value go to the list of their series (records
    // series-major, nCount a series); the records drop their references.
    static void AttachDataLabels(int nGroupCount, int nCount, CFOCompList** ppLists, BOOL bPerCategory,
                                 FOPChartLabelRecord* pRecords);
    // The natural cubic spline through points 0..nSegments, nSteps samples an interval and the
    // last point; intervals of no width keep their first point.
    static void NaturalSplineCurve(const POINT* pPoints, int nSegments, int nSteps, std::vector<POINT>& out);
    // The open uniform B-spline of order nOrder over points 0..nSegments, nSegments x nSteps + 1
    // samples evenly spaced in x.
    static void BSplineCurve(int nSteps, std::vector<POINT>& out, const POINT* pPoints, int nSegments, int nOrder);
    // Lays out, scales and builds the four axes, the grid groups and the plot background in the
    // plot list; the rectangle comes back as the area inside the axes.
    void BuildAxes(CRect& rect, CFOCompList* pPlotList, BOOL bCategoriesBetweenTicks, int nStackMode);
    // The shown axis titles, added to the chart; room for them is taken from the rectangle.
    void BuildAxisTitles(CRect& rect, BOOL bSwapped);
    // One axis title, anchored at (0, 0); its anchor code goes to nAnchorOut.
    CFODrawShape* CreateAxisTitle(int nCode, BOOL bSwapped, const CString& strText, BOOL bValueAxis, int& nAnchorOut);
    void PlaceAxisTitles(const CRect& rect, BOOL bSwapped, int nOldLeft, int nOldBottom);
    // The largest extent of the category (series) axis labels; the widths of the first and the
    // last label go to m_labelExtent and to pExtents when given.
    CSize MeasureAxisLabels(BOOL bBySeries, int nAxisId, int* pExtents);
    // Frame background, titles, legend and plot rectangle.
    void LayoutFrame();
    void ResetFrame();
    void BuildTitle(int nGap);
    void BuildSubtitle(int nGap);
    void PlaceLegend(const CRect& rcFrame, int nGap);
    // The legend group with one reference for the caller; null when there is none to build.
    virtual CFOCompositeShape* BuildLegend(const CRect& rcFrame);
    // A point marker centred on (x, y), by the series; one reference for the caller.
    CFODrawShape* CreateMarker(int x, int y, int nSeries, int nPoint, int nSize, int nFlag);
    void ApplyStoredPlotRect(const CSize& size);
    void SetUseStoredLayout(BOOL bUse);
    BOOL IsRebuildLocked() const { return m_rebuildLocked; }
    void SetRebuildLocked(BOOL bLocked) { m_rebuildLocked = bLocked ? 1 : 0; }
    BOOL NeedsRebuild() const { return m_needsRebuild; }
    // A text part: a text shape marked with the part code, anchored at a point (codes 0-8).
    CFODrawShape* CreateTextPart(const CString& strText, int nPartCode, const CPoint& ptAnchor, int nAnchor);
    // A composite of 100 x 100 with the two protections; one reference for the caller.
    CFOCompositeShape* CreateLockedGroup(int nCode, BOOL bLock, BOOL bResizeProtect);
    // A locked group carrying the code, appended to the list (which holds its reference).
    CFOCompositeShape* CreatePartGroup(CFOCompList* pList, int nCode, const CRect& rect);
    // The text's extent on a screen DC with its default font; an empty text is measured as "X".
    static CSize MeasureText(const CString& strText);
    // Moves a rectangle whose top-left is the anchor point so that the point becomes the named
    // anchor (codes 0-8); widths and heights count both edges.
    static void AnchorRect(CRect& rc, int nAnchor);
    // The curve steps per segment, taken within 1..1000.
    int GetCurveSteps() const;
    // The B-spline order, taken within 2..10.
    int GetCurveDegree() const;
    // The direct children whose part code is the low 16 bits of the code.
    void CollectItemsByKey(int nCode, CArray<CFODrawShape*, CFODrawShape*>& arItems);

    int GetExplode(int nSlice) const;
    void SetExplode(int nSlice, int nPercent);
    int GetExplodeCount() const { return static_cast<int>(m_explode.size()); }
    FOPChartAxis* GetAxis(int nId) const;
    int GetSeriesAxisId(int nSeries) const;
    // Series colour i modulo the list length.
    COLORREF GetSeriesColor(int nSeries) const;
    const CArray<COLORREF, COLORREF>& GetColors() const { return m_colors; }
    CArray<COLORREF, COLORREF>& GetColors() { return m_colors; }
    const CString& GetTitle(int nIndex) const { return m_titles[nIndex]; }
    void SetTitle(int nIndex, const CString& strTitle) { m_titles[nIndex] = strTitle; }
    BOOL IsTitleShown(int nIndex) const { return m_titleShown[nIndex]; }
    void SetTitleShown(int nIndex, BOOL bShown) { m_titleShown[nIndex] = bShown ? 1 : 0; }
    const CRect& GetPlotRect() const { return m_plotRect; }
    FOPChartBarLayout* GetBarLayout(int nWhich) const { return nWhich == 1 ? m_barLayout2 : m_barLayout; }

    // ---- Kinds
    // The category of the kind's traits (FOChartTypeTraits): 1 line, 3 area, 4 column, 5 bar,
    // 6 pie and doughnut, 7 XY, 8 radar, 10 stock, 11 none, 0 above 43.
    static int KindFamily(int nKind);
    BOOL HasMarkers(int nSeries) const;
    BOOL IsLineSeries(int nSeries) const;
    BOOL IsColumnSeries(int nSeries) const;
    BOOL IsHorizontalBar() const;
    BOOL IsStacked() const;
    BOOL IsPercentStacked() const;
    BOOL IsLegendReversed() const;
    BOOL IsArea() const;
    BOOL IsPie() const;
    static BOOL IsPieKind(int nKind) { return nKind == 12 || nKind == 20 || nKind == 21; }
    BOOL IsXY() const;
    BOOL IsRadar() const;
    BOOL IsSmooth() const;
    BOOL IsStock() const { return IsStockKind(m_chartKind); }
    static BOOL IsStockKind(int nKind) { return nKind >= 39 && nKind <= 42; }
    BOOL IsStockWithOpen() const { return m_chartKind == 40 || m_chartKind == 42; }
    BOOL IsStockWithVolume() const { return m_chartKind == 41 || m_chartKind == 42; }
    BOOL HasValueAxes() const;
    BOOL IsNotColumnKind() const { return m_chartKind < 3 || m_chartKind > 5; }

    // Fills the list with the 12 default series colours.
    void InitDefaultColors();

    // Members in declaration order (the composite's first).
    FOPChartBarLayout* m_barLayout;
    FOPChartBarLayout* m_barLayout2;
    int m_xyOptions = 0;
    int m_kindChanged = 1;
    int m_pieRadius = 0;
    int m_barFillPercent = 100;
    int m_lineSeriesCount = 0;
    int m_barOptions = 0;
    CRect m_plotRect{0, 0, 0, 0};
    CSize m_refSize{0, 0};
    CFOPChartData* m_pChartData = nullptr;
    int m_chartKind = 3;
    int m_prevChartKind = 3;
    CArray<COLORREF, COLORREF> m_colors;
    int m_showLegend = 1;
    int m_curveDegree = 3;
    int m_curveSteps = 20;
    int m_radarTickGap = 40;
    std::vector<int> m_explode;
    int m_titleShown[5] = {1, 0, 0, 0, 0};
    CString m_titles[5];
    int m_valueMajorGrid = 1;
    int m_valueMinorGrid = 0;
    int m_categoryMajorGrid = 0;
    int m_categoryMinorGrid = 0;
    int m_showValueLabels = 1;
    // Set by the business chart of a template page, not stored: the data labels' pattern ("{V}"
    // stands for the value; empty: the value alone), the doughnut's hole in percent of its
    // radius (-1: a ring's width), the point markers' size (0: 9) and shape (-1: by series).
    CString m_valueLabelPattern;
    int m_holePercent = -1;
    int m_markerSize = 0;
    int m_markerType = -1;
    FOPChartAxis* m_axisX;
    FOPChartAxis* m_axisY;
    FOPChartAxis* m_axisZ;
    FOPChartAxis* m_axisX2;
    FOPChartAxis* m_axisY2;
    int m_plotByColumns = 1;
    int m_rebuildLocked = 0;
    int m_needsRebuild = 1;
    int m_initialized = 0;
    int m_fitAxisLabels = 1;
    int m_labelExtent[2] = {0, 0};
    CPoint m_titlePos{-1, -1};
    CPoint m_subtitlePos{-1, -1};
    CRect m_savedPlotRect{-1, -1, -1, -1};
    CPoint m_legendPos{-1, -1};
    CPoint m_xTitlePos{-1, -1};
    CPoint m_yTitlePos{-1, -1};
    int m_xTitleAnchor = 2;
    int m_yTitleAnchor = 2;
    int m_useStoredLayout = 0;
    int m_legendReservesSpace = 1;
    int m_xTitleTakesRoom = 1;
    int m_yTitleTakesRoom = 1;
    int m_savedPlotRectValid = 0;
    int m_titlePosSet = 0;
    int m_subtitlePosSet = 0;
    int m_legendPosSet = 0;
    int m_xTitlePosSet = 0;
    int m_yTitlePosSet = 0;

    // Values of the stored form that no operation reads, by their place in it.
    struct Reserved {
        DWORD dwItem3 = 0;
        BYTE item4[8] = {};
        WORD item6[9] = {};
        DWORD dwItem11 = 20;
        WORD item13[3] = {100, 250, 0};
        DWORD item17[2] = {0, 0};
        WORD wItem18 = 0;
        DWORD dwItem19 = 0;
        BYTE item21[8] = {};
        double dItem24 = 0.6;
        DWORD dwItem25 = 0;
        double item27[4] = {0.0, 0.0, 0.0, 0.0};
        double dItem30 = 0.6;
        DWORD dwItem31 = 1;
        WORD item33[6] = {0, 0, 1, 2, 1, 1};
        POINT ptItem37 = {-1, -1};
        WORD item38[3] = {1, 1, 1};
        DWORD item39[2] = {0xFFFFFF, 0xFFFFFF};
        WORD wItem41 = 2;
        LONG item45[3] = {-1, -1, -1};
    };
    Reserved m_reserved;

private:
    // A composite over the rectangle with the plot group's code.
    CFOCompositeShape* CreatePlotGroup(const CRect& rect);
    void AddFrameBackground();
    // Everything but the kind, the data, the axes and the nine reserved words.
    void CopyOwnMembers(const CFOPChartShape& source);
    void SetValueAxisRangeFromData();
};

// Registers the chart classes with the page's type-id factory; safe to call more than once.
void FORegisterChartShapes();
