#pragma once
// A grid over QTableView: column headers, widths and DT_ alignment, fixed columns, cell colours,
// drop-down cells, header clicks with a sort mark. In virtual mode the grid keeps no cells: it
// asks the callback for the text and style of each cell it draws, and hands edits back.
#include "wnd.h"

#include <functional>
#include <map>
#include <vector>

class QTableView;

// Notifications to the parent (WM_NOTIFY with NM_GRIDVIEW)
constexpr UINT GVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT GVN_ENDLABELEDIT = static_cast<UINT>(-106);
// Sent to a dialog's controls before OK reads them: an open editor commits its value.
constexpr UINT WM_COMMITEDITS = 0x0366;

struct NM_GRIDVIEW {
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

// One cell as virtual mode asks for it (and as an edit comes back).
struct GV_DISPINFO {
    int nRow = 0;
    int nCol = 0;
    CString strText;
    COLORREF crFgClr = CLR_DEFAULT;
    COLORREF crBkClr = CLR_DEFAULT;
};

class CGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CGridCtrl)
public:
    CGridCtrl();
    ~CGridCtrl() override;
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);

    void SetRowCount(int nRows);
    int GetRowCount() const { return m_nRows; }
    void SetColumnCount(int nCols);
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    // The first columns stay in place while the others scroll sideways; they look like headers
    // and are not edited.
    void SetFixedColumnCount(int nFixedCols);
    int GetFixedColumnCount() const { return m_nFixedCols; }
    void SetColumnHeader(int nCol, LPCTSTR lpszText);
    BOOL SetColumnWidth(int nCol, int nWidth);
    int GetColumnWidth(int nCol) const;
    // DT_LEFT, DT_CENTER or DT_RIGHT, with DT_VCENTER / DT_BOTTOM.
    void SetColumnFormat(int nCol, UINT nFormat);
    int GetRowHeight() const;
    void SetRowHeight(int nHeight);
    void SetEditable(BOOL bEditable = TRUE);

    // Cells of the normal mode
    BOOL SetItemText(int nRow, int nCol, LPCTSTR lpszText);
    CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr);
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr);
    // A drop-down cell offers these texts; the choice is committed when editing ends.
    void SetCellOptions(int nRow, int nCol, std::vector<CString> options);
    // Drop-down texts asked for each time a cell's editor opens (TRUE: the cell is a drop-down);
    // the options set per cell come second.
    void SetOptionsCallbackFunc(std::function<BOOL(int nRow, int nCol, std::vector<CString>& options)> fn)
    {
        m_fnOptions = std::move(fn);
    }
    // TRUE when the cell is a drop-down, with its texts.
    BOOL GetCellOptions(int nRow, int nCol, std::vector<CString>& options) const;
    // A read-only column shows its texts but opens no editor.
    void SetColumnReadOnly(int nCol, BOOL bReadOnly = TRUE);
    BOOL IsCellEditable(int nRow, int nCol) const;

    // Virtual mode: fn fills the text and colours of the asked cell; edits come to fnEdit
    // (FALSE refuses them).
    void SetVirtualMode(BOOL bVirtual);
    BOOL GetVirtualMode() const { return m_bVirtual; }
    void SetCallbackFunc(std::function<void(GV_DISPINFO& info)> fn) { m_fnAsk = std::move(fn); }
    void SetEditCallbackFunc(std::function<BOOL(const GV_DISPINFO& info)> fn) { m_fnEdit = std::move(fn); }

    // Sort mark: a header click flips it (same column) or moves it (ascending), then the parent
    // hears GVN_COLUMNCLICK; the grid does not reorder anything itself.
    void SetSortColumn(int nCol, BOOL bAscending);
    int GetSortColumn() const { return m_nSortCol; }
    BOOL GetSortAscending() const { return m_bSortAscending; }

    // Editing: starts the cell's editor, commits the open one.
    BOOL EditCell(int nRow, int nCol);
    void EndEditing();
    void EnsureVisible(int nRow, int nCol);
    int GetTopRow() const;
    // Rows that fit in the view.
    int GetVisibleRowCount() const;
    QTableView* GetView() const;
    // The view of the fixed columns laid over the grid's left side (null without fixed columns).
    QTableView* GetFixedView() const;
    void Refresh();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    friend class GridModel;
    friend class GridDelegate;
    struct Column {
        CString strHeader;
        UINT nFormat = DT_LEFT | DT_VCENTER;
        BOOL bReadOnly = FALSE;
        int nWidth = -1;  // asked for before the window existed; -1: the view's default
    };
    struct Cell {
        CString strText;
        COLORREF crFg = CLR_DEFAULT;
        COLORREF crBk = CLR_DEFAULT;
    };
    void Ask(GV_DISPINFO& info) const;
    BOOL Commit(int nRow, int nCol, const CString& strText);
    void Notify(UINT nCode, int nRow, int nCol);
    void OnHeaderClicked(int nCol);
    void Reset();

    int m_nRows = 0;
    std::vector<Column> m_cols;
    int m_nFixedCols = 0;
    BOOL m_bVirtual = FALSE;
    BOOL m_bEditable = FALSE;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::map<std::pair<int, int>, std::vector<CString>> m_options;
    std::function<void(GV_DISPINFO&)> m_fnAsk;
    std::function<BOOL(const GV_DISPINFO&)> m_fnEdit;
    std::function<BOOL(int, int, std::vector<CString>&)> m_fnOptions;
    int m_nSortCol = -1;
    BOOL m_bSortAscending = TRUE;
    class GridModel* m_pModel = nullptr;
};
