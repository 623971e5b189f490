#pragma once
// Printing: the job's state, the print dialog's data, the job's status window and the preview.
#include "dc.h"
#include "dialog.h"
#include "docview.h"

#include <memory>
#include <string>
#include <vector>

class CPrinterDC;
class QImage;

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
    CDC* hDC = nullptr;  // the printer DC made by CreatePrinterDC (owned by the dialog)
};
constexpr DWORD PD_ALLPAGES = 0x0000;
constexpr DWORD PD_SELECTION = 0x0001;
constexpr DWORD PD_PAGENUMS = 0x0002;
constexpr DWORD PD_RETURNDC = 0x0100;
constexpr DWORD PD_RETURNDEFAULT = 0x0400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The print dialog's data. DoModal goes through a hook (the programs install the dialog);
// without one it accepts the current choices.
class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly = FALSE, DWORD dwFlags = PD_ALLPAGES, CWnd* pParentWnd = nullptr);
    virtual ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    virtual int DoModal();
    // The default CUPS destination; FALSE when there is none.
    BOOL GetDefaults();
    // A DC on the chosen queue (or the output file), kept in m_pd.hDC; null with the reason
    // in GetLastError when the queue is unknown or cannot be opened.
    CDC* CreatePrinterDC();
    CDC* GetPrinterDC() const { return m_pd.hDC; }
    // The DC CreatePrinterDC made last (null when none).
    CDC* GetOwnPrinterDC() const { return m_pDC.get(); }
    CString GetDeviceName() const { return m_strPrinter; }
    void SetDeviceName(const CString& strQueue) { m_strPrinter = strQueue; }
    int GetCopies() const { return m_pd.nCopies; }
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    const CString& GetLastError() const { return m_strError; }
    // The queues CUPS offers.
    static std::vector<CString> GetQueueNames();

    PRINTDLG m_pd;
    // Paper in tenths of a millimetre and the device resolution of the DC.
    int m_nPaperWidth = 2100;
    int m_nPaperHeight = 2970;
    int m_nDpi = 300;
    // When set, the job is written to this PDF file instead of a queue.
    CString m_strOutputFile;
    BOOL m_bPrintSetupOnly;

    static void SetDoModalHook(int (*pfn)(CPrintDialog& dlg));

private:
    CString m_strPrinter;
    CString m_strError;
    std::unique_ptr<CDC> m_pDC;
};

// The print dialog of ours (printer, copies, range, paper) over the dialog's data: IDOK
// stores the choices. Dialog id AFX_IDD_PRINT; its controls keep the ids below so that a
// program's own dialog can build on them.
constexpr UINT AFX_IDD_PRINT = 1538;
constexpr UINT AFX_IDD_PAGESETUP = 1546;
constexpr UINT AFX_IDC_PRINTER = 1139, AFX_IDC_COPIES = 1154, AFX_IDC_ALL = 1056, AFX_IDC_PAGES = 1058;
constexpr UINT AFX_IDC_FROM = 1152, AFX_IDC_TO = 1153, AFX_IDC_PAPER = 1137;
constexpr UINT AFX_IDC_MARGIN_LEFT = 1155, AFX_IDC_MARGIN_TOP = 1156, AFX_IDC_MARGIN_RIGHT = 1157,
               AFX_IDC_MARGIN_BOTTOM = 1158, AFX_IDC_PORTRAIT = 1088, AFX_IDC_LANDSCAPE = 1089,
               AFX_IDC_PRINTER_SETUP = 1026, AFX_IDC_PAPER_WIDTH = 1160, AFX_IDC_PAPER_HEIGHT = 1161;
int AfxRunPrintDialog(CPrintDialog& pd);

// The paper sizes the dialogs offer: name and size in tenths of a millimetre.
struct AFX_PAPER {
    const char16_t* pszName;
    int nWidth;
    int nHeight;
};
const std::vector<AFX_PAPER>& AfxGetPaperSizes();

// A paper a page setup offers: its name and upright size in tenths of a millimetre.
struct AFX_PAPER_CHOICE {
    CString strName;
    int nWidth = 0;
    int nHeight = 0;
};

struct PAGESETUPDLG {
    DWORD Flags = 0;
    POINT ptPaperSize{2100 * 10, 2970 * 10};  // hundredths of a millimetre
    RECT rtMinMargin{0, 0, 0, 0};
    RECT rtMargin{2000, 2000, 2000, 2000};
};
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;

// Paper, orientation and margins (hundredths of a millimetre); the dialog refuses margins that
// leave no room on the page. The size list holds the printer's papers (LoadPapers) and, last,
// "User defined" with its width and height in millimetres (upright, before the orientation);
// a paper of no listed size opens as user defined. "&Printer..." (hidden with PSD_DISABLEPRINTER) chooses the
// printer through the print set-up dialog. A program's dialog may use a template of its own
// (m_nIDTemplate) that holds the standard controls and more.
class CPageSetupDialog : public CDialog {
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS, CWnd* pParentWnd = nullptr);
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    BOOL IsLandscape() const { return m_bLandscape; }
    // The chosen printer; the default queue's name until one is chosen.
    CString GetDeviceName() const { return m_strPrinter; }
    void SetDeviceName(const CString& strPrinter) { m_strPrinter = strPrinter; }
    PAGESETUPDLG m_psd;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The sample page is drawn again (the dialog opened, or paper, orientation or printer
    // changed); nothing more here.
    virtual UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect);
    // The papers of the chosen printer; the common paper sizes here.
    virtual void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers);
    // The papers offered now, "User defined" not among them.
    const std::vector<AFX_PAPER_CHOICE>& GetPapers() const { return m_papers; }
    // The chosen paper's name; empty for a user-defined size.
    CString GetPaperName() const;

