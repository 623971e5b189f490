#include "figures/foadvanchorshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foanchordistance.h"
#include "geometry/foclamped.h"
#include "shape/folineshadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>

FO_IMPLEMENT_FIGURE(CFOPAdvAnchorShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPNewSingleArrowShape, CFOPAdvAnchorShape, 0)
FO_IMPLEMENT_FIGURE(CFOPNewReverseSingleArrowShape, CFOPAdvAnchorShape, 0)
FO_IMPLEMENT_FIGURE(CFOPNewDoubleArrowShape, CFOPAdvAnchorShape, 0)
FO_IMPLEMENT_FIGURE(CFOPCommShape, CFOPAdvAnchorShape, 0)

namespace {

CFODrawShape* AnchorNewBase() { return new CFOPAdvAnchorShape; }
CFODrawShape* AnchorNewSingle() { return new CFOPNewSingleArrowShape; }
CFODrawShape* AnchorNewReverse() { return new CFOPNewReverseSingleArrowShape; }
CFODrawShape* AnchorNewDouble() { return new CFOPNewDoubleArrowShape; }
CFODrawShape* AnchorNewComm() { return new CFOPCommShape; }

constexpr CFODrawShape::AnchorFamily kAnchorFamilies[CFOPAdvAnchorShape::kAnchors] = {
    CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt, CFODrawShape::kAnchorThird, CFODrawShape::kAnchorFour,
    CFODrawShape::kAnchorFive};

// The point v along the normal of the axis P1 -> P2, measured from the origin point.
CPoint AnchorNormalPoint(const POINT& p1, const POINT& p2, double v, const POINT& from)
{
    const double a = std::atan2(static_cast<double>(p1.y) - p2.y, static_cast<double>(p1.x) - p2.x);
    return CPoint(FORound(from.x + std::sin(a) * v), FORound(from.y - std::cos(a) * v));
}

POINT AnchorMid(const POINT& a, const POINT& b)
{
    return POINT{static_cast<LONG>((std::int64_t(a.x) + b.x) / 2), static_cast<LONG>((std::int64_t(a.y) + b.y) / 2)};
}

// The angle of R toward X in tenths, negated, truncated and brought into the range the value
// test below compares.
int AnchorSideAngle(const POINT& r, const POINT& x)
{
    int v = -FOGetLineAngleTenths(r.x, r.y, x.x, x.y);
    v %= 3600;
    if (v < 0 && v > -2700)
        v += 3600;
    return v;
}

void AnchorRectOfPoints(CRect& rect, const POINT* pPoints, int n)
{
    rect.SetRect(pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y);
    for (int i = 1; i < n; ++i) {
        RECT rc = rect;
        FOExtendRectToPoint(rc, pPoints[i]);
        rect = rc;
    }
}

// The point at distance d from A on the line A-B, toward B, limited by the axis length.
POINT AnchorOnLine(const POINT& a, const POINT& b, int d, int nLimit)
{
    POINT out{a.x, a.y};
    FOIntersectLineCircle(out, a.x, a.y, b.x, b.y, d, nLimit);
    return out;
}

// The axis length L and the head length r of a mapped skeleton.
void AnchorMeasures(const POINT* sk, int& nLength, int& nHead)
{
    const double dLength = FODistance(sk[0].x, sk[0].y, sk[1].x, sk[1].y);
    nLength = FOTruncate(dLength);
    const int c = FOTruncate(dLength * 0.25);
    nHead = std::min(FOTruncate(FODistance(sk[0].x, sk[0].y, sk[3].x, sk[3].y)), c);
}

}  // namespace

void FORegisterAnchorFigureShapes()
{
    FORegisterShapeCreator(CFOPAdvAnchorShape::kTypeId, &AnchorNewBase);
    FORegisterShapeCreator(CFOPNewSingleArrowShape::kTypeId, &AnchorNewSingle);
    FORegisterShapeCreator(CFOPNewReverseSingleArrowShape::kTypeId, &AnchorNewReverse);
    FORegisterShapeCreator(CFOPNewDoubleArrowShape::kTypeId, &AnchorNewDouble);
    FORegisterShapeCreator(CFOPCommShape::kTypeId, &AnchorNewComm);
}

// ---- CFOPAdvAnchorShape

