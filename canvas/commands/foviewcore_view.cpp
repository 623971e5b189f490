// The view commands (zoom presets and steps, fits, the zoom band tool, ports), the shape-file
// commands, the auto-scroll step of timer 9092, timers lent to shapes from 13111 on, the commit
// of an in-place editor at the release and the run-mode hooks of menu buttons and animations.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "commdlg.h"
#include "edit/foexportchooser.h"
#include "figures/fopolygonshape.h"
#include "forms/foformcontrols.h"
#include "geom/folinerect.h"
#include "grid/fopnewgridshape.h"
#include "lines/fopipeshapes.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/folinks.h"
#include "support/fopcontainer.h"
#include "support/foglobals.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "winapp.h"
#include "wnd.h"

#include <cstdlib>

namespace {

constexpr UINT_PTR kVcmAutoScrollTimer = 9092;
constexpr int kVcmArrow = 32512;
constexpr int kVcmZoomBandMode = 3;
// Serves both as the depth of the zone along each edge that starts scrolling and as the distance
// of one step.
constexpr int kVcmAutoScrollEdge = 20;

// Used in both directions: the command zooms to the percentage, and the update handler compares
// the current scale with it.
struct VcmPreset {
    UINT nID;
    int nPercent;
};
constexpr VcmPreset kVcmPresets[] = {{41125, 50}, {41126, 75}, {41127, 100}, {41128, 150}, {41129, 200}};

// The zoom band tool given up: drawing tool and tracking cleared, the arrow back.
void VcmCancelZoomBand(CFOViewCore& core)
{
    // Leaves every other mode alone, so a zoom command does not take an armed drawing tool away
    // from the user.
    if (core.m_nTrackMode != kVcmZoomBandMode)
        return;
    core.m_bForceConstrain = FALSE;
    core.m_nDrawShapeType = 0;
    core.ResetTrackMode();
    core.SetStandardCursor(kVcmArrow);
}

// Gives back the reference held for each entry, skipping null ones, and then empties the container
// so that it keeps no pointers to shapes that may be gone.
void VcmRelease(FOPContainer& shapes)
{
    for (ULONG i = 0; i < shapes.GetCount(); ++i)
        if (auto* p = static_cast<CFODrawShape*>(shapes.GetObject(i)))
            p->Release();
    shapes.Clear();
}

}  // namespace

BOOL CFOViewCore::OnViewCommand(UINT nID)
{
    for (const VcmPreset& p : kVcmPresets)
        if (p.nID == nID) {
            VcmCancelZoomBand(*this);
            UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
            const BOOL bScroll = TRUE;
            ZoomToPercent(p.nPercent, 0, &bScroll);
            return TRUE;
        }
    switch (nID) {
    case 41133:
    case 41132:
    case 41144:
    case 41145:
    case 41146:
    case 41147:
        // The six zoom commands share this preparation: the band tool is given up and the
        // selection frame updated before the scale changes.
        VcmCancelZoomBand(*this);
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        if (nID == 41133)
            ZoomIn();
        else if (nID == 41132)
            ZoomOut();
        else if (nID == 41144) {
            FitPageToWindow();
            // Mode 2 is what RefitPageOnSize tests; it makes the page be fitted again when that
            // method runs.
            m_nZoomMode = 2;
        } else if (nID == 41145)
            ZoomToFitWidth();
        else if (nID == 41146)
            ZoomToFitHeight();
        else
            ZoomToSelection();
        return TRUE;
    case 41148:
        UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
        // The same command arms the band tool and, given again, drops it.
        if (m_nTrackMode == kVcmZoomBandMode) {
            VcmCancelZoomBand(*this);
        } else {
            m_nTrackMode = kVcmZoomBandMode;
            SetCanvasCursor(28372);
        }
        return TRUE;
    case 41151:
        if (m_pModel) {
            // The option flips with the ports it shows.
            const BOOL bShow = !m_pModel->GetPageOptionA();
            m_pModel->SetPageOptionA(bShow);
            m_pModel->ShowPorts(bShow);
            const BOOL bRecalc = FALSE;
            InvalidateDocRect(FALSE, FALSE, &bRecalc);
        }
        return TRUE;
    case 41152: SaveSelectedShapes(); return TRUE;
    case 41154: OpenAppend(); return TRUE;
    case 41265: m_bAllowMainObject = !m_bAllowMainObject; return TRUE;
    case 41269:
        // The update handler looks for this type and for a cleared constraint, so both have to be
        // set for the check mark to appear.
        m_nDrawShapeType = 211;
        {
            const int nCursor = 28293;
            SetCurrentCursor(&nCursor);
        }
        m_nTrackMode = 23;
        m_bForceConstrain = FALSE;
        return TRUE;
    default: return FALSE;
    }
}

