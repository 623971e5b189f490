// The processor's print server as a peer sees it (a python client written from the frame
// layout), the checks of received print requests, and the print-request worker.
#include "netmessage.h"
#include "nettest_support.h"
#include "printrequestworker.h"
#include "printserverlink.h"
#include "programfolders.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "registry.h"
#include "zelserverthread.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The status stays -1 when the client could not be started or was ended by a signal, so it cannot
// be taken for an exit code.
struct ClientRun {
    int nStatus = -1;
    std::string output;
};

// Runs the python client with the arguments; its exit status and what it printed.
ClientRun RunClient(const std::vector<std::string>& args)
{
    std::string command = std::string("python3 '") + QV_SOURCE_DIR + "/tests/net/print_client.py'";
    for (const std::string& a : args) {
        // Each argument goes to the shell in single quotes. A quote inside ends the quoted part,
        // adds an escaped quote and opens a new part: it's becomes 'it'\''s'.
        std::string quoted;
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " '" + quoted + "'";
    }
    // The error output joins the normal output, so a python traceback appears in the message of a
    // failed check.
    command += " 2>&1";
    ClientRun run;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        // Everything is read before pclose waits for the client; otherwise a client with much to
        // print could stand at a full pipe and not end.
        while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
            run.output.append(buf, n);
        const int status = ::pclose(p);
        run.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// What the program would do with the network object's calls.
class RecordingHost : public CPrintServerHost {
public:
    // Read without the mutex, so a test may change m_templates only while no request is on its
    // way.
    std::vector<CString> GetOpenTemplatePaths() override { return m_templates; }
    void ProcessPrintRequest(const CPrintItem& item) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Item and thread are added under one lock, so the same index in both lists belongs to the
        // same request.
        m_items.push_back(item);
        m_itemThreads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    void ShowServerText(const CString& strText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(strText);
        m_changed.notify_all();
    }
    bool WaitForItems(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_items.size() >= n; });
    }
    std::vector<CPrintItem> Items()
    {
        // Returns a copy, so the caller can look through it while further requests are being
        // recorded.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items;
    }

    std::vector<CString> m_templates;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CPrintItem> m_items;
    std::vector<std::thread::id> m_itemThreads;
    std::vector<CString> m_texts;
};

// The network object with its owner calls recorded on the way through.
class RecordingLink : public CPrintServerLink {
public:
    // One entry for each message on its way into the link. A note is kept as kind 0; a test can
    // add entries of its own with a kind no message has.
    struct Dispatch {
        int nKind;
        CString strText;
        bool bLockHeld;
    };
    using CPrintServerLink::CPrintServerLink;

    void RemoveClient(SOCKET nClientId) override
    {
        // The link removes the client first and the count goes up afterwards, so a test woken by
        // WaitForRemoved finds the id already gone.
        CPrintServerLink::RemoveClient(nClientId);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nRemoved;
        m_changed.notify_all();
    }
    void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override
    {
        // The shared pointer keeps the server alive while its lock is asked for its owner. With no
        // server open the lock counts as not held.
        const std::shared_ptr<CZelServerThread> pServer = GetPrintServer();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const bool bNote = pMessage->m_nKind == CNetMessage::kindNote;
            m_dispatches.push_back({bNote ? 0 : pMessage->m_command.m_nKind,
                                    bNote ? pMessage->m_note.m_strText : pMessage->m_command.m_strText,
                                    pServer && pServer->GetLock().GetOwnerThreadId() == CRecursiveLock::CurrentThreadId()});
        }
        // Called for each message, after it is recorded and before the link handles it, with
        // m_mutex free. The hook may therefore lock m_mutex, send something ahead of the reply or
        // hold the thread. One meant to act once needs a guard of its own.
        if (m_onDispatch)
            m_onDispatch();
        CPrintServerLink::DispatchNetMessage(nClientId, pMessage);
    }
    bool WaitForRemoved(int n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_nRemoved >= n; });
    }
    // Gives the port really in use, also when the server was opened with port 0; 0 means that no
    // server is open.
    int Port() const { return GetPrintServer() ? GetPrintServer()->GetPort() : 0; }

    // Runs on the thread that dispatches and is read there without a lock, so it is set before the
    // server opens.
    std::function<void()> m_onDispatch;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Dispatch> m_dispatches;
    int m_nRemoved = 0;
};

class PrintServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings root, key and name must be in place before the roots are written below, or
        // the value would go to other settings than this test's own.
        SetSettingsRoot(CString::FromUtf8(m_settings.path()));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"Quorvantis");
        SetDataRoot(CString::FromUtf8(m_settings / "data"));
        // The temporary folder's path is resolved first, because accepted requests come back with
        // resolved paths and are compared as text. The root is a subfolder, which leaves room
        // beside it for paths that must be refused.
        m_root = fs::weakly_canonical(m_files.path()).string() + "/root";
        fs::create_directories(m_root);
        CProfileStore().WriteProfileString(ProfileKeys::Setting, NetKeys::RequestRoots, CString::FromUtf8(m_root));
    }
    void TearDown() override
    {
        // These settings are shared by the whole process; emptying them keeps the next test from
        // using folders that are about to go.
        SetSettingsRoot(CString());
        SetProfileRegistryKey(CString());
        SetProfileAppName(CString());
        SetDataRoot(CString());
    }
    std::string Under(const std::string& name) const { return m_root + "/" + name; }

    ScopedTestLog m_log;
    TempFolder m_settings;
    TempFolder m_files;
    std::string m_root;
};

