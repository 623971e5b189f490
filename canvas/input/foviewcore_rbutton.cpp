// The right button (select without a band, cancel a drag or a drawing tool, the context menu),
// key-up with the replayed mouse move, characters and the canvas cursor.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "dc.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd.h"

namespace {

// A null model also gives FALSE, so a caller that uses the model in its run mode branch must rule
// out null first.
BOOL RbnDesignMode(CFODataModel* pModel) { return pModel && pModel->IsDesignMode(); }

// The flags of the modifier keys still held.
UINT RbnHeldModifiers()
{
    UINT nFlags = 0;
    // GetKeyState returns a negative value while the key is down.
    if (GetKeyState(VK_SHIFT) < 0)
        nFlags |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        nFlags |= MK_CONTROL;
    return nFlags;
}

}  // namespace

// Drawing the feedback a second time at the same point takes it off the screen. The flag keeps the
// two draws paired: a call with nothing shown would otherwise paint a stray line.
void CFOViewCore::EraseGuideFeedback()
{
    if (m_bGuideFeedbackShown) {
        DrawGuideFeedback(m_ptGuideFeedback);
        m_bGuideFeedbackShown = FALSE;
    }
}

void CFOViewCore::ReplayMouseMove()
{
    // The move body skips a point equal to the last one.
    const CPoint pt = m_ptMouseMove;
    // With the last point at (50,60) the stored point becomes (51,61), so the replay of (50,60)
    // counts as a move. The true point is put back afterwards, whatever the handler stored.
    m_ptMouseMove = CPoint(pt.x + 1, pt.y + 1);
    OnMouseMove(RbnHeldModifiers(), pt);
    m_ptMouseMove = pt;
}

void CFOViewCore::BackToSelectTool()
{
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetToIdle();
    SetStandardCursor(static_cast<int>(IDC_ARROW));
}

// Design mode selects without starting a rubber band; run mode passes the press to the shape under
// the point. Cancelling a drag or a tool is left to OnRButtonUp.
BOOL CFOViewCore::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    if (OfferToListeners(WM_RBUTTONDOWN, nFlags, point))
        return TRUE;
    if (m_pHighlightedPort) {
        // The area is invalidated while the reference is still held, as the bounds come from the
        // shape.
        InvalidateShapeRect(m_pHighlightedPort->GetBoundRect());
        FOAssignHeldRef(&m_pHighlightedPort, static_cast<CFODrawShape*>(nullptr));
    }
    m_pCurrentHelpLine = nullptr;
    PickHelpLineMenu(point);
    if (!m_pModel)
        return TRUE;
    CPoint p(point);
    DPtoLPPoint(&p);
    if (!RbnDesignMode(m_pModel)) {
        CFODrawShape* pHit = m_pModel->HitTestShapes(p);
        CFODrawShape* pOld = m_pMouseOverShape;
        CFOCompList keepOld;  // repainted after the mouse-over shape let it go
        if (pOld)
            keepOld.AddTail(pOld);
        CFOCompList list;
        if (pHit) {
            SetMouseOverShape(pHit);
            pHit->SetView(this);
            pHit->OnRButtonDown(nFlags, p);
            list.AddTailUnique(pHit);
        }
        if (pOld)
            list.AddTailUnique(pOld);
        if (!list.IsEmpty())
            RefreshShapeList(&list, CPoint());
        return FALSE;
    }
    switch (m_nTrackMode) {
    case 0:
    case 136: {
        // Four device pixels turned into logical units. The absolute value is taken because a
        // mapping may flip the sign, and the doubling makes the reach 8 pixels.
        CSize tol(4, 4);
        DPtoLP(&tol);
        // A right press on the single selected path point keeps it for the point menu.
        if (m_selectedPathPoints.GetCount() > 1)
            m_selectedPathPoints.RemoveAll();
        else if (HitsSelectedPathPoint(p, 2 * std::abs(static_cast<int>(tol.cx))))
            return TRUE;
        if (m_listSelected.GetCount() == 1)
            if (auto* pTable = dynamic_cast<CFOPTableShape*>(GetFirstSelected()))
                if (CFOPTableCell* pCell = pTable->GetActiveCell(); pCell && pTable->CalcCellRect(pCell).PtInRect(p))
                    return TRUE;
        CFOCompList before;
        // Gathered before and after the press, so shapes that lose the selection and shapes that
        // gain it are both repainted.
        before.AddListUnique(&m_listSelected);
        // Takes the device point, since SelectToolPress does its own conversion; p would be
        // converted twice. PortToolPress below works the same way.
        SelectToolPress(nFlags, point.x, point.y, 2);
        before.AddListUnique(&m_listSelected);
        if (!before.IsEmpty()) {
            m_bSelectionChanged = TRUE;
            RefreshShapeList(&before, CPoint());
        }
        return TRUE;
    }
    case 46:
    case 47: PortToolPress(nFlags, point.x, point.y, 1); return TRUE;
    default: return TRUE;
    }
}

