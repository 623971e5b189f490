/*
 * Runs three small modal dialogs whose templates are registered together by whichever is
 * constructed first. Each takes its input from public members set before DoModal and leaves its
 * result in public members. The search dialog starts from the clipboard, the pick list from hits
 * collected with AddHit, and the name dialog checks its entry against m_arUsedNames before it
 * closes.
 */
#include "stringdlgs.h"

#include "oledata.h"
#include "vdpdlgsupport.h"

#include <QString>

IMPLEMENT_DYNAMIC(CFindStringDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CSelectStringDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CNameSettingDlg, CCenteredDialog)

namespace {

void StringDlgRegisterTemplates()
{
    // Each constructor calls this function, but the static lets the registration run just once,
    // for all three templates.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE find;
        find.strCaption = u"Find String";
        find.rect = CRect(0, 0, 220, 90);
        find.dwStyle |= DS_MODALFRAME;
        find.items = {
            {u"EDIT", CFindStringDlg::kTextID, u"", 0, CRect(7, 7, 213, 62),
             tab | ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, CRect(109, 70, 159, 84), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(163, 70, 213, 84), tab},
        };
        AfxRegisterDialogTemplate(CFindStringDlg::IDD, find);

        AFX_DIALOG_TEMPLATE pick;
        pick.strCaption = u"Select String";
        pick.rect = CRect(0, 0, 220, 160);
        pick.dwStyle |= DS_MODALFRAME;
        pick.items = {
            {u"LISTBOX", CSelectStringDlg::kListID, u"", 0, CRect(7, 7, 213, 132), tab | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(109, 138, 159, 152), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(163, 138, 213, 152), tab},
        };
        AfxRegisterDialogTemplate(CSelectStringDlg::IDD, std::move(pick));

        AFX_DIALOG_TEMPLATE name;
        name.strCaption = u"Name Setting";
        name.rect = CRect(0, 0, 220, 60);
        name.dwStyle |= DS_MODALFRAME;
        name.items = {
            {u"STATIC", 0xFFFF, u"New Name:", 0, CRect(7, 9, 60, 17), 0},
            {u"EDIT", CNameSettingDlg::kNameID, u"", 0, CRect(62, 7, 213, 18), tab | ES_AUTOHSCROLL},
            {u"BUTTON", IDOK, u"OK", 0, CRect(109, 38, 159, 52), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(163, 38, 213, 52), tab},
        };
        AfxRegisterDialogTemplate(CNameSettingDlg::IDD, std::move(name));
        return true;
    }();
    (void)bDone;
}

// The clipboard's text in its ANSI format; empty when it cannot be opened or holds none.
CString FindDlgClipboardText()
{
    // Nothing was opened here, so this exit must not call CloseClipboard; every later path does.
    if (!OpenClipboard(nullptr))
        return CString();
    CString strText;
    // The handle remains the clipboard's property: it is locked for reading and unlocked, but not
    // freed.
    if (HANDLE hData = GetClipboardData(CF_TEXT)) {
        const auto* p = static_cast<const char*>(GlobalLock(hData));
        const std::size_t n = GlobalSize(hData);
        if (p) {
            std::size_t len = 0;
            // The scan stops at the terminator or at the block's size, whichever comes first, so a
            // block without a zero byte is not read past its end.
            while (len < n && p[len] != '\0')
                ++len;
            // CF_TEXT bytes are in the local code page, so they pass through QString to become the
            // UTF-8 that FromUtf8 expects.
            strText = CString::FromUtf8(QString::fromLocal8Bit(p, static_cast<qsizetype>(len)).toStdString());
        }
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return strText;
}

}  // namespace

CFindStringDlg::CFindStringDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { StringDlgRegisterTemplates(); }

void CFindStringDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextID, m_strFind);
}

// Whatever a caller put in m_strFind is replaced, even by an empty text when the clipboard has
// none. The edit is filled by hand because the base call has already done its data exchange. FALSE
// tells the framework that the focus was set here; TRUE would move it to the first control.
BOOL CFindStringDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlFont(kTextID);
    m_strFind = FindDlgClipboardText();
    m_strFind.Trim();
    auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(kTextID));
    if (pEdit) {
        pEdit->SetWindowText(m_strFind);
        pEdit->SetSel(0, -1);
        GotoDlgCtrl(pEdit);
    }
    return FALSE;
}

void CFindStringDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Only the ends are trimmed, so line breaks inside the text stay. An empty text still closes
    // with IDOK, and the caller has to check for it.
    m_strFind.Trim();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Select string

CSelectStringDlg::CSelectStringDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { StringDlgRegisterTemplates(); }

// Keeps the two arrays parallel, index for index. Hits must be added before DoModal, since the
// list is filled from them once, in OnInitDialog.
void CSelectStringDlg::AddHit(int nPosition, const CString& strText)
{
    m_arPositions.Add(nPosition);
    m_arTexts.Add(strText);
}

BOOL CSelectStringDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    m_list.SetItemHeight(18);
    m_list.SubclassDlgItem(kListID, this);
    // The position travels as the item's value, so OnOK can read it from the selected line without
    // going back to the arrays.
    for (INT_PTR i = 0; i < m_arTexts.GetSize(); ++i)
        m_list.AddItem(m_arTexts[i].GetString(), 3461, static_cast<DWORD_PTR>(m_arPositions[i]));
    // Preselecting the first hit lets Enter accept it at once; an empty list gets no selection.
    m_list.SetCurSel(m_list.GetCount() > 0 ? 0 : -1);
    return TRUE;
}

// Without a selection both results keep their earlier values. The return code depends on the text
// alone: with m_strText empty, OK ends as IDCANCEL, so IDOK always comes with a text.
void CSelectStringDlg::OnOK()
{
    const int nSel = m_list.GetCurSel();
    if (nSel >= 0) {
        m_nPosition = static_cast<int>(m_list.GetItemValue(nSel));
        m_strText = m_list.GetItemText(nSel);
    }
    EndDialog(m_strText.IsEmpty() ? IDCANCEL : IDOK);
}

// ---------------------------------------------------------------------------------------
// Name setting

CNameSettingDlg::CNameSettingDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { StringDlgRegisterTemplates(); }

void CNameSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameID, m_strName);
}

// The name is compared as typed, without trimming, so "Label " does not clash with a used "Label".
// The result is both the verdict and the text id that OnOK shows.
UINT CNameSettingDlg::CheckName() const
{
    if (m_strName.IsEmpty())
        return kEmptyID;
    for (INT_PTR i = 0; i < m_arUsedNames.GetSize(); ++i)
        if (m_arUsedNames[i] == m_strName)
            return kUsedID;
    return 0;
}

// A refused name gets its message and the dialog stays open with the entry in place, so IDOK means
// that CheckName returned 0.
void CNameSettingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (const UINT nRefused = CheckName()) {
        VdMessage(nRefused == kEmptyID ? VdText(kEmptyID, u"Name is empty, you must enter a name.")
                                       : VdText(kUsedID, u"This name has been used!"),
                  MB_OK, nRefused);
        return;
    }
    EndDialog(IDOK);
}
