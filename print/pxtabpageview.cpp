// The print view: commands, print state, counting of the job and the print loop's steps.
#include "pxtabpageview.h"
#include "afxjoints.h"

#include "pxprintdocument.h"
#include "pxpreviewview.h"
#include "pxsetupdialogs.h"

#include "barcode/pxbarcoderenderer.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/founits.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "page/foprintsetup.h"
#include "imagecodec.h"
#include "papertray.h"
#include "public/vdphistory.h"
#include "public/vdpsource.h"
#include "print.h"
#include "winapp.h"

#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CPXTabPageView, CFOTabPageView)

FOPrintWindowHooks& ThePrintWindowHooks()
{
    // Built on the first call, so code that runs during static initialization can already install
    // its hooks.
    static FOPrintWindowHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOPrintWindowHooks, ThePrintWindowHooks, pfnCreatePrintDialog, pfnCreateProgress);

namespace {

// The page's printer and paper as one text, to tell whether they changed.
std::string PxPrinterOfPage(CFODataModel& page)
{
    const FOPageSetupRecord& setup = page.GetPageSetup();
    std::string s = FODevNames(setup.hDevNames).GetName(1).ToUtf8();
    DWORD nUnit = 0;
    POINT size{0, 0};
    // A placeholder block holds no paper size and is not read. The unit belongs to the text
    // because equal numbers in different units are different papers.
    if (setup.hDevMode && !FOIsPlaceholderBlock(setup.hDevMode) && FOPaperSizeFromDevMode(setup.hDevMode, nUnit, size))
        s += " " + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" + std::to_string(nUnit);
    // The page's own size is included, so a changed page counts even when the device mode gives no
    // paper.
    const CRect rc = page.GetPageRect();
    return s + " " + std::to_string(rc.Width()) + "x" + std::to_string(rc.Height());
}

}  // namespace

namespace {

constexpr DWORD kPxPdNoSelection = 0x00000004;
constexpr DWORD kPxPdNoPageNums = 0x00000008;
constexpr DWORD kPxPdHidePrintToFile = 0x00100000;
constexpr DWORD kPxPdEnablePrintTemplate = 0x00004000;
constexpr UINT kPxPreviewToolbar = 28426;
constexpr UINT kPxCommandFailure = 61705;

}  // namespace

CPXTabPageView::CPXTabPageView() { m_bPrintTabPages = TRUE; }

CPXTabPageView::~CPXTabPageView()
{
    // Still needed here for a job that was prepared but never reached OnEndPrinting.
    FOFreePrinterBlock(m_pJobDevMode);
    // 0 is a valid descriptor; a negative value means that no file is open.
    if (m_nDetailFile >= 0)
        ::close(m_nDetailFile);
}

// A print document set on the view goes before the view's own document, which counts only if it
// implements the hooks. The result can be null, so callers test it.
FOPrintDocumentHooks* CPXTabPageView::GetPrintDocument()
{
    if (m_pPrintDocument)
        return m_pPrintDocument;
    return dynamic_cast<FOPrintDocumentHooks*>(m_pDocument);
}

// Looks for the template in three places, in this order: the one set on the view, the print
// document's, and that of the page being shown. Null means there is nothing to print.
CExtTabModelManager* CPXTabPageView::GetTemplateModel()
{
    if (m_pTemplate)
        return m_pTemplate;
    if (FOPrintDocumentHooks* pDocument = GetPrintDocument())
        if (CExtTabModelManager* pTemplate = pDocument->GetPrintTemplate())
            return pTemplate;
    auto* pPage = dynamic_cast<CExtTabModel*>(GetCurrentModel());
    return pPage ? pPage->GetTemplate() : nullptr;
}

// The print document decides if there is one; otherwise Qt's "offscreen" platform counts as a run
// nobody watches. Such runs get no progress window and no Yes/No question.
BOOL CPXTabPageView::IsBatchPrint()
{
    if (FOPrintDocumentHooks* pDocument = GetPrintDocument())
        return pDocument->IsBatchPrint();
    return QGuiApplication::platformName() == u"offscreen";
}

// ---------------------------------------------------------------------------------------
// Commands

void CPXTabPageView::OnFilePrintChecked()
{
    // An ordinary print is no workflow run, so steps left from an earlier check must not produce
    // their output again.
    std::fill(std::begin(WorkflowSteps), std::end(WorkflowSteps), 0);
    UpdatePrintJobName();
    if (!PreparePrintState(0))
        return;
    // The whole job runs inside this call, from OnPreparePrinting to OnEndPrinting.
    CView::OnFilePrint();
    // Also when the print dialog was cancelled or no printer took the job.
    RestoreJobSelection();
}

// Prepares the state, lets the user choose the records in a dialog and then opens the preview. The
// state is prepared first because the dialog loads from the template. Each way out that shows no
// preview gives the template its selection back.
void CPXTabPageView::OnFilePrintPreviewChecked()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return;
    // The password is asked only if the template does not allow previews. PreparePrintState is
    // then told that this is a preview and does not ask for the print password.
    if (!pTemplate->GetTemplateProperty().AllowPreview && !pTemplate->CheckOperationPassword())
        return;
    std::fill(std::begin(WorkflowSteps), std::end(WorkflowSteps), 0);
    if (!PreparePrintState(0, TRUE))
        return;
    CZelPreviewDialog dlg(this);
    pTemplate->GetInputExpressionNames(dlg.m_arInputNames, 0);
    dlg.LoadFromTemplate(pTemplate);
    if (dlg.DoModal() != IDOK) {
        RestoreJobSelection();
        return;
    }
    // The job covers the records chosen in the dialog.
    m_nLastRecord = pTemplate->CountSelectedRecords();
    // Allocated on the heap because the preview goes on after this method has returned. Only a
    // failed start deletes it here; after a successful one OnEndPrinting restores the selection
    // when the preview closes.
    auto* pState = new CPrintPreviewState;
    if (!DoPrintPreview(kPxPreviewToolbar, this, RUNTIME_CLASS(CFOPreviewView), pState)) {
        AfxMessageBox(FOLoadStringOr(kPxCommandFailure, u"Command failed.").GetString(), MB_ICONERROR);
        delete pState;
        RestoreJobSelection();
    }
}

