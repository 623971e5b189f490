#pragma once
// Window classes registered by name over the standard controls: a window of such a class is
// made as the control it was registered over.
#include "cstring.h"
#include "uitypes.h"

class CWnd;

constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// A class of the name over a base: "edit", "listbox", "combobox" or empty (a plain window).
// FALSE for an empty name, an unknown base or a name registered already.
BOOL AfxRegisterControlClass(LPCTSTR lpszName, LPCTSTR lpszBaseClass, UINT nClassStyle);
BOOL AfxIsControlClassRegistered(LPCTSTR lpszName);
// The class style and base of a registered class; FALSE when the name is not registered.
BOOL AfxGetControlClassInfo(LPCTSTR lpszName, CString* pBaseClass, UINT* pClassStyle);
// A new window object of the registered class (the caller creates and owns it); null when the
// name is not registered.
CWnd* AfxNewControlOfClass(LPCTSTR lpszName);