private:
    void RedrawSample();
    void FillPaperList();
    void SelectPaperOfSize(int nWidth, int nHeight);
    void EnableUserSize();
    CString m_strPrinter;
    std::vector<AFX_PAPER_CHOICE> m_papers;
    int m_nPaper = 0;
    double m_dUserWidth = 210, m_dUserHeight = 297;  // millimetres, upright
    BOOL m_bLandscape = FALSE;
    int m_nOrientation = 0;
    double m_dMargin[4] = {20, 20, 20, 20};  // millimetres: left, top, right, bottom
};

// The state of one print job or preview.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return m_nOffsetPage; }

    CPrintDialog* m_pPD;
    BOOL m_bDocObject = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nOffsetPage = 0;
    CString m_strPageDesc;
    // Set by OnPrint when its page cannot be drawn as it should: the job is aborted after that
    // page (nothing of it is printed) and the user is told this reason.
    CString m_strJobFailure;
    // Set by the print loop before OnEndPrinting: the job did not reach its end (a failure or a
    // cancel), and the pages the device took before it stopped.
    BOOL m_bJobFailed = FALSE;
    UINT m_nPagesSent = 0;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
};

// The status window of a running job: the page being printed and a Cancel button that stops
// the job after the page.
class CPrintStatusWnd : public CWnd {
public:
    CPrintStatusWnd() = default;
    BOOL Create(CWnd* pOwner, const CString& strDocName);
    void SetPage(UINT nPage);
    void Cancel() { m_bCancelled = TRUE; }
    BOOL IsCancelled() const { return m_bCancelled; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The status window of the job running now, or null.
    static CPrintStatusWnd* GetCurrent();
    CString GetPageText() const;

private:
    BOOL m_bCancelled = FALSE;
    class QLabel* m_pLabel = nullptr;
};

// What the frame remembers while it shows a preview.
struct CPrintPreviewState {
    CView* pViewActiveOld = nullptr;
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
};

// The preview: the print view's pages drawn through the same steps into image DCs.
class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Runs the print view's preparation for a preview; FALSE when it refuses.
    BOOL SetPrintView(CView* pPrintView);
    CView* GetPrintView() const { return m_pPrintView; }
    // One page as the job would print it (at the preview's resolution); null image for a
    // page outside the range.
    QImage RenderPage(UINT nPage);
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const;
    UINT GetPagesShown() const { return m_nPages; }
    int GetZoom() const { return m_nZoom; }
    CPrintInfo* GetPrintInfo() const { return m_pInfo.get(); }
    // Preview resolution in dots per inch (96 by default).
    int m_nPreviewDpi = 96;
    CPrintPreviewState* m_pPreviewState = nullptr;

    void OnDraw(CDC* pDC) override;
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);

private:
    void Layout();
    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pInfo;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    int m_nZoom = 0;  // 0 whole page, 1 and 2 closer
    DECLARE_MESSAGE_MAP()
};

// Called with each new job's print information before its preparation (the programs and tests
// choose the queue or output file there).
void AfxSetPrintJobConfigure(void (*pfn)(CPrintInfo& info));
// The print dialog's part of a print run for views and windows alike: the page range, the
// dialog (or the defaults when printing directly; none in preview) and the printer DC. A DC
// made before the dialog on another printer is made again. FALSE when the run ends.
BOOL AfxDoPreparePrinting(CPrintInfo* pInfo);
// Print jobs of the process that were asked for and did not reach their end (no printer, a
// job that could not start, a page that failed, a cancel), counted since the start.
int AfxGetFailedPrintJobCount();
// The CUPS job id of the process's last job that reached a queue (0 for none), and the reason
// its queue gave when it failed (empty when it did not).
int AfxGetLastPrintJobId();
CString AfxGetLastPrintJobError();
// While a print job's page loop is on the stack (a command or close reached through its event
// pass), cancels the job and posts the message to the window again, to be handled once the loop
// has unwound: TRUE then; FALSE when no job prints.
BOOL AfxDeferUntilPrintJobEnds(CWnd* pWnd, UINT message, WPARAM wParam = 0);

// A printer DC on a CUPS queue. The job is created once the first page is complete and takes
// each page as it ends: DSC PostScript for a PostScript queue (its PPD names no filter, or the
// queue takes PostScript but not PDF), else PDF. EndDoc finishes the document; AbortDoc
// cancels the job, and a job aborted on its first page never reaches the queue.
class CCupsJobDC : public CPrinterDC {
public:
    CCupsJobDC() = default;
    ~CCupsJobDC() override;
    BOOL CreateForQueue(const CString& strQueue, int nPaperWidth, int nPaperHeight, int nDpi, int nCopies);
    // The CUPS job id of the last document, 0 before one is sent; the reason of a failure.
    int GetJobId() const { return m_nJobId; }
    const CString& GetLastError() const { return m_strError; }

protected:
    BOOL OpenJob(const CString& strTitle, int nDuplex, BOOL bPostScript) override;
    BOOL WriteJob(const char* pData, std::size_t nSize) override;
    BOOL FinishJob() override;
    void CancelJob() override;

private:
    void CloseConnection();
    // Sends what WriteJob gathered; false, with the reason kept, when the server refuses it.
    bool SendPending();
    CString m_strQueue;
    int m_nCopies = 1;
    int m_nJobId = 0;
    void* m_pHttp = nullptr;  // the connection the document streams over
    // The document's bytes not sent yet: each request write goes out as a chunk of its own, so
    // the stream's small writes are sent together.
    std::string m_pending;
    CString m_strError;
};
