// The split print dialog.
#include "pxsplitprintdlg.h"
#include "afxjoints.h"

#include "controls.h"
#include "manager/extabmodelmanager.h"
#include "winapp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitPrintDlg, CCenteredDialog)

namespace {

// The common id of the labels, which no code here looks up.
constexpr UINT kSpStatic = 0xFFFF;
constexpr UINT kSpIdsDataFields = 3971;
constexpr UINT kSpIdsUserVariable = 3973;
// Null until SetInsertNameHook is called; InsertName tests it before use.
PXInsertNameFn g_pfnSpInsertName = nullptr;
AFX_JOINT("SetInsertNameHook", g_pfnSpInsertName == nullptr);

// Registers the dialog's template once per process: the static's initializer runs on the first
// call and later calls find it done.
void SpRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Split Print-Split the records and printing";
        t.rect = CRect(0, 0, 260, 170);
        t.dwStyle |= DS_MODALFRAME;
        // The order of the items is the tab order. WS_GROUP on the "by size" button starts the
        // radio group and WS_GROUP on the field edit ends it; DDX_Radio relies on this to number
        // the two buttons 0 and 1.
        t.items = {
            {u"STATIC", kSpStatic, u"Name:", 0, CRect(7, 9, 50, 19), 0},
            {u"EDIT", IDC_SP_NAME, u"", 0, CRect(52, 7, 190, 19), tab | ES_AUTOHSCROLL},
            {u"BUTTON", IDC_SP_INSERT_FIELD, u"Data Fields", 0, CRect(195, 5, 219, 21), tab},
            {u"BUTTON", IDC_SP_INSERT_VARIABLE, u"User Variable", 0, CRect(224, 5, 248, 21), tab},
            {u"STATIC", kSpStatic, u"Records Range", 0, CRect(7, 30, 70, 40), 0},
            {u"EDIT", IDC_SP_FROM, u"", 0, CRect(75, 28, 120, 40), tab | ES_NUMBER},
            {u"STATIC", kSpStatic, u"-", 0, CRect(124, 30, 130, 40), 0},
            {u"EDIT", IDC_SP_TO, u"", 0, CRect(134, 28, 180, 40), tab | ES_NUMBER},
            {u"STATIC", kSpStatic, u"Each:", 0, CRect(7, 50, 40, 60), 0},
            {u"EDIT", IDC_SP_COPIES, u"", 0, CRect(45, 48, 90, 60), tab | ES_NUMBER},
            {u"STATIC", kSpStatic, u"Copies.", 0, CRect(94, 50, 130, 60), 0},
            {u"BUTTON", IDC_SP_BY_SIZE, u"Split print by size", 0, CRect(7, 72, 120, 82),
             tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"STATIC", kSpStatic, u"Size is:", 0, CRect(125, 72, 160, 82), 0},
            {u"EDIT", IDC_SP_SIZE, u"", 0, CRect(165, 70, 215, 82), tab | ES_NUMBER},
            {u"BUTTON", IDC_SP_BY_FIELD, u"Split print by field name", 0, CRect(7, 92, 120, 102),
             BS_AUTORADIOBUTTON},
            {u"EDIT", IDC_SP_FIELD, u"", 0, CRect(125, 90, 248, 102), tab | WS_GROUP | ES_AUTOHSCROLL},
            {u"BUTTON", IDOK, u"&OK", 0, CRect(143, 148, 193, 162), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"&Cancel", 0, CRect(198, 148, 248, 162), tab},
        };
        AfxRegisterDialogTemplate(IDD_SPLIT_PRINT, std::move(t));
        return true;
    }();
    (void)bDone;
}

}  // namespace

CSplitPrintDlg::CSplitPrintDlg(CExtTabModelManager* pTemplate, CWnd* pParentWnd)
    : CCenteredDialog(IDD_SPLIT_PRINT, pParentWnd), m_pTemplate(pTemplate)
{
    // The template has to be registered before DoModal asks for it by its id.
    SpRegisterTemplate();
    // Without a template the defaults from the class stay in force. m_nFrom is not set in either
    // case and keeps 0, which SplitPrint raises to 1.
    if (m_pTemplate) {
        const CPXTemplateProperty& prop = m_pTemplate->GetTemplateProperty();
        m_nSize = prop.SplitEveryRecords;
        m_nRule = prop.SplitByField;
        m_nTo = m_pTemplate->IsMainSourceOpen() ? m_pTemplate->GetRecordCount() : 0;
        // The first sort field is offered because SplitPrint joins only neighbouring records with
        // equal values.
        m_strFieldName = m_pTemplate->GetFirstSortFieldName();
    }
}

CSplitPrintDlg::~CSplitPrintDlg() = default;

void CSplitPrintDlg::SetInsertNameHook(PXInsertNameFn pfn) { g_pfnSpInsertName = pfn; }

