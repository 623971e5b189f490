/*
 * Connects the byte stream of a client socket to the owner's message calls. Incoming packets pass
 * through a CNetReceiver, which keeps unfinished input between calls and yields whole messages for
 * dispatch. The static callbacks carry no object pointer, so they find the client through
 * g_pClient.
 */
#include "zelclientthread.h"

#include "netmessage.h"
#include "serverlog.h"
#include "zelnetowner.h"

#include <atomic>

namespace {
std::atomic<CZelClientThread*> g_pClient{nullptr};
}  // namespace

CZelClientThread::CZelClientThread() = default;

CZelClientThread::~CZelClientThread()
{
    // Threads end first, so that no callback is using the receiver when it is freed.
    StopThreads();
    CZelClientThread* pSelf = this;
    // Clears the pointer only if it still names this object; a client started later stays in
    // place.
    g_pClient.compare_exchange_strong(pSelf, nullptr);
    m_pReceiver.reset();
    Uninitialize();
}

BOOL CZelClientThread::Start(CZelNetOwner* pOwner)
{
    ClientCallbacks callbacks;
    callbacks.pfnData = &CZelClientThread::OnClientData;
    callbacks.pfnClose = &CZelClientThread::OnClientClosed;
    // Served from the first callback on.
    CZelClientThread* pPrevious = g_pClient.exchange(this);
    if (!CTCPClientThread::Start(callbacks)) {
        CZelClientThread* pSelf = this;
        // Undoes the exchange, unless another client has taken the pointer meanwhile.
        g_pClient.compare_exchange_strong(pSelf, pPrevious);
        return FALSE;
    }
    m_pOwner = pOwner;
    return TRUE;
}

BOOL CZelClientThread::Connect(const CString& strAddress, int nPort)
{
    if (m_bConnected)
        return TRUE;
    const SOCKET hSocket = CTCPClientThread::Connect(strAddress, nPort);
    if (hSocket != 0) {
        m_hSocket = hSocket;
        m_bConnected = TRUE;
    } else {
        m_pReceiver = std::make_unique<CNetReceiver>();
    }
    return m_bConnected;
}

// A fresh receiver keeps a partial message of an earlier connection from being joined to the new
// stream.
void CZelClientThread::OnConnect(SOCKET)
{
    // Before the connection is watched, so the first data finds it.
    m_pReceiver = std::make_unique<CNetReceiver>();
}

BOOL CZelClientThread::SendMessage(CNetMessage* pMessage)
{
    if (!m_bConnected || !pMessage)
        return FALSE;
    CNetPacket packet;
    if (!pMessage->WriteToPacket(&packet))
        return FALSE;
    // The message is written once and the same packet is offered up to five times, without a pause
    // between tries.
    for (int nAttempt = 0; nAttempt < kSendAttempts; ++nAttempt) {
        if (Send(&packet, m_hSocket))
            return TRUE;
    }
    return FALSE;
}

void CZelClientThread::OnClientData(SOCKET hSocket, CNetPacket* pPacket)
{
    CZelClientThread* pClient = g_pClient.load();
    if (!pClient)
        return;
    if (!pClient->m_pReceiver)
        pClient->m_pReceiver = std::make_unique<CNetReceiver>();
    CNetReceiver* pReceiver = pClient->m_pReceiver.get();
    // One packet may complete several messages or none. Each is freed at the end of its pass, so
    // the owner must not keep the pointer.
    BOOL bMore = pReceiver->AppendData(pPacket);
    while (bMore) {
        CNetMessage* pMessage = nullptr;
        bMore = pReceiver->ExtractMessage(&pMessage);
        std::unique_ptr<CNetMessage> message(pMessage);
        // Messages cut before the error have already been dispatched; the one from the failing
        // pass is dropped.
        if (pReceiver->HasError())
            break;
        if (pClient->m_pOwner && message)
            pClient->m_pOwner->DispatchNetMessage(hSocket, message.get());
    }
    if (pReceiver->HasError()) {
        // The text is read before the receiver is replaced below, after which pReceiver is no
        // longer valid.
        SERVER_LOG(u"ERR: %s\n", pReceiver->GetErrorText());
        // The stream cannot be cut any more: the connection is dropped and its close follows.
        pClient->m_pReceiver = std::make_unique<CNetReceiver>();
        posixsock::ShutdownSocket(hSocket);
    }
}

void CZelClientThread::OnClientClosed(SOCKET hSocket)
{
    CZelClientThread* pClient = g_pClient.load();
    if (!pClient)
        return;
    // Unfinished input is discarded before the owner hears of the close.
    pClient->m_pReceiver.reset();
    if (pClient->m_pOwner)
        pClient->m_pOwner->RemoveClient(hSocket);
}
