#pragma once
// The data manager's main frame: ribbon, status bar, the table list and SQL panes, themes, and
// the command and LPD servers it owns.
#include "rknormaldialog.h"
#include "frame.h"
#include "importtask.h"
#include "lpdserverthread.h"
#include "zelnetowner.h"

#include <memory>
#include <mutex>
#include <vector>

class CDockablePane;
class CNetCommand;
class CNetDbCommandPart;
class CEdit;
class CListCtrl;
class CRKCustSQLFrame;
class CRKTableFrame;
class CRibbonBar;
class CServerNoticeLine;
class CStatusBar;
class CZelServerThread;

// The LPD server's port and whether it starts with the program (515 and 0 when not stored).
class CLPDSettingDlg : public CRKNormalDialog {
public:
    enum { IDD = 37 };
    explicit CLPDSettingDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPort = 515;
    int m_nAutoStart = 0;
};

class CMainFrame : public CMDIFrameWnd, public CZelNetOwner, public CLPDOwner, public CImportTaskReporter {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;

    // Command server owner.
    void AddClient(SOCKET nClientId) override;
    void RemoveClient(SOCKET nClientId) override;
    void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override;
    // The task-list request (command kind 1): its answer reads only the current task's name.
    BOOL IsUnlockedMessage(const CNetMessage& message) const override;
    // Kind 1 the task list, kind 2 an import task, kind 5 a database command; others ignored.
    void DispatchCommand(int nClientId, CNetCommand* pCommand);
    // Senders: FALSE without a command server or for client 0.
    BOOL SendTaskList(int nClientId);
    // Kind 5: its text goes to the status bar's line (many at once: the latest with their
    // number), never a box, and the reply follows at once.
    BOOL AnswerDatabaseCommand(int nClientId, const CNetDbCommandPart& part);
    const CServerNoticeLine* GetDbNotice() const { return m_pDbNotice.get(); }
    BOOL SendTaskBegin(int nClientId, const CString& strTask, const CString& strDataFile, int nCount) override;
    BOOL SendRunningInfo(int nClientId, const CString& strTask, const CString& strText, int nStatus, int nSubStatus,
                         int nDone, int nTotal) override;
    // Queues an import task of the client (the worker is made on first use).
    BOOL QueueImportTask(int nClientId, const PrintRequest& request);
    // The folder under which import tasks' files must lie ("ImportRoot"; by default the common
    // data folder's "Import"), and the clock of their file moves; both before the first task.
    void SetImportRoot(const CString& strRoot) { m_strImportRoot = strRoot; }
    CString GetImportRoot() const;
    void SetImportClock(std::function<COleDateTime()> clock) { m_importClock = std::move(clock); }
    // LPD server owner.
    void AddLPRClient(SOCKET hSocket) override;
    void RemoveLPRClient(SOCKET hSocket) override;

    // Servers on a port (FALSE when it cannot listen, logged).
    BOOL StartCommandServer(int nPort);
    void StopCommandServer();
    BOOL StartLPDServer(int nPort);
    void StopLPDServer();
    CZelServerThread* GetCommandServer() const { return m_pCommandServer.get(); }
    CRKLPDSvrThread* GetLPDServer() const { return m_pLPDServer.get(); }

    // The panes' windows (null before they are made).
    CListCtrl* GetTableList() const;
    CEdit* GetSqlEdit() const;
    CRKTableFrame* GetTableFrame() const;
    CRKCustSQLFrame* GetSqlFrame() const;
    CDockablePane* GetTablePane() const { return m_pTablePane.get(); }
    // No record window is left: the panes list no tables and show no SQL.
    void ClearPanes();
    CRibbonBar* GetRibbon() const { return m_pRibbon.get(); }
    CStatusBar* GetStatusBar() const { return m_pStatusBar.get(); }
    UINT GetTheme() const { return m_nTheme; }

protected:
    BOOL CreateRibbon();
    BOOL CreateDockingPanes();

    void OnServerOpen();
    void OnServerStop();
    void OnUpdateServerOpen(CCmdUI* pCmdUI);
    void OnUpdateServerStop(CCmdUI* pCmdUI);
    void OnStartLPD();
    void OnStopLPD();
    void OnUpdateStartLPD(CCmdUI* pCmdUI);
    void OnUpdateStopLPD(CCmdUI* pCmdUI);
    void OnTheme(UINT nID);
    void OnUpdateTheme(CCmdUI* pCmdUI);
    void OnRibbonExpand();
    void OnRibbonMinimize();
    void OnUpdateRibbonExpand(CCmdUI* pCmdUI);
    void OnUpdateRibbonMinimize(CCmdUI* pCmdUI);

    std::unique_ptr<CStatusBar> m_pStatusBar;
    std::unique_ptr<CRibbonBar> m_pRibbon;
    std::unique_ptr<CDockablePane> m_pTablePane;
    std::unique_ptr<CDockablePane> m_pSqlPane;
    // Ends the import worker (waiting for a running task) and stops the servers.
    void ShutDown();

    // Shared with the senders of other threads: a stop lets a running send end first.
    std::shared_ptr<CZelServerThread> CommandServer() const;
    std::shared_ptr<CZelServerThread> m_pCommandServer;
    mutable std::mutex m_serverMutex;
    std::unique_ptr<CImportTaskWorker> m_pImportWorker;
    std::mutex m_importLock;
    bool m_bClosing = false;
    CString m_strImportRoot;
    std::function<COleDateTime()> m_importClock;
    std::unique_ptr<CRKLPDSvrThread> m_pLPDServer;
    std::vector<SOCKET> m_clients;
    // The clients' database commands: one status-bar line, never a box.
    std::unique_ptr<CServerNoticeLine> m_pDbNotice;
    std::vector<SOCKET> m_lprClients;
    UINT m_nTheme = 32820;

    DECLARE_MESSAGE_MAP()
};
