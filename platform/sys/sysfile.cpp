/*
 * Reads whole files up to a limit, and replaces files by filling a new one beside the target and
 * renaming it into place. The two short WriteFileReplacing overloads end in the one that takes a
 * fill function, so the rules for links, modes and errors live there. It settles the real target
 * first, clears leftovers of dead processes, then writes, syncs and renames. The pid in a
 * temporary's name ties the writing to the clearing: it tells a leftover from a write still going
 * on.
 */
#include "sysfile.h"

#include "sys_p.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kAppendBuffer = 64 * 1024;
constexpr const char* kTempInfix = ".tmp-";

// A write may take fewer bytes than asked, so it goes on from where the last one stopped; a
// signal's interruption is retried. On false, errno still holds the reason and part of the data
// may have been written.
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

// The pid keeps processes apart and the atomic counter keeps threads and repeated writes apart.
// Staying in the target's folder keeps the later rename within one file system.
std::string TempNameBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s%ld-%u", kTempInfix, static_cast<long>(::getpid()), counter++);
    return target + suffix;
}

// The pid of "<name>.tmp-<pid>-<n>" when entry is one of target's new files, else 0.
long TempOwner(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + kTempInfix;
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    // For the name "a.txt", "a.txt.tmp-123-4" gives 123, while "a.txt.tmp-123" and
    // "a.txt.tmp-123-4x" give 0. The strict form keeps a user's similarly named file from being
    // removed.
    const char* p = entry.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0)
        return 0;
    const char* q = end + 1;
    std::strtoul(q, &end, 10);
    return end != q && *end == '\0' ? pid : 0;
}

// Those of a process that is gone; the file itself, resolved as the write resolves it.
int RemoveAbandonedBeside(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int nRemoved = 0;
    while (const dirent* e = ::readdir(dir)) {
        const long pid = TempOwner(e->d_name, name);
        // Signal 0 sends nothing and just asks whether the process exists; EPERM means it does,
        // under another user. This process counts as alive too, so a write in another of its
        // threads keeps its file.
        if (pid == 0 || (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        const std::string path = folder + e->d_name;
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link bearing such a name is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::unlink(path.c_str()) == 0)
            ++nRemoved;
    }
    ::closedir(dir);
    return nRemoved;
}

}  // namespace

int RemoveAbandonedTemporaries(const CString& strPath)
{
    if (strPath.IsEmpty())
        return 0;
    std::string target = sysdetail::U8(strPath);
    // When the path cannot be resolved, as with a target not there yet, the name is used as given.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return RemoveAbandonedBeside(target);
}

