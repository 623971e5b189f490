#pragma once
// A fraction kept reduced; a denominator of 0 or below marks an invalid value.
#include "afxtypes.h"

struct FOFraction {
    FOFraction() = default;
    FOFraction(int nNumerator, int nDenominator) { InitFromRatio(nNumerator, nDenominator); }

    // A positive denominator (both negated when it is negative), both divided by their
    // greatest common divisor.
    void InitFromRatio(int nNumerator, int nDenominator);
    void InitCopy(const FOFraction& other)
    {
        m_nNumerator = other.m_nNumerator;
        m_nDenominator = other.m_nDenominator;
    }
    // 0/1.
    void InitZero()
    {
        m_nNumerator = 0;
        m_nDenominator = 1;
    }
    // The decimal fraction of the value (up to nine places while it fits), reduced; values
    // beyond int and NaN give 0/-1.
    void InitFromDouble(double dValue);
    BOOL IsValid() const { return m_nDenominator > 0; }
    // this / other, exact or 0/-1 on overflow or an invalid divisor; an invalid fraction stays.
    void DivideBy(const FOFraction& other);
    // Truncated toward zero; 0 for an invalid value.
    int ToInt() const { return GetQuotient(); }
    // Cross-reduced first; an overflow or an invalid operand gives 0/-1.
    FOFraction operator*(const FOFraction& other) const;
    FOFraction& operator*=(const FOFraction& other) { return *this = *this * other; }
    // 0 for an invalid value.
    int GetQuotient() const { return m_nDenominator > 0 ? m_nNumerator / m_nDenominator : 0; }
    double ToDouble() const
    {
        return m_nDenominator > 0 ? static_cast<double>(m_nNumerator) / m_nDenominator : 0.0;
    }
    bool operator==(const FOFraction& other) const = default;

    int m_nNumerator = 1;
    int m_nDenominator = 1;
};

// Both valid with equal numerators and denominators.
BOOL FOFractionEqual(const FOFraction& a, const FOFraction& b);
// The greatest common divisor of the magnitudes; 1 when either is below 2.
int FOFractionGcd(int a, int b);
// A copy of the left operand divided by the right one.
FOFraction operator/(const FOFraction& a, const FOFraction& b);
