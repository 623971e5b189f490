/*
 * Builds the caption: an upright text box around point 1 joined by a leader of up to three points
 * to the tip at point 0, with an optional end arrow at the tip. FOCaptionSettings does the
 * routing: GetAttachPoint picks where the leader meets the box, and BuildLeader bends the leader
 * or moves the box to suit. GetCaptionBox runs that routing on the current points and half sizes,
 * and drawing, area, outline and text box code take their geometry from it. m_leader keeps the
 * last route and m_trackLeader the one for a drag, so code that changes the points must refresh
 * the tip in them.
 */
#include "figures/focaptionshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOCaptionShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CaptionNew() { return new CFOCaptionShape; }

POINT CaptionPt(const CPoint& p) { return POINT{p.x, p.y}; }

// Largest magnitude that loading accepts for a half size; a value equal to it still passes.
constexpr float kMaxStoredHalfSize = 16777216.0f;

// The outlines the creation feedback draws, as the shapes build them.
class CaptionGeometry : public FOCalloutGeometry {
public:
    // Routes with default settings, not those of an existing caption. All three points start at
    // the tip, so the leader shrinks to that point when the routing sets nothing. The box is a
    // copy: a move made by the routing is not reported to the caller.
    void GetCaptionLeader(const CPoint& ptTip, const CRect& rcBody, CPoint* pLeader) override
    {
        if (!pLeader)
            return;
        CRect rc = rcBody;
        pLeader[0] = pLeader[1] = pLeader[2] = ptTip;
        FOCaptionSettings().BuildLeader(pLeader, rc);
    }

    // Makes a temporary shape just to reach its BuildBodyPolygon, then flattens the curves to
    // plain points. Returns the number written: at most nMax, and 0 for another type, a negative
    // nMax or a null buffer. A buffer that is too small gets the first nMax points, not an error.
    int GetCalloutOutline(int nType, const CRect& rcBody, const CPoint& ptTip, CPoint* pPoints, int nMax) override
    {
        std::unique_ptr<CFOPCalloutShape> pShape;
        switch (nType) {
        case CFOPRoundCalloutShape::kTypeId: pShape = std::make_unique<CFOPRoundCalloutShape>(); break;
        case CFOPRectCalloutShape::kTypeId: pShape = std::make_unique<CFOPRectCalloutShape>(); break;
        case CFOPCloudCalloutShape::kTypeId: pShape = std::make_unique<CFOPCloudCalloutShape>(); break;
        default: return 0;
        }
        const FOPSimplePolygon body = pShape->BuildBodyPolygon(rcBody, ptTip, CFOPCalloutShape::CornerSize(rcBody));
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, body);
        const int n = std::min<int>(flat.GetSize(), std::max(nMax, 0));
        for (int i = 0; pPoints && i < n; ++i)
            pPoints[i] = CPoint(flat.GetPoint(i));
        return pPoints ? n : 0;
    }
};

struct CaptionRegistrar {
    CaptionRegistrar() { FORegisterCaptionShapes(); }
};
// Constructing this object registers the caption type during static initialisation, with no
// explicit call.
const CaptionRegistrar kRegisterCaption;

}  // namespace

void FORegisterCaptionShapes()
{
    // A function static, because the hook keeps a pointer to it after the call returns. It is
    // built on the first call, so registration does not depend on the initialisation order of
    // other globals here.
    static CaptionGeometry s_geometry;
    FORegisterShapeCreator(CFOCaptionShape::kTypeId, &CaptionNew);
    // A geometry provider that is already installed stays in place.
    if (!FOCalloutGeometryHook())
        FOCalloutGeometryHook() = &s_geometry;
}

// ---- Routing

