#include "processorapp.h"
#include "afxjoints.h"
#include "processorcomposition.h"
#include "shellfiles.h"

#include "aboutdlg.h"
#include "agencyinfo.h"
#include "childframe.h"
#include "languagedlg.h"
#include "mainframe.h"
#include "programfolders.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"
#include "qvautomation.h"
#include "registry.h"
#include "singleinstance.h"
#include "splashwnd.h"
#include "systemconfig.h"
#include "zeldocmanager.h"

#include "controls/rqwnormaldialog.h"
#include "format/formatsupport.h"
#include "manager/extabmodelmanager.h"
#include "picture/fopictograms.h"
#include "strtable.h"

#include "proxy/zelproxy.h"
#include "papertray.h"
#include "printserverlink.h"
#include "public/vdpsourcemgr.h"
#include "pxprintprogress.h"
#include "pxtabpageview.h"
#include "support/foglobals.h"
#include "user/userinformation.h"
#include "user/veskouser.h"
#include "view/fotabpageview.h"
#include "templateprompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CProcessorApp, CWinApp)

namespace {

CProcessorAppHooks g_procAppDefaultHooks;
CProcessorAppHooks* g_pProcAppHooks = nullptr;
AFX_JOINT_HOOKS(CProcessorAppHooks, TheProcessorAppHooks, NewMainFrame, ShowWelcome, ShowUserInformation, LoadUserInformation, RunWelcome, ChooseSample, ShowBusinessInformation, EditPresetData, GetPrintLogPath);

// The splash's display time asked at start-up.
constexpr int kProcAppSplashTime = 3500;
// The program's version information; the last two fields of the file version carry the build
// date (yymmdd).
constexpr const char16_t* kProcAppFileVersion = u"12, 6, 160, 728";
constexpr const char16_t* kProcAppLegalCopyright = u"Copyright (C) Corvane INC. All rights reserved.";

}  // namespace

void SetProcessorAppHooks(CProcessorAppHooks* pHooks) { g_pProcAppHooks = pHooks; }

CProcessorAppHooks& TheProcessorAppHooks() { return g_pProcAppHooks ? *g_pProcAppHooks : g_procAppDefaultHooks; }

CProcessorApp* GetProcessorApp() { return dynamic_cast<CProcessorApp*>(AfxGetApp()); }

CProcessorApp::CProcessorApp() : CWinApp(kInstanceName)
{
    CAboutDlg::SetVersionResource(kProcAppFileVersion, kProcAppLegalCopyright);
    // The program's arguments after its name; options (a leading '-') are not files. Paths are
    // made absolute: a running instance with another working folder may open them.
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(u'-'))
            m_arguments.push_back(CString::FromUtf8(QFileInfo(args[i]).absoluteFilePath().toStdString()));
}

CProcessorApp::~CProcessorApp()
{
    DeleteSplash();
    delete m_pAgencyInfo;
    delete m_pDocManager;
}

BOOL CProcessorApp::ActivateRunningInstance(const CString& strName, const CString& strFile)
{
    // The settings folder is part of the name: another configuration runs on its own.
    m_pInstance = std::make_unique<CSingleInstance>(GetSettingsRoot(), strName);
    if (m_pInstance->Claim(strFile)) {
        m_pInstance->SetActivateHandler([this] {
            if (!m_pMainWnd || QvIsBatchRun())
                return;
            if (QWidget* w = m_pMainWnd->GetWidget()) {
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
            }
        });
        // A later start's file opens here.
        m_pInstance->SetMessageHandler([this](const CString& strPath) {
            if (m_pMainWnd)
                OpenDocumentFile(strPath);
            else
                m_arguments.push_back(strPath);  // still starting: opened with the command line
        });
        return FALSE;
    }
    m_pInstance.reset();
    return TRUE;
}

void CProcessorApp::SelectLanguage(const CString& strInternalName)
{
    // The value is kept under the family profile; 0 asks the language dialog (never in a
    // batch run, where 0 means the built-in texts).
    m_nLanguage = CLanguageDlg::SelectAtStartup();
    // Amounts in words, barcode texts and value formats draw in the chosen language.
    SetUiLanguage(m_nLanguage == 0 ? CLanguageDlg::kBuiltInLanguage : m_nLanguage);
    m_strLanguageLibrary.Empty();
    if (m_nLanguage == 0 || m_nLanguage == CLanguageDlg::kBuiltInLanguage)
        return;
    // The language's resource library is a string file ("<name>Res.txt") in the installation
    // sub-folder of its language; its texts replace the built-in ones.
    const CString strLibrary = GetLanguageLibraryPath(m_nLanguage, strInternalName + u"Res.txt");
    if (strLibrary.IsEmpty() || !AfxLoadStringFile(strLibrary, nullptr))
        return;
    m_strLanguageLibrary = strLibrary;
    LangVeskoControls(m_nLanguage);
    LangVeskoPublic(m_nLanguage);
}

