// Point editing of a path: index arithmetic, the rules the canvas enables its commands with, and
// the edits of the outline. Structural edits end with the kind rules and rebuild the point list.
#include "lines/fopathshape.h"

#include "geom/fogeom.h"
#include "geometry/foppolygon.h"
#include "kit/fopolytransform.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

// Whether the point at the index is a control point; FALSE outside the polygon.
BOOL PathEditIsControl(const FOPSimplePolygon& p, LONG i)
{
    // The index test comes first, so callers may pass i - 1 or i + 1 unguarded; they rely on -1
    // and the point count giving FALSE.
    return i >= 0 && i < p.GetPointCount() && p.GetFlag(i) == FOP_POINT_CONTROL;
}

// The neighbour before and after a point, wrapping on a closed polygon past its closing point;
// -1 where there is none.
LONG PathEditBefore(const FOPSimplePolygon& p, LONG i, BOOL bClosed)
{
    // A closed polygon stores its first point again at the end, so the neighbour before point 0 is
    // n - 2, not n - 1. With a square stored as 5 points, the neighbour before 0 is 3.
    if (i > 0)
        return i - 1;
    return bClosed && p.GetPointCount() > 2 ? p.GetPointCount() - 2 : -1;
}

// On a closed polygon the closing point is never returned: in a square stored as 5 points, 3 is
// followed by 0. Under three stored points a closed polygon has no neighbour to give.
LONG PathEditAfter(const FOPSimplePolygon& p, LONG i, BOOL bClosed)
{
    const LONG n = p.GetPointCount();
    if (bClosed) {
        if (n < 3)
            return -1;
        return i + 1 < n - 1 ? i + 1 : 0;
    }
    return i + 1 < n ? i + 1 : -1;
}

// Divides before it multiplies, in integers, so fractions are cut off first: two thirds of the way
// from 0 to 10 is 10 / 3 * 2 = 6.
POINT PathEditThird(const POINT& from, const POINT& to, int nThirds)
{
    return POINT{from.x + (to.x - from.x) / 3 * nThirds, from.y + (to.y - from.y) / 3 * nThirds};
}

// Distance from p to the segment, not to the endless line through it. The coordinates become
// double before they are subtracted, so far apart points do not overflow.
double PathEditSegmentDistance(const POINT& a, const POINT& b, const POINT& p)
{
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    const double wx = double(p.x) - a.x, wy = double(p.y) - a.y;
    const double len2 = vx * vx + vy * vy;
    // t is the foot of the perpendicular as a fraction of the segment. A segment of zero length
    // takes t = 0, which avoids the division and gives the distance to a.
    double t = len2 > 0 ? (vx * wx + vy * wy) / len2 : 0.0;
    // Clamping moves a foot that lies outside the segment to the nearer end.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

// The segment from the point as a polyline: a curve flattened, a line as its two ends.
std::vector<POINT> PathEditSegmentPolyline(const FOPSimplePolygon& p, LONG j, LONG& nEnd)
{
    // nEnd receives the index of the anchor that ends the segment, so a caller can step from one
    // segment to the next with j = nEnd. The caller must make sure that j + 1 exists, since the
    // line case reads it unchecked.
    if (PathEditIsControl(p, j + 1) && j + 3 < p.GetPointCount()) {
        nEnd = j + 3;
        const POINT pts[4] = {p.GetPoint(j), p.GetPoint(j + 1), p.GetPoint(j + 2), p.GetPoint(j + 3)};
        const BYTE flags[4] = {0, FOP_POINT_CONTROL, FOP_POINT_CONTROL, 0};
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, FOPSimplePolygon(pts, flags, 4, FALSE));
        return std::vector<POINT>(flat.GetPointArray(), flat.GetPointArray() + flat.GetSize());
    }
    nEnd = j + 1;
    return {p.GetPoint(j), p.GetPoint(j + 1)};
}

// Smooth or symmetric joint at a curve joint by the control points beside it.
void PathEditResmooth(FOPSimplePolygon& p, LONG q, BOOL bClosed)
{
    // Called after a segment changed between line and curve, for each of its two ends. Points that
    // are not curve joints, and the ends of an open polygon, are left as they are.
    const LONG n = p.GetPointCount();
    if (q < 0 || q >= n || !p.IsCurveJoint(q))
        return;
    const LONG nPrev = PathEditBefore(p, q, bClosed);
    // After the closing point of a closed polygon comes point 1, because the closing point and
    // point 0 share one position.
    const LONG nNext = q + 1 < n ? q + 1 : (bClosed ? 1 : -1);
    if (nPrev < 0 || nNext < 0)
        return;
    // With control points on both sides the joint is made symmetric; with one, that control is
    // aligned with the straight side. Between two lines there is nothing to align.
    const BOOL bPrev = PathEditIsControl(p, nPrev), bNext = PathEditIsControl(p, nNext);
    if (bPrev && bNext)
        p.SymmetricJoint(q, nPrev, nNext);
    else if (bPrev || bNext)
        p.SmoothJoint(q, nPrev, nNext);
}

}  // namespace

// ---- Index helpers

BOOL CFOPathShape::GlobalToPolygonIndex(int nIndex, int& nPolygon, int& nPoint, BOOL bCountControls) const
{
    // With bCountControls TRUE nIndex numbers every stored point across the polygons, with FALSE
    // only the anchors. For one curve A, C1, C2, B index 1 is point 1 in the first numbering and
    // point 3 in the second. On FALSE the two outputs keep their old values.
    if (nIndex < 0)
        return FALSE;
    int nCount = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount(); ++j) {
            if (!bCountControls && p->IsControlPoint(j))
                continue;
            if (++nCount == nIndex + 1) {
                nPolygon = static_cast<int>(i);
                nPoint = static_cast<int>(j);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// The reverse of GlobalToPolygonIndex with controls counted. nPoint is added without a range
// check, so the result is only as valid as the pair passed in.
int CFOPathShape::ToGlobalPointIndex(int nPolygon, int nPoint) const
{
    int n = 0;
    for (LONG i = 0; i < nPolygon && i < m_outline.GetCount(); ++i)
        n += static_cast<int>(m_outline.GetObject(i)->GetPointCount());
    return n + nPoint;
}

// FALSE means either a control point or an index outside the outline.
BOOL CFOPathShape::IsAnchorPoint(int nIndex) const
{
    int nPolygon = 0, nPoint = 0;
    return GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE) &&
           !m_outline.GetObject(nPolygon)->IsControlPoint(nPoint);
}

BOOL CFOPathShape::LocateAnchorPoint(int nIndex, BOOL& bIsAnchor, int& nPolygon, int& nPoint,
                                     BOOL bCountControls) const
{
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, bCountControls))
        return FALSE;
    // bIsAnchor is only ever set to TRUE here, so the caller has to initialise it to FALSE to
    // learn of a control point.
    if (!m_outline.GetObject(nPolygon)->IsControlPoint(nPoint))
        bIsAnchor = TRUE;
    return TRUE;
}

