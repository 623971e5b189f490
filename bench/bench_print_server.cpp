// The processor's print server under load: 1, 16, 256 and 1,000 loopback clients each send
// small task-list requests and read every reply; then 1, 16 and 256 clients send print requests
// that are counted where the worker takes them, with printing itself left out. Each run stops
// after 200,000 requests or 20 seconds. "requests_per_s" is the rate of answered (or queued)
// requests; "lost" (sent minus answered or queued) and "wrong" (replies other than the task
// list, byte for byte, from either server) must be 0. The task-list runs, of the print server
// and of the data manager's command server, alternate with runs against a minimal epoll server
// on as many threads that answers each request frame with the same reply frame, the in-run
// reference: "ratio_to_minimal" is the server's rate over its rate.
#include "bench_tempfolder.h"
#include "epollpool.h"
#include "importtask.h"
#include "lpdserverthread.h"
#include "mainfrm.h"
#include "netmessage.h"
#include "printrequestworker.h"
#include "printserverlink.h"
#include "programfolders.h"
#include "zelserverthread.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr long kMaxRequests = 200000;
constexpr auto kMaxTime = std::chrono::seconds(20);

class CountingHost : public CPrintServerHost {
public:
    std::vector<CString> GetOpenTemplatePaths() override { return m_templates; }
    void ProcessPrintRequest(const CPrintItem&) override { m_nQueued.fetch_add(1, std::memory_order_relaxed); }

    std::vector<CString> m_templates;
    std::atomic<long> m_nQueued{0};
};

std::string FrameBytes(CNetMessage& message)
{
    CNetPacket packet;
    message.WriteToPacket(&packet);
    return std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
}

int ConnectLoopback(int nPort)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(nPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(s);
        return -1;
    }
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return s;
}

