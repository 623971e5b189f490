#pragma once

// Small steps shared by the drag feedback and the mouse handlers.

#include "core/foviewcore.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"

#include <algorithm>

// The rectangle spanned from ptPress to pt (normalized) mirrored so that ptPress becomes its
// centre.
inline void FOMirrorAboutPress(CRect& r, const POINT& ptPress, const POINT& pt)
{
    if (ptPress.x < pt.x)
        r.left = 2 * r.left - r.right;
    else
        r.right = 2 * r.right - r.left;
    if (ptPress.y < pt.y)
        r.top = 2 * r.top - r.bottom;
    else
        r.bottom = 2 * r.bottom - r.top;
}

// *pPoint moved away from ptFrom so that the rectangle between them is a square with the
// longer of its two sides.
inline void FOSquareFrom(const POINT& ptFrom, POINT* pPoint)
{
    const LONG dx = pPoint->x - ptFrom.x, dy = pPoint->y - ptFrom.y;
    const LONG d = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    pPoint->x = ptFrom.x + (dx > 0 ? d : -d);
    pPoint->y = ptFrom.y + (dy > 0 ? d : -d);
}

// The shape becomes the canvas's control-edit shape (referenced), the handles hidden.
inline void FOHoldControlShape(CFOViewCore& core, CFODrawShape* pShape)
{
    if (core.m_pEditControlShape)
        core.m_pEditControlShape->Release();
    core.m_pEditControlShape = pShape;
    pShape->AddRef();
    core.HideSelectionHandles();
}

// With pGuide the snapping cursor and the shape-snap guide moved to *pGuide. Without it a shown
// guide is erased (with bForgetSnapLines the recorded snap lines too) and nIdleCursor shown.
inline void FOShowSnapGuide(CFOViewCore& core, const CPoint* pGuide, int nIdleCursor, bool bForgetSnapLines)
{
    if (pGuide) {
        core.SetCanvasCursor(29002);
        if (core.m_bGuideFeedbackShown)
            core.DrawGuideFeedback(core.m_ptGuideFeedback);
        core.DrawGuideFeedback(*pGuide);
        core.m_ptGuideFeedback = *pGuide;
        core.m_bGuideFeedbackShown = TRUE;
        return;
    }
    if (core.m_bGuideFeedbackShown) {
        core.DrawGuideFeedback(core.m_ptGuideFeedback);
        core.m_bGuideFeedbackShown = FALSE;
        if (bForgetSnapLines)
            core.m_arSnapGuide = {};
    }
    core.SetCanvasCursor(nIdleCursor);
}

// The rectangle a resize drag scales in, normalised: the tracked shape's bounds, or the union of
// the bounds of the shapes whose ghosts are scaled (the resizable selection while none is listed).
inline CRect FOResizeTrackRect(CFOViewCore& core)
{
    CRect r;
    if (core.m_pTrackShape) {
        r = core.m_pTrackShape->GetBoundRect();
    } else if (core.m_listTrackShapes.IsEmpty()) {
        core.GetResizableSelectionRect(&r);
    } else {
        bool bFirst = true;
        for (CFODrawShape* pShape : FOShapesOf(&core.m_listTrackShapes)) {
            const CRect rc = pShape->GetBoundRect();
            if (bFirst)
                r = rc;
            else
                r.UnionRect(&r, &rc);
            bFirst = false;
        }
    }
    r.NormalizeRect();
    return r;
}

// The device point in logical units, snapped to other shapes (with the guide feedback) or else
// to the grid while the page shows it, then clamped into the page.
CPoint FOPrepareTrackPoint(CFOViewCore& core, const POINT* pDevice);

// The line from the centre to the rotation handle and the circle of radius r around it, by
// NOT-XOR with the black feedback pen: drawn twice it is gone.
void FODrawRotateHandleMark(CFOViewCore& core, CDC* pDC, const CPoint& c, const CPoint& h, const SIZE& r);

// The dragged actors' extent marked on the rulers and written to the position and size texts.
inline void FOShowActorsExtent(CFOViewCore& core)
{
    CRect b;
    core.m_actors.GetBoundRect(b);
    core.ShowTrackRectOnRulers(b);
    const int x = b.left, y = b.top, cx = b.Width(), cy = b.Height(), nAngle = 0;
    core.FormatPositionText(&x, &y);
    core.FormatSizeText(&cx, &cy, &nAngle);
}
