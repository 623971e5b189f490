/*
 * Keeps a link on horizontal and vertical runs between its ports, draws it and animates moving
 * dashes along it. Base points and their page positions in m_points are the committed path, while
 * drags work on the tracking points; one drag rule serves both. Rerouting either computes a new
 * route or, with auto route off, keeps the bends and corrects those next to the ends before
 * cutting the ends at the outlines. OnDraw starts and stops the view timer, whose ticks advance
 * m_nPhase; a negative phase means the ordinary pen, any other selects a dash pattern.
 */
#include "links/fouprightlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>

// The schema numbers belong to the saved format. VERSIONABLE_SCHEMA lets MFC hand over an object
// stored under another number instead of refusing it.
IMPLEMENT_SERIAL(CFOUpRightLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPRoundUpRightLinkShape, CFOUpRightLinkShape, 0)

namespace {

CFODrawShape* CreateUpRightLinkShape() { return new CFOUpRightLinkShape; }
CFODrawShape* CreateRoundUpRightLinkShape() { return new CFOPRoundUpRightLinkShape; }

bool UrSame(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// A result other than null has an owner, and the clipping code relies on that when it asks the
// owner for its area.
FOPortOps* UrCentrePort(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps && pOps->GetOwner() && pOps->IsCenterPort() ? pOps : nullptr;
}

CPoint UrLinkPoint(CFODrawShape* pPort)
{
    if (auto* pShape = dynamic_cast<CFOPortShape*>(pPort))
        return pShape->GetLinkPoint();
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetPortPoint() : CPoint();
}

// The bend next to an end moved onto the line of the following segment, level with the end.
void UrStraightenBend(const POINT& end, POINT& p1, const POINT& p2)
{
    // An end already level with its bend, in x or in y, needs no correction.
    if (end.x == p1.x || end.y == p1.y)
        return;
    // With the end at (0,10), the bend at (50,0) and the next point at (50,80), the bend moves to
    // (50,10). If the following segment is not vertical, the bend takes the end's x and the next
    // point's y.
    p1 = p1.x == p2.x ? POINT{p2.x, end.y} : POINT{end.x, p2.y};
}

// The index of the last point of the straight run that starts at the point, from index k on.
int UrNextCorner(const POINT* pts, int n, const CPoint& point, int k, BOOL bStrict)
{
    const POINT p = point;
    POINT q = p;
    // Points equal to the start give no direction, so they are passed over; if nothing else
    // follows, the last index is the answer.
    while (UrSame(q, p)) {
        if (k >= n)
            return n - 1;
        q = pts[k];
        ++k;
    }
    // A diagonal step is a run of its own.
    if (q.x != p.x && q.y != p.y)
        return k - 1;
    const POINT s = q;
    const bool bVertical = p.x == s.x;
    POINT r = s;
    // For (0,0), (10,0), (30,0), (30,20) from the first point with k = 1, the point (30,20) leaves
    // the line and the result is 2.
    for (;;) {
        bool bOn = bVertical ? r.x == s.x : r.y == s.y;
        // Strict also ends the run where the path folds back. For (0,0), (50,0), (20,0), (20,30)
        // the strict result is 1; otherwise it is 2 and the spike to 50 disappears.
        if (bOn && bStrict) {
            if (bVertical)
                bOn = p.y < s.y ? r.y >= s.y : r.y <= s.y;
            else
                bOn = p.x < s.x ? r.x >= s.x : r.x <= s.x;
        }
        if (!bOn)
            return k - 2;
        if (k >= n)
            return n - 1;
        r = pts[k];
        ++k;
    }
}

void UrSetAlpha(int nValue)
{
    // The low eight bits are kept, so 256 would become 0.
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

}  // namespace

// One radius shared by the links that draw through it, 0 until somebody assigns to the returned
// reference.
int& FOLinkCornerRadius()
{
    static int s_nRadius = 0;
    return s_nRadius;
}

void FORegisterUpRightLinkShapes()
{
    FORegisterShapeCreator(CFOUpRightLinkShape::kTypeId, &CreateUpRightLinkShape);
    FORegisterShapeCreator(CFOPRoundUpRightLinkShape::kTypeId, &CreateRoundUpRightLinkShape);
}

// --- Life

CFOUpRightLinkShape::CFOUpRightLinkShape()
{
    SetShapeType(kTypeId);
    SetPointEditing(FALSE);
    m_bCustomValuesInit = 0;
}

CFOUpRightLinkShape::CFOUpRightLinkShape(const CFOUpRightLinkShape& other) : CFOLinkShape()
{
    SetShapeType(kTypeId);
    *this = other;
}

// Phase and timer id are not among the members copied here. Two links holding one id would stop
// each other's timer.
CFOUpRightLinkShape& CFOUpRightLinkShape::operator=(const CFOUpRightLinkShape& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    m_bRounded = other.m_bRounded;
    m_nTimerInterval = other.m_nTimerInterval;
    SetPointEditing(FALSE);
    return *this;
}

// The view was given this object's pointer when the timer started, so the timer has to end before
// the object does.
CFOUpRightLinkShape::~CFOUpRightLinkShape() { StopAnimationTimer(); }

CFODrawShape* CFOUpRightLinkShape::Copy() const { return new CFOUpRightLinkShape(*this); }

void CFOUpRightLinkShape::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, then the rounded flag as a LONG; reading must
    // keep to the order of writing.
    CFOLinkShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bRounded);
        return;
    }
    LONG n = 0;
    ar >> n;
    m_bRounded = n;
    // Older formats hold one more LONG here. It is read and dropped, otherwise whatever follows in
    // the archive would be read from the wrong place.
    if (GetStoredFormat() < kFormatNoObsolete) {
        LONG nObsolete = 0;
        ar >> nObsolete;
    }
    // A loaded link starts with the ordinary pen, whatever its phase was before.
    m_nPhase = -1;
}

void CFOUpRightLinkShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOLinkShape::Create(rect, strCaption);
    BakeMatrix();
    UpdateBounds();
    // Routing moves points, so the bounds taken before it are stale and are rebuilt afterwards.
    RerouteEnds();
    UpdateBounds();
}

void CFOUpRightLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    // Auto start is stored as FALSE here, while OnDraw begins with TRUE and keeps it unless the
    // property lookup writes another value.
    for (int nId : {P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW, P_ID_SHOW_UPRIGHTLINK_CORNER_DOT, P_ID_GAUGE_AUTO_START}) {
        FOPPropertyValue v;
        v.SetBool(FALSE);
        m_customValues.push_back(FOPCustomValue{nId, v});
    }
}

// --- Route policy

void CFOUpRightLinkShape::ClipCentreEnds(BOOL bTrack)
{
    // A centre port lies inside its owner, so the link's end is moved from there to where the line
    // meets the owner's outline, less the end gap. The tracking pass uses the owner's outline at
    // its tracking position.
    const int n = bTrack ? m_nTrackPointCount : m_nPointCount;
    if (n < 2)
        return;
    std::vector<POINT>& pts = bTrack ? m_trackPoints : m_points;
    const int nGap = GetEndGap();
    const auto clip = [&](CFODrawShape* pPort, int nEnd, int nNext) {
        FOPortOps* pOps = UrCentrePort(pPort);
        if (!pOps)
            return;
        // The cut starts at the port and not at the present end, so repeated calls do not creep
        // along the line. The port point also stands as the result unless the intersection
        // replaces it.
        const POINT from = bTrack ? POINT(UrLinkPoint(pPort)) : POINT(pOps->GetPortPoint());
        POINT out = from;
        if (bTrack) {
            CFOArea area;
            pOps->GetOwner()->ApplyTrackPoints(&area);
            area.FirstIntersection(out, from, pts[static_cast<std::size_t>(nNext)], &nGap);
            pts[static_cast<std::size_t>(nEnd)] = out;
        } else {
            pOps->GetOwner()->GetArea()->FirstIntersection(out, from, pts[static_cast<std::size_t>(nNext)], &nGap);
            SetPoint(nEnd, CPoint(out));
        }
    };
    // The order matters with two points: the second cut aims at the start as the first one left
    // it.
    clip(GetStartPort(), 0, 1);
    clip(GetEndPort(), n - 1, n - 2);
}

// With auto route off the bends placed by hand survive: the ends go to their ports and the bends
// beside them are straightened.
BOOL CFOUpRightLinkShape::RerouteEnds()
{
    if (GetAutoLayoutState())
        return ComputeRoute();
    const int n = m_nPointCount;
    if (n < 2)
        return FALSE;
    // Two points have no bend to keep, so the route is computed even with auto route off.
    if (n == 2)
        return ComputeRoute();
    // An end without a port stays where it is.
    POINT s = m_points[0], e = m_points[static_cast<std::size_t>(n) - 1];
    if (FOPortOps* pOps = FOAsPort(GetStartPort()))
        s = pOps->GetPortPoint();
    if (FOPortOps* pOps = FOAsPort(GetEndPort()))
        e = pOps->GetPortPoint();
    SetPoint(0, CPoint(s));
    SetPoint(n - 1, CPoint(e));
    POINT p1 = m_points[1];
    UrStraightenBend(s, p1, m_points[2]);
    SetPoint(1, CPoint(p1));
    // Read again after the first correction, because with three points both corrections concern
    // the same bend. With (0,0), (50,0) and the end moved to (60,80), the first leaves it alone
    // and this one makes it (60,0).
    POINT q1 = m_points[static_cast<std::size_t>(n) - 2];
    UrStraightenBend(e, q1, m_points[static_cast<std::size_t>(n) - 3]);
    SetPoint(n - 2, CPoint(q1));
    // Comes last, since the cut depends on the final direction of the end segments.
    ClipCentreEnds(FALSE);
    return TRUE;
}

