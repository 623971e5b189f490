// The LPD server fed by real clients: LPRng's lpr, the CUPS lpd backend and rlpr.
#include "lpdserverthread.h"

#include "dm_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The backend is run directly by path, with no print queue set up, so the test needs only the file
// itself to exist.
const char* const kCupsBackend = "/usr/lib/cups/backend-available/lpd";

std::string AllByteValues()
{
    // 1 << 20 is 1,048,576 bytes, so the values 0 to 255 repeat 4,096 times. NUL and newline bytes
    // are among them, which shows up any handling of the data as text.
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i & 0xff);
    return bytes;
}

struct Payload {
    const char* name;
    std::string bytes;
};

const std::vector<Payload>& Payloads()
{
    // Built on the first call and kept, so the megabyte payload is made once for all clients.
    static const std::vector<Payload> payloads = {
        {"no final newline", "first line\nsecond line"},
        {"empty", ""},
        {"all byte values", AllByteValues()},
    };
    return payloads;
}

// How one client sends a file to the queue lp of 127.0.0.1:port: its arguments and variables.
struct Client {
    const char* name;
    // Only the CUPS arguments use the job number; the LPRng and rlpr ones ignore it.
    std::vector<std::string> (*args)(const std::string& file, int port, int job);
    std::vector<std::string> (*env)(int port);
    // Empty when the client can run here, else why not.
    std::string (*unavailable)();
    // The client itself sends no job for an empty file ("nothing to print").
    bool bRefusesEmpty = false;
};

std::vector<std::string> NoEnv(int)
{
    return {};
}

std::string LprngMissing()
{
    // A variable that is set but empty counts as unset.
    const char* p = std::getenv("QV_LPRNG_LPR");
    if (!p || !*p)
        return "QV_LPRNG_LPR is not set (scripts/lprng-client.sh gives the LPRng lpr)";
    return std::filesystem::exists(p) ? "" : std::string(p) + " is missing";
}

std::string CupsMissing()
{
    return std::filesystem::exists(kCupsBackend) ? "" : std::string(kCupsBackend) + " is missing";
}

std::string RlprMissing()
{
    // Checked first, so without root no child program is started. The lookup below goes through sh
    // because "command" is built into the shell.
    if (::geteuid() != 0)
        return "rlpr speaks to port 515 only, which needs root";
    return RunProgram({"sh", "-c", "command -v rlpr"}) == 0 ? "" : "rlpr is not installed";
}

// Call only after LprngMissing() has returned an empty string: with the variable unset, getenv
// gives null, from which no std::string can be made.
std::vector<std::string> Lprng(const std::string& file, int port, int)
{
    return {std::getenv("QV_LPRNG_LPR"), "-P", "lp@127.0.0.1%" + std::to_string(port), file};
}

// The backend's fixed argument order: job id, user, title, copies, options, file. Server and port
// are not among them; they travel in DEVICE_URI.
std::vector<std::string> CupsArgs(const std::string& file, int, int job)
{
    return {kCupsBackend, std::to_string(job), "user", "title", "1", "", file};
}

std::vector<std::string> CupsDataFirst(int port)
{
    // reserve=none lets the backend connect from an ordinary local port, so it needs no root.
    // order decides which of the two files is sent first.
    return {"DEVICE_URI=lpd://127.0.0.1:" + std::to_string(port) + "/lp?reserve=none&order=data,control"};
}

std::vector<std::string> CupsControlFirst(int port)
{
    return {"DEVICE_URI=lpd://127.0.0.1:" + std::to_string(port) + "/lp?reserve=none&order=control,data"};
}

std::vector<std::string> Rlpr(const std::string& file, int, int)
{
    // No port is passed, so these clients work only while the server listens on the default port.
    return {"rlpr", "-H", "127.0.0.1", "-P", "lp", "--no-bind", file};
}

std::vector<std::string> RlprDataFirst(const std::string& file, int, int)
{
    return {"rlpr", "-H", "127.0.0.1", "-P", "lp", "--no-bind", "--send-data-first", file};
}

std::vector<std::string> RlprWindows(const std::string& file, int, int)
{
    return {"rlpr", "-H", "127.0.0.1", "-P", "lp", "--no-bind", "--windows", file};
}

const Client kLprng{"LPRng lpr", Lprng, NoEnv, LprngMissing, true};
const Client kCupsData{"CUPS lpd, data first", CupsArgs, CupsDataFirst, CupsMissing};
const Client kCupsControl{"CUPS lpd, control first", CupsArgs, CupsControlFirst, CupsMissing};

// The spooled data and control files of the queue lp.
struct Spool {
    std::map<std::string, std::string> data;
    std::map<std::string, std::string> control;
};

Spool ReadSpool(const std::string& root)
{
    Spool spool;
    // A name starting with "df" goes to data and any other to control, so a stray file upsets the
    // control count that the tests check. A missing root gives an empty spool.
    for (const auto& [path, bytes] : FilesBelow(root)) {
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(path.substr(0, 3), "lp/") << path;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt") << path;
        (name.rfind("df", 0) == 0 ? spool.data : spool.control)[name] = bytes;
    }
    return spool;
}

class LpdClients : public testing::Test {
protected:
    // With port 0 the clients can't be given the number passed in here; they are given what
    // GetPort() returns after the start.
    bool StartOn(int port)
    {
        m_server.SetSpoolRoot(CString::FromUtf8(Root()));
        return m_server.StartServer(nullptr, port);
    }

