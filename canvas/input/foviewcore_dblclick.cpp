// Double-click editing: text edited in place (children, labels, grid cells, tables, list
// controls, rich text), sub-graphs toggled, point-edit mode switched, points put into segments,
// the multi-click tools and the link tool ended.
#include "core/foviewcore.h"
#include "feedback/fotrackguide_p.h"
#include "input/focurvehit_p.h"

#include "geom/fogeom.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "ports/fogroupshape.h"
#include "ports/fosubgraphshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

BOOL DbcDesignMode(CFODataModel* pModel) { return pModel && pModel->IsDesignMode(); }

// The shape's area before and now repainted as one.
void DbcRepaintGrown(CFOViewCore& core, const CRect& rcBefore, CFODrawShape* pShape)
{
    // The old and new bounds can differ once an editor opens: (0,0,100,20) before and (0,0,80,40)
    // now repaint (0,0,100,40), so no old strip stays on screen.
    CRect rc;
    rc.UnionRect(&rcBefore, pShape->GetBoundRect());
    core.InvalidateShapeRect(rc);
}

// The grid's part under p (FOP_GH_NONE on its cells and outside its buttons).
int DbcGridPart(CFODrawShape* pShape, const CPoint& p)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    if (!pGrid)
        return FOP_GH_NONE;
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    pGrid->HitTest(p.x, p.y, nArea, nCode, nColumn, nRow, TRUE);
    return nCode;
}

// A double click on a grid's column divider fits the column to its texts, one on its scroll
// arrows or page regions scrolls one more step; TRUE when the click was such a command.
BOOL DbcGridCommand(CFOViewCore& core, CFODrawShape* pShape, const CPoint& p)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    if (!pGrid)
        return FALSE;
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    pGrid->HitTest(p.x, p.y, nArea, nCode, nColumn, nRow, TRUE);
    // The test needs the codes from FOP_GH_DIVIDER to FOP_GH_PAGE_DOWN to stay one unbroken range
    // of commands; another code inserted between them would be run as a command too.
    if (nCode < FOP_GH_DIVIDER || nCode > FOP_GH_PAGE_DOWN)
        return FALSE;
    pGrid->OnCellCommand(&core, nCode, nColumn);
    return TRUE;
}

// A cell of the grid under p: it becomes the grid's edited cell.
BOOL DbcGridCell(CFODrawShape* pShape, const CPoint& p)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    return pGrid && pGrid->HitTest(p.x, p.y, nArea, nCode, nColumn, nRow, TRUE) != nullptr;
}

}  // namespace

BOOL CFOViewCore::StartTextEditOf(CFODrawShape* pShape, const CPoint& p)
{
    EndInplaceEdit();
    if (m_pEditTextShape)
        m_pEditTextShape->Release();
    // The view holds one reference for as long as this field names a shape: the old one was
    // released above, the new one is taken on the next line.
    m_pEditTextShape = pShape;
    pShape->AddRef();
    HideSelectionHandles();
    // The field is compared again after this call, so the reference is given back only while it
    // still belongs to pShape; a start that cleared or replaced the field would otherwise lead to
    // a second release.
    const BOOL bStarted = pShape->StartTextEdit(this, p.x, p.y);
    // No editor opened (a disabled shape): nothing is left in edit to refuse the next start.
    if (m_pEditTextShape == pShape && !pShape->GetInplaceEditor()) {
        m_pEditTextShape = nullptr;
        pShape->Release();
    }
    return bStarted;
}

