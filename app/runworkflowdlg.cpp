// The Run Workflow dialog: the worker writes each item's outputs while the dialog's modal loop
// runs; bars and buttons change only on the user-interface thread, through queued calls.
#include "runworkflowdlg.h"

#include "pxtabpageview.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace {

// Writes a workflow's file outputs on a worker thread while the dialog shows how far each one has
// come. StartRun asks the view which outputs are on, freezes its window and starts RunLoop, which
// hands one item index after another to ExportItem. The worker touches no control itself:
// PostToDialog queues the bar moves and, last, FinishRun for the user-interface thread. FinishRun
// joins the thread before it ends the outputs and thaws the view. A stop is an atomic flag that
// the worker reads between items.
void RwRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CRunWorkflowDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Run Workflow";
        t.rect = CRect(0, 0, 280, 170);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Export Pages", 0, CRect(7, 5, 273, 40), BS_GROUPBOX},
            {u"msctls_progress32", D::kPagesBarID, u"", 0, CRect(14, 18, 266, 32), WS_BORDER},
            {u"BUTTON", 0xFFFF, u"Export Image", 0, CRect(7, 44, 273, 79), BS_GROUPBOX},
            {u"msctls_progress32", D::kImagesBarID, u"", 0, CRect(14, 57, 266, 71), WS_BORDER},
            {u"BUTTON", 0xFFFF, u"Export Text", 0, CRect(7, 83, 273, 118), BS_GROUPBOX},
            {u"msctls_progress32", D::kTextsBarID, u"", 0, CRect(14, 96, 266, 110), WS_BORDER},
            {u"BUTTON", D::kStopID, u"Stop &Export", 0, CRect(7, 126, 90, 146), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(223, 130, 273, 144), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

IMPLEMENT_DYNAMIC(CRunWorkflowDlg, CRQWNormalDialog)

CRunWorkflowDlg::CRunWorkflowDlg(CPXTabPageView* pView, int nItemCount, int, CWnd* pParent)
    : CRQWNormalDialog(IDD, pParent), m_pView(pView), m_nItemCount(nItemCount < 0 ? 0 : nItemCount),
      m_pAlive(std::make_shared<bool>(true))
{
    RwRegisterTemplate();
}

// The flag behind m_pAlive is cleared first, so calls still queued do nothing; the worker is
// joined before the members it uses are destroyed.
CRunWorkflowDlg::~CRunWorkflowDlg()
{
    *m_pAlive = false;
    if (m_bRunning) {
        // Gone before the queued end: the run still ends and the template is restored.
        m_bStop = true;
        FinishRun();
    }
    WaitForWorker();
}

// With 3 of 8 items done the text reads Running: Now[3],Total[8],[37.5000%]; a count of 0 gives
// 0.0000% instead of a division by zero.
CString CRunWorkflowDlg::FormatBarText(int nDone, int nCount)
{
    CString strText;
    strText.Format(u"Running: Now[%d],Total[%d],[%.4f%%]", nDone, nCount,
                   nCount > 0 ? nDone * 100.0 / nCount : 0.0);
    return strText;
}

BOOL CRunWorkflowDlg::OnInitDialog()
{
    CRQWNormalDialog::OnInitDialog();
    m_wndPages.SubclassDlgItem(kPagesBarID, this);
    m_wndImages.SubclassDlgItem(kImagesBarID, this);
    m_wndTexts.SubclassDlgItem(kTextsBarID, this);
    for (CTextProgressCtrl* pBar : {&m_wndPages, &m_wndImages, &m_wndTexts}) {
        pBar->SetRange(0, m_nItemCount);
        pBar->EnableWindow(FALSE);
    }
    SubClassButton(kStopID, 0, 0, 24, 24);
    if (CWnd* pStop = GetDlgItem(kStopID))
        pStop->ShowWindow(SW_HIDE);
    StartRun();
    return TRUE;
}

BOOL CRunWorkflowDlg::StartRun()
{
    if (m_bRunning)
        return FALSE;
    if (!m_pView || !m_pView->BeginDataOutput()) {
        // A batch run has nobody to close the dialog.
        if (m_pView && m_pView->IsBatchPrint() && GetSafeHwnd())
            PostMessage(WM_CLOSE);
        return FALSE;
    }
    if (CWnd* pStop = GetDlgItem(kStopID))
        pStop->ShowWindow(SW_SHOW);
    m_bPages = m_pView->BeginHtmlOutput() ? TRUE : FALSE;
    m_bImages = m_pView->BeginImageOutput() ? TRUE : FALSE;
    m_bTexts = m_pView->BeginTextOutput() ? TRUE : FALSE;
    m_wndPages.EnableWindow(m_bPages);
    m_wndImages.EnableWindow(m_bImages);
    m_wndTexts.EnableWindow(m_bTexts);
    // Both flags are set before the thread starts: RunLoop reads m_bStop at once, and FinishRun
    // does nothing unless m_bRunning is set.
    m_bStop = false;
    m_bRunning = true;
    // The worker has the template to itself: its windows do not paint meanwhile.
    FreezeViewWindow(TRUE);
    m_worker = std::thread([this] { RunLoop(); });
    return TRUE;
}

void CRunWorkflowDlg::RunLoop()
{
    // The scripts stopped while this thread writes the records end the run.
    CScriptStopCounter stops;
    // The stop flag is looked at between items, so an item already begun is still written to its
    // end.
    for (int i = 0; i < m_nItemCount && !m_bStop; ++i) {
        m_nCurrentItem = i;
        ExportItem(i);
    }
    // Queued after the bar moves, so the bars are up to date when the run ends. FinishRun has to
    // clear m_bRunning before the close message is handled, or OnCancel would only ask for a stop
    // again.
    PostToDialog([](CRunWorkflowDlg& dlg) {
        dlg.FinishRun();
        if (dlg.GetSafeHwnd())
            dlg.PostMessage(WM_CLOSE);
    });
}

void CRunWorkflowDlg::ExportItem(int nIndex)
{
    // An item that cannot be made current ends the whole run, not just its own output.
    if (!m_pView->PrepareOutputRecord(nIndex)) {
        m_bStop = true;
        return;
    }
    const int nDone = nIndex + 1;
    const CString strText = FormatBarText(nDone, m_nItemCount);
    // The number and the text are captured by value because the queued call may run after this
    // method has returned.
    const auto move = [this, nDone, strText](CTextProgressCtrl CRunWorkflowDlg::*pBar) {
        PostToDialog([pBar, nDone, strText](CRunWorkflowDlg& dlg) {
            (dlg.*pBar).SetPos(nDone);
            (dlg.*pBar).SetBarText(strText);
        });
    };
    // A bar moves only on a result of 1; otherwise it keeps its position until a later item
    // succeeds and then jumps to that item's number.
    if (m_bPages && m_pView->ExportRecordAsHtml(nIndex) == 1)
        move(&CRunWorkflowDlg::m_wndPages);
    if (m_bImages && m_pView->ExportRecordAsImage(nIndex) == 1)
        move(&CRunWorkflowDlg::m_wndImages);
    if (m_bTexts && m_pView->ExportRecordAsText(nIndex) == 1)
        move(&CRunWorkflowDlg::m_wndTexts);
}

void CRunWorkflowDlg::FinishRun()
{
    if (!m_bRunning)
        return;
    // The thread must be over before the outputs are ended, since it writes through the same view.
    WaitForWorker();
    m_pView->EndHtmlOutput();
    m_pView->EndImageOutput();
    m_pView->EndTextOutput();
    if (GetSafeHwnd())
        if (CWnd* pStop = GetDlgItem(kStopID))
            pStop->ShowWindow(SW_HIDE);
    m_pView->EndDataOutput();
    FreezeViewWindow(FALSE);
    m_bRunning = false;
    // An output file that could not be written is named with the reason.
    if (!m_pView->GetOutputFailure().IsEmpty())
        AfxMessageBox(m_pView->GetOutputFailure(), MB_ICONERROR);
}

void CRunWorkflowDlg::WaitForWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CRunWorkflowDlg::FreezeViewWindow(BOOL bFreeze)
{
    // Updates are switched for the whole top-level window. If they were already off, m_bFrozen
    // stays FALSE and the later thaw leaves them off too.
    QWidget* w = m_pView && m_pView->GetSafeHwnd() ? m_pView->GetWidget() : nullptr;
    if (w)
        w = w->window();
    if (!w || (bFreeze && !w->updatesEnabled()))
        return;
    if (bFreeze || m_bFrozen) {
        w->setUpdatesEnabled(!bFreeze);
        m_bFrozen = bFreeze;
    }
}

void CRunWorkflowDlg::PostToDialog(std::function<void(CRunWorkflowDlg&)> fn)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
    // The application object only lends its thread and event queue. The flag is tested there, when
    // the call runs and not when it is queued, so the dialog may go in between.
    QMetaObject::invokeMethod(
        pApp,
        [this, alive = m_pAlive, fn = std::move(fn)] {
            if (*alive)
                fn(*this);
        },
        Qt::QueuedConnection);
}

void CRunWorkflowDlg::OnOK()
{
    if (m_bRunning) {
        m_bStop = true;
        return;
    }
    CRQWNormalDialog::OnOK();
}

void CRunWorkflowDlg::OnCancel()
{
    if (m_bRunning) {
        m_bStop = true;
        return;
    }
    CRQWNormalDialog::OnCancel();
}

BOOL CRunWorkflowDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kStopID && HIWORD(wParam) == BN_CLICKED) {
        RequestStop();
        return TRUE;
    }
    return CRQWNormalDialog::OnCommand(wParam, lParam);
}
