/*
 * Keeps the shape's points, anchors, matrix and outline in step, along with the track copies used
 * while dragging. m_basePoints holds the points before the matrix and m_points the result;
 * ApplyMatrixToPoints rebuilds the second from the first, and BakeMatrix makes the result the new
 * base. An anchor has three slots: 0 is the transformed position, 1 the base position and 2 the
 * track position. Moving an anchor changes slot 1 and rebuilds points and bounds, tracking it
 * writes slot 2, and ResetTrackPoints brings the track copies back to the current state.
 */
#include "shape/fodrawshape.h"
#include "shape/fodrawshape_p.h"

#include "coll.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/foclamped.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "property/foproperties.h"

#include <algorithm>
#include <cstdlib>

// --- Point conversions

CPoint CFODrawShape::MapPoint(const CPoint& point)
{
    // No matrix counts as identity. The call overwrites m_scratchMatrix, so a method that has
    // prepared the scratch matrix must use it before it calls MapPoint or UnmapPoint.
    if (m_pMatrix)
        m_scratchMatrix = *m_pMatrix;
    else
        m_scratchMatrix.Reset();
    POINT pt = point;
    m_scratchMatrix.TransformPoint(pt);
    return CPoint(pt);
}

CPoint CFODrawShape::UnmapPoint(const CPoint& point)
{
    if (m_pMatrix)
        m_scratchMatrix = *m_pMatrix;
    else
        m_scratchMatrix.Reset();
    POINT pt = point;
    // Coordinates are whole numbers on both sides, so mapping a point and then unmapping it need
    // not give exactly the same point back.
    m_scratchMatrix.InverseTransformPoint(pt);
    return CPoint(pt);
}

CRect CFODrawShape::GetReferenceCorners(POINT* pCorners)
{
    const CRect& r = m_rcReference;
    // The order is left-top, right-top, right-bottom, left-bottom, which differs from the track
    // rectangle in TrackRectHandle. The corners come out mapped while the returned rectangle is
    // not, and a null array skips the corners.
    const CPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4 && pCorners; ++i)
        pCorners[i] = MapPoint(corners[i]);
    return m_rcReference;
}

CRect CFODrawShape::GetRotateCenterD(double& x, double& y)
{
    // The two results are independent: x and y come from the centre anchor, which the user can
    // move, and the returned rectangle is the upright box around the mapped reference corners.
    x = m_anchors[kAnchorCenter][0].x;
    y = m_anchors[kAnchorCenter][0].y;
    POINT corners[4];
    GetReferenceCorners(corners);
    RECT rc;
    FOGetPointsBoundRect(rc, corners, 4);
    return CRect(rc);
}

CPoint CFODrawShape::GetRotateCenter() { return m_anchors[kAnchorCenter][0]; }

CPoint CFODrawShape::GetTransformedCenter()
{
    CRect rc;
    // The middle of the base points, sent through the matrix. It ignores the centre anchor, so it
    // differs from GetRotateCenter once that anchor has been moved.
    GetBasePointsRect(rc);
    return MapPoint(CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom)));
}

CPoint CFODrawShape::GetAnchor(AnchorFamily nFamily, int nWhich) const
{
    if (nFamily < 0 || nFamily >= kAnchorCount || nWhich < 0 || nWhich > 2)
        return CPoint();
    return m_anchors[nFamily][nWhich];
}

void CFODrawShape::SetAnchor(AnchorFamily nFamily, int nWhich, const CPoint& point)
{
    if (nFamily < 0 || nFamily >= kAnchorCount || nWhich < 0 || nWhich > 2)
        return;
    // Writes one slot only; the caller has to keep the other two in step. The Set methods made by
    // FO_ANCHOR_FAMILY update the transformed and base slots together.
    m_anchors[nFamily][nWhich] = point;
}

// --- Transform

CFOMatrix* CFODrawShape::GetMatrix() { return m_pMatrix; }

