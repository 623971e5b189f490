// The proxy's fills: every outline fill follows one dispatch on the fill type.
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"
#include "proxy/proxypolygon.h"
#include "proxy/smallbuffer.h"

#include "dc.h"
#include "dc/fodc.h"
#include "geom/folinerect.h"
#include "geometry/fopgeom.h"
#include "geometry/fopsimplepolygon.h"
#include "gradient/fogradient.h"
#include "support/foglobals.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Types 3 to 41 are drawn with a pattern. Dispatch sends them down the plain path on screen and
// through a bitmap or a clipped box when printing.
bool IsHatch(UINT nType) { return nType >= 3 && nType <= 41; }
// The preset gradients, fill types 92 on.
constexpr UINT kPresetFills = 20;

// Largest bitmap a printed hatch is drawn through.
constexpr long long kMaxHatchBitmapPixels = 1LL << 24;

// Restores the brush selected before it when it goes.
class BrushSwap {
public:
    // Takes the object that the select call returned; null means that nothing was replaced, and
    // then nothing is put back.
    BrushSwap(CDC* pDC, CGdiObject* pOld) : m_pDC(pDC), m_pOld(pOld) {}
    ~BrushSwap()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    BrushSwap(const BrushSwap&) = delete;
    BrushSwap& operator=(const BrushSwap&) = delete;

private:
    CDC* m_pDC;
    CGdiObject* m_pOld;
};

// The callbacks built in the fills below hold copies of pointers, not of the points. The arrays
// must therefore live until Dispatch returns, which runs the callbacks at once and does not keep
// them.
struct Outline {
    // Adds the outline to the DC's open path.
    std::function<void(CDC*)> addPath;
    // Draws the outline with the pen (the null brush is selected around it).
    std::function<void(CDC*)> stroke;
    // The plain path: fills with the DC's brush and strokes in one go.
    std::function<BOOL(CDC*)> plain;
};

// The outline as the DC's clip (intersected with the present one).
void ClipToOutline(CDC* pDC, const Outline& outline)
{
    pDC->BeginPath();
    outline.addPath(pDC);
    // Closes an outline that addPath left open, as FillPolygon's does after its last point. It
    // closes the last figure only, so outlines with several figures close their own.
    pDC->CloseFigure();
    pDC->EndPath();
    // Turning the path into a clip uses the path up, which is why the later stroke has to replay
    // the outline.
    pDC->SelectClipPath(RGN_AND);
}

void StrokeWithNullBrush(CDC* pDC, const Outline& outline)
{
    // Polygon and PolyPolygon fill as well as stroke, so with a real brush they would paint over
    // the fill just made. The named object lives until the stroke is done and then puts the old
    // brush back.
    BrushSwap restore(pDC, pDC->SelectStockObject(NULL_BRUSH));
    outline.stroke(pDC);
}

