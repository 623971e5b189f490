/*
 * Switches the automatic layout state of a link and records the former state for undo. The caller
 * sets the new state after construction, Execute swaps it in, and the undo and redo are fresh
 * actions whose new state is filled in directly.
 */
#include "action/folinkstateaction.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/foportlinks.h"

IMPLEMENT_DYNAMIC(CFOPLinkAutoLayoutStateAction, CFOShapeAction)

CFOPLinkAutoLayoutStateAction::CFOPLinkAutoLayoutStateAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapeAction(pModel, pShape)
{
    // The base version is named explicitly because this class's own GetUpdateRect only returns the
    // stored rectangle, which is being set here.
    SetUpdateRect(CFOShapeAction::GetUpdateRect());
}

int CFOPLinkAutoLayoutStateAction::GetActionType() const
{
    return FO_ACTION_LINK_AUTO_LAYOUT_STATE;
}

BOOL CFOPLinkAutoLayoutStateAction::Execute()
{
    if (FOLinkOps* pLink = FOAsLink(m_pShape)) {
        m_nOldState = pLink->GetAutoLayoutState();
        pLink->SetAutoLayoutState(m_nNewState);
    }
    return TRUE;
}

// After a change from 0 to 1 the undo carries 0 and the redo 1. For a shape that is not a link the
// old state stays 0, and running the undo does nothing either.
CFOBaseAction* CFOPLinkAutoLayoutStateAction::MakeUndoAction()
{
    auto* pUndo = new CFOPLinkAutoLayoutStateAction(m_pModel, m_pShape);
    pUndo->m_nNewState = m_nOldState;
    return pUndo;
}

CFOBaseAction* CFOPLinkAutoLayoutStateAction::MakeRedoAction()
{
    auto* pRedo = new CFOPLinkAutoLayoutStateAction(m_pModel, m_pShape);
    pRedo->m_nNewState = m_nNewState;
    return pRedo;
}

void CFOPLinkAutoLayoutStateAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_LINK_AUTO_LAYOUT);
}
