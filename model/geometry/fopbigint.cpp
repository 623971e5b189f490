/*
 * Does exact arithmetic on a number held either as a plain LONG or as a sign with 16-bit digits.
 * The operators take a plain path when the operands cannot overflow it; otherwise both sides widen
 * to a 128-bit magnitude and Store picks the form of the result. Arithmetic leaves the set flag
 * alone; SetLong raises it.
 */
#include "geometry/fopbigint.h"

#include <climits>
#include <cstdint>

namespace {

// Two values at this limit add up to 2^31 - 2, which still fits an int32.
constexpr LONG kAddLimit = (1L << 30) - 1;
constexpr LONG kMulLimit = 0x7FFF;

bool InRange(LONG v, LONG limit) { return v >= -limit && v <= limit; }

}  // namespace

// Old digits and the old sign bit stay behind; readers ignore them while m_bBig is 0.
void FOPBigInt::SetLong(LONG v)
{
    m_nValue = v;
    m_bBig = 0;
    m_bSet = 1;
}

// Storing the magnitude lets -2147483648 become a big 2147483648, which an int32 cannot hold.
void FOPBigInt::Abs()
{
    if (m_bBig)
        m_bNegative = 0;
    else if (m_nValue < 0)
        Store(false, GetMagnitude());
}

FOPBigInt::Magnitude FOPBigInt::GetMagnitude() const
{
    if (!m_bBig) {
        const std::int64_t v = m_nValue;
        return static_cast<Magnitude>(v < 0 ? -v : v);
    }
    Magnitude mag = 0;
    for (int i = static_cast<int>(m_nLength) - 1; i >= 0; --i) mag = (mag << 16) | m_digits[i];
    return mag;
}

void FOPBigInt::Store(bool bNegative, Magnitude mag)
{
    // The test ignores the sign, so a computed -2147483648 goes into digits although SetLong would
    // keep it plain. Comparison copes with both forms.
    if (mag <= static_cast<Magnitude>(INT32_MAX)) {
        const auto v = static_cast<std::int64_t>(mag);
        m_nValue = static_cast<LONG>(bNegative ? -v : v);
        m_bBig = 0;
        m_bNegative = 0;
        m_nLength = 0;
        return;
    }
    m_nValue = 0;
    m_bBig = 1;
    m_bNegative = bNegative ? 1 : 0;
    int length = 0;
    for (int i = 0; i < kMaxDigits; ++i) {
        m_digits[i] = static_cast<WORD>(mag & 0xFFFF);
        if (m_digits[i]) length = i + 1;
        mag >>= 16;
    }
    m_nLength = static_cast<unsigned>(length);
}

void FOPBigInt::AddSigned(bool bNegative, Magnitude mag)
{
    const bool a = Negative();
    const Magnitude m = GetMagnitude();
    if (a == bNegative) {
        // Beyond eight digits the sum wraps: such values lie outside the number's range.
        Store(a, m + mag);
    } else if (m >= mag) {
        Store(a, m - mag);
    } else {
        Store(bNegative, mag - m);
    }
}

FOPBigInt& FOPBigInt::operator+=(const FOPBigInt& o)
{
    // Operands of opposite sign cannot overflow when added, whatever their size.
    if (!m_bBig && !o.m_bBig &&
        ((InRange(m_nValue, kAddLimit) && InRange(o.m_nValue, kAddLimit)) || ((m_nValue < 0) != (o.m_nValue < 0)))) {
        m_nValue += o.m_nValue;
        return *this;
    }
    AddSigned(o.Negative(), o.GetMagnitude());
    return *this;
}

FOPBigInt& FOPBigInt::operator-=(const FOPBigInt& o)
{
    if (!m_bBig && !o.m_bBig &&
        ((InRange(m_nValue, kAddLimit) && InRange(o.m_nValue, kAddLimit)) || ((m_nValue < 0) == (o.m_nValue < 0)))) {
        m_nValue -= o.m_nValue;
        return *this;
    }
    const Magnitude mag = o.GetMagnitude();
    AddSigned(mag != 0 && !o.Negative(), mag);
    return *this;
}

FOPBigInt& FOPBigInt::operator*=(const FOPBigInt& o)
{
    if (!m_bBig && !o.m_bBig && InRange(m_nValue, kMulLimit) && InRange(o.m_nValue, kMulLimit)) {
        m_nValue *= o.m_nValue;
        return *this;
    }
    Store(Negative() != o.Negative(), GetMagnitude() * o.GetMagnitude());
    return *this;
}

void FOPBigInt::Divide(const FOPBigInt& d)
{
    const Magnitude dm = d.GetMagnitude();
    if (dm == 0) return;
    // INT32_MIN / -1 would overflow, so it takes the wide path and gives a big 2147483648.
    if (!m_bBig && !d.m_bBig && !(m_nValue == INT32_MIN && d.m_nValue == -1)) {
        m_nValue /= d.m_nValue;
        return;
    }
    Store(Negative() != d.Negative(), GetMagnitude() / dm);
}

bool FOPBigInt::operator<(const FOPBigInt& o) const
{
    if (!m_bBig && !o.m_bBig) return m_nValue < o.m_nValue;
    const bool na = Negative(), nb = o.Negative();
    if (na != nb) return na;
    const Magnitude a = GetMagnitude(), b = o.GetMagnitude();
    return na ? a > b : a < b;
}
