#include "copydatachannel.h"

#include "registry.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

socklen_t CopyDataAddress(const std::string& name, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, gone with the process.
    const std::size_t n = std::min(name.size(), sizeof(addr.sun_path) - 1);
    std::memcpy(addr.sun_path + 1, name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// A connected socket to the name's receiver, or -1.
int CopyDataConnect(const CString& strName)
{
    sockaddr_un addr;
    const socklen_t len = CopyDataAddress(CCopyDataChannel::AddressOf(strName), addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string CCopyDataChannel::AddressOf(const CString& strName)
{
    const std::size_t hash = std::hash<std::string>()(GetSettingsRoot().ToUtf8());
    return strName.ToUtf8() + "-" + std::to_string(::getuid()) + "-" + std::to_string(hash) + "-copydata";
}

CCopyDataChannel::CCopyDataChannel(const CString& strName) : m_address(AddressOf(strName)) {}

CCopyDataChannel::~CCopyDataChannel()
{
    delete m_pNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CCopyDataChannel::Listen(std::function<void(const std::string&)> fnReceive)
{
    if (m_fd >= 0)
        return TRUE;
    sockaddr_un addr;
    const socklen_t len = CopyDataAddress(m_address, addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FALSE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return FALSE;
    }
    m_fd = fd;
    m_fnReceive = std::move(fnReceive);
    m_pNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
    QObject::connect(m_pNotifier, &QSocketNotifier::activated, [this] { OnConnection(); });
    return TRUE;
}

void CCopyDataChannel::OnConnection()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        // A sender writes its message and closes at once; a stalled one is cut off.
        timeval tv{};
        tv.tv_sec = 2;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string bytes;
        char buf[4096];
        while (bytes.size() < kMaxMessage) {
            const ssize_t n = ::read(fd, buf, sizeof(buf));
            if (n <= 0)
                break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (bytes.size() > kMaxMessage)
            bytes.resize(kMaxMessage);
        // A look whether the channel listens (IsReceiving) writes nothing: no message.
        if (m_fnReceive && !bytes.empty())
            m_fnReceive(bytes);
    }
}

BOOL CCopyDataChannel::IsReceiving(const CString& strName)
{
    const int fd = CopyDataConnect(strName);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

BOOL CCopyDataChannel::Send(const CString& strName, const void* pData, std::size_t nBytes)
{
    const int fd = CopyDataConnect(strName);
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

std::string MakePathMessage(const CString& strPath)
{
    std::string bytes;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const char16_t ch = strPath[i];
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    bytes.append(2, '\0');
    return bytes;
}

CString ReadPathMessage(const void* pData, std::size_t nBytes)
{
    CString text;
    const auto* p = static_cast<const unsigned char*>(pData);
    for (std::size_t i = 0; p && i + 1 < nBytes; i += 2) {
        // Little-endian code units.
        const char16_t ch = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        if (ch == 0)
            break;
        text += ch;
    }
    return text;
}
