// The application's commands: opening templates, Welcome, samples, the designer hand-over, web
// links, the print log, user administration and the language choice.
#include "processorapp.h"

#include "aboutdlg.h"
#include "agencyinfo.h"
#include "copydatachannel.h"
#include "mainframe.h"

#include "commdlg.h"
#include "docview.h"
#include "frame.h"
#include "languagedlg.h"
#include "programfolders.h"
#include "registry.h"
#include "controls/rqwfiledialog.h"
#include "shellopen.h"
#include "systemconfig.h"
#include "user/veskouser.h"
#include "templateprompts.h"
#include "winapp.h"
#include "gdiobj.h"

#include <QApplication>
#include <QCursor>

namespace {

// The same profile section from which InitInstance reads its start-up settings, so the last-used
// folder is kept beside them.
constexpr LPCTSTR kPaSection = u"Setting";

// Looks the text up at each call, so a string file loaded by SelectLanguage takes effect here; an
// ID without a string gives the caller's default.
CString PaText(UINT nID, const char16_t* pszDefault)
{
    CString strText;
    return AfxLookupStringResource(nID, strText) ? strText : CString(pszDefault);
}

// The wait cursor while a template opens.
struct PaWaitCursor {
    // Qt keeps override cursors on a stack. The constructor pushes one and the destructor pops it,
    // so every return path of the owning function gives back the earlier cursor, and nested waits
    // stay balanced.
    PaWaitCursor()
    {
        // The cast gives null when there is no application object or it is not a widget
        // application; the cursor is then left alone. The destructor repeats the test so that it
        // pops only under the condition that allowed the push.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~PaWaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

}  // namespace

// The recent-file range covers kRecentCount IDs, 57616 to 57631. Two pairs of IDs share a handler:
// the password command with ID_APP_USER_TOOL, and the home page command with its pane. The update
// handler covers 32825 to 32827, so ID_APP_USER_TOOL (69) is outside it.
BEGIN_MESSAGE_MAP(CProcessorApp, CWinApp)
    ON_COMMAND(ID_APP_FILE_OPEN, &CProcessorApp::OnFileOpen)
    ON_COMMAND(ID_APP_ABOUT_BOX, &CProcessorApp::OnAppAbout)
    ON_COMMAND_RANGE(ID_APP_RECENT_FIRST, ID_APP_RECENT_FIRST + CProcessorApp::kRecentCount - 1, &CProcessorApp::OnOpenRecentFile)
    ON_COMMAND(ID_APP_DESIGN_TEMPLATE, &CProcessorApp::OnDesignTemplate)
    ON_COMMAND(ID_APP_NEW_TEMPLATE, &CProcessorApp::OnNewTemplate)
    ON_COMMAND(ID_APP_SAMPLES, &CProcessorApp::OnSamples)
    ON_COMMAND(ID_APP_WELCOME, &CProcessorApp::OnWelcome)
    ON_COMMAND(ID_APP_OPEN_REQUESTED, &CProcessorApp::OnOpenRequestedTemplate)
    ON_COMMAND(ID_APP_VIEW_PRINT_LOG, &CProcessorApp::OnViewPrintLog)
    ON_COMMAND(ID_APP_ADD_USER, &CProcessorApp::OnAddUser)
    ON_COMMAND(ID_APP_DELETE_USER, &CProcessorApp::OnDeleteUser)
    ON_COMMAND(ID_APP_CHANGE_PASSWORD, &CProcessorApp::OnChangePassword)
    ON_COMMAND(ID_APP_USER_TOOL, &CProcessorApp::OnChangePassword)
    ON_UPDATE_COMMAND_UI_RANGE(ID_APP_ADD_USER, ID_APP_CHANGE_PASSWORD, &CProcessorApp::OnUpdateUserCommands)
    ON_COMMAND(ID_APP_BUSINESS_INFO, &CProcessorApp::OnBusinessInformation)
    ON_COMMAND(ID_APP_PRESET_DATA, &CProcessorApp::OnPresetData)
    ON_COMMAND(ID_APP_LANGUAGE_AT_STARTUP, &CProcessorApp::OnLanguageAtStartup)
    ON_COMMAND(ID_APP_HELP_CONTENTS, &CProcessorApp::OnHelpContents)
    ON_COMMAND(ID_APP_HOME_PAGE, &CProcessorApp::OnHomePage)
    ON_COMMAND(ID_APP_HOME_PAGE_PANE, &CProcessorApp::OnHomePage)
    ON_COMMAND(ID_APP_SOLUTIONS, &CProcessorApp::OnSolutions)
    ON_COMMAND(ID_APP_CHECK_UPDATES, &CProcessorApp::OnCheckForUpdates)
    ON_COMMAND(ID_APP_SAMPLES_ON_WEB, &CProcessorApp::OnSamplesOnWeb)
    ON_COMMAND(ID_APP_FEEDBACK, &CProcessorApp::OnFeedback)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------
// Open documents

CDocument* CProcessorApp::FindOpenDocument(const CString& strPath) const
{
    // The document template exists only once InitInstance has created it; before that no document
    // counts as open.
    if (!m_pDocTemplate)
        return nullptr;
    // GetNextDoc moves pos on as it returns a document, so the loop has no step of its own and
    // ends when pos becomes null.
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos;)
        if (CDocument* pDoc = m_pDocTemplate->GetNextDoc(pos); pDoc && pDoc->GetPathName() == strPath)
            return pDoc;
    return nullptr;
}

// Replaces whatever the caller's vector held. A document without a file yet contributes an empty
// path, so the entries match the open documents one for one.
void CProcessorApp::GetOpenDocumentPaths(std::vector<CString>& paths) const
{
    paths.clear();
    if (!m_pDocTemplate)
        return;
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos;)
        if (CDocument* pDoc = m_pDocTemplate->GetNextDoc(pos))
            paths.push_back(pDoc->GetPathName());
}

