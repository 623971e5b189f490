/*
 * Paints a band's backdrop in layers: shadow and white sheet, background fill, the band's own
 * shapes, then the form's frame and title bar, the grid and the margin lines. Draw runs DrawPage
 * between PrepareDC and RestoreDC, which must pair up because the saved DC state is kept in
 * m_nSavedDC. DrawPage works out the rectangles and hands them to DrawBackground, DrawGrid and
 * DrawPageLines, which cut them to what GetVisibleArea leaves. Two separate states steer the
 * result: whether the DC prints, and the global flag behind IsKitPrinting.
 */
#include "page/fobandshape.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "gradient/fogradient.h"
#include "proxy/visualproxy.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "geometry/founits.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <cmath>
#include <cstdlib>

namespace {

BOOL BandMeets(const CRect& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An overlap without width or height comes back as 0,0,0,0, so callers can test IsRectEmpty and
// never see crossed edges. Two rectangles that lie apart, such as 0..10 and 20..30, would
// otherwise give left 20 and right 10.
CRect Intersect(const CRect& a, const RECT& b)
{
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.left >= r.right || r.top >= r.bottom)
        r.SetRectEmpty();
    return r;
}

}  // namespace

// The kit's printing flag is the global resources' render-to-bitmap flag.
void CFOBandShape::SetKitPrinting(BOOL bOn) { FOGetGlobalResources().m_bRenderToBitmap = bOn; }

// The flag is global, so it holds for all bands at once. It is independent of the DC's own
// IsPrinting, and the drawing code tests the two separately.
BOOL CFOBandShape::IsKitPrinting() { return FOGetGlobalResources().m_bRenderToBitmap; }

// DrawGrid calls this last, once the DC's former pen is back, and not at all when it skipped the
// grid.
void CFOBandShape::OnGridDrawn(CDC*, const CRect&) {}

// Narrows rect in place to the part of the extent that is to be drawn. On a printing DC the
// rectangle passed in is ignored and the whole extent comes back, so a caller that needs the
// update area must intersect again. Without a model rect stays as it was.
void CFOBandShape::GetVisibleArea(CRect& rect, CDC* pDC, BOOL bSheet)
{
    if (!m_pModel)
        return;
    const BOOL bPrinting = pDC && pDC->IsPrinting();
    CRect p = m_pModel->GetExtentRect();
    // Only a single page shown in page layout on screen counts as a sheet larger than its extent;
    // with more pages the offsets are left out.
    if (bSheet && !m_pModel->GetLayoutOptionA() && !bPrinting && m_pModel->GetPageLayoutMode() &&
        m_pModel->GetPagesAcross() == 1 && m_pModel->GetPagesDown() == 1) {
        const FOPRect& o = m_pModel->GetPrintOffsets();
        // FOP_RECT_EMPTY in right or bottom marks the offsets as unset. Otherwise they push the
        // edges outward: an extent of 0..100 with left 10 and right 20 becomes -10..120.
        if (o.right != FOP_RECT_EMPTY && o.bottom != FOP_RECT_EMPTY)
            p.InflateRect(o.left, o.top, o.right, o.bottom);
    }
    CRect r;
    if (bPrinting) {
        r = p;
    } else {
        r = Intersect(rect, p);
        const FOPRect& v = m_pModel->GetCollectRect();
        const bool bViewSet = v.right != FOP_RECT_EMPTY && v.bottom != FOP_RECT_EMPTY;
        // The collect rectangle cuts the area only when it is set and overlaps it. If it lies
        // elsewhere the area stays uncut instead of becoming empty.
        if (!IsKitPrinting() && !r.IsRectEmpty() && bViewSet && BandMeets(r, v))
            r = Intersect(r, v);
    }
    r.NormalizeRect();
    rect = r;
}

