/*
 * Wraps the Linux socket calls for IPv4 streams, with addresses and ports in host byte order on
 * the caller's side. No state is kept here between calls; a failed system call shows as FALSE, -1,
 * a short count or an error number, with the reason in errno. A server goes through create, bind,
 * listen and accept, a client through create and ConnectSocket, and both then use the send and
 * receive calls.
 */
#include "posixsocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace posixsock {

namespace {

sockaddr_in MakeAddress(IPv4 address, int nPort)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(nPort));
    sa.sin_addr.s_addr = htonl(address);
    return sa;
}

// Moves a descriptor that landed on 0-2 (standard streams closed) above them.
int AboveStandardStreams(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    // Takes the lowest free number from 3 up. Left on 1, the socket would receive whatever the
    // program prints. The old descriptor is closed even when this fails, so the caller then gets
    // -1 and owns nothing.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

BOOL SetIntOption(SOCKET s, int level, int name, int value)
{
    return ::setsockopt(s, level, name, &value, sizeof(value)) == 0;
}

}  // namespace

int LastSocketError()
{
    return errno;
}

void SetLastSocketError(int nError)
{
    errno = nError;
}

BOOL ParseIPv4(const std::string& strText, IPv4& address)
{
    unsigned parts[4];
    int used = 0;
    if (std::sscanf(strText.c_str(), "%3u.%3u.%3u.%3u%n", &parts[0], &parts[1], &parts[2], &parts[3], &used) != 4 ||
        used != static_cast<int>(strText.size()))
        return FALSE;
    // sscanf takes signs and spaces; the text must be digits and dots only.
    for (char c : strText)
        if (c != '.' && (c < '0' || c > '9'))
            return FALSE;
    IPv4 value = 0;
    for (unsigned p : parts) {
        if (p > 255)
            return FALSE;
        value = (value << 8) | p;
    }
    address = value;
    return TRUE;
}

std::string FormatIPv4(IPv4 address)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    return buf;
}

SOCKET CreateStreamSocket()
{
    return AboveStandardStreams(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

BOOL CloseSocket(SOCKET s)
{
    // Linux frees the descriptor even when close reports EINTR: never retry.
    return ::close(s) == 0 || errno == EINTR;
}

BOOL ShutdownSocket(SOCKET s)
{
    return ::shutdown(s, SHUT_RDWR) == 0;
}

BOOL SetReceiveBuffer(SOCKET s, int nBytes)
{
    return SetIntOption(s, SOL_SOCKET, SO_RCVBUF, nBytes);
}

BOOL SetSendBuffer(SOCKET s, int nBytes)
{
    return SetIntOption(s, SOL_SOCKET, SO_SNDBUF, nBytes);
}

BOOL SetKeepAlive(SOCKET s, int nIdleSeconds, int nIntervalSeconds)
{
    // Stops at the first option that fails; those set before it stay set.
    return SetIntOption(s, SOL_SOCKET, SO_KEEPALIVE, 1) && SetIntOption(s, IPPROTO_TCP, TCP_KEEPIDLE, nIdleSeconds) &&
           SetIntOption(s, IPPROTO_TCP, TCP_KEEPINTVL, nIntervalSeconds);
}

BOOL SetSendTimeout(SOCKET s, int nMilliseconds)
{
    // Zero in both fields means no timeout, so 0 or less turns it off. 1500 ms becomes 1 s and
    // 500000 us.
    timeval tv{};
    if (nMilliseconds > 0) {
        tv.tv_sec = nMilliseconds / 1000;
        tv.tv_usec = (nMilliseconds % 1000) * 1000;
    }
    return ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) == 0;
}

BOOL SetNonBlocking(SOCKET s, BOOL bNonBlocking)
{
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0)
        return FALSE;
    const int wanted = bNonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || ::fcntl(s, F_SETFL, wanted) == 0;
}

BOOL SetReuseAddress(SOCKET s)
{
    return SetIntOption(s, SOL_SOCKET, SO_REUSEADDR, 1);
}

BOOL BindSocket(SOCKET s, IPv4 address, int nPort)
{
    // Checked first because MakeAddress keeps only 16 bits: 65536 would turn into 0, which asks
    // for any free port.
    if (nPort < 0 || nPort > 65535) {
        errno = EINVAL;
        return FALSE;
    }
    const sockaddr_in sa = MakeAddress(address, nPort);
    return ::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) == 0;
}

