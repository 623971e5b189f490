#pragma once
// The coordinates a shape record holds: well inside the int range, so that sums and extents of
// shapes cannot overflow. The reader refuses a point outside it and the writer writes none.
#include "geometry.h"

class CArchive;
class CObject;

constexpr LONG kFOMaxStoredCoordinate = 0x3FFFFFFF;

inline bool FOIsStoredCoordinate(const POINT& pt)
{
    return pt.x >= -kFOMaxStoredCoordinate && pt.x <= kFOMaxStoredCoordinate && pt.y >= -kFOMaxStoredCoordinate &&
           pt.y <= kFOMaxStoredCoordinate;
}

// A point outside the stored range is refused with the shape's class and the point (an archive
// exception; the archive adds the file).
void FOCheckStoredCoordinate(CArchive& ar, const CObject& shape, const POINT& pt);

// Text is laid out within half that range, so that its sums and extents stay in the int range
// for a shape anywhere.
constexpr LONG kFOMaxLayoutCoordinate = kFOMaxStoredCoordinate / 2;

inline LONG FOLayoutCoordinate(LONG v)
{
    return v < -kFOMaxLayoutCoordinate ? -kFOMaxLayoutCoordinate : v > kFOMaxLayoutCoordinate ? kFOMaxLayoutCoordinate : v;
}

inline CRect FOLayoutRect(const RECT& rc)
{
    return CRect(FOLayoutCoordinate(rc.left), FOLayoutCoordinate(rc.top), FOLayoutCoordinate(rc.right),
                 FOLayoutCoordinate(rc.bottom));
}
