#pragma once
// The chart's counting of rectangle sizes (both edges) and its conversion of doubles to ints.
#include "geometry.h"

inline int FOPCountedWidth(const CRect& rc)
{
    return rc.right >= rc.left ? rc.right - rc.left + 1 : rc.right - rc.left - 1;
}

inline int FOPCountedHeight(const CRect& rc)
{
    return rc.bottom >= rc.top ? rc.bottom - rc.top + 1 : rc.bottom - rc.top - 1;
}

// Truncated; values beyond int give its limits and NaN gives 0.
inline int FOPToInt(double d)
{
    if (!(d == d))
        return 0;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(d);
}
