#pragma once
// Hot folders: a data file that arrives in a watched folder becomes print requests, once its
// writer has finished with it. Two receivers: the automatic printing of an open template (one
// entry per template) and the scheduler's started queues (their tasks); CFolderMonitor is the
// main frame's share of this: the watcher, the handlers, the queues and the task file.
#include "cstring.h"
#include "directorywatcher.h"
#include "schedulerqueue.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CFolderMonitor;
class PrintRequest;
class QObject;

// Settings (section "Setting").
namespace HotFolderKeys {
// int, milliseconds a file's size and time must stay unchanged before it is taken (1000).
inline constexpr LPCTSTR SettleTime = u"HotFolderSettleTime";
}  // namespace HotFolderKeys

// Waits on a thread of its own until each file is finished: no other process holds it open and
// its size and time have not changed for the settle time. The ready call then runs on the
// thread that made the waiter; a file that goes away ends its wait without a call (logged).
class CFileSettleWaiter {
public:
    // Below 0: the setting.
    explicit CFileSettleWaiter(int nSettleMilliseconds = -1);
    ~CFileSettleWaiter();
    CFileSettleWaiter(const CFileSettleWaiter&) = delete;
    CFileSettleWaiter& operator=(const CFileSettleWaiter&) = delete;

    // FALSE when the owner waits for the path already (the arrivals merge into one).
    BOOL Add(const void* pOwner, const CString& strPath, std::function<void()> ready);
    BOOL IsPending(const void* pOwner, const CString& strPath) const;
    // The owner's waits end without their calls.
    void CancelOwner(const void* pOwner);
    int GetSettleTime() const { return m_nSettle; }

    // TRUE when the file exists and no other process has it open.
    static BOOL IsFileUnlocked(const CString& strPath);

private:
    struct Pending;
    void Loop();

    int m_nSettle;
    QObject* m_pContext;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bQuit = false;
    std::map<std::pair<const void*, std::string>, std::shared_ptr<Pending>> m_pending;
    // Ready calls posted and not yet run.
    std::vector<std::shared_ptr<Pending>> m_posted;
    std::thread m_thread;
};

// One template bound to a hot folder.
class HotFolderEntry {
public:
    HotFolderEntry(const CString& strTemplate, const CString& strInclude, const CString& strExclude, int nSplitPrint,
                   int nRecordsPerBatch);
    ~HotFolderEntry();
    // A new filter from the include and exclude texts.
    void SetFileFilter();
    // The full path is included and not excluded (FALSE without a filter).
    BOOL AcceptsFile(const CString& strPath) const;

    CString m_strTemplate;
    CString m_strInclude;
    CString m_strExclude;
    int m_nSplitPrint = 0;
    int m_nRecordsPerBatch = 1000;

private:
    std::unique_ptr<DirectoryChangeFilter> m_pFilter;
};

// The automatic printing of templates from one folder.
class CHotFolderHandler : public CDirectoryChangeHandler {
public:
    CHotFolderHandler(CFolderMonitor* pMonitor, const CString& strFolder, const CString& strArchiveFolder,
                      const CString& strErrorFolder);

    void On_ItemAdded(const CString& strPath) override;
    // A name given inside the folder arrives under its new name.
    void On_ItemRenamed(const CString& strOldPath, const CString& strNewPath) override;
    // Once the file is finished: one request per accepting entry; the last of them moves it.
    void OnFileAdded(const CString& strPath);

    HotFolderEntry* AddEntry(std::unique_ptr<HotFolderEntry> pEntry);
    const std::vector<std::unique_ptr<HotFolderEntry>>& GetEntries() const { return m_entries; }
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetArchiveFolder() const { return m_strArchiveFolder; }
    const CString& GetErrorFolder() const { return m_strErrorFolder; }

protected:
    ~CHotFolderHandler() override;

private:
    CFolderMonitor* m_pMonitor;
    CString m_strFolder;
    CString m_strArchiveFolder;
    CString m_strErrorFolder;
    std::vector<std::unique_ptr<HotFolderEntry>> m_entries;
};

// A started queue's folder: each arriving file is offered to the queue's tasks.
class CWorkflowFolderHandler : public CDirectoryChangeHandler {
public:
    CWorkflowFolderHandler(CFolderMonitor* pMonitor, CSchedulerQueue* pQueue);