void CFOPathShape::StepPointIndex(int nIndex, int& nNext) const
{
    // nNext is read as well as written: if it already stands at the last point, or beyond, nothing
    // moves.
    if (nIndex < 0 || nNext >= GetPointCount() - 1)
        return;
    // Three points are enough to look at, because a curve puts two control points between its
    // anchors: from A in A, C1, C2, B the step lands on index 3. If no anchor is found, nNext
    // stays unchanged.
    for (int k = nIndex + 1; k <= nIndex + 3; ++k)
        if (IsAnchorPoint(k)) {
            nNext = k;
            return;
        }
}

BOOL CFOPathShape::HasSegmentAfter(int nPolygon, int nPoint) const
{
    // A closed kind answers TRUE before the indices are looked at, so they are not validated in
    // that case.
    if (IsClosedKind(m_nPathKind))
        return TRUE;
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    return p && nPoint < p->GetPointCount() - 1;
}

// Gives 2 for a curve, 1 for a line and 0 for invalid indices. The last point of a polygon has no
// following point and therefore also gives 1.
int CFOPathShape::GetSegmentKind(int nPolygon, int nPoint) const
{
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p || p->GetPointCount() == 0 || nPoint < 0 || nPoint >= p->GetPointCount())
        return 0;
    return PathEditIsControl(*p, nPoint + 1) ? 2 : 1;
}

// Counts the control points directly beside an anchor, so 2 means a curve on both sides. The
// neighbours are not wrapped: point 0 gives at most 1, on a closed polygon too.
int CFOPathShape::IsCurveSegment(int nPolygon, int nPoint) const
{
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p || p->GetPointCount() == 0 || nPoint < 0 || nPoint >= p->GetPointCount() || p->IsControlPoint(nPoint))
        return 0;
    return (PathEditIsControl(*p, nPoint - 1) ? 1 : 0) + (PathEditIsControl(*p, nPoint + 1) ? 1 : 0);
}

// Counts anchors only, unlike GetPointCount, and includes the closing point: a closed square gives
// 5. Mixing the two counts up sends an edit to the wrong point as soon as the path has a curve.
int CFOPathShape::GetPathPointCount() const
{
    int n = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount(); ++j)
            n += p->IsControlPoint(j) ? 0 : 1;
    }
    return n;
}

// nIndex counts control points, whereas GetPathPointAt counts anchors only. An index outside the
// outline gives (0, 0).
CPoint CFOPathShape::GetPathPoint(int nIndex) const
{
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE))
        return CPoint(0, 0);
    return CPoint(m_outline.GetObject(nPolygon)->GetPoint(nPoint));
}

BOOL CFOPathShape::GetPathPointAt(CPoint& point, int nAnchor) const
{
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nAnchor, nPolygon, nPoint, FALSE))
        return FALSE;
    point = m_outline.GetObject(nPolygon)->GetPoint(nPoint);
    return TRUE;
}

// Changes the outline only; the point list is not rebuilt here.
BOOL CFOPathShape::SetPathPoint(const CPoint& point, int nIndex)
{
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE))
        return FALSE;
    FOPSimplePolygon* p = m_outline.GetObjectForWrite(nPolygon);
    p->GetPointForWrite(nPoint) = point;
    // Point 0 of a closed polygon is stored twice, so its closing copy has to move along or the
    // polygon would come apart.
    if (nPoint == 0 && IsClosedKind(m_nPathKind) && p->GetPointCount() > 1)
        p->GetPointForWrite(p->GetPointCount() - 1) = point;
    return TRUE;
}

void CFOPathShape::CollectPointWithControls(std::vector<POINT>& points, int nPolygon, int nPoint) const
{
    points.clear();
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p || nPoint < 0 || nPoint >= p->GetPointCount())
        return;
    LONG j = nPoint;
    // The last point of a closed polygon stands for point 0, so the segment that starts there is
    // taken. On an open one no segment follows and the list stays empty.
    if (j == p->GetPointCount() - 1) {
        if (!IsClosedKind(m_nPathKind))
            return;
        j = 0;
    }
    LONG nEnd = 0;
    // A curve is handed out as its four raw points, not flattened as PathEditSegmentPolyline would
    // do it, so the caller gets the control points themselves.
    if (PathEditIsControl(*p, j + 1) && j + 3 < p->GetPointCount()) {
        for (LONG k = j; k <= j + 3; ++k)
            points.push_back(p->GetPoint(k));
    } else if (j + 1 < p->GetPointCount()) {
        points = PathEditSegmentPolyline(*p, j, nEnd);
    }
}

// nAnchor counts anchors only. The handle is created with new and not kept here, so it passes to
// the caller; nullptr means the anchor was not found or memory ran out.
CFOShapeHandle* CFOPathShape::CreateSegmentObject(int nAnchor)
{
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nAnchor, nPolygon, nPoint, FALSE))
        return nullptr;
    auto* pHandle = new (std::nothrow) CFOShapeHandle(CPoint(m_outline.GetObject(nPolygon)->GetPoint(nPoint)), 9);
    if (pHandle) {
        // These two words are what EditSegment later reads back to find the point. They keep 16
        // bits, so indices up to 65535 survive the round trip.
        pHandle->m_nWords[0] = nPoint & 0xFFFF;
        pHandle->m_nWords[1] = nPolygon & 0xFFFF;
    }
    return pHandle;
}

// Changes nothing in the outline and returns 0 on every path; the result is the handle in
// *ppControl, which is nullptr when no control point was found. That handle is newly created and
// passes to the caller.
int CFOPathShape::EditSegment(CFOShapeHandle* pHandle, BOOL bAfter, CFOShapeHandle** ppControl)
{
    if (ppControl)
        *ppControl = nullptr;
    if (!pHandle)
        return 0;
    const int nPolygon = pHandle->m_nWords[1], nPoint = pHandle->m_nWords[0];
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p || p->GetPointCount() == 0 || nPoint < 0 || nPoint >= p->GetPointCount())
        return 0;
    LONG nControl = -1;
    // With bAfter FALSE the control before the point is preferred, but the one after it serves
    // when there is none. With bAfter TRUE only the one after it counts.
    if (!bAfter && PathEditIsControl(*p, nPoint - 1))
        nControl = nPoint - 1;
    else if (PathEditIsControl(*p, nPoint + 1))
        nControl = nPoint + 1;
    if (nControl >= 0 && ppControl) {
        *ppControl = new (std::nothrow) CFOShapeHandle(CPoint(p->GetPoint(nControl)), 9);
        if (*ppControl) {
            (*ppControl)->m_nWords[0] = static_cast<int>(nControl) & 0xFFFF;
            (*ppControl)->m_nWords[1] = nPolygon & 0xFFFF;
            (*ppControl)->m_nWords[2] = 1;
        }
    }
    return 0;
}

