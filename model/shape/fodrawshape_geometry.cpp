#include "shape/fodrawshape.h"

#include "coll.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<POINT> ToVector(const FOPPointList& arPoints)
{
    std::vector<POINT> v(static_cast<std::size_t>(arPoints.GetSize()));
    for (INT_PTR i = 0; i < arPoints.GetSize(); ++i)
        v[static_cast<std::size_t>(i)] = arPoints[i];
    return v;
}

}  // namespace

// --- Point conversions

CPoint CFODrawShape::MapPoint(const CPoint& point)
{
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
    m_scratchMatrix.InverseTransformPoint(pt);
    return CPoint(pt);
}

CRect CFODrawShape::GetReferenceCorners(POINT* pCorners)
{
    const CRect& r = m_rcReference;
    const CPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4 && pCorners; ++i)
        pCorners[i] = MapPoint(corners[i]);
    return m_rcReference;
}

CRect CFODrawShape::GetRotateCenterD(double& x, double& y)
{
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
    GetBasePointsRect(rc);
    return MapPoint(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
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
    m_anchors[nFamily][nWhich] = point;
}

// --- Transform

CFOMatrix* CFODrawShape::GetMatrix() { return m_pMatrix; }

CFOMatrix* CFODrawShape::GetOrCreateMatrix()
{
    if (!m_pMatrix)
        SetMatrix(new CFOMatrix);
    return m_pMatrix;
}

void CFODrawShape::SetMatrix(CFOMatrix* pMatrix)
{
    if (pMatrix != m_pMatrix && m_pMatrix)
        delete m_pMatrix;
    m_pMatrix = pMatrix;
}

void CFODrawShape::MultiplyMatrix(const CFOMatrix& matrix)
{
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
        POINT pt = m_anchors[f][1];
        matrix.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
}

void CFODrawShape::ApplyMatrixToPoints()
{
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = 0; i < m_nPointCount; ++i) {
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        matrix.TransformPoint(pt);
        m_points[static_cast<std::size_t>(i)] = pt;
    }
    MapAnchors(matrix);
}

void CFODrawShape::BakeMatrix()
{
    m_basePoints = m_points;
    GetOrCreateMatrix()->Reset();
    if (m_dwRandomKey == 0)
        m_dwRandomKey = static_cast<DWORD>(std::rand()) * static_cast<DWORD>(std::rand());
}

// --- Points

void CFODrawShape::SetPointCount(int n)
{
    if (n < 0)
        return;
    m_points.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_basePoints.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_nPointCount = n;
    SetTrackPointCount(n);
}

void CFODrawShape::GetPoints(FOPPointList& arPoints)
{
    arPoints.SetSize(m_nPointCount);
    for (int i = 0; i < m_nPointCount; ++i)
        arPoints[i] = m_points[static_cast<std::size_t>(i)];
}

POINT* CFODrawShape::GetPointArray() { return m_points.empty() ? nullptr : m_points.data(); }

void CFODrawShape::SetPointsFromList(const FOPPointList& arPoints)
{
    const std::vector<POINT> v = ToVector(arPoints);
    const int n = static_cast<int>(v.size());
    SetPoints(v.data(), &n);
}

void CFODrawShape::SetPoints(const POINT* pPoints, const int* pnCount)
{
    const int n = pnCount ? *pnCount : 0;
    SetPointCount(n);
    if (pPoints)
        for (int i = 0; i < m_nPointCount; ++i)
            m_points[static_cast<std::size_t>(i)] = pPoints[i];
    BakeMatrix();
}

CPoint CFODrawShape::GetPoint(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return CPoint(0, 0);
    POINT pt = m_basePoints[static_cast<std::size_t>(nIndex)];
    GetOrCreateMatrix()->TransformPoint(pt);
    return CPoint(pt);
}