// Returns 1 when the grid was handled and 0 when it was skipped. rcOrigin does two jobs: its top
// left corner is the point the grid is counted from, and its edges bound the drawing.
int CFOBandShape::DrawGrid(CDC* pDC, const CRect& rcOrigin, const CRect& rcUpdate)
{
    if (IsKitPrinting() || !pDC || !m_pModel)
        return 0;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    if (!pForm)
        return 0;
    CRect v = rcUpdate;
    GetVisibleArea(v, pDC, FALSE);
    // A form's grid stays inside its grid rectangle: below the title bar, within the edges.
    v = Intersect(v, rcOrigin);
    if (v.IsRectEmpty())
        return 0;
    const int nUnit = m_pModel->GetMeasureUnitValue();
    double sx = pForm->m_dGridX, sy = pForm->m_dGridY;
    m_pModel->UnitToLogical(nUnit, sx, 0);
    m_pModel->UnitToLogical(nUnit, sy, 1);
    CSize dev(FORound(sx), FORound(sy));
    pDC->LPtoDP(&dev);
    const int dx = std::abs(dev.cx), dy = std::abs(dev.cy);
    // The limits apply to the spacing in device units, so a grid that is too dense or too wide at
    // the current scale is left out. The abs above hides the sign, so sx and sy are tested on
    // their own: a step of zero or less would never end the loops below.
    if (dx < 6 || dx > 520 || dy < 6 || dy > 520 || sx <= 0.0 || sy <= 0.0)
        return 0;

    // Every grid point that rounds into the area, as a drawing of a larger area places it.
    const double x0 = std::ceil((v.left - 0.5 - rcOrigin.left) / sx) * sx + rcOrigin.left;
    // Half a unit is taken off so that a point just before the edge is kept when it rounds onto
    // it. With origin 0, step 2.6 and v.top 8, ceil(7.5 / 2.6) is 3 and gives 7.8, which rounds to
    // 8; without the half the first point would be 10.4.
    const double y0 = std::ceil((v.top - 0.5 - rcOrigin.top) / sy) * sy + rcOrigin.top;
    // Right and bottom are exclusive: with v.right 100 the loop stops below 99.5, so the last
    // column rounds to 99 at most.
    const double x1 = v.right - 0.5, y1 = v.bottom - 0.5;
    CPen* pGridPen = pForm->GetGridPen(pDC);
    CPen* pOld = pGridPen ? pDC->SelectObject(pGridPen) : nullptr;
    const COLORREF crGrid = pForm->m_crGridColor;
    // Type 0 draws small crosses, 1 single pixels, 2 plain lines and 3 lines with emphasis. Any
    // other type draws nothing, yet still reaches OnGridDrawn and returns 1.
    switch (pForm->m_nGridLineType) {
    case 0:
    case 1:
        for (double y = y0; y < y1; y += sy)
            for (double x = x0; x < x1; x += sx) {
                const int ix = FORound(x), iy = FORound(y);
                if (pForm->m_nGridLineType == 1) {
                    pDC->SetPixel(ix, iy, crGrid);
                } else {
                    // LineTo leaves out its end point, so each arm covers -3 to +2 around the grid
                    // point.
                    pDC->MoveTo(ix - 3, iy);
                    pDC->LineTo(ix + 3, iy);
                    pDC->MoveTo(ix, iy - 3);
                    pDC->LineTo(ix, iy + 3);
                }
            }
        break;
    case 2:
    case 3: {
        const bool bEmphasis = pForm->m_nGridLineType == 3;
        CPen pen8(PS_SOLID, 0, 0xC0C0C0), pen4(PS_SOLID, 0, 0xDFDFDF);
        // Chooses the pen by the line's number counted from the origin, not from the first line
        // drawn, so a partial repaint gives a line the same pen as a full one. With origin 0 and
        // step 10 the line at 80 has k = 8 and takes pen8, the one at 40 has k = 4 and takes pen4.
        // For type 2 it leaves the pen alone.
        auto pick = [&](double c, double origin, double step) {
            if (!bEmphasis)
                return;
            const long k = static_cast<long>((c - origin) / step);
            if (k % 8 == 0)
                pDC->SelectObject(&pen8);
            else if (k % 4 == 0)
                pDC->SelectObject(&pen4);
            else if (pGridPen)
                pDC->SelectObject(pGridPen);
        };
        for (double x = x0; x < x1; x += sx) {
            pick(x, rcOrigin.left, sx);
            pDC->MoveTo(FORound(x), v.top);
            pDC->LineTo(FORound(x), v.bottom);
        }
        for (double y = y0; y < y1; y += sy) {
            pick(y, rcOrigin.top, sy);
            pDC->MoveTo(v.left, FORound(y));
            pDC->LineTo(v.right, FORound(y));
        }
        if (pGridPen)
            pDC->SelectObject(pGridPen);
        break;
    }
    default:
        break;
    }
    if (pOld)
        pDC->SelectObject(pOld);
    OnGridDrawn(pDC, rcUpdate);
    return 1;
}

