// The in-place control interface: its buttons, the input it routes to them, and list lookups.
#include "shape/foinplacebutton.h"
#include "afxjoints.h"

#include "coll.h"
#include "dc.h"
#include "dc/fodc.h"
#include "gdiobj.h"
#include "oledata.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"
#include "wnd.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace {

constexpr UINT kInplaceWmChar = 0x0102;
constexpr UINT kInplaceWmHScroll = 0x0114;
constexpr UINT kInplaceWmVScroll = 0x0115;
constexpr UINT kInplaceVkSpace = 0x20;

DWORD InplaceSteadyTicks()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

COLORREF InplaceSysColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

}  // namespace

FOInplaceTickFn& FOInplaceTickSource()
{
    static FOInplaceTickFn s_pfn = &InplaceSteadyTicks;
    return s_pfn;
}
AFX_JOINT("FOInplaceTickSource", FOInplaceTickSource() == &InplaceSteadyTicks);

// ---------------------------------------------------------------------------------------
// The control

CFOInplaceControl::~CFOInplaceControl()
{
    if (!m_pButtons)
        return;
    for (POSITION pos = m_pButtons->GetHeadPosition(); pos;)
        delete static_cast<CFOInplaceButton*>(m_pButtons->GetNext(pos));
    delete m_pButtons;
}

int CFOInplaceControl::GetButtonCount() const { return m_pButtons ? static_cast<int>(m_pButtons->GetCount()) : 0; }

void CFOInplaceControl::AddButton(CFOInplaceButton* pButton)
{
    if (!pButton)
        return;
    if (!m_pButtons)
        m_pButtons = new CPtrList(10);
    m_pButtons->AddTail(pButton);
}

CFOInplaceButton* CFOInplaceControl::GetButton(int nIndex) const
{
    if (!m_pButtons || nIndex < 0 || nIndex >= GetButtonCount())
        return nullptr;
    POSITION pos = m_pButtons->FindIndex(nIndex);
    return pos ? static_cast<CFOInplaceButton*>(m_pButtons->GetAt(pos)) : nullptr;
}

void CFOInplaceControl::GetControlRect(CRect& rect)
{
    if (!m_pShape) {
        rect.SetRect(0, 0, 100, 100);
        return;
    }
    rect = m_pShape->GetNormalBoundRect();
}

void CFOInplaceControl::LayoutForInput()
{
    CRect rc;
    GetControlRect(rc);
    LayoutButtons(rc);
}

void CFOInplaceControl::DrawButtons(CDC* pDC)
{
    LayoutForInput();
    for (int i = 0; i < GetButtonCount(); ++i)
        GetButton(i)->Draw(pDC, TRUE);
}

// Down messages: the first button hit becomes current and answers.
#define FO_INPLACE_DOWN(NAME)                                                                                   \
    BOOL CFOInplaceControl::NAME(UINT nFlags, const CPoint& point)                                            \
    {                                                                                                          \
        LayoutForInput();                                                                                      \
        for (int i = 0; i < GetButtonCount(); ++i) {                                                           \
            CFOInplaceButton* pButton = GetButton(i);                                                          \
            if (pButton->HitTest(point.x, point.y)) {                                                          \
                m_pCurrentButton = pButton;                                                                    \
                return pButton->NAME(nFlags, point);                                                           \
            }                                                                                                  \
        }                                                                                                      \
        return FALSE;                                                                                          \
    }
// Double clicks: the first hit button that answers.
#define FO_INPLACE_DBLCLK(NAME)                                                                                 \
    BOOL CFOInplaceControl::NAME(UINT nFlags, const CPoint& point)                                            \
    {                                                                                                          \
        LayoutForInput();                                                                                      \
        for (int i = 0; i < GetButtonCount(); ++i) {                                                           \
            CFOInplaceButton* pButton = GetButton(i);                                                          \
            if (pButton->HitTest(point.x, point.y) && pButton->NAME(nFlags, point))                            \
                return TRUE;                                                                                   \
        }                                                                                                      \
        return FALSE;                                                                                          \
    }
// Moves and up messages: the current button only.
#define FO_INPLACE_CURRENT(NAME)                                                                                \
    BOOL CFOInplaceControl::NAME(UINT nFlags, const CPoint& point)                                            \
    {                                                                                                          \
        LayoutForInput();                                                                                      \
        return m_pCurrentButton ? m_pCurrentButton->NAME(nFlags, point) : FALSE;                               \
    }

