// The print job loop of views, the print dialog's data, the status window and the preview.
#include "print.h"
#include "afxjoints.h"

#include <atomic>
#include "qtext_p.h"

#include "uiscript.h"

#include <QGuiApplication>

#include "frame.h"
#include "windc.h"
#include "winapp.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "spooler.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

// Prints a view's pages and shows them as a preview, in both cases through the view's own
// OnPreparePrinting, OnBeginPrinting, OnPrepareDC, OnPrint and OnEndPrinting. OnFilePrint drives a
// job: the print dialog's data yields a device context, pages go to it one by one, and user events
// are pumped between them so that the status window can cancel. The preview draws the same pages
// into images instead. A job for a queue is streamed to the print server by CCupsJobDC. The
// running job's status window and the last job's number and error are kept in globals of this
// file.
IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

namespace {

// While set, this function stands in for DoModal of print dialogs, and its return value is used as
// the dialog's answer.
int (*g_printDialogHook)(CPrintDialog&) = nullptr;
AFX_JOINT("SetDoModalHook", g_printDialogHook == nullptr);
// Points at a window on the stack of the running OnFilePrint, so it must be put back before that
// call returns. It is null while no job runs.
CPrintStatusWnd* g_status = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd*) : m_bPrintSetupOnly(bPrintSetupOnly)
{
    m_pd.Flags = dwFlags;
}

CPrintDialog::~CPrintDialog() = default;

void CPrintDialog::SetDoModalHook(int (*pfn)(CPrintDialog&)) { g_printDialogHook = pfn; }

// The hook is asked first, before any default is filled in. The default queue is looked up when
// neither a printer nor an output file is chosen; a failed lookup does not stop the dialog.
int CPrintDialog::DoModal()
{
    if (g_printDialogHook)
        return g_printDialogHook(*this);
    if (m_strPrinter.IsEmpty() && m_strOutputFile.IsEmpty())
        GetDefaults();
    // Without a screen and a script nobody could answer: the current choices stand.
    if (!CUiScript::GetCurrent() && QGuiApplication::platformName() == u"offscreen")
        return IDOK;
    return AfxRunPrintDialog(*this);
}

std::vector<CString> CPrintDialog::GetQueueNames()
{
    // Qt's printer classes need an application object, which a caller may not have made yet.
    ui::EnsureApplication();
    std::vector<CString> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        out.push_back(FromQ(n));
    return out;
}

// Takes the system's default queue as the chosen printer. On failure m_strPrinter keeps its value
// and the reason is left in m_strError.
BOOL CPrintDialog::GetDefaults()
{
    ui::EnsureApplication();
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) {
        m_strError = u"No default printer queue is set up";
        return FALSE;
    }
    m_strPrinter = FromQ(def.printerName());
    return TRUE;
}

// Makes the device context for the current choices and keeps it in m_pDC; the pointer returned
// stays the dialog's. Null means failure, with the reason in m_strError.
CDC* CPrintDialog::CreatePrinterDC()
{
    m_strError.Empty();
    // The plain pointer is cleared before its owner lets the old DC go, so a failure further down
    // leaves no pointer to a destroyed DC.
    m_pd.hDC = nullptr;
    m_pDC.reset();
    // An output file takes precedence over a queue: when one is named, the printer name is not
    // even checked.
    if (m_strOutputFile.IsEmpty()) {
        const auto queues = GetQueueNames();
        // The name must match a listed queue as it is written, and an empty name is refused with
        // the same message.
        if (m_strPrinter.IsEmpty() || std::find(queues.begin(), queues.end(), m_strPrinter) == queues.end()) {
            m_strError.Format(u"Unknown printer queue \"%s\"", m_strPrinter.GetString());
            return nullptr;
        }
    }
    if (!m_strOutputFile.IsEmpty()) {
        auto dc = std::make_unique<CPrinterDC>();
        // A copy count of 0 is passed on as 1, here and for a queue.
        if (!dc->Create(nullptr, m_nPaperWidth, m_nPaperHeight, m_nDpi, m_strOutputFile.GetString(),
                        std::max<int>(m_pd.nCopies, 1))) {
            m_strError.Format(u"The output file \"%s\" cannot be written", m_strOutputFile.GetString());
            return nullptr;
        }
        m_pDC = std::move(dc);
    } else {
        auto dc = std::make_unique<CCupsJobDC>();
        if (!dc->CreateForQueue(m_strPrinter, m_nPaperWidth, m_nPaperHeight, m_nDpi, std::max<int>(m_pd.nCopies, 1))) {
            m_strError.Format(u"The printer queue \"%s\" cannot be opened", m_strPrinter.GetString());
            return nullptr;
        }
        m_pDC = std::move(dc);
    }
    m_pd.hDC = m_pDC.get();
    return m_pd.hDC;
}

