// Routing of a link: the ends put back on their ports, the right-angled route between the two
// ends on a 5 x 5 lattice with its detours, the cornered path between the end points, and the
// path measures the label uses.
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "links/folinkshape.h"
#include "ports/foportshape.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A lattice cell or a direction.
struct RouteCell {
    // The same pair serves as a place on the lattice and as a step, so a cell plus a direction is
    // the neighbouring cell, and a negated direction is the way back.
    int x = 0;
    int y = 0;
    bool operator==(const RouteCell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const RouteCell& o) const { return !(*this == o); }
    RouteCell operator+(const RouteCell& o) const { return RouteCell{x + o.x, y + o.y}; }
    RouteCell operator-() const { return RouteCell{-x, -y}; }
};

constexpr RouteCell kRouteLeft{-1, 0};
constexpr RouteCell kRouteRight{1, 0};
// y grows downward, as in the link's coordinates, so up is the negative step.
constexpr RouteCell kRouteUp{0, -1};
constexpr RouteCell kRouteDown{0, 1};

// Zero counts as negative.
int RouteSign(long long v) { return v <= 0 ? -1 : 1; }

// The side code of a lattice cell on the rectangle spanned by the ends.
int RouteSideCode(const RouteCell& c)
{
    // The codes are those GetRectSidePoint reads: 0 to 7 run clockwise from the top-left corner, 8
    // is the centre. The two outer columns on each side share a code, and so do the outer rows.
    // Cell (4, 1) takes row 0, column 4 and gives 2, the top-right corner.
    static constexpr int kCodes[3][5] = {{0, 0, 1, 2, 2}, {7, 7, 8, 3, 3}, {6, 6, 5, 4, 4}};
    const int nRow = c.y <= 1 ? 0 : c.y == 2 ? 1 : 2;
    return kCodes[nRow][std::clamp(c.x, 0, 4)];
}

// The owner of a port, or null.
CFODrawShape* RouteOwnerOf(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetOwner() : nullptr;
}

// A port without an owner never counts as a centre port, so callers may pass RouteOwnerOf to
// RouteClip without a null check.
BOOL RouteIsCentrePort(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps && pOps->GetOwner() && pOps->IsCenterPort();
}

