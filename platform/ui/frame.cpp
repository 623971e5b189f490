// Frame windows, MDI frames and their child frames.
#include "frame.h"
#include "qtext_p.h"

#include "menu.h"
#include "ribbon.h"
#include "statusbar.h"

#include "print.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

// Builds frame windows on Qt widgets and routes commands, shortcuts, closing and MDI activation
// between them, their views and the application. LoadFrame creates the window, lets OnCreateClient
// make the view named in the create context, then loads the menu and accelerators of the same id;
// InitialUpdateFrame later gives the views their first update and shows the frame. Menu actions
// and shortcuts both end as WM_COMMAND, and both ask for the command's state through CCmdUI. A
// plain frame keeps its active view in m_pViewActive, while an MDI frame asks its active child
// first. Frames delete themselves in PostNcDestroy, so they must live on the heap.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The main window widget of a frame: its close button goes through WM_CLOSE like others.
class FrameWidget : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
};

}  // namespace

const RECT CFrameWnd::rectDefault = {0, 0, 640, 480};

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    // WS_CHILD decides whether the widget is embedded in its parent or is a top-level window of
    // its own.
    auto* w = new FrameWidget(pParent, (cs.style & WS_CHILD) ? Qt::Widget : Qt::Window);
    w->setAcceptDrops(false);
    // The panes (views, the preview) live in a container so that they can be swapped.
    auto* host = new QWidget(w);
    host->setObjectName(QStringLiteral("qv_panes"));
    auto* lay = new QVBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);
    w->setCentralWidget(host);
    return w;
}

// Gives the widget whose layout receives the panes: the central container of a main window, or the
// frame's own widget when that is not a QMainWindow.
QWidget* CFrameWnd::GetClientHost() const
{
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    return mw ? mw->centralWidget() : GetWidget();
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    // Kept apart from the window text, because OnUpdateFrameTitle later joins it with the
    // document's title.
    m_strTitle = lpszWindowName ? CString(lpszWindowName) : CString();
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext))
        return FALSE;
    if (pContext && !OnCreateClient(nullptr, pContext)) {
        // A frame whose view cannot be made is not kept. Destroying the window can end in
        // PostNcDestroy, which deletes this object, so no member is used after this.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // WS_VISIBLE is removed so that the frame stays hidden while its view and menus are built;
    // ActivateFrame shows it. A missing menu or accelerator table does not make the load fail.
    const BOOL ok = Create(nullptr, m_strTitle.IsEmpty() ? nullptr : m_strTitle.GetString(), dwDefaultStyle & ~WS_VISIBLE,
                           rectDefault, pParentWnd, nullptr, 0, pContext);
    if (ok) {
        SetDlgCtrlID(static_cast<int>(nIDResource));
        // The menu and the accelerators of the same resource id, when there are such.
        LoadMenuResource(nIDResource);
        LoadAccelTable(nIDResource);
    }
    return ok;
}

// Turns a resource tree into Qt menus, calling itself for submenus. The commands of every level
// end up in the flat list m_commands, which the idle pass walks.
void CFrameWnd::FillMenu(QMenu* pMenu, const std::vector<AFX_MENU_ITEM>& items)
{
    // The action keeps the handle instead of the object: the window is looked up at click time,
    // and a click does nothing when the lookup finds none.
    HWND h = m_hWnd;
    for (const AFX_MENU_ITEM& it : items) {
        CString text = it.strText;
        if (it.nTextID)
            AfxLookupStringResource(it.nTextID, text);
        if (it.nFlags & MF_SEPARATOR) {
            pMenu->addSeparator();
        } else if ((it.nFlags & MF_POPUP) || !it.items.empty()) {
            QMenu* sub = pMenu->addMenu(ToQ(text.GetString()));
            // Qt announces each popup separately, so a submenu needs its own connection to have
            // its commands updated as it opens.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub] { UpdateMenuCommands(sub); });
            FillMenu(sub, it.items);
        } else {
            QAction* a = pMenu->addAction(ToQ(text.GetString()));
            // The command id travels in the action's data, where UpdateMenuCommands and
            // OnIdleUpdateCmdUI read it back.
            a->setData(it.nID);
            const UINT nID = it.nID;
            QObject::connect(a, &QAction::triggered, a, [h, nID] {
                if (CWnd* w = CWnd::FromHandle(h))
                    w->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
            });
            // The menu owns the action and this list holds a bare pointer to it, so code that
            // deletes an action must also take it out of the list.
            m_commands.push_back(a);
        }
    }
}

