// The sheet-tab window: the page windows, the strip, the bars, the splitter box and the size box.
#include "tabs/fomultipagetabwnd.h"

#include "controls.h"
#include "docview.h"
#include "frame.h"
#include "gdiobj.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"
#include "support/foglobals.h"
#include "tabs/fotabcontrolwnd.h"
#include "view/fotabpageview.h"
#include "view/fotabpagewnd.h"
#include "windc.h"
#include "winapp.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOMultiPageTabWnd, CWnd)

namespace {
constexpr UINT kMpSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
}

// Gate for both Create methods and AddPage. On failure it shows a message, from the resources or
// the built-in text, calls the application's ExitInstance and returns FALSE, so the caller must
// stop.
BOOL FOCheckKitInitialized()
{
    if (FOGetGlobalResources().m_bInitialized)
        return TRUE;
    CString strText;
    if (!strText.LoadString(29405))
        strText = u"You must call FOInit() within the method InitInstance(), it cann't be working without this calling.";
    AfxMessageBox(strText, MB_ICONINFORMATION);
    if (CWinApp* pApp = AfxGetApp())
        pApp->ExitInstance();
    return FALSE;
}

CFOMultiPageTabWnd::CFOMultiPageTabWnd() = default;

// The page windows go before the bars they share.
CFOMultiPageTabWnd::~CFOMultiPageTabWnd()
{
    // The explicit resets fix the order of destruction whatever order the members are declared in.
    m_pRenameEdit.reset();
    m_pages.clear();
    m_pStrip.reset();
}

// Makes the controls around the pages. m_bHorzBar and m_bVertBar must be set before the call. Both
// bars are made even when they are not shown, since the layout and the scroll routing expect both
// to exist. Any failure returns FALSE, and the caller destroys the window.
BOOL CFOMultiPageTabWnd::CreateChildren()
{
    const auto makeBar = [this](DWORD dwStyle, UINT nID, BOOL bShown) {
        auto pBar = std::make_unique<CScrollBar>();
        if (!pBar->Create(dwStyle | WS_CHILD | (bShown ? WS_VISIBLE : 0), CRect(0, 0, 1, 1), this, nID))
            return std::unique_ptr<CScrollBar>();
        // Hidden for good: a child not yet hidden would show with this window.
        if (!bShown)
            pBar->ShowWindow(SW_HIDE);
        return pBar;
    };
    m_pHorzBar = makeBar(SBS_HORZ, kHorzBarId, m_bHorzBar);
    m_pVertBar = makeBar(SBS_VERT, kVertBarId, m_bVertBar);
    if (!m_pHorzBar || !m_pVertBar)
        return FALSE;
    // The size box needs a frame as parent and at least one shown bar. It starts visible only when
    // both bars show, as there is no corner to fill otherwise.
    if ((m_bHorzBar || m_bVertBar) && dynamic_cast<CFrameWnd*>(GetParent())) {
        m_pSizeBox = makeBar(SBS_SIZEBOX, kSizeBoxId, m_bHorzBar && m_bVertBar);
        if (!m_pSizeBox)
            return FALSE;
    }
    m_pStrip = std::make_unique<CFOTabControlWnd>();
    if (!m_pStrip->Create(WS_VISIBLE, CRect(0, 0, 1, 1), this, kStripId))
        return FALSE;
    m_pStrip->SetNotifyWnd(this);
    m_pFaceBrush = std::make_unique<CBrush>();
    m_pFaceBrush->CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // Set last: sizing messages can arrive while the window is being created, and RecalcLayout
    // does nothing until this flag says the children exist.
    m_bCreated = TRUE;
    return TRUE;
}

// Builds a page window for each page of the document. Page i gets control ID i + 1, a place in
// m_pages and a tab, in that order, so one index serves the list, the strip and the document.
BOOL CFOMultiPageTabWnd::Create(CFOTabModelManager* pDocument, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!FOCheckKitInitialized())
        return FALSE;
    m_pDocument = pDocument;
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    if (!CreateChildren()) {
        DestroyWindow();
        return FALSE;
    }
    const int nPages = pDocument ? pDocument->GetPageCount() : 0;
    for (int i = 0; i < nPages; ++i) {
        auto pWnd = std::make_unique<CFOTabPageWnd>();
        // The model is attached before the window is created, so it is there for messages sent
        // during creation.
        pWnd->SetPageModel(pDocument->GetPageAt(i));
        if (!pWnd->CreateChildWnd(WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(i + 1)))
            return FALSE;
        CFOTabPageWnd* pPage = pWnd.get();
        // The entry keeps a plain pointer for use and a unique_ptr for ownership. The plain one
        // was read before the move emptied pWnd.
        m_pages.push_back({pPage, std::move(pWnd), pDocument->GetPageAt(i)});
        AddStripTab(pDocument->GetPageAt(i)->GetCaption(), pDocument->GetPageAt(i), pPage);
        pPage->SendMessage(FOWM_PAGE_ADDED, static_cast<WPARAM>(i));
    }
    RecalcLayout(FALSE);
    const int nCurrent = pDocument ? pDocument->GetCurrentPageIndex() : -1;
    // A document without a current page shows its first one. With no pages ActivatePage finds no
    // window and returns. The page gets its rectangle in the layout that ActivatePage runs.
    ActivatePage(nCurrent >= 0 ? nCurrent : 0);
    return TRUE;
}

// One above the highest ID in use, and at least 1: with 1, 2 and 5 taken it gives 6. Gaps are not
// filled.
UINT CFOMultiPageTabWnd::NextPageWndId() const
{
    UINT nID = 1;
    for (const auto& p : m_pages)
        if (p.pWnd && p.pWnd->GetSafeHwnd())
            nID = std::max(nID, static_cast<UINT>(p.pWnd->GetDlgCtrlID()) + 1);
    return nID;
}