// ---------------------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES)) {}

// The dialog goes with the info, and with it a DC that CreatePrinterDC made. Code that keeps the
// DC must not outlive the CPrintInfo.
CPrintInfo::~CPrintInfo() { delete m_pPD; }

// ---------------------------------------------------------------------------------------
// The status window

BOOL CPrintStatusWnd::Create(CWnd*, const CString& strDocName)
{
    if (!CreateEx(0, nullptr, u"Printing", WS_POPUP | WS_CAPTION, CRect(0, 0, 280, 90), nullptr, 0))
        return FALSE;
    QWidget* w = GetWidget();
    auto* lay = new QHBoxLayout(w);
    m_pLabel = new QLabel(ToQ(strDocName), w);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
    cancel->setObjectName(QStringLiteral("qv_cancel"));
    lay->addWidget(m_pLabel);
    lay->addWidget(cancel);
    // The button's handler captures the window handle, not the object, which OnFilePrint keeps on
    // its stack. A click that comes after the window has gone then finds no window and does
    // nothing.
    HWND h = m_hWnd;
    QObject::connect(cancel, &QPushButton::clicked, cancel, [h] {
        // The click takes the same way as a command of the window and ends in OnCommand, which
        // calls Cancel. The job loop asks IsCancelled after each page it has sent.
        if (CWnd* s = CWnd::FromHandle(h))
            s->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    return TRUE;
}

void CPrintStatusWnd::SetPage(UINT nPage)
{
    if (m_pLabel)
        m_pLabel->setText(QStringLiteral("Page %1").arg(nPage));
}

// Without a label, as before Create, the text is empty.
CString CPrintStatusWnd::GetPageText() const { return m_pLabel ? FromQ(m_pLabel->text()) : CString(); }

BOOL CPrintStatusWnd::OnCommand(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == IDCANCEL) {
        Cancel();
        return TRUE;
    }
    return FALSE;
}

CPrintStatusWnd* CPrintStatusWnd::GetCurrent() { return g_status; }

// ---------------------------------------------------------------------------------------
// The view's print steps

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) { return AfxDoPreparePrinting(pInfo); }

// Brings the page range into order, lets the user choose unless the job is direct, and makes sure
// of a printer DC. FALSE means that there is nothing to print on or that the dialog was not ended
// with OK.
BOOL AfxDoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    CPrintDialog* pd = pInfo->m_pPD;
    // The order matters, as the last page is cut to the corrected maximum. With a minimum of 1, a
    // maximum of 0 becomes 1, a first page of 0 becomes 1, and a last page of 9 becomes 1.
    pd->m_pd.nMaxPage = std::max(pd->m_pd.nMaxPage, pd->m_pd.nMinPage);
    pd->m_pd.nFromPage = std::max(pd->m_pd.nFromPage, pd->m_pd.nMinPage);
    pd->m_pd.nToPage = std::min(pd->m_pd.nToPage, pd->m_pd.nMaxPage);
    if (pInfo->m_bPreview)
        return TRUE;  // the preview draws into images of the paper
    // The choices are noted before the dialog runs, so that a change of queue or file can be told
    // afterwards.
    const CString strQueueBefore = pd->GetDeviceName();
    const CString strFileBefore = pd->m_strOutputFile;
    if (pInfo->m_bDirect) {
        // The default queue is looked up when a direct job names neither queue nor file; a choice
        // already made stands.
        if (pd->GetDeviceName().IsEmpty() && pd->m_strOutputFile.IsEmpty() && !pd->GetDefaults()) {
            AfxMessageBox(pd->GetLastError(), MB_ICONERROR);
            return FALSE;
        }
    } else if (pd->DoModal() != IDOK) {
        return FALSE;
    }
    // A DC made before the dialog on a printer the user left goes; a DC the job's
    // configuration put in (a test's recording DC) is used as it is.
    if (pd->m_pd.hDC && pd->m_pd.hDC == pd->GetOwnPrinterDC() &&
        (pd->GetDeviceName() != strQueueBefore || pd->m_strOutputFile != strFileBefore))
        pd->m_pd.hDC = nullptr;
    if (!pd->m_pd.hDC && !pd->CreatePrinterDC()) {
        AfxMessageBox(pd->GetLastError(), MB_ICONERROR);
        return FALSE;
    }
    // This has to follow the dialog, where the user may have switched between all pages and a
    // range. Whatever range was entered is then replaced by the whole document.
    if (pd->PrintAll()) {
        pd->m_pd.nFromPage = pd->m_pd.nMinPage;
        pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    }
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// A view that does not override this prints with the same OnDraw that paints it on the screen.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

