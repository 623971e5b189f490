/*
 * Builds, draws, tracks and stores three closed figures: an ellipse kept as four cubic runs, and a
 * second ellipse and a rounded rectangle that share the outline from FOBuildRoundedOutline. For
 * those two, the shape's point array holds the current geometry while m_outlinePolygon adds a kind
 * (plain or control) to each point. The two are paired by index, so their counts must agree.
 * BuildOutlineArea copies the current points back into the outline, and the outline polygon, the
 * track outline and the path conversion rely on that copy. m_trackTemplate does the same job for
 * the tracking points during a drag. The rounded rectangle also keeps an anchor inside its
 * top-left corner, from which the corner radius is worked out.
 */
#include "figures/foellipseshape.h"

#include "coll.h"
#include "dc.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "lines/fopathshape.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOEllipseShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOEllipseShape2, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFORoundRectShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

FOPSimplePolygon FOBuildRoundedOutline(const CRect& rect, LONG r)
{
    // The radius is cut to half of the side less one in each direction.
    const LONG rx = std::min(r, (rect.right - rect.left - 1) / 2), ry = std::min(r, (rect.bottom - rect.top - 1) / 2);
    // An empty or inverted rectangle gives a negative half side, so both radii are held at 0 or
    // above. For a 100 x 50 rectangle and r = 50 they come out as 49 and 24: each direction is cut
    // on its own, and the corner may be elliptical.
    const FOPSimplePolygon built(FOPRect(rect), std::max<LONG>(rx, 0), std::max<LONG>(ry, 0));
    const LONG m = built.GetPointCount();
    FOPSimplePolygon out(m + 1, 16);
    const FOPPoint bottom = FOPRect(rect).BottomCenter();
    const POINT ptBottom{bottom.x, bottom.y};
    out.Insert(0, ptBottom, FOP_POINT_NORMAL);
    if (m >= 2) {
        // The four arcs of the builder (17 points) start at the bottom-left one; its plain
        // corners (5 points) at the bottom-left corner.
        const LONG s = m == 17 ? m - 5 : m - 2;
        // Walks the builder's closed ring once from s, skipping index 0 on the wrap because it is
        // the same point as m - 1. With m = 17 the order is 12 to 16, then 1 to 11, which is 16
        // points; with m = 5 it is 3, 4, 1, 2. The bottom middle at both ends makes 18 or 6 in
        // all.
        for (LONG k = 0; k < m - 1; ++k) {
            const LONG i = s + k <= m - 1 ? s + k : s + k - (m - 1);
            // The closing point stands for the first one, kind included.
            out.Insert(out.GetPointCount(), built.GetPoint(i), built.GetFlag(i == m - 1 ? 0 : i));
        }
    }
    // The bottom middle is repeated to close the outline. RoundConvertToPath counts on this last
    // point being a spare it may overwrite.
    out.Insert(out.GetPointCount(), ptBottom, FOP_POINT_NORMAL);
    return out;
}

