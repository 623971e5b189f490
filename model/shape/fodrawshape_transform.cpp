// Moving, sizing and placing a draw shape, turning, mirroring, skewing and scaling it (each in an
// apply form and a tracking form that writes only the track points), and snapping points to it.
// The shape's transform changes; its base points never do.
#include "shape/fodrawshape.h"

#include "geom/fogeom.h"
#include "geometry/fopgeom.h"
#include "page/fofraction.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <climits>
#include <cmath>
#include <cstdint>

// --- Moving and sizing

void CFODrawShape::OffsetPosition(int dx, int dy)
{
    // A property that cannot be read counts as not protecting. Even when protection zeroes both
    // offsets, the adjustment still runs and the matrix and points are still written.
    FOPPropertyValue value;
    if (GetPropValue(value, P_ID_XPOSPROTECT) && value.m_bValue)
        dx = 0;
    if (GetPropValue(value, P_ID_YPOSPROTECT) && value.m_bValue)
        dy = 0;
    if (GetPropValue(value, P_ID_MOVEPROTECT) && value.m_bValue)
        dx = dy = 0;
    CSize offset(dx, dy);
    AdjustMoveOffset(&offset);
    // An existing matrix is changed in place and handed back, so SetMatrix must accept the very
    // pointer the shape already holds.
    CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;
    pMatrix->TranslatePoint(CPoint(offset.cx, offset.cy));
    SetMatrix(pMatrix);
    ApplyMatrixToPoints();
    UpdateBounds();
}

void CFODrawShape::OffsetBy(int dx, int dy) { OffsetPosition(dx, dy); }

// A zero offset or move protection returns before anything is touched, unlike in OffsetPosition,
// which would still rewrite the matrix.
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

// A null pointer counts as no movement on that axis.
void CFODrawShape::MoveByPoint(const int* pdx, const int* pdy) { MoveIfAllowed(pdx ? *pdx : 0, pdy ? *pdy : 0); }

void CFODrawShape::OffsetShape(int dx, int dy)
{
    if (dx != 0 || dy != 0)
        OffsetPosition(dx, dy);
    // OffsetPosition leaves the track points as they were, so they are reset here, also for a zero
    // offset, which drops what an earlier drag left in them.
    ResetTrackPoints();
    UpdateBounds();
}

// The target is turned into an offset from the bounding box corner: left at 40 and x = 100 give dx
// = 60. OffsetPosition may still reduce it for a protected axis, so the shape need not arrive at
// (x, y).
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
    const int cx = FOMidClamped(rc.left, rc.right);
    const int cy = FOMidClamped(rc.top, rc.bottom);
    if (cx != x || cy != y)
        OffsetPosition(x - cx, y - cy);
    ResetTrackPoints();
    UpdateBounds();
}

// The other coordinate of the top-left corner is kept.
void CFODrawShape::SetLeft(int x) { MoveTo(x, GetBoundRect().top); }

void CFODrawShape::SetTop(int y) { MoveTo(GetBoundRect().left, y); }

// The top left corner stays. A size of zero or less changes nothing, because SetPosition turns
// such a rectangle away.
void CFODrawShape::SetSize(int cx, int cy)
{
    const CRect rc = GetBoundRect();
    SetPosition(CRect(rc.left, rc.top, rc.left + cx, rc.top + cy));
}

// The other size is kept.
void CFODrawShape::SetWidth(int cx)
{
    const CRect rc = GetBoundRect();
    SetSize(cx, rc.bottom - rc.top);
}

void CFODrawShape::SetHeight(int cy)
{
    const CRect rc = GetBoundRect();
    SetSize(rc.right - rc.left, cy);
}

void CFODrawShape::SetPositionRect(const CRect& rect) { SetPosition(rect); }

// As written, this accepts the corner unchanged, so AdjustMoveOffset leaves its offset as it came.
void CFODrawShape::SnapMovedTopLeft(CPoint& ptResult, const CPoint& point) { ptResult = point; }

