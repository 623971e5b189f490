// The application object.
#include "winapp.h"
#include "afxjoints.h"

#include "docview.h"
#include "frame.h"
#include "wnd_p.h"

#include "profilestore.h"
#include "registry.h"
#include "shellopen.h"

#include "uiscript.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <clocale>

// Keeps the current application object, drives its event loop and answers message boxes. Run puts
// a filter on Qt's application and calls OnIdle when the loop is about to block; the same place
// ends the loop once m_pMainWnd is null. Document requests go to the templates in the order they
// were added, and the first one opens files and new documents. AfxMessageBox tries a script, then
// the hook, then a real box, then the log, and the pump depth decides whether the hook is asked.
// The main window must be set before Run, which otherwise goes straight to ExitInstance.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
// The application constructed last. It is not owned here: the object takes itself out in its
// destructor.
CWinApp* g_app = nullptr;
int (*g_messageBox)(LPCTSTR, UINT) = nullptr;
AFX_JOINT("AfxSetMessageBoxHook", g_messageBox == nullptr);
// How deep AfxPumpUserEvents runs now, and where the hook was set.
std::atomic<int> g_nUserPumpDepth{0};
// Copied from g_nUserPumpDepth when the hook is set. A hook set at depth 0 answers while the depth
// is 0 and is passed over at depth 1, inside the pump.
std::atomic<int> g_nHookDepth{0};
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // The C library reads and writes numbers with a '.', as the program's texts, fields and
    // files hold them, whatever decimal mark the user's locale has (the rest of it stays).
    std::setlocale(LC_NUMERIC, "C");
    m_strAppName = lpszAppName ? CString(lpszAppName) : CString(u"App");
    // Points into m_strAppName, so a later change of that string has to set this pointer again.
    m_pszAppName = m_strAppName.GetString();
    g_app = this;
}

CWinApp::~CWinApp()
{
    // The templates belong to the application from AddDocTemplate on, so the same one must not be
    // added twice.
    for (CDocTemplate* t : m_templates)
        delete t;
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int CWinApp::ExitInstance() { return 0; }

namespace {
// Idle work as the loop is about to wait: once after a message or input arrived, again while
// OnIdle asks for more, then nothing until the next one. Painting, layout and the widgets' own
// timers (caret blink, animations) are no messages.
class CIdleDriver : public QObject {
public:
    explicit CIdleDriver(CWinApp& app) : m_app(app)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { OnAboutToBlock(); });
    }
    ~CIdleDriver() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // Events raised while OnIdle runs do not count, nor does the driver's own kMore; otherwise
        // idle work would keep restarting itself at count 0.
        if (!m_bInIdle && pObject != this && IsIdleMessage(pObject, pEvent)) {
            m_nCount = 0;
            m_bPending = true;
        }
        return false;
    }

protected:
    // kMore has done its work by waking the loop, so it is just marked as handled.
    bool event(QEvent* pEvent) override { return pEvent->type() == kMore || QObject::event(pEvent); }

private:
    static constexpr QEvent::Type kMore = QEvent::User;

    static bool IsIdleMessage(QObject* pObject, QEvent* pEvent)
    {
        switch (pEvent->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::ChildPolished:
        case QEvent::DeferredDelete: return false;
        // Timers of objects that are not widgets do count as messages.
        case QEvent::Timer: return !pObject->isWidgetType();
        default: return true;
        }
    }

    void OnAboutToBlock()
    {
        // A nested event loop inside OnIdle comes here too; m_bInIdle keeps it from starting a
        // second round.
        if (!m_bPending || m_bInIdle)
            return;
        m_bPending = false;
        m_bInIdle = true;
        // The first call after a message gets 0. While OnIdle answers TRUE the next ones get 1, 2
        // and so on, until it answers FALSE or a message resets the count.
        const BOOL bMore = m_app.OnIdle(m_nCount++);
        m_bInIdle = false;
        // Tested after the idle call, so the loop ends the first time it runs dry without a main
        // window.
        if (!m_app.m_pMainWnd) {
            QCoreApplication::quit();
            return;
        }
        // An event of its own brings the loop round again; a message meanwhile starts over.
        if (bMore) {
            m_bPending = true;
            QCoreApplication::postEvent(this, new QEvent(kMore));
        }
    }

    CWinApp& m_app;
    LONG m_nCount = 0;
    // Starts true, so the first wait does idle work without needing a message before it.
    bool m_bPending = true;
    bool m_bInIdle = false;
};
}  // namespace

