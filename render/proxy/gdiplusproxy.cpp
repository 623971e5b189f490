/*
 * Draws shapes, lines and pictures through GDI+ on a DC, and supplies the texts and icons of
 * program commands. The fills turn their points into a GraphicsPath and hand it to FillAndStroke,
 * which picks a gradient or cached brush and then outlines with the DC's current pen; fill types
 * from 92 up go to the base class CFOPVisualProxy. Curved and multi-part shapes first become a
 * typed point list that FOGdipFillTypedPath turns into figures. SetDrawAlpha leaves an opacity in
 * m_nAlpha for a following call, and many of the methods set it back to 255, so it has to be set
 * again before each translucent drawing. Pens and cached brushes are borrowed from the
 * process-wide caches and must not be deleted here.
 */
#include "proxy/gdiplusproxy.h"
#include "proxy/proxypolygon.h"
#include "proxy/smallbuffer.h"

#include "bitmap/fobitmap.h"
#include "bitmap/foimageicon.h"
#include "dc.h"
#include "dc/fodc.h"
#include "geom/folinerect.h"
#include "geometry/fopsimplepolygon.h"
#include "picture/fomenuicons.h"
#include "proxy/gdipluscache.h"

#include <QImage>

#include "gdiplus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CFOPGDIPlusProxy, CFOPVisualProxy)

using namespace Gdiplus;

namespace {

// Drawing quality: high speed on screen, high quality (anti-aliased) when printing.
constexpr SmoothingMode kScreenSmoothing = SmoothingModeHighSpeed;
constexpr SmoothingMode kPrintSmoothing = SmoothingModeHighQuality;

// A GDI+ surface on the DC in its logical units.
class Surface {
public:
    explicit Surface(CDC* pDC) : m_g(pDC)
    {
        // The default GDI+ page unit depends on the device (a hundredth of an inch on printers).
        // With pixels as the unit, coordinates are not scaled a second time.
        m_g.SetPageUnit(UnitPixel);
        m_g.SetSmoothingMode(pDC->IsPrinting() ? kPrintSmoothing : kScreenSmoothing);
    }
    Graphics* operator->() { return &m_g; }
    Graphics& Get() { return m_g; }

private:
    Graphics m_g;
};

// The GDI+ pen of the DC's current pen; null draws no outline.
Gdiplus::Pen* CurrentPen(CDC* pDC)
{
    // The attribute DC is asked first, since in MFC it is the one that answers queries about
    // selected objects; the output DC serves when there is none or it has no pen.
    CDC* pAttrib = pDC->GetAttribDC();
    CPen* pPen = pAttrib ? pAttrib->GetCurrentPen() : nullptr;
    if (!pPen)
        pPen = pDC->GetCurrentPen();
    const BYTE opaque = 255;
    return FOGetGdiPlusPenCache()->GetPen(pPen, opaque);
}

RECT BoundOf(const POINT* pPoints, int nCount)
{
    RECT rc;
    FOGetPointsBoundRect(rc, pPoints, nCount);
    return rc;
}

// Fills the path by the fill type (gradients over the rectangle) and strokes it with the DC's
// pen. Fill types of gradient presets never get here.
void FillAndStroke(CDC* pDC, const GraphicsPath& path, const RECT& rcGradient, COLORREF c1, COLORREF c2,
                   UINT nFillType, BYTE alpha, bool bFill = true)
{
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    // Two holders, because ownership differs: a gradient is made for this call and freed by the
    // unique_ptr, while a brush from the cache stays with the cache. pBrush is the plain view of
    // either one.
    std::unique_ptr<Gdiplus::Brush> gradient;
    Gdiplus::Brush* pBrush = nullptr;
    if (bFill) {
        const int nType = static_cast<int>(nFillType);
        if (nType >= 42 && nType <= 61) {
            gradient.reset(FOCreateGdipGradientBrush(nType, c1, c2, rcGradient.left, rcGradient.top, rcGradient.right,
                                                     rcGradient.bottom, alpha, alpha));
            pBrush = gradient.get();
        } else {
            pBrush = FOGetGdiPlusBrushCache()->GetBrush(nType, c1, c2, alpha, alpha);
        }
    }
    Surface g(pDC);
    if (pBrush) {
        // The elliptic gradients leave the corners unpainted: the surround colour goes first.
        if (nFillType == 56 || nFillType == 57) {
            // This has to be the surround colour that FOCreateGdipGradientBrush uses for the same
            // type, colour 1 for 56 and colour 2 for 57, or a seam would show along the ellipse.
            const COLORREF c = nFillType == 56 ? c1 : c2;
            if (Gdiplus::Brush* pSolid = FOGetGdiPlusBrushCache()->GetBrush(1, c, c, alpha, alpha))
                g->FillPath(pSolid, &path);
        }
        g->FillPath(pBrush, &path);
    }
    // The outline comes after the fill, so its full width stays visible; drawn earlier, its inner
    // half would be covered.
    if (pPen)
        g->DrawPath(pPen, &path);
    // Pending GDI+ output is pushed to the DC before the caller goes on with other drawing there.
    g->Flush();
}

PointF F(const POINT& p) { return PointF(REAL(p.x), REAL(p.y)); }

// The points as GDI+ points (on the stack for up to 32).
class GdipPoints {
public:
    // A negative count makes an empty buffer instead of wrapping to a huge size.
    GdipPoints(const POINT* pPoints, int nCount) : m_buffer(static_cast<std::size_t>(std::max(nCount, 0)))
    {
        for (int i = 0; i < nCount; ++i)
            m_buffer[static_cast<std::size_t>(i)] = Gdiplus::Point(pPoints[i].x, pPoints[i].y);
    }
    // The pointer lives as long as this object. A temporary GdipPoints inside a call's argument
    // list is enough, as it lasts until the full expression ends, but the pointer must not be kept
    // beyond it.
    const Gdiplus::Point* get() { return m_buffer.data(); }

private:
    SmallBuffer<Gdiplus::Point> m_buffer;
};

BYTE Channel(int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); }

}  // namespace