namespace {

// Appends the hot spot property, switched off, to the list of custom values. The three
// InitCustomValues overrides call it after the base has filled its own.
void RoundAddHotSpotDefault(std::vector<FOPCustomValue>& values)
{
    FOPPropertyValue v;
    v.SetBool(FALSE);
    values.push_back(FOPCustomValue{P_ID_HOTSPOT, v});
}

// Copies the kinds of the first n points into a plain array for calls that take points and kinds
// side by side. Kind i belongs to point i, so the polygon must have been built for the same number
// of points; a negative n gives an empty array.
std::vector<BYTE> RoundKinds(const FOPSimplePolygon& polygon, int n)
{
    std::vector<BYTE> kinds(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        kinds[static_cast<std::size_t>(i)] = polygon.GetFlag(i);
    return kinds;
}

// The polygon's kinds with the shape's current points.
FOPSimplePolygon RoundWithPoints(const FOPSimplePolygon& kinds, const POINT* pPoints, int n)
{
    const std::vector<BYTE> flags = RoundKinds(kinds, n);
    return FOPSimplePolygon(pPoints, flags.data(), n, FALSE);
}

// Turns curves into short straight runs, for the area and the tracking calls that take nothing but
// points and would otherwise join up the control points.
FOPPolygon RoundFlatten(const FOPSimplePolygon& polygon)
{
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, polygon);
    return flat;
}

// The rounded outline filled with the fill properties and outlined with the shape's pen.
void RoundDrawOutline(CFODrawShape& shape, CDC* pDC, const FOPSimplePolygon& kinds)
{
    // Positions come from the shape's point array and just the kinds from the polygon, so the
    // drawing follows the shape even where the polygon's own points are older.
    const int n = shape.GetPointCount();
    if (!pDC || n <= 0)
        return;
    shape.PrepareProxyFill();
    // These starting values are what gets drawn with wherever a property getter leaves its
    // argument untouched.
    COLORREF crPattern = 0, crBack = 0xFFFFFF;
    int nType = 1;
    shape.GetPropInt(nType, P_ID_BURSHTYPE);
    shape.GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    shape.GetPropColor(crBack, P_ID_BK_COLOR);
    const std::vector<BYTE> flags = RoundKinds(kinds, n);
    FOGetVisualProxy()->FillPolyDraw(pDC, shape.GetNormalBoundRect(), n, shape.GetPointArray(), flags.data(), crBack,
                                     crPattern, static_cast<UINT>(nType), shape.GetBrush(pDC));
}

void RoundDrawShadow(CFODrawShape& shape, CDC* pDC, const FOPSimplePolygon& kinds)
{
    const int n = shape.GetPointCount();
    if (!pDC || n <= 0)
        return;
    const int dx = shape.GetPropShadowOffsetX(), dy = shape.GetPropShadowOffsetY();
    // The offset goes onto a copy, as the shape's own points must stay where they are. The
    // bounding rectangle is moved by the same offset further down so that the fill matches the
    // shifted points.
    std::vector<POINT> points(shape.GetPointArray(), shape.GetPointArray() + n);
    for (POINT& p : points) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    CRect rc = shape.GetNormalBoundRect();
    rc.OffsetRect(dx, dy);
    const std::vector<BYTE> flags = RoundKinds(kinds, n);
    FOGetVisualProxy()->FillPolyDraw(pDC, rc, n, points.data(), flags.data(), shape.GetPropShadowColor(),
                                     shape.GetPropShadowPatternColor(),
                                     static_cast<UINT>(shape.GetPropShadowBrushType()), shape.GetShadowBrush(pDC));
}

// The flattened outline in device units with the tracking pens.
void RoundDrawTrackOutline(CFODrawShape& shape, CDC* pDC, const FOPPolygon& flat)
{
    if (!pDC || flat.GetSize() <= 0)
        return;
    FOPPointList arPoints;
    for (LONG i = 0; i < flat.GetSize(); ++i)
        arPoints.Add(CPoint(flat.GetPoint(i)));
    // The conversion has to come before the mapping is changed, since it uses the mapping in
    // force. After it the points are device units, and MM_TEXT with both origins at 0 draws them
    // one to one. SaveDC and RestoreDC put the caller's mapping back.
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    if (shape.GetTrackStyle())
        shape.DrawTrackCurve(pDC, arPoints, FALSE, TRUE);
    else
        shape.DrawTrackCurveSingle(pDC, arPoints, FALSE, TRUE);
    pDC->RestoreDC(-1);
}

// The tracking points in the template's kinds, flattened and outlined.
void RoundDrawTrackTemplate(CFODrawShape& shape, CDC* pDC, const FOPSimplePolygon& templ)
{
    // The template supplies kinds and the shape supplies the tracking points, so a template with
    // another number of points would give the wrong kinds. TrackAnchor keeps the two counts equal
    // when it rebuilds the template.
    const POINT* t = shape.GetTrackPointArray();
    const int n = shape.GetTrackPointCount();
    if (!t || n <= 0)
        return;
    const FOPPolygon flat = RoundFlatten(RoundWithPoints(templ, t, n));
    FOGetVisualProxy()->DrawPolygonOutline(pDC, flat.GetPointArray(), flat.GetSize());
}

// The outline without the bottom-middle start, closed on its new first point, as a path.
CFODrawShape* RoundConvertToPath(CFODrawShape& shape, const FOPSimplePolygon& outline, const void* pFlatten,
                                 const BOOL* pbKeepCurves)
{
    // Works on a copy, so the shape's outline keeps its bottom-middle start. Fewer than three
    // points leave nothing to close once the first is gone, and the answer is null.
    FOPSimplePolygon path(outline);
    if (path.GetPointCount() < 3)
        return nullptr;
    path.RemovePoints(0, 1);
    // After the removal the last point is still the old bottom middle. It is overwritten with the
    // new first point and made plain, so an outline of 18 points becomes a closed path of 17 and
    // one of 6 becomes 5.
    path.GetPointForWrite(path.GetPointCount() - 1) = path.GetPoint(0);
    path.SetFlag(path.GetPointCount() - 1, FOP_POINT_NORMAL);
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(path, 0xFFFF);
    return shape.BuildPathShape(pFlatten, polygons, TRUE, pbKeepCurves && *pbKeepCurves);
}

// The square around the centre with half side r.
CRect RoundSquare(const POINT& centre, LONG r) { return CRect(centre.x - r, centre.y - r, centre.x + r, centre.y + r); }

// The circle operations of both ellipse classes; FALSE for a radius of 0.
template <class TShape>
BOOL RoundCircleFromCenter(TShape& shape, const CPoint& c, const CPoint& on, const CString& strCaption)
{
    // The shape is rebuilt through its own Create on a square around c. With c at (0, 0) and on at
    // (30, 0) the radius is 30 and the square runs from -30 to 30 both ways. On FALSE the shape
    // has not been touched.
    const LONG r = FORound(FODistance(c.x, c.y, on.x, on.y));
    if (r <= 0)
        return FALSE;
    shape.Create(RoundSquare(c, r), strCaption);
    return TRUE;
}

// The distance is halved before it is rounded, so the radius is rounded just once. Points (0, 0)
// and (100, 0) give radius 50 around (50, 0), which is the square (0, -50) to (100, 50).
template <class TShape>
BOOL RoundCircleFromDiameter(TShape& shape, const CPoint& p1, const CPoint& p2)
{
    const LONG r = FORound(FODistance(p1.x, p1.y, p2.x, p2.y) / 2.0);
    if (r <= 0)
        return FALSE;
    shape.Create(RoundSquare(FOMidPoint(p1, p2), r), CString());
    return TRUE;
}

// Takes the radius from the centre found to p1. Where no centre can be found, p1 and p2 are used
// as a diameter and p3 has no influence, so the call can still succeed.
template <class TShape>
BOOL RoundCircleFrom3Points(TShape& shape, const CPoint& p1, const CPoint& p2, const CPoint& p3)
{
    POINT c{};
    if (!FOCircleCenterFrom3Points(c, p1, p2, p3))
        return RoundCircleFromDiameter(shape, p1, p2);
    const LONG r = FORound(FODistance(c.x, c.y, p1.x, p1.y));
    if (r <= 0)
        return FALSE;
    shape.Create(RoundSquare(c, r), CString());
    return TRUE;
}

}  // namespace