BOOL CSplitPrintDlg::OnInitDialog()
{
    // This must come before the base call, which moves the members into the controls: without a
    // field the "by field" button would otherwise be checked and then disabled.
    if (m_strFieldName.IsEmpty())
        m_nRule = 0;
    CCenteredDialog::OnInitDialog();
    if (SubClassButton(IDC_SP_INSERT_FIELD, 0, 0, 24, 24))
        ChangeCtrlText(IDC_SP_INSERT_FIELD, kSpIdsDataFields, u"", u"");
    if (SubClassButton(IDC_SP_INSERT_VARIABLE, 1, 0, 24, 24))
        ChangeCtrlText(IDC_SP_INSERT_VARIABLE, kSpIdsUserVariable, u"", u"");
    // Reads the radio buttons, so it has to follow the data exchange above.
    EnableByRule();
    return TRUE;
}

void CSplitPrintDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SP_NAME, m_strPartName);
    DDX_Text(pDX, IDC_SP_SIZE, m_nSize);
    DDX_Text(pDX, IDC_SP_COPIES, m_nCopies);
    DDX_Text(pDX, IDC_SP_FROM, m_nFrom);
    DDX_Text(pDX, IDC_SP_TO, m_nTo);
    // The value is the button's place in its group: 0 for IDC_SP_BY_SIZE, 1 for IDC_SP_BY_FIELD.
    DDX_Radio(pDX, IDC_SP_BY_SIZE, m_nRule);
    DDX_Text(pDX, IDC_SP_FIELD, m_strFieldName);
}

// Enables the input that belongs to the chosen rule. The rule is read from the buttons because
// m_nRule follows a click only at the next UpdateData. The "by field" choice is open only if
// m_strFieldName holds a name.
void CSplitPrintDlg::EnableByRule()
{
    const int nRule = GetCheckedRadioButton(IDC_SP_BY_SIZE, IDC_SP_BY_FIELD) == static_cast<int>(IDC_SP_BY_FIELD) ? 1 : 0;
    if (CWnd* c = GetDlgItem(IDC_SP_SIZE))
        c->EnableWindow(nRule == 0);
    if (CWnd* c = GetDlgItem(IDC_SP_BY_FIELD))
        c->EnableWindow(!m_strFieldName.IsEmpty());
    if (CWnd* c = GetDlgItem(IDC_SP_FIELD))
        c->EnableWindow(nRule == 1 && !m_strFieldName.IsEmpty());
}

void CSplitPrintDlg::InsertName(int nMode)
{
    CString strName;
    if (!g_pfnSpInsertName || !g_pfnSpInsertName(this, m_pTemplate, nMode, strName) || strName.IsEmpty())
        return;
    // The square brackets make the name a token that ExpandSplitPartName replaces with the value.
    const CString strToken = u"[" + strName + u"]";
    CWnd* pWnd = GetDlgItem(IDC_SP_NAME);
    // In an edit control the token goes in at the caret or over the selected text; any other
    // window gets it at the end.
    if (auto* pEdit = dynamic_cast<CEdit*>(pWnd))
        pEdit->ReplaceSel(strToken.GetString());
    else if (pWnd)
        pWnd->SetWindowText((pWnd->GetWindowText() + strToken).GetString());
}

BOOL CSplitPrintDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && (nID == IDC_SP_BY_SIZE || nID == IDC_SP_BY_FIELD)) {
        // The base class handles the click first, then the inputs follow the buttons.
        CCenteredDialog::OnCommand(wParam, lParam);
        EnableByRule();
        return TRUE;
    }
    if (nCode == BN_CLICKED && (nID == IDC_SP_INSERT_FIELD || nID == IDC_SP_INSERT_VARIABLE)) {
        InsertName(nID == IDC_SP_INSERT_FIELD ? 0 : 1);
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CSplitPrintDlg::OnOK()
{
    // Input that fails the exchange, such as a number field without a number, leaves the dialog
    // open and the template unchanged.
    if (!UpdateData(TRUE))
        return;
    if (m_pTemplate) {
        CPXTemplateProperty& prop = m_pTemplate->GetTemplateProperty();
        prop.SplitPrintFlag = 1;
        prop.SplitByField = m_nRule;
        // Only the value of the chosen rule is stored; the template keeps the other one. A size
        // below 1 becomes 1.
        if (m_nRule == 1)
            prop.SplitFieldName = m_strFieldName;
        else
            prop.SplitEveryRecords = std::max(m_nSize, 1);
        m_nFrom = std::max(m_nFrom, 0);
        m_nTo = std::max(m_nTo, 0);
        // With an open source both ends are limited to the record count: 1 to 500 with 120 records
        // becomes 1 to 120.
        if (m_pTemplate->IsMainSourceOpen()) {
            const int nRecords = m_pTemplate->GetRecordCount();
            m_nFrom = std::min(m_nFrom, nRecords);
            m_nTo = std::min(m_nTo, nRecords);
        } else {
            // Without an open source there are no records to select from, so the end of the range
            // becomes the template's page count.
            prop.SelectionMode = CPXTemplateProperty::kSelectPageCount;
            prop.PageCount = m_nTo;
        }
    }
    EndDialog(IDOK);
}
