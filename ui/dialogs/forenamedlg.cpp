// The rename, layer rename and line width dialogs.
#include "dialogs/forenamedlg.h"

#include "dialog.h"
#include "page/fodatamodel.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <algorithm>

namespace {

// Asks for a name, a layer name or a line width in small modal dialogs built from templates
// registered in code. The caller sets the public members, runs DoModal and reads them back after
// IDOK. The layer dialog reuses the rename template and exchange, and adds a check for taken names
// before the base class may close it. The width dialog ties an edit box to a spin button with the
// same limits.
CRect RnUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// Registers both templates on the first construction of any dialog here; the static initialiser
// runs once.
void RnRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE rename;
        rename.strCaption = u"Rename";
        rename.rect = CRect(0, 0, 185, 70);
        rename.dwStyle |= DS_MODALFRAME;
        rename.items = {
            {u"STATIC", 0xFFFF, u"Please specify a new name:", 0, RnUnits(7, 7, 171, 8), SS_LEFT},
            {u"EDIT", CFORenameDlg::kNameID, u"", 0, RnUnits(7, 18, 171, 14), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"", 0, RnUnits(7, 38, 171, 1), WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, RnUnits(74, 47, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, RnUnits(128, 47, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFORenameDlg::IDD, rename);

        AFX_DIALOG_TEMPLATE width;
        width.strCaption = u"Line Width";
        width.rect = CRect(0, 0, 179, 71);
        width.dwStyle |= DS_MODALFRAME;
        // UDS_AUTOBUDDY makes the spin button adopt the control just before it, so the edit box
        // must stay directly ahead of it in this list.
        width.items = {
            {u"BUTTON", 0xFFFF, u"Width", 0, RnUnits(7, 4, 165, 38), BS_GROUPBOX},
            {u"EDIT", CFOLineWidthDlg::kWidthID, u"", 0, RnUnits(18, 18, 130, 14),
             tab | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL},
            {u"msctls_updown32", CFOLineWidthDlg::kSpinID, u"", 0, RnUnits(148, 18, 10, 14),
             UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT},
            {u"BUTTON", IDOK, u"OK", 0, RnUnits(68, 50, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, RnUnits(122, 50, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOLineWidthDlg::IDD, width);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFORenameDlg::CFORenameDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { RnRegisterTemplates(); }

void CFORenameDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameID, m_strName);
}

BOOL CFORenameDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // Runs after the base class has put m_strName in the edit box, so an empty starting name opens
    // with OK disabled.
    UpdateOK();
    if (CWnd* pEdit = GetDlgItem(kNameID))
        pEdit->SetFocus();
    // FALSE tells the framework that the focus is already set; TRUE would let it choose the
    // control itself.
    return FALSE;
}

void CFORenameDlg::UpdateOK()
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(!GetDlgItemText(kNameID).IsEmpty());
}

BOOL CFORenameDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kNameID && HIWORD(wParam) == EN_CHANGE)
        UpdateOK();
    return CCenteredDialog::OnCommand(wParam, lParam);
}

CFOLayerRenameDlg::CFOLayerRenameDlg(CFODataModel* pPage, CWnd* pParent) : CFORenameDlg(pParent), m_pPage(pPage) {}

BOOL CFOLayerRenameDlg::OnInitDialog()
{
    CFORenameDlg::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(kNameID)) {
        // The font belongs to the global resources and is just borrowed; when there is none, the
        // edit box keeps the dialog's font.
        if (CFont* pFont = FOGetGlobalResources().m_fontLarge.get())
            pEdit->SetFont(pFont, TRUE);
        pEdit->SetFocus();
    }
    return FALSE;
}

void CFOLayerRenameDlg::OnOK()
{
    // Reads the control directly, because m_strName still holds the old text until the base class
    // runs the exchange.
    const CString strText = GetDlgItemText(kNameID);
    const bool bPending =
        m_pPendingNames && std::find(m_pPendingNames->begin(), m_pPendingNames->end(), strText) != m_pPendingNames->end();
    // An unchanged name passes without a lookup, as the layer's own entry would otherwise count as
    // taken. Both the page and the pending list may be null, which skips that source.
    if (strText != m_strOldName && ((m_pPage && m_pPage->FindLayerByName(strText)) || bPending)) {
        CString strMessage;
        if (!strMessage.LoadString(29340))
            strMessage = u"The name have been used, Rename";
        AfxMessageBox(strMessage, MB_ICONINFORMATION);
        if (CWnd* pEdit = GetDlgItem(kNameID))
            pEdit->SetFocus();
        return;
    }
    CFORenameDlg::OnOK();
}

CFOLineWidthDlg::CFOLineWidthDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { RnRegisterTemplates(); }

void CFOLineWidthDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSpinID, m_spin);
    DDX_Text(pDX, kWidthID, m_nWidth);
    // Has to follow the DDX_Text of the same field, since a failed check returns the focus to the
    // control exchanged last. 0 and 100 pass, 101 is refused.
    DDV_MinMaxInt(pDX, m_nWidth, 0, kMaxWidth);
}

BOOL CFOLineWidthDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(kWidthID))
        if (CFont* pFont = FOGetGlobalResources().m_fontLarge.get())
            pEdit->SetFont(pFont, TRUE);
    // The spin control is attached by the exchange inside the base OnInitDialog, so these calls
    // can't move above it. The range precedes the position, which is held to the range in force
    // when it is set.
    m_spin.SetBase(10);
    m_spin.SetRange(0, kMaxWidth);
    m_spin.SetPos(m_nWidth);
    return TRUE;
}
