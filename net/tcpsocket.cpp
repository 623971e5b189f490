/*
 * Turns the posixsock calls, which report failure by return value, into calls that throw
 * CMySocketException carrying the operation and error code. CTCPSocket holds one handle, with 0 as
 * the mark for none, and a throwing call other than Close leaves that handle in place for its
 * owner to close. SocketContext pairs such a socket with a byte buffer: an Init call must point
 * the buffer at a packet before Recv or Send uses it, and its Close ends both.
 */
#include "tcpsocket.h"

#include "netpacket.h"
#include "serverlog.h"

#include <cerrno>

CMySocketException::CMySocketException(const CString& strOperation)
    : CMySocketException(strOperation, posixsock::LastSocketError())
{
}

CMySocketException::CMySocketException(const CString& strOperation, int nError)
    : m_strOperation(strOperation), m_nError(nError)
{
    // The text is built from m_strOperation and m_nError, so both must be set by now. Inside a
    // constructor the virtual call runs this class's GetErrorText, even for a derived exception.
    CString text;
    GetErrorText(text);
    SetMessage(text);
}

BOOL CMySocketException::GetErrorText(CString& strText) const
{
    // Operation "Bind" with code 98 gives "Bind error #98 " and a newline; with code 0 it gives
    // "Bind error" and no newline.
    if (m_nError != 0)
        strText.Format(u"%s error #%d \n", m_strOperation, m_nError);
    else
        strText.Format(u"%s error", m_strOperation);
    return TRUE;
}

namespace {

posixsock::IPv4 AddressOrThrow(const CString& strAddress, const char16_t* pszOperation)
{
    // An empty text means loopback, so a caller that names no address is reachable from this
    // machine only.
    if (strAddress.IsEmpty())
        return posixsock::kLoopback;
    posixsock::IPv4 address = 0;
    // EINVAL is passed explicitly, so the exception does not depend on whatever socket error the
    // thread had last.
    if (!posixsock::ParseIPv4(strAddress.ToUtf8(), address))
        throw CMySocketException(CString(pszOperation), EINVAL);
    return address;
}

}  // namespace

void CTCPSocket::Create(int nSendTimeoutMs)
{
    const SOCKET h = posixsock::CreateStreamSocket();
    if (h == INVALID_SOCKET)
        throw CMySocketException(CString(u"Create"));
    // Stored before SetOptions, which works on the member.
    m_hSocket = h;
    SetOptions(nSendTimeoutMs);
}

void CTCPSocket::SetOptions(int nSendTimeoutMs)
{
    const SOCKET h = m_hSocket;
    // Each option is tried even when an earlier one failed, and the socket stays usable with the
    // system's defaults.
    if (!posixsock::SetReceiveBuffer(h, kBufferSize))
        SERVER_LOG(u"ERR: setsockopt--RcvBuf发生错误 #%d\n", posixsock::LastSocketError());
    if (!posixsock::SetSendBuffer(h, kBufferSize))
        SERVER_LOG(u"ERR: setsockopt--SndBuf发生错误 #%d\n", posixsock::LastSocketError());
    if (!posixsock::SetKeepAlive(h, kKeepAliveIdleSeconds, kKeepAliveIntervalSeconds))
        SERVER_LOG(u"ERR: setsockopt--KeepAlive发生错误 #%d\n", posixsock::LastSocketError());
    // With 0 or less the option is never set, so the socket keeps the send timeout it had.
    if (nSendTimeoutMs > 0 && !posixsock::SetSendTimeout(h, nSendTimeoutMs))
        SERVER_LOG(u"ERR: setsockopt--SndTimeo发生错误 #%d\n", posixsock::LastSocketError());
}

void CTCPSocket::BindAndListen(int nPort, int nBacklog, const CString& strAddress)
{
    const posixsock::IPv4 address = AddressOrThrow(strAddress, u"Bind");
    // Must come before the bind, which is where address reuse takes effect. Its result is ignored:
    // if it fails, the bind decides.
    posixsock::SetReuseAddress(m_hSocket);
    if (!posixsock::BindSocket(m_hSocket, address, nPort))
        throw CMySocketException(CString(u"Bind"));
    if (!posixsock::ListenSocket(m_hSocket, nBacklog))
        throw CMySocketException(CString(u"Listen"));
}

void CTCPSocket::BindLocal(const CString& strAddress, int nPort)
{
    const posixsock::IPv4 address = AddressOrThrow(strAddress, u"Bind");
    if (!posixsock::BindSocket(m_hSocket, address, nPort))
        throw CMySocketException(CString(u"Bind"));
}