// Prepares and sends a job without a print dialog; both the direct print command and SplitPrint
// use it. TRUE means that the job was sent, not that it reached paper.
BOOL CPXTabPageView::StartDirectPrint()
{
    UpdatePrintJobName();
    if (!PreparePrintState(1))
        return FALSE;
    SendDirectPrint();
    return TRUE;
}

void CPXTabPageView::SendDirectPrint()
{
    if (CWnd* pMain = AfxGetMainWnd()) {
        // Tells OnCmdMsg that the bound fields were already checked, so the user is not asked
        // twice. The former value is put back afterwards, which keeps nested calls correct.
        // SendMessage returns only when the command is done; a posted message would arrive after
        // the flag had dropped, and SplitPrint would change the part under a waiting job.
        const BOOL bWas = std::exchange(m_bDirectPrepared, TRUE);
        pMain->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PX_FILE_PRINT_DIRECT, 0), 0);
        m_bDirectPrepared = bWas;
        return;
    }
    // A view of no frame (batch runs, tests) prints at once.
    OnFilePrintDirect();
}

void CPXTabPageView::OnFilePrintDirect()
{
    // The flag holds for this one job; OnPreparePrinting copies it into the print info, which
    // makes the framework skip its dialog.
    m_bDirectJob = TRUE;
    CView::OnFilePrint();
    m_bDirectJob = FALSE;
    RestoreJobSelection();
}

void CPXTabPageView::PrintTest()
{
    // PrepareReprint empties both reprint lists, so the entries below can only be added after it.
    // The two lists are filled in step, one entry each.
    if (!PrepareReprint())
        return;
    ReprintGroups.Add(-1);
    ReprintPageLists.Add(CString(u"All"));
    SendDirectPrint();
}

BOOL CPXTabPageView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo set, the framework only asks who would handle the command; nothing may run
    // then, so the question goes to the base class.
    if (nCode == CN_COMMAND && !pHandlerInfo) {
        switch (nID) {
        case ID_PX_FILE_PRINT:
            OnFilePrintChecked();
            return TRUE;
        case ID_PX_FILE_PRINT_DIRECT:
            // Sent from elsewhere, the command makes the print's bound-field check itself.
            if (!m_bDirectPrepared) {
                CExtTabModelManager* pTemplate = GetTemplateModel();
                // A refused job still returns TRUE: the command has been dealt with and must not
                // travel on to other targets.
                if (!pTemplate || !ConfirmBoundFields(*pTemplate))
                    return TRUE;
            }
            OnFilePrintDirect();
            return TRUE;
        case ID_PX_FILE_PRINT_PREVIEW:
            OnFilePrintPreviewChecked();
            return TRUE;
        case ID_PX_FILE_PRINT_SETUP:
            OnFilePrintSetup();
            return TRUE;
        case ID_PX_DIRECT_PRINT:
            StartDirectPrint();
            return TRUE;
        case ID_PX_PRINT_TEST:
            PrintTest();
            return TRUE;
        case ID_PX_SPLIT_PRINT:
            OnSplitPrint();
            return TRUE;
        case ID_PX_SHOW_HISTORY:
            ShowPrintHistory();
            return TRUE;
        default:
            break;
        }
    }
    return CFOTabPageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------
// The job's state

namespace {

// Every way into a job passes here: the reprint lists emptied, the permit password asked once
// for printing (a preview has had its own question; a run that cannot ask is refused) and the
// view's editing ended. The template answered, or null when no job may start.
CExtTabModelManager* PxJobTemplate(CPXTabPageView& view, BOOL bPreview = FALSE)
{
    view.ReprintGroups.RemoveAll();
    view.ReprintPageLists.RemoveAll();
    CExtTabModelManager* pTemplate = view.GetTemplateModel();
    if (!pTemplate)
        return nullptr;
    // The tests run from left to right, so the password dialog appears only for a real print of a
    // template that does not allow printing.
    if (!bPreview && !pTemplate->GetTemplateProperty().AllowPrint && !pTemplate->CheckOperationPassword()) {
        // Someone who cancelled or mistyped has had the password dialog's answer; the log of a
        // run nobody watches says why nothing printed.
        if (view.IsBatchPrint())
            AfxMessageBox(u"Printing needs the template's permit password; the job is not started.", MB_ICONERROR);
        return nullptr;
    }
    // The view's editing and selection are touched only after both questions have been passed.
    if (!view.ConfirmBoundFields(*pTemplate))
        return nullptr;
    view.EndInplaceEdit();
    view.ClearSelection(FALSE, FALSE, FALSE);
    return pTemplate;
}

// The record selection, falling back to every record (or 25 groups) when it is empty; the
// template's own mode and page count are kept for the job's end.
BOOL PxPrepareSelection(CExtTabModelManager& tmpl, int bDirect, int& nMode, int& nPageCount, BOOL& bReplaced)
{
    CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
    // Both values are read before PrepareRecordSelection, which can change them for the job.
    nMode = prop.SelectionMode;
    nPageCount = prop.PageCount;
    const BOOL bPrepared = tmpl.PrepareRecordSelection(bDirect);
    // RestoreJobSelection puts the page count back only if it was replaced here, so a count set in
    // the course of an ordinary job is kept.
    bReplaced = prop.PageCount != nPageCount;
    return bPrepared;
}

// The template's billing settings taken over by the view.
void PxTakeBilling(CPXTabPageView& view, const CPXTemplateProperty& prop)
{
    view.BillingMode = prop.PrintConditionMode;
    view.BillingLastPage = prop.BillingLastPage;
    view.BillingFirstPage = prop.BillingFirstPage;
    view.BillingTotalPages = prop.BillingTotalPages;
}

}  // namespace

