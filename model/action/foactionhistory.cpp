/*
 * Moves owned action pointers between an undo and a redo ring, and runs short-lived inverses or
 * copies made from them. DoAction executes an action and records it through PushUndo. UndoAction
 * and RedoAction both go through Step, which swaps the roles of the rings and calls Replay for
 * each action it moves. A pointer stands in one ring at a time, so a pop followed by a push hands
 * over ownership.
 */
#include "action/foactionhistory.h"

#include "action/foaction.h"
#include "action/foactionhooks.h"

#include <memory>

namespace {
CFOBaseAction* AsAction(void* p)
{
    return static_cast<CFOBaseAction*>(p);
}
}  // namespace

ActionHistory::ActionHistory()
    : m_undo(kDefaultDepth), m_redo(kDefaultDepth), m_spareUndo(kDefaultDepth), m_spareRedo(kDefaultDepth)
{
    SetUndoLimit(kDefaultDepth);
    SetRedoLimit(kDefaultDepth);
}

ActionHistory::~ActionHistory()
{
    // ClearActionHistory empties only the two active rings, so the spare ones are emptied
    // separately.
    ActionHistory::ClearActionHistory();
    DeleteAll(m_spareUndo);
    DeleteAll(m_spareRedo);
}

ActionHistory* ActionHistory::NewEmptyHistory() const
{
    return new ActionHistory;
}

void ActionHistory::DeleteAll(FONamedPtrRing& ring)
{
    while (CFOBaseAction* pAction = AsAction(ring.Pop()))
        delete pAction;
}

void ActionHistory::PushOwned(FONamedPtrRing& ring, CFOBaseAction* pAction)
{
    // A full ring overwrites its oldest entry, which the history owns.
    delete AsAction(ring.Push(pAction));
}

void ActionHistory::ClearActionHistory()
{
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

void ActionHistory::PushUndo(CFOBaseAction* pAction)
{
    if (pAction == nullptr)
        return;
    PushOwned(m_undo, pAction);
    // Undone steps were recorded for a page state that the new action has replaced, so they can no
    // longer be redone.
    DeleteAll(m_redo);
    OnHistoryChanged();
}

BOOL ActionHistory::DoAction(CFOBaseAction* pAction, int /*nReserved*/)
{
    if (pAction == nullptr || !pAction->Execute())
        return FALSE;
    PushUndo(pAction);
    ReportAction(pAction);
    return TRUE;
}

BOOL ActionHistory::Replay(CFOBaseAction* pAction, BOOL bUndo)
{
    // The recorded action is not run itself. The step made from it lives until this method
    // returns, which covers the report to the host.
    std::unique_ptr<CFOBaseAction> pStep(bUndo ? pAction->MakeUndoAction() : pAction->MakeRedoAction());
    if (!pStep)
        return FALSE;
    if (!pStep->IsEnabled())
        return TRUE;
    if (!pStep->Execute())
        return FALSE;
    ReportAction(pStep.get());
    OnHistoryChanged();
    return TRUE;
}

// Moves actions until an enabled one has been replayed. With A enabled and a newer B disabled, one
// undo replays B, goes on to A, stops there and answers A.
CFOBaseAction* ActionHistory::Step(FONamedPtrRing& from, FONamedPtrRing& to, BOOL bUndo)
{
    CFOBaseAction* pResult = nullptr;
    while (CFOBaseAction* pAction = AsAction(from.Pop())) {
        // The move comes before the replay, so host calls made inside Replay already see the
        // action on its new ring.
        PushOwned(to, pAction);
        BOOL bDone;
        try {
            bDone = Replay(pAction, bUndo);
        } catch (...) {
            // The pop above left a free slot in this ring, so putting the action back pushes
            // nothing out.
            from.Push(to.Pop());
            OnHistoryChanged();
            throw;
        }
        if (!bDone) {
            // The failed step left the page as it was: its action goes back where it was.
            from.Push(to.Pop());
            // Null is answered even if disabled steps were replayed before the failure; those stay
            // on the other ring.
            pResult = nullptr;
            break;
        }
        pResult = pAction;
        if (pAction->IsEnabled())
            break;
    }
    OnHistoryChanged();
    return pResult;
}

CFOBaseAction* ActionHistory::UndoAction()
{
    return Step(m_undo, m_redo, TRUE);
}

CFOBaseAction* ActionHistory::RedoAction()
{
    return Step(m_redo, m_undo, FALSE);
}

void ActionHistory::UndoSteps(const int& n)
{
    // One call can use up several entries, so the ring may run empty before nSteps is reached; the
    // null answer then ends the loop. A negative n does nothing.
    const int nSteps = n < m_undo.GetCount() ? n : m_undo.GetCount();
    for (int i = 0; i < nSteps; i++)
        if (UndoAction() == nullptr)
            break;
}

void ActionHistory::RedoSteps(const int& n)
{
    const int nSteps = n < m_redo.GetCount() ? n : m_redo.GetCount();
    for (int i = 0; i < nSteps; i++)
        if (RedoAction() == nullptr)
            break;
}

BOOL ActionHistory::CanUndo() const
{
    return PeekUndo() != nullptr;
}

BOOL ActionHistory::CanRedo() const
{
    return PeekRedo() != nullptr;
}

BOOL ActionHistory::IsUndoEmpty() const
{
    return !CanUndo();
}

CFOBaseAction* ActionHistory::PeekUndo() const
{
    return AsAction(m_undo.Peek());
}

CFOBaseAction* ActionHistory::PeekRedo() const
{
    return AsAction(m_redo.Peek());
}

void ActionHistory::SetUndoLimit(int n)
{
    // SetCapacity hands back the entries that no longer fit, and the history, as their owner,
    // deletes them.
    for (void* p : m_undo.SetCapacity(n))
        delete AsAction(p);
}

void ActionHistory::SetRedoLimit(int n)
{
    for (void* p : m_redo.SetCapacity(n))
        delete AsAction(p);
}

void ActionHistory::OnHistoryChanged()
{
    if (m_pHost != nullptr)
        m_pHost->OnHistoryChanged();
}

void ActionHistory::ReportAction(CFOBaseAction* pAction)
{
    if (m_pHost != nullptr)
        m_pHost->ReportAction(pAction);
}
