#include "tcpserver.h"

#include "netpacket.h"
#include "serverlog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

struct CTCPServerThread::Entry final : CEpollWorkerPool::Handler {
    explicit Entry(CTCPServerThread* pOwner) : pServer(pOwner) {}
    void OnEpollEvents(std::uint32_t nEvents) override { pServer->HandleEntry(this, nEvents); }

    CTCPServerThread* pServer;
    // One pass over the connection's events at a time: its callbacks stay in order.
    std::mutex handling;
    // Guards what follows and every change of the connection's epoll events.
    std::mutex out;
    SOCKET hSocket = 0;  // 0: free
    bool bReady = false;
    // A pass runs: it arms the events itself when done.
    bool bInPass = false;
    bool bCloseAfterFlush = false;
    bool bDrop = false;
    // Closed for writing and out of the table: what still comes is read and thrown away, so
    // the last reply is not cut by a reset, until the peer closes or the linger time ends.
    bool bLinger = false;
    bool bDetached = false;
    std::int64_t nLingerStart = 0;
    // Output not yet written, from nFrontSent on: one block, reused from reply to reply.
    std::string queue;
    std::size_t nFrontSent = 0;
    // All written or dropped; a block grown past kKeepOutput is given back.
    void ClearOutput()
    {
        constexpr std::size_t kKeepOutput = 64u * 1024u;
        if (queue.capacity() > kKeepOutput)
            std::string().swap(queue);
        else
            queue.clear();
        nFrontSent = 0;
    }
    std::size_t nQueued = 0;
    // The part of nQueued the server's total holds: output written within the pass that
    // queued it never touches the shared count.
    std::size_t nCounted = 0;
    posixsock::IPv4 peer = 0;
    // Input: a request begun and unfinished, inside a transfer, any byte since the accept.
    std::atomic<bool> bPartial{false};
    std::atomic<bool> bTransfer{false};
    std::atomic<bool> bHeard{false};
    // Steady-clock milliseconds of the accept, of the current request's first byte, of the
    // last input and of the last output progress.
    std::int64_t nAccepted = 0;
    // The order of the accepts, finer than the clock.
    std::uint64_t nSerial = 0;
    std::atomic<std::int64_t> nRequestStart{0};
    std::atomic<std::int64_t> nLastInput{0};
    std::atomic<std::int64_t> nLastOutput{0};
    // The subclass's pointer (SetConnectionData), touched only within the connection's pass.
    void* pData = nullptr;
};

struct CTCPServerThread::Listener final : CEpollWorkerPool::Handler {
    explicit Listener(CTCPServerThread* pOwner) : pServer(pOwner) {}
    void OnEpollEvents(std::uint32_t) override { pServer->AcceptConnection(); }

    CTCPServerThread* pServer;
};

namespace {

// Written output is moved out of the block once this much of it is gone and at least half.
constexpr std::size_t kCompactOutput = 256u * 1024u;
// Output a pass may queue before the server's total counts it.
constexpr std::size_t kCountStep = 64u * 1024u;
// Reads of one pass before the others get their turn.
constexpr int kReadsPerPass = 16;
// Accepts of one pass: the thread taking them also serves its own connections between passes,
// which a peer connecting again each time one is closed would starve otherwise.
constexpr int kAcceptsPerPass = 32;
// How long a closing connection's input is still read and thrown away.
constexpr std::int64_t kLingerMs = 2000;
// How long accepting rests when descriptors ran out.
constexpr std::int64_t kAcceptPauseMs = 100;

// Milliseconds of the monotonic clock at the tick's resolution: read on every read and write,
// it costs less than the precise clock, and the timeouts need no more.
std::int64_t NowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The connection whose input this thread hands to OnReceiveMsg: a reply to it needs no look-up.
struct CurrentPass {
    const void* pServer = nullptr;
    void* pEntry = nullptr;
};
thread_local CurrentPass t_pass;

// The receive block of a pool thread: a packet handed to OnReceiveMsg lives for that call.
CNetPacket& ThreadReceivePacket()
{
    thread_local CNetPacket packet;
    if (packet.GetCapacity() < SocketContext::kReceivePacketSize)
        packet.Reserve(SocketContext::kReceivePacketSize);
    return packet;
}

// Errors of the system running short (descriptors, memory): accepting again at once would
// only spin, so the listener pauses a little first.
bool IsShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

bool MatchesAllowEntry(const CString& strEntry, posixsock::IPv4 peer)
{
    const std::string entry = strEntry.ToUtf8();
    const std::size_t slash = entry.find('/');
    if (slash != std::string::npos) {
        posixsock::IPv4 network = 0;
        int bits = -1;
        try {
            std::size_t used = 0;
            bits = std::stoi(entry.substr(slash + 1), &used);
            if (used != entry.size() - slash - 1)
                bits = -1;
        } catch (const std::exception&) {
            bits = -1;
        }
        if (bits < 0 || bits > 32 || !posixsock::ParseIPv4(entry.substr(0, slash), network))
            return false;
        const posixsock::IPv4 mask = bits == 0 ? 0u : ~0u << (32 - bits);
        return (peer & mask) == (network & mask);
    }
    if (!entry.empty() && entry.back() == '.')
        return posixsock::FormatIPv4(peer).compare(0, entry.size(), entry) == 0;
    posixsock::IPv4 address = 0;
    return posixsock::ParseIPv4(entry, address) && address == peer;
}

}  // namespace

