#include "forms/foeditboxshape.h"
#include "forms/foformprops.h"

#include "archive.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

IMPLEMENT_SERIAL(CFOPEFormBaseShape, CFODrawPortsShape, 0)

namespace {

constexpr COLORREF kPromptColor = 0x767977;
constexpr int kPromptColorId = 9250;
constexpr int kPromptTextId = 9251;
constexpr int kResetValueId = 9252;

}  // namespace

CFOPEFormBaseShape::CFOPEFormBaseShape()
{
    SetWithFont(TRUE);
    SetFrameHandles(FALSE);
    SetWithPen(TRUE);
    SetWithLabel(TRUE);
    SetPropInt(P_ID_FONT_WEIGHT, 700);
    m_strValueText = u"Text";
}

CFOPEFormBaseShape::CFOPEFormBaseShape(const CFOPEFormBaseShape& other) : CFODrawPortsShape(other)
{
    m_strValueText = other.m_strValueText;
}

CFOPEFormBaseShape& CFOPEFormBaseShape::operator=(const CFOPEFormBaseShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    RemovePorts();
    for (int i = 0; i < other.GetPortCount(); ++i)
        if (CFODrawShape* pPort = other.PortFromNumber(i))
            AddPort(pPort->Copy());
    m_strValueText = other.m_strValueText;
    return *this;
}

CFOPEFormBaseShape::~CFOPEFormBaseShape() { CFOPEFormBaseShape::EndInplaceEdit(); }

CFODrawShape* CFOPEFormBaseShape::Copy() const { return new CFOPEFormBaseShape(*this); }

void CFOPEFormBaseShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsLoading())
        m_strValueText = u"Text";
}

void CFOPEFormBaseShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    m_points[0] = POINT{rect.left, rect.top};
    m_points[1] = POINT{rect.right, rect.top};
    m_points[2] = POINT{rect.right, rect.bottom};
    m_points[3] = POINT{rect.left, rect.bottom};
    m_basePoints = m_points;
    // The draw shape stores the caption through the virtual setter, which is the value here.
    const CString strValue = m_strValueText;
    CFODrawPortsShape::Create(rect, strCaption);
    m_strValueText = strValue;
    CFODrawShape::SetCaption(strCaption);
}

// ---- The in-place control

BOOL CFOPEFormBaseShape::CreateInplaceControl(FOCanvasHooks*, DWORD) { return TRUE; }

CFont* CFOPEFormBaseShape::NewControlFont(FOCanvasHooks* pView)
{
    FOPPropertyValue value;
    double dSize = FOGetGlobalResources().m_fDefaultFontPointSize;
    if (FindPropValue(value, P_ID_FONT_POINTSIZE) || GetPropValue(value, P_ID_FONT_POINTSIZE)) {
        float fSize = 0.0f;
        int nSize = 0;
        if (value.GetAsFloat(fSize) && fSize != 0.0f)
            dSize = fSize;
        else if (value.GetAsInt(nSize) && nSize != 0)
            dSize = nSize;
    }
    if (pView) {
        pView->AdjustFontPointSize(dSize, 1.0);
        dSize *= pView->GetInverseScale();
    }
    const float fPoints = static_cast<float>(dSize);
    LOGFONT lf{};
    lf.lfHeight = -PointsToLogical(&fPoints, nullptr, TRUE);
    int nWeight = 400;
    GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(GetPropFontItalic() ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(GetPropFontUnderline() ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(GetPropFontStrikeout() ? 1 : 0);
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString strFace = GetPropFontFaceName();
    const int nFace = std::min(strFace.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < nFace; ++i)
        lf.lfFaceName[i] = strFace[i];
    auto pFont = std::make_unique<CFont>();
    if (!pFont->CreateFontIndirect(&lf))
        return nullptr;
    return pFont.release();
}

void CFOPEFormBaseShape::DeleteControl()
{
    CFOInplaceControl* pControl = m_pControl;
    m_pControl = nullptr;
    m_pCanvas = nullptr;
    delete pControl;
}

BOOL CFOPEFormBaseShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (!CanEditLabel() || bDisabled)
        return TRUE;
    m_pCanvas = pView;
    if (!CreateInplaceControl(pView, WS_CHILD)) {
        DeleteControl();
        return FALSE;
    }
    if (!m_pControl)
        return TRUE;
    m_pControl->SetText(m_strValueText);
    delete m_pControlFont;
    m_pControlFont = NewControlFont(pView);
    if (m_pControlFont)
        m_pControl->SetEditFont(m_pControlFont, TRUE);
    m_pControl->SetActive(TRUE);
    return TRUE;
}

void CFOPEFormBaseShape::EndInplaceEdit()
{
    DeleteControl();
    delete m_pControlFont;
    m_pControlFont = nullptr;
}

int CFOPEFormBaseShape::PointsToLogical(const float* pfPoints, CDC* pDC, BOOL bVertical)
{
    std::unique_ptr<CImageDC> pOwn;
    if (!pDC) {
        pOwn = std::make_unique<CImageDC>(1, 1);
        pDC = pOwn.get();
    }
    const float fPoints = pfPoints ? *pfPoints : 0.0f;
    constexpr float kPerPoint = 0.013888889f;
    POINT pts[2] = {{static_cast<LONG>(static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSX)) * fPoints * kPerPoint),
                     static_cast<LONG>(static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSY)) * fPoints * kPerPoint)},
                    {0, 0}};
    pDC->DPtoLP(pts, 2);
    return bVertical ? std::abs(pts[0].y - pts[1].y) : std::abs(pts[0].x - pts[1].x);
}