CFOMatrix* CFODrawShape::GetOrCreateMatrix()
{
    // A call can change the shape: once a matrix exists, methods that test m_pMatrix, such as
    // MoveAnchorFamily, take their matrix branch.
    if (!m_pMatrix)
        SetMatrix(new CFOMatrix);
    return m_pMatrix;
}

void CFODrawShape::SetMatrix(CFOMatrix* pMatrix)
{
    // The shape owns its matrix, so the argument must come from new or be null. The comparison
    // keeps a call with the current matrix from deleting the object it is about to store.
    if (pMatrix != m_pMatrix && m_pMatrix)
        delete m_pMatrix;
    m_pMatrix = pMatrix;
}

void CFODrawShape::MultiplyMatrix(const CFOMatrix& matrix)
{
    // The product is complete before SetMatrix deletes the old matrix, so the argument may even be
    // the shape's own matrix. The next steps depend on their order: the track points are copied
    // from the points just rebuilt.
    SetMatrix(new CFOMatrix(GetOrCreateMatrix()->Multiply(matrix)));
    ApplyMatrixToPoints();
    ResetTrackPoints();
    UpdateBounds();
}

void CFODrawShape::MapAnchors(const CFOMatrix& matrix)
{
    static constexpr AnchorFamily kOrder[kAnchorCount] = {kAnchorFirst, kAnchorExt,  kAnchorThird, kAnchorFour,
                                                          kAnchorFive,  kAnchorText, kAnchorCenter};
    for (AnchorFamily f : kOrder) {
        // Works from the base slot, so repeated calls don't add up rounding. Slot 2 keeps its old
        // value until ResetTrackPoints.
        POINT pt = m_anchors[f][1];
        matrix.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
}

void CFODrawShape::ApplyMatrixToPoints()
{
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = 0; i < m_nPointCount; ++i) {
        // Starts from the base points each time, not from the last result, so rounding doesn't
        // build up. Both arrays must hold at least m_nPointCount entries.
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        matrix.TransformPoint(pt);
        m_points[static_cast<std::size_t>(i)] = pt;
    }
    MapAnchors(matrix);
}

void CFODrawShape::BakeMatrix()
{
    // Both steps belong together. With a shift of 10, a base of 5 shows at 15; after baking the
    // base is 15 and the matrix is reset, so it still shows at 15. Without the reset the next
    // ApplyMatrixToPoints would give 25.
    m_basePoints = m_points;
    GetOrCreateMatrix()->Reset();
    // The key is drawn once and then kept. If the product happens to be 0, the key still counts as
    // unset and the next bake draws again.
    if (m_dwRandomKey == 0)
        m_dwRandomKey = static_cast<DWORD>(std::rand()) * static_cast<DWORD>(std::rand());
}

// --- Outline

void CFODrawShape::GetPolygon(FOPPolygon& polygon)
{
    polygon = m_nPointCount > 0 ? FOPPolygon(m_nPointCount, m_points.data()) : FOPPolygon();
}

void CFODrawShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    // Fewer than two points make no line, so the bounding box stands in. Either way exactly one
    // polygon is inserted, which the open-line methods below insist on.
    if (m_nPointCount >= 2) {
        polygons.Insert(FOPSimplePolygon(m_points.data(), nullptr, m_nPointCount, TRUE), 0xFFFF);
        return;
    }
    const CRect rc = GetBoundRect();
    polygons.Insert(FOPSimplePolygon(FOPRect(rc.left, rc.top, rc.right, rc.bottom), 0, 0), 0xFFFF);
}

FOPSimpleCompositePolygon CFODrawShape::GetOutline()
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return polygons;
}

void CFODrawShape::GetPolygonArea(CFOArea& area)
{
    // The first point is repeated at the end because the area is built from a polyline, which
    // doesn't close by itself. The copy keeps the extra point out of m_points.
    std::vector<POINT> ring = m_points;
    if (!ring.empty())
        ring.push_back(ring.front());
    area.SetPoints(ring.data(), static_cast<int>(ring.size()), CFOArea::kPolyline);
}