// Draws blue dotted guide lines, on screen and in design mode only. A form gets the single
// rectangle rcMargin; otherwise rcMargin is not used and the lines come from the extent and the
// page size.
int CFOBandShape::DrawPageLines(CDC* pDC, const CRect& rcMargin, const CRect& rcUpdate)
{
    if (!pDC || !m_pModel || pDC->IsPrinting())
        return 0;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    if (!pForm || !pForm->m_bDesignMode)
        return 0;
    CPen pen(PS_DOT, 0, 0xFF0000);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The null brush keeps Rectangle from filling over what was drawn before.
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    if (m_pModel->GetLayoutOptionA()) {
        pDC->Rectangle(&rcMargin);
    } else {
        const BOOL bLayout = m_pModel->GetPageLayoutMode() != 0;
        // Lines between pages are shown outside page layout. In page layout they need more than
        // one page and the consent of ShowsDivisionsInPageLayout.
        const BOOL bDivisions =
            !(bLayout && ((m_pModel->GetPagesAcross() == 1 && m_pModel->GetPagesDown() == 1) ||
                          !ShowsDivisionsInPageLayout()));
        CRect v = rcUpdate;
        GetVisibleArea(v, pDC, FALSE);
        const CRect page = m_pModel->GetPageRect();
        const LONG w = page.Width(), h = page.Height();
        // A page without width or height is refused here, since w and h are divisors and loop
        // steps below.
        if (!v.IsRectEmpty() && w > 0 && h > 0) {
            int hx = 1, hy = 1;
            // With divisions the border lines lie half a grid step inside the extent, so a step of
            // 20 logical units puts them 10 in; without divisions they lie 1 in.
            if (bDivisions) {
                const int nUnit = m_pModel->GetMeasureUnitValue();
                double sx = pForm->m_dGridX, sy = pForm->m_dGridY;
                m_pModel->UnitToLogical(nUnit, sx, 0);
                m_pModel->UnitToLogical(nUnit, sy, 1);
                hx = FORound(sx / 2);
                hy = FORound(sy / 2);
            }
            const CRect c = m_pModel->GetExtentRect();
            // PrepareDC sets the mode to OPAQUE, which would fill the gaps of the dotted pen with
            // the background colour.
            const int nOldBk = pDC->SetBkMode(TRANSPARENT);
            if (v.left < c.left + hx) {
                pDC->MoveTo(c.left + hx, v.top);
                pDC->LineTo(c.left + hx, v.bottom);
            }
            if (bDivisions) {
                long x = c.left + w;
                // Jumps to the first division beyond the left edge instead of stepping through the
                // pages before it. With c.left 0, w 100 and v.left 250, x starts at 100 and gains
                // (150 / 100 + 1) * 100 = 200, which gives 300. The rows below work the same way.
                if (x <= v.left)
                    x += ((v.left - x) / w + 1) * w;
                for (; x <= v.right; x += w) {
                    pDC->MoveTo(x, v.top);
                    pDC->LineTo(x, v.bottom);
                }
            }
            if (c.right - hx < v.right) {
                pDC->MoveTo(c.right - hx, v.top);
                pDC->LineTo(c.right - hx, v.bottom);
            }
            if (v.top < c.top + hy) {
                pDC->MoveTo(v.left, c.top + hy);
                pDC->LineTo(v.right, c.top + hy);
            }
            if (bDivisions) {
                long y = c.top + h;
                if (y <= v.top)
                    y += ((v.top - y) / h + 1) * h;
                for (; y <= v.bottom; y += h) {
                    pDC->MoveTo(v.left, y);
                    pDC->LineTo(v.right, y);
                }
            }
            if (c.bottom - hy < v.bottom) {
                pDC->MoveTo(c.left, c.bottom - hy);
                pDC->LineTo(c.right, c.bottom - hy);
            }
            pDC->SetBkMode(nOldBk);
        }
    }
    // The local pen must be out of the DC before it is destroyed at the end of the method.
    pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    return 1;
}

namespace {

// The platform's application-workspace colour.
constexpr COLORREF kWorkspace = RGB(0xAB, 0xAB, 0xAB);
constexpr COLORREF kInactiveCaption = RGB(0xBF, 0xCD, 0xDB);
constexpr COLORREF kButtonFace = RGB(0xF0, 0xF0, 0xF0);

// The form's icon, 16 x 16 at the point: a small window with a dark frame, a blue caption
// strip and a white body.
void DrawFormIcon(CDC* pDC, const CPoint& pt)
{
    // The later fills leave one pixel of this dark square visible all round: the caption covers
    // rows 1 to 4 and the body rows 5 to 14.
    pDC->FillSolidRect(pt.x, pt.y, 16, 16, RGB(0x40, 0x40, 0x40));
    pDC->FillSolidRect(pt.x + 1, pt.y + 1, 14, 4, RGB(0x1E, 0x5A, 0xB4));
    pDC->FillSolidRect(pt.x + 1, pt.y + 5, 14, 10, RGB(0xFF, 0xFF, 0xFF));
}

}  // namespace