namespace {
// The hook that lets the print loop's tests and the programs choose the job's print dialog
// data before the loop asks for it.
thread_local void (*t_configure)(CPrintInfo&) = nullptr;
AFX_JOINT("AfxSetPrintJobConfigure", t_configure == nullptr);
}  // namespace

// The function runs at the start of OnFilePrint, before OnPreparePrinting. The pointer is
// thread-local: it affects jobs started on the thread that set it.
void AfxSetPrintJobConfigure(void (*pfn)(CPrintInfo&)) { t_configure = pfn; }

namespace {
std::atomic<int> g_nFailedPrintJobs{0};
}  // namespace

int AfxGetFailedPrintJobCount() { return g_nFailedPrintJobs.load(); }

namespace {
std::atomic<int> g_nLastPrintJobId{0};
CString g_strLastPrintJobError;

// What the job's queue said of it, once the document ended.
void NoteQueueJob(CDC* dc)
{
    if (auto* cups = dynamic_cast<CCupsJobDC*>(dc)) {
        // A job without a number leaves the previous number standing, while the error text below
        // is replaced in either case.
        if (cups->GetJobId() > 0)
            g_nLastPrintJobId = cups->GetJobId();
        g_strLastPrintJobError = cups->GetLastError();
    }
}
// What the device said of a job that failed, after the given words.
CString PrintJobDeviceReason(CDC* dc, const CString& strWhat)
{
    CString strReason;
    if (auto* cups = dynamic_cast<CCupsJobDC*>(dc))
        strReason = cups->GetLastError();
    // Gives "The print job cannot be started." when the device has no reason, else the same words
    // followed by a colon and the reason.
    return strReason.IsEmpty() ? strWhat + u"." : strWhat + u": " + strReason;
}
}  // namespace

int AfxGetLastPrintJobId() { return g_nLastPrintJobId.load(); }
CString AfxGetLastPrintJobError() { return g_strLastPrintJobError; }

// Lets a message that cannot be handled during a job come back later. With a job running, the job
// is told to cancel, the message is posted to the window again and TRUE is returned; FALSE means
// that the caller can go on at once. A null window still cancels the job.
BOOL AfxDeferUntilPrintJobEnds(CWnd* pWnd, UINT message, WPARAM wParam)
{
    CPrintStatusWnd* pStatus = CPrintStatusWnd::GetCurrent();
    if (!pStatus)
        return FALSE;
    pStatus->Cancel();
    if (pWnd)
        pWnd->PostMessage(message, wParam, 0);
    return TRUE;
}

