/*
 * Keeps a right-angled link in shape while its segments are dragged across their own direction.
 * Base points hold the geometry before the shape's matrix, m_points the page positions after it,
 * and the tracking points a drag in progress. A drag previews through TrackSegment and commits
 * through MoveSegment. Rerouting, vertex moves and, unless a class opts out, segment moves end in
 * TidyPath, which reads m_points and writes a changed path back through ReplacePath. Code that
 * changes base points must therefore refresh m_points before tidying.
 */
#include "links/foturncornerlinkshape.h"

#include "archive.h"
#include "geom/fogeom.h"
#include "geometry/fomatrix.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/foshapehandle.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CFOTurnCornerLinkShape, CFOUpRightLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFORoundTurnCornerLinkShape, CFOTurnCornerLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateTurnCornerLinkShape() { return new CFOTurnCornerLinkShape; }
CFODrawShape* CreateRoundTurnCornerLinkShape() { return new CFORoundTurnCornerLinkShape; }

bool TcSame(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// A zero-length step counts as orthogonal, and so does a path of fewer than two points.
bool TcOrthogonal(const std::vector<POINT>& pts)
{
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        if (pts[i].x != pts[i + 1].x && pts[i].y != pts[i + 1].y)
            return false;
    return true;
}

// With more than three points: a doubled first pair and a doubled last pair lose one point.
bool TcEndCleanup(std::vector<POINT>& pts)
{
    if (pts.size() <= 3)
        return false;
    bool bRemoved = false;
    if (TcSame(pts[1], pts[0])) {
        pts.erase(pts.begin() + 1);
        bRemoved = true;
    }
    // Both ends may lose a point in one call: A, A, B, B comes out as A, B.
    if (pts.size() >= 2 && TcSame(pts[pts.size() - 1], pts[pts.size() - 2])) {
        pts.pop_back();
        bRemoved = true;
    }
    return bRemoved;
}

}  // namespace

void FORegisterTurnCornerLinkShapes()
{
    FORegisterShapeCreator(CFOTurnCornerLinkShape::kTypeId, &CreateTurnCornerLinkShape);
    FORegisterShapeCreator(CFORoundTurnCornerLinkShape::kTypeId, &CreateRoundTurnCornerLinkShape);
}

CFOTurnCornerLinkShape::CFOTurnCornerLinkShape()
{
    SetShapeType(kTypeId);
    DeleteTrackPen();
    FOPPropertyValue v;
    v.SetInt(1);
    SetPropValue(P_ID_LINE_WIDTH, v);
}

// The up-right base is default-constructed and then assigned, so the line width of 1 set by the
// default constructor is not applied here.
CFOTurnCornerLinkShape::CFOTurnCornerLinkShape(const CFOTurnCornerLinkShape& other) : CFOUpRightLinkShape()
{
    SetShapeType(kTypeId);
    CFOUpRightLinkShape::operator=(other);
}

CFODrawShape* CFOTurnCornerLinkShape::Copy() const { return new CFOTurnCornerLinkShape(*this); }

void CFOTurnCornerLinkShape::AddSegmentHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i + 1 < m_nPointCount; ++i) {
        const POINT& a = m_points[static_cast<std::size_t>(i)];
        const POINT& b = m_points[static_cast<std::size_t>(i) + 1];
        pList->AddHandle(new CFOShapeHandle(CPoint(FORound((a.x + b.x) * 0.5), FORound((a.y + b.y) * 0.5)), 9));
    }
}

// The offsets count from the start of the drag. TRUE says that there are tracking points, even
// when the clamped index is 0 and nothing moves.
BOOL CFOTurnCornerLinkShape::TrackSegment(int nIndex, int dx, int dy)
{
    const int t = m_nTrackPointCount;
    if (t <= 0)
        return FALSE;
    nIndex = std::clamp(nIndex, 0, t - 1);
    // TrackSegmentPoints may clear auto route as well, so the state is saved before either
    // clearing and put back after the move.
    const int nSaved = GetAutoLayoutState();
    if (nIndex != 0 && nIndex != t - 1)
        SetAutoLayoutState(0);
    TrackSegmentPoints(nIndex, dx, dy);
    SetAutoLayoutState(nSaved);
    return TRUE;
}