CBrush* CFOPEFormBaseShape::OnCtlColor(CDC* pDC)
{
    if (pDC)
        pDC->SetBkColor(GetBkColor());
    return GetBrush(pDC);
}

void CFOPEFormBaseShape::SetControlText(LPCTSTR lpszText)
{
    if (m_pControl)
        m_pControl->SetText(CString(lpszText ? lpszText : u""));
}

void CFOPEFormBaseShape::DrawInplaceControl(CDC* pDC, const CRect& rect)
{
    if (!m_pControl || !m_pControl->GetWindow() || !pDC)
        return;
    if (FOGetGlobalResources().m_bRenderToBitmap) {
        COLORREF crBack = 0xFFFFFF;
        GetPropColor(crBack, P_ID_BK_COLOR);
        pDC->FillSolidRect(&rect, crBack);
        return;
    }
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (bDisabled)
        return;
    const CRect rcBound = GetBoundRect();
    pDC->FillSolidRect(&rcBound, 0xFFFFFF);
    const int w = GetLineWidth();
    CRect rc(rect);
    rc.left = FOAddClamped(rc.left, std::max(w / 2, 1));
    rc.top = FOAddClamped(rc.top, std::max(w / 2, 1));
    rc.right = FOSubClamped(rc.right, std::max(w - w / 2, 1));
    rc.bottom = FOSubClamped(rc.bottom, std::max(w - w / 2, 1));
    pDC->LPtoDP(&rc);
    rc.NormalizeRect();
    if (ControlNeedsPlacing(rc)) {
        m_pControl->SetRedraw(FALSE);
        m_pControl->Show(FALSE);
        m_pControl->MoveWindow(rc, TRUE);
        m_pControl->SetFocus();
        m_pControl->Show(TRUE);
        m_pControl->SetRedraw(TRUE);
    }
    m_pControl->DrawButtons(pDC);
}

BOOL CFOPEFormBaseShape::ControlNeedsPlacing(const CRect& rcDevice)
{
    if (!m_pControl)
        return FALSE;
    // The window rectangle is on the screen; the canvas window's client area is the device's.
    CRect rcWnd = m_pControl->GetWindowRect();
    if (rcWnd.Width() == 0 || rcWnd.Height() == 0)
        return TRUE;
    if (CWnd* pCanvasWnd = m_pCanvas ? m_pCanvas->GetCanvasWnd() : nullptr)
        pCanvasWnd->ScreenToClient(&rcWnd);
    return rcWnd != rcDevice;
}

void CFOPEFormBaseShape::CommitControlText()
{
    if (!m_pControl || !m_pControl->GetWindow())
        return;
    CString strText;
    m_pControl->GetText(strText);
    SetValueText(strText);
}

void CFOPEFormBaseShape::UpdateControlFont(FOCanvasHooks* pView)
{
    if (!m_pControl || !m_pControl->GetWindow() || !pView)
        return;
    CString strText;
    m_pControl->GetText(strText);
    m_pControl->SetText(strText);
    CFont* pFont = NewControlFont(pView);
    delete m_pControlFont;
    m_pControlFont = pFont;
    if (pFont)
        m_pControl->SetEditFont(pFont, TRUE);
}

CFOInplaceControl* CFOPEFormBaseShape::GetInplaceControl() { return m_pControl; }