// Runs one print job from the choices to the closing message. Once OnBeginPrinting has been
// called, OnEndPrinting follows on each return path, so views can pair what they set up and free
// there.
void CView::OnFilePrint()
{
    // The info owns the dialog data, and a DC made there lives as long as it does. It is declared
    // before the status window and therefore outlives it.
    CPrintInfo info;
    const MSG* m = GetCurrentMessage();
    // Without a current message, as when called straight from code, the job counts as not direct
    // and the dialog is asked.
    info.m_bDirect = m && m->message == WM_COMMAND && LOWORD(m->wParam) == ID_FILE_PRINT_DIRECT;
    if (t_configure)
        t_configure(info);
    g_strLastPrintJobError.Empty();
    if (!OnPreparePrinting(&info)) {
        // A dialog left without OK is counted here too; its error text may then be empty.
        ++g_nFailedPrintJobs;
        g_strLastPrintJobError = info.m_pPD->GetLastError();
        return;
    }
    CDC* dc = info.m_pPD->GetPrinterDC();
    if (!dc) {
        ++g_nFailedPrintJobs;
        g_strLastPrintJobError = info.m_pPD->GetLastError();
        return;
    }
    dc->m_bPrinting = TRUE;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString(u"document");
    DOCINFO di{};
    di.lpszDocName = title.GetString();

    CPrintStatusWnd status;
    status.Create(this, title);
    status.ShowWindow(SW_SHOWNA);
    // Pumping events can start another print job inside this one. The outer job's window is kept
    // and put back, so GetCurrent names the innermost job.
    CPrintStatusWnd* const outer = g_status;
    g_status = &status;

    OnBeginPrinting(dc, &info);
    if (dc->StartDoc(&di) == -1) {
        NoteQueueJob(dc);
        info.m_bJobFailed = TRUE;
        info.m_strJobFailure = PrintJobDeviceReason(dc, u"The print job cannot be started");
        g_strLastPrintJobError = info.m_strJobFailure;
        // The window is taken out of g_status before OnEndPrinting and the message box, which
        // would otherwise still find a job to cancel.
        g_status = outer;
        OnEndPrinting(dc, &info);
        ++g_nFailedPrintJobs;
        AfxMessageBox(info.m_strJobFailure.GetString(), MB_ICONERROR);
        return;
    }
    // The chosen range is cut to the pages that exist: 3 to 9 in a document of 5 pages prints 3, 4
    // and 5. If first lies beyond last, the loop sends no page and the document is still ended.
    const UINT first = std::max(info.GetFromPage(), info.GetMinPage());
    const UINT last = std::min(info.GetToPage(), info.GetMaxPage());
    bool aborted = false;
    for (info.m_nCurPage = first; info.m_nCurPage <= last; ++info.m_nCurPage) {
        // OnPrepareDC comes before StartPage, since it may find that the document has no such
        // page. Leaving the loop here is a normal end, so the pages already sent are kept.
        OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        status.SetPage(info.m_nCurPage);
        // The page area is set in device units and then converted, which has to wait until
        // OnPrepareDC has chosen the mapping.
        info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        dc->DPtoLP(&info.m_rectDraw);
        if (dc->StartPage() < 0) {
            aborted = true;
            break;
        }
        OnPrint(dc, &info);
        // A page that failed is not handed on to the device.
        if (!info.m_strJobFailure.IsEmpty()) {
            aborted = true;
            break;
        }
        // A page the device refused ends the job.
        if (dc->EndPage() < 0) {
            aborted = true;
            break;
        }
        // Counted after EndPage, so a page that failed or was refused is not included.
        ++info.m_nPagesSent;
        // The status window's Cancel lands here, between pages.
        AfxPumpUserEvents();
        if (status.IsCancelled()) {
            aborted = true;
            break;
        }
    }
    bool bFailed = aborted;
    if (aborted) {
        // An aborted document must not reach EndDoc, which would complete it with the pages sent
        // so far.
        dc->AbortDoc();
    } else if (dc->EndDoc() < 0) {
        bFailed = true;
        // The document as a whole was not taken: none of its pages is printed.
        info.m_nPagesSent = 0;
    }
    // Asked after the document has ended or been aborted, because the device may set its error in
    // that step.
    NoteQueueJob(dc);
    if (bFailed) {
        // A job its queue never took has sent nothing.
        if (auto* cups = dynamic_cast<CCupsJobDC*>(dc); cups && cups->GetJobId() <= 0)
            info.m_nPagesSent = 0;
        ++g_nFailedPrintJobs;
        info.m_bJobFailed = TRUE;
        // A job that did not end leaves no output file that looks whole.
        if (!info.m_pPD->m_strOutputFile.IsEmpty())
            QFile::remove(ToQ(info.m_pPD->m_strOutputFile));
        // The device's own reason, unless the job's pages named one or the user cancelled it.
        if (info.m_strJobFailure.IsEmpty() && !status.IsCancelled())
            info.m_strJobFailure = PrintJobDeviceReason(dc, u"The print job could not be completed");
    }
    // Put back before OnEndPrinting and the message box, so that neither sees this job as still
    // running.
    g_status = outer;
    OnEndPrinting(dc, &info);
    status.DestroyWindow();
    if (!info.m_strJobFailure.IsEmpty()) {
        g_strLastPrintJobError = info.m_strJobFailure;
        AfxMessageBox(info.m_strJobFailure.GetString(), MB_ICONERROR);
    }
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // Without a page count the job ends after its first page.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= 1;
}

// Opens the preview in the frame's view area. The state object remembers the view that was active,
// so that OnEndPrintPreview can bring it back.
void CView::OnFilePrintPreview()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    auto state = std::make_unique<CPrintPreviewState>();
    state->pViewActiveOld = frame->GetActiveView();
    auto* pv = new CPreviewView;
    pv->m_pPreviewState = state.get();
    frame->OnSetPreviewMode(TRUE, state.get());
    if (!pv->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), frame,
                      AFX_IDW_PANE_FIRST)) {
        frame->OnSetPreviewMode(FALSE, state.get());
        delete pv;
        return;
    }
    frame->AddPane(pv);
    state.release();  // the preview owns it from here
    if (!pv->SetPrintView(this)) {
        pv->OnPreviewClose();
        return;
    }
    // The preview becomes active after SetPrintView has prepared it, as its drawing needs the
    // print info.
    frame->SetActiveView(pv, FALSE);
    pv->UpdateWindow();
}

// Undoes OnFilePrintPreview in order: the view ends its printing, the earlier view becomes active,
// the frame leaves preview mode, and then the state and the preview window go. Without a
// remembered view this view is activated.
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    OnEndPrinting(pDC, pInfo);
    CFrameWnd* frame = pView ? pView->GetParentFrame() : GetParentFrame();
    CPrintPreviewState* state = pView ? pView->m_pPreviewState : nullptr;
    if (frame) {
        frame->SetActiveView(state && state->pViewActiveOld ? state->pViewActiveOld : this, FALSE);
        frame->OnSetPreviewMode(FALSE, state);
    }
    if (pView) {
        // The frame has just used the state, so it is deleted after that call. The preview's
        // pointer is cleared first, as its destructor deletes what is left there.
        pView->m_pPreviewState = nullptr;
        delete state;
        pView->DestroyWindow();
    }
}

