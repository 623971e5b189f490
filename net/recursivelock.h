#pragma once
// A lock that its owning thread may take again, with the owner and depth kept for diagnostics,
// and the guard that releases a lock already taken.
#include "afxtypes.h"

#include <atomic>
#include <mutex>

class CRecursiveLock {
public:
    CRecursiveLock() = default;
    CRecursiveLock(const CRecursiveLock&) = delete;
    CRecursiveLock& operator=(const CRecursiveLock&) = delete;

    // Enters; answers the depth before entering (0 for the first entry).
    int Lock();
    // Enters only when free or already held by this thread; FALSE otherwise.
    BOOL TryLock();
    void Unlock();

    // The holding thread's id (0 when free) and the depth.
    DWORD GetOwnerThreadId() const { return m_nOwner.load(); }
    int GetRecursionCount() const { return m_nCount; }
    // The calling thread's id as the log and the lock record it.
    static DWORD CurrentThreadId();

private:
    std::recursive_mutex m_mutex;
    std::atomic<DWORD> m_nOwner{0};
    int m_nCount = 0;
};

// Unlocks a lock that the caller already holds when the scope ends.
class CLockGuard {
public:
    explicit CLockGuard(CRecursiveLock* pLock) : m_pLock(pLock) {}
    ~CLockGuard()
    {
        if (m_pLock)
            m_pLock->Unlock();
    }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

private:
    CRecursiveLock* m_pLock;
};