CRect RouteSpan(const CPoint& a, const CPoint& b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The point where the segment from a toward b leaves the owner's outline, the gap further on.
CPoint RouteClip(CFODrawShape* pOwner, const CPoint& a, const CPoint& b, int nGap)
{
    // Starts at a, which is therefore the answer if no intersection is written into it.
    POINT out = a;
    pOwner->GetArea()->FirstIntersection(out, a, b, &nGap);
    return CPoint(out);
}

// The direction in which a link leaves a port by the port's place on its owner's rectangle.
RouteCell RoutePlaceDirection(const CRect& r, const CPoint& pt)
{
    const int dx = pt.x - FOMidClamped(r.left, r.right);
    const int dy = pt.y - FOMidClamped(r.top, r.bottom);
    // The cases with a zero offset are settled first, since the quotients below divide by both
    // offsets. A port exactly at the centre leaves downward.
    if (dx == 0 && dy == 0)
        return kRouteDown;
    if (dx == 0)
        return RouteCell{0, RouteSign(dy)};
    if (dy == 0)
        return RouteCell{RouteSign(dx), 0};
    // The smaller quotient marks the side the port is relatively nearer to. On a 100 x 40 owner an
    // offset of (50, 5) gives 2 and 8, so the link leaves to the right; (10, 20) gives 10 and 2,
    // so it leaves downward. A tie goes to the vertical direction.
    const int qx = (r.right - r.left) / std::abs(dx);
    const int qy = (r.bottom - r.top) / std::abs(dy);
    return qx >= qy ? RouteCell{0, RouteSign(dy)} : RouteCell{RouteSign(dx), 0};
}

BOOL RouteSegmentsCross(const RouteCell& c, const RouteCell& d, const RouteCell& l4, const RouteCell& e)
{
    // Ten cells reach beyond the 5 x 5 lattice from any cell, so both segments act as rays: one
    // ahead of the walk, one outward from the end.
    const RouteCell c2{c.x + 10 * d.x, c.y + 10 * d.y};
    const RouteCell l42{l4.x + 10 * e.x, l4.y + 10 * e.y};
    const auto turn = [](const RouteCell& p, const RouteCell& q, const RouteCell& r) {
        return FOGetTurnDirection(p.x, p.y, q.x, q.y, r.x, r.y);
    };
    // The rays cross when each has the other's two ends on opposite sides. A turn of zero counts
    // as touching and thus as a crossing. From (0, 1) to the right and from (3, 0) downward they
    // meet at (3, 1).
    if (turn(c, c2, l42) * turn(c, c2, l4) > 0)
        return FALSE;
    return turn(l4, l42, c2) * turn(l4, l42, c) <= 0;
}

// Walks from L[1] toward L[4]; fills L[2] and L[3] (a third turn L[4]) and answers the number
// of walked points.
int RouteWalk(RouteCell (&L)[6], RouteCell dStart, const RouteCell& e)
{
    // When both cells already share a row or column, one straight stretch joins them and no walk
    // is needed.
    if (L[1].x == L[4].x || L[1].y == L[4].y)
        return 1;
    int c = 1;
    RouteCell d = dStart;
    bool bMoved = true;
    // Every pass moves or turns, and there are at most three turns.
    for (int nGuard = 0; c <= 4 && nGuard < 64; ++nGuard) {
        RouteCell& cur = L[c];
        const BOOL bCross = RouteSegmentsCross(cur, d, L[4], e);
        // The walk goes straight on while its last step moved and it either heads the end's way or
        // will meet the ray from the end. Otherwise it turns: into e if that is a right angle,
        // else sideways toward L[4]. From (1, 0) heading up, with L[4] at (4, 3) and e to the
        // right, it turns right at once, passes (2, 0) and (3, 0), stops at (4, 0) in the column
        // of L[4] and answers 2.
        if (!(bMoved && (bCross || d == e))) {
            if (d != e && d != -e)
                d = e;
            else if (d.y == 0)
                d = RouteCell{0, cur.y < L[4].y ? 1 : -1};
            else
                d = RouteCell{cur.x < L[4].x ? 1 : -1, 0};
            // The corner stays behind in L[c] and the walk goes on in the copy. The third turn
            // writes over L[4], which is why c == 4 ends the loop below.
            L[c + 1] = cur;
            ++c;
        }
        RouteCell& now = L[c];
        const RouteCell before = now;
        // At the lattice edge the clamp holds the cell in place; bMoved is then false and forces a
        // turn on the next pass.
        now.x = std::clamp(now.x + d.x, 0, 4);
        now.y = std::clamp(now.y + d.y, 0, 4);
        bMoved = now != before;
        if (c == 4 || now.x == L[4].x || now.y == L[4].y)
            break;
    }
    return c;
}

struct RouteRect {
    int left, top, right, bottom;
    CPoint TL() const { return CPoint(left, top); }
    CPoint TR() const { return CPoint(right, top); }
    CPoint BL() const { return CPoint(left, bottom); }
    CPoint BR() const { return CPoint(right, bottom); }
};

}  // namespace

// --- Path measures

int CFOLinkShape::SegmentLength(const CPoint& a, const CPoint& b) { return FORound(FODistance(a.x, a.y, b.x, b.y)); }

int CFOLinkShape::GetPathLength() const
{
    // Summed wide: the segments of a long path add up beyond the int range.
    double dLength = 0;
    // Adds the rounded length of each segment, the same values GetPathMidPoint subtracts, so both
    // agree on where half the path lies. Fewer than two points give 0.
    for (int i = 0; i + 1 < m_nPointCount; ++i)
        dLength += SegmentLength(CPoint(m_points[static_cast<std::size_t>(i)]),
                                 CPoint(m_points[static_cast<std::size_t>(i) + 1]));
    return FORound(dLength);
}

