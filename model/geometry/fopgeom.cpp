/*
 * Computes on integer points and rectangles and on double 3-D vectors. Integer sums are widened or
 * clamped so that a coordinate sticks at the limit of its range instead of wrapping; Dot wraps on
 * purpose. Turning and mirroring go through polar form: distance and angle are measured, the angle
 * is changed, and the result is converted back to integers. Rectangle edges at FOP_RECT_EMPTY are
 * markers, so moving, ordering, joining and cutting test for them before treating an edge as a
 * number.
 */
#include "geometry/fopgeom.h"

#include "geom/fogeom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using i64 = std::int64_t;

LONG Narrow(i64 v)
{
    return static_cast<LONG>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

// d + 1 for d >= 0, d - 1 for d < 0.
LONG InclusiveExtent(LONG from, LONG to)
{
    const i64 d = i64(to) - from;
    // From 10 to 12 gives 3, from 12 to 10 gives -3. The result is never 0, which leaves 0 free to
    // mean an edge that is not set.
    return Narrow(d >= 0 ? d + 1 : d - 1);
}

// The half is truncated toward a, so the order matters: (0, 5) gives 2 and (5, 0) gives 3.
LONG HalfWay(LONG a, LONG b) { return Narrow(a + (i64(b) - a) / 2); }

}  // namespace

// FOPPoint

