#include "workqueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records what it processes; kind 1 goes on, kind 4 ends the thread with 0, kind 9 with 9.
class RecordingQueue : public CWorkQueueThread {
public:
    ~RecordingQueue() override { WaitForExit(); }

    std::vector<int> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    std::thread::id m_startThread;
    std::thread::id m_itemThread;

protected:
    void OnThreadStart() override { m_startThread = std::this_thread::get_id(); }
    int ProcessItem(int nKind, int, void* pValue2, int) override
    {
        m_itemThread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nKind == 1) {
            m_seen.push_back(*static_cast<int*>(pValue2));
            delete static_cast<int*>(pValue2);
            return kContinue;
        }
        return nKind == 4 ? 0 : nKind;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_seen;
};

WorkQueueItem* Item(int nKind, int nValue = 0)
{
    WorkQueueItem* p = new WorkQueueItem;
    p->nKind = nKind;
    p->pValue2 = nKind == 1 ? new int(nValue) : nullptr;
    return p;
}

TEST(WorkQueue, ItemsQueuedBeforeStartRunInOrderAndQuitEndsWithZero)
{
    RecordingQueue q;
    for (int i = 1; i <= 3; ++i)
        q.AddItem(Item(1, i));
    q.AddItem(Item(4));
    // Behind the quit item: never processed, freed by the destructor (the sanitizer would report
    // a leak otherwise). The int it points to is the handler's, so none is given here.
    WorkQueueItem* pBehind = new WorkQueueItem;
    pBehind->nKind = 1;
    q.AddItem(pBehind);
    ASSERT_TRUE(q.Start());
    EXPECT_FALSE(q.Start());
    int nExit = -1;
    ASSERT_TRUE(q.WaitForExit(&nExit));
    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(q.Seen(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.GetQueuedCount(), 1u);
    EXPECT_EQ(q.m_startThread, q.m_itemThread);
    EXPECT_NE(q.m_itemThread, std::this_thread::get_id());
}

TEST(WorkQueue, SleepingWorkerIsWokenByEachProducer)
{
    RecordingQueue q;
    ASSERT_TRUE(q.Start());
    // The worker sleeps on an empty queue; items from several threads all arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back([&q, t] {
            for (int i = 0; i < 250; ++i) {
                q.AddItem(Item(1, t * 1000 + i));
                if (i % 50 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    for (std::thread& p : producers)
        p.join();
    q.AddItem(Item(9));
    int nExit = -1;
    ASSERT_TRUE(q.WaitForExit(&nExit));
    EXPECT_EQ(nExit, 9);
    const std::vector<int> seen = q.Seen();
    ASSERT_EQ(seen.size(), 1000u);
    // Each producer's items keep their order.
    std::vector<int> last(4, -1);
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
}

TEST(WorkQueue, WaitWithoutStartAnswersAtOnce)
{
    RecordingQueue q;
    EXPECT_FALSE(q.WaitForExit());
    // Never taken: the destructor frees the record.
    q.AddItem(new WorkQueueItem);
    EXPECT_EQ(q.GetQueuedCount(), 1u);
}

TEST(RecursiveLock, OwnerStaysUntilTheLastUnlock)
{
    CRecursiveLock lock;
    EXPECT_EQ(lock.GetOwnerThreadId(), 0u);
    EXPECT_EQ(lock.Lock(), 0);
    EXPECT_EQ(lock.Lock(), 1);
    EXPECT_EQ(lock.GetOwnerThreadId(), CRecursiveLock::CurrentThreadId());
    EXPECT_EQ(lock.GetRecursionCount(), 2);
    BOOL bOtherGot = TRUE;
    std::thread([&] { bOtherGot = lock.TryLock(); }).join();
    EXPECT_FALSE(bOtherGot);
    lock.Unlock();
    EXPECT_EQ(lock.GetOwnerThreadId(), CRecursiveLock::CurrentThreadId());
    {
        CLockGuard guard(&lock);  // takes over the first entry
    }
    EXPECT_EQ(lock.GetOwnerThreadId(), 0u);
    EXPECT_EQ(lock.GetRecursionCount(), 0);
    std::thread([&] {
        bOtherGot = lock.TryLock();
        if (bOtherGot)
            lock.Unlock();
    }).join();
    EXPECT_TRUE(bOtherGot);
}

}  // namespace