CPoint CFOLinkShape::GetPathMidPoint() const
{
    if (m_nPointCount < 2)
        return m_nPointCount == 1 ? CPoint(m_points[0]) : CPoint();
    // Lengths and differences of coordinates as stored can leave the int range.
    const std::int64_t nHalf = GetPathLength() / 2;
    std::int64_t nSum = 0;
    int i = 0;
    // Stops at the last segment at the latest, so entry i + 1 read below exists.
    for (; i + 2 < m_nPointCount; ++i) {
        const int nSegment = SegmentLength(CPoint(m_points[static_cast<std::size_t>(i)]),
                                           CPoint(m_points[static_cast<std::size_t>(i) + 1]));
        // A half that falls exactly on a vertex belongs to the segment before it. For (0, 0),
        // (100, 0), (100, 40) the length is 140 and the half 70, so the first segment is taken and
        // the middle is (70, 0).
        if (nSum + nSegment >= nHalf)
            break;
        nSum += nSegment;
    }
    const POINT p = m_points[static_cast<std::size_t>(i)];
    const POINT q = m_points[static_cast<std::size_t>(i) + 1];
    const double r = static_cast<double>(nHalf - nSum);
    // Vertical segments are handled apart because y is found below by dividing by dx. Two equal
    // points also end up here, which keeps the square root below from being zero.
    if (q.x == p.x)
        return CPoint(p.x, FORound(q.y < p.y ? p.y - r : p.y + r));
    const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
    const int x = FOTruncate(dx * r / std::sqrt(dx * dx + dy * dy) + p.x);
    // y is derived from the truncated x, so that the point stays on the line of the segment. From
    // (0, 0) toward (30, 40) with 25 left to go, x is 15 and y is 20.
    const int y = FOTruncate(p.y + std::trunc((static_cast<double>(x) - p.x) * dy / dx));
    return CPoint(x, y);
}

// --- The ends on their ports

BOOL CFOLinkShape::RerouteEnds()
{
    const int n = GetPointCount();
    if (n < 2)
        return FALSE;
    CPoint s = GetPoint(0);
    CPoint e = GetPoint(n - 1);
    if (FOPortOps* pStart = FOAsPort(m_pStartPort)) {
        // The port's matrix is applied before its point is read.
        m_pStartPort->ApplyMatrixToPoints();
        s = pStart->GetPortPoint();
    }
    if (FOPortOps* pEnd = FOAsPort(m_pEndPort)) {
        m_pEndPort->ApplyMatrixToPoints();
        e = pEnd->GetPortPoint();
    }
    // Both ends are placed before either is clipped, because each clip aims at the neighbouring
    // point, and in a link of two points that neighbour is the other end.
    SetPoint(0, s);
    SetPoint(n - 1, e);
    // A centre port lies inside its owner, so the link is made to begin where the line toward the
    // next point leaves the outline. Other ports keep their own point.
    if (RouteIsCentrePort(m_pStartPort))
        SetPoint(0, RouteClip(RouteOwnerOf(m_pStartPort), s, GetPoint(1), m_nEndGap));
    if (RouteIsCentrePort(m_pEndPort))
        SetPoint(n - 1, RouteClip(RouteOwnerOf(m_pEndPort), e, GetPoint(n - 2), m_nEndGap));
    return TRUE;
}

// --- The right-angled route

