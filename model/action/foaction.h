#pragma once
// The action base classes. Every edit of a page is an action that performs itself on the page,
// builds the action that reverses it and a copy that performs it again, and names itself.
//
// Execute answers FALSE when it could not make the change; an action that fails leaves the page
// as it found it (the macros undo the children that had already run).
#include "geometry.h"
#include "object.h"

class CFODataModel;
class CString;

class CFOBaseAction : public CObject {
    DECLARE_DYNAMIC(CFOBaseAction)
public:
    CFOBaseAction() = default;
    ~CFOBaseAction() override = default;
    CFOBaseAction(const CFOBaseAction&) = delete;
    CFOBaseAction& operator=(const CFOBaseAction&) = delete;

    // The class's fixed type number (FOActionType), by which the canvas refreshes.
    virtual int GetActionType() const = 0;
    // Performs the action. The base does nothing and succeeds.
    virtual BOOL Execute();
    // A new action that reverses this one, or null when none can be made; the caller owns it.
    virtual CFOBaseAction* MakeUndoAction() = 0;
    // A new action that performs this one again, or null; the caller owns it.
    virtual CFOBaseAction* MakeRedoAction() = 0;
    // The display name, for the status bar and the Undo and Redo menu items.
    virtual void GetActionName(CString& strName) const = 0;
    // A disabled action is undone and redone together with the step next to it.
    virtual BOOL IsEnabled() const { return m_bEnabled; }
    // The rectangle of the page, in logical units, that the action touches. Empty here.
    virtual CRect GetUpdateRect() const { return CRect(); }

protected:
    BOOL m_bEnabled = TRUE;
};

// An action on one page.
class CFOAction : public CFOBaseAction {
    DECLARE_DYNAMIC(CFOAction)
public:
    explicit CFOAction(CFODataModel* pModel) : m_pModel(pModel) {}

    virtual void SetActionModel(CFODataModel* pModel) { m_pModel = pModel; }
    virtual CFODataModel* GetActionModel() const { return m_pModel; }

    // Keeps the rectangle as the update rectangle; an empty one leaves the old value.
    void SetUpdateRect(const CRect& rcUpdate);
    // The update rectangle kept by the last run (where the shapes stood before it).
    const CRect& GetKeptUpdateRect() const { return m_rcUpdate; }

protected:
    CFODataModel* m_pModel;  // not owned
    CRect m_rcUpdate;
};
