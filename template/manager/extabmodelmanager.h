#pragma once
// One template in memory: its pages (on the kit's document of pages), the expressions, the
// template and e-form settings, the data sources, the shared values, the current record group
// and the print counters that the system variables read. Its archive is the template file.
#include "coll.h"
#include "cstring.h"
#include "express/pxexpressmanager.h"
#include "manager/printlist.h"
#include "page/focomplist.h"
#include "page/fotabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "records/pxeformproperty.h"
#include "records/pxtemplateproperty.h"

class CExtTabModel;
class CPXExpressDB;
class CPXExpressFileCount;
class CFODrawShape;
class CLNEformCmdInfo;
class CLNVDPSource;

// The Comments dialog: shown with the show-on-open flag and the comment text, which it changes
// in place; TRUE on OK. The program installs it; without it no comment is shown.
using FOCommentsDialogFn = BOOL (*)(int& nShowOnOpen, CString& strText);
FOCommentsDialogFn& TheCommentsDialogHook();

class CExtTabModelManager : public CFOTabModelManager {
    DECLARE_DYNCREATE(CExtTabModelManager)
public:
    // Every preset data table is read afresh from disk; the shared-key separator becomes ".#"
    // and the signed-in user's name the template's user text.
    CExtTabModelManager();
    ~CExtTabModelManager() override;
    CExtTabModelManager(const CExtTabModelManager&) = delete;
    CExtTabModelManager& operator=(const CExtTabModelManager&) = delete;

    // ---- The template file
    // Template settings, expressions, pages (the property pool first), data sources, a
    // reserved value and the e-form settings. Loading appends the stored pages; from version 15
    // the first stored page is the workflow diagram page, which goes to the template settings.
    // A record that cannot be read throws an archive error whose message names the record and
    // the byte ("truncated in the pages at byte 18204"); the pages read from it are dropped.
    // A version newer than the one written here is refused.
    void Serialize(CArchive& ar) override;
    // The workflow page counts with the pages: an edit of it makes the template modified, and
    // clearing the flag clears it there too.
    BOOL IsModified() override;
    void SetModified(BOOL bModified) override;
    // The reserved value stored after the data sources (0 for files older than version 16).
    int GetReservedValue() const { return m_nReservedValue; }
    // When the template asks for it and has a comment: the Comments dialog with both; OK
    // stores the dialog's flag and text back.
    void ShowCommentsOnOpen();
    // After loading: connects the stored data sources (a moved source is looked for beside the
    // template); connected, the selection becomes all records. The group is then reapplied.
    void ConnectSaveDatabase(const CString& strPath);
    const CString& GetTemplatePath() const { return m_strTemplatePath; }

    // ---- Passwords (asked through TheTemplatePromptHooks)
    // After reading the file at the path: TRUE without an open password, with the remembered
    // text or a typed one that matches; a wrong one shows message 3530 naming the path.
    BOOL CheckTemplatePassword(const CString& strPath);
    // Before a protected operation: TRUE without a permit password, with the remembered text or
    // a typed one that matches (message 3529 when wrong). Cancel fails silently.
    BOOL CheckOperationPassword();
    // The data viewer for the source, when allowed or the permit password is given.
    void ShowDataCenter(const CString& strName);

    // ---- Pages
    CFOTabPageModel* CreatePageModel() override;
    // The first page of a template gets a 5.0 x 5.0 grid of colour (39, 39, 39) and grid line
    // type 1; a later one is a copy of the last page without its shapes, with a new
    // background, header and footer. Either is laid out as one page across (layout mode 1),
    // named (a unique default name when empty) and added as AddPage does.
    CFOTabPageModel* NewPage(CString strName) override;
    // Adds at the current page (appends when there is none), marks the template modified and
    // tells the observers; an empty caption becomes a unique default name.
    CFOTabPageModel* AddPage(CFOTabPageModel* pPage) override;
    // The page at the index as a template page, or null.
    CExtTabModel* GetTemplatePage(int nIndex) const;

