/*
 * Gives points, sizes and rectangles value arithmetic on top of plain structs. The C classes add
 * no data members to their bases, so they can be passed wherever the struct is expected. Sums and
 * differences are widened to long long in afxgeom and cut back to LONG there. A rectangle's right
 * and bottom edges lie just outside it, and it may be held with its edges swapped until
 * NormalizeRect puts them in order. The set operations of CRect are carried out by the Win32-style
 * functions declared at the end.
 */
#pragma once
// POINT/SIZE/RECT and MFC's CPoint, CSize, CRect. Their arithmetic saturates at the LONG
// range: coordinates as large as a file can state give defined, clamped results.
#include "afxtypes.h"

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
// The field order matters: TopLeft and BottomRight of CRect view left/top and right/bottom as
// points, and code that converts coordinates treats a RECT as two POINTs in a row.
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
struct POINTS { SHORT x; SHORT y; };
constexpr bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const POINT& a, const POINT& b) { return !(a == b); }
constexpr bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
constexpr bool operator!=(const SIZE& a, const SIZE& b) { return !(a == b); }
constexpr bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool operator!=(const RECT& a, const RECT& b) { return !(a == b); }
using LPPOINT = POINT*;
using LPCPOINT = const POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

class CSize;
class CRect;

namespace afxgeom {
// The lower limit is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
constexpr LONG Clamp(long long v) { return v < -2147483647LL - 1 ? -2147483647 - 1 : v > 2147483647LL ? 2147483647 : static_cast<LONG>(v); }
// The long long parameters widen the operands before the addition: 2147483647 + 1 is 2147483648
// here and is clamped to 2147483647, where an int sum would overflow.
constexpr LONG Add(long long a, long long b) { return Clamp(a + b); }
constexpr LONG Sub(long long a, long long b) { return Clamp(a - b); }
// The lowest LONG has no positive counterpart, so -2147483648 gives 2147483647.
constexpr LONG Neg(long long a) { return Clamp(-a); }
// Needs no clamp, as the middle of two LONG values is within their range. The division rounds
// toward zero: 0 and 5 give 2, 0 and -5 give -2.
constexpr LONG Mid(long long a, long long b) { return static_cast<LONG>((a + b) / 2); }
}  // namespace afxgeom

// A POINT with operators. Adding a size or a point gives a point, while the difference of two
// points is a CSize. It must stay free of data members and virtual functions, because CRect hands
// out its corners as CPoint references.
class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : POINT{initX, initY} {}
    constexpr CPoint(POINT pt) : POINT(pt) {}
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // Low word is x, high word is y, both read as signed 16-bit values: 0xFFFF0005 gives (5, -1).
    constexpr explicit CPoint(DWORD dw) : POINT{static_cast<short>(LOWORD(dw)), static_cast<short>(HIWORD(dw))} {}

    void Offset(int xOffset, int yOffset) { x = afxgeom::Add(x, xOffset); y = afxgeom::Add(y, yOffset); }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int X, int Y) { x = X; y = Y; }

    CPoint& operator+=(SIZE s) { Offset(s.cx, s.cy); return *this; }
    // Subtracts directly instead of calling Offset with negated values, since negating the lowest
    // LONG would overflow.
    CPoint& operator-=(SIZE s) { x = afxgeom::Sub(x, s.cx); y = afxgeom::Sub(y, s.cy); return *this; }
    CPoint& operator+=(POINT p) { Offset(p.x, p.y); return *this; }
    CPoint& operator-=(POINT p) { x = afxgeom::Sub(x, p.x); y = afxgeom::Sub(y, p.y); return *this; }
    constexpr CPoint operator+(SIZE s) const { return CPoint(afxgeom::Add(x, s.cx), afxgeom::Add(y, s.cy)); }
    constexpr CPoint operator-(SIZE s) const { return CPoint(afxgeom::Sub(x, s.cx), afxgeom::Sub(y, s.cy)); }
    constexpr CPoint operator-() const { return CPoint(afxgeom::Neg(x), afxgeom::Neg(y)); }
    constexpr CPoint operator+(POINT p) const { return CPoint(afxgeom::Add(x, p.x), afxgeom::Add(y, p.y)); }
    // Declared here and defined below, because CSize and CRect are still incomplete types at this
    // point.
    inline CSize operator-(POINT p) const;
    inline CRect operator+(const RECT* r) const;
    inline CRect operator-(const RECT* r) const;
};

