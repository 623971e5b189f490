// Snapping of dragged points and rectangles to nearby shapes, their centres and outline
// crossings, the guide lines and the page margins; and the page's guide-line list.
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fopolytransform.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// More visible shapes than this and shapes are not snapped to.
constexpr ULONG kMaxSnapShapes = 200;

// A null pMoving means nothing is being dragged, so no shape is excluded as a target.
bool IsMoving(CFOCompList* pMoving, CFODrawShape* pShape) { return pMoving && pMoving->Find(pShape); }

// SnapToShapes takes no centres from these two kinds, and SnapRectToShapes passes over them
// altogether.
bool IsLineOrLink(CFODrawShape* pShape)
{
    return FOIsKindOfClassName(pShape, "CFOLineShape") || FOIsKindOfClassName(pShape, "CFOLinkShape");
}

// Callers widen one operand to 64 bits before subtracting, so the distance between two far-apart
// int coordinates cannot overflow on its way here.
std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

CRect InflatedRect(const CRect& rc, int d) { return CRect(rc.left - d, rc.top - d, rc.right + d, rc.bottom + d); }

bool Overlap(const CRect& a, const CRect& b)
{
    return FORectsOverlap(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom) != FALSE;
}

// The nearer candidate on one axis: the first within the tolerance, replaced only by a
// strictly nearer one.
struct AxisBest {
    bool bFound = false;
    // Signed distance from the point to the candidate. It stays 0 while nothing is found, and the
    // callers' tests for a non-zero offset rely on that.
    std::int64_t d = 0;

    // Whether the offset was taken.
    bool Offer(std::int64_t dNew, std::int64_t nTolerance)
    {
        // The tolerance is inclusive and an equal distance does not replace the first. With
        // tolerance 10, the offers 8, -8, -3 and 11 end with -3: 8 is taken, -8 is a tie, -3 is
        // nearer and 11 is out of range.
        if (Abs64(dNew) > nTolerance || (bFound && Abs64(dNew) >= Abs64(d)))
            return false;
        d = dNew;
        bFound = true;
        return true;
    }
};

// The shapes the near list holds, one reference each.
struct NearList {
    FOPContainer list{1024, 64, 64};
    NearList() = default;
    // A copy would release the same references a second time in its destructor.
    NearList(const NearList&) = delete;
    NearList& operator=(const NearList&) = delete;
    // Gives the references back on whichever return path the snapping method takes.
    ~NearList() { list.ReleaseAll<CFODrawShape>(); }
};

// Copies the pointers in reverse list order, so the last entry, which lies on top, comes first. No
// references are taken: the result may be used only while the visible list still holds the shapes.
std::vector<CFODrawShape*> TopDown(FOPContainer& visible)
{
    std::vector<CFODrawShape*> shapes;
    // The index is unsigned, so it is tested before it is decremented; an empty list then gives no
    // pass instead of wrapping round.
    for (ULONG i = visible.GetCount(); i-- > 0;)
        shapes.push_back(static_cast<CFODrawShape*>(visible.GetObject(i)));
    return shapes;
}

// An axis without a candidate keeps its coordinate: (100, 50) with x offset -3 and nothing on y
// becomes (97, 50).
CPoint Moved(const CPoint& point, const AxisBest& x, const AxisBest& y)
{
    return CPoint(static_cast<int>(point.x + (x.bFound ? x.d : 0)), static_cast<int>(point.y + (y.bFound ? y.d : 0)));
}

}  // namespace

// --- shapes

