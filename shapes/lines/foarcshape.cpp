#include "lines/foarcshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofactory.h"
#include "proxy/visualproxy.h"
#include "geometry/fopgeom.h"
#include "shape/fopagehooks.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"
#include "shape/folineshadow.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOPArcShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

CFOPArcShape::CFOPArcShape() : m_dBulge(FODefaultDistance), m_dTrackBulge(FODefaultDistance)
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    SetWithLabel(TRUE);
}

CFOPArcShape::CFOPArcShape(const CFOPArcShape& other)
    : CFODrawShape(), m_dBulge(FODefaultDistance), m_dTrackBulge(FODefaultDistance)
{
    SetFrameHandles(TRUE);
    *this = other;
}

CFOPArcShape& CFOPArcShape::operator=(const CFOPArcShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    m_dBulge = other.m_dBulge;
    m_dTrackBulge = other.m_dTrackBulge;
    m_nOptionFirst = other.m_nOptionFirst;
    m_nOptionSecond = other.m_nOptionSecond;
    auto& source = const_cast<CFOPArcShape&>(other);
    SetStartArrowType(source.GetPropStartArrow());
    SetEndArrowType(source.GetPropEndArrow());
    UpdateCursor();
    return *this;
}

void CFOPArcShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    CPoint& base = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(base.x) << static_cast<LONG>(base.y);
        m_arrows.Serialize(ar);
        ar << static_cast<float>(m_dBulge) << static_cast<LONG>(m_nOptionSecond) << static_cast<LONG>(m_nOptionFirst);
        return;
    }
    LONG x = 0, y = 0, nSecond = 0, nFirst = 0;
    float fBulge = 0;
    ar >> x >> y;
    m_arrows.Serialize(ar);
    ar >> fBulge >> nSecond >> nFirst;
    if (!std::isfinite(fBulge))
        fBulge = 20.0f;
    base = CPoint(x, y);
    m_dBulge = m_dTrackBulge = fBulge;
    m_nOptionSecond = nSecond;
    m_nOptionFirst = nFirst;
    POINT current = base;
    GetOrCreateMatrix()->TransformPoint(current);
    m_anchors[kAnchorFirst][0] = current;
}

POINT CFOPArcShape::AnchorForBulge(POINT p0, POINT p1, double h, bool bRoundHalves)
{
    const double a = std::atan2(static_cast<double>(p1.y - p0.y), static_cast<double>(p1.x - p0.x));
    POINT pa{p1.x + FOTruncate(h * std::sin(a)), p1.y - FOTruncate(h * std::cos(a))};
    FOMirrorPoint(pa, p1, p0);
    const double b = std::atan2(static_cast<double>(p0.y - p1.y), static_cast<double>(p0.x - p1.x));
    const POINT pb{p0.x + FOTruncate(h * std::sin(b)), p0.y - FOTruncate(h * std::cos(b))};
    if (bRoundHalves)
        return FOMidPoint(pa, pb);
    return POINT{FOMidClamped(pa.x, pb.x), FOMidClamped(pa.y, pb.y)};
}

void CFOPArcShape::StoreAnchor(const POINT& current)
{
    POINT base = current;
    if (CFOMatrix* pMatrix = GetMatrix())
        pMatrix->InverseTransformPoint(base);
    m_anchors[kAnchorFirst][0] = current;
    m_anchors[kAnchorFirst][1] = base;
}

BOOL CFOPArcShape::CreateArc(const CPoint& ptFirst, const CPoint& ptSecond, int nBulge)
{
    if (nBulge == 0)
        nBulge = 20;
    SetPointCount(2);
    GetPointArray()[0] = ptFirst;
    GetPointArray()[1] = ptSecond;
    m_dBulge = m_dTrackBulge = nBulge;
    const POINT a = AnchorForBulge(ptFirst, ptSecond, m_dBulge, true);
    m_anchors[kAnchorFirst][0] = a;
    m_anchors[kAnchorFirst][1] = a;
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CString());
    return TRUE;
}

void CFOPArcShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    GetPointArray()[0] = POINT{rect.left, rect.top};
    GetPointArray()[1] = POINT{rect.right, rect.bottom};
    m_dBulge = m_dTrackBulge = 20.0;
    const POINT a = AnchorForBulge(GetPointArray()[0], GetPointArray()[1], m_dBulge, true);
    m_anchors[kAnchorFirst][0] = a;
    m_anchors[kAnchorFirst][1] = a;
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
}

