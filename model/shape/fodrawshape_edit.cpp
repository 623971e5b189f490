#include "shape/fodrawshape.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr DWORD kEsWantReturn = 0x1000;
constexpr UINT kEditorId = 2234;
// Shown and disabled: the window's state, not part of the style the shape asks for.
constexpr DWORD kWindowState = 0x10000000 | 0x08000000;

// A memory DC compatible with the screen when the caller gives none.
class DCOrScreen {
public:
    explicit DCOrScreen(CDC* pDC)
    {
        if (pDC) {
            m_pDC = pDC;
        } else {
            m_own.CreateCompatibleDC(nullptr);
            m_pDC = &m_own;
        }
    }
    CDC* Get() const { return m_pDC; }

private:
    CDC m_own;
    CDC* m_pDC;
};

// A length along x converted from logical to device units.
int DeviceLengthX(CDC* pDC, int nLength)
{
    CSize size(nLength, 0);
    pDC->GetAttribDC()->LPtoDP(&size);
    return static_cast<int>(size.cx);
}

}  // namespace

CString CFODrawShape::GetInplaceEditText()
{
    CString strText;
    if (!m_pInplaceEdit)
        return strText;
    m_pInplaceEdit->GetEditText(strText);
    // Wrapped lines end with soft breaks in the window text; they are not part of the caption.
    strText.Replace(u"\r\r\n", u"");
    return strText;
}

