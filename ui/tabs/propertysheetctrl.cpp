// The child property sheet.
#include "tabs/propertysheetctrl.h"

#include "menu.h"

#include "dialog.h"
#include "wnd_p.h"

#include <QWidget>

#include <algorithm>

// Hosts dialogs as tab pages inside another window, keeping their placement, validation, command
// routing and idle updates together. Create has to succeed before AddPage, and the first page
// added fixes the reference rectangles for later layout. A resize turns these into the page
// rectangle m_rcPage, which is applied again after the base class has laid out and, through a
// posted message, after a tab change. Commands try the active page, then the sheet, then for a
// range of ids the parent. OK, Finish and Cancel instead pass the sheet's own checks and go on to
// the parent.
IMPLEMENT_DYNAMIC(CFOPropertySheetCtrl, CFOTabCtrl)

namespace {

constexpr DWORD kPsExControlParent = 0x00010000;  // WS_EX_CONTROLPARENT
constexpr DWORD kPsDefaultStyle = 0x50002040;     // WS_CHILD | WS_VISIBLE | DS_CONTEXTHELP | DS_SETFONT
constexpr UINT kPsIdClose = 8;
constexpr UINT kPsIdApplyNow = 12321;
constexpr UINT kPsIdWizBack = 12323;
constexpr UINT kPsIdWizNext = 12324;
constexpr UINT kPsIdWizFinish = 12325;
constexpr UINT kPsKickIdle = 0x036A;  // WM_KICKIDLE
// The cast matches the unsigned code field of NMHDR: -551 is compared as 4294966745.
constexpr UINT kPsTabSelChange = static_cast<UINT>(-551);

// Every window under the parent, depth first.
void PsCollectDescendants(CWnd* pParent, std::vector<CWnd*>& out)
{
    QWidget* w = pParent ? pParent->GetWidget() : nullptr;
    if (!w)
        return;
    // A child without a window handle or a CWnd is skipped together with everything below it,
    // since the recursion goes on only from a CWnd. Parents come before their children in the
    // list.
    for (QObject* k : w->children())
        if (auto* kw = qobject_cast<QWidget*>(k))
            if (HWND h = HWND__::FromWidget(kw))
                if (CWnd* pWnd = CWnd::FromHandle(h)) {
                    out.push_back(pWnd);
                    PsCollectDescendants(pWnd, out);
                }
}

}  // namespace

// No window is made here and the parent argument is ignored; Create takes the parent. The page to
// select is only remembered until AddPage reaches that index.
CFOPropertySheetCtrl::CFOPropertySheetCtrl(LPCTSTR lpszCaption, CWnd*, UINT nSelectPage)
    : m_strCaption(lpszCaption ? CString(lpszCaption) : CString()), m_nSelectPage(nSelectPage)
{
}

// The pages' windows go with the sheet's; the objects stay their owners'.
CFOPropertySheetCtrl::~CFOPropertySheetCtrl()
{
    for (int i = 0; i < static_cast<int>(m_pageWnds.size()); ++i)
        if (CDialog* pPage = GetPage(i); pPage && pPage->GetSafeHwnd())
            pPage->DestroyWindow();
}

