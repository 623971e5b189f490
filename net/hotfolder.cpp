/*
 * Turns files arriving in watched folders into print requests. A folder event reaches a handler,
 * which passes an accepted path to the settle waiter; the waiter's thread polls until the file is
 * quiet and posts the callback to the thread that made the waiter. There the handler checks
 * acceptance again, refuses some files, has the monitor record the file as taken and sends one
 * request per accepting entry or task. The waiter's lock guards the lists both threads use.
 * Handlers hold plain pointers to monitor and queue, so a queue must be stopped before it is
 * deleted.
 */
#include "hotfolder.h"

#include "netmessage.h"
#include "profilestore.h"
#include "programfolders.h"
#include "serverlog.h"
#include "winapp.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHfDefaultSettle = 1000;
constexpr LPCTSTR kHfSection = u"Setting";

using HfFileId = std::pair<unsigned long long, unsigned long long>;

// The regular files other processes of this user have open (device and inode).
std::set<HfFileId> HfFilesOpenElsewhere()
{
    // Without a readable /proc the set stays empty, and a file then counts as finished on its size
    // and times alone.
    std::set<HfFileId> open;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return open;
    const pid_t self = ::getpid();
    while (dirent* p = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(p->d_name, &end, 10);
        // Keeps only entries whose whole name is a positive number, that is, processes. This
        // process is left out so that its own open files do not hold up a wait.
        if (!end || *end || pid <= 0 || pid == self)
            continue;
        const std::string fdDir = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        // A process may have ended since it was listed, or its descriptors may not be readable for
        // this user; it is passed over.
        if (!fds)
            continue;
        while (dirent* f = ::readdir(fds)) {
            if (f->d_name[0] == '.')
                continue;
            struct stat st {};
            // stat follows the descriptor's link to the open file itself, so the match is by
            // device and inode and holds even if the file was opened under another name.
            if (::stat((fdDir + "/" + f->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                open.emplace(st.st_dev, st.st_ino);
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return open;
}

CString HfJoin(const CString& strFolder, const CString& strName)
{
    // Avoids a doubled separator: "/in" and "/in/" both give "/in/a.txt" for a.txt.
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] == u'/')
        return strFolder + strName;
    return strFolder + u"/" + strName;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Waiting for finished files

struct CFileSettleWaiter::Pending {
    const void* pOwner = nullptr;
    std::string path;
    std::function<void()> ready;
    // Checked once more just before the ready call, because the call may already be queued when
    // the owner cancels.
    bool bCancelled = false;
    // False until the first look at the file; that look only records the values below and starts
    // the clock.
    bool bSeen = false;
    long long nSize = -1;
    long long nTime = 0;
    long long nCtime = 0;
    // When the file last changed or was last found open. A steady clock is used, so setting the
    // system time neither shortens nor stretches a wait.
    std::chrono::steady_clock::time_point since;
};

// The context object belongs to the constructing thread, which is what makes the ready calls run
// there; that thread needs a running Qt event loop to receive them.
CFileSettleWaiter::CFileSettleWaiter(int nSettleMilliseconds) : m_pContext(new QObject)
{
    if (nSettleMilliseconds < 0) {
        CProfileStore store;
        nSettleMilliseconds = store.GetProfileInt(kHfSection, HotFolderKeys::SettleTime, kHfDefaultSettle);
    }
    // The settle time is fixed before the thread starts, as Loop reads it without the lock.
    m_nSettle = std::max(0, nSettleMilliseconds);
    m_thread = std::thread([this] { Loop(); });
}

CFileSettleWaiter::~CFileSettleWaiter()
{
    {
        // The lock is held only for this block. Loop needs it to finish, so joining while holding
        // it would never return.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bQuit = true;
        for (auto& [key, p] : m_pending)
            p->bCancelled = true;
    }
    m_wake.notify_all();
    // The thread must have ended before the context is deleted, since Loop posts to that object.
    m_thread.join();
    // Ready calls not yet run go with it.
    delete m_pContext;
}

BOOL CFileSettleWaiter::Add(const void* pOwner, const CString& strPath, std::function<void()> ready)
{
    auto p = std::make_shared<Pending>();
    p->pOwner = pOwner;
    p->path = strPath.ToUtf8();
    p->ready = std::move(ready);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The key is owner plus path: two handlers may wait for the same file, but a second
        // arrival for one handler is dropped along with its callback, and the first callback
        // stays.
        if (!m_pending.emplace(std::make_pair(pOwner, p->path), p).second)
            return FALSE;
    }
    // Wakes the loop at once, so the first look at the file does not wait for the next tick.
    m_wake.notify_all();
    return TRUE;
}

BOOL CFileSettleWaiter::IsPending(const void* pOwner, const CString& strPath) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pending.count(std::make_pair(pOwner, strPath.ToUtf8())) ? TRUE : FALSE;
}

void CFileSettleWaiter::CancelOwner(const void* pOwner)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->first.first == pOwner) {
            it->second->bCancelled = true;
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // These calls are already in the event queue and cannot be taken back here. They are only
    // marked; each call removes its own entry from m_posted when it runs and then returns without
    // calling ready.
    for (const auto& p : m_posted)
        if (p->pOwner == pOwner)
            p->bCancelled = true;
}

BOOL CFileSettleWaiter::IsFileUnlocked(const CString& strPath)
{
    struct stat st {};
    // A missing path, a folder or a device gives FALSE, not just a file in use.
    if (::stat(strPath.ToUtf8().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    return HfFilesOpenElsewhere().count(HfFileId(st.st_dev, st.st_ino)) ? FALSE : TRUE;
}

void CFileSettleWaiter::Loop()
{
    // Five looks per settle time, held between 20 and 200 milliseconds: 1000 gives 200, 50 gives
    // 10 and is raised to 20, 5000 gives 1000 and is cut to 200.
    const auto tick = std::chrono::milliseconds(std::clamp(m_nSettle / 5, 20, 200));
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_bQuit) {
        // An early wake does no harm: readiness depends on the time elapsed since the last change,
        // not on the number of passes.
        m_wake.wait_for(lock, tick);
        if (m_bQuit)
            break;
        if (m_pending.empty())
            continue;
        // Works on a copy of shared pointers so that the lock can be released during the slow file
        // checks. An entry cancelled meanwhile stays alive through the copy.
        std::vector<std::shared_ptr<Pending>> pending;
        for (const auto& [key, p] : m_pending)
            pending.push_back(p);
        lock.unlock();

        const auto now = std::chrono::steady_clock::now();
        // Scanning /proc is costly, so one scan serves all files of this pass.
        const std::set<HfFileId> open = HfFilesOpenElsewhere();
        std::vector<std::shared_ptr<Pending>> gone;
        std::vector<std::shared_ptr<Pending>> ready;
        for (const auto& p : pending) {
            struct stat st {};
            if (::stat(p->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                gone.push_back(p);
                continue;
            }
            const long long nTime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
            const long long nCtime = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
            // Any difference, or another process holding the file, restarts the wait from now. The
            // change time also catches a rename or a write whose modification time was set back.
            // As the first look always lands here, even a settle time of 0 needs a second pass.
            if (!p->bSeen || p->nSize != st.st_size || p->nTime != nTime || p->nCtime != nCtime ||
                open.count(HfFileId(st.st_dev, st.st_ino))) {
                p->bSeen = true;
                p->nSize = st.st_size;
                p->nTime = nTime;
                p->nCtime = nCtime;
                p->since = now;
                continue;
            }
            if (now - p->since >= std::chrono::milliseconds(m_nSettle))
                ready.push_back(p);
        }

        // Logged before the lock is taken again, so Add and CancelOwner are not held up by the
        // log.
        for (const auto& p : gone)
            if (!p->bCancelled)
                SERVER_LOG(u"Failing: Hot folder: the file [%s] went away before it could be taken; skipped.",
                           CString::FromUtf8(p->path));
        lock.lock();
        for (const auto& p : gone) {
            auto it = m_pending.find(std::make_pair(p->pOwner, p->path));
            // While the lock was free the owner may have cancelled and added the same path again.
            // Comparing the pointer leaves such a newer wait alone.
            if (it != m_pending.end() && it->second == p)
                m_pending.erase(it);
        }
        for (const auto& p : ready) {
            auto it = m_pending.find(std::make_pair(p->pOwner, p->path));
            if (it == m_pending.end() || it->second != p || p->bCancelled)
                continue;
            m_pending.erase(it);
            // Moved from one list to the other under a single lock, so CancelOwner finds the entry
            // in one of them at every moment.
            m_posted.push_back(p);
            QMetaObject::invokeMethod(
                m_pContext,
                [this, p] {
                    {
                        // The lock ends with the inner block, before ready runs. The callback can
                        // therefore call Add or CancelOwner, which take the same non-recursive
                        // mutex.
                        std::lock_guard<std::mutex> guard(m_lock);
                        m_posted.erase(std::remove(m_posted.begin(), m_posted.end(), p), m_posted.end());
                        if (p->bCancelled)
                            return;
                    }
                    p->ready();
                },
                Qt::QueuedConnection);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Entries and handlers

HotFolderEntry::HotFolderEntry(const CString& strTemplate, const CString& strInclude, const CString& strExclude,
                               int nSplitPrint, int nRecordsPerBatch)
    : m_strTemplate(strTemplate),
      m_strInclude(strInclude),
      m_strExclude(strExclude),
      m_nSplitPrint(nSplitPrint),
      m_nRecordsPerBatch(nRecordsPerBatch)
{
}

HotFolderEntry::~HotFolderEntry() = default;

// The filter is built from the texts as they are now; after changing m_strInclude or m_strExclude
// this must be called again for the change to count.
void HotFolderEntry::SetFileFilter() { m_pFilter = std::make_unique<DirectoryChangeFilter>(m_strInclude, m_strExclude); }

// Patterns match the file's name, as a scheduler task's do.
BOOL HotFolderEntry::AcceptsFile(const CString& strPath) const
{
    if (!m_pFilter)
        return FALSE;
    const CString strName = GetFileNameFromPath(strPath);
    return m_pFilter->IncludesName(strName) == 1 && !m_pFilter->ExcludesName(strName);
}

CHotFolderHandler::CHotFolderHandler(CFolderMonitor* pMonitor, const CString& strFolder,
                                     const CString& strArchiveFolder, const CString& strErrorFolder)
    : m_pMonitor(pMonitor), m_strFolder(strFolder), m_strArchiveFolder(strArchiveFolder), m_strErrorFolder(strErrorFolder)
{
}

CHotFolderHandler::~CHotFolderHandler()
{
    // The waiting callbacks capture this handler as a plain pointer, so they must be cancelled
    // before it is gone.
    if (m_pMonitor)
        m_pMonitor->GetWaiter().CancelOwner(this);
}

HotFolderEntry* CHotFolderHandler::AddEntry(std::unique_ptr<HotFolderEntry> pEntry)
{
    // The entry lives on the heap, so the returned pointer stays valid when the vector grows. The
    // handler keeps ownership.
    m_entries.push_back(std::move(pEntry));
    return m_entries.back().get();
}

void CHotFolderHandler::On_ItemAdded(const CString& strPath)
{
    // A first check keeps unwanted files out of the waiter. Which entries take the file is decided
    // again in OnFileAdded, since entries can change during the wait.
    const bool bAccepted = std::any_of(m_entries.begin(), m_entries.end(),
                                       [&](const auto& pEntry) { return pEntry->AcceptsFile(strPath); });
    if (bAccepted && m_pMonitor)
        m_pMonitor->GetWaiter().Add(this, strPath, [this, strPath] { OnFileAdded(strPath); });
}

void CHotFolderHandler::On_ItemRenamed(const CString&, const CString& strNewPath) { On_ItemAdded(strNewPath); }

void CHotFolderHandler::OnFileAdded(const CString& strPath)
{
    std::vector<HotFolderEntry*> accepting;
    for (const auto& pEntry : m_entries)
        if (pEntry->AcceptsFile(strPath))
            accepting.push_back(pEntry.get());
    // The order matters: a refused file is not recorded as taken, and TakeFile comes last because
    // a successful call marks the file as handed on.
    if (accepting.empty() || !m_pMonitor ||
        CFolderMonitor::RefuseUnsafeFile(strPath, m_strFolder, m_strArchiveFolder, m_strErrorFolder) ||
        !m_pMonitor->TakeFile(strPath))
        return;
    for (HotFolderEntry* pEntry : accepting) {
        PrintRequest request;
        request.m_strTemplate = pEntry->m_strTemplate;
        request.m_strDataFile = strPath;
        request.m_strArchiveFolder = m_strArchiveFolder;
        request.m_strErrorFolder = m_strErrorFolder;
        request.m_nSplitPrint = pEntry->m_nSplitPrint;
        request.m_nRecordsPerBatch = pEntry->m_nRecordsPerBatch;
        // The last request that takes the file moves it.
        request.m_nMoveProcessedFile = pEntry == accepting.back() ? 1 : 0;
        m_pMonitor->QueueRequest(request);
    }
}

CWorkflowFolderHandler::CWorkflowFolderHandler(CFolderMonitor* pMonitor, CSchedulerQueue* pQueue)
    : m_pMonitor(pMonitor), m_pQueue(pQueue)
{
}

CWorkflowFolderHandler::~CWorkflowFolderHandler()
{
    if (m_pMonitor)
        m_pMonitor->GetWaiter().CancelOwner(this);
}

void CWorkflowFolderHandler::ForgetQueue()
{
    // Makes AnyTaskAccepts answer FALSE from now on, and ends waits begun for the queue. The
    // handler itself may live on while others still hold a reference.
    m_pQueue = nullptr;
    if (m_pMonitor)
        m_pMonitor->GetWaiter().CancelOwner(this);
}

BOOL CWorkflowFolderHandler::AnyTaskAccepts(const CString& strPath) const
{
    // Only state 1, which StartQueue sets, lets files through. The null check also covers
    // OnFileAdded, which uses the queue right after this call succeeds.
    if (!m_pQueue || m_pQueue->m_nState != 1)
        return FALSE;
    for (const auto& pTask : m_pQueue->m_tasks)
        if (!pTask->m_bDisabled && pTask->AcceptsFile(strPath))
            return TRUE;
    return FALSE;
}

void CWorkflowFolderHandler::On_ItemAdded(const CString& strPath)
{
    if (AnyTaskAccepts(strPath) && m_pMonitor)
        m_pMonitor->GetWaiter().Add(this, strPath, [this, strPath] { OnFileAdded(strPath); });
}

void CWorkflowFolderHandler::On_ItemRenamed(const CString&, const CString& strNewPath) { On_ItemAdded(strNewPath); }

void CWorkflowFolderHandler::OnFileAdded(const CString& strPath)
{
    // Acceptance is tested first because the queue may have been stopped, or its tasks disabled,
    // while the file settled; the later conditions rely on the queue being there.
    if (!AnyTaskAccepts(strPath) ||
        CFolderMonitor::RefuseUnsafeFile(strPath, m_pQueue->m_strMonitorFolder, m_pQueue->m_strArchiveFolder,
                                         m_pQueue->m_strErrorFolder) ||
        !m_pMonitor->TakeFile(strPath))
        return;
    std::vector<CSchedulerTask*> accepting;
    for (const auto& pTask : m_pQueue->m_tasks)
        if (!pTask->m_bDisabled && pTask->AcceptsFile(strPath))
            accepting.push_back(pTask.get());
    for (CSchedulerTask* pTask : accepting) {
        PrintRequest request;
        request.m_strTemplate = pTask->m_strTaskFile;
        request.m_strDataFile = strPath;
        request.m_strArchiveFolder = m_pQueue->m_strArchiveFolder;
        request.m_strErrorFolder = m_pQueue->m_strErrorFolder;
        request.m_nSplitPrint = pTask->m_nSplitUsed;
        request.m_nRecordsPerBatch = pTask->m_nSplitSize;
        // With three accepting tasks the flags are 0, 0 and 1, so the file is not moved on behalf
        // of the first two, which still need it in place.
        request.m_nMoveProcessedFile = pTask == accepting.back() ? 1 : 0;
        m_pMonitor->QueueRequest(request);
    }
}

// ---------------------------------------------------------------------------------------
// The monitor

CFolderMonitor::CFolderMonitor(RequestSink sink, int nSettleMilliseconds)
    : m_sink(std::move(sink)), m_watcher(true, CDirectoryWatcher::flagNameOnly), m_waiter(nSettleMilliseconds)
{
}

CFolderMonitor::~CFolderMonitor()
{
    // Handlers cancel their waits through this monitor, so they are released here in the body,
    // while the watcher and waiter members still exist.
    StopAllQueues();
    m_watcher.RemoveAllWatches();
    for (CHotFolderHandler* pHandler : m_hotHandlers)
        pHandler->Release();
    m_hotHandlers.clear();
}

CHotFolderHandler* CFolderMonitor::CreateHotFolderHandler(const CString& strFolder, const CString& strArchiveFolder,
                                                          const CString& strErrorFolder)
{
    return new CHotFolderHandler(this, strFolder, strArchiveFolder, strErrorFolder);
}

DWORD CFolderMonitor::WatchFolder(const CString& strFolder, CDirectoryChangeHandler* pHandler)
{
    return m_watcher.AddWatch(strFolder, FILE_NOTIFY_CHANGE_FILE_NAME, pHandler, FALSE, CString(), CString());
}

void CFolderMonitor::AddHotFolderHandler(CHotFolderHandler* pHandler)
{
    // No reference is added: the list takes over the caller's, which RemoveHotFolderHandler or the
    // destructor releases. Listing a handler twice would release it twice, hence the search.
    if (pHandler && std::find(m_hotHandlers.begin(), m_hotHandlers.end(), pHandler) == m_hotHandlers.end())
        m_hotHandlers.push_back(pHandler);
}

void CFolderMonitor::RemoveHotFolderHandler(CHotFolderHandler* pHandler)
{
    auto it = std::find(m_hotHandlers.begin(), m_hotHandlers.end(), pHandler);
    if (it == m_hotHandlers.end())
        return;
    m_hotHandlers.erase(it);
    // Watches end first so that no new arrival starts a wait after the cancelling. Release comes
    // last, as it may delete the handler.
    m_watcher.RemoveHandlerWatches(pHandler);
    m_waiter.CancelOwner(pHandler);
    pHandler->Release();
}

std::vector<CString> CFolderMonitor::ExistingFiles(const CString& strFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(strFolder.ToUtf8(), ec))
        if (item.is_regular_file(ec))
            names.push_back(item.path().filename().string());
    // The directory's own order is arbitrary. Sorting is by bytes, so "10.txt" comes before
    // "9.txt".
    std::sort(names.begin(), names.end());
    std::vector<CString> paths;
    for (const std::string& name : names)
        paths.push_back(HfJoin(strFolder, CString::FromUtf8(name)));
    return paths;
}

void CFolderMonitor::ProcessExistingFiles(CDirectoryChangeHandler* pHandler, const CString& strFolder)
{
    for (const CString& strPath : ExistingFiles(strFolder))
        pHandler->On_ItemAdded(strPath);
}

BOOL CFolderMonitor::StartQueue(CSchedulerQueue* pQueue)
{
    if (!pQueue)
        return FALSE;
    // Starting a running queue again is a restart: its old handler and waits go before the new
    // ones are made.
    StopQueue(pQueue);
    // The folder may still be watched for another handler; that watch ends so that this queue's
    // can take its place.
    if (m_watcher.IsWatching(pQueue->m_strMonitorFolder))
        m_watcher.RemoveWatch(pQueue->m_strMonitorFolder);
    auto* pHandler = new CWorkflowFolderHandler(this, pQueue);
    if (WatchFolder(pQueue->m_strMonitorFolder, pHandler) != 0) {
        // The handler was never listed, so StopQueue would not find it; its reference is given
        // back here.
        pHandler->ForgetQueue();
        pHandler->Release();
        CString strText;
        strText.Format(u"Create the folder monitor [%s] failed!", pQueue->m_strMonitorFolder.GetString());
        AfxMessageBox(strText, MB_ICONERROR);
        return FALSE;
    }
    m_workflowHandlers.push_back(pHandler);
    // The state must be 1 before the existing files are offered, or AnyTaskAccepts would turn them
    // all down.
    pQueue->SetState(1);
    for (const CString& strPath : ExistingFiles(pQueue->m_strMonitorFolder))
        SERVER_LOG(u"Process: Queue [%s] started with the file [%s] already in its folder; it is offered to the tasks.",
                   pQueue->m_strQueueName, strPath);
    // The watch is already running, so a file arriving during the listing is not missed. If it is
    // reported both ways, the waiter merges the two arrivals.
    ProcessExistingFiles(pHandler, pQueue->m_strMonitorFolder);
    return TRUE;
}

void CFolderMonitor::StopQueue(CSchedulerQueue* pQueue)
{
    for (auto it = m_workflowHandlers.begin(); it != m_workflowHandlers.end();) {
        CWorkflowFolderHandler* pHandler = *it;
        // A null pQueue matches handlers that have forgotten their queue, which lets StopAllQueues
        // clear those too.
        if (pHandler->GetQueue() != pQueue) {
            ++it;
            continue;
        }
        // Taken off the list before Release, so the list never holds a deleted handler; erase also
        // gives the next valid position.
        it = m_workflowHandlers.erase(it);
        m_watcher.RemoveHandlerWatches(pHandler);
        pHandler->ForgetQueue();
        pHandler->Release();
    }
    if (pQueue)
        pQueue->SetState(0);
}

void CFolderMonitor::StopAllQueues()
{
    for (const auto& pQueue : m_queues)
        StopQueue(pQueue.get());
    // Handlers of queues no longer listed.
    while (!m_workflowHandlers.empty())
        StopQueue(m_workflowHandlers.front()->GetQueue());
}

void CFolderMonitor::DeleteQueue(CSchedulerQueue* pQueue)
{
    // The handlers point to the queue, and erasing it from the list destroys it, so they must be
    // gone first.
    StopQueue(pQueue);
    m_queues.erase(std::remove_if(m_queues.begin(), m_queues.end(), [&](const auto& p) { return p.get() == pQueue; }),
                   m_queues.end());
}

BOOL CFolderMonitor::LoadTaskFile(const CString& strPath)
{
    const CString strFile = strPath.IsEmpty() ? GetSchedulerTaskFilePath() : strPath;
    const BOOL bLoaded = LoadSchedulerTaskFile(strFile, m_queues);
    // A missing file is not remembered as unreadable, so a later save may create it.
    if (!bLoaded && FileExists(strFile)) {
        m_strUnreadableTaskFile = strFile;
        SERVER_LOG(u"Failing: The task file [%s] cannot be read; it is kept as it is.", strFile);
    }
    return bLoaded;
}

BOOL CFolderMonitor::SaveTaskFile(const CString& strPath)
{
    const CString strFile = strPath.IsEmpty() ? GetSchedulerTaskFilePath() : strPath;
    // Only the path that failed to load is blocked; saving under another path still writes.
    if (!m_strUnreadableTaskFile.IsEmpty() && m_strUnreadableTaskFile == strFile)
        return FALSE;
    return SaveSchedulerTaskFile(strFile, m_queues);
}

BOOL CFolderMonitor::TakeFile(const CString& strPath)
{
    struct stat st {};
    const std::string path = strPath.ToUtf8();
    if (::stat(path.c_str(), &st) != 0)
        return FALSE;
    // A rename or a new file changes the change time.
    const HfFileId id(st.st_ino, static_cast<unsigned long long>(st.st_ctim.tv_sec) * 1000000000ULL +
                                     static_cast<unsigned long long>(st.st_ctim.tv_nsec));
    auto it = m_taken.find(path);
    if (it != m_taken.end() && it->second == id)
        return FALSE;
    m_taken[path] = id;
    return TRUE;
}

BOOL CFolderMonitor::RefuseUnsafeFile(const CString& strPath, const CString& strFolder,
                                      const CString& strArchiveFolder, const CString& strErrorFolder)
{
    struct stat st {};
    // lstat looks at the link itself, where stat would describe its target. A file that has
    // vanished is not refused here; TakeFile then fails on it.
    if (::lstat(strPath.ToUtf8().c_str(), &st) != 0)
        return FALSE;
    CString strReason;
    if (S_ISLNK(st.st_mode)) {
        strReason = u"is a link";
    } else if (st.st_uid != ::geteuid()) {
        struct stat folder {};
        // A folder that cannot be examined counts as shared. With the folder owned by this user,
        // mode 0755 lets another user's file pass, while 0775 has the group write bit and gets it
        // refused.
        const bool bShared = ::stat(strFolder.ToUtf8().c_str(), &folder) != 0 || folder.st_uid != ::geteuid() ||
                             (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (!bShared)
            return FALSE;
        strReason.Format(u"belongs to another user (%u) of the shared folder", static_cast<unsigned>(st.st_uid));
    } else {
        return FALSE;
    }
    // Moved by its name: a link goes as the link, what it points to stays untouched. The error
    // folder is looked at without its final '/', which would follow a link.
    std::string errorFolder = strErrorFolder.ToUtf8();
    // Strips repeated separators, so "/err//" becomes "/err", but leaves a lone "/" as it is.
    while (errorFolder.size() > 1 && errorFolder.back() == '/')
        errorFolder.pop_back();
    // Reuses st for the error folder; the file's owner is already in strReason by now. If the
    // error folder is itself a link, nothing is moved.
    const bool bMoved = ::lstat(errorFolder.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)
                            ? MoveProcessedFile(strPath, 0, strArchiveFolder, strErrorFolder) != FALSE
                            : false;
    if (bMoved)
        SERVER_LOG(u"Failing: Hot folder: the file [%s] %s; it is not printed and was moved to [%s].", strPath, strReason,
                   strErrorFolder);
    else
        SERVER_LOG(u"Failing: Hot folder: the file [%s] %s; it is not printed (it could not be moved to [%s]).", strPath,
                   strReason, strErrorFolder);
    // TRUE even when the move failed: the file stays where it is but is still not printed.
    return TRUE;
}

// Without a sink the request is dropped and the answer is 0.
int CFolderMonitor::QueueRequest(const PrintRequest& request) { return m_sink ? m_sink(request) : 0; }