double FOPPoint::Length() const
{
    const double dx = x, dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

LONG FOPPoint::Dot(const POINT& other) const
{
    // Unsigned products and sums wrap by definition, where signed overflow would be undefined.
    const std::uint32_t v = std::uint32_t(x) * std::uint32_t(other.x) + std::uint32_t(y) * std::uint32_t(other.y);
    return static_cast<LONG>(v);
}

double FOPPoint::DistanceTo(const POINT& other) const
{
    const double dx = double(x) - other.x, dy = double(y) - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

// The angle of the vector (x, y), 0 to 2 pi; doubles, so that a difference of two points
// anywhere in the int range keeps its sign.
double AngleOfVector(double x, double y)
{
    const double len = std::sqrt(x * x + y * y);
    if (len <= 1e-6) return 0.0;
    const double u = x / len;
    double a;
    // Rounding can push u slightly past 1 or -1, where acos would return NaN.
    if (u >= 1.0)
        a = 0.0;
    else if (u >= -1.0)
        a = std::acos(u);
    else
        a = std::numbers::pi;
    // acos covers only the half with y >= 0; (0, -1) gives pi / 2 there and becomes 3 pi / 2.
    return y >= 0 ? a : 2.0 * std::numbers::pi - a;
}

}  // namespace

double FOPPoint::GetAngle() const { return AngleOfVector(x, y); }

double FOPPoint::AngleTo(const POINT& other) const
{
    return AngleOfVector(double(other.x) - x, double(other.y) - y);
}

void FOPPoint::SetPolar(double length, double angle)
{
    x = FORound(std::cos(angle) * length);
    y = FORound(std::sin(angle) * length);
}

FOPPoint& FOPPoint::Rotate(double angle)
{
    const double len = Length();
    // Both arguments are worked out from the old x and y before SetPolar overwrites them. The
    // result is an integer point again, so many small turns can drift.
    SetPolar(len, GetAngle() + angle);
    return *this;
}

FOPPoint& FOPPoint::RotateAbout(const POINT& centre, double angle)
{
    // The offset in doubles: a centre far from the point may lie beyond the int range of it.
    const double dx = double(x) - centre.x, dy = double(y) - centre.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double a = AngleOfVector(dx, dy) + angle;
    x = FOAddClamped(centre.x, FORound(std::cos(a) * len));
    y = FOAddClamped(centre.y, FORound(std::sin(a) * len));
    return *this;
}

FOPPoint& FOPPoint::ScaleAbout(const POINT& centre, LONG sx, LONG sy)
{
    // The factor multiplies the offset from the centre: 15 about 10 with factor 2 gives 20. A
    // factor of 0 lands on the centre and a negative one flips the side.
    x = Narrow(centre.x + (i64(x) - centre.x) * sx);
    y = Narrow(centre.y + (i64(y) - centre.y) * sy);
    return *this;
}

FOPPoint& FOPPoint::Scale(double factor)
{
    x = FORound(x * factor);
    y = FORound(y * factor);
    return *this;
}

FOPPoint& FOPPoint::MirrorAbout(const POINT& a, const POINT& b)
{
    const FOPPoint pa(a);
    const double d = pa.DistanceTo(*this);
    const double e = FOPPoint(b).DistanceTo(*this);
    // A point that coincides with a or b lies on the mirror line and stays put.
    if (d < 1e-6 || e < 1e-6) return *this;
    const double p = pa.AngleTo(*this);
    const double q = pa.AngleTo(b);
    FOPPoint v;
    // The angle p becomes 2q - p, at the same distance from a. With the line along +x (q = 0), a
    // point at pi / 2 goes to -pi / 2. If a equals b, q is 0 and the mirror is horizontal.
    v.SetPolar(d, p + 2.0 * (q - p));
    x = FOAddClamped(a.x, v.x);
    y = FOAddClamped(a.y, v.y);
    return *this;
}

// FOPRect

FOPRect FOPRect::FromCenterSize(const POINT& c, const SIZE& s)
{
    // Around 10, sizes 4 and 5 both give the edges 8 and 12.
    const LONG hx = s.cx / 2, hy = s.cy / 2;
    return FOPRect(FOSubClamped(c.x, hx), FOSubClamped(c.y, hy), FOAddClamped(c.x, hx), FOAddClamped(c.y, hy));
}

FOPRect FOPRect::FromCenterRadius(const POINT& c, LONG r)
{
    return FOPRect(FOSubClamped(c.x, r), FOSubClamped(c.y, r), FOAddClamped(c.x, r), FOAddClamped(c.y, r));
}

LONG FOPRect::GetWidth() const { return right == FOP_RECT_EMPTY ? 0 : InclusiveExtent(left, right); }

LONG FOPRect::GetHeight() const { return bottom == FOP_RECT_EMPTY ? 0 : InclusiveExtent(top, bottom); }

void FOPRect::SetSize(LONG cx, LONG cy)
{
    // Inverse of GetWidth: left 10 with cx 3 gives right 12, and cx -3 gives right 8, which reads
    // back as -3.
    right = cx > 0 ? Narrow(i64(left) + cx - 1) : (cx < 0 ? Narrow(i64(left) + cx + 1) : FOP_RECT_EMPTY);
    bottom = cy > 0 ? Narrow(i64(top) + cy - 1) : (cy < 0 ? Narrow(i64(top) + cy + 1) : FOP_RECT_EMPTY);
}

FOPPoint FOPRect::TopCenter() const { return IsEmpty() ? TopLeft() : FOPPoint(HalfWay(left, right), top); }
FOPPoint FOPRect::BottomCenter() const { return IsEmpty() ? TopLeft() : FOPPoint(HalfWay(left, right), bottom); }
FOPPoint FOPRect::LeftCenter() const { return IsEmpty() ? TopLeft() : FOPPoint(left, HalfWay(top, bottom)); }
FOPPoint FOPRect::RightCenter() const { return IsEmpty() ? TopLeft() : FOPPoint(right, HalfWay(top, bottom)); }
FOPPoint FOPRect::Center() const
{
    return IsEmpty() ? TopLeft() : FOPPoint(HalfWay(left, right), HalfWay(top, bottom));
}

// pts must have room for four points. Edges that are not set come out as FOP_RECT_EMPTY.
void FOPRect::GetCornerPoints(POINT* pts) const
{
    pts[0] = POINT{left, top};
    pts[1] = POINT{right, top};
    pts[2] = POINT{right, bottom};
    pts[3] = POINT{left, bottom};
}

void FOPRect::Move(LONG dx, LONG dy)
{
    left = FOAddClamped(left, dx);
    top = FOAddClamped(top, dy);
    // Shifting the marker would turn an edge that is not set into an ordinary coordinate.
    if (right != FOP_RECT_EMPTY) right = FOAddClamped(right, dx);
    if (bottom != FOP_RECT_EMPTY) bottom = FOAddClamped(bottom, dy);
}

void FOPRect::SetPos(const POINT& pt)
{
    // The far edges need the old left and top, so those are overwritten last.
    if (right != FOP_RECT_EMPTY) right = Narrow(i64(pt.x) + right - left);
    if (bottom != FOP_RECT_EMPTY) bottom = Narrow(i64(pt.y) + bottom - top);
    left = pt.x;
    top = pt.y;
}

void FOPRect::Justify()
{
    // The marker is a large negative number and would look like a reversed edge; swapping it would
    // put it into left.
    if (right < left && right != FOP_RECT_EMPTY) std::swap(left, right);
    if (bottom < top && bottom != FOP_RECT_EMPTY) std::swap(top, bottom);
}

bool FOPRect::IsInside(const POINT& pt) const
{
    if (IsEmpty()) return false;
    // Taking min and max lets reversed rectangles work without Justify; the edges count as inside.
    return std::min(left, right) <= pt.x && pt.x <= std::max(left, right) && std::min(top, bottom) <= pt.y &&
           pt.y <= std::max(top, bottom);
}

bool FOPRect::ContainsRect(const FOPRect& other) const
{
    // Two opposite corners are enough for upright rectangles. If other has an edge not set,
    // BottomRight falls back to left or top for it.
    return IsInside(other.TopLeft()) && IsInside(other.BottomRight());
}

bool FOPRect::IsOver(const FOPRect& o) const
{
    // Nothing lies within a reversed range, so both rectangles should be justified first. Touching
    // edges count as over.
    const auto within = [](LONG v, LONG a, LONG b) { return a <= v && v <= b; };
    const bool overX = within(left, o.left, o.right) || within(right, o.left, o.right) ||
                       within(o.left, left, right) || within(o.right, left, right);
    const bool overY = within(top, o.top, o.bottom) || within(bottom, o.top, o.bottom) ||
                       within(o.top, top, bottom) || within(o.bottom, top, bottom);
    return overX && overY;
}

FOPRect& FOPRect::Union(const FOPRect& o)
{
    // An empty rectangle adds nothing; its marker must not enter the minimum below.
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) {
        Assign(o);
        return *this;
    }
    const LONG l = std::min({left, o.left, right, o.right});
    const LONG r = std::max({l, o.left, right, o.right});
    const LONG t = std::min({top, o.top, bottom, o.bottom});
    const LONG b = std::max({t, o.top, bottom, o.bottom});
    SetRect(l, t, r, b);
    return *this;
}

