// The processor's print server with many clients at once, idle ones and ones that never read,
// on real loopback sockets: every client is answered or told it is refused.
#include "netmessage.h"
#include "netpacket.h"
#include "nettest_support.h"
#include "printrequestworker.h"
#include "printserverlink.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "registry.h"
#include "zelserverthread.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace server_load {

// Enough descriptors for nNeeded sockets: the soft limit raised up to the hard one.
bool EnsureDescriptors(rlim_t nNeeded)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur >= nNeeded)
        return true;
    limit.rlim_cur = std::min(limit.rlim_max, std::max<rlim_t>(nNeeded, 4096));
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= nNeeded;
}

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char ch : bytes) {
        text += kDigits[ch >> 4];
        text += kDigits[ch & 15];
    }
    return text;
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

std::string Frame(CNetMessage& message)
{
    CNetPacket packet;
    EXPECT_TRUE(message.WriteToPacket(&packet));
    return std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
}

std::string TaskListRequest()
{
    CNetMessage m;
    m.m_nKind = CNetMessage::kindCommand;
    m.m_command.m_nKind = 1;
    m.m_command.m_strText = u"Get all Task List.";
    return Frame(m);
}

std::string PrintRequestFrame(const std::string& strDataFile)
{
    CNetMessage m;
    m.m_nKind = CNetMessage::kindCommand;
    m.m_command.m_nKind = 2;
    m.m_command.m_printRequest.m_strDataFile = CString::FromUtf8(strDataFile);
    m.m_command.m_printRequest.m_nMoveProcessedFile = 0;
    return Frame(m);
}

// A plain loopback client; receive buffer as small as asked (0: the system's).
int Connect(int nPort, int nReceiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (nReceiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nReceiveBuffer, sizeof(nReceiveBuffer));
    if (posixsock::ConnectSocket(fd, posixsock::kLoopback, nPort, 5000) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Send(int fd, const std::string& bytes)
{
    return posixsock::SendAll(fd, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

// What one client read: whole frames decoded, and whether the server closed the connection.
struct Received {
    std::vector<std::unique_ptr<CNetMessage>> messages;
    bool bClosed = false;
};

// Reads every client until each has nFrames frames (or was closed), or the time is up.
std::vector<Received> ReadAll(const std::vector<int>& fds, std::size_t nFrames, std::chrono::milliseconds limit)
{
    std::vector<Received> all(fds.size());
    std::vector<CNetReceiver> receivers(fds.size());
    const auto deadline = Clock::now() + limit;
    std::vector<char> buf(65536);
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<std::size_t> index;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (!all[i].bClosed && all[i].messages.size() < nFrames) {
                waiting.push_back({fds[i], POLLIN, 0});
                index.push_back(i);
            }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (waiting.empty() || left <= 0)
            return all;
        if (::poll(waiting.data(), waiting.size(), static_cast<int>(left)) <= 0)
            continue;
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            if (!waiting[k].revents)
                continue;
            const std::size_t i = index[k];
            const ssize_t n = ::recv(fds[i], buf.data(), buf.size(), MSG_DONTWAIT);
            if (n <= 0) {
                all[i].bClosed = n == 0 || (errno != EAGAIN && errno != EINTR);
                continue;
            }
            BOOL bMore = receivers[i].AppendData(buf.data(), static_cast<std::size_t>(n));
            while (bMore) {
                CNetMessage* pMessage = nullptr;
                bMore = receivers[i].ExtractMessage(&pMessage);
                all[i].messages.emplace_back(pMessage);
            }
        }
    }
}

bool IsTaskList(const CNetMessage& m, const std::vector<CString>& names)
{
    return m.m_nKind == CNetMessage::kindCommand && m.m_command.m_nKind == 1 &&
           m.m_command.m_taskList.m_strProgramName == u"Quorvantis" && m.m_command.m_taskList.m_arNames == names;
}

bool IsRefusal(const CNetMessage& m)
{
    return m.m_nKind == CNetMessage::kindNote && m.m_note.m_nCode == CZelServerThread::kRefusedCode &&
           m.m_note.m_strText == u"Too many connections.";
}

class CountingHost : public CPrintServerHost {
public:
    std::vector<CString> GetOpenTemplatePaths() override
    {
        if (!m_bNumbered)
            return m_templates;
        return {CString::FromUtf8("/srv/jobs/" + std::to_string(++m_nAsked) + ".kbt")};
    }
    void ProcessPrintRequest(const CPrintItem& item) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dataFiles.push_back(item.strDataFile.ToUtf8());
    }
    std::vector<std::string> DataFiles()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_dataFiles;
    }

    std::vector<CString> m_templates{CString(u"/srv/jobs/labels.kbt"), CString(u"/srv/jobs/cards.kbt")};
    // Each answer names one template numbered by the call: the numbers show the order the
    // requests were handled in.
    bool m_bNumbered = false;
    std::atomic<int> m_nAsked{0};
    std::mutex m_mutex;
    std::vector<std::string> m_dataFiles;
};

class PrintServerLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureDescriptors(2500)) << "too few file descriptors for the clients";
        SetSettingsRoot(CString::FromUtf8(m_settings.path()));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"Quorvantis");
        m_root = fs::weakly_canonical(m_settings.path()).string() + "/root";
        fs::create_directories(m_root);
        CProfileStore().WriteProfileString(ProfileKeys::Setting, NetKeys::RequestRoots, CString::FromUtf8(m_root));
    }
    void TearDown() override
    {
        for (int fd : m_fds)
            ::close(fd);
        m_link.reset();
        SetSettingsRoot(CString());
        SetProfileRegistryKey(CString());
        SetProfileAppName(CString());
    }
    void SetInt(LPCTSTR lpszEntry, int nValue) { CProfileStore().WriteProfileInt(ProfileKeys::Setting, lpszEntry, nValue); }
    // The print server started as the program starts it, from the settings.
    int StartServer()
    {
        m_link = std::make_unique<CPrintServerLink>(&m_host);
        EXPECT_TRUE(m_link->OpenPrintServer(0, 0));
        return m_link->GetPrintServer() ? m_link->GetPrintServer()->GetPort() : 0;
    }
    int Add(int fd)
    {
        if (fd >= 0)
            m_fds.push_back(fd);
        return fd;
    }
    void ExpectServedThroughReconnectingFlood();

    ScopedTestLog m_log;
    TempFolder m_settings;
    std::string m_root;
    CountingHost m_host;
    std::unique_ptr<CPrintServerLink> m_link;
    std::vector<int> m_fds;
};

TEST_F(PrintServerLoad, AThousandClientsAtOnceEachGetTheirTaskList)
{
    const int nPort = StartServer();
    std::vector<int> clients;
    for (int i = 0; i < 1000; ++i) {
        clients.push_back(Add(Connect(nPort)));
        ASSERT_GE(clients.back(), 0) << i;
    }
    // All open at once, then every one asks.
    const std::string request = TaskListRequest();
    for (int fd : clients)
        ASSERT_TRUE(Send(fd, request));
    const std::vector<Received> got = ReadAll(clients, 1, 60s);
    int nAnswered = 0;
    for (const Received& r : got)
        nAnswered += r.messages.size() == 1 && IsTaskList(*r.messages[0], m_host.m_templates) ? 1 : 0;
    EXPECT_EQ(nAnswered, 1000);
    EXPECT_EQ(m_link->GetClientIds().size(), 1000u);
}

