/*
 * Draws a ruler band with ticks and number labels along one axis of a page, and registers the
 * function that makes such bands. OnDraw leads: it prepares the DC, fills the visible part, takes
 * seven steps from BuildTickLevels and converts each to page logical units through the page model.
 * Steps that come out too dense or too wide in device pixels are skipped, and the label level
 * moves with them. Ticks are counted from m_ptOrigin, labels follow in device pixels, then the
 * marks, and RestoreDrawDC undoes the preparation. Without a page model nothing is drawn.
 */
#include "ruler/foprulerbar.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_DYNCREATE(CFOPRulerBar, CFODrawShape)

namespace {

FORulerBar* RulerBarMake(int nOrientation, int nUnit, const CRect& rect)
{
    return new CFOPRulerBar(nOrientation, nUnit, rect);
}

// The comma expression runs the installer during static initialization, so the maker is registered
// without an explicit call. The bool just carries that initializer.
const bool g_bRulerBarsInstalled = (FOInstallRulerBars(), true);

// The unit code a new ruler starts with.
constexpr int kRulerDefaultUnit = FO_RULER_INCH;

// Screen pixels of a length in a ruler unit, and back; the ruler's pixel unit is the screen's.
double RulerUnitToPixels(int nUnit, double dValue, BOOL bVertical)
{
    return nUnit == FO_RULER_PIXEL ? dValue : FOUnitToPixelsF(nUnit, dValue, bVertical);
}

double RulerPixelsToUnit(int nUnit, int nPixels, BOOL bVertical)
{
    return nUnit == FO_RULER_PIXEL ? nPixels : FOPixelsToUnit(nUnit, nPixels, bVertical);
}

// Page logical units of a length in a ruler unit along the axis.
double RulerToLogical(CFODataModel* pPage, int nUnit, double dValue, int nAxis)
{
    int nFrom = nUnit;
    // Pixels go through inches: at 96 pixels to the inch, 192 pixels become 2 inches, which the
    // page then converts. A resolution of zero gives a step of 0, which OnDraw skips.
    if (nUnit == FO_RULER_PIXEL) {
        const double dDpi = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, nAxis != 0);
        nFrom = FO_UNIT_INCH;
        dValue = dDpi > 0.0 ? dValue / dDpi : 0.0;
    }
    pPage->UnitToLogical(nFrom, dValue, nAxis);
    return dValue;
}

// Steps each the previous one times the factor, in one unit.
void FillLevels(RulerTickLevels& levels, int nUnit, double dFirst, double dFactor)
{
    double d = dFirst;
    // With 1000 and 0.1 the levels are 1000, 100, 10, 1, 0.1, 0.01 and 0.001.
    for (RulerTickLevel& level : levels) {
        level = {nUnit, d};
        d *= dFactor;
    }
}

}  // namespace

void FOInstallRulerBars() { FOSetRulerBarMaker(&RulerBarMake); }

CFOPRulerBar::CFOPRulerBar() : m_nUnit(kRulerDefaultUnit)
{
    SetPropInt(P_ID_LINE_WIDTH, 0);
    SetPropFloat(P_ID_FONT_POINTSIZE, 8.0f);
    SetPropString(P_ID_FONT_FACENAME, CString(u"Arial"));
    SetWithFont(TRUE);
}

CFOPRulerBar::CFOPRulerBar(int nOrientation, int nUnit, const CRect& rect) : CFOPRulerBar()
{
    InitRuler(nOrientation, rect);
    // InitRuler resets the unit to the default, so the caller's unit has to be stored after it.
    m_nUnit = nUnit;
}

CFOPRulerBar::CFOPRulerBar(const CFOPRulerBar& other) : CFOPRulerBar() { CopyFrom(other); }

CFOPRulerBar::~CFOPRulerBar() { delete m_pRotatedFont; }

