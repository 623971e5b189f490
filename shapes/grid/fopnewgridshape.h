#pragma once
// The window-like grid shape: a title bar, column and row header buttons, typed columns and rows
// of cells, and its own scroll bars. This holds the records, the value rules, construction,
// copying and the stored form.
#include "cstring.h"
#include "datetime.h"
#include "geometry.h"
#include "shape/fodrawportsshape.h"

#include <utility>
#include <vector>

class CArchive;
class CBitmap;
class CDC;
class CFont;
class FOPGridColumn;
class CFOPNewGridShape;

// Value types of grid columns.
enum : int {
    FOP_GRID_INTEGER = 1,
    FOP_GRID_TEXT = 2,
    FOP_GRID_NUMBER = 3,
    FOP_GRID_CURRENCY = 4,
    FOP_GRID_DATETIME = 5,
    FOP_GRID_CUSTOM = 6,
};

// The grid's pointer array: CObArray semantics; the owner deletes the items.
class FOPGridItemArray : public CObject {
public:
    FOPGridItemArray() = default;
    ~FOPGridItemArray() override = default;
    FOPGridItemArray(const FOPGridItemArray&) = delete;
    FOPGridItemArray& operator=(const FOPGridItemArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    void* GetAt(int nIndex) const { return m_items[static_cast<std::size_t>(nIndex)]; }
    void SetSize(int nNewSize, int nGrowBy = -1);
    int Add(void* pItem);
    void InsertAt(int nIndex, void* pItem);
    void RemoveAt(int nIndex, int nCount = 1);
    void RemoveAll() { m_items.clear(); }
    void Swap(int a, int b) { std::swap(m_items[static_cast<std::size_t>(a)], m_items[static_cast<std::size_t>(b)]); }

private:
    std::vector<void*> m_items;
    int m_nGrowBy = 0;
};

class FOPGridCell {
public:
    FOPGridCell();
    virtual ~FOPGridCell() = default;
    FOPGridCell(const FOPGridCell&) = delete;
    FOPGridCell& operator=(const FOPGridCell&) = delete;
    // Alignment, colour, has-value flag, the column's type and the value of that type.
    virtual void Serialize(CArchive& ar);

    // Typed setters: the value is kept only when the column has the matching type; the cell is
    // marked as having a value in every case.
    void SetNumber(int nValue);
    void SetText(const CString& strText);
    void SetDouble(double dValue);
    void SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
    void SetDateTimeValue(const COleDateTime& dt);
    void SetItemData(int nData);
    void SetColumn(FOPGridColumn* pColumn) { m_pColumn = pColumn; }

    int GetNumber() const;
    CString GetText() const;
    double GetDouble() const;
    const COleDateTime& GetDateTime() const { return m_dtValue; }
    int GetItemData() const { return m_nItemData; }
    FOPGridColumn* GetColumn() const { return m_pColumn; }
    int GetColumnType() const;
    BOOL HasValue() const { return m_bHasValue; }
    const CString& GetDateText() const { return m_strDateText; }

    // Alignment, colour and item data, the value through the setter of the source's column type,
    // then the source's has-value flag; the column stays.
    void CopyFrom(const FOPGridCell& other);
    // The text the cell shows.
    CString GetDisplayText() const;

    int m_nAlignment = 0;
    COLORREF m_crText = static_cast<COLORREF>(-1);
    int m_nItemData = 0;
    CString m_strText;
    double m_dNumber = 0.0;
    int m_nInteger = 0;
    COleDateTime m_dtValue;
    BOOL m_bHasValue = FALSE;
    FOPGridColumn* m_pColumn = nullptr;
    CRect m_rcCell{0, 0, 0, 0};
    BOOL m_bSelected = FALSE;
    CString m_strDateText;

private:
    // Takes the has-value flag after a setter; a cell without a value has no date text.
    void KeepValueFlag(BOOL bHasValue);
};

// One row: its cells, owned.
class FOPGridRowArray : public FOPGridItemArray {
public:
    FOPGridRowArray() = default;
    ~FOPGridRowArray() override;

