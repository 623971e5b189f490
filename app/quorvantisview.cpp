// The template view: batches and workflow runs, zoom panes, form actions and the window around
// the print view.
#include "quorvantisview.h"
#include "afxjoints.h"

#include "childframe.h"
#include "cmdtarget.h"
#include "print.h"
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"

#include "manager/extabmodelmanager.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "shape/focompositeshape.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"
#include "winapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {

// Only the pointer is kept, so the object passed to SetQuorvantisViewHooks has to stay alive while
// it is installed. Null selects the defaults.
CQuorvantisViewHooks* g_pQvViewHooks = nullptr;
AFX_JOINT_LAYERED_HOOKS(CQuorvantisViewHooks, TheQuorvantisViewHooks, CQuorvantisViewHookLayer, SetZoomPanes, ShowContextMenu, ShowWorkflowDesign, ValidateWorkflowRun, RunWorkflowDialog, ShowSubmitPreview, EditAutoPrintOptions, CreateFolderHandler, AddWatch, IsWatching, RemoveWatch, AddFolderHandler, RemoveFolderHandler, ChooseReprintRecords, EditSplitPrint, SplitPrint, EditHistoryFields, ShowPrintHistory, EditEmbedPostScript, ChangeBackground, ShowComponentsList);

// Form button properties.
constexpr int kQvPropAction = 9260;
// For action 2 this number from 1 to 7 picks the heading of the submit preview.
constexpr int kQvPropTarget = 9262;
// OnFormSubmit acts on this number for action 6 only.
constexpr int kQvPropNavigation = 9264;
// Used by navigation 3 alone, which goes to the page of this name.
constexpr int kQvPropPageName = 9265;

// Records per batch when the caller of PrintRecordsInBatches asks for fewer than 1.
constexpr int kQvDefaultBatch = 1000;
// "Open the folder monitoring system failed.\r\nFolder: [%s]"
constexpr UINT kQvIdsWatchFailed = 93;

// Both directions go through UTF-8, so names with non-Latin characters survive the trip between
// the two string classes.
QString QvToQ(const CString& str) { return QString::fromStdString(str.ToUtf8()); }
CString QvFromQ(const QString& str) { return CString::FromUtf8(str.toStdString()); }

// The folder with one trailing separator.
CString QvFolderPath(const QString& strFolder)
{
    // cleanPath drops a trailing separator except on a root, hence the test before one is added:
    // "/in//" becomes "/in/" and "/" stays "/". An empty string would come out as "/", the root,
    // so a caller has to deal with an empty folder first.
    QString str = QDir::cleanPath(strFolder);
    if (!str.endsWith(u'/'))
        str += u'/';
    return QvFromQ(str);
}

// The product is formed in 64 bits, so large operands do not overflow before the division. The
// quotient is cut toward zero, and c must not be 0.
int QvMulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b) / c); }

// Builds "name=value" pairs joined by "&". The names set the count: names a and b with the single
// value 1 give "a=1&b=", and surplus values are dropped.
CString QvJoinPairs(const CStringArray& arNames, const CStringArray& arValues)
{
    CString strText;
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i) {
        if (i)
            strText += u"&";
        strText += arNames[i] + u"=" + (i < arValues.GetSize() ? arValues[i] : CString());
    }
    return strText;
}

}  // namespace

CQuorvantisViewHooks& TheQuorvantisViewHooks()
{
    static CQuorvantisViewHooks defaults;
    return g_pQvViewHooks ? *g_pQvViewHooks : defaults;
}

// The fallback is a default set of its own and not TheQuorvantisViewHooks(): the layer may itself
// be the installed set, and a call passed back to it would recurse without end.
CQuorvantisViewHooks& CQuorvantisViewHookLayer::Next()
{
    static CQuorvantisViewHooks defaults;
    return m_pNext ? *m_pNext : defaults;
}

