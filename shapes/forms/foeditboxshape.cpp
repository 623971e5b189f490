#include "forms/foautofontfill.h"
#include "forms/foeditboxshape.h"
#include "forms/foformcontrols.h"
#include "forms/foformprops.h"

#include "controls.h"
#include "windc.h"
#include "archive.h"
#include "dc.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFOEditBoxShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateEditBox() { return new CFOEditBoxShape; }

struct FormRegistrar {
    FormRegistrar() { FORegisterFormShapes(); }
};
const FormRegistrar kRegisterForms;

}  // namespace

void FORegisterFormShapes()
{
    FORegisterShapeCreator(CFOEditBoxShape::kTypeId, &CreateEditBox);
    FORegisterFormControls();
    FORegisterAutoFontFillShape();
}

CFOEditBoxShape::CFOEditBoxShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    SetWithFont(TRUE);
    SetPropLabelShow(FALSE);
    m_strValueText = u"Text";
}

CFOEditBoxShape::CFOEditBoxShape(const CFOEditBoxShape& other) : CFOPEFormBaseShape(other)
{
    m_strValueText = other.m_strValueText;
}

CFOEditBoxShape& CFOEditBoxShape::operator=(const CFOEditBoxShape& other)
{
    CFOPEFormBaseShape::operator=(other);
    m_strValueText = other.m_strValueText;
    return *this;
}

CFOEditBoxShape::~CFOEditBoxShape()
{
    CFOEditBoxShape::EndInplaceEdit();
    CFOEditBoxShape::ReleaseDrawObjects();
}

CFODrawShape* CFOEditBoxShape::Copy() const { return new CFOEditBoxShape(*this); }

void CFOEditBoxShape::Serialize(CArchive& ar)
{
    CFOPEFormBaseShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bAutoGrow);
        return;
    }
    LONG nAutoGrow = 0;
    ar >> nAutoGrow;
    m_bAutoGrow = static_cast<int>(nAutoGrow);
}

void CFOEditBoxShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPEFormBaseShape::Create(rect, strCaption);
}

void CFOEditBoxShape::UpdateInplaceControl()
{
    if (m_pOwnerGroup)
        m_pOwnerGroup->UpdateBounds();
}

HANDLE CFOEditBoxShape::GetEditCursor()
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    return hooks.pfnLoadCursor ? hooks.pfnLoadCursor(IDC_IBEAM, TRUE) : nullptr;
}

// ---- Drawing

void CFOEditBoxShape::OnDrawFlat(CDC* pDC)
{
    OnDrawBody(pDC);
    DrawBorderLines(pDC);
    DrawEditContent(pDC);
}

void CFOEditBoxShape::OnDraw3d(CDC* pDC)
{
    OnDrawBody(pDC);
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    pDC->FillSolidRect(&rc, GetBkColor());
    if (!pDC->IsPrinting() || GetPrintWithBorder()) {
        pDC->Draw3dRect(&rc, 0x808080, 0xFFFFFF);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, 0, FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));
    }
    DrawEditContent(pDC);
}

void CFOEditBoxShape::DrawEditContent(CDC* pDC)
{
    const UINT nFormat = GetDrawTextFormat();
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    rc.left = FOAddClamped(rc.left, 2);
    rc.top = FOAddClamped(rc.top, 2);
    const BOOL bDisabled = IsDisabled(this);
    if (m_pControl) {
        rc.right = FOSubClamped(rc.right, 2);
        if (!bDisabled)
            DrawInplaceControl(pDC, rc);
        return;
    }
    rc.left = FOAddClamped(rc.left, 3);
    rc.right = FOSubClamped(rc.right, 3);
    rc.bottom = FOSubClamped(rc.bottom, 2);
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    if (bDisabled)
        crText = FOGetGlobalResources().GetSysColor(COLOR_BTNSHADOW);
    LayoutTextLines(pDC, GetDrawText(), rc, &crText, nFormat);
}

void CFOEditBoxShape::RotateAround(double dAngle, double cx, double cy)
{
    CFOPEFormBaseShape::RotateAround(dAngle, cx, cy);
    UpdateInplaceControl();
}

void CFOEditBoxShape::SetPosition(const CRect& rect)
{
    CFOPEFormBaseShape::SetPosition(rect);
    UpdateInplaceControl();
}

void CFOEditBoxShape::RedrawInEditWnd()
{
    CFOPEFormBaseShape::RedrawInEditWnd();
    if (!m_pControl || !m_pCanvas)
        return;
    CWnd* pWnd = m_pCanvas->GetCanvasWnd();
    if (!pWnd || !pWnd->IsWindow())
        return;
    CClientDC dc(pWnd);
    FitHeightToText(&dc);
}

// ---- In-place editing

DWORD CFOEditBoxShape::GetEditStyle()
{
    DWORD dwStyle = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | FO_ES_AUTOVSCROLL;
    FOPPropertyValue value;
    int nHorz = 1;
    if (FindPropValue(value, P_ID_TEXT_HORZ))
        value.GetAsInt(nHorz);
    dwStyle |= nHorz == 0 ? ES_LEFT : nHorz == 2 ? ES_RIGHT : ES_CENTER;
    if (!GetPropMultiLine())
        dwStyle |= ES_AUTOHSCROLL;
    return dwStyle;
}

