// The left button's press: listeners first, then run mode (the form shape under the mouse or a
// hand pan) or design mode by tracking mode: drags armed, points added by the click tools,
// the zoom and pan tools, tab-order editing and the select tool's press.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "feedback/fotrackguide_p.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "lines/fopathshape.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "ports/fogroupshape.h"
#include "ports/fosubgraphshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The armed modes of the click tools that collect their first point (rule G), with the mode
// that follows.
struct LbdClickTool {
    int nArmed;
    int nNext;
};
constexpr LbdClickTool kLbdClickTools[] = {{66, 67}, {73, 74}, {80, 81}, {94, 95}, {97, 98}, {100, 101}, {103, 104}};

// Armed modes that only advance to their pressed mode; the drag starts at the anchor.
constexpr LbdClickTool kLbdArmedTools[] = {{18, 19}, {48, 49}, {51, 52}, {57, 58}, {60, 61}, {63, 64}, {87, 88},
                                           {26, 27}, {29, 30}, {32, 33}, {37, 38}, {40, 41}, {43, 44}};

BOOL LbdGridShown(CFODataModel* pModel)
{
    CFOFormProperties* pForm = pModel ? pModel->GetFormProperties() : nullptr;
    return pForm && pForm->m_bWithGrid;
}

}  // namespace

void CFOViewCore::ResetToIdle()
{
    m_nTrackMode = 0;
    m_nDrawShapeType = 0;
    m_bForceConstrain = FALSE;
}

void CFOViewCore::SnapLinePoints45(const POINT& ptFrom, POINT* pPoint)
{
    const LONG dx = pPoint->x - ptFrom.x;
    const LONG dy = pPoint->y - ptFrom.y;
    const LONG ax = std::abs(dx), ay = std::abs(dy);
    // Within 22.5 degrees of an axis the point goes onto the axis, else onto the diagonal.
    if (ay * 1000 <= ax * 414) {
        pPoint->y = ptFrom.y;
    } else if (ax * 1000 <= ay * 414) {
        pPoint->x = ptFrom.x;
    } else {
        const LONG d = std::max(ax, ay);
        pPoint->x = ptFrom.x + (dx < 0 ? -d : d);
        pPoint->y = ptFrom.y + (dy < 0 ? -d : d);
    }
}

void CFOViewCore::InsertShapePoint(CFODrawShape* pShape, int nIndex, int x, int y)
{
    DoAddSpotAction(pShape, nIndex, x, y);
}

void CFOViewCore::RemoveShapePoint(CFODrawShape* pShape, int nIndex)
{
    if (!pShape || pShape->GetPointCount() <= 2)
        return;
    DoRemoveSpotAction(pShape, nIndex);
}

