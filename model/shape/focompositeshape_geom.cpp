// A composite's frame and bounds taken from its children, the geometry that carries the
// children along, and its hit tests.
#include "shape/focompositeshape.h"

#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>

namespace {

// One mode for the whole program, not one per composite. BuildOutlineArea reads it: any value but
// 0 leaves out BakeMatrix and the new layout of the title.
int g_nCompFreeTransformMode = 0;

// A union that ignores empty rectangles.
void CompGeomUnion(CRect& rcUnion, const CRect& rc)
{
    // Callers start from (0, 0, 0, 0), which counts as empty, so the first real rectangle is taken
    // whole and the origin is not drawn into the union. A rectangle without width or height is
    // ignored as well, even if it lies outside the union.
    if (rc.IsRectEmpty())
        return;
    if (rcUnion.IsRectEmpty()) {
        rcUnion = rc;
        return;
    }
    rcUnion.left = std::min(rcUnion.left, rc.left);
    rcUnion.top = std::min(rcUnion.top, rc.top);
    rcUnion.right = std::max(rcUnion.right, rc.right);
    rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
}

// Visits the children from head to tail and skips null entries. The next position is read after fn
// returns, so fn must not remove the current entry from the list.
template <class Fn>
void CompGeomEach(CFOCompList* pList, Fn fn)
{
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            fn(pos->pShape);
}

// Last child first.
template <class Fn>
CFODrawShape* CompGeomFindBackward(CFOCompList* pList, Fn fn)
{
    // The pointers are copied first so that the walk can run from the end. Since the last child is
    // painted on top, the first match is the one the user sees.
    std::vector<CFODrawShape*> children;
    CompGeomEach(pList, [&children](CFODrawShape* p) { children.push_back(p); });
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (fn(*it))
            return *it;
    return nullptr;
}

// Works on a copy, so the caller's point keeps its unmapped value.
CPoint CompGeomMap(const CFOMatrix& matrix, CPoint pt)
{
    POINT p = pt;
    matrix.TransformPoint(p);
    return CPoint(p);
}

}  // namespace

void FOSetFreeTransformMode(int nMode) { g_nCompFreeTransformMode = nMode; }

int FOGetFreeTransformMode() { return g_nCompFreeTransformMode; }

// --- Bounds

CRect CFOCompositeShape::GetNormalRect()
{
    // With children the frame is the stored m_rcPosition, so the result is as fresh as the last
    // bounds update.
    if (m_pChildren->IsEmpty())
        return CFODrawPortsShape::GetNormalRect();
    return m_rcPosition;
}

void CFOCompositeShape::GetPointsBoundRect()
{
    if (m_pChildren->IsEmpty())
        return;
    CRect rc(0, 0, 0, 0);
    CompGeomEach(m_pChildren, [&rc](CFODrawShape* p) {
        if (p->IsVisible())
            CompGeomUnion(rc, p->GetBoundRect());
    });
    // The corner points come from the bare union of the visible children, while m_rcPosition is
    // then widened for the label. The frame points therefore do not include the label's room. If
    // no child is visible, both start from an empty rectangle at the origin.
    m_rcPosition = rc;
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    LayoutTitle(rc);
    ExpandForLabel(m_rcPosition);
}

// The order matters for a composite that has no points yet, such as one just loaded:
// GetPointsBoundRect gives it four corners, without which BuildOutlineArea would return at once
// and UpdateBounds would work with an empty outline.
void CFOCompositeShape::RecalcFrameFromChildren()
{
    if (m_pChildren->IsEmpty())
        return;
    GetPointsBoundRect();
    UpdateBounds();
}

void CFOCompositeShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    // Without children the outline is the composite's own polygon. If labels can be selected, its
    // points are then replaced by the four corners of the outline's bounds, and the title is laid
    // out on them.
    if (m_pChildren->IsEmpty()) {
        pArea->SetPolygon(GetPointArray(), GetPointCount());
        m_rcPosition = pArea->GetBoundRect();
        if (GetPropAllowLabelSelect()) {
            const CRect rc = m_rcPosition;
            const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
            const int nCorners = 4;
            SetPoints(corners, &nCorners);
            LayoutTitle(rc);
        }
        ExpandForLabel(m_rcPosition);
        return;
    }
    pArea->Clear();
    CRect rc(0, 0, 0, 0);
    // The parent is set again for hidden children too, but just the visible ones add to the
    // outline and the frame.
    CompGeomEach(m_pChildren, [this, pArea, &rc](CFODrawShape* p) {
        p->SetParentShape(this);
        if (!p->IsVisible())
            return;
        pArea->Append(*p->GetArea());
        CompGeomUnion(rc, p->GetBoundRect());
    });
    m_rcPosition = rc;
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    // The count is brought to four before the pointer is fetched, so the loop below writes into an
    // array of the right size.
    if (GetPointCount() != 4)
        SetPointCount(4);
    POINT* pPoints = GetPointArray();
    for (int i = 0; i < 4; ++i)
        pPoints[i] = corners[i];
    // Any other mode keeps the matrix and the title's anchor as they are while the corners follow
    // the children.
    if (FOGetFreeTransformMode() == 0) {
        BakeMatrix();
        LayoutTitle(rc);
    }
    ExpandForLabel(m_rcPosition);
}

