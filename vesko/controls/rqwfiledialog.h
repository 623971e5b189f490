#pragma once
// The controls library's file dialog: the window layer's file dialog with its record. Callers
// may set the initial folder, the filter, the proposed file and the filter index before DoModal,
// and on IDOK read GetPathName and the filter index.
#include "commdlg.h"

class CRQWVC6FileDialog : public CFileDialog {
public:
    // Flags as callers pass them: 6 (save, ask before replacing), 2, 4100 (open an existing
    // file); the filter is '|'-separated ("Template|*.kbt|All|*.*||").
    CRQWVC6FileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                      DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                      CWnd* pParentWnd = nullptr);

    void SetInitialFolder(const CString& strFolder) { m_ofn.strInitialDir = strFolder; }
    // 1-based, as the record keeps it.
    void SetFilterIndex(int nIndex) { m_ofn.nFilterIndex = static_cast<DWORD>(nIndex < 1 ? 1 : nIndex); }
    int GetFilterIndex() const { return static_cast<int>(m_ofn.nFilterIndex); }
    // The name of the filter in use, empty when the index is outside the list.
    CString GetFilterName() const;
};
