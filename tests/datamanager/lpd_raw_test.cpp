// The LPD server driven byte by byte through socat.
#include "lpdserverthread.h"

#include "dm_test_support.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// While set, the file system refuses RENAME_NOREPLACE as one without it does; the count of
// renames refused.
std::atomic<bool> g_bNoReplaceUnsupported{false};
std::atomic<int> g_nNoReplaceRefused{0};

}  // namespace

// The system's call, in place of the C library's, for every caller of this program.
extern "C" int renameat2(int nOldDir, const char* pszOld, int nNewDir, const char* pszNew, unsigned int nFlags) noexcept
{
    if (g_bNoReplaceUnsupported && (nFlags & RENAME_NOREPLACE)) {
        ++g_nNoReplaceRefused;
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, nOldDir, pszOld, nNewDir, pszNew, nFlags));
}

namespace {

using Files = std::map<std::string, std::string>;

// One write of the client and the exact bytes that answer it ("" : nothing is awaited).
struct Step {
    std::string send;
    std::string reply;
};

std::string Bytes(const char* p, std::size_t n)
{
    return std::string(p, n);
}

const std::string kAck = Bytes("\0", 1);
const std::string kRefused = "\x01";
const std::string kJob = "\x02lp\n";
const std::string kControlLine = "\x02" "12 cfA001host\n";
const std::string kControl = "Hhost\nPuser\n";
const std::string kControlSent = kControl + kAck;
// A data file that makes a job of a control file (which names no data file) whole.
const std::string kData = "data\n";
const std::string kDataSent = "\x03" "5 dfA001host\n" + kData + kAck;
const Step kDataStep = {kDataSent, kAck + kAck};
const Step kControlStep = {kControlLine + kControlSent, kAck + kAck};

class LpdServer : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.SetSpoolRoot(CString::FromUtf8(Root()));
        ASSERT_TRUE(m_server.StartServer(nullptr, 0));
        ASSERT_TRUE(m_server.IsServerRunning());
    }

    std::string Root() const { return m_folder / "spool"; }

    // Runs the steps on one connection; every awaited answer must come, and nothing more.
    void Session(const std::vector<Step>& steps, bool bServerCloses = false)
    {
        ChildProcess client;
        ASSERT_TRUE(client.Start({"socat", "-t", "0.1", "STDIO",
                                  "TCP:127.0.0.1:" + std::to_string(m_server.GetPort()) + ",nodelay"}));
        for (const Step& step : steps) {
            ASSERT_TRUE(client.Write(step.send));
            if (step.reply.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                continue;
            }
            std::string got;
            EXPECT_TRUE(client.ReadExactly(step.reply.size(), got, 3000)) << "after " << testing::PrintToString(step.send);
            EXPECT_EQ(got, step.reply) << "after " << testing::PrintToString(step.send);
        }
        if (!bServerCloses)
            client.CloseInput();
        std::size_t extra = 0;
        EXPECT_TRUE(client.WaitOutputEnd(5000, &extra));
        EXPECT_EQ(extra, 0u);
    }

    // The spool files, once no connection is left.
    Files Spooled()
    {
        EXPECT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 3000));
        return FilesBelow(Root());
    }

    ScopedTestLog m_log;
    TempFolder m_folder;
    CRKLPDSvrThread m_server;
};

TEST_F(LpdServer, ReceiveJobMakesTheQueueFolderAndAcknowledgesWithOneZeroOctet)
{
    Session({{kJob, kAck}});
    EXPECT_TRUE(std::filesystem::is_directory(Root() + "/lp"));
    EXPECT_TRUE(Spooled().empty());
}