    // A subfolder of its own keeps the input files and client output out of the spool listing.
    std::string Root() const { return m_folder / "spool"; }

    // Every payload sent by the client lands as exactly one data file equal to it, with one
    // control file naming it.
    void SendEachPayload(const Client& client)
    {
        for (const Payload& payload : Payloads()) {
            SCOPED_TRACE(std::string(client.name) + ", " + payload.name);
            const std::string file = m_folder / "input.bin";
            WriteText(file, payload.bytes);
            const std::string output = m_folder / "client.txt";
            const int rc = RunProgram(client.args(file, m_server.GetPort(), 7), client.env(m_server.GetPort()), 20000,
                                      output);
            // For such a client success means a failing exit code and an untouched spool; there is
            // no pair to compare.
            if (payload.bytes.empty() && client.bRefusesEmpty) {
                EXPECT_NE(rc, 0);
                EXPECT_TRUE(FilesBelow(Root()).empty());
                continue;
            }
            EXPECT_EQ(rc, 0) << ReadText(output);
            // The client may exit before the server has finished with the connection, so the spool
            // is read only once no connection is left.
            ASSERT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 5000));
            const Spool spool = ReadSpool(Root());
            ASSERT_EQ(spool.data.size(), 1u);
            ASSERT_EQ(spool.control.size(), 1u);
            const auto& [dataName, dataBytes] = *spool.data.begin();
            // Compared inside EXPECT_TRUE so that a mismatch reports a size instead of printing up
            // to a megabyte of bytes.
            EXPECT_TRUE(dataBytes == payload.bytes) << "data file differs, " << dataBytes.size() << " bytes";
            const std::string dataFile = dataName.substr(0, dataName.size() - 4);
            EXPECT_NE(spool.control.begin()->second.find(dataFile + "\n"), std::string::npos);
            // Clearing the root lets the next payload again expect exactly one pair.
            std::filesystem::remove_all(Root());
        }
    }

    ScopedTestLog m_log;
    TempFolder m_folder;
    // Declared last, so it is destroyed first, while the folder it spools into and the log still
    // exist.
    CRKLPDSvrThread m_server;
};

TEST_F(LpdClients, EachClientSpoolsEveryFileUnchanged)
{
    ASSERT_TRUE(StartOn(0));
    for (const Client* client : {&kLprng, &kCupsData, &kCupsControl}) {
        const std::string why = client->unavailable();
        if (!why.empty()) {
            // Printed instead of GTEST_SKIP, which would leave the test and drop the remaining
            // clients.
            std::cout << "[  SKIPPED ] " << client->name << ": " << why << "\n";
            continue;
        }
        SendEachPayload(*client);
    }
}

TEST_F(LpdClients, RlprOnThePrinterPort)
{
    const std::string why = RlprMissing();
    if (!why.empty())
        GTEST_SKIP() << why;
    if (!StartOn(CRKLPDSvrThread::kDefaultPort))
        GTEST_SKIP() << "port 515 is taken";
    const Client rlprs[] = {
        {"rlpr", Rlpr, NoEnv, RlprMissing},
        {"rlpr --send-data-first", RlprDataFirst, NoEnv, RlprMissing},
        {"rlpr --windows", RlprWindows, NoEnv, RlprMissing},
    };
    for (const Client& client : rlprs)
        SendEachPayload(client);
}

TEST_F(LpdClients, TwentyJobsAtOnceSpoolTwentyPairs)
{
    ASSERT_TRUE(StartOn(0));
    const Client& client = LprngMissing().empty() ? kLprng : kCupsControl;
    constexpr int kJobs = 20;
    std::set<std::string> sent;
    std::vector<pid_t> pids;
    for (int i = 1; i <= kJobs; ++i) {
        const std::string file = m_folder / ("job" + std::to_string(i) + ".txt");
        // Each text has its own number and length, so mixed or cut jobs can't pass for one
        // another: job 1 has 6 + 997 = 1,003 bytes, job 20 has 7 + 19,940 = 19,947.
        const std::string text = "job " + std::to_string(i) + "\n" + std::string(static_cast<std::size_t>(i) * 997, 'x');
        WriteText(file, text);
        sent.insert(text);
        // Started without waiting, so that the jobs overlap at the server; the exit codes are
        // collected in the loop below.
        pids.push_back(StartProgram(client.args(file, m_server.GetPort(), i), client.env(m_server.GetPort())));
    }
    for (pid_t pid : pids)
        EXPECT_EQ(WaitProgram(pid), 0) << client.name;
    ASSERT_TRUE(WaitFor([this] { return m_server.GetConnectionCount() == 0; }, 5000));
    const Spool spool = ReadSpool(Root());
    ASSERT_EQ(spool.control.size(), static_cast<std::size_t>(kJobs)) << client.name;
    std::set<std::string> received;
    for (const auto& [name, bytes] : spool.control) {
        // Each control file names a data file that holds one of the texts sent.
        std::string dataFile;
        for (const auto& [dataName, dataBytes] : spool.data) {
            // The newline ties the match to the end of a line: without it, a data file name that
            // is the beginning of a longer one would match there too.
            if (bytes.find(dataName.substr(0, dataName.size() - 4) + "\n") != std::string::npos) {
                dataFile = dataName;
                received.insert(dataBytes);
            }
        }
        EXPECT_FALSE(dataFile.empty()) << name;
    }
    // Equal sets mean that no text was lost, altered or added; as the 20 texts differ, at least 20
    // data files were named by control files.
    EXPECT_EQ(received, sent);
}

}  // namespace
