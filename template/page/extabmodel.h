#pragma once
// The template page: a tabbed page of the kit made variable. It works out the value each bound
// shape shows for the template's current record, keeps the page's output settings, stores
// itself around the kit's page record, creates and initialises new shapes, draws in data mode
// with print protection and layout marks, and collects shapes for the template and the print
// engine.
#include "band/zelbackshape.h"
#include "page/focomplist.h"
#include "page/foformprops.h"
#include "page/fotabpagemodel.h"
#include "records/pxmodelpageproperty.h"

class CDC;
class CPen;
class CExtTabModelManager;
class CLNVDPTable;
class CZelLinkTextInfo;
class CFOPChartData;

// The table hooks' defaults: the table shape's cells.
void ExtTabTableFormattedNames(CFODrawShape* pTable, CStringArray& arNames);
void ExtTabTableRelayout(CFODrawShape* pTable);
BOOL ExtTabTableCellText(CFODrawShape* pTable, int nRow, int nColumn, CString& strText);

// What the page needs of table shapes, which live in another library; steps left null do
// nothing.
struct ExtTabTableHooks {
    // Appends the variable names of the table's cells whose variable-format flag is set.
    void (*pfnGetFormattedCellNames)(CFODrawShape* pTable, CStringArray& arNames) = ExtTabTableFormattedNames;
    // Recomputes the geometry of the table's cells.
    void (*pfnRelayoutCells)(CFODrawShape* pTable) = ExtTabTableRelayout;
    // The text of the cell at (row, column); FALSE when the table has no such cell.
    BOOL (*pfnGetCellText)(CFODrawShape* pTable, int nRow, int nColumn, CString& strText) = ExtTabTableCellText;
};
ExtTabTableHooks& GetExtTabTableHooks();

// What the page needs of picture-list, PDF, link-text and program chart shapes, which live in
// another library; steps left null do nothing.
struct ExtTabFileShapeHooks {
    // The shape takes the files, names and page indexes selected for the record.
    void (*pfnSetSourceFiles)(CFODrawShape* pShape, const CStringArray& arFiles, const CStringArray& arEntries,
                              const CArray<int, int>& arPages) = nullptr;
    // A link-text copy takes its item and the folder its pictures are looked up in, and sizes
    // itself for a picture item.
    void (*pfnTakeLinkTextItem)(CFODrawShape* pCopy, const CZelLinkTextInfo& item, const CString& strFolder) = nullptr;
    // The shape's own update for a record (-1: design view).
    void (*pfnApplyForRecord)(CFODrawShape* pShape, int nRecord) = nullptr;
    // An image-space or PDF shape shows the file of its list at the index (none: empty).
    void (*pfnSelectFileForRecord)(CFODrawShape* pShape, int nIndex) = nullptr;
    // The program's chart takes the data (and owns it); FALSE when it cannot.
    BOOL (*pfnLoadChartData)(CFODrawShape* pChart, CFOPChartData* pData) = nullptr;
    // After printing: an image-space or PDF shape drops what its binding chose.
    void (*pfnCheckBindingProperty)(CFODrawShape* pShape) = nullptr;
};
ExtTabFileShapeHooks& GetExtTabFileShapeHooks();

// Settings a caller may fill before AddNewShape; InitNewShape consumes the ones it uses.
struct ExtTabPendingShape {
    int bPending = 0;
    int bVerticalText = 0;
    int nCurveOption = 0;  // 0 none, 1 or 2
    CString strCaption;
    int bRemoveEmptyLines = 0;
    int bTrimLines = 0;
    CString strRichText;
    int nBindKind = -1;      // -1 none
    int nUserInfoIndex = -1; // -1 none
    CString strBindName;
    CString strPresetTable;
    int nValueMode = 0;  // 2: set the value text
    CString strValueText;
};

class CExtTabModel : public CFOTabPageModel, public FOPageBackgroundHost {
    DECLARE_SERIAL(CExtTabModel)
public:
    CExtTabModel();
    // The kit page, the page property record (without its background file) and the symbology
    // member; everything else as in a new page.
    CExtTabModel(const CExtTabModel& source);
    CExtTabModel& operator=(const CExtTabModel&) = delete;
    ~CExtTabModel() override;

    CExtTabModel* Clone() const override;
    // Takes every shape off, delete-protected or not, leaving nothing to undo: a copy of a page
    // becoming a new, empty one.
    void ClearShapes();