// Many clients each send a run of requests in uneven chunks, all at once: every client gets
// one task list per request, in the order its requests were handled. Sixty-four clients with
// long runs, and a thousand with short ones.
TEST_F(PrintServerLoad, RepliesToManyClientsComeInTheOrderOfTheirRequests)
{
    m_host.m_bNumbered = true;
    const int nPort = StartServer();
    const struct {
        int nClients;
        std::size_t nRequests;
    } cases[] = {{64, 120}, {1000, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nClients) + " clients");
        std::vector<int> clients;
        for (int i = 0; i < c.nClients; ++i) {
            clients.push_back(Add(Connect(nPort)));
            ASSERT_GE(clients.back(), 0) << i;
        }
        std::string run;
        for (std::size_t i = 0; i < c.nRequests; ++i)
            run += TaskListRequest();
        for (std::size_t pos = 0, step = 0; pos < run.size(); ++step) {
            const std::size_t chunk = std::min<std::size_t>(run.size() - pos, 5 + (step * 337) % 900);
            for (int fd : clients)
                ASSERT_TRUE(Send(fd, run.substr(pos, chunk)));
            pos += chunk;
        }
        const std::vector<Received> got = ReadAll(clients, c.nRequests, 60s);
        std::set<int> seen;
        for (int k = 0; k < c.nClients; ++k) {
            ASSERT_EQ(got[k].messages.size(), c.nRequests) << k;
            int nLast = 0;
            for (const std::unique_ptr<CNetMessage>& m : got[k].messages) {
                ASSERT_EQ(m->m_command.m_taskList.m_arNames.size(), 1u) << k;
                const std::string name = m->m_command.m_taskList.m_arNames[0].ToUtf8();
                ASSERT_TRUE(IsTaskList(*m, {CString::FromUtf8(name)})) << k;
                const int n = std::stoi(name.substr(std::string("/srv/jobs/").size()));
                EXPECT_GT(n, nLast) << "client " << k << " got " << name << " after " << nLast;
                nLast = n;
                seen.insert(n);
            }
        }
        // Each answer went to exactly one client.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.nClients) * c.nRequests);
        for (int fd : clients)
            ::close(fd);
        m_fds.clear();
        ASSERT_TRUE(WaitFor([&] { return m_link->GetClientIds().empty(); }, 10000));
    }
}

TEST_F(PrintServerLoad, IdleConnectionsDelayNoOneAndGoAfterTheIdleTimeout)
{
    SetInt(u"ServerIdleTimeout", 1);
    const int nPort = StartServer();
    // Each starts a frame and stops.
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(Add(Connect(nPort)));
        ASSERT_GE(idle.back(), 0);
        ASSERT_TRUE(Send(idle.back(), std::string(1, '\x20')));
    }
    const auto start = Clock::now();
    const int fd = Add(Connect(nPort));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Send(fd, TaskListRequest()));
    const std::vector<Received> got = ReadAll({fd}, 1, 5s);
    ASSERT_EQ(got[0].messages.size(), 1u);
    EXPECT_TRUE(IsTaskList(*got[0].messages[0], m_host.m_templates));
    EXPECT_LT(Clock::now() - start, 1s);
    // The unfinished frames are closed once idle past the setting; the client that asked stays.
    const std::vector<Received> ends = ReadAll(idle, 1, 10s);
    int nClosed = 0;
    for (const Received& r : ends)
        nClosed += r.bClosed && r.messages.empty() ? 1 : 0;
    EXPECT_EQ(nClosed, 100);
    EXPECT_NE(m_log.Text().find("idle with an unfinished request - closing."), std::string::npos);
    ASSERT_TRUE(Send(fd, TaskListRequest()));
    EXPECT_EQ(ReadAll({fd}, 1, 5s)[0].messages.size(), 1u);
}

TEST_F(PrintServerLoad, AClientThatNeverReadsDelaysNoOneAndGoesAfterTheIdleTimeout)
{
    SetInt(u"ServerIdleTimeout", 1);
    // Long replies (some 16 KB each): a thousand are far more than the socket buffers hold.
    for (int i = 0; i < 80; ++i)
        m_host.m_templates.push_back(CString::FromUtf8("/srv/jobs/" + std::string(90, 'a' + i % 26) + ".kbt"));
    const int nPort = StartServer();
    const int deaf = Add(Connect(nPort, 4096));
    ASSERT_GE(deaf, 0);
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += TaskListRequest();
    ASSERT_TRUE(Send(deaf, many));
    const auto start = Clock::now();
    const int fd = Add(Connect(nPort));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Send(fd, TaskListRequest()));
    const std::vector<Received> got = ReadAll({fd}, 1, 5s);
    ASSERT_EQ(got[0].messages.size(), 1u);
    EXPECT_TRUE(IsTaskList(*got[0].messages[0], m_host.m_templates));
    EXPECT_LT(Clock::now() - start, 1s);
    // Its unread replies stay idle past the setting: it is closed.
    EXPECT_TRUE(WaitFor([&] { return m_link->GetClientIds().size() == 1; }, 10000));
    EXPECT_NE(m_log.Text().find("idle with unread output - closing."), std::string::npos);
}