TEST_F(PrintServerLinkTest, TaskListReplyHasTheExactBytesOfTheOpenTemplates)
{
    // The lists cover plain names, a name outside ASCII, a name of over 300 characters and no name
    // at all.
    const std::vector<std::vector<std::string>> cases = {
        {"/srv/jobs/labels.kbt", "/srv/\xe4\xb8\xad\xe6\x96\x87/cards.kbt", "/srv/" + std::string(300, 'x') + ".kbt"},
        {},
    };
    for (const auto& names : cases) {
        RecordingHost host;
        for (const std::string& n : names)
            host.m_templates.push_back(CString::FromUtf8(n));
        RecordingLink link(&host);
        ASSERT_TRUE(link.OpenPrintServer(0, 0));
        std::vector<std::string> args = {"tasklist", std::to_string(link.Port())};
        // The client is told the names too: it compares the reply it gets with them and reports
        // the result in its exit status.
        args.insert(args.end(), names.begin(), names.end());
        const ClientRun run = RunClient(args);
        EXPECT_EQ(run.nStatus, 0) << run.output;
    }
}

TEST_F(PrintServerLinkTest, TwoFramesInOneSegmentAreDispatchedInOrderUnderOneLockHold)
{
    RecordingHost host;
    RecordingLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    // While the first frame is handled, another thread asks for the server's lock: it may get
    // it only after both frames were dispatched.
    std::thread waiter;
    // Runs at both frames, but only the first starts the waiter. Assigning a new thread to one
    // still joinable would end the program.
    link.m_onDispatch = [&] {
        if (waiter.joinable())
            return;
        const std::shared_ptr<CZelServerThread> pServer = link.GetPrintServer();
        waiter = std::thread([&link, pServer] {
            // Blocks for as long as the dispatching thread holds the lock. If the lock were let go
            // between the frames, the waiter's entry could come second instead of third.
            pServer->GetLock().Lock();
            {
                std::lock_guard<std::mutex> lock(link.m_mutex);
                // Kind -1 sets this entry apart from real messages, and its false is only a
                // filler, not a reading of the lock.
                link.m_dispatches.push_back({-1, CString(u"waiter"), false});
            }
            pServer->GetLock().Unlock();
        });
        // Holds the first frame long enough for the waiter to be standing at the lock before the
        // second frame is dispatched.
        std::this_thread::sleep_for(100ms);
    };
    const ClientRun run = RunClient({"twoframes", std::to_string(link.Port())});
    EXPECT_EQ(run.nStatus, 0) << run.output;
    ASSERT_TRUE(link.WaitForRemoved(1));
    // The join comes before the checks, so the waiter's entry is certain to be in the list. It
    // also must not be done under link.m_mutex, which the waiter needs.
    waiter.join();
    std::lock_guard<std::mutex> lock(link.m_mutex);
    ASSERT_EQ(link.m_dispatches.size(), 3u);
    EXPECT_EQ(link.m_dispatches[0].nKind, 1);
    EXPECT_EQ(link.m_dispatches[0].strText, CString(u"first"));
    EXPECT_TRUE(link.m_dispatches[0].bLockHeld);
    EXPECT_EQ(link.m_dispatches[1].nKind, 0);
    // The second frame is a note, hence kind 0 and the text taken from m_note.
    EXPECT_EQ(link.m_dispatches[1].strText, CString(u"second"));
    EXPECT_TRUE(link.m_dispatches[1].bLockHeld);
    EXPECT_EQ(link.m_dispatches[2].strText, CString(u"waiter"));
}

TEST_F(PrintServerLinkTest, DatabaseResultFromAPrintClientIsRefusedAndStartsCarryTheFrameOrigin)
{
    RecordingHost host;
    CPrintServerLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    const int nPort = link.GetPrintServer()->GetPort();
    const ClientRun run = RunClient({"dbresult", std::to_string(nPort), "Return Result"});
    EXPECT_EQ(run.nStatus, 0) << run.output;
    // The same text is shown when it comes from a data server; coming from a client of the print
    // server it must not reach the host.
    EXPECT_TRUE(host.m_texts.empty());
    const std::string log = m_log.Text();
    EXPECT_NE(log.find("Failing: Database result refused.Client[-"), std::string::npos) << log;
    // The refusal is logged without the refused text, so a client cannot place words of its own in
    // the log this way.
    EXPECT_EQ(log.find("Return Result"), std::string::npos) << log;
    // The line names the port that was asked for, 0, and not the one the system picked.
    const std::size_t nStarted = log.find("Succeed: Server started.Port[-0-].");
    ASSERT_NE(nStarted, std::string::npos) << log;
    // The origin has 14 characters. Starting 14 before the line's end, it is the last thing on
    // that same line and not part of a later one.
    EXPECT_EQ(log.find("--MainFrm(398)", nStarted), log.find("\r\n", nStarted) - 14) << log;
    // A port in use: the failure line with its own origin.
    CZelServerThread blocker;
    // The blocker keeps its port until the end of the test, so opening the link's server on it has
    // to fail.
    ASSERT_TRUE(blocker.Start(0));
    const int nBusy = blocker.GetPort();
    EXPECT_FALSE(link.OpenPrintServer(nBusy, 0));
    const std::size_t nFailed = m_log.Text().find("Failing: Server starts failed.Port[-" + std::to_string(nBusy) + "-].");
    ASSERT_NE(nFailed, std::string::npos);
    EXPECT_NE(m_log.Text().find("--MainFrm(390)", nFailed), std::string::npos);
}

