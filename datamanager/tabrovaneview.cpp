/*
 * Keeps no cell text of its own: the grid asks back for a cell while drawing, and the answer is
 * read from the document's source at that moment. A change of source, query, filter or order
 * therefore ends in the same two steps, RefreshTableList for the main frame's panes and
 * RebuildGrid for columns and row count. The source belongs to the document and is reached through
 * a pointer set in OnInitialUpdate; until then the handlers that need it return early. Grid column
 * 0 is a running index, so grid column n stands for field n - 1 throughout.
 */
#include "tabrovaneview.h"

#include "commctrl.h"
#include "controls.h"
#include "dmresource.h"
#include "controls/rqwfiledialog.h"
#include "dockpane.h"
#include "mainfrm.h"
#include "statusbar.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "winapp.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

IMPLEMENT_DYNCREATE(CTabrovaneView, CView)

namespace {

constexpr UINT ID_GRID = 1;
constexpr int kIndexWidth = 40;
constexpr int kMinColumnWidth = 100;
constexpr int kEmptyColumnWidth = 400;

// Alignment follows the field's type number: type 4 goes left, type 5 right, and a number outside
// 0 to 6 is centred.
UINT FormatOfFieldType(int nType)
{
    switch (nType) {
    case 0:
    case 4:
    case 6:
        return DT_LEFT | DT_VCENTER;
    case 1:
    case 2:
    case 3:
    case 5:
        return DT_RIGHT | DT_VCENTER;
    default:
        return DT_CENTER | DT_VCENTER;
    }
}

// Null when there is no main window or it is of another class, so callers test the result before
// touching a pane.
CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CString FileNameOf(const CString& strPath)
{
    // Starting at -1 makes a path without a separator come back whole, since Mid then begins at 0.
    // Both kinds of slash count and the last one wins: "C:\data/list.txt" gives "list.txt", and a
    // path that ends in a slash gives an empty name.
    int nCut = -1;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        if (strPath[i] == u'/' || strPath[i] == u'\\')
            nCut = i;
    }
    return strPath.Mid(nCut + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTabrovaneView, CView)
    ON_COMMAND(dm::ID_DB_CONNECT, &CTabrovaneView::OnConnect)
    ON_COMMAND(dm::ID_DB_PREVIEW, &CTabrovaneView::OnPreview)
    ON_COMMAND(dm::ID_DB_CUSTOM_SQL, &CTabrovaneView::OnCustomSQL)
    ON_COMMAND(dm::ID_DB_FILTER, &CTabrovaneView::OnFilter)
    ON_COMMAND(dm::ID_DB_SORT, &CTabrovaneView::OnSort)
    ON_COMMAND(dm::ID_DB_INSERT, &CTabrovaneView::OnInsert)
    ON_COMMAND(dm::ID_DB_IMPORT, &CTabrovaneView::OnImport)
    ON_COMMAND(dm::ID_EXPORT_TEXT, &CTabrovaneView::OnExportText)
    ON_COMMAND(dm::ID_EXPORT_EXCEL, &CTabrovaneView::OnExportExcel)
END_MESSAGE_MAP()

CTabrovaneView::CTabrovaneView() = default;

CTabrovaneView::~CTabrovaneView() = default;

CTabrovaneDoc* CTabrovaneView::GetDocument() const
{
    return dynamic_cast<CTabrovaneDoc*>(CView::GetDocument());
}

int CTabrovaneView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_grid.Create(CRect(0, 0, 400, 300), this, ID_GRID))
        return -1;
    // In virtual mode the grid fetches text and background through the callback below. The
    // callback captures this, which holds because the grid is a member of the view.
    m_grid.SetVirtualMode(TRUE);
    m_grid.SetCallbackFunc([this](GV_DISPINFO& info) {
        info.strText = GetCellText(info.nRow, info.nCol);
        info.crBkClr = GetCellBackground(info.nCol, info.nRow);
    });
    // A single wide column carries the hint until a source is known; RebuildGrid leaves it
    // standing as long as m_pSource is null.
    m_grid.SetColumnCount(1);
    m_grid.SetColumnHeader(0, u"Select a Database Source At First");
    m_grid.SetColumnWidth(0, kEmptyColumnWidth);
    m_grid.SetColumnFormat(0, DT_LEFT | DT_VCENTER);
    return 0;
}