void CFOCompositeShape::UpdateBounds()
{
    if (m_pChildren->IsEmpty()) {
        CFODrawPortsShape::UpdateBounds();
        return;
    }
    const CRect rcOld = GetNormalRect();
    SetStateFlag(1);
    BOOL bFrameHandles = FALSE;
    // The children go first because the outline is put together from their areas and bounds. One
    // child with frame handles is enough to give the composite its own.
    CompGeomEach(m_pChildren, [&bFrameHandles](CFODrawShape* p) {
        p->UpdateBounds();
        if (p->HasFrameHandles())
            bFrameHandles = TRUE;
    });
    SetFrameHandles(bFrameHandles);
    m_areaOutline.Clear();
    BuildOutlineArea(&m_areaOutline);
    CRect rc = m_areaOutline.GetBoundRect();
    rc.NormalizeRect();
    // A flat outline gets a thickness of one unit, so the bounds are not empty: top and bottom
    // both at 40 give a bottom of 41. FOAddClamped keeps the sum in range at the edge of the
    // coordinates.
    if (rc.top == rc.bottom)
        rc.bottom = FOAddClamped(rc.bottom, 1);
    if (rc.left == rc.right)
        rc.right = FOAddClamped(rc.right, 1);
    m_rcBound = rc;
    // The reference rectangle has to be set before GetRotateHandlePoint is called below, as
    // CalcRotateHandlePoint takes the top and centre from it.
    CRect rcBase;
    GetBasePointsRect(rcBase);
    rcBase.NormalizeRect();
    m_rcReference = rcBase;
    if (m_pModel)
        m_pModel->SetBoundsChanged(1);
    UpdateAreas();
    m_bBoundsStale = 0;
    // The own ports are not in the child list, so the loop over the children has not reached them.
    for (int i = 0; i < GetPortCount(); ++i)
        PortFromNumber(i)->UpdateBounds();
    UpdatePortPositions();
    CPoint ptHandle;
    // The rotation handle lies outside the frame, so the rectangle grows to take it in: with the
    // top at 0 and a handle at y = -20, the top becomes -20.
    if (GetRotateHandlePoint(ptHandle)) {
        m_rcPosition.left = std::min(m_rcPosition.left, ptHandle.x);
        m_rcPosition.top = std::min(m_rcPosition.top, ptHandle.y);
        m_rcPosition.right = std::max(m_rcPosition.right, ptHandle.x);
        m_rcPosition.bottom = std::max(m_rcPosition.bottom, ptHandle.y);
    }
    if (m_pModel && m_rcPosition != rcOld) {
        m_pModel->InvalidateBounds();
        if (FOCanvasHooks* pView = m_pView)
            pView->OnShapeMoved(this);
    }
    // Makes room for the last column and row, as a rectangle's right and bottom edges lie outside
    // it. This comes after the growth for the handle, so a handle on the edge is covered too.
    m_rcPosition.right = FOAddClamped(m_rcPosition.right, 1);
    m_rcPosition.bottom = FOAddClamped(m_rcPosition.bottom, 1);
    SetRectDirty();
}