void CFODrawShape::GetOutlinePointList(FOPPointList& arPoints)
{
    arPoints.SetSize(m_nPointCount);
    // Computes from the base points instead of reading m_points, so the list follows the matrix
    // even if ApplyMatrixToPoints has not run since it changed.
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = 0; i < m_nPointCount; ++i) {
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        matrix.TransformPoint(pt);
        arPoints[i] = pt;
    }
}

BOOL CFODrawShape::HitTestOpenLine(const CPoint& point)
{
    if (IsClosed())
        return FALSE;
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    if (polygons.GetCount() != 1)
        return FALSE;
    return polygons.GetObject(0)->EndsNear(point);
}

BOOL CFODrawShape::HitTestOpenLineSegment(const CPoint& point, int& nIndex)
{
    nIndex = 0;
    if (IsClosed())
        return FALSE;
    if (m_nPointCount > 0) {
        const POINT& first = m_points.front();
        // Index 0 needs exactly the first point; any other point gives the last index. The index
        // is written before the hit test, so it means something only when the result is TRUE.
        if (first.x != point.x || first.y != point.y)
            nIndex = m_nPointCount - 1;
    }
    return HitTestOpenLine(point);
}

BOOL CFODrawShape::GetNearestOnOpenLine(const int* pnIndex, const CSize* pOffset, CPoint& point)
{
    if (IsClosed() || !pnIndex || !pOffset || m_nPointCount <= 0)
        return FALSE;
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    if (polygons.GetCount() != 1)
        return FALSE;
    const CPoint first(m_points.front());
    const CPoint last(m_points.back());
    // The end moved by the offset lands exactly on the other end (compared without overflow).
    const auto lands = [pOffset](const CPoint& from, const CPoint& to) {
        return static_cast<long long>(from.x) + pOffset->cx == to.x &&
               static_cast<long long>(from.y) + pOffset->cy == to.y;
    };
    // With ends (0,0) and (30,40), index 0 and an offset of (30,40) give the point (30,40) and
    // TRUE; an offset of (30,39) gives FALSE and leaves the point alone.
    if (*pnIndex == 0) {
        if (lands(first, last)) {
            point = last;
            return TRUE;
        }
        return FALSE;
    }
    // Only the two ends can meet each other, so an index in between is turned down.
    if (*pnIndex != m_nPointCount - 1)
        return FALSE;
    if (lands(last, first)) {
        point = first;
        return TRUE;
    }
    return FALSE;
}

BOOL CFODrawShape::IntersectOpenLine(const int* pnIndex, int, CPoint& ptFirst, CPoint& ptLast,
                                     FOPSimplePolygon& polygon)
{
    if (IsClosed() || !pnIndex || m_nPointCount <= 0)
        return FALSE;
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    if (polygons.GetCount() != 1)
        return FALSE;
    // A copy, so the changes below don't touch the outline. The polygon and both end points are
    // already filled in when an inner index returns FALSE.
    polygon = *polygons.GetObject(0);
    const LONG n = polygon.GetPointCount();
    ptFirst = m_points.front();
    ptLast = m_points.back();
    if (n <= 0)
        return FALSE;
    // The outline may run either way, so the distances decide which of its ends belongs to the
    // first point: d0 = 2 and d1 = 50 put ptFirst at index 0 and ptLast at n - 1. On a tie the
    // first point goes to n - 1.
    const double d0 = FODistance(ptFirst.x, ptFirst.y, polygon.GetPoint(0).x, polygon.GetPoint(0).y);
    const double d1 = FODistance(ptFirst.x, ptFirst.y, polygon.GetPoint(n - 1).x, polygon.GetPoint(n - 1).y);
    if (*pnIndex == 0) {
        polygon.GetPointForWrite(d0 < d1 ? 0 : n - 1) = ptFirst;
        return TRUE;
    }
    if (*pnIndex != m_nPointCount - 1)
        return FALSE;
    polygon.GetPointForWrite(d0 < d1 ? n - 1 : 0) = ptLast;
    return TRUE;
}