BOOL CFOViewCore::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (OfferToListeners(WM_LBUTTONDOWN, nFlags, point))
        return TRUE;
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    m_pCurrentHelpLine = nullptr;
    if (!m_pModel)
        return TRUE;

    if (!m_pModel->IsDesignMode()) {
        CPoint pt = point;
        DPtoLPPoint(&pt);
        if (m_nTrackMode == 3) {
            m_bPressedOnShape = FALSE;
            m_ptCreateAnchor = point;
            m_ptTrackStart = pt;
            m_nTrackMode = 4;
            SetCanvasCursor(28371);
            m_ptLastFeedback = point;
            return TRUE;
        }
        CFODrawShape* pHit = m_pModel->HitTestShapes(pt);
        POINT ptGrid = pt;
        if (dynamic_cast<CFOPNewGridShape*>(pHit) && RunModeGridPress(pHit, nFlags, &ptGrid, 0)) {
            m_nTrackMode = 139;
            return TRUE;
        }
        // A grid inside a composite that takes the press sets mode 139: its cell tracker then
        // has the mouse, as for a grid on the page.
        const int nModeBefore = m_nTrackMode;
        m_nTrackMode = 0;
        RunModePress(pHit, nFlags, pt.x, pt.y);
        if (m_nTrackMode == 139)
            return TRUE;
        if (m_nTrackMode == 0)
            m_nTrackMode = nModeBefore;
        // A knob pressed on its track is dragged along it by the moves, not a pan of the page; so
        // is the level of a vessel pressed to set it.
        if (IsDraggingKnobTrack(m_pMouseOverShape) || IsDraggingLevel(m_pMouseOverShape))
            return TRUE;
        if (pHit) {
            if (m_bPageReloaded) {
                m_bPageReloaded = FALSE;
                return TRUE;
            }
            if (dynamic_cast<FOFormControlOps*>(pHit) || dynamic_cast<CFOGridShape*>(pHit) ||
                dynamic_cast<CFOPTableShape*>(pHit))
                return TRUE;
        }
        m_nDrawShapeType = 0;
        m_nTrackMode = 107;
        m_bMultiSelectMode = FALSE;
        SetCanvasCursor(28357);
        m_ptLastFeedback = point;
        CaptureMouse();
        return TRUE;
    }

    if (m_nTrackMode != 134 && m_nTrackMode != 135 && m_pPickTarget) {
        CFOCompList list;
        list.AddTail(m_pPickTarget);
        SetPickTarget(nullptr);
        RefreshShapes(&list, CPoint(0, 0));
    }
    m_bPressedOnShape = FALSE;
    // The two-point rectangle ends at this press: its band and its square keep the first press.
    const CPoint ptFirstPress = m_ptCreateAnchor;
    m_ptCreateAnchor = point;
    m_ptTrackStart = point;
    if (m_pHighlightedPort) {
        InvalidateShapeRect(m_pHighlightedPort->GetNormalRect());
        FOAssignHeldRef(&m_pHighlightedPort, static_cast<CFODrawShape*>(nullptr));
    }
    DPtoLPPoint(&m_ptTrackStart);
    if (m_nTabOrderEditing) {
        AssignTabOrderAt(point);
        return TRUE;
    }

    // Rule G: the press in logical units and on the screen, on the grid when it is shown.
    CPoint p = m_ptTrackStart;
    CPoint q = point;
    auto snapToGrid = [&] {
        p = m_ptTrackStart;
        q = point;
        if (LbdGridShown(m_pModel)) {
            SnapPointToGrid(&p, p.x, p.y);
            q = p;
            LPtoDPPoint(&q);
        }
    };
    // Shift (or the constraint) holds a new segment to 45-degree steps from the last point.
    auto constrainFromLast = [&] {
        if (!((nFlags & MK_SHIFT) || m_bForceConstrain) || m_arClickPoints.GetSize() == 0)
            return;
        CPoint last = m_arClickPoints[m_arClickPoints.GetSize() - 1];
        LPtoDPPoint(&last);
        SnapLinePoints45(last, &q);
        p = q;
        DPtoLPPoint(&p);
    };

    const int nMode = m_nTrackMode;
    switch (nMode) {
    case 0:
    case 136:
        if (PressMirrorAxis(nFlags, point, 1))
            return TRUE;
        // The picked path point goes; its marks go with the next paint of its path.
        if (m_selectedPathPoints.GetCount() > 0) {
            if (CFOPathShape* pPath = m_selectedPathPoints.GetAt(0)->m_pPath; pPath && m_listSelected.Find(pPath))
                InvalidateShapeRect(pPath->GetBoundRect());
            m_selectedPathPoints.RemoveAll();
        }
        SelectToolPress(nFlags, point.x, point.y, 1);
        return TRUE;
    case 3:
        SetCanvasCursor(28371);
        m_ptLastFeedback = point;
        m_nTrackMode = 4;
        return TRUE;
    case 106:
        SetCanvasCursor(28357);
        m_ptLastFeedback = point;
        CaptureMouse();
        m_nTrackMode = 107;
        return TRUE;
    case 23:
        if (m_nDrawShapeType == 2 && EditTextAtPoint(point, nFlags)) {
            m_bForceConstrain = FALSE;
            m_nDrawShapeType = 0;
            ResetToIdle();
            SetStandardCursor(32512);
            return TRUE;
        }
        m_nTrackMode = 24;
        return TRUE;
    case 54:
        if (m_nDrawShapeType == 39)
            m_bForceConstrain = TRUE;
        m_nTrackMode = 55;
        return TRUE;
    case 46:
    case 47:
        if (PortToolPress(nFlags, point.x, point.y, 1)) {
            m_ptTrackStart = point;
            DPtoLPPoint(&m_ptTrackStart);
            m_nTrackMode = 114;
        }
        return TRUE;
    case 90:
    case 92:
        snapToGrid();
        m_arClickPoints.RemoveAll();
        m_arClickPoints.Add(p);
        SetCanvasCursor(28285);
        CaptureMouse();
        m_ptFeedback2 = q;
        m_nTrackMode = nMode + 1;
        return TRUE;
    case 96:
    case 99:
    case 102:
    case 105:
        snapToGrid();
        DrawClickToolRubberBand(nMode - 2, m_ptLastFeedback);
        constrainFromLast();
        m_arClickPoints.Add(p);
        DrawClickToolRubberBand(nMode - 2, q);
        m_ptLastFeedback = q;
        return TRUE;
    case 109:
        if (!m_pToolShape)
            return TRUE;
        snapToGrid();
        m_pLinkStartShape = m_pLinkStartPort = nullptr;
        m_arClickPoints.RemoveAll();
        m_arClickPoints.Add(p);
        DrawLinkRubberBand(q, m_nDrawShapeType);
        m_ptLastFeedback = q;
        if (auto* pLink = FOAsLink(m_pToolShape))
            pLink->SetEndPort(nullptr);
        m_pLinkEndPort = nullptr;
        m_nTrackMode = 111;
        CaptureMouse();
        return TRUE;
    case 111: {
        m_pLinkPending = nullptr;
        // A link kind that takes no point edits (corner, Bezier, ...) ends at its second click.
        auto* pProto = dynamic_cast<CFOLinkShape*>(m_pToolShape);
        if (!pProto || !pProto->GetPointEditing()) {
            m_arClickPoints.Add(m_ptTrackStart);
            FinishLinkDrawing();
            return TRUE;
        }
        DrawLinkRubberBand(m_ptLastFeedback, m_nDrawShapeType);
        snapToGrid();
        constrainFromLast();
        m_arClickPoints.Add(p);
        DrawLinkRubberBand(q, m_nDrawShapeType);
        m_ptLastFeedback = q;
        return TRUE;
    }
    case 53: {
        m_ptCreateAnchor = ptFirstPress;
        ReleaseMouseCapture();
        DrawRectRubberBand(m_ptLastFeedback);
        if (m_bGuideFeedbackShown) {
            DrawGuideFeedback(m_ptGuideFeedback);
            m_bGuideFeedbackShown = FALSE;
        }
        const CPoint start = m_arClickPoints.GetSize() > 0 ? m_arClickPoints[0] : m_ptTrackStart;
        const BOOL bSquare = (nFlags & MK_SHIFT) || m_bForceConstrain;
        POINT end = point;
        if (bSquare)
            ConstrainToSquare(&end);
        DPtoLPPoint(&end);
        if (LbdGridShown(m_pModel)) {
            SnapPointToGrid(&end, end.x, end.y);
            // The grid may have moved one side only: the square is made again.
            if (bSquare)
                FOSquareFrom(start, &end);
        }
        ClampPointsToPage(0, &end, 1);
        CRect rc(start, CPoint(end));
        rc.NormalizeRect();
        if (m_bDrawFromCenter)
            FOMirrorAboutPress(rc, start, end);
        if (m_nInsertResourceId != 0 || !m_strInsertFileName.IsEmpty())
            PlaceInsertShape(rc);
        m_bForceConstrain = FALSE;
        m_nDrawShapeType = 0;
        ResetToIdle();
        SetStandardCursor(32512);
        return TRUE;
    }
    default:
        break;
    }
    for (const LbdClickTool& tool : kLbdClickTools) {
        if (tool.nArmed != nMode)
            continue;
        snapToGrid();
        m_arClickPoints.RemoveAll();
        m_arClickPoints.Add(p);
        DrawClickToolRubberBand(nMode, q);
        m_ptLastFeedback = q;
        m_nTrackMode = tool.nNext;
        return TRUE;
    }
    for (const LbdClickTool& tool : kLbdArmedTools) {
        if (tool.nArmed == nMode) {
            m_nTrackMode = tool.nNext;
            return TRUE;
        }
    }
    return TRUE;
}