// Adds the resource's items to the menu bar. GetMenu reuses a popup with the same text, so loading
// a second resource extends the existing menus, and loading the same one twice doubles its items.
// TRUE means that the resource exists.
BOOL CFrameWnd::LoadMenuResource(UINT nIDResource)
{
    const std::vector<AFX_MENU_ITEM>* items = AfxFindMenuResource(nIDResource);
    if (!items)
        return FALSE;
    for (const AFX_MENU_ITEM& top : *items) {
        CString text = top.strText;
        if (top.nTextID)
            AfxLookupStringResource(top.nTextID, text);
        if (QMenu* m = GetMenu(text.GetString()))
            FillMenu(m, top.items);
    }
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    // A frame without a view class is valid, so this counts as success.
    return TRUE;
}

// Makes the view from its runtime class, places it in the frame's layout and returns it, or null
// when the class is missing, is not a window class or the window cannot be created.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    auto* view = dynamic_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // The empty rectangle is enough because the layout sizes the view once AddPane has added it.
    CRect rc(0, 0, 0, 0);
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    AddPane(view);
    // The first view becomes the active one, without an OnActivateView call; later views leave the
    // choice alone.
    if (auto* v = dynamic_cast<CView*>(view))
        if (!m_pViewActive)
            m_pViewActive = v;
    return view;
}

// Appends the pane to the host's layout, which also makes the host the parent of the pane's
// widget. Without a pane, a widget or a layout nothing happens.
void CFrameWnd::AddPane(CWnd* pPane)
{
    QWidget* host = GetClientHost();
    QWidget* vw = pPane ? pPane->GetWidget() : nullptr;
    if (host && vw && host->layout())
        host->layout()->addWidget(vw);
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    // Setting the same view again sends no notifications.
    if (old == pViewNew)
        return;
    // Changed before the notifications, so a handler that asks for the active view already gets
    // the new one. The old view is told first, then the new one, and either may be null.
    m_pViewActive = pViewNew;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew)
            pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

// Goes through the virtual GetActiveView, so for an MDI frame this is the document of the active
// child.
CDocument* CFrameWnd::GetActiveDocument()
{
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (QWidget* w = GetWidget())
        if (w->layout())
            w->layout()->activate();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (!m_pViewActive) {
        // The first view of the document in this frame.
        if (pDoc)
            for (CView* v : pDoc->GetViews())
                if (v->GetParentFrame() == this) {
                    m_pViewActive = v;
                    break;
                }
    }
    // A document can have views in several frames; those of other frames are skipped, since their
    // own frames update them.
    if (pDoc)
        for (CView* v : pDoc->GetViews())
            if (v->GetParentFrame() == this)
                v->OnInitialUpdate();
    // The title is set and the views are updated before the frame is shown, so it appears with its
    // content ready.
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

// Joins the two titles: document "Notes" in a frame titled "Editor" gives "Notes - Editor". With
// no frame title the document's stands alone, and with no document title the frame's does.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc && !doc->GetTitle().IsEmpty()) {
        CString t = m_strTitle.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + u" - " + m_strTitle;
        SetWindowText(t);
    } else {
        SetWindowText(m_strTitle);
    }
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // OnClose reads this flag to end a running preview before the window goes.
    m_bPreviewMode = bPreview;
    // The view being previewed steps aside while the preview shows.
    CView* v = pState && pState->pViewActiveOld ? pState->pViewActiveOld : nullptr;
    if (v)
        v->ShowWindow(bPreview ? SW_HIDE : SW_SHOW);
}

// Finds a popup of the menu bar by its exact text, or adds it. The ampersand counts in the
// comparison, so "&File" and "File" are two menus. Returns null when the frame's widget is not a
// QMainWindow, as with an MDI child.
QMenu* CFrameWnd::GetMenu(LPCTSTR lpszMenu)
{
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw)
        return nullptr;
    const QString title = ToQ(lpszMenu);
    for (QAction* a : mw->menuBar()->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    QMenu* m = mw->menuBar()->addMenu(title);
    QObject::connect(m, &QMenu::aboutToShow, m, [this, m] { UpdateMenuCommands(m); });
    return m;
}