CBrush* CFODrawShape::GetCachedBrush(const int* pnIndex, const FOPBrushDesc& desc)
{
    // A null or negative index means slot 0.
    const int nIndex = pnIndex ? std::max(*pnIndex, 0) : 0;
    // A filled slot is returned whatever the description says, so a changed fill shows only after
    // the slot has been released. The brush belongs to the slot's object, and the caller must not
    // delete it.
    if (nIndex < static_cast<int>(m_brushObjects.size()) && m_brushObjects[static_cast<std::size_t>(nIndex)])
        return m_brushObjects[static_cast<std::size_t>(nIndex)]->GetBrush();
    auto* pNew = new CFOBrushObject;
    pNew->SetDesc(desc);
    pNew->AddRef();
    // The cache may answer with an equal brush it already holds, in which case pNew was just the
    // search key.
    CFOBrushObject* pShared = FOGetBrushCache()->FindOrAdd(pNew);
    if (nIndex >= static_cast<int>(m_brushObjects.size()))
        m_brushObjects.resize(static_cast<std::size_t>(nIndex) + 1, nullptr);
    // The slot takes its own reference before pNew is released below; if the cache returned pNew
    // itself, the object is then still held by the slot.
    pShared->AddRef();
    if (CFOBrushObject* pOld = m_brushObjects[static_cast<std::size_t>(nIndex)])
        pOld->Release();
    m_brushObjects[static_cast<std::size_t>(nIndex)] = pShared;
    pNew->Release();
    return pShared->GetBrush();
}

CFODrawShape* CFODrawShape::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons(16, 16);
    GetOutlinePolygon(polygons);
    // The third argument is always TRUE, so the outline of an open line is closed too.
    return BuildPathShape(pFlatten, polygons, TRUE, pbKeepCurves && *pbKeepCurves);
}

CFODrawShape* CFODrawShape::BuildPathShape(const void* pFlatten, const FOPSimpleCompositePolygon& polygons,
                                           BOOL bClosed, BOOL bKeepCurves)
{
    // The kind passed to the path is 5 for closed and 4 for open as long as the outline is not
    // flattened, and 2 or 3 once it is.
    int nKind = bClosed ? 5 : 4;
    FOPSimpleCompositePolygon work(polygons);
    if (bClosed) {
        for (LONG i = 0; i < work.GetCount(); ++i) {
            const FOPSimplePolygon* p = work.GetObject(i);
            const LONG n = p->GetPointCount();
            // An empty polygon has no first point to read or repeat.
            if (n < 1)
                continue;
            const POINT first = p->GetPoint(0), last = p->GetPoint(n - 1);
            // Closing means repeating the first point with its flag: A, B, C becomes A, B, C, A. A
            // polygon that already ends where it starts gets no second copy.
            if (first.x != last.x || first.y != last.y)
                work.GetObjectForWrite(i)->Insert(n, first, p->GetFlag(0));
        }
    }
    if (!bKeepCurves && pFlatten) {
        // The flatten flag stands for the device: curves get steps by their size.
        FOPSimpleCompositePolygon flat;
        for (LONG i = 0; i < work.GetCount(); ++i) {
            FOPPolygon lines;
            FOPFlattenBezierPolygon(lines, *work.GetObject(i), pFlatten);
            flat.Insert(FOPSimplePolygon(lines), 0xFFFF);
        }
        work = flat;
        nKind = bClosed ? 2 : 3;
    }
    // The path class belongs to the shape families; the page factory makes it by type id.
    CFODrawShape* pShape = FONewShapeOfType(83);
    FOPathOps* pPath = FOAsPath(pShape);
    // If the factory's shape is not a path, it is deleted and the caller gets null.
    if (!pPath) {
        delete pShape;
        return nullptr;
    }
    pPath->CreateFromPolygon(nKind, work);
    if (bKeepCurves)
        pPath->ConvertAllSegments(2);

    // The factory's own properties have to go first, or the list would hold them next to those of
    // the source. The source's objects are then added by reference, not copied.
    pShape->ReleaseAllProperties();
    for (ULONG i = 0; i < m_properties.GetCount(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i)))
            pShape->m_properties.AddRefAppend(p);

    // Each change copies the shared object first, so the source keeps its values.
    auto held = [pShape](int nPropId, int nIfAbsent) {
        FOPPropertyValue value;
        int n = nIfAbsent;
        if (pShape->FindPropValue(value, nPropId))
            value.GetAsInt(n);
        return n;
    };
    // The -1 keeps a missing property apart from a stored 0, so a background stored as black turns
    // white while an absent one is left alone. The line width below works the same way: 0 becomes
    // 1, absent stays absent.
    if (held(P_ID_BK_COLOR, -1) == 0)
        pShape->SetBkColor(RGB(255, 255, 255));
    if (held(P_ID_NULL_PEN, 0) != 0)
        pShape->SetNullPen(FALSE);
    if (held(P_ID_LINE_WIDTH, -1) == 0)
        pShape->SetLineWidth(1);
    if (held(P_ID_ROTATEPROTECT, 0) != 0)
        pShape->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    pShape->m_nTrackStyle = m_nTrackStyle;
    pShape->SetStartArrowType(held(P_ID_STARTARROW, 0));
    pShape->SetEndArrowType(held(P_ID_ENDARROW, 0));
    pShape->SetShapeType(83);
    return pShape;
}

