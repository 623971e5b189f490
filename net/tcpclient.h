#pragma once
// The client side of the socket library: connections made to servers, watched by one epoll
// pool thread that hands received bytes to the data callback and a closed connection to the
// close callback. Both callbacks are plain functions given to Start; they never run at the
// same time, and a connection's entry is freed only after its last callback returned.
#include "cstring.h"
#include "epollpool.h"
#include "posixsocket.h"
#include "recursivelock.h"

#include <mutex>
#include <vector>

class CNetPacket;

struct ClientCallbacks {
    // The packet holds exactly the bytes received; may be null.
    void (*pfnData)(SOCKET hSocket, CNetPacket* pPacket) = nullptr;
    // The server closed the connection (or it broke); may be null.
    void (*pfnClose)(SOCKET hSocket) = nullptr;
};

class CTCPClientThread {
public:
    // At most this many connections (the wake-up slot of the table counts as one).
    static constexpr int kMaxEntries = 64;

    CTCPClientThread() = default;
    // Ends the thread and frees what is left.
    virtual ~CTCPClientThread();
    CTCPClientThread(const CTCPClientThread&) = delete;
    CTCPClientThread& operator=(const CTCPClientThread&) = delete;

    // Keeps the callbacks and starts the pool thread; FALSE (logged) when it cannot. Once.
    BOOL Start(const ClientCallbacks& callbacks);
    // Connects to a dotted IPv4 address within 2 seconds and watches the connection: its
    // socket, or 0 when no connection was made.
    SOCKET Connect(const CString& strAddress, int nPort);
    // Sends every byte of the packet on the socket (blocking); FALSE when the send failed.
    BOOL Send(CNetPacket* pPacket, SOCKET hSocket);
    // Ends the pool thread (a callback being run finishes first). Never from a callback.
    void StopThreads();
    // Frees the callbacks and closes and frees every entry; call after StopThreads.
    BOOL Uninitialize();

    // The table's count: the wake-up slot and one per connection.
    int GetEntryCount() const;
    BOOL IsStarted() const { return m_bStarted; }
    // TRUE on the thread that runs the callbacks.
    BOOL InClientThread() const { return m_pool.InPoolThread(); }

protected:
    struct Entry;

    // Called after a connection was made; the base does nothing.
    virtual void OnConnect(SOCKET hSocket);
    // Removes the connection's entry: closes and frees it. Answers the new count.
    int RemoveEntry(Entry* pEntry);

private:
    void HandleEntry(Entry* pEntry);
    void CloseEntries();

    ClientCallbacks m_callbacks;
    BOOL m_bStarted = FALSE;
    CEpollWorkerPool m_pool;
    // Held while a connection is made.
    CRecursiveLock m_connectLock;
    mutable std::mutex m_tableLock;
    std::vector<Entry*> m_entries;
};
