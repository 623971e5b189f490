// The proxy's handles, form-control marks, flipped pictures, toolbox and panel looks and the
// default ports of a shape type.
#include "proxy/visualproxy.h"

#include "bitmap/fobitmap.h"
#include "dc.h"
#include "dc/fodc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foppolygon.h"
#include "gradient/fogradient.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Handle types of the resize handles by index (reading order codes of the handle header).
constexpr int kResizeHandleTypes[8] = {1, 2, 3, 5, 8, 7, 6, 4};

// The helpers below all read the same global resource object through this reference, so theme,
// colour depth and scheme colours have one source and nothing is cached here.
FOGlobalResources& G() { return FOGetGlobalResources(); }

// The colour scheme's colours.
COLORREF SchemeHighlight() { return G().GetDerivedColor(3); }
COLORREF SchemeBackground() { return G().GetDerivedColor(9); }
COLORREF SchemeGradientDark() { return G().GetDerivedColor(10); }
COLORREF SchemeGradientLight() { return G().GetDerivedColor(11); }
COLORREF SchemeBarEnd() { return G().GetDerivedColor(12); }
COLORREF SchemeBarStart() { return G().GetDerivedColor(13); }
COLORREF SchemeBandLight() { return G().GetDerivedColor(14); }
COLORREF SchemeBandDark() { return G().GetDerivedColor(15); }

// Themed() and Gradient() are separate switches. The painters below test Themed() first, and a
// themed look with gradients off falls back to flat fills or the checker.
bool Themed() { return G().m_bThemedDrawing != FALSE; }
bool Gradient() { return G().m_bGradientDrawing != FALSE; }
int ScreenBits() { return G().m_nBitsPerPixel; }

// The first (0) or second (1) 8x8 checker brush, made on first use.
CBrush* CheckerBrush(int n)
{
    // One missing brush is enough to trigger creation of both. The pointer handed back is only
    // borrowed, as the global resources keep ownership, and it is null if creation failed.
    if (!G().m_brHorzStripes || !G().m_brVertStripes)
        G().CreateHalftoneBrushes();
    return n == 0 ? G().m_brHorzStripes.get() : G().m_brVertStripes.get();
}

// Fills the rectangle with a checker brush in the shadow / button-face colours.
void FillChecker(CDC* pDC, const RECT& rect, int n)
{
    CBrush* pBrush = CheckerBrush(n);
    // Leaving here, before the DC's colours are touched, means a missing brush paints nothing and
    // leaves no state to restore.
    if (!pBrush)
        return;
    // The pattern brush is painted with the DC's text and background colours, so both must be set
    // before FillRect. The previous values are put back afterwards because the DC belongs to the
    // caller.
    const COLORREF crText = pDC->SetTextColor(G().m_crBtnShadow);
    const COLORREF crBack = pDC->SetBkColor(G().m_crBtnFace);
    pDC->FillRect(&rect, pBrush);
    pDC->SetTextColor(crText);
    pDC->SetBkColor(crBack);
}

// Takes the colours by value so that callers can pass the result of a Scheme function directly;
// the drawing call needs addresses, which the parameters provide.
void GradientRect(CDC* pDC, const RECT& rect, COLORREF crFirst, COLORREF crSecond, BOOL bVertical)
{
    FODrawTwoColorGradient(pDC, rect, &crFirst, &crSecond, bVertical);
}

