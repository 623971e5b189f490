#include "recursivelock.h"

#include <sys/syscall.h>
#include <unistd.h>

DWORD CRecursiveLock::CurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

int CRecursiveLock::Lock()
{
    const DWORD id = CurrentThreadId();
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