CFOPAdvAnchorShape::CFOPAdvAnchorShape()
{
    SetShapeType(kTypeId);
    SetWithFont(TRUE);
    const double dDefault = FOGetDefaultAnchorDistance();
    for (int k = 0; k < kAnchors; ++k) {
        m_dValue[k] = m_dTrackValue[k] = dDefault;
        m_nSide[k] = 0;
    }
    SetWithLabel(TRUE);
}

CFOPAdvAnchorShape::CFOPAdvAnchorShape(const CFOPAdvAnchorShape& other) : FOFigureFrame<CFODrawPortsShape>(other)
{
    for (int k = 0; k < kAnchors; ++k) {
        m_dValue[k] = other.m_dValue[k];
        m_dTrackValue[k] = other.m_dTrackValue[k];
        m_nSide[k] = 0;
    }
    m_bShowCaption = other.m_bShowCaption;
    m_bInside = other.m_bInside;
}

void CFOPAdvAnchorShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        for (int k = 0; k < kAnchors; ++k) {
            const CPoint& pt = m_anchors[kAnchorFamilies[k]][1];
            ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y) << static_cast<float>(m_dValue[k]);
        }
        ar << static_cast<LONG>(m_bInside) << static_cast<LONG>(m_bShowCaption);
        return;
    }
    double values[kAnchors];
    CPoint stored[kAnchors];
    for (int k = 0; k < kAnchors; ++k) {
        LONG x = 0, y = 0;
        float f = 0;
        ar >> x >> y >> f;
        stored[k] = CPoint(x, y);
        values[k] = f;
    }
    LONG nInside = 0, nShow = 0;
    ar >> nInside >> nShow;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int k = 0; k < kAnchors; ++k) {
        m_dValue[k] = m_dTrackValue[k] = values[k];
        m_anchors[kAnchorFamilies[k]][1] = stored[k];
        POINT pt = stored[k];
        matrix.TransformPoint(pt);
        m_anchors[kAnchorFamilies[k]][0] = pt;
    }
    m_bInside = nInside;
    m_bShowCaption = nShow;
}

void CFOPAdvAnchorShape::BuildFigurePoints(const CRect& rect, POINT* pPoints) const
{
    pPoints[0] = POINT{rect.left, rect.top};
    pPoints[1] = POINT{rect.right, rect.bottom};
}

void CFOPAdvAnchorShape::PlaceAnchors(const CPoint& ptStart, const CPoint& ptEnd)
{
    for (int k = 0; k < kAnchors; ++k) {
        CPoint pt;
        CalcAnchorOf(k, pt, ptStart, ptEnd, m_dValue[k]);
        m_anchors[kAnchorFamilies[k]][0] = pt;
        m_anchors[kAnchorFamilies[k]][1] = pt;
    }
}

void CFOPAdvAnchorShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    BuildFigurePoints(rect, m_points.data());
    m_basePoints[0] = m_points[0];
    m_basePoints[1] = m_points[1];
    for (int k = 0; k < kAnchors; ++k)
        m_dValue[k] = m_dTrackValue[k] = 20.0;
    PlaceAnchors(CPoint(m_points[0]), CPoint(m_points[1]));
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawPortsShape::Create(rc, strCaption);
    BakeMatrix();
    UpdateBounds();
}

void CFOPAdvAnchorShape::CalcAnchorOf(int nAnchor, CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd,
                                      double dValue)
{
    int nFlag = 0;
    switch (nAnchor) {
    case 0: CalcAnchorPoint(ptOut, ptStart, ptEnd, &dValue, &nFlag); break;
    case 1: CalcExtAnchorPoint(ptOut, ptStart, ptEnd, &dValue, &nFlag); break;
    case 2: CalcThirdAnchorPoint(ptOut, ptStart, ptEnd, &dValue, &nFlag); break;
    case 3: CalcFourAnchorPoint(ptOut, ptStart, ptEnd, &dValue, &nFlag); break;
    default: CalcFiveAnchorPoint(ptOut, ptStart, ptEnd, &dValue, &nFlag); break;
    }
}

void CFOPAdvAnchorShape::CalcAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, ptStart);
}

void CFOPAdvAnchorShape::CalcExtAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, ptStart);
}

void CFOPAdvAnchorShape::CalcThirdAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, ptStart);
}

