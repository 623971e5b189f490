#pragma once
// Macros: ordered lists of child actions that run, undo and redo as one step.
#include "action/foaction.h"
#include "coll.h"
#include "cstring.h"

using CFOActionList = CTypedPtrList<CObList, CFOBaseAction*>;

// Owns its children and deletes them, first to last, when destroyed.
class CFOBaseActionMacro : public CFOBaseAction {
    DECLARE_DYNAMIC(CFOBaseActionMacro)
public:
    CFOBaseActionMacro() = default;
    ~CFOBaseActionMacro() override;

    int GetActionType() const override;
    // FALSE without a child. Otherwise every child runs, first to last; when one fails, the
    // children that had run are reversed, last first, and the answer is FALSE.
    BOOL Execute() override;
    // The union of the children's update rectangles that are not empty.
    CRect GetUpdateRect() const override;
    // The child list itself (callers may append; the macro owns what it holds).
    virtual CFOActionList* GetActionList() { return &m_actions; }

    const CFOActionList& GetChildren() const { return m_actions; }
    BOOL HasChildren() const { return !m_actions.IsEmpty(); }

protected:
    // Runs every child as Execute describes; the list is not required to be non-empty.
    BOOL ExecuteChildren();
    // Appends to this macro the undo actions of pSource's children, last child first (first
    // child first when bKeepOrder). FALSE (and nothing appended) when a child gives none.
    BOOL AppendUndoActionsOf(CFOBaseActionMacro& source, BOOL bKeepOrder);
    // Appends the children's redo actions, first child first; FALSE as above.
    BOOL AppendRedoActionsOf(CFOBaseActionMacro& source);
    // Deletes every child and empties the list.
    void DeleteChildren();

    CFOActionList m_actions;
};

// A macro on one page. Concrete macros derive from it and override MakeUndoAction and
// MakeRedoAction to copy their own fields (AppendUndoActionsOf, AppendRedoActionsOf).
class CFOActionMacro : public CFOBaseActionMacro {
    DECLARE_DYNAMIC(CFOActionMacro)
public:
    explicit CFOActionMacro(CFODataModel* pModel) : m_pModel(pModel) {}

    virtual void SetMacroModel(CFODataModel* pModel) { m_pModel = pModel; }
    virtual CFODataModel* GetMacroModel() const { return m_pModel; }

    // FALSE without a child; else keeps GetUpdateRect and runs the children.
    BOOL Execute() override;
    // The children's area as it was before the last run.
    const CRect& GetKeptUpdateRect() const { return m_rcUpdate; }

protected:
    CFODataModel* m_pModel;  // not owned
    CRect m_rcUpdate;
};

// The macro that the canvas opens around one command and fills with the command's actions.
class CFODirectActionMacro : public CFOActionMacro {
    DECLARE_DYNAMIC(CFODirectActionMacro)
public:
    explicit CFODirectActionMacro(CFODataModel* pModel);

    int GetActionType() const override;
    // FALSE without a child. With the order-batch flag the children run inside the page's
    // z-order batch. Keeps the children's update rectangle as the stored rectangle.
    BOOL Execute() override;
    // A new direct macro on the same page with the children's undo actions, last child first
    // (first child first with the keep-order flag); the flags, the update code and the stored
    // rectangle are copied, the name is not. Null when a child gives no undo action.
    CFOBaseAction* MakeUndoAction() override;
    // The same with the children's redo actions, first child first.
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override { strName = m_strName; }

    // Appends an action and takes it over; a null action or one already held is ignored.
    virtual void AddAction(CFOBaseAction* pAction);
    // The second add entry; the same as AddAction.
    virtual void AddActionEx(CFOBaseAction* pAction);
    // Appends every action of the list, in order; nulls and actions already held are skipped.
    virtual void AddActions(const CFOActionList& actions);
    // Deletes every child and empties the list.
    virtual void RemoveAllActions();

    // Replaces the name unless the text is empty.
    void SetActionName(const CString& strName);

    // When set, the canvas recomputes the page extent after the macro.
    void SetExtentFlag(int nFlag) { m_nExtent = nFlag; }
    int GetExtentFlag() const { return m_nExtent; }
    // When set, the canvas clears its selection before it refreshes after the macro.
    void SetDeselectFlag(int nFlag) { m_nDeselect = nFlag; }
    int GetDeselectFlag() const { return m_nDeselect; }
    // A code that the canvas passes to its own refresh handler.
    void SetUpdateCode(int nCode) { m_nUpdateCode = nCode; }
    int GetUpdateCode() const { return m_nUpdateCode; }
    // When set, Execute runs the children inside the page's z-order batch.
    void SetOrderBatch(BOOL bFlag) { m_bOrderBatch = bFlag; }
    BOOL IsOrderBatch() const { return m_bOrderBatch; }
    // When set, the undo macro keeps the children's order instead of reversing it.
    void SetKeepOrder(BOOL bFlag) { m_bKeepOrder = bFlag; }
    BOOL IsKeepOrder() const { return m_bKeepOrder; }
    // When set, the canvas repaints all of the canvas after the macro.
    void SetRedrawAll(int nFlag) { m_nRedrawAll = nFlag; }
    int GetRedrawAll() const { return m_nRedrawAll; }
    // The union rectangle of the children, saved by Execute.
    const CRect& GetStoredRect() const { return m_rcStored; }

private:
    // A new macro on the same page with this one's flags, update code and stored rectangle.
    CFODirectActionMacro* NewCopyOfFields() const;

    int m_nExtent = 0;
    int m_nDeselect = 1;
    int m_nUpdateCode = 0;
    BOOL m_bOrderBatch = FALSE;
    BOOL m_bKeepOrder = FALSE;
    int m_nRedrawAll = 0;
    CRect m_rcStored;
    CString m_strName;
};