    FOPGridCell* GetCell(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetSize() ? static_cast<FOPGridCell*>(GetAt(nIndex)) : nullptr;
    }

    BOOL m_bSelected = FALSE;
};

class FOPGridColumn {
public:
    FOPGridColumn();
    virtual ~FOPGridColumn() = default;
    FOPGridColumn(const FOPGridColumn&) = delete;
    FOPGridColumn& operator=(const FOPGridColumn&) = delete;
    virtual void Serialize(CArchive& ar);

    // Every member but the selected flag.
    void CopyFrom(const FOPGridColumn& other);
    CString GetTitle() const { return m_strTitle; }
    CString GetDateFormat() const { return m_strDateFormat; }
    CString GetCurrencySymbol() const { return m_strCurrencySymbol; }
    CString GetDefaultText() const { return m_strDefaultText; }

    // A printed number through the column's number (types 1, 3) or currency (4) format.
    CString FormatNumberText(const CString& strNumber, int nDigits) const;
    CString FormatCurrencyText(const CString& strNumber) const;

    int m_nType = 0;
    CString m_strTitle;
    COLORREF m_crText;
    COLORREF m_crBack;
    COLORREF m_crNegative = static_cast<COLORREF>(-1);
    COLORREF m_crPositive = static_cast<COLORREF>(-1);
    int m_nWidth = 0;
    int m_nMinWidth = 20;
    short m_nDecimals = 2;
    int m_nAlignment = 3;
    BOOL m_bHeaderUp = TRUE;
    int m_nSortDirection = 0;
    CString m_strDateFormat{u"%m/%d/%Y"};
    BOOL m_bThousands = TRUE;
    CString m_strCurrencySymbol;
    CString m_strDefaultText{u"<null>"};
    BOOL m_bShowDefaultText = FALSE;
    BOOL m_bSelected = FALSE;
};

// The grid's own bitmaps: 29189 the title icon, 29202 the scroll track, 29260 a pressed page
// region; shared, they live for the rest of the run.
CBitmap* FOPGridResourceBitmap(UINT nId);

// The 28 rectangles of the grid.
struct FOPGridLayout {
    CRect rects[28];
    // Empties every rectangle but the grid rectangle (0).
    void Reset();
};

// Indices of the layout rectangles.
enum : int {
    FOP_GR_GRID = 0,
    FOP_GR_TITLE = 1,
    FOP_GR_CELLS = 2,
    FOP_GR_CELLS_PRINT = 3,
    FOP_GR_HEADER = 4,
    FOP_GR_HEADER_PRINT = 5,
    FOP_GR_CORNER = 6,
    FOP_GR_HBAR = 7,
    FOP_GR_HBAR_RIGHT = 8,
    FOP_GR_HTHUMB = 9,
    FOP_GR_HTRACK = 10,
    FOP_GR_PAGE_RIGHT = 11,
    FOP_GR_PAGE_LEFT = 12,
    FOP_GR_LEFT_ARROW = 13,
    FOP_GR_RIGHT_ARROW = 14,
    FOP_GR_VBAR = 15,
    FOP_GR_VBAR_ABOVE = 16,
    FOP_GR_VTHUMB = 17,
    FOP_GR_VTRACK = 18,
    FOP_GR_PAGE_UP = 19,
    FOP_GR_PAGE_DOWN = 20,
    FOP_GR_UP_ARROW = 21,
    FOP_GR_DOWN_ARROW = 22,
    FOP_GR_ROW_HEADERS = 23,
    FOP_GR_CONTENT = 24,
    FOP_GR_CLOSE = 25,
    FOP_GR_PASSIVE_A = 26,
    FOP_GR_PASSIVE_B = 27,
};

// Hit areas and hit codes of the grid.
enum : int {
    FOP_GA_NONE = 0,
    FOP_GA_TITLE = 1,
    FOP_GA_HEADER = 2,
    FOP_GA_ROW_HEADER = 3,
    FOP_GA_HBAR = 4,
    FOP_GA_VBAR = 5,
    FOP_GA_CELLS = 6,
    FOP_GA_PASSIVE_A = 7,
    FOP_GA_PASSIVE_B = 8,
};
enum : int {
    FOP_GH_NONE = 100,
    FOP_GH_HEADER = 101,
    FOP_GH_DIVIDER = 102,
    FOP_GH_LEFT = 103,
    FOP_GH_RIGHT = 104,
    FOP_GH_HTHUMB = 105,
    FOP_GH_PAGE_RIGHT = 106,
    FOP_GH_PAGE_LEFT = 107,
    FOP_GH_UP = 108,
    FOP_GH_DOWN = 109,
    FOP_GH_VTHUMB = 110,
    FOP_GH_PAGE_UP = 111,
    FOP_GH_PAGE_DOWN = 112,
    FOP_GH_CLOSE = 113,
};

// Up (1) or pressed (0): left arrow, right arrow, page right, page left, up arrow, down arrow,
// page up, page down, close box.
struct FOPGridButtonStates {
    BOOL states[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The slot of a hit code with a button, -1 for the others.
    static int SlotOf(int nCode);
    // Up for codes without a button.
    BOOL Get(int nCode) const;
    // Nothing for codes without a button.
    void Set(int nCode, BOOL bUp);
};

// What the grid's mouse tracker needs of the canvas it runs on: the repeat timer on the canvas
// window, the cursor position and redraws. Tests drive it with a clock of their own.
class FOPGridTrackHost {
public:
    virtual ~FOPGridTrackHost() = default;
    // A second set of the same id restarts the timer.
    virtual void SetTrackTimer(UINT nId, UINT nElapse) = 0;
    virtual void KillTrackTimer(UINT nId) = 0;
    // The mouse position in the canvas's logical coordinates.
    virtual CPoint GetCursorLogical() = 0;
    // The canvas the grid's commands invalidate; may be null.
    virtual FOCanvasHooks* GetCanvas() = 0;
};

// The mouse tracker of one gesture on a grid, from the press to the release.
class FOPGridCellAction {
public:
    static constexpr int kShellId = 2001;
    static constexpr UINT kTimerId = 9093;
    static constexpr UINT kFirstDelay = 250;
    static constexpr UINT kRepeatDelay = 10;

