// The tab control and its strip.
#include "controls/fotabctrl.h"

#include "gdiobj.h"
#include "resource.h"

#include <QPalette>
#include <QTabBar>

#include <algorithm>

// Shows one of several child windows at a time, chosen by a tab strip along one side of the
// control. The strip and the list of window handles run in parallel: a tab's index is also its
// window's index, so both must change together. A click in the strip comes back as a notification
// that switches the window. Sizes, new tabs and display settings all lead to one layout step that
// places the strip and the pages.
IMPLEMENT_DYNAMIC(CFOTabWndBuddy, CTabCtrl)
IMPLEMENT_DYNAMIC(CFOTabCtrl, CWnd)

void CFOTabWndBuddy::SetBackColor(COLORREF cr, BOOL bRedraw)
{
    m_crBack = cr;
    ApplyBackColor();
    if (bRedraw && GetSafeHwnd())
        Invalidate(TRUE);
}

void CFOTabWndBuddy::ApplyBackColor()
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // 0xFFFFFFFF stands for no colour of its own, and the system's button face is used.
    const COLORREF cr = m_crBack == 0xFFFFFFFF ? GetSysColor(COLOR_BTNFACE) : m_crBack;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void CFOTabWndBuddy::SetImageSize(CSize size)
{
    // The size is kept even without a widget, and Create applies it once the strip exists.
    m_sizeImage = size;
    if (auto* t = qobject_cast<QTabBar*>(GetWidget()))
        t->setIconSize(QSize(size.cx, size.cy));
}

void CFOTabWndBuddy::SetStripFlag1(int nValue, BOOL bRedraw)
{
    m_nFlag1 = nValue;
    if (bRedraw && GetSafeHwnd())
        Invalidate(TRUE);
}

void CFOTabWndBuddy::SetStripFlag2(int nValue, BOOL bRedraw)
{
    m_nFlag2 = nValue;
    if (bRedraw && GetSafeHwnd())
        Invalidate(TRUE);
}

CFOTabCtrl::CFOTabCtrl() = default;
CFOTabCtrl::~CFOTabCtrl() = default;

