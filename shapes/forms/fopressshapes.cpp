#include "forms/fopressshapes.h"
#include "forms/fobarshapes.h"
#include "forms/foformprops.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foinplacebutton.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CFORoundButtonShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)
FO_IMPLEMENT_FIGURE(CFOHMIButtonShape, CFORectShape, 0)
IMPLEMENT_SERIAL(CFOHyLinkShape, CFOStaticShape, VERSIONABLE_SCHEMA | 1)

namespace fo_press {

constexpr UINT kSpaceKey = 32;
constexpr int kClickDone = -1;

}  // namespace fo_press

using namespace fo_press;

void FOCaptureCanvasMouse(FOCanvasHooks* pView, BOOL bCapture)
{
    if (!bCapture) {
        ReleaseCapture();
        return;
    }
    if (CWnd* pWnd = pView ? pView->GetCanvasWnd() : nullptr)
        pWnd->SetCapture();
}

void FOReportClickDone(CFODrawShape* pShape)
{
    if (FOCanvasHooks* pView = pShape ? pShape->GetView() : nullptr) {
        const int nState = kClickDone;
        pView->OnFormStateChanged(pShape, &nState);
    }
}

void FORegisterFormPressShapes()
{
    FORegisterShapeCreator(CFORoundButtonShape::kTypeId, &NewShape<CFORoundButtonShape>);
    FORegisterShapeCreator(CFOHMIButtonShape::kTypeId, &NewShape<CFOHMIButtonShape>);
    FORegisterShapeCreator(CFOHyLinkShape::kTypeId, &NewShape<CFOHyLinkShape>);
}

BOOL FOPressState::Follow(BOOL bInside)
{
    bInside = bInside ? 1 : 0;
    if (!m_bTracking || bInside == m_bPressed)
        return FALSE;
    m_bPressed = bInside;
    return m_bRedrawOnChange;
}

BOOL FOPressState::KeyDown(UINT nChar)
{
    if (nChar != kSpaceKey)
        return FALSE;
    m_bPressed = 1;
    return m_bRedrawOnChange;
}

BOOL FOPressState::KeyUp(UINT nChar)
{
    if (nChar != kSpaceKey || !m_bPressed)
        return FALSE;
    m_bPressed = 0;
    return TRUE;
}

BOOL FOPressState::Leave()
{
    if (!m_bPressed && !m_bTracking)
        return FALSE;
    Release();
    return m_bRedrawOnChange;
}

// ---- Round button

CFORoundButtonShape::CFORoundButtonShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, SysColor(COLOR_BTNFACE));
    SetWithLabel(TRUE);
}

CFORoundButtonShape::CFORoundButtonShape(const CFORoundButtonShape& other) : FOPressButton(other)
{
    BuildRoundOutline(FirstThirdRect());
}

CFORoundButtonShape& CFORoundButtonShape::operator=(const CFORoundButtonShape& other)
{
    if (this == &other)
        return *this;
    CFOPEFormBaseShape::operator=(other);
    BuildRoundOutline(FirstThirdRect());
    return *this;
}

void CFORoundButtonShape::Serialize(CArchive& ar)
{
    CFOPEFormBaseShape::Serialize(ar);
    if (ar.IsLoading())
        m_outline.assign(kOutlinePoints, POINT{0, 0});
}

void CFORoundButtonShape::Create(const CRect& rect, const CString& strCaption)
{
    CRect rc(rect);
    rc.NormalizeRect();
    BuildRoundOutline(rc);
    CFOPEFormBaseShape::Create(rc, strCaption);
}

CRect CFORoundButtonShape::FirstThirdRect()
{
    if (GetPointCount() < 3)
        return CRect();
    const CPoint a = GetPointArray()[0], c = GetPointArray()[2];
    CRect rc(a, c);
    rc.NormalizeRect();
    return rc;
}

void CFORoundButtonShape::BuildRoundOutline(const CRect& rect)
{
    // The sizes taken in double, exact for any rectangle, then in single precision as before.
    const float rx = static_cast<float>(static_cast<double>(rect.right) - rect.left) * 0.5f;
    const float ry = static_cast<float>(static_cast<double>(rect.bottom) - rect.top) * 0.5f;
    const float cx = static_cast<float>(rect.left) + rx, cy = static_cast<float>(rect.top) + ry;
    const float a = 1.0f / std::sqrt(2.0f);
    const float p = (8.0f - std::sqrt(2.0f)) / 6.0f;
    const float q = (7.0f * std::sqrt(2.0f) - 8.0f) / 6.0f;
    // Unit offsets of the 13 points, in the order of the four arcs.
    const float unit[kOutlinePoints][2] = {{a, a},   {p, q},   {p, -q},   {a, -a}, {q, -p}, {-q, -p}, {-a, -a},
                                           {-p, -q}, {-p, q},  {-a, a},   {-q, p}, {q, p},  {a, a}};
    // Truncated toward zero, held in the LONG range: the control points lie outside the rectangle.
    const auto toLong = [](float v) { return static_cast<LONG>(std::clamp(v, -2147483648.0f, 2147483520.0f)); };
    m_outline.resize(kOutlinePoints);
    for (int i = 0; i < kOutlinePoints; ++i)
        m_outline[i] = POINT{toLong(cx + rx * unit[i][0]), toLong(cy + ry * unit[i][1])};
}

void CFORoundButtonShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 3)
        return;
    BuildRoundOutline(FirstThirdRect());
    pArea->SetPoints(m_outline.data(), kOutlinePoints, CFOArea::kClosedBezier);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFORoundButtonShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const CRect rc = NormalRect(this);
    const POINT c{FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom)};
    polygons.Insert(FOPSimplePolygon(c, rc.Width() / 2, rc.Height() / 2, 0, 3600, TRUE), 0xFFFF);
}

void CFORoundButtonShape::DrawTrackPolygon(CDC* pDC)
{
    const POINT* t = GetTrackPointArray();
    if (!pDC || !t || GetTrackPointCount() < 3)
        return;
    pDC->Ellipse(t[0].x, t[0].y, t[2].x, t[2].y);
    DrawPorts(pDC);
}

void CFORoundButtonShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && m_outline.size() == kOutlinePoints)
        DrawShadowBezier(pDC, m_outline.data(), kOutlinePoints);
}

void CFORoundButtonShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    if (m_press.m_bPressed) {
        const CRect r = NormalRect(this);
        DrawPressedRings(pDC, r.left, r.top, r.right, r.bottom);
    }
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFORoundButtonShape::DrawFace(CDC* pDC, BOOL bFlat)
{
    const CRect r = NormalRect(this);
    const int nSaved = pDC->SaveDC();
    if (m_outline.size() == kOutlinePoints)
        FillBezier(pDC, m_outline.data(), kOutlinePoints, GetBkColor(), GetPatternColor(), GetBrushType());
    const int xc = FOMidClamped(r.left, r.right), yc = FOMidClamped(r.top, r.bottom);
    const int rx = FOSubClamped(r.right, r.left) / 2, ry = FOSubClamped(r.bottom, r.top) / 2;
    FODrawPixelEllipse(pDC, xc, yc, rx - 1, ry - 1, 0, FALSE);
    FODrawShadedEllipse(pDC, xc, yc, rx - 2, ry - 2, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_3DDKSHADOW));
    FODrawShadedEllipse(pDC, xc, yc, rx - 3, ry - 3, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
    OnDrawFace(pDC, r.left, r.top, r.right, r.bottom);
    const CString strText = GetDrawText();
    if (!strText.IsEmpty()) {
        if (bFlat) {
            m_drawnLineX.clear();
            m_drawnLineY.clear();
            m_drawnLineText.clear();
            const CSize sz = pDC->GetTextExtent(strText);
            pDC->SetBkMode(TRANSPARENT);
            COLORREF crText = 0;
            GetPropColor(crText, P_ID_FONT_COLOR);
            pDC->SetTextColor(IsDisabled(this) ? SysColor(COLOR_BTNSHADOW) : crText);
            POINT pt{xc - sz.cx / 2, yc - sz.cy / 2};
            if ((pDC->GetViewportExt().cy < 0) != (pDC->GetWindowExt().cy < 0))
                pt.y = FOAddClamped(pt.y, sz.cy);
            if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
                pProxy->DrawTextAt(pDC, pt, strText, strText.GetLength());
            m_drawnLineX.push_back(static_cast<DWORD>(pt.x));
            m_drawnLineY.push_back(static_cast<DWORD>(pt.y));
            m_drawnLineText.push_back(strText);
        } else {
            const BOOL bOutline = FALSE;
            DrawLabel(pDC, r, &bOutline);
        }
    }
    pDC->RestoreDC(nSaved);
}

void CFORoundButtonShape::OnDrawFlat(CDC* pDC) { DrawFace(pDC, TRUE); }

void CFORoundButtonShape::OnDraw3d(CDC* pDC) { DrawFace(pDC, FALSE); }

void CFORoundButtonShape::DrawPressedRings(CDC* pDC, int left, int top, int right, int bottom)
{
    const int xc = FOMidClamped(left, right), yc = FOMidClamped(top, bottom);
    const int rx = FOSubClamped(right, left) / 2, ry = FOSubClamped(bottom, top) / 2;
    FODrawPixelEllipse(pDC, xc, yc, rx - 1, ry - 1, 0, FALSE);
    FODrawPixelEllipse(pDC, xc, yc, rx - 2, ry - 2, 0, FALSE);
    FODrawPixelEllipse(pDC, xc, yc, rx - 3, ry - 3, GetSysColor(COLOR_BTNHIGHLIGHT), FALSE);
}

void CFORoundButtonShape::GetTextBoxRect(CRect& rect, CDC*, int& nFlag)
{
    rect = NormalRect(this);
    nFlag = 0;
}

