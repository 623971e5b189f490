// The drawing-tool commands (each arms the core with its shape type, armed mode, constraint and
// cursor), the port tool, the selection modes, the design-mode switch, auto pan, the drag and
// drop and first-point-as-centre options, and the end of a tool sent by the toolbox.
#include "core/foviewcore.h"

#include "cmdtarget.h"
#include "page/fodatamodel.h"

namespace {

// One drawing command each. OnToolCommand copies the row into the core, and the update handler
// finds the active tool again by its type alone, so no two rows may share a type or both would
// show a check mark.
struct ToolRow {
    UINT nID;
    int nType;
    int nArmedMode;
    BOOL bConstrain;
    int nCursor;
    bool bCheckNeedsFree;  // the check mark also asks for no forced constraint
};

// Armed modes and cursors may repeat: 41082 and 41084 both use mode 54 and cursor 28344 and differ
// only in type, 24 and 25. Only 41143 forces the constraint.
constexpr ToolRow kToolRows[] = {
    {41036, 2, 23, FALSE, 28309, false},   {41038, 258, 23, FALSE, 28293, false},
    {41039, 32, 23, FALSE, 28293, false},  {41056, 22, 23, FALSE, 28251, false},
    {41070, 23, 18, FALSE, 28322, true},   {41082, 24, 54, FALSE, 28344, false},
    {41083, 26, 94, FALSE, 28346, false},  {41084, 25, 54, FALSE, 28344, false},
    {41085, 27, 97, FALSE, 28342, false},  {41086, 28, 100, FALSE, 28345, false},
    {41093, 29, 103, FALSE, 28343, false}, {41095, 30, 23, FALSE, 28293, true},
    {41138, 36, 87, FALSE, 29003, false},  {41139, 37, 90, FALSE, 28285, false},
    {41140, 38, 92, FALSE, 28285, false},  {41143, 39, 54, TRUE, 28344, false},
    {41172, 40, 48, FALSE, 28293, true},   {41173, 41, 57, FALSE, 29004, false},
    {41179, 42, 23, FALSE, 28293, false},  {41186, 47, 63, FALSE, 29176, false},
    {41187, 48, 73, FALSE, 29177, false},  {41190, 49, 80, FALSE, 29172, false},
    {41191, 81, 66, FALSE, 29176, false},  {41230, 84, 60, FALSE, 29258, false},
    {41231, 86, 60, FALSE, 29258, false},  {41232, 85, 60, FALSE, 29258, false},
    {41233, 87, 60, FALSE, 29258, false},  {41234, 201, 57, FALSE, 29004, false},
    {41235, 202, 57, FALSE, 29004, false}, {41236, 203, 57, FALSE, 29004, false},
    {41238, 204, 94, FALSE, 28346, false}, {41288, 232, 100, FALSE, 28345, false},
    {41333, 267, 94, FALSE, 28346, false}, {41334, 273, 100, FALSE, 28343, false},
};

// Free Line and Free Close Line apply their cursor without storing it.
bool ToolKeepsCursorId(UINT nID) { return nID == 41139 || nID == 41140; }

// A null result is no error: it means the id is not a drawing tool, and both handlers then go on
// to their own switch.
const ToolRow* ToolFind(UINT nID)
{
    for (const ToolRow& r : kToolRows)
        if (r.nID == nID)
            return &r;
    return nullptr;
}

constexpr UINT kToolPort = 41174, kToolSelect = 41057, kToolMultiSelect = 41185, kToolEllipseSelect = 41250,
               kToolDesignMode = 41122, kToolAutoPan = 41094, kToolDragDrop = 41197, kToolFromCenter = 41229;
// The first is the standard Windows arrow (IDC_ARROW) and goes through SetStandardCursor; the
// other two are set by the calls for the program's own cursors.
constexpr int kToolArrow = 32512, kToolPanCursor = 28356, kToolPortCursor = 29001;

}  // namespace