// The tracking counterpart of RerouteEnds, run during a drag. The anchors are measured before the
// path changes and restored against the new one, on both the computed and the kept route.
BOOL CFOUpRightLinkShape::AttachEndsToPorts(const int* pnDragged)
{
    const int t = m_nTrackPointCount;
    const AnchorMarks marks = MeasureAnchors(TRUE);
    if (GetAutoLayoutState() || t == 2) {
        const BOOL bResult = ComputeRouteFromPorts(pnDragged);
        RestoreAnchors(marks, TRUE);
        return bResult;
    }
    if (t < 2)
        return FALSE;
    // The end being dragged is treated as having no port, so it follows the pointer instead of
    // being pulled back or cut at an outline.
    const int nDragged = pnDragged ? *pnDragged : -1;
    CFODrawShape* pStart = nDragged == 0 ? nullptr : GetStartPort();
    CFODrawShape* pEnd = nDragged == t - 1 ? nullptr : GetEndPort();
    std::vector<POINT>& tp = m_trackPoints;
    const auto attach = [&](CFODrawShape* pPort, std::size_t nEnd) {
        if (!pPort)
            return;
        tp[nEnd] = UrLinkPoint(pPort);
        pPort->ResetTrackPoints();
        if (FOPortOps* pOps = FOAsPort(pPort); pOps && pOps->GetOwner())
            pOps->GetOwner()->ResetTrackPoints();
    };
    attach(pStart, 0);
    attach(pEnd, static_cast<std::size_t>(t) - 1);
    if (t > 2) {
        // This needs the attached end positions, and the cut below needs the straightened bends,
        // so the three steps keep this order.
        UrStraightenBend(tp[0], tp[1], tp[2]);
        UrStraightenBend(tp[static_cast<std::size_t>(t) - 1], tp[static_cast<std::size_t>(t) - 2],
                         tp[static_cast<std::size_t>(t) - 3]);
    }
    const int nGap = GetEndGap();
    const auto clip = [&](CFODrawShape* pPort, std::size_t nEnd, std::size_t nNext) {
        FOPortOps* pOps = UrCentrePort(pPort);
        if (!pOps)
            return;
        CFOArea area;
        pOps->GetOwner()->ApplyTrackPoints(&area);
        POINT out = tp[nEnd];
        area.FirstIntersection(out, tp[nEnd], tp[nNext], &nGap);
        tp[nEnd] = out;
    };
    clip(pStart, 0, 1);
    clip(pEnd, static_cast<std::size_t>(t) - 1, static_cast<std::size_t>(t) - 2);
    RestoreAnchors(marks, TRUE);
    return TRUE;
}