// ---- Arrows

void CFOPArcShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOPArcShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOPArcShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFOPArcShape::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOPArcShape::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFOPArcShape::RemoveStartArrow()
{
    if (GetStartArrow())
        SetStartArrow(nullptr);
}

void CFOPArcShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

// ---- Figure

BOOL CFOPArcShape::BuildArcPolygon(const POINT& p0, const POINT& p1, const POINT& anchor, FOPSimplePolygon& out)
{
    POINT centre{0, 0};
    FOPSimplePolygon arc;
    if (!FOMakeArcThroughPoints(p0, p1, anchor, arc, centre, FALSE) || arc.GetPointCount() < 2)
        return FALSE;
    // Run from the first point to the second.
    const LONG n = arc.GetPointCount();
    const POINT first = arc.GetPoint(0);
    const double d0 = FODistance(first.x, first.y, p0.x, p0.y), d1 = FODistance(first.x, first.y, p1.x, p1.y);
    if (d1 < d0) {
        FOPSimplePolygon reversed;
        for (LONG i = n - 1; i >= 0; --i)
            reversed.Insert(reversed.GetPointCount(), arc.GetPoint(i), arc.GetFlag(i));
        arc = reversed;
    }
    arc.GetPointForWrite(0) = p0;
    arc.GetPointForWrite(arc.GetPointCount() - 1) = p1;
    out = arc;
    m_ptArcCentre = centre;
    return TRUE;
}

std::vector<POINT> CFOPArcShape::ArrowPlaces(const POINT& p0, const POINT& p1, const POINT& anchor, bool bStraight)
{
    FOPSimplePolygon arc;
    if (!bStraight && BuildArcPolygon(p0, p1, anchor, arc)) {
        std::vector<POINT> v;
        for (LONG i = arc.GetPointCount() - 1; i >= 0; --i)
            v.push_back(arc.GetPoint(i));
        return v;
    }
    return {p1, p0};
}

bool CFOPArcShape::IsYAxisUp()
{
    FOCanvasHooks* pView = GetView();
    return pView && pView->GetYAxisDirection() == -1;
}

void CFOPArcShape::DrawFigure(CDC* pDC, int dx, int dy, bool bShadow, bool bSwapNegative)
{
    if (!pDC || GetPointCount() < 2)
        return;
    POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1], a = m_anchors[kAnchorFirst][0];
    const bool bStraight = FOTruncate(AnchorDistanceFromBaseLine()) < 5 || (p0.x == p1.x && p0.y == p1.y);
    for (POINT* p : {&p0, &p1, &a}) {
        p->x = FOAddClamped(p->x, dx);
        p->y = FOAddClamped(p->y, dy);
    }
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    if (bStraight) {
        const int nOld = pDC->SetBkMode(TRANSPARENT);
        FOGetVisualProxy()->DrawLine(pDC, p0, p1);
        pDC->SetBkMode(nOld);
    } else {
        const BOOL bDirect = FALSE;
        const bool bSwap = bSwapNegative && m_dBulge < 0;
        const POINT& e0 = bSwap ? p1 : p0;
        const POINT& e1 = bSwap ? p0 : p1;
        if (IsYAxisUp())
            FOGetVisualProxy()->DrawArc3PointsReverse(pDC, e0, e1, a, bDirect);
        else
            FOGetVisualProxy()->DrawArc3Points(pDC, e0, e1, a, bDirect);
    }
    const std::vector<POINT> places = ArrowPlaces(p0, p1, a, bStraight);
    if (bShadow)
        m_arrows.DrawShadow(pDC, places.data(), static_cast<int>(places.size()), 0, 0);
    else
        m_arrows.Draw(pDC, places.data(), static_cast<int>(places.size()));
}

void CFOPArcShape::OnDrawFlat(CDC* pDC) { DrawFigure(pDC, 0, 0, false, false); }

void CFOPArcShape::OnDraw3d(CDC* pDC) { DrawFigure(pDC, 0, 0, false, true); }

void CFOPArcShape::OnDrawShadow(CDC* pDC)
{
    DrawFigure(pDC, GetPropShadowOffsetX(), GetPropShadowOffsetY(), true, false);
}

void CFOPArcShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || GetTrackPointCount() < 2)
        return;
    const POINT t0 = GetTrackPointArray()[0], t1 = GetTrackPointArray()[1];
    const POINT a = m_anchors[kAnchorFirst][2];
    POINT foot;
    FOGetPerpendicularFoot(foot, a, t0, t1);
    const bool bStraight = (t0.x == t1.x && t0.y == t1.y) || FOTruncate(FODistance(a.x, a.y, foot.x, foot.y)) <= 4;
    if (bStraight) {
        const int nOld = pDC->SetBkMode(TRANSPARENT);
        pDC->MoveTo(t0.x, t0.y);
        pDC->LineTo(t1.x, t1.y);
        pDC->SetBkMode(nOld);
    } else {
        const BOOL bDirect = TRUE;
        if (IsYAxisUp())
            FOGetVisualProxy()->DrawArc3PointsReverse(pDC, t0, t1, a, bDirect);
        else
            FOGetVisualProxy()->DrawArc3Points(pDC, t0, t1, a, bDirect);
    }
    const std::vector<POINT> places = ArrowPlaces(t0, t1, a, bStraight);
    m_arrows.DrawTracking(pDC, places.data(), static_cast<int>(places.size()));
}

void CFOPArcShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (GetPointCount() < 2)
        return;
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1], a = m_anchors[kAnchorFirst][0];
    const double d = FODistanceToSegment(p0, p1, a.x, a.y);
    std::vector<POINT> line{p0, p1};
    bool bStraight = (d > -6 && d < 6) || !BuildArcPolygon(p0, p1, a, m_arcPolygon);
    if (!bStraight) {
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, m_arcPolygon);
        if (flat.GetSize() > 0)
            line.assign(flat.GetPointArray(), flat.GetPointArray() + flat.GetSize());
        else
            bStraight = true;
    }
    // A straight arc's outline is its chord, not an older curve nor nothing.
    if (bStraight)
        m_arcPolygon = FOPSimplePolygon(line.data(), nullptr, 2, FALSE);
    pArea->SetPoints(line.data(), static_cast<int>(line.size()), CFOArea::kPolyline);
    const std::vector<POINT> places = ArrowPlaces(p0, p1, a, bStraight);
    m_arrows.AppendHitArea(*pArea, places.data(), static_cast<int>(places.size()));
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
}

void CFOPArcShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(m_arcPolygon, 0xFFFF);
}

CFODrawShape* CFOPArcShape::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    // An open outline, flattened into lines unless the curves are kept.
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return BuildPathShape(pFlatten, polygons, FALSE, pbKeepCurves && *pbKeepCurves);
}

void CFOPArcShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(GetPointArray()[i]), 9), FALSE);
}

void CFOPArcShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14), FALSE);
}

// ---- Geometry

