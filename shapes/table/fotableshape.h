#pragma once
// The table shape: a draw shape whose body is a grid of cells laid on row and column edges,
// with its stored form, copy, content snapshots for undo, and row and column insertion and
// removal.
#include "shape/fodrawshape.h"

#include <vector>

class CFOArea;
class CFODataModel;
class CFOPTableCell;
class CFOPTableShape;
class CObList;
class FOPCellFrame;
class FOPTableTemplate;

#include <functional>

// One row of the grid: a cell pointer per column slot. A cell that spans several slots sits
// in each of them; its row and column are those of its top-left slot (its anchor).
using FOPTableRow = std::vector<CFOPTableCell*>;
using FOPTableRows = std::vector<FOPTableRow>;

// A snapshot of a table's content: counts, a grid of cell copies (one per slot) and the edges.
// The snapshot owns its cells.
class FOPTableKeyData {
public:
    FOPTableKeyData() = default;
    virtual ~FOPTableKeyData();
    FOPTableKeyData(const FOPTableKeyData&) = delete;
    FOPTableKeyData& operator=(const FOPTableKeyData&) = delete;

    // Counts, edges and a copy of every slot of the other snapshot; cells held before are
    // deleted.
    virtual void CopyFrom(const FOPTableKeyData& other);
    // A new snapshot with the same content, owned by the caller.
    virtual FOPTableKeyData* Clone() const;
    virtual void OnKeyDataHook(int nValue);

    // The cell of the slot; null outside the grid or for an empty slot.
    CFOPTableCell* GetCell(int nRow, int nCol) const;
    // Empties the grid without deleting cells.
    void ClearGrid();
    // Enters the cell into every slot it covers, growing the counts and the grid.
    void RegisterCell(CFOPTableCell* pCell);
    // Deletes every distinct cell once and empties the grid.
    void DeleteCells();

    int m_nRowCount = 0;
    int m_nColCount = 0;
    int m_nCellCount = 0;
    FOPTableRows m_Rows;
    std::vector<double> m_RowEdges;
    std::vector<double> m_ColEdges;
    std::vector<int> m_ExtraRowEdges;
};

// What a row removal hands out: the removed row's slots, its index and its height. The record
// owns the cells that left the grid with the row (each listed in the slots it covered); slots
// whose cell stays in the table are null.
class FOPTableRowRecord {
public:
    FOPTableRowRecord() = default;
    virtual ~FOPTableRowRecord();
    FOPTableRowRecord(const FOPTableRowRecord&) = delete;
    FOPTableRowRecord& operator=(const FOPTableRowRecord&) = delete;

    // Deletes the cells the record holds and empties it.
    void Clear();

    FOPTableRow* m_pRow = nullptr;
    int m_nRow = 0;
    double m_dHeight = 0.0;
};

// What a column removal hands out: per row the cell of that slot and whether it had a column
// span of 1, the column index and width, and whether it has been filled. The buffer owns the
// cells that left the grid with the column; entries of cells that stay in the table are null.
class FOPTableCellBuffer {
public:
    FOPTableCellBuffer() = default;
    virtual ~FOPTableCellBuffer();
    FOPTableCellBuffer(const FOPTableCellBuffer&) = delete;
    FOPTableCellBuffer& operator=(const FOPTableCellBuffer&) = delete;

    // Deletes the cells the buffer holds and empties it.
    void Clear();

    std::vector<CFOPTableCell*> m_Cells;
    std::vector<int> m_SingleSpan;
    int m_nColumn = 0;
    double m_dWidth = 0.0;
    int m_bDone = 0;
};

// What SplitCell is asked: rows and columns of the division, the cell's slot, and cells and
// frames to use for the new cells instead of making them (each when its flag is set). The
// lists are emptied by the split; they do not own their entries.
struct FOPTableSplitRequest {
    unsigned int nRows = 1;
    unsigned int nColumns = 1;
    unsigned int nColumn = 0;
    unsigned int nRow = 0;
    std::vector<CFOPTableCell*> reuseCells;
    int bReuseCells = 0;
    std::vector<FOPCellFrame*> reuseFrames;
    int bReuseFrames = 0;
};

// What the table asks of the editing layer above it: one undoable edit of the table on its
// page, made by running the change between the snapshots before and after it.
class FOTableEditHooks {
public:
    virtual ~FOTableEditHooks() = default;
    virtual void RecordTableEdit(CFODataModel* pPage, CFOPTableShape* pTable, const std::function<void()>& fnEdit) = 0;
};
// The hooks the editing layer installs (null removes them); without any, edits are made
// directly.
void FOSetTableEditHooks(FOTableEditHooks* pHooks);
FOTableEditHooks* FOGetTableEditHooks();

