// The settings of the print server and the data-server connection: the two dialogs, start-up,
// start and stop, the listening address, and a data server's answer shown on the user-interface
// thread.
#include "../support/event_pump.h"
#include "../support/free_port.h"
#include "frame.h"
#include "netdialogs.h"
#include "netmessage.h"
#include "nettest_support.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "programfolders.h"
#include "registry.h"
#include "uiscript.h"
#include "winapp.h"
#include "wnd_p.h"
#include "zelclientthread.h"
#include "zelnetowner.h"
#include "zelserverthread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <sstream>
#include <thread>

namespace {

// A script for the modal steps of one test: a step nobody expected fails the test.
class TestScript : public CUiScript {
public:
    // ADD_FAILURE records the failure and returns, so the test goes on after an unexpected step
    // and can report later mismatches too.
    TestScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    // Runs when the script leaves its scope: a queued answer whose dialog or message box never
    // came up fails here. The script therefore has to live until the command under test has
    // returned.
    ~TestScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

// Gives null in two cases: no control has the id, or its widget is not of class W, since
// qobject_cast turns a mismatch or a null widget into null.
template <class W>
W* Item(CDialog& d, UINT id)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(id));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

// Empties the field through key events and then types, so the text takes the same route through
// the edit as a user's typing. The ASSERT needs a void function and leaves just this helper; the
// calling lambda carries on.
void Retype(CDialog& d, UINT id, const std::string& text)
{
    QLineEdit* e = Item<QLineEdit>(d, id);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromStdString(text));
}

void ClickOk(CDialog& d)
{
    QTest::mouseClick(Item<QPushButton>(d, IDOK), Qt::LeftButton);
}

// The listening sockets on the address and port (ss -ltn).
int ListeningCount(const std::string& strAddress, int nPort)
{
    const std::string want = strAddress + ":" + std::to_string(nPort);
    int n = 0;
    // Errors of ss are discarded: where it cannot run, no line is read and the count stays 0.
    if (FILE* p = ::popen("ss -ltnH 2>/dev/null", "r")) {
        char line[512];
        // The -H option drops the heading, so a line stands for a socket. The first four columns
        // are state, receive queue, send queue and local address with port.
        while (std::fgets(line, sizeof(line), p)) {
            std::istringstream in(line);
            std::string state, recvq, sendq, local;
            in >> state >> recvq >> sendq >> local;
            n += local == want ? 1 : 0;
        }
        ::pclose(p);
    }
    return n;
}

// The exit status of the python client asking for the task list (0: answered).
int AskTaskList(int nPort)
{
    const std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py' tasklist " +
                                std::to_string(nPort) + " >/dev/null 2>&1";
    // Waits until the client has ended. Its output is thrown away, so the exit status is the whole
    // answer.
    const int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which the caller's comparison with 0 counts as
    // not served.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test its own settings folder, profile names and data root. GoogleTest builds a new
// fixture object for each test, so a test starts with nothing stored and sees no value from the
// one before.
class ServerSettingsTest : public ::testing::Test {
protected:
    // The application object comes first because Qt widgets cannot be created without one. The
    // settings root and profile names must be set before a test reads or writes through m_store.
    void SetUp() override
    {
        ui::EnsureApplication();
        SetSettingsRoot(CString::FromUtf8(m_settings.path()));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"Quorvantis");
        SetDataRoot(CString::FromUtf8(m_settings / "data"));
    }
    // These are settings of the whole process, so they are cleared here, before the member
    // m_settings and its path are destroyed.
    void TearDown() override
    {
        SetSettingsRoot(CString());
        SetProfileRegistryKey(CString());
        SetProfileAppName(CString());
        SetDataRoot(CString());
    }
    // The default of -1 lets a test tell "nothing stored" from a stored 0, since the ports and
    // flags used here are not negative.
    int GetInt(LPCTSTR key, int nDefault = -1) { return m_store.GetProfileInt(ProfileKeys::Setting, key, nDefault); }
    void SetInt(LPCTSTR key, int nValue) { m_store.WriteProfileInt(ProfileKeys::Setting, key, nValue); }
    void SetText(LPCTSTR key, LPCTSTR value) { m_store.WriteProfileString(ProfileKeys::Setting, key, value); }

    ScopedTestLog m_log;
    TempFolder m_settings;
    CProfileStore m_store;
};

