// The sheet-tab window: the shared bars and a page window per page of the document.
#include "fomultipagetabwnd.h"

#include "fotabpagewnd.h"
#include "gdiobj.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOMultiPageTabWnd, CWnd)

CFOMultiPageTabWnd::CFOMultiPageTabWnd() = default;

// The page windows go before the bars they share.
CFOMultiPageTabWnd::~CFOMultiPageTabWnd() { m_pages.clear(); }

BOOL CFOMultiPageTabWnd::Create(CFOTabModelManager* pDocument, const RECT& rect, CWnd* pParent, UINT nID)
{
    m_pDocument = pDocument;
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    m_pHorzBar = std::make_unique<CScrollBar>();
    m_pVertBar = std::make_unique<CScrollBar>();
    if (!m_pHorzBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, AFX_IDW_HSCROLL_FIRST) ||
        !m_pVertBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, AFX_IDW_VSCROLL_FIRST))
        return FALSE;
    const int nPages = pDocument ? pDocument->GetPageCount() : 0;
    for (int i = 0; i < nPages; ++i) {
        auto pWnd = std::make_unique<CFOTabPageWnd>();
        pWnd->SetPageModel(pDocument->GetPageAt(i));
        if (!pWnd->CreateChildWnd(WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(i + 1)))
            return FALSE;
        m_pages.push_back(std::move(pWnd));
    }
    LayoutChildren();
    const int nCurrent = pDocument ? pDocument->GetCurrentPageIndex() : -1;
    ActivatePage(nCurrent >= 0 ? nCurrent : 0);
    return TRUE;
}

CFOTabPageWnd* CFOMultiPageTabWnd::GetPageWnd(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageWndCount() ? m_pages[static_cast<size_t>(nIndex)].get() : nullptr;
}

void CFOMultiPageTabWnd::ActivatePage(int nIndex)
{
    CFOTabPageWnd* pShown = GetPageWnd(nIndex);
    for (const auto& pWnd : m_pages)
        if (pWnd.get() != pShown)
            pWnd->ShowWindow(SW_HIDE);
    if (!pShown)
        return;
    pShown->ShowWindow(SW_SHOW);
    pShown->SetFocus();
    if (m_pDocument)
        pShown->SetPageModel(m_pDocument->GetPageAt(nIndex));
    pShown->RefreshSelection();
}

CScrollBar* CFOMultiPageTabWnd::GetSharedBar(int nBar) const
{
    return nBar == SB_HORZ ? m_pHorzBar.get() : nBar == SB_VERT ? m_pVertBar.get() : nullptr;
}

void CFOMultiPageTabWnd::LayoutChildren()
{
    if (!GetSafeHwnd() || !m_pHorzBar || !m_pVertBar)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int cy = GetSystemMetrics(SM_CYHSCROLL), cx = GetSystemMetrics(SM_CXVSCROLL);
    const CRect rcPages(rc.left, rc.top, std::max(rc.left, rc.right - cx), std::max(rc.top, rc.bottom - cy));
    m_pHorzBar->MoveWindow(CRect(rcPages.left, rcPages.bottom, rcPages.right, rc.bottom));
    m_pVertBar->MoveWindow(CRect(rcPages.right, rcPages.top, rc.right, rcPages.bottom));
    for (const auto& pWnd : m_pages)
        pWnd->MoveWindow(rcPages);
}

BOOL CFOMultiPageTabWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
    if (message == WM_SIZE)
        LayoutChildren();
    return bHandled;
}