TEST_F(LpdServer, FilesArriveWhateverTheReadsCut)
{
    const std::string data = "line one\nno newline at end";
    const std::string dataLine = "\x03" + std::to_string(data.size()) + " dfA001host\n";
    const std::string dataSent = data + kAck;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Files files;
    };
    const std::vector<Case> cases = {
        {"data in one read",
         {{kJob, kAck}, {kControlLine, kAck}, {kControlSent, kAck}, kDataStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}},
        {"data as 7 and 6",
         {{kJob, kAck}, {kControlLine, kAck}, {kControlSent.substr(0, 7), ""}, {kControlSent.substr(7), kAck}, kDataStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}},
        {"zero octet alone",
         {{kJob, kAck}, {kControlLine, kAck}, {kControl, ""}, {kAck, kAck}, kDataStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}},
        {"sub-command and data in one write",
         {{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}, kDataStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}},
        {"line cut inside",
         {{kJob.substr(0, 2), ""}, {kJob.substr(2), kAck}, {kControlLine.substr(0, 5), ""}, {kControlLine.substr(5) + kControlSent, kAck + kAck}, kDataStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}},
        {"whole job in one write, data first",
         {{kJob + dataLine + dataSent + kControlLine + kControlSent, kAck + kAck + kAck + kAck + kAck}},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", data}}},
        {"empty file",
         {{kJob, kAck}, {"\x03" "0 dfA001host\n", kAck}, {kAck, kAck}, kControlStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", ""}}},
        {"a name sent again replaces the file",
         {{kJob, kAck}, {"\x03" "5 dfA\n", kAck}, {"hello" + kAck, kAck}, {"\x03" "2 dfA\n", kAck}, {"hi" + kAck, kAck}, kControlStep},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA.txt", "hi"}}},
        {"abort drops the job and nothing more reaches its files",
         {{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}, kDataStep, {"\x01\n", kAck}, {"\x03" "3 dfB\nabc" + kAck, kAck + kAck}, {"\x02" "6 cfB\nHhost\n" + kAck, kAck + kAck}},
         {{"lp/cfB.txt", "Hhost\n"}, {"lp/dfB.txt", "abc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session(c.steps);
        EXPECT_EQ(Spooled(), c.files);
        std::filesystem::remove_all(Root());
    }
}

TEST_F(LpdServer, RefusalsAnswerNonZeroAndKeepNothing)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    std::vector<Case> cases = {
        {"no zero octet after the file", {{kJob, kAck}, {"\x03" "3 dfA\n", kAck}, {"abcX", kRefused}}},
        {"bytes past the count", {{kJob, kAck}, {"\x03" "3 dfA\nabcdefg", kAck + kRefused}}},
        {"file above the limit", {{kJob, kAck}, {"\x03" "1073741825 dfA\n", kRefused}}},
        {"count not a number", {{kJob, kAck}, {"\x03" "1x dfA\n", kRefused}}},
        {"count missing", {{kJob, kAck}, {"\x03 dfA\n", kRefused}}},
        {"line too long", {{kJob, kAck}, {"\x03" "1 " + std::string(5000, 'a'), kRefused}}},
    };
    for (const char* name : {"..", ".", "", "../x", "a/b", "/abs", "C:", "a\\b", "a b"}) {
        cases.push_back({name, {{"\x02" + std::string(name) + "\n", kRefused}}});
        cases.push_back({name, {{kJob, kAck}, {"\x03" "3 " + std::string(name) + "\n", kRefused}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session(c.steps, true);
        EXPECT_EQ(Spooled(), Files());
        // Nothing beside the spool root, nothing in it but queue folders.
        std::vector<std::string> top;
        for (const auto& e : std::filesystem::directory_iterator(m_folder.path()))
            top.push_back(e.path().filename().string());
        EXPECT_TRUE(top.empty() || top == std::vector<std::string>{"spool"}) << testing::PrintToString(top);
        std::filesystem::remove_all(Root());
    }
    // The server goes on serving.
    Session({{kJob, kAck}, kControlStep, kDataStep});
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", kData}}));
}

// A file of exactly the size limit is taken; one byte more is refused.
TEST_F(LpdServer, TheSizeLimitTakesAFileOfExactlyItsSize)
{
    // The control file is the larger of the job's two files.
    m_server.SetMaxFileSize(kControl.size());
    Session({{kJob, kAck}, kControlStep, kDataStep});
    const Files whole = Spooled();
    EXPECT_EQ(whole.size(), 2u);
    m_server.SetMaxFileSize(kControl.size() - 1);
    Session({{kJob, kAck}, {kControlLine, kRefused}});
    EXPECT_EQ(Spooled(), whole);
}

TEST_F(LpdServer, OtherCommandsAreAnsweredWithoutActing)
{
    struct Case {
        const char* name;
        std::string send;
        std::string reply;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"restart", "\x01lp\n", kAck, "RESTART QUEUE: lp"},
        {"short queue state", "\x03lp \n", Bytes("LPQ not allowed.\0", 17), "LPQ false."},
        {"long queue state", "\x04lp \n", Bytes("LPQ not allowed.\0", 17), "LPQ true."},
        {"remove jobs", "\x05lp root 12\n", kAck, "LPRM AGENT: root"},
        {"unknown code", "\x07lp\n", "", "Invalid code: \x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection goes on after each: a job is received next.
        Session({{c.send, c.reply}, {kJob, kAck}});
        EXPECT_NE(m_log.Text().find(c.logged), std::string::npos);
    }
    EXPECT_EQ(Spooled(), Files());
}

TEST_F(LpdServer, LinksInTheSpoolAreNotFollowedOutOfIt)
{
    const std::string outside = m_folder / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(Root() + "/lp");
    std::filesystem::create_directory_symlink(outside, Root() + "/linked");
    std::filesystem::create_symlink(outside + "/victim", Root() + "/lp/dfA.txt");
    // A queue folder that is a link is refused; a file that is a link is replaced, not written through.
    Session({{"\x02linked\n", kRefused}}, true);
    Session({{kJob, kAck}, {"\x03" "2 dfA\nhi" + kAck, kAck + kAck}, kControlStep});
    EXPECT_TRUE(FilesBelow(outside).empty());
    EXPECT_FALSE(std::filesystem::is_symlink(Root() + "/lp/dfA.txt"));
    EXPECT_EQ(ReadText(Root() + "/lp/dfA.txt"), "hi");
}

TEST_F(LpdServer, AFileCutShortByTheClientIsRemovedWithItsJob)
{
    Session({{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}, {"\x03" "10 dfA\n", kAck}, {"abc", ""}});
    // Neither the control file nor the cut file stays, under any name.
    EXPECT_EQ(Spooled(), Files());
}

TEST_F(LpdServer, AJobShowsOnlyOnceItsControlFileAndTheDataFilesItNamesAreWhole)
{
    const std::string control = "Hhost\nPuser\nldfA002host\nldfB002host\nUdfA002host\n";
    const std::string controlSent = "\x02" + std::to_string(control.size()) + " cfA002host\n" + control + kAck;
    const std::string a = "\x03" "2 dfA002host\naa" + kAck;
    const std::string b = "\x03" "2 dfB002host\nbb" + kAck;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Files files;
    };
    const std::vector<Case> cases = {
        {"control file alone", {{kJob, kAck}, {controlSent, kAck + kAck}}, {}},
        {"data files alone", {{kJob, kAck}, {a + b, kAck + kAck + kAck + kAck}}, {}},
        {"one of the two named files", {{kJob, kAck}, {controlSent + a, kAck + kAck + kAck + kAck}}, {}},
        {"both named files",
         {{kJob, kAck}, {controlSent + a, kAck + kAck + kAck + kAck}, {b, kAck + kAck}},
         {{"lp/cfA002host.txt", control}, {"lp/dfA002host.txt", "aa"}, {"lp/dfB002host.txt", "bb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session(c.steps);
        EXPECT_EQ(Spooled(), c.files);
        std::filesystem::remove_all(Root());
    }
}

TEST_F(LpdServer, AFileIsWrittenUnderATemporaryNameUntilItsJobIsWhole)
{
    ChildProcess client;
    ASSERT_TRUE(client.Start({"socat", "-t", "0.1", "STDIO", "TCP:127.0.0.1:" + std::to_string(m_server.GetPort())}));
    ASSERT_TRUE(client.Write(kJob + kControlLine + kControlSent + "\x03" "100 dfA001host\n" + std::string(60, 'x')));
    std::string got;
    ASSERT_TRUE(client.ReadExactly(4, got, 3000));
    // Both files are there, under hidden temporary names only.
    const auto Names = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Root() + "/lp"))
            names.push_back(e.path().filename().string());
        return names;
    };
    ASSERT_TRUE(WaitFor([&] { return Names().size() == 2; }, 3000));
    for (const std::string& name : Names()) {
        EXPECT_EQ(name.front(), '.') << name;
        EXPECT_TRUE(name.ends_with(".part")) << name;
    }
    ASSERT_TRUE(client.Write(std::string(40, 'x') + kAck));
    ASSERT_TRUE(client.ReadExactly(1, got, 3000));
    client.CloseInput();
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", std::string(100, 'x')}}));
}

// Clients reuse job numbers: a job whose names another job's files still hold is spooled under
// the first suffix free for all of its files, and every job's data stays.
TEST_F(LpdServer, AJobOfTheSameNamesKeepsTheOneStillInTheSpool)
{
    const auto Job = [](const std::string& data) {
        return std::vector<Step>{{kJob, kAck},
                                 {"\x03" + std::to_string(data.size()) + " dfA001host\n" + data + kAck, kAck + kAck},
                                 kControlStep};
    };
    Session(Job("first"));
    // The first job takes its names as they are, and the log says nothing of another job.
    EXPECT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 3000));
    EXPECT_EQ(m_log.Text().find("Spool names of another job kept"), std::string::npos) << m_log.Text();
    Session(Job("second"));
    // A data file alone holding its name moves the whole next job, control file included.
    std::filesystem::remove(Root() + "/lp/cfA001host.1.txt");
    Session(Job("third"));
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl},
                                {"lp/dfA001host.txt", "first"},
                                {"lp/dfA001host.1.txt", "second"},
                                {"lp/cfA001host.2.txt", kControl},
                                {"lp/dfA001host.2.txt", "third"}}));
    EXPECT_NE(m_log.Text().find("Spool names of another job kept; this job is spooled as [-" + Root() +
                                "/lp/dfA001host.1.txt-]."),
              std::string::npos);
}

// On a file system without RENAME_NOREPLACE a file takes its spool name through a link: the
// jobs are spooled as on any other, and no temporary stays.
TEST_F(LpdServer, WithoutNoReplaceRenamesFilesTakeTheirNamesThroughALink)
{
    struct NoReplaceUnsupported {
        NoReplaceUnsupported() { g_bNoReplaceUnsupported = true; }
        ~NoReplaceUnsupported() { g_bNoReplaceUnsupported = false; }
    } const unsupported;
    g_nNoReplaceRefused = 0;
    for (const std::string data : {"first", "second"})
        Session({{kJob, kAck}, {"\x03" + std::to_string(data.size()) + " dfA001host\n" + data + kAck, kAck + kAck}, kControlStep});
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl},
                                {"lp/dfA001host.txt", "first"},
                                {"lp/cfA001host.1.txt", kControl},
                                {"lp/dfA001host.1.txt", "second"}}));
    EXPECT_EQ(g_nNoReplaceRefused, 4);
}

