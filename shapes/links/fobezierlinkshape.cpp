/*
 * Turns the route computed by the link base into one cubic Bezier of four points (start, two
 * controls, end), then draws, measures and refits it. Stored points go from ComputeRoute through
 * folding or the control-point helper into SetBakedPath; AttachEndsToPorts does the same for the
 * tracking points. A count of four is what marks a curve: drawing, area and tracking treat other
 * counts as a polyline, so a route that cannot be folded still shows. The arrow objects keep the
 * direction last given to them, so body, shadow, area and tracking code each place them anew
 * before use.
 */
#include "links/fobezierlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(CFOBezierLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateBezierLinkShape() { return new CFOBezierLinkShape; }

constexpr double kBzThird = 1.0 / 3.0;

void BzSetAlpha(int nValue)
{
    // The cast keeps the low eight bits, so 256 would arrive as 0; values are expected in 0 to
    // 255.
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

// Gives the port only when it is a centre port with an owner, so callers may use GetOwner() on a
// non-null result without testing it again.
FOPortOps* BzCentrePort(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps && pOps->GetOwner() && pOps->IsCenterPort() ? pOps : nullptr;
}

// A CFOPortShape answers with its link point; another kind of port falls back to its port point,
// and a shape that is no port yields a default point.
CPoint BzLinkPoint(CFODrawShape* pPort)
{
    if (auto* pShape = dynamic_cast<CFOPortShape*>(pPort))
        return pShape->GetLinkPoint();
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetPortPoint() : CPoint();
}

}  // namespace

BOOL FOFoldBezierRoute(std::vector<POINT>& pts)
{
    // The ends are kept and inner route points become the controls. Five points have a single
    // middle one, in[2], which serves as both controls; six use in[2] and in[3]; seven use in[2]
    // and in[4]. With any other count pts stays as it was and FALSE is returned, which is how a
    // route that already has four points passes through the callers unchanged.
    const std::vector<POINT> in = pts;
    switch (in.size()) {
    case 5: pts = {in[0], in[2], in[2], in[4]}; return TRUE;
    case 6: pts = {in[0], in[2], in[3], in[5]}; return TRUE;
    case 7: pts = {in[0], in[2], in[4], in[6]}; return TRUE;
    default: return FALSE;
    }
}

