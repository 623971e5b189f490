// Command tables, routing through view, document, frame and application, CCmdUI, shortcuts,
// posted and registered messages.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The ids must differ from each other and stay outside 32810 to 32815, or the range entry would
// compete with a single handler and the log would no longer tell who ran.
constexpr UINT ID_DOC_CMD = 32801;
constexpr UINT ID_VIEW_CMD = 32802;
constexpr UINT ID_RANGE_FIRST = 32810;
constexpr UINT ID_RANGE_LAST = 32815;
// No message map here has an entry for this id; the tests use it for the case of a command without
// a handler.
constexpr UINT ID_NOBODY = 32899;
constexpr UINT ID_APP_CMD = 32820;
constexpr UINT ID_POSTED = 32830;

// Shared by all handlers of the document, view and application. The tests compare its whole
// content, so both the order and the absence of extra calls count. Fixture empties it on
// construction.
std::vector<CString> g_log;

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    // Drives both the enabled and the checked state through OnUpdateDocCmd, so a test can change
    // one flag and watch both follow.
    BOOL m_bAllow = TRUE;
    void OnDocCmd() { g_log.push_back(u"doc"); }
    void OnUpdateDocCmd(CCmdUI* p)
    {
        p->Enable(m_bAllow);
        p->SetCheck(m_bAllow ? 1 : 0);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(ID_DOC_CMD, &TestDoc::OnDocCmd)
    ON_UPDATE_COMMAND_UI(ID_DOC_CMD, &TestDoc::OnUpdateDocCmd)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    void OnDraw(CDC*) override {}
    // Posts a second command between two log entries. If posting ran the handler at once, "posted"
    // would land before "view returns".
    void OnViewCmd()
    {
        g_log.push_back(u"view");
        PostMessage(WM_COMMAND, ID_POSTED);
        g_log.push_back(u"view returns");
    }
    void OnPosted() { g_log.push_back(u"posted"); }
    // One handler serves six ids, so it logs the id it was given to show which one came.
    void OnRange(UINT id)
    {
        CString s;
        s.Format(u"range %u", id);
        g_log.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND(ID_VIEW_CMD, &TestView::OnViewCmd)
    ON_COMMAND(ID_POSTED, &TestView::OnPosted)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &TestView::OnRange)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    void OnAppCmd() { g_log.push_back(u"app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_APP_CMD, &TestApp::OnAppCmd)
END_MESSAGE_MAP()

struct Fixture {
    // The destructor body runs before members are destroyed, so the frame is taken down while the
    // application still exists.
    TestApp app;
    CFrameWnd* frame = nullptr;
    TestDoc* doc = nullptr;
    TestView* view = nullptr;
    Fixture()
    {
        g_log.clear();
        // The template creates document, frame and view from their runtime classes, which is why
        // TestDoc and TestView are declared DYNCREATE. It is handed to the application and not
        // deleted here.
        auto* tmpl = new CMultiDocTemplate(1, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(tmpl);
        // A null name asks for a new, empty document. The cast holds because the only template
        // added makes a TestDoc.
        doc = static_cast<TestDoc*>(app.OpenDocumentFile(nullptr));
        // GetNextView returns the view at pos and moves pos on; one call is enough for the first
        // view.
        POSITION pos = doc->GetFirstViewPosition();
        view = static_cast<TestView*>(doc->GetNextView(pos));
        frame = view->GetParentFrame();
        // Set by hand, since no InitInstance runs here to do it.
        app.m_pMainWnd = frame;
    }
    ~Fixture()
    {
        if (CWnd::IsWindowHandle(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
};

TEST(CommandRoute, DocumentCommandFromTheFrameMenu)
{
    Fixture f;
    ASSERT_NE(f.frame, nullptr);
    // Routing from the frame goes through its active view and on to that view's document, so the
    // checks below depend on this one.
    EXPECT_EQ(f.frame->GetActiveView(), f.view);
    QAction* a = f.frame->AddMenuCommand(u"&Edit", ID_DOC_CMD, u"Doc command");
    a->trigger();
    EXPECT_EQ(g_log, std::vector<CString>({u"doc"}));
    // View, document and application each get the ids they handle.
    f.frame->SendMessage(WM_COMMAND, ID_APP_CMD);
    // 32810 + 3 is 32813, inside the range, so OnRange logs that number.
    f.frame->SendMessage(WM_COMMAND, ID_RANGE_FIRST + 3);
    // 32815 + 1 is 32816, one past the last id; the log must not grow.
    f.frame->SendMessage(WM_COMMAND, ID_RANGE_LAST + 1);  // outside the range: nobody
    EXPECT_EQ(g_log, std::vector<CString>({u"doc", u"app", u"range 32813"}));
}

TEST(CommandRoute, UpdateHandlersSetStateWhenTheMenuOpens)
{
    Fixture f;
    QAction* doc = f.frame->AddMenuCommand(u"&Edit", ID_DOC_CMD, u"Doc");
    QAction* none = f.frame->AddMenuCommand(u"&Edit", ID_NOBODY, u"Nobody");
    QAction* view = f.frame->AddMenuCommand(u"&Edit", ID_VIEW_CMD, u"View");
    QMenu* menu = f.frame->GetMenu(u"&Edit");
    // Emits the signal by name, as opening the menu would, so the update handlers run without a
    // menu on the screen.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(doc->isEnabled());
    EXPECT_TRUE(doc->isChecked());
    EXPECT_FALSE(none->isEnabled());  // no handler: disabled
    EXPECT_TRUE(view->isEnabled());   // a handler without update handler: enabled
    // The actions keep their old state until the update is asked for again; changing the flag
    // alone does nothing to them.
    f.doc->m_bAllow = FALSE;
    f.app.OnIdle(0);  // the idle update asks again
    EXPECT_FALSE(doc->isEnabled());
    EXPECT_FALSE(doc->isChecked());
    CCmdUI ui;
    ui.m_nID = ID_NOBODY;
    // With automatic disabling off, the same id that was greyed in the menu above stays enabled
    // although nobody handles it.
    f.frame->m_bAutoMenuEnable = FALSE;
    ui.DoUpdate(f.frame, f.frame->m_bAutoMenuEnable);
    EXPECT_TRUE(ui.m_bEnabled);
}

TEST(CommandRoute, PostedCommandArrivesAfterTheHandlerReturns)
{
    Fixture f;
    // A sent command runs its handler before the call returns, so both of the view's entries are
    // there while the posted one is still queued.
    f.frame->SendMessage(WM_COMMAND, ID_VIEW_CMD);
    EXPECT_EQ(g_log, std::vector<CString>({u"view", u"view returns"}));
    // The queued command needs the event loop to run before it is delivered.
    PumpEvents(20);
    EXPECT_EQ(g_log, std::vector<CString>({u"view", u"view returns", u"posted"}));
}

TEST(CommandRoute, PostedMessageToAGoneWindowIsDropped)
{
    // On the heap, so that it can be deleted while its message is still waiting in the queue.
    auto* w = new LogWnd;
    ASSERT_TRUE(w->CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    HWND h = w->GetSafeHwnd();
    EXPECT_TRUE(::PostMessage(h, WM_TIMER, 7));
    delete w;
    PumpEvents(10);  // nothing to crash on
    // The same call that succeeded above now fails, because the handle no longer names a window.
    EXPECT_FALSE(::PostMessage(h, WM_TIMER, 7));
}

TEST(CommandRoute, ShortcutsGoFromTheFocusWindowUpToTheFrame)
{
    Fixture f;
    f.frame->AddAccelerator(VK_F11, TRUE, TRUE, FALSE, ID_DOC_CMD);
    CInputRecord r;
    r.message = WM_KEYDOWN;
    r.nChar = VK_F11;
    // The record carries only the key itself, so the modifiers have to be set separately for the
    // shortcut to match.
    AfxSetKeyState(VK_CONTROL, TRUE);
    AfxSetKeyState(VK_SHIFT, TRUE);
    f.view->DispatchInput(r);
    EXPECT_EQ(g_log, std::vector<CString>({u"doc"}));
    f.doc->m_bAllow = FALSE;  // a disabled command does not run from its key
    // The command's update handler now disables it, so the second identical key press leaves the
    // log at one entry.
    f.view->DispatchInput(r);
    EXPECT_EQ(g_log.size(), 1u);
    // The key state outlives the fixture; left down, it would change how later tests read their
    // keys.
    AfxSetKeyState(VK_CONTROL, FALSE);
    AfxSetKeyState(VK_SHIFT, FALSE);
}

// Plain, registered messages and notifications reach their table entries.
class MsgWnd : public CWnd {
public:
    // A registered number is known only at run time, so the message map refers to this variable
    // instead of a constant.
    static UINT s_reg;
    LRESULT OnUser(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
    // Stores the sum of both parameters, so 1 and 2 leave 3, and a lost parameter would show. The
    // 5 is returned to the sender.
    LRESULT OnReg(WPARAM w, LPARAM l)
    {
        got.push_back(static_cast<int>(w + l));
        return 5;
    }
    // A click handler gets no arguments, so a fixed -1 marks the call; the other entries are
    // positive.
    void OnClick() { got.push_back(-1); }
    // The answer travels through r, not through a return value: the 9 written there becomes the
    // result of SendMessage.
    void OnNotifyCode(NMHDR* p, LRESULT* r)
    {
        got.push_back(static_cast<int>(p->code));
        *r = 9;
    }
    std::vector<int> got;
    DECLARE_MESSAGE_MAP()
};
UINT MsgWnd::s_reg = RegisterWindowMessage(u"QV Test Message");
BEGIN_MESSAGE_MAP(MsgWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &MsgWnd::OnUser)
    ON_REGISTERED_MESSAGE(MsgWnd::s_reg, &MsgWnd::OnReg)
    ON_BN_CLICKED(77, &MsgWnd::OnClick)
    ON_NOTIFY(12, 78, &MsgWnd::OnNotifyCode)
END_MESSAGE_MAP()

TEST(Messages, TableEntriesAndRegisteredNames)
{
    // Message names, like clipboard format names, are compared without regard to case.
    EXPECT_EQ(RegisterWindowMessage(u"qv test message"), MsgWnd::s_reg);
    EXPECT_GE(MsgWnd::s_reg, 0xC000u);
    EXPECT_NE(RegisterWindowMessage(u"Another"), MsgWnd::s_reg);
    MsgWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(w.SendMessage(WM_USER + 1, 21), 42);
    EXPECT_EQ(w.SendMessage(MsgWnd::s_reg, 1, 2), 5);
    CWnd button;
    ASSERT_TRUE(button.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &w, 77));
    // The low word carries the control id and the high word the notification code; the entry for
    // 77 needs both to match.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    NMHDR nm;
    // ON_NOTIFY names code 12 first and id 78 second; both are matched against this header.
    nm.idFrom = 78;
    nm.code = 12;
    EXPECT_EQ(w.SendMessage(WM_NOTIFY, 78, reinterpret_cast<LPARAM>(&nm)), 9);
    // OnUser records nothing, so four messages leave three entries, in the order they were sent: 1
    // + 2, the click and the code.
    EXPECT_EQ(w.got, std::vector<int>({3, -1, 12}));
}

TEST(Messages, BroadcastReachesTopLevelWindowsAndSubscribers)
{
    const UINT msg = RegisterWindowMessage(u"QV Broadcast");
    MsgWnd a;
    ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    std::vector<LPARAM> seen;
    // The callback holds seen by reference, so it has to be unsubscribed before seen goes out of
    // scope.
    const UINT_PTR sub = AfxSubscribeMessage(msg, [&](UINT, WPARAM, LPARAM l) { seen.push_back(l); });
    MsgWnd::s_reg = msg;  // the table reads the variable when the message arrives
    ::SendMessage(HWND_BROADCAST, msg, 1, 10);
    // The window stores w + l, 1 + 10, while the subscriber keeps l alone; the two numbers show
    // that each was reached by its own way.
    EXPECT_EQ(a.got, std::vector<int>({11}));
    EXPECT_EQ(seen, std::vector<LPARAM>({10}));
    AfxUnsubscribeMessage(sub);
    ::SendMessage(HWND_BROADCAST, msg, 1, 20);
    // Still one entry after the second broadcast, so the 20 did not reach the ended subscription.
    EXPECT_EQ(seen.size(), 1u);
    // The variable is shared by every MsgWnd, so the usual number is put back; registering a known
    // name again returns the same number.
    MsgWnd::s_reg = RegisterWindowMessage(u"QV Test Message");
}

}  // namespace
