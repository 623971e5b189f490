// Moving a link's points and dragging its tracking copy: the committing moves, the tracking
// moves, the small operations on the tracking copy and the anchors kept at their relative
// places on their target polylines while the path changes.
#include "coll.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "links/folinkshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The anchors that may carry targets, in the order they are kept.
constexpr CFODrawShape::AnchorFamily kLinkTrackFamilies[6] = {
    CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt,  CFODrawShape::kAnchorThird,
    CFODrawShape::kAnchorFour,  CFODrawShape::kAnchorFive, CFODrawShape::kAnchorText};

std::vector<POINT> LinkTrackVector(const FOPPointList& list)
{
    // The segment search takes a plain vector, so the list is copied in order and the indexes it
    // returns also hold for the list.
    std::vector<POINT> v(static_cast<std::size_t>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        v[static_cast<std::size_t>(i)] = list[i];
    return v;
}

// Gives the port only when it is a centre port that has an owner, so callers may use GetOwner() on
// the result without a test of their own. Any other port yields null, and the link's end is then
// not clipped.
FOPortOps* LinkTrackCentrePort(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps && pOps->GetOwner() && pOps->IsCenterPort() ? pOps : nullptr;
}

// The tracking place of a port: its link point.
CPoint LinkTrackPortPoint(CFODrawShape* pPort)
{
    // A CFOPortShape answers with its link point; another kind of port falls back to its port
    // point.
    if (auto* pShape = dynamic_cast<CFOPortShape*>(pPort))
        return pShape->GetLinkPoint();
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetPortPoint() : CPoint();
}

}  // namespace

// --- Anchor keeping

CFOLinkShape::AnchorMarks CFOLinkShape::MeasureAnchors(BOOL bTrack)
{
    // Notes where each anchor sits along its target polyline, as a segment index and a share of
    // that segment's length. It must run before the path changes, and RestoreAnchors must get the
    // same bTrack afterwards. On a segment (0,0)-(100,0) an anchor at (30,0) gives 0.3; if the
    // segment becomes (0,0)-(200,0), the anchor returns at (60,0).
    AnchorMarks marks;
    const int nTrack = bTrack ? 1 : 0;
    for (int i = 0; i < 6; ++i) {
        const AnchorFamily f = kLinkTrackFamilies[i];
        FOPPointList list;
        int nLineMode = 0;
        GetFamilyTargets(f, list, &nLineMode, &nTrack);
        if (list.GetSize() == 0)
            continue;
        const std::vector<POINT> targets = LinkTrackVector(list);
        // Slot 0 of an anchor is its committed place, slot 1 the same place before the shape's
        // matrix, and slot 2 the tracking place.
        const POINT a = m_anchors[f][bTrack ? 2 : 0];
        const int k = FOFindPolylineSegment(targets, a, &nLineMode);
        if (k < 0 || static_cast<std::size_t>(k) + 1 >= targets.size())
            continue;
        const POINT& p = targets[static_cast<std::size_t>(k)];
        const POINT& q = targets[static_cast<std::size_t>(k) + 1];
        double dLen = FODistance(p.x, p.y, q.x, q.y);
        // A segment of zero length would divide by zero below; with 1 in its place the ratio is
        // simply the distance.
        if (dLen == 0.0)
            dLen = 1.0;
        const double dA = FODistance(p.x, p.y, a.x, a.y);
        const double dB = FODistance(q.x, q.y, a.x, a.y);
        marks.nSegment[i] = k;
        marks.dRatio[i] = dA / dLen;
        // Beyond the segment's start: measured from its end instead.
        if (nLineMode != 0 && dB > dA && dB > dLen) {
            marks.bReversed[i] = true;
            marks.dRatio[i] = dB / dLen;
        }
    }
    return marks;
}