// Sets up everything a job needs before the framework's print loop starts: permission, record
// selection, variable pages, record range and billing. FALSE means that no job may start. bDirect
// is 1 for a direct job and 0 for one with a dialog or a preview.
BOOL CPXTabPageView::PreparePrintState(int bDirect, BOOL bPreview)
{
    CExtTabModelManager* pTemplate = PxJobTemplate(*this, bPreview);
    if (!pTemplate)
        return FALSE;
    // A direct job leaves out this preparation of the view.
    if (bDirect != 1)
        PrepareViewForPrint(TRUE);
    if (!PxPrepareSelection(*pTemplate, bDirect, m_nJobSelectionMode, m_nJobPageCount, m_bJobPageCountReplaced))
        return FALSE;
    // The scan has to come first, because the next line reads the flag it sets.
    pTemplate->ScanVariablePages();
    VariablePageMode = pTemplate->m_bVariablePages ? 1 : 0;
    // The job runs from record 1 to the number of selected records; the count is valid only after
    // the selection has been prepared.
    m_nFirstRecord = 1;
    m_nLastRecord = pTemplate->CountSelectedRecords();
    PxTakeBilling(*this, pTemplate->GetTemplateProperty());
    return TRUE;
}

// Works like PreparePrintState for a job that is not direct, but covers a single record, 1 to 1.
// What gets printed is narrowed by ReprintGroups, which the caller fills afterwards and
// CountPrintSheets passes to BuildPrintList.
BOOL CPXTabPageView::PrepareReprint()
{
    CExtTabModelManager* pTemplate = PxJobTemplate(*this);
    if (!pTemplate)
        return FALSE;
    PrepareViewForPrint(TRUE);
    if (!PxPrepareSelection(*pTemplate, 0, m_nJobSelectionMode, m_nJobPageCount, m_bJobPageCountReplaced))
        return FALSE;
    pTemplate->ScanVariablePages();
    VariablePageMode = pTemplate->m_bVariablePages ? 1 : 0;
    m_nFirstRecord = 1;
    m_nLastRecord = 1;
    PxTakeBilling(*this, pTemplate->GetTemplateProperty());
    return TRUE;
}

void CPXTabPageView::RestoreJobSelection()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // A mode of -1 means that nothing is saved. OnEndPrinting and the command that started the job
    // both call this method, and the second call ends here instead of writing old values over
    // newer ones.
    if (!pTemplate || m_nJobSelectionMode < 0)
        return;
    // The job's choices were its own: the template keeps the selection it had.
    CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    prop.SelectionMode = m_nJobSelectionMode;
    if (m_bJobPageCountReplaced)
        prop.PageCount = m_nJobPageCount;
    m_nJobSelectionMode = -1;
    m_bJobPageCountReplaced = FALSE;
}

// ---------------------------------------------------------------------------------------
// Counting

int CPXTabPageView::CountPageTiles(CExtTabModel* pPage)
{
    // The number of sheets a page's canvas needs when it is larger than the printable area; a
    // missing page needs none.
    if (!pPage)
        return 0;
    RECT rcPrint{};
    pPage->GetPageMargins(&rcPrint);
    const int pw = rcPrint.right - rcPrint.left, ph = rcPrint.bottom - rcPrint.top;
    const CRect& rcCanvas = pPage->GetCanvasRect();
    // Rounds up and gives 0 for a divisor that is not positive. A canvas of 2000 x 1500 on an area
    // of 800 x 1100 needs 3 columns and 2 rows, so 6 tiles.
    const auto ceilDiv = [](int n, int d) { return d <= 0 ? 0 : n / d + (n % d > 0 ? 1 : 0); };
    // The canvas rectangle can have its sides swapped, hence the absolute values.
    const int nTiles = ceilDiv(std::abs(rcCanvas.Width()), pw) * ceilDiv(std::abs(rcCanvas.Height()), ph);
    pPage->SetOptionC(nTiles);
    return nTiles;
}

// Counts the output pages of one record, with pages in a repeat group counted once for each pass.
// Every page adds its tiles once; the first page after a group adds the group's further passes. A
// group of 1 and 2 tiles repeated 3 times and a plain page of 1 tile give 3 + 3 * 2 + 1 = 10.
// GetPageForOutputPage walks the pages by the same rules, so the two must change together.
int CPXTabPageView::CountOutputPages()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || pTemplate->GetPageCount() == 0)
        return 1;
    long long nTotal = 0, nGroupTiles = 0;
    int nGroupRepeat = 0;
    for (int i = 0; i < pTemplate->GetPageCount(); ++i) {
        CExtTabModel* pPage = pTemplate->GetTemplatePage(i);
        if (!pPage)
            continue;
        const CPXModelPageProperty& prop = pPage->GetPageProperty();
        const int nTiles = CountPageTiles(pPage);
        if (prop.RepeatGroup == 1) {
            nGroupTiles += nTiles;
            // The largest repeat count among the group's pages holds for the whole group.
            nGroupRepeat = std::max(nGroupRepeat, prop.RepeatCount);
        } else if (nGroupTiles > 0 || nGroupRepeat > 0) {
            nTotal += nGroupTiles * std::max(nGroupRepeat - 1, 0);
            nGroupTiles = 0;
            nGroupRepeat = 0;
        }
        nTotal += nTiles;
    }
    // At least one page, and no more than an int can hold. The result is also left in the
    // template.
    const int nResult = nTotal <= 0 ? 1 : static_cast<int>(std::min<long long>(nTotal, INT_MAX));
    pTemplate->m_nPageCount = nResult;
    return nResult;
}