namespace {

std::vector<POINT> BzWithControls(const POINT& a, const POINT& b)
{
    POINT c1, c2;
    FOMakeBezierControlPoints(a, b, c1, c2);
    return {a, c1, c2, b};
}

// The angle of the vector, with a vertical one at plus or minus a right angle.
double BzAngle(double dx, double dy)
{
    // This also keeps dx = 0 out of the division below. Left-pointing vectors are mirrored through
    // pi, so results run from -90 up to 270 degrees: (-10, 10) gives 135 and (-10, -10) gives 225.
    // Callers use only differences of angles inside sin and cos, where a whole turn more or less
    // does not matter.
    if (std::abs(dx) < 0.5)
        return dy < 0 ? -M_PI / 2 : M_PI / 2;
    const double a = std::atan(dy / std::abs(dx));
    return dx < 0 ? M_PI - a : a;
}

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
LONG BzRound(double v) { return static_cast<LONG>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace

// Puts the controls at one and two thirds of the segment, both shifted 10 units square to it, so
// even a straight link bows slightly. The shift points along (dy, -dx), hence swapping a and b
// bows the curve to the other side.
void FOMakeBezierControlPoints(const POINT& a, const POINT& b, POINT& c1, POINT& c2)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double q1x = a.x + dx * kBzThird, q1y = a.y + dy * kBzThird;
    const double q2x = a.x + 2 * dx * kBzThird, q2y = a.y + 2 * dy * kBzThird;
    double nx = 0, ny = 0;
    // A horizontal segment has no finite slope for its normal, so the shift is set directly.
    // Coinciding points land here too and get both controls at 10 below them.
    if (std::abs(dy) < 0.5) {
        ny = dx > 0 ? -10 : 10;
    } else {
        // (1, v) is square to the segment and o scales it to length 10. From (0,0) to (30,40): v =
        // -0.75, o = 8, the shift is (8,-6), and the controls come out as (18,7) and (28,20) once
        // the casts cut the fractions.
        const double v = -dx / dy;
        const double o = std::sqrt(100.0 / (v * v + 1));
        const double s = dy < 0 ? -1 : 1;
        nx = s * o;
        ny = s * o * v;
    }
    c1 = POINT{static_cast<LONG>(q1x + nx), static_cast<LONG>(q1y + ny)};
    c2 = POINT{static_cast<LONG>(q2x + nx), static_cast<LONG>(q2y + ny)};
}

void FORegisterBezierLinkShape() { FORegisterShapeCreator(CFOBezierLinkShape::kTypeId, &CreateBezierLinkShape); }

CFOBezierLinkShape::CFOBezierLinkShape()
{
    SetShapeType(kTypeId);
    SetPointEditing(FALSE);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFOBezierLinkShape::CFOBezierLinkShape(const CFOBezierLinkShape& other) : CFOLinkShape()
{
    SetShapeType(kTypeId);
    // The assignment comes before the two switches, so whatever it carries over from the source,
    // the copy ends with point editing and bridges off.
    CFOLinkShape::operator=(other);
    SetPointEditing(FALSE);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFODrawShape* CFOBezierLinkShape::Copy() const { return new CFOBezierLinkShape(*this); }

// Nothing is added to the link record; the curve is stored purely as the points of the base.
void CFOBezierLinkShape::Serialize(CArchive& ar) { CFOLinkShape::Serialize(ar); }

void CFOBezierLinkShape::Create(const CRect& rect, const CString& strCaption)
{
    // The curve leaves the top left corner horizontally and reaches the bottom right one
    // vertically: a rectangle of 0,0,100,60 gives (0,0), (50,0), (100,30), (100,60). The points
    // must be in place before GetCurrentPointsRect, since the base Create receives the rectangle
    // measured from them.
    SetPointCount(4);
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    SetPoint(0, CPoint(l, t));
    SetPoint(1, CPoint((l + r) / 2, t));
    SetPoint(2, CPoint(r, (t + b) / 2));
    SetPoint(3, CPoint(r, b));
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
    // With auto layout on, the four points above stay as they are here; the folding of later
    // routes is then done by RerouteEnds.
    if (!GetAutoLayoutState()) {
        NormalizeBezierPoints();
        UpdateBounds();
    }
}

BOOL CFOBezierLinkShape::SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    if (nCount == 2 && pPoints) {
        CRect r(pPoints[0], pPoints[1]);
        r.NormalizeRect();
        // A vertical or horizontal pair would give a rectangle without width or height, so the
        // flat side is widened by 20 to keep the controls apart. The last point is the given end
        // itself, so the widening does not move it.
        if (r.Width() == 0)
            r.right = FOAddClamped(r.right, 20);
        if (r.Height() == 0)
            r.bottom = FOAddClamped(r.bottom, 20);
        const CPoint c(FOMidClamped(r.left, r.right), FOMidClamped(r.top, r.bottom));
        const POINT four[4] = {{r.left, r.top}, {c.x, r.top}, {r.right, c.y}, pPoints[1]};
        CFOLinkShape::SetPointsAndPorts(four, 4, pStart, pEnd);
    } else {
        // Anything but two points, a null array included, goes to the base as given. Its result is
        // not passed on; this method returns TRUE in either case.
        CFOLinkShape::SetPointsAndPorts(pPoints, nCount, pStart, pEnd);
    }
    if (!GetAutoLayoutState()) {
        NormalizeBezierPoints();
        UpdateBounds();
    }
    return TRUE;
}

void CFOBezierLinkShape::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    std::vector<POINT> raw(static_cast<std::size_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        raw[static_cast<std::size_t>(i)] = points[i];
    SetPointsAndPorts(raw.data(), static_cast<int>(raw.size()), pStart, pEnd);
}

// --- Route

void CFOBezierLinkShape::SetBakedPath(const std::vector<POINT>& pts)
{
    // The count is set first so that the indexes written below lie within the path; BakeMatrix
    // follows once all points are in.
    SetPointCount(static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        SetPoint(static_cast<int>(i), CPoint(pts[i]));
    BakeMatrix();
}

BOOL CFOBezierLinkShape::RerouteEnds()
{
    // Only a link in auto layout is refitted to a curve here; otherwise the base handles the ends
    // alone.
    if (!GetAutoLayoutState())
        return CFOLinkShape::RerouteEnds();
    const BOOL bResult = ComputeRoute();
    // m_nPointCount, not the size of the container, says how many points are live.
    std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
    // Three points carry no usable pair of controls. The middle one is dropped, the ends are read
    // afresh from their ports, and new controls are made between them.
    if (pts.size() == 3) {
        POINT first = pts[0], last = pts[2];
        if (FOPortOps* pOps = FOAsPort(GetStartPort()))
            first = pOps->GetPortPoint();
        if (FOPortOps* pOps = FOAsPort(GetEndPort()))
            last = pOps->GetPortPoint();
        if (FOPortOps* pOps = BzCentrePort(GetStartPort())) {
            // A centre port lies inside its owner, so the end is moved to where the line to the
            // other end crosses the owner's outline. The out variable starts as the port point,
            // which therefore remains if no crossing is written. The end is clipped after the
            // start and against the clipped start, which lies on the same line.
            POINT out = first;
            pOps->GetOwner()->GetArea()->FirstIntersection(out, first, last, nullptr);
            first = out;
        }
        if (FOPortOps* pOps = BzCentrePort(GetEndPort())) {
            POINT out = last;
            pOps->GetOwner()->GetArea()->FirstIntersection(out, last, first, nullptr);
            last = out;
        }
        SetBakedPath(BzWithControls(first, last));
    } else if (pts.size() == 2) {
        SetBakedPath(BzWithControls(pts[0], pts[1]));
    } else if (FOFoldBezierRoute(pts)) {
        SetBakedPath(pts);
    }
    return bResult;
}

BOOL CFOBezierLinkShape::NormalizeBezierPoints()
{
    // Unlike RerouteEnds this takes the ends from the route without asking the ports, and it
    // leaves a two-point route as a straight line.
    const BOOL bResult = ComputeRoute();
    std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
    if (pts.size() == 3)
        SetBakedPath(BzWithControls(pts[0], pts[2]));
    else if (FOFoldBezierRoute(pts))
        SetBakedPath(pts);
    return bResult;
}

BOOL CFOBezierLinkShape::AttachEndsToPorts(const int* pnDragged)
{
    if (!GetAutoLayoutState())
        return CFOLinkShape::AttachEndsToPorts(pnDragged);
    // The tracking counterpart of RerouteEnds: it reads and writes only the link's tracking
    // points, so the stored path is untouched while a drag is in progress.
    const BOOL bResult = ComputeRouteFromPorts(pnDragged);
    std::vector<POINT> pts(m_trackPoints.begin(), m_trackPoints.begin() + m_nTrackPointCount);
    if (pts.size() == 3) {
        POINT first = pts[0], last = pts[2];
        const auto endPoint = [](CFODrawShape* pPort, POINT& pt) {
            if (!pPort)
                return;
            // The port and its owner have their tracking points reset before the link point is
            // read, so that the end is not taken from an earlier drag position. Without a port the
            // route's own end is kept.
            pPort->ResetTrackPoints();
            if (FOPortOps* pOps = FOAsPort(pPort); pOps && pOps->GetOwner())
                pOps->GetOwner()->ResetTrackPoints();
            pt = BzLinkPoint(pPort);
        };
        endPoint(GetStartPort(), first);
        endPoint(GetEndPort(), last);
        const auto clip = [](CFODrawShape* pPort, POINT& pt, const POINT& toward) {
            FOPortOps* pOps = BzCentrePort(pPort);
            if (!pOps)
                return;
            // The outline comes from the owner's tracking points, into a local area, so the
            // clipping matches the tracked figure and leaves the owner's stored area alone.
            CFOArea area;
            pOps->GetOwner()->ApplyTrackPoints(&area);
            POINT out = pt;
            area.FirstIntersection(out, pt, toward, nullptr);
            pt = out;
        };
        clip(GetStartPort(), first, last);
        clip(GetEndPort(), last, first);
        pts = BzWithControls(first, last);
    } else if (pts.size() == 2) {
        pts = BzWithControls(pts[0], pts[1]);
    } else if (!FOFoldBezierRoute(pts)) {
        // Other counts, four among them, keep the tracking points exactly as ComputeRouteFromPorts
        // left them.
        return bResult;
    }
    SetTrackPoints(pts.data(), static_cast<int>(pts.size()));
    return bResult;
}

void CFOBezierLinkShape::FollowPortMove(CFODrawShape* pPort, int x, int y)
{
    if (!pPort || m_nPointCount < 1)
        return;
    // A link with both ends on the same port moves only its start here, because the end is tested
    // second. The route and the bounds are recomputed even when the port matches neither end.
    if (pPort == GetStartPort())
        SetPoint(0, CPoint(x, y));
    else if (pPort == GetEndPort())
        SetPoint(m_nPointCount - 1, CPoint(x, y));
    RecalcRoute();
    UpdateBounds();
}

void CFOBezierLinkShape::FollowPortAnchor(CFODrawShape* pPort, int x, int y)
{
    // Only the tracking end is overwritten; the controls keep their places, as no route is
    // computed here.
    const int t = m_nTrackPointCount;
    if (!pPort || t < 1)
        return;
    if (pPort == GetStartPort())
        m_trackPoints[0] = POINT{x, y};
    else if (pPort == GetEndPort())
        m_trackPoints[static_cast<std::size_t>(t) - 1] = POINT{x, y};
}

BOOL CFOBezierLinkShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    // The link does not snap to its bounding rectangle: the point is handed back unchanged with
    // FALSE.
    ptResult = point;
    return FALSE;
}

// --- Measures and polygons

namespace {

FOPSimplePolygon BzPolygon(const POINT* pts, int n)
{
    // The first point of a curve is flagged 1, its two controls 2, and what is left over stays 0.
    // Four points give 1,2,2,0 and seven give 1,2,2,1,2,2,0; with fewer than four the loop does
    // not run, so all points are plain ones.
    std::vector<BYTE> flags(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (int k = 0; k < (n - 1) / 3; ++k) {
        flags[static_cast<std::size_t>(3 * k)] = 1;
        flags[static_cast<std::size_t>(3 * k) + 1] = 2;
        flags[static_cast<std::size_t>(3 * k) + 2] = 2;
    }
    return FOPSimplePolygon(n > 0 ? pts : nullptr, n > 0 ? flags.data() : nullptr, n, FALSE);
}

}  // namespace

CPoint CFOBezierLinkShape::GetPathMidPoint() const
{
    const int n = m_nPointCount;
    if (n < 1)
        return CPoint();
    // The middle is measured along the curve, not between the controls: the curve is flattened to
    // short segments, their lengths are summed, and a second walk stops in the segment that holds
    // half the total.
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, BzPolygon(m_points.data(), n));
    const LONG m = flat.GetSize();
    if (m < 2)
        return CPoint(flat.GetPoint(0));
    // Lengths and differences of coordinates as stored can leave the int range.
    std::int64_t nTotal = 0;
    for (LONG i = 0; i + 1 < m; ++i)
        nTotal += SegmentLength(CPoint(flat.GetPoint(i)), CPoint(flat.GetPoint(i + 1)));
    const std::int64_t nHalf = nTotal / 2;
    std::int64_t nSum = 0;
    for (LONG i = 0; i + 1 < m; ++i) {
        const POINT a = flat.GetPoint(i), b = flat.GetPoint(i + 1);
        const int nLen = SegmentLength(CPoint(a), CPoint(b));
        // With segments of 30, 50 and 40 the half is 60: the first is passed, the second would
        // reach 80, so the point lies 30 into the second one. When all lengths are 0 the first
        // point is returned.
        if (nSum + nLen < nHalf) {
            nSum += nLen;
            continue;
        }
        const double r = static_cast<double>(nHalf - nSum);
        // Vertical segments are handled apart because the general case divides by dx. There y is
        // derived from the already truncated x, which keeps the point close to the segment.
        if (b.x == a.x)
            return CPoint(a.x, FORound(b.y < a.y ? a.y - r : a.y + r));
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const int x = FOTruncate(a.x + std::trunc(dx * r / std::sqrt(dx * dx + dy * dy)));
        const int y = FOTruncate(a.y + std::trunc((double(x) - a.x) * dy / dx));
        return CPoint(x, y);
    }
    return CPoint(flat.GetPoint(m - 1));
}

void CFOBezierLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(BzPolygon(m_points.data(), m_nPointCount), 0xFFFF);
}

CFODrawShape* CFOBezierLinkShape::ConvertToPathShape(const void*, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
    // A null pbKeepCurves counts as FALSE and selects 1. The builder may return null, which is
    // passed on to the caller.
    if (pPath)
        pPath->ConvertAllSegments(pbKeepCurves && *pbKeepCurves ? 2 : 1);
    return pPath;
}

void CFOBezierLinkShape::BuildOutlineArea(CFOArea* pArea)
{
    // Besides filling the area this refreshes the position rectangle and the tracking points, so
    // calling it changes the link itself. A link without points still gets that refresh, with the
    // area left empty.
    if (!pArea)
        return;
    pArea->Clear();
    const int n = m_nPointCount;
    if (n > 0) {
        pArea->SetPoints(m_points.data(), n, n == 4 ? CFOArea::kOpenBezier : CFOArea::kPolyline);
        const auto add = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
            if (!pArrow)
                return;
            // The direction must be set before the outline is taken, as the arrow may still be
            // aimed at its last drawing position, the shadow for one.
            pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
            CFOArea outline;
            pArrow->AppendOutline(&outline);
            pArea->Append(outline);
        };
        if (n > 1) {
            add(GetStartArrow(), m_points[0], m_points[1]);
            add(GetEndArrow(), m_points[static_cast<std::size_t>(n) - 1], m_points[static_cast<std::size_t>(n) - 2]);
        }
    }
    CRect rc;
    CFODrawShape::GetCurrentPointsRect(rc);
    ExpandForLabel(rc);
    m_rcPosition = rc;
    SetRectDirty();
    // The reset goes before AttachEndsToPorts, which then lays the tracking route; in the other
    // order that route would be lost.
    ResetTrackPoints();
    const int nNone = -1;
    AttachEndsToPorts(&nNone);
}

