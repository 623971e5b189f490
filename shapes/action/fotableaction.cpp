/*
 * Undoes and redoes table edits by swapping whole content records instead of reversing single
 * steps. The constructor captures the state before the edit, the caller supplies the state after
 * it, and Execute applies the latter. MakeReplay builds both the undo and the redo action, which
 * differ only in the record they are given.
 */
#include "action/fotableaction.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "geom/folinerect.h"
#include "table/fotableshape.h"

IMPLEMENT_DYNAMIC(CFOPTableKeyDataAction, CFOShapeAction)

CFOPTableKeyDataAction::CFOPTableKeyDataAction(CFODataModel* pModel, CFOPTableShape* pTable)
    : CFOShapeAction(pModel, pTable)
{
    // Stored now, because GetUpdateRect returns the stored rectangle and the table may change size
    // after this.
    SetUpdateRect(CFOShapeAction::GetUpdateRect());
    if (pTable)
        m_pBefore.reset(pTable->CaptureKeyData());
}

CFOPTableKeyDataAction::~CFOPTableKeyDataAction() = default;

int CFOPTableKeyDataAction::GetActionType() const
{
    return FO_ACTION_TABLE_KEY_DATA;
}

CFOPTableShape* CFOPTableKeyDataAction::GetTable() const
{
    return dynamic_cast<CFOPTableShape*>(m_pShape);
}

void CFOPTableKeyDataAction::SetKeyData(FOPTableKeyData* pData)
{
    m_pKeyData.reset(pData);
}

BOOL CFOPTableKeyDataAction::Execute()
{
    if (GetTable() && m_pKeyData)
        GetTable()->ApplyKeyData(m_pKeyData.get());
    return TRUE;
}

CFOPTableKeyDataAction* CFOPTableKeyDataAction::MakeReplay(const FOPTableKeyData* pData)
{
    auto* p = new CFOPTableKeyDataAction(m_pModel, GetTable());
    // Each replay owns its own clone, so it stays usable after this action is deleted. A null
    // record gives a replay whose Execute changes nothing.
    p->m_pKeyData.reset(pData ? pData->Clone() : nullptr);
    p->m_nFlag = m_nFlag;
    RECT rc = m_rcUpdate;
    if (GetTable()) {
        CRect rcTable = GetTable()->GetNormalRect();
        rcTable.bottom += 22;
        FOUnionRect(rc, m_rcUpdate, rcTable);
    }
    p->m_rcUpdate = rc;
    return p;
}

CFOBaseAction* CFOPTableKeyDataAction::MakeUndoAction()
{
    return MakeReplay(m_pBefore.get());
}

CFOBaseAction* CFOPTableKeyDataAction::MakeRedoAction()
{
    return MakeReplay(m_pKeyData.get());
}

void CFOPTableKeyDataAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_GEOMETRY);
}
