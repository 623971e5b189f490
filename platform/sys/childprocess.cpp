/*
 * Locates a helper executable, forks and executes it with redirected standard streams and resource
 * limits, and kills it on request. The process group that the child makes for itself in
 * SysStartChild is what SysKillChild later signals, so processes it starts in that group go with
 * it. Waiting for the child is left to the caller.
 */
#include "childprocess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

bool SysIsProgram(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string SysFindHelperProgram(const std::string& name, const std::string& buildPath)
{
    std::vector<std::string> candidates;
    char exe[PATH_MAX];
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    // If it fails, only the build's path is tried.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string dir(exe, static_cast<std::size_t>(n));
        dir = dir.substr(0, dir.rfind('/'));
        candidates.push_back(dir + "/" + name);
        candidates.push_back(dir + "/../libexec/quorvantis/" + name);
    }
    candidates.push_back(buildPath);
    for (const std::string& c : candidates)
        if (SysIsProgram(c))
            return c;
    return {};
}

pid_t SysStartChild(const std::string& program, const std::vector<std::string>& args, int inFd, int outFd,
                    const SysChildLimits& limits)
{
    // Everything the child needs is made before the fork: between fork and exec only calls that
    // are safe in a copy of a threaded process.
    std::vector<std::string> argStore(args);
    // args carries argv[0] itself; the program path is put in only when args is empty.
    if (argStore.empty())
        argStore.push_back(program);
    std::vector<char*> argv;
    // argv points into argStore, so argStore must not change from here until the exec.
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string path = program;
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const auto cpuHard = limits.nCpuHardSeconds ? rlim_t(limits.nCpuHardSeconds) : RLIM_INFINITY;
    const rlimit memory{rlim_t(limits.nAddressSpace), rlim_t(limits.nAddressSpace)};
    const rlimit cpu{rlim_t(limits.nCpuSeconds), cpuHard};
    const rlimit none{0, 0};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (limits.bDieWithThread)
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (limits.nAddressSpace)
            ::setrlimit(RLIMIT_AS, &memory);
        if (limits.nCpuSeconds)
            ::setrlimit(RLIMIT_CPU, &cpu);
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::setrlimit(RLIMIT_CORE, &none);
        sigset_t all;
        ::sigemptyset(&all);
        ::sigprocmask(SIG_SETMASK, &all, nullptr);
        // Descriptors 0 and 1 may be the same one (a socket both ways).
        const int in = inFd >= 0 ? inFd : devNull, out = outFd >= 0 ? outFd : devNull;
        // Copies numbered 3 or higher keep the first dup2 from overwriting the source of the
        // second, as when outFd is 0. dup2 clears close-on-exec on its new descriptors, so the
        // streams survive the exec. A failure here or in execv reaches the parent only as exit
        // status 127, not through the returned pid.
        const int inCopy = ::fcntl(in, F_DUPFD_CLOEXEC, 3), outCopy = ::fcntl(out, F_DUPFD_CLOEXEC, 3);
        if (inCopy < 0 || outCopy < 0 || ::dup2(inCopy, 0) < 0 || ::dup2(outCopy, 1) < 0 || ::dup2(devNull, 2) < 0)
            ::_exit(127);
        ::close_range(3, ~0U, 0);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    // close may overwrite errno, and the caller needs the one fork set.
    const int forkError = errno;
    if (devNull >= 0)
        ::close(devNull);
    errno = forkError;
    return pid;
}

void SysKillChild(pid_t pid)
{
    // kill gives 0 and negative ids a wider meaning: 0 is the caller's own group, and a failed
    // start's -1 would address process 1 and then every process it may signal. The second kill
    // below reaches a child that has not yet made its group.
    if (pid <= 0)
        return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
}