// ---------------------------------------------------------------------------------------
// The preview

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_COMMAND(ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
    ON_COMMAND(ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_COMMAND(ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
    ON_COMMAND(ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

// Frees the state when the preview goes without OnEndPrintPreview, which otherwise deletes it and
// leaves null here.
CPreviewView::~CPreviewView() { delete m_pPreviewState; }

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    if (!pPrintView)
        return FALSE;
    m_pPrintView = pPrintView;
    m_pInfo = std::make_unique<CPrintInfo>();
    // With this flag AfxDoPreparePrinting stops after ordering the page range, so no dialog opens
    // and no printer is needed.
    m_pInfo->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(m_pInfo.get()))
        return FALSE;
    // OnBeginPrinting wants a DC at the preview's resolution, for instance to measure text. One
    // pixel is enough, as no page is drawn on it, and it is gone when this method returns.
    CImageDC dc(1, 1, m_nPreviewDpi);
    dc.m_bPrinting = TRUE;
    pPrintView->OnBeginPrinting(&dc, m_pInfo.get());
    m_nCurrentPage = std::max<UINT>(m_pInfo->GetMinPage(), 1);
    Layout();
    return TRUE;
}

UINT CPreviewView::GetPageCount() const
{
    if (!m_pInfo)
        return 0;
    const UINT max = m_pInfo->GetMaxPage();
    // 0xFFFF stands for an unknown number of pages. It counts as one, matching CView::OnPrepareDC,
    // which ends such a job after page 1.
    return max == 0xFFFF ? 1 : max;
}

// Draws one page as a print job would, at full paper size and without zoom. A page outside the
// document gives a null image, which OnDraw takes as the end of the pages.
QImage CPreviewView::RenderPage(UINT nPage)
{
    if (!m_pInfo || !m_pPrintView || nPage < m_pInfo->GetMinPage() || nPage > GetPageCount())
        return QImage();
    const CPrintDialog& pd = *m_pInfo->m_pPD;
    // Paper sizes are tenths of a millimetre and an inch has 254 of them. A sheet of 2100 by 2970
    // at 96 dpi, for example, becomes 794 by 1123 pixels.
    const int w = MulDiv(pd.m_nPaperWidth, m_nPreviewDpi, 254);
    const int h = MulDiv(pd.m_nPaperHeight, m_nPreviewDpi, 254);
    CImageDC dc(w, h, m_nPreviewDpi);
    dc.m_bPrinting = TRUE;
    m_pInfo->m_nCurPage = nPage;
    // Set anew for each page, since an earlier OnPrepareDC may have cleared it.
    m_pInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&dc, m_pInfo.get());
    m_pInfo->m_rectDraw.SetRect(0, 0, w, h);
    dc.DPtoLP(&m_pInfo->m_rectDraw);
    m_pPrintView->OnPrint(&dc, m_pInfo.get());
    QImage* img = dc.GetImage();
    // The image belongs to the DC, which ends with this method, so the caller gets a copy.
    return img ? img->copy() : QImage();
}

void CPreviewView::Layout()
{
    if (!m_pInfo)
        return;
    const CPrintDialog& pd = *m_pInfo->m_pPD;
    // The scale counts halves: zoom 0 shows the page at half size, 1 at full and 2 at double size.
    // OnDraw uses the same steps, and the two must agree or the scroll range will not fit the
    // pages.
    const int scale = m_nZoom == 0 ? 1 : (m_nZoom == 1 ? 2 : 4);
    const int w = MulDiv(pd.m_nPaperWidth, m_nPreviewDpi, 254) * scale / 2;
    const int h = MulDiv(pd.m_nPaperHeight, m_nPreviewDpi, 254) * scale / 2;
    // Pages stand side by side with 10 pixels before, between and after them, and 10 above and
    // below. Two pages of 794 by 1123 need 2 * 794 + 3 * 10 = 1618 by 1143.
    SetScrollSizes(MM_TEXT, CSize(w * static_cast<int>(m_nPages) + 10 * (static_cast<int>(m_nPages) + 1), h + 20));
    Invalidate();
}

void CPreviewView::OnDraw(CDC* pDC)
{
    if (!m_pInfo || !pDC)
        return;
    // The whole window behind the pages, wherever the scroll origin put them.
    CRect rc;
    GetClientRect(&rc);
    pDC->DPtoLP(&rc);
    pDC->FillSolidRect(&rc, RGB(128, 128, 128));
    const int scale = m_nZoom == 0 ? 1 : (m_nZoom == 1 ? 2 : 4);
    int x = 10;
    for (UINT i = 0; i < m_nPages; ++i) {
        const QImage page = RenderPage(m_nCurrentPage + i);
        // With two pages shown, the second place stays empty when the document ends at the first.
        if (page.isNull())
            break;
        const QImage shown = page.scaled(page.width() * scale / 2, page.height() * scale / 2, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
        if (QPainter* p = pDC->GetPainter()) {
            CPoint org(x, 10);
            // QPainter is given device coordinates here, so the scroll position has to be worked
            // in first.
            pDC->LPtoDP(&org);
            p->drawImage(org.x, org.y, shown);
        }
        x += shown.width() + 10;
    }
}

// The closing is left to the printed view, which calls OnEndPrinting and then destroys this window
// through OnEndPrintPreview. Without such a view the window is simply destroyed.
void CPreviewView::OnPreviewClose()
{
    CView* pv = m_pPrintView;
    CImageDC dc(1, 1, m_nPreviewDpi);
    dc.m_bPrinting = TRUE;
    if (pv)
        pv->OnEndPrintPreview(&dc, m_pInfo.get(), CPoint(0, 0), this);
    else
        DestroyWindow();
}

void CPreviewView::OnPreviewPrint()
{
    CView* pv = m_pPrintView;
    // The view and its handle are read before closing, which destroys this preview. The handle
    // then tells whether the view's window still exists before the pointer is used.
    HWND hv = pv ? pv->GetSafeHwnd() : nullptr;
    OnPreviewClose();
    if (CWnd::IsWindowHandle(hv))
        pv->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage()
{
    // Moves by one page even when two are shown, and stops when the last page is in sight. With 5
    // pages and two shown, 3 + 2 <= 5 still moves on to pages 4 and 5, but 4 + 2 does not.
    if (m_nCurrentPage + m_nPages <= GetPageCount()) {
        ++m_nCurrentPage;
        Invalidate();
    }
}

void CPreviewView::OnPrevPage()
{
    if (m_pInfo && m_nCurrentPage > m_pInfo->GetMinPage()) {
        --m_nCurrentPage;
        Invalidate();
    }
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    // Keeps both places filled at the end of the document: switching to two pages on page 5 of 5
    // steps back to show 4 and 5.
    if (m_nPages == 2 && m_nCurrentPage + 1 > GetPageCount() && m_nCurrentPage > 1)
        --m_nCurrentPage;
    Layout();
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoom < 2) {
        ++m_nZoom;
        Layout();
    }
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoom > 0) {
        --m_nZoom;
        Layout();
    }
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nCurrentPage + m_nPages <= GetPageCount()); }
void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pInfo && m_nCurrentPage > m_pInfo->GetMinPage());
}
void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The text names what the command will do, so it offers two pages while one is shown.
    pCmdUI->SetText(m_nPages == 1 ? u"&Two Page" : u"&One Page");
    pCmdUI->Enable(GetPageCount() > 1);
}
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoom < 2); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoom > 0); }