// Keeps a pen selected for the length of a C++ scope. The object must not outlive the DC, which it
// only points to.
class PenScope {
public:
    PenScope(CDC* pDC, int nStyle, int nWidth, COLORREF cr) : m_pDC(pDC), m_pen(nStyle, nWidth, cr)
    {
        m_pOld = pDC->SelectObject(&m_pen);
    }
    ~PenScope()
    {
        // The destructor body runs before the members are destroyed, so the old pen is back in the
        // DC by the time m_pen is deleted. GDI does not delete a pen that is still selected. When
        // the selection failed, m_pOld is null and there is nothing to put back.
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    // A copy would restore the old pen twice and would share the ownership of one GDI object, so
    // copying is ruled out.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld;
};

// The brush counterpart of PenScope, with the same rule: the former brush returns to the DC before
// the member brush is destroyed. Where both are declared in one block, they unwind in reverse
// order.
class BrushScope {
public:
    BrushScope(CDC* pDC, COLORREF cr) : m_pDC(pDC), m_brush(cr) { m_pOld = pDC->SelectObject(&m_brush); }
    BrushScope(CDC* pDC, CBrush* pBrush) : m_pDC(pDC) { m_pOld = pDC->SelectObject(pBrush); }
    ~BrushScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

private:
    CDC* m_pDC;
    CBrush m_brush;
    CBrush* m_pOld;
};

// LineTo leaves out the end pixel, so the second point is where the line stops and not the last
// pixel painted. The call also moves the DC's current position.
void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// Intersection of the lines a-b and c-d (doubles, then rounded); a when they are parallel.
POINT Cross(const POINT& a, const POINT& b, const POINT& c, const POINT& d)
{
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y, x3 = c.x, y3 = c.y, x4 = d.x, y4 = d.y;
    // This is the determinant of the two directions, and zero means the lines never meet in one
    // point. For a=(0,0), b=(4,4), c=(0,4), d=(4,0) it is -32 and t is -16 / -32 = 0.5, which
    // gives (2,2).
    const double den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    if (den == 0)
        return a;
    // t is the position along a-b, with 0 at a and 1 at b. It is not limited to that range, so the
    // lines count as endless and the result can lie outside both segments.
    const double t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den;
    return POINT{FORound(x1 + t * (x2 - x1)), FORound(y1 + t * (y2 - y1))};
}

// The type ids whose shapes get no default port.
bool HasNoDefaultPorts(int nType)
{
    // The ranges include both ends: 3 and 21 are refused, while 2 and 22 pass. The gaps matter
    // too, as 83 and 88 lie between refused ids and do get a port.
    if (nType == 1 || (nType >= 3 && nType <= 21) || nType == 34 || (nType >= 43 && nType <= 46) || nType == 82 ||
        (nType >= 84 && nType <= 87) || nType == 89 || nType == 90)
        return true;
    switch (nType) {
    case 205: case 206: case 210: case 211: case 214: case 216: case 219: case 220: case 264: case 265:
    case 272: case 286:
        return true;
    default:
        return false;
    }
}

}  // namespace

// There is one instance for the whole program, built on the first call and returned by reference.
// A change made through it is seen by the next call that reads it, such as DrawToolBoxCaption or
// GetDefaultPortRatios.
FOProxyOptions& FOGetProxyOptions()
{
    static FOProxyOptions options;
    return options;
}

// Handles

CFOShapeHandle* CFOPVisualProxy::CreateHandle(int nIndex, const RECT& rect)
{
    // The check protects the lookup in the eight-entry type table. The handle is allocated with
    // new, so whoever calls this takes charge of it; AddResizeHandles passes it straight on to the
    // list.
    if (nIndex < 0 || nIndex > 7)
        return nullptr;
    POINT pt;
    FOGetRectPointByIndex(pt, rect, nIndex);
    return new CFOShapeHandle(CPoint(pt.x, pt.y), kResizeHandleTypes[nIndex]);
}

// A handle is offered only if dragging it can change a dimension that is not protected. With both
// protected no handle is added at all.
void CFOPVisualProxy::AddResizeHandles(CFOShapeHandleList* pList, const RECT& rect, int, const BOOL& bWidthProtect,
                                       const BOOL& bHeightProtect)
{
    if (!pList || (bWidthProtect && bHeightProtect))
        return;
    // Width alone is protected here, since the case of both has already returned. Indexes 1 and 5
    // become types 2 and 7, the middles of the top and bottom sides; corners are left out because
    // they would change the width as well.
    if (bWidthProtect) {
        pList->AddHandle(CreateHandle(1, rect));
        pList->AddHandle(CreateHandle(5, rect));
    } else if (bHeightProtect) {
        pList->AddHandle(CreateHandle(3, rect));
        pList->AddHandle(CreateHandle(7, rect));
    } else {
        for (int i = 0; i < 8; ++i)
            pList->AddHandle(CreateHandle(i, rect));
    }
}