TEST_F(PrintServerLoad, EveryPrintRequestIsTakenOrRefusedWithAReply)
{
    struct Case {
        int nCap;  // 0: the default
        int nClients;
    } const cases[] = {{0, 300}, {100, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCap);
        if (c.nCap > 0)
            SetInt(u"ServerMaxConnections", c.nCap);
        const int nPort = StartServer();
        // All connected at once; each sends a print request, then asks for the task list, whose
        // reply shows the request before it was handled.
        std::vector<int> clients;
        for (int i = 0; i < c.nClients; ++i) {
            clients.push_back(Add(Connect(nPort)));
            ASSERT_GE(clients.back(), 0);
        }
        for (int i = 0; i < c.nClients; ++i)
            Send(clients[i], PrintRequestFrame(m_root + "/job" + std::to_string(i) + ".txt") + TaskListRequest());
        const std::vector<Received> got = ReadAll(clients, 1, 60s);
        std::set<std::string> taken;
        int nRefused = 0;
        for (int i = 0; i < c.nClients; ++i) {
            ASSERT_GE(got[i].messages.size(), 1u) << i;
            if (IsRefusal(*got[i].messages[0])) {
                ++nRefused;
                EXPECT_TRUE(ReadAll({clients[i]}, 2, 5s)[0].bClosed) << i;
            } else {
                EXPECT_TRUE(IsTaskList(*got[i].messages[0], m_host.m_templates)) << i;
                taken.insert(m_root + "/job" + std::to_string(i) + ".txt");
                // Served before later ones came, then closed to make room for them.
                if (got[i].messages.size() > 1) {
                    EXPECT_TRUE(IsRefusal(*got[i].messages[1])) << i;
                }
            }
        }
        EXPECT_EQ(static_cast<int>(taken.size()) + nRefused, c.nClients);
        // The last to come are served at least; with no cap, every one.
        if (c.nCap > 0) {
            EXPECT_GE(static_cast<int>(taken.size()), c.nCap);
        } else {
            EXPECT_EQ(static_cast<int>(taken.size()), c.nClients);
        }
        // Exactly the requests of the served clients reach the worker, each once.
        ASSERT_TRUE(WaitFor([&] { return m_host.DataFiles().size() >= taken.size(); }, 10000));
        std::this_thread::sleep_for(100ms);
        const std::vector<std::string> files = m_host.DataFiles();
        EXPECT_EQ(std::multiset<std::string>(files.begin(), files.end()),
                  std::multiset<std::string>(taken.begin(), taken.end()));
        for (int fd : m_fds)
            ::close(fd);
        m_fds.clear();
        m_link.reset();
        std::lock_guard<std::mutex> lock(m_host.m_mutex);
        m_host.m_dataFiles.clear();
    }
}

