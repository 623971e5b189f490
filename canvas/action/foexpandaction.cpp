/*
 * Expands or collapses a sub-graph, alone or with its nested ones, as undoable steps. Execute
 * checks the shape, notes the update rectangle and lets the subclass's Apply make the change. The
 * single steps undo themselves by creating the opposite class. The all-steps record which
 * sub-graphs they really changed, and MakeStep turns that record into the list for an undo or redo
 * step, so it is useful only after a run.
 */
#include "action/foexpandaction.h"

#include "action/foactiontypes.h"
#include "cstring.h"
#include "page/focomplist.h"
#include "shape/focompositeshape.h"
#include "shape/fopagehooks.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOPSubGraphAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOPHitExpandAction, CFOPSubGraphAction)
IMPLEMENT_DYNAMIC(CFOPHitCollectAction, CFOPSubGraphAction)
IMPLEMENT_DYNAMIC(CFOPHitAllAction, CFOPSubGraphAction)
IMPLEMENT_DYNAMIC(CFOPHitExpandAllAction, CFOPHitAllAction)
IMPLEMENT_DYNAMIC(CFOPHitCollectAllAction, CFOPHitAllAction)

namespace {

// Gives null for a null pointer as well as for a shape of another kind, so one test covers both.
FOSubGraphOps* AsSubGraph(CFODrawShape* pShape) { return dynamic_cast<FOSubGraphOps*>(pShape); }

// The sub-graph and every nested sub-graph reached through sub-graphs, in child order: each
// before its nested ones, or after them (the order in which collapsing all takes them).
void CollectSubGraphs(CFODrawShape* pShape, std::vector<CFODrawShape*>& out, BOOL bNestedFirst)
{
    // The walk stops at a shape that is not a sub-graph, so sub-graphs inside a plain composite
    // are not reached.
    if (!AsSubGraph(pShape))
        return;
    if (!bNestedFirst)
        out.push_back(pShape);
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (int i = 0, n = pComposite->GetChildCount(); i < n; ++i)
            CollectSubGraphs(pComposite->GetChildAt(i), out, bNestedFirst);
    // If A holds B and B holds C, this order gives C, B, A, while the other gives A, B, C.
    if (bNestedFirst)
        out.push_back(pShape);
}

void ReleaseAll(std::vector<CFODrawShape*>& shapes)
{
    for (CFODrawShape* p : shapes)
        p->Release();
    shapes.clear();
}

}  // namespace

BOOL CFOPSubGraphAction::Execute()
{
    FOSubGraphOps* pSubGraph = AsSubGraph(m_pShape);
    if (!pSubGraph)
        return FALSE;
    // Taken before Apply, while the sub-graph still has its old extent.
    SetUpdateRect(FOShapeUpdateRect(m_pModel, m_pShape, TRUE));
    Apply(*pSubGraph);
    return TRUE;
}

// ---- One sub-graph

int CFOPHitExpandAction::GetActionType() const { return FO_ACTION_HIT_EXPAND; }
void CFOPHitExpandAction::Apply(FOSubGraphOps& subGraph) { subGraph.ExpandForward(); }
CFOBaseAction* CFOPHitExpandAction::MakeUndoAction() { return new CFOPHitCollectAction(m_pModel, m_pShape); }
CFOBaseAction* CFOPHitExpandAction::MakeRedoAction() { return new CFOPHitExpandAction(m_pModel, m_pShape); }
void CFOPHitExpandAction::GetActionName(CString& strName) const { strName = u"Expand Shape"; }

int CFOPHitCollectAction::GetActionType() const { return FO_ACTION_HIT_COLLECT; }
void CFOPHitCollectAction::Apply(FOSubGraphOps& subGraph) { subGraph.CollapseForward(); }
CFOBaseAction* CFOPHitCollectAction::MakeUndoAction() { return new CFOPHitExpandAction(m_pModel, m_pShape); }
CFOBaseAction* CFOPHitCollectAction::MakeRedoAction() { return new CFOPHitCollectAction(m_pModel, m_pShape); }
void CFOPHitCollectAction::GetActionName(CString& strName) const { strName = u"Collect Shape"; }

// ---- The sub-graph and the nested ones

CFOPHitAllAction::CFOPHitAllAction(CFODataModel* pModel, CFODrawShape* pSubGraph, BOOL bExpand)
    : CFOPSubGraphAction(pModel, pSubGraph), m_bExpand(bExpand)
{
}

CFOPHitAllAction::~CFOPHitAllAction()
{
    ReleaseAll(m_listed);
    ReleaseAll(m_changed);
}

void CFOPHitAllAction::SetListed(const std::vector<CFODrawShape*>& listed)
{
    // References are added before the old list is released, so a shape in both lists cannot drop
    // to zero in between.
    for (CFODrawShape* p : listed)
        p->AddRef();
    ReleaseAll(m_listed);
    m_listed = listed;
    m_bListed = TRUE;
}

void CFOPHitAllAction::Apply(FOSubGraphOps& subGraph)
{
    // Each run starts a new record, so a repeated Execute does not carry over earlier changes.
    ReleaseAll(m_changed);
    std::vector<CFODrawShape*> candidates;
    if (m_bListed)
        candidates = m_listed;
    else
        CollectSubGraphs(m_pShape, candidates, !m_bExpand);
    for (CFODrawShape* p : candidates) {
        FOSubGraphOps* pOne = AsSubGraph(p);
        // Sub-graphs already in the wanted state are left out of the record, so undo will not
        // disturb them.
        if (!pOne || pOne->IsExpanded() == m_bExpand)
            continue;
        p->AddRef();
        m_changed.push_back(p);
        // A listed step changes each sub-graph here. An unlisted one only records in this loop and
        // changes everything in the single call below, so the states are read before that call
        // alters them.
        if (m_bListed)
            m_bExpand ? pOne->ExpandForward() : pOne->CollapseForward();
    }
    if (!m_bListed)
        m_bExpand ? subGraph.ExpandAll() : subGraph.CollapseAll();
}

CFOPHitAllAction* CFOPHitAllAction::MakeStep(BOOL bExpand, BOOL bReversed)
{
    // The cast gives both branches the common base type; the two sibling pointer types would not
    // convert to each other.
    CFOPHitAllAction* pStep = bExpand ? static_cast<CFOPHitAllAction*>(new CFOPHitExpandAllAction(m_pModel, m_pShape))
                                      : new CFOPHitCollectAllAction(m_pModel, m_pShape);
    std::vector<CFODrawShape*> listed = m_changed;
    // If expanding changed A and then B, undo collapses B before A; redo keeps the order A, B.
    if (bReversed)
        std::reverse(listed.begin(), listed.end());
    // The new step takes its own references. Even an empty list marks it as listed, so it then
    // changes nothing rather than searching the sub-graph again.
    pStep->SetListed(listed);
    return pStep;
}

int CFOPHitExpandAllAction::GetActionType() const { return FO_ACTION_HIT_EXPAND_ALL; }
void CFOPHitExpandAllAction::GetActionName(CString& strName) const { strName = u"Expand all Shapes"; }

int CFOPHitCollectAllAction::GetActionType() const { return FO_ACTION_HIT_COLLECT_ALL; }
void CFOPHitCollectAllAction::GetActionName(CString& strName) const { strName = u"Collect All Shapes"; }