BOOL CFOPropertySheetCtrl::Create(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    if (dwStyle == DWORD(-1))
        dwStyle = kPsDefaultStyle;
    // A property sheet of the dialog's, not a control of the kit: no start-up test.
    const DWORD dwWindow = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL | kSideFlags)) | WS_CHILD | WS_CLIPCHILDREN;
    // An existing window is kept, so the base Create below runs on a sheet that already has its
    // handle.
    if (!GetSafeHwnd() && !CreateEx(0, nullptr, nullptr, dwWindow, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    // The side bits must be cleared first because dialog styles share them: 0x40 in the default
    // style is also kTabsLeft. 0x50002040 becomes 0x50002000 and, with kTabsTop, 0x50002020,
    // leaving exactly one side set.
    if (!CFOTabCtrl::Create(pParent, (dwStyle & ~kSideFlags) | kTabsTop, nID))
        return FALSE;
    ModifyStyleEx(0, dwExStyle | kPsExControlParent);
    // From here on OnCmdMsg uses RouteCommand and WM_SIZE may lay out the page; a failed Create
    // leaves both off.
    m_bControl = TRUE;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return TRUE;
}

BOOL CFOPropertySheetCtrl::AddPage(CDialog* pPage, UINT nIDTemplate, LPCTSTR lpszCaption)
{
    if (!pPage || !GetSafeHwnd())
        return FALSE;
    if (!pPage->GetSafeHwnd() && !pPage->Create(nIDTemplate, this))
        return FALSE;
    // A page is a child window of the sheet, not a window of its own: Return and Escape go
    // on to the sheet and the dialog that holds it.
    pPage->ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
    pPage->SetKeysToParent(TRUE);
    pPage->SetParent(this);
    pPage->ShowWindow(SW_HIDE);
    CString strCaption = lpszCaption ? CString(lpszCaption) : CString();
    if (strCaption.IsEmpty())
        strCaption = pPage->GetWindowText();
    AppendTab(pPage, strCaption);
    // Handles are stored, not pointers; GetPage looks the object up again on every call and gives
    // null when it finds no CDialog.
    m_pageWnds.push_back(pPage->GetSafeHwnd());
    const int nPage = GetPageCount() - 1;
    // The first page is activated because none is active yet. With m_nSelectPage 2, page 0 shows
    // first and the third page added takes over.
    if (nPage == static_cast<int>(m_nSelectPage) || !GetActivePage())
        ActivateTab(nPage);
    // Runs once, after the activation above, because OnSheetInitialized leaves the page rectangle
    // empty when there is no active page.
    if (!m_bInitialized) {
        m_bInitialized = TRUE;
        OnSheetInitialized();
    }
    return TRUE;
}

CDialog* CFOPropertySheetCtrl::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= static_cast<int>(m_pageWnds.size()))
        return nullptr;
    return dynamic_cast<CDialog*>(CWnd::FromHandle(m_pageWnds[static_cast<size_t>(nPage)]));
}

CDialog* CFOPropertySheetCtrl::GetActivePageDialog() const { return dynamic_cast<CDialog*>(GetActivePage()); }

// The active page goes first, then the others in index order. The first refusal ends the loop, so
// pages after it are not transferred while earlier ones already are.
BOOL CFOPropertySheetCtrl::UpdateAllPages(BOOL bSave)
{
    CDialog* pActive = GetActivePageDialog();
    if (pActive && pActive->GetSafeHwnd() && !pActive->UpdateData(bSave))
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CDialog* pPage = GetPage(i);
        if (pPage && pPage != pActive && pPage->GetSafeHwnd() && !pPage->UpdateData(bSave))
            return FALSE;
    }
    return TRUE;
}

void CFOPropertySheetCtrl::OnIdleUpdate(LONG nIdleCount)
{
    // Only the first idle call of a round, count 0, does work, and only while the sheet is
    // visible.
    if (nIdleCount != 0 || !IsWindowVisible())
        return;
    SendMessage(WM_IDLEUPDATECMDUI, FALSE, 0);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
}

void CFOPropertySheetCtrl::OnSheetInitialized()
{
    // The strip and page area fill the sheet: its client rectangle is the tab control's.
    GetClientRect(&m_rcTabInit);
    CRect rc;
    GetInsideRect(&rc);
    // The right edge is drawn in by one pixel; LayoutOnSize carries that pixel along as part of
    // the right margin.
    m_rcPageInit = GetActivePage() ? CRect(rc.left, rc.top, rc.right - 1, rc.bottom) : CRect();
    m_rcPage = m_rcPageInit;
}

BOOL CFOPropertySheetCtrl::PreTranslateKey(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_ESCAPE && pMsg->wParam != VK_RETURN))
        return FALSE;
    CWnd* pTarget = CWnd::FromHandle(pMsg->hwnd);
    // A multiline edit keeps both keys, so Return can start a new line there and Escape does not
    // reach the sheet's handler.
    if (auto* pEdit = dynamic_cast<CEdit*>(pTarget); pEdit && (pEdit->GetStyle() & ES_MULTILINE))
        return FALSE;
    return pMsg->wParam == VK_ESCAPE ? OnEscapeKey(pMsg) : OnEnterKey(pMsg);
}