int CFODrawShape::AdjustMoveOffset(CSize* pOffset)
{
    if (!pOffset)
        return 1;
    CRect rc = GetBoundRect();
    rc.OffsetRect(pOffset->cx, pOffset->cy);
    CPoint pt;
    SnapMovedTopLeft(pt, CPoint(rc.left, rc.top));
    // The snap's correction is added to the offset: a left edge at 10 moved by 7 reaches 17, and a
    // snap to 20 would raise the offset to 10.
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
    // An axis with no extent cannot be scaled by a ratio. Setting both sizes to 1 makes its factor
    // 1, which avoids a division by zero and lets a flat line be placed and stretched along its
    // length.
    if (ow == 0)
        nw = ow = 1;
    if (oh == 0)
        nh = oh = 1;
    CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;
    if (nw != ow || nh != oh) {
        // Scaling about the old top left corner keeps that corner in place, so the move below is
        // simply the difference of the corners. Bounds from 10 to 60 set to 30 to 130 are scaled
        // by 2, then moved by 20.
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

// Widened before subtracting, since two coordinates at opposite ends of the range differ by more
// than an int can hold.
std::int64_t Abs64(LONG a, LONG b)
{
    const std::int64_t d = std::int64_t(a) - b;
    return d < 0 ? -d : d;
}

// The centre of the rectangle, integer halves toward zero.
CPoint GetBoundCentre(const CRect& rc)
{
    return CPoint(static_cast<int>((std::int64_t(rc.left) + rc.right) / 2),
                  static_cast<int>((std::int64_t(rc.top) + rc.bottom) / 2));
}

// Tenths of a degree; whole tenths take the matrix's own turn (exact quarter turns).
void RotateTenths(CFOMatrix& m, double dAngle)
{
    // The size limit keeps the cast to int in range. A fraction such as 123.5, that is 12.35
    // degrees, goes through sine and cosine instead.
    if (dAngle == std::trunc(dAngle) && std::fabs(dAngle) < 1e9) {
        m.Rotate(static_cast<int>(dAngle));
        return;
    }
    const double a = dAngle * 0.1 * 0.017453292519943295;
    m.RotateSinCos(std::sin(a), std::cos(a));
}

// The reflection across the line A-B, composed about the point C.
void ComposeMirror(CFOMatrix& m, const CPoint& a, const CPoint& b, const CPoint& c)
{
    // Flips about C first and shifts at the end, so the shift alone accounts for where the line
    // lies. Points with the same x, coincident ones included, take the vertical case.
    m.Translate(-c.x, -c.y);
    if (a.x == b.x) {
        m.Scale(-1.0, 1.0);
    } else if (a.y == b.y) {
        m.Scale(1.0, -1.0);
    } else {
        // A reflection across a slanted line is a vertical flip followed by a turn. The two turns
        // together make 360 degrees less twice the line's angle: for g = 4500, r is 9000 or 90
        // degrees, and the half turn brings it to 270.
        m.Scale(1.0, -1.0);
        const int g = FOGetLineAngle(POINT{b.x - a.x, b.y - a.y});
        const int r = FONormalizeAngleHundredths((9000 - g) * 2);
        RotateTenths(m, r / 10.0);
        m.Rotate(1800);
    }
    m.Translate(c.x, c.y);
    // So far C has stayed where it was; it has to land on its own mirror image. For the line x =
    // 100 and C = (40, 50), the image is (160, 50), so everything shifts by 120.
    POINT c2 = c;
    FOReflectPoint(c2, a, b);
    m.Translate(static_cast<double>(c2.x) - c.x, static_cast<double>(c2.y) - c.y);
}

template <class Compose>
void ApplyAbout(CFOMatrix& m, double ox, double oy, Compose compose)
{
    m.Translate(-ox, -oy);
    compose(m);
    m.Translate(ox, oy);
}

}  // namespace

// Commits a change about (ox, oy). The op has to name its matrix m, the lambda's parameter. The
// points are recomputed from the stored matrix before the track points and bounds are refreshed,
// and the do-while makes the macro a single statement.
#define FO_APPLY(ox, oy, op)                                                    \
    do {                                                                        \
        CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;             \
        ApplyAbout(*pMatrix, ox, oy, [&](CFOMatrix& m) { op; });                \
        SetMatrix(pMatrix);                                                     \
        ApplyMatrixToPoints();                                                  \
        ResetTrackPoints();                                                     \
        UpdateBounds();                                                         \
    } while (0)

// The preview counterpart: it starts from a copy of the stored matrix each time, so successive
// calls in a drag replace each other instead of adding up.
#define FO_TRACK(ox, oy, op)                                                    \
    do {                                                                        \
        m_scratchMatrix = *GetOrCreateMatrix();                                 \
        ApplyAbout(m_scratchMatrix, ox, oy, [&](CFOMatrix& m) { op; });         \
        TrackThroughScratch();                                                  \
    } while (0)

// m_scratchMatrix must be set before the call. The loop stops at the smaller of the two counts,
// and the whole of m_anchors is carried along, from slot 1 to slot 2.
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

// A protected extent gets the factor 1, so the other axis can still be scaled.
void CFODrawShape::Scale(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    FO_APPLY(ox, oy, m.Scale(sx, sy));
}

// Applies the same protections as Scale, so the preview shows what Scale would do.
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
    Scale(sx, sy, FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
}

void CFODrawShape::ScaleShape(double sx, double sy) { ScaleFromCenter(sx, sy); }

// A fraction without a positive denominator has no value: the shape is left as it is.
void CFODrawShape::ScaleByFractions(const CPoint& ptOrigin, const FOFraction& fx, const FOFraction& fy)
{
    if (!fx.IsValid() || !fy.IsValid())
        return;
    Scale(fx.ToDouble(), fy.ToDouble(), ptOrigin.x, ptOrigin.y);
}

// size is the new extent, not a change to it: a width of 50 with size.cx = 100 scales by 2. A zero
// extent is refused, as it would flatten the shape for good; a negative one mirrors it.
void CFODrawShape::ResizeByHandle(const CSize& size, int nFixedIndex)
{
    if (size.cx == 0 || size.cy == 0)
        return;
    const CRect rc = GetBoundRect();
    const int cx = FOMidClamped(rc.left, rc.right), cy = FOMidClamped(rc.top, rc.bottom);
    // Column and row into xs and ys, clockwise from the top left corner: index 4 is {2, 2}, the
    // bottom right, and 7 the left middle. An index outside 0 to 7 keeps the centre fixed.
    static constexpr int kFixed[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    const int xs[3] = {rc.left, cx, rc.right};
    const int ys[3] = {rc.top, cy, rc.bottom};
    int fx = cx, fy = cy;
    if (nFixedIndex >= 0 && nFixedIndex < 8) {
        fx = xs[kFixed[nFixedIndex][0]];
        fy = ys[kFixed[nFixedIndex][1]];
    }
    const double w = double(rc.right) - rc.left, h = double(rc.bottom) - rc.top;
    // A flat bounding box gives no ratio to scale by, so the shape is left as it is.
    if (w == 0 || h == 0)
        return;
    Scale(size.cx / w, size.cy / h, fx, fy);
}

// The angle is in tenths of a degree and may carry a fraction: 900 is a quarter turn.
void CFODrawShape::RotateAround(double dAngle, double cx, double cy)
{
    FO_APPLY(cx, cy, RotateTenths(m, dAngle));
}

void CFODrawShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    FO_TRACK(cx, cy, RotateTenths(m, dAngle));
}

void CFODrawShape::Rotate(int nAngle)
{
    const CRect rc = GetBoundRect();
    RotateAround(static_cast<double>(nAngle), FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
}

// The point (x, y) stays in place under the skew. Each axis has one form that changes the shape
// and one that fills only the track points.
void CFODrawShape::SkewXAround(int nAngle, double x, double y) { FO_APPLY(x, y, m.SkewX(nAngle)); }

void CFODrawShape::GetSkewXPoints(int nAngle, double x, double y) { FO_TRACK(x, y, m.SkewX(nAngle)); }

void CFODrawShape::SkewYAround(int nAngle, double x, double y) { FO_APPLY(x, y, m.SkewY(nAngle)); }

void CFODrawShape::GetSkewYPoints(int nAngle, double x, double y) { FO_TRACK(x, y, m.SkewY(nAngle)); }

#undef FO_APPLY
#undef FO_TRACK

void CFODrawShape::MirrorAroundLine(const CPoint& ptA, const CPoint& ptB)
{
    // The centre is taken before the matrix changes and serves only as the pivot for the flip; the
    // line decides where the shape ends up.
    const CPoint c = GetBoundCentre(GetBoundRect());
    CFOMatrix* pMatrix = m_pMatrix ? m_pMatrix : new CFOMatrix;
    ComposeMirror(*pMatrix, ptA, ptB, c);
    SetMatrix(pMatrix);
    ApplyMatrixToPoints();
    ResetTrackPoints();
    UpdateBounds();
}

// Mirrors the shape itself across the line through the two points, not only its track points. Two
// equal points define no line, so they are ignored, as is a null.
void CFODrawShape::TrackSkew(const POINT* pFrom, const POINT* pTo)
{
    if (!pFrom || !pTo || (pFrom->x == pTo->x && pFrom->y == pTo->y))
        return;
    MirrorAroundLine(CPoint(*pFrom), CPoint(*pTo));
}

void CFODrawShape::GetMirroredPoints(const CPoint& ptA, const CPoint& ptB)
{
    const CPoint c = GetBoundCentre(GetBoundRect());
    m_scratchMatrix = *GetOrCreateMatrix();
    ComposeMirror(m_scratchMatrix, ptA, ptB, c);
    TrackThroughScratch();
}

// --- Snapping

BOOL CFODrawShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    const std::int64_t h = GetHandleSize();
    const CRect rc = GetBoundRect();
    const FOPRect r(rc.left, rc.top, rc.right, rc.bottom);
    const FOPPoint middles[4] = {r.TopCenter(), r.RightCenter(), r.BottomCenter(), r.LeftCenter()};
    for (int i = 0; i < 4; ++i) {
        // The distance is the sum of both axes, and the first middle in range wins even if a later
        // one is nearer. With a handle size of 8, the first three reach up to 15 units and the
        // left one up to 7.
        const std::int64_t d = Abs64(point.x, middles[i].x) + Abs64(point.y, middles[i].y);
        // The left middle snaps only within one handle size.
        if (d < (i < 3 ? 2 * h : h)) {
            ptResult = CPoint(middles[i].x, middles[i].y);
            return TRUE;
        }
    }
    // The edge test treats each axis alone, so without this a point far above the box but in line
    // with its left edge would snap to it.
    if (point.x < rc.left - h || point.x > rc.right + h || point.y < rc.top - h || point.y > rc.bottom + h)
        return FALSE;
    // The nearer edge of each axis within the handle size; the left and top edges win a tie.
    const auto nearest = [h](LONG p, LONG lo, LONG hi, std::int64_t& d) {
        bool bFound = false;
        // Stands for "no edge yet", so that the second test can compare against it; later d is the
        // signed step to the edge.
        d = INT_MAX;
        if (Abs64(p, lo) <= h) {
            d = std::int64_t(lo) - p;
            bFound = true;
        }
        if (Abs64(p, hi) <= h && Abs64(hi, p) < (d < 0 ? -d : d)) {
            d = std::int64_t(hi) - p;
            bFound = true;
        }
        return bFound;
    };
    std::int64_t dx = 0, dy = 0;
    const bool bX = nearest(point.x, rc.left, rc.right, dx);
    const bool bY = nearest(point.y, rc.top, rc.bottom, dy);
    // An axis with no edge in range keeps its coordinate: with the left edge at 100 and a handle
    // size of 8, (103, 150) becomes (100, 150) if no horizontal edge is near.
    ptResult = CPoint(static_cast<int>(point.x + (bX ? dx : 0)), static_cast<int>(point.y + (bY ? dy : 0)));
    return bX || bY ? TRUE : FALSE;
}

// Tries the live points, then the centre of the bounds. A candidate must lie within half the
// handle size on both axes.
BOOL CFODrawShape::SnapToVertex(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    const std::int64_t e = GetHandleSize() / 2;
    std::int64_t bestX = INT_MAX, bestY = INT_MAX;
    bool bFound = false;
    const auto tryPoint = [&](const POINT& v) {
        const std::int64_t ax = Abs64(point.x, v.x), ay = Abs64(point.y, v.y);
        // The best values are stored as signed steps, so they are compared by magnitude. A later
        // candidate wins only if it is nearer on both axes: after (3, 1), one at (1, 2) does not
        // replace it, and a tie keeps the earlier.
        if (ax <= e && ay <= e && ax < (bestX < 0 ? -bestX : bestX) && ay < (bestY < 0 ? -bestY : bestY)) {
            bestX = std::int64_t(v.x) - point.x;
            bestY = std::int64_t(v.y) - point.y;
            bFound = true;
        }
    };
    for (int i = 0; i < m_nPointCount; ++i)
        tryPoint(m_points[static_cast<std::size_t>(i)]);
    tryPoint(GetBoundCentre(GetBoundRect()));
    if (bFound)
        ptResult = CPoint(static_cast<int>(point.x + bestX), static_cast<int>(point.y + bestY));
    return bFound ? TRUE : FALSE;
}

// --- Moving points along the shape's segments

namespace {

// The point moved by d along the direction from a to b (steps rounded); unchanged for d = 0 or
// a = b. The direction is taken in doubles, for ends at the two sides of the int range.
void StepAlong(CPoint& point, const POINT& a, const POINT& b, int d, int nSign)
{
    const double vx = static_cast<double>(b.x) - a.x, vy = static_cast<double>(b.y) - a.y;
    const double len = std::sqrt(vx * vx + vy * vy);
    if (d == 0 || len == 0.0)
        return;
    // From (0, 0) to (30, 40) the length is 50, so d = 10 gives the steps 6 and 8. A negative d
    // goes the other way, and nothing stops the step at b.
    const int sx = FORound(vx / len * d), sy = FORound(vy / len * d);
    point.x = FOAddClamped(point.x, nSign * sx);
    point.y = FOAddClamped(point.y, nSign * sy);
}

}  // namespace

void CFODrawShape::MoveAlongFirstSegment(CPoint& point, const int* pnDistance)
{
    if (!pnDistance || m_nPointCount < 2)
        return;
    // The segment supplies only the direction; the point that moves is the caller's and need not
    // lie on the shape.
    const POINT& a = m_points[0];
    const POINT& b = m_points[1];
    StepAlong(point, a, b, *pnDistance, 1);
}

void CFODrawShape::MoveAlongLastSegment(CPoint& point, const int* pnDistance)
{
    if (!pnDistance || m_nPointCount < 2)
        return;
    const POINT& a = m_points[static_cast<std::size_t>(m_nPointCount - 2)];
    const POINT& b = m_points[static_cast<std::size_t>(m_nPointCount - 1)];
    // The direction runs towards the last point, and the sign -1 turns it round, so a positive
    // distance leads from the end back into the shape.
    StepAlong(point, a, b, *pnDistance, -1);
}

void CFODrawShape::MovePointTowards(CPoint& point, const CPoint& target, const int* pnDistance)
{
    // The point is also passed as the start of the direction, by reference. This works because
    // StepAlong computes both steps before it writes either coordinate.
    if (pnDistance)
        StepAlong(point, point, target, *pnDistance, 1);
}

void CFODrawShape::PullPointTowards(CPoint& point, const CPoint& target, const int* pnDistance)
{
    // The direction is taken from the target to the point and then reversed, so a positive
    // distance also moves towards the target; the difference from MovePointTowards is that the
    // steps are rounded with the opposite sign.
    if (pnDistance)
        StepAlong(point, target, point, *pnDistance, -1);
}