// ---- Rules

BOOL CFOPathShape::CanInsertPoint(int nPoint, int, const CPoint&) { return nPoint < GetPointCount(); }

BOOL CFOPathShape::CanDeletePoint(int nIndex)
{
    int nPolygon = 0, nPoint = 0;
    // An index that is not found gives TRUE; RemovePathPoint removes nothing for it.
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE))
        return TRUE;
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    const LONG n = p->GetPointCount();
    if (n <= 2)
        return FALSE;
    // With up to four stored points one control point means the polygon is a single curve such as
    // A, C1, C2, B, and taking an anchor from that leaves no segment.
    if (n <= 4)
        for (LONG j = 0; j < 4 && j < n; ++j)
            if (p->IsControlPoint(j))
                return FALSE;
    return TRUE;
}

BOOL CFOPathShape::CanRemovePointOf(int nPolygon)
{
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p)
        return FALSE;
    const LONG n = p->GetPointCount();
    // Counts are of stored points, closing point included. A closed triangle has 4 and may lose a
    // corner, leaving 3, the least that RemovePathPoint keeps for a closed polygon; at 3 nothing
    // more may go.
    if (n <= 2 || (n <= 3 && IsClosedKind(m_nPathKind)))
        return FALSE;
    if (n <= 4)
        for (LONG j = 0; j < 4 && j < n; ++j)
            if (p->IsControlPoint(j))
                return FALSE;
    return TRUE;
}

BOOL CFOPathShape::CanSplitAt(int nAnchor)
{
    if (m_outline.GetCount() != 1)
        return FALSE;
    const LONG n = m_outline.GetObject(0)->GetPointCount();
    if (n <= 2)
        return FALSE;
    // A closed path can be opened at any of its points, so nAnchor does not matter.
    if (IsClosedKind(m_nPathKind))
        return TRUE;
    // nAnchor is compared with the number of stored points, controls included, which is the
    // numbering SplitPathAt takes. The two ends are refused because one of the halves would have
    // no segment.
    return nAnchor > 0 && nAnchor < n - 1;
}

// ---- Edits

BOOL CFOPathShape::InsertPointOnSegment(CPoint& point, int nPolygon, int nPoint) const
{
    // Only works out where a new point would lie on the segment after nPoint; nothing is inserted.
    const int nGlobal = ToGlobalPointIndex(nPolygon, nPoint);
    if (nGlobal >= GetPointCount())
        return FALSE;
    const FOPSimplePolygon* p = m_outline.GetObject(nPolygon);
    if (!p)
        return FALSE;
    const POINT& a = p->GetPoint(nPoint);
    // The last point of a polygon has no segment after it, so the suggestion is a spot at a fixed
    // offset from it.
    if (nGlobal == GetPointCount() - 1 || nPoint + 1 >= p->GetPointCount()) {
        point = CPoint(a.x + 25, a.y + 10);
        return TRUE;
    }
    if (PathEditIsControl(*p, nPoint + 1)) {
        LONG nEnd = 0;
        const std::vector<POINT> flat = PathEditSegmentPolyline(*p, nPoint, nEnd);
        // The middle of a curve is taken by length along the flattened curve. With pieces of 4, 4
        // and 2 half the length is 5: the walk stops in the second piece with 4 behind it, at (5 -
        // 4) / 4 = 0.25 of that piece.
        const double dHalf = FOGetPolylineLength(flat.data(), static_cast<int>(flat.size())) / 2;
        double dWalked = 0;
        for (std::size_t k = 0; k + 1 < flat.size(); ++k) {
            const double d = FODistance(flat[k].x, flat[k].y, flat[k + 1].x, flat[k + 1].y);
            // Pieces of zero length are passed over, since d is the divisor below.
            if (dWalked + d >= dHalf && d > 0) {
                const POINT pt = FOInterpolatePoint(flat[k].x, flat[k].y, flat[k + 1].x, flat[k + 1].y,
                                                    (dHalf - dWalked) / d);
                point = CPoint(pt);
                return TRUE;
            }
            dWalked += d;
        }
        // Reached when no piece qualified, for example when all points of the curve coincide.
        point = CPoint(flat.back());
        return TRUE;
    }
    const POINT& b = p->GetPoint(nPoint + 1);
    point = CPoint(FOMidClamped(a.x, b.x), FOMidClamped(a.y, b.y));
    return TRUE;
}

