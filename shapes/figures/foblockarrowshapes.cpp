/*
 * Builds the block arrows, folded corner, cross, parallelogram and trapezoid as polygons whose
 * points are fractions of a rectangle, in whole-number arithmetic. For a figure that can be
 * reshaped, ClampFigureAnchor limits a proposed anchor against the base points and
 * ApplyFigureAnchor shifts the points that depend on it. The apply step does no limiting of its
 * own, so it expects a point that has been clamped. Point order is a contract: the move tables,
 * clamps, flap and outline code address points by index. The parallelogram also keeps a label
 * point, whose slot 1 holds the base position, slot 0 that position after the matrix, and slot 2
 * the position used while tracking.
 */
#include "figures/foblockarrowshapes.h"
#include "geometry/fomatrix.h"

#include "dc.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <cmath>

// The schema number goes into archives. VERSIONABLE_SCHEMA makes MFC pass a differing stored
// number on to the loading code; without it such an object would fail to load with a bad-schema
// exception.
FO_IMPLEMENT_FIGURE(CFORightArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOTopArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOLeftRightArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOUpDownArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOQuadArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOLeftRightUpArrowShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOCornerShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOCrossShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOParallelogramShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOTrapezoidShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// Unpacks a rectangle into edges and signed sides. Nothing is normalised, so a rectangle whose
// right edge lies left of its left edge gives a negative W, and the fractions then run the other
// way.
struct ArrowBox {
    explicit ArrowBox(const CRect& rc)
        : L(rc.left), T(rc.top), R(rc.right), B(rc.bottom), W(rc.right - rc.left), H(rc.bottom - rc.top)
    {
    }
    LONG L, T, R, B, W, H;
};

// n / d of a side, taken in 64 bits for sides as long as the stored range.
LONG Part(LONG v, int n, int d) { return static_cast<LONG>(static_cast<long long>(v) * n / d); }

}  // namespace

// ---- Right arrow

void CFORightArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    // Clockwise from the shaft's upper left corner. A rectangle from (0, 0) to (100, 40) puts the
    // shaft between y 10 and 30, the head's back edge at x 75 and the tip at (100, 20). Lower
    // points subtract H / 4 from B instead of adding three quarters to T, so both margins lose the
    // same fraction: with H 10 each is 2.
    const ArrowBox b(rect);
    p[0] = {b.L, b.T + b.H / 4};
    p[1] = {b.R - b.W / 4, b.T + b.H / 4};
    p[2] = {b.R - b.W / 4, b.T};
    p[3] = {b.R, b.T + b.H / 2};
    p[4] = {b.R - b.W / 4, b.B};
    p[5] = {b.R - b.W / 4, b.B - b.H / 4};
    p[6] = {b.L, b.B - b.H / 4};
}

// The anchor is point 1, where the upper shaft edge meets the head. It may run from the tail to
// the tip, and from the head's top corner down to mid-height; beyond that the upper and lower
// shaft edges would cross.
void CFORightArrowShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[0].x, q[3].x);
    pt.y = FOFigureLimit(pt.y, q[2].y, FOMidClamped(q[2].y, q[4].y));
}

void CFORightArrowShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // Each entry is a point index with the factors for the x and y offsets. The head's back edge
    // (1, 2, 4, 5) follows x; the upper shaft edge (0, 1) follows y and the lower one (5, 6) goes
    // against it, so the shaft stays centred. Tip 3 is absent and stays put.
    static const FOFigureAnchorMove kMoves[] = {{0, 0, 1}, {1, 1, 1}, {2, 1, 0}, {4, 1, 0}, {5, 1, -1}, {6, 0, -1}};
    FOApplyFigureAnchorMoves(q, kMoves, 6, AnchorOffsetX(pt), AnchorOffsetY(pt));
}

// ---- Up arrow

void CFOTopArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    // Clockwise from the head's left corner, with the tip at point 1. For a width of 100 the shaft
    // runs from x 25 to 75, and the head takes the top quarter of the height.
    const ArrowBox b(rect);
    p[0] = {b.L, b.T + b.H / 4};
    p[1] = {b.R - b.W / 2, b.T};
    p[2] = {b.R, b.T + b.H / 4};
    p[3] = {b.R - b.W / 4, b.T + b.H / 4};
    p[4] = {b.R - b.W / 4, b.B};
    p[5] = {b.R - Part(b.W, 3, 4), b.B};
    p[6] = {b.R - Part(b.W, 3, 4), b.T + b.H / 4};
}

