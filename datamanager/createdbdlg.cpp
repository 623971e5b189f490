/*
 * Builds the dialog from a template made in code, fills it with the folder and name kept in the
 * application profile, and turns the user's choice into a result code and a database path. The
 * constructor registers the template, OnInitDialog loads the stored values, and the button
 * handlers move data between the controls and m_nChoice, m_strFolder and m_strName through
 * UpdateData. They read the controls first, because the helpers that enable controls and fill the
 * list take their input from these members.
 */
#include "createdbdlg.h"

#include "controls.h"
#include "folderbrowser.h"
#include "winapp.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr LPCTSTR kDbDlgSection = u"Tabrovane";
constexpr LPCTSTR kDbDlgFolderKey = u"ImportFolder";
constexpr LPCTSTR kDbDlgNameKey = u"ImportName";

void RegisterCreateDbTemplate()
{
    // The static is initialised once, so later dialogs reuse the template that is already
    // registered.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Create or Open Database";
        t.rect = CRect(0, 0, 260, 120);
        t.dwStyle |= DS_MODALFRAME;
        // DDX_Radio numbers the buttons of a group by their order here, not by id: Open comes
        // first and gives 0, Create gives 1. WS_GROUP on the folder box ends that group.
        // Reordering the buttons would change the meaning of m_nChoice.
        t.items = {
            {u"BUTTON", CCreateDatabaseDlg::IDC_DB_OPEN, u"Open an Existing Data Source", 0, CRect(10, 8, 250, 20),
             tab | WS_GROUP | BS_AUTORADIOBUTTON},
            {u"BUTTON", CCreateDatabaseDlg::IDC_DB_CREATE, u"Create a New Access Database", 0, CRect(10, 24, 250, 36),
             BS_AUTORADIOBUTTON},
            {u"STATIC", 0xFFFF, u"Folder:", 0, CRect(20, 44, 60, 54), SS_LEFT},
            {u"EDIT", CCreateDatabaseDlg::IDC_DB_FOLDER, u"", 0, CRect(62, 42, 196, 54), tab | WS_GROUP | ES_AUTOHSCROLL},
            {u"BUTTON", CCreateDatabaseDlg::IDC_DB_BROWSE, u"&Browse...", 0, CRect(200, 41, 250, 55), tab},
            {u"STATIC", 0xFFFF, u"Name:", 0, CRect(20, 64, 60, 74), SS_LEFT},
            {u"COMBOBOX", CCreateDatabaseDlg::IDC_DB_NAME, u"", 0, CRect(62, 62, 250, 120), tab | CBS_DROPDOWN},
            {u"BUTTON", IDOK, u"OK", 0, CRect(146, 98, 196, 112), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(200, 98, 250, 112), tab},
        };
        AfxRegisterDialogTemplate(CCreateDatabaseDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCreateDatabaseDlg, CRKNormalDialog)
    ON_BN_CLICKED(IDC_DB_OPEN, &CCreateDatabaseDlg::OnChoice)
    ON_BN_CLICKED(IDC_DB_CREATE, &CCreateDatabaseDlg::OnChoice)
    ON_BN_CLICKED(IDC_DB_BROWSE, &CCreateDatabaseDlg::OnBrowse)
END_MESSAGE_MAP()

CCreateDatabaseDlg::CCreateDatabaseDlg(CWnd* pParent) : CRKNormalDialog(IDD, pParent)
{
    RegisterCreateDbTemplate();
}

// "a.MDB" stays as it is, while "a.txt" becomes "a.txt.mdb". An empty name would become ".mdb", so
// OnOK rejects it before calling this.
CString CCreateDatabaseDlg::WithDatabaseExtension(const CString& strName)
{
    if (strName.GetLength() >= 4 && strName.Right(4).CompareNoCase(u".mdb") == 0)
        return strName;
    return strName + u".mdb";
}

std::vector<CString> CCreateDatabaseDlg::ListDatabaseFiles(const CString& strFolder)
{
    std::vector<CString> names;
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (strFolder.IsEmpty())
        return names;
    const QDir dir(QString::fromStdString(strFolder.ToUtf8()));
    for (const QString& name : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        names.push_back(CString::FromUtf8(name.toStdString()));
    return names;
}

// "/in" and "/in/" both give "/in/a.mdb" for the name "a.mdb". An empty folder would give
// "/a.mdb", so the caller must rule it out first.
CString CCreateDatabaseDlg::JoinPath(const CString& strFolder, const CString& strName)
{
    if (!strFolder.IsEmpty() && (strFolder.Right(1) == u"/" || strFolder.Right(1) == u"\\"))
        return strFolder + strName;
    return strFolder + u"/" + strName;
}

BOOL CCreateDatabaseDlg::OnInitDialog()
{
    if (CWinApp* pApp = AfxGetApp()) {
        // The stored values replace whatever the caller put in these two members. They are loaded
        // before the base call so that its data exchange can show them.
        m_strFolder = pApp->GetProfileString(kDbDlgSection, kDbDlgFolderKey, u"");
        m_strName = pApp->GetProfileString(kDbDlgSection, kDbDlgNameKey, u"");
    }
    const BOOL bResult = CRKNormalDialog::OnInitDialog();
    FillNames();
    EnableCreateControls();
    return bResult;
}

void CCreateDatabaseDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_DB_OPEN, m_nChoice);
    DDX_Text(pDX, IDC_DB_FOLDER, m_strFolder);
    DDX_CBString(pDX, IDC_DB_NAME, m_strName);
}