int CFOPathShape::InsertPathPoint(const CPoint& point, BOOL bNewPolygon, BOOL bUseExisting, BOOL* pbAfter)
{
    if (bNewPolygon) {
        if (pbAfter)
            *pbAfter = TRUE;
        return InsertPathPointAt(0, point, FALSE, TRUE, bUseExisting);
    }
    // The search below and the insertion both work with indices into the outline, so it is brought
    // up to date before the first of them is taken.
    RefreshOutlineFromPoints();
    // a and b are the anchors of the nearest segment, not the ends of the flattened piece that
    // won; nStart is the stored index of a, with controls counted.
    struct Nearest {
        double dDistance = std::numeric_limits<double>::max();
        LONG nPolygon = -1, nStart = -1;
        POINT a{0, 0}, b{0, 0};
        BOOL bFirstSegment = FALSE, bLastSegment = FALSE;
    } best;
    // The first and the last piece of every polygon, for the end tests of the nearest one.
    struct EndPieces {
        POINT first[2] = {{0, 0}, {0, 0}}, last[2] = {{0, 0}, {0, 0}};
    };
    const LONG nPolygons = m_outline.GetCount();
    std::vector<EndPieces> ends(static_cast<std::size_t>(std::max<LONG>(nPolygons, 0)));
    for (LONG i = 0; i < nPolygons; ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        const LONG n = p->GetPointCount();
        for (LONG j = 0; j + 1 < n;) {
            LONG nEnd = 0;
            const std::vector<POINT> steps = PathEditSegmentPolyline(*p, j, nEnd);
            for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
                const double d = PathEditSegmentDistance(steps[k], steps[k + 1], point);
                // The strict comparison lets the earlier segment win a tie, so a point nearest to
                // a shared corner belongs to the segment that ends there.
                if (d < best.dDistance) {
                    best.dDistance = d;
                    best.nPolygon = i;
                    best.nStart = j;
                    best.a = p->GetPoint(j);
                    best.b = p->GetPoint(nEnd);
                    best.bFirstSegment = j == 0;
                    best.bLastSegment = nEnd == n - 1;
                }
            }
            if (steps.size() >= 2) {
                EndPieces& e = ends[static_cast<std::size_t>(i)];
                if (j == 0) {
                    e.first[0] = steps[0];
                    e.first[1] = steps[1];
                }
                if (nEnd == n - 1) {
                    // The last piece is stored backwards, end point first and the inner point
                    // second, so that one test can serve both ends.
                    e.last[0] = steps[steps.size() - 1];
                    e.last[1] = steps[steps.size() - 2];
                }
            }
            j = nEnd;
        }
    }
    // No polygon has a segment. The point goes after the last anchor, and for an empty outline the
    // call gives kNoIndex.
    if (best.nPolygon < 0) {
        if (pbAfter)
            *pbAfter = TRUE;
        return InsertPathPointAt(GetPathPointCount() > 0 ? GetPathPointCount() - 1 : 0, point, TRUE, FALSE,
                                 bUseExisting);
    }
    // Tests whether the point lies behind the end, by the sign of the dot product with the inward
    // direction. For an end at (0, 0) and an inner point (10, 0), the point (-3, 4) gives -30 and
    // is beyond; (3, 4) gives 30 and is not.
    auto beyond = [&](const POINT step[2]) {
        const double dx = double(step[1].x) - step[0].x, dy = double(step[1].y) - step[0].y;
        return dx * (double(point.x) - step[0].x) + dy * (double(point.y) - step[0].y) <= 0;
    };
    // A closed outline has no ends: the point goes into the nearest segment.
    const FOPSimplePolygon* p = m_outline.GetObject(best.nPolygon);
    const EndPieces& e = ends[static_cast<std::size_t>(best.nPolygon)];
    const BOOL bOpen = !IsClosedKind(m_nPathKind);
    BOOL bBefore = bOpen && best.bFirstSegment && beyond(e.first);
    BOOL bAfterEnd = bOpen && best.bLastSegment && beyond(e.last);
    // Both can hold only when one segment is the whole polygon, such as a curve that bends back
    // over its ends. The nearer end wins, the start on a tie.
    if (bBefore && bAfterEnd) {
        const POINT& f = p->GetPoint(0);
        const POINT& l = p->GetPoint(p->GetPointCount() - 1);
        if (FODistance(f.x, f.y, point.x, point.y) <= FODistance(l.x, l.y, point.x, point.y))
            bAfterEnd = FALSE;
        else
            bBefore = FALSE;
    }
    // Turns a stored index into an anchor index, the numbering InsertPathPointAt expects: point 3
    // of A, C1, C2, B becomes anchor 1.
    auto anchorOf = [&](LONG nPolygon, LONG nPoint) {
        int n = 0;
        for (LONG i = 0; i <= nPolygon; ++i) {
            const FOPSimplePolygon* q = m_outline.GetObject(i);
            const LONG nStop = i == nPolygon ? nPoint : q->GetPointCount();
            for (LONG j = 0; j < nStop; ++j)
                n += q->IsControlPoint(j) ? 0 : 1;
        }
        return n;
    };
    int nResult = 0;
    if (bBefore) {
        nResult = InsertPathPointAt(anchorOf(best.nPolygon, 0), point, FALSE, FALSE, bUseExisting);
        if (pbAfter)
            *pbAfter = FALSE;
    } else if (bAfterEnd) {
        nResult = InsertPathPointAt(anchorOf(best.nPolygon, p->GetPointCount() - 1), point, TRUE, FALSE, bUseExisting);
        if (pbAfter)
            *pbAfter = TRUE;
    } else {
        // Here *pbAfter only reports whether the point is nearer to the start of the segment than
        // to its end. The insertion goes after the start anchor either way.
        if (pbAfter)
            *pbAfter = FODistance(best.a.x, best.a.y, point.x, point.y) < FODistance(best.b.x, best.b.y, point.x, point.y);
        nResult = InsertPathPointAt(anchorOf(best.nPolygon, best.nStart), point, TRUE, FALSE, bUseExisting);
    }
    UpdatePathKind();
    return nResult;
}

// nAnchor counts anchors across all polygons. The result is the anchor index of the inserted
// point, the anchor count from before the call for a new polygon, or kNoIndex if nAnchor is not
// found.
int CFOPathShape::InsertPathPointAt(int nAnchor, const CPoint& point, BOOL bAfter, BOOL bNewPolygon, BOOL bUseExisting)
{
    RefreshOutlineFromPoints();
    const int n = GetPathPointCount();
    if (bNewPolygon) {
        // A new polygon starts as three coincident points, the least number RemovePathPoint
        // accepts for a closed one. An outline of more than one polygon is then switched to a
        // closed kind.
        const POINT pts[3] = {point, point, point};
        m_outline.Insert(FOPSimplePolygon(pts, nullptr, 3, FALSE));
        if (m_outline.GetCount() > 1)
            SwitchClosedKind(TRUE);
        UpdatePathKind();
        RebuildPointsFromPolygon();
        return n;
    }
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nAnchor < n ? nAnchor : n, nPolygon, nPoint, FALSE))
        return kNoIndex;
    FOPSimplePolygon* p = m_outline.GetObjectForWrite(nPolygon);
    POINT pt = point;
    // The new point takes the position of the anchor itself, so the two coincide until one is
    // moved.
    if (bUseExisting && p->GetPointCount() > 0)
        pt = p->GetPoint(nPoint);
    LONG nPos = nPoint;
    int nResult = nAnchor;
    if (bAfter) {
        ++nPos;
        // Skips both controls of a curve that starts at the anchor, so that nPos is the index of
        // its end anchor: inserting after A in A, C1, C2, B gives nPos = 3. Stopping earlier would
        // put an anchor between an anchor and its control.
        if (PathEditIsControl(*p, nPos))
            nPos += 2;
        nResult = nAnchor + 1;
    }
    if (nPos >= 3 && PathEditIsControl(*p, nPos - 1)) {
        // Inside the curve A, C1, C2, B: A, C1, P + e, P, P + d, C2, B.
        const POINT a = p->GetPoint(nPos - 3), b = p->GetPoint(nPos);
        // The new controls lie a third of the way from the point to each end anchor. With A (0,
        // 0), B (60, 0) and P (30, 30), d is (10, -10) and e is (-10, -10), so the controls become
        // (40, 20) and (20, 20).
        const POINT d{(b.x - pt.x) / 3, (b.y - pt.y) / 3}, e{(a.x - pt.x) / 3, (a.y - pt.y) / 3};
        // The three are inserted at the same position in reverse order, each pushing the earlier
        // ones on. They end up at nPos - 1, nPos and nPos + 1, the indices SymmetricJoint is
        // given.
        p->Insert(nPos - 1, POINT{pt.x + d.x, pt.y + d.y}, FOP_POINT_CONTROL);
        p->Insert(nPos - 1, pt, FOP_POINT_JOINT);
        p->Insert(nPos - 1, POINT{pt.x + e.x, pt.y + e.y}, FOP_POINT_CONTROL);
        p->SymmetricJoint(nPos, nPos - 1, nPos + 1);
    } else {
        p->Insert(nPos, pt, FOP_POINT_NORMAL);
    }
    UpdatePathKind();
    RebuildPointsFromPolygon();
    return nResult;
}