void CFOCompositeShape::BuildExtraArea(CFOArea* pArea)
{
    // pArea may be null; the ports are numbered in that case as well.
    if (pArea)
        pArea->Clear();
    const CPoint ptTitle = GetAnchor(kAnchorExt, 0);
    BOOL bShow = TRUE;
    GetPropBool(bShow, P_ID_LABEL_SHOW);
    // The extra area is the triangle from the frame's first point over the title's anchor to its
    // second point. An anchor at (0, 0) counts as not placed, and two frame points are needed.
    if (pArea && bShow && !GetDrawText().IsEmpty() && (ptTitle.x != 0 || ptTitle.y != 0) && GetPointCount() >= 2) {
        const POINT line[3] = {GetPoint(0), ptTitle, GetPoint(1)};
        pArea->SetPolygon(line, 3);
        CompGeomUnion(m_rcPosition, pArea->GetBoundRect());
        ExpandForLabel(m_rcPosition);
    }
    FOPContainer ports;
    GetAllPorts(&ports);
    // Position numbers start at 1, in the order GetAllPorts lists the ports. An entry without port
    // operations is passed over but still uses up its number.
    for (ULONG i = 0; i < ports.GetCount(); ++i)
        if (FOPortOps* pOps = FOAsPort(static_cast<CFODrawShape*>(ports.GetObject(i))))
            pOps->SetPositionNumber(static_cast<int>(i) + 1);
}

CRect CFOCompositeShape::GetChildrenRect()
{
    if (m_pChildren->IsEmpty())
        return GetNormalRect();
    // Computed anew from the visible children and without the label's room, unlike m_rcPosition.
    // With no visible child the result is an empty rectangle.
    CRect rc(0, 0, 0, 0);
    CompGeomEach(m_pChildren, [&rc](CFODrawShape* p) {
        if (p->IsVisible())
            CompGeomUnion(rc, p->GetNormalBoundRect());
    });
    return rc;
}

CRect CFOCompositeShape::GetChildLinksRect()
{
    CRect rc(0, 0, 0, 0);
    CompGeomEach(m_pChildren, [&rc](CFODrawShape* p) {
        if (!p->IsVisible() || !FOAsLink(p))
            return;
        // The margin is added before the union, since a straight link can have no height and would
        // be ignored. A link from (10, 20) to (50, 20) with a margin of 2 counts as (8, 18) to
        // (52, 22).
        CRect rcLink = p->GetNormalRect();
        const int n = p->GetExtraMargin();
        rcLink.InflateRect(n, n);
        CompGeomUnion(rc, rcLink);
    });
    return rc;
}

void CFOCompositeShape::GetCurrentPointsRect(CRect& rect)
{
    if (m_pChildren->IsEmpty()) {
        CFODrawPortsShape::GetCurrentPointsRect(rect);
        return;
    }
    // Works like GetChildrenRect but joins the children's normal rectangles instead of their
    // normal bounds.
    CRect rc(0, 0, 0, 0);
    CompGeomEach(m_pChildren, [&rc](CFODrawShape* p) {
        if (p->IsVisible())
            CompGeomUnion(rc, p->GetNormalRect());
    });
    rect = rc;
}

void CFOCompositeShape::GetTrackBoundRect(CRect& rect)
{
    if (m_pChildren->IsEmpty()) {
        CFODrawPortsShape::GetTrackBoundRect(rect);
        return;
    }
    CRect rc(0, 0, 0, 0);
    CompGeomEach(m_pChildren, [&rc](CFODrawShape* p) {
        if (!p->IsVisible())
            return;
        CRect rcChild;
        p->GetTrackBoundRect(rcChild);
        // A child dragged past its opposite side can return its edges swapped. Such a rectangle
        // counts as empty, so without this step the union would drop it.
        rcChild.NormalizeRect();
        CompGeomUnion(rc, rcChild);
    });
    rc.NormalizeRect();
    rect = rc;
}

// Joins the outlines of the children, hidden ones included, as visibility is not tested here. If
// they yield no polygon, or there are no children, the bounding rectangle takes their place.
void CFOCompositeShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    CompGeomEach(m_pChildren, [&polygons](CFODrawShape* p) {
        FOPSimpleCompositePolygon child;
        p->GetOutlinePolygon(child);
        polygons.InsertAll(child);
    });
    if (polygons.GetCount() == 0) {
        const CRect rc = GetBoundRect();
        polygons.Insert(FOPSimplePolygon(FOPRect(rc.left, rc.top, rc.right, rc.bottom), 0, 0), 0xFFFF);
    }
}

// --- Geometry

void CFOCompositeShape::OffsetPosition(int dx, int dy)
{
    // The locked axes are cleared before the children are moved, so children and frame shift by
    // the same amount. An offset of (5, 3) under a horizontal lock becomes (0, 3) for both.
    if (IsXPosProtect() || IsMoveProtect())
        dx = 0;
    if (IsYPosProtect() || IsMoveProtect())
        dy = 0;
    // A zero offset only refreshes the composite's own bounds.
    if (dx != 0 || dy != 0)
        CompGeomEach(m_pChildren, [dx, dy](CFODrawShape* p) { p->OffsetPosition(dx, dy); });
    CFODrawPortsShape::OffsetPosition(dx, dy);
}

