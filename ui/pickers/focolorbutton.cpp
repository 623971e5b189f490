// The colour comparison button.
#include "pickers/focolorbutton.h"

#include "dc.h"
#include "gdiobj.h"
#include "support/foglobals.h"

namespace {

constexpr UINT kColorButtonSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
constexpr UINT kColorButtonGetDlgCode = 0x0087;      // WM_GETDLGCODE
constexpr LRESULT kColorButtonWantArrows = 0x0001;   // DLGC_WANTARROWS

}  // namespace

IMPLEMENT_DYNAMIC(CFOColorButton, CButton)

BOOL CFOColorButton::Attach(UINT nID, CWnd* pParent, COLORREF crNew, COLORREF crOld)
{
    // The colours are stored only after the control was taken over, so a failed call leaves the
    // earlier ones in place.
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    m_crNew = crNew;
    m_crOld = crOld;
    return TRUE;
}

void CFOColorButton::SetColor(COLORREF crColor)
{
    m_crNew = crColor;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CFOColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->hDC)
        return;
    CDC* pDC = lpDrawItemStruct->hDC;
    const CRect r(lpDrawItemStruct->rcItem);
    CRect rcFocus = r;
    // The same inset of 4 as in DrawColor, so the focus frame lies on the edge of the colour area.
    rcFocus.DeflateRect(4, 4);
    DrawColor(pDC, r, m_crNew);
    DrawBorder(pDC, r, 2);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        pDC->DrawFocusRect(&rcFocus);
        if (lpDrawItemStruct->itemState & ODS_SELECTED) {
            // DrawFocusRect works by XOR, so a second call on the same rectangle would erase the
            // first. Refilling the colours in between keeps the focus frame visible.
            DrawColor(pDC, r, m_crNew);
            DrawBorder(pDC, r, -1);
            pDC->DrawFocusRect(&rcFocus);
        }
    }
}

void CFOColorButton::DrawColor(CDC* pDC, CRect rect, COLORREF crColor)
{
    rect.DeflateRect(4, 4);
    // A button 30 high is inset to 4..26 and split at 15: crColor fills 4..15 and m_crOld fills
    // 15..26.
    const int nMiddle = (rect.top + rect.bottom) / 2;
    CBrush upper(crColor), lower(m_crOld);
    const CRect rcUpper(rect.left, rect.top, rect.right, nMiddle);
    const CRect rcLower(rect.left, nMiddle, rect.right, rect.bottom);
    pDC->FillRect(&rcUpper, &upper);
    pDC->FillRect(&rcLower, &lower);
}

void CFOColorButton::DrawBorder(CDC* pDC, CRect rect, int)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    pDC->Draw3dRect(&rect, RGB(255, 255, 255), RGB(0, 0, 0));
    // The second ring lies one pixel inside the first. Together they take the outer 2 pixels and
    // stay clear of the colours, which start at 4.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_crBtnFace, g.m_crBtnShadow);
}

void CFOColorButton::DrawLine(CDC* pDC, long x1, long y1, long x2, long y2)
{
    pDC->MoveTo(static_cast<int>(x1), static_cast<int>(y1));
    pDC->LineTo(static_cast<int>(x2), static_cast<int>(y2));
}

BOOL CFOColorButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kColorButtonSysColorChange) {
        // The base class handles the message first, and its result is returned after the immediate
        // repaint.
        const BOOL b = CButton::OnWndMsg(message, wParam, lParam, pResult);
        Invalidate(TRUE);
        UpdateWindow();
        return b;
    }
    if (message == kColorButtonGetDlgCode) {
        // Asks the dialog to send the arrow keys to the button instead of moving the focus with
        // them. The base class is not asked.
        if (pResult)
            *pResult = kColorButtonWantArrows;
        return TRUE;
    }
    return CButton::OnWndMsg(message, wParam, lParam, pResult);
}