    // ---- Record selection and the print list
    // The selected record groups (quantity mode: the total quantity); kept as the selected
    // total. A closed main source has no records.
    int CountSelectedRecords();
    // The main source's record count when it is open, else PageCount.
    int GetTotalRecordCount() const;
    // Unless the selection is kept, a selection of nothing becomes all records (with records)
    // or 25 groups; TRUE when something is selected.
    BOOL PrepareRecordSelection(int bKeepSelection);
    // The current record group (sheet); -1 in design view.
    int GetCurrentSheetIndex() const { return m_nCurrentSheet; }
    // Makes the group current and fills every page for its first record and the page of
    // record. A negative group first resets every expression; a group outside the selection
    // changes nothing. Always TRUE.
    BOOL SetCurrentSheet(int nSheet, int nPageOfRecord = 0);
    void SetCurrentSheetQuiet(int nSheet) { SetCurrentSheet(nSheet, 0); }
    void ReapplyCurrentSheet() { SetCurrentSheet(m_nCurrentSheet, 0); }
    // Design view, nothing else.
    void ResetCurrentSheet() { m_nCurrentSheet = -1; }
    // The index clamped to -1 .. selected groups - 1, made current; answers it.
    int SetCurrentSheetClamped(int nIndex);
    // The first page condition script that could not run since the last clear: which page and
    // why; "" when every one ran. A job fails with it.
    const CString& GetPageConditionFailure() const { return m_strPageConditionFailure; }
    void ClearPageConditionFailure() { m_strPageConditionFailure.Empty(); }
    void NotePageConditionFailure(CExtTabModel* pPage, const CString& strReason);
    BOOL IsDesignView() const { return m_nCurrentSheet < 0; }
    BOOL IsDesignViewWithRecords();
    BOOL IsAtLastSheet();
    // The record group (sheet) on which the record of the main source shows: its index divided by
    // the records per sheet.
    int GetSheetOfRecord(int nRecord) const;
    // The record filter: a script, or a field's value among the listed ones.
    BOOL IsRecordSelected(int nRecord);
    // The output pages the record needs (1 unless records have pages of their own).
    int GetRecordPageCount(int nRecord);
    // Whether a job needs entries: records have pages of their own and a page holds a file
    // list or a dynamic table.
    BOOL HasRecordPages();
    // The print list for a job over the selection or the given record groups; answers the
    // number of print units (at least 1).
    int BuildPrintList(const CArray<int, int>& arList);
    // Makes the group of the print unit current (and, with entries, sets the page's counters);
    // FALSE for a unit outside the list.
    BOOL SelectPrintListSheet(CExtTabModel* pPage, int nUnit, const CArray<int, int>& arList, int& nGroup);
    CPrintList& GetPrintList() { return m_printList; }

