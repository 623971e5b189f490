#pragma once
// A pool of worker threads on one epoll set, woken and stopped through an eventfd. Each watched
// descriptor is one-shot: after a delivery it stays quiet until its handler re-arms it, so one
// descriptor is never handled by two threads at once and its events are handled in order.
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
    // TRUE on a thread of this pool.
    BOOL InPoolThread() const;

    // Watches fd for input and hang-up, once, and for room to write when bWrite. FALSE (errno
    // kept) on failure.
    BOOL Add(int fd, Handler* pHandler, BOOL bWrite = FALSE);
    // Arms fd again after a delivery (also while armed: the events are replaced).
    BOOL Rearm(int fd, Handler* pHandler, BOOL bWrite = FALSE);
    // Stops watching fd (a delivery already taken by a thread still runs).
    BOOL Remove(int fd);

private:
    void ThreadMain(const std::function<void()>& onThreadStart);

    int m_epoll = -1;
    int m_stopEvent = -1;
    std::atomic<bool> m_bStopping{false};
    std::vector<std::thread> m_threads;
};
