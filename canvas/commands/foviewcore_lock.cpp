// The snap and glue toggles of the page, Lock and Unlock of the selection as one undoable
// step, and the flashing that draws attention to shapes.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "kit/fokitutil.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <chrono>
#include <thread>
#include <vector>

// The process-wide switch without which the snap and glue commands stay disabled.
BOOL g_bGlueEnabled = FALSE;

void FOSetGlueEnabled(BOOL bEnabled) { g_bGlueEnabled = bEnabled; }
BOOL FOIsGlueEnabled() { return g_bGlueEnabled; }

namespace {

// The command ids that OnLockCommand and OnUpdateLockCommand recognise. An id added here needs a
// case in both, and in LckSwitchOf if it stands for a snap switch.
constexpr UINT kLckSnapToGrid = 41141, kLckGlueHandles = 41176, kLckHelpLines = 41225, kLckIntersect = 41228,
               kLckVertices = 41226, kLckLock = 41123, kLckUnlock = 41124;

void LckToggleSwitch(CFODataModel* pModel, int nSwitch)
{
    if (pModel)
        pModel->SetSnapSwitch(nSwitch, !pModel->GetSnapSwitch(nSwitch));
}

// Maps a command to its switch in the model; -1 means that the command has none, which
// OnUpdateGlueOption shows as unchecked.
int LckSwitchOf(UINT nID)
{
    switch (nID) {
    case kLckGlueHandles: return CFODataModel::kSnapBoundRect;
    case kLckHelpLines: return CFODataModel::kSnapHelpLines;
    case kLckIntersect: return CFODataModel::kSnapOutlineCrossing;
    case kLckVertices: return CFODataModel::kSnapVertex;
    default: return -1;
    }
}

// Lock or unlock as one step; a single shape already in that state records nothing.
void LckSetLock(CFOViewCore& core, BOOL bLock)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel || core.GetSelectionCount() == 0)
        return;
    auto* pAction = new CFOMultiShapePropAction(pModel);
    if (core.GetSelectionCount() == 1) {
        CFODrawShape* pShape = core.GetFirstSelected();
        // Both sides are negated to compare truth, as a BOOL may hold any nonzero value. Locking a
        // locked shape ends here, before an action that changes nothing can reach the history.
        if (!pShape->IsLocked() == !bLock) {
            delete pAction;
            return;
        }
        pAction->AddShapeBool(pShape, bLock, P_ID_LOCK);
    } else {
        pAction->AddListBool(&core.m_listSelected, bLock, P_ID_LOCK);
    }
    // The model is marked modified only after the history accepted the action; a refused one is
    // deleted and leaves no trace.
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return;
    }
    // The selected shapes changed: their statistics are read anew.
    core.m_listSelected.InvalidateStats();
    pModel->SetModifiedFlag(TRUE);
}

// Read from the shapes themselves: the list's cached statistics do not follow property changes.
struct LckLook {
    // The properties that flashing changes. They are saved before the first flash and written back
    // after each one.
    COLORREF crLine, crBack, crPattern;
    int nWidth;
};

LckLook LckRead(CFODrawShape* pShape)
{
    // Starting values for the reads below: black line, white background, black pattern, width 1.
    LckLook look{0, RGB(255, 255, 255), 0, 1};
    pShape->GetPropColor(look.crLine, P_ID_LINE_COLOR);
    pShape->GetPropColor(look.crBack, P_ID_BK_COLOR);
    pShape->GetPropColor(look.crPattern, P_ID_PATTERNCOLOR);
    pShape->GetPropInt(look.nWidth, P_ID_LINE_WIDTH);
    return look;
}

// Direct property changes: nothing enters the history.
void LckWrite(CFODrawShape* pShape, const LckLook& look)
{
    pShape->SetPropColor(P_ID_LINE_COLOR, look.crLine);
    pShape->SetPropInt(P_ID_LINE_WIDTH, look.nWidth);
    pShape->SetPropColor(P_ID_BK_COLOR, look.crBack);
    pShape->SetPropColor(P_ID_PATTERNCOLOR, look.crPattern);
}