TEST_F(PrintServerLinkTest, PrintRequestReachesTheWorkerWithEveryField)
{
    fs::create_directories(Under("in"));
    WriteText(Under("in/orders.txt"), "a,b\n");
    RecordingHost host;
    RecordingLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    // The arguments after the port are template, data file, archive folder, error folder, split,
    // records per batch and move. The data path takes a detour through .. and the archive folder
    // ends in a slash, to show what the checks make of them.
    const ClientRun run = RunClient({"request", std::to_string(link.Port()), Under("orders.kbt"),
                                     Under("in/../in/orders.txt"), Under("done/"), Under("failed"), "1", "250", "0"});
    EXPECT_EQ(run.nStatus, 0) << run.output;
    ASSERT_TRUE(host.WaitForItems(1));
    const CPrintItem item = host.Items().at(0);
    // The template was not created, so a request is accepted by where its paths lie, not by
    // whether the template exists.
    EXPECT_EQ(item.strTemplate, CString::FromUtf8(Under("orders.kbt")));
    // The detour is gone: in/../in/orders.txt arrives as in/orders.txt.
    EXPECT_EQ(item.strDataFile, CString::FromUtf8(Under("in/orders.txt")));
    // The trailing slash of done/ is dropped as well, while the error folder sent without one
    // arrives as it was.
    EXPECT_EQ(item.strArchiveFolder, CString::FromUtf8(Under("done")));
    EXPECT_EQ(item.strErrorFolder, CString::FromUtf8(Under("failed")));
    EXPECT_EQ(item.nSplitPrint, 1);
    EXPECT_EQ(item.nRecordsPerBatch, 250);
    EXPECT_EQ(item.nMoveProcessedFile, 0);
    // The host is called on another thread than the test's own, so its work must not count on the
    // caller's thread.
    EXPECT_NE(host.m_itemThreads.at(0), std::this_thread::get_id());
}

TEST_F(PrintServerLinkTest, DataFileOutsideTheRootsIsRefusedLoggedAndNotQueued)
{
    RecordingHost host;
    RecordingLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    // The file named exists on a usual Linux system, so its place outside the root is what has to
    // get it refused, not its absence.
    const ClientRun run = RunClient({"request", std::to_string(link.Port()), Under("orders.kbt"), "/etc/passwd",
                                     "", "", "0", "1000", "1"});
    // The client ends with 0 here just as for an accepted request; the refusal shows only in the
    // log and in the empty list of items.
    EXPECT_EQ(run.nStatus, 0) << run.output;
    // The close comes after the connection's data was handled.
    ASSERT_TRUE(link.WaitForRemoved(1));
    EXPECT_TRUE(host.Items().empty());
    EXPECT_NE(m_log.Text().find("Failing: Print request refused.Data file[-/etc/passwd-] is outside the request roots."),
              std::string::npos)
        << m_log.Text();
}

TEST_F(PrintServerLinkTest, RequestChecksResolvePathsAndRefuseWhatEscapes)
{
    fs::create_directories(Under("in"));
    fs::create_directories(m_files / "outside");
    // The link lies inside the root and leads out of it. A check of the path's text alone would
    // accept link/d.txt.
    fs::create_symlink(m_files / "outside", Under("link"));
    // The name begins with the root's own, so a plain prefix test would take root-other/d.txt for
    // a path below root.
    fs::create_directories(m_root + "-other");
    // The reason needs to match only in part. The data path afterwards counts only for accepted
    // cases, as the check rewrites the request in place.
    struct Case {
        const char* pszWhat;
        std::string strTemplate, strData, strArchive;
        int nSplit, nRecords;
        const char* pszReason;  // nullptr: accepted
        std::string strDataAfter;
    };
    // The batch size counts only when splitting is asked for: 0 records pass with split 0 and are
    // refused with split 1. In the log form a value stands between [- and -], so -5 reads [--5-].
    // The data files named here do not exist, so acceptance does not depend on that.
    const Case cases[] = {
        {"inside", Under("t.kbt"), Under("in/d.txt"), Under("done"), 1, 1, nullptr, Under("in/d.txt")},
        {"backslashes", "", m_root + "\\in\\d.txt", "", 0, 1000, nullptr, Under("in/d.txt")},
        {"no split, no batch size", "", Under("in/d.txt"), "", 0, 0, nullptr, Under("in/d.txt")},
        {"dot-dot out", Under("../t.kbt"), Under("in/d.txt"), "", 0, 1000, "Template[-", ""},
        {"through a link", "", Under("link/d.txt"), "", 0, 1000, "Data file[-", ""},
        {"sibling with the root's name as prefix", "", m_root + "-other/d.txt", "", 0, 1000, "Data file[-", ""},
        {"relative", "", "in/d.txt", "", 0, 1000, "Data file[-in/d.txt-] is outside", ""},
        {"archive outside", "", Under("in/d.txt"), "/tmp", 0, 1000, "Archive folder[-/tmp-]", ""},
        {"no data file", Under("t.kbt"), "", "", 0, 1000, "Data file is empty.", ""},
        {"split by 0", "", Under("in/d.txt"), "", 1, 0, "Records per batch[-0-] is below 1.", ""},
        {"split by -5", "", Under("in/d.txt"), "", 1, -5, "Records per batch[--5-] is below 1.", ""},
    };
    // Neither a host nor an open server is needed for the checks.
    CPrintServerLink link;
    for (const Case& c : cases) {
        PrintRequest request;
        request.m_strTemplate = CString::FromUtf8(c.strTemplate);
        request.m_strDataFile = CString::FromUtf8(c.strData);
        request.m_strArchiveFolder = CString::FromUtf8(c.strArchive);
        request.m_nSplitPrint = c.nSplit;
        request.m_nRecordsPerBatch = c.nRecords;
        CString reason;
        // On acceptance the request itself holds the resolved paths: root\in\d.txt becomes
        // root/in/d.txt, and the later steps work with that form.
        const BOOL bAccepted = link.CheckPrintRequest(request, reason);
        if (!c.pszReason) {
            EXPECT_TRUE(bAccepted) << c.pszWhat << ": " << reason.ToUtf8();
            EXPECT_EQ(request.m_strDataFile, CString::FromUtf8(c.strDataAfter)) << c.pszWhat;
        } else {
            EXPECT_FALSE(bAccepted) << c.pszWhat;
            EXPECT_NE(reason.ToUtf8().find(c.pszReason), std::string::npos) << c.pszWhat << ": " << reason.ToUtf8();
        }
    }
}