FO_INPLACE_DOWN(OnLButtonDown)
FO_INPLACE_DOWN(OnRButtonDown)
FO_INPLACE_DOWN(OnMButtonDown)
FO_INPLACE_DBLCLK(OnLButtonDblClk)
FO_INPLACE_DBLCLK(OnRButtonDblClk)
FO_INPLACE_DBLCLK(OnMButtonDblClk)
FO_INPLACE_CURRENT(OnMouseMove)
FO_INPLACE_CURRENT(OnLButtonUp)
FO_INPLACE_CURRENT(OnRButtonUp)
FO_INPLACE_CURRENT(OnMButtonUp)

#undef FO_INPLACE_DOWN
#undef FO_INPLACE_DBLCLK
#undef FO_INPLACE_CURRENT

BOOL CFOInplaceControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return m_pCurrentButton ? m_pCurrentButton->OnKeyDown(nChar, nRepCnt, nFlags) : FALSE;
}

BOOL CFOInplaceControl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return m_pCurrentButton ? m_pCurrentButton->OnKeyUp(nChar, nRepCnt, nFlags) : FALSE;
}

void CFOInplaceControl::CancelButtons()
{
    for (int i = 0; i < GetButtonCount(); ++i)
        GetButton(i)->CancelTracking();
}

void CFOInplaceControl::OnKillFocus()
{
    for (int i = 0; i < GetButtonCount(); ++i)
        GetButton(i)->OnKillFocus();
}

BOOL CFOInplaceControl::OnMessage(UINT nMessage, WPARAM wParam, int x, int y)
{
    if (nMessage != kInplaceWmChar)
        return FALSE;
    CString strText;
    if (FOGetPendingCharText(static_cast<UINT>(wParam), strText, m_bPendingLead, m_wPendingLead))
        return OnCharText(strText, x, y);
    return OnCharCode(static_cast<UINT>(wParam), x, y);
}

void CFOInplaceControl::Reset()
{
    SetActive(FALSE);
    SetModified(FALSE);
    m_pCurrentButton = nullptr;
    LayoutForInput();
    SetActive(TRUE);
}

void CFOInplaceControl::OnButtonClicked(CFOInplaceButton*)
{
    if (m_pShape)
        m_pShape->OnDropDown();
}

void CFOInplaceControl::Redraw()
{
    if (m_pShape)
        m_pShape->Invalidate();
    InvalidateControlWindow();
}

UINT CFOInplaceControl::OnCanvasMessage(UINT nMessage)
{
    if (nMessage == kInplaceWmHScroll || nMessage == kInplaceWmVScroll) {
        if (IsActive())
            Redraw();
        return 0;
    }
    return nMessage;
}

BOOL CFOInplaceControl::PutClipboardText(UINT nFormat, const CString& strText)
{
    const std::size_t nUnits = static_cast<std::size_t>(strText.GetLength());
    HGLOBAL hMem = GlobalAlloc(GHND, (nUnits + 1) * sizeof(TCHAR));
    if (!hMem)
        return FALSE;
    auto* p = static_cast<TCHAR*>(GlobalLock(hMem));
    if (!p) {
        GlobalFree(hMem);
        return FALSE;
    }
    std::copy(strText.GetString(), strText.GetString() + nUnits, p);
    p[nUnits] = 0;
    GlobalUnlock(hMem);
    if (SetClipboardData(nFormat, hMem))
        return TRUE;
    GlobalFree(hMem);
    return FALSE;
}

BOOL CFOInplaceControl::ReadClipboardText(UINT nFormat, int nMax, CString& strText)
{
    HANDLE hMem = GetClipboardData(nFormat);
    const auto* p = hMem ? static_cast<const TCHAR*>(GlobalLock(hMem)) : nullptr;
    if (!p)
        return FALSE;
    // Text from another program need not end in a zero unit within its block.
    const std::size_t nUnits = GlobalSize(hMem) / sizeof(TCHAR);
    std::size_t n = 0;
    while (n < nUnits && p[n])
        ++n;
    const BOOL bFits = nMax < 0 || n <= static_cast<std::size_t>(nMax);
    if (bFits)
        strText = CString(p, static_cast<int>(n));
    GlobalUnlock(hMem);
    return bFits;
}

BOOL CFOInplaceControl::Copy()
{
    CString strText;
    GetSelectedText(strText);
    // Nothing to copy leaves the clipboard as it is.
    if (strText.IsEmpty())
        return FALSE;
    CWnd* pWnd = GetWindow();
    if (!OpenClipboard(pWnd ? pWnd->GetSafeHwnd() : nullptr))
        return FALSE;
    const BOOL bDone = PutClipboardText(CF_UNICODETEXT, strText);
    CloseClipboard();
    return bDone;
}