CPoint FOCaptionSettings::GetAttachPoint(const CPoint& t, const CRect& rc, int& nSide) const
{
    // ox is measured from the box's left and oy from its top. When proportional they are
    // ten-thousandths of the box size: a width of 200 with ratio 2500 gives ox = 50.
    int ox = m_nFixedOffset, oy = m_nFixedOffset;
    if (m_bProportional) {
        ox = FOMulDiv(rc.right - rc.left, m_nRatio, 10000);
        oy = FOMulDiv(rc.bottom - rc.top, m_nRatio, 10000);
    }
    const BOOL bStyled = m_nLeaderStyle != 0;
    // Side modes 0 and 1 swap meaning with the leader style: for style 0, mode 0 allows top and
    // bottom and mode 1 left and right; for other styles it is the reverse. Mode 2 allows both
    // pairs. Another mode allows none, which leaves nSide at -1.
    const BOOL bSides = m_nSideMode == 2 || (bStyled && m_nSideMode == 0) || (!bStyled && m_nSideMode == 1);
    const BOOL bEdges = m_nSideMode == 2 || (bStyled && m_nSideMode == 1) || (!bStyled && m_nSideMode == 0);
    CPoint ptSide, ptEdge;
    int nSideCode = -1, nEdgeCode = -1;
    if (bSides) {
        const CPoint left(rc.left - m_nGap, rc.top + oy), right(rc.right + m_nGap, rc.top + oy);
        // Picks the side nearer to the tip, and the right one on a tie: with sides at 100 and 200
        // and the tip at 150, 50 >= 50 gives right. Widening to 64 bits before subtracting keeps
        // distant coordinates from wrapping in int.
        const BOOL bRight = std::int64_t(t.x) - left.x >= std::int64_t(right.x) - t.x;
        ptSide = bRight ? right : left;
        nSideCode = bRight ? 1 : 0;
    }
    if (bEdges) {
        const CPoint top(rc.left + ox, rc.top - m_nGap), bottom(rc.left + ox, rc.bottom + m_nGap);
        // The comparison is strict here, so a tip halfway between goes to the bottom. Codes 2 and
        // 3 mean top and bottom; BuildLeader relies on codes from 2 up being these edges.
        const BOOL bTop = std::int64_t(t.y) - top.y < std::int64_t(bottom.y) - t.y;
        ptEdge = bTop ? top : bottom;
        nEdgeCode = bTop ? 2 : 3;
    }
    if (bSides && bEdges) {
        auto square = [&t](const CPoint& p) {
            const std::int64_t dx = std::int64_t(p.x) - t.x, dy = std::int64_t(p.y) - t.y;
            return dx * dx + dy * dy;
        };
        const std::int64_t s1 = square(ptSide), s2 = square(ptEdge);
        // With a nonzero style the nearer candidate wins, and the side on a tie. With style 0 the
        // farther one wins, and the edge on a tie. For squared distances of 400 to the side and
        // 900 to the edge, style 1 takes the side and style 0 the edge.
        const BOOL bEdgeWins = bStyled ? s2 < s1 : s2 >= s1;
        nSide = bEdgeWins ? nEdgeCode : nSideCode;
        return bEdgeWins ? ptEdge : ptSide;
    }
    if (bEdges) {
        nSide = nEdgeCode;
        return ptEdge;
    }
    nSide = nSideCode;
    return bSides ? ptSide : CPoint(0, 0);
}

// pLeader must hold three points with the tip in the first, which is read and never changed.
// Styles other than 0 leave the box where it is, and an unknown style leaves the other two points
// as the caller set them.
void FOCaptionSettings::BuildLeader(CPoint* pLeader, CRect& rcBox) const
{
    const CPoint t = pLeader[0];
    int nSide = -1;
    const CPoint a = GetAttachPoint(t, rcBox, nSide);
    // No side may take the leader: it is left as it was.
    if (nSide < 0)
        return;
    const BOOL bEdge = nSide >= 2;
    switch (m_nLeaderStyle) {
    // The box moves to the leader here, so callers must use rcBox as it comes back. For a box from
    // (100,100) to (200,150), attach point (150,100) and tip (20,40), the box goes up by 60 and
    // point 1 becomes (150,40), giving a level leader. Points 1 and 2 coincide, which DrawnLeader
    // reads as a single segment.
    case 0:
        if (bEdge) {
            rcBox.OffsetRect(0, t.y - a.y);
            pLeader[1] = CPoint(a.x, t.y);
        } else {
            rcBox.OffsetRect(t.x - a.x, 0);
            pLeader[1] = CPoint(t.x, a.y);
        }
        pLeader[2] = pLeader[1];
        break;
    case 1: pLeader[1] = pLeader[2] = a; break;
    case 2:
        pLeader[2] = a;
        if (bEdge) {
            // The bend lies straight out from the attach point, so the last segment meets the box
            // at a right angle. With the attach point at y = 100 on the top and the tip at y = 40,
            // the middle is 70; a bend offset of 15 gives 85 instead.
            const int y = m_bBendAtMiddle ? FOMidClamped(a.y, t.y) : nSide == 2 ? a.y - m_nBendOffset : a.y + m_nBendOffset;
            pLeader[1] = CPoint(a.x, y);
        } else {
            const int x = m_bBendAtMiddle ? FOMidClamped(t.x, a.x) : nSide == 0 ? a.x - m_nBendOffset : a.x + m_nBendOffset;
            pLeader[1] = CPoint(x, a.y);
        }
        break;
    default: break;
    }
}