BOOL CFOViewCore::EditTextAtPoint(CPoint ptDevice, UINT nFlags)
{
    if (!m_pModel)
        return FALSE;
    CPoint p = ptDevice;
    DPtoLPPoint(&p);
    CFODrawShape* pSingle = m_listSelected.GetCount() == 1 ? GetFirstSelected() : nullptr;
    auto selectAndShow = [&](CFODrawShape* pShape) {
        CRect rc;
        GetSelectionBoundRect(&rc);
        if (pShape != pSingle) {
            ClearSelection(FALSE, TRUE, TRUE);
            AddToSelection(pShape);
        }
        if (rc.IsRectEmpty())
            rc = pShape->GetNormalRect();
        else
            rc.UnionRect(rc, pShape->GetNormalRect());
        InvalidateShapeRect(rc);
    };
    auto startTextEdit = [&](CFODrawShape* pShape) { return StartTextEditOf(pShape, p); };
    CFODrawShape* pHit = m_pModel->HitTestShapes(p);
    if (!pHit)
        return FALSE;
    pHit->SetView(this);
    if (auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pHit)) {
        int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
        if (pGrid->HitTest(p.x, p.y, nArea, nCode, nColumn, nRow, TRUE)) {
            selectAndShow(pHit);
            return TRUE;
        }
    }
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pHit); pTable && pTable->CellAtPoint(p.x, p.y)) {
        selectAndShow(pHit);
        return TRUE;
    }
    if (auto* pList = dynamic_cast<FOListControlOps*>(pHit); pList && pList->SelectItemAtPoint(p)) {
        selectAndShow(pHit);
        return TRUE;
    }
    if (auto* pSub = dynamic_cast<CFOPSubGraphShape*>(pHit)) {
        if (CFODrawShape* pChild = pSub->ChildAtPoint(p))
            pHit = pChild;
    }
    if (pHit->GetParentShape())
        m_pPressSelectedShape = pHit->GetParentShape();
    m_bDoubleClicked = TRUE;
    // The text under the click: a child of a group or composite (else a composite's label), a
    // grid's cell, a rich text, or the shape's own label.
    auto editChild = [&](CFODrawShape* pChild) { return pChild && pChild != m_pEditTextShape && startTextEdit(pChild); };
    BOOL bStarted = FALSE;
    if (auto* pGroup = dynamic_cast<CFOGroupShape*>(pHit)) {
        bStarted = editChild(pGroup->StaticChildAtPoint(p));
    } else if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pHit)) {
        CFODrawShape* pChild = pComposite->StaticChildAtPoint(p);
        if (!pChild && pComposite->HasLabelChild())
            pChild = pComposite->GetSingleLabelChild();
        bStarted = editChild(pChild);
    } else if (auto* pGrid = dynamic_cast<CFOGridShape*>(pHit)) {
        CFODrawShape* pCell = pGrid->HitTestEditCell(p);
        if (auto* pForm = dynamic_cast<FOFormControlOps*>(pCell); pForm && pCell != m_pEditControlShape) {
            EndInplaceGridEdit();
            FOHoldControlShape(*this, pCell);
            bStarted = pForm->BeginInplaceEdit(this, p.x, p.y);
        }
    } else if (auto* pRich = dynamic_cast<FOFormControlOps*>(pHit);
               pRich && FOIsKindOfClassName(pHit, "CFOPRichEditShape") && pHit != m_pEditControlShape) {
        EndInplaceEdit();
        FOHoldControlShape(*this, pHit);
        bStarted = pRich->BeginInplaceEdit(this, p.x, p.y);
        pHit->OnLButtonDown(nFlags, p);
    } else if (pHit->CanEditLabel() && pHit->GetPropLabelShow() && pHit != m_pEditTextShape) {
        bStarted = startTextEdit(pHit);
    }
    if (!bStarted)
        return FALSE;
    selectAndShow(pHit);
    return TRUE;
}