// CreatePageWnd gets its window from here and treats null as a failure.
std::unique_ptr<CFOTabPageWnd> CFOMultiPageTabWnd::NewPageWnd()
{
    return std::make_unique<CFOTabPageWnd>();
}

// Takes over a window that already exists. It returns null for a missing window, in view mode, or
// for a page already listed, and nothing has been stored by then. If *pOwnsPage is TRUE the list
// deletes the page later; otherwise RemovePageAt only destroys its window. On failure ownership
// stays with the caller.
CWnd* CFOMultiPageTabWnd::AddPage(CWnd* pPage, CFOTabPageModel* pModel, LPCTSTR lpszCaption, BOOL* pOwnsPage)
{
    if (!pPage || m_bViewTabs || !CWnd::IsWindowHandle(GetSafeHwnd()) || !CWnd::IsWindowHandle(pPage->GetSafeHwnd()))
        return nullptr;
    if (m_pDocument)
        RecalcLayout(FALSE);
    if (!FOCheckKitInitialized())
        return nullptr;
    for (const auto& p : m_pages)
        if (p.pWnd == pPage)
            return nullptr;
    const BOOL bOwns = pOwnsPage && *pOwnsPage;
    CRect rcInside;
    GetInsideRect(&rcInside);
    pPage->MoveWindow(rcInside, TRUE);
    m_pages.push_back({pPage, std::unique_ptr<CWnd>(bOwns ? pPage : nullptr), pModel});
    const int nIndex = GetPageWndCount() - 1;
    AddStripTab(lpszCaption ? CString(lpszCaption) : CString(), pModel, pPage);
    // Only its own bars: a page without them answers with this window's shared ones.
    for (const auto& [nBar, dwBit] : {std::pair{SB_HORZ, WS_HSCROLL}, std::pair{SB_VERT, WS_VSCROLL}})
        if (pPage->GetStyle() & dwBit)
            pPage->ShowScrollBar(nBar, FALSE);
    // The first page is activated at once; a later one is hidden until its tab is chosen.
    if (m_nActive < 0)
        ActivatePage(nIndex);
    else if (pPage->IsWindowVisible())
        pPage->ShowWindow(SW_HIDE);  // one page shows at a time
    pPage->SendMessage(FOWM_PAGE_ADDED, static_cast<WPARAM>(nIndex));
    // The starting scroll state goes into the tab, so that the first return to this page has
    // values to restore.
    SavePageScroll(nIndex);
    return pPage;
}

// Makes a page window and hands it to AddPage; an ID of 0 asks for the next free one. It does not
// activate the page itself, though AddPage does so for the first one.
CFOTabPageWnd* CFOMultiPageTabWnd::CreatePageWnd(const CString& strCaption, CFOTabPageModel* pModel, UINT nID)
{
    if (nID == 0)
        nID = NextPageWndId();
    std::unique_ptr<CFOTabPageWnd> pWnd = NewPageWnd();
    if (!pWnd)
        return nullptr;
    pWnd->SetPageModel(pModel);
    CRect rcInside;
    GetInsideRect(&rcInside);
    if (!pWnd->CreateChildWnd(WS_CHILD, rcInside, this, nID))
        return nullptr;
    BOOL bOwns = TRUE;
    CFOTabPageWnd* pAdded = pWnd.get();
    // AddPage returns null only before it stores the page, so on failure pWnd is still the sole
    // owner. On success the list owns it too until release() below, and nothing may leave the
    // function in between.
    if (!AddPage(pAdded, pModel, strCaption, &bOwns)) {
        pWnd->DestroyWindow();
        return nullptr;
    }
    pWnd.release();  // the tab's now
    return pAdded;
}

// Appends a page and switches to it. If the page window cannot be made, the whole tab window is
// destroyed, so the caller must not go on using it after a null that follows such a failure.
CFOTabPageWnd* CFOMultiPageTabWnd::AddPageWnd(CFOTabPageModel* pPage, UINT nID)
{
    if (!pPage || m_bViewTabs || !CWnd::IsWindowHandle(GetSafeHwnd()))
        return nullptr;
    CFOTabPageWnd* pAdded = CreatePageWnd(pPage->GetCaption(), pPage, nID);
    if (!pAdded) {
        DestroyWindow();
        return nullptr;
    }
    RecalcLayout(FALSE);
    ActivatePage(GetPageWndCount() - 1);
    m_nLastPageId = static_cast<UINT>(pAdded->GetDlgCtrlID());
    return pAdded;
}

void CFOMultiPageTabWnd::AddStripTab(const CString& strCaption, CFODataModel* pModel, CWnd* pPage)
{
    // The window's list deletes the pages it owns, never the tab.
    BOOL bOwns = FALSE;
    m_pStrip->AddTab(strCaption, pModel, pPage, 0, &bOwns);
}

CFOTabPageWnd* CFOMultiPageTabWnd::GetPageWnd(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageWndCount()
               ? dynamic_cast<CFOTabPageWnd*>(m_pages[static_cast<size_t>(nIndex)].pWnd)
               : nullptr;
}

// The window works in one of two modes: views kept by handle in m_views, or page windows in
// m_pages. GetPageCount and GetPageAt hide the difference, and code shared by both modes should go
// through them.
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
    return m_pages[static_cast<size_t>(nIndex)].pWnd;
}

// Answers 0 to allow the change and 1 to refuse it. The active page is asked first, with 0, and
// the next page, with 1, only if the first agreed; a nonzero reply from either refuses. With no
// active page, or when the target is already active, nobody is asked.
LRESULT CFOMultiPageTabWnd::QueryPageChange(int nIndex)
{
    CWnd* pActive = GetActivePageWnd();
    CWnd* pNext = GetPageAt(nIndex);
    if (!pActive || pNext == pActive)
        return 0;
    if (pActive->SendMessage(FOWM_PAGE_QUERYLEAVE, 0) == 0 && (!pNext || pNext->SendMessage(FOWM_PAGE_QUERYLEAVE, 1) == 0))
        return 0;
    // After a refusal the focus goes back to the page that stays.
    pActive->SetFocus();
    return 1;
}

