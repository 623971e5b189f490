#pragma once
// The view of one template page in the child frame: the print view with the processor's window
// around it: the data pane on activation, the context menu, the zoom panes, the actions of form
// buttons, batch printing for the print-request worker and the workflow run.
#include "pxtabpageview.h"

class CFODataModel;
class CLNEformCmdInfo;
class CQuorvantisDoc;
class CQuorvantisView;

// Command ids of the view.
enum : UINT {
    ID_QV_AUTOMATIC_PRINT = 32807,
    ID_QV_LOG_VIEWER = 32809,
    ID_QV_LOG_OPTIONS = 32811,
    ID_QV_REPRINT = 32813,
    ID_QV_SPLIT_PRINT = 32832,
    ID_QV_EMBED_POSTSCRIPT = 32874,
    ID_QV_CHANGE_BACKGROUND = 32875,
    ID_QV_SHAPES_PROPERTIES = 32876,
    ID_QV_RUN_WORKFLOW = 32829,
    ID_QV_DESIGN_WORKFLOW = 32830,
    ID_QV_ZOOM_PERCENT_PANE = 32846,
    ID_QV_ZOOM_SLIDER_PANE = 32847,
    ID_QV_VIEW_CONTEXT_MENU = 67,
};

// The handler of a watched folder (the hot-folder subsystem's): each file that arrives and
// matches an entry becomes a print request of the entry's template.
class CQvFolderHandler {
public:
    virtual ~CQvFolderHandler() = default;
    virtual void AddEntry(const CString& strTemplate, const CString& strInclude, const CString& strExclude, int bSplit,
                          int nSplitSize)
    {
        (void)strTemplate, (void)strInclude, (void)strExclude, (void)bSplit, (void)nSplitSize;
    }
    // A file of the folder, as if it had just arrived.
    virtual void OnFileArrived(const CString& strPath) { (void)strPath; }
};

// The Auto Print Options dialog's values.
struct CQvAutoPrintOptions {
    CString strFolder;
    CString strInclude;
    CString strExclude;
    int bProcessExisting = 0;
    int bSplit = 0;
    int nSplitSize = 1000;
};

// The Split Print dialog's choices and the template's split settings.
struct CQvSplitPrintChoice {
    CString strName;
    int nFirstRecord = 1;
    int nLastRecord = 0;
    int nCopies = 1;
    int nSplitRule = 0;
    int nSplitSize = 1000;
    CString strSplitField;
};

// What the view asks of the main frame and of the workflow; the defaults do nothing (a check
// passes, the print output is chosen when no file output is).
class CQuorvantisViewHooks {
public:
    virtual ~CQuorvantisViewHooks() = default;
    // The zoom panes of the status bar: the text of the percentage pane, the slider position.
    virtual void SetZoomPanes(const CString& strText, int nSliderPos) { (void)strText, (void)nSliderPos; }
    // Menu resource 67's first sub-menu at the screen point.
    virtual void ShowContextMenu(CQuorvantisView& view, CPoint point) { (void)view, (void)point; }
    // The ribbon's File view on its workflow design page.
    virtual void ShowWorkflowDesign() {}
    // The workflow's check before a run; FALSE stops it.
    virtual BOOL ValidateWorkflowRun(CQuorvantisView& view)
    {
        (void)view;
        return TRUE;
    }
    // The Run Workflow dialog for the view's file outputs and the selected record count.
    virtual void RunWorkflowDialog(CQuorvantisView& view, int nRecords) { (void)view, (void)nRecords; }
    // A message box of the submit preview (OK only).
    virtual void ShowSubmitPreview(const CString& strText) { (void)strText; }