// ---- CFOEllipseShape

CFOEllipseShape::CFOEllipseShape()
{
    // Sets the type id and a non-transparent fill, and turns the frame handles on. The points do
    // not exist until Create or Serialize supplies them.
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, FALSE);
    SetFrameHandles(TRUE);
}

CFOEllipseShape::CFOEllipseShape(const CFOEllipseShape& other) : CFODrawPortsShape(other) { SetFrameHandles(TRUE); }

// Nothing is stored beyond the base's data. Loading also sets m_nHotSpotCheck, which the body and
// shadow drawing pass to FOPassesHotSpotRule.
void CFOEllipseShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsLoading())
        m_nHotSpotCheck = 1;
}

// Writes 13 points, so p must have room for that many. The four runs start at the lower right
// diagonal and go by the upper right, upper left and lower left back to the start.
void CFOEllipseShape::BuildBezierPoints(const CRect& rect, POINT* p)
{
    // The sides are widened to double before the subtraction, so a rectangle with far apart edges
    // does not overflow.
    const double a = (static_cast<double>(rect.right) - rect.left) * 0.5;
    const double b = (static_cast<double>(rect.bottom) - rect.top) * 0.5;
    const double cx = rect.left + a, cy = rect.top + b;
    // With k1 (about 1.098) and k2 (about 0.317) each run leaves its diagonal point along the
    // tangent and touches the middle of a side halfway: in units of a, sqrt(2)/8 + 3/4 * k1 = 1.
    // For a 100 x 100 box at 0 the first point is 85.36 and its control point (104.88, 65.83), cut
    // to (85, 85) and (104, 65); control points may thus lie outside the box.
    const double s = std::sqrt(2.0), k1 = (8.0 - s) / 6.0, k2 = (7.0 * s - 8.0) / 6.0;
    const double pts[12][2] = {{cx + a / s, cy + b / s}, {cx + a * k1, cy + b * k2}, {cx + a * k1, cy - b * k2},
                               {cx + a / s, cy - b / s}, {cx + a * k2, cy - b * k1}, {cx - a * k2, cy - b * k1},
                               {cx - a / s, cy - b / s}, {cx - a * k1, cy - b * k2}, {cx - a * k1, cy + b * k2},
                               {cx - a / s, cy + b / s}, {cx - a * k2, cy + b * k1}, {cx + a * k2, cy + b * k1}};
    for (int i = 0; i < 12; ++i)
        p[i] = POINT{static_cast<LONG>(FOTruncate(pts[i][0])), static_cast<LONG>(FOTruncate(pts[i][1]))};
    // Copied, not computed again, so the curve closes exactly.
    p[12] = p[0];
}

