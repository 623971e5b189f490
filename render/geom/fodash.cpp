/*
 * Turns a pen style number into alternating dash and gap lengths scaled by the line width, in the
 * caller's array; numbers beyond the built-in cases go to the visual proxy.
 */
#include "geom/fodash.h"

#include "proxy/visualproxy.h"

void FOGetDashPattern(int width, int penStyle, DWORD* lengths, int& count)
{
    count = 0;
    if (!lengths) return;
    // Thin lines share the pattern of width 3: width 1 with style 3 gives 6, 12, 1, 12.
    const DWORD w = static_cast<DWORD>(width < 3 ? 3 : width);
    switch (penStyle) {
    case 0:
        lengths[0] = 10;
        lengths[1] = 0;
        count = 2;
        break;
    case 1:
        lengths[0] = 2 * w;
        lengths[1] = 4 * w;
        count = 2;
        break;
    case 2:
        lengths[0] = 1;
        lengths[1] = 3 * w;
        count = 2;
        break;
    case 3:
        lengths[0] = 2 * w;
        lengths[1] = 4 * w;
        lengths[2] = 1;
        lengths[3] = 4 * w;
        count = 4;
        break;
    case 4:
        lengths[0] = 2 * w;
        lengths[1] = 3 * w;
        lengths[2] = 1;
        lengths[3] = 3 * w;
        lengths[4] = 1;
        lengths[5] = 3 * w;
        count = 6;
        break;
    default:
        if (CFOPVisualProxy* proxy = FOGetVisualProxy()) {
            proxy->GetDashDotLengths(static_cast<int>(w), penStyle, lengths, count);
            // A count that does not fit the 10 entries is treated as no pattern.
            if (count < 0 || count > 10) count = 0;
        }
        break;
    }
}
