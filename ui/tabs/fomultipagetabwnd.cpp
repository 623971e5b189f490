// The sheet-tab window: the shared bars and a page window per page of the document.
#include "fomultipagetabwnd.h"

#include "docview.h"
#include "fotabpageview.h"
#include "fotabpagewnd.h"
#include "frame.h"
#include "winapp.h"
#include "gdiobj.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOMultiPageTabWnd, CWnd)

void CFOSheetTabStrip::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTabCtrl::OnLButtonDblClk(nFlags, point);
    const int nCurrent = GetCurSel();
    CRect rc;
    if (nCurrent >= 0 && GetItemRect(nCurrent, &rc) && rc.PtInRect(point) && GetParent())
        GetParent()->PostMessage(FOWM_TAB_RENAME, static_cast<WPARAM>(nCurrent));
}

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
        m_scroll.emplace_back();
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

int CFOMultiPageTabWnd::GetPageCount() const
{
    return m_bViewTabs ? static_cast<int>(m_views.size()) : GetPageWndCount();
}

CWnd* CFOMultiPageTabWnd::GetPageAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return nullptr;
    if (m_bViewTabs)
        return CWnd::FromHandle(m_views[static_cast<size_t>(nIndex)].hWnd);
    return m_pages[static_cast<size_t>(nIndex)].get();
}

LRESULT CFOMultiPageTabWnd::QueryPageChange(int nIndex)
{
    CWnd* pActive = GetActivePageWnd();
    CWnd* pNext = GetPageAt(nIndex);
    if (!pActive || pNext == pActive)
        return 0;
    if (pActive->SendMessage(FOWM_PAGE_QUERYLEAVE, 0) == 0 && (!pNext || pNext->SendMessage(FOWM_PAGE_QUERYLEAVE, 1) == 0))
        return 0;
    pActive->SetFocus();
    return 1;
}

void CFOMultiPageTabWnd::ActivatePage(int nIndex)
{
    CWnd* pShown = GetPageAt(nIndex);
    if (!pShown)
        return;
    if (m_nActive >= 0 && m_nActive != nIndex) {
        if (QueryPageChange(nIndex)) {
            if (m_bViewTabs)
                m_strip.SetCurSel(m_nActive);
            return;
        }
        SavePageScroll(m_nActive);
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (CWnd* pWnd = GetPageAt(i); pWnd && pWnd != pShown)
            pWnd->ShowWindow(SW_HIDE);
    const BOOL bSwitch = m_nActive != nIndex;
    m_nActive = nIndex;
    if (m_bViewTabs) {
        m_strip.SetCurSel(nIndex);
        pShown->ShowWindow(SW_SHOW);
        pShown->SetFocus();
        if (CFrameWnd* pFrame = GetParentFrame())
            if (auto* pView = dynamic_cast<CView*>(pShown))
                pFrame->SetActiveView(pView);
    } else {
        auto* pWnd = static_cast<CFOTabPageWnd*>(pShown);
        pWnd->ShowWindow(SW_SHOW);
        pWnd->SetFocus();
        if (m_pDocument)
            pWnd->SetPageModel(m_pDocument->GetPageAt(nIndex));
        pWnd->RefreshSelection();
    }
    if (bSwitch)
        RestorePageScroll(nIndex);
}

void CFOMultiPageTabWnd::SavePageScroll(int nIndex)
{
    CWnd* pPage = GetPageAt(nIndex);
    if (!pPage || nIndex >= static_cast<int>(m_scroll.size()))
        return;
    PageScroll& st = m_scroll[static_cast<size_t>(nIndex)];
    const auto save = [pPage](int nBar, SCROLLINFO& si) {
        si = SCROLLINFO{};
        si.fMask = SIF_ALL;
        if (!pPage->GetScrollInfo(nBar, &si, SIF_ALL)) {
            si.nMin = si.nMax = 0;
            pPage->GetScrollRange(nBar, &si.nMin, &si.nMax);
        }
        si.nTrackPos = pPage->GetScrollPos(nBar);
    };
    save(SB_VERT, st.vert);
    save(SB_HORZ, st.horz);
}

void CFOMultiPageTabWnd::RestorePageScroll(int nIndex)
{
    CWnd* pPage = GetPageAt(nIndex);
    if (!pPage || nIndex >= static_cast<int>(m_scroll.size()))
        return;
    PageScroll& st = m_scroll[static_cast<size_t>(nIndex)];
    const auto restore = [pPage](int nBar, SCROLLINFO si) {
        if (si.nMax == 0)
            return;
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nPos = si.nTrackPos;
        if (!pPage->SetScrollInfo(nBar, &si, TRUE))
            pPage->SetScrollRange(nBar, si.nMin, si.nMax, TRUE);
        pPage->SetScrollPos(nBar, si.nTrackPos, TRUE);
    };
    restore(SB_VERT, st.vert);
    restore(SB_HORZ, st.horz);
    // The page scrolls to its bars as after a drag of their thumbs.
    const auto follow = [pPage](int nBar, const SCROLLINFO& si) {
        if (si.nMax == 0)
            return;
        CScrollBar* pBar = pPage->GetScrollBarCtrl(nBar);
        pPage->SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, si.nTrackPos),
                           reinterpret_cast<LPARAM>(pBar ? pBar->GetSafeHwnd() : nullptr));
    };
    follow(SB_HORZ, st.horz);
    follow(SB_VERT, st.vert);
}

