// The LPD server's jobs against the ways a job fails, through a real client (socat): the client
// is told (a non-zero answer) or the log says why, nothing is kept that did not arrive whole, and
// no temporary is left. The server prints nothing and reads no template: a bound field, a printer
// queue, a template and a script have no cell here. A client that stops sending without leaving
// is LpdServer.AFileThatStopsComingIsTimedOutOneThatComesSlowlyIsNot, a server killed mid-job
// LpdServer.TemporaryFilesOfAnEarlierRunGoAtStart.
#include "lpdserverthread.h"

#include "dm_test_support.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lpd_failure_table {

const std::string kAck(1, '\0');
const std::string kJob = "\x02lp\n";

struct LpdFault {
    const char* name;
    // What the client sends after the job line; the file's bytes.
    std::string data;
};

class LpdFailureTable : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a full disk needs root to mount it";
        m_disk = m_folder / "disk";
        std::filesystem::create_directories(m_disk);
        if (::mount("tmpfs", m_disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
        m_bMounted = true;
        std::filesystem::create_directories(m_disk + "/spool/lp");
        std::ofstream fill(m_disk + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
        m_server.SetSpoolRoot(CString::FromUtf8(m_disk + "/spool"));
        ASSERT_TRUE(m_server.StartServer(nullptr, 0));
    }
    void TearDown() override
    {
        if (m_server.IsServerRunning())
            m_server.StopServer();
        if (m_bMounted)
            ::umount2(m_disk.c_str(), MNT_DETACH);
    }

    ScopedTestLog m_log;
    TempFolder m_folder;
    std::string m_disk;
    bool m_bMounted = false;
    CRKLPDSvrThread m_server;
};

TEST_F(LpdFailureTable, AJobOnAFullDiskIsRefusedAndKeepsNothing)
{
    const std::vector<LpdFault> cells = {
        {"a small file on a full disk", "data\n"},
        {"a large file on a full disk", std::string(256 * 1024, 'd')},
    };
    for (const LpdFault& cell : cells) {
        SCOPED_TRACE(cell.name);
        ChildProcess client;
        ASSERT_TRUE(client.Start({"socat", "-t", "0.1", "STDIO",
                                  "TCP:127.0.0.1:" + std::to_string(m_server.GetPort()) + ",nodelay"}));
        std::string got;
        ASSERT_TRUE(client.Write(kJob));
        ASSERT_TRUE(client.ReadExactly(1, got, 3000));
        ASSERT_EQ(got, kAck);
        const std::string line = "\x03" + std::to_string(cell.data.size()) + " dfA001host\n";
        ASSERT_TRUE(client.Write(line));
        ASSERT_TRUE(client.ReadExactly(1, got, 3000));
        // The server may refuse at the file's line or after its bytes; it never acknowledges
        // a file it could not keep.
        if (got == kAck) {
            client.Write(cell.data + kAck);
            got.clear();
            EXPECT_TRUE(client.ReadExactly(1, got, 5000));
        }
        EXPECT_NE(got, kAck) << "the file was acknowledged";
        client.CloseInput();
        client.WaitOutputEnd(5000, nullptr);
        EXPECT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 3000));
        // Nothing but the filling on the disk: no part of the file, no temporary.
        for (const auto& [path, bytes] : FilesBelow(m_disk))
            EXPECT_EQ(path, "fill") << "left behind: " << path;
        EXPECT_NE(m_log.Text().find("dfA001host"), std::string::npos) << "the log does not name the file\n"
                                                                       << m_log.Text();
    }
}

// One step of a row: the bytes the client sends and the octet it then reads ("" reads nothing).
struct LpdStep {
    std::string send;
    std::string reply;
    // Done before the bytes are sent.
    std::function<void(const std::string& spoolRoot)> before = nullptr;
};

struct LpdRow {
    const char* name;
    std::vector<LpdStep> steps;
    // What the log must say.
    const char* logged;
};

class LpdJobFaults : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_folder / "spool";
        m_server.SetSpoolRoot(CString::FromUtf8(m_root));
        ASSERT_TRUE(m_server.StartServer(nullptr, 0));
    }
    void TearDown() override
    {
        if (m_server.IsServerRunning())
            m_server.StopServer();
    }

    ScopedTestLog m_log;
    TempFolder m_folder;
    std::string m_root;
    CRKLPDSvrThread m_server;
};

TEST_F(LpdJobFaults, AJobThatFailsSaysWhyAndKeepsNothing)
{
    const std::string kNak(1, '\x01');
    const std::string control = "Hhost\nPuser\nldfA001host\n";
    const std::string controlLine = "\x02" + std::to_string(control.size()) + " cfA001host\n";
    const auto removeQueue = [](const std::string& root) { std::filesystem::remove_all(root + "/lp"); };
    const LpdRow rows[] = {
        {"a queue name that leaves the spool folder", {{"\x02../lp\n", kNak}}, "bad queue name"},
        {"a file size that is no number", {{kJob, kAck}, {"\x03" "12x dfA001host\n", kNak}}, "bad file size"},
        {"a file name that leaves the queue", {{kJob, kAck}, {"\x03" "5 ../dfA001host\n", kNak}}, "bad file name"},
        {"a file without its zero octet",
         {{kJob, kAck}, {"\x03" "5 dfA001host\n", kAck}, {"data\n\x07", kNak}},
         "no zero octet after the file"},
        {"the client gone half way through a file",
         {{kJob, kAck}, {"\x03" "10 dfA001host\n", kAck}, {"half\n", ""}},
         "the client left; [dfA001host] is not kept"},
        {"the client gone after the control file, before its data",
         {{kJob, kAck}, {controlLine, kAck}, {control + kAck, kAck}},
         "the client left; [cfA001host] is not kept"},
        {"the queue deleted mid-job",
         {{kJob, kAck}, {controlLine, kAck}, {control + kAck, kAck}, {"\x03" "5 dfA001host\n", kAck},
          {"data\n" + kAck, kNak, removeQueue}},
         "not renamed"},
    };
    for (const LpdRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t nLogBefore = m_log.Text().size();
        {
            ChildProcess client;
            ASSERT_TRUE(client.Start({"socat", "-t", "0.1", "STDIO",
                                      "TCP:127.0.0.1:" + std::to_string(m_server.GetPort()) + ",nodelay"}));
            for (const LpdStep& step : row.steps) {
                if (step.before)
                    step.before(m_root);
                ASSERT_TRUE(client.Write(step.send));
                if (step.reply.empty())
                    continue;
                std::string got;
                ASSERT_TRUE(client.ReadExactly(1, got, 3000));
                ASSERT_EQ(got, step.reply);
            }
            client.CloseInput();
            client.WaitOutputEnd(5000, nullptr);
        }
        EXPECT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 3000));
        // Nothing kept: no part of a file, no temporary, no job recorded as spooled.
        for (const auto& [path, bytes] : FilesBelow(m_root))
            ADD_FAILURE() << "left behind: " << path;
        const std::string log = m_log.Text().substr(nLogBefore);
        EXPECT_NE(log.find("Failing: "), std::string::npos) << log;
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    }
}

}  // namespace lpd_failure_table
