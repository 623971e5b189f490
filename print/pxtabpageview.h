#pragma once
// The print view of a template: it prints, previews and outputs the template's record
// selection. A job counts its printed pages (sheets x output pages of a record group), places
// print units in the cells of each sheet in the imposition order, sets each page's tray, paper,
// orientation and PostScript snippet, and restores the template when it ends. Templates whose
// page count varies per record print from a plan built for each record group.
#include "pximposition.h"
#include "pxrecordplan.h"

#include "view/fotabpageview.h"

#include <memory>

class CExtTabModel;
class CExtTabModelManager;
class CFODrawShape;
class CPen;
class FOPrintDocumentHooks;
class FOPrintProgress;
class FOPrinterBlock;

// Command ids of printing.
constexpr UINT ID_PX_FILE_PRINT = 57607;
constexpr UINT ID_PX_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_PX_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_PX_FILE_PRINT_SETUP = 57605;
constexpr UINT ID_PX_DIRECT_PRINT = 32812;
constexpr UINT ID_PX_PRINT_TEST = 32814;
// "The printer supports up to 65,535 sheets of paper each time."
constexpr UINT IDS_PX_PAGE_LIMIT = 3535;

class CPXTabPageView : public CFOTabPageView {
    DECLARE_DYNCREATE(CPXTabPageView)
public:
    CPXTabPageView();
    ~CPXTabPageView() override;

    // The template printed (not owned); without one the document's hooks give it.
    void SetTemplateModel(CExtTabModelManager* pTemplate) { m_pTemplate = pTemplate; }
    CExtTabModelManager* GetTemplateModel();
    // The document's hooks (not owned); without them a document of the view that implements
    // them is used.
    void SetPrintDocument(FOPrintDocumentHooks* pDocument) { m_pPrintDocument = pDocument; }
    FOPrintDocumentHooks* GetPrintDocument();
    BOOL IsBatchPrint();

    // ---- Commands
    // Print (57607): the operation password unless printing needs none, the print state, then
    // the print loop with the print dialog.
    void OnFilePrintChecked();
    // Print Preview (57609): the operation password unless previewing needs none, the print
    // state, then the preview of the printed pages.
    void OnFilePrintPreviewChecked();
    // Direct print (32812): the print state in direct mode, then 57608 to the main window (or
    // this view without one).
    void StartDirectPrint();
    // The first record group with all its pages and copies, then 57608.
    void PrintTest();
    // Direct print (57608): the print loop without the print dialog.
    void OnFilePrintDirect();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- The job's state
    // A new job over the selection; FALSE when no records are selected.
    BOOL PreparePrintState(int bDirect);
    // A reprint: the caller then appends groups to ReprintGroups (and their page lists).
    BOOL PrepareReprint();

    // ---- Counting
    // P for the current record group: the layout pages' tiles plus the repetitions of repeated
    // page groups; at least 1.
    int CountOutputPages() override;
    // The layout page of output page *pnPage (1-based) and its 1-based tile; null when none.
    CFODataModel* GetPageForOutputPage(int* pnPage, int* pnTile) override;
    int CountPageTiles(CExtTabModel* pPage);
    // P, the cells per sheet and the stacking flag.
    void ComputeSheetCells();
    // Sheets x P; fills the imposition record's settings.
    int CountPrintSheets();

    // ---- Hooks of the template view (empty here)
    virtual void PrepareViewForPrint(BOOL /*bRefresh*/) {}
    virtual void UpdatePrintJobName() {}
    virtual void SetDocumentTitleIfAny() {}
    virtual void OnFormHook1() {}
    virtual void OnFormSubmit(CFODrawShape* /*pButton*/) {}
    virtual void OnFormHook2() {}
    // The page's three header and three footer texts.
    virtual void DrawSheetTexts(CDC* pDC, CExtTabModel* pPage, int nPage, CPrintInfo* pInfo);

