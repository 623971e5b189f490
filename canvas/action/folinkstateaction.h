#pragma once
// Switches a link's automatic layout on or off. The route itself is carried by the geometry
// action recorded beside it.
#include "action/foshapeaction.h"

class CFOPLinkAutoLayoutStateAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOPLinkAutoLayoutStateAction)
public:
    // Both states 0; the caller sets the new state.
    CFOPLinkAutoLayoutStateAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetActionType() const override;
    // A link keeps its former state as the old state and takes the new one; other shapes are
    // left alone. TRUE in both cases.
    BOOL Execute() override;
    // The old state, which is known once the action has run.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The rectangle stored when made.
    CRect GetUpdateRect() const override { return m_rcUpdate; }

    void SetNewState(int nState) { m_nNewState = nState; }
    int GetNewState() const { return m_nNewState; }
    int GetOldState() const { return m_nOldState; }

protected:
    int m_nNewState = 0;
    int m_nOldState = 0;
};