BOOL CFOViewCore::OnUpdateViewCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    const UINT nID = pCmdUI->m_nID;
    for (const VcmPreset& p : kVcmPresets)
        if (p.nID == nID) {
            // True Size compares the scale times 100, the others 100 over the scale.
            const int nShown = nID == 41127 ? static_cast<int>(m_dScaleX * 100.0)
                                            : (m_dScaleX != 0.0 ? static_cast<int>(100.0 / m_dScaleX) : 0);
            // The cast cuts off decimals. A scale of 0.5 gives 100 / 0.5 = 200 and marks 41129, a
            // scale of 2 gives 50 and marks 41125; a scale of 0 is shown as 0 and marks none.
            pCmdUI->SetCheck(nShown == p.nPercent ? 1 : 0);
            return TRUE;
        }
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    const CSize zoom = GetZoomPercent();
    switch (nID) {
    // Enabled only if one more step keeps both axes within 2000: at 1990 with a step of 25 the
    // result would be 2015, so the command is off.
    case 41133: pCmdUI->Enable(zoom.cx + m_nZoomStep <= 2000 && zoom.cy + m_nZoomStep <= 2000); return TRUE;
    // The same test downwards, against m_nMinZoom; reaching the minimum exactly is still allowed.
    case 41132: pCmdUI->Enable(zoom.cx - m_nZoomStep >= m_nMinZoom && zoom.cy - m_nZoomStep >= m_nMinZoom); return TRUE;
    case 41147:
    case 41152: pCmdUI->Enable(!m_listSelected.IsEmpty()); return TRUE;
    case 41148: pCmdUI->SetCheck(m_nTrackMode == kVcmZoomBandMode ? 1 : 0); return TRUE;
    case 41151: pCmdUI->SetCheck(m_pModel && m_pModel->GetPageOptionA() ? 1 : 0); return TRUE;
    case 41265:
        pCmdUI->Enable(bDesign);
        pCmdUI->SetCheck(bDesign && m_bAllowMainObject ? 1 : 0);
        return TRUE;
    case 41269:
        pCmdUI->Enable(bDesign);
        pCmdUI->SetCheck(bDesign && m_nDrawShapeType == 211 && !m_bForceConstrain ? 1 : 0);
        return TRUE;
    default: return FALSE;
    }
}

void CFOViewCore::SaveSelectedShapes()
{
    CString strPath;
    // An empty selection returns before the file chooser is opened, because the second condition
    // is then not evaluated.
    if (m_listSelected.IsEmpty() ||
        !FOGetExportFileChooser().ChooseExportFile(m_pHostWnd, FOActionString(IDS_FOCMD_EXPORT),
                                                   FOActionString(IDS_FOCMD_SHAPE_FILE_FILTER),
                                                   FOActionString(IDS_FOCMD_SHAPE_FILE_EXT), strPath))
        return;
    FOPContainer shapes(1024, 16, 16);
    // Each shape gets a reference of its own for the time of writing; VcmRelease gives them back
    // whether or not saving succeeded.
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        shapes.AddRefAppend(pShape);
    if (!SaveShapesToFile(strPath, &shapes))
        AfxMessageBox(m_strLastFileError.GetString(), MB_ICONWARNING);
    VcmRelease(shapes);
}

void CFOViewCore::OpenAppend()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    FOActionString(IDS_FOCMD_SHAPE_FILE_OPEN_FILTER).GetString(), m_pHostWnd);
    if (dlg.DoModal() != IDOK)
        return;
    // The result is not needed here, as AppendShapesFile reports a failed load to the user itself.
    AppendShapesFile(dlg.GetPathName());
}

BOOL CFOViewCore::AppendShapesFile(const CString& strPath)
{
    FOPContainer shapes(1024, 16, 16);
    if (!LoadShapesFromFile(strPath, &shapes)) {
        AfxMessageBox(m_strLastFileError.GetString(), MB_ICONWARNING);
        return FALSE;
    }
    const CPoint offset(m_sizePasteOffset.cx, m_sizePasteOffset.cy);
    AddShapesWithOffset(&offset, &shapes);
    // Comes after the shapes have been added: until then the container's references are what keeps
    // them alive.
    VcmRelease(shapes);
    return TRUE;
}

void CFOViewCore::RefitPageOnSize()
{
    // Only the whole-page fit is repeated; under any other zoom mode the scale stays as it is.
    if (m_nZoomMode == 2)
        FitPageToWindow();
}

// ---------------------------------------------------------------------------------------
// Timers