// A first pass with an empty store must show port 5267 and a clear box; a second must show the
// stored 6123 and a ticked box. Both then type another port, start, and look at the socket, the
// store and the commands.
TEST_F(ServerSettingsTest, PortDialogShowsTheStoredValuesAndTheStartStoresThem)
{
    struct Case {
        int nStoredPort, nStoredAuto;  // -1: nothing stored
        const char* pszShownPort;
        bool bShownChecked;
    };
    // The empty case has to come first, because a successful start stores a port and a flag that
    // the next pass would find.
    for (const Case& c : {Case{-1, -1, "5267", false}, Case{6123, 1, "6123", true}}) {
        if (c.nStoredPort >= 0) {
            SetInt(NetKeys::ServerPort, c.nStoredPort);
            SetInt(NetKeys::AutoStart, c.nStoredAuto);
        }
        // The server is started on a free port and not on the one shown, so the test does not
        // depend on 5267 or 6123 being available.
        const int nPort = FreePort();
        CPrintServerLink link;
        TestScript script;
        // Queued before the command runs: the lambda is called while the dialog is up inside
        // RunOpenPrintServerCommand. It may capture by reference because that happens within this
        // pass of the loop.
        script.RunDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString(u"Quorvantis Server"));
            EXPECT_EQ(Item<QLineEdit>(d, IDC_SERVER_PORT)->text().toStdString(), c.pszShownPort);
            EXPECT_EQ(Item<QCheckBox>(d, IDC_SERVER_AUTOSTART)->isChecked(), c.bShownChecked);
            Retype(d, IDC_SERVER_PORT, std::to_string(nPort));
            // The box is set to the opposite of what it showed, so a start that left the old flag
            // in the store would be noticed: shown clear must store 1, shown ticked must store 0.
            Item<QCheckBox>(d, IDC_SERVER_AUTOSTART)->setChecked(!c.bShownChecked);
            ClickOk(d);
        });
        ASSERT_TRUE(RunOpenPrintServerCommand(link));
        EXPECT_TRUE(link.HasPrintServer());
        EXPECT_EQ(ListeningCount("127.0.0.1", nPort), 1);
        EXPECT_EQ(GetInt(NetKeys::ServerPort), nPort);
        EXPECT_EQ(GetInt(NetKeys::AutoStart), c.bShownChecked ? 0 : 1);
        EXPECT_FALSE(link.IsCommandEnabled(ID_OPEN_PRINT_SERVER));
        EXPECT_TRUE(link.IsCommandEnabled(ID_CLOSE_PRINT_SERVER));
        // Command 73 with a server only stops it.
        EXPECT_TRUE(RunTogglePrintServerCommand(link));
        EXPECT_FALSE(link.HasPrintServer());
        EXPECT_EQ(ListeningCount("127.0.0.1", nPort), 0);
    }
}

TEST_F(ServerSettingsTest, CancelledPortDialogStartsNothing)
{
    CPrintServerLink link;
    TestScript script;
    // With no server the toggle command opens the port dialog, and Cancel makes the command return
    // false. The port still reads -1, so showing the proposed 5267 did not store it.
    script.RunDialog([](CDialog& d) { QTest::mouseClick(Item<QPushButton>(d, IDCANCEL), Qt::LeftButton); });
    EXPECT_FALSE(RunTogglePrintServerCommand(link));
    EXPECT_FALSE(link.HasPrintServer());
    EXPECT_EQ(GetInt(NetKeys::ServerPort), -1);
}

