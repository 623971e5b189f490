/*
 * Turns readiness on file descriptors into handler calls on a group of threads. Create makes the
 * shared set and the stop event, StartThreads gives each thread a set of its own that watches
 * both, and ThreadMain blocks on that single set. One-shot descriptors arrive by way of the shared
 * set, edge-triggered ones normally straight from a thread's own, and both end in Deliver. Stop
 * undoes it all, after which Create can be called again.
 */
#include "epollpool.h"

#include <cerrno>
#include <sched.h>
#include <algorithm>
#include <chrono>
#include <system_error>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Set by ThreadMain for its own thread, so InPoolThread needs neither a lock nor a list of thread
// ids.
thread_local const CEpollWorkerPool* t_pCurrentPool = nullptr;

// The tag of the shared set's readiness in a thread's own set.
int g_sharedTag;

}  // namespace

CEpollWorkerPool::~CEpollWorkerPool()
{
    Stop();
}

BOOL CEpollWorkerPool::Create()
{
    if (m_epoll >= 0)
        return TRUE;
    // Stop leaves the flag set, so a pool created again has to clear it or its threads would quit
    // at once.
    m_bStopping = false;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0)
        return FALSE;
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopEvent < 0) {
        // close may overwrite errno, and the caller is to see the first error.
        const int saved = errno;
        ::close(m_epoll);
        m_epoll = -1;
        errno = saved;
        return FALSE;
    }
    // Level-triggered and never read: once signalled, every thread sees it.
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = nullptr;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_stopEvent, &ev) != 0) {
        const int saved = errno;
        ::close(m_stopEvent);
        ::close(m_epoll);
        m_stopEvent = m_epoll = -1;
        errno = saved;
        return FALSE;
    }
    return TRUE;
}

BOOL CEpollWorkerPool::StartThreads(int nThreads, const std::function<void()>& onThreadStart)
{
    if (m_epoll < 0) {
        errno = EBADF;
        return FALSE;
    }
    for (int i = 0; i < nThreads; ++i) {
        const int set = ::epoll_create1(EPOLL_CLOEXEC);
        if (set < 0)
            return FALSE;
        epoll_event stop{};
        stop.events = EPOLLIN;
        stop.data.ptr = nullptr;
        epoll_event shared{};
        shared.events = EPOLLIN;
        shared.data.ptr = &g_sharedTag;
        if (::epoll_ctl(set, EPOLL_CTL_ADD, m_stopEvent, &stop) != 0 ||
            ::epoll_ctl(set, EPOLL_CTL_ADD, m_epoll, &shared) != 0) {
            const int saved = errno;
            ::close(set);
            errno = saved;
            return FALSE;
        }
        // Stored before the thread exists, so Stop closes the set even when the thread cannot be
        // started.
        m_sets.push_back(set);
        try {
            // onThreadStart is captured by value, since the caller's object may be gone before the
            // thread gets to run.
            m_threads.emplace_back([this, set, onThreadStart] { ThreadMain(set, onThreadStart); });
        } catch (const std::system_error& e) {
            errno = e.code().value();
            return FALSE;
        }
    }
    return TRUE;
}

void CEpollWorkerPool::Stop()
{
    if (m_epoll < 0)
        return;
    // The flag goes up before the write: a thread woken by the event must already find it set.
    m_bStopping = true;
    const std::uint64_t one = 1;
    while (::write(m_stopEvent, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
    // Closed only after the joins, as the threads wait on these sets until they end.
    for (int set : m_sets)
        ::close(set);
    m_sets.clear();
    ::close(m_stopEvent);
    ::close(m_epoll);
    m_stopEvent = m_epoll = -1;
}

int CEpollWorkerPool::UsableCores()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // A process bound to 4 cores of 16 gets 4. In the fallback hardware_concurrency may return 0,
    // hence the lower bound.
    if (::sched_getaffinity(0, sizeof(mask), &mask) == 0 && CPU_COUNT(&mask) > 0)
        return CPU_COUNT(&mask);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

BOOL CEpollWorkerPool::InPoolThread() const
{
    return t_pCurrentPool == this;
}

BOOL CEpollWorkerPool::Add(int fd, Handler* pHandler, BOOL bWrite)
{
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT | (bWrite ? EPOLLOUT : 0u);
    ev.data.ptr = pHandler;
    return ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) == 0;
}

BOOL CEpollWorkerPool::Rearm(int fd, Handler* pHandler, BOOL bWrite)
{
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT | (bWrite ? EPOLLOUT : 0u);
    ev.data.ptr = pHandler;
    return ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev) == 0;
}