void CFOPAdvAnchorShape::CalcFourAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, ptStart);
}

void CFOPAdvAnchorShape::CalcFiveAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, ptStart);
}

void CFOPAdvAnchorShape::FormatLengthText(CString& strText, int nLength)
{
    strText = FOGetVisualProxy()->FormatPixelSize(static_cast<UINT>(nLength));
}

void CFOPAdvAnchorShape::GetFramePoints(CPoint& ptOut, POINT* pCorners, int)
{
    const POINT s = m_basePoints.size() > 0 ? m_basePoints[0] : POINT{0, 0};
    const POINT e = m_basePoints.size() > 1 ? m_basePoints[1] : s;
    const double v = m_dValue[0];
    POINT c[4];
    c[0] = s;
    c[1] = e;
    c[2] = AnchorNormalPoint(s, e, v, s);
    c[3] = AnchorNormalPoint(e, s, v, e);
    FOMirrorPoint(c[3], s, e);
    ptOut = CPoint(c[2]);
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = 0; i < 4; ++i) {
        matrix.TransformPoint(c[i]);
        if (pCorners)
            pCorners[i] = c[i];
    }
}

double CFOPAdvAnchorShape::GetAnchorDistance(const CPoint& ptA, const CPoint&, int& nSide)
{
    nSide = 0;
    if (GetPointCount() < 2)
        return 1.0;
    const POINT s = m_points[0], e = m_points[1];
    const int nAxis = FOGetLineAngle(POINT{e.x - s.x, e.y - s.y});
    const int nToA = FOGetLineAngle(POINT{ptA.x - s.x, ptA.y - s.y});
    nSide = FONormalizeAngleHundredths(nToA - nAxis) < 18000 ? 1 : 0;
    POINT foot;
    FOGetPerpendicularFoot(foot, ptA, s, e);
    const double d = FODistance(ptA.x, ptA.y, foot.x, foot.y);
    return d == 0.0 ? 1.0 : d;
}

int CFOPAdvAnchorShape::MoveAnchorOf(int nAnchor, int dx, int dy)
{
    const AnchorFamily f = kAnchorFamilies[nAnchor];
    int nSideBefore = 0;
    GetAnchorDistance(m_anchors[f][0], m_anchors[f][0], nSideBefore);
    m_nSide[nAnchor] = nSideBefore;
    const CPoint ptOld = m_anchors[f][0];
    MoveAnchorFamily(f, dx, dy);
    int nSideAfter = 0;
    const double d = GetAnchorDistance(m_anchors[f][0], ptOld, nSideAfter);
    const double dOld = m_dValue[nAnchor];
    const bool bSame = nSideAfter == m_nSide[nAnchor];
    m_dValue[nAnchor] = ((bSame && dOld < 0) || (!bSame && dOld >= 0)) ? -d : d;
    ApplyMatrixToPoints();
    if (GetPointCount() >= 2) {
        CPoint pt;
        CalcAnchorOf(nAnchor, pt, CPoint(m_basePoints[0]), CPoint(m_basePoints[1]), m_dValue[nAnchor]);
        m_anchors[f][1] = pt;
        POINT cur = pt;
        GetOrCreateMatrix()->TransformPoint(cur);
        m_anchors[f][0] = cur;
    }
    m_dTrackValue[nAnchor] = m_dValue[nAnchor];
    UpdateBounds();
    return TRUE;
}

void CFOPAdvAnchorShape::UpdateTrackValue(const CPoint& ptA, const CPoint& ptB, double& dTrackValue)
{
    const POINT* pAxis = GetTrackPointCount() >= 2 ? m_trackPoints.data() : m_points.data();
    if (GetPointCount() < 2 && GetTrackPointCount() < 2)
        return;
    const POINT t0 = pAxis[0], t1 = pAxis[1];
    POINT foot;
    FOGetPerpendicularFoot(foot, ptA, t0, t1);
    double d = FODistance(ptA.x, ptA.y, foot.x, foot.y);
    if (d == 0.0)
        d = 1.0;
    const POINT r = t1.x > t0.x ? t1 : t0;
    const POINT o = t1.x > t0.x ? t0 : t1;
    const int m1 = AnchorSideAngle(r, ptB), m2 = AnchorSideAngle(r, o);
    const int m3 = AnchorSideAngle(r, ptA), m4 = AnchorSideAngle(r, o);
    const int nO = m2 - m1, nU = m4 - m3;
    if ((nO > 0 && nU < 0) || (nO < 0 && nU > 0))
        dTrackValue = dTrackValue < 0 ? d : -d;
    else if (nO != nU)
        dTrackValue = dTrackValue >= 0 ? d : -d;
}