// --- Drawing

void CFOBezierLinkShape::GetArrowBases(const POINT* p, int n, POINT& ptStart, POINT& ptEnd)
{
    // Without four points each arrow is aimed at the neighbouring point, and a single point serves
    // as its own base.
    if (n != 4) {
        ptStart = n > 1 ? p[1] : (n > 0 ? p[0] : POINT{0, 0});
        ptEnd = n > 1 ? p[n - 2] : ptStart;
        return;
    }
    // An eighth of the way between the middle controls, reckoned wide.
    const auto eighth = [](LONG from, LONG a, LONG b) { return FOAddClamped(from, (static_cast<long long>(a) - b) / 8); };
    // For (0,0), (50,0), (50,80), (100,80) the controls share x = 50, so the bases are (50,10) and
    // (50,70): each arrow leans a little toward the bend instead of lying flat. With coinciding
    // controls the eighth is 0 and the base is level with its end.
    ptStart = p[1].x == p[2].x ? POINT{p[1].x, eighth(p[0].y, p[2].y, p[1].y)} : POINT{eighth(p[0].x, p[2].x, p[1].x), p[1].y};
    ptEnd = p[2].x == p[1].x ? POINT{p[2].x, eighth(p[3].y, p[1].y, p[2].y)} : POINT{eighth(p[3].x, p[1].x, p[2].x), p[2].y};
}