int CFOPEFormBaseShape::GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight)
{
    TEXTMETRIC tm{};
    if (pDC)
        pDC->GetTextMetrics(&tm);
    const int nHeight = tm.tmHeight + tm.tmExternalLeading;
    // The bit is set for variable-pitch fonts.
    const int nWidth = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? tm.tmAveCharWidth * 3 / 2 : tm.tmAveCharWidth;
    if (pnHeight)
        *pnHeight = nHeight;
    if (pnWidth)
        *pnWidth = nWidth;
    return nWidth;
}

int CFOPEFormBaseShape::GetValueInt()
{
    if (m_strValueText.IsEmpty())
        return 0;
    const double d = std::trunc(FOWideToDouble(m_strValueText));
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min())))
        return std::isnan(d) ? 0 : std::numeric_limits<int>::min();
    if (d > static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

void CFOPEFormBaseShape::SetValueInt(const UINT* pnValue)
{
    if (pnValue)
        m_strValueText.Format(u"%u", *pnValue);
}

// ---- Value text and numbers

void CFOPEFormBaseShape::SetValueText(const CString& strText)
{
    m_strValueText = strText;
    if (FOCanvasHooks* pView = GetView())
        pView->OnFormValueTextChanged(this, strText);
}

double CFOPEFormBaseShape::GetValue() { return FOWideToDouble(m_strValueText); }

void CFOPEFormBaseShape::ClampValue(double* pdValue)
{
    if (!pdValue)
        return;
    m_dValue = *pdValue;
    m_strValueText.Format(u"%.f", *pdValue);
    ParseValueText(pdValue);
}

void CFOPEFormBaseShape::SetValue(double* pdValue)
{
    if (!pdValue || *pdValue == m_dValue)
        return;
    m_dValue = *pdValue;
    m_strValueText.Format(u"%.f", *pdValue);
    if (FOCanvasHooks* pView = GetView())
        pView->OnFormValueChanged(this, pdValue);
}

void CFOPEFormBaseShape::GetCaption(CString& strCaption) { strCaption = m_strValueText; }

void CFOPEFormBaseShape::SetCaption(const CString& strCaption) { SetValueText(strCaption); }

CString CFOPEFormBaseShape::GetDrawText()
{
    if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
        return pPage->GetShapeBoundValue(this);
    return GetValueText();
}

void CFOPEFormBaseShape::GetCaptionFieldNames(CStringArray& arNames)
{
    if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
        pPage->GetShapeDataFields(this, arNames);
}

// ---- Custom values

void CFOPEFormBaseShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    auto add = [this](int nId, const FOPPropertyValue& value) { m_customValues.push_back(FOPCustomValue{nId, value}); };
    AddFormBorderValues(m_customValues);
    FOPPropertyValue v;
    v.SetColor(kPromptColor);
    add(kPromptColorId, v);
    v.SetString(CString());
    add(kPromptTextId, v);
    add(kResetValueId, v);
}

BOOL CFOPEFormBaseShape::GetDefaultPropValue(FOPPropertyValue& value, int nPropId)
{
    FOGlobalResources& res = FOGetGlobalResources();
    const BOOL bStyle = res.m_bUseStyleDefaults;
    res.m_bUseStyleDefaults = FALSE;
    const BOOL bFound = CFODrawShape::GetDefaultPropValue(value, nPropId);
    res.m_bUseStyleDefaults = bStyle;
    return bFound;
}

namespace {


}  // namespace

BOOL CFOPEFormBaseShape::GetLeftBorder() { return BoolOf(this, P_ID_EXT_LEFTBORDER, FALSE); }
void CFOPEFormBaseShape::SetLeftBorder(BOOL bBorder) { SetPropBool(P_ID_EXT_LEFTBORDER, bBorder); }
BOOL CFOPEFormBaseShape::GetTopBorder() { return BoolOf(this, P_ID_EXT_TOPBORDER, FALSE); }
void CFOPEFormBaseShape::SetTopBorder(BOOL bBorder) { SetPropBool(P_ID_EXT_TOPBORDER, bBorder); }
BOOL CFOPEFormBaseShape::GetRightBorder() { return BoolOf(this, P_ID_EXT_RIGHTBORDER, FALSE); }
void CFOPEFormBaseShape::SetRightBorder(BOOL bBorder) { SetPropBool(P_ID_EXT_RIGHTBORDER, bBorder); }
BOOL CFOPEFormBaseShape::GetBottomBorder() { return BoolOf(this, P_ID_EXT_BOTTOMBORDER, TRUE); }
void CFOPEFormBaseShape::SetBottomBorder(BOOL bBorder) { SetPropBool(P_ID_EXT_BOTTOMBORDER, bBorder); }
BOOL CFOPEFormBaseShape::GetPrintWithBorder() { return BoolOf(this, P_ID_EXT_PRINTWITHBORDER, TRUE); }
void CFOPEFormBaseShape::SetPrintWithBorder(BOOL bPrint) { SetPropBool(P_ID_EXT_PRINTWITHBORDER, bPrint); }