// The fill-type dispatch shared by the outline fills. bEqualColorsPlain: equal colours take
// the plain path. Returns what the plain path returned, 0 for the other kinds.
BOOL Dispatch(CFOPVisualProxy* pProxy, CDC* pDC, const RECT& rcBound, COLORREF c1, COLORREF c2, UINT nType,
              CBrush* pBrush, bool bEqualColorsPlain, const Outline& outline)
{
    // The plain path covers types 0 to 2, hatches on screen and, where the caller allows it, equal
    // colours. It draws with whatever pen and brush the DC holds; pBrush is used by the printed
    // hatch alone.
    if ((bEqualColorsPlain && c1 == c2) || nType <= 2 || (IsHatch(nType) && !pDC->IsPrinting()))
        return outline.plain(pDC);

    if (IsHatch(nType)) {
        // One bitmap pixel per logical unit: the hatch looks as on the screen, scaled.
        const int nSaved = pDC->SaveDC();
        ClipToOutline(pDC, outline);
        // With an empty or inverted bound neither branch below runs, and the outline is still
        // stroked.
        const int w = rcBound.right - rcBound.left, h = rcBound.bottom - rcBound.top;
        // The product is taken in 64 bits so that it cannot wrap. A box of 4096 x 4096 is exactly
        // the limit and still uses a bitmap; 5000 x 4000 goes to the direct fill.
        if (w > 0 && h > 0 && static_cast<long long>(w) * h > kMaxHatchBitmapPixels) {
            // Too large for one bitmap: the pattern brush fills the clipped box directly.
            CBrush* pFill = pBrush ? pBrush : pDC->GetCurrentBrush();
            if (pFill)
                pDC->FillRect(&rcBound, pFill);
        } else if (w > 0 && h > 0) {
            CDC memDC;
            memDC.CreateCompatibleDC(pDC);
            CBitmap bitmap;
            if (bitmap.CreateCompatibleBitmap(pDC, w, h)) {
                CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
                // A monochrome pattern brush takes its colours from the DC it paints on: 0 bits
                // get the text colour and 1 bits the background colour. Both must therefore be set
                // on the memory DC before FillRect, here c2 for 0 bits and c1 for 1 bits.
                memDC.SetTextColor(c2);
                memDC.SetBkColor(c1);
                memDC.SetBkMode(OPAQUE);
                const RECT all{0, 0, w, h};
                CBrush* pFill = pBrush ? pBrush : pDC->GetCurrentBrush();
                if (pFill)
                    memDC.FillRect(&all, pFill);
                pDC->StretchBlt(rcBound.left, rcBound.top, w, h, &memDC, 0, 0, w, h, SRCCOPY);
                // The bitmap is destroyed before memDC, being declared after it, so it has to be
                // deselected first.
                memDC.SelectObject(pOldBitmap);
            }
        }
        // Drops the outline clip before stroking. The pen lies half outside the outline, and that
        // half would be cut off if the clip were still set.
        pDC->RestoreDC(nSaved);
        StrokeWithNullBrush(pDC, outline);
        return FALSE;
    }

    const int nSaved = pDC->SaveDC();
    ClipToOutline(pDC, outline);
    // What is left is split by range, each part counted from 0: 42 to 61 are gradient kinds 0 to
    // 19, 62 to 91 are textures 0 to 29, and 92 to 111 are presets 0 to 19. Type 45 is gradient
    // kind 3, type 97 is preset 5, and type 112 is passed on as -1. The calls go through pProxy so
    // that a derived proxy's overrides are used.
    if (nType <= 61)
        pProxy->FillGradientRect(pDC, rcBound, c1, c2, nType - 42);
    else if (nType <= 91)
        pProxy->FillTextureRect(pDC, rcBound, TRUE, static_cast<int>(nType) - 62, nullptr);
    else  // 92 on: the presets; a type past them draws as an unknown preset
        pProxy->FillPresetGradientRect(pDC, rcBound, 1, nType - 92 < kPresetFills ? static_cast<int>(nType - 92) : -1,
                                       c1, c2, TRUE, nullptr, &pProxy->GetCustomGradient());
    // As with the hatch, the clip goes before the outline is stroked, so the full pen width shows.
    pDC->RestoreDC(nSaved);
    StrokeWithNullBrush(pDC, outline);
    return FALSE;
}

RECT PointsBound(const POINT* pPoints, int nCount)
{
    RECT rc;
    FOGetPointsBoundRect(rc, pPoints, nCount);
    return rc;
}

// The Bezier curve of the points from the current position at point 0.
void BezierFrom0(CDC* pDC, const POINT* pPoints, int nCount)
{
    // Each curve takes three points after the start, and leftover points are dropped. Nine points
    // give (9 - 1) / 3 * 3 = 6, two curves, with the last two points unused; fewer than four
    // points give no curve.
    const int nCurve = (nCount - 1) / 3 * 3;
    if (nCurve > 0)
        pDC->PolyBezierTo(pPoints + 1, nCurve);
}

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

BOOL StrokeAndFill(CDC* pDC, const std::function<void(CDC*)>& addPath)
{
    const BOOL bBegun = pDC->BeginPath();
    addPath(pDC);
    // The path bracket is ended whatever BeginPath returned, and the drawing takes place only when
    // both calls succeeded.
    const BOOL bEnded = pDC->EndPath();
    return bBegun && bEnded && pDC->StrokeAndFillPath();
}

}  // namespace

