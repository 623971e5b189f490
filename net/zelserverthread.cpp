#include "zelserverthread.h"

#include "netmessage.h"
#include "serverlog.h"
#include "zelnetowner.h"

#include <algorithm>

namespace {

// The connection a thread last received for, and whether part of a frame was left.
struct LastReceive {
    const CZelServerThread* pServer = nullptr;
    SOCKET hSocket = 0;
    bool bPending = false;
};
thread_local LastReceive t_lastReceive;

// The server dispatching messages on this thread.
thread_local CZelServerThread* t_pDispatching = nullptr;

}  // namespace

CZelServerThread::CZelServerThread() : CTCPServerThread(0)
{
    SetConcurrentReceive(TRUE);
}

CZelServerThread::~CZelServerThread()
{
    StopServer();
}

BOOL CZelServerThread::StartServer(CZelNetOwner* pOwner, int nPort)
{
    m_pOwner = pOwner;
    if (m_bServerRunning)
        return TRUE;
    if (!Start(nPort)) {
        StopServer();
        return FALSE;
    }
    m_bServerRunning = TRUE;
    return TRUE;
}

BOOL CZelServerThread::StopServer()
{
    Stop();
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    m_connections.clear();
    {
        std::unique_lock<std::shared_mutex> receivers(m_receiversLock);
        m_receivers.clear();
    }
    m_nBufferedInput = 0;
    m_bServerRunning = FALSE;
    return TRUE;
}

BOOL CZelServerThread::SendToClient(SOCKET nClientId, CNetMessage* pMessage)
{
    // The thread's block is reused from message to message; a large one is given back.
    thread_local CNetPacket packet;
    constexpr std::size_t kKeepPacket = 64u * 1024u;
    const BOOL bWritten = pMessage && pMessage->WriteToPacket(&packet);
    const BOOL bSent = bWritten && CTCPServerThread::SendToClient(nClientId, &packet) > 0;
    if (packet.GetCapacity() > kKeepPacket)
        packet.Release();
    if (!bWritten) {
        SERVER_LOG(u"Failing: Save message to memory.");
        return FALSE;
    }
    return bSent;
}

void CZelServerThread::OnAccept(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    // A handle that comes back before its close was seen starts afresh.
    EraseConnectionLocked(hSocket);
    m_connections.push_back({hSocket, std::make_unique<CNetReceiver>()});
    CNetReceiver* const pReceiver = m_connections.back().pReceiver.get();
    // Its receives find it with the connection.
    SetConnectionData(pReceiver);
    std::unique_lock<std::shared_mutex> receivers(m_receiversLock);
    m_receivers[hSocket] = pReceiver;
    if (m_pOwner)
        m_pOwner->AddClient(hSocket);
}

