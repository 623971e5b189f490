/*
 * Builds and runs the main MDI window: status bar, ribbon with its File view, docking panes, print
 * server link, and the hook objects through which documents, child frames and views call back into
 * the frame. OnCreate makes the bars and panes first, then installs the hooks, then starts the
 * server link and reads the workflow queues. Going down takes three steps: OnClose asks about
 * modified templates and saves the tasks, OnDestroy stops the server, and the destructor takes the
 * hooks out before the objects behind them go. Network threads read the open template paths from a
 * snapshot that the user-interface thread refreshes under a lock.
 */
#include "mainframe.h"
#include "afxjoints.h"

#include "agencyinfo.h"
#include "action/foactionhooks.h"
#include "childframe.h"
#include "copydatachannel.h"
#include "datawindows.h"
#include "docdialogs.h"
#include "processorapp.h"
#include "processorbitmaps.h"
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "quorvantisview.h"
#include "quickhelppane.h"
#include "runworkflowdlg.h"
#include "hotfolder.h"
#include "qvautomation.h"
#include "templateprompts.h"

#include "controls.h"
#include "dockpane.h"
#include "netdialogs.h"
#include "nqxml.h"
#include "print.h"
#include "printrequestworker.h"
#include "printserverlink.h"
#include "programfolders.h"
#include "pxpaperdialogs.h"
#include "pxsetupdialogs.h"
#include "public/vdpsource.h"
#include "ribbon.h"
#include "serverlog.h"
#include "statusbar.h"
#include "systemconfig.h"
#include "user/veskouser.h"
#include "view/fotabpageview.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"

#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

CMainFrameHooks g_mfDefaultHooks;
// Null selects g_mfDefaultHooks. The object set here is not owned, so whoever sets it keeps it
// alive and sets null again before it goes.
CMainFrameHooks* g_pMfHooks = nullptr;
AFX_JOINT_HOOKS(CMainFrameHooks, TheMainFrameHooks, CreatePaneContent, ShowDataPreview, CreateBackstagePage, ShowTaskMonitor, EditOptions, ShowImageExport, CheckDataSource, LoadSchedulerQueues, SaveSchedulerQueues);
// Zero or less means the real screen is asked; CreateDockingPanes reads both sizes once, so
// SetScreenSizeForTests only has an effect before the frame is created.
int g_nMfScreenWidth = 0;
int g_nMfScreenHeight = 0;

// The profile section for the pane and status bar visibility, the welcome switch and the last
// document name; changing it loses the stored settings.
constexpr LPCTSTR kMfSection = u"Setting";

// The frame's texts: the string table's, else the built-in English ones.
CString MfText(UINT nID)
{
    CString strText;
    if (AfxLookupStringResource(nID, strText))
        return strText;
    struct Entry {
        UINT nID;
        const char16_t* pszText;
    };
    static const Entry kTexts[] = {
        {12, u"Processor"},       {51, u" HOME "},          {52, u" FILE "},           {53, u" OTHER "},
        {83, u"Options"},         {88, u"Template Lists"},  {107, u"File"},            {108, u"Print"},
        {109, u"Data"},           {110, u"Operating"},      {111, u"Record"},          {112, u"Zoom"},
        {113, u"Design"},         {114, u"System Log"},     {115, u"Page"},            {116, u"Tool"},
        {119, u"Window"},         {131, u"Record"},         {132, u"Page"},            {133, u"Setup"},
        {134, u"Template"},       {135, u"Zoom"},           {140, u"Workflow"},        {161, u"Task"},
        {163, u"of"},             {3505, u"Quick Help"},    {3534, u"Options"},        {3541, u"Data center"},
    };
    for (const Entry& e : kTexts)
        if (e.nID == nID)
            return CString(e.pszText);
    // An ID found in neither place gives an empty text, so a pane or panel with a new ID shows
    // blank until it is added to the string table or to kTexts.
    return CString();
}

BOOL MfEndsWithKbt(const CString& strPath)
{
    // Letter case is ignored: "Card.KBT" passes and "Card.kbt.bak" does not. The length test turns
    // away names shorter than the extension itself.
    return strPath.GetLength() >= 4 && strPath.Right(4).CompareNoCase(u".kbt") == 0;
}

CProcessorApp* MfApp() { return GetProcessorApp(); }

// A docking pane whose content is made by the hooks (a plain "STATIC" window without one).
class CMfPane : public CDockablePane {
public:
    explicit CMfPane(CMainFrame& frame) : m_frame(frame) {}

protected:
    // The content is chosen in three steps: what the hook makes, else the built-in help for the
    // quick help pane, else an empty static window. Null comes back only when even the static
    // window cannot be created.
    CWnd* OnCreateContent() override
    {
        const UINT nID = static_cast<UINT>(GetDlgCtrlID());
        CWnd* pContent = TheMainFrameHooks().CreatePaneContent(nID, this);
        if (!pContent && nID == ID_PANE_QUICK_HELP) {
            auto pHelp = std::make_unique<CQuickHelpPane>();
            if (pHelp->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              CRect(0, 0, 0, 0), this, ID_PANE_QUICK_HELP)) {
                pContent = pHelp.get();
                // The raw pointer was taken before the move and stays valid, since moving the
                // unique_ptr changes the owner and not the window.
                m_pOwned = std::move(pHelp);
            }
        }
        if (!pContent) {
            auto* pStatic = new CStatic;
            if (!pStatic->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this)) {
                // Nothing owns the static window yet at this point, so a failed Create has to
                // delete it here.
                delete pStatic;
                return nullptr;
            }
            m_pOwned.reset(pStatic);
            pContent = pStatic;
        }
        return pContent;
    }

public:
    // The pane just shown: the data pane shows the main source of the template active now.
    void FinishContent()
    {
        // Only the data pane depends on the active template; for the other panes this call does
        // nothing.
        if (static_cast<UINT>(GetDlgCtrlID()) != ID_PANE_DATA)
            return;
        auto* pView = dynamic_cast<CPXTabPageView*>(m_frame.GetActiveView());
        CExtTabModelManager* pModel = pView ? pView->GetTemplateModel() : nullptr;
        // With no active template view the source is null and the pane's preview follows that.
        // FALSE keeps the pane's auto-hide state as it is, because the user has just chosen to
        // show it.
        m_frame.UpdateDataPane(pModel ? pModel->GetMainSource() : nullptr, FALSE);
    }

private:
    CMainFrame& m_frame;
    // Holds only content made in OnCreateContent itself; it stays empty when the hook supplied the
    // window.
    std::unique_ptr<CWnd> m_pOwned;
};

// The static cast holds because CreateDockingPanes fills m_panes with CMfPane objects only. A pane
// of another class added there would break it.
CMfPane* MfPane(CDockablePane* p) { return static_cast<CMfPane*>(p); }

}  // namespace