CTCPServerThread::CTCPServerThread(int nPort) : m_nPort(nPort) {}

CTCPServerThread::~CTCPServerThread()
{
    Stop();
}

void CTCPServerThread::OnAccept(SOCKET)
{
    SERVER_LOG(u"MSG: OnAccept!\n");
}

void CTCPServerThread::OnReceiveMsg(SOCKET, CNetPacket*) {}

void CTCPServerThread::OnSendMsg()
{
    SERVER_LOG(u"MSG: OnSendMsg!\n");
}

void CTCPServerThread::OnCloseSocket(SOCKET) {}

BOOL CTCPServerThread::IsInputPending(SOCKET)
{
    return FALSE;
}

BOOL CTCPServerThread::IsTransferring(SOCKET)
{
    return FALSE;
}

BOOL CTCPServerThread::GetRefusal(CNetPacket*)
{
    return FALSE;
}

void CTCPServerThread::LoadLimits(const std::function<int(LPCTSTR, int)>& readInt)
{
    const int nMax = readInt(u"ServerMaxConnections", kDefaultMaxConnections);
    m_nMaxConnections = nMax > 0 ? nMax : kDefaultMaxConnections;
    const int nPerPeer = readInt(u"ServerMaxPerPeer", kDefaultMaxPerPeer);
    m_nMaxPerPeer = nPerPeer > 0 ? nPerPeer : kDefaultMaxPerPeer;
    const int nIdle = readInt(u"ServerIdleTimeout", kDefaultIdleTimeoutMs / 1000);
    m_nIdleTimeoutMs = nIdle >= 0 && nIdle <= 86400 ? nIdle * 1000 : kDefaultIdleTimeoutMs;
    const int nThreads = readInt(u"ServerThreads", 0);
    m_nWorkers = nThreads >= 0 && nThreads <= 256 ? nThreads : 0;
}

BOOL CTCPServerThread::IsPeerAllowed(posixsock::IPv4 peer) const
{
    if (m_nBindAddress == posixsock::kLoopback)
        return TRUE;
    return std::any_of(m_arAllow.begin(), m_arAllow.end(),
                       [peer](const CString& entry) { return MatchesAllowEntry(entry, peer); });
}

BOOL CTCPServerThread::Start(int nPort)
{
    if (m_bRunning)
        return TRUE;
    if (nPort != 0)
        m_nPort = nPort;
    posixsock::IPv4 address = posixsock::kLoopback;
    if (!m_strBindAddress.IsEmpty() && !posixsock::ParseIPv4(m_strBindAddress.ToUtf8(), address)) {
        SERVER_LOG(u"ERR: bad listen address \"%s\"\n", m_strBindAddress);
        return FALSE;
    }
    m_nBindAddress = address;
    FitCapsToDescriptors();
    if (m_spareFd < 0)
        m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_bAcceptPaused = false;
    m_bShortageLogged = false;
    if (!AddWakeEvent())
        return FALSE;
    if (!StartWorkThread()) {
        m_pool.Stop();
        return FALSE;
    }
    if (!StartListenThread()) {
        m_pool.Stop();
        return FALSE;
    }
    m_bRunning = TRUE;
    return TRUE;
}

BOOL CTCPServerThread::AddWakeEvent()
{
    if (m_pool.Create())
        return TRUE;
    SERVER_LOG(u"epoll_create() failed with error %d\n", posixsock::LastSocketError());
    SERVER_LOG(u"ERR: 创建 \"事件列表变化\" 事件失败\n");
    return FALSE;
}

BOOL CTCPServerThread::StartWorkThread()
{
    const int nThreads = m_nWorkers > 0 ? m_nWorkers : CEpollWorkerPool::UsableCores();
    if (m_pool.StartThreads(nThreads, [] {
            SERVER_LOG(u"CTCPServerThread::StartWorkThread(0x%3x) was created \n", CRecursiveLock::CurrentThreadId());
        })) {
        m_bSweepStop = false;
        m_sweeper = std::thread([this] { SweepIdle(); });
        return TRUE;
    }
    SERVER_LOG(u"ERR: std::thread _ServerWorkThread error!\n");
    SERVER_LOG(u"ERR: 启动服务器工作线程出错!\n");
    return FALSE;
}

