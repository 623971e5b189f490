// The new grid on the canvas: a press on one of its parts starts the grid's tracker as a canvas
// handler, which then takes the mouse moves, the repeat timer and the release.
#include "core/foviewcore.h"
#include "grid/fopnewgridshape.h"
#include "uitypes.h"
#include "view/fopmsgshell.h"
#include "wnd.h"

#include <memory>

namespace {

// The grid's tracker hosted by the canvas: the timer runs on the canvas window, the cursor is
// the last mouse position the canvas reported.
class GridTrackHandler : public FOPCanvasHandler, public FOPGridTrackHost {
public:
    // The press point seeds the cursor, so Start and a GetCursorLogical call made before the first
    // mouse move both have a valid position.
    GridTrackHandler(CFOViewCore* pCore, const CPoint& ptStart)
        : FOPCanvasHandler(pCore, FOPGridCellAction::kShellId), m_ptCursor(ptStart)
    {
    }
    // The timer belongs to the canvas window, not to this object, so it must be killed here or it
    // would go on firing after the tracker is gone. A null m_pAction means Start never ran.
    ~GridTrackHandler() override
    {
        if (m_pAction)
            KillTrackTimer(FOPGridCellAction::kTimerId);
    }
    // Call this once, before the handler is registered. The action receives this object as its
    // host, and until it exists each mouse or timer event returns FALSE.
    void Start(CFOPNewGridShape* pGrid, int nCode, int nColumn)
    {
        m_pAction = std::make_unique<FOPGridCellAction>(this, pGrid, nCode, m_ptCursor.x, m_ptCursor.y, nColumn);
    }

    void SetTrackTimer(UINT nId, UINT nElapse) override
    {
        if (CWnd* pWnd = GetCanvasWnd())
            pWnd->SetTimer(nId, nElapse);
    }
    void KillTrackTimer(UINT nId) override
    {
        if (CWnd* pWnd = GetCanvasWnd())
            pWnd->KillTimer(nId);
    }
    CPoint GetCursorLogical() override { return m_ptCursor; }
    FOCanvasHooks* GetCanvas() override { return m_pCanvasCore; }

    BOOL OnMouseMove(CFOViewCore*, UINT nFlags, const CPoint& point) override
    {
        // The position is stored before the action runs, because the action can ask for it through
        // GetCursorLogical while it handles the event. Both button releases keep the same order.
        m_ptCursor = point;
        return m_pAction ? m_pAction->OnMouseMove(nFlags, point.x, point.y) : FALSE;
    }
    BOOL OnLButtonUp(CFOViewCore*, UINT nFlags, const CPoint& point) override
    {
        m_ptCursor = point;
        return m_pAction ? m_pAction->OnLButtonUp(nFlags, point.x, point.y) : FALSE;
    }
    BOOL OnRButtonUp(CFOViewCore*, UINT nFlags, const CPoint& point) override
    {
        m_ptCursor = point;
        return m_pAction ? m_pAction->OnRButtonUp(nFlags, point.x, point.y) : FALSE;
    }
    BOOL OnTimer(CFOViewCore*, UINT_PTR nId) override
    {
        // The canvas window may run other timers, so an id that is not the tracker's own is
        // reported as not handled.
        return m_pAction && nId == FOPGridCellAction::kTimerId ? m_pAction->OnTimer(nId) : FALSE;
    }

private:
    CPoint m_ptCursor;
    std::unique_ptr<FOPGridCellAction> m_pAction;
};

}  // namespace

// Returns TRUE only when a tracker was started; a FALSE leaves the press to the caller.
BOOL CFOViewCore::RunModeGridPress(CFODrawShape* pShape, UINT, POINT* pPoint, int)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    if (!pGrid || !pPoint)
        return FALSE;
    pGrid->SetView(this);
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    pGrid->HitTest(pPoint->x, pPoint->y, nArea, nCode, nColumn, nRow, TRUE);
    // This range test relies on the numeric order of the FOP_GH_ codes. A new code placed between
    // these two would start a tracker too.
    if (nCode < FOP_GH_HEADER || nCode > FOP_GH_CLOSE) {
        if (nArea == FOP_GA_CELLS)
            pGrid->InvalidateGrid(this);
        return FALSE;
    }
    // The handler is started before it is registered, so the canvas never sends events to one
    // without an action. Nothing here deletes it after the hand-over.
    auto* pHandler = new GridTrackHandler(this, CPoint(pPoint->x, pPoint->y));
    // Only a header or a divider belongs to one column; the other parts get -1 for no column.
    pHandler->Start(pGrid, nCode, nCode == FOP_GH_HEADER || nCode == FOP_GH_DIVIDER ? nColumn : -1);
    FOAddCanvasHandler(this, pHandler);
    return TRUE;
}

// Runs the command of the part that was hit and then, with the button still held, hands over to
// RunModeGridPress. TRUE therefore means that a tracker now runs, not merely that a command was
// carried out.
BOOL CFOViewCore::HitGridShape(CFODrawShape* pShape, UINT nFlags, POINT* pPoint, int nKind)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    if (!pGrid || !pPoint)
        return FALSE;
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    pGrid->HitTest(pPoint->x, pPoint->y, nArea, nCode, nColumn, nRow, FALSE);
    if (nCode == FOP_GH_NONE)
        return FALSE;
    if (nCode >= FOP_GH_DIVIDER && nCode <= FOP_GH_PAGE_DOWN)
        pGrid->OnCellCommand(this, nCode, nColumn);
    // While the button is still down the part is pressed as by a mouse-down.
    if (nCode != FOP_GH_DIVIDER && (GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        return RunModeGridPress(pShape, nFlags, pPoint, nKind);
    return FALSE;
}

// A FALSE leaves the cursor untouched, and HoverShapes then shows the move cursor. Cells and the
// title outside its close button end that way.
BOOL CFOViewCore::SetGridCellCursor(CFODrawShape* pShape, POINT* pPoint)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
    if (!pGrid || !pPoint)
        return FALSE;
    int nArea = 0, nCode = 0, nColumn = -1, nRow = -1;
    pGrid->HitTest(pPoint->x, pPoint->y, nArea, nCode, nColumn, nRow, FALSE);
    // A divider hit is reported inside the header area, so it must be tested before the general
    // header case, which would give it the arrow.
    if (nArea == FOP_GA_HEADER && nCode == FOP_GH_DIVIDER) {
        SetCanvasCursor(29166);
        return TRUE;
    }
    if ((nArea == FOP_GA_TITLE && nCode == FOP_GH_CLOSE) || nArea == FOP_GA_HEADER || nArea == FOP_GA_HBAR ||
        nArea == FOP_GA_VBAR) {
        SetStandardCursor(static_cast<int>(IDC_ARROW));
        return TRUE;
    }
    return FALSE;
}