CView* CProcessorApp::GetFirstView(CDocument* pDoc)
{
    if (!pDoc)
        return nullptr;
    // Only this local position is advanced by GetNextView, so repeated calls keep giving the first
    // view. A document without views gives null.
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos) : nullptr;
}

// Fills a copy, which stays valid while opening a file reorders m_recentFiles.
void CProcessorApp::GetRecentFiles(std::vector<CString>& files) const
{
    files.clear();
    for (const CString& strFile : m_recentFiles)
        if (!strFile.IsEmpty())
            files.push_back(strFile);
}

CDocument* CProcessorApp::GetActiveDocument() const
{
    // The cast also covers a main window that is still null, as during early start-up.
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CFrameWnd* pActive = pFrame ? pFrame->GetActiveFrame() : nullptr;
    return pActive ? pActive->GetActiveDocument() : nullptr;
}

// The already-open case returns early and so bypasses OpenDocumentFile, which means the recent
// list keeps its order; only a file that is really read moves to the top.
CDocument* CProcessorApp::OpenTemplateFile(const CString& strPath)
{
    PaWaitCursor wait;
    if (CDocument* pDoc = FindOpenDocument(strPath)) {
        // The child frame holding the first view becomes active; the file is not read again.
        auto* pMain = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
        CView* pView = GetFirstView(pDoc);
        if (pMain && pView) {
            CWnd* pParent = pView->GetParent();
            // The child frame may be the view's direct parent or one level further up, with
            // another window between them, so both levels are tried. A null entry simply fails the
            // cast.
            for (CWnd* pWnd : {pParent, pParent ? pParent->GetParent() : nullptr})
                if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pWnd))
                    pMain->MDIActivate(pChild);
        }
        return pDoc;
    }
    // A batch run keeps its frame hidden, so the window is shown only in an interactive one.
    if (m_pMainWnd && !QvIsBatchRun())
        m_pMainWnd->ShowWindow(SW_SHOW);
    return OpenDocumentFile(strPath);
}

// ---------------------------------------------------------------------------------------
// Commands

void CProcessorApp::OnFileOpen()
{
    const CString strFolder = GetProfileString(kPaSection, u"PreDirFile", GetSamplesFolder());
    CRQWVC6FileDialog dlg(TRUE, u"Pellarion", u"*.kbt", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          u"Pellarion Template Files (*.kbt)|*.kbt||", m_pMainWnd);
    dlg.SetInitialFolder(strFolder);
    // Cancelling leaves the stored folder untouched.
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    if (strPath.IsEmpty())
        return;
    OpenTemplateFile(strPath);
    // The folder is remembered even if the template failed to open, since the result above is not
    // looked at.
    WriteProfileString(kPaSection, u"PreDirFile", GetFolderFromPath(strPath));
}

