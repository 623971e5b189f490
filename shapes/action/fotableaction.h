#pragma once
// Undo of any edit of a table shape: the table's content before the edit is kept when the action
// is made, the content after it when the caller has edited the table.
#include "action/foshapeaction.h"

#include <memory>

class CFOPTableShape;
class FOPTableKeyData;

// The pattern of every caller: make the action, edit the table directly, set the key data to
// apply from CFOPTableShape::CaptureKeyData, then hand the action to the page's history (which
// applies the state after the edit once more).
class CFOPTableKeyDataAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOPTableKeyDataAction)
public:
    // Keeps the table's present content as the state before.
    CFOPTableKeyDataAction(CFODataModel* pModel, CFOPTableShape* pTable);
    ~CFOPTableKeyDataAction() override;

    int GetActionType() const override;
    // The table takes the key data to apply, when there is one. TRUE in every case.
    BOOL Execute() override;
    // A copy that applies the state before (undo) or the state to apply (redo); its rectangle
    // also covers the table as it is now, 22 below its bottom included.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The rectangle stored: the table with the links at its ports when made, or the caller's.
    CRect GetUpdateRect() const override { return m_rcUpdate; }

    CFOPTableShape* GetTable() const;
    // Takes the record over; null clears it.
    void SetKeyData(FOPTableKeyData* pData);
    const FOPTableKeyData* GetKeyData() const { return m_pKeyData.get(); }
    const FOPTableKeyData* GetKeyDataBefore() const { return m_pBefore.get(); }
    // A mark of the caller's that the undo and redo copies keep; 0 when made.
    void SetFlag(int nFlag) { m_nFlag = nFlag; }
    int GetFlag() const { return m_nFlag; }

private:
    CFOPTableKeyDataAction* MakeReplay(const FOPTableKeyData* pData);

    std::unique_ptr<FOPTableKeyData> m_pKeyData;  // applied by Execute
    std::unique_ptr<FOPTableKeyData> m_pBefore;   // the content when made
    int m_nFlag = 0;
};
