// Hit tests of the handles the canvas draws: the single selected shape's resize, vertex and
// special handles, corner-link control points, the multi-selection frame and its rotation
// handle, a shape's rotation handle and the page frame. Handle points are kept in logical
// units and compared with the mouse point in device pixels, so the grab area stays the same on
// screen at every zoom.
#include "core/foviewcore.h"

#include "dc.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <cmath>

namespace {

// Logical points to device pixels through one prepared client DC of the canvas.
class HtDeviceMap {
public:
    explicit HtDeviceMap(CFOViewCore* pCore) : m_dc(pCore, TRUE) {}
    CPoint operator()(const CPoint& pt) const
    {
        CPoint p(pt);
        m_dc->LPtoDP(&p);
        return p;
    }

private:
    FOCanvasClientDC m_dc;
};

// Inside the normalised rectangle, edges included.
BOOL HtInClosed(RECT rc, const POINT& pt)
{
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

// Inside with the right and bottom edges excluded.
BOOL HtInHalfOpen(CRect rc, const POINT& pt)
{
    rc.NormalizeRect();
    return rc.PtInRect(pt);
}

CRect HtGrown(CRect rc, int dx, int dy)
{
    rc.NormalizeRect();
    rc.InflateRect(dx, dy);
    return rc;
}

// Whether the device point lies on the handle at the device point ptHandle; nGrow widens the
// hit rectangle on every side.
BOOL HtHitsHandle(CFOViewCore* pCore, const CPoint& ptHandle, const CPoint& ptDevice, BOOL bLarge, int nGrow = 0)
{
    RECT rc;
    pCore->GetHandleHitRect(&rc, ptHandle.x, ptHandle.y, bLarge);
    InflateRect(&rc, nGrow, nGrow);
    return HtInClosed(rc, ptDevice);
}

// The position of the first handle of the list that the device point hits, or -1.
int HtFindHandle(CFOViewCore* pCore, const HtDeviceMap& map, const CFOShapeHandleList& list, const CPoint& ptDevice,
                 BOOL bLarge, int nGrow = 0)
{
    for (int i = 0; i < list.GetHandleCount(); ++i) {
        const CFOShapeHandle* pHandle = list.GetHandle(i);
        if (pHandle && pHandle->m_x != -1 && HtHitsHandle(pCore, map(pHandle->GetPoint()), ptDevice, bLarge, nGrow))
            return i;
    }
    return -1;
}

// Resize handle types (1-8, reading order) to the resize index (clockwise from the top-left
// corner); another type keeps the fallback.
int HtResizeIndexOf(int nType, int nFallback)
{
    static const int kIndex[8] = {0, 1, 2, 7, 3, 6, 5, 4};
    return nType >= 1 && nType <= 8 ? kIndex[nType - 1] : nFallback;
}

// Special handle types 14-20 to the special index; -1 for the others.
int HtSpecialIndexOf(int nType)
{
    static const int kIndex[7] = {0, 1, 2, 3, 4, 6, 5};
    return nType >= 14 && nType <= 20 ? kIndex[nType - 14] : -1;
}

// The handle extent the page keeps for the canvas (logical units).
int HtPageExtent(CFOViewCore* pCore)
{
    return pCore->m_pModel ? pCore->m_pModel->GetRotateHandleDistance() : pCore->GetHandleExtent();
}

// The handle size scaled by the factor, in logical units.
CSize HtLogicalHandleSize(CFOViewCore* pCore, int nFactor)
{
    CSize size(pCore->m_sizeHandle.cx * nFactor, pCore->m_sizeHandle.cy * nFactor);
    pCore->DPtoLP(&size);
    return CSize(std::abs(size.cx), std::abs(size.cy));
}

// The eight points of the rectangle clockwise from the top-left corner.
void HtFramePoints(const CRect& r, CPoint (&points)[8])
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const CPoint all[8] = {CPoint(r.left, r.top),     CPoint(cx, r.top),    CPoint(r.right, r.top),
                           CPoint(r.right, cy),       CPoint(r.right, r.bottom), CPoint(cx, r.bottom),
                           CPoint(r.left, r.bottom),  CPoint(r.left, cy)};
    std::copy(std::begin(all), std::end(all), std::begin(points));
}

}  // namespace

