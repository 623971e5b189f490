// The LPD server driven byte by byte through socat.
#include "lpdserverthread.h"

#include "dm_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
        {"data in one read", {{kJob, kAck}, {kControlLine, kAck}, {kControlSent, kAck}}, {{"lp/cfA001host.txt", kControl}}},
        {"data as 7 and 6",
         {{kJob, kAck}, {kControlLine, kAck}, {kControlSent.substr(0, 7), ""}, {kControlSent.substr(7), kAck}},
         {{"lp/cfA001host.txt", kControl}}},
        {"zero octet alone",
         {{kJob, kAck}, {kControlLine, kAck}, {kControl, ""}, {kAck, kAck}},
         {{"lp/cfA001host.txt", kControl}}},
        {"sub-command and data in one write",
         {{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}},
         {{"lp/cfA001host.txt", kControl}}},
        {"line cut inside",
         {{kJob.substr(0, 2), ""}, {kJob.substr(2), kAck}, {kControlLine.substr(0, 5), ""}, {kControlLine.substr(5) + kControlSent, kAck + kAck}},
         {{"lp/cfA001host.txt", kControl}}},
        {"whole job in one write, data first",
         {{kJob + dataLine + dataSent + kControlLine + kControlSent, kAck + kAck + kAck + kAck + kAck}},
         {{"lp/cfA001host.txt", kControl}, {"lp/dfA001host.txt", data}}},
        {"empty file", {{kJob, kAck}, {"\x03" "0 dfA001host\n", kAck}, {kAck, kAck}}, {{"lp/dfA001host.txt", ""}}},
        {"a name sent again replaces the file",
         {{kJob, kAck}, {"\x03" "5 dfA\n", kAck}, {"hello" + kAck, kAck}, {"\x03" "2 dfA\n", kAck}, {"hi" + kAck, kAck}},
         {{"lp/dfA.txt", "hi"}}},
        {"abort drops the job and nothing more reaches its files",
         {{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}, {"\x01\n", kAck}, {"\x03" "3 dfB\nabc" + kAck, kAck + kAck}},
         {{"lp/dfB.txt", "abc"}}},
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
    Session({{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}});
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl}}));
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
    Session({{kJob, kAck}, {"\x03" "2 dfA\nhi" + kAck, kAck + kAck}});
    EXPECT_TRUE(FilesBelow(outside).empty());
    EXPECT_FALSE(std::filesystem::is_symlink(Root() + "/lp/dfA.txt"));
    EXPECT_EQ(ReadText(Root() + "/lp/dfA.txt"), "hi");
}

TEST_F(LpdServer, AFileCutShortByTheClientIsRemoved)
{
    Session({{kJob, kAck}, {kControlLine + kControlSent, kAck + kAck}, {"\x03" "10 dfA\n", kAck}, {"abc", ""}});
    EXPECT_EQ(Spooled(), (Files{{"lp/cfA001host.txt", kControl}}));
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