// A box with a side under kSmallSide is first built as 100 x 100 at the same top-left corner,
// because the points are cut to whole units, and then scaled down about that corner. A 20 x 10 box
// uses the factors 0.2 and 0.1. The rotation centre is updated last so that it is taken after the
// scaling.
void CFOEllipseShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(13);
    const bool bSmall = rect.right - rect.left < kSmallSide || rect.bottom - rect.top < kSmallSide;
    BuildBezierPoints(bSmall ? CRect(rect.left, rect.top, rect.left + 100, rect.top + 100) : rect, GetPointArray());
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
    if (bSmall)
        Scale((rect.right - rect.left) * 0.01, (rect.bottom - rect.top) * 0.01, rect.left, rect.top);
    UpdateRotateCenter();
}

BOOL CFOEllipseShape::CreateCircleFromCenter(const CPoint& c, const CPoint& on, const CString& strCaption)
{
    return RoundCircleFromCenter(*this, c, on, strCaption);
}

BOOL CFOEllipseShape::CreateCircleFromDiameter(const CPoint& p1, const CPoint& p2)
{
    return RoundCircleFromDiameter(*this, p1, p2);
}

BOOL CFOEllipseShape::CreateCircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3)
{
    return RoundCircleFrom3Points(*this, p1, p2, p3);
}

// Besides filling pArea this refreshes m_rcPosition. The label is added after the curve's bounds
// are taken, because the assignment would wipe out an earlier enlargement.
void CFOEllipseShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->SetPoints(GetPointArray(), GetPointCount(), CFOArea::kClosedBezier);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOEllipseShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    RoundAddHotSpotDefault(m_customValues);
}

void CFOEllipseShape::DrawTrackPolygon(CDC* pDC)
{
    const POINT* t = GetTrackPointArray();
    const int n = GetTrackPointCount();
    if (!pDC || !t || n < 4)
        return;
    pDC->BeginPath();
    pDC->MoveTo(t[0]);
    // PolyBezierTo takes three points for each run after the current position, so the count is cut
    // to a multiple of three: 13 points give 12. Fewer than 4 points hold no full run and are
    // turned away above.
    pDC->PolyBezierTo(t + 1, ((n - 1) / 3) * 3);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

// Shadow and body ask the same hot spot rule, so a shape whose body is held back casts no shadow
// either.
void CFOEllipseShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0 && FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        DrawShadowBezier(pDC, GetPointArray(), GetPointCount());
}

