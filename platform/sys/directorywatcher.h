#pragma once
// Directory-change notification: folders watched through inotify by one worker thread, each
// change filtered by name patterns and delivered to a reference-counted handler on the thread
// that added the watch (that thread runs a Qt event loop).
//
// Notices by notify filter: FILE_NAME (1) and DIR_NAME (2) give added (create, moved in),
// removed (delete, moved out) and renamed (moved inside the folder, paired by cookie) for files
// and folders respectively; SIZE (8) and LAST_WRITE (16) give modified when a writer closes the
// file; ATTRIBUTES (4) gives modified on a change of attributes. When the kernel's queue
// overflows, the folder is read again: names that appeared are delivered as added and names
// that went away as removed, each once. No privileges are taken.
#include "cstring.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

// Notify filter bits.
constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x1;
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x2;
constexpr DWORD FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4;
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x8;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;

// Results of AddWatch.
constexpr DWORD kWatchErrorAccessDenied = 5;
constexpr DWORD kWatchErrorOutOfMemory = 14;
constexpr DWORD kWatchErrorGeneral = 31;
constexpr DWORD kWatchErrorInvalidParameter = 87;
constexpr DWORD kWatchErrorBadPath = 161;
constexpr DWORD kWatchErrorNoThread = 164;
constexpr DWORD kWatchErrorQuota = 1816;

// "?" matches one character, "*" any run (also none); letter case counts. 1 for a match.
int WildcardMatch(const CString& strName, const CString& strPattern);

// Include and exclude patterns, each text split at ";" (empty pieces dropped).
class DirectoryChangeFilter {
public:
    DirectoryChangeFilter(const CString& strInclude = CString(), const CString& strExclude = CString());
    void SetPatterns(const CString& strInclude, const CString& strExclude);
    // TRUE when no include pattern is set or one matches.
    BOOL IncludesName(const CString& strName) const;
    // TRUE when an exclude pattern matches (FALSE when none is set).
    BOOL ExcludesName(const CString& strName) const;
    static std::vector<CString> SplitPatterns(const CString& strText);

private:
    std::vector<CString> m_include;
    std::vector<CString> m_exclude;
};

class CDirectoryWatcher;

// The receiver of a watch's notices; starts with one reference, deleted by its last Release.
class CDirectoryChangeHandler {
public:
    CDirectoryChangeHandler();
    CDirectoryChangeHandler(const CDirectoryChangeHandler&) = delete;
    CDirectoryChangeHandler& operator=(const CDirectoryChangeHandler&) = delete;

    long AddRef();
    long Release();

    virtual void On_ItemAdded(const CString& strPath) { (void)strPath; }
    virtual void On_ItemRemoved(const CString& strPath) { (void)strPath; }
    virtual void On_ItemRenamed(const CString& strOldPath, const CString& strNewPath) { (void)strOldPath, (void)strNewPath; }
    virtual void On_ItemModified(const CString& strPath) { (void)strPath; }
    virtual void On_ReadError(DWORD dwError, const CString& strFolder) { (void)dwError, (void)strFolder; }
    virtual void On_WatchBegan(DWORD dwError, const CString& strFolder) { (void)dwError, (void)strFolder; }
    virtual void On_WatchStopped(const CString& strFolder) { (void)strFolder; }
    // Asked before (flag 16) or after the pattern test unless flag 32 is set.
    virtual BOOL On_AcceptNotice(int nKind, const CString& strPath, const CString& strNewPath)
    {
        (void)nKind, (void)strPath, (void)strNewPath;
        return TRUE;
    }

    // The watched folder of the notices being delivered.
    const CString& GetChangedDirectoryName() const { return m_strCurrentFolder; }
    CDirectoryWatcher* GetWatcher() const;

protected:
    // Removes every watch of the handler from its watcher.
    virtual ~CDirectoryChangeHandler();

private:
    friend class CDirectoryWatcher;
    void Attach(CDirectoryWatcher* pWatcher);
    void Detach(CDirectoryWatcher* pWatcher);

    std::atomic<long> m_nRefs{1};
    mutable std::mutex m_lock;
    CDirectoryWatcher* m_pWatcher = nullptr;
    int m_nWatches = 0;
    CString m_strCurrentFolder;
};

class CDirectoryWatcher {
public:
    enum NoticeKind {
        kindAdded = 1,
        kindRemoved = 2,
        kindModified = 3,
        kindRenamed = 4,
        kindReadError = 5,
        kindWatchStarted = 6,
        kindWatchStopped = 7,
    };
    // Filter flags of every watch.
    enum : DWORD {
        flagNoPatterns = 1,
        flagFullPath = 2,
        flagRelativePath = 4,
        flagNameOnly = 8,
        flagAskFirst = 16,
        flagNeverAsk = 32,
        flagNoStarted = 64,
        flagNoStopped = 128,
    };

    // Filter flags 0 mean flagNameOnly. The handlers run on the thread that added their watch;
    // without a user interface that thread must still run a Qt event loop.
    explicit CDirectoryWatcher(bool bAppHasGUI = true, DWORD dwFilterFlags = flagNameOnly);
    ~CDirectoryWatcher();
    CDirectoryWatcher(const CDirectoryWatcher&) = delete;
    CDirectoryWatcher& operator=(const CDirectoryWatcher&) = delete;

    // 0 when the folder is watched; a folder watched already (paths compared ignoring case)
    // loses its old watch first. Include and exclude texts are ";" lists for this watch only.
    DWORD AddWatch(const CString& strFolder, DWORD dwNotifyFilter, CDirectoryChangeHandler* pHandler,
                   BOOL bWatchSubtree = FALSE, const CString& strInclude = CString(),
                   const CString& strExclude = CString());
    BOOL RemoveWatch(const CString& strFolder);
    BOOL IsWatching(const CString& strFolder) const;
    BOOL RemoveHandlerWatches(CDirectoryChangeHandler* pHandler);
    // Every watch removed and the worker ended; FALSE when no worker ran.
    BOOL RemoveAllWatches();
    // Every watched folder read again, as after an overflow of the kernel's queue: names not
    // delivered yet arrive, names gone are removed, nothing is delivered twice.
    void RescanAll();

    struct Entry;

private:
    void WorkerLoop();
    // The entry leaves the lists; its stopped notice is delivered on this thread.
    void DeleteEntry(const std::shared_ptr<Entry>& pEntry);
    std::shared_ptr<Entry> TakeEntry(const CString& strFolder);
    void WakeWorker();

    [[maybe_unused]] const bool m_bAppHasGUI;
    const DWORD m_dwFilterFlags;
    int m_nInotify = -1;
    int m_nWake = -1;
    std::thread m_worker;
    std::atomic<bool> m_bQuit{false};
    std::atomic<bool> m_bRescan{false};
    mutable std::recursive_mutex m_lock;
    // Slots: a removed entry leaves a null slot that the next one takes.
    std::vector<std::shared_ptr<Entry>> m_entries;
};