void CFOBezierLinkShape::DrawCurve(CDC* pDC, const POINT* pPoints, int n)
{
    // Exactly four points make a curve; seven would also suit a poly-Bezier but are drawn as a
    // polyline.
    if (n == 4)
        FOGetVisualProxy()->DrawPolyBezier(pDC, pPoints, n);
    else
        FOGetVisualProxy()->DrawPolyline(pDC, pPoints, n);
}

void CFOBezierLinkShape::PlaceArrows(const POINT* p, int n)
{
    if (n < 1)
        return;
    POINT ptStart, ptEnd;
    GetArrowBases(p, n, ptStart, ptEnd);
    if (CFOBaseEndObject* pArrow = GetStartArrow())
        pArrow->SetDirectionPointsXY(p[0].x, p[0].y, ptStart.x, ptStart.y);
    if (CFOBaseEndObject* pArrow = GetEndArrow())
        pArrow->SetDirectionPointsXY(p[n - 1].x, p[n - 1].y, ptEnd.x, ptEnd.y);
}

void CFOBezierLinkShape::DrawBezierBody(CDC* pDC, BOOL bFlat)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    // The line is drawn from the shortened points but with the stored count, so GetShortenedPoints
    // must return at least n of them. The arrows are placed on the full points, their tips at the
    // true ends.
    std::vector<POINT> line = GetShortenedPoints();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    BzSetAlpha(GetPropTransparentValue());
    DrawCurve(pDC, line.data(), n);
    pDC->SetBkMode(nOldMode);
    PlaceArrows(m_points.data(), n);
    if (CFOBaseEndObject* pArrow = GetStartArrow())
        pArrow->Draw(pDC);
    if (CFOBaseEndObject* pArrow = GetEndArrow())
        pArrow->Draw(pDC);
    DrawLinkLabel(pDC, bFlat ? GetDrawText() : GetCaptionText());
}

void CFOBezierLinkShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    // The box is measured with the caption text and placed by the middle of the path, so it
    // follows the curve and not the bounding rectangle.
    rect = LabelFrameFor(pDC, GetCaptionText(), GetPathMidPoint());
    rect.NormalizeRect();
    nFlag = 0;
}

void CFOBezierLinkShape::OnDrawFlat(CDC* pDC) { DrawBezierBody(pDC, TRUE); }

void CFOBezierLinkShape::OnDraw3d(CDC* pDC) { DrawBezierBody(pDC, FALSE); }

void CFOBezierLinkShape::OnDrawShadow(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // The offset is applied to a copy. The arrows themselves are moved onto the shadow and left
    // there, so the body has to place them again before drawing them; DrawBezierBody does so.
    std::vector<POINT> shadow(m_points.begin(), m_points.begin() + n);
    for (POINT& p : shadow) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    BzSetAlpha(GetPropTransparentValue());
    DrawCurve(pDC, shadow.data(), n);
    pDC->SetBkMode(nOldMode);
    PlaceArrows(shadow.data(), n);
    if (CFOBaseEndObject* pArrow = GetStartArrow())
        pArrow->FillOutline(pDC);
    if (CFOBaseEndObject* pArrow = GetEndArrow())
        pArrow->FillOutline(pDC);
}

