#pragma once
// Dialog 3451, "Workflow - Export": the message template of an MMS or SMS step, its code page,
// the folder that receives the message files and their name pattern ([name] tokens). Demo
// writes the messages of the template's first ten records.
#include "controls/rqwnormaldialog.h"

class CExtTabModelManager;

class CWorkflowExportDlg : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CWorkflowExportDlg)
public:
    enum { IDD = 3451 };
    static constexpr UINT kTemplateID = 3822, kCodePageID = 3904, kPreviewID = 3905, kFolderID = 3777,
                          kFileNameID = 3780;
    static constexpr UINT kBrowseTemplateID = 3721, kBrowseFolderID = 3722, kDataFieldsID = 3772,
                          kUserVariableID = 3701, kDemoID = 3723;
    // Records the Demo writes.
    static constexpr int kDemoRecords = 10;

    // The file pattern names the step's kind: "\mms\*.mms" or "\sms\*.sms".
    CWorkflowExportDlg(CExtTabModelManager* pTemplate, const CString& strFilePattern, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The values checked (the dialog stays open after a message), then closed.
    void OnOK() override;

    // The template's lines read in the selected code page, joined by CR LF.
    void ShowPreview();
    // Template, folder and file name checked in that order; the first problem is shown and
    // answers FALSE. A file name whose extension is not the template's gets the template's.
    BOOL ValidateValues();
    // After the check: one message file for each of records 0-9, then the folder is opened.
    // FALSE when a file was refused or could not be written (the message names it).
    BOOL WriteDemoFiles();

    // The message file of a record: the folder and the pattern with its tokens expanded, made
    // a plain file name. Empty when the name cannot stay inside the folder.
    static CString MakeMessageFilePath(CExtTabModelManager* pTemplate, int nRecord, const CString& strFolder,
                                       const CString& strPattern);
    // The extension (from the last '.' of the last path part on); empty without one.
    static CString GetNameExtension(const CString& strPath);

    const CString& GetFilePattern() const { return m_strFilePattern; }

    // The four values of the step: filled before DoModal, read after OK.
    CString m_strTemplateName;
    int m_nPageCode = 0;
    CString m_strOutputFolder;
    CString m_strOutputFileName;

private:
    void FillCodePages();
    void OnCodePageChanged();
    void OnBrowseTemplate();
    void OnBrowseFolder();
    void OnInsertName(int nListKind);
    void OnDemo();

    CExtTabModelManager* m_pTemplate;
    CString m_strFilePattern;
};