// pFramePoints must hold eight points, as nIndex is used to read it directly. The handle type runs
// from 21 to 28, apart from the resize types 1 to 8, so the two sets can be told apart in one
// list.
CFOShapeHandle* CFOPVisualProxy::CreateFrameHandle(int nIndex, const POINT* pFramePoints, BOOL bMirrored, int nAngle)
{
    if (!pFramePoints || nIndex < 0 || nIndex > 7)
        return nullptr;
    // d is the cursor direction counted from 1. Without mirroring or rotation it ends as nIndex
    // again: index 4 gives d = 5, and (5 + 7) % 8 = 4.
    int d = nIndex + 1;
    // Mirroring exchanges the directions of the corners, 0 with 2 and 4 with 6. The odd indexes
    // keep theirs.
    if (bMirrored) {
        switch (nIndex) {
        case 0: d = 3; break;
        case 2: d = 1; break;
        case 4: d = 7; break;
        case 6: d = 5; break;
        default: break;
        }
    }
    // A full turn is 3600 units, so each 450 moves the cursor on by one of eight directions. Index
    // 0 at 900 gives d = 1 + 2 = 3 and cursor 2. The division truncates, so 449 does not move it
    // yet.
    d += (nAngle % 3600) / 450;
    auto* pHandle = new CFOShapeHandle(CPoint(pFramePoints[nIndex].x, pFramePoints[nIndex].y), 21 + nIndex);
    // The remainder of a negative angle is negative, so d can drop below zero: index 0 at -900
    // gives -1, and the plain index is used. A d of 0 still wraps correctly, to cursor 7.
    pHandle->SetCursorIndex(d >= 0 ? (d + 7) % 8 : nIndex);
    return pHandle;
}

// The state arrives through pointers that may be null: a missing flag counts as FALSE and a
// missing angle as 0. The global m_bWithFrameHandles switches the whole set off.
void CFOPVisualProxy::AddFrameHandles(CFOShapeHandleList* pList, const POINT* pFramePoints, const int*,
                                      const BOOL* pbMirrored, const int* pAngle, const BOOL* pbWidthProtect,
                                      const BOOL* pbHeightProtect, const BOOL* pbNarrow, const BOOL* pbShort)
{
    const bool bWidth = pbWidthProtect && *pbWidthProtect;
    const bool bHeight = pbHeightProtect && *pbHeightProtect;
    if (!pList || !pFramePoints || (bWidth && bHeight) || !G().m_bWithFrameHandles)
        return;
    const BOOL bMirrored = pbMirrored && *pbMirrored;
    const int nAngle = pAngle ? *pAngle : 0;
    auto add = [&](int i) { pList->AddHandle(CreateFrameHandle(i, pFramePoints, bMirrored, nAngle)); };
    if (bWidth) {
        add(1);
        add(5);
    } else if (bHeight) {
        add(3);
        add(7);
    } else if ((pbNarrow && *pbNarrow) || (pbShort && *pbShort)) {
        // On a narrow or short frame only the odd indexes are added, which halves the number of
        // handles. Protection is tested earlier and wins over this.
        for (int i = 1; i < 8; i += 2)
            add(i);
    } else {
        for (int i = 0; i < 8; ++i)
            add(i);
    }
}

// Marks