    // Starts tracking at once.
    FOPGridCellAction(FOPGridTrackHost* pHost, CFOPNewGridShape* pGrid, int nCode, int x, int y, int nColumn,
                      int nId = kShellId);
    virtual ~FOPGridCellAction();
    FOPGridCellAction(const FOPGridCellAction&) = delete;
    FOPGridCellAction& operator=(const FOPGridCellAction&) = delete;

    virtual void StartTracking();
    virtual BOOL EndTracking() { return TRUE; }
    virtual BOOL OnLButtonUp(UINT nFlags, int x, int y);
    virtual BOOL OnRButtonUp(UINT nFlags, int x, int y) { return OnLButtonUp(nFlags, x, y); }
    virtual BOOL OnMouseMove(UINT nFlags, int x, int y);
    virtual BOOL OnTimer(UINT_PTR nId);

    int GetId() const { return m_nId; }
    CFOPNewGridShape* GetGrid() const { return m_pGrid; }
    int GetCode() const { return m_nCode; }

    int m_nId;
    BOOL m_bEnabled = TRUE;
    BOOL m_bAttached = TRUE;
    FOPGridTrackHost* m_pHost;
    CFOPNewGridShape* m_pGrid;
    int m_nCode;
    int m_nStartX;
    int m_nStartY;
    BOOL m_bOverButton = TRUE;
    BOOL m_bFastRepeat = FALSE;
    int m_nColumn;

private:
    void Redraw();
};

// One column of CreateWithColumns.
struct FOPGridColumnDesc {
    int nType;
    CString strTitle;
    int nWidth;
    int nAlignment;
};

class CFOPNewGridShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOPNewGridShape)
public:
    static constexpr int kTypeId = 205;

    CFOPNewGridShape();
    CFOPNewGridShape(const CFOPNewGridShape& other);
    CFOPNewGridShape& operator=(const CFOPNewGridShape& other);
    ~CFOPNewGridShape() override;