// Saves the DC and selects the font, brush, colours and pen that the drawing after it relies on.
// The state is saved before the form is looked up, so RestoreDC has something to restore even
// without form properties. There is a single slot for the saved state, so calls must not be
// nested.
void CFOBackShape::PrepareDC(CDC* pDC)
{
    if (!pDC)
        return;
    m_nSavedDC = pDC->SaveDC();
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (!pForm)
        return;
    pDC->SetBkMode(OPAQUE);
    if (m_pModel->GetStoredSetting2())
        if (CFont* pFont = pForm->GetFont(pDC))
            pDC->SelectObject(pFont);
    if (CBrush* pBrush = pForm->GetBackBrush(pDC))
        pDC->SelectObject(pBrush);
    // In OPAQUE mode the gaps of a hatched brush take this background colour.
    pDC->SetBkColor(pForm->m_crBackColor);
    pDC->SetTextColor(pForm->m_crPatternColor);
    if (m_pModel->GetLayoutOptionA() || pDC->IsPrinting() || !m_pModel->GetDisplayOptionA()) {
        // When printing, the null pen also keeps the outline of a printed hatch, drawn with the
        // current pen in DrawBackground, from showing.
        pDC->SelectStockObject(NULL_PEN);
    } else {
        // The pen is static because it stays selected after this method returns; a local one would
        // be destroyed while still in the DC.
        static CPen workspace(PS_SOLID, 0, kWorkspace);  // drawing runs on the UI thread only
        pDC->SelectObject(&workspace);
    }
}

// Without a remembered number, -1 asks for the state saved last. The slot is cleared so that no
// number is used twice.
void CFOBackShape::RestoreDC(CDC* pDC)
{
    if (pDC)
        pDC->RestoreDC(m_nSavedDC ? m_nSavedDC : -1);
    m_nSavedDC = 0;
}

// Each of the three steps checks the DC itself, so a null DC draws nothing.
void CFOBackShape::Draw(CDC* pDC, const CRect& rcUpdate)
{
    PrepareDC(pDC);
    DrawPage(pDC, rcUpdate);
    RestoreDC(pDC);
}

// Tells whether a plain opaque fill will cover the whole update rectangle. Only brush types 0 to 2
// qualify, and the rectangle must not be empty or reach outside the extent.
BOOL CFOBackShape::FillsWholeOutputBitmap(const CRect& rcUpdate) const
{
    // As DrawBackground on a DC that does not print while the kit prints: white without a
    // brush, else the solid brush, over the update rectangle inside the extent.
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (!pForm || pForm->m_nBrushType < 0 || pForm->m_nBrushType > 2)
        return FALSE;
    CRect r = rcUpdate;
    r.NormalizeRect();
    CRect extent = m_pModel->GetExtentRect();
    extent.NormalizeRect();
    // Equality with the intersection means containment: 10..50 inside 0..100 stays 10..50, while
    // 10..150 is cut to 10..100 and fails.
    return !r.IsRectEmpty() && Intersect(r, extent) == r;
}