    // ---- Values for a record (-1: none current)
    // "[name]" when no sheet is current, else the value for the sheet's first record; records
    // per sheet below 1 is raised to 1 and kept.
    CString GetVariableText(const CString& strName);
    // "[name]" for record -1, else the expression manager's resolution.
    CString GetVariableValue(int nRecord, const CString& strName);
    // A field of the main source, with the ".#n" record offset; "[name]" when no record is
    // current, the source is closed or has no field of that name.
    CString GetFieldValue(int nRecord, const CString& strName);
    // Every "[name]" token of the text (ScanBracketTokens) other than the one to skip replaced
    // by the variable's value for the record, in one pass: values are not searched for tokens.
    CString ExpandBracketTokens(int nRecord, const CString& strSkip, const CString& strText);
    // Empties the value; TRUE with an empty value for an empty name, TRUE with the stored text
    // for a shared-value key, FALSE otherwise.
    BOOL GetShareValue(const CString& strName, CString& strValue) const;
    // The signed-in user's text of field 0-16; empty for other indexes.
    CString GetUserInfoValue(int nIndex) const;
    // ---- Operations of the expression kinds
    // The value of a database expression for the record: the field (or the linked values
    // joined by its aggregate mode); its placeholder without a record or an open source.
    CString GetDatabaseExpressionValue(int nRecord, const CPXExpressDB* pExpress);
    // "p-m" ("%06d-%06d") of the current record within its run of equal values of the field.
    CString GetFieldPosValue(const CString& strField);
    // The code with its "[name]" tokens put in as literals for the record (the expression's own
    // name left alone), evaluated (run mode 0) or its first procedure run; the result as text,
    // or the script host's error text.
    CString EvaluateScriptExpression(int nRecord, const CString& strName, const CString& strCode,
                                     const CString& strLanguage, int nRunMode);
    // As EvaluateScriptExpression; FALSE (and the error text as the result) when the script
    // could not run.
    BOOL EvaluateScriptChecked(int nRecord, const CString& strName, const CString& strCode,
                               const CString& strLanguage, int nRunMode, CString& strResult);
    // The files a file-count expression selects for the current record: their paths, their
    // names as given and their page indexes (a PDF file gives one entry per page, a "(...)" page
    // list one per listed page); answers the count (1 for mode 0). Names and
    // folders must be relative and stay inside the template's folder: absolute paths and ".."
    // are refused.
    int CollectShapeFiles(CFODrawShape* pShape, const CPXExpressFileCount* pExpress, CStringArray& arFiles,
                          CStringArray& arEntries, CArray<int, int>& arPages);
    // The path of a relative name inside the template's folder; empty when the name is
    // absolute, climbs out with "..", or the template has no folder.
    CString ResolveTemplateRelativePath(const CString& strName) const;
    // The formula with its tokens as numbers (ExpandNumericTokens) evaluated as a VBScript
    // expression; the result as text, or the script host's error text.
    CString EvaluateCalculation(int nRecord, const CString& strName, const CString& strFormula);

    // A PDF shape shows the file its binding names.
    void RefreshPdfShape(CFODrawShape* pShape);

    // ---- The data sources (the main source unless a name is given)
    // A new connection (an empty text lets the data library ask); TRUE only when it was made.
    BOOL AddDataConnection(const CString& strText);
    BOOL AddDroppedConnection(const CString& strPath) { return AddDataConnection(strPath); }
    // Offers a connection when the main source is closed; bOpened tells whether that opened it.
    // TRUE when the main source is open now.
    BOOL EnsureMainSourceOpen(BOOL& bOpened);
    // The data library's filter and sort dialogs, once a main source is open.
    void EditDataFilter();
    void EditDataSort();
    void CloseSelectedSource();
    void CloseMainSource();
    // Connects and reads the main source again (then all records are selected); the group is
    // reapplied either way.
    BOOL ReopenMainSource();
    CLNVDPSource* GetMainSource() const;
    CString GetMainTableName() const;
    CString GetFirstSortFieldName() const;
    BOOL GetTableFieldNames(const CString& strTable, CStringArray& names);
    CString GetRecordItemValue(int nRecord, int nField);
    // The linked table's values for the record (see CLNVDPSourceMgr::GetVDPTableRecordDatas).
    int GetLinkedValues(int nRecord, const CString& strTable, const CString& strValueField, const CString& strKeyField,
                        const CString& strMainField, const CString& strOrderField, CStringArray& values);
    int ExecuteEFormCommand(const CLNEformCmdInfo& cmd);
    BOOL IsMainSourceOpen() const;
    BOOL IsSourceOpen(const CString& strName) const;
    CString GetMainSourceName() const;
    int GetRecordCount() const;
    int GetFieldCount() const;
    CString GetFieldName(int nIndex) const;
    int GetAllFieldNames(CStringArray& names) const;
    // The data fields the pages use, each once in page order: fields bound through the binding
    // property and "[name]" tokens of literal texts and table cells that no expression, system
    // variable or shared value answers.
    void GetUsedFieldNames(CStringArray& arNames);
    // The used fields that the open main source lacks; none while no main source is open.
    void GetMissingBoundFields(CStringArray& arMissing);
    CString GetRecordFieldValue(int nRecord, const CString& strField);