// Moves point i and lets its two neighbours follow just far enough to keep the path right-angled.
// The path's ends are not dragged along. For (0,0), (50,0), (50,40), (90,40), (90,80), moving
// point 2 by (5,7) gives (0,0), (55,0), (55,47), (90,47), (90,80). The indices of the neighbours
// that follow are returned, or -1.
void CFOUpRightLinkShape::ApplyDragRule(std::vector<POINT>& pts, int i, int dx, int dy, int* pnA, int* pnB)
{
    const int n = static_cast<int>(pts.size());
    const auto at = [&](int k) -> POINT& { return pts[static_cast<std::size_t>(k)]; };
    // Copies of the old positions; the decisions below compare these.
    const POINT p = at(i), f = at(0), l = at(n - 1);
    // A bend next to a resting end may slide only along the segment that joins them. In a
    // three-point path with one vertical and one horizontal segment both offsets become 0 and the
    // bend stays put.
    if (i == 1) {
        if (p.x == f.x)
            dx = 0;
        if (p.y == f.y)
            dy = 0;
    }
    if (i == n - 2) {
        if (p.x == l.x)
            dx = 0;
        if (p.y == l.y)
            dy = 0;
    }
    *pnA = *pnB = -1;
    POINT moveA{0, 0}, moveB{0, 0};
    if (i - 1 >= 1) {
        const POINT a = at(i - 1);
        int ax = dx, ay = dy;
        bool bDecided = false;
        // When the last point itself is dragged, its neighbour follows across the last segment: in
        // x if that segment is vertical, in y if it is horizontal.
        if (i == n - 1) {
            if (l.x == a.x) {
                ay = 0;
                bDecided = true;
            }
            if (l.y == a.y) {
                ax = 0;
                bDecided = true;
            }
        }
        // Here the neighbour hangs on the resting first point, so it may move only along the
        // segment between them. The second test in each condition leaves a straight run through
        // all three points undecided.
        if (!bDecided && i == 2) {
            if (f.x == a.x && a.x != p.x) {
                ax = 0;
                bDecided = true;
            }
            if (f.y == a.y && a.y != p.y) {
                ay = 0;
                bDecided = true;
            }
        }
        if (!bDecided && i - 2 >= 1) {
            const POINT c = at(i - 2);
            if (c.x == a.x) {
                if (c.y == a.y) {
                    // A doubled point has no direction of its own, so the segment before it
                    // decides: the zero-length one opens across it. After a vertical segment the
                    // neighbour follows in x.
                    if (i - 3 >= 0) {
                        const POINT d = at(i - 3);
                        if (d.x == a.x) {
                            ax = dx;
                            ay = 0;
                        } else if (d.y == a.y) {
                            ax = 0;
                            ay = dy;
                        }
                    }
                } else {
                    ax = 0;
                }
            } else if (c.y == a.y) {
                ay = 0;
            }
        }
        moveA = POINT{ax, ay};
        *pnA = i - 1;
    }
    // The following neighbour, by the same rules mirrored toward the end of the path.
    if (i + 1 <= n - 2) {
        const POINT b = at(i + 1);
        int bx = dx, by = dy;
        bool bDecided = false;
        if (i + 1 == n - 2) {
            if (l.x == b.x && b.x != p.x) {
                bx = 0;
                bDecided = true;
            }
            if (l.y == b.y && b.y != p.y) {
                by = 0;
                bDecided = true;
            }
        }
        if (!bDecided && i == 0) {
            if (f.x == b.x) {
                by = 0;
                bDecided = true;
            }
            if (f.y == b.y) {
                bx = 0;
                bDecided = true;
            }
        }
        if (!bDecided && i + 2 <= n - 2) {
            const POINT h = at(i + 2);
            if (h.x == b.x) {
                if (h.y == b.y) {
                    // The doubled case again, judged by the segment after the pair.
                    if (i + 3 <= n - 1) {
                        const POINT g = at(i + 3);
                        if (g.x == b.x) {
                            bx = dx;
                            by = 0;
                        } else if (g.y == b.y) {
                            bx = 0;
                            by = dy;
                        }
                    }
                } else {
                    bx = 0;
                }
            } else if (h.y == b.y) {
                by = 0;
            }
        }
        moveB = POINT{bx, by};
        *pnB = i + 1;
    }
    // Applied only now, when both neighbours have been decided on the old positions.
    if (*pnA >= 0) {
        at(*pnA).x += moveA.x;
        at(*pnA).y += moveA.y;
    }
    if (*pnB >= 0) {
        at(*pnB).x += moveB.x;
        at(*pnB).y += moveB.y;
    }
    at(i).x += dx;
    at(i).y += dy;
}

// Changes the committed path. The points the rule moved are written to both the page positions and
// the base points, which keeps the two in step. The bounds are left to the caller.
BOOL CFOUpRightLinkShape::MovePointTransformed(int nIndex, int dx, int dy)
{
    const int n = m_nPointCount;
    if (nIndex < 0 || nIndex >= n)
        return FALSE;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    std::vector<POINT> pts(m_basePoints.begin(), m_basePoints.begin() + n);
    for (POINT& p : pts)
        matrix.TransformPoint(p);
    int nA = -1, nB = -1;
    ApplyDragRule(pts, nIndex, dx, dy, &nA, &nB);
    for (int k : {nA, nB, nIndex}) {
        if (k < 0)
            continue;
        const POINT p = pts[static_cast<std::size_t>(k)];
        m_points[static_cast<std::size_t>(k)] = p;
        POINT base = p;
        matrix.InverseTransformPoint(base);
        m_basePoints[static_cast<std::size_t>(k)] = base;
    }
    return TRUE;
}