CFOPGDIPlusProxy::CFOPGDIPlusProxy() = default;
CFOPGDIPlusProxy::~CFOPGDIPlusProxy() = default;

void CFOPGDIPlusProxy::SetDrawAlpha(const BYTE* pAlpha)
{
    // A null pointer leaves the current opacity as it is.
    if (pAlpha)
        m_nAlpha = *pAlpha;
}

BOOL CFOPGDIPlusProxy::IsGdiPlus() { return TRUE; }

// Fills

void CFOPGDIPlusProxy::FillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1,
                                        COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    // Types from 92 up are handed on with the arguments untouched, before any check made here.
    // pBrush matters for this route alone; the GDI+ route chooses its own brush.
    if (nFillType >= 92) {
        CFOPVisualProxy::FillClosedBezier(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
        return;
    }
    if (!pDC || !pPoints || nCount <= 0)
        return;
    GraphicsPath path(FillModeAlternate);
    // GDI+ wants 3n + 1 points for a chain of curves (4, 7, 10 and so on), each curve starting at
    // the end of the one before. CloseFigure then joins the last point to the first with a
    // straight line.
    path.AddBeziers(GdipPoints(pPoints, nCount).get(), nCount);
    path.CloseFigure();
    FillAndStroke(pDC, path, BoundOf(pPoints, nCount), crColor1, crColor2, nFillType, m_nAlpha);
    m_nAlpha = 255;
}

void CFOPGDIPlusProxy::FillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1,
                                      COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (nFillType >= 92) {
        CFOPVisualProxy::FillBezierArea(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
        return;
    }
    FillClosedBezier(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
}

void CFOPGDIPlusProxy::FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                   UINT nFillType, CBrush* pBrush)
{
    if (nFillType >= 92) {
        CFOPVisualProxy::FillPolygon(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
        return;
    }
    if (!pDC || !pPoints || nCount <= 0)
        return;
    GraphicsPath path(FillModeAlternate);
    path.AddPolygon(GdipPoints(pPoints, nCount).get(), nCount);
    FillAndStroke(pDC, path, BoundOf(pPoints, nCount), crColor1, crColor2, nFillType, m_nAlpha);
    m_nAlpha = 255;
}

void CFOPGDIPlusProxy::FillPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons,
                                       const RECT& rcBound, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                       CBrush* pBrush)
{
    if (nFillType >= 92) {
        CFOPVisualProxy::FillPolyPolygon(pDC, pPoints, pCounts, nPolygons, rcBound, crColor1, crColor2, nFillType,
                                         pBrush);
        return;
    }
    if (!pDC || !pPoints || !pCounts || nPolygons <= 0)
        return;
    // With the alternate rule a polygon lying inside another one becomes a hole, which is why all
    // polygons go into one path and are not filled one by one.
    GraphicsPath path(FillModeAlternate);
    const POINT* p = pPoints;
    int nTotal = 0;
    for (int i = 0; i < nPolygons; ++i) {
        // A negative count is treated as zero and takes no points. For counts {4, -1, 3} the third
        // polygon starts at point 4 and nTotal ends at 7.
        const int n = std::max(pCounts[i], 0);
        if (n > 0) {
            path.StartFigure();
            path.AddPolygon(GdipPoints(p, n).get(), n);
        }
        p += n;
        nTotal += n;
    }
    // A gradient spans the bounding box of the points actually used; rcBound serves only the base
    // class route.
    FillAndStroke(pDC, path, BoundOf(pPoints, nTotal), crColor1, crColor2, nFillType, m_nAlpha);
    m_nAlpha = 255;
}