// Works from back to front: shadow, white sheet, background fill, then the shapes between the two
// hooks. The fill type m_nBrushType decides which of the fill paths is taken.
void CFOBackShape::DrawBackground(CDC* pDC, const CRect& rcUpdate)
{
    if (!pDC || !m_pModel)
        return;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    const BOOL bPrinting = pDC->IsPrinting();
    const CRect c = m_pModel->GetExtentRect();
    auto strips = [&](const CRect& s, BOOL bSheet) {
        CBrush shadow;
        shadow.CreateSolidBrush(kWorkspace);
        // Two strips form the shadow, reaching 6 units beyond the sheet and 2 units under it. For
        // a sheet of 0..100 the right one spans x 98..106 and y 6..106, the lower one x 6..106 and
        // y 98..106.
        const CRect parts[2] = {CRect(s.right - 2, s.top + 6, s.right + 6, s.bottom + 6),
                                CRect(s.left + 6, s.bottom - 2, s.right + 6, s.bottom + 6)};
        for (const CRect& part : parts) {
            CRect r = Intersect(part, rcUpdate);
            if (!r.IsRectEmpty())
                pDC->FillRect(&r, &shadow);
        }
        (void)bSheet;
    };
    // What the sheet made white already (the plain background need not fill it again).
    CRect rcWhite;
    if (!bPrinting && !m_pModel->GetLayoutOptionA()) {
        const BOOL bShadow = m_pModel->GetDisplayOptionA() && !IsKitPrinting();
        if (m_pModel->GetPageLayoutMode()) {
            CRect s = c;
            const FOPRect& o = m_pModel->GetPrintOffsets();
            if (o.right != FOP_RECT_EMPTY && o.bottom != FOP_RECT_EMPTY)
                s.InflateRect(o.left, o.top, o.right, o.bottom);
            if (bShadow)
                strips(s, TRUE);
            CRect sheet = s;
            // For a single page this keeps the print offsets added above; with several pages it
            // cuts the sheet back to the extent.
            GetVisibleArea(sheet, pDC, TRUE);
            sheet = Intersect(sheet, rcUpdate);
            if (!sheet.IsRectEmpty()) {
                CBrush white;
                white.CreateSolidBrush(RGB(255, 255, 255));
                pDC->FillRect(&sheet, &white);
                rcWhite = sheet;
            }
        } else if (bShadow) {
            strips(c, FALSE);
        }
    }
    // Types below 42 are plain or brush fills, 42 and up gradients and textures. Without form
    // properties the type counts as 1, and since that branch needs pForm, nothing is filled.
    const int t = pForm ? pForm->m_nBrushType : 1;
    if (t < 42) {
        CRect a = rcUpdate;
        GetVisibleArea(a, pDC, FALSE);
        // This leaves the whole method, so the shapes and both hooks are skipped as well when no
        // part of the extent is visible.
        if (a.IsRectEmpty())
            return;
        if (t == 0) {
            // Type 0 is plain white. It is left out in print, and on screen where the sheet has
            // already whitened all of a.
            if (!bPrinting && !(!rcWhite.IsRectEmpty() && Intersect(a, rcWhite) == a)) {
                CBrush white;
                white.CreateSolidBrush(RGB(255, 255, 255));
                pDC->FillRect(&a, &white);
            }
        } else if (pForm) {
            // On a printing DC GetVisibleArea returned the whole extent, so the area is cut to the
            // update rectangle again.
            a = Intersect(a, rcUpdate);
            CBrush* pBrush = pForm->GetBackBrush(pDC);
            CFOPVisualProxy* pProxy = bPrinting && t >= 3 ? FOGetVisualProxy() : nullptr;
            if (pBrush && !a.IsRectEmpty() && pProxy) {
                // A printed hatch goes through a bitmap of one pixel per logical unit, then the
                // outline is drawn with the current pen: the kit's own hatch printing.
                const POINT corners[4] = {{a.left, a.top}, {a.right, a.top}, {a.right, a.bottom}, {a.left, a.bottom}};
                // The qualified name calls the base class's FillPolygon directly, so an override
                // in a derived proxy is not used here.
                pProxy->CFOPVisualProxy::FillPolygon(pDC, corners, 4, pForm->m_crBackColor, pForm->m_crPatternColor,
                                                     static_cast<UINT>(t), pBrush);
            } else if (pBrush && !a.IsRectEmpty()) {
                pDC->FillRect(&a, pBrush);
            }
        }
    } else if (pForm) {
        // Gradients, textures and preset gradients fill the whole extent, clipped to it.
        const int nSaved = pDC->SaveDC();
        // The fill is laid out over the whole extent and not over the update rectangle, so that a
        // partial repaint lines up with what is already on screen. RestoreDC removes the clip
        // again.
        pDC->IntersectClipRect(&c);
        const COLORREF cr1 = pForm->m_crBackColor, cr2 = pForm->m_crPatternColor;
        // Each range is turned into an index from 0: type 45 is gradient 3, type 70 texture 8 and
        // type 95 preset gradient 3.
        if (t <= 61) {
            FODrawGradientRect(pDC, c, cr1, cr2, t - 42, nullptr);
        } else if (CFOPVisualProxy* pProxy = FOGetVisualProxy()) {
            if (t <= 91)
                pProxy->FillTextureRect(pDC, c, TRUE, t - 62, nullptr);
            else
                pProxy->FillPresetGradientRect(pDC, c, 1, t - 92, cr1, cr2, TRUE, nullptr, nullptr);
        }
        pDC->RestoreDC(nSaved);
    }
    OnDrawBeforeShapes(pDC);
    for (int i = 0; i < GetShapeCount(); ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        CRect r = pShape->GetNormalRect();
        // The rectangles are set before the tests below, so shapes that end up not being drawn get
        // them too.
        pShape->SetExtraRect(r);
        pShape->SetDrawingRect(rcUpdate);
        if (!pShape->GetModel())
            pShape->SetModel(m_pModel);
        // The margin widens the rectangle for the visibility test, so a shape that draws a little
        // outside its own rectangle is still repainted.
        const int m = pShape->GetExtraMargin();
        r.InflateRect(m, m);
        if (r.left > rcUpdate.right || rcUpdate.left > r.right || r.top > rcUpdate.bottom ||
            rcUpdate.top > r.bottom)
            continue;
        // In print only print-protected shapes are left out. On screen a shape is drawn only if
        // IsNewShape holds, unless the kit prints, in which case all are drawn.
        if (bPrinting ? pShape->IsPrintProtect() : !pShape->IsNewShape() && !IsKitPrinting())
            continue;
        pShape->OnDraw(pDC);
    }
    OnDrawAfterShapes(pDC);
}