void CTabrovaneView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the grid, hence the test of its window.
    if (m_grid.GetSafeHwnd()) {
        m_grid.MoveWindow(0, 0, cx, cy);
        FitColumns();
    }
}

void CTabrovaneView::OnDestroy()
{
    // The panes follow the active record window; after the last one they show nothing.
    bool bOther = false;
    if (CWinApp* pApp = AfxGetApp())
        for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
            for (POSITION pos = pTemplate->GetFirstDocPosition(); pos && !bOther;) {
                CDocument* pDoc = pTemplate->GetNextDoc(pos);
                for (POSITION v = pDoc->GetFirstViewPosition(); v && !bOther;) {
                    CView* pView = pDoc->GetNextView(v);
                    // This view is still in its document's list at this point, so it must be left
                    // out of the search or the panes would never be cleared.
                    bOther = pView != this && dynamic_cast<CTabrovaneView*>(pView);
                }
            }
    if (!bOther)
        if (CMainFrame* pFrame = MainFrame())
            pFrame->ClearPanes();
    CView::OnDestroy();
}

void CTabrovaneView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CTabrovaneDoc* pDoc = GetDocument()) {
        // The pointer refers to a member of the document and owns nothing; it is valid only while
        // the document lives.
        m_pSource = &pDoc->GetSource();
        m_pSource->SetCenterWnd(this);
    }
    RefreshTableList();
    RebuildGrid();
    m_grid.Refresh();
}

BOOL CTabrovaneView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The pointer is read only once the control's id matches, because another sender's lParam may
    // point to a different structure.
    const auto* pNm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (wParam == ID_GRID && pNm && pNm->hdr.code == GVN_COLUMNCLICK) {
        OnHeaderClick(pNm->iColumn);
        return TRUE;
    }
    return CView::OnNotify(wParam, lParam, pResult);
}

void CTabrovaneView::RefreshTableList()
{
    CMainFrame* pFrame = MainFrame();
    CListCtrl* pList = pFrame ? pFrame->GetTableList() : nullptr;
    // Emptied before the source is tested, so a view without a source does not leave another
    // view's tables in the pane.
    if (pList)
        pList->DeleteAllItems();
    if (!m_pSource)
        return;
    const std::vector<CLNVDPTableInfo>& tables = m_pSource->GetTables();
    // Pointers into the source's own table list, usable only while that list stays unchanged,
    // which is the case within this method.
    std::vector<const CLNVDPTableInfo*> listed;
    for (const CLNVDPTableInfo& t : tables) {
        if (t.strName == u"WenselPrintLog")
            listed = {&t};
    }
    if (listed.empty()) {
        for (const CLNVDPTableInfo& t : tables) {
            listed.push_back(&t);
            // For source kind 13 only the first table is listed.
            if (m_pSource->GetDataBase().nSourceKind == 13)
                break;
        }
    }
    if (pList) {
        const CString strCurrent = m_pSource->GetTableName();
        for (const CLNVDPTableInfo* t : listed) {
            const int n = pList->InsertItem(pList->GetItemCount(), t->strName, t->bView ? 1 : 0);
            pList->SetItemText(n, 1, t->bView ? u"View" : u"Table");
            if (t->strName == strCurrent)
                pList->SetItemState(n, TRUE);
        }
    }
    if (pFrame) {
        if (CDockablePane* pPane = pFrame->GetTablePane()) {
            CString strTitle;
            strTitle.Format(u"[%s]Table List", FileNameOf(m_pSource->GetDataBase().strDbPath));
            pPane->SetWindowText(strTitle);
        }
        if (CEdit* pEdit = pFrame->GetSqlEdit())
            pEdit->SetWindowText(m_pSource->GetSQL(-1, -1));
    }
    if (m_pSource->IsOpen()) {
        // The application remembers the open source last shown here. OnImport relies on it: the
        // next new document opens this description when the pending flag is set.
        if (CTabrovaneApp* pApp = GetTabrovaneApp())
            pApp->m_pendingSource = m_pSource->GetDataBase();
    }
}

