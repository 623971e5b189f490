#pragma once
// The TCP server of both programs: one listening socket and its connections, watched by an
// epoll worker pool (one thread unless set). A subclass learns of connections, data and
// disconnections through the virtual operations, which never run at the same time for one
// server; a connection's bytes reach OnReceiveMsg in arrival order, after its OnAccept and
// before its OnCloseSocket, and its entry is freed only after its last callback returned.
// A failing accept, read or close, or a connection over the cap, closes that socket only.
#include "cstring.h"
#include "epollpool.h"
#include "posixsocket.h"
#include "recursivelock.h"
#include "tcpsocket.h"

#include <memory>
#include <mutex>
#include <vector>

class CNetPacket;

class CTCPServerThread {
public:
    static constexpr int kDefaultMaxConnections = 62;
    static constexpr int kBacklog = 5;

    // The subclasses pass 0 and give the port to Start.
    explicit CTCPServerThread(int nPort = 0);
    // Stop, then frees the rest.
    virtual ~CTCPServerThread();
    CTCPServerThread(const CTCPServerThread&) = delete;
    CTCPServerThread& operator=(const CTCPServerThread&) = delete;

    // A connection was accepted; the base logs "MSG: OnAccept!\n".
    virtual void OnAccept(SOCKET hSocket);
    // Data arrived: the packet holds exactly the bytes received. The base does nothing.
    virtual void OnReceiveMsg(SOCKET hSocket, CNetPacket* pPacket);
    // Not called: sends are synchronous. The base logs "MSG: OnSendMsg!\n".
    virtual void OnSendMsg();
    // The connection was closed and its entry removed. The base does nothing.
    virtual void OnCloseSocket(SOCKET hSocket);

    // Set before Start. The address to listen on ("" : 127.0.0.1). Bound to any other address,
    // only peers on the allow list are served: exact addresses, prefixes ending with "."
    // ("192.168.1.") or networks ("10.0.0.0/8").
    void SetBindAddress(const CString& strAddress) { m_strBindAddress = strAddress; }
    void SetAllowList(const std::vector<CString>& arAllow) { m_arAllow = arAllow; }
    // At most this many connections at once (62 unless set); one more is closed at once.
    void SetMaxConnections(int nMax) { m_nMaxConnections = nMax; }
    // A send that cannot go on for this long drops its connection (0: no limit).
    void SetSendTimeout(int nMilliseconds) { m_nSendTimeoutMs = nMilliseconds; }
    // Threads of the pool (1 unless set).
    void SetWorkerCount(int nThreads) { m_nWorkers = nThreads; }

    // A port other than 0 replaces the stored one (0 throughout: a free port, see GetPort);
    // starts the pool and listens. FALSE when a step fails (logged).
    BOOL Start(int nPort = 0);
    // Ends the threads through the pool's eventfd, then closes and frees every entry (without
    // OnCloseSocket). TRUE. Never from a callback.
    BOOL Stop();
    // Sends every byte of the packet on the socket (any thread): the bytes sent, 0 after a
    // failure ("ERR: 发送TCP数据出现异常!(hSocket=%d)\n"); a send that timed out drops the
    // connection when it is one of this server's.
    int SendToClient(SOCKET hSocket, CNetPacket* pPacket);
    // Closes one connection from any thread, a callback of this server included: its
    // OnCloseSocket follows once the data being handled is done.
    void CloseClient(SOCKET hSocket);

    // The port: once started, the one listened on (the system's choice when 0 was asked).
    int GetPort() const { return m_nPort; }
    int GetConnectionCount() const;
    BOOL IsRunning() const { return m_bRunning; }
    // TRUE when the peer may be served on the current bind address.
    BOOL IsPeerAllowed(posixsock::IPv4 peer) const;

protected:
    struct Entry;
    struct Listener;

    // The pool and its wake-up and stop eventfd.
    BOOL AddWakeEvent();
    BOOL StartWorkThread();
    // Creates, binds and listens, and watches the listening socket.
    BOOL StartListenThread();
    // A new entry for an accepted socket, watched by the pool; nullptr on failure.
    Entry* AddEntry(SOCKET hSocket);
    // Accepts every waiting connection (on a pool thread).
    void AcceptConnection();
    // Takes the entry out of the table, calls OnCloseSocket, then closes and frees it.
    void RemoveEntry(Entry* pEntry);
    // Data or hang-up on one connection (on a pool thread).
    void HandleEntry(Entry* pEntry, std::uint32_t nEvents);

private:
    Entry* FindEntry(SOCKET hSocket) const;

    int m_nPort;
    CString m_strBindAddress;
    posixsock::IPv4 m_nBindAddress = posixsock::kLoopback;
    std::vector<CString> m_arAllow;
    int m_nMaxConnections = kDefaultMaxConnections;
    int m_nSendTimeoutMs = CTCPSocket::kDefaultSendTimeoutMs;
    int m_nWorkers = 1;
    BOOL m_bRunning = FALSE;

    CTCPSocket m_listenSocket;
    std::unique_ptr<Listener> m_pListener;
    CEpollWorkerPool m_pool;
    // Guards the table; the callbacks run under m_callbackLock.
    mutable std::mutex m_tableLock;
    std::vector<Entry*> m_entries;
    CRecursiveLock m_callbackLock;
};