// What the frame installs for the document, child frame, view and network object.
struct CMainFrameInstalledHooks {
    // Each layer reaches the frame through its pFrame, which the frame's constructor sets before
    // any layer is installed.
    struct Doc : CQuorvantisDocHookLayer {
        CMainFrame* pFrame = nullptr;
        void BroadcastTaskList() override { pFrame->BroadcastTaskList(); }
        void UpdateDataPane(CLNVDPSource* pSource, int nMode) override { pFrame->UpdateDataPane(pSource, nMode != 0); }
        BOOL OpenTemplateFile(const CString& strPath) override
        {
            CProcessorApp* pApp = MfApp();
            return pApp && pApp->OpenTemplateFile(strPath) != nullptr;
        }
        // Only looks at the flag; it is TakeNewFromTemplate of the child frame hooks that clears
        // it.
        BOOL IsNewFromTemplatePending() override { return MfApp() && MfApp()->m_bNewFromTemplate != 0; }
        BOOL FindRecord(CExtTabModelManager& model, int nGroups, int& nPosition) override
        {
            // The number of groups is the upper limit of the 1-based position, so with 40 groups
            // the dialog offers 1 to 40.
            return CFindRecordDlg::Run(model, nGroups, nPosition);
        }
        void ShowExchangeFields(const CStringArray& arFileFields, const CStringArray& arRequired) override
        {
            ShowExchangeFieldsDialog(arFileFields, arRequired);
        }
        BOOL SelectTable(const CStringArray& arTables, CString& strTable) override
        {
            return RunSelectTableDialog(arTables, strTable);
        }
        BOOL EditDocumentProperties(CPXTemplateProperty& prop, const CString& strPath) override
        {
            // The dialog works on copies, so a cancel leaves the record untouched; the values
            // reach it only through StoreInto after OK.
            CDocPropertiesDlg dlg(prop, strPath);
            if (dlg.DoModal() != IDOK)
                return FALSE;
            dlg.StoreInto(prop);
            return TRUE;
        }
        // The dialog holds a reference to the record itself, so no StoreInto follows here as it
        // does in EditDocumentProperties.
        BOOL EditSecurity(CPXTemplateProperty& prop) override { return CSecuritySettingDlg(prop).DoModal() == IDOK; }
        BOOL EditPaperKinds(CExtTabModelManager& model) override { return PXEditPaperKinds(model); }
        BOOL EditPageTrays(CQuorvantisDoc& doc, BOOL bPaperBins) override
        {
            return PXEditPageTrays(doc.GetTemplate(), CString(), bPaperBins);
        }
        BOOL ShowImpositionDialog(CExtTabModelManager& model) override { return CImpositionDlg::Run(model); }
        BOOL ShowRepetitionDialog(CExtTabModelManager& model) override { return CRepetitionDlg::Run(model); }
    };
    struct Child : CChildFrameHooks {
        CMainFrame* pFrame = nullptr;
        BOOL TakeNewFromTemplate(CString& strPath) override
        {
            CProcessorApp* pApp = MfApp();
            if (!pApp || !pApp->m_bNewFromTemplate)
                return FALSE;
            // The pending path is handed out once: path and flag are cleared together, so the next
            // child frame gets FALSE and does not start from the same template again.
            strPath = pApp->m_strPendingTemplate;
            pApp->m_bNewFromTemplate = 0;
            pApp->m_strPendingTemplate.Empty();
            return TRUE;
        }
        void OnFrameClosing() override { pFrame->ShowBackstage(FALSE); }
        BOOL ChoosePage(CExtTabModelManager& model, int& nIndex) override
        {
            CPageListDlg dlg;
            for (int i = 0; i < model.GetPageCount(); ++i)
                if (CExtTabModel* pPage = model.GetTemplatePage(i))
                    dlg.m_arNames.Add(pPage->GetCaption());
            dlg.m_nIndex = nIndex;
            // An index below 0 means no page was picked and counts as a cancel; nIndex then keeps
            // the caller's value.
            if (dlg.DoModal() != IDOK || dlg.m_nIndex < 0)
                return FALSE;
            nIndex = dlg.m_nIndex;
            return TRUE;
        }
    };
    struct View : CQuorvantisViewHookLayer {
        CMainFrame* pFrame = nullptr;
        void SetZoomPanes(const CString& strText, int nSliderPos) override
        {
            CStatusBar* pBar = pFrame->GetStatusBar();
            // The frame has no status bar before CreateStatusBar and after its destructor has
            // released it; zoom reports in those times are dropped.
            if (!pBar)
                return;
            pBar->SetPaneText(pBar->CommandToIndex(ID_QV_ZOOM_PERCENT_PANE), strText);
            pBar->SetPaneSliderPos(pBar->CommandToIndex(ID_QV_ZOOM_SLIDER_PANE), nSliderPos);
        }
        void ShowWorkflowDesign() override { pFrame->ShowBackstageWorkflowPage(); }
        void RunWorkflowDialog(CQuorvantisView& view, int nRecords) override
        {
            CRunWorkflowDlg(&view, nRecords, 0, pFrame).DoModal();
        }
        int AddWatch(const CString& strFolder, CQvFolderHandler* pHandler) override
        {
            return pFrame->AddWatch(strFolder, pHandler);
        }
        BOOL IsWatching(const CString& strFolder) override { return pFrame->IsWatching(strFolder); }
        void RemoveWatch(const CString& strFolder) override { pFrame->RemoveWatch(strFolder); }
        void AddFolderHandler(CQvFolderHandler* pHandler) override { pFrame->AddAutoPrintHandler(pHandler); }
        void RemoveFolderHandler(CQvFolderHandler* pHandler) override { pFrame->RemoveAutoPrintHandler(pHandler); }
        BOOL EditHistoryFields(CExtTabModelManager& model) override { return CHistoryFieldsDlg(model).DoModal() == IDOK; }
        BOOL EditEmbedPostScript(CExtTabModelManager& model) override
        {
            return CEmbedPostScriptDlg(model).DoModal() == IDOK;
        }
        BOOL ChangeBackground(CFODataModel& page) override
        {
            // The hook passes the base type. A page that is no CExtTabModel gives FALSE without
            // showing the dialog.
            auto* pPage = dynamic_cast<CExtTabModel*>(&page);
            return pPage && CChangeBackgroundDlg(*pPage).DoModal() == IDOK;
        }
    };
    struct Server : CUiPrintServerHost {
        CMainFrame* pFrame = nullptr;
        // The question with the program's message title.
        BOOL ConfirmStopServer() override
        {
            CString strText;
            if (!AfxLookupStringResource(IDS_CONFIRM_STOP_SERVER, strText))
                strText = u"You are sure to turn off server?";
            CProcessorApp* pApp = MfApp();
            // Without a program object the plain message box asks instead. Only OK lets the server
            // stop; closing the box counts as a refusal.
            return (pApp ? pApp->ShowMessage(strText, MB_OKCANCEL) : AfxMessageBox(strText, MB_OKCANCEL)) == IDOK;
        }
        // Network threads read the list the user-interface thread last took.
        std::vector<CString> GetOpenTemplatePaths() override { return pFrame->GetTaskListSnapshot(); }
    };
    // The main window the pages report their edits to: the edit's name in the message pane.
    struct Status : FOMainFrameStatus {
        CMainFrame* pFrame = nullptr;
        void SetMessageText(const CString& strText) override
        {
            if (CStatusBar* pBar = pFrame->GetStatusBar())
                pBar->SetMessageText(strText);
        }
    };
    // These objects are handed out by address to global hook pointers and to the server link, so
    // they must live until the destructor has withdrawn each one.
    Doc doc;
    Child child;
    View view;
    Server server;
    Status status;
};

void SetMainFrameHooks(CMainFrameHooks* pHooks) { g_pMfHooks = pHooks; }

// Asked anew at each use, so hooks set later also take effect for panes and File view pages that
// have not been made yet.
CMainFrameHooks& TheMainFrameHooks() { return g_pMfHooks ? *g_pMfHooks : g_mfDefaultHooks; }

int CMainFrameHooks::CheckDataSource(const stcZelDBSource& source, const CString& strTable)
{
    // A source the data library can open is usable.
    CLNVDPSource test;
    // A throwaway source is opened and closed again, so the check leaves no connection behind. The
    // table name may be empty, as it is for a dropped file.
    test.SetDataBase(source, strTable);
    const bool bOpen = test.Connect(true) && test.IsOpen();
    test.Close();
    return bOpen ? 1 : 0;
}