// nIndex counts control points. The result tells whether the outline still has a polygon, not
// whether a point was removed.
int CFOPathShape::RemovePathPoint(int nIndex)
{
    RefreshOutlineFromPoints();
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE)) {
        UpdatePathKind();
        return m_outline.GetCount() > 0;
    }
    const BOOL bClosed = IsClosedKind(m_nPathKind);
    FOPSimplePolygon* p = m_outline.GetObjectForWrite(nPolygon);
    const LONG c = p->GetPointCount();
    // The closing point of a closed polygon is its point 0: the same anchor goes.
    const LONG i = bClosed && c > 1 && nPoint == c - 1 ? 0 : nPoint;
    if (c > 1) {
        const BOOL bLast = i == c - 1;
        // For point 0 of a closed polygon the segment before it is the one that runs into the
        // closing point, so its control is at c - 2.
        const BOOL bCurveBefore = i > 0 ? PathEditIsControl(*p, i - 1) : (bClosed && PathEditIsControl(*p, c - 2));
        const BOOL bCurveAfter = !bLast && PathEditIsControl(*p, i + 1);
        // Two curves become one that keeps the outer controls: A, C1, C2, P, C3, C4, B turns into
        // A, C1, C4, B.
        if (bCurveBefore && bCurveAfter) {
            if (i == 0) {
                // For point 0 the merged curve runs across the seam. The second control of the
                // first curve is saved into the last control slot before the front is removed; the
                // old second anchor then becomes point 0.
                p->GetPointForWrite(c - 2) = p->GetPoint(2);
                p->RemovePoints(0, 3);
            } else {
                p->RemovePoints(i - 1, 3);
            }
        } else if (!bCurveBefore && !bCurveAfter) {
            p->RemovePoints(i, 1);
        } else if (!bClosed && i == 0 && bCurveAfter) {
            p->RemovePoints(0, 3);
        } else if (bCurveBefore) {
            if (i == 0) {
                // The back is removed before the front, because taking point 0 first would shift
                // the indices at the end.
                p->RemovePoints(c - 3, 2);
                p->RemovePoints(0, 1);
            } else {
                // The curve before goes with its end anchor, so the previous anchor is joined to
                // the next one by a line, or becomes the last point of an open polygon.
                p->RemovePoints(i - 2, 3);
            }
        } else {
            p->RemovePoints(i, 3);
        }
        // The removal may have changed point 0, so the closing point takes over its position and
        // flag again.
        const LONG nLeft = p->GetPointCount();
        if (bClosed && nLeft > 0) {
            p->GetPointForWrite(nLeft - 1) = p->GetPoint(0);
            p->SetFlag(nLeft - 1, p->GetFlag(0));
        }
    }
    const LONG nLeft = p->GetPointCount();
    // What is left is too short to hold an outline: a closed polygon needs two points and the
    // closing one, an open one two points. A polygon that had a single point goes here as well.
    if (nLeft < (bClosed ? 3 : 2))
        m_outline.Remove(nPolygon);
    UpdatePathKind();
    RebuildPointsFromPolygon();
    return m_outline.GetCount() > 0;
}

void CFOPathShape::SetPointType(int nPolygon, int nPoint, int nType)
{
    RefreshOutlineFromPoints();
    if (!EditPointType(nPolygon, nPoint, nType))
        return;
    RebuildPointsFromPolygon();
}

// Works on the outline alone, without refreshing it or rebuilding the point list, so that
// ConvertAllSegments can call it in a loop. Types other than 0, 1 and 3 are refused, and the type
// is stored directly as the point flag.
BOOL CFOPathShape::EditPointType(int nPolygon, int nPoint, int nType)
{
    if (nType != 0 && nType != 1 && nType != 3)
        return FALSE;
    FOPSimplePolygon* p = nPolygon >= 0 && nPolygon < m_outline.GetCount() ? m_outline.GetObjectForWrite(nPolygon) : nullptr;
    if (!p || nPoint < 0 || nPoint >= p->GetPointCount())
        return FALSE;
    const BOOL bClosed = IsClosedKind(m_nPathKind);
    const LONG n = p->GetPointCount();
    LONG j = nPoint;
    if (bClosed && j == n - 1)
        j = 0;
    // Point 0 of a closed polygon and its closing point are one anchor.
    const BOOL bWithClosing = bClosed && j == 0 && n > 1;
    p->SetFlag(j, static_cast<BYTE>(nType));
    if (bWithClosing)
        p->SetFlag(n - 1, static_cast<BYTE>(nType));
    // Type 0 only changes the flag; the control points beside the anchor stay where they are.
    if (nType == 0)
        return TRUE;
    const LONG nPrev = PathEditBefore(*p, j, bClosed);
    const LONG nNext = j + 1 < n ? j + 1 : -1;
    // An end of an open polygon has only one neighbour, so there is no direction to align with.
    // The flag is still set, hence TRUE.
    if (nPrev < 0 || nNext < 0)
        return TRUE;
    const BOOL bPrev = PathEditIsControl(*p, nPrev), bNext = PathEditIsControl(*p, nNext);
    if (bPrev && bNext)
        p->SymmetricJoint(j, nPrev, nNext);
    else if (bPrev || bNext)
        p->SmoothJoint(j, nPrev, nNext);
    // The joint calls were given index 0 only, so the closing copy is matched with it once more.
    if (bWithClosing) {
        p->SetFlag(0, static_cast<BYTE>(nType));
        p->SetFlag(n - 1, static_cast<BYTE>(nType));
        p->GetPointForWrite(n - 1) = p->GetPoint(0);
    }
    return TRUE;
}

// The kind rules and the point list are only updated if the segment really changed.
void CFOPathShape::SetSegmentKind(int nPolygon, int nPoint, int nKind, BOOL bKeepJoints)
{
    RefreshOutlineFromPoints();
    if (!EditSegmentKind(nPolygon, nPoint, nKind, bKeepJoints))
        return;
    UpdatePathKind();
    RebuildPointsFromPolygon();
}