BOOL CFOInplaceControl::Paste()
{
    CWnd* pWnd = GetWindow();
    if (!OpenClipboard(pWnd ? pWnd->GetSafeHwnd() : nullptr))
        return FALSE;
    CString strText;
    const BOOL bText = ReadClipboardText(CF_UNICODETEXT, -1, strText) && !strText.IsEmpty();
    CloseClipboard();
    if (bText)
        ReplaceSelection(strText);
    return bText;
}

BOOL CFOInplaceControl::Cut()
{
    if (!Copy())
        return FALSE;
    ReplaceSelection(CString());
    return TRUE;
}

BOOL CFOInplaceControl::CanPaste() { return IsClipboardFormatAvailable(CF_UNICODETEXT); }

int CFOInplaceControl::FindListItem(const CString& strText, const CString& strItems, CString& strFound, BOOL bExactOnly)
{
    strFound.Empty();
    if (strText.IsEmpty())
        return -1;
    int nPrefix = -1;
    CString strPrefix;
    const int nLength = strItems.GetLength();
    const int nWant = strText.GetLength();
    int nLine = 0;
    for (int nStart = 0; nStart <= nLength; ++nLine) {
        int nEnd = nStart;
        while (nEnd < nLength && strItems[nEnd] != u'\r' && strItems[nEnd] != u'\n')
            ++nEnd;
        const CString strLine = strItems.Mid(nStart, nEnd - nStart);
        if (strLine.CompareNoCase(strText) == 0) {
            strFound = strLine;
            return nLine;
        }
        if (nPrefix < 0 && !bExactOnly && strLine.GetLength() >= nWant && strLine.Left(nWant).CompareNoCase(strText) == 0) {
            nPrefix = nLine;
            strPrefix = strLine;
        }
        if (nEnd >= nLength)
            break;
        nStart = nEnd + ((strItems[nEnd] == u'\r' && nEnd + 1 < nLength && strItems[nEnd + 1] == u'\n') ? 2 : 1);
    }
    if (nPrefix >= 0)
        strFound = strPrefix;
    return nPrefix;
}

void FOEndShapeInplaceEdit(CFOInplaceControl* pControl, CWnd* pNewFocus)
{
    if (!pControl || !pNewFocus)
        return;
    CFODrawShape* pShape = pControl->GetShape();
    FOCanvasHooks* pView = pShape ? pShape->GetView() : nullptr;
    if (!pView)
        return;
    CWnd* pCanvasWnd = pView->GetCanvasWnd();
    if (pNewFocus == pCanvasWnd)
        return;
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    if (pCanvasWnd && hooks.pfnSendKillFocus)
        hooks.pfnSendKillFocus(pCanvasWnd, pNewFocus);
    pView->OnInplaceEditEnded(pShape);
}

// ---------------------------------------------------------------------------------------
// Buttons

BOOL CFOInplaceButton::IsCurrent() const { return m_pOwner && m_pOwner->GetCurrentButton() == this; }

BOOL CFOInplaceButton::CancelTracking()
{
    const BOOL bWas = m_bPressed || m_bTracking;
    m_bPressed = 0;
    m_bTracking = 0;
    return bWas;
}

BOOL CFOInplaceButton::OnMessage(UINT nMessage, WPARAM wParam)
{
    if (nMessage != kInplaceWmChar)
        return FALSE;
    CString strText;
    FOGetPendingCharText(static_cast<UINT>(wParam), strText, m_bPendingLead, m_wPendingLead);
    return TRUE;
}