void CFOBezierLinkShape::DrawHighlight(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    // The pen is shared, so the previous one is selected back and the shared pen is not deleted
    // here.
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    std::vector<POINT> line(m_points.begin(), m_points.begin() + n);
    DrawCurve(pDC, line.data(), n);
    pDC->SelectObject(pOld);
}

void CFOBezierLinkShape::DrawTrackPolygon(CDC* pDC)
{
    const int t = m_nTrackPointCount;
    if (!pDC || t < 1)
        return;
    // Four points are drawn twice, first as the curve and then as the polyline through its
    // controls, so the user sees the control polygon while dragging.
    if (t == 4) {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->PolyBezier(m_trackPoints.data(), t);
        pDC->SetBkMode(nOldMode);
    }
    pDC->Polyline(m_trackPoints.data(), t);
    // The saved state brings back the brush after the arrows; the null brush leaves their outlines
    // unfilled. Arrows need a second point for a direction, hence the test for t > 1.
    const int nSaved = pDC->SaveDC();
    pDC->SelectStockObject(NULL_BRUSH);
    if (CFOBaseEndObject* pArrow = GetStartArrow(); pArrow && t > 1) {
        pArrow->SetDirectionPointsXY(m_trackPoints[0].x, m_trackPoints[0].y, m_trackPoints[1].x, m_trackPoints[1].y);
        pArrow->DrawOutline(pDC);
    }
    if (CFOBaseEndObject* pArrow = GetEndArrow(); pArrow && t > 1) {
        const POINT& a = m_trackPoints[static_cast<std::size_t>(t) - 1];
        const POINT& b = m_trackPoints[static_cast<std::size_t>(t) - 2];
        pArrow->SetDirectionPointsXY(a.x, a.y, b.x, b.y);
        pArrow->DrawOutline(pDC);
    }
    pDC->RestoreDC(nSaved);
}

void CFOBezierLinkShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    FOPPointList points;
    GetOutlinePointList(points);
    const int n = static_cast<int>(points.GetSize());
    if (n == 0)
        return;
    // The conversion to device units happens in place, on the local list only.
    pDC->LPtoDP(points.GetData(), n);
    // Any other count than four is drawn as a polyline, as the link itself is.
    const BOOL bCurve = n == 4;
    if (GetTrackStyle())
        DrawTrackCurve(pDC, points, bCurve, FALSE);
    else
        DrawTrackCurveSingle(pDC, points, bCurve, FALSE);
}