TEST_F(ServerSettingsTest, DataServerDialogStoresItsValuesOnlyAfterAConnection)
{
    // The server needs an owner to report to, but this test is about the connection alone, so the
    // callbacks do nothing.
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override {}
        void RemoveClient(SOCKET) override {}
        void DispatchNetMessage(SOCKET, CNetMessage*) override {}
    } owner;
    // Declared after owner and so destroyed before it; the owner pointer given to the server stays
    // valid for the server's whole life.
    CZelServerThread server;
    // Port 0 asks the system for an unused port; GetPort() then tells which one it was.
    ASSERT_TRUE(server.StartServer(&owner, 0));
    for (const bool bReachable : {false, true}) {
        const int nPort = bReachable ? server.GetPort() : FreePort();
        CPrintServerLink link;
        TestScript script;
        script.RunDialog([&](CDialog& d) {
            // The cast is unchecked and relies on the connect command showing a CDbServerDlg and
            // no other dialog.
            auto& dlg = static_cast<CDbServerDlg&>(d);
            DWORD dwShown = 0;
            // The result is the number of filled fields, so 4 means a complete address. The first
            // octet sits in the high byte: 0x7F000001 is 127.0.0.1.
            EXPECT_EQ(dlg.m_addressCtrl.GetAddress(dwShown), 4);
            EXPECT_EQ(dwShown, 0x7F000001u);
            EXPECT_EQ(Item<QLineEdit>(d, IDC_SERVER_PORT)->text(), u"5277");
            EXPECT_FALSE(Item<QCheckBox>(d, IDC_SERVER_AUTOSTART)->isChecked());
            Retype(d, IDC_SERVER_PORT, std::to_string(nPort));
            ClickOk(d);
        });
        EXPECT_EQ(RunConnectToServerCommand(link), bReachable);
        BYTE bytes[4] = {};
        if (!bReachable) {
            // After a failed connection there is no client object left behind, and neither the
            // address nor the port has an entry in the store.
            EXPECT_EQ(link.GetDataClient(), nullptr);
            EXPECT_FALSE(m_store.GetProfileBinary(ProfileKeys::Setting, NetKeys::DbServerIP, bytes));
            EXPECT_FALSE(m_store.GetProfileBinary(ProfileKeys::Setting, NetKeys::DbServerPort, bytes));
            continue;
        }
        ASSERT_NE(link.GetDataClient(), nullptr);
        EXPECT_TRUE(link.GetDataClient()->IsConnected());
        ASSERT_TRUE(m_store.GetProfileBinary(ProfileKeys::Setting, NetKeys::DbServerIP, bytes));
        // The value is stored as the raw bytes of a little-endian DWORD, lowest byte first:
        // 0x7F000001 becomes 01 00 00 7F. The integer read below gives the same number back.
        const BYTE loopback[4] = {0x01, 0x00, 0x00, 0x7F};
        EXPECT_EQ(std::memcmp(bytes, loopback, 4), 0);
        EXPECT_EQ(GetInt(NetKeys::DbServerIP), 0x7F000001);
        EXPECT_EQ(GetInt(NetKeys::DbServerPort), nPort);
    }
}

TEST_F(ServerSettingsTest, DataServerDialogShowsStoredValuesAndFormatsTheAddress)
{
    const DWORD dwAddress = 0xC0A80A05;  // 192.168.10.5
    const DWORD dwPort = 7001;
    // Both values go in as four-byte binary entries, the form in which the connect command's own
    // values are read back in the test above.
    m_store.WriteProfileBinary(ProfileKeys::Setting, NetKeys::DbServerIP, &dwAddress);
    m_store.WriteProfileBinary(ProfileKeys::Setting, NetKeys::DbServerPort, &dwPort);
    CDbServerDlg dlg;
    TestScript script;
    script.RunDialog([](CDialog& d) {
        auto& shown = static_cast<CDbServerDlg&>(d);
        BYTE b[4] = {};
        // This overload hands out the octets from first to last, so 0xC0A80A05 must come apart as
        // C0, A8, 0A, 05, which is 192, 168, 10, 5.
        EXPECT_EQ(shown.m_addressCtrl.GetAddress(b[0], b[1], b[2], b[3]), 4);
        EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 10, 5}));
        EXPECT_EQ(Item<QLineEdit>(d, IDC_SERVER_PORT)->text(), u"7001");
        shown.m_addressCtrl.SetAddress(10, 0, 0, 254);
        ClickOk(d);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strAddress, CString(u"10.0.0.254"));
    EXPECT_EQ(dlg.m_dwAddress, 0x0A0000FEu);
    EXPECT_EQ(dlg.m_nPort, 7001u);
    // The dialog itself stores nothing.
    EXPECT_EQ(GetInt(NetKeys::DbServerIP), int(dwAddress));
    for (const auto& [dw, text] : {std::pair{0x7F000001u, u"127.0.0.1"}, std::pair{0u, u"0.0.0.0"},
                                   std::pair{0xFFFFFFFFu, u"255.255.255.255"}, std::pair{0x01020304u, u"1.2.3.4"}})
        EXPECT_EQ(CDbServerDlg::FormatAddress(dw), CString(text));
}