void CFOPropertySheetCtrl::UpdateControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!IsWindowVisible())
        return;
    std::vector<CWnd*> all;
    PsCollectDescendants(this, all);
    for (CWnd* pCtl : all) {
        const int nID = pCtl->GetDlgCtrlID();
        // Pages themselves, the tab strip and windows without a positive id are not command
        // controls and are left alone.
        if (nID <= 0 || nID == static_cast<int>(kStripId) || dynamic_cast<CDialog*>(pCtl))
            continue;
        CCmdUI cmd;
        cmd.m_nID = static_cast<UINT>(nID);
        cmd.m_bEnabled = pCtl->IsWindowEnabled();
        cmd.DoUpdate(pTarget, bDisableIfNoHandler);
        // EnableWindow is called only when the update set a state that differs from the present
        // one, so repeated idle rounds do not touch settled controls.
        if (cmd.m_bEnableChanged && (pCtl->IsWindowEnabled() != 0) != (cmd.m_bEnabled != 0))
            pCtl->EnableWindow(cmd.m_bEnabled);
    }
}

BOOL CFOPropertySheetCtrl::OnTabChanged(NMHDR*, LRESULT*)
{
    // Posted, not sent, so the page is moved after the current change has been handled. Neither
    // argument is used, which is why OnWndMsg may pass a null header.
    PostMessage(FOWM_SHEET_RELAYOUT);
    return TRUE;
}

BOOL CFOPropertySheetCtrl::RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only ids 0x8000 to 0xEFFF climb to the parent: 0x8005 does, while a control id such as 1001
    // ends at the sheet.
    if ((nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI) && nID >= 0x8000 && nID <= 0xEFFF)
        if (CWnd* pParent = GetParent())
            return pParent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

BOOL CFOPropertySheetCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    static const UINT kSheetIds[] = {IDOK, IDCANCEL, IDHELP, kPsIdClose, kPsIdWizBack, kPsIdWizNext, kPsIdWizFinish};
    CWnd* pPage = GetActivePage();
    // m_bRouting guards against endless recursion: a page may hand an unhandled command back to
    // its parent, this sheet. The nested call then skips the page and tries the sheet's own
    // handlers. The listed ids never go to the page from here.
    if (pPage && !m_bRouting && std::find(std::begin(kSheetIds), std::end(kSheetIds), nID) == std::end(kSheetIds)) {
        m_bRouting = TRUE;
        const BOOL bDone = pPage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        m_bRouting = FALSE;
        if (bDone)
            return TRUE;
    }
    if (m_bControl)
        return RouteCommand(nID, nCode, pExtra, pHandlerInfo);
    return CFOTabCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFOPropertySheetCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // A zero high word means a menu command or a button click; other notifications go to the base
    // class, even with these ids.
    if (HIWORD(wParam) == 0) {
        if (nID == IDOK || nID == kPsIdWizFinish) {
            // The page's own validation decides; a refusal stops the command here.
            CDialog* pPage = GetActivePageDialog();
            if (pPage && pPage->GetSafeHwnd() && !pPage->UpdateData(TRUE))
                return TRUE;
            // AllowOK is asked only after the page has validated. The parent receives wParam
            // unchanged, so Finish arrives under its own id, not as IDOK.
            if (AllowOK() && GetParent())
                GetParent()->SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        }
        if (nID == IDCANCEL) {
            // Cancel does not validate the page, so invalid input cannot block it.
            if (AllowCancel() && GetParent())
                GetParent()->SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        }
        if (nID == kPsIdApplyNow) {
            PostMessage(FOWM_SHEET_RELAYOUT);
            return TRUE;
        }
    }
    return CFOTabCtrl::OnCommand(wParam, lParam);
}

BOOL CFOPropertySheetCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The windows above get the key after this one on its way up to the top-level window.
    if (PreTranslateKey(pMsg))
        return TRUE;
    return CFOTabCtrl::PreTranslateMessage(pMsg);
}