int CFOPArcShape::MoveAnchor(int dx, int dy)
{
    if (GetPointCount() < 2)
        return FALSE;
    const CPoint p0(GetPointArray()[0]);
    const BOOL bSide0 = IsLeftOfFirstSegment(m_anchors[kAnchorFirst][0], p0);
    m_nAnchorSide = bSide0;
    CFODrawShape::MoveAnchor(dx, dy);
    const POINT anchor = m_anchors[kAnchorFirst][0];
    const BOOL bSide1 = IsLeftOfFirstSegment(anchor, p0);
    POINT foot;
    FOGetPerpendicularFoot(foot, anchor, GetPointArray()[0], GetPointArray()[1]);
    double d = FODistance(anchor.x, anchor.y, foot.x, foot.y);
    if (d == 0)
        d = 1.0;
    const bool bPositive = (bSide1 == bSide0 && m_dBulge >= 0) || (bSide1 != bSide0 && m_dBulge < 0);
    m_dBulge = m_dTrackBulge = bPositive ? d : -d;
    ApplyMatrixToPoints();
    StoreAnchor(AnchorForBulge(GetPointArray()[0], GetPointArray()[1], m_dBulge, false));
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

int CFOPArcShape::TrackAnchor(int dx, int dy)
{
    m_dTrackBulge = m_dBulge;
    const POINT o = m_anchors[kAnchorFirst][2];
    CFODrawShape::TrackAnchor(dx, dy);
    const POINT n = m_anchors[kAnchorFirst][2];
    const POINT* t = GetTrackPointCount() >= 2 ? GetTrackPointArray() : GetPointArray();
    if (!t)
        return TRUE;
    POINT foot;
    FOGetPerpendicularFoot(foot, n, t[0], t[1]);
    double d = FODistance(n.x, n.y, foot.x, foot.y);
    if (d == 0)
        d = 1.0;
    const POINT pivot = t[1].x >= t[0].x ? t[1] : t[0];
    const POINT other = t[1].x >= t[0].x ? t[0] : t[1];
    const int base = FOGetLineAngleTenths(pivot.x, pivot.y, other.x, other.y);
    // Turns from the chord within half a turn either way, so that the side shows in the sign
    // also where the angles wrap (straight up from the pivot).
    const auto turn = [base](int nAngle) {
        int d = (base - nAngle) % 3600;
        if (d > 1800)
            d -= 3600;
        else if (d <= -1800)
            d += 3600;
        return d;
    };
    const int w = turn(FOGetLineAngleTenths(pivot.x, pivot.y, o.x, o.y));
    const int v = turn(FOGetLineAngleTenths(pivot.x, pivot.y, n.x, n.y));
    const bool bPositive = m_dTrackBulge >= 0;
    if ((w > 0 && v < 0) || (w < 0 && v > 0))
        m_dTrackBulge = bPositive ? -d : d;
    else if (w != v)
        m_dTrackBulge = bPositive ? d : -d;
    m_anchors[kAnchorFirst][2] = AnchorForBulge(t[0], t[1], m_dTrackBulge, false);
    return TRUE;
}

int CFOPArcShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= GetPointCount() || GetPointCount() < 2)
        return FALSE;
    const double h = FOSignedDistanceToLine(GetPointArray()[0], GetPointArray()[1], m_anchors[kAnchorFirst][0]);
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    StoreAnchor(AnchorForBulge(GetPointArray()[0], GetPointArray()[1], h, false));
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

void CFOPArcShape::Scale(double sx, double sy, double ox, double oy)
{
    CFODrawShape::Scale(sx, sy, ox, oy);
    RestoreBulgeAnchor();
}

void CFOPArcShape::OffsetPosition(int dx, int dy)
{
    CFODrawShape::OffsetPosition(dx, dy);
    RestoreBulgeAnchor();
}

void CFOPArcShape::RestoreBulgeAnchor()
{
    if (GetPointCount() < 2)
        return;
    StoreAnchor(AnchorForBulge(GetPointArray()[0], GetPointArray()[1], m_dBulge, false));
    // The base operation built the outline and bounds with its own anchor.
    ApplyMatrixToPoints();
    UpdateBounds();
}

void CFOPArcShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    POINT f[3] = {GetPointArray()[0], GetPointArray()[1], m_anchors[kAnchorFirst][0]};
    const bool bStraight = FOTruncate(AnchorDistanceFromBaseLine()) < 5 || (f[0].x == f[1].x && f[0].y == f[1].y);
    pDC->LPtoDP(f, 3);
    const bool bUp = IsYAxisUp();
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    FOGlobalResources& res = FOGetGlobalResources();
    std::vector<std::size_t> pens;
    if (GetTrackStyle())
        pens = {1, 3};
    else
        pens = {2};
    const BOOL bDirect = FALSE;
    for (std::size_t nPen : pens) {
        if (CPen* pPen = res.m_penFeedback[nPen].get())
            pDC->SelectObject(pPen);
        if (bStraight) {
            pDC->MoveTo(f[0].x, f[0].y);
            pDC->LineTo(f[1].x, f[1].y);
        } else if (bUp) {
            FOGetVisualProxy()->DrawArc3PointsReverse(pDC, f[0], f[1], f[2], bDirect);
        } else {
            FOGetVisualProxy()->DrawArc3Points(pDC, f[0], f[1], f[2], bDirect);
        }
    }
    pDC->RestoreDC(-1);
}

// ---- Circle and construction points