void CFOInplaceButton::DrawPushFrame(CDC* pDC, BOOL bEnabled)
{
    const bool bSunken = bEnabled && IsCurrent() && m_bPressed;
    if (!m_bNoBackground)
        pDC->FillSolidRect(&m_rect, InplaceSysColor(COLOR_BTNFACE));
    CRect r(m_rect);
    r.right = FOSubClamped(r.right, 2);
    r.bottom = FOSubClamped(r.bottom, 2);
    if (bSunken) {
        r.OffsetRect(1, 1);
        CRect rcHalf(r);
        rcHalf.InflateRect(1, 1);
        FODrawHalftoneRect(pDC, CRect(rcHalf.left, rcHalf.top, rcHalf.right, rcHalf.top + 1));
        FODrawHalftoneRect(pDC, CRect(rcHalf.left, rcHalf.bottom - 1, rcHalf.right, rcHalf.bottom));
        FODrawHalftoneRect(pDC, CRect(rcHalf.left, rcHalf.top, rcHalf.left + 1, rcHalf.bottom));
        FODrawHalftoneRect(pDC, CRect(rcHalf.right - 1, rcHalf.top, rcHalf.right, rcHalf.bottom));
        pDC->Draw3dRect(&r, InplaceSysColor(COLOR_WINDOWFRAME), InplaceSysColor(COLOR_BTNHIGHLIGHT));
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, InplaceSysColor(COLOR_BTNSHADOW), InplaceSysColor(COLOR_BTNFACE));
    } else {
        pDC->Draw3dRect(&r, 0, 0);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, 0xFFFFFF, 0x808080);
    }
}

void CFOInplaceTextButton::Click()
{
    if (m_pOwner)
        m_pOwner->OnButtonClicked(this);
    if (NotifiesView() && m_pOwner && m_pOwner->GetShape())
        m_pOwner->GetShape()->NotifyViewString(CString(u"-1"));
}

BOOL CFOInplaceTextButton::OnMouseMove(UINT, const CPoint& point)
{
    if (!m_bTracking)
        return FALSE;
    m_bPressed = m_rect.PtInRect(point) ? 1 : 0;
    if (m_bRedrawOnChange)
        Invalidate();
    return TRUE;
}

BOOL CFOInplaceTextButton::OnLButtonDown(UINT, const CPoint&)
{
    m_bPressed = 1;
    m_bTracking = 1;
    if (m_pOwner && m_pOwner->IsActive())
        m_pOwner->UpdateControlWindow();
    if (m_bRedrawOnChange)
        Invalidate();
    return TRUE;
}

BOOL CFOInplaceTextButton::OnLButtonUp(UINT, const CPoint& point)
{
    const bool bClick = m_bPressed && m_rect.PtInRect(point);
    m_bPressed = 0;
    m_bTracking = 0;
    if (m_bRedrawOnChange)
        Invalidate();
    if (bClick)
        Click();
    return TRUE;
}

BOOL CFOInplaceTextButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != kInplaceVkSpace)
        return FALSE;
    m_bPressed = 1;
    return TRUE;
}

BOOL CFOInplaceTextButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar != kInplaceVkSpace)
        return FALSE;
    const bool bClick = m_bPressed != 0;
    m_bPressed = 0;
    if (bClick)
        CFOInplaceTextButton::Click();
    return TRUE;
}

void CFOInplaceTextButton::Draw(CDC* pDC, BOOL bEnabled)
{
    if (!pDC)
        return;
    DrawPushFrame(pDC, bEnabled);
    CRect rc(m_rect);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
}

void CFOInplaceIconButton::Draw(CDC* pDC, BOOL bEnabled)
{
    if (!pDC)
        return;
    DrawPushFrame(pDC, bEnabled);
    // A 16 x 16 calendar leaf: a frame, a dark header and a grid of days.
    const int x = m_rect.left + 2;
    const int y = m_rect.top + 2;
    pDC->FillSolidRect(x + 1, y + 2, 14, 13, 0xFFFFFF);
    pDC->Draw3dRect(x + 1, y + 2, 14, 13, 0x404040, 0x404040);
    pDC->FillSolidRect(x + 1, y + 2, 14, 3, 0x8B3A1E);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            pDC->FillSolidRect(x + 3 + c * 3, y + 6 + r * 3, 2, 2, 0x404040);
}

