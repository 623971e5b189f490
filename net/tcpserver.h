#pragma once
// The TCP server of both programs: one listening socket and its connections, watched by an
// epoll worker pool (one thread per core unless set). A subclass learns of connections, data
// and disconnections through the virtual operations, which never run at the same time for one
// server (unless the subclass lets OnReceiveMsg of different connections run at once); a
// connection's bytes reach OnReceiveMsg in arrival order, after its OnAccept and before its
// OnCloseSocket, never two at once, and its entry is reused only after its last callback
// returned.
// Output is queued per connection and written whenever the socket takes it, so no send ever
// waits; a peer that ends its input still gets what was queued for it before the close. A
// failing accept, read or close, or a connection over the cap, closes that socket only.
// Within the idle timeout a connection sends its first byte, finishes a request begun
// (counted from its first byte), moves a transfer on and reads its output; else it is closed.
#include "cstring.h"
#include "epollpool.h"
#include "posixsocket.h"
#include "recursivelock.h"
#include "tcpsocket.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class CNetPacket;

class CTCPServerThread {
public:
    static constexpr int kDefaultMaxConnections = 1024;
    static constexpr int kDefaultIdleTimeoutMs = 30000;
    // Connections of one peer address at once (127.0.0.1, shared by every local program, is
    // not counted).
    static constexpr int kDefaultMaxPerPeer = 128;
    static constexpr int kBacklog = 511;
    // Output queued on one connection beyond this drops it; so does more than 1 MiB on one
    // connection while the whole server holds kMaxQueuedTotal.
    static constexpr std::size_t kMaxQueuedOutput = 64u * 1024u * 1024u;
    static constexpr std::size_t kMaxQueuedTotal = 256u * 1024u * 1024u;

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
    // Not called: queued output needs no completion. The base logs "MSG: OnSendMsg!\n".
    virtual void OnSendMsg();
    // The connection was closed and its entry removed. The base does nothing.
    virtual void OnCloseSocket(SOCKET hSocket);
    // Asked after each OnReceiveMsg: TRUE while the connection holds the start of a request
    // (an unfinished frame), which must end within the idle timeout of its first byte. The
    // base answers FALSE.
    virtual BOOL IsInputPending(SOCKET hSocket);
    // Asked while input is pending: TRUE inside a bulk transfer (a file's data), which only
    // has to go on within the idle timeout of its last byte. The base answers FALSE.
    virtual BOOL IsTransferring(SOCKET hSocket);
    // The bytes that tell a connection over the cap it is refused, sent before it is closed;
    // FALSE (the base): closed without a word.
    virtual BOOL GetRefusal(CNetPacket* pPacket);

    // Set before Start. The address to listen on ("" : 127.0.0.1). Bound to any other address,
    // only peers on the allow list are served: exact addresses, prefixes ending with "."
    // ("192.168.1.") or networks ("10.0.0.0/8").
    void SetBindAddress(const CString& strAddress) { m_strBindAddress = strAddress; }
    void SetAllowList(const std::vector<CString>& arAllow) { m_arAllow = arAllow; }
    // At most this many connections at once (1,024 unless set, and fewer when the descriptor
    // limit leaves less room beside the program's files). One more closes the connection idle
    // longest to make room (it gets the refusal and is closed once it is sent): first one that has sent nothing since it came, then one between
    // requests, then any other not being handled; when none can go, it gets the refusal and
    // is closed at once. When descriptors run out all the same, accepting pauses a little
    // (logged once) while the connections held are served on.
    void SetMaxConnections(int nMax) { m_nMaxConnections = nMax; }
    // Connections of one peer address at once (128 unless set; 127.0.0.1 is not counted); one
    // more is refused as over the cap.
    void SetMaxPerPeer(int nMax) { m_nMaxPerPeer = nMax; }
    // The idle timeout (30 s unless set; 0: no limit).
    void SetIdleTimeout(int nMilliseconds) { m_nIdleTimeoutMs = nMilliseconds; }
    // Threads of the pool (0, the default: one per core the process may run on).
    void SetWorkerCount(int nThreads) { m_nWorkers = nThreads; }
    // The limits above from the program's settings, read through readInt (entry, default):
    // "ServerMaxConnections", "ServerMaxPerPeer", "ServerIdleTimeout" (seconds),
    // "ServerThreads".
    void LoadLimits(const std::function<int(LPCTSTR, int)>& readInt);

    // A port other than 0 replaces the stored one (0 throughout: a free port, see GetPort);
    // starts the pool and listens. FALSE when a step fails (logged).
    BOOL Start(int nPort = 0);
    // Ends the threads through the pool's eventfd, then closes and frees every entry (without
    // OnCloseSocket). TRUE. Never from a callback.
    BOOL Stop();
    // Queues every byte of the packet for the connection (any thread; never waits): the
    // bytes taken, 0 when the connection is closing or its queue would pass kMaxQueuedOutput
    // (which drops it) - each logged "ERR: 发送TCP数据出现异常!(hSocket=%d)\n". Another
    // connected socket of the process (a client's) gets the bytes at once, as its own
    // thread would send them.
    int SendToClient(SOCKET hSocket, CNetPacket* pPacket);
    // Closes one connection from any thread, a callback of this server included, once its
    // queued output is written: its OnCloseSocket follows once the data being handled is done.
    void CloseClient(SOCKET hSocket);