RECT* CFOViewCore::GetHandleHitRect(RECT* pRect, int x, int y, BOOL bLarge)
{
    if (!pRect)
        return pRect;
    const int dx = bLarge ? 2 * m_sizeHandle.cx : 3 * m_sizeHandle.cx / 2;
    const int dy = bLarge ? 2 * m_sizeHandle.cy : 3 * m_sizeHandle.cy / 2;
    *pRect = RECT{x - dx, y - dy, x + dx, y + dy};
    return pRect;
}

CFODrawShape* CFOViewCore::HitTestShapeHandles(CFODrawShape* pShape, int x, int y, int* pnIndex)
{
    if (!pShape)
        return nullptr;
    const CPoint pt(x, y);
    CRect rcSelection;
    GetSelectionBoundRect(&rcSelection);
    const int nExtent = HtPageExtent(this);
    if (!HtInHalfOpen(HtGrown(rcSelection, nExtent, nExtent), pt))
        return nullptr;
    const CSize h = HtLogicalHandleSize(this, 1);
    if (!HtInClosed(HtGrown(pShape->GetNormalRect(), h.cx, h.cy), pt))
        return nullptr;
    if (pnIndex)
        *pnIndex = 0;
    const HtDeviceMap map(this);
    const CPoint ptDevice = map(pt);

    const BOOL bVertices = HasEditablePointsOrBezier(pShape) || (m_bEditPoints && HasOwnEditablePoints(pShape));
    if (!bVertices && pShape->IsResizeProtect())
        return nullptr;
    const CFOShapeHandleList& list = bVertices ? m_vertexHandles : m_resizeHandles;
    const int nHit = HtFindHandle(this, map, list, ptDevice, FALSE);
    if (nHit < 0) {
        if (pnIndex)
            *pnIndex = list.GetHandleCount();
        return nullptr;
    }
    if (pnIndex)
        *pnIndex = bVertices ? nHit : HtResizeIndexOf(list.GetHandle(nHit)->GetType(), nHit);
    return pShape;
}

CFODrawShape* CFOViewCore::HitTestSpecialHandles(CFODrawShape* pShape, int x, int y, int* pnIndex, int* pnDirection)
{
    if (!pShape)
        return nullptr;
    if (pnDirection)
        *pnDirection = -1;
    if (pnIndex)
        *pnIndex = 0;
    const HtDeviceMap map(this);
    const CPoint ptDevice = map(CPoint(x, y));
    int nRunning = 0;
    for (int i = 0; i < m_specialHandles.GetHandleCount(); ++i, ++nRunning) {
        const CFOShapeHandle* pHandle = m_specialHandles.GetHandle(i);
        if (!pHandle || pHandle->m_x == -1 || !HtHitsHandle(this, map(pHandle->GetPoint()), ptDevice, TRUE))
            continue;
        const int nType = pHandle->GetType();
        int nIndex = nRunning, nDirection = -1;
        if (nType >= FO_HANDLE_FRAME_FIRST && nType <= FO_HANDLE_FRAME_LAST) {
            nIndex = nType;
            nDirection = pHandle->GetCursorIndex();
        } else if (HtSpecialIndexOf(nType) >= 0) {
            nIndex = HtSpecialIndexOf(nType);
        }
        // The rotation-centre anchor is only grabbed while points are edited.
        if (nIndex == 5 && !m_bEditPoints)
            continue;
        if (pnIndex)
            *pnIndex = nIndex;
        if (pnDirection)
            *pnDirection = nDirection;
        return pShape;
    }
    if (pnIndex)
        *pnIndex = nRunning;
    return nullptr;
}

CFODrawShape* CFOViewCore::HitTestLinkControlHandle(CFODrawShape* pShape, int x, int y, int* pnIndex)
{
    if (!pShape)
        return nullptr;
    const CPoint pt(x, y);
    if (!HtInHalfOpen(pShape->GetNormalRect(), pt) || !dynamic_cast<FOCornerLinkOps*>(pShape))
        return nullptr;
    const CSize h = HtLogicalHandleSize(this, 1);
    if (!HtInClosed(HtGrown(pShape->GetNormalRect(), h.cx, h.cy), pt))
        return nullptr;
    if (pnIndex)
        *pnIndex = 0;
    const HtDeviceMap map(this);
    const int nHit = HtFindHandle(this, map, m_linkControlHandles, map(pt), FALSE, 1);
    if (nHit < 0) {
        if (pnIndex)
            *pnIndex = m_linkControlHandles.GetHandleCount();
        return nullptr;
    }
    if (pnIndex)
        *pnIndex = nHit;
    return pShape;
}