void CFOPGDIPlusProxy::FillBezierPie(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1,
                                     COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (nFillType >= 92) {
        CFOPVisualProxy::FillBezierPie(pDC, pPoints, nCount, crColor1, crColor2, nFillType, pBrush);
        return;
    }
    if (!pDC || !pPoints)
        return;
    GraphicsPath path(FillModeAlternate);
    // The caller must supply at least 20 points, as indexes up to 19 are read whatever nCount
    // says. The first figure is the four-sided shape 19, 12, 6, 13.
    const Gdiplus::Point lines[5] = {{pPoints[19].x, pPoints[19].y},
                                     {pPoints[12].x, pPoints[12].y},
                                     {pPoints[6].x, pPoints[6].y},
                                     {pPoints[13].x, pPoints[13].y},
                                     {pPoints[19].x, pPoints[19].y}};
    path.AddLines(lines, 5);
    path.CloseFigure();
    path.StartFigure();
    // Points 13 to 19 are seven points, so two curves, closed by the straight line from 19 back to
    // 13. That line is also an edge of the four-sided figure, so the two figures meet along it.
    path.AddBeziers(GdipPoints(pPoints + 13, 7).get(), 7);
    path.CloseFigure();
    FillAndStroke(pDC, path, BoundOf(pPoints, std::clamp(nCount, 0, 20)), crColor1, crColor2, nFillType, m_nAlpha);
    m_nAlpha = 255;
}

void CFOPGDIPlusProxy::FillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1,
                                              COLORREF crColor2, UINT nFillType, int dx, int dy, CBrush* pBrush)
{
    // The fill runs on the vector of shifted points, and passing it to FillClosedBezier brings in
    // the same choice of route by fill type.
    std::vector<POINT> moved = FOMovedPoints(pPoints, nCount, dx, dy);
    FillClosedBezier(pDC, moved.data(), nCount, crColor1, crColor2, nFillType, pBrush);
}

// Lines

void CFOPGDIPlusProxy::DrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo)
{
    // Lines are drawn opaque. The reset comes before the checks, so a call that draws nothing also
    // uses up the opacity set for it.
    m_nAlpha = 255;
    if (!pDC)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    if (!pPen)
        return;
    Surface g(pDC);
    g->DrawLine(pPen, F(ptFrom), F(ptTo));
}

void CFOPGDIPlusProxy::DrawEndLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) { DrawLine(pDC, ptFrom, ptTo); }

void CFOPGDIPlusProxy::DrawLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo)
{
    const BYTE alpha = m_nAlpha;
    m_nAlpha = 255;
    if (!pDC)
        return;
    CDC* pAttrib = pDC->GetAttribDC();
    CPen* pPen = pAttrib ? pAttrib->GetCurrentPen() : nullptr;
    if (!pPen)
        pPen = pDC->GetCurrentPen();
    Gdiplus::Pen* pGdipPen = FOGetGdiPlusPenCache()->GetPen(pPen, alpha);
    if (!pGdipPen)
        return;
    Surface g(pDC);
    // Overrides the smoothing chosen by Surface, so a single segment is anti-aliased on screen as
    // well.
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    g->DrawLine(pGdipPen, F(ptFrom), F(ptTo));
}