    // The port: once started, the one listened on (the system's choice when 0 was asked).
    int GetPort() const { return m_nPort; }
    int GetConnectionCount() const;
    // The output queued on all connections that their sockets have not taken yet (what a pass
    // is still writing comes in once it ends).
    std::size_t GetQueuedOutput() const { return m_nQueuedTotal.load(); }
    // The cap in force once started.
    int GetConnectionCap() const { return m_nConnectionCap; }
    // Connections of the peer address now.
    int GetPeerConnectionCount(posixsock::IPv4 peer) const;
    BOOL IsRunning() const { return m_bRunning; }
    // TRUE when the peer may be served on the current bind address.
    BOOL IsPeerAllowed(posixsock::IPv4 peer) const;

protected:
    struct Entry;
    struct Listener;

    // Set before Start: OnReceiveMsg (and IsInputPending) of different connections may run at
    // the same time, on different pool threads; the subclass guards what they share.
    void SetConcurrentReceive(BOOL bConcurrent) { m_bConcurrentReceive = bConcurrent; }
    // Inside OnAccept and OnReceiveMsg: a pointer the subclass keeps with that connection (null
    // from its accept on), read without a look-up; elsewhere null, and setting does nothing.
    void* GetConnectionData() const;
    void SetConnectionData(void* pData);

    // The pool and its wake-up and stop eventfd.
    BOOL AddWakeEvent();
    BOOL StartWorkThread();
    // Creates, binds and listens, and watches the listening socket.
    BOOL StartListenThread();
    // Accepts every waiting connection (on a pool thread).
    void AcceptConnection();
    // Events of one connection (on a pool thread).
    void HandleEntry(Entry* pEntry, std::uint32_t nEvents);

private:
    // A free entry (a new one when none waits).
    Entry* TakeEntry();
    // With the table lock: the entry leaves the live table and its peer's count.
    void UnlistLocked(Entry* pEntry, SOCKET hSocket);
    // With the entry's handling lock: out of the table, OnCloseSocket, closed, free again.
    void RemoveEntry(Entry* pEntry);
    // With the entry's handling lock: a closing connection leaves the table (OnCloseSocket)
    // and lingers until its peer is done.
    void DetachEntry(Entry* pEntry, SOCKET hSocket);
    // With the entry's output lock: writes what the socket takes now, then counts what is left.
    void FlushLocked(Entry* pEntry);
    void WriteQueuedLocked(Entry* pEntry);
    // With the entry's output lock: the server's total takes the entry's queued output.
    void CountQueuedLocked(Entry* pEntry);
    // With the entry's output lock: closes the socket for both directions, dropping output.
    void DropLocked(Entry* pEntry);
    Entry* FindEntry(SOCKET hSocket) const;
    // A send on a socket that is not one of this server's.
    static int SendOther(SOCKET hSocket, CNetPacket* pPacket);
    // Closes connections idle past the timeout, until Stop.
    void SweepIdle();
    void Refuse(SOCKET hSocket);
    // With the table lock: the connection to close so that a new one has room (null when
    // there is room or none can go; bRoom FALSE then when there is none).
    Entry* FindRoomLocked(bool& bRoom);
    // Closes a connection chosen to make room at once (its OnCloseSocket included); it is told
    // as a connection over the cap is.
    void CloseForRoom(Entry* pEntry);
    // The caps of connections and of refused ones lingering, from the descriptor limit.
    void FitCapsToDescriptors();
    // Descriptors ran out: the first waiting peer is closed on the spare descriptor and the
    // listener rests until the sweeper wakes it.
    void PauseAccepting(int nError);

    int m_nPort;
    CString m_strBindAddress;
    posixsock::IPv4 m_nBindAddress = posixsock::kLoopback;
    std::vector<CString> m_arAllow;
    int m_nMaxConnections = kDefaultMaxConnections;
    int m_nIdleTimeoutMs = kDefaultIdleTimeoutMs;
    int m_nMaxPerPeer = kDefaultMaxPerPeer;
    int m_nConnectionCap = kDefaultMaxConnections;
    int m_nLingerCap = kDefaultMaxConnections;
    int m_spareFd = -1;
    std::atomic<bool> m_bAcceptPaused{false};
    std::atomic<std::int64_t> m_nAcceptResume{0};
    std::atomic<bool> m_bShortageLogged{false};
    int m_nWorkers = 0;
    BOOL m_bConcurrentReceive = FALSE;
    BOOL m_bRunning = FALSE;

    CTCPSocket m_listenSocket;
    std::unique_ptr<Listener> m_pListener;
    CEpollWorkerPool m_pool;
    // Guards the table and the entries; the callbacks run under m_callbackLock. An entry
    // lives until Stop, so a late event of a closed connection finds it (and nothing to do).
    mutable std::mutex m_tableLock;
    std::unordered_map<SOCKET, Entry*> m_live;
    std::unordered_map<posixsock::IPv4, int> m_peerCounts;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Entry*> m_free;
    std::vector<Entry*> m_lingering;
    int m_nLingering = 0;
    std::uint64_t m_nAcceptSerial = 0;  // the accepts so far (on the listener's pass only)
    std::atomic<std::size_t> m_nQueuedTotal{0};
    CRecursiveLock m_callbackLock;
    std::mutex m_sweepLock;
    std::condition_variable m_sweepWake;
    bool m_bSweepStop = false;
    std::thread m_sweeper;
};
