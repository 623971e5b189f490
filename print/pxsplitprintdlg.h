#pragma once
// Use: CSplitPrintDlg dlg(pTemplate); set m_strPartName; DoModal() == IDOK, then read the
// range, copies and name back (the rule, size and field went to the template on OK).
//
// "Split Print-Split the records and printing": the part name, the record range, the copies of
// each part and the split rule (by size or by a field's value).
#include "controls/centereddialog.h"

class CExtTabModelManager;

constexpr UINT IDD_SPLIT_PRINT = 141;
constexpr UINT IDC_SP_COPIES = 1004;
constexpr UINT IDC_SP_FIELD = 1062;
constexpr UINT IDC_SP_FROM = 1063;
constexpr UINT IDC_SP_TO = 1064;
constexpr UINT IDC_SP_INSERT_FIELD = 1068;
constexpr UINT IDC_SP_INSERT_VARIABLE = 1069;
constexpr UINT IDC_SP_SIZE = 1073;
constexpr UINT IDC_SP_NAME = 1104;
constexpr UINT IDC_SP_BY_SIZE = 1106;
constexpr UINT IDC_SP_BY_FIELD = 1107;

// The insert-variable dialog the program installs: mode 0 the data fields, 1 the user
// variables; TRUE with the chosen name. Without it the insert buttons do nothing.
using PXInsertNameFn = BOOL (*)(CWnd* pParent, CExtTabModelManager* pTemplate, int nMode, CString& strName);

class CSplitPrintDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CSplitPrintDlg)
public:
    explicit CSplitPrintDlg(CExtTabModelManager* pTemplate, CWnd* pParentWnd = nullptr);
    ~CSplitPrintDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The rule, size or field to the template (and its split flag); the range clamped to the
    // records there are.
    void OnOK() override;

    static void SetInsertNameHook(PXInsertNameFn pfn);

    CExtTabModelManager* m_pTemplate;
    CString m_strPartName;
    int m_nSize = 1000;
    int m_nCopies = 1;
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_nRule = 0;  // 0 by size, 1 by field
    CString m_strFieldName;

private:
    void EnableByRule();
    void InsertName(int nMode);
};
