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
    BOOL IsValid() const { return m_nDenominator > 0; }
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