class CFOPTableShape : public CFODrawShape {
    DECLARE_SERIAL(CFOPTableShape)
public:
    static constexpr int kShapeType = 239;
    // The margin between the shape's rectangle and its grid.
    static constexpr int kGridMargin = 6;

    CFOPTableShape();
    CFOPTableShape(const CFOPTableShape& other);
    CFOPTableShape& operator=(const CFOPTableShape&) = delete;
    ~CFOPTableShape() override;

    // ---- Draw shape operations
    // The draw shape part, the counts, the three edge lists, then every slot's cell.
    void Serialize(CArchive& ar) override;
    BOOL SaveToFile(const CString& strFileName) override;
    BOOL LoadFromFile(const CString& strFileName) override;
    // A table of the kit-wide default size in the rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // After the outline, the grid follows the shape's rectangle (less the margin).
    void BuildOutlineArea(CFOArea* pArea) override;
    CFODrawShape* Copy() const override;
    // The base lookup with the style defaults switched off for its duration.
    BOOL GetDefaultPropValue(FOPPropertyValue& value, int nPropId) override;

    // ---- Drawing, editing and HTML
    CString GetHtmlDiv(const FOHtmlExportContext& context) override;
    void InitCustomValues() override;
    void OnDrawShadow(CDC* pDC) override;
    void PrepareDrawDC(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    // The table body: cells, then thin borders as runs, then each cell's own borders.
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void AddFrameHandles(CFOShapeHandleList* pList) override;
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    BOOL StartTextEdit(FOCanvasHooks* pView, int x, int y) override;
    void RefreshEditControl(FOCanvasHooks* pView) override;
    BOOL CanEditLabel() override;
    CString GetDrawText() override;
    DWORD GetEditCtrlStyle() override;
    int GetTextHorzAlign() override;
    void MeasureText(CSize& size, CDC* pDC, const CString& strText, const CRect& rect, int& nLineHeight) override;
    // Property 1108, TRUE when absent.
    BOOL GetPrintWithBorder();
    // Every border line of thickness 1 drawn as runs along the edges.
    void DrawThinBorders(CDC* pDC, const CRect& rcBound);

    // ---- Merging, splitting, selection and hit tests
    // Merges the inclusive range into its top-left cell; the other cells are deleted.
    void MergeCells(int c1, int r1, int c2, int r2);
    // Divides one cell; a cell wider than 2 columns or taller than 1 row is refused with a
    // message.
    void SplitCell(FOPTableSplitRequest request);
    virtual void MoveSelection(UINT nKey, CFOPTableCell* pFrom);
    virtual void GetSelectedCells(CObList* pList);
    std::vector<CFOPTableCell*> GetSelectedCellList() const;
    virtual void GetSelectedRows(const std::vector<CFOPTableCell*>& cells, CArray<int, int>* pRows);
    virtual void GetSelectedColumns(const std::vector<CFOPTableCell*>& cells, CArray<int, int>* pColumns);
    virtual CFOPTableCell* GetTopmostCell(const std::vector<CFOPTableCell*>& cells);
    virtual CFOPTableCell* GetLeftmostCell(const std::vector<CFOPTableCell*>& cells);
    virtual CFOPTableCell* GetBottommostCell(const std::vector<CFOPTableCell*>& cells);
    virtual CFOPTableCell* GetRightmostCell(const std::vector<CFOPTableCell*>& cells);
    // The first cell whose frame less 4 (exact: 1) holds the point; it becomes the current cell.
    virtual CFOPTableCell* CellAtPoint(int x, int y);
    virtual CFOPTableCell* CellAtPointExact(int x, int y);
    // Sets the current cell's text; an undoable edit in design mode or without a page.
    virtual void SetCurrentCellText(const CString& strText);
    virtual void TableHookA(int) {}
    virtual int TableHookB() { return 0; }
    virtual int NotifyCellsIfFlag(int, int nFlag);
    virtual int NotifyCellsIfFlagEx(int, int, int nFlag);
    // Gives every cell the style of the region it lies in.
    virtual void ApplyTemplate(const FOPTableTemplate& tmpl);
    // The current cell, else the first selected cell (not stored), else null.
    CFOPTableCell* GetActiveCell() const;
    void SetActiveCell(int nRow, int nCol);
    void SelectCellsByRow(int nRow);
    void SelectCellsByColumn(int nCol);
    void SelectCellsInRect(const CRect& rect);
    // The union of the frames that meet the rectangle; empty when none does.
    CRect GetCellsBoundsInRect(const CRect& rect) const;
    BOOL HitTestColumnEdge(const CPoint& point, int& nEdge);
    BOOL HitTestRowEdge(const CPoint& point, int& nEdge);
    BOOL HitTestColumnHeader(const CPoint& point, int& nColumn);
    BOOL HitTestRowHeader(const CPoint& point, int& nRow);

    // ---- Own operations
    // Columns and rows of the given sizes from the origin; the shape is the grid plus the
    // margin.
    virtual void CreateFromSizes(const CPoint& ptOrigin, const FOPIdArray& arColumnWidths,
                                 const FOPIdArray& arRowHeights, const CString& strCaption);
    // Rows and columns in the rectangle, which is fitted to the page first (in place) and
    // left as the grid's rectangle.
    virtual void CreateInRect(CRect* pRect, const int* pnRowCount, const int* pnColCount, const CString& strCaption);
    // Clears every cell's selected flag and the current cell.
    virtual void ClearSelection();
    // Lays out every cell, then fits the edges to the first cell.
    virtual void RecalcLayout();
    virtual void BroadcastCellHookC();
    virtual void BroadcastCellHookB();
    virtual void BroadcastCellHookA(int nCode);
    virtual void BroadcastCellHookD(int nValue);
    // A new empty snapshot, owned by the caller.
    virtual FOPTableKeyData* NewKeyData();
    // Fills the snapshot with the table's counts, edges and a copy of every slot.
    virtual void SaveKeyData(FOPTableKeyData* pData);
    // Replaces the cells, counts and edges by the snapshot's and fits the shape to the grid.
    virtual BOOL RestoreKeyData(const FOPTableKeyData* pData);
    // A new snapshot of the present state, owned by the caller.
    virtual FOPTableKeyData* CaptureKeyData();
    // Restores the snapshot, which stays the caller's.
    virtual BOOL ApplyKeyData(const FOPTableKeyData* pData);

    // ---- Grid
    // The cell of the slot; null outside the grid or for an empty slot.
    CFOPTableCell* GetCell(int nRow, int nCol) const;
    // Enters the cell into every slot it covers, growing the counts and the grid.
    void RegisterCell(CFOPTableCell* pCell);
    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColCount; }
    int GetCellCount() const { return m_nCellCount; }
    int GetLayoutFromColumn() const { return m_nLayoutFromCol; }
    CFOPTableCell* GetCurrentCell() const { return m_pCurrentCell; }
    void SetCurrentCell(CFOPTableCell* pCell) { m_pCurrentCell = pCell; }
    // Clears the current cell after telling every cell.
    void ResetCurrentCell();
    // Each cell once, anchors row by row, left to right.
    std::vector<CFOPTableCell*> GetAllCells() const;

