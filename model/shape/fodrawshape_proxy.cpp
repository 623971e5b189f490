#include "shape/fodrawshape_proxy.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Selects the brush of a fill for the plain device-context forms.
class FillBrushScope {
public:
    FillBrushScope(CDC* pDC, COLORREF cr1, COLORREF cr2, int nType, CBrush* pBrush) : m_pDC(pDC)
    {
        if (nType == 0) {
            m_own.CreateStockObject(NULL_BRUSH);
            pBrush = &m_own;
        } else if (!pBrush) {
            m_own.CreateSolidBrush(nType == 2 ? cr2 : cr1);
            pBrush = &m_own;
        }
        m_pOld = pDC->SelectObject(pBrush);
    }
    ~FillBrushScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    FillBrushScope(const FillBrushScope&) = delete;
    FillBrushScope& operator=(const FillBrushScope&) = delete;

private:
    CDC* m_pDC;
    CBrush m_own;
    CBrush* m_pOld = nullptr;
};

void MovePoints(POINT* pPoints, int nCount, int dx, int dy)
{
    for (int i = 0; pPoints && i < nCount; ++i) {
        pPoints[i].x += dx;
        pPoints[i].y += dy;
    }
}

void ClosedBezier(CDC* pDC, const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 2)
        return;
    pDC->BeginPath();
    pDC->MoveTo(pPoints[0]);
    pDC->PolyBezierTo(pPoints + 1, ((nCount - 1) / 3) * 3);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

}  // namespace

BOOL FOProxyDrawTextAt(CDC* pDC, const CPoint& pt, const CString& strText, int nLength)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::DrawTextAt(FOGetVisualProxy(), result, pDC, pt, strText, nLength))
        return result;
    const int n = std::clamp(nLength, 0, strText.GetLength());
    return pDC->TextOut(pt.x, pt.y, strText.GetString(), n);
}

BOOL FOProxyDrawLabelBox(CDC* pDC, const CRect& rect, COLORREF* pcrFill, const CString& strText)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::DrawLabelBox(FOGetVisualProxy(), result, pDC, rect, pcrFill, strText))
        return result;
    pDC->FillSolidRect(&rect, pcrFill ? *pcrFill : 0);
    CRect rc(rect);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    return TRUE;
}

void FOProxyAddCustomValues(FOPCustomValueList* pList)
{
    BOOL result = FALSE;
    fo_proxy_detail::AddCustomValues(FOGetVisualProxy(), result, pList);
}

void FOProxySetDrawAlpha(BYTE* pAlpha)
{
    BOOL result = FALSE;
    fo_proxy_detail::SetDrawAlpha(FOGetVisualProxy(), result, pAlpha);
}

void FOProxySetFillGradient(const FOPGradient& gradient)
{
    BOOL result = FALSE;
    fo_proxy_detail::SetFillGradient(FOGetVisualProxy(), result, gradient);
}

BOOL FOProxyFillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                             CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillClosedBezier(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, pBrush))
        return result;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    ClosedBezier(pDC, pPoints, nCount);
    return TRUE;
}

BOOL FOProxyFillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                        CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillPolygon(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, pBrush))
        return result;
    if (!pPoints || nCount < 2)
        return FALSE;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    return pDC->Polygon(pPoints, nCount);
}

BOOL FOProxyFillPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons, const CRect& rcExtent,
                            COLORREF cr1, COLORREF cr2, int nType, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillPolyPolygon(FOGetVisualProxy(), result, pDC, pPoints, pCounts, nPolygons, rcExtent, cr1,
                                         cr2, nType, pBrush))
        return result;
    if (!pPoints || !pCounts || nPolygons <= 0)
        return FALSE;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    return pDC->PolyPolygon(pPoints, pCounts, nPolygons);
}

BOOL FOProxyFillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                           CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillBezierArea(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, pBrush))
        return result;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    ClosedBezier(pDC, pPoints, nCount);
    return TRUE;
}

BOOL FOProxyFillRoundRect(CDC* pDC, const CRect& rect, const CSize& szCorner, COLORREF cr1, COLORREF cr2, int nType,
                          CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillRoundRect(FOGetVisualProxy(), result, pDC, rect, szCorner, cr1, cr2, nType, pBrush))
        return result;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    return pDC->RoundRect(rect.left, rect.top, rect.right, rect.bottom, szCorner.cx, szCorner.cy);
}