int CFOViewCore::HitTestSelectionFrame(int x, int y, int* pnIndex)
{
    const BOOL bTransform = m_bTransformMirror || m_bTransformShear || m_bTransformBend;
    if (GetSelectionCount() < 2 || (m_listSelected.AreAllResizeProtected() && !bTransform))
        return 0;
    CRect rcFrame;
    GetSelectionRect(&rcFrame);
    if (pnIndex)
        *pnIndex = -1;
    CPoint frame[8];
    HtFramePoints(rcFrame, frame);
    if (m_bMultiFrameEnabled) {
        m_ptRotateHandleStart = CPoint((rcFrame.left + rcFrame.right) / 2, rcFrame.top - HtPageExtent(this));
        m_arMultiFrameHandles.RemoveAll();
        for (const CPoint& p : frame)
            m_arMultiFrameHandles.Add(p);
    }
    const CPoint pt(x, y);
    const CSize h2 = HtLogicalHandleSize(this, 2);
    if (!HtInClosed(HtGrown(rcFrame, h2.cx, h2.cy), pt))
        return 0;
    if (pnIndex)
        *pnIndex = 0;
    const HtDeviceMap map(this);
    const CPoint ptDevice = map(pt);
    for (int i = 0; i < 8; ++i) {
        if (HtHitsHandle(this, map(frame[i]), ptDevice, FALSE)) {
            if (pnIndex)
                *pnIndex = i;
            return 1;
        }
    }
    if (pnIndex)
        *pnIndex = 8;
    return 0;
}

CFODrawShape* CFOViewCore::HitTestShapeRotateHandle(CFODrawShape* pShape, int x, int y)
{
    if (!pShape || !m_bFreeRotate)
        return nullptr;
    const CPoint pt(x, y);
    const int e2 = 2 * HtPageExtent(this);
    CRect rcSelection;
    GetSelectionBoundRect(&rcSelection);
    if (!HtInHalfOpen(HtGrown(rcSelection, e2, e2), pt) || !HtInClosed(HtGrown(pShape->GetNormalRect(), e2, e2), pt))
        return nullptr;
    CPoint ptHandle;
    if (!pShape->GetRotateHandlePoint(ptHandle))
        return nullptr;
    const HtDeviceMap map(this);
    if (!HtHitsHandle(this, map(ptHandle), map(pt), FALSE))
        return nullptr;
    SetSelectionMarker(1);
    return pShape;
}

int CFOViewCore::HitTestSelectionRotateHandle(int x, int y)
{
    if (!m_bFreeRotate || m_listSelected.IsEmpty() || m_listSelected.AreAllRotateProtected() ||
        m_ptRotateHandleStart.x == -1)
        return 0;
    const HtDeviceMap map(this);
    if (!HtHitsHandle(this, map(m_ptRotateHandleStart), map(CPoint(x, y)), FALSE))
        return 0;
    SetSelectionMarker(1);
    return 1;
}

CFODrawShape* CFOViewCore::HitTestPageFrameHandles(int x, int y, int* pnIndex)
{
    if (pnIndex)
        *pnIndex = 0;
    CFODrawShape* pFrame = m_pModel ? m_pModel->GetOutlineShape() : nullptr;
    if (!pFrame) {
        if (pnIndex)
            *pnIndex = 8;
        return nullptr;
    }
    CPoint frame[8];
    HtFramePoints(pFrame->GetBoundRect(), frame);
    const HtDeviceMap map(this);
    const CPoint ptDevice = map(CPoint(x, y));
    for (int i = 0; i < 8; ++i) {
        if (HtHitsHandle(this, map(frame[i]), ptDevice, FALSE)) {
            if (pnIndex)
                *pnIndex = i;
            return pFrame;
        }
    }
    if (pnIndex)
        *pnIndex = 8;
    return nullptr;
}

void CFOViewCore::ProjectPointOnLine(POINT* pOut, int x1, int y1, int x2, int y2, int px, int py)
{
    if (!pOut)
        return;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double d2 = dx * dx + dy * dy;
    if (d2 == 0.0) {
        *pOut = POINT{x1, y1};
        return;
    }
    const double t = ((double(px) - x1) * dx + (double(py) - y1) * dy) / d2;
    *pOut = POINT{static_cast<LONG>(std::lround(x1 + t * dx)), static_cast<LONG>(std::lround(y1 + t * dy))};
}
