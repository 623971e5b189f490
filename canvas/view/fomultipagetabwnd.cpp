// The sheet-tab window: the shared bars and a page window per page of the document.
#include "fomultipagetabwnd.h"

#include "docview.h"
#include "fotabpageview.h"
#include "fotabpagewnd.h"
#include "frame.h"
#include "gdiobj.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOMultiPageTabWnd, CWnd)

CFOMultiPageTabWnd::CFOMultiPageTabWnd() = default;

// The page windows go before the bars they share.
CFOMultiPageTabWnd::~CFOMultiPageTabWnd() { m_pages.clear(); }

// Builds the mode with one page window per page. The page windows are made hidden and without a
// size; the layout and the activation at the end place them and show one.
BOOL CFOMultiPageTabWnd::Create(CFOTabModelManager* pDocument, const RECT& rect, CWnd* pParent, UINT nID)
{
    m_pDocument = pDocument;
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    // The bars come before the pages that share them.
    m_pHorzBar = std::make_unique<CScrollBar>();
    m_pVertBar = std::make_unique<CScrollBar>();
    if (!m_pHorzBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, AFX_IDW_HSCROLL_FIRST) ||
        !m_pVertBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, AFX_IDW_VSCROLL_FIRST))
        return FALSE;
    const int nPages = pDocument ? pDocument->GetPageCount() : 0;
    for (int i = 0; i < nPages; ++i) {
        auto pWnd = std::make_unique<CFOTabPageWnd>();
        pWnd->SetPageModel(pDocument->GetPageAt(i));
        // The child id is the page index plus one, so the first page gets 1 and not 0.
        if (!pWnd->CreateChildWnd(WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(i + 1)))
            return FALSE;
        m_pages.push_back(std::move(pWnd));
    }
    LayoutChildren();
    const int nCurrent = pDocument ? pDocument->GetCurrentPageIndex() : -1;
    // Without a document or a current page the index is negative and the first page is asked for.
    ActivatePage(nCurrent >= 0 ? nCurrent : 0);
    return TRUE;
}

CFOTabPageWnd* CFOMultiPageTabWnd::GetPageWnd(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageWndCount() ? m_pages[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Works on the views or on the page windows, depending on which Create was used. An index out of
// range changes nothing in the first mode, but hides every page window in the second.
void CFOMultiPageTabWnd::ActivatePage(int nIndex)
{
    if (m_bViewTabs) {
        if (nIndex < 0 || nIndex >= static_cast<int>(m_views.size()))
            return;
        // Views are kept as handles because they delete themselves with their windows; the lookup
        // is tested for null before use.
        CWnd* pShown = CWnd::FromHandle(m_views[static_cast<size_t>(nIndex)].hWnd);
        for (const PageView& pv : m_views)
            if (CWnd* pWnd = CWnd::FromHandle(pv.hWnd); pWnd && pWnd != pShown)
                pWnd->ShowWindow(SW_HIDE);
        // Setting the selection from code sends no TCN_SELCHANGE, so this does not come back
        // through OnWndMsg.
        m_strip.SetCurSel(nIndex);
        if (pShown) {
            pShown->ShowWindow(SW_SHOW);
            pShown->SetFocus();
            if (CFrameWnd* pFrame = GetParentFrame())
                if (auto* pView = dynamic_cast<CView*>(pShown))
                    pFrame->SetActiveView(pView);
        }
        return;
    }
    CFOTabPageWnd* pShown = GetPageWnd(nIndex);
    for (const auto& pWnd : m_pages)
        if (pWnd.get() != pShown)
            pWnd->ShowWindow(SW_HIDE);
    if (!pShown)
        return;
    pShown->ShowWindow(SW_SHOW);
    pShown->SetFocus();
    // Fetches the model again, so the window shows the page that the document now has at this
    // index.
    if (m_pDocument)
        pShown->SetPageModel(m_pDocument->GetPageAt(nIndex));
    pShown->RefreshSelection();
}

// Switches the window to view tabs for good and remembers the view class and document, which
// AddPageView falls back on. The tabs themselves come later, one for each added view.
BOOL CFOMultiPageTabWnd::Create(CWnd* pParent, CFOTabModelManager* pModel, CCreateContext* pContext, DWORD dwStyle,
                                UINT nID)
{
    m_pDocument = pModel;
    m_bViewTabs = TRUE;
    m_pViewClass = pContext ? pContext->m_pNewViewClass : nullptr;
    m_pViewDocument = pContext ? pContext->m_pCurrentDoc : nullptr;
    // The views scroll through the window's shared bars, not bars of its own.
    if (!CreateEx(0, nullptr, nullptr, (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN,
                  CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    m_pHorzBar = std::make_unique<CScrollBar>();
    m_pVertBar = std::make_unique<CScrollBar>();
    if (!m_pHorzBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, AFX_IDW_HSCROLL_FIRST) ||
        !m_pVertBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, AFX_IDW_VSCROLL_FIRST) ||
        !m_strip.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(0, 0, 0, 0), this, CFOSheetTabStrip::kStripId))
        return FALSE;
    if (pParent)
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent))
            pFrame->AddPane(this);
    LayoutChildren();
    return TRUE;
}

