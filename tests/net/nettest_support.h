#pragma once
// Helpers of the net tests: a log of their own in a temporary folder, log files read back with
// iconv, and child processes (socat clients) driven through pipes.
#include "serverlog.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline CString FixedClock()
{
    return CString(u"12/17/26 07:00:00");
}

// A file of the log converted from UTF-16LE to UTF-8 by iconv ("" when it cannot be read).
inline std::string ReadLogFile(const std::string& path)
{
    const std::string command = "iconv -f UTF-16LE -t UTF-8 '" + path + "' 2>/dev/null";
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
            text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

// The text split at CR LF (the pieces without it).
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Installs a log of its own in a temporary folder for one test.
class ScopedTestLog {
public:
    explicit ScopedTestLog(ULONGLONG nRotateSize = CServerLogFile::kDefaultRotateSize)
        : m_pLog(std::make_unique<CServerLogFile>(CString::FromUtf8(m_folder.path()), nRotateSize, FixedClock))
    {
        m_pBefore = InstallServerLog(m_pLog.get());
    }
    ~ScopedTestLog()
    {
        InstallServerLog(m_pBefore);
        m_pLog.reset();
    }
    ScopedTestLog(const ScopedTestLog&) = delete;
    ScopedTestLog& operator=(const ScopedTestLog&) = delete;

    CServerLogFile& Log() { return *m_pLog; }
    std::string Path() const { return m_pLog->GetFilePath().ToUtf8(); }
    std::string Text() const { return ReadLogFile(Path()); }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    std::unique_ptr<CServerLogFile> m_pLog;
    CServerLogFile* m_pBefore = nullptr;
};

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// Sets the soft descriptor limit for a scope (0: left as it is); the old one comes back.
class ScopedSoftLimit {
public:
    explicit ScopedSoftLimit(rlim_t nSoft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        if (nSoft == 0)
            return;
        rlimit limit = m_before;
        limit.rlim_cur = nSoft;
        m_bSet = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~ScopedSoftLimit()
    {
        if (m_bSet)
            ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    ScopedSoftLimit(const ScopedSoftLimit&) = delete;
    ScopedSoftLimit& operator=(const ScopedSoftLimit&) = delete;
    bool IsSet() const { return m_bSet; }

private:
    rlimit m_before{};
    bool m_bSet = false;
};

// Polls the condition until it holds or the time is up.
template <typename Condition>
bool WaitFor(Condition condition, int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A child process whose standard input and output are pipes of the test; stopped (SIGTERM)
// and reaped when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess()
    {
        CloseInput();
        if (m_out >= 0)
            ::close(m_out);
        if (m_pid > 0 && !WaitExit(0)) {
            ::kill(m_pid, SIGTERM);
            int status;
            ::waitpid(m_pid, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& args)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = ::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    bool Write(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_in, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads exactly nCount bytes of the child's output within the time.
    bool ReadExactly(std::size_t nCount, std::string& out, int nMilliseconds)
    {
        out.clear();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
        while (out.size() < nCount) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0)
                return false;
            pollfd pfd{m_out, POLLIN, 0};
            if (::poll(&pfd, 1, left) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_out, buf, std::min(sizeof(buf), nCount - out.size()));
            if (n <= 0)
                return false;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    // TRUE when the output ends (the child closed it or exited) within the time; bytes read on
    // the way are counted in *pExtra.
    bool WaitOutputEnd(int nMilliseconds, std::size_t* pExtra = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
        for (;;) {
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0)
                return false;
            pollfd pfd{m_out, POLLIN, 0};
            if (::poll(&pfd, 1, left) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_out, buf, sizeof(buf));
            if (n == 0)
                return true;
            if (n > 0 && pExtra)
                *pExtra += static_cast<std::size_t>(n);
            if (n < 0 && errno != EINTR)
                return true;
        }
    }

    void CloseInput()
    {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
    }

    bool WaitExit(int nMilliseconds)
    {
        if (m_pid <= 0)
            return true;
        return WaitFor(
            [this] {
                int status;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_pid = -1;
                    return true;
                }
                return false;
            },
            nMilliseconds);
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};