BOOL CFODataModel::SnapToShapes(CFOCompList* pMoving, CPoint& ptOut, const CPoint& point, BOOL bAll)
{
    // Set before the early exits, so that a caller ignoring the result still has the unsnapped
    // point.
    ptOut = point;
    if (m_shapes.IsEmpty() || !FOGetGlobalResources().m_bSnapOption)
        return FALSE;
    if (!m_nSnap[kSnapBoundRect] && !m_nSnap[kSnapCentre] && !m_nSnap[kSnapVertex] &&
        !m_nSnap[kSnapOutlineCrossing] && !m_nSnap[kSnapHelpLines] && !m_nSnap[kSnapMargins])
        return FALSE;
    // Comes before m_visibleList is read, as in the other methods here that walk it; keep that
    // order.
    ValidateShapeList();
    // 200 visible shapes still snap, 201 do not. This exit also leaves out the guide lines and
    // margins, which SnapRectToShapes still tries in that case.
    if (m_visibleList.GetCount() > kMaxSnapShapes)
        return FALSE;

    const int h = m_nHitWidth;
    NearList near;
    std::vector<CFODrawShape*> centres;
    for (CFODrawShape* pShape : TopDown(m_visibleList)) {
        // bAll lets the dragged shapes themselves serve as targets.
        if (!IsOnView(pShape) || (!bAll && IsMoving(pMoving, pShape)))
            continue;
        // Kept apart from the near list because a centre can be within reach although the point is
        // not near the shape by its own test.
        centres.push_back(pShape);
        pShape->CollectIfNearPoint(&near.list, point, h);
    }
    // Guide lines, margins, vertices, edges and crossings all take precedence over centres, which
    // are tried only when these fail.
    if (SnapToNearShapes(&near.list, ptOut, point))
        return TRUE;

    ptOut = point;
    if (!m_nSnap[kSnapCentre])
        return FALSE;
    // Examined from the bottom-most up: of equally near centres the lower shape's is kept.
    AxisBest bestX, bestY;
    for (auto it = centres.rbegin(); it != centres.rend(); ++it) {
        if (IsLineOrLink(*it))
            continue;
        const CPoint c = (*it)->GetCenterOfBounds();
        // Centres attract from twice the hit width, and each axis is settled alone, so x and y may
        // come from different shapes. With h = 5, point (100, 100) and centres (108, 300) and
        // (400, 94), the result is (108, 94).
        bestX.Offer(std::int64_t(c.x) - point.x, 2 * h);
        bestY.Offer(std::int64_t(c.y) - point.y, 2 * h);
    }
    // A point already exactly on the centre on the axes found has nothing to move, and is reported
    // as not snapped.
    if ((bestX.bFound || bestY.bFound) && (bestX.d != 0 || bestY.d != 0)) {
        ptOut = Moved(point, bestX, bestY);
        return TRUE;
    }
    return FALSE;
}

// Tries the targets in a fixed order and stops at the first success, not at the nearest target.
// ptOut is input as well as output: the guide-line and margin tests read it and move it, so the
// caller must set it to point beforehand.
BOOL CFODataModel::SnapToNearShapes(FOPContainer* pNear, CPoint& ptOut, const CPoint& point)
{
    // Margins are tried only when no guide line is in reach, so a point never gets one axis from
    // each.
    if (SnapToHelpLines(ptOut) || SnapToPageMargins(ptOut))
        return TRUE;
    if (pNear && (m_nSnap[kSnapBoundRect] || m_nSnap[kSnapVertex])) {
        // Walks from the end of the list. SnapRectCorners fills it from the top shape down, so
        // there the lowest shape is asked first.
        for (ULONG i = pNear->GetCount(); i-- > 0;) {
            auto* pShape = static_cast<CFODrawShape*>(pNear->GetObject(i));
            if (!pShape)
                continue;
            // Within one shape a vertex wins over the bounding rectangle, but an earlier shape's
            // rectangle still wins over a later shape's vertex.
            if (m_nSnap[kSnapVertex] && pShape->SnapToVertex(ptOut, point))
                return TRUE;
            if (m_nSnap[kSnapBoundRect] && pShape->SnapToBoundRect(ptOut, point))
                return TRUE;
        }
    }
    return SnapToShapeOutlines(pNear, ptOut, point);
}

// Looks for crossings only in the square reaching m_nHitWidth to each side of the point. Segments
// of all near shapes go into one list, so crossings between two shapes count as well as those
// within one outline.
BOOL CFODataModel::SnapToShapeOutlines(FOPContainer* pNear, CPoint& ptOut, const CPoint& point)
{
    ptOut = point;
    if (!pNear || !m_nSnap[kSnapOutlineCrossing])
        return FALSE;
    const int h = m_nHitWidth;
    const RECT rcSquare{point.x - h, point.y - h, point.x + h, point.y + h};
    std::vector<FOSegmentRecord> segments;
    for (ULONG i = pNear->GetCount(); i-- > 0;) {
        auto* pShape = static_cast<CFODrawShape*>(pNear->GetObject(i));
        if (!pShape)
            continue;
        FOPSimpleCompositePolygon outline;
        pShape->GetOutlinePolygon(outline);
        FOMergeCompositePolygon(outline, rcSquare, segments);
    }
    // A crossing needs two segments.
    if (segments.size() <= 1)
        return FALSE;
    // The first segment with a usable crossing decides; later segments are not compared for a
    // nearer one.
    for (const FOSegmentRecord& segment : segments)
        if (SnapToSegmentCrossing(segments, segment, point, ptOut))
            return TRUE;
    return FALSE;
}