// A protected width or height turns its factor into 1.0 before the children see it, so they cannot
// outgrow a frame that keeps its size. Children and frame share the origin (ox, oy), which keeps
// their relative places.
void CFOCompositeShape::Scale(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->Scale(sx, sy, ox, oy); });
    CFODrawPortsShape::Scale(sx, sy, ox, oy);
}

// Follows the same protection rules as Scale, so the computed points agree with what Scale would
// be asked to do.
void CFOCompositeShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->GetScaledPoints(sx, sy, ox, oy); });
    CFODrawPortsShape::GetScaledPoints(sx, sy, ox, oy);
}

// A child without frame handles is not turned, while the composite's own geometry is.
// GetRotatedPoints uses the same test, and the two must stay alike.
void CFOCompositeShape::RotateAround(double dAngle, double cx, double cy)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) {
        if (p->HasFrameHandles())
            p->RotateAround(dAngle, cx, cy);
    });
    CFODrawPortsShape::RotateAround(dAngle, cx, cy);
}

void CFOCompositeShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) {
        if (p->HasFrameHandles())
            p->GetRotatedPoints(dAngle, cx, cy);
    });
    CFODrawPortsShape::GetRotatedPoints(dAngle, cx, cy);
}

// Passes the same angle and origin to the children and the base class, so the group is slanted as
// one figure.
void CFOCompositeShape::SkewXAround(int nAngle, double x, double y)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->SkewXAround(nAngle, x, y); });
    CFODrawPortsShape::SkewXAround(nAngle, x, y);
}

void CFOCompositeShape::GetSkewXPoints(int nAngle, double x, double y)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->GetSkewXPoints(nAngle, x, y); });
    CFODrawPortsShape::GetSkewXPoints(nAngle, x, y);
}

void CFOCompositeShape::SkewYAround(int nAngle, double x, double y)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->SkewYAround(nAngle, x, y); });
    CFODrawPortsShape::SkewYAround(nAngle, x, y);
}

void CFOCompositeShape::GetSkewYPoints(int nAngle, double x, double y)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->GetSkewYPoints(nAngle, x, y); });
    CFODrawPortsShape::GetSkewYPoints(nAngle, x, y);
}

void CFOCompositeShape::TrackSkew(const POINT* pFrom, const POINT* pTo)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->TrackSkew(pFrom, pTo); });
    CFODrawPortsShape::TrackSkew(pFrom, pTo);
}

// Shifts the children's tracking and the composite's own by the same amount. Unlike
// OffsetPosition, it does not look at the position locks itself.
void CFOCompositeShape::TrackOffset(int dx, int dy)
{
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->TrackOffset(dx, dy); });
    CFODrawPortsShape::TrackOffset(dx, dy);
}

void CFOCompositeShape::ResetTrackPoints()
{
    CompGeomEach(m_pChildren, [](CFODrawShape* p) { p->ResetTrackPoints(); });
    CFODrawPortsShape::ResetTrackPoints();
}

// Each child gets the same matrix as the frame, so the two stay in step; applying it to the frame
// alone would separate them.
void CFOCompositeShape::MultiplyMatrix(const CFOMatrix& matrix)
{
    CompGeomEach(m_pChildren, [&matrix](CFODrawShape* p) { p->MultiplyMatrix(matrix); });
    CFODrawPortsShape::MultiplyMatrix(matrix);
}

// The result is the base class's answer for the composite itself. The children get the same index
// and offset, and what they return is dropped.
int CFOCompositeShape::MoveVertex(int nIndex, int dx, int dy)
{
    const int n = CFODrawPortsShape::MoveVertex(nIndex, dx, dy);
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->MoveVertex(nIndex, dx, dy); });
    return n;
}

BOOL CFOCompositeShape::TrackVertex(int nIndex, int dx, int dy)
{
    // The index is tested against both arrays, because the point is read from the base points and
    // written to the tracking points. A bad index leaves the children untouched too.
    if (nIndex < 0 || nIndex >= GetTrackPointCount() || nIndex >= GetPointCount())
        return FALSE;
    m_scratchMatrix = *GetOrCreateMatrix();
    // The new place is worked out from the base point, not from the last tracked one, so repeated
    // calls do not add up. If the matrix maps the point to (30, 40), an offset of (5, -5) gives
    // (35, 35).
    POINT pt = GetBasePoints()[nIndex];
    m_scratchMatrix.TransformPoint(pt);
    GetTrackPointArray()[nIndex] = POINT{pt.x + dx, pt.y + dy};
    CompGeomEach(m_pChildren, [=](CFODrawShape* p) { p->TrackVertex(nIndex, dx, dy); });
    return TRUE;
}