    CFODrawShape* Copy() const override;
    // The ports-shape part, the columns, the cells and the settings.
    void Serialize(CArchive& ar) override;
    // The sample grid in the rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // The outline from the points; a changed rectangle lays the grid out again.
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Opens the in-place editor on the cell under the point.
    BOOL StartTextEdit(FOCanvasHooks* pView, int x, int y) override;

    // ---- Operations added by the grid
    virtual void CreateWithColumns(const CRect& rect, const CString& strCaption,
                                   const std::vector<FOPGridColumnDesc>& arColumns, int nRows);
    // The sample grid: columns A to F and 43 rows.
    virtual void RebuildColumns();
    virtual void InitFonts();
    virtual void RemoveAllRows();
    virtual void RemoveAllColumns();
    virtual FOPGridColumn* AddColumnEx(int nType, const CString& strTitle, int nWidth, COLORREF crText,
                                       COLORREF crBack, int nAfter = -1);
    virtual FOPGridColumn* AddColumnWithColor(int nType, const CString& strTitle, int nWidth, COLORREF crText,
                                              int nAfter = -1);
    virtual FOPGridColumn* AddColumn(int nType, const CString& strTitle, int nWidth, int nAfter = -1);
    // After the given column, or appended for -1 or the last index; takes ownership.
    virtual void InsertColumn(FOPGridColumn* pColumn, int nAfter);
    virtual FOPGridRowArray* AddRow();
    virtual void InsertCells(int nPosition);
    virtual FOPGridLayout& GetLayout() { return m_layout; }
    virtual void SetGridRect(const CRect& rect);
    virtual void RecalcLayout();
    virtual void ResetRows() { RemoveAllRows(); }
    virtual void CreateTitleFont();
    virtual void DeleteTitleFont();
    // Toggle 0 sets the flag to the value; otherwise a non-zero value leaves passive mode and 0
    // enters it.
    virtual void SetPassiveMode(int nValue, BOOL bToggle);
    virtual int EnterPassiveMode();
    virtual int LeavePassiveMode();
    virtual COLORREF GetTitleTextColor() const { return m_bActive ? 0xFFFFFF : 0; }

    // Drawing; every operation takes the page's DC.
    virtual void DrawFrame(CDC* pDC);
    virtual void DrawTitleBar(CDC* pDC);
    // Kinds: 0 plain, 3 plain header, 101 column header, 103/104 left/right and 108/109 up/down
    // arrows.
    virtual void DrawButton(CDC* pDC, int nIndex, const CRect& rect, BOOL bUp, int nKind);
    virtual void DrawGrid(CDC* pDC);
    virtual void DrawGridBody(CDC* pDC);
    virtual void DrawCells(CDC* pDC);
    virtual void DrawTextCell(CDC* pDC, const CRect& rect, double dScale, int nTextHeight, FOPGridCell* pCell);
    virtual void DrawIntegerCell(CDC* pDC, const CRect& rect, double dScale, int nTextHeight, FOPGridCell* pCell);
    virtual void DrawNumberCell(CDC* pDC, const CRect& rect, double dScale, int nTextHeight, FOPGridCell* pCell);
    virtual void DrawDateCell(CDC* pDC, const CRect& rect, double dScale, int nTextHeight, FOPGridCell* pCell);
    virtual void DrawRowHeader(CDC*, const CRect&, double, FOPGridRowArray*, int) {}
    virtual void DrawCustomCell(CDC*, const CRect&, double, FOPGridCell*, int, int) {}
    virtual void DrawColumnHeaders(CDC* pDC);
    virtual void DrawVerticalGridLine(CDC* pDC, int x, int nTop, int nBottom);
    // 100 the horizontal bar, 101 the vertical one.
    virtual void DrawScrollBar(CDC* pDC, int nKind);

    // Header rectangle of a column; neighbours share their border pixel.
    CRect CalcColumnRect(int nColumn) const;
    CRect CalcCellRect(int nRow, int nColumn, int nFirstRow, int nTop, int nOffsetX) const;
    CSize GetHeaderExtent() const;
    CSize GetContentSize() const;
    // First and last visible row and the body origin for a cell area.
    void GetVisibleRows(const CRect& rcCells, int& nFirst, int& nLast, int& nTop) const;