// The same move on the tracking points. It starts from the base points, so the offset is the whole
// distance since the drag began, not the last step.
BOOL CFOUpRightLinkShape::MoveControlPoint(int nIndex, int dx, int dy)
{
    const int t = m_nTrackPointCount;
    // The rule reads base points and the result goes to tracking points, so the index must be
    // valid in both.
    const int n = std::min(t, m_nPointCount);
    if (nIndex < 0 || nIndex >= t || nIndex >= n)
        return FALSE;
    // A bend moved by hand would be lost at the next computed route, so auto route goes off.
    // Dragging an end leaves it on.
    if (nIndex > 0 && nIndex < t - 1)
        SetAutoLayoutState(0);
    const AnchorMarks marks = MeasureAnchors(TRUE);
    m_scratchMatrix = *GetOrCreateMatrix();
    std::vector<POINT> pts(m_basePoints.begin(), m_basePoints.begin() + n);
    for (POINT& p : pts)
        m_scratchMatrix.TransformPoint(p);
    int nA = -1, nB = -1;
    ApplyDragRule(pts, nIndex, dx, dy, &nA, &nB);
    for (int k : {nA, nB, nIndex})
        if (k >= 0)
            m_trackPoints[static_cast<std::size_t>(k)] = pts[static_cast<std::size_t>(k)];
    RestoreAnchors(marks, TRUE);
    return TRUE;
}

// Takes a page position and turns it into an offset from the committed point. The tracking points
// move, not the path itself.
BOOL CFOUpRightLinkShape::SetBendIndex(int nIndex, int x, int y)
{
    const int t = std::min(m_nTrackPointCount, m_nPointCount);
    if (t <= 0)
        return FALSE;
    nIndex = std::clamp(nIndex, 0, t - 1);
    POINT p = m_basePoints[static_cast<std::size_t>(nIndex)];
    GetOrCreateMatrix()->TransformPoint(p);
    // MoveControlPoint clears auto route for an inner point; saving it here keeps that from
    // outlasting the call.
    const int nSaved = GetAutoLayoutState();
    SetAutoLayoutState(0);
    MoveControlPoint(nIndex, x - p.x, y - p.y);
    SetAutoLayoutState(nSaved);
    return TRUE;
}

void CFOUpRightLinkShape::SplitSegmentAt(int nFirst)
{
    if (nFirst < 0 || nFirst + 1 >= m_nPointCount)
        return;
    const POINT a = m_points[static_cast<std::size_t>(nFirst)];
    const POINT b = m_points[static_cast<std::size_t>(nFirst) + 1];
    // The added 1 rounds a half upward for positive sums: 0 and 5 give 3, 0 and 4 give 2.
    const CPoint mid((a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2);
    const int nLength = static_cast<int>(std::sqrt(double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y)));
    // A segment of length 20 stays whole, one of 21 is split.
    if (nLength <= 20)
        return;
    // The plain insert: the link's own insert would route the new points away.
    CFODrawShape::InsertPoint(nFirst + 1, mid);
    // The second, equal point adds a zero-length segment between the halves, so horizontal and
    // vertical can still alternate once it is pulled open. ApplyDragRule handles such doubled
    // points.
    CFODrawShape::InsertPoint(nFirst + 1, mid);
}

void CFOUpRightLinkShape::SplitFirstSegment() { SplitSegmentAt(0); }

// With fewer than two points the index is negative and SplitSegmentAt returns at once.
void CFOUpRightLinkShape::SplitLastSegment() { SplitSegmentAt(m_nPointCount - 2); }

// --- Drawing

void CFOUpRightLinkShape::GetFlowDashLengths(int nPhase, DWORD* pLengths)
{
    // The pattern is 36 long with a gap of 6 that moves on by 3 per phase. At phase 11 the gap
    // would run from 33 to 39, so it is divided: 3 at the start, 3 at the end.
    if (nPhase >= 11) {
        pLengths[0] = 0;
        pLengths[1] = 3;
        pLengths[2] = 30;
        pLengths[3] = 3;
        return;
    }
    // A negative phase would turn into a huge unsigned length. Phase 4 gives dash 12, gap 6, dash
    // 18, gap 0.
    nPhase = std::max(nPhase, 0);
    pLengths[0] = static_cast<DWORD>(3 * nPhase);
    pLengths[1] = 6;
    pLengths[2] = static_cast<DWORD>(30 - 3 * nPhase);
    pLengths[3] = 0;
}