void CQuorvantisViewHookLayer::SetZoomPanes(const CString& strText, int nSliderPos) { Next().SetZoomPanes(strText, nSliderPos); }
void CQuorvantisViewHookLayer::ShowContextMenu(CQuorvantisView& view, CPoint point) { Next().ShowContextMenu(view, point); }
void CQuorvantisViewHookLayer::ShowWorkflowDesign() { Next().ShowWorkflowDesign(); }
BOOL CQuorvantisViewHookLayer::ValidateWorkflowRun(CQuorvantisView& view) { return Next().ValidateWorkflowRun(view); }
void CQuorvantisViewHookLayer::RunWorkflowDialog(CQuorvantisView& view, int nRecords) { Next().RunWorkflowDialog(view, nRecords); }
void CQuorvantisViewHookLayer::ShowSubmitPreview(const CString& strText) { Next().ShowSubmitPreview(strText); }
BOOL CQuorvantisViewHookLayer::EditAutoPrintOptions(CQvAutoPrintOptions& options) { return Next().EditAutoPrintOptions(options); }
CQvFolderHandler* CQuorvantisViewHookLayer::CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                                                const CString& strError)
{
    // The handler made below is handed up unchanged; the view that asked for it deletes it.
    return Next().CreateFolderHandler(strWatched, strArchive, strError);
}
int CQuorvantisViewHookLayer::AddWatch(const CString& strFolder, CQvFolderHandler* pHandler) { return Next().AddWatch(strFolder, pHandler); }
BOOL CQuorvantisViewHookLayer::IsWatching(const CString& strFolder) { return Next().IsWatching(strFolder); }
void CQuorvantisViewHookLayer::RemoveWatch(const CString& strFolder) { Next().RemoveWatch(strFolder); }
void CQuorvantisViewHookLayer::AddFolderHandler(CQvFolderHandler* pHandler) { Next().AddFolderHandler(pHandler); }
void CQuorvantisViewHookLayer::RemoveFolderHandler(CQvFolderHandler* pHandler) { Next().RemoveFolderHandler(pHandler); }
BOOL CQuorvantisViewHookLayer::ChooseReprintRecords(CExtTabModelManager& model, int nSelected, CArray<int, int>& arGroups,
                                                    CStringArray& arPageLists)
{
    return Next().ChooseReprintRecords(model, nSelected, arGroups, arPageLists);
}
BOOL CQuorvantisViewHookLayer::EditSplitPrint(CExtTabModelManager& model, CQvSplitPrintChoice& choice)
{
    return Next().EditSplitPrint(model, choice);
}
void CQuorvantisViewHookLayer::SplitPrint(CQuorvantisView& view, const CQvSplitPrintChoice& choice) { Next().SplitPrint(view, choice); }
BOOL CQuorvantisViewHookLayer::EditHistoryFields(CExtTabModelManager& model) { return Next().EditHistoryFields(model); }
void CQuorvantisViewHookLayer::ShowPrintHistory(CQuorvantisView& view) { Next().ShowPrintHistory(view); }
BOOL CQuorvantisViewHookLayer::EditEmbedPostScript(CExtTabModelManager& model) { return Next().EditEmbedPostScript(model); }
BOOL CQuorvantisViewHookLayer::ChangeBackground(CFODataModel& page) { return Next().ChangeBackground(page); }
void CQuorvantisViewHookLayer::ShowComponentsList(CFODataModel& page, CQuorvantisView& view) { Next().ShowComponentsList(page, view); }

void SetQuorvantisViewHooks(CQuorvantisViewHooks* pHooks) { g_pQvViewHooks = pHooks; }

IMPLEMENT_DYNCREATE(CQuorvantisView, CPXTabPageView)

// The canvas shows each page with its master page.
CQuorvantisView::CQuorvantisView() { SetPageModeOption(TRUE); }

CQuorvantisView::~CQuorvantisView()
{
    // Takes the folder watch down and deletes the handler while the view's members still exist.
    // This calls the installed hooks, so they have to outlive the view. The centre window below is
    // cleared only if it is still this view, because another view may have taken it over on
    // activation.
    StopAutomaticPrint();
    // The data library's dialogs no longer centre on this view.
    if (CExtTabModelManager* pTemplate = GetTemplateModel(); pTemplate && pTemplate->GetSourceManager().GetCenterWnd() == this)
        pTemplate->GetSourceManager().SetCenterWnd(nullptr);
}

// Null when there is no document or it is of another class, so callers test the result.
CQuorvantisDoc* CQuorvantisView::GetTemplateDoc() const { return dynamic_cast<CQuorvantisDoc*>(GetDocument()); }

// ---------------------------------------------------------------------------------------
// Hooks of the print view

void CQuorvantisView::PrepareViewForPrint(BOOL bRefresh)
{
    // Leaves the view on the normal page with record group -1, which means no record is shown;
    // groups from 0 up are records. The jump to the first page happens only on a refresh and only
    // inside a CChildFrame.
    OnNormalPageCmd();
    if (CQuorvantisDoc* pDoc = GetTemplateDoc())
        pDoc->SetCurrentRecordGroup(-1);
    if (bRefresh)
        if (auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame()))
            pFrame->GoToFirstPage();
}

void CQuorvantisView::UpdatePrintJobName()
{
    // A document without a path leaves PrintJobName as it was, so a name set earlier is not
    // replaced by an empty one.
    if (CQuorvantisDoc* pDoc = GetTemplateDoc())
        if (!pDoc->GetPathName().IsEmpty())
            PrintJobName = pDoc->GetPathName();
}

void CQuorvantisView::SetDocumentTitleIfAny(const CString& strText)
{
    if (CQuorvantisDoc* pDoc = GetTemplateDoc(); pDoc && !strText.IsEmpty())
        pDoc->SetTitle(strText);
}