// Appends one command in the same way as FillMenu does for resources, so it is updated and sent
// like a loaded one. Null means that the frame has no menu bar to hold it.
QAction* CFrameWnd::AddMenuCommand(LPCTSTR lpszMenu, UINT nID, LPCTSTR lpszText)
{
    QMenu* m = GetMenu(lpszMenu);
    if (!m)
        return nullptr;
    QAction* a = m->addAction(ToQ(lpszText));
    a->setData(nID);
    HWND h = m_hWnd;
    QObject::connect(a, &QAction::triggered, a, [h, nID] {
        if (CWnd* w = CWnd::FromHandle(h))
            w->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    });
    m_commands.push_back(a);
    return a;
}

void CFrameWnd::UpdateMenuCommands(QMenu* pMenu)
{
    if (!pMenu)
        return;
    // Works on a copy of the list, so an update handler that adds actions to the menu does not
    // disturb the loop.
    const auto actions = pMenu->actions();
    UINT index = 0;
    for (QAction* a : actions) {
        if (a->isSeparator() || a->menu())
            continue;
        CCmdUI ui;
        ui.m_nID = a->data().toUInt();
        // Separators and submenus take no number: in a menu of Open, a separator and Exit, Exit
        // has index 1.
        ui.m_nIndex = index++;
        ui.m_pOther = a;
        ui.DoUpdate(this, m_bAutoMenuEnable);
    }
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // This index runs through the commands of every menu together, unlike the one in
    // UpdateMenuCommands, which restarts for each popup. Handlers should tell commands apart by
    // id.
    UINT index = 0;
    for (QAction* a : m_commands) {
        CCmdUI ui;
        ui.m_nID = a->data().toUInt();
        ui.m_nIndex = index++;
        ui.m_pOther = a;
        ui.DoUpdate(this, m_bAutoMenuEnable);
    }
    // The bars are found by their control ids among the frame's children; a frame without them
    // skips these steps.
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(AFX_IDW_STATUS_BAR)))
        bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
    if (auto* ribbon = dynamic_cast<CRibbonBar*>(GetDlgItem(AFX_IDW_RIBBON_BAR)))
        ribbon->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // The text is stored even when a bar shows it. Without a CStatusBar the main window's Qt
    // status bar is used, which Qt creates on first request.
    m_strMessage = lpszText ? CString(lpszText) : CString();
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(AFX_IDW_STATUS_BAR))) {
        bar->SetMessageText(m_strMessage);
        return;
    }
    if (auto* mw = qobject_cast<QMainWindow*>(GetWidget()))
        mw->statusBar()->showMessage(ToQ(lpszText));
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document), the frame, the application.
    if (CView* v = GetActiveView())
        if (v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    // The first target that answers TRUE ends the route, so a handler in the view or document
    // hides one for the same id in the frame or the application.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp())
        if (app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}

void CFrameWnd::AddAccelerator(UINT nVirtKey, BOOL bCtrl, BOOL bShift, BOOL bAlt, UINT nID)
{
    m_accels.push_back({nVirtKey, bCtrl, bShift, bAlt, nID});
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    const std::vector<ACCEL>* t = AfxGetAccelerators(LoadAccelerators(nullptr, nIDResource));
    if (!t)
        return FALSE;
    // Entries are appended to those already present. PreTranslateMessage stops at the first match,
    // so an accelerator added earlier wins over a loaded one with the same keys.
    for (const ACCEL& a : *t) {
        UINT key = a.key;
        // Character entries are folded to upper case because they are compared with virtual key
        // codes: 'a', 97, becomes 65, the code of the A key.
        if (!(a.fVirt & FVIRTKEY) && key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        AddAccelerator(key, (a.fVirt & FCONTROL) != 0, (a.fVirt & FSHIFT) != 0, (a.fVirt & FALT) != 0, a.cmd);
    }
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Bit 29 of a key message's lParam is set while Alt is held.
    const bool alt = (pMsg->lParam & (1 << 29)) != 0;
    for (const Accel& a : m_accels) {
        // The modifiers must match exactly, so Ctrl+Shift+S does not run a command bound to
        // Ctrl+S.
        if (a.vk == pMsg->wParam && (a.ctrl != 0) == ctrl && (a.shift != 0) == shift && (a.alt != 0) == alt) {
            // A disabled command does not run from its shortcut either.
            CCmdUI ui;
            ui.m_nID = a.id;
            ui.DoUpdate(this, m_bAutoMenuEnable);
            if (ui.m_bEnabled)
                SendMessage(WM_COMMAND, MAKEWPARAM(a.id, 1), 0);
            // A matching key is consumed even when its command is disabled, so it does not go on
            // to the focused control. The 1 in the message's high word marks an accelerator; menu
            // commands send 0.
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

// Entry names shared by RestoreWindowPlace and SaveWindowPlace. They must agree in both, and
// renaming one loses the value stored under the old name.
constexpr const char16_t* kPlaceLeft = u"WindowLeft";
constexpr const char16_t* kPlaceTop = u"WindowTop";
constexpr const char16_t* kPlaceWidth = u"WindowWidth";
constexpr const char16_t* kPlaceHeight = u"WindowHeight";
constexpr const char16_t* kPlaceMaximized = u"WindowMaximized";

}  // namespace

void CFrameWnd::RestoreWindowPlace(LPCTSTR lpszSection)
{
    QWidget* w = GetWidget();
    CWinApp* app = AfxGetApp();
    if (!w || !lpszSection)
        return;
    // SaveWindowPlace writes to this section and does nothing while it is empty, so a frame that
    // was not restored does not save its place either.
    m_strPlaceSection = lpszSection;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The default is four fifths of the available screen, centred: 1920 by 1080 gives 1536 by 864.
    QRect rc(0, 0, avail.width() * 4 / 5, avail.height() * 4 / 5);
    rc.moveCenter(avail.center());
    if (app) {
        // Missing entries read as 0, and a width of 0 fails the size test below, so a first run
        // gets the default.
        const QRect saved(static_cast<int>(app->GetProfileInt(lpszSection, kPlaceLeft, 0)),
                          static_cast<int>(app->GetProfileInt(lpszSection, kPlaceTop, 0)),
                          static_cast<int>(app->GetProfileInt(lpszSection, kPlaceWidth, 0)),
                          static_cast<int>(app->GetProfileInt(lpszSection, kPlaceHeight, 0)));
        // Only a place that still lies mostly on the screen.
        const QRect on = saved.intersected(avail);
        // Smaller places are refused, and at least half of the width and half of the height must
        // be visible. A window 1000 wide at x = -600, on a screen starting at 0, shows 400, and
        // 400 * 2 is less than 1000, so it is refused.
        if (saved.width() >= 200 && saved.height() >= 150 && on.width() * 2 >= saved.width() &&
            on.height() * 2 >= saved.height())
            rc = saved;
    }
    // Qt leaves the window borders out both here and in geometry(), so repeated saving and
    // restoring does not shift the window.
    w->setGeometry(rc);
}

void CFrameWnd::SaveWindowPlace()
{
    QWidget* w = GetWidget();
    CWinApp* app = AfxGetApp();
    if (!w || !app || m_strPlaceSection.IsEmpty())
        return;
    // A maximized or full-screen window stores the place it returns to, not the screen-filling
    // one. The maximized state is stored separately below.
    const QRect rc = w->isMaximized() || w->isFullScreen() ? w->normalGeometry() : w->geometry();
    if (rc.isValid()) {
        app->WriteProfileInt(m_strPlaceSection, kPlaceLeft, rc.x());
        app->WriteProfileInt(m_strPlaceSection, kPlaceTop, rc.y());
        app->WriteProfileInt(m_strPlaceSection, kPlaceWidth, rc.width());
        app->WriteProfileInt(m_strPlaceSection, kPlaceHeight, rc.height());
    }
    app->WriteProfileInt(m_strPlaceSection, kPlaceMaximized, w->isMaximized() ? 1 : 0);
}

// Works in a fixed order: wait for a print job, end a preview, ask about unsaved documents, then
// save the place and destroy the window. The preview is looked up with CFrameWnd::GetActiveView
// because the MDI override would answer with the active child's view.
void CFrameWnd::OnClose()
{
    // A print job whose page loop let this close through ends first: the window and its views
    // go once the loop has unwound.
    if (AfxDeferUntilPrintJobEnds(this, WM_CLOSE))
        return;
    // A preview shown in this window ends before the window goes.
    if (m_bPreviewMode)
        if (auto* pPreview = dynamic_cast<CPreviewView*>(CFrameWnd::GetActiveView()))
            pPreview->OnPreviewClose();
    CWinApp* app = AfxGetApp();
    const bool bMain = app && app->m_pMainWnd == this;
    // The main window goes with every document: each modified one is asked, not only the
    // active one.
    if (bMain ? !app->SaveAllModified() : GetActiveDocument() && !GetActiveDocument()->CanCloseFrame(this))
        return;
    if (bMain) {
        app->CloseAllDocuments(FALSE);
        if (!CWnd::IsWindowHandle(m_hWnd))
            return;
    }
    // Must come before the window is destroyed, since the place is read from its widget.
    SaveWindowPlace();
    DestroyWindow();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    CWinApp* app = AfxGetApp();
    // This special index asks for the number of dropped files instead of a name.
    const UINT n = DragQueryFile(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < n && app; ++i)
        app->OpenDocumentFile(AfxDragQueryFile(hDropInfo, i));
    // Releases the drop handle, also when there is no application to open the files.
    DragFinish(hDropInfo);
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    // The application's pointer is cleared first, so it does not outlive the main window. After
    // the delete no member may be touched.
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    delete this;
}

// ---------------------------------------------------------------------------------------
// MDI

QWidget* CMDIFrameWnd::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    // The cast holds because the base version makes a FrameWidget, which is a QMainWindow.
    auto* w = static_cast<QMainWindow*>(CFrameWnd::NewWidget(pParent, cs));
    auto* area = new QMdiArea(w->centralWidget());
    // GetMdiArea finds the area by this name, so the two strings must stay the same.
    area->setObjectName(QStringLiteral("qv_mdi"));
    w->centralWidget()->layout()->addWidget(area);
    HWND h = m_hWnd;
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [h](QMdiSubWindow* sub) {
        // Qt also sends this signal with null when no child is active any more; the views are not
        // told in that case.
        if (!sub || !CWnd::IsWindowHandle(h))
            return;
        if (HWND ch = HWND__::FromWidget(sub->widget()))
            if (auto* child = dynamic_cast<CMDIChildWnd*>(ch->owner))
                if (CView* v = child->GetActiveView())
                    v->OnActivateView(TRUE, v, nullptr);
    });
    return w;
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const
{
    QWidget* w = GetWidget();
    return w ? w->findChild<QMdiArea*>(QStringLiteral("qv_mdi")) : nullptr;
}

// Lists the child frames in creation order. Subwindows whose content does not belong to a
// CMDIChildWnd are left out.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> out;
    if (QMdiArea* area = GetMdiArea())
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (HWND ch = HWND__::FromWidget(sub->widget()))
                if (auto* c = dynamic_cast<CMDIChildWnd*>(ch->owner))
                    out.push_back(c);
    return out;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    QMdiArea* area = GetMdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    // When the area names no current window, the most recently activated one is taken, which is
    // the last in the history order.
    if (!sub && area && !area->subWindowList().isEmpty())
        sub = area->subWindowList(QMdiArea::ActivationHistoryOrder).last();
    // Written even when there is no child, and is then FALSE.
    if (pbMaximized)
        *pbMaximized = sub && sub->isMaximized();
    HWND ch = sub ? HWND__::FromWidget(sub->widget()) : nullptr;
    return ch ? dynamic_cast<CMDIChildWnd*>(ch->owner) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    QMdiArea* area = GetMdiArea();
    QWidget* w = pWndActivate ? pWndActivate->GetWidget() : nullptr;
    if (!area || !w)
        return;
    // Compares the content widgets, since a child frame's window is the widget inside the
    // subwindow. A window that is not in this area changes nothing.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == w)
            area->setActiveSubWindow(sub);
}

void CMDIFrameWnd::MDINext()
{
    if (QMdiArea* area = GetMdiArea())
        area->activateNextSubWindow();
}

// Falls back to this frame when no child is open, so the result is not null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* c = MDIGetActive();
    return c ? static_cast<CFrameWnd*>(c) : this;
}

void CMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    // The child area leaves the shared container while the preview shows, and comes back
    // afterwards.
    if (QMdiArea* area = GetMdiArea())
        area->setVisible(!bPreview);
}

