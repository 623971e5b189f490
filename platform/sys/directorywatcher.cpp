// Directory watches on inotify: one worker thread reads every folder's events, pairs the two
// halves of a move, keeps the names it knows per folder (so that an overflowed queue is made
// good by reading the folder again) and posts each batch to the adding thread.
#include "directorywatcher.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DwNotice {
    int nKind = 0;
    CString strPath;
    CString strNewPath;
    DWORD dwError = 0;
};

bool DwIsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in the folder (not . and ..), with whether each is a folder.
std::map<std::string, bool> DwListFolder(const std::string& path)
{
    std::map<std::string, bool> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* p = ::readdir(dir)) {
            if (std::strcmp(p->d_name, ".") == 0 || std::strcmp(p->d_name, "..") == 0)
                continue;
            bool bFolder = p->d_type == DT_DIR;
            if (p->d_type == DT_UNKNOWN)
                bFolder = DwIsFolder(path + "/" + p->d_name);
            names.emplace(p->d_name, bFolder);
        }
        ::closedir(dir);
    }
    return names;
}

int DwCompareNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Matching

int WildcardMatch(const CString& strName, const CString& strPattern)
{
    const char16_t* s = strName.GetString();
    const char16_t* p = strPattern.GetString();
    const char16_t* star = nullptr;
    const char16_t* retry = nullptr;
    while (*s) {
        if (*p == u'*') {
            while (*p == u'*')
                ++p;
            if (!*p)
                return 1;
            star = p;
            retry = s;
        } else if (*p && (*p == u'?' || *p == *s)) {
            ++p;
            ++s;
        } else if (star) {
            p = star;
            s = ++retry;
        } else {
            return 0;
        }
    }
    while (*p == u'*')
        ++p;
    return *p ? 0 : 1;
}

DirectoryChangeFilter::DirectoryChangeFilter(const CString& strInclude, const CString& strExclude)
{
    SetPatterns(strInclude, strExclude);
}

