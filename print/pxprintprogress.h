#pragma once
// Use: new CPrintProgressDlg(pView, CPrintStatusWnd::GetCurrent()) (or PXCreatePrintProgress
// as the print view's hook), SetRange(first, last), SetPage(page, last) per printed page,
// delete at the job's end. Its Cancel stops the job between pages.
//
// The printing progress window: the document, printer and port, "Page %d of %d" and a bar.
// In batch mode there is no window: the same texts go to the log.
#include "controls/centereddialog.h"
#include "controls/textprogressctrl.h"
#include "pxprintdocument.h"

class CPrintStatusWnd;

constexpr UINT IDD_PRINT_PROGRESS = 3419;
constexpr UINT IDC_PP_DOCUMENT = 201;
constexpr UINT IDC_PP_PRINTER = 202;
constexpr UINT IDC_PP_PORT = 203;
constexpr UINT IDC_PP_PAGE = 204;
constexpr UINT IDC_PP_BAR = 3746;

class CPrintProgressDlg : public CCenteredDialog, public FOPrintProgress {
public:
    // Creates the modeless window at once (none in batch mode). Cancel goes to pStatus, the
    // job's status window (null: Cancel only closes nothing and is logged).
    CPrintProgressDlg(CWnd* pParentView, CPrintStatusWnd* pStatus, BOOL bBatch = FALSE);
    ~CPrintProgressDlg() override;

    // Texts 201 to 203.
    void SetJobTexts(const CString& strDocument, const CString& strPrinter, const CString& strPort);
    void SetRange(int nFirst, int nLast) override;
    void SetPage(int nPage, int nLast) override;
    CString GetPageText() const { return m_strPage; }
    BOOL IsBatch() const { return m_bBatch; }
    CTextProgressCtrl& GetBar() { return m_bar; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    // Where batch mode's lines go (null: the program's log through qInfo).
    static void SetLogHook(void (*pfn)(const CString& strLine));

private:
    void Log(const CString& strLine) const;

    CPrintStatusWnd* m_pStatus;
    BOOL m_bBatch;
    CString m_strDocument, m_strPrinter, m_strPort, m_strPage;
    int m_nFirst = 1;
    int m_nLast = 1;
    CTextProgressCtrl m_bar;
};

// The print view's hook: the window for a job, in batch mode when nobody watches.
FOPrintProgress* PXCreatePrintProgress(CWnd* pParent, const CString& strDocument, const CString& strPrinter,
                                       const CString& strPort);
// Installs this library's print dialog and progress window as the print view's windows, and
// registers the dialogs' icons.
void PXInstallPrintWindows();
