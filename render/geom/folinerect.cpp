#include "geom/folinerect.h"

#include "geom/fogeom.h"

#include <algorithm>
#include <climits>
#include <cstdint>

BOOL FOLineIntersection(POINT& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const double num = (static_cast<double>(y1) - y4) * (static_cast<double>(x4) - x3) -
                       (static_cast<double>(x1) - x4) * (static_cast<double>(y4) - y3);
    const double den = (static_cast<double>(x2) - x1) * (static_cast<double>(y4) - y3) -
                       (static_cast<double>(y2) - y1) * (static_cast<double>(x4) - x3);
    if (den == 0) {
        out.x = x1;
        out.y = y1;
        return FALSE;
    }
    const double t = num / den;
    out.x = FOTruncate(static_cast<double>(x1) + FOTruncate((static_cast<double>(x2) - x1) * t + 0.5));
    out.y = FOTruncate(static_cast<double>(y1) + FOTruncate((static_cast<double>(y2) - y1) * t + 0.5));
    return TRUE;
}

BOOL FOSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return FOGetTurnDirection(x1, y1, x2, y2, x3, y3) * FOGetTurnDirection(x1, y1, x2, y2, x4, y4) <= 0 &&
           FOGetTurnDirection(x3, y3, x4, y4, x1, y1) * FOGetTurnDirection(x3, y3, x4, y4, x2, y2) <= 0;
}

void FOGetPerpendicularFoot(POINT& out, POINT p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2) {
        out.x = x1;
        out.y = y1;
        return;
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double s = ((static_cast<double>(p.x) - x1) * dx + (static_cast<double>(p.y) - y1) * dy) / (dx * dx + dy * dy);
    out.x = FORound(x1 + s * dx);
    out.y = FORound(y1 + s * dy);
}

BOOL FORectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}

void FOUnionRect(RECT& out, RECT a, RECT b)
{
    const auto noArea = [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; };
    if (noArea(a)) {
        out = b;
        return;
    }
    if (noArea(b) || (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)) {
        out = a;
        return;
    }
    out.left = std::min(a.left, b.left);
    out.top = std::min(a.top, b.top);
    out.right = std::max(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
}

void FOGetPointsBoundRect(RECT& out, const POINT* points, int count)
{
    out = RECT{0, 0, 0, 0};
    if (!points || count <= 0) return;
    out = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) FOExtendRectToPoint(out, points[i]);
}

void FOExtendRectToPoint(RECT& r, POINT p)
{
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
}

void FOGetRectPointByIndex(POINT& out, const RECT& r, int index)
{
    const LONG cx = static_cast<LONG>((static_cast<std::int64_t>(r.left) + r.right) / 2);
    const LONG cy = static_cast<LONG>((static_cast<std::int64_t>(r.top) + r.bottom) / 2);
    switch (index) {
    case 0: out = POINT{r.left, r.top}; break;
    case 1: out = POINT{cx, r.top}; break;
    case 2: out = POINT{r.right, r.top}; break;
    case 3: out = POINT{r.right, cy}; break;
    case 4: out = POINT{r.right, r.bottom}; break;
    case 5: out = POINT{cx, r.bottom}; break;
    case 6: out = POINT{r.left, r.bottom}; break;
    case 7: out = POINT{r.left, cy}; break;
    default: out = POINT{cx, cy}; break;
    }
}
