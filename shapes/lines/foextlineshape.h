#pragma once
// The wide line: the line's points, arrows and editing, drawn as a band of the line width with
// a pattern of dots and dashes and an optional plain centre line. The liquid line draws the band
// inside a pipe and, while the page runs, lets the pattern flow along the line on a timer.
#include "lines/folineshape.h"
#include "property/fodefstyle.h"
#include "geometry/foppolygon.h"

class CFOPExtLineShape : public CFOLineBody {
    FO_DECLARE_FIGURE(CFOPExtLineShape)
public:
    static constexpr int kTypeId = 204;

    CFOPExtLineShape();
    CFOPExtLineShape(const CFOPExtLineShape& other);
    CFOPExtLineShape& operator=(const CFOPExtLineShape& other);

    // The line's part (4 bytes skipped below format 19, the arrows), then the centre-line flag.
    void Serialize(CArchive& ar) override;
    // Two points, baked and routed before the base creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // The pattern: dots, dot length, dashes, dash length, gap (1, 20, 1, 100, 20 when unset).
    int GetPropDashDots();
    void SetPropDashDots(int n) { SetPropInt(ID_FOP_DOTS, n); }
    int GetPropDotLength();
    void SetPropDotLength(int n) { SetPropInt(ID_FOP_DOTLENGTH, n); }
    int GetPropDashCount();
    void SetPropDashCount(int n) { SetPropInt(ID_FOP_DASHES, n); }
    int GetPropDashLength();
    void SetPropDashLength(int n) { SetPropInt(ID_FOP_DASHLENGTH, n); }
    int GetPropDashDistance();
    void SetPropDashDistance(int n) { SetPropInt(ID_FOP_DISTANCE, n); }
    void SetPropNewLineWidth(int n) { SetPropInt(ID_PROP_NNEWLINEWIDTH, n); }

    BOOL GetCentreLine() const { return m_bCentreLine; }
    void SetCentreLine(BOOL bOn) { m_bCentreLine = bOn; }
    const FOPLineInfo& GetDashInfo() const { return m_dashInfo; }
    const FOPPolygon& GetBandPolygon() const { return m_band; }

    // The line's area, then the band polygon rebuilt.
    void BuildOutlineArea(CFOArea* pArea) override;
    // The points pulled in for the arrows, open; empty without points.
    void GetPolygon(FOPPolygon& polygon) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void InitCustomValues() override;

protected:
    // The description filled from the line width and colour and the pattern properties.
    void FillDashInfo();
    // The band drawn along the polygon with the description.
    void DrawBand(CDC* pDC, const FOPPolygon& polygon);
    // The solid shadow band along the points moved by the shadow offsets.
    void DrawShadowBand(CDC* pDC, std::vector<POINT>& moved);

    FOPLineInfo m_dashInfo;
    FOPPolygon m_band;
    BOOL m_bCentreLine = FALSE;
};

class CFOPLiquidLineShape : public CFOPExtLineShape {
    FO_DECLARE_FIGURE(CFOPLiquidLineShape)
public:
    static constexpr int kTypeId = 269;
    // The flow offset runs 0, 2, ..., 18.
    static constexpr int kFlowStep = 2;
    static constexpr int kFlowEnd = 20;

    CFOPLiquidLineShape();
    // Starts idle; the flow period is copied.
    CFOPLiquidLineShape(const CFOPLiquidLineShape& other);
    ~CFOPLiquidLineShape() override;

    // The extended line's part, then the flow period.
    void Serialize(CArchive& ar) override;
    // Detached from its canvas, the flow stops.
    void SetView(FOCanvasHooks* pView) override;
    void OnTimer(UINT nTimerId) override;
    int StepAnimation() override;
    void DrawTrackPolygon(CDC* pDC) override;
    // The points with the first pulled in by the flow offset.
    void GetPolygon(FOPPolygon& polygon) override;
    // The extended line's drawing, then the pipe; the 3D drawing has the pipe only.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void InitCustomValues() override;

    int GetFlowOffset() const { return m_nFlowOffset; }
    int GetFlowTimer() const { return m_nFlowTimer; }
    int GetFlowPeriod() const { return m_nFlowPeriod; }
    void SetFlowPeriod(int nPeriod) { m_nFlowPeriod = nPeriod; }

private:
    void FlowStep();
    void UpdateFlowTimer();
    void StopFlowTimer();
    void DrawPipeBody(CDC* pDC);

    int m_nFlowOffset = 0;
    int m_nFlowTimer = -1;
    int m_nFlowPeriod = 400;
};

// Large enough to flow: the normal rectangle less 1 on each side is at least 20 by 20.
BOOL FOIsLargeEnoughToFlow(CFODrawShape& shape);

// Makes type ids 204 and 269 shapes of their classes.
void FORegisterExtLineShapes();