TEST_F(PrintServerLinkTest, DefaultRootsAreTheTemplateAndDataFolders)
{
    // A null value takes away the roots that SetUp wrote, so the link falls back on its own.
    CProfileStore().WriteProfileString(ProfileKeys::Setting, NetKeys::RequestRoots, nullptr);
    const std::vector<CString> roots = CPrintServerLink::GetRequestRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], GetTemplateFolder());
    EXPECT_EQ(roots[1], GetDataSubFolder(u"Data"));
    PrintRequest request;
    // The file name is simply added to the folder, which therefore has to end in a separator.
    request.m_strDataFile = GetDataSubFolder(u"Data") + u"jobs.txt";
    CString reason;
    EXPECT_TRUE(CPrintServerLink().CheckPrintRequest(request, reason)) << reason.ToUtf8();
}

TEST_F(PrintServerLinkTest, OtherKindsAreIgnoredAndNothingIsSentWithoutAServer)
{
    RecordingHost host;
    CPrintServerLink link(&host);
    // Each message also carries a print request whose data file lies inside the root. If one of
    // these kinds were taken for a request, the path checks would not stop it and it would reach
    // the host.
    for (int nKind : {3, 4, 5, 7}) {
        CNetMessage message;
        message.m_nKind = CNetMessage::kindCommand;
        message.m_command.m_nKind = nKind;
        message.m_command.m_printRequest.m_strDataFile = CString::FromUtf8(Under("d.txt"));
        link.DispatchNetMessage(77, &message);
    }
    CNetMessage other;
    // The command inside is kind 2, a print request, but the message is not marked as a command.
    // The outer kind has to be looked at first.
    other.m_nKind = 2;
    other.m_command.m_nKind = 2;
    other.m_command.m_printRequest.m_strDataFile = CString::FromUtf8(Under("d.txt"));
    link.DispatchNetMessage(77, &other);
    // With no server open there is nothing to send through, and the call says so by its result.
    EXPECT_FALSE(link.SendTaskList(77));
    EXPECT_TRUE(host.Items().empty());
    EXPECT_TRUE(host.m_texts.empty());
    // A kind-6 answer is logged and handed on at once.
    CNetMessage answer;
    answer.m_nKind = CNetMessage::kindCommand;
    answer.m_command.m_nKind = 6;
    answer.m_command.m_strText = u"Database command out.";
    answer.m_command.m_dbResult.m_strText = u"Return Result";
    link.DispatchNetMessage(77, &answer);
    // Checked without a wait: the text is handed to the host within the dispatch, on the calling
    // thread.
    ASSERT_EQ(host.m_texts.size(), 1u);
    EXPECT_EQ(host.m_texts[0], CString(u"Return Result"));
    EXPECT_NE(m_log.Text().find("MSG: Database command out.[-Return Result-]."), std::string::npos);
}