BOOL CFOLinkShape::BuildRightAngledRoute(BOOL bTrack, int nDragged)
{
    const int n = bTrack ? m_nTrackPointCount : GetPointCount();
    if (n < 2)
        return FALSE;
    // The committed route works on the points, the tracking one on the tracking points.
    const auto getPt = [this, bTrack](int i) {
        return bTrack ? CPoint(m_trackPoints[static_cast<std::size_t>(i)]) : GetPoint(i);
    };
    const auto setPt = [this, bTrack](int i, const CPoint& pt) {
        if (bTrack)
            m_trackPoints[static_cast<std::size_t>(i)] = pt;
        else
            SetPoint(i, pt);
    };
    // While an end is dragged its port is left out, so that end stays at its tracking point and
    // has no owner for the steps below. The committed route uses both ports whatever nDragged is.
    CFODrawShape* pStartPort = bTrack && nDragged == 0 ? nullptr : m_pStartPort;
    CFODrawShape* pEndPort = bTrack && nDragged == n - 1 ? nullptr : m_pEndPort;
    const auto portPoint = [bTrack](CFODrawShape* pPort, FOPortOps* pOps) {
        if (bTrack)
            if (auto* pShape = dynamic_cast<CFOPortShape*>(pPort))
                return pShape->GetLinkPoint();
        return pOps->GetPortPoint();
    };

    // Ends.
    CPoint s = getPt(0), e = getPt(n - 1);
    CFODrawShape* pStartOwner = nullptr;
    CFODrawShape* pEndOwner = nullptr;
    if (FOPortOps* pStart = FOAsPort(pStartPort)) {
        s = portPoint(pStartPort, pStart);
        pStartOwner = pStart->GetOwner();
    }
    if (FOPortOps* pEnd = FOAsPort(pEndPort)) {
        e = portPoint(pEndPort, pEnd);
        pEndOwner = pEnd->GetOwner();
    }
    setPt(0, s);
    setPt(n - 1, e);

    // First directions, from S toward E.
    const long long ddx = static_cast<long long>(e.x) - s.x, ddy = static_cast<long long>(e.y) - s.y;
    // The longer axis decides, and a tie goes to the vertical one. From (0, 0) to (100, 40) the
    // start leaves right and the end left. The differences are taken wide because two int
    // coordinates can lie further apart than an int holds.
    RouteCell ds = std::llabs(ddy) < std::llabs(ddx) ? RouteCell{RouteSign(ddx), 0} : RouteCell{0, RouteSign(ddy)};
    RouteCell de = -ds;

    // Owner rectangles.
    const bool bOwners = pStartOwner && pEndOwner;
    CRect r1, r2, u;
    // These stay zero unless both ends have owners, so the detours below then add no owner size
    // and use the least gap of 4.
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, gx = 0, gy = 0;
    if (bOwners) {
        r1 = pStartOwner->GetBoundRect();
        r2 = pEndOwner->GetBoundRect();
        w1 = r1.Width();
        h1 = r1.Height();
        w2 = r2.Width();
        h2 = r2.Height();
        if (!FORectsOverlap(r1.left, r1.top, r1.right, r1.bottom, r2.left, r2.top, r2.right, r2.bottom)) {
            // The gap is the free space between the owners on an axis, and 0 where their extents
            // overlap. Owners at 0 to 40 and 100 to 140 give 60, from which cx becomes 30.
            gx = r1.left >= r2.right ? FOSubClamped(r1.left, r2.right) : r2.left >= r1.right ? FOSubClamped(r2.left, r1.right) : 0;
            gy = r1.top >= r2.bottom ? FOSubClamped(r1.top, r2.bottom) : r2.top >= r1.bottom ? FOSubClamped(r2.top, r1.bottom) : 0;
        }
        RECT rcUnion;
        FOUnionRect(rcUnion, r1, r2);
        u = rcUnion;
        CRect rcCommon;
        if (r1 == r2) {
            // With equal owner rectangles only the start direction is turned: right and left
            // become down and left, so the two ends leave at a right angle to each other.
            ds = RouteCell{ds.y, ds.x};
        } else if (rcCommon.IntersectRect(&r1, &r2)) {
            // Partly overlapping owners get the same direction at both ends: right and left become
            // down and down, which leads the link out of the common area. Ports that are not at
            // the centre still replace this by their place below.
            ds = RouteCell{ds.y, ds.x};
            de = RouteCell{-de.y, -de.x};
        }
    }
    const int cx = std::max(gx / 2, 4);
    const int cy = std::max(gy / 2, 4);

    // The ends leave their owners: centre ports clipped along the direction, others by place.
    const auto leave = [&](CFODrawShape* pPort, CFODrawShape* pOwner, const CPoint& pt, RouteCell& d, int nIndex) {
        // An end without an owner keeps its point and the direction found from S to E.
        if (!pOwner)
            return;
        const CRect r = pOwner->GetBoundRect();
        if (RouteIsCentrePort(pPort)) {
            // The target lies one unit beyond the owner's edge in the leaving direction, so the
            // segment runs out of the rectangle. From (50, 20) in an owner 0 to 100 wide, leaving
            // right, it is (101, 20).
            const CPoint t(d.x < 0 ? FOSubClamped(r.left, 1) : d.x > 0 ? FOAddClamped(r.right, 1) : pt.x,
                           d.y < 0 ? FOSubClamped(r.top, 1) : d.y > 0 ? FOAddClamped(r.bottom, 1) : pt.y);
            setPt(nIndex, bTrack ? ClipToTrackOutline(pPort, pt, t) : RouteClip(pOwner, pt, t, m_nEndGap));
        } else {
            // d refers to ds or de, so the port's place overrides the direction chosen above.
            d = RoutePlaceDirection(r, pt);
        }
    };
    leave(pStartPort, pStartOwner, s, ds, 0);
    leave(pEndPort, pEndOwner, e, de, n - 1);

    // Lattice cells.
    s = getPt(0);
    // Read back because a centre port may just have been clipped; the cells and the span have to
    // follow the final ends.
    e = getPt(n - 1);
    RouteCell startCell, endCell;
    // On each axis the smaller end gets 1 and the larger 3, leaving 2 between them and a free cell
    // outside each. Ends level on an axis start from 2, moved by their own direction. With one
    // more step the cells stay within 0 to 4.
    startCell.x = s.x < e.x ? 1 : s.x > e.x ? 3 : 2 + ds.x;
    endCell.x = s.x < e.x ? 3 : s.x > e.x ? 1 : 2 + de.x;
    startCell.y = s.y < e.y ? 1 : s.y > e.y ? 3 : 2 + ds.y;
    endCell.y = s.y < e.y ? 3 : s.y > e.y ? 1 : 2 + de.y;
    RouteCell L[6];
    L[0] = startCell;
    // L[0] and L[5] are the ends, L[1] and L[4] the first cells outside them, and the entries
    // between are filled by the walk.
    L[1] = startCell + ds;
    L[4] = endCell + de;
    L[5] = endCell;
    const int c = RouteWalk(L, ds, de);
    std::vector<RouteCell> q(L, L + c + 1);
    // After a third turn the walk has already put its own cell into L[4], which was copied with
    // the others, so only the end cell is added.
    if (c == 4) {
        q.push_back(L[5]);
    } else {
        q.push_back(L[4]);
        q.push_back(L[5]);
    }

    // Corners.
    const CRect b = RouteSpan(s, e);
    std::vector<CPoint> route{s};
    for (std::size_t k = 1; k + 1 < q.size(); ++k) {
        // A cell whose neighbours share a row or column lies on a straight stretch and is no
        // corner. From (0, 0) to (100, 40), leaving right and arriving from the left, the cells
        // (1, 1), (2, 1), (2, 3), (3, 3) give the corners (50, 0) and (50, 40).
        if (q[k - 1].x == q[k + 1].x || q[k - 1].y == q[k + 1].y)
            continue;
        const CPoint pt = GetRectSidePoint(b, RouteSideCode(q[k]));
        // Different cells can fall on the same point of the span, for instance when it is flat; a
        // point already listed is not added again.
        if (std::find(route.begin(), route.end(), pt) == route.end())
            route.push_back(pt);
    }

    // Detours: four corners of the span changed on some sides, appended in order.
    const auto appendCorners = [&route](const RouteRect& m, std::initializer_list<char> order) {
        for (char k : order)
            route.push_back(k == 'a' ? m.TL() : k == 'b' ? m.TR() : k == 'c' ? m.BR() : m.BL());
    };
    // a top-left, b top-right, c bottom-right, d bottom-left.
    RouteRect m{b.left, b.top, b.right, b.bottom};
    const bool bSameY = s.y == e.y, bSameX = s.x == e.x;
    // Half the larger owner size, so that a detour past ends in line takes account of both owners.
    const int oh = std::max(h1 / 2, h2 / 2), ow = std::max(w1 / 2, w2 / 2);
    bool bDone = true;
    // The ends are level and leave away from each other, so the path goes up and over. With s (0,
    // 50), e (100, 50) and owners 40 high, oh is 20 and the corners are (0, 50), (0, 30), (100,
    // 30), (100, 50).
    if (ds == kRouteLeft && de == kRouteRight && bSameY && s.x <= e.x) {
        m.top = FOSubClamped(m.top, oh);
        appendCorners(m, {'d', 'a', 'b', 'c'});
    } else if (ds == kRouteRight && de == kRouteLeft && bSameY && s.x >= e.x) {
        // The same detour the other way round: the start lies to the right and the path passes
        // below.
        m.bottom = FOAddClamped(m.bottom, oh);
        appendCorners(m, {'b', 'c', 'd', 'a'});
    } else if (ds == kRouteUp && de == kRouteDown && bSameX && s.y <= e.y) {
        m.left = FOSubClamped(m.left, ow);
        appendCorners(m, {'b', 'a', 'd', 'c'});
    } else if (ds == kRouteDown && de == kRouteUp && bSameX && s.y >= e.y) {
        m.right = FOAddClamped(m.right, ow);
        appendCorners(m, {'d', 'c', 'b', 'a'});
    } else if (ds == kRouteRight && de == kRouteRight && bSameY) {
        // Both ends leave right at the same height. The left side of the span moves in by cx, at
        // least 4, to make room for a vertical stretch between the ends. With s (0, 50), e (200,
        // 50), cx 30 and a start owner 40 high, the corners are (30, 50), (30, 30), (200, 30),
        // (200, 50).
        m.left = FOAddClamped(m.left, cx);
        if (s.x >= e.x) {
            m.bottom = FOAddClamped(m.bottom, h2 / 2);
            appendCorners(m, {'b', 'c', 'd', 'a'});
        } else {
            m.top = FOSubClamped(m.top, h1 / 2);
            appendCorners(m, {'d', 'a', 'b', 'c'});
        }
    } else if (ds == kRouteLeft && de == kRouteLeft && bSameY) {
        // Mirrors the case above: both ends leave left, so the right side of the span moves in
        // instead.
        m.right = FOSubClamped(m.right, cx);
        if (s.x <= e.x) {
            m.top = FOSubClamped(m.top, h1 / 2);
            appendCorners(m, {'d', 'a', 'b', 'c'});
        } else {
            m.bottom = FOAddClamped(m.bottom, h2 / 2);
            appendCorners(m, {'b', 'c', 'd', 'a'});
        }
    } else if (ds == kRouteUp && de == kRouteUp && bSameX) {
        // The upright counterpart: both ends leave up in one column, so the bottom moves in by cy
        // and the path passes at the side.
        m.bottom = FOSubClamped(m.bottom, cy);
        if (s.y <= e.y) {
            m.left = FOSubClamped(m.left, w2 / 2);
            appendCorners(m, {'b', 'a', 'd', 'c'});
        } else {
            m.right = FOAddClamped(m.right, w2 / 2);
            appendCorners(m, {'d', 'c', 'b', 'a'});
        }
    } else if (ds == kRouteDown && de == kRouteDown && bSameX) {
        m.top = FOAddClamped(m.top, cy);
        if (s.y >= e.y) {
            m.right = FOAddClamped(m.right, w1 / 2);
            appendCorners(m, {'d', 'c', 'b', 'a'});
        } else {
            m.left = FOSubClamped(m.left, w1 / 2);
            appendCorners(m, {'b', 'a', 'd', 'c'});
        }
    } else {
        // None of the detours for ends in line applied, so the list may still be rewritten around
        // the owners below.
        bDone = false;
    }

    // Rewriting detours around both owners: entries 1-3 of the list, written only where held.
    if (!bDone && bOwners) {
        // The length before any rewrite; the cases below depend on how many corners the lattice
        // gave, not on what they append themselves.
        const std::size_t nList = route.size();
        const auto setAt = [&route](std::size_t k, const CPoint& pt) {
            if (k < route.size())
                route[k] = pt;
        };
        const auto setX = [&route](std::size_t k, int x) {
            if (k < route.size())
                route[k].x = x;
        };
        const auto setY = [&route](std::size_t k, int y) {
            if (k < route.size())
                route[k].y = y;
        };
        // Leaves sideways, passes over (or under) both owners and enters from the side.
        const auto aroundSide = [&](int xOut, int xIn, int yPass) {
            // Four entries are the start and three corners. They become the way out, the pass and
            // the way in, and a fifth point is added level with the end. With s (100, 40), e (0,
            // 0), xOut 120, xIn -10 and yPass -20 the path is (100, 40), (120, 40), (120, -20),
            // (-10, -20), (-10, 0), (0, 0).
            if (nList == 4) {
                setAt(1, CPoint(xOut, s.y));
                setAt(2, CPoint(xOut, yPass));
                setAt(3, CPoint(xIn, yPass));
                route.push_back(CPoint(xIn, e.y));
            } else {
                setX(1, xOut);
                setAt(2, CPoint(xOut, yPass));
                setY(3, yPass);
            }
        };
        const auto upTurn = [&](int yPass, int xTurn) {
            setY(1, yPass);
            setAt(2, CPoint(xTurn, yPass));
            setX(3, xTurn);
        };
        // The union is narrower than both widths together only if the owners share some columns: 0
        // to 100 and 60 to 160 span 160, less than 200.
        const bool bOverlapX = u.right - u.left < w1 + w2;
        // The tracking route has neither the side passes nor the two upward rows.
        const bool bTrackSkips = bTrack && ((ds == kRouteRight && de == kRouteLeft) ||
                                            (ds == kRouteLeft && de == kRouteRight) || (ds == kRouteUp && de == kRouteUp));
        if (bTrackSkips) {
            // No rewrite.
        } else if (ds == kRouteRight && de == kRouteLeft && s.y > e.y && s.x >= e.x) {
            // With the start lower than the end the path passes over both owners; with the start
            // higher, in the next case, it passes under them.
            aroundSide(u.right, u.left, u.top);
        } else if (ds == kRouteRight && de == kRouteLeft && s.y < e.y && s.x >= e.x) {
            aroundSide(u.right, u.left, u.bottom);
        } else if (ds == kRouteLeft && de == kRouteRight && s.y < e.y && s.x <= e.x) {
            aroundSide(u.left, u.right, u.bottom);
        } else if (ds == kRouteLeft && de == kRouteRight && s.y > e.y && s.x <= e.x) {
            aroundSide(u.left, u.right, u.top);
        } else if (ds == kRouteUp && de == kRouteRight && s.y <= e.y && s.x < e.x) {
            upTurn(u.top, u.right);
        } else if (ds == kRouteUp && de == kRouteRight && s.y <= e.y && s.x > e.x) {
            upTurn(r1.top, r1.right);
        } else if (ds == kRouteUp && de == kRouteLeft && s.y <= e.y && s.x < e.x) {
            upTurn(u.top, u.left);
        } else if ((ds == kRouteUp && de == kRouteDown && s.y <= e.y && s.x != e.x && bOverlapX) ||
                   (ds == kRouteDown && de == kRouteUp && s.y >= e.y && s.x != e.x && bOverlapX)) {
            const bool bUp = ds == kRouteUp;
            // yFirst is the edge of the union on the side the start leaves by, yLast the opposite
            // edge, by which the end is reached.
            const int yFirst = bUp ? u.top : u.bottom, yLast = bUp ? u.bottom : u.top;
            // The path goes round on the side where the end lies: right when the end is to the
            // right of the start.
            const int xSide = s.x < e.x ? u.right : u.left;
            if (nList == 4 && !bTrack) {
                if (bUp)
                    setY(1, yFirst);
                else
                    setAt(1, CPoint(s.x, yFirst));
                setAt(2, CPoint(xSide, yFirst));
                setAt(3, CPoint(xSide, yLast));
                route.push_back(CPoint(e.x, yLast));
            } else if (nList > 4 || bTrack) {
                upTurn(yFirst, xSide);
            }
        } else if (ds == kRouteUp && de == kRouteUp && s.x != e.x && u.bottom - u.top > h1 + h2) {
            const bool bRight = s.x < e.x;
            if (s.y < e.y && (bRight ? e.x < r1.right : e.x > r1.left)) {
                const int xSide = bRight ? r1.right : r1.left;
                setY(1, u.top);
                setAt(2, CPoint(xSide, u.top));
                route.push_back(CPoint(xSide, r1.bottom));
                route.push_back(CPoint(e.x, r1.bottom));
            } else if (s.y == e.y && e.x > r2.left) {
                const int xSide = bRight ? r2.right : r2.left;
                setAt(1, CPoint(s.x, r2.bottom));
                setAt(2, CPoint(xSide, r2.bottom));
                route.push_back(CPoint(xSide, r2.top));
                route.push_back(CPoint(e.x, r2.top));
            }
        }
    }
    // The end is added after all detours, so the list starts at s and finishes at e whichever case
    // was taken.
    route.push_back(e);

    // The list becomes the path, or the tracking points as they are.
    const int nCount = static_cast<int>(route.size());
    // Tracking points are stored as routed; the committed points and the matrix stay untouched, so
    // a drag can be dropped without undoing anything here.
    if (bTrack) {
        SetTrackPointCount(nCount);
        for (int i = 0; i < nCount; ++i)
            m_trackPoints[static_cast<std::size_t>(i)] = route[static_cast<std::size_t>(i)];
        return TRUE;
    }
    // The count is set before the loop writes the base points by index.
    SetPointCount(nCount);
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (int i = 0; i < nCount; ++i) {
        POINT base = route[static_cast<std::size_t>(i)];
        // The route is in transformed coordinates, while base points are those before the matrix.
        // Under a shift by (10, 0) the corner (50, 0) is stored as (40, 0), and
        // ApplyMatrixToPoints brings it back to (50, 0).
        matrix.InverseTransformPoint(base);
        m_basePoints[static_cast<std::size_t>(i)] = base;
    }
    ApplyMatrixToPoints();
    return TRUE;
}