    // ---- Hit tests, scrolling, commands and sorting
    // Area, code and column of a point; with bSelect the cell under it is selected and
    // answered.
    virtual FOPGridCell* HitTest(int x, int y, int& nArea, int& nCode, int& nColumn, int& nRow, BOOL bSelect);
    virtual FOPGridCell* CellAtPoint(const CPoint& point);
    void ClearSelection();
    // Sets the cursor for the point; FALSE when it set none for the grid.
    virtual BOOL UpdateGridCursor(const CPoint& point);
    // One command of a hit code, a new layout and a redraw on the view.
    void OnCellCommand(FOCanvasHooks* pView, int nCode, int nColumn);
    // 0 top, 1 bottom, 2 left end, 3 right end; answers bRedraw.
    BOOL OnScroll(FOCanvasHooks* pView, int nKind, BOOL bRedraw);
    virtual void ClampHorzScroll(FOCanvasHooks* pView);
    void ScrollDownClamp(FOCanvasHooks* pView);
    int FitColumnWidth(int nColumn, BOOL bIncludeTitle);
    void SelectSortColumn(int nColumn, int nDirection);
    virtual void SetSortColumn(int nColumn, int nDirection);
    virtual void SortRows();
    // Stores the editor's text into the edited cell by its column's type.
    virtual void EndCellEdit(const CString& strText);
    // Whether row a sorts before row b by the sort column.
    BOOL RowSortsBefore(const FOPGridRowArray* pA, const FOPGridRowArray* pB) const;
    FOPGridButtonStates& GetButtonStates() { return m_buttons; }
    // The rectangle of a button's hit code; empty for codes without one.
    CRect GetButtonRect(int nCode) const;
    FOPGridCell* GetEditedCell() const { return m_pEditedCell; }
    // Redraws the whole grid on the view.
    void InvalidateGrid(FOCanvasHooks* pView);

    FOPGridColumn* GetColumn(int nIndex) const;
    int GetColumnCount() const { return m_columns.GetSize(); }
    FOPGridRowArray* GetRow(int nIndex) const;
    int GetRowCount() const { return m_rows.GetSize(); }
    FOPGridCell* GetCell(int nRow, int nColumn) const;
    CFont* GetTitleFont() const { return m_pTitleFont; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    void SetScrollPosition(const CPoint& pt) { m_ptScroll = pt; }
    BOOL IsLayoutDirty() const { return m_bLayoutDirty; }

    // Members in declaration order.
    int m_nPassiveMode = 0;
    int m_nHeaderHeight = 28;
    int m_nRowHeight = 22;
    BOOL m_bCloseBox = TRUE;
    BOOL m_bTitleBar = TRUE;
    BOOL m_bFillSelectedToBottom = TRUE;
    int m_nTitleHeight = 24;
    BOOL m_bRowHeader = TRUE;
    int m_nRowHeaderWidth = 50;
    COLORREF m_crActiveTitle;
    COLORREF m_crInactiveTitle;
    int m_nGridLineStyle = 0;
    COLORREF m_crGridLine = 0xC0C0C0;

protected:
    void InitMembers();
    void SortRange(int nStart, int nEnd);
    CRect BodyRect(CDC* pDC) const;
    void CopySettingsFrom(const CFOPNewGridShape& other);

    FOPGridItemArray m_columns;
    CFont* m_pTitleFont = nullptr;
    CPoint m_ptScroll{0, 0};
    FOPGridItemArray m_rows;
    FOPGridLayout m_layout;
    FOPGridButtonStates m_buttons;

public:
    BOOL m_bScrolledRight = FALSE;
    BOOL m_bScrolledBottom = FALSE;
    BOOL m_bLayoutDirty = FALSE;
    int m_nSortColumn = -1;
    BOOL m_bFitIncludesTitle = TRUE;
    BOOL m_bActive = TRUE;
    FOPGridCell* m_pEditedCell = nullptr;
    HANDLE m_hTitleIcon = nullptr;
};