TEST_F(PrintServerLinkTest, ClientIdsFollowAcceptsAndClosesAndBroadcastReachesEach)
{
    RecordingHost host;
    host.m_templates = {CString(u"/srv/a.kbt")};
    RecordingLink link(&host);
    link.AddClient(5);
    link.AddClient(9);
    // An id given twice is kept twice: the list is now 5, 9, 5. Removing 5 takes only the first of
    // them and leaves 9, 5; removing the unknown 40 changes nothing.
    link.AddClient(5);
    link.RemoveClient(5);
    link.RemoveClient(40);
    EXPECT_EQ(link.GetClientIds(), (std::vector<SOCKET>{9, 5}));
    link.RemoveClient(9);
    link.RemoveClient(5);

    // Two peers get the list once each, unasked; a stopped server keeps the ids.
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    SOCKET peers[2];
    for (SOCKET& s : peers) {
        s = posixsock::CreateStreamSocket();
        ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, link.Port(), 2000), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // A connect can succeed before the server has accepted the connection, so the test waits for
    // both ids. A broadcast sent earlier could miss a peer.
    while (link.GetClientIds().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(link.GetClientIds().size(), 2u);
    link.BroadcastTaskList();
    for (SOCKET s : peers) {
        CNetReceiver receiver;
        char buf[4096];
        BOOL bWhole = FALSE;
        // One recv may bring only part of the frame. The receiver collects the parts and reports
        // when a whole frame is there.
        while (!bWhole) {
            const long n = ::recv(s, buf, sizeof(buf), 0);
            ASSERT_GT(n, 0);
            bWhole = receiver.AppendData(buf, static_cast<std::size_t>(n));
        }
        CNetMessage* pMessage = nullptr;
        // The false result does not mean that no message was taken; the one set in pMessage is
        // used right below.
        EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
        // The message extracted belongs to the caller, and the unique_ptr deletes it.
        std::unique_ptr<CNetMessage> message(pMessage);
        EXPECT_EQ(message->m_command.m_nKind, 1);
        EXPECT_EQ(message->m_command.m_taskList.m_strProgramName, CString(u"Quorvantis"));
        EXPECT_EQ(message->m_command.m_taskList.m_arNames, host.m_templates);
    }
    const std::vector<SOCKET> ids = link.GetClientIds();
    EXPECT_EQ(link.StopPrintServer(), 1);
    // The link's list outlives the server's stop, unlike the list of CZelServerThread itself,
    // which is empty after StopServer.
    EXPECT_EQ(link.GetClientIds(), ids);
    for (SOCKET s : peers)
        posixsock::CloseSocket(s);
}

// A task list as the server writes it: asked (no names) or as the reply naming the templates.
std::string TaskListFrame(const char16_t* pszProgram, const std::vector<CString>& names)
{
    CNetMessage message;
    message.m_nKind = CNetMessage::kindCommand;
    message.m_command.m_nKind = 1;
    // Request and reply carry the same text; they differ only in the program name and the names
    // listed.
    message.m_command.m_strText = u"Get all Task List.";
    message.m_command.m_taskList.m_strProgramName = pszProgram;
    message.m_command.m_taskList.m_arNames = names;
    CNetPacket packet;
    // A fatal check cannot be used in a function that returns a value, so a failure is only noted
    // here.
    EXPECT_TRUE(message.WriteToPacket(&packet));
    // The length is passed on because a frame may hold zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
}

// What the peer sends within the time: up to its close, or count bytes when count is given.
std::string ReadFromPeer(SOCKET s, std::size_t nCount = std::string::npos)
{
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (got.size() < nCount && std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of 100 ms, so the deadline is looked at again even when the peer stays
        // silent.
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[4096];
        // No more than the missing bytes are taken; what the peer sent beyond nCount stays in the
        // socket for the next read.
        const long n = ::recv(s, buf, std::min(sizeof(buf), nCount - got.size()), 0);
        // A close and an error both end the reading. The caller gets what came so far, and its
        // comparison shows whether that was enough.
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// A client may send its request and shut its sending side at once (socat does at the end of
// its input): the server then reads the request and the end of the input in one pass, and the
// reply still comes before the close.
TEST_F(PrintServerLinkTest, AClientThatShutsItsSendingSideAfterTheRequestGetsTheReply)
{
    // One pool thread: while it is held in the first client's request, the second client's
    // request and its end both arrive, so one pass reads the two.
    CProfileStore().WriteProfileInt(ProfileKeys::Setting, u"ServerThreads", 1);
    RecordingHost host;
    host.m_templates = {CString(u"/srv/a.kbt")};
    RecordingLink link(&host);
    std::mutex mutex;
    std::condition_variable changed;
    bool bHeld = false, bGo = false;
    // Only the first dispatch is held: bHeld is set by then, so later ones pass at once. The wait
    // gives the mutex free, which lets the test set bGo, and its limit of 10 s keeps a failed test
    // from holding the thread for good.
    link.m_onDispatch = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (bHeld)
            return;
        bHeld = true;
        changed.notify_all();
        changed.wait_for(lock, 10s, [&] { return bGo; });
    };
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    SOCKET clients[2];
    for (SOCKET& s : clients) {
        s = posixsock::CreateStreamSocket();
        ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, link.Port(), 2000), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (link.GetClientIds().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // Both connections have to be accepted before the thread is held, so that only the second
    // client's data is left waiting.
    ASSERT_EQ(link.GetClientIds().size(), 2u);
    const std::string request = TaskListFrame(u"", {});
    ASSERT_EQ(posixsock::SendAll(clients[0], request.data(), request.size()), static_cast<long>(request.size()));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The second client may send only once the thread is really held; otherwise its request
        // could be read before its end arrives.
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return bHeld; }));
    }
    ASSERT_EQ(posixsock::SendAll(clients[1], request.data(), request.size()), static_cast<long>(request.size()));
    ::shutdown(clients[1], SHUT_WR);
    {
        std::lock_guard<std::mutex> lock(mutex);
        bGo = true;
    }
    changed.notify_all();
    const std::string reply = TaskListFrame(u"Quorvantis", host.m_templates);
    // This client has not closed, so the read stops at the reply's length instead of waiting for a
    // close.
    EXPECT_EQ(ReadFromPeer(clients[0], reply.size()), reply);
    // Read up to the server's close, so bytes too many would show as well as a missing reply.
    EXPECT_EQ(ReadFromPeer(clients[1]), reply);
    ASSERT_TRUE(link.WaitForRemoved(1));
    for (SOCKET s : clients)
        posixsock::CloseSocket(s);
}

// A task-list request waits for no other call of the link: it is answered while another thread
// holds the server's lock. A print request is dispatched under the lock.
TEST_F(PrintServerLinkTest, ATaskListIsAnsweredWhileTheServersLockIsHeldElsewhere)
{
    RecordingHost host;
    host.m_templates = {CString(u"/srv/a.kbt"), CString(u"/srv/b.kbt")};
    RecordingLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    const std::shared_ptr<CZelServerThread> pServer = link.GetPrintServer();
    const SOCKET s = posixsock::CreateStreamSocket();
    ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, pServer->GetPort(), 2000), 0);
    ASSERT_TRUE(WaitFor([&] { return link.GetClientIds().size() == 1; }, 10000));
    const std::string request = TaskListFrame(u"", {});
    const std::string reply = TaskListFrame(u"Quorvantis", host.m_templates);
    {
        pServer->GetLock().Lock();
        // The lock is already taken by the line above. The guard gives it back at the end of the
        // block; if it were still held, the print request below could not be dispatched under it.
        CLockGuard held(&pServer->GetLock());
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(posixsock::SendAll(s, request.data(), request.size()), static_cast<long>(request.size()));
            // The test's own thread holds the lock during this read, so a reply that needed the
            // lock would not come and the read would run into its time limit.
            EXPECT_EQ(ReadFromPeer(s, reply.size()), reply) << i;
        }
    }
    // It names no data file, so the link's checks refuse it. That does not matter here, as the
    // dispatch is recorded before the link handles it.
    CNetMessage print;
    print.m_nKind = CNetMessage::kindCommand;
    print.m_command.m_nKind = 2;
    print.m_command.m_strText = u"Print";
    CNetPacket packet;
    ASSERT_TRUE(print.WriteToPacket(&packet));
    ASSERT_EQ(posixsock::SendAll(s, packet.GetData(), packet.GetLength()), static_cast<long>(packet.GetLength()));
    ASSERT_TRUE(WaitFor(
        [&] {
            std::lock_guard<std::mutex> lock(link.m_mutex);
            // Two task-list requests and the print request make three.
            return link.m_dispatches.size() == 3;
        },
        10000));
    std::lock_guard<std::mutex> lock(link.m_mutex);
    EXPECT_FALSE(link.m_dispatches[0].bLockHeld);
    EXPECT_EQ(link.m_dispatches[2].nKind, 2);
    EXPECT_TRUE(link.m_dispatches[2].bLockHeld);
    posixsock::CloseSocket(s);
}