// An open child's view takes precedence, even when the child has none and the answer is null; the
// frame's own active view counts only while no child is open.
CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* c = MDIGetActive();
    return c ? c->GetActiveView() : CFrameWnd::GetActiveView();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child frame first (its view, document and itself), then this frame.
    if (CMDIChildWnd* c = MDIGetActive())
        if (c->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
            (c->GetActiveView() && c->GetActiveView()->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)))
            return TRUE;
    // The child above is asked through CWnd::OnCmdMsg, not its CFrameWnd version, because that one
    // would pass the command to the application before this frame had its turn.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The Window menu's arrangements, enabled while a child frame is open.
    if (nID == kIdWindowCascade || nID == kIdWindowTileHorz || nID == kIdWindowTileVert) {
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (auto* pCmdUI = static_cast<CCmdUI*>(pExtra))
                pCmdUI->Enable(!GetChildFrames().empty());
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // With handler info the caller only asks whether the command has a handler, so nothing
            // may be run.
            if (pHandlerInfo)
                return TRUE;
            if (nID == kIdWindowCascade)
                MDICascade();
            else
                MDITile(nID == kIdWindowTileHorz ? MDITILE_HORIZONTAL : MDITILE_VERTICAL);
            return TRUE;
        }
    }
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// The child windows an arrangement moves: shown and not minimized.
std::vector<QMdiSubWindow*> FrmArrangedWindows(QMdiArea* pArea)
{
    std::vector<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : pArea->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out.push_back(w);
    return out;
}

}  // namespace

