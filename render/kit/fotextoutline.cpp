/*
 * Reads glyph outlines from GDI and turns them into polygons. FOTextToPolygons selects a temporary
 * font, calls FOGlyphToPolygons for each character, and moves the result right by a running
 * advance before adding it to the output. FOGlyphToPolygons walks the native outline buffer
 * contour by contour and record by record, gathers points and flags in a Contour, and inserts each
 * finished contour into the list. Sizes found in the buffer are checked before they are used to
 * step through it.
 */
#include "kit/fotextoutline.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geometry/fopsimplepolygon.h"
#include "glyphoutline.h"

#include <cstring>
#include <vector>

namespace {

// 16.16 to int, halves rounded up.
LONG FixedToInt(const FIXED& f)
{
    // Joins both halves into one 16.16 number; bit 15 is the half. 2.5 gives 2 + 1 = 3, and -1.5
    // is stored as value -2 with fraction 0x8000 and gives -2 + 1 = -1.
    const LONG v = (LONG(f.value) << 16) | LONG(f.fract);
    return (v >> 16) + ((v >> 15) & 1);
}

POINT ToPoint(const POINTFX& p) { return POINT{FixedToInt(p.x), FixedToInt(p.y)}; }

// Halves toward minus infinity, where plain division goes toward zero: -3 gives -2. With the + 1
// added by the caller, midpoints round the same way on both sides of zero: 3 and 4 give 4, -3 and
// -4 give -3.
LONG FloorHalf(LONG a) { return a >= 0 ? a / 2 : -((-a + 1) / 2); }

// One closed outline. Points and flags run in parallel, so points must go in through Add; bCurved
// tells whether the flags are passed on.
struct Contour {
    std::vector<POINT> points;
    std::vector<BYTE> flags;
    bool bCurved = false;
    void Add(const POINT& p, BYTE flag)
    {
        points.push_back(p);
        flags.push_back(flag);
    }
};

// The quadratic piece P0, Q, P2 as the cubic controls and its end.
void AddQuadratic(Contour& c, const POINT& p0, const POINT& q, const POINT& p2)
{
    // The controls are (P0 + 2Q) / 3 and (2Q + P2) / 3, scaled to sixths so that + 3 adds the half
    // for rounding. For P0 = 0, Q = 10, P2 = 20 they are 43 / 6 = 7 and 83 / 6 = 13.
    c.Add(POINT{((p0.x + 2 * q.x) * 2 + 3) / 6, ((p0.y + 2 * q.y) * 2 + 3) / 6}, FOP_POINT_CONTROL);
    c.Add(POINT{(4 * q.x + 2 * p2.x + 3) / 6, (4 * q.y + 2 * p2.y + 3) / 6}, FOP_POINT_CONTROL);
    c.Add(p2, FOP_POINT_NORMAL);
    c.bCurved = true;
}

}  // namespace