int CEpollWorkerPool::EdgeSet(const Handler* pHandler) const
{
    // -1, or an index past the end once Stop has emptied the list, falls back to the shared set.
    const int nSet = pHandler->m_nSet.load();
    return nSet >= 0 && nSet < static_cast<int>(m_sets.size()) ? m_sets[static_cast<std::size_t>(nSet)] : m_epoll;
}

BOOL CEpollWorkerPool::AddEdge(int fd, Handler* pHandler)
{
    // Both fields are set before epoll_ctl, because another thread may deliver the first event
    // before that call returns. With 3 threads, the first four handlers get sets 0, 1, 2 and 0.
    pHandler->m_bEdge = true;
    // Before the threads start, the shared set.
    pHandler->m_nSet = m_sets.empty() ? -1 : static_cast<int>(m_nNextSet++ % m_sets.size());
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    ev.data.ptr = pHandler;
    return ::epoll_ctl(EdgeSet(pHandler), EPOLL_CTL_ADD, fd, &ev) == 0;
}

BOOL CEpollWorkerPool::Kick(int fd, Handler* pHandler)
{
    // A change of the events looks at the descriptor's state again.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    ev.data.ptr = pHandler;
    return ::epoll_ctl(EdgeSet(pHandler), EPOLL_CTL_MOD, fd, &ev) == 0;
}

BOOL CEpollWorkerPool::Remove(int fd, Handler* pHandler)
{
    if (pHandler && pHandler->m_bEdge)
        return ::epoll_ctl(EdgeSet(pHandler), EPOLL_CTL_DEL, fd, nullptr) == 0;
    // Without an edge handler the set is not known, so the shared one is tried first and then each
    // thread's own.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr) == 0)
        return TRUE;
    for (int set : m_sets)
        if (::epoll_ctl(set, EPOLL_CTL_DEL, fd, nullptr) == 0)
            return TRUE;
    return FALSE;
}

void CEpollWorkerPool::ThreadMain(int own, const std::function<void()>& onThreadStart)
{
    t_pCurrentPool = this;
    if (onThreadStart)
        onThreadStart();
    constexpr int kBatch = 64;
    epoll_event events[kBatch];
    epoll_event shared[8];
    while (!m_bStopping.load()) {
        const int n = ::epoll_wait(own, events, kBatch, -1);
        if (n < 0) {
            // A failed wait ends nothing: the pool serves on until it is stopped.
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        for (int i = 0; i < n && !m_bStopping.load(); ++i) {
            if (events[i].data.ptr != &g_sharedTag) {
                // A null pointer marks the stop event, which has no handler; the loop conditions
                // do the rest.
                if (events[i].data.ptr)
                    Deliver(static_cast<Handler*>(events[i].data.ptr), events[i].events);
                continue;
            }
            // The shared set has events: whichever thread comes first takes them.
            const int nShared = ::epoll_wait(m_epoll, shared, 8, 0);
            // When other threads have emptied the set, nShared is 0 and nothing runs; a failed
            // wait gives -1 with the same effect. Events beyond the 8 keep the shared set
            // readable, so a later wait reports it again.
            for (int k = 0; k < nShared && !m_bStopping.load(); ++k)
                if (shared[k].data.ptr)
                    Deliver(static_cast<Handler*>(shared[k].data.ptr), shared[k].events);
        }
    }
    t_pCurrentPool = nullptr;
}

void CEpollWorkerPool::Deliver(Handler* pHandler, std::uint32_t nEvents)
{
    // One-shot: quiet until re-armed, so never run twice at once.
    if (!pHandler->m_bEdge.load()) {
        // The handler may destroy itself in this call, so it is not touched afterwards.
        pHandler->OnEpollEvents(nEvents);
        return;
    }
    // Example: thread A is in the handler when B brings EPOLLOUT. B adds its bit, finds m_bRunning
    // true and leaves, and A's inner loop picks the bit up. If the bit comes after A's last
    // exchange but before the flag is cleared, A sees it in the final load and tries to take the
    // handler again. Without that load the event would be lost.
    pHandler->m_nWaiting.fetch_or(nEvents);
    while (!pHandler->m_bRunning.exchange(true)) {
        // This thread runs the handler until no events wait; events a thread adds after the
        // last look make it take the handler over (or come back here).
        for (std::uint32_t nNow; (nNow = pHandler->m_nWaiting.exchange(0)) != 0;)
            pHandler->OnEpollEvents(nNow);
        pHandler->m_bRunning.store(false);
        if (pHandler->m_nWaiting.load() == 0)
            return;
    }
}
