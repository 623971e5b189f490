/*
 * Shortens or lengthens a polyline by sliding an end point along its own end segment, while the
 * other points stay put.
 */
#include "geometry/foppointarray.h"

#include "geom/fogeom.h"
#include "geometry/foclamped.h"

#include <cmath>

FOPPointArray::FOPPointArray(const POINT* points, int n)
{
    if (points && n > 0) m_points.assign(points, points + n);
}

void FOPPointArray::SetSize(int n) { m_points.assign(n > 0 ? static_cast<std::size_t>(n) : 0, POINT{0, 0}); }

void FOPPointArray::ShortenStart(double distance)
{
    if (m_points.size() < 2) return;
    POINT& p0 = m_points[0];
    const POINT& p1 = m_points[1];
    const double vx = double(p1.x) - p0.x, vy = double(p1.y) - p0.y;
    const double len = std::sqrt(vx * vx + vy * vy);
    // Two equal points give no direction, and len would divide by zero below.
    if (distance == 0 || len == 0) return;
    // From (0, 0) toward (30, 40) len is 50, so distance 10 moves the point by (6, 8); a distance
    // beyond len passes the neighbour.
    p0.x = FOAddClamped(p0.x, FORound(vx * distance / len));
    p0.y = FOAddClamped(p0.y, FORound(vy * distance / len));
}

void FOPPointArray::ShortenEnd(double distance)
{
    const std::size_t n = m_points.size();
    if (n < 2) return;
    POINT& last = m_points[n - 1];
    const POINT& prev = m_points[n - 2];
    const double vx = double(last.x) - prev.x, vy = double(last.y) - prev.y;
    const double len = std::sqrt(vx * vx + vy * vy);
    if (distance == 0 || len == 0) return;
    last.x = FOSubClamped(last.x, FORound(vx * distance / len));
    last.y = FOSubClamped(last.y, FORound(vy * distance / len));
}