void CFOUpRightLinkShape::CreateFlowPen(CPen& pen, int nPhase, int nLineWidth, COLORREF crColor)
{
    CBrush brush(crColor);
    LOGBRUSH lb{BS_SOLID, crColor, 0};
    brush.GetLogBrush(&lb);
    DWORD lengths[4];
    GetFlowDashLengths(nPhase, lengths);
    // Flat caps keep the gaps open; round or square ones would reach into them as the line grows
    // wider. A width below 1 is raised to 1.
    pen.CreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_BEVEL | PS_ENDCAP_FLAT, std::max(nLineWidth, 1), &lb, 4,
                  lengths);
}

void CFOUpRightLinkShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // The bounds are brought up to date before anything is drawn, shadow included.
    if (IsBoundsStale()) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    // The shadow is drawn first, with its own DC setup, so that the link covers it.
    if (GetPropShadow() && FOGetGlobalResources().m_bWithShadow) {
        PrepareShadowDC(pDC);
        OnDrawShadow(pDC);
        RestoreDrawDC(pDC);
    }
    PrepareDrawDC(pDC);
    BOOL bAutoStart = TRUE;
    GetPropBool(bAutoStart, P_ID_GAUGE_AUTO_START);
    // Runs before the phase is looked at, because it can end the animation and set the phase to -1
    // for this very drawing.
    if (bAutoStart)
        UpdateAnimationTimer();
    if (m_nPhase < 0) {
        if (GetPropFlat())
            OnDrawFlat(pDC);
        else
            OnDraw3d(pDC);
    } else {
        CPen pen;
        CreateFlowPen(pen, m_nPhase, GetLineWidth(), GetLineColor());
        // The flow pen replaces the one PrepareDrawDC left. It is deselected again before it goes
        // out of scope, as GDI requires of a pen about to be deleted.
        CPen* pOld = pDC->SelectObject(&pen);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        if (GetPropFlat())
            OnDrawFlat(pDC);
        else
            OnDraw3d(pDC);
        pDC->SetBkMode(nOldMode);
        pDC->SelectObject(pOld);
    }
    RestoreDrawDCAlias(pDC);
}

int CFOUpRightLinkShape::NextCornerIndex(const CPoint& point, int k, BOOL bStrict)
{
    return UrNextCorner(m_points.data(), m_nPointCount, point, k, bStrict);
}

// Draws one line per straight run, so points lying along a run do not break it up. For (0,0),
// (50,0), (50,40), (90,40) that makes three lines. At least one point is required.
void CFOUpRightLinkShape::DrawRuns(CDC* pDC, const POINT* pPoints, int n, BOOL bAlpha)
{
    const int nAlpha = GetPropTransparentValue();
    const auto drawRun = [&](const POINT& a, const POINT& b) {
        if (bAlpha)
            UrSetAlpha(nAlpha);
        FOGetVisualProxy()->DrawLine(pDC, a, b);
    };
    POINT cur = pPoints[0];
    int k = 1;
    while (k < n) {
        // The first run is not strict, so a spike that folds back on it is left out of the line.
        const int j = UrNextCorner(pPoints, n, CPoint(cur), k, k > 1);
        const POINT p = pPoints[j];
        if (j >= n - 1) {
            // A path that ends in repeated points would otherwise finish with a line of no length.
            if (!UrSame(p, cur))
                drawRun(cur, p);
            break;
        }
        // Skips to the end of the next run. The next pass measures again from the corner p, so
        // nothing is lost, and k grows each time, which ends the loop.
        k = UrNextCorner(pPoints, n, CPoint(p), j + 1, j < n - 3);
        drawRun(cur, p);
        cur = p;
    }
}

BOOL CFOUpRightLinkShape::GetCenterTriangle(POINT* pTri)
{
    // The shortened line must hold at least m_nPointCount points, because that count is passed
    // along with it.
    const std::vector<POINT> line = GetShortenedPoints();
    return GetCenterTriangle(line.data(), m_nPointCount, pTri);
}

BOOL CFOUpRightLinkShape::GetCenterTriangle(const POINT* pPoints, int n, POINT* pTri)
{
    // The segment after point n / 2 carries the triangle: from point 1 to 2 with three points,
    // from 2 to 3 with four or five.
    const int u = n / 2;
    // A two-point path has no segment after its middle point.
    if (n <= 0 || u + 1 >= n)
        return FALSE;
    const POINT a = pPoints[u], b = pPoints[u + 1];
    if (UrSame(a, b))
        return FALSE;
    const POINT m{FOMidClamped(a.x, b.x), FOMidClamped(a.y, b.y)};
    if (a.y == b.y) {
        // The tip points along the path. From (0,0) to (100,0) the triangle is (60,0), (40,-10),
        // (40,10), and its size does not depend on the segment's length.
        const int s = b.x > a.x ? 1 : -1;
        pTri[0] = POINT{m.x + 10 * s, a.y};
        pTri[1] = POINT{m.x - 10 * s, a.y - 10};
        pTri[2] = POINT{m.x - 10 * s, a.y + 10};
        return TRUE;
    }
    if (a.x == b.x) {
        const int s = b.y > a.y ? 1 : -1;
        pTri[0] = POINT{a.x, m.y + 10 * s};
        pTri[1] = POINT{a.x + 10, m.y - 10 * s};
        pTri[2] = POINT{a.x - 10, m.y - 10 * s};
        return TRUE;
    }
    // A diagonal segment gets no triangle.
    return FALSE;
}