BOOL CTCPServerThread::StartListenThread()
{
    try {
        m_listenSocket.Create(0);
        m_listenSocket.BindAndListen(m_nPort, kBacklog, m_strBindAddress);
        if (!posixsock::SetNonBlocking(m_listenSocket, TRUE))
            throw CMySocketException(CString(u"ioctlsocket 非阻塞方式"));
        m_nPort = m_listenSocket.GetLocalPort();
        m_pListener = std::make_unique<Listener>(this);
        if (!m_pool.Add(m_listenSocket, m_pListener.get()))
            throw CMySocketException(CString(u"epoll_ctl"));
    } catch (const CMySocketException& e) {
        CString text;
        e.GetErrorText(text);
        SERVER_LOG(u"ERR: %s\n", text);
        SERVER_LOG(u"ERR: 启动服务器侦听线程出错!\n");
        try {
            m_listenSocket.Close();
        } catch (const CMySocketException&) {
        }
        return FALSE;
    }
    SERVER_LOG(u"MSG: Listening on %s:%d\n", m_strBindAddress.IsEmpty() ? CString(u"127.0.0.1") : m_strBindAddress,
               m_nPort);
    return TRUE;
}

BOOL CTCPServerThread::Stop()
{
    if (m_pool.InPoolThread()) {
        SERVER_LOG(u"ERR: Stop called on a server thread\n");
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(m_sweepLock);
        m_bSweepStop = true;
    }
    m_sweepWake.notify_all();
    if (m_sweeper.joinable())
        m_sweeper.join();
    m_pool.Stop();
    try {
        m_listenSocket.Close();
    } catch (const CMySocketException& e) {
        CString text;
        e.GetErrorText(text);
        SERVER_LOG(u"ERR: disconnect error--%s\n", text);
    }
    m_pListener.reset();
    if (m_spareFd >= 0)
        ::close(m_spareFd);
    m_spareFd = -1;
    std::vector<std::unique_ptr<Entry>> entries;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        entries.swap(m_entries);
        m_live.clear();
        m_peerCounts.clear();
        m_free.clear();
        m_lingering.clear();
        m_nLingering = 0;
    }
    for (const std::unique_ptr<Entry>& pEntry : entries)
        if (pEntry->hSocket != 0)
            posixsock::CloseSocket(pEntry->hSocket);
    m_bRunning = FALSE;
    return TRUE;
}

int CTCPServerThread::GetConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return static_cast<int>(m_live.size());
}

int CTCPServerThread::GetPeerConnectionCount(posixsock::IPv4 peer) const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    const auto it = m_peerCounts.find(peer);
    return it == m_peerCounts.end() ? 0 : it->second;
}

void CTCPServerThread::UnlistLocked(Entry* pEntry, SOCKET hSocket)
{
    const auto it = m_live.find(hSocket);
    if (it == m_live.end() || it->second != pEntry)
        return;
    m_live.erase(it);
    const auto peer = m_peerCounts.find(pEntry->peer);
    if (peer != m_peerCounts.end() && --peer->second <= 0)
        m_peerCounts.erase(peer);
}

CTCPServerThread::Entry* CTCPServerThread::FindEntry(SOCKET hSocket) const
{
    const auto it = m_live.find(hSocket);
    return it == m_live.end() ? nullptr : it->second;
}

CTCPServerThread::Entry* CTCPServerThread::TakeEntry()
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    if (!m_free.empty()) {
        Entry* pEntry = m_free.back();
        m_free.pop_back();
        return pEntry;
    }
    m_entries.push_back(std::make_unique<Entry>(this));
    return m_entries.back().get();
}

