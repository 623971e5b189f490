#pragma once
// The visual proxy operations the draw shape calls, one function each. A call goes to the
// process-wide proxy when its class has the operation; otherwise (or while no proxy is
// installed) the plain device-context form is drawn.
#include "dc.h"
#include "geometry/fopgradient.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

#include <type_traits>

namespace fo_proxy_detail {

// Runs the proxy's operation when the class has it: TRUE, and its answer in result.
#define FO_PROXY_CALL(Name, ...)                                                  \
    if constexpr (requires { p->Name(__VA_ARGS__); }) {                           \
        if (p) {                                                                  \
            if constexpr (std::is_void_v<decltype(p->Name(__VA_ARGS__))>) {       \
                p->Name(__VA_ARGS__);                                             \
                result = TRUE;                                                    \
            } else {                                                              \
                result = static_cast<BOOL>(p->Name(__VA_ARGS__) ? TRUE : FALSE);  \
            }                                                                     \
            return true;                                                          \
        }                                                                         \
    }                                                                             \
    return false;

template <class P>
bool DrawTextAt(P* p, BOOL& result, CDC* pDC, const CPoint& pt, const CString& s, int n)
{
    FO_PROXY_CALL(DrawTextAt, pDC, pt, s, n)
}
template <class P>
bool DrawLabelBox(P* p, BOOL& result, CDC* pDC, const CRect& rc, COLORREF* pcr, const CString& s)
{
    FO_PROXY_CALL(DrawLabelBox, pDC, rc, pcr, s)
}
template <class P>
bool AddCustomValues(P* p, BOOL& result, FOPCustomValueList* pList)
{
    FO_PROXY_CALL(AddCustomValues, pList)
}
template <class P>
bool SetDrawAlpha(P* p, BOOL& result, BYTE* pAlpha)
{
    FO_PROXY_CALL(SetDrawAlpha, pAlpha)
}
template <class P>
bool SetFillGradient(P* p, BOOL& result, const FOPGradient& g)
{
    FO_PROXY_CALL(SetFillGradient, g)
}
template <class P>
bool FillClosedBezier(P* p, BOOL& result, CDC* pDC, const POINT* pts, int n, COLORREF c1, COLORREF c2, int t, CBrush* b)
{
    FO_PROXY_CALL(FillClosedBezier, pDC, pts, n, c1, c2, t, b)
}
template <class P>
bool FillPolygon(P* p, BOOL& result, CDC* pDC, const POINT* pts, int n, COLORREF c1, COLORREF c2, int t, CBrush* b)
{
    FO_PROXY_CALL(FillPolygon, pDC, pts, n, c1, c2, t, b)
}
template <class P>
bool FillPolyPolygon(P* p, BOOL& result, CDC* pDC, const POINT* pts, const INT* counts, int n, const CRect& rc,
                     COLORREF c1, COLORREF c2, int t, CBrush* b)
{
    FO_PROXY_CALL(FillPolyPolygon, pDC, pts, counts, n, rc, c1, c2, t, b)
}
template <class P>
bool FillBezierArea(P* p, BOOL& result, CDC* pDC, const POINT* pts, int n, COLORREF c1, COLORREF c2, int t, CBrush* b)
{
    FO_PROXY_CALL(FillBezierArea, pDC, pts, n, c1, c2, t, b)
}
template <class P>
bool FillRoundRect(P* p, BOOL& result, CDC* pDC, const CRect& rc, const CSize& sz, COLORREF c1, COLORREF c2, int t,
                   CBrush* b)
{
    FO_PROXY_CALL(FillRoundRect, pDC, rc, sz, c1, c2, t, b)
}
template <class P>
bool FillEllipse(P* p, BOOL& result, CDC* pDC, const CRect& rc, COLORREF c1, COLORREF c2, int t, CBrush* b)
{
    FO_PROXY_CALL(FillEllipse, pDC, rc, c1, c2, t, b)
}
template <class P>
bool FillClosedBezierOffset(P* p, BOOL& result, CDC* pDC, POINT* pts, int n, COLORREF c1, COLORREF c2, int t, int dx,
                            int dy, CBrush* b)
{
    FO_PROXY_CALL(FillClosedBezierOffset, pDC, pts, n, c1, c2, t, dx, dy, b)
}
template <class P>
bool FillPolygonOffset(P* p, BOOL& result, CDC* pDC, POINT* pts, int n, COLORREF c1, COLORREF c2, int t, int dx, int dy,
                       CBrush* b)
{
    FO_PROXY_CALL(FillPolygonOffset, pDC, pts, n, c1, c2, t, dx, dy, b)
}
template <class P>
bool FillPolyPolygonPass(P* p, BOOL& result, CDC* pDC, POINT* pts, const INT* counts, int n, const CRect& rc,
                         COLORREF c1, COLORREF c2, int t, int dx, int dy, CBrush* b)
{
    FO_PROXY_CALL(FillPolyPolygonPass, pDC, pts, counts, n, rc, c1, c2, t, dx, dy, b)
}
template <class P>
bool FillBezierAreaOffset(P* p, BOOL& result, CDC* pDC, POINT* pts, int n, COLORREF c1, COLORREF c2, int t, int dx,
                          int dy, CBrush* b)
{
    FO_PROXY_CALL(FillBezierAreaOffset, pDC, pts, n, c1, c2, t, dx, dy, b)
}
template <class P>
bool CreateHighlightPen(P* p, CPen*& pPen, int* pWidth)
{
    if constexpr (requires { p->CreateHighlightPen(pWidth); }) {
        if (p) {
            pPen = p->CreateHighlightPen(pWidth);
            return true;
        }
    }
    return false;
}
template <class P>
bool DrawPolygonOutline(P* p, BOOL& result, CDC* pDC, const POINT* pts, int n)
{
    FO_PROXY_CALL(DrawPolygonOutline, pDC, pts, n)
}

#undef FO_PROXY_CALL

}  // namespace fo_proxy_detail