// m_pRotatedFont is not taken over: each ruler deletes its own font, and a shared pointer would be
// deleted twice.
void CFOPRulerBar::CopyFrom(const CFOPRulerBar& other)
{
    if (&other == this)
        return;
    CFODrawShape::operator=(other);
    m_nOrientation = other.m_nOrientation;
    m_nUnit = other.m_nUnit;
    m_marks = other.m_marks;
}

void CFOPRulerBar::InitRuler(const int& nOrientation, const CRect& rect)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCount = 4;
    SetPointCount(4);
    SetPoints(corners, &nCount);
    m_ptOrigin = CPoint(rect.left, rect.top);
    m_nUnit = kRulerDefaultUnit;
    m_nOrientation = nOrientation;
    Create(rect, CString());
}

// An empty or inverted rectangle is ignored and the old corners stay. The tick origin is left as
// it was; SetOrigin moves it.
void CFOPRulerBar::SetPosition(const CRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCount = 4;
    SetPoints(corners, &nCount);
    UpdateBounds();
}

// Takes the point size from the float property, or from the integer one when the float reads 0, or
// from the global default when there is no float property. A size outside 1 to 1638 is dropped
// without touching the font.
void CFOPRulerBar::RefreshFontSize(CDC* pDC)
{
    float fSize = 0.0f;
    int nSize = 0;
    if (!GetPropFloat(fSize, P_ID_FONT_POINTSIZE))
        fSize = FOGetGlobalResources().m_fDefaultFontPointSize;
    else if (fSize == 0.0f && GetPropInt(nSize, P_ID_FONT_POINTSIZE) && nSize != 0)
        fSize = static_cast<float>(nSize);
    if (fSize >= 1.0f && fSize <= 1638.0f)
        SetPropFontPointSize(fSize, pDC);
}

void CFOPRulerBar::OnLButtonDown(UINT, const CPoint&) {}

void CFOPRulerBar::OnLButtonUp(UINT, const CPoint&) {}

void CFOPRulerBar::OnMouseMove(UINT, const CPoint&) {}

// ---------------------------------------------------------------------------------------
// Tick levels

void CFOPRulerBar::BuildTickLevels(int& nCoarseLimit, int& nLabelLevel, RulerTickLevels& levels)
{
    int nLabel = -1;
    switch (m_nUnit) {
    case FO_UNIT_INCH:
        levels = {{{FO_UNIT_INCH, 36}, {FO_UNIT_INCH, 12}, {FO_UNIT_INCH, 1}, {FO_UNIT_INCH, 0.5},
                   {FO_UNIT_INCH, 0.25}, {FO_UNIT_INCH, 0.125}, {FO_UNIT_INCH, 0.0625}}};
        nLabel = 2;
        break;
    case FO_UNIT_FOOT:
        levels = {{{FO_UNIT_FOOT, 12}, {FO_UNIT_FOOT, 3}, {FO_UNIT_FOOT, 1}, {FO_UNIT_INCH, 6},
                   {FO_UNIT_INCH, 1}, {FO_UNIT_INCH, 0.5}, {FO_UNIT_INCH, 0.25}}};
        nLabel = 2;
        break;
    case FO_UNIT_MILLIMETER:
    case FO_UNIT_CENTIMETER:
    case FO_UNIT_METER:
    case FO_UNIT_KILOMETER:
        // Three factors of 0.1 bring 1000 down to 1, so label level 3 is one whole unit.
        FillLevels(levels, m_nUnit, 1000, 0.1);
        nLabel = 3;
        break;
    case FO_UNIT_YARD:
        levels = {{{FO_UNIT_YARD, 25}, {FO_UNIT_YARD, 10}, {FO_UNIT_YARD, 1}, {FO_UNIT_FOOT, 1},
                   {FO_UNIT_INCH, 6}, {FO_UNIT_INCH, 1}, {FO_UNIT_INCH, 0.5}}};
        nLabel = 2;
        break;
    case FO_UNIT_MILE:
        levels = {{{FO_UNIT_MILE, 1}, {FO_UNIT_MILE, 0.5}, {FO_UNIT_YARD, 50}, {FO_UNIT_YARD, 25},
                   {FO_UNIT_YARD, 10}, {FO_UNIT_YARD, 1}, {FO_UNIT_FOOT, 1}}};
        nLabel = 2;
        break;
    case FO_UNIT_POINT:
    case FO_RULER_PIXEL:
        FillLevels(levels, m_nUnit, 500, 0.1);
        nLabel = 3;
        break;
    // Halves from 1 down to 1/64. Returning here leaves both outputs untouched, so the zeros
    // OnDraw starts with make level 0 the label level.
    default: FillLevels(levels, m_nUnit, 1, 0.5); return;
    }
    nCoarseLimit = nLabel;
    nLabelLevel = nLabel;
}

