#include "page/fofraction.h"

#include <cstdint>
#include <limits>
#include <numeric>

namespace {

constexpr FOFraction Invalid()
{
    FOFraction f;
    f.m_nNumerator = 0;
    f.m_nDenominator = -1;
    return f;
}

bool FitsInt(std::int64_t v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

void FOFraction::InitFromRatio(int nNumerator, int nDenominator)
{
    std::int64_t n = nNumerator, d = nDenominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (d != 0) {
        const std::int64_t g = std::gcd(n, d);
        if (g > 1) {
            n /= g;
            d /= g;
        }
    }
    if (!FitsInt(n) || !FitsInt(d)) {
        *this = Invalid();
        return;
    }
    m_nNumerator = static_cast<int>(n);
    m_nDenominator = static_cast<int>(d);
}

FOFraction FOFraction::operator*(const FOFraction& other) const
{
    if (!IsValid() || !other.IsValid())
        return Invalid();
    std::int64_t n1 = m_nNumerator, d1 = m_nDenominator, n2 = other.m_nNumerator, d2 = other.m_nDenominator;
    const std::int64_t g1 = std::gcd(n1, d2);
    if (g1 > 1) {
        n1 /= g1;
        d2 /= g1;
    }
    const std::int64_t g2 = std::gcd(n2, d1);
    if (g2 > 1) {
        n2 /= g2;
        d1 /= g2;
    }
    const std::int64_t n = n1 * n2, d = d1 * d2;
    if (!FitsInt(n) || !FitsInt(d))
        return Invalid();
    FOFraction r;
    r.m_nNumerator = static_cast<int>(n);
    r.m_nDenominator = static_cast<int>(d);
    return r;
}
