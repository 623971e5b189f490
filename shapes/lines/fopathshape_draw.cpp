// How a path draws its body, shadow and drag feedback, builds its hit area and bounds, and which
// handles it offers. The outline takes the current points before every drawing and measuring.
#include "lines/fopathshape.h"

#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geometry/foarea.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/folineshadow.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A polygon's points and flags as arrays.
struct PathDrawArrays {
    // Parallel arrays: entry i of both describes the same point, and both have the same length, so
    // the drawing calls can take the two data pointers with a single count.
    std::vector<POINT> points;
    std::vector<BYTE> flags;
};

// Copies the points instead of handing out the polygon's own, so a caller may change the result
// (OnDrawFlat lets the arrow ends shorten it) while the outline stays as it was.
PathDrawArrays PathDrawArraysOf(const FOPSimplePolygon& polygon, int dx = 0, int dy = 0)
{
    PathDrawArrays a;
    const LONG n = polygon.GetPointCount();
    a.points.resize(static_cast<std::size_t>(n));
    a.flags.resize(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        const POINT& pt = polygon.GetPoint(i);
        a.points[static_cast<std::size_t>(i)] = POINT{pt.x + dx, pt.y + dy};
        a.flags[static_cast<std::size_t>(i)] = polygon.GetFlag(i);
    }
    return a;
}

// The flattened polygons of the outline, the empty ones left out.
FOPPolyPolygon PathFlattenAll(const FOPSimpleCompositePolygon& polygons, int dx = 0, int dy = 0)
{
    FOPPolyPolygon out;
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPSimplePolygon* p = polygons.GetObject(i);
        // Skipped polygons leave no gap, so an index in the result need not be the index in the
        // outline: with polygon 1 of three empty, outline polygon 2 comes out as entry 1.
        if (!p || p->GetPointCount() == 0)
            continue;
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *p);
        flat.Move(dx, dy);
        out.Insert(flat);
    }
    return out;
}

}  // namespace

