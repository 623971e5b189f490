/*
 * Starts the data manager and carries out its application commands. InitInstance claims the single
 * instance before it creates any window, then loads the language, the agency data and the main
 * frame, and opens files or asks for a source. The commands that already know their source store
 * it in m_pendingSource and m_strPendingTable, set m_bUsePending and call OnFileNew; those that do
 * not know it clear the flag first. These members are shared, so they must be complete before
 * OnFileNew runs.
 */
#include "tabrovaneapp.h"

#include "aboutdlg.h"
#include "connecter/fodbapi.h"
#include "checksheetimportdlg.h"
#include "createdbdlg.h"
#include "dialoghelp.h"
#include "dmresource.h"
#include "languagedlg.h"
#include "mainfrm.h"
#include "picture/fopictograms.h"
#include "programfolders.h"
#include "randomdatadlg.h"
#include "registry.h"
#include "rknormaldialog.h"
#include "shape/folinks.h"
#include "singleinstance.h"
#include "splittextdlg.h"
#include "tabrochildframe.h"
#include "tabrovanedoc.h"
#include "tabrovanecomposition.h"
#include "templateprompts.h"
#include "tabrovaneview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

IMPLEMENT_DYNAMIC(CTabrovaneApp, CWinApp)

namespace {

constexpr const char16_t* kTabrovaneCopyright = u"Copyright (C) Corvane INC. All rights reserved.";

// The data manager's About box: the version line from the program's version information and
// the fixed product and copyright lines.
class CTabrovaneAboutDlg : public CCenteredDialog {
public:
    enum { IDD = 8 };
    static constexpr UINT kVersionID = 1027;

    CTabrovaneAboutDlg() : CCenteredDialog(IDD)
    {
        // Registered once, on the first About box, and before the dialog is created from it. The
        // version field starts empty and is filled in OnInitDialog.
        static const bool bDone = [] {
            AFX_DIALOG_TEMPLATE tmpl;
            tmpl.strCaption = u"About Data Center";
            tmpl.rect = CRect(0, 0, 250, 80);
            tmpl.dwStyle |= DS_MODALFRAME;
            tmpl.items = {
                {u"STATIC", 0xFFFF, u"Marquell Data Center for Variable Data Printing Software", 0,
                 CRect(10, 10, 240, 20), SS_LEFT},
                {u"STATIC", kVersionID, u"", 0, CRect(10, 24, 240, 34), SS_LEFT},
                {u"STATIC", 0xFFFF, kTabrovaneCopyright, 0, CRect(10, 38, 240, 48), SS_LEFT},
                {u"BUTTON", IDOK, u"OK", 0, CRect(190, 58, 240, 72), WS_TABSTOP | BS_DEFPUSHBUTTON},
            };
            AfxRegisterDialogTemplate(IDD, tmpl);
            return true;
        }();
        (void)bDone;
    }
    BOOL OnInitDialog() override
    {
        CCenteredDialog::OnInitDialog();
        // The base call comes first because the control must exist before its text can be set.
        SetDlgItemText(kVersionID, CAboutDlg::FormatVersionLine(CAboutDlg::GetVersionText()));
        return TRUE;
    }
};

}  // namespace

CString GetProgramVersion()
{
    return CString(u"12.6.160.728");
}

CString FormatAboutVersion(const CString& strVersion)
{
    return CAboutDlg::FormatVersionLine(CAboutDlg::CleanVersionText(strVersion));
}

bool IsWebTarget(const CString& strTarget)
{
    CString s(strTarget);
    s.MakeLower();
    return s.Find(u"http://") == 0 || s.Find(u"https://") == 0 || s.Find(u"mailto:") == 0;
}

BOOL CTabrovaneApp::OpenWebTarget(const CString& strTarget)
{
    // Web pages, mail, or documents of the "Document" folder; anything else is refused.
    return OpenDocumentLink(strTarget);
}

// Turns a command into the agency's matching address; a command without one gives an empty string.
CString GetWebCommandTarget(UINT nID, const CAgencyInfo& agency)
{
    switch (nID) {
    case dm::ID_HELP_CONTENTS: return agency.m_strHelpPage;
    case dm::ID_WEB_SAMPLES: return agency.m_strSample;
    case dm::ID_WEB_HOME: return agency.m_strHomePage;
    case dm::ID_WEB_UPDATE: return agency.m_strDownload;
    case dm::ID_WEB_FEEDBACK: {
        CString strMail;
        strMail.Format(u"mailto:%s?subject=Feed Back&body=", agency.m_strSupportEMail.GetString());
        return strMail;
    }
    default: return CString();
    }
}