BOOL CFOTurnCornerLinkShape::TrackSegmentPoints(int nIndex, int dx, int dy)
{
    const int t = m_nTrackPointCount;
    if (nIndex != 0 && nIndex < t - 2)
        SetAutoLayoutState(0);
    // Index 0 names no segment: there is no point before it.
    if (nIndex <= 0 || nIndex >= t || nIndex >= m_nPointCount)
        return FALSE;
    // The move starts from the base points and not from the tracking points, so repeated calls
    // with a growing offset do not add up.
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT a = m_basePoints[static_cast<std::size_t>(nIndex) - 1];
    POINT b = m_basePoints[static_cast<std::size_t>(nIndex)];
    m_scratchMatrix.TransformPoint(a);
    m_scratchMatrix.TransformPoint(b);
    // A vertical segment takes dx alone, any other dy alone: (10,0)-(10,50) moved by (5,7) becomes
    // (15,0)-(15,50). A zero-length segment counts as vertical. The adjoining segments share these
    // points and stretch with them.
    const bool bVertical = a.x == b.x;
    m_trackPoints[static_cast<std::size_t>(nIndex) - 1] = bVertical ? POINT{a.x + dx, a.y} : POINT{a.x, a.y + dy};
    m_trackPoints[static_cast<std::size_t>(nIndex)] = bVertical ? POINT{b.x + dx, b.y} : POINT{b.x, b.y + dy};
    return TRUE;
}

BOOL CFOTurnCornerLinkShape::MoveSegmentPoints(int nIndex, int dx, int dy)
{
    if (nIndex <= 0 || nIndex >= m_nPointCount)
        return FALSE;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    POINT a = m_basePoints[static_cast<std::size_t>(nIndex) - 1];
    POINT b = m_basePoints[static_cast<std::size_t>(nIndex)];
    matrix.TransformPoint(a);
    matrix.TransformPoint(b);
    const bool bVertical = a.x == b.x;
    const POINT na = bVertical ? POINT{a.x + dx, a.y} : POINT{a.x, a.y + dy};
    const POINT nb = bVertical ? POINT{b.x + dx, b.y} : POINT{b.x, b.y + dy};
    // Both new positions are worked out before the first SetPoint, so the second does not depend
    // on what the first changes.
    SetPoint(nIndex - 1, CPoint(na));
    SetPoint(nIndex, CPoint(nb));
    return TRUE;
}

BOOL CFOTurnCornerLinkShape::MoveSegment(int nIndex, int dx, int dy)
{
    if (nIndex <= 0 || nIndex >= m_nPointCount)
        return FALSE;
    MoveSegmentPoints(nIndex, dx, dy);
    // TidyPath compares page positions, so these are refreshed first. The bounds come last because
    // tidying can drop or add points.
    ApplyMatrixToPoints();
    if (TidiesAfterSegmentMove())
        TidyPath();
    UpdateBounds();
    OnRectChanged();
    return TRUE;
}

// The index names the segment's first point, whereas the move methods take its last. A diagonal
// counts as horizontal; a zero-length segment and the last point of the path give FALSE.
BOOL CFOTurnCornerLinkShape::IsHorizontalSegment(int nIndex)
{
    if (nIndex < 0 || nIndex + 1 >= m_nPointCount)
        return FALSE;
    return m_points[static_cast<std::size_t>(nIndex)].x != m_points[static_cast<std::size_t>(nIndex) + 1].x;
}

