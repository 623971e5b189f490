#pragma once
// The coordinates a shape record holds: well inside the int range, so that sums and extents of
// shapes cannot overflow. The reader refuses a point outside it and the writer writes none.
#include "geometry.h"

constexpr LONG kFOMaxStoredCoordinate = 0x3FFFFFFF;

inline bool FOIsStoredCoordinate(const POINT& pt)
{
    return pt.x >= -kFOMaxStoredCoordinate && pt.x <= kFOMaxStoredCoordinate && pt.y >= -kFOMaxStoredCoordinate &&
           pt.y <= kFOMaxStoredCoordinate;
}