COLORREF CFOPEFormBaseShape::GetPromptColor()
{
    COLORREF cr = kPromptColor;
    GetPropColor(cr, kPromptColorId);
    return cr;
}

void CFOPEFormBaseShape::SetPromptColor(COLORREF crColor) { SetPropColor(kPromptColorId, crColor); }
CString CFOPEFormBaseShape::GetPromptText() { return StringOf(this, kPromptTextId); }
void CFOPEFormBaseShape::SetPromptText(const CString& strText) { SetPropString(kPromptTextId, strText); }
CString CFOPEFormBaseShape::GetResetValue() { return StringOf(this, kResetValueId); }
void CFOPEFormBaseShape::SetResetValue(const CString& strText) { SetPropString(kResetValueId, strText); }
CString CFOPEFormBaseShape::GetChoiceList() { return StringOf(this, P_ID_EXT_CHOICELIST); }

// ---- Geometry and drawing

CRect CFOPEFormBaseShape::GetTextMargins(CDC* pDC)
{
    CRect rc(0, 0, 0, 0);
    if (!pDC)
        return rc;
    const int nFactor = GetPropBulletType() > 0 ? 4 : 0;
    CFont* pOld = pDC->SelectObject(GetDrawFont(pDC));
    TEXTMETRIC tm{};
    if (pDC->GetTextMetrics(&tm)) {
        rc.top = tm.tmExternalLeading / 2;
        rc.bottom = tm.tmExternalLeading - rc.top;
        rc.left = tm.tmAveCharWidth * nFactor / 2;
        rc.right = tm.tmAveCharWidth * nFactor - rc.left;
    }
    if (pOld)
        pDC->SelectObject(pOld);
    return rc;
}

void CFOPEFormBaseShape::GetCharSize(CRect& rcMargins, CDC* pDC) { rcMargins = GetTextMargins(pDC); }

void CFOPEFormBaseShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

BOOL CFOPEFormBaseShape::CalcRotateHandlePoint(CPoint&) { return FALSE; }

void CFOPEFormBaseShape::OnDrawBody(CDC*) {}

void CFOPEFormBaseShape::OnDrawFlat(CDC* pDC) { OnDrawBody(pDC); }

void CFOPEFormBaseShape::OnDraw3d(CDC* pDC) { OnDrawBody(pDC); }

void CFOPEFormBaseShape::DrawBorderLines(CDC* pDC)
{
    if (!pDC)
        return;
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pDC->IsPrinting() && !GetPrintWithBorder())
        return;
    const CRect rc = GetNormalBoundRect();
    if (GetLeftBorder() == 1) {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.left, rc.bottom);
    }
    if (GetTopBorder() == 1) {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.right, rc.top);
    }
    if (GetRightBorder() == 1) {
        pDC->MoveTo(rc.right, rc.top);
        pDC->LineTo(rc.right, rc.bottom);
    }
    if (GetBottomBorder() == 1) {
        pDC->MoveTo(rc.left, rc.bottom);
        pDC->LineTo(rc.right, rc.bottom);
    }
}

// ---- Input

void CFOPEFormBaseShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnLButtonDown(nFlags, point);
    if (m_pControl)
        m_pControl->OnLButtonDown(nFlags, point);
}

void CFOPEFormBaseShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnLButtonUp(nFlags, point);
    if (m_pControl)
        m_pControl->OnLButtonUp(nFlags, point);
}

void* CFOPEFormBaseShape::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    void* pResult = CFODrawPortsShape::OnLButtonDblClk(nFlags, point);
    if (m_pControl)
        m_pControl->OnLButtonDblClk(nFlags, point);
    return pResult;
}

void* CFOPEFormBaseShape::OnRButtonDown(UINT nFlags, const CPoint& point)
{
    void* pResult = CFODrawPortsShape::OnRButtonDown(nFlags, point);
    if (m_pControl)
        m_pControl->OnRButtonDown(nFlags, point);
    return pResult;
}

void CFOPEFormBaseShape::OnRButtonUp(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnRButtonUp(nFlags, point);
    if (m_pControl)
        m_pControl->OnRButtonUp(nFlags, point);
}

void CFOPEFormBaseShape::OnRButtonDblClk(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnRButtonDblClk(nFlags, point);
    if (m_pControl)
        m_pControl->OnRButtonDblClk(nFlags, point);
}