// The one place where a page is brought to the front. It asks for permission, saves the old page's
// scrolling, hides the others, shows the new page, lays out and restores its scrolling. Setting
// m_nActive to -1 beforehand skips the question and the saving, as RemovePageAt does.
void CFOMultiPageTabWnd::ActivatePage(int nIndex)
{
    CWnd* pShown = GetPageAt(nIndex);
    if (!pShown)
        return;
    if (m_nActive >= 0 && m_nActive != nIndex) {
        if (QueryPageChange(nIndex)) {
            // The strip may already mark the new tab, so a refusal sets its mark back to the page
            // that stays.
            if (m_pStrip && m_pStrip->m_nCurrent != m_nActive) {
                m_pStrip->m_nCurrent = m_nActive;
                m_pStrip->Invalidate();
            }
            return;
        }
        // Saved while the old page is still the active one, before the bars it shares take the
        // next page's values.
        SavePageScroll(m_nActive);
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (CWnd* pWnd = GetPageAt(i); pWnd && pWnd != pShown && pWnd->IsWindowVisible())
            pWnd->ShowWindow(SW_HIDE);
    // Read before m_nActive changes, since the restore at the end depends on it.
    const BOOL bSwitch = m_nActive != nIndex;
    m_nActive = nIndex;
    if (m_pStrip) {
        m_pStrip->EnsureTabVisible(nIndex);
        if (m_pStrip->m_nCurrent != nIndex) {
            m_pStrip->m_nCurrent = nIndex;
            m_pStrip->Invalidate();
        }
    }
    pShown->ShowWindow(SW_SHOW);
    pShown->SetFocus();
    if (m_bViewTabs) {
        if (CFrameWnd* pFrame = GetParentFrame())
            if (auto* pView = dynamic_cast<CView*>(pShown))
                pFrame->SetActiveView(pView);
    } else {
        if (auto* pWnd = dynamic_cast<CFOTabPageWnd*>(pShown)) {
            // The model is handed over again at each activation, so a page whose list entry had
            // none picks up the document's page at its index.
            if (CFODataModel* pModel = GetPageModelAt(nIndex))
                pWnd->SetPageModel(pModel);
            pWnd->RefreshSelection();
        }
    }
    // The layout sizes the active page and no other, so it has to follow the change of m_nActive.
    // Scrolling is restored after it, which makes the saved values the last ones written.
    RecalcLayout(FALSE);
    if (bSwitch)
        RestorePageScroll(nIndex);
}

// The pages may share one pair of bars, so each tab item keeps its own page's range and position
// between visits. Without a strip, or for a tab it lacks, nothing is saved.
void CFOMultiPageTabWnd::SavePageScroll(int nIndex)
{
    CWnd* pPage = GetPageAt(nIndex);
    if (!pPage || !m_pStrip || nIndex >= m_pStrip->GetTabCount())
        return;
    FOSheetTabItem* pItem = m_pStrip->GetTabItem(nIndex);
    const auto save = [pPage](int nBar, SCROLLINFO& si) {
        si = SCROLLINFO{};
        si.fMask = SIF_ALL;
        // If the full query fails, the range is read by itself; a maximum left at 0 means there is
        // nothing to restore.
        if (!pPage->GetScrollInfo(nBar, &si, SIF_ALL)) {
            si.nMin = si.nMax = 0;
            pPage->GetScrollRange(nBar, &si.nMin, &si.nMax);
        }
        // nTrackPos carries the position, and the restore reads it from there: a page left at 120
        // comes back at 120.
        si.nTrackPos = pPage->GetScrollPos(nBar);
    };
    save(SB_VERT, pItem->m_vertScroll);
    save(SB_HORZ, pItem->m_horzScroll);
}

void CFOMultiPageTabWnd::RestorePageScroll(int nIndex)
{
    CWnd* pPage = GetPageAt(nIndex);
    if (!pPage || !m_pStrip || nIndex >= m_pStrip->GetTabCount())
        return;
    FOSheetTabItem* pItem = m_pStrip->GetTabItem(nIndex);
    // si is passed by value, so these changes do not reach the values saved in the tab.
    const auto restore = [pPage](int nBar, SCROLLINFO si) {
        if (si.nMax == 0)
            return;
        // SIF_DISABLENOSCROLL greys out a bar that has nothing to scroll instead of hiding it.
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        si.nPos = si.nTrackPos;
        if (!pPage->SetScrollInfo(nBar, &si, TRUE))
            pPage->SetScrollRange(nBar, si.nMin, si.nMax, TRUE);
        pPage->SetScrollPos(nBar, si.nTrackPos, TRUE);
    };
    // Both bars are set before either message goes out, so a page that reads both while handling
    // the first finds neither still at the previous page's position.
    restore(SB_VERT, pItem->m_vertScroll);
    restore(SB_HORZ, pItem->m_horzScroll);
    // The page scrolls to its bars as after a drag of their thumbs.
    const auto follow = [pPage](int nBar, const SCROLLINFO& si) {
        if (si.nMax == 0)
            return;
        CScrollBar* pBar = pPage->GetScrollBarCtrl(nBar);
        pPage->SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, si.nTrackPos),
                           reinterpret_cast<LPARAM>(pBar ? pBar->GetSafeHwnd() : nullptr));
    };
    follow(SB_HORZ, pItem->m_horzScroll);
    follow(SB_VERT, pItem->m_vertScroll);
}