    CPXExpressManager& GetExpressManager() { return m_expressManager; }
    CPXTemplateProperty& GetTemplateProperty() { return m_templateProperty; }
    const CPXTemplateProperty& GetTemplateProperty() const { return m_templateProperty; }
    CPXEFormProperty& GetEFormProperty() { return m_eformProperty; }
    CLNVDPSourceMgr& GetSourceManager() { return m_sourceManager; }
    CMapStringToString& GetShareValues() { return m_mapShareValues; }

    // Print counters that the system variables read.
    int m_nLayoutCount = 0;
    int m_nLayoutNumber = 0;
    int m_nPageCount = 0;
    int m_nPageNumber = 0;
    int m_nRecordCount = 0;
    int m_nRecordNumber = 0;
    int m_nPrintIndex = 0;
    int m_nDynamicPageCounter = 0;
    int m_nRepeatCounter = 0;
    // The record range of the range mode, 1-based and inclusive.
    int m_nRangeFirst = 0;
    int m_nRangeLast = 0;
    // The last count of CountSelectedRecords or BuildPrintList.
    int m_nSelectedTotal = 0;
    // The print list's counters: the current unit, the page of record (0-based; the position
    // in the quantity run in computed quantity mode), the page number within the record and
    // the record's pages.
    int m_nPrintUnit = 0;
    int m_nPageOfRecord = 0;
    int m_nRecordPageNumber = 0;
    int m_nRecordPages = 0;
    // The page being printed (not owned); null when none.
    CExtTabModel* m_pCurrentPrintPage = nullptr;

    // ---- Filling the pages for a record group, and their design state
    // Remembers every shape's visibility and rectangle (dynamic tables back to their design
    // rows first) and reindexes the pages' data shapes; ResetFilledShapes puts them back
    // (nothing without a save; mode 1 also forgets the save).
    void SaveShapeStates();
    void ResetFilledShapes(int nMode);
    void SavePageStates();
    void ResetFilledPages(int nMode);
    // After printing: tables reloaded from their data tables, file shapes back to their pattern.
    void RestoreTableShapes();
    void FillTableShape(CFODrawShape* pShape);
    // Tables and charts from the data source for a record. ExpandTableData first narrows the
    // table's asked fields to known ones (and the known fields or expressions in "[name]" tokens
    // of cell texts), then answers the record's number of detail pages.
    void GetTableData(int nRecord, CLNVDPTable& table, int nPage);
    int ExpandTableData(int nRecord, CLNVDPTable& table);
    void GetChartData(int nRecord, CLNVDPChart& chart);
    void SaveTableShapeState(CFODrawShape* pShape);
    // A dynamic table goes back to its leading, fixed and minimum rows.
    void ResetTableRows(CFODrawShape* pTable);
    void ShiftAllShapesOffPageBreaks();
    void ResetPageRecordState();
    BOOL NeedsParityBlankPage();
    // FALSE without pages or when no page prints; else the record filter for the group.
    BOOL UpdatePagesForCurrentSheet();
    // Shape conditions: kind 1 the pages' shapes, kind 2 their band shapes.
    void EvaluateShapeConditions() { EvaluateConditions(1); }
    void EvaluateBandShapeConditions() { EvaluateConditions(2); }
    void EvaluateConditions(int nKind);
    // Sets the three scan flags below from the pages' per-record options and shapes.
    void ScanVariablePages();
    // Pages across, down and tiles of the pages (the last page's remain), then the scan.
    int ValidatePageLayout();
    void PrepareAreaExports();
    // The layout counters of the printed pages (those whose print flag is set).
    void NumberLayoutPages();
    // The picture and PDF files, tables and per-record update of one printed page (from 1).
    void SelectShapeFilesForPage(CExtTabModel* pPage, int nPageNumber);
    // Appends the file of the name (its "(...)" page list aside) to the files, and an entry
    // (file index, page index) per page it gives; answers the entries added (0 when the file
    // is not found under the template).
    int AddShapeFile(CFODrawShape* pShape, const CString& strSpec, CStringArray& arFiles,
                     CArray<int, int>& arFileIndexes, CArray<int, int>& arPages);
    // The page indexes a found file gives the shape: its listed pages, else all its pages.
    void ListShapeFilePages(CFODrawShape* pShape, const CString& strPath, const CString& strSpec,
                            CArray<int, int>& arPages);
    // Frames of a picture file (pages of a TIFF, frames of a GIF); 0 when it cannot be read.
    static int GetImageFrameCount(const CString& strPath);
    void ResetShapeFileValue(CFODrawShape* pShape);
    void RefreshPdfShapes();
    // E-form modes: 1 fill, 0 design.
    void SetDesignMode(BOOL bDesign, BOOL bNotify);
    void SetRunMode(int nMode);
    void SetFormShapesPrintMode(int nMode, BOOL bSaved);
    void ApplyEFormPrintStyle(CFODrawShape* pShape, int nMode, BOOL bSaved);
    // The texts of the current snippet set; empty for an index outside the sets.
    CString GetCurrentPagePostScript() const;
    CString GetCurrentJobPostScript() const;
    CString GetCurrentSetPostScript() const;
    // Both lengths cut to the precision of the page's unit; an unknown unit leaves them.
    static void RoundToUnitPrecision(const CExtTabModel* pPage, double& x, double& y);
    // Shapes of all pages in page order, appended to the list.
    void CollectAllShapes(CFOCompList* pList);
    void CollectPageShapes(CFOCompList* pList);
    void CollectAllFormShapes(CFOCompList* pList);
    void CollectAllTableShapes(CFOCompList* pList);
    void CollectAllChartShapes(CFOCompList* pList);