void CFOPVisualProxy::FillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1,
                                       COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    // The closing line is added only when the last point differs from the first, so a curve that
    // already ends at its start gets no extra line of zero length.
    const bool bCloseLine = !SamePoint(pPoints[0], pPoints[nCount - 1]);
    auto draw = [=](CDC* dc) {
        dc->MoveTo(pPoints[0]);
        BezierFrom0(dc, pPoints, nCount);
        if (bCloseLine)
            dc->LineTo(pPoints[0]);
    };
    // One callback serves all three uses: inside a path bracket its calls record the outline, and
    // outside one they draw directly with the pen.
    Outline outline{draw, draw, [=](CDC* dc) { return StrokeAndFill(dc, draw); }};
    Dispatch(this, pDC, PointsBound(pPoints, nCount), crColor1, crColor2, nFillType, pBrush, true, outline);
}

void CFOPVisualProxy::FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                  UINT nFillType, CBrush* pBrush)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    // The path stops at the last point; for a triangle it holds two sides, and ClipToOutline adds
    // the third by closing the figure. Polygon, used for the other two callbacks, closes by
    // itself.
    Outline outline{[=](CDC* dc) {
                        dc->MoveTo(pPoints[0]);
                        dc->PolylineTo(pPoints + 1, nCount - 1);
                    },
                    [=](CDC* dc) { dc->Polygon(pPoints, nCount); },
                    [=](CDC* dc) { return dc->Polygon(pPoints, nCount); }};
    Dispatch(this, pDC, PointsBound(pPoints, nCount), crColor1, crColor2, nFillType, pBrush, true, outline);
}

void CFOPVisualProxy::FillPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons,
                                      const RECT& rcBound, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                      CBrush* pBrush)
{
    if (!pDC || !pPoints || !pCounts || nPolygons <= 0)
        return;
    auto addPath = [=](CDC* dc) {
        // The polygons lie one after another in a single array, and p moves to the start of each.
        // Counts of 4, 0 and 3 start at points 0, 4 and 4; an empty or negative count adds no
        // figure and does not move p.
        const POINT* p = pPoints;
        for (int i = 0; i < nPolygons; ++i) {
            if (pCounts[i] > 0) {
                dc->MoveTo(p[0]);
                dc->PolylineTo(p + 1, pCounts[i] - 1);
                // Closed per polygon, because the close in ClipToOutline would reach only the last
                // figure.
                dc->CloseFigure();
            }
            p += std::max(pCounts[i], 0);
        }
    };
    Outline outline{addPath, [=](CDC* dc) { dc->PolyPolygon(pPoints, pCounts, nPolygons); },
                    [=](CDC* dc) { return dc->PolyPolygon(pPoints, pCounts, nPolygons); }};
    // The caller's rectangle is passed on as it is, so it decides the extent of gradients and
    // textures; the points are not measured here.
    Dispatch(this, pDC, rcBound, crColor1, crColor2, nFillType, pBrush, true, outline);
}

void CFOPVisualProxy::FillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1,
                                     COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    // The outline is closed with CloseFigure instead of a line back to the start. That joins the
    // ends like any other corner, but it works only while a path is open.
    auto addPath = [=](CDC* dc) {
        dc->MoveTo(pPoints[0]);
        BezierFrom0(dc, pPoints, nCount);
        dc->CloseFigure();
    };
    Outline outline{addPath,
                    [=](CDC* dc) {
                        // Because addPath relies on CloseFigure, the stroke needs a path bracket
                        // of its own and cannot draw directly as FillClosedBezier does.
                        dc->BeginPath();
                        addPath(dc);
                        dc->EndPath();
                        dc->StrokePath();
                    },
                    [=](CDC* dc) { return StrokeAndFill(dc, addPath); }};
    Dispatch(this, pDC, PointsBound(pPoints, nCount), crColor1, crColor2, nFillType, pBrush, true, outline);
}