// Finds the segment of pShape under p, puts a new point into it and sets up the drag of that
// point. FALSE means nothing was hit, and the caller turns to text editing; TRUE means the click
// is used up, even where no point went in. The caller passes bAnyLine as FALSE for polygons, paths
// and free lines and as TRUE for other shapes with editable points.
BOOL CFOViewCore::InsertPointOnSegment(CFODrawShape* pShape, const CPoint& p, BOOL bAnyLine)
{
    const int nCount = pShape->GetPointCount();
    if (!m_pModel || nCount < 1)
        return FALSE;
    const int nTolerance = std::max(1, m_pModel->GetHitWidth());
    const BOOL bPath = IsPathShape(pShape);
    int nSegment = -1;
    if (bPath) {
        // A path is tested as one area instead of segment by segment, and a path without an area
        // refuses the click.
        if (!pShape->GetArea() || !pShape->GetArea()->HitTest(p.x, p.y, nTolerance))
            return FALSE;
        nSegment = nCount - 1;
    } else if (const BOOL bClosedCurve = FOIsKindOfClassName(pShape, "CFOPExtCloseBezierShape");
               bAnyLine && (bClosedCurve || FOIsKindOfClassName(pShape, "CFOPExtBezierLineShape"))) {
        // The smooth curve through the points: the segment is the pair of points whose stretch
        // of the drawn curve lies under p.
        nSegment = FOCurveSegmentAt(pShape, p, nTolerance, bClosedCurve);
        if (nSegment < 0)
            return FALSE;
    } else {
        // Closed outlines have the segment from the last point back to point 0.
        const BOOL bClosed = !bAnyLine && (IsPolygonShape(pShape) || IsCloseBezierShape(pShape));
        // Four points give segments 0 to 3 when closed, the last joining points 3 and (3 + 1) % 4
        // = 0; open they give only 0 to 2. A single point of an open line gives none, so the click
        // is refused.
        const int nSegments = bClosed ? nCount : nCount - 1;
        for (int i = 0; i < nSegments && nSegment < 0; ++i)
            if (FONearSegment(pShape->GetPoint(i), pShape->GetPoint((i + 1) % nCount), p, nTolerance))
                nSegment = i;
        if (nSegment < 0)
            return FALSE;
    }
    // Set only once a segment is found, so a refused click leaves the tracked shape as it was.
    m_pTrackShape = pShape;
    const CPoint a = pShape->GetPoint(nSegment);
    const CPoint b = pShape->GetPoint(nSegment + 1 == nCount ? 0 : nSegment + 1);
    // A segment of coincident points has no perpendicular foot: the point itself goes in.
    POINT q = p;
    // On a segment from (0,0) to (100,0) a click at (40,3) puts the point at (40,0), on the line
    // and not beside it.
    if (a != b)
        ProjectPointOnLine(&q, a.x, a.y, b.x, b.y, p.x, p.y);
    // With this flag set the double click adds no point: it switches to mode 10, and
    // OnLButtonDblClk returns as soon as it sees that mode.
    if (m_bTransformMirror) {
        m_nTrackMode = 10;
        return TRUE;
    }
    // No point goes into callouts and dimensions, yet TRUE keeps the caller from opening their
    // text.
    if (IsCalloutShape(pShape) || IsDimensionShape(pShape))
        return TRUE;
    // A path gets the click as it is. Other shapes get the projected point right behind the
    // segment's first one: a hit on segment 2 makes point 3, and one on the closing segment of
    // four points makes point 4, at the end.
    if (bPath && !bAnyLine)
        DoGeometryAction(pShape, p);
    else
        InsertShapePoint(pShape, nSegment + 1, q.x, q.y);
    if (pShape->IsLocked() || bPath)
        return TRUE;
    m_nTrackMode = 116;
    HideSelectionHandles();
    // The new point has index nSegment + 1, and the handle has to name it so that the drag moves
    // this point and not a neighbour.
    m_nTrackHandle = nSegment + 1;
    return TRUE;
}