// The anchor is point 6, the left shaft edge just under the head. Its x stops at the tip's x,
// where the shaft has no width left, and its y stays between the tip and the foot.
void CFOTopArrowShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[0].x, q[1].x);
    pt.y = FOFigureLimit(pt.y, q[1].y, q[4].y);
}

void CFOTopArrowShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The right shaft edge (3, 4) takes the negated x offset and so mirrors the left one (5, 6).
    // Points 0, 2, 3 and 6 share the y offset, which keeps the underside of the head level.
    static const FOFigureAnchorMove kMoves[] = {{0, 0, 1}, {2, 0, 1}, {3, -1, 1}, {4, -1, 0}, {5, 1, 0}, {6, 1, 1}};
    FOApplyFigureAnchorMoves(q, kMoves, 6, AnchorOffsetX(pt), AnchorOffsetY(pt));
}

// ---- Left-right arrow

void CFOLeftRightArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    p[0] = {b.L, b.T + b.H / 2};
    p[1] = {b.L + b.W / 5, b.T};
    p[2] = {b.L + b.W / 5, b.T + b.H / 4};
    p[3] = {b.R - b.W / 5, b.T + b.H / 4};
    p[4] = {b.R - b.W / 5, b.T};
    p[5] = {b.R, b.T + b.H / 2};
    p[6] = {b.R - b.W / 5, b.B};
    p[7] = {b.R - b.W / 5, b.B - b.H / 4};
    p[8] = {b.L + b.W / 5, b.B - b.H / 4};
    p[9] = {b.L + b.W / 5, b.B};
}

// The anchor is point 2, at the back of the left head. Limiting x to the middle keeps the two
// heads from overlapping, and limiting y to the tip's height keeps the shaft edges from crossing.
void CFOLeftRightArrowShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[0].x, FOMidClamped(q[0].x, q[5].x));
    pt.y = FOFigureLimit(pt.y, q[1].y, q[0].y);
}

void CFOLeftRightArrowShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // One drag reshapes both ends: the right head takes the negated x offset and the lower shaft
    // edge the negated y offset. Tips 0 and 5 are left out and stay on the rectangle.
    static const FOFigureAnchorMove kMoves[] = {{1, 1, 0},  {2, 1, 1},   {3, -1, 1}, {4, -1, 0},
                                                {6, -1, 0}, {7, -1, -1}, {8, 1, -1}, {9, 1, 0}};
    FOApplyFigureAnchorMoves(q, kMoves, 8, AnchorOffsetX(pt), AnchorOffsetY(pt));
}

// ---- Up-down arrow

void CFOUpDownArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    p[0] = {b.L, b.T + b.H / 5};
    p[1] = {b.L + b.W / 2, b.T};
    p[2] = {b.R, b.T + b.H / 5};
    p[3] = {b.R - b.W / 4, b.T + b.H / 5};
    p[4] = {b.R - b.W / 4, b.B - b.H / 5};
    p[5] = {b.R, b.B - b.H / 5};
    p[6] = {b.L + b.W / 2, b.B};
    p[7] = {b.L, b.B - b.H / 5};
    p[8] = {b.L + b.W / 4, b.B - b.H / 5};
    p[9] = {b.L + b.W / 4, b.T + b.H / 5};
}

// The anchor is point 9, the left shaft edge under the upper head. Here x ends at the tips' centre
// line and y halfway between the two tips, so neither the shaft sides nor the heads pass each
// other.
void CFOUpDownArrowShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[0].x, q[1].x);
    pt.y = FOFigureLimit(pt.y, q[1].y, FOMidClamped(q[1].y, q[6].y));
}

void CFOUpDownArrowShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The lower head (4, 5, 7, 8) takes the negated y offset and the right shaft edge (3, 4) the
    // negated x offset. Tips 1 and 6 do not move.
    static const FOFigureAnchorMove kMoves[] = {{0, 0, 1},  {2, 0, 1},  {3, -1, 1}, {4, -1, -1},
                                                {5, 0, -1}, {7, 0, -1}, {8, 1, -1}, {9, 1, 1}};
    FOApplyFigureAnchorMoves(q, kMoves, 8, AnchorOffsetX(pt), AnchorOffsetY(pt));
}

// ---- Four-way and left-right-up arrows

void CFOQuadArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    const LONG L = b.L, T = b.T, R = b.R, B = b.B, W = b.W, H = b.H;
    // Clockwise from the left tip, six points to each arm. On a 120 by 120 box the shafts span 50
    // to 70, the heads are 20 deep and their backs span 40 to 80. Part is used where the numerator
    // is above one, because multiplying a long side first could overflow a LONG.
    const POINT pts[24] = {{L, T + H / 2},
                           {L + W / 6, T + H / 3},
                           {L + W / 6, T + Part(H, 5, 12)},
                           {L + Part(W, 5, 12), T + Part(H, 5, 12)},
                           {L + Part(W, 5, 12), T + H / 6},
                           {L + W / 3, T + H / 6},
                           {L + W / 2, T},
                           {R - W / 3, T + H / 6},
                           {L + Part(W, 7, 12), T + H / 6},
                           {L + Part(W, 7, 12), T + Part(H, 5, 12)},
                           {R - W / 6, T + Part(H, 5, 12)},
                           {R - W / 6, T + H / 3},
                           {R, T + H / 2},
                           {R - W / 6, B - H / 3},
                           {R - W / 6, T + Part(H, 7, 12)},
                           {L + Part(W, 7, 12), T + Part(H, 7, 12)},
                           {L + Part(W, 7, 12), B - H / 6},
                           {R - W / 3, B - H / 6},
                           {L + W / 2, B},
                           {L + W / 3, B - H / 6},
                           {L + Part(W, 5, 12), B - H / 6},
                           {L + Part(W, 5, 12), T + Part(H, 7, 12)},
                           {L + W / 6, T + Part(H, 7, 12)},
                           {L + W / 6, B - H / 3}};
    for (int i = 0; i < 24; ++i)
        p[i] = pts[i];
}

void CFOLeftRightUpArrowShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    const LONG L = b.L, T = b.T, R = b.R, B = b.B, W = b.W, H = b.H;
    // Clockwise from the left tip. With a height of 100 the side tips lie at y 70, their heads
    // span 40 to 100 and the bar 55 to 85, so head and bar are both centred on the tips. The
    // upward head ends at y 25.
    const POINT pts[17] = {{L, B - Part(H, 3, 10)},
                           {L + W / 6, T + Part(H, 2, 5)},
                           {L + W / 6, T + Part(H, 11, 20)},
                           {L + Part(W, 5, 12), T + Part(H, 11, 20)},
                           {L + Part(W, 5, 12), T + H / 4},
                           {L + W / 3, T + H / 4},
                           {L + W / 2, T},
                           {R - W / 3, T + H / 4},
                           {L + Part(W, 7, 12), T + H / 4},
                           {L + Part(W, 7, 12), T + Part(H, 11, 20)},
                           {R - W / 6, T + Part(H, 11, 20)},
                           {R - W / 6, T + Part(H, 2, 5)},
                           {R, B - Part(H, 3, 10)},
                           {R - W / 6, B},
                           {R - W / 6, B - Part(H, 3, 20)},
                           {L + W / 6, B - Part(H, 3, 20)},
                           {L + W / 6, B}};
    for (int i = 0; i < 17; ++i)
        p[i] = pts[i];
}

// ---- Corner

void CFOCornerShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    // Point 3 is the inner corner of the fold; points 2 and 4 are the fold's ends on the right and
    // bottom edges. Drawing, outline and tracking code all rely on these three indexes.
    const ArrowBox b(rect);
    p[0] = {b.L, b.T};
    p[1] = {b.R, b.T};
    p[2] = {b.R, b.B - b.H / 8};
    p[3] = {b.R - b.W / 10, b.B - b.H / 8};
    p[4] = {b.R - b.W / 8, b.B};
    p[5] = {b.L, b.B};
}

// The anchor is point 4 and slides only along the bottom edge, between the middle and the right
// corner. Its y is reset to the base anchor's, so vertical movement is ignored.
void CFOCornerShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, FOMidClamped(q[0].x, q[1].x), q[1].x);
    pt.y = GetBaseAnchor().y;
}

void CFOCornerShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    static const FOFigureAnchorMove kMoves[] = {{4, 1, 0}, {2, 0, 1}, {3, 1, 1}};
    // The x offset serves for both axes, so the fold grows equally in width and height. On an 80
    // by 80 sheet, dragging point 4 from x 70 to 60 gives -10: point 2 rises from y 70 to 60 and
    // point 3 goes from (72, 70) to (62, 60).
    const long long e = AnchorOffsetX(pt);
    FOApplyFigureAnchorMoves(q, kMoves, 3, e, e);
}

