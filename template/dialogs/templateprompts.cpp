/*
 * Supplies the user-facing side of template prompts by placing functions in the shared
 * TemplatePromptHooks. InstallTemplatePrompts has to run before those hooks lead here. A password
 * request first asks QvIsBatchRun: in a batch run it is logged and refused, otherwise one of two
 * dialogs with a common base collects the text.
 */
#include "templateprompts.h"

#include "manager/templatepassword.h"
#include "uiscript.h"
#include "winapp.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr UINT kPromptsInfoIcon = 0x40;  // MB_ICONINFORMATION

void RegisterPasswordTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const struct {
            UINT nId;
            const char16_t* pszTitle;
            const char16_t* pszGroup;
        } kinds[] = {
            {CPermitPasswordDlg::IDD, u"Permit Password", u"Enter Permit password"},
            {CDocumentPasswordDlg::IDD, u"Document Password", u"Enter Document Password"},
        };
        // Both dialogs share one layout and differ only in id, title and group caption, so a
        // change to the items here reaches both.
        for (const auto& kind : kinds) {
            AFX_DIALOG_TEMPLATE tmpl;
            tmpl.strCaption = kind.pszTitle;
            tmpl.rect = CRect(0, 0, 251, 114);
            tmpl.dwStyle |= DS_MODALFRAME | DS_CENTER;
            tmpl.items = {
                {u"BUTTON", 0xFFFF, kind.pszGroup, 0, CRect(7, 7, 244, 88), BS_GROUPBOX},
                {u"STATIC", 0xFFFF,
                 u"The file you are attempting to open is protected by a password. Enter the password in the text "
                 u"box to proceed or contact your administrator if you require assistance. ",
                 0, CRect(46, 18, 236, 56), SS_LEFT},
                {u"EDIT", CTemplatePasswordDlg::IDC_PASSWORD_EDIT, u"", 0, CRect(46, 62, 236, 76),
                 tab | ES_PASSWORD | ES_AUTOHSCROLL},
                {u"BUTTON", IDOK, u"OK", 0, CRect(140, 94, 190, 108), tab | BS_DEFPUSHBUTTON},
                {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(194, 94, 244, 108), tab},
            };
            AfxRegisterDialogTemplate(kind.nId, tmpl);
        }
        return true;
    }();
    (void)bDone;
}

// FALSE means refused or cancelled, and strTyped is then untouched. Any prompt other than
// kPasswordPromptOpen is treated as the permit password.
BOOL AskTemplatePassword(UINT nPrompt, CString& strTyped)
{
    // A modal dialog would wait forever with nobody there to answer it, so the request fails at
    // once.
    if (QvIsBatchRun()) {
        QvLogLine(nPrompt == kPasswordPromptOpen
                      ? CString(u"The template's open password cannot be asked in a batch run: refused.")
                      : CString(u"The template's permit password cannot be asked in a batch run: refused."));
        return FALSE;
    }
    // Both objects are built but only the chosen one is shown. They live to the end of the
    // function, which keeps the base reference valid while the password is copied.
    CDocumentPasswordDlg openDlg;
    CPermitPasswordDlg permitDlg;
    CTemplatePasswordDlg& dlg = nPrompt == kPasswordPromptOpen ? static_cast<CTemplatePasswordDlg&>(openDlg)
                                                               : static_cast<CTemplatePasswordDlg&>(permitDlg);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strTyped = dlg.m_strPassword;
    return TRUE;
}

// Adds the information icon to the caller's button flags: MB_YESNO, 4, becomes 0x44.
int ShowTemplateMessage(const CString& strText, UINT nType)
{
    return AfxMessageBox(strText, nType | kPromptsInfoIcon);
}

}  // namespace

// The order matters: a current UI script can answer dialogs, so it counts as interactive even on
// the offscreen platform. A missing application object, or one that is not a QApplication, cannot
// show widgets and counts as batch.
BOOL QvIsBatchRun()
{
    if (CUiScript::GetCurrent())
        return FALSE;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return TRUE;
    return QGuiApplication::platformName() == u"offscreen";
}

// The text is passed as an argument to "%s", so a percent sign in it is not taken as a format.
void QvLogLine(const CString& strText) { qWarning("%s", strText.ToUtf8().c_str()); }

// Only empty hooks are filled, so one set earlier stays in force and a second call changes
// nothing.
void InstallTemplatePrompts()
{
    TemplatePromptHooks& hooks = TheTemplatePromptHooks();
    if (!hooks.pfnAskPassword)
        hooks.pfnAskPassword = &AskTemplatePassword;
    if (!hooks.pfnMessageBox)
        hooks.pfnMessageBox = &ShowTemplateMessage;
}

CTemplatePasswordDlg::CTemplatePasswordDlg(UINT nIDTemplate, CWnd* pParent) : CCenteredDialog(nIDTemplate, pParent)
{
    RegisterPasswordTemplates();
}

// FALSE keeps the focus on the password edit, so the user can type straight away.
BOOL CTemplatePasswordDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (CWnd* pEdit = GetDlgItem(IDC_PASSWORD_EDIT))
        pEdit->SetFocus();
    return FALSE;
}

void CTemplatePasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD_EDIT, m_strPassword);
}

// The IDD named here is this class's own, and it selects the template with the matching title.
CPermitPasswordDlg::CPermitPasswordDlg(CWnd* pParent) : CTemplatePasswordDlg(IDD, pParent) {}

CDocumentPasswordDlg::CDocumentPasswordDlg(CWnd* pParent) : CTemplatePasswordDlg(IDD, pParent) {}
