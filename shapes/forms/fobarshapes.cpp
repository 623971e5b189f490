/*
 * Draws and runs two scroll bars, a slider, a progress bar and a separator, and supplies ellipses
 * drawn pixel by pixel. The scroll bars and the separator take their position from their corner
 * points when the outline is built. The slider and the progress bar share the range helpers:
 * FOValueFraction turns a value into a place on the track, and the slider's ValueFromPoint turns a
 * mouse position back into a value. Drawing the slider also stores the thumb rectangle against
 * which the next press is tested.
 */
#include "forms/fobarshapes.h"
#include "forms/foformprops.h"

#include "dc.h"
#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "shape/foinplacebutton.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CFOVertScrollBarShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOHorzScrollBarShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOSliderShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOProgressCtrlShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOSeparatorShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Two one-pixel frames, then the face: a 20 by 20 button keeps a 16 by 16 face. The rectangle is
// passed by value, so shrinking it does not reach the caller.
void RaisedButtonFace(CDC* pDC, CRect b)
{
    pDC->Draw3dRect(&b, 0xC0C0C0, 0);
    b.DeflateRect(1, 1);
    pDC->Draw3dRect(&b, 0xFFFFFF, 0x474747);
    b.DeflateRect(1, 1);
    pDC->FillSolidRect(&b, SysColor(COLOR_BTNFACE));
}

// A scroll bar's track, its two buttons and their arrows.
void DrawScrollBar(CFODrawShape* pShape, CDC* pDC, const CRect& b1, const CRect& b2, const POINT* pArrow1,
                   const POINT* pArrow2)
{
    const CRect r = NormalRect(pShape);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&r, pShape->GetBkColor());
    RaisedButtonFace(pDC, b1);
    RaisedButtonFace(pDC, b2);
    CGdiObject* pOldBrush = pDC->SelectStockObject(BLACK_BRUSH);
    pDC->Polygon(pArrow1, 4);
    pDC->Polygon(pArrow2, 4);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SetBkMode(nOldMode);
}

// The value text of the slider and the progress bar read as a number, truncated.
void SetValueCaption(CFOPEFormBaseShape* pShape, const CString& strCaption)
{
    double d = FOWideToDouble(strCaption);
    // A NaN differs from itself. It has to be caught before the clamp, which would let it through
    // to an undefined conversion.
    if (!(d == d))
        d = 0.0;
    d = std::clamp(d, -2147483648.0, 4294967295.0);
    // Going through long long lets a negative number wrap: the text -5 passes 4294967291 to
    // SetValueInt, while SetValue below gets -5. The text 12.9 gives 12 for both.
    const UINT nValue = static_cast<UINT>(static_cast<long long>(d));
    pShape->SetValueInt(&nValue);
    double dValue = static_cast<double>(static_cast<long long>(d));
    pShape->SetValue(&dValue);
}

void PlaceCaptionEditor(CFODrawShape* pShape, CDC* pDC)
{
    if (pShape->GetInplaceEditor() && pShape->CanEditLabel()) {
        const BOOL bOutline = TRUE;
        pShape->CalcEditRect(pDC, BoundRectOf(pShape), pShape->GetDrawText(), &bOutline);
    }
}

void FormatValueCaption(CFOPEFormBaseShape* pShape, CString& strCaption)
{
    strCaption.Format(u"%u", static_cast<UINT>(pShape->GetValueInt()));
}

}  // namespace

void FORegisterFormBars()
{
    FORegisterShapeCreator(CFOVertScrollBarShape::kTypeId, &NewShape<CFOVertScrollBarShape>);
    FORegisterShapeCreator(CFOHorzScrollBarShape::kTypeId, &NewShape<CFOHorzScrollBarShape>);
    FORegisterShapeCreator(CFOSliderShape::kTypeId, &NewShape<CFOSliderShape>);
    FORegisterShapeCreator(CFOProgressCtrlShape::kTypeId, &NewShape<CFOProgressCtrlShape>);
    FORegisterShapeCreator(CFOSeparatorShape::kTypeId, &NewShape<CFOSeparatorShape>);
}