void CFOCompositeShape::ScaleChildrenToRect(const CRect& rcOld, const CRect& rcNew)
{
    if (rcNew.IsRectEmpty())
        return;
    int nw = rcNew.Width(), nh = rcNew.Height();
    int ow = rcOld.Width(), oh = rcOld.Height();
    // An old width of 0 would mean dividing by zero, so both widths become 1 and the factor is 1.
    // The height is treated likewise.
    if (ow == 0)
        nw = ow = 1;
    if (oh == 0)
        nh = oh = 1;
    const bool bScale = nw != ow || nh != oh;
    const bool bMove = rcNew.left != rcOld.left || rcNew.top != rcOld.top;
    // Scaling about the old top left corner keeps that corner still, and the offset then brings it
    // to the new one. From (10, 10, 110, 60) to (20, 10, 220, 60), a child edge at x = 60 goes to
    // 110 by the factor 2 and to 120 by the offset of 10.
    CompGeomEach(m_pChildren, [&](CFODrawShape* p) {
        if (bScale)
            p->Scale(double(nw) / ow, double(nh) / oh, rcOld.left, rcOld.top);
        if (bMove)
            p->OffsetPosition(rcNew.left - rcOld.left, rcNew.top - rcOld.top);
    });
    // The tracking points and bounds still describe the old sizes, so both are renewed after the
    // last child has moved.
    ResetTrackPoints();
    UpdateBounds();
}