bool SendAll(int s, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadExactly(int s, char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(s, p, n, 0);
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// One whole frame.
bool ReadFrame(int s, std::vector<char>& buffer)
{
    std::int32_t nLength = 0;
    if (!ReadExactly(s, reinterpret_cast<char*>(&nLength), 4) || nLength < 8)
        return false;
    buffer.resize(static_cast<std::size_t>(nLength) - 4);
    return ReadExactly(s, buffer.data(), buffer.size());
}

// Two descriptors per client (its end and the server's), the soft limit raised to the hard one.
void EnsureDescriptors(int nClients)
{
    rlimit limit{};
    const rlim_t nNeeded = static_cast<rlim_t>(nClients) * 2 + 256;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < nNeeded) {
        limit.rlim_cur = std::min(limit.rlim_max, nNeeded);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

struct Server {
    explicit Server(int nClients)
    {
        EnsureDescriptors(nClients);
        BenchTempFolder("bench_print_server");
        host.m_templates = {GetTemplateFolder() + u"labels.kbt", GetTemplateFolder() + u"cards.kbt",
                            GetTemplateFolder() + u"orders.kbt"};
        if (nClients > CTCPServerThread::kDefaultMaxConnections)
            link.SetMaxConnections(nClients + 8);
        if (link.OpenPrintServer(0, 0))
            nPort = link.GetPrintServer()->GetPort();
    }
    // Connected one after another, each once the server has taken the one before, so the
    // listen backlog never overflows (a dropped connection attempt waits a second).
    std::vector<int> Connect(int nClients)
    {
        std::vector<int> sockets;
        const std::size_t nBefore = link.GetClientIds().size();
        for (int i = 0; i < nClients; ++i) {
            const int s = ConnectLoopback(nPort);
            if (s < 0)
                break;
            sockets.push_back(s);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (link.GetClientIds().size() < nBefore + sockets.size() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        return sockets;
    }

    CountingHost host;
    CPrintServerLink link{&host};
    int nPort = 0;
};

// The in-run reference: a minimal epoll server on as many threads as the print server has,
// each connection on one thread's own level-triggered set. It cuts what it reads into frames
// (a 4-byte length, itself included) and answers each whole one with the reply frame, its
// length written before the given body; one send a read.
class MinimalServer {
public:
    MinimalServer(int nThreads, std::string_view replyBody) : m_replyBody(replyBody)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 511) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        nPort = ntohs(addr.sin_port);
        for (int i = 0; i < nThreads; ++i) {
            m_sets.push_back(::epoll_create1(EPOLL_CLOEXEC));
            m_threads.emplace_back([this, set = m_sets.back()] { Serve(set); });
        }
        m_acceptor = std::thread([this] {
            for (std::size_t next = 0;; ++next) {
                const int s = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (s < 0)
                    return;
                auto pConnection = std::make_unique<Connection>();
                pConnection->s = s;
                epoll_event ev{EPOLLIN, {.ptr = pConnection.get()}};
                {
                    std::lock_guard<std::mutex> lock(m_connectionsLock);
                    m_connections.push_back(std::move(pConnection));
                }
                ::epoll_ctl(m_sets[next % m_sets.size()], EPOLL_CTL_ADD, s, &ev);
            }
        });
    }
    ~MinimalServer()
    {
        m_bStop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread& t : m_threads)
            t.join();
        for (int set : m_sets)
            ::close(set);
        for (const auto& pConnection : m_connections)
            if (pConnection->s >= 0)
                ::close(pConnection->s);
        ::close(m_listen);
    }

    int nPort = 0;

private:
    struct Connection {
        int s = -1;
        std::string input;  // the start of a frame not yet whole
        std::string output;
    };

    // The reply frames for every whole frame read; false when the stream cannot be cut.
    bool Answer(Connection& c, const char* p, std::size_t n)
    {
        c.input.append(p, n);
        std::size_t used = 0;
        while (c.input.size() - used >= 4) {
            std::int32_t nLength = 0;
            std::memcpy(&nLength, c.input.data() + used, 4);
            if (nLength < 8)
                return false;
            if (c.input.size() - used < static_cast<std::size_t>(nLength))
                break;
            used += static_cast<std::size_t>(nLength);
            const std::int32_t nReply = static_cast<std::int32_t>(m_replyBody.size() + 4);
            c.output.append(reinterpret_cast<const char*>(&nReply), 4);
            c.output.append(m_replyBody);
        }
        c.input.erase(0, used);
        return true;
    }

    void Serve(int set)
    {
        epoll_event events[64];
        char buf[65536];
        while (!m_bStop) {
            const int n = ::epoll_wait(set, events, 64, 100);
            for (int i = 0; i < n; ++i) {
                Connection& c = *static_cast<Connection*>(events[i].data.ptr);
                const ssize_t got = ::recv(c.s, buf, sizeof(buf), 0);
                const bool bOk = got > 0 && Answer(c, buf, static_cast<std::size_t>(got)) && SendAll(c.s, c.output);
                c.output.clear();
                if (!bOk) {
                    ::epoll_ctl(set, EPOLL_CTL_DEL, c.s, nullptr);
                    ::close(c.s);
                    c.s = -1;
                }
            }
        }
    }

    std::string m_replyBody;
    int m_listen = -1;
    std::vector<int> m_sets;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
    std::mutex m_connectionsLock;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::atomic<bool> m_bStop{false};
};

// Round trips of nClients connections, each sending the request and reading one frame back,
// until each made nQuota or the time is up: the rate per second of replies equal to the
// expected frame; the others are counted in *pWrong.
double RunRoundTrips(const std::vector<int>& sockets, const std::string& bytes, const std::string& expected,
                     long nQuota, long* pSent = nullptr, long* pAnswered = nullptr, long* pWrong = nullptr)
{
    std::atomic<long> nSent{0}, nAnswered{0}, nWrong{0};
    const std::string_view body = std::string_view(expected).substr(4);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + kMaxTime;
    std::vector<std::thread> clients;
    for (int s : sockets) {
        clients.emplace_back([&, s] {
            std::vector<char> reply;
            for (long i = 0; i < nQuota && std::chrono::steady_clock::now() < deadline; ++i) {
                nSent.fetch_add(1, std::memory_order_relaxed);
                if (!SendAll(s, bytes) || !ReadFrame(s, reply))
                    return;
                if (std::string_view(reply.data(), reply.size()) == body)
                    nAnswered.fetch_add(1, std::memory_order_relaxed);
                else
                    nWrong.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pWrong)
        *pWrong = nWrong.load();
    if (pSent)
        *pSent = nSent.load();
    if (pAnswered)
        *pAnswered = nAnswered.load();
    return dSeconds > 0 ? static_cast<double>(nAnswered.load()) / dSeconds : 0;
}

// The closes of a run are handled before the next run connects.
void WaitForCloses(const CPrintServerLink& link)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!link.GetClientIds().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Report(benchmark::State& state, long nSent, long nDone, double dSeconds)
{
    state.SetIterationTime(dSeconds);
    state.counters["requests"] = static_cast<double>(nDone);
    state.counters["requests_per_s"] = dSeconds > 0 ? static_cast<double>(nDone) / dSeconds : 0;
    state.counters["lost"] = static_cast<double>(nSent - nDone);
}

// A connected client per socket of the server, each taken before the next connects.
std::vector<int> ConnectClients(int nPort, int nClients, const std::function<std::size_t()>& countTaken)
{
    std::vector<int> sockets;
    const std::size_t nBefore = countTaken ? countTaken() : 0;
    for (int i = 0; i < nClients && nPort > 0; ++i) {
        const int s = ConnectLoopback(nPort);
        if (s < 0)
            break;
        sockets.push_back(s);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (countTaken && countTaken() < nBefore + sockets.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    return sockets;
}

// The task-list round trips of one server against the minimal server on as many threads, the
// same clients on both: rounds alternate between them (in turn first), so a change of the
// machine's load falls on both. "ratio_to_minimal" is the median of the rounds' ratios; the
// rates are those of all rounds.
void RunAgainstMinimal(benchmark::State& state, int nPort, const std::function<std::size_t()>& countTaken,
                       const std::string& bytes, const std::string& expected)
{
    constexpr int kRounds = 6;
    const int nClients = static_cast<int>(state.range(0));
    const long nQuota = std::max(1L, kMaxRequests / nClients / kRounds);
    for (auto _ : state) {
        MinimalServer reference(CEpollWorkerPool::UsableCores(), std::string_view(expected).substr(4));
        const std::vector<int> sockets = ConnectClients(nPort, nClients, countTaken);
        const std::vector<int> refSockets = ConnectClients(reference.nPort, nClients, {});
        if (static_cast<int>(sockets.size()) != nClients || static_cast<int>(refSockets.size()) != nClients) {
            state.SkipWithError("not every client could connect");
            for (int s : sockets)
                ::close(s);
            for (int s : refSockets)
                ::close(s);
            return;
        }
        long nSent = 0;
        long nAnswered = 0;
        long nWrong = 0;
        double dSeconds = 0;
        long nRefAnswered = 0;
        long nRefWrong = 0;
        double dRefSeconds = 0;
        std::vector<double> ratios;
        for (int r = 0; r < kRounds; ++r) {
            double dRate = 0;
            double dRefRate = 0;
            for (int k = 0; k < 2; ++k) {
                const bool bServer = (k == 0) == (r % 2 == 0);
                long nRoundSent = 0;
                long nRoundAnswered = 0;
                long nRoundWrong = 0;
                const auto start = std::chrono::steady_clock::now();
                if (bServer)
                    dRate = RunRoundTrips(sockets, bytes, expected, nQuota, &nRoundSent, &nRoundAnswered, &nRoundWrong);
                else
                    dRefRate = RunRoundTrips(refSockets, bytes, expected, nQuota, nullptr, &nRoundAnswered, &nRoundWrong);
                const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (bServer) {
                    nSent += nRoundSent;
                    nAnswered += nRoundAnswered;
                    nWrong += nRoundWrong;
                    dSeconds += d;
                } else {
                    nRefWrong += nRoundWrong;
                    nRefAnswered += nRoundAnswered;
                    dRefSeconds += d;
                }
            }
            if (dRefRate > 0)
                ratios.push_back(dRate / dRefRate);
        }
        for (int s : sockets)
            ::close(s);
        for (int s : refSockets)
            ::close(s);
        Report(state, nSent, nAnswered, dSeconds);
        state.counters["wrong"] = static_cast<double>(nWrong + nRefWrong);
        state.counters["minimal_per_s"] = dRefSeconds > 0 ? static_cast<double>(nRefAnswered) / dRefSeconds : 0;
        std::sort(ratios.begin(), ratios.end());
        state.counters["ratio_to_minimal"] =
            ratios.empty() ? 0 : (ratios[(ratios.size() - 1) / 2] + ratios[ratios.size() / 2]) / 2;
    }
}

CNetMessage TaskListMessage()
{
    CNetMessage message;
    message.m_nKind = CNetMessage::kindCommand;
    message.m_command.m_nKind = 1;
    message.m_command.m_strText = u"Get all Task List.";
    return message;
}

void BM_TaskListRequests(benchmark::State& state)
{
    const int nClients = static_cast<int>(state.range(0));
    Server server(nClients);
    if (server.nPort == 0) {
        state.SkipWithError("the print server did not start");
        return;
    }
    CNetMessage request = TaskListMessage();
    // The reply every request must get, byte for byte.
    CNetMessage reply = TaskListMessage();
    reply.m_command.m_taskList.m_strProgramName = u"Quorvantis";
    reply.m_command.m_taskList.m_arNames = server.host.m_templates;
    RunAgainstMinimal(
        state, server.nPort, [&server] { return server.link.GetClientIds().size(); }, FrameBytes(request),
        FrameBytes(reply));
    WaitForCloses(server.link);
}
BENCHMARK(BM_TaskListRequests)->Arg(1)->Arg(16)->Arg(256)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same round trips against the data manager's command server, run by its main frame.
void BM_DataManagerTaskListRequests(benchmark::State& state)
{
    const int nClients = static_cast<int>(state.range(0));
    EnsureDescriptors(nClients);
    BenchTempFolder("bench_print_server");
    SetCurrentTaskName(u"Dremvo Task");
    CMainFrame frame;
    frame.SetImportRoot(CString::FromUtf8(BenchTempFolder("bench_print_server") + "/import"));
    if (!frame.StartCommandServer(0)) {
        state.SkipWithError("the command server did not start");
        return;
    }
    CZelServerThread* pServer = frame.GetCommandServer();
    CNetMessage request = TaskListMessage();
    CNetMessage reply = TaskListMessage();
    reply.m_command.m_taskList.m_strProgramName = u"Tabrovane";
    reply.m_command.m_taskList.m_arNames = {CString(u"Dremvo Task")};
    RunAgainstMinimal(
        state, pServer->GetPort(), [pServer] { return pServer->GetClientIds().size(); }, FrameBytes(request),
        FrameBytes(reply));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pServer->GetClientIds().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frame.StopCommandServer();
}
BENCHMARK(BM_DataManagerTaskListRequests)->Arg(16)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PrintRequestsQueued(benchmark::State& state)
{
    const int nClients = static_cast<int>(state.range(0));
    Server server(nClients);
    if (server.nPort == 0) {
        state.SkipWithError("the print server did not start");
        return;
    }
    CNetMessage request;
    request.m_nKind = CNetMessage::kindCommand;
    request.m_command.m_nKind = 2;
    request.m_command.m_strText = u"Print";
    request.m_command.m_printRequest.m_strTemplate = GetTemplateFolder() + u"orders.kbt";
    request.m_command.m_printRequest.m_strDataFile = GetDataSubFolder(u"Data") + u"orders.txt";
    const std::string bytes = FrameBytes(request);
    const long nQuota = std::max(1L, kMaxRequests / nClients);

    for (auto _ : state) {
        const std::vector<int> sockets = server.Connect(nClients);
        std::atomic<long> nSent{0};
        const long nBefore = server.host.m_nQueued.load();
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + kMaxTime;
        std::vector<std::thread> clients;
        for (int s : sockets) {
            clients.emplace_back([&, s] {
                for (long i = 0; i < nQuota && std::chrono::steady_clock::now() < deadline; ++i) {
                    if (!SendAll(s, bytes))
                        return;
                    nSent.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
        for (std::thread& t : clients)
            t.join();
        // Every request sent is waited for, within the run's time.
        while (server.host.m_nQueued.load() - nBefore < nSent.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int s : sockets)
            ::close(s);
        Report(state, nSent.load(), server.host.m_nQueued.load() - nBefore, dSeconds);
        WaitForCloses(server.link);
    }
}
BENCHMARK(BM_PrintRequestsQueued)->Arg(1)->Arg(16)->Arg(256)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The data manager's LPD server: 1, 16 and 60 clients each send small two-file jobs, one
// connection per job, waiting for every acknowledgement. Stops after 20,000 jobs or 20 seconds.
// "jobs_per_s" counts acknowledged jobs; "lost" counts jobs begun whose spooled data file is
// missing or differs from what was sent, and must be 0.
constexpr long kMaxJobs = 20000;

bool ReadAck(int s)
{
    char ack = 1;
    return ReadExactly(s, &ack, 1) && ack == 0;
}

// "<code><count> <name>\n", built by appending (gcc 12 warns falsely on chains of +).
std::string SubCommand(char code, std::size_t nCount, const std::string& strName)
{
    std::string line(1, code);
    line += std::to_string(nCount);
    line += ' ';
    line += strName;
    line += '\n';
    return line;
}

bool SendJob(int nPort, const std::string& strName, const std::string& strData)
{
    const int s = ConnectLoopback(nPort);
    if (s < 0)
        return false;
    const std::string control = "H127.0.0.1\nPbench\nldf" + strName + "\n";
    const bool bDone =
        SendAll(s, "\x02lp\n") && ReadAck(s) &&
        SendAll(s, SubCommand('\x02', control.size(), "cf" + strName)) && ReadAck(s) &&
        SendAll(s, control) && SendAll(s, std::string(1, '\0')) && ReadAck(s) &&
        SendAll(s, SubCommand('\x03', strData.size(), "df" + strName)) && ReadAck(s) &&
        SendAll(s, strData) && SendAll(s, std::string(1, '\0')) && ReadAck(s);
    ::close(s);
    return bDone;
}

std::string JobName(int nClient, long nJob)
{
    std::string name("A");
    name += std::to_string(nClient);
    name += '_';
    name += std::to_string(nJob);
    name += "bench";
    return name;
}

std::string JobData(int nClient, long nJob)
{
    std::string data("job ");
    data += std::to_string(nClient);
    data += '/';
    data += std::to_string(nJob);
    data += '\n';
    data.append(static_cast<std::size_t>(200 + nJob % 50), 'x');
    return data;
}

void BM_LPDJobs(benchmark::State& state)
{
    const int nClients = static_cast<int>(state.range(0));
    const std::string root = BenchTempFolder("bench_print_server") + "/spool" + std::to_string(nClients);
    CRKLPDSvrThread server;
    server.SetSpoolRoot(CString::FromUtf8(root));
    if (!server.StartServer(nullptr, 0)) {
        state.SkipWithError("the LPD server did not start");
        return;
    }
    const long nQuota = std::max(1L, kMaxJobs / nClients);
    for (auto _ : state) {
        std::atomic<long> nAcked{0};
        std::vector<long> sent(static_cast<std::size_t>(nClients), 0);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + kMaxTime;
        std::vector<std::thread> clients;
        for (int c = 0; c < nClients; ++c) {
            clients.emplace_back([&, c] {
                for (long i = 0; i < nQuota && std::chrono::steady_clock::now() < deadline; ++i) {
                    sent[static_cast<std::size_t>(c)] = i + 1;
                    if (!SendJob(server.GetPort(), JobName(c, i), JobData(c, i)))
                        return;
                    nAcked.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
        for (std::thread& t : clients)
            t.join();
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto closeDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.GetConnectionCount() > 0 && std::chrono::steady_clock::now() < closeDeadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        long nLost = 0;
        for (int c = 0; c < nClients; ++c) {
            for (long i = 0; i < sent[static_cast<std::size_t>(c)]; ++i) {
                std::ifstream in(root + "/lp/df" + JobName(c, i) + ".txt", std::ios::binary);
                const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (!in.is_open() || got != JobData(c, i))
                    ++nLost;
            }
        }
        state.SetIterationTime(dSeconds);
        state.counters["jobs"] = static_cast<double>(nAcked.load());
        state.counters["jobs_per_s"] = dSeconds > 0 ? static_cast<double>(nAcked.load()) / dSeconds : 0;
        state.counters["lost"] = static_cast<double>(nLost);
    }
    server.StopServer();
}
BENCHMARK(BM_LPDJobs)->Arg(1)->Arg(16)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