double FOGetMinValue(CFODrawShape* pShape)
{
    double d = 0.0;
    pShape->GetPropDouble(d, P_ID_EXT_MINVALUE);
    return d;
}

double FOGetMaxValue(CFODrawShape* pShape)
{
    double d = 100.0;
    pShape->GetPropDouble(d, P_ID_EXT_MAXVALUE);
    return d;
}

double FOValueFraction(double dValue, double dMin, double dMax)
{
    const double dRange = dMax - dMin;
    // Written as a negated test so that a NaN range fails it too. An empty or reversed range gives
    // 0 and skips the division; 30 in a range of 20 to 60 gives 10 / 40 = 0.25.
    if (!(dRange > 0.0) || !std::isfinite(dRange))
        return 0.0;
    return std::clamp((dValue - dMin) / dRange, 0.0, 1.0);
}

// ---- Pixel ellipses

void FOBlendColorByAngle(double dAngle, COLORREF* pcrOut, COLORREF crFirst, COLORREF crSecond)
{
    if (!pcrOut)
        return;
    // Shifts the angle so that -2.356 becomes 0, where the cosine is 1 and the result is crFirst.
    // At 0.785 the shifted angle is -3.141, the cosine is about -1 and the result is almost
    // crSecond.
    double a = -dAngle - 2.356;
    if (a < -3.1415)
        a += 6.293;
    else if (a > 3.1415)
        a = 6.293 - a;
    const double t = (std::cos(a) + 1.0) / 2.0;
    auto mix = [t](int nFirst, int nSecond) { return static_cast<int>(t * nFirst + (1.0 - t) * nSecond); };
    *pcrOut = RGB(mix(GetRValue(crFirst), GetRValue(crSecond)), mix(GetGValue(crFirst), GetGValue(crSecond)),
                  mix(GetBValue(crFirst), GetBValue(crSecond)));
}

namespace {

// Radii past this draw nothing: no page is that large, and walking them pixel by pixel would
// not end in useful time.
constexpr int kMaxPixelEllipseRadius = 1 << 20;

// The midpoint ellipse from the horizontal extremes: y steps first, then x; each step hands
// its offsets from the centre to the plotter. The midpoint tests are taken in 128 bits, which
// hold them for every radius walked.
template <class Plot>
void WalkEllipse(int rx, int ry, Plot plot)
{
    if (rx < 0 || ry < 0 || rx > kMaxPixelEllipseRadius || ry > kMaxPixelEllipseRadius)
        return;
    using Wide = __int128;
    // At the largest radius a2 and b2 are 2^40 each, and four times their product is 2^82, more
    // than 64 bits hold.
    const long long a2 = static_cast<long long>(rx) * rx, b2 = static_cast<long long>(ry) * ry;
    const Wide limit = Wide(4) * a2 * b2;
    long long x = rx, y = 0;
    // The region where y changes faster; the midpoint (x - 1/2, y) decides a step of x.
    long long dx = 2 * b2 * x, dy = 0;
    // Each loop plots before it steps, so the point at the changeover is plotted once. For rx = ry
    // = 2 the limit is 64; this loop plots (2, 0) and (2, 1), the second one (1, 2) and (0, 2).
    while (dy <= dx) {
        plot(static_cast<int>(x), static_cast<int>(y));
        ++y;
        dy += 2 * a2;
        // Both sides are multiplied by 4 to stay in whole numbers: (x - 1/2)^2 is x^2 - x + 1/4,
        // and the quarter turns into the lone b2.
        if (4 * (Wide(b2) * (x * x - x) + Wide(a2) * y * y) + b2 > limit) {
            --x;
            dx -= 2 * b2;
        }
    }
    // The region where x changes faster; the midpoint (x, y + 1/2) decides a step of y.
    while (x >= 0) {
        // x falls at each turn and 0 is still plotted, so the walk reaches the vertical axis and
        // ends at x = -1.
        plot(static_cast<int>(x), static_cast<int>(y));
        --x;
        if (4 * (Wide(b2) * x * x + Wide(a2) * (y * y + y)) + a2 <= limit)
            ++y;
    }
}

}  // namespace