// nKind 1 asks for a line, 2 for a curve and 0 for the other of the two. FALSE means invalid
// indices or a segment that already has the kind. nPoint has to be the anchor where the segment
// starts; a control point is not refused.
BOOL CFOPathShape::EditSegmentKind(int nPolygon, int nPoint, int nKind, BOOL bKeepJoints)
{
    FOPSimplePolygon* p = nPolygon >= 0 && nPolygon < m_outline.GetCount() ? m_outline.GetObjectForWrite(nPolygon) : nullptr;
    if (!p || p->GetPointCount() == 0 || nPoint < 0 || nPoint >= p->GetPointCount() - 1)
        return FALSE;
    const LONG s = nPoint;
    LONG nEndPoint = s + 1;
    if (PathEditIsControl(*p, s + 1)) {
        if (nKind != 0 && nKind != 1)
            return FALSE;
        p->RemovePoints(s + 1, 2);
    } else {
        if (nKind != 0 && nKind != 2)
            return FALSE;
        const POINT a = p->GetPoint(s), b = p->GetPoint(s + 1);
        // The controls lie on the line itself, so the new curve has the shape of the old line:
        // from (0, 0) to (30, 0) they are (10, 0) and (20, 0). The farther one goes in first,
        // because the second insert at the same position pushes it on.
        p->Insert(s + 1, PathEditThird(a, b, 2), FOP_POINT_CONTROL);
        p->Insert(s + 1, PathEditThird(a, b, 1), FOP_POINT_CONTROL);
        // The two new controls move the end anchor from s + 1 to s + 3, and the joint there is
        // aligned below.
        nEndPoint = s + 3;
    }
    // ConvertAllSegments passes TRUE and aligns the joints itself once all segments have their
    // final kind.
    if (bKeepJoints)
        return TRUE;
    const BOOL bClosed = IsClosedKind(m_nPathKind);
    PathEditResmooth(*p, s, bClosed);
    PathEditResmooth(*p, nEndPoint, bClosed);
    return TRUE;
}

// nMode 1 turns curves into lines, 2 turns lines into curves and 0 swaps every segment to the
// other kind.
void CFOPathShape::ConvertAllSegments(int nMode)
{
    RefreshOutlineFromPoints();
    const BOOL bClosed = IsClosedKind(m_nPathKind);
    BOOL bAnyChanged = FALSE;
    for (LONG i = m_outline.GetCount() - 1; i >= 0; --i) {
        std::vector<LONG> starts;
        {
            const FOPSimplePolygon* p = m_outline.GetObject(i);
            for (LONG j = 0; j + 1 < p->GetPointCount(); ++j)
                if (!p->IsControlPoint(j))
                    starts.push_back(j);
        }
        BOOL bChanged = FALSE;
        // Goes from the last start to the first, since an edit shifts only the indices behind it.
        // In a line A, B, C, converting the segment at 0 first would move B from 1 to 3 and make
        // the stored start 1 point to a control.
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            const int nKind = GetSegmentKind(static_cast<int>(i), static_cast<int>(*it));
            const BOOL bMatches = nMode == 0 || (nMode == 1 && nKind == 2) || (nMode == 2 && nKind == 1);
            if (!bMatches)
                continue;
            EditSegmentKind(static_cast<int>(i), static_cast<int>(*it), nMode, TRUE);
            bChanged = TRUE;
        }
        if (!bChanged)
            continue;
        bAnyChanged = TRUE;
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        const LONG n = p->GetPointCount();
        // Joints are aligned in a second pass, because the right alignment depends on the kinds of
        // both segments beside them. It starts at n - 2 since the closing point is handled
        // together with point 0.
        for (LONG j = n - 2; j >= 0; --j) {
            p = m_outline.GetObject(i);
            if (!p->IsCurveJoint(j))
                continue;
            const LONG nPrev = PathEditBefore(*p, j, bClosed);
            const BOOL bBeside = PathEditIsControl(*p, nPrev) || PathEditIsControl(*p, j + 1);
            if (j == 0 && bClosed && !bBeside && !PathEditIsControl(*p, n - 2))
                continue;
            if (!bBeside && !(j == 0 && bClosed))
                continue;
            const int nType = p->GetFlag(j);
            // EditPointType gets the saved type back, so the flag ends up as it was and the effect
            // is the alignment of the controls.
            m_outline.GetObjectForWrite(i)->SetFlag(j, FOP_POINT_NORMAL);
            EditPointType(static_cast<int>(i), static_cast<int>(j), nType);
        }
    }
    if (!bAnyChanged)
        return;
    UpdatePathKind();
    RebuildPointsFromPolygon();
}

// On an open path the part behind the point is returned as a new shape, which passes to the
// caller. A closed path is only opened at the point, so it gives nullptr just as a failure does.
// *pnOut is written in the closed case alone.
CFODrawShape* CFOPathShape::SplitPathAt(int nIndex, int* pnOut)
{
    RefreshOutlineFromPoints();
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE) || nPolygon != 0 ||
        m_outline.GetObject(0)->GetPointCount() <= 1) {
        UpdatePathKind();
        return nullptr;
    }
    const FOPSimplePolygon source(*m_outline.GetObject(0));
    const LONG c = source.GetPointCount();
    if (IsClosedKind(m_nPathKind)) {
        // Rotated to start at the point; the path becomes open there.
        const LONG nRing = c - 1;
        const LONG nStart = nPoint % nRing;
        FOPSimplePolygon rotated;
        for (LONG k = 0; k < nRing; ++k) {
            const LONG j = (nStart + k) % nRing;
            rotated.Insert(k, source.GetPoint(j), source.GetFlag(j));
        }
        rotated.Insert(nRing, rotated.GetPoint(0), rotated.GetFlag(0));
        // Reports the anchor index at which the old point 0 now stands: in a square opened at
        // point 2, points 2 and 3 come before it, so the value is 2.
        if (pnOut) {
            int nAnchor = 0;
            for (LONG k = 0; k < nRing; ++k) {
                const LONG j = (nStart + k) % nRing;
                if (j == 0)
                    break;
                nAnchor += source.IsControlPoint(j) ? 0 : 1;
            }
            *pnOut = nAnchor;
        }
        m_outline.Replace(rotated, 0);
        SwitchClosedKind(FALSE);
        RebuildPointsFromPolygon();
        return nullptr;
    }
    // Only a one-polygon open path splits in two: the tail of a longer outline would take the
    // other polygons along while this shape keeps them too.
    if (m_outline.GetCount() != 1 || c <= 2 || nPoint <= 0 || nPoint >= c - 1) {
        UpdatePathKind();
        return nullptr;
    }
    // The new shape is created before this one is cut, so a failed allocation leaves the path
    // whole.
    auto* pNew = new (std::nothrow) CFOPathShape;
    if (!pNew)
        return nullptr;
    FOPSimplePolygon tail(source);
    // The split point stays in both halves. With 5 points and nPoint 2 the tail keeps 2, 3, 4 and
    // the head 0, 1, 2.
    tail.RemovePoints(0, nPoint);
    FOPSimpleCompositePolygon tailOutline(m_outline);
    tailOutline.Replace(tail, 0);
    pNew->SetKindAndPolygon(4, tailOutline);
    pNew->RebuildPointsFromPolygon();
    // The new shape gives up its own properties before it gets those of this one, so that the two
    // sets do not mix.
    pNew->ReleaseAllProperties();
    for (int i = 0, n = GetPropertyCount(); i < n; ++i)
        if (CFOBaseProperties* pProperty = GetPropertyAt(i))
            pNew->AddProperty(pProperty);
    // The adjustments from here on test the values the properties brought in, so they must follow
    // them. They give the tail a background other than 0, a visible pen of at least width 1 and no
    // rotation protection.
    if (pNew->GetBkColor() == 0) {
        pNew->ReleaseBrushObject();
        pNew->SetBkColor(0xFFFFFF);
    }
    if (pNew->GetPropNullPen())
        pNew->SetNullPen(FALSE);
    if (pNew->GetLineWidth() == 0) {
        pNew->DeleteTrackPen();
        pNew->SetLineWidth(1);
    }
    if (pNew->GetPropRotateProtect())
        pNew->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    // The arrow types are read from the properties and passed through the setters; 0 is passed on
    // where GetPropInt leaves a variable alone.
    int nStart = 0, nEnd = 0;
    pNew->GetPropInt(nStart, P_ID_STARTARROW);
    pNew->GetPropInt(nEnd, P_ID_ENDARROW);
    pNew->SetStartArrowType(nStart);
    pNew->SetEndArrowType(nEnd);
    pNew->UpdateCursor();
    pNew->SetShapeType(kTypeId);

    FOPSimplePolygon head(source);
    head.RemovePoints(nPoint + 1, c - nPoint - 1);
    m_outline.Replace(head, 0);
    UpdatePathKind();
    RebuildPointsFromPolygon();
    return pNew;
}