// The text of that many characters at the point.
BOOL FOProxyDrawTextAt(CDC* pDC, const CPoint& pt, const CString& strText, int nLength);
// The rectangle filled with the colour and the text centred on one line.
BOOL FOProxyDrawLabelBox(CDC* pDC, const CRect& rect, COLORREF* pcrFill, const CString& strText);
// Called once when a shape builds its custom value list.
void FOProxyAddCustomValues(FOPCustomValueList* pList);
void FOProxySetDrawAlpha(BYTE* pAlpha);
void FOProxySetFillGradient(const FOPGradient& gradient);
// Fills by brush type (0 none) and draws the outline with the DC's pen.
BOOL FOProxyFillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                             CBrush* pBrush);
BOOL FOProxyFillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                        CBrush* pBrush);
BOOL FOProxyFillPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons, const CRect& rcExtent,
                            COLORREF cr1, COLORREF cr2, int nType, CBrush* pBrush);
BOOL FOProxyFillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                           CBrush* pBrush);
BOOL FOProxyFillRoundRect(CDC* pDC, const CRect& rect, const CSize& szCorner, COLORREF cr1, COLORREF cr2, int nType,
                          CBrush* pBrush);
BOOL FOProxyFillEllipse(CDC* pDC, const CRect& rect, COLORREF cr1, COLORREF cr2, int nType, CBrush* pBrush);
// The shadow forms: the points are moved by the offset for the fill only.
BOOL FOProxyFillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType,
                                   int dx, int dy, CBrush* pBrush);
BOOL FOProxyFillPolygonOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType, int dx,
                              int dy, CBrush* pBrush);
BOOL FOProxyFillPolyPolygonPass(CDC* pDC, POINT* pPoints, const INT* pCounts, int nPolygons, const CRect& rcExtent,
                                COLORREF cr1, COLORREF cr2, int nType, int dx, int dy, CBrush* pBrush);
BOOL FOProxyFillBezierAreaOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF cr1, COLORREF cr2, int nType, int dx,
                                 int dy, CBrush* pBrush);
// The polygon with the DC's pen and brush when there are at least two points.
void FOProxyDrawPolygonOutline(CDC* pDC, const POINT* pPoints, int nCount);
// A new solid red pen of the width, owned by the caller.
CPen* FOProxyCreateHighlightPen(int* pWidth);
// A two-colour gradient over the rectangle.
void FOProxyFillGradientRect(CDC* pDC, const CRect& rect, COLORREF crFrom, COLORREF crTo, int nType, int nOption);