std::vector<CString> DirectoryChangeFilter::SplitPatterns(const CString& strText)
{
    std::vector<CString> patterns;
    int nStart = 0;
    const int nLength = strText.GetLength();
    while (nStart <= nLength) {
        int nEnd = strText.Find(u';', nStart);
        if (nEnd < 0)
            nEnd = nLength;
        if (nEnd > nStart)
            patterns.push_back(strText.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return patterns;
}

void DirectoryChangeFilter::SetPatterns(const CString& strInclude, const CString& strExclude)
{
    m_include = SplitPatterns(strInclude);
    m_exclude = SplitPatterns(strExclude);
}

BOOL DirectoryChangeFilter::IncludesName(const CString& strName) const
{
    if (m_include.empty())
        return TRUE;
    for (const CString& pattern : m_include)
        if (WildcardMatch(strName, pattern))
            return TRUE;
    return FALSE;
}

BOOL DirectoryChangeFilter::ExcludesName(const CString& strName) const
{
    for (const CString& pattern : m_exclude)
        if (WildcardMatch(strName, pattern))
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Handler

CDirectoryChangeHandler::CDirectoryChangeHandler() = default;

CDirectoryChangeHandler::~CDirectoryChangeHandler()
{
    CDirectoryWatcher* pWatcher = GetWatcher();
    if (pWatcher) {
        // No watch can hold the last reference; a stale attachment is simply forgotten.
        std::lock_guard<std::mutex> guard(m_lock);
        m_pWatcher = nullptr;
        m_nWatches = 0;
    }
}

long CDirectoryChangeHandler::AddRef() { return ++m_nRefs; }

long CDirectoryChangeHandler::Release()
{
    const long nRefs = --m_nRefs;
    if (nRefs == 0)
        delete this;
    return nRefs;
}

CDirectoryWatcher* CDirectoryChangeHandler::GetWatcher() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pWatcher;
}

void CDirectoryChangeHandler::Attach(CDirectoryWatcher* pWatcher)
{
    CDirectoryWatcher* pOther = GetWatcher();
    if (pOther && pOther != pWatcher)
        pOther->RemoveHandlerWatches(this);
    std::lock_guard<std::mutex> guard(m_lock);
    m_pWatcher = pWatcher;
    ++m_nWatches;
}

void CDirectoryChangeHandler::Detach(CDirectoryWatcher* pWatcher)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pWatcher != pWatcher)
        return;
    if (--m_nWatches <= 0) {
        m_nWatches = 0;
        m_pWatcher = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Watch entries

struct CDirectoryWatcher::Entry {
    CString strFolder;
    std::string fsFolder;  // without a trailing '/', "/" for the root
    DWORD dwNotifyFilter = 0;
    BOOL bSubtree = FALSE;
    DWORD dwFlags = 0;
    int nRelativeOffset = 0;
    DirectoryChangeFilter filter;
    CDirectoryChangeHandler* pHandler = nullptr;
    QObject* pContext = nullptr;
    bool bAlive = true;  // under the watcher's lock; false once removed
    bool bAttached = false;
    // Worker side: watch descriptors with their folder below the watched one ("" or "a/b/"),
    // and every name known to be there (relative path -> is a folder).
    std::map<int, std::string> wds;
    std::map<std::string, bool> known;

    CString JoinPath(const std::string& relative) const
    {
        CString strPath = strFolder;
        if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] != u'/')
            strPath += u"/";
        return strPath + CString::FromUtf8(relative);
    }
    std::string FsPath(const std::string& relative) const
    {
        return fsFolder == "/" ? "/" + relative : fsFolder + "/" + relative;
    }
    bool Wants(bool bFolder) const
    {
        return (dwNotifyFilter & (bFolder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME)) != 0;
    }
    // The part of the path the patterns test.
    CString TestedPart(const CString& strPath) const
    {
        if (dwFlags & CDirectoryWatcher::flagNameOnly)
            return strPath.Mid(strPath.ReverseFind(u'/') + 1);
        if (dwFlags & CDirectoryWatcher::flagRelativePath)
            return strPath.Mid(nRelativeOffset);
        return strPath;
    }
    bool Passes(const CString& strPath) const
    {
        const CString strTested = TestedPart(strPath);
        return filter.IncludesName(strTested) && !filter.ExcludesName(strTested);
    }
    BOOL Accept(const DwNotice& n) const
    {
        if ((dwFlags & CDirectoryWatcher::flagNoPatterns) && (dwFlags & CDirectoryWatcher::flagNeverAsk))
            return TRUE;
        if (n.nKind >= CDirectoryWatcher::kindReadError)
            return TRUE;
        const bool bAsk = !(dwFlags & CDirectoryWatcher::flagNeverAsk);
        if (bAsk && (dwFlags & CDirectoryWatcher::flagAskFirst) &&
            !pHandler->On_AcceptNotice(n.nKind, n.strPath, n.strNewPath))
            return FALSE;
        if (!(dwFlags & CDirectoryWatcher::flagNoPatterns)) {
            bool bPass = Passes(n.strPath);
            if (!bPass && n.nKind == CDirectoryWatcher::kindRenamed)
                bPass = Passes(n.strNewPath);
            if (!bPass)
                return FALSE;
        }
        if (bAsk && !(dwFlags & CDirectoryWatcher::flagAskFirst))
            return pHandler->On_AcceptNotice(n.nKind, n.strPath, n.strNewPath);
        return TRUE;
    }
};

namespace {

using DwEntryPtr = std::shared_ptr<CDirectoryWatcher::Entry>;

// On the adding thread: each accepted notice goes to its handler operation.
void DwDeliver(const DwEntryPtr& e, const std::vector<DwNotice>& notices, std::recursive_mutex& lock)
{
    CDirectoryChangeHandler* pHandler = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (!e->bAlive)
            return;
        pHandler = e->pHandler;
        pHandler->AddRef();
    }
    for (const DwNotice& n : notices) {
        {
            std::lock_guard<std::recursive_mutex> guard(lock);
            if (!e->bAlive)
                break;
        }
        if (!e->Accept(n))
            continue;
        switch (n.nKind) {
        case CDirectoryWatcher::kindAdded:
            pHandler->On_ItemAdded(n.strPath);
            break;
        case CDirectoryWatcher::kindRemoved:
            pHandler->On_ItemRemoved(n.strPath);
            break;
        case CDirectoryWatcher::kindModified:
            pHandler->On_ItemModified(n.strPath);
            break;
        case CDirectoryWatcher::kindRenamed:
            pHandler->On_ItemRenamed(n.strPath, n.strNewPath);
            break;
        case CDirectoryWatcher::kindReadError:
            pHandler->On_ReadError(n.dwError, n.strPath);
            break;
        case CDirectoryWatcher::kindWatchStarted:
            pHandler->On_WatchBegan(n.dwError, n.strPath);
            break;
        default:
            break;
        }
    }
    pHandler->Release();
}