// The inverse of CountOutputPages: finds the template page and the tile, counted from 1, for an
// output page counted from 1. A number outside the record's pages, 0 included, gives null and tile
// 0. It also sets the template's repeat counter to the pass the page belongs to.
CFODataModel* CPXTabPageView::GetPageForOutputPage(int* pnPage, int* pnTile)
{
    if (pnTile)
        *pnTile = 0;
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pnPage)
        return nullptr;
    pTemplate->m_nRepeatCounter = 1;
    const long long k = *pnPage;
    long long nStart = 0;
    std::vector<CExtTabModel*> group;
    int nGroupRepeat = 0;
    for (int i = 0; i < pTemplate->GetPageCount(); ++i) {
        CExtTabModel* pPage = pTemplate->GetTemplatePage(i);
        if (!pPage)
            continue;
        const CPXModelPageProperty& prop = pPage->GetPageProperty();
        if (prop.RepeatGroup == 1) {
            group.push_back(pPage);
            nGroupRepeat = std::max(nGroupRepeat, prop.RepeatCount);
        } else if (!group.empty()) {
            // nStart already lies behind the group's first pass, which was matched page by page;
            // what is left are the nGroupRepeat - 1 further passes of E tiles each.
            long long E = 0;
            for (CExtTabModel* p : group)
                E += CountPageTiles(p);
            const long long nRepeats = E * std::max(nGroupRepeat - 1, 0);
            // E > 0 also protects the divisions below. With a group of 1 and 2 tiles repeated 3
            // times, output page 8 has nStart 3 and E 3: the pass is 4 / 3 + 2 = 3 and f is 4 % 3
            // + 1 = 2, which is tile 1 of the second page.
            if (E > 0 && k > nStart && k <= nStart + nRepeats) {
                pTemplate->m_nRepeatCounter = static_cast<int>((k - nStart - 1) / E + 2);
                long long f = (k - nStart - 1) % E + 1;
                for (CExtTabModel* p : group) {
                    const int t = CountPageTiles(p);
                    if (f <= t) {
                        if (pnTile)
                            *pnTile = static_cast<int>(f);
                        return p;
                    }
                    f -= t;
                }
            }
            // Later pages are numbered after all passes, whether or not the wanted page was among
            // them.
            nStart += nRepeats;
            group.clear();
            nGroupRepeat = 0;
        }
        const int nTiles = CountPageTiles(pPage);
        if (k > nStart && k <= nStart + nTiles) {
            if (pnTile)
                *pnTile = static_cast<int>(k - nStart);
            return pPage;
        }
        nStart += nTiles;
    }
    return nullptr;
}

// Works out how many cells fit on one sheet. All pages of a record share one layout, so the page
// with the smallest grid decides. It also sets OutputPagesPerRecord, on which the print loop's
// page arithmetic rests.
void CPXTabPageView::ComputeSheetCells()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    OutputPagesPerRecord = CountOutputPages();
    if (!pTemplate)
        return;
    pTemplate->m_nLayoutCount = OutputPagesPerRecord;
    long long nCells = 9999;
    for (int i = 0; i < pTemplate->GetPageCount(); ++i) {
        CExtTabModel* pPage = pTemplate->GetTemplatePage(i);
        if (!pPage)
            continue;
        RECT rc{};
        pPage->GetPageMargins(&rc);
        const double W = rc.right - rc.left, H = rc.bottom - rc.top;
        double w = 0, h = 0;
        pPage->GetPageExtents(&w, &h);
        // The gaps are converted in place to the unit in which the page is measured before they
        // are added to its sizes.
        double gx = pPage->GetPageProperty().HorizontalGap, gy = pPage->GetPageProperty().VerticalGap;
        pPage->ConvertToUnit(gx, 0);
        pPage->ConvertToUnit(gy, 1);
        long long nColumns = w > 0 ? static_cast<long long>(W / w) : 0;
        long long nRows = h > 0 ? static_cast<long long>(H / h) : 0;
        // n cells have only n - 1 gaps between them, so one gap is added to the sheet's width
        // before dividing. For a width of 210, cells of 50 and gaps of 5, 210 / 50 gives 4, but
        // 215 / 55 gives the 3 that really fit.
        if (nColumns > 1)
            nColumns = static_cast<long long>((gx + W) / (gx + w));
        if (nRows > 1)
            nRows = static_cast<long long>((gy + H) / (gy + h));
        nCells = std::min(nCells, nColumns * nRows);
    }
    // A page without a size, or larger than the sheet, gives 0 cells; the sheet then still carries
    // one.
    CellsPerSheet = static_cast<int>(std::max<long long>(nCells, 1));
    Stacking = CellsPerSheet > 1 ? 1 : 0;
}

int CPXTabPageView::GetJobDuplexMode()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // Two-sided printing applies only to a template of exactly two pages, front and back.
    if (!pTemplate || pTemplate->GetPageCount() != 2)
        return 0;
    return pTemplate->GetTemplateProperty().DuplexMode;
}

int CPXTabPageView::CountPrintSheets()
{
    // This must come first: it sets the cells per sheet and the output pages per record used
    // below.
    ComputeSheetCells();
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return OutputPagesPerRecord;
    const long long nUnits = pTemplate->BuildPrintList(ReprintGroups);
    // Rounds up, so that a partly filled last sheet counts: 25 units on sheets of 8 cells give (25
    // + 7) / 8 = 4. With 2 output pages per record the result is 4 * 2 = 8.
    const long long nSheets = Stacking ? (nUnits + CellsPerSheet - 1) / CellsPerSheet : nUnits;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    ImpositionOrder.SheetCount = static_cast<int>(std::min<long long>(nSheets, INT_MAX));
    ImpositionOrder.StackPriority = prop.RepeatPriority[0];
    ImpositionOrder.ColumnPriority = prop.RepeatPriority[1];
    ImpositionOrder.RowPriority = prop.RepeatPriority[2];
    ImpositionOrder.PageOrderDirection = prop.PageOrderDirection;
    ImpositionOrder.HorizontalDirection = prop.HorizontalDirection;
    ImpositionOrder.VerticalDirection = prop.VerticalDirection;
    ImpositionOrder.SplitPrintOn = prop.SplitPrintOn;
    ImpositionOrder.SplitEveryPapers = prop.SplitEveryPapers;
    pTemplate->NumberLayoutPages();
    return static_cast<int>(std::min<long long>(nSheets * OutputPagesPerRecord, INT_MAX));
}