void CMDIFrameWnd::MDICascade()
{
    QMdiArea* pArea = GetMdiArea();
    if (!pArea)
        return;
    // Each window three quarters of the area, one title bar further down and right than the one
    // before; the last is on top.
    const QRect area = pArea->viewport()->rect();
    // The step has a lower limit of 16 pixels, so titles stay apart even with a style that reports
    // a smaller bar.
    const int nStep = std::max(pArea->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    const std::vector<QMdiSubWindow*> windows = FrmArrangedWindows(pArea);
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[static_cast<std::size_t>(i)];
        // A maximized window is restored first so that it can take the geometry of its place.
        if (w->isMaximized())
            w->showNormal();
        // Offsets wrap at a quarter of the height. With height 600 and step 30 the limit is 150:
        // the first five windows start at 0, 30, 60, 90 and 120, and the sixth at 0 again. With
        // windows 450 high, their lower edges stay inside the area.
        const int nOffset = n > 1 ? nStep * i % std::max(area.height() / 4, nStep) : 0;
        w->setGeometry(nOffset, nOffset, std::max(area.width() * 3 / 4, 100), std::max(area.height() * 3 / 4, 60));
        w->raise();
    }
}

void CMDIFrameWnd::MDITile(int nType)
{
    QMdiArea* pArea = GetMdiArea();
    if (!pArea)
        return;
    const std::vector<QMdiSubWindow*> windows = FrmArrangedWindows(pArea);
    if (windows.empty())
        return;
    // Horizontal tiles lie one above the other across the whole width, vertical ones side by side.
    const QRect area = pArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[static_cast<std::size_t>(i)];
        if (w->isMaximized())
            w->showNormal();
        // Sizes are differences between rounded borders, so no pixels are lost: three tiles in a
        // height of 100 start at 0, 33 and 66 and are 33, 33 and 34 high.
        if (nType == MDITILE_HORIZONTAL)
            w->setGeometry(0, area.height() * i / n, area.width(), area.height() * (i + 1) / n - area.height() * i / n);
        else
            w->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n, area.height());
    }
}