// Finds the crossing of one segment with the others that suits the point best, and resets ptOut to
// the point when there is none.
BOOL CFODataModel::SnapToSegmentCrossing(const std::vector<FOSegmentRecord>& arSegments, const FOSegmentRecord& segment,
                                         const CPoint& point, CPoint& ptOut)
{
    ptOut = point;
    const std::int64_t h = m_nHitWidth;
    bool bFound = false;
    std::int64_t bestX = 0, bestY = 0;
    for (const FOSegmentRecord& other : arSegments) {
        // Keeps the segment from being crossed with itself, since arSegments contains it.
        // Comparison is by coordinates, so an identical segment from another shape is skipped too.
        if (other.x1 == segment.x1 && other.y1 == segment.y1 && other.x2 == segment.x2 && other.y2 == segment.y2)
            continue;
        POINT cross{0, 0};
        if (!FOIntersectSegmentsRounded(segment.x1, segment.y1, segment.x2, segment.y2, other.x1, other.y1, other.x2,
                                        other.y2, cross))
            continue;
        const std::int64_t dx = std::int64_t(cross.x) - point.x, dy = std::int64_t(cross.y) - point.y;
        // The lines can meet away from the point, so the crossing itself is held to the hit width
        // on both axes.
        if (Abs64(dx) > h || Abs64(dy) > h)
            continue;
        // A later crossing must be nearer on both axes. After (3, 4), an offset of (1, 5) is
        // refused and (2, 2) is taken.
        if (!bFound || (Abs64(dx) < Abs64(bestX) && Abs64(dy) < Abs64(bestY))) {
            bestX = dx;
            bestY = dy;
            bFound = true;
        }
    }
    if (!bFound)
        return FALSE;
    // Adding the offset back gives the crossing's own coordinates, so the cast to int loses
    // nothing.
    ptOut = CPoint(static_cast<int>(point.x + bestX), static_cast<int>(point.y + bestY));
    return TRUE;
}

// Turns a snapped position into a shift. dx and dy are left alone on FALSE, and TRUE may come with
// a shift of 0, 0 when the point already lies on its target.
BOOL CFODataModel::GetSnapOffset(FOPContainer* pNear, const CPoint& point, int& dx, int& dy)
{
    CPoint p = point;
    if (!SnapToNearShapes(pNear, p, point))
        return FALSE;
    dx = p.x - point.x;
    dy = p.y - point.y;
    return TRUE;
}

BOOL CFODataModel::SnapRectCorners(CFOCompList* pMoving, const CRect& rect, int& dx, int& dy, BOOL bAll)
{
    dx = dy = 0;
    // Centre snapping is not among these modes, so with it alone switched on this method does
    // nothing.
    if (!m_nSnap[kSnapBoundRect] && !m_nSnap[kSnapVertex] && !m_nSnap[kSnapOutlineCrossing] &&
        !m_nSnap[kSnapHelpLines] && !m_nSnap[kSnapMargins])
        return FALSE;
    ValidateShapeList();
    NearList near;
    for (CFODrawShape* pShape : TopDown(m_visibleList)) {
        if (!IsOnView(pShape) || (!bAll && IsMoving(pMoving, pShape)))
            continue;
        // The hit width is added to the shape's rectangle, so a shape just beyond the dragged
        // rectangle still counts. AddRefAppend takes the reference that NearList later releases.
        if (Overlap(InflatedRect(pShape->GetBoundRect(), m_nHitWidth), rect))
            near.list.AddRefAppend(pShape);
    }
    // Without a near shape the guide lines and margins are not tried either.
    if (near.list.IsEmpty())
        return FALSE;
    // The four corners and then the centre, with odd sizes rounded down: 10 to 15 gives 12.
    const CPoint corners[5] = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                               CPoint(rect.left, rect.bottom), CPoint(rect.right, rect.bottom),
                               CPoint(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2)};
    BOOL bSnapped = FALSE;
    // There is no early exit, so the last point that snaps supplies the shift, and the centre
    // overrides the corners.
    for (const CPoint& corner : corners) {
        int x = 0, y = 0;
        if (GetSnapOffset(&near.list, corner, x, y)) {
            dx = x;
            dy = y;
            bSnapped = TRUE;
        }
    }
    return bSnapped;
}