// Resizes in an upright position: turns the composite level about the point opposite the dragged
// handle, scales it along the axes and turns it back. A protected or locked composite is left as
// it is.
void CFOCompositeShape::ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle)
{
    if (IsResizeProtect() || IsLocked())
        return;
    if (m_pChildren->IsEmpty()) {
        CFODrawPortsShape::ApplyFrameResize(rect, matrix, offset, nHandle);
        return;
    }
    // Handles run from 21 to 28, clockwise from the top left; any other number is treated as 21.
    // This also keeps the index into pts within 0 to 7.
    if (nHandle < 21 || nHandle > 28)
        nHandle = 21;
    // Dragged and fixed points of each handle on a rectangle.
    const auto handlePoints = [nHandle](const CRect& rc, CPoint& ptDrag, CPoint& ptFixed) {
        const int cx = FOMidClamped(rc.left, rc.right), cy = FOMidClamped(rc.top, rc.bottom);
        const CPoint pts[8] = {{rc.left, rc.top},     {cx, rc.top},     {rc.right, rc.top},    {rc.right, cy},
                               {rc.right, rc.bottom}, {cx, rc.bottom}, {rc.left, rc.bottom}, {rc.left, cy}};
        const int i = nHandle - 21;
        ptDrag = pts[i];
        // The fixed point lies half way round the eight: handle 25, the bottom right, has index 4
        // and fixes index 0, the top left.
        ptFixed = pts[(i + 4) % 8];
    };
    CPoint ptDrag, ptFixed;
    handlePoints(rect, ptDrag, ptFixed);
    const CPoint ptFixedMapped = CompGeomMap(matrix, ptFixed);
    // The offset is added to the mapped point, where the drag took place. The inverse then brings
    // the sum back to the frame's own coordinates, ready for mapping once the frame is level.
    POINT ptMoved = CompGeomMap(matrix, ptDrag);
    ptMoved.x = FOAddClamped(ptMoved.x, offset.x);
    ptMoved.y = FOAddClamped(ptMoved.y, offset.y);
    matrix.InverseTransformPoint(ptMoved);

    const CPoint ptTL = CompGeomMap(matrix, CPoint(rect.left, rect.top));
    const CPoint ptTR = CompGeomMap(matrix, CPoint(rect.right, rect.top));
    const double ddx = double(ptTR.x) - ptTL.x, ddy = double(ptTR.y) - ptTL.y;
    // The tilt is read from the mapped top edge. A vertical edge has no slope, so it is set to 90
    // or -90 directly, and a single point gives 0.
    double dDegrees = 0.0;
    if (ddx != 0.0)
        dDegrees = std::atan(ddy / ddx) * 57.29577951308232;
    else if (ddy > 0)
        dDegrees = 90.0;
    else if (ddy < 0)
        dDegrees = -90.0;
    // atan covers just -90 to 90 degrees, so an edge that runs to the left needs another half
    // turn: ddx = -10 with ddy = 0 gives 180 degrees, or 1800 in the tenths that RotateAround
    // takes.
    if (ddx < 0)
        dDegrees += 180.0;
    const double dAngle = dDegrees * 10.0;
    if (dAngle != 0.0)
        RotateAround(-dAngle, ptFixedMapped.x, ptFixedMapped.y);

    // Mapped after the turn rather than before, so that the three points reflect whatever
    // RotateAround did to the matrix, which is held by reference.
    const CPoint m = CompGeomMap(matrix, CPoint(ptMoved));
    const CPoint ptA = CompGeomMap(matrix, CPoint(rect.left, rect.top));
    const CPoint ptB = CompGeomMap(matrix, CPoint(rect.right, rect.bottom));
    CRect w(ptA.x, ptA.y, ptB.x, ptB.y);
    // W and H are divisors below, so a frame without width or height is given one unit.
    if (w.bottom == w.top)
        w.bottom = w.top + 1;
    if (w.right == w.left)
        w.right = w.left + 1;
    CPoint ptDragW, ptFixedW;
    handlePoints(w, ptDragW, ptFixedW);
    const long W = static_cast<long>(w.right) - w.left, H = static_cast<long>(w.bottom) - w.top;
    // With the aspect ratio kept, one direction of the drag sets the other side's length. The
    // worked cases below take W = 100 and H = 50.
    const BOOL bKeep = GetPropAspectRatio();
    CRect n = w;
    switch (nHandle) {
    case 22:
        if (bKeep) {
            // Top handle: moved down by 10, g is 20, so left and right each come in by 10 and the
            // frame becomes 80 by 40. The change is split evenly because the fixed point is the
            // middle of the bottom edge.
            const long g = W * (m.y - w.top) / H;
            n.right = w.right - g / 2;
            n.left = w.left + g / 2;
        }
        n.top = m.y;
        break;
    case 23:
        // Top right corner: with the ratio kept, the vertical movement alone decides. Moved down
        // by 10, the right edge comes in by 20.
        if (bKeep)
            n.right = w.right - W * (m.y - w.top) / H;
        else
            n.right = m.x;
        n.top = m.y;
        break;
    case 24:
        if (bKeep) {
            // Right handle: moved out by 20, g is 10, so top and bottom each go out by 5 and the
            // frame becomes 120 by 60.
            const long g = H * (m.x - w.right) / W;
            n.top = w.top - g / 2;
            n.bottom = w.bottom + g / 2;
        }
        n.right = m.x;
        break;
    case 25:
        if (bKeep)
            n.right = w.right + W * (m.y - w.bottom) / H;
        else
            n.right = m.x;
        n.bottom = m.y;
        break;
    case 26:
        if (bKeep) {
            // Bottom handle: moved down by 10, g is 20 and both sides go out by 10, giving 120 by
            // 60.
            const long g = W * (m.y - w.bottom) / H;
            n.right = w.right + g / 2;
            n.left = w.left - g / 2;
        }
        n.bottom = m.y;
        break;
    case 27:
        if (bKeep)
            n.left = w.left - W * (m.y - w.bottom) / H;
        else
            n.left = m.x;
        n.bottom = m.y;
        break;
    case 28:
        if (bKeep) {
            // Left handle: moved right by 20, g is 10 and top and bottom each come in by 5, giving
            // 80 by 40.
            const long g = H * (m.x - w.left) / W;
            n.top = w.top + g / 2;
            n.bottom = w.bottom - g / 2;
        }
        n.left = m.x;
        break;
    default:
        // Top left corner: unlike at the other corners, the horizontal movement decides here.
        // Moved right by 20, the top comes down by 10.
        if (bKeep)
            n.top = w.top + H * (m.x - w.left) / W;
        else
            n.top = m.y;
        n.left = m.x;
        break;
    }
    // The factors compare the new sides with the old ones. A handle dragged past the fixed side
    // gives a negative factor: a new width of -50 over 100 is -0.5.
    Scale((double(n.right) - n.left) / W, (double(n.bottom) - n.top) / H, ptFixedW.x, ptFixedW.y);
    // Undoes the levelling with the same angle and centre. Another centre would make the fixed
    // corner drift while the user drags.
    if (dAngle != 0.0)
        RotateAround(dAngle, ptFixedMapped.x, ptFixedMapped.y);
}