QWidget* CMDIChildWnd::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    HWND ph = HWND__::FromWidget(pParent);
    auto* mdi = ph ? dynamic_cast<CMDIFrameWnd*>(ph->owner) : nullptr;
    // In an MDI frame the content is wrapped in a subwindow of its area; sub->widget() leads back
    // to it, which is how the MDI frame recognizes its children. With another parent it becomes a
    // plain child widget.
    if (QMdiArea* area = mdi ? mdi->GetMdiArea() : nullptr) {
        QMdiSubWindow* sub = area->addSubWindow(content);
        // Closing the subwindow must not delete it, because the content widget inside still
        // belongs to the frame object.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
    } else {
        content->setParent(pParent);
    }
    return content;
}

QWidget* CMDIChildWnd::GetClientHost() const { return GetWidget(); }

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The main window stands in for a missing parent. If the parent is not an MDI frame, the load
    // fails before any window is created.
    CWinApp* app = AfxGetApp();
    if (!pParentWnd && app)
        pParentWnd = app->m_pMainWnd;
    if (!dynamic_cast<CMDIFrameWnd*>(pParentWnd))
        return FALSE;
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle | WS_CHILD, pParentWnd, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(GetParent()); }

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* f = GetMDIFrame())
        f->MDIActivate(this);
}