// Connections that never send and ones that send a frame one byte at a time fill the table
// (and more); once the idle timeout has passed since the last of them came, a new client is
// answered, and every one of them was closed. The same with the usual soft limit of 1,024
// descriptors, where the cap leaves room for files.
TEST_F(PrintServerLoad, QuietAndTricklingConnectionsGoWithinTheIdleTimeout)
{
    struct Case {
        rlim_t nSoftLimit;  // 0: as it is
    } const cases[] = {{0}, {1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSoftLimit);
        ScopedSoftLimit limit(c.nSoftLimit);
        ASSERT_TRUE(c.nSoftLimit == 0 || limit.IsSet());
        SetInt(u"ServerIdleTimeout", 1);
        const int nPort = StartServer();
        ASSERT_GT(nPort, 0);
        const int nCap = m_link->GetPrintServer()->GetConnectionCap();
        if (c.nSoftLimit > 0) {
            EXPECT_LT(nCap, 900);
        }
        ChildProcess flood;
        ASSERT_TRUE(flood.Start({"python3", std::string(QV_SOURCE_DIR) + "/tests/net/flood_clients.py",
                                 std::to_string(nPort), "1100", "1100", "300", Hex(TaskListRequest())}));
        std::string line;
        ASSERT_TRUE(flood.ReadExactly(6, line, 60000));
        ASSERT_EQ(line, "ready\n");
        const auto start = Clock::now();
        // The program can still open its files while the table is full.
        TempFolder files;
        const int file = ::open((files.path() + "/t.kbt").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        EXPECT_GE(file, 0);
        if (file >= 0)
            ::close(file);
        // Refused while the table is full, answered once the quiet ones are gone.
        bool bAnswered = false;
        while (!bAnswered && Clock::now() - start < 3s) {
            const int fd = Connect(nPort);
            if (fd < 0)
                continue;
            Send(fd, TaskListRequest());
            const std::vector<Received> got = ReadAll({fd}, 1, 2s);
            bAnswered = got[0].messages.size() == 1 && IsTaskList(*got[0].messages[0], m_host.m_templates);
            ::close(fd);
            if (!bAnswered)
                std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(bAnswered);
        EXPECT_LT(Clock::now() - start, 2s);
        // None of the flood is still open, though the tricklers kept sending.
        bool bAllClosed = false;
        for (int i = 0; i < 20 && !bAllClosed; ++i) {
            ASSERT_TRUE(flood.Write("report\n"));
            ASSERT_TRUE(flood.ReadExactly(17, line, 5000));
            bAllClosed = line == "open 00000 00000\n";
            if (!bAllClosed)
                std::this_thread::sleep_for(100ms);
        }
        EXPECT_TRUE(bAllClosed) << line;
        const std::string log = m_log.Text();
        EXPECT_NE(log.find("idle with no request - closing."), std::string::npos);
        EXPECT_NE(log.find("idle with an unfinished request - closing."), std::string::npos);
        EXPECT_EQ(log.find("Accept Exception"), std::string::npos);
        EXPECT_LE(CountOf(log, "Accept paused"), 1u);
        flood.CloseInput();
        EXPECT_TRUE(flood.WaitExit(10000));
        m_link.reset();
    }
}

// Local connections are not counted per peer, so a program of this machine that connects again
// each connection the server closes fills the whole table; a real client is served all the same,
// each time within a few seconds, while the flood goes on.
void PrintServerLoad::ExpectServedThroughReconnectingFlood()
{
    SetInt(u"ServerMaxConnections", 50);
    const int nPort = StartServer();
    ASSERT_GT(nPort, 0);
    ASSERT_EQ(m_link->GetPrintServer()->GetConnectionCap(), 50);
    ChildProcess flood;
    ASSERT_TRUE(flood.Start({"python3", std::string(QV_SOURCE_DIR) + "/tests/net/reconnect_flood.py",
                             std::to_string(nPort), "200", "60"}));
    std::string line;
    ASSERT_TRUE(flood.ReadExactly(6, line, 30000));
    ASSERT_EQ(line, "ready\n");
    const std::string client = "timeout 5 python3 '" + std::string(QV_SOURCE_DIR) + "/tests/net/print_client.py' tasklist " +
                               std::to_string(nPort) + " /srv/jobs/labels.kbt /srv/jobs/cards.kbt";
    int nServed = 0;
    for (int i = 0; i < 4; ++i)
        nServed += std::system(client.c_str()) == 0 ? 1 : 0;
    EXPECT_EQ(nServed, 4);
    // The flood went on meanwhile: its connections were closed and made again.
    ASSERT_TRUE(flood.Write("report\n"));
    ASSERT_TRUE(flood.ReadExactly(25, line, 5000));
    EXPECT_EQ(line.substr(0, 5), "open ") << line;
    EXPECT_GT(std::stoi(line.substr(17, 7)), 0) << line;
    EXPECT_LE(m_link->GetPrintServer()->GetConnectionCount(), 50 + 8);
    EXPECT_NE(m_log.Text().find("idle the longest - closing it for a new connection."), std::string::npos);
    flood.CloseInput();
    EXPECT_TRUE(flood.WaitExit(10000));
}

TEST_F(PrintServerLoad, AReconnectingLocalFloodLeavesARealClientServed)
{
    ExpectServedThroughReconnectingFlood();
}

// With one thread, the one taking the flood's connections also owns the real client's.
TEST_F(PrintServerLoad, AReconnectingLocalFloodOnOneThreadLeavesARealClientServed)
{
    SetInt(u"ServerThreads", 1);
    ExpectServedThroughReconnectingFlood();
}

// A host taking more than its share of the table is refused; the others are served.
TEST_F(PrintServerLoad, OnePeerAddressGetsItsCapAndNoMore)
{
    SetInt(u"ServerMaxPerPeer", 20);
    const int nPort = StartServer();
    const auto ConnectFrom = [nPort](const char* pszSource) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        posixsock::IPv4 address = 0;
        posixsock::ParseIPv4(pszSource, address);
        local.sin_addr.s_addr = htonl(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
            posixsock::ConnectSocket(fd, posixsock::kLoopback, nPort, 5000) != 0) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        return fd;
    };
    std::vector<int> greedy;
    for (int i = 0; i < 25; ++i) {
        greedy.push_back(Add(ConnectFrom("127.0.0.2")));
        ASSERT_GE(greedy.back(), 0);
    }
    const std::string request = TaskListRequest();
    for (int fd : greedy)
        Send(fd, request);
    const std::vector<Received> got = ReadAll(greedy, 1, 10s);
    int nServed = 0;
    int nRefused = 0;
    for (const Received& r : got) {
        ASSERT_EQ(r.messages.size(), 1u);
        nServed += IsTaskList(*r.messages[0], m_host.m_templates) ? 1 : 0;
        nRefused += IsRefusal(*r.messages[0]) ? 1 : 0;
    }
    EXPECT_EQ(nServed, 20);
    EXPECT_EQ(nRefused, 5);
    // The refusals sent, none of them is counted as output still waiting (while they linger).
    EXPECT_TRUE(WaitFor([&] { return m_link->GetPrintServer()->GetQueuedOutput() == 0; }, 1000))
        << m_link->GetPrintServer()->GetQueuedOutput();
    EXPECT_EQ(m_link->GetPrintServer()->GetPeerConnectionCount(0x7F000002u), 20);
    // Another address, and the local programs' own, are served beside it.
    for (const char* pszSource : {"127.0.0.3", "127.0.0.1"}) {
        const int fd = Add(ConnectFrom(pszSource));
        ASSERT_GE(fd, 0);
        Send(fd, request);
        const std::vector<Received> other = ReadAll({fd}, 1, 5s);
        ASSERT_EQ(other[0].messages.size(), 1u) << pszSource;
        EXPECT_TRUE(IsTaskList(*other[0].messages[0], m_host.m_templates)) << pszSource;
    }
    // A greedy connection that goes makes room for one more of its host.
    ::close(greedy[0]);
    m_fds.erase(m_fds.begin());
    ASSERT_TRUE(WaitFor([&] { return m_link->GetPrintServer()->GetPeerConnectionCount(0x7F000002u) == 19; }, 5000));
    const int again = Add(ConnectFrom("127.0.0.2"));
    Send(again, request);
    const std::vector<Received> next = ReadAll({again}, 1, 5s);
    ASSERT_EQ(next[0].messages.size(), 1u);
    EXPECT_TRUE(IsTaskList(*next[0].messages[0], m_host.m_templates));
}

// The resident memory of the process in bytes.
std::size_t ResidentBytes()
{
    long nPages = 0;
    long nResident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(nResident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A hundred clients each sending all but the end of a 15 MiB frame: the server's buffered input
// stays within its budget (the ones past it are closed), small requests are served meanwhile,
// and the memory goes back once they are gone.
TEST_F(PrintServerLoad, UnfinishedLargeFramesStayWithinTheInputBudget)
{
    const int nPort = StartServer();
    const std::shared_ptr<CZelServerThread> pServer = m_link->GetPrintServer();
    const std::size_t nRssBefore = ResidentBytes();
    constexpr std::uint32_t kFrame = 15u * 1024u * 1024u;
    std::string body(kFrame - 1, '\x01');
    for (int i = 0; i < 4; ++i)
        body[static_cast<std::size_t>(i)] = static_cast<char>((kFrame >> (8 * i)) & 0xFF);
    std::atomic<bool> bDone{false};
    std::atomic<std::size_t> nPeak{0};
    std::thread watch([&] {
        while (!bDone) {
            nPeak = std::max(nPeak.load(), pServer->GetBufferedInput());
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<int> large;
    for (int i = 0; i < 100; ++i) {
        large.push_back(Add(Connect(nPort)));
        ASSERT_GE(large.back(), 0);
    }
    int nSmallAnswered = 0;
    for (int i = 0; i < 100; ++i) {
        posixsock::SendAll(large[i], body.data(), body.size());
        if (i % 25 == 24) {
            const int fd = Add(Connect(nPort));
            Send(fd, TaskListRequest());
            const std::vector<Received> got = ReadAll({fd}, 1, 5s);
            nSmallAnswered += got[0].messages.size() == 1 && IsTaskList(*got[0].messages[0], m_host.m_templates);
        }
    }
    const std::size_t nRssFull = ResidentBytes();
    bDone = true;
    watch.join();
    EXPECT_EQ(nSmallAnswered, 4);
    EXPECT_LE(nPeak.load(), CZelServerThread::kMaxBufferedInput + 1024 * CZelServerThread::kSmallInput);
    EXPECT_GT(nPeak.load(), CZelServerThread::kMaxBufferedInput / 2);
    // The process's growth beside the budget (the sanitizer's own bookkeeping and the clients'
    // buffers vary by a few hundred MiB; without the budget it grew by almost 2 GB).
    EXPECT_LT(nRssFull - std::min(nRssFull, nRssBefore), CZelServerThread::kMaxBufferedInput + (400u << 20));
    EXPECT_NE(m_log.Text().find("over the servers' input budget - closing."), std::string::npos);
    for (int fd : m_fds)
        ::close(fd);
    m_fds.clear();
    EXPECT_TRUE(WaitFor([&] { return pServer->GetBufferedInput() == 0; }, 10000)) << pServer->GetBufferedInput();
}

// The budget is a bound the receivers may reach: a block that brings their memory to it exactly
// is kept, one a byte longer closes its connection. Unfinished frames, each past the small size,
// go in as the pool's threads hand them over.
TEST(ServerInputBudget, ABlockReachingTheBudgetIsKeptOneByteMoreIsNot)
{
    constexpr std::size_t kFrame = 16u * 1024u * 1024u;  // the longest frame a receiver takes
    std::vector<BYTE> bytes(kFrame - 1, 1);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>((kFrame >> (8 * i)) & 0xFF);
    for (const std::size_t nOver : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(nOver);
        CZelServerThread server;
        std::vector<std::size_t> blocks(15, kFrame - 1);
        blocks.push_back(kFrame / 2);
        std::size_t nBefore = 0;
        for (std::size_t n : blocks)
            nBefore += n;
        blocks.push_back(CZelServerThread::kMaxBufferedInput + nOver - nBefore);
        SOCKET hSocket = 1000;
        std::size_t nKept = 0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_LT(blocks[i], bytes.size() + 1);
            ASSERT_GT(blocks[i], CZelServerThread::kSmallInput);
            server.OnAccept(++hSocket);
            CNetPacket packet;
            packet.Borrow(bytes.data(), blocks[i]);
            server.OnReceiveMsg(hSocket, &packet);
            packet.GiveBack();
            const bool bLast = i + 1 == blocks.size();
            if (!bLast || nOver == 0)
                nKept += blocks[i];
            EXPECT_EQ(server.GetBufferedInput(), nKept) << "block " << i;
        }
        EXPECT_EQ(server.GetClientIds().size(), blocks.size() - nOver);
    }
}

// A client that keeps sending, each frame in two halves some time apart, is served for far longer
// than the idle timeout (one second, as the setting says in seconds): each frame is a request
// of its own, and every byte counts as input.
TEST_F(PrintServerLoad, ASlowSteadySenderIsServedPastTheIdleTimeout)
{
    SetInt(u"ServerIdleTimeout", 1);
    const int nPort = StartServer();
    const int fd = Add(Connect(nPort));
    ASSERT_GE(fd, 0);
    const std::string request = TaskListRequest();
    const auto start = Clock::now();
    int nAnswered = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Send(fd, request.substr(0, request.size() / 2)));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(Send(fd, request.substr(request.size() / 2)));
        const std::vector<Received> got = ReadAll({fd}, 1, 2s);
        nAnswered += got[0].messages.size() == 1 && IsTaskList(*got[0].messages[0], m_host.m_templates);
        if (got[0].bClosed)
            break;
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(nAnswered, 6);
    EXPECT_GT(Clock::now() - start, 2500ms);
    // Silent between requests (a client waiting for answers) is not idle either.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Send(fd, request));
    EXPECT_EQ(ReadAll({fd}, 1, 2s)[0].messages.size(), 1u);
    EXPECT_EQ(m_log.Text().find("idle with"), std::string::npos);
}

}  // namespace server_load