void CFODrawShape::SetPoint(int nIndex, const CPoint& point)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return;
    POINT base = point;
    GetOrCreateMatrix()->InverseTransformPoint(base);
    m_basePoints[static_cast<std::size_t>(nIndex)] = base;
    m_points[static_cast<std::size_t>(nIndex)] = point;
}

int CFODrawShape::InsertPoint(int nIndex, const CPoint& point)
{
    if (nIndex < 0 || nIndex > m_nPointCount)
        return 0;
    const CRect rcOld = m_areaOutline.GetBoundRect();
    POINT base = point;
    GetOrCreateMatrix()->InverseTransformPoint(base);
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.insert(basePoints.begin() + nIndex, base);
    SetPointCount(m_nPointCount + 1);
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    const CRect rcNew = m_areaOutline.GetBoundRect();
    UpdateCenterAnchor(rcOld, rcNew);
    UpdateTextAnchor(rcOld, rcNew);
    return 1;
}

int CFODrawShape::InsertPointArray(int nIndex, const POINT* pPoints, int nCount)
{
    if (nIndex < 0 || nIndex > m_nPointCount || !pPoints || nCount <= 0)
        return 0;
    std::vector<POINT> added(pPoints, pPoints + nCount);
    for (POINT& pt : added)
        GetOrCreateMatrix()->InverseTransformPoint(pt);
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.insert(basePoints.begin() + nIndex, added.begin(), added.end());
    SetPointCount(static_cast<int>(basePoints.size()));
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFODrawShape::InsertPoints(int nIndex, const FOPPointList& arPoints)
{
    const std::vector<POINT> v = ToVector(arPoints);
    return InsertPointArray(nIndex, v.data(), static_cast<int>(v.size()));
}

int CFODrawShape::AppendPoint(const CPoint& point) { return InsertPoint(m_nPointCount, point); }

int CFODrawShape::AppendPoints(const FOPPointList& arPoints) { return InsertPoints(m_nPointCount, arPoints); }

int CFODrawShape::AppendPointArray(const POINT* pPoints, int nCount)
{
    return InsertPointArray(m_nPointCount, pPoints, nCount);
}

int CFODrawShape::RemovePoint(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return 0;
    const CRect rcOld = m_areaOutline.GetBoundRect();
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.erase(basePoints.begin() + nIndex);
    SetPointCount(m_nPointCount - 1);
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    const CRect rcNew = m_areaOutline.GetBoundRect();
    UpdateCenterAnchor(rcOld, rcNew);
    UpdateTextAnchor(rcOld, rcNew);
    return 1;
}

BOOL CFODrawShape::LoadPointsFromResource(const CString&, const CString&) { return FALSE; }

BOOL CFODrawShape::LoadPointsFromFile(const CString&) { return FALSE; }

// --- Outline

void CFODrawShape::GetPolygon(FOPPolygon& polygon)
{
    polygon = m_nPointCount > 0 ? FOPPolygon(m_nPointCount, m_points.data()) : FOPPolygon();
}

void CFODrawShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    if (m_nPointCount >= 2) {
        polygons.Insert(FOPSimplePolygon(m_points.data(), nullptr, m_nPointCount, TRUE), 0xFFFF);
        return;
    }
    const CRect rc = GetBoundRect();
    polygons.Insert(FOPSimplePolygon(FOPRect(rc.left, rc.top, rc.right, rc.bottom), 0, 0), 0xFFFF);
}

void CFODrawShape::GetPolygonArea(CFOArea& area)
{
    std::vector<POINT> ring = m_points;
    if (!ring.empty())
        ring.push_back(ring.front());
    area.SetPoints(ring.data(), static_cast<int>(ring.size()), CFOArea::kPolyline);
}

