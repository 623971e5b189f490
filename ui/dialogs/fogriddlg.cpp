// The Grid dialog.
#include "dialogs/fogriddlg.h"

#include "core/fopropdialogrunner.h"
#include "dialog.h"
#include "page/fodatamodel.h"
#include "support/foglobals.h"

namespace {

CRect GdUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void GdRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CFOGridDlg;
        const DWORD tab = WS_TABSTOP;
        const DWORD check = tab | BS_AUTOCHECKBOX;
        const DWORD edit = tab | WS_BORDER | ES_AUTOHSCROLL;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Grid";
        t.rect = CRect(0, 0, 250, 204);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"G&rid", 0, GdUnits(7, 7, 236, 84), BS_GROUPBOX},
            {u"BUTTON", D::kVisibleID, u"&Visible", 0, GdUnits(14, 20, 60, 10), check},
            {u"STATIC", 0xFFFF, u"&Color:", 0, GdUnits(120, 21, 30, 8), SS_LEFT},
            {u"BUTTON", D::kGridColorID, u"", 0, GdUnits(152, 18, 84, 14), tab},
            {u"STATIC", 0xFFFF, u"&Type:", 0, GdUnits(14, 39, 40, 8), SS_LEFT},
            {u"COMBOBOX", D::kTypeID, u"", 0, GdUnits(60, 37, 100, 80), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"&Horizontal:", 0, GdUnits(14, 57, 44, 8), SS_LEFT},
            {u"EDIT", D::kHorzID, u"", 0, GdUnits(60, 55, 60, 12), edit},
            {u"STATIC", D::kHorzUnitID, u"", 0, GdUnits(124, 57, 40, 8), SS_LEFT},
            {u"STATIC", 0xFFFF, u"&Vertical:", 0, GdUnits(14, 73, 44, 8), SS_LEFT},
            {u"EDIT", D::kVertID, u"", 0, GdUnits(60, 71, 60, 12), edit},
            {u"STATIC", D::kVertUnitID, u"", 0, GdUnits(124, 73, 40, 8), SS_LEFT},
            {u"BUTTON", 0xFFFF, u"Page &Background", 0, GdUnits(7, 95, 236, 26), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"&Color:", 0, GdUnits(14, 107, 30, 8), SS_LEFT},
            {u"BUTTON", D::kBackColorID, u"", 0, GdUnits(60, 104, 84, 14), tab},
            {u"BUTTON", 0xFFFF, u"G&lue:", 0, GdUnits(7, 125, 236, 56), BS_GROUPBOX},
            {u"BUTTON", D::kSnapID, u"S&nap to grid", 0, GdUnits(14, 136, 100, 10), check},
            {u"BUTTON", D::kGlueHandlesID, u"Glue to sh&ape handles", 0, GdUnits(120, 136, 116, 10), check},
            {u"BUTTON", D::kGlueSpotsID, u"Glue to s&pots", 0, GdUnits(14, 150, 100, 10), check},
            {u"BUTTON", D::kGlueHelpLinesID, u"Glue to &help lines", 0, GdUnits(120, 150, 116, 10), check},
            {u"BUTTON", D::kGlueIntersectID, u"Glue to inter&sect point", 0, GdUnits(14, 164, 120, 10), check},
            {u"BUTTON", IDOK, u"OK", 0, GdUnits(139, 185, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, GdUnits(193, 185, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CFOGridDlg::CFOGridDlg(CFODataModel* pModel, CWnd* pParent) : CCenteredDialog(IDD, pParent), m_pModel(pModel)
{
    GdRegisterTemplate();
}

void CFOGridDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kHorzID, m_dHorzSpacing);
    DDX_Text(pDX, kVertID, m_dVertSpacing);
    DDX_Check(pDX, kVisibleID, m_bGridVisible);
    DDX_Check(pDX, kSnapID, m_bSnapToGrid);
    DDX_Check(pDX, kGlueHandlesID, m_bGlueHandles);
    FODDXColorPicker(pDX, kGridColorID, m_crGrid);
    DDX_Check(pDX, kGlueSpotsID, m_bGlueSpots);
    DDX_Check(pDX, kGlueHelpLinesID, m_bGlueHelpLines);
    DDX_Check(pDX, kGlueIntersectID, m_bGlueIntersect);
    DDX_CBIndex(pDX, kTypeID, m_nGridType);
    FODDXColorPicker(pDX, kBackColorID, m_crBack);
}

BOOL CFOGridDlg::OnInitDialog()
{
    m_btnGridColor.SubclassDlgItem(kGridColorID, this);
    m_btnBackColor.SubclassDlgItem(kBackColorID, this);
    // The type list comes with the template, before the values are loaded.
    if (m_comboType.SubclassDlgItem(kTypeID, this))
        for (const char16_t* psz : {u"Cross Line", u"Dot", u"Rectangle", u"Visio"})
            m_comboType.AddString(psz);
    CCenteredDialog::OnInitDialog();
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (UINT nID : {kHorzID, kVertID})
            if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)))
                pEdit->SetFont(pFont, TRUE);
    for (FOPDropDownColorPickerButton* pButton : {&m_btnGridColor, &m_btnBackColor})
        if (FOPColorPickerList* pList = pButton->GetList()) {
            pList->SetHeaderMode(2);
            pList->SetDefaultColor(RGB(0, 0, 0));
        }
    if (m_pModel) {
        CString strUnit;
        m_pModel->GetUnitText(strUnit);
        SetDlgItemText(kHorzUnitID, strUnit.GetString());
        SetDlgItemText(kVertUnitID, strUnit.GetString());
    }
    return TRUE;
}

int CFOGridDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOGridDlg dlg(run.pModel, run.pParent);
    FOPropDialogValues& v = run.values;
    dlg.m_dHorzSpacing = v.GetDouble(FOGridKey(0), dlg.m_dHorzSpacing);
    dlg.m_dVertSpacing = v.GetDouble(FOGridKey(1), dlg.m_dVertSpacing);
    BOOL* flags[] = {&dlg.m_bGridVisible, &dlg.m_bSnapToGrid,    &dlg.m_bGlueHandles,
                     &dlg.m_bGlueSpots,   &dlg.m_bGlueHelpLines, &dlg.m_bGlueIntersect};
    for (int i = 0; i < 6; ++i)
        *flags[i] = v.GetBool(FOGridKey(2 + i), *flags[i]);
    dlg.m_nGridType = v.GetInt(FOGridKey(8), dlg.m_nGridType);
    dlg.m_crGrid = v.GetColor(FOGridKey(9), dlg.m_crGrid);
    dlg.m_crBack = v.GetColor(FOGridKey(10), dlg.m_crBack);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        v.SetDouble(FOGridKey(0), dlg.m_dHorzSpacing);
        v.SetDouble(FOGridKey(1), dlg.m_dVertSpacing);
        for (int i = 0; i < 6; ++i)
            v.SetBool(FOGridKey(2 + i), *flags[i]);
        v.SetInt(FOGridKey(8), dlg.m_nGridType);
        v.SetColor(FOGridKey(9), dlg.m_crGrid);
        v.SetColor(FOGridKey(10), dlg.m_crBack);
        run.bChanged = !run.GetChangedKeys().empty();
    }
    return nResult;
}