void ForceForegroundWindow(CWnd* pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    // A batch run must not bring windows to the front, so nothing happens there, nor for a window
    // without a widget.
    if (!w || QvIsBatchRun())
        return;
    // show() alone would leave a minimized window minimized; showNormal() restores it first.
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

CMainFrame* GetMainFrame()
{
    CWinApp* pApp = AfxGetApp();
    // Null when there is no program object, when its main window is not set yet, or when that
    // window is of another class.
    return pApp ? dynamic_cast<CMainFrame*>(pApp->m_pMainWnd) : nullptr;
}

namespace quorvantis {

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_MF_CLOSE_ALL, &CMainFrame::OnCloseAll)
    ON_UPDATE_COMMAND_UI(ID_MF_CLOSE_ALL, &CMainFrame::OnUpdateCloseAll)
    ON_COMMAND(ID_MF_TASK_MONITOR, &CMainFrame::OnTaskMonitor)
    ON_COMMAND(ID_MF_OPTIONS, &CMainFrame::OnOptions)
    ON_COMMAND_RANGE(ID_MF_THEME_BEAUTIFUL, ID_MF_THEME_SILVER, &CMainFrame::OnTheme)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MF_THEME_BEAUTIFUL, ID_MF_THEME_SILVER, &CMainFrame::OnUpdateTheme)
    ON_COMMAND(ID_MF_RIGHT_TO_LEFT, &CMainFrame::OnRightToLeft)
    ON_UPDATE_COMMAND_UI(ID_MF_RIGHT_TO_LEFT, &CMainFrame::OnUpdateRightToLeft)
    ON_COMMAND(ID_MF_RIBBON_EXPAND, &CMainFrame::OnRibbonExpand)
    ON_COMMAND(ID_MF_RIBBON_MINIMIZE, &CMainFrame::OnRibbonMinimize)
    ON_UPDATE_COMMAND_UI(ID_MF_RIBBON_EXPAND, &CMainFrame::OnUpdateRibbonExpand)
    ON_UPDATE_COMMAND_UI(ID_MF_RIBBON_MINIMIZE, &CMainFrame::OnUpdateRibbonMinimize)
    ON_COMMAND_RANGE(ID_MF_QUICK_HELP, ID_MF_DATA_CENTER, &CMainFrame::OnTogglePane)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MF_QUICK_HELP, ID_MF_DATA_CENTER, &CMainFrame::OnUpdateTogglePane)
    ON_COMMAND(ID_MF_IMAGE_GALLERY, &CMainFrame::OnImageGallery)
    ON_UPDATE_COMMAND_UI(ID_MF_IMAGE_GALLERY, &CMainFrame::OnUpdateImageGallery)
    ON_COMMAND(ID_OPEN_PRINT_SERVER, &CMainFrame::OnOpenPrintServer)
    ON_COMMAND(ID_CLOSE_PRINT_SERVER, &CMainFrame::OnClosePrintServer)
    ON_COMMAND(ID_SERVER_TOGGLE, &CMainFrame::OnTogglePrintServer)
    ON_COMMAND(ID_CONNECT_TO_SERVER, &CMainFrame::OnConnectToServer)
    ON_UPDATE_COMMAND_UI(ID_OPEN_PRINT_SERVER, &CMainFrame::OnUpdateServerCommand)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_PRINT_SERVER, &CMainFrame::OnUpdateServerCommand)
    ON_UPDATE_COMMAND_UI(ID_SERVER_TOGGLE, &CMainFrame::OnUpdateServerCommand)
    ON_UPDATE_COMMAND_UI(ID_CONNECT_TO_SERVER, &CMainFrame::OnUpdateServerCommand)
    ON_UPDATE_COMMAND_UI(69, &CMainFrame::OnUpdateUserTool)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_pInstalled(std::make_unique<CMainFrameInstalledHooks>())
{
    m_pInstalled->doc.pFrame = this;
    m_pInstalled->child.pFrame = this;
    m_pInstalled->view.pFrame = this;
    m_pInstalled->server.pFrame = this;
    m_pInstalled->status.pFrame = this;
    // The link keeps a pointer to the server host inside m_pInstalled, which is why the destructor
    // releases the link first and by hand.
    m_pServerLink = std::make_unique<CPrintServerLink>(&m_pInstalled->server);
    CString strFolder = GetModuleFolder();
    // Trailing separators are cut so that one is added below: "/opt/app//" becomes "/opt/app" and
    // the styles folder "/opt/app/Styles/". The length test keeps at least one character, so a
    // root folder does not become empty.
    while (strFolder.GetLength() > 1 && (strFolder.Right(1) == u"/" || strFolder.Right(1) == u"\\"))
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    m_strStylesFolder = strFolder + u"/Styles/";
}

CMainFrame::~CMainFrame()
{
    // The worker reads its quit item, the server stops without asking and the data-server
    // connection closes before anything they call into goes.
    // The folder queues stop and their task file is written while the link they queue on
    // and the view hooks they chain to still exist.
    if (CQvAutomation* pAutomation = GetQvAutomation(); pAutomation && &pAutomation->GetServerLink() == m_pServerLink.get())
        RemoveQvAutomation();
    m_pServerLink.reset();
    // A layer is taken out only while it is the installed one, and the hooks it was put over
    // return. A frame whose OnCreate failed early never installed its layers, so the tests leave
    // the global hooks alone.
    if (&TheQuorvantisDocHooks() == &m_pInstalled->doc)
        SetQuorvantisDocHooks(m_pInstalled->doc.GetNext());
    // The child frame hooks are not chained, so there is no earlier object to put back and null is
    // set.
    if (&TheChildFrameHooks() == &m_pInstalled->child)
        SetChildFrameHooks(nullptr);
    if (&TheQuorvantisViewHooks() == &m_pInstalled->view)
        SetQuorvantisViewHooks(m_pInstalled->view.GetNext());
    if (FOGetMainFrameStatus() == &m_pInstalled->status)
        FOSetMainFrameStatus(nullptr);
    // The channel's callback captures this frame, so the channel goes while the frame's members
    // still exist.
    m_pCopyData.reset();
    m_pStatusBar.reset();
    // The watches hold plain pointers to the handlers owned by the two lists below, so they are
    // cleared before the handlers are deleted.
    m_watches.clear();
    m_workflowHandlers.clear();
    m_autoPrintHandlers.clear();
}