BOOL ListenSocket(SOCKET s, int nBacklog)
{
    return ::listen(s, nBacklog) == 0;
}

// After a bind to port 0 this tells which port the system picked.
int LocalPort(SOCKET s)
{
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return -1;
    return ntohs(sa.sin_port);
}

SOCKET AcceptSocket(SOCKET s, IPv4* pPeer)
{
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    // The accepted socket starts out blocking whatever the mode of s, as Linux does not pass
    // O_NONBLOCK on.
    const int fd = AboveStandardStreams(::accept4(s, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC));
    if (fd >= 0 && pPeer)
        *pPeer = ntohl(sa.sin_addr.s_addr);
    return fd;
}

int ConnectSocket(SOCKET s, IPv4 address, int nPort, int nTimeoutMs)
{
    // Non-blocking during the call, so connect returns at once and poll can bound the wait; a
    // negative nTimeoutMs waits without limit.
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0)
        return errno;
    const sockaddr_in sa = MakeAddress(address, nPort);
    int error = 0;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) != 0) {
        // After EINTR the connect goes on in the background just as with EINPROGRESS, so both wait
        // in poll instead of calling it again.
        if (errno != EINPROGRESS && errno != EINTR) {
            error = errno;
        } else {
            pollfd pfd{s, POLLOUT, 0};
            int r;
            do
                r = ::poll(&pfd, 1, nTimeoutMs);
            while (r < 0 && errno == EINTR);
            if (r < 0) {
                error = errno;
            } else if (r == 0) {
                error = ETIMEDOUT;
            } else {
                // A refused connect shows writable too: the outcome is in SO_ERROR.
                socklen_t len = sizeof(error);
                // getsockopt writes the outcome into error itself: 0 when connected, or a code
                // such as ECONNREFUSED.
                if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
                    error = errno;
            }
        }
    }
    ::fcntl(s, F_SETFL, flags);
    // Set last, since restoring the flags may change errno; LastSocketError then agrees with the
    // return value.
    errno = error;
    return error;
}

long SendAll(SOCKET s, const void* pData, std::size_t nCount)
{
    const char* p = static_cast<const char*>(pData);
    std::size_t done = 0;
    while (done < nCount) {
        // MSG_NOSIGNAL makes a closed connection give EPIPE instead of SIGPIPE, which by default
        // ends the process.
        const ssize_t n = ::send(s, p + done, nCount - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // An error is not returned as -1: with 300 of 1000 bytes sent the result is 300, so
            // callers compare it with nCount. A send timeout ends up here as EAGAIN.
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

BOOL IsConnectedStream(SOCKET s)
{
    int type = 0;
    socklen_t len = sizeof(type);
    if (::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM)
        return FALSE;
    sockaddr_in sa{};
    socklen_t saLen = sizeof(sa);
    // A listening or unconnected socket has no peer and fails here.
    return ::getpeername(s, reinterpret_cast<sockaddr*>(&sa), &saLen) == 0;
}

long SendSome(SOCKET s, const void* pData, std::size_t nCount)
{
    ssize_t n;
    // MSG_DONTWAIT makes just this call non-blocking, whatever the socket's mode. A full send
    // buffer gives -1 with EAGAIN, and a partial count is normal.
    do
        n = ::send(s, pData, nCount, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long ReceiveSome(SOCKET s, void* pBuffer, std::size_t nCount)
{
    ssize_t n;
    // With room in the buffer, 0 means the peer has finished sending, and -1 with EAGAIN that
    // nothing has arrived yet.
    do
        n = ::recv(s, pBuffer, nCount, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long DescriptorLimit()
{
    rlimit limit{};
    // 1L << 30 also stands for an unlimited or unreadable limit, so callers get a plain number to
    // compare with.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 1L << 30)
        return 1L << 30;
    return static_cast<long>(limit.rlim_cur);
}

long RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return DescriptorLimit();
    // A hard limit above the system's own (nr_open) is refused: the largest step below it then.
    const rlim_t nCurrent = limit.rlim_cur;
    // Only the soft limit moves. With 1024 now and a hard limit of 4194304, the tries are 4194304,
    // 1048576, 524288 and so on, until one is accepted or n no longer exceeds 1024, so the limit
    // is never lowered.
    for (rlim_t n = limit.rlim_max; n > nCurrent; n = n > (1u << 20) ? (1u << 20) : n / 2) {
        const rlimit step{n, limit.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &step) == 0)
            break;
    }
    return DescriptorLimit();
}

}  // namespace posixsock