// The count is ignored and the layout is fixed: the caller must supply at least 20 points, as
// indexes up to 19 are read and the bound covers 0 to 19.
void CFOPVisualProxy::FillBezierPie(CDC* pDC, const POINT* pPoints, int, COLORREF crColor1, COLORREF crColor2,
                                    UINT nFillType, CBrush* pBrush)
{
    if (!pDC || !pPoints)
        return;
    auto draw = [=](CDC* dc) {
        dc->MoveTo(pPoints[19]);
        dc->LineTo(pPoints[12]);
        dc->LineTo(pPoints[6]);
        dc->LineTo(pPoints[13]);
        dc->LineTo(pPoints[19]);
        // Seven points are a start and two curves, 13 to 16 and 16 to 19. PolyBezier starts from
        // its own first point, not from the current position left by the lines.
        dc->PolyBezier(pPoints + 13, 7);
    };
    if (crColor1 == crColor2)
        nFillType = 1;
    Outline outline{draw, draw, [=](CDC* dc) { return StrokeAndFill(dc, draw); }};
    Dispatch(this, pDC, PointsBound(pPoints, 20), crColor1, crColor2, nFillType, pBrush, true, outline);
}

void CFOPVisualProxy::FillRoundRect(CDC* pDC, const RECT& rect, const SIZE& szCorner, COLORREF crColor1,
                                    COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    const FOPSimplePolygon polygon(FOPRect(rect), szCorner.cx, szCorner.cy);
    std::vector<POINT> points;
    std::vector<BYTE> flags;
    FOPolygonArrays(polygon, points, flags);
    // Type 1 is forced for equal colours because FillPolyDraw ends in FillPathPoints, which does
    // not make that choice itself.
    FillPolyDraw(pDC, rect, static_cast<int>(points.size()), points.data(), flags.data(), crColor1, crColor2,
                 crColor1 == crColor2 ? 1 : nFillType, pBrush);
}

void CFOPVisualProxy::FillEllipse(CDC* pDC, const RECT& rect, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                  CBrush* pBrush)
{
    // Halved in 64 bits: the sides may lie at the two ends of the stored range.
    const SIZE radii{FOClampToInt((static_cast<long long>(rect.right) - rect.left) / 2),
                     FOClampToInt((static_cast<long long>(rect.bottom) - rect.top) / 2)};
    // Corner radii of half the sides turn the rounded rectangle into an ellipse; a 200 x 100
    // rectangle gets radii 100 and 50.
    const FOPSimplePolygon polygon(FOPRect(rect), radii.cx, radii.cy);
    std::vector<POINT> points;
    std::vector<BYTE> flags;
    FOPolygonArrays(polygon, points, flags);
    FillPolyDraw(pDC, rect, static_cast<int>(points.size()), points.data(), flags.data(), crColor1, crColor2,
                 crColor1 == crColor2 ? 1 : nFillType, pBrush);
}

// Hands the fill type on unchanged, even for equal colours. A caller that wants those filled
// plainly must pass type 1, as DrawPie3Points does.
void CFOPVisualProxy::FillSimplePolygon(CDC* pDC, const RECT& rcBound, const FOPSimplePolygon& polygon,
                                        COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    std::vector<POINT> points;
    std::vector<BYTE> flags;
    FOPolygonArrays(polygon, points, flags);
    FillPolyDraw(pDC, rcBound, static_cast<int>(points.size()), points.data(), flags.data(), crColor1, crColor2,
                 nFillType, pBrush);
}

void CFOPVisualProxy::FillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1,
                                             COLORREF crColor2, UINT nFillType, int dx, int dy, CBrush* pBrush)
{
    // The moved points are kept in a local that outlives the fill, since the outline callbacks
    // point into it.
    std::vector<POINT> moved = FOMovedPoints(pPoints, nCount, dx, dy);
    FillClosedBezier(pDC, moved.data(), nCount, crColor1, crColor2, crColor1 == crColor2 ? 1 : nFillType, pBrush);
}

void CFOPVisualProxy::FillPolygonOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                        UINT nFillType, int dx, int dy, CBrush* pBrush)
{
    std::vector<POINT> moved = FOMovedPoints(pPoints, nCount, dx, dy);
    FillPolygon(pDC, moved.data(), nCount, crColor1, crColor2, nFillType, pBrush);
}