BOOL CFORoundButtonShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (!CanEditLabel())
        return TRUE;
    if (IsDisabled(this))
        return FALSE;
    m_pCanvas = pView;
    if (!m_pControl)
        m_pControl = new CFOInplaceButtonControl(this);
    m_pControl->SetActive(TRUE);
    return TRUE;
}

// ---- HMI button

CFOHMIButtonShape::CFOHMIButtonShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 255);
}

CFOHMIButtonShape::CFOHMIButtonShape(const CFOHMIButtonShape& other) : FOPressButton(other) {}

BYTE CFOHMIButtonShape::RingRed(int i)
{
    int c;
    if (i < 5)
        c = 72 - 18 * i;
    else if (i < 20)
        c = 18 * i - 90;
    else
        c = 103 - 18 * i;
    return static_cast<BYTE>(c & 0xFF);
}

void CFOHMIButtonShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    PrepareDrawDC(pDC);
    if (GetPropFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    CRect rc = BoundRectOf(this);
    const int d = m_press.m_bPressed ? -2 : -1;
    rc.OffsetRect(d, d);
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rc, &bOutline);
    RestoreDrawDCAlias(pDC);
}

void CFOHMIButtonShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect r = GetNormalBoundRect();
    const double w = (r.bottom - r.top) * 0.125;
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    for (int i = 0; i < kRingSegments && pProxy; ++i) {
        const COLORREF cr = RGB(RingRed(i), 0, 0);
        CBrush brush(cr);
        CPen pen(PS_SOLID, 3, cr);
        CGdiObject* pOldBrush = pDC->SelectObject(&brush);
        CGdiObject* pOldPen = pDC->SelectObject(&pen);
        pProxy->DrawRangeBar(pDC, 20.0 * i, 20.0 * i + 20.0, r, w, cr);
        if (pOldPen)
            pDC->SelectObject(pOldPen);
        if (pOldBrush)
            pDC->SelectObject(pOldBrush);
    }
    CRect rcFace(r);
    const int nInset = static_cast<int>(w) - 1;
    rcFace.DeflateRect(nInset, nInset);
    COLORREF crBack = 0xFFFFFF, crPattern = 0;
    GetPropColor(crBack, P_ID_BK_COLOR);
    GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    if (m_press.m_bPressed) {
        rcFace.OffsetRect(-2, -2);
        FillEllipse(pDC, rcFace, crBack, crPattern, 44);
    } else {
        rcFace.OffsetRect(-1, -1);
        FillEllipse(pDC, rcFace, crBack, crPattern, 1);
    }
}

// ---- Link text

CFOHyLinkShape::CFOHyLinkShape()
{
    SetShapeType(kTypeId);
    m_bWithLabel = TRUE;
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, SysColor(COLOR_BTNFACE));
    // A solid button face, where the static text is unfilled.
    SetPropInt(P_ID_BURSHTYPE, 1);
    SetPropInt(P_ID_TEXT_HORZ, 1);
    SetPropInt(P_ID_TEXT_VERT, 1);
    SetPropColor(P_ID_FONT_COLOR, 0xFF0000);
    SetWithFont(TRUE);
    SetWithPen(0);
    SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
}

CFOHyLinkShape::CFOHyLinkShape(const CFOHyLinkShape& other) : FOPressButton(other) { m_bWithLabel = TRUE; }

void CFOHyLinkShape::DrawPressedFrame(CDC* pDC, int left, int top, int right, int bottom)
{
    const CRect rc(left, top, right, bottom);
    pDC->Draw3dRect(&rc, 0x000000, 0xFFFFFF);
}

void CFOHyLinkShape::DrawLinkFrame(CDC* pDC, int left, int top, int right, int bottom)
{
    if (GetPropFlat())
        return;
    CRect rc(left, top, right, bottom);
    pDC->Draw3dRect(&rc, 0xFFFFFF, 0x000000);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, SysColor(COLOR_BTNFACE), 0x808080);
}

void CFOHyLinkShape::DrawLinkBody(CDC* pDC, BOOL b3d)
{
    // The face without an outline pen.
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    if (b3d)
        CFOStaticShape::OnDraw3d(pDC);
    else
        CFOStaticShape::OnDrawFlat(pDC);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    const CRect r = NormalRect(this);
    DrawLinkFrame(pDC, r.left, r.top, r.right, r.bottom);
}

void CFOHyLinkShape::OnDrawFlat(CDC* pDC) { DrawLinkBody(pDC, FALSE); }

void CFOHyLinkShape::OnDraw3d(CDC* pDC) { DrawLinkBody(pDC, TRUE); }

void CFOHyLinkShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    if (m_press.m_bPressed) {
        const CRect r = NormalRect(this);
        DrawPressedFrame(pDC, r.left, r.top, r.right, r.bottom);
    }
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, BoundRectOf(this), &bOutline);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

