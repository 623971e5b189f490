#pragma once
// Dialog 62, "Auto Print Options": the folder the template's automatic printing watches, the
// file patterns that trigger it, whether files already there are printed, and batches.
#include "dialog.h"

constexpr UINT IDD_AUTO_PRINT_OPTIONS = 62;
constexpr UINT IDC_AUTO_BROWSE = 1025;
constexpr UINT IDC_AUTO_EXCLUDE = 1031;
constexpr UINT IDC_AUTO_INCLUDE = 1040;
constexpr UINT IDC_AUTO_SPLIT = 1044;
constexpr UINT IDC_AUTO_SPLIT_SIZE = 1073;
constexpr UINT IDC_AUTO_FOLDER = 1076;
constexpr UINT IDC_AUTO_EXISTING = 1079;

class CAutoPrintOptionsDlg : public CDialog {
public:
    explicit CAutoPrintOptionsDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // An empty folder: string 92 and the folder field; a batch size below 1 becomes 1000.
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The folder chooser of the Browse button ("Select or Create a Folder"); the chosen folder,
    // or an empty text.
    using FolderChooser = CString (*)(CWnd* pParent, const CString& strStart);
    static void SetFolderChooser(FolderChooser pfn);

    CString m_strFolder;
    CString m_strInclude;
    CString m_strExclude;
    int m_bProcessExisting = 0;
    int m_bSplit = 0;
    int m_nSplitSize = 1000;

private:
    void UpdateSplitState();
};
