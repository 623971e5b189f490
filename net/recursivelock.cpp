#include "recursivelock.h"

#include <sys/syscall.h>
#include <unistd.h>

DWORD CRecursiveLock::CurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

namespace {

// Holds are short (a message handled, a list changed): a waiter spins a little before it sleeps,
// which would cost two context switches.
constexpr int kSpins = 256;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

int CRecursiveLock::Lock()
{
    const DWORD id = CurrentThreadId();
    bool bTaken = false;
    // While another thread holds it, the spin only reads, so the holder's line stays put; the
    // holder itself enters at once.
    for (int i = 0; i < kSpins; ++i) {
        const DWORD owner = m_nOwner.load(std::memory_order_relaxed);
        if ((owner == 0 || owner == id) && (bTaken = m_mutex.try_lock()))
            break;
        CpuRelax();
    }
    if (!bTaken)
        m_mutex.lock();
    const int before = m_nCount++;
    if (before == 0)
        m_nOwner = id;
    return before;
}

BOOL CRecursiveLock::TryLock()
{
    const DWORD id = CurrentThreadId();
    if (!m_mutex.try_lock())
        return FALSE;
    if (m_nCount++ == 0)
        m_nOwner = id;
    return TRUE;
}

void CRecursiveLock::Unlock()
{
    const int before = m_nCount--;
    if (before == 1)
        m_nOwner = 0;
    m_mutex.unlock();
}
