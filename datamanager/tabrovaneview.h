#pragma once
// The record view: a virtual grid over the document's source that asks for the text of each
// cell it draws, header clicks that sort, and the table list and SQL panes of the main frame.
#include "docview.h"
#include "grid.h"

class CLNVDPSource;
class CTabrovaneDoc;

class CTabrovaneView : public CView {
    DECLARE_DYNCREATE(CTabrovaneView)
public:
    static constexpr COLORREF kBandColour = RGB(225, 225, 225);
    static constexpr COLORREF kIndexColour = RGB(225, 0, 225);

    CTabrovaneView();
    ~CTabrovaneView() override;

    CTabrovaneDoc* GetDocument() const;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override;
    void OnDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Pane 1 lists the source's tables ("WenselPrintLog" alone when there), pane 2 shows the SQL.
    void RefreshTableList();
    // Columns from the source's fields and its record count as rows; no cell is filled.
    void RebuildGrid();
    void FitColumns();
    // The width the grid's cells can take.
    int GridContentWidth();
    // The SQL pane's text as the source's query; refused, the pane shows the former text.
    void ApplyCustomSQL();
    // What the grid asks for each cell it draws.
    CString GetCellText(int nRow, int nCol);
    COLORREF GetCellBackground(int nCol, int nRow) const;
    // Sorts by the column's field: ascending, then descending on a second click, and so on.
    void OnHeaderClick(int nCol);

    CGridCtrl& GetGrid() { return m_grid; }
    // Cells asked by the grid so far.
    long long GetCellRequestCount() const { return m_nCellRequests; }

protected:
    void OnConnect();
    void OnPreview();
    void OnCustomSQL();
    void OnFilter();
    void OnSort();
    void OnInsert();
    void OnImport();
    // All records into a file the user names: delimited text, or a workbook.
    void OnExportText();
    void OnExportExcel();
    void Export(bool bWorkbook);
    // Runs the library's dialog on an open source (connecting first when not open), then
    // rebuilds the grid.
    template <typename Fn>
    void RunOnSource(Fn fn);
    // A value the grid asked for cannot be read (its file changed, say): told once for the
    // records shown, after the drawing that asked.
    void TellReadFailure();

    CGridCtrl m_grid;
    CLNVDPSource* m_pSource = nullptr;
    int m_nSortCol = -1;
    BOOL m_bSortAscending = TRUE;
    CString m_strSortOrder;  // the source's order that the header's mark shows
    long long m_nCellRequests = 0;
    unsigned long long m_nToldGeneration = 0;

    DECLARE_MESSAGE_MAP()
};