BOOL CFOMultiPageTabWnd::RemovePageAt(int nIndex, BOOL bAsk)
{
    if (GetPageCount() < 2 || nIndex < 0 || nIndex >= GetPageCount())
        return FALSE;
    if (bAsk) {
        CFODataModel* pModel = GetPageModelAt(nIndex);
        if (pModel && pModel->IsModified()) {
            CString strAsk;
            if (!strAsk.LoadString(28157))
                strAsk = u"This page has been modified, are you sure you want to remove it now?";
            if (AfxMessageBox(strAsk, MB_ICONWARNING | MB_YESNO) != IDYES)
                return FALSE;
        }
    }
    CancelRename();
    if (m_bViewTabs)
        return RemovePageView(nIndex, 0);
    const int nCount = GetPageCount();
    const int nNext = m_nActive < nCount - 2 ? m_nActive : nCount - 2;
    m_pages.erase(m_pages.begin() + nIndex);
    m_scroll.erase(m_scroll.begin() + nIndex);
    m_nActive = -1;
    ActivatePage(std::max(0, nNext));
    return TRUE;
}

int CFOMultiPageTabWnd::FindPageByCaption(const CString& strCaption) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPageCaption(i) == strCaption)
            return i;
    return -1;
}

CString CFOMultiPageTabWnd::GetPageCaption(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return CString();
    if (m_bViewTabs && m_strip.GetSafeHwnd())
        return m_strip.GetItemText(nIndex);
    auto* pTabPage = dynamic_cast<CFOTabPageModel*>(GetPageModelAt(nIndex));
    return pTabPage ? pTabPage->GetCaption() : CString();
}

void CFOMultiPageTabWnd::SetPageCaption(int nIndex, const CString& strCaption)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return;
    if (m_bViewTabs && m_strip.GetSafeHwnd()) {
        m_strip.SetItemText(nIndex, strCaption);
        LayoutChildren();
    }
    if (auto* pTabPage = dynamic_cast<CFOTabPageModel*>(GetPageModelAt(nIndex)))
        pTabPage->SetCaption(strCaption);
    SendMessage(FOWM_PAGE_CAPTIONCHANGED, static_cast<WPARAM>(nIndex));
}

