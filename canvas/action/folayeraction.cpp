/*
 * Runs layer edits as undoable steps against the data model. Execute applies a step and, apart
 * from the add, first captures the value it replaces; MakeUndoAction then builds a new action from
 * that captured value and MakeRedoAction one from the requested value. Execute therefore has to
 * run before MakeUndoAction is asked for. Add and remove are each other's inverse, while the other
 * actions undo themselves with an instance of their own class. Execute returns TRUE throughout,
 * even when there was no model, layer or shape to work on.
 */
#include "action/folayeraction.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

IMPLEMENT_DYNAMIC(CFOPAddLayerAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOPRemoveLayerAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOPChangeLayerAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOPMoveLayerAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOPRenameLayerAction, CFOAction)

// ---------------------------------------------------------------------------------------------
// CFOPAddLayerAction

CFOPAddLayerAction::CFOPAddLayerAction(CFODataModel* pModel, const CFOPLayer& layer, int nIndex)
    : CFOAction(pModel), m_layer(layer), m_nIndex(nIndex)
{
}

int CFOPAddLayerAction::GetActionType() const
{
    return FO_ACTION_ADD_LAYER;
}

// The page owns a new copy; the held one stays for a redo.
BOOL CFOPAddLayerAction::Execute()
{
    // Inserting m_layer itself would tie the page to memory that goes away with this action, hence
    // the clone.
    if (m_pModel)
        m_pModel->InsertLayer(m_layer.Clone(), m_nIndex);
    return TRUE;
}

// The undo looks the layer up by the id in m_layer, so it depends on the inserted clone carrying
// that same id.
CFOBaseAction* CFOPAddLayerAction::MakeUndoAction()
{
    return new CFOPRemoveLayerAction(m_pModel, m_layer);
}

// Passes on the requested index, not the place where the layer landed; kAtEnd thus means the end
// again on a redo.
CFOBaseAction* CFOPAddLayerAction::MakeRedoAction()
{
    return new CFOPAddLayerAction(m_pModel, m_layer, m_nIndex);
}

void CFOPAddLayerAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ADD_LAYER);
}

// ---------------------------------------------------------------------------------------------
// CFOPRemoveLayerAction

CFOPRemoveLayerAction::CFOPRemoveLayerAction(CFODataModel* pModel, const CFOPLayer& layer)
    : CFOAction(pModel), m_layer(layer)
{
}

int CFOPRemoveLayerAction::GetActionType() const
{
    return FO_ACTION_REMOVE_LAYER;
}

// The position has to be read before DeleteLayer, since afterwards the layer can no longer be
// located. With layers of ids 4, 7, 9 and a copy with id 7, the loop checks index 2, then 1, and
// stores 1; the undo then inserts at 1, between 4 and 9.
BOOL CFOPRemoveLayerAction::Execute()
{
    if (!m_pModel)
        return TRUE;
    // When no layer has the id, the search is skipped and m_nOldIndex keeps its kAtEnd default.
    if (CFOPLayer* pLayer = m_pModel->FindLayerById(m_layer.m_nLayerId)) {
        // The index of the layer the page deletes: the last one with the id.
        for (int i = m_pModel->GetLayerCount(); i-- > 0;) {
            const CFOPLayer* p = m_pModel->GetLayerAt(i);
            if (p && p->m_nLayerId == pLayer->m_nLayerId) {
                m_nOldIndex = i;
                break;
            }
        }
    }
    // The argument is the action's own copy, not a pointer from the page's list, so the page has
    // to match it by id.
    m_pModel->DeleteLayer(&m_layer);
    return TRUE;
}

CFOBaseAction* CFOPRemoveLayerAction::MakeUndoAction()
{
    return new CFOPAddLayerAction(m_pModel, m_layer, m_nOldIndex);
}

// The new action starts without a position and looks it up afresh when it runs.
CFOBaseAction* CFOPRemoveLayerAction::MakeRedoAction()
{
    return new CFOPRemoveLayerAction(m_pModel, m_layer);
}

void CFOPRemoveLayerAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_REMOVE_LAYER);
}

// ---------------------------------------------------------------------------------------------
// CFOPChangeLayerAction

CFOPChangeLayerAction::CFOPChangeLayerAction(CFODataModel* pModel, CFODrawShape* pShape, int nNewLayerId)
    : CFOShapeAction(pModel, pShape), m_nNewLayerId(nNewLayerId)
{
}

int CFOPChangeLayerAction::GetActionType() const
{
    return FO_ACTION_CHANGE_LAYER;
}

BOOL CFOPChangeLayerAction::Execute()
{
    if (m_pShape) {
        // Read before the overwrite: this is the only record of where the shape was. Without a
        // shape the old id stays 0.
        m_nOldLayerId = m_pShape->GetLayerId();
        m_pShape->SetLayerId(m_nNewLayerId);
    }
    return TRUE;
}

// For a shape taken from layer 3 to layer 5, the undo is the same action with 3 as its new id;
// when it runs, it records 5 as its own old id.
CFOBaseAction* CFOPChangeLayerAction::MakeUndoAction()
{
    return new CFOPChangeLayerAction(m_pModel, m_pShape, m_nOldLayerId);
}

CFOBaseAction* CFOPChangeLayerAction::MakeRedoAction()
{
    return new CFOPChangeLayerAction(m_pModel, m_pShape, m_nNewLayerId);
}

void CFOPChangeLayerAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_CHANGE_LAYER);
}

// ---------------------------------------------------------------------------------------------
// CFOPMoveLayerAction

CFOPMoveLayerAction::CFOPMoveLayerAction(CFODataModel* pModel, int nLayerId, int nNewIndex)
    : CFOAction(pModel), m_nLayerId(nLayerId), m_nNewIndex(nNewIndex)
{
}

int CFOPMoveLayerAction::GetActionType() const
{
    return FO_ACTION_MOVE_LAYER;
}

// Positions are 16-bit indices.
BOOL CFOPMoveLayerAction::Execute()
{
    // The layer is looked up on each run because a remove followed by its undo puts a different
    // object with the same id on the page, which would leave a stored pointer dangling.
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerById(m_nLayerId) : nullptr;
    if (!pLayer)
        return TRUE;
    // The mask leaves 0 to 65535 unchanged and turns -1 into 65535, the value of kAtEnd. The index
    // is taken before the move, which changes it.
    m_nOldIndex = m_pModel->GetLayerIndex(pLayer) & 0xffff;
    m_pModel->MoveLayerTo(pLayer, m_nNewIndex & 0xffff);
    return TRUE;
}

// A layer moved from index 1 to 4 gets an undo with target 1. Before Execute has run the target
// would be the default 0.
CFOBaseAction* CFOPMoveLayerAction::MakeUndoAction()
{
    return new CFOPMoveLayerAction(m_pModel, m_nLayerId, m_nOldIndex);
}

CFOBaseAction* CFOPMoveLayerAction::MakeRedoAction()
{
    return new CFOPMoveLayerAction(m_pModel, m_nLayerId, m_nNewIndex);
}

void CFOPMoveLayerAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_MOVE_LAYER);
}

// ---------------------------------------------------------------------------------------------
// CFOPRenameLayerAction

CFOPRenameLayerAction::CFOPRenameLayerAction(CFODataModel* pModel, int nLayerId, const CString& strNewName)
    : CFOAction(pModel), m_nLayerId(nLayerId), m_strNewName(strNewName)
{
}

int CFOPRenameLayerAction::GetActionType() const
{
    return FO_ACTION_RENAME_LAYER;
}

BOOL CFOPRenameLayerAction::Execute()
{
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerById(m_nLayerId) : nullptr;
    if (!pLayer)
        return TRUE;
    // Copies the text before SetLayerName replaces it; the action holds its own string and does
    // not depend on the layer staying alive.
    m_strOldName = pLayer->m_strName;
    m_pModel->SetLayerName(pLayer, m_strNewName);
    return TRUE;
}

// An action that found no layer has no old name: its undo leaves the page alone as well.
CFOBaseAction* CFOPRenameLayerAction::MakeUndoAction()
{
    return new CFOPRenameLayerAction(m_pModel, m_nLayerId, m_strOldName);
}

CFOBaseAction* CFOPRenameLayerAction::MakeRedoAction()
{
    return new CFOPRenameLayerAction(m_pModel, m_nLayerId, m_strNewName);
}

void CFOPRenameLayerAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RENAME_LAYER);
}

// ---------------------------------------------------------------------------------------------
// CFOPLayerSettingsAction

IMPLEMENT_DYNAMIC(CFOPLayerSettingsAction, CFOAction)

CFOPLayerSettingsAction::CFOPLayerSettingsAction(CFODataModel* pModel, int nLayerId, BOOL bVisible, BOOL bLocked,
                                                 BOOL bPrintProtect)
    : CFOAction(pModel), m_nLayerId(nLayerId), m_bNew{bVisible, bLocked, bPrintProtect}
{
}

// Shares its type code, and its display name below, with CFOPChangeLayerAction, so the code alone
// does not tell which of the two classes an action is; a cast needs the run-time class.
int CFOPLayerSettingsAction::GetActionType() const
{
    return FO_ACTION_CHANGE_LAYER;
}

BOOL CFOPLayerSettingsAction::Execute()
{
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerById(m_nLayerId) : nullptr;
    if (!pLayer)
        return TRUE;
    m_bOld[0] = pLayer->m_bVisible;
    m_bOld[1] = pLayer->m_bLocked;
    // Slot 2 is the bPrintProtect argument, which the layer keeps in m_nSetting7. Both arrays use
    // the order visible, locked, print-protect, and the undo and redo calls rely on it.
    m_bOld[2] = pLayer->m_nSetting7;
    pLayer->m_bVisible = m_bNew[0];
    pLayer->m_bLocked = m_bNew[1];
    pLayer->m_nSetting7 = m_bNew[2];
    return TRUE;
}

// All three old flags go back together, including those this action left at the same value.
CFOBaseAction* CFOPLayerSettingsAction::MakeUndoAction()
{
    return new CFOPLayerSettingsAction(m_pModel, m_nLayerId, m_bOld[0], m_bOld[1], m_bOld[2]);
}

CFOBaseAction* CFOPLayerSettingsAction::MakeRedoAction()
{
    return new CFOPLayerSettingsAction(m_pModel, m_nLayerId, m_bNew[0], m_bNew[1], m_bNew[2]);
}

void CFOPLayerSettingsAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_CHANGE_LAYER);
}