void CFODrawShape::GetRotatedFrame(CRect& rect)
{
    const CRect rcBound = GetBoundRect();
    const double a = GetRotateAngleExact();
    // Without rotation the bound is already the frame, and with fewer than four points there are
    // no corners to take it from.
    if (a == 0.0 || m_nPointCount < 4) {
        rect = rcBound;
        return;
    }
    const CPoint c(FOMidClamped(rcBound.left, rcBound.right), FOMidClamped(rcBound.top, rcBound.bottom));
    CFOMatrix m;
    // The shape's matrix and the reverse turn are combined first, so the base points are
    // transformed, and rounded, once.
    if (m_pMatrix)
        m = *m_pMatrix;
    m.Translate(-c.x, -c.y);
    m.Rotate(-FORound(a));
    m.Translate(c.x, c.y);
    POINT pts[4] = {m_basePoints[0], m_basePoints[1], m_basePoints[2], m_basePoints[3]};
    m.TransformPoints(pts, 4);
    // Takes points 0 and 2 as opposite corners, so the first four base points must go round the
    // rectangle. The result is not normalized: a mirrored shape can give a left edge greater than
    // the right.
    rect = CRect(pts[0].x, pts[0].y, pts[2].x, pts[2].y);
}

// --- Track points

void CFODrawShape::SetTrackPointCount(int n)
{
    if (n < 0)
        return;
    // Clears all track points to (0, 0), even if the count stays the same, and keeps
    // m_nTrackPointCount equal to the size of the array.
    m_trackPoints.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_nTrackPointCount = n;
}

int CFODrawShape::GetTrackPoints(FOPPointList& arPoints)
{
    arPoints.SetSize(m_nTrackPointCount);
    for (int i = 0; i < m_nTrackPointCount; ++i)
        arPoints[i] = m_trackPoints[static_cast<std::size_t>(i)];
    return m_nTrackPointCount;
}

POINT* CFODrawShape::GetTrackPointArray() { return m_trackPoints.empty() ? nullptr : m_trackPoints.data(); }

void CFODrawShape::SetTrackPointsFromList(const FOPPointList& arPoints)
{
    SetTrackPointCount(static_cast<int>(arPoints.GetSize()));
    for (int i = 0; i < m_nTrackPointCount; ++i)
        m_trackPoints[static_cast<std::size_t>(i)] = arPoints[i];
}

void CFODrawShape::SetTrackPoints(const POINT* pPoints, const int& nCount)
{
    // The array is zeroed before copying, so pPoints must not point into the shape's own track
    // points. A null pointer leaves the zeros.
    SetTrackPointCount(nCount);
    if (pPoints)
        for (int i = 0; i < m_nTrackPointCount; ++i)
            m_trackPoints[static_cast<std::size_t>(i)] = pPoints[i];
}

