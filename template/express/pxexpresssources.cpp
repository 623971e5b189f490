/*
 * Supplies the current time and random numbers through replaceable functions, both guarded by one
 * mutex.
 */
#include "express/pxexpresssources.h"
#include "afxjoints.h"

#include "datetime.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {

std::mutex g_mutex;
std::function<COleDateTime()> g_fnNow;
std::function<int()> g_fnRandom;
AFX_JOINT("PXSetExpressClock", !g_fnNow); AFX_JOINT("PXSetExpressRandom", !g_fnRandom);

int DefaultRandom()
{
    // Seeded once, on first use, from the millisecond clock.
    static std::minstd_rand engine(static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    // The shared engine is not synchronised itself; PXExpressRandom calls this with the mutex
    // held.
    return static_cast<int>(engine() % 32768u);
}

}  // namespace

void PXSetExpressClock(std::function<COleDateTime()> fnNow)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fnNow = std::move(fnNow);
}

COleDateTime PXExpressNow()
{
    std::function<COleDateTime()> fn;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied under the lock but called after it, so a clock function may itself use these
        // setters.
        fn = g_fnNow;
    }
    return fn ? fn() : COleDateTime::GetCurrentTime();
}

void PXSetExpressRandom(std::function<int()> fnNext)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fnRandom = std::move(fnNext);
}

int PXExpressRandom()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fnRandom) {
        // Runs under the lock, so the function must not call back into this file.
        const int v = g_fnRandom();
        // Example: -5 becomes 0 and 40000 becomes 7232.
        return v < 0 ? 0 : v % 32768;
    }
    return DefaultRandom();
}