// ---------------------------------------------------------------------------------------
// The print loop

BOOL CPXTabPageView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pInfo || !pTemplate)
        return FALSE;
    // A direct job shows no print dialog.
    if (m_bDirectJob)
        pInfo->m_bDirect = TRUE;
    // The program's print dialog takes over the framework's, with the choices made so far.
    if (ThePrintWindowHooks().pfnCreatePrintDialog)
        if (CPrintDialog* pDialog = ThePrintWindowHooks().pfnCreatePrintDialog(pTemplate)) {
            CPrintDialog* pOld = pInfo->m_pPD;
            // The copied structure carries the printer's device context along. The old dialog's
            // handle is cleared before it is deleted, so that only the new dialog holds the
            // context.
            pDialog->m_pd = pOld->m_pd;
            pDialog->SetDeviceName(pOld->GetDeviceName());
            pDialog->m_strOutputFile = pOld->m_strOutputFile;
            pDialog->m_nPaperWidth = pOld->m_nPaperWidth;
            pDialog->m_nPaperHeight = pOld->m_nPaperHeight;
            pDialog->m_nDpi = pOld->m_nDpi;
            pOld->m_pd.hDC = nullptr;
            delete pOld;
            pInfo->m_pPD = pDialog;
        }
    pInfo->m_pPD->m_pd.Flags |= kPxPdNoSelection | kPxPdNoPageNums | PD_USEDEVMODECOPIES | kPxPdHidePrintToFile |
                                kPxPdEnablePrintTemplate;

    // The shown page's printer becomes the application's; its device mode is the job's.
    CFODataModel* pShown = GetCurrentModel();
    // A view that shows no page takes its printer from the template's first page.
    if (!pShown && pTemplate->GetPageCount() > 0)
        pShown = pTemplate->GetTemplatePage(0);
    FOFreePrinterBlock(m_pJobDevMode);
    if (pShown) {
        pShown->SelectPrinter();
        // Taken before the printer defaults are read, so that the comparison below can tell
        // whether the page really changed.
        const std::string strBefore = PxPrinterOfPage(*pShown);
        if (pShown->ReadPrinterDefaults() != 1) {
            pShown->UpdatePageFromPrinter();
            // Only a page that took another printer or paper changed: without a default
            // printer to take, nothing did.
            if (PxPrinterOfPage(*pShown) != strBefore)
                pShown->SetModifiedFlag(TRUE);
        }
        m_pJobDevMode = FOCopyPrinterBlock(pShown->GetPageSetup().hDevMode);
    }
    // If the page has no usable device mode, one is created for the printer named in the dialog.
    if (!m_pJobDevMode || !FODevMode(m_pJobDevMode).IsValid()) {
        FOFreePrinterBlock(m_pJobDevMode);
        m_pJobDevMode = FODevMode::Create(pInfo->m_pPD->GetDeviceName());
    }

    pTemplate->PrepareAreaExports();
    pTemplate->m_pCurrentPrintPage = nullptr;
    // Shapes that change while printing have their state saved before the first sheet is drawn;
    // the page states of a variable-page job follow below for the same reason.
    if (pTemplate->m_bChangingShapes || pTemplate->m_bConditionShift)
        pTemplate->SaveShapeStates();
    if (VariablePageMode)
        pTemplate->SavePageStates();

    if (SplitActive == 1) {
        // The call also replaces the template's selection with the part, so the range set by
        // PreparePrintState no longer holds and is set again below.
        ExpandedPartName = ExpandSplitPartName(SplitPartName, SplitFirstRecord, SplitLastRecord);
        m_nFirstRecord = 1;
        m_nLastRecord = pTemplate->CountSelectedRecords();
    } else {
        ExpandedPartName = SplitPartName;
    }
    if (SplitNaming == 1 && GetPrintDocument()) {
        m_strSavedTitle = GetPrintDocument()->GetPrintTitle();
        GetPrintDocument()->SetPrintTitle(ExpandedPartName);
        if (ExpandedPartName.IsEmpty())
            AfxMessageBox(u"Empty?");
    }

    PrepareResult = DoPreparePrinting(pInfo) ? 1 : 0;
    // After a cancelled dialog the job ends here, before trays are assigned or output files begun.
    if (!PrepareResult)
        return FALSE;
    // The job's trays come from the printer's map; the pages keep their own.
    m_traysBefore.clear();
    for (int i = 0; i < pTemplate->GetPageCount(); ++i)
        if (CExtTabModel* pPage = pTemplate->GetTemplatePage(i))
            m_traysBefore.emplace_back(pPage, pPage->GetPageProperty().m_nPaperSource);
    // The printer's name is read after the dialog has closed, because the user may have chosen
    // another printer there.
    AssignPageTrays(*pTemplate, pInfo->m_pPD->GetDeviceName());
    // Collects the reason of a failed output file; OnEndPrinting turns it into the job's failure.
    m_strOutputFailure.Empty();
    BeginHtmlOutput();
    BeginImageOutput();
    BeginTextOutput();

    const int N = VariablePageMode ? BeginVariablePrintCount() : CountPrintSheets();
    m_nPrintedTotal = N;
    pTemplate->m_nPageCount = N;
    WORD nEnd = 0;
    // -1 means that the number of pages is not known yet. The dialog's page fields are 16 bits
    // wide, so every other count has to be brought into that range.
    if (N == -1)
        nEnd = 0xFFFF;
    else if (N > 65535) {
        AfxMessageBox(FOLoadStringOr(IDS_PX_PAGE_LIMIT, u"The printer supports up to 65,535 sheets of paper each time.")
                          .GetString(),
                      MB_ICONINFORMATION);
        nEnd = 0xFFFE;
    } else
        nEnd = static_cast<WORD>(std::max(N, 0));
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    pd.nFromPage = 1;
    pd.nToPage = nEnd;
    pd.nMinPage = 1;
    pd.nMaxPage = nEnd;
    if (VariablePageMode)
        pInfo->m_nNumPreviewPages = 1;
    return PrepareResult;
}