TEST_F(ServerSettingsTest, AutoStartListensOnTheStoredPortOrOn5267)
{
    const int nStored = FreePort();
    struct Case {
        int nAutoStart;  // -1: nothing stored
        int nStoredPort;  // 0: nothing stored
        int nListening;  // 0: no server
    };
    // The flag is not cleared between cases, so the one with nothing stored must be first. The
    // others are: switched off despite a stored port, on with a stored port, and on without one,
    // which falls back to 5267.
    for (const Case& c : {Case{-1, 0, 0}, Case{0, nStored, 0}, Case{1, nStored, nStored}, Case{1, 0, 5267}}) {
        if (c.nAutoStart >= 0)
            SetInt(NetKeys::AutoStart, c.nAutoStart);
        // A null text removes the entry, so a case without a port finds none and the later check
        // can expect -1.
        SetText(NetKeys::ServerPort, nullptr);
        if (c.nStoredPort)
            SetInt(NetKeys::ServerPort, c.nStoredPort);
        // The default port is fixed, so another program may hold it, on the loopback address or on
        // all addresses. The skip ends the whole test, including the dialog check after the loop.
        if (c.nListening == 5267 && ListeningCount("127.0.0.1", 5267) + ListeningCount("0.0.0.0", 5267) != 0)
            GTEST_SKIP() << "port 5267 is taken on this machine";
        CPrintServerLink link;
        // The result says whether a server runs, so it is false both when the flag is missing and
        // when it is 0.
        EXPECT_EQ(link.StartAtStartup(), c.nListening != 0);
        EXPECT_EQ(link.HasPrintServer(), c.nListening != 0);
        if (c.nListening) {
            EXPECT_EQ(ListeningCount("127.0.0.1", c.nListening), 1);
            // Once more: still the one socket.
            EXPECT_TRUE(link.StartAtStartup());
            EXPECT_EQ(ListeningCount("127.0.0.1", c.nListening), 1);
        }
        // Start-up logs nothing and stores nothing.
        EXPECT_EQ(GetInt(NetKeys::ServerPort), c.nStoredPort ? c.nStoredPort : -1);
    }
    // The port dialog proposes the port the server started on.
    TestScript script;
    // The last case removed the stored port, so 5267 shown here is the dialog's own default and
    // agrees with the port start-up fell back to.
    script.RunDialog([](CDialog& d) {
        EXPECT_EQ(Item<QLineEdit>(d, IDC_SERVER_PORT)->text(), u"5267");
        QTest::mouseClick(Item<QPushButton>(d, IDCANCEL), Qt::LeftButton);
    });
    CServerPortDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The log covers all the passes above. A start through OpenPrintServer does write a "Server
    // started" line, as the busy port test shows.
    EXPECT_EQ(m_log.Text().find("Server started"), std::string::npos);
}

TEST_F(ServerSettingsTest, StartingTwiceKeepsOneSocketAndThePort)
{
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override {}
        void RemoveClient(SOCKET) override {}
        void DispatchNetMessage(SOCKET, CNetMessage*) override {}
    } owner;
    const int nFirst = FreePort();
    CZelServerThread server;
    ASSERT_TRUE(server.StartServer(&owner, nFirst));
    const int nOther = FreePort();
    // A start while running reports success but ignores the new port: the server stays on nFirst
    // and nothing opens on nOther.
    EXPECT_TRUE(server.StartServer(&owner, nOther));
    EXPECT_EQ(server.GetPort(), nFirst);
    EXPECT_EQ(ListeningCount("127.0.0.1", nFirst), 1);
    EXPECT_EQ(ListeningCount("127.0.0.1", nOther), 0);
    EXPECT_TRUE(server.StopServer());
    EXPECT_FALSE(server.IsServerRunning());
    EXPECT_EQ(ListeningCount("127.0.0.1", nFirst), 0);
}