// A task list longer than the frame a thread keeps is sent whole every time.
TEST_F(PrintServerLinkTest, ALongTaskListIsSentWholeEachTime)
{
    RecordingHost host;
    // Each name has 136 to 138 characters, 41290 in all.
    for (int i = 0; i < 300; ++i)
        host.m_templates.push_back(CString::FromUtf8("/srv/jobs/" + std::to_string(i) + "/" + std::string(120, 'x') + ".kbt"));
    CPrintServerLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    const SOCKET s = posixsock::CreateStreamSocket();
    ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, link.GetPrintServer()->GetPort(), 2000), 0);
    const std::string request = TaskListFrame(u"", {});
    const std::string reply = TaskListFrame(u"Quorvantis", host.m_templates);
    // Keeps the test meaningful: if the frame became more compact and fell to 64 KiB or less, the
    // long case would no longer be tested.
    ASSERT_GT(reply.size(), 64u * 1024u);
    // The second round shows that sending a long frame leaves nothing behind that spoils the next
    // one on the same connection.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(posixsock::SendAll(s, request.data(), request.size()), static_cast<long>(request.size()));
        EXPECT_EQ(ReadFromPeer(s, reply.size()), reply) << i;
    }
    posixsock::CloseSocket(s);
}

// Each reply names the templates open when it is asked for: the list changed, shortened, emptied,
// reordered or grown since the last reply, or the same again.
TEST_F(PrintServerLinkTest, EachTaskListReplyNamesTheTemplatesOpenWhenItIsAsked)
{
    RecordingHost host;
    CPrintServerLink link(&host);
    ASSERT_TRUE(link.OpenPrintServer(0, 0));
    const SOCKET s = posixsock::CreateStreamSocket();
    ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, link.GetPrintServer()->GetPort(), 2000), 0);
    const std::string request = TaskListFrame(u"", {});
    // Each list is judged against the one before it. The second repeats the first, and from the
    // fifth to the sixth the count stays 2 while the names change, so a reply kept from before and
    // compared by count alone would be caught.
    const std::vector<std::vector<CString>> lists = {
        {u"/srv/a.kbt", u"/srv/b.kbt"}, {u"/srv/a.kbt", u"/srv/b.kbt"}, {u"/srv/a.kbt"}, {},
        {u"/srv/b.kbt", u"/srv/a.kbt"}, {u"/srv/b.kbt", u"/srv/c.kbt"}, {u"/srv/b.kbt", u"/srv/c.kbt", u"/srv/d.kbt"},
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        // The former reply has been read in full by now, so the server is not reading the list
        // while it changes.
        host.m_templates = lists[i];
        const std::string reply = TaskListFrame(u"Quorvantis", lists[i]);
        ASSERT_EQ(posixsock::SendAll(s, request.data(), request.size()), static_cast<long>(request.size()));
        EXPECT_EQ(ReadFromPeer(s, reply.size()), reply);
    }
    posixsock::CloseSocket(s);
}

// While a print request is handled a template opens: the server sends its task list to every
// client, the requesting one too. The python client takes exactly such lists where it waits
// for the close, and fails on any other bytes, printing them.
TEST_F(PrintServerLinkTest, ARequestClientTakesTheTaskListsOfOpenedTemplatesAndNothingElse)
{
    // The correct list, from which the cases below cut one byte or to which they add one.
    const std::string list = TaskListFrame(u"Quorvantis", {CString(u"/srv/a.kbt")});
    CNetMessage note;
    note.m_nKind = CNetMessage::kindNote;
    note.m_note.m_nCode = 7;
    note.m_note.m_strText = u"busy";
    CNetPacket notePacket;
    ASSERT_TRUE(note.WriteToPacket(&notePacket));
    const std::string noteBytes(reinterpret_cast<const char*>(notePacket.GetData()), notePacket.GetLength());
    // The server's own lists and raw bytes are two ways to send; raw lets a case send what
    // BroadcastTaskList would not.
    struct Case {
        const char* pszWhat;
        std::vector<CString> templates;  // open when the list goes out
        int nLists;                      // task lists sent by the server
        std::string raw;                 // bytes sent besides
        bool bTaken;
    };
    // A list is sent because a template opened, so one without names or with a relative path is no
    // such list. The last two cases differ from a good list by a single byte, missing or added.
    const Case cases[] = {
        {"the list of the template opened", {CString(u"/srv/a.kbt")}, 1, "", true},
        {"two lists of two templates", {CString(u"/srv/a.kbt"), CString(u"/srv/b.kbt")}, 2, "", true},
        {"nothing", {}, 0, "", true},
        {"a note", {}, 0, noteBytes, false},
        {"a list naming nothing", {}, 1, "", false},
        {"a relative name", {CString(u"a.kbt")}, 1, "", false},
        {"another program's list", {}, 0, TaskListFrame(u"Tabrovane", {CString(u"/srv/a.kbt")}), false},
        {"a list cut short", {}, 0, list.substr(0, list.size() - 1), false},
        {"a list and a byte more", {}, 0, list + std::string(1, '\0'), false},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.m_templates = c.templates;
        RecordingLink link(&host);
        // Runs before the link handles the print request, so the bytes reach the client while it
        // is waiting for the close.
        link.m_onDispatch = [&] {
            for (int i = 0; i < c.nLists; ++i)
                link.BroadcastTaskList();
            if (!c.raw.empty()) {
                CNetPacket packet;
                // The bytes go out as they are, with no message built around them, which allows a
                // cut frame.
                packet.Assign(c.raw.data(), c.raw.size());
                for (const SOCKET id : link.GetClientIds())
                    link.GetPrintServer()->SendToClient(id, &packet);
            }
        };
        ASSERT_TRUE(link.OpenPrintServer(0, 0));
        // The data file does not exist, but it lies inside the root, which is enough for the
        // request to be accepted.
        const ClientRun run = RunClient({"request", std::to_string(link.Port()), Under("orders.kbt"),
                                         Under("orders.txt"), "", "", "0", "1000", "1"});
        EXPECT_EQ(run.nStatus, c.bTaken ? 0 : 1) << c.pszWhat << ": " << run.output;
        if (!c.bTaken) {
            std::string hex;
            // The bytes expected in the client's message: the raw ones, or the one list of the
            // case if it has none. They are read as unsigned so that values from 0x80 up do not
            // give a negative index; 0x4b is written as 4b.
            for (unsigned char b : c.raw.empty() ? TaskListFrame(u"Quorvantis", c.templates) : c.raw)
                hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
            EXPECT_NE(run.output.find("unexpected reply: " + hex), std::string::npos) << c.pszWhat << ": " << run.output;
        }
    }
}

