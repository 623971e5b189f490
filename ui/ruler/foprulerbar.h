#pragma once
// The ruler shape of the design canvas: a band along one axis with ticks at up to seven nested
// steps of its unit and whole-number labels at one of them, drawn into a DC the canvas
// prepared for its axis.
#include "shape/fodrawshape.h"
#include "view/forulerhost.h"

#include <array>
#include <vector>

class CFont;

// One tick level: a step in a unit.
struct RulerTickLevel {
    int nUnit = 2;
    double dStep = 0.0;
};
using RulerTickLevels = std::array<RulerTickLevel, 7>;

// A mark drawn across the ruler's middle line: a start and a length along the ruler.
struct FORulerMark {
    int nStart = 0;
    int nLength = 0;
    int nValue = 0;
};

class CFOPRulerBar : public CFODrawShape, public FORulerBar {
    DECLARE_DYNCREATE(CFOPRulerBar)
public:
    // Label mode (P_ID_LAYER_ID) whose labels read "U<n>".
    static constexpr int kUserLabelMode = 1001;

    CFOPRulerBar();
    CFOPRulerBar(int nOrientation, int nUnit, const CRect& rect);
    CFOPRulerBar(const CFOPRulerBar& other);
    CFOPRulerBar& operator=(const CFOPRulerBar&) = delete;
    ~CFOPRulerBar() override;

    CFODrawShape* Copy() const override { return new CFOPRulerBar(*this); }
    // Orientation, unit and marks of the other ruler, with its shape state.
    void CopyFrom(const CFOPRulerBar& other);
    void SetPosition(const CRect& rect) override;
    // The bar's own rectangle, without the pen's extra pixel of a drawn outline.
    CSize GetSize() override { return GetBoundRect().Size(); }
    void RefreshFontSize(CDC* pDC) override;
    // The ruler only shows its cursor; it starts nothing.
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void PrepareDrawDC(CDC* pDC) override;
    void RestoreDrawDC(CDC* pDC) override;
    // Needs the page model (SetModel) and a DC prepared by the canvas for the ruler's axis.
    void OnDraw(CDC* pDC) override;

    // Four corners of the rectangle, origin at its top-left, the default unit.
    virtual void InitRuler(const int& nOrientation, const CRect& rect);
    // The seven levels of the ruler's unit, coarsest first; both outputs become the unit's
    // label level (left alone for a unit without one).
    virtual void BuildTickLevels(int& nCoarseLimit, int& nLabelLevel, RulerTickLevels& levels);
    virtual void DrawMarks(CDC* pDC, int nMiddle);
    virtual void DrawBackground(CDC* pDC, const CRect& rcVisible);

    // ---- FORulerBar
    CFODrawShape* GetRulerShape() override { return this; }
    int GetOrientation() const override { return m_nOrientation; }
    int GetRulerUnit() const override { return m_nUnit; }
    void SetRulerUnit(int nUnit) override { m_nUnit = nUnit; }

    CPoint GetOrigin() const { return m_ptOrigin; }
    void SetOrigin(const CPoint& pt) { m_ptOrigin = pt; }
    std::vector<FORulerMark>& GetMarks() { return m_marks; }

private:
    int m_nOrientation = 0;
    int m_nUnit = FO_RULER_INCH;
    CPoint m_ptOrigin{0, 0};
    int m_nMinStep = 3;
    int m_nMaxStep = 500;
    CFont* m_pRotatedFont = nullptr;  // while a vertical ruler draws
    std::vector<FORulerMark> m_marks;
};

// Installs the ruler bars as the bars every canvas makes.
void FOInstallRulerBars();