void CTabrovaneView::RebuildGrid()
{
    if (!m_pSource)
        return;
    // Rows go first, so the old row count never stands beside the new columns. With no fields it
    // stays at 0 and only the header with its message remains.
    m_grid.SetRowCount(0);
    m_grid.SetColumnCount(0);
    const std::vector<CLNVDPFieldInfo>& fields = m_pSource->GetFields();
    if (fields.empty()) {
        m_grid.SetColumnCount(1);
        m_grid.SetColumnHeader(0, u"NO data can be find.");
        m_grid.SetColumnWidth(0, kEmptyColumnWidth);
        m_grid.SetColumnFormat(0, DT_LEFT | DT_VCENTER);
        m_grid.Refresh();
        return;
    }
    m_grid.SetColumnCount(static_cast<int>(fields.size()) + 1);
    m_grid.SetColumnHeader(0, u"Index");
    m_grid.SetColumnWidth(0, kIndexWidth);
    m_grid.SetColumnFormat(0, DT_CENTER | DT_VCENTER);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int nCol = static_cast<int>(i) + 1;
        m_grid.SetColumnHeader(nCol, fields[i].strName);
        m_grid.SetColumnFormat(nCol, FormatOfFieldType(fields[i].nType));
    }
    // The row count must be set before FitColumns, because GridContentWidth uses it to decide
    // whether a vertical scroll bar takes up width.
    m_grid.SetRowCount(m_pSource->GetRecordCount());
    // Records ordered otherwise than by the last header click (the Sort dialog, a query,
    // another file) lose the header's mark.
    if (m_nSortCol >= 0 && m_pSource->GetSQLOrder() != m_strSortOrder)
        m_nSortCol = -1;
    m_grid.SetSortColumn(m_nSortCol, m_bSortAscending);
    FitColumns();
    m_grid.Refresh();
    if (CMainFrame* pFrame = MainFrame())
        if (CEdit* pEdit = pFrame->GetSqlEdit())
            pEdit->SetWindowText(m_pSource->GetSQL(-1, -1));
}

int CTabrovaneView::GridContentWidth()
{
    CRect rc;
    GetClientRect(&rc);
    QTableView* v = m_grid.GetView();
    if (!v)
        return rc.Width();
    // The grid's frame, its row header and, when the rows do not fit, its vertical scroll bar
    // take their part of the view's width; columns that fill the rest need no horizontal bar.
    const int nFrame = 2 * v->frameWidth();
    int cx = rc.Width() - nFrame;
    if (!v->verticalHeader()->isHidden())
        cx -= v->verticalHeader()->sizeHint().width();
    const int nHeader = v->horizontalHeader()->isHidden() ? 0 : v->horizontalHeader()->sizeHint().height();
    // Reckoned from the default row height rather than read from the scroll bar's present state.
    // With rows of 20 pixels, 30 records need 600, so a view with 500 left for rows gives up the
    // bar's width.
    const int nRowsHeight = v->verticalHeader()->defaultSectionSize() * m_grid.GetRowCount();
    if (v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && nRowsHeight > rc.Height() - nFrame - nHeader)
        cx -= v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v->verticalScrollBar());
    return cx;
}

void CTabrovaneView::FitColumns()
{
    const int n = m_grid.GetColumnCount();
    if (n > 1) {
        const int nAvail = GridContentWidth() - kIndexWidth;
        // The columns beside the index share the width equally, but none falls below the minimum.
        // With 4 columns and 800 pixels, 760 remain after the index and w is 253; at 300 pixels
        // the share would be 86, so w becomes 100 and the grid is wider than the view.
        const int w = std::max(nAvail / (n - 1), kMinColumnWidth);
        for (int c = 1; c < n - 1; ++c)
            m_grid.SetColumnWidth(c, w);
        int nFixed = 0;
        for (int c = 0; c < m_grid.GetFixedColumnCount(); ++c)
            nFixed += m_grid.GetColumnWidth(c);
        // The last column takes what the division left over: 760 - 2 * 253 = 254 in a grid without
        // fixed columns. It has the same lower bound as the others.
        const int nLast = nAvail - (n - 2) * w - nFixed;
        m_grid.SetColumnWidth(n - 1, nLast < kMinColumnWidth ? kMinColumnWidth : nLast);
    }
    if (m_pSource) {
        CString strText;
        strText.Format(u"Table Name \"%s\"", m_pSource->GetTableName());
        SetWindowText(strText);
    }
}