// ---------------------------------------------------------------------------------------
// Drawing

void CFOPRulerBar::PrepareDrawDC(CDC* pDC)
{
    // The base goes first, so that the rotated font selected below is the one in force when a
    // vertical ruler draws.
    CFODrawShape::PrepareDrawDC(pDC);
    if (m_nOrientation == 0)
        return;
    int nHeight = 0, nWeight = FW_NORMAL, nColor = 0;
    BOOL bItalic = FALSE, bUnderline = FALSE, bStrikeOut = FALSE;
    int nFontHeight = -9;
    // A negative height asks for the character height rather than the cell height, so a property
    // of 12 becomes -12. Zero or less becomes 0, the default height, and a missing property keeps
    // -9.
    if (GetPropInt(nHeight, P_ID_FONT_HEIGHT))
        nFontHeight = nHeight > 0 ? -nHeight : 0;
    GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    GetPropBool(bItalic, P_ID_FONT_ITALIC);
    GetPropBool(bUnderline, P_ID_FONT_UNDERLINE);
    GetPropBool(bStrikeOut, P_ID_FONT_STRIKEOUT);
    COLORREF crText = 0;
    if (GetPropColor(crText, P_ID_FONT_COLOR))
        nColor = static_cast<int>(crText);
    CString strFace;
    GetPropString(strFace, P_ID_FONT_FACENAME);
    delete m_pRotatedFont;
    m_pRotatedFont = new CFont;
    // Angles are in tenths of a degree: 900 turns the text a quarter turn counter-clockwise, so it
    // reads upwards.
    m_pRotatedFont->CreateFont(nFontHeight, 0, 900, 900, nWeight, static_cast<BYTE>(bItalic),
                               static_cast<BYTE>(bUnderline), static_cast<BYTE>(bStrikeOut), DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, strFace);
    pDC->SelectObject(m_pRotatedFont);
    pDC->SetTextColor(static_cast<COLORREF>(nColor));
}

void CFOPRulerBar::RestoreDrawDC(CDC* pDC)
{
    // The base restores the DC before the font goes, because a font must not be deleted while a DC
    // still has it selected.
    CFODrawShape::RestoreDrawDC(pDC);
    delete m_pRotatedFont;
    m_pRotatedFont = nullptr;
}

void CFOPRulerBar::DrawBackground(CDC* pDC, const CRect& rcVisible)
{
    const POINT corners[4] = {{rcVisible.left, rcVisible.top}, {rcVisible.right, rcVisible.top},
                              {rcVisible.right, rcVisible.bottom}, {rcVisible.left, rcVisible.bottom}};
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    pProxy->FillPolygon(pDC, corners, 4, GetPatternColor(), GetBkColor(), static_cast<UINT>(GetBrushType()),
                        GetBrush(pDC));
    // A white line follows the outer edge of the visible part: its top on a horizontal ruler, its
    // left side on a vertical one. The old pen is selected again before this one is destroyed.
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOld = pDC->SelectObject(&pen);
    pProxy->DrawLine(pDC, corners[0], m_nOrientation == 0 ? corners[1] : corners[3]);
    pDC->SelectObject(pOld);
}

