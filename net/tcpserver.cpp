#include "tcpserver.h"

#include "netpacket.h"
#include "serverlog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <sys/epoll.h>

struct CTCPServerThread::Entry final : CEpollWorkerPool::Handler {
    explicit Entry(CTCPServerThread* pOwner) : pServer(pOwner) {}
    void OnEpollEvents(std::uint32_t nEvents) override { pServer->HandleEntry(this, nEvents); }

    CTCPServerThread* pServer;
    SOCKET hSocket = 0;
    SocketContext context;
    std::atomic<bool> bDrop{false};
};

struct CTCPServerThread::Listener final : CEpollWorkerPool::Handler {
    explicit Listener(CTCPServerThread* pOwner) : pServer(pOwner) {}
    void OnEpollEvents(std::uint32_t) override { pServer->AcceptConnection(); }

    CTCPServerThread* pServer;
};

namespace {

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
    const int nThreads = std::max(1, m_nWorkers);
    if (m_pool.StartThreads(nThreads, [] {
            SERVER_LOG(u"CTCPServerThread::StartWorkThread(0x%3x) was created \n", CRecursiveLock::CurrentThreadId());
        }))
        return TRUE;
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
    m_pool.Stop();
    try {
        m_listenSocket.Close();
    } catch (const CMySocketException& e) {
        CString text;
        e.GetErrorText(text);
        SERVER_LOG(u"ERR: disconnect error--%s\n", text);
    }
    m_pListener.reset();
    std::vector<Entry*> entries;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        entries.swap(m_entries);
    }
    for (Entry* pEntry : entries) {
        pEntry->context.Close();
        delete pEntry;
    }
    m_bRunning = FALSE;
    return TRUE;
}

int CTCPServerThread::GetConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return static_cast<int>(m_entries.size());
}

CTCPServerThread::Entry* CTCPServerThread::FindEntry(SOCKET hSocket) const
{
    for (Entry* pEntry : m_entries)
        if (pEntry->hSocket == hSocket)
            return pEntry;
    return nullptr;
}

CTCPServerThread::Entry* CTCPServerThread::AddEntry(SOCKET hSocket)
{
    Entry* pEntry = new Entry(this);
    pEntry->hSocket = hSocket;
    pEntry->context.InitReceive(hSocket);
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_entries.push_back(pEntry);
    return pEntry;
}

void CTCPServerThread::AcceptConnection()
{
    for (;;) {
        CTCPSocket client;
        posixsock::IPv4 peer = 0;
        try {
            if (!m_listenSocket.Accept(client, &peer))
                break;
        } catch (const CMySocketException& e) {
            SERVER_LOG(u"ERR: Accept Exception! (error %d)\n", e.GetErrorCode());
            if (IsShortage(e.GetErrorCode()))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            break;
        }
        const SOCKET hSocket = client.GetHandle();
        if (!IsPeerAllowed(peer)) {
            SERVER_LOG(u"MSG: Socket(%d) from %hs refused: not on the allow list\n", hSocket,
                       posixsock::FormatIPv4(peer).c_str());
            posixsock::CloseSocket(hSocket);
            continue;
        }
        if (GetConnectionCount() >= m_nMaxConnections) {
            posixsock::CloseSocket(hSocket);
            SERVER_LOG(u"Too many connections - closing socket.\n");
            continue;
        }
        client.SetOptions(m_nSendTimeoutMs);
        Entry* pEntry = AddEntry(hSocket);
        {
            m_callbackLock.Lock();
            CLockGuard guard(&m_callbackLock);
            OnAccept(hSocket);
        }
        if (!m_pool.Add(hSocket, pEntry)) {
            SERVER_LOG(u"ERR: 关联完成端口时发生错误 (error %d)\n", posixsock::LastSocketError());
            RemoveEntry(pEntry);
            continue;
        }
        SERVER_LOG(u"MSG: New Client Socket %d Connected\n", hSocket);
    }
    if (!m_pool.Rearm(m_listenSocket, m_pListener.get()))
        SERVER_LOG(u"ERR: epoll_ctl on the listening socket failed with error %d\n", posixsock::LastSocketError());
}

void CTCPServerThread::HandleEntry(Entry* pEntry, std::uint32_t)
{
    const SOCKET hSocket = pEntry->hSocket;
    bool bClose = pEntry->bDrop.load();
    if (!bClose) {
        long n = 0;
        try {
            n = pEntry->context.m_socket.Recv(&pEntry->context);
        } catch (const CMySocketException&) {
            SERVER_LOG(u"ERR: 从Socket(%d)上Read出错!\n", hSocket);
            n = 0;
        }
        if (n == 0) {
            bClose = true;
        } else if (n > 0) {
            m_callbackLock.Lock();
            CLockGuard guard(&m_callbackLock);
            OnReceiveMsg(hSocket, pEntry->context.m_pPacket);
        }
        if (!bClose)
            bClose = pEntry->bDrop.load();
        if (!bClose && !m_pool.Rearm(hSocket, pEntry)) {
            SERVER_LOG(u"ERR: epoll_ctl on Socket(%d) failed with error %d\n", hSocket, posixsock::LastSocketError());
            bClose = true;
        }
    }
    if (bClose) {
        SERVER_LOG(u"MSG: One Socket(%d) Disconnected!\n", hSocket);
        RemoveEntry(pEntry);
    }
}

void CTCPServerThread::RemoveEntry(Entry* pEntry)
{
    const SOCKET hSocket = pEntry->hSocket;
    m_pool.Remove(hSocket);
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), pEntry), m_entries.end());
    }
    {
        m_callbackLock.Lock();
        CLockGuard guard(&m_callbackLock);
        OnCloseSocket(hSocket);
    }
    // Closed only now, so the handle cannot come back for a new connection before the
    // subclass has seen this one go.
    pEntry->context.Close();
    delete pEntry;
}

int CTCPServerThread::SendToClient(SOCKET hSocket, CNetPacket* pPacket)
{
    SocketContext context;
    context.InitSend(hSocket, pPacket);
    try {
        return static_cast<int>(context.m_socket.Send(&context));
    } catch (const CMySocketException& e) {
        SERVER_LOG(u"ERR: 发送TCP数据出现异常!(hSocket=%d)\n", hSocket);
        if (e.GetErrorCode() == EAGAIN || e.GetErrorCode() == EWOULDBLOCK)
            CloseClient(hSocket);
        return 0;
    }
}

void CTCPServerThread::CloseClient(SOCKET hSocket)
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    if (Entry* pEntry = FindEntry(hSocket)) {
        pEntry->bDrop = true;
        posixsock::ShutdownSocket(hSocket);
    }
}
