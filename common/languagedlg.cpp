#include "languagedlg.h"

#include "profilestore.h"
#include "registry.h"
#include "uiscript.h"

#include <QApplication>
#include <QGuiApplication>

#include <array>

IMPLEMENT_DYNAMIC(CLanguageDlg, CCenteredDialog)

namespace {

constexpr std::array<CLanguageDlg::Entry, 11> kLangDlgEntries = {{
    {u"English - English", 1252},
    {u"Chinese - 中文(简体)", 2052},
    {u"Chinese - 中文(繁體)", 1028},
    {u"Italian - Italiano", 1040},
    {u"French - Français", 1036},
    {u"Spanish - Español", 1034},
    {u"Portuguese - Português", 2070},
    {u"Arabic - العربية", 1025},
    {u"Japanese - 日本語", 1041},
    {u"German - Deutsch", 1031},
    {u"Russian - русский", 1049},
}};

constexpr const char16_t* kLangDlgProfile = u"Pellarion";
constexpr const char16_t* kLangDlgRegistryKey = u"Corvane Software";
constexpr const char16_t* kLangDlgSection = u"Setting";
constexpr const char16_t* kLangDlgValue = u"Language";

void LangDlgRegisterTemplate()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE tmpl;
        tmpl.strCaption = u"Select Language";
        tmpl.rect = CRect(0, 0, 186, 76);
        tmpl.dwStyle |= DS_MODALFRAME;
        tmpl.items = {
            {u"BUTTON", 0xFFFF, u"Language", 0, CRect(7, 7, 179, 46), BS_GROUPBOX},
            {u"COMBOBOX", CLanguageDlg::kListID, u"", 0, CRect(16, 22, 170, 120),
             WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
            {u"BUTTON", IDOK, u"OK", 0, CRect(75, 54, 125, 68), WS_TABSTOP | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(129, 54, 179, 68), WS_TABSTOP},
        };
        AfxRegisterDialogTemplate(CLanguageDlg::IDD, tmpl);
        return true;
    }();
    (void)bDone;
}

// Points the settings store at the family profile for its lifetime.
class LangDlgFamilyProfile {
public:
    LangDlgFamilyProfile() : m_strApp(GetProfileAppName()), m_strKey(GetProfileRegistryKey())
    {
        SetProfileAppName(kLangDlgProfile);
        SetProfileRegistryKey(kLangDlgRegistryKey);
    }
    ~LangDlgFamilyProfile()
    {
        SetProfileAppName(m_strApp);
        SetProfileRegistryKey(m_strKey);
    }
    LangDlgFamilyProfile(const LangDlgFamilyProfile&) = delete;
    LangDlgFamilyProfile& operator=(const LangDlgFamilyProfile&) = delete;

private:
    CString m_strApp;
    CString m_strKey;
};

}  // namespace

std::span<const CLanguageDlg::Entry> CLanguageDlg::GetEntries() { return kLangDlgEntries; }

CLanguageDlg::CLanguageDlg(int nLanguage) : CCenteredDialog(IDD, nullptr), m_nLanguage(nLanguage)
{
    LangDlgRegisterTemplate();
}

void CLanguageDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_wndList);
}

BOOL CLanguageDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    int nSelect = 0;
    for (const Entry& entry : kLangDlgEntries) {
        const int nIndex = m_wndList.AddString(entry.pszText);
        m_wndList.SetItemData(nIndex, static_cast<DWORD_PTR>(entry.nValue));
    }
    for (int i = 0; i < m_wndList.GetCount(); ++i)
        if (static_cast<int>(m_wndList.GetItemData(i)) == m_nLanguage) {
            nSelect = i;
            break;
        }
    m_wndList.SetCurSel(nSelect);
    return TRUE;
}

void CLanguageDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nIndex = m_wndList.GetCurSel();
    if (nIndex >= 0)
        m_nLanguage = static_cast<int>(m_wndList.GetItemData(nIndex));
    EndDialog(IDOK);
}

int CLanguageDlg::ReadStoredLanguage()
{
    const LangDlgFamilyProfile family;
    CProfileStore store;
    return store.GetProfileInt(kLangDlgSection, kLangDlgValue, 0);
}

BOOL CLanguageDlg::WriteStoredLanguage(int nLanguage)
{
    const LangDlgFamilyProfile family;
    CProfileStore store;
    return store.WriteProfileInt(kLangDlgSection, kLangDlgValue, nLanguage);
}

BOOL CLanguageDlg::IsBatchRun()
{
    if (CUiScript::GetCurrent())
        return FALSE;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return TRUE;
    return QGuiApplication::platformName() == u"offscreen";
}

int CLanguageDlg::SelectAtStartup()
{
    const int nStored = ReadStoredLanguage();
    if (nStored != 0 || IsBatchRun())
        return nStored;
    CLanguageDlg dlg(0);
    if (dlg.DoModal() != IDOK)
        return 0;
    WriteStoredLanguage(dlg.m_nLanguage);
    return dlg.m_nLanguage;
}