    // ---- Automatic print: the options dialog, and the main frame's directory watcher and
    // list of folder handlers.
    virtual BOOL EditAutoPrintOptions(CQvAutoPrintOptions& options)
    {
        (void)options;
        return FALSE;
    }
    // A new handler (the caller owns it); null when there is none.
    virtual CQvFolderHandler* CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                                  const CString& strError)
    {
        (void)strWatched, (void)strArchive, (void)strError;
        return nullptr;
    }
    // Watches the folder's file names (no sub-folders); 0 when watching, else an error.
    virtual int AddWatch(const CString& strFolder, CQvFolderHandler* pHandler)
    {
        (void)strFolder, (void)pHandler;
        return -1;
    }
    virtual BOOL IsWatching(const CString& strFolder)
    {
        (void)strFolder;
        return FALSE;
    }
    virtual void RemoveWatch(const CString& strFolder) { (void)strFolder; }
    virtual void AddFolderHandler(CQvFolderHandler* pHandler) { (void)pHandler; }
    // Every occurrence of the handler leaves the list.
    virtual void RemoveFolderHandler(CQvFolderHandler* pHandler) { (void)pHandler; }

    // ---- Dialogs of the print and page commands, and the print history and split print
    // runs; a dialog answers FALSE for Cancel (the defaults: Cancel, nothing done).
    // Reprint Records: the chosen record groups and their page names are appended.
    virtual BOOL ChooseReprintRecords(CExtTabModelManager& model, int nSelected, CArray<int, int>& arGroups,
                                      CStringArray& arPageLists)
    {
        (void)model, (void)nSelected, (void)arGroups, (void)arPageLists;
        return FALSE;
    }
    // Split Print: the name (preset), record range and copies.
    virtual BOOL EditSplitPrint(CExtTabModelManager& model, CQvSplitPrintChoice& choice)
    {
        (void)model, (void)choice;
        return FALSE;
    }
    // The split print run of the view with the choices.
    virtual void SplitPrint(CQuorvantisView& view, const CQvSplitPrintChoice& choice) { (void)view, (void)choice; }
    // The print history's save fields.
    virtual BOOL EditHistoryFields(CExtTabModelManager& model)
    {
        (void)model;
        return FALSE;
    }
    // The last job's detail file or the print-history summary, opened in the shell.
    virtual void ShowPrintHistory(CQuorvantisView& view) { (void)view; }
    virtual BOOL EditEmbedPostScript(CExtTabModelManager& model)
    {
        (void)model;
        return FALSE;
    }
    // The background of the page.
    virtual BOOL ChangeBackground(CFODataModel& page)
    {
        (void)page;
        return FALSE;
    }
    // The Components List dialog on the page and the view's canvas.
    virtual void ShowComponentsList(CFODataModel& page, CQuorvantisView& view) { (void)page, (void)view; }
};
// A hook set placed over the installed one: every call it does not override goes on to the
// set below (the defaults when there is none).
class CQuorvantisViewHookLayer : public CQuorvantisViewHooks {
public:
    explicit CQuorvantisViewHookLayer(CQuorvantisViewHooks* pNext = nullptr) : m_pNext(pNext) {}
    CQuorvantisViewHooks* GetNext() const { return m_pNext; }
    void SetNext(CQuorvantisViewHooks* pNext) { m_pNext = pNext; }

    void SetZoomPanes(const CString& strText, int nSliderPos) override;
    void ShowContextMenu(CQuorvantisView& view, CPoint point) override;
    void ShowWorkflowDesign() override;
    BOOL ValidateWorkflowRun(CQuorvantisView& view) override;
    void RunWorkflowDialog(CQuorvantisView& view, int nRecords) override;
    void ShowSubmitPreview(const CString& strText) override;
    BOOL EditAutoPrintOptions(CQvAutoPrintOptions& options) override;
    CQvFolderHandler* CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                          const CString& strError) override;
    int AddWatch(const CString& strFolder, CQvFolderHandler* pHandler) override;
    BOOL IsWatching(const CString& strFolder) override;
    void RemoveWatch(const CString& strFolder) override;
    void AddFolderHandler(CQvFolderHandler* pHandler) override;
    void RemoveFolderHandler(CQvFolderHandler* pHandler) override;
    BOOL ChooseReprintRecords(CExtTabModelManager& model, int nSelected, CArray<int, int>& arGroups,
                              CStringArray& arPageLists) override;
    BOOL EditSplitPrint(CExtTabModelManager& model, CQvSplitPrintChoice& choice) override;
    void SplitPrint(CQuorvantisView& view, const CQvSplitPrintChoice& choice) override;
    BOOL EditHistoryFields(CExtTabModelManager& model) override;
    void ShowPrintHistory(CQuorvantisView& view) override;
    BOOL EditEmbedPostScript(CExtTabModelManager& model) override;
    BOOL ChangeBackground(CFODataModel& page) override;
    void ShowComponentsList(CFODataModel& page, CQuorvantisView& view) override;

