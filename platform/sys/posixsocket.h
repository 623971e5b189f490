#pragma once
// A thin layer over POSIX IPv4 stream sockets. Every call answers plainly (a result of -1 or
// FALSE) and leaves the reason in errno, which LastSocketError reads. Sockets are created
// close-on-exec and never take the descriptors 0-2, so a socket handle is never 0.
#include "afxtypes.h"

#include <cstdint>
#include <string>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;

namespace posixsock {

// errno of the calling thread.
int LastSocketError();
void SetLastSocketError(int nError);

// An IPv4 address in host byte order ("127.0.0.1" is 0x7F000001).
using IPv4 = std::uint32_t;
constexpr IPv4 kLoopback = 0x7F000001u;
// Dotted text to an address; FALSE for anything else than four numbers 0-255.
BOOL ParseIPv4(const std::string& strText, IPv4& address);
std::string FormatIPv4(IPv4 address);

// A new blocking IPv4 stream socket; INVALID_SOCKET on failure.
SOCKET CreateStreamSocket();
BOOL CloseSocket(SOCKET s);
// Ends both directions; the socket's owner then sees end of data.
BOOL ShutdownSocket(SOCKET s);

BOOL SetReceiveBuffer(SOCKET s, int nBytes);
BOOL SetSendBuffer(SOCKET s, int nBytes);
// Keep-alive on, first probe after nIdleSeconds of silence, then every nIntervalSeconds.
BOOL SetKeepAlive(SOCKET s, int nIdleSeconds, int nIntervalSeconds);
// A blocking send that cannot go on for this long fails with EAGAIN; 0 waits for ever.
BOOL SetSendTimeout(SOCKET s, int nMilliseconds);
BOOL SetNonBlocking(SOCKET s, BOOL bNonBlocking);
BOOL SetReuseAddress(SOCKET s);

BOOL BindSocket(SOCKET s, IPv4 address, int nPort);
BOOL ListenSocket(SOCKET s, int nBacklog);
// The port the socket is bound to; -1 on failure.
int LocalPort(SOCKET s);
// A waiting connection; the peer's address when pPeer is given. INVALID_SOCKET on failure
// (EAGAIN when none waits on a non-blocking socket).
SOCKET AcceptSocket(SOCKET s, IPv4* pPeer = nullptr);
// Connects and waits at most nTimeoutMs: 0 when connected, else the error (ETIMEDOUT when
// the time ran out). The socket keeps its blocking mode.
int ConnectSocket(SOCKET s, IPv4 address, int nPort, int nTimeoutMs);

// Sends every byte, retrying partial sends and interruptions, never raising SIGPIPE: the
// number of bytes sent, which is less than nCount only after an error (errno set).
long SendAll(SOCKET s, const void* pData, std::size_t nCount);
// TRUE when s is a connected stream socket.
BOOL IsConnectedStream(SOCKET s);
// One send that does not wait, never raising SIGPIPE: the bytes taken (maybe fewer than
// nCount), -1 on error (EAGAIN when the send buffer is full).
long SendSome(SOCKET s, const void* pData, std::size_t nCount);
// One receive that does not wait: the bytes read, 0 at the end of the data, -1 on error
// (EAGAIN when nothing is there yet).
long ReceiveSome(SOCKET s, void* pBuffer, std::size_t nCount);

// The soft limit of open descriptors (RLIMIT_NOFILE); raised to the hard one at a program's
// start, so its servers and files are not held to the usual 1,024. Both answer the soft limit
// in force afterwards.
long DescriptorLimit();
long RaiseDescriptorLimit();

}  // namespace posixsock