void CQuorvantisView::OnInitialUpdate()
{
    if (CQuorvantisDoc* pDoc = GetTemplateDoc()) {
        // The document and the template model are set before the base class call, so that they are
        // in place while the base class does its own initial update.
        SetPrintDocument(pDoc);
        SetTemplateModel(&pDoc->GetTemplate());
    }
    CPXTabPageView::OnInitialUpdate();
    if (CExtTabModelManager* pTemplate = GetTemplateModel())
        pTemplate->GetSourceManager().SetCenterWnd(this);
    if (auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        pFrame->GetPageTabs().ActivatePage(0);
    const BOOL bShow = FALSE;
    ShowRulers(&bShow);
}

void CQuorvantisView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The view set up here is pActivateView and not this object, and bActivate is not consulted: a
    // call made to the view losing activation prepares the new one just the same. When both
    // pointers name the same view nothing has changed hands, and the data pane is left alone.
    if (auto* pView = dynamic_cast<CQuorvantisView*>(pActivateView); pView && pView != pDeactiveView)
        if (CExtTabModelManager* pTemplate = pView->GetTemplateModel()) {
            pTemplate->GetSourceManager().SetCenterWnd(pView);
            TheQuorvantisDocHooks().UpdateDataPane(pTemplate->GetMainSource(), 1);
        }
    CPXTabPageView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CQuorvantisView::OnContextMenu(CWnd*, CPoint point) { TheQuorvantisViewHooks().ShowContextMenu(*this, point); }

// Three kinds of call arrive here: the state of a command's control, the question whether a
// command has a handler (pHandlerInfo set, nothing may run), and the command itself (pHandlerInfo
// null). Whatever is not matched goes on to the base class.
BOOL CQuorvantisView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Automatic print needs open data, so its control is enabled only while the main source is
    // open. OnAutomaticPrint makes the same test again, since a command can arrive by other ways
    // than the control.
    if (nCode == CN_UPDATE_COMMAND_UI && nID == ID_QV_AUTOMATIC_PRINT && pExtra) {
        CExtTabModelManager* pTemplate = GetTemplateModel();
        static_cast<CCmdUI*>(pExtra)->Enable(pTemplate && pTemplate->IsMainSourceOpen());
        return TRUE;
    }
    // The route's question whether anyone handles a command (the ribbon enables it then).
    if (nCode == CN_COMMAND && pHandlerInfo) {
        // This list and the one that runs the commands below must hold the same IDs. An ID missing
        // here would look unhandled although it works; an ID only here would be offered and then
        // fall through to the base class.
        switch (nID) {
        case ID_QV_AUTOMATIC_PRINT:
        case ID_QV_RUN_WORKFLOW:
        case ID_QV_DESIGN_WORKFLOW:
        case ID_QV_REPRINT:
        case ID_QV_SPLIT_PRINT:
        case ID_QV_LOG_OPTIONS:
        case ID_QV_LOG_VIEWER:
        case ID_QV_EMBED_POSTSCRIPT:
        case ID_QV_CHANGE_BACKGROUND:
        case ID_QV_SHAPES_PROPERTIES:
        case ID_QV_ZOOM_PERCENT_PANE:
            pHandlerInfo->pTarget = this;
            return TRUE;
        default:
            break;
        }
    }
    if (nCode == CN_COMMAND && !pHandlerInfo) {
        switch (nID) {
        case ID_QV_AUTOMATIC_PRINT:
            OnAutomaticPrint();
            return TRUE;
        case ID_QV_RUN_WORKFLOW:
            OnRunWorkflow();
            return TRUE;
        case ID_QV_DESIGN_WORKFLOW:
            TheQuorvantisViewHooks().ShowWorkflowDesign();
            return TRUE;
        case ID_QV_REPRINT:
            OnReprint();
            return TRUE;
        case ID_QV_SPLIT_PRINT:
            OnSplitPrint();
            return TRUE;
        case ID_QV_LOG_OPTIONS:
            OnLogOptions();
            return TRUE;
        case ID_QV_LOG_VIEWER:
            TheQuorvantisViewHooks().ShowPrintHistory(*this);
            return TRUE;
        case ID_QV_EMBED_POSTSCRIPT:
            OnEmbedPostScript();
            return TRUE;
        case ID_QV_CHANGE_BACKGROUND:
            OnChangeBackground();
            return TRUE;
        case ID_QV_SHAPES_PROPERTIES:
            OnShapesProperties();
            return TRUE;
        case ID_QV_ZOOM_PERCENT_PANE: {
            const BOOL bScroll = TRUE;
            ZoomToPercent(100, 0, &bScroll);
            // ZoomToPercent is followed by a refresh of the panes, as in OnZoomSlider, so text and
            // slider match the new zoom.
            UpdateZoomPanes();
            return TRUE;
        }
        default:
            break;
        }
    }
    return CPXTabPageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CQuorvantisView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base class sees the double click only if OnPageDblClk did not use it; a used one is
    // answered with result 0.
    if (message == WM_LBUTTONDBLCLK &&
        OnPageDblClk(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CPXTabPageView::OnWndMsg(message, wParam, lParam, pResult);
}

// Returns TRUE when the double click was used. Shapes are tried before the page margin, so an
// image that reaches beyond the canvas still opens for editing there.
BOOL CQuorvantisView::OnPageDblClk(UINT, CPoint point)
{
    CFODataModel* pPage = GetCurrentModel();
    if (!pPage)
        return FALSE;
    CPoint pt = point;
    // Hit tests and the canvas rectangle work in logical coordinates, while the mouse message
    // gives device ones.
    DPtoLPPoint(&pt);
    CFODrawShape* pHit = pPage->HitTestShapes(pt);
    // A hit on a composite is narrowed to the child under the point, so an image inside a group
    // can be edited directly. With no child there, the composite itself remains the hit.
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pHit))
        if (CFODrawShape* pChild = pPage->HitTestInList(pComposite->GetChildren(), pt))
            pHit = pChild;
    if (pHit && (FOIsKindOfClassName(pHit, "CPXImageSpace") || FOIsKindOfClassName(pHit, "CPXAPDFLShape"))) {
        pHit->SetView(this);
        pHit->StartTextEdit(this, pt.x, pt.y);
        SelectShapeAlone(pHit);
        return TRUE;
    }
    const CRect rcCanvas = pPage->GetCanvasRect();
    // Only the height counts: a point above or below the canvas opens the page number command,
    // while one beside it, level with the canvas, is left to the base class. The bottom edge
    // already lies outside.
    if (pt.y < rcCanvas.top || pt.y >= rcCanvas.bottom) {
        OnPageNumber();
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Print and page commands

void CQuorvantisView::OnReprint()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // When PrepareReprint refuses, the method leaves without RestoreJobSelection. Once it has
    // succeeded, every path below has to reach that call.
    if (!pTemplate || !PrepareReprint())
        return;
    // The hook fills ReprintGroups and ReprintPageLists, the view's own lists, before
    // SendDirectPrint is called. OK with no group chosen prints nothing.
    if (TheQuorvantisViewHooks().ChooseReprintRecords(*pTemplate, pTemplate->CountSelectedRecords(), ReprintGroups,
                                                      ReprintPageLists) &&
        ReprintGroups.GetSize() > 0)
        SendDirectPrint();
    // Runs after a cancelled dialog as well as after a print, to undo PrepareReprint.
    RestoreJobSelection();
}

void CQuorvantisView::OnSplitPrint()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return;
    CString strSourceName;
    if (CLNVDPSource* pSource = pTemplate->GetMainSource())
        strSourceName = QvFromQ(QFileInfo(QvToQ(pSource->GetDataBase().strDbPath)).fileName());
    CQvSplitPrintChoice choice;
    // The proposed name is the data file's name plus the range mark: "list.csv" gives
    // "list.csv#RANGE#". Without a main source the mark stands alone.
    choice.strName = strSourceName + u"#RANGE#";
    choice.nLastRecord = pTemplate->GetRecordCount();
    CQuorvantisViewHooks& hooks = TheQuorvantisViewHooks();
    if (!hooks.EditSplitPrint(*pTemplate, choice))
        return;
    // A name cleared in the dialog falls back to the data file's name without the range mark.
    if (choice.strName.IsEmpty())
        choice.strName = strSourceName;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    // The rule, size and field are read from the template after the dialog, so changes it made to
    // the template's settings are picked up. Values the hook put into these three members of the
    // choice are overwritten.
    choice.nSplitRule = prop.SplitByField;
    choice.nSplitSize = prop.SplitEveryRecords;
    choice.strSplitField = prop.SplitFieldName;
    hooks.SplitPrint(*this, choice);
}