// Tests point h - 3 first and then h + 1, and the first one near enough wins. The result is the
// pointer minus that point: with a tolerance of 4, a pointer at y 103 near a bend at y 100 gives
// (0,3). An exact hit also gives (0,0) but still ends the search.
void CFOTurnCornerLinkShape::DragSegment(CPoint& ptResult, const CPoint& point, int h)
{
    ptResult = CPoint(0, 0);
    const int n = m_nPointCount;
    if (n < 1)
        return;
    const int nTol = GetHandleSize() / 2;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    const auto at = [&](int i) {
        POINT p = m_basePoints[static_cast<std::size_t>(i)];
        matrix.TransformPoint(p);
        return p;
    };
    const auto testY = [&](const POINT& q) {
        if (std::abs(q.y - point.y) > nTol)
            return false;
        ptResult = CPoint(0, point.y - q.y);
        return true;
    };
    const auto testX = [&](const POINT& q) {
        if (std::abs(q.x - point.x) > nTol)
            return false;
        ptResult = CPoint(point.x - q.x, 0);
        return true;
    };
    // At the ends of the path both axes are tried, y before x; an inner point is tested across the
    // segment that starts there.
    const auto testBoth = [&](const POINT& q) { return testY(q) || testX(q); };
    if (h - 3 < 0) {
        if (testBoth(at(0)))
            return;
    } else if (h - 3 < n) {
        const POINT a = at(h - 3);
        if (h - 3 == 0 ? testBoth(a) : (IsHorizontalSegment(h - 3) ? testY(a) : testX(a)))
            return;
    }
    if (h + 1 >= 0 && h + 1 <= n - 1) {
        const POINT b = at(h + 1);
        if (h + 1 == n - 1 ? testBoth(b) : (IsHorizontalSegment(h + 1) ? testY(b) : testX(b)))
            return;
    }
    ptResult = CPoint(0, 0);
}

void CFOTurnCornerLinkShape::ReplacePath(const std::vector<POINT>& pts)
{
    // A copy of the matrix, so that the inverse below does not depend on what SetPointCount does
    // to the shape.
    const CFOMatrix matrix = *GetOrCreateMatrix();
    SetPointCount(static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        POINT base = pts[i];
        matrix.InverseTransformPoint(base);
        m_basePoints[i] = base;
    }
    ApplyMatrixToPoints();
}

// Works in stages: a doubled first point, one doubled run further on, diagonals that can be
// squared by moving a point, diagonals that need a new corner, then doubled ends. A path of fewer
// than three points is left as it is.
void CFOTurnCornerLinkShape::TidyPath()
{
    if (m_nPointCount < 3)
        return;
    // A doubled first point.
    if (TcSame(m_points[0], m_points[1])) {
        std::vector<POINT> base(m_basePoints.begin(), m_basePoints.begin() + m_nPointCount);
        base.erase(base.begin() + 1);
        SetPointCount(static_cast<int>(base.size()));
        std::copy(base.begin(), base.end(), m_basePoints.begin());
        ApplyMatrixToPoints();
    }
    int n = m_nPointCount;
    int nDouble = -1;
    bool bDoubled = false, bTripled = false;
    // The last doubled pair found wins, so one call removes a single inner run of equal points.
    for (int i = 1; i <= n - 2; ++i) {
        const auto at = [&](int k) -> POINT { return m_points[static_cast<std::size_t>(k)]; };
        if (TcSame(at(i), at(i - 1))) {
            nDouble = i;
            bDoubled = true;
            if (i >= 3 && TcSame(at(i - 2), at(i)))
                bTripled = true;
        }
        // The bounds on i keep r inside the path and leave the last point unmoved. With p (0,0), q
        // (50,3) and r (50,40), q moves to (50,0).
        if (i >= 2 && i <= n - 3) {
            const POINT p = at(i), q = at(i + 1), r = at(i + 2);
            if (p.x != q.x && p.y != q.y) {
                if (q.x == r.x)
                    SetPoint(i + 1, CPoint(q.x, p.y));
                else if (q.y == r.y)
                    SetPoint(i + 1, CPoint(p.x, q.y));
            }
        }
    }
    bool bDone = false;
    if (bDoubled) {
        // The equal points go altogether, not down to one: (0,0), (40,0), (40,0), (80,0), (80,50)
        // becomes (0,0), (80,0), (80,50).
        const int nDrop = bTripled ? 3 : 2;
        std::vector<POINT> pts;
        for (int i = 0; i < n; ++i)
            if (i > nDouble || i <= nDouble - nDrop)
                pts.push_back(m_points[static_cast<std::size_t>(i)]);
        // Taken before the end cleanup: a path of more than three points gets that cleanup on the
        // next line and needs no second one at the bottom.
        bDone = pts.size() > 3;
        TcEndCleanup(pts);
        ReplacePath(pts);
    }
    n = m_nPointCount;
    std::vector<POINT> cur(m_points.begin(), m_points.begin() + n);
    if (!TcOrthogonal(cur)) {
        std::vector<POINT> pts{cur[0]};
        for (int i = 1; i < n; ++i) {
            const POINT c = cur[static_cast<std::size_t>(i)];
            const POINT l = pts.back();
            // The new corner turns away from the previous step: after (0,0), (0,50) a diagonal to
            // (30,80) gets the corner (30,50). The first step has no step before it to judge by
            // and stays diagonal.
            if (c.x != l.x && c.y != l.y && i >= 2)
                pts.push_back(l.x == cur[static_cast<std::size_t>(i) - 2].x ? POINT{c.x, l.y} : POINT{l.x, c.y});
            pts.push_back(c);
        }
        bDone = bDone || pts.size() > 3;
        TcEndCleanup(pts);
        ReplacePath(pts);
    }
    if (!bDone && m_nPointCount > 3) {
        std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
        if (TcEndCleanup(pts))
            ReplacePath(pts);
    }
}