void CFODrawShape::GetTrackPoint(CPoint& point, int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount) {
        point = CPoint(0, 0);
        return;
    }
    // GetTrackPoint applies the matrix and SetTrackPoint its inverse, so this pair takes the
    // stored point as untransformed and the caller works in transformed coordinates.
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = m_trackPoints[static_cast<std::size_t>(nIndex)];
    m_scratchMatrix.TransformPoint(pt);
    point = pt;
}

void CFODrawShape::SetTrackPoint(int nIndex, const CPoint& point)
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount)
        return;
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = point;
    m_scratchMatrix.InverseTransformPoint(pt);
    m_trackPoints[static_cast<std::size_t>(nIndex)] = pt;
}

void CFODrawShape::ResetTrackPoints()
{
    // Stops at the smaller of the two counts; track points beyond the shape's own points keep
    // their values.
    for (int i = 0; i < m_nTrackPointCount && i < m_nPointCount; ++i)
        m_trackPoints[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i)];
    for (auto& anchor : m_anchors)
        anchor[2] = anchor[0];
}

void CFODrawShape::GetTrackBoundRect(CRect& rect)
{
    RECT rc;
    FOGetPointsBoundRect(rc, m_trackPoints.empty() ? nullptr : m_trackPoints.data(), m_nTrackPointCount);
    rect = rc;
    rect.NormalizeRect();
}

void CFODrawShape::TrackOffsetAlias(int dx, int dy) { TrackOffset(dx, dy); }

void CFODrawShape::TrackOffset(int dx, int dy)
{
    // A zero offset leaves the track state alone. An offset that the protections below reduce to
    // zero still goes on, so the track state is built again for the unshifted shape.
    if (dx == 0 && dy == 0)
        return;
    if (IsXPosProtect())
        dx = 0;
    if (IsYPosProtect())
        dy = 0;
    if (IsMoveProtect())
        dx = dy = 0;
    // TrackThroughScratch reads the scratch matrix prepared here, so no MapPoint or UnmapPoint may
    // come in between.
    m_scratchMatrix = *GetOrCreateMatrix();
    m_scratchMatrix.TranslatePoint(CPoint(dx, dy));
    TrackThroughScratch();
}

void CFODrawShape::TrackRectHandle(const CRect& rect, int nIndex, const CPoint& point, int nExtra1, int nExtra2)
{
    if (m_nTrackPointCount < 4)
        return;
    // Points 0 and 2 are the opposite corners left-top and right-bottom, in the order written at
    // the end of this method.
    const CRect rcOld(m_trackPoints[0].x, m_trackPoints[0].y, m_trackPoints[2].x, m_trackPoints[2].y);
    LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The index picks the sides that follow the pointer, and the other sides stay at rect. With
    // rect (0, 0, 100, 50), index 4 and point (10, 5) the result is (10, 5, 100, 50). Dragging
    // past the far side is not normalized: x = 120 gives a left of 120 and a right of 100.
    switch (nIndex) {
    case 0: r = point.x; b = point.y; break;
    case 1: b = point.y; break;
    case 2: l = point.x; b = point.y; break;
    case 3: l = point.x; break;
    case 4: l = point.x; t = point.y; break;
    case 5: t = point.y; break;
    case 6: r = point.x; t = point.y; break;
    case 7: r = point.x; break;
    default: break;
    }
    m_trackPoints[0] = POINT{l, t};
    m_trackPoints[1] = POINT{l, b};
    m_trackPoints[2] = POINT{r, b};
    m_trackPoints[3] = POINT{r, t};
    // Called after the points are stored, so an override already sees the new rectangle in them.
    OnTrackRectChanged(rcOld, CRect(l, t, r, b), nExtra1, nExtra2);
}

void CFODrawShape::OnTrackRectChanged(const CRect&, const CRect&, int, int) {}

// --- Anchors