void CQuorvantisView::OnLogOptions()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // OK is a change to the template, and it is recorded through the modified flag of the page
    // shown. Cancel leaves the flag alone.
    if (pTemplate && TheQuorvantisViewHooks().EditHistoryFields(*pTemplate))
        if (CFODataModel* pPage = GetCurrentModel())
            pPage->SetModifiedFlag(TRUE);
}

void CQuorvantisView::OnEmbedPostScript()
{
    // The sets are the template's: OK is a change to save.
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (pTemplate && TheQuorvantisViewHooks().EditEmbedPostScript(*pTemplate))
        if (CFODataModel* pPage = GetCurrentModel())
            pPage->SetModifiedFlag(TRUE);
}

void CQuorvantisView::OnChangeBackground()
{
    CFODataModel* pPage = GetCurrentModel();
    if (!pPage || !TheQuorvantisViewHooks().ChangeBackground(*pPage))
        return;
    pPage->SetModifiedFlag(TRUE);
    // The page and then the layout again, then the view.
    OnModelNotify(pPage, 1000, 0);
    OnModelNotify(pPage, 1004, 0);
    Invalidate(TRUE);
}

void CQuorvantisView::OnShapesProperties()
{
    if (CFODataModel* pPage = GetCurrentModel())
        TheQuorvantisViewHooks().ShowComponentsList(*pPage, *this);
}