void CMainFrame::SetScreenSizeForTests(int cx, int cy)
{
    g_nMfScreenWidth = cx;
    g_nMfScreenHeight = cy;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    CProcessorApp* pApp = MfApp();
    const CString strSoftware = pApp && pApp->m_pAgencyInfo ? pApp->m_pAgencyInfo->m_strSoftwareTitle : CString();
    // The trim removes the leading blank when there is no software title: " Processor" becomes
    // "Processor".
    m_strTitle.Format(u"%s %s", strSoftware, MfText(12));
    m_strTitle.Trim();
    // Only the pointer is passed on, so the text has to live in a member and must not be changed
    // before the window is created.
    cs.lpszName = m_strTitle.GetString();
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(m_strTitle);
    // In place of the window property: the channel other programs send template paths to.
    m_pCopyData = std::make_unique<CCopyDataChannel>(CString(CProcessorApp::kInstanceName));
    // The bytes are only valid as the callback's argument; OnCopyData turns them into a path
    // before anything is put off.
    m_pCopyData->Listen([this](const std::string& bytes) { OnCopyData(bytes.data(), bytes.size()); });

    // The order counts: the calls stop at the first failure, and -1 ends the creation before any
    // hook is installed. No global pointer to this frame is left behind then.
    if (!CreateStatusBar() || !CreateCommandBars() || !CreateRibbonBar() || !CreateDockingPanes())
        return -1;

    // Over the program's own hooks: what the frame does not handle goes on to them.
    m_pInstalled->doc.SetNext(&TheQuorvantisDocHooks());
    // Both next pointers must be read before the Set calls below. Once a layer is installed,
    // The...Hooks() returns that layer itself, and it would be chained to itself, so a call it
    // passes on would never end.
    m_pInstalled->view.SetNext(&TheQuorvantisViewHooks());
    SetQuorvantisDocHooks(&m_pInstalled->doc);
    SetChildFrameHooks(&m_pInstalled->child);
    SetQuorvantisViewHooks(&m_pInstalled->view);
    FOSetMainFrameStatus(&m_pInstalled->status);

    // Accepted requests are kept on disk until done; the program requeues them once it prints.
    m_pServerLink->SetJournalFolder(GetConfigFilePath(u"PrintRequests"));
    // Comes after the journal folder is set, so that requests taken from the very start are kept
    // on disk too.
    m_pServerLink->StartAtStartup();

    RecalcLayout();
    // Each start begins with this theme; OnTheme keeps a later choice in m_nTheme only, not in the
    // profile.
    OnTheme(ID_MF_THEME_BEAUTIFUL);
    LoadWorkflowTasks();
    RestoreWindowPlace(kMfSection);

    // The window's widget may outlive this frame for a moment (it goes after the message that
    // closed it): the handle tells whether the frame is still there.
    const HWND hWnd = m_hWnd;
    // The widget is the context object of the connection, so Qt drops the connection when the
    // widget is destroyed. The lambda tests a copy of the handle because reading a member would
    // already need the frame to be alive.
    if (auto* pGui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(pGui, &QGuiApplication::applicationStateChanged, GetWidget(),
                         [this, hWnd](Qt::ApplicationState state) {
                             if (CWnd::IsWindowHandle(hWnd))
                                 OnActivateApp(state == Qt::ApplicationActive);
                         });
    return 0;
}

// ---------------------------------------------------------------------------------------
// Status bar, command bars, ribbon, File view, panes

BOOL CMainFrame::CreateStatusBar()
{
    m_pStatusBar = std::make_unique<CStatusBar>();
    // This order is the order of the panes on the bar. kSetup below finds its panes by ID, so its
    // own order is free; the separator and the zoom slider are not in it and are set up after the
    // loop.
    static const UINT kPanes[] = {120, 121, 131, 124, 163, 162, 122, 123, 125, 126, 127, 132, 129, 130,
                                  ID_SEPARATOR, 135, ID_QV_ZOOM_PERCENT_PANE, ID_QV_ZOOM_SLIDER_PANE};
    const int nCount = static_cast<int>(std::size(kPanes));
    if (!m_pStatusBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_MF_STATUS_BAR) ||
        !m_pStatusBar->SetIndicators(kPanes, nCount))
        return FALSE;
    struct Pane {
        UINT nID;
        const char16_t* pszText;  // null: the string table's
        bool bButton;
        int cxWidth;
    };
    static const Pane kSetup[] = {
        {120, u"Home Page", true, 0},   {121, u"Solutions", true, 0}, {131, nullptr, false, 0}, {124, u"", true, 50},
        {163, nullptr, false, 0},       {162, u"", true, 50},         {122, u"", true, 0},      {123, u"", true, 0},
        {125, u"", true, 0},            {126, u"", true, 0},          {127, u"", true, 0},      {132, nullptr, true, 0},
        {129, u"", true, 0},            {130, u"", true, 0},          {135, nullptr, false, 0}, {ID_QV_ZOOM_PERCENT_PANE, u"100%", true, 0},
    };
    for (const Pane& p : kSetup) {
        const int nIndex = m_pStatusBar->CommandToIndex(p.nID);
        m_pStatusBar->SetPaneInfo(nIndex, p.nID, SBPS_NORMAL, p.cxWidth);
        m_pStatusBar->SetPaneText(nIndex, p.pszText ? CString(p.pszText) : MfText(p.nID));
        if (p.bButton)
            m_pStatusBar->SetPaneButton(nIndex);
    }
    // The stretching separator takes up the free width and so pushes the zoom panes behind it to
    // the right end.
    m_pStatusBar->SetPaneInfo(m_pStatusBar->CommandToIndex(ID_SEPARATOR), ID_SEPARATOR, SBPS_STRETCH, 0);
    const int nSlider = m_pStatusBar->CommandToIndex(ID_QV_ZOOM_SLIDER_PANE);
    m_pStatusBar->SetPaneInfo(nSlider, ID_QV_ZOOM_SLIDER_PANE, SBPS_NORMAL, 130);
    m_pStatusBar->SetPaneSlider(nSlider, 500);

    // Looks of the panes, once their widgets exist.
    auto style = [this](UINT nID, const char* pszSheet) {
        // A pane without a widget is passed over and keeps the default look.
        if (QWidget* w = m_pStatusBar->GetPaneWidget(m_pStatusBar->CommandToIndex(nID)))
            w->setStyleSheet(QString::fromLatin1(pszSheet));
    };
    style(120, "color:rgb(255,0,0);font-weight:700");
    style(121, "color:rgb(0,0,0);font-weight:700");
    style(124, "background:rgb(245,245,245);padding:2px 8px 2px 8px");
    style(162, "background:rgb(245,245,245);padding:2px 8px 2px 8px");
    for (const UINT nID : {122u, 123u, 126u, 127u})
        style(nID, "padding:0px 4px 0px 4px");
    style(125, "padding:2px 4px 0px 4px");
    style(ID_QV_ZOOM_PERCENT_PANE, "padding:0px 8px 0px 8px");
    if (QWidget* w = m_pStatusBar->GetPaneWidget(m_pStatusBar->CommandToIndex(ID_QV_ZOOM_PERCENT_PANE)))
        w->setToolTip(QStringLiteral("Zoom level. Click to open the Zoom dialog box."));
    if (QWidget* w = m_pStatusBar->GetPaneWidget(nSlider))
        w->setToolTip(QStringLiteral("Zoom"));

    CProcessorApp* pApp = MfApp();
    // A missing entry counts as 1. Any value but 1 hides the bar, yet it still exists, so texts
    // can be set on it while it is hidden.
    const int nShow = pApp ? static_cast<int>(pApp->GetProfileInt(kMfSection, u"StatusBar", 1)) : 1;
    m_pStatusBar->ShowWindow(nShow == 1 ? SW_SHOW : SW_HIDE);
    return TRUE;
}

BOOL CMainFrame::CreateCommandBars()
{
    // The frame's menu goes: the ribbon carries its commands. The shortcuts of accelerator
    // table 12 stay with the frame (a missing table adds none).
    if (auto* mw = qobject_cast<QMainWindow*>(GetWidget()))
        if (QWidget* bar = mw->menuWidget())
            bar->hide();
    LoadAccelTable(CProcessorApp::IDR_MAINFRAME);
    return TRUE;
}

std::vector<std::pair<UINT, CString>> CMainFrame::OptionsMenuItems()
{
    // Entries with ID 0 and no text divide the groups. The sample list, quick help and data center
    // entries carry the IDs of the pane commands, so they run through OnTogglePane.
    return {{ID_MF_THEME_BEAUTIFUL, u"Beautiful Theme"},
            {ID_MF_THEME_SILVER, u"Silver Theme"},
            {0, CString()},
            {32838, u"Choose at Application Startup"},
            {0, CString()},
            {32803, u"Help Contents"},
            {32802, u"Home Page"},
            {32791, u"Samples on the Web"},
            {32801, u"Check for Updates"},
            {32804, u"&Bug Report and Feedback..."},
            {0, CString()},
            {32808, u"Welcome"},
            {ID_MF_SAMPLE_LIST, u"Sample List"},
            {ID_MF_QUICK_HELP, u"Quick Help"},
            {ID_MF_DATA_CENTER, u"Show Data Center"},
            {0, CString()},
            {57664, u"About"}};
}

BOOL CMainFrame::CreateRibbonBar()
{
    m_pRibbon = std::make_unique<CRibbonBar>();
    if (!m_pRibbon->Create(this))
        return FALSE;
    m_pRibbon->SetIconSource(&ProcessorCommandIcon);
    m_pRibbon->SetWindowText(u"The Ribbon");
    m_pRibbon->SetApplicationButton(MfText(ID_MF_APP_BUTTON));

    m_pRibbon->AddTabRowCommand(ID_MF_RIBBON_EXPAND, u"Expand the Ribbon");
    m_pRibbon->AddTabRowCommand(ID_MF_RIBBON_MINIMIZE, u"Minimize the Ribbon");
    m_pRibbon->AddTabRowMenu(MfText(83), OptionsMenuItems());
    m_pRibbon->AddTabRowCommand(32803, u"Help Contents");

    // Adds to m_pRibbon, so it can only run once the ribbon has been created.
    CreateBackstage();

    const CSystemConfig& config = GetSystemConfig();
    CRibbonCategory* pHome = m_pRibbon->AddCategory(MfText(51));
    pHome->AddPanel(MfText(107))->AddButton(57601, u"Open");
    // The variable p is used again for each panel; a button goes to the panel last assigned to it,
    // so moving a block means moving its AddPanel line too.
    CRibbonPanel* p = pHome->AddPanel(MfText(133));
    p->AddButton(57605, u"Page Setup");
    // The button exists only when this setting is exactly 1; it is read once, so a changed setting
    // shows after the next start.
    if (config.m_nUseMatchTray == 1)
        p->AddButton(32834, u"Match Paper");
    p->AddButton(32835, u"Tray Match");
    p->AddButton(32787, u"Imposition");
    p->AddButton(32777, u"Repetition");
    p->AddButton(32841, u"Records Filter");
    p = pHome->AddPanel(MfText(108));
    p->AddButton(57609, u"Print Preview");
    p->AddButton(57607, u"Direct Print");
    p->AddButton(32813, u"Reprint");
    p->AddButton(32832, u"Split Print");
    p->AddButton(32807, u"Automatic Print");
    p = pHome->AddPanel(MfText(134));
    // The order of the items is part of the export: OnImageGallery takes the selected index plus 1
    // as the format, so a new format can only be added at the end, together with its range check.
    p->AddGalleryButton(32786, u"Image Files", ID_MF_IMAGE_GALLERY, {u"BMP", u"JPG", u"GIF", u"TIF", u"PNG"}, 140, 220);
    p->AddButton(32819, u"HTML Files");
    p->AddButton(32863, u"TIF Files");
    p = pHome->AddPanel(MfText(109));
    p->AddButton(32783, u"Source Connection");
    p->AddButton(32793, u"Source Exchange");
    p = pHome->AddPanel(MfText(110));
    p->AddButton(32820, u"Data Viewer");
    p->AddButton(32822, u"Filter Condition");
    p->AddButton(32821, u"Sort Condition");
    p = pHome->AddPanel(MfText(111));
    p->AddButton(32788, u"Next Record");
    p->AddButton(32789, u"First");
    p->AddButton(32790, u"Previous");
    p->AddButton(32792, u"Last");
    p->AddButton(32796, u"Find Record");

    CRibbonCategory* pOther = m_pRibbon->AddCategory(MfText(53));
    p = pOther->AddPanel(MfText(113));
    p->AddButton(32779, u"Design Template");
    p->AddButton(32874, u"Embed PostScript");
    p->AddButton(32875, u"Change Background");
    p->AddButton(32876, u"Shapes Properties");
    pOther->AddPanel(MfText(161))->AddButton(ID_MF_TASK_MONITOR, u"Task Monitor");
    p = pOther->AddPanel(MfText(140));
    p->AddButton(32830, u"Design");
    p->AddButton(32829, u"Run");
    // The button itself runs the toggle command, while the three menu entries have handlers of
    // their own. All four are enabled through OnUpdateServerCommand.
    p->AddSplitButton(ID_SERVER_TOGGLE, u"Server",
                      {{ID_OPEN_PRINT_SERVER, u"Open Print Server..."},
                       {ID_CLOSE_PRINT_SERVER, u"Close Print Server..."},
                       {ID_CONNECT_TO_SERVER, u"Connect to Server..."}});
    p = pOther->AddPanel(MfText(112));
    p->AddButton(41127, u"True Size");
    p->AddButton(41144, u"Page Size");
    p->AddButton(41145, u"Page Width");
    p->AddButton(41146, u"Page Height");
    p = pOther->AddPanel(MfText(114));
    p->AddButton(32811, u"Log Options");
    p->AddButton(32809, u"Log Viewer");
    p->AddButton(32810, u"Look up all Log");
    p = pOther->AddPanel(MfText(115));
    p->AddButton(41113, u"Page Number");
    p->AddButton(32816, u"Next Page");
    p->AddButton(32815, u"Previous");
    p->AddButton(32817, u"Go to Page");
    p = pOther->AddPanel(MfText(109));
    p->AddButton(32872, u"Encrypted Data Template");
    p->AddButton(32781, u"Business Information");
    p->AddButton(32794, u"Edit Preset Data");
    // Without user management the whole panel is left out, not just disabled.
    if (config.m_nNeedUserMGR == 1) {
        pOther->AddPanel(MfText(116))
            ->AddSplitButton(69, u"User", {{32827, u"Change Password"}, {32825, u"Add User"}, {32826, u"Delete User"}});
        CProcessorApp* pApp = MfApp();
        const BOOL bAdmin = pApp && GU_User_Admin(pApp->m_strUserKey) != 0;
        // Shown only to a user with administrator rights and only while passwords are needed.
        // Without a program object there is no user key, so the button is hidden.
        m_pRibbon->SetCommandVisible(69, bAdmin && config.m_nNotNeedPWD == 0);
    }
    p = pOther->AddPanel(MfText(119));
    p->AddButton(57651, u"Tiles Horizontally");
    p->AddButton(57652, u"Tiles Vertically");
    p->AddWindowListButton(57650, u"Cascade Windows", 35000);

    // The buttons appear in list order and share their IDs with the ribbon and File view commands,
    // so the same handlers serve them.
    for (const auto& [nID, pszText] : std::initializer_list<std::pair<UINT, const char16_t*>>{
             {57601, u"Open"},
             {57603, u"Save"},
             {57604, u"Save As"},
             {32835, u"Tray Match"},
             {32787, u"Imposition"},
             {32777, u"Repetition"},
             {57605, u"Page Setup"},
             {57609, u"Print Preview"},
             {57607, u"Direct Print"}})
        m_pRibbon->AddToQuickAccess(nID, pszText);
    m_pRibbon->SetActiveCategory(0);
    // The ribbon starts expanded, so only the minimize command is offered; OnRibbonExpand and
    // OnRibbonMinimize swap the two.
    m_pRibbon->SetCommandVisible(ID_MF_RIBBON_EXPAND, FALSE);
    return TRUE;
}

void CMainFrame::CreateBackstage()
{
    m_pRibbon->AddBackstageCommand(57601, u"Open");
    m_pRibbon->AddBackstageCommand(57603, u"Save");
    m_pRibbon->AddBackstageCommand(57604, u"Save As");
    m_pRibbon->AddBackstageCommand(57602, u"Close");
    m_pRibbon->AddBackstageCommand(ID_MF_CLOSE_ALL, u"Close all");
    m_pRibbon->AddBackstageCommand(32798, u"Sample");
    struct Page {
        UINT nID;
        const char16_t* pszName;
    };
    // The names are also the keys by which pages are opened: "Information", "Create" and "Workflow
    // Design" are repeated in the ShowBackstage functions and must be changed there as well. The
    // doubled ampersand shows as a single one.
    static const Page kPages[] = {{32850, u"Workflow Design"}, {32853, u"Recent"}, {32852, u"Information"},
                                  {32851, u"Create"},          {32855, u"Print"},  {32856, u"Export && Publish"},
                                  {32854, u"Help"}};
    for (const Page& page : kPages) {
        const UINT nID = page.nID;
        // The ID is captured by value, because the page is made later, when the loop is over. The
        // hooks are also looked up at that moment and not now.
        m_pRibbon->AddBackstagePage(page.pszName,
                                    [nID](CWnd* pParent) { return TheMainFrameHooks().CreateBackstagePage(nID, pParent); });
    }
    m_pRibbon->AddBackstageCommand(ID_MF_OPTIONS, u"Options");
    m_pRibbon->AddBackstageCommand(57665, u"Exit");
    m_pRibbon->SetBackstageStartPage(u"Information");
}

BOOL CMainFrame::CreateDockingPanes()
{
    struct PaneSetup {
        UINT nID;
        UINT nTitle;
        DWORD dwAlign;
        CRect rect;
    };
    static const PaneSetup kPanes[] = {
        {ID_PANE_DATA, 3541, CBRS_ALIGN_BOTTOM, CRect(0, 0, 243, 120)},
        {ID_PANE_TEMPLATES, 88, CBRS_ALIGN_RIGHT, CRect(0, 0, 243, 400)},
        {ID_PANE_QUICK_HELP, 3505, CBRS_ALIGN_RIGHT, CRect(0, 0, 243, 400)},
    };
    for (const PaneSetup& s : kPanes) {
        auto pPane = std::make_unique<CMfPane>(*this);
        // One pane that cannot be created makes OnCreate fail, so the code after this loop can use
        // all three panes without a null test.
        if (!pPane->Create(MfText(s.nTitle), this, s.rect, s.nID, WS_CHILD | s.dwAlign))
            return FALSE;
        m_panes.push_back(std::move(pPane));
    }
    // The data pane starts rolled up; UpdateDataPane pins it once the template has an open source.
    GetPane(ID_PANE_DATA)->SetAutoHideMode(TRUE);
    GetPane(ID_PANE_QUICK_HELP)->DockBelow(GetPane(ID_PANE_TEMPLATES));

    // The sizes given for tests win when both are above zero; then comes the primary screen, and
    // 1024 by 768 where there is none.
    int cx = g_nMfScreenWidth, cy = g_nMfScreenHeight;
    if (cx <= 0 || cy <= 0) {
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        const QRect rc = pScreen ? pScreen->geometry() : QRect(0, 0, 1024, 768);
        cx = rc.width();
        cy = rc.height();
    }
    // The two limits work apart. A 1366 by 700 screen only puts quick help and templates into one
    // tab group, an 800 by 600 screen also rolls both up, and a 1024 by 768 screen changes
    // neither.
    if (cy < 768)
        GetPane(ID_PANE_QUICK_HELP)->AttachToTabWnd(GetPane(ID_PANE_TEMPLATES));
    if (cx < 1024) {
        GetPane(ID_PANE_TEMPLATES)->SetAutoHideMode(TRUE);
        GetPane(ID_PANE_QUICK_HELP)->SetAutoHideMode(TRUE);
    }

    CProcessorApp* pApp = MfApp();
    struct State {
        UINT nID;
        const char16_t* pszEntry;
    };
    // The same IDs and entry names stand in OnClose, which writes what is read here; a renamed
    // entry must change in both.
    static const State kStates[] = {{ID_PANE_TEMPLATES, u"SamplePanel"}, {ID_PANE_QUICK_HELP, u"HelpPanel"}, {ID_PANE_DATA, u"DataPanel"}};
    for (const State& s : kStates) {
        const int nShow = pApp ? static_cast<int>(pApp->GetProfileInt(kMfSection, s.pszEntry, 1)) : 1;
        // A pane without an entry is shown, as the default is 1. The content is completed only for
        // a pane that is shown; a hidden one gets this from OnTogglePane when it first appears.
        GetPane(s.nID)->ShowPane(nShow == 1);
        if (nShow == 1)
            MfPane(GetPane(s.nID))->FinishContent();
    }
    return TRUE;
}

// Null for an ID that has no pane, which the callers use for commands that belong to none.
CDockablePane* CMainFrame::GetPane(UINT nPaneID) const
{
    for (const auto& p : m_panes)
        if (static_cast<UINT>(p->GetDlgCtrlID()) == nPaneID)
            return p.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Workflow task list

CString CMainFrame::GetWorkflowTaskFile() const { return GetConfigFilePath(u"WorkFlowTask.xml"); }

void CMainFrame::LoadWorkflowTasks()
{
    // Cleared first, so every early return below leaves it FALSE. SaveWorkflowTasks relies on that
    // to keep from overwriting a file whose queues were never read.
    m_bQueuesLoaded = FALSE;
    // With the folder monitor running, its queues are the task file's.
    if (GetQvAutomation())
        return;
    CNQXml xml;
    // A missing file ends here too; the save then writes a new one, since there is nothing to
    // preserve.
    if (!xml.CreateInstance() || !xml.Load(GetWorkflowTaskFile()))
        return;
    m_bQueuesLoaded = TheMainFrameHooks().LoadSchedulerQueues(xml);
}

void CMainFrame::SaveWorkflowTasks()
{
    // While the folder monitor runs it is the only writer of the task file, matching the early
    // return in LoadWorkflowTasks.
    if (CQvAutomation* pAutomation = GetQvAutomation()) {
        pAutomation->GetMonitor().SaveTaskFile();
        return;
    }
    const CString strFile = GetWorkflowTaskFile();
    // Queues nobody read stay in their file as they are.
    if (!m_bQueuesLoaded && FileExists(strFile))
        return;
    CNQXml xml;
    if (!xml.CreateInstance() || !xml.CreateRoot(u"Scheduler"))
        return;
    // The hook puts the queues into the document with its fresh "Scheduler" root; the file is
    // written from that as a whole and not merged with the old content.
    TheMainFrameHooks().SaveSchedulerQueues(xml);
    xml.SaveXml(strFile);
}

// ---------------------------------------------------------------------------------------
// Closing

void CMainFrame::OnClose()
{
    // A print job on the stack ends first, and the print requests stop: the one printing stays
    // for the next start. The close comes back once the job has unwound.
    if (AfxDeferUntilPrintJobEnds(this, WM_CLOSE)) {
        CQvPrintRequestHost::Abandon();
        // Remembered across the second WM_CLOSE, so that a cancel given there can start the
        // requests again.
        m_bRequestsStoppedForClose = TRUE;
        return;
    }
    CProcessorApp* pApp = MfApp();
    struct State {
        UINT nID;
        const char16_t* pszEntry;
    };
    // The visibility is written before any question is asked, so it is stored even when the close
    // is cancelled afterwards.
    static const State kStates[] = {{ID_PANE_TEMPLATES, u"SamplePanel"}, {ID_PANE_QUICK_HELP, u"HelpPanel"}, {ID_PANE_DATA, u"DataPanel"}};
    for (const State& s : kStates)
        if (pApp && GetPane(s.nID))
            pApp->WriteProfileInt(kMfSection, s.pszEntry, GetPane(s.nID)->IsPaneVisible() ? 1 : 0);

    // A No of the active template holds only once no other question is cancelled.
    CDocument* pDeclined = nullptr;
    if (CMDIChildWnd* pChild = MDIGetActive()) {
        if (CDocument* pDoc = pChild->GetActiveDocument()) {
            // FALSE means the user cancelled or the save failed; the program stays open and no
            // watch has been touched yet.
            if (!pDoc->SaveModified())
                return ResumeRequestsAfterCancelledClose();
            // Still modified after SaveModified returned TRUE means the answer was No.
            if (pDoc->IsModified())
                pDeclined = pDoc;
            // Clearing the flag keeps SaveAllModified below from asking about this template a
            // second time. Example: No for the active template A, then a cancel for B, and A gets
            // its flag back so that the next close asks again.
            pDoc->SetModifiedFlag(FALSE);
            if (pApp && !pDoc->GetPathName().IsEmpty())
                pApp->WriteProfileString(kMfSection, u"LastDocName", pDoc->GetPathName());
        }
    }

    // Only once the question was answered do the workflow monitor's watches go.
    for (OwnedHandler& h : m_workflowHandlers)
        if (IsWatching(h.strFolder))
            RemoveWatch(h.strFolder);
    // Deletes the handlers; the watches that point to them had to be removed first.
    m_workflowHandlers.clear();
    SaveWorkflowTasks();

    // The other modified templates are asked too; a cancel keeps the program. None answered No
    // is saved by its close.
    if (pApp && !pApp->SaveAllModified()) {
        if (pDeclined)
            pDeclined->SetModifiedFlag(TRUE);
        return ResumeRequestsAfterCancelledClose();
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::ResumeRequestsAfterCancelledClose()
{
    // Resumes only what OnClose itself stopped. The flag is cleared in either case, so a later
    // cancelled close without a print job does not resume a second time.
    if (m_bRequestsStoppedForClose)
        CQvPrintRequestHost::Resume();
    m_bRequestsStoppedForClose = FALSE;
}

void CMainFrame::OnDestroy()
{
    // The server stops before the window goes, without asking.
    if (m_pServerLink)
        m_pServerLink->ShutdownPrintServer();
    CMDIFrameWnd::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Dropped files, copied data, activation

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    CProcessorApp* pApp = MfApp();
    if (QWidget* w = GetWidget(); w && !QvIsBatchRun())
        w->activateWindow();
    // With this index the call returns the number of dropped files instead of a name.
    const UINT nFiles = DragQueryFile(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    // A single file is either opened as a template or tried as a data source. With several files
    // only the templates are opened and the rest are passed over.
    if (nFiles == 1) {
        const CString strFile = AfxDragQueryFile(hDropInfo, 0);
        if (MfEndsWithKbt(strFile)) {
            if (pApp)
                pApp->OpenDocumentFile(strFile);
        } else {
            stcZelDBSource source;
            source.strOptions.Empty();
            source.strDbPath = strFile;
            source.nSourceKind = -1;
            source.nHeader = 1;
            source.nSeparator = 4;
            source.nCodePage = -1;
            // The file becomes a connection only if the check returns exactly 1 and a template
            // view is active; without one the drop has no effect.
            if (TheMainFrameHooks().CheckDataSource(source, CString()) == 1 && pApp)
                if (auto* pView = dynamic_cast<CPXTabPageView*>(pApp->GetActiveTabPageView()))
                    if (CExtTabModelManager* pModel = pView->GetTemplateModel())
                        pModel->AddDroppedConnection(strFile);
        }
    } else {
        for (UINT i = 0; i < nFiles; ++i) {
            const CString strFile = AfxDragQueryFile(hDropInfo, i);
            if (MfEndsWithKbt(strFile) && pApp)
                pApp->OpenDocumentFile(strFile);
        }
    }
    // Frees the drop handle, so all names must have been read before this line.
    DragFinish(hDropInfo);
}

void CMainFrame::OnCopyData(const void* pData, std::size_t nBytes)
{
    // Decoded at once into a string of its own, since the box below may be shown long after the
    // caller's bytes are gone.
    const CString strPath = ReadPathMessage(pData, nBytes);
    // Not over another box (the reload question): shown once that has closed.
    CProcessorApp::RunWhenNoModalBox([strPath] {
        // The lambda may run later, so it looks the program object up again and captures nothing
        // but the path.
        CProcessorApp* pApp = MfApp();
        if (pApp)
            pApp->ShowMessage(strPath, MB_OK);
        else
            AfxMessageBox(strPath, MB_OK);
        // Reached once the message box has closed. Only a template path is opened; any other text
        // is just shown.
        if (MfEndsWithKbt(strPath) && pApp)
            pApp->OpenDocumentFile(strPath);
    });
}

void CMainFrame::OnActivateApp(BOOL bActive)
{
    if (!bActive)
        return;
    // Only the template in the active window is checked for a changed file; the others wait until
    // they are active while the program regains the focus.
    if (CMDIChildWnd* pChild = MDIGetActive())
        if (auto* pDoc = dynamic_cast<CQuorvantisDoc*>(pChild->GetActiveDocument()))
            pDoc->CheckFileChanged();
}

// A second call with bPreview TRUE does not overwrite the remembered state, as the bar is already
// hidden by then. Panes are disabled and not hidden, so their visibility still shows the user's
// choice after the preview.
void CMainFrame::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // A status bar the "StatusBar" setting hid stays hidden after the preview.
    if (bPreview && !IsInPreviewMode() && m_pStatusBar)
        m_bStatusBarBeforePreview = !m_pStatusBar->GetWidget()->isHidden();
    if (m_pRibbon)
        m_pRibbon->ShowWindow(bPreview ? SW_HIDE : SW_SHOW);
    for (const auto& p : m_panes)
        p->EnableWindow(!bPreview);
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
    if (m_pStatusBar)
        m_pStatusBar->ShowWindow(!bPreview && m_bStatusBarBeforePreview ? SW_SHOW : SW_HIDE);
}

void CMainFrame::OnIdleUpdateCmdUI()
{
    // Runs on the user-interface thread at idle time, so the network threads see opened and closed
    // templates without a call from each place that opens one.
    RefreshTaskListSnapshot();
    CMDIFrameWnd::OnIdleUpdateCmdUI();
}

// ---------------------------------------------------------------------------------------
// Operations of other parts

void CMainFrame::UpdateDataPane(CLNVDPSource* pSource, BOOL bReveal)
{
    CDockablePane* pPane = GetPane(ID_PANE_DATA);
    if (!pPane)
        return;
    // A hidden pane's content follows too: it never keeps a source that has gone.
    CWnd* pContent = pPane->GetContent();
    const BOOL bVisible = pPane->IsPaneVisible();
    // Skipped only for a hidden pane that has no content yet, where there is nothing that could
    // hold an old source.
    if (pContent || bVisible)
        TheMainFrameHooks().ShowDataPreview(pContent, pSource);
    if (pContent)
        pContent->Invalidate();
    // Without bReveal only the content changes. A pane the user has hidden is never brought back
    // from here either.
    if (!bReveal || !bVisible)
        return;
    // An open source pins a rolled-up pane, and a missing or closed one rolls a pinned pane up. If
    // the state already fits, nothing is called, which avoids needless layout changes.
    const bool bOpen = pSource && pSource->IsOpen();
    if (bOpen && pPane->IsAutoHideMode())
        pPane->SetAutoHideMode(FALSE);
    else if (!bOpen && !pPane->IsAutoHideMode())
        pPane->SetAutoHideMode(TRUE);
}

void CMainFrame::ShowBackstage(BOOL bShow)
{
    if (!m_pRibbon)
        return;
    // The File view opens on its Information page.
    if (bShow)
        m_pRibbon->OpenBackstagePage(u"Information");
    else
        m_pRibbon->ShowBackstage(FALSE);
}

void CMainFrame::ShowBackstageCreatePage()
{
    if (m_pRibbon)
        m_pRibbon->OpenBackstagePage(u"Create");
}

// The page name must match the one in CreateBackstage letter by letter.
void CMainFrame::ShowBackstageWorkflowPage()
{
    if (m_pRibbon)
        m_pRibbon->OpenBackstagePage(u"Workflow Design");
}

void CMainFrame::BroadcastTaskList()
{
    // Refreshed first, because the server host answers from the snapshot; otherwise the clients
    // could be sent the list from the last idle time.
    RefreshTaskListSnapshot();
    m_pServerLink->BroadcastTaskList();
}

std::vector<CString> CMainFrame::GetTaskListSnapshot() const
{
    // Returns a copy made under the lock, so the calling thread can use it while the next refresh
    // replaces the original.
    std::lock_guard<std::mutex> lock(m_snapshotLock);
    return m_taskSnapshot;
}

void CMainFrame::RefreshTaskListSnapshot()
{
    std::vector<CString> paths;
    if (CProcessorApp* pApp = MfApp())
        pApp->GetOpenDocumentPaths(paths);
    // The paths are collected before the lock is taken, so a network thread waits only for the
    // move and never for the walk over the documents.
    std::lock_guard<std::mutex> lock(m_snapshotLock);
    m_taskSnapshot = std::move(paths);
}

// Returns 87 for an empty folder or a null handler and 0 otherwise. A folder already watched also
// gives 0, but keeps its first handler. The list does not own the handler.
int CMainFrame::AddWatch(const CString& strFolder, CQvFolderHandler* pHandler)
{
    if (strFolder.IsEmpty() || !pHandler)
        return 87;
    if (!IsWatching(strFolder))
        m_watches.push_back({strFolder, pHandler});
    return 0;
}

// The names are compared exactly: letter case and a trailing separator count, so "/jobs/in" and
// "/jobs/in/" are two folders.
BOOL CMainFrame::IsWatching(const CString& strFolder) const
{
    return std::any_of(m_watches.begin(), m_watches.end(), [&](const Watch& w) { return w.strFolder == strFolder; });
}

BOOL CMainFrame::RemoveWatch(const CString& strFolder)
{
    const auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& w) { return w.strFolder == strFolder; });
    if (it == m_watches.end())
        return FALSE;
    // Takes out the entry only; the handler stays with its owner.
    m_watches.erase(it);
    return TRUE;
}

void CMainFrame::AddAutoPrintHandler(CQvFolderHandler* pHandler)
{
    // Takes ownership of the handler but starts no watch, hence the empty folder name; the watch
    // is added separately through AddWatch.
    if (pHandler)
        m_autoPrintHandlers.push_back({CString(), std::unique_ptr<CQvFolderHandler>(pHandler)});
}

void CMainFrame::RemoveAutoPrintHandler(CQvFolderHandler* pHandler)
{
    // Deletes the handler, so the caller's pointer is invalid afterwards. A watch that uses it
    // must be removed first, because m_watches keeps only the plain pointer. An unknown pointer
    // changes nothing.
    std::erase_if(m_autoPrintHandlers, [pHandler](const OwnedHandler& h) { return h.pHandler.get() == pHandler; });
}

void CMainFrame::AddWorkflowHandler(const CString& strFolder, CQvFolderHandler* pHandler)
{
    if (!pHandler)
        return;
    // The folder is stored next to the handler so that OnClose can find and remove the watch
    // belonging to it.
    AddWatch(strFolder, pHandler);
    m_workflowHandlers.push_back({strFolder, std::unique_ptr<CQvFolderHandler>(pHandler)});
}

// ---------------------------------------------------------------------------------------
// Commands

void CMainFrame::OnCloseAll()
{
    CProcessorApp* pApp = MfApp();
    if (!pApp)
        return;
    // A print job on the stack ends first; the command comes back once it has unwound.
    if (AfxDeferUntilPrintJobEnds(this, WM_COMMAND, ID_MF_CLOSE_ALL))
        return;
    // All questions come before the first close, so a cancel leaves every template open.
    if (pApp->SaveAllModified())
        pApp->CloseAllDocuments(FALSE);
}

void CMainFrame::OnUpdateCloseAll(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() && MDIGetActive()->GetActiveDocument()); }

void CMainFrame::OnTaskMonitor() { TheMainFrameHooks().ShowTaskMonitor(*this); }

void CMainFrame::OnOptions()
{
    CProcessorApp* pApp = MfApp();
    // The entry's spelling is the stored key and has to stay the same here and in the write below,
    // or the user's setting is lost.
    int nShowWelcome = pApp ? static_cast<int>(pApp->GetProfileInt(kMfSection, u"ShowWellcome", 1)) : 1;
    // The dialog edits a copy, so a cancel leaves the running settings as they were.
    CSystemConfig config = GetSystemConfig();
    if (!TheMainFrameHooks().EditOptions(nShowWelcome, config))
        return;
    if (pApp)
        pApp->WriteProfileInt(kMfSection, u"ShowWellcome", nShowWelcome);
    // The copy is written first and the shared settings are then read back from the store, so the
    // program runs on what was really saved.
    config.Save();
    GetSystemConfig().Load();
}

void CMainFrame::OnTheme(UINT nID)
{
    // The message map sends a whole ID range here; an ID in it that names neither theme is
    // ignored.
    if (nID != ID_MF_THEME_BEAUTIFUL && nID != ID_MF_THEME_SILVER)
        return;
    if (m_pRibbon) {
        // A style file in the styles folder replaces the built-in look of the theme.
        const CString strFile = m_strStylesFolder + (nID == ID_MF_THEME_BEAUTIFUL ? u"WINDOWS7BLUE.qss" : u"OFFICE2010SILVER.qss");
        // Stays empty when the file is missing, unreadable or blank, and an empty sheet selects
        // the built-in look below.
        CString strSheet;
        QFile file(QString::fromUtf16(strFile.GetString()));
        if (file.open(QIODevice::ReadOnly))
            strSheet = CString::FromUtf8(file.readAll().toStdString());
        if (!strSheet.IsEmpty())
            m_pRibbon->SetThemeStyleSheet(strSheet);
        else
            m_pRibbon->SetTheme(nID == ID_MF_THEME_BEAUTIFUL ? u"Blue" : u"Silver");
    }
    RecalcLayout();
    Invalidate();
    // OnUpdateTheme sets the check mark by comparing command IDs with this value.
    m_nTheme = nID;
}

void CMainFrame::OnUpdateTheme(CCmdUI* pCmdUI) { pCmdUI->SetCheck(pCmdUI->m_nID == m_nTheme ? 1 : 0); }

void CMainFrame::OnRightToLeft()
{
    // Child widgets without a direction of their own inherit it from the frame's widget, so one
    // call turns the whole window.
    m_bRightToLeft = !m_bRightToLeft;
    if (QWidget* w = GetWidget())
        w->setLayoutDirection(m_bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void CMainFrame::OnUpdateRightToLeft(CCmdUI* pCmdUI)
{
    // The toolkit lays out right to left on every system.
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bRightToLeft ? 1 : 0);
}

void CMainFrame::OnRibbonExpand()
{
    if (!m_pRibbon)
        return;
    m_pRibbon->SetMinimized(FALSE);
    // The two commands are swapped so that only the one that can do something is visible.
    m_pRibbon->SetCommandVisible(ID_MF_RIBBON_EXPAND, FALSE);
    m_pRibbon->SetCommandVisible(ID_MF_RIBBON_MINIMIZE, TRUE);
}

void CMainFrame::OnRibbonMinimize()
{
    if (!m_pRibbon)
        return;
    m_pRibbon->SetMinimized(TRUE);
    m_pRibbon->SetCommandVisible(ID_MF_RIBBON_MINIMIZE, FALSE);
    m_pRibbon->SetCommandVisible(ID_MF_RIBBON_EXPAND, TRUE);
}

void CMainFrame::OnUpdateRibbonExpand(CCmdUI* pCmdUI)
{
    // Follows the ribbon's actual state, so the command is right even if the ribbon was minimized
    // by something other than these two handlers.
    if (m_pRibbon)
        m_pRibbon->SetCommandVisible(ID_MF_RIBBON_EXPAND, m_pRibbon->IsMinimized());
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateRibbonMinimize(CCmdUI* pCmdUI)
{
    if (m_pRibbon)
        m_pRibbon->SetCommandVisible(ID_MF_RIBBON_MINIMIZE, !m_pRibbon->IsMinimized());
    pCmdUI->Enable(TRUE);
}

namespace {

// Returns 0 for a command without a pane. GetPane then finds nothing, so the toggle does nothing
// and the check mark stays off.
UINT MfPaneOfCommand(UINT nID)
{
    switch (nID) {
    case ID_MF_QUICK_HELP: return ID_PANE_QUICK_HELP;
    case ID_MF_SAMPLE_LIST: return ID_PANE_TEMPLATES;
    case ID_MF_DATA_CENTER: return ID_PANE_DATA;
    default: return 0;
    }
}

}  // namespace

void CMainFrame::OnTogglePane(UINT nID)
{
    CDockablePane* pPane = GetPane(MfPaneOfCommand(nID));
    if (!pPane)
        return;
    // The wish is worked out before ShowPane changes the state. The content is completed only
    // after the pane is shown, so a reopened data pane gets the source of the template active now.
    const BOOL bShow = !pPane->IsPaneVisible();
    pPane->ShowPane(bShow);
    if (bShow)
        MfPane(pPane)->FinishContent();
}

void CMainFrame::OnUpdateTogglePane(CCmdUI* pCmdUI)
{
    CDockablePane* pPane = GetPane(MfPaneOfCommand(pCmdUI->m_nID));
    pCmdUI->SetCheck(pPane && pPane->IsPaneVisible() ? 1 : 0);
}

void CMainFrame::OnImageGallery()
{
    if (!m_pRibbon)
        return;
    // An index below 0 means nothing is selected in the gallery, and the range check below ends
    // the command.
    const int nItem = m_pRibbon->GetGallerySelection(ID_MF_IMAGE_GALLERY);
    // Items BMP, JPG, GIF, TIF, PNG carry 32860, 32861, 32862, 32863, 32864: formats 1 to 5.
    if (nItem < 0 || nItem > static_cast<int>(ID_MF_GALLERY_PNG - ID_MF_GALLERY_BMP))
        return;
    CProcessorApp* pApp = MfApp();
    // The index is turned into the format by adding 1: the TIF item has index 3 and is exported as
    // format 4. Without an active view nothing is shown.
    if (CFOTabPageView* pView = pApp ? pApp->GetActiveTabPageView() : nullptr)
        TheMainFrameHooks().ShowImageExport(*pView, nItem + 1);
}

void CMainFrame::OnUpdateImageGallery(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnOpenPrintServer() { RunOpenPrintServerCommand(*m_pServerLink, this); }

// The stop the user asks for; OnDestroy uses ShutdownPrintServer instead, which does not ask.
void CMainFrame::OnClosePrintServer() { m_pServerLink->StopPrintServer(); }

void CMainFrame::OnTogglePrintServer() { RunTogglePrintServerCommand(*m_pServerLink, this); }

void CMainFrame::OnConnectToServer() { RunConnectToServerCommand(*m_pServerLink, this); }

// One handler serves the four server commands; the link decides by the command's ID which of them
// makes sense in its present state.
void CMainFrame::OnUpdateServerCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pServerLink->IsCommandEnabled(pCmdUI->m_nID)); }

// Enabling decides nothing about rights here: CreateRibbonBar hides the button from users who may
// not use it.
void CMainFrame::OnUpdateUserTool(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

}  // namespace quorvantis