    int m_bFilled = 0;          // SaveShapeStates ran
    int m_bVariablePages = 0;   // some page has per-record content
    int m_bChangingShapes = 0;  // some printed shape changes size or visibility per record
    int m_bConditionShift = 0;  // some shape condition moves other shapes
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    int m_nPageTiles = 1;
    BOOL m_bDesignMode = TRUE;
    // The e-form print style, applied to data-entry shapes in fill mode while switched on.
    int m_bEFormPrintStyle = 0;
    int m_nEFormLineWidth = 1;
    int m_nEFormPenStyle = 0;
    int m_nEFormBrushType = 1;
    COLORREF m_crEFormPattern = 0xE6AADF;

protected:
    // What SaveShapeStates and ApplyEFormPrintStyle remembered per shape, and the running
    // quantities of the quantity mode with what they were counted from.
    struct FillStates;
    std::shared_ptr<FillStates> m_pFillStates;
    FillStates& GetFillStates();
    struct QuantityCache {
        const void* pSource = nullptr;
        unsigned long long nGeneration = 0;
        CString strField;
        int nRecords = -1;
        int nTotal = 0;
    };
    QuantityCache m_quantityCache;
    // The running quantities, counted again only when the source or the field changed.
    int CountQuantities(int nRecords);

protected:
    // Loading after the pages: the workflow page out of the pages read since the index, the
    // data sources, the reserved value and the e-form settings.
    void SerializeAfterPages(CArchive& ar, INT_PTR nBefore);

    // The last group SetCurrentSheet admits: the selection's groups from the range's first one
    // (the quantity mode's groups are records).
    int GetLastSelectableSheet();

    int m_nCurrentSheet = -1;
    CPrintList m_printList;
    // The run of equal values of a field that GetFieldPosValue found last (records first ..
    // last), in the main source's records of that generation; forgotten in design view.
    struct FieldRun {
        CString strField;
        const void* pSource = nullptr;
        unsigned long long nGeneration = 0;
        int nFirst = -1;
        int nLast = -1;
    };
    FieldRun m_fieldRun;
    CPXTemplateProperty m_templateProperty;
    CPXEFormProperty m_eformProperty;
    CPXExpressManager m_expressManager;
    CMapStringToString m_mapShareValues;
    CLNVDPSourceMgr m_sourceManager;
    CString m_strTemplatePath;
    int m_nReservedValue = 0;