CView* CFOMultiPageTabWnd::AddPageView(CFODataModel* pPage, CCreateContext* pContext, int /*nFlag*/)
{
    if (!GetSafeHwnd() || !pPage)
        return nullptr;
    // A local copy, so filling in the missing fields leaves the caller's context as it was.
    CCreateContext ctx;
    if (pContext)
        ctx = *pContext;
    if (!ctx.m_pNewViewClass)
        ctx.m_pNewViewClass = m_pViewClass;
    if (!ctx.m_pCurrentDoc)
        ctx.m_pCurrentDoc = m_pViewDocument;
    ctx.m_pCurrentFrame = GetParentFrame();
    auto* pView = ctx.m_pNewViewClass ? dynamic_cast<CView*>(ctx.m_pNewViewClass->CreateObject()) : nullptr;
    if (!pView)
        return nullptr;
    // The page is attached before the window is created, so it is already there while the view
    // handles its creation.
    if (auto* pTabView = dynamic_cast<CFOTabPageView*>(pView))
        pTabView->SetPageModel(pPage);
    const UINT nID = AFX_IDW_PANE_FIRST + 1 + static_cast<UINT>(m_views.size());
    if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, nID, &ctx)) {
        delete pView;
        return nullptr;
    }
    // The view list and the strip must keep the same order, since one index serves both. Both get
    // the new entry at the end.
    m_views.push_back({pView->GetSafeHwnd(), pPage});
    auto* pTabPage = dynamic_cast<CFOTabPageModel*>(pPage);
    m_strip.InsertItem(m_strip.GetItemCount(), pTabPage ? pTabPage->GetCaption() : pPage->GetPageName());
    LayoutChildren();
    ActivatePage(static_cast<int>(m_views.size()) - 1);
    return pView;
}

BOOL CFOMultiPageTabWnd::RemovePageView(int nIndex, int /*nFlag*/)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_views.size()))
        return FALSE;
    // Copied out because the entry is erased before the window is destroyed; messages sent during
    // the destruction then no longer find the view in the list.
    const HWND hWnd = m_views[static_cast<size_t>(nIndex)].hWnd;
    // Read before the tab is deleted, as the deletion can change the strip's selection.
    const int nCurrent = m_strip.GetCurSel();
    m_views.erase(m_views.begin() + nIndex);
    m_strip.DeleteItem(nIndex);
    if (CWnd* pWnd = CWnd::FromHandle(hWnd)) {
        // The frame must let go of the view first, or it would keep a pointer to a deleted object.
        if (CFrameWnd* pFrame = GetParentFrame())
            if (pFrame->GetActiveView() == pWnd)
                pFrame->SetActiveView(nullptr, FALSE);
        pWnd->DestroyWindow();
    }
    // The tab after the removed one shows (the one before at the end); the others keep theirs.
    const int nCount = static_cast<int>(m_views.size());
    // Of three tabs, removing the current one at 2 shows min(2, 1) = 1, and removing the current
    // one at 0 shows the former tab 1, now at 0. With tab 2 current, removing tab 0 only moves the
    // selection to 1, which is the same page.
    if (nCurrent == nIndex && nCount > 0)
        ActivatePage(std::min(nIndex, nCount - 1));
    else if (nCurrent > nIndex)
        m_strip.SetCurSel(nCurrent - 1);
    LayoutChildren();
    return TRUE;
}