// ---- The shape

CFOCaptionShape::CFOCaptionShape() : CFOPCalloutShape(kTypeId, 50.0, 25.0) { SetFrameHandles(TRUE); }

CFOCaptionShape::CFOCaptionShape(const CFOCaptionShape& other) : CFOPCalloutShape(other)
{
    SetFrameHandles(TRUE);
    std::copy(other.m_leader, other.m_leader + 3, m_leader);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
    auto& source = const_cast<CFOCaptionShape&>(other);
    SetStartArrowType(source.GetPropStartArrow());
    SetEndArrowType(source.GetPropEndArrow());
    UpdateCursor();
}

// The centre and half sizes give the box before routing; the result may be shifted by leader style
// 0. The stored inner points are the starting values, so they survive when no side or style
// applies. Work is done on a local array, which lets callers pass m_leader itself as the output.
// With fewer than two points the result is an empty rectangle and pLeader is not written.
CRect CFOCaptionShape::GetCaptionBox(CPoint* pLeader) const
{
    if (GetPointCount() < 2)
        return CRect();
    CPoint leader[3] = {CPoint(m_points[0]), m_leader[1], m_leader[2]};
    CRect rc = BodyRect(m_points[1], m_dHalfWidth, m_dHalfHeight);
    m_settings.BuildLeader(leader, rc);
    if (pLeader)
        std::copy(leader, leader + 3, pLeader);
    return rc;
}

// The corner size is ignored because the box has square corners. The routing is run only for the
// shift it may give the box; the leader itself is dropped.
FOPSimplePolygon CFOCaptionShape::BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int)
{
    CRect rc = rect;
    CPoint leader[3] = {ptTail, ptTail, ptTail};
    m_settings.BuildLeader(leader, rc);
    return FOPSimplePolygon(FOPRect(rc.left, rc.top, rc.right, rc.bottom), 0, 0);
}

BOOL CFOCaptionShape::CreateCallout(const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth, int nHalfHeight)
{
    CFOPCalloutShape::CreateCallout(ptCenter, ptTail, nHalfWidth, nHalfHeight);
    // The base call must come first, since GetCaptionBox needs both points. Only then can the
    // route be computed and copied for tracking.
    m_leader[0] = m_trackLeader[0] = ptTail;
    GetCaptionBox(m_leader);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
    return TRUE;
}

void CFOCaptionShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPCalloutShape::Create(rect, strCaption);
    m_leader[0] = CPoint(rect.left, rect.top);
    GetCaptionBox(m_leader);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
}

void CFOCaptionShape::Serialize(CArchive& ar)
{
    // Calls CFODrawShape directly: the callout format stores a body polygon, while a caption
    // stores its arrow and leader and rebuilds the body on load. The order of the fields written
    // below must match the reads.
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        for (AnchorFamily f : {kAnchorFirst, kAnchorExt})
            ar << static_cast<LONG>(m_anchors[f][1].x) << static_cast<LONG>(m_anchors[f][1].y);
        ar.WriteObject(GetEndArrow());
        ar << static_cast<float>(m_dHalfWidth) << static_cast<float>(m_dHalfHeight);
        ar << LONG(3);
        for (const CPoint& p : m_leader)
            ar << static_cast<LONG>(p.x) << static_cast<LONG>(p.y);
        return;
    }
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ar >> x1 >> y1 >> x2 >> y2;
    // The arrow is held here until all reads are done, so an exception further down frees it. The
    // other values also go into locals first, leaving the caption's own members unchanged by a
    // failed read.
    std::unique_ptr<CFOBaseEndObject> pArrow(
        static_cast<CFOBaseEndObject*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOBaseEndObject))));
    float fWidth = 0, fHeight = 0;
    LONG nCount = 0;
    ar >> fWidth >> fHeight >> nCount;
    // Half sizes that no box could have are damage.
    const auto sane = [](float f) { return std::isfinite(f) && std::fabs(f) <= kMaxStoredHalfSize; };
    if (nCount < 0 || !sane(fWidth) || !sane(fHeight))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A stored point is two 4-byte values, hence 8 bytes each. The check precedes the loop so that
    // a damaged count cannot drive a long run of reads.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 8);
    CPoint leader[3];
    for (LONG i = 0; i < nCount; ++i) {
        LONG x = 0, y = 0;
        ar >> x >> y;
        // Points beyond the third are read to keep the archive position right, then dropped.
        // Missing ones stay at the origin.
        if (i < 3)
            leader[i] = CPoint(x, y);
    }
    m_anchors[kAnchorFirst][1] = CPoint(x1, y1);
    m_anchors[kAnchorExt][1] = CPoint(x2, y2);
    m_arrows.Set(FOArrowEnds::kEnd, pArrow.release());
    m_dHalfWidth = m_dTrackHalfWidth = fWidth;
    m_dHalfHeight = m_dTrackHalfHeight = fHeight;
    std::copy(leader, leader + 3, m_leader);
    // Only the untransformed anchors, index 1, are stored; index 0 is derived from them through
    // the matrix.
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (AnchorFamily f : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[f][1];
        matrix.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
    // The tail point overrides the stored tip, so the two agree even if the archive held different
    // values.
    if (GetPointCount() > 0)
        m_leader[0] = CPoint(m_points[0]);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
    RebuildBody(TRUE);
}