BOOL CFOMultiPageTabWnd::RenameCurrentTab(const CString& strCaption)
{
    if (strCaption.IsEmpty() || HasPageCaption(strCaption) || m_nActive < 0)
        return FALSE;
    SetPageCaption(m_nActive, strCaption);
    if (CWnd* pPage = GetActivePageWnd())
        pPage->SendMessage(FOWM_PAGE_CAPTIONCHANGED, static_cast<WPARAM>(m_nActive));
    return TRUE;
}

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
    // A double-click on a tab (its first click made it current) opens the rename editor.
    if (auto* pBar = qobject_cast<QTabBar*>(m_strip.GetWidget())) {
        const HWND hSelf = GetSafeHwnd();
        QObject::connect(pBar, &QTabBar::tabBarDoubleClicked, pBar, [hSelf](int nIndex) {
            if (nIndex >= 0)
                ::PostMessage(hSelf, FOWM_TAB_RENAME, static_cast<WPARAM>(nIndex));
        });
    }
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
    if (auto* pTabView = dynamic_cast<CFOTabPageView*>(pView))
        pTabView->SetPageModel(pPage);
    const UINT nID = ++m_nLastPageId;
    if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, nID, &ctx)) {
        delete pView;
        return nullptr;
    }
    m_views.push_back({pView->GetSafeHwnd(), pPage});
    m_scroll.emplace_back();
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
    CancelRename();
    const HWND hWnd = m_views[static_cast<size_t>(nIndex)].hWnd;
    const int nCurrent = m_nActive;
    m_views.erase(m_views.begin() + nIndex);
    m_scroll.erase(m_scroll.begin() + nIndex);
    if (nCurrent == nIndex)
        m_nActive = -1;
    else if (nCurrent > nIndex)
        m_nActive = nCurrent - 1;
    m_strip.DeleteItem(nIndex);
    if (CWnd* pWnd = CWnd::FromHandle(hWnd)) {
        if (CFrameWnd* pFrame = GetParentFrame())
            if (pFrame->GetActiveView() == pWnd)
                pFrame->SetActiveView(nullptr, FALSE);
        pWnd->DestroyWindow();
    }
    // The tab after the removed one shows (the one before at the end); the others keep theirs.
    const int nCount = static_cast<int>(m_views.size());
    if (nCurrent == nIndex && nCount > 0)
        ActivatePage(std::min(nIndex, nCount - 1));
    else if (nCurrent > nIndex)
        m_strip.SetCurSel(m_nActive);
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
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    // The strip is as wide as its tabs, at most two thirds of the row.
    int cxStrip = 0;
    if (m_strip.GetSafeHwnd() && m_strip.GetItemCount() > 0) {
        CRect rcFirst, rcLast;
        m_strip.GetItemRect(0, &rcFirst);
        m_strip.GetItemRect(m_strip.GetItemCount() - 1, &rcLast);
        cy = std::max(cy, rcFirst.Height());
        cxStrip = std::min<int>(rcLast.right + 1, std::max(0, rc.Width() - cx) * 2 / 3);
    }
    const CRect rcPages(rc.left, rc.top, std::max(rc.left, rc.right - cx), std::max(rc.top, rc.bottom - cy));
    if (m_strip.GetSafeHwnd())
        m_strip.MoveWindow(CRect(rcPages.left, rcPages.bottom, rcPages.left + cxStrip, rc.bottom));
    m_pHorzBar->MoveWindow(CRect(rcPages.left + cxStrip, rcPages.bottom, rcPages.right, rc.bottom));
    m_pVertBar->MoveWindow(CRect(rcPages.right, rcPages.top, rc.right, rcPages.bottom));
    for (const auto& pWnd : m_pages)
        pWnd->MoveWindow(rcPages);
    for (const PageView& pv : m_views)
        if (CWnd* pWnd = CWnd::FromHandle(pv.hWnd))
            pWnd->MoveWindow(rcPages);
}