// The alpha is handed to the visual proxy and not to the drawing call, so this has to run before
// the drawing it is meant for. The cast keeps the low 8 bits of the property: 255 stays 255, 256
// would become 0.
void CFOPathShape::SetDrawAlphaFromProps()
{
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

void CFOPathShape::SetFillGradientIfAny()
{
    // For other brush types the proxy's gradient is left untouched; the fill receives the brush
    // type as well.
    if (GetBrushType() != 110)
        return;
    // The loop relies on five consecutive property ids starting at P_ID_GRADIENT_TYPE, in the
    // order style, angle, border, x offset, y offset. Renumbering or reordering those ids would
    // silently mix up the values. The zeros are the starting values for the reads.
    int nValues[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        GetPropInt(nValues[i], P_ID_GRADIENT_TYPE + i);
    FOPGradient gradient;
    gradient.SetStyle(nValues[0]);
    gradient.SetAngle(static_cast<SHORT>(nValues[1]));
    gradient.SetBorder(static_cast<SHORT>(nValues[2]));
    gradient.SetOffsetX(static_cast<SHORT>(nValues[3]));
    gradient.SetOffsetY(static_cast<SHORT>(nValues[4]));
    FOGetVisualProxy()->SetFillGradient(gradient);
}

// ---- Poly-polygon fill

void CFOPathShape::FillPolyPolygonPoints(CDC* pDC, const FOPPolyPolygon& polygons, BOOL bFill, BOOL bShadow)
{
    // All polygons are packed into one point array, with a count per polygon that includes the
    // repeated first point. A triangle and a square give 4 + 5 = 9 points and the counts 4 and 5.
    // Empty polygons add neither points nor a count, which keeps the two arrays in step.
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPPolygon& polygon = polygons.GetObject(i);
        if (polygon.GetSize() == 0)
            continue;
        points.insert(points.end(), polygon.GetPointArray(), polygon.GetPointArray() + polygon.GetSize());
        points.push_back(polygon.GetPoint(0));
        counts.push_back(static_cast<INT>(polygon.GetSize() + 1));
    }
    if (counts.empty())
        return;
    if (counts.size() == 1) {
        // A single polygon goes through the plain polygon calls, which get the count without the
        // repeated point: a triangle has counts[0] = 4 and is drawn with n = 3. A lone point gives
        // n = 1 and draws nothing.
        const int n = counts[0] - 1;
        if (n < 2)
            return;
        if (bShadow)
            DrawShadowPolygon(pDC, points.data(), n);
        else if (bFill)
            FillPolygon(pDC, points.data(), n, GetBkColor(), GetPatternColor(), GetBrushType());
        else
            FOGetVisualProxy()->DrawPolygon(pDC, points.data(), n);
        return;
    }
    // The shadow flag outranks the fill flag: plain outlining needs both to be off, and with both
    // on the shadow is drawn.
    if (!bFill && !bShadow) {
        FOGetVisualProxy()->DrawPolyPolygon(pDC, points.data(), counts.data(), static_cast<int>(counts.size()));
        return;
    }
    if (bShadow)
        DrawShadowPolyPolygon(pDC, points.data(), counts.data(), static_cast<int>(counts.size()));
    else
        FillPolyPolygon(pDC, points.data(), counts.data(), static_cast<int>(counts.size()));
}

// Shared by the body and the shadow. The shadow caller passes an already moved copy of the
// outline, so no offset is added here; the flag switches the colours, brush type and brush to the
// shadow's set.
void CFOPathShape::FillOutlinePolygons(CDC* pDC, FOPSimpleCompositePolygon& polygons, BOOL bShadow)
{
    const COLORREF crBack = bShadow ? GetPropShadowColor() : GetBkColor();
    const COLORREF crPattern = bShadow ? GetPropShadowPatternColor() : GetPatternColor();
    const UINT nBrushType = static_cast<UINT>(bShadow ? GetPropShadowBrushType() : GetBrushType());
    CBrush* pBrush = bShadow ? GetShadowBrush(pDC) : GetBrush(pDC);
    const CRect rcBound = GetNormalBoundRect();
    // A single polygon keeps its point flags, so its Bezier segments reach the proxy as curves and
    // not as flattened lines.
    if (polygons.GetCount() == 1) {
        const PathDrawArrays a = PathDrawArraysOf(*polygons.GetObject(0));
        FOGetVisualProxy()->FillPolyDraw(pDC, rcBound, static_cast<int>(a.points.size()), a.points.data(),
                                         a.flags.data(), crBack, crPattern, nBrushType, pBrush);
        return;
    }
    // The body first offers the whole composite to the proxy and falls through to the flattened
    // fill when that answers FALSE. A shadow of several polygons skips the attempt and goes
    // straight to the flattened fill.
    if (!bShadow && FOGetVisualProxy()->FillCompositePolygon(pDC, rcBound, static_cast<int>(polygons.GetCount()),
                                                             polygons, crBack, crPattern, nBrushType, pBrush))
        return;
    FillPolyPolygonPoints(pDC, PathFlattenAll(polygons), TRUE, bShadow);
}

// ---- Body

void CFOPathShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    // The outline has its own copy of the points, so edits to the point list must be brought over
    // before anything below reads m_outline.
    RefreshOutlineFromPoints();
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    const BOOL bClosedKind = IsClosedKind(m_nPathKind);
    // Three cases follow: uniform closure with a closed kind is filled as one figure, uniform
    // closure with an open kind is stroked, and mixed closure is decided polygon by polygon. In
    // the first case holes and overlaps depend on the polygons being filled together, so they must
    // not be split into separate fills.
    if (m_nUniformClosure && bClosedKind) {
        SetFillGradientIfAny();
        SetDrawAlphaFromProps();
        FillOutlinePolygons(pDC, m_outline, FALSE);
        return;
    }
    if (m_nUniformClosure) {
        if (m_outline.GetCount() == 1) {
            PathDrawArrays a = PathDrawArraysOf(*m_outline.GetObject(0));
            const int n = static_cast<int>(a.points.size());
            // ShortenEnds works on the array that is stroked, while the arrows are placed on the
            // true end points, so the unshortened points have to be copied before that call.
            const std::vector<POINT> ends = a.points;
            m_arrows.ShortenEnds(*this, a.points.data(), n);
            SetDrawAlphaFromProps();
            pProxy->DrawPolyDraw(pDC, n, a.points.data(), a.flags.data());
            // An arrow end takes its direction from a neighbouring point, so fewer than two points
            // get none.
            if (n >= 2)
                m_arrows.Draw(pDC, ends.data(), n);
            return;
        }
        // With several open polygons there is no single start and end, so they are stroked at full
        // length without arrow ends.
        for (LONG i = 0; i < m_outline.GetCount(); ++i) {
            const PathDrawArrays a = PathDrawArraysOf(*m_outline.GetObject(i));
            if (a.points.empty())
                continue;
            SetDrawAlphaFromProps();
            pProxy->DrawPolyDraw(pDC, static_cast<int>(a.points.size()), a.points.data(), a.flags.data());
        }
        return;
    }
    // Polygons that disagree on closure: the closed ones filled, the open ones stroked.
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        const PathDrawArrays a = PathDrawArraysOf(*p);
        if (a.points.empty())
            continue;
        if (p->IsClosed()) {
            SetFillGradientIfAny();
            SetDrawAlphaFromProps();
            pProxy->FillPolyDraw(pDC, GetNormalBoundRect(), static_cast<int>(a.points.size()), a.points.data(),
                                 a.flags.data(), GetBkColor(), GetPatternColor(), static_cast<UINT>(GetBrushType()),
                                 GetBrush(pDC));
        } else {
            SetDrawAlphaFromProps();
            pProxy->DrawPolyDraw(pDC, static_cast<int>(a.points.size()), a.points.data(), a.flags.data());
        }
    }
}

void CFOPathShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    RefreshOutlineFromPoints();
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // The offset is applied to a copy. Moving m_outline itself would put it out of step with the
    // point list until the next refresh.
    FOPSimpleCompositePolygon moved(m_outline);
    moved.Move(dx, dy);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    const BOOL bClosedKind = IsClosedKind(m_nPathKind);
    if (m_nUniformClosure && bClosedKind) {
        SetFillGradientIfAny();
        SetDrawAlphaFromProps();
        FillOutlinePolygons(pDC, moved, TRUE);
        return;
    }
    for (LONG i = 0; i < moved.GetCount(); ++i) {
        const FOPSimplePolygon* p = moved.GetObject(i);
        const PathDrawArrays a = PathDrawArraysOf(*p);
        if (a.points.empty())
            continue;
        // Reached for open kinds and for mixed closure. A polygon is filled here when the outline
        // is mixed and the polygon itself is closed; under uniform closure with an open kind even
        // a closed polygon is stroked, matching the body.
        if (!m_nUniformClosure && p->IsClosed()) {
            SetFillGradientIfAny();
            SetDrawAlphaFromProps();
            pProxy->FillPolyDraw(pDC, GetNormalBoundRect(), static_cast<int>(a.points.size()), a.points.data(),
                                 a.flags.data(), GetPropShadowColor(), GetPropShadowPatternColor(),
                                 static_cast<UINT>(GetPropShadowBrushType()), GetShadowBrush(pDC));
        } else {
            SetDrawAlphaFromProps();
            pProxy->DrawPolyDraw(pDC, static_cast<int>(a.points.size()), a.points.data(), a.flags.data());
        }
    }
}

// The shadow of an open kind is mainly strokes, so its DC is set up as for a line. Closed kinds,
// and a null DC, go to the base class.
void CFOPathShape::PrepareShadowDC(CDC* pDC)
{
    if (IsClosedKind(m_nPathKind) || !pDC) {
        CFODrawPortsShape::PrepareShadowDC(pDC);
        return;
    }
    FOPrepareLineShadowDC(this, pDC);
}

// ---- Drag feedback

void CFOPathShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || GetTrackPointCount() == 0)
        return;
    // Dragging works on a copy with the tracked positions written in; the real outline and point
    // list stay unchanged, so a cancelled drag has nothing to undo here.
    FOPSimpleCompositePolygon tracked(m_outline);
    const POINT* pTrack = GetTrackPointArray();
    const int nTrack = GetTrackPointCount();
    const BOOL bClosedKind = IsClosedKind(m_nPathKind);
    // k is the index in the whole point list and runs on across polygons, while j restarts. With
    // polygons of 5 and 4 points, track points 0 to 4 go to the first and 5 to 8 to the second. If
    // the track array is shorter, the remaining points keep their outline positions.
    int k = 0;
    for (LONG i = 0; i < tracked.GetCount(); ++i) {
        FOPSimplePolygon* p = tracked.GetObjectForWrite(i);
        const LONG n = p->GetPointCount();
        for (LONG j = 0; j < n && k < nTrack; ++j, ++k)
            p->GetPointForWrite(j) = pTrack[k];
        // The lines from the control points to their anchors.
        for (LONG j = 0; j < n; ++j) {
            if (p->IsControlPoint(j))
                continue;
            // In a closed kind the point before point 0 is the last one of the same polygon; in an
            // open kind -1 marks that nothing comes before it.
            const LONG nBefore = j > 0 ? j - 1 : (bClosedKind ? n - 1 : -1);
            if (nBefore >= 0 && p->IsControlPoint(nBefore)) {
                pDC->MoveTo(p->GetPoint(nBefore));
                pDC->LineTo(p->GetPoint(j));
            }
            if (j + 1 < n && p->IsControlPoint(j + 1)) {
                pDC->MoveTo(p->GetPoint(j + 1));
                pDC->LineTo(p->GetPoint(j));
            }
        }
    }
    if (bClosedKind) {
        // With both flags off the helper outlines the flattened polygons without filling them,
        // closing each back to its first point. Open kinds use Polyline below, which adds no
        // closing line.
        FillPolyPolygonPoints(pDC, PathFlattenAll(tracked), FALSE, FALSE);
        return;
    }
    for (LONG i = 0; i < tracked.GetCount(); ++i) {
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *tracked.GetObject(i));
        if (flat.GetSize() > 0)
            pDC->Polyline(flat.GetPointArray(), static_cast<int>(flat.GetSize()));
    }
    // Same condition as for the finished drawing: arrow ends belong to a single polygon with at
    // least two points.
    if (tracked.GetCount() == 1 && tracked.GetObject(0)->GetPointCount() >= 2) {
        // The null brush keeps closed arrow figures from being filled during the drag; the former
        // brush is put back afterwards because the DC belongs to the caller.
        CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
        m_arrows.DrawTracking(pDC, pTrack, nTrack);
        if (pOld)
            pDC->SelectObject(pOld);
    }
}

void CFOPathShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect rc = GetBoundRect();
    const int cx = FOMidClamped(rc.left, rc.right), cy = FOMidClamped(rc.top, rc.bottom);
    FOPPointList points;
    // Corners and edge midpoints of the bounding rectangle, clockwise from the top left. For (0,
    // 0, 100, 60) they begin (0, 0), (50, 0), (100, 0), (100, 30).
    const CPoint corners[8] = {{rc.left, rc.top},     {cx, rc.top},       {rc.right, rc.top}, {rc.right, cy},
                               {rc.right, rc.bottom}, {cx, rc.bottom},    {rc.left, rc.bottom}, {rc.left, cy}};
    // The loop variable is a copy on purpose: LPtoDP converts in place and the array is const. The
    // points handed on are therefore in device units.
    for (CPoint pt : corners) {
        pDC->LPtoDP(&pt);
        points.Add(pt);
    }
    if (GetTrackStyle())
        DrawTrackCurve(pDC, points, FALSE, TRUE);
    else
        DrawTrackCurveSingle(pDC, points, FALSE, TRUE);
}

// ---- Area and bounds

void CFOPathShape::BuildOutlineArea(CFOArea* pArea)
{
    // Without points the area is left as it was, not emptied, so a caller that reuses an area has
    // to clear it first, as UpdateBounds does.
    if (!pArea || GetPointCount() == 0)
        return;
    pArea->Clear();
    RefreshOutlineFromPoints();
    const BOOL bClosedKind = IsClosedKind(m_nPathKind);
    BOOL bFirst = TRUE;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *m_outline.GetObject(i));
        const LONG n = flat.GetSize();
        if (n == 0)
            continue;
        // The first polygon goes straight into the area (large outlines are not copied).
        CFOArea more;
        CFOArea& target = bFirst ? *pArea : more;
        const POINT* p = flat.GetPointArray();
        // A closed polygon that flattens to three points with the last equal to the first, such as
        // (0, 0), (10, 0), (0, 0), is a line there and back. It encloses nothing, so its first two
        // points are added as a polyline, which can still be hit.
        if (bClosedKind && !(n == 3 && p[2].x == p[0].x && p[2].y == p[0].y))
            target.SetPolygon(p, static_cast<int>(n));
        else
            target.SetPoints(p, bClosedKind ? 2 : static_cast<int>(n), CFOArea::kPolyline);
        if (!bFirst)
            pArea->Append(more);
        bFirst = FALSE;
    }
    // The arrows must be in the area before its bounding rectangle is read, or m_rcPosition would
    // leave them out.
    m_arrows.AppendHitArea(*pArea, GetPointArray(), GetPointCount());
    CRect rc = pArea->GetBoundRect();
    ExpandForLabel(rc);
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    rc.UnionRect(rc, rcPoints);
    // Building an area also sets the shape's position rectangle, whichever area was passed in. A
    // caller that builds a temporary area has to save and restore m_rcPosition.
    m_rcPosition = rc;
    SetRectDirty();
}