    // ---- Variable values: tokens, shared values, bound shapes and form values
public:
    // The "[name]" tokens of a text from left to right, as the positions of their brackets:
    // each "[" with the first "]" after it, a "[" inside starting the token anew; "[]" or a
    // missing bracket ends the scan.
    struct BracketToken {
        int nOpen;
        int nClose;
    };
    static std::vector<BracketToken> ScanBracketTokens(const CString& strText);
    // As ExpandBracketTokens, each value read as a number and written with 8 decimals.
    CString ExpandNumericTokens(int nRecord, const CString& strSkip, const CString& strText);
    // Of the latest calculation or script: its result and its text as it went to the host.
    const CString& GetLastScriptResult() const { return m_strLastScriptResult; }
    const CString& GetLastExpandedScript() const { return m_strLastExpandedScript; }

    // A key is a shared-value name, optionally ".#" and a row index.
    static CString StripShareIndex(const CString& strKey);
    static int ParseShareIndex(const CString& strKey);
    // Stores the value when it differs from the stored one (none counts as empty), updates the
    // shapes bound to the key into the list and refills the current group; FALSE when nothing
    // changed or the key is empty.
    BOOL SetShareValue(CFOCompList* pShapes, const CString& strKey, const CString& strValue);
    // Every form shape bound to the key's name and row takes the key's value and is appended.
    void UpdateShareShapes(CFOCompList* pShapes, const CString& strKey);
    // The shared-value names of the pages' form shapes, each once.
    void GetShareKeyNames(CStringArray& arNames);
    // Appends the non-empty shared-value names of the pages' shapes that are not listed yet.
    void GetBoundFieldNames(CStringList& names);
    // The bound field names of the pages' shared-value data shapes, bands included, repeats kept.
    void GetSharedValueShapeNames(CStringArray& arNames);
    // Rebuilds the lists of shapes bound to shared values and to main- and sub-table fields,
    // empties the shared values of the bound keys and reports binding faults as messages.
    void IndexBoundShapes(CStringArray& arMessages);
    CFOCompList& GetShareShapes() { return m_allShareShapes; }
    CFOCompList& GetMainShareShapes() { return m_mainShareShapes; }
    CFOCompList& GetSubShareShapes() { return m_subShareShapes; }
    CFOCompList& GetMainFieldShapes() { return m_mainFieldShapes; }
    CFOCompList& GetSubFieldShapes() { return m_subFieldShapes; }
    const CStringList& GetMainFieldNames() const { return m_mainFieldNames; }
    const CStringList& GetSubFieldNames() const { return m_subFieldNames; }

    // The data-entry form shapes that submit with the button (all of them for no name).
    void CollectSubmitShapes(CFOCompList& shapes, const CString& strButton);
    // The form command of the button's shapes: key shapes as conditions, the rest as data,
    // each bound field once.
    void BuildEFormCommand(const CString& strButton, CLNEformCmdInfo& cmd);
    // Data-entry shapes show their field's value in the current group's first record.
    void RefillFormValues();
    // Form shapes show their prompt text.
    void ResetFormValues();
    // The first record whose fields equal the button's data values; -1 when none matches or
    // no value names a field.
    int FindEFormRecord(const CString& strButton);
    // The keyboard-input expressions asked at the input time, appended; answers the count.
    int GetInputExpressionNames(CStringArray& arNames, int nInputTime);
    // The table name in the bindings, link expressions, scripts and conditions that use it.
    void RenameMainTable(const CString& strOld, const CString& strNew);
    // The label of a measurement unit as the visual proxy gives it; empty without a proxy.
    static CString GetProxyText(int nUnit);

protected:
    CString ExpandTokens(int nRecord, const CString& strSkip, const CString& strText, bool bNumeric);
    // The current group's first record; -1 in design view.
    int GetCurrentGroupFirstRecord();

    CString m_strLastScriptResult;
    CString m_strLastExpandedScript;
    CString m_strPageConditionFailure;
    CFOCompList m_allShareShapes{16};
    CFOCompList m_mainShareShapes{16};
    CFOCompList m_subShareShapes{16};
    CFOCompList m_mainFieldShapes{16};
    CFOCompList m_subFieldShapes{16};
    CStringList m_mainFieldNames;
    CStringList m_subFieldNames;
};