// nMiddle is a y on a horizontal ruler and an x on a vertical one. A mark with start 100 and
// length 40 runs from 100 to 140 in the DC's current pen.
void CFOPRulerBar::DrawMarks(CDC* pDC, int nMiddle)
{
    for (const FORulerMark& mark : m_marks) {
        if (m_nOrientation == 0) {
            pDC->MoveTo(mark.nStart, nMiddle);
            pDC->LineTo(mark.nStart + mark.nLength, nMiddle);
        } else {
            pDC->MoveTo(nMiddle, mark.nStart);
            pDC->LineTo(nMiddle, mark.nStart + mark.nLength);
        }
    }
}

void CFOPRulerBar::OnDraw(CDC* pDC)
{
    auto* pPage = dynamic_cast<CFODataModel*>(GetModel());
    if (!pDC || !pPage)
        return;
    const BOOL bHorz = m_nOrientation == 0;
    const int nAxis = bHorz ? 0 : 1;

    // A label is taken to need four average characters, measured in the font the DC arrives with
    // and compared later in device pixels.
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CSize labelSize(4 * tm.tmAveCharWidth, 4 * tm.tmAveCharWidth);
    pDC->LPtoDP(&labelSize);
    const int nLabelWidth = std::abs(bHorz ? labelSize.cx : labelSize.cy);

    CRect rc = GetBoundRect();
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    rcClip.NormalizeRect();
    int nLabelMode = 0;
    GetPropInt(nLabelMode, P_ID_LAYER_ID);
    CRect rcVisible;
    // This exit comes before PrepareDrawDC, so each preparation is matched by the RestoreDrawDC at
    // the end.
    if (!rcVisible.IntersectRect(&rc, &rcClip))
        return;
    if (bHorz)
        rc.bottom -= 1;
    else
        rc.right -= 1;
    const int nFirstLength = bHorz ? rc.bottom - rc.top : rc.right - rc.left;
    int nLength = nFirstLength;

    PrepareDrawDC(pDC);
    DrawBackground(pDC, rcVisible);

    RulerTickLevels levels;
    int nCoarse = 0, nLabel = 0;
    BuildTickLevels(nCoarse, nLabel, levels);
    std::array<double, 7> steps{};
    std::array<int, 7> firsts{};
    const double dStart = bHorz ? rcVisible.left : rcVisible.top;
    for (std::size_t j = 0; j < levels.size(); ++j) {
        steps[j] = RulerToLogical(pPage, levels[j].nUnit, levels[j].dStep, nAxis);
        if (!(steps[j] > 0.0))
            continue;
        // This rounds up to the first multiple at or after the visible start: 230 with a step of
        // 100 gives 2.3 and so 3, while -2.3 gives -2. Starting there avoids walking through ticks
        // that are scrolled out of view.
        const double q = dStart / steps[j];
        const double t = std::trunc(q);
        firsts[j] = static_cast<int>(t) + (q > t ? 1 : 0);
    }
    const auto firstTick = [&](std::size_t j) { return (bHorz ? m_ptOrigin.x : m_ptOrigin.y) + firsts[j] * steps[j]; };

    int nFit = -1;
    for (int j = 0; j < 7; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        // A step beyond the int range (a thousand kilometres) is wider than any screen.
        int nPixels = INT_MAX;
        // The step is cut to whole logical units before it is converted, so one below 1 counts as
        // 0 pixels and is too small.
        if (steps[uj] <= INT_MAX) {
            CSize step(static_cast<int>(steps[uj]), static_cast<int>(steps[uj]));
            pDC->LPtoDP(&step);
            nPixels = std::abs(bHorz ? step.cx : step.cy);
        }
        // Only levels coarser than the preferred label level can be too wide, and the first level
        // cannot be too small.
        const bool bTooLarge = nPixels > m_nMaxStep && j < nCoarse;
        const bool bTooSmall = nPixels < m_nMinStep && j > 0;
        const bool bFits = nLabelWidth <= nPixels;
        // A skipped label level hands its labels to the last drawn level with room for them. A
        // skipped level also leaves nLength alone, so the next drawn one gets its full length.
        if (bTooSmall || bTooLarge || !(steps[uj] > 0.0)) {
            if (nLabel == j)
                nLabel = bTooSmall ? nFit : nLabel + 1;
            continue;
        }
        for (double p = firstTick(uj);; p += steps[uj]) {
            const int v = FORound(p);
            const CPoint pt = bHorz ? CPoint(v, FORound(m_ptOrigin.y)) : CPoint(FORound(m_ptOrigin.x), v);
            if (!rcVisible.PtInRect(pt))
                break;
            if (bHorz) {
                const int y0 = FORound(m_ptOrigin.y + nFirstLength);
                pDC->MoveTo(v, y0);
                pDC->LineTo(v, y0 - nLength);
            } else {
                const int x0 = FORound(m_ptOrigin.x + nFirstLength);
                pDC->MoveTo(x0, v);
                pDC->LineTo(x0 - nLength, v);
            }
        }
        // Each drawn level is two thirds of the one before, rounded down: 18, 12, 8, 5, 3.
        nLength = static_cast<int>(std::trunc(2.0 * nLength / 3.0));
        // Levels run from coarse to fine, so nFit ends as the finest drawn level that holds a
        // label; -1 means none does, and then no labels are drawn.
        if (bFits)
            nFit = j;
        else if (nLabel == j)
            nLabel = nFit;
    }

    if (nLabel >= 0 && nLabel <= 6) {
        const auto uD = static_cast<std::size_t>(nLabel);
        // The value is counted in screen pixels of the label level's unit and then turned into the
        // ruler's unit. At 96 pixels to the inch, the third 1 inch step is 288 pixels and reads 3.
        const double q = RulerUnitToPixels(levels[uD].nUnit, levels[uD].dStep, !bHorz);
        double d = firsts[uD] * q;
        for (double p = firstTick(uD);; p += steps[uD], d += q) {
            const int v = FORound(p);
            CPoint pt = bHorz ? CPoint(v, FORound(m_ptOrigin.y)) : CPoint(FORound(m_ptOrigin.x), v);
            if (!rcVisible.PtInRect(pt))
                break;
            // The unit conversion is good to about 1e-6: halves stay halves (1.5 ft, not 1.49999).
            const double dValue = std::round(RulerPixelsToUnit(m_nUnit, FORound(d), !bHorz) * 1e4) / 1e4;
            CString strText;
            if (nLabelMode == kUserLabelMode)
                strText.Format(u"U%d", FORound(dValue));
            else
                strText.Format(u"%d", FORound(dValue));
            // The position is converted while the page mapping still holds. The text is then
            // placed in plain pixels, so zoom does not scale the offsets.
            pDC->LPtoDP(&pt);
            const int nMapMode = pDC->GetMapMode();
            const CSize wExt = pDC->GetWindowExt(), vExt = pDC->GetViewportExt();
            const CPoint wOrg = pDC->GetWindowOrg(), vOrg = pDC->GetViewportOrg();
            const COLORREF crOld = pDC->SetTextColor(RGB(0, 0, 0));
            const int nOldBk = pDC->SetBkMode(TRANSPARENT);
            pDC->SetMapMode(MM_TEXT);
            pDC->SetViewportOrg(0, 0);
            pDC->SetWindowOrg(0, 0);
            if (bHorz)
                pDC->TextOut(pt.x + 1, pt.y, strText);
            else
                pDC->TextOut(pt.x, pt.y + pDC->GetTextExtent(strText).cx, strText);
            pDC->SetTextColor(crOld);
            pDC->SetBkMode(nOldBk);
            // The map mode is put back first, because extents cannot be set while MM_TEXT is in
            // force.
            pDC->SetMapMode(nMapMode);
            pDC->SetViewportExt(vExt);
            pDC->SetWindowExt(wExt);
            pDC->SetViewportOrg(vOrg);
            pDC->SetWindowOrg(wOrg);
        }
    }
    if (!m_marks.empty()) {
        const CRect rcBound = GetBoundRect();
        DrawMarks(pDC, bHorz ? (rcBound.top + rcBound.bottom) / 2 : (rcBound.left + rcBound.right) / 2);
    }
    RestoreDrawDC(pDC);
}