void CFOPGDIPlusProxy::DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount)
{
    m_nAlpha = 255;
    if (!pDC || !pPoints || nCount <= 0)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    if (!pPen)
        return;
    Surface g(pDC);
    // The count must again be 3n + 1 for GDI+ to accept the curve chain.
    g->DrawBeziers(pPen, GdipPoints(pPoints, nCount).get(), nCount);
}

void CFOPGDIPlusProxy::DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount)
{
    m_nAlpha = 255;
    if (!pDC || !pPoints || nCount <= 0)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    if (!pPen)
        return;
    Surface g(pDC);
    g->DrawLines(pPen, GdipPoints(pPoints, nCount).get(), nCount);
}

void CFOPGDIPlusProxy::DrawArc(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd)
{
    m_nAlpha = 255;
    if (!pDC)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    if (!pPen)
        return;
    const float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
    const float cx = float(rect.left) + w / 2, cy = float(rect.top) + h / 2;
    // Gives the angle in degrees, above 0 and up to 360, measured clockwise because y grows
    // downwards. A point exactly to the right of the centre yields 360, not 0.
    const auto angle = [&](const POINT& p) {
        float a = std::atan2(float(p.y) - cy, float(p.x) - cx) * 57.29577951308232f;
        if (a <= 0)
            a += 360;
        return a;
    };
    const float a0 = angle(ptStart), a1 = angle(ptEnd);
    if (a0 == a1)
        return;
    // GDI+ sweeps clockwise for positive values, so the sweep is forced negative to run
    // anticlockwise from start to end. From the right (360) to the top (270) it is -90; from the
    // bottom (90) to the top (270) the difference 180 becomes -180.
    float sweep = a1 - a0;
    if (sweep > 0)
        sweep -= 360;
    Surface g(pDC);
    g->DrawArc(pPen, RectF(float(rect.left), float(rect.top), w, h), a0, sweep);
}

void CFOPGDIPlusProxy::DrawCircle(CDC* pDC, const POINT&, const POINT& c, const int& r, float fStartAngle,
                                  float fSweepAngle, COLORREF crFill, const BOOL& bFilled)
{
    if (!pDC)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    const RectF box(float(c.x - r), float(c.y - r), float(2 * r), float(2 * r));
    Surface g(pDC);
    if (pPen)
        g->DrawArc(pPen, box, fStartAngle, fSweepAngle);
    // The fill covers the full disc, whatever the start and sweep angles of the outline are. It is
    // painted after the arc and so covers the inner half of the pen's width.
    if (bFilled) {
        if (Gdiplus::Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, crFill, crFill, m_nAlpha, m_nAlpha))
            g->FillEllipse(pBrush, box);
    }
    m_nAlpha = 255;
}

void CFOPGDIPlusProxy::DrawClosedPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    // One converted copy of the points serves both the outline and the fill, and has to stay alive
    // until the second call is done.
    GdipPoints points(pPoints, nCount);
    const Gdiplus::Point* pts = points.get();
    Surface g(pDC);
    if (pPen)
        g->DrawPolygon(pPen, pts, nCount);
    if (Gdiplus::Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, crFill, crFill, m_nAlpha, m_nAlpha))
        g->FillPolygon(pBrush, pts, nCount, FillModeAlternate);
    m_nAlpha = 255;
}

// Typed and flagged paths

void CFOPGDIPlusProxy::FOGdipDrawFlaggedPoints(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    Gdiplus::Pen* pPen = CurrentPen(pDC);
    if (!pPen)
        return;
    GraphicsPath path(FillModeAlternate);
    POINT cur = pPoints[0];
    for (int i = 1; i < nCount;) {
        // A flag of 2 starts a curve that uses this point and the next two, with the current
        // position as its start. Of 5 points with flag 2 at index 1, points 0 to 3 form the curve
        // and a line leads to point 4. With fewer than three points left, or without flags, a line
        // is drawn instead.
        if (pFlags && pFlags[i] == 2 && nCount - i > 2) {
            path.AddBezier(F(cur), F(pPoints[i]), F(pPoints[i + 1]), F(pPoints[i + 2]));
            cur = pPoints[i + 2];
            i += 3;
        } else {
            path.AddLine(F(cur), F(pPoints[i]));
            cur = pPoints[i];
            i += 1;
        }
    }
    Surface g(pDC);
    g->DrawPath(pPen, &path);
    g->Flush();
}