BOOL CFOMultiPageTabWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A click on a tab shows its page, unless a page refuses the switch.
    if (message == WM_NOTIFY && lParam) {
        const auto* pNm = reinterpret_cast<const NMHDR*>(lParam);
        if (pNm->idFrom == CFOSheetTabStrip::kStripId && static_cast<int>(pNm->code) == TCN_SELCHANGE) {
            CancelRename();
            ActivatePage(m_strip.GetCurSel());
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    if (message >= FOWM_TAB_SELECTED && message <= FOWM_RENAME_CANCEL) {
        LRESULT lAnswer = 0;
        if (message == FOWM_TAB_QUERYCHANGE)
            lAnswer = QueryPageChange(static_cast<int>(wParam));
        else if (message == FOWM_TAB_SELECTED)
            ActivatePage(static_cast<int>(wParam));
        else if (message == FOWM_TAB_RENAME)
            StartRename(static_cast<int>(wParam));
        else if (message == FOWM_RENAME_COMMIT)
            CommitRename();
        else if (message == FOWM_RENAME_CANCEL)
            CancelRename();
        if (pResult)
            *pResult = lAnswer;
        return TRUE;
    }
    // Scrolling and resizing close an open rename editor.
    if (message == WM_HSCROLL || message == WM_VSCROLL || message == WM_SIZE)
        CancelRename();
    const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
    if (message == WM_SIZE)
        LayoutChildren();
    return bHandled;
}

namespace {

// The in-place editor of a tab's caption: Enter, Escape and losing the focus hand the text to
// the sheet-tab window.
class CFOTabRenameEdit : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
            Commit();
            return TRUE;
        }
        return CEdit::PreTranslateMessage(pMsg);
    }
    void OnKillFocus(CWnd* pNewWnd) override
    {
        CEdit::OnKillFocus(pNewWnd);
        Commit();
    }

private:
    void Commit()
    {
        if (!m_bSent && GetParent())
            GetParent()->PostMessage(FOWM_RENAME_COMMIT);
        m_bSent = TRUE;
    }
    BOOL m_bSent = FALSE;
};

// Escape in the edit control on screen.
class CFOTabRenameKeys : public QObject {
public:
    CFOTabRenameKeys(HWND hTabs, QObject* pParent) : QObject(pParent), m_hTabs(hTabs) {}
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
            ::PostMessage(m_hTabs, FOWM_RENAME_COMMIT);
            return true;
        }
        return QObject::eventFilter(pObj, pEvent);
    }

private:
    HWND m_hTabs;
};

}  // namespace

void CFOMultiPageTabWnd::StartRename(int nIndex)
{
    if (m_pRenameEdit || !m_bViewTabs || !m_strip.GetSafeHwnd() || nIndex != m_nActive || nIndex >= GetPageCount())
        return;
    CRect rcTab;
    if (!m_strip.GetItemRect(nIndex, &rcTab))
        return;
    // The editor covers the tab, with room for a few more characters.
    const int cxMore = 2 * GetSystemMetrics(SM_CYHSCROLL);
    CRect rc(rcTab.left, rcTab.top, rcTab.right + cxMore, rcTab.bottom);
    m_strip.ClientToScreen(&rc);
    ScreenToClient(&rc);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rc.right > rcClient.right)
        rc.OffsetRect(std::max(rcClient.left - rc.left, rcClient.right - rc.right), 0);
    auto pEdit = std::make_unique<CFOTabRenameEdit>();
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, 23633))
        return;
    // On screen the edit control takes its keys itself: Enter, Escape and leaving it commit.
    if (auto* pLine = qobject_cast<QLineEdit*>(pEdit->GetWidget())) {
        const HWND hSelf = GetSafeHwnd();
        QObject::connect(pLine, &QLineEdit::editingFinished, pLine,
                         [hSelf] { ::PostMessage(hSelf, FOWM_RENAME_COMMIT); });
        pLine->installEventFilter(new CFOTabRenameKeys(hSelf, pLine));
    }
    pEdit->SetWindowText(GetPageCaption(nIndex));
    pEdit->SetSel(0, -1);
    m_pRenameEdit = std::move(pEdit);
    m_pRenameEdit->SetFocus();
}

void CFOMultiPageTabWnd::CommitRename()
{
    if (!m_pRenameEdit)
        return;
    CString strText;
    m_pRenameEdit->GetWindowText(strText);
    CancelRename();
    RenameCurrentTab(strText);
}

void CFOMultiPageTabWnd::CancelRename()
{
    if (!m_pRenameEdit)
        return;
    // The editor goes first so that losing the focus sends nothing more.
    std::unique_ptr<CEdit> pEdit = std::move(m_pRenameEdit);
    pEdit->DestroyWindow();
    if (CWnd* pPage = GetActivePageWnd())
        pPage->SetFocus();
}