void CFOEllipseShape::DrawEllipseBody(CDC* pDC)
{
    if (pDC && GetPointCount() > 0 && FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        FillBezier(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOEllipseShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    FOPPointList arPoints;
    GetOutlinePointList(arPoints);
    if (arPoints.GetSize() == 0)
        return;
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, arPoints, TRUE, TRUE);
    else
        DrawTrackCurveSingle(pDC, arPoints, TRUE, TRUE);
}

void CFOEllipseShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    // The drawn curve itself: four cubic runs of its thirteen points. The reference
    // rectangle holds the control points, which stand outside the curve.
    if (GetPointCount() == 13) {
        polygons.Insert(FOPSimplePolygon(GetPointArray(), 13, TRUE), 0xFFFF);
        return;
    }
    // With another point count the ellipse is made from the reference rectangle and then carried
    // over by the matrix point by point.
    const CRect& rc = GetReferenceRect();
    const POINT c{FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom)};
    // The subtraction is done in 64 bits because the edges of a LONG rectangle can lie further
    // apart than a LONG holds; half of the widest span, 4294967295 / 2 = 2147483647, fits again.
    FOPSimplePolygon ellipse(c, LONG((std::int64_t(rc.right) - rc.left) / 2), LONG((std::int64_t(rc.bottom) - rc.top) / 2), 0, 3600, FALSE);
    const CFOMatrix* pMatrix = GetOrCreateMatrix();
    for (LONG i = 0; i < ellipse.GetPointCount(); ++i)
        pMatrix->TransformPoint(ellipse.GetPointForWrite(i));
    polygons.Insert(ellipse, 0xFFFF);
}

// ---- CFOEllipseShape2

CFOEllipseShape2::CFOEllipseShape2()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, FALSE);
    SetFrameHandles(TRUE);
}

// The tracking template is taken from the other shape's outline and not from its template, so a
// drag in progress there does not reach the copy.
CFOEllipseShape2::CFOEllipseShape2(const CFOEllipseShape2& other)
    : CFODrawPortsShape(other),
      m_rcCreate(other.m_rcCreate),
      m_outlinePolygon(other.m_outlinePolygon),
      m_trackTemplate(other.m_outlinePolygon)
{
    SetFrameHandles(TRUE);
}

// Stored after the base's data are the create rectangle as four LONGs and then the outline with
// its point kinds; loading must read them in that order. The tracking template is not stored but
// set equal to the outline.
void CFOEllipseShape2::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_rcCreate.left) << static_cast<LONG>(m_rcCreate.top)
           << static_cast<LONG>(m_rcCreate.right) << static_cast<LONG>(m_rcCreate.bottom);
        m_outlinePolygon.Serialize(ar);
        return;
    }
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_rcCreate = CRect(l, t, r, b);
    m_outlinePolygon.Serialize(ar);
    m_trackTemplate = m_outlinePolygon;
    m_nHotSpotCheck = 1;
}

void CFOEllipseShape2::Create(const CRect& rect, const CString& strCaption)
{
    CRect rc = rect;
    rc.NormalizeRect();
    m_rcCreate = rc;
    // The larger half side is passed as the radius and FOBuildRoundedOutline cuts it for each
    // direction. A 200 x 100 box gives 100 and 50, hence r = 100, which is cut to 99 across and 49
    // down: nearly a full ellipse.
    const LONG rx = FORound((rc.right - rc.left) * 0.5), ry = FORound((rc.bottom - rc.top) * 0.5);
    m_outlinePolygon = FOBuildRoundedOutline(rc, std::max(rx, ry));
    m_trackTemplate = m_outlinePolygon;
    const int n = m_outlinePolygon.GetPointCount();
    // The point array must have its new size before the outline's points are written into it.
    SetPointCount(n);
    for (int i = 0; i < n; ++i)
        GetPointArray()[i] = m_outlinePolygon.GetPoint(i);
    CFODrawPortsShape::Create(rc, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
    UpdateRotateCenter();
}

BOOL CFOEllipseShape2::CreateCircleFromCenter(const CPoint& c, const CPoint& on, const CString& strCaption)
{
    return RoundCircleFromCenter(*this, c, on, strCaption);
}

BOOL CFOEllipseShape2::CreateCircleFromDiameter(const CPoint& p1, const CPoint& p2)
{
    return RoundCircleFromDiameter(*this, p1, p2);
}

BOOL CFOEllipseShape2::CreateCircleFrom3Points(const CPoint& p1, const CPoint& p2, const CPoint& p3)
{
    return RoundCircleFrom3Points(*this, p1, p2, p3);
}

void CFOEllipseShape2::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n <= 0)
        return;
    // Keeps the kinds and takes over the shape's current points. Without this step the outline
    // would stay where the shape was before it was moved or reshaped.
    m_outlinePolygon = RoundWithPoints(m_outlinePolygon, GetPointArray(), n);
    const FOPPolygon flat = RoundFlatten(m_outlinePolygon);
    pArea->SetPolygon(flat.GetPointArray(), flat.GetSize());
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOEllipseShape2::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    RoundAddHotSpotDefault(m_customValues);
}

