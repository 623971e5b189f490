#pragma once
// No file of this process may grow while the guard lives: the system refuses each write as a
// full disk would (EFBIG, the signal ignored). The old limit and signal come back at its end.
#include <csignal>
#include <sys/resource.h>

class NoFileGrowth {
public:
    NoFileGrowth()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileGrowth()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
};