BOOL WriteFileReplacing(const CString& strPath, const std::function<bool(const FileAppend& append)>& fill,
                        CString* pReason, unsigned nNewMode)
{
    // Takes the error number as an argument, so each caller hands over errno before another call
    // can change it.
    const auto fail = [pReason](int nError) {
        if (pReason)
            *pReason = sysdetail::U16(std::strerror(nError));
        return FALSE;
    };
    if (strPath.IsEmpty())
        return fail(ENOENT);
    std::string target = sysdetail::U8(strPath);
    struct stat st;
    bool bExists = false;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The file the link points to is replaced; a dangling link names the file to make.
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        } else if (errno == ENOENT) {
            char link[PATH_MAX];
            // readlink adds no terminator, so the length n delimits the text.
            const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
            if (n <= 0)
                return fail(errno);
            const std::string to(link, static_cast<std::size_t>(n));
            const std::size_t slash = target.rfind('/');
            // A relative link counts from the folder that holds it: "/d/a" pointing to "b" makes
            // the target "/d/b".
            target = to[0] == '/' || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
        } else {
            return fail(errno);
        }
    }
    // st is filled anew here, following links, and is used again below for the owner and mode of
    // the new file. It is valid there only when bExists is set.
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // A device or a pipe would be replaced by the moved file, not written.
        if (!S_ISREG(st.st_mode)) {
            if (pReason)
                *pReason = u"not a regular file";
            return FALSE;
        }
        // No write bit is a read-only file even for the superuser.
        if (::access(target.c_str(), W_OK) != 0)
            return fail(errno);
        if ((st.st_mode & 0222) == 0)
            return fail(EACCES);
        bExists = true;
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    // What an earlier write of this file left when its program was killed goes first.
    RemoveAbandonedBeside(target);
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that is taken, so an existing file is never opened by mistake. Each
    // try draws a new counter value; an error other than EEXIST ends the tries at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempNameBeside(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nNewMode & 07777);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);
    int nError = 0;
    bool bGivenUp = false;
    {
        std::string buffer;
        buffer.reserve(kAppendBuffer);
        // Holds fd, buffer and nError by reference, so it may be called only while fill runs.
        // After the first failed write each further call answers false.
        const FileAppend append = [&](const void* pData, std::size_t nSize) {
            if (nError)
                return false;
            const char* p = static_cast<const char*>(pData);
            // Flushing first keeps the bytes in order. With 60000 bytes held and 10000 more
            // coming, 70000 exceeds 65536, so the 60000 are written and the 10000 are then
            // buffered.
            if (buffer.size() + nSize > kAppendBuffer) {
                if (!WriteAll(fd, buffer.data(), buffer.size())) {
                    nError = errno;
                    return false;
                }
                buffer.clear();
            }
            // A piece as large as the buffer goes straight to the file; by now the buffer is
            // empty, either flushed above or never filled.
            if (nSize >= kAppendBuffer) {
                if (!WriteAll(fd, p, nSize)) {
                    nError = errno;
                    return false;
                }
            } else {
                buffer.append(p, nSize);
            }
            return true;
        };
        // An exception from fill passes on to the caller, but the new file is closed and removed
        // first.
        try {
            bGivenUp = !fill(append);
        } catch (...) {
            ::close(fd);
            ::unlink(temp.c_str());
            throw;
        }
        // The rest of the buffer is written only when fill succeeded. A fill that ignores a failed
        // append and answers true is still caught by nError below.
        if (!nError && !bGivenUp && !WriteAll(fd, buffer.data(), buffer.size()))
            nError = errno;
    }
    if (bGivenUp || nError) {
        ::close(fd);
        ::unlink(temp.c_str());
        // The system's error comes before fill's own reason, since a failed write is usually why
        // fill gave up.
        if (nError)
            return fail(nError);
        if (pReason && pReason->IsEmpty())
            *pReason = u"the output could not be made";
        return FALSE;
    }
    if (bExists) {
        // The owner is set before the mode, because changing the owner can clear the set-user-ID
        // and set-group-ID bits.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // another owner is kept only where the system lets us
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            nError = errno;
    }
    // A file system that writes late reports a full disk here.
    if (!nError && ::fsync(fd) != 0)
        nError = errno;
    // The descriptor is closed whatever happened before, and the first error is the one kept.
    if (::close(fd) != 0 && !nError)
        nError = errno;
    // The rename swaps the name in one step: a reader opening the path gets the old file or the
    // complete new one. The sync above comes first so that the new name does not point to data
    // still unwritten after a crash.
    if (!nError && ::rename(temp.c_str(), target.c_str()) != 0)
        nError = errno;
    if (nError) {
        ::unlink(temp.c_str());
        return fail(nError);
    }
    // The folder's entry of the moved file reaches the disk too; a failure changes nothing.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                         : target.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return TRUE;
}

BOOL WriteFileReplacing(const CString& strPath, const void* pData, std::size_t nSize, CString* pReason)
{
    // With no bytes append is not called, so pData may be null then; the result is an empty file.
    return WriteFileReplacing(
        strPath, [pData, nSize](const FileAppend& append) { return nSize == 0 || append(pData, nSize); }, pReason);
}

BOOL WriteFileReplacing(const CString& strPath, const std::string& data, CString* pReason)
{
    return WriteFileReplacing(strPath, data.data(), data.size(), pReason);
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
    // Checked on the open descriptor, so the file tested is the very one read.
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
        // The limit is tested on the bytes really read, before they are added, so a file growing
        // meanwhile cannot pass it. Exactly nMaxBytes is accepted.
        if (data.size() + static_cast<std::size_t>(r) > nMaxBytes) {
            ok = false;
            break;
        }
        data.append(buf, static_cast<std::size_t>(r));
    }
    ::close(fd);
    // A failed read leaves no partial content with the caller.
    if (!ok)
        data.clear();
    return ok ? TRUE : FALSE;
}