    // The kit page's record, then the page property record. Storing first drops the field
    // formats no table cell uses; loading then stamps the shapes' selection protection from the
    // user level.
    void Serialize(CArchive& ar) override;
    // FALSE when the file cannot be written or read or its archive is broken; an empty file
    // loads nothing and succeeds. Saving replaces the file only when all was written.
    BOOL SaveToFile(const CString& strPath) override;
    BOOL LoadFromFile(const CString& strPath) override;

    // The template the page belongs to, null while it belongs to none.
    CExtTabModelManager* GetTemplate() const;

    // ---- Bound values
    // The value through the page's format for that variable name while a record is current;
    // otherwise the value unchanged.
    CString FormatVariableValue(const CString& strValue, const CString& strName) override;
    // The variable's value for the current sheet ("[name]" in design view).
    void GetVariableText(CString& strText, const CString& strName) override;
    // The shape's value by its binding kind for its record, formatted, or its binding in design
    // view; also stored as the shape's value text.
    CString GetShapeBoundValue(CFODrawShape* pShape) override;
    // The variable name of a shape bound to a variable (kind 2); nothing for other kinds.
    void GetShapeDataFields(CFODrawShape* pShape, CStringArray& arFields) override;
    // The folder of the open main data source, "" when none is open.
    CString GetDataFolder() override;

    // The cell text of the table at (row, column) with an aggregate function (SUM, AVERAGE,
    // MAX, MIN and their aliases) evaluated over the cells above it; unchanged without a table
    // or a current record.
    CString EvaluateTableFunction(CFODrawShape* pTable, int nRow, int nColumn, const CString& strText);

    // ---- Conditions per record
    // The page's condition result for the current sheet: 0 when its condition script gives 0.
    // A script that cannot run keeps the page, leaves its error in m_strConditionError and
    // notes it with the template (GetPageConditionFailure).
    void EvaluatePageCondition();
    // Not print-, move- or y-position-protected and not locked.
    BOOL IsShiftableShape(CFODrawShape* pShape);
    // Moves every shiftable shape after the shape in the position-sorted list by (0, dy).
    void ShiftShapesBelow(CFODrawShape* pShape, int dy);
    // Moves the shapes below a conditional shape by the distance.
    void SetFieldShapesState(CFODrawShape* pShape, int dy);
    // Forgets the position order of the last record; the next condition sorts again.
    void ResetRecordState();

    // ---- Shape creation
    // Null for type 0; a click rectangle (empty, or not wider than 10 and lower than 20)
    // becomes the type's default rectangle around its top-left corner. The shape holds one
    // reference.
    CFODrawShape* CreateShapeByType(int nType, const RECT& rect, CString strText = CString(),
                                    CFOToolBoxItem* pItem = nullptr) override;
    // Creates, initialises and inserts the shape (the page keeps the only reference); marks the
    // page modified in every case. The current toolbox item goes to the base page.
    CFODrawShape* AddNewShape(int nType, const CRect& rect, const CString& strText = CString(),
                              int nParam = 0) override;
    // The page model's composite; the program has no composite kinds of its own.
    CFODrawShape* CreateCompositeFromResource(int nType, const CRect& rect, const FOPortRatioList* pPorts,
                                              const CString& strPath, UINT nResId, int nParam) override;
    // Default content and bindings of a shape just made on this page.
    void InitNewShape(CFODrawShape* pShape) override;
    // The program's three page-level types; the kit's names for the rest.
    CString GetShapeTypeName(int nType) const override;
    CString GetShapeTypeStem(int nType) const override;
    // The first main-source field (then "field0", "field1", ...) that no shape of the page is
    // bound to; "IdentifyIndex" is passed over.
    CString ProposeFieldName();
    // The rectangle a new shape of the type gets for the given one.
    static CRect DefaultCreateRect(int nType, const CRect& rect);
    // "%s%u" with the type's name (or stem) and the first number from 1 no shape uses as name.
    CString MakeUniqueTypeName(int nType, BOOL bStem) const;

    // ---- Drawing
    // Data mode 0: every visible shape in order, then the layout marks. Data mode 1: shapes in
    // the update rectangle, print-protected ones left out on printers, user-level "0" shapes
    // first, then the overlay tint and the rest, then the layout marks.
    void DrawShapes(CDC* pDC, const CRect& rcUpdate) override;
    // The page's outline marks on screen and in print preview, never on paper.
    void DrawLayoutMarks(CDC* pDC) override;
    virtual void DrawShapeList(CFOCompList* pList, CDC* pDC);
    // The random-order flag of every shape of the list.
    virtual void UpdateShapeList(CFOCompList* pList, int nValue);
    int GetDataMode() const { return m_nDataMode; }
    void SetDataMode(int nMode) { m_nDataMode = nMode; }
    // The shapes whose area is tinted outside the work rectangle in data mode.
    CFOCompList& GetOverlayShapes() { return m_overlay; }
    void SetWorkRect(const CRect& rect) { m_rcWork = rect; }

