#include "randomsource.h"

#include <sys/random.h>

#include <chrono>

CRandomSource::CRandomSource() : m_nState(0)
{
    std::uint64_t nSeed = 0;
    if (getrandom(&nSeed, sizeof nSeed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof nSeed))
        nSeed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                reinterpret_cast<std::uintptr_t>(this);
    m_nState = nSeed;
}

unsigned CRandomSource::Next()
{
    // splitmix64
    std::uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<unsigned>(z >> 33);
}
