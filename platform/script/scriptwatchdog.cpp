/*
 * Runs a thread beside a script call that calls the stop callback at most once, when time or
 * memory growth passes its limit. m_mutex guards the done flag and the reason; once Finish has
 * joined the thread, the reason can be read without it.
 */
#include "scriptwatchdog.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

CScriptWatchdog::CScriptWatchdog(int nTimeLimitMs, long long nMemoryLimit, std::function<void()> fnStop)
    : m_fnStop(std::move(fnStop))
{
    m_thread = std::thread([this, nTimeLimitMs, nMemoryLimit] { Watch(nTimeLimitMs, nMemoryLimit); });
}

CScriptWatchdog::~CScriptWatchdog()
{
    Finish();
}

void CScriptWatchdog::Finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
    }
    m_cv.notify_all();
    // The check lets the destructor call Finish again after an explicit call.
    if (m_thread.joinable())
        m_thread.join();
}

long long CScriptWatchdog::ResidentBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buf[128];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    buf[n] = 0;
    long long size = 0, resident = 0;
    if (std::sscanf(buf, "%lld %lld", &size, &resident) != 2)
        return -1;
    // The second field of statm counts pages: 2560 pages of 4096 bytes are 10485760 bytes.
    return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

void CScriptWatchdog::Watch(int nTimeLimitMs, long long nMemoryLimit)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(nTimeLimitMs);
    const long long baseline = nMemoryLimit > 0 ? ResidentBytes() : -1;
    const auto poll = std::chrono::milliseconds(10);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bDone) {
        const auto now = clock::now();
        if (now >= deadline) {
            m_reason = timeLimit;
            break;
        }
        if (baseline >= 0) {
            const long long current = ResidentBytes();
            if (current >= 0 && current - baseline > nMemoryLimit) {
                m_reason = memoryLimit;
                break;
            }
        }
        // Memory has to be polled, while time alone allows one sleep up to the deadline. Waiting
        // releases the mutex so that Finish can set the flag.
        const auto wait = baseline >= 0 ? std::min<clock::duration>(poll, deadline - now) : deadline - now;
        m_cv.wait_for(lock, wait);
    }
    // The mutex is still held here, so the callback must not call Finish.
    if (m_reason != none && m_fnStop)
        m_fnStop();
}