// ---------------------------------------------------------------------------------------
// Automatic print

void CQuorvantisView::ApplyAutoPrintDefaults(const CString& strDataFile)
{
    // Fills only settings that are still empty, so the user's choices stay. For "/jobs/list.csv"
    // the folder becomes "/jobs/" and the include pattern "*.csv". The last dot decides, so
    // "a.b.txt" gives "*.txt", and a name without a dot gives "*".
    const QFileInfo info(QvToQ(strDataFile));
    if (m_strWatchedFolder.IsEmpty())
        m_strWatchedFolder = QvFolderPath(info.absolutePath());
    if (m_strInclude.IsEmpty()) {
        const QString strName = info.fileName();
        const qsizetype nDot = strName.lastIndexOf(u'.');
        m_strInclude = u"*" + (nDot >= 0 ? QvFromQ(strName.mid(nDot)) : CString());
    }
}

// Asks for the options, then replaces a running watch with a new one. Up to the dialog's OK an
// existing watch keeps running; after it the old one is gone even if the new one cannot be opened.
void CQuorvantisView::OnAutomaticPrint()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pTemplate->IsMainSourceOpen())
        return;
    CLNVDPSource* pSource = pTemplate->GetMainSource();
    const CString strDataFile = pSource->GetDataBase().strDbPath;
    // Done before the dialog, so it opens with usable proposals instead of empty fields.
    ApplyAutoPrintDefaults(strDataFile);
    if (pSource->GetDbAutoType() == VDP_AUTO_NONE)
        return;
    CQuorvantisViewHooks& hooks = TheQuorvantisViewHooks();
    CQvAutoPrintOptions options;
    // The dialog edits a copy, so Cancel leaves the view's settings as they were.
    options.strFolder = m_strWatchedFolder;
    options.strInclude = m_strInclude;
    options.strExclude = m_strExclude;
    options.bProcessExisting = m_bProcessExisting;
    if (!hooks.EditAutoPrintOptions(options))
        return;
    // Has to come before the folder changes: StopAutomaticPrint finds the old watch by
    // m_strWatchedFolder.
    StopAutomaticPrint();
    // An empty folder bypasses QvFolderPath, which would turn it into the root, and gets its
    // default from the call below.
    m_strWatchedFolder = options.strFolder.IsEmpty() ? CString() : QvFolderPath(QvToQ(options.strFolder));
    m_strInclude = options.strInclude;
    m_strExclude = options.strExclude;
    m_bProcessExisting = options.bProcessExisting;
    // Second call, for fields the user cleared in the dialog. The archive and error paths below
    // need the final folder with its trailing separator.
    ApplyAutoPrintDefaults(strDataFile);
    const CString strArchive = m_strWatchedFolder + u"Archive/";
    const CString strError = m_strWatchedFolder + u"Error/";
    // mkpath also creates missing parents and accepts folders that exist. The folders are made
    // before the watch on them is requested.
    for (const CString& strFolder : {m_strWatchedFolder, strArchive, strError})
        QDir().mkpath(QvToQ(strFolder));

    CQvFolderHandler* pHandler = hooks.CreateFolderHandler(m_strWatchedFolder, strArchive, strError);
    // AddWatch reports success with 0. On failure the handler still belongs to this method and is
    // deleted here; m_pFolderHandler stays null, so StopAutomaticPrint has nothing to undo.
    if (!pHandler || hooks.AddWatch(m_strWatchedFolder, pHandler) != 0) {
        delete pHandler;
        CString strText;
        CString strFormat;
        // The built-in text covers a missing string resource; both contain one %s for the folder.
        if (!AfxLookupStringResource(kQvIdsWatchFailed, strFormat))
            strFormat = u"Open the folder monitoring system failed.\r\nFolder: [%s]";
        strText.Format(strFormat, m_strWatchedFolder.GetString());
        AfxMessageBox(strText, MB_ICONERROR);
        return;
    }
    // From here the view owns the handler, and StopAutomaticPrint deletes it.
    m_pFolderHandler = pHandler;
    hooks.AddFolderHandler(pHandler);
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    // The entry carries the template path, the patterns and the split settings, so it is added
    // before the first file is handed over. A document that was not saved gives an empty path.
    pHandler->AddEntry(pDoc ? pDoc->GetPathName() : CString(), m_strInclude, m_strExclude, options.bSplit,
                       options.nSplitSize);
    if (m_bProcessExisting) {
        // Files already in the folder are passed on in name order, as if they had just arrived.
        // Subfolders are not entered, so the contents of Archive and Error are not fed in again.
        // The list is complete before the first call, so files the handler moves away do not
        // disturb the loop.
        const QFileInfoList files = QDir(QvToQ(m_strWatchedFolder)).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files)
            pHandler->OnFileArrived(QvFromQ(file.absoluteFilePath()));
    }
}

