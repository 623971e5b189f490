/*
 * Scales an int by a fraction through 64-bit magnitudes, so the product cannot overflow before the
 * division.
 */
#include "afxtypes.h"

#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    long long num = static_cast<long long>(nNumber) * nNumerator;
    long long den = nDenominator;
    bool negative = (num < 0) != (den < 0);
    unsigned long long an = num < 0 ? 0ULL - static_cast<unsigned long long>(num) : static_cast<unsigned long long>(num);
    unsigned long long ad = den < 0 ? 0ULL - static_cast<unsigned long long>(den) : static_cast<unsigned long long>(den);
    // Half the divisor is added with the signs off: -5 * 1 / 2 becomes (5 + 1) / 2 = 3, returned
    // as -3.
    unsigned long long q = (an + ad / 2) / ad;
    if (negative) {
        // The negative side reaches one further, to INT_MIN.
        if (q > static_cast<unsigned long long>(INT_MAX) + 1)
            return -1;
        return static_cast<int>(-static_cast<long long>(q));
    }
    if (q > static_cast<unsigned long long>(INT_MAX))
        return -1;
    return static_cast<int>(q);
}