// What the release does depends on the track mode: a context menu when idle, the end of a running
// drag, a dropped figure, or just the guide feedback erased for an armed tool.
BOOL CFOViewCore::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (OfferToListeners(WM_RBUTTONUP, nFlags, point))
        return FALSE;
    if (!m_pModel)
        return FALSE;
    CPoint p(point);
    DPtoLPPoint(&p);
    if (!RbnDesignMode(m_pModel)) {
        if (CFODrawShape* pHit = m_pModel->HitTestShapes(p)) {
            pHit->SetView(this);
            pHit->OnRButtonUp(nFlags, p);
        }
        return FALSE;
    }
    auto cancelDrag = [&]() {
        ReleaseMouseCapture();
        // Each drag erases the feedback it draws: the ghosts of a move or a resize, the outline
        // of a dragged point, anchor or link end, the frame of a handle anchor.
        if (!CancelTransformFeedback(m_nTrackMode)) {
            FOOverlayDC dc(this, TRUE);
            EndOutlineFeedback(dc.Get());
        }
        EraseGuideFeedback();
        ClearActorShapes();
        ShowSelectionHandles();
        BackToSelectTool();
        m_listTrackShapes.RemoveAll();
    };
    // The figure drawn so far is dropped and the tool armed again.
    auto dropFigure = [&](int nArmed) {
        ReleaseMouseCapture();
        // The rubber band is drawn from the state of the last move, so this comes before the click
        // points are removed.
        DrawClickToolRubberBand(nArmed, m_ptLastFeedback);
        EraseGuideFeedback();
        const BOOL bHadPoints = m_arClickPoints.GetSize() > 0;
        m_arClickPoints.RemoveAll();
        if (bHadPoints && (nArmed == 100 || nArmed == 103))
            InvalidateShapeRect(m_rcCurveUpdate);
        // The tool stays active: a figure dropped in mode 96 goes back to 94, ready for a new
        // first point.
        m_nTrackMode = nArmed;
    };
    switch (m_nTrackMode) {
    case 0:
    case 136:
    case 46:
    case 47: {
        EraseGuideFeedback();
        if (CWnd* pWnd = GetCanvasWnd()) {
            // WM_CONTEXTMENU carries screen coordinates. They are packed as 16-bit words, so -5 on
            // a monitor left of the primary one travels as 65531 and the receiver has to read it
            // as signed.
            POINT pt = point;
            if (pWnd->GetSafeHwnd())
                pWnd->ClientToScreen(&pt);
            pWnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()),
                              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        }
        // SendMessage returns after the menu message has been handled, so this repaint follows it.
        // The snapshot from SelectToolPress is then emptied, which keeps a later release from
        // repainting it again.
        if (!m_listPressSelection.IsEmpty()) {
            m_bSelectionChanged = TRUE;
            CRect rc = m_pModel->GetCompListBounds(&m_listPressSelection, nullptr);
            if (m_bMultiFrameEnabled)
                rc.top -= GetHandleExtent();
            InvalidateShapeRect(rc);
            m_listPressSelection.RemoveAll();
        }
        break;
    }
    case 9: case 113: case 115: case 117: case 119: case 120: case 121: case 122: case 123:
    case 126: case 127: case 128: case 129: case 130: case 131: case 132: case 133:
    case 152:
        cancelDrag();
        break;
    case 141: FinishMouseAction(); break;
    case 51:
    case 52:
    case 53:
        ReleaseMouseCapture();
        // While dragging, the rectangle drawn at the last move leaves the screen with the tool.
        if (m_nTrackMode == 53)
            DrawRectRubberBand(m_ptLastFeedback);
        EraseGuideFeedback();
        BackToSelectTool();
        break;
    case 96: dropFigure(94); break;
    case 99: dropFigure(97); break;
    case 102: dropFigure(100); break;
    case 105: dropFigure(103); break;
    case 109:
    case 111:
        EraseGuideFeedback();
        m_pLinkPending = nullptr;
        // Mode 109 also drops its click points and the constraint; mode 111 shares just the steps
        // around this test.
        if (m_nTrackMode == 109) {
            m_bForceConstrain = FALSE;
            m_arClickPoints.RemoveAll();
        }
        CancelPointDrawing();
        InvalidateDocRect(FALSE, FALSE, nullptr);
        break;
    case 18: case 23: case 48: case 54: case 57: case 60: case 63: case 66: case 73: case 80:
    case 87: case 90: case 92: case 94: case 97: case 100: case 103: case 142:
        EraseGuideFeedback();
        break;
    default: break;
    }
    const BOOL bForce = FALSE;
    CheckSelectionChanged(bForce);
    return TRUE;
}

