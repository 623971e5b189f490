#pragma once
// The processor's application object: start-up in its fixed order (single instance, settings,
// language, branding, sign-in, splash, recent files, drawing back end, document template, main
// frame, command line, Welcome, user information) and the exit that releases what it took.
#include "winapp.h"

#include <memory>
#include <vector>

class CAgencyInfo;
class CDocTemplate;
class CFOTabPageView;
class CFrameWnd;
class CSingleInstance;
class CSplashWnd;
class CZelDocManager;

// What start-up asks of the windows above the application; the defaults do nothing (the main
// frame is then the window layer's MDI frame).
class CProcessorAppHooks {
public:
    virtual ~CProcessorAppHooks() = default;
    // A new, not yet loaded main frame; null for the plain MDI frame.
    virtual CFrameWnd* NewMainFrame() { return nullptr; }
    // The Welcome dialog of a plain start.
    virtual void ShowWelcome() {}
    // The User Information dialog of a user without an information file.
    virtual void ShowUserInformation(const CString& strUserName) { (void)strUserName; }
    // The signed-in user's information is loaded.
    virtual void LoadUserInformation(const CString& strUserName) { (void)strUserName; }
};
// Null restores the defaults.
void SetProcessorAppHooks(CProcessorAppHooks* pHooks);
CProcessorAppHooks& TheProcessorAppHooks();

class CProcessorApp : public CWinApp {
    DECLARE_DYNAMIC(CProcessorApp)
public:
    static constexpr const char16_t* kInstanceName = u"Quorvantis";
    static constexpr const char16_t* kMessageTitle = u"Corvane Pellarion";
    static constexpr const char16_t* kRegistryKey = u"Corvane Software";
    static constexpr const char16_t* kRecentSection = u"Recent File List";
    static constexpr int kRecentCount = 16;
    static constexpr UINT IDR_QUORVANTISTYPE = 19;
    static constexpr UINT IDR_MAINFRAME = 12;

    CProcessorApp();
    ~CProcessorApp() override;

    // The command line is the program's arguments after its name.
    BOOL InitInstance() override;
    int ExitInstance() override;

    // TRUE when another instance runs: it has been brought forward and handed the file (empty:
    // none) to open.
    BOOL ActivateRunningInstance(const CString& strName, const CString& strFile);
    // Settles the language value (the language dialog asks while none was chosen).
    void SelectLanguage(const CString& strInternalName);
    // A message box titled kMessageTitle with the information icon; in a batch run the text goes
    // to the log and the default button answers.
    int ShowMessage(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
    int ShowMessageById(UINT nIDString, UINT nType = MB_OK, UINT nIDHelp = 0);
    // The active view when it is a template page view, else null.
    CFOTabPageView* GetActiveTabPageView() const;

    // The file joins the top of the recent list (at most kRecentCount, no repeats).
    void AddToRecentFileList(const CString& strPath);
    const std::vector<CString>& GetRecentFiles() const { return m_recentFiles; }

    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // Branding record, owned.
    CAgencyInfo* m_pAgencyInfo = nullptr;
    // The template the print-request worker needs (opened by command 32831).
    CString m_strRequestedTemplate;
    // The template a new document is made from, and whether one is pending.
    CString m_strPendingTemplate;
    BYTE m_bNewFromTemplate = 0;
    CZelDocManager* m_pDocManager = nullptr;
    CDocTemplate* m_pDocTemplate = nullptr;

    // 0 while none was chosen, 1252 the built-in texts, else a language identifier.
    int m_nLanguage = 0;
    // The "Graphics" data folder.
    CString m_strGraphicsFolder;
    // The signed-in user, and the second string the user library takes back.
    CString m_strUserName;
    CString m_strUserKey;
    // Start-up ended because another instance runs.
    BOOL m_bSecondInstance = FALSE;
    // The files named on the command line (set before InitInstance to start with others).
    std::vector<CString> m_arguments;

private:
    void DeleteSplash();
    void LoadRecentFiles();
    void SaveRecentFiles();

    std::unique_ptr<CSingleInstance> m_pInstance;
    CSplashWnd* m_pSplash = nullptr;
    std::vector<CString> m_recentFiles;
};

CProcessorApp* GetProcessorApp();