int CWinApp::Run()
{
    // The driver's constructor uses the application and its event dispatcher, so both must exist
    // first.
    ui::EnsureApplication();
    CIdleDriver idle(*this);
    // The loop ends after the main window has gone.
    if (m_pMainWnd)
        QCoreApplication::exec();
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Later calls of the same round do nothing here, and a main window that is no CFrameWnd gets
    // no update.
    if (lCount == 0)
        if (auto* f = dynamic_cast<CFrameWnd*>(m_pMainWnd))
            f->OnIdleUpdateCmdUI();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // The open document of that path comes forward instead of a second copy.
    if (lpszFileName && *lpszFileName) {
        for (CDocTemplate* t : m_templates) {
            POSITION pos = t->GetFirstDocPosition();
            while (pos) {
                CDocument* d = t->GetNextDoc(pos);
                // The name is not made absolute first, so a relative one does not match a document
                // stored under its full path.
                if (d->GetPathName() == lpszFileName) {
                    POSITION vp = d->GetFirstViewPosition();
                    if (CView* v = d->GetNextView(vp))
                        if (CFrameWnd* f = v->GetParentFrame())
                            f->ActivateFrame();
                    // Returned even when the document has no view or frame to bring forward.
                    return d;
                }
            }
        }
    }
    // The first template opens whatever was not found, a null name included; without templates the
    // answer is null.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

void AfxInstallShellOpenReport()
{
    SetShellOpenFailureReport([](const CString& strText) { AfxMessageBox(strText, MB_OK | MB_ICONERROR); });
}

BOOL CWinApp::SaveAllModified()
{
    // The list is complete before the first question, so no template position is held while the
    // user is being asked.
    std::vector<CDocument*> docs;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        if (CDocument* pActive = pFrame->GetActiveDocument())
            docs.push_back(pActive);
    for (CDocTemplate* t : m_templates)
        for (POSITION pos = t->GetFirstDocPosition(); pos;)
            if (CDocument* d = t->GetNextDoc(pos); d && std::find(docs.begin(), docs.end(), d) == docs.end())
                docs.push_back(d);
    // With A answered No and B cancelled, FALSE is returned before the flags are cleared below, so
    // A stays modified.
    std::vector<CDocument*> declined;
    for (CDocument* d : docs) {
        if (!d->IsModified())
            continue;
        if (!d->SaveModified())
            return FALSE;
        // Still modified after a TRUE answer: the user said No.
        if (d->IsModified())
            declined.push_back(d);
    }
    for (CDocument* d : declined)
        d->SetModifiedFlag(FALSE);
    return TRUE;
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {}

void CWinApp::OnAppExit()
{
    // The same message that the widget's close event leads to, so the window's own close handling
    // decides.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? CString(lpszRegistryKey) : CString();
    m_pszRegistryKey = m_strRegistryKey.GetString();
    // The profile goes by the application's name; this pointer shares the buffer of m_strAppName.
    m_pszProfileName = m_pszAppName;
    SetProfileRegistryKey(m_strRegistryKey);
    SetProfileAppName(m_strAppName);
}

CProfileStore& CWinApp::GetProfileStore()
{
    if (!m_profile)
        m_profile = std::make_unique<CProfileStore>();
    return *m_profile;
}

UINT CWinApp::GetProfileInt(LPCTSTR s, LPCTSTR e, int d) { return static_cast<UINT>(GetProfileStore().GetProfileInt(s, e, d)); }
BOOL CWinApp::WriteProfileInt(LPCTSTR s, LPCTSTR e, int v) { return GetProfileStore().WriteProfileInt(s, e, v); }
CString CWinApp::GetProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR d) { return GetProfileStore().GetProfileString(s, e, d); }
BOOL CWinApp::WriteProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR v) { return GetProfileStore().WriteProfileString(s, e, v); }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return AfxLoadCursor(nIDResource, FALSE); }
HCURSOR CWinApp::LoadStandardCursor(UINT nIDCursor) const { return AfxLoadCursor(nIDCursor, TRUE); }