// Three commands share the import dialog. The first range holds a single command, so that
// OnWebCommand receives its ID; the second takes in all IDs from samples to feedback, and those
// that GetWebCommandTarget does not know yield an empty target.
BEGIN_MESSAGE_MAP(CTabrovaneApp, CWinApp)
    ON_COMMAND(dm::ID_FILE_NEW_DB, &CTabrovaneApp::OnNewDatabase)
    ON_COMMAND(dm::ID_FILE_OPEN_SOURCE, &CTabrovaneApp::OnOpenDataSource)
    ON_COMMAND(dm::ID_CHECKSHEET_IMPORT, &CTabrovaneApp::OnCheckSheetImport)
    ON_COMMAND(dm::ID_CUSTOMIZE_POPUP, &CTabrovaneApp::OnCheckSheetImport)
    ON_COMMAND(dm::ID_NETWORK_POPUP, &CTabrovaneApp::OnCheckSheetImport)
    ON_COMMAND(dm::ID_RANDOM_OPTIONS, &CTabrovaneApp::OnRandomOptions)
    ON_COMMAND(dm::ID_RANDOM_DATA, &CTabrovaneApp::OnRandomData)
    ON_COMMAND(dm::ID_SPLIT_TEXT, &CTabrovaneApp::OnSplitText)
    ON_COMMAND(dm::ID_APP_ABOUT_DM, &CTabrovaneApp::OnAppAbout)
    ON_COMMAND(dm::ID_CLOSE_ALL, &CTabrovaneApp::OnCloseAll)
    ON_COMMAND(dm::ID_LANGUAGE_AT_STARTUP, &CTabrovaneApp::OnLanguageAtStartup)
    ON_COMMAND_RANGE(dm::ID_HELP_CONTENTS, dm::ID_HELP_CONTENTS, &CTabrovaneApp::OnWebCommand)
    ON_COMMAND_RANGE(dm::ID_WEB_SAMPLES, dm::ID_WEB_FEEDBACK, &CTabrovaneApp::OnWebCommand)
END_MESSAGE_MAP()

CTabrovaneApp::CTabrovaneApp() : CWinApp(dm::kProfile)
{
    m_pendingSource.nSourceKind = -1;
    m_pendingSource.nHeader = 1;
    m_pendingSource.nSeparator = 4;
    m_pendingSource.nCodePage = -1;
    // The About box reads its version back from CAboutDlg, so the text is stored before any dialog
    // can open.
    CAboutDlg::SetVersionResource(GetProgramVersion(), kTabrovaneCopyright);
}

CTabrovaneApp::~CTabrovaneApp() = default;

// Null when there is no application object or it is of another class.
CTabrovaneApp* GetTabrovaneApp()
{
    return dynamic_cast<CTabrovaneApp*>(AfxGetApp());
}

int CTabrovaneApp::LoadLanguage()
{
    // The family profile "Pellarion" holds the value that both programs share.
    m_nLanguage = CLanguageDlg::SelectAtStartup();
    return m_nLanguage;
}

BOOL CTabrovaneApp::InitInstance()
{
    ComposeTabrovane(QvIsBatchRun());
    // One instance per user and settings folder: a later start brings the first one forward.
    m_pInstance = std::make_unique<CSingleInstance>(GetSettingsRoot());
    // FALSE from Claim means the running program has already been called forward, so this start
    // ends before it makes a window.
    if (!m_pInstance->Claim()) {
        m_bSecondInstance = TRUE;
        return FALSE;
    }
    m_pInstance->SetActivateHandler([this] {
        // The handler is installed before the main frame exists, so a request can arrive while
        // there is no window yet.
        if (m_pMainWnd)
            if (QWidget* w = m_pMainWnd->GetWidget()) {
                // Raising alone does not restore a minimized window, so it is brought back to its
                // normal state first.
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });

    // The language comes before the agency data, which is loaded for m_nLanguage.
    LoadLanguage();
    SetRegistryKey(dm::kRegistryKey);
    m_agency.Load(m_nLanguage);

    using tabro::CChildFrame;
    AddDocTemplate(new CMultiDocTemplate(dm::IDR_TABROTYPE, RUNTIME_CLASS(CTabrovaneDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CTabrovaneView)));
    // The program's picture on its windows and the title bars of its documents.
    QApplication::setWindowIcon(FOPictogramIcon({FOPictogram::Database}));
    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(dm::IDR_MAINFRAME)) {
        delete pFrame;
        return FALSE;
    }
    // Set before any file or dialog is opened, because the commands use it as the parent window.
    m_pMainWnd = pFrame;
    pFrame->SetWindowText(u"Data Center");
    pFrame->DragAcceptFiles();
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    // Files named on the command line open as documents (which read nothing of them); with
    // none, the New command asks what to open (cancelled at once where nobody can answer).
    // Options (a leading '-') are not files.
    const QStringList args = QCoreApplication::arguments();
    qsizetype nFiles = 0;
    // Argument 0 is the program itself. With "-x a.txt" only a.txt is opened; a start with options
    // alone counts no files and asks like an empty one.
    for (qsizetype i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(u'-')) {
            OpenDocumentFile(CString::FromUtf8(args[i].toStdString()));
            ++nFiles;
        }
    if (nFiles == 0)
        OnNewDatabase();
    return TRUE;
}

int CTabrovaneApp::ExitInstance()
{
    // The activate handler holds a pointer to this object, so the instance is released while the
    // application is still whole.
    m_pInstance.reset();
    return CWinApp::ExitInstance();
}

