#pragma once
// The processor's application object: start-up in its fixed order (single instance, settings,
// language, branding, sign-in, splash, recent files, drawing back end, document template, main
// frame, command line, Welcome, user information) and the exit that releases what it took.
#include "winapp.h"

#include <functional>
#include <memory>
#include <vector>

class CAgencyInfo;
class CCmdUI;
class CDocTemplate;
class CView;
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
    // Told before the Welcome dialog shows.
    virtual void ShowWelcome() {}
    // The User Information dialog of a user without an information file.
    virtual void ShowUserInformation(const CString& strUserName) { (void)strUserName; }
    // The signed-in user's information is loaded.
    virtual void LoadUserInformation(const CString& strUserName) { (void)strUserName; }
    // The Welcome dialog with the recent files: its result (1 a new template in the designer,
    // 3 the picked file, 4 Open, 5 New Template, 8 Sample, anything else nothing). The default
    // tells ShowWelcome, then shows the dialog.
    virtual int RunWelcome(const std::vector<CString>& recentFiles, CString& strPicked);
    // The open-sample dialog; TRUE on OK with the chosen path.
    virtual BOOL ChooseSample(CString& strPath);
    // The User Information dialog and the Preset Data dialog, modal.
    virtual void ShowBusinessInformation() {}
    virtual void EditPresetData() {}
    // The print history's summary file ("" while there is none).
    virtual CString GetPrintLogPath() { return CString(); }
};
// Null restores the defaults.
void SetProcessorAppHooks(CProcessorAppHooks* pHooks);
CProcessorAppHooks& TheProcessorAppHooks();

// The application's commands.
enum : UINT {
    ID_APP_DESIGN_TEMPLATE = 32779,
    ID_APP_NEW_TEMPLATE = 32799,
    ID_APP_SAMPLES = 32798,
    ID_APP_WELCOME = 32808,
    ID_APP_OPEN_REQUESTED = 32831,
    ID_APP_VIEW_PRINT_LOG = 32810,
    ID_APP_ADD_USER = 32825,
    ID_APP_DELETE_USER = 32826,
    ID_APP_CHANGE_PASSWORD = 32827,
    ID_APP_USER_TOOL = 69,
    ID_APP_BUSINESS_INFO = 32781,
    ID_APP_PRESET_DATA = 32794,
    ID_APP_LANGUAGE_AT_STARTUP = 32838,
    ID_APP_HELP_CONTENTS = 32803,
    ID_APP_HOME_PAGE = 32802,
    ID_APP_HOME_PAGE_PANE = 120,
    ID_APP_SOLUTIONS = 121,
    ID_APP_CHECK_UPDATES = 32801,
    ID_APP_SAMPLES_ON_WEB = 32791,
    ID_APP_FEEDBACK = 32804,
    ID_APP_ABOUT_BOX = 57664,
    ID_APP_FILE_OPEN = 57601,
    // The recent-file commands: the first file of the list and the ones after it.
    ID_APP_RECENT_FIRST = 57616,
};

class CProcessorApp : public CWinApp {
    DECLARE_DYNAMIC(CProcessorApp)
public:
    // The designer's name: its message channel, and the program started when none listens.
    static constexpr const char16_t* kDesignerName = u"Kandrelio";
    static constexpr const char16_t* kDesignerProgram = u"designer";
    // The designer's argument for a new template.
    static constexpr const char16_t* kDesignerNewArgument = u"--new";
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
    // One modal box at a time: the function runs now when none is up, else once the last one
    // has closed (a box that opens meanwhile is waited for too). Nor while a mouse button is
    // held: a box opened under the press's capture would never get a click. With bLater it
    // runs from the event loop, never inside the caller.
    static void RunWhenNoModalBox(std::function<void()> fn, BOOL bLater = FALSE);
    static BOOL IsModalBoxUp();
    // The active view when it is a template page view, else null.
    CFOTabPageView* GetActiveTabPageView() const;

    // The file joins the top of the recent list (at most kRecentCount, no repeats).
    void AddToRecentFileList(const CString& strPath);
    const std::vector<CString>& GetRecentFiles() const { return m_recentFiles; }
    // Pinned files stay on the Recent page's top; the pins are kept with the list.
    BOOL IsRecentFilePinned(const CString& strPath) const;
    void PinRecentFile(const CString& strPath, BOOL bPin);

    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // Opens the template, or brings the window of the one already open (same path) to the
    // front without reading the file again.
    CDocument* OpenTemplateFile(const CString& strPath);
    // The open document of the template whose path is exactly this one, or null.
    CDocument* FindOpenDocument(const CString& strPath) const;
    // The path of every open document, in the document template's order.
    void GetOpenDocumentPaths(std::vector<CString>& paths) const;
    static CView* GetFirstView(CDocument* pDoc);
    void GetRecentFiles(std::vector<CString>& files) const;
    // The main frame's active document, or null.
    CDocument* GetActiveDocument() const;

    // Commands.
    void OnFileOpen() override;
    void OnAppAbout();
    void OnDesignTemplate();
    // Starts the designer for a new template (a running one is left as it is).
    void DesignNewTemplate();
    void OnNewTemplate();
    void OnSamples();
    void OnWelcome();
    void OnOpenRequestedTemplate();
    void OnViewPrintLog();
    void OnAddUser();
    void OnDeleteUser();
    void OnChangePassword();
    void OnUpdateUserCommands(CCmdUI* pCmdUI);
    void OnBusinessInformation();
    void OnPresetData();
    void OnLanguageAtStartup();
    void OnHelpContents();
    void OnHomePage();
    void OnSolutions();
    void OnCheckForUpdates();
    void OnSamplesOnWeb();
    void OnFeedback();
    // The recent file of the command (ID_APP_RECENT_FIRST + its index).
    void OnOpenRecentFile(UINT nID);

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
    // The language's string file that replaced the built-in texts ("" for none).
    CString m_strLanguageLibrary;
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
    std::vector<CString> m_pinnedFiles;

    DECLARE_MESSAGE_MAP()
};

CProcessorApp* GetProcessorApp();