void CFODrawShape::GetOutlinePointList(FOPPointList& arPoints)
{
    arPoints.SetSize(m_nPointCount);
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
    if (*pnIndex == 0) {
        if (first.x + pOffset->cx == last.x && first.y + pOffset->cy == last.y) {
            point = last;
            return TRUE;
        }
        return FALSE;
    }
    if (*pnIndex != m_nPointCount - 1)
        return FALSE;
    if (last.x + pOffset->cx == first.x && last.y + pOffset->cy == first.y) {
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
    polygon = *polygons.GetObject(0);
    const LONG n = polygon.GetPointCount();
    ptFirst = m_points.front();
    ptLast = m_points.back();
    if (n <= 0)
        return FALSE;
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
    const int nIndex = pnIndex ? std::max(*pnIndex, 0) : 0;
    if (nIndex < static_cast<int>(m_brushObjects.size()) && m_brushObjects[static_cast<std::size_t>(nIndex)])
        return m_brushObjects[static_cast<std::size_t>(nIndex)]->GetBrush();
    auto* pNew = new CFOBrushObject;
    pNew->SetDesc(desc);
    pNew->AddRef();
    CFOBrushObject* pShared = FOGetBrushCache()->FindOrAdd(pNew);
    if (nIndex >= static_cast<int>(m_brushObjects.size()))
        m_brushObjects.resize(static_cast<std::size_t>(nIndex) + 1, nullptr);
    pShared->AddRef();
    if (CFOBrushObject* pOld = m_brushObjects[static_cast<std::size_t>(nIndex)])
        pOld->Release();
    m_brushObjects[static_cast<std::size_t>(nIndex)] = pShared;
    pNew->Release();
    return pShared->GetBrush();
}

CFODrawShape* CFODrawShape::ConvertToPathShape(const void*, const BOOL*) { return nullptr; }

void CFODrawShape::GetRotatedFrame(CRect& rect)
{
    const CRect rcBound = GetBoundRect();
    const double a = GetRotateAngleExact();
    if (a == 0.0 || m_nPointCount < 4) {
        rect = rcBound;
        return;
    }
    const CPoint c((rcBound.left + rcBound.right) / 2, (rcBound.top + rcBound.bottom) / 2);
    CFOMatrix m;
    if (m_pMatrix)
        m = *m_pMatrix;
    m.Translate(-c.x, -c.y);
    m.Rotate(-FORound(a));
    m.Translate(c.x, c.y);
    POINT pts[4] = {m_basePoints[0], m_basePoints[1], m_basePoints[2], m_basePoints[3]};
    m.TransformPoints(pts, 4);
    rect = CRect(pts[0].x, pts[0].y, pts[2].x, pts[2].y);
}

// --- Moving and sizing

void CFODrawShape::OffsetPosition(int dx, int dy)
{
    FOPPropertyValue value;
    if (GetPropValue(value, P_ID_XPOSPROTECT) && value.m_bValue)
        dx = 0;
    if (GetPropValue(value, P_ID_YPOSPROTECT) && value.m_bValue)
        dy = 0;
    if (GetPropValue(value, P_ID_MOVEPROTECT) && value.m_bValue)
        dx = dy = 0;
    CSize offset(dx, dy);
    AdjustMoveOffset(&offset);
    CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;
    pMatrix->TranslatePoint(CPoint(offset.cx, offset.cy));
    SetMatrix(pMatrix);
    ApplyMatrixToPoints();
    UpdateBounds();
}

void CFODrawShape::OffsetBy(int dx, int dy) { OffsetPosition(dx, dy); }

void CFODrawShape::MoveIfAllowed(int dx, int dy)
{
    if ((dx == 0 && dy == 0) || IsMoveProtect())
        return;
    if (IsXPosProtect())
        dx = 0;
    if (IsYPosProtect())
        dy = 0;
    OffsetPosition(dx, dy);
}

void CFODrawShape::MoveByPoint(const int* pdx, const int* pdy) { MoveIfAllowed(pdx ? *pdx : 0, pdy ? *pdy : 0); }

void CFODrawShape::OffsetShape(int dx, int dy)
{
    if (dx != 0 || dy != 0)
        OffsetPosition(dx, dy);
    ResetTrackPoints();
    UpdateBounds();
}

void CFODrawShape::MoveTo(int x, int y)
{
    const CRect rc = GetBoundRect();
    if (rc.left != x || rc.top != y)
        OffsetPosition(x - rc.left, y - rc.top);
    ResetTrackPoints();
    UpdateBounds();
}

void CFODrawShape::MoveCenterTo(int x, int y)
{
    const CRect rc = GetBoundRect();
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    if (cx != x || cy != y)
        OffsetPosition(x - cx, y - cy);
    ResetTrackPoints();
    UpdateBounds();
}

void CFODrawShape::SetLeft(int x) { MoveTo(x, 0); }

void CFODrawShape::SetTop(int y) { MoveTo(0, y); }

void CFODrawShape::SetSize(int cx, int cy)
{
    const CRect rc = GetBoundRect();
    SetPosition(CRect(rc.left, rc.top, rc.left + cx, rc.top + cy));
}

void CFODrawShape::SetWidth(int cx) { SetSize(cx, 0); }

void CFODrawShape::SetHeight(int cy) { SetSize(0, cy); }

void CFODrawShape::SetPositionRect(const CRect& rect) { SetPosition(rect); }

void CFODrawShape::SnapMovedTopLeft(CPoint& ptResult, const CPoint& point) { ptResult = point; }

int CFODrawShape::AdjustMoveOffset(CSize* pOffset)
{
    if (!pOffset)
        return 1;
    CRect rc = GetBoundRect();
    rc.OffsetRect(pOffset->cx, pOffset->cy);
    CPoint pt;
    SnapMovedTopLeft(pt, CPoint(rc.left, rc.top));
    if (pt.x != rc.left || pt.y != rc.top) {
        pOffset->cx += pt.x - rc.left;
        pOffset->cy += pt.y - rc.top;
    }
    return 1;
}

void CFODrawShape::SetPosition(const CRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const CRect o = GetBoundRect();
    int nw = rect.right - rect.left, nh = rect.bottom - rect.top;
    int ow = o.right - o.left, oh = o.bottom - o.top;
    if (ow == 0)
        nw = ow = 1;
    if (oh == 0)
        nh = oh = 1;
    CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;
    if (nw != ow || nh != oh) {
        pMatrix->Translate(-o.left, -o.top);
        pMatrix->Scale(static_cast<double>(nw) / ow, static_cast<double>(nh) / oh);
        pMatrix->Translate(o.left, o.top);
    }
    if (rect.left != o.left || rect.top != o.top) {
        CSize offset(rect.left - o.left, rect.top - o.top);
        AdjustMoveOffset(&offset);
        pMatrix->TranslatePoint(CPoint(offset.cx, offset.cy));
    }
    SetMatrix(pMatrix);
    ApplyMatrixToPoints();
    ResetTrackPoints();
    UpdateBounds();
}

// --- Turning, skewing and scaling: the apply and the tracking forms

namespace {

template <class Compose>
void ApplyAbout(CFOMatrix& m, double ox, double oy, Compose compose)
{
    m.Translate(-ox, -oy);
    compose(m);
    m.Translate(ox, oy);
}

}  // namespace

#define FO_APPLY(ox, oy, op)                                                    \
    do {                                                                        \
        CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;             \
        ApplyAbout(*pMatrix, ox, oy, [&](CFOMatrix& m) { op; });                \
        SetMatrix(pMatrix);                                                     \
        ApplyMatrixToPoints();                                                  \
        ResetTrackPoints();                                                     \
        UpdateBounds();                                                         \
    } while (0)

#define FO_TRACK(ox, oy, op)                                                    \
    do {                                                                        \
        m_scratchMatrix = *GetOrCreateMatrix();                                 \
        ApplyAbout(m_scratchMatrix, ox, oy, [&](CFOMatrix& m) { op; });         \
        TrackThroughScratch();                                                  \
    } while (0)

void CFODrawShape::TrackThroughScratch()
{
    for (int i = 0; i < m_nTrackPointCount && i < m_nPointCount; ++i) {
        POINT pt = m_basePoints[static_cast<std::size_t>(i)];
        m_scratchMatrix.TransformPoint(pt);
        m_trackPoints[static_cast<std::size_t>(i)] = pt;
    }
    for (auto& anchor : m_anchors) {
        POINT pt = anchor[1];
        m_scratchMatrix.TransformPoint(pt);
        anchor[2] = pt;
    }
}

void CFODrawShape::Scale(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    FO_APPLY(ox, oy, m.Scale(sx, sy));
}

void CFODrawShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    FO_TRACK(ox, oy, m.Scale(sx, sy));
}