void CFOPathShape::UpdateBounds()
{
    // Taken before anything is recomputed, because the comparison near the end decides whether the
    // model and view are told of a change.
    const CRect rcOldNormal = GetNormalRect();
    m_areaOutline.Clear();
    BuildOutlineArea(&m_areaOutline);
    CRect rc = m_areaOutline.GetBoundRect();
    rc.NormalizeRect();
    // A perfectly vertical or horizontal outline would give an empty rectangle, so the flat side
    // grows by one unit: top = bottom = 50 becomes 50 to 51. The clamped addition avoids overflow
    // at the edge of the integer range.
    if (rc.right == rc.left)
        rc.right = FOAddClamped(rc.right, 1);
    if (rc.bottom == rc.top)
        rc.bottom = FOAddClamped(rc.bottom, 1);
    m_rcBound = rc;
    SetStateFlag(1);
    // When the current points equal the base points, the area just built also serves as the base
    // area, which spares a second build. The comparison and the copy below need m_basePoints to
    // hold at least GetPointCount() entries.
    const BOOL bBaseIsCurrent =
        GetPointCount() > 0 && std::equal(m_points.begin(), m_points.begin() + GetPointCount(), m_basePoints.begin(),
                                          [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; });
    if (IsClosedKind(m_nPathKind) && bBaseIsCurrent) {
        SetExtraRect(m_areaOutline.GetBoundRect());
    } else if (IsClosedKind(m_nPathKind) && GetPointCount() > 0) {
        // The extra rectangle: the same area from the base points, measured by the rotation handle.
        std::vector<POINT> current(m_points.begin(), m_points.begin() + GetPointCount());
        std::copy(m_basePoints.begin(), m_basePoints.begin() + GetPointCount(), m_points.begin());
        const FOPSimpleCompositePolygon kept(m_outline);
        CFOArea baseArea;
        const CRect rcPosition = m_rcPosition;
        BuildOutlineArea(&baseArea);
        m_rcPosition = rcPosition;
        std::copy(current.begin(), current.end(), m_points.begin());
        m_outline = kept;
        SetExtraRect(baseArea.GetBoundRect());
    }
    if (GetModel())
        GetModel()->SetBoundsChanged(1);
    UpdateAreas();
    CPoint ptHandle;
    if (GetRotateHandlePoint(ptHandle))
        m_rcPosition.UnionRect(m_rcPosition, CRect(ptHandle, CSize(1, 1)));
    UpdatePortPositions();
    // A centre anchor of (0, 0) counts as not yet set. Slot 0 takes the centre of the bounds, and
    // slot 1 the same point taken back through the inverse matrix, which CalcRotateHandlePoint
    // later maps forward again. Bounds of (10, 20, 110, 80) give (60, 50). A centre already set is
    // kept.
    if (m_anchors[kAnchorCenter][0] == CPoint(0, 0) && GetPointCount() > 0) {
        CPoint ptCentre(FOMidClamped(m_rcBound.left, m_rcBound.right), FOMidClamped(m_rcBound.top, m_rcBound.bottom));
        m_anchors[kAnchorCenter][0] = ptCentre;
        if (const CFOMatrix* pMatrix = GetMatrix()) {
            POINT pt = ptCentre;
            pMatrix->InverseTransformPoint(pt);
            ptCentre = pt;
        }
        m_anchors[kAnchorCenter][1] = ptCentre;
    }
    if (GetModel() && GetNormalRect() != rcOldNormal) {
        GetModel()->InvalidateBounds();
        if (m_pView)
            m_pView->OnShapeMoved(this);
    }
    // Done last, so the extra unit on the right and bottom covers the rotation handle's point as
    // well.
    m_rcPosition.right = FOAddClamped(m_rcPosition.right, 1);
    m_rcPosition.bottom = FOAddClamped(m_rcPosition.bottom, 1);
    SetRectDirty();
}

// ---- Handles