void CFOPGDIPlusProxy::FOGdipFillTypedPath(CDC* pDC, BYTE& alpha, const POINT* pPoints, const BYTE* pTypes,
                                           int nCount, int nFill, COLORREF crColor1, COLORREF crColor2,
                                           UINT nFillType)
{
    if (!pDC || !pPoints || !pTypes || nCount <= 0)
        return;
    // The figure being built is kept in working; once closed it moves to result, the path that is
    // filled. Without this split an unfinished figure could not be left out.
    GraphicsPath working(FillModeAlternate), result(FillModeAlternate);
    POINT cur{0, 0}, start{0, 0};
    bool bStart = false;
    // Ends the current figure. AddPath with FALSE keeps it from being connected to the figure
    // before it, and the reset lets the next one start empty. The position returns to the figure's
    // start, as after closing a GDI path.
    const auto closeFigure = [&] {
        if (bStart) {
            working.AddLine(F(cur), F(start));
            cur = start;
        }
        working.CloseFigure();
        result.AddPath(&working, FALSE);
        working.Reset();
        bStart = false;
    };
    for (int i = 0; i < nCount; ++i) {
        switch (pTypes[i]) {
        // The values follow the GDI path types: 2 is a line, 4 a curve, 6 a move, and adding 1
        // closes the figure after the line or curve.
        case 2:
        case 3:
            working.AddLine(F(cur), F(pPoints[i]));
            cur = pPoints[i];
            if (pTypes[i] == 3)
                closeFigure();
            break;
        case 4:
        case 5:
            // A curve needs three points. When the list ends earlier, setting i to nCount leaves
            // the loop, and the figure gathered so far goes on to the final step.
            if (i + 2 >= nCount) {
                i = nCount;
                break;
            }
            working.AddBezier(F(cur), F(pPoints[i]), F(pPoints[i + 1]), F(pPoints[i + 2]));
            cur = pPoints[i + 2];
            // The type is read from the first of the curve's three points, so this test has to
            // come before i is advanced. A curve at i = 1 takes points 1 to 3, and the loop then
            // continues with 4.
            if (pTypes[i] == 5)
                closeFigure();
            i += 2;
            break;
        case 6:
            working.StartFigure();
            start = cur = pPoints[i];
            bStart = true;
            break;
        default:
            break;
        }
    }
    // A last figure that no type closed still gets its closing line and is filled, provided that
    // it began with a move.
    if (bStart && nCount > 1) {
        working.AddLine(F(cur), F(start));
        working.CloseFigure();
        result.AddPath(&working, FALSE);
    }
    // A value of nFill other than 1 only strokes the outline.
    FillAndStroke(pDC, result, BoundOf(pPoints, nCount), crColor1, crColor2, nFillType, alpha, nFill == 1);
}

BOOL CFOPGDIPlusProxy::DrawPolyDraw(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags)
{
    FOGdipDrawFlaggedPoints(pDC, nCount, pPoints, pFlags);
    m_nAlpha = 255;
    return TRUE;
}

BOOL CFOPGDIPlusProxy::FillPolyDraw(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints,
                                    const BYTE* pFlags, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                    CBrush* pBrush)
{
    if (nFillType >= 92)
        return CFOPVisualProxy::FillPolyDraw(pDC, rcBound, nCount, pPoints, pFlags, crColor1, crColor2, nFillType,
                                             pBrush);
    if (!pDC || !pPoints || nCount <= 0)
        return TRUE;
    // The buffers have one slot per input point, so FOBuildPolyDrawTypes must not write more
    // points than it is given.
    SmallBuffer<POINT> points(static_cast<std::size_t>(nCount));
    SmallBuffer<BYTE> types(static_cast<std::size_t>(nCount));
    // A single polygon is passed as a list of one, which lets the builder serve this method and
    // FillPolyPolyDraw alike.
    const POINT* lists[1] = {pPoints};
    const BYTE* flagLists[1] = {pFlags};
    const int n = FOBuildPolyDrawTypes(TRUE, 1, &nCount, lists, pFlags ? flagLists : nullptr, points.data(),
                                       types.data());
    FOGdipFillTypedPath(pDC, m_nAlpha, points.data(), types.data(), n, 1, crColor1, crColor2, nFillType);
    return TRUE;
}

