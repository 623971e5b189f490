// The worker pool's edge-triggered descriptors: every byte reaches its handler once and in
// order, one handler never runs on two threads at once, and a kick delivers what is ready.
#include "epollpool.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class Reader final : public CEpollWorkerPool::Handler {
public:
    explicit Reader(int fd) : m_fd(fd) {}
    void OnEpollEvents(std::uint32_t) override
    {
        if (m_bInside.exchange(true))
            ++m_nOverlaps;
        // Reads until the socket is empty, as an edge-triggered handler must.
        char buf[256];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, m_bReadOnce ? 1 : sizeof(buf), MSG_DONTWAIT);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i) {
                if (static_cast<unsigned char>(buf[i]) != static_cast<unsigned char>(m_nNext & 0xFF))
                    ++m_nOutOfOrder;
                ++m_nNext;
            }
            if (m_bReadOnce)
                break;
        }
        std::this_thread::yield();
        m_bInside = false;
    }

    int m_fd;
    bool m_bReadOnce = false;
    std::atomic<bool> m_bInside{false};
    std::atomic<int> m_nOverlaps{0};
    std::atomic<int> m_nOutOfOrder{0};
    std::atomic<long> m_nNext{0};
};

template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Descriptors added before the threads start are on the set all threads share, the others on
// the threads' own sets.
TEST(EpollWorkerPool, EdgeTriggeredHandlersGetEveryByteInOrderAndNeverOverlap)
{
    for (const bool bBeforeStart : {false, true}) {
        SCOPED_TRACE(bBeforeStart ? "added before the threads start" : "added after");
        CEpollWorkerPool pool;
        ASSERT_TRUE(pool.Create());
        if (!bBeforeStart)
            ASSERT_TRUE(pool.StartThreads(4));
        constexpr int kPairs = 16;
        constexpr long kBytes = 20000;
        std::vector<int> writers;
        std::vector<std::unique_ptr<Reader>> readers;
        for (int i = 0; i < kPairs; ++i) {
            int fds[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
            writers.push_back(fds[0]);
            readers.push_back(std::make_unique<Reader>(fds[1]));
            ASSERT_TRUE(pool.AddEdge(fds[1], readers.back().get()));
        }
        if (bBeforeStart)
            ASSERT_TRUE(pool.StartThreads(4));
        // Each writer in small pieces, so events keep coming while the handler runs.
        std::vector<std::thread> threads;
        for (int i = 0; i < kPairs; ++i)
            threads.emplace_back([fd = writers[i]] {
                for (long sent = 0; sent < kBytes;) {
                    char piece[7];
                    const long n = std::min<long>(sizeof(piece), kBytes - sent);
                    for (long k = 0; k < n; ++k)
                        piece[k] = static_cast<char>((sent + k) & 0xFF);
                    const ssize_t w = ::send(fd, piece, static_cast<std::size_t>(n), MSG_NOSIGNAL);
                    if (w > 0)
                        sent += w;
                    else
                        std::this_thread::yield();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const auto& r : readers) {
            EXPECT_TRUE(WaitUntil([&] { return r->m_nNext.load() == kBytes; })) << r->m_nNext.load();
            EXPECT_EQ(r->m_nOutOfOrder.load(), 0);
            EXPECT_EQ(r->m_nOverlaps.load(), 0);
        }
        // A handler that leaves input unread gets it through a kick, not through a new edge.
        Reader& slow = *readers[0];
        slow.m_bReadOnce = true;
        const char more[3] = {static_cast<char>(kBytes & 0xFF), static_cast<char>((kBytes + 1) & 0xFF),
                              static_cast<char>((kBytes + 2) & 0xFF)};
        ASSERT_EQ(::send(writers[0], more, 3, MSG_NOSIGNAL), 3);
        ASSERT_TRUE(WaitUntil([&] { return slow.m_nNext.load() == kBytes + 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(slow.m_nNext.load(), kBytes + 1);
        for (int i = 0; i < 2; ++i) {
            const long before = slow.m_nNext.load();
            ASSERT_TRUE(pool.Kick(slow.m_fd, &slow));
            EXPECT_TRUE(WaitUntil([&] { return slow.m_nNext.load() == before + 1; }));
        }
        for (int i = 0; i < kPairs; ++i) {
            EXPECT_TRUE(pool.Remove(readers[i]->m_fd, readers[i].get()));
            ::close(writers[i]);
            ::close(readers[i]->m_fd);
        }
        pool.Stop();
    }
}

// Counts its deliveries; a one-shot handler not re-armed gets exactly one.
class Counter final : public CEpollWorkerPool::Handler {
public:
    void OnEpollEvents(std::uint32_t) override { ++m_nCalls; }
    std::atomic<int> m_nCalls{0};
};

// One-shot descriptors all ready at once, fewer or more than one wait of the shared set takes:
// each is delivered once, none twice, and nothing else is.
TEST(EpollWorkerPool, ReadyOneShotDescriptorsAreDeliveredOnceEach)
{
    struct Row {
        int nThreads;
        int nReady;
    };
    for (const Row& row : {Row{1, 1}, Row{1, 7}, Row{1, 8}, Row{1, 20}, Row{3, 30}}) {
        SCOPED_TRACE(testing::Message() << row.nThreads << " threads, " << row.nReady << " ready");
        CEpollWorkerPool pool;
        ASSERT_TRUE(pool.Create());
        std::vector<int> fds;
        std::vector<std::unique_ptr<Counter>> counters;
        for (int i = 0; i < row.nReady; ++i) {
            int pair[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair), 0);
            ASSERT_EQ(::send(pair[0], "x", 1, MSG_NOSIGNAL), 1);
            fds.push_back(pair[0]);
            fds.push_back(pair[1]);
            counters.push_back(std::make_unique<Counter>());
            ASSERT_TRUE(pool.Add(pair[1], counters.back().get()));
        }
        ASSERT_TRUE(pool.StartThreads(row.nThreads));
        for (const auto& c : counters)
            EXPECT_TRUE(WaitUntil([&] { return c->m_nCalls.load() >= 1; }));
        // A second delivery would come from the same waits: give them a moment to show it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pool.Stop();
        for (std::size_t i = 0; i < counters.size(); ++i)
            EXPECT_EQ(counters[i]->m_nCalls.load(), 1) << "descriptor " << i;
        for (int fd : fds)
            ::close(fd);
    }
}

// Notes the threads it ran on.
class ThreadNoter final : public CEpollWorkerPool::Handler {
public:
    explicit ThreadNoter(int fd) : m_fd(fd) {}
    void OnEpollEvents(std::uint32_t) override
    {
        char buf[64];
        while (::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
        ++m_nCalls;
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nCalls;
    }
    std::set<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    int m_fd;

private:
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
    int m_nCalls = 0;
};

int OpenDescriptors()
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

// Pools of each size: the edge-triggered descriptors are dealt to the threads in turn, each
// always served by its own thread; one removed hears nothing more; a pool stopped closes every
// descriptor it made, and a pool of another size starts afresh, a new one or the same one
// created again.
TEST(EpollWorkerPool, EdgeDescriptorsAreDealtToTheThreadsAndAStoppedPoolClosesItsOwn)
{
    const int nBefore = OpenDescriptors();
    for (const bool bSamePool : {false, true}) {
        CEpollWorkerPool same;
        for (const int nThreads : {1, 3, 4, 2}) {
            SCOPED_TRACE(testing::Message() << nThreads << " threads" << (bSamePool ? ", the same pool again" : ""));
            CEpollWorkerPool fresh;
            CEpollWorkerPool& pool = bSamePool ? same : fresh;
            ASSERT_TRUE(pool.Create());
            ASSERT_TRUE(pool.StartThreads(nThreads));
            EXPECT_EQ(pool.GetThreadCount(), nThreads);
            const int nHandlers = 2 * nThreads + 1;
            std::vector<int> writers;
            std::vector<std::unique_ptr<ThreadNoter>> noters;
            for (int i = 0; i < nHandlers; ++i) {
                int fds[2];
                ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
                writers.push_back(fds[0]);
                noters.push_back(std::make_unique<ThreadNoter>(fds[1]));
                ASSERT_TRUE(pool.AddEdge(fds[1], noters.back().get()));
            }
            for (int round = 0; round < 3; ++round)
                for (int i = 0; i < nHandlers; ++i) {
                    const int nCalls = noters[std::size_t(i)]->Calls();
                    ASSERT_EQ(::send(writers[std::size_t(i)], "x", 1, MSG_NOSIGNAL), 1);
                    ASSERT_TRUE(WaitUntil([&] { return noters[std::size_t(i)]->Calls() > nCalls; })) << i;
                }
            std::set<std::thread::id> all;
            for (int i = 0; i < nHandlers; ++i) {
                const std::set<std::thread::id> on = noters[std::size_t(i)]->Threads();
                EXPECT_EQ(on.size(), 1u) << "descriptor " << i;
                all.insert(on.begin(), on.end());
                // The one dealt a round of threads later shares its thread.
                if (i >= nThreads)
                    EXPECT_EQ(on, noters[std::size_t(i - nThreads)]->Threads()) << "descriptor " << i;
            }
            EXPECT_EQ(static_cast<int>(all.size()), nThreads);
            // Removed, with its handler or without: what comes later is not delivered. A descriptor
            // not watched is not removed.
            ThreadNoter& gone = *noters[0];
            ASSERT_TRUE(pool.Remove(gone.m_fd, &gone));
            ThreadNoter& goneToo = *noters[1];
            EXPECT_TRUE(pool.Remove(goneToo.m_fd));
            EXPECT_FALSE(pool.Remove(writers[0]));
            const int nGone = gone.Calls(), nGoneToo = goneToo.Calls();
            ASSERT_EQ(::send(writers[0], "y", 1, MSG_NOSIGNAL), 1);
            ASSERT_EQ(::send(writers[1], "y", 1, MSG_NOSIGNAL), 1);
            ThreadNoter& last = *noters.back();
            const int nLast = last.Calls();
            ASSERT_EQ(::send(writers.back(), "z", 1, MSG_NOSIGNAL), 1);
            ASSERT_TRUE(WaitUntil([&] { return last.Calls() > nLast; }));
            pool.Stop();
            EXPECT_EQ(gone.Calls(), nGone);
            EXPECT_EQ(goneToo.Calls(), nGoneToo);
            for (std::size_t i = 0; i < writers.size(); ++i) {
                ::close(writers[i]);
                ::close(noters[i]->m_fd);
            }
            EXPECT_EQ(OpenDescriptors(), nBefore);
        }
    }
}

}  // namespace

// The pool's default size follows the cores the process may run on, not the machine's count.
TEST(EpollWorkerPool, UsableCoresFollowsTheAffinityMask)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(CEpollWorkerPool::UsableCores(), CPU_COUNT(&all));
    int nFirst = 0;
    while (!CPU_ISSET(nFirst, &all))
        ++nFirst;
    // On a thread of its own, narrowed to one core and then to two where there are two.
    int nOne = 0;
    int nTwo = 0;
    std::thread([&] {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        CPU_SET(nFirst, &mask);
        if (::sched_setaffinity(0, sizeof(mask), &mask) == 0)
            nOne = CEpollWorkerPool::UsableCores();
        for (int cpu = nFirst + 1; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &mask);
                break;
            }
        if (::sched_setaffinity(0, sizeof(mask), &mask) == 0)
            nTwo = CEpollWorkerPool::UsableCores();
    }).join();
    EXPECT_EQ(nOne, 1);
    EXPECT_EQ(nTwo, std::min(2, CPU_COUNT(&all)));
}
