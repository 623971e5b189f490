#include "sysfile.h"

#include "sys_p.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string TempNameBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", static_cast<long>(::getpid()), counter++);
    return target + suffix;
}

}  // namespace

BOOL WriteFileReplacing(const CString& strPath, const std::string& data)
{
    if (strPath.IsEmpty())
        return FALSE;
    std::string target = sysdetail::U8(strPath);
    struct stat st;
    bool bExists = false;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(target.c_str(), nullptr);
            if (real) {
                target = real;
                std::free(real);
            }
        }
        if (::stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return FALSE;
            bExists = true;
        }
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempNameBeside(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return FALSE;
    }
    if (fd < 0)
        return FALSE;
    bool ok = WriteAll(fd, data.data(), data.size());
    if (ok && bExists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOL ReadWholeFile(const CString& strPath, std::string& data, std::size_t nMaxBytes)
{
    data.clear();
    if (strPath.IsEmpty())
        return FALSE;
    const std::string path = sysdetail::U8(strPath);
    // not blocking: a pipe without a writer is refused below instead of waited for
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FALSE;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FALSE;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (r == 0)
            break;
        if (data.size() + static_cast<std::size_t>(r) > nMaxBytes) {
            ok = false;
            break;
        }
        data.append(buf, static_cast<std::size_t>(r));
    }
    ::close(fd);
    if (!ok)
        data.clear();
    return ok ? TRUE : FALSE;
}
