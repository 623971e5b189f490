#pragma once
// The TCP server of a program's main frame: one receiver per connection cuts the received
// bytes into messages (connections side by side, on the pool's threads), which go to the owner
// with every accept and close, all under the server's lock (so at most one owner call runs at
// a time; the messages of one received block are dispatched under one hold of it). A block
// whose messages the owner all takes unlocked (CZelNetOwner::IsUnlockedMessage) is dispatched
// without the lock, beside other connections' blocks.
#include "tcpserver.h"

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

class CNetMessage;
class CNetReceiver;
class CZelNetOwner;

class CZelServerThread : public CTCPServerThread {
public:
    CZelServerThread();
    ~CZelServerThread() override;

    // Remembers the owner; TRUE at once when running (the port then stays). Otherwise starts
    // on the port; a failed start is stopped again and answers FALSE.
    BOOL StartServer(CZelNetOwner* pOwner, int nPort);
    // Ends the threads and closes every connection; TRUE.
    BOOL StopServer();
    // Writes the message into a packet and sends it on the socket (any connected socket of the
    // process, from any thread); TRUE when bytes went out.
    BOOL SendToClient(SOCKET nClientId, CNetMessage* pMessage);
    using CTCPServerThread::SendToClient;

    void OnAccept(SOCKET hSocket) override;
    void OnReceiveMsg(SOCKET hSocket, CNetPacket* pPacket) override;
    void OnCloseSocket(SOCKET hSocket) override;
    // TRUE while the connection's receiver holds part of a frame.
    BOOL IsInputPending(SOCKET hSocket) override;
    // A note (code kRefusedCode, "Too many connections.") for a connection over the cap.
    BOOL GetRefusal(CNetPacket* pPacket) override;

    static constexpr int kRefusedCode = 503;
    // The memory all connections' unfinished frames may hold together; a connection holding
    // more than kSmallInput that would pass it is closed.
    static constexpr std::size_t kMaxBufferedInput = 256u * 1024u * 1024u;
    static constexpr std::size_t kSmallInput = 64u * 1024u;

    // The memory the receivers hold now.
    std::size_t GetBufferedInput() const { return m_nBufferedInput.load(); }

    BOOL IsServerRunning() const { return m_bServerRunning; }
    // The connections in order of connection.
    std::vector<SOCKET> GetClientIds();
    // Guards the connection list and every owner call.
    CRecursiveLock& GetLock() { return m_lock; }
    // The server whose owner handles a received message on this thread, with the owner
    // named (nullptr elsewhere): a reply goes back through it without a look-up.
    static CZelServerThread* Dispatching(const CZelNetOwner* pOwner);

private:
    struct Connection {
        SOCKET nClientId;
        std::unique_ptr<CNetReceiver> pReceiver;
    };

    // Out of the list with its receiver's memory.
    void EraseConnectionLocked(SOCKET hSocket);

    std::vector<Connection> m_connections;
    // Looked up by the pool threads side by side; changed with m_lock held as well.
    std::unordered_map<SOCKET, CNetReceiver*> m_receivers;
    mutable std::shared_mutex m_receiversLock;
    std::atomic<std::size_t> m_nBufferedInput{0};
    CRecursiveLock m_lock;
    BOOL m_bServerRunning = FALSE;
    CZelNetOwner* m_pOwner = nullptr;
};