void CFOInplaceDropButton::Draw(CDC* pDC, BOOL bEnabled)
{
    CFOInplaceTextButton::Draw(pDC, bEnabled);
    if (!pDC)
        return;
    const int m = FOMidClamped(m_rect.top, m_rect.bottom);
    const POINT pts[3] = {{m_rect.right - 14, m - 2}, {m_rect.right - 11, m + 1}, {m_rect.right - 8, m - 2}};
    CBrush brBlack(RGB(0, 0, 0));
    CPen penBlack(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* pOldBrush = pDC->SelectObject(&brBlack);
    CPen* pOldPen = pDC->SelectObject(&penBlack);
    pDC->Polygon(pts, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

BOOL CFOInplaceRepeatButton::OnLButtonDown(UINT, const CPoint&)
{
    m_bPressed = 1;
    m_bTracking = 1;
    m_dwLastTick = FOInplaceTickSource()();
    m_nInterval = 500;
    if (m_pOwner)
        m_pOwner->OnButtonClicked(this);
    return TRUE;
}

BOOL CFOInplaceRepeatButton::OnMouseMove(UINT, const CPoint& point)
{
    if (!m_bTracking)
        return FALSE;
    m_bPressed = m_rect.PtInRect(point) ? 1 : 0;
    if (!m_bPressed)
        return TRUE;
    const DWORD dwNow = FOInplaceTickSource()();
    if (dwNow - m_dwLastTick < m_nInterval)
        return TRUE;
    if (m_nInterval > 150)
        m_nInterval = 150;
    else if (m_nInterval > 50)
        m_nInterval -= 5;
    m_dwLastTick = dwNow;
    if (m_pOwner)
        m_pOwner->OnButtonClicked(this);
    return TRUE;
}

BOOL CFOInplaceRepeatButton::OnLButtonUp(UINT, const CPoint&)
{
    m_bPressed = 0;
    m_bTracking = 0;
    return TRUE;
}

void CFOInplaceSpinUpButton::DrawSpinFrame(CDC* pDC, CRect& rcFrame)
{
    const bool bSunken = IsCurrent() && m_bPressed;
    if (!m_bNoBackground)
        pDC->FillSolidRect(&m_rect, InplaceSysColor(COLOR_BTNFACE));
    rcFrame = m_rect;
    rcFrame.left = FOAddClamped(rcFrame.left, 1);
    rcFrame.right = FOSubClamped(rcFrame.right, 1);
    rcFrame.top = FOAddClamped(rcFrame.top, 1);
    CRect r(rcFrame);
    if (bSunken) {
        pDC->Draw3dRect(&r, InplaceSysColor(COLOR_WINDOWFRAME), InplaceSysColor(COLOR_BTNHIGHLIGHT));
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, InplaceSysColor(COLOR_BTNSHADOW), InplaceSysColor(COLOR_BTNFACE));
    } else {
        pDC->Draw3dRect(&r, 0xFFFFFF, 0);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, InplaceSysColor(COLOR_BTNFACE), 0x808080);
    }
}

void CFOInplaceSpinUpButton::Draw(CDC* pDC, BOOL bEnabled)
{
    if (!pDC || !bEnabled)
        return;
    CRect rcFrame;
    DrawSpinFrame(pDC, rcFrame);
    const int h = m_rect.Height();
    const int w = m_rect.Width();
    if (h < 5)
        return;
    const bool bTall = h >= 8;
    const int nShift = (IsCurrent() && m_bPressed) ? 1 : 0;
    int x = m_rect.left + 3 + std::max(0, (w - (bTall ? 7 : 5)) / 2) + nShift;
    int y = m_rect.top + std::max(0, (h - (bTall ? 5 : 3)) / 2) + nShift;
    const int nRows = bTall ? 4 : 3;
    for (int i = 0; i < nRows && y < m_rect.bottom; ++i, --x, ++y)
        FOFillSolidRect(pDC, x, y, 1 + 2 * i, 1, 0);
}

void CFOInplaceSpinDownButton::Draw(CDC* pDC, BOOL bEnabled)
{
    if (!pDC || !bEnabled)
        return;
    CRect rcFrame;
    DrawSpinFrame(pDC, rcFrame);
    const int h = m_rect.Height();
    const int w = m_rect.Width();
    if (h < 5)
        return;
    const bool bTall = h >= 8;
    const int nShift = (IsCurrent() && m_bPressed) ? 1 : 0;
    int x = m_rect.left + std::max(0, (w - (bTall ? 7 : 5)) / 2) + nShift;
    int y = m_rect.top + std::max(0, (h - (bTall ? 4 : 2)) / 2) + nShift;
    const int nRows = bTall ? 4 : 3;
    for (int i = 0; i < nRows && y < m_rect.bottom; ++i, ++x, ++y)
        FOFillSolidRect(pDC, x, y, 7 - 2 * i, 1, 0);
}

CFOInplaceButtonControl::CFOInplaceButtonControl(CFODrawShape* pShape) : CFOInplaceControl(pShape)
{
    AddButton(new CFOInplaceTextButton(this));
}

void CFOInplaceButtonControl::LayoutButtons(const CRect& rect)
{
    CFOInplaceButton* pButton = GetButton(0);
    if (!pButton)
        return;
    SetCurrentButton(pButton);
    pButton->SetRect(rect);
    pButton->SetNoBackground(TRUE);
    m_bLayoutDone = 1;
}
