#pragma once
// The processor's automation: print requests carried out on its template documents (on the
// user-interface thread while the request worker waits), and the hot folders of the template
// view and the scheduler's queues through the main frame's folder monitor.
#include "printrequestworker.h"
#include "quorvantisview.h"

#include <memory>

class CFolderMonitor;
class CPrintServerLink;
class CQuorvantisDoc;
class PrintRequest;

// Opens a request's template; the default takes the open document of exactly that path, else
// opens the file through the application's document template.
class CQvTemplateOpener {
public:
    virtual ~CQvTemplateOpener() = default;
    // On the user-interface thread; null when the template does not open.
    virtual CQuorvantisDoc* OpenTemplateFile(const CString& strPath);
    static CQuorvantisDoc* FindOpenDocument(const CString& strPath);
};
// Null restores the default.
void SetQvTemplateOpener(CQvTemplateOpener* pOpener);
CQvTemplateOpener& TheQvTemplateOpener();

class CQvPrintRequestHost : public CPrintRequestHost {
public:
    // From the worker: the document work runs on the user-interface thread; a stop of the
    // program ends the wait (resultStopped, the data file stays).
    int PrintWithData(const CPrintItem& item, const CString& strTemplate) override;
    // On the user-interface thread: open, switch, print in batches, switch back.
    static int PrintWithDataHere(const CPrintItem& item, const CString& strTemplate);
    // Why the last request of the calling thread did not print (the job's or the queue's error,
    // a question answered No, an error box), once.
    CString TakeFailureReason() override;

    // A file source's data copied aside for a request is noted in a journal until it is back;
    // after a stop in between, the template's own data is put back from the copy. TRUE when
    // something was put back.
    static CString GetJournalPath();
    static BOOL RecoverInterruptedSwitch();
    // Waiting requests end at once, later ones are not started.
    static void Abandon();
    static void Resume();
};

// The view's automatic-print hooks on the folder monitor; every other hook goes to the hooks
// that were installed before.
class CQvAutomationHooks : public CQuorvantisViewHookLayer {
public:
    CQvAutomationHooks(CFolderMonitor& monitor, CQuorvantisViewHooks* pNext);

    // Dialog 62.
    BOOL EditAutoPrintOptions(CQvAutoPrintOptions& options) override;
    CQvFolderHandler* CreateFolderHandler(const CString& strWatched, const CString& strArchive,
                                          const CString& strError) override;
    int AddWatch(const CString& strFolder, CQvFolderHandler* pHandler) override;
    BOOL IsWatching(const CString& strFolder) override;
    void RemoveWatch(const CString& strFolder) override;
    void AddFolderHandler(CQvFolderHandler* pHandler) override;
    void RemoveFolderHandler(CQvFolderHandler* pHandler) override;

private:
    CFolderMonitor& m_monitor;
};

// The process's automation objects: the request host, the folder monitor (its requests go to
// the print server link's worker, the application's own link unless the main frame sets its
// own) and the view hooks.
class CQvAutomation {
public:
    CQvAutomation();
    ~CQvAutomation();
    CQvAutomation(const CQvAutomation&) = delete;
    CQvAutomation& operator=(const CQvAutomation&) = delete;

    CFolderMonitor& GetMonitor() { return *m_pMonitor; }
    CPrintServerLink& GetServerLink();
    // The main frame's link carries the requests from now on (null: the own one again).
    void SetServerLink(CPrintServerLink* pLink) { m_pLink = pLink; }
    int QueuePrintRequest(const PrintRequest& request);

private:
    CQvPrintRequestHost m_host;
    std::unique_ptr<CPrintServerLink> m_pOwnLink;
    CPrintServerLink* m_pLink = nullptr;
    std::unique_ptr<CFolderMonitor> m_pMonitor;
    std::unique_ptr<CQvAutomationHooks> m_pHooks;
};

// Made at start-up (after the main frame), ended at exit; GetQvAutomation is null otherwise.
CQvAutomation* InstallQvAutomation();
void RemoveQvAutomation();
CQvAutomation* GetQvAutomation();