private:
    CQuorvantisViewHooks& Next();
    CQuorvantisViewHooks* m_pNext;
};
// Null restores the defaults.
void SetQuorvantisViewHooks(CQuorvantisViewHooks* pHooks);
CQuorvantisViewHooks& TheQuorvantisViewHooks();

class CQuorvantisView : public CPXTabPageView {
    DECLARE_DYNCREATE(CQuorvantisView)
public:
    CQuorvantisView();
    ~CQuorvantisView() override;

    CQuorvantisDoc* GetTemplateDoc() const;

    // ---- Hooks of the print view
    void PrepareViewForPrint(BOOL bRefresh) override;
    void UpdatePrintJobName() override;
    // A text that is not empty becomes the document's title.
    using CPXTabPageView::SetDocumentTitleIfAny;
    void SetDocumentTitleIfAny(const CString& strText);
    void OnFormSubmit(CFODrawShape* pButton) override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The canvas's right-button menu is the view's own (menu 67).
    void ShowContextMenu(CWnd* pWnd, CPoint ptScreen) override { OnContextMenu(pWnd, ptScreen); }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The double click (device point): a picture-space or PDF page shape starts its own
    // editing and is selected; above or below the page the header and footer setting opens.
    // FALSE leaves the click to the canvas.
    BOOL OnPageDblClk(UINT nFlags, CPoint point);

    // ---- Print and page commands whose dialogs are the print engine's and the page's
    void OnReprint();
    void OnSplitPrint();
    void OnLogOptions();
    void OnEmbedPostScript();
    void OnChangeBackground();
    void OnShapesProperties();

    // ---- Automatic print of a watched folder (command 32807, while the main source is open).
    void OnAutomaticPrint();
    void StopAutomaticPrint();
    const CString& GetWatchedFolder() const { return m_strWatchedFolder; }
    const CString& GetIncludePattern() const { return m_strInclude; }
    CQvFolderHandler* GetFolderHandler() const { return m_pFolderHandler; }

    // ---- Batches for the print-request worker: with bSplit the main source's records go in
    // runs of nBatchSize (below 1: 1000), each printed alone, up to a run whose job is cancelled,
    // fails or is refused before it starts; else one run. Any thread.
    void PrintRecordsInBatches(int bSplit, int nBatchSize, const CString& strOutputName);
    // Command 32829: the workflow's check, then a direct print or the file outputs' dialog.
    void OnRunWorkflow();
    int BatchActive = 0;
    int PrintBusy = 0;

    // ---- Zoom panes
    // Slider positions 0 to 1000 against 10 % to 500 % (100 % in the middle).
    static int SliderToZoom(int nPosition);
    static int ZoomToSlider(int nZoom);
    // The zoom a slider notification asks for from zoom nZoom; nZoom itself when nothing
    // changes.
    static int ZoomForScroll(int nZoom, UINT nSBCode, int nPosition);
    int GetZoomValue() const;
    // A notification of the slider pane (other ids do nothing).
    void OnZoomSlider(UINT nPaneID, UINT nSBCode, int nPosition);
    void UpdateZoomPanes();

    // ---- Form actions
    // The submit preview's text for a target (1-7 have a prefix, others none).
    static CString FormatSubmitPreview(int nTarget, const CLNEformCmdInfo& cmd);

protected:
    void RunWorkflowCommand();
    // Set by a workflow run that started no job (its check or the print's preparation said no).
    BOOL m_bRunRefused = FALSE;
    // An empty folder becomes the data file's folder, an empty include pattern "*" and the
    // data file's extension.
    void ApplyAutoPrintDefaults(const CString& strDataFile);

    CString m_strWatchedFolder;
    CQvFolderHandler* m_pFolderHandler = nullptr;
    CString m_strInclude;
    CString m_strExclude;
    int m_bProcessExisting = 0;
};