// A reader that waits for the control file finds the data files it names already there.
TEST_F(LpdServer, DataFilesTakeTheirSpoolNamesBeforeTheControlFile)
{
    std::filesystem::create_directories(Root() + "/lp");
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (Root() + "/lp").c_str(), IN_MOVED_TO), 0);
    // The control file comes first: both are published when the data file is whole.
    Session({{kJob, kAck}, kControlStep, kDataStep});
    std::vector<std::string> names;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(watch, buf, sizeof(buf))) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            names.emplace_back(e->len ? e->name : "");
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    EXPECT_EQ(names, (std::vector<std::string>{"dfA001host.txt", "cfA001host.txt"}));
}

// A file's data only has to go on within the idle timeout: a slow steady sender is served, one
// that stalls inside a file is closed and its job goes.
TEST_F(LpdServer, AFileThatStopsComingIsTimedOutOneThatComesSlowlyIsNot)
{
    // A client the server closed makes a write to its pipe fail, not end the test.
    struct IgnorePipe {
        IgnorePipe() { m_before = std::signal(SIGPIPE, SIG_IGN); }
        ~IgnorePipe() { std::signal(SIGPIPE, m_before); }
        void (*m_before)(int);
    } ignorePipe;
    m_server.StopServer();
    m_server.SetIdleTimeout(400);
    ASSERT_TRUE(m_server.StartServer(nullptr, 0));
    struct Case {
        const char* name;
        bool bStalls;
    } const cases[] = {{"steady", false}, {"stalled", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess client;
        ASSERT_TRUE(client.Start({"socat", "-t", "0.1", "STDIO", "TCP:127.0.0.1:" + std::to_string(m_server.GetPort())}));
        std::string got;
        ASSERT_TRUE(client.Write(kJob + kControlLine + kControlSent + "\x03" "10 dfA001host\n"));
        ASSERT_TRUE(client.ReadExactly(4, got, 3000));
        // Ten bytes, one every 150 ms: far longer than the timeout in all.
        const int nSent = c.bStalls ? 3 : 10;
        for (int i = 0; i < nSent; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ASSERT_TRUE(client.Write("x"));
        }
        if (c.bStalls) {
            // Closed by the server, the job's files removed.
            EXPECT_TRUE(client.WaitOutputEnd(2000));
            EXPECT_EQ(Spooled(), Files());
            EXPECT_NE(m_log.Text().find("idle with an unfinished request - closing."), std::string::npos);
        } else {
            ASSERT_TRUE(client.Write(kAck));
            ASSERT_TRUE(client.ReadExactly(1, got, 3000));
            client.CloseInput();
            EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", std::string(10, 'x')}}));
            std::filesystem::remove_all(Root());
        }
    }
}

TEST_F(LpdServer, TemporaryFilesOfAnEarlierRunGoAtStart)
{
    m_server.StopServer();
    std::filesystem::create_directories(Root() + "/lp");
    WriteText(Root() + "/lp/.dfA001host.77-1.part", "half");
    WriteText(Root() + "/lp/dfB.txt", "whole");
    WriteText(Root() + "/lp/.profile", "not ours");
    WriteText(Root() + "/lp/report.part", "not hidden: not ours");
    ASSERT_TRUE(m_server.StartServer(nullptr, 0));
    EXPECT_EQ(FilesBelow(Root()), (Files{{"lp/.profile", "not ours"},
                                         {"lp/dfB.txt", "whole"},
                                         {"lp/report.part", "not hidden: not ours"}}));
    EXPECT_NE(m_log.Text().find("Unfinished spool file removed"), std::string::npos);
}

TEST(LpdServerStart, APortInUseFailsAndTheServerStaysStopped)
{
    ScopedTestLog log;
    CRKLPDSvrThread first;
    ASSERT_TRUE(first.StartServer(nullptr, 0));
    CRKLPDSvrThread second;
    EXPECT_FALSE(second.StartServer(nullptr, first.GetPort()));
    EXPECT_FALSE(second.IsServerRunning());
    EXPECT_TRUE(first.StartServer(nullptr, 0));
}

}  // namespace
