// The Bullets List dialog.
#include "dialogs/fobulletlistdlg.h"

#include "dialog.h"

namespace {

CRect BlUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void BlRegisterTemplate()
{
    // The template is registered once, while the first dialog is being constructed; the
    // initialiser of a local static runs a single time, so later dialogs skip it.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Bullets List";
        t.rect = CRect(0, 0, 298, 215);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"STATIC", 0xFFFF, u"&Type:", 0, BlUnits(7, 7, 60, 8), SS_LEFT},
            {u"STATIC", CFOBulletListDlg::kPaletteID, u"", 0, BlUnits(7, 18, 284, 150), 0},
            {u"STATIC", 0xFFFF, u"&Color:", 0, BlUnits(7, 178, 30, 8), SS_LEFT},
            {u"BUTTON", CFOBulletListDlg::kColorID, u"", 0, BlUnits(40, 175, 70, 14), tab},
            {u"BUTTON", IDOK, u"OK", 0, BlUnits(187, 194, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, BlUnits(241, 194, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOBulletListDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFOBulletListDlg::CFOBulletListDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { BlRegisterTemplate(); }

void CFOBulletListDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kColorID, m_btnColor);
    FODDXColorPicker(pDX, kColorID, m_crBullet);
    // The palette has no DDX entry, so its choice is fetched by hand, and only when saving: the
    // loading pass runs inside the base OnInitDialog, before the palette is created.
    if (pDX->m_bSaveAndValidate && m_wndType.m_pPalette)
        m_nBulletType = m_wndType.m_pPalette->m_nSelected;
}

BOOL CFOBulletListDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    CRect rc;
    // The static in the template just reserves the place. Its rectangle goes from screen to client
    // coordinates for the palette, which takes over the same id, and the static is hidden.
    if (CWnd* pFrame = GetDlgItem(kPaletteID)) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_wndType.Create(WS_CHILD | WS_VISIBLE, rc, this, kPaletteID, m_nBulletType, FALSE);
    if (m_wndType.m_pPalette) {
        m_wndType.m_pPalette->m_nFrameStyle = 14;
        m_wndType.m_pPalette->SelectValue(m_nBulletType);
    }
    if (FOPColorPickerList* pList = m_btnColor.GetList()) {
        pList->SetHeaderMode(2);
        pList->SetDefaultColor(RGB(0, 0, 0));
    }
    return TRUE;
}

BOOL CFOBulletListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Both messages copy the palette's selection; only the first one, carrying the double-click
    // marker in lParam, also accepts the dialog.
    if (message == FOWM_BULLET_SELECT || message == FOWM_BULLET_SELECT + 1) {
        if (m_wndType.m_pPalette)
            m_nBulletType = m_wndType.m_pPalette->m_nSelected;
        if (message == FOWM_BULLET_SELECT && lParam == kFOPaletteDblClkMarker)
            OnOK();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CCenteredDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOBulletListDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The final values are compared, not the clicks: going from type 2 to 5 and back to 2 leaves
    // m_bModified FALSE. A failed exchange returns earlier and keeps the dialog open.
    m_bModified = m_crBullet != m_crBulletInit || m_nBulletType != m_nBulletTypeInit;
    EndDialog(IDOK);
}
