#pragma once
// The undo history of one page: an undo ring and a redo ring of actions, 20 steps deep.
//
// Every edit becomes undoable through DoAction, which runs the action and records it. Undo and
// redo move the recorded actions between the rings and run a transient inverse or copy of
// them; the history owns every action on its rings and deletes it when it is pushed out by a
// newer step, when a new recording empties the redo ring, or when the history is cleared.
//
// The page holds one as a member and hands it its FOActionHistoryHost (foactionhooks.h);
// without a host the history reports nothing.
#include "action/fonamedptrring.h"
#include "afxtypes.h"

class CFOBaseAction;
class FOActionHistoryHost;

class ActionHistory {
public:
    static constexpr int kDefaultDepth = 20;

    ActionHistory();
    virtual ~ActionHistory();
    ActionHistory(const ActionHistory&) = delete;
    ActionHistory& operator=(const ActionHistory&) = delete;

    // A new, empty history with the default depths (and no host).
    virtual ActionHistory* NewEmptyHistory() const;
    // Deletes every action of the undo ring, newest first, then of the redo ring.
    virtual void ClearActionHistory();
    virtual BOOL IsAvailable() const { return TRUE; }
    // Records an action that has already been performed: the oldest step falls out when the
    // ring is full, and the redo ring is emptied. The history owns the action from then on.
    virtual void PushUndo(CFOBaseAction* pAction);
    // Runs the action and, when it succeeds, records and reports it (TRUE). A null action or
    // one that fails gives FALSE and stays the caller's. The int is not read.
    virtual BOOL DoAction(CFOBaseAction* pAction, int nReserved = 1);
    // Undo (redo) n times, at most as often as the ring has entries; stops at a failure.
    virtual void UndoSteps(const int& n);
    virtual void RedoSteps(const int& n);
    // Undoes the newest step and answers its action (now on the redo ring, still owned here).
    // A disabled action is undone together with the step below it. Null when there is nothing
    // to undo, and when the step could not be reversed: its action then stays on the undo ring
    // and nothing is reported.
    virtual CFOBaseAction* UndoAction();
    // The mirror image of UndoAction for the newest undone step.
    virtual CFOBaseAction* RedoAction();
    virtual BOOL CanUndo() const;
    virtual BOOL CanRedo() const;
    // Depth of the rings; below 1 counts as 1. Steps that no longer fit are deleted, oldest
    // first.
    virtual void SetUndoLimit(int n);
    virtual void SetRedoLimit(int n);
    // Called whenever the rings have changed; forwards to the host.
    virtual void OnHistoryChanged();
    // Reports an action that has just run; forwards to the host.
    virtual void ReportAction(CFOBaseAction* pAction);
    virtual BOOL IsUndoEmpty() const;

    // The newest action of a ring, without taking it; null when the ring is empty.
    CFOBaseAction* PeekUndo() const;
    CFOBaseAction* PeekRedo() const;

    void SetHost(FOActionHistoryHost* pHost) { m_pHost = pHost; }
    FOActionHistoryHost* GetHost() const { return m_pHost; }

    // The rings themselves, for a page that keeps a band's history aside while the band is
    // edited (the two spare rings hold the page's own steps meanwhile). Moving pointers between
    // rings transfers them; an action must never stand in two rings. The history deletes what
    // its four rings hold when it is destroyed.
    FONamedPtrRing& GetUndoRing() { return m_undo; }
    FONamedPtrRing& GetRedoRing() { return m_redo; }
    FONamedPtrRing& GetSpareUndoRing() { return m_spareUndo; }
    FONamedPtrRing& GetSpareRedoRing() { return m_spareRedo; }

private:
    // Runs the inverse (bUndo) or the redo copy of an action and reports it; FALSE when none
    // could be made or it failed. A disabled inverse or copy is not run and counts as done.
    BOOL Replay(CFOBaseAction* pAction, BOOL bUndo);
    CFOBaseAction* Step(FONamedPtrRing& from, FONamedPtrRing& to, BOOL bUndo);
    static void PushOwned(FONamedPtrRing& ring, CFOBaseAction* pAction);
    static void DeleteAll(FONamedPtrRing& ring);

    FONamedPtrRing m_undo;
    FONamedPtrRing m_redo;
    FONamedPtrRing m_spareUndo;
    FONamedPtrRing m_spareRedo;
    FOActionHistoryHost* m_pHost = nullptr;
};
