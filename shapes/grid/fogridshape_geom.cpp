// The grid's geometry: its cells move, resize, turn and shear with it, and its outline and
// rectangle are made of theirs.
#include "chart/fopartshape.h"
#include "geometry/foarea.h"
#include "grid/fogridshape.h"

#include <algorithm>

namespace {

// Grows a union by one rectangle, taking the first one as it is. Without that seed the earlier
// contents of the target would leak into the result: cells at 50 to 90 and 90 to 130 must give 50
// to 130, whatever the target held before. Rectangles of zero width or height still count, as
// plain minimum and maximum are used.
void Unite(CRect& rcUnion, bool& bFirst, CRect rc)
{
    rc.NormalizeRect();
    if (bFirst) {
        rcUnion = rc;
        bFirst = false;
        return;
    }
    rcUnion.left = std::min(rcUnion.left, rc.left);
    rcUnion.top = std::min(rcUnion.top, rc.top);
    rcUnion.right = std::max(rcUnion.right, rc.right);
    rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
}

}  // namespace

// Rebuilds the area from the cells' areas and takes the grid's rectangle from their bounds. A grid
// without cells falls back to the base outline.
void CFOGridShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    if (m_cells.empty()) {
        CFODrawPortsShape::BuildOutlineArea(pArea);
        return;
    }
    pArea->Clear();
    CRect rc;
    bool bFirst = true;
    for (CFODrawShape* pCell : m_cells) {
        if (!pCell)
            continue;
        pArea->Append(*pCell->GetArea());
        Unite(rc, bFirst, pCell->GetNormalBoundRect());
    }
    // The corner points take the bare union of the cells. The position is widened for the label
    // and parent only afterwards, so that extra space does not enter the corners.
    FOSetCornerPoints(this, rc);
    UpdateSizesFromCells();
    m_rcPosition = rc;
    ExpandForLabel(m_rcPosition);
    UnionParentBounds(m_rcPosition);
    SetRectDirty();
}

// BuildOutlineArea reads the cells' bounds, so these have to be current before the grid's own are
// worked out.
void CFOGridShape::UpdateBounds()
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->UpdateBounds();
    CFODrawPortsShape::UpdateBounds();
}

// The grid's protection is applied to the distance before any cell sees it, so cells and grid move
// by the same amount. With the x position protected, a move of (10, 5) becomes (0, 5) for all of
// them.
void CFOGridShape::OffsetPosition(int dx, int dy)
{
    if (IsMoveProtect())
        dx = dy = 0;
    if (IsXPosProtect())
        dx = 0;
    if (IsYPosProtect())
        dy = 0;
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->OffsetPosition(dx, dy);
    CFODrawPortsShape::OffsetPosition(dx, dy);
}

// A protected width or height turns its factor into 1.0 for the cells as well, which keeps them
// from outgrowing the grid.
void CFOGridShape::Scale(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->Scale(sx, sy, ox, oy);
    CFODrawPortsShape::Scale(sx, sy, ox, oy);
}

// Repeats the locks of Scale, so both use the same factors for the same input; change them
// together.
void CFOGridShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->GetScaledPoints(sx, sy, ox, oy);
    CFODrawPortsShape::GetScaledPoints(sx, sy, ox, oy);
}

// Cells without frame handles are skipped, while the grid's own part is turned in any case.
// GetRotatedPoints applies the same filter.
void CFOGridShape::RotateAround(double dAngle, double cx, double cy)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell && pCell->HasFrameHandles())
            pCell->RotateAround(dAngle, cx, cy);
    CFODrawPortsShape::RotateAround(dAngle, cx, cy);
}

void CFOGridShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell && pCell->HasFrameHandles())
            pCell->GetRotatedPoints(dAngle, cx, cy);
    CFODrawPortsShape::GetRotatedPoints(dAngle, cx, cy);
}

// Unlike turning, shearing reaches every cell, with or without frame handles.
void CFOGridShape::SkewXAround(int nAngle, double x, double y)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->SkewXAround(nAngle, x, y);
    CFODrawPortsShape::SkewXAround(nAngle, x, y);
}