// Puts each marked anchor back at its share of the same segment, read from the targets as they are
// now. The result lies on the line through that segment, so an anchor that was off the line comes
// back onto it.
void CFOLinkShape::RestoreAnchors(const AnchorMarks& marks, BOOL bTrack)
{
    const int nTrack = bTrack ? 1 : 0;
    for (int i = 0; i < 6; ++i) {
        const int k = marks.nSegment[i];
        if (k < 0)
            continue;
        const AnchorFamily f = kLinkTrackFamilies[i];
        FOPPointList list;
        int nLineMode = 0;
        GetFamilyTargets(f, list, &nLineMode, &nTrack);
        // The new path may have fewer points; an anchor whose segment is gone stays where it is.
        if (k + 1 >= list.GetSize())
            continue;
        CPoint p = list[k], q = list[k + 1];
        if (marks.bReversed[i])
            std::swap(p, q);
        const double r = marks.dRatio[i];
        const CPoint pt(FORound(p.x - (p.x - q.x) * r), FORound(p.y - (p.y - q.y) * r));
        if (bTrack) {
            m_anchors[f][2] = pt;
            continue;
        }
        // A committed anchor needs both slots: slot 1 is the source when OffsetPosition transforms
        // the anchors again, so leaving it stale would undo this placement.
        m_anchors[f][0] = pt;
        POINT base = pt;
        GetOrCreateMatrix()->InverseTransformPoint(base);
        m_anchors[f][1] = base;
    }
}

// --- The tracking copy on the ports

CPoint CFOLinkShape::ClipToTrackOutline(CFODrawShape* pPort, const CPoint& from, const CPoint& toward) const
{
    FOPortOps* pOps = FOAsPort(pPort);
    CFODrawShape* pOwner = pOps ? pOps->GetOwner() : nullptr;
    if (!pOwner)
        return from;
    CFOArea area;
    // The area is built from the owner's tracking points, so the end follows the outline being
    // dragged and not the committed one.
    pOwner->ApplyTrackPoints(&area);
    POINT out = from;
    area.FirstIntersection(out, from, toward, &m_nEndGap);
    return CPoint(out);
}

void CFOLinkShape::ResetTrackPoints()
{
    // The tracking copy must have its new size before the loop writes by index.
    if (m_nTrackPointCount != m_nPointCount)
        SetTrackPointCount(m_nPointCount);
    const int t = m_nTrackPointCount;
    for (int i = 0; i < t; ++i)
        m_trackPoints[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i)];
    // The ends on the ports' committed points, where a port's fresh tracking copy puts its link
    // point; the port itself is left alone, since it calls this from inside its own tracking
    // change.
    if (FOPortOps* pStart = FOAsPort(m_pStartPort); pStart && t > 0)
        m_trackPoints[0] = pStart->GetPortPoint();
    if (FOPortOps* pEnd = FOAsPort(m_pEndPort); pEnd && t > 0)
        m_trackPoints[static_cast<std::size_t>(t) - 1] = pEnd->GetPortPoint();
    for (int f = kAnchorFirst; f <= kAnchorCenter; ++f)
        m_anchors[f][2] = m_anchors[f][0];
}

// Puts the tracking ends on their ports, except an end whose index is *pnDragged, which stays
// under the user's control. Null or -1 means that neither end is dragged. Fewer than two tracking
// points give FALSE and change nothing.
BOOL CFOLinkShape::AttachEndsToPorts(const int* pnDragged)
{
    const int t = m_nTrackPointCount;
    if (t < 2)
        return FALSE;
    const int nDragged = pnDragged ? *pnDragged : -1;
    CFODrawShape* pStart = nDragged == 0 ? nullptr : m_pStartPort;
    CFODrawShape* pEnd = nDragged == t - 1 ? nullptr : m_pEndPort;
    if (pStart)
        m_trackPoints[0] = LinkTrackPortPoint(pStart);
    if (pEnd)
        m_trackPoints[static_cast<std::size_t>(t) - 1] = LinkTrackPortPoint(pEnd);
    // Both ends are placed before either is clipped, because each clip aims at its neighbouring
    // point. With only two points the start is clipped toward the other end's link point, and the
    // end is then clipped toward the start already on its outline.
    if (LinkTrackCentrePort(pStart))
        m_trackPoints[0] = ClipToTrackOutline(pStart, CPoint(m_trackPoints[0]), CPoint(m_trackPoints[1]));
    if (LinkTrackCentrePort(pEnd))
        m_trackPoints[static_cast<std::size_t>(t) - 1] =
            ClipToTrackOutline(pEnd, CPoint(m_trackPoints[static_cast<std::size_t>(t) - 1]),
                               CPoint(m_trackPoints[static_cast<std::size_t>(t) - 2]));
    return TRUE;
}

BOOL CFOLinkShape::ComputeRouteFromPorts(const int* pnDragged)
{
    return BuildRightAngledRoute(TRUE, pnDragged ? *pnDragged : -1);
}

