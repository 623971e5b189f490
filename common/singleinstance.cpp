#include "singleinstance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

socklen_t SingleInstanceAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, gone with the process.
    const std::size_t n = std::min(name.size(), sizeof(addr.sun_path) - 1);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// The longest message a later start may hand over.
constexpr std::size_t kSingleInstanceMaxMessage = 64 * 1024;

}  // namespace

CSingleInstance::CSingleInstance(const CString& strName, const CString& strProgram)
{
    const std::size_t hash = std::hash<std::string>()(strName.ToUtf8());
    m_address = strProgram.ToUtf8() + "-" + std::to_string(::getuid()) + "-" + std::to_string(hash);
}

CSingleInstance::~CSingleInstance()
{
    delete m_pNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CSingleInstance::Claim(const CString& strMessage)
{
    sockaddr_un addr;
    const socklen_t len = SingleInstanceAddress(m_address, addr);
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
            std::string request = "activate\n";
            if (!strMessage.IsEmpty())
                request += strMessage.ToUtf8() + "\n";
            const char* p = request.data();
            std::size_t nLeft = request.size();
            while (nLeft > 0) {
                const ssize_t n = ::write(fd, p, nLeft);
                if (n <= 0)
                    break;
                p += n;
                nLeft -= static_cast<std::size_t>(n);
            }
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
        // The later start writes its request and closes at once; a stalled one is cut off.
        timeval tv{};
        tv.tv_sec = 2;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string request;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof(buf));
            if (n <= 0)
                break;
            request.append(buf, static_cast<std::size_t>(n));
            if (request.size() > kSingleInstanceMaxMessage)
                break;
        }
        ::close(fd);
        if (m_fnActivate)
            m_fnActivate();
        const std::size_t nFirst = request.find('\n');
        if (nFirst == std::string::npos || !m_fnMessage)
            continue;
        std::string message = request.substr(nFirst + 1);
        if (const std::size_t nEnd = message.find('\n'); nEnd != std::string::npos)
            message.resize(nEnd);
        if (!message.empty())
            m_fnMessage(CString::FromUtf8(message));
    }
}