void FODrawPixelEllipse(CDC* pDC, int xc, int yc, int rx, int ry, COLORREF crColor, BOOL bDotted)
{
    if (!pDC)
        return;
    bool bOn = true;
    // One quadrant is walked and mirrored into four. On the axes two mirrored pixels coincide and
    // are set twice, which changes nothing here but would with an inverting draw mode.
    WalkEllipse(rx, ry, [&](int x, int y) {
        if (bOn) {
            pDC->SetPixelV(xc + x, yc + y, crColor);
            pDC->SetPixelV(xc - x, yc + y, crColor);
            pDC->SetPixelV(xc - x, yc - y, crColor);
            pDC->SetPixelV(xc + x, yc - y, crColor);
        }
        if (bDotted)
            bOn = !bOn;
    });
}

void FODrawShadedEllipse(CDC* pDC, int xc, int yc, int rx, int ry, COLORREF crFirst, COLORREF crSecond)
{
    if (!pDC)
        return;
    const double pi = 3.141592654;
    WalkEllipse(rx, ry, [&](int x, int y) {
        // theta lies between 0 and pi / 2; the other quadrants get it reflected, within -pi to pi.
        // With y growing downward, theta = 0.785 gives nearly crSecond at the lower right, and
        // about -2.356, so crFirst, at the upper left.
        const double theta = std::atan2(static_cast<double>(y), static_cast<double>(x));
        COLORREF cr = 0;
        FOBlendColorByAngle(theta, &cr, crFirst, crSecond);
        pDC->SetPixelV(xc + x, yc + y, cr);
        FOBlendColorByAngle(pi - theta, &cr, crFirst, crSecond);
        pDC->SetPixelV(xc - x, yc + y, cr);
        FOBlendColorByAngle(theta - pi, &cr, crFirst, crSecond);
        pDC->SetPixelV(xc - x, yc - y, cr);
        FOBlendColorByAngle(-theta, &cr, crFirst, crSecond);
        pDC->SetPixelV(xc + x, yc - y, cr);
    });
}

// ---- Scroll bars

CFOVertScrollBarShape::CFOVertScrollBarShape()
{
    SetShapeType(kTypeId);
    SetPropColor(P_ID_BK_COLOR, 0xDEDEDE);
    SetPropLabelShow(FALSE);
}

CFOVertScrollBarShape::CFOVertScrollBarShape(const CFOVertScrollBarShape& other) : CFODrawPortsShape(other) {}

void CFOVertScrollBarShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOVertScrollBarShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    const int mx = FOMidClamped(r.left, r.right);
    // With the top at 100 the tip is at 109 and the base at 112, inside the button's 100 to 120.
    // The down arrow mirrors this from the bottom edge.
    const POINT up[4] = {{mx, r.top + 9}, {mx - 3, r.top + 12}, {mx + 3, r.top + 12}, {mx, r.top + 9}};
    const POINT down[4] = {{mx, r.bottom - 9}, {mx - 3, r.bottom - 12}, {mx + 3, r.bottom - 12}, {mx, r.bottom - 9}};
    DrawScrollBar(this, pDC, CRect(r.left, r.top, r.right, r.top + 20), CRect(r.left, r.bottom - 20, r.right, r.bottom),
                  up, down);
}

void CFOVertScrollBarShape::BuildOutlineArea(CFOArea* pArea)
{
    // The position follows the points: moves, sizes and the page's drawing of a region use it.
    if (PointsOutline(this, pArea)) {
        m_rcPosition = pArea->GetBoundRect();
        SetRectDirty();
    }
}

CFOHorzScrollBarShape::CFOHorzScrollBarShape()
{
    SetShapeType(kTypeId);
    SetPropColor(P_ID_BK_COLOR, 0xDEDEDE);
    SetWithPen(0);
    SetPropLabelShow(FALSE);
}

CFOHorzScrollBarShape::CFOHorzScrollBarShape(const CFOHorzScrollBarShape& other) : CFODrawPortsShape(other) {}

void CFOHorzScrollBarShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOHorzScrollBarShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    const int my = FOMidClamped(r.top, r.bottom);
    const POINT left[4] = {{r.left + 12, my - 3}, {r.left + 9, my}, {r.left + 12, my + 3}, {r.left + 12, my - 3}};
    const POINT right[4] = {{r.right - 12, my - 3}, {r.right - 9, my}, {r.right - 12, my + 3}, {r.right - 12, my - 3}};
    DrawScrollBar(this, pDC, CRect(r.left, r.top, r.left + 20, r.bottom), CRect(r.right - 20, r.top, r.right, r.bottom),
                  left, right);
}

void CFOHorzScrollBarShape::BuildOutlineArea(CFOArea* pArea)
{
    // When PointsOutline reports failure the old position stays.
    if (PointsOutline(this, pArea)) {
        m_rcPosition = pArea->GetBoundRect();
        SetRectDirty();
    }
}

// ---- Slider

CFOSliderShape::CFOSliderShape()
{
    SetShapeType(kTypeId);
    SetWithPen(0);
    SetPropLabelShow(FALSE);
}

// A copy made during a drag starts out not dragging.
CFOSliderShape::CFOSliderShape(const CFOSliderShape& other) : CFOPEFormBaseShape(other), m_bDragging(0) {}

void CFOSliderShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFOPEFormBaseShape::Create(rect, strCaption);
}

void CFOSliderShape::SetMouseCapture(BOOL bCapture) { FOCaptureCanvasMouse(m_pCanvas, bCapture); }

void CFOSliderShape::GetCaption(CString& strCaption) { FormatValueCaption(this, strCaption); }

void CFOSliderShape::SetCaption(const CString& strCaption) { SetValueCaption(this, strCaption); }

BOOL CFOSliderShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    // A shape that is disabled or not editable gets no control, yet the answer is TRUE either way.
    // An existing control is kept and not made twice.
    if (CanEditLabel() && !BoolOf(this, P_ID_DISABLED, FALSE)) {
        m_pCanvas = pView;
        if (!m_pControl) {
            m_pControl = new CFOInplaceButtonControl(this);
            m_pControl->SetActive(TRUE);
        }
    }
    return TRUE;
}

void CFOSliderShape::DrawSlider(CDC* pDC, BOOL b3d)
{
    // The minimum size is applied before the rectangle is read, so that the fixed groove and thumb
    // offsets are laid out in the grown box.
    GrowToMinimumSize(60, 24);
    const CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, GetBkColor());
    CRect rcGroove(r.left + 9, r.top + 12, r.right - 9, r.top + 14);
    if (b3d)
        pDC->Draw3dRect(&rcGroove, 0, SysColor(COLOR_BTNFACE));
    rcGroove.InflateRect(1, 1);
    pDC->Draw3dRect(&rcGroove, 0x474747, 0xFFFFFF);
    // Where the value stands between the minimum and the maximum.
    const double t = FOValueFraction(GetValueInt(), FOGetMinValue(this), FOGetMaxValue(this));
    // The thumb's centre runs from 8 inside the left edge to 8 inside the right. In a box from 100
    // to 216, a quarter of the range gives 108 + 25 = 133, so a thumb from 128 to 138. The width
    // is computed in double, so extreme coordinates do not overflow an integer.
    const int x = FOAddClamped(r.left + 8, static_cast<long long>(t * (static_cast<double>(r.right) - r.left - 16)));
    m_rcThumb = CRect(x - 5, r.top + 4, x + 5, r.top + 25);
    CRect rc = m_rcThumb;
    pDC->FillSolidRect(&rc, SysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(&rc, 0xFFFFFF, 0);
    if (b3d) {
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, SysColor(COLOR_BTNFACE), 0x474747);
    }
}

void CFOSliderShape::OnDrawFlat(CDC* pDC) { DrawSlider(pDC, FALSE); }

void CFOSliderShape::OnDraw3d(CDC* pDC) { DrawSlider(pDC, TRUE); }

