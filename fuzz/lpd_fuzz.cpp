// LPD commands: the input after its first two bytes is what one client sends, handed to the
// server's accept, receive and close handlers on one end of a socket pair in pieces as reads
// would deliver them (the first two bytes choose the sizes). Nothing is written outside the
// spool root, and the spool root holds queue folders of plain files, no links.
#include "fuzz_support.h"

#include "lpdserverthread.h"
#include "netpacket.h"
#include "serverlog.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string g_spool;
std::string g_log;

// Every path below the scratch folder outside the spool root and the log folder.
std::set<std::string> Outside()
{
    std::set<std::string> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fuzz::Scratch(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        if (path == g_spool || path == g_log) {
            it.disable_recursion_pending();
            continue;
        }
        paths.insert(path);
    }
    return paths;
}

// The spool root holds queue folders of safe names, and they hold plain files only.
void CheckSpool()
{
    std::error_code ec;
    for (const auto& queue : fs::directory_iterator(g_spool, ec)) {
        if (queue.is_symlink() || !queue.is_directory() || !CRKLPDSvrThread::IsSafeName(queue.path().filename().string()))
            fuzz::Fail("the spool root holds %s", queue.path().c_str());
        for (const auto& file : fs::directory_iterator(queue.path(), ec))
            if (file.is_symlink() || !file.is_regular_file())
                fuzz::Fail("a queue holds %s", file.path().c_str());
    }
}

// Takes what the server answered, so that its sends never wait.
void Drain(int fd)
{
    char buffer[4096];
    while (::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT) > 0) {
    }
}

class Pieces {
public:
    Pieces(std::uint8_t nLimit, std::uint8_t nSeed) : m_nState(nSeed | 1u)
    {
        static const std::size_t limits[] = {1, 2, 3, 7, 16, 100, 1024, 4096};
        m_nLimit = limits[nLimit % 8];
    }
    std::size_t Next()
    {
        m_nState = m_nState * 1103515245u + 12345u;
        return 1 + (m_nState >> 16) % m_nLimit;
    }

private:
    std::size_t m_nLimit;
    unsigned m_nState;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_spool = fuzz::ScratchPath("spool");
    g_log = fuzz::ScratchPath("log");
    fs::create_directories(g_log);
    // The server's trace goes to a small log of the scratch folder.
    static CServerLogFile log(CString::FromUtf8(g_log + "/"), 1u << 20);
    InstallServerLog(&log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::error_code ec;
    fs::remove_all(g_spool, ec);
    fs::create_directories(g_spool);
    const std::set<std::string> before = Outside();

    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        fuzz::Fail("no socket pair (errno %d)", errno);
    {
        CRKLPDSvrThread server;
        server.SetSpoolRoot(CString::FromUtf8(g_spool));
        server.SetMaxFileSize(1u << 20);
        server.OnAccept(fds[0]);
        Pieces pieces(data[0], data[1]);
        for (std::size_t pos = 2; pos < size;) {
            const std::size_t take = std::min(pieces.Next(), size - pos);
            CNetPacket packet;
            packet.Append(data + pos, take);
            server.OnReceiveMsg(fds[0], &packet);
            pos += take;
            Drain(fds[1]);
        }
        CheckSpool();
        server.OnCloseSocket(fds[0]);
        CheckSpool();
    }
    ::close(fds[0]);
    ::close(fds[1]);
    if (Outside() != before)
        fuzz::Fail("the server wrote outside the spool root");
    return 0;
}
