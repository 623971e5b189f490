#pragma once
// How the editing actions and the undo history reach the page they edit and the application.
// The action classes know the page only by name (CFODataModel*); whatever they need of it goes
// through the small interfaces below.
//
// How the page plugs in:
//  - The page implements FOActionHistoryHost and holds an ActionHistory member; its
//    constructor hands itself over with ActionHistory::SetHost(this), and its destructor calls
//    ClearActionHistory first, while everything the actions refer to still exists.
//  - FOActionHistoryHost::UpdateAllObservers is the page's own: code 0 and the parameter to
//    every attached canvas (OnModelNotify). The history passes the action that has just run,
//    undone or redone (for an undo, the inverse), as a CObject* in the LPARAM; the canvas
//    refreshes by the action's GetActionType. The parameter is valid only during the call.
//  - OnHistoryChanged is the page's history-changed hook; ReportAction is the page's report,
//    whose default shows the action's name in the main frame's status bar and then notifies
//    the canvases (neither happens while there is no main frame).
//  - The page core installs one FOActionPageServices for the process
//    (FOSetActionPageServices) whose operations call the page's ClearOrderList and
//    RebuildFromOrderList; a direct macro with its order-batch flag uses them.
//
// The main frame installs its status bar with FOSetMainFrameStatus while it exists.
#include "afxtypes.h"

class CFODataModel;
class CFOBaseAction;
class CString;

class FOActionHistoryHost {
public:
    virtual ~FOActionHistoryHost() = default;

    // Called whenever the rings have changed. Empty.
    virtual void OnHistoryChanged() {}
    // The page's report of an action that has just run.
    virtual void ReportAction(CFOBaseAction* pAction);
    // Code 0 with the parameter to every canvas attached to the page.
    virtual void UpdateAllObservers(LPARAM lParam) = 0;
};

// The page operations that actions of this folder call.
class FOActionPageServices {
public:
    virtual ~FOActionPageServices() = default;

    // Copies the page's shape list into its z-order working list, numbering the shapes.
    virtual void ClearOrderList(CFODataModel* pModel) = 0;
    // Rebuilds the shape list from the z-order working list and empties that list.
    virtual void RebuildFromOrderList(CFODataModel* pModel) = 0;
};

// Installs the page services (null removes them); answers the previous ones.
FOActionPageServices* FOSetActionPageServices(FOActionPageServices* pServices);
FOActionPageServices* FOGetActionPageServices();

// The main frame's status bar.
class FOMainFrameStatus {
public:
    virtual ~FOMainFrameStatus() = default;
    virtual void SetMessageText(const CString& strText) = 0;
};

// Installs the main frame (null: the application has no main window); answers the previous one.
FOMainFrameStatus* FOSetMainFrameStatus(FOMainFrameStatus* pFrame);
FOMainFrameStatus* FOGetMainFrameStatus();

// An action as the parameter of UpdateAllObservers, and back.
LPARAM FOActionToParam(CFOBaseAction* pAction);
CFOBaseAction* FOActionFromParam(LPARAM lParam);