void CFOPVisualProxy::FillPolyPolygonOffset(CDC* pDC, POINT* pPoints, const int* pCounts, int nPolygons,
                                            const RECT& rcBound, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                            int dx, int dy, CBrush* pBrush)
{
    // The number of points to move is the sum of the positive counts, in step with how
    // FillPolyPolygon walks the array. Without counts the total stays 0, and FillPolyPolygon
    // returns at once.
    int nTotal = 0;
    for (int i = 0; pCounts && i < nPolygons; ++i)
        nTotal += std::max(pCounts[i], 0);
    // The bound moves with the points so that a gradient or texture keeps its place relative to
    // the shape. The additions are clamped, so a side near the end of the int range does not wrap
    // round.
    const RECT rc{FOAddClamped(rcBound.left, dx), FOAddClamped(rcBound.top, dy), FOAddClamped(rcBound.right, dx),
                  FOAddClamped(rcBound.bottom, dy)};
    std::vector<POINT> moved = FOMovedPoints(pPoints, nTotal, dx, dy);
    FillPolyPolygon(pDC, moved.data(), pCounts, nPolygons, rc, crColor1, crColor2, nFillType, pBrush);
}

void CFOPVisualProxy::FillBezierAreaOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1,
                                           COLORREF crColor2, UINT nFillType, int dx, int dy, CBrush* pBrush)
{
    std::vector<POINT> moved = FOMovedPoints(pPoints, nCount, dx, dy);
    FillBezierArea(pDC, moved.data(), nCount, crColor1, crColor2, nFillType, pBrush);
}

void CFOPVisualProxy::FillGradientRect(CDC* pDC, RECT rect, COLORREF crColor1, COLORREF crColor2, UINT nKind)
{
    FODrawGradientRect(pDC, rect, crColor1, crColor2, static_cast<int>(nKind), nullptr);
}

// Treats rect as device pixels: the mapping is reset without converting the rectangle, whereas
// FillGradientRect draws in the DC's current mapping. A missing first colour is black and a
// missing second one white.
void CFOPVisualProxy::FillGradientRectEx(CDC* pDC, CRect rect, BOOL bTile, int nKind, const COLORREF* pcrFirst,
                                         const COLORREF* pcrSecond, int nOption, CRgn* pClip, FOPGradient* pGradient)
{
    (void)bTile, (void)nOption, (void)pGradient;
    if (!pDC)
        return;
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    FODrawGradientRect(pDC, rect, pcrFirst ? *pcrFirst : RGB(0, 0, 0), pcrSecond ? *pcrSecond : RGB(255, 255, 255), nKind,
                       pClip);
    // Puts back the mapping mode and both origins along with the rest of the saved state.
    pDC->RestoreDC(nSaved);
}

BOOL CFOPVisualProxy::FillPolyDraw(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints,
                                   const BYTE* pFlags, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                   CBrush* pBrush)
{
    if (!pDC || !pPoints || nCount <= 0)
        return FALSE;
    SmallBuffer<POINT> points(static_cast<std::size_t>(nCount));
    SmallBuffer<BYTE> types(static_cast<std::size_t>(nCount));
    // The single outline is wrapped as a list of one, so that the builder that handles several
    // outlines can be used here too. Missing flags are passed as a null list, not as a list
    // holding a null.
    const POINT* lists[1] = {pPoints};
    const BYTE* flagLists[1] = {pFlags};
    const int n = FOBuildPolyDrawTypes(TRUE, 1, &nCount, lists, pFlags ? flagLists : nullptr, points.data(),
                                       types.data());
    // The count returned by the builder is passed on instead of nCount; when it is 0,
    // FillPathPoints returns FALSE.
    return FillPathPoints(pDC, rcBound, n, points.data(), types.data(), crColor1, crColor2, nFillType, pBrush);
}