// The last remaining page cannot be removed. With bAsk a modified page needs the user's consent,
// and No leaves everything as it was.
BOOL CFOMultiPageTabWnd::RemovePageAt(int nIndex, BOOL bAsk)
{
    if (GetPageCount() < 2 || nIndex < 0 || nIndex >= GetPageCount())
        return FALSE;
    if (bAsk) {
        CFODataModel* pModel = GetPageModelAt(nIndex);
        if (!pModel && m_pDocument && !m_bViewTabs)
            pModel = m_pDocument->GetPageAt(nIndex);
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
    // The current page stays; when it is the one removed, the page after it shows (the one
    // before at the end).
    const int nCount = GetPageCount();
    // With page 3 active, removing page 1 makes it 2. With five pages, removing active page 2
    // shows the new page 2, and removing active page 4 shows page 3.
    const int nNext = m_nActive != nIndex ? (m_nActive > nIndex ? m_nActive - 1 : m_nActive)
                                          : std::min(m_nActive, nCount - 2);
    // The scroll position of the strip is noted before RemoveTab and put back afterwards, but not
    // past the tab that will be current.
    const int nFirst = m_pStrip->m_nFirstVisible;
    m_pStrip->RemoveTab(nIndex);
    // An adopted page the window does not own is destroyed, not deleted.
    PageWnd removed = std::move(m_pages[static_cast<size_t>(nIndex)]);
    m_pages.erase(m_pages.begin() + nIndex);
    if (!removed.pOwned && removed.pWnd && CWnd::IsWindowHandle(removed.pWnd->GetSafeHwnd()))
        removed.pWnd->DestroyWindow();
    removed.pOwned.reset();
    // No active page: ActivatePage then neither asks nor saves a page that may be gone.
    m_nActive = -1;
    m_pStrip->m_nFirstVisible = std::max(0, std::min(nFirst, nNext));
    ActivatePage(std::max(0, nNext));
    return TRUE;
}

int CFOMultiPageTabWnd::FindPageByCaption(const CString& strCaption) const
{
    return m_pStrip ? m_pStrip->FindTabByCaption(strCaption) : -1;
}

CString CFOMultiPageTabWnd::GetPageCaption(int nIndex) const
{
    if (!m_pStrip || nIndex < 0 || nIndex >= m_pStrip->GetTabCount())
        return CString();
    return m_pStrip->GetTabItem(nIndex)->m_strCaption;
}

// Changes the caption on the tab, in the page model if that is a CFOTabPageModel, and then
// notifies this window. It checks neither for an empty caption nor for a duplicate and does not
// set the modified flag; RenameCurrentTab does both.
void CFOMultiPageTabWnd::SetPageCaption(int nIndex, const CString& strCaption)
{
    if (!m_pStrip || nIndex < 0 || nIndex >= m_pStrip->GetTabCount())
        return;
    m_pStrip->GetTabItem(nIndex)->m_strCaption = strCaption;
    // The tab's width depends on its text, so it is measured again before the strip repaints.
    m_pStrip->RecalcTabWidth(nIndex);
    m_pStrip->Invalidate();
    CFODataModel* pModel = GetPageModelAt(nIndex);
    if (!pModel && m_pDocument && !m_bViewTabs)
        pModel = m_pDocument->GetPageAt(nIndex);
    if (auto* pTabPage = dynamic_cast<CFOTabPageModel*>(pModel))
        pTabPage->SetCaption(strCaption);
    SendMessage(FOWM_PAGE_CAPTIONCHANGED, static_cast<WPARAM>(nIndex));
}

BOOL CFOMultiPageTabWnd::RenameCurrentTab(const CString& strCaption)
{
    // An empty caption, or one HasPageCaption reports, is refused before anything changes, so the
    // document does not count as modified.
    if (strCaption.IsEmpty() || HasPageCaption(strCaption) || m_nActive < 0)
        return FALSE;
    SetPageCaption(m_nActive, strCaption);
    // The new name is a change of the document, to be saved like any other.
    CFODataModel* pModel = GetPageModelAt(m_nActive);
    if (!pModel && m_pDocument && !m_bViewTabs)
        pModel = m_pDocument->GetPageAt(m_nActive);
    if (pModel)
        pModel->SetModifiedFlag(TRUE);
    if (CWnd* pPage = GetActivePageWnd())
        pPage->SendMessage(FOWM_PAGE_CAPTIONCHANGED, static_cast<WPARAM>(m_nActive));
    return TRUE;
}

// View mode: it makes the window and its bars but no pages; AddPageView adds those. The view class
// and document of the context are kept as defaults for later views.
BOOL CFOMultiPageTabWnd::Create(CWnd* pParent, CFOTabModelManager* pModel, CCreateContext* pContext, DWORD dwStyle,
                                UINT nID)
{
    if (!FOCheckKitInitialized())
        return FALSE;
    m_pDocument = pModel;
    m_bViewTabs = TRUE;
    // Taken from the style before CreateChildren, which decides by these flags which bars to show.
    m_bHorzBar = (dwStyle & WS_HSCROLL) != 0;
    m_bVertBar = (dwStyle & WS_VSCROLL) != 0;
    m_pViewClass = pContext ? pContext->m_pNewViewClass : nullptr;
    m_pViewDocument = pContext ? pContext->m_pCurrentDoc : nullptr;
    // The views scroll through the window's bars, not bars of its own.
    if (!CreateEx(0, nullptr, nullptr, (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN,
                  CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    if (!CreateChildren()) {
        DestroyWindow();
        return FALSE;
    }
    // A frame gets this window as a pane and places it; in another parent the window fills the
    // client area, unless that is still empty.
    if (pParent) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent))
            pFrame->AddPane(this);
        CRect rcParent;
        pParent->GetClientRect(&rcParent);
        if (!rcParent.IsRectEmpty() && !dynamic_cast<CFrameWnd*>(pParent))
            MoveWindow(CRect(0, 0, rcParent.Width(), rcParent.Height()), FALSE);
    }
    RecalcLayout(FALSE);
    return TRUE;
}

// Makes a view for the page, appends it and activates it. If the class cannot be created, is no
// CView, or its window fails, the whole tab window is destroyed and null is returned.
CView* CFOMultiPageTabWnd::AddPageView(CFODataModel* pPage, CCreateContext* pContext, int /*nFlag*/)
{
    if (!GetSafeHwnd() || !pPage)
        return nullptr;
    CCreateContext ctx;
    if (pContext)
        ctx = *pContext;
    // The caller's class and document win; the ones remembered from Create fill the gaps. The
    // frame is this window's own in either case.
    if (!ctx.m_pNewViewClass)
        ctx.m_pNewViewClass = m_pViewClass;
    if (!ctx.m_pCurrentDoc)
        ctx.m_pCurrentDoc = m_pViewDocument;
    ctx.m_pCurrentFrame = GetParentFrame();
    CObject* pObject = ctx.m_pNewViewClass ? ctx.m_pNewViewClass->CreateObject() : nullptr;
    auto* pView = dynamic_cast<CView*>(pObject);
    if (!pView) {
        delete pObject;
        DestroyWindow();
        return nullptr;
    }
    // The model goes in before the window exists, so the view can use it during creation.
    if (auto* pTabView = dynamic_cast<CFOTabPageView*>(pView))
        pTabView->SetPageModel(pPage);
    const UINT nID = ++m_nLastPageId;
    CRect rcInside;
    GetInsideRect(&rcInside);
    if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD, rcInside, this, nID, &ctx)) {
        delete pView;
        DestroyWindow();
        return nullptr;
    }
    // A handle is stored, not an owning pointer: an MFC view deletes itself when its window is
    // destroyed, so the list must not delete it.
    m_views.push_back({pView->GetSafeHwnd(), pPage});
    auto* pTabPage = dynamic_cast<CFOTabPageModel*>(pPage);
    // The tab is added right after the list entry, which keeps the indices of both in step.
    AddStripTab(pTabPage ? pTabPage->GetCaption() : pPage->GetPageName(), pPage, pView);
    const int nIndex = static_cast<int>(m_views.size()) - 1;
    pView->SendMessage(FOWM_PAGE_ADDED, static_cast<WPARAM>(nIndex));
    ActivatePage(nIndex);
    return pView;
}