void CFOGridShape::GetSkewXPoints(int nAngle, double x, double y)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->GetSkewXPoints(nAngle, x, y);
    CFODrawPortsShape::GetSkewXPoints(nAngle, x, y);
}

void CFOGridShape::SkewYAround(int nAngle, double x, double y)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->SkewYAround(nAngle, x, y);
    CFODrawPortsShape::SkewYAround(nAngle, x, y);
}

void CFOGridShape::GetSkewYPoints(int nAngle, double x, double y)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->GetSkewYPoints(nAngle, x, y);
    CFODrawPortsShape::GetSkewYPoints(nAngle, x, y);
}

// Scales about the old top left corner, which therefore stays put, so the move that follows is a
// plain difference of corners. From (10, 10, 110, 60) to (30, 20, 230, 120) the factors are 2 and
// 2, giving (10, 10, 210, 110), and the move is (20, 10). An empty or reversed target is ignored.
void CFOGridShape::SetPosition(const CRect& rect)
{
    const CRect o = GetBoundRect();
    const int ow = o.right - o.left;
    const int oh = o.bottom - o.top;
    const int nw = rect.right - rect.left;
    const int nh = rect.bottom - rect.top;
    if (nw <= 0 || nh <= 0)
        return;
    // The test of the old size prevents a division by zero; a grid with no width or height is only
    // moved.
    if ((nw != ow || nh != oh) && ow > 0 && oh > 0)
        Scale(static_cast<double>(nw) / ow, static_cast<double>(nh) / oh, o.left, o.top);
    if (rect.left != o.left || rect.top != o.top)
        OffsetPosition(rect.left - o.left, rect.top - o.top);
    // The track points and bounds are refreshed last because both steps above change the geometry.
    ResetTrackPoints();
    UpdateBounds();
}

void CFOGridShape::TrackOffset(int dx, int dy)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->TrackOffset(dx, dy);
    CFODrawPortsShape::TrackOffset(dx, dy);
}

void CFOGridShape::ResetTrackPoints()
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->ResetTrackPoints();
    CFODrawPortsShape::ResetTrackPoints();
}

// The first cell overwrites whatever the caller passed in. If the list holds only null entries,
// the rectangle is left unchanged.
void CFOGridShape::GetTrackBoundRect(CRect& rect)
{
    if (m_cells.empty()) {
        CFODrawPortsShape::GetTrackBoundRect(rect);
        return;
    }
    bool bFirst = true;
    for (CFODrawShape* pCell : m_cells)
        if (pCell) {
            CRect rc;
            pCell->GetTrackBoundRect(rc);
            Unite(rect, bFirst, rc);
        }
}

// Joins the cells' own rectangles from GetNormalRect, not the bound rectangles that
// BuildOutlineArea uses.
void CFOGridShape::GetCurrentPointsRect(CRect& rect)
{
    if (m_cells.empty()) {
        CFODrawPortsShape::GetCurrentPointsRect(rect);
        return;
    }
    bool bFirst = true;
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            Unite(rect, bFirst, pCell->GetNormalRect());
}

void CFOGridShape::InternProperties()
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->InternProperties();
    CFODrawPortsShape::InternProperties();
}

// Sets the grid's own size again with the given DC, leaving out sizes below 1. The cells are
// refreshed in either case, each from its own size.
void CFOGridShape::RefreshFontSize(CDC* pDC)
{
    const float fSize = GetPropFontPointSize();
    if (fSize >= 1.0f)
        SetPropFontPointSize(fSize, pDC);
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->RefreshFontSize(pDC);
}

// Stops at the first cell whose label is hit. The base test is not called, so a label of the grid
// itself is never reported here.
BOOL CFOGridShape::HitTestLabel(const CPoint& point)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell && pCell->HitTestLabel(point))
            return TRUE;
    return FALSE;
}

// The point is left unset, so callers must check the result before using it.
BOOL CFOGridShape::CalcRotateHandlePoint(CPoint&) { return FALSE; }