// Drawing tools are looked up in the table first; the remaining ids have a case each. TRUE means
// the id was handled here, FALSE that it is none of these commands.
BOOL CFOViewCore::OnToolCommand(UINT nID)
{
    if (const ToolRow* pRow = ToolFind(nID)) {
        // A drawing tool ends the shear, bend and free-mirror modes.
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        m_nDrawShapeType = pRow->nType;
        m_nTrackMode = pRow->nArmedMode;
        m_bForceConstrain = pRow->bConstrain;
        if (ToolKeepsCursorId(nID))
            SetCanvasCursor(pRow->nCursor);
        else
            SetCurrentCursor(&pRow->nCursor);
        return TRUE;
    }
    // Puts the core back to plain rectangular selection. It clears the ellipse, sub-state and
    // multi-select fields too, so a command that wants one of them must set it after this call.
    auto selectMode = [&] {
        m_bForceConstrain = FALSE;
        m_bSelectBandEllipse = FALSE;
        m_nDrawShapeType = 0;
        m_nTrackMode = 0;
        m_nTrackSubState = 0;
        m_bMultiSelectMode = FALSE;
        SetStandardCursor(kToolArrow);
    };
    switch (nID) {
    case kToolPort: {
        m_nDrawShapeType = 90;
        m_nTrackMode = 46;
        m_bForceConstrain = FALSE;
        SetCurrentCursor(&kToolPortCursor);
        CRect rc;
        // The rectangle has to be read while the shapes are still selected; once the selection is
        // cleared, the area to repaint could no longer be found.
        GetSelectionRect(&rc);
        ClearSelection(FALSE, TRUE, TRUE);
        InvalidateShapeRect(rc);
        return TRUE;
    }
    case kToolSelect: selectMode(); return TRUE;
    case kToolEllipseSelect:
        selectMode();
        m_bSelectBandEllipse = TRUE;
        return TRUE;
    case kToolMultiSelect: {
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        // Saved across the reset, so that switching to multi-select keeps an elliptical band if
        // one was in use.
        const BOOL bEllipse = m_bSelectBandEllipse;
        selectMode();
        m_bSelectBandEllipse = bEllipse;
        m_nTrackSubState = 1;
        m_bMultiSelectMode = TRUE;
        return TRUE;
    }
    case kToolDesignMode:
        // In-place editing ends before the mode flips, not in the middle of the new mode.
        EndInplaceEdit();
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        if (m_pModel)
            m_pModel->SetDesignMode(!m_pModel->IsDesignMode());
        // The focus shape, tool and tracking are reset even when there is no model whose mode
        // could be switched.
        m_pFocusShape = nullptr;
        InvalidateDocRect(FALSE, FALSE, nullptr);
        m_nDrawShapeType = 0;
        m_nTrackMode = 0;
        m_nTrackSubState = 0;
        m_bMultiSelectMode = FALSE;
        SetStandardCursor(kToolArrow);
        return TRUE;
    case kToolAutoPan:
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        // Works as a toggle on mode 106: the first call arms panning, a second one drops it
        // together with the tool. From any other mode, 107 and 108 included, the command arms 106.
        if (m_nTrackMode == 106) {
            m_bForceConstrain = FALSE;
            m_nDrawShapeType = 0;
            ResetTrackMode();
            SetStandardCursor(kToolArrow);
        } else {
            m_nTrackMode = 106;
            SetCanvasCursor(kToolPanCursor);
        }
        return TRUE;
    case kToolDragDrop:
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        m_bDragDropMode = !m_bDragDropMode;
        return TRUE;
    // Changes only the option; the armed tool, track mode and cursor stay as they are.
    case kToolFromCenter: m_bDrawFromCenter = !m_bDrawFromCenter; return TRUE;
    default: return FALSE;
    }
}

BOOL CFOViewCore::OnUpdateToolCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    const BOOL bNoTool = m_nDrawShapeType == 0;
    if (const ToolRow* pRow = ToolFind(nID)) {
        pCmdUI->Enable(bDesign);
        // Rows with bCheckNeedsFree lose their mark under a forced constraint: 41070 is checked
        // for type 23 only while m_bForceConstrain is off.
        pCmdUI->SetCheck(bDesign && m_nDrawShapeType == pRow->nType && (!pRow->bCheckNeedsFree || !m_bForceConstrain));
        return TRUE;
    }
    switch (nID) {
    case kToolPort:
        pCmdUI->Enable(bDesign);
        // The port tool is recognised by its two track modes, not by its shape type.
        pCmdUI->SetCheck(m_nTrackMode == 46 || m_nTrackMode == 47);
        return TRUE;
    case kToolSelect:
    case kToolEllipseSelect:
        pCmdUI->Enable(bDesign);
        // The band flag decides between the two commands, so at most one of them is checked, and
        // neither while multi-select or a drawing tool is on.
        pCmdUI->SetCheck(bDesign && bNoTool && !m_bMultiSelectMode &&
                         (nID == kToolSelect ? !m_bSelectBandEllipse : m_bSelectBandEllipse));
        return TRUE;
    case kToolMultiSelect:
        pCmdUI->Enable(bDesign);
        pCmdUI->SetCheck(bDesign && bNoTool && m_bMultiSelectMode);
        return TRUE;
    case kToolDesignMode:
        // Enabled in run mode as well, since this command is also the way back to design mode.
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(bDesign);
        return TRUE;
    case kToolAutoPan:
        pCmdUI->Enable(TRUE);
        // Panning covers modes 106 to 108, so the mark stays on after the mode has moved beyond
        // the armed 106.
        pCmdUI->SetCheck(m_nTrackMode >= 106 && m_nTrackMode <= 108);
        return TRUE;
    case kToolDragDrop:
        pCmdUI->Enable(bDesign);
        pCmdUI->SetCheck(bDesign && m_bDragDropMode);
        return TRUE;
    case kToolFromCenter:
        pCmdUI->Enable(bDesign);
        pCmdUI->SetCheck(bDesign && m_bDrawFromCenter);
        return TRUE;
    default: return FALSE;
    }
}

LRESULT CFOViewCore::OnEndToolMessage()
{
    // Refreshes the selected shapes before the tool state is cleared.
    RefreshShapeList(&m_listSelected, CPoint(0, 0));
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetTrackMode();
    SetStandardCursor(kToolArrow);
    // Mirror mode has its own ending, needed only if it is on when the tool ends.
    if (m_bTransformMirror)
        EndMirrorMode();
    return 0;
}