    // ---- Shape lists (appended to the caller's list; top-level lists last to first)
    void CollectShapes(CFOCompList* pList);
    void CollectShapesWithBands(CFOCompList* pList);
    void CollectBandShapes(CFOCompList* pList);
    void CollectCompositeShapes(CFOCompList* pList);
    void CollectAllTableShapes(CFOCompList* pList);
    void CollectAllChartShapes(CFOCompList* pList);
    virtual void CollectAllFormShapes(CFOCompList* pList);
    // The bound-value shapes inside a composite, recursively; charts skipped.
    virtual void CollectFormShapes(CFODrawShape* pComposite, CFOCompList* pList);

    // The page's shapes ordered by the top of their bounding rectangles (later shapes first
    // among equal tops).
    void SortShapesByTop();
    CFOCompList& GetSortedShapes() { return m_sortedShapes; }
    // Finds the last crop-area shape and the other shapes inside its area; FALSE without one.
    BOOL PrepareAreaExport();
    BOOL IsAreaExportPrepared() const { return m_bAreaExportPrepared; }
    CFODrawShape* GetAreaExportShape() const { return m_pAreaExportShape; }
    CFOCompList& GetAreaExportShapes() { return m_areaShapes; }
    // Stored as the background picture while the background picture switch is on, and handed
    // to the background band.
    void ChangeBackgroundFile(const CString& strPath);

    // ---- Background band, header and footer drawing
    // The program's background band (with the background picture) in place of the kit's; the
    // kit band's shapes go over to it.
    void InstallBackgroundBand();
    // The background file to the background band while the picture switch is on.
    void ApplyBackgroundFile();
    // The page's background settings, for its band.
    void GetBackgroundSettings(FOPageBackgroundSettings& settings) const override;
    // The program's band (its picture loaded once for the page's file), then the kit's drawing.
    void DrawMasterBand(CDC* pDC, const CRect& rect) override;
    // On screen in page layout mode: the header band moved to the top of the printed sheet and
    // the footer band to its bottom, each drawn and moved back.
    void DrawAfterShapes(CDC* pDC, const CRect& rect) override;

    CPXModelPageProperty& GetPageProperty() { return m_pageProperty; }
    const CPXModelPageProperty& GetPageProperty() const { return m_pageProperty; }
    ExtTabPendingShape& GetPending() { return m_pending; }
    int GetBandTintMargin() const { return m_nBandTintMargin; }
    int GetBarcodeSymbology() const override { return m_nBarcodeSymbology; }

    // 1 when the page takes part in the current output, 0 when its condition said no.
    int m_nConditionResult = 1;
    // System-variable values of the page, set per output page.
    int m_nPageIndex = 0;      // pages through, this one included
    int m_nPrevPageIndex = 0;  // pages before
    CString m_strPageName;
    CString m_strPrevPageName;
    int m_nPageArrayIndex = 0;     // index among the printed pages
    int m_nPagesPerSubRecord = 0;  // pages of the record
    int m_nPageSubCounter = 0;     // page of the record, from 1
    int m_nOwnPageCount = 0;       // the page's own output pages
    // The error of the last condition script that could not run; empty when all ran.
    CString m_strConditionError;

    // ---- Per-record layout: saved layout, page breaks, growth and parity pages
    // Remembers the layout mode, pages across and down, the canvas and the margin rectangle.
    void SaveLayoutState();
    // Puts the saved layout back (mode 1 also ends the saved state).
    void ResetFilledState(int nMode);
    // Layout mode 1 with the counts; the canvas spans across x down margin rectangles from the
    // saved margin rectangle's top-left corner.
    void SetPagesLayout(int nAcross, int nDown);
    // The band height: the saved margin rectangle's height, else the page rectangle's.
    int GetBandHeight() const;
    // Moves small shapes that cross a band boundary down onto the next band.
    void ShiftShapesOffPageBreaks();
    // Makes the page as many bands high as its lowest visible, printed shape needs.
    void GrowPageToContent();
    // Adds the blank bands the odd and even start options ask for; TRUE when it added any.
    BOOL NeedsParityBlankPage();
    BOOL IsLayoutSaved() const { return m_bLayoutSaved; }
    // The page takes its pages per sub-record and sub-counter from its tables' data pages.
    int m_bTablePaging = 0;

