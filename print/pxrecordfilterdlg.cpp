// The records print filter dialog.
#include "pxrecordfilterdlg.h"
#include "afxjoints.h"

#include "controls/rqwbutton.h"
#include "manager/extabmodelmanager.h"

#include <unordered_set>

// Lets the user choose which records print and hands the choice back through the public members.
// Opening the dialog fills the field combo from the main source, selects the stored field and
// lists its distinct values with the stored ones ticked. Changing the mode enables only the
// controls that mode needs, and changing the field rebuilds the value list. OK checks that the
// chosen mode has something to filter by before it stores the field and the ticked values.
IMPLEMENT_DYNAMIC(CRecordFilterDlg, CCenteredDialog)

namespace {

constexpr UINT kRfIdsScriptEditor = 3540;
PXScriptEditorFn g_pfnRfScriptEditor = nullptr;
AFX_JOINT("SetScriptEditorHook", g_pfnRfScriptEditor == nullptr);

void RfRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Records Print Filter";
        t.rect = CRect(0, 0, 330, 250);
        t.dwStyle |= DS_MODALFRAME;
        // The order and the WS_GROUP flags matter: the first radio button opens the group and the
        // combo box ends it, so the three modes exclude each other and DDX_Radio numbers them 0, 1
        // and 2.
        t.items = {
            {u"BUTTON", IDC_RF_MODE_ALL, u"Always print all records", 0, CRect(7, 7, 323, 17),
             tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", IDC_RF_MODE_SCRIPT,
             u"According to the script to return value. returns true, print, return false, not printing.", 0,
             CRect(7, 22, 323, 32), BS_AUTORADIOBUTTON},
            {u"EDIT", IDC_RF_SCRIPT, u"", 0, CRect(17, 36, 256, 76), tab | ES_MULTILINE},
            {u"BUTTON", IDC_RF_SCRIPT_EDITOR, u"SE", 0, CRect(261, 36, 323, 54), tab},
            {u"BUTTON", IDC_RF_MODE_FIELD, u"Select the column (field name) and select the value need printing.", 0,
             CRect(7, 82, 323, 92), tab | BS_AUTORADIOBUTTON},
            {u"COMBOBOX", IDC_RF_FIELD, u"", 0, CRect(17, 96, 180, 170), tab | WS_GROUP | CBS_DROPDOWNLIST},
            {u"SysListView32", IDC_RF_VALUES, u"", 0, CRect(17, 114, 323, 224), tab},
            {u"BUTTON", IDOK, u"&OK", 0, CRect(163, 230, 213, 244), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"&Cancel", 0, CRect(218, 230, 268, 244), tab},
            {u"BUTTON", IDHELP, u"&Help", 0, CRect(273, 230, 323, 244), tab},
        };
        AfxRegisterDialogTemplate(IDD_RECORD_FILTER, std::move(t));
        return true;
    }();
    (void)bDone;
}

}  // namespace

CRecordFilterDlg::CRecordFilterDlg(CExtTabModelManager* pTemplate, CWnd* pParentWnd)
    : CCenteredDialog(IDD_RECORD_FILTER, pParentWnd), m_pTemplate(pTemplate)
{
    RfRegisterTemplate();
}

CRecordFilterDlg::~CRecordFilterDlg() = default;

void CRecordFilterDlg::SetScriptEditorHook(PXScriptEditorFn pfn)
{
    g_pfnRfScriptEditor = pfn;
}

BOOL CRecordFilterDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    m_values.SubclassDlgItem(IDC_RF_VALUES, this);
    m_fields.SubclassDlgItem(IDC_RF_FIELD, this);
    if (SubClassButton(IDC_RF_SCRIPT_EDITOR, 0, 0, 24, 24))
        ChangeCtrlText(IDC_RF_SCRIPT_EDITOR, kRfIdsScriptEditor, u"", u"");
    // The template's short label is still there, so a full text is set directly.
    if (CWnd* c = GetDlgItem(IDC_RF_SCRIPT_EDITOR); c && c->GetWindowText() == u"SE")
        c->SetWindowText(u"Script Editor");
    m_values.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    m_values.InsertColumn(0, u"Value", LVCFMT_LEFT, 300);
    // With no open source the combo stays empty, and OK then cannot accept the field mode.
    if (m_pTemplate && m_pTemplate->IsMainSourceOpen()) {
        CStringArray names;
        m_pTemplate->GetAllFieldNames(names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            m_fields.AddString(names[i].GetString());
    }
    // A stored name that is no longer among the fields gives -1, which leaves the combo unselected
    // and the value list empty.
    const int nFound = m_strFieldName.IsEmpty() ? -1 : m_fields.FindStringExact(-1, m_strFieldName.GetString());
    if (nFound >= 0) {
        m_fields.SetCurSel(nFound);
        // SetCurSel sends no CBN_SELCHANGE, so the list has to be filled by hand.
        FillValueList();
    }
    EnableByMode();
    return TRUE;
}

void CRecordFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_RF_MODE_ALL, m_nFilterMode);
    DDX_Text(pDX, IDC_RF_SCRIPT, m_strScript);
}

CString CRecordFilterDlg::SelectedField() const
{
    CString s;
    const int nSel = m_fields.GetCurSel();
    if (nSel >= 0)
        m_fields.GetLBText(nSel, s);
    return s;
}

void CRecordFilterDlg::EnableByMode()
{
    // Relies on the three mode ids being consecutive: 3920 - 3918 gives 2, the field mode. With no
    // button checked the call returns 0, the result is negative and both groups are disabled.
    const int nMode = GetCheckedRadioButton(IDC_RF_MODE_ALL, IDC_RF_MODE_FIELD) - static_cast<int>(IDC_RF_MODE_ALL);
    for (UINT id : {IDC_RF_SCRIPT_EDITOR, IDC_RF_SCRIPT})
        if (CWnd* c = GetDlgItem(static_cast<int>(id)))
            c->EnableWindow(nMode == 1);
    for (UINT id : {IDC_RF_FIELD, IDC_RF_VALUES})
        if (CWnd* c = GetDlgItem(static_cast<int>(id)))
            c->EnableWindow(nMode == 2);
}

void CRecordFilterDlg::FillValueList()
{
    // Cleared before the test below, so no values of an earlier field remain when none is
    // selected.
    m_values.DeleteAllItems();
    const CString strField = SelectedField();
    if (!m_pTemplate || strField.IsEmpty())
        return;
    std::unordered_set<CString> seen;
    const int nRecords = m_pTemplate->GetRecordCount();
    // The limit counts distinct values, not records; reading stops as soon as the list is full.
    for (int r = 0; r < nRecords && m_values.GetItemCount() < kMaxValueRows; ++r) {
        const CString strValue = m_pTemplate->GetRecordFieldValue(r, strField);
        // insert reports false for a value already seen: A, B, A, C gives the rows A, B, C. An
        // empty value gets a row like any other.
        if (!seen.insert(strValue).second)
            continue;
        const int nItem = m_values.InsertItem(m_values.GetItemCount(), strValue.GetString());
        // Ticks come from the values last stored, not from the rows just cleared, so switching to
        // another field and back drops ticks made since.
        m_values.SetCheck(nItem, m_lstValues.Find(strValue) != nullptr);
    }
}

void CRecordFilterDlg::OnScriptEditor()
{
    if (!g_pfnRfScriptEditor)
        return;
    // Fetches the text typed in the dialog first; otherwise the editor would open with an older
    // script and the UpdateData(FALSE) below would overwrite the typing.
    UpdateData(TRUE);
    // Any language name other than VBScript, in whatever case, goes to the editor as not VBScript
    // and comes back as JScript unless the editor sets the flag.
    BOOL bVBScript = m_strLanguage.CompareNoCase(u"VBScript") == 0;
    if (!g_pfnRfScriptEditor(this, m_pTemplate, m_strScript, m_nLanguageIndex, bVBScript))
        return;
    m_strLanguage = bVBScript ? u"VBScript" : u"JScript";
    UpdateData(FALSE);
}

BOOL CRecordFilterDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && nID >= IDC_RF_MODE_ALL && nID <= IDC_RF_MODE_FIELD) {
        CCenteredDialog::OnCommand(wParam, lParam);
        // An auto radio button has already changed its check mark when BN_CLICKED arrives, so the
        // new mode can be read here.
        EnableByMode();
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID == IDC_RF_SCRIPT_EDITOR) {
        OnScriptEditor();
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == IDC_RF_FIELD) {
        FillValueList();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CRecordFilterDlg::OnOK()
{
    // This already writes the mode and script members, so they may have changed even if the user
    // cancels later; callers should read them only after IDOK.
    if (!UpdateData(TRUE))
        return;
    // Gathered in a local list, so the stored values stay untouched if the choice is turned down
    // below.
    CStringList checked;
    for (int i = 0; i < m_values.GetItemCount(); ++i)
        if (m_values.GetCheck(i))
            checked.AddTail(m_values.GetItemText(i, 0));
    const CString strField = SelectedField();
    const bool bNoScript = m_nFilterMode == 1 && m_strScript.IsEmpty();
    // Ticked rows imply a selected field, but a field with no ticked row is just as incomplete as
    // no field.
    const bool bNoValues = m_nFilterMode == 2 && (strField.IsEmpty() || checked.IsEmpty());
    if (bNoScript || bNoValues) {
        // Nothing to filter by: all records, and the dialog stays open.
        m_nFilterMode = 0;
        UpdateData(FALSE);
        EnableByMode();
        return;
    }
    // Field and values are stored in the other modes too, possibly empty; m_nFilterMode tells
    // which of them count.
    m_strFieldName = strField;
    // AddTail appends, so without this the earlier values would stay in the filter.
    m_lstValues.RemoveAll();
    m_lstValues.AddTail(&checked);
    EndDialog(IDOK);
}