void CFOCornerShape::DrawCorner(CDC* pDC)
{
    if (!pDC || GetPointCount() < 6)
        return;
    const POINT* p = GetPointArray();
    FillPolygon(pDC, p, 6, GetBkColor(), GetPatternColor(), GetBrushType());
    // The body polygon is notched at point 3, so this triangle fills exactly the notch and shares
    // the edges 2-3 and 3-4 with the body.
    const POINT flap[3] = {p[2], p[4], p[3]};
    FillPolygon(pDC, flap, 3, GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOCornerShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    // Cleared before the point check, so a figure with too few points yields an empty collection
    // and not the caller's earlier contents.
    polygons.Clear();
    if (GetPointCount() < 6)
        return;
    const POINT* p = GetPointArray();
    polygons.Insert(FOPSimplePolygon(p, nullptr, 6, TRUE), 0xFFFF);
    const POINT flap[3] = {p[2], p[4], p[3]};
    polygons.Insert(FOPSimplePolygon(flap, nullptr, 3, TRUE), 0xFFFF);
}

void CFOCornerShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 6)
        return;
    const POINT* p = GetPointArray();
    const POINT outline[5] = {p[0], p[1], p[2], p[4], p[5]};
    pArea->SetPolygon(outline, 5);
    // The bounds are replaced by those of the polygon and only then widened for the label; in the
    // other order the label's share would be lost.
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOCornerShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    // Ports are drawn even when there are no usable track points yet.
    DrawPorts(pDC);
    const POINT* t = GetTrackPointArray();
    if (!t || GetTrackPointCount() < 6)
        return;
    const POINT outline[6] = {t[0], t[1], t[2], t[4], t[5], t[0]};
    FOGetVisualProxy()->DrawPolygonOutline(pDC, outline, 6);
    // The outline already contains the fold line from 2 to 4, so only the flap's two inner edges
    // remain to be drawn.
    pDC->MoveTo(t[4]);
    pDC->LineTo(t[3]);
    pDC->LineTo(t[2]);
}

// ---- Cross

void CFOCrossShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    // Clockwise from the top arm's left corner. Each notch takes an eighth of the width and of the
    // height, so the arms are square-ended only in proportion to the rectangle.
    const ArrowBox b(rect);
    p[0] = {b.L + b.W / 8, b.T};
    p[1] = {b.R - b.W / 8, b.T};
    p[2] = {b.R - b.W / 8, b.T + b.H / 8};
    p[3] = {b.R, b.T + b.H / 8};
    p[4] = {b.R, b.B - b.H / 8};
    p[5] = {b.R - b.W / 8, b.B - b.H / 8};
    p[6] = {b.R - b.W / 8, b.B};
    p[7] = {b.L + b.W / 8, b.B};
    p[8] = {b.L + b.W / 8, b.B - b.H / 8};
    p[9] = {b.L, b.B - b.H / 8};
    p[10] = {b.L, b.T + b.H / 8};
    p[11] = {b.L + b.W / 8, b.T + b.H / 8};
}

// The anchor is point 0, moving along the top edge from the left side to the middle, where the
// upright arm would have no width. Its y is fixed.
void CFOCrossShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[9].x, FOMidClamped(q[9].x, q[3].x));
    pt.y = GetBaseAnchor().y;
}

void CFOCrossShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // All four notches change their width and depth together.
    static const FOFigureAnchorMove kMoves[] = {{0, 1, 0},  {1, -1, 0}, {2, -1, 1}, {3, 0, 1},
                                                {4, 0, -1}, {5, -1, -1}, {6, -1, 0}, {7, 1, 0},
                                                {8, 1, -1}, {9, 0, -1}, {10, 0, 1}, {11, 1, 1}};
    // A single offset drives both axes. On an 80 by 80 cross, moving point 0 from x 10 to 15 takes
    // inner corner 11 from (10, 10) to (15, 15) and inner corner 2 from (70, 10) to (65, 15).
    const long long e = AnchorOffsetX(pt);
    FOApplyFigureAnchorMoves(q, kMoves, 12, e, e);
}

// ---- Trapezoid

void CFOTrapezoidShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    p[0] = {b.L, b.T};
    p[1] = {b.R, b.T};
    p[2] = {b.R - b.W / 4, b.B};
    p[3] = {b.L + b.W / 4, b.B};
    // Repeats point 0 to close the outline. The anchor never moves either of them, so the two stay
    // equal.
    p[4] = {b.L, b.T};
}

