/*
 * Brings angles in tenths of a degree into one turn, and finds a line's direction from an
 * arctangent folded by the signed normaliser.
 */
#include "geometry/fopangles.h"

#include <cmath>
#include <cstdint>

int FONormalizeAngleTenths(int a)
{
    std::int64_t v = a;
    if (v < 0)
        v += 3600 * ((3599 - v) / 3600);
    if (v >= 3600)
        v %= 3600;
    return static_cast<int>(v);
}

double FONormalizeAngleTenthsSigned(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, 3600.0);
    if (a >= 1800.0)
        a -= 3600.0;
    else if (a < -1800.0)
        a += 3600.0;
    return a;
}

double FOGetLineAngleTenthsSigned(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    double d;
    if (dx != 0)
        d = std::atan(dy / dx) * 57.29577951308232;
    else
        d = dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    // atan covers only the right half: (-1, -1) gives 45 + 180 = 225 degrees, folded to -1350.
    if (dx < 0)
        d += 180.0;
    return FONormalizeAngleTenthsSigned(d * 10.0);
}
