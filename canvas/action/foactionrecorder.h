#pragma once
// How a canvas collects the actions of one command into one undo step. BeginMacroAction opens
// a direct macro on the page (or counts one more nesting level); while it is open the record
// operations add actions to it without running them; the outermost EndMacroAction hands it to
// the page's history, which runs and records it. Without an open macro each recorded action
// goes to the history at once. An action that the history refuses is deleted here.
#include "action/foactionmacro.h"

class ActionHistory;

class FOActionRecorder {
public:
    FOActionRecorder() = default;
    ~FOActionRecorder();
    FOActionRecorder(const FOActionRecorder&) = delete;
    FOActionRecorder& operator=(const FOActionRecorder&) = delete;

    // The page that new macros act on and the history that records them.
    void SetPage(CFODataModel* pModel, ActionHistory* pHistory);

    // Opens the macro, or nests one level deeper in the open one. At the outermost level the
    // name (from the string id, or the text; an empty one keeps "Macro Command"), the update
    // code and the extent, deselect and order-batch flags are set.
    void BeginMacroAction(UINT nNameID, int nUpdateCode, int nExtent, int nDeselect, BOOL bOrderBatch);
    void BeginMacroAction(const CString& strName, int nUpdateCode, int nExtent, int nDeselect, BOOL bOrderBatch);
    // Closes one level. The outermost hands a macro with children to the history (deleting it
    // when refused) and deletes an empty one. Nonzero only when the macro was run and recorded.
    int EndMacroAction();

    // A null action is ignored. With an open macro the action joins it (TRUE); otherwise it is
    // run and recorded, and deleted when that fails (FALSE).
    BOOL RecordAction(CFOBaseAction* pAction);
    BOOL RecordActionEx(CFOBaseAction* pAction);
    // Every action of the list, in order, as above (into the macro with AddActions). The
    // actions leave the list. TRUE when all of them were taken.
    BOOL RecordActions(CFOActionList& actions);

    // The open macro (null when none), so that a command can set its further flags.
    CFODirectActionMacro* GetOpenMacro() const { return m_pMacro; }
    int GetMacroDepth() const { return m_nDepth; }

private:
    void Open();
    BOOL Submit(CFOBaseAction* pAction);

    CFODataModel* m_pModel = nullptr;
    ActionHistory* m_pHistory = nullptr;
    CFODirectActionMacro* m_pMacro = nullptr;
    int m_nDepth = 0;
};