    // ---- Per-record data shapes
    // How many output pages the record needs on this page (at least 1); also kept as the
    // pages per sub-record.
    int ComputeRecordPageCount(int nRecord, int nSwitch);
    // The per-record update of every shape of the page, header and bands included.
    void ApplyToShapesForRecord(int nRecord);
    // Rebuilds the index of the page's shapes (bands included) by bound field name.
    void IndexDataShapes();
    // Appends the indexed shapes bound to the field; answers how many.
    int FindDataShapes(const CString& strField, CFOCompList* pList) const;
    // Refreshes picture-list, PDF, table and chart shapes for the record.
    void UpdateDataShapesForRecord(int nRecord, int nPageOfRecord);
    void UpdateChartsForRecord(int nRecord);
    // A PDF shape's caption becomes its bound value.
    void UpdatePdfShapeFile(CFODrawShape* pShape);
    // Fills a chart shape (kit or program chart) from data for the record.
    void FillChartForRecord(int nRecord, CFODrawShape* pChart);
    // Fills a table shape from its data table for the record, or shows its design view.
    void FillTableForRecord(int nRecord, CFODrawShape* pTable, int nPageOfRecord);
    // Copies the table's binding into the data table; FALSE when the table is not bound.
    BOOL LoadTableData(CFODrawShape* pTable, CLNVDPTable& data);
    // The design view: field names in the first data row.
    void ApplyTableData(CFODrawShape* pTable, CLNVDPTable& data);
    // The cells of the record's data rows from the data table filled for the record.
    void FillTableFromData(CFODrawShape* pTable, CLNVDPTable& data, int nRecord, int nPageOfRecord);
    // The header row index, plus 1 when the header row is shown.
    int GetTableFirstDataRow(CFODrawShape* pTable);
    // Gives the table that many data rows; answers the change of its height.
    int AdjustTableRows(CFODrawShape* pTable, int nRows);
    // A copy of the link-text shape for every item of the record's article, each 5 units below
    // the one before; answers the number of copies added to the page.
    int ExpandLinkTextShape(int nRecord, CFODrawShape* pShape);
    // Takes the link-text copies of the last record off the page.
    void RemoveLinkTextCopies();

protected:
    // Appends the shape (composites replaced by their leaves, charts kept whole).
    static void AppendLeaves(CFODrawShape* pShape, CFOCompList* pList);
    static void AppendTables(CFODrawShape* pShape, CFOCompList* pList);
    static void AppendCharts(CFODrawShape* pShape, CFOCompList* pList);
    // The page's lists and the enabled bands' lists: page, background, header, footer.
    void GetSearchLists(std::vector<FOPContainer*>& arLists, BOOL bPage, BOOL bBackground);
    void PruneFieldFormats();
    void AfterLoad();
    // Gives the background band the picture file found from the stored one: beside the
    // template, in its picture folders or in the shared graphics folder.
    void FindBackgroundFile(const CString& strTemplatePath);
    void DeleteMarkPens();
    void ApplyTypeDefaults(CFODrawShape* pShape);

    CPXModelPageProperty m_pageProperty;
    CFOCompList m_sortedShapes{10};
    int m_nBandTintMargin = 100;
    CPen* m_pScreenPens[2] = {nullptr, nullptr};
    CPen* m_pPrintPens[2] = {nullptr, nullptr};
    COLORREF m_crBandTint = RGB(160, 255, 207);  // drawn at alpha 44
    CFOCompList m_overlay{16};
    int m_bAreaExportPrepared = 0;
    CFODrawShape* m_pAreaExportShape = nullptr;  // not owned
    CFOCompList m_areaShapes{16};
    ExtTabPendingShape m_pending;
    int m_nBarcodeSymbology = 32;
    int m_nDataMode = 0;
    CRect m_rcWork{0, 0, 0, 0};
    // The background file last handed to the background band.
    CString m_strAppliedBackground;

    // The layout before data filling (SaveLayoutState).
    int m_bLayoutSaved = 0;
    int m_nSavedLayoutMode = 0;
    int m_nSavedPagesAcross = 1;
    int m_nSavedPagesDown = 1;
    CRect m_rcSavedCanvas{0, 0, 0, 0};
    CSize m_szSavedExtent{0, 0};
    CRect m_rcSavedMargins{0, 0, 0, 0};
    // The link-text copies the page added for the last record.
    CFOCompList m_linkTextCopies{16};
    // Field name -> shape, by IndexDataShapes (not owned).
    std::vector<std::pair<CString, CFODrawShape*>> m_dataShapeIndex;
};
