#pragma once
// Stops a script call that runs too long or makes the process grow too much: a thread that
// waits for the call to end and fires the stop callback at the deadline.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CScriptWatchdog {
public:
    enum Reason { none, timeLimit, memoryLimit };

    // nMemoryLimit <= 0 does not watch the memory.
    CScriptWatchdog(int nTimeLimitMs, long long nMemoryLimit, std::function<void()> fnStop);
    ~CScriptWatchdog();
    CScriptWatchdog(const CScriptWatchdog&) = delete;
    CScriptWatchdog& operator=(const CScriptWatchdog&) = delete;

    // Ends the watch; afterwards Fired() tells whether the stop was called.
    void Finish();
    Reason Fired() const { return m_reason; }

    // Resident size of the process in bytes, or -1 when it cannot be read.
    static long long ResidentBytes();

private:
    void Watch(int nTimeLimitMs, long long nMemoryLimit);

    std::function<void()> m_fnStop;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bDone = false;
    Reason m_reason = none;
    std::thread m_thread;
};
