/*
 * Asks the user for the layout of a new table and hands the answer to the canvas through a hook.
 * The dialog's template is built in code and registered once, on the first construction. While the
 * dialog runs, DoDataExchange moves values between the controls and the public members, and
 * TableDlgAskLayout copies those members out only after OK. FOInstallInsertTableDialog must have
 * run before the canvas can reach any of this through its hook.
 */
#include "foinserttabledlg.h"

#include "core/focanvasdialoghooks.h"
#include "gdiobj.h"
#include "support/foglobals.h"

namespace {

// Turns a position and size into the corner form CRect wants: (7, 4, 186, 54) becomes (7, 4, 193,
// 58).
CRect TableDlgUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void TableDlgRegisterTemplate()
{
    // The static's initialiser runs the lambda on the first call only, so later dialogs reuse the
    // registered template.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD edit = tab | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
        // UDS_AUTOBUDDY ties a spin to the window just before it in the z-order, so in the list
        // below each spin must directly follow its edit. UDS_SETBUDDYINT makes the spin write its
        // position into that edit.
        const DWORD spin = UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Insert Table";
        t.rect = CRect(0, 0, 200, 150);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"", 0, TableDlgUnits(7, 4, 186, 54), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Columns:", 0, TableDlgUnits(14, 20, 50, 8), SS_LEFT},
            {u"EDIT", CFOInsertTableDialog::kColumnsEditID, u"", 0, TableDlgUnits(69, 17, 90, 14), edit},
            {u"msctls_updown32", CFOInsertTableDialog::kColumnsSpinID, u"Spin1", 0, TableDlgUnits(161, 19, 9, 11),
             spin},
            {u"STATIC", 0xFFFF, u"Rows:", 0, TableDlgUnits(14, 39, 50, 8), SS_LEFT},
            {u"EDIT", CFOInsertTableDialog::kRowsEditID, u"", 0, TableDlgUnits(69, 36, 90, 14), edit},
            {u"msctls_updown32", CFOInsertTableDialog::kRowsSpinID, u"Spin2", 0, TableDlgUnits(161, 37, 9, 12),
             spin},
            {u"BUTTON", 0xFFFF, u"Visible", 0, TableDlgUnits(7, 61, 186, 58), BS_GROUPBOX},
            {u"BUTTON", CFOInsertTableDialog::kColumnHeaderID, u"Column Header", 0, TableDlgUnits(15, 75, 171, 10),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CFOInsertTableDialog::kRowHeaderID, u"Row Header", 0, TableDlgUnits(15, 89, 171, 10),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CFOInsertTableDialog::kGridLineID, u"Grid Line", 0, TableDlgUnits(15, 103, 171, 10),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, TableDlgUnits(69, 126, 60, 17), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, TableDlgUnits(133, 126, 60, 17), tab},
        };
        AfxRegisterDialogTemplate(CFOInsertTableDialog::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFOInsertTableDialog::CFOInsertTableDialog(CWnd* pParent) : CCenteredDialog(IDD, pParent) { TableDlgRegisterTemplate(); }

void CFOInsertTableDialog::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    // The spins are attached here, during the first exchange; before that their members have no
    // window behind them.
    DDX_Control(pDX, kRowsSpinID, m_spinRows);
    DDX_Control(pDX, kColumnsSpinID, m_spinColumns);
    DDX_Text(pDX, kColumnsEditID, m_nColumns);
    // A DDV check has to follow the DDX call of its own field, because a failure puts the focus on
    // the control exchanged last. A column count of 21 is rejected on OK and the dialog stays
    // open.
    DDV_MinMaxInt(pDX, m_nColumns, 1, kMaxColumns);
    DDX_Text(pDX, kRowsEditID, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, kMaxRows);
    DDX_Check(pDX, kColumnHeaderID, m_bColumnHeader);
    DDX_Check(pDX, kRowHeaderID, m_bRowHeader);
    DDX_Check(pDX, kGridLineID, m_bGridLine);
}

BOOL CFOInsertTableDialog::OnInitDialog()
{
    // The base call comes first: it runs the initial data exchange, which fills the edits and
    // attaches the spins used below.
    CCenteredDialog::OnInitDialog();
    CFont* pFont = FOGetGlobalResources().m_fontGUI.get();
    for (UINT nID : {kColumnsEditID, kRowsEditID})
        if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)); pEdit && pFont)
            pEdit->SetFont(pFont, TRUE);
    m_spinRows.SetBase(10);
    // The range is set before the position, since an up-down control holds a new position to its
    // current range.
    m_spinRows.SetRange(1, kMaxRows);
    m_spinRows.SetPos(m_nRows);
    m_spinColumns.SetBase(10);
    m_spinColumns.SetRange(1, kMaxColumns);
    m_spinColumns.SetPos(m_nColumns);
    return TRUE;
}

namespace {

BOOL TableDlgAskLayout(CWnd* pParent, int* pnColumns, int* pnRows, BOOL* pbColumnHeader, BOOL* pbRowHeader,
                       BOOL* pbGridLine)
{
    CFOInsertTableDialog dlg(pParent);
    // On cancel the caller's variables stay untouched. Each call builds a new dialog, so it opens
    // with the member defaults (3 columns, 5 rows) and not with the previous answer.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    *pnColumns = dlg.m_nColumns;
    *pnRows = dlg.m_nRows;
    *pbColumnHeader = dlg.m_bColumnHeader;
    *pbRowHeader = dlg.m_bRowHeader;
    *pbGridLine = dlg.m_bGridLine;
    return TRUE;
}

}  // namespace

// Stores a plain function pointer, so calling it again changes nothing.
void FOInstallInsertTableDialog() { FOGetCanvasDialogHooks().pfnAskTableLayout = &TableDlgAskLayout; }