uint32_t DwInotifyMask(DWORD dwNotifyFilter)
{
    // Names are always followed, so that the known names stay right for a rescan.
    uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
    if (dwNotifyFilter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        mask |= IN_CLOSE_WRITE;
    if (dwNotifyFilter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
        mask |= IN_ATTRIB;
    return mask;
}

DWORD DwErrorFromErrno(int nErr)
{
    switch (nErr) {
    case EACCES:
    case EPERM:
        return kWatchErrorAccessDenied;
    case ENOENT:
    case ENOTDIR:
        return kWatchErrorBadPath;
    case ENOMEM:
        return kWatchErrorOutOfMemory;
    case ENOSPC:
    case EMFILE:
        return kWatchErrorQuota;
    default:
        return kWatchErrorGeneral;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Watcher

CDirectoryWatcher::CDirectoryWatcher(bool bAppHasGUI, DWORD dwFilterFlags)
    : m_bAppHasGUI(bAppHasGUI), m_dwFilterFlags(dwFilterFlags ? dwFilterFlags : flagNameOnly)
{
}

CDirectoryWatcher::~CDirectoryWatcher() { RemoveAllWatches(); }

void CDirectoryWatcher::WakeWorker()
{
    if (m_nWake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_nWake, &one, sizeof one);
    }
}

DWORD CDirectoryWatcher::AddWatch(const CString& strFolder, DWORD dwNotifyFilter, CDirectoryChangeHandler* pHandler,
                                  BOOL bWatchSubtree, const CString& strInclude, const CString& strExclude)
{
    if (strFolder.IsEmpty() || dwNotifyFilter == 0 || !pHandler)
        return kWatchErrorInvalidParameter;
    const std::string fsPath = strFolder.ToUtf8();
    if (!DwIsFolder(fsPath))
        return kWatchErrorBadPath;
    if (IsWatching(strFolder))
        RemoveWatch(strFolder);

    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_nInotify < 0) {
        m_nInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_nInotify < 0)
            return DwErrorFromErrno(errno);
    }
    if (m_nWake < 0) {
        m_nWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_nWake < 0)
            return DwErrorFromErrno(errno);
    }

    auto e = std::make_shared<Entry>();
    e->strFolder = strFolder;
    e->fsFolder = fsPath;
    while (e->fsFolder.size() > 1 && e->fsFolder.back() == '/')
        e->fsFolder.pop_back();
    e->dwNotifyFilter = dwNotifyFilter;
    e->bSubtree = bWatchSubtree;
    e->dwFlags = m_dwFilterFlags;
    if (m_dwFilterFlags & flagRelativePath)
        e->nRelativeOffset = strFolder.GetLength() + (strFolder[strFolder.GetLength() - 1] == u'/' ? 0 : 1);
    e->filter.SetPatterns(strInclude, strExclude);
    e->pHandler = pHandler;

    const uint32_t mask = DwInotifyMask(dwNotifyFilter);
    const int wd = ::inotify_add_watch(m_nInotify, fsPath.c_str(), mask);
    if (wd < 0)
        return DwErrorFromErrno(errno);
    e->wds[wd] = std::string();
    // What is there already is known, not arrived.
    std::vector<std::string> pending{std::string()};
    while (!pending.empty()) {
        const std::string relative = pending.back();
        pending.pop_back();
        for (const auto& [name, bFolder] : DwListFolder(e->FsPath(relative))) {
            const std::string path = relative + name;
            e->known[path] = bFolder;
            if (bFolder && bWatchSubtree) {
                const int sub = ::inotify_add_watch(m_nInotify, e->FsPath(path).c_str(), mask);
                if (sub >= 0) {
                    e->wds[sub] = path + "/";
                    pending.push_back(path + "/");
                }
            }
        }
    }

    if (!m_worker.joinable()) {
        m_bQuit = false;
        try {
            m_worker = std::thread([this] { WorkerLoop(); });
        } catch (...) {
            for (const auto& [w, rel] : e->wds)
                ::inotify_rm_watch(m_nInotify, w);
            return kWatchErrorNoThread;
        }
    }

    e->pContext = new QObject;
    pHandler->AddRef();
    pHandler->Attach(this);
    e->bAttached = true;
    auto slot = std::find(m_entries.begin(), m_entries.end(), nullptr);
    if (slot != m_entries.end())
        *slot = e;
    else
        m_entries.push_back(e);
    if (!(e->dwFlags & flagNoStarted)) {
        std::vector<DwNotice> notices(1);
        notices[0].nKind = kindWatchStarted;
        notices[0].strPath = strFolder;
        QMetaObject::invokeMethod(e->pContext, [this, e, notices] { DwDeliver(e, notices, m_lock); },
                                  Qt::QueuedConnection);
    }
    WakeWorker();
    return 0;
}

