/*
 * Producers append items under the lock, and one worker thread takes them, sleeping on a semaphore
 * while the queue is empty. m_nWaiting, guarded by the same lock, tells producers whether a
 * wake-up is due.
 */
#include "workqueue.h"

#include <system_error>

CWorkQueueThread::~CWorkQueueThread()
{
    // Blocks until ProcessItem has answered something other than kContinue, so an item that ends
    // the worker must be queued beforehand.
    WaitForExit();
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    for (WorkQueueItem* pItem : m_queue)
        delete pItem;
    m_queue.clear();
}

BOOL CWorkQueueThread::Start()
{
    // Stays true after the worker was joined, so an object runs one thread in its life.
    if (IsStarted())
        return FALSE;
    try {
        m_thread = std::thread([this] { m_nExitCode = ThreadProc(); });
    } catch (const std::system_error&) {
        return FALSE;
    }
    return TRUE;
}

void CWorkQueueThread::AddItem(WorkQueueItem* pItem)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    m_queue.push_back(pItem);
    if (m_nWaiting != 0) {
        m_semaphore.release(m_nWaiting);
        // Of two quick adds to a sleeping worker, the first releases 1 and the second finds 0 and
        // releases nothing.
        m_nWaiting = 0;
    }
}

BOOL CWorkQueueThread::WaitForExit(int* pExitCode)
{
    if (!m_thread.joinable() && !m_bEnded)
        return FALSE;
    if (m_thread.joinable()) {
        m_thread.join();
        m_bEnded = true;
    }
    if (pExitCode)
        *pExitCode = m_nExitCode;
    return TRUE;
}

std::size_t CWorkQueueThread::GetQueuedCount()
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    return m_queue.size();
}

void CWorkQueueThread::Run(WorkQueueItem& item)
{
    WorkQueueItem* pItem = nullptr;
    {
        m_lock.Lock();
        CLockGuard guard(&m_lock);
        while (m_queue.empty()) {
            // Counted before unlocking: an item added before acquire leaves a permit, so the
            // wake-up is not lost.
            ++m_nWaiting;
            m_lock.Unlock();
            m_semaphore.acquire();
            m_lock.Lock();
        }
        pItem = m_queue.front();
        m_queue.pop_front();
    }
    item = *pItem;
    delete pItem;
}

int CWorkQueueThread::ThreadProc()
{
    OnThreadStart();
    int nResult;
    do {
        WorkQueueItem item;
        Run(item);
        nResult = ProcessItem(item.nKind, item.nValue1, item.pValue2, item.nValue3);
    } while (nResult == kContinue);
    return nResult;
}
