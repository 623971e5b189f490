/*
 * Builds a GDI+ rectangle, which holds a position and a size, from four integer edges.
 */
#include "geometry/forectf.h"

#include "gdiplus.h"

#include <cstdint>

void FOMakeRectF(Gdiplus::RectF& out, LONG left, LONG top, LONG right, LONG bottom)
{
    // Unsigned subtraction makes overflow well defined: left -2147483648 and right 1 give
    // -2147483647.
    const auto width = static_cast<LONG>(static_cast<std::uint32_t>(right) - static_cast<std::uint32_t>(left));
    const auto height = static_cast<LONG>(static_cast<std::uint32_t>(bottom) - static_cast<std::uint32_t>(top));
    out = Gdiplus::RectF(static_cast<Gdiplus::REAL>(left), static_cast<Gdiplus::REAL>(top),
                         static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
}