// --- The cornered path between the end points

CPoint CFOLinkShape::GetRectSidePoint(const CRect& rect, int nCode)
{
    const int mx = FOMidClamped(rect.left, rect.right), my = FOMidClamped(rect.top, rect.bottom);
    // The codes come from RouteSideCode. On a span from (0, 0) to (100, 40), code 1 is (50, 0) and
    // code 3 is (100, 20); 8 and any other value give the centre.
    switch (nCode) {
    case 0: return CPoint(rect.left, rect.top);
    case 1: return CPoint(mx, rect.top);
    case 2: return CPoint(rect.right, rect.top);
    case 3: return CPoint(rect.right, my);
    case 4: return CPoint(rect.right, rect.bottom);
    case 5: return CPoint(mx, rect.bottom);
    case 6: return CPoint(rect.left, rect.bottom);
    case 7: return CPoint(rect.left, my);
    default: return CPoint(mx, my);
    }
}

void CFOLinkShape::RouteCorners()
{
    // Works from the two end points alone: ports, owners and detours play no part, and the points
    // between the ends are replaced.
    const int n = GetPointCount();
    if (n < 2)
        return;
    const CPoint s = GetPoint(0), e = GetPoint(n - 1);
    RouteCell ds, de;
    // A tie between the axes goes to the vertical direction, and two equal ends count as leaving
    // upward.
    if (std::abs(e.y - s.y) < std::abs(e.x - s.x)) {
        ds = RouteCell{e.x - s.x < 1 ? -1 : 1, 0};
    } else {
        ds = RouteCell{0, e.y - s.y < 1 ? -1 : 1};
    }
    de = -ds;
    const RouteCell c0{s.x < e.x ? 1 : s.x > e.x ? 3 : 2 + ds.x, s.y < e.y ? 1 : s.y > e.y ? 3 : 2 + ds.y};
    const RouteCell c5{s.x < e.x ? 3 : s.x > e.x ? 1 : 2 + de.x, s.y < e.y ? 3 : s.y > e.y ? 1 : 2 + de.y};
    // The directions are opposite, so two middle cells are enough and no walk is needed.
    const RouteCell lattice[4] = {c0, c0 + ds, c5 + de, c5};
    const CRect b = RouteSpan(s, e);
    std::vector<CPoint> path{s};
    for (int k = 1; k <= 2; ++k) {
        // Level ends put all four cells in one row or column, so no corner is added and the path
        // is just s and e.
        if (lattice[k - 1].x == lattice[k + 1].x || lattice[k - 1].y == lattice[k + 1].y)
            continue;
        const CPoint pt = GetRectSidePoint(b, RouteSideCode(lattice[k]));
        if (std::find(path.begin(), path.end(), pt) == path.end())
            path.push_back(pt);
    }
    path.push_back(e);
    const int nCount = static_cast<int>(path.size());
    SetPointCount(nCount);
    for (int i = 0; i < nCount; ++i)
        m_points[static_cast<std::size_t>(i)] = path[static_cast<std::size_t>(i)];
    // The points were written directly, not through the base points as in BuildRightAngledRoute,
    // so the matrix is baked once they are all in place.
    BakeMatrix();
}

