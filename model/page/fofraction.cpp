#include "page/fofraction.h"

#include "geometry/fopbigint.h"

#include <cmath>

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
    if (!FitsInt(n) || !FitsInt(d)) {
        *this = Invalid();
        return;
    }
    if (d != 0) {
        const int g = FOFractionGcd(static_cast<int>(n), static_cast<int>(d));
        n /= g;
        d /= g;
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

int FOFractionGcd(int a, int b)
{
    // The most negative int keeps its sign and so counts as below 2.
    if (a < 0 && a != std::numeric_limits<int>::min())
        a = -a;
    if (b < 0 && b != std::numeric_limits<int>::min())
        b = -b;
    if (a < 2 || b < 2)
        return 1;
    for (;;) {
        if (a == b)
            return a;
        if (a > b) {
            a %= b;
            if (a == 0)
                return b;
        } else {
            b %= a;
            if (b == 0)
                return a;
        }
    }
}

void FOFraction::InitFromDouble(double dValue)
{
    if (!(dValue <= 2147483647.0) || !(dValue >= -2147483648.0)) {
        *this = Invalid();
        return;
    }
    constexpr std::int64_t kLimit = 0x0CCCCCCC;
    std::int64_t nScale = 1;
    double d = dValue;
    for (;;) {
        const auto nTruncated = static_cast<std::int64_t>(std::trunc(d));
        if (std::llabs(nTruncated) >= kLimit || nScale >= kLimit)
            break;
        d *= 10.0;
        nScale *= 10;
    }
    InitFromRatio(static_cast<int>(std::trunc(d)), static_cast<int>(nScale));
}

void FOFraction::DivideBy(const FOFraction& other)
{
    if (!other.IsValid()) {
        *this = Invalid();
        return;
    }
    if (!IsValid())
        return;
    const int a = m_nNumerator, b = m_nDenominator, c = other.m_nNumerator, d = other.m_nDenominator;
    const int g1 = FOFractionGcd(a, c);
    const int g2 = FOFractionGcd(d, b);
    FOPBigInt num, den, f;
    num.SetLong(a / g1);
    f.SetLong(d / g2);
    num *= f;
    den.SetLong(b / g2);
    f.SetLong(c / g1);
    den *= f;
    if (num.IsBig() || den.IsBig()) {
        *this = Invalid();
        return;
    }
    m_nNumerator = num.GetLong();
    m_nDenominator = den.GetLong();
    if (m_nDenominator < 0) {
        m_nNumerator = -m_nNumerator;
        m_nDenominator = -m_nDenominator;
    }
}

BOOL FOFractionEqual(const FOFraction& a, const FOFraction& b)
{
    return a.IsValid() && b.IsValid() && a.m_nNumerator == b.m_nNumerator && a.m_nDenominator == b.m_nDenominator;
}

FOFraction operator/(const FOFraction& a, const FOFraction& b)
{
    FOFraction r;
    r.InitCopy(a);
    r.DivideBy(b);
    return r;
}
