#include "ruler/foprulerbar.h"

#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/founits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

IMPLEMENT_DYNCREATE(CFOPRulerBar, CFODrawShape)

// The mapping mode stored last by a canvas (canvas/core).
int FOGetCurrentMapMode();

namespace {

FORulerBar* RulerBarMake(int nOrientation, int nUnit, const CRect& rect)
{
    return new CFOPRulerBar(nOrientation, nUnit, rect);
}

const bool g_bRulerBarsInstalled = (FOInstallRulerBars(), true);

// A step in units with the part counts it may be cut into, finest first.
struct RulerStep {
    double dStep;
    std::vector<int> parts;
};

// The steps of a unit in ascending order, up to 10^9 units.
std::vector<RulerStep> RulerStepsOf(int nUnit)
{
    std::vector<RulerStep> steps;
    int nFirstPower = 0;
    switch (nUnit) {
    case FO_RULER_INCH:
        steps = {{0.125, {1}}, {0.25, {2, 1}}, {0.5, {4, 2, 1}}};
        break;
    case FO_RULER_FOOT:
        steps = {{0.25, {3, 1}}, {0.5, {6, 3, 1}}};
        break;
    case FO_RULER_MILLIMETER: nFirstPower = -1; break;
    case FO_RULER_CENTIMETER: nFirstPower = -2; break;
    case FO_RULER_METER: nFirstPower = -3; break;
    case FO_RULER_PIXEL: break;
    default: return steps;
    }
    for (int p = nFirstPower; p <= 9; ++p) {
        const double dPower = std::pow(10.0, p);
        for (int m : {1, 2, 5}) {
            RulerStep step{m * dPower, {}};
            if (p == 0 && m == 1 && nUnit == FO_RULER_INCH)
                step.parts = {8, 4, 2, 1};
            else if (p == 0 && m == 1 && nUnit == FO_RULER_FOOT)
                step.parts = {12, 6, 4, 2, 1};
            else if (m == 5)
                step.parts = {5, 1};
            else
                step.parts = {10, m == 1 ? 5 : 4, 2, 1};
            steps.push_back(step);
        }
    }
    return steps;
}

int RulerFloorDiv(double a, double b) { return static_cast<int>(std::floor(a / b)); }

}  // namespace

void FOInstallRulerBars() { FOSetRulerBarMaker(&RulerBarMake); }

CFOPRulerBar::CFOPRulerBar(int nOrientation, int nUnit, const CRect& rect) : m_nOrientation(nOrientation), m_nUnit(nUnit)
{
    CFOPRulerBar::SetPosition(rect);
}

void CFOPRulerBar::SetPosition(const CRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    FOPPointList points;
    points.Add(CPoint(rect.left, rect.top));
    points.Add(CPoint(rect.right, rect.top));
    points.Add(CPoint(rect.right, rect.bottom));
    points.Add(CPoint(rect.left, rect.bottom));
    CreateFromPoints(points);
}

// ---------------------------------------------------------------------------------------
// Ticks and labels

FOPRulerTicks CFOPRulerBar::CalcTicks(int nUnit, double dPixelsPerUnit)
{
    FOPRulerTicks ticks;
    if (!(dPixelsPerUnit > 0.0))
        return ticks;
    for (const RulerStep& step : RulerStepsOf(nUnit)) {
        const double dPixels = step.dStep * dPixelsPerUnit;
        if (dPixels < kMinLabelGap)
            continue;
        ticks.dMajor = step.dStep;
        for (int n : step.parts) {
            if (dPixels / n >= kMinTickGap) {
                ticks.nMinor = n;
                break;
            }
        }
        break;
    }
    return ticks;
}

CString CFOPRulerBar::FormatTickLabel(double dValue, double dStep)
{
    int nDecimals = 0;
    while (nDecimals < 4) {
        const double d = dStep * std::pow(10.0, nDecimals);
        if (std::fabs(d - std::round(d)) < 1e-6)
            break;
        ++nDecimals;
    }
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.*f", nDecimals, dValue);
    std::string s(sz);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return CString::FromUtf8(s);
}

double CFOPRulerBar::LogicalPerUnit(int nMapMode, int nUnit, BOOL bVertical)
{
    const SIZE ext{1000, 1000};
    int nUnitX = FO_UNIT_INCH, nUnitY = FO_UNIT_INCH;
    double dX = 0.0, dY = 0.0;
    FOMappingModeUnits(nMapMode, ext, ext, nUnitX, dX, nUnitY, dY);
    const int nModeUnit = bVertical ? nUnitY : nUnitX;
    const double dFactor = bVertical ? dY : dX;
    if (!(dFactor > 0.0))
        return 0.0;
    double dInModeUnit = 0.0;
    if (nUnit == FO_RULER_PIXEL) {
        const double dDpi = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, bVertical);
        dInModeUnit = dDpi > 0.0 ? FOConvertUnit(FO_UNIT_INCH, nModeUnit, 1.0 / dDpi) : 0.0;
    } else if (nUnit >= FO_RULER_INCH && nUnit <= FO_RULER_METER) {
        dInModeUnit = FOConvertUnit(nUnit, nModeUnit, 1.0);
    }
    return dInModeUnit / dFactor;
}