void CFODrawShape::ScaleFromCenter(double sx, double sy)
{
    const CRect rc = GetBoundRect();
    Scale(sx, sy, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

void CFODrawShape::ScaleShape(double sx, double sy) { ScaleFromCenter(sx, sy); }

void CFODrawShape::ScaleByFractions(const CPoint&, const FOFraction&, const FOFraction&) {}

void CFODrawShape::ResizeByHandle(const CSize& size, int nFixedIndex)
{
    if (size.cx == 0 || size.cy == 0)
        return;
    const CRect rc = GetBoundRect();
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    static constexpr int kFixed[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    const int xs[3] = {rc.left, cx, rc.right};
    const int ys[3] = {rc.top, cy, rc.bottom};
    int fx = cx, fy = cy;
    if (nFixedIndex >= 0 && nFixedIndex < 8) {
        fx = xs[kFixed[nFixedIndex][0]];
        fy = ys[kFixed[nFixedIndex][1]];
    }
    const double w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w == 0 || h == 0)
        return;
    Scale(size.cx / w, size.cy / h, fx, fy);
}

void CFODrawShape::RotateAround(double dAngle, double cx, double cy)
{
    FO_APPLY(cx, cy, m.Rotate(FORound(dAngle)));
}

void CFODrawShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    FO_TRACK(cx, cy, m.Rotate(FORound(dAngle)));
}

void CFODrawShape::Rotate(int nAngle)
{
    const CRect rc = GetBoundRect();
    RotateAround(static_cast<double>(nAngle), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

void CFODrawShape::SkewXAround(int nAngle, double x, double y) { FO_APPLY(x, y, m.SkewX(nAngle)); }

void CFODrawShape::GetSkewXPoints(int nAngle, double x, double y) { FO_TRACK(x, y, m.SkewX(nAngle)); }

void CFODrawShape::SkewYAround(int nAngle, double x, double y) { FO_APPLY(x, y, m.SkewY(nAngle)); }

void CFODrawShape::GetSkewYPoints(int nAngle, double x, double y) { FO_TRACK(x, y, m.SkewY(nAngle)); }

#undef FO_APPLY
#undef FO_TRACK

void CFODrawShape::MirrorAroundLine(const CPoint&, const CPoint&) {}

void CFODrawShape::GetMirroredPoints(const CPoint&, const CPoint&) {}

void CFODrawShape::ApplyFrameResize(const CRect&, const CFOMatrix&, const CPoint&, int) {}

void CFODrawShape::TrackFrameResize(const CRect&, const CFOMatrix&, const CPoint&, int) {}

BOOL CFODrawShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    return FALSE;
}

BOOL CFODrawShape::SnapToVertex(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    return FALSE;
}

// --- Track points

void CFODrawShape::SetTrackPointCount(int n)
{
    if (n < 0)
        return;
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
    if (dx == 0 && dy == 0)
        return;
    if (IsXPosProtect())
        dx = 0;
    if (IsYPosProtect())
        dy = 0;
    if (IsMoveProtect())
        dx = dy = 0;
    m_scratchMatrix = *GetOrCreateMatrix();
    m_scratchMatrix.TranslatePoint(CPoint(dx, dy));
    TrackThroughScratch();
}

BOOL CFODrawShape::TrackVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount || nIndex >= m_nPointCount)
        return FALSE;
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = m_basePoints[static_cast<std::size_t>(nIndex)];
    m_scratchMatrix.TransformPoint(pt);
    pt.x += dx;
    pt.y += dy;
    m_trackPoints[static_cast<std::size_t>(nIndex)] = pt;
    return TRUE;
}

