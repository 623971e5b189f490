/*
 * A picker for one name out of five kinds, the kind being fixed at construction. FillList loads
 * the names from the template or from the fixed catalogues of the expression manager, and
 * OnInitDialog arranges the controls for either a value preview or a description. Each selection
 * change stores the name and refreshes that text through MakePreviewText. OK reads the selection
 * once more and leaves the result in m_strName.
 */
#include "insertvardatadlg.h"

#include "express/pxexpressmanager.h"
#include "manager/extabmodelmanager.h"
#include "stringdlgs.h"
#include "vdpdlgsupport.h"

IMPLEMENT_DYNAMIC(CInsertVarDataDlg, CCenteredDialog)

namespace {

// System variables before this catalogue position are not offered.
constexpr int kFirstOfferedVariable = 6;
// FillList stops before this position, so positions 6 to 22 are offered, 17 variables in all.
constexpr int kVariableCount = 23;
constexpr int kFunctionCount = 8;

// Called from the constructor so that the template is known before the dialog is shown; the static
// initialiser makes it run once per process.
void InsertVarRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CInsertVarDataDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Insert";
        t.rect = CRect(0, 0, 300, 230);
        t.dwStyle |= DS_MODALFRAME;
        // The description box overlaps the lower part of the list and of the preview. OnInitDialog
        // hides what the kind does not use and resizes the list, so a change to these rectangles
        // has to be checked for both layouts.
        t.items = {
            {u"STATIC", D::kCaptionID, u"Name List", 0, CRect(7, 7, 293, 17), 0},
            {u"BUTTON", D::kFindID, u"F.", 0, CRect(7, 206, 27, 222), tab},
            {u"LISTBOX", D::kListID, u"", 0, CRect(7, 20, 138, 200), tab | WS_VSCROLL | WS_BORDER},
            {u"STATIC", D::kPreviewCaptionID, u"Data Preview", 0, CRect(145, 20, 293, 30), 0},
            {u"EDIT", D::kPreviewID, u"", 0, CRect(145, 32, 293, 200),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER},
            {u"EDIT", D::kDescriptionID, u"", 0, CRect(7, 140, 293, 200),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(189, 208, 239, 222), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(243, 208, 293, 222), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, std::move(t));
        return true;
    }();
    (void)bDone;
}

}  // namespace

CInsertVarDataDlg::CInsertVarDataDlg(int nListKind, CExtTabModelManager* pTemplate, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_nListKind(nListKind), m_pTemplate(pTemplate)
{
    InsertVarRegisterTemplate();
}

// OnInitDialog builds the window title and the caption from this word. A kind outside 0 to 4 gives
// an empty word.
CString CInsertVarDataDlg::GetTitleWord(int nListKind)
{
    switch (nListKind) {
    case kindDataField: return VdText(3971, u"Data Fields");
    case kindUserVariable: return VdText(3973, u"User Variable");
    case kindShareName: return VdText(3972, u"Share Name");
    case kindGlobalVariable: return VdText(3974, u"Global Variable");
    case kindGlobalFunction: return VdText(3975, u"Global Function");
    default: return CString();
    }
}

void CInsertVarDataDlg::FillList()
{
    // The list is emptied first, so a refill does not double the names. The first three kinds need
    // a template and leave the list empty without one; the two global kinds do not use it.
    m_list.ResetContent();
    switch (m_nListKind) {
    case kindDataField:
        if (m_pTemplate)
            for (int i = 0; i < m_pTemplate->GetFieldCount(); ++i)
                m_list.AddItem(m_pTemplate->GetFieldName(i).GetString(), kItemIconID, 0);
        break;
    case kindUserVariable:
        if (m_pTemplate) {
            CStringArray names;
            m_pTemplate->GetExpressManager().GetExpressionNames(names);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                m_list.AddItem(names[i].GetString(), kItemIconID, 0);
        }
        break;
    case kindShareName:
        if (m_pTemplate) {
            CStringList names;
            m_pTemplate->GetBoundFieldNames(names);
            for (POSITION pos = names.GetHeadPosition(); pos;)
                m_list.AddItem(names.GetNext(pos).GetString(), kItemIconID, 0);
        }
        break;
    case kindGlobalVariable:
        // The catalogue position travels as the item's value because it differs from the row: row
        // 0 holds variable 6. MakePreviewText needs it to find the description.
        for (int i = kFirstOfferedVariable; i < kVariableCount; ++i)
            m_list.AddItem(CPXExpressManager::GetSystemVariableName(i).GetString(), kItemIconID,
                           static_cast<DWORD_PTR>(i));
        break;
    case kindGlobalFunction:
        for (int i = 0; i < kFunctionCount; ++i)
            m_list.AddItem(CPXExpressManager::GetFunctionSignature(i).GetString(), kItemIconID,
                           static_cast<DWORD_PTR>(i));
        break;
    default: break;
    }
}

BOOL CInsertVarDataDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SubClassButton(kFindID, 0, 0, 24, 24);
    m_list.SetItemHeight(22);
    m_list.SubclassDlgItem(kListID, this);
    FillList();

    // Fields and user variables have a value per record to show; the other kinds have only a text
    // about the name.
    const BOOL bPreview = m_nListKind == kindDataField || m_nListKind == kindUserVariable;
    VdShow(this, kPreviewID, bPreview);
    VdShow(this, kPreviewCaptionID, bPreview);
    VdShow(this, kDescriptionID, !bPreview);
    if (!bPreview) {
        // The list takes the description's width and ends 10 pixels above it.
        CRect rcDesc, rcList;
        GetDlgItem(kDescriptionID)->GetWindowRect(&rcDesc);
        ScreenToClient(&rcDesc);
        m_list.GetWindowRect(&rcList);
        ScreenToClient(&rcList);
        // The last argument is a height, not a bottom edge. With the list top at 40 and the
        // description top at 280 it is 230, so the list ends at 270.
        m_list.MoveWindow(rcDesc.left, rcList.top, rcDesc.Width(), rcDesc.top - 10 - rcList.top);
    }
    const CString strWord = GetTitleWord(m_nListKind);
    SetWindowText(CString(u"Insert ") + strWord);
    SetDlgItemText(kCaptionID, CString(u"Please select a ") + strWord + u" from below:");
    // Nothing has been selected yet, so this shows the text of the first item and stores its name.
    // OnOK still asks for a real selection.
    OnSelChangeList();
    return TRUE;
}