// A SIZE with the same saturating operators as CPoint. Adding or subtracting a point gives a
// CPoint, so the order of operands does not matter for a sum.
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    constexpr explicit CSize(POINT pt) : SIZE{pt.x, pt.y} {}
    constexpr explicit CSize(DWORD dw) : SIZE{static_cast<short>(LOWORD(dw)), static_cast<short>(HIWORD(dw))} {}

    void SetSize(int CX, int CY) { cx = CX; cy = CY; }
    CSize& operator+=(SIZE s) { cx = afxgeom::Add(cx, s.cx); cy = afxgeom::Add(cy, s.cy); return *this; }
    CSize& operator-=(SIZE s) { cx = afxgeom::Sub(cx, s.cx); cy = afxgeom::Sub(cy, s.cy); return *this; }
    constexpr CSize operator+(SIZE s) const { return CSize(afxgeom::Add(cx, s.cx), afxgeom::Add(cy, s.cy)); }
    constexpr CSize operator-(SIZE s) const { return CSize(afxgeom::Sub(cx, s.cx), afxgeom::Sub(cy, s.cy)); }
    constexpr CSize operator-() const { return CSize(afxgeom::Neg(cx), afxgeom::Neg(cy)); }
    constexpr CPoint operator+(POINT p) const { return CPoint(afxgeom::Add(cx, p.x), afxgeom::Add(cy, p.y)); }
    constexpr CPoint operator-(POINT p) const { return CPoint(afxgeom::Sub(cx, p.x), afxgeom::Sub(cy, p.y)); }
};

inline CSize CPoint::operator-(POINT p) const { return CSize(afxgeom::Sub(x, p.x), afxgeom::Sub(y, p.y)); }