// The path is tidied whatever the base class returns, and its result is passed on.
BOOL CFOTurnCornerLinkShape::RerouteEnds()
{
    const BOOL bResult = CFOUpRightLinkShape::RerouteEnds();
    TidyPath();
    return bResult;
}

int CFOTurnCornerLinkShape::MoveVertex(int nIndex, int dx, int dy)
{
    const int nResult = CFOUpRightLinkShape::MoveVertex(nIndex, dx, dy);
    if (nResult)
        TidyPath();
    return nResult;
}

// Catches what TidyPath leaves, such as a diagonal first step. Drawing can thus change the points,
// so the bounds are rebuilt here too.
void CFOTurnCornerLinkShape::RerouteIfDiagonal()
{
    if (IsOrthogonalPath())
        return;
    RerouteEnds();
    UpdateBounds();
}

void CFOTurnCornerLinkShape::OnDrawFlat(CDC* pDC)
{
    RerouteIfDiagonal();
    CFOUpRightLinkShape::OnDrawFlat(pDC);
}

void CFOTurnCornerLinkShape::OnDraw3d(CDC* pDC)
{
    RerouteIfDiagonal();
    CFOUpRightLinkShape::OnDraw3d(pDC);
}

CFORoundTurnCornerLinkShape::CFORoundTurnCornerLinkShape()
{
    SetShapeType(kTypeId);
    m_bRounded = TRUE;
}

// The assignment copies the rounded flag too, so the copy ends with the flag of its source.
CFORoundTurnCornerLinkShape::CFORoundTurnCornerLinkShape(const CFORoundTurnCornerLinkShape& other)
    : CFOTurnCornerLinkShape()
{
    SetShapeType(kTypeId);
    m_bRounded = TRUE;
    CFOUpRightLinkShape::operator=(other);
}

CFODrawShape* CFORoundTurnCornerLinkShape::Copy() const { return new CFORoundTurnCornerLinkShape(*this); }

// DrawRoundedTrack falls back to the plain tracking polygon when the rounded flag is off.
void CFORoundTurnCornerLinkShape::DrawTrackPolygon(CDC* pDC) { DrawRoundedTrack(pDC); }

void CFORoundTurnCornerLinkShape::OnDrawShadow(CDC* pDC) { DrawRoundedShadow(pDC); }