// The anchor is point 3, the bottom edge's left end. Stopping at the middle of the top edge keeps
// it from passing its mirrored partner, point 2.
void CFOTrapezoidShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[0].x, FOMidClamped(q[0].x, q[1].x));
    pt.y = GetBaseAnchor().y;
}

void CFOTrapezoidShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // Point 2 mirrors the anchor about the middle of the top edge.
    const LONG m = FOMidClamped(q[0].x, q[1].x);
    // With a top edge from 0 to 100 and the anchor at 30, the middle is 50 and point 2 lands at
    // 70.
    q[3] = POINT{pt.x, pt.y};
    q[2] = POINT{2 * m - pt.x, pt.y};
}

// ---- Parallelogram

void CFOParallelogramShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const ArrowBox b(rect);
    p[0] = {b.L + b.W / 4, b.T};
    p[1] = {b.R, b.T};
    p[2] = {b.R - b.W / 4, b.B};
    p[3] = {b.L, b.B};
}

void CFOParallelogramShape::Create(const CRect& rect, const CString& strCaption)
{
    // The empty marker rectangle has no bottom edge to hang the label under. The label point
    // is in place before the bounds are made.
    const bool bMarker = rect.right == -32767 || rect.bottom == -32767;
    const CPoint ptLabel = bMarker ? CPoint(rect.left, rect.top + 17)
                                   : CPoint(rect.left + (rect.right - rect.left) / 2, rect.bottom + 17);
    // Both the current and the base slot are set, since no turn applies yet. For a rectangle from
    // (0, 0) to (100, 40) the label point is (50, 57). The same values are written again after the
    // base Create, so they hold whatever that call does to the anchors.
    m_anchors[kAnchorExt][0] = ptLabel;
    m_anchors[kAnchorExt][1] = ptLabel;
    FOFigureFrame<CFODrawPortsShape>::Create(rect, strCaption);
    m_anchors[kAnchorExt][0] = ptLabel;
    m_anchors[kAnchorExt][1] = ptLabel;
}

// The anchor is the top left corner. At the left limit the figure becomes a rectangle; at the
// right limit the top and bottom edges shrink to nothing.
void CFOParallelogramShape::ClampFigureAnchor(CPoint& pt) const
{
    const POINT* q = GetBasePoints();
    pt.x = FOFigureLimit(pt.x, q[3].x, q[1].x);
    pt.y = GetBaseAnchor().y;
}

void CFOParallelogramShape::ApplyFigureAnchor(const CPoint& pt, POINT* q) const
{
    // The top-left and bottom-right corners move in opposite directions.
    const long long e = AnchorOffsetX(pt);
    q[0] = POINT{pt.x, pt.y};
    q[2].x = FOClampToInt(q[2].x - e);
}

void CFOParallelogramShape::Serialize(CArchive& ar)
{
    // The ports part must come first: loading the anchors depends on the stored format, the base
    // points and the matrix.
    CFODrawPortsShape::Serialize(ar);
    SerializeAnchorAndLabel(ar);
}

// Writes four LONGs, the base positions of anchor and label. The current positions are not stored
// but recomputed through the matrix on load. Reads must match the format exactly, because taking a
// pair that an older file lacks would consume the data that follows.
void CFOParallelogramShape::SerializeAnchorAndLabel(CArchive& ar)
{
    CPoint& ptAnchor = m_anchors[kAnchorFirst][1];
    CPoint& ptLabel = m_anchors[kAnchorExt][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(ptAnchor.x) << static_cast<LONG>(ptAnchor.y);
        ar << static_cast<LONG>(ptLabel.x) << static_cast<LONG>(ptLabel.y);
        return;
    }
    const int nFormat = GetStoredFormat();
    const POINT* pBase = GetBasePoints();
    // Two points are required because the fallbacks read base points 0 and 1. Without them, a
    // value the file does not supply keeps what the object already held, except that the label
    // becomes (0, 0) below format 13.
    const bool bHasPoints = pBase && GetPointCount() >= 2;
    if (nFormat < 13) {
        if (bHasPoints)
            ptAnchor = CPoint(pBase[0]);
        ptLabel = CPoint(0, 0);
    } else {
        LONG x = 0, y = 0;
        ar >> x >> y;
        ptAnchor = CPoint(x, y);
        if (nFormat < 22) {
            if (bHasPoints)
                ptLabel = CPoint(pBase[1]);
        } else {
            ar >> x >> y;
            ptLabel = CPoint(x, y);
        }
    }
    const CFOMatrix* pMatrix = GetOrCreateMatrix();
    POINT pt = ptAnchor;
    pMatrix->TransformPoint(pt);
    m_anchors[kAnchorFirst][0] = pt;
    pt = ptLabel;
    pMatrix->TransformPoint(pt);
    m_anchors[kAnchorExt][0] = pt;
}