// ---- The end arrow

void CFOCaptionShape::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOCaptionShape::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFOCaptionShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOCaptionShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    // For pen style 0 the null pen property follows the line width: width 0 turns it on, another
    // width turns it off. Other pen styles leave it alone.
    if (GetPenStyle() == 0) {
        const BOOL bNull = GetLineWidth() == 0;
        if (GetPropNullPen() != bNull)
            SetNullPen(bNull);
    }
    m_arrows.Refresh(*this, FOArrowEnds::kEnd);
}

// ---- Geometry

void CFOCaptionShape::ApplyMatrixToPoints()
{
    CFODrawShape::ApplyMatrixToPoints();
    if (GetPointCount() > 0)
        m_leader[0] = CPoint(m_points[0]);
}

// Brings the leader, anchors and body back in line after the points have changed. The half sizes
// are not touched, so the box keeps its size and stays upright. The anchors are set in transformed
// form first and then taken back through the inverse matrix, the opposite direction to loading.
void CFOCaptionShape::ReplaceOnBox()
{
    if (GetPointCount() < 2)
        return;
    m_leader[0] = CPoint(m_points[0]);
    const CRect rc = GetCaptionBox(m_leader);
    m_anchors[kAnchorFirst][0] = CPoint(rc.right, m_points[1].y);
    m_anchors[kAnchorExt][0] = CPoint(m_points[1].x, rc.bottom);
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (AnchorFamily f : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[f][0];
        matrix.InverseTransformPoint(pt);
        m_anchors[f][1] = pt;
    }
    RebuildBody(TRUE);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
}

// Only the tip is copied; DrawTrackPolygon routes the remaining points again from the tracking
// points.
void CFOCaptionShape::SetTrackTarget()
{
    if (GetTrackPointCount() > 0)
        m_trackLeader[0] = CPoint(m_trackPoints[0]);
}

void CFOCaptionShape::ResizeByHandle(const CSize& size, int nFixedIndex)
{
    // Goes past the callout's own resize to the plain point transform; ReplaceOnBox then refits
    // the box around the moved centre.
    CFODrawShape::ResizeByHandle(size, nFixedIndex);
    ReplaceOnBox();
}

void CFOCaptionShape::Scale(double sx, double sy, double ox, double oy)
{
    CFODrawShape::Scale(sx, sy, ox, oy);
    ReplaceOnBox();
}

void CFOCaptionShape::RotateAround(double dAngle, double cx, double cy)
{
    // The callout's RotateAround is empty, so calling it would leave the caption still. The plain
    // version turns the tip and centre, and ReplaceOnBox sets an upright box at the new centre.
    CFODrawShape::RotateAround(dAngle, cx, cy);
    ReplaceOnBox();
}

void CFOCaptionShape::TrackSkew(const POINT* pFrom, const POINT* pTo)
{
    // The callout's version is empty here too, hence the direct call to CFODrawShape.
    CFODrawShape::TrackSkew(pFrom, pTo);
    ReplaceOnBox();
}