UINT CFOViewCore::SetShapeTimer(CFODrawShape* pShape, UINT nElapse)
{
    // The counter only moves up here, so a new timer does not take the id of one just ended, and a
    // late tick cannot reach the wrong shape.
    const UINT nId = m_nNextTimerId++;
    // Registered before the window timer starts, so that the first tick already finds its shape.
    // Without a window the id is still handed out, but nothing ticks.
    m_timerShapes[nId] = pShape;
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->SetTimer(nId, nElapse);
    return nId;
}

void CFOViewCore::KillShapeTimer(UINT nId)
{
    // erase returns how many entries it removed. An id that was not lent, or was already ended,
    // gives 0, and no window timer is touched.
    if (m_timerShapes.erase(nId) && m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->KillTimer(nId);
}

void CFOViewCore::OnShapeTimer(const UINT* pnId)
{
    // The auto-scroll timer shares the window but is not in the map; without this test it would be
    // taken for a stray one and killed below.
    if (!pnId || *pnId == kVcmAutoScrollTimer)
        return;
    const auto it = m_timerShapes.find(*pnId);
    if (it != m_timerShapes.end()) {
        // The shape is copied out of the map because OnTimer may end its own timer, which erases
        // the entry; the iterator is not used after that call.
        if (CFODrawShape* pShape = it->second) {
            pShape->OnTimer(*pnId);
            RedrawAnimatedShape(pShape);
        }
        return;
    }
    // A tick whose id is not in the map has no owner left, so its timer is stopped and does not go
    // on firing.
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->KillTimer(*pnId);
}

// Returns TRUE when the view has moved, and also when the Alt key stops scrolling, in which case
// delta is left untouched. Otherwise delta receives the step in device units, with the vertical
// part turned by m_nYDirection.
BOOL CFOViewCore::AutoScrollStep(const CPoint& ptMouse, CSize& delta)
{
    // A negative GetKeyState result means the key is down. KillTimer succeeds only if the timer
    // was running, so OnAutoScrollStop is not called for a scroll that was not going on.
    if (GetKeyState(VK_MENU) < 0) {
        if (m_pHostWnd && m_pHostWnd->KillTimer(kVcmAutoScrollTimer))
            OnAutoScrollStop();
        return TRUE;
    }
    delta = CSize(0, 0);
    CRect rc = GetPageRect();
    rc.NormalizeRect();
    if (!rc.PtInRect(ptMouse))
        return FALSE;
    // With a rectangle from 0 to 800, x = 20 scrolls by -20, x = 780 by 20 and x = 400 not at all.
    // The vertical test is independent, so a corner scrolls both ways; in a rectangle too narrow
    // for two zones the left one wins.
    if (ptMouse.x <= rc.left + kVcmAutoScrollEdge)
        delta.cx = -kVcmAutoScrollEdge;
    else if (ptMouse.x >= rc.right - kVcmAutoScrollEdge)
        delta.cx = kVcmAutoScrollEdge;
    if (ptMouse.y <= rc.top + kVcmAutoScrollEdge)
        delta.cy = -kVcmAutoScrollEdge;
    else if (ptMouse.y >= rc.bottom - kVcmAutoScrollEdge)
        delta.cy = kVcmAutoScrollEdge;
    if (delta.cx == 0 && delta.cy == 0)
        return FALSE;
    const CRect before = GetVisibleRect();
    delta.cy *= m_nYDirection;
    // Only this copy is converted to logical units, because the caller gets delta back in device
    // units.
    CSize logical = delta;
    DPtoLP(&logical);
    ScrollBy(logical.cx, logical.cy);
    // At the end of the scroll range the visible rectangle does not move, and FALSE reports that
    // the step had no effect.
    return GetVisibleRect() != before;
}

// ---------------------------------------------------------------------------------------
// In-place editing and run mode

void CFOViewCore::CommitInplaceEditOnMouseUp()
{
    CFODrawShape* pShape = m_pEditTextShape;
    FOInplaceEditor* pEditor = pShape ? pShape->GetInplaceEditor() : nullptr;
    // Commits only with a tool armed: both the track mode and the drawing type must be nonzero.
    // Otherwise the editor stays open.
    if (!pEditor || !m_nTrackMode || !m_nDrawShapeType || !m_pModel)
        return;
    CString strText;
    pEditor->GetEditText(strText);
    // Cells and list items take the text; only other shapes change their caption.
    if (auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape)) {
        pGrid->EndCellEdit(strText);
    } else if (FOIsKindOfClassName(pShape, "CFOListCtrlShape")) {
        pShape->SetValueText(strText);
    } else if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        CFOPTableCell* pCell = pTable->GetActiveCell();
        if (!pCell)
            return;
        // Unchanged text is not written back to the cell.
        if (strText != pCell->GetCellText())
            pCell->SetCellText(strText);
    } else {
        CString strCaption;
        pShape->GetCaption(strCaption);
        if (strText != strCaption) {
            // The caption is changed through the history and can be undone; equal text creates no
            // step. A refused action still belongs to this method and is deleted.
            auto* pAction = new CFOMultiShapePropAction(m_pModel);
            pAction->AddShapeString(pShape, strText, P_ID_CAPTION);
            if (!m_pModel->GetHistory().DoAction(pAction, 1))
                delete pAction;
            m_pModel->SetModifiedFlag(TRUE);
        }
    }
    {
        // The inner block limits the device context to these two calls, so it is gone before the
        // shape is released.
        FOCanvasClientDC dc(this, TRUE);
        pShape->UpdateEditFont(dc.Get());
        pShape->EndTextEdit(FALSE);
    }
    // Cleared before Release, so that the member does not point at a shape whose last reference
    // may just have been given up.
    m_pEditTextShape = nullptr;
    pShape->Release();
}