BOOL CFOEditBoxShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // The window layer registers the editors; without it no control can be made.
    CFOInplaceControl* pControl =
        hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl("CFOInplaceEdit", this) : nullptr;
    if (!pControl)
        return FALSE;
    m_pControl = pControl;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    return pControl->Create(pParent, dwStyle | FO_ES_WANTRETURN, CRect(0, 0, 0, 0), FO_ID_EDITBOX_EDITOR);
}

BOOL CFOEditBoxShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (!CanEditLabel() || IsDisabled(this))
        return TRUE;
    m_pCanvas = pView;
    if (!CreateInplaceControl(pView, GetEditStyle())) {
        DeleteControl();
        return FALSE;
    }
    m_pControl->SetFormatLines(TRUE);
    m_pControl->SetEditText(m_strValueText);
    delete m_pControlFont;
    m_pControlFont = NewControlFont(pView);
    if (m_pControlFont)
        m_pControl->SetEditFont(m_pControlFont, TRUE);
    m_pControl->SetActive(TRUE);
    const int nLength = m_strValueText.GetLength();
    m_pControl->SetSel(nLength, nLength);
    m_pControl->ScrollCaret();
    m_pControl->SetFocus();
    return TRUE;
}

void CFOEditBoxShape::EndInplaceEdit()
{
    DeleteControl();
    delete m_pControlFont;
    m_pControlFont = nullptr;
}

void CFOEditBoxShape::SetControlText(LPCTSTR lpszText)
{
    if (m_pControl)
        m_pControl->SetEditText(CString(lpszText ? lpszText : u""));
}

CString CFOEditBoxShape::GetControlText()
{
    CString strText;
    if (!m_pControl)
        return strText;
    m_pControl->GetEditText(strText);
    // Wrapped lines end with soft breaks in the window text; the value must not depend on the
    // width of the box.
    strText.Replace(u"\r\r\n", u"");
    return strText;
}

void CFOEditBoxShape::CommitControlText()
{
    if (!m_pControl || !m_pControl->GetWindow())
        return;
    SetValueText(GetControlText());
}

void CFOEditBoxShape::UpdateControlFont(FOCanvasHooks* pView)
{
    if (!m_pControl || !pView)
        return;
    const DWORD dwStyle = GetEditStyle();
    const DWORD dwOld = m_pControl->GetStyle();
    m_pControl->SetStyle(dwStyle);
    const CString strText = GetControlText();
    if (dwOld == dwStyle)
        return;
    m_pControl->SetFormatLines(TRUE);
    m_pControl->SetEditText(strText);
    CFont* pFont = NewControlFont(pView);
    delete m_pControlFont;
    m_pControlFont = pFont;
    if (pFont)
        m_pControl->SetEditFont(pFont, TRUE);
    m_pControl->SetSel(0, 0xFFFF);
    m_pControl->ScrollCaret();
}

void CFOEditBoxShape::DrawInplaceControl(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    if (FOGetGlobalResources().m_bRenderToBitmap) {
        COLORREF crBack = 0xFFFFFF;
        GetPropColor(crBack, P_ID_BK_COLOR);
        pDC->FillSolidRect(&rect, crBack);
        return;
    }
    if (!m_pControl)
        return;
    const CRect rcBound = GetBoundRect();
    pDC->FillSolidRect(&rcBound, 0xFFFFFF);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    CRect rc(rect);
    if (rc.Height() < lh + 1) {
        rc.top = FOMidClamped(rc.top, rc.bottom) - (lh + 1) / 2;
        rc.bottom = rc.top + lh + 1;
    }
    const int w = GetLineWidth();
    rc.left = FOAddClamped(rc.left, std::max(w / 2, 1));
    rc.top = FOAddClamped(rc.top, std::max(w / 2, 1));
    rc.right = FOSubClamped(rc.right, std::max(w - w / 2, 1));
    rc.bottom = FOSubClamped(rc.bottom, std::max(w - w / 2, 1));
    const CRect rcMargins = GetTextMargins(pDC);
    rc.left = FOAddClamped(rc.left, rcMargins.left);
    rc.top = FOAddClamped(rc.top, rcMargins.top);
    const UINT nFormat = GetDrawTextFormat();
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            rc.top = FOAddClamped(rc.top, (rc.Height() - lh) / 2);
        else if (nFormat & DT_BOTTOM)
            rc.top = rc.bottom - lh;
        rc.bottom = rc.top + lh;
    } else if (!(nFormat & DT_WORDBREAK)) {
        rc.bottom = rc.top + MeasureTextBlock(pDC, rc, m_strValueText).cy;
    }
    pDC->LPtoDP(&rc);
    rc.NormalizeRect();
    if (ControlNeedsPlacing(rc)) {
        m_pControl->SetRedraw(FALSE);
        m_pControl->Show(FALSE);
        m_pControl->MoveWindow(rc, TRUE);
        m_pControl->Show(TRUE);
        m_pControl->SetFocus();
        m_pControl->ShowCaret();
        m_pControl->SetRedraw(TRUE);
    }
    m_pControl->DrawButtons(pDC);
}
