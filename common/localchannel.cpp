#include "localchannel.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

socklen_t LocalAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, gone with the process.
    const std::size_t n = std::min(name.size(), sizeof(addr.sun_path) - 1);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Abstract names carry no file permissions: any user may connect. Only our own user is heard.
bool IsOwnUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred) &&
           cred.uid == ::getuid();
}

}  // namespace

CLocalListener::~CLocalListener()
{
    delete m_pNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CLocalListener::Listen(const std::string& address, std::size_t nMaxMessage,
                            std::function<void(const std::string&)> fnReceive)
{
    if (m_fd >= 0)
        return FALSE;
    sockaddr_un addr;
    const socklen_t len = LocalAddress(address, addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FALSE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return FALSE;
    }
    m_fd = fd;
    m_nMaxMessage = nMaxMessage;
    m_fnReceive = std::move(fnReceive);
    m_pNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
    QObject::connect(m_pNotifier, &QSocketNotifier::activated, [this] { OnConnection(); });
    return TRUE;
}

void CLocalListener::OnConnection()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        if (!IsOwnUser(fd)) {
            ::close(fd);
            continue;
        }
        // A sender writes its message and closes at once; a stalled one is cut off.
        timeval tv{};
        tv.tv_sec = 2;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string bytes;
        char buf[4096];
        while (bytes.size() < m_nMaxMessage) {
            const ssize_t n = ::read(fd, buf, sizeof(buf));
            if (n <= 0)
                break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (bytes.size() > m_nMaxMessage)
            bytes.resize(m_nMaxMessage);
        if (m_fnReceive)
            m_fnReceive(bytes);
    }
}

int LocalConnect(const std::string& address)
{
    sockaddr_un addr;
    const socklen_t len = LocalAddress(address, addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A name held by another user's program is no listener of ours: it hears nothing from us.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || !IsOwnUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

BOOL LocalSend(const std::string& address, const void* pData, std::size_t nBytes)
{
    const int fd = LocalConnect(address);
    if (fd < 0)
        return FALSE;
    const char* p = static_cast<const char*>(pData);
    std::size_t nLeft = nBytes;
    while (nLeft > 0) {
        const ssize_t n = ::send(fd, p, nLeft, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        p += n;
        nLeft -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return nLeft == 0;
}