// Picks, on each axis by itself, the closest pair of edge or centre coordinates of the two
// rectangles. The points returned need not be corners: x may come from a right edge and y from a
// middle.
void CFODataModel::NearestAlignment(const CRect& rc1, const CRect& rc2, CPoint& pt1, CPoint& pt2)
{
    // Far edge, centre, near edge of each rectangle; ties go to the pair met last.
    const auto nearest = [](const LONG a[3], const LONG b[3], LONG& outA, LONG& outB) {
        // Negative means no pair has been looked at yet, which a real distance cannot be.
        std::int64_t nBest = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const std::int64_t d = Abs64(std::int64_t(a[i]) - b[j]);
                // For x ranges 0 to 100 and 103 to 203 the pair is 100 and 103. For two equal
                // ranges all three like pairs are at distance 0, and the near edges, met last, are
                // returned.
                if (nBest < 0 || d <= nBest) {
                    nBest = d;
                    outA = a[i];
                    outB = b[j];
                }
            }
    };
    const LONG x1[3] = {rc1.right, rc1.left + (rc1.right - rc1.left) / 2, rc1.left};
    const LONG x2[3] = {rc2.right, rc2.left + (rc2.right - rc2.left) / 2, rc2.left};
    const LONG y1[3] = {rc1.bottom, rc1.top + (rc1.bottom - rc1.top) / 2, rc1.top};
    const LONG y2[3] = {rc2.bottom, rc2.top + (rc2.bottom - rc2.top) / 2, rc2.top};
    LONG ax = 0, bx = 0, ay = 0, by = 0;
    nearest(x1, x2, ax, bx);
    nearest(y1, y2, ay, by);
    pt1 = CPoint(ax, ay);
    pt2 = CPoint(bx, by);
}