int CFOPAdvAnchorShape::TrackAnchorOf(int nAnchor, int dx, int dy)
{
    const AnchorFamily f = kAnchorFamilies[nAnchor];
    m_dTrackValue[nAnchor] = m_dValue[nAnchor];
    TrackAnchorFamily(f, dx, dy);
    // Compared with the handle where the drag began, which lies on the value's side; the
    // previous tracking point may already lie across the axis.
    UpdateTrackValue(m_anchors[f][2], m_anchors[f][0], m_dTrackValue[nAnchor]);
    return TRUE;
}

int CFOPAdvAnchorShape::MoveVertex(int nIndex, int dx, int dy)
{
    CFODrawPortsShape::MoveVertex(nIndex, dx, dy);
    if (GetPointCount() < 2)
        return TRUE;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    // A mirroring matrix turns the sides of the axis over: the value then counts the other way
    // among the current points, so that the handle stays on the side its stored point is on.
    const double dSide = matrix.Get(0) * matrix.Get(4) - matrix.Get(1) * matrix.Get(3) < 0 ? -1.0 : 1.0;
    for (int k = 0; k < kAnchors; ++k) {
        CPoint pt;
        CalcAnchorOf(k, pt, CPoint(m_points[0]), CPoint(m_points[1]), dSide * m_dValue[k]);
        const AnchorFamily f = kAnchorFamilies[k];
        m_anchors[f][0] = pt;
        POINT base = pt;
        matrix.InverseTransformPoint(base);
        m_anchors[f][1] = base;
    }
    UpdateBounds();
    return TRUE;
}

BOOL CFOPAdvAnchorShape::TrackVertex(int nIndex, int dx, int dy)
{
    CFODrawPortsShape::TrackVertex(nIndex, dx, dy);
    if (GetTrackPointCount() < 2)
        return TRUE;
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT t0 = m_trackPoints[0], t1 = m_trackPoints[1];
    m_scratchMatrix.InverseTransformPoint(t0);
    m_scratchMatrix.InverseTransformPoint(t1);
    for (int k = 0; k < kAnchors; ++k) {
        CPoint pt;
        CalcAnchorOf(k, pt, CPoint(t0), CPoint(t1), m_dTrackValue[k]);
        POINT track = pt;
        m_scratchMatrix.TransformPoint(track);
        m_anchors[kAnchorFamilies[k]][2] = track;
    }
    return TRUE;
}

BOOL CFOPAdvAnchorShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    return FALSE;
}

void CFOPAdvAnchorShape::GetMirroredPoints(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawPortsShape::GetMirroredPoints(ptA, ptB);
    // The preview is built in the shape's own frame from the mirrored ends, where the sides
    // of the axis change places.
    for (int k = 0; k < kAnchors; ++k)
        m_dTrackValue[k] = -m_dValue[k];
}

void CFOPAdvAnchorShape::ResetTrackPoints()
{
    CFODrawPortsShape::ResetTrackPoints();
    std::copy(std::begin(m_dValue), std::end(m_dValue), std::begin(m_dTrackValue));
}

void CFOPAdvAnchorShape::BuildOutlineArea(CFOArea* pArea)
{
    CFODrawPortsShape::BuildOutlineArea(pArea);
    RECT rc = m_rcPosition;
    FOExtendRectToPoint(rc, m_anchors[kAnchorFirst][0]);
    m_rcPosition = rc;
}

// ---- Geometry snapshot

static_assert(sizeof(FOAnchorValuesState::m_dValue) / sizeof(double) == CFOPAdvAnchorShape::kAnchors);

void FOAnchorValuesState::CopyFrom(const FOShapeGeometryState& other)
{
    FOShapeGeometryState::CopyFrom(other);
    if (const auto* p = dynamic_cast<const FOAnchorValuesState*>(&other)) {
        std::copy(std::begin(p->m_dValue), std::end(p->m_dValue), std::begin(m_dValue));
        std::copy(std::begin(p->m_dTrackValue), std::end(p->m_dTrackValue), std::begin(m_dTrackValue));
    }
}