CRect CFOCompositeShape::GetRotateCenterD(double& x, double& y)
{
    POINT corners[4];
    GetReferenceCorners(corners);
    RECT rc;
    FOGetPointsBoundRect(rc, corners, 4);
    // Keeps the half that whole coordinates lose: edges at 0 and 5 give 2.5. The rectangle around
    // the corners is returned as well.
    x = (rc.left + rc.right) * 0.5;
    y = (rc.top + rc.bottom) * 0.5;
    return CRect(rc);
}

CPoint CFOCompositeShape::GetRotateCenter()
{
    POINT corners[4];
    GetReferenceCorners(corners);
    RECT rc;
    FOGetPointsBoundRect(rc, corners, 4);
    return CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
}

BOOL CFOCompositeShape::CalcRotateHandlePoint(CPoint& point)
{
    if (m_pChildren->IsEmpty())
        return CFODrawPortsShape::CalcRotateHandlePoint(point);
    if (!HasFrameHandles())
        return FALSE;
    // Without a model the distance from the last call, or the field's initial value, is used.
    if (m_pModel)
        m_nRotateDistance = m_pModel->GetRotateHandleDistance();
    const CRect& rc = m_rcReference;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    const CPoint ptTop = CompGeomMap(matrix, CPoint(FOMidClamped(rc.left, rc.right), rc.top));
    const CPoint ptCentre = CompGeomMap(matrix, CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom)));
    // The angle points from the top middle to the centre, and the handle is set off the opposite
    // way, so it stays outside the frame however that is turned. With an identity matrix, a
    // rectangle from (0, 0) to (100, 40) and a distance of 20, the handle lies at (50, -20).
    const double a = std::atan2(double(ptCentre.y - ptTop.y), double(ptCentre.x - ptTop.x));
    point.x = ptTop.x - static_cast<int>(std::cos(a) * m_nRotateDistance);
    point.y = ptTop.y - static_cast<int>(std::sin(a) * m_nRotateDistance);
    return TRUE;
}

// --- Hit tests

BOOL CFOCompositeShape::HitTestLabel(const CPoint& point)
{
    // A composite without children reports no label hit, not even on its own title. Otherwise its
    // own label is tried first, then those of the visible children from the top down.
    if (m_pChildren->IsEmpty())
        return FALSE;
    if (CFODrawPortsShape::HitTestLabel(point))
        return TRUE;
    return CompGeomFindBackward(m_pChildren, [&point](CFODrawShape* p) {
               return p->IsVisible() && p->HitTestLabel(point);
           }) != nullptr;
}

CFODrawShape* CFOCompositeShape::StaticChildAtPoint(const CPoint& point)
{
    if (!GetPropAllowLabelSelect())
        return nullptr;
    const int nSize = GetHandleSize();
    // Direct children are tried from the top down before any nested composite. The label selection
    // property is tested at each level, so a nested composite without it hides its own contents
    // from the search.
    if (CFODrawShape* p = CompGeomFindBackward(m_pChildren, [&](CFODrawShape* q) {
            return q->IsVisible() && q->GetArea()->HitTest(point.x, point.y, nSize) && FOIsStaticTextShape(q);
        })) {
        // The parent is set to the composite that holds the child directly; for a hit further
        // down, the nested call has done this already.
        p->SetParentShape(this);
        return p;
    }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pos->pShape); pNested && pNested->IsVisible())
            if (CFODrawShape* p = pNested->StaticChildAtPoint(point))
                return p;
    return nullptr;
}

CFODrawShape* CFOCompositeShape::FormChildAtPoint(const CPoint& point)
{
    if (!GetPropAllowLabelSelect())
        return nullptr;
    const int nSize = GetHandleSize();
    if (CFODrawShape* p = CompGeomFindBackward(m_pChildren, [&](CFODrawShape* q) {
            return q->IsVisible() && q->GetArea()->HitTest(point.x, point.y, nSize) &&
                   dynamic_cast<FOFormControlOps*>(q) != nullptr;
        })) {
        // The caller gets a control that knows its group and parent. The cast cannot fail here,
        // because the search accepted p by the same cast.
        dynamic_cast<FOFormControlOps*>(p)->SetOwnerGroup(this);
        p->SetParentShape(this);
        return p;
    }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pos->pShape))
            if (CFODrawShape* p = pNested->FormChildAtPoint(point))
                return p;
    return nullptr;
}