// The change painted, then 100 milliseconds (window messages processed meanwhile, or not).
void LckPause(CFOViewCore& core, BOOL bProcessMessages)
{
    // Invalidated areas are normally painted when the window gets round to its messages.
    // UpdateWindow paints them at once; without it the sleeping variant would hide each change
    // until after the pause.
    if (CWnd* pWnd = core.GetCanvasWnd(); pWnd && pWnd->GetSafeHwnd())
        pWnd->UpdateWindow();
    if (bProcessMessages)
        FODelay(100);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

// The grid setting lies in the form properties and not among the model's snap switches, so it is
// toggled there and the model is told which property changed.
void CFOViewCore::OnSnapToGrid()
{
    if (!m_pModel)
        return;
    if (CFOFormProperties* pForm = m_pModel->GetFormProperties()) {
        pForm->m_bSnapToGrid = !pForm->m_bSnapToGrid;
        const int nId = 2013;
        m_pModel->OnFormPropertyChanged(&nId, pForm);
    }
}

void CFOViewCore::OnUpdateSnapToGrid(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    pCmdUI->SetCheck(pForm && pForm->m_bSnapToGrid ? 1 : 0);
    // Three conditions must hold: a model, design mode and the process-wide switch. The check mark
    // does not depend on the last two, so a disabled command still shows its state.
    pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && g_bGlueEnabled);
}

void CFOViewCore::OnGlueToHandles() { LckToggleSwitch(m_pModel, CFODataModel::kSnapBoundRect); }
void CFOViewCore::OnSnapToHelpLines() { LckToggleSwitch(m_pModel, CFODataModel::kSnapHelpLines); }
void CFOViewCore::OnGlueToIntersections() { LckToggleSwitch(m_pModel, CFODataModel::kSnapOutlineCrossing); }
void CFOViewCore::OnGlueToVertices() { LckToggleSwitch(m_pModel, CFODataModel::kSnapVertex); }

void CFOViewCore::OnUpdateGlueOption(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const int nSwitch = LckSwitchOf(pCmdUI->m_nID);
    pCmdUI->SetCheck(m_pModel && nSwitch >= 0 && m_pModel->GetSnapSwitch(nSwitch) ? 1 : 0);
    pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && g_bGlueEnabled);
}

void CFOViewCore::OnLock() { LckSetLock(*this, TRUE); }

void CFOViewCore::OnUnlock() { LckSetLock(*this, FALSE); }

// Lock and Unlock: enabled on a design-mode selection, checked when the selection is
// (Lock) or is not (Unlock) all locked.
static void LckUpdate(CFOViewCore& core, CCmdUI* pCmdUI, BOOL bLockCommand)
{
    if (!pCmdUI)
        return;
    const BOOL bEnable = core.m_pModel && core.m_pModel->IsDesignMode() && !core.m_listSelected.IsEmpty();
    pCmdUI->Enable(bEnable);
    // A disabled command also loses its check mark, so that without a selection neither Lock nor
    // Unlock appears checked.
    if (!bEnable) {
        pCmdUI->SetCheck(0);
        return;
    }
    // A single shape is asked directly, several through the list. If two of three shapes are
    // locked the result is FALSE: Lock is unchecked and Unlock checked.
    const BOOL bLocked = core.GetSelectionCount() == 1 ? core.GetFirstSelected()->IsLocked()
                                                       : core.m_listSelected.AreAllLocked();
    pCmdUI->SetCheck((bLocked != FALSE) == (bLockCommand != FALSE) ? 1 : 0);
}

void CFOViewCore::OnUpdateLock(CCmdUI* pCmdUI) { LckUpdate(*this, pCmdUI, TRUE); }

void CFOViewCore::OnUpdateUnlock(CCmdUI* pCmdUI) { LckUpdate(*this, pCmdUI, FALSE); }

