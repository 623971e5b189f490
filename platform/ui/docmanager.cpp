// The document manager's template list and file prompt.
#include "docmanager.h"

#include "commdlg.h"
#include "docview.h"

// Null is ignored. The order of adding matters: RunPrompt lists the filters in it and lets the
// first template set the default.
void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

// Positions are 1-based indices so that null ends the walk.
POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    // With two templates the walk goes 1, 2, null. A position past the end, as after the list has
    // shrunk, ends the walk with null.
    const size_t n = reinterpret_cast<UINT_PTR>(pos);
    if (n == 0 || n > m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = n < m_templates.size() ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(n + 1)) : nullptr;
    return m_templates[n - 1];
}

void CDocManager::AppendFilterSuffix(CString& filter, int& nFilters, CFileDialog& dlg, CDocTemplate* pTemplate,
                                     CString* pstrDefaultExt)
{
    CString strFilterExt, strFilterName;
    // Both strings are needed; if either is missing, the filter text and the count stay as they
    // were.
    if (!pTemplate->GetDocString(strFilterExt, CDocTemplate::filterExt) || strFilterExt.IsEmpty() ||
        !pTemplate->GetDocString(strFilterName, CDocTemplate::filterName) || strFilterName.IsEmpty())
        return;
    if (pstrDefaultExt && pstrDefaultExt->IsEmpty()) {
        *pstrDefaultExt = strFilterExt.Left(1) == u"." ? strFilterExt.Mid(1) : strFilterExt;
        dlg.SetDefExt(pstrDefaultExt->GetString());
        // nFilters counts the filters before this one, so the first gets index 1. An extension
        // ".abc" gives the default "abc" and the filter part "|*.abc|".
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(nFilters + 1);  // counted from 1
    }
    // The dialog's filter text separates with '|' where the system's uses a zero character.
    filter += strFilterName;
    filter += u"|*";
    filter += strFilterExt;
    filter += u"|";
    ++nFilters;
}

// The dialog comes from the caller, ready made. fileName is written only on success, so after a
// cancel it still holds the proposed name.
BOOL CDocManager::RunPrompt(CFileDialog& dlg, CString& fileName, UINT nIDSTitle, DWORD lFlags,
                            CDocTemplate* pTemplate) const
{
    CString title;
    title.LoadString(nIDSTitle);
    dlg.m_ofn.strTitle = title;
    dlg.m_ofn.Flags |= lFlags;

    CString strFilter;
    CString strDefault;
    int nFilters = 0;
    if (pTemplate) {
        AppendFilterSuffix(strFilter, nFilters, dlg, pTemplate, &strDefault);
    } else {
        // Only the first template may set the default.
        BOOL bFirst = TRUE;
        for (CDocTemplate* t : m_templates) {
            AppendFilterSuffix(strFilter, nFilters, dlg, t, bFirst ? &strDefault : nullptr);
            bFirst = FALSE;
        }
    }
    // The "all files" entry goes last, which keeps the indices counted so far valid; the fixed
    // text stands in when the string resource is missing.
    CString allFilter;
    if (!allFilter.LoadString(kAllFilterStringId))
        allFilter = u"All Files (*.*)";
    strFilter += allFilter;
    strFilter += u"|*.*|";
    dlg.SetFilterText(strFilter.GetString());

    dlg.SetFileName(fileName.GetString());
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // A path of 259 characters still fits; 260 is refused just like a cancel.
    const CString chosen = dlg.GetPathName();
    // The buffer holds kMaxPathChars characters with the terminating zero.
    if (chosen.GetLength() >= kMaxPathChars)
        return FALSE;
    fileName = chosen;
    return TRUE;
}

// Opening and saving start from the same two flags, and RunPrompt adds lFlags to them.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    CFileDialog dlg(bOpenFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
    return RunPrompt(dlg, fileName, nIDSTitle, lFlags, pTemplate);
}