void CTabrovaneView::ApplyCustomSQL()
{
    CMainFrame* pFrame = MainFrame();
    CEdit* pEdit = pFrame ? pFrame->GetSqlEdit() : nullptr;
    if (!m_pSource || !pEdit)
        return;
    // An accepted query may bring other fields and another table name, so both the panes and the
    // grid are built anew.
    if (m_pSource->ChangeCustSQL(pEdit->GetWindowText())) {
        RefreshTableList();
        RebuildGrid();
    } else {
        // Why, before the typed text gives way to the former one.
        AfxMessageBox(m_pSource->GetLastError(), MB_OK | MB_ICONERROR);
        pEdit->SetWindowText(m_pSource->GetSQL(-1, -1));
    }
}

CString CTabrovaneView::GetCellText(int nRow, int nCol)
{
    ++m_nCellRequests;
    // The grid may ask for a row the source no longer has; it gets an empty text instead of a read
    // beyond the records.
    if (!m_pSource || nRow < 0 || nRow >= m_pSource->GetRecordCount())
        return CString();
    if (nCol == 0) {
        CString strIndex;
        strIndex.Format(u"%d", nRow + 1);
        return strIndex;
    }
    // Row numbers start at 0 while the index shows them from 1; column 3 reads field 2. A failed
    // read returns whatever strText holds and is reported separately, so drawing goes on.
    CString strText;
    if (!m_pSource->ReadItemRecord(nRow, nCol - 1, strText))
        TellReadFailure();
    return strText;
}

void CTabrovaneView::TellReadFailure()
{
    const unsigned long long nGeneration = m_pSource->GetRecordsGeneration();
    // One failed read is usually followed by many more in the same drawing. The generation number
    // lets through only the first for the present set of records; a new set may report again.
    if (nGeneration == m_nToldGeneration || !GetWidget())
        return;
    m_nToldGeneration = nGeneration;
    // A message box opened while the grid draws would start a nested message loop inside the
    // painting, so it waits for the event loop. The error text is copied now because later reads
    // may replace it, and the timer is dropped if the view's widget is destroyed first.
    QTimer::singleShot(0, GetWidget(), [strText = m_pSource->GetLastError()] { AfxMessageBox(strText, MB_OK | MB_ICONERROR); });
}

COLORREF CTabrovaneView::GetCellBackground(int nCol, int nRow) const
{
    // The index colour goes before the banding. Rows count from 0, so the second, fourth and so on
    // are banded.
    if (nCol == 0)
        return kIndexColour;
    return nRow % 2 == 1 ? kBandColour : CLR_DEFAULT;
}

void CTabrovaneView::OnHeaderClick(int nCol)
{
    // The index column has no field to sort by, and without records there is nothing to order.
    if (!m_pSource || m_pSource->GetRecordCount() == 0 || nCol <= 0 || nCol > m_pSource->GetFieldCount()) {
        // The grid moved its mark by itself: put the former one back.
        m_grid.SetSortColumn(m_nSortCol, m_bSortAscending);
        return;
    }
    // Only a repeated click on the column already ascending turns the order round: column 3 gives
    // ascending, descending, ascending, and moving to column 5 starts ascending again.
    const BOOL bAscending = !(nCol == m_nSortCol && m_bSortAscending);
    m_pSource->ChangeSQLOrder(m_pSource->GetFieldName(nCol - 1), !bAscending);
    // Stored before RebuildGrid, which compares it with the source's order and would otherwise
    // take this sort for a foreign one and drop the mark.
    m_strSortOrder = m_pSource->GetSQLOrder();
    RefreshTableList();
    RebuildGrid();
    m_nSortCol = nCol;
    m_bSortAscending = bAscending;
    m_grid.SetSortColumn(nCol, bAscending);
}