// Can be called repeatedly: without a handler it returns at once. The watch is removed first, then
// the handler is withdrawn from the hooks, and only then deleted, so that the hooks are not left
// with a pointer to a freed object.
void CQuorvantisView::StopAutomaticPrint()
{
    if (m_strWatchedFolder.IsEmpty() || !m_pFolderHandler)
        return;
    CQuorvantisViewHooks& hooks = TheQuorvantisViewHooks();
    if (hooks.IsWatching(m_strWatchedFolder))
        hooks.RemoveWatch(m_strWatchedFolder);
    hooks.RemoveFolderHandler(m_pFolderHandler);
    delete m_pFolderHandler;
    m_pFolderHandler = nullptr;
}

// ---------------------------------------------------------------------------------------
// Batches and the workflow

void CQuorvantisView::PrintRecordsInBatches(int bSplit, int nBatchSize, const CString& strOutputName)
{
    // The worker waits while the user-interface thread prints.
    if (QCoreApplication* pApp = QCoreApplication::instance(); pApp && QThread::currentThread() != pApp->thread()) {
        // The blocking call returns when the print is done, so the view must live until then. Qt
        // would deadlock on such a call within one thread, which is why the threads are compared
        // first. Without an application object the code below runs on the calling thread.
        QMetaObject::invokeMethod(
            pApp, [this, bSplit, nBatchSize, strOutputName] { PrintRecordsInBatches(bSplit, nBatchSize, strOutputName); },
            Qt::BlockingQueuedConnection);
        return;
    }
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return;
    BatchActive = 0;
    PrintBusy = 1;
    // From here to the end the view's and the template's print settings are changed temporarily. A
    // return added in between would have to restore them.
    const int nSavedNaming = SplitNaming;
    const CString strSavedName = SplitPartName;
    // The part's name titles each job.
    SplitNaming = strOutputName.IsEmpty() ? 0 : 1;
    SplitPartName = strOutputName;
    if (bSplit == 1) {
        const int nRecords = pTemplate->GetRecordCount();
        // The ranges are 1-based and inclusive. With 2500 records and a size of 1000 there are
        // 2499 / 1000 + 1 = 3 batches: 1-1000, 1001-2000 and 2001-2500. No records means no batch
        // and no run.
        const int nBatch = nBatchSize < 1 ? kQvDefaultBatch : nBatchSize;
        BatchActive = 1;
        CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
        const int nSavedMode = prop.SelectionMode;
        const int nSavedFirst = pTemplate->m_nRangeFirst, nSavedLast = pTemplate->m_nRangeLast;
        const int nBatches = nRecords > 0 ? (nRecords - 1) / nBatch + 1 : 0;
        // The count is compared with its value at the start, so jobs that failed before this run
        // do not stop it.
        const int nFailedBefore = AfxGetFailedPrintJobCount();
        // A batch cancelled, failed or refused ends the run: the batches after it are not printed.
        m_bRunRefused = FALSE;
        for (int k = 1; k <= nBatches && AfxGetFailedPrintJobCount() == nFailedBefore && !m_bRunRefused; ++k) {
            // Each run prints only its records: the range mode, as a split part.
            prop.SelectionMode = CPXTemplateProperty::kSelectRange;
            pTemplate->m_nRangeFirst = (k - 1) * nBatch + 1;
            // The last batch is cut to the record count. The product is taken in 64 bits because
            // it can pass the int range before the cut: two batches of 1.5 billion make 3 billion.
            pTemplate->m_nRangeLast = static_cast<int>(std::min<long long>(static_cast<long long>(k) * nBatch, nRecords));
            RunWorkflowCommand();
        }
        // The user's own selection comes back even when the loop ended early.
        prop.SelectionMode = nSavedMode;
        pTemplate->m_nRangeFirst = nSavedFirst;
        pTemplate->m_nRangeLast = nSavedLast;
    } else {
        // Without splitting, one run prints with the selection the template already has.
        RunWorkflowCommand();
    }
    SplitNaming = nSavedNaming;
    SplitPartName = strSavedName;
    PrintBusy = 0;
    BatchActive = 0;
}

// SendMessage and not PostMessage: PrintRecordsInBatches puts the ranges back after the loop and
// reads m_bRunRefused between batches, so the run has to be finished on return. Without a window
// the command is called directly.
void CQuorvantisView::RunWorkflowCommand()
{
    if (GetSafeHwnd())
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_QV_RUN_WORKFLOW, 0), 0);
    else
        OnRunWorkflow();
}