// ---------------------------------------------------------------------------------------
// Jobs on CUPS queues

namespace {

constexpr int kCupsJobConnectMsec = 5000;

// Opens a blocking connection to the configured server, giving up after the timeout. Null means
// failure; otherwise the caller closes it with httpClose.
http_t* CupsJobConnect()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kCupsJobConnectMsec,
                        nullptr);
}

// CUPS keeps the text of the last request, so this must be called before another request replaces
// it.
CString CupsJobReason()
{
    const char* psz = cupsLastErrorString();
    return FromQ(QString::fromUtf8(psz ? psz : ""));
}

// What the queue takes and its PostScript features, from its PPD or (without one) from what
// it reports. FALSE when the queue is unknown. The PPD interface is the only way to a queue's
// own feature codes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
BOOL CupsJobDescribeQueue(const CString& strQueue, PrinterStreamSetup& setup)
{
    http_t* http = CupsJobConnect();
    if (!http)
        return FALSE;
    const QByteArray queue = ToQ(strQueue).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    if (!dest) {
        httpClose(http);
        return FALSE;
    }
    char file[1024] = "";
    time_t modtime = 0;
    ppd_file_t* ppd = nullptr;
    // CUPS writes the PPD to a temporary file and puts its name into the buffer. The file can be
    // removed as soon as ppdOpenFile has read it.
    if (cupsGetPPD3(http, queue.constData(), &modtime, file, sizeof file) == HTTP_STATUS_OK) {
        ppd = ppdOpenFile(file);
        unlink(file);
    }
    if (ppd) {
        // A PPD without filters describes a PostScript printer.
        setup.bPostScript = !ppdFindAttr(ppd, "cupsFilter", nullptr) && !ppdFindAttr(ppd, "cupsFilter2", nullptr);
        if (ppd_option_t* slot = ppdFindOption(ppd, "InputSlot"))
            for (int i = 0; i < slot->num_choices; ++i)
                setup.trays.push_back(PrinterFeatureCode{kSpoolerFirstTrayId + i, CString::FromUtf8(slot->choices[i].choice),
                                                         slot->choices[i].code ? slot->choices[i].code : ""});
        if (ppd_option_t* dup = ppdFindOption(ppd, "Duplex"))
            for (int i = 0; i < dup->num_choices; ++i) {
                const QByteArray kw(dup->choices[i].choice);
                const int id = kw == "DuplexNoTumble" ? DMDUP_VERTICAL
                               : kw == "DuplexTumble" ? DMDUP_HORIZONTAL
                               : kw == "None"         ? DMDUP_SIMPLEX
                                                      : 0;
                // Duplex keywords other than the three known ones give 0 and are left out of the
                // list.
                if (id)
                    setup.duplexModes.push_back(PrinterFeatureCode{id, CString::FromUtf8(dup->choices[i].choice),
                                                                   dup->choices[i].code ? dup->choices[i].code : ""});
            }
        ppdClose(ppd);
    } else if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
        bool takesPs = false, takesPdf = false;
        if (ipp_attribute_t* formats = cupsFindDestSupported(http, dest, info, "document-format"))
            for (int i = 0; i < ippGetCount(formats); ++i) {
                const QByteArray f(ippGetString(formats, i, nullptr));
                takesPs = takesPs || f == "application/postscript";
                takesPdf = takesPdf || f == "application/pdf";
            }
        // PostScript is chosen when the queue does not take PDF. A queue that reports both gets
        // PDF.
        setup.bPostScript = takesPs && !takesPdf;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    httpClose(http);
    // A queue that exists but gives neither a PPD nor details still counts as known; the setup
    // then keeps its defaults.
    return TRUE;
}
#pragma GCC diagnostic pop

