#pragma once
// Common dialogs: files over QFileDialog with the filter syntax "name|pattern;pattern|...||",
// the beep.
#include "cstring.h"
#include "uitypes.h"

#include <vector>

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;  // 1-based
    CString strInitialDir;
    CString strTitle;
};

class CFileDialog {
public:
    // One filter: its name and patterns ("*.bmp").
    struct Filter {
        CString strName;
        std::vector<CString> patterns;
    };

    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with the chosen path, IDCANCEL. Answered by a CUiScript when one is installed; on
    // the offscreen platform without a script it is cancelled (nobody could answer it).
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_strPath; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    const std::vector<Filter>& GetFilters() const { return m_filters; }
    // The filters and the proposed file, as the constructor takes them, set again before DoModal.
    void SetFilterText(LPCTSTR lpszFilter) { m_filters = lpszFilter ? ParseFilter(lpszFilter) : std::vector<Filter>(); }
    void SetFileName(LPCTSTR lpszFileName) { m_strPath = lpszFileName ? CString(lpszFileName) : CString(); }
    // The extension (without '.') added to a chosen name that has none; empty adds nothing.
    void SetDefExt(LPCTSTR lpszDefExt) { m_strDefExt = lpszDefExt ? CString(lpszDefExt) : CString(); }
    const CString& GetDefExt() const { return m_strDefExt; }

    // "Image|*.bmp;*.png|All|*.*||": a filter per name and pattern list, up to "||" or the end.
    static std::vector<Filter> ParseFilter(const CString& strFilter);
    // The name a filter shows: its name, then its patterns in brackets unless the name already
    // ends with them ("Template Files (*.kbt)").
    static CString ShownFilterName(const Filter& filter);
    // Takes a chosen path as the dialog does: the default extension is added to a name without
    // one; a missing file (OFN_FILEMUSTEXIST) is refused with a message, an existing one asks
    // before it is replaced (OFN_OVERWRITEPROMPT). FALSE: the dialog asks again.
    BOOL Accept(const CString& strPath);

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

    // While the dialog shows: the user chose another type (m_ofn.nFilterIndex is the new one).
    virtual void OnTypeChange() {}
    // The name typed in the showing dialog, and a new one for it (nothing when none shows).
    CString GetTypedFileName() const;
    void SetTypedFileName(const CString& strName);

private:
    class QFileDialog* m_pShown = nullptr;
    CString m_strDefExt;
    CString m_strPath;
    std::vector<Filter> m_filters;
};

// A short sound of the system (MB_ICONERROR, MB_OK, ...); the count serves tests.
BOOL MessageBeep(UINT uType);
int AfxGetBeepCount();