BOOL CFOPGDIPlusProxy::FillPathPoints(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints,
                                      const BYTE* pTypes, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                      CBrush* pBrush)
{
    if (nFillType >= 92)
        return CFOPVisualProxy::FillPathPoints(pDC, rcBound, nCount, pPoints, pTypes, crColor1, crColor2, nFillType,
                                               pBrush);
    FOGdipFillTypedPath(pDC, m_nAlpha, pPoints, pTypes, nCount, 1, crColor1, crColor2, nFillType);
    m_nAlpha = 255;
    return TRUE;
}

BOOL CFOPGDIPlusProxy::FillPolyPolyDraw(CDC* pDC, const RECT& rcBound, int nPolygons, const int* pCounts,
                                        const POINT* const* ppPoints, const BYTE* const* ppFlags, COLORREF crColor1,
                                        COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (nFillType >= 92)
        return CFOPVisualProxy::FillPolyPolyDraw(pDC, rcBound, nPolygons, pCounts, ppPoints, ppFlags, crColor1,
                                                 crColor2, nFillType, pBrush);
    if (!pDC || !pCounts || !ppPoints || nPolygons <= 0)
        return TRUE;
    // Negative counts add nothing: {4, -2, 5} reserves 9 slots. A sum of zero returns TRUE without
    // drawing, as the other empty cases do.
    std::size_t nTotal = 0;
    for (int i = 0; i < nPolygons; ++i)
        nTotal += static_cast<std::size_t>(std::max(pCounts[i], 0));
    if (nTotal == 0)
        return TRUE;
    SmallBuffer<POINT> points(nTotal);
    SmallBuffer<BYTE> types(nTotal);
    const int n = FOBuildPolyDrawTypes(TRUE, nPolygons, pCounts, ppPoints, ppFlags, points.data(), types.data());
    FOGdipFillTypedPath(pDC, m_nAlpha, points.data(), types.data(), n, 1, crColor1, crColor2, nFillType);
    return TRUE;
}

BOOL CFOPGDIPlusProxy::FillCompositePolygon(CDC* pDC, const RECT& rcBound, int nParts,
                                            const FOPSimpleCompositePolygon& polygon, COLORREF crColor1,
                                            COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (!pDC)
        return FALSE;
    std::vector<std::vector<POINT>> points;
    std::vector<std::vector<BYTE>> flags;
    const bool bAnyFlags = FOCollectPolygonParts(polygon, nParts, points, flags);
    BOOL bResult = FALSE;
    // A single part without curve flags can go the shorter way through FillPolygon; with curves it
    // needs the typed path. No parts at all gives FALSE.
    if (points.size() == 1) {
        if (FOHasCurveFlags(flags[0]))
            FillPolyDraw(pDC, rcBound, static_cast<int>(points[0].size()), points[0].data(), flags[0].data(), crColor1,
                         crColor2, nFillType, pBrush);
        else
            FillPolygon(pDC, points[0].data(), static_cast<int>(points[0].size()), crColor1, crColor2, nFillType,
                        pBrush);
        bResult = TRUE;
    } else if (points.size() > 1) {
        // Several parts make one path, with or without curves (a ring keeps its hole).
        SmallBuffer<int> counts(points.size());
        SmallBuffer<const POINT*> lists(points.size());
        SmallBuffer<const BYTE*> flagLists(points.size());
        // The lists only point into the points and flags vectors, so neither may be changed until
        // the fill below is done.
        for (std::size_t i = 0; i < points.size(); ++i) {
            counts[i] = static_cast<int>(points[i].size());
            lists[i] = points[i].data();
            flagLists[i] = flags[i].data();
        }
        FillPolyPolyDraw(pDC, rcBound, static_cast<int>(points.size()), counts.data(), lists.data(),
                         bAnyFlags ? flagLists.data() : nullptr, crColor1, crColor2, nFillType, pBrush);
        bResult = TRUE;
    }
    // The curve fills called above leave m_nAlpha as it was, so this reset ends the opacity for
    // the composite whichever branch ran.
    m_nAlpha = 255;
    return bResult;
}

// Pictures

