#pragma once
// The socket wrapper of the server and client threads: failures are thrown as
// CMySocketException (by value), which the library catches itself.
#include "exception.h"
#include "posixsocket.h"

class CNetPacket;
struct SocketContext;

class CMySocketException : public CException {
public:
    // The error code is the calling thread's last socket error unless given.
    explicit CMySocketException(const CString& strOperation);
    CMySocketException(const CString& strOperation, int nError);

    // "%s error #%d \n" (operation, code) when the code is not 0, else "%s error".
    virtual BOOL GetErrorText(CString& strText) const;

    const CString& GetOperation() const { return m_strOperation; }
    int GetErrorCode() const { return m_nError; }

private:
    CString m_strOperation;
    int m_nError;
};

// One socket handle (0 when none). Copies pass the handle around; the destructor never closes
// it, Close does.
class CTCPSocket {
public:
    static constexpr int kBufferSize = 0x100000;        // receive and send buffers
    static constexpr int kKeepAliveIdleSeconds = 6;
    static constexpr int kKeepAliveIntervalSeconds = 5;
    static constexpr int kConnectTimeoutMs = 2000;
    static constexpr int kDefaultSendTimeoutMs = 30000;

    CTCPSocket() = default;
    explicit CTCPSocket(SOCKET hSocket) : m_hSocket(hSocket) {}
    virtual ~CTCPSocket() = default;

    // A new socket ("Create"), with 1 MiB buffers, keep-alive and the send timeout (0: none);
    // a failing option is only logged.
    void Create(int nSendTimeoutMs = kDefaultSendTimeoutMs);
    // The buffers, keep-alive and send timeout of Create, for a socket made elsewhere (an
    // accepted one); failures are only logged.
    void SetOptions(int nSendTimeoutMs = kDefaultSendTimeoutMs);
    // Binds the address ("" : 127.0.0.1) and port ("Bind"; a bad address text too), then
    // listens ("Listen").
    void BindAndListen(int nPort, int nBacklog, const CString& strAddress = CString());
    // Binds the local end of a socket that will connect ("Bind").
    void BindLocal(const CString& strAddress, int nPort = 0);
    // Takes a waiting connection into rSocket; its peer's address into pPeer ("WSAAccept").
    // Answers FALSE, without throwing, when none waits or the call was interrupted.
    BOOL Accept(CTCPSocket& rSocket, posixsock::IPv4* pPeer = nullptr);
    // Connects within nTimeoutMs: "select() failed with error %d\n" is logged and "select"
    // thrown when the peer did not accept in time or refused.
    void Connect(const CString& strAddress, int nPort, int nTimeoutMs = kConnectTimeoutMs);
    // One receive into the context's buffer without waiting ("WSARecv"): the bytes read (the
    // context's packet length becomes that), 0 when the peer closed, -1 when nothing waits.
    long Recv(SocketContext* pContext, DWORD dwFlags = 0);
    // Sends every byte of the context's buffer ("WSASend", also after the send timeout);
    // answers the bytes sent.
    long Send(SocketContext* pContext, DWORD dwFlags = 0);
    // Closes a held socket ("Close"); nothing without one.
    void Close();

    SOCKET GetHandle() const { return m_hSocket; }
    operator SOCKET() const { return m_hSocket; }
    void Attach(SOCKET hSocket) { m_hSocket = hSocket; }
    SOCKET Detach()
    {
        const SOCKET h = m_hSocket;
        m_hSocket = 0;
        return h;
    }
    // The bound port; -1 without a socket.
    int GetLocalPort() const;

private:
    SOCKET m_hSocket = 0;
};

// Ties a socket to its buffer: a table entry owns its receive packet; a send context borrows
// the caller's packet.
struct SocketContext {
    enum { opNone = 0, opReceive = 1, opSend = 2 };
    static constexpr std::size_t kReceivePacketSize = 524288;

    struct Buffer {
        ULONG len = 0;
        BYTE* buf = nullptr;
    };

    SocketContext() = default;
    ~SocketContext();
    SocketContext(const SocketContext&) = delete;
    SocketContext& operator=(const SocketContext&) = delete;

    // A table entry: its own packet reserved at kReceivePacketSize, the buffer over it.
    void InitReceive(SOCKET hSocket);
    // A send: the buffer over the packet's data and length (not owned).
    void InitSend(SOCKET hSocket, CNetPacket* pPacket);
    // Frees an owned packet, clears the buffer and closes the socket; a failing close is
    // logged "ERR: disconnect error--%s\n".
    void Close();

    Buffer m_buffer;
    int m_nOperation = opNone;
    CNetPacket* m_pPacket = nullptr;
    bool m_bOwnsPacket = false;
    CTCPSocket m_socket;
};
