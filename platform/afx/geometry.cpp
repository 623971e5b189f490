/*
 * Implements the rectangle operations behind CRect and the Win32-style functions. The set
 * operations of CRect pass themselves as destination to the global functions, which do the work
 * and build CRect temporaries for the emptiness tests. A destination may be one of the sources, so
 * the inputs are copied before anything is written. Moving and inflating go through the saturating
 * helpers of afxgeom.
 */
#include "geometry.h"

#include <algorithm>

void CRect::NormalizeRect()
{
    // The axes are put in order separately: (30, 0, 10, 5) becomes (10, 0, 30, 5).
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// The :: is needed, since inside the class the plain name finds the member itself.
BOOL CRect::IntersectRect(LPCRECT r1, LPCRECT r2) { return ::IntersectRect(this, r1, r2); }
BOOL CRect::UnionRect(LPCRECT r1, LPCRECT r2) { return ::UnionRect(this, r1, r2); }

BOOL CRect::SubtractRect(LPCRECT src, LPCRECT sub)
{
    // The result is the source unless the subtracted rectangle covers a whole side of it.
    CRect s(src);
    CRect inter;
    // FALSE here means no overlap or an empty operand, so there is nothing to cut off.
    if (!inter.IntersectRect(&s, sub)) {
        *this = s;
        return !s.IsRectEmpty();
    }
    // The overlap spans the full width, so a strip can go from the top or the bottom. A strip
    // across the middle touches neither edge and leaves s whole, as the rest would not be one
    // rectangle.
    if (inter.left == s.left && inter.right == s.right) {
        if (inter.top == s.top)
            s.top = inter.bottom;
        else if (inter.bottom == s.bottom)
            s.bottom = inter.top;
    } else if (inter.top == s.top && inter.bottom == s.bottom) {
        // (0, 0, 10, 10) minus (0, 0, 4, 10) overlaps at the left edge, so left becomes 4 and (4,
        // 0, 10, 10) remains.
        if (inter.left == s.left)
            s.left = inter.right;
        else if (inter.right == s.right)
            s.right = inter.left;
    }
    // A source covered completely ends with top equal to bottom and is answered as zeros.
    if (s.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = s;
    return TRUE;
}

BOOL PtInRect(const RECT* r, POINT pt) { return CRect(r).PtInRect(pt); }
BOOL IsRectEmpty(const RECT* r) { return CRect(r).IsRectEmpty(); }

BOOL IntersectRect(RECT* dst, const RECT* r1, const RECT* r2)
{
    // Copies, because operator&= passes the same rectangle as dst and r1.
    RECT a = *r1, b = *r2;
    CRect res(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (CRect(a).IsRectEmpty() || CRect(b).IsRectEmpty() || res.IsRectEmpty()) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = res;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* r1, const RECT* r2)
{
    RECT a = *r1, b = *r2;
    bool ea = CRect(a).IsRectEmpty(), eb = CRect(b).IsRectEmpty();
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // An empty operand must not take part in the minimum and maximum below: its coordinates, say
    // (0, 0, 0, 0), would stretch the union to the origin.
    if (ea) {
        *dst = b;
        return TRUE;
    }
    if (eb) {
        *dst = a;
        return TRUE;
    }
    *dst = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    r->left = afxgeom::Sub(r->left, dx);
    r->top = afxgeom::Sub(r->top, dy);
    r->right = afxgeom::Add(r->right, dx);
    r->bottom = afxgeom::Add(r->bottom, dy);
    return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy)
{
    r->left = afxgeom::Add(r->left, dx);
    r->right = afxgeom::Add(r->right, dx);
    r->top = afxgeom::Add(r->top, dy);
    r->bottom = afxgeom::Add(r->bottom, dy);
    return TRUE;
}
BOOL SetRect(RECT* r, int l, int t, int rt, int b)
{
    *r = RECT{l, t, rt, b};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dst, const RECT* src)
{
    *dst = *src;
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) { return *a == *b; }