void CFODrawShape::GetFamilyTargets(AnchorFamily nFamily, FOPPointList& arTargets, int* pnLineMode,
                                    const int* pbTrack)
{
    switch (nFamily) {
    case kAnchorFirst: GetAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    case kAnchorExt: GetExtAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    case kAnchorThird: GetThirdAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    case kAnchorFour: GetFourAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    case kAnchorFive: GetFiveAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    case kAnchorText: GetTextAnchorTargets(arTargets, pnLineMode, pbTrack); break;
    // The centre family has no targets, so its list stays empty.
    default: break;
    }
}

int CFODrawShape::MoveAnchorFamily(AnchorFamily nFamily, int dx, int dy)
{
    FOPPointList arTargets;
    int nLineMode = 0;
    const int bTrack = 0;
    GetFamilyTargets(nFamily, arTargets, &nLineMode, &bTrack);
    CPoint& base = m_anchors[nFamily][1];
    if (arTargets.GetSize() > 0) {
        // The offset is in transformed coordinates, so the base is mapped, shifted and mapped
        // back. Under a matrix that doubles sizes, a base of 10 maps to 20, a dx of 6 makes it 26,
        // and the new base is 13. Here the shifted point is also pulled to the nearest place on
        // the target line.
        CPoint p = m_pMatrix ? MapPoint(base) : base;
        p.Offset(dx, dy);
        const std::vector<POINT> targets = ToVector(arTargets);
        POINT nearest;
        FONearestPointOnPolyline(nearest, targets.data(), static_cast<int>(targets.size()), &nLineMode, 2.0, p);
        base = m_pMatrix ? UnmapPoint(nearest) : CPoint(nearest);
    } else if (m_pMatrix) {
        CPoint p = MapPoint(base);
        p.Offset(dx, dy);
        base = UnmapPoint(p);
    } else {
        base.Offset(dx, dy);
    }
    // The transformed slot is stale until this runs, and the bounds are updated after it.
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFODrawShape::TrackAnchorFamily(AnchorFamily nFamily, int dx, int dy)
{
    FOPPointList arTargets;
    int nLineMode = 0;
    const int bTrack = 1;
    GetFamilyTargets(nFamily, arTargets, &nLineMode, &bTrack);
    m_scratchMatrix = *GetOrCreateMatrix();
    // Starts from the base slot each time, so dx and dy are the whole offset since the drag began,
    // not the step since the last call. The base is not changed, so dropping the drag needs no
    // undo.
    POINT p = m_anchors[nFamily][1];
    m_scratchMatrix.TransformPoint(p);
    p.x = FOAddClamped(p.x, dx);
    p.y = FOAddClamped(p.y, dy);
    if (arTargets.GetSize() > 0) {
        const std::vector<POINT> targets = ToVector(arTargets);
        POINT nearest;
        FONearestPointOnPolyline(nearest, targets.data(), static_cast<int>(targets.size()), &nLineMode, 2.0, p);
        p = nearest;
    }
    m_anchors[nFamily][2] = p;
    return 1;
}

void CFODrawShape::UpdateAnchorBetween(AnchorFamily nFamily, const CRect& rcOld, const CRect& rcNew)
{
    // Equal rectangles end here, which also spares the base slot a needless round trip through the
    // inverse matrix and its rounding.
    if (rcOld == rcNew)
        return;
    POINT pt = m_anchors[nFamily][0];
    FOMapPointsBetweenRects(&pt, rcOld, rcNew);
    m_anchors[nFamily][0] = pt;
    m_anchors[nFamily][2] = pt;
    // The base is derived from the new position, so the next ApplyMatrixToPoints brings the anchor
    // back to the same place, give or take rounding.
    m_anchors[nFamily][1] = UnmapPoint(pt);
}

// Each use defines a getter, a setter and an empty hook. The getter maps the base slot afresh
// instead of reading slot 0. The setter takes a transformed point, fills slots 0 and 1 and then
// calls the hook, so an override sees both updated; slot 2 is left as it was.
#define FO_ANCHOR_FAMILY(Name, family)                                                  \
    CPoint CFODrawShape::Get##Name##Point() { return MapPoint(m_anchors[family][1]); }  \
    void CFODrawShape::Set##Name##Point(const CPoint& point)                            \
    {                                                                                   \
        m_anchors[family][0] = point;                                                   \
        m_anchors[family][1] = UnmapPoint(point);                                       \
        On##Name##Moved(point);                                                         \
    }                                                                                   \
    void CFODrawShape::On##Name##Moved(const CPoint&) {}

FO_ANCHOR_FAMILY(Anchor, kAnchorFirst)
FO_ANCHOR_FAMILY(ExtAnchor, kAnchorExt)
FO_ANCHOR_FAMILY(ThirdAnchor, kAnchorThird)
FO_ANCHOR_FAMILY(FourAnchor, kAnchorFour)
FO_ANCHOR_FAMILY(FiveAnchor, kAnchorFive)
FO_ANCHOR_FAMILY(CenterAnchor, kAnchorCenter)
FO_ANCHOR_FAMILY(TextAnchor, kAnchorText)

#undef FO_ANCHOR_FAMILY

int CFODrawShape::MoveAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorFirst, dx, dy); }
int CFODrawShape::TrackAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorFirst, dx, dy); }
int CFODrawShape::MoveExtAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorExt, dx, dy); }
int CFODrawShape::TrackExtAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorExt, dx, dy); }
int CFODrawShape::MoveThirdAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorThird, dx, dy); }
int CFODrawShape::TrackThirdAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorThird, dx, dy); }
int CFODrawShape::MoveFourAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorFour, dx, dy); }
int CFODrawShape::TrackFourAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorFour, dx, dy); }
int CFODrawShape::MoveFiveAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorFive, dx, dy); }
int CFODrawShape::TrackFiveAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorFive, dx, dy); }
int CFODrawShape::MoveTextAnchor(int dx, int dy) { return MoveAnchorFamily(kAnchorText, dx, dy); }
int CFODrawShape::TrackTextAnchor(int dx, int dy) { return TrackAnchorFamily(kAnchorText, dx, dy); }