// Clearing the flag keeps a source left over from an earlier command out of this open.
void CTabrovaneApp::OnOpenDataSource()
{
    m_bUsePending = 0;
    OnFileNew();
}

void CTabrovaneApp::OnNewDatabase()
{
    CCreateDatabaseDlg dlg(m_pMainWnd);
    // Open goes on without a pending source, Create makes the new database the pending one, and
    // any other result does nothing.
    switch (dlg.DoModal()) {
    case CCreateDatabaseDlg::resultOpen:
        m_bUsePending = 0;
        OnFileNew();
        break;
    case CCreateDatabaseDlg::resultCreate:
        OpenNewDatabase(dlg.m_strFullPath);
        break;
    default: break;
    }
}

void CTabrovaneApp::OnCheckSheetImport()
{
    CCheckSheetImportDlg dlg(m_pMainWnd);
    if (dlg.DoModal() != IDOK)
        return;
    // Stores the database and table chosen in the dialog; cancelling returns earlier and leaves
    // the pending source as it was.
    m_bUsePending = 1;
    m_pendingSource.strDbPath = dlg.m_strDatabase;
    m_pendingSource.strText3 = CString();
    m_pendingSource.strText4 = CString();
    m_pendingSource.nSourceKind = ZELDB_DATABASE;
    m_strPendingTable = dlg.m_strTable;
    OnFileNew();
}

void CTabrovaneApp::OpenNewDatabase(const CString& strPath)
{
    // An existing file is opened as it is, never replaced.
    if (QFileInfo::exists(QString::fromStdString(strPath.ToUtf8())))
        AfxMessageBox(u"File is existing, Select a new file name.");
    else
        CFoDbApi::CreateAccessDB(strPath);
    // Reached for an existing file as well as a new one. No table is named, so the pending table
    // is emptied of any earlier choice.
    m_pendingSource.strDbPath = strPath;
    m_pendingSource.strText3 = CString();
    m_pendingSource.strText4 = CString();
    m_pendingSource.nSourceKind = ZELDB_DATABASE;
    m_strPendingTable = CString();
    m_bUsePending = 1;
    OnFileNew();
}

// Looks for a document that already shows the pending source. Path, kind and table must all match,
// so another table of the same database does not count.
BOOL CTabrovaneApp::ActivateOpenDocument()
{
    for (CDocTemplate* pTemplate : GetDocTemplates()) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            auto* pDoc = dynamic_cast<CTabrovaneDoc*>(pTemplate->GetNextDoc(pos));
            if (!pDoc)
                continue;
            CLNVDPSource& source = pDoc->GetSource();
            if (source.GetDataBase().strDbPath != m_pendingSource.strDbPath ||
                source.GetDataBase().nSourceKind != m_pendingSource.nSourceKind ||
                source.GetTableName() != m_strPendingTable)
                continue;
            // The first view leads to the child window; a document without a view or an MDI frame
            // is passed over.
            POSITION viewPos = pDoc->GetFirstViewPosition();
            CView* pView = viewPos ? pDoc->GetNextView(viewPos) : nullptr;
            auto* pChild = pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
            if (!pChild)
                continue;
            // Nothing is opened, so the pending source is not used either.
            m_bUsePending = 0;
            pChild->MDIActivate();
            return TRUE;
        }
    }
    return FALSE;
}

void CTabrovaneApp::OnRandomOptions()
{
    CRandomOptionsDlg dlg(CString(), m_pMainWnd);
    dlg.DoModal();
}

void CTabrovaneApp::OnRandomData()
{
    CRandomDataDlg dlg(m_pMainWnd);
    if (dlg.DoModal() != IDYES || dlg.m_strSavedPath.IsEmpty())
        return;
    // The saved codes open as a text source; its table is the file name with "." made "#".
    CString strTable = GetFileNameFromPath(dlg.m_strSavedPath);
    // "codes.txt" becomes the table "codes#txt".
    strTable.Replace(u".", u"#");
    // Starts from a fresh source, so that no setting of an earlier open carries over to the text
    // file.
    m_pendingSource = stcZelDBSource();
    m_pendingSource.strDbPath = dlg.m_strSavedPath;
    m_pendingSource.nSourceKind = ZELDB_TEXT;
    m_strPendingTable = strTable;
    m_bUsePending = 1;
    OnFileNew();
}

void CTabrovaneApp::OnSplitText()
{
    CSplitTextDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CTabrovaneApp::OnAppAbout()
{
    CTabrovaneAboutDlg dlg;
    dlg.DoModal();
}

void CTabrovaneApp::OnWebCommand(UINT nID)
{
    // A failed or refused open is not reported further.
    OpenWebTarget(GetWebCommandTarget(nID, m_agency));
}

void CTabrovaneApp::OnCloseAll()
{
    // When saving is refused or cancelled, the documents stay open.
    if (SaveAllModified())
        CloseAllDocuments(FALSE);
}

void CTabrovaneApp::OnLanguageAtStartup()
{
    // Changes only the stored value; the running program keeps the language it loaded at startup.
    CLanguageDlg::WriteStoredLanguage(0);
}