CFODataModel* CFOMultiPageTabWnd::GetPageModelAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_views.size()) ? m_views[static_cast<size_t>(nIndex)].pPage
                                                                      : nullptr;
}

CView* CFOMultiPageTabWnd::GetPageViewAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_views.size()))
        return nullptr;
    return dynamic_cast<CView*>(CWnd::FromHandle(m_views[static_cast<size_t>(nIndex)].hWnd));
}

// Any value other than the two bar constants gives null, as does a bar not yet created.
CScrollBar* CFOMultiPageTabWnd::GetSharedBar(int nBar) const
{
    return nBar == SB_HORZ ? m_pHorzBar.get() : nBar == SB_VERT ? m_pVertBar.get() : nullptr;
}

void CFOMultiPageTabWnd::LayoutChildren()
{
    // A size message can arrive while the window is still being created, before the bars exist.
    if (!GetSafeHwnd() || !m_pHorzBar || !m_pVertBar)
        return;
    CRect rc;
    GetClientRect(&rc);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    // The strip is as wide as its tabs, at most two thirds of the row.
    int cxStrip = 0;
    if (m_strip.GetSafeHwnd() && m_strip.GetItemCount() > 0) {
        CRect rcFirst, rcLast;
        m_strip.GetItemRect(0, &rcFirst);
        m_strip.GetItemRect(m_strip.GetItemCount() - 1, &rcLast);
        // The bottom row is as high as the taller of the scroll bar and the tabs.
        cy = std::max(cy, rcFirst.Height());
        // With a client width of 917 and a bar width of 17 the strip gets at most 900 * 2 / 3 =
        // 600, which leaves the horizontal bar at least 300.
        cxStrip = std::min<int>(rcLast.right + 1, std::max(0, rc.Width() - cx) * 2 / 3);
    }
    // The limits keep the rectangle from turning inside out when the window is smaller than its
    // bars.
    const CRect rcPages(rc.left, rc.top, std::max(rc.left, rc.right - cx), std::max(rc.top, rc.bottom - cy));
    if (m_strip.GetSafeHwnd())
        m_strip.MoveWindow(CRect(rcPages.left, rcPages.bottom, rcPages.left + cxStrip, rc.bottom));
    // Starts where the strip ends. Without tabs the strip width is 0 and the bar takes the whole
    // row.
    m_pHorzBar->MoveWindow(CRect(rcPages.left + cxStrip, rcPages.bottom, rcPages.right, rc.bottom));
    m_pVertBar->MoveWindow(CRect(rcPages.right, rcPages.top, rc.right, rcPages.bottom));
    // Hidden pages are sized too, so switching to one needs no new layout.
    for (const auto& pWnd : m_pages)
        pWnd->MoveWindow(rcPages);
    for (const PageView& pv : m_views)
        if (CWnd* pWnd = CWnd::FromHandle(pv.hWnd))
            pWnd->MoveWindow(rcPages);
}

BOOL CFOMultiPageTabWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A click on a tab shows its page.
    if (message == WM_NOTIFY && lParam) {
        const auto* pNm = reinterpret_cast<const NMHDR*>(lParam);
        // The notification code is unsigned in the header while TCN_SELCHANGE is negative, hence
        // the cast before comparing.
        if (pNm->idFrom == CFOSheetTabStrip::kStripId && static_cast<int>(pNm->code) == TCN_SELCHANGE) {
            ActivatePage(m_strip.GetCurSel());
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    // The base class handles the message first; the layout then follows for a size change,
    // whatever the base returned.
    const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
    if (message == WM_SIZE)
        LayoutChildren();
    return bHandled;
}
