#include "userdlgs.h"

#include "stringdlgs.h"
#include "vdpdlgsupport.h"

#include <QTableView>

IMPLEMENT_DYNAMIC(CUserInfoDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CPresetDataDlg, CCenteredDialog)

namespace {

constexpr const char16_t* kUdCaptions[kUserInfoFieldCount] = {
    u"First Name:", u"Last Name:",   u"Mobile Phone:", u"Birthday:",   u"Job Title:",  u"Company Name:",
    u"Country:",    u"State/Province:", u"City:",      u"Address 1:",  u"Address 2:",  u"Zip/Postal:",
    u"Phone:",      u"Fax:",         u"Website:",      u"Email:",      u"Logo:"};

void UserDlgRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE u;
        u.strCaption = u"User Information";
        u.rect = CRect(0, 0, 400, 230);
        u.dwStyle |= DS_MODALFRAME;
        u.items = {
            {u"STATIC", 0xFFFF,
             u"Enter your information once to have it automatically inserted in all relevant documents", 0,
             CRect(7, 5, 393, 15), 0},
            {u"BUTTON", 0xFFFF, u"Personal Information", 0, CRect(7, 18, 195, 200), BS_GROUPBOX},
            {u"BUTTON", 0xFFFF, u"Company Information", 0, CRect(201, 18, 393, 200), BS_GROUPBOX},
        };
        // The personal fields on the left, the company's on the right.
        for (int i = 0; i < kUserInfoFieldCount; ++i) {
            const bool bLeft = i < 5;
            const int nRow = bLeft ? i : i - 5;
            const int x = bLeft ? 12 : 206, y = 30 + nRow * 14;
            const int nEditRight = i == 16 ? 330 : 388;
            u.items.push_back({u"STATIC", 0xFFFF, kUdCaptions[i], 0, CRect(x, y + 2, x + 60, y + 10), 0});
            u.items.push_back({u"EDIT", CUserInfoForm::kEditIds[i], u"", 0,
                               CRect(x + 62, y, bLeft ? 190 : nEditRight, y + 11), tab | ES_AUTOHSCROLL});
        }
        u.items.push_back({u"BUTTON", CUserInfoDlg::kBrowseID, u"&Browse...", 0, CRect(333, 182, 388, 196), tab});
        u.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(289, 208, 339, 222), tab | BS_DEFPUSHBUTTON});
        u.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(343, 208, 393, 222), tab});
        AfxRegisterDialogTemplate(CUserInfoDlg::IDD, std::move(u));

        using F = CPresetDataForm;
        AFX_DIALOG_TEMPLATE p;
        p.strCaption = u"Preset Data";
        p.rect = CRect(0, 0, 420, 250);
        p.dwStyle |= DS_MODALFRAME;
        p.items = {
            {u"BUTTON", 0xFFFF, u"File List", 0, CRect(7, 5, 120, 220), BS_GROUPBOX},
            {u"LISTBOX", F::IDC_FILE_LIST, u"", 0, CRect(12, 16, 115, 150), tab | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", F::IDC_ADD_FILE, u"&Add File...", 0, CRect(12, 154, 115, 168), tab},
            {u"BUTTON", F::IDC_DELETE_FILE, u"&Delete File", 0, CRect(12, 170, 115, 184), tab},
            {u"BUTTON", F::IDC_LOAD_FILE, u"&Load File", 0, CRect(12, 186, 62, 200), tab},
            {u"BUTTON", F::IDC_SAVE_FILE, u"&Save File", 0, CRect(65, 186, 115, 200), tab},
            {u"BUTTON", 0xFFFF, u"Data", 0, CRect(126, 5, 413, 220), BS_GROUPBOX},
            {u"STATIC", CPresetDataDlg::kFrameID, u"", 0, CRect(131, 16, 408, 182), 0},
            {u"BUTTON", F::IDC_ADD_FIELD, u"Add Row", 0, CRect(131, 186, 181, 200), tab},
            {u"BUTTON", F::IDC_DELETE_FIELD, u"Delete", 0, CRect(184, 186, 234, 200), tab},
            {u"BUTTON", F::IDC_RENAME_FIELD, u"Rename...", 0, CRect(237, 186, 287, 200), tab},
            {u"BUTTON", F::IDC_ADD_RECORD, u"Add Col", 0, CRect(305, 186, 355, 200), tab},
            {u"BUTTON", F::IDC_DELETE_RECORD, u"Delete", 0, CRect(358, 186, 408, 200), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(309, 228, 359, 242), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(363, 228, 413, 242), tab},
        };
        AfxRegisterDialogTemplate(CPresetDataDlg::IDD, std::move(p));
        return true;
    }();
    (void)bDone;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// User information

