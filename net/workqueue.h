#pragma once
// One worker thread that takes items from a locked queue, oldest first, and hands each to
// ProcessItem. A result of 100 takes the next item; any other result ends the thread and is
// its exit code.
#include "afxtypes.h"
#include "recursivelock.h"

#include <deque>
#include <memory>
#include <semaphore>
#include <thread>

// Allocated by the producer (new), freed by the worker once taken.
struct WorkQueueItem {
    int nKind = 0;            // both programs: 1 process pValue2, 4 end the thread
    int nValue1 = 0;
    void* pValue2 = nullptr;  // owned by the handler once taken
    int nValue3 = 0;
};

class CWorkQueueThread {
public:
    enum { kContinue = 100 };

    CWorkQueueThread() = default;
    // Waits for the thread to end, then frees the items still queued (not what they point to).
    virtual ~CWorkQueueThread();
    CWorkQueueThread(const CWorkQueueThread&) = delete;
    CWorkQueueThread& operator=(const CWorkQueueThread&) = delete;

    // Starts the worker; FALSE when it cannot be started or already was.
    BOOL Start();
    // Queues an item (new WorkQueueItem, taken over) and wakes a sleeping worker.
    void AddItem(WorkQueueItem* pItem);
    // Waits for the worker to end (FALSE at once when none was started); its exit code.
    BOOL WaitForExit(int* pExitCode = nullptr);

    BOOL IsStarted() const { return m_thread.joinable() || m_bEnded; }
    std::size_t GetQueuedCount();

protected:
    // The blocking take: sleeps while the queue is empty.
    virtual void Run(WorkQueueItem& item);
    // Once on the worker thread before the first take.
    virtual void OnThreadStart() {}
    virtual int ProcessItem(int nKind, int nValue1, void* pValue2, int nValue3) = 0;

    // The thread function: answers the exit code.
    int ThreadProc();

private:
    std::thread m_thread;
    bool m_bEnded = false;
    int m_nExitCode = 0;
    std::deque<WorkQueueItem*> m_queue;
    CRecursiveLock m_lock;
    std::counting_semaphore<0x7FFFFFFF> m_semaphore{0};
    int m_nWaiting = 0;
};