// Draws everything between PrepareDC and RestoreDC. The order matters, as later layers cover
// earlier ones: the background must come before the frame, title bar, grid and margin lines.
// Without form properties the background is all that is drawn.
void CFOBackShape::DrawPage(CDC* pDC, const CRect& rcUpdate)
{
    if (!pDC || !m_pModel)
        return;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    const BOOL bPrinting = pDC->IsPrinting();
    const BOOL bForm = m_pModel->GetLayoutOptionA();
    const CRect c = m_pModel->GetExtentRect();
    if (m_pModel->GetFormSelected() && !bPrinting && bForm && m_pModel->GetLayoutOptionB()) {
        POINT corners[2] = {{c.left, c.top}, {c.right, c.bottom}};
        // The corners are converted while the current mapping still holds. The frame is then drawn
        // in device pixels, so its thickness does not change with the scale.
        pDC->LPtoDP(corners, 2);
        const int nSaved = pDC->SaveDC();
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        DrawDesignFrame(pDC, CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
        pDC->RestoreDC(nSaved);
    }
    DrawBackground(pDC, rcUpdate);
    if (!pForm)
        return;
    if (bForm) {
        if (pForm->m_b3DBorder) {
            // The raised edge is made of three nested rings, each one unit further in than the
            // last.
            CRect edge = c;
            pDC->Draw3dRect(&edge, kButtonFace, RGB(0, 0, 0));
            edge.DeflateRect(1, 1);
            pDC->Draw3dRect(&edge, RGB(255, 255, 255), RGB(0x69, 0x69, 0x69));
            edge.DeflateRect(1, 1);
            pDC->Draw3dRect(&edge, kButtonFace, kButtonFace);
        } else if (m_pModel->GetLayoutOptionB() || !bPrinting) {
            CBrush black;
            black.CreateSolidBrush(RGB(0, 0, 0));
            pDC->FrameRect(&c, &black);
        }
        if (pForm->m_bTitleBar) {
            // The bar lies one unit inside the frame and is 18 high: with c.top 0 it spans 1 to
            // 19.
            const CRect bar(c.left + 1, c.top + 1, c.right - 1, c.top + 19);
            CBrush caption;
            caption.CreateSolidBrush(kInactiveCaption);
            pDC->FillRect(&bar, &caption);
            CRect text = bar;
            if (pForm->m_bIcon) {
                DrawFormIcon(pDC, CPoint(bar.left + 2, bar.top + 2));
                // The 20 units are the icon's 16 and a gap of 2 on either side.
                text.OffsetRect(20, 0);
            }
            DrawCaptionText(pDC, pForm->m_strCaption, text, DT_SINGLELINE | DT_VCENTER);
            CPen face(PS_SOLID, 1, kButtonFace);
            CPen* pOld = pDC->SelectObject(&face);
            pDC->MoveTo(bar.left, bar.bottom + 1);
            pDC->LineTo(bar.right, bar.bottom + 1);
            pDC->SelectObject(pOld);
            DrawCaptionButtons(pDC, bar);
        }
    }
    CRect g = c;
    if (bForm) {
        const int nUnit = m_pModel->GetMeasureUnitValue();
        double gx = pForm->m_dGridX, gy = pForm->m_dGridY;
        m_pModel->UnitToLogical(nUnit, gx, 0);
        m_pModel->UnitToLogical(nUnit, gy, 1);
        // On a form the grid area begins one grid step inside each edge, and under a title bar at
        // GetTitleGridOffset instead. The clamped sums below keep extreme coordinates from
        // overflowing.
        const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
        const int top = pForm->m_bTitleBar ? GetTitleGridOffset() : iy;
        g.left = FOAddClamped(g.left, ix);
        g.right = FOSubClamped(g.right, ix);
        g.bottom = FOSubClamped(g.bottom, iy);
        g.top = FOAddClamped(g.top, top);
    }
    // A stored option decides about the grid in print, design mode decides on screen.
    if (pForm->m_bWithGrid && (bPrinting ? m_pModel->GetStoredOptionValue() != 0 : pForm->m_bDesignMode != 0))
        DrawGrid(pDC, g, rcUpdate);
    if (!bForm) {
        if (bPrinting)
            return;
        // A page's outline is drawn after the background and grid so that neither covers it.
        if (m_pModel->GetDisplayOptionA()) {
            CPen black(PS_SOLID, 1, RGB(0, 0, 0));
            CPen* pOld = pDC->SelectObject(&black);
            CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
            pDC->Rectangle(&c);
            pDC->SelectObject(pOld);
            if (pOldBrush)
                pDC->SelectObject(pOldBrush);
        }
    }
    if (!bPrinting && pForm->m_bWithMargin) {
        double l = pForm->m_nMarginStartX, t = pForm->m_nMarginStartY, r = pForm->m_nMarginEndX,
               b = pForm->m_nMarginEndY;
        // The last argument selects the axis: 0 for horizontal distances, 1 for vertical ones.
        m_pModel->UnitToLogical(FO_UNIT_POINT, l, 0);
        m_pModel->UnitToLogical(FO_UNIT_POINT, t, 1);
        m_pModel->UnitToLogical(FO_UNIT_POINT, r, 0);
        m_pModel->UnitToLogical(FO_UNIT_POINT, b, 1);
        CRect m(c.left + static_cast<int>(l), c.top + static_cast<int>(t), c.right - static_cast<int>(r),
                c.bottom - static_cast<int>(b));
        if (pForm->m_bTitleBar && bForm)
            m.top = FOAddClamped(m.top, 17);
        DrawPageLines(pDC, m, rcUpdate);
    }
}

// Gives the first multiple of the grid step that is at least 21, which clears the title bar and
// the line under it at 20. A step of 8 gives (28 / 8) * 8 = 24 and a step of 30 gives 30; without
// a model or a usable step the result is 21.
int CFOBackShape::GetTitleGridOffset() const
{
    const int step = m_pModel ? m_pModel->GetGridYInPixels() : 0;
    if (step <= 0)
        return 21;
    return step >= 21 ? step : ((21 + step - 1) / step) * step;
}

// Sets the text mode and colour for this one text and puts both back, so later drawing keeps what
// PrepareDC chose.
void CFOBackShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat)
{
    if (!pDC)
        return;
    const CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    const int nOldBk = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(pForm ? pForm->m_crFontColor : RGB(0, 0, 0));
    CRect r = rect;
    pDC->DrawText(strText, &r, nFormat);
    pDC->SetBkMode(nOldBk);
    pDC->SetTextColor(crOld);
}