FOPRect& FOPRect::Intersection(const FOPRect& other)
{
    if (IsEmpty()) return *this;
    if (other.IsEmpty()) {
        *this = FOPRect();
        return *this;
    }
    if (*this == other) return *this;
    FOPRect o(other);
    o.Justify();
    Justify();
    SetRect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    // Crossed edges mean no common area. Ranges 0 to 5 and 5 to 9 still share 5 to 5, one unit
    // wide.
    if (right < left || bottom < top) *this = FOPRect();
    return *this;
}

// FOPPoint3D, FOPBox3D

double FOPPoint3D::Length() const
{
    const double s = x * x + y * y + z * z;
    if (s == 0.0 || s == 1.0) return s;
    return std::sqrt(s);
}

void FOPPoint3D::Normalize()
{
    const double s = x * x + y * y + z * z;
    // A zero vector stays zero instead of turning into NaN through 0 / 0.
    if (s == 0.0 || s == 1.0) return;
    const double l = std::sqrt(s);
    x /= l;
    y /= l;
    z /= l;
}

void FOPPoint3D::Interpolate(const FOPPoint3D& from, const FOPPoint3D& to, double t)
{
    // t is not limited to 0 .. 1, so values outside extrapolate.
    const auto lerp = [t](double a, double b) { return a == b ? a : a + (b - a) * t; };
    x = lerp(from.x, to.x);
    y = lerp(from.y, to.y);
    z = lerp(from.z, to.z);
}

// The default bounds are reversed, so the first point has to set both min and max; each side is
// therefore tested independently.
void FOPBox3D::Expand(const FOPPoint3D& p)
{
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
}
