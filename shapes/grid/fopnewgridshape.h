#pragma once
// The window-like grid shape: a title bar, column and row header buttons, typed columns and rows
// of cells, and its own scroll bars. This holds the records, the value rules, construction,
// copying and the stored form.
#include "cstring.h"
#include "datetime.h"
#include "geometry.h"
#include "shape/fodrawportsshape.h"

#include <vector>

class CArchive;
class CFont;
class FOPGridColumn;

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

    // Alignment, colour, item data and has-value flag, then the value through the setter of the
    // source's column type; the column stays.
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

// The 28 rectangles of the grid.
struct FOPGridLayout {
    CRect rects[28];
};

// Up (1) or pressed (0): left arrow, right arrow, page right, page left, up arrow, down arrow,
// page up, page down, close box.
struct FOPGridButtonStates {
    BOOL states[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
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