// Works on m_views alone. Unlike RemovePageAt it asks nothing and can remove the last view.
BOOL CFOMultiPageTabWnd::RemovePageView(int nIndex, int /*nFlag*/)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_views.size()))
        return FALSE;
    CancelRename();
    const HWND hWnd = m_views[static_cast<size_t>(nIndex)].hWnd;
    const int nCurrent = m_nActive;
    // The entry goes before the window is destroyed, so messages sent during destruction no longer
    // find it. An active index behind it moves down by one: 3 becomes 2 when view 1 goes.
    m_views.erase(m_views.begin() + nIndex);
    if (nCurrent == nIndex)
        m_nActive = -1;
    else if (nCurrent > nIndex)
        m_nActive = nCurrent - 1;
    m_pStrip->RemoveTab(nIndex);
    if (CWnd* pWnd = CWnd::FromHandle(hWnd)) {
        if (CFrameWnd* pFrame = GetParentFrame())
            if (pFrame->GetActiveView() == pWnd)
                pFrame->SetActiveView(nullptr, FALSE);
        pWnd->DestroyWindow();
    }
    // The tab after the removed one shows (the one before at the end); the others keep theirs.
    const int nCount = static_cast<int>(m_views.size());
    // With three views, removing active view 2 shows view 1, while removing active view 0 shows
    // the one that moved into its place. If another view was active, only the strip's mark needs
    // correcting.
    if (nCurrent == nIndex && nCount > 0) {
        ActivatePage(std::min(nIndex, nCount - 1));
    } else if (m_nActive >= 0) {
        m_pStrip->m_nCurrent = m_nActive;
        m_pStrip->Invalidate();
    }
    RecalcLayout(FALSE);
    return TRUE;
}

