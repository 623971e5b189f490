/*
 * Supplies random numbers in two unrelated ways. A generator object steps a 64-bit state of its
 * own, so an equal seed gives an equal sequence. The bounded draw instead takes 8-byte words from
 * a per-thread buffer that the kernel refills, and reports a failed refill through its flag.
 */
#include "randomsource.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>

CRandomSource::CRandomSource() : m_nState(0)
{
    std::uint64_t nSeed = 0;
    // GRND_NONBLOCK makes the call fail instead of waiting while the kernel's pool is not yet
    // initialised, which leads to the fallback seed.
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
    // Dropping 33 of the 64 bits leaves the top 31, so the result fits a non-negative int.
    return static_cast<unsigned>(z >> 33);
}

namespace {

// Bytes of the kernel's generator, fetched in blocks.
bool SecureRandomWord(std::uint64_t& nWord)
{
    thread_local unsigned char buffer[512];
    thread_local std::size_t nLeft = 0;
    if (nLeft < sizeof nWord) {
        std::size_t nGot = 0;
        while (nGot < sizeof buffer) {
            const ssize_t n = getrandom(buffer + nGot, sizeof buffer - nGot, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            nGot += static_cast<std::size_t>(n);
        }
        nLeft = sizeof buffer;
    }
    // Words are taken from the end of the buffer towards its start; after 64 of them nLeft is 0
    // and the next call refills.
    nLeft -= sizeof nWord;
    __builtin_memcpy(&nWord, buffer + nLeft, sizeof nWord);
    return true;
}

}  // namespace

std::uint64_t SecureRandomBelow(std::uint64_t nBound, bool* pbOk)
{
    if (pbOk)
        *pbOk = true;
    if (nBound <= 1)
        return 0;
    // Values of the last, incomplete span of the bound are drawn again, so that none is favoured.
    const std::uint64_t nLimit = UINT64_MAX - UINT64_MAX % nBound;
    for (;;) {
        std::uint64_t nWord = 0;
        if (!SecureRandomWord(nWord)) {
            if (pbOk)
                *pbOk = false;
            return 0;
        }
        // For a bound of 10, UINT64_MAX % 10 is 5, so nLimit is a multiple of 10 and each
        // remainder 0 to 9 comes from equally many words.
        if (nWord < nLimit)
            return nWord % nBound;
    }
}