BOOL CProcessorApp::InitInstance()
{
    const BOOL bBatch = QvIsBatchRun();
    ComposeProcessor(bBatch);
    const CString strFirstFile = m_arguments.empty() ? CString() : m_arguments.front();
    if (ActivateRunningInstance(kInstanceName, strFirstFile)) {
        m_bSecondInstance = TRUE;
        return FALSE;
    }

    GetSystemConfig().Load();
    LoadPrinterTrays();

    // The diagram kit draws without style defaults, with flat wide-pen ends and themed
    // gradient frames and backgrounds.
    FOGlobalResources& globals = FOGetGlobalResources();
    globals.m_bUseStyleDefaults = FALSE;
    globals.m_nPenEndCap = 2;
    globals.m_bThemedDrawing = TRUE;
    globals.m_bGradientDrawing = TRUE;

    SelectLanguage(kInstanceName);
    SetRegistryKey(kRegistryKey);

    m_pAgencyInfo = new CAgencyInfo;
    m_pAgencyInfo->Load(m_nLanguage);

    // Sign-in before any window of the program.
    const CSystemConfig& config = GetSystemConfig();
    if (config.m_nNeedUserMGR == 1) {
        if (GU_User_Login(m_strUserName, m_strUserKey, config.m_nNotNeedPWD) == 0)
            return FALSE;
    } else {
        GU_User_Login_NO(m_strUserName, m_strUserKey);
    }

    if (!bBatch) {
        m_pSplash = new CSplashWnd(GetInstallConfigFilePath(m_pAgencyInfo->m_strProcessorSplash), kProcAppSplashTime);
        if (!m_pSplash->Create())
            DeleteSplash();
    }

    LoadRecentFiles();
    ShellInstallBundledSamples();
    m_strGraphicsFolder = GetGraphicsFolder();
    // Table cells and template pages look for pictures named without a folder there too.
    globals.m_strGraphicsFolder = m_strGraphicsFolder;

    FOInitGlobals(FOGetProgramProxyClass(GetProfileInt(u"Setting", u"DrawGdiSelelect", 0)), 1);

    m_pDocManager = new CZelDocManager;
    m_pDocTemplate = new CMultiDocTemplate(IDR_QUORVANTISTYPE, RUNTIME_CLASS(CQuorvantisDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CQuorvantisView));
    AddDocTemplate(m_pDocTemplate);
    m_pDocManager->AddDocTemplate(m_pDocTemplate);

    // The program's picture on its windows and the title bars of its documents.
    QApplication::setWindowIcon(FOPictogramIcon({FOPictogram::Print}));
    CFrameWnd* pFrame = TheProcessorAppHooks().NewMainFrame();
    if (!pFrame)
        pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    // The folder monitor queues its requests on the main frame's link: one worker for both.
    CQvAutomation* pAutomation = InstallQvAutomation();
    if (CMainFrame* pMain = dynamic_cast<CMainFrame*>(pFrame)) {
        pAutomation->SetServerLink(&pMain->GetServerLink());
        // What an earlier run accepted and did not finish.
        pMain->GetServerLink().RecoverJournal();
    }
    m_nCmdShow = SW_SHOWMAXIMIZED;
    pFrame->DragAcceptFiles();
    // Without a screen the frame stays hidden: its views still print.
    if (!bBatch)
        pFrame->ShowWindow(SW_SHOWMAXIMIZED);

    // A plain start (no file, a new-file or an empty request) makes no document.
    BOOL bOpened = FALSE;
    for (const CString& strFile : m_arguments) {
        if (!OpenDocumentFile(strFile))
            return FALSE;
        bOpened = TRUE;
    }
    if (!bOpened && !bBatch && GetProfileInt(u"Setting", u"ShowWellcome", 1) == 1) {
        DeleteSplash();
        OnWelcome();
    }
    if (!bBatch) {
        pFrame->ShowWindow(m_nCmdShow);
        pFrame->UpdateWindow();
    }

    // The user's information file lives in the data folder's "Config", where the User
    // Information dialog writes it.
    SignedInUserName() = m_strUserName;
    const CString strUserFile = GetUserInformationFilePath();
    if (!bBatch && (strUserFile.IsEmpty() || !FileExists(strUserFile))) {
        DeleteSplash();
        TheProcessorAppHooks().ShowUserInformation(m_strUserName);
    }
    TheProcessorAppHooks().LoadUserInformation(m_strUserName);
    CPXTabPageView::OpenPrintHistory();

    // Without tips to show the splash goes now; else it closes by itself.
    if (m_pAgencyInfo->m_strTipsOfDay.IsEmpty())
        DeleteSplash();
    return TRUE;
}