namespace {

// The caption's font at the canvas's scale, as the editor shows it.
CFont* NewEditorFont(CFODrawShape* pShape, FOCanvasHooks* pView)
{
    double dSize = pShape->GetPropFontPointSize();
    if (pView) {
        pView->AdjustFontPointSize(dSize, 1.0);
        dSize *= pView->GetInverseScale();
    }
    LOGFONT lf{};
    lf.lfHeight = -pShape->GetFontPointSize(dSize, nullptr, TRUE);
    int nWeight = 400;
    pShape->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(pShape->GetPropFontItalic() ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(pShape->GetPropFontUnderline() ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(pShape->GetPropFontStrikeout() ? 1 : 0);
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString strFace = pShape->GetPropFontFaceName();
    const int nFace = std::min(strFace.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < nFace; ++i)
        lf.lfFaceName[i] = strFace[i];
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

}  // namespace

BOOL CFODrawShape::StartTextEdit(FOCanvasHooks* pView, int, int)
{
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (!GetPropLabelShow() || !CanEditLabel() || bDisabled)
        return TRUE;
    if (m_pInplaceEdit) {
        m_pInplaceEdit->SetFocus();
        return TRUE;
    }
    m_pEditView = pView;
    SetWithLabel(TRUE);

    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    FOInplaceEditor* pEditor = hooks.pfnCreateInplaceEditor ? hooks.pfnCreateInplaceEditor(this) : nullptr;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    if (!pEditor || !pEditor->Create(pParent, GetEditCtrlStyle() | kEsWantReturn, CRect(0, 0, 0, 0), kEditorId)) {
        delete pEditor;
        m_pInplaceEdit = nullptr;
        return FALSE;
    }
    m_pInplaceEdit = pEditor;
    pEditor->SetFormatLines(TRUE);
    // The editor is open, so this is the caption with its name tokens.
    const CString strText = GetDrawText();
    pEditor->SetEditText(strText);

    delete m_pEditFont;
    m_pEditFont = NewEditorFont(this, pView);
    pEditor->SetEditFont(m_pEditFont, TRUE);

    pEditor->ResetMask();
    pEditor->SetFocus();
    pEditor->SetSel(strText.GetLength(), strText.GetLength());
    pEditor->ScrollCaret();
    return TRUE;
}

void CFODrawShape::ApplyEditText()
{
    if (!GetPropLabelShow() || !m_pInplaceEdit)
        return;
    const CString strText = GetInplaceEditText();
    if (GetCaptionProperties())
        SetCaption(strText);
}

void CFODrawShape::RefreshEditControl(FOCanvasHooks* pView)
{
    if (!GetPropLabelShow() || !m_pInplaceEdit || !pView)
        return;
    int nStart = 0, nEnd = 0;
    m_pInplaceEdit->GetSel(nStart, nEnd);
    // Enter keeps starting a new line in the caption.
    const DWORD dwStyle = GetEditCtrlStyle() | kEsWantReturn;
    if ((m_pInplaceEdit->GetStyle() & ~kWindowState) == dwStyle)
        return;
    const CString strText = GetInplaceEditText();
    m_pInplaceEdit->SetStyle(dwStyle);
    m_pInplaceEdit->SetFormatLines(TRUE);
    m_pInplaceEdit->SetEditText(strText);
    CFont* pFont = NewEditorFont(this, pView);
    m_pInplaceEdit->SetEditFont(pFont, TRUE);
    delete m_pEditFont;
    m_pEditFont = pFont;
    m_pInplaceEdit->SetSel(nStart, nEnd);
    m_pInplaceEdit->ScrollCaret();
    SetRectDirty();
}

void CFODrawShape::UpdateEditFont(CDC*)
{
    if (!m_pInplaceEdit)
        return;
    CFont* pFont = NewEditorFont(this, m_pEditView ? m_pEditView : m_pView);
    m_pInplaceEdit->SetEditFont(pFont, TRUE);
    delete m_pEditFont;
    m_pEditFont = pFont;
}

void CFODrawShape::CalcEditRect(CDC* pDC, const CRect& rect, const CString&, const BOOL*)
{
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (!m_bWithLabel || bDisabled || !pDC)
        return;
    if (FOGetGlobalResources().m_bRenderToBitmap) {
        pDC->FillSolidRect(&rect, GetBkColor());
        return;
    }
    if (!m_pInplaceEdit)
        return;

    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CRect r(rect);
    const int v = tm.tmHeight + tm.tmExternalLeading + 1;
    if (r.Height() < v) {
        r.top = FOMidClamped(r.top, r.bottom) - v / 2;
        r.bottom = r.top + v;
    }
    const int w = GetLineWidth();
    int nInsetStart = w / 2, nInsetEnd = w - w / 2;
    if (nInsetStart < 2)
        nInsetStart = 1;
    if (nInsetEnd < 2)
        nInsetEnd = 1;
    r.left = FOAddClamped(r.left, nInsetStart);
    r.top = FOAddClamped(r.top, nInsetStart);
    r.right = FOSubClamped(r.right, nInsetEnd);
    r.bottom = FOSubClamped(r.bottom, nInsetEnd);
    CRect rcMargins;
    GetCharSize(rcMargins, pDC);
    r.left = FOAddClamped(r.left, rcMargins.left);
    r.top = FOAddClamped(r.top, rcMargins.top);

    const CString strText = GetInplaceEditText();
    const int s = static_cast<int>(pDC->GetTextExtent(CString(u"X")).cy) / 5;
    const int nHandle = GetHandleSize();
    CRect rcWrap(r);
    if (!m_bBoundedTextBox)
        rcWrap.InflateRect(20000 * nHandle, 20000 * nHandle);
    CSize sz;
    int nFirstLine = 0;
    MeasureText(sz, pDC, strText, rcWrap, nFirstLine);
    const int cx = static_cast<int>(sz.cx);
    const int cy = static_cast<int>(sz.cy);

    const int nHorz = GetTextHorzAlign();
    int nLeft = std::min(static_cast<int>(rcMargins.left) - 1, (r.Width() - cx) / 2 - 1);
    int nRight = std::min(static_cast<int>(rcMargins.right) - 1, r.Width() - cx - nLeft - 1);
    if (nHorz == 0)
        nRight = 0;
    else if (nHorz == 1)
        nLeft = nRight = 0;
    else if (nHorz == 2)
        nLeft = 0;
    m_pInplaceEdit->SetMargins(DeviceLengthX(pDC, nLeft), DeviceLengthX(pDC, nRight));

    if (nHorz == 0) {
        r.right = r.left + cx + s + 2;
    } else if (nHorz == 1) {
        r.left = FOMidClamped(r.left, r.right) - cx / 2 - s;
        r.right = r.left + cx + s + 2;
    } else if (nHorz == 2) {
        r.left = r.right - s - cx - 2;
    }

    const int nVert = GetPropTextVertAlign();
    const bool bSingleLine = (GetDrawTextFormat() & DT_SINGLELINE) != 0;
    if (bSingleLine) {
        if (nVert == 0) {
            r.bottom = r.top + cy + s + 2;
        } else if (nVert == 1) {
            r.top = FOMidClamped(r.top, r.bottom) - cy / 2 - s;
            r.bottom = r.top + cy + s + 2;
        } else if (nVert == 2) {
            r.top = r.bottom - s - cy - 2;
        }
    } else {
        if (nVert == 0) {
            r.bottom = r.top + cy + (rcMargins.top + rcMargins.bottom) + 2;
        } else if (nVert == 1) {
            r.top = FOMidClamped(r.top, r.bottom) - cy / 2;
            r.bottom = r.top + cy + 2;
        } else if (nVert == 2) {
            r.top = r.bottom - cy;
        }
    }

    pDC->GetAttribDC()->LPtoDP(&r);
    r.NormalizeRect();
    r.right = FOAddClamped(r.right, 1);
    r.bottom = FOAddClamped(r.bottom, 1);

    const CRect rcWindow = m_pInplaceEdit->GetWindowRect();
    if (rcWindow.Width() != 0 && rcWindow.Height() != 0 && rcWindow.Width() == r.Width() &&
        rcWindow.Height() == r.Height())
        return;
    m_pInplaceEdit->SetRedraw(FALSE);
    m_pInplaceEdit->Show(FALSE);
    int nMinWidth = 0;
    if (bSingleLine) {
        nMinWidth = 10 * nHandle;
    } else {
        double dPixels = 50.0;
        if (m_pModel)
            m_pModel->ConvertToPixelsX(dPixels, 50.0);
        nMinWidth = FORound(dPixels);
    }
    nMinWidth = std::abs(DeviceLengthX(pDC, nMinWidth));
    if (r.Width() < nMinWidth) {
        if (nHorz == 0) {
            r.right = r.left + nMinWidth;
        } else if (nHorz == 1) {
            const int c = FOMidClamped(r.left, r.right);
            r.left = c - nMinWidth / 2;
            r.right = c + nMinWidth / 2;
        } else if (nHorz == 2) {
            r.left = r.right - nMinWidth;
        }
    }
    m_pInplaceEdit->MoveWindow(r, TRUE);
    m_pInplaceEdit->Show(TRUE);
    m_pInplaceEdit->SetFocus();
    m_pInplaceEdit->ShowCaret();
    m_pInplaceEdit->SetRedraw(TRUE);
}

void CFODrawShape::FitToText(CDC* pDC)
{
    if (!GetPropLabelShow() || FORound(GetRotateAngleExact()) != 0 || !GetPropAutoResize())
        return;
    CRect b = GetBoundRect();
    DCOrScreen dc(pDC);
    int w = 1;
    GetPropInt(w, P_ID_LINE_WIDTH);
    CRect rcMargins;
    GetCharSize(rcMargins, dc.Get());
    const CString strText = m_pInplaceEdit ? GetInplaceEditText() : GetDrawText();
    const int nHandle = GetHandleSize();
    CRect rcBox(b);
    if (!m_bBoundedTextBox)
        rcBox.InflateRect(20000 * nHandle, 20000 * nHandle);
    CSize sz;
    int nFirst = 0;
    MeasureText(sz, dc.Get(), strText, rcBox, nFirst);

    int nNeedW = w + rcMargins.left + rcMargins.right + static_cast<int>(sz.cx);
    int nNeedH = sz.cy == nFirst ? b.Height() : w + static_cast<int>(sz.cy) + rcMargins.top + rcMargins.bottom;
    const BOOL bCenter = GetPropExpandEditCenter();
    if (bCenter) {
        if (b.Width() < nNeedW) {
            b.left = b.left + b.Width() / 2 - nNeedW / 2;
            b.right = b.left + nNeedW;
        }
        if (b.Height() < nNeedH) {
            b.top = b.top + b.Height() / 2 - nNeedH / 2;
            b.bottom = b.top + nNeedH;
        }
        const int g = FOMidClamped(b.top, b.bottom) - nFirst / 2;
        b.top = g - 1;
        b.bottom = g + nFirst + 1;
    } else {
        nNeedW = std::max(nNeedW, 3 * nHandle);
        if (nNeedH < 2 * nHandle)
            nNeedH = 3 * nHandle;
        if (b.Width() < nNeedW)
            b.right = b.left + nNeedW;
        if (b.Height() < nNeedH)
            b.bottom = b.top + nNeedH + nHandle;
        if (b.Height() < nFirst + 2)
            b.bottom = b.top + nFirst + 2;
    }
    SetPosition(b);
}

void CFODrawShape::RedrawInEditWnd()
{
    if (m_pEditView)
        FitToText(nullptr);
}