TEST_F(ServerSettingsTest, BusyPortLeavesTheSettingsAndNoServer)
{
    SetInt(NetKeys::ServerPort, 1111);
    SetInt(NetKeys::AutoStart, 0);
    // Holds a port for the length of the test, so that the start below finds it in use.
    CZelServerThread blocker;
    ASSERT_TRUE(blocker.Start(0));
    const int nBusy = blocker.GetPort();
    CPrintServerLink link;
    // Port and flag both differ from the stored 1111 and 0, so a write made before the start had
    // succeeded would show in the checks below.
    EXPECT_FALSE(link.OpenPrintServer(nBusy, 1));
    EXPECT_FALSE(link.HasPrintServer());
    EXPECT_TRUE(link.IsCommandEnabled(ID_OPEN_PRINT_SERVER));
    EXPECT_FALSE(link.IsCommandEnabled(ID_CLOSE_PRINT_SERVER));
    EXPECT_EQ(GetInt(NetKeys::ServerPort), 1111);
    EXPECT_EQ(GetInt(NetKeys::AutoStart), 0);
    EXPECT_NE(m_log.Text().find("Failing: Server starts failed.Port[-" + std::to_string(nBusy) + "-]."),
              std::string::npos);

    // A start replaces a running server.
    const int nFirst = FreePort();
    // Flag 0 here and 1 in the next start, so the final check of the store proves that the second
    // start wrote its own values.
    ASSERT_TRUE(link.OpenPrintServer(nFirst, 0));
    const int nSecond = FreePort();
    ASSERT_TRUE(link.OpenPrintServer(nSecond, 1));
    EXPECT_EQ(ListeningCount("127.0.0.1", nFirst), 0);
    EXPECT_EQ(ListeningCount("127.0.0.1", nSecond), 1);
    EXPECT_EQ(GetInt(NetKeys::ServerPort), nSecond);
    EXPECT_EQ(GetInt(NetKeys::AutoStart), 1);
    EXPECT_NE(m_log.Text().find("Succeed: Server started.Port[-" + std::to_string(nSecond) + "-]."),
              std::string::npos);
    // Returns 1 when it stopped a server and 0 when there was none, so a second stop is harmless.
    EXPECT_EQ(link.StopPrintServer(), 1);
    EXPECT_EQ(link.StopPrintServer(), 0);
}

// The port dialog's OK with a port that cannot serve: the user is told why, nothing listens and
// the settings stay.
TEST_F(ServerSettingsTest, PortThatCannotServeIsToldToTheUser)
{
    SetInt(NetKeys::ServerPort, 1111);
    SetInt(NetKeys::AutoStart, 0);
    CZelServerThread blocker;
    ASSERT_TRUE(blocker.Start(0));
    const int nBusy = blocker.GetPort();
    struct Case {
        int nPort;
        const char* pszTold;
    };
    // The busy port is a valid number and fails only when the server tries to listen. 0 and 70000
    // lie outside 1 to 65535 and get a message of their own.
    for (const Case& c : {Case{nBusy, "cannot start on port "}, Case{0, "0 is not a port"},
                          Case{70000, "70000 is not a port"}}) {
        CPrintServerLink link;
        {
            // The inner scope ends the script before the state is checked, so an unused answer is
            // reported in the pass it belongs to.
            TestScript script;
            script.RunDialog([&](CDialog& d) {
                Retype(d, IDC_SERVER_PORT, std::to_string(c.nPort));
                // Ticked on purpose: the stored flag is 0, so settings saved in spite of the
                // failure would turn it into 1.
                Item<QCheckBox>(d, IDC_SERVER_AUTOSTART)->setChecked(true);
                ClickOk(d);
            });
            script.AnswerMessageBox(IDOK);
            EXPECT_FALSE(RunOpenPrintServerCommand(link)) << c.nPort;
            // An ASSERT, because the next line reads m_messages[0], which does not exist when no
            // box was shown.
            ASSERT_EQ(script.m_messages.size(), 1u) << c.nPort;
            EXPECT_NE(script.m_messages[0].ToUtf8().find(c.pszTold), std::string::npos) << script.m_messages[0].ToUtf8();
        }
        EXPECT_FALSE(link.HasPrintServer());
        EXPECT_EQ(GetInt(NetKeys::ServerPort), 1111);
        EXPECT_EQ(GetInt(NetKeys::AutoStart), 0);
    }
}

