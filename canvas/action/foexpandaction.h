#pragma once
// The sub-graph's expand and collapse button as undoable steps: the sub-graph alone, or it and
// every sub-graph nested in it. Undo is the opposite step.
#include "action/foshapeaction.h"

#include <vector>

class FOSubGraphOps;

// What the four steps share: the sub-graph held by reference and the update rectangle (the
// sub-graph with the links at its ports) taken before the change.
class CFOPSubGraphAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOPSubGraphAction)
public:
    // The shape is a sub-graph.
    CFOPSubGraphAction(CFODataModel* pModel, CFODrawShape* pSubGraph) : CFOShapeAction(pModel, pSubGraph) {}

    // FALSE for a shape that is not a sub-graph.
    BOOL Execute() override;
    CRect GetUpdateRect() const override { return m_rcUpdate; }

protected:
    virtual void Apply(FOSubGraphOps& subGraph) = 0;
};

class CFOPHitExpandAction : public CFOPSubGraphAction {
    DECLARE_DYNAMIC(CFOPHitExpandAction)
public:
    using CFOPSubGraphAction::CFOPSubGraphAction;
    int GetActionType() const override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

protected:
    void Apply(FOSubGraphOps& subGraph) override;
};

class CFOPHitCollectAction : public CFOPSubGraphAction {
    DECLARE_DYNAMIC(CFOPHitCollectAction)
public:
    using CFOPSubGraphAction::CFOPSubGraphAction;
    int GetActionType() const override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

protected:
    void Apply(FOSubGraphOps& subGraph) override;
};

// The sub-graph and its nested ones. The step records the sub-graphs it changed, so that its
// undo changes back only those and each one returns to the state it had.
class CFOPHitAllAction : public CFOPSubGraphAction {
    DECLARE_DYNAMIC(CFOPHitAllAction)
public:
    CFOPHitAllAction(CFODataModel* pModel, CFODrawShape* pSubGraph, BOOL bExpand);
    ~CFOPHitAllAction() override;
    CFOPHitAllAction(const CFOPHitAllAction&) = delete;
    CFOPHitAllAction& operator=(const CFOPHitAllAction&) = delete;

    // The sub-graphs changed by the last run, in the order changed.
    const std::vector<CFODrawShape*>& GetChanged() const { return m_changed; }
    // From then on the step changes only these sub-graphs, in this order, one at a time.
    void SetListed(const std::vector<CFODrawShape*>& listed);

protected:
    void Apply(FOSubGraphOps& subGraph) override;
    // A new step of this direction (or the opposite one) over the changed sub-graphs.
    CFOPHitAllAction* MakeStep(BOOL bExpand, BOOL bReversed);

    BOOL m_bExpand;
    BOOL m_bListed = FALSE;
    std::vector<CFODrawShape*> m_listed;   // referenced
    std::vector<CFODrawShape*> m_changed;  // referenced
};

class CFOPHitExpandAllAction : public CFOPHitAllAction {
    DECLARE_DYNAMIC(CFOPHitExpandAllAction)
public:
    CFOPHitExpandAllAction(CFODataModel* pModel, CFODrawShape* pSubGraph) : CFOPHitAllAction(pModel, pSubGraph, TRUE) {}
    int GetActionType() const override;
    CFOBaseAction* MakeUndoAction() override { return MakeStep(FALSE, TRUE); }
    CFOBaseAction* MakeRedoAction() override { return MakeStep(TRUE, FALSE); }
    void GetActionName(CString& strName) const override;
};

class CFOPHitCollectAllAction : public CFOPHitAllAction {
    DECLARE_DYNAMIC(CFOPHitCollectAllAction)
public:
    CFOPHitCollectAllAction(CFODataModel* pModel, CFODrawShape* pSubGraph) : CFOPHitAllAction(pModel, pSubGraph, FALSE) {}
    int GetActionType() const override;
    CFOBaseAction* MakeUndoAction() override { return MakeStep(TRUE, TRUE); }
    CFOBaseAction* MakeRedoAction() override { return MakeStep(FALSE, FALSE); }
    void GetActionName(CString& strName) const override;
};