int CFOPathShape::AddVertexHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return 0;
    const BOOL bClosedKind = IsClosedKind(m_nPathKind);
    int k = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        const LONG n = p->GetPointCount();
        for (LONG j = 0; j < n; ++j, ++k) {
            // Handles are placed from the base points mapped to their current position; k counts
            // through the whole point list. Should the outline have more points than the list, the
            // outline's own point is used instead of reading past the end.
            const CPoint pt = k < GetPointCount() ? MapPoint(GetBasePoints()[k]) : CPoint(p->GetPoint(j));
            auto* pHandle = new CFOShapeHandle(pt, 9);
            // Words: point index, polygon index, anchor mark, adjacent control count.
            pHandle->m_nWords[0] = static_cast<int>(j);
            pHandle->m_nWords[1] = static_cast<int>(i);
            // Words 2 and 3 are filled in for anchors alone, so word 2 tells an anchor handle from
            // a control point handle.
            if (!p->IsControlPoint(j)) {
                pHandle->m_nWords[2] = 1;
                int nControls = 0;
                const LONG nBefore = j > 0 ? j - 1 : (bClosedKind ? n - 1 : -1);
                if (nBefore >= 0 && p->IsControlPoint(nBefore) && k - 1 >= 0)
                    pHandle->m_ptExtra[nControls++] = MapPoint(GetBasePoints()[k - 1]);
                if (j + 1 < n && p->IsControlPoint(j + 1) && k + 1 < GetPointCount())
                    pHandle->m_ptExtra[nControls++] = MapPoint(GetBasePoints()[k + 1]);
                pHandle->m_nWords[3] = nControls;
            }
            pList->AddHandle(pHandle, FALSE);
        }
    }
    // The answer is the number of polygons, not of handles: two polygons of five points add ten
    // handles and return 2.
    return static_cast<int>(m_outline.GetCount());
}

// Unlike AddVertexHandles, this leaves control points out and takes positions straight from the
// outline, without mapping base points, so they are as recent as the last refresh. Both indices
// are cut to 16 bits.
int CFOPathShape::AddPointHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount(); ++j) {
            if (p->IsControlPoint(j))
                continue;
            auto* pHandle = new CFOShapeHandle(CPoint(p->GetPoint(j)), 9);
            pHandle->m_nWords[0] = static_cast<int>(j) & 0xFFFF;
            pHandle->m_nWords[1] = static_cast<int>(i) & 0xFFFF;
            pList->AddHandle(pHandle, FALSE);
        }
    }
    return static_cast<int>(m_outline.GetCount());
}

BOOL CFOPathShape::CalcRotateHandlePoint(CPoint& point)
{
    if (IsClosedKind(m_nPathKind)) {
        // Without a model the distance from an earlier call stays in use.
        if (GetModel())
            m_nRotateDistance = GetModel()->GetRotateHandleDistance();
        const CPoint& ptCentre = m_anchors[kAnchorCenter][1];
        CPoint ptRef(ptCentre.x, m_rcExtra.top);
        // The reference point gives the direction of the handle, so it must not fall on the
        // centre. If the centre is less than 4 below the top of the extra rectangle, a point 4
        // above the centre is used.
        if (ptCentre.y < m_rcExtra.top + 4)
            ptRef.y = ptCentre.y - 4;
        const CPoint r = MapPoint(ptRef), c = MapPoint(ptCentre);
        // The angle runs from the mapped reference to the mapped centre, and subtracting moves
        // away from the centre, so the handle turns with the shape. Unrotated, with centre (100,
        // 100), top 50 and distance 20, the angle is 90 degrees and the handle lands at (100, 30).
        const double a = std::atan2(static_cast<double>(c.y - r.y), static_cast<double>(c.x - r.x));
        point.x = FORound(r.x - std::cos(a) * m_nRotateDistance);
        point.y = FORound(r.y - std::sin(a) * m_nRotateDistance);
        return TRUE;
    }
    const int n = GetPointCount();
    if (n < 2)
        return FALSE;
    // An open kind is placed by its line; the base class's position is the fallback when that
    // helper answers FALSE.
    if (FOPlaceLineRotateHandle(point, GetPointArray(), n, GetHandleSize()))
        return TRUE;
    return CFODrawPortsShape::CalcRotateHandlePoint(point);
}

CFODrawShape* CFOPathShape::HitTestOutline(const CPoint& point, int nTolerance)
{
    // A wide line can be hit across its whole width: width 10 with tolerance 3 tests 5 units to
    // each side of the point, while width 4 leaves the tolerance at 3.
    const int nHalfWidth = GetLineWidth() / 2;
    const int nTol = nHalfWidth > nTolerance ? nHalfWidth : nTolerance;
    const RECT square{point.x - nTol, point.y - nTol, point.x + nTol, point.y + nTol};
    RefreshOutlineFromPoints();
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *m_outline.GetObject(i));
        if (flat.GetSize() > 0 &&
            FOPolygonIntersectsRect(flat.GetPointArray(), static_cast<int>(flat.GetSize()), square))
            return this;
    }
    return nullptr;
}
