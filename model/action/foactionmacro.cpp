/*
 * Runs a list of child actions as one step that either succeeds as a whole or is rolled back. The
 * Execute methods refuse an empty list, and the two derived macros also keep the update rectangle
 * before handing over to ExecuteChildren. The direct macro can wrap the run in the page's
 * order-list services. Its undo and redo macros are new objects filled with inverses or copies of
 * the children, so they share no child with the macro they came from. A macro owns its children
 * and deletes them.
 */
#include "action/foactionmacro.h"

#include "action/foactionhooks.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"

#include <memory>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(CFOBaseActionMacro, CFOBaseAction)
IMPLEMENT_DYNAMIC(CFOActionMacro, CFOBaseActionMacro)
IMPLEMENT_DYNAMIC(CFODirectActionMacro, CFOActionMacro)

namespace {

// Reverses children that have run, newest first. Best effort: a child that gives no undo
// action, or whose undo action fails, is passed over.
void RollBack(const std::vector<CFOBaseAction*>& done)
{
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::unique_ptr<CFOBaseAction> pUndo((*it)->MakeUndoAction());
        if (pUndo && pUndo->IsEnabled())
            pUndo->Execute();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOBaseActionMacro

CFOBaseActionMacro::~CFOBaseActionMacro()
{
    DeleteChildren();
}

int CFOBaseActionMacro::GetActionType() const
{
    return FO_ACTION_MACRO;
}

BOOL CFOBaseActionMacro::Execute()
{
    // An empty macro counts as failed, so ActionHistory::DoAction does not record it and it stays
    // with the caller.
    if (m_actions.IsEmpty())
        return FALSE;
    return ExecuteChildren();
}

// Runs the children from head to tail and remembers those that succeeded. If A and B run and C
// fails, B is reversed, then A; C is not, since a failing action leaves the page as it found it.
BOOL CFOBaseActionMacro::ExecuteChildren()
{
    std::vector<CFOBaseAction*> done;
    try {
        for (POSITION pos = m_actions.GetHeadPosition(); pos != nullptr;) {
            CFOBaseAction* pAction = m_actions.GetNext(pos);
            if (pAction == nullptr)
                continue;
            if (!pAction->Execute()) {
                RollBack(done);
                return FALSE;
            }
            done.push_back(pAction);
        }
    } catch (...) {
        // The exception goes on after the rollback, so that ActionHistory::Step can put its action
        // back on the ring.
        RollBack(done);
        throw;
    }
    return TRUE;
}

// Joins the children's non-empty rectangles: (0,0,10,10) and (20,5,30,15) give (0,0,30,15). The
// result is empty when no child has one.
CRect CFOBaseActionMacro::GetUpdateRect() const
{
    CRect rcUnion;
    for (POSITION pos = m_actions.GetHeadPosition(); pos != nullptr;) {
        const CFOBaseAction* pAction = m_actions.GetNext(pos);
        if (pAction == nullptr)
            continue;
        const CRect rc = pAction->GetUpdateRect();
        if (rc.IsRectEmpty())
            continue;
        if (rcUnion.IsRectEmpty())
            rcUnion = rc;
        else
            rcUnion.UnionRect(&rcUnion, &rc);
    }
    return rcUnion;
}

// Appends inverses of the source's children, newest first unless bKeepOrder is set: A, B, C become
// C', B', A', or A', B', C' with the flag. The new actions are held in a local vector until all
// exist, so one missing inverse leaves this macro's list unchanged and frees those already made.
BOOL CFOBaseActionMacro::AppendUndoActionsOf(CFOBaseActionMacro& source, BOOL bKeepOrder)
{
    std::vector<std::unique_ptr<CFOBaseAction>> made;
    CFOActionList& children = source.m_actions;
    for (POSITION pos = bKeepOrder ? children.GetHeadPosition() : children.GetTailPosition(); pos != nullptr;) {
        CFOBaseAction* pAction = bKeepOrder ? children.GetNext(pos) : children.GetPrev(pos);
        if (pAction == nullptr)
            continue;
        std::unique_ptr<CFOBaseAction> pUndo(pAction->MakeUndoAction());
        if (!pUndo)
            return FALSE;
        made.push_back(std::move(pUndo));
    }
    for (auto& p : made)
        m_actions.AddTail(p.release());
    return TRUE;
}

// Works like AppendUndoActionsOf, but always from head to tail, because a redo repeats the
// original order.
BOOL CFOBaseActionMacro::AppendRedoActionsOf(CFOBaseActionMacro& source)
{
    std::vector<std::unique_ptr<CFOBaseAction>> made;
    for (POSITION pos = source.m_actions.GetHeadPosition(); pos != nullptr;) {
        CFOBaseAction* pAction = source.m_actions.GetNext(pos);
        if (pAction == nullptr)
            continue;
        std::unique_ptr<CFOBaseAction> pRedo(pAction->MakeRedoAction());
        if (!pRedo)
            return FALSE;
        made.push_back(std::move(pRedo));
    }
    for (auto& p : made)
        m_actions.AddTail(p.release());
    return TRUE;
}

void CFOBaseActionMacro::DeleteChildren()
{
    while (!m_actions.IsEmpty())
        delete m_actions.RemoveHead();
}

// ---------------------------------------------------------------------------------------------
// CFOActionMacro

BOOL CFOActionMacro::Execute()
{
    if (m_actions.IsEmpty())
        return FALSE;
    // Taken before the children run, while their rectangles still describe the page before the
    // change. An empty union keeps the rectangle of an earlier run.
    const CRect rc = GetUpdateRect();
    if (!rc.IsRectEmpty())
        m_rcUpdate = rc;
    return ExecuteChildren();
}

// ---------------------------------------------------------------------------------------------
// CFODirectActionMacro

CFODirectActionMacro::CFODirectActionMacro(CFODataModel* pModel)
    : CFOActionMacro(pModel), m_strName(FOActionString(IDS_FOACTION_MACRO_COMMAND))
{
}

int CFODirectActionMacro::GetActionType() const
{
    return FO_ACTION_DIRECT_MACRO;
}

BOOL CFODirectActionMacro::Execute()
{
    if (m_actions.IsEmpty())
        return FALSE;

    // The services are looked up once, so the object that fills the working list is also the one
    // that turns it back. Without the batch flag, a model or installed services, the children
    // simply run.
    FOActionPageServices* pPage = m_bOrderBatch && m_pModel != nullptr ? FOGetActionPageServices() : nullptr;
    if (pPage != nullptr)
        pPage->ClearOrderList(m_pModel);

    const CRect rc = GetUpdateRect();
    if (!rc.IsRectEmpty())
        m_rcStored = rc;

    BOOL bResult;
    try {
        bResult = ExecuteChildren();
    } catch (...) {
        // ExecuteChildren has already rolled back by now, so the shape list is rebuilt from the
        // restored order.
        if (pPage != nullptr)
            pPage->RebuildFromOrderList(m_pModel);
        throw;
    }
    // Also after a failure: the working list holds the shapes until it is turned back.
    if (pPage != nullptr)
        pPage->RebuildFromOrderList(m_pModel);
    return bResult;
}

// Copies the settings but no children; the callers fill the list. The stored rectangle goes along,
// so a copy whose children report none still has this one.
CFODirectActionMacro* CFODirectActionMacro::NewCopyOfFields() const
{
    auto* pCopy = new CFODirectActionMacro(m_pModel);
    pCopy->m_nExtent = m_nExtent;
    pCopy->m_nDeselect = m_nDeselect;
    pCopy->m_nRedrawAll = m_nRedrawAll;
    pCopy->m_bOrderBatch = m_bOrderBatch;
    pCopy->m_bKeepOrder = m_bKeepOrder;
    pCopy->m_nUpdateCode = m_nUpdateCode;
    pCopy->m_rcStored = m_rcStored;
    return pCopy;
}

CFOBaseAction* CFODirectActionMacro::MakeUndoAction()
{
    // The unique_ptr frees the half-built macro when a child gives no inverse.
    std::unique_ptr<CFODirectActionMacro> pUndo(NewCopyOfFields());
    if (!pUndo->AppendUndoActionsOf(*this, m_bKeepOrder))
        return nullptr;
    return pUndo.release();
}

CFOBaseAction* CFODirectActionMacro::MakeRedoAction()
{
    std::unique_ptr<CFODirectActionMacro> pRedo(NewCopyOfFields());
    if (!pRedo->AppendRedoActionsOf(*this))
        return nullptr;
    return pRedo.release();
}

// An accepted action belongs to the macro from here on. A null or an action already in the list is
// ignored without any sign to the caller.
void CFODirectActionMacro::AddAction(CFOBaseAction* pAction)
{
    if (pAction == nullptr || m_actions.Find(pAction) != nullptr)
        return;
    m_actions.AddTail(pAction);
}

void CFODirectActionMacro::AddActionEx(CFOBaseAction* pAction)
{
    AddAction(pAction);
}

// Takes over the actions of the given list, which itself stays unchanged, so its pointers must not
// be deleted through it afterwards. The set spares a walk through the whole list for each action,
// which AddAction makes.
void CFODirectActionMacro::AddActions(const CFOActionList& actions)
{
    // An action held twice would run twice and be deleted twice: repeats and nulls are skipped.
    std::unordered_set<const CFOBaseAction*> held;
    for (POSITION pos = m_actions.GetHeadPosition(); pos != nullptr;)
        held.insert(m_actions.GetNext(pos));
    for (POSITION pos = actions.GetHeadPosition(); pos != nullptr;) {
        CFOBaseAction* pAction = actions.GetNext(pos);
        // insert answers false in second for a pointer already seen, so repeats inside the given
        // list are caught too: with A held, the list A, B, null, B adds only B.
        if (pAction != nullptr && held.insert(pAction).second)
            m_actions.AddTail(pAction);
    }
}

void CFODirectActionMacro::RemoveAllActions()
{
    DeleteChildren();
}

void CFODirectActionMacro::SetActionName(const CString& strName)
{
    // An empty name keeps the current one, at first the text loaded by the constructor.
    if (!strName.IsEmpty())
        m_strName = strName;
}
