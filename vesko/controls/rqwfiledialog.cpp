// The library's file dialog.
#include "controls/rqwfiledialog.h"

CRQWVC6FileDialog::CRQWVC6FileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                     LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{}

CString CRQWVC6FileDialog::GetFilterName() const
{
    const auto& filters = GetFilters();
    const size_t n = m_ofn.nFilterIndex;
    // The index is 1-based and the vector 0-based, so index 2 reads filters[1]; the test for n >=
    // 1 keeps index 0 from wrapping around.
    return n >= 1 && n <= filters.size() ? filters[n - 1].strName : CString();
}