void CFOEllipseShape2::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    RoundDrawTrackTemplate(*this, pDC, m_trackTemplate);
    DrawPorts(pDC);
}

void CFOEllipseShape2::OnDrawShadow(CDC* pDC)
{
    if (FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        RoundDrawShadow(*this, pDC, m_outlinePolygon);
}

void CFOEllipseShape2::DrawRoundedBody(CDC* pDC)
{
    if (FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        RoundDrawOutline(*this, pDC, m_outlinePolygon);
}

void CFOEllipseShape2::DrawTrackOutline(CDC* pDC) { RoundDrawTrackOutline(*this, pDC, RoundFlatten(m_outlinePolygon)); }

// Hands out the outline with its curve kinds, as it stood after the last Create, load or
// BuildOutlineArea.
void CFOEllipseShape2::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(m_outlinePolygon, 0xFFFF);
}

CFODrawShape* CFOEllipseShape2::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    return RoundConvertToPath(*this, m_outlinePolygon, pFlatten, pbKeepCurves);
}

// ---- CFORoundRectShape

CFORoundRectShape::CFORoundRectShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, FALSE);
    SetFrameHandles(TRUE);
}

CFORoundRectShape::CFORoundRectShape(const CFORoundRectShape& other)
    : CFODrawPortsShape(other),
      m_rcCreate(other.m_rcCreate),
      m_outlinePolygon(other.m_outlinePolygon),
      m_trackTemplate(other.m_outlinePolygon)
{
    SetFrameHandles(TRUE);
}

// The anchor is stored in its base form, slot 1, ahead of the create rectangle and the outline;
// the order is part of the stored layout.
void CFORoundRectShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    CPoint& ptAnchor = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(ptAnchor.x) << static_cast<LONG>(ptAnchor.y);
        ar << static_cast<LONG>(m_rcCreate.left) << static_cast<LONG>(m_rcCreate.top)
           << static_cast<LONG>(m_rcCreate.right) << static_cast<LONG>(m_rcCreate.bottom);
        m_outlinePolygon.Serialize(ar);
        return;
    }
    LONG x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    ar >> x >> y >> l >> t >> r >> b;
    ptAnchor = CPoint(x, y);
    m_rcCreate = CRect(l, t, r, b);
    m_outlinePolygon.Serialize(ar);
    m_trackTemplate = m_outlinePolygon;
    // Slot 0, the anchor as seen on the drawing, is not stored. It is worked out from slot 1 by
    // the matrix, so this must follow the base's loading.
    POINT pt = ptAnchor;
    GetOrCreateMatrix()->TransformPoint(pt);
    m_anchors[kAnchorFirst][0] = pt;
    m_nHotSpotCheck = 1;
}

// nDivisor must not be 0, as the anchor uses whole-number division; CreateWithRadiusDivisor turns
// 0 away and Create passes 8. A 200 x 80 box with 8 puts the anchor 25 right of and 10 below the
// corner and uses the larger value, 25, as the radius of all four corners.
void CFORoundRectShape::BuildWithDivisor(const CRect& rect, int nDivisor, const CString& strCaption)
{
    CRect rc = rect;
    rc.NormalizeRect();
    m_rcCreate = rc;
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    const CPoint ptAnchor(rc.left + w / nDivisor, rc.top + h / nDivisor);
    m_anchors[kAnchorFirst][0] = ptAnchor;
    m_anchors[kAnchorFirst][1] = ptAnchor;
    const LONG rx = FORound(static_cast<double>(w) / nDivisor), ry = FORound(static_cast<double>(h) / nDivisor);
    m_outlinePolygon = FOBuildRoundedOutline(rc, std::max(rx, ry));
    m_trackTemplate = m_outlinePolygon;
    const int n = m_outlinePolygon.GetPointCount();
    SetPointCount(n);
    for (int i = 0; i < n; ++i)
        GetPointArray()[i] = m_outlinePolygon.GetPoint(i);
    CFODrawPortsShape::Create(rc, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
    UpdateRotateCenter();
}

void CFORoundRectShape::Create(const CRect& rect, const CString& strCaption) { BuildWithDivisor(rect, 8, strCaption); }

BOOL CFORoundRectShape::CreateWithRadiusDivisor(const CRect& rect, int nDivisor, const CString& strCaption)
{
    if (nDivisor == 0)
        return FALSE;
    BuildWithDivisor(rect, nDivisor, strCaption);
    return TRUE;
}

// The corners are sharp when the base anchor lies exactly on the top-left corner of the create
// rectangle. Both are in base coordinates, so turning the shape does not change the answer.
BOOL CFORoundRectShape::IsSharp() const { return m_anchors[kAnchorFirst][1] == m_rcCreate.TopLeft(); }

// Uses the larger of the two distances from the corner, the same choice as BuildWithDivisor: an
// anchor 25 right and 10 down gives 25. A distance of 0 counts as 1, so callers wanting a sharp
// corner must ask IsSharp first.
LONG CFORoundRectShape::GetRadiusFromAnchor(const CPoint& pt) const
{
    LONG rx = pt.x - m_rcCreate.left, ry = pt.y - m_rcCreate.top;
    if (rx == 0)
        rx = 1;
    if (ry == 0)
        ry = 1;
    return std::max(rx, ry);
}

void CFORoundRectShape::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n <= 0)
        return;
    m_outlinePolygon = RoundWithPoints(m_outlinePolygon, GetPointArray(), n);
    // Sharp corners have no curves to flatten, so the points go into the area as they are.
    if (IsSharp()) {
        pArea->SetPolygon(GetPointArray(), n);
    } else {
        const FOPPolygon flat = RoundFlatten(m_outlinePolygon);
        pArea->SetPolygon(flat.GetPointArray(), flat.GetSize());
    }
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