BOOL CFOTabCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    const DWORD dwRight = 0;
    // If several side bits are set, bottom wins over top and top over left. With none of them the
    // tabs go on the right, which has the value 0.
    m_dwSide = dwStyle & kTabsBottom ? DWORD(kTabsBottom)
               : dwStyle & kTabsTop  ? DWORD(kTabsTop)
               : dwStyle & kTabsLeft ? DWORD(kTabsLeft)
                                     : dwRight;
    // The side bits mean something to this class only, so they are removed before the style
    // reaches the window.
    const DWORD dwWindow = (dwStyle & ~(kTabsBottom | kTabsTop | kTabsLeft)) | WS_CHILD | WS_CLIPCHILDREN;
    if (!CreateEx(0, nullptr, nullptr, dwWindow, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    DWORD dwStrip = WS_CHILD | WS_VISIBLE;
    if (m_dwSide == kTabsBottom)
        dwStrip |= TCS_BOTTOM;
    else if (m_dwSide == kTabsLeft)
        dwStrip |= TCS_VERTICAL;
    else if (m_dwSide == 0)
        dwStrip |= TCS_VERTICAL | TCS_RIGHT;
    if (!m_strip.Create(dwStrip, CRect(0, 0, 0, 0), this, kStripId))
        return FALSE;
    m_strip.ApplyBackColor();
    m_strip.SetImageSize(m_strip.m_sizeImage);
    RecalcLayout();
    return TRUE;
}

int CFOTabCtrl::AddTab(CWnd* pWnd, LPCTSTR lpszCaption)
{
    if (!pWnd || !pWnd->GetSafeHwnd() || !m_strip.GetSafeHwnd())
        return -1;
    // Tabs are added at the end, which keeps the strip's index equal to the place in m_tabs that
    // push_back fills below.
    const int nTab = static_cast<int>(m_strip.InsertItem(m_strip.GetItemCount(), lpszCaption));
    if (nTab < 0)
        return -1;
    if (pWnd->GetParent() != this || !(pWnd->GetStyle() & WS_CHILD))
        pWnd->SetParent(this);
    m_tabs.push_back(pWnd->GetSafeHwnd());
    RecalcLayout();
    // The first window is shown at once. Later ones start hidden and leave the current choice
    // alone.
    if (nTab == 0)
        ActivateTab(0);
    else
        pWnd->ShowWindow(SW_HIDE);
    return nTab;
}

CWnd* CFOTabCtrl::GetTabWnd(int nTab) const
{
    return nTab >= 0 && nTab < GetTabCount() ? CWnd::FromHandle(m_tabs[static_cast<size_t>(nTab)]) : nullptr;
}

void CFOTabCtrl::ActivateTab(int nTab)
{
    CWnd* pShown = GetTabWnd(nTab);
    if (!pShown)
        return;
    // Handles are stored, not pointers, so each one is looked up again and skipped when it no
    // longer gives a window.
    for (HWND hWnd : m_tabs)
        if (CWnd* pWnd = CWnd::FromHandle(hWnd); pWnd && pWnd != pShown)
            pWnd->ShowWindow(SW_HIDE);
    m_strip.SetCurSel(nTab);
    pShown->ShowWindow(SW_SHOW);
}

BOOL CFOTabCtrl::SetTabIcon(int nTab, UINT nIconId, int cx, int cy)
{
    if (nTab < 0 || nTab >= GetTabCount())
        return FALSE;
    return m_strip.SetItemIcon(nTab, AfxLoadIcon(nIconId), CSize(cx, cy));
}

void CFOTabCtrl::SetDisplayOption(int nValue, BOOL bRedraw)
{
    // Zero, or a negative value turned into zero, lets GetLayout take the thickness from the tabs.
    m_nThickness = std::max(0, nValue);
    Redraw(bRedraw);
}

void CFOTabCtrl::SetLayoutOption(int nValue, BOOL bRedraw)
{
    m_nLayout = nValue;
    Redraw(bRedraw);
}

void CFOTabCtrl::SetStripSetting(int nValue, BOOL bRedraw)
{
    m_nStripSetting = nValue;
    Redraw(bRedraw);
}

void CFOTabCtrl::SetTabFont(BOOL bHorizontal, BOOL bRedraw)
{
    m_bHorizontalCaptions = bHorizontal;
    Redraw(bRedraw);
}

// The margin is 12 only when the layout is 1 and the strip setting is not zero; otherwise it is 6.
int CFOTabCtrl::GetInnerMargin() const { return m_nLayout == 1 && m_nStripSetting ? 12 : 6; }

void CFOTabCtrl::Redraw(BOOL bRedraw)
{
    if (!bRedraw || !GetSafeHwnd())
        return;
    RecalcLayout();
    Invalidate(TRUE);
}

// A client area of 200 by 100 with bottom tabs 20 high gives a strip from y 80 to 100. The pages
// get 0 to 80, and a margin of 6 leaves 6, 6 to 194, 74.
void CFOTabCtrl::GetLayout(CRect& rcStrip, CRect& rcPages) const
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    int nThick = m_nThickness;
    if (nThick <= 0) {
        // The strip's own size: its tabs' height (width for a side strip).
        CRect rcTab;
        const BOOL bSide = m_dwSide == kTabsLeft || m_dwSide == 0;
        nThick = m_strip.GetItemCount() > 0 && m_strip.GetItemRect(0, &rcTab) ? (bSide ? rcTab.Width() : rcTab.Height())
                                                                              : 24;
    }
    rcStrip = rc;
    rcPages = rc;
    switch (m_dwSide) {
    case kTabsBottom:
        // The limit keeps the strip inside a control thinner than the strip: at height 15 and
        // thickness 24 the top is 0, not -9.
        rcStrip.top = std::max(rc.top, rc.bottom - nThick);
        rcPages.bottom = rcStrip.top;
        break;
    case kTabsTop:
        rcStrip.bottom = std::min(rc.bottom, rc.top + nThick);
        rcPages.top = rcStrip.bottom;
        break;
    case kTabsLeft:
        rcStrip.right = std::min(rc.right, rc.left + nThick);
        rcPages.left = rcStrip.right;
        break;
    default:
        rcStrip.left = std::max(rc.left, rc.right - nThick);
        rcPages.right = rcStrip.left;
        break;
    }
    const int nMargin = GetInnerMargin();
    rcPages.DeflateRect(nMargin, nMargin);
    // In a small control the margins can turn the rectangle inside out: a height of 0 with margin
    // 6 gives top 6 and bottom -6. It is closed to an empty one instead.
    if (rcPages.right < rcPages.left)
        rcPages.right = rcPages.left;
    if (rcPages.bottom < rcPages.top)
        rcPages.bottom = rcPages.top;
}

void CFOTabCtrl::RecalcLayout()
{
    if (!GetSafeHwnd() || !m_strip.GetSafeHwnd())
        return;
    CRect rcStrip, rcPages;
    GetLayout(rcStrip, rcPages);
    m_strip.MoveWindow(rcStrip);
    // Hidden pages are moved as well, so ActivateTab can show one without a new layout.
    for (HWND hWnd : m_tabs)
        if (CWnd* pWnd = CWnd::FromHandle(hWnd))
            pWnd->MoveWindow(rcPages);
}

BOOL CFOTabCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && lParam) {
        const auto* pNm = reinterpret_cast<const NMHDR*>(lParam);
        // Notification codes such as TCN_SELCHANGE are negative while the header's field is
        // unsigned, hence the cast.
        if (pNm->idFrom == kStripId && static_cast<int>(pNm->code) == TCN_SELCHANGE) {
            ActivateTab(m_strip.GetCurSel());
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
    // The base class handles the new size first, and the layout then reads the client area from
    // the window.
    if (message == WM_SIZE)
        RecalcLayout();
    return bHandled;
}