CFODataModel* CFOMultiPageTabWnd::GetPageModelAt(int nIndex) const
{
    if (!m_bViewTabs) {
        if (nIndex < 0 || nIndex >= GetPageWndCount())
            return nullptr;
        // The model stored with the page wins; otherwise the document's page at the same index is
        // used, which relies on both lists having the same order.
        if (CFODataModel* pModel = m_pages[static_cast<size_t>(nIndex)].pModel)
            return pModel;
        return m_pDocument ? m_pDocument->GetPageAt(nIndex) : nullptr;
    }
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

// ---- Layout

void CFOMultiPageTabWnd::GetInsideRect(RECT* pRect) const
{
    // The page area is the client area less a row at the bottom for the strip and, if shown, a
    // column for the vertical bar. With a thickness of 17, an 800 by 600 client leaves 783 by 583.
    // The row is kept even without a horizontal bar, and a tiny window gives an empty rectangle,
    // not an inverted one.
    CRect rc;
    GetClientRect(&rc);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    rc.bottom = std::max(rc.top, rc.bottom - cy);
    if (m_bVertBar)
        rc.right = std::max(rc.left, rc.right - cy);
    *pRect = rc;
}

CRect CFOMultiPageTabWnd::GetSplitterBoxRect() const
{
    // Without a horizontal bar there is nothing to split; the empty rectangle makes each hit test
    // fail.
    if (!m_bHorzBar || !GetSafeHwnd())
        return CRect();
    CRect rc;
    GetClientRect(&rc);
    return CRect(m_nStripWidth + 1, rc.bottom - GetSystemMetrics(SM_CYHSCROLL), m_nStripWidth + kSplitterBoxWidth,
                 rc.bottom);
}

namespace {

// A child at (x, y, w, h) is placed one pixel larger on every side; one already there stays.
void MpPlaceChild(CWnd* pParent, CWnd* pChild, int x, int y, int w, int h)
{
    if (!pChild || !pChild->GetSafeHwnd())
        return;
    // With x 0, y 584, w 400 and h 15 the child gets (-1, 583, 401, 600). This outset is why
    // RecalcLayout passes sizes two pixels smaller and positions one pixel further in.
    const CRect rcWanted(x - 1, y - 1, x - 1 + std::max(w + 2, 0), y - 1 + std::max(h + 2, 0));
    CRect rcNow;
    pChild->GetWindowRect(&rcNow);
    pParent->ScreenToClient(&rcNow);
    if (rcNow != rcWanted)
        pChild->MoveWindow(rcWanted);
}

}  // namespace

// Places the bars, size box, strip and active page from m_nStripWidth. With bKeepPage the page and
// the vertical bar stay put, which suits a splitter drag, where just the bottom row changes.
void CFOMultiPageTabWnd::RecalcLayout(BOOL bKeepPage)
{
    if (!GetSafeHwnd() || !m_bCreated)
        return;
    CRect rcInside, rc;
    GetInsideRect(&rcInside);
    GetClientRect(&rc);
    // The first layout gives the strip half the width. m_nProportion is that width times 100, so
    // 800 gives 40000 and a strip of 400. A zero width leaves it at 0, so the next layout tries
    // again.
    if (m_nProportion == 0) {
        m_nLastWidth = rc.Width();
        m_nProportion = (rc.Width() / 2) * 100;
        m_nStripWidth = m_nProportion / 100;
    }
    const int V = rc.right - rcInside.right - 2;
    const int H = rc.bottom - rcInside.bottom - 2;
    if (m_bHorzBar)
        MpPlaceChild(this, m_pHorzBar.get(), m_nStripWidth + kSplitterBoxWidth, rcInside.bottom + 1,
                     rcInside.right - m_nStripWidth - kSplitterBoxWidth, H);
    else
        MpPlaceChild(this, m_pHorzBar.get(), rc.right, rcInside.bottom + 1, 0, H);
    if (!bKeepPage)
        MpPlaceChild(this, m_pVertBar.get(), rcInside.right + 1, 0, V, rcInside.bottom);
    if (m_pSizeBox) {
        if (m_bHorzBar && m_bVertBar) {
            MpPlaceChild(this, m_pSizeBox.get(), rcInside.right + 2, rcInside.bottom + 2, V, H);
            // A size grip when the sizable window around has its client corner where ours is.
            CWnd* pSizable = (GetStyle() & WS_THICKFRAME) ? static_cast<CWnd*>(this) : GetParent();
            BOOL bGrip = FALSE;
            if (pSizable && !(pSizable->GetStyle() & WS_MAXIMIZE)) {
                CRect rcOwn, rcSizable;
                GetClientRect(&rcOwn);
                ClientToScreen(&rcOwn);
                pSizable->GetClientRect(&rcSizable);
                pSizable->ClientToScreen(&rcSizable);
                bGrip = rcOwn.BottomRight() == rcSizable.BottomRight();
            }
            const DWORD dwWanted = bGrip ? SBS_SIZEGRIP : SBS_SIZEBOX;
            // The style changes only when it differs, which avoids a repaint at each layout.
            if ((m_pSizeBox->GetStyle() & (SBS_SIZEGRIP | SBS_SIZEBOX)) != dwWanted) {
                m_pSizeBox->ModifyStyle(SBS_SIZEGRIP | SBS_SIZEBOX, dwWanted);
                m_pSizeBox->Invalidate();
            }
            m_pSizeBox->EnableWindow(bGrip);
            if (!m_pSizeBox->IsWindowVisible())
                m_pSizeBox->ShowWindow(SW_SHOW);
        } else if (m_pSizeBox->IsWindowVisible()) {
            m_pSizeBox->ShowWindow(SW_HIDE);
        }
    }
    // Without a horizontal bar the strip takes the whole row.
    if (m_pStrip)
        MpPlaceChild(this, m_pStrip.get(), 0, rcInside.bottom + 1, m_bHorzBar ? m_nStripWidth : rc.Width(), H);
    if (!bKeepPage)
        if (CWnd* pPage = GetActivePageWnd()) {
            CRect rcNow;
            pPage->GetWindowRect(&rcNow);
            ScreenToClient(&rcNow);
            if (rcNow != rcInside)
                pPage->MoveWindow(rcInside);
        }
}

// Scales the strip with the window's width and then lays out. An open rename editor is closed
// first, because its position belongs to the old layout.
void CFOMultiPageTabWnd::ApplySize(UINT nType, int cx, int cy)
{
    CancelRename();
    // A minimized or unusable size is passed on to the page with its present client size. The
    // stored width and share stay, so restoring the window brings the same split back.
    if (nType == SIZE_MINIMIZED || cx <= 0 || cx >= 32767 || cy <= 0 || cy >= 32767) {
        if (CWnd* pPage = GetActivePageWnd()) {
            CRect rcPage;
            pPage->GetClientRect(&rcPage);
            pPage->SendMessage(WM_SIZE, nType, MAKELPARAM(rcPage.Width(), rcPage.Height()));
        }
        return;
    }
    // A splitter the user dragged sets the share.
    if (m_nStripWidth != m_nProportion / 100)
        m_nProportion = m_nStripWidth * 100;
    if (m_bHorzBar) {
        // The splitter's limits; a width that could not hold them gave no share to keep.
        const int nMin = (m_pStrip ? m_pStrip->GetButtonAreaWidth() : 0) + 20;
        const int nMax = cx - 2 * (GetSystemMetrics(SM_CYHSCROLL) + 2);
        if (m_pStrip && m_nLastWidth >= 2 * nMin && m_nProportion != 0) {
            // A fixed part, the button area less 20 pixels, is kept out of the scaling. With
            // buttons of 60, a strip of 400 and a width going from 800 to 1000: 1000 * (40000 -
            // 4000) / 800 + 4000 = 49000, a strip of 490. The product can exceed an int, hence
            // long long.
            const long long nD = (static_cast<long long>(m_pStrip->GetButtonAreaWidth()) - 20) * 100;
            m_nProportion = static_cast<int>(static_cast<long long>(cx) * (m_nProportion - nD) / m_nLastWidth + nD);
        } else {
            m_nProportion = (cx / 2) * 100;
        }
        // The scaled share never leaves the splitter's limits (nor goes below zero).
        if (nMax >= nMin)
            m_nProportion = std::clamp(m_nProportion, nMin * 100, nMax * 100);
        m_nProportion = std::max(m_nProportion, 0);
    } else {
        m_nProportion = cx * 100;
    }
    m_nLastWidth = cx;
    m_nStripWidth = m_nProportion / 100;
    RecalcLayout(FALSE);
}

// Without a DC it just invalidates the rectangle, which the drag uses; with one it paints a raised
// box. The order of the fills matters, since the later edges cover the ends of the earlier ones.
void CFOMultiPageTabWnd::DrawSplitterBox(CDC* pDC, const RECT* pRect)
{
    if (!pRect)
        return;
    const CRect rc(*pRect);
    if (!pDC) {
        InvalidateRect(&rc);
        return;
    }
    if (rc.IsRectEmpty())
        return;
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE), crLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, crFace);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), crFace);
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, rc.Width() - 1, 1, crLight);
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, 1, rc.Height() - 1, crLight);
    pDC->FillSolidRect(rc.left + 2, rc.top + 2, rc.Width() - 4, rc.Height() - 3, crFace);
    pDC->FillSolidRect(rc.right - 2, rc.top + 1, 1, rc.Height() - 1, crShadow);
    pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 1, crShadow);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), RGB(0, 0, 0));
}

void CFOMultiPageTabWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bCreated)
        RecalcLayout(FALSE);
    if (m_bHorzBar) {
        const CRect rcBox = GetSplitterBoxRect();
        DrawSplitterBox(&dc, &rcBox);
    }
}

BOOL CFOMultiPageTabWnd::OnEraseBkgnd(CDC* pDC)
{
    // Only the right column, where the vertical bar and size box sit, is filled. Returning TRUE
    // stops the default erase of the rest.
    if (pDC && m_pFaceBrush) {
        CRect rc;
        GetClientRect(&rc);
        rc.left = std::max(rc.left, rc.right - (GetSystemMetrics(SM_CYHSCROLL) + 2));
        pDC->FillRect(&rc, m_pFaceBrush.get());
    }
    return TRUE;
}

void CFOMultiPageTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd* pPage = GetActivePageWnd())
        pPage->SetFocus();
    if (m_bHorzBar && GetSplitterBoxRect().PtInRect(point)) {
        // The capture keeps mouse moves coming when the cursor leaves the window; OnLButtonUp
        // releases it.
        SetCapture();
        m_bDragging = TRUE;
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CFOMultiPageTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        if (point.x != m_nStripWidth) {
            CRect rc;
            GetClientRect(&rc);
            const int nMin = (m_pStrip ? m_pStrip->GetButtonAreaWidth() : 0) + 20;
            const int nMax = rc.Width() - 2 * (GetSystemMetrics(SM_CYHSCROLL) + 2);
            // The strip starts at x 0, so the cursor's x is its new width. The limits are those of
            // ApplySize; a position outside them is ignored, and the splitter stays at the last
            // good one.
            if (point.x >= nMin && point.x <= nMax) {
                const CRect rcOld = GetSplitterBoxRect();
                // The old place is invalidated before m_nStripWidth changes, because
                // GetSplitterBoxRect depends on it; the new place follows after the layout.
                DrawSplitterBox(nullptr, &rcOld);
                if (m_pStrip)
                    m_pStrip->m_nRepaintFrom = std::min(m_nStripWidth, static_cast<int>(point.x));
                // m_nProportion is not updated here; ApplySize notices the difference at the next
                // resize.
                m_nStripWidth = point.x;
                RecalcLayout(TRUE);
                const CRect rcNew = GetSplitterBoxRect();
                DrawSplitterBox(nullptr, &rcNew);
                UpdateWindow();
            }
        }
        return;
    }
    if (m_bHorzBar && GetSplitterBoxRect().PtInRect(point))
        if (CWinApp* pApp = AfxGetApp())
            ::SetCursor(pApp->LoadStandardCursor(IDC_SIZEWE));
    CWnd::OnMouseMove(nFlags, point);
}

void CFOMultiPageTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        ReleaseCapture();
        m_bDragging = FALSE;
        if (m_pStrip) {
            // The limit set during the drag is taken back, and the whole strip is then repainted
            // at once.
            m_pStrip->m_nRepaintFrom = -2;
            m_pStrip->Invalidate();
            m_pStrip->UpdateWindow();
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// Routes messages: those of the strip and the rename editor are answered here, the shared bars'
// scrolling goes to the active page, and the rest reaches the base class.
BOOL CFOMultiPageTabWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The test relies on the message numbers being consecutive. A message inside the range without
    // a branch below is still consumed, with the answer 0.
    if (message >= FOWM_TAB_SELECTED && message <= FOWM_RENAME_CANCEL) {
        LRESULT lAnswer = 0;
        if (message == FOWM_TAB_QUERYCHANGE) {
            lAnswer = QueryPageChange(static_cast<int>(wParam));
        } else if (message == FOWM_TAB_SELECTED) {
            const int nIndex = static_cast<int>(wParam);
            if (nIndex != m_nActive) {
                CancelRename();
                ActivatePage(nIndex);
            } else if (CWnd* pPage = GetActivePageWnd()) {
                if (auto* pView = dynamic_cast<CView*>(pPage))
                    if (CFrameWnd* pFrame = GetParentFrame())
                        pFrame->SetActiveView(pView);
                // While the editor is open the page must not take the focus, since losing it would
                // commit the rename.
                if (!m_pRenameEdit)
                    pPage->SetFocus();
                pPage->Invalidate();
            }
        } else if (message == FOWM_TAB_RENAME) {
            StartRename(static_cast<int>(wParam));
        } else if (message == FOWM_RENAME_COMMIT) {
            CommitRename();
        } else if (message == FOWM_RENAME_CANCEL) {
            CancelRename();
        }
        if (pResult)
            *pResult = lAnswer;
        return TRUE;
    }
    // The bars' scrolling goes to the active page.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) {
        CancelRename();
        CWnd* pPage = GetActivePageWnd();
        const HWND hBar = reinterpret_cast<HWND>(lParam);
        if (pPage && m_pHorzBar && m_pVertBar &&
            (hBar == m_pHorzBar->GetSafeHwnd() || hBar == m_pVertBar->GetSafeHwnd())) {
            const LRESULT lr = pPage->SendMessage(message, wParam, lParam);
            if (pResult)
                *pResult = lr;
            return TRUE;
        }
    }
    if (message == WM_HSCROLL || message == WM_VSCROLL)
        CancelRename();
    // Focus given to this window goes on to the active page.
    if (message == WM_SETFOCUS) {
        const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
        CWnd* pPage = GetActivePageWnd();
        const HWND hFrom = reinterpret_cast<HWND>(wParam);
        // Focus that comes from the active page itself is not sent straight back to it.
        if (pPage && hFrom != pPage->GetSafeHwnd())
            pPage->SetFocus();
        return bHandled;
    }
    if (message == kMpSysColorChange) {
        const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
        // The brush holds a fixed colour, so a change of the system colours needs a new one.
        m_pFaceBrush = std::make_unique<CBrush>();
        m_pFaceBrush->CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        Invalidate();
        return bHandled;
    }
    if (message == WM_SIZE) {
        const BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
        ApplySize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return bHandled;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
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
    // Posts instead of sending: the commit destroys this control, which must not happen inside its
    // own message handler. m_bSent keeps Enter and the focus loss after it from posting twice.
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
        // QLineEdit reports Enter and focus loss through editingFinished but not Escape, so this
        // filter covers it. Returning true stops the key here.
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

// Opens an editor over the active tab. Other tabs are refused, because the commit renames the
// active one. OnRenameStarting is called even when no editor opens.
void CFOMultiPageTabWnd::StartRename(int nIndex)
{
    OnRenameStarting(nIndex);
    if (m_pRenameEdit || !m_pStrip || nIndex != m_nActive || nIndex < 0 || nIndex >= m_pStrip->GetTabCount())
        return;
    // The caption's extent in the strip's font, with room for two more characters.
    const CString strCaption = GetPageCaption(nIndex);
    CSize szText(0, 0);
    {
        CClientDC dc(m_pStrip.get());
        CFont* pOld = m_pStrip->GetNormalFont() ? dc.SelectObject(m_pStrip->GetNormalFont()) : nullptr;
        szText = dc.GetTextExtent(strCaption + u"WW");
        // The old font goes back before the DC is released at the end of the block.
        if (pOld)
            dc.SelectObject(pOld);
    }
    CRect rcInside;
    GetInsideRect(&rcInside);
    // The tab's left edge is in the strip's coordinates and reaches this window's by way of the
    // screen.
    CPoint ptTab(m_pStrip->GetTabLeft(nIndex), 0);
    m_pStrip->ClientToScreen(&ptTab);
    ScreenToClient(&ptTab);
    CRect rc;
    rc.left = ptTab.x;
    rc.top = std::max(0, static_cast<int>(rcInside.bottom - szText.cy));
    rc.right = rc.left + szText.cx;
    rc.bottom = rc.top + szText.cy + GetSystemMetrics(SM_CYDLGFRAME);
    // An editor that would pass the right edge of the page area takes its full width instead.
    if (rc.right > rcInside.right) {
        rc.left = 0;
        rc.right = rcInside.right;
    }
    // This moves the editor down onto the strip's row: with the page area ending at 583, a text
    // height of 14 and a thickness of 17, the top goes from 569 to 584.
    rc.OffsetRect(0, GetSystemMetrics(SM_CYHSCROLL) - 2);
    UpdateWindow();
    auto pEdit = std::make_unique<CFOTabRenameEdit>();
    if (!pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, 23633))
        return;
    // On screen the edit control takes its keys itself: Enter, Escape and leaving it commit.
    if (auto* pLine = qobject_cast<QLineEdit*>(pEdit->GetWidget())) {
        const HWND hSelf = GetSafeHwnd();
        // The handler keeps the window's handle, not a pointer to the object, and the connection
        // ends with the line edit.
        QObject::connect(pLine, &QLineEdit::editingFinished, pLine,
                         [hSelf] { ::PostMessage(hSelf, FOWM_RENAME_COMMIT); });
        pLine->installEventFilter(new CFOTabRenameKeys(hSelf, pLine));
    }
    if (m_pStrip->GetNormalFont())
        pEdit->SetFont(m_pStrip->GetNormalFont());
    pEdit->SetWindowText(strCaption);
    pEdit->SetSel(0, -1);
    // Stored before the focus moves, so the focus handling above already sees an open editor.
    m_pRenameEdit = std::move(pEdit);
    m_pRenameEdit->SetFocus();
}

void CFOMultiPageTabWnd::CommitRename()
{
    if (!m_pRenameEdit)
        return;
    CString strText;
    // The text is read before CancelRename destroys the editor, and the editor is gone before the
    // rename sends its messages. A refused name leaves the old caption. A second commit message
    // finds no editor and does nothing.
    m_pRenameEdit->GetWindowText(strText);
    CancelRename();
    RenameCurrentTab(strText);
}

// Closes the editor and drops its text. Resizing, scrolling, removing a page and choosing another
// tab call it, so it has to be harmless when no editor is open.
void CFOMultiPageTabWnd::CancelRename()
{
    if (!m_pRenameEdit)
        return;
    // The editor goes first so that losing the focus sends nothing more.
    std::unique_ptr<CEdit> pEdit = std::move(m_pRenameEdit);
    pEdit->DestroyWindow();
    // The focus goes to the page, since the control that had it no longer exists.
    if (CWnd* pPage = GetActivePageWnd())
        pPage->SetFocus();
}
