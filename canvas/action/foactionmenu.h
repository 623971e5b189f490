#pragma once
// The state of a canvas's Undo and Redo menu items. The items are enabled only while the page is
// in design mode and the history has a step to take; the text is "&Undo" or "&Redo", a blank,
// the step's name and the shortcut ("\tCtrl+Z", "\tCtrl+Y"), or the bare item with its
// shortcut when there is no step.
#include "afxtypes.h"

class ActionHistory;
class CString;

// Answers whether the item is enabled and fills its text.
BOOL FOGetUndoMenuItem(const ActionHistory& history, BOOL bDesignMode, CString& strText);
BOOL FOGetRedoMenuItem(const ActionHistory& history, BOOL bDesignMode, CString& strText);