    // ---- Edges
    // The edge of the index, which must be valid.
    double GetRowPos(int nEdge) const;
    double GetColumnPos(int nEdge) const;
    int GetRowEdgeCount() const { return static_cast<int>(m_RowEdges.size()); }
    int GetColumnEdgeCount() const { return static_cast<int>(m_ColEdges.size()); }
    const std::vector<double>& GetRowEdges() const { return m_RowEdges; }
    const std::vector<double>& GetColumnEdges() const { return m_ColEdges; }
    const std::vector<int>& GetRowBreaks() const { return m_ExtraRowEdges; }
    // The top (or bottom) edge of a logical row through the break list; 0 beyond the list.
    double GetRowEdgePos(int nRow, BOOL bBottom) const;
    // From the first to the last edges, truncated (the convention of the shape's bounding
    // rectangle).
    CRect GetTableRect() const;
    // The cell's frame rectangle from the edges and its insets.
    void LayoutCell(CFOPTableCell* pCell, BOOL bKeepHeight);
    // The frame rectangle LayoutCell gives the cell, and the inner height.
    CRect CalcCellRect(const CFOPTableCell* pCell, double* pdInnerHeight = nullptr) const;
    void BuildEdgesFromSizes(const CPoint& ptOrigin, const FOPIdArray& arColumnWidths, const FOPIdArray& arRowHeights);
    void BuildUniformEdges(const CRect& rect, int nUnused, int nFitHeight);
    void MoveGridTo(const CPoint& point);
    void OffsetEdges(double dx, double dy);
    void ScaleColumnEdges(double dWidth);
    void ScaleRowEdges(double dHeight);
    // Drag of one edge: at least 16 from its neighbours (a row edge carries the rows below).
    void SetColumnEdge(int nEdge, double x);
    void SetRowPos(int nEdge, double y);
    // Move edges so that the grid matches one cell's frame.
    void FitColumnsToCell(int nCol, int nRow);
    void FitRowsToCell(int nCol, int nRow);
    // Recomputes the geometry of all cells.
    void RelayoutCells() { RecalcLayout(); }
    int FindRowBlockStart(int nRow) const;
    int FindRowBlockEnd(int nRow) const;
    int FindColumnBlockStart(int nCol) const;
    int FindColumnBlockEnd(int nCol) const;