BOOL CFOPVisualProxy::FillPathPoints(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints,
                                     const BYTE* pTypes, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                                     CBrush* pBrush)
{
    if (!pDC || !pPoints || !pTypes || nCount <= 0)
        return FALSE;
    auto replay = [=](CDC* dc) { FOPolyDrawEmulation(dc, pPoints, pTypes, nCount); };
    Outline outline{replay, replay, [=](CDC* dc) { return StrokeAndFill(dc, replay); }};
    // Equal colours do not select the plain path here, unlike in FillPolyPolyDraw. FALSE is also
    // returned after a gradient, texture or printed hatch has been drawn, so a caller cannot read
    // it as a failure.
    return Dispatch(this, pDC, rcBound, crColor1, crColor2, nFillType, pBrush, false, outline);
}

BOOL CFOPVisualProxy::FillPolyPolyDraw(CDC* pDC, const RECT& rcBound, int nPolygons, const int* pCounts,
                                       const POINT* const* ppPoints, const BYTE* const* ppFlags, COLORREF crColor1,
                                       COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (!pDC || !pCounts || !ppPoints || nPolygons <= 0)
        return FALSE;
    // Negative counts are taken as 0, and when no points remain the method leaves before any
    // buffer is made.
    std::size_t nTotal = 0;
    for (int i = 0; i < nPolygons; ++i)
        nTotal += static_cast<std::size_t>(std::max(pCounts[i], 0));
    if (nTotal == 0)
        return FALSE;
    SmallBuffer<POINT> points(nTotal);
    SmallBuffer<BYTE> types(nTotal);
    const int n = FOBuildPolyDrawTypes(TRUE, nPolygons, pCounts, ppPoints, ppFlags, points.data(), types.data());
    // Plain pointers are taken so that the callback copies two addresses and not the buffers. The
    // buffers stay alive until Dispatch has returned.
    const POINT* pts = points.data();
    const BYTE* tps = types.data();
    auto replay = [=](CDC* dc) { FOPolyDrawEmulation(dc, pts, tps, n); };
    Outline outline{replay, replay, [=](CDC* dc) { return StrokeAndFill(dc, replay); }};
    return Dispatch(this, pDC, rcBound, crColor1, crColor2, nFillType, pBrush, true, outline);
}

BOOL CFOPVisualProxy::FillCompositePolygon(CDC* pDC, const RECT& rcBound, int nParts,
                                           const FOPSimpleCompositePolygon& polygon, COLORREF crColor1,
                                           COLORREF crColor2, UINT nFillType, CBrush* pBrush)
{
    if (!pDC)
        return FALSE;
    // Settled before the branches because a single part with curves goes through FillPolyDraw,
    // which would not treat equal colours as plain.
    if (crColor1 == crColor2)
        nFillType = 1;
    std::vector<std::vector<POINT>> points;
    std::vector<std::vector<BYTE>> flags;
    const bool bAnyFlags = FOCollectPolygonParts(polygon, nParts, points, flags);
    if (points.empty())
        return FALSE;
    // A single part without curves goes to FillPolygon, which in the base class measures its own
    // bound and does not use rcBound; a part with curves is filled over rcBound.
    if (points.size() == 1) {
        if (FOHasCurveFlags(flags[0]))
            FillPolyDraw(pDC, rcBound, static_cast<int>(points[0].size()), points[0].data(), flags[0].data(), crColor1,
                         crColor2, nFillType, pBrush);
        else
            FillPolygon(pDC, points[0].data(), static_cast<int>(points[0].size()), crColor1, crColor2, nFillType,
                        pBrush);
        // TRUE means that there was something to fill; the result of the fill itself is not passed
        // on.
        return TRUE;
    }
    // Several parts go through one typed path, with or without curves.
    SmallBuffer<int> counts(points.size());
    // These lists borrow the storage of points and flags, so those vectors must not change until
    // the fill below is done.
    SmallBuffer<const POINT*> lists(points.size());
    SmallBuffer<const BYTE*> flagLists(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        counts[i] = static_cast<int>(points[i].size());
        lists[i] = points[i].data();
        flagLists[i] = flags[i].data();
    }
    FillPolyPolyDraw(pDC, rcBound, static_cast<int>(points.size()), counts.data(), lists.data(),
                     bAnyFlags ? flagLists.data() : nullptr, crColor1, crColor2, nFillType, pBrush);
    return TRUE;
}

