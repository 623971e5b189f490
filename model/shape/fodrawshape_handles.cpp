// The handles a draw shape offers to the canvas: resize handles of the bounding rectangle,
// frame handles on the turned frame, the rotation centre and one handle per vertex.
#include "shape/fodrawshape.h"

#include "geom/fogeom.h"
#include "geometry/fopangles.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"

#include <cmath>

int CFODrawShape::GetHandleCount() { return 8; }

int CFODrawShape::GetSpecialHandleCount() { return 0; }

// Leaves the placing to the visual proxy, which gets the upright bounding rectangle. The second
// early return mirrors the tests in AddFrameHandles: a flat rectangle, such as a horizontal line
// with top equal to bottom, is turned down there and so must get its handles here.
void CFODrawShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList || IsResizeProtect())
        return;
    const CRect rc = GetBoundRect();
    // Such a shape offers its frame handles instead.
    if (FOGetGlobalResources().m_bWithFrameHandles && HasFrameHandles() && rc.right != rc.left && rc.bottom != rc.top)
        return;
    const BOOL bWidthProtect = GetPropWidthProtect();
    const BOOL bHeightProtect = GetPropHeightProtect();
    FOGetVisualProxy()->AddSideHandles(pList, rc, m_nShapeType, bWidthProtect, bHeightProtect);
}

void CFODrawShape::AddFrameHandles(CFOShapeHandleList* pList)
{
    if (!pList || IsResizeProtect() || !FOGetGlobalResources().m_bWithFrameHandles || !HasFrameHandles())
        return;
    const CRect rc = GetBoundRect();
    if (rc.right == rc.left || rc.bottom == rc.top)
        return;
    CRect rcBase;
    // The base rectangle is taken before the matrix; GetHandlePoint maps each point of it, so the
    // frame turns with the shape.
    GetBasePointsRect(rcBase);
    const BOOL bWidthProtect = GetPropWidthProtect();
    const BOOL bHeightProtect = GetPropHeightProtect();

    // The length tests below read entries 0, 2 and 4 as top-left, top-right and bottom-right, so
    // the order must stay in step with the cases of GetHandlePoint.
    POINT frame[8];
    for (int i = 0; i < 8; ++i) {
        const int nCode = FO_HANDLE_FRAME_FIRST + i;
        CPoint pt;
        GetHandlePoint(pt, rcBase, &nCode);
        frame[i] = pt;
    }
    double sx = 1.0, sy = 1.0;
    GetOrCreateMatrix()->GetScale(sx, sy);
    // One flipped axis gives a negative product (-1 * 1); two flipped axes amount to a half turn
    // and do not count as mirrored (-1 * -1 = 1).
    const BOOL bMirrored = sx * sy < 0 ? TRUE : FALSE;
    // A side up to four handle sizes long counts as short: with a handle size of 6 the limit is
    // 24.
    const double dLimit = m_pModel ? 4.0 * m_pModel->GetHandleSize() : 30.0;
    const BOOL bShortTop = FODistance(frame[0].x, frame[0].y, frame[2].x, frame[2].y) <= dLimit ? TRUE : FALSE;
    const BOOL bShortRight = FODistance(frame[2].x, frame[2].y, frame[4].x, frame[4].y) <= dLimit ? TRUE : FALSE;
    const int nAngle = FONormalizeAngleTenths(FOTruncate(GetRotateAngleExact()));
    const int nType = m_nShapeType;
    FOGetVisualProxy()->AddSideHandlesIfEnabled(pList, frame, &nType, &bMirrored, &nAngle, &bWidthProtect,
                                                 &bHeightProtect, &bShortTop, &bShortRight);
}

void CFODrawShape::AddExtraHandles(CFOShapeHandleList*) {}

void CFODrawShape::AddRotateCenterHandle(CFOShapeHandleList* pList)
{
    if (!pList || !HasFrameHandles() || GetPropRotateProtect())
        return;
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorCenter][0], FO_HANDLE_ROTATE_CENTER));
}

// Returns the point count even for a null list, so a caller can ask for the number without
// creating handles.
int CFODrawShape::AddVertexHandles(CFOShapeHandleList* pList)
{
    if (pList)
        for (int i = 0; i < m_nPointCount; ++i)
            pList->AddHandle(new CFOShapeHandle(GetPoint(i), FO_HANDLE_VERTEX));
    return m_nPointCount;
}

// Codes 22 to 28 run clockwise from top centre to left centre; a null pointer or another code
// gives the top-left corner.
void CFODrawShape::GetHandlePoint(CPoint& point, const CRect& rect, const int* pnHandle)
{
    const FOPRect r(rect.left, rect.top, rect.right, rect.bottom);
    FOPPoint p = r.TopLeft();
    switch (pnHandle ? *pnHandle : 0) {
    case 22: p = r.TopCenter(); break;
    case 23: p = r.TopRight(); break;
    case 24: p = r.RightCenter(); break;
    case 25: p = r.BottomRight(); break;
    case 26: p = r.BottomCenter(); break;
    case 27: p = r.BottomLeft(); break;
    case 28: p = r.LeftCenter(); break;
    default: break;
    }
    point = MapPoint(CPoint(p.x, p.y));
}