void CFOPArcShape::GetArcCircle(FOArcCircleRecord& circle)
{
    if (GetPointCount() < 2)
        return;
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1], c = m_anchors[kAnchorFirst][0];
    const FOPPoint a(p0), b(c), e(p1);
    if (a.DistanceTo(c) <= 1e-10 || b.DistanceTo(p1) <= 1e-10 || a.DistanceTo(p1) <= 1e-10)
        return;
    const POINT m1 = FOMidPoint(p0, c), m2 = FOMidPoint(c, p1);
    const double t1 = a.AngleTo(c) + std::numbers::pi / 2, t2 = b.AngleTo(p1) + std::numbers::pi / 2;
    const double d1x = std::cos(t1), d1y = std::sin(t1), d2x = std::cos(t2), d2y = std::sin(t2);
    const double den = d1x * d2y - d1y * d2x;
    if (std::fabs(den) < 1e-12)
        return;  // the bisectors run parallel: the points lie on one line
    const double u = ((m2.x - m1.x) * d2y - (m2.y - m1.y) * d2x) / den;
    const FOPPoint centre(FORound(m1.x + u * d1x), FORound(m1.y + u * d1y));
    circle.x = centre.x;
    circle.y = centre.y;
    circle.dRadius = centre.DistanceTo(p1);
    circle.dStartAngle = centre.AngleTo(p0);
    circle.dEndAngle = centre.AngleTo(p1);
    const double dAnchor = centre.AngleTo(c);
    circle.bAnchorBetween = FOIsValueBetween(dAnchor, circle.dStartAngle, circle.dEndAngle,
                                             circle.dStartAngle > circle.dEndAngle)
                                ? 1
                                : 0;
}

void CFOPArcShape::OffsetPointsFrom(const POINT& p0, const POINT& p1, double h, double hOuter, POINT* pPoints)
{
    pPoints[0] = p0;
    pPoints[1] = p1;
    const double a = std::atan2(static_cast<double>(p0.y - p1.y), static_cast<double>(p0.x - p1.x));
    pPoints[2] = POINT{FORound(p0.x + h * std::sin(a)), FORound(p0.y - h * std::cos(a))};
    pPoints[3] = POINT{FORound(p0.x + hOuter * std::sin(a)), FORound(p0.y - hOuter * std::cos(a))};
    const double b = std::atan2(static_cast<double>(p1.y - p0.y), static_cast<double>(p1.x - p0.x));
    pPoints[4] = POINT{FORound(p1.x + h * std::sin(b)), FORound(p1.y - h * std::cos(b))};
    pPoints[5] = POINT{FORound(p1.x + hOuter * std::sin(b)), FORound(p1.y - hOuter * std::cos(b))};
    FOMirrorPoint(pPoints[4], p1, p0);
    FOMirrorPoint(pPoints[5], p1, p0);
}

POINT CFOPArcShape::GetOffsetPoints(POINT* pPoints) { return GetOffsetPointsEx(pPoints, -5); }

POINT CFOPArcShape::GetOffsetPointsEx(POINT* pPoints, int nExtra)
{
    if (!pPoints || GetPointCount() < 2)
        return POINT{0, 0};
    if (m_basePoints.size() < 2)
        return POINT{0, 0};
    const double h = m_dBulge;
    // GetOffsetPoints passes -5, which leaves points 3 and 5 on 2 and 4.
    const bool bInward = (h >= 0) == (m_nOptionSecond != 0);
    const double hOuter = bInward ? h - 5 - nExtra : h + nExtra + 5;
    OffsetPointsFrom(m_basePoints[0], m_basePoints[1], h, hOuter, pPoints);
    if (CFOMatrix* pMatrix = GetMatrix())
        for (int i = 0; i < 6; ++i)
            pMatrix->TransformPoint(pPoints[i]);
    return FOMidPoint(pPoints[4], pPoints[2]);
}

void CFOPArcShape::GetTrackOffsetPoints(POINT* pPoints)
{
    if (!pPoints || GetTrackPointCount() < 2)
        return;
    POINT t0 = GetTrackPointArray()[0], t1 = GetTrackPointArray()[1];
    CFOMatrix* pMatrix = GetMatrix();
    if (pMatrix) {
        pMatrix->InverseTransformPoint(t0);
        pMatrix->InverseTransformPoint(t1);
    }
    OffsetPointsFrom(t0, t1, m_dTrackBulge, m_dTrackBulge, pPoints);
    if (pMatrix)
        for (int i = 0; i < 6; ++i)
            pMatrix->TransformPoint(pPoints[i]);
}

CString CFOPArcShape::FormatSizeText(CString& strText, UINT nValue)
{
    strText = FOGetVisualProxy()->FormatPixelSize(nValue);
    return strText;
}