// The create rectangle limits the anchor and decides IsSharp, so it has to follow the base points
// whenever the base class changes them, as after a restored state or a frame resize.
void CFORoundRectShape::UpdateCreateRectFromBase()
{
    CRect rc;
    GetBasePointsRect(rc);
    m_rcCreate = rc;
}

void CFORoundRectShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    CFODrawPortsShape::RestoreGeometryState(pState);
    UpdateCreateRectFromBase();
}

void CFORoundRectShape::ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle)
{
    CFODrawPortsShape::ApplyFrameResize(rect, matrix, offset, nHandle);
    UpdateCreateRectFromBase();
}

void CFORoundRectShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    RoundAddHotSpotDefault(m_customValues);
}

void CFORoundRectShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    // Slot 2 is the tracked anchor in drawing coordinates, so it is taken back through the matrix
    // before being compared with the corner. An offset of (1, 1) uses the base's plain polygon,
    // one of (0, 2) the rounded template. The margin matters because the way through the matrix
    // ends on whole units.
    POINT pt = m_anchors[kAnchorFirst][2];
    GetOrCreateMatrix()->InverseTransformPoint(pt);
    if (std::abs(pt.x - m_rcCreate.left) >= 2 || std::abs(pt.y - m_rcCreate.top) >= 2) {
        RoundDrawTrackTemplate(*this, pDC, m_trackTemplate);
        DrawPorts(pDC);
    } else {
        CFODrawPortsShape::DrawTrackPolygon(pDC);
    }
}

void CFORoundRectShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || !FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        return;
    if (IsSharp())
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
    else
        RoundDrawShadow(*this, pDC, m_outlinePolygon);
}

void CFORoundRectShape::DrawRoundRectBody(CDC* pDC)
{
    if (!pDC || GetPointCount() <= 0 || !FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        return;
    // The sharp case fills a plain polygon and needs no point kinds; the rounded case passes them
    // on so that control points are drawn as curves.
    if (IsSharp()) {
        COLORREF crBack = 0xFFFFFF, crPattern = 0;
        int nType = 1;
        GetPropColor(crBack, P_ID_BK_COLOR);
        GetPropColor(crPattern, P_ID_PATTERNCOLOR);
        GetPropInt(nType, P_ID_BURSHTYPE);
        FillPolygon(pDC, GetPointArray(), GetPointCount(), crBack, crPattern, nType);
    } else {
        RoundDrawOutline(*this, pDC, m_outlinePolygon);
    }
}

void CFORoundRectShape::DrawTrackOutline(CDC* pDC) { RoundDrawTrackOutline(*this, pDC, RoundFlatten(m_outlinePolygon)); }

// The radius handle is placed at slot 0, the anchor after the matrix, so that it lies on the shape
// as drawn.
void CFORoundRectShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    CFODrawPortsShape::AddExtraHandles(pList);
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14));
}