void CFOPVisualProxy::FillTextureRect(CDC* pDC, RECT rect, BOOL bTile, int nTexture, CRgn* pClip)
{
    if (!pDC)
        return;
    // On screen the texture is laid out in device pixels, so its size does not follow the zoom;
    // when printing, the logical coordinates are kept.
    const bool bDevice = !pDC->IsPrinting();
    const int nSaved = pDC->SaveDC();
    if (bDevice) {
        // The rectangle is converted while the old mapping is still set; after the calls below the
        // conversion would use the new one.
        pDC->GetAttribDC()->LPtoDP(&rect);
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
    }
    // Selecting a region replaces the present clip. Dispatch passes null here, which keeps its
    // outline clip in force.
    if (pClip)
        pDC->SelectClipRgn(pClip);
    // Must come before DrawTextureBitmap, which reads the shared bitmaps without loading them.
    FOGetGlobalResources().LoadResources();
    DrawTextureBitmap(pDC, rect.left, rect.top, rect.right, rect.bottom, bTile, nTexture);
    pDC->RestoreDC(nSaved);
}

// Returns TRUE on every path, also when the index is out of range or the bitmap is missing and
// nothing is drawn. The rectangle is taken in the DC's current mapping.
BOOL CFOPVisualProxy::DrawTextureBitmap(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, BOOL bTile,
                                        int nTexture)
{
    auto& bitmaps = FOGetGlobalResources().m_bitmaps;
    if (!pDC || nTexture < 0 || nTexture >= static_cast<int>(bitmaps.size()) || !bitmaps[nTexture])
        return TRUE;
    CBitmap* pBitmap = bitmaps[static_cast<std::size_t>(nTexture)].get();
    BITMAP bm{};
    if (!pBitmap->GetObject(sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return TRUE;
    const int W = bm.bmWidth, H = bm.bmHeight;
    const int w = nRight - nLeft, h = nBottom - nTop;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    const bool bPrinting = pDC->IsPrinting();
    // Copies the whole bitmap into the given box: with a halftone stretch when printing, otherwise
    // from the memory DC.
    auto copy = [&](int x, int y, int cx, int cy) {
        if (bPrinting) {
            pDC->SetStretchBltMode(HALFTONE);
            FODrawBitmapStretched(pDC, pBitmap, 24, x, y, cx, cy);
        } else {
            pDC->StretchBlt(x, y, cx, cy, &memDC, 0, 0, W, H, SRCCOPY);
        }
    };
    if (bTile) {
        // Only the tiles that meet the clip box are copied.
        RECT clip{nLeft, nTop, nRight, nBottom};
        RECT box;
        if (pDC->GetClipBox(&box) != NULLREGION && box.right > box.left) {
            clip.left = std::max(clip.left, box.left);
            clip.top = std::max(clip.top, box.top);
            clip.right = std::min(clip.right, box.right);
            clip.bottom = std::min(clip.bottom, box.bottom);
        }
        // Skips the rows and columns that lie wholly before the clip. With nTop 0, a clip top of
        // 250 and H 64, firstRow is 3, so drawing starts at 192 with the tile that covers 192 to
        // 255.
        const long long firstRow = clip.top > nTop ? (static_cast<long long>(clip.top) - nTop) / H : 0;
        const long long firstCol = clip.left > nLeft ? (static_cast<long long>(clip.left) - nLeft) / W : 0;
        // The offsets are 64-bit so that stepping past the end of a large rectangle cannot
        // overflow. Tiles keep their full size at the right and bottom: a width of 100 with
        // 64-pixel tiles draws at 0 and 64 and reaches 128, and it is the DC's clip that cuts the
        // rest.
        for (long long yOff = firstRow * H; yOff < h && nTop + yOff < clip.bottom; yOff += H)
            for (long long xOff = firstCol * W; xOff < w && nLeft + xOff < clip.right; xOff += W)
                copy(static_cast<int>(nLeft + xOff), static_cast<int>(nTop + yOff), W, H);
    } else {
        copy(nLeft, nTop, w, h);
    }
    // The bitmap belongs to the shared resources and can be selected into only one DC at a time,
    // so it is released before memDC goes.
    memDC.SelectObject(pOld);
    return TRUE;
}

void CFOPVisualProxy::FillPresetGradientRect(CDC* pDC, RECT rect, int, int nPreset, const COLORREF& crColor1,
                                             const COLORREF& crColor2, const BOOL& bDevice, CRgn* pClip,
                                             FOPGradient* pGradient)
{
    if (!pDC)
        return;
    struct Preset {
        LONG style;
        SHORT angle, border, cx, cy;
    };
    // Indexed by the preset number. Rows 0 and 18 only hold their places, since the test below
    // sends those two numbers elsewhere. Fill type 97 arrives as preset 5 and uses style 4, angle
    // 1200, border 40 and offsets 50, 50.
    static const Preset kPresets[20] = {
        {0, 0, 0, 0, 0},       {0, 600, 0, 0, 0},     {1, 300, 10, 0, 0},    {2, 0, 0, 32, 32},
        {3, 900, 30, 50, 50},  {4, 1200, 40, 50, 50}, {5, 1900, 50, 50, 50}, {0, 450, 0, 0, 0},
        {2, 0, 30, 35, 35},    {5, 450, 5, 50, 50},   {4, 2700, 0, 50, 50},  {2, 1900, 60, 50, 50},
        {3, 0, 0, 50, 50},     {0, 450, 20, 0, 0},    {3, 1900, 40, 60, 60}, {5, 1100, 40, 50, 50},
        {4, 1100, 40, 50, 50}, {2, 450, 20, 10, 10},  {0, 0, 0, 0, 0},       {2, 0, 0, 50, 50}};
    int nSaved = 0;
    // bDevice decides whether the DC's state is saved, its mapping reset and pClip applied. When
    // it is FALSE, pClip has no effect and rect is used in the present mapping.
    if (bDevice) {
        nSaved = pDC->SaveDC();
        if (!pDC->IsPrinting()) {
            // Converted before the mapping is reset, for the same reason as in FillTextureRect; a
            // printer keeps its logical coordinates.
            pDC->GetAttribDC()->LPtoDP(&rect);
            pDC->SetMapMode(MM_TEXT);
            pDC->SetWindowOrg(0, 0);
            pDC->SetViewportOrg(0, 0);
        }
        if (pClip)
            pDC->SelectClipRgn(pClip);
    }
    // Draws the rectangle's two diagonals with the DC's pen, as the picture for a number without a
    // gradient.
    auto cross = [&] {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
    };
    if ((nPreset >= 1 && nPreset <= 17) || nPreset == 19) {
        const Preset& p = kPresets[nPreset];
        // A new gradient is built for each call from the table row. The colours come from the
        // caller, both at full intensity.
        FOPGradient g(p.style);
        g.SetAngle(p.angle);
        g.SetBorder(p.border);
        g.SetOffsetX(p.cx);
        g.SetOffsetY(p.cy);
        g.SetStartColor(crColor1);
        g.SetEndColor(crColor2);
        g.SetStartIntensity(100);
        g.SetEndIntensity(100);
        g.SetStepCount(255);
        FODrawGradientObject(pDC, &rect, g);
    } else if (nPreset == 18 && pGradient) {
        // Preset 18, fill type 110, writes into the caller's gradient: its colours, intensities
        // and step count are overwritten and stay so after the call, while style, angle, border
        // and offsets are left as they were. Dispatch passes the proxy's own custom gradient here.
        pGradient->SetStartColor(crColor1);
        pGradient->SetEndColor(crColor2);
        pGradient->SetStartIntensity(100);
        pGradient->SetEndIntensity(100);
        pGradient->SetStepCount(255);
        FODrawGradientObject(pDC, &rect, *pGradient);
    } else {
        // Reached by preset 0, by -1 and other numbers outside the table, and by preset 18 without
        // a gradient.
        if (nPreset != 18)
            FOGetGlobalResources().LoadResources();
        cross();
    }
    // Without bDevice nothing was saved, so there is no state to go back to.
    if (bDevice)
        pDC->RestoreDC(nSaved);
}