void CQuorvantisView::OnRunWorkflow()
{
    CQuorvantisViewHooks& hooks = TheQuorvantisViewHooks();
    // Cleared for each run, so the flag tells of the latest one; it is what ends the loop in
    // PrintRecordsInBatches. The view's own check comes first, and the hook is asked only if that
    // passes.
    m_bRunRefused = FALSE;
    if (!ValidateWorkflowRun() || !hooks.ValidateWorkflowRun(*this)) {
        m_bRunRefused = TRUE;
        return;
    }
    // Steps 1-3 are the image, web page and text outputs; without any the run prints.
    const BOOL bFiles = WorkflowSteps[1] || WorkflowSteps[2] || WorkflowSteps[3];
    // Step 0 takes precedence: with steps 0 and 2 set, the run prints and step 2 is cleared. With
    // step 2 alone the run goes to the dialog below.
    if (WorkflowSteps[0] || !bFiles) {
        // Direct printing wins: the print job writes none of the file outputs.
        std::fill(std::begin(WorkflowSteps) + 1, std::end(WorkflowSteps), 0);
        ClearTextOutputItems();
        // A batch run's range survives: the direct print keeps the selection it finds.
        CQuorvantisDoc* pDoc = GetTemplateDoc();
        // The record is noted before the job because the job changes what is shown. It is set
        // again only if the view still has the same document afterwards, and -1, no record, is not
        // restored.
        const int nShown = pDoc ? pDoc->GetCurrentRecordGroup() : -1;
        if (!StartDirectPrint())
            m_bRunRefused = TRUE;
        // The job ends on the design sheet: the page shows the record it showed before.
        if (pDoc && nShown >= 0 && GetTemplateDoc() == pDoc)
            pDoc->SetCurrentRecordGroup(nShown);
    } else if (CExtTabModelManager* pTemplate = GetTemplateModel()) {
        hooks.RunWorkflowDialog(*this, pTemplate->CountSelectedRecords());
    }
}

// ---------------------------------------------------------------------------------------
// Zoom panes

int CQuorvantisView::SliderToZoom(int nPosition)
{
    // The slider runs from 0 to 1000 with 100% in the middle, and each half is linear: 0-500
    // covers 10% to 100%, 500-1000 covers 100% to 500%. Position 250 gives 45 + 10 = 55%, position
    // 750 gives 200 + 100 = 300%. At 500 both formulas give 100.
    if (nPosition > 500)
        return QvMulDiv(nPosition - 500, 400, 500) + 100;
    return QvMulDiv(nPosition, 90, 500) + 10;
}

int CQuorvantisView::ZoomToSlider(int nZoom)
{
    // Inverse of SliderToZoom: 300% gives 750 and 55% gives 250. Both cut fractions, so a round
    // trip can lose a percent: 33% gives position 127, which reads back as 32%. A zoom outside 10
    // to 500 gives a position outside 0 to 1000.
    if (nZoom >= 100)
        return QvMulDiv(nZoom - 100, 500, 400) + 500;
    return QvMulDiv(nZoom - 10, 500, 90);
}

int CQuorvantisView::ZoomForScroll(int nZoom, UINT nSBCode, int nPosition)
{
    // Line steps land on multiples of ten. The added 1 lets a value one short of a ten count as
    // that ten: 59 gives 6, so a step goes to 50 or 70, while 55 gives 5 and goes to 40 or 60.
    const int T = (nZoom + 1) / 10;
    switch (nSBCode) {
    case SB_LINELEFT:
        return std::max(T * 10 - 10, 10);
    case SB_LINERIGHT:
        return std::min(T * 10 + 10, 500);
    case SB_PAGELEFT:
        // Page steps are relative to the current value and are not rounded to tens: from 50 they
        // lead to 41 or 61. All steps stop at 10 and 500.
        return std::max(nZoom - 9, 10);
    case SB_PAGERIGHT:
        return std::min(nZoom + 11, 500);
    case SB_THUMBTRACK: {
        const int nNew = SliderToZoom(nPosition);
        // Dragging snaps to 100% when the result is 91 to 149, which makes the middle easy to hit.
        // That covers positions 450 to 562; 449 gives 90% and 563 gives 150%.
        return nNew > 90 && nNew < 150 ? 100 : nNew;
    }
    case SB_LEFT:
        return 10;
    case SB_RIGHT:
        return 500;
    default:
        // Other scroll codes keep the zoom, and OnZoomSlider then returns without touching the
        // view.
        return nZoom;
    }
}

// The horizontal percentage stands for the whole zoom.
int CQuorvantisView::GetZoomValue() const { return GetZoomPercent().cx; }

void CQuorvantisView::OnZoomSlider(UINT nPaneID, UINT nSBCode, int nPosition)
{
    if (nPaneID != ID_QV_ZOOM_SLIDER_PANE)
        return;
    const int nZoom = GetZoomValue();
    const int nNew = ZoomForScroll(nZoom, nSBCode, nPosition);
    if (nNew == nZoom)
        return;
    const BOOL bScroll = TRUE;
    ZoomToPercent(nNew, 0, &bScroll);
    UpdateZoomPanes();
}