// The media of a job on the sheet (tenths of a millimetre): the queue's paper of that size either
// way round (to a point), else "Custom.WxHmm", upright.
QByteArray MediaOption(const CString& strQueue, const CSize& sheet)
{
    // Both sizes are compared short side first, so a landscape sheet finds the same paper as an
    // upright one.
    const int w = std::min(sheet.cx, sheet.cy), h = std::max(sheet.cx, sheet.cy);
    // A sheet without a size gives an empty name, and OpenJob then leaves the media option out.
    if (w <= 0)
        return QByteArray();
    // Tenths of a millimetre become points: 2100 by 2970 gives about 595.3 by 841.9, which matches
    // a paper listed as 595 by 842.
    const double dW = w * 72.0 / 254.0, dH = h * 72.0 / 254.0;
    SpoolerQueueCaps caps;
    if (SpoolerGetQueueCaps(strQueue, caps))
        for (const SpoolerPaper& p : caps.papers)
            if (std::abs(std::min(p.dWidth, p.dLength) - dW) <= 1.0 && std::abs(std::max(p.dWidth, p.dLength) - dH) <= 1.0 &&
                !p.strName.IsEmpty())
                return ToQ(p.strName).toUtf8();
    // A sheet of 2159 by 2794 with no matching paper becomes "Custom.215.9x279.4mm".
    return QStringLiteral("Custom.%1x%2mm").arg(w / 10.0).arg(h / 10.0).toUtf8();
}

}  // namespace

CCupsJobDC::~CCupsJobDC()
{
    // A document left unfinished is cancelled, not printed (nothing happens without one).
    AbortDoc();
    CloseConnection();
}

// Bytes still waiting belong to the document on this connection and are dropped with it. Calling
// it again does nothing more, as the pointer is null by then.
void CCupsJobDC::CloseConnection()
{
    m_pending.clear();
    if (m_pHttp)
        httpClose(static_cast<http_t*>(m_pHttp));
    m_pHttp = nullptr;
}

// The queue is described first, which settles the format, trays and duplex modes; size and
// resolution are then added for CreateStream. An unknown queue fails here.
BOOL CCupsJobDC::CreateForQueue(const CString& strQueue, int nPaperWidth, int nPaperHeight, int nDpi, int nCopies)
{
    PrinterStreamSetup setup;
    if (!CupsJobDescribeQueue(strQueue, setup)) {
        m_strError.Format(u"The printer queue \"%s\" is unknown: %s", strQueue.GetString(), CupsJobReason().GetString());
        return FALSE;
    }
    setup.nPaperWidth = nPaperWidth;
    setup.nPaperHeight = nPaperHeight;
    setup.nDpi = nDpi;
    m_strQueue = strQueue;
    m_nCopies = std::max(nCopies, 1);
    return CreateStream(setup);
}