// A shear moves points but neither adds nor removes any, so the kind rules are not run. The result
// is always 1.
int CFOPathShape::ShearPolygon(const CPoint& ptOrigin, double dFactor, BOOL bVertical)
{
    RefreshOutlineFromPoints();
    FOShearCompositePolygon(m_outline, ptOrigin, dFactor, bVertical != FALSE);
    RebuildPointsFromPolygon();
    return 1;
}

// nDistance has two uses. When closing it is the largest gap that is bridged by moving the last
// point; when opening it is how far the last point is drawn back.
void CFOPathShape::SetClosed(BOOL bClose, int nDistance)
{
    if (m_outline.GetCount() == 0)
        return;
    RefreshOutlineFromPoints();
    BOOL bChanged = FALSE;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        // Polygons of two points or fewer are passed over; if there are no others, the kind of the
        // path does not change either.
        if (m_outline.GetObject(i)->GetPointCount() <= 2)
            continue;
        FOPSimplePolygon* p = m_outline.GetObjectForWrite(i);
        const LONG n = p->GetPointCount();
        const POINT first = p->GetPoint(0), last = p->GetPoint(n - 1);
        if (bClose) {
            // With nDistance 10 a gap of 12 gets an extra closing point on the first one, while a
            // gap of 8 is closed by moving the last point there.
            if (FORound(FODistance(first.x, first.y, last.x, last.y)) > nDistance)
                p->Insert(n, first, p->GetFlag(0));
            else
                p->GetPointForWrite(n - 1) = first;
            const LONG m = p->GetPointCount();
            p->SetFlag(m - 1, p->GetFlag(0));
            // The neighbours of the seam are point 1 and the point before the closing one. The
            // count was read again above because closing may have added a point.
            if (p->IsCurveJoint(0))
                p->SmoothJoint(0, 1, m - 2);
        } else {
            const POINT before = p->GetPoint(n - 2);
            const double vx = double(before.x) - last.x, vy = double(before.y) - last.y;
            const double len = std::sqrt(vx * vx + vy * vy);
            // Draws the last point back towards the one before it: with the end at (100, 0), the
            // point before at (60, 0) and nDistance 10, f is 10 / 40 and the end moves to (90, 0).
            // If both coincide the vector is zero and the point stays.
            const double f = len > 0 ? nDistance / len : nDistance;
            p->GetPointForWrite(n - 1) = POINT{last.x + FOTruncate(vx * f), last.y + FOTruncate(vy * f)};
        }
        bChanged = TRUE;
    }
    if (!bChanged)
        return;
    SwitchClosedKind(bClose);
    UpdatePathKind();
    RebuildPointsFromPolygon();
}

// The joins: only a single open polygon takes them.
#define FO_PATH_JOIN(call)                                                 \
    if (!IsOpenKind(m_nPathKind) || m_outline.GetCount() != 1)            \
        return FALSE;                                                      \
    RefreshOutlineFromPoints();                                            \
    const BOOL bJoined = m_outline.GetObjectForWrite(0)->call;             \
    if (bJoined) {                                                         \
        UpdatePathKind();                                                  \
        RebuildPointsFromPolygon();                                        \
    }                                                                      \
    return bJoined;

// The macro is the entire body, its return statements included. The kind rules and the rebuild run
// only when the polygon reports a successful join.
BOOL CFOPathShape::AppendPointsToOpenPath(const POINT* pPoints, int nCount) { FO_PATH_JOIN(AppendPoints(pPoints, nCount)) }

// A pure test under the same conditions as the joins; it neither refreshes nor changes the
// outline.
BOOL CFOPathShape::OpenPathConnects(const POINT& a, const POINT& b)
{
    if (!IsOpenKind(m_nPathKind) || m_outline.GetCount() != 1)
        return FALSE;
    return m_outline.GetObject(0)->ConnectsPoints(a, b);
}

BOOL CFOPathShape::MergePolygonIntoOpenPath(const FOPSimplePolygon& polygon) { FO_PATH_JOIN(Merge(polygon)) }

BOOL CFOPathShape::MergePointListIntoOpenPath(const std::vector<POINT>& points) { FO_PATH_JOIN(MergePointList(points)) }

BOOL CFOPathShape::AppendPointListToOpenPath(const std::vector<POINT>& points) { FO_PATH_JOIN(AppendPointList(points)) }

BOOL CFOPathShape::AddRoundedSegmentToOpenPath(const POINT& a, const POINT& b, int nRadius)
{
    // A radius of 0 selects the default of 20.
    FO_PATH_JOIN(AddRoundedSegment(a, b, nRadius == 0 ? 20 : nRadius))
}

#undef FO_PATH_JOIN

// Turns an index into the flattened outline into a stored point index with controls counted. r is
// the running flat count: a polygon starts with 1, a line adds 1 and a curve 10. For A, C1, C2, B
// flat indices up to 4 give C1, up to 7 give C2 and up to 11 give B. An index past the end gives
// 0.
int CFOPathShape::FlatIndexToPathPoint(int nFlat)
{
    RefreshOutlineFromPoints();
    int r = 0, nBefore = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        const LONG n = p->GetPointCount();
        // A polygon without a segment still advances the flat count by one, but nBefore by its
        // real number of points.
        if (n <= 1) {
            r += 1;
            nBefore += static_cast<int>(n);
            continue;
        }
        r += 1;
        for (LONG j = 0; j + 1 < n;) {
            if (p->IsControlPoint(j + 1) && j + 3 < n) {
                if (r + 3 >= nFlat)
                    return nBefore + static_cast<int>(j + 1);
                if (r + 6 >= nFlat)
                    return nBefore + static_cast<int>(j + 2);
                if (r + 10 >= nFlat)
                    return nBefore + static_cast<int>(j + 3);
                r += 10;
                j += 3;
            } else {
                r += 1;
                if (r >= nFlat)
                    return nBefore + static_cast<int>(j + 1);
                j += 1;
            }
        }
        nBefore += static_cast<int>(n);
    }
    return 0;
}