void CTCPServerThread::Refuse(SOCKET hSocket)
{
    CNetPacket packet;
    bool bLinger = GetRefusal(&packet) && packet.GetLength() > 0;
    if (bLinger) {
        std::lock_guard<std::mutex> lock(m_tableLock);
        bLinger = m_nLingering < m_nLingerCap;
    }
    if (!bLinger) {
        posixsock::CloseSocket(hSocket);
        return;
    }
    posixsock::SetNonBlocking(hSocket, TRUE);
    Entry* pEntry = TakeEntry();
    std::lock_guard<std::mutex> pass(pEntry->handling);
    {
        std::lock_guard<std::mutex> table(m_tableLock);
        ++m_nLingering;
        m_lingering.push_back(pEntry);
    }
    std::lock_guard<std::mutex> lock(pEntry->out);
    pEntry->hSocket = hSocket;
    pEntry->bReady = true;
    pEntry->bDetached = true;
    pEntry->bDrop = pEntry->bLinger = false;
    pEntry->bPartial = false;
    pEntry->nLastInput = pEntry->nLastOutput = NowMs();
    pEntry->queue.append(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
    pEntry->nQueued = packet.GetLength();
    CountQueuedLocked(pEntry);
    pEntry->bCloseAfterFlush = true;
    FlushLocked(pEntry);
    if (!m_pool.AddEdge(hSocket, pEntry)) {
        pEntry->bDrop = true;
        posixsock::ShutdownSocket(hSocket);
    }
}

void CTCPServerThread::AcceptConnection()
{
    // More waiting comes again with the listener re-armed below.
    for (int nPass = 0; nPass < kAcceptsPerPass; ++nPass) {
        posixsock::IPv4 peer = 0;
        // Without exceptions: nothing is made while descriptors or memory run short.
        const SOCKET hAccepted = posixsock::AcceptSocket(m_listenSocket, &peer);
        if (hAccepted == INVALID_SOCKET) {
            const int error = posixsock::LastSocketError();
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (IsShortage(error)) {
                PauseAccepting(error);
                return;
            }
            if (error != EAGAIN && error != EWOULDBLOCK)
                SERVER_LOG(u"ERR: Accept Exception! (error %d)\n", error);
            break;
        }
        CTCPSocket client(hAccepted);
        if (m_bShortageLogged.exchange(false))
            SERVER_LOG(u"MSG: Accepting connections again.\n");
        const SOCKET hSocket = client.GetHandle();
        if (!IsPeerAllowed(peer)) {
            SERVER_LOG(u"MSG: Socket(%d) from %hs refused: not on the allow list\n", hSocket,
                       posixsock::FormatIPv4(peer).c_str());
            posixsock::CloseSocket(hSocket);
            continue;
        }
        int nFromPeer = 0;
        bool bRoom = true;
        Entry* pVictim = [&] {
            std::lock_guard<std::mutex> lock(m_tableLock);
            const auto it = m_peerCounts.find(peer);
            nFromPeer = it == m_peerCounts.end() ? 0 : it->second;
            return FindRoomLocked(bRoom);
        }();
        if (pVictim)
            CloseForRoom(pVictim);
        if (!bRoom) {
            Refuse(hSocket);
            SERVER_LOG(u"Too many connections - closing socket.\n");
            continue;
        }
        if (peer != posixsock::kLoopback && nFromPeer >= m_nMaxPerPeer) {
            Refuse(hSocket);
            SERVER_LOG(u"Too many connections from %hs - closing socket.\n", posixsock::FormatIPv4(peer).c_str());
            continue;
        }
        client.SetOptions(0);
        posixsock::SetNonBlocking(hSocket, TRUE);
        Entry* pEntry = TakeEntry();
        std::lock_guard<std::mutex> pass(pEntry->handling);
        {
            std::lock_guard<std::mutex> lock(pEntry->out);
            pEntry->hSocket = hSocket;
            pEntry->bReady = true;
            pEntry->bInPass = true;
            pEntry->bCloseAfterFlush = pEntry->bDrop = pEntry->bLinger = pEntry->bDetached = false;
            pEntry->bPartial = pEntry->bTransfer = pEntry->bHeard = false;
            pEntry->peer = peer;
            pEntry->nAccepted = pEntry->nRequestStart = pEntry->nLastInput = pEntry->nLastOutput = NowMs();
            pEntry->nSerial = ++m_nAcceptSerial;
            pEntry->pData = nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(m_tableLock);
            m_live[hSocket] = pEntry;
            ++m_peerCounts[peer];
        }
        {
            m_callbackLock.Lock();
            CLockGuard guard(&m_callbackLock);
            t_pass = {this, pEntry};
            OnAccept(hSocket);
            t_pass = {};
        }
        bool bAdded;
        {
            std::lock_guard<std::mutex> lock(pEntry->out);
            pEntry->bInPass = false;
            FlushLocked(pEntry);
            bAdded = m_pool.AddEdge(hSocket, pEntry);
        }
        if (!bAdded) {
            SERVER_LOG(u"ERR: 关联完成端口时发生错误 (error %d)\n", posixsock::LastSocketError());
            RemoveEntry(pEntry);
            continue;
        }
        SERVER_LOG(u"MSG: New Client Socket %d Connected\n", hSocket);
    }
    if (!m_pool.Rearm(m_listenSocket, m_pListener.get()))
        SERVER_LOG(u"ERR: epoll_ctl on the listening socket failed with error %d\n", posixsock::LastSocketError());
}

CTCPServerThread::Entry* CTCPServerThread::FindRoomLocked(bool& bRoom)
{
    bRoom = true;
    if (static_cast<int>(m_live.size()) < m_nConnectionCap)
        return nullptr;
    int nClosing = 0;
    Entry* pVictim = nullptr;
    int nVictimRank = 0;
    std::int64_t nVictimSince = 0;
    std::uint64_t nVictimSerial = 0;
    for (const auto& [hSocket, pEntry] : m_live) {
        std::lock_guard<std::mutex> lock(pEntry->out);
        if (pEntry->hSocket != hSocket)
            continue;
        if (pEntry->bDrop || pEntry->bCloseAfterFlush || pEntry->bLinger) {
            ++nClosing;
            continue;
        }
        if (pEntry->bInPass)
            continue;
        // First one that never sent a byte, then one between requests, then any other; of
        // those, the one idle longest (the one accepted first of a tick).
        const bool bQuiet = pEntry->nQueued == 0 && !pEntry->bPartial;
        int nRank = !pEntry->bHeard && bQuiet ? 0 : bQuiet ? 1 : 2;
        const std::int64_t nActive = std::max(pEntry->nLastInput.load(), pEntry->nLastOutput.load());
        std::int64_t nSince = nRank == 0 ? 0 : nActive;
        const std::uint64_t nSerial = pEntry->nSerial;
        const auto before = [&](int nR) {
            return !pVictim || nR < nVictimRank ||
                   (nR == nVictimRank && (nSince < nVictimSince || (nSince == nVictimSince && nSerial < nVictimSerial)));
        };
        if (!before(nRank))
            continue;
        // Bytes waiting that no pass has read yet: a client that spoke at once, not a quiet one.
        int nWaiting = 0;
        if (nRank == 0 && ::ioctl(hSocket, FIONREAD, &nWaiting) == 0 && nWaiting > 0) {
            nRank = 2;
            nSince = nActive;
            if (!before(nRank))
                continue;
        }
        pVictim = pEntry;
        nVictimRank = nRank;
        nVictimSince = nSince;
        nVictimSerial = nSerial;
    }
    // Connections already closing leave the table by themselves.
    if (static_cast<int>(m_live.size()) - nClosing < m_nConnectionCap)
        return nullptr;
    bRoom = pVictim != nullptr;
    return pVictim;
}

void CTCPServerThread::CloseForRoom(Entry* pEntry)
{
    std::lock_guard<std::mutex> pass(pEntry->handling);
    CNetPacket refusal;
    bool bTell = GetRefusal(&refusal) && refusal.GetLength() > 0;
    SOCKET hSocket;
    {
        std::lock_guard<std::mutex> table(m_tableLock);
        std::lock_guard<std::mutex> lock(pEntry->out);
        // Gone meanwhile: its room is free already.
        if (pEntry->hSocket == 0 || !pEntry->bReady || pEntry->bDetached || pEntry->bDrop)
            return;
        hSocket = pEntry->hSocket;
        // Told like a connection over the cap, unless output of its own waits.
        bTell = bTell && pEntry->nQueued == 0 && m_nLingering < m_nLingerCap;
        if (bTell) {
            UnlistLocked(pEntry, hSocket);
            ++m_nLingering;
            m_lingering.push_back(pEntry);
            pEntry->bDetached = true;
            pEntry->queue.append(reinterpret_cast<const char*>(refusal.GetData()), refusal.GetLength());
            pEntry->nQueued = refusal.GetLength();
            pEntry->nLastOutput = NowMs();
            CountQueuedLocked(pEntry);
            pEntry->bCloseAfterFlush = true;
            FlushLocked(pEntry);
        } else {
            DropLocked(pEntry);
        }
    }
    SERVER_LOG(u"MSG: Socket(%d) idle the longest - closing it for a new connection.\n", hSocket);
    if (!bTell) {
        RemoveEntry(pEntry);
        return;
    }
    m_callbackLock.Lock();
    CLockGuard guard(&m_callbackLock);
    OnCloseSocket(hSocket);
}

void CTCPServerThread::FitCapsToDescriptors()
{
    // Room for the program's own files and sockets beside the connections.
    const long nFiles = posixsock::DescriptorLimit();
    const long nRoom = std::clamp(nFiles / 8, 64L, 1024L);
    const long nUsable = std::max(16L, nFiles - nRoom);
    m_nConnectionCap = static_cast<int>(std::min<long>(m_nMaxConnections, std::max(1L, nUsable * 3 / 4)));
    m_nLingerCap = static_cast<int>(
        std::clamp<long>(nUsable - m_nConnectionCap, 8L, std::max(m_nMaxConnections, kDefaultMaxConnections)));
    if (m_nConnectionCap < m_nMaxConnections)
        SERVER_LOG(u"MSG: At most %d connections: %ld descriptors may be open.\n", m_nConnectionCap, nFiles);
}

void CTCPServerThread::PauseAccepting(int nError)
{
    // The peer first in line is told at once instead of hanging unanswered; the descriptor
    // freed meanwhile also lets the log line be written.
    const bool bSpare = m_spareFd >= 0 && (nError == EMFILE || nError == ENFILE);
    if (bSpare) {
        ::close(m_spareFd);
        const SOCKET hSocket = posixsock::AcceptSocket(m_listenSocket);
        if (hSocket != INVALID_SOCKET)
            posixsock::CloseSocket(hSocket);
    }
    if (!m_bShortageLogged.exchange(true))
        SERVER_LOG(u"ERR: Accept paused: no descriptor free (error %d); the connections held are served on.\n",
                   nError);
    if (bSpare)
        m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_nAcceptResume = NowMs() + kAcceptPauseMs;
    m_bAcceptPaused = true;
}

void CTCPServerThread::HandleEntry(Entry* pEntry, std::uint32_t nEvents)
{
    std::lock_guard<std::mutex> pass(pEntry->handling);
    SOCKET hSocket;
    bool bClose;
    bool bDiscard;
    {
        std::lock_guard<std::mutex> lock(pEntry->out);
        // A late event of a connection already gone.
        if (pEntry->hSocket == 0 || !pEntry->bReady)
            return;
        hSocket = pEntry->hSocket;
        pEntry->bInPass = true;
        bClose = pEntry->bDrop;
        bDiscard = pEntry->bDetached || pEntry->bCloseAfterFlush || pEntry->bLinger;
    }
    // Edge-triggered: input is read until a read comes short (the socket is empty then; what
    // comes later is a new event), or the pass's share is read (a new event is raised).
    bool bMoreInput = false;
    if (!bClose && (nEvents & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
        CNetPacket& packet = ThreadReceivePacket();
        for (int i = 0; i < kReadsPerPass && !bClose; ++i) {
            const long n = posixsock::ReceiveSome(hSocket, packet.GetData(), packet.GetCapacity());
            if (n < 0) {
                const int error = posixsock::LastSocketError();
                if (error == EAGAIN || error == EWOULDBLOCK)
                    break;
                if (!bDiscard)
                    SERVER_LOG(u"ERR: 从Socket(%d)上Read出错!\n", hSocket);
                bClose = true;
                break;
            }
            if (n == 0) {
                // The peer has sent all it will; what is queued for it still goes before the close.
                std::lock_guard<std::mutex> lock(pEntry->out);
                if (!pEntry->queue.empty() && !pEntry->bDrop)
                    pEntry->bCloseAfterFlush = true;
                else
                    bClose = true;
                break;
            }
            const std::int64_t now = NowMs();
            pEntry->nLastInput = now;
            pEntry->bHeard = true;
            if (!bDiscard) {
                packet.SetLength(static_cast<std::size_t>(n));
                packet.SetReadPos(0);
                // A request that was not running before this read begins with it.
                const bool bWasRequest = pEntry->bPartial && !pEntry->bTransfer;
                const BOOL bSerial = !m_bConcurrentReceive;
                if (bSerial)
                    m_callbackLock.Lock();
                CLockGuard guard(bSerial ? &m_callbackLock : nullptr);
                t_pass = {this, pEntry};
                OnReceiveMsg(hSocket, &packet);
                t_pass = {};
                const bool bPending = IsInputPending(hSocket) != FALSE;
                const bool bTransfer = bPending && IsTransferring(hSocket) != FALSE;
                if (bPending && !bTransfer && !bWasRequest)
                    pEntry->nRequestStart = now;
                pEntry->bTransfer = bTransfer;
                pEntry->bPartial = bPending;
            }
            // A short read empties the socket, unless the end of the input is already there
            // (no new event would tell it). The pass's end looks at the flags then.
            if (static_cast<std::size_t>(n) < packet.GetCapacity() && !(nEvents & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
                break;
            std::lock_guard<std::mutex> lock(pEntry->out);
            bClose = pEntry->bDrop;
            // Once closing, the rest of the input is not the subclass's any more.
            bDiscard = bDiscard || pEntry->bCloseAfterFlush || pEntry->bLinger;
            bMoreInput = i == kReadsPerPass - 1;
        }
    }
    bool bDetach = false;
    {
        std::lock_guard<std::mutex> lock(pEntry->out);
        if (!bClose)
            FlushLocked(pEntry);
        bClose = bClose || pEntry->bDrop;
        bDetach = !bClose && pEntry->bLinger && !pEntry->bDetached;
        if (!bClose && bMoreInput && !m_pool.Kick(hSocket, pEntry)) {
            SERVER_LOG(u"ERR: epoll_ctl on Socket(%d) failed with error %d\n", hSocket, posixsock::LastSocketError());
            bClose = true;
        }
        pEntry->bInPass = false;
    }
    if (bDetach)
        DetachEntry(pEntry, hSocket);
    if (bClose) {
        if (!pEntry->bDetached)
            SERVER_LOG(u"MSG: One Socket(%d) Disconnected!\n", hSocket);
        RemoveEntry(pEntry);
    }
}

void CTCPServerThread::DetachEntry(Entry* pEntry, SOCKET hSocket)
{
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        UnlistLocked(pEntry, hSocket);
        ++m_nLingering;
        m_lingering.push_back(pEntry);
    }
    {
        std::lock_guard<std::mutex> lock(pEntry->out);
        pEntry->bDetached = true;
    }
    SERVER_LOG(u"MSG: One Socket(%d) Disconnected!\n", hSocket);
    m_callbackLock.Lock();
    CLockGuard guard(&m_callbackLock);
    OnCloseSocket(hSocket);
}

void CTCPServerThread::RemoveEntry(Entry* pEntry)
{
    SOCKET hSocket;
    {
        std::lock_guard<std::mutex> lock(pEntry->out);
        hSocket = pEntry->hSocket;
        pEntry->bReady = false;
    }
    m_pool.Remove(hSocket, pEntry);
    const bool bDetached = pEntry->bDetached;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        if (bDetached) {
            --m_nLingering;
            m_lingering.erase(std::remove(m_lingering.begin(), m_lingering.end(), pEntry), m_lingering.end());
        } else {
            UnlistLocked(pEntry, hSocket);
        }
    }
    if (!bDetached) {
        m_callbackLock.Lock();
        CLockGuard guard(&m_callbackLock);
        OnCloseSocket(hSocket);
    }
    {
        // Closed only now, so the handle cannot come back for a new connection before the
        // subclass has seen this one go.
        std::lock_guard<std::mutex> lock(pEntry->out);
        if (!posixsock::CloseSocket(hSocket))
            SERVER_LOG(u"ERR: disconnect error--Close error #%d \n", posixsock::LastSocketError());
        pEntry->hSocket = 0;
        pEntry->ClearOutput();
        pEntry->nQueued = 0;
        CountQueuedLocked(pEntry);
        pEntry->bDrop = pEntry->bCloseAfterFlush = pEntry->bLinger = pEntry->bDetached = false;
    }
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_free.push_back(pEntry);
}

void CTCPServerThread::CountQueuedLocked(Entry* pEntry)
{
    if (pEntry->nQueued > pEntry->nCounted)
        m_nQueuedTotal += pEntry->nQueued - pEntry->nCounted;
    else if (pEntry->nQueued < pEntry->nCounted)
        m_nQueuedTotal -= pEntry->nCounted - pEntry->nQueued;
    pEntry->nCounted = pEntry->nQueued;
}

void CTCPServerThread::FlushLocked(Entry* pEntry)
{
    WriteQueuedLocked(pEntry);
    CountQueuedLocked(pEntry);
}

void CTCPServerThread::WriteQueuedLocked(Entry* pEntry)
{
    while (!pEntry->queue.empty() && !pEntry->bDrop) {
        const long n = posixsock::SendSome(pEntry->hSocket, pEntry->queue.data() + pEntry->nFrontSent,
                                           pEntry->queue.size() - pEntry->nFrontSent);
        if (n < 0) {
            const int error = posixsock::LastSocketError();
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            SERVER_LOG(u"ERR: 发送TCP数据出现异常!(hSocket=%d)\n", pEntry->hSocket);
            DropLocked(pEntry);
            return;
        }
        pEntry->nLastOutput = NowMs();
        pEntry->nFrontSent += static_cast<std::size_t>(n);
        pEntry->nQueued -= static_cast<std::size_t>(n);
        if (pEntry->nFrontSent == pEntry->queue.size())
            pEntry->ClearOutput();
        else if (pEntry->nFrontSent >= kCompactOutput && pEntry->nFrontSent * 2 >= pEntry->queue.size()) {
            pEntry->queue.erase(0, pEntry->nFrontSent);
            pEntry->nFrontSent = 0;
        }
    }
    if (pEntry->queue.empty() && pEntry->bCloseAfterFlush && !pEntry->bDrop) {
        pEntry->bCloseAfterFlush = false;
        pEntry->bLinger = true;
        pEntry->nLingerStart = NowMs();
        ::shutdown(pEntry->hSocket, SHUT_WR);
    }
}

void CTCPServerThread::DropLocked(Entry* pEntry)
{
    pEntry->bDrop = true;
    pEntry->ClearOutput();
    pEntry->nQueued = 0;
    CountQueuedLocked(pEntry);
    posixsock::ShutdownSocket(pEntry->hSocket);
}

int CTCPServerThread::SendToClient(SOCKET hSocket, CNetPacket* pPacket)
{
    Entry* pEntry = t_pass.pServer == this ? static_cast<Entry*>(t_pass.pEntry) : nullptr;
    if (!pEntry || pEntry->hSocket != hSocket) {
        std::lock_guard<std::mutex> lock(m_tableLock);
        pEntry = FindEntry(hSocket);
    }
    const std::size_t nLength = pPacket ? pPacket->GetLength() : 0;
    if (!pEntry && pPacket && hSocket > 2 && posixsock::IsConnectedStream(hSocket))
        return SendOther(hSocket, pPacket);
    bool bTaken = false;
    if (pEntry) {
        std::lock_guard<std::mutex> lock(pEntry->out);
        const bool bLive = pEntry->hSocket == hSocket && pEntry->bReady && !pEntry->bDrop && !pEntry->bCloseAfterFlush;
        // One connection may queue up to its cap while the server's output stays below its
        // own; past that, the connections that queue most are dropped first.
        const std::size_t nUncounted = pEntry->nQueued - pEntry->nCounted;
        const bool bOverCap = pEntry->nQueued + nLength > kMaxQueuedOutput ||
                              (m_nQueuedTotal.load() + nUncounted + nLength > kMaxQueuedTotal &&
                               pEntry->nQueued + nLength > kMaxQueuedOutput / 64);
        if (bLive && nLength > 0 && bOverCap) {
            SERVER_LOG(u"MSG: Socket(%d) reads too slowly - closing.\n", hSocket);
            DropLocked(pEntry);
        } else if (bLive && nLength > 0) {
            const bool bWasEmpty = pEntry->queue.empty();
            pEntry->queue.append(reinterpret_cast<const char*>(pPacket->GetData()), nLength);
            pEntry->nQueued += nLength;
            // Counted now when a pass queues much, so the total stays near the truth.
            if (pEntry->nQueued - pEntry->nCounted > kCountStep)
                CountQueuedLocked(pEntry);
            if (bWasEmpty)
                pEntry->nLastOutput = NowMs();
            // A pass of the connection writes it when it ends, after the subclass's locks are
            // let go; otherwise it goes out now.
            if (bWasEmpty && !pEntry->bInPass)
                FlushLocked(pEntry);
            // What the socket did not take goes when it has room (its next event).
            bTaken = true;
        }
    }
    if (!bTaken) {
        SERVER_LOG(u"ERR: 发送TCP数据出现异常!(hSocket=%d)\n", hSocket);
        return 0;
    }
    return static_cast<int>(nLength);
}

void* CTCPServerThread::GetConnectionData() const
{
    return t_pass.pServer == this ? static_cast<const Entry*>(t_pass.pEntry)->pData : nullptr;
}

void CTCPServerThread::SetConnectionData(void* pData)
{
    if (t_pass.pServer == this)
        static_cast<Entry*>(t_pass.pEntry)->pData = pData;
}

int CTCPServerThread::SendOther(SOCKET hSocket, CNetPacket* pPacket)
{
    SocketContext context;
    context.InitSend(hSocket, pPacket);
    try {
        const long n = context.m_socket.Send(&context);
        context.m_socket.Detach();
        return static_cast<int>(n);
    } catch (const CMySocketException&) {
        context.m_socket.Detach();
        SERVER_LOG(u"ERR: 发送TCP数据出现异常!(hSocket=%d)\n", hSocket);
        return 0;
    }
}

void CTCPServerThread::CloseClient(SOCKET hSocket)
{
    std::lock_guard<std::mutex> table(m_tableLock);
    Entry* pEntry = FindEntry(hSocket);
    if (!pEntry)
        return;
    std::lock_guard<std::mutex> lock(pEntry->out);
    if (pEntry->hSocket != hSocket || pEntry->bDrop || pEntry->bLinger || pEntry->bCloseAfterFlush)
        return;
    pEntry->bCloseAfterFlush = true;
    FlushLocked(pEntry);
    // The pass that detaches it comes with the next event: one is raised now.
    if (!pEntry->bInPass && !pEntry->bDrop)
        m_pool.Kick(hSocket, pEntry);
}

void CTCPServerThread::SweepIdle()
{
    std::unique_lock<std::mutex> wait(m_sweepLock);
    while (!m_bSweepStop) {
        const int nTimeout = m_nIdleTimeoutMs;
        int nPeriod = nTimeout > 0 ? std::clamp(nTimeout / 4, 20, 250) : 250;
        if (m_bAcceptPaused)
            nPeriod = std::min<int>(nPeriod, kAcceptPauseMs);
        m_sweepWake.wait_for(wait, std::chrono::milliseconds(nPeriod));
        if (m_bSweepStop)
            break;
        const std::int64_t now = NowMs();
        if (m_bAcceptPaused && now >= m_nAcceptResume) {
            m_bAcceptPaused = false;
            if (!m_pool.Rearm(m_listenSocket, m_pListener.get()))
                SERVER_LOG(u"ERR: epoll_ctl on the listening socket failed with error %d\n", posixsock::LastSocketError());
        }
        std::lock_guard<std::mutex> table(m_tableLock);
        for (const auto& [hSocket, pEntry] : m_live) {
            if (nTimeout <= 0)
                break;
            std::lock_guard<std::mutex> lock(pEntry->out);
            if (pEntry->bDrop || pEntry->hSocket != hSocket)
                continue;
            const bool bQuiet = !pEntry->bHeard && pEntry->nQueued == 0 && now - pEntry->nAccepted > nTimeout;
            const bool bInputIdle =
                pEntry->bPartial && (now - pEntry->nLastInput > nTimeout ||
                                     (!pEntry->bTransfer && now - pEntry->nRequestStart > nTimeout));
            const bool bOutputIdle = pEntry->nQueued > 0 && now - pEntry->nLastOutput > nTimeout;
            if (bQuiet || bInputIdle || bOutputIdle) {
                SERVER_LOG(u"MSG: Socket(%d) idle with %hs - closing.\n", hSocket,
                           bQuiet ? "no request" : bInputIdle ? "an unfinished request" : "unread output");
                DropLocked(pEntry);
            }
        }
        for (Entry* pEntry : m_lingering) {
            std::lock_guard<std::mutex> lock(pEntry->out);
            const bool bLate = pEntry->bLinger ? now - pEntry->nLingerStart > kLingerMs
                                               : now - pEntry->nLastOutput > kLingerMs;
            if (!pEntry->bDrop && pEntry->hSocket != 0 && bLate)
                DropLocked(pEntry);
        }
    }
}