std::shared_ptr<CDirectoryWatcher::Entry> CDirectoryWatcher::TakeEntry(const CString& strFolder)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto& slot : m_entries)
        if (slot && DwCompareNoCase(slot->strFolder, strFolder) == 0)
            return slot;
    return nullptr;
}

BOOL CDirectoryWatcher::IsWatching(const CString& strFolder) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& slot : m_entries)
        if (slot && DwCompareNoCase(slot->strFolder, strFolder) == 0)
            return TRUE;
    return FALSE;
}

void CDirectoryWatcher::DeleteEntry(const std::shared_ptr<Entry>& e)
{
    QObject* pContext = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!e->bAlive)
            return;
        e->bAlive = false;
        for (auto& slot : m_entries)
            if (slot == e)
                slot = nullptr;
        for (const auto& [wd, rel] : e->wds)
            ::inotify_rm_watch(m_nInotify, wd);
        pContext = e->pContext;
        e->pContext = nullptr;
    }
    // Queued notices of the watch go with its context.
    if (pContext) {
        if (pContext->thread() == QThread::currentThread())
            delete pContext;
        else
            pContext->deleteLater();
    }
    CDirectoryChangeHandler* pHandler = e->pHandler;
    if (!(e->dwFlags & flagNoStopped))
        pHandler->On_WatchStopped(e->strFolder);
    if (e->bAttached)
        pHandler->Detach(this);
    pHandler->Release();
}

BOOL CDirectoryWatcher::RemoveWatch(const CString& strFolder)
{
    const auto e = TakeEntry(strFolder);
    if (!e)
        return FALSE;
    DeleteEntry(e);
    return TRUE;
}

BOOL CDirectoryWatcher::RemoveHandlerWatches(CDirectoryChangeHandler* pHandler)
{
    std::vector<std::shared_ptr<Entry>> found;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& slot : m_entries)
            if (slot && slot->pHandler == pHandler)
                found.push_back(slot);
    }
    for (const auto& e : found)
        DeleteEntry(e);
    return found.empty() ? FALSE : TRUE;
}

BOOL CDirectoryWatcher::RemoveAllWatches()
{
    std::vector<std::shared_ptr<Entry>> all;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& slot : m_entries)
            if (slot)
                all.push_back(slot);
    }
    for (const auto& e : all)
        DeleteEntry(e);
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_entries.clear();
    }
    // The worker may wait for the lock: it is not held while the worker ends.
    const BOOL bRan = m_worker.joinable() ? TRUE : FALSE;
    if (bRan) {
        m_bQuit = true;
        WakeWorker();
        m_worker.join();
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (int* fd : {&m_nInotify, &m_nWake})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    return bRan;
}

void CDirectoryWatcher::RescanAll()
{
    m_bRescan = true;
    WakeWorker();
}

