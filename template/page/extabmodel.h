#pragma once
// The template page: a tabbed page of the kit made variable. It works out the value each bound
// shape shows for the template's current record, keeps the page's output settings, stores
// itself around the kit's page record, creates and initialises new shapes, draws in data mode
// with print protection and layout marks, and collects shapes for the template and the print
// engine.
#include "page/focomplist.h"
#include "page/foformprops.h"
#include "page/fotabpagemodel.h"
#include "records/pxmodelpageproperty.h"

class CDC;
class CPen;
class CExtTabModelManager;

// What the page needs of table shapes, which live in another library; steps left null do
// nothing.
struct ExtTabTableHooks {
    // Appends the variable names of the table's cells whose variable-format flag is set.
    void (*pfnGetFormattedCellNames)(CFODrawShape* pTable, CStringArray& arNames) = nullptr;
    // Recomputes the geometry of the table's cells.
    void (*pfnRelayoutCells)(CFODrawShape* pTable) = nullptr;
    // The text of the cell at (row, column); FALSE when the table has no such cell.
    BOOL (*pfnGetCellText)(CFODrawShape* pTable, int nRow, int nColumn, CString& strText) = nullptr;
};
ExtTabTableHooks& GetExtTabTableHooks();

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

class CExtTabModel : public CFOTabPageModel {
    DECLARE_SERIAL(CExtTabModel)
public:
    CExtTabModel();
    // The kit page, the page property record (without its background file) and the symbology
    // member; everything else as in a new page.
    CExtTabModel(const CExtTabModel& source);
    CExtTabModel& operator=(const CExtTabModel&) = delete;
    ~CExtTabModel() override;

    CExtTabModel* Clone() const override;

    // The kit page's record, then the page property record. Storing first drops the field
    // formats no table cell uses; loading then stamps the shapes' selection protection from the
    // user level.
    void Serialize(CArchive& ar) override;
    // FALSE when the file cannot be written or read or its archive is broken; an empty file
    // loads nothing and succeeds. Saving replaces the file only when all was written.
    virtual BOOL SaveToFile(const CString& strPath);
    virtual BOOL LoadFromFile(const CString& strPath);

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
    // A script that cannot run keeps the page and leaves its error in m_strConditionError.
    void EvaluatePageCondition();
    // Shows or hides the conditional shapes of the page, background and enabled bands; with
    // close-the-gap the shapes below move by the height of a shape that hides or shows.
    void ApplyShapeConditions(int nRecord);
    void ApplyShapeCondition(CFODrawShape* pShape, int nRecord);
    // Not print-, move- or y-position-protected and not locked.
    BOOL IsShiftableShape(CFODrawShape* pShape);
    // Moves every shiftable shape after the shape in the position-sorted list by (0, dy).
    void ShiftShapesBelow(CFODrawShape* pShape, int dy);

    // ---- Shape creation
    // Null for type 0; a click rectangle (empty, or not wider than 10 and lower than 20)
    // becomes the type's default rectangle around its top-left corner. The shape holds one
    // reference.
    virtual CFODrawShape* CreateShapeByType(int nType, const CRect& rect, const CString& strText = CString(),
                                            int nParam = 0);
    // Creates, initialises and inserts the shape (the page keeps the only reference); marks the
    // page modified in every case.
    virtual CFODrawShape* AddNewShape(int nType, const CRect& rect, const CString& strText = CString(),
                                      int nParam = 0);
    // Default content and bindings of a shape just made on this page.
    virtual void InitNewShape(CFODrawShape* pShape);
    virtual CString GetShapeTypeName(int nType) const;
    virtual CString GetShapeTypeStem(int nType) const;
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
    virtual void DrawShapes(CDC* pDC, const CRect& rcUpdate);
    // The page's outline marks on screen and in print preview, never on paper.
    virtual void DrawLayoutMarks(CDC* pDC);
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
    // Stored as the background picture while the background picture switch is on.
    void ChangeBackgroundFile(const CString& strPath);

    CPXModelPageProperty& GetPageProperty() { return m_pageProperty; }
    const CPXModelPageProperty& GetPageProperty() const { return m_pageProperty; }
    ExtTabPendingShape& GetPending() { return m_pending; }
    int GetBandTintMargin() const { return m_nBandTintMargin; }
    int GetBarcodeSymbology() const { return m_nBarcodeSymbology; }

    // 1 when the page takes part in the current output, 0 when its condition said no.
    int m_nConditionResult = 1;
    // System-variable values of the page, set per output page.
    int m_nPageIndex = 0;
    int m_nPrevPageIndex = 0;
    CString m_strPageName;
    CString m_strPrevPageName;
    int m_nPageArrayIndex = 0;
    int m_nPagesPerSubRecord = 0;
    int m_nPageSubCounter = 0;
    // The error of the last condition script that could not run; empty when all ran.
    CString m_strConditionError;

protected:
    // Appends the shape (composites replaced by their leaves, charts kept whole).
    static void AppendLeaves(CFODrawShape* pShape, CFOCompList* pList);
    static void AppendTables(CFODrawShape* pShape, CFOCompList* pList);
    static void AppendCharts(CFODrawShape* pShape, CFOCompList* pList);
    // The page's lists and the enabled bands' lists: page, background, header, footer.
    void GetSearchLists(std::vector<FOPContainer*>& arLists, BOOL bPage, BOOL bBackground);
    void PruneFieldFormats();
    void AfterLoad();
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
};
