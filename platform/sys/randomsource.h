#pragma once
// A random generator of one's own, for drawings that must not touch the run time's shared
// rand() state: seeded from the kernel, or with a fixed seed for repeatable results.
#include <cstdint>

class CRandomSource {
public:
    // Seeded from getrandom (the clock and the object's address when that fails).
    CRandomSource();
    explicit CRandomSource(std::uint64_t nSeed) : m_nState(nSeed) {}

    // The next value, 0 to 0x7FFFFFFF.
    unsigned Next();
    void Seed(std::uint64_t nSeed) { m_nState = nSeed; }

private:
    std::uint64_t m_nState;
};

// A uniform value from 0 to nBound - 1 (0 for a bound of 0 or 1), from the kernel's
// cryptographic generator (getrandom); FALSE in bOk when the kernel gave no bytes.
std::uint64_t SecureRandomBelow(std::uint64_t nBound, bool* pbOk = nullptr);
