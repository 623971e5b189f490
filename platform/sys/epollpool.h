#pragma once
// A pool of worker threads, woken and stopped through an eventfd; each wait takes a batch of
// events. A descriptor is watched one-shot on the set all threads share (Add: after a delivery
// it stays quiet until its handler re-arms it), or edge-triggered for good on the own set of
// one thread, the threads taking them in turn (AddEdge: no call per event; its handler reads
// and writes until the socket would block). Either way one handler never runs on two threads
// at once: events that come while it runs are handed to that run after the call in progress,
// so they are handled in order.
#include "afxtypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class CEpollWorkerPool {
public:
    // Receives the events of one descriptor on a pool thread.
    class Handler {
    public:
        // nEvents: the epoll flags (EPOLLIN, EPOLLOUT, EPOLLRDHUP, EPOLLHUP, EPOLLERR).
        virtual void OnEpollEvents(std::uint32_t nEvents) = 0;

    protected:
        ~Handler() = default;

    private:
        friend class CEpollWorkerPool;
        // Edge-triggered: events not yet handed over, and whether a thread runs the handler.
        std::atomic<bool> m_bEdge{false};
        std::atomic<int> m_nSet{-1};
        std::atomic<std::uint32_t> m_nWaiting{0};
        std::atomic<bool> m_bRunning{false};
    };

    CEpollWorkerPool() = default;
    // Stops the threads first.
    ~CEpollWorkerPool();
    CEpollWorkerPool(const CEpollWorkerPool&) = delete;
    CEpollWorkerPool& operator=(const CEpollWorkerPool&) = delete;

    // The epoll set and the stop eventfd; FALSE (errno kept) when either cannot be made.
    BOOL Create();
    // Starts nThreads threads; each runs onThreadStart first. FALSE when a thread cannot be
    // started (the ones started keep running until Stop).
    BOOL StartThreads(int nThreads, const std::function<void()>& onThreadStart = {});
    // Signals the eventfd and waits for every thread: a thread inside a handler finishes it
    // first. Then closes the set. Never call it from a pool thread.
    void Stop();

    BOOL IsCreated() const { return m_epoll >= 0; }
    BOOL IsStopping() const { return m_bStopping.load(); }
    int GetThreadCount() const { return static_cast<int>(m_threads.size()); }
    // The cores this process may run on (its affinity mask; at least 1): more threads than
    // that only take turns on them.
    static int UsableCores();
    // TRUE on a thread of this pool.
    BOOL InPoolThread() const;

    // Watches fd for input and hang-up, once, and for room to write when bWrite. FALSE (errno
    // kept) on failure.
    BOOL Add(int fd, Handler* pHandler, BOOL bWrite = FALSE);
    // Arms fd again after a delivery (also while armed: the events are replaced).
    BOOL Rearm(int fd, Handler* pHandler, BOOL bWrite = FALSE);
    // Watches fd for input, room to write and hang-up, edge-triggered, until Remove. The
    // handler lives until the pool is stopped (a one-shot handler may go inside its call).
    BOOL AddEdge(int fd, Handler* pHandler);
    // A descriptor of AddEdge is looked at again: what is ready now is delivered once more
    // (input left unread, a pass wanted).
    BOOL Kick(int fd, Handler* pHandler);
    // Stops watching fd (a delivery already taken by a thread still runs); the handler of
    // AddEdge names its set.
    BOOL Remove(int fd, Handler* pHandler = nullptr);

private:
    // Waits on the thread's own set.
    void ThreadMain(int own, const std::function<void()>& onThreadStart);
    // The set a handler of AddEdge is watched on.
    int EdgeSet(const Handler* pHandler) const;
    // Hands the events to the handler; runs it unless another thread does.
    static void Deliver(Handler* pHandler, std::uint32_t nEvents);

    int m_epoll = -1;
    int m_stopEvent = -1;
    // The threads' own sets, each watching the stop event and the shared set too.
    std::vector<int> m_sets;
    std::atomic<unsigned> m_nNextSet{0};
    std::atomic<bool> m_bStopping{false};
    std::vector<std::thread> m_threads;
};
