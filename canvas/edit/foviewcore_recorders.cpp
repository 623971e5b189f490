/*
 * Builds the action for a finished size, scale, rotate, skew or mirror gesture and runs it through
 * FOEditRunAction on the model. Gestures that change nothing, such as a factor of 1 or an angle of
 * 0, give a null result and no action. Several methods read the view's state besides their
 * arguments: the tracked shape, the selected list and the last track scales.
 */
#include "core/foviewcore.h"

#include "action/fomoveaction.h"
#include "action/forotateaction.h"
#include "action/foscaleaction.h"
#include "edit/foeditrun_p.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <cmath>

CFOBaseAction* CFOViewCore::RecordFormSize(int x, int y, int nHandle)
{
    // Handle 1 moves the bottom edge, handle 7 the right edge and handle 0 both.
    if (nHandle != 0 && nHandle != 1 && nHandle != 7)
        return nullptr;
    CFODrawShape* pForm = m_pModel ? m_pModel->GetOutlineShape() : nullptr;
    if (!pForm)
        return nullptr;
    // The window's corner in logical units is added to x and y. With the corner at (100, 40),
    // handle 0 and x = 500, y = 300, the form's right becomes 600 and its bottom 340.
    POINT ptOrigin{0, 0};
    DPtoLPPoint(&ptOrigin);
    RECT rc = pForm->GetBoundRect();
    if (nHandle != 7)
        rc.bottom = y + ptOrigin.y;
    if (nHandle != 1)
        rc.right = x + ptOrigin.x;
    // A dragged edge can pass the opposite one, so the rectangle goes through the normalizer
    // before its sides are handed on.
    FONormalizeFormRect(&rc);
    return FOEditRunAction(m_pModel, new CFOFormSizeAction(m_pModel, pForm, rc.left, rc.top, rc.right, rc.bottom));
}

CFOBaseAction* CFOViewCore::RecordScale(CFOCompList* pShapes, double sx, double sy, int nMode)
{
    if (sx == 1.0 && sy == 1.0)
        return nullptr;
    auto* pAction = new CFOScaleAction(m_pModel);
    pAction->AddShapeList(pShapes, sx, sy, nMode);
    return FOEditRunAction(m_pModel, pAction);
}

CFOBaseAction* CFOViewCore::RecordNewScale(CFOCompList* pShapes, double sx, double sy, int nMode)
{
    if (sx == 1.0 && sy == 1.0)
        return nullptr;
    // The reference rectangle is that of the selection, not one worked out from pShapes.
    CRect rc;
    GetSelectionRect(&rc);
    rc.NormalizeRect();
    return FOEditRunAction(m_pModel, new CFONewScaleAction(m_pModel, pShapes, sx, sy, rc, nMode));
}

CFOBaseAction* CFOViewCore::RecordRotate(CFOCompList* pShapes, int nAngle)
{
    if (nAngle == 0)
        return nullptr;
    auto* pAction = new CFORotateAction(m_pModel);
    pAction->AddShapes(pShapes, nAngle);
    return FOEditRunAction(m_pModel, pAction);
}

CFOBaseAction* CFOViewCore::RecordNewRotate(CFOCompList* pShapes, int nAngle)
{
    if (nAngle == 0)
        return nullptr;
    double cx = 0.0, cy = 0.0;
    // A tracked shape gives its own rotation centre. Without one the middle of the selection
    // rectangle is used, divided by 2.0 to keep halves: 10 and 15 give 12.5.
    if (m_pTrackShape) {
        m_pTrackShape->GetRotateCenterD(cx, cy);
    } else {
        CRect rc;
        GetSelectionRect(&rc);
        cx = (rc.left + rc.right) / 2.0;
        cy = (rc.top + rc.bottom) / 2.0;
    }
    return FOEditRunAction(m_pModel, new CFONewRotateAction(m_pModel, pShapes, &m_listSelected, cx, cy, nAngle));
}

CFOBaseAction* CFOViewCore::RecordTurnOfSelection(CFOCompList* pShapes, int nAngle)
{
    // The centre comes from the tracked shape, which hovering keeps overwriting.
    CFODrawShape* const pHovered = m_pTrackShape;
    // One selected shape turns about its own centre; for several, null makes RecordNewRotate use
    // the selection rectangle. The hovered shape is put back after that call, so hovering goes on
    // undisturbed.
    m_pTrackShape = m_listSelected.GetCount() == 1 ? GetFirstSelected() : nullptr;
    CFOBaseAction* pAction = RecordNewRotate(pShapes, nAngle);
    m_pTrackShape = pHovered;
    return pAction;
}

CFOBaseAction* CFOViewCore::RecordSkewX(CFOCompList* pShapes, const POINT* pOrigin, int nAngle)
{
    if (nAngle == 0 || !pOrigin)
        return nullptr;
    return FOEditRunAction(m_pModel, new CFOPSkewXAction(m_pModel, pShapes, &m_listSelected, pOrigin->x,
                                                         pOrigin->y, nAngle));
}

CFOBaseAction* CFOViewCore::RecordSkewY(CFOCompList* pShapes, const POINT* pOrigin, int nAngle)
{
    if (nAngle == 0 || !pOrigin)
        return nullptr;
    return FOEditRunAction(m_pModel, new CFOPSkewYAction(m_pModel, pShapes, &m_listSelected, pOrigin->x,
                                                         pOrigin->y, nAngle));
}

CFOBaseAction* CFOViewCore::RecordMirror(CFOCompList* pShapes, const POINT* pA, const POINT* pB)
{
    // Two equal points define no mirror axis.
    if (!pA || !pB || (pA->x == pB->x && pA->y == pB->y))
        return nullptr;
    return FOEditRunAction(m_pModel,
                           new CFOMirrorShapesAction(m_pModel, pShapes, &m_listSelected, CPoint(*pA), CPoint(*pB)));
}

void CFOViewCore::SanitizeScale(double* psx, double* psy) const
{
    auto fix = [](double* pValue, double dPrevious) {
        if (!pValue)
            return;
        // This test has to be explicit, because NaN and infinity both fail the range test below
        // and would pass through unchanged.
        if (!std::isfinite(*pValue))
            *pValue = 1.0;
        // A factor near zero would flatten the shape, so the last track scale replaces it: 0.001
        // is replaced, while 0.002 and -0.5 stay.
        if (*pValue > -0.002 && *pValue < 0.002)
            *pValue = dPrevious;
    };
    fix(psx, m_dTrackScaleX);
    fix(psy, m_dTrackScaleY);
}

CFOBaseAction* CFOViewCore::RecordScaleExtend(double sx, double sy, int nMode)
{
    if ((sx == 1.0 && sy == 1.0) || !m_pTrackShape)
        return nullptr;
    // Works on this method's own copies, so the caller's factors stay as they were.
    SanitizeScale(&sx, &sy);
    return FOEditRunAction(m_pModel, new CFOScaleExtendAction(m_pModel, m_pTrackShape, sx, sy, nMode));
}
