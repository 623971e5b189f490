#pragma once
// The document manager: the document templates of the application and the file prompt of
// File Open and File Save As.
#include "cstring.h"
#include "uitypes.h"

#include <vector>

class CDocTemplate;
class CFileDialog;

class CDocManager {
public:
    CDocManager() = default;
    virtual ~CDocManager() = default;
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // The templates stay the application's (it deletes them).
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }

    // Asks for a file: TRUE when the user confirmed, with the chosen path in fileName (which
    // proposes the name when the prompt opens). nIDSTitle is the title's string id, lFlags are
    // added to the dialog's, pTemplate (or else every template) gives the filters.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // The room of the prompt's file buffer, the terminating zero included.
    static constexpr int kMaxPathChars = 260;
    // The framework's string id of the "all files" filter name.
    static constexpr UINT kAllFilterStringId = 61442;

protected:
    // Fills the dialog's title, flags, filters, default extension and filter index as the
    // prompt does, runs it and takes its path: TRUE exactly when it answered IDOK with a path
    // that fits the buffer.
    BOOL RunPrompt(CFileDialog& dlg, CString& fileName, UINT nIDSTitle, DWORD lFlags, CDocTemplate* pTemplate) const;
    // Appends the template's filter ("name|*.ext|") and counts it when it has a name and an
    // extension; with pstrDefaultExt still empty it also becomes the default extension and the
    // selected filter.
    static void AppendFilterSuffix(CString& filter, int& nFilters, CFileDialog& dlg, CDocTemplate* pTemplate,
                                   CString* pstrDefaultExt);

    std::vector<CDocTemplate*> m_templates;
};
