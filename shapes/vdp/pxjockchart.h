#pragma once
// The business chart of a template page: bar, stacked bar, pie, doughnut, line and spline
// charts of a chart data table, with labels, legend and markers. The settings choose a series
// style; the program's own chart draws it.
#include "coll.h"
#include "cstring.h"
#include "shape/fodrawportsshape.h"

#include <memory>
#include <vector>

class CFOPChartData;
class CFOPChartShape;

// What the settings ask of every series of the chart.
struct PXChartSeriesStyle {
    enum Kind { kNone = 0, kBar, kStackedBar, kPie, kLine, kSpline };
    Kind kind = kNone;
    BOOL bRotated = FALSE;      // horizontal bars
    int nStackHeight = 0;       // 100: 100 % stacked
    BOOL bStyled = FALSE;       // the label settings below apply
    BOOL bLabelVisible = FALSE;
    CString strLabelPattern;    // empty: the value alone
    int nLabelPosition = 0;
    std::vector<int> arExploded; // point indexes drawn apart
    int nHolePercent = 0;       // doughnut
    int nPieRotation = 0;
    int nMarkerSize = 0;
    int nMarkerType = 0;
    BOOL bMarkersVisible = FALSE;
    int nNumberCategory = 0;
    int nDecimals = -1;
};

// One series of the chart's content: its name and (argument, value) points.
struct PXChartSeries {
    CString strName;
    std::vector<std::pair<CString, double>> points;
};

class CPXJockChartShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXJockChartShape)
public:
    static constexpr int kTypeId = 629;
    static constexpr int kFormat = 2;

    CPXJockChartShape();
    // The base shape, the twelve settings and a copy of the table, loaded.
    CPXJockChartShape(const CPXJockChartShape& other);
    CPXJockChartShape& operator=(const CPXJockChartShape&) = delete;
    ~CPXJockChartShape() override;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (2), the table, then the twelve settings; reading
    // loads the table read.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The base list and the data-source switch (9060, FALSE).
    void InitCustomValues() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    // The content shows the table (read, not kept); FALSE without one.
    BOOL LoadChartData(const CFOPChartData* pData);
    CFOPChartData* GetChartData() const { return m_pChartData; }
    // The series of the content and the style each got.
    const std::vector<PXChartSeries>& GetSeries() const { return m_series; }
    const PXChartSeriesStyle& GetSeriesStyle() const { return m_style; }
    BOOL IsContentLegendVisible() const { return m_bContentLegend; }
    // The style the settings give a chart type (the doughnut hole is taken modulo 100 and
    // stored back).
    PXChartSeriesStyle MakeSeriesStyle(int nPointCount);
    // The chart that draws the content: its kind by the chart type, -1 for a type with no style.
    static int KitKindOfType(int nType);
    CFOPChartShape* GetDrawingChart() const { return m_pDrawing.get(); }

    const CStringArray& GetPaletteNames() const { return m_arPalettes; }

    int m_nChartType = 0;
    int m_bLegendVisible = 1;
    int m_nReserved = 0;
    int m_bLabelsVisible = 1;
    CString m_strLabelPrefix;
    CString m_strLabelSuffix;
    int m_nBarLabelPosition = 0;
    int m_nPieLabelPosition = 0;
    int m_nExplodeMode = 2;
    int m_nDoughnutHole = 60;
    int m_nMarkerType = 0;
    int m_nMarkerStep = 0;

private:
    void FillPaletteNames();
    void RebuildDrawing();

    CStringArray m_arPalettes;
    CFOPChartData* m_pChartData = nullptr;
    std::vector<PXChartSeries> m_series;
    PXChartSeriesStyle m_style;
    BOOL m_bContentLegend = TRUE;
    std::unique_ptr<CFOPChartData> m_pContentData;
    std::unique_ptr<CFOPChartShape, void (*)(CFOPChartShape*)> m_pDrawing;
};

// Installs the page's hook through which bound charts take each record's table.
void FORegisterJockChartHooks();