void CProcessorApp::OnAppAbout()
{
    // Without a branding record the title part is empty and the box still opens, with just the
    // program word after the blank.
    const CString strTitle = m_pAgencyInfo ? m_pAgencyInfo->m_strSoftwareTitle : CString();
    const CString strComments = m_pAgencyInfo ? m_pAgencyInfo->m_strComments : CString();
    CAboutDlg dlg(strTitle + u" " + PaText(12, u"Processor"), strComments);
    dlg.DoModal();
}

void CProcessorApp::OnDesignTemplate()
{
    // The designer is given a path, so a document that has never been saved has nothing to hand
    // over.
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc || pDoc->GetPathName().IsEmpty())
        return;
    if (pDoc->IsModified()) {
        // The designer reads the file: changes made here go there only when saved.
        CString strText;
        strText.Format(u"The template has changes that are not saved.\r\nSave them before the designer opens "
                       u"it?\r\nTemplate:[%s]",
                       pDoc->GetPathName().GetString());
        // Cancel stops the hand-over, and so does Yes when the save does not succeed. No goes on,
        // and the designer then gets the file as it was last saved.
        const int nAnswer = AfxMessageBox(strText, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL || (nAnswer == IDYES && !pDoc->DoFileSave()))
            return;
    }
    // Read again after the save, because saving can give the document another path.
    const CString strPath = pDoc->GetPathName();
    // A running designer listens on its channel and takes the path there.
    if (CCopyDataChannel::IsReceiving(kDesignerName)) {
        const std::string bytes = MakePathMessage(strPath);
        CCopyDataChannel::Send(kDesignerName, bytes.data(), bytes.size());
        return;
    }
    // Else it starts with the path as its one argument, blanks written as '*' (no shell).
    CString strArgument = strPath;
    // For example "My Forms/a.kbt" is passed as "My*Forms/a.kbt", which keeps the path a single
    // argument. Windows file names cannot contain '*', so the replacement is unambiguous there.
    strArgument.Replace(u" ", u"*");
    ShellOpen(GetModuleFolder() + u"/" + kDesignerProgram, strArgument);
}

void CProcessorApp::DesignNewTemplate()
{
    // A running designer makes a new template for an empty path.
    if (CCopyDataChannel::IsReceiving(kDesignerName)) {
        const std::string bytes = MakePathMessage(CString());
        CCopyDataChannel::Send(kDesignerName, bytes.data(), bytes.size());
        return;
    }
    // A designer that is not running gets the new-template request as an argument instead of an
    // empty path message.
    ShellOpen(GetModuleFolder() + u"/" + kDesignerProgram, kDesignerNewArgument);
}

void CProcessorApp::OnNewTemplate()
{
    // Without a main frame of this type the command does nothing.
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowBackstageCreatePage();
}

void CProcessorApp::OnSamples()
{
    CString strPath;
    if (TheProcessorAppHooks().ChooseSample(strPath) && !strPath.IsEmpty())
        OpenTemplateFile(strPath);
}

// Reached from the menu and also from InitInstance on a plain start, by which time the main frame
// and document template exist, as the commands it leads to need them.
void CProcessorApp::OnWelcome()
{
    std::vector<CString> files;
    GetRecentFiles(files);
    CString strPicked;
    switch (TheProcessorAppHooks().RunWelcome(files, strPicked)) {
    // IDOK is 1, the hook's result for a new template in the designer.
    case IDOK: DesignNewTemplate(); break;
    case 3:
        // A listed file may have been moved or deleted since it was last used; the choice is then
        // dropped without a message.
        if (!strPicked.IsEmpty() && FileExists(strPicked))
            OpenTemplateFile(strPicked);
        break;
    case 4: OnFileOpen(); break;
    case 5: OnNewTemplate(); break;
    case 8: OnSamples(); break;
    default: break;
    }
}

void CProcessorApp::OnOpenRecentFile(UINT nID)
{
    // Command 57618 gives index 2, the third file of the list.
    const size_t nIndex = nID - ID_APP_RECENT_FIRST;
    // The menu range is fixed at kRecentCount while the list may be shorter, hence the bound. The
    // path is copied because opening the file calls AddToRecentFileList, which erases and inserts
    // in this same vector and would change a referenced element midway.
    if (nIndex < m_recentFiles.size())
        OpenTemplateFile(CString(m_recentFiles[nIndex]));
}