// Draws the selection frame around a form in design mode: a dotted band with eight solid handles.
// It expects a DC whose units are pixels, and returns FALSE when nothing was drawn.
BOOL CFOBackShape::DrawDesignFrame(CDC* pDC, const CRect& rcDevice)
{
    const CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (!pDC || !pForm || !pForm->m_bDesignMode)
        return FALSE;
    constexpr COLORREF kNavy = 0x800000;
    CRect d = rcDevice;
    d.InflateRect(2, 2);
    CRect e = d;
    e.InflateRect(4, 4);
    CBrush navy;
    navy.CreateSolidBrush(kNavy);
    // Six one-pixel rings fill the band from e in to the form's edge. For a form of 0..100, e is
    // -6..106 and the rings start at -6, -5 and so on to -1.
    CRect ring = e;
    for (int i = 0; i < 6; ++i) {
        pDC->FrameRect(&ring, &navy);
        ring.DeflateRect(1, 1);
    }
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    const int cx = FOMidClamped(d.left, d.right), my = FOMidClamped(e.top, e.bottom);
    // White rectangles cut the solid band so that only the handles remain. For a form of 0..100
    // the top is cleared at 0..47 and 53..100, leaving six pixels at each corner and in the
    // middle.
    const CRect clear[8] = {
        CRect(d.left + 2, e.top, cx - 3, d.top + 2),         CRect(cx + 3, e.top, d.right - 2, d.top + 2),
        CRect(d.left + 2, e.bottom - 6, cx - 3, e.bottom),   CRect(cx + 3, e.bottom - 6, d.right - 2, e.bottom),
        CRect(e.left, d.top + 2, d.left + 2, my - 3),        CRect(e.left, my + 3, d.left + 2, e.bottom - 6),
        CRect(d.right - 2, d.top + 2, e.right, my - 3),      CRect(d.right - 2, my + 3, e.right, e.bottom - 6),
    };
    for (const CRect& r : clear)
        if (!r.IsRectEmpty())
            pDC->FillRect(&r, &white);
    // Dots four pixels apart, in two rows shifted by two against each other, give the cleared
    // strips their pattern.
    if (e.Width() > 9)
        for (int x = d.left; x <= e.right - 6; x += 4) {
            pDC->SetPixel(x + 2, d.top - 2, kNavy);
            pDC->SetPixel(x, d.top, kNavy);
            pDC->SetPixel(x + 2, e.bottom - 2, kNavy);
            pDC->SetPixel(x, e.bottom - 4, kNavy);
        }
    if (e.Height() > 9)
        for (int y = d.top; y <= e.bottom - 6; y += 4) {
            pDC->SetPixel(d.left - 2, y + 2, kNavy);
            pDC->SetPixel(d.left, y, kNavy);
            pDC->SetPixel(d.right + 2, y + 2, kNavy);
            pDC->SetPixel(d.right, y, kNavy);
        }
    return TRUE;
}