void CFOViewCore::OnMenuButtonCommand(CFODrawShape* pShape, const CString& strText)
{
    if (!dynamic_cast<CFOMenuButtonShape*>(pShape) || strText.IsEmpty())
        return;
    CStringArray parts;
    FOSplitString(strText, u"#", parts);
    if (parts.GetSize() < 1)
        return;
    // The number before the # is one higher than the kind RunMenuButtonItem expects: "3#report"
    // gives 3 - 1 = 2 with the text "report". A first part that is no number reads as 0 and gives
    // -1, which opens nothing; without a second part the text is empty and nothing opens either.
    const int nKind = static_cast<int>(std::atof(parts[0].ToUtf8().c_str())) - 1;
    RunMenuButtonItem(pShape, &nKind, parts.GetSize() > 1 ? parts[1] : CString());
}

void CFOViewCore::RunMenuButtonItem(CFODrawShape* pShape, const int* pnKind, const CString& strText)
{
    // Kinds 1 and 2 go straight to FOOpenUrl, while 3 and 4 go through the shape and so need one.
    // Any other kind is ignored.
    if (!pnKind || strText.IsEmpty())
        return;
    // Only links and documents open; a text that would run a program is refused.
    if (*pnKind == 1 || *pnKind == 2)
        FOOpenUrl(strText, 5);
    else if ((*pnKind == 3 || *pnKind == 4) && pShape)
        pShape->ExecuteHyperlink(strText);
}

BOOL CFOViewCore::IsDraggingKnobTrack(CFODrawShape* pShape)
{
    // A shape that is no track gives FALSE, as does a track whose linked shape does not point back
    // at it.
    auto* pTrack = dynamic_cast<CFOPMovePathShape*>(pShape);
    // The knob points at its track from the press that starts the drag to the release.
    return pTrack && pTrack->GetLinkedShape() && pTrack->GetLinkedShape()->GetMotionPath() == pTrack;
}

BOOL CFOViewCore::IsDraggingLevel(CFODrawShape* pShape)
{
    auto* pVessel = dynamic_cast<CFOPWaterHighShape*>(pShape);
    return pVessel && pVessel->IsDragging();
}

void CFOViewCore::OnShapeValueChanged(CFODrawShape* pShape, const double*)
{
    // Acts in run mode only; the same applies to RedrawAnimatedShape.
    if (!pShape || !m_pModel || m_pModel->IsDesignMode())
        return;
    auto* pPath = dynamic_cast<CFOPMovePathShape*>(pShape);
    CFODrawShape* pMoved = pPath ? pPath->GetLinkedShape() : nullptr;
    if (!pMoved) {
        pShape->Invalidate();
        return;
    }
    CRect rc;
    // One rectangle around both the track and the shape on it, so a single repaint covers the two.
    // A shape with no linked partner has already repainted itself above.
    rc.UnionRect(pShape->GetNormalRect(), pMoved->GetNormalRect());
    InvalidateShapeRect(rc);
}

void CFOViewCore::RedrawAnimatedShape(CFODrawShape* pShape)
{
    // A timer tick in design mode therefore still reaches the shape's OnTimer but causes no
    // repaint here.
    if (!pShape || !m_pModel || m_pModel->IsDesignMode())
        return;
    auto* pTrack = dynamic_cast<CFOPMovePathShape*>(pShape);
    if (!pTrack) {
        pShape->Invalidate();
        return;
    }
    // The shape moving along the track: where it was before its last step and where it is.
    if (CFODrawShape* pMover = pTrack->GetLinkedShape()) {
        // Only the area of the moving shape is repainted, not the whole track; a track without a
        // linked shape repaints nothing.
        RECT rc;
        FOUnionRect(rc, pMover->GetExtraRect(), pMover->GetNormalRect());
        InvalidateShapeRect(CRect(rc));
    }
}