// --- Point list

int CFOLinkShape::AppendPoint(const CPoint& point)
{
    // The base class changes the list first, then the link is re-routed over it. Its answer is
    // kept from before the re-routing and returned unchanged; the other point list methods keep
    // the same order.
    const int nResult = CFODrawShape::AppendPoint(point);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::AppendPoints(const FOPPointList& arPoints)
{
    const int nResult = CFODrawShape::AppendPoints(arPoints);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::AppendPointArray(const POINT* pPoints, int nCount)
{
    const int nResult = CFODrawShape::AppendPointArray(pPoints, nCount);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::InsertPoint(int nIndex, const CPoint& point)
{
    // nIndex refers to the list as it stands before the re-routing that follows.
    const int nResult = CFODrawShape::InsertPoint(nIndex, point);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::InsertPoints(int nIndex, const FOPPointList& arPoints)
{
    const int nResult = CFODrawShape::InsertPoints(nIndex, arPoints);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::InsertPointArray(int nIndex, const POINT* pPoints, int nCount)
{
    const int nResult = CFODrawShape::InsertPointArray(nIndex, pPoints, nCount);
    RerouteAndUpdate();
    return nResult;
}

int CFOLinkShape::RemovePoint(int nIndex)
{
    const int nResult = CFODrawShape::RemovePoint(nIndex);
    // Re-routes whatever the base class answered, so a removal that failed still brings the route
    // up to date.
    RerouteAndUpdate();
    return nResult;
}
