/*
 * Two dialogs that match a template with the data table it is to use. For the field match, the
 * table fields and template fields are filled in first, BuildFieldPairs lines them up in one
 * column, and then the dialog is shown, because the grid takes its row count from that column
 * while the window is set up. The grid runs in virtual mode: GetCell answers for each cell from
 * the dialog's arrays. The table choice takes a name and candidates in, and leaves the picked name
 * in the same member that brought the old one.
 */
#include "exchangefielddlg.h"

#include "vdpdlgsupport.h"

IMPLEMENT_DYNAMIC(CExchangeFieldDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CSelectTableDlg, CCenteredDialog)

namespace {

// Both constructors call this, so the two templates are registered before either dialog can be
// shown. The static initialiser runs the lambda once per process, however many dialogs are built.
void ExchangeRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE ex;
        ex.strCaption = u"Exchange Field";
        ex.rect = CRect(0, 0, 320, 220);
        ex.dwStyle |= DS_MODALFRAME;
        ex.items = {
            {u"STATIC", 0xFFFF, u"Required field", 0, CRect(20, 7, 110, 17), 0},
            {u"STATIC", 0xFFFF, u"Unnecessarily field", 0, CRect(135, 7, 240, 17), 0},
            {u"STATIC", CExchangeFieldDlg::kFrameID, u"", 0, CRect(7, 22, 313, 190), 0},
            {u"BUTTON", IDOK, u"OK", 0, CRect(263, 198, 313, 212), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(CExchangeFieldDlg::IDD, std::move(ex));

        AFX_DIALOG_TEMPLATE sel;
        sel.strCaption = u"Select Table";
        sel.rect = CRect(0, 0, 240, 200);
        sel.dwStyle |= DS_MODALFRAME;
        sel.items = {
            {u"STATIC", 0xFFFF,
             u"The template table name is not in the database!\n\t1: Please select a new table name\n\t"
             u"2: Chick\"Cancel\",Exit the data exchange",
             0, CRect(7, 7, 233, 37), 0},
            {u"STATIC", 0xFFFF, u"Template Name:", 0, CRect(7, 44, 70, 52), 0},
            {u"EDIT", CSelectTableDlg::kNameID, u"", 0, CRect(72, 42, 233, 53), tab | ES_READONLY | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"New Table Name:", 0, CRect(7, 60, 100, 68), 0},
            {u"LISTBOX", CSelectTableDlg::kListID, u"", 0, CRect(7, 70, 233, 172), tab | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(129, 178, 179, 192), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(183, 178, 233, 192), tab},
        };
        AfxRegisterDialogTemplate(CSelectTableDlg::IDD, std::move(sel));
        return true;
    }();
    (void)bDone;
}

bool ExContains(const CStringArray& ar, const CString& s)
{
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        if (ar[i] == s)
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Exchange field

CExchangeFieldDlg::CExchangeFieldDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { ExchangeRegisterTemplates(); }

void CExchangeFieldDlg::BuildFieldPairs()
{
    // Starts from empty, so a second call replaces the pairs. With table fields A, B, C and
    // template fields B, D the column becomes "", B, "", D: rows 0 to 2 stay aligned with the
    // table and row 3 is the field the table lacks.
    m_arTemplateColumn.RemoveAll();
    for (INT_PTR i = 0; i < m_arTableFields.GetSize(); ++i)
        m_arTemplateColumn.Add(m_lstTemplateFields.Find(m_arTableFields[i]) ? m_arTableFields[i] : CString());
    for (POSITION pos = m_lstTemplateFields.GetHeadPosition(); pos;) {
        const CString& s = m_lstTemplateFields.GetNext(pos);
        if (!ExContains(m_arTableFields, s))
            m_arTemplateColumn.Add(s);
    }
}

BOOL CExchangeFieldDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    CRect rc;
    // The hidden static only marks the place of the grid. Its rectangle comes in screen
    // coordinates and must be converted before the grid is created as a child of this dialog.
    if (CWnd* pFrame = GetDlgItem(kFrameID)) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_grid.Create(rc, this, kGridID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL);
    CExchangeFieldGrid::FillRows(m_grid, *this);
    return TRUE;
}

void CExchangeFieldDlg::OnOK()
{
    // Closes a cell editor that is still open before the dialog, its owner, goes away.
    m_grid.EndEditing();
    EndDialog(IDOK);
}

void CExchangeFieldGrid::GetCell(const CExchangeFieldDlg& dlg, GV_DISPINFO& info)
{
    const int nRow = info.nRow;
    const INT_PTR nTable = dlg.m_arTableFields.GetSize();
    // Grid columns count from 0 and the ids from 100, so column 2 is looked up as 102, the
    // exchange field. The two arrays can differ in length, hence the row check before each is
    // read.
    switch (info.nCol + kIndexColumnID) {
    case kIndexColumnID: info.strText.Format(u"%d", nRow + 1); break;
    case kTemplateColumnID:
        info.strText = nRow < dlg.m_arTemplateColumn.GetSize() ? dlg.m_arTemplateColumn[nRow] : CString();
        break;
    case kExchangeColumnID: info.strText = nRow < nTable ? dlg.m_arTableFields[nRow] : CString(); break;
    default: break;
    }
    if (info.nCol == 0)
        return;
    // The first match wins. With three table fields and the column "", B, "", D, rows 0 and 2 get
    // the missing colour, row 1 the alternate one and row 3 the extra one. The index column
    // returned earlier and keeps its own colour.
    if (nRow >= nTable)
        info.crBkClr = kExtraRowColor;
    else if (nRow < dlg.m_arTemplateColumn.GetSize() && dlg.m_arTemplateColumn[nRow].IsEmpty())
        info.crBkClr = kMissingRowColor;
    else if (nRow % 2 == 1)
        info.crBkClr = kAlternateRowColor;
}

void CExchangeFieldGrid::FillRows(CExchangeFieldGrid& grid, CExchangeFieldDlg& dlg)
{
    grid.SetColumnCount(0);
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(3);
    grid.SetFixedColumnCount(1);
    grid.SetColumnHeader(0, VdText(138, u"Index").GetString());
    grid.SetColumnWidth(0, 60);
    grid.SetColumnHeader(1, VdText(136, u"Template Fields").GetString());
    grid.SetColumnWidth(1, 120);
    grid.SetColumnHeader(2, VdText(137, u"Exchange Fields").GetString());
    CRect rc;
    grid.GetClientRect(&rc);
    // 208 covers the 60 and 120 of the first two columns and leaves 28 free.
    grid.SetColumnWidth(2, rc.Width() - 208);
    grid.SetEditable(TRUE);
    // The dialog is held by reference and read at each call, so it has to live as long as the grid
    // asks for cells.
    grid.SetCallbackFunc([&dlg](GV_DISPINFO& info) { GetCell(dlg, info); });
    // Edits are shown while the editor is open and not kept.
    grid.SetEditCallbackFunc([](const GV_DISPINFO&) { return FALSE; });
    grid.SetOptionsCallbackFunc([&dlg](int, int nCol, std::vector<CString>& options) {
        if (nCol + kIndexColumnID != kExchangeColumnID)
            return FALSE;
        for (POSITION pos = dlg.m_lstTemplateFields.GetHeadPosition(); pos;) {
            const CString& s = dlg.m_lstTemplateFields.GetNext(pos);
            if (s != kHiddenField)
                options.push_back(s);
        }
        return TRUE;
    });
    // Rows follow the template column, which is never shorter than the table fields once
    // BuildFieldPairs has run.
    grid.SetRowCount(static_cast<int>(dlg.m_arTemplateColumn.GetSize()));
    grid.Refresh();
}

// ---------------------------------------------------------------------------------------
// Select table

CSelectTableDlg::CSelectTableDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { ExchangeRegisterTemplates(); }

BOOL CSelectTableDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SetDlgItemText(kNameID, m_strTableName);
    m_list.SetItemHeight(24);
    m_list.SubclassDlgItem(kListID, this);
    for (INT_PTR i = 0; i < m_arCandidates.GetSize(); ++i)
        m_list.AddItem(m_arCandidates[i].GetString(), 74, 0);
    // With the first candidate selected, OK works at once. An empty list has no selection, and
    // OnOK then keeps the name that was passed in.
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    return TRUE;
}

BOOL CSelectTableDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kListID && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CSelectTableDlg::OnOK()
{
    const int nSel = m_list.GetCurSel();
    if (nSel >= 0)
        m_strTableName = m_list.GetItemText(nSel);
    EndDialog(m_strTableName.IsEmpty() ? IDCANCEL : IDOK);
}
