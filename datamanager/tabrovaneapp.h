#pragma once
// The data manager's application object: single instance, settings, the pending source through
// which each new document learns what to open, the About text and the web commands.
#include "agencyinfo.h"
#include "public/vdpsource.h"
#include "winapp.h"

#include <memory>

class CSingleInstance;

// "Version <major> | Build mm/dd/20yy" of a file version "a.b.c.d" (12.6.160.728 gives
// "Version 12.6 | Build 07/28/2016"); "None VerSion Supprot" for an empty one.
CString FormatAboutVersion(const CString& strVersion);
// The build's version ("12.6.160.728" form).
CString GetProgramVersion();
// Only http, https and mailto targets are opened.
bool IsWebTarget(const CString& strTarget);
// The target of a web command (32805 .. 32810) from the branding data; empty for another id.
CString GetWebCommandTarget(UINT nID, const CAgencyInfo& agency);

class CTabrovaneApp : public CWinApp {
    DECLARE_DYNAMIC(CTabrovaneApp)
public:
    CTabrovaneApp();
    ~CTabrovaneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The next new document opens the pending description and table when the flag is 1.
    stcZelDBSource m_pendingSource;
    CString m_strPendingTable;
    int m_bUsePending = 0;
    // Start-up ended because another instance runs.
    BOOL m_bSecondInstance = FALSE;

    // Opens a web target, or a document of the "Document" folder; FALSE otherwise.
    static BOOL OpenWebTarget(const CString& strTarget);

    // Web pages, support address and help file of the web commands.
    CAgencyInfo m_agency;
    // The interface language chosen at start-up (0: the built-in texts).
    int m_nLanguage = 0;

    // The Create or Open Database dialog and what its result asks for (command 57600).
    void OnNewDatabase();
    // The check-sheet import dialog; on OK a document on the new database's chosen table.
    void OnCheckSheetImport();
    // Creates the database file unless one is there, then opens a document on it.
    void OpenNewDatabase(const CString& strPath);
    // Activates the first open document on the pending database, source kind and table;
    // FALSE when none shows them.
    BOOL ActivateOpenDocument();

protected:
    void OnOpenDataSource();
    void OnAppAbout();
    void OnCloseAll();
    void OnLanguageAtStartup();
    void OnWebCommand(UINT nID);
    void OnRandomOptions();
    // The generator; Check Data opens the saved codes as a text source.
    void OnRandomData();
    void OnSplitText();
    // The language stored under the family profile; when none is, the language dialog asks
    // (not in a batch run) and stores the choice. 0 when none was chosen.
    int LoadLanguage();

    std::unique_ptr<CSingleInstance> m_pInstance;

    DECLARE_MESSAGE_MAP()
};

CTabrovaneApp* GetTabrovaneApp();