void CFODrawShape::TrackRectHandle(const CRect& rect, int nIndex, const CPoint& point, int nExtra1, int nExtra2)
{
    if (m_nTrackPointCount < 4)
        return;
    const CRect rcOld(m_trackPoints[0].x, m_trackPoints[0].y, m_trackPoints[2].x, m_trackPoints[2].y);
    LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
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
    OnTrackRectChanged(rcOld, CRect(l, t, r, b), nExtra1, nExtra2);
}

void CFODrawShape::OnTrackRectChanged(const CRect&, const CRect&, int, int) {}

void CFODrawShape::ApplyTrackPoints(CFOArea* pArea)
{
    ResetTrackPoints();
    if (pArea) {
        pArea->Clear();
        BuildOutlineArea(pArea);
    }
    ApplyMatrixToPoints();
}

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
    POINT p = m_anchors[nFamily][1];
    m_scratchMatrix.TransformPoint(p);
    p.x += dx;
    p.y += dy;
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
    if (rcOld == rcNew)
        return;
    POINT pt = m_anchors[nFamily][0];
    FOMapPointsBetweenRects(&pt, rcOld, rcNew);
    m_anchors[nFamily][0] = pt;
    m_anchors[nFamily][2] = pt;
    m_anchors[nFamily][1] = UnmapPoint(pt);
}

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
    m_anchors[kAnchorCenter][2] = CPoint(p.x + dx, p.y + dy);
    return TRUE;
}