template <typename Fn>
void CTabrovaneView::RunOnSource(Fn fn)
{
    if (!m_pSource)
        return;
    // On a closed source the command ends with connecting: fn is not run, and the user has to
    // choose the command again.
    if (!m_pSource->IsOpen()) {
        OnConnect();
        return;
    }
    fn(*m_pSource);
    // Done whatever fn led to, since its result is not passed back; the view simply shows the
    // source as it now is.
    RefreshTableList();
    RebuildGrid();
}

void CTabrovaneView::OnConnect()
{
    if (!m_pSource)
        return;
    // When ChangeDatabase returns false the rest is skipped without a message. After a change, a
    // failure to connect or to read the records is told with the source's own error.
    if (m_pSource->ChangeDatabase(this) && !(m_pSource->Connect(true) && m_pSource->GetAllData(0, -1)))
        AfxMessageBox(m_pSource->GetLastError(), MB_OK | MB_ICONERROR);
    // The mark is a column number and means nothing among another source's fields.
    m_nSortCol = -1;
    RefreshTableList();
    RebuildGrid();
}

void CTabrovaneView::OnPreview()
{
    RunOnSource([](CLNVDPSource& s) { s.ShowDataConsole(); });
}

void CTabrovaneView::OnCustomSQL()
{
    RunOnSource([](CLNVDPSource& s) { s.ChangeSQLTable(); });
}

void CTabrovaneView::OnFilter()
{
    RunOnSource([](CLNVDPSource& s) { s.ChangeSQLWhere(); });
}

void CTabrovaneView::OnSort()
{
    RunOnSource([](CLNVDPSource& s) { s.ChangeSQLOrder(); });
}

void CTabrovaneView::OnInsert()
{
    if (!m_pSource)
        return;
    bool bTable = false;
    for (const CLNVDPTableInfo& t : m_pSource->GetTables())
        bTable = bTable || (!t.bView && t.strName == m_pSource->GetTableName());
    if (!bTable) {
        AfxMessageBox(u"You can only insert data to table.");
        return;
    }
    m_pSource->GetAllData(0, -1);
    RefreshTableList();
    RebuildGrid();
}

void CTabrovaneView::OnImport()
{
    CTabrovaneApp* pApp = GetTabrovaneApp();
    if (!pApp)
        return;
    // With the flag at 1 the new document takes the pending source instead of asking for one; it
    // sets the flag back to 0 itself. The table name is cleared so that no earlier choice is
    // carried over.
    pApp->m_bUsePending = 1;
    pApp->m_strPendingTable = CString();
    pApp->OnFileNew();
}

void CTabrovaneView::Export(bool bWorkbook)
{
    if (!m_pSource)
        return;
    // The library writes workbooks as .xlsx: a name typed without extension gets it.
    CRQWVC6FileDialog dlg(FALSE, bWorkbook ? u"xlsx" : u"txt", bWorkbook ? u"*.xlsx" : u"*.txt",
                          OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          bWorkbook ? u"Microsoft Excel File(*.xls;*.xlsb;*.xlsm;*.xlsx)|*.xls;*.xlsb;*.xlsm;*.xlsx|"
                                      u"All Files (*.*)|*.*||"
                                    : u"Text Files (*.txt)|*.txt||",
                          this);
    // Leaving the dialog without OK writes nothing.
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    const bool bDone = bWorkbook ? m_pSource->ExportData2Excel(strPath) : m_pSource->ExportData2Text(strPath);
    if (!bDone) {
        AfxMessageBox(m_pSource->GetLastError(), MB_ICONWARNING);
        return;
    }
    // The end of an export is told in the status bar.
    CString strDone;
    // The number told is the source's record count, not one returned by the export.
    const int nRecords = m_pSource->GetRecordCount();
    strDone.Format(nRecords == 1 ? u"%d record exported to %s." : u"%d records exported to %s.", nRecords,
                   strPath.GetString());
    if (CMainFrame* pFrame = MainFrame())
        if (CStatusBar* pBar = pFrame->GetStatusBar())
            pBar->SetMessageText(strDone);
}

void CTabrovaneView::OnExportText()
{
    Export(false);
}

void CTabrovaneView::OnExportExcel()
{
    Export(true);
}
