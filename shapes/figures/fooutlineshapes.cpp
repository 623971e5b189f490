/*
 * Turns a rectangle into the fixed point lists of closed figures, reshapes the adjustable ones by
 * dragging an anchor, and draws the cube, bevel and can from several parts. The index order set by
 * each BuildFigurePoints is a contract: clamps, move tables, face lists, silhouettes and wire
 * frames all address corners by it. During a drag the frame first clamps the anchor in base
 * coordinates, then applies it to the base points while the old anchor is still stored, because
 * most moves are offsets from that old anchor. Current points serve filling and hit areas, while
 * tracking polygons use the separate track points.
 */
#include "figures/fooutlineshapes.h"

#include "coll.h"
#include "dc.h"
#include "geom/focurves2.h"
#include "geom/folinerect.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <vector>

FO_IMPLEMENT_FIGURE(CFODiamondShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFORightTriangleShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOOctagonShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOHexagonShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPentagonShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOCubeShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOBevelShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFORectCalloutShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOTriangleShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFORondCalloutShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOCanShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOFiveStarShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The creation rectangle as given, with its signed width and height.
struct OutlineBox {
    // The sides keep their sign, so fractions of them point into the rectangle even when it is
    // given reversed: L = 100 and R = 20 give W = -80, and L + W / 4 is 80.
    explicit OutlineBox(const CRect& rc)
        : L(rc.left), T(rc.top), R(rc.right), B(rc.bottom), W(rc.right - rc.left), H(rc.bottom - rc.top)
    {
    }
    LONG L, T, R, B, W, H;
};

// Faces as point indices of the shape.
struct OutlineFace {
    int n;
    int idx[4];
};

// Top, front and right face. Point 3 is the back corner hidden behind them and belongs to no face.
const OutlineFace kCubeFaces[] = {{4, {0, 1, 5, 4}}, {4, {4, 5, 6, 7}}, {4, {5, 1, 2, 6}}};
// Left, top, right and bottom slopes between the outer corners 0-3 and the inner corners 4-7, then
// the inner face. Neighbours share two indices, so they stay joined however the anchor moves the
// inner corners.
const OutlineFace kBevelFaces[] = {
    {4, {0, 4, 7, 3}}, {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}}, {4, {4, 5, 6, 7}}};

std::vector<POINT> OutlinePick(const POINT* pPoints, const int* pIdx, int n)
{
    // The drawing and polygon calls need consecutive points, so the chosen corners are copied out.
    // Indices are not checked here; callers first make sure that the point array is long enough.
    std::vector<POINT> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = pPoints[pIdx[i]];
    return out;
}

void OutlineAddFaces(FOPSimpleCompositePolygon& polygons, const POINT* pPoints, const OutlineFace* pFaces, int nFaces)
{
    for (int f = 0; f < nFaces; ++f) {
        const std::vector<POINT> face = OutlinePick(pPoints, pFaces[f].idx, pFaces[f].n);
        polygons.Insert(FOPSimplePolygon(face.data(), nullptr, pFaces[f].n, TRUE), 0xFFFF);
    }
}

// Polylines of tracking points in device units with the kit's tracking pens.
void OutlineWireFrame(CFODrawShape& shape, CDC* pDC, const std::vector<std::vector<int>>& lines)
{
    const POINT* pTrack = shape.GetTrackPointArray();
    if (!pDC || !pTrack)
        return;
    // An index beyond the track points is left out and the line goes on with the next one; a line
    // left with fewer than two points is skipped.
    for (const std::vector<int>& line : lines) {
        FOPPointList arPoints;
        for (int i : line)
            if (i < shape.GetTrackPointCount())
                arPoints.Add(CPoint(pTrack[i]));
        if (arPoints.GetSize() < 2)
            continue;
        // The conversion works on the local copy, so the shape's own track points stay in logical
        // units.
        pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
        if (shape.GetTrackStyle())
            shape.DrawTrackCurve(pDC, arPoints, FALSE, FALSE);
        else
            shape.DrawTrackCurveSingle(pDC, arPoints, FALSE, FALSE);
    }
}

// The second line returns to 4 and runs on to 0, so one stroke draws the second loop and a joining
// edge. For the cube the first loop is the back face, including the hidden corner 3.
const std::vector<std::vector<int>> kBoxWireFrame = {{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4, 0}, {5, 1}, {6, 2}};

}  // namespace

// ---- Plain outlines

void CFODiamondShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L, (b.T + b.B) / 2};
    p[1] = {(b.L + b.R) / 2, b.B};
    p[2] = {b.R, (b.T + b.B) / 2};
    p[3] = {(b.L + b.R) / 2, b.T};
    // The first corner is repeated, so the stored list is itself closed and has one entry more
    // than the figure has corners.
    p[4] = p[0];
}

void CFORightTriangleShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L, b.T};
    p[1] = {b.R, b.B};
    p[2] = {b.L, b.B};
    p[3] = p[0];
}

void CFOPentagonShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L + b.W / 2, b.T};
    // The product is formed in 64 bits because doubling a large height could overflow:
    // 1,500,000,000 doubled exceeds the 32-bit range, though the result, 600,000,000, fits.
    p[1] = {b.R, b.T + static_cast<LONG>(2LL * b.H / 5)};
    p[2] = {b.R - b.W / 6, b.B};
    p[3] = {b.L + b.W / 6, b.B};
    p[4] = {b.L, b.T + static_cast<LONG>(2LL * b.H / 5)};
    p[5] = p[0];
}

void CFORectCalloutShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L, b.B};
    p[1] = {b.L, b.T};
    p[2] = {b.R, b.T};
    p[3] = {b.R, b.B};
    p[4] = {b.L + static_cast<LONG>(2LL * b.W / 5), b.B};
    // The tip lies a fifth of the height beyond the bottom edge, so the bounds are larger than the
    // given rectangle: with T = 0 and B = 100 it is at y = 120. Points 4 and 6 are the pointer's
    // base, visited from right to left to keep the outline's direction.
    p[5] = {b.L + b.W / 20, b.B + b.H / 5};
    p[6] = {b.L + b.W / 5, b.B};
}

void CFORondCalloutShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    // All four quarters share this one rounded centre, so they meet without a gap. Each takes four
    // slots, and slots 12 and 13 put the pointer between the third and fourth quarter.
    const LONG mx = (b.L + b.R) / 2, my = (b.T + b.B) / 2;
    FOEllipseQuarterBezier(CRect(b.L, b.T, mx, my), p, 0);
    FOEllipseQuarterBezier(CRect(mx, b.T, b.R, my), p + 4, 1);
    FOEllipseQuarterBezier(CRect(mx, my, b.R, b.B), p + 8, 2);
    p[12] = {b.L + static_cast<LONG>(2LL * b.W / 5), b.B};
    p[13] = {b.L + b.W / 10, b.B + b.H / 5};
    FOEllipseQuarterBezier(CRect(b.L, my, mx, b.B), p + 14, 3);
}

void CFOFiveStarShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    // Outer corners take the even slots, in the pentagon's positions. All five must be set before
    // the inner corners, which are computed from them.
    p[0] = {b.L + b.W / 2, b.T};
    p[2] = {b.R, b.T + static_cast<LONG>(2LL * b.H / 5)};
    p[4] = {b.R - b.W / 6, b.B};
    p[6] = {b.L + b.W / 6, b.B};
    p[8] = {b.L, b.T + static_cast<LONG>(2LL * b.H / 5)};
    // Each inner corner crosses two lines through outer corners; parallel lines (a flat
    // rectangle) give the first line's start.
    const auto cross = [p](int a, int bb, int c, int d) {
        POINT out{};
        FOLineIntersection(out, p[a].x, p[a].y, p[bb].x, p[bb].y, p[c].x, p[c].y, p[d].x, p[d].y);
        return out;
    };
    // Example for a 60 by 50 rectangle at the origin: the line from (30,0) to (50,50) meets the
    // line from (0,20) to (60,20) at (38,20), the inner corner between points 0 and 2.
    p[1] = cross(0, 4, 8, 2);
    p[3] = cross(0, 4, 6, 2);
    p[5] = cross(8, 4, 6, 2);
    p[7] = cross(8, 4, 6, 0);
    p[9] = cross(8, 2, 6, 0);
}

// ---- Octagon

void CFOOctagonShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L + b.W / 4, b.T};
    p[1] = {b.R - b.W / 4, b.T};
    p[2] = {b.R, b.T + b.H / 4};
    p[3] = {b.R, b.B - b.H / 4};
    p[4] = {b.R - b.W / 4, b.B};
    p[5] = {b.L + b.W / 4, b.B};
    p[6] = {b.L, b.B - b.H / 4};
    p[7] = {b.L, b.T + b.H / 4};
}

void CFOOctagonShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    // Points 6 and 2 lie on the left and right edges and their x is not changed by the anchor, so
    // the limits stay the same from drag to drag. Stopping at the middle keeps the two ends of the
    // top edge from passing each other.
    pt.x = FOFigureLimit(pt.x, q[6].x, FOMidClamped(q[6].x, q[2].x));
    // Vertical movement is dropped; the x offset alone sets the size of the cuts.
    pt.y = GetBaseAnchor().y;
}

void CFOOctagonShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // Every corner cut changes by the same amount in x and in y.
    static const FOFigureAnchorMove kMoves[] = {{0, 1, 0},  {1, -1, 0}, {2, 0, 1},  {3, 0, -1},
                                                {4, -1, 0}, {5, 1, 0},  {6, 0, -1}, {7, 0, 1}};
    // For a 100 by 100 box at the origin an offset of 10 moves point 0 from x = 25 to 35, point 1
    // from 75 to 65 and point 2 from y = 25 to 35.
    const long long e = AnchorOffsetX(pt);
    FOApplyFigureAnchorMoves(q, kMoves, 8, e, e);
}

// ---- Hexagon

void CFOHexagonShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L + b.W / 4, b.T};
    p[1] = {b.R - b.W / 4, b.T};
    p[2] = {b.R, b.T + b.H / 2};
    p[3] = {b.R - b.W / 4, b.B};
    p[4] = {b.L + b.W / 4, b.B};
    p[5] = {b.L, b.T + b.H / 2};
}

void CFOHexagonShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    // The side tips 5 and 2 give the limits and are absent from the move table, so they hold
    // still. With a width of 80 from x = 0, an offset of 20 brings points 0 and 1 together at x =
    // 40, a diamond.
    pt.x = FOFigureLimit(pt.x, q[5].x, FOMidClamped(q[5].x, q[2].x));
    pt.y = GetBaseAnchor().y;
}

void CFOHexagonShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    static const FOFigureAnchorMove kMoves[] = {{0, 1, 0}, {1, -1, 0}, {3, -1, 0}, {4, 1, 0}};
    const long long e = AnchorOffsetX(pt);
    FOApplyFigureAnchorMoves(q, kMoves, 4, e, 0);
}

// ---- Triangle

void CFOTriangleShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L + b.W / 2, b.T};
    p[1] = {b.R, b.B};
    p[2] = {b.L, b.B};
    p[3] = p[0];
}

void CFOTriangleShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    // The full width between the bottom corners is allowed, since the apex may lean to either
    // side.
    pt.x = FOFigureLimit(pt.x, q[2].x, q[1].x);
    pt.y = GetBaseAnchor().y;
}

void CFOTriangleShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The apex slides along the top edge.
    q[0] = POINT{pt.x, GetBaseAnchor().y};
    // The closing point is a copy of the apex and must follow it, or the outline would end at the
    // old apex.
    q[3] = q[0];
}

// ---- Cube

void CFOCubeShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    // Points 0-3 are the back face, moved right and up, and 4-7 the front face. A box of 80 by 40
    // at the origin has its front from (0,10) to (60,40) and its back from (20,0) to (80,30).
    const OutlineBox b(rect);
    p[0] = {b.L + b.W / 4, b.T};
    p[1] = {b.R, b.T};
    p[2] = {b.R, b.B - b.H / 4};
    p[3] = {b.L + b.W / 4, b.B - b.H / 4};
    p[4] = {b.L, b.T + b.H / 4};
    p[5] = {b.R - b.W / 4, b.T + b.H / 4};
    p[6] = {b.R - b.W / 4, b.B};
    p[7] = {b.L, b.B};
}

void CFOCubeShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    // Corners 7 and 1 mark the left and right edges and never move with the anchor, so they are
    // steady limits.
    pt.x = FOFigureLimit(pt.x, q[7].x, q[1].x);
    pt.y = GetBaseAnchor().y;
}

void CFOCubeShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The depth of the box changes by the same amount in x and y.
    static const FOFigureAnchorMove kMoves[] = {{0, 1, 0}, {2, 0, -1}, {3, 1, -1}, {4, 0, 1}, {5, -1, 1}, {6, -1, 0}};
    // In the 80 by 40 box an offset of 5 moves point 0 from x = 20 to 25 and point 5 from (60,10)
    // to (55,15): the front shrinks while the outer bounds stay.
    const long long e = AnchorOffsetX(pt);
    FOApplyFigureAnchorMoves(q, kMoves, 6, e, e);
}

void CFOCubeShape::DrawFaces(CDC* pDC)
{
    if (!pDC || GetPointCount() < 8)
        return;
    for (const OutlineFace& f : kCubeFaces) {
        const std::vector<POINT> face = OutlinePick(GetPointArray(), f.idx, f.n);
        FillPolygon(pDC, face.data(), f.n, GetBkColor(), GetPatternColor(), GetBrushType());
    }
}

void CFOCubeShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    // Cleared before the count is checked, so a shape with too few points gives an empty result
    // and not the caller's old polygons.
    polygons.Clear();
    if (GetPointCount() >= 8)
        OutlineAddFaces(polygons, GetPointArray(), kCubeFaces, 3);
}

void CFOCubeShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 8)
        return;
    // The outer contour only: the hidden corner 3 and corner 5, where the three visible faces
    // meet, lie inside it.
    static const int kSilhouette[] = {0, 1, 2, 6, 7, 4};
    const std::vector<POINT> outline = OutlinePick(GetPointArray(), kSilhouette, 6);
    pArea->SetPolygon(outline.data(), 6);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOCubeShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    // Ports come before the track point check, so they are drawn even when there is nothing to
    // track.
    DrawPorts(pDC);
    const POINT* pTrack = GetTrackPointArray();
    if (!pTrack || GetTrackPointCount() < 8)
        return;
    for (const OutlineFace& f : kCubeFaces) {
        const std::vector<POINT> face = OutlinePick(pTrack, f.idx, f.n);
        FOGetVisualProxy()->DrawPolygonOutline(pDC, face.data(), f.n);
    }
}

void CFOCubeShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    // The saved state is put back afterwards, so pens or modes selected while tracking do not leak
    // into the caller's drawing.
    pDC->SaveDC();
    OutlineWireFrame(*this, pDC, kBoxWireFrame);
    pDC->RestoreDC(-1);
}

// ---- Bevel

void CFOBevelShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    p[0] = {b.L, b.T};
    p[1] = {b.R, b.T};
    p[2] = {b.R, b.B};
    p[3] = {b.L, b.B};
    p[4] = {b.L + b.W / 8, b.T + b.H / 8};
    p[5] = {b.R - b.W / 8, b.T + b.H / 8};
    p[6] = {b.R - b.W / 8, b.B - b.H / 8};
    p[7] = {b.L + b.W / 8, b.B - b.H / 8};
}

void CFOBevelShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    // Both directions count here, unlike the cube. Each stops at the middle, where the inner face
    // has shrunk to nothing; beyond it the inner corners would change sides.
    pt.x = FOFigureLimit(pt.x, q[0].x, FOMidClamped(q[0].x, q[2].x));
    pt.y = FOFigureLimit(pt.y, q[0].y, FOMidClamped(q[0].y, q[2].y));
}

void CFOBevelShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The inner face stays centred.
    static const FOFigureAnchorMove kMoves[] = {{4, 1, 1}, {5, -1, 1}, {6, -1, -1}, {7, 1, -1}};
    // With an 80 by 40 box at the origin the inner face runs from (10,5) to (70,35); an offset of
    // (5,3) makes it (15,8) to (65,32).
    FOApplyFigureAnchorMoves(q, kMoves, 4, AnchorOffsetX(pt), AnchorOffsetY(pt));
}

void CFOBevelShape::DrawFaces(CDC* pDC)
{
    if (!pDC || GetPointCount() < 8)
        return;
    for (const OutlineFace& f : kBevelFaces) {
        const std::vector<POINT> face = OutlinePick(GetPointArray(), f.idx, f.n);
        FillPolygon(pDC, face.data(), f.n, GetBkColor(), GetPatternColor(), GetBrushType());
    }
}

void CFOBevelShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    if (GetPointCount() >= 8)
        OutlineAddFaces(polygons, GetPointArray(), kBevelFaces, 5);
}

namespace {
// The rectangle of the current points as the hit area (bevel and can).
void OutlineRectArea(CFODrawShape& shape, CFOArea* pArea, CRect& rcPosition)
{
    // The area is an upright rectangle around the points. Callers must have checked pArea, and
    // they mark the rectangle dirty themselves afterwards.
    CRect rc;
    shape.GetCurrentPointsRect(rc);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    pArea->SetPolygon(corners, 4);
    rcPosition = pArea->GetBoundRect();
    shape.ExpandForLabel(rcPosition);
}
}  // namespace

void CFOBevelShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 8)
        return;
    OutlineRectArea(*this, pArea, m_rcPosition);
    SetRectDirty();
}

void CFOBevelShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    DrawPorts(pDC);
    const POINT* t = GetTrackPointArray();
    if (!t || GetTrackPointCount() < 8)
        return;
    FOGetVisualProxy()->DrawPolygonOutline(pDC, t, 4);
    // The inner loop closes at 4 and continues to 0, which draws the first corner edge; the loop
    // below adds the other three, 5-1, 6-2 and 7-3.
    const POINT inner[6] = {t[4], t[5], t[6], t[7], t[4], t[0]};
    pDC->Polyline(inner, 6);
    for (int i = 1; i <= 3; ++i) {
        pDC->MoveTo(t[4 + i]);
        pDC->LineTo(t[i]);
    }
}

void CFOBevelShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    pDC->SaveDC();
    OutlineWireFrame(*this, pDC, kBoxWireFrame);
    pDC->RestoreDC(-1);
}

// ---- Can

void CFOCanShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const OutlineBox b(rect);
    // The lid is a whole ellipse in slots 0-12, a fifth of the height tall; the lower arc fills
    // slots 13-19. For T = 0 and B = 100 their ellipses span y = 0 to 20 and 80 to 100.
    FOEllipseToBezier(CRect(b.L, b.T, b.R, b.T + b.H / 5), p);
    FOEllipseToBezierDirected(CRect(b.L, b.B - b.H / 5, b.R, b.B), p + 13, FALSE);
}

void CFOCanShape::Create(const CRect& rect, const CString& strCaption)
{
    // The array must have its 20 entries before the points are written into it. The ports base is
    // called directly, so the frame's own creation steps do not run.
    SetPointCount(20);
    BuildFigurePoints(rect, GetPointArray());
    CFODrawPortsShape::Create(rect, strCaption);
    UpdateBounds();
    CreateDefaultPorts();
}

void CFOCanShape::DrawFaces(CDC* pDC)
{
    if (!pDC || GetPointCount() < 20)
        return;
    // The body takes this shape's gradient and transparency, as the lid does.
    PrepareProxyFill();
    // The body is filled first from all 20 points, so that the lid, the first 13, is painted over
    // its top.
    FOGetVisualProxy()->FillBezierPie(pDC, GetPointArray(), 20, GetBkColor(), GetPatternColor(),
                                      static_cast<UINT>(GetBrushType()), GetBrush(pDC));
    FillBezier(pDC, GetPointArray(), 13, GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOCanShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    // The outline handed out is the bounding rectangle, not the curved contour.
    const CRect rc = GetBoundRect();
    polygons.AddRect(rc);
}

void CFOCanShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 20)
        return;
    OutlineRectArea(*this, pArea, m_rcPosition);
    SetRectDirty();
}

namespace {
// The lid and the body of the can as one path.
void OutlineCanPath(CDC* pDC, const POINT* t)
{
    pDC->BeginPath();
    pDC->MoveTo(t[0]);
    // Twelve points after the start make four curves, three points each, which bring the lid back
    // to its beginning.
    pDC->PolyBezierTo(t + 1, 12);
    // The sides join the ends of the lower arc, 19 and 13, to opposite ends of the lid: 12 is
    // where the lid closes, and 6 is two curves, half the ellipse, from its start.
    pDC->MoveTo(t[19]);
    pDC->LineTo(t[12]);
    pDC->LineTo(t[6]);
    pDC->LineTo(t[13]);
    pDC->LineTo(t[19]);
    // A new figure has to start at 13, because the sides ended at 19; the six points that follow
    // are the two curves of the lower arc.
    pDC->MoveTo(t[13]);
    pDC->PolyBezierTo(t + 14, 6);
    pDC->EndPath();
}
}  // namespace

void CFOCanShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    DrawPorts(pDC);
    const POINT* t = GetTrackPointArray();
    if (!t || GetTrackPointCount() < 20)
        return;
    OutlineCanPath(pDC, t);
    pDC->StrokeAndFillPath();
}

void CFOCanShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || GetPointCount() < 20)
        return;
    FOPPointList arPoints;
    GetOutlinePointList(arPoints);
    // Converted once before the split, so lid and body are both in device units.
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    FOPPointList lid, body;
    // The split must match the slots used when building: 13 lid points, then 7 for the lower arc.
    // Joined in one list, the curves would run on from the lid into the body.
    for (int i = 0; i < 13; ++i)
        lid.Add(arPoints[i]);
    for (int i = 13; i < 20; ++i)
        body.Add(arPoints[i]);
    for (FOPPointList* pList : {&lid, &body}) {
        // Both lists hold Bezier points, so TRUE is passed where the straight wire frames pass
        // FALSE.
        if (GetTrackStyle())
            DrawTrackCurve(pDC, *pList, TRUE, FALSE);
        else
            DrawTrackCurveSingle(pDC, *pList, TRUE, FALSE);
    }
}
