#pragma once
// The designer's windows: the main frame with its menus and the toolbox pane, and the child
// frame of one template with a tab and a design canvas per page.
#include "designerprops.h"
#include "dockpane.h"
#include "frame.h"
#include "statusbar.h"
#include "tabs/fomultipagetabwnd.h"
#include "toolbox/fotoolboxlistwnd.h"

#include <memory>

class CCmdUI;
class CDesignerDoc;
class FOMainFrameStatus;
class CDesignerView;

// Resource ids of the designer.
enum : UINT {
    IDR_DESIGNER_FRAME = 128,
    IDR_DESIGNER_TYPE = 129,
    IDW_DESIGNER_TOOLBOX = 59700,
    IDW_DESIGNER_PROPERTIES = 59701,
    // The status bar's panes of the canvas's pointer, position and size texts.
    ID_DS_PANE_CROSS = 41130,
    ID_DS_PANE_POSITION = 41000,
    ID_DS_PANE_SIZE = 41001,
};

// The shape tools as toolbox cells, a page of them at a time (the drawing tools, then a page
// per family of kinds): a click sends the tool's command to the active canvas.
class CDesignerToolList : public CFOToolBoxListWnd {
public:
    void OnSelectItem(CFOModelBoxItem* pItem) override;
    // The tool command of the cell at the index; 0 when out of range.
    UINT GetToolCommand(int nIndex) const;
    // The page shown (DesignerToolboxPages), its cells made anew.
    int GetPage() const { return m_nPage; }
    int GetPageCount() const;
    void ShowPage(int nPage);
    // The cell of the tool the target's commands show checked is the lit one; when none is,
    // Select on the drawing tools' page (after a drawn shape the canvas goes back to it), no
    // cell on a family's page.
    void FollowTools(CCmdTarget* pTarget);

private:
    int m_nPage = 0;
};

class CDesignerToolbox : public CDockablePane {
public:
    CDesignerToolList* GetList() const { return m_pList.get(); }
    // The page chooser above the cells: it shows the page it chooses.
    class QComboBox* GetPageChooser() const { return m_pPages; }

protected:
    CWnd* OnCreateContent() override;

private:
    std::unique_ptr<CWnd> m_pHost;
    std::unique_ptr<CDesignerToolList> m_pList;
    class QComboBox* m_pPages = nullptr;
};

class CDesignerChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDesignerChildFrame)
public:
    CDesignerChildFrame();
    ~CDesignerChildFrame() override;

    // Always maximized; a template's loaded pages become tabs on the first showing.
    void ActivateFrame(int nCmdShow = -1) override;
    CFOMultiPageTabWnd& GetPageTabs() { return m_wndTabs; }
    CDesignerDoc* GetDesignerDoc() const;
    CDesignerView* GetPageView(int nIndex) const;
    // A new last page with its tab.
    void AddNewPage();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnNewPage();
    DECLARE_MESSAGE_MAP()

private:
    CFOMultiPageTabWnd m_wndTabs;
};

class CDesignerFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CDesignerFrame)
public:
    CDesignerFrame();
    ~CDesignerFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CDesignerToolbox& GetToolbox() { return m_toolbox; }
    CDesignerPropertyPane& GetPropertyPane() { return m_properties; }
    // The edits' names, then the canvas's pointer, position and size texts.
    CStatusBar& GetStatusBar() { return m_statusBar; }
    CDesignerChildFrame* GetActiveDesignerChild() const;
    // The commands' states, and the toolbox's lit cell with them.
    void OnIdleUpdateCmdUI() override;

protected:
    void OnToolbox();
    void OnUpdateToolbox(CCmdUI* pCmdUI);
    void OnPropertyPane();
    void OnUpdatePropertyPane(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CDesignerToolbox m_toolbox;
    CDesignerPropertyPane m_properties;
    CStatusBar m_statusBar;
    // Installed while the frame exists: the pages report their edits to their canvases.
    std::unique_ptr<FOMainFrameStatus> m_pStatus;
};
