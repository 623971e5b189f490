#pragma once
// Helpers shared by the files of the variable-data dialogs.
#include "cstring.h"
#include "afxtypes.h"

class CWnd;

// The string-table text of the id, else the default.
CString VdText(UINT nID, const char16_t* pszDefault);
// The program's message box (its title) with the icon in nType, or the information icon.
int VdMessage(const CString& strText, UINT nType, UINT nID = 0);
void VdShow(CWnd* pDlg, UINT nID, BOOL bShow);
void VdEnable(CWnd* pDlg, UINT nID, BOOL bEnable);
