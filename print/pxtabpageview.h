#pragma once
// The print view of a template: it prints, previews and outputs the template's record
// selection. A job counts its printed pages (sheets x output pages of a record group), places
// print units in the cells of each sheet in the imposition order, sets each page's tray, paper,
// orientation and PostScript snippet, and restores the template when it ends. Templates whose
// page count varies per record print from a plan built for each record group.
#include "pximposition.h"
#include "pxoutputrun.h"
#include "pxrecordplan.h"

#include "view/fotabpageview.h"

#include "scripthost.h"

#include <memory>
#include <utility>
#include <vector>

class CExtTabModel;
class CExtTabModelManager;
class CFODrawShape;
class CPen;
class FOPrintDocumentHooks;
class FOPrintProgress;
class FOPrinterBlock;
class GdiMultiFrameFile;
class CLNHistoryInfo;
class CLNHistoryDetail;

// Command ids of printing.
constexpr UINT ID_PX_FILE_PRINT = 57607;
constexpr UINT ID_PX_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_PX_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_PX_FILE_PRINT_SETUP = 57605;
constexpr UINT ID_PX_DIRECT_PRINT = 32812;
constexpr UINT ID_PX_PRINT_TEST = 32814;
constexpr UINT ID_PX_SPLIT_PRINT = 32832;
constexpr UINT ID_PX_SHOW_HISTORY = 32809;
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
    // this view without one). FALSE when no job could start.
    BOOL StartDirectPrint();
    // The first record group with all its pages and copies, then 57608.
    void PrintTest();
    // Direct print (57608): the print loop without the print dialog.
    void OnFilePrintDirect();
    // Printer set-up (57605): the page setup dialog; its paper and orientation go to the
    // layout pages of its "Apply to" choice, which take them as their printer's settings.
    void OnFilePrintSetup();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // A combo editor's pick: as OnFormComboItemPicked.
    void OnComboItemChosen(int nIndex, const CString& strText, CFODrawShape* pShape) override;

    // ---- The job's state
    // A new job over the selection; FALSE when no records are selected. A preview's job asks
    // no print permission (the preview's own was asked).
    BOOL PreparePrintState(int bDirect, BOOL bPreview = FALSE);
    // A reprint: the caller then appends groups to ReprintGroups (and their page lists).
    BOOL PrepareReprint();
    // The template's own selection back after a job, or after a job that never started.
    void RestoreJobSelection();

    // ---- Counting
    // P for the current record group: the layout pages' tiles plus the repetitions of repeated
    // page groups; at least 1.
    int CountOutputPages() override;
    // The layout page of output page *pnPage (1-based) and its 1-based tile; null when none.
    CFODataModel* GetPageForOutputPage(int* pnPage, int* pnTile) override;
    int CountPageTiles(CExtTabModel* pPage);
    // P, the cells per sheet and the stacking flag.
    void ComputeSheetCells();
    // The template's duplex mode as the job uses it: two-sided only for two layout pages (the
    // template keeps its own setting).
    int GetJobDuplexMode();
    // Sheets x P; fills the imposition record's settings.
    int CountPrintSheets();

    // ---- Hooks of the template view (empty here)
    virtual void PrepareViewForPrint(BOOL /*bRefresh*/) {}
    virtual void UpdatePrintJobName() {}
    virtual void SetDocumentTitleIfAny() {}
    // A form shape changed a shared value (empty here and in the template view).
    virtual void OnFormValueChanged(const CString& /*strKey*/, const CString& /*strValue*/,
                                    const CString& /*strDisplayName*/)
    {
    }
    using CFOTabPageView::OnFormValueChanged;
    virtual void OnFormSubmit(CFODrawShape* /*pButton*/) {}
    virtual void OnFormHook2() {}
    // The page's three header and three footer texts.
    virtual void DrawSheetTexts(CDC* pDC, CExtTabModel* pPage, int nPage, CPrintInfo* pInfo);

    // ---- Form events of the e-form controls
    // Check and radio shapes: the shared value from the state; a button shape submits.
    virtual void OnFormCheckChanged(CFODrawShape* pShape, int* pnState);
    virtual void OnFormTextChanged(CFODrawShape* pShape, CString* pText);
    // The item list of a combo box shape: CR LF lines, a header and two tabbed columns for the
    // tabbed kind; other shapes leave the list alone.
    virtual void FillFormComboList(CString* pList, CFODrawShape* pShape, CWnd* pWnd);
    // A pick in a combo box over preset data makes that row current.
    virtual void OnFormComboItemPicked(int* pnIndex, CString* pText, CFODrawShape* pShape, CWnd* pListBox);
    virtual void OnFormInplaceEditEnded(CFODrawShape* pShape);
    // 1 when the shared value changed (the canvas is redrawn then); 0 for an empty key.
    int SetSharedValueFromForm(CString* pKey, CString* pValue);
    CSize GetPageMargin() override;
    // The canvas's reports turned into the form events above.
    void OnFormStateChanged(CFODrawShape* pShape, const int* pnState) override;
    void OnFormValueTextChanged(CFODrawShape* pShape, const CString& strText) override;
    void FillFormChoiceList(CFODrawShape* pShape, CString& strList) override;
    void OnInplaceEditEnded(CFODrawShape* pShape) override;

    // ---- The print loop
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The barcodes the job could not print (their data does not fit the symbology), told once
    // at its end; batch runs log it.
    void ReportBarcodePrintErrors();
    // Names the bound fields the data lacks before a job: asked in a window (FALSE when the user
    // stops), a log line in batch and automatic runs.
    BOOL ConfirmBoundFields(CExtTabModelManager& tmpl);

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

    // ---- Output runs: BeginDataOutput, then per record PrepareOutputRecord and the Export
    // operations, then EndDataOutput. Each output does nothing unless its step flag is set.
    // FALSE when no record is selected (nothing changes then).
    BOOL BeginDataOutput();
    // The record group at the 0-based index within the selection becomes current. FALSE, with
    // the reason as the output failure, once the run's scripts were stopped too often: the
    // run ends there.
    BOOL PrepareOutputRecord(int nRecordIndex);
    // The template's design state back; answers 1.
    int EndDataOutput();
    // The file name of a record from a pattern: "[name]" tokens expanded, else the serial
    // number (nNumber, padded to the digits of the selected count) before the last "."; with
    // bHtml an empty expansion gives "Page_<number>.htm". Illegal characters are replaced.
    CString MakeRecordFileName(const CString& strPattern, int nRecordIndex, int nNumber, BOOL bHtml);

    // ---- The export dialogs, modal: web pages, and images of the preferred kind (1 BMP,
    // 2 JPEG, 3 GIF, 5 PNG, others TIFF).
    void ShowWebExportDialog();
    void ShowImageExportDialog(int nKind);

    // ---- The image encoders: BMP, JPEG, GIF, TIFF, PNG
    void LoadImageEncoders();
    FOCodecClsid GetEncoderClsid(const CString& strFormat);
    // "." and the encoder's default extension; "." alone for an unknown format.
    CString GetEncoderExtension(const CString& strFormat);
    static BOOL IsTiffFormat(const CString& strFormat);
    // The MIME type of an encoder's class id; empty for none.
    CString GetEncoderMimeType(const FOCodecClsid& clsid);
    int GetEncoderLoadCount() const { return m_nEncoderLoads; }

    // ---- Page images (step flag 1)
    int BeginImageOutput();
    int ExportRecordAsImage(int nRecordIndex);
    // 0 when an image written beside the drawing failed (GetOutputFailure says why).
    int EndImageOutput();
    // Every printing layout page of the record (each of its output pages) into a file; with
    // several layout pages the name gets "_(page)(k + 1)" before its extension. Multi-frame:
    // the pages become the frames of the first file. TRUE when all were written.
    BOOL WritePageImages(int nRecordIndex, const CString& strFile, CStringArray* pWritten, ImageSaveSettings* pSettings,
                         BOOL bMultiFrame);
    BOOL RenderPageImage(CExtTabModel* pPage, const CString& strFile, ImageSaveSettings* pSettings, BOOL bMultiFrame,
                         std::unique_ptr<GdiMultiFrameFile>* ppMulti);
    // The page's area-export images for the record; 0 without a prepared area export.
    int ExportAreaImage(CExtTabModel* pPage, int nRecordIndex);
    BOOL WriteAreaImages(int nRecordIndex, const CString& strFile, CStringArray* pWritten, ImageSaveSettings* pSettings,
                         BOOL bMultiFrame);
    BOOL RenderAreaImage(CExtTabModel* pPage, const CString& strFile, ImageSaveSettings* pSettings, BOOL bMultiFrame,
                         std::unique_ptr<GdiMultiFrameFile>* ppMulti);

    // ---- HTML pages (step flag 2)
    int BeginHtmlOutput();
    int ExportRecordAsHtml(int nRecordIndex);
    void EndHtmlOutput();
    // One page file per printing layout page; 1 when all were written, 0 at the first failure.
    int WriteHtmlPages(int nRecordIndex, const CString* pFile, const CString* pWebLink, ImageSaveSettings* pSettings,
                       CStringArray* pWritten);
    // "nav.htm" in the folder and "View.htm" in its parent; the path of "View.htm", or empty
    // (nothing written for no pages).
    CString WriteHtmlFrameset(const CString& strFolder, const CStringArray* pPages);

    // ---- Message text files (step flag 3)
    int BeginTextOutput();
    int ExportRecordAsText(int nRecordIndex);
    void EndTextOutput();
    void ClearTextOutputItems();
    // Takes the item over.
    void AddTextOutputItem(TextOutputItem* pItem);
    const std::vector<std::unique_ptr<TextOutputItem>>& GetTextOutputItems() const { return m_textItems; }

    // ---- Print history (printer DCs only, never a preview)
    // The summary file's path, fixed at start-up; ClosePrintHistory has nothing to close.
    static void OpenPrintHistory();
    static void ClosePrintHistory();
    static CString GetPrintHistorySummaryPath();
    void BeginPrintHistory(CDC* pDC, CPrintInfo* pInfo);
    void WritePrintHistoryRecord(CDC* pDC, CPrintInfo* pInfo, int nRecordIndex);
    void EndPrintHistory(CDC* pDC, CPrintInfo* pInfo);
    // Opens the last job's detail file, or the summary file.
    void ShowPrintHistory();
    const CString& GetLastDetailIdentify() const { return m_strLastDetailId; }

    // ---- Split print and the workflow check
    // Prints records nFrom..nTo (1-based) in parts of nSize records (rule 0) or one part per
    // value of the field (rule 1), each part nCopies times, named after strName.
    void SplitPrint(int nFrom, int nTo, int nRule, int nSize, const CString& strField, const CString& strName,
                    int nCopies);
    // "#RANGE#" -> "-(first-last)", "[name]" tokens of the first record, "." -> "-"; the
    // selection becomes the part.
    CString ExpandSplitPartName(const CString& strName, int nFirst, int nLast);
    // Split Print (32832): the dialog, then SplitPrint.
    void OnSplitPrint();
    // The workflow diagram's steps checked; the step flags and message items set. FALSE after
    // showing the first problem.
    BOOL ValidateWorkflowRun();

    CStringArray WrittenHtmlPages;
    // Why the run's last output file could not be written; emptied when a run begins.
    const CString& GetOutputFailure() const { return m_strOutputFailure; }
    CString m_strOutputFailure;
    CStringArray WrittenPageImages;
    CStringArray WrittenAreaImages;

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
    CString ExpandedPartName;
    int SplitFirstRecord = 0;
    int SplitLastRecord = 0;
    // print, image, page (HTML), message steps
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
    // Moves a printing DC's origin so that the sheet's logical corner lands on the margins.
    static void PlaceSheetAtMargins(CDC* pDC, CFODataModel& page, const CPoint& ptSheet);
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
    // Our own direct print is under way: its preparation made the checks.
    BOOL m_bDirectPrepared = FALSE;
    // The set text went out (once per job).
    BOOL m_bSetSent = FALSE;
    unsigned long long m_nSourceFailures = 0;  // the main source's failures when the job began
    std::unique_ptr<CScriptStopCounter> m_pScriptStops;  // the job's scripts stopped at their limits
    std::unique_ptr<CScriptStopCounter> m_pOutputStops;  // an output run's, on this thread
    std::unique_ptr<CPen> m_pMarksPen;
    PXPagePlan m_plan;
    CString m_strSavedTitle;
    int m_nFirstRecord = 1;
    int m_nLastRecord = 0;
    int m_nCurrentGroup = -1;
    int m_nPrintedTotal = 0;
    int m_nLastPrintedPage = 0;
    // The record each page of the job drawn so far ended on, in the job's page order.
    std::vector<int> m_pageRecords;
    // The selection mode (and the page count a fall-back replaced) the template had when the
    // job was prepared, given back when it ends; -1 when none was taken.
    int m_nJobSelectionMode = -1;
    int m_nJobPageCount = 0;
    BOOL m_bJobPageCountReplaced = FALSE;
    // Each page's tray before the job matched the trays to its printer, given back at its end.
    std::vector<std::pair<CExtTabModel*, short>> m_traysBefore;
    // Single-cell sheets: the print unit made current last.
    int m_nSelectedUnit = -1;
    // The page's device mode at the job's start: ResetDC goes through it.
    FOPrinterBlock* m_pJobDevMode = nullptr;

    // Output runs
    void RunRecordOutputs(CExtTabModel* pPage, int nRecordIndex);
    // The group whose outputs were written last in this job: its copies write them once.
    int m_nLastOutputGroup = -1;
    // Each page's substitution flag before the job, given back when it ends.
    std::vector<std::pair<CExtTabModel*, int>> m_substitutionBefore;
    std::vector<std::unique_ptr<CFOImageCodecInfo>> m_encoders;
    // The run's page images are encoded and written here while the next record is drawn
    // (between BeginImageOutput and EndImageOutput).
    std::shared_ptr<class CPxImageWriter> m_pImageWriter;
    int m_nEncoderLoads = 0;
    // The selected records of the run (the digits of serial numbers).
    int m_nOutputCount = 0;
    std::vector<std::unique_ptr<TextOutputItem>> m_textItems;
    // The job's history: info, detail (with history fields) and the open detail file.
    std::unique_ptr<CLNHistoryInfo> m_pHistoryInfo;
    std::unique_ptr<CLNHistoryDetail> m_pHistoryDetail;
    CString m_strDetailPath;
    int m_nDetailFile = -1;
    // The printed pages of the record group whose history line comes next.
    int m_nHistoryFirstPage = 0;
    int m_nHistoryLastPage = 0;
    CString m_strLastDetailId;
};