// Places the buttons from right to left and draws none without a close button. If either the
// maximize or the minimize button is on, both are drawn and the other is greyed; the help button
// appears only when both are off. With rcTitle.right 100 they span 82..98, 64..80 and 48..64.
void CFOBackShape::DrawCaptionButtons(CDC* pDC, const CRect& rcTitle)
{
    const CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    if (!pDC || !pForm || !pForm->m_bCloseButton)
        return;
    CRect b(rcTitle.right - 18, rcTitle.top + 2, rcTitle.right - 2, rcTitle.top + 16);
    DrawCaptionButton(pDC, b, 0, FALSE);
    if (pForm->m_bMaxButton || pForm->m_bMinButton) {
        b.OffsetRect(-18, 0);
        DrawCaptionButton(pDC, b, 1, !pForm->m_bMaxButton);
        b.OffsetRect(-16, 0);
        DrawCaptionButton(pDC, b, 2, !pForm->m_bMinButton);
    } else if (pForm->m_bHelpButton) {
        b.OffsetRect(-18, 0);
        DrawCaptionButton(pDC, b, 3, FALSE);
    }
}

// Kind 0 draws a cross, 1 a box, 2 a low bar and any other a question mark. The 16 by 14 buttons
// leave 8 by 8 units for the glyph.
void CFOBackShape::DrawCaptionButton(CDC* pDC, const CRect& rect, int nKind, BOOL bInactive)
{
    CBrush face;
    face.CreateSolidBrush(kButtonFace);
    pDC->FillRect(&rect, &face);
    pDC->Draw3dRect(&rect, RGB(255, 255, 255), RGB(0x69, 0x69, 0x69));
    CPen glyph(PS_SOLID, 1, bInactive ? RGB(0xA0, 0xA0, 0xA0) : RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&glyph);
    const CRect g(rect.left + 4, rect.top + 3, rect.right - 4, rect.bottom - 3);
    switch (nKind) {
    case 0:
        pDC->MoveTo(g.left, g.top);
        pDC->LineTo(g.right, g.bottom);
        // The end point of a line is not drawn, so this diagonal aims one unit past the left edge.
        // In a glyph area of 0..8 it runs from (7,0) to (0,7) and mirrors the first.
        pDC->MoveTo(g.right - 1, g.top);
        pDC->LineTo(g.left - 1, g.bottom);
        break;
    case 1: {
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&g);
        if (pOldBrush)
            pDC->SelectObject(pOldBrush);
        break;
    }
    case 2:
        pDC->MoveTo(g.left, g.bottom - 1);
        pDC->LineTo(g.right, g.bottom - 1);
        break;
    default:
        pDC->MoveTo(g.left + 1, g.top);
        pDC->LineTo(g.right - 1, g.top);
        pDC->LineTo(g.right - 1, g.top + 3);
        pDC->LineTo(FOMidClamped(g.left, g.right), g.top + 5);
        pDC->SetPixel(FOMidClamped(g.left, g.right), g.bottom - 1, bInactive ? RGB(0xA0, 0xA0, 0xA0) : RGB(0, 0, 0));
        break;
    }
    pDC->SelectObject(pOld);
}