// TRUE means that the id belongs to this group, not that something changed: Lock with nothing
// selected also returns TRUE. FALSE tells the caller that the command is not handled here.
BOOL CFOViewCore::OnLockCommand(UINT nID)
{
    switch (nID) {
    case kLckSnapToGrid: OnSnapToGrid(); return TRUE;
    case kLckGlueHandles: OnGlueToHandles(); return TRUE;
    case kLckHelpLines: OnSnapToHelpLines(); return TRUE;
    case kLckIntersect: OnGlueToIntersections(); return TRUE;
    case kLckVertices: OnGlueToVertices(); return TRUE;
    case kLckLock: OnLock(); return TRUE;
    case kLckUnlock: OnUnlock(); return TRUE;
    default: return FALSE;
    }
}

// Uses the same ids as OnLockCommand. The four glue commands share one handler, which finds its
// switch from the id in pCmdUI.
BOOL CFOViewCore::OnUpdateLockCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    switch (pCmdUI->m_nID) {
    case kLckSnapToGrid: OnUpdateSnapToGrid(pCmdUI); return TRUE;
    case kLckGlueHandles:
    case kLckHelpLines:
    case kLckIntersect:
    case kLckVertices: OnUpdateGlueOption(pCmdUI); return TRUE;
    case kLckLock: OnUpdateLock(pCmdUI); return TRUE;
    case kLckUnlock: OnUpdateUnlock(pCmdUI); return TRUE;
    default: return FALSE;
    }
}

void CFOViewCore::FlashShapesInverted(CFOCompList* pShapes, int nCount)
{
    if (!pShapes || pShapes->IsEmpty() || nCount < 1)
        return;
    // shapes and saved are filled in the same order, so one index finds a shape and its original
    // look.
    const std::vector<CFODrawShape*> shapes = FOShapesOf(pShapes);
    std::vector<LckLook> saved;
    for (CFODrawShape* pShape : shapes)
        saved.push_back(LckRead(pShape));
    for (int n = 0; n < nCount; ++n) {
        for (CFODrawShape* pShape : shapes) {
            LckLook look = LckRead(pShape);
            // The mask keeps the three colour bytes and clears the top byte that the inversion
            // sets. Red, 0x0000FF in a COLORREF, becomes 0xFFFF00, which is cyan; a line of width
            // 1 is drawn with 3.
            look = {~look.crLine & 0xFFFFFF, ~look.crBack & 0xFFFFFF, ~look.crPattern & 0xFFFFFF, look.nWidth + 2};
            LckWrite(pShape, look);
        }
        RefreshShapes(pShapes, CPoint());
        LckPause(*this, TRUE);
        // Restoring in every round matters beyond the blinking: the next round reads the look from
        // the shapes again, and without this the width would grow from 1 to 3 to 5.
        for (std::size_t i = 0; i < shapes.size(); ++i)
            LckWrite(shapes[i], saved[i]);
        RefreshShapes(pShapes, CPoint());
        LckPause(*this, TRUE);
    }
}

// Like FlashShapesInverted, but line, background and pattern all take crColor. The pauses only
// sleep and handle no messages, so the calling thread is held up throughout: at least one second
// for five rounds.
void CFOViewCore::FlashShapesColored(CFOCompList* pShapes, int nCount, COLORREF crColor)
{
    if (!pShapes || pShapes->IsEmpty() || nCount < 1)
        return;
    const std::vector<CFODrawShape*> shapes = FOShapesOf(pShapes);
    std::vector<LckLook> saved;
    for (CFODrawShape* pShape : shapes)
        saved.push_back(LckRead(pShape));
    for (int n = 0; n < nCount; ++n) {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            LckWrite(shapes[i], {crColor, crColor, crColor, saved[i].nWidth + 2});
        RefreshShapes(pShapes, CPoint());
        LckPause(*this, FALSE);
        for (std::size_t i = 0; i < shapes.size(); ++i)
            LckWrite(shapes[i], saved[i]);
        RefreshShapes(pShapes, CPoint());
        LckPause(*this, FALSE);
    }
}
