// The rows of the canvas command map that the hosts answer themselves.
#include "focanvascmdmap.h"

#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "page/fobandshape.h"

// The kit's switch without which the glue commands stay disabled (canvas/commands).
extern BOOL g_bGlueEnabled;

namespace {

// Both path tools share this shape type, so only the track mode tells line from polygon and the
// update has to compare both values.
constexpr int kCmdMapPathShapeType = 83;
constexpr int kCmdMapPathLineMode = 94, kCmdMapPathPolygonMode = 97;
constexpr int kCmdMapPathLineCursor = 28346, kCmdMapPathPolygonCursor = 28342;
constexpr UINT kCmdMapPathLine = 41321, kCmdMapGlueToAidLines = 41293;

// Without a current page this is FALSE, so the items enabled through it go grey instead of a null
// model being read.
BOOL CmdMapDesign(CFOViewCore& core)
{
    CFODataModel* pModel = core.GetCurrentModel();
    return pModel && pModel->IsDesignMode();
}

// The scroll view's reset after the page switched: in-place edits ended, the special modes
// and the run-mode focus cleared, the tool back to select with the arrow.
void CmdMapResetCanvas(CFOViewCore& core)
{
    // The lock covers only the end of the in-place edit; it is off again before the
    // InvalidateDocRect call below.
    core.SetUpdateLock(TRUE);
    core.EndInplaceEdit();
    core.SetUpdateLock(FALSE);
    core.UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    core.m_pFocusShape = nullptr;
    core.m_bFocusPending = FALSE;
    const BOOL bRecalc = FALSE;
    core.InvalidateDocRect(FALSE, FALSE, &bRecalc);
    // Zeroing the type and the mode drops a path tool: after 41321 they hold 83 and 94, and once
    // they are 0 FOCanvasUpdatePathTool finds no match and clears the check.
    core.m_nDrawShapeType = 0;
    core.m_nTrackMode = 0;
    core.m_nTrackSubState = 0;
    core.SetStandardCursor(IDC_ARROW);
}

// Asks the page's master shape rather than m_bMasterPageMode. No page or no master shape counts as
// not editing, which leaves Normal checked.
BOOL CmdMapEditsMaster(CFOViewCore& core)
{
    CFODataModel* pModel = core.GetCurrentModel();
    return pModel && pModel->GetMasterShape() && pModel->GetMasterShape()->IsEditing();
}

}  // namespace

void FOCanvasNoCommand(CFOViewCore&, UINT, FOCanvasHostKind) {}

void FOCanvasEmptyUpdate(CFOViewCore&, CCmdUI*, FOCanvasHostKind) {}

void FOCanvasMasterPage(CFOViewCore& core, UINT, FOCanvasHostKind kind)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel)
        return;
    pModel->BeginEditMaster();
    if (kind == FOCanvasHostKind::kView)
        CmdMapResetCanvas(core);
}

void FOCanvasNormalPage(CFOViewCore& core, UINT, FOCanvasHostKind kind)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel)
        return;
    // The three calls take the flag by address, hence the named local. Header and footer edits end
    // here too, not just the master edit.
    const int bNotify = TRUE;
    pModel->EndEditMaster(&bNotify);
    pModel->EndEditHeader(&bNotify);
    pModel->EndEditFooter(&bNotify);
    // Cleared before ApplyPageMode, which gets no argument and so is not told the new mode by this
    // call.
    core.m_bMasterPageMode = FALSE;
    core.ApplyPageMode();
    if (kind == FOCanvasHostKind::kView)
        CmdMapResetCanvas(core);
}

void FOCanvasUpdateMasterPage(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind)
{
    if (pCmdUI)
        pCmdUI->SetCheck(CmdMapEditsMaster(core) ? 1 : 0);
}

void FOCanvasUpdateNormalPage(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind)
{
    if (pCmdUI)
        pCmdUI->SetCheck(CmdMapEditsMaster(core) ? 0 : 1);
}

void FOCanvasGlueLines(CFOViewCore& core, UINT nID, FOCanvasHostKind)
{
    if (CFODataModel* pModel = core.GetCurrentModel()) {
        // The reference lets one toggle serve both flags: 41293 flips m_bGlueToAidLines, and the
        // other id of the row's range, 41294, flips m_bGlueToSnapLines.
        BOOL& bFlag = nID == kCmdMapGlueToAidLines ? pModel->m_bGlueToAidLines : pModel->m_bGlueToSnapLines;
        bFlag = !bFlag;
    }
}

void FOCanvasUpdateGlueLines(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind)
{
    if (!pCmdUI)
        return;
    CFODataModel* pModel = core.GetCurrentModel();
    // The same id test as in the command, so an item shows the flag that it flips; without a page
    // the check is off.
    const BOOL bFlag =
        pModel && (pCmdUI->m_nID == kCmdMapGlueToAidLines ? pModel->m_bGlueToAidLines : pModel->m_bGlueToSnapLines);
    pCmdUI->SetCheck(bFlag ? 1 : 0);
    pCmdUI->Enable(CmdMapDesign(core) && g_bGlueEnabled);
}

void FOCanvasFreeform(CFOViewCore& core, UINT, FOCanvasHostKind) { core.m_bJoinOpenPaths = !core.m_bJoinOpenPaths; }

void FOCanvasUpdateFreeform(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = CmdMapDesign(core);
    pCmdUI->Enable(bDesign);
    // Outside design mode with m_bJoinOpenPaths set, a window host shows a disabled item with its
    // check, while the scroll view shows it disabled and unchecked.
    const BOOL bShown = kind == FOCanvasHostKind::kWindow || bDesign;
    pCmdUI->SetCheck(bShown && core.m_bJoinOpenPaths ? 1 : 0);
}

void FOCanvasPathTool(CFOViewCore& core, UINT nID, FOCanvasHostKind)
{
    // 41321 gives mode 94 with cursor 28346; 41322, the other id of the range, gives mode 97 with
    // cursor 28342.
    const bool bLine = nID == kCmdMapPathLine;
    core.m_nDrawShapeType = kCmdMapPathShapeType;
    const int nCursor = bLine ? kCmdMapPathLineCursor : kCmdMapPathPolygonCursor;
    core.SetCurrentCursor(&nCursor);
    core.m_nTrackMode = bLine ? kCmdMapPathLineMode : kCmdMapPathPolygonMode;
    core.m_bForceConstrain = FALSE;
    core.m_bEditPoints = TRUE;
}

void FOCanvasUpdatePathTool(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = CmdMapDesign(core);
    pCmdUI->Enable(bDesign);
    const int nMode = pCmdUI->m_nID == kCmdMapPathLine ? kCmdMapPathLineMode : kCmdMapPathPolygonMode;
    // With the line tool active the mode is 94, so the item 41322 compares 97 with 94 and stays
    // unchecked although the shape type matches.
    const BOOL bTool = core.m_nDrawShapeType == kCmdMapPathShapeType && core.m_nTrackMode == nMode;
    pCmdUI->SetCheck((kind == FOCanvasHostKind::kWindow || bDesign) && bTool ? 1 : 0);
}

void FOCanvasAutoLink(CFOViewCore& core, UINT, FOCanvasHostKind) { core.AutoLinkSelected(); }

void FOCanvasUpdateAutoLink(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind)
{
    if (pCmdUI)
        pCmdUI->Enable(core.CanAutoLink());
}

void FOCanvasUpdateDesignMode(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind)
{
    if (pCmdUI)
        pCmdUI->Enable(CmdMapDesign(core));
}
