#include "singleinstance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

socklen_t FillAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, gone with the process.
    const std::size_t n = std::min(name.size(), sizeof(addr.sun_path) - 1);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

CSingleInstance::CSingleInstance(const CString& strName)
{
    const std::size_t hash = std::hash<std::string>()(strName.ToUtf8());
    m_address = "Tabrovane-" + std::to_string(::getuid()) + "-" + std::to_string(hash);
}

CSingleInstance::~CSingleInstance()
{
    delete m_pNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CSingleInstance::Claim()
{
    sockaddr_un addr;
    const socklen_t len = FillAddress(m_address, addr);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return TRUE;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(m_fd, 4) == 0) {
        m_pNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
        QObject::connect(m_pNotifier, &QSocketNotifier::activated, [this] { OnConnection(); });
        return TRUE;
    }
    ::close(m_fd);
    m_fd = -1;
    // Another instance holds the name: ask it to come forward.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
            const char request[] = "activate\n";
            [[maybe_unused]] const ssize_t n = ::write(fd, request, sizeof(request) - 1);
        }
        ::close(fd);
    }
    return FALSE;
}

void CSingleInstance::OnConnection()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ::close(fd);
        if (m_fnActivate)
            m_fnActivate();
    }
}