BOOL FOAnchorValuesState::IsEqual(const FOShapeGeometryState& other) const
{
    const auto* p = dynamic_cast<const FOAnchorValuesState*>(&other);
    return p && FOShapeGeometryState::IsEqual(other) && std::equal(std::begin(m_dValue), std::end(m_dValue), p->m_dValue);
}

FOShapeGeometryState* FOAnchorValuesState::Clone() const
{
    auto* p = new (std::nothrow) FOAnchorValuesState;
    if (p)
        p->CopyFrom(*this);
    return p;
}

FOShapeGeometryState* CFOPAdvAnchorShape::NewGeometryState() { return new (std::nothrow) FOAnchorValuesState; }

int CFOPAdvAnchorShape::SaveGeometryState(FOShapeGeometryState* pState)
{
    const int n = CFODrawPortsShape::SaveGeometryState(pState);
    if (auto* p = dynamic_cast<FOAnchorValuesState*>(pState)) {
        std::copy(std::begin(m_dValue), std::end(m_dValue), std::begin(p->m_dValue));
        std::copy(std::begin(m_dTrackValue), std::end(m_dTrackValue), std::begin(p->m_dTrackValue));
    }
    return n;
}

void CFOPAdvAnchorShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    CFODrawPortsShape::RestoreGeometryState(pState);
    if (const auto* p = dynamic_cast<const FOAnchorValuesState*>(pState)) {
        std::copy(std::begin(p->m_dValue), std::end(p->m_dValue), std::begin(m_dValue));
        std::copy(std::begin(p->m_dTrackValue), std::end(p->m_dTrackValue), std::begin(m_dTrackValue));
    }
}

void CFOPAdvAnchorShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale()) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
}

void CFOPAdvAnchorShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(m_points[static_cast<std::size_t>(i)]), 9));
}

void CFOPAdvAnchorShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int k = 0; k < kAnchors; ++k)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFamilies[k]][0], kAnchorHandle + k));
}

CFODrawShape* CFOPAdvAnchorShape::ConvertToPathShape(const void*, const BOOL*)
{
    FOPSimpleCompositePolygon polygons(16, 16);
    GetOutlinePolygon(polygons);
    return CFOPathShape::BuildFromOutline(*this, polygons, TRUE);
}

void CFOPAdvAnchorShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    CFODrawShape::GetOutlinePolygon(polygons);
}

int CFOPAdvAnchorShape::GetRotateAngle()
{
    if (!GetPropWithTextRotate() || GetPointCount() < 2)
        return 0;
    const double dx = static_cast<double>(m_points[1].x) - m_points[0].x;
    const double dy = static_cast<double>(m_points[1].y) - m_points[0].y;
    double dAngle = 0.0;
    if (dx != 0)
        dAngle = std::atan(dy / dx) * 57.29577951308232;
    else
        dAngle = dy > 0 ? 90.0 : dy < 0 ? -90.0 : 0.0;
    if (dx < 0)
        dAngle += 180.0;
    return FORound(dAngle * 10.0);
}

// ---- CFOPAnchorOutlineShape

CFODrawShape* CFOPAnchorOutlineShape::GetPortByIndex(const int& nIndex) { return PortFromNumber(nIndex); }

void CFOPAnchorOutlineShape::CalcAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue,
                                             int*)
{
    ptOut = AnchorNormalPoint(ptStart, ptEnd, pdValue ? *pdValue : 0.0, AnchorMid(ptStart, ptEnd));
}

namespace {

void AnchorSkeleton(const POINT& s, const POINT& e, double v, POINT* sk)
{
    const POINT ep = AnchorNormalPoint(s, e, v, e);
    const POINT q = AnchorNormalPoint(e, s, v, s);
    POINT en = ep;
    FOMirrorPoint(en, s, e);
    POINT sp = q;
    FOMirrorPoint(sp, e, s);
    POINT sn = sp;
    FOMirrorPoint(sn, e, s);
    sk[0] = s;
    sk[1] = e;
    sk[2] = ep;
    sk[3] = sp;
    sk[4] = en;
    sk[5] = sn;
}

}  // namespace

