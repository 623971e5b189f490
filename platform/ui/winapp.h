#pragma once
// The application: document templates, the main window, idle updates, settings.
#include "cmdtarget.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CProfileStore;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // Runs the event loop until the main window goes; the answer of ExitInstance.
    virtual int Run();
    // Idle work after the queue empties: nCount counts calls since it last emptied. TRUE asks
    // for more. The main window's command items are updated on the first call.
    virtual BOOL OnIdle(LONG lCount);
    // The application's last look at a keyboard message before its window (FALSE passes it on).
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    // Asks for every modified document, the main window's active one first: Yes saves it,
    // Cancel or a failed save ends with FALSE and leaves each one modified as it was. Once all
    // are answered, those answered No are marked unmodified: closing them then neither asks
    // again nor saves them.
    virtual BOOL SaveAllModified();
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual void OnAppExit();

    // Settings under the profile (the INI file of CProfileStore).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    CProfileStore& GetProfileStore();

    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(UINT nIDCursor) const;
    void DoWaitCursor(int nCode);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    int m_nCmdShow = 5;  // SW_SHOW

protected:
    std::vector<CDocTemplate*> m_templates;
    std::unique_ptr<CProfileStore> m_profile;
    CString m_strRegistryKey;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Message boxes: answered by a CUiScript when one is installed, else by the hook (batch runs),
// else shown as a QMessageBox; on the offscreen platform they are logged and the default button
// answers.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
// The prompt of the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = 0);
// A hook answers for the code that set it: boxes of the user's own commands, handled while
// that code lets the user work through AfxPumpUserEvents, are shown as without the hook.
void AfxSetMessageBoxHook(int (*pfn)(LPCTSTR lpszText, UINT nType));
using AfxMessageBoxHook = int (*)(LPCTSTR lpszText, UINT nType);
AfxMessageBoxHook AfxGetMessageBoxHook();
// A desktop open that cannot start is told in a message box (logged in a batch run).
void AfxInstallShellOpenReport();
// Handles the waiting events, the user's input among them, in the middle of a long operation.
void AfxPumpUserEvents();
