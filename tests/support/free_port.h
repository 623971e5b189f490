#pragma once
// Loopback ports for tests to hand to a server or a program. A port found free by binding port 0
// is the kernel's choice, free only until someone else (another test's server on port 0, any
// outgoing connection) is handed the same one. These ports lie outside the kernel's ephemeral
// range, which it never hands out, and each is held for this process by an abstract-namespace
// local socket, so a test process picking at the same time skips it. The holds end with the
// process; nothing is written to disk.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testport {

// The kernel's ephemeral range [first, last] (Linux's default when it cannot be read).
inline std::pair<int, int> EphemeralRange()
{
    int nFirst = 32768, nLast = 60999;
    if (std::FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(f, "%d %d", &nFirst, &nLast) != 2)
            nFirst = 32768, nLast = 60999;
        std::fclose(f);
    }
    return {nFirst, nLast};
}

// The ports handed out: [first, end), below the ephemeral range, or above it when there is
// more room there.
inline std::pair<int, int> PickRange()
{
    const auto [nFirst, nLast] = EphemeralRange();
    const int nBelow = nFirst - 10000;
    const int nAbove = 65536 - (nLast + 1);
    if (nBelow >= nAbove)
        return {10000, nFirst};
    return {nLast + 1, 65536};
}

// Holds the port for this process: FALSE when another process (or an earlier pick) holds it.
inline bool Hold(int nPort, int& fd)
{
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = "qv-test-port-" + std::to_string(nPort);
    // Abstract: a leading zero byte, no file.
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

// TRUE when nothing is bound to the loopback port now.
inline bool IsBindable(int nPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bFree = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return bFree;
}

}  // namespace testport

// A loopback port nothing is bound to, which no other picker and no port-0 bind gets while this
// process runs; 0 when none is left.
inline int FreePort()
{
    static std::mutex lock;
    static std::vector<int> held;
    std::lock_guard<std::mutex> guard(lock);
    const auto [nBegin, nEnd] = testport::PickRange();
    const int nCount = nEnd - nBegin;
    if (nCount <= 0)
        return 0;
    // Processes start at different places, so they seldom meet.
    static unsigned nNext = static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(std::time(nullptr));
    for (int i = 0; i < nCount; ++i) {
        const int nPort = nBegin + static_cast<int>(nNext++ % static_cast<unsigned>(nCount));
        int fd = -1;
        if (!testport::Hold(nPort, fd))
            continue;
        if (!testport::IsBindable(nPort)) {
            ::close(fd);
            continue;
        }
        held.push_back(fd);
        return nPort;
    }
    return 0;
}