BOOL CFOViewCore::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (OfferToListeners(WM_RBUTTONDBLCLK, nFlags, point))
        return TRUE;
    if (!m_pModel)
        return FALSE;
    if (!RbnDesignMode(m_pModel)) {
        CPoint p(point);
        DPtoLPPoint(&p);
        if (CFODrawShape* pHit = m_pModel->HitTestShapes(p)) {
            pHit->SetView(this);
            pHit->OnRButtonDblClk(nFlags, p);
        }
    }
    const BOOL bForce = FALSE;
    CheckSelectionChanged(bForce);
    return FALSE;
}

// In run mode the character goes to the first selected shape, whereas OnKeyUp serves the shape
// under the mouse. The key hook runs in both modes, and here even without a model.
BOOL CFOViewCore::OnChar(UINT nChar, UINT nRep, UINT nFlags)
{
    if (m_pModel) {
        m_pModel->SetFirstObserver(this);
        if (!RbnDesignMode(m_pModel))
            if (CFODrawShape* pShape = GetFirstSelected()) {
                pShape->SetView(this);
                pShape->OnChar(nChar, nRep, nFlags);
            }
    }
    OnKeyHook(GetCanvasWnd(), WM_CHAR, nChar, nRep, nFlags);
    return FALSE;
}

BOOL CFOViewCore::OnKeyUp(UINT nChar, UINT nRep, UINT nFlags)
{
    if (!m_pModel)
        return FALSE;
    m_pModel->SetFirstObserver(this);
    // A listener that takes the key ends the handling: no replayed move, no shape and no key hook
    // see it.
    if (OfferToListeners(WM_KEYUP, nFlags, CPoint(), nChar, nRep))
        return TRUE;
    // A constrained drag follows the released modifier at once.
    if ((nChar == VK_SHIFT || nChar == VK_CONTROL) && nRep == 1)
        ReplayMouseMove();
    if (!RbnDesignMode(m_pModel) && m_pMouseOverShape) {
        m_pMouseOverShape->SetView(this);
        m_pMouseOverShape->OnKeyUp(nChar, nRep, nFlags);
    }
    OnKeyHook(GetCanvasWnd(), WM_KEYUP, nChar, nRep, nFlags);
    return FALSE;
}

BOOL CFOViewCore::OnSetCursor(CWnd*, UINT, UINT)
{
    // The arrow stands in when no cursor has been chosen. Comparing with the current cursor avoids
    // setting the same one again.
    const HCURSOR hCursor = m_hCurrentCursor ? m_hCurrentCursor : LoadCursor(nullptr, IDC_ARROW);
    if (GetCursor() != hCursor)
        ::SetCursor(hCursor);
    // TRUE tells the caller that the canvas has a cursor of its own.
    return m_hCurrentCursor ? TRUE : FALSE;
}