void CFOPVisualProxy::DrawCheckBoxMark(CDC* pDC, const RECT& rect, const int& nKind, double dInset,
                                       const COLORREF& crMark)
{
    if (!pDC)
        return;
    // dInset has two roles. For kinds 2 to 5 it shrinks the box on each side, so 2.7 turns 0..20
    // into 2..18; for the tick it is the number of strokes. The cross ignores it.
    const LONG nInset = FOTruncate(dInset);
    const RECT rc{rect.left + nInset, rect.top + nInset, rect.right - nInset, rect.bottom - nInset};
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    switch (nKind) {
    case 1: {
        const RECT& r = rect;
        // Each diagonal is drawn twice, one pixel apart, to make it thicker. The coordinates come
        // from rect itself and not from the inset box.
        Line(pDC, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        Line(pDC, r.left + 3, r.top + 2, r.right - 1, r.bottom - 2);
        Line(pDC, r.right - 2, r.top + 2, r.left + 2, r.bottom - 2);
        Line(pDC, r.right - 3, r.top + 2, r.left + 1, r.bottom - 2);
        return;
    }
    case 2: {
        // Outer points: top centre, right and left at two fifths of the height, the bottom
        // corners one sixth of the width in; the inner points where the star's strokes cross.
        const POINT o[5] = {{rc.left + w / 2, rc.top},
                            {rc.right, rc.top + h * 2 / 5},
                            {rc.right - w / 6, rc.bottom},
                            {rc.left + w / 6, rc.bottom},
                            {rc.left, rc.top + h * 2 / 5}};
        POINT star[10];
        for (int k = 0; k < 5; ++k) {
            star[2 * k] = o[k];
            // Even entries are the outer points and odd ones the notch that follows. In a 60 by 60
            // box, k = 0 crosses (30,0)-(50,60) with (60,24)-(0,24) and gives (38,24).
            star[2 * k + 1] = Cross(o[k], o[(k + 2) % 5], o[(k + 1) % 5], o[(k + 4) % 5]);
        }
        BrushScope brush(pDC, crMark);
        CBrush* pBlack = static_cast<CBrush*>(GetStockObject(BLACK_BRUSH));
        FillPolygon(pDC, star, 10, crMark, crMark, 1, pBlack);
        return;
    }
    case 3: {
        const POINT diamond[5] = {{rc.left + w / 2, rc.top},
                                  {rc.right, rc.top + h / 2},
                                  {rc.left + w / 2, rc.bottom},
                                  {rc.left, rc.top + h / 2},
                                  {rc.left + w / 2, rc.top}};
        BrushScope brush(pDC, crMark);
        CBrush* pBlack = static_cast<CBrush*>(GetStockObject(BLACK_BRUSH));
        FillPolygon(pDC, diamond, 5, crMark, crMark, 1, pBlack);
        return;
    }
    case 4: {
        // Only the fill uses crMark; the outline comes from the pen already selected in the DC.
        BrushScope brush(pDC, crMark);
        pDC->Ellipse(&rc);
        return;
    }
    case 5: {
        BrushScope brush(pDC, crMark);
        pDC->Rectangle(&rc);
        return;
    }
    default: {
        PenScope pen(pDC, PS_SOLID, 1, crMark);
        // The tick is laid out on a grid of ninths of the width; the height plays no part. A box
        // 18 wide gives u = 2 and the points (2,8), (7,13) and (18,2).
        const double u = (rect.right - rect.left) / 9.0;
        const POINT tick[3] = {{rect.left + FOTruncate(u), rect.top + FOTruncate(4 * u)},
                               {rect.left + FOTruncate(3.5 * u), rect.top + FOTruncate(6.5 * u)},
                               {rect.left + FOTruncate(9 * u), rect.top + FOTruncate(u)}};
        // Each pass repeats the tick one pixel lower, so the count sets its thickness: 2.5 draws
        // three passes and 0 draws none. The clamp bounds the loop for very large values.
        const double dTimes = std::ceil(std::clamp(dInset, 0.0, 64.0));
        for (int i = 0; i < static_cast<int>(dTimes); ++i) {
            const POINT moved[3] = {{tick[0].x, tick[0].y + i}, {tick[1].x, tick[1].y + i}, {tick[2].x, tick[2].y + i}};
            pDC->Polyline(moved, 3);
        }
        return;
    }
    }
}

void CFOPVisualProxy::DrawRadioMark(CDC* pDC, RECT rect, BOOL bChecked, BOOL bSystemLook, int nSize)
{
    if (!pDC || nSize <= 0)
        return;
    // The ring is a twelfth of the size but at least 2 wide: size 12 gives 2 and size 48 gives 4.
    // The circle is centred vertically and starts a quarter of its size in from the left.
    const int w = std::max(FORound(nSize / 12.0), 2);
    const LONG left = rect.left + nSize / 4;
    const LONG top = rect.top + ((rect.bottom - rect.top) - nSize) / 2;
    const RECT box{left, top, left + nSize, top + nSize};
    if (bSystemLook) {
        // The classic radio button: a sunken white circle with a black dot when checked.
        {
            PenScope pen(pDC, PS_SOLID, 1, G().m_crBtnShadow);
            BrushScope brush(pDC, RGB(255, 255, 255));
            pDC->Ellipse(&box);
        }
        if (bChecked) {
            const LONG d = nSize / 3;
            const RECT dot{box.left + d, box.top + d, box.right - d, box.bottom - d};
            PenScope pen(pDC, PS_SOLID, 1, RGB(0, 0, 0));
            BrushScope brush(pDC, RGB(0, 0, 0));
            pDC->Ellipse(&dot);
        }
        return;
    }
    {
        PenScope pen(pDC, PS_SOLID, w, RGB(0, 0, 0));
        BrushScope brush(pDC, RGB(255, 255, 255));
        pDC->Ellipse(&box);
    }
    if (bChecked) {
        // The dot's inset grows with the ring so that a white gap stays between them. Size 12 has
        // w = 2 and d = 3, which leaves a dot box of 6.
        const LONG d = 2 * w - 1;
        const RECT dot{box.left + d, box.top + d, box.right - d, box.bottom - d};
        PenScope pen(pDC, PS_SOLID, 1, RGB(0, 0, 0));
        BrushScope brush(pDC, RGB(0, 0, 0));
        pDC->Ellipse(&dot);
    }
}

void CFOPVisualProxy::DrawCheckGlyph(CDC* pDC, const RECT& rect, int nStyle, int nWidth, COLORREF crMark)
{
    // The filled glyphs take the whole box; the tick is drawn as many times as the pen is wide.
    const bool bFilled = nStyle >= 2 && nStyle <= 5;
    // For the tick the fourth argument is a stroke count, hence the minimum of 1: a width of 0
    // would otherwise draw nothing.
    DrawCheckBoxMark(pDC, rect, nStyle, bFilled ? 0.0 : static_cast<double>(std::max(nWidth, 1)), crMark);
}

void CFOPVisualProxy::DrawCheckMark(CDC* pDC, const RECT& rect, BOOL bSelected, BOOL b3d, int nSize)
{
    DrawRadioMark(pDC, rect, bSelected, b3d, nSize);
}

// Pictures

void CFOPVisualProxy::DrawImageFlipped(CDC* pDC, CFOBitmap* pBitmap, int nLeft, int nTop, int nRight, int nBottom,
                                       const int& xSrc, const int& ySrc, const int& nSrcWidth, const int& nSrcHeight,
                                       const BOOL&, const COLORREF&)
{
    if (!pDC || !pBitmap)
        return;
    const bool bInverted = FOIsYAxisInverted(pDC) != FALSE;
    // On an inverted axis the picture starts at nBottom with a negative height and still covers
    // the same span. For top 10 and bottom 50 the pair is 10 and 40 normally, 50 and -40 when
    // inverted.
    const int y = bInverted ? nBottom : nTop;
    const int h = bInverted ? nTop - nBottom : nBottom - nTop;
    pBitmap->DrawStretched(pDC, nLeft, y, nRight - nLeft, h, xSrc, ySrc, nSrcWidth, nSrcHeight, SRCCOPY);
}

// Toolbox and panel look

void CFOPVisualProxy::DrawGripDots(CDC* pDC, const RECT& rect)
{
    if (!pDC)
        return;
    if (!Themed()) {
        FillChecker(pDC, rect, 0);
        return;
    }
    // Each step paints one dot of three by three pixels, and the limit keeps the last one inside
    // the rectangle. With top 0 and bottom 20 the dots start at 0, 4, 8 and 12.
    for (LONG y = rect.top + 3; y - 3 < rect.bottom - 4; y += 4) {
        pDC->FillSolidRect(rect.left + 1, y - 2, 2, 2, G().m_crBtnHilite);
        // The dark square goes on second and covers the pixel it shares with the light one, so the
        // light edge shows at the lower right.
        pDC->FillSolidRect(rect.left, y - 3, 2, 2, G().m_crBtnShadow);
    }
}

void CFOPVisualProxy::DrawToolBoxCaption(CDC* pDC, const RECT& rect, const BOOL& bActive, int, int)
{
    if (!pDC)
        return;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    // The grip is three pixels wide, exactly the width of a dot from DrawGripDots.
    const RECT grip{rect.right - 7, rect.top + 2, rect.right - 4, rect.bottom - 2};
    if (!Themed()) {
        if (bActive)
            GradientRect(pDC, rect, white, SchemeHighlight(), TRUE);
        else
            pDC->Rectangle(&rect);
        pDC->Draw3dRect(&rect, white, black);
        const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        pDC->Draw3dRect(&inner, G().m_crBtnFace, G().m_crBtnShadow);
        pDC->Draw3dRect(&grip, white, G().m_crBtnShadow);
        return;
    }
    // Below 8 bits per pixel the gradients are skipped for a plain rectangle. The frame, grip and
    // corner pixels that follow are drawn at any depth.
    if (ScreenBits() >= 8) {
        if (bActive && FOGetProxyOptions().bSplitGradient) {
            const COLORREF a = RGB(255, 250, 216), c = RGB(255, 215, 105);
            FODrawSplitGradient(pDC, &rect, &a, RGB(255, 232, 167), &c, RGB(255, 228, 152), TRUE, 50);
        } else if (bActive) {
            GradientRect(pDC, rect, white, SchemeHighlight(), TRUE);
        } else {
            GradientRect(pDC, rect, SchemeGradientLight(), SchemeGradientDark(), TRUE);
        }
    } else {
        pDC->Rectangle(&rect);
    }
    pDC->Draw3dRect(&rect, white, black);
    DrawGripDots(pDC, grip);
    {
        // This replaces most of the black right edge left by Draw3dRect, so it has to come after
        // it; the corner pixels then go over both.
        PenScope pen(pDC, PS_SOLID, 1, FOScaleColorChannels(SchemeGradientDark(), 0.5, 0.5, 0.5));
        Line(pDC, rect.right - 1, rect.top + 2, rect.right - 1, rect.bottom - 1);
    }
    const COLORREF crLight = FOScaleColorChannels(SchemeGradientLight(), 0.92, 0.92, 0.92);
    const COLORREF crDark = FOScaleColorChannels(SchemeGradientDark(), 0.97, 0.97, 0.97);
    pDC->SetPixel(rect.left + 1, rect.top, crLight);
    pDC->SetPixel(rect.left, rect.top + 1, crLight);
    pDC->SetPixel(rect.right - 2, rect.top, crLight);
    pDC->SetPixel(rect.right - 1, rect.top + 1, crLight);
    pDC->SetPixel(rect.left + 1, rect.bottom - 2, crDark);
    pDC->SetPixel(rect.right - 2, rect.bottom - 2, crDark);
}

// crColor is used only when the look is themed and the screen has fewer than 8 bits per pixel. The
// other two cases take their own colour pairs at 45 degrees.
void CFOPVisualProxy::DrawThemeBar(CDC* pDC, const RECT& rect, const COLORREF& crColor)
{
    if (!pDC)
        return;
    if (Themed() && ScreenBits() >= 8) {
        const COLORREF a = SchemeBarStart(), b = SchemeBarEnd();
        FODrawAngledGradient(pDC, &rect, &a, &b, 45);
    } else if (Themed()) {
        pDC->FillSolidRect(&rect, crColor);
    } else {
        const COLORREF a = RGB(150, 231, 191), b = RGB(116, 194, 172);
        FODrawAngledGradient(pDC, &rect, &a, &b, 45);
    }
}

void CFOPVisualProxy::DrawPanelBackground(CDC* pDC, const RECT& rect, const BOOL& bFlag)
{
    if (!pDC)
        return;
    if (!Themed())
        pDC->FillSolidRect(&rect, G().m_crBtnFace);
    else if (!Gradient())
        pDC->FillSolidRect(&rect, SchemeBackground());
    else if (bFlag)
        GradientRect(pDC, rect, SchemeGradientDark(), SchemeGradientLight(), FALSE);
    else
        GradientRect(pDC, rect, SchemeGradientLight(), SchemeGradientDark(), TRUE);
}

void CFOPVisualProxy::DrawButtonFace(CDC* pDC, const RECT& rect, const BOOL& bPressed)
{
    if (!pDC)
        return;
    if (Themed() && Gradient()) {
        // Pressing reverses the colour order and also turns the gradient's direction, the same
        // pair of looks that DrawPanelBackground chooses by its flag.
        if (bPressed)
            GradientRect(pDC, rect, SchemeGradientDark(), SchemeGradientLight(), FALSE);
        else
            GradientRect(pDC, rect, SchemeGradientLight(), SchemeGradientDark(), TRUE);
        return;
    }
    FillChecker(pDC, rect, bPressed ? 1 : 0);
}

void FODrawPanelArrow(CDC* pDC, int left, int top, int right, int bottom, BOOL bPointingRight)
{
    if (!pDC)
        return;
    CPen first(PS_DASH, 0, SchemeBarEnd());
    CPen second(PS_DASH, 0, SchemeBandDark());
    // pOld keeps the caller's pen. The later switch to the second pen ignores its return value,
    // which would only be the first pen. The final SelectObject must run before the two local pens
    // are destroyed.
    CPen* pOld = pDC->SelectObject(&first);
    if (bPointingRight) {
        Line(pDC, left + 4, top + 1, left + 4, bottom + 1);
        pDC->MoveTo(right, (top + bottom) / 2);
        pDC->LineTo(left + 7, bottom);
        // Changing the pen does not move the current position, so the next LineTo carries on from
        // the corner just reached and the triangle closes in two colours.
        pDC->SelectObject(&second);
        pDC->LineTo(left + 7, top);
        pDC->LineTo(right, (top + bottom) / 2);
        Line(pDC, left + 3, top, left + 3, bottom);
    } else {
        Line(pDC, left + 1, top + 4, right + 1, top + 4);
        pDC->MoveTo(right, top + 7);
        pDC->LineTo((left + right) / 2, bottom);
        pDC->SelectObject(&second);
        pDC->LineTo(left, top + 7);
        pDC->LineTo(right, top + 7);
        Line(pDC, left, top + 3, right, top + 3);
    }
    if (pOld)
        pDC->SelectObject(pOld);
}

void CFOPVisualProxy::DrawCanvasBackground(CDC* pDC, const RECT& rect, const BOOL& bHorizontal)
{
    if (!pDC)
        return;
    if (!Themed()) {
        pDC->FillSolidRect(&rect, G().m_crBtnFace);
        return;
    }
    if (!Gradient()) {
        pDC->FillSolidRect(&rect, SchemeBackground());
        return;
    }
    if (bHorizontal) {
        GradientRect(pDC, rect, SchemeGradientDark(), SchemeGradientLight(), FALSE);
        // The 10-pixel band goes over the bottom of the gradient and the arrow over the band, so
        // the order of the three calls matters. With right 100 and bottom 50 the arrow box is
        // 85..97 by 43..47.
        const RECT band{rect.left, rect.bottom - 10, rect.right, rect.bottom};
        GradientRect(pDC, band, SchemeBandDark(), SchemeBandLight(), FALSE);
        FODrawPanelArrow(pDC, rect.right - 15, rect.bottom - 7, rect.right - 3, rect.bottom - 3, TRUE);
    } else {
        GradientRect(pDC, rect, SchemeGradientLight(), SchemeGradientDark(), TRUE);
        pDC->Draw3dRect(&rect, SchemeGradientLight(), SchemeBandDark());
        // Here the band runs down the right side and covers the right edge of the frame drawn just
        // before.
        const RECT band{rect.right - 10, rect.top, rect.right, rect.bottom};
        GradientRect(pDC, band, SchemeBandLight(), SchemeBandDark(), TRUE);
        FODrawPanelArrow(pDC, rect.right - 6, rect.bottom - 16, rect.right - 2, rect.bottom - 4, FALSE);
    }
}

// Default ports

void CFOPVisualProxy::GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int& nShapeType)
{
    ratios.clear();
    if (!FOGetProxyOptions().bDefaultPorts) {
        // clear() empties the vector but keeps its memory; swapping with a temporary releases that
        // as well.
        std::vector<FOPVector2D>().swap(ratios);
        return;
    }
    if (HasNoDefaultPorts(nShapeType))
        return;
    // The single port is given as a fraction, one half in both directions, so it does not depend
    // on the shape's size.
    ratios.emplace_back(0.5, 0.5);
}
