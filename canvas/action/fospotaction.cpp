#include "action/fospotaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "shape/fodrawshape.h"

IMPLEMENT_DYNAMIC(CFOAddSpotAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFORemoveSpotAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOSizeSpotAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOExChangeOrdNum, CFOAction)
IMPLEMENT_DYNAMIC(CFOSizeCenterSpotAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOTableCellTextChangeAction, CFOAction)

// ---------------------------------------------------------------------------------------------
// CFOAddSpotAction

int CFOAddSpotAction::GetActionType() const
{
    return FO_ACTION_ADD_SPOT;
}

BOOL CFOAddSpotAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pShape)
        m_pShape->InsertPoint(m_nIndex, m_point);
    return TRUE;
}

CFOBaseAction* CFOAddSpotAction::MakeUndoAction()
{
    auto* pUndo = new CFORemoveSpotAction(m_pModel, m_pShape);
    pUndo->SetIndex(m_nIndex);
    return pUndo;
}

CFOBaseAction* CFOAddSpotAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddSpotAction(m_pModel, m_pShape);
    pRedo->SetIndex(m_nIndex);
    pRedo->SetPoint(m_point);
    return pRedo;
}

void CFOAddSpotAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ADD_VECTOR);
}

// ---------------------------------------------------------------------------------------------
// CFORemoveSpotAction

int CFORemoveSpotAction::GetActionType() const
{
    return FO_ACTION_REMOVE_SPOT;
}

BOOL CFORemoveSpotAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    m_bRemoved = FALSE;
    if (m_pShape) {
        m_point = m_pShape->GetPoint(m_nIndex);
        m_bRemoved = m_pShape->RemovePoint(m_nIndex) != 0;
    }
    return TRUE;
}

CFOBaseAction* CFORemoveSpotAction::MakeUndoAction()
{
    // An index at the point count would append a point that was never there.
    auto* pUndo = new CFOAddSpotAction(m_pModel, m_pShape);
    pUndo->SetIndex(m_bRemoved ? m_nIndex : -1);
    pUndo->SetPoint(m_point);
    return pUndo;
}

CFOBaseAction* CFORemoveSpotAction::MakeRedoAction()
{
    auto* pRedo = new CFORemoveSpotAction(m_pModel, m_pShape);
    pRedo->SetIndex(m_nIndex);
    return pRedo;
}

void CFORemoveSpotAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_REMOVE_VECTOR);
}

// ---------------------------------------------------------------------------------------------
// CFOSizeSpotAction

int CFOSizeSpotAction::GetActionType() const
{
    return FO_ACTION_SIZE_SPOT;
}

CFOSizeSpotAction::CFOSizeSpotAction(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy)
    : CFOShapeAction(pModel, pShape), m_nIndex(nIndex), m_dx(dx), m_dy(dy)
{
}

CFOSizeSpotAction::~CFOSizeSpotAction() = default;

BOOL CFOSizeSpotAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    m_nLastIndex = m_nIndex;
    m_pBefore.reset(m_pShape ? m_pShape->CaptureGeometryState() : nullptr);
    if (!FOGetActionPageOps().MoveShapeVertex(m_pModel, m_pShape, m_nIndex, m_dx, m_dy))
        return FALSE;
    if (m_pRestore && m_pShape) {
        const std::unique_ptr<FOShapeGeometryState> pNow(m_pShape->CaptureGeometryState());
        if (!pNow->IsEqual(*m_pRestore)) {
            m_pShape->RestoreGeometryState(m_pRestore.get());
            m_pShape->UpdateBounds();
            m_pShape->UpdateParentBounds();
        }
    }
    return TRUE;
}

CFOBaseAction* CFOSizeSpotAction::MakeUndoAction()
{
    auto* pUndo = new CFOSizeSpotAction(m_pModel, m_pShape, m_nLastIndex, -m_dx, -m_dy);
    if (m_pBefore)
        pUndo->m_pRestore.reset(m_pBefore->Clone());
    return pUndo;
}

CFOBaseAction* CFOSizeSpotAction::MakeRedoAction()
{
    return new CFOSizeSpotAction(m_pModel, m_pShape, m_nIndex, m_dx, m_dy);
}

void CFOSizeSpotAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZING_HANDLE);
}
