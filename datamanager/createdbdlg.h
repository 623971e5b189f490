#pragma once
// The Create or Open Database dialog behind the New command: open an existing source, or name a
// new database file in a folder (both remembered after a successful create request).
#include "rknormaldialog.h"

#include <vector>

class CCreateDatabaseDlg : public CRKNormalDialog {
public:
    enum { IDD = 9 };
    enum : UINT {
        IDC_DB_NAME = 1000,
        IDC_DB_FOLDER = 1001,
        IDC_DB_BROWSE = 1002,
        IDC_DB_CREATE = 1011,
        IDC_DB_OPEN = 1012,
    };
    // DoModal's results.
    enum { resultCreate = 0, resultOpen = 1, resultCancel = 2 };

    explicit CCreateDatabaseDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The name with ".mdb" added unless it already ends so (any case).
    static CString WithDatabaseExtension(const CString& strName);
    // The names of the ".mdb" files of the folder (any case), sorted; folders are skipped.
    static std::vector<CString> ListDatabaseFiles(const CString& strFolder);
    // The folder and the name joined by one separator.
    static CString JoinPath(const CString& strFolder, const CString& strName);

    // 0 open an existing source, 1 create a new database.
    int m_nChoice = 1;
    CString m_strFolder;
    CString m_strName;
    // The database file of a create request.
    CString m_strFullPath;

    // The radio buttons; Browse picks the save folder.
    void OnChoice();
    void OnBrowse();

protected:
    void EnableCreateControls();
    void FillNames();

    DECLARE_MESSAGE_MAP()
};