BOOL FOProxyFillEllipse(CDC* pDC, const CRect& rect, COLORREF cr1, COLORREF cr2, int nType, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillEllipse(FOGetVisualProxy(), result, pDC, rect, cr1, cr2, nType, pBrush))
        return result;
    FillBrushScope brush(pDC, cr1, cr2, nType, pBrush);
    return pDC->Ellipse(&rect);
}

BOOL FOProxyFillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                                   int dx, int dy, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillClosedBezierOffset(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, dx,
                                                dy, pBrush))
        return result;
    MovePoints(pPoints, nCount, dx, dy);
    result = FOProxyFillClosedBezier(pDC, pPoints, nCount, cr1, cr2, cr1 == cr2 ? 1 : nType, pBrush);
    MovePoints(pPoints, nCount, -dx, -dy);
    return result;
}

BOOL FOProxyFillPolygonOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType, int dx,
                              int dy, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillPolygonOffset(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, dx, dy,
                                           pBrush))
        return result;
    MovePoints(pPoints, nCount, dx, dy);
    result = FOProxyFillPolygon(pDC, pPoints, nCount, cr1, cr2, cr1 == cr2 ? 1 : nType, pBrush);
    MovePoints(pPoints, nCount, -dx, -dy);
    return result;
}

BOOL FOProxyFillPolyPolygonPass(CDC* pDC, POINT* pPoints, const INT* pCounts, int nPolygons, const CRect& rcExtent,
                                COLORREF cr1, COLORREF cr2, int nType, int dx, int dy, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillPolyPolygonPass(FOGetVisualProxy(), result, pDC, pPoints, pCounts, nPolygons, rcExtent,
                                             cr1, cr2, nType, dx, dy, pBrush))
        return result;
    int nTotal = 0;
    for (int i = 0; pCounts && i < nPolygons; ++i)
        nTotal += std::max(pCounts[i], 0);
    MovePoints(pPoints, nTotal, dx, dy);
    result = FOProxyFillPolyPolygon(pDC, pPoints, pCounts, nPolygons, rcExtent, cr1, cr2, cr1 == cr2 ? 1 : nType,
                                    pBrush);
    MovePoints(pPoints, nTotal, -dx, -dy);
    return result;
}

BOOL FOProxyFillBezierAreaOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType, int dx,
                                 int dy, CBrush* pBrush)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::FillBezierAreaOffset(FOGetVisualProxy(), result, pDC, pPoints, nCount, cr1, cr2, nType, dx,
                                              dy, pBrush))
        return result;
    MovePoints(pPoints, nCount, dx, dy);
    result = FOProxyFillBezierArea(pDC, pPoints, nCount, cr1, cr2, cr1 == cr2 ? 1 : nType, pBrush);
    MovePoints(pPoints, nCount, -dx, -dy);
    return result;
}

void FOProxyDrawPolygonOutline(CDC* pDC, const POINT* pPoints, int nCount)
{
    BOOL result = FALSE;
    if (fo_proxy_detail::DrawPolygonOutline(FOGetVisualProxy(), result, pDC, pPoints, nCount))
        return;
    if (pPoints && nCount >= 2)
        pDC->Polygon(pPoints, nCount);
}

CPen* FOProxyCreateHighlightPen(int* pWidth)
{
    CPen* pPen = nullptr;
    if (fo_proxy_detail::CreateHighlightPen(FOGetVisualProxy(), pPen, pWidth))
        return pPen;
    return new CPen(PS_SOLID, pWidth ? *pWidth : 1, RGB(255, 0, 0));
}

void FOProxyFillGradientRect(CDC* pDC, const CRect& rect, COLORREF crFrom, COLORREF crTo, int nType, int)
{
    CRect rc(rect);
    rc.NormalizeRect();
    const bool bVertical = (nType & 1) != 0;
    const int nLength = bVertical ? rc.Height() : rc.Width();
    if (nLength <= 0)
        return;
    const int nSteps = std::min(nLength, 256);
    for (int i = 0; i < nSteps; ++i) {
        const int a = nLength * i / nSteps;
        const int b = nLength * (i + 1) / nSteps;
        auto mix = [&](int from, int to) { return from + (to - from) * i / std::max(nSteps - 1, 1); };
        const COLORREF cr = RGB(mix(GetRValue(crFrom), GetRValue(crTo)), mix(GetGValue(crFrom), GetGValue(crTo)),
                                mix(GetBValue(crFrom), GetBValue(crTo)));
        const CRect band = bVertical ? CRect(rc.left, rc.top + a, rc.right, rc.top + b)
                                     : CRect(rc.left + a, rc.top, rc.left + b, rc.bottom);
        pDC->FillSolidRect(&band, cr);
    }
}