// Ends a multi-click tool with the points clicked so far. Curves are first completed to whole
// cubic pieces; too few points arm the tool again, otherwise the shape is created or joined to an
// open path and the select tool comes back.
void CFOViewCore::EndClickToolByDoubleClick(int nMode)
{
    ReleaseMouseCapture();
    const BOOL bBezier = nMode == 102 || nMode == 105;
    // The running modes lie two above their armed ones, so 102 goes back to 100 and 96 to 94.
    const int nArmed = nMode - 2;
    // Copies the points at the moment of the call, so it has to run after the curve is completed
    // and before the array is emptied.
    auto points = [&] {
        std::vector<POINT> v;
        for (INT_PTR i = 0; i < m_arClickPoints.GetSize(); ++i)
            v.push_back(m_arClickPoints[i]);
        return v;
    };
    // The smooth curves keep their clicked points as they are.
    const BOOL bSmooth = nMode == 102 && (m_nDrawShapeType == 232 || m_nDrawShapeType == 273);
    if (bBezier) {
        const int n = static_cast<int>(m_arClickPoints.GetSize());
        if (!bSmooth && n >= 2) {
            // The last segment completed to a whole cubic piece.
            if ((n - 1) % 3 == 1) {
                // Whole pieces need 3k + 1 points: 4, 7, 10. With n = 5 point 4 stands alone after
                // point 3; for P (0,0) and E (100,0) the controls become (25,0) and (75,0) and E
                // goes back on the end, which makes 7 points.
                const CPoint P = m_arClickPoints[n - 2], E = m_arClickPoints[n - 1];
                if (FODistance(P.x, P.y, E.x, E.y) > 10.0) {
                    m_arClickPoints[n - 1] = CPoint(P.x + (E.x - P.x) / 4, P.y + (E.y - P.y) / 4);
                    m_arClickPoints.Add(CPoint(P.x + 3 * (E.x - P.x) / 4, P.y + 3 * (E.y - P.y) / 4));
                    m_arClickPoints.Add(E);
                }
            } else if ((n - 1) % 3 == 2 && n >= 3) {
                // With n = 3 or 6 one point is short. The three points are copied first because
                // the last two places are overwritten; E is then added again as the end, so 3
                // points become 4.
                const CPoint A = m_arClickPoints[n - 3], M = m_arClickPoints[n - 2], E = m_arClickPoints[n - 1];
                m_arClickPoints[n - 2] = CPoint(A.x + 2 * (M.x - A.x) / 3, A.y + 2 * (M.y - A.y) / 3);
                m_arClickPoints[n - 1] = CPoint(M.x + 2 * (E.x - M.x) / 3, M.y + 2 * (E.y - M.y) / 3);
                m_arClickPoints.Add(E);
            }
        }
    }
    DrawClickToolRubberBand(nArmed, m_ptLastFeedback);
    EraseGuideFeedback();
    // Too short for the shape: one click, or a cubic curve short of one whole piece (its last
    // click within 10 of the one before, the double-click's own press).
    const INT_PTR nFewest = bBezier && !bSmooth ? 4 : 2;
    if (m_arClickPoints.GetSize() < nFewest) {
        if (!bBezier)
            ReleaseMouseCapture();
        m_arClickPoints.RemoveAll();
        m_nTrackMode = nArmed;
        // The collected curve area is repainted and then emptied, so the next curve does not start
        // with this one's area.
        if (bBezier && !m_rcCurveUpdate.IsRectEmpty()) {
            InvalidateShapeRect(m_rcCurveUpdate);
            m_rcCurveUpdate.SetRectEmpty();
        }
        return;
    }
    FOPPointList list;
    list.Copy(m_arClickPoints);
    const std::vector<POINT> pts = points();
    const CPoint first = m_arClickPoints[0], last = m_arClickPoints[m_arClickPoints.GetSize() - 1];
    switch (nMode) {
    // A polygon or closed curve has no free ends, so neither this case nor the next tries to join
    // an open path.
    case 99: m_pModel->CreatePolygonShapeByType(m_nDrawShapeType, list); break;
    case 105: m_pModel->CreateCloseBezierShape(m_nDrawShapeType, list); break;
    case 96:
        // A TRUE result means the points went into an existing path; creating a line as well would
        // double them.
        if (!JoinOpenPathSegment(first, last, 2, pts))
            m_pModel->CreateLineShapeByType(m_nDrawShapeType, list, 0);
        break;
    default:
        if (!JoinOpenPathSegment(first, last, 1, pts))
            m_pModel->CreateBezierShapeByType(m_nDrawShapeType, list, 0);
        break;
    }
    m_arClickPoints.RemoveAll();
    BackToSelectTool();
    if (bBezier && !m_rcCurveUpdate.IsRectEmpty()) {
        InvalidateShapeRect(m_rcCurveUpdate);
        m_rcCurveUpdate.SetRectEmpty();
    }
}