TEST_F(ServerSettingsTest, BindAddressAndAllowListDecideWhoIsServed)
{
    struct Case {
        const char16_t* pszBind;  // nullptr: not stored
        const char16_t* pszAllow;
        const char* pszListening;
        bool bServed;
    };
    const Case cases[] = {
        {nullptr, nullptr, "127.0.0.1", true},
        {u"0.0.0.0", u"10.0.0.0/8", "0.0.0.0", false},
        {u"0.0.0.0", u"10.1.1.1; 127.0.0.1", "0.0.0.0", true},
    };
    for (const Case& c : cases) {
        SetText(NetKeys::ServerBind, c.pszBind);
        SetText(NetKeys::ServerAllow, c.pszAllow);
        const int nPort = FreePort();
        CPrintServerLink link;
        ASSERT_TRUE(link.OpenPrintServer(nPort, 0));
        // Checked in the refused case too: the socket does listen there, so the refusal comes from
        // the allow list and not from a server that failed to start.
        EXPECT_EQ(ListeningCount(c.pszListening, nPort), 1) << c.pszListening;
        EXPECT_EQ(AskTaskList(nPort) == 0, c.bServed) << c.pszListening;
    }
}

TEST_F(ServerSettingsTest, DataServerAnswerIsShownOnTheUserInterfaceThreadWithoutWaiting)
{
    // The line goes to the main window's message pane.
    CWinApp app;
    CFrameWnd main;
    app.m_pMainWnd = &main;
    // Declared after main, so it is destroyed first and clears the pointer while the window still
    // exists; app does not keep the address of a dead window.
    struct NoMain {
        CWinApp& app;
        ~NoMain() { app.m_pMainWnd = nullptr; }
    } noMain{app};
    // Declared before link, which holds a pointer to it, and therefore destroyed after it.
    CUiPrintServerHost host;
    CPrintServerLink link(&host);
    TestScript script;
    // Sends the same answer nTimes from a thread of its own. The message lives on that thread's
    // stack and is gone after the join, so DispatchNetMessage must take what it needs during the
    // call.
    const auto answer = [&link](const char16_t* pszResult, int nTimes) {
        std::thread network([&link, pszResult, nTimes] {
            CNetMessage m;
            m.m_nKind = CNetMessage::kindCommand;
            m.m_command.m_nKind = 6;
            m.m_command.m_strText = u"Database command out.";
            m.m_command.m_dbResult.m_strText = pszResult;
            for (int i = 0; i < nTimes; ++i)
                link.DispatchNetMessage(9, &m);
        });
        // The network thread is done before the user-interface thread ran anything.
        network.join();
    };
    answer(u"Return Result", 3);
    // Still empty although the thread has finished: dispatching returned without waiting for the
    // user-interface thread, and the line appears only once events are pumped.
    EXPECT_EQ(host.GetAnswerLine().GetShownLine(), CString());
    qv_test::PumpEventsUntil([&] { return !host.GetAnswerLine().GetShownLine().IsEmpty(); }, 5000);
    // One line for the three, never a box.
    EXPECT_EQ(host.GetAnswerLine().GetShownLine(), CString(u"Return Result (3 messages)"));
    EXPECT_EQ(main.GetMessageText(), CString(u"Return Result (3 messages)"));
    // A later answer has a line of its own.
    answer(u"Second Result", 1);
    // Waits for the new text itself, because the line still holds the first answer and a test for
    // "not empty" would be true at once.
    qv_test::PumpEventsUntil([&] { return host.GetAnswerLine().GetShownLine() == u"Second Result"; }, 5000);
    EXPECT_EQ(host.GetAnswerLine().GetShownLine(), CString(u"Second Result"));
    EXPECT_EQ(main.GetMessageText(), CString(u"Second Result"));
    EXPECT_TRUE(script.m_messages.empty());
}

}  // namespace