// A note message written as one whole frame into the packet.
static bool WriteNoteFrame(const CString& strText, CNetPacket& packet)
{
    CNetMessage note;
    note.m_nKind = CNetMessage::kindNote;
    note.m_note.m_strText = strText;
    return note.WriteToPacket(&packet);
}

TEST(ZelServerThread, ReusedSocketIdStartsWithAFreshReceiver)
{
    // Needs no mutex: the handlers are called straight from the test's own calls to the server.
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override { ++nAdded; }
        void RemoveClient(SOCKET) override { ++nRemoved; }
        void DispatchNetMessage(SOCKET, CNetMessage* pMessage) override { texts.push_back(pMessage->m_note.m_strText); }
        int nAdded = 0, nRemoved = 0;
        std::vector<CString> texts;
    } owner;
    CZelServerThread server;
    ASSERT_TRUE(server.StartServer(&owner, 0));
    CNetPacket frame;
    ASSERT_TRUE(WriteNoteFrame(u"whole", frame));

    // A made-up handle with no connection behind it. The test plays the socket layer and calls the
    // server's handlers itself.
    const SOCKET id = 4242;
    server.OnAccept(id);
    CNetPacket half;
    // Ten bytes are less than the frame, so they stay in the receiver and no message comes out.
    half.Append(frame.GetData(), 10);
    server.OnReceiveMsg(id, &half);
    // The handle comes back for a new connection before the old one's close was seen.
    server.OnAccept(id);
    // The id is listed once although it was accepted twice.
    EXPECT_EQ(server.GetClientIds(), std::vector<SOCKET>{id});
    server.OnReceiveMsg(id, &frame);
    // If the ten old bytes were still held, the new frame would be read from the wrong place and
    // its text would not come out whole.
    EXPECT_EQ(owner.texts, std::vector<CString>{CString(u"whole")});
    EXPECT_EQ(owner.nAdded, 2);
    server.OnCloseSocket(id);
    server.OnCloseSocket(id);
    // Two accepts are matched by two removals in all, and the repeated close adds none beyond
    // that.
    EXPECT_EQ(owner.nRemoved, 2);
    EXPECT_TRUE(server.GetClientIds().empty());
    // Data for a socket without an entry is dropped.
    server.OnReceiveMsg(id, &frame);
    EXPECT_EQ(owner.texts.size(), 1u);
}

// A stopped server keeps nothing of its connections: data for one of their handles is dropped
// and none holds input any more.
TEST(ZelServerThread, AStoppedServerKeepsNoReceiverOfItsConnections)
{
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override {}
        void RemoveClient(SOCKET) override {}
        void DispatchNetMessage(SOCKET, CNetMessage* pMessage) override { texts.push_back(pMessage->m_note.m_strText); }
        std::vector<CString> texts;
    } owner;
    CZelServerThread server;
    ASSERT_TRUE(server.StartServer(&owner, 0));
    CNetPacket frame;
    ASSERT_TRUE(WriteNoteFrame(u"whole", frame));
    const SOCKET id = 4242, other = 4343;
    server.OnAccept(id);
    CNetPacket half;
    half.Append(frame.GetData(), 10);
    server.OnReceiveMsg(id, &half);
    // Makes sure there is something to drop; without it the zero after the stop would prove
    // nothing.
    ASSERT_GT(server.GetBufferedInput(), 0u);
    server.StopServer();
    EXPECT_EQ(server.GetBufferedInput(), 0u);
    EXPECT_TRUE(server.GetClientIds().empty());
    // Another handle's receive first, so that the answer is looked up rather than kept.
    server.OnReceiveMsg(other, &frame);
    EXPECT_FALSE(server.IsInputPending(id));
    // A whole frame this time, so only the missing entry can be the reason that no text arrives.
    server.OnReceiveMsg(id, &frame);
    EXPECT_TRUE(owner.texts.empty());
    EXPECT_EQ(server.GetBufferedInput(), 0u);
}

