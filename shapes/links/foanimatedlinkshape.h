#pragma once
// Links animated by a canvas timer outside design mode: the animated link, over which a red dot
// travels from the first point to the last, and the liquid link, whose line is drawn again in a
// wide dashed pen whose gap flows toward the end. Both start their timer from drawing while
// auto start is on, stop it in design mode, when they leave their canvas or are destroyed, and
// store nothing of the animation.
#include "links/folinkshape.h"

class CPen;

class CFOAnimatedLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOAnimatedLinkShape)
public:
    static constexpr int kTypeId = 288;
    static constexpr UINT kTimerElapse = 50;

    CFOAnimatedLinkShape();
    // The link's state; the copy is still, at the first point.
    CFOAnimatedLinkShape(const CFOAnimatedLinkShape& other);
    // A running timer is stopped first.
    ~CFOAnimatedLinkShape() override;

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    // The link's, then no auto start.
    void InitCustomValues() override;
    // The link, the timer kept up to date while auto start is on, then the dot.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Leaving the canvas stops a running timer.
    void SetView(FOCanvasHooks* pView) override;
    void OnTimer(UINT nTimerId) override;
    // Advance; TRUE.
    int StepAnimation() override;
    virtual BOOL ReattachEnds();

    // Outside design mode a timer is started when none runs; in design mode a running one is
    // stopped and the link redrawn. Nothing without a page.
    void UpdateTimer();
    // The dot 3 units further along its segment; the link redrawn.
    void Advance();

    int GetTimerId() const { return m_nTimerId; }
    int GetSegmentIndex() const { return m_nSegment; }
    float GetTravelled() const { return m_fTravelled; }

private:
    void DrawBody(CDC* pDC, BOOL bFlat);
    void StopAnimationTimer();
    // Places the dot on its segment (passing to the next one at the segment's end) and draws it.
    void DrawDot(CDC* pDC);

    int m_nTimerId = -1;
    int m_nSegment = 0;
    float m_fTravelled = 0.0f;
};

class CFOPLiquidLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOPLiquidLinkShape)
public:
    static constexpr int kTypeId = 271;
    static constexpr int kPhases = 12;

    CFOPLiquidLinkShape();
    // The link's state and the flow interval; the copy is idle.
    CFOPLiquidLinkShape(const CFOPLiquidLinkShape& other);
    CFOPLiquidLinkShape& operator=(const CFOPLiquidLinkShape& other);
    ~CFOPLiquidLinkShape() override;

    CFODrawShape* Copy() const override;
    // The link record, then the flow interval; a loaded link is idle.
    void Serialize(CArchive& ar) override;
    // The link's, then no auto start.
    void InitCustomValues() override;
    // Flat: the plain link, then the link once more, in the flow pen while animated. 3D: the
    // link once, in the flow pen while animated.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SetView(FOCanvasHooks* pView) override;
    void OnTimer(UINT nTimerId) override;
    // The next of twelve phases (after -1 the first) while the mode cycles, else -1; FALSE only
    // when the link stays idle.
    int StepAnimation() override;
    virtual BOOL ReattachEnds();

    // Nothing without a page; in design mode a running timer stops (phase -1, redrawn);
    // outside it a running timer stops when the link has no room, and one starts when it has.
    void UpdateAnimationTimer();
    // The pen of the present phase in the line colour, at least 1 wide.
    void CreateFlowPen(CPen& pen);

    int GetPhase() const { return m_nPhase; }
    int GetTimerId() const { return m_nTimerId; }
    int GetFlowInterval() const { return m_nInterval; }
    void SetFlowInterval(int nMilliseconds) { m_nInterval = nMilliseconds; }

private:
    void StopAnimationTimer();
    void ControlIfAutoStart();
    void DrawFlow(CDC* pDC);

    int m_nPhase = -1;
    int m_nMode = 2;
    int m_bEmphasis = 0;
    int m_nTimerId = -1;
    int m_nInterval = 100;
};

// Makes types 288 and 271; run from the link registration.
void FORegisterAnimatedLinkShapes();