int CProcessorApp::ExitInstance()
{
    RemoveQvAutomation();
    CPXTabPageView::ClosePrintHistory();
    ReleaseProcessorComposition();
    // Only a start that got as far as loading them writes the tray maps and the recent list.
    if (m_pAgencyInfo)
        SavePrinterTrays();
    SaveRecentFiles();
    DeleteSplash();
    delete m_pAgencyInfo;
    m_pAgencyInfo = nullptr;
    CloseDataBase();
    m_pInstance.reset();
    return CWinApp::ExitInstance();
}

void CProcessorApp::DeleteSplash()
{
    delete m_pSplash;
    m_pSplash = nullptr;
}

int CProcessorApp::ShowMessage(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    // The box takes its title from the application name.
    const CString strName = m_strAppName;
    m_strAppName = kMessageTitle;
    m_pszAppName = m_strAppName.GetString();
    const int nResult = AfxMessageBox(lpszText, nType | MB_ICONINFORMATION, nIDHelp);
    m_strAppName = strName;
    m_pszAppName = m_strAppName.GetString();
    return nResult;
}

BOOL CProcessorApp::IsModalBoxUp() { return QApplication::activeModalWidget() != nullptr; }

void CProcessorApp::RunWhenNoModalBox(std::function<void()> fn, BOOL bLater)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    const BOOL bPressed = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (!pApp || (!bLater && !bPressed && !IsModalBoxUp())) {
        fn();
        return;
    }
    // Looked at again as the events go by.
    QTimer::singleShot(bLater && !bPressed && !IsModalBoxUp() ? 0 : 50, pApp,
                       [fn = std::move(fn)]() mutable { RunWhenNoModalBox(std::move(fn)); });
}

int CProcessorApp::ShowMessageById(UINT nIDString, UINT nType, UINT nIDHelp)
{
    CString strText;
    if (!strText.LoadString(nIDString))
        strText.Format(u"Message %u", nIDString);
    return ShowMessage(strText, nType, nIDHelp);
}

CFOTabPageView* CProcessorApp::GetActiveTabPageView() const
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!pFrame)
        return nullptr;
    return dynamic_cast<CFOTabPageView*>(pFrame->GetActiveView());
}

CDocument* CProcessorApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocument* pDoc = CWinApp::OpenDocumentFile(lpszFileName);
    if (pDoc && lpszFileName)
        AddToRecentFileList(CString(lpszFileName));
    return pDoc;
}

void CProcessorApp::AddToRecentFileList(const CString& strPath)
{
    if (strPath.IsEmpty())
        return;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), strPath), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), strPath);
    if (m_recentFiles.size() > static_cast<size_t>(kRecentCount))
        m_recentFiles.resize(kRecentCount);
}

void CProcessorApp::LoadRecentFiles()
{
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentCount; ++i) {
        CString strEntry;
        strEntry.Format(u"File%d", i);
        const CString strPath = GetProfileString(kRecentSection, strEntry);
        if (strPath.IsEmpty())
            continue;
        m_recentFiles.push_back(strPath);
        strEntry.Format(u"Pin%d", i);
        if (GetProfileInt(kRecentSection, strEntry, 0) == 1)
            m_pinnedFiles.push_back(strPath);
    }
}

BOOL CProcessorApp::IsRecentFilePinned(const CString& strPath) const
{
    return std::find(m_pinnedFiles.begin(), m_pinnedFiles.end(), strPath) != m_pinnedFiles.end();
}

void CProcessorApp::PinRecentFile(const CString& strPath, BOOL bPin)
{
    std::erase(m_pinnedFiles, strPath);
    if (bPin && std::find(m_recentFiles.begin(), m_recentFiles.end(), strPath) != m_recentFiles.end())
        m_pinnedFiles.push_back(strPath);
}

void CProcessorApp::SaveRecentFiles()
{
    // Only a start that got as far as reading the list writes it back.
    if (!m_pDocTemplate)
        return;
    for (int i = 1; i <= kRecentCount; ++i) {
        CString strEntry;
        strEntry.Format(u"File%d", i);
        const size_t n = static_cast<size_t>(i - 1);
        WriteProfileString(kRecentSection, strEntry, n < m_recentFiles.size() ? m_recentFiles[n].GetString() : u"");
        strEntry.Format(u"Pin%d", i);
        WriteProfileInt(kRecentSection, strEntry, n < m_recentFiles.size() && IsRecentFilePinned(m_recentFiles[n]) ? 1 : 0);
    }
}