void CFOPAnchorOutlineShape::GetSkeleton(CPoint& ptOut, POINT* pSkeleton)
{
    const POINT s = m_basePoints.size() > 0 ? m_basePoints[0] : POINT{0, 0};
    const POINT e = m_basePoints.size() > 1 ? m_basePoints[1] : s;
    AnchorSkeleton(s, e, m_dValue[0], pSkeleton);
    ptOut = CPoint(pSkeleton[2]);
    GetOrCreateMatrix()->TransformPoints(pSkeleton, 6);
}

void CFOPAnchorOutlineShape::GetTrackSkeleton(POINT* pSkeleton)
{
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT s{0, 0}, e{0, 0};
    if (GetTrackPointCount() >= 2) {
        s = m_trackPoints[0];
        e = m_trackPoints[1];
    } else if (GetPointCount() >= 2) {
        s = m_points[0];
        e = m_points[1];
    }
    m_scratchMatrix.InverseTransformPoint(s);
    m_scratchMatrix.InverseTransformPoint(e);
    AnchorSkeleton(s, e, m_dTrackValue[0], pSkeleton);
    m_scratchMatrix.TransformPoints(pSkeleton, 6);
}

std::vector<POINT> CFOPAnchorOutlineShape::GetOutlinePoints()
{
    std::vector<POINT> outline;
    if (GetPointCount() < 2)
        return outline;
    POINT sk[6];
    CPoint pt;
    GetSkeleton(pt, sk);
    BuildSkeletonOutline(sk, outline);
    return outline;
}

void CFOPAnchorOutlineShape::KeepPortsOnEnds()
{
    if (GetPointCount() < 2 || GetPortCount() < 2)
        return;
    POINT sk[6];
    CPoint pt;
    GetSkeleton(pt, sk);
    for (int i = 0; i < 2; ++i) {
        auto* pPort = dynamic_cast<CFOPortShape*>(GetPortByIndex(i));
        if (!pPort || pPort->GetPointCount() <= 0)
            continue;
        if (CPoint(pPort->GetPointArray()[0]) != CPoint(sk[i]))
            pPort->MovePortTo(CPoint(sk[i]));
    }
}

void CFOPAnchorOutlineShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (GetPointCount() <= 0)
        return;
    const std::vector<POINT> outline = GetOutlinePoints();
    if (outline.empty())
        return;
    pArea->SetPolygon(outline.data(), static_cast<int>(outline.size()));
    KeepPortsOnEnds();
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPAnchorOutlineShape::Scale(double sx, double sy, double ox, double oy)
{
    CFODrawShape::Scale(sx, sy, ox, oy);
    KeepPortsOnEnds();
}

void CFOPAnchorOutlineShape::RotateAround(double dAngle, double cx, double cy)
{
    CFODrawShape::RotateAround(dAngle, cx, cy);
    KeepPortsOnEnds();
}

void CFOPAnchorOutlineShape::OffsetPosition(int dx, int dy)
{
    CFODrawShape::OffsetPosition(dx, dy);
    KeepPortsOnEnds();
}

void CFOPAnchorOutlineShape::DrawTrackPolygon(CDC* pDC)
{
    POINT sk[6];
    GetTrackSkeleton(sk);
    std::vector<POINT> outline;
    BuildSkeletonOutline(sk, outline);
    if (!outline.empty())
        FOGetVisualProxy()->DrawPolygonOutline(pDC, outline.data(), static_cast<int>(outline.size()));
}

void CFOPAnchorOutlineShape::OnDrawShadow(CDC* pDC)
{
    const std::vector<POINT> outline = GetOutlinePoints();
    if (pDC && !outline.empty())
        DrawShadowPolygon(pDC, outline.data(), static_cast<int>(outline.size()));
}

void CFOPAnchorOutlineShape::DrawTrackOutline(CDC* pDC)
{
    const std::vector<POINT> outline = GetOutlinePoints();
    if (!pDC || outline.empty())
        return;
    FOPPointList arPoints;
    for (const POINT& p : outline)
        arPoints.Add(CPoint(p));
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, arPoints, FALSE, TRUE);
    else
        DrawTrackCurveSingle(pDC, arPoints, FALSE, TRUE);
}

void CFOPAnchorOutlineShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], kAnchorHandle));
}