// --- Committing moves

BOOL CFOLinkShape::MovePointTransformed(int nIndex, int dx, int dy)
{
    // The offset is applied after the matrix: the base point is transformed, shifted, stored as
    // the committed point, then taken back through the inverse so that both forms agree.
    const int n = m_nPointCount;
    if (nIndex < 0 || nIndex >= n)
        return FALSE;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    POINT p = m_basePoints[static_cast<std::size_t>(nIndex)];
    matrix.TransformPoint(p);
    p.x = FOAddClamped(p.x, dx);
    p.y = FOAddClamped(p.y, dy);
    m_points[static_cast<std::size_t>(nIndex)] = p;
    POINT base = p;
    matrix.InverseTransformPoint(base);
    m_basePoints[static_cast<std::size_t>(nIndex)] = base;
    const auto clipEnd = [this](CFODrawShape* pPort, int nEnd, int nNext) {
        FOPortOps* pOps = LinkTrackCentrePort(pPort);
        if (!pOps)
            return;
        // The ray starts from the port's own point and not from the old clipped end, so repeated
        // moves do not build on an earlier intersection.
        POINT out = pOps->GetPortPoint();
        pOps->GetOwner()->GetArea()->FirstIntersection(out, pOps->GetPortPoint(), GetPoint(nNext), &m_nEndGap);
        SetPoint(nEnd, CPoint(out));
    };
    // Only a neighbour of an end changes the direction in which that end leaves its shape. In a
    // link of three points, index 1 is next to both ends and both are clipped.
    if (nIndex == 1)
        clipEnd(m_pStartPort, 0, 1);
    if (nIndex == n - 2)
        clipEnd(m_pEndPort, n - 1, n - 2);
    return TRUE;
}

// Moves one committed vertex and then reroutes. The result is TRUE on every path, even for an
// index out of range, so it does not tell whether anything moved.
int CFOLinkShape::MoveVertex(int nIndex, int dx, int dy)
{
    const int n = m_nPointCount;
    if (nIndex < 0 || nIndex >= n)
        return TRUE;
    const AnchorMarks marks = MeasureAnchors(FALSE);
    if (nIndex > 0 && nIndex < n - 1) {
        OnMiddlePointMoved(nIndex);
        MovePointTransformed(nIndex, dx, dy);
        ApplyMatrixToPoints();
    } else {
        const CFOMatrix& matrix = *GetOrCreateMatrix();
        POINT p = m_basePoints[static_cast<std::size_t>(nIndex)];
        matrix.TransformPoint(p);
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
        matrix.InverseTransformPoint(p);
        m_basePoints[static_cast<std::size_t>(nIndex)] = p;
        // Moving an end changes only its base point; the committed points are then all derived
        // again from the base points.
        for (int i = 0; i < n; ++i) {
            POINT q = m_basePoints[static_cast<std::size_t>(i)];
            matrix.TransformPoint(q);
            m_points[static_cast<std::size_t>(i)] = q;
        }
    }
    RecalcRoute();
    UpdateBounds();
    // The anchors can go back only after RecalcRoute has settled the path, and the bounds are
    // updated once more after they have moved.
    RestoreAnchors(marks, FALSE);
    UpdateBounds();
    return TRUE;
}

void CFOLinkShape::OffsetPosition(int dx, int dy)
{
    const AnchorMarks marks = MeasureAnchors(FALSE);
    if (IsXPosProtect())
        dx = 0;
    if (IsYPosProtect())
        dy = 0;
    if (IsMoveProtect())
        dx = dy = 0;
    const int n = m_nPointCount;
    // An end held by a port stays in place while the other points shift. With four points and both
    // ports set, only points 1 and 2 move.
    const int i0 = m_pStartPort ? 1 : 0;
    const int i1 = m_pEndPort ? n - 1 : n;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = i0; i < i1; ++i) {
        POINT& p = m_points[static_cast<std::size_t>(i)];
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
        POINT base = p;
        matrix.InverseTransformPoint(base);
        m_basePoints[static_cast<std::size_t>(i)] = base;
    }
    // The translation goes into a copy, so the shape's own matrix stays as it is and the anchors
    // still move with the offset.
    CFOMatrix moved = matrix;
    moved.TranslatePoint(CPoint(dx, dy));
    for (int f = kAnchorFirst; f <= kAnchorCenter; ++f) {
        POINT pt = m_anchors[f][1];
        moved.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
    RECT rc;
    FOGetPointsBoundRect(rc, m_basePoints.empty() ? nullptr : m_basePoints.data(), n);
    m_rcReference = rc;
    m_rcReference.NormalizeRect();
    RecalcRoute();
    UpdateBounds();
    RestoreAnchors(marks, FALSE);
    UpdateBounds();
}