// --- Refitting

BOOL CFOBezierLinkShape::StretchPointsRotate(int i, const CPoint& f1, int j, const CPoint& l1)
{
    // Moves points i and j to f1 and l1 and carries those between them along by one turn and one
    // scale about point i, so the shape of the curve is kept. Bad indexes and unmoved ends change
    // nothing, and TRUE is returned regardless.
    const int n = m_nPointCount;
    if (i < 0 || j < 0 || i >= n || j >= n)
        return TRUE;
    const POINT pi = m_points[static_cast<std::size_t>(i)], pj = m_points[static_cast<std::size_t>(j)];
    if (CPoint(pi) == f1 && CPoint(pj) == l1)
        return TRUE;
    const double ox = double(pj.x) - pi.x, oy = double(pj.y) - pi.y;
    const double nx = double(l1.x) - f1.x, ny = double(l1.y) - f1.y;
    const double dOld = std::hypot(ox, oy), dNew = std::hypot(nx, ny);
    // Coinciding old ends have no direction and no length to divide by, so the points between are
    // then left alone.
    if (dOld >= 0.5) {
        const double dTurn = BzAngle(nx, ny) - BzAngle(ox, oy);
        const double dScale = dNew / dOld;
        for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k) {
            const POINT p = m_points[static_cast<std::size_t>(k)];
            const double px = double(p.x) - pi.x, py = double(p.y) - pi.y;
            const double d = std::hypot(px, py);
            if (d < 0.5)
                continue;
            // With ends (0,0) and (100,0) moved to (0,0) and (0,200), the turn is 90 degrees and
            // the scale 2, so (50,20) goes to (-40,100).
            const double a = BzAngle(px, py) + dTurn;
            SetPoint(k, CPoint(BzRound(f1.x + d * dScale * std::cos(a)), BzRound(f1.y + d * dScale * std::sin(a))));
        }
    }
    SetPoint(i, f1);
    SetPoint(j, l1);
    return TRUE;
}

BOOL CFOBezierLinkShape::StretchPointsProject(int i, const CPoint& f1, int j, const CPoint& l1)
{
    // Like StretchPointsRotate, but the points between stretch only along the line of the ends and
    // keep their distance across it.
    const int n = m_nPointCount;
    if (i < 0 || j < 0 || i >= n || j >= n)
        return TRUE;
    const POINT pi = m_points[static_cast<std::size_t>(i)], pj = m_points[static_cast<std::size_t>(j)];
    if (CPoint(pi) == f1 && CPoint(pj) == l1)
        return TRUE;
    const double ox = double(pj.x) - pi.x, oy = double(pj.y) - pi.y;
    const double nx = double(l1.x) - f1.x, ny = double(l1.y) - f1.y;
    const double dOld2 = ox * ox + oy * oy, dOld = std::sqrt(dOld2), dNew = std::hypot(nx, ny);
    for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k) {
        const POINT p = m_points[static_cast<std::size_t>(k)];
        const double px = double(p.x) - pi.x, py = double(p.y) - pi.y;
        // t is the share of the way along the old line and d the signed distance from it. For the
        // ends (0,0), (100,0) moved to (0,0), (0,200), the point (50,20) has t = 0.5 and d = 20
        // and goes to (-20,100). Coinciding old ends put it at the middle of the new line.
        const double t = dOld2 > 0 ? (px * ox + py * oy) / dOld2 : 0.5;
        const double d = dOld > 0 ? (ox * py - oy * px) / dOld : 0.0;
        double x = f1.x + t * nx, y = f1.y + t * ny;
        // Coinciding new ends give no direction to measure across, so the distance is dropped and
        // the points between gather at f1.
        if (dNew > 0) {
            x += d * -ny / dNew;
            y += d * nx / dNew;
        }
        SetPoint(k, CPoint(BzRound(x), BzRound(y)));
    }
    // The ends are written last; the loop works from the copies pi and pj, so its results do not
    // depend on this order.
    SetPoint(i, f1);
    SetPoint(j, l1);
    return TRUE;
}