CPoint CFORoundRectShape::LimitedAnchor(int dx, int dy)
{
    const CFOMatrix* pMatrix = GetMatrix();
    POINT pt = m_anchors[kAnchorFirst][1];
    if (!pMatrix) {
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
        return CPoint(pt);
    }
    // The drag distance is measured on the drawing, so it is added between the matrix and its
    // inverse. Added to the base anchor, it would pull along the wrong axis on a turned shape. The
    // result is then held to the top-left quarter of the create rectangle: for 200 x 80 at 0, x
    // from 0 to 100 and y from 0 to 40.
    pMatrix->TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    pMatrix->InverseTransformPoint(pt);
    pt.x = FOFigureLimit(pt.x, m_rcCreate.left, FOMidClamped(m_rcCreate.left, m_rcCreate.right));
    pt.y = FOFigureLimit(pt.y, m_rcCreate.top, FOMidClamped(m_rcCreate.top, m_rcCreate.bottom));
    return CPoint(pt);
}

int CFORoundRectShape::MoveAnchor(int dx, int dy)
{
    const CPoint ptBase = LimitedAnchor(dx, dy);
    m_anchors[kAnchorFirst][1] = ptBase;
    ApplyMatrixToPoints();
    // Radius 0 has to be given here for a sharp corner, because GetRadiusFromAnchor answers at
    // least 1.
    const LONG r = IsSharp() ? 0 : GetRadiusFromAnchor(ptBase);
    m_outlinePolygon = FOBuildRoundedOutline(m_rcCreate, r);
    const int n = m_outlinePolygon.GetPointCount();
    // Changing between sharp and rounded changes the number of points, for example from 6 to 18,
    // so the count is set before the loop writes by index.
    if (n != GetPointCount())
        SetPointCount(n);
    // The outline was built on the create rectangle and is in base coordinates. Its points go into
    // the base points, and the ApplyMatrixToPoints that follows makes the current ones; the bounds
    // come last because they depend on those.
    for (int i = 0; i < n; ++i)
        m_basePoints[static_cast<std::size_t>(i)] = m_outlinePolygon.GetPoint(i);
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

// Finds the limited anchor as LimitedAnchor does but writes just slot 2, the template and the
// tracking points. The base anchor and the outline stay as they were until MoveAnchor is called.
int CFORoundRectShape::TrackAnchor(int dx, int dy)
{
    const CFOMatrix matrix(*GetOrCreateMatrix());
    POINT pt = m_anchors[kAnchorFirst][1];
    matrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    matrix.InverseTransformPoint(pt);
    pt.x = FOFigureLimit(pt.x, m_rcCreate.left, FOMidClamped(m_rcCreate.left, m_rcCreate.right));
    pt.y = FOFigureLimit(pt.y, m_rcCreate.top, FOMidClamped(m_rcCreate.top, m_rcCreate.bottom));
    POINT ptTrack = pt;
    matrix.TransformPoint(ptTrack);
    m_anchors[kAnchorFirst][2] = ptTrack;
    // No sharp corner while tracking: a handle in the corner shows radius 1.
    m_trackTemplate = FOBuildRoundedOutline(m_rcCreate, GetRadiusFromAnchor(CPoint(pt)));
    // Two points or fewer mean the builder gave no corners, just the bottom middle twice; the
    // earlier tracking points are then kept.
    const int n = m_trackTemplate.GetPointCount();
    if (n <= 2)
        return TRUE;
    if (n != GetTrackPointCount())
        SetTrackPointCount(n);
    POINT* t = GetTrackPointArray();
    for (int i = 0; i < n; ++i) {
        // The template stays in base coordinates and lends its kinds, while the tracking points
        // receive the positions after the matrix.
        POINT q = m_trackTemplate.GetPoint(i);
        matrix.TransformPoint(q);
        t[i] = q;
    }
    return TRUE;
}

void CFORoundRectShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(m_outlinePolygon, 0xFFFF);
}

// The path is built from the outline's present points, so a moved or turned shape is converted
// where it stands once BuildOutlineArea has refreshed them.
CFODrawShape* CFORoundRectShape::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    return RoundConvertToPath(*this, m_outlinePolygon, pFlatten, pbKeepCurves);
}