void CZelServerThread::OnReceiveMsg(SOCKET hSocket, CNetPacket* pPacket)
{
    // The receiver is this connection's alone (its callbacks never overlap): the frames are cut
    // and loaded without the lock.
    t_lastReceive = {this, hSocket, false};
    CNetReceiver* pReceiver = static_cast<CNetReceiver*>(GetConnectionData());
    if (!pReceiver) {
        std::shared_lock<std::shared_mutex> receivers(m_receiversLock);
        const auto it = m_receivers.find(hSocket);
        if (it == m_receivers.end())
            return;
        pReceiver = it->second;
    }
    // Within the server's budget, which small requests may always pass.
    const std::size_t nBefore = pReceiver->GetReservedSize();
    if (pReceiver->GetBufferedLength() + pPacket->GetLength() > kSmallInput &&
        m_nBufferedInput.load() + pPacket->GetLength() > kMaxBufferedInput) {
        SERVER_LOG(u"MSG: Socket(%d) over the servers' input budget - closing.\n", hSocket);
        m_lock.Lock();
        CLockGuard guard(&m_lock);
        SetConnectionData(nullptr);
        EraseConnectionLocked(hSocket);
        CloseClient(hSocket);
        return;
    }
    // The thread's list, taken for this call (its block reused from call to call).
    thread_local std::vector<std::unique_ptr<CNetMessage>> t_messages;
    std::vector<std::unique_ptr<CNetMessage>> messages = std::move(t_messages);
    struct GiveBack {
        std::vector<std::unique_ptr<CNetMessage>>& list;
        ~GiveBack()
        {
            list.clear();
            t_messages = std::move(list);
        }
    } giveBack{messages};
    BOOL bMore = pReceiver->AppendData(pPacket);
    while (bMore) {
        CNetMessage* pMessage = nullptr;
        bMore = pReceiver->ExtractMessage(&pMessage);
        std::unique_ptr<CNetMessage> message(pMessage);
        if (pReceiver->HasError())
            break;
        if (message)
            messages.push_back(std::move(message));
    }
    // Changed only now and then: the shared count is left alone otherwise.
    if (const std::size_t nAfter = pReceiver->GetReservedSize(); nAfter != nBefore) {
        m_nBufferedInput += nAfter;
        m_nBufferedInput -= nBefore;
    }
    if (messages.empty() && !pReceiver->HasError()) {
        t_lastReceive.bPending = pReceiver->GetBufferedLength() > 0;
        return;
    }
    const bool bUnlocked = m_pOwner && !pReceiver->HasError() &&
                           std::all_of(messages.begin(), messages.end(), [this](const std::unique_ptr<CNetMessage>& m) {
                               return m_pOwner->IsUnlockedMessage(*m) != FALSE;
                           });
    if (!bUnlocked)
        m_lock.Lock();
    CLockGuard guard(bUnlocked ? nullptr : &m_lock);
    if (m_pOwner) {
        CZelServerThread* const pOuter = t_pDispatching;
        t_pDispatching = this;
        struct Restore {
            CZelServerThread* pOuter;
            ~Restore() { t_pDispatching = pOuter; }
        } restore{pOuter};
        for (const std::unique_ptr<CNetMessage>& message : messages)
            m_pOwner->DispatchNetMessage(hSocket, message.get());
    }
    if (pReceiver->HasError()) {
        SERVER_LOG(u"ERR: %s\n", pReceiver->GetErrorText());
        // The stream cannot be cut any more: nothing more of this connection is taken.
        SetConnectionData(nullptr);
        EraseConnectionLocked(hSocket);
        CloseClient(hSocket);
        return;
    }
    t_lastReceive.bPending = pReceiver->GetBufferedLength() > 0;
}

CZelServerThread* CZelServerThread::Dispatching(const CZelNetOwner* pOwner)
{
    return t_pDispatching && pOwner && t_pDispatching->m_pOwner == pOwner ? t_pDispatching : nullptr;
}

void CZelServerThread::OnCloseSocket(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    EraseConnectionLocked(hSocket);
    if (m_pOwner)
        m_pOwner->RemoveClient(hSocket);
}

void CZelServerThread::EraseConnectionLocked(SOCKET hSocket)
{
    {
        std::unique_lock<std::shared_mutex> receivers(m_receiversLock);
        if (m_receivers.erase(hSocket) == 0)
            return;
    }
    std::erase_if(m_connections, [this, hSocket](const Connection& c) {
        if (c.nClientId != hSocket)
            return false;
        m_nBufferedInput -= c.pReceiver->GetReservedSize();
        return true;
    });
}

BOOL CZelServerThread::IsInputPending(SOCKET hSocket)
{
    // Asked right after this thread's OnReceiveMsg of the connection: its answer is kept.
    if (t_lastReceive.pServer == this && t_lastReceive.hSocket == hSocket)
        return t_lastReceive.bPending;
    std::shared_lock<std::shared_mutex> receivers(m_receiversLock);
    const auto it = m_receivers.find(hSocket);
    return it != m_receivers.end() && it->second->GetBufferedLength() > 0;
}

BOOL CZelServerThread::GetRefusal(CNetPacket* pPacket)
{
    CNetMessage message;
    message.m_nKind = CNetMessage::kindNote;
    message.m_note.m_nCode = kRefusedCode;
    message.m_note.m_strText = u"Too many connections.";
    return message.WriteToPacket(pPacket);
}

std::vector<SOCKET> CZelServerThread::GetClientIds()
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    std::vector<SOCKET> ids;
    ids.reserve(m_connections.size());
    for (const Connection& c : m_connections)
        ids.push_back(c.nClientId);
    return ids;
}
