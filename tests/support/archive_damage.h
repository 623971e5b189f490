#pragma once
// Damaged copies of good stored bytes fed to a reader: every k-th truncation, byte flips from a
// fixed seed, and extreme 4-byte values at each offset of the head. A reader may accept a copy
// or refuse it (FALSE or an archive exception); anything else is a failure. The case being read
// is printed when a sanitizer stops the program.
#include "afxtypes.h"
#include "exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace damage {

// Reads the bytes; TRUE when read, FALSE when refused.
using Reader = std::function<BOOL(const std::vector<BYTE>&)>;

struct Tally {
    int nRead = 0;
    int nRefused = 0;
};

inline char* CurrentCase()
{
    static char szCase[160] = "";
    return szCase;
}

inline void PrintCurrentCase() { std::fprintf(stderr, "damaged case: %s\n", CurrentCase()); }

inline void Try(const Reader& read, const std::vector<BYTE>& bytes, const std::string& what, Tally& tally)
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool bHooked = (__sanitizer_set_death_callback(&PrintCurrentCase), true);
    (void)bHooked;
#endif
    std::snprintf(CurrentCase(), 160, "%s", what.c_str());
    try {
        if (read(bytes))
            ++tally.nRead;
        else
            ++tally.nRefused;
    } catch (const CArchiveException&) {
        ++tally.nRefused;
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << ": unexpected exception";
    }
}

// Every step-th head of the bytes, the empty one included, and the one a byte short.
inline Tally Truncations(const Reader& read, const std::vector<BYTE>& good, std::size_t nStep = 1)
{
    Tally tally;
    for (std::size_t n = 0; n < good.size(); n += nStep)
        Try(read, std::vector<BYTE>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
            "cut at " + std::to_string(n), tally);
    if (!good.empty())
        Try(read, std::vector<BYTE>(good.begin(), good.end() - 1), "cut at " + std::to_string(good.size() - 1), tally);
    return tally;
}

// Copies with one to three bytes replaced, positions and values from the seed.
inline Tally ByteFlips(const Reader& read, const std::vector<BYTE>& good, int nCopies, unsigned nSeed)
{
    Tally tally;
    std::mt19937 rng(nSeed);
    for (int i = 0; i < nCopies && !good.empty(); ++i) {
        std::vector<BYTE> bytes = good;
        const int nFlips = 1 + static_cast<int>(rng() % 3);
        std::string what = "flip";
        for (int k = 0; k < nFlips; ++k) {
            const std::size_t at = rng() % bytes.size();
            bytes[at] = static_cast<BYTE>(bytes[at] ^ (1 + rng() % 255));
            what += " " + std::to_string(at);
        }
        Try(read, bytes, what + " (copy " + std::to_string(i) + ")", tally);
    }
    return tally;
}

// 0x7FFFFFFF, 0x80000000 and -1 written over the four bytes at every step-th offset from the
// first to the last.
inline Tally ExtremeWords(const Reader& read, const std::vector<BYTE>& good, std::size_t nFrom, std::size_t nTo,
                          std::size_t nStep = 1)
{
    Tally tally;
    const DWORD values[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (std::size_t at = nFrom; at + 4 <= good.size() && at < nTo; at += nStep)
        for (DWORD v : values) {
            std::vector<BYTE> bytes = good;
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
            char szWhat[64];
            std::snprintf(szWhat, sizeof szWhat, "0x%08X at %zu", static_cast<unsigned>(v), at);
            Try(read, bytes, szWhat, tally);
        }
    return tally;
}

// The kinds of damage, each a test of its own so that none runs long.
enum class Kind { kCuts, kFlips, kHeadWords, kBodyWords };

inline const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::kCuts:
        return "Cuts";
    case Kind::kFlips:
        return "Flips";
    case Kind::kHeadWords:
        return "HeadWords";
    case Kind::kBodyWords:
        return "BodyWords";
    }
    return "";
}

inline void PrintTo(Kind kind, std::ostream* os) { *os << KindName(kind); }

// About nLoads damaged copies of the kind; the good bytes themselves must read. Head words
// cover every offset of the first nLoads / 3 bytes, body words spread over the rest.
inline void Sweep(const Reader& read, const std::vector<BYTE>& good, Kind kind, unsigned nSeed, std::size_t nLoads = 300)
{
    Tally whole;
    Try(read, good, "the good bytes", whole);
    ASSERT_EQ(whole.nRead, 1) << "the undamaged bytes do not read";
    const std::size_t nHead = nLoads / 3;
    switch (kind) {
    case Kind::kCuts:
        EXPECT_GT(Truncations(read, good, std::max<std::size_t>(1, good.size() / nLoads)).nRefused, 0);
        break;
    case Kind::kFlips:
        ByteFlips(read, good, static_cast<int>(nLoads), nSeed);
        break;
    case Kind::kHeadWords:
        ExtremeWords(read, good, 0, nHead);
        break;
    case Kind::kBodyWords:
        if (good.size() > nHead)
            ExtremeWords(read, good, nHead, good.size(), std::max<std::size_t>(1, (good.size() - nHead) / nHead));
        break;
    }
}

}  // namespace damage