int CFODrawShape::MoveCenterAnchor(int dx, int dy)
{
    CPoint& base = m_anchors[kAnchorCenter][1];
    if (m_pMatrix) {
        // The same steps as in MoveAnchorFamily without targets: the centre never snaps to a line.
        CPoint p = MapPoint(base);
        p.Offset(dx, dy);
        base = UnmapPoint(p);
    } else {
        base.Offset(dx, dy);
    }
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFODrawShape::TrackCenterAnchor(int dx, int dy)
{
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT p = m_anchors[kAnchorCenter][1];
    m_scratchMatrix.TransformPoint(p);
    // Only the track slot changes; the base stays until MoveCenterAnchor.
    m_anchors[kAnchorCenter][2] = CPoint(p.x + dx, p.y + dy);
    return TRUE;
}

// An override that fills the list ties its anchor to that polyline, while an empty list lets it
// move freely. The versions below leave the list as it came, which works because both callers of
// GetFamilyTargets pass a fresh one.
void CFODrawShape::GetAnchorTargets(FOPPointList& arTargets, int*, const int*) { arTargets.RemoveAll(); }
void CFODrawShape::GetExtAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetThirdAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetFourAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetFiveAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetTextAnchorTargets(FOPPointList&, int*, const int*) {}

void CFODrawShape::UpdateCenterAnchor(const CRect& rcOld, const CRect& rcNew)
{
    // A shape without frame handles or with rotation protected keeps its centre anchor where it is
    // when the rectangle changes. The text anchor below has no such test and follows in every
    // case.
    if (!HasFrameHandles() || GetPropRotateProtect())
        return;
    UpdateAnchorBetween(kAnchorCenter, rcOld, rcNew);
}

void CFODrawShape::UpdateTextAnchor(const CRect& rcOld, const CRect& rcNew)
{
    UpdateAnchorBetween(kAnchorText, rcOld, rcNew);
}