void CCreateDatabaseDlg::FillNames()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DB_NAME));
    if (!pCombo || m_strFolder.IsEmpty())
        return;
    pCombo->ResetContent();
    for (const CString& name : ListDatabaseFiles(m_strFolder))
        pCombo->AddString(name);
    // ResetContent clears the edit part of the box too, so the name is put back from m_strName.
    pCombo->SetWindowText(m_strName);
}

void CCreateDatabaseDlg::EnableCreateControls()
{
    // Folder and name belong to the create choice only.
    for (UINT nID : {UINT(IDC_DB_FOLDER), UINT(IDC_DB_BROWSE), UINT(IDC_DB_NAME)})
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(m_nChoice == 1);
}

void CCreateDatabaseDlg::OnBrowse()
{
    // Picks up what the user has typed so far. UpdateData(FALSE) and FillNames below write the
    // members back to the controls, and a name typed but not read would be lost.
    UpdateData(TRUE);
    CFolderBrowser browser(u"Select or Create a Folder", u"Select or create a directory",
                           m_strFolder.IsEmpty() ? nullptr : m_strFolder.GetString(), this);
    if (browser.DoModal() != 1)
        return;
    m_strFolder = browser.GetFolderPath();
    UpdateData(FALSE);
    FillNames();
}

void CCreateDatabaseDlg::OnChoice()
{
    // EnableCreateControls tests m_nChoice, which still holds the previous choice until this call.
    UpdateData(TRUE);
    EnableCreateControls();
}

void CCreateDatabaseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nChoice == 0) {
        // The open choice needs no folder or name, so it ends before those checks and leaves
        // m_strFullPath and the profile untouched.
        EndDialog(resultOpen);
        return;
    }
    if (m_strName.IsEmpty()) {
        AfxMessageBox(u"Database name is empty.");
        if (CWnd* pWnd = GetDlgItem(IDC_DB_NAME))
            pWnd->SetFocus();
        return;
    }
    m_strName = WithDatabaseExtension(m_strName);
    if (m_strFolder.IsEmpty()) {
        AfxMessageBox(u"Save folder is empty.");
        if (CWnd* pWnd = GetDlgItem(IDC_DB_FOLDER))
            pWnd->SetFocus();
        return;
    }
    m_strFullPath = JoinPath(m_strFolder, m_strName);
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WriteProfileString(kDbDlgSection, kDbDlgFolderKey, m_strFolder);
        pApp->WriteProfileString(kDbDlgSection, kDbDlgNameKey, m_strName);
    }
    EndDialog(resultCreate);
}