// Run mode returns FALSE on every path, design mode TRUE. In design mode the order of the tests
// decides what wins: a running tool, then a grid's buttons, then a sub-graph's button, and only
// then text or point editing, chosen by the kind of shape.
BOOL CFOViewCore::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_pModel)
        return FALSE;
    m_pModel->SetFirstObserver(this);
    m_pCurrentHelpLine = nullptr;
    CPoint p(point);
    DPtoLPPoint(&p);
    // The bounds are read before the editor opens, because afterwards the old ones are gone; a
    // start that fails repaints nothing.
    auto beforeAfter = [&](CFODrawShape* pShape) {
        const CRect rcBefore = pShape->GetBoundRect();
        if (StartTextEditOf(pShape, p))
            DbcRepaintGrown(*this, rcBefore, pShape);
    };

    if (!DbcDesignMode(m_pModel)) {
        POINT ptHit = p;
        CFODrawShape* pTarget = GetRunModeTarget(m_pModel->HitTestShapes(p), nFlags, &ptHit);
        if (!pTarget)
            return FALSE;
        pTarget->SetView(this);
        // A grid is dealt with wholly in this block, commands before cells, and its own
        // OnLButtonDblClk is not called from here.
        if (dynamic_cast<CFOPNewGridShape*>(pTarget)) {
            if (DbcGridCommand(*this, pTarget, p))
                return FALSE;
            // A cell under the point opens its editor.
            if (!DbcGridCell(pTarget, p) || pTarget == m_pEditTextShape || !CanEditShape(pTarget))
                return FALSE;
            beforeAfter(pTarget);
            return FALSE;
        }
        if (pTarget != m_pMouseOverShape)
            SetMouseOverShape(pTarget);
        pTarget->SetView(this);
        pTarget->OnLButtonDblClk(nFlags, p);
        return FALSE;
    }

    // While a tool or drag is active a double click never reaches editing. The multi-click tools
    // and the link tool end; other modes just get the selection check.
    if (m_nTrackMode != 0) {
        switch (m_nTrackMode) {
        case 96:
        case 99:
        case 102:
        case 105: EndClickToolByDoubleClick(m_nTrackMode); break;
        case 111:
            m_pLinkPending = nullptr;
            FinishLinkDrawing();
            break;
        default: break;
        }
        const BOOL bForce = FALSE;
        CheckSelectionChanged(bForce);
        return TRUE;
    }

    // Remembered now because the sub-graph branch compares it with the hit shape, to tell whether
    // that is already the only selected one.
    CFODrawShape* pSingle = m_listSelected.GetCount() == 1 ? GetFirstSelected() : nullptr;
    CFODrawShape* pHit = m_pModel->HitTestShapes(p);
    if (dynamic_cast<CFOPNewGridShape*>(pHit)) {
        pHit->SetView(this);
        // Its buttons take the click as a press (and their command); a cell goes on to the text
        // editing below.
        if (const int nPart = DbcGridPart(pHit, p); nPart >= FOP_GH_HEADER && nPart <= FOP_GH_CLOSE) {
            POINT pt = p;
            HitGridShape(pHit, nFlags, &pt, 0);
            return TRUE;
        }
    }
    auto finish = [&] {
        const BOOL bForce = FALSE;
        CheckSelectionChanged(bForce);
        return TRUE;
    };
    if (!pHit)
        return finish();
    pHit->SetView(this);
    pHit->HitTestSpecialEx(p, 0);
    if (auto* pSub = dynamic_cast<CFOPSubGraphShape*>(pHit)) {
        const CRect rcBefore = pHit->GetBoundRect();
        // The button is kept where it was drawn, in page units.
        if (CFODrawShape* pButton = pSub->ToggleButtonAtPoint(p, nFlags)) {
            EndInplaceEdit();
            ToggleCompositeExpand(pButton, nFlags);
            // Read before the selection is replaced, so the area of the old selection is repainted
            // too.
            CRect rcSel;
            GetSelectionBoundRect(&rcSel);
            if (pHit != pSingle) {
                ClearSelection(FALSE, TRUE, TRUE);
                AddToSelection(pHit);
            }
            CRect rc;
            rc.UnionRect(&rcBefore, pHit->GetBoundRect());
            if (!rcSel.IsRectEmpty())
                rc.UnionRect(&rc, &rcSel);
            if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pButton)) {
                // Links at the ports of the toggled shape are repainted as well. AddTailUnique
                // enters a link once even if it is found through two ports.
                FOPContainer found;
                pPorts->GetAllLinks(&found);
                CFOCompList links;
                for (ULONG i = 0; i < found.GetCount(); ++i)
                    links.AddTailUnique(static_cast<CFODrawShape*>(found.GetObject(i)));
                if (!links.IsEmpty()) {
                    const CRect rcLinks = m_pModel->GetCompListBounds(&links, nullptr);
                    rc.UnionRect(&rc, &rcLinks);
                }
            }
            InvalidateShapeRect(rc);
            return TRUE;
        }
        // Children lie in page units, as the button does.
        if (CFODrawShape* pChild = pSub->ChildAtPoint(p))
            pHit = pChild;
    }
    if (CFODrawShape* pParent = pHit->GetParentShape())
        m_pPressSelectedShape = pParent;
    m_bDoubleClicked = TRUE;

    // Text editing of the hit shape (rule of the last resort).
    auto textEdit = [&](CFODrawShape* pShape) {
        // A double click inside the text being edited leaves its editor alone.
        if (pShape == m_pEditTextShape)
            return;
        if (FOIsKindOfClassName(pShape, "CFOListCtrlShape")) {
            // The item under p has to be selected before the editor opens; beside the items
            // nothing opens.
            auto* pList = dynamic_cast<FOListControlOps*>(pShape);
            if (pList && pList->SelectItemAtPoint(p) && CanEditShape(pShape))
                beforeAfter(pShape);
        } else if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
            // The old edit is ended before the cell is looked up, and the active cell is asked for
            // last, after a cell has been found at the point.
            EndInplaceEdit();
            if (pTable->CellAtPointExact(p.x, p.y) && CanEditShape(pShape) && pTable->GetActiveCell())
                beforeAfter(pShape);
        } else if (CanEditShape(pShape)) {
            beforeAfter(pShape);
        }
    };

    if (auto* pGroup = dynamic_cast<CFOGroupShape*>(pHit)) {
        // Only a child is edited here: with no child under p the group's own text is not tried.
        CFODrawShape* pChild = pGroup->StaticChildAtPoint(p);
        if (pChild && pChild != m_pEditTextShape && CanEditShape(pChild) && StartTextEditOf(pChild, p))
            RefreshShape(pChild);
    } else if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pHit); pComposite && !dynamic_cast<CFOPSubGraphShape*>(pHit)) {
        const CRect rcBefore = pHit->GetBoundRect();
        // Once a child lies under p the composite's label is not tried, even if that child cannot
        // be edited. A sub-graph does not come here; it goes on to the tests further down.
        if (CFODrawShape* pChild = pComposite->StaticChildAtPoint(p)) {
            if (pChild != m_pEditTextShape && CanEditShape(pChild) && StartTextEditOf(pChild, p))
                RefreshShape(pChild);
        } else if (pComposite->CanEditLabel() && pComposite->GetPropLabelShow() && pComposite->GetPropHitLabelVisible()) {
            if (pHit != m_pEditTextShape && CanEditShape(pHit) && StartTextEditOf(pHit, p))
                DbcRepaintGrown(*this, rcBefore, pHit);
        } else if (pComposite->HasLabelChild()) {
            // The single label is restarted even while it is edited.
            CFODrawShape* pLabel = pComposite->GetSingleLabelChild();
            if (pLabel && CanEditShape(pLabel) && StartTextEditOf(pLabel, p))
                RefreshShape(pLabel);
        }
    } else if (auto* pGrid = dynamic_cast<CFOGridShape*>(pHit)) {
        CFODrawShape* pCell = pGrid->HitTestEditCell(p);
        if (pCell && pCell != m_pEditControlShape && CanEditShape(pCell)) {
            if (auto* pForm = dynamic_cast<FOFormControlOps*>(pCell)) {
                EndInplaceGridEdit();
                FOHoldControlShape(*this, pCell);
                if (pForm->BeginInplaceEdit(this, p.x, p.y))
                    RefreshShape(pCell);
            }
        }
    } else if (FOIsKindOfClassName(pHit, "CFOPRichEditShape") && dynamic_cast<FOFormControlOps*>(pHit)) {
        auto* pForm = dynamic_cast<FOFormControlOps*>(pHit);
        if (pHit != m_pEditControlShape && CanEditShape(pHit)) {
            EndInplaceEdit();
            FOHoldControlShape(*this, pHit);
            const CRect rcBefore = pHit->GetBoundRect();
            const BOOL bStarted = pForm->BeginInplaceEdit(this, p.x, p.y);
            pHit->SetView(this);
            // The click is passed on as a press after the editor was started. If the shape was
            // already in edit, the branch below passes on the press and leaves the editor running.
            pHit->OnLButtonDown(nFlags, p);
            if (bStarted)
                DbcRepaintGrown(*this, rcBefore, pHit);
        } else {
            pHit->SetView(this);
            pHit->OnLButtonDown(nFlags, p);
            RefreshShape(pHit);
        }
    } else if (pHit->CanEditLabel() && pHit->GetPropLabelShow()) {
        // Null for shapes that are not links, so the point-editing switch of a link holds back
        // links only.
        auto* pLink = dynamic_cast<CFOLinkShape*>(pHit);
        if (m_bEditPoints && (IsPolygonShape(pHit) || IsPathShape(pHit) || IsFreeLineShape(pHit))) {
            if (!InsertPointOnSegment(pHit, p, FALSE))
                textEdit(pHit);
        } else if (HasEditablePoints(pHit) && !IsArcShape(pHit) && !(pLink && !pLink->GetPointEditing()) && m_bEditPoints) {
            if (!InsertPointOnSegment(pHit, p, TRUE))
                textEdit(pHit);
        } else {
            textEdit(pHit);
        }
    } else if (IsCloseBezierShape(pHit) || IsPolygonShape(pHit) || IsPathShape(pHit) || IsFreeLineShape(pHit)) {
        // Shapes that get here have no label to edit, so the double click turns point editing on
        // or off for the whole view.
        m_bEditPoints = !m_bEditPoints;
        CFOCompList copy;
        copy.AddListUnique(&m_listSelected);
        m_bSelectionChanged = TRUE;
        RefreshShapeList(&copy, CPoint(0, 0));
    }
    // InsertPointOnSegment has set one of these modes for what follows, so the selection check is
    // left out.
    if (m_nTrackMode == 116 || m_nTrackMode == 10)
        return TRUE;
    return finish();
}
