#pragma once
// Frame windows: the top-level frame with its menus and status text, the MDI frame over a
// QMdiArea and its child frames.
#include "docview.h"

#include <vector>

class CMenu;
class QAction;
class QMenu;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    static const RECT rectDefault;

    virtual CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Makes the view of the context, as the frame's pane (AFX_IDW_PANE_FIRST).
    virtual CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Places a child window in the frame's pane area.
    void AddPane(CWnd* pPane);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnSetPreviewMode(BOOL bPreview, struct CPrintPreviewState* pState);
    BOOL IsInPreviewMode() const { return m_bPreviewMode; }
    // A program's main window: placed as it was when it last closed (the application's
    // settings, this section), else over 80% of the screen, centred; closing writes it back.
    void RestoreWindowPlace(LPCTSTR lpszSection);

    // Menus: a command item per id under a menu title; its state is asked from the command
    // route when its menu opens and at idle, and choosing it sends WM_COMMAND to the frame.
    QAction* AddMenuCommand(LPCTSTR lpszMenu, UINT nID, LPCTSTR lpszText);
    QMenu* GetMenu(LPCTSTR lpszMenu);
    void UpdateMenuCommands(QMenu* pMenu);
    // Updates every command item (the idle update of menus and tool bars).
    virtual void OnIdleUpdateCmdUI();
    void SetMessageText(LPCTSTR lpszText);
    CString GetMessageText() const { return m_strMessage; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose() override;
    void OnDropFiles(HDROP hDropInfo) override;
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;

    BOOL m_bAutoMenuEnable = TRUE;
    CString m_strTitle;
    // Keyboard shortcuts: Ctrl/Shift/Alt + key sends the command (the frame's accelerators).
    void AddAccelerator(UINT nVirtKey, BOOL bCtrl, BOOL bShift, BOOL bAlt, UINT nID);
    // The menu bar of a menu resource: its pop-ups become the bar's menus (LoadFrame loads the
    // resource of the frame's id). FALSE when it is not registered.
    BOOL LoadMenuResource(UINT nIDResource);
    // Adds the entries of an accelerator resource (FALSE when it is not registered).
    BOOL LoadAccelTable(UINT nIDResource);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    // The widget a pane view goes into.
    virtual QWidget* GetClientHost() const;
    CView* m_pViewActive = nullptr;
    BOOL m_bPreviewMode = FALSE;
    CString m_strMessage;
    CString m_strPlaceSection;
    void SaveWindowPlace();
    struct Accel {
        UINT vk;
        BOOL ctrl, shift, alt;
        UINT id;
    };
    std::vector<Accel> m_accels;
    std::vector<QAction*> m_commands;
    void FillMenu(QMenu* pMenu, const std::vector<struct AFX_MENU_ITEM>& items);
    friend class CView;
};

class CMDIChildWnd;

// MDITile's arrangements.
constexpr int MDITILE_VERTICAL = 0x0000;
constexpr int MDITILE_HORIZONTAL = 0x0001;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    // The Window menu's arrangements of the child frames (the maximized one restored first).
    void MDICascade();
    void MDITile(int nType);
    static constexpr UINT kIdWindowCascade = 57650, kIdWindowTileHorz = 57651, kIdWindowTileVert = 57652;
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The preview takes the place of the child frames' area.
    void OnSetPreviewMode(BOOL bPreview, struct CPrintPreviewState* pState) override;
    class QMdiArea* GetMdiArea() const;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    // Shown; from the first show on, OnMDIActivate follows the area's active child, and a child
    // that takes over from a maximized one is maximized too.
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    QWidget* GetClientHost() const override;

private:
    void FollowActivation();
    BOOL m_bActivationHooked = FALSE;
};