void CFOUpRightLinkShape::DrawUpRightBody(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    std::vector<POINT> line = GetShortenedPoints();
    // A link outside a model, or with a single point, goes to the proxy as one polyline instead of
    // run by run.
    if (n >= 2 && GetModel()) {
        DrawRuns(pDC, line.data(), n, TRUE);
    } else {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        UrSetAlpha(GetPropTransparentValue());
        FOGetVisualProxy()->DrawPolyline(pDC, line.data(), n);
        pDC->SetBkMode(nOldMode);
    }
    BOOL bDots = FALSE, bTriangle = FALSE;
    GetPropBool(bDots, P_ID_SHOW_UPRIGHTLINK_CORNER_DOT);
    GetPropBool(bTriangle, P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW);
    const COLORREF cr = GetLineColor();
    // Rounded corners do not pass through the bend points, so dots there would lie off the line.
    // The two ends get no dot.
    if (bDots && !m_bRounded && n > 2) {
        int w = 4;
        GetPropInt(w, P_ID_LINE_WIDTH);
        const int r = GetCornerDotRadius(w);
        CBrush brush(cr);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        // Without a pen the dot is pure fill and gains no outline from the current, possibly
        // dashed, pen.
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        for (int i = 1; i < n - 1; ++i) {
            const POINT& p = m_points[static_cast<std::size_t>(i)];
            pDC->Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
        }
        // The old objects go back before the local brush is destroyed at the end of this block.
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    POINT tri[3];
    if (bTriangle && GetCenterTriangle(line.data(), n, tri)) {
        CBrush brush(cr);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        pDC->Polygon(tri, 3);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    // Arrows and label come last and lie on top of the line, the dots and the triangle.
    DrawLinkArrows(pDC);
    DrawLinkLabel(pDC);
}

void CFOUpRightLinkShape::OnDrawFlat(CDC* pDC) { DrawUpRightBody(pDC); }

// The flat and the 3D look share one body; derived classes override the two separately.
void CFOUpRightLinkShape::OnDraw3d(CDC* pDC) { DrawUpRightBody(pDC); }

void CFOUpRightLinkShape::DrawHighlight(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    if (n < 2 || !GetModel()) {
        CFOLinkShape::DrawHighlight(pDC);
        return;
    }
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    // Highlights the full path, not the line shortened for drawing, and without setting the link's
    // transparency.
    std::vector<POINT> line(m_points.begin(), m_points.begin() + n);
    DrawRuns(pDC, line.data(), n, FALSE);
    pDC->SelectObject(pOld);
}

// --- Flow animation

void CFOUpRightLinkShape::StopAnimationTimer()
{
    // The phase is left alone here; a caller that wants the ordinary pen back sets it to -1. The
    // id is cleared even when there is no view to ask.
    if (m_nTimerId > 0)
        if (FOCanvasHooks* pView = GetView())
            pView->StopShapeTimer(static_cast<UINT>(m_nTimerId));
    m_nTimerId = -1;
}

// Called from drawing, so a timer starts or stops when the link is next painted. It runs outside
// design mode and only while HasRoomForMark holds.
void CFOUpRightLinkShape::UpdateAnimationTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        // On the return to design mode a running link drops its dashes and asks for a repaint; one
        // that was not running needs nothing.
        if (m_nTimerId > 0) {
            StopAnimationTimer();
            m_nPhase = -1;
            UpdateBounds();
            Invalidate();
        }
        return;
    }
    const BOOL bRoom = HasRoomForMark();
    if (m_nTimerId > 0) {
        if (!bRoom) {
            m_nPhase = -1;
            StopAnimationTimer();
        }
        return;
    }
    FOCanvasHooks* pView = GetView();
    if (bRoom && pView) {
        const UINT nId = pView->StartShapeTimer(this, static_cast<UINT>(m_nTimerInterval));
        // A refused timer comes back as 0 and is kept as -1, so the next drawing tries again.
        m_nTimerId = nId > 0 ? static_cast<int>(nId) : -1;
    }
}

