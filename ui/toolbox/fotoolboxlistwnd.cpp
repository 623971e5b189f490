// The toolbox page's icon list.
#include "toolbox/fotoolboxlistwnd.h"

#include "dc.h"
#include "gdiobj.h"
#include "resource.h"
#include "windc.h"

#include <QIcon>
#include <algorithm>
#include <QPainter>

namespace {
// "Toolbox" caption and the items' icon (white is transparent in it).
constexpr UINT kToolBoxCaptionId = 3635;
constexpr UINT kToolBoxItemIconId = 3480;
constexpr DWORD kToolBoxOwnStyle = 0x200;
constexpr UINT kToolBoxUndo = 57643;
constexpr UINT kToolBoxRedo = 57644;
}  // namespace

IMPLEMENT_DYNAMIC(CFOToolBoxListWnd, CWnd)

CFOToolBoxListWnd::CFOToolBoxListWnd() : m_crBack(GetSysColor(COLOR_WINDOW))
{
    AfxLookupStringResource(kToolBoxCaptionId, m_strCaption);
}

CFOToolBoxListWnd::~CFOToolBoxListWnd() = default;

BOOL CFOToolBoxListWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD | kToolBoxOwnStyle, rect, pParentWnd, nID))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CFOModelBoxItem* CFOToolBoxListWnd::AddNewItem()
{
    auto pItem = std::make_unique<CFOModelBoxItem>();
    pItem->m_hIcon = AfxLoadIcon(kToolBoxItemIconId);
    pItem->m_pOwner = this;
    if (m_pSelected)
        m_pSelected->m_bSelected = FALSE;
    pItem->m_bSelected = TRUE;
    m_pSelected = pItem.get();
    m_items.push_back(std::move(pItem));
    RecalcLayout();
    m_bChanged = TRUE;
    return m_pSelected;
}

CFOModelBoxItem* CFOToolBoxListWnd::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

CFOModelBoxItem* CFOToolBoxListWnd::HitTestItem(CPoint point) const
{
    for (const auto& pItem : m_items)
        if (pItem->m_rcItem.PtInRect(point))
            return pItem.get();
    return nullptr;
}

void CFOToolBoxListWnd::RecalcLayout()
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    int y = 0;
    for (const auto& pItem : m_items) {
        pItem->m_rcItem.SetRect(0, y, rc.Width(), y + m_nItemHeight);
        y += m_nItemHeight;
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CFOToolBoxListWnd::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

BOOL CFOToolBoxListWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_BACK) {
        PostMessage(WM_COMMAND, MAKEWPARAM(GetKeyState(VK_SHIFT) < 0 ? kToolBoxRedo : kToolBoxUndo, 0), 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFOToolBoxListWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    SetCapture();
    OnMouseMove(nFlags, point);
}

void CFOToolBoxListWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, point);
}

void CFOToolBoxListWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CFOToolBoxListWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CFOModelBoxItem* pItem = HitTestItem(point);
    if (GetCapture() == this) {
        if (pItem)
            OnItemPressed(pItem);
    } else if (pItem != m_pHot) {
        m_pHot = pItem;
        Invalidate(FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CFOToolBoxListWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFOToolBoxListWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crBack);
    dc.SetBkMode(TRANSPARENT);
    for (const auto& pItem : m_items) {
        CRect rcItem = pItem->m_rcItem;
        if (pItem->m_bSelected)
            dc.FillSolidRect(&rcItem, GetSysColor(COLOR_HIGHLIGHT));
        else if (pItem.get() == m_pHot)
            dc.Draw3dRect(&rcItem, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT));
        const int nIcon = std::min(16, rcItem.Height() - 2);
        if (pItem->m_hIcon && nIcon > 0)
            if (QPainter* p = dc.GetPainter())
                static_cast<const QIcon*>(pItem->m_hIcon)
                    ->paint(p, rcItem.left + 2, rcItem.top + (rcItem.Height() - nIcon) / 2, nIcon, nIcon);
        CRect rcText = rcItem;
        rcText.left += nIcon + 6;
        dc.SetTextColor(GetSysColor(pItem->m_bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.DrawText(pItem->m_strCaption, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void FOShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow)
{
    if (!pDialog)
        return;
    if (CWnd* pItem = pDialog->GetDlgItem(static_cast<int>(nID)))
        pItem->ShowWindow(nCmdShow);
}