// Finds the extra shift that brings a dragged rectangle onto a target; outOffset comes on top of
// offset. bAlignedX and bAlignedY are only ever set to TRUE here, so the caller must clear them
// first, and the outputs are to be used only after checking the result.
BOOL CFODataModel::SnapRectToShapes(CFOCompList* pMoving, const CPoint& point, const CSize& offset, const CRect& rect,
                                    CSize& outOffset, CPoint& ptOut, CPoint& ptCentreX, CPoint& ptCentreY,
                                    BOOL& bAlignedX, BOOL& bAlignedY)
{
    if (m_shapes.IsEmpty() || !FOGetGlobalResources().m_bSnapOption)
        return FALSE;
    if (!m_nSnap[kSnapBoundRect] && !m_nSnap[kSnapCentre] && !m_nSnap[kSnapVertex] &&
        !m_nSnap[kSnapOutlineCrossing] && !m_nSnap[kSnapHelpLines] && !m_nSnap[kSnapMargins])
        return FALSE;
    ValidateShapeList();

    const int h = m_nHitWidth;
    CRect rcMoved = rect;
    rcMoved.OffsetRect(offset.cx, offset.cy);
    const ULONG nVisible = m_visibleList.GetCount();
    // With too many shapes only the shape part is skipped; the guide lines and margins below still
    // apply.
    if (nVisible >= 1 && nVisible <= kMaxSnapShapes) {
        CPoint ptRef = point;
        AxisBest bestX, bestY;
        for (CFODrawShape* pShape : TopDown(m_visibleList)) {
            if (!IsOnView(pShape) || IsMoving(pMoving, pShape) || IsLineOrLink(pShape))
                continue;
            const CRect rcBound = pShape->GetBoundRect();
            const CRect rcNear = InflatedRect(rcBound, h);
            if ((m_nSnap[kSnapBoundRect] || m_nSnap[kSnapVertex]) && Overlap(rcNear, rcMoved)) {
                CPoint ptShape, ptAligned;
                // Chooses which point of the moved rectangle, an edge or the middle on each axis,
                // is offered to the shape.
                NearestAlignment(rcNear, rcMoved, ptShape, ptAligned);
                ptRef = ptAligned;
                CPoint p;
                // Here the bounding rectangle goes before the vertices, the reverse of
                // SnapToNearShapes. Either hit ends the search and outranks any centre.
                if ((m_nSnap[kSnapBoundRect] && pShape->SnapToBoundRect(p, ptAligned)) ||
                    (m_nSnap[kSnapVertex] && pShape->SnapToVertex(p, ptAligned))) {
                    ptOut = p;
                    outOffset = CSize(p.x - ptAligned.x, p.y - ptAligned.y);
                    return TRUE;
                }
            }
            if (m_nSnap[kSnapCentre]) {
                const CPoint c(rcBound.left + (rcBound.right - rcBound.left) / 2,
                               rcBound.top + (rcBound.bottom - rcBound.top) / 2);
                // The whole centre is noted for each axis, because the two axes may be won by
                // different shapes.
                if (bestX.Offer(std::int64_t(c.x) - ptRef.x, 2 * h)) {
                    ptCentreX = c;
                    bAlignedX = TRUE;
                }
                if (bestY.Offer(std::int64_t(c.y) - ptRef.y, 2 * h)) {
                    ptCentreY = c;
                    bAlignedY = TRUE;
                }
            }
        }
        // When the best offsets are both 0 the method goes on to the guide lines and margins.
        if ((bestX.bFound || bestY.bFound) && (bestX.d != 0 || bestY.d != 0)) {
            ptOut = Moved(ptRef, bestX, bestY);
            outOffset = CSize(static_cast<int>(bestX.bFound ? bestX.d : 0), static_cast<int>(bestY.bFound ? bestY.d : 0));
            return TRUE;
        }
    }

    // The corners on the guide lines, then on the margins.
    const CPoint corners[4] = {CPoint(rcMoved.left, rcMoved.top), CPoint(rcMoved.right, rcMoved.top),
                               CPoint(rcMoved.right, rcMoved.bottom), CPoint(rcMoved.left, rcMoved.bottom)};
    // All four corners are tried on the guide lines before any is tried on a margin, and the first
    // hit decides.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (const CPoint& corner : corners) {
            CPoint p = corner;
            if (nPass == 0 ? SnapToHelpLines(p) : SnapToPageMargins(p)) {
                ptOut = p;
                outOffset = CSize(p.x - corner.x, p.y - corner.y);
                return TRUE;
            }
        }
    return FALSE;
}

// --- guide lines and margins

BOOL CFODataModel::SnapToHelpLines(CPoint& point)
{
    if (!FOGetGlobalResources().m_bHelpLineOption || !m_nSnap[kSnapHelpLines] || !m_bShowHelpLines)
        return FALSE;
    // With the grid on, the reach grows to just under half a grid step. A step of 20 pixels and a
    // hit width of 5 give 10 - 1 = 9; for a tiny or zero step the hit width remains.
    std::int64_t tx = m_nHitWidth, ty = m_nHitWidth;
    const CFOFormProperties* pForm = GetFormProperties();
    if (pForm && pForm->m_bWithGrid) {
        tx = std::max<std::int64_t>(tx, FORound(GetGridXInPixels() * 0.5) - 1);
        ty = std::max<std::int64_t>(ty, FORound(GetGridYInPixels() * 0.5) - 1);
    }
    AxisBest bestX, bestY;
    const ULONG n = m_helpLines.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pLine = static_cast<CFOPHelpLine*>(m_helpLines.GetObject(i));
        if (!pLine)
            continue;
        const std::int64_t dx = std::int64_t(pLine->m_ptPosition.x) - point.x;
        const std::int64_t dy = std::int64_t(pLine->m_ptPosition.y) - point.y;
        switch (pLine->m_nKind) {
        case CFOPHelpLine::kVertical:
            // Only the coordinate across the line matters, so a vertical guide leaves y free for
            // another guide.
            bestX.Offer(dx, tx);
            break;
        case CFOPHelpLine::kHorizontal:
            bestY.Offer(dy, ty);
            break;
        default:
            // A point guide counts on both axes at once, nearer on both than the best so far.
            if (Abs64(dx) <= tx && Abs64(dy) <= ty && (!bestX.bFound || Abs64(dx) < Abs64(bestX.d)) &&
                (!bestY.bFound || Abs64(dy) < Abs64(bestY.d))) {
                // Both axes are replaced together. A point guide that is nearer on one axis only
                // changes neither.
                bestX = AxisBest{true, dx};
                bestY = AxisBest{true, dy};
            }
            break;
        }
    }
    if (!bestX.bFound && !bestY.bFound)
        return FALSE;
    // The point is changed only on success, which is why the callers can pass the same one on to
    // the margins.
    point = Moved(point, bestX, bestY);
    return TRUE;
}

