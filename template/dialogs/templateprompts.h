#pragma once
// The password dialogs of a template and the prompts of the template model that use them, and
// what a run without a person does instead: it asks nothing and writes to the log.
#include "controls/centereddialog.h"

// No screen to ask on and no script answering: nothing may wait for a click.
BOOL QvIsBatchRun();
// One line of the program's log.
void QvLogLine(const CString& strText);
// Fills the template model's password prompt and message box where nothing else has; the
// prompt shows the dialog of the question, or in a batch run logs that it cannot and refuses.
void InstallTemplatePrompts();

// The layout both password dialogs share: the typed password in edit 28276, which has the
// focus when the dialog opens.
class CTemplatePasswordDlg : public CCenteredDialog {
public:
    enum { IDC_PASSWORD_EDIT = 28276 };
    CTemplatePasswordDlg(UINT nIDTemplate, CWnd* pParent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString m_strPassword;
};

// The permit password, asked before protected operations.
class CPermitPasswordDlg : public CTemplatePasswordDlg {
public:
    enum { IDD = 28246 };
    explicit CPermitPasswordDlg(CWnd* pParent = nullptr);
};

// The open password, asked after the file was read.
class CDocumentPasswordDlg : public CTemplatePasswordDlg {
public:
    enum { IDD = 29320 };
    explicit CDocumentPasswordDlg(CWnd* pParent = nullptr);
};
