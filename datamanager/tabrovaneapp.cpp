#include "tabrovaneapp.h"

#include "dmresource.h"
#include "mainfrm.h"
#include "profilestore.h"
#include "registry.h"
#include "shellopen.h"
#include "singleinstance.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

IMPLEMENT_DYNAMIC(CTabrovaneApp, CWinApp)

CString GetProgramVersion()
{
    return CString(u"12.6.160.728");
}

CString FormatAboutVersion(const CString& strVersion)
{
    CString v;
    for (int i = 0; i < strVersion.GetLength(); ++i) {
        const char16_t ch = strVersion[i];
        if (ch != u' ' && ch != u'\t')
            v += ch == u',' ? u'.' : ch;
    }
    if (v.IsEmpty())
        return CString(u"None VerSion Supprot");
    if (v.GetLength() < 8)
        return CString(u"Version ") + v;
    const CString strMajor = v.Left(v.GetLength() - 8);
    CString strDate = v.Right(7);
    strDate.Replace(u".", u"");
    if (strDate.GetLength() != 6)
        return CString(u"Version ") + v;
    CString strText;
    strText.Format(u"Version %s | Build %s/%s/20%s", strMajor, strDate.Mid(2, 2), strDate.Mid(4, 2), strDate.Left(2));
    return strText;
}

bool IsWebTarget(const CString& strTarget)
{
    CString s(strTarget);
    s.MakeLower();
    return s.Find(u"http://") == 0 || s.Find(u"https://") == 0 || s.Find(u"mailto:") == 0;
}

BOOL CTabrovaneApp::OpenWebTarget(const CString& strTarget)
{
    if (!IsWebTarget(strTarget))
        return FALSE;
    return ShellOpen(strTarget);
}

BEGIN_MESSAGE_MAP(CTabrovaneApp, CWinApp)
    ON_COMMAND(dm::ID_FILE_OPEN_SOURCE, &CTabrovaneApp::OnOpenDataSource)
    ON_COMMAND(dm::ID_APP_ABOUT_DM, &CTabrovaneApp::OnAppAbout)
    ON_COMMAND(dm::ID_CLOSE_ALL, &CTabrovaneApp::OnCloseAll)
    ON_COMMAND(dm::ID_LANGUAGE_AT_STARTUP, &CTabrovaneApp::OnLanguageAtStartup)
END_MESSAGE_MAP()

CTabrovaneApp::CTabrovaneApp() : CWinApp(dm::kProfile)
{
    m_pendingSource.nSourceKind = -1;
    m_pendingSource.nHeader = 1;
    m_pendingSource.nSeparator = 4;
    m_pendingSource.nCodePage = -1;
}

CTabrovaneApp::~CTabrovaneApp() = default;

CTabrovaneApp* GetTabrovaneApp()
{
    return dynamic_cast<CTabrovaneApp*>(AfxGetApp());
}

int CTabrovaneApp::LoadLanguage()
{
    const CString strProfile = GetProfileAppName();
    const CString strKey = GetProfileRegistryKey();
    SetProfileAppName(dm::kLanguageProfile);
    SetProfileRegistryKey(dm::kRegistryKey);
    const int nLanguage = GetProfileStore().GetProfileInt(dm::kSection, u"Language", 0);
    SetProfileAppName(strProfile);
    SetProfileRegistryKey(strKey);
    return nLanguage;
}

BOOL CTabrovaneApp::InitInstance()
{
    // One instance per user and settings folder: a later start brings the first one forward.
    m_pInstance = std::make_unique<CSingleInstance>(GetSettingsRoot());
    if (!m_pInstance->Claim()) {
        m_bSecondInstance = TRUE;
        return FALSE;
    }
    m_pInstance->SetActivateHandler([this] {
        if (m_pMainWnd)
            if (QWidget* w = m_pMainWnd->GetWidget()) {
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
            }
    });

    LoadLanguage();
    SetRegistryKey(dm::kRegistryKey);

    AddDocTemplate(new CMultiDocTemplate(dm::IDR_TABROTYPE, RUNTIME_CLASS(CTabrovaneDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CTabrovaneView)));
    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(dm::IDR_MAINFRAME)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    pFrame->SetWindowText(u"Data Center");
    pFrame->DragAcceptFiles();
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    // Files named on the command line open as documents (which read nothing of them).
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        OpenDocumentFile(CString::FromUtf8(args[i].toStdString()));
    return TRUE;
}

int CTabrovaneApp::ExitInstance()
{
    m_pInstance.reset();
    return CWinApp::ExitInstance();
}

void CTabrovaneApp::OnOpenDataSource()
{
    m_bUsePending = 0;
    OnFileNew();
}

void CTabrovaneApp::OnAppAbout()
{
    AfxMessageBox(CString(u"Marquell Data Center for Variable Data Printing Software\n") +
                  FormatAboutVersion(GetProgramVersion()));
}

void CTabrovaneApp::OnCloseAll()
{
    CloseAllDocuments(FALSE);
}

void CTabrovaneApp::OnLanguageAtStartup()
{
    const CString strProfile = GetProfileAppName();
    SetProfileAppName(dm::kLanguageProfile);
    GetProfileStore().WriteProfileInt(dm::kSection, u"Language", 0);
    SetProfileAppName(strProfile);
}