void CFODrawShape::GetAnchorTargets(FOPPointList& arTargets, int*, const int*) { arTargets.RemoveAll(); }
void CFODrawShape::GetExtAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetThirdAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetFourAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetFiveAnchorTargets(FOPPointList&, int*, const int*) {}
void CFODrawShape::GetTextAnchorTargets(FOPPointList&, int*, const int*) {}

void CFODrawShape::UpdateCenterAnchor(const CRect& rcOld, const CRect& rcNew)
{
    if (!HasFrameHandles() || GetPropRotateProtect())
        return;
    UpdateAnchorBetween(kAnchorCenter, rcOld, rcNew);
}

void CFODrawShape::UpdateTextAnchor(const CRect& rcOld, const CRect& rcNew)
{
    UpdateAnchorBetween(kAnchorText, rcOld, rcNew);
}

void CFODrawShape::GetHandlePoint(CPoint& point, const CRect& rect, const int* pnHandle)
{
    const FOPRect r(rect.left, rect.top, rect.right, rect.bottom);
    FOPPoint p = r.TopLeft();
    switch (pnHandle ? *pnHandle : 0) {
    case 22: p = r.TopCenter(); break;
    case 23: p = r.TopRight(); break;
    case 24: p = r.RightCenter(); break;
    case 25: p = r.BottomRight(); break;
    case 26: p = r.BottomCenter(); break;
    case 27: p = r.BottomLeft(); break;
    case 28: p = r.LeftCenter(); break;
    default: break;
    }
    point = MapPoint(CPoint(p.x, p.y));
}

int CFODrawShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return 0;
    POINT& base = m_basePoints[static_cast<std::size_t>(nIndex)];
    if (m_pMatrix) {
        CPoint p = MapPoint(base);
        p.Offset(dx, dy);
        base = UnmapPoint(p);
    } else {
        base.x += dx;
        base.y += dy;
    }
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}