void CFOUpRightLinkShape::OnTimer(UINT nTimerId)
{
    // The id is compared so that ticks of other timers reach the base class.
    if (m_nTimerId > 0 && nTimerId == static_cast<UINT>(m_nTimerId)) {
        StepAnimation();
        UpdateBounds();
        Invalidate();
        return;
    }
    CFOLinkShape::OnTimer(nTimerId);
}

int CFOUpRightLinkShape::StepAnimation()
{
    // The first tick takes -1 to 0, and 11 is followed by 0. Twelve steps of 3 make up the full
    // pattern length of 36, so the dashes run on without a jump.
    m_nPhase = (m_nPhase + 1) % 12;
    return 1;
}

void CFOUpRightLinkShape::SetView(FOCanvasHooks* pView)
{
    // The timer is stopped while the old view can still be reached; after the base call GetView
    // would no longer return it.
    if (!pView && GetView())
        StopAnimationTimer();
    CFOLinkShape::SetView(pView);
}

// --- Rounded variant

CFOPRoundUpRightLinkShape::CFOPRoundUpRightLinkShape()
{
    SetShapeType(kTypeId);
    FOPPropertyValue v;
    v.SetInt(2);
    SetPropValue(P_ID_LINE_WIDTH, v);
    m_bRounded = TRUE;
}

CFOPRoundUpRightLinkShape::CFOPRoundUpRightLinkShape(const CFOPRoundUpRightLinkShape& other) : CFOUpRightLinkShape()
{
    SetShapeType(kTypeId);
    m_bRounded = TRUE;
    // Overwrites the rounded flag set above with that of the source.
    CFOUpRightLinkShape::operator=(other);
}

CFODrawShape* CFOPRoundUpRightLinkShape::Copy() const { return new CFOPRoundUpRightLinkShape(*this); }

void CFOPRoundUpRightLinkShape::DrawTrackPolygon(CDC* pDC) { DrawRoundedTrack(pDC); }

void CFOPRoundUpRightLinkShape::OnDrawShadow(CDC* pDC) { DrawRoundedShadow(pDC); }

void CFOUpRightLinkShape::DrawRoundedTrack(CDC* pDC)
{
    // A link whose rounded flag is off gets the plain tracking polygon.
    if (!m_bRounded || !pDC) {
        CFOLinkShape::DrawTrackPolygon(pDC);
        return;
    }
    if (m_nTrackPointCount < 1)
        return;
    FOGetVisualProxy()->DrawRoundedPolyline(pDC, m_trackPoints.data(), m_nTrackPointCount, FOLinkCornerRadius());
    const int t = m_nTrackPointCount;
    // With no brush the arrow outlines stay hollow during the drag.
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    if (CFOBaseEndObject* pStart = GetStartArrow(); pStart && t > 1) {
        // The first pair is the arrow's tip, the second the neighbouring point that gives its
        // direction. A single point has no direction, hence the test for t > 1.
        pStart->SetDirectionPointsXY(m_trackPoints[0].x, m_trackPoints[0].y, m_trackPoints[1].x, m_trackPoints[1].y);
        pStart->DrawOutline(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow(); pEnd && t > 1) {
        const POINT& a = m_trackPoints[static_cast<std::size_t>(t) - 1];
        const POINT& b = m_trackPoints[static_cast<std::size_t>(t) - 2];
        pEnd->SetDirectionPointsXY(a.x, a.y, b.x, b.y);
        pEnd->DrawOutline(pDC);
    }
    pDC->SelectObject(pOldBrush);
}

void CFOUpRightLinkShape::DrawRoundedShadow(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    std::vector<POINT> shadow(m_points.begin(), m_points.begin() + n);
    for (POINT& p : shadow) {
        // Clamped, so that a point near the limit of the coordinate range does not wrap round to
        // the other side.
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    FOGetVisualProxy()->DrawRoundedPolylineEx(pDC, shadow.data(), n, FOLinkCornerRadius());
    pDC->SetBkMode(nOldMode);
    const auto fill = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
        if (!pArrow)
            return;
        // The arrow is aimed at the shifted points before it is filled, so its shadow joins the
        // shadow of the line.
        pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
        pArrow->FillOutline(pDC);
    };
    if (n > 1) {
        fill(GetStartArrow(), shadow[0], shadow[1]);
        fill(GetEndArrow(), shadow[static_cast<std::size_t>(n) - 1], shadow[static_cast<std::size_t>(n) - 2]);
    }
}