void CFOPEFormBaseShape::OnMButtonDown(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnMButtonDown(nFlags, point);
    if (m_pControl)
        m_pControl->OnMButtonDown(nFlags, point);
}

void CFOPEFormBaseShape::OnMButtonUp(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnMButtonUp(nFlags, point);
    if (m_pControl)
        m_pControl->OnMButtonUp(nFlags, point);
}

void CFOPEFormBaseShape::OnMButtonDblClk(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnMButtonDblClk(nFlags, point);
    if (m_pControl)
        m_pControl->OnMButtonDblClk(nFlags, point);
}

void CFOPEFormBaseShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnMouseMove(nFlags, point);
    if (m_pControl)
        m_pControl->OnMouseMove(nFlags, point);
}

void CFOPEFormBaseShape::OnMouseLeave()
{
    if (m_pControl)
        m_pControl->OnMouseLeave();
}

void CFOPEFormBaseShape::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CFODrawPortsShape::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_pControl)
        m_pControl->OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOPEFormBaseShape::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CFODrawPortsShape::OnKeyUp(nChar, nRepCnt, nFlags);
    if (m_pControl)
        m_pControl->OnKeyUp(nChar, nRepCnt, nFlags);
}

BOOL CFOPEFormBaseShape::QueryText(CString&) { return FALSE; }

void CFOPEFormBaseShape::OnKillFocus(CWnd* pNewWnd)
{
    CFODrawPortsShape::OnKillFocus();
    if (m_pControl)
        FOEndShapeInplaceEdit(this, pNewWnd);
}

void FOEndShapeInplaceEdit(CFOPEFormBaseShape* pShape, CWnd* pNewFocus)
{
    if (!pShape || !pNewFocus)
        return;
    FOCanvasHooks* pCanvas = pShape->GetEditCanvas();
    if (!pCanvas)
        pCanvas = pShape->GetView();
    if (!pCanvas)
        return;
    CWnd* pCanvasWnd = pCanvas->GetCanvasWnd();
    if (pNewFocus == pCanvasWnd)
        return;
    if (pCanvasWnd && pCanvasWnd->IsWindow())
        pCanvasWnd->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(pNewFocus->GetSafeHwnd()));
    pCanvas->EndFormShapeEdit(pShape);
}

void CFOPEFormBaseShape::SetCornerRect(const CRect& rc)
{
    SetPointCount(4);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    CFOMatrix* pMatrix = GetOrCreateMatrix();
    for (int i = 0; i < 4; ++i) {
        POINT pt = corners[i];
        if (pMatrix)
            pMatrix->InverseTransformPoint(pt);
        m_basePoints[static_cast<std::size_t>(i)] = pt;
    }
    ApplyMatrixToPoints();
    UpdateBounds();
}

BOOL CFOPEFormBaseShape::ScaleOntoRect(const CRect& rc)
{
    CFOMatrix* pMatrix = GetMatrix();
    CRect rcBase;
    GetBasePointsRect(rcBase);
    // Without a scale the corners map back exactly.
    if (!pMatrix || m_nPointCount != 4 || pMatrix->Get(1) != 0.0 || pMatrix->Get(3) != 0.0 ||
        (pMatrix->Get(0) == 1.0 && pMatrix->Get(4) == 1.0) || rcBase.Width() <= 0 || rcBase.Height() <= 0)
        return FALSE;
    const BOOL bFlipX = pMatrix->Get(0) < 0.0, bFlipY = pMatrix->Get(4) < 0.0;
    const double x0 = bFlipX ? rc.right : rc.left, x1 = bFlipX ? rc.left : rc.right;
    const double y0 = bFlipY ? rc.bottom : rc.top, y1 = bFlipY ? rc.top : rc.bottom;
    const double sx = (x1 - x0) / rcBase.Width(), sy = (y1 - y0) / rcBase.Height();
    pMatrix->Reset();
    pMatrix->Set(0, sx);
    pMatrix->Set(4, sy);
    pMatrix->Set(6, x0 - sx * rcBase.left);
    pMatrix->Set(7, y0 - sy * rcBase.top);
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

void CFOPEFormBaseShape::GrowToMinimumSize(int cx, int cy)
{
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    BOOL bChanged = FALSE;
    if (rc.Height() < cy) {
        rc.bottom = rc.top + cy;
        bChanged = TRUE;
    }
    if (rc.Width() < cx) {
        rc.right = rc.left + cx;
        bChanged = TRUE;
    }
    // Base points read back through a scale would miss the corners by their rounding.
    if (bChanged && !ScaleOntoRect(rc))
        SetCornerRect(rc);
}