void CDirectoryWatcher::WorkerLoop()
{
    struct PendingMove {
        DwEntryPtr entry;
        uint32_t cookie = 0;
        std::string relative;
        bool bFolder = false;
    };
    std::optional<PendingMove> move;
    std::map<DwEntryPtr, std::vector<DwNotice>> batch;
    std::vector<DwEntryPtr> failed;
    alignas(inotify_event) char buffer[64 * 1024];

    auto addNotice = [&](const DwEntryPtr& e, int nKind, const std::string& rel, const std::string& newRel = {}) {
        DwNotice n;
        n.nKind = nKind;
        n.strPath = e->JoinPath(rel);
        if (nKind == kindRenamed)
            n.strNewPath = e->JoinPath(newRel);
        batch[e].push_back(std::move(n));
    };
    // A name that appeared: known from now on, a watched sub-folder in a subtree watch.
    auto appeared = [&](const DwEntryPtr& e, const std::string& rel, bool bFolder, auto& self) -> void {
        e->known[rel] = bFolder;
        if (e->Wants(bFolder))
            addNotice(e, kindAdded, rel);
        if (bFolder && e->bSubtree) {
            const int sub = ::inotify_add_watch(m_nInotify, e->FsPath(rel).c_str(), DwInotifyMask(e->dwNotifyFilter));
            if (sub >= 0) {
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                e->wds[sub] = rel + "/";
            }
            for (const auto& [name, bSub] : DwListFolder(e->FsPath(rel)))
                if (!e->known.count(rel + "/" + name))
                    self(e, rel + "/" + name, bSub, self);
        }
    };
    auto vanished = [&](const DwEntryPtr& e, const std::string& rel, bool bFolder) {
        e->known.erase(rel);
        if (bFolder) {
            const std::string prefix = rel + "/";
            for (auto it = e->known.lower_bound(prefix); it != e->known.end() && it->first.starts_with(prefix);)
                it = e->known.erase(it);
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            for (auto it = e->wds.begin(); it != e->wds.end();)
                it = it->second.starts_with(prefix) ? e->wds.erase(it) : std::next(it);
        }
        if (e->Wants(bFolder))
            addNotice(e, kindRemoved, rel);
    };
    auto flushMove = [&] {
        if (move) {
            vanished(move->entry, move->relative, move->bFolder);
            move.reset();
        }
    };
    auto rescan = [&](const DwEntryPtr& e) {
        std::vector<std::string> folders{std::string()};
        std::set<std::string> seen;
        while (!folders.empty()) {
            const std::string rel = folders.back();
            folders.pop_back();
            for (const auto& [name, bFolder] : DwListFolder(e->FsPath(rel))) {
                const std::string path = rel + name;
                seen.insert(path);
                if (!e->known.count(path))
                    appeared(e, path, bFolder, appeared);
                if (bFolder && e->bSubtree)
                    folders.push_back(path + "/");
            }
        }
        std::vector<std::pair<std::string, bool>> gone;
        for (const auto& [path, bFolder] : e->known)
            if (!seen.count(path))
                gone.emplace_back(path, bFolder);
        for (const auto& [path, bFolder] : gone)
            if (e->known.count(path))
                vanished(e, path, bFolder);
    };
    auto findEntry = [&](int wd, std::string& rel) -> DwEntryPtr {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (const auto& slot : m_entries)
            if (slot && slot->bAlive)
                if (auto it = slot->wds.find(wd); it != slot->wds.end()) {
                    rel = it->second;
                    return slot;
                }
        return nullptr;
    };
    auto post = [&] {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (auto& [e, notices] : batch)
            if (e->bAlive && e->pContext && !notices.empty())
                QMetaObject::invokeMethod(
                    e->pContext, [this, e = e, notices = std::move(notices)] { DwDeliver(e, notices, m_lock); },
                    Qt::QueuedConnection);
        batch.clear();
        for (const DwEntryPtr& e : failed)
            if (e->bAlive && e->pContext) {
                std::vector<DwNotice> notices(1);
                notices[0].nKind = kindReadError;
                notices[0].strPath = e->strFolder;
                notices[0].dwError = kWatchErrorBadPath;
                QMetaObject::invokeMethod(
                    e->pContext,
                    [this, e, notices] {
                        DwDeliver(e, notices, m_lock);
                        DeleteEntry(e);
                    },
                    Qt::QueuedConnection);
            }
        failed.clear();
    };

    auto rescanAll = [&] {
        flushMove();
        std::vector<DwEntryPtr> all;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            for (const auto& slot : m_entries)
                if (slot && slot->bAlive)
                    all.push_back(slot);
        }
        for (const auto& e : all)
            rescan(e);
    };

    while (!m_bQuit) {
        pollfd fds[2] = {{m_nInotify, POLLIN, 0}, {m_nWake, POLLIN, 0}};
        // A move whose second half has not come yet waits a moment for it.
        const int nReady = ::poll(fds, 2, move ? 20 : -1);
        if (nReady < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            uint64_t value = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_nWake, &value, sizeof value);
        }
        if (m_bQuit)
            break;
        if (m_bRescan.exchange(false)) {
            rescanAll();
            post();
        }
        if (nReady == 0) {
            flushMove();
            post();
            continue;
        }
        if (!(fds[0].revents & POLLIN))
            continue;
        for (;;) {
            const ssize_t nRead = ::read(m_nInotify, buffer, sizeof buffer);
            if (nRead <= 0)
                break;
            for (ssize_t off = 0; off + static_cast<ssize_t>(sizeof(inotify_event)) <= nRead;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + off);
                off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                if (ev->mask & IN_Q_OVERFLOW) {
                    rescanAll();
                    continue;
                }
                std::string rel;
                const DwEntryPtr e = findEntry(ev->wd, rel);
                if (!e)
                    continue;
                const bool bRoot = rel.empty();
                if (ev->mask & (IN_IGNORED | IN_MOVE_SELF)) {
                    // The watched folder itself went away or moved: its watch ends.
                    flushMove();
                    if (bRoot) {
                        failed.push_back(e);
                    } else if (ev->mask & IN_IGNORED) {
                        std::lock_guard<std::recursive_mutex> guard(m_lock);
                        e->wds.erase(ev->wd);
                    }
                    continue;
                }
                const std::string name = ev->len ? std::string(ev->name) : std::string();
                if (name.empty())
                    continue;
                const std::string path = rel + name;
                const bool bFolder = (ev->mask & IN_ISDIR) != 0;
                if (move && !((ev->mask & IN_MOVED_TO) && ev->cookie == move->cookie && move->entry == e))
                    flushMove();
                if (ev->mask & IN_MOVED_FROM) {
                    move = PendingMove{e, ev->cookie, path, bFolder};
                } else if (ev->mask & IN_MOVED_TO) {
                    if (move) {
                        const std::string oldPath = move->relative;
                        move.reset();
                        e->known.erase(oldPath);
                        e->known[path] = bFolder;
                        if (bFolder) {
                            const std::string oldPrefix = oldPath + "/";
                            std::map<std::string, bool> moved;
                            for (auto it = e->known.lower_bound(oldPrefix);
                                 it != e->known.end() && it->first.starts_with(oldPrefix);) {
                                moved[path + "/" + it->first.substr(oldPrefix.size())] = it->second;
                                it = e->known.erase(it);
                            }
                            e->known.insert(moved.begin(), moved.end());
                            std::lock_guard<std::recursive_mutex> guard(m_lock);
                            for (auto& [w, sub] : e->wds)
                                if (sub.starts_with(oldPrefix))
                                    sub = path + "/" + sub.substr(oldPrefix.size());
                        }
                        if (e->Wants(bFolder))
                            addNotice(e, kindRenamed, oldPath, path);
                    } else {
                        appeared(e, path, bFolder, appeared);
                    }
                } else if (ev->mask & IN_CREATE) {
                    appeared(e, path, bFolder, appeared);
                } else if (ev->mask & IN_DELETE) {
                    if (e->known.count(path))
                        vanished(e, path, bFolder);
                } else if (ev->mask & (IN_CLOSE_WRITE | IN_ATTRIB)) {
                    if (!bFolder || (e->dwNotifyFilter & FILE_NOTIFY_CHANGE_DIR_NAME))
                        addNotice(e, kindModified, path);
                }
            }
        }
        if (!move)
            post();
    }
}
