#pragma once
// Integer points and rectangles of the model, and the double 3-D point and box.
#include "geometry.h"
#include "geometry/foclamped.h"

// Rectangle coordinate that marks a right or bottom edge as not set.
constexpr LONG FOP_RECT_EMPTY = -32767;

// Integer point with the layout of POINT. Angles are radians from +x toward +y (clockwise on
// the screen, whose y axis points down).
class FOPPoint : public POINT {
public:
    constexpr FOPPoint() : POINT{0, 0} {}
    constexpr FOPPoint(LONG nX, LONG nY) : POINT{nX, nY} {}
    constexpr FOPPoint(const POINT& pt) : POINT(pt) {}

    static constexpr FOPPoint Origin() { return FOPPoint(0, 0); }
    void Assign(const POINT& pt) { x = pt.x; y = pt.y; }

    // Component-wise; sums beyond the int range saturate.
    void Move(LONG dx, LONG dy) { x = FOAddClamped(x, dx); y = FOAddClamped(y, dy); }
    FOPPoint& operator+=(const POINT& pt) { Move(pt.x, pt.y); return *this; }
    FOPPoint& operator-=(const POINT& pt) { x = FOSubClamped(x, pt.x); y = FOSubClamped(y, pt.y); return *this; }
    FOPPoint operator+(const POINT& pt) const { return FOPPoint(FOAddClamped(x, pt.x), FOAddClamped(y, pt.y)); }
    FOPPoint operator-(const POINT& pt) const { return FOPPoint(FOSubClamped(x, pt.x), FOSubClamped(y, pt.y)); }

    double Length() const;
    // x1 * x2 + y1 * y2 in 32-bit arithmetic (exact within +-32767).
    LONG Dot(const POINT& other) const;
    double DistanceTo(const POINT& other) const;
    // 0 .. 2 pi; 0 for a point no farther than 1e-6 from the origin.
    double GetAngle() const;
    double AngleTo(const POINT& other) const;
    void SetPolar(double length, double angle);
    FOPPoint& Rotate(double angle);
    FOPPoint& RotateAbout(const POINT& centre, double angle);
    FOPPoint& ScaleAbout(const POINT& centre, LONG sx, LONG sy);
    FOPPoint& Scale(double factor);
    // Reflects the point across the line through a and b.
    FOPPoint& MirrorAbout(const POINT& a, const POINT& b);

    friend bool operator==(const FOPPoint& a, const FOPPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const FOPPoint& a, const FOPPoint& b) { return !(a == b); }
};

// Integer rectangle with the layout of RECT. Right or bottom at FOP_RECT_EMPTY means not set;
// widths and heights are inclusive (left == right is one unit wide).
class FOPRect : public RECT {
public:
    constexpr FOPRect() : RECT{0, 0, FOP_RECT_EMPTY, FOP_RECT_EMPTY} {}
    constexpr FOPRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr FOPRect(const POINT& topLeft, const POINT& bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
    // right = left + cx, bottom = top + cy.
    constexpr FOPRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, FOAddClamped(topLeft.x, size.cx), FOAddClamped(topLeft.y, size.cy)} {}
    constexpr FOPRect(const RECT& r) : RECT(r) {}

    // (x - cx / 2, y - cy / 2, x + cx / 2, y + cy / 2), halves toward zero.
    static FOPRect FromCenterSize(const POINT& centre, const SIZE& size);
    static FOPRect FromCenterRadius(const POINT& centre, LONG r);

    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void Assign(const RECT& r) { *static_cast<RECT*>(this) = r; }

    bool IsEmpty() const { return right == FOP_RECT_EMPTY || bottom == FOP_RECT_EMPTY; }
    LONG GetWidth() const;
    LONG GetHeight() const;
    CSize GetSize() const { return CSize(GetWidth(), GetHeight()); }
    // right = left + cx - 1 (cx > 0), left + cx + 1 (cx < 0), not set (cx = 0); bottom likewise.
    void SetSize(LONG cx, LONG cy);

    FOPPoint TopLeft() const { return FOPPoint(left, top); }
    FOPPoint TopRight() const { return FOPPoint(EdgeRight(), top); }
    FOPPoint BottomLeft() const { return FOPPoint(left, EdgeBottom()); }
    FOPPoint BottomRight() const { return FOPPoint(EdgeRight(), EdgeBottom()); }
    FOPPoint TopCenter() const;
    FOPPoint BottomCenter() const;
    FOPPoint LeftCenter() const;
    FOPPoint RightCenter() const;
    FOPPoint Center() const;
    // (left, top), (right, top), (right, bottom), (left, bottom) from the raw coordinates.
    void GetCornerPoints(POINT* pts) const;

    // Draws the outline through any device context with MoveTo and LineTo.
    template <class DC>
    void DrawFrame(DC& dc) const
    {
        dc.MoveTo(TopLeft());
        dc.LineTo(TopRight());
        dc.LineTo(BottomRight());
        dc.LineTo(BottomLeft());
        dc.LineTo(TopLeft());
    }

    void Move(LONG dx, LONG dy);
    void SetPos(const POINT& pt);
    void Justify();
    bool IsInside(const POINT& pt) const;
    bool ContainsRect(const FOPRect& other) const;
    bool IsOver(const FOPRect& other) const;
    FOPRect& Union(const FOPRect& other);
    FOPRect& Intersection(const FOPRect& other);

    friend bool operator==(const FOPRect& a, const FOPRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const FOPRect& a, const FOPRect& b) { return !(a == b); }

private:
    LONG EdgeRight() const { return right == FOP_RECT_EMPTY ? left : right; }
    LONG EdgeBottom() const { return bottom == FOP_RECT_EMPTY ? top : bottom; }
};

class FOPPoint3D {
public:
    double x = 0, y = 0, z = 0;

    constexpr FOPPoint3D() = default;
    constexpr FOPPoint3D(double fX, double fY, double fZ) : x(fX), y(fY), z(fZ) {}

    // sqrt(x^2 + y^2 + z^2); the sum itself when it is exactly 0 or 1.
    double Length() const;
    void Normalize();
    // Per coordinate from + (to - from) * t; equal coordinates are copied exactly.
    void Interpolate(const FOPPoint3D& from, const FOPPoint3D& to, double t);

    FOPPoint3D& operator+=(const FOPPoint3D& v) { x += v.x; y += v.y; z += v.z; return *this; }
    FOPPoint3D& operator-=(const FOPPoint3D& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    FOPPoint3D operator+(const FOPPoint3D& v) const { return FOPPoint3D(x + v.x, y + v.y, z + v.z); }
    FOPPoint3D operator-(const FOPPoint3D& v) const { return FOPPoint3D(x - v.x, y - v.y, z - v.z); }
    void CrossAssign(const FOPPoint3D& v) { *this = Cross(v); }
    FOPPoint3D Cross(const FOPPoint3D& v) const
    {
        return FOPPoint3D(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    double Dot(const FOPPoint3D& v) const { return x * v.x + y * v.y + z * v.z; }
    bool operator==(const FOPPoint3D& v) const { return x == v.x && y == v.y && z == v.z; }
};

class FOPBox3D {
public:
    FOPPoint3D min{1.7e308, 1.7e308, 1.7e308};
    FOPPoint3D max{-1.7e308, -1.7e308, -1.7e308};

    void Expand(const FOPPoint3D& p);
};
