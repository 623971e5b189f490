/*
 * Builds the caption and enabled state of the Undo and Redo items by peeking at the history
 * without taking a step; both entry points go through one helper.
 */
#include "action/foactionmenu.h"

#include "action/foaction.h"
#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "cstring.h"

namespace {

BOOL MenuItem(const CFOBaseAction* pAction, BOOL bDesignMode, UINT nItemID, const char16_t* pszShortcut,
              CString& strText)
{
    strText = FOActionString(nItemID);
    if (pAction != nullptr) {
        CString strName;
        pAction->GetActionName(strName);
        strText += u' ';
        strText += strName;
    }
    strText += pszShortcut;
    // Outside design mode the text still names the pending step; only the enabled state is lost.
    return bDesignMode && pAction != nullptr;
}

}  // namespace

BOOL FOGetUndoMenuItem(const ActionHistory& history, BOOL bDesignMode, CString& strText)
{
    return MenuItem(history.PeekUndo(), bDesignMode, IDS_FOACTION_MENU_UNDO, u"\tCtrl+Z", strText);
}

BOOL FOGetRedoMenuItem(const ActionHistory& history, BOOL bDesignMode, CString& strText)
{
    return MenuItem(history.PeekRedo(), bDesignMode, IDS_FOACTION_MENU_REDO, u"\tCtrl+Y", strText);
}