// The zoom is read back from the view instead of being passed in, so the text and the slider both
// show what is in effect. At 100% that is "100%" and position 500.
void CQuorvantisView::UpdateZoomPanes()
{
    const int nZoom = GetZoomValue();
    CString strText;
    strText.Format(u"%i%%", nZoom);
    TheQuorvantisViewHooks().SetZoomPanes(strText, ZoomToSlider(nZoom));
}

// ---------------------------------------------------------------------------------------
// Form actions

CString CQuorvantisView::FormatSubmitPreview(int nTarget, const CLNEformCmdInfo& cmd)
{
    static const char16_t* const kPrefixes[] = {u"Submit: Database: ", u"Submit: E-mail: ", u"Submit: Center: ",
                                                u"Submit: WEB: ",      u"Submit: HTTP: ",   u"Submit: Host: ",
                                                u"Submit: Connect: "};
    // A target outside 1 to 7 gives no heading, and an empty list leaves out its section. Target 2
    // with the condition id=7 and no data gives "Submit: E-mail: ", then the line "Where:", then
    // "id=7".
    CString strText = nTarget >= 1 && nTarget <= 7 ? CString(kPrefixes[nTarget - 1]) : CString();
    if (cmd.m_arrWhereNames.GetSize() > 0)
        strText += u"\r\nWhere:\r\n" + QvJoinPairs(cmd.m_arrWhereNames, cmd.m_arrWhereValues);
    if (cmd.m_arrDataNames.GetSize() > 0)
        strText += u"\r\nDatas:\r\n" + QvJoinPairs(cmd.m_arrDataNames, cmd.m_arrDataValues);
    return strText;
}

void CQuorvantisView::OnFormSubmit(CFODrawShape* pButton)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pButton || !pTemplate)
        return;
    // The numbers start at 0, which matches no case below, so a button with action 0 does nothing.
    int nAction = 0, nTarget = 0, nNavigation = 0;
    pButton->GetPropInt(nAction, kQvPropAction);
    pButton->GetPropInt(nTarget, kQvPropTarget);
    pButton->GetPropInt(nNavigation, kQvPropNavigation);
    CString strPage;
    pButton->GetPropString(strPage, kQvPropPageName);
    const CString strButton = pButton->GetShapeName();
    CLNEformCmdInfo cmd;
    // Built once for all actions: 1 and 3 to 5 execute it, 2 only shows it as text, and 6 does not
    // use it.
    pTemplate->BuildEFormCommand(strButton, cmd);
    CQuorvantisDoc* pDoc = GetTemplateDoc();
    auto* pFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    auto runCommand = [&](int nKind) {
        cmd.m_nCmdType = nKind;
        // Only a result of exactly 1 counts as success; after any other the form keeps its record
        // and values.
        return pTemplate->GetSourceManager().ExecuteEFormCmd(cmd) == 1;
    };
    // Groups count from 0, so showGroup(0) goes to the first record. Without a template document
    // nothing happens.
    auto showGroup = [&](int nGroup) {
        if (pDoc)
            pDoc->SetCurrentRecordGroup(nGroup);
    };
    switch (nAction) {
    case 1:
        if (runCommand(CLNEformCmdInfo::cmdQuery)) {
            // The group is set before the form is refilled, so the new values belong to the record
            // now shown; the repaint comes last. Navigation 8 keeps the same order.
            showGroup(0);
            pTemplate->RefillFormValues();
            Invalidate(TRUE);
        }
        break;
    case 2:
        TheQuorvantisViewHooks().ShowSubmitPreview(FormatSubmitPreview(nTarget, cmd));
        break;
    case 3:
    case 4:
    case 5:
        // Actions 3, 4 and 5 become command kinds 2, 3 and 4. This depends on the numbering in
        // CLNEformCmdInfo, so a change there has to be matched here.
        if (runCommand(nAction - 1))
            showGroup(0);
        break;
    case 6:
        switch (nNavigation) {
        case 1:
            pTemplate->ResetFormValues();
            Invalidate(TRUE);
            break;
        case 2:
            // Posted and not sent: printing begins only after this button's handling has returned
            // to the message loop.
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->PostMessage(WM_COMMAND, MAKEWPARAM(ID_PX_FILE_PRINT, 0), 0);
            break;
        case 3:
            if (pFrame)
                pFrame->GoToPageByName(strPage);
            break;
        case 4:
            if (pFrame)
                pFrame->GoToFirstPage();
            break;
        case 5:
            if (pFrame)
                pFrame->GoToPreviousPage();
            break;
        case 6:
            if (pFrame)
                pFrame->GoToNextPage();
            break;
        case 7:
            if (pFrame)
                pFrame->GoToLastPage();
            break;
        case 8: {
            const int nRecord = pTemplate->FindEFormRecord(strButton);
            // -1 means no matching record was found; the form then stays on its present one.
            if (nRecord != -1) {
                showGroup(nRecord);
                pTemplate->RefillFormValues();
                Invalidate(TRUE);
            }
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
}