// An owner that does not say otherwise takes each message with the server's lock held, and
// the lock is free again after the receive.
TEST(ZelServerThread, AnOwnerTakesEveryMessageUnderTheServersLockUnlessItSaysOtherwise)
{
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override {}
        void RemoveClient(SOCKET) override {}
        void DispatchNetMessage(SOCKET, CNetMessage* pMessage) override
        {
            // Compares the lock's owner with the thread running the dispatch. That the lock is
            // held by somebody would not be enough.
            held.emplace_back(pMessage->m_nKind,
                              pServer->GetLock().GetOwnerThreadId() == CRecursiveLock::CurrentThreadId());
        }
        CZelServerThread* pServer = nullptr;
        std::vector<std::pair<int, bool>> held;
    } owner;
    CZelServerThread server;
    owner.pServer = &server;
    ASSERT_TRUE(server.StartServer(&owner, 0));
    CNetMessage command;
    command.m_nKind = CNetMessage::kindCommand;
    command.m_command.m_nKind = 1;
    command.m_command.m_strText = u"Get all Task List.";
    // Both frames go in with one receive. The task-list command is the kind the print link answers
    // without the lock, so it shows that this owner, which asks for nothing special, still gets it
    // under the lock.
    CNetPacket both;
    ASSERT_TRUE(command.WriteToPacket(&both));
    CNetPacket note;
    ASSERT_TRUE(WriteNoteFrame(u"note", note));
    both.Append(note.GetData(), note.GetLength());
    const SOCKET id = 4242;
    server.OnAccept(id);
    server.OnReceiveMsg(id, &both);
    EXPECT_EQ(owner.held, (std::vector<std::pair<int, bool>>{{CNetMessage::kindCommand, true}, {CNetMessage::kindNote, true}}));
    // 0 means that no thread holds the lock.
    EXPECT_EQ(server.GetLock().GetOwnerThreadId(), 0u);
    server.OnCloseSocket(id);
}

// Whether a connection holds part of a frame is its own answer, also right after another
// connection's receive on the same thread.
TEST(ZelServerThread, HeldInputIsEachConnectionsOwnAfterAnothersReceive)
{
    struct Owner : CZelNetOwner {
        void AddClient(SOCKET) override {}
        void RemoveClient(SOCKET) override {}
        void DispatchNetMessage(SOCKET, CNetMessage* pMessage) override { texts.push_back(pMessage->m_note.m_strText); }
        std::vector<CString> texts;
    } owner;
    CZelServerThread server;
    ASSERT_TRUE(server.StartServer(&owner, 0));
    CNetPacket a, b;
    ASSERT_TRUE(WriteNoteFrame(u"a", a));
    ASSERT_TRUE(WriteNoteFrame(u"b", b));
    const SOCKET idA = 4242, idB = 4343;
    server.OnAccept(idA);
    server.OnAccept(idB);
    CNetPacket half, rest;
    // The frame of A is split after 10 bytes; the rest follows only when B has had its turn on the
    // same thread.
    half.Append(a.GetData(), 10);
    rest.Append(a.GetData() + 10, a.GetLength() - 10);
    server.OnReceiveMsg(idA, &half);
    EXPECT_TRUE(server.IsInputPending(idA));
    server.OnReceiveMsg(idB, &b);
    EXPECT_FALSE(server.IsInputPending(idB));
    // The question about B has just been answered with no. A wrong reuse of that answer for A
    // would show here.
    EXPECT_TRUE(server.IsInputPending(idA));
    server.OnReceiveMsg(idA, &rest);
    EXPECT_FALSE(server.IsInputPending(idA));
    // B comes first because its frame was whole first, although A began to send earlier.
    EXPECT_EQ(owner.texts, (std::vector<CString>{CString(u"b"), CString(u"a")}));
    server.OnCloseSocket(idA);
    server.OnCloseSocket(idB);
}

TEST(PrintRequestWorker, CarriesOutRequestsOneAfterAnotherAndEndsOnTheQuitItem)
{
    std::mutex mutex;
    std::vector<CString> order;
    std::vector<std::thread::id> threads;
    bool bBusy = false, bOverlap = false;
    CPrintRequestWorker worker([&](const CPrintItem& item) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            bOverlap = bOverlap || bBusy;
            // The flag stays set through the sleep while the mutex is free, so a second item
            // carried out meanwhile would find it and set bOverlap.
            bBusy = true;
        }
        std::this_thread::sleep_for(20ms);
        std::lock_guard<std::mutex> lock(mutex);
        bBusy = false;
        order.push_back(item.strDataFile);
        threads.push_back(std::this_thread::get_id());
    });
    ASSERT_TRUE(worker.Start());
    for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt"}) {
        CPrintItem item;
        item.strDataFile = name;
        worker.QueueItem(item);
    }
    // End returns after the three queued items are done, so the results below are read without the
    // mutex.
    EXPECT_TRUE(worker.End());
    EXPECT_EQ(order, (std::vector<CString>{CString(u"a.txt"), CString(u"b.txt"), CString(u"c.txt")}));
    EXPECT_FALSE(bOverlap);
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    // Ended once.
    EXPECT_FALSE(worker.End());
}

TEST_F(PrintServerLinkTest, WorkerIsMadeOnFirstUseAndEndedWithTheLink)
{
    // The host is declared outside the block so that it outlives the link, which still hands it
    // requests while it is being destroyed.
    RecordingHost host;
    {
        CPrintServerLink link(&host);
        PrintRequest request;
        request.m_strDataFile = u"/data/one.txt";
        // Queuing makes no path checks of its own: this file lies outside the request roots and is
        // taken all the same. CheckPrintRequest has to come first where a request arrives from a
        // client.
        EXPECT_EQ(link.QueuePrintRequest(request), 1);
        request.m_strDataFile = u"/data/two.txt";
        EXPECT_EQ(link.QueuePrintRequest(request), 1);
    }
    // The quit item comes after both requests.
    const std::vector<CPrintItem> items = host.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].strDataFile, CString(u"/data/one.txt"));
    EXPECT_EQ(items[1].strDataFile, CString(u"/data/two.txt"));
    // The request left these fields alone, so they show its defaults: 1000 records per batch, and
    // the data file moved after printing.
    EXPECT_EQ(items[0].nRecordsPerBatch, 1000);
    EXPECT_EQ(items[0].nMoveProcessedFile, 1);
}

}  // namespace
