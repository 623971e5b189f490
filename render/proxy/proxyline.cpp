#include "proxy/visualproxy.h"

#include "dc.h"
#include "proxy/folinejoin.h"

void CFOPVisualProxy::DrawPolygonOutline(CDC*, const POINT*, int) {}
void CFOPVisualProxy::DrawPointsFrame(CDC*, const POINT*, int, int, int) {}
void CFOPVisualProxy::DrawLine(CDC*, const POINT&, const POINT&) {}
void CFOPVisualProxy::DrawPolyBezier(CDC*, const POINT*, int) {}
void CFOPVisualProxy::DrawPolyline(CDC*, const POINT*, int) {}
void CFOPVisualProxy::DrawPolyPolygon(CDC*, const POINT*, const int*, int) {}
void CFOPVisualProxy::DrawPolygon(CDC*, const POINT*, int) {}
void CFOPVisualProxy::BuildCustomDashArray(const FOPLineInfo&) {}
void CFOPVisualProxy::DrawPipePolyline(CDC*, const POINT*, int, const int&, int, const COLORREF&, COLORREF, COLORREF) {}
void CFOPVisualProxy::DrawEndLine(CDC*, const POINT&, const POINT&) {}
void CFOPVisualProxy::DrawClosedPolygon(CDC*, const POINT*, int, int) {}
void CFOPVisualProxy::DrawFOPPolygon(CDC*, const FOPPolygon&, const FOPLineInfo&, BOOL) {}
void CFOPVisualProxy::DrawLineShape(CDC*, const POINT&, const POINT&, const FOPLineInfo&) {}
void CFOPVisualProxy::DrawClosedPointsShape(CDC*, const POINT*, int, const FOPLineInfo&) {}
void CFOPVisualProxy::DrawPointsShape(CDC*, const POINT*, int, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawFOPPolygonRef(CDC*, const FOPPolygon&, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawRectShape(CDC*, const RECT&, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawRoundRectShape(CDC*, const RECT&, int, int, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawArcShape(CDC*, const RECT&, const POINT&, const POINT&, const FOPLineInfo&, const int&, const BOOL&) {}
void CFOPVisualProxy::DrawBezierPointsShape(CDC*, const POINT*, int, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawSimplePolygonShape(CDC*, const FOPSimplePolygon&, const FOPLineInfo&, const BOOL&) {}
void CFOPVisualProxy::DrawCompositePolygonShape(CDC*, const FOPSimpleCompositePolygon&, const FOPLineInfo&) {}
void CFOPVisualProxy::DrawPolygonListShape(CDC*, const FOPPolyPolygon&, const FOPLineInfo&) {}
BOOL CFOPVisualProxy::DrawPolyDraw(CDC*, int, const POINT*, const BYTE*) { return TRUE; }
BOOL CFOPVisualProxy::DrawSimplePolygonPath(CDC*, const FOPSimplePolygon&) { return TRUE; }
void CFOPVisualProxy::DrawWideLineSegment(CDC*, const POINT&, const POINT&, const POINT*, FOLineJoinState&, const FOPLineInfo&) {}
void CFOPVisualProxy::DrawLinePolygon(CDC*, const FOPPolygon&, BOOL, const FOPLineInfo&) {}
void CFOPVisualProxy::DrawThinLineSegment(CDC*, const POINT&, const POINT&, FOLineJoinState&) {}
void FOLineJoinState::Begin(const POINT&, const POINT&, int) {}
void FOLineJoinState::Join(const POINT&, const POINT&, int) {}