void CFOPAnchorOutlineShape::GetTrackBoundRect(CRect& rect)
{
    POINT sk[6];
    GetTrackSkeleton(sk);
    AnchorRectOfPoints(rect, sk, 6);
    rect.NormalizeRect();
}

void CFOPAnchorOutlineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const std::vector<POINT> outline = GetOutlinePoints();
    if (!outline.empty())
        polygons.Insert(FOPSimplePolygon(outline.data(), nullptr, static_cast<LONG>(outline.size()), TRUE), 0xFFFF);
}

void CFOPAnchorOutlineShape::GetCurrentPointsRect(CRect& rect)
{
    POINT sk[6];
    CPoint pt;
    GetSkeleton(pt, sk);
    AnchorRectOfPoints(rect, sk, 6);
    RECT rc = rect;
    FOExtendRectToPoint(rc, m_anchors[kAnchorFirst][0]);
    rect = rc;
}

void CFOPAnchorOutlineShape::CaptionBox(CRect& rect, CDC* pDC)
{
    CSize size(0, 0);
    int nLineHeight = 0;
    CRect rcWide = GetBoundRect();
    rcWide.InflateRect(20000, 20000);
    MeasureText(size, pDC, GetDrawText(), rcWide, nLineHeight);
    const int w = size.cx + 2, h = size.cy + 2;
    CPoint ptOut;
    POINT corners[4];
    GetFramePoints(ptOut, corners, 0);
    const POINT c = AnchorMid(corners[0], corners[1]);
    rect.SetRect(c.x - h / 2, c.y - w / 2 - 1, c.x + h / 2, c.y + w / 2 + 1);
    rect.NormalizeRect();
}

void CFOPAnchorOutlineShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    nFlag = 1;
    if (pDC) {
        CaptionBox(rect, pDC);
        return;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CaptionBox(rect, &dc);
}

void CFOPAnchorOutlineShape::DrawOutlineBody(CDC* pDC)
{
    const std::vector<POINT> outline = GetOutlinePoints();
    if (!pDC || outline.empty())
        return;
    FillPolygon(pDC, outline.data(), static_cast<int>(outline.size()), GetBkColor(), GetPatternColor(), GetBrushType());
    CRect rcBox;
    CaptionBox(rcBox, pDC);
    const BOOL bOutline = TRUE;
    DrawLabel(pDC, rcBox, &bOutline);
}

void CFOPAnchorOutlineShape::MakeEndPorts()
{
    CreatePortAtRatio(0.0, 0.5);
    CreatePortAtRatio(1.0, 0.5);
}

void CFOPAnchorOutlineShape::CreateArrow(const CRect& rect, const CString& strCaption, BOOL bPointsRect)
{
    SetPointCount(2);
    const LONG m = FOMidClamped(rect.top, rect.bottom);
    m_points[0] = m_basePoints[0] = POINT{rect.left, m};
    m_points[1] = m_basePoints[1] = POINT{rect.right, m};
    for (int k = 0; k < kAnchors; ++k)
        m_dValue[k] = m_dTrackValue[k] = 50.0;
    PlaceAnchors(CPoint(m_points[0]), CPoint(m_points[1]));
    CRect rc = rect;
    if (bPointsRect)
        GetCurrentPointsRect(rc);
    CFODrawPortsShape::Create(rc, strCaption);
    BakeMatrix();
    UpdateBounds();
    MakeEndPorts();
}

// ---- The four outlines

CFOPNewSingleArrowShape::CFOPNewSingleArrowShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CFOPNewSingleArrowShape::CFOPNewSingleArrowShape(const CFOPNewSingleArrowShape& other) : CFOPAnchorOutlineShape(other) {}

void CFOPNewSingleArrowShape::Create(const CRect& rect, const CString& strCaption) { CreateArrow(rect, strCaption, TRUE); }

void CFOPNewSingleArrowShape::BuildSkeletonOutline(const POINT* sk, std::vector<POINT>& outline) const
{
    int L = 0, r = 0;
    AnchorMeasures(sk, L, r);
    const POINT s = sk[0], e = sk[1], ep = sk[2], sp = sk[3], en = sk[4], sn = sk[5];
    const POINT o1 = AnchorOnLine(sp, ep, r, L), o2 = AnchorOnLine(sn, en, r, L), o3 = AnchorOnLine(s, e, r, L);
    outline = {s, o1, AnchorMid(o1, o3), AnchorMid(e, ep), AnchorMid(e, en), AnchorMid(o2, o3), o2};
}