void CWinApp::DoWaitCursor(int nCode)
{
    // There is no nesting count: one call with 0 or less brings the arrow back, however many waits
    // were begun.
    if (nCode > 0)
        ::SetCursor(AfxLoadCursor(IDC_WAIT, TRUE));
    else
        ::SetCursor(AfxLoadCursor(IDC_ARROW, TRUE));
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {
// The box of the screen: buttons and icon from the MB_ style.
int ShowMessageBox(const CString& text, UINT nType)
{
    QMessageBox box;
    box.setText(QString::fromUtf16(text.GetString()));
    CWinApp* app = AfxGetApp();
    box.setWindowTitle(app ? QString::fromUtf16(app->m_strAppName.GetString()) : QString());
    // The icon sits in bits 4 to 7 of the style and the buttons in bits 0 to 3: MB_YESNO |
    // MB_ICONQUESTION is 0x24, which gives 0x20 here and 0x04 below.
    switch (nType & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B {
        QMessageBox::StandardButton q;
        int id;
    };
    std::vector<B> buttons;
    switch (nType & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const B& b : buttons)
        box.addButton(b.q);
    // The first button, OK or Yes, is also what AfxMessageBox answers without a screen.
    box.setDefaultButton(buttons.front().q);
    // A window still holding the mouse would keep the clicks from the box.
    ui::EndCaptureForModal();
    const int r = box.exec();
    for (const B& b : buttons)
        if (b.q == r)
            return b.id;
    // Reached when exec names none of the buttons. The last one then answers: Cancel where there
    // is one, No for MB_YESNO.
    return buttons.size() > 1 ? buttons.back().id : IDOK;
}
}  // namespace

void AfxSetMessageBoxHook(int (*pfn)(LPCTSTR, UINT))
{
    g_messageBox = pfn;
    g_nHookDepth = g_nUserPumpDepth.load();
}

void AfxPumpUserEvents()
{
    // Raised just while the events run, so a box opened by one of them finds the depth above that
    // of a hook set before the pump, and the hook is passed over.
    ++g_nUserPumpDepth;
    QCoreApplication::processEvents();
    --g_nUserPumpDepth;
}
AfxMessageBoxHook AfxGetMessageBoxHook() { return g_messageBox; }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const CString text = lpszText ? CString(lpszText) : CString();
    int nAnswer = IDCANCEL;
    if (CUiScript* s = CUiScript::GetCurrent()) {
        if (s->TakeMessageBox(text, nAnswer))
            return nAnswer;
        // A script without an answer for this text still keeps the box off the screen: OK for a
        // plain OK box, Cancel for the other styles, MB_YESNO included.
        return (nType & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
    // The hook gets the caller's own pointer, which may be null, and not the copy made above.
    if (g_messageBox && g_nHookDepth == g_nUserPumpDepth)
        return g_messageBox(lpszText, nType);
    // QMessageBox is a widget, so a plain QCoreApplication is not enough to show it.
    if (QGuiApplication::platformName() != u"offscreen" && qobject_cast<QApplication*>(QCoreApplication::instance()))
        return ShowMessageBox(text, nType);
    // Without a screen nothing waits for a click: the message goes to the log, the default
    // button answers.
    qWarning("%s", QString::fromUtf16(text.GetString()).toUtf8().constData());
    switch (nType & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString s;
    // An id without a string still gives a readable text: 1234 becomes "Message 1234".
    if (!AfxLookupStringResource(nIDPrompt, s))
        s.Format(u"Message %u", nIDPrompt);
    return AfxMessageBox(s.GetString(), nType, nIDHelp);
}
