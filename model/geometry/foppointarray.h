#pragma once
// Plain owned array of points, used to shorten a line's ends for its arrow heads.
#include "geometry.h"

#include <vector>

class FOPPointArray {
public:
    FOPPointArray() = default;
    FOPPointArray(const POINT* points, int n);

    // n points, all (0, 0); the old points are dropped.
    void SetSize(int n);
    void Clear() { m_points.clear(); }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    POINT* GetData() { return m_points.data(); }
    const POINT* GetData() const { return m_points.data(); }
    POINT& operator[](int i) { return m_points[static_cast<std::size_t>(i)]; }
    const POINT& operator[](int i) const { return m_points[static_cast<std::size_t>(i)]; }

    // Moves the first point toward the second by the distance (away for a negative one).
    void ShortenStart(double distance);
    // Moves the last point toward the one before it by the distance.
    void ShortenEnd(double distance);

private:
    std::vector<POINT> m_points;
};