void CFOPropertySheetCtrl::RecalcLayout()
{
    CFOTabCtrl::RecalcLayout();
    CWnd* pPage = GetActivePage();
    // The base layout may have placed the page elsewhere, so m_rcPage is put back. The window
    // rectangle is converted to client coordinates for the comparison, and a page already in place
    // is not moved.
    if (m_bInitialized && pPage && pPage->GetSafeHwnd() && !m_rcPage.IsRectEmpty()) {
        CRect now;
        pPage->GetWindowRect(&now);
        ScreenToClient(&now);
        if (now != m_rcPage)
            pPage->MoveWindow(&m_rcPage, TRUE);
    }
}

void CFOPropertySheetCtrl::SetPageRect(const CRect& rc)
{
    // Nothing moves while the page still has its initial rectangle. On a return to the initial
    // size m_rcPage differs, so the move does happen.
    if (rc == m_rcPageInit && m_rcPage == m_rcPageInit)
        return;
    m_rcPage = rc;
    if (CWnd* pPage = GetActivePage(); pPage && pPage->GetSafeHwnd())
        pPage->MoveWindow(&m_rcPage, TRUE);
}

void CFOPropertySheetCtrl::LayoutOnSize()
{
    CRect rc;
    GetClientRect(&rc);
    CRect tab = m_rcTabInit, page = m_rcPageInit;
    tab.NormalizeRect();
    page.NormalizeRect();
    // This holds four margins, not a rectangle. With a tab area of 0,0,400,300 and a page of
    // 0,32,399,300 they are 0, 32, 1 and 0; a client area of 500 x 360 then gives the page
    // 0,32,499,360.
    const CRect m(page.left - tab.left, page.top - tab.top, tab.right - page.right, tab.bottom - page.bottom);
    SetPageRect(CRect(rc.left + m.left, rc.top + m.top, rc.right - m.right, rc.bottom - m.bottom));
}

BOOL CFOPropertySheetCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto done = [pResult](LRESULT r) {
        if (pResult)
            *pResult = r;
        return TRUE;
    };
    switch (message) {
    case FOWM_SHEET_RELAYOUT:
        if (CWnd* pPage = GetActivePage(); pPage && pPage->GetSafeHwnd() && !m_rcPage.IsRectEmpty())
            pPage->MoveWindow(&m_rcPage, TRUE);
        return done(0);
    case kPsKickIdle:
        // Only a zero wParam is handled here, with lParam as the idle count.
        if (wParam)
            return CFOTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
        OnIdleUpdate(static_cast<LONG>(lParam));
        return done(0);
    case WM_IDLEUPDATECMDUI:
        UpdateControls(this, FALSE);
        return done(0);
    case WM_INITMENUPOPUP:
        // Not for the system menu: every item asks the sheet, its page and its parent; items
        // without a handler keep their state.
        if (HIWORD(lParam) == 0)
            if (auto* pMenu = reinterpret_cast<CMenu*>(wParam))
                CMenu::UpdateMenu(pMenu->GetQMenu(), this, FALSE);
        return done(0);
    case WM_NOTIFY:
        if (const auto* nm = reinterpret_cast<const NMHDR*>(lParam); nm && nm->code == kPsTabSelChange)
            return done(OnTabChanged(const_cast<NMHDR*>(nm), pResult));
        break;
    case FOWM_TABCTRL_SELCHANGED: {
        // The base class handles the change first; its return value and result are passed on
        // untouched.
        const BOOL bDone = CFOTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
        OnTabChanged(nullptr, pResult);
        return bDone;
    }
    case WM_SIZE: {
        const BOOL bDone = CFOTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
        // Before the first page there are no reference rectangles to take margins from, and a
        // minimized size would squeeze the page.
        if (m_bInitialized && m_bControl && wParam != SIZE_MINIMIZED)
            LayoutOnSize();
        return bDone;
    }
    default:
        break;
    }
    return CFOTabCtrl::OnWndMsg(message, wParam, lParam, pResult);
}