CUserInfoDlg::CUserInfoDlg(CWnd* pParent, UserInformation& record) : CCenteredDialog(IDD, pParent), m_form(record)
{
    UserDlgRegisterTemplates();
}

void CUserInfoDlg::ReadEdits()
{
    for (UINT nID : CUserInfoForm::kEditIds)
        m_form.SetEditText(nID, GetDlgItemText(static_cast<int>(nID)));
}

void CUserInfoDlg::ShowEdits()
{
    for (UINT nID : CUserInfoForm::kEditIds)
        SetDlgItemText(static_cast<int>(nID), m_form.GetEditText(nID));
}

BOOL CUserInfoDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlText(kBrowseID, 3977, u"", u"");
    SubClassButton(kBrowseID, 0, 0, 24, 24);
    m_form.OnInitDialog();
    ShowEdits();
    return TRUE;
}

BOOL CUserInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kBrowseID && HIWORD(wParam) == BN_CLICKED) {
        OnBrowseLogo();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CUserInfoDlg::OnBrowseLogo()
{
    ReadEdits();
    m_form.OnBrowseLogo([this] {
        CGdiplusFileOpenDialog dlg(nullptr, OFN_HIDEREADONLY, this);
        return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
    });
    ShowEdits();
}

void CUserInfoDlg::OnOK()
{
    ReadEdits();
    // The record keeps the edits for this run; a file that could not be written is said.
    const CString strPath = GetUserInformationFilePath();
    if (!m_form.OnOK() && !strPath.IsEmpty()) {
        CString strText;
        strText.Format(u"The user information could not be saved.\r\nFile: %s", strPath.GetString());
        VdMessage(strText, MB_OK | MB_ICONWARNING);
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Preset grid

CPresetGridCtrl::CPresetGridCtrl()
{
    SetVirtualMode(TRUE);
    SetEditable(TRUE);
    SetCallbackFunc([this](GV_DISPINFO& info) {
        if (m_pModel)
            info.strText = m_pModel->GetCellText(info.nRow, info.nCol);
    });
    SetEditCallbackFunc([this](const GV_DISPINFO& info) {
        if (!m_pModel || !m_pModel->GetTable())
            return FALSE;
        m_pModel->OnCellEdited(info.nRow, info.nCol, info.strText);
        return TRUE;
    });
    Attach(&m_own);
}

void CPresetGridCtrl::Attach(CPresetGridModel* pModel)
{
    m_pModel = pModel ? pModel : &m_own;
    ShowModel();
}

void CPresetGridCtrl::SetTable(CZelInitData* pTable)
{
    m_pModel->SetTable(pTable);
    ShowModel();
}

void CPresetGridCtrl::ShowModel()
{
    const int nCols = m_pModel->GetColumnCount();
    SetColumnCount(nCols);
    for (int c = 0; c < nCols; ++c) {
        SetColumnHeader(c, m_pModel->GetColumnHeader(c).GetString());
        SetColumnWidth(c, m_pModel->GetColumnWidth(c));
    }
    SetRowCount(m_pModel->GetRowCount());
    if (GetSafeHwnd())
        Refresh();
}

void CPresetGridCtrl::TakeCurrentCell()
{
    if (!GetSafeHwnd() || !GetView())
        return;
    const QModelIndex i = GetView()->currentIndex();
    m_pModel->m_nCurrentColumn = i.isValid() ? i.column() : -1;
    m_pModel->m_nCurrentRow = i.isValid() ? i.row() : -1;
}

// ---------------------------------------------------------------------------------------
// Preset data

CPresetDataDlg::CPresetDataDlg(CZelPresetDataMgr& manager, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_form(manager)
{
    UserDlgRegisterTemplates();
    m_form.m_pfnMessageBox = [](const CString& strText, UINT nType) { return VdMessage(strText, nType); };
    m_form.m_pfnAskName = [this](const CStringArray& arUsed, CString& strName) {
        CNameSettingDlg dlg(this);
        dlg.m_arUsedNames.Copy(arUsed);
        dlg.m_strName = strName;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strName = dlg.m_strName;
        return TRUE;
    };
}

BOOL CPresetDataDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    using F = CPresetDataForm;
    const UINT buttons[] = {F::IDC_ADD_FILE,  F::IDC_DELETE_FILE,  F::IDC_LOAD_FILE,
                            F::IDC_SAVE_FILE, F::IDC_ADD_FIELD,    F::IDC_DELETE_FIELD,
                            F::IDC_RENAME_FIELD, F::IDC_ADD_RECORD, F::IDC_DELETE_RECORD};
    for (int i = 0; i < 9; ++i)
        SubClassButton(buttons[i], i, 0, 24, 24);
    m_list.SetItemHeight(26);
    m_list.SubclassDlgItem(F::IDC_FILE_LIST, this);
    CRect rc(131, 16, 408, 182);
    if (CWnd* pFrame = GetDlgItem(kFrameID)) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_grid.Create(rc, this, kGridID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL);
    m_grid.Attach(&m_form.GetGrid());
    m_form.OnInitDialog();
    ShowForm();
    return TRUE;
}

void CPresetDataDlg::ShowForm()
{
    m_list.ResetContent();
    for (int i = 0; i < m_form.GetListCount(); ++i)
        m_list.AddItem(m_form.GetListItem(i).GetString(), kItemIconID, static_cast<DWORD_PTR>(i));
    if (m_form.GetSelectedItem() >= 0)
        m_list.SetCurSel(m_form.GetSelectedItem());
    m_grid.ShowModel();
}

BOOL CPresetDataDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using F = CPresetDataForm;
    const UINT nID = LOWORD(wParam);
    if (nID == F::IDC_FILE_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        m_form.SelectItem(m_list.GetCurSel());
        m_grid.ShowModel();
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return CCenteredDialog::OnCommand(wParam, lParam);
    const std::pair<UINT, void (F::*)()> handlers[] = {
        {F::IDC_ADD_FILE, &F::OnAddFile},         {F::IDC_DELETE_FILE, &F::OnDeleteFile},
        {F::IDC_LOAD_FILE, &F::OnLoadFile},       {F::IDC_SAVE_FILE, &F::OnSaveFile},
        {F::IDC_ADD_FIELD, &F::OnAddField},       {F::IDC_DELETE_FIELD, &F::OnDeleteField},
        {F::IDC_RENAME_FIELD, &F::OnRenameField}, {F::IDC_ADD_RECORD, &F::OnAddRecord},
        {F::IDC_DELETE_RECORD, &F::OnDeleteRecord}};
    for (const auto& [nButton, pfn] : handlers)
        if (nButton == nID) {
            m_grid.EndEditing();
            m_grid.TakeCurrentCell();
            (m_form.*pfn)();
            ShowForm();
            return TRUE;
        }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CPresetDataDlg::OnOK()
{
    m_grid.EndEditing();
    switch (m_form.OnOK()) {
    case CPresetDataForm::resultOK: EndDialog(IDOK); break;
    case CPresetDataForm::resultCancel: EndDialog(IDCANCEL); break;
    default: ShowForm(); break;
    }
}

void CPresetDataDlg::OnCancel()
{
    m_form.OnCancel();
    EndDialog(IDCANCEL);
}