// The requested path is not cleared, so repeating the command brings the open template forward
// again.
void CProcessorApp::OnOpenRequestedTemplate()
{
    if (!m_strRequestedTemplate.IsEmpty())
        OpenTemplateFile(m_strRequestedTemplate);
}

void CProcessorApp::OnViewPrintLog()
{
    // The default hook returns an empty path, and the command then does nothing.
    const CString strFile = TheProcessorAppHooks().GetPrintLogPath();
    if (!strFile.IsEmpty())
        ShellOpen(strFile);
}

void CProcessorApp::OnAddUser()
{
    // User administration applies only when the configuration value is 1, the same test that makes
    // InitInstance ask for a sign-in.
    const CSystemConfig& config = GetSystemConfig();
    if (config.m_nNeedUserMGR == 1)
        GU_User_Add(config.m_nNotNeedPWD);
}

void CProcessorApp::OnDeleteUser()
{
    const CSystemConfig& config = GetSystemConfig();
    if (config.m_nNeedUserMGR == 1)
        GU_User_Delete(config.m_nNotNeedPWD);
}

void CProcessorApp::OnChangePassword()
{
    const CSystemConfig& config = GetSystemConfig();
    // The name is the one filled in at sign-in, so the change concerns the current user.
    if (config.m_nNeedUserMGR == 1)
        GU_User_Change(m_strUserName, config.m_nNotNeedPWD);
}

// Serves the add, delete and password commands alike. With user management on, they are enabled
// only if the user library accepts the key stored at sign-in as an administrator's.
void CProcessorApp::OnUpdateUserCommands(CCmdUI* pCmdUI)
{
    if (GetSystemConfig().m_nNeedUserMGR != 1) {
        pCmdUI->Enable(TRUE);
        return;
    }
    pCmdUI->Enable(GU_User_Admin(m_strUserKey) != 0);
}

void CProcessorApp::OnBusinessInformation() { TheProcessorAppHooks().ShowBusinessInformation(); }

void CProcessorApp::OnPresetData() { TheProcessorAppHooks().EditPresetData(); }

void CProcessorApp::OnLanguageAtStartup()
{
    // The value lives under the family profile: 0 lets the language dialog ask at the next
    // start; the language in use stays until then.
    CLanguageDlg::WriteStoredLanguage(0);
}

void CProcessorApp::OnHelpContents()
{
    // The branding record exists from InitInstance until ExitInstance deletes it. A brand that
    // leaves this page empty turns the command into a silent no-op; the other page commands below
    // follow the same rule.
    if (m_pAgencyInfo && !m_pAgencyInfo->m_strHelpPage.IsEmpty())
        ShellOpen(m_pAgencyInfo->m_strHelpPage);
}

void CProcessorApp::OnHomePage()
{
    if (m_pAgencyInfo && !m_pAgencyInfo->m_strHomePage.IsEmpty())
        ShellOpen(m_pAgencyInfo->m_strHomePage);
}

void CProcessorApp::OnSolutions()
{
    if (m_pAgencyInfo && !m_pAgencyInfo->m_strSolutions.IsEmpty())
        ShellOpen(m_pAgencyInfo->m_strSolutions);
}

void CProcessorApp::OnCheckForUpdates()
{
    if (m_pAgencyInfo && !m_pAgencyInfo->m_strDownload.IsEmpty())
        ShellOpen(m_pAgencyInfo->m_strDownload);
}

void CProcessorApp::OnSamplesOnWeb()
{
    if (m_pAgencyInfo && !m_pAgencyInfo->m_strSample.IsEmpty())
        ShellOpen(m_pAgencyInfo->m_strSample);
}

// The support address comes from the branding record, and the shell passes the mailto link to the
// user's mail program.
void CProcessorApp::OnFeedback()
{
    if (!m_pAgencyInfo)
        return;
    CString strMail;
    strMail.Format(u"mailto:%s?subject=Feed Back&body=", m_pAgencyInfo->m_strSupportEMail);
    ShellOpen(strMail);
}