// ---- Smooth editing of moved anchors

BOOL CFOPathShape::GetPropSmoothEdit()
{
    // TRUE stands where GetPropBool leaves the variable alone, matching the default that
    // InitCustomValues registers.
    BOOL bSmooth = TRUE;
    GetPropBool(bSmooth, P_ID_PATHSHAPE_SMOOTHEDIT);
    return bSmooth;
}

void CFOPathShape::SetPropSmoothEdit(BOOL bSmooth) { SetPropBool(P_ID_PATHSHAPE_SMOOTHEDIT, bSmooth); }

void CFOPathShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue value;
    value.SetBool(TRUE);
    m_customValues.push_back(FOPCustomValue{P_ID_PATHSHAPE_SMOOTHEDIT, value});
}

// The index is resolved in m_outline but the points are written to polygons, so that argument must
// have the same structure: MoveVertex passes the outline itself, TrackVertex a copy.
void CFOPathShape::SmoothMoveInto(FOPSimpleCompositePolygon& polygons, int nIndex, const POINT& ptTarget) const
{
    int nPolygon = 0, nPoint = 0;
    if (!GlobalToPolygonIndex(nIndex, nPolygon, nPoint, TRUE))
        return;
    FOPSimplePolygon* p = polygons.GetObjectForWrite(nPolygon);
    const BOOL bClosed = IsClosedKind(m_nPathKind);
    const LONG n = p->GetPointCount();
    // A move of the closing point is carried out on point 0, and the closing point is copied from
    // it at the end.
    LONG i = nPoint;
    if (bClosed && n > 1 && i == n - 1)
        i = 0;
    const LONG nPrev = PathEditBefore(*p, i, bClosed);
    const LONG nPrev2 = nPrev >= 0 ? PathEditBefore(*p, nPrev, bClosed) : -1;
    const LONG nNext = PathEditAfter(*p, i, bClosed);
    const LONG nNext2 = nNext >= 0 ? PathEditAfter(*p, nNext, bClosed) : -1;
    const BOOL bPrevControl = nPrev >= 0 && nPrev2 >= 0 && p->IsControlPoint(nPrev);
    const BOOL bNextControl = nNext >= 0 && nNext2 >= 0 && p->IsControlPoint(nNext);
    // The offset is taken before the anchor is overwritten, because the controls beside it need
    // the same shift.
    const POINT o{ptTarget.x - p->GetPoint(i).x, ptTarget.y - p->GetPoint(i).y};
    p->GetPointForWrite(i) = ptTarget;
    // Control points beside the anchor move with it.
    for (const LONG k : {bPrevControl ? nPrev : -1, bNextControl ? nNext : -1})
        if (k >= 0) {
            POINT& pt = p->GetPointForWrite(k);
            pt.x = FOAddClamped(pt.x, o.x);
            pt.y = FOAddClamped(pt.y, o.y);
        }
    // With controls on both sides all three points shifted equally and the joint is still aligned.
    // Only where a line meets a curve has the direction changed, so that control is aligned again.
    if (p->IsCurveJoint(i)) {
        if (bPrevControl && nNext >= 0 && !p->IsControlPoint(nNext))
            p->SmoothJoint(i, nNext, nPrev);
        else if (nPrev >= 0 && !p->IsControlPoint(nPrev) && bNextControl)
            p->SmoothJoint(i, nPrev, nNext);
    }
    // The neighbouring anchor did not move, but the line to it turned, so the control on its far
    // side must follow. This also applies when the moved point is itself a control: the one
    // opposite, across the joint, swings with it.
    if (nPrev >= 0 && !p->IsControlPoint(nPrev) && p->IsCurveJoint(nPrev) && PathEditIsControl(*p, nPrev2))
        p->SmoothJoint(nPrev, i, nPrev2);
    if (nNext >= 0 && !bNextControl && !p->IsControlPoint(nNext) && p->IsCurveJoint(nNext) &&
        PathEditIsControl(*p, nNext2))
        p->SmoothJoint(nNext, i, nNext2);
    if (bClosed && n > 1)
        p->GetPointForWrite(n - 1) = p->GetPoint(0);
}

// nIndex counts control points. With smooth editing switched off the base class moves the single
// point; an index out of range gives 0.
int CFOPathShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (!GetPropSmoothEdit())
        return CFODrawPortsShape::MoveVertex(nIndex, dx, dy);
    if (nIndex < 0 || nIndex >= GetPointCount())
        return 0;
    // The old rectangle has to be read before the points change, since OnRectChanged gets both.
    const CRect rcOld = GetBoundRect();
    RefreshOutlineFromPoints();
    CPoint ptTarget = MapPoint(GetBasePoints()[nIndex]);
    ptTarget.Offset(dx, dy);
    SmoothMoveInto(m_outline, nIndex, ptTarget);
    // The move adds no points, so the outline can be written back in order over the existing
    // array; k keeps the copy within its size.
    POINT* pPoints = GetPointArray();
    int k = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount() && k < GetPointCount(); ++j)
            pPoints[k++] = p->GetPoint(j);
    }
    BakeMatrix();
    // The bounds are updated after the points are in place, so that GetBoundRect below gives the
    // new rectangle.
    UpdateBounds();
    OnRectChanged(rcOld, GetBoundRect());
    return 1;
}

BOOL CFOPathShape::TrackVertex(int nIndex, int dx, int dy)
{
    // Recorded before any check, so it also holds when smooth editing is off or the index is out
    // of range.
    m_nTrackedVertex = nIndex;
    if (!GetPropSmoothEdit())
        return CFODrawPortsShape::TrackVertex(nIndex, dx, dy);
    if (nIndex < 0 || nIndex >= GetTrackPointCount() || nIndex >= GetPointCount())
        return FALSE;
    RefreshOutlineFromPoints();
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = GetBasePoints()[nIndex];
    m_scratchMatrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    // The drag is worked out on a copy, so m_outline keeps the unmoved points and each call starts
    // from them rather than from the previous drag position.
    FOPSimpleCompositePolygon tracked(m_outline);
    SmoothMoveInto(tracked, nIndex, pt);
    std::vector<POINT> points;
    for (LONG i = 0; i < tracked.GetCount(); ++i) {
        const FOPSimplePolygon* p = tracked.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount(); ++j)
            points.push_back(p->GetPoint(j));
    }
    // The whole outline goes into the track points, not just the dragged one, because neighbouring
    // controls may have moved too.
    SetTrackPointCount(static_cast<int>(points.size()));
    SetTrackPoints(points.data(), static_cast<int>(points.size()));
    return TRUE;
}