    // ---- The print loop
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- One printed page
    // Tray, orientation and paper of the layout page into the job's device mode (ResetDC when
    // one changed) and the page's PostScript snippet; TRUE when the device mode changed.
    BOOL ApplyPageDevMode(CDC* pDC, CPrintInfo* pInfo, CExtTabModel* pPage);
    void SendJobPostScript(CDC* pDC, CPrintInfo* pInfo);
    void SendSetPostScript(CDC* pDC, CPrintInfo* pInfo);
    void DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL* pbPreview, CPrintInfo* pInfo) override;
    void DrawSheetCells(CDC* pDC, CExtTabModel* pPage, const CRect& rcSheet, CPrintInfo* pInfo);
    void DrawCellMarks(CDC* pDC, CExtTabModel* pPage, int nColumns, int nRows, int nColumn, int nRow,
                       const CRect& rcCell, BOOL bBackSide);
    void ClipCellToLabelShape(CDC* pDC, CExtTabModel* pPage);
    void ReleaseCellClip(CDC* pDC, CExtTabModel* pPage);
    void DrawBandShapes(CDC* pDC, CExtTabModel* pPage, const CRect& rcSheet);
    // A printer DC: printing, and not the preview's.
    static BOOL IsPrinterDC(CDC* pDC, CPrintInfo* pInfo);

    // ---- Record plans
    int BeginVariablePrintCount();
    void PrepareRecordPlanPage(CDC* pDC, CPrintInfo* pInfo);
    const PXPagePlan& GetPagePlan() const { return m_plan; }

    // ---- Device seams: the printer's device mode is changed and PostScript passed through
    // here (a printer DC only).
    virtual BOOL ResetPrinterDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void SendPostScriptText(CDC* pDC, const CString& strText);
    // The device mode ResetDC is given (the job's, from the shown page's printer).
    FOPrinterBlock* GetJobDevMode() const { return m_pJobDevMode; }

    CString PrintJobName = CString(u"Temporary File");
    int VariablePageMode = 0;
    int OutputPagesPerRecord = 1;
    int CellsPerSheet = 1;
    int Stacking = 0;
    ImpositionOrderRecord ImpositionOrder;
    CArray<int, int> ReprintGroups;
    CStringArray ReprintPageLists;
    double CellGapX = 5.0;
    double CellGapY = 5.0;
    double CalibrationX = 0.0;
    double CalibrationY = 0.0;
    int PrepareResult = 1;
    int SplitActive = 0;
    int SplitNaming = 0;
    CString SplitPartName;
    int WorkflowSteps[4] = {0, 0, 0, 0};

    // Record-plan mode.
    int PlanLength = 0;
    int PlanFirstPage = 0;
    int PlanEndPage = 0;
    int GroupCounter = 0;
    int LastSet = -1;
    int BillingMode = 0;
    int BillingLastPage = 0;
    int BillingFirstPage = 0;
    int BillingTotalPages = 0;

protected:
    // 57608 to the main window, which routes it to the active view; without one the job runs.
    void SendDirectPrint();
    // Normal mode: the page and tile of printed page p, the DC prepared for the tile.
    void PreparePrintPage(CDC* pDC, CPrintInfo* pInfo);
    // The DC prepared by the canvas for the page's tile; the scroll position stays.
    void PrepareTileDC(CDC* pDC, CPrintInfo* pInfo, CFODataModel* pPage, int nTile);
    // The output page of printed page p (record plans: the plan entry's).
    int GetOutputPageOf(CPrintInfo* pInfo) const;
    // Record plans: the next record group that prints; -1 when none remains.
    BOOL ChooseNextPlanGroup();
    void BuildPlanForGroup();
    BOOL PlanGroupsRemain() const;

    CExtTabModelManager* m_pTemplate = nullptr;
    FOPrintDocumentHooks* m_pPrintDocument = nullptr;
    std::unique_ptr<FOPrintProgress> m_pProgress;
    BOOL m_bProgressTried = FALSE;
    BOOL m_bDirectJob = FALSE;
    // The set text went out (once per job).
    BOOL m_bSetSent = FALSE;
    std::unique_ptr<CPen> m_pMarksPen;
    PXPagePlan m_plan;
    CString m_strSavedTitle;
    int m_nFirstRecord = 1;
    int m_nLastRecord = 0;
    int m_nCurrentGroup = -1;
    int m_nPrintedTotal = 0;
    int m_nLastPrintedPage = 0;
    // Single-cell sheets: the print unit made current last.
    int m_nSelectedUnit = -1;
    // The page's device mode at the job's start: ResetDC goes through it.
    FOPrinterBlock* m_pJobDevMode = nullptr;
};