BOOL CFODataModel::SnapToPageMargins(CPoint& point)
{
    const CFOFormProperties* pForm = GetFormProperties();
    if (!m_nSnap[kSnapMargins] || !pForm || !pForm->m_bWithMargin)
        return FALSE;
    const CSize size = GetPageExtentSize();
    std::int64_t nLeft = pForm->m_nMarginStartX, nTop = pForm->m_nMarginStartY;
    std::int64_t nRight = pForm->m_nMarginEndX, nBottom = pForm->m_nMarginEndY;
    // Outside form layout half a grid step serves as the margin on all sides, in place of the
    // form's own values.
    if (!m_bFormLayout) {
        nLeft = nRight = FORound(GetGridXInPixels() * 0.5);
        nTop = nBottom = FORound(GetGridYInPixels() * 0.5);
    }
    const std::int64_t h = m_nHitWidth;
    AxisBest bestX, bestY;
    // The margin lines come before the page edges, so a tie goes to the margin. On a page 800 wide
    // with margins of 50 the candidates are 50, 750, 0 and 800; with h = 5, x = 747 moves to 750.
    for (const std::int64_t c : {nLeft, std::int64_t(size.cx) - nRight, std::int64_t(0), std::int64_t(size.cx)})
        bestX.Offer(c - point.x, h);
    for (const std::int64_t c : {nTop, std::int64_t(size.cy) - nBottom, std::int64_t(0), std::int64_t(size.cy)})
        bestY.Offer(c - point.y, h);
    if (!bestX.bFound && !bestY.bFound)
        return FALSE;
    point = Moved(point, bestX, bestY);
    return TRUE;
}

BOOL CFODataModel::AddHelpLine(CFOPHelpLine* pLine)
{
    // On FALSE the list has not taken the line, and it stays with the caller.
    if (!pLine || !FOGetGlobalResources().m_bHelpLineOption)
        return FALSE;
    // From here RemoveHelpLine may delete the line, so it must have been created with new.
    m_helpLines.Append(pLine);
    SetModifiedFlag(TRUE);
    return TRUE;
}

// Returns 1 when the line was removed and deleted, 0 when guide lines are switched off, and
// kAppendIndex as an int when the line is not in the list. Test for 1, not for non-zero.
int CFODataModel::RemoveHelpLine(CFOPHelpLine* pLine)
{
    if (!FOGetGlobalResources().m_bHelpLineOption)
        return 0;
    const ULONG nPos = pLine ? m_helpLines.GetPos(pLine) : FOPContainer::kAppendIndex;
    if (nPos >= m_helpLines.GetCount())
        return static_cast<int>(FOPContainer::kAppendIndex);
    // Taken out of the list before deletion, so the list does not keep a dangling pointer.
    m_helpLines.Remove(nPos);
    delete pLine;
    SetModifiedFlag(TRUE);
    return 1;
}

int CFODataModel::DrawHelpLines(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    if (!pDC || !FOGetGlobalResources().m_bHelpLineOption || m_helpLines.IsEmpty() || !m_bShowHelpLines)
        return 0;
    const ULONG n = m_helpLines.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pLine = static_cast<CFOPHelpLine*>(m_helpLines.GetObject(i)))
            pLine->Draw(pDC, ptFrom, ptTo);
    // Counts the list's entries, including null ones that were not drawn.
    return static_cast<int>(n);
}

// Returns the first hit in list order, not the closest. The line still belongs to the list.
CFOPHelpLine* CFODataModel::HitHelpLine(const CPoint& point, int nTolerance)
{
    if (!FOGetGlobalResources().m_bHelpLineOption)
        return nullptr;
    const ULONG n = m_helpLines.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pLine = static_cast<CFOPHelpLine*>(m_helpLines.GetObject(i));
        if (pLine && pLine->HitTest(point, nTolerance))
            return pLine;
    }
    return nullptr;
}
