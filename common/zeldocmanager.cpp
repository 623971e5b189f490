#include "zeldocmanager.h"

#include "controls/rqwfiledialog.h"

#include <memory>

CRQWVC6FileDialog* CZelDocManager::CreateFileDialog(BOOL bOpenFileDialog)
{
    return new CRQWVC6FileDialog(bOpenFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                                 nullptr);
}

BOOL CZelDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                      CDocTemplate* pTemplate)
{
    const std::unique_ptr<CRQWVC6FileDialog> pDlg(CreateFileDialog(bOpenFileDialog));
    return pDlg && RunPrompt(*pDlg, fileName, nIDSTitle, lFlags, pTemplate);
}