// Measures the caption, adds 4 to each dimension and centres the box on the current label point.
// It also records the size, which DrawTrackPolygon uses later without measuring. A null DC skips
// the measuring and records 4 by 4.
CRect CFOParallelogramShape::MeasureLabelBox(CDC* pDC)
{
    CRect rcBound = GetBoundRect();
    // Unless the text box is bounded, the measuring rectangle is made huge so that the figure's
    // own width does not limit the caption.
    if (!GetBoundedTextBox()) {
        const int nGrow = 20000 * GetHandleSize();
        rcBound.InflateRect(nGrow, nGrow);
    }
    CSize size(0, 0);
    int nLineHeight = 0;
    if (pDC)
        MeasureText(size, pDC, GetCaptionText(), rcBound, nLineHeight);
    const int w = size.cx + 4, h = size.cy + 4;
    const CPoint pt = m_anchors[kAnchorExt][0];
    // The far sides use w - w / 2 so that odd sizes keep their full extent: a width of 45 gives 22
    // to the left and 23 to the right.
    CRect rc(pt.x - w / 2, pt.y - h / 2, pt.x + w - w / 2, pt.y + h - h / 2);
    rc.NormalizeRect();
    m_nLabelWidth = w;
    m_nLabelHeight = h;
    return rc;
}

void CFOParallelogramShape::DrawParallelogram(CDC* pDC)
{
    if (!pDC || GetPointCount() < 4)
        return;
    FillPolygon(pDC, GetPointArray(), 4, GetBkColor(), GetPatternColor(), GetBrushType());
    // The caption in its box below the figure, not in the figure's own bounds.
    const CRect rcBox = MeasureLabelBox(pDC);
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rcBox, &bOutline);
}

void CFOParallelogramShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Refreshed before drawing, since measuring the caption starts from the bound rectangle.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOParallelogramShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    rect = MeasureLabelBox(pDC);
    nFlag = FALSE;
}

// Decides both the label handle and the box shown while tracking, so a hidden or empty caption
// gets neither.
BOOL CFOParallelogramShape::ShowsLabelHandle()
{
    return GetPropLabelShow() && GetWithLabel() && !GetDrawText().IsEmpty();
}

void CFOParallelogramShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    FOFigureFrame<CFODrawPortsShape>::AddExtraHandles(pList);
    if (pList && ShowsLabelHandle())
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorExt][0], 15));
}

void CFOParallelogramShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    CFODrawPortsShape::DrawTrackPolygon(pDC);
    if (!ShowsLabelHandle())
        return;
    // Slot 2 is the tracked label point. The size is the last one measured, or the initial 40 by
    // 23 if nothing has been measured yet.
    const CPoint c = m_anchors[kAnchorExt][2];
    const int w = m_nLabelWidth, h = m_nLabelHeight;
    POINT box[5] = {{c.x - w / 2, c.y - h / 2},
                    {c.x - w / 2 + w, c.y - h / 2},
                    {c.x - w / 2 + w, c.y - h / 2 + h},
                    {c.x - w / 2, c.y - h / 2 + h},
                    {c.x - w / 2, c.y - h / 2}};
    // Turned about the label point as the figure's own matrix turns its points.
    if (const int nAngle = GetRotateAngle(); nAngle != 0) {
        // The label point is moved to the origin, the turn applied, and the point moved back;
        // without the two shifts the box would swing around the origin.
        CFOMatrix turn;
        turn.Translate(-c.x, -c.y);
        turn.Rotate(nAngle);
        turn.Translate(c.x, c.y);
        turn.TransformPoints(box, 5);
    }
    pDC->Polyline(box, 5);
}

void CFOParallelogramShape::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    const CPoint ptAnchor = m_anchors[kAnchorFirst][0];
    // An anchor at (0, 0) counts as unset and adds no segments. The area then stays empty, but the
    // bounds are still widened for the label.
    if (ptAnchor != CPoint(0, 0) && GetPointCount() >= 2) {
        const POINT segments[3] = {GetPointArray()[0], ptAnchor, GetPointArray()[1]};
        pArea->SetPoints(segments, 3, CFOArea::kPolyline);
        m_rcPosition.UnionRect(&m_rcPosition, pArea->GetBoundRect());
    }
    ExpandForLabel(m_rcPosition);
}