int FOGlyphToPolygons(CDC* pDC, UINT nChar, FOPSimpleCompositePolygon& list)
{
    list.Clear();
    // FIXED holds the fraction before the whole part, so {0, 1} is 1.0.
    static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD nSize = GdiGetGlyphOutline(pDC, nChar, GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    if (nSize == GDI_ERROR)
        return 0;
    // Characters such as a space have no outline data; that counts as success with an empty list.
    if (nSize == 0)
        return 1;
    std::vector<BYTE> buf(nSize);
    if (GdiGetGlyphOutline(pDC, nChar, GGO_NATIVE, &gm, nSize, buf.data(), &kIdentity) != nSize)
        return 0;

    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        // Records are copied out because the byte buffer need not be aligned for them.
        std::memcpy(&h, buf.data() + at, sizeof(h));
        // A contour must hold at least its header, so that the outer loop advances, and must end
        // inside the buffer.
        if (h.dwType != TT_POLYGON_TYPE || h.cb < sizeof(h) || h.cb > buf.size() - at)
            return 0;
        Contour c;
        c.points.reserve(512);
        c.flags.reserve(512);
        c.Add(ToPoint(h.pfxStart), FOP_POINT_NORMAL);
        std::size_t p = at + sizeof(h);
        const std::size_t end = at + h.cb;
        while (p + 4 <= end) {
            WORD head[2];
            std::memcpy(head, buf.data() + p, sizeof(head));
            const std::size_t n = head[1];
            if (n == 0 || n * sizeof(POINTFX) > end - p - 4)
                return 0;
            std::vector<POINT> pts(n);
            for (std::size_t i = 0; i < n; ++i) {
                POINTFX fx;
                std::memcpy(&fx, buf.data() + p + 4 + i * sizeof(POINTFX), sizeof(fx));
                pts[i] = ToPoint(fx);
            }
            if (head[0] == TT_PRIM_LINE) {
                for (const POINT& q : pts)
                    c.Add(q, FOP_POINT_NORMAL);
            } else if (head[0] == TT_PRIM_QSPLINE) {
                // A spline record does not repeat its start: it goes on from the last point of the
                // contour.
                POINT p0 = c.points.back();
                for (std::size_t i = 0; i + 1 < n; ++i) {
                    const POINT q = pts[i];
                    // All points but the last are controls, and the curve passes midway between
                    // neighbouring controls. Points A, B, C give the pieces start-A-mid(A, B) and
                    // mid(A, B)-B-C.
                    const POINT p2 = i + 2 == n ? pts[n - 1]
                                                : POINT{FloorHalf(pts[i].x + pts[i + 1].x + 1),
                                                        FloorHalf(pts[i].y + pts[i + 1].y + 1)};
                    AddQuadratic(c, p0, q, p2);
                    p0 = p2;
                }
            } else if (head[0] == TT_PRIM_CSPLINE) {
                for (std::size_t i = 0; i + 2 < n; i += 3) {
                    c.Add(pts[i], FOP_POINT_CONTROL);
                    c.Add(pts[i + 1], FOP_POINT_CONTROL);
                    c.Add(pts[i + 2], FOP_POINT_NORMAL);
                }
                c.bCurved = true;
            } else {
                return 0;
            }
            p += 4 + n * sizeof(POINTFX);
        }
        const POINT first = c.points.front();
        if (c.points.back().x != first.x || c.points.back().y != first.y)
            c.Add(first, FOP_POINT_NORMAL);
        // GDI outlines have y pointing up. The flip comes last, so all rounding above is done in
        // GDI's own direction.
        for (POINT& q : c.points)
            q.y = -q.y;
        list.Insert(FOPSimplePolygon(c.points.data(), c.bCurved ? c.flags.data() : nullptr, LONG(c.points.size()),
                                     FALSE));
        at = end;
    }
    return 1;
}

int FOTextToPolygons(CDC* pDC, const CString& strText, FOPSimpleCompositePolygon& output, const int* pnHeight,
                     const CString& strFace, const BOOL* pbBold, const BYTE* pbItalic)
{
    if (!pDC)
        return 0;
    CFont font;
    if (!font.CreateFont(pnHeight ? *pnHeight : 0, 0, 0, 0, (pbBold && *pbBold) ? 700 : 400, pbItalic ? *pbItalic : 0,
                         0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                         strFace.GetString()))
        return 0;
    CFont* pOld = pDC->SelectObject(&font);
    int bAll = 1;
    LONG x = 0;
    LONG nFirstAdvance = 20;
    bool bOutlined = false;
    for (int i = 0; i < strText.GetLength(); ++i) {
        FOPSimpleCompositePolygon glyph;
        if (!FOGlyphToPolygons(pDC, UINT(strText[i]), glyph))
            bAll = 0;
        // Covers characters without an outline and those that gave no contour because reading
        // failed. For " A B" with A 30 wide, A lands at 20, advances 40, and the next space
        // advances 40 too, so B lands at 100.
        if (glyph.GetCount() == 0) {
            x += nFirstAdvance;
            continue;
        }
        const LONG nAdvance = FORound(double(glyph.GetBoundRect().GetWidth()) * 1.3333333333333333);
        if (!bOutlined) {
            nFirstAdvance = nAdvance;
            bOutlined = true;
        }
        glyph.Move(x, 0);
        output.InsertAll(glyph);
        x += nAdvance;
    }
    // The font must leave the DC before it is destroyed at the end of this function.
    pDC->SelectObject(pOld);
    return bAll;
}
