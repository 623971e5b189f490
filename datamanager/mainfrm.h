#pragma once
// The data manager's main frame: ribbon, status bar, the table list and SQL panes, themes, and
// the command and LPD servers it owns.
#include "frame.h"
#include "lpdserverthread.h"
#include "zelnetowner.h"

#include <memory>
#include <vector>

class CDockablePane;
class CEdit;
class CListCtrl;
class CRibbonBar;
class CStatusBar;
class CZelServerThread;

class CMainFrame : public CMDIFrameWnd, public CZelNetOwner, public CLPDOwner {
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
    CDockablePane* GetTablePane() const { return m_pTablePane.get(); }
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
    std::unique_ptr<CZelServerThread> m_pCommandServer;
    std::unique_ptr<CRKLPDSvrThread> m_pLPDServer;
    std::vector<SOCKET> m_clients;
    std::vector<SOCKET> m_lprClients;
    UINT m_nTheme = 32820;

    DECLARE_MESSAGE_MAP()
};