    // ---- Rows and columns
    // Inserts one row before nRow (the row count appends), formatted like its neighbour; a
    // merged cell across the place grows instead.
    void InsertRow(int nRow, BOOL bRecalc = TRUE, int nUnused = 0);
    // The table InsertRow(nRow, bRecalc) called nCount times leaves (the new rows selected as the
    // last call leaves them), in time linear in the cells and the new slots; row edges that are
    // not whole numbers take their steps one by one.
    void InsertRows(int nRow, int nCount, BOOL bRecalc = TRUE);
    // Removes the row; its cells that leave the grid go to the record, or are deleted when
    // there is none. With bFit the rows are fitted to the cell above.
    void RemoveRow(int nRow, FOPTableRowRecord* pRecord = nullptr, BOOL bFit = FALSE);
    // The table RemoveRow(nRow) called nCount times leaves, in time linear in the cells and the
    // removed slots; with row breaks or edges that are not whole numbers the edges take their
    // steps one by one.
    void RemoveRows(int nRow, int nCount);
    void InsertColumn(int nCol, double dWidth);
    // The first removal with a buffer fills it; its cells that leave the grid go to a buffer
    // not yet filled, or are deleted.
    void RemoveColumn(int nCol, FOPTableCellBuffer* pBuffer = nullptr);

    // ---- Copy and grid housekeeping
    void CopyTableFrom(const CFOPTableShape& other);
    // Deletes every distinct cell once and empties the grid.
    void DeleteAllCells();
    // Empties the grid without deleting cells.
    void ClearGrid();

protected:
    // The start of every creation: four corner points, the caption, the table's properties.
    void SetCreationProperties(const CString& strCaption);
    void CreateCells(int nRows, int nCols);
    // Cells once each, marking the visited flags: every slot row by row.
    std::vector<CFOPTableCell*> GetMarkedCells();
    // After cells were made one per slot (reading, copying, restoring), the copies that stand
    // for a spanning cell give way to the cell of its top-left slot: one object per cell, as
    // merging leaves it.
    void JoinSpanningCopies();
    // The shape refitted to the grid plus the margin in the given directions.
    void FitShapeHeightToGrid(BOOL bGrowOnly, BOOL bShrinkOnly);
    void FitShapeWidthToGrid(BOOL bGrowOnly, BOOL bShrinkOnly);
    // Whether refitting the shape's height leaves the edges alone (the grid lies where the
    // shape's rectangle puts it, the shape unturned).
    bool GridFollowsShape();
    // nCount rows inserted at nRow at once, as many single inserts would leave them while the
    // refits between them would not move the grid.
    void InsertRowBlock(int nRow, int nCount, BOOL bRecalc);
    // nCount rows removed at nRow at once (at least 2), as many single removals would leave
    // the table while the refits between them would not move the grid.
    void RemoveRowBlock(int nRow, int nCount);

    int m_nRowCount = 0;
    int m_nColCount = 0;
    int m_nCellCount = 0;
    FOPTableRows m_Rows;
    int m_nLayoutFromCol = 0;
    CFOPTableCell* m_pCurrentCell = nullptr;
    std::vector<int> m_ExtraRowEdges;
    std::vector<double> m_RowEdges;
    std::vector<double> m_ColEdges;
};

// Makes the table the class created for its type id; safe to call more than once.
void FORegisterTableShapes();

// The kit-wide row and column counts of the generic table creation (each kept within 1..100
// when used); 0 unless set.
void FOSetDefaultTableSize(int nRows, int nCols);
void FOGetDefaultTableSize(int& nRows, int& nCols);