BOOL CTCPSocket::Accept(CTCPSocket& rSocket, posixsock::IPv4* pPeer)
{
    const SOCKET h = posixsock::AcceptSocket(m_hSocket, pPeer);
    // rSocket is changed only on success. FALSE means there is nothing to take now, while other
    // errors throw with the code already read above.
    if (h == INVALID_SOCKET) {
        const int error = posixsock::LastSocketError();
        // Nothing waits, or the peer gave up before we took it.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED)
            return FALSE;
        throw CMySocketException(CString(u"WSAAccept"), error);
    }
    rSocket.m_hSocket = h;
    return TRUE;
}

void CTCPSocket::Connect(const CString& strAddress, int nPort, int nTimeoutMs)
{
    // Unlike the bind calls, an empty address is not replaced by loopback here; it goes to the
    // parser like other text.
    posixsock::IPv4 address = 0;
    if (!posixsock::ParseIPv4(strAddress.ToUtf8(), address)) {
        SERVER_LOG(u"select() failed with error %d\n", EINVAL);
        throw CMySocketException(CString(u"select"), EINVAL);
    }
    const int error = posixsock::ConnectSocket(m_hSocket, address, nPort, nTimeoutMs);
    if (error != 0) {
        SERVER_LOG(u"select() failed with error %d\n", error);
        throw CMySocketException(CString(u"select"), error);
    }
}

long CTCPSocket::Recv(SocketContext* pContext, DWORD)
{
    pContext->m_nOperation = SocketContext::opReceive;
    // The buffer length is the most one call may read; after InitReceive that is the packet's
    // whole capacity.
    const long n = posixsock::ReceiveSome(m_hSocket, pContext->m_buffer.buf, pContext->m_buffer.len);
    if (n < 0) {
        const int error = posixsock::LastSocketError();
        if (error == EAGAIN || error == EWOULDBLOCK)
            return -1;
        throw CMySocketException(CString(u"WSARecv"), error);
    }
    // A result of 0 sets the packet length to 0 too, so bytes of an earlier receive do not look
    // like new data. On -1 the old length stays.
    if (pContext->m_pPacket)
        pContext->m_pPacket->SetLength(static_cast<std::size_t>(n));
    return n;
}

long CTCPSocket::Send(SocketContext* pContext, DWORD)
{
    pContext->m_nOperation = SocketContext::opSend;
    const long n = posixsock::SendAll(m_hSocket, pContext->m_buffer.buf, pContext->m_buffer.len);
    // A partial send counts as failure: 600 of 1000 bytes throws, and the caller does not learn
    // the 600. An error result below 0 takes the same path.
    if (n < static_cast<long>(pContext->m_buffer.len))
        throw CMySocketException(CString(u"WSASend"));
    return n;
}

void CTCPSocket::Close()
{
    if (m_hSocket == 0)
        return;
    const SOCKET h = m_hSocket;
    // Cleared before the close, so a failing close is not repeated on a number the system may
    // already have given to another socket.
    m_hSocket = 0;
    if (!posixsock::CloseSocket(h))
        throw CMySocketException(CString(u"Close"));
}

int CTCPSocket::GetLocalPort() const
{
    return m_hSocket == 0 ? -1 : posixsock::LocalPort(m_hSocket);
}

SocketContext::~SocketContext()
{
    // Only the packet is freed here. The socket stays open unless Close was called, as
    // CTCPSocket's destructor does not close it.
    if (m_bOwnsPacket)
        delete m_pPacket;
}

void SocketContext::InitReceive(SOCKET hSocket)
{
    // A packet already owned is kept, so initialising the context again reuses its memory.
    if (!m_bOwnsPacket) {
        m_pPacket = new CNetPacket;
        m_bOwnsPacket = true;
    }
    // Reserve comes first because it may move the data that the buffer pointer is taken from.
    m_pPacket->Reserve(kReceivePacketSize);
    m_buffer.buf = m_pPacket->GetData();
    m_buffer.len = static_cast<ULONG>(m_pPacket->GetCapacity());
    m_nOperation = opNone;
    m_socket.Attach(hSocket);
}

void SocketContext::InitSend(SOCKET hSocket, CNetPacket* pPacket)
{
    m_pPacket = pPacket;
    m_bOwnsPacket = false;
    // The buffer points into the caller's packet, which must stay alive and unchanged in size
    // until the send is over.
    m_buffer.buf = pPacket->GetData();
    m_buffer.len = static_cast<ULONG>(pPacket->GetLength());
    m_nOperation = opNone;
    m_socket.Attach(hSocket);
}

void SocketContext::Close()
{
    if (m_bOwnsPacket) {
        delete m_pPacket;
        // Keeps the destructor from deleting the packet a second time.
        m_bOwnsPacket = false;
    }
    m_pPacket = nullptr;
    m_buffer = Buffer();
    // The exception stops here, so callers can clean up without a handler; the handle is already
    // cleared by then.
    try {
        m_socket.Close();
    } catch (const CMySocketException& e) {
        CString text;
        e.GetErrorText(text);
        SERVER_LOG(u"ERR: disconnect error--%s\n", text);
    }
}