void CFOPRulerBar::AxisMapping(CDC* pDC, double& dOrigin, double& dScale) const
{
    constexpr int kSpan = 100000;
    POINT pts[2] = {{0, 0}, {m_nOrientation == 0 ? kSpan : 0, m_nOrientation == 0 ? 0 : kSpan}};
    pDC->LPtoDP(pts, 2);
    dOrigin = m_nOrientation == 0 ? pts[0].x : pts[0].y;
    dScale = ((m_nOrientation == 0 ? pts[1].x : pts[1].y) - dOrigin) / kSpan;
}

FOPRulerTicks CFOPRulerBar::GetTicks(CDC* pDC)
{
    if (!pDC)
        return FOPRulerTicks();
    double dOrigin = 0.0, dScale = 0.0;
    AxisMapping(pDC, dOrigin, dScale);
    const double dPerUnit = LogicalPerUnit(FOGetCurrentMapMode(), m_nUnit, m_nOrientation != 0);
    return CalcTicks(m_nUnit, std::fabs(dScale) * dPerUnit);
}

// ---------------------------------------------------------------------------------------
// Drawing

void CFOPRulerBar::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect rc = GetBoundRect();
    FillRectAsPolygon(pDC, rc, GetBkColor(), GetPatternColor(), GetBrushType());

    const BOOL bHorz = m_nOrientation == 0;
    double dOrigin = 0.0, dScale = 0.0;
    AxisMapping(pDC, dOrigin, dScale);
    const double dPerUnit = LogicalPerUnit(FOGetCurrentMapMode(), m_nUnit, !bHorz);
    const FOPRulerTicks ticks = CalcTicks(m_nUnit, std::fabs(dScale) * dPerUnit);

    // The visible part of the bar along its axis, in logical units.
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    rcClip.NormalizeRect();
    CRect rcDevice(rc);
    pDC->LPtoDP(&rcDevice);
    rcDevice.NormalizeRect();
    const double dLow = std::max<double>(bHorz ? rc.left : rc.top, bHorz ? rcClip.left : rcClip.top);
    const double dHigh = std::min<double>(bHorz ? rc.right : rc.bottom, bHorz ? rcClip.right : rcClip.bottom);

    // Ticks and labels in device pixels, so that text keeps its shape at any zoom.
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    const COLORREF crLine = GetLineColor();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, crLine);
    pDC->SelectObject(&pen);
    // The inner edge: the bottom of the horizontal bar, the right of the vertical one.
    const int nEdge = bHorz ? rcDevice.bottom - 1 : rcDevice.right - 1;
    const int nDepth = bHorz ? rcDevice.Height() : rcDevice.Width();
    if (bHorz) {
        pDC->MoveTo(rcDevice.left, nEdge);
        pDC->LineTo(rcDevice.right, nEdge);
    } else {
        pDC->MoveTo(nEdge, rcDevice.top);
        pDC->LineTo(nEdge, rcDevice.bottom);
    }
    const double dStepLogical = ticks.dMajor * dPerUnit;
    CFont font;
    if (dStepLogical > 0.0 && dHigh > dLow) {
        font.CreateFont(-std::clamp(nDepth - 7, 6, 11), 0, bHorz ? 0 : 900, bHorz ? 0 : 900, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                        u"Arial");
        pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(crLine);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        const auto tick = [&](double dLogical, int nLength) {
            const int d = static_cast<int>(std::lround(dOrigin + dScale * dLogical));
            if (bHorz) {
                pDC->MoveTo(d, nEdge);
                pDC->LineTo(d, nEdge - nLength);
            } else {
                pDC->MoveTo(nEdge, d);
                pDC->LineTo(nEdge - nLength, d);
            }
            return d;
        };
        const int nFirst = RulerFloorDiv(dLow, dStepLogical), nLast = RulerFloorDiv(dHigh, dStepLogical) + 1;
        for (int k = nFirst; k <= nLast; ++k) {
            const double dAt = k * dStepLogical;
            const int d = tick(dAt, nDepth - 1);
            const CString strLabel = FormatTickLabel(k * ticks.dMajor, ticks.dMajor);
            if (bHorz)
                pDC->TextOut(d + 2, rcDevice.top + 1, strLabel);
            else
                pDC->TextOut(rcDevice.left + 1, d - 2, strLabel);
            for (int j = 1; j < ticks.nMinor; ++j) {
                const int nLength = 2 * j == ticks.nMinor ? nDepth / 2 : nDepth / 4;
                tick(dAt + dStepLogical * j / ticks.nMinor, std::max(nLength, 2));
            }
        }
    }
    pDC->RestoreDC(nSaved);
}