// Runs the same search as FormChildAtPoint but changes nothing on the shape it finds, so neither
// owner group nor parent is set.
CFODrawShape* CFOCompositeShape::FormChildAtPointAlt(const CPoint& point)
{
    if (!GetPropAllowLabelSelect())
        return nullptr;
    const int nSize = GetHandleSize();
    if (CFODrawShape* p = CompGeomFindBackward(m_pChildren, [&](CFODrawShape* q) {
            return q->IsVisible() && q->GetArea()->HitTest(point.x, point.y, nSize) &&
                   dynamic_cast<FOFormControlOps*>(q) != nullptr;
        }))
        return p;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pos->pShape))
            if (CFODrawShape* p = pNested->FormChildAtPointAlt(point))
                return p;
    return nullptr;
}

// Answers with no child for any point; the searches above for static text and form controls are
// separate methods.
CFODrawShape* CFOCompositeShape::ChildAtPoint(const CPoint&) { return nullptr; }

CFODrawShape* CFOCompositeShape::HitTestPort(const CPoint& point, BOOL bNear)
{
    // The children's ports come before the composite's own. They are asked with FALSE whatever
    // bNear says, so bNear widens nothing but the search of the own ports, which otherwise uses a
    // tolerance of 0.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pos->pShape))
            if (CFODrawShape* pPort = pPorts->HitTestPort(point, FALSE))
                return pPort;
    if (!bNear)
        return CFODrawPortsShape::PortAtPoint(point, 0);
    return CFODrawPortsShape::HitTestPort(point, bNear);
}

CFODrawShape* CFOCompositeShape::PortAtPoint(const CPoint& point, int nTolerance)
{
    // A hidden child is passed over together with the ports inside it, and the tolerance is handed
    // down unchanged. The composite's own ports are the last resort.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pos->pShape); pPorts && pPorts->IsVisible())
            if (CFODrawShape* pPort = pPorts->PortAtPoint(point, nTolerance))
                return pPort;
    return CFODrawPortsShape::PortAtPoint(point, nTolerance);
}

// Hands the question to the visible children and does not offer the composite itself for the list.
// A hidden child keeps its whole subtree out.
void CFOCompositeShape::CollectIfNearRect(FOPContainer* pList, const CPoint& point, CFODrawShape* pExcept)
{
    CompGeomEach(m_pChildren, [&](CFODrawShape* p) {
        if (p->IsVisible())
            p->CollectIfNearRect(pList, point, pExcept);
    });
}

void CFOCompositeShape::CollectIfNearRectEx(FOPContainer* pList, const CPoint& point, int nUnused, CFODrawShape* pExcept)
{
    CompGeomEach(m_pChildren, [&](CFODrawShape* p) {
        if (p->IsVisible())
            p->CollectIfNearRectEx(pList, point, nUnused, pExcept);
    });
}

void CFOCompositeShape::CollectIfNearPoint(FOPContainer* pList, const CPoint& point, int nMargin)
{
    const CRect rc = GetBoundRect();
    // A quick way out that spares the children when the point is far off. The margin's edge still
    // counts as near: with a right edge at 100 and a margin of 5, x = 105 goes on and 106 stops.
    if (point.x < rc.left - nMargin || point.x > rc.right + nMargin || point.y < rc.top - nMargin ||
        point.y > rc.bottom + nMargin)
        return;
    CFODrawPortsShape::CollectIfNearPoint(pList, point, nMargin);
    CompGeomEach(m_pChildren, [&](CFODrawShape* p) {
        if (p->IsVisible())
            p->CollectIfNearPoint(pList, point, nMargin);
    });
}

void CFOCompositeShape::CollectIfRectNear(FOPContainer* pList, const CPoint& point, int nMargin)
{
    CRect rc = GetNormalRect();
    rc.InflateRect(nMargin, nMargin);
    // The point is taken as a square reaching 2 units each way, and touching the widened frame is
    // enough. With a left edge at 50 and a margin of 3, the limit is 47, so x = 45 passes and 44
    // does not.
    const CRect sq(point.x - 2, point.y - 2, point.x + 2, point.y + 2);
    if (sq.right < rc.left || sq.left > rc.right || sq.bottom < rc.top || sq.top > rc.bottom)
        return;
    CFODrawPortsShape::CollectIfRectNear(pList, point, nMargin);
    CompGeomEach(m_pChildren, [&](CFODrawShape* p) {
        if (p->IsVisible())
            p->CollectIfRectNear(pList, point, nMargin);
    });
}