BOOL CInsertVarDataDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID == kListID && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelChangeList();
        return TRUE;
    }
    if (nID == kListID && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    if (nID == kFindID && HIWORD(wParam) == BN_CLICKED) {
        OnFind();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

CString CInsertVarDataDlg::MakePreviewText(int nItem) const
{
    // Covers an empty list and the -1 of no selection, so the item calls below get a valid row.
    if (nItem < 0 || nItem >= m_list.GetCount())
        return CString();
    const CString strName = m_list.GetItemText(nItem);
    CString strText;
    switch (m_nListKind) {
    case kindDataField:
    case kindUserVariable:
        if (!m_pTemplate)
            break;
        // The loop does not ask for the record count: it always adds 25 lines, one for each record
        // number from 0 to 24.
        for (int r = 0; r < kPreviewRecords; ++r) {
            strText += m_nListKind == kindDataField ? m_pTemplate->GetRecordFieldValue(r, strName)
                                                    : m_pTemplate->GetVariableValue(r, strName);
            strText += u"\r\n";
        }
        break;
    case kindShareName: strText = u"This is a share name - used for eform control!"; break;
    case kindGlobalVariable:
    case kindGlobalFunction: {
        // Uses the stored catalogue position, not the row, which is 6 lower for system variables.
        const int nIndex = static_cast<int>(m_list.GetItemValue(nItem));
        strText = strName + u"\r\r\t-- " +
                  (m_nListKind == kindGlobalVariable ? CPXExpressManager::GetSystemVariableDescription(nIndex)
                                                     : CPXExpressManager::GetFunctionDescription(nIndex));
        break;
    }
    default: break;
    }
    return strText;
}

void CInsertVarDataDlg::OnSelChangeList()
{
    int nSel = m_list.GetCurSel();
    if (nSel < 0)
        nSel = 0;
    // Reached with row 0 when the list is empty; the name and the text shown stay as they were.
    if (nSel >= m_list.GetCount())
        return;
    m_strName = m_list.GetItemText(nSel);
    const BOOL bPreview = m_nListKind == kindDataField || m_nListKind == kindUserVariable;
    SetDlgItemText(bPreview ? kPreviewID : kDescriptionID, MakePreviewText(nSel));
}

int CInsertVarDataDlg::FindNextItem(int nAfter, const CString& strText) const
{
    // Starting one past nAfter lets a repeated search move on instead of finding the same item.
    // With no selection nAfter is -1 and the search starts at row 0.
    for (int i = std::max(nAfter + 1, 0); i < m_list.GetCount(); ++i)
        if (m_list.GetItemText(i).Find(strText) >= 0)
            return i;
    return -1;
}

void CInsertVarDataDlg::OnFind()
{
    CFindStringDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strFind.IsEmpty())
        return;
    // Without a further match the selection stays where it is.
    const int nFound = FindNextItem(m_list.GetCurSel(), dlg.m_strFind);
    if (nFound >= 0)
        m_list.SetCurSel(nFound);
}

void CInsertVarDataDlg::OnOK()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0) {
        EndDialog(IDCANCEL);
        return;
    }
    // Read again from the selection, so the returned name is that of the row selected now,
    // whichever way it came to be selected.
    m_strName = m_list.GetItemText(nSel);
    EndDialog(IDOK);
}
