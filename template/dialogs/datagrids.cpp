/*
 * Fills virtual grids on demand: the constructors or fill methods install callbacks, and the grid
 * asks these for cell text, colours and drop-down choices. Edits take the opposite way, through
 * the edit callback into the grid's own array or its owner interface. The print-setting grids and
 * the record preview start as a one-column placeholder and get their real columns when they are
 * filled. Owners and data sources are held as plain pointers, so they must stay alive while a grid
 * may still ask for cells.
 */
#include "datagrids.h"

#include "dc.h"
#include "gdiobj.h"
#include "vdpdlgsupport.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"

IMPLEMENT_DYNAMIC(CDataPreviewPane, CWnd)

namespace {

// Rows count from 0 but are shown from 1: row 0 reads "1".
CString DgIndexText(int nRow)
{
    CString s;
    s.Format(u"%d", nRow + 1);
    return s;
}

// Zero rows mean that no cell is asked for; just the header shows as a message.
void DgPlaceholder(CGridCtrl& grid, const char16_t* pszHeader, int nWidth)
{
    grid.SetColumnCount(1);
    grid.SetColumnHeader(0, pszHeader);
    grid.SetColumnWidth(0, nWidth);
    grid.SetColumnFormat(0, kGridLeft);
    grid.SetRowCount(0);
}

int DgClientWidth(const CGridCtrl& grid)
{
    CRect rc;
    grid.GetClientRect(&rc);
    return rc.Width();
}

void DgColumn(CGridCtrl& grid, int nCol, UINT nHeaderID, const char16_t* pszHeader, int nWidth,
              UINT nFormat = kGridLeft)
{
    grid.SetColumnHeader(nCol, VdText(nHeaderID, pszHeader).GetString());
    grid.SetColumnWidth(nCol, nWidth);
    grid.SetColumnFormat(nCol, nFormat);
}

// Index, name and drop-down columns of the print-setting grids; the first two read-only.
void DgThreeColumns(CGridCtrl& grid, UINT nNameID, const char16_t* pszName, UINT nListID, const char16_t* pszList)
{
    // Dropping to zero columns first removes the placeholder, or the columns of an earlier fill,
    // before the three are set up.
    grid.SetColumnCount(0);
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(3);
    grid.SetEditable(TRUE);
    DgColumn(grid, 0, 3683, u"Page Index", 60);
    DgColumn(grid, 1, nNameID, pszName, 220);
    // The fixed columns take 60 + 220 = 280, and a further 28 stay free. A client width of 800
    // gives this column 492.
    DgColumn(grid, 2, nListID, pszList, DgClientWidth(grid) - 308);
    grid.SetColumnReadOnly(0);
    grid.SetColumnReadOnly(1);
}

// The options callback wants a vector, while the owners deliver their names in a CStringArray.
std::vector<CString> DgList(const CStringArray& names)
{
    std::vector<CString> v;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        v.push_back(names[i]);
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Input values

CInputValueGrid::CInputValueGrid() : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crBack(GetSysColor(COLOR_WINDOW))
{
    SetVirtualMode(TRUE);
    SetColumnCount(2);
    SetEditable(TRUE);
    DgColumn(*this, 0, 3532, u"Prompt", 120, kGridRight);
    DgColumn(*this, 1, 3533, u"Value", 350, kGridLeft);
    SetColumnReadOnly(0);
    SetCallbackFunc([this](GV_DISPINFO& info) {
        // The column picks the array. A row beyond its end keeps the text empty, so prompts and
        // values may differ in length.
        const CStringArray& ar = info.nCol == 0 ? m_arPrompts : m_arValues;
        if (info.nRow >= 0 && info.nRow < ar.GetSize())
            info.strText = ar[info.nRow];
        // The prompt column in the window's colours reversed, the values in them.
        info.crFgClr = info.nCol == 0 ? m_crBack : m_crText;
        info.crBkClr = info.nCol == 0 ? RGB(128, 128, 128) : m_crBack;
    });
    SetEditCallbackFunc([this](const GV_DISPINFO& info) {
        // Only the value column accepts edits; FALSE turns the edit down.
        if (info.nCol != 1 || info.nRow < 0)
            return FALSE;
        // The array grows to reach the edited row: with two values stored, an edit in row 4 makes
        // it five long.
        if (info.nRow >= m_arValues.GetSize())
            m_arValues.SetSize(info.nRow + 1);
        m_arValues[info.nRow] = info.strText;
        return TRUE;
    });
}

void CInputValueGrid::FillRows()
{
    // Values are only ever extended here, so entries already typed survive a refill, and surplus
    // ones remain when there are fewer prompts.
    if (m_arValues.GetSize() < m_arPrompts.GetSize())
        m_arValues.SetSize(m_arPrompts.GetSize());
    SetRowCount(static_cast<int>(m_arPrompts.GetSize()));
    Refresh();
}

// ---------------------------------------------------------------------------------------
// Paper setup, paper bins, trays

CPaperSetupGrid::CPaperSetupGrid() { DgPlaceholder(*this, u"", 400); }

void CPaperSetupGrid::FillRows(IPaperSetupGridOwner* pOwner)
{
    // The pointer is stored before the callbacks go in, because they read m_pOwner at each call
    // and not the argument. A later fill with another owner redirects them, and with null they
    // answer nothing.
    m_pOwner = pOwner;
    DgThreeColumns(*this, 3684, u"Page Name", 3697, u"System Paper Name");
    SetCallbackFunc([this](GV_DISPINFO& info) {
        if (!m_pOwner)
            return;
        if (info.nCol == 0)
            info.strText = DgIndexText(info.nRow);
        else if (info.nCol == 1)
            info.strText = m_pOwner->GetGridPageName(info.nRow);
        else
            info.strText = m_pOwner->GetGridPaperKindName(m_pOwner->GetGridPaperKind(info.nRow));
    });
    SetEditCallbackFunc([this](const GV_DISPINFO& info) {
        if (!m_pOwner || info.nCol != 2)
            return FALSE;
        // The cell holds a name but the owner stores a number, so the chosen text is looked up
        // first. FindGridPaperKindByName also decides what an unknown name becomes.
        m_pOwner->SetGridPaperKind(info.nRow, m_pOwner->FindGridPaperKindByName(info.strText));
        return TRUE;
    });
    SetOptionsCallbackFunc([this](int, int nCol, std::vector<CString>& options) {
        if (!m_pOwner || nCol != 2)
            return FALSE;
        // The choices are listed by kind number from 0, with the same names that the cells show.
        for (int k = 0; k < m_pOwner->GetGridPaperKindCount(); ++k)
            options.push_back(m_pOwner->GetGridPaperKindName(k));
        return TRUE;
    });
    SetRowCount(pOwner ? pOwner->GetGridPageCount() : 0);
    // Filling is allowed before the window exists; the repaint then has to be skipped.
    if (GetSafeHwnd())
        Refresh();
}

CPaperBinGrid::CPaperBinGrid() { DgPlaceholder(*this, u"", 400); }

void CPaperBinGrid::FillRows(IPaperBinGridOwner* pOwner)
{
    m_pOwner = pOwner;
    DgThreeColumns(*this, 3697, u"System Paper Name", 3685, u"Printer Tray Name");
    SetCallbackFunc([this](GV_DISPINFO& info) {
        if (!m_pOwner)
            return;
        if (info.nCol == 0)
            info.strText = DgIndexText(info.nRow);
        else if (info.nCol == 1)
            info.strText = m_pOwner->GetGridPaperKindName(info.nRow + 1);
        else
            info.strText = m_pOwner->GetTrayNameForPaper(info.nRow);
    });
    SetEditCallbackFunc([this](const GV_DISPINFO& info) {
        if (!m_pOwner || info.nCol != 2)
            return FALSE;
        m_pOwner->FindTrayName(info.nRow, info.strText);
        return TRUE;
    });
    SetOptionsCallbackFunc([this](int, int nCol, std::vector<CString>& options) {
        if (!m_pOwner || nCol != 2)
            return FALSE;
        CStringArray names;
        m_pOwner->GetGridTrayNames(names);
        options = DgList(names);
        return TRUE;
    });
    // One row fewer than there are kinds: five kinds give four rows. The lower bound keeps an
    // empty list from yielding -1.
    SetRowCount(pOwner ? std::max(pOwner->GetGridPaperKindCount() - 1, 0) : 0);
    if (GetSafeHwnd())
        Refresh();
}

CTraySettingGrid::CTraySettingGrid() { DgPlaceholder(*this, u"", 400); }

void CTraySettingGrid::FillRows(ITraySettingGridOwner* pOwner)
{
    m_pOwner = pOwner;
    DgThreeColumns(*this, 3684, u"Page Name", 3685, u"Printer Tray Name");
    SetCallbackFunc([this](GV_DISPINFO& info) {
        if (!m_pOwner)
            return;
        if (info.nCol == 0)
            info.strText = DgIndexText(info.nRow);
        else if (info.nCol == 1)
            info.strText = m_pOwner->GetGridPageName(info.nRow);
        else
            info.strText = m_pOwner->GetTrayNameById(m_pOwner->GetGridPageTray(info.nRow));
        // Rows 1, 3, 5 and so on are tinted; the others keep the grid's own background.
        if (info.nRow % 2 == 1)
            info.crBkClr = kAlternateRowColor;
    });
    SetEditCallbackFunc([this](const GV_DISPINFO& info) {
        if (!m_pOwner || info.nCol != 2)
            return FALSE;
        m_pOwner->SetGridPageTray(info.nRow, m_pOwner->FindTrayIndexByName(info.strText));
        return TRUE;
    });
    SetOptionsCallbackFunc([this](int, int nCol, std::vector<CString>& options) {
        if (!m_pOwner || nCol != 2)
            return FALSE;
        CStringArray names;
        m_pOwner->GetGridTrayNames(names);
        options = DgList(names);
        return TRUE;
    });
    SetRowCount(pOwner ? pOwner->GetGridPageCount() : 0);
    if (GetSafeHwnd())
        Refresh();
}

// ---------------------------------------------------------------------------------------
// Record preview

CRecordPreviewGrid::CRecordPreviewGrid()
{
    SetVirtualMode(TRUE);
    // The callback is installed once and reads m_pSource at each call, so ShowRecords can change
    // the source without installing it again.
    SetCallbackFunc([this](GV_DISPINFO& info) { GetCell(info); });
    DgPlaceholder(*this, u"Select a Database Source At First", 400);
}

int CRecordPreviewGrid::GetFieldColumnWidth(const CString& strField)
{
    const CZelFieldSize& sizes = CLNVDPSourceMgr::s_zelFieldSize;
    // The field's stored size is turned into a column width by CaluSize, with 300 and 60 as its
    // other arguments.
    return sizes.CaluSize(sizes.GetSize(strField), 300, 60);
}

UINT CRecordPreviewGrid::GetFieldFormat(int nType)
{
    // The type code only chooses the alignment: 0, 4 and 6 left, 1, 2, 3 and 5 right, and an
    // unlisted code centred.
    switch (nType) {
    case 0:
    case 4:
    case 6: return kGridLeft;
    case 1:
    case 2:
    case 3:
    case 5: return kGridRight;
    default: return kGridCenter;
    }
}

void CRecordPreviewGrid::ShowRecords(CLNVDPSource* pSource)
{
    m_pSource = pSource;
    SetColumnCount(0);
    const int nFields = pSource ? pSource->GetFieldCount() : 0;
    // A null source counts as zero fields and ends in the same placeholder.
    if (nFields <= 0) {
        DgPlaceholder(*this, u"NO data can be find.", 400);
        if (GetSafeHwnd())
            Refresh();
        return;
    }
    SetColumnCount(nFields + 1);
    SetColumnHeader(0, u"Index");
    SetColumnWidth(0, 40);
    SetColumnFormat(0, kGridCenter);
    int nUsed = 0;
    // Stops one short of the last field, which is sized separately. Field f sits in column f + 1
    // because column 0 holds the index.
    for (int f = 0; f + 1 < nFields; ++f) {
        const CString strName = pSource->GetFieldName(f);
        const int nWidth = GetFieldColumnWidth(strName);
        SetColumnHeader(f + 1, strName.GetString());
        SetColumnWidth(f + 1, nWidth);
        SetColumnFormat(f + 1, GetFieldFormat(pSource->GetFieldType(f)));
        nUsed += nWidth;
    }
    // The last field takes what is left of the client width.
    int nLast = DgClientWidth(*this) - nUsed;
    // With 330 left the column gets 320; with 80 left it gets 90. The next line then widens it to
    // the width of the column before, if that is larger.
    nLast = nLast >= 100 ? nLast - 10 : 90;
    nLast = std::max(nLast, GetColumnWidth(nFields - 1));
    SetColumnHeader(nFields, pSource->GetFieldName(nFields - 1).GetString());
    SetColumnWidth(nFields, nLast);
    SetColumnFormat(nFields, kGridLeft);
    // A closed source still shows its field headers, but no rows. An open one with 1000 records
    // shows 25.
    SetRowCount(std::min(pSource->IsOpen() ? pSource->GetRecordCount() : 0, kMaxRows));
    if (GetSafeHwnd())
        Refresh();
}

void CRecordPreviewGrid::GetCell(GV_DISPINFO& info) const
{
    // Colours are set ahead of the checks below, so a cell without data is still tinted. The index
    // column keeps its own colour on odd rows too.
    if (info.nCol == 0)
        info.crBkClr = kIndexColor;
    else if (info.nRow % 2 == 1)
        info.crBkClr = kAlternateRowColor;
    if (!m_pSource || !m_pSource->IsOpen() || info.nRow >= GetRowCount() || m_pSource->GetFieldCount() <= 0)
        return;
    if (info.nCol == 0)
        info.strText = DgIndexText(info.nRow);
    else
        info.strText = m_pSource->GetItemRecord(info.nRow, info.nCol - 1);
}

// ---------------------------------------------------------------------------------------
// Preview pane

CDataPreviewPane::CDataPreviewPane() = default;

CDataPreviewPane::~CDataPreviewPane() = default;

int CDataPreviewPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the creation of the pane fail, both here and when the grid cannot be
    // created.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    if (!m_grid.Create(rc, this, kGridID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL))
        return -1;
    return 0;
}

void CDataPreviewPane::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Leaves a one-pixel edge in the pane's back colour: a client area of 300 by 200 gives a grid
    // of 298 by 198. The bounds at 0 cover a pane shrunk below two pixels, and the handle check a
    // size message that comes before the grid exists.
    if (m_grid.GetSafeHwnd())
        m_grid.MoveWindow(1, 1, std::max(cx - 2, 0), std::max(cy - 2, 0));
}

BOOL CDataPreviewPane::OnEraseBkgnd(CDC* pDC)
{
    if (!pDC)
        return CWnd::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBackColor);
    // TRUE reports the background as erased, so Windows does not erase it again.
    return TRUE;
}