double CFOSliderShape::ValueFromPoint(const CPoint& point)
{
    const CRect b = GetBoundRect();
    const double dMin = FOGetMinValue(this), dMax = FOGetMaxValue(this);
    // The same 8 and 16 as in DrawSlider, so the two must change together: in a box from 100 to
    // 216 with a range of 0 to 100, x = 133 gives 25. A point left of the track counts as 0.
    const int nTrack = b.right - b.left - 16;
    const int d = std::max(0, static_cast<int>(point.x - b.left - 8));
    double v = nTrack > 0 ? dMin + (dMax - dMin) * d / nTrack : dMin;
    // The ends are settled before the steps: with a range of 0 to 95 and a step of 10, dragging to
    // the far right still gives 95.
    if (v <= dMin) {
        v = std::trunc(dMin);
    } else if (v >= dMax) {
        v = std::trunc(dMax);
    } else if (BoolOf(this, P_ID_ENABLE_GAUGE_STEP, FALSE)) {
        double s = 1.0;
        GetPropDouble(s, P_ID_GAUGE_STEP_VALUE);
        // Steps count from the minimum: minimum 5, step 10 and v = 37 give 5 + 10 * 3 = 35. A step
        // of 0 or less is ignored.
        if (s > 0.0)
            v = dMin + s * std::trunc((v - dMin) / s);
    }
    return std::trunc(v);
}

void CFOSliderShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonDown(nFlags, point);
    if (BoolOf(this, P_ID_ENABLE_DRAG, TRUE) && m_rcThumb.PtInRect(point))
        m_bDragging = 1;
}

void CFOSliderShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnMouseMove(nFlags, point);
    if (!m_bDragging)
        return;
    SetValueAt(point);
}

void CFOSliderShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonUp(nFlags, point);
    // The drag ends before the property is looked at, so switching dragging off midway does not
    // leave it running. The value is then set even without a drag, which lets a click beside the
    // thumb move it.
    m_bDragging = 0;
    if (!BoolOf(this, P_ID_ENABLE_DRAG, TRUE))
        return;
    SetValueAt(point);
}

void CFOSliderShape::SetValueAt(const CPoint& point)
{
    // A value text set from a record or a shared value leaves the number behind it; the number
    // follows the text first, so that a press where the old number stood still moves the thumb.
    m_dValue = GetValueInt();
    // A mouse move that stays within one whole value leaves this text as it was and causes no
    // repaint.
    const CString strBefore = GetValueText();
    double v = ValueFromPoint(point);
    SetValue(&v);
    // The canvas repaints a form shape after the release only: a thumb dragged to a new value
    // is redrawn here.
    if (GetValueText() != strBefore)
        Invalidate();
}

void CFOSliderShape::OnMouseLeave()
{
    if (!m_bDragging)
        return;
    // The value reached so far stays; a new press on the thumb is needed to go on dragging.
    m_bDragging = 0;
    Invalidate();
}

void CFOSliderShape::OnKillFocus(CWnd*)
{
    if (FOCanvasHooks* pView = GetView())
        pView->EndFormShapeEdit(this);
}

// ---- Progress bar

CFOProgressCtrlShape::CFOProgressCtrlShape()
{
    SetShapeType(kTypeId);
    SetPropColor(P_ID_FONT_COLOR, 0xFFFFFF);
    SetWithPen(0);
    SetWithFont(TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    const UINT nValue = 60;
    SetValueInt(&nValue);
}

CFOProgressCtrlShape::CFOProgressCtrlShape(const CFOProgressCtrlShape& other) : CFOPEFormBaseShape(other) {}

void CFOProgressCtrlShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFOPEFormBaseShape::Create(rect, strCaption);
}

void CFOProgressCtrlShape::GetCaption(CString& strCaption) { FormatValueCaption(this, strCaption); }

void CFOProgressCtrlShape::SetCaption(const CString& strCaption) { SetValueCaption(this, strCaption); }

BOOL CFOProgressCtrlShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (CanEditLabel() && !BoolOf(this, P_ID_DISABLED, FALSE)) {
        m_pCanvas = pView;
        if (!m_pControl) {
            m_pControl = new CFOInplaceButtonControl(this);
            m_pControl->SetActive(TRUE);
        }
    }
    return TRUE;
}

void CFOProgressCtrlShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    // No label pass: an open caption editor is placed here, as the label pass does.
    PlaceCaptionEditor(this, pDC);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOProgressCtrlShape::DrawBar(CDC* pDC, CRect rcBar)
{
    const CRect r = NormalRect(this);
    // The text first: on a template page it brings the value text to the current record, so
    // the bar stands at the value it shows.
    const CString strText = GetDrawText();
    const double t = FOValueFraction(GetValueInt(), FOGetMinValue(this), FOGetMaxValue(this));
    // rcBar is a copy, so the caller's rectangle keeps its width. For a flat box from 100 to 300
    // the inner bar is 196 wide; 60 of 100 gives 117.6, cut to 117.
    rcBar.right = rcBar.left + static_cast<int>(t * (rcBar.right - rcBar.left));
    // A COLORREF holds blue above green and red, so this is a dark blue, behind the white text
    // colour the constructor sets.
    pDC->FillSolidRect(&rcBar, 0x800000);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The right edge is drawn in by 20, so the centred text stands 10 left of the middle.
    CRect rcText(r.left, r.top, r.right - 20, r.bottom);
    DrawLabelText(pDC, strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
}

void CFOProgressCtrlShape::OnDrawFlat(CDC* pDC)
{
    CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, GetBkColor());
    pDC->Draw3dRect(&r, 0, 0);
    r.DeflateRect(2, 2);
    DrawBar(pDC, r);
}

void CFOProgressCtrlShape::OnDraw3d(CDC* pDC)
{
    CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, GetBkColor());
    pDC->Draw3dRect(&r, 0x808080, 0xFFFFFF);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, 0, SysColor(COLOR_BTNFACE));
    // With the 1 taken off before, the bar starts 3 inside the edge, against 2 in the flat form.
    r.DeflateRect(2, 2);
    DrawBar(pDC, r);
}

// ---- Separator

CFOSeparatorShape::CFOSeparatorShape()
{
    SetShapeType(kTypeId);
    SetWithFont(TRUE);
    SetWithPen(0);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    m_bWithLabel = TRUE;
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
}

CFOSeparatorShape::CFOSeparatorShape(const CFOSeparatorShape& other) : CFODrawPortsShape(other) {}

void CFOSeparatorShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOSeparatorShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    PlaceCaptionEditor(this, pDC);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOSeparatorShape::OnDrawFlat(CDC* pDC)
{
    CRect r = NormalRect(this);
    const int w = r.Width(), h = r.Height();
    const COLORREF crShadow = SysColor(COLOR_BTNSHADOW), crLight = SysColor(COLOR_BTNHIGHLIGHT);
    // A box narrower than high is a vertical rule without a caption; a square one counts as
    // horizontal.
    if (w < h) {
        const int x = r.left + w / 2;
        const CRect rc(x, r.top, x + 2, r.bottom);
        pDC->Draw3dRect(&rc, crShadow, crLight);
        return;
    }
    const CString strText = GetDrawText();
    const int cx = strText.IsEmpty() ? 0 : pDC->GetTextExtent(strText).cx;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const int y = r.top + h / 2;
    // The line starts where the caption ends: a caption 50 wide in a box from 0 to 200 leaves the
    // line from 50 to 200. With no caption it spans the box.
    const CRect rcLine(r.left + cx, y, r.right, y + 2);
    pDC->Draw3dRect(&rcLine, crShadow, crLight);
    DrawLabelText(pDC, strText, &r, DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
}

void CFOSeparatorShape::BuildOutlineArea(CFOArea* pArea)
{
    if (PointsOutline(this, pArea)) {
        m_rcPosition = pArea->GetBoundRect();
        SetRectDirty();
    }
}

void CFOSeparatorShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    if (GetPointCount() < 2)
        return;
    // Only the first two points go in, so ConvertToPathShape works from one segment, not from the
    // four-corner box.
    polygons.Insert(FOPSimplePolygon(GetPointArray(), nullptr, 2, FALSE), 0xFFFF);
}

CFODrawShape* CFOSeparatorShape::ConvertToPathShape(const void*, const BOOL*)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
}