POINT CFOPArcShape::CalcAnchorForBulge(POINT& pt, double dBulge)
{
    if (GetPointCount() >= 2)
        pt = AnchorForBulge(GetPointArray()[0], GetPointArray()[1], dBulge, false);
    return pt;
}

POINT CFOPArcShape::CalcTrackAnchorForBulge(POINT& pt, double dBulge)
{
    if (GetTrackPointCount() < 2)
        return pt;
    const POINT t0 = GetTrackPointArray()[0], t1 = GetTrackPointArray()[1];
    pt = (t0.x == t1.x && t0.y == t1.y) ? t0 : AnchorForBulge(t0, t1, dBulge, false);
    return pt;
}

// ---- Tracking and whole-shape edits

BOOL CFOPArcShape::TrackVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= GetTrackPointCount() || GetTrackPointCount() < 2)
        return FALSE;
    const POINT* t = GetTrackPointArray();
    const double h = FOSignedDistanceToLine(t[0], t[1], m_anchors[kAnchorFirst][2]);
    if (!CFODrawShape::TrackVertex(nIndex, dx, dy))
        return FALSE;
    t = GetTrackPointArray();
    m_anchors[kAnchorFirst][2] = AnchorForBulge(t[0], t[1], h, true);
    return TRUE;
}

void CFOPArcShape::TrackOffset(int dx, int dy)
{
    CFODrawShape::TrackOffset(dx, dy);
    POINT pt = m_anchors[kAnchorFirst][2];
    m_anchors[kAnchorFirst][2] = CalcTrackAnchorForBulge(pt, m_dTrackBulge);
}

void CFOPArcShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    CFODrawShape::GetScaledPoints(sx, sy, ox, oy);
    POINT pt = m_anchors[kAnchorFirst][2];
    m_anchors[kAnchorFirst][2] = CalcTrackAnchorForBulge(pt, m_dTrackBulge);
}

void CFOPArcShape::TrackSkew(const POINT* pFrom, const POINT* pTo)
{
    CFODrawShape::TrackSkew(pFrom, pTo);
    if (GetPointCount() < 2)
        return;
    std::swap(GetPointArray()[0], GetPointArray()[1]);
    if (m_basePoints.size() >= 2)
        std::swap(m_basePoints[0], m_basePoints[1]);
    m_dBulge = -m_dBulge;
    m_dTrackBulge = m_dBulge;
    MoveAnchor(0, 0);
}

void CFOPArcShape::GetTrackBoundRect(CRect& rect)
{
    if (GetTrackPointCount() <= 0) {
        rect.SetRectEmpty();
        return;
    }
    std::vector<POINT> points(GetTrackPointArray(), GetTrackPointArray() + GetTrackPointCount());
    points.push_back(m_anchors[kAnchorFirst][2]);
    RECT rc;
    FOGetPointsBoundRect(rc, points.data(), static_cast<int>(points.size()));
    rect = rc;
    rect.NormalizeRect();
}

BOOL CFOPArcShape::CalcRotateHandlePoint(CPoint& point)
{
    if (GetPointCount() < 2)
        return FALSE;
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1], a = m_anchors[kAnchorFirst][0];
    const double c = FODistance(p0.x, p0.y, p1.x, p1.y);
    const double b = FODistanceToSegment(p0, p1, a.x, a.y);
    if (-c / 3 < b && b < c / 3)
        return FALSE;
    const int nHandle = GetHandleSize();
    if (c < 6.0 * nHandle)
        return CFODrawShape::CalcRotateHandlePoint(point);
    point = FOPointAtDistanceTowards(p0.x, p0.y, p1.x, p1.y, nHandle);
    return TRUE;
}

CPoint CFOPArcShape::GetRotateCenter() { return m_ptArcCentre; }

CRect CFOPArcShape::GetRotateCenterD(double& x, double& y)
{
    const CRect rc = CFODrawShape::GetRotateCenterD(x, y);
    x = m_ptArcCentre.x;
    y = m_ptArcCentre.y;
    return rc;
}

namespace {
CFODrawShape* BulgeArcNewShape() { return new CFOPArcShape; }
struct BulgeArcRegistrar {
    BulgeArcRegistrar() { FORegisterShapeCreator(CFOPArcShape::kTypeId, &BulgeArcNewShape); }
};
const BulgeArcRegistrar kRegisterBulgeArc;
}  // namespace

void CFOPArcShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }
