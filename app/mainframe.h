#pragma once
// The processor's main window: the ribbon with its File view, the status bar, the three docking
// panes and the template windows. It holds the print server link (server, client ids, data-server
// connection, print-request worker), the watched folders of automatic printing and of the
// workflow monitor, and the workflow task list.
#include "frame.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCmdUI;
class CCopyDataChannel;
class CDockablePane;
class CFOTabPageView;
class CLNVDPSource;
class CNQXml;
class CPrintServerLink;
class CQvFolderHandler;
class CRibbonBar;
class CStatusBar;
class CSystemConfig;
struct CMainFrameInstalledHooks;
struct CPrintPreviewState;
struct stcZelDBSource;

// The data manager has a main frame of the same name: this one lives in the processor's
// namespace and is used unqualified.
namespace quorvantis {
class CMainFrame;
}
using quorvantis::CMainFrame;

// Command and control ids of the main frame.
enum : UINT {
    ID_MF_CLOSE_ALL = 32780,
    ID_MF_TASK_MONITOR = 32833,
    ID_MF_RIGHT_TO_LEFT = 32837,
    ID_MF_OPTIONS = 32840,
    ID_MF_THEME_BEAUTIFUL = 32842,
    ID_MF_THEME_SILVER = 32843,
    ID_MF_RIBBON_EXPAND = 32844,
    ID_MF_RIBBON_MINIMIZE = 32845,
    ID_MF_QUICK_HELP = 32857,
    ID_MF_SAMPLE_LIST = 32858,
    ID_MF_DATA_CENTER = 32859,
    ID_MF_IMAGE_GALLERY = 160,
    ID_MF_GALLERY_BMP = 32860,
    ID_MF_GALLERY_PNG = 32864,
    ID_MF_APP_BUTTON = 52,
    ID_MF_STATUS_BAR = 59393,
    IDD_MF_TASK_MONITOR = 147,
    // Panes.
    ID_PANE_TEMPLATES = 2000,
    ID_PANE_QUICK_HELP = 2001,
    ID_PANE_DATA = 2002,
};

// What the main frame leaves to the windows and services of other parts; the defaults make
// plain windows and change nothing (a dialog counts as cancelled).
class CMainFrameHooks {
public:
    virtual ~CMainFrameHooks() = default;
    // The content window of pane 2000, 2001 or 2002, a child of pParent; null makes a plain
    // "STATIC" window. The default makes the template tree of pane 2000 and the data preview
    // pane of pane 2002.
    virtual CWnd* CreatePaneContent(UINT nPaneID, CWnd* pParent);
    // The data preview pane shows the source's records (null: none).
    virtual void ShowDataPreview(CWnd* pPaneContent, CLNVDPSource* pSource);
    // A File view page (its command id), a child of pParent; null leaves the page empty. The
    // default makes the program's pages.
    virtual CWnd* CreateBackstagePage(UINT nPageID, CWnd* pParent);
    // The workflow monitor dialog (IDD 147), modal, on the folder monitor's queues.
    virtual void ShowTaskMonitor(CMainFrame& frame);
    // The options sheet with the general options page; TRUE on OK with the page's values.
    virtual BOOL EditOptions(int& nShowWelcome, CSystemConfig& config);
    // The active view's image export dialog for a format (1 BMP, 2 JPEG, 3 GIF, 4 TIF, 5 PNG).
    virtual void ShowImageExport(CFOTabPageView& view, int nFormat) { (void)view, (void)nFormat; }
    // The connector library's check of a dropped data file: 1 when the source can be used.
    virtual int CheckDataSource(const stcZelDBSource& source, const CString& strTable);
    // The workflow queues: read from a loaded task list, written under a new one's root. A
    // hook that does not hold the queues answers FALSE from Load; the frame then keeps the
    // file as it is.
    virtual BOOL LoadSchedulerQueues(CNQXml& xml)
    {
        (void)xml;
        return FALSE;
    }
    virtual void SaveSchedulerQueues(CNQXml& xml) { (void)xml; }
};
// Null restores the defaults.
void SetMainFrameHooks(CMainFrameHooks* pHooks);
CMainFrameHooks& TheMainFrameHooks();

// Brings the window to the front, also when the program is not in the foreground.
void ForceForegroundWindow(CWnd* pWnd);

namespace quorvantis {

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    // Ends, in this order, the print-request worker, the print server (without asking) and
    // the data-server connection, then the members.
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void ResumeRequestsAfterCancelledClose();
    void OnDestroy() override;
    void OnDropFiles(HDROP hDropInfo) override;
    // A template path sent by another program (the bytes of a UTF-16 text).
    void OnCopyData(const void* pData, std::size_t nBytes);
    // The program became active (or not).
    void OnActivateApp(BOOL bActive);
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    void OnIdleUpdateCmdUI() override;

    // The data preview pane shows the source; with bReveal the pane comes out for an open
    // source and goes back to its tab without one. Nothing happens while the pane is closed.
    void UpdateDataPane(CLNVDPSource* pSource, BOOL bReveal);
    void ShowBackstage(BOOL bShow);
    void ShowBackstageCreatePage();
    void ShowBackstageWorkflowPage();

    // The print server link (the commands 73, 32797, 32800, 32828 and the network's calls).
    CPrintServerLink& GetServerLink() const { return *m_pServerLink; }
    void BroadcastTaskList();
    // The paths the task-list reply sends, as the user-interface thread last saw them.
    std::vector<CString> GetTaskListSnapshot() const;
    void RefreshTaskListSnapshot();

    // Folder watches (the directory watcher's list) and the handlers of automatic printing and
    // of the workflow monitor; the frame owns the handlers.
    int AddWatch(const CString& strFolder, CQvFolderHandler* pHandler);
    BOOL IsWatching(const CString& strFolder) const;
    BOOL RemoveWatch(const CString& strFolder);
    void AddAutoPrintHandler(CQvFolderHandler* pHandler);
    void RemoveAutoPrintHandler(CQvFolderHandler* pHandler);
    void AddWorkflowHandler(const CString& strFolder, CQvFolderHandler* pHandler);
    int GetWorkflowHandlerCount() const { return static_cast<int>(m_workflowHandlers.size()); }

    CRibbonBar* GetRibbon() const { return m_pRibbon.get(); }
    CStatusBar* GetStatusBar() const { return m_pStatusBar.get(); }
    CDockablePane* GetPane(UINT nPaneID) const;
    CCopyDataChannel* GetCopyDataChannel() const { return m_pCopyData.get(); }
    UINT GetTheme() const { return m_nTheme; }
    const CString& GetStylesFolder() const { return m_strStylesFolder; }
    // The screen size the pane rules look at (the primary screen's unless set).
    static void SetScreenSizeForTests(int cx, int cy);

    // Menu resource 57's first sub-menu (the ribbon's Options drop-down): its items.
    static std::vector<std::pair<UINT, CString>> OptionsMenuItems();

protected:
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    BOOL CreateRibbonBar();
    void CreateBackstage();
    BOOL CreateDockingPanes();
    void LoadWorkflowTasks();
    void SaveWorkflowTasks();
    CString GetWorkflowTaskFile() const;

    void OnCloseAll();
    void OnUpdateCloseAll(CCmdUI* pCmdUI);
    void OnTaskMonitor();
    void OnOptions();
    void OnTheme(UINT nID);
    void OnUpdateTheme(CCmdUI* pCmdUI);
    void OnRightToLeft();
    void OnUpdateRightToLeft(CCmdUI* pCmdUI);
    void OnRibbonExpand();
    void OnRibbonMinimize();
    void OnUpdateRibbonExpand(CCmdUI* pCmdUI);
    void OnUpdateRibbonMinimize(CCmdUI* pCmdUI);
    void OnTogglePane(UINT nID);
    void OnUpdateTogglePane(CCmdUI* pCmdUI);
    void OnImageGallery();
    void OnUpdateImageGallery(CCmdUI* pCmdUI);
    void OnOpenPrintServer();
    void OnClosePrintServer();
    void OnTogglePrintServer();
    void OnConnectToServer();
    void OnUpdateServerCommand(CCmdUI* pCmdUI);
    void OnUpdateUserTool(CCmdUI* pCmdUI);

private:
    struct Watch {
        CString strFolder;
        CQvFolderHandler* pHandler = nullptr;
    };
    struct OwnedHandler {
        CString strFolder;
        std::unique_ptr<CQvFolderHandler> pHandler;
    };

    std::vector<std::unique_ptr<CDockablePane>> m_panes;
    std::unique_ptr<CPrintServerLink> m_pServerLink;
    std::vector<Watch> m_watches;
    std::vector<OwnedHandler> m_autoPrintHandlers;
    std::vector<OwnedHandler> m_workflowHandlers;
    std::unique_ptr<CStatusBar> m_pStatusBar;
    // Whether the status bar showed when a preview began; it comes back after it only then.
    BOOL m_bStatusBarBeforePreview = TRUE;
    std::unique_ptr<CRibbonBar> m_pRibbon;
    std::unique_ptr<CCopyDataChannel> m_pCopyData;
    std::unique_ptr<CMainFrameInstalledHooks> m_pInstalled;
    CString m_strStylesFolder;
    UINT m_nTheme = ID_MF_THEME_BEAUTIFUL;
    BOOL m_bRightToLeft = FALSE;
    // The task list was read by the hooks (else the file is kept as found).
    BOOL m_bQueuesLoaded = FALSE;
    // A close that found a print job stopped the print requests; a cancelled close resumes them.
    BOOL m_bRequestsStoppedForClose = FALSE;

    mutable std::mutex m_snapshotLock;
    std::vector<CString> m_taskSnapshot;

    DECLARE_MESSAGE_MAP()
};

}  // namespace quorvantis

CMainFrame* GetMainFrame();