// A RECT with geometry. Nothing forces left <= right or top <= bottom: the constructors and
// setters store what they get, and swapped edges count as empty. PtInRect finds no point in such a
// rectangle.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Reads through the pointer at once, so r must not be null.
    constexpr CRect(const RECT* r) : RECT(*r) {}
    // The far corner saturates: a point at x 2147483600 with a width of 100 ends at 2147483647,
    // which makes the rectangle 47 wide.
    constexpr CRect(POINT pt, SIZE s) : RECT{pt.x, pt.y, afxgeom::Add(pt.x, s.cx), afxgeom::Add(pt.y, s.cy)} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are swapped, and clamped when the distance exceeds a LONG: from
    // -2000000000 to 2000000000 gives 2147483647.
    constexpr int Width() const { return afxgeom::Sub(right, left); }
    constexpr int Height() const { return afxgeom::Sub(bottom, top); }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    // The reference points into the rectangle, so changing the CPoint moves the corner itself. The
    // same holds for BottomRight.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    constexpr CPoint CenterPoint() const { return CPoint(afxgeom::Mid(left, right), afxgeom::Mid(top, bottom)); }
    // Lets a CRect be passed directly to functions that take a RECT pointer.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (width or height not positive). Null: all four coordinates 0.
    constexpr BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    constexpr BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Inside when left <= x < right and top <= y < bottom.
    constexpr BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Assigns through the base struct on purpose. Writing *this = *src would pick operator=(const
    // RECT&), which calls CopyRect again without end.
    void CopyRect(LPCRECT src) { *static_cast<RECT*>(this) = *src; }
    BOOL EqualRect(LPCRECT r) const { return left == r->left && top == r->top && right == r->right && bottom == r->bottom; }

    // Moves both opposite edges, so the width grows by twice x: (10, 10, 20, 20) inflated by 5 is
    // (5, 5, 25, 25). Negative values shrink.
    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // The fields of r are the amounts for the four sides, not coordinates.
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void InflateRect(int l, int t, int r, int b)
    {
        left = afxgeom::Sub(left, l);
        top = afxgeom::Sub(top, t);
        right = afxgeom::Add(right, r);
        bottom = afxgeom::Add(bottom, b);
    }
    void DeflateRect(int x, int y) { DeflateRect(x, y, x, y); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    void DeflateRect(LPCRECT r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    // Does not stop when the edges meet: (0, 0, 10, 10) deflated by 6 on each side becomes (6, 6,
    // 4, 4), which counts as empty.
    void DeflateRect(int l, int t, int r, int b)
    {
        left = afxgeom::Add(left, l);
        top = afxgeom::Add(top, t);
        right = afxgeom::Sub(right, r);
        bottom = afxgeom::Sub(bottom, b);
    }
    // Each edge saturates on its own, so a rectangle pushed against the end of the LONG range
    // loses width there.
    void OffsetRect(int x, int y)
    {
        left = afxgeom::Add(left, x);
        right = afxgeom::Add(right, x);
        top = afxgeom::Add(top, y);
        bottom = afxgeom::Add(bottom, y);
    }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // right has to be worked out before left is overwritten, as it needs the old width: 10 to 30
    // moved to 100 gives 30 - 10 + 100 = 120. The width stays a long long, so the result is
    // clamped once.
    void MoveToX(int x) { right = afxgeom::Add(static_cast<long long>(right) - left, x); left = x; }
    void MoveToY(int y) { bottom = afxgeom::Add(static_cast<long long>(bottom) - top, y); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    void NormalizeRect();

    // Win32 semantics: an empty result is set to all zeros and answers FALSE; UnionRect
    // ignores empty inputs.
    BOOL IntersectRect(LPCRECT r1, LPCRECT r2);
    BOOL UnionRect(LPCRECT r1, LPCRECT r2);
    BOOL SubtractRect(LPCRECT src, LPCRECT sub);

    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    CRect& operator+=(POINT pt) { OffsetRect(pt); return *this; }
    CRect& operator+=(SIZE s) { OffsetRect(s); return *this; }
    CRect& operator-=(POINT pt) { OffsetBack(pt.x, pt.y); return *this; }
    CRect& operator-=(SIZE s) { OffsetBack(s.cx, s.cy); return *this; }
    // Passes this as both destination and first source, which relies on the global function
    // copying its inputs first.
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetBack(pt.x, pt.y); return r; }
    CRect operator+(SIZE s) const { CRect r(*this); r.OffsetRect(s); return r; }
    CRect operator-(SIZE s) const { CRect r(*this); r.OffsetBack(s.cx, s.cy); return r; }
    CRect operator&(const RECT& r2) const { CRect r; r.IntersectRect(this, &r2); return r; }
    CRect operator|(const RECT& r2) const { CRect r; r.UnionRect(this, &r2); return r; }

private:
    // A separate subtraction rather than OffsetRect(-x, -y): -1 moved back by -2147483648 is
    // exactly 2147483647, while the negated offset does not fit an int.
    void OffsetBack(int x, int y)
    {
        left = afxgeom::Sub(left, x);
        right = afxgeom::Sub(right, x);
        top = afxgeom::Sub(top, y);
        bottom = afxgeom::Sub(bottom, y);
    }
};

// Gives the rectangle moved by the point.
inline CRect CPoint::operator+(const RECT* r) const { CRect c(r); c.OffsetRect(x, y); return c; }
// Despite the order of operands this is the rectangle moved back by the point, not the point minus
// the rectangle.
inline CRect CPoint::operator-(const RECT* r) const { CRect c(r); c -= *this; return c; }

// Win32 rectangle and point functions.
BOOL PtInRect(const RECT* r, POINT pt);
BOOL IsRectEmpty(const RECT* r);
BOOL IntersectRect(RECT* dst, const RECT* r1, const RECT* r2);
BOOL UnionRect(RECT* dst, const RECT* r1, const RECT* r2);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL SetRect(RECT* r, int l, int t, int rt, int b);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL EqualRect(const RECT* a, const RECT* b);