// Creates the job and starts its single document, then leaves the connection open for WriteJob. On
// failure the reason is in m_strError and the connection is closed.
BOOL CCupsJobDC::OpenJob(const CString& strTitle, int nDuplex, BOOL bPostScript)
{
    CloseConnection();
    m_nJobId = 0;
    http_t* http = CupsJobConnect();
    if (!http) {
        m_strError.Format(u"The print server for \"%s\" cannot be reached", m_strQueue.GetString());
        return FALSE;
    }
    m_pHttp = http;
    const QByteArray queue = ToQ(m_strQueue).toUtf8();
    const QByteArray title = ToQ(strTitle).toUtf8();
    cups_option_t* options = nullptr;
    // cupsAddOption returns the new number of options, and each further call must be given the
    // latest one.
    int n = cupsAddOption("copies", QByteArray::number(m_nCopies).constData(), 0, &options);
    // The sheet: the queue's paper of its size by name, else a size of its own.
    const QByteArray media = MediaOption(m_strQueue, GetPaperSize());
    if (!media.isEmpty())
        n = cupsAddOption("media", media.constData(), n, &options);
    if (nDuplex == DMDUP_VERTICAL)
        n = cupsAddOption("sides", "two-sided-long-edge", n, &options);
    else if (nDuplex == DMDUP_HORIZONTAL)
        n = cupsAddOption("sides", "two-sided-short-edge", n, &options);
    m_nJobId = cupsCreateJob(http, queue.constData(), title.constData(), n, options);
    cupsFreeOptions(n, options);
    if (m_nJobId <= 0) {
        m_nJobId = 0;
        m_strError.Format(u"The job was not accepted by \"%s\": %s", m_strQueue.GetString(), CupsJobReason().GetString());
        CloseConnection();
        return FALSE;
    }
    const char* format = bPostScript ? CUPS_FORMAT_POSTSCRIPT : CUPS_FORMAT_PDF;
    // HTTP_STATUS_CONTINUE means that the server is waiting for the document's data; anything else
    // is a refusal. The final 1 marks this as the job's last document.
    if (cupsStartDocument(http, queue.constData(), m_nJobId, title.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        m_strError.Format(u"The document was not accepted by \"%s\": %s", m_strQueue.GetString(),
                          CupsJobReason().GetString());
        // The job already exists on the server at this point, so it is cancelled. The reason was
        // read beforehand, because cancelling sends requests of its own.
        CancelJob();
        return FALSE;
    }
    return TRUE;
}

// Gathers small writes into blocks of at least 64 KB. After 40000 bytes nothing is sent; 30000
// more make 70000, which go out together. TRUE may therefore mean that the bytes are just waiting,
// and a sending error can show up in a later call.
BOOL CCupsJobDC::WriteJob(const char* pData, std::size_t nSize)
{
    if (!m_pHttp)
        return FALSE;
    constexpr std::size_t kChunk = 64 * 1024;
    m_pending.append(pData, nSize);
    return m_pending.size() < kChunk || SendPending();
}

bool CCupsJobDC::SendPending()
{
    if (m_pending.empty())
        return true;
    const http_status_t st = cupsWriteRequestData(static_cast<http_t*>(m_pHttp), m_pending.data(), m_pending.size());
    // The block is dropped even when sending failed, so it is not sent a second time.
    m_pending.clear();
    if (st != HTTP_STATUS_CONTINUE) {
        m_strError.Format(u"Sending to \"%s\" failed: %s", m_strQueue.GetString(), CupsJobReason().GetString());
        return false;
    }
    return true;
}

BOOL CCupsJobDC::FinishJob()
{
    if (!m_pHttp)
        return FALSE;
    // The rest below the block size goes out first. If that fails, the job is cancelled rather
    // than finished with a part missing.
    if (!SendPending()) {
        CancelJob();
        return FALSE;
    }
    const QByteArray queue = ToQ(m_strQueue).toUtf8();
    const ipp_status_t st = cupsFinishDocument(static_cast<http_t*>(m_pHttp), queue.constData());
    CloseConnection();
    // IPP numbers its success codes up to this one, so a success with remarks also passes; higher
    // values are refusals.
    if (st > IPP_STATUS_OK_EVENTS_COMPLETE) {
        m_strError.Format(u"The job was not accepted by \"%s\": %s", m_strQueue.GetString(), CupsJobReason().GetString());
        return FALSE;
    }
    return TRUE;
}

// Ends a job that must not be printed. The number stays in m_nJobId afterwards, and without a job
// just the connection is closed.
void CCupsJobDC::CancelJob()
{
    // The job is cancelled over a connection of its own; the unfinished document's request
    // is then dropped with its connection.
    if (m_nJobId > 0) {
        if (http_t* http = CupsJobConnect()) {
            cupsCancelJob2(http, ToQ(m_strQueue).toUtf8().constData(), m_nJobId, 0);
            httpClose(http);
        }
    }
    CloseConnection();
}