CFOPNewReverseSingleArrowShape::CFOPNewReverseSingleArrowShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CFOPNewReverseSingleArrowShape::CFOPNewReverseSingleArrowShape(const CFOPNewReverseSingleArrowShape& other)
    : CFOPAnchorOutlineShape(other)
{
}

void CFOPNewReverseSingleArrowShape::Create(const CRect& rect, const CString& strCaption)
{
    CreateArrow(rect, strCaption, TRUE);
}

void CFOPNewReverseSingleArrowShape::BuildSkeletonOutline(const POINT* sk, std::vector<POINT>& outline) const
{
    int L = 0, r = 0;
    AnchorMeasures(sk, L, r);
    const POINT s = sk[0], e = sk[1], ep = sk[2], sp = sk[3], en = sk[4], sn = sk[5];
    const POINT o1 = AnchorOnLine(ep, sp, r, L), o2 = AnchorOnLine(en, sn, r, L), o3 = AnchorOnLine(e, s, r, L);
    outline = {e, o1, AnchorMid(o1, o3), AnchorMid(s, sp), AnchorMid(s, sn), AnchorMid(o2, o3), o2};
}

CFOPNewDoubleArrowShape::CFOPNewDoubleArrowShape() { SetShapeType(kTypeId); }

CFOPNewDoubleArrowShape::CFOPNewDoubleArrowShape(const CFOPNewDoubleArrowShape& other) : CFOPAnchorOutlineShape(other) {}

void CFOPNewDoubleArrowShape::Create(const CRect& rect, const CString& strCaption) { CreateArrow(rect, strCaption, FALSE); }

void CFOPNewDoubleArrowShape::BuildSkeletonOutline(const POINT* sk, std::vector<POINT>& outline) const
{
    int L = 0, r = 0;
    AnchorMeasures(sk, L, r);
    const POINT s = sk[0], e = sk[1], ep = sk[2], sp = sk[3], en = sk[4], sn = sk[5];
    const POINT o1 = AnchorOnLine(ep, sp, r, L), o2 = AnchorOnLine(en, sn, r, L), o3 = AnchorOnLine(e, s, r, L);
    const POINT o4 = AnchorOnLine(sp, ep, r, L), o5 = AnchorOnLine(sn, en, r, L), o6 = AnchorOnLine(s, e, r, L);
    outline = {e, o1, AnchorMid(o1, o3), AnchorMid(o6, o4), o4, s, o5, AnchorMid(o6, o5), AnchorMid(o3, o2), o2};
}

CFOPCommShape::CFOPCommShape()
{
    SetShapeType(kTypeId);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 2);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0x00FFFF);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CFOPCommShape::CFOPCommShape(const CFOPCommShape& other) : CFOPAnchorOutlineShape(other) {}

void CFOPCommShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPAdvAnchorShape::Create(rect, strCaption);
    MakeEndPorts();
}

void CFOPCommShape::BuildSkeletonOutline(const POINT* sk, std::vector<POINT>& outline) const
{
    int L = 0, r = 0;
    AnchorMeasures(sk, L, r);
    const POINT s = sk[0], e = sk[1], ep = sk[2], sp = sk[3], en = sk[4], sn = sk[5];
    const int h = -r - FOTruncate(L * -0.5);
    const POINT o1 = AnchorOnLine(ep, sp, h, L), o2 = AnchorOnLine(sn, en, h, L);
    const POINT mp = AnchorMid(ep, sp), mn = AnchorMid(en, sn);
    const POINT u = AnchorMid(o2, mp), w = AnchorMid(o1, mn);
    outline = {s, o1, AnchorMid(mn, w), e, o2, AnchorMid(mp, u)};
}

CString CFOPCommShape::GetDrawText()
{
    if (m_bShowCaption)
        return GetCaptionText();
    if (!GetBasePoints() || GetPointCount() < 2)
        return CString();
    CString strText;
    FormatLengthText(strText, FORound(FODistance(m_basePoints[0].x, m_basePoints[0].y, m_basePoints[1].x,
                                                 m_basePoints[1].y)));
    return strText;
}

void CFOPAdvAnchorShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }
