#include "page/fobandshape.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"

#include <cmath>
#include <cstdlib>

namespace {

BOOL g_bKitPrinting = FALSE;

BOOL Meets(const CRect& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect Intersect(const CRect& a, const RECT& b)
{
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (r.left >= r.right || r.top >= r.bottom)
        r.SetRectEmpty();
    return r;
}

}  // namespace

void CFOBandShape::SetKitPrinting(BOOL bOn) { g_bKitPrinting = bOn; }

BOOL CFOBandShape::IsKitPrinting() { return g_bKitPrinting; }

void CFOBandShape::OnGridDrawn(CDC*, const CRect&) {}

void CFOBandShape::GetVisibleArea(CRect& rect, CDC* pDC, BOOL bSheet)
{
    if (!m_pModel)
        return;
    const BOOL bPrinting = pDC && pDC->IsPrinting();
    CRect p = m_pModel->GetExtentRect();
    if (bSheet && !m_pModel->GetLayoutOptionA() && !bPrinting && m_pModel->GetPageLayoutMode() &&
        m_pModel->GetPagesAcross() == 1 && m_pModel->GetPagesDown() == 1) {
        const FOPRect& o = m_pModel->GetPrintOffsets();
        if (o.right != FOP_RECT_EMPTY && o.bottom != FOP_RECT_EMPTY)
            p.InflateRect(o.left, o.top, o.right, o.bottom);
    }
    CRect r;
    if (bPrinting) {
        r = p;
    } else {
        r = Intersect(rect, p);
        const FOPRect& v = m_pModel->GetInViewBounds();
        const bool bViewSet = v.right != FOP_RECT_EMPTY && v.bottom != FOP_RECT_EMPTY;
        if (!g_bKitPrinting && !r.IsRectEmpty() && bViewSet && Meets(r, v))
            r = Intersect(r, v);
    }
    r.NormalizeRect();
    rect = r;
}

int CFOBandShape::DrawGrid(CDC* pDC, const CRect& rcOrigin, const CRect& rcUpdate)
{
    if (g_bKitPrinting || !pDC || !m_pModel)
        return 0;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    if (!pForm)
        return 0;
    CRect v = rcUpdate;
    GetVisibleArea(v, pDC, FALSE);
    if (v.IsRectEmpty())
        return 0;
    const int nUnit = m_pModel->GetMeasureUnitValue();
    double sx = pForm->m_dGridX, sy = pForm->m_dGridY;
    m_pModel->UnitToLogical(nUnit, sx, 0);
    m_pModel->UnitToLogical(nUnit, sy, 1);
    CSize dev(FORound(sx), FORound(sy));
    pDC->LPtoDP(&dev);
    const int dx = std::abs(dev.cx), dy = std::abs(dev.cy);
    if (dx < 6 || dx > 520 || dy < 6 || dy > 520 || sx <= 0.0 || sy <= 0.0)
        return 0;

    const double x0 = std::ceil((v.left - rcOrigin.left) / sx) * sx + rcOrigin.left;
    const double y0 = std::ceil((v.top - rcOrigin.top) / sy) * sy + rcOrigin.top;
    CPen* pGridPen = pForm->GetGridPen(pDC);
    CPen* pOld = pGridPen ? pDC->SelectObject(pGridPen) : nullptr;
    const COLORREF crGrid = pForm->m_crGridColor;
    switch (pForm->m_nGridLineType) {
    case 0:
    case 1:
        for (double y = y0; y < v.bottom; y += sy)
            for (double x = x0; x < v.right; x += sx) {
                const int ix = FORound(x), iy = FORound(y);
                if (pForm->m_nGridLineType == 1) {
                    pDC->SetPixel(ix, iy, crGrid);
                } else {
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
        for (double x = x0; x < v.right; x += sx) {
            pick(x, rcOrigin.left, sx);
            pDC->MoveTo(FORound(x), v.top);
            pDC->LineTo(FORound(x), v.bottom);
        }
        for (double y = y0; y < v.bottom; y += sy) {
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

int CFOBandShape::DrawPageLines(CDC* pDC, const CRect& rcMargin, const CRect& rcUpdate)
{
    if (!pDC || !m_pModel || pDC->IsPrinting())
        return 0;
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    if (!pForm || !pForm->m_bDesignMode)
        return 0;
    CPen pen(PS_DOT, 0, 0xFF0000);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    if (m_pModel->GetLayoutOptionA()) {
        pDC->Rectangle(&rcMargin);
    } else {
        const BOOL bLayout = m_pModel->GetPageLayoutMode() != 0;
        const BOOL bDivisions =
            !(bLayout && ((m_pModel->GetPagesAcross() == 1 && m_pModel->GetPagesDown() == 1) ||
                          !ShowsDivisionsInPageLayout()));
        CRect v = rcUpdate;
        GetVisibleArea(v, pDC, FALSE);
        const CRect page = m_pModel->GetPageRect();
        const LONG w = page.Width(), h = page.Height();
        if (!v.IsRectEmpty() && w > 0 && h > 0) {
            int hx = 1, hy = 1;
            if (bDivisions) {
                const int nUnit = m_pModel->GetMeasureUnitValue();
                double sx = pForm->m_dGridX, sy = pForm->m_dGridY;
                m_pModel->UnitToLogical(nUnit, sx, 0);
                m_pModel->UnitToLogical(nUnit, sy, 1);
                hx = FORound(sx / 2);
                hy = FORound(sy / 2);
            }
            const CRect c = m_pModel->GetExtentRect();
            const int nOldBk = pDC->SetBkMode(TRANSPARENT);
            if (v.left < c.left + hx) {
                pDC->MoveTo(c.left + hx, v.top);
                pDC->LineTo(c.left + hx, v.bottom);
            }
            if (bDivisions) {
                long x = c.left + w;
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
    pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    return 1;
}