// --- Tracking moves

BOOL CFOLinkShape::MoveControlPoint(int nIndex, int dx, int dy)
{
    // The index must fit both arrays, since the base point is read and the tracking point is
    // written.
    const int t = m_nTrackPointCount, n = m_nPointCount;
    if (nIndex < 0 || nIndex >= t || nIndex >= n)
        return FALSE;
    const AnchorMarks marks = MeasureAnchors(TRUE);
    m_scratchMatrix = *GetOrCreateMatrix();
    // The offset counts from the committed place, not from the last tracking place, so a drag
    // passes its total distance each time. From x = 10, calls with dx 5 and then 8 give 15 and 18,
    // not 23.
    POINT p = m_basePoints[static_cast<std::size_t>(nIndex)];
    m_scratchMatrix.TransformPoint(p);
    p.x = FOAddClamped(p.x, dx);
    p.y = FOAddClamped(p.y, dy);
    m_trackPoints[static_cast<std::size_t>(nIndex)] = p;
    if (nIndex == 1 && LinkTrackCentrePort(m_pStartPort))
        m_trackPoints[0] = ClipToTrackOutline(m_pStartPort, LinkTrackPortPoint(m_pStartPort), CPoint(m_trackPoints[1]));
    if (nIndex == n - 2 && n - 1 < t && LinkTrackCentrePort(m_pEndPort))
        m_trackPoints[static_cast<std::size_t>(n) - 1] = ClipToTrackOutline(
            m_pEndPort, LinkTrackPortPoint(m_pEndPort), CPoint(m_trackPoints[static_cast<std::size_t>(n) - 2]));
    // Passing the moved index keeps a dragged end from snapping back to its port.
    AttachEndsToPorts(&nIndex);
    RestoreAnchors(marks, TRUE);
    return TRUE;
}

BOOL CFOLinkShape::TrackVertex(int nIndex, int dx, int dy)
{
    const int t = m_nTrackPointCount;
    if (t == 0)
        return FALSE;
    // An index out of range is not refused but drags the nearest end: with four points, 9 becomes
    // 3.
    nIndex = std::clamp(nIndex, 0, t - 1);
    const AnchorMarks marks = MeasureAnchors(TRUE);
    MoveControlPoint(nIndex, dx, dy);
    RestoreAnchors(marks, TRUE);
    return TRUE;
}

BOOL CFOLinkShape::TrackBendPoint(int nIndex, int dx, int dy)
{
    const int t = m_nTrackPointCount;
    if (t == 0)
        return FALSE;
    const int nSaved = GetAutoLayoutState();
    nIndex = std::clamp(nIndex, 0, t - 1);
    // Only an inner point is moved with the layout state at 0. The saved state is put back
    // afterwards, so the change lasts no longer than this call.
    if (nIndex > 0 && nIndex < t - 1)
        SetAutoLayoutState(0);
    MoveControlPoint(nIndex, dx, dy);
    SetAutoLayoutState(nSaved);
    return TRUE;
}

BOOL CFOLinkShape::MoveEndAtPortTo(CFODrawShape* pPort, int dx, int dy)
{
    // If one port holds both ends, only the start moves.
    if (pPort == m_pStartPort)
        TrackVertex(0, dx, dy);
    else if (pPort == m_pEndPort)
        TrackVertex(m_nTrackPointCount - 1, dx, dy);
    return TRUE;
}

void CFOLinkShape::TrackOffset(int dx, int dy)
{
    const AnchorMarks marks = MeasureAnchors(TRUE);
    CFODrawShape::TrackOffset(dx, dy);
    RestoreAnchors(marks, TRUE);
}

// Shifts the whole tracking copy and then pulls the ends back to their ports, so only the part
// between them appears to move.
void CFOLinkShape::TrackOffsetKeepEnds(int dx, int dy)
{
    const AnchorMarks marks = MeasureAnchors(TRUE);
    CFODrawShape::TrackOffset(dx, dy);
    const int nNone = -1;
    AttachEndsToPorts(&nNone);
    RestoreAnchors(marks, TRUE);
}

