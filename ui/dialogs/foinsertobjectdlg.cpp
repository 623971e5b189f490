// The Insert Object dialog.
#include "dialogs/foinsertobjectdlg.h"

namespace {

// Lays out a dialog with a sorted list, a line of text and the OK and Cancel buttons, and
// registers it once from the constructor. OnInitDialog goes on to the normal start only if
// CreateCategoryManager succeeds.
CRect IoUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void IoRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Insert Object";
        t.rect = CRect(0, 0, 250, 190);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"LISTBOX", CFOInsertObjectDlg::kListID, u"", 0, IoUnits(7, 7, 236, 130), tab | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_SORT},
            {u"STATIC", CFOInsertObjectDlg::kServerID, u"...", 0, IoUnits(7, 141, 236, 16), SS_LEFT},
            {u"STATIC", 0xFFFF, u"", 0, IoUnits(7, 161, 236, 1), WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, IoUnits(139, 169, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, IoUnits(193, 169, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOInsertObjectDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFOInsertObjectDlg::CFOInsertObjectDlg(CWnd* pParent) : CDialog(IDD, pParent) { IoRegisterTemplate(); }

void CFOInsertObjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kServerID, m_wndServer);
    DDX_Control(pDX, kListID, m_list);
    if (pDX->m_bSaveAndValidate)
        m_clsidChosen = {};
}

BOOL CFOInsertObjectDlg::OnInitDialog()
{
    // This test precedes the base call, so a failed run ends before the list and the text are
    // attached or any data is exchanged. A derived class that returns TRUE from
    // CreateCategoryManager gets the usual start.
    if (!CreateCategoryManager()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialog::OnInitDialog();
}
