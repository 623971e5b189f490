#include "aboutdlg.h"

#include "oledata.h"

#include <QString>

IMPLEMENT_DYNAMIC(CAboutDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CCommentsDlg, CCenteredDialog)

namespace {

CString& AboutDlgFileVersion()
{
    static CString s;
    return s;
}

CString& AboutDlgLegal()
{
    static CString s;
    return s;
}

void AboutDlgRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE about;
        about.strCaption = u"About Solutions";
        about.rect = CRect(0, 0, 260, 170);
        about.dwStyle |= DS_MODALFRAME;
        about.items = {
            {u"STATIC", CAboutDlg::kProductID, u"", 0, CRect(10, 10, 250, 20), SS_LEFT},
            {u"STATIC", CAboutDlg::kVersionID, u"", 0, CRect(10, 24, 250, 34), SS_LEFT},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 38, 250, 39), SS_LEFT},
            {u"STATIC", CAboutDlg::kLegalID, u"", 0, CRect(10, 44, 250, 54), SS_LEFT},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 58, 250, 68), SS_LEFT},
            {u"EDIT", CAboutDlg::kDescriptionID, u"", 0, CRect(10, 72, 250, 138),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 142, 250, 143), SS_LEFT},
            {u"BUTTON", IDOK, u"OK", 0, CRect(200, 148, 250, 162), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(CAboutDlg::IDD, about);

        AFX_DIALOG_TEMPLATE comments;
        comments.strCaption = u"Comments";
        comments.rect = CRect(0, 0, 260, 150);
        comments.dwStyle |= DS_MODALFRAME;
        comments.items = {
            {u"EDIT", CCommentsDlg::kCommentID, u"", 0, CRect(7, 7, 253, 110), tab | ES_MULTILINE | WS_VSCROLL},
            {u"BUTTON", CCommentsDlg::kPopUpID, u"Pop up comments after file open.", 0, CRect(7, 115, 253, 126),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(149, 130, 199, 144), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(203, 130, 253, 144), tab},
        };
        AfxRegisterDialogTemplate(CCommentsDlg::IDD, comments);

        return true;
    }();
    (void)bDone;
}

}  // namespace

CAboutDlg::CAboutDlg(const CString& strProductCaption, const CString& strDescription)
    : CCenteredDialog(IDD), m_strProductCaption(strProductCaption), m_strDescription(strDescription)
{
    AboutDlgRegisterTemplates();
}

void CAboutDlg::SetVersionResource(const CString& strFileVersion, const CString& strLegalCopyright)
{
    AboutDlgFileVersion() = strFileVersion;
    AboutDlgLegal() = strLegalCopyright;
}

CString CAboutDlg::GetLegalCopyright() { return AboutDlgLegal(); }

CString CAboutDlg::GetVersionText() { return CleanVersionText(AboutDlgFileVersion()); }

CString CAboutDlg::CleanVersionText(const CString& strFile)
{
    CString v;
    for (int i = 0; i < strFile.GetLength(); ++i) {
        const char16_t ch = strFile[i];
        if (ch != u' ')
            v += ch == u',' ? u'.' : ch;
    }
    return v.IsEmpty() ? CString(u"None VerSion Supprot") : v;
}

CString CAboutDlg::FormatVersionLine(const CString& strVersionText)
{
    const int n = strVersionText.GetLength();
    if (n <= 8)
        return strVersionText;
    CString strDate = strVersionText.Right(7);
    strDate.Replace(u".", u"");
    bool bDigits = strDate.GetLength() == 6;
    for (int i = 0; bDigits && i < 6; ++i)
        bDigits = strDate[i] >= u'0' && strDate[i] <= u'9';
    if (!bDigits)
        return strVersionText;
    CString strLine;
    strLine.Format(u"Version %s | Build %s/%s/20%s", strVersionText.Left(n - 8).GetString(),
                   strDate.Mid(2, 2).GetString(), strDate.Mid(4, 2).GetString(), strDate.Left(2).GetString());
    return strLine;
}

BOOL CAboutDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (!m_strDescription.IsEmpty())
        SetDlgItemText(kDescriptionID, m_strDescription);
    SetDlgItemText(kVersionID, FormatVersionLine(GetVersionText()));
    CString strProduct;
    strProduct.Format(u"%s (Variable Data Printing Solutions)", m_strProductCaption.GetString());
    SetDlgItemText(kProductID, strProduct);
    SetDlgItemText(kLegalID, GetLegalCopyright());
    return TRUE;
}

CCommentsDlg::CCommentsDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { AboutDlgRegisterTemplates(); }

void CCommentsDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kPopUpID, m_bPopUp);
    DDX_Text(pDX, kCommentID, m_strComment);
}

BOOL CCommentsDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlFont(kCommentID);
    return TRUE;
}

void CCommentsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

BOOL CCommentsDlg::ShowOnOpen(int& nShowCommentOnOpen, CString& strCommentText, CWnd* pParent)
{
    if (nShowCommentOnOpen != 1 || strCommentText.IsEmpty())
        return FALSE;
    CCommentsDlg dlg(pParent);
    dlg.m_bPopUp = nShowCommentOnOpen;
    dlg.m_strComment = strCommentText;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    nShowCommentOnOpen = dlg.m_bPopUp;
    strCommentText = dlg.m_strComment;
    return TRUE;
}

