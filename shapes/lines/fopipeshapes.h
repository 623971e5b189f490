#pragma once
// Three lines drawn otherwise: the shaded pipe; the pipe with open or closed ends and a moving
// gap in a coloured centre line while the page runs; and the move path, a track along which a
// linked shape of the page (the knob) is dragged to set the track's value.
#include "lines/folineshape.h"

class CFOPipeShape : public CFOLineShape {
    FO_DECLARE_FIGURE(CFOPipeShape)
public:
    static constexpr int kTypeId = 267;

    CFOPipeShape();
    CFOPipeShape(const CFOPipeShape& other) = default;

    void OnDrawShadow(CDC*) override {}
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void InitCustomValues() override;
};

class CFOPNewPipeShape : public CFOLineShape {
    FO_DECLARE_FIGURE(CFOPNewPipeShape)
public:
    static constexpr int kTypeId = 293;
    static constexpr int kPhaseCount = 12;

    CFOPNewPipeShape();
    // Starts idle without a flow line; the flow period is copied.
    CFOPNewPipeShape(const CFOPNewPipeShape& other);
    // The line's part and the flow period; the timer stays this shape's own.
    CFOPNewPipeShape& operator=(const CFOPNewPipeShape& other);
    ~CFOPNewPipeShape() override;

    // The line's format; a loaded pipe shows no flow line until its first step.
    void Serialize(CArchive& ar) override;
    void SetView(FOCanvasHooks* pView) override;
    // 0 "Open" opens the ends, any other index closes them.
    void ApplyStyleIndex(int nIndex) override;
    void OnTimer(UINT nTimerId) override;
    int StepAnimation() override;
    void OnDrawShadow(CDC*) override {}
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void InitCustomValues() override;

    // The wall (line width lw > 0) 2(lw + w) wide in the line colour, the inside 4 narrower in
    // the back colour, pulled in at closed ends.
    virtual void DrawPipe(CDC* pDC, const POINT* pPoints, int nCount, int lw, int w, COLORREF crLine,
                          COLORREF crBack, COLORREF crPattern);

    // The four on-off lengths of the flow line at a phase.
    static void GetFlowStyle(int nPhase, int w, DWORD* pStyle);

    int GetFlowPhase() const { return m_nFlowPhase; }
    int GetFlowTimer() const { return m_nFlowTimer; }
    int GetFlowPeriod() const { return m_nFlowPeriod; }

private:
    void UpdateFlowTimer();
    void StopFlowTimer();
    void DrawFlowLine(CDC* pDC, int w);

    int m_nFlowTimer = -1;
    int m_nFlowPeriod = 100;
    int m_nFlowPhase = 2;
};

class CFOPMovePathShape : public CFOLineShape {
    FO_DECLARE_FIGURE(CFOPMovePathShape)
public:
    static constexpr int kTypeId = 285;

    CFOPMovePathShape();
    // The linked shape and the drag are not copied.
    CFOPMovePathShape(const CFOPMovePathShape& other);
    // Only the line's part: the linked shape and the drag stay this shape's own.
    CFOPMovePathShape& operator=(const CFOPMovePathShape& other);

    // The key of the knob (P_ID_ID1 of a page shape, or a sibling's name).
    CString GetPropLinkMovePathKey();
    // The knob looked up again by the key: a sibling by name, else the page's shape by key;
    // none for an empty key.
    CFODrawShape* FindLinkedShape();
    // Found again at each call: a knob removed since the last look-up is not handed out.
    CFODrawShape* GetLinkedShape() { return FindLinkedShape(); }

    // While the page runs the knob's area joins the track's.
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnDrawShadow(CDC*) override {}
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    // The line in design mode, nothing while the page runs.
    void OnDraw3d(CDC* pDC) override;
    void ClampValue(double* pdValue) override;

    // The point of the track nearest to the mouse and the value it stands for in the range;
    // FALSE when the point lies on no segment.
    BOOL GetTrackValue(const CPoint& point, double dMin, double dMax, CPoint& ptOnPath, double& dValue);

private:
    BOOL IsRunning() const;
    // The value set and the knob centred on the path point.
    void MoveKnob(const CPoint& point, double dMin, double dMax, BOOL bUpdateBounds);

    CFODrawShape* m_pLinkedShape = nullptr;
    BOOL m_bDragging = FALSE;
};

// Makes type ids 267, 285 and 293 shapes of their classes.
void FORegisterPipeShapes();
