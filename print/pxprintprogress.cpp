// The printing progress window.
#include "pxprintprogress.h"
#include "afxjoints.h"
#include "pxexportfiledialog.h"

#include "print.h"
#include "pxprintdialog.h"
#include "winapp.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace {

// Shows the progress of a print job, either in a modeless window or, in batch mode, as lines in a
// log. The print view reaches it through the two hooks set at the end: the factory builds the
// object and gives it the job texts, then the view calls SetRange once and SetPage for the pages.
// SetRange has to come first, because SetPage measures its percentage and picks its log lines from
// the stored range. The batch flag is fixed at construction, and each step tests it before
// touching a control.
void (*g_pfnPpLog)(const CString&) = nullptr;
AFX_JOINT("SetLogHook", g_pfnPpLog == nullptr);

void PpRegisterTemplate()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Printing";
        t.rect = CRect(0, 0, 220, 104);
        t.dwStyle |= DS_MODALFRAME;
        // The texts with id 0xFFFF never change; those with an id of their own start empty and are
        // filled by SetJobTexts and SetPage.
        t.items = {
            {u"STATIC", 0xFFFF, u"Printing", 0, CRect(7, 7, 213, 16), SS_CENTER},
            {u"STATIC", IDC_PP_DOCUMENT, u"", 0, CRect(7, 18, 213, 27), SS_CENTER},
            {u"STATIC", 0xFFFF, u"on the", 0, CRect(7, 29, 213, 38), SS_CENTER},
            {u"STATIC", IDC_PP_PRINTER, u"", 0, CRect(7, 40, 150, 49), SS_RIGHT},
            {u"STATIC", IDC_PP_PORT, u"", 0, CRect(154, 40, 213, 49), SS_LEFT},
            {u"STATIC", IDC_PP_PAGE, u"", 0, CRect(7, 52, 213, 61), SS_CENTER},
            {u"msctls_progress32", IDC_PP_BAR, u"", 0, CRect(7, 64, 213, 76), 0},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(85, 83, 135, 97), WS_TABSTOP | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(IDD_PRINT_PROGRESS, std::move(t));
        return true;
    }();
    (void)bDone;
}

// Batch runs without a screen or a watching user print without a window.
bool PpNobodyWatches()
{
    return QGuiApplication::platformName() == u"offscreen";
}

}  // namespace

CPrintProgressDlg::CPrintProgressDlg(CWnd* pParentView, CPrintStatusWnd* pStatus, BOOL bBatch)
    : CCenteredDialog(IDD_PRINT_PROGRESS, pParentView), m_pStatus(pStatus), m_bBatch(bBatch)
{
    if (pParentView)
        SetCenterWnd(pParentView);
    // Batch mode ends here with no window created, so the later calls must not reach for controls.
    if (m_bBatch)
        return;
    PpRegisterTemplate();
    Create(IDD_PRINT_PROGRESS, pParentView);
}

CPrintProgressDlg::~CPrintProgressDlg()
{
    // The window goes while m_bar and this class's overrides still exist; the base destructor
    // would run after both are gone.
    if (IsWindow())
        DestroyWindow();
}

void CPrintProgressDlg::SetLogHook(void (*pfn)(const CString&))
{
    g_pfnPpLog = pfn;
}

void CPrintProgressDlg::Log(const CString& strLine) const
{
    if (g_pfnPpLog)
        g_pfnPpLog(strLine);
    else
        qInfo("%s", strLine.ToUtf8().c_str());
}

BOOL CPrintProgressDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    CString strTitle;
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pszAppName)
        strTitle = pApp->m_pszAppName;
    // Without an application name the template's caption "Printing" stays.
    if (!strTitle.IsEmpty())
        SetWindowText(strTitle.GetString());
    // Ties m_bar to the control made from the template; SetRange and SetPage work through it.
    m_bar.SubclassDlgItem(IDC_PP_BAR, this);
    return TRUE;
}

void CPrintProgressDlg::SetJobTexts(const CString& strDocument, const CString& strPrinter, const CString& strPort)
{
    m_strDocument = strDocument;
    m_strPrinter = strPrinter;
    m_strPort = strPort;
    if (m_bBatch) {
        CString s;
        s.Format(u"Process: Printing %s on the %s%s%s", strDocument.GetString(), strPrinter.GetString(),
                 strPort.IsEmpty() ? u"" : u" ", strPort.GetString());
        Log(s);
        return;
    }
    SetDlgItemText(IDC_PP_DOCUMENT, strDocument.GetString());
    SetDlgItemText(IDC_PP_PRINTER, strPrinter.GetString());
    SetDlgItemText(IDC_PP_PORT, strPort.GetString());
}

void CPrintProgressDlg::SetRange(int nFirst, int nLast)
{
    m_nFirst = nFirst;
    // A last page before the first is raised to it: 5 to 2 becomes 5 to 5, so the span is never
    // negative.
    m_nLast = std::max(nFirst, nLast);
    if (m_bBatch)
        return;
    m_bar.SetRange(m_nFirst, m_nLast);
    m_bar.SetPos(m_nFirst);
    ShowWindow(SW_SHOW);
}

void CPrintProgressDlg::SetPage(int nPage, int nLast)
{
    // Set before the batch test, so GetPageText answers in both modes.
    m_strPage.Format(u"Page %d of %d", nPage, nLast);
    if (m_bBatch) {
        // The log gets the first, every hundredth and the last page.
        if (nPage == m_nFirst || nPage == nLast || nPage % 100 == 0)
            Log(u"Process: " + m_strPage);
        return;
    }
    SetDlgItemText(IDC_PP_PAGE, m_strPage.GetString());
    m_bar.SetPos(nPage);
    // The span counts steps, not pages: for 1 to 5 it is 4, so page 1 shows 0%, page 3 shows 50%
    // and page 5 shows 100%. A range of one page has span 0 and shows 100% without dividing. The
    // 64-bit arithmetic keeps the multiplication by 100 from overflowing.
    const long long nSpan = static_cast<long long>(m_nLast) - m_nFirst;
    CString strPercent;
    strPercent.Format(u"%d%%",
                      nSpan > 0 ? static_cast<int>((static_cast<long long>(nPage) - m_nFirst) * 100 / nSpan) : 100);
    m_bar.SetBarText(strPercent);
}

// Passes the request on and does not call the base handler, so the window stays up until the job's
// owner deletes the object.
void CPrintProgressDlg::OnCancel()
{
    // The job's status window aborts the job after the page being printed.
    if (m_pStatus && m_pStatus->IsWindow())
        m_pStatus->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    else if (m_pStatus)
        m_pStatus->Cancel();
    if (CWnd* c = GetDlgItem(IDCANCEL))
        c->EnableWindow(FALSE);
}

FOPrintProgress* PXCreatePrintProgress(CWnd* pParent, const CString& strDocument, const CString& strPrinter,
                                       const CString& strPort)
{
    // The status window is looked up once, here, so it must already be the current one when the
    // view calls the hook. The caller owns the object returned.
    auto* p = new CPrintProgressDlg(pParent, CPrintStatusWnd::GetCurrent(), PpNobodyWatches());
    p->SetJobTexts(strDocument, strPrinter, strPort);
    return p;
}

void PXInstallPrintWindows()
{
    ThePrintWindowHooks().pfnCreatePrintDialog = &PXCreateZelPrintDialog;
    ThePrintWindowHooks().pfnCreateProgress = &PXCreatePrintProgress;
    PXInstallExportFileChooser();
    PXRegisterDialogIcons();
}