void CFOCaptionShape::MirrorAroundLine(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::MirrorAroundLine(ptA, ptB);
    ReplaceOnBox();
}

void CFOCaptionShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    CFOPCalloutShape::GetScaledPoints(sx, sy, ox, oy);
    SetTrackTarget();
}

void CFOCaptionShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    // Called on CFODrawShape because the callout's version does nothing and the drag would show no
    // turn.
    CFODrawShape::GetRotatedPoints(dAngle, cx, cy);
    SetTrackTarget();
}

void CFOCaptionShape::GetMirroredPoints(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::GetMirroredPoints(ptA, ptB);
    SetTrackTarget();
}

BOOL CFOCaptionShape::TrackVertex(int nIndex, int dx, int dy)
{
    const BOOL bDone = CFOPCalloutShape::TrackVertex(nIndex, dx, dy);
    SetTrackTarget();
    return bDone;
}

void CFOCaptionShape::TrackOffset(int dx, int dy)
{
    CFOPCalloutShape::TrackOffset(dx, dy);
    SetTrackTarget();
}

void CFOCaptionShape::OffsetPosition(int dx, int dy)
{
    CFOPCalloutShape::OffsetPosition(dx, dy);
    // The inner leader points are not shifted here; they catch up when the route is next computed
    // into m_leader, as BuildOutlineArea does.
    if (GetPointCount() > 0)
        m_leader[0] = CPoint(m_points[0]);
}

int CFOCaptionShape::MoveVertex(int nIndex, int dx, int dy)
{
    const int nDone = CFOPCalloutShape::MoveVertex(nIndex, dx, dy);
    if (GetPointCount() > 0)
        m_leader[0] = m_trackLeader[0] = CPoint(m_points[0]);
    return nDone;
}

void CFOCaptionShape::ResetTrackPoints()
{
    CFOPCalloutShape::ResetTrackPoints();
    std::copy(m_leader, m_leader + 3, m_trackLeader);
}

void CFOCaptionShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    CFOPCalloutShape::RestoreGeometryState(pState);
    // The tip is taken from the points after the base has restored them, so the order of these
    // steps matters.
    if (GetPointCount() > 0)
        m_leader[0] = CPoint(m_points[0]);
    std::copy(m_leader, m_leader + 3, m_trackLeader);
}

void CFOCaptionShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    CPoint leader[3];
    const CRect rc = GetCaptionBox(leader);
    polygons.Insert(FOPSimplePolygon(FOPRect(rc.left, rc.top, rc.right, rc.bottom), 0, 0), 0xFFFF);
    const POINT points[3] = {CaptionPt(leader[0]), CaptionPt(leader[1]), CaptionPt(leader[2])};
    polygons.Insert(FOPSimplePolygon(points, nullptr, 3, FALSE), 0xFFFF);
}

void CFOCaptionShape::GetTextBoxRect(CRect& rect, CDC*, int& nFlag)
{
    rect = GetCaptionBox();
    // Puts the edges in order, so that left is not beyond right nor top below bottom for the text
    // code.
    rect.NormalizeRect();
    nFlag = 0;
}

// ---- Drawing and area

int CFOCaptionShape::DrawnLeader(CPoint* pLeader, BOOL bShorten) const
{
    // Returns how many leader points to draw: 2 when the last two coincide, which skips a segment
    // of no length. Shortening pulls the first point toward the second by the arrow's length,
    // leaving room for the arrow: from (0,0) toward (100,0) with length 10, f is 0.1 and the line
    // starts at (10,0). The test for equal points prevents a division by zero.
    const CFOBaseEndObject* pArrow = GetEndArrow();
    if (bShorten && pArrow && pArrow->m_nLength != 0 && pLeader[0] != pLeader[1]) {
        const CPoint t = pLeader[0], b = pLeader[1];
        const double d = FODistance(t.x, t.y, b.x, b.y);
        const double f = pArrow->m_nLength / d;
        pLeader[0] = CPoint(FORound(t.x + (b.x - t.x) * f), FORound(t.y + (b.y - t.y) * f));
    }
    return pLeader[1] == pLeader[2] ? 2 : 3;
}

void CFOCaptionShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 2)
        return;
    CPoint leader[3];
    const CRect rc = GetCaptionBox(leader);
    // Stores the freshly routed inner points as the starting values for later calls. The tip is
    // left out because it follows point 0.
    std::copy(leader + 1, leader + 3, m_leader + 1);
    const POINT line[3] = {CaptionPt(leader[0]), CaptionPt(leader[1]), CaptionPt(leader[2])};
    pArea->SetPoints(line, 3, CFOArea::kPolyline);
    const POINT box[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    CFOArea boxArea;
    boxArea.SetPolygon(box, 4);
    pArea->Append(boxArea);
    if (CFOBaseEndObject* pArrow = GetEndArrow()) {
        // Aims the arrow along the first leader segment before its outline is taken, so the area
        // and m_rcPosition include it where it is drawn.
        pArrow->SetDirectionPointsXY(leader[0].x, leader[0].y, leader[1].x, leader[1].y);
        CFOArea arrowArea;
        pArrow->AppendOutline(&arrowArea);
        pArea->Append(arrowArea);
    }
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOCaptionShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || GetTrackPointCount() < 2)
        return;
    // Uses the tracking points and tracking half sizes throughout, so a drag is shown without
    // changing the real geometry. The box is drawn after routing because style 0 may have moved
    // it.
    CPoint leader[3] = {CPoint(m_trackPoints[0]), m_trackLeader[1], m_trackLeader[2]};
    CRect rc = BodyRect(m_trackPoints[1], m_dTrackHalfWidth, m_dTrackHalfHeight);
    m_settings.BuildLeader(leader, rc);
    pDC->MoveTo(leader[0]);
    for (int i = 1; i < 3; ++i)
        pDC->LineTo(leader[i]);
    pDC->Rectangle(&rc);
}

void CFOCaptionShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    CPoint leader[3];
    const CRect rc = GetCaptionBox(leader);
    FOPPointList line, box;
    for (const CPoint& p : leader)
        line.Add(p);
    for (const CPoint& p : {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)})
        box.Add(p);
    for (FOPPointList* pList : {&line, &box}) {
        // The points are converted to device units in place before the curve is drawn. The
        // comparison with &box closes the box and leaves the leader open.
        pDC->LPtoDP(pList->GetData(), static_cast<int>(pList->GetSize()));
        if (GetTrackStyle())
            DrawTrackCurve(pDC, *pList, FALSE, pList == &box);
        else
            DrawTrackCurveSingle(pDC, *pList, FALSE, pList == &box);
    }
}

void CFOCaptionShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // The offset is added to the tip and centre before routing, so the shadow's leader and box are
    // laid out together from shifted points.
    CPoint leader[3] = {CPoint(FOAddClamped(m_points[0].x, dx), FOAddClamped(m_points[0].y, dy)), m_leader[1], m_leader[2]};
    const POINT c{FOAddClamped(m_points[1].x, dx), FOAddClamped(m_points[1].y, dy)};
    CRect rc = BodyRect(c, m_dHalfWidth, m_dHalfHeight);
    m_settings.BuildLeader(leader, rc);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // The line is not shortened, because no arrow is drawn in the shadow.
    const int n = DrawnLeader(leader, FALSE);
    for (int i = 0; i + 1 < n; ++i) {
        const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
        pProxy->SetDrawAlpha(&nAlpha);
        pProxy->DrawLine(pDC, leader[i], leader[i + 1]);
    }
    const POINT box[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    DrawShadowPolygon(pDC, box, 4);
}

void CFOCaptionShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    CPoint leader[3];
    CRect rc = GetCaptionBox(leader);
    // Kept before DrawnLeader moves the first point, because the arrow must be aimed from the real
    // tip and not from the shortened line end.
    const CPoint ptTip = leader[0], ptBase = leader[1];
    const int n = DrawnLeader(leader, TRUE);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    for (int i = 0; i + 1 < n; ++i) {
        const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
        pProxy->SetDrawAlpha(&nAlpha);
        pProxy->DrawLine(pDC, leader[i], leader[i + 1]);
    }
    const POINT box[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    FillPolygon(pDC, box, 4, GetBkColor(), GetPatternColor(), GetBrushType());
    // Done after the box is filled; the label needs ordered edges, while the polygon takes the
    // corners as they are.
    rc.NormalizeRect();
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rc, &bOutline);
    // Drawn last, so the arrow lies on top of the leader and the box.
    if (CFOBaseEndObject* pArrow = GetEndArrow()) {
        pArrow->SetDirectionPointsXY(ptTip.x, ptTip.y, ptBase.x, ptBase.y);
        pArrow->Draw(pDC);
    }
}
