#include "proxy/visualproxy.h"

#include "dc.h"

void CFOPVisualProxy::FillClosedBezier(CDC*, const POINT*, int, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillPolygon(CDC*, const POINT*, int, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillPolyPolygon(CDC*, const POINT*, const int*, int, const RECT&, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillBezierArea(CDC*, const POINT*, int, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillBezierPie(CDC*, const POINT*, int, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillRoundRect(CDC*, const RECT&, const SIZE&, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillEllipse(CDC*, const RECT&, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillSimplePolygon(CDC*, const RECT&, const FOPSimplePolygon&, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::FillClosedBezierOffset(CDC*, POINT*, int, COLORREF, COLORREF, UINT, int, int, CBrush*) {}
void CFOPVisualProxy::FillPolygonOffset(CDC*, POINT*, int, COLORREF, COLORREF, UINT, int, int, CBrush*) {}
void CFOPVisualProxy::FillPolyPolygonOffset(CDC*, POINT*, const int*, int, const RECT&, COLORREF, COLORREF, UINT, int, int, CBrush*) {}
void CFOPVisualProxy::FillBezierAreaOffset(CDC*, POINT*, int, COLORREF, COLORREF, UINT, int, int, CBrush*) {}
void CFOPVisualProxy::FillGradientRect(CDC*, RECT, COLORREF, COLORREF, UINT) {}
BOOL CFOPVisualProxy::FillPolyDraw(CDC*, const RECT&, int, const POINT*, const BYTE*, COLORREF, COLORREF, UINT, CBrush*) { return FALSE; }
BOOL CFOPVisualProxy::FillPathPoints(CDC*, const RECT&, int, const POINT*, const BYTE*, COLORREF, COLORREF, UINT, CBrush*) { return FALSE; }
BOOL CFOPVisualProxy::FillPolyPolyDraw(CDC*, const RECT&, int, const int*, const POINT* const*, const BYTE* const*, COLORREF, COLORREF, UINT, CBrush*) { return FALSE; }
BOOL CFOPVisualProxy::FillCompositePolygon(CDC*, const RECT&, int, const FOPSimpleCompositePolygon&, COLORREF, COLORREF, UINT, CBrush*) { return FALSE; }
void CFOPVisualProxy::FillTextureRect(CDC*, RECT, BOOL, int, CRgn*) {}
void CFOPVisualProxy::FillPresetGradientRect(CDC*, RECT, int, int, const COLORREF&, const COLORREF&, const BOOL&, CRgn*, FOPGradient*) {}
BOOL CFOPVisualProxy::DrawTextureBitmap(CDC*, int, int, int, int, BOOL, int) { return TRUE; }