void CFOLinkShape::OffsetTrackPoints(int dx, int dy)
{
    const AnchorMarks marks = MeasureAnchors(TRUE);
    for (int i = 0; i < m_nTrackPointCount; ++i) {
        m_trackPoints[static_cast<std::size_t>(i)].x += dx;
        m_trackPoints[static_cast<std::size_t>(i)].y += dy;
    }
    RestoreAnchors(marks, TRUE);
}

// --- The tracking copy

void CFOLinkShape::SaveRoute()
{
    // Copies only the points both arrays hold and does not resize the tracking copy, unlike
    // ResetTrackPoints, which also sets the ends from the ports.
    for (int i = 0; i < m_nTrackPointCount && i < m_nPointCount; ++i)
        m_trackPoints[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i)];
    for (int f = kAnchorFirst; f <= kAnchorCenter; ++f)
        m_anchors[f][2] = m_anchors[f][0];
}

// Shifts the caller's point only; the link supplies just the range check and stays unchanged.
BOOL CFOLinkShape::OffsetPathPoint(int nIndex, CPoint& point, int dx, int dy) const
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return FALSE;
    point.Offset(dx, dy);
    return TRUE;
}

BOOL CFOLinkShape::OffsetSavedPoint(int nIndex, CPoint& point, int dx, int dy) const
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount)
        return FALSE;
    point.Offset(dx, dy);
    return TRUE;
}

BOOL CFOLinkShape::OffsetSavedPointAt(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount)
        return FALSE;
    CPoint pt(m_trackPoints[static_cast<std::size_t>(nIndex)]);
    OffsetSavedPoint(nIndex, pt, dx, dy);
    m_trackPoints[static_cast<std::size_t>(nIndex)] = pt;
    return TRUE;
}

// The end at the port moves by (dx, dy) while every other tracking point moves by (-ox, -oy). With
// dx 10 and ox 3, that end gains 10 in x and the others lose 3. A port at neither end leaves nEnd
// at -1, so all points take the second shift.
void CFOLinkShape::OffsetEndAtPort(CFODrawShape* pPort, int dx, int dy, int ox, int oy)
{
    const int t = m_nTrackPointCount;
    int nEnd = -1;
    if (pPort == m_pStartPort)
        nEnd = 0;
    else if (pPort == m_pEndPort)
        nEnd = t - 1;
    for (int i = 0; i < t; ++i) {
        POINT& p = m_trackPoints[static_cast<std::size_t>(i)];
        p.x += i == nEnd ? dx : -ox;
        p.y += i == nEnd ? dy : -oy;
    }
}

// Rebuilds the tracking path from its two ends alone, dropping the bends between them. The longer
// axis picks the pair of sides for the corners: from (0,0) to (100,40) the start uses side 1, as
// its y is the top, and the end uses side 5.
void CFOLinkShape::RouteCornersSaved()
{
    const int t = m_nTrackPointCount;
    if (t == 0)
        return;
    const CPoint s(m_trackPoints[0]), e(m_trackPoints[static_cast<std::size_t>(t) - 1]);
    const int dx = e.x - s.x, dy = e.y - s.y;
    CRect r(s, e);
    r.NormalizeRect();
    std::vector<CPoint> route{s};
    const auto add = [&route](const CPoint& pt) {
        if (std::find(route.begin(), route.end(), pt) == route.end())
            route.push_back(pt);
    };
    if (std::abs(dx) > std::abs(dy)) {
        if (s.y != e.y) {
            add(GetRectSidePoint(r, s.y == r.top ? 1 : 5));
            add(GetRectSidePoint(r, e.y == r.top ? 1 : 5));
        }
    } else if (s.x != e.x) {
        add(GetRectSidePoint(r, s.x == r.left ? 7 : 3));
        add(GetRectSidePoint(r, e.x == r.left ? 7 : 3));
    }
    // The end is added without the duplicate test, so the route has at least two points even when
    // both ends coincide.
    route.push_back(e);
    SetTrackPointCount(static_cast<int>(route.size()));
    for (std::size_t i = 0; i < route.size(); ++i)
        m_trackPoints[i] = route[i];
}

int CFOLinkShape::SegmentLength(int x1, int y1, int x2, int y2) { return FORound(FODistance(x1, y1, x2, y2)); }
