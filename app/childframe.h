#pragma once
// The MDI child frame of one template: a sheet-tab window with a template view per page. It
// makes the default page, turns the document's loaded pages into tabs on its first showing and
// drops the default page, refreshes the post-load state each time it is shown, moves between
// pages and checks the file for designer changes when it becomes the active child.
#include "tabs/fomultipagetabwnd.h"
#include "frame.h"

class CCmdUI;
class CExtTabModelManager;
class CFODataModel;
class CQuorvantisDoc;

// Command ids of the page moves.
enum : UINT {
    ID_QV_PREV_PAGE = 32815,
    ID_QV_PREV_PAGE_ITEM = 129,
    ID_QV_NEXT_PAGE = 32816,
    ID_QV_NEXT_PAGE_ITEM = 130,
    ID_QV_GOTO_PAGE = 32817,
    ID_QV_GOTO_PAGE_ITEM = 132,
};

// What the frame asks of the main frame, the application and the page list dialog; the
// defaults do nothing.
class CChildFrameHooks {
public:
    virtual ~CChildFrameHooks() = default;
    // A new document is to be filled from a template file: the path, and the pending state
    // cleared. FALSE when nothing is pending.
    virtual BOOL TakeNewFromTemplate(CString& strPath)
    {
        (void)strPath;
        return FALSE;
    }
    // The page list dialog preset to the current index; TRUE on OK with the chosen index.
    virtual BOOL ChoosePage(CExtTabModelManager& model, int& nIndex)
    {
        (void)model, (void)nIndex;
        return FALSE;
    }
    // Print preview starts or ends; the frame closes (the ribbon's File view goes).
    virtual void OnPreviewMode(BOOL bPreview) { (void)bPreview; }
    virtual void OnFrameClosing() {}
};
// Null restores the defaults.
void SetChildFrameHooks(CChildFrameHooks* pHooks);
CChildFrameHooks& TheChildFrameHooks();

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Always maximized; the post-load work follows (the loaded pages become tabs once).
    void ActivateFrame(int nCmdShow = -1) override;
    void OnSetPreviewMode(BOOL bPreview, struct CPrintPreviewState* pState) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnClose() override;
    // MDI activation: the activated frame checks its file for designer changes and shows its
    // source in the data pane.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;

    // The pages of a template file appended to this frame's document (new from template).
    BOOL LoadTemplatePages(const CString& strPath);

    CFODataModel* GoToPage(int nIndex);
    void GoToFirstPage();
    void GoToPreviousPage();
    void GoToNextPage();
    void GoToLastPage();
    void GoToPageByName(const CString& strName);

    CFOMultiPageTabWnd& GetPageTabs() { return m_wndTabs; }
    CQuorvantisDoc* GetTemplateDoc();

protected:
    // Empties the main window's message pane of the edit named last.
    static void ClearEditName();

    int CurrentTab() const { return m_wndTabs.GetActivePageIndex(); }
    int TabCount() const { return m_wndTabs.GetPageCount(); }
    // Page 0 goes when the model has more pages and its tab could be removed.
    void RemoveDefaultPage(CExtTabModelManager& model);
    // The post-load work of every showing.
    void RefreshAfterLoad(CQuorvantisDoc& doc);
    void RefreshActiveView();

    void OnPrevPage() { GoToPreviousPage(); }
    void OnNextPage() { GoToNextPage(); }
    void OnGoToPage();
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdateGoToPage(CCmdUI* pCmdUI);

    CFOMultiPageTabWnd m_wndTabs;

    DECLARE_MESSAGE_MAP()
};