namespace {

// On the MDI area: whether its active child is maximized.
constexpr const char* kMaximizedProperty = "qv_child_maximized";

}  // namespace

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    QWidget* w = GetWidget();
    // The subwindow has to be shown as well: showing the content alone would leave its surrounding
    // window hidden.
    if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) {
        if (nCmdShow == SW_SHOWMAXIMIZED)
            sub->showMaximized();
        else
            sub->show();
    }
    CFrameWnd::ActivateFrame(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    MDIActivate();
    // Comes after the window has been placed and shown, when its subwindow and area can be found.
    // Repeated activations do not connect again.
    FollowActivation();
}

void CMDIChildWnd::FollowActivation()
{
    if (m_bActivationHooked)
        return;
    QWidget* w = GetWidget();
    auto* pSub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    QMdiArea* pArea = pSub ? pSub->mdiArea() : nullptr;
    if (!pArea)
        return;
    // Set only once the area is found, so a call that came too early leaves a later one free to
    // connect. Without the flag, each ActivateFrame would add another connection and OnMDIActivate
    // would run several times for one change.
    m_bActivationHooked = TRUE;
    // The frame is looked up from its handle at each signal instead of being held by pointer,
    // since it may be gone by then.
    const HWND hWnd = GetSafeHwnd();
    QObject::connect(pArea, &QMdiArea::subWindowActivated, pSub, [hWnd, pSub, pArea](QMdiSubWindow* pActive) {
        // The area restores the others to a size they never had when a maximized one closes.
        if (pActive == pSub && pArea->property(kMaximizedProperty).toBool() && !pSub->isMaximized() &&
            !pSub->isMinimized())
            pSub->showMaximized();
        // Written after the test above, which needs the value left by the previously active
        // window. Once the signal has run for every hooked child, the property describes the new
        // active one.
        if (pActive == pSub)
            pArea->setProperty(kMaximizedProperty, pSub->isMaximized());
        if (auto* pFrame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(hWnd)))
            pFrame->OnMDIActivate(pActive == pSub, pActive == pSub ? pFrame : nullptr, nullptr);
    });
    // The state given with the signal can lag the window's own while the area switches
    // maximized children: the window is asked.
    QObject::connect(pSub, &QMdiSubWindow::windowStateChanged, pArea, [pSub, pArea](Qt::WindowStates, Qt::WindowStates) {
        // A child in the background must not record its state, or restoring it would make the area
        // forget that its active child is maximized.
        if (pArea->activeSubWindow() == pSub)
            pArea->setProperty(kMaximizedProperty, pSub->isMaximized());
    });
    // Gives the property a starting value, since no signal has reached these connections yet.
    pArea->setProperty(kMaximizedProperty, pSub->isMaximized());
}

// Does nothing here; derived child frames override it to learn of activation. After any change in
// the area it is called for each hooked child, with TRUE for the active one and FALSE for the
// others.
void CMDIChildWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) { return CFrameWnd::PreTranslateMessage(pMsg); }