    void On_ItemAdded(const CString& strPath) override;
    void On_ItemRenamed(const CString& strOldPath, const CString& strNewPath) override;
    // Once the file is finished and while the queue is active: one request per enabled task
    // that accepts it; the last of them moves it.
    void OnFileAdded(const CString& strPath);

    CSchedulerQueue* GetQueue() const { return m_pQueue; }
    // The queue is going away: nothing more is offered to it.
    void ForgetQueue();

protected:
    ~CWorkflowFolderHandler() override;

private:
    BOOL AnyTaskAccepts(const CString& strPath) const;

    CFolderMonitor* m_pMonitor;
    CSchedulerQueue* m_pQueue;
};

class CFolderMonitor {
public:
    // Receives every request built here (the main frame's queue of the print-request worker).
    using RequestSink = std::function<int(const PrintRequest& request)>;

    explicit CFolderMonitor(RequestSink sink, int nSettleMilliseconds = -1);
    // Stops the queues and ends every watch.
    ~CFolderMonitor();
    CFolderMonitor(const CFolderMonitor&) = delete;
    CFolderMonitor& operator=(const CFolderMonitor&) = delete;

    CDirectoryWatcher& GetWatcher() { return m_watcher; }
    CFileSettleWaiter& GetWaiter() { return m_waiter; }
    CSchedulerQueueList& GetQueues() { return m_queues; }

    // ---- Automatic printing of a template
    // A new handler; the monitor keeps a reference while it is listed.
    CHotFolderHandler* CreateHotFolderHandler(const CString& strFolder, const CString& strArchiveFolder,
                                              const CString& strErrorFolder);
    // Watches the folder's file names for the handler; 0 or the watcher's error.
    DWORD WatchFolder(const CString& strFolder, CDirectoryChangeHandler* pHandler);
    void AddHotFolderHandler(CHotFolderHandler* pHandler);
    // The handler leaves the list (its watches end, its waits too).
    void RemoveHotFolderHandler(CHotFolderHandler* pHandler);
    // The full paths of the folder's files (not folders), in name order.
    static std::vector<CString> ExistingFiles(const CString& strFolder);
    // Every file of the folder, in name order, as if it had just arrived.
    static void ProcessExistingFiles(CDirectoryChangeHandler* pHandler, const CString& strFolder);

    // ---- Queues
    // Watches the queue's monitor folder; on success the queue and its tasks are active and
    // the files already there are offered. On failure "Create the folder monitor [%s]
    // failed!" and the queue stays stopped.
    BOOL StartQueue(CSchedulerQueue* pQueue);
    // Its watch and handlers end; the queue and its tasks are stopped.
    void StopQueue(CSchedulerQueue* pQueue);
    void StopAllQueues();
    // Stops the queue first, then deletes it.
    void DeleteQueue(CSchedulerQueue* pQueue);
    // The task file: loaded queues are stopped. A file that is there but cannot be read is
    // remembered and never replaced by SaveTaskFile (its queues are not lost).
    BOOL LoadTaskFile(const CString& strPath = CString());
    // Writes the queues (the list stays); FALSE without writing after an unreadable file.
    BOOL SaveTaskFile(const CString& strPath = CString());

    // A finished file is taken once: FALSE when this very file (same path, same file) was
    // handed on already and is still there.
    BOOL TakeFile(const CString& strPath);
    // A file a hot folder never prints: a link (what it points to may lie anywhere), or, in a
    // folder others may write to, a file of another user. Such a file is moved (the link
    // itself) into the error folder with a log line naming it and the reason; TRUE then.
    static BOOL RefuseUnsafeFile(const CString& strPath, const CString& strFolder, const CString& strArchiveFolder,
                                 const CString& strErrorFolder);
    int QueueRequest(const PrintRequest& request);

private:
    RequestSink m_sink;
    CDirectoryWatcher m_watcher;
    CFileSettleWaiter m_waiter;
    CSchedulerQueueList m_queues;
    std::vector<CHotFolderHandler*> m_hotHandlers;
    std::vector<CWorkflowFolderHandler*> m_workflowHandlers;
    std::map<std::string, std::pair<unsigned long long, unsigned long long>> m_taken;
    CString m_strUnreadableTaskFile;
};
