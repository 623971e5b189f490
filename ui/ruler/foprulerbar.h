#pragma once
// The ruler shape of the design canvas: a band along one axis with ticks and labels in its unit
// (inches, feet, millimetres, centimetres, metres or pixels), drawn into a DC the canvas
// prepared for its axis.
#include "shape/fodrawshape.h"
#include "view/forulerhost.h"

// The tick spacing of a ruler: labelled ticks every dMajor units, each interval cut into
// nMinor parts; dMajor 0 when nothing fits.
struct FOPRulerTicks {
    double dMajor = 0.0;
    int nMinor = 1;
};

class CFOPRulerBar : public CFODrawShape, public FORulerBar {
    DECLARE_DYNCREATE(CFOPRulerBar)
public:
    // The least distance between labelled ticks and between any two ticks, in device pixels.
    static constexpr double kMinLabelGap = 50.0;
    static constexpr double kMinTickGap = 4.0;

    CFOPRulerBar() : CFOPRulerBar(0, FO_RULER_INCH, CRect(0, 0, 400, 18)) {}
    CFOPRulerBar(int nOrientation, int nUnit, const CRect& rect);
    CFOPRulerBar(const CFOPRulerBar& other) = default;
    CFOPRulerBar& operator=(const CFOPRulerBar&) = delete;
    ~CFOPRulerBar() override = default;

    CFODrawShape* Copy() const override { return new CFOPRulerBar(*this); }
    void SetPosition(const CRect& rect) override;
    // The bar's own rectangle, without the pen's extra pixel of a drawn outline.
    CSize GetSize() override { return GetBoundRect().Size(); }
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }

    // ---- FORulerBar
    CFODrawShape* GetRulerShape() override { return this; }
    int GetOrientation() const override { return m_nOrientation; }
    int GetRulerUnit() const override { return m_nUnit; }
    void SetRulerUnit(int nUnit) override { m_nUnit = nUnit; }

    // The spacing for a unit shown at the given device pixels per unit.
    static FOPRulerTicks CalcTicks(int nUnit, double dPixelsPerUnit);
    // The label of a tick at the value, with no more decimals than the step needs.
    static CString FormatTickLabel(double dValue, double dStep);
    // Logical units of a mapping mode per ruler unit along the axis; 0 for an unknown unit.
    static double LogicalPerUnit(int nMapMode, int nUnit, BOOL bVertical);
    // The spacing this bar draws with on the DC (prepared for its axis).
    FOPRulerTicks GetTicks(CDC* pDC);

private:
    // Device pixels per logical unit along the bar's axis, with the device position of 0.
    void AxisMapping(CDC* pDC, double& dOrigin, double& dScale) const;

    int m_nOrientation = 0;
    int m_nUnit = FO_RULER_INCH;
};

// Installs the ruler bars as the bars every canvas makes.
void FOInstallRulerBars();