void CFOPGDIPlusProxy::DrawImageFlipped(CDC* pDC, CFOBitmap* pBitmap, int nLeft, int nTop, int nRight, int nBottom,
                                        const int& xSrc, const int& ySrc, const int& nSrcWidth,
                                        const int& nSrcHeight, const BOOL& bTransparent,
                                        const COLORREF& crTransparent)
{
    if (!pDC || !pBitmap || pBitmap->IsEmpty())
        return;
    // GDI+ reads DIB rows as padded to four bytes, so the rows are aligned before the bits are
    // handed over.
    pBitmap->AlignRows();
    Gdiplus::Bitmap picture(pBitmap->GetBitmapInfo(), pBitmap->GetBits());
    if (picture.GetLastStatus() != Ok)
        return;
    ImageAttributes attributes;
    if (bTransparent == 1) {
        attributes.ClearColorKey();
        // The key covers one step to either side of the colour: (255, 0, 254) makes the range
        // (254, 0, 253) to (255, 1, 255). Channel clamps the ends, since a plain BYTE cast would
        // turn 256 into 0.
        const int r = GetRValue(crTransparent), g = GetGValue(crTransparent), b = GetBValue(crTransparent);
        attributes.SetColorKey(Color(Channel(r - 1), Channel(g - 1), Channel(b - 1)),
                               Color(Channel(r + 1), Channel(g + 1), Channel(b + 1)));
    }
    ColorMatrix matrix;
    // This element scales the alpha of each pixel: an opacity of 128 gives about 0.5, and 255
    // leaves the picture's own alpha unchanged.
    matrix.m[3][3] = REAL(m_nAlpha) / 255.0f;
    attributes.SetColorMatrix(&matrix);
    Surface g(pDC);
    g->SetCompositingQuality(CompositingQualityHighQuality);
    g->SetInterpolationMode(InterpolationModeHighQualityBicubic);
    g->DrawImage(&picture, RectF(REAL(nLeft), REAL(nTop), REAL(nRight - nLeft), REAL(nBottom - nTop)), REAL(xSrc),
                 REAL(ySrc), REAL(nSrcWidth), REAL(nSrcHeight), UnitPixel, &attributes);
}

// Command texts and icons

namespace {

struct CommandRow {
    // The command's text comes from the string resource nString, with pszText as the fallback when
    // that resource is missing. An nIcon of 0 means the command has no icon.
    UINT nCommand;
    UINT nString;
    const char16_t* pszText;
    UINT nIcon;
};

// The string numbers are spelled out because they do not run in step with the commands: 31040 has
// 3603 and 31041 has 3605, while 3604 is the text for commands not listed here. FindCommand
// returns the first match, so a command should appear once.
const CommandRow kCommands[] = {
    {800, 3568, u"State...", 0},
    {30999, 3569, u"Key Value...", 0},
    {31000, 3570, u"Line Property: Change Current Shape's Line Width, Color and Type.", 0},
    {31001, 3571, u"Fill Property: Change Current Shape's Fill Type and Color", 0},
    {31002, 3572, u"Text Property: Change Current Shape's Text Color, Font Name, Size...", 0},
    {31003, 3573, u"Protected Property: Change Current Shape's Protected Property", 0},
    {31004, 3574, u"Node Options: Change Current Node's Options", 0},
    {31005, 3575, u"Table: Insert new row before of Current Selected Cell.", 0},
    {31006, 3576, u"Table: Insert new Row After the Current Selected Cell.", 0},
    {31007, 3577, u"Table: Insert new Column Before the Current Selected Cell.", 0},
    {31008, 3578, u"Table: Insert Column After the Current Selected Cell.", 0},
    {31009, 3579, u"Table: Delete the Selected row in the Table.", 0},
    {31010, 3580, u"Table: Delete the Selected Column in the Table.", 0},
    {31011, 3581, u"Table: Join all Selected Cells in the Table.", 0},
    {31012, 3582, u"Table: Split all Selected Cells.", 0},
    {31013, 3583, u"Table: Cell Fill Property Setting...", 0},
    {31014, 3584, u"Table: Cell Text Property Setting...", 0},
    {31015, 3585, u"Table: Dash Line...", 0},
    {31016, 3586, u"Key Data...", 0},
    {31030, 3593, u"Data Bind: Variable data Setting...", 3459},
    {31031, 3594, u"Chart Type: Change Current Chart's Type...", 3456},
    {31032, 3595, u"Chart Data: Change Current Chart's Data...", 3455},
    {31033, 3596, u"Print Condition: Current Shape Print Condition Setting...", 3466},
    {31034, 3597, u"RTF: Line Space", 3465},
    {31035, 3598, u"Group", 3473},
    {31036, 3599, u"Ungroup", 3474},
    {31037, 3600, u"Barcode: Barcode Property Setting...", 3467},
    {31038, 3601, u"Eform Control: Property Setting...", 3463},
    {31039, 3602, u"Image: Image Property Setting...", 3470},
    {31040, 3603, u"Format: Choose to display the format of the data in the control....", 3457},
    {31041, 3605, u"Security Setting: Digital security parameter settings for the control...", 3699},
    {31042, 3643, u"Eform Control Options", 3563},
    {31043, 3642, u"Eform Command Setting", 3468},
    {31044, 3641, u"Eform Data Binding", 3668},
};

const CommandRow* FindCommand(UINT nCommand)
{
    for (const CommandRow& row : kCommands)
        if (row.nCommand == nCommand)
            return &row;
    return nullptr;
}

CString StringResource(UINT nId, const char16_t* pszDefault)
{
    CString text;
    if (!AfxLookupStringResource(nId, text))
        text = pszDefault;
    return text;
}

}  // namespace