void CPXTabPageView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // From here to the barcode errors, all that one job collects is reset, so that nothing of an
    // earlier job shows up in this one.
    m_pProgress.reset();
    m_bProgressTried = FALSE;
    m_nLastPrintedPage = 0;
    m_pageRecords.clear();
    m_nSelectedUnit = -1;
    m_nLastOutputGroup = -1;
    m_bSetSent = FALSE;
    ClearBarcodePrintErrors();
    // A job whose scripts keep being stopped ends with the reason rather than costing every
    // record the full time limit.
    m_pScriptStops.reset();
    if (pInfo && !pInfo->m_bPreview)
        m_pScriptStops = std::make_unique<CScriptStopCounter>();
    if (CExtTabModelManager* pTemplate = GetTemplateModel()) {
        const CLNVDPSource* pSource = pTemplate->GetMainSource();
        // OnPrint compares the source's failure count with this one, so failures from before the
        // job do not stop it.
        m_nSourceFailures = pSource ? pSource->GetFailureCount() : 0;
        pTemplate->ClearPageConditionFailure();
        pTemplate->ResetCurrentSheet();
        // The record count the pages show ("Record 3 of 10").
        pTemplate->m_nRecordCount =
            pTemplate->IsMainSourceOpen() ? pTemplate->GetRecordCount() : pTemplate->CountSelectedRecords();
        pTemplate->SetFormShapesPrintMode(1, FALSE);
        m_substitutionBefore.clear();
        for (int i = 0; i < pTemplate->GetPageCount(); ++i)
            if (CExtTabModel* pPage = pTemplate->GetTemplatePage(i)) {
                // The old setting has to be saved before the next line switches it on;
                // OnEndPrinting puts it back.
                m_substitutionBefore.emplace_back(pPage, pPage->IsSubstitutionOn());
                pPage->SetSubstitutionOn(1);
            }
    }
    CFOTabPageView::OnBeginPrinting(pDC, pInfo);
    BeginPrintHistory(pDC, pInfo);
    // Two-sided printing and the paper are the document's: set before it starts. The template's
    // "flip on the edge" asks for the long edge when the printer settings name no duplex mode.
    FODevMode dm(m_pJobDevMode);
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // Duplex and paper are set only on a real printer's context, not for a preview.
    if (pTemplate && dm.IsValid() && IsPrinterDC(pDC, pInfo)) {
        // A duplex mode named in the printer settings wins over the template's.
        const BOOL bNamed = (dm.GetFields() & FO_DM_DUPLEX) && dm.GetDuplex() > FO_DMDUP_SIMPLEX;
        if (!bNamed && GetJobDuplexMode() == 1)
            dm.SetDuplex(DMDUP_VERTICAL);
        // The sheets are the shown page's paper (a printer's size or the user's own).
        ResetPrinterDC(pDC, pInfo);
    }
}

void CPXTabPageView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Without print info the call is for drawing on the screen, where no job state may be touched.
    if (!pInfo) {
        CFOTabPageView::OnPrepareDC(pDC, pInfo);
        return;
    }
    if (!pInfo->m_bPreview) {
        if (!m_bProgressTried) {
            // Set before the attempt, so that a job without a progress window does not try again
            // on every page.
            m_bProgressTried = TRUE;
            // The framework's status window gives way to the progress window; nothing shows
            // while nobody watches.
            if (CPrintStatusWnd* pStatus = CPrintStatusWnd::GetCurrent())
                pStatus->ShowWindow(SW_HIDE);
            if (!IsBatchPrint() && ThePrintWindowHooks().pfnCreateProgress) {
                const CString strDocument = m_pDocument ? m_pDocument->GetTitle() : PrintJobName;
                m_pProgress.reset(ThePrintWindowHooks().pfnCreateProgress(this, strDocument,
                                                                          pInfo->m_pPD->GetDeviceName(), CString()));
                if (m_pProgress)
                    m_pProgress->SetRange(static_cast<int>(pInfo->GetFromPage()), static_cast<int>(pInfo->GetToPage()));
            }
        }
        if (m_pProgress)
            m_pProgress->SetPage(static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetToPage()));
    }
    if (VariablePageMode)
        PrepareRecordPlanPage(pDC, pInfo);
    else
        PreparePrintPage(pDC, pInfo);
    m_nLastPrintedPage = static_cast<int>(pInfo->m_nCurPage);
    if (CExtTabModelManager* pTemplate = GetTemplateModel()) {
        pTemplate->m_nPageNumber = m_nLastPrintedPage;
        // The sheet's index in the job, as the export counts it.
        pTemplate->m_nPrintIndex = m_nLastPrintedPage - 1;
    }
}

// Maps the tile's rectangle to the sheet and, on a printing context, moves it to its exact place
// on the paper.
void CPXTabPageView::PrepareTileDC(CDC* pDC, CPrintInfo* pInfo, CFODataModel* pPage, int nTile)
{
    CRect rcTile;
    GetTileRect(&rcTile, pPage, &nTile);
    FOTabPagePrint::PrepareTileDC(this, pDC, pInfo, rcTile);
    if (pDC && pPage && pDC->IsPrinting())
        PlaceSheetAtMargins(pDC, *pPage, rcTile.TopLeft());
}

// The sheet's top left corner exactly where the page's margins (and the printer's unprintable
// edge) put it on the paper: the margins in whole logical units and the canvas's printer shift
// would leave label stock up to two points off its cuts.
void CPXTabPageView::PlaceSheetAtMargins(CDC* pDC, CFODataModel& page, const CPoint& ptSheet)
{
    // A context that reports no resolution cannot be converted, so it keeps its mapping.
    const int nDpiX = pDC->GetDeviceCaps(LOGPIXELSX), nDpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    if (nDpiX <= 0 || nDpiY <= 0)
        return;
    FOPageSetupRecord record;
    // The record's two printer blocks are released below; the margins are copied out beforehand.
    page.GetPrintSettings(record);
    const DWORD nUnits = page.GetPageSetupUnits() ? page.GetPageSetupUnits() : FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    RECT rcEdge{0, 0, 0, 0};
    FOGetPrinterMargins(FOGetAppPrinter(), record.hDevNames, record.hDevMode, rcEdge, nUnits);
    const RECT rcMargin = record.rtMargin;
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
    // Units of the record a device pixel.
    const double dPerInch = nUnits == FO_PSD_INTHOUSANDTHSOFINCHES ? 1000.0 : 2540.0;
    // Converts by way of inches with rounding: a margin of 500 hundredths of a millimetre at 600
    // dpi is 500 * 600 / 2540 = 118 device pixels.
    const auto device = [&](LONG nValue, int nDpi) { return static_cast<int>(std::lround(nValue * nDpi / dPerInch)); };
    // Device coordinates start at the corner of the printable area and not at the paper's edge, so
    // the physical offset is taken off: 118 pixels with an offset of 100 leave 18.
    const CPoint want(device(rcEdge.left + rcMargin.left, nDpiX) - pDC->GetDeviceCaps(PHYSICALOFFSETX),
                      device(rcEdge.top + rcMargin.top, nDpiY) - pDC->GetDeviceCaps(PHYSICALOFFSETY));
    CPoint now(ptSheet);
    pDC->LPtoDP(&now);
    const CPoint org = pDC->GetViewportOrg();
    // The origin moves by the difference between the wanted and the present position: wanted 18
    // and now 20 shifts the sheet 2 pixels to the left.
    pDC->SetViewportOrg(org.x + want.x - now.x, org.y + want.y - now.y);
}

void CPXTabPageView::PreparePrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // At least 1, as the next line divides by it.
    const int P = std::max(OutputPagesPerRecord, 1);
    // The record's pages come round in turn: with 3 output pages per record, printed page 7 is (7
    // - 1) % 3 + 1 = 1.
    int k = static_cast<int>((pInfo->m_nCurPage - 1) % static_cast<UINT>(P)) + 1;
    int nTile = 0;
    auto* pPage = dynamic_cast<CExtTabModel*>(GetPageForOutputPage(&k, &nTile));
    if (pTemplate)
        pTemplate->m_pCurrentPrintPage = pPage;
    PrepareTileDC(pDC, pInfo, pPage, nTile);
    // If the page's device mode was applied to the context, the tile has to be prepared a second
    // time for the changed context.
    if (ApplyPageDevMode(pDC, pInfo, pPage))
        PrepareTileDC(pDC, pInfo, pPage, nTile);
    // The count is known: a job of 65,535 pages prints them all.
    pInfo->m_bContinuePrinting = TRUE;
    if (pTemplate)
        pTemplate->m_nLayoutNumber = k;
}

// Gives the output page within a record, counted from 1, for the page being printed. A
// variable-page job looks it up in the plan, whose first entry belongs to printed page
// PlanFirstPage + 1. A page outside the plan gives 0, for which GetPageForOutputPage returns null
// and OnPrint draws nothing.
int CPXTabPageView::GetOutputPageOf(CPrintInfo* pInfo) const
{
    if (VariablePageMode) {
        // Signed 64-bit arithmetic makes a page before the plan negative instead of a huge index.
        const long long i = static_cast<long long>(pInfo->m_nCurPage) - PlanFirstPage - 1;
        return i >= 0 && i < static_cast<long long>(m_plan.size()) ? m_plan[static_cast<std::size_t>(i)].nOutputPage + 1
                                                                    : 0;
    }
    const UINT P = static_cast<UINT>(std::max(OutputPagesPerRecord, 1));
    return static_cast<int>((pInfo->m_nCurPage - 1) % P) + 1;
}

void CPXTabPageView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pInfo || !pTemplate)
        return;
    int k = GetOutputPageOf(pInfo);
    int nTile = 0;
    auto* pPage = dynamic_cast<CExtTabModel*>(GetPageForOutputPage(&k, &nTile));
    pTemplate->m_pCurrentPrintPage = pPage;
    if (!pPage)
        return;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    // Zeroed for every page, so that a shift used earlier does not remain when the setting is off.
    CalibrationX = CalibrationY = 0.0;
    if (prop.CalibrateShift == 1) {
        CalibrationX = FOUnitToPixelsF(FO_UNIT_MILLIMETER, prop.CalibrateOffsetX, FALSE);
        CalibrationY = FOUnitToPixelsF(FO_UNIT_MILLIMETER, prop.CalibrateOffsetY, TRUE);
    }
    CellGapX = pPage->GetPageProperty().HorizontalGap;
    CellGapY = pPage->GetPageProperty().VerticalGap;
    // The members hold the page's raw gaps until these calls convert them in place, 0 for the
    // horizontal and 1 for the vertical direction.
    pPage->ConvertToUnit(CellGapX, 0);
    pPage->ConvertToUnit(CellGapY, 1);
    m_rcPrint = pInfo->m_rectDraw;
    DrawSheet(pDC, pPage, &nTile, &pInfo->m_bPreview, pInfo);
    // Read after the sheet is drawn; a preview leaves no page records.
    if (!pInfo->m_bPreview)
        m_pageRecords.push_back(pTemplate->m_nRecordNumber);
    // A record that can no longer be read (its file changed since it was loaded) would print as
    // empty fields: the job stops with the source's reason instead.
    if (const CLNVDPSource* pSource = pTemplate->GetMainSource();
        !pInfo->m_bPreview && pSource && pSource->GetFailureCount() != m_nSourceFailures)
        pInfo->m_strJobFailure = pSource->GetLastError();
    // A failure already noted is kept, so the job reports the first reason and not a consequence
    // of it.
    if (m_pScriptStops && m_pScriptStops->IsExceeded() && pInfo->m_strJobFailure.IsEmpty())
        pInfo->m_strJobFailure = m_pScriptStops->GetFailure();
    if (!pInfo->m_bPreview && pInfo->m_strJobFailure.IsEmpty() && !pTemplate->GetPageConditionFailure().IsEmpty())
        pInfo->m_strJobFailure = pTemplate->GetPageConditionFailure();
    // The set text ends the job inside its last page: after the document ends nothing more
    // reaches the printer.
    if (!VariablePageMode && pInfo->m_nCurPage >= std::min(pInfo->GetToPage(), pInfo->GetMaxPage()))
        SendSetPostScript(pDC, pInfo);
}

// Undoes in the template and the view what OnPreparePrinting and OnBeginPrinting set up, after the
// output files are finished. A preview ends here too.
void CPXTabPageView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_pProgress.reset();
    m_pScriptStops.reset();
    // The files are ended before the failure text is looked at, because ending them can still
    // fail.
    EndHtmlOutput();
    EndImageOutput();
    EndTextOutput();
    // The job fails with the reason of an output file that could not be written.
    if (!m_strOutputFailure.IsEmpty() && pInfo && pInfo->m_strJobFailure.IsEmpty())
        pInfo->m_strJobFailure = m_strOutputFailure;
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (pTemplate) {
        pTemplate->m_pCurrentPrintPage = nullptr;
        EndPrintHistory(pDC, pInfo);
        pTemplate->SetCurrentSheet(-1);
        pTemplate->RestoreTableShapes();
        if (VariablePageMode)
            pTemplate->ResetFilledPages(1);
        if (pTemplate->m_bFilled)
            pTemplate->ResetFilledShapes(1);
        pTemplate->SetFormShapesPrintMode(0, FALSE);
        // The pages show values again as before the job (a page is built showing them).
        for (int i = 0; i < pTemplate->GetPageCount(); ++i)
            if (CExtTabModel* pPage = pTemplate->GetTemplatePage(i)) {
                // A page with no saved setting shows its values.
                int nFlag = 1;
                for (const auto& [pBefore, nBefore] : m_substitutionBefore)
                    if (pBefore == pPage)
                        nFlag = nBefore;
                pPage->SetSubstitutionOn(nFlag);
            }
        m_substitutionBefore.clear();
        // The saved pointer is compared with the template's present pages before it is used, so a
        // page that left the template during the job is not touched.
        for (const auto& [pPage, nTray] : m_traysBefore)
            for (int i = 0; i < pTemplate->GetPageCount(); ++i)
                if (pTemplate->GetTemplatePage(i) == pPage)
                    pPage->GetPageProperty().m_nPaperSource = nTray;
        m_traysBefore.clear();
        // The selection has to be restored first, so that the record count below is that of the
        // template's own selection.
        RestoreJobSelection();
        m_nFirstRecord = 1;
        m_nLastRecord = pTemplate->CountSelectedRecords();
    }
    CFOTabPageView::OnEndPrinting(pDC, pInfo);
    SendSetPostScript(pDC, pInfo);
    if (SplitNaming == 1 && GetPrintDocument()) {
        GetPrintDocument()->SetPrintTitle(m_strSavedTitle);
        m_strSavedTitle.Empty();
    }
    if (pTemplate)
        pTemplate->ResetCurrentSheet();
    FOFreePrinterBlock(m_pJobDevMode);
    // Comes last, so that the message box appears only after the template, the title and the
    // printer block are back in order.
    ReportBarcodePrintErrors();
}

// Asks before printing a template that is bound to fields the data lacks. TRUE means go on, which
// is also the answer, without a question, when nothing is missing.
BOOL CPXTabPageView::ConfirmBoundFields(CExtTabModelManager& tmpl)
{
    CStringArray arMissing;
    tmpl.GetMissingBoundFields(arMissing);
    if (arMissing.IsEmpty())
        return TRUE;
    CString strNames;
    // Lists the fields as "[Name], [City]".
    for (INT_PTR i = 0; i < arMissing.GetSize(); ++i)
        strNames += (i ? u", [" : u"[") + arMissing[i] + u"]";
    CString strText;
    strText.Format(u"The data has no field %s that the template is bound to: those shapes show the field's name "
                   u"instead of a value.",
                   strNames.GetString());
    // A run nobody watches cannot say Yes: its job is not printed, with the reason in the log.
    if (IsBatchPrint()) {
        AfxMessageBox((strText + u"\r\nThe job is not printed.").GetString(), MB_ICONERROR);
        return FALSE;
    }
    return AfxMessageBox((strText + u"\r\nGo on all the same?").GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CPXTabPageView::ReportBarcodePrintErrors()
{
    const std::vector<BarcodePrintError>& errors = GetBarcodePrintErrors();
    // The total is taken separately from the list and drives the closing line: a total of 14 with
    // ten lines shown adds "... and 4 more."
    const std::size_t nCount = GetBarcodePrintErrorCount();
    if (nCount == 0)
        return;
    constexpr std::size_t kShown = 10;
    CString strText;
    strText.Format(u"%lld barcode(s) could not be printed:", static_cast<long long>(nCount));
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i) {
        const BarcodePrintError& e = errors[i];
        CString strLine;
        // A negative record means that the error belongs to no record; others count from 0 and are
        // shown from 1.
        if (e.record >= 0)
            strLine.Format(u"\n%s, record %d: %s", e.shape.GetString(), e.record + 1, e.text.GetString());
        else
            strLine.Format(u"\n%s: %s", e.shape.GetString(), e.text.GetString());
        strText += strLine;
    }
    if (nCount > kShown) {
        CString strMore;
        strMore.Format(u"\n... and %lld more.", static_cast<long long>(nCount - kShown));
        strText += strMore;
    }
    // errors refers to the list that is emptied here, so the text must be complete by now. Emptied
    // before the message appears, the same errors cannot be reported twice.
    ClearBarcodePrintErrors();
    AfxMessageBox(strText.GetString(), MB_ICONWARNING);
}
