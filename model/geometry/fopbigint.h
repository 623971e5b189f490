#pragma once
// Exact signed integer for products and quotients of 32-bit values: a plain int32 while the
// magnitude fits in 31 bits, up to eight base-65536 digits otherwise.
#include "afxtypes.h"

class FOPBigInt {
public:
    static constexpr int kMaxDigits = 8;

    FOPBigInt() : m_nLength(0), m_bNegative(0), m_bBig(0), m_bSet(0) {}

    void SetLong(LONG v);
    // The value, or 0 while the number is held in digits.
    LONG GetLong() const { return m_bBig ? 0 : m_nValue; }
    BOOL IsNegative() const { return m_bBig ? m_bNegative : m_nValue < 0; }
    void Abs();

    FOPBigInt& operator+=(const FOPBigInt& other);
    FOPBigInt& operator-=(const FOPBigInt& other);
    FOPBigInt& operator*=(const FOPBigInt& other);
    // this /= divisor, truncating toward zero; a divisor of 0 leaves the number unchanged.
    void Divide(const FOPBigInt& divisor);
    bool operator<(const FOPBigInt& other) const;
    bool operator>(const FOPBigInt& other) const { return other < *this; }

    BOOL IsBig() const { return m_bBig; }
    BOOL IsSet() const { return m_bSet; }
    // Digits in use and the digits themselves (least significant first) of the big form.
    int GetLength() const { return m_bBig ? static_cast<int>(m_nLength) : 0; }
    WORD GetDigit(int i) const { return (m_bBig && i >= 0 && i < kMaxDigits) ? m_digits[i] : 0; }

private:
    using Magnitude = unsigned __int128;
    Magnitude GetMagnitude() const;
    bool Negative() const { return IsNegative() != 0; }
    // Stores sign and magnitude in normalised form (small whenever the magnitude fits 31 bits).
    void Store(bool bNegative, Magnitude mag);
    void AddSigned(bool bNegative, Magnitude mag);

    LONG m_nValue = 0;
    WORD m_digits[kMaxDigits] = {};
    unsigned m_nLength : 5;
    unsigned m_bNegative : 1;
    unsigned m_bBig : 1;
    unsigned m_bSet : 1;
};