CString FOGetProgramCommandText(UINT nCommand)
{
    if (const CommandRow* pRow = FindCommand(nCommand))
        return StringResource(pRow->nString, pRow->pszText);
    return StringResource(3604, u"Other...");
}

UINT FOGetProgramCommandIcon(UINT nCommand)
{
    const CommandRow* pRow = FindCommand(nCommand);
    return pRow ? pRow->nIcon : 0;
}

BOOL FODrawProgramCommandIcon(CDC* pDC, const POINT& pt, UINT nCommand)
{
    // The result tells whether the command has an icon, not whether it was drawn. FALSE sends
    // DrawMenuItemImage to the base class; a failure to load or convert the icon still returns
    // TRUE and leaves the place empty.
    const UINT nIcon = FOGetProgramCommandIcon(nCommand);
    if (nIcon == 0)
        return FALSE;
    if (!pDC)
        return TRUE;
    FORegisterMenuIcons();
    std::unique_ptr<FOIconSet> set = FOReadIconResource(nIcon);
    if (!set || set->images.empty())
        return TRUE;
    // The 16 x 16 image when the icon has one, else its first; keyed on a colour icons do not use.
    int nIndex = 0;
    for (std::size_t i = 0; i < set->images.size(); ++i)
        if (set->images[i].nWidth == 16 && set->images[i].nHeight == 16) {
            nIndex = static_cast<int>(i);
            break;
        }
    // The same colour must be used to fill the transparent pixels during conversion and to skip
    // them when drawing, hence the one constant.
    constexpr COLORREF kKey = RGB(255, 0, 254);
    CFOBitmap picture;
    if (!FOBitmapFromIconSet(&picture, set.get(), nIndex, kKey))
        return TRUE;
    std::unique_ptr<CBitmap> ddb(picture.CreateDDB(pDC));
    if (!ddb)
        return TRUE;
    if (picture.GetWidth() == 16 && picture.GetHeight() == 16) {
        FODrawTransparentBitmap(pDC, ddb.get(), pt.x, pt.y, kKey);
        return TRUE;
    }
    // Any other size is scaled to 16 x 16 here, with the key colour left out, so an icon of 32 x
    // 32 shrinks to half its width and height.
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(ddb.get());
    pDC->TransparentBlt(pt.x, pt.y, 16, 16, &memDC, 0, 0, static_cast<int>(picture.GetWidth()),
                        static_cast<int>(picture.GetHeight()), kKey);
    // The old bitmap goes back before ddb is deleted, because GDI does not delete a bitmap that is
    // still selected into a DC.
    memDC.SelectObject(pOld);
    return TRUE;
}

void CFOPGDIPlusProxy::GetMenuItemText(CString& strText, const UINT& nCommand)
{
    strText = FOGetProgramCommandText(nCommand);
}

void CFOPGDIPlusProxy::DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand)
{
    if (!pnCommand || !FODrawProgramCommandIcon(pDC, pt, *pnCommand))
        CFOPVisualProxy::DrawMenuItemImage(pDC, pt, pnCommand);
}
