#pragma once
// The check-sheet import dialog: the data file, the check sheet and the new database are chosen,
// the import runs on a thread of its own with a progress bar, and the new tables are offered.
#include "checksheetimport.h"
#include "controls/textprogressctrl.h"
#include "rknormaldialog.h"

#include <atomic>
#include <thread>

class CComboBox;

class CCheckSheetImportDlg : public CRKNormalDialog {
public:
    enum { IDD = 10 };
    enum : UINT {
        IDC_CS_DATABASE = 1001,
        IDC_CS_BROWSE_DATABASE = 1002,
        IDC_CS_DATAFILE = 1003,
        IDC_CS_BROWSE_DATAFILE = 1004,
        IDC_CS_BROWSE_SHEET = 1006,
        IDC_CS_BEGIN = 1007,
        IDC_CS_PROGRESS = 1008,
        IDC_CS_STOP = 1009,
        IDC_CS_TABLES = 1010,
        IDC_CS_NOTABLE = 1014,
        IDC_CS_SHEET = 1015,
        IDC_CS_OPEN = 1032,
    };

    explicit CCheckSheetImportDlg(CWnd* pParent = nullptr);
    ~CCheckSheetImportDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // While an import runs: the stop flag, then the end of the thread is awaited.
    void OnCancel() override;

    void OnBrowseDatabase();
    void OnBrowseDataFile();
    void OnBrowseCheckSheet();
    void OnBegin();
    void OnStop();
    void OnOpenTable();

    // A chosen data file: the check sheet beside it when none is set and one is there, and the
    // database named after it (a final ".xml" becomes ".mdb"; empty for another name).
    void TakeDataFile(const CString& strPath);
    BOOL IsImporting() const { return m_bImporting; }

    CString m_strDatabase;
    CString m_strDataFile;
    CString m_strCheckSheet;
    int m_nNoTable = 0;
    // The table chosen by Open.
    CString m_strTable;

    static constexpr const char16_t* kNoteText = u"Note: Click  \"Begin\" Button to import data.";
    static constexpr const char16_t* kNewNameText =
        u"1: Data file is empty.\r\n2: Data file is readable only.\r\nPlease create a new name.";

private:
    void RunImport();
    // Runs fn on the user-interface thread later (nothing when the dialog is gone by then).
    void PostToDialog(std::function<void(CCheckSheetImportDlg&)> fn);
    // The engine's question, answered by the person on the user-interface thread.
    int AskOnDialog(const CString& strQuestion);
    void ShowBox(const CString& strText);
    void SetBarText(const CString& strText);
    void EndImport();

    CTextProgressCtrl m_wndProgress;
    CheckSheetImport m_engine;
    std::thread m_thread;
    std::atomic<bool> m_bImporting{false};
    std::atomic<bool> m_bThreadRunning{false};

    DECLARE_MESSAGE_MAP()
};
