/*
 * Keeps outgoing TCP connections in a table and reads them on a single pool thread. Start brings
 * up the pool, Connect puts an Entry into the table and then into the pool, and HandleEntry serves
 * its events until the peer closes or an error ends it. m_tableLock guards the table alone and is
 * let go before callbacks, logging and closing. At shutdown StopThreads must come before
 * Uninitialize, which frees entries the thread could still be using.
 */
#include "tcpclient.h"

#include "netpacket.h"
#include "serverlog.h"
#include "tcpsocket.h"

#include <algorithm>

struct CTCPClientThread::Entry final : CEpollWorkerPool::Handler {
    explicit Entry(CTCPClientThread* pOwner) : pClient(pOwner) {}
    void OnEpollEvents(std::uint32_t) override { pClient->HandleEntry(this); }

    CTCPClientThread* pClient;
    SocketContext context;
};

CTCPClientThread::~CTCPClientThread()
{
    StopThreads();
    CloseEntries();
}

BOOL CTCPClientThread::Start(const ClientCallbacks& callbacks)
{
    if (m_bStarted)
        return FALSE;
    m_callbacks = callbacks;
    if (!m_pool.Create()) {
        SERVER_LOG(u"WSACreateEvent() failed with error %d\n", posixsock::LastSocketError());
        SERVER_LOG(u"ERR: 创建 \"事件列表变化\" 事件失败\n");
        m_callbacks = ClientCallbacks();
        return FALSE;
    }
    // The single thread is what keeps the two callbacks from overlapping.
    if (!m_pool.StartThreads(1, [] {
            SERVER_LOG(u"CTCPClientThread::StartWorkThread(0x%3x) was Created\n",
                       static_cast<unsigned>(CRecursiveLock::CurrentThreadId()));
        })) {
        SERVER_LOG(u"ERR: _beginthreadex _ServerWorkThread error!\n");
        m_pool.Stop();
        m_callbacks = ClientCallbacks();
        return FALSE;
    }
    m_bStarted = TRUE;
    return TRUE;
}

SOCKET CTCPClientThread::Connect(const CString& strAddress, int nPort)
{
    if (!m_bStarted || m_pool.IsStopping())
        return 0;
    // Makes the count check and the insertion one step for concurrent callers. The count includes
    // the wake-up slot, so with 63 connections it is 64 and the next one is refused.
    m_connectLock.Lock();
    CLockGuard guard(&m_connectLock);
    if (GetEntryCount() >= kMaxEntries) {
        SERVER_LOG(u"ERR: AddToCompletionPort()!\n");
        return 0;
    }
    CTCPSocket socket;
    try {
        socket.Create();
        socket.Connect(strAddress, nPort, CTCPSocket::kConnectTimeoutMs);
    } catch (const CMySocketException&) {
        // The socket layer has logged the reason.
        if (socket.GetHandle() != 0)
            posixsock::CloseSocket(socket.Detach());
        return 0;
    }
    const SOCKET hSocket = socket.GetHandle();
    auto* pEntry = new Entry(this);
    pEntry->context.InitReceive(hSocket);
    int nCount = 0;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        // In the table before the pool knows it: once added, the pool thread may deliver data or
        // remove the entry before Connect has returned.
        m_entries.push_back(pEntry);
        nCount = static_cast<int>(m_entries.size()) + 1;
    }
    SERVER_LOG(u"MSG: ClientThread Created a Socket(=%d) Session,(TotalSocket=%d)\n", hSocket, nCount);
    OnConnect(hSocket);
    if (!m_pool.Add(hSocket, pEntry)) {
        SERVER_LOG(u"WSAEventSelect() failed with error %d\n", posixsock::LastSocketError());
        SERVER_LOG(u"ERR: AddToCompletionPort()!\n");
        RemoveEntry(pEntry);
        return 0;
    }
    return hSocket;
}

BOOL CTCPClientThread::Send(CNetPacket* pPacket, SOCKET hSocket)
{
    if (!pPacket || hSocket == 0)
        return FALSE;
    SocketContext context;
    context.InitSend(hSocket, pPacket);
    try {
        context.m_socket.Send(&context);
    } catch (const CMySocketException&) {
        return FALSE;
    }
    return TRUE;
}

void CTCPClientThread::StopThreads()
{
    if (m_pool.IsCreated())
        m_pool.Stop();
}

BOOL CTCPClientThread::Uninitialize()
{
    SERVER_LOG(u"CTCPClientThread::Uninitialize()\n");
    m_callbacks = ClientCallbacks();
    CloseEntries();
    return TRUE;
}

int CTCPClientThread::GetEntryCount() const
{
    std::lock_guard<std::mutex> lock(m_tableLock);
    return static_cast<int>(m_entries.size()) + 1;
}

void CTCPClientThread::OnConnect(SOCKET) {}

// The entry leaves the pool before its socket is closed, so a new connection that gets the same
// descriptor number does not meet the old registration. pEntry is invalid afterwards.
int CTCPClientThread::RemoveEntry(Entry* pEntry)
{
    const SOCKET hSocket = pEntry->context.m_socket.GetHandle();
    if (m_pool.IsCreated())
        m_pool.Remove(hSocket);
    int nCount = 0;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), pEntry), m_entries.end());
        nCount = static_cast<int>(m_entries.size()) + 1;
    }
    SERVER_LOG(u"MSG: ClientThread deleting a Socket(=%d) Session,(TotalSocket=%d)\n", hSocket, nCount);
    pEntry->context.Close();
    delete pEntry;
    return nCount;
}

// A result of 0 and a read error both end the connection; a negative result without an exception
// delivers nothing and keeps it watched. The entry is armed again after the data callback has
// returned, and if that fails it is closed as well.
void CTCPClientThread::HandleEntry(Entry* pEntry)
{
    const SOCKET hSocket = pEntry->context.m_socket.GetHandle();
    long n = 0;
    try {
        n = pEntry->context.m_socket.Recv(&pEntry->context);
    } catch (const CMySocketException&) {
        SERVER_LOG(u"ERR: 从Socket(%d)上Read出错!\n", hSocket);
        n = 0;
    }
    if (n > 0) {
        SERVER_LOG(u"MSG: Server New Message Recv(Socket=%d)!\n", hSocket);
        if (m_callbacks.pfnData)
            m_callbacks.pfnData(hSocket, pEntry->context.m_pPacket);
    }
    if (n != 0) {
        if (m_pool.Rearm(hSocket, pEntry))
            return;
        SERVER_LOG(u"WSAEnumNetworkEvents failed with error %d\n", posixsock::LastSocketError());
    }
    // Called while the socket is still open, so the handle cannot yet stand for a newer
    // connection.
    if (m_callbacks.pfnClose)
        m_callbacks.pfnClose(hSocket);
    SERVER_LOG(u"Closing socket information %d\n", hSocket);
    RemoveEntry(pEntry);
}

// The swap empties the table under the lock, so a second call, as from the destructor after
// Uninitialize, finds nothing left to free. The close callback is not run for these entries.
void CTCPClientThread::CloseEntries()
{
    std::vector<Entry*> entries;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        entries.swap(m_entries);
    }
    for (Entry* pEntry : entries) {
        pEntry->context.Close();
        delete pEntry;
    }
}
